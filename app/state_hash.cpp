/*
 * Mixes the world into one running 64-bit hash, byte by byte, in a fixed order: frame count, then
 * each object, then the integer and the string preferences. Since each step builds on the last,
 * reordered objects or keys change the result. HashText turns that number into text.
 */
#include "app/state_hash.h"

#include <cstdio>
#include <cstring>

#include "engine/core/world.h"
#include "engine/platform/preference_store.h"

namespace pip {

namespace {

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // The closing zero byte is hashed too, so "ab" then "c" differs from "a" then "bc".
    void Str(const std::string& s) { Bytes(s.data(), s.size() + 1); }
    template <class T>
    void Pod(const T& v) { Bytes(&v, sizeof v); }
};

} // namespace

uint64_t HashWorldState(const eng::World& world, const eng::PreferenceStore* prefs,
                        const std::vector<std::string>& intKeys, const std::vector<std::string>& stringKeys) {
    Fnv f;
    f.Pod(world.time.frameCount);
    for (const eng::Object* o : world.objects()) {
        f.Str(o->name());
        f.Pod(o->activeSelf());
        const glm::vec3 p = o->transform().localPosition();
        const glm::quat q = o->transform().localRotation();
        f.Pod(p);
        f.Pod(q);
    }
    if (prefs) {
        for (const auto& k : intKeys) f.Pod(prefs->GetInt(k, -1));
        for (const auto& k : stringKeys) f.Str(prefs->GetString(k, ""));
    }
    return f.h;
}

std::string HashText(uint64_t hash) {
    char buf[20];
    // Padded with zeros to 16 digits, so hashes of any value have one length.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

} // namespace pip
