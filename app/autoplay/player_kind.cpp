/*
 * Turns a player kind into its settings, and converts kinds to and from their names. StyleOf
 * starts from the PlayerStyle defaults and overrides only what sets a kind apart, so editing a
 * default also changes the kinds that leave it alone.
 */
#include "app/autoplay/player_kind.h"

namespace pip {

PlayerStyle StyleOf(PlayerKind kind) {
    PlayerStyle s;
    s.kind = kind;
    switch (kind) {
    case PlayerKind::Quick: break;
    case PlayerKind::Slow:
    case PlayerKind::Distracted:
        // The distracted player is a person at human speed who also looks
        // away: the settings opened mid-run, the window left for a while.
        if (kind == PlayerKind::Distracted) {
            s.settingsSeconds = 5.0f;
            s.unfocusedSeconds = 3.0f;
        }
        s.reactionSeconds = 0.4f;
        s.holdsToLine = true;
        s.tileSecondsMin = 3.0f;
        s.tileSecondsMax = 8.0f;
        s.dragPixelsPerSecondMin = 100.0f;
        s.dragPixelsPerSecondMax = 400.0f;
        s.tapsPerSecondMin = 4.0f;
        s.tapsPerSecondMax = 6.0f;
        break;
    case PlayerKind::Literal: s.thinksAhead = false; break;
    }
    return s;
}

// Matching is exact and case-sensitive: "Quick" gives nullopt, and the caller decides what to do
// with it.
std::optional<PlayerKind> ParsePlayerKind(std::string_view name) {
    if (name == "quick") return PlayerKind::Quick;
    if (name == "slow") return PlayerKind::Slow;
    if (name == "literal") return PlayerKind::Literal;
    if (name == "distracted") return PlayerKind::Distracted;
    return std::nullopt;
}

const char* PlayerKindName(PlayerKind kind) {
    switch (kind) {
    case PlayerKind::Quick: return "quick";
    case PlayerKind::Slow: return "slow";
    case PlayerKind::Literal: return "literal";
    case PlayerKind::Distracted: return "distracted";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "quick";
}

} // namespace pip
