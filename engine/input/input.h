#pragma once
// Pointer and touch state for one frame. The frame loop asks an InputBackend to
// fill it at the start of every frame; behaviours only read it.
#include <glm/vec2.hpp>
#include <cstdint>
#include <vector>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int64_t fingerId = 0;
    glm::vec2 position{0.0f};      // screen pixels, origin bottom-left, Y up
    glm::vec2 deltaPosition{0.0f}; // since last frame
    TouchPhase phase = TouchPhase::Began;
};

// The primary pointer is the mouse or the first finger, never both at once.
// Positions are window pixels with the origin at the bottom-left corner (Y up).
struct InputState {
    glm::vec2 pointerPosition{0.0f};
    bool pointerDown = false;     // went down this frame
    bool pointerHeld = false;     // is down now (true on the down frame too)
    bool pointerUp = false;       // was released this frame
    std::vector<Touch> touches;
    glm::ivec2 screenSize{540, 960};
    bool quitRequested = false;
    bool backPressed = false;     // Escape, or a phone's back button, went down this frame
    bool focusLost = false;       // app went to background / lost focus this frame
    bool focusGained = false;
};

// One raw pointer event, as a backend or a script produces it.
struct PointerEvent {
    enum class Kind : uint8_t { Down, Move, Up } kind = Kind::Move;
    glm::vec2 position{0.0f}; // window pixels, bottom-left origin
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Called once at the start of each frame; clears per-frame edges itself.
    virtual void BeginFrame(InputState& state) = 0;
};

} // namespace eng
