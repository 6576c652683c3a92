#include "engine/input/sdl_input_backend.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace eng {

glm::vec2 SdlInputBackend::MousePosition(int x, int y, const InputState& state) const {
    return {float(x), float(state.screenSize.y) - float(y)};
}

glm::vec2 SdlInputBackend::FingerPosition(float x, float y, const InputState& state) const {
    // SDL reports fingers in 0..1 across the window, Y down.
    return {x * float(state.screenSize.x), (1.0f - y) * float(state.screenSize.y)};
}

void SdlInputBackend::BeginFrame(InputState& state) {
    state.pointerDown = false;
    state.pointerUp = false;
    state.focusLost = false;
    state.focusGained = false;
    state.backPressed = false;
    // Touches that ended last frame are gone now; the rest hold still until an event says otherwise.
    std::erase_if(state.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : state.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    fingersThisFrame_.clear();

    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w > 0 && h > 0) state.screenSize = {w, h};
    }

    SDL_Event e;
    while (SDL_PollEvent(&e)) pending_.push_back(e);
    // Closing the window ends the game now, not after pointer events that
    // wait their turn for later frames.
    for (const SDL_Event& p : pending_)
        if (p.type == SDL_QUIT || p.type == SDL_APP_TERMINATING ||
            (p.type == SDL_WINDOWEVENT && p.window.event == SDL_WINDOWEVENT_CLOSE))
            state.quitRequested = true;
    while (!pending_.empty()) {
        if (!Apply(pending_.front(), state)) break;
        pending_.pop_front();
    }
}

bool SdlInputBackend::PeekFocusGained() const {
    SDL_PumpEvents();
    SDL_Event events[64];
    const int n = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    bool gained = false;
    for (int i = 0; i < n; ++i) {
        const Uint8 e = events[i].window.event;
        if (e == SDL_WINDOWEVENT_FOCUS_GAINED || e == SDL_WINDOWEVENT_SHOWN) gained = true;
        if (e == SDL_WINDOWEVENT_FOCUS_LOST || e == SDL_WINDOWEVENT_HIDDEN) gained = false;
    }
    return gained;
}

bool SdlInputBackend::PressPrimary(Source source, int64_t finger, glm::vec2 position, InputState& state) {
    if (primary_ != Source::None) return true; // the other source already holds the pointer
    if (state.pointerUp) return false;          // released earlier this frame: press next frame
    primary_ = source;
    primaryFinger_ = finger;
    state.pointerPosition = position;
    state.pointerDown = true;
    state.pointerHeld = true;
    return true;
}

bool SdlInputBackend::ReleasePrimary(Source source, int64_t finger, glm::vec2 position, InputState& state) {
    if (primary_ != source || (source == Source::Finger && primaryFinger_ != finger)) return true;
    if (state.pointerDown) return false; // pressed earlier this frame: release next frame
    primary_ = Source::None;
    state.pointerPosition = position;
    state.pointerHeld = false;
    state.pointerUp = true;
    return true;
}

bool SdlInputBackend::ApplyFinger(const SDL_TouchFingerEvent& f, Uint32 type, InputState& state) {
    const int64_t id = int64_t(f.fingerId);
    glm::vec2 pos = FingerPosition(f.x, f.y, state);
    auto touch = std::find_if(state.touches.begin(), state.touches.end(), [&](const Touch& t) { return t.fingerId == id; });
    FingerFrame& seen = fingersThisFrame_[id];

    if (type == SDL_FINGERDOWN) {
        if (seen.ended) return false;
        // The primary pointer must accept first: if it has to wait, the touch waits with it.
        if (!PressPrimary(Source::Finger, id, pos, state)) return false;
        if (touch == state.touches.end()) {
            state.touches.push_back({id, pos, glm::vec2(0.0f), TouchPhase::Began});
        } else {
            *touch = {id, pos, glm::vec2(0.0f), TouchPhase::Began};
        }
        seen.began = true;
        return true;
    }
    if (type == SDL_FINGERUP) {
        if (seen.began) return false;
        if (!ReleasePrimary(Source::Finger, id, pos, state)) return false;
        if (touch != state.touches.end()) {
            touch->deltaPosition += pos - touch->position;
            touch->position = pos;
            touch->phase = TouchPhase::Ended;
        }
        seen.ended = true;
        return true;
    }
    // Motion.
    if (touch != state.touches.end() && touch->phase != TouchPhase::Ended) {
        touch->deltaPosition += pos - touch->position;
        touch->position = pos;
        if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
    }
    if (primary_ == Source::Finger && primaryFinger_ == id) state.pointerPosition = pos;
    return true;
}

bool SdlInputBackend::Apply(const SDL_Event& e, InputState& state) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: state.quitRequested = true; return true;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: state.focusLost = true; return true;
        case SDL_APP_DIDENTERFOREGROUND: state.focusGained = true; return true;

        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: state.focusLost = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: state.focusGained = true; break;
#ifdef __EMSCRIPTEN__
                // A page in a background tab, or on a locked phone, is hidden
                // without always losing focus first: it pauses all the same.
                case SDL_WINDOWEVENT_HIDDEN: state.focusLost = true; break;
                case SDL_WINDOWEVENT_SHOWN: state.focusGained = true; break;
#endif
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    if (e.window.data1 > 0 && e.window.data2 > 0) state.screenSize = {e.window.data1, e.window.data2};
                    break;
                default: break;
            }
            return true;

        // Escape on a desktop, AC_BACK from a phone's back button: the game
        // decides what going back means (close a panel, or leave). Held keys
        // repeat: the first press counts.
        case SDL_KEYDOWN: {
            const SDL_Keysym& k = e.key.keysym;
            const bool back = k.sym == SDLK_ESCAPE || k.sym == SDLK_AC_BACK || k.scancode == SDL_SCANCODE_ESCAPE ||
                              k.scancode == SDL_SCANCODE_AC_BACK;
            if (!e.key.repeat && back) state.backPressed = true;
            return true;
        }

        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            if (primary_ != Source::Finger) state.pointerPosition = MousePosition(e.motion.x, e.motion.y, state);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            return PressPrimary(Source::Mouse, 0, MousePosition(e.button.x, e.button.y, state), state);
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            return ReleasePrimary(Source::Mouse, 0, MousePosition(e.button.x, e.button.y, state), state);

        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            return ApplyFinger(e.tfinger, e.type, state);

        case SDL_DROPFILE:
        case SDL_DROPTEXT:
            // Not used by the game, but SDL hands over the string and expects it back.
            SDL_free(e.drop.file);
            return true;

        default: return true;
    }
}

} // namespace eng
