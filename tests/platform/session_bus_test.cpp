// SDL's look-up for a D-Bus session bus, where only an autolaunch could
// answer it: made without the fork, leaving the environment as it was.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/session_bus.h"
#include "tests/platform/temp_folder.h"

namespace eng {
namespace {

TEST(SessionBus, OnlyAnAutolaunchWithNothingToRunIsLeftOut) {
    struct Case {
        const char* what;
        SessionBusEnvironment env;
        bool onlyAutolaunch;
    };
    const Case cases[] = {
        {"a desktop session names its bus", {true, false, true, false}, false},
        {"a systemd user session's socket", {false, true, true, false}, false},
        {"both", {true, true, true, false}, false},
        {"nothing but a display", {false, false, true, false}, true},
        {"dbus-launch may find a bus an X session registered", {false, false, true, true}, false},
        {"no display: libdbus does not autolaunch", {false, false, false, false}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SessionBusOnlyByAutolaunch(c.env), c.onlyAutolaunch) << c.what;
}

std::atomic<int> forks{0};

// The environment of a process given a display and no session bus. SDL looks
// for a bus once a process: each test here needs a process of its own, as
// CTest runs them. The
// display is one no server answers, so that where dbus-launch is installed
// the autolaunch it is asked for fails instead of leaving a bus running.
class NoSessionBus : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_RUNTIME_DIR", runtime_.Path().c_str(), 1);
        setenv("DISPLAY", ":4242", 1);
        static const bool counting = pthread_atfork([] { ++forks; }, nullptr, nullptr) == 0;
        ASSERT_TRUE(counting);
        forks = 0;
    }
    void TearDown() override { SDL_Quit(); }
    pip_test::TempFolder runtime_;
};

TEST_F(NoSessionBus, SdlsLookUpForksWithoutIt) {
    // What the test below guards against: without it the fixture proves nothing.
    SDL_InitSubSystem(0);
    EXPECT_GE(forks.load(), 1) << "SDL's look-up no longer reaches libdbus's autolaunch here";
}

TEST_F(NoSessionBus, LookUpMadeWithoutAForkAndTheEnvironmentLeftAsItWas) {
    if (CurrentSessionBusEnvironment().autolauncher) GTEST_SKIP() << "dbus-launch is installed: left to libdbus";
    EXPECT_TRUE(LookUpSdlSessionBusWithoutAutolaunch());
    EXPECT_EQ(forks.load(), 0);
    EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "a browser opened later would inherit it";
    // SDL does not look again: its later starts fork nothing either.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    EXPECT_EQ(forks.load(), 0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(NoSessionBus, ANamedBusIsLeftToSdl) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    EXPECT_FALSE(LookUpSdlSessionBusWithoutAutolaunch());
    EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/nonexistent/bus");
}

} // namespace
} // namespace eng
