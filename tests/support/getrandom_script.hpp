#pragma once

#include <cstddef>
#include <deque>

// Linking getrandom_script.cpp into a test replaces the C library's getrandom for the whole
// process, so the generator's real call path meets whatever the test scripts: calls beyond the
// script reach the kernel as usual.
struct getrandom_step {
    int error = 0;         // when not 0: fail with this errno
    std::size_t bytes = 0; // otherwise: hand out only this many bytes, all 0xAB
};

// Steps for the next calls, first to last; a test clears it when done.
std::deque<getrandom_step>& getrandom_script();

// Calls that reached the replacement since the process started.
std::size_t getrandom_calls();
