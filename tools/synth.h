#pragma once
// A tiny additive/FM synthesiser for the game's sound effects: tones with
// pitch glides, envelopes and vibrato, filtered noise, and a final pass that
// normalises the level. Deterministic: the same recipe gives the same bytes.
#include <cstdint>
#include <vector>

namespace pip::gen {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw };

struct Tone {
    float hz = 440;
    float endHz = 0;      // glide target (exponential); 0 keeps the pitch
    float amp = 0.5f;
    float attack = 0.004f; // seconds to full level
    float decay = 0.25f;   // time constant of the exponential fall after the attack
    Wave wave = Wave::Sine;
    float fmRatio = 0;     // modulator frequency / carrier frequency; 0 is no FM
    float fmIndex = 0;     // modulation depth, fading with the envelope (bells)
    float vibratoHz = 0;
    float vibratoDepth = 0; // fraction of the pitch
};

struct Noise {
    float amp = 0.3f;
    float attack = 0.002f;
    float decay = 0.1f;
    float lowHz = 8000;   // low-pass cutoff at the start...
    float endLowHz = 0;   // ...and at the end (0 keeps it)
    float highHz = 0;     // high-pass cutoff; 0 is none
};

class Sound {
public:
    explicit Sound(float seconds);

    void AddTone(float start, float duration, const Tone& tone);
    void AddNoise(float start, float duration, const Noise& noise);
    // Sparse short bursts of noise, like embers popping.
    void AddCrackle(float start, float duration, float burstsPerSecond, float amp);
    // A single feedback echo: cheap room and sparkle.
    void AddEcho(float delaySeconds, float feedback);
    // Moves everything past `seconds` to the start and cuts there, so a loop
    // joins without a gap or a click.
    void FoldIntoLoop(float seconds);
    // Scales to the given peak and fades the last milliseconds to silence.
    void Finish(float peak = 0.89f, bool fadeOut = true);

    const std::vector<float>& Samples() const { return samples_; }

private:
    float NextNoise();

    std::vector<float> samples_;
    uint32_t noiseState_ = 0x9e3779b9u;
};

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(int midiNote);

} // namespace pip::gen
