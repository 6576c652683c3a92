/*
 * Pins down, digit by digit, how amounts become short text such as "1.234 M" in double, float and
 * 32-bit integer arithmetic. A value that reaches the threshold is divided by 1000 repeatedly,
 * each division moving one entry along a table of symbols or names; the result is cut rather than
 * rounded, then written with the current culture's separators. That culture is shared state which
 * a conversion reads without being passed it, so the fixture resets it around each test and the
 * culture tests set it before converting. Expected strings are compared whole, including the space
 * that joins number and symbol even when there is no symbol.
 */
#include "game/flow/short_scale.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <ostream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace pip {

// GoogleTest finds this by argument-dependent lookup in the namespace of ShortScaleData, so it has
// to stay outside the unnamed namespace below. The quotes make an empty symbol or a trailing space
// visible in a failure message.
void PrintTo(const ShortScaleData& d, std::ostream* os) { *os << "{\"" << d.value << "\", \"" << d.symbol << "\"}"; }

namespace {

// Every test starts from, and leaves behind, the neutral culture.
class ShortScaleTest : public ::testing::Test {
protected:
    // An empty initialiser means the default culture: comma between groups of three, full stop as
    // decimal mark.
    void SetUp() override { ShortScaleCulture::SetCurrent({}); }
    // Runs even when a test stops early on a failed ASSERT, so a culture set halfway through
    // cannot leak into the next test.
    void TearDown() override { ShortScaleCulture::SetCurrent({}); }
};

// The text is the whole joined output: a value below the threshold keeps its trailing space, as in
// "0 ".
struct MoneyCase {
    double value;
    int precision;
    const char* text;
};

// Readable case names in test listings (the default prints the raw bytes).
void PrintTo(const MoneyCase& c, std::ostream* os) { *os << c.value << " p" << c.precision << " -> \"" << c.text << "\""; }

class ShortScaleMoneyText : public ShortScaleTest, public ::testing::WithParamInterface<MoneyCase> {};

// The money texts' settings: threshold one million, symbols.
TEST_P(ShortScaleMoneyText, ParseDouble) {
    const MoneyCase& c = GetParam();
    // With 1,234,567 the threshold is reached, two divisions by 1000 leave 1.234567, and cutting
    // to three decimals gives "1.234 M".
    EXPECT_EQ(ShortScale::ParseDouble(c.value, c.precision, 1'000'000.0, true), c.text);
}

// Cutting goes downwards, so 1,234,567 gives 1.234 but -1,234,567 gives -1.235. A zero whole part
// is not written: 0.5 gives ".5 ", and 0.0004, with no digit left at all, gives just the joining
// space, while an exact zero still prints "0 ". The symbols end at D for 1000^11, so 1e36 stays at
// 1,000 D.
INSTANTIATE_TEST_SUITE_P(Table, ShortScaleMoneyText,
                         ::testing::Values(MoneyCase{0, 3, "0 "},
                                           MoneyCase{0.5, 3, ".5 "},
                                           MoneyCase{1234.5678, 3, "1,234.567 "},
                                           MoneyCase{999'999.9999, 3, "999,999.999 "},
                                           MoneyCase{1'000'000, 3, "1 M"},
                                           MoneyCase{1'234'567, 3, "1.234 M"},
                                           MoneyCase{999'999'999, 3, "999.999 M"},
                                           MoneyCase{2'500'000'000, 3, "2.5 B"},
                                           MoneyCase{-1'234'567, 3, "-1.235 M"},
                                           MoneyCase{0.0004, 3, " "},
                                           MoneyCase{1e36, 3, "1,000 D"},
                                           MoneyCase{1234.9, 0, "1,234 "},
                                           MoneyCase{1'500'000, 0, "1 M"},
                                           // Beyond the table's own rows:
                                           MoneyCase{-0.0004, 3, "-.001 "},   // negatives cut away from zero
                                           MoneyCase{-0.0, 3, "0 "},
                                           MoneyCase{std::nan(""), 3, "0 "},
                                           MoneyCase{999.9999, 3, "999.999 "},
                                           MoneyCase{1e9, 3, "1 B"},
                                           MoneyCase{1e33, 3, "1 D"},
                                           MoneyCase{0.1, 5, ".1 "},          // no trailing zeros
                                           MoneyCase{12.004, 2, "12 "}));     // no decimal mark without a digit

TEST_F(ShortScaleTest, NameTableAndThresholds) {
    EXPECT_EQ(ShortScale::ParseDouble(1'234'567, 3, 1'000'000, false), "1.234 million");
    // The names go further than the symbols: 1e36 is 1000^12 and has a name of its own, where the
    // symbol form has to stop at "1,000 D".
    EXPECT_EQ(ShortScale::ParseDouble(1e36, 0, 1'000'000, false), "1 undecillion");
    // The name table runs to 1000^101, well past the symbols.
    EXPECT_EQ(ShortScale::ParseDouble(1e303, 0, 0, false), "1 centillion");
    // Past the last name the number itself grows: 2e306 is 2,000 times 1000^101.
    EXPECT_EQ(ShortScale::ParseDouble(2e306, 0, 0, false), "2,000 centillion");

    // A threshold below 1000 has no effect: values below 1000 are never divided.
    for (double threshold : {0.0, -5.0, 999.0}) {
        EXPECT_EQ(ShortScale::ParseDouble(999.5, 3, threshold, true), "999.5 ");
        EXPECT_EQ(ShortScale::ParseDouble(1500, 3, threshold, true), "1.5 K");
    }
    // A high threshold writes large values in full.
    EXPECT_EQ(ShortScale::ParseDouble(123'456'789, 0, 1e12, true), "123,456,789 ");

    // The sizes are asserted, not just expected, because the indexing below would run out of
    // bounds on a shorter table. Entry i stands for 1000^(i+1), so index 0 is a thousand and index
    // 100 is 1000^101.
    ASSERT_EQ(ShortScale::ShortScaleReference.size(), 101u);
    ASSERT_EQ(ShortScale::ShortScaleSymbolReference.size(), 11u);
    EXPECT_EQ(ShortScale::ShortScaleReference[0], "thousand");
    EXPECT_EQ(ShortScale::ShortScaleReference[25], "quinvigitillion");
    EXPECT_EQ(ShortScale::ShortScaleReference[100], "centillion");
    // These two neighbours differ only in case, 1000^5 against 1000^6, so symbols must never be
    // compared or changed without regard to case.
    EXPECT_EQ(ShortScale::ShortScaleSymbolReference[4], "q");
    EXPECT_EQ(ShortScale::ShortScaleSymbolReference[5], "Q");
}

TEST_F(ShortScaleTest, SplitFormsGiveBothPartsUnjoined) {
    EXPECT_EQ(ShortScale::ParseDoubleSplit(2'500'000'000.0, 3, 1e6, true), (ShortScaleData{"2.5", "B"}));
    EXPECT_EQ(ShortScale::ParseFloatSplit(1234.5f, 1, 1e6f, true), (ShortScaleData{"1,234.5", ""}));
    EXPECT_EQ(ShortScale::ParseIntSplit(7'000'000, 0, 1'000'000, false), (ShortScaleData{"7", "million"}));

    // Filled beforehand to show that the forms writing into an existing object replace both
    // fields, even when the result is two empty strings. The same object is reused below, where
    // the "M" must likewise give way to an empty symbol.
    ShortScaleData data{"stale", "stale"};
    ShortScale::ParseDoubleSplit(0.0004, data, 3, 1e6, true);
    EXPECT_EQ(data, (ShortScaleData{"", ""}));
    ShortScale::ParseFloatSplit(2e6f, data, 3, 1e6f, true);
    EXPECT_EQ(data, (ShortScaleData{"2", "M"}));
    ShortScale::ParseIntSplit(0, data, 3, 1'000'000, true);
    EXPECT_EQ(data, (ShortScaleData{"0", ""}));
}

TEST_F(ShortScaleTest, FloatFormWorksInThirtyTwoBits) {
    // 999,999.9999 is 1,000,000 as a float, so it reaches the threshold.
    EXPECT_EQ(ShortScale::ParseFloat(999'999.9999f, 3, 1e6f, true), "1 M");
    // The same literal stays below the threshold in double precision. Floats just under a million
    // are 0.0625 apart, which is why the float form above sees a full million.
    EXPECT_EQ(ShortScale::ParseDouble(999'999.9999, 3, 1e6, true), "999,999.999 ");
    EXPECT_EQ(ShortScale::ParseFloat(1234.5678f, 3, 1e6f, true), "1,234.567 ");
    EXPECT_EQ(ShortScale::ParseFloat(1'234'567.0f, 3, 1e6f, true), "1.234 M");
    EXPECT_EQ(ShortScale::ParseFloat(-1'234'567.0f, 3, 1e6f, true), "-1.235 M");
    // The float nearest 0.001 is a little above it: two scalings leave
    // 2.0000002, and a negative value is cut away from zero.
    EXPECT_EQ(ShortScale::ParseFloat(-2e6f, 3, 1e6f, true), "-2.001 M");
    EXPECT_EQ(ShortScale::ParseDouble(-2e6, 3, 1e6, true), "-2 M");
    EXPECT_EQ(ShortScale::ParseFloat(0.0f, 3, 1e6f, true), "0 ");
    EXPECT_EQ(ShortScale::ParseFloat(std::nanf(""), 3, 1e6f, true), "0 ");
    // Close to the largest float, about 3.4e38: the divisions stop at 1000^11 and leave 300,000.
    EXPECT_EQ(ShortScale::ParseFloat(3e38f, 0, 1e6f, true), "300,000 D");
}

TEST_F(ShortScaleTest, IntFormTruncatesEveryDivisionAndNeverShowsDecimals) {
    struct Case {
        std::int32_t value;
        std::int32_t threshold;
        const char* text;
    };
    // Each division drops its remainder towards zero: 1,999,999 becomes 1,999, then 1. Negative
    // values therefore give "-1 M" where the double form gives "-1.235 M". Both ends of the range
    // are listed because the minimum has no positive counterpart in 32 bits.
    const Case cases[] = {
        {0, 1'000'000, "0 "},
        {999, 0, "999 "},
        {5'000, 1'000'000, "5,000 "},
        {1'000'000, 1'000'000, "1 M"},
        {1'999'999, 1'000'000, "1 M"},
        {123'456'789, 1'000'000, "123 M"},  // rounded to a float before the first division
        {-1'234'567, 1'000'000, "-1 M"},
        {std::numeric_limits<std::int32_t>::max(), 1'000'000, "2 B"},
        {std::numeric_limits<std::int32_t>::min(), 1'000'000, "-2 B"},
        {-999, 0, "-999 "},
    };
    for (const Case& c : cases) {
        // Precision 3 is passed on purpose: the expected texts still have no decimals.
        EXPECT_EQ(ShortScale::ParseInt(c.value, 3, c.threshold, true), c.text) << c.value;
    }
}

TEST_F(ShortScaleTest, NegativePrecisionIsRefusedByEveryForm) {
    ShortScaleData data;
    // Refused before the value is looked at, zero included.
    for (double v : {0.0, 12.5, 5e9}) {
        EXPECT_THROW(ShortScale::ParseDouble(v, -1, 1e6, true), std::invalid_argument);
        EXPECT_THROW(ShortScale::ParseDoubleSplit(v, -1, 1e6, true), std::invalid_argument);
        EXPECT_THROW(ShortScale::ParseDoubleSplit(v, data, -3, 1e6, true), std::invalid_argument);
        EXPECT_THROW(ShortScale::ParseFloat(static_cast<float>(v), -1, 1e6f, true), std::invalid_argument);
        EXPECT_THROW(ShortScale::ParseFloatSplit(static_cast<float>(v), data, -1, 1e6f, true), std::invalid_argument);
        // Divided by 10 because 5e9 does not fit in 32 bits, and converting an out-of-range double
        // to an integer is undefined; 5e8 fits.
        EXPECT_THROW(ShortScale::ParseInt(static_cast<std::int32_t>(v / 10), -1, 1'000'000, true), std::invalid_argument);
        EXPECT_THROW(ShortScale::ParseIntSplit(static_cast<std::int32_t>(v / 10), -2, 1'000'000, true), std::invalid_argument);
    }
}

TEST_F(ShortScaleTest, CurrentCultureSetsSeparatorsGroupingAndMinus) {
    struct Case {
        ShortScaleCulture culture;
        double value;
        const char* text;
    };
    ShortScaleCulture comma;
    comma.groupSeparator = ".";
    comma.decimalMark = ",";
    // A minus sign that takes three bytes in UTF-8, so the sign has to be handled as a string and
    // not as one char.
    comma.minusSign = "\u2212";
    ShortScaleCulture indian;
    // Sizes count from the decimal mark leftwards and the last one repeats: 789, then 56, 34 and
    // 12.
    indian.groupSizes = {3, 2};
    ShortScaleCulture firstGroupOnly;
    // A zero ends the grouping, so all digits left of the first group stay together.
    firstGroupOnly.groupSizes = {3, 0};
    ShortScaleCulture ungrouped;
    ungrouped.groupSizes = {};
    const Case cases[] = {
        {comma, 1'234'567.891, "1.234.567,891 "},
        {comma, -0.25, "\u2212,25 "},
        {indian, 123'456'789, "12,34,56,789 "},
        {firstGroupOnly, 123'456'789, "123456,789 "},
        {ungrouped, 123'456'789.5, "123456789.5 "},
    };
    for (const Case& c : cases) {
        ShortScaleCulture::SetCurrent(c.culture);
        // The threshold of 1e12 keeps these values undivided, so the grouping of the full number
        // shows.
        EXPECT_EQ(ShortScale::ParseDouble(c.value, 3, 1e12, true), c.text);
    }
    // Needed again because the loop leaves its last culture, the ungrouped one, in force.
    ShortScaleCulture::SetCurrent(comma);
    EXPECT_EQ(ShortScale::ParseInt(-1'234'567, 0, 1'000'000'000, true), "\u22121.234.567 ");
    // The comma here is the decimal mark: this is 1.234 million, not 1,234 million.
    EXPECT_EQ(ShortScale::ParseDouble(1'234'567, 3, 1e6, true), "1,234 M");
}

TEST_F(ShortScaleTest, CultureFromALocale) {
    // A locale whose separators need more than one byte in UTF-8.
    struct Punct : std::numpunct<wchar_t> {
        wchar_t do_decimal_point() const override { return L','; }
        wchar_t do_thousands_sep() const override { return L'\u00a0'; }
        // These are character codes 3 and 2, not the digits "3" and "2": a first group of three,
        // then groups of two.
        std::string do_grouping() const override { return "\3\2"; }
    };
    // The locale takes ownership of the facet and deletes it, so there is no matching delete. Only
    // the wide-character punctuation is replaced, so the expected text depends on FromLocale
    // reading that facet.
    const std::locale locale(std::locale::classic(), new Punct);
    ShortScaleCulture::SetCurrent(ShortScaleCulture::FromLocale(locale));
    EXPECT_EQ(ShortScale::ParseDouble(12'345'678.5, 3, 1e12, true), "1\u00a023\u00a045\u00a0678,5 ");

    // The classic locale groups nothing.
    ShortScaleCulture::SetCurrent(ShortScaleCulture::FromLocale(std::locale::classic()));
    EXPECT_EQ(ShortScale::ParseDouble(12'345'678.5, 3, 1e12, true), "12345678.5 ");
}

} // namespace
} // namespace pip
