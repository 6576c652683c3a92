/*
 * Pushes made-up SDL events into SDL's process-wide queue and checks what the backend turns them
 * into, one frame at a time. A test queues events with the static helpers, calls Frame() to run
 * BeginFrame once, then reads the returned edges and the rest of state_. The order matters because
 * state_ carries over from frame to frame and a release may be held back, so a later Frame() can
 * report something queued before an earlier one. SDL counts y from the top, while the expected
 * positions count pixels from the bottom.
 */
#include "engine/input/sdl_input_backend.h"

#include <gtest/gtest.h>
#include <SDL2/SDL.h>

namespace eng {
namespace {

// GoogleTest builds a new fixture for each test, so backend_ and state_ start fresh. The SDL queue
// is global, so it has to be set up and shut down around each test.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the event subsystem is started, so no window or display is needed. A failed ASSERT
        // here keeps the test body from running.
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Anything SDL queued while starting would otherwise be counted in the first frame.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // This has to be set before the first frame: the height flips y, and both sides scale
        // finger positions. For example, y 200 becomes 960 - 200 = 760.
        state_.screenSize = {540, 960};
    }
    void TearDown() override { SDL_Quit(); }

    // Motion and button events use different members of the SDL_Event union, so the type decides
    // which one is filled. Button events are for the left button; which tells a real mouse from
    // SDL_TOUCH_MOUSEID.
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // Finger coordinates are fractions of the window from its top-left corner, not pixels. The
    // fixed touchId of 1 keeps these fingers distinct from SDL_MOUSE_TOUCHID.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void Window(Uint8 event, int w = 0, int h = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = w;
        e.window.data2 = h;
        SDL_PushEvent(&e);
    }
    static void Push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }

    // down and up last one frame. held is true from the down frame onwards and already false in
    // the up frame.
    struct Edges {
        bool down, held, up;
        bool operator==(const Edges&) const = default;
    };
    Edges Frame() {
        backend_.BeginFrame(state_);
        return {state_.pointerDown, state_.pointerHeld, state_.pointerUp};
    }

    SdlInputBackend backend_;
    InputState state_;
};

TEST_F(SdlInputTest, AClickInsideOneFrameIsDownThenUpInTheNext) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Mouse(SDL_MOUSEBUTTONUP, 100, 200);
    EXPECT_EQ(Frame(), (Edges{true, true, false}));
    EXPECT_EQ(state_.pointerPosition, glm::vec2(100, 760)) << "origin at the bottom-left";
    // The release was already queued during the first frame but is reported only now, so the press
    // is seen as held for one frame.
    EXPECT_EQ(Frame(), (Edges{false, false, true}));
    EXPECT_EQ(Frame(), (Edges{false, false, false}));

    // Two full clicks queued at once come out one edge per frame, in order.
    for (int i = 0; i < 2; ++i) {
        Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
        Mouse(SDL_MOUSEBUTTONUP, 10, 10);
    }
    EXPECT_EQ(Frame(), (Edges{true, true, false}));
    EXPECT_EQ(Frame(), (Edges{false, false, true}));
    EXPECT_EQ(Frame(), (Edges{true, true, false}));
    EXPECT_EQ(Frame(), (Edges{false, false, true}));
}

TEST_F(SdlInputTest, MouseDragMovesThePointerWhileHeld) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 500);
    EXPECT_EQ(Frame(), (Edges{true, true, false}));
    Mouse(SDL_MOUSEMOTION, 130, 500);
    // Motions in one frame collapse to the last: x is 160 and y is 960 - 490 = 470.
    Mouse(SDL_MOUSEMOTION, 160, 490);
    EXPECT_EQ(Frame(), (Edges{false, true, false}));
    EXPECT_EQ(state_.pointerPosition, glm::vec2(160, 470));
    EXPECT_TRUE(state_.touches.empty()) << "the mouse is not a touch";
    // Other buttons are not the pointer.
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONUP;
    right.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&right);
    // Had the right button's release counted, this frame would report up and end the drag.
    EXPECT_EQ(Frame(), (Edges{false, true, false}));
}

