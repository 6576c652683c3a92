#pragma once
// Short-scale notation for the numbers the player sees. Below a threshold a
// number is written in full, digit-grouped, with at most `precision` decimals
// cut toward minus infinity (never rounded up); at or above it the number is
// scaled down by 1000 until it is below 1000 (or the table runs out) and the
// power of 1000 taken out is named ("million") or abbreviated ("M").
//
// Number texts follow ShortScaleCulture::Current(): group separator, group
// sizes, decimal mark and minus sign. A fraction that rounds away writes no
// decimal mark, an integer part of 0 writes no digit (".5"), and a number that
// is 0 after the cut writes nothing at all. Arithmetic is pinned (32-bit
// factor, multiplication by 0.001, 15 significant digits when writing a
// double) so every form gives the same text on every platform.
//
// A negative precision throws std::invalid_argument, whatever the value.
#include <array>
#include <cstdint>
#include <locale>
#include <string>
#include <string_view>
#include <vector>

namespace pip {

struct ShortScaleData {
    std::string value;   // the number text
    std::string symbol;  // name or symbol of the power of 1000 taken out, or empty
    bool operator==(const ShortScaleData&) const = default;
};

// How digits are written. The default is the neutral culture the game was
// tuned with: "1,234,567.5", minus "-".
struct ShortScaleCulture {
    std::string groupSeparator = ",";
    std::string decimalMark = ".";
    std::string minusSign = "-";
    // Sizes of digit groups from the decimal mark leftward; the last repeats,
    // a size of 0 leaves the remaining digits ungrouped, empty means no grouping.
    std::vector<int> groupSizes = {3};
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";

    // Separators and grouping of a C++ locale (UTF-8 encoded); the minus sign
    // and the symbols keep their defaults, which locales do not describe.
    static ShortScaleCulture FromLocale(const std::locale& locale);
    // Main thread only: the app sets it once at start, tests set their own.
    static const ShortScaleCulture& Current();
    static void SetCurrent(ShortScaleCulture culture);
};

class ShortScale {
public:
    // Entry i names 1000 to the power i + 1.
    static constexpr std::array<std::string_view, 101> ShortScaleReference = {
        "thousand", "million", "billion", "trillion", "quadrillion", "quintillion", "sextillion",
        "septillion", "octillion", "nonillion", "decillion", "undecillion", "duodecillion",
        "tredecillion", "quattuordecillion", "quindecillion", "sexdecillion", "septendecillion",
        "octodecillion", "novemdecillion", "vigintillion", "unvigintillion", "duovigintillion",
        "trevigintillion", "quattuorvigintillion", "quinvigitillion", "sexvigintillion",
        "septenvigitillion", "octovigintillion", "novemvigitillion", "trigintillion",
        "untrigintillion", "duotrigintillion", "tretrigintillion", "quattuortrigintillion",
        "quintrigintillion", "sextrigintillion", "septentrigintillion", "octotrigintillion",
        "novemtrigintillion", "quadragintillion", "unquadragintillion", "duoquadragintillion",
        "trequadragintillion", "quattuorquadragintillion", "quinquadragintillion",
        "sexquadragintillion", "septenquadragintillion", "octoquadragintillion",
        "novemquadragintillion", "quinquagintillion", "unquinquagintillion", "duoquinquagintillion",
        "trequinquagintillion", "quattuorquinquagintillion", "quinquinquagintillion",
        "sexquinquagintillion", "septenquinquagintillion", "octoquinquagintillion",
        "novemquinquagintillion", "sexagintillion", "unsexagintillion", "duosexagintillion",
        "tresexagintillion", "quattuorsexagintillion", "quinsexagintillion", "sexsexagintillion",
        "septensexagintillion", "octosexagintillion", "novemsexagintillion", "septuagintillion",
        "unseptuagintillion", "duoseptuagintillion", "treseptuagintillion",
        "quattuorseptuagintillion", "quinseptuagintillion", "sexseptuagintillion",
        "septenseptuagintillion", "octoseptuagintillion", "novemseptuagintillion", "octogintillion",
        "unoctogintillion", "duooctogintillion", "treoctogintillion", "quattuoroctogintillion",
        "quinoctogintillion", "sexoctogintillion", "septenoctogintillion", "octooctogintillion",
        "novemoctogintillion", "nonagintillion", "unnonagintillion", "duononagintillion",
        "trenonagintillion", "quattuornonagintillion", "quinnonagintillion", "sexnonagintillion",
        "septennonagintillion", "octononagintillion", "novemnonagintillion", "centillion",
    };
    static constexpr std::array<std::string_view, 11> ShortScaleSymbolReference = {
        "K", "M", "B", "T", "q", "Q", "s", "S", "O", "N", "D",
    };

    // Number text, one blank, symbol (so the text ends in a blank when there is no symbol).
    static std::string ParseDouble(double value, const int& precision, double startShortScale, bool useSymbol);
    static ShortScaleData ParseDoubleSplit(double value, const int& precision, const double& startShortScale,
                                           const bool& useSymbol);
    static void ParseDoubleSplit(double value, ShortScaleData& data, const int& precision,
                                 const double& startShortScale, const bool& useSymbol);

    // As the double forms, in 32-bit float arithmetic.
    static std::string ParseFloat(float value, const int& precision, const float& startShortScale,
                                  const bool& useSymbol);
    static ShortScaleData ParseFloatSplit(float value, const int& precision, const float& startShortScale,
                                          const bool& useSymbol);
    static void ParseFloatSplit(float value, ShortScaleData& data, const int& precision,
                                const float& startShortScale, const bool& useSymbol);

    // Integers never show decimals; each division by 1000 truncates, after
    // rounding the value to the nearest 32-bit float.
    static std::string ParseInt(std::int32_t value, const int& precision, const std::int32_t& startShortScale,
                                const bool& useSymbol);
    static ShortScaleData ParseIntSplit(std::int32_t value, const int& precision,
                                        const std::int32_t& startShortScale, const bool& useSymbol);
    static void ParseIntSplit(std::int32_t value, ShortScaleData& data, const int& precision,
                              const std::int32_t& startShortScale, const bool& useSymbol);

private:
    static ShortScaleData ParseDoubleInternal(double value, const int& precision, double startShortScale,
                                              bool useSymbol);
    static ShortScaleData ParseFloatInternal(float value, int precision, float startShortScale, bool useSymbol);
    static ShortScaleData ParseIntInternal(std::int32_t value, const int& precision, std::int32_t startShortScale,
                                           bool useSymbol);
};

} // namespace pip
