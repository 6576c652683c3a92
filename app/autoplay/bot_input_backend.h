#pragma once
// The windowed run's input under --autoplay: the window's backend still
// delivers quit, the back key and the window's size, but the pointer and the
// focus are the bot's alone. The mouse is ignored, so a stray hand on it
// cannot fight the bot; the window's own focus changes are ignored too, since
// they tell of the desktop, not of the player: windowed tests share one X
// server, and each new window takes the focus from the others, which would
// hold their games paused for good.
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
        state.backPressed = scratch.backPressed || state.backPressed;
    }

private:
    eng::InputBackend& window_;
    eng::ScriptedInputBackend& bot_;
};

} // namespace pip
