#pragma once

// Sets what the environment must say before the toolkit starts. Inside a desktop session it
// changes nothing. Outside one (no XDG_RUNTIME_DIR, no session bus: under sudo, su or in a
// container) it keeps the toolkit and libdbus from leaving things behind: a D-Bus daemon
// autolaunched for the program that outlives it, with its files in the home folder, and a
// $TMPDIR/runtime-<user> folder. Does nothing on Windows and macOS, where neither happens.
//
// Call it while the process still has one thread, before the application object is made:
// setenv is not thread-safe, and the toolkit's threads read the environment. What it sets
// stays for the whole run, so nothing is changed back once those threads exist.
void prepare_toolkit_environment();
