#include "tools/sfx_recipes.h"

namespace pip::gen {

namespace {

// Interface button: a soft, bright pluck.
Sound Button() {
    Sound s(0.16f);
    s.AddTone(0, 0.16f, {.hz = NoteHz(81), .amp = 0.6f, .decay = 0.04f, .wave = Wave::Triangle});
    s.AddTone(0, 0.12f, {.hz = NoteHz(88), .amp = 0.25f, .decay = 0.03f});
    s.Finish(0.7f);
    return s;
}

// Money: the two-note rise everyone reads as "coin".
Sound CollectCash() {
    Sound s(0.42f);
    s.AddTone(0, 0.07f, {.hz = NoteHz(83), .amp = 0.4f, .decay = 0.5f, .wave = Wave::Square});
    s.AddTone(0.07f, 0.35f, {.hz = NoteHz(88), .amp = 0.4f, .decay = 0.12f, .wave = Wave::Square});
    s.AddTone(0.07f, 0.3f, {.hz = NoteHz(100), .amp = 0.12f, .decay = 0.08f});
    s.Finish(0.8f);
    return s;
}

// Ice: glassy FM bells tumbling upward.
Sound CollectIce() {
    Sound s(0.6f);
    const int notes[] = {88, 93, 95, 100};
    for (int i = 0; i < 4; ++i)
        s.AddTone(0.045f * i, 0.4f, {.hz = NoteHz(notes[i]), .amp = 0.35f, .decay = 0.12f, .fmRatio = 3.5f, .fmIndex = 1.6f});
    s.AddNoise(0, 0.25f, {.amp = 0.08f, .decay = 0.08f, .lowHz = 14000, .highHz = 6000});
    s.AddEcho(0.07f, 0.3f);
    s.Finish(0.75f);
    return s;
}

// Fire: a rising whoosh over a warm thump.
Sound CollectFire() {
    Sound s(0.45f);
    s.AddNoise(0, 0.45f, {.amp = 0.7f, .attack = 0.06f, .decay = 0.16f, .lowHz = 600, .endLowHz = 5000, .highHz = 250});
    s.AddTone(0, 0.25f, {.hz = 160, .endHz = 70, .amp = 0.5f, .decay = 0.08f});
    s.AddTone(0.02f, 0.3f, {.hz = NoteHz(76), .endHz = NoteHz(88), .amp = 0.15f, .decay = 0.1f, .wave = Wave::Saw});
    s.Finish(0.8f);
    return s;
}

// Sliding on ice: a slow shimmer of high bells and a hiss of skates.
Sound WalkOnIce() {
    Sound s(1.3f);
    const int notes[] = {84, 88, 91, 96, 91, 88, 93, 96};
    for (int i = 0; i < 8; ++i)
        s.AddTone(0.14f * i, 0.45f, {.hz = NoteHz(notes[i]), .amp = 0.22f, .decay = 0.15f, .fmRatio = 2.01f, .fmIndex = 1.0f});
    s.AddNoise(0, 1.3f, {.amp = 0.12f, .attack = 0.2f, .decay = 0.9f, .lowHz = 9000, .highHz = 3000});
    s.AddEcho(0.11f, 0.25f);
    s.Finish(0.6f);
    return s;
}

// Walking on fire: crackling embers over a low roar.
Sound WalkOnFire() {
    Sound s(1.3f);
    s.AddNoise(0, 1.3f, {.amp = 0.5f, .attack = 0.15f, .decay = 1.2f, .lowHz = 500, .endLowHz = 900, .highHz = 80});
    s.AddCrackle(0, 1.25f, 28, 0.9f);
    s.Finish(0.65f);
    return s;
}

// A track button or gate: a short woody knock.
Sound Tap() {
    Sound s(0.12f);
    s.AddTone(0, 0.12f, {.hz = 700, .endHz = 380, .amp = 0.7f, .attack = 0.001f, .decay = 0.03f});
    s.AddNoise(0, 0.03f, {.amp = 0.3f, .attack = 0.0005f, .decay = 0.006f, .lowHz = 5000, .highHz = 1200});
    s.Finish(0.8f);
    return s;
}

// A bridge freezing: a falling glassy chord with frost on top.
Sound BridgeFreeze() {
    Sound s(1.0f);
    const int chord[] = {96, 91, 88, 84};
    for (int i = 0; i < 4; ++i)
        s.AddTone(0.07f * i, 0.7f, {.hz = NoteHz(chord[i]), .amp = 0.28f, .decay = 0.25f, .fmRatio = 3.5f, .fmIndex = 2.2f});
    s.AddNoise(0, 0.9f, {.amp = 0.15f, .attack = 0.05f, .decay = 0.4f, .lowHz = 12000, .endLowHz = 4000, .highHz = 2500});
    s.AddEcho(0.09f, 0.3f);
    s.Finish(0.7f);
    return s;
}

// The finale's rising display: a sweet upward glide.
Sound HoneyIncrease() {
    Sound s(0.9f);
    s.AddTone(0, 0.9f, {.hz = NoteHz(67), .endHz = NoteHz(91), .amp = 0.45f, .attack = 0.03f, .decay = 1.5f, .wave = Wave::Triangle,
                        .vibratoHz = 7, .vibratoDepth = 0.012f});
    s.AddTone(0, 0.9f, {.hz = NoteHz(79), .endHz = NoteHz(103), .amp = 0.12f, .attack = 0.03f, .decay = 1.2f});
    s.Finish(0.75f);
    return s;
}

// Winning: a major arpeggio landing on a held chord.
Sound Win() {
    Sound s(1.6f);
    const int run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        s.AddTone(0.1f * i, 0.3f, {.hz = NoteHz(run[i]), .amp = 0.35f, .decay = 0.12f, .wave = Wave::Square});
    const int chord[] = {72, 76, 79, 84, 88};
    for (int note : chord)
        s.AddTone(0.42f, 1.15f, {.hz = NoteHz(note), .amp = 0.18f, .attack = 0.01f, .decay = 0.5f, .wave = Wave::Triangle,
                                 .vibratoHz = 5.5f, .vibratoDepth = 0.004f});
    s.AddEcho(0.12f, 0.2f);
    s.Finish(0.85f);
    return s;
}

// A wrong move or a loss: two falling buzzy notes.
Sound WrongSfx() {
    Sound s(0.55f);
    s.AddTone(0, 0.2f, {.hz = NoteHz(57), .endHz = NoteHz(55), .amp = 0.45f, .decay = 0.3f, .wave = Wave::Saw});
    s.AddTone(0.2f, 0.35f, {.hz = NoteHz(52), .endHz = NoteHz(48), .amp = 0.45f, .decay = 0.2f, .wave = Wave::Saw});
    s.Finish(0.75f);
    return s;
}

// A refused domino tile: a short, soft double bump, gentler than a loss.
Sound WrongTile() {
    Sound s(0.3f);
    s.AddTone(0, 0.1f, {.hz = NoteHz(50), .endHz = NoteHz(47), .amp = 0.45f, .attack = 0.003f, .decay = 0.05f,
                        .wave = Wave::Square});
    s.AddTone(0.12f, 0.14f, {.hz = NoteHz(47), .endHz = NoteHz(43), .amp = 0.45f, .attack = 0.003f, .decay = 0.06f,
                             .wave = Wave::Square});
    s.AddNoise(0, 0.05f, {.amp = 0.1f, .attack = 0.001f, .decay = 0.02f, .lowHz = 2500, .highHz = 300});
    s.Finish(0.7f);
    return s;
}

// A domino hitting the next: a hard, bright click.
Sound DominoTap() {
    Sound s(0.08f);
    s.AddTone(0, 0.08f, {.hz = 1900, .endHz = 1500, .amp = 0.5f, .attack = 0.0005f, .decay = 0.012f});
    s.AddNoise(0, 0.02f, {.amp = 0.4f, .attack = 0.0003f, .decay = 0.004f, .lowHz = 9000, .highHz = 2000});
    s.Finish(0.7f);
    return s;
}

// A cheerful 4-second loop at 120 bpm (two bars of C, Am, F, G): kick and
// hat, a bouncing bass, chord stabs and a pentatonic plucked line. Tails
// past the end are folded back to the start so the loop joins cleanly.
Sound MusicLoop() {
    constexpr float beat = 0.5f;
    constexpr float length = 8 * beat;
    Sound s(length + 1.0f);
    const int roots[] = {48, 45, 41, 43}; // C2-ish roots of C, Am, F, G
    const int thirds[] = {4, 3, 4, 4};
    for (int b = 0; b < 8; ++b) {
        float t = b * beat;
        s.AddTone(t, 0.18f, {.hz = 130, .endHz = 45, .amp = 0.55f, .attack = 0.001f, .decay = 0.07f});
        s.AddNoise(t + beat / 2, 0.05f, {.amp = 0.12f, .attack = 0.0005f, .decay = 0.012f, .lowHz = 16000, .highHz = 7000});
        int chord = b / 2;
        int root = roots[chord];
        s.AddTone(t, beat * 0.45f, {.hz = NoteHz(root), .amp = 0.3f, .decay = 0.12f, .wave = Wave::Saw});
        s.AddTone(t + beat / 2, beat * 0.45f, {.hz = NoteHz(root + 12), .amp = 0.22f, .decay = 0.1f, .wave = Wave::Saw});
        if (b % 2 == 1) {
            for (int interval : {12, 12 + thirds[chord], 19})
                s.AddTone(t + beat / 2, 0.25f, {.hz = NoteHz(root + 12 + interval), .amp = 0.08f, .decay = 0.08f, .wave = Wave::Square});
        }
    }
    // Two bars of eighth notes; -1 rests.
    const int melody[16] = {84, -1, 79, 81, 84, -1, 81, 79, 77, -1, 79, 81, 79, 76, 74, -1};
    for (int i = 0; i < 16; ++i) {
        if (melody[i] < 0) continue;
        s.AddTone(i * beat / 2, 0.3f, {.hz = NoteHz(melody[i]), .amp = 0.2f, .decay = 0.09f, .wave = Wave::Triangle});
        s.AddTone(i * beat / 2, 0.2f, {.hz = NoteHz(melody[i] + 12), .amp = 0.05f, .decay = 0.05f});
    }
    s.FoldIntoLoop(length);
    s.Finish(0.8f, /*fadeOut=*/false);
    return s;
}

} // namespace

const std::vector<SfxRecipe>& SfxRecipes() {
    static const std::vector<SfxRecipe> recipes = {
        {"button", Button},
        {"collect_cash", CollectCash},
        {"collect_ice", CollectIce},
        {"collect_fire", CollectFire},
        {"walk_on_ice", WalkOnIce},
        {"walk_on_fire", WalkOnFire},
        {"tap", Tap},
        {"bridge_freeze", BridgeFreeze},
        {"honey_increase", HoneyIncrease},
        {"win", Win},
        {"wrong_sfx", WrongSfx},
        {"wrong_tile", WrongTile},
        {"domino_tap", DominoTap},
        {"music_loop", MusicLoop},
    };
    return recipes;
}

} // namespace pip::gen
