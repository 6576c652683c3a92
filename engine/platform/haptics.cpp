#include "engine/platform/haptics.h"

#include <SDL.h>
#include <algorithm>

#include "engine/core/log.h"

namespace eng {

void VibrationSequencer::Start(std::vector<VibrationStep> pattern) {
    pattern_ = std::move(pattern);
    index_ = 0;
    elapsedInStepMs_ = 0;
    started_ = false;
}

std::optional<VibrationStep> VibrationSequencer::Advance(float seconds) {
    if (!IsPlaying()) return std::nullopt;
    std::optional<VibrationStep> begun;
    // The first step begins on the first update after Start, not later.
    if (!started_) {
        started_ = true;
        begun = pattern_[index_];
    }
    elapsedInStepMs_ += seconds * 1000.0f;
    while (index_ < pattern_.size() && elapsedInStepMs_ >= static_cast<float>(pattern_[index_].durationMs)) {
        elapsedInStepMs_ -= static_cast<float>(pattern_[index_].durationMs);
        ++index_;
        begun = index_ < pattern_.size() ? pattern_[index_] : VibrationStep{0, 0};
    }
    return begun;
}

SdlHapticsBackend::SdlHapticsBackend() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return; // no haptics on this platform: stay silent
    subsystemStarted_ = true;
    if (SDL_NumHaptics() <= 0) return;
    device_ = SDL_HapticOpen(0);
    if (device_ && SDL_HapticRumbleInit(device_) != 0) {
        Log::Warn(std::string("haptics: the device cannot rumble: ") + SDL_GetError());
        SDL_HapticClose(device_);
        device_ = nullptr;
    }
}

SdlHapticsBackend::~SdlHapticsBackend() {
    if (device_) SDL_HapticClose(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHapticsBackend::Play(const FeedbackSet& set) {
    if (!device_) return;
    sequencer_.Start(set.pattern);
    // Start at once rather than on the next frame: feedback that lags the
    // event by a frame feels detached from it.
    Update(0);
}

void SdlHapticsBackend::Update(float realSeconds) {
    if (!device_) return;
    if (auto step = sequencer_.Advance(realSeconds)) Apply(*step);
}

void SdlHapticsBackend::Apply(const VibrationStep& step) {
    if (step.intensity <= 0 || step.durationMs <= 0) {
        SDL_HapticRumbleStop(device_);
        return;
    }
    SDL_HapticRumblePlay(device_, std::clamp(step.intensity, 0.0f, 1.0f), static_cast<Uint32>(step.durationMs));
}

} // namespace eng
