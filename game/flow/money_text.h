#pragma once
// The text form of the stored money total. Written the same on every device
// (the shortest text that reads back to the same double, '.' as decimal
// point), so a change of the device's number culture can no longer corrupt
// it. Totals written by earlier builds in the culture's general number format
// (its decimal mark, group separators, minus sign, an exponent) are still read.
#include <optional>
#include <string>
#include <string_view>

namespace pip {

// The marks of the number culture the earlier texts were written in.
struct NumberMarks {
    std::string decimalMark = ".";
    std::string groupSeparator = ",";
    std::string minusSign = "-";
};

std::string FormatStoredMoney(double value);

// Tries the culture-independent form first, then the culture's general format.
// Empty when neither reads the whole text (surrounding blanks allowed), and
// for texts of amounts that are not finite ("nan", "inf", "1e999").
std::optional<double> ParseStoredMoney(std::string_view text, const NumberMarks& earlierFormat = {});

} // namespace pip
