#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Image::SetFillAmount(float amount) {
    // NaN would pass a clamp untouched and poison every comparison after it.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

} // namespace eng
