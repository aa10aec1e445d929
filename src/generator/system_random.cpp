#include "system_random.hpp"

#include <system_error>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX // keep min and max usable as names
#endif
#include <windows.h>

#include <bcrypt.h> // after windows.h, whose types it uses

#include <algorithm>
#include <limits>
#elif defined(__linux__)
#include <sys/random.h>

#include <cerrno>
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
#include <stdlib.h>
#else
#error "No secure random source is known for this platform"
#endif

#if defined(_WIN32)

void system_random_bytes(std::span<std::byte> buffer) {
    while (!buffer.empty()) {
        const auto chunk = static_cast<ULONG>(
            std::min<std::size_t>(buffer.size(), std::numeric_limits<ULONG>::max()));
        const NTSTATUS status = BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(buffer.data()),
                                                chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        if (!BCRYPT_SUCCESS(status))
            throw std::system_error(static_cast<int>(status), std::system_category(),
                                    "BCryptGenRandom");
        buffer = buffer.subspan(chunk);
    }
}

#elif defined(__linux__)

void system_random_bytes(std::span<std::byte> buffer) {
    // Large requests may be answered in part, and a signal may interrupt the call before it
    // has produced anything; both simply go round again.
    while (!buffer.empty()) {
        const ssize_t got = getrandom(buffer.data(), buffer.size(), 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::system_category(), "getrandom");
        }
        buffer = buffer.subspan(static_cast<std::size_t>(got));
    }
}

#else

void system_random_bytes(std::span<std::byte> buffer) {
    // arc4random_buf cannot fail: it is the kernel's source through a per-process stream.
    arc4random_buf(buffer.data(), buffer.size());
}

#endif
