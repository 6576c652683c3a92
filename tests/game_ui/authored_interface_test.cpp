// The authored scene's interface at phone size: the coin box, the level label
// and the won panel's money pills show the longest texts their formatters
// write, whole and readable; the settings switches show one colour per state;
// every button clicks and the music loop plays. Laid out on a 1080 x 1920
// screen with the real font; the renderer is the null one and the sound a
// recording, so no display or device is needed.
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/engine_link.h"
#include "app/game_host.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/render/renderer.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"
#include "game/flow/game_controller.h"
#include "game/ui/general_number_text.h"
#include "game/ui/short_scale.h"
#include "game/ui/ui_manager.h"

namespace pip {
namespace {

namespace fs = std::filesystem;

constexpr glm::ivec2 kPhone{1080, 1920};
// A tint no authored text has: it tells the text's quad apart from the rest.
const eng::Color kMarker{0.123f, 0.456f, 0.789f, 1.0f};

// Font height (ascent to descent) of the game's face is about 1.16 of its size.
constexpr float kLineHeightPerSize = 1.16f;

class AuthoredInterface : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ = (fs::temp_directory_path() / ("pipdash_texts_" + std::to_string(::getpid()))).string();
        fs::create_directories(dataDir_);
        LinkEngineComponents();
        Options o;
        o.headless = true;
        o.seedGiven = true;
        o.dataDir = dataDir_;
        HostPaths paths{PIPDASH_ASSETS_DIR, PIPDASH_GENERATED_DIR};
        renderer_ = eng::Renderer::CreateNull();
        host_ = std::make_unique<GameHost>();
        std::string error;
        ASSERT_TRUE(host_->Start(o, paths, renderer_.get(), error, {}, /*memoryOnlyPrefs=*/true)) << error;
        // Before the first frame, where the first sounds are made.
        world().services.Set<eng::AudioBackend>(&audio_);
        world().input.screenSize = kPhone;
        input_.SetScreenSize(kPhone);
        eng::RunFrame(world(), 1.0f / 60.0f);
    }
    void TearDown() override {
        host_.reset();
        renderer_.reset();
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }

    eng::World& world() { return host_->world(); }

    // "Canvas/WonPanel/..." : the root by name, then children by path (inactive ones too).
    eng::Object* Path(const std::string& path) {
        const size_t slash = path.find('/');
        eng::Object* root = world().Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->FindChild(path.substr(slash + 1));
    }

    struct Shown {
        bool drawn = false;
        bool whole = false;      // no part cut at the rectangle
        bool insideBox = false;  // inside the given rectangle (the pill)
        float height = 0;        // pixels
    };

    // Shows `text` in the widget at `textPath` (its ancestors made active) and
    // reports how its quad came out, checked against the box at `boxPath`.
    Shown Show(const std::string& textPath, const std::string& boxPath, const std::string& text) {
        eng::Object* o = Path(textPath);
        EXPECT_NE(o, nullptr) << textPath;
        if (!o) return {};
        for (eng::Object* up = o; up; up = up->parent()) up->SetActive(true);
        eng::Text* t = o->GetComponent<eng::Text>();
        t->text = text;
        const eng::Color authored = t->color;
        t->color = kMarker;
        std::vector<eng::UiQuad> quads;
        eng::UiSystem::Find(world())->BuildQuads(quads, kPhone, glm::vec2(kPhone));
        t->color = authored;

        const eng::UiRect box = PixelRect(boxPath);
        Shown s;
        for (const eng::UiQuad& q : quads) {
            if (glm::distance(q.tint, glm::vec4(kMarker.r, kMarker.g, kMarker.b, kMarker.a)) > 1e-4f) continue;
            s.drawn = true;
            s.whole = q.uvRect == glm::vec4(0, 0, 1, 1);
            const glm::vec2 min = q.center - q.size * q.pivot;
            const glm::vec2 max = min + q.size;
            s.insideBox = min.x >= box.min.x - 0.5f && max.x <= box.max.x + 0.5f && min.y >= box.min.y - 0.5f &&
                          max.y <= box.max.y + 0.5f;
            s.height = q.size.y;
        }
        return s;
    }

