// Widgets written in scene data: every field reads back, sprites come from
// the manifest, and a button bound by name calls its operation when tapped.
#include <gtest/gtest.h>

#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/sprite_asset.h"
#include "tests/ui_widgets/ui_scene.h"

namespace eng {

// Stands in for game code that a button calls by name. It counts the calls and notes which object
// was selected at the moment of the call, which could not be told afterwards from the final state.
struct UiProbe : Behaviour {
    int hits = 0;
    Handle<Object> selectedAtHit;
    void Hit() {
        ++hits;
        if (UiSystem* ui = UiSystem::Find(world())) selectedAtHit = ui->selected();
    }
};

// Registration lets scene data name the component and lets a button's binding find "Hit" as text;
// without it the fixture scene could not refer to either.
ENG_REGISTER_COMPONENT(UiProbe, 0) { type.Operation("Hit", &UiProbe::Hit); }

namespace {

TEST(UiSceneData, WidgetsLoadFromDataAndTheirButtonsCallBoundOperations) {
    World world;
    // Built on the world before the scene loads, and the system that UiProbe::Hit looks up while
    // it handles the tap.
    UiSystem ui(world);
    ScriptedInputBackend input;
    input.SetScreenSize({540, 960});
    AssetLibrary assets;
    // The sprite loader has to be known to the library before the scene is loaded, because the
    // images' sprites are resolved through it.
    RegisterSpriteLoader(assets);
    SceneLoader loader(PIPDASH_UI_FIXTURES "/panel", assets);
    loader.Install(world);
    // Fatal on failure: everything below follows pointers into the loaded scene, and lastError()
    // tells why it did not load.
    ASSERT_TRUE(world.LoadSceneNow(0)) << loader.lastError();

    Object* canvasObject = world.Find("Canvas");
    ASSERT_NE(canvasObject, nullptr);
    const Canvas* canvas = canvasObject->GetComponent<Canvas>();
    EXPECT_EQ(canvas->scaleMode, CanvasScaleMode::ShrinkToFit);
    EXPECT_EQ(canvas->sortOrder, 2);

    const Image* gauge = canvasObject->FindChild("Gauge")->GetComponent<Image>();
    EXPECT_EQ(gauge->fillAmount(), 1.0f) << "clamped as it is read";
    EXPECT_EQ(gauge->fillMethod, FillMethod::Horizontal);
    EXPECT_EQ(gauge->fillOrigin, FillOrigin::Right);
    EXPECT_FALSE(gauge->raycastTarget);
    EXPECT_EQ(gauge->color, (Color{1, 0.5f, 0, 0.75f}));
    ASSERT_TRUE(gauge->sprite);
    EXPECT_EQ(gauge->sprite->size, glm::ivec2(8, 8)) << "from the PNG file";
    // A single number in glm::vec4 fills all four sides, so this expects a border of 2 on each.
    EXPECT_EQ(gauge->sprite->border, glm::vec4(2));
    const RectTransform* gaugeRect = gauge->object().GetComponent<RectTransform>();
    EXPECT_EQ(gaugeRect->anchorMax, glm::vec2(1, 1));
    // The negative width has to survive loading: between spread anchors sizeDelta is added to the
    // anchored span, so -80 means 80 units narrower than it.
    EXPECT_EQ(gaugeRect->sizeDelta, glm::vec2(-80, 60));

    Object* play = canvasObject->FindChild("Play");
    const Image* face = play->GetComponent<Image>();
    EXPECT_EQ(face->imageType, ImageType::Sliced);
    EXPECT_EQ(face->sprite->border, glm::vec4(40)) << "drawn in code, sliced by its corner radius";
    const Button* button = play->GetComponent<Button>();
    EXPECT_EQ(button->transition, ButtonTransition::Scale);
    EXPECT_FLOAT_EQ(button->pressedScale, 0.9f);
    EXPECT_FLOAT_EQ(play->GetComponent<CanvasGroup>()->alpha, 0.5f);
    const Text* label = play->FindChild("Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "PLAY");
    EXPECT_EQ(label->alignment, TextAnchor::LowerRight);
    EXPECT_FALSE(label->wrap);
    EXPECT_FLOAT_EQ(label->fontSize, 64);

    // The tap lands on the label, which belongs to the button.
    input.Down({270, 480});
    // Press and release are both given before any frame runs; the two frames that follow must
    // still turn them into exactly one call.
    input.Up({270, 480});
    RunFrames(world, 2, 1.0f / 60.0f, &input);
    const UiProbe* probe = world.Find("Managers")->GetComponent<UiProbe>();
    EXPECT_EQ(probe->hits, 1);
    // The selection must already be in place when the operation runs, and it must be the button's
    // object, not the label under the finger.
    EXPECT_EQ(probe->selectedAtHit.Get(), play);
}

TEST(UiSceneData, AShapeSpriteCanCarryItsOwnColour) {
    const auto plain = LoadSpriteAsset("", nlohmann::json::parse(R"({"shape": "Circle", "width": 32})"));
    const auto green = LoadSpriteAsset("", nlohmann::json::parse(R"({"shape": "Circle", "width": 32, "color": "#34C759"})"));
    const auto faint = LoadSpriteAsset("", nlohmann::json::parse(R"({"shape": "Circle", "width": 32, "color": "#FFFFFF80"})"));
    // Checked first because one byte offset is used for both pictures.
    ASSERT_EQ(plain->pixels.rgba.size(), green->pixels.rgba.size());
    // Four bytes per pixel in rows of 32: pixel (16, 16) starts at (16 * 32 + 16) * 4 = 2112. Its
    // neighbourhood is well inside the circle, so edge smoothing does not touch it.
    const size_t centre = (16u * 32u + 16u) * 4u;
    EXPECT_EQ(std::vector<int>(plain->pixels.rgba.begin() + centre, plain->pixels.rgba.begin() + centre + 4),
              (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(std::vector<int>(green->pixels.rgba.begin() + centre, green->pixels.rgba.begin() + centre + 4),
              (std::vector<int>{0x34, 0xC7, 0x59, 255}));
    // The last two hex digits are the alpha, 0x80 or 128 of 255; the six-digit colour above leaves
    // it at 255.
    EXPECT_EQ(faint->pixels.AlphaAt(16, 16), 0x80);
    // Outside the shape it stays clear, whatever the colour.
    EXPECT_EQ(green->pixels.AlphaAt(0, 0), 0);
}

TEST(UiSceneData, BadSpriteEntriesSayWhatIsWrong) {
    // Each message is a fragment that the error must contain. The sizes 2049 and 33 lie one past
    // their limits of 2048 and 32. The value 1e300 is a valid double, so it parses as JSON and has
    // to be refused by the sprite loader itself.
    struct Case {
        const char* entry;
        const char* message;
    } cases[] = {
        {R"({"kind": "sprite"})", "needs a \"file\" or a \"shape\""},
        {R"({"kind": "sprite", "shape": "Hexagon"})", "unknown sprite shape \"Hexagon\""},
        {R"({"kind": "sprite", "shape": "Circle", "width": 0})", "width and height"},
        {R"({"kind": "sprite", "shape": "Star", "points": "five"})", "\"points\" must be a number"},
        {R"({"kind": "sprite", "shape": "Pip", "border": [1, 2]})", "four numbers"},
        // Hostile sizes: each would take the start for seconds or be undefined to convert.
        {R"({"kind": "sprite", "shape": "Circle", "width": 2049, "height": 64})", "width and height must be 1 to 2048"},
        {R"({"kind": "sprite", "shape": "Star", "points": 33})", "a star's \"points\" must be 3 to 32"},
        {R"({"kind": "sprite", "shape": "Circle", "width": 1e300})", "\"width\" must be a whole number"},
        {R"({"kind": "sprite", "shape": "RoundedRect", "radius": 1e300})", "beyond the range of a float"},
        {R"({"kind": "sprite", "shape": "Pip", "border": [0, 0, 1e300, 0]})", "beyond the range of a float"},
        {R"({"kind": "sprite", "shape": "Circle", "color": "#12345"})", "\"color\" must be"},
        {R"({"kind": "sprite", "shape": "Circle", "color": [1, 0, 0]})", "\"color\" must be"},
        {R"({"kind": "sprite", "shape": "Circle", "color": "#GG0000"})", "\"color\" must be"},
    };
    for (const Case& c : cases) {
        try {
            LoadSpriteAsset("", nlohmann::json::parse(c.entry));
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << c.entry << " loaded";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    try {
        // The path is given and the entry is empty, so the error must come from reading the file,
        // and it has to name that file.
        LoadSpriteAsset(PIPDASH_UI_FIXTURES "/panel/missing.png", nlohmann::json::object());
        ADD_FAILURE() << "a missing file loaded";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.png"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace eng
