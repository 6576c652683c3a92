#include "engine/input/scripted_input_backend.h"

namespace eng {

void ApplyPointerEvents(InputState& s, const std::vector<PointerEvent>& events, bool& releaseNextFrame) {
    const glm::vec2 before = s.pointerPosition;
    s.pointerDown = false;
    s.pointerUp = false;
    if (releaseNextFrame) {
        s.pointerUp = true;
        s.pointerHeld = false;
        releaseNextFrame = false;
    }
    for (const PointerEvent& e : events) {
        s.pointerPosition = e.position;
        switch (e.kind) {
        case PointerEvent::Kind::Down:
            s.pointerDown = true;
            s.pointerHeld = true;
            break;
        case PointerEvent::Kind::Move: break;
        case PointerEvent::Kind::Up:
            if (s.pointerDown) {
                // Pressed and released within one frame: keep it held for this
                // frame so the press is seen, release on the next.
                releaseNextFrame = true;
            } else if (s.pointerHeld) {
                s.pointerHeld = false;
                s.pointerUp = true;
            }
            break;
        }
    }
    // The primary pointer doubles as touch 0, so touch-reading code sees it too.
    s.touches.clear();
    if (s.pointerHeld || s.pointerUp) {
        Touch t;
        t.fingerId = 0;
        t.position = s.pointerPosition;
        t.deltaPosition = s.pointerDown ? glm::vec2(0.0f) : s.pointerPosition - before;
        t.phase = s.pointerDown ? TouchPhase::Began : s.pointerUp ? TouchPhase::Ended : TouchPhase::Moved;
        s.touches.push_back(t);
    }
}

void ScriptedInputBackend::BeginFrame(InputState& state) {
    applied_.assign(pending_.begin(), pending_.end());
    pending_.clear();
    state.screenSize = screen_;
    state.focusLost = focusChange_ < 0;
    state.focusGained = focusChange_ > 0;
    focusChange_ = 0;
    ApplyPointerEvents(state, applied_, releaseNextFrame_);
}

} // namespace eng