    // The rectangle of a laid-out graphic in the quads' pixels (the window's: drawable and window match here).
    eng::UiRect PixelRect(const std::string& path) {
        eng::Object* o = Path(path);
        eng::UiSystem* ui = eng::UiSystem::Find(world());
        ui->Layout(glm::vec2(kPhone));
        for (const eng::UiDrawEntry& e : ui->drawList()) {
            if (&e.graphic->object() != o) continue;
            const glm::vec2 a = e.toScreen.Apply(e.rect.min);
            const glm::vec2 b = e.toScreen.Apply(e.rect.max);
            return {glm::min(a, b), glm::max(a, b)};
        }
        ADD_FAILURE() << "not laid out: " << path;
        return {};
    }

    // Outlives the host: the world's sources hand their voices back to it.
    eng::RecordingAudioBackend audio_;
    eng::ScriptedInputBackend input_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::unique_ptr<GameHost> host_;
    std::string dataDir_;
};

// The money texts as the interface writes them: the total in short-scale form
// after a level (3 decimals, symbols from a million), the level's count while
// running (no decimals), and the plain general form of the first frame and of
// the wheel's product.
std::string TotalText(double v) { return ShortScale::ParseDouble(v, 3, 1000000.0, true); }
std::string CountText(double v) { return ShortScale::ParseDouble(v, 0, 1000000.0, true); }

// The longest texts each form writes while the short-scale symbols last
// (below 10^36): every digit and separator taken, a minus sign, the widest symbol.
std::vector<std::string> LongestMoneyTexts() {
    return {
        TotalText(-999999.999), TotalText(-999998500.0), TotalText(-999.9985e33), TotalText(-9.99999e35),
        CountText(-999999.0), CountText(-999998500.0), TotalText(12345.0), TotalText(2500000.0),
    };
}

// The general form's longest: 15 significant digits, with and without an exponent.
std::vector<std::string> LongestGeneralTexts() {
    return {
        GeneralNumberText(-123456789012345.0), GeneralNumberText(-1.23456789012345e-5),
        GeneralNumberText(-std::numeric_limits<double>::max()), GeneralNumberText(12345.0),
        GeneralNumberText(2500000.0),
    };
}

TEST_F(AuthoredInterface, TheCoinBoxShowsEveryMoneyTextWholeAndReadable) {
    // The short-scale texts a player meets stay big; the general texts of
    // absurd totals (hand-edited saves) may be smaller but are never cut.
    struct Case {
        std::vector<std::string> texts;
        float minFontPixels;
    };
    const Case cases[] = {{LongestMoneyTexts(), 36.0f}, {LongestGeneralTexts(), 16.0f}};
    for (const Case& c : cases)
        for (const std::string& text : c.texts) {
            const Shown s = Show("Canvas/MoneyHolder/Money", "Canvas/MoneyHolder", text);
            ASSERT_TRUE(s.drawn) << text;
            EXPECT_TRUE(s.whole) << "cut: " << text;
            EXPECT_TRUE(s.insideBox) << "outside the coin box: " << text;
            EXPECT_GE(s.height, c.minFontPixels * kLineHeightPerSize) << text;
        }
    // A total of a few digits keeps the authored size.
    const Shown small = Show("Canvas/MoneyHolder/Money", "Canvas/MoneyHolder", GeneralNumberText(12345.0));
    const float authored = Path("Canvas/MoneyHolder/Money")->GetComponent<eng::Text>()->fontSize;
    EXPECT_GE(small.height, authored * kLineHeightPerSize - 2.0f);
}

TEST_F(AuthoredInterface, TheWonPanelsMoneyPillsShowTheLongestTextsWhole) {
    const struct {
        const char* text;
        const char* box;
    } pills[] = {
        {"Canvas/WonPanel/EarnedPill/StageMoney", "Canvas/WonPanel/EarnedPill"},
        {"Canvas/WonPanel/MultipliedPill/MultipliedStageMoney", "Canvas/WonPanel/MultipliedPill"},
    };
    for (const auto& pill : pills) {
        for (const std::string& text : LongestMoneyTexts()) {
            const Shown s = Show(pill.text, pill.box, text);
            EXPECT_TRUE(s.drawn && s.whole && s.insideBox) << pill.text << ": " << text;
            EXPECT_GE(s.height, 36.0f * kLineHeightPerSize) << pill.text << ": " << text;
        }
        for (const std::string& text : LongestGeneralTexts()) {
            const Shown s = Show(pill.text, pill.box, text);
            EXPECT_TRUE(s.drawn && s.whole && s.insideBox) << pill.text << ": " << text;
        }
    }
}

