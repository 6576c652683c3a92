#include "game/character/contact_props.h"

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_ops.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"

namespace pip {
namespace {

constexpr float kPressSeconds = 0.2f;
constexpr float kCapSunkY = -0.00071f;
constexpr glm::vec3 kBridgeLowered{0.0f, 0.0f, -82.5f};
constexpr glm::vec3 kSwingArm{0.0f, -15.0f, 0.0f};
constexpr glm::vec3 kSwingHalfOpen{0.0f, 75.0f, 0.0f};
constexpr float kGateSeconds = 0.4f;
constexpr float kPopupSeconds = 2.5f;
constexpr float kPopupRise = 24.0f;

// The popup's pieces hang in the track under no canvas, where nothing lays
// them out, draws them or reads them back, and they go on for the rest of
// the level, far behind the runner: look-only, so they rest wherever nothing
// is drawn (all of a headless run) and catch up when looked at. Under a
// canvas they would be drawn wherever the camera is, and always move.
bool OutsideAnyCanvas(const eng::Object& o) { return o.GetComponentInParent<eng::Canvas>() == nullptr; }

void RiseForever(eng::Object& o) {
    auto* rect = o.GetComponent<eng::RectTransform>();
    if (!rect) return;
    eng::TweenAnchorPos(*rect, rect->anchoredPosition + glm::vec2{0.0f, kPopupRise}, kPopupSeconds)
        .SetLoops(-1, eng::LoopType::Restart)
        .SetCosmetic(OutsideAnyCanvas(o));
}

void FadeForever(eng::Graphic& g) {
    eng::TweenFade(g, 0.0f, kPopupSeconds)
        .SetLoops(-1, eng::LoopType::Restart)
        .SetCosmetic(OutsideAnyCanvas(g.object()));
}

} // namespace

eng::Object* Ancestor(eng::Object& o, int levels) {
    eng::Object* at = &o;
    for (int i = 0; i < levels && at; ++i) at = at->parent();
    return at;
}

eng::Object* DirectChild(const eng::Object* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i)
        if (eng::Object* c = parent->GetChild(i); c && c->name() == name) return c;
    return nullptr;
}

bool PressBridgeButton(eng::Object& pressed, eng::Object& bridge) {
    eng::Object* holder = pressed.parent();
    eng::Object* cap = holder ? holder->GetChild(0) : nullptr;
    if (!cap) return false;
    eng::TweenLocalMoveY(*cap, kCapSunkY, kPressSeconds);
    // Untagged at once: the lowered bridge no longer reads as a bridge contact.
    bridge.SetTag("Untagged");
    eng::TweenLocalRotate(bridge, kBridgeLowered, kPressSeconds, eng::RotateMode::Fast);
    return true;
}

bool SwingBridge(eng::Object& bridge3) {
    eng::Object* arm = bridge3.GetChild(1);
    if (!arm) return false;
    eng::TweenLocalRotate(*arm, kSwingArm, kPressSeconds, eng::RotateMode::Fast);
    eng::Object* first = arm->GetChild(0);
    if (!first) return false;
    first->SetActive(true);
    eng::Object* second = arm->GetChild(1);
    if (!second) return false;
    second->SetActive(true);
    // Both halves open together.
    eng::TweenLocalRotate(*first, kSwingHalfOpen, kPressSeconds, eng::RotateMode::Fast);
    eng::TweenLocalRotate(*second, kSwingHalfOpen, kPressSeconds, eng::RotateMode::Fast);
    return true;
}

bool OpenGate(eng::Object& gate) {
    if (!gate.activeInHierarchy()) return false;
    eng::Object* blocker = gate.GetChild(0);
    if (!blocker) return false;
    blocker->SetTag("Untagged");
    eng::Object* door = gate.GetChild(1);
    if (!door) return false;
    eng::Handle<eng::Object> h = door->handle();
    // Only the Y scale moves; X and Z keep whatever they have meanwhile.
    eng::TweenFloat(
        door->world(), [h] { return h->transform().localScale().y; },
        [h](const float& y) {
            glm::vec3 s = h->transform().localScale();
            s.y = y;
            h->transform().SetLocalScale(s);
        },
        0.0f, kGateSeconds, door);
    return true;
}

void ShowIcePopup(eng::Object& popup) {
    popup.SetActive(true);
    eng::Object* first = popup.GetChild(0);
    if (!first) return;
    RiseForever(*first);
    eng::Object* second = popup.GetChild(1);
    if (!second) return;
    RiseForever(*second);
    auto* text = first->GetComponent<eng::Text>();
    if (!text) return;
    FadeForever(*text);
    if (auto* image = first->GetComponent<eng::Image>()) FadeForever(*image);
}

} // namespace pip
