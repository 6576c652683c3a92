/*
 * Computes body poses from elapsed seconds with sine waves, and finds the functions that do so by
 * name. A clip starts from a zeroed Pose or from another clip's result, then writes the joints it
 * moves; whatever stays at zero keeps the rest pose. Think builds on Idle, Win on Victory, Ice and
 * Fire on Run, so tuning a base clip changes those too. FindClip and RegisterClip share one table,
 * filled with the built-in clips on first use.
 */
#include "engine/anim/procedural_clips.h"

#include <cmath>
#include <map>

namespace eng {
namespace {

// One turn in radians, so Wave counts hz and phase in whole cycles: phase 0.25 starts at the peak.
constexpr float kTau = 6.28318530718f;

// Signs follow pose.h: the character faces +Z, limbs hang along -Y. A
// negative X angle swings a limb forward; a left arm rises sideways with a
// negative Z angle, a right arm with a positive one.
float Wave(float seconds, float hz, float phase = 0.0f) { return std::sin(kTau * (hz * seconds + phase)); }
// Folding the negative half upward gives two peaks a cycle, from 0 to 1: at 1.4 hz, 2.8 a second.
float Hump(float seconds, float hz) { return std::fabs(Wave(seconds, hz)); }

Pose Idle(float t) {
    Pose p;
    const float breath = Wave(t, 0.33f);
    p[BodyJoint::Spine].x = 2.0f * breath;
    p[BodyJoint::Head].x = -1.5f * breath;
    p[BodyJoint::ArmL].z = -4.0f - 2.0f * breath;
    p[BodyJoint::ArmR].z = 4.0f + 2.0f * breath;
    p[BodyJoint::ForearmL].x = p[BodyJoint::ForearmR].x = -10.0f;
    p.hipsOffset.y = 0.01f * breath;
    return p;
}

Pose Run(float t) {
    Pose p;
    const float hz = 1.4f; // strides a second, each leg
    const float s = Wave(t, hz);
    p[BodyJoint::Spine].x = 10.0f;
    p[BodyJoint::Head].x = -6.0f;
    p[BodyJoint::LegL].x = -40.0f * s;
    p[BodyJoint::LegR].x = 40.0f * s;
    // The knee folds on the back swing only.
    p[BodyJoint::ShinL].x = 50.0f * std::fmax(0.0f, s);
    p[BodyJoint::ShinR].x = 50.0f * std::fmax(0.0f, -s);
    // Each arm swings against the leg on its side: at s = 1 the left leg is at -40, forward, and
    // the left arm at 35, back.
    p[BodyJoint::ArmL].x = 35.0f * s;
    p[BodyJoint::ArmR].x = -35.0f * s;
    p[BodyJoint::ArmL].z = -8.0f;
    p[BodyJoint::ArmR].z = 8.0f;
    p[BodyJoint::ForearmL].x = p[BodyJoint::ForearmR].x = -70.0f;
    p[BodyJoint::Hips].y = 6.0f * s;
    p.hipsOffset.y = 0.06f * Hump(t, hz);
    return p;
}

Pose Think(float t) {
    // Idle still supplies the spine, left forearm and hip motion; the other angles it sets are
    // overwritten below, so it must run first.
    Pose p = Idle(t);
    // Right hand to the head, head tilted toward it, a slow nod.
    p[BodyJoint::ArmR].x = -150.0f;
    p[BodyJoint::ArmR].z = 25.0f;
    p[BodyJoint::ForearmR].x = -110.0f + 5.0f * Wave(t, 0.8f);
    p[BodyJoint::Head].z = 10.0f;
    p[BodyJoint::Head].x = 6.0f + 3.0f * Wave(t, 0.5f);
    p[BodyJoint::ArmL].z = -10.0f;
    return p;
}

Pose Victory(float t) {
    Pose p;
    const float w = Wave(t, 2.0f);
    p[BodyJoint::ArmL].z = -155.0f + 15.0f * w;
    p[BodyJoint::ArmR].z = 155.0f - 15.0f * w;
    p[BodyJoint::ForearmL].z = -15.0f;
    p[BodyJoint::ForearmR].z = 15.0f;
    p[BodyJoint::Head].x = -12.0f;
    p[BodyJoint::Spine].x = -5.0f;
    p.hipsOffset.y = 0.08f * Hump(t, 1.5f);
    return p;
}

Pose Kick(float t) {
    Pose p;
    // Wind-up back, snap forward, return: one kick every 0.6 s.
    const float phase = std::fmod(t, 0.6f) / 0.6f;
    // The first 30% of the cycle draws the leg back, the rest is a half sine forward: phase 0.15
    // gives 15 degrees, phase 0.65 gives -90.
    const float swing = phase < 0.3f ? 30.0f * (phase / 0.3f) : -90.0f * std::sin((phase - 0.3f) / 0.7f * 3.14159265f);
    p[BodyJoint::LegR].x = swing;
    p[BodyJoint::ShinR].x = swing > 0.0f ? swing * 1.5f : 10.0f;
    p[BodyJoint::LegL].x = 5.0f;
    p[BodyJoint::ArmL].z = -45.0f;
    p[BodyJoint::ArmR].z = 45.0f;
    p[BodyJoint::ArmL].x = swing * -0.4f;
    p[BodyJoint::Spine].x = swing < 0.0f ? -swing * 0.15f : 0.0f;
    return p;
}

Pose Dance(float t) {
    Pose p;
    const float beat = Wave(t, 1.0f);
    const float half = Wave(t, 0.5f);
    p.hipsOffset.x = 0.08f * beat;
    p.hipsOffset.y = 0.05f * Hump(t, 1.0f);
    p[BodyJoint::Hips].z = 8.0f * beat;
    p[BodyJoint::Spine].z = -12.0f * beat;
    p[BodyJoint::Head].z = 8.0f * beat;
    // Both arms subtract the same term, so they alternate: at half = 1 the left rises to -150
    // while the right sinks to 70.
    p[BodyJoint::ArmL].z = -110.0f - 40.0f * half;
    p[BodyJoint::ArmR].z = 110.0f - 40.0f * half;
    p[BodyJoint::ForearmL].z = -30.0f * beat;
    p[BodyJoint::ForearmR].z = -30.0f * beat;
    p[BodyJoint::LegL].z = -6.0f * beat;
    p[BodyJoint::LegR].z = -6.0f * beat;
    p[BodyJoint::ShinL].x = 20.0f * std::fmax(0.0f, beat);
    p[BodyJoint::ShinR].x = 20.0f * std::fmax(0.0f, -beat);
    return p;
}

Pose Fall(float t) {
    Pose p;
    const float flail = Wave(t, 3.0f);
    p[BodyJoint::Spine].x = -25.0f;
    p[BodyJoint::Head].x = -20.0f;
    p[BodyJoint::ArmL].z = -120.0f + 30.0f * flail;
    p[BodyJoint::ArmR].z = 120.0f + 30.0f * flail;
    // The legs trade places: flail 1 gives -10 and -30, flail -1 gives -50 and 10.
    p[BodyJoint::LegL].x = -30.0f + 20.0f * flail;
    p[BodyJoint::LegR].x = -10.0f - 20.0f * flail;
    p[BodyJoint::ShinL].x = p[BodyJoint::ShinR].x = 30.0f;
    return p;
}

Pose Win(float t) {
    Pose p = Victory(t);
    // Fists pumped in turn and a bigger jump than the cheer.
    const float pump = Wave(t, 1.2f);
    p[BodyJoint::ForearmL].x = -40.0f * std::fmax(0.0f, pump);
    p[BodyJoint::ForearmR].x = -40.0f * std::fmax(0.0f, -pump);
    p.hipsOffset.y = 0.15f * Hump(t, 1.2f);
    // Uses the jump's own rate, so the knees fold most at the top.
    p[BodyJoint::ShinL].x = p[BodyJoint::ShinR].x = 25.0f * Hump(t, 1.2f);
    return p;
}

Pose Ice(float t) {
    // Scaling the time slows all of Run together: 1.4 strides a second become 1.12.
    Pose p = Run(t * 0.8f);
    // Arms hugging the body and a fast shiver over a slower stride.
    const float shiver = Wave(t, 11.0f);
    p[BodyJoint::ArmL].x = p[BodyJoint::ArmR].x = -40.0f;
    p[BodyJoint::ArmL].z = 15.0f;
    p[BodyJoint::ArmR].z = -15.0f;
    p[BodyJoint::ForearmL].x = p[BodyJoint::ForearmR].x = -100.0f;
    p[BodyJoint::Spine].z = 3.0f * shiver;
    p[BodyJoint::Head].z = -3.0f * shiver;
    p[BodyJoint::Spine].x = 18.0f;
    return p;
}

Pose Fire(float t) {
    Pose p = Run(t * 1.3f);
    // Hopping from foot to foot, arms flapping.
    const float hop = Hump(t, 2.5f);
    p.hipsOffset.y = 0.15f * hop;
    const float flap = Wave(t, 5.0f);
    // Only Z is replaced here, so Run's fore-and-aft arm swing in X carries on under the flapping.
    p[BodyJoint::ArmL].z = -60.0f + 25.0f * flap;
    p[BodyJoint::ArmR].z = 60.0f - 25.0f * flap;
    p[BodyJoint::ForearmL].x = p[BodyJoint::ForearmR].x = -20.0f;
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
    // The caller gets a plain function pointer, so replacing the name later does not affect one
    // already held.
    auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : it->second;
}

// A null clip removes the name, built-in ones included. Victory and Cheer are separate entries, so
// replacing one leaves the other.
void RegisterClip(const std::string& name, ClipFunction clip) {
    if (clip) Clips()[name] = clip;
    else Clips().erase(name);
}

} // namespace eng
