#pragma once
// Plays feedback sets in a world: the vibration through the world's haptics
// backend (services, HapticsBackend; none means no vibration), the camera
// shake through a hook the camera side installs, and the screen flash as an
// overlay colour that the interface draws over everything and may also hear
// of through a hook.
//
// Everything runs on real time, advanced at the start of each frame: feedback
// played while the game is paused (the settings panel holds the time scale at
// 0) still finishes. Joins the world's subsystems and services on creation
// and leaves them when destroyed; made by the world (World::AddSystem) it
// goes with the world.
#include <functional>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/platform/feedback_player.h"

namespace eng {

class FeedbackPlayerSystem : public FeedbackPlayer, public Subsystem {
public:
    explicit FeedbackPlayerSystem(World& world);
    ~FeedbackPlayerSystem() override;
    FeedbackPlayerSystem(const FeedbackPlayerSystem&) = delete;
    FeedbackPlayerSystem& operator=(const FeedbackPlayerSystem&) = delete;

    // The vibration and the hooks are called at once, in the frame of the
    // call; a new flash replaces one still fading.
    void Play(const FeedbackSet& set) override;

    // E.g. the camera brain's AddShake. Without a hook a shake is dropped.
    using ShakeHook = std::function<void(const CameraShake&)>;
    void SetShakeHook(ShakeHook hook) { shakeHook_ = std::move(hook); }
    // For an interface that animates flashes itself; FlashOverlay works without it.
    using FlashHook = std::function<void(const ScreenFlash&)>;
    void SetFlashHook(FlashHook hook) { flashHook_ = std::move(hook); }

    // The colour to cover the screen with this frame: the flash's colour with
    // its alpha falling linearly to 0 over the flash's duration. Empty when no
    // flash is showing (a flash of no duration shows nothing).
    std::optional<Color> FlashOverlay() const;

    void BeginFrame() override;

private:
    World& world_;
    ShakeHook shakeHook_;
    FlashHook flashHook_;
    std::optional<ScreenFlash> flash_;
    float flashElapsed_ = 0;
};

} // namespace eng
