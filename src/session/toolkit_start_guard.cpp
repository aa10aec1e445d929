#include "toolkit_start_guard.hpp"

#if defined(__unix__) && !defined(__APPLE__)
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// libdbus's own test for the bus of a user's session at $XDG_RUNTIME_DIR/bus: a socket of the
// user's own.
bool has_user_bus(const char* runtime_dir) {
    if (runtime_dir == nullptr || *runtime_dir == '\0')
        return false;
    const std::string bus = std::string(runtime_dir) + "/bus";
    struct stat status {};
    return stat(bus.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == getuid();
}

} // namespace

toolkit_start_guard::toolkit_start_guard() {
    // libdbus finds the session bus in DBUS_SESSION_BUS_ADDRESS, else at $XDG_RUNTIME_DIR/bus,
    // else it falls back to "autolaunch:", which under X runs dbus-launch: a new bus daemon that
    // outlives the program and writes ~/.dbus. Where neither of the first two names a bus there
    // is no session to reach, so the address is set to one of no transport, which libdbus
    // refuses without starting anything; a bus that exists is still used, and with it the
    // accessibility bridge. The variable stays for the whole run: Qt connects lazily.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr &&
        !has_user_bus(std::getenv("XDG_RUNTIME_DIR")))
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);

    // Without XDG_RUNTIME_DIR, Qt's start (its Flatpak check) makes $TMPDIR/runtime-<user> to
    // look into. With TMPDIR at /dev/null, under which nothing can be made, it finds no folder
    // and makes none; TMPDIR is given back once the toolkit has started.
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        if (const char* tmpdir = std::getenv("TMPDIR"))
            saved_tmpdir_ = tmpdir;
        setenv("TMPDIR", "/dev/null", 1);
        tmpdir_changed_ = true;
    }
}

toolkit_start_guard::~toolkit_start_guard() {
    if (!tmpdir_changed_)
        return;
    if (saved_tmpdir_)
        setenv("TMPDIR", saved_tmpdir_->c_str(), 1);
    else
        unsetenv("TMPDIR");
}

#else

toolkit_start_guard::toolkit_start_guard() = default;
toolkit_start_guard::~toolkit_start_guard() = default;

#endif
