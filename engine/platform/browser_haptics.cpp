#include "engine/platform/browser_haptics.h"

#include <emscripten.h>

namespace eng {

void BrowserHapticsBackend::Play(const FeedbackSet& set) {
    sequencer_.Start(set.pattern);
    Update(0); // at once, with the event it answers
}

void BrowserHapticsBackend::Update(float realSeconds) {
    if (auto step = sequencer_.Advance(realSeconds)) Apply(*step);
}

void BrowserHapticsBackend::Apply(const VibrationStep& step) {
    // The browser has no strength, only on or off: a step below a tenth is a pause.
    const int ms = step.intensity >= 0.1f && step.durationMs > 0 ? step.durationMs : 0;
    EM_ASM({
        if (navigator.vibrate) navigator.vibrate($0);
    }, ms);
}

} // namespace eng
