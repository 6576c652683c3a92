/*
 * Runs the game frame by frame on a hidden window, so a script or the bot can bring it to a chosen
 * moment and capture the picture. Start has to succeed before anything else, because the frame,
 * tap and lookup calls all go through the host it creates. Every way of advancing ends in Frame,
 * which steps the world with the shared scripted input. Draw switches rendering on and reads back
 * the pixels that SavePng, At and Mean then use, so those need an earlier successful Draw.
 */
#include "tests/guide/guide_run.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>

#include <stb/stb_image_write.h>
#include <unistd.h>

#include "app/autoplay/bot.h"
#include "app/autoplay/screen_taps.h"
#include "app/engine_link.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/window.h"
#include "engine/render/camera_math.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_view.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/button.h"
#include "game/flow/game_controller.h"

namespace pip::guide {

namespace fs = std::filesystem;

GuideRun::GuideRun() = default;

GuideRun::~GuideRun() {
    // The world hands its meshes back to the renderer on the way out: the
    // host goes first, then the renderer, then the window holding the context.
    bot_.reset();
    host_.reset();
    renderer_.reset();
    window_.reset();
    // Empty when Start gave up before choosing a directory. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    if (!dataDir_.empty()) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

eng::World& GuideRun::world() { return host_->world(); }

bool GuideRun::Start(const RunSetup& setup, std::string& error, bool& noDisplay) {
    noDisplay = false;
    eng::WindowOptions wo;
    wo.width = kWidth;
    wo.height = kHeight;
    wo.hidden = true;
    wo.vsync = false;
    window_ = eng::Window::Create(wo, &error);
    // noDisplay marks failures of the window or renderer, which a caller can skip on; a failed
    // host start further down leaves it false.
    if (!window_) {
        noDisplay = true;
        return false;
    }
    renderer_ = eng::Renderer::CreateGles();
    if (!renderer_->Ok()) {
        error = renderer_->Error();
        noDisplay = true;
        return false;
    }

    // The process id separates parallel test processes and the counter separates runs within one
    // process, so no two live runs share a data directory.
    static std::atomic<int> serial{0};
    dataDir_ = (fs::temp_directory_path() /
                ("pipdash_guide_" + std::to_string(::getpid()) + "_" + std::to_string(serial++)))
                   .string();
    fs::create_directories(dataDir_);

    LinkEngineComponents();
    Options o;
    // Headless for the platform side only: a fixed tick count (the same track
    // for the same seed), links and haptics recorded, no sound device.
    o.headless = true;
    o.seed = setup.seed;
    o.seedGiven = true;
    o.dataDir = dataDir_;
    o.endSegment = setup.endSegment;
    HostPaths paths;
    paths.assets = PIPDASH_ASSETS_DIR;
    paths.generated = PIPDASH_GENERATED_DIR;
    host_ = std::make_unique<GameHost>();
    const int level = setup.level;
    // Level 1 writes nothing, so the preference stays unset as for a new player. The level is
    // captured by value and doesn't tie the callback to setup.
    auto beforeScene = [level](PlatformServices& p) {
        if (level > 1) p.prefs().SetInt(GameController::kLevelKey, level);
    };
    if (!host_->Start(o, paths, renderer_.get(), error, beforeScene, /*memoryOnlyPrefs=*/true)) return false;
    input_.SetScreenSize({kWidth, kHeight});
    if (setup.bot) bot_ = std::make_unique<Bot>(input_, BotOptions{});
    return true;
}

void GuideRun::Frame() {
    // The bot acts after the step, so its input takes effect in the next frame.
    eng::RunFrame(world(), kFrameSeconds, &input_);
    if (bot_ && !botPaused_) {
        // The bot plays by what the frame shows, as in the game's own autoplay.
        eng::SeeScreen(world(), {kWidth, kHeight}, view_);
        bot_->AfterFrame(view_, kFrameSeconds);
    }
}

void GuideRun::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

bool GuideRun::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    // Rounded up, so 10 s allows 600 frames. The condition is tested only after a frame, never
    // before the first.
    const int frames = static_cast<int>(std::ceil(maxSeconds / kFrameSeconds));
    for (int i = 0; i < frames; ++i) {
        Frame();
        if (done()) return true;
    }
    return false;
}

// Rounding to nearest absorbs float error in the division: 1.2 s gives 72 frames, where truncation
// could drop one.
void GuideRun::RunSeconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

void GuideRun::Tap(glm::vec2 p) {
    // Press and release go into separate frames, so the game sees the pointer held for one step.
    input_.Down(p);
    Frame();
    input_.Up(p);
    Frame();
}

bool GuideRun::TapButton(std::string_view operation) {
    eng::Button* b = FindButton(world(), operation);
    if (!b) return false;
    const std::optional<glm::vec2> p = TapPoint(world(), *b);
    if (!p) return false;
    Tap(*p);
    return true;
}

bool GuideRun::TapButtonOn(std::string_view path) {
    eng::Object* o = Path(path);
    eng::Button* b = o ? o->GetComponent<eng::Button>() : nullptr;
    if (!b) return false;
    const std::optional<glm::vec2> p = TapPoint(world(), *b);
    if (!p) return false;
    Tap(*p);
    return true;
}

bool GuideRun::Draw(int frames) {
    // Installed once per run; later calls reuse it and only advance and read back.
    if (!render_) {
        render_ = eng::RenderSystem::Install(world(), *renderer_);
        render_->SetDrawableSize({kWidth, kHeight});
    }
    // At least one frame runs, so there is a fresh render to check and read even for Draw(0).
    Frames(std::max(1, frames));
    if (!render_->LastRenderOk() || !renderer_->Ok()) return false;
    if (!renderer_->ReadPixels(pixels_, width_, height_)) return false;
    // Swapped only after the read, since a swap leaves the back buffer's contents undefined.
    window_->Swap();
    return width_ == kWidth && height_ == kHeight;
}

bool GuideRun::SavePng(const std::string& path) const {
    // The README's pictures: the alpha channel is opaque anyway, and three
    // channels at the strongest compression keep the files small.
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels_.size() / 4 * 3);
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) rgb.insert(rgb.end(), {pixels_[i], pixels_[i + 1], pixels_[i + 2]});
    stbi_write_png_compression_level = 9;
    return stbi_write_png(path.c_str(), width_, height_, 3, rgb.data(), width_ * 3) != 0;
}

