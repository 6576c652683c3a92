/*
 * Turns a number into a short text by cutting its magnitude down in steps of a thousand and
 * pairing what is left with an entry of a name or symbol table. The public functions only forward
 * to the double, float and int workers, which check the precision, split off the sign, scale, and
 * hand the result to a digit writer. The fractional workers floor the scaled value at the wanted
 * decimals before writing. Marks, signs and group sizes come from one process-wide culture, read
 * anew on each call, so a culture has to be set before the texts that should use it.
 */
#include "game/flow/short_scale.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace pip {
namespace {

// Digits written for a double, as the number formatting the game was tuned
// with does: beyond 15 significant digits a double's text is noise.
constexpr int kDoubleDigits = 15;

// Built on first use, so it exists even when another static initialiser asks for it. Current and
// SetCurrent both reach this one object.
ShortScaleCulture& CurrentCulture() {
    static ShortScaleCulture culture;
    return culture;
}

// The workers call this before they look at the value, so a negative precision throws even for
// zero and for integers.
void RequirePrecision(int precision) {
    if (precision < 0) throw std::invalid_argument("ShortScale: precision must be 0 or more");
}

// 10^p rounded to a 32-bit float, as the factor is everywhere: past 10^10 it
// is no longer exact, past 10^38 it is infinite, and the cut follows suit.
double Factor(int precision) {
    return static_cast<double>(static_cast<float>(std::pow(10.0, precision)));
}

// Puts separators into a plain run of digits, with sizes applied from the right: "1234567" gives
// "1,234,567" with sizes {3} and "12,34,567" with sizes {3, 2}.
std::string GroupDigits(std::string_view digits, const ShortScaleCulture& c) {
    if (digits.empty() || c.groupSizes.empty()) return std::string(digits);
    // Group boundaries counted from the right.
    std::vector<size_t> cuts;
    size_t fromRight = 0;
    size_t sizeIndex = 0;
    for (;;) {
        const int size = c.groupSizes[sizeIndex];
        // A size of 0 ends the grouping: with {3, 0} the digits left of the first cut stay
        // together, as in "1234,567".
        if (size <= 0) break;
        fromRight += static_cast<size_t>(size);
        // Equality stops too, or "123" with size 3 would get a separator before its first digit.
        if (fromRight >= digits.size()) break;
        cuts.push_back(digits.size() - fromRight);
        // The last size stays in use for the remaining digits.
        if (sizeIndex + 1 < c.groupSizes.size()) ++sizeIndex;
    }
    std::string out;
    out.reserve(digits.size() + cuts.size() * c.groupSeparator.size());
    size_t start = 0;
    // The cuts were gathered right to left, so they are walked backwards to copy the digits left
    // to right.
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
        out.append(digits.substr(start, *it - start));
        out.append(c.groupSeparator);
        start = *it;
    }
    out.append(digits.substr(start));
    return out;
}

