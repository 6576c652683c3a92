#pragma once
// The text form of the stored money total. Written the same on every device
// (shortest text that reads back to the same double, '.' as decimal point),
// so a change of the device locale can no longer corrupt it. Totals written by
// earlier builds in the locale's general number format (its decimal separator,
// thousands separators, exponent) are still read.
#include <locale>
#include <optional>
#include <string>
#include <string_view>

namespace pip {

std::string FormatStoredMoney(double value);

// Tries the locale-independent form first, then the given locale's general
// format. Empty when neither reads the whole text (surrounding blanks allowed).
std::optional<double> ParseStoredMoney(std::string_view text, const std::locale& locale = std::locale());

} // namespace pip
