#pragma once
// Showing and hiding what the scene's references name, for every floor of the
// game. A reference the scene left empty, or one to an object already gone, is
// skipped: the step it serves is left undone and play goes on.
#include <type_traits>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace pip {

// An object, or the object a component (a text, an image) sits on.
template <class T>
void SetActive(const eng::Handle<T>& target, bool active) {
    T* t = target.Get();
    if (!t) return;
    if constexpr (std::is_base_of_v<eng::Object, T>) t->SetActive(active);
    else t->object().SetActive(active);
}

// Child `index` of a group (the pip layouts of a domino tile); out of range is skipped.
inline void SetChildActive(eng::Object* group, int index, bool active) {
    if (!group || index < 0 || index >= group->childCount()) return;
    group->GetChild(index)->SetActive(active);
}
inline void ShowChild(eng::Object* group, int index) { SetChildActive(group, index, true); }
inline void HideChild(eng::Object* group, int index) { SetChildActive(group, index, false); }

} // namespace pip
