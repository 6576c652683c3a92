// Copies of templates and of live objects: names, poses, references inside and
// outside the copied tree, template uses with changes, and when Awake runs.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_loader.h"
#include "engine/data/template.h"
#include "tests/data/test_types.h"

using namespace eng;
using datatest::AwakeProbe;
using datatest::Counter;
using datatest::Kinds;

namespace {

// Compares each axis within 1e-4, because these positions come out of quaternion rotation and
// parent offsets and exact float equality would be brittle.
void ExpectVec(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class Copies : public ::testing::Test {
protected:
    // The loader is built before any file exists; it receives just the root path and the asset
    // library, and the files are read when a test calls Get or Load. The scene list names
    // scenes/main.json, which a test must write itself before loading scene 0.
    Copies() : loader(dir.root(), assets.library) {
        dir.Write("scenes.json", R"({"scenes": ["scenes/main.json"]})");
        // A segment whose parts refer to each other, relatively and absolutely.
        dir.Write("templates/Turn.json", R"({
            "name": "Track2_pathC",
            "components": [{"type": "Counter", "kinds": "Body", "other": "Body/Tip"}],
            "children": [
              {"name": "Body",
               "components": [{"type": "Kinds", "i": 3, "object": "../End", "objects": ["/Track2_pathC/Body/Tip", ".."]}],
               "children": [{"name": "Tip", "components": [{"type": "Counter"}]}]},
              {"name": "End", "transform": {"position": [0, 0, 10]}}
            ]})");
        // The object path starts with the template's own root name. Every use below that renames
        // the coin therefore also tests that "/Coin/Glow" is resolved by the coin's file and not
        // by the final name.
        dir.Write("templates/Coin.json", R"({
            "name": "Coin",
            "components": [{"type": "Kinds", "i": 1, "s": "coin", "object": "/Coin/Glow"}],
            "children": [{"name": "Glow", "components": [{"type": "Counter"}]}]})");
        // Coin A changes just name and position, while Coin B also changes a component field,
        // overrides a nested child and adds a new one. Comparing the two shows whether changes
        // made on one use leak into the other.
        dir.Write("templates/CoinRow.json", R"({
            "name": "CoinRow",
            "children": [
              {"template": "Coin", "name": "Coin A", "transform": {"position": [1, 0, 0]}},
              {"template": "Coin", "name": "Coin B",
               "components": [{"type": "Kinds", "i": 2}],
               "overrides": {"Glow": {"active": false, "tag": "Path"}},
               "children": [{"name": "Extra"}]}
            ]})");
        // Probes sit at both ends of the chain Deep/A/B/C and point at each other. Whichever
        // awakes first, one of the targets would be missing if Awake ran while the tree was still
        // being built.
        dir.Write("templates/Deep.json", R"({
            "name": "Deep",
            "components": [{"type": "AwakeProbe", "target": "A/B/C", "expectChild": "A/B/C"}],
            "children": [{"name": "A", "children": [{"name": "B", "children": [
              {"name": "C", "components": [{"type": "AwakeProbe", "target": "/Deep", "expectChild": "A/B/C"}]}]}]}]})");
        // The root of this template is itself a use of Coin. The single number for scale stands
        // for all three axes.
        dir.Write("templates/BigCoin.json", R"({"template": "Coin", "name": "BigCoin", "transform": {"scale": 2}})");
        // The template refers to itself, so loading it must not recurse into its own file without
        // end.
        dir.Write("templates/Spawner.json", R"({"name": "Spawner", "components": [{"type": "Kinds", "tpl": "Spawner"}]})");
        // The path leads out of the template, so it can be resolved only against the world that
        // receives the copy.
        dir.Write("templates/Outward.json", R"({
            "name": "Outward", "components": [{"type": "Kinds", "object": "/Managers/Hub"}]})");
        // The journal is static and outlives each fixture, so entries from an earlier test would
        // otherwise show up in this one.
        AwakeProbe::Journal().clear();
    }

    // Declaration order matters: loader is constructed from dir and assets, so both must come
    // before it. Destruction runs in reverse, which keeps the files and the library alive until
    // world and loader are gone.
    datatest::TempAssets dir;
    datatest::FakeAssets assets;
    SceneLoader loader;
    World world;
};

} // namespace

