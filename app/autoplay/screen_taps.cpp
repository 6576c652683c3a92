/*
 * Turns an operation's name into a button, and a button into a point that the UI's own raycast
 * confirms. A caller finds the button first, then asks TapPoint, which may still refuse it.
 * FreePoint does the reverse and looks for a point the raycast finds empty.
 */
#include "app/autoplay/screen_taps.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace pip {

namespace {

bool Answers(const eng::Button& b, std::string_view operation) {
    if (!b.enabled() || !b.IsInteractable()) return false;
    for (const auto& binding : b.onClick) {
        const std::string_view call = binding.call;
        // Compares what follows the last dot, whole: "UIManager.Retry" answers to "Retry" but not
        // to "Try".
        const size_t dot = call.rfind('.');
        const std::string_view op = dot == std::string_view::npos ? call : call.substr(dot + 1);
        if (op == operation) return true;
    }
    return false;
}

} // namespace

eng::Button* FindButton(eng::World& world, std::string_view operation) {
    for (eng::Button* b : world.FindObjectsOfType<eng::Button>())
        if (Answers(*b, operation)) return b;
    return nullptr;
}

eng::Button* ButtonIndex::Find(eng::World& world, std::string_view operation) {
    if (world_ != &world || attachments_ != eng::Object::Attachments()) {
        world_ = &world;
        attachments_ = eng::Object::Attachments();
        buttons_.clear();
        // `true` lists hidden buttons too, since showing one later need not attach a component and
        // so would not renew the list.
        for (eng::Button* b : world.FindObjectsOfType<eng::Button>(true)) buttons_.emplace_back(b);
    }
    // The same tests as FindObjectsOfType's: a destroyed button's handle reads empty.
    for (const eng::Handle<eng::Button>& h : buttons_) {
        eng::Button* b = h.Get();
        if (!b) continue;
        const eng::Object& o = b->object();
        if (o.pendingDestroy() || !o.activeInHierarchy()) continue;
        if (Answers(*b, operation)) return b;
    }
    return nullptr;
}

std::optional<glm::vec2> TapPoint(eng::World& world, const eng::Button& button) {
    const auto* rect = button.object().GetComponent<eng::RectTransform>();
    eng::UiSystem* ui = eng::UiSystem::Find(world);
    if (!rect || !ui || !rect->laidOut()) return std::nullopt;
    const glm::vec2 c = rect->screenRect().center();
    // A button that is covered gives no point, so the tap cannot land on something else.
    if (eng::UiSystem::ButtonAt(ui->Raycast(c)) != &button) return std::nullopt;
    return c;
}

std::optional<glm::vec2> FreePoint(eng::World& world, glm::vec2 preferred) {
    eng::UiSystem* ui = eng::UiSystem::Find(world);
    // Without a UI system nothing can be in the way, so the preferred point stands.
    if (!ui || !ui->Raycast(preferred)) return preferred;
    // A coarse sweep of the screen's middle band, nearest rows first.
    const glm::vec2 size(world.input.screenSize);
    // Tries up to 30 points, the middle column first in each row; on a 1000 by 2000 screen the
    // first is (500, 900).
    for (float fy : {0.45f, 0.55f, 0.35f, 0.65f, 0.25f, 0.75f})
        for (float fx : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
            const glm::vec2 p(size.x * fx, size.y * fy);
            if (!ui->Raycast(p)) return p;
        }
    return std::nullopt;
}

} // namespace pip
