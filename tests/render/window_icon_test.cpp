// The game's icon reaches the window system: under X11 the window carries it
// in _NET_WM_ICON (width, height, then ARGB pixels), which task bars read.
#include <gtest/gtest.h>

#include "engine/platform/window.h"
#include "engine/render/image_io.h"

// Xlib's macros (None, Status, Bool) break headers included after it: last.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace eng {
namespace {

TEST(WindowIcon, TheGeneratedIconIsSetOnTheWindow) {
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    options.width = 64;
    options.height = 64;
    std::string error;
    auto window = Window::Create(options, &error);
    if (!window) GTEST_SKIP() << "no window: " << error;

    const BitmapResult icon = LoadPng(PIPDASH_GENERATED_DIR "/icons/pipdash_128.png");
    ASSERT_TRUE(icon) << icon.error;
    EXPECT_FALSE(window->SetIcon(Bitmap{})) << "an empty picture is refused";
    Bitmap truncated = icon.image;
    truncated.rgba.resize(truncated.rgba.size() / 2);
    EXPECT_FALSE(window->SetIcon(truncated)) << "fewer pixels than the size says";
    ASSERT_TRUE(window->SetIcon(icon.image));

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->Handle(), &info) || info.subsystem != SDL_SYSWM_X11)
        GTEST_SKIP() << "not an X11 window: the property cannot be read back";
    Display* display = info.info.x11.display;
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, info.info.x11.window, property, 0, 1 << 20, False, XA_CARDINAL, &type,
                                 &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr) << "the window has no icon";
    // Format 32 comes back as longs, whatever their width.
    const long* values = reinterpret_cast<const long*>(data);
    ASSERT_EQ(count, 2u + 128u * 128u);
    EXPECT_EQ(values[0], 128);
    EXPECT_EQ(values[1], 128);
    // Pixels of the picture itself: a transparent corner, the sky at the top
    // (three different channels, so a swapped order shows), the middle.
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{64, 8}, std::pair{64, 64}}) {
        SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
        const uint8_t* p = &icon.image.rgba[(static_cast<size_t>(y) * 128 + x) * 4];
        const unsigned long argb = static_cast<unsigned long>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
        EXPECT_EQ(static_cast<unsigned long>(values[2 + y * 128 + x]) & 0xffffffffu, argb);
    }
    XFree(data);
}

} // namespace
} // namespace eng
