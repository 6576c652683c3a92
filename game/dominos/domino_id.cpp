/*
 * Cuts ids at their underscores and converts between numbers and text. ParseId takes both parts
 * first and then parses each strictly, so one bad part rejects the whole id.
 */
#include "game/dominos/domino_id.h"

#include <charconv>

namespace pip {

// The view points into the caller's characters, so it must not outlive them.
std::optional<std::string_view> IdFirstPart(std::string_view id) {
    const size_t cut = id.find('_');
    if (cut == std::string_view::npos) return std::nullopt;
    return id.substr(0, cut);
}

std::optional<std::string_view> IdSecondPart(std::string_view id) {
    const size_t cut = id.find('_');
    if (cut == std::string_view::npos) return std::nullopt;
    std::string_view rest = id.substr(cut + 1);
    // Anything after a second underscore is dropped: "3_5_7" gives "5", while "3_" gives an empty
    // text, which ParseInt then refuses.
    return rest.substr(0, rest.find('_'));
}

namespace {

std::optional<int32_t> ParseInt(std::string_view text) {
    int32_t v = 0;
    // from_chars takes a leading '-' but no '+' or blanks; the whole text must be the number.
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || err != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

} // namespace

std::optional<std::pair<int32_t, int32_t>> ParseId(std::string_view id) {
    const auto a = IdFirstPart(id);
    const auto b = IdSecondPart(id);
    if (!a || !b) return std::nullopt;
    const auto x = ParseInt(*a);
    const auto y = ParseInt(*b);
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
}

std::string DecimalText(float value) {
    // Ample for a float's shortest form, even with sign and exponent.
    char buf[32];
    const auto [end, err] = std::to_chars(buf, buf + sizeof buf, value);
    if (err != std::errc{}) return {};
    return std::string(buf, end);
}

} // namespace pip
