#include "toolkit_environment.hpp"

#if defined(__unix__) && !defined(__APPLE__)
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// libdbus's own test for the bus of a user's session at $XDG_RUNTIME_DIR/bus: a socket of the
// user's own (libdbus 1.14 and 1.16: docs/reliances.md).
bool has_user_bus(const char* runtime_dir) {
    if (runtime_dir == nullptr || *runtime_dir == '\0')
        return false;
    const std::string bus = std::string(runtime_dir) + "/bus";
    struct stat status = {};
    return stat(bus.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == getuid();
}

} // namespace

void prepare_toolkit_environment() {
    // libdbus finds the session bus in DBUS_SESSION_BUS_ADDRESS, else at $XDG_RUNTIME_DIR/bus,
    // else it falls back to "autolaunch:", which under X runs dbus-launch: a new bus daemon that
    // outlives the program and writes ~/.dbus. Where neither of the first two names a bus there
    // is no session to reach, so the address is set to one of no transport, which libdbus
    // refuses without starting anything; a bus that exists is still used, and with it the
    // accessibility bridge.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr &&
        !has_user_bus(std::getenv("XDG_RUNTIME_DIR")))
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);

    // Without XDG_RUNTIME_DIR, Qt makes $TMPDIR/runtime-<user> whenever it looks for the runtime
    // folder (at start, for its Flatpak check). Under TMPDIR=/dev/null nothing can be made, so it
    // finds no folder and makes none. Leaving it so is safe: the program writes no temporary
    // file and starts no other program, so nothing else reads TMPDIR.
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr)
        setenv("TMPDIR", "/dev/null", 1);
}

#else

void prepare_toolkit_environment() {}

#endif