// The pattern "#,#." followed by p characters "#": optional digits only, so no
// leading or trailing zeros, and no decimal mark without a fraction digit.
std::string WriteDecimal(double r, int precision, const ShortScaleCulture& c) {
    if (std::isnan(r)) return c.nanSymbol;
    if (std::isinf(r)) return r > 0 ? c.positiveInfinitySymbol : c.negativeInfinitySymbol;
    // Optional digits leave nothing to write for zero: 0.004 cut at precision 2 arrives here as 0
    // and gives an empty text.
    if (r == 0.0) return {};
    const bool negative = r < 0.0;

    // "d.dddddddddddddde±x": the first digit is never 0 for a non-zero value.
    char buf[40];
    // Gives 15 significant digits whatever the size of the value: 1234.5 becomes
    // "1.23450000000000e+03". Only the magnitude is written; the sign is added at the end.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::abs(r), std::chars_format::scientific, kDoubleDigits - 1);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = text.find('e');
    std::string digits;
    digits.reserve(kDoubleDigits + 1);
    for (char ch : text.substr(0, e))
        if (ch != '.') digits.push_back(ch);
    int exponent = 0;
    // from_chars accepts a '-' but no '+', so a plus sign is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    // Where the decimal mark falls in the digit string: 4 for 1234.5, 0 for 0.5, and -1 for 0.05,
    // which needs one zero between the mark and its first digit.
    int integerDigits = exponent + 1;

    // Round the digit string half up at p decimals. The cut already happened
    // on the binary value; this only absorbs its representation error.
    const long keep = static_cast<long>(integerDigits) + precision;
    // The first digit lies more than one place past the last decimal wanted, so the value rounds
    // to zero: 0.004 at precision 1 gives -2 + 1 = -1.
    if (keep < 0) return {};
    if (keep < static_cast<long>(digits.size())) {
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        // Carries by dropping the trailing nines, which would turn into zeros, and raising the
        // digit before them: 1.296 at precision 2 goes from "129" to "12" to "13", written 1.3.
        if (up) {
            while (!digits.empty() && digits.back() == '9') digits.pop_back();
            // All kept digits were nines, or none were kept, so the carry makes a new leading
            // digit one place further left: 9.996 at precision 2 becomes "1" with two integer
            // digits, that is 10.
            if (digits.empty()) {
                digits.push_back('1');
                ++integerDigits;
            } else {
                ++digits.back();
            }
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // Returning before the sign is written means a value rounded away leaves no lone minus sign.
    if (digits.empty()) return {};

    std::string integerPart, fraction;
    if (integerDigits > 0) {
        const size_t n = static_cast<size_t>(integerDigits);
        integerPart = digits.substr(0, std::min(n, digits.size()));
        // Puts back the integer zeros that the carry or the trimming removed: 199.6 at precision 0
        // is down to "2" with three integer digits, so it is filled up to "200".
        if (n > digits.size()) integerPart.append(n - digits.size(), '0');
        if (n < digits.size()) fraction = digits.substr(n);
    } else {
        // The integer part stays empty, so 0.5 is written ".5" and 0.05 is written ".05".
        fraction.assign(static_cast<size_t>(-integerDigits), '0');
        fraction += digits;
    }

    std::string out;
    if (negative) out = c.minusSign;
    out += GroupDigits(integerPart, c);
    if (!fraction.empty()) {
        out += c.decimalMark;
        out += fraction;
    }
    return out;
}

// The pattern "#,#" on a non-zero integer.
std::string WriteInteger(std::int64_t n, const ShortScaleCulture& c) {
    char buf[24];
    // Negating in unsigned arithmetic is defined even for the most negative 64-bit value, whose
    // magnitude does not fit the signed type.
    const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    std::string out = n < 0 ? c.minusSign : std::string();
    out += GroupDigits(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), c);
    return out;
}

// The index is not checked. Callers reach this with at least 1000, so their loop has moved i from
// -1 to 0 or more, and it stops at the last entry.
template <size_t N>
std::string_view Entry(const std::array<std::string_view, N>& table, int index) {
    return table[static_cast<size_t>(index)];
}

// The space is written even beside an empty symbol, so an unscaled 500 reads "500 " with the space
// at its end.
std::string Join(const ShortScaleData& d) {
    std::string out;
    out.reserve(d.value.size() + 1 + d.symbol.size());
    out += d.value;
    out += ' ';
    out += d.symbol;
    return out;
}

// Encodes one code point in one to four bytes: the no-break space U+00A0 becomes C2 A0.
void AppendUtf8(std::string& out, wchar_t wc) {
    const auto cp = static_cast<std::uint32_t>(wc);
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

// Takes only the two marks and the group sizes from the locale; the other fields keep their
// defaults. The result takes effect once it is passed to SetCurrent.
ShortScaleCulture ShortScaleCulture::FromLocale(const std::locale& locale) {
    // The wide facet: narrow separators cannot hold a no-break space.
    const auto& punct = std::use_facet<std::numpunct<wchar_t>>(locale);
    ShortScaleCulture c;
    // AppendUtf8 adds to what is there, so the default mark has to go first.
    c.decimalMark.clear();
    AppendUtf8(c.decimalMark, punct.decimal_point());
    c.groupSeparator.clear();
    AppendUtf8(c.groupSeparator, punct.thousands_sep());
    c.groupSizes.clear();
    for (char size : punct.grouping()) {
        // CHAR_MAX (or anything not positive) ends grouping.
        if (size <= 0 || size == CHAR_MAX) {
            // The 0 is the stop that GroupDigits looks for; without it the size before would
            // repeat.
            c.groupSizes.push_back(0);
            break;
        }
        c.groupSizes.push_back(size);
    }
    return c;
}

const ShortScaleCulture& ShortScaleCulture::Current() { return CurrentCulture(); }

// Overwrites the object in place, so a reference obtained earlier from Current shows the new
// culture as well.
void ShortScaleCulture::SetCurrent(ShortScaleCulture culture) { CurrentCulture() = std::move(culture); }

// With precision 2 and a start of 1000, 1234567 is scaled twice to 1.234567, then floor(123.4567)
// / 100 gives 1.23 with the second table entry.
ShortScaleData ShortScale::ParseDoubleInternal(double value, const int& precision, double startShortScale,
                                               bool useSymbol) {
    RequirePrecision(precision);
    const double factor = Factor(precision);
    const ShortScaleCulture& culture = ShortScaleCulture::Current();
    int sign;
    // From here on the value is a magnitude, so the thresholds work alike for both signs.
    if (value < 0.0) {
        value = -value;
        sign = -1;
    } else if (value > 0.0) {
        sign = 1;
    } else {
        return {"0", ""}; // zero, and NaN, which compares neither way
    }
    // The start can raise the threshold but not lower it below 1000: with a start of 1000000,
    // 12345 is still written in full.
    if (value < 1000.0 || value < startShortScale) {
        // The sign goes in before the floor, so negative values are cut away from zero: at
        // precision 2, 1.234 gives 1.23 but -1.234 gives -1.24.
        return {WriteDecimal(std::floor(sign * value * factor) / factor, precision, culture), ""};
    }
    const int last = useSymbol ? static_cast<int>(ShortScaleSymbolReference.size()) - 1
                               : static_cast<int>(ShortScaleReference.size()) - 1;
    int i = -1;
    // Multiplying by 0.001, not dividing by 1000: the two differ in the last
    // bit, and the cut below can turn that bit into a whole last digit.
    while (i < last && value >= 1000.0) {
        ++i;
        value *= 0.001;
    }
    // Past the last entry the scaling stops, so a very large value keeps 1000 or more in front of
    // that entry.
    const std::string_view symbol = useSymbol ? Entry(ShortScaleSymbolReference, i) : Entry(ShortScaleReference, i);
    return {WriteDecimal(std::floor(sign * value * factor) / factor, precision, culture), std::string(symbol)};
}

// Follows the double worker, but scales in 32 bits, so the same number may end in a different last
// digit there.
ShortScaleData ShortScale::ParseFloatInternal(float value, int precision, float startShortScale, bool useSymbol) {
    RequirePrecision(precision);
    const double factor = Factor(precision);
    const ShortScaleCulture& culture = ShortScaleCulture::Current();
    int sign;
    if (value < 0.0f) {
        value = -value;
        sign = -1;
    } else if (value > 0.0f) {
        sign = 1;
    } else {
        return {"0", ""};
    }
    // The signed value is formed in 32 bits and only then widened.
    auto cut = [&](float v) {
        const double widened = static_cast<double>(static_cast<float>(sign) * v);
        return std::floor(factor * widened) / factor;
    };
    if (value < 1000.0f || value < startShortScale) return {WriteDecimal(cut(value), precision, culture), ""};
    const int last = useSymbol ? static_cast<int>(ShortScaleSymbolReference.size()) - 1
                               : static_cast<int>(ShortScaleReference.size()) - 1;
    int i = -1;
    while (i < last && value >= 1000.0f) {
        ++i;
        // The suffix keeps the product in 32 bits; a double factor would round differently.
        value *= 0.001f;
    }
    const std::string_view symbol = useSymbol ? Entry(ShortScaleSymbolReference, i) : Entry(ShortScaleReference, i);
    return {WriteDecimal(cut(value), precision, culture), std::string(symbol)};
}

// Writes whole numbers only: the precision is checked but does not change the text.
ShortScaleData ShortScale::ParseIntInternal(std::int32_t value, const int& precision, std::int32_t startShortScale,
                                            bool useSymbol) {
    RequirePrecision(precision);
    const ShortScaleCulture& culture = ShortScaleCulture::Current();
    // 64 bits so that the most negative 32-bit value has a magnitude.
    std::int64_t v = value;
    int sign;
    if (v < 0) {
        v = -v;
        sign = -1;
    } else if (v > 0) {
        sign = 1;
    } else {
        return {"0", ""};
    }
    if (v < 1000 || v < startShortScale) return {WriteInteger(sign * v, culture), ""};
    const int last = useSymbol ? static_cast<int>(ShortScaleSymbolReference.size()) - 1
                               : static_cast<int>(ShortScaleReference.size()) - 1;
    int i = -1;
    // The value is at least 1000 here, so one step is always due. 2147483647 takes three, through
    // 2147483 and 2147 to 2, if the table is that long.
    do {
        ++i;
        // The conversion back to an integer drops the fraction of the magnitude, so -1999 gives
        // -1, where the double worker at precision 0 gives -2. The result stays at least 1, as
        // WriteInteger needs.
        v = static_cast<std::int64_t>(static_cast<double>(static_cast<float>(v)) * 0.001);
    } while (i != last && v > 999);
    const std::string_view symbol = useSymbol ? Entry(ShortScaleSymbolReference, i) : Entry(ShortScaleReference, i);
    return {WriteInteger(sign * v, culture), std::string(symbol)};
}

std::string ShortScale::ParseDouble(double value, const int& precision, double startShortScale, bool useSymbol) {
    return Join(ParseDoubleInternal(value, precision, startShortScale, useSymbol));
}

ShortScaleData ShortScale::ParseDoubleSplit(double value, const int& precision, const double& startShortScale,
                                            const bool& useSymbol) {
    return ParseDoubleInternal(value, precision, startShortScale, useSymbol);
}

// Replaces both parts of the caller's data. The worker runs first, so data is left as it was if
// the precision is refused.
void ShortScale::ParseDoubleSplit(double value, ShortScaleData& data, const int& precision,
                                  const double& startShortScale, const bool& useSymbol) {
    data = ParseDoubleInternal(value, precision, startShortScale, useSymbol);
}

std::string ShortScale::ParseFloat(float value, const int& precision, const float& startShortScale,
                                   const bool& useSymbol) {
    return Join(ParseFloatInternal(value, precision, startShortScale, useSymbol));
}

ShortScaleData ShortScale::ParseFloatSplit(float value, const int& precision, const float& startShortScale,
                                           const bool& useSymbol) {
    return ParseFloatInternal(value, precision, startShortScale, useSymbol);
}

void ShortScale::ParseFloatSplit(float value, ShortScaleData& data, const int& precision,
                                 const float& startShortScale, const bool& useSymbol) {
    data = ParseFloatInternal(value, precision, startShortScale, useSymbol);
}

std::string ShortScale::ParseInt(std::int32_t value, const int& precision, const std::int32_t& startShortScale,
                                 const bool& useSymbol) {
    return Join(ParseIntInternal(value, precision, startShortScale, useSymbol));
}

// Keeps number and symbol apart, without the space that ParseInt puts between them.
ShortScaleData ShortScale::ParseIntSplit(std::int32_t value, const int& precision,
                                         const std::int32_t& startShortScale, const bool& useSymbol) {
    return ParseIntInternal(value, precision, startShortScale, useSymbol);
}

void ShortScale::ParseIntSplit(std::int32_t value, ShortScaleData& data, const int& precision,
                               const std::int32_t& startShortScale, const bool& useSymbol) {
    data = ParseIntInternal(value, precision, startShortScale, useSymbol);
}

} // namespace pip
