#pragma once
// Haptics in the page: the browser's vibration call, where the browser has one
// (phones' Chrome and Firefox do; Safari and desktops do not, and stay still).
#include "engine/platform/haptics.h"

namespace eng {

class BrowserHapticsBackend : public HapticsBackend {
public:
    void Play(const FeedbackSet& set) override;
    void Update(float realSeconds) override;

private:
    void Apply(const VibrationStep& step);
    VibrationSequencer sequencer_;
};

} // namespace eng
