#pragma once
// The luck wheel's multiplier zones by the pointer's angle z in degrees, read
// back in [0, 360]. Symmetric about 0 except the 343.3 boundary, which is
// compared in 64 bits against the 64-bit 343.3 (every other one in 32 bits).
namespace pip {

// The multiplier (2, 3 or 5) for angle z, or 0 where the wheel gives none.
int WheelMultiplier(float z);

// The pointer's swing: a triangle wave rising from 0 to span at slope 1 and
// falling back, evaluated at c (clock seconds times the swing speed).
float WheelSwing(double c, float span);

} // namespace pip
