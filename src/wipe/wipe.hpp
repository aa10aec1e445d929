#pragma once

#include <cstddef>
#include <span>

// Overwrites `bytes` with zeros in a way the compiler may not drop as a dead store, for memory
// that held a password or the random values it was made from, before it is given back.
void wipe(std::span<std::byte> bytes);

template <class T, std::size_t extent>
void wipe(std::span<T, extent> items) {
    wipe(std::span<std::byte>(std::as_writable_bytes(items)));
}

// Wipes a buffer when it goes out of scope, however the scope is left.
class wipe_on_exit {
public:
    template <class T, std::size_t extent>
    explicit wipe_on_exit(std::span<T, extent> items)
        : bytes_(std::as_writable_bytes(items)) {}
    wipe_on_exit(const wipe_on_exit&) = delete;
    wipe_on_exit& operator=(const wipe_on_exit&) = delete;
    ~wipe_on_exit() { wipe(bytes_); }

private:
    std::span<std::byte> bytes_;
};
