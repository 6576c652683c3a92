/*
 * Maps window points into the rectangle's own units; fails until laid out.
 */
#include "engine/ui/rect_transform.h"

namespace eng {

bool RectTransform::ContainsScreenPoint(glm::vec2 p) const {
    glm::vec2 local;
    return laidOut_ && toScreen_.Inverse(p, local) && rect_.Contains(local);
}

} // namespace eng
