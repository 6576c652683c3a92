// The chain builder (prefix candidates, placement by the section's heading,
// where a set ends a chain) and the judge (expected piece, fit rule, swaps,
// completion at the third acceptance).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "domino_scene.h"

namespace pip {
namespace {

using test::BuildDominoSet;
using test::BuildSection;
using test::PieceNames;
using test::SetStartingWith;

struct HeadingCase {
    float yaw;
    glm::vec3 step;   // world offset from one piece to the next
    int yawLogLines;  // "XXXXX" lines: one per later piece on an unturned heading
};

TEST(MissingPartGenerator, LaysTheChainAlongTheSectionsHeading) {
    const std::vector<HeadingCase> cases = {
        {0, {0, 0, 2.25f}, 3},
        {45, {0, 0, 2.25f}, 3},
        {90, {2.25f, 0, 0}, 0},
        {-90, {-2.25f, 0, 0}, 0},
        {270, {-2.25f, 0, 0}, 0}, // the same heading as -90
    };
    for (const HeadingCase& c : cases) {
        eng::World world;
        BuildDominoSet(world, SetStartingWith("1_2", {"2_3", "3_4", "4_5"}));
        eng::LogCapture log;
        test::Section s = BuildSection(world, c.yaw, 4, {10, 0, 20});
        const MissingPartGenerator& g = *s.generator;
        SCOPED_TRACE("yaw " + std::to_string(c.yaw));

        ASSERT_EQ(g.choosenDominosIDS.size(), 4u);
        EXPECT_LT(g.choosenDominosIDS[0], MissingPartGenerator::kFirstPieceTemplates);
        EXPECT_EQ(g.lastID, "1_2");
        EXPECT_EQ(PieceNames(g), (std::vector<std::string>{"2_3", "3_4", "4_5"}));

        const glm::vec3 p = s.marker->transform().position();
        const glm::vec3 trackForward = s.root->transform().forward();
        // The standing first piece is the generator's first child after the marker.
        ASSERT_EQ(s.generatorObject->childCount(), 5);
        eng::Object* first = s.generatorObject->GetChild(1);
        EXPECT_TRUE(first->activeSelf());
        EXPECT_NEAR(glm::distance(first->transform().position(), p), 0.0f, 1e-4f);
        for (int k = 0; k < 3; ++k) {
            eng::Object* piece = g.InstantiatedDominos[k].Get();
            ASSERT_NE(piece, nullptr);
            EXPECT_FALSE(piece->activeSelf());
            EXPECT_EQ(piece->parent(), s.generatorObject);
            const glm::vec3 expected = p + c.step * static_cast<float>(k + 1);
            EXPECT_NEAR(glm::distance(piece->transform().position(), expected), 0.0f, 1e-4f) << k;
        }
        // Every piece, the first included, faces along the turned track;
        // on an unturned heading they keep the template's rotation.
        for (int i = 1; i < 5; ++i) {
            const glm::vec3 f = s.generatorObject->GetChild(i)->transform().forward();
            const glm::vec3 want = (c.yaw == 0 || c.yaw == 45) ? glm::vec3(0, 0, 1) : trackForward;
            EXPECT_NEAR(glm::distance(f, want), 0.0f, 1e-4f) << i;
        }
        int yawLines = 0;
        for (const std::string& line : log.Lines())
            if (line.rfind("XXXXX ", 0) == 0) ++yawLines;
        EXPECT_EQ(yawLines, c.yawLogLines);
    }
}

struct EndCase {
    std::string name;
    std::vector<std::string> set;
    int pieces;
    std::string first;
    std::vector<std::string> hidden;
};

TEST(MissingPartGenerator, AChainEndsWhereTheSetCannotContinueIt) {
    const std::vector<EndCase> cases = {
        {"no piece starts with 9", SetStartingWith("1_2", {"2_9"}), 4, "1_2", {"2_9"}},
        {"the prefix test is on text", SetStartingWith("5_1", {"12_3"}), 3, "5_1", {"12_3"}},
        {"a name without an underscore", SetStartingWith("7", {"7_1"}), 3, "7", {}},
        {"no pieces asked for", SetStartingWith("1_2", {"2_3"}), 0, "", {}},
    };
    for (const EndCase& c : cases) {
        eng::World world;
        BuildDominoSet(world, c.set);
        test::Section s = BuildSection(world, 0, c.pieces);
        EXPECT_EQ(s.generator->lastID, c.first) << c.name;
        EXPECT_EQ(PieceNames(*s.generator), c.hidden) << c.name;
        EXPECT_EQ(s.generator->choosenDominosIDS.size(), c.pieces == 0 ? 0u : c.hidden.size() + 1) << c.name;
    }
}

// Judging, on chains laid out by hand so the pieces are known.
enum class Verdict { Expected, Fit, Wrong };

struct Choice {
    std::string id;
    Verdict verdict;
};

struct JudgeCase {
    std::string name;
    std::vector<std::string> gaps; // after the standing 1_2
    std::vector<Choice> choices;
    std::vector<std::string> order;  // InstantiatedDominos afterwards
    std::vector<bool> shown;         // per entry of `order`
    int pieceCursor;                 // currentPieceindex afterwards
    int gapCursor;                   // currentEmptyPositionIndex afterwards
    std::string lastID;
    int completions;
    float brainChange;               // in brain-scale points, before the 1.5 divisor
};

struct JudgeScene {
    eng::World world;
    test::DominoPanel panel;
    test::Section section;
    int completions = 0;