TEST_F(SdlInputTest, FingersAreTouchesAndTheFirstOneIsThePointer) {
    // A quarter across is 0.25 * 540 = 135, and a quarter down is 960 - 0.25 * 960 = 720.
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    EXPECT_EQ(Frame(), (Edges{true, true, false}));
    ASSERT_EQ(state_.touches.size(), 1u);
    EXPECT_EQ(state_.touches[0].fingerId, 7);
    EXPECT_EQ(state_.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(state_.touches[0].position, glm::vec2(135, 720));
    EXPECT_EQ(state_.pointerPosition, glm::vec2(135, 720));

    // A second finger joins and moves: it is a touch, not the pointer.
    Finger(SDL_FINGERDOWN, 8, 0.75f, 0.5f);
    Finger(SDL_FINGERMOTION, 8, 0.8f, 0.5f);
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
    EXPECT_EQ(Frame(), (Edges{false, true, false}));
    ASSERT_EQ(state_.touches.size(), 2u);
    EXPECT_EQ(state_.touches[0].phase, TouchPhase::Moved);
    // Finger 7 went from 0.25 to 0.5 of the width, 135 to 270 pixels, so its delta is 135.
    EXPECT_EQ(state_.touches[0].deltaPosition, glm::vec2(135, 0));
    // Finger 8 went down and moved within this frame; Began wins over Moved, so its start is not
    // lost.
    EXPECT_EQ(state_.touches[1].phase, TouchPhase::Began);
    EXPECT_EQ(state_.pointerPosition, glm::vec2(270, 720));

    // With no new events, a finger still down stays in the list, but its phase and delta are
    // worked out afresh.
    EXPECT_EQ(Frame(), (Edges{false, true, false}));
    EXPECT_EQ(state_.touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(state_.touches[0].deltaPosition, glm::vec2(0));

    Finger(SDL_FINGERUP, 8, 0.8f, 0.5f);
    EXPECT_EQ(Frame(), (Edges{false, true, false})) << "lifting the second finger does not release the pointer";
    EXPECT_EQ(state_.touches[1].phase, TouchPhase::Ended);

    Finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    EXPECT_EQ(Frame(), (Edges{false, false, true}));
    // An ended touch is listed for the frame it ends in and dropped in the next, so finger 8 is
    // gone by now.
    ASSERT_EQ(state_.touches.size(), 1u);
    EXPECT_EQ(state_.touches[0].phase, TouchPhase::Ended);
    Frame();
    EXPECT_TRUE(state_.touches.empty());
}

TEST_F(SdlInputTest, AQuickTapStillShowsBeganThenEnded) {
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    EXPECT_EQ(Frame(), (Edges{true, true, false}));
    ASSERT_EQ(state_.touches.size(), 1u);
    EXPECT_EQ(state_.touches[0].phase, TouchPhase::Began);
    // The lift waits a frame just as a mouse release does, so the touch phase and the pointer
    // edges stay in step.
    EXPECT_EQ(Frame(), (Edges{false, false, true}));
    ASSERT_EQ(state_.touches.size(), 1u);
    EXPECT_EQ(state_.touches[0].phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, OnlyOneStreamDrivesThePointer) {
    // SDL's mouse events made from touches are dropped: the finger already counted.
    Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
    // This is the finger's own point in pixels, 0.1 * 540 = 54 and 0.1 * 960 = 96. The motion
    // after it goes elsewhere, so it would show in the position if it were let through.
    Mouse(SDL_MOUSEBUTTONDOWN, 54, 96, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEMOTION, 300, 300, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(Frame(), (Edges{true, true, false}));
    EXPECT_EQ(state_.pointerPosition, glm::vec2(54, 864));
    // A real mouse cannot take the pointer from a finger that holds it.
    Mouse(SDL_MOUSEBUTTONDOWN, 400, 400);
    Mouse(SDL_MOUSEMOTION, 410, 400);
    Mouse(SDL_MOUSEBUTTONUP, 410, 400);
    // The mouse release in this batch must not end the finger's press, hence no up edge.
    EXPECT_EQ(Frame(), (Edges{false, true, false}));
    EXPECT_EQ(state_.pointerPosition, glm::vec2(54, 864));
    // Touches SDL makes from a mouse are dropped too.
    SDL_Event e{};
    e.type = SDL_FINGERUP;
    e.tfinger.touchId = SDL_MOUSE_TOUCHID;
    // The id matches the finger being held, so only touchId marks this lift as mouse-made. If it
    // were accepted, the pointer would be released.
    e.tfinger.fingerId = 1;
    SDL_PushEvent(&e);
    EXPECT_EQ(Frame(), (Edges{false, true, false}));
}

TEST_F(SdlInputTest, WindowAndAppEvents) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1080, 1920);
    Frame();
    EXPECT_TRUE(state_.focusLost);
    EXPECT_FALSE(state_.focusGained);
    EXPECT_EQ(state_.screenSize, glm::ivec2(1080, 1920));
    // Finger positions follow the new size.
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.0f);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_FALSE(state_.focusLost);
    EXPECT_TRUE(state_.focusGained);
    // Half of the new width is 540, and the top edge is now y = 1920; the old size would have
    // given 270 and 960.
    EXPECT_EQ(state_.pointerPosition, glm::vec2(540, 1920));

    // Going to the background is reported through the same flag as losing window focus, and
    // returning through focusGained.
    Push(SDL_APP_DIDENTERBACKGROUND);
    Frame();
    EXPECT_TRUE(state_.focusLost);
    Push(SDL_APP_DIDENTERFOREGROUND);
    Frame();
    EXPECT_TRUE(state_.focusGained);

    EXPECT_FALSE(state_.quitRequested);
    Push(SDL_QUIT);
    Frame();
    EXPECT_TRUE(state_.quitRequested);
}

// Escape and a phone's back button are the back key, seen in the frame it
// goes down, by key or by scancode (a held key's repeats are not new presses,
// a release is none); other keys are not. The game decides what back means:
// the key itself quits nothing.
TEST_F(SdlInputTest, EscapeAndTheBackButtonAreTheBackKeyForOneFrame) {
    struct Case {
        const char* what;
        // key and code are set separately, so a row with one of them unknown shows that the other
        // is enough by itself.
        Uint32 type;
        SDL_Keycode key;
        SDL_Scancode code;
        Uint8 repeat;
        bool back;
    };
    const Case cases[] = {
        {"escape pressed", SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_UNKNOWN, 0, true},
        {"back key pressed", SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_UNKNOWN, 0, true},
        {"escape by scancode", SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_ESCAPE, 0, true},
        {"back by scancode", SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK, 0, true},
        {"escape released", SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, false},
        {"escape repeating", SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1, false},
        {"space pressed", SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Event e{};
        e.type = c.type;
        e.key.keysym.sym = c.key;
        e.key.keysym.scancode = c.code;
        e.key.repeat = c.repeat;
        SDL_PushEvent(&e);
        Frame();
        EXPECT_EQ(state_.backPressed, c.back);
        EXPECT_FALSE(state_.quitRequested);
        // The cases share one backend, so this empty frame checks that the flag clears and leaves
        // nothing for the next case.
        Frame();
        EXPECT_FALSE(state_.backPressed);
    }
}

// Closing the window quits in the frame it happens, even behind a click whose
// release has to wait for the next frame.
TEST_F(SdlInputTest, ClosingTheWindowQuitsAtOnceBehindWaitingEvents) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Mouse(SDL_MOUSEBUTTONUP, 100, 200);
    Window(SDL_WINDOWEVENT_CLOSE);
    Push(SDL_QUIT);
    // The click is still split over two frames; the quit does not push its release into this one.
    EXPECT_EQ(Frame(), (Edges{true, true, false}));
    EXPECT_TRUE(state_.quitRequested);
}

} // namespace
} // namespace eng
