#pragma once
// A hidden window with a GL renderer, and helpers to read regions of the
// picture. Tests skip only when no GL context can be had at all.
#include "engine/platform/window.h"
#include "engine/render/renderer.h"

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace eng::testing {

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        options.msaaSamples = 0; // exact pixel values at edges
        options.width = 540;
        options.height = 960;
        std::string error;
        window_ = Window::Create(options, &error);
        if (!window_) GTEST_SKIP() << "no GL context: " << error;
        renderer_ = Renderer::CreateGles();
        ASSERT_TRUE(renderer_->Ok()) << renderer_->Error();
    }

    // Renders and reads the frame back.
    void Draw(const FrameData& frame, glm::ivec2 size = {540, 960}) {
        ASSERT_TRUE(renderer_->Render(frame, size)) << renderer_->Error();
        ASSERT_TRUE(renderer_->ReadPixels(pixels_, width_, height_));
        ASSERT_EQ(width_, size.x);
        ASSERT_EQ(height_, size.y);
    }

    // Pixel in framebuffer coordinates (origin bottom-left), as 0..1 RGB.
    glm::vec3 At(int x, int y) const {
        int row = height_ - 1 - y; // pixels_ are top row first
        const uint8_t* p = &pixels_[(size_t(row) * size_t(width_) + size_t(x)) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }

    // Mean colour of a square of side 2*half+1 around (x, y).
    glm::vec3 Mean(int x, int y, int half = 4) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int j = y - half; j <= y + half; ++j) {
            for (int i = x - half; i <= x + half; ++i) {
                if (i < 0 || j < 0 || i >= width_ || j >= height_) continue;
                sum += At(i, j);
                ++n;
            }
        }
        return n ? sum / float(n) : sum;
    }

    static float Luma(glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

} // namespace eng::testing
