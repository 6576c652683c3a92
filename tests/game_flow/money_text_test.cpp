// The stored money text: written the same under every number culture, read
// back exactly, and texts of earlier builds (culture's general format) still read.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/money_text.h"

namespace pip {
namespace {

const NumberMarks kPointCulture{".", ",", "-"};
const NumberMarks kCommaCulture{",", ".", "-"};
// A culture whose group separator is a narrow no-break space (U+202F).
const NumberMarks kSpaceGroupedCulture{",", "\xE2\x80\xAF", "-"};

TEST(MoneyText, WrittenTextReadsBackToTheSameDouble) {
    const double values[] = {0.0, 12.5, -12.5, 0.1 + 0.2, 1.0 / 3.0, 123456789.123, 1e15, 1.5e20, 9.99e300,
                             1e-7, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
    for (double v : values) {
        const std::string text = FormatStoredMoney(v);
        // The text holds no culture mark, so any culture reads the same value.
        for (const NumberMarks& culture : {kPointCulture, kCommaCulture, kSpaceGroupedCulture}) {
            const std::optional<double> back = ParseStoredMoney(text, culture);
            ASSERT_TRUE(back.has_value()) << text;
            EXPECT_EQ(*back, v) << text;
        }
    }
    EXPECT_EQ(FormatStoredMoney(12.5), "12.5");
    EXPECT_EQ(FormatStoredMoney(1.5e20), "1.5e+20");
}

struct EarlierText {
    const char* text;
    NumberMarks culture;
    std::optional<double> expected;
};

TEST(MoneyText, ReadsEarlierBuildsTextsInTheCultureFormat) {
    const EarlierText cases[] = {
        {"12,5", kCommaCulture, 12.5},
        {"-12,5", kCommaCulture, -12.5},
        {"1,5E+20", kCommaCulture, 1.5e20},
        {"1E-05", kCommaCulture, 1e-5},
        {"  42  ", kCommaCulture, 42.0},
        {"+7,25", kCommaCulture, 7.25},
        {"1.234.567,5", kCommaCulture, 1234567.5},
        {"1\xE2\x80\xAF" "234,5", kSpaceGroupedCulture, 1234.5},
        {"1,234,567.5", kPointCulture, 1234567.5},
        {"1E+15", kPointCulture, 1e15},
        {"\t3.75\n", kPointCulture, 3.75},
        // Not numbers in either form.
        {"", kPointCulture, std::nullopt},
        {"abc", kPointCulture, std::nullopt},
        {"12,5,", kCommaCulture, std::nullopt},
        {"1,2,3", kCommaCulture, std::nullopt},
        {",5.", kCommaCulture, std::nullopt},
        {"+-3", kPointCulture, std::nullopt},
        {"12 5", kPointCulture, std::nullopt},
        // Not a finite amount: no total can be infinite or not a number.
        {"nan", kPointCulture, std::nullopt},
        {"NaN", kCommaCulture, std::nullopt},
        {"inf", kPointCulture, std::nullopt},
        {"-inf", kCommaCulture, std::nullopt},
        {"+infinity", kPointCulture, std::nullopt},
        {"1e999", kPointCulture, std::nullopt},
        {"-1,5E+999", kCommaCulture, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> got = ParseStoredMoney(c.text, c.culture);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected) << '"' << c.text << '"';
        }
    }
}

TEST(MoneyText, PlainFormWinsOverTheCultureReading) {
    // Under a comma culture "1.5" could be read as fifteen with a group mark;
    // it is what this build writes for one and a half, and must read so.
    EXPECT_EQ(ParseStoredMoney("1.5", kCommaCulture), 1.5);
    EXPECT_EQ(ParseStoredMoney("1.234", kCommaCulture), 1.234);
}

} // namespace
} // namespace pip
