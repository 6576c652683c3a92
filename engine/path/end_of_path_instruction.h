#pragma once
// What a distance query does with a distance beyond either end of a path.
// The numeric values are the ones scene data uses.

namespace eng {

enum class EndOfPathInstruction {
    Loop = 0,     // wrap: past the end continues from the start
    Reverse = 1,  // ping-pong: past the end travels back toward the start
    Stop = 2,     // clamp to the first or last point
};

} // namespace eng
