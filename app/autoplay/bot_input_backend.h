#pragma once
// The windowed run's input under --autoplay: the window's backend still
// delivers quit, focus, the back key and the window's size, but the pointer is the bot's
// alone (the mouse is ignored, so a stray hand on it cannot fight the bot).
#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"

namespace pip {

class BotInputBackend : public eng::InputBackend {
public:
    BotInputBackend(eng::InputBackend& window, eng::ScriptedInputBackend& bot) : window_(window), bot_(bot) {}

    void BeginFrame(eng::InputState& state) override {
        // The window's pointer edits go to a scratch state; only its
        // lifecycle flags and size are taken.
        eng::InputState scratch = state;
        window_.BeginFrame(scratch);
        bot_.SetScreenSize(scratch.screenSize);
        bot_.BeginFrame(state);
        state.quitRequested = scratch.quitRequested;
        // The bot may lose the focus too (a distracted player): either says so.
        state.focusLost = scratch.focusLost || state.focusLost;
        state.focusGained = scratch.focusGained || state.focusGained;
        state.backPressed = scratch.backPressed || state.backPressed;
    }

private:
    eng::InputBackend& window_;
    eng::ScriptedInputBackend& bot_;
};

} // namespace pip
