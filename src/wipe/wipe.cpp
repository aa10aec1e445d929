#include "wipe.hpp"

#include <cstring> // explicit_bzero or explicit_memset, where the C library has them

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX // keep min and max usable as names
#endif
#include <windows.h>
#endif

void wipe(std::span<std::byte> bytes) {
    if (bytes.empty())
        return;
#if defined(_WIN32)
    SecureZeroMemory(bytes.data(), bytes.size());
#elif defined(__GLIBC__) || defined(__OpenBSD__) || defined(__FreeBSD__)
    explicit_bzero(bytes.data(), bytes.size());
#elif defined(__NetBSD__)
    explicit_memset(bytes.data(), 0, bytes.size());
#else
    // Stores through a volatile pointer are observable behaviour, so none may be left out.
    volatile auto* p = reinterpret_cast<volatile unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        p[i] = 0;
#endif
}
