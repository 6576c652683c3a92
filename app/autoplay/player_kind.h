#pragma once
// The kinds of player the bot can be: one bot, set differently. Each setting
// is how a person of that kind plays: how late they react, how long they
// look at the tiles, how fast their finger moves, how fast they tap, how
// they choose a tile, and what distracts them.
#include <optional>
#include <string>
#include <string_view>

namespace pip {

enum class PlayerKind { Quick, Slow, Literal, Distracted };

struct PlayerStyle {
    PlayerKind kind = PlayerKind::Quick;
    // Seconds between seeing something and the finger acting on it.
    float reactionSeconds = 0.1f;
    // Seconds spent looking at the tiles before tapping one (drawn anew for each tile).
    float tileSecondsMin = 0.35f;
    float tileSecondsMax = 0.35f;
    // The finger's speed across the screen while steering, in window pixels
    // a second (drawn anew for each stroke).
    float dragPixelsPerSecondMin = 2500.0f;
    float dragPixelsPerSecondMax = 2500.0f;
    // Finale taps a second (drawn anew for each tap).
    float tapsPerSecondMin = 10.0f;
    float tapsPerSecondMax = 10.0f;
    // Looks one tile further: of the tiles whose first number fits, prefers
    // one that a tile still on the panel can follow. Off: the first that fits.
    bool thinksAhead = true;
    // Holds to the line it has chosen while another is no better, and
    // changes it whole: a player who reacts slowly commits to a side of a
    // block rather than weighing both sides afresh at every look.
    bool holdsToLine = false;
    // Mid-run: opens the settings panel for this long (0: never), and loses
    // the window's focus for this long (0: never).
    float settingsSeconds = 0.0f;
    float unfocusedSeconds = 0.0f;
};

PlayerStyle StyleOf(PlayerKind kind);
// "quick", "slow", "literal", "distracted".
std::optional<PlayerKind> ParsePlayerKind(std::string_view name);
const char* PlayerKindName(PlayerKind kind);

} // namespace pip
