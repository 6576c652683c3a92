#pragma once
// Pointer, touches and window events from SDL's event queue.
//
// Mouse and touch feed one primary pointer: the left mouse button, or the
// first finger down, whichever came first, never both. SDL's mouse events that
// it synthesises from touches (and its touches synthesised from a mouse) are
// dropped, so a tap is never counted twice.
//
// A press and release inside one frame must still be seen: the release (and
// every event after it) waits for the next frame, so the pointer reads as
// down in one frame and up in the next. The same holds for each finger.
//
// This backend is the game's SDL event pump: it also turns quit (at once,
// ahead of any waiting pointer event), focus, background/foreground, resize
// and the back key (Escape, a phone's back button) into InputState fields.
#include "engine/input/input.h"

#include <SDL2/SDL_events.h>

#include <deque>
#include <optional>
#include <unordered_map>

struct SDL_Window;

namespace eng {

class SdlInputBackend final : public InputBackend {
public:
    // window gives the size used to flip Y and scale finger positions; without
    // one (tests), the state's screenSize is used and kept.
    explicit SdlInputBackend(SDL_Window* window = nullptr) : window_(window) {}

    void BeginFrame(InputState& state) override;
    // Whether the events waiting since the last frame bring the window back
    // (focus regained, shown again) after their last loss; they stay queued
    // for the next frame. A paused page asks this instead of running frames.
    bool PeekFocusGained() const;

private:
    enum class Source { None, Mouse, Finger };
    struct FingerFrame {
        bool began = false;
        bool ended = false;
    };

    // False when the event has to wait for the next frame.
    bool Apply(const SDL_Event& e, InputState& state);
    bool ApplyFinger(const SDL_TouchFingerEvent& f, Uint32 type, InputState& state);
    bool PressPrimary(Source source, int64_t finger, glm::vec2 position, InputState& state);
    bool ReleasePrimary(Source source, int64_t finger, glm::vec2 position, InputState& state);
    glm::vec2 MousePosition(int x, int y, const InputState& state) const;
    glm::vec2 FingerPosition(float x, float y, const InputState& state) const;

    SDL_Window* window_;
    std::deque<SDL_Event> pending_;
    Source primary_ = Source::None;
    int64_t primaryFinger_ = 0;
    std::unordered_map<int64_t, FingerFrame> fingersThisFrame_;
};

} // namespace eng
