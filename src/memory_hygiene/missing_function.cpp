#include "missing_function.hpp"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

void stop_for_missing(const char* what, const char* name) {
    // write(2) alone: the allocator may be what is missing.
    for (const char* part : {"password-generator: no ", name, " found in ", what, "\n"})
        [[maybe_unused]] const auto written = write(STDERR_FILENO, part, std::strlen(part));
    std::abort();
}
