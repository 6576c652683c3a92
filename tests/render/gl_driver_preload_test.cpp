// The GL driver brought in beside SDL's video start: only where SDL will make
// a GLX window, and a window made after it draws as any other.
#include <gtest/gtest.h>

#include "engine/platform/gl_driver_preload.h"
#include "engine/platform/window.h"
#include "engine/render/gl_headers.h"
#include "tests/render/gl_clear_check.h"

namespace eng {
namespace {

TEST(GlDriverPreload, StartsOnlyWhereSdlWillMakeAGlxWindow) {
    struct Case {
        const char* what;
        GlPreloadEnvironment env;
        bool wanted;
    };
    const Case cases[] = {
        {"an X display, SDL's first driver x11", {":1", "", "", "x11"}, true},
        {"x11 named", {":1", "x11", "", "wayland"}, true},
        {"no display", {"", "", "", "x11"}, false},
        {"SDL would try Wayland first", {":1", "", "", "wayland"}, false},
        {"no window system at all", {":1", "offscreen", "", "x11"}, false},
        {"EGL forced", {":1", "", "1", "x11"}, false},
        {"EGL forced, spelt out", {":1", "x11", "true", "x11"}, false},
        {"EGL hint off", {":1", "", "0", "x11"}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(GlPreloadWanted(c.env), c.wanted) << c.what;
}

TEST(GlDriverPreload, AWindowMadeBesideItDraws) {
    auto preload = GlDriverPreload::Start();
    if (!GlPreloadWanted(CurrentGlPreloadEnvironment())) {
        EXPECT_EQ(preload, nullptr) << "nothing starts where the window would not use it";
        GTEST_SKIP() << "no X11 display here";
    }
    ASSERT_NE(preload, nullptr);
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    options.width = 32;
    options.height = 32;
    std::string error;
    auto window = Window::Create(options, &error);
    preload->Release();
    ASSERT_TRUE(window) << error;
    EXPECT_TRUE(preload->Loaded()) << "the library was opened but brought up no driver";
    preload.reset(); // its display connection goes; the window's context must not care

    eng::testing::ExpectClearReadsBack(32, 0, 255);
}

TEST(GlDriverPreload, LetGoBeforeItIsDoneItStillEnds) {
    // A window that fails at once releases the preload while the driver may
    // still be loading: the destructor must wait for it, not hang or leak it.
    for (int i = 0; i < 3; ++i) {
        auto preload = GlDriverPreload::Start();
        if (!preload) GTEST_SKIP() << "no X11 display here";
        preload->Release();
    }
}

} // namespace
} // namespace eng
