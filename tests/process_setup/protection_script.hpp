#pragma once

// Linking protection_script.cpp into a test replaces the C library's setrlimit and prctl for the
// whole process: a call the test refuses fails with EPERM, as under a sandbox that forbids it;
// every other call reaches the kernel as usual.
struct protection_refusals {
    bool setrlimit = false;
    bool prctl = false;
};

// What is refused now; a test sets it back when done.
protection_refusals& refused_protection_calls();
