#pragma once
// A tappable control. A click is a press and a release over the same button
// (a press and release within one frame counts). The press makes the button's
// object the selected object before anything it calls runs, so the operations
// it calls can ask which control was tapped.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/data_types.h"

namespace eng {

enum class ButtonTransition : uint8_t {
    None,
    ColorTint, // the graphics on the button's object are multiplied by pressedColor while held
    Scale,     // the button and everything below it shrink to pressedScale while held
};

class Button : public Component {
public:
    bool interactable = true;
    // Operations bound in the scene, called in order before the code listeners.
    std::vector<OperationBinding> onClick;
    ButtonTransition transition = ButtonTransition::ColorTint;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.92f;

    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Runs the bindings, then the listeners. Either may change the interface
    // (hide this button, add listeners): both lists are copied first.
    void Click();

    // interactable, and no CanvasGroup above switches interaction off.
    bool IsInteractable() const;
    // Held down with the pointer over it (drives the pressed look).
    bool pressed() const { return pressed_; }

private:
    friend class UiSystem;
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
};

} // namespace eng