TEST_F(Copies, TemplateCopiedTwiceGivesIndependentCopiesReferringInsideThemselves) {
    const TemplateRef turn = loader.templates().Get("Turn");
    // End sits at (0, 0, 10) in the template. The 90 degree turn carries it to (10, 0, 0), and
    // adding the copy's position (5, 0, 0) gives the (15, 0, 0) expected below.
    Object* a = Instantiate(world, turn, glm::vec3(5, 0, 0), EulerToQuat({0, 90, 0}));
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    Object* b = Instantiate(world, turn, glm::vec3(0, 0, 50), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    for (Object* copy : {a, b}) {
        EXPECT_EQ(copy->name(), "Track2_pathC") << "copies keep the template's name";
        Object* body = copy->FindChild("Body");
        Object* tip = copy->FindChild("Body/Tip");
        Object* end = copy->FindChild("End");
        ASSERT_TRUE(body && tip && end);
        const Counter* c = copy->GetComponent<Counter>();
        const Kinds* k = body->GetComponent<Kinds>();
        // The data names an object, "Body", but the field holds a component, so the reference must
        // land on the Kinds attached to that object.
        EXPECT_EQ(c->kinds.Get(), k);
        EXPECT_EQ(c->other.Get(), tip->GetComponent<Counter>());
        // "../End" starts at Body, the owner of the component, climbs to the copy's root and goes
        // down to End. In the same way the ".." in the list is the root itself.
        EXPECT_EQ(k->object.Get(), end);
        ASSERT_EQ(k->objects.size(), 2u);
        EXPECT_EQ(k->objects[0].Get(), tip);
        EXPECT_EQ(k->objects[1].Get(), copy);
    }
    // +90 about Y turns the segment's forward (+Z) toward +X.
    ExpectVec(a->FindChild("End")->transform().position(), {15, 0, 0});
    // Without rotation the offsets just add up: (0, 0, 50) + (0, 0, 10) = (0, 0, 60).
    ExpectVec(b->FindChild("End")->transform().position(), {0, 0, 60});

    // Changing one live copy must reach neither its sibling nor the shared template. The third
    // copy, made after the change, proves the latter.
    b->FindChild("Body")->GetComponent<Kinds>()->i = 99;
    EXPECT_EQ(a->FindChild("Body")->GetComponent<Kinds>()->i, 3);
    EXPECT_EQ(Instantiate(world, turn)->FindChild("Body")->GetComponent<Kinds>()->i, 3) << "the template is untouched";
}

TEST_F(Copies, CopyUnderParentTakesWorldPoseOrTemplatePose) {
    const TemplateRef turn = loader.templates().Get("Turn");
    Object* parent = world.CreateObject("Parent");
    parent->transform().SetPosition({100, 0, 0});
    // A pose passed together with a parent is a world pose. With the parent at x = 100, the copy
    // must still stand at (0, 0, 7) in the world, which is (-100, 0, 7) relative to the parent.
    Object* placed = Instantiate(world, turn, glm::vec3(0, 0, 7), glm::quat(1, 0, 0, 0), parent);
    // Without a pose the template's own one applies relative to the parent. Turn's root has no
    // transform, so the copy lands on the parent at (100, 0, 0).
    Object* local = Instantiate(world, turn, parent);
    ASSERT_TRUE(placed && local);
    EXPECT_EQ(placed->parent(), parent);
    ExpectVec(placed->transform().position(), {0, 0, 7});
    EXPECT_EQ(local->parent(), parent);
    ExpectVec(local->transform().position(), {100, 0, 0});
    // An empty reference yields null, so callers holding an optional template have to check the
    // result.
    EXPECT_EQ(Instantiate(world, TemplateRef{}), nullptr);
}

TEST_F(Copies, TemplateUsesApplyChangesAndNest) {
    // The override path uses the name given by the row, "Coin B", not the coin's original name.
    // The change passes through two templates: the scene uses CoinRow, which uses Coin.
    dir.Write("scenes/main.json", R"({"objects": [
        {"template": "CoinRow", "overrides": {"Coin B/Glow": {"components": [{"type": "Counter", "pressed": 5}]}}}]})");
    loader.Load(world, 0);
    Object* row = world.Find("CoinRow");
    ASSERT_NE(row, nullptr);
    Object* coinA = row->FindChild("Coin A");
    Object* coinB = row->FindChild("Coin B");
    ASSERT_TRUE(coinA && coinB);
    ExpectVec(coinA->transform().localPosition(), {1, 0, 0});

    const Kinds* ka = coinA->GetComponent<Kinds>();
    const Kinds* kb = coinB->GetComponent<Kinds>();
    EXPECT_EQ(ka->i, 1);
    EXPECT_EQ(kb->i, 2) << "changed on the use";
    EXPECT_EQ(kb->s, "coin") << "fields the use does not change stay the template's";
    // "/Coin/Glow" in the coin's own file still means its own child after the rename.
    EXPECT_EQ(ka->object.Get(), coinA->FindChild("Glow"));
    EXPECT_EQ(kb->object.Get(), coinB->FindChild("Glow"));

    Object* glowB = coinB->FindChild("Glow");
    // The row switched Glow off and tagged it, and the scene then changed just its Counter. All
    // three values must hold together, so a later override adds to the earlier ones and does not
    // replace them.
    EXPECT_FALSE(glowB->activeSelf());
    EXPECT_EQ(glowB->tag(), "Path");
    EXPECT_EQ(glowB->GetComponent<Counter>()->pressed, 5) << "changed from the scene, two templates down";
    EXPECT_TRUE(coinA->FindChild("Glow")->activeSelf());
    // Children added by a use come after those of the template: Glow is index 0 and Extra is index
    // 1.
    ASSERT_EQ(coinB->childCount(), 2);
    EXPECT_EQ(coinB->GetChild(1)->name(), "Extra");
    EXPECT_EQ(coinA->childCount(), 1);
}

