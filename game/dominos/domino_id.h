#pragma once
// Domino ids ("A_B") as text, and the plain decimal text the puzzle's log
// lines write numbers in.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pip {

// The text before the first "_"; nullopt when there is none.
std::optional<std::string_view> IdFirstPart(std::string_view id);
// The text between the first and the second "_" (or the end); nullopt without a "_".
std::optional<std::string_view> IdSecondPart(std::string_view id);
// Both parts as decimal 32-bit integers; nullopt when either does not parse
// in full (signs, blanks and overflow included).
std::optional<std::pair<int32_t, int32_t>> ParseId(std::string_view id);

// The shortest text that reads back as the same float ("-117", "0.5").
std::string DecimalText(float value);

} // namespace pip
