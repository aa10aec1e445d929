// A stand-in bcrypt.dll, put beside the real program by windows_leftovers and preferred to
// Windows' by a DLL override for that program alone: its BCryptGenRandom, the program's one
// import of bcrypt.dll, fills the buffer from the scripted stream seeded by SCRIPTED_RANDOM_SEED,
// so that core_search can make the same passwords again and look for them in the program's
// memory. Test data only: never a password of a user's.
#include "scripted_stream.hpp"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <span>

namespace {

std::mutex guard;
std::optional<scripted_stream> stream;

} // namespace

extern "C" __declspec(dllexport) LONG WINAPI BCryptGenRandom(void*, PUCHAR, ULONG, ULONG);

LONG WINAPI BCryptGenRandom(void*, PUCHAR buffer, ULONG length, ULONG) {
    const std::lock_guard lock(guard);
    if (!stream) {
        const char* seed = std::getenv("SCRIPTED_RANDOM_SEED");
        stream.emplace(seed ? std::strtoull(seed, nullptr, 10) : 0);
    }
    stream->fill(std::span(reinterpret_cast<std::byte*>(buffer), length));
    return 0; // STATUS_SUCCESS
}
