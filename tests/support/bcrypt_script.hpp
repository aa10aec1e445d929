#pragma once

#include <cstddef>
#include <deque>

// Linking bcrypt_script.cpp into a test (with MinGW) replaces BCryptGenRandom for the program's
// own code, so the generator's real call path meets whatever the test scripts: calls beyond the
// script reach the system's BCryptGenRandom as usual.

// Statuses for the next calls, first to last: 0 fills the buffer with 0xAB, anything else is
// returned as it is. A test clears it when done.
std::deque<long>& bcrypt_script();

// Calls that reached the replacement since the process started.
std::size_t bcrypt_calls();
