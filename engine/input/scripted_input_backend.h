#pragma once
// Input for tests, bots and replays: pointer events queued for a frame are
// applied at the start of that frame, in order.
#include <deque>
#include <vector>

#include "engine/input/input.h"

namespace eng {

class ScriptedInputBackend : public InputBackend {
public:
    // Events queued now are applied at the start of the next frame.
    void Queue(PointerEvent e) { pending_.push_back(e); }
    void Down(glm::vec2 p) { Queue({PointerEvent::Kind::Down, p}); }
    void Move(glm::vec2 p) { Queue({PointerEvent::Kind::Move, p}); }
    void Up(glm::vec2 p) { Queue({PointerEvent::Kind::Up, p}); }
    void SetScreenSize(glm::ivec2 s) { screen_ = s; }
    // The window loses or regains the focus at the start of the next frame
    // (a player switching to another app and back).
    void LoseFocus() { focusChange_ = -1; }
    void GainFocus() { focusChange_ = 1; }

    void BeginFrame(InputState& state) override;

    // The events applied at the start of the last frame (for recording).
    const std::vector<PointerEvent>& lastFrameEvents() const { return applied_; }

private:
    std::deque<PointerEvent> pending_;
    std::vector<PointerEvent> applied_;
    glm::ivec2 screen_{540, 960};
    bool releaseNextFrame_ = false;
    int focusChange_ = 0;
};

// Applies one frame's raw pointer events to the state (shared by backends):
// a down and an up in the same frame still read as down this frame and
// released on the next.
void ApplyPointerEvents(InputState& state, const std::vector<PointerEvent>& events, bool& releaseNextFrame);

} // namespace eng