    explicit JudgeScene(const std::vector<std::string>& gaps) {
        world.CreateObject("Events")->AddComponent<GameEvents>();
        BuildDominoSet(world, {"1_2"});
        panel = test::BuildPanel(world);
        section = BuildSection(world, 0, 0);
        MissingPartGenerator& g = *section.generator;
        g.lastID = "1_2";
        for (size_t i = 0; i < gaps.size(); ++i) {
            eng::Object* piece = world.CreateObject(gaps[i], section.generatorObject);
            piece->transform().SetPosition({0, 0, 2.25f * (i + 1)});
            piece->SetActive(false);
            g.InstantiatedDominos.push_back(piece->handle());
        }
        GameEvents::current->onExsitDominosPuzzle.Subscribe([this] { ++completions; });
    }
};

TEST(MissingPartGenerator, JudgesChoicesByTheExpectedPieceAndThenByFit) {
    const std::vector<JudgeCase> cases = {
        {"the expected piece", {"2_4", "4_2", "2_6"}, {{"2_4", Verdict::Expected}},
         {"2_4", "4_2", "2_6"}, {true, false, false}, 1, 1, "2_4", 0, 0.1f},
        {"a piece that does not follow 1_2", {"2_4", "4_2", "2_6"}, {{"4_2", Verdict::Wrong}},
         {"2_4", "4_2", "2_6"}, {false, false, false}, 0, 0, "1_2", 0, -0.3f},
        // After 2_6 neither 4_2 nor 2_4 could follow: taking it would leave a
        // section that can never be finished, so it is a wrong choice.
        {"a fitting piece that would strand the rest is refused", {"2_4", "4_2", "2_6"},
         {{"2_6", Verdict::Wrong}, {"4_2", Verdict::Wrong}, {"2_4", Verdict::Expected}},
         {"2_4", "4_2", "2_6"}, {true, false, false}, 1, 1, "2_4", 0, -0.5f},
        // 2_5 out of order still leaves 5_2 then 2_2: it is swapped in, and
        // the fit rule alone judges the rest.
        {"a fitting piece that keeps the chain completable is swapped in", {"2_2", "2_5", "5_2"},
         {{"2_5", Verdict::Fit}, {"2_2", Verdict::Wrong}, {"5_2", Verdict::Fit}, {"2_2", Verdict::Fit}},
         {"2_5", "5_2", "2_2"}, {true, true, true}, 0, 3, "2_2", 1, -0.3f},
        // Only the pieces still hidden count: after 2_3, taking 3_4 would
        // leave 3_3 with nothing to follow.
        {"a later fit that would strand the last piece is refused", {"2_3", "3_3", "3_4"},
         {{"2_3", Verdict::Expected}, {"3_4", Verdict::Wrong}, {"3_3", Verdict::Expected}, {"3_4", Verdict::Expected}},
         {"2_3", "3_3", "3_4"}, {true, true, true}, 2, 2, "3_3", 1, 0.0f},
        {"three fits in the order of choice", {"2_5", "5_2", "2_2"},
         {{"2_2", Verdict::Fit}, {"2_5", Verdict::Fit}, {"5_2", Verdict::Fit}},
         {"2_2", "2_5", "5_2"}, {true, true, true}, 0, 3, "5_2", 1, 0.0f},
        {"three expected pieces", {"2_4", "4_2", "2_6"},
         {{"2_4", Verdict::Expected}, {"4_2", Verdict::Expected}, {"2_6", Verdict::Expected}},
         {"2_4", "4_2", "2_6"}, {true, true, true}, 2, 2, "4_2", 1, 0.3f}, // the last gap moves neither cursor nor lastID
    };
    for (const JudgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        JudgeScene scene(c.gaps);
        MissingPartGenerator& g = *scene.section.generator;
        std::vector<glm::vec3> startPositions;
        for (const auto& h : g.InstantiatedDominos) startPositions.push_back(h->transform().position());

        for (const Choice& choice : c.choices) {
            eng::LogCapture log;
            g.ValidateCurrentDominoPiece(choice.id);
            EXPECT_EQ(log.Count("Vaild Move"), choice.verdict == Verdict::Expected ? 1 : 0) << choice.id;
            EXPECT_EQ(log.Count("Found Worng Choice but can be Possibly Switched inPlace , it's ID " + choice.id),
                      choice.verdict == Verdict::Fit ? 1 : 0)
                << choice.id;
            EXPECT_EQ(log.Count("Wrong id: " + choice.id), choice.verdict == Verdict::Wrong ? 1 : 0) << choice.id;
            // The brain scale eases over a second: let each change arrive
            // before the next starts from it.
            eng::RunFrames(scene.world, 70);
        }
        ASSERT_EQ(PieceNames(g), c.order);
        for (size_t k = 0; k < c.order.size(); ++k) {
            EXPECT_EQ(g.InstantiatedDominos[k]->activeSelf(), c.shown[k]) << k;
            // Swaps move pieces, so entry k always stands in gap k.
            EXPECT_NEAR(glm::distance(g.InstantiatedDominos[k]->transform().position(), startPositions[k]), 0, 1e-5f);
        }
        EXPECT_EQ(g.currentPieceindex, c.pieceCursor);
        EXPECT_EQ(g.currentEmptyPositionIndex, c.gapCursor);
        EXPECT_EQ(g.lastID, c.lastID);
        EXPECT_EQ(scene.completions, c.completions);
        EXPECT_NEAR(scene.panel.brainScale->fillAmount(), 0.5f + c.brainChange / 1.5f, 1e-3f);
    }
}

TEST(MissingPartGenerator, ChoicesOnAChainWithoutGapsOrWithTwinPiecesChangeNothing) {
    {
        JudgeScene scene({});
        eng::LogCapture log;
        scene.section.generator->ValidateCurrentDominoPiece("2_4");
        EXPECT_TRUE(log.Lines().empty());
    }
    {
        // Two pieces named 2_2: the fit rule cannot tell which to place.
        JudgeScene scene({"2_5", "2_2", "2_2"});
        MissingPartGenerator& g = *scene.section.generator;
        scene.section.generator->ValidateCurrentDominoPiece("2_2");
        EXPECT_FALSE(g.unOrthoArragngment);
        EXPECT_EQ(g.clickedDominosCount, 0);
        eng::RunFrames(scene.world, 70);
        EXPECT_NEAR(scene.panel.brainScale->fillAmount(), 0.5f, 1e-6f);
    }
}

TEST(MissingPartGenerator, AFitAfterTheLastGapShowsThePieceWithoutAnOutOfRangeSwap) {
    // Re-entering a finished section refills the tiles: a piece placed by the
    // fit rule can be chosen again once every gap is used.
    JudgeScene scene({"2_5", "5_2", "2_2"});
    MissingPartGenerator& g = *scene.section.generator;
    for (const char* id : {"2_2", "2_5", "5_2"}) g.ValidateCurrentDominoPiece(id);
    ASSERT_EQ(g.currentEmptyPositionIndex, 3);
    g.ValidateCurrentDominoPiece("2_2");
    EXPECT_EQ(PieceNames(g), (std::vector<std::string>{"2_2", "2_5", "5_2"}));
    EXPECT_EQ(g.clickedDominosCount, 1);
}

} // namespace
} // namespace pip
