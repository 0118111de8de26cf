#pragma once

// Where the desktop gives no D-Bus session bus, the toolkit's accessibility
// bridge still asks for one, and the D-Bus library then launches a bus of its
// own (dbus-launch --autolaunch). That bus outlives the program and leaves
// files under ~/.dbus. So before the application object is created, a process
// that was given no session bus is given an address that fails at once
// instead. With a session bus present nothing changes, and screen readers
// reach the program as before.

namespace session_bus {

// The D-Bus library knows no transport of this name, so connecting to it
// fails before any socket is opened or any program started.
inline constexpr char UnreachableAddress[] = "disabled:";

// Sets DBUS_SESSION_BUS_ADDRESS to UnreachableAddress when it is unset or
// empty and no bus listens at $XDG_RUNTIME_DIR/bus (the other place the D-Bus
// library looks before it launches one); returns whether it did. Call it
// before the application object is created.
bool KeepFromLaunching();

} // namespace session_bus
