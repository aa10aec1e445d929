#include "protection_script.hpp"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

// AddressSanitizer sets the core-file limit itself as it starts, before its shadow memory exists:
// code that it would check must not run before then.
#define NOT_SANITIZED __attribute__((no_sanitize("address", "undefined")))

namespace {
protection_refusals refused;
} // namespace

NOT_SANITIZED protection_refusals& refused_protection_calls() {
    return refused;
}

// The program's own definitions win over the C library's.
extern "C" NOT_SANITIZED int setrlimit(__rlimit_resource_t resource,
                                       const rlimit* limits) noexcept {
    if (refused_protection_calls().setrlimit) {
        errno = EPERM;
        return -1;
    }
    return static_cast<int>(syscall(SYS_setrlimit, resource, limits));
}

extern "C" NOT_SANITIZED int prctl(int option, ...) noexcept {
    if (refused_protection_calls().prctl) {
        errno = EPERM;
        return -1;
    }
    va_list arguments;
    va_start(arguments, option);
    unsigned long rest[4];
    for (unsigned long& argument : rest)
        argument = va_arg(arguments, unsigned long);
    va_end(arguments);
    return static_cast<int>(syscall(SYS_prctl, option, rest[0], rest[1], rest[2], rest[3]));
}
