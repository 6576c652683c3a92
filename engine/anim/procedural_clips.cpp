#include "engine/anim/procedural_clips.h"

#include <cmath>
#include <map>

namespace eng {
namespace {

constexpr float kTau = 6.28318530718f;

// Signs follow pose.h: the character faces +Z, limbs hang along -Y. A
// negative X angle swings a limb forward; a left arm rises sideways with a
// negative Z angle, a right arm with a positive one.
float Wave(float seconds, float hz, float phase = 0.0f) { return std::sin(kTau * (hz * seconds + phase)); }
float Hump(float seconds, float hz) { return std::fabs(Wave(seconds, hz)); }

Pose Idle(float t) {
    Pose p;
    const float breath = Wave(t, 0.33f);
    p[Joint::Spine].x = 2.0f * breath;
    p[Joint::Head].x = -1.5f * breath;
    p[Joint::ArmL].z = -4.0f - 2.0f * breath;
    p[Joint::ArmR].z = 4.0f + 2.0f * breath;
    p[Joint::ForearmL].x = p[Joint::ForearmR].x = -10.0f;
    p.hipsOffset.y = 0.01f * breath;
    return p;
}

Pose Run(float t) {
    Pose p;
    const float hz = 1.4f; // strides a second, each leg
    const float s = Wave(t, hz);
    p[Joint::Spine].x = 10.0f;
    p[Joint::Head].x = -6.0f;
    p[Joint::LegL].x = -40.0f * s;
    p[Joint::LegR].x = 40.0f * s;
    // The knee folds on the back swing only.
    p[Joint::ShinL].x = 50.0f * std::fmax(0.0f, s);
    p[Joint::ShinR].x = 50.0f * std::fmax(0.0f, -s);
    p[Joint::ArmL].x = 35.0f * s;
    p[Joint::ArmR].x = -35.0f * s;
    p[Joint::ArmL].z = -8.0f;
    p[Joint::ArmR].z = 8.0f;
    p[Joint::ForearmL].x = p[Joint::ForearmR].x = -70.0f;
    p[Joint::Hips].y = 6.0f * s;
    p.hipsOffset.y = 0.06f * Hump(t, hz);
    return p;
}

Pose Think(float t) {
    Pose p = Idle(t);
    // Right hand to the head, head tilted toward it, a slow nod.
    p[Joint::ArmR].x = -150.0f;
    p[Joint::ArmR].z = 25.0f;
    p[Joint::ForearmR].x = -110.0f + 5.0f * Wave(t, 0.8f);
    p[Joint::Head].z = 10.0f;
    p[Joint::Head].x = 6.0f + 3.0f * Wave(t, 0.5f);
    p[Joint::ArmL].z = -10.0f;
    return p;
}

Pose Victory(float t) {
    Pose p;
    const float w = Wave(t, 2.0f);
    p[Joint::ArmL].z = -155.0f + 15.0f * w;
    p[Joint::ArmR].z = 155.0f - 15.0f * w;
    p[Joint::ForearmL].z = -15.0f;
    p[Joint::ForearmR].z = 15.0f;
    p[Joint::Head].x = -12.0f;
    p[Joint::Spine].x = -5.0f;
    p.hipsOffset.y = 0.08f * Hump(t, 1.5f);
    return p;
}

Pose Kick(float t) {
    Pose p;
    // Wind-up back, snap forward, return: one kick every 0.6 s.
    const float phase = std::fmod(t, 0.6f) / 0.6f;
    const float swing = phase < 0.3f ? 30.0f * (phase / 0.3f) : -90.0f * std::sin((phase - 0.3f) / 0.7f * 3.14159265f);
    p[Joint::LegR].x = swing;
    p[Joint::ShinR].x = swing > 0.0f ? swing * 1.5f : 10.0f;
    p[Joint::LegL].x = 5.0f;
    p[Joint::ArmL].z = -45.0f;
    p[Joint::ArmR].z = 45.0f;
    p[Joint::ArmL].x = swing * -0.4f;
    p[Joint::Spine].x = swing < 0.0f ? -swing * 0.15f : 0.0f;
    return p;
}

Pose Dance(float t) {
    Pose p;
    const float beat = Wave(t, 1.0f);
    const float half = Wave(t, 0.5f);
    p.hipsOffset.x = 0.08f * beat;
    p.hipsOffset.y = 0.05f * Hump(t, 1.0f);
    p[Joint::Hips].z = 8.0f * beat;
    p[Joint::Spine].z = -12.0f * beat;
    p[Joint::Head].z = 8.0f * beat;
    p[Joint::ArmL].z = -110.0f - 40.0f * half;
    p[Joint::ArmR].z = 110.0f - 40.0f * half;
    p[Joint::ForearmL].z = -30.0f * beat;
    p[Joint::ForearmR].z = -30.0f * beat;
    p[Joint::LegL].z = -6.0f * beat;
    p[Joint::LegR].z = -6.0f * beat;
    p[Joint::ShinL].x = 20.0f * std::fmax(0.0f, beat);
    p[Joint::ShinR].x = 20.0f * std::fmax(0.0f, -beat);
    return p;
}

Pose Fall(float t) {
    Pose p;
    const float flail = Wave(t, 3.0f);
    p[Joint::Spine].x = -25.0f;
    p[Joint::Head].x = -20.0f;
    p[Joint::ArmL].z = -120.0f + 30.0f * flail;
    p[Joint::ArmR].z = 120.0f + 30.0f * flail;
    p[Joint::LegL].x = -30.0f + 20.0f * flail;
    p[Joint::LegR].x = -10.0f - 20.0f * flail;
    p[Joint::ShinL].x = p[Joint::ShinR].x = 30.0f;
    return p;
}

Pose Win(float t) {
    Pose p = Victory(t);
    // Fists pumped in turn and a bigger jump than the cheer.
    const float pump = Wave(t, 1.2f);
    p[Joint::ForearmL].x = -40.0f * std::fmax(0.0f, pump);
    p[Joint::ForearmR].x = -40.0f * std::fmax(0.0f, -pump);
    p.hipsOffset.y = 0.15f * Hump(t, 1.2f);
    p[Joint::ShinL].x = p[Joint::ShinR].x = 25.0f * Hump(t, 1.2f);
    return p;
}

Pose Ice(float t) {
    Pose p = Run(t * 0.8f);
    // Arms hugging the body and a fast shiver over a slower stride.
    const float shiver = Wave(t, 11.0f);
    p[Joint::ArmL].x = p[Joint::ArmR].x = -40.0f;
    p[Joint::ArmL].z = 15.0f;
    p[Joint::ArmR].z = -15.0f;
    p[Joint::ForearmL].x = p[Joint::ForearmR].x = -100.0f;
    p[Joint::Spine].z = 3.0f * shiver;
    p[Joint::Head].z = -3.0f * shiver;
    p[Joint::Spine].x = 18.0f;
    return p;
}

Pose Fire(float t) {
    Pose p = Run(t * 1.3f);
    // Hopping from foot to foot, arms flapping.
    const float hop = Hump(t, 2.5f);
    p.hipsOffset.y = 0.15f * hop;
    const float flap = Wave(t, 5.0f);
    p[Joint::ArmL].z = -60.0f + 25.0f * flap;
    p[Joint::ArmR].z = 60.0f - 25.0f * flap;
    p[Joint::ForearmL].x = p[Joint::ForearmR].x = -20.0f;
    return p;
}

std::map<std::string, ClipFunction>& Clips() {
    static std::map<std::string, ClipFunction> clips = {
        {"Idle", &Idle}, {"Run", &Run},   {"Think", &Think}, {"Victory", &Victory}, {"Cheer", &Victory},
        {"Kick", &Kick}, {"Dance", &Dance}, {"Fall", &Fall}, {"Win", &Win},         {"Ice", &Ice},
        {"Fire", &Fire}};
    return clips;
}

} // namespace

ClipFunction FindClip(const std::string& name) {
    auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : it->second;
}

void RegisterClip(const std::string& name, ClipFunction clip) {
    if (clip) Clips()[name] = clip;
    else Clips().erase(name);
}

} // namespace eng
