#pragma once
// Whether the current GL context still draws after something beside it (a
// helper context, a preloaded driver) came and went: a clear of a small
// viewport must read back as its colour.
#include "engine/render/gl_headers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace eng::testing {

inline void ExpectClearReadsBack(int side, uint8_t red, uint8_t green) {
    glViewport(0, 0, side, side);
    glClearColor(red / 255.0f, green / 255.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    uint8_t pixel[4] = {};
    glReadPixels(side / 2, side / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(pixel[0], red);
    EXPECT_EQ(pixel[1], green);
}

} // namespace eng::testing
