#pragma once
// Prepared sets of feedback: a vibration pattern for the device, and the
// visual parts (a camera shake, a screen flash) that the game applies itself.
// A backend plays only the vibration.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

struct _SDL_Haptic;

namespace eng {

struct VibrationStep {
    int durationMs = 0;
    float intensity = 0; // 0..1; 0 is a pause
};

struct CameraShake {
    float amplitude = 0;
    float durationSeconds = 0;
};

struct ScreenFlash {
    Color colour;
    float durationSeconds = 0;
};

struct FeedbackSet {
    std::string name;
    std::vector<VibrationStep> pattern;
    std::optional<CameraShake> shake;
    std::optional<ScreenFlash> flash;
};

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    // Starts the set's pattern, cutting short a pattern still playing.
    virtual void Play(const FeedbackSet& set) = 0;
    // Advances a playing pattern by real (unscaled) time: a paused game still
    // finishes its vibration.
    virtual void Update(float realSeconds) = 0;
};

// Walks a vibration pattern in real time and says which step starts when.
// Separate from the device so the timing can be checked without one.
class VibrationSequencer {
public:
    void Start(std::vector<VibrationStep> pattern);
    // Returns the step that starts during this update, if any; when several
    // short steps pass in one update the last one wins (the earlier ones are
    // already over). Answers a zero-intensity step when the pattern ends.
    std::optional<VibrationStep> Advance(float seconds);
    bool IsPlaying() const { return index_ < pattern_.size(); }

private:
    std::vector<VibrationStep> pattern_;
    size_t index_ = 0;
    float elapsedInStepMs_ = 0;
    bool started_ = false;
};

// Rumble through SDL's haptic device where there is one; without a device
// every call does nothing (desktops, CI).
class SdlHapticsBackend : public HapticsBackend {
public:
    SdlHapticsBackend();
    ~SdlHapticsBackend() override;
    SdlHapticsBackend(const SdlHapticsBackend&) = delete;
    SdlHapticsBackend& operator=(const SdlHapticsBackend&) = delete;

    void Play(const FeedbackSet& set) override;
    void Update(float realSeconds) override;
    bool HasDevice() const { return device_ != nullptr; }

private:
    void Apply(const VibrationStep& step);

    _SDL_Haptic* device_ = nullptr;
    bool subsystemStarted_ = false;
    VibrationSequencer sequencer_;
};

class RecordingHapticsBackend : public HapticsBackend {
public:
    void Play(const FeedbackSet& set) override { played.push_back(set.name); }
    void Update(float realSeconds) override { advancedSeconds += realSeconds; }
    std::vector<std::string> played;
    double advancedSeconds = 0; // the real time its patterns were given
};

} // namespace eng
