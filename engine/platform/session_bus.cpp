#include "engine/platform/session_bus.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace eng {

namespace {
constexpr const char* kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
}

SessionBusEnvironment CurrentSessionBusEnvironment() {
    SessionBusEnvironment env;
    env.addressSet = std::getenv(kAddressVariable) != nullptr;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::error_code ec;
        env.userBusSocket = std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
    }
    const char* display = std::getenv("DISPLAY");
    env.display = display && *display;
    return env;
}

bool SessionBusOnlyByAutolaunch(const SessionBusEnvironment& env) {
    // A desktop session names its bus in the environment (or a systemd user
    // session has its socket in the runtime folder); either way libdbus
    // connects to it and never launches anything. Without a display it does
    // not autolaunch either.
    return !env.addressSet && !env.userBusSocket && env.display;
}

bool LookUpSdlSessionBusWithoutAutolaunch() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (!SessionBusOnlyByAutolaunch(CurrentSessionBusEnvironment())) return false;
    // SDL looks for the session bus once, at its first subsystem start, and
    // does not try again when there is none. Here there is none to find: the
    // autolaunch would fork this process (after the GL driver and LLVM are
    // mapped, dearly, and beside the thread loading them) only to start a
    // private bus that no screensaver, input method or portal is on, so
    // SDL's screensaver inhibition, IME and portal calls, and its RealtimeKit
    // request (asked on the system bus only once a session bus was found),
    // would reach nothing anyway; joysticks and haptics go through udev and
    // evdev, not D-Bus. An address of a kind libdbus does not know makes the
    // look-up fail at once, without the fork; the variable is gone again
    // before any other thread starts, so programs started later (the browser
    // a link opens) see the environment the game was given. Flags 0 start
    // no subsystem, only SDL's look-up.
    setenv(kAddressVariable, "disabled:", 1);
    SDL_InitSubSystem(0);
    unsetenv(kAddressVariable);
    return true;
#else
    return false;
#endif
}

} // namespace eng
