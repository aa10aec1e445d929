#pragma once

#include <optional>
#include <string>

// Held while the toolkit starts (around the construction of the application object). Inside a
// desktop session it changes nothing. Outside one (no XDG_RUNTIME_DIR, no session bus) it keeps
// the toolkit and libdbus from leaving things behind: a D-Bus daemon autolaunched for the
// program that outlives it, with its files in the home folder, and a /tmp/runtime-<user>
// folder. Does nothing on Windows and macOS, where neither happens.
class toolkit_start_guard {
public:
    toolkit_start_guard();
    ~toolkit_start_guard();
    toolkit_start_guard(const toolkit_start_guard&) = delete;
    toolkit_start_guard& operator=(const toolkit_start_guard&) = delete;

private:
    bool tmpdir_changed_ = false;
    std::optional<std::string> saved_tmpdir_;
};
