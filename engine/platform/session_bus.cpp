#include "engine/platform/session_bus.h"

#include <SDL2/SDL.h>

#include <algorithm>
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
    // libdbus runs it from the folder it was built for, then along PATH.
    std::error_code ec;
    env.autolauncher = std::filesystem::exists("/usr/bin/dbus-launch", ec);
    if (const char* path = std::getenv("PATH"); path && !env.autolauncher) {
        std::string folders = path;
        for (size_t start = 0; start <= folders.size() && !env.autolauncher;) {
            const size_t end = std::min(folders.find(':', start), folders.size());
            const std::string folder = folders.substr(start, end - start);
            if (!folder.empty())
                env.autolauncher = std::filesystem::exists(std::filesystem::path(folder) / "dbus-launch", ec);
            start = end + 1;
        }
    }
    return env;
}

bool SessionBusOnlyByAutolaunch(const SessionBusEnvironment& env) {
    // A desktop session names its bus in the environment (or a systemd user
    // session has its socket in the runtime folder); either way libdbus
    // connects to it and never launches anything. Without a display it does
    // not autolaunch either.
    return !env.addressSet && !env.userBusSocket && env.display && !env.autolauncher;
}

bool LookUpSdlSessionBusWithoutAutolaunch() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (!SessionBusOnlyByAutolaunch(CurrentSessionBusEnvironment())) return false;
    // SDL looks for the session bus once, at its first subsystem start, and
    // does not try again when there is none. Here there is none to find: the
    // autolaunch would fork this process, beside the thread loading the GL
    // driver, only to find no dbus-launch to run, and SDL's screensaver
    // inhibition, input methods and portal calls, and its RealtimeKit request
    // (asked on the system bus only once a session bus was found), go without
    // a bus as they would have; joysticks and haptics go through udev and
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
