#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "tests/ui_widgets/ui_scene.h"

namespace eng {
namespace {

using testing::UiScene;

// A 540 x 960 window shows the 1080 x 1920 canvas at half size: a widget at
// canvas centre (0, 0) sized 200 x 100 covers window pixels 220..320 x 455..505.
struct ButtonScene : UiScene {
    Button* button = nullptr;
    int operationCalls = 0;
    int listenerCalls = 0;
    Handle<Object> selectedWhenCalled;

    ButtonScene() {
        Image& img = ImageWidget("Play", nullptr, {0, 0}, {200, 100});
        button = &img.object().AddComponent<Button>();
        OperationBinding op;
        op.fn = [this] {
            ++operationCalls;
            selectedWhenCalled = ui.selected();
        };
        op.call = "Game.Play";
        button->onClick.push_back(op);
        button->AddListener([this] { ++listenerCalls; });
        Frame();
    }
};

TEST(UiButtons, ATapOnAButtonCallsItAndSelectsItATapBesideItDoesNeither) {
    ButtonScene s;
    s.Tap({400, 700}); // well beside it
    EXPECT_EQ(s.operationCalls, 0);
    EXPECT_EQ(s.listenerCalls, 0);
    EXPECT_FALSE(s.ui.selected());

    s.Tap({316, 500}); // just inside the top-right corner
    EXPECT_EQ(s.operationCalls, 1);
    EXPECT_EQ(s.listenerCalls, 1);
    EXPECT_EQ(s.ui.selected().Get(), &s.button->object());
    EXPECT_EQ(s.selectedWhenCalled.Get(), &s.button->object()) << "selected before the operation runs";

    // Tapping beside it again clears the selection and calls nothing.
    s.Tap({100, 100});
    EXPECT_EQ(s.operationCalls, 1);
    EXPECT_FALSE(s.ui.selected());
}

TEST(UiButtons, APressAndReleaseInsideOneFrameIsAClick) {
    ButtonScene s;
    // Whatever the backend makes of it, a down and an up seen in the same
    // frame must click once.
    s.world.input.pointerPosition = {270, 480};
    s.world.input.pointerDown = s.world.input.pointerHeld = s.world.input.pointerUp = true;
    s.ui.BeginFrame();
    EXPECT_EQ(s.operationCalls, 1);
}

TEST(UiButtons, PressAndReleaseMustBeOverTheSameButton) {
    ButtonScene s;
    s.input.Down({270, 480});
    s.Frame();
    EXPECT_TRUE(s.button->pressed());
    s.input.Move({500, 900}); // slid off
    s.Frame();
    EXPECT_FALSE(s.button->pressed()) << "the pressed look follows the finger";
    s.input.Up({500, 900});
    s.Frame();
    EXPECT_EQ(s.operationCalls, 0);

    // Pressed beside, released on it: not a click either.
    s.input.Down({500, 900});
    s.Frame();
    s.input.Move({270, 480});
    s.Frame();
    s.input.Up({270, 480});
    s.Frame();
    EXPECT_EQ(s.operationCalls, 0);
}

TEST(UiButtons, OnlyTheFrontRaycastTargetIsHit) {
    struct Case {
        const char* what;
        void (*apply)(Image& cover);
        bool buttonHit; // by a tap on the covered half
    } cases[] = {
        {"cover in front", [](Image&) {}, false},
        {"cover fully transparent, still there", [](Image& c) { c.color.a = 0.0f; }, false},
        {"cover ignores taps", [](Image& c) { c.raycastTarget = false; }, true},
        {"cover hidden", [](Image& c) { c.object().SetActive(false); }, true},
        {"cover switched off", [](Image& c) { c.SetEnabled(false); }, true},
        {"cover in a group that lets taps through",
         [](Image& c) { c.object().AddComponent<CanvasGroup>().blocksRaycasts = false; }, true},
    };
    for (const Case& c : cases) {
        ButtonScene s;
        // A panel drawn after the button, over its right half.
        Image& cover = s.ImageWidget("Cover", nullptr, {100, 0}, {100, 200});
        c.apply(cover);
        s.Frame();
        s.Tap({300, 480});
        EXPECT_EQ(s.operationCalls, c.buttonHit ? 1 : 0) << c.what;
        EXPECT_EQ(s.ui.selected().Get(), c.buttonHit ? &s.button->object() : nullptr) << c.what;
        s.Tap({240, 480}); // the uncovered half
        EXPECT_EQ(s.operationCalls, c.buttonHit ? 2 : 1) << c.what;
    }
}

TEST(UiButtons, AChildGraphicTapsItsButtonAndAHigherCanvasComesFirst) {
    ButtonScene s;
    // The label is a child of the button and is what the finger lands on.
    Object* label = s.world.CreateObject("Label", &s.button->object());
    auto& rt = label->AddComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    label->AddComponent<Text>().text = "PLAY";
    s.Frame();
    EXPECT_EQ(s.ui.Raycast({270, 480}), label);
    s.Tap({270, 480});
    EXPECT_EQ(s.operationCalls, 1);
    EXPECT_EQ(s.ui.selected().Get(), &s.button->object()) << "the button is selected, not the label";

    // An overlay canvas created earlier but sorted above covers everything.
    Object* overlayObject = s.world.CreateObject("Overlay");
    auto& overlay = overlayObject->AddComponent<Canvas>();
    overlay.sortOrder = 10;
    Object* veil = s.world.CreateObject("Veil", overlayObject);
    auto& veilRect = veil->AddComponent<RectTransform>();
    veilRect.anchorMin = {0, 0};
    veilRect.anchorMax = {1, 1};
    veilRect.sizeDelta = {0, 0};
    veil->AddComponent<Image>();
    s.Frame();
    EXPECT_TRUE(s.ui.PointerOverUi());
    s.Tap({270, 480});
    EXPECT_EQ(s.operationCalls, 1);
    overlay.sortOrder = -10; // now below the first canvas
    s.Tap({270, 480});
    EXPECT_EQ(s.operationCalls, 2);
}

TEST(UiButtons, NonInteractableButtonsDoNothingAndClicksMayHideTheirButton) {
    ButtonScene s;
    s.button->interactable = false;
    s.Tap({270, 480});
    EXPECT_EQ(s.operationCalls, 0);
    EXPECT_FALSE(s.ui.selected());

    s.button->interactable = true;
    auto& group = s.canvasObject->AddComponent<CanvasGroup>();
    group.interactable = false;
    s.Tap({270, 480});
    EXPECT_EQ(s.operationCalls, 0);
    group.interactable = true;

    // A click that hides its own tile and destroys the button, as a chosen
    // domino tile does: the rest of the click still runs, nothing dangles.
    s.button->AddListener([&s] {
        s.button->object().SetActive(false);
        s.world.Destroy(&s.button->object());
    });
    s.Tap({270, 480});
    EXPECT_EQ(s.operationCalls, 1);
    EXPECT_EQ(s.listenerCalls, 1);
    s.Tap({270, 480});
    EXPECT_EQ(s.operationCalls, 1);
    EXPECT_FALSE(s.ui.PointerOverUi());
}

} // namespace
} // namespace eng
