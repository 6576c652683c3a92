#pragma once

#include <string>

namespace eng {

// What the environment tells a D-Bus client about the session bus.
struct SessionBusEnvironment {
    bool addressSet = false;   // DBUS_SESSION_BUS_ADDRESS is there (even empty)
    bool userBusSocket = false; // $XDG_RUNTIME_DIR/bus exists
    bool display = false;       // DISPLAY is set and not empty
};

SessionBusEnvironment CurrentSessionBusEnvironment();

// True when the only session bus a client could reach is one it would
// launch itself: libdbus then forks the process to run `dbus-launch
// --autolaunch`, which starts a new bus no other program is on.
bool SessionBusOnlyByAutolaunch(const SessionBusEnvironment& env);

// Has SDL make its one look-up for a session bus now, where that look-up
// could only autolaunch one, with the autolaunch turned off. True when it
// did. Call it before any other thread exists: it sets an environment
// variable for the look-up and removes it again.
bool LookUpSdlSessionBusWithoutAutolaunch();

} // namespace eng