TEST_F(Copies, TemplateMayVaryAnotherOrNameItself) {
    Object* big = Instantiate(world, loader.templates().Get("BigCoin"));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->name(), "BigCoin");
    ExpectVec(big->transform().localScale(), {2, 2, 2});
    // The path in Coin's file still begins with "/Coin", although this root is now called BigCoin.
    EXPECT_EQ(big->GetComponent<Kinds>()->object.Get(), big->FindChild("Glow"));

    const TemplateRef spawner = loader.templates().Get("Spawner");
    Object* s = Instantiate(world, spawner);
    ASSERT_NE(s, nullptr);
    // Comparing the pointers shows that the self-reference leads back to the one parsed template
    // and not to a second parse of the same file.
    EXPECT_EQ(s->GetComponent<Kinds>()->tpl.tpl, spawner.tpl);
}

TEST_F(Copies, AwakeRunsOnceTheWholeCopyExists) {
    const TemplateRef deep = loader.templates().Get("Deep");
    EXPECT_TRUE(AwakeProbe::Journal().empty()) << "checking a template awakes nothing";
    Object* copy = Instantiate(world, deep);
    ASSERT_NE(copy, nullptr);
    // Parents before children; references resolved and the deepest child present.
    EXPECT_EQ(AwakeProbe::Journal(),
              (std::vector<std::string>{"Deep target=C tree=complete", "C target=Deep tree=complete"}));

    AwakeProbe::Journal().clear();
    // This overload copies a live object, not a template, and must keep the same Awake order and
    // completeness.
    Object* again = Instantiate(world, *copy, glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(AwakeProbe::Journal(),
              (std::vector<std::string>{"Deep target=C tree=complete", "C target=Deep tree=complete"}));
    // The journal records names only, and both trees contain a C. This check tells them apart: the
    // target must be the new tree's C, not the one in the first copy.
    EXPECT_EQ(again->GetComponent<AwakeProbe>()->target.Get(), again->FindChild("A/B/C"));
}

TEST_F(Copies, LiveCopyOfAPieceFromAnInactiveSet) {
    // As the domino set: pieces are children of an inactive holder, copied by
    // child index to stand on their own.
    Object* set = world.CreateObject("Dominos");
    // The holder is switched off before its children are made, so the probe does not awake while
    // its fields are still being filled in. The empty journal checked further down confirms it.
    set->SetActive(false);
    Object* hub = world.CreateObject("Hub");
    auto& hubCounter = hub->AddComponent<Counter>();
    Object* piece = world.CreateObject("1_2", set);
    auto& kinds = piece->AddComponent<Kinds>();
    auto& probe = piece->AddComponent<AwakeProbe>();
    Object* face = world.CreateObject("Face", piece);
    kinds.object = Handle<Object>(face);
    // One reference leaves the piece and one points back at it, so the copy has to keep the first
    // and redirect the second.
    kinds.objects = {Handle<Object>(hub), Handle<Object>(piece)};
    probe.target = Handle<Object>(face);
    probe.expectChild = "Face";
    auto& button = face->AddComponent<datatest::Button>();
    button.onClick.push_back(OperationBinding{});
    button.onClick.push_back(OperationBinding{});
    // Bound in code the way data binds them: one to the hub, one inside the piece.
    auto& faceCounter = face->AddComponent<Counter>();
    button.onClick[0] = OperationBinding{[&hubCounter] { hubCounter.Press(); }, "/Hub", "Counter.Press",
                                         Handle<Component>(&hubCounter)};
    // The lambda captures the original face's counter. A copy that carried it over unchanged would
    // press the original, so this binding has to be made anew for the copied face.
    button.onClick[1] = OperationBinding{[&faceCounter] { faceCounter.Press(); }, ".", "Counter.Press",
                                         Handle<Component>(&faceCounter)};
    EXPECT_TRUE(AwakeProbe::Journal().empty());

    // The source is inactive only through its holder. The copy gets no parent, so it is active at
    // once and its Awake runs during this call.
    Object* copy = Instantiate(world, *set->GetChild(0), glm::vec3(2.25f, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "1_2");
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(AwakeProbe::Journal(), (std::vector<std::string>{"1_2 target=Face tree=complete"}));

    Object* copyFace = copy->FindChild("Face");
    const Kinds* k = copy->GetComponent<Kinds>();
    EXPECT_EQ(k->object.Get(), copyFace);
    EXPECT_EQ(k->objects[0].Get(), hub) << "outside the copied tree: the same object";
    EXPECT_EQ(k->objects[1].Get(), copy);

    const auto* copyButton = copyFace->GetComponent<datatest::Button>();
    // One click fires both bindings: the hub's counter goes to 1 and so does the copied face's,
    // while the original face stays at 0.
    copyButton->Click();
    EXPECT_EQ(hubCounter.pressed, 1);
    EXPECT_EQ(faceCounter.pressed, 0) << "the copy's inner binding calls the copy's behaviour";
    EXPECT_EQ(copyFace->GetComponent<Counter>()->pressed, 1);
}

TEST_F(Copies, OutsideReferenceOfATemplateFindsTheSceneAtCopyTime) {
    const TemplateRef outward = loader.templates().Get("Outward");
    {
        LogCapture log;
        Object* lonely = Instantiate(world, outward);
        ASSERT_NE(lonely, nullptr);
        // An unresolved outside reference does not make the copy fail. The object is still
        // created, the field stays empty and the log names the path.
        EXPECT_FALSE(lonely->GetComponent<Kinds>()->object);
        EXPECT_TRUE(log.Contains("reference \"/Managers/Hub\" names no object of the scene"));
    }
    Object* managers = world.CreateObject("Managers");
    Object* hub = world.CreateObject("Hub", managers);
    // The same TemplateRef now finds the hub, so the earlier miss was not remembered in the
    // template.
    Object* linked = Instantiate(world, outward);
    EXPECT_EQ(linked->GetComponent<Kinds>()->object.Get(), hub);
}
