/*
 * Answers getrandom from a queue of steps that the test fills, one step a call, and counts each
 * call whether scripted or not.
 */
#include "getrandom_script.hpp"

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {
std::atomic<std::size_t> calls{0};
} // namespace

std::deque<getrandom_step>& getrandom_script() {
    static std::deque<getrandom_step> script;
    return script;
}

std::size_t getrandom_calls() {
    return calls.load();
}

// The program's own definition wins over the C library's, for its code and for Qt's alike.
extern "C" ssize_t getrandom(void* buffer, std::size_t length, unsigned flags) {
    ++calls;
    auto& script = getrandom_script();
    if (!script.empty()) {
        const getrandom_step step = script.front();
        script.pop_front();
        if (step.error != 0) {
            errno = step.error;
            return -1;
        }
        // The smaller of the two keeps memset inside the caller's buffer: a step of 16 bytes
        // against a request for 32 returns 16, a short read.
        const std::size_t given = std::min(step.bytes, length);
        std::memset(buffer, 0xAB, given);
        return static_cast<ssize_t>(given);
    }
    return syscall(SYS_getrandom, buffer, length, flags);
}