glm::vec3 GuideRun::At(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Four bytes per pixel, rows from the top: at width 540, pixel (10, 2) starts at byte (2 * 540
    // + 10) * 4 = 4360.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

// With half = 2 this averages 25 samples. Near the border At clamps, so edge pixels count more
// than once.
glm::vec3 GuideRun::Mean(glm::vec2 p, int half) const {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            sum += At(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
            ++n;
        }
    return sum / static_cast<float>(n);
}

std::optional<glm::vec2> GuideRun::ToWindow(glm::vec3 worldPoint) const {
    eng::CameraBrain* brain = eng::CameraBrain::Find(host_->world());
    if (!brain) return std::nullopt;
    const glm::vec3 s = eng::WorldToScreen(brain->CurrentView(), {kWidth, kHeight}, worldPoint);
    // Only depth is checked; a point beside the view still returns a position outside the window.
    if (s.z <= 0.0f || s.z >= 1.0f) return std::nullopt;
    // The projection counts rows from the bottom, the window from the top.
    return glm::vec2(s.x, static_cast<float>(kHeight - 1) - s.y);
}

// Splits at the first slash and leaves the rest to FindChild. Roots may share a name, so a root
// lacking the child doesn't end the search.
eng::Object* GuideRun::Path(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (eng::Object* root : host_->world().RootObjects()) {
        if (root->name() != rootName || root->pendingDestroy()) continue;
        if (slash == std::string_view::npos) return root;
        if (eng::Object* o = root->FindChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// The '#' is optional and six hex digits are expected: "#FF8000" gives about (1, 0.502, 0).
glm::vec3 Hex(std::string_view rgb) {
    if (!rgb.empty() && rgb[0] == '#') rgb.remove_prefix(1);
    auto byte = [&](size_t i) { return static_cast<float>(std::stoi(std::string(rgb.substr(i, 2)), nullptr, 16)) / 255.0f; };
    return {byte(0), byte(2), byte(4)};
}

float Distance(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = glm::abs(a - b);
    return std::max({d.r, d.g, d.b});
}

} // namespace pip::guide
