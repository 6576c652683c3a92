/*
 * Runs a button's click on copies of its two call lists, and decides whether it reacts by walking
 * up its parents.
 */
#include "engine/ui/button.h"

#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"

namespace eng {

void Button::Click() {
    const std::vector<OperationBinding> bindings = onClick;
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const OperationBinding& b : bindings) b.Invoke();
    for (const auto& fn : listeners)
        if (fn) fn();
}

bool Button::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Starts at the button's own object, so a group there counts too.
    for (const Object* o = &object(); o; o = o->parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (!g->interactable) return false;
    return true;
}

} // namespace eng
