#pragma once
// A fingerprint of the world's state: every object's name, activity and
// placement, in creation order, plus the frame count and the stored values the
// game keeps. Two runs that behaved the same print the same hash.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class World;
class PreferenceStore;
} // namespace eng

namespace pip {

uint64_t HashWorldState(const eng::World& world, const eng::PreferenceStore* prefs,
                        const std::vector<std::string>& intKeys, const std::vector<std::string>& stringKeys);
std::string HashText(uint64_t hash);

} // namespace pip
