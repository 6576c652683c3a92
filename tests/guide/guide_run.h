#pragma once
// One run of the real game for the level guide: the authored scene and its
// templates through GameHost, the GL renderer on a hidden window (Xvfb), the
// pointer from a script or from the autoplay bot.
//
// Frames run at a fixed 1/60 s. The picture is only drawn once a situation
// asks for it (Draw): drawing feeds nothing back into the game, so the frames
// before the wanted moment run at headless speed and the test stays short.
// The shuffles are seeded from a fixed tick count, as in headless runs, so a
// seed always builds the same track.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/game_host.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/render/screen_view.h"

namespace eng {
class Object;
class Renderer;
class RenderSystem;
class Window;
struct CameraView;
} // namespace eng

namespace pip {

class Bot;

namespace guide {

struct RunSetup {
    uint64_t seed = 1;
    int level = 1;               // stored as the level reached before the scene loads
    std::string endSegment;      // "", "dominos" or "finale"
    bool bot = false;            // the autoplay bot plays
};

class GuideRun {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    GuideRun();
    ~GuideRun();
    GuideRun(const GuideRun&) = delete;
    GuideRun& operator=(const GuideRun&) = delete;

    // Opens the window and starts the game. False with error set when there
    // is no GL context (the caller skips) or the game cannot start.
    bool Start(const RunSetup& setup, std::string& error, bool& noDisplay);

    eng::World& world();

    // One frame: the bot (when on and not paused) decides the next input after it.
    void Frame();
    void Frames(int n);
    // Frames until `done` holds after one, at most `maxSeconds` of game time
    // (scaled time can stand still: the frame count bounds it too). False on timeout.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);
    // Seconds of game time (unscaled), whatever the slow motion does.
    void RunSeconds(float seconds);

    void SetBotPaused(bool paused) { botPaused_ = paused; }
    // A tap of one frame's length at a window pixel, as a finger would.
    void Tap(glm::vec2 windowPixel);
    // Taps the shown button bound to the operation; false when none is up.
    bool TapButton(std::string_view operation);
    // Taps the button on the object at `path`; false when it is not up or covered.
    bool TapButtonOn(std::string_view path);
    void PointerUp(glm::vec2 p) { input_.Up(p); }

    // Draws from now on; the picture of the last frame is then read back.
    // `frames` more frames are run and drawn (the first one uploads meshes and text).
    bool Draw(int frames = 2);
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool SavePng(const std::string& path) const;

    // Colour at a window pixel (x right, y down from the top), 0..1.
    glm::vec3 At(int x, int y) const;
    // Mean over a square of side 2*half+1.
    glm::vec3 Mean(glm::vec2 p, int half = 2) const;
    // Where a world point lands in the window (y down); nullopt behind the camera.
    std::optional<glm::vec2> ToWindow(glm::vec3 world) const;

    // Objects of the loaded scene by path of names from a root ("Canvas/WonPanel"),
    // inactive ones included.
    eng::Object* Path(std::string_view path) const;

private:
    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::unique_ptr<GameHost> host_;
    eng::ScriptedInputBackend input_;
    std::unique_ptr<Bot> bot_;
    eng::ScreenView view_;
    bool botPaused_ = false;
    eng::RenderSystem* render_ = nullptr;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    std::string dataDir_;
};

// The colour of a "#RRGGBB" text, 0..1.
glm::vec3 Hex(std::string_view rgb);
// Largest difference of the three channels.
float Distance(glm::vec3 a, glm::vec3 b);

} // namespace guide
} // namespace pip