TEST_F(AuthoredInterface, TheLevelLabelShowsTheHighestLevelWhole) {
    for (const std::string label : {std::string("Level 1"), "Level " + std::to_string(GameController::kMaxLevel)}) {
        const Shown s = Show("Canvas/LevelText", "Canvas/TopBar/LevelPill", label);
        ASSERT_TRUE(s.drawn) << label;
        EXPECT_TRUE(s.whole && s.insideBox) << label;
        EXPECT_GE(s.height, 30.0f * kLineHeightPerSize) << label;
    }
}


// What a switch face shows: every covered pixel of its sprite times the
// image's tint, as the interface pass blends them (straight alpha).
std::vector<glm::vec3> DrawnColours(const eng::Image& face) {
    std::vector<glm::vec3> out;
    const eng::PixelBuffer& px = face.sprite.get()->pixels;
    for (size_t i = 0; i + 3 < px.rgba.size(); i += 4) {
        if (px.rgba[i + 3] == 0) continue;
        const glm::vec3 sprite(px.rgba[i], px.rgba[i + 1], px.rgba[i + 2]);
        out.push_back(sprite / 255.0f * glm::vec3(face.color.r, face.color.g, face.color.b));
    }
    return out;
}

TEST_F(AuthoredInterface, ASwitchShowsGreenWhenOnAndNoGreenAtAllWhenOff) {
    UIManager* ui = world().FindObjectsOfType<UIManager>(true).front();
    struct Switch {
        const char* name;
        eng::Image* face;
        const char* track;
        void (UIManager::*toggle)(bool);
    };
    const Switch switches[] = {
        {"sound", ui->SoundButton.Get(), "SoundRow/SoundSwitch/OffTrack", &UIManager::ToggleSound},
        {"music", ui->MusicButton.Get(), "MusicRow/MusicSwitch/OffTrack", &UIManager::ToggleMusic},
        {"vibration", ui->VibrationButton.Get(), "VibrationRow/VibrationSwitch/OffTrack", &UIManager::ToggleVibration},
    };
    const glm::vec3 green(0x34 / 255.0f, 0xC7 / 255.0f, 0x59 / 255.0f);
    for (const Switch& s : switches) {
        ASSERT_NE(s.face, nullptr) << s.name;
        const eng::Color trackTint = Path(std::string("Canvas/SettingsPanel/Card/") + s.track)->GetComponent<eng::Image>()->color;
        const glm::vec3 track(trackTint.r, trackTint.g, trackTint.b);
        for (const bool on : {false, true}) {
            (ui->*s.toggle)(on);
            const std::vector<glm::vec3> colours = DrawnColours(*s.face);
            ASSERT_FALSE(colours.empty()) << s.name;
            const glm::vec3 expected = on ? green : track;
            for (const glm::vec3& c : colours)
                ASSERT_LT(glm::distance(c, expected), 0.01f) << s.name << (on ? " on" : " off") << ": a pixel of another colour";
        }
    }
}


TEST_F(AuthoredInterface, EveryButtonClicks) {
    // Each button of the scene, shown or hidden, carries the click.
    const std::vector<eng::Button*> buttons = world().FindObjectsOfType<eng::Button>(true);
    ASSERT_GE(buttons.size(), 15u);
    for (const eng::Button* b : buttons) EXPECT_EQ(b->listenerCount(), 1u) << b->object().name();

    // Tapped as a finger taps: the gear opens the settings, the cross closes them.
    auto clicks = [&] {
        int n = 0;
        for (const auto& e : audio_.events)
            if (e.kind == eng::RecordingAudioBackend::EventKind::Play && e.clip == "button") ++n;
        return n;
    };
    auto tap = [&](const std::string& path) {
        const eng::UiRect r = PixelRect(path);
        const glm::vec2 centre = (r.min + r.max) * 0.5f;
        input_.Down(centre);
        input_.Up(centre);
        eng::RunFrames(world(), 2, 1.0f / 60.0f, &input_);
    };
    eng::Object* settings = Path("Canvas/SettingsPanel");
    tap("Canvas/TopBar/SettingsButton");
    ASSERT_TRUE(settings->activeSelf());
    EXPECT_EQ(clicks(), 1);
    tap("Canvas/SettingsPanel/Card/Close");
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_EQ(clicks(), 2);
}


TEST_F(AuthoredInterface, TheMusicLoopPlaysFromTheFirstFrame) {
    int music = 0;
    for (const auto& [id, voice] : audio_.Voices())
        if (voice.clip->Name() == "music_loop") {
            ++music;
            EXPECT_TRUE(voice.loop);
            EXPECT_GT(voice.volume, 0.0f);
        }
    EXPECT_EQ(music, 1);
}

} // namespace
} // namespace pip
