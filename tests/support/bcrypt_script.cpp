#include "bcrypt_script.hpp"

#include <windows.h>

#include <bcrypt.h> // after windows.h, whose types it uses

#include <atomic>
#include <cstring>

namespace {

std::atomic<std::size_t> calls{0};

} // namespace

std::deque<long>& bcrypt_script() {
    static std::deque<long> script;
    return script;
}

std::size_t bcrypt_calls() {
    return calls.load();
}

// MinGW's bcrypt.h declares BCryptGenRandom without dllimport, so the generator calls it by its
// plain name, which bcrypt's import library defines: the linker takes this definition first, as
// it takes a program's own getrandom before the C library's.
extern "C" NTSTATUS WINAPI BCryptGenRandom(BCRYPT_ALG_HANDLE algorithm, PUCHAR buffer, ULONG length,
                                           ULONG flags) {
    ++calls;
    auto& script = bcrypt_script();
    if (!script.empty()) {
        const long status = script.front();
        script.pop_front();
        if (status != 0)
            return static_cast<NTSTATUS>(status);
        std::memset(buffer, 0xAB, length);
        return 0;
    }
    // void (*)() converts to and from any function pointer type without a warning.
    using gen_random = NTSTATUS(WINAPI*)(BCRYPT_ALG_HANDLE, PUCHAR, ULONG, ULONG);
    static const auto system = reinterpret_cast<gen_random>(reinterpret_cast<void (*)()>(
        GetProcAddress(LoadLibraryW(L"bcrypt.dll"), "BCryptGenRandom")));
    return system(algorithm, buffer, length, flags);
}
