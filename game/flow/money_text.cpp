#include "game/flow/money_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace pip {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// from_chars takes no leading '+'; a second sign after it stays invalid.
std::optional<double> ParseWhole(std::string_view s) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

bool StartsWithAt(std::string_view s, size_t at, std::string_view mark) {
    return !mark.empty() && s.substr(at).starts_with(mark);
}

// Rewrites a number in the culture's general format into the plain form:
// group separators of the integer part dropped, the culture's decimal mark
// and minus sign turned into '.' and '-'. The decimal mark is tested before
// the group separator, so a culture that uses one text for both reads it as
// the decimal mark.
std::optional<double> ParseInCulture(std::string_view s, const NumberMarks& marks) {
    std::string plain;
    plain.reserve(s.size());
    bool inIntegerPart = true;
    bool sawDigit = false;
    size_t i = 0;
    if (StartsWithAt(s, 0, marks.minusSign)) {
        plain.push_back('-');
        i = marks.minusSign.size();
    }
    while (i < s.size()) {
        if (StartsWithAt(s, i, marks.decimalMark)) {
            if (!inIntegerPart) return std::nullopt;
            inIntegerPart = false;
            plain.push_back('.');
            i += marks.decimalMark.size();
            continue;
        }
        if (inIntegerPart && StartsWithAt(s, i, marks.groupSeparator)) {
            const size_t next = i + marks.groupSeparator.size();
            // A separator sits between digits of the integer part only.
            if (!sawDigit || next >= s.size() || !IsDigit(s[next])) return std::nullopt;
            i = next;
            continue;
        }
        const char c = s[i];
        if (c == 'e' || c == 'E') {
            inIntegerPart = false;
            plain.push_back(c);
            ++i;
            if (StartsWithAt(s, i, marks.minusSign)) {
                plain.push_back('-');
                i += marks.minusSign.size();
            }
            continue;
        }
        if (IsDigit(c)) sawDigit = true;
        plain.push_back(c);
        ++i;
    }
    return ParseWhole(plain);
}

} // namespace

std::string FormatStoredMoney(double value) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

std::optional<double> ParseStoredMoney(std::string_view text, const NumberMarks& earlierFormat) {
    const std::string_view s = Trim(text);
    std::optional<double> v = ParseWhole(s);
    if (!v) v = ParseInCulture(s, earlierFormat);
    // "nan" and "inf" read as doubles but are no amount of money: taken as the
    // total they would be saved back and reported as such.
    if (v && !std::isfinite(*v)) return std::nullopt;
    return v;
}

} // namespace pip
