#pragma once
// How deeply a JSON text nests, found by a flat scan of its brackets before
// any parser or loader sees it: both recurse per level, so a hostile file of
// a million nested lists would exhaust the stack long before a parse error.
// Every data file the game reads passes this check first.
//
// The scan understands strings (with escapes) and the // and /* */ comments
// the hand-written data files allow; it does not validate anything else.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Deeper than any file the game ships (the scene nests 18 levels) by a wide
// margin, shallow enough that every recursive reader stays far from the stack's end.
inline constexpr int kMaxJsonNesting = 64;

struct JsonNestingFault {
    int line = 1;   // of the first bracket past the limit, counted from 1
    int column = 1;
    std::string Describe(int limit = kMaxJsonNesting) const;
};

// The place of the first '[' or '{' that opens level limit + 1, or nothing.
std::optional<JsonNestingFault> FindJsonNestingBeyond(std::string_view text, int limit = kMaxJsonNesting);

} // namespace eng
