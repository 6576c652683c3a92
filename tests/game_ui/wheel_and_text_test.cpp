// The luck wheel's zone table and swing, and the plain money text form.
#include <cmath>

#include <gtest/gtest.h>

#include "game/flow/general_number_text.h"
#include "game/flow/short_scale.h"
#include "game/ui/wheel_zones.h"

namespace pip {
namespace {

// Checks the wheel's multiplier table, the pointer's swing and the plain number text against
// tables of expected results. The angle cases sit on both sides of each zone edge: 17.5 still
// gives 3, 17.5001 gives 2. The text tests read a culture set through a static call, so their
// fixture puts the default back after each test.
TEST(WheelZones, MultiplierByAngle) {
    struct Case {
        float z;
        int multiplier;
    };
    const Case cases[] = {
        {0.0f, 5},      {6.5f, 5},     {6.5001f, 3},  {17.5f, 3},   {17.5001f, 2}, {27.999f, 2},
        {28.0f, 0},     {180.0f, 0},   {332.0f, 0},   {332.001f, 2}, {343.3f, 2},  {343.3001f, 3},
        {350.0f, 3},    {354.0f, 3},   {354.001f, 5}, {360.0f, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(WheelMultiplier(c.z), c.multiplier) << "z = " << c.z;
}

TEST(WheelZones, TheRightThreeZoneEndsAtTheWide343Point3) {
    // 343.3f lies just below the 64-bit 343.3, so it still counts as 2; the
    // next float up is past it in either width.
    const float below = 343.3f;
    ASSERT_LT(static_cast<double>(below), 343.3);
    EXPECT_EQ(WheelMultiplier(below), 2);
    EXPECT_EQ(WheelMultiplier(std::nextafter(below, 400.0f)), 3);
}

TEST(WheelSwing, TriangleWaveBetweenZeroAndSpan) {
    struct Case {
        double c;
        float span;
        float p;
    };
    // With span 60 the wave peaks at c = 60, so 90 has come 30 back down and gives 30; c = -30
    // mirrors to 30. A zero span gives 0, a negative one swings below zero.
    const Case cases[] = {
        {0.0, 60.0f, 0.0f},   {30.0, 60.0f, 30.0f}, {60.0, 60.0f, 60.0f}, {90.0, 60.0f, 30.0f},
        {120.0, 60.0f, 0.0f}, {150.0, 60.0f, 30.0f}, {-30.0, 60.0f, 30.0f}, {45.0, 0.0f, 0.0f},
        {30.0, -60.0f, -30.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(WheelSwing(c.c, c.span), c.p, 1e-4f) << "c = " << c.c;
}

class GeneralNumberTextTest : public ::testing::Test {
protected:
    void TearDown() override { ShortScaleCulture::SetCurrent(ShortScaleCulture{}); }
};

TEST_F(GeneralNumberTextTest, WritesTheDefaultNumberForm) {
    struct Case {
        double value;
        const char* text;
    };
    // 0.1 + 0.2 is stored slightly above 0.3, so the last digits must be rounded away. Fifteen
    // whole digits stay plain; 1e15 has sixteen and takes an exponent.
    const Case cases[] = {
        {0.0, "0"},          {200.0, "200"},   {12.5, "12.5"},          {-40.25, "-40.25"},
        {0.1 + 0.2, "0.3"},  {1e15, "1E+15"},  {123456789012345.0, "123456789012345"},
        {0.0001, "0.0001"},  {0.00001, "1E-05"}, {1234567.891, "1234567.891"},
    };
    for (const Case& c : cases) EXPECT_EQ(GeneralNumberText(c.value), c.text);
}

TEST_F(GeneralNumberTextTest, FollowsTheCurrentCultureMarks) {
    ShortScaleCulture comma;
    comma.decimalMark = ",";
    comma.groupSeparator = ".";
    comma.minusSign = "\xE2\x88\x92"; // U+2212
    ShortScaleCulture::SetCurrent(comma);
    EXPECT_EQ(GeneralNumberText(12.5), "12,5");
    // The literal is split because a hex escape would swallow the 0 after it.
    EXPECT_EQ(GeneralNumberText(-0.5), "\xE2\x88\x92" "0,5");
    EXPECT_EQ(GeneralNumberText(1e-7), "1E-07"); // the exponent's sign is not the number's
}

} // namespace
} // namespace pip
