#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// splitmix64's finaliser: a 64-bit value mixed into one that looks random, the same each time.
constexpr std::uint64_t splitmix64_mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A stream of bytes that looks random and is the same for the same seed (splitmix64, taken a
// byte at a time), however it is asked for: in one request or in many. The real program's calls
// to getrandom read it in password_leftovers (scripted_getrandom), and core_search reads it again
// to make the same passwords. Test data only: never a password of a user's.
class scripted_stream {
public:
    explicit scripted_stream(std::uint64_t seed)
        : state_(seed) {}

    void fill(std::span<std::byte> out) {
        for (std::byte& b : out) {
            if (left_ == 0) {
                word_ = next();
                left_ = 8;
            }
            b = static_cast<std::byte>(word_ & 0xFF);
            word_ >>= 8;
            --left_;
        }
    }

private:
    std::uint64_t next() { return splitmix64_mix(state_ += 0x9E3779B97F4A7C15ULL); }

    std::uint64_t state_;
    std::uint64_t word_ = 0;
    unsigned left_ = 0;
};
