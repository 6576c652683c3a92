#pragma once

#include <string>

namespace eng {

// What the environment tells a D-Bus client about the session bus.
struct SessionBusEnvironment {
    bool addressSet = false;   // DBUS_SESSION_BUS_ADDRESS is there (even empty)
    bool userBusSocket = false; // $XDG_RUNTIME_DIR/bus exists
    bool display = false;       // DISPLAY is set and not empty
    bool autolauncher = false;  // dbus-launch is installed (libdbus's own
                                // folder for it, or along PATH)
};

SessionBusEnvironment CurrentSessionBusEnvironment();

// True when a client's look-up for a session bus can only fail: nothing names
// a bus, and libdbus would fork the process to run `dbus-launch
// --autolaunch`, which is not installed. (Where it is installed, it may find
// a bus an older X session registered on the display, and is left to.)
bool SessionBusOnlyByAutolaunch(const SessionBusEnvironment& env);

// Has SDL make its one look-up for a session bus now, where that look-up
// could only autolaunch one, with the autolaunch turned off. True when it
// did. Call it before any other thread exists: it sets an environment
// variable for the look-up and removes it again.
bool LookUpSdlSessionBusWithoutAutolaunch();

} // namespace eng
