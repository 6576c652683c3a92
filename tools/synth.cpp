/*
 * Builds a sound by adding voices into one buffer of float samples. Tones and noise are summed at
 * their start times and lengthen the buffer when they run past its end. Echo, loop folding and
 * finishing rework what is already mixed, so they belong after the voices, with Finish last
 * because it sets the final level. Noise and crackle draw from the same random state, so changing
 * the order of those calls changes the result.
 */
#include "tools/synth.h"

#include <algorithm>
#include <cmath>

namespace pip::gen {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Every voice fades in and out over at least this long: a voice cut at a
// non-zero sample clicks.
constexpr float kEdgeSeconds = 0.003f;

// Phase is in radians. The arcsine spans plus or minus half pi, so the triangle's factor brings it
// to -1..1.
float Oscillator(Wave wave, float phase) {
    switch (wave) {
    case Wave::Sine: return std::sin(phase);
    case Wave::Triangle: return (2.0f / 3.14159265f) * std::asin(std::sin(phase));
    // Band-limited by hand: a few odd (or all) harmonics keep them bright
    // without the aliasing hiss of a true square or saw.
    case Wave::Square: return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5 + std::sin(7 * phase) / 7;
    case Wave::Saw: return std::sin(phase) - std::sin(2 * phase) / 2 + std::sin(3 * phase) / 3 - std::sin(4 * phase) / 4;
    }
    return 0;
}

// Gives the step a one-pole low-pass filter takes toward its input per sample. The cap holds the
// cutoff below half the sample rate.
float OnePoleCoefficient(float hz) { return 1.0f - std::exp(-kTwoPi * std::min(hz, kSampleRate * 0.45f) / kSampleRate); }

} // namespace

// Note 69 is 440 Hz and twelve steps double it, so note 81 gives 880.
float NoteHz(int midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f); }

Sound::Sound(float seconds) : samples_(static_cast<size_t>(seconds * kSampleRate), 0.0f) {}

// A xorshift generator scaled to about -1..1. A state of zero would stay zero forever, so it must
// start non-zero.
float Sound::NextNoise() {
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

void Sound::AddTone(float start, float duration, const Tone& tone) {
    size_t first = static_cast<size_t>(start * kSampleRate);
    size_t count = static_cast<size_t>(duration * kSampleRate);
    if (first + count > samples_.size()) samples_.resize(first + count, 0.0f);
    float endHz = tone.endHz > 0 ? tone.endHz : tone.hz;
    float phase = 0;
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float along = duration > 0 ? t / duration : 0;
        // The glide is even in pitch, not in hertz: from 160 to 70 Hz the midpoint is about 106.
        // tone.hz must be above zero.
        float hz = tone.hz * std::pow(endHz / tone.hz, along);
        if (tone.vibratoHz > 0) hz *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        // Summing the phase step by step keeps the wave continuous while the pitch moves.
        phase += kTwoPi * hz / kSampleRate;
        if (phase > kTwoPi * 64) phase -= kTwoPi * 64; // keep sin() accurate on long tones
        // A linear rise over the attack, then an exponential fall: `decay` seconds after the
        // attack the level is about 37%.
        float env = std::min(1.0f, t / std::max(tone.attack, 1e-4f)) * std::exp(-std::max(0.0f, t - tone.attack) / tone.decay);
        env *= std::min(1.0f, (duration - t) / kEdgeSeconds);
        // Scaling by the envelope makes the modulation fade with the loudness, so a bell's tone
        // grows purer as it dies away.
        float mod = tone.fmRatio > 0 ? tone.fmIndex * env * std::sin(phase * tone.fmRatio) : 0;
        samples_[first + i] += tone.amp * env * Oscillator(tone.wave, phase + mod);
    }
}

void Sound::AddNoise(float start, float duration, const Noise& noise) {
    size_t first = static_cast<size_t>(start * kSampleRate);
    size_t count = static_cast<size_t>(duration * kSampleRate);
    if (first + count > samples_.size()) samples_.resize(first + count, 0.0f);
    float endLow = noise.endLowHz > 0 ? noise.endLowHz : noise.lowHz;
    float low = 0, highState = 0;
    float highCoefficient = noise.highHz > 0 ? OnePoleCoefficient(noise.highHz) : 0;
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float along = duration > 0 ? t / duration : 0;
        float cutoff = noise.lowHz * std::pow(endLow / noise.lowHz, along);
        // lowHz is the low-pass cutoff, the upper edge of the band. It may sweep, so the
        // coefficient is worked out per sample.
        low += OnePoleCoefficient(cutoff) * (NextNoise() - low);
        float v = low;
        if (noise.highHz > 0) {
            // Subtracting a second low-pass removes what lies below highHz, the lower edge of the
            // band.
            highState += highCoefficient * (v - highState);
            v -= highState;
        }
        float env = std::min(1.0f, t / std::max(noise.attack, 1e-4f)) * std::exp(-std::max(0.0f, t - noise.attack) / noise.decay);
        env *= std::min(1.0f, (duration - t) / kEdgeSeconds);
        samples_[first + i] += noise.amp * env * v;
    }
}

void Sound::AddCrackle(float start, float duration, float burstsPerSecond, float amp) {
    int bursts = static_cast<int>(duration * burstsPerSecond);
    for (int b = 0; b < bursts; ++b) {
        // Maps the noise value to a random moment within the span. 1.25 s at 28 bursts a second
        // gives 35 bursts, each at 40 to 100% of amp.
        float when = start + duration * (0.5f + 0.5f * NextNoise());
        float level = amp * (0.4f + 0.6f * std::abs(NextNoise()));
        AddNoise(when, 0.012f, {level, 0.0005f, 0.003f, 6000, 0, 900});
    }
}

void Sound::AddEcho(float delaySeconds, float feedback) {
    size_t delay = static_cast<size_t>(delaySeconds * kSampleRate);
    if (delay == 0) return;
    // Running forward in place lets echoes echo again: feedback 0.3 gives repeats at 0.3, then
    // 0.09. The buffer does not grow, so repeats past its end are dropped.
    for (size_t i = delay; i < samples_.size(); ++i) samples_[i] += feedback * samples_[i - delay];
}

void Sound::FoldIntoLoop(float seconds) {
    size_t length = static_cast<size_t>(seconds * kSampleRate);
    // With a 4 s loop, a tail sample at 4.2 s is added at 0.2 s. The remainder also wraps tails
    // longer than the loop.
    for (size_t i = length; i < samples_.size(); ++i) samples_[i % length] += samples_[i];
    samples_.resize(length);
}

void Sound::Finish(float peak, bool fadeOut) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    // A silent buffer is left alone, avoiding a division by zero.
    if (loudest > 0)
        for (float& s : samples_) s *= peak / loudest;
    if (!fadeOut) return;
    size_t fade = std::min(samples_.size(), static_cast<size_t>(0.01f * kSampleRate));
    // Counts back from the end, so the last sample becomes exactly 0 and the fade covers up to 10
    // ms.
    for (size_t i = 0; i < fade; ++i) samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / fade;
}

} // namespace pip::gen
