/*
 * Checks text rasterizing through the pixels it produces, and PNG reading and writing through a
 * round trip and failing inputs. Text checks compare sizes and ink positions loosely rather than
 * exact pixels, so they do not depend on precise glyph shapes.
 */
#include "engine/render/image_io.h"
#include "engine/render/text_rasterizer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace eng {
namespace {

// Horizontal centre of the ink (alpha-weighted) in rows [y0, y1).
float InkCentreX(const Bitmap& img, int y0, int y1) {
    double sum = 0, weight = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // Pixels are row by row, four bytes each, with alpha last. The casts make the index
            // size_t before it is multiplied, so it cannot overflow int.
            double a = img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4 + 3];
            sum += a * x;
            weight += a;
        }
    }
    // With no ink the result is -1, which falls below even the left-aligned range and so fails the
    // alignment test.
    return weight > 0 ? float(sum / weight) : -1.0f;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        text_ = TextRasterizer::Create({}, &error);
        ASSERT_TRUE(text_) << error;
    }
    std::unique_ptr<TextRasterizer> text_;
};

TEST_F(TextTest, TextIsWhiteWithCoverageInAlpha) {
    Bitmap img = text_->RasterizeText("Level 12", 48);
    ASSERT_FALSE(img.Empty());
    ASSERT_EQ(img.rgba.size(), size_t(img.width) * size_t(img.height) * 4);
    EXPECT_GE(img.height, 48);
    int opaque = 0, partial = 0, clear = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        ASSERT_EQ(img.rgba[i], 255);
        ASSERT_EQ(img.rgba[i + 1], 255);
        ASSERT_EQ(img.rgba[i + 2], 255);
        // The conditional below picks one of the three counters and increments it: 255 is opaque,
        // 0 clear, anything between partial.
        uint8_t a = img.rgba[i + 3];
        (a == 255 ? opaque : a == 0 ? clear : partial)++;
    }
    EXPECT_GT(opaque, 100);
    EXPECT_GT(partial, 20) << "edges are anti-aliased";
    EXPECT_GT(clear, opaque) << "space between and around the glyphs";
    // A bigger size makes a bigger picture.
    Bitmap big = text_->RasterizeText("Level 12", 96);
    // Doubling the size should about double the width; half as much again leaves room for rounding
    // and padding.
    EXPECT_GT(big.width, img.width * 3 / 2);
    EXPECT_TRUE(text_->RasterizeText("", 48).Empty());
}

TEST_F(TextTest, LinesBreakAtNewlinesAndWrapAtTheWidth) {
    Bitmap one = text_->RasterizeText("TAP TO PLAY", 40);
    Bitmap two = text_->RasterizeText("TAP TO\nPLAY", 40);
    EXPECT_GT(two.height, one.height * 3 / 2);
    EXPECT_LT(two.width, one.width);

    // The limit is the width of the shorter text, so the longer one has to wrap.
    Bitmap wrapped = text_->RasterizeText("TAP TO PLAY AND WIN", 40, one.width);
    EXPECT_GT(wrapped.height, one.height * 3 / 2);
    EXPECT_LE(wrapped.width, one.width);
}

TEST_F(TextTest, ShortLinesLineUpByAlignment) {
    // The wide first line sets the picture's width, which leaves the narrow second line room to
    // shift.
    const std::string text = "WWWWWWWWWW\nii";
    struct Case {
        TextAlign align;
        float lo, hi; // where the short line's ink centre sits, as a fraction of the width
    } cases[] = {{TextAlign::Left, 0.0f, 0.2f}, {TextAlign::Center, 0.4f, 0.6f}, {TextAlign::Right, 0.8f, 1.0f}};
    for (const Case& c : cases) {
        Bitmap img = text_->RasterizeText(text, 32, 0, c.align);
        ASSERT_FALSE(img.Empty());
        // Starting two rows below the middle keeps the first line's ink out of the measurement.
        float centre = InkCentreX(img, img.height / 2 + 2, img.height) / float(img.width);
        EXPECT_GE(centre, c.lo) << "alignment " << int(c.align);
        EXPECT_LE(centre, c.hi) << "alignment " << int(c.align);
    }
}

TEST(TextFont, AMissingFontIsAnErrorNotACrash) {
    std::string error;
    EXPECT_EQ(TextRasterizer::Create("/nonexistent/font.ttf", &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_FALSE(FindDefaultFontPath().empty()) << "fonts-dejavu-core provides DejaVu Sans Bold";
}

TEST(Png, WrittenPixelsLoadBackExactly) {
    // Unequal sides would expose a swapped width and height.
    const int w = 3, h = 2;
    std::vector<uint8_t> px(w * h * 4);
    // The 24 bytes all differ, and alpha varies too (byte 3 is 111), so reordered channels or
    // premultiplied colours would not match.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 37 % 256);
    // The process id keeps test runs going on at the same time from sharing a file.
    auto path = std::filesystem::temp_directory_path() / ("pipdash_png_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(WritePng(path.string(), px.data(), w, h));
    BitmapResult loaded = LoadPng(path.string());
    // Removed before the checks, so a failed load leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.image.width, w);
    EXPECT_EQ(loaded.image.height, h);
    EXPECT_EQ(loaded.image.rgba, px);
}

TEST(Png, BadInputGivesAnErrorNamingIt) {
    BitmapResult missing = LoadPng("/nonexistent/sprite.png");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("/nonexistent/sprite.png"), std::string::npos);
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(DecodePng(junk, sizeof junk));
    // junk holds more than the four bytes a 1x1 picture needs, so it is the missing directory that
    // makes this fail.
    EXPECT_FALSE(WritePng("/nonexistent/dir/out.png", junk, 1, 1));
}

} // namespace
} // namespace eng
