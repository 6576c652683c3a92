/*
 * Splits a feedback set into its parts: Play sends the vibration to the haptics backend and the
 * shake and flash to their hooks, and keeps a copy of the flash. BeginFrame ages that copy and
 * drops it when spent, while FlashOverlay only reads it.
 */
#include "engine/platform/feedback_player_system.h"

namespace eng {

FeedbackPlayerSystem::FeedbackPlayerSystem(World& world) : world_(world) {
    world_.AddSubsystem(this);
    world_.services.Set<FeedbackPlayer>(this);
}

FeedbackPlayerSystem::~FeedbackPlayerSystem() {
    // Another player may have taken the slot since; only our own entry is cleared.
    if (world_.services.Get<FeedbackPlayer>() == this) world_.services.Set<FeedbackPlayer>(nullptr);
    world_.RemoveSubsystem(this);
}

void FeedbackPlayerSystem::Play(const FeedbackSet& set) {
    // An empty pattern still goes to the backend: it cuts a pattern that is
    // still buzzing, as any newer set does.
    if (HapticsBackend* haptics = world_.services.Get<HapticsBackend>()) haptics->Play(set);
    if (set.shake && shakeHook_) shakeHook_(*set.shake);
    if (set.flash) {
        flash_ = set.flash;
        flashElapsed_ = 0;
        if (flashHook_) flashHook_(*set.flash);
    }
}

std::optional<Color> FeedbackPlayerSystem::FlashOverlay() const {
    if (!flash_ || flash_->durationSeconds <= 0 || flashElapsed_ >= flash_->durationSeconds) return std::nullopt;
    Color c = flash_->colour;
    // A flash of alpha 0.6 lasting 0.25 s has 0.36 left after 0.1 s.
    c.a *= 1.0f - flashElapsed_ / flash_->durationSeconds;
    return c;
}

void FeedbackPlayerSystem::BeginFrame() {
    const float dt = world_.time.unscaledDeltaTime;
    if (HapticsBackend* haptics = world_.services.Get<HapticsBackend>()) haptics->Update(dt);
    if (flash_) {
        flashElapsed_ += dt;
        if (flashElapsed_ >= flash_->durationSeconds) flash_.reset();
    }
}

} // namespace eng
