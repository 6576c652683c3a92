#include "game/ui/wheel_zones.h"

#include <cmath>

namespace pip {

int WheelMultiplier(float z) {
    if (z >= 0.0f && z <= 6.5f) return 5;
    if (z > 6.5f && z <= 17.5f) return 3;
    if (z > 17.5f && z < 28.0f) return 2;
    if (z >= 28.0f && z <= 332.0f) return 0;
    const double wide = z;
    if (z > 332.0f && wide <= 343.3) return 2;
    if (wide > 343.3 && z <= 354.0f) return 3;
    if (z > 354.0f && z <= 360.0f) return 5;
    return 0;
}

float WheelSwing(double c, float span) {
    if (!(span != 0.0f)) return 0.0f;
    // fmod keeps the sign of c: a negative clock (or speed) folds back into
    // [0, 2S) so the wave stays inside the swing. A swing set up backwards
    // (max below min) runs the same wave toward the negative side.
    const double s = std::fabs(static_cast<double>(span));
    double m = std::fmod(c, 2.0 * s);
    if (m < 0) m += 2.0 * s;
    const double p = s - std::fabs(m - s);
    return static_cast<float>(span < 0 ? -p : p);
}

} // namespace pip
