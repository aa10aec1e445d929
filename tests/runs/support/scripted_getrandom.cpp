// Preloaded (LD_PRELOAD) into the real program by password_leftovers: the program's own calls to
// getrandom read the scripted stream seeded by SCRIPTED_RANDOM_SEED, so that the test can make
// the same passwords again and look for them in the program's memory. Calls from anywhere else
// (Qt's, the C library's) reach the kernel.
#include "scripted_stream.hpp"

#include <link.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace {

struct address_range {
    std::uintptr_t start = UINTPTR_MAX;
    std::uintptr_t end = 0;
};

// Where the main program is loaded: the first object dl_iterate_phdr reports.
address_range program_range() {
    address_range range;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* r = static_cast<address_range*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD)
                    continue;
                const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                r->start = std::min(r->start, start);
                r->end = std::max(r->end, start + segment.p_memsz);
            }
            return 1; // the main program alone
        },
        &range);
    return range;
}

std::mutex guard;
std::optional<scripted_stream> stream;
address_range program;

} // namespace

extern "C" ssize_t getrandom(void* buffer, std::size_t length, unsigned flags) {
    const auto caller = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    {
        const std::lock_guard lock(guard);
        if (!stream) {
            const char* seed = std::getenv("SCRIPTED_RANDOM_SEED");
            stream.emplace(seed ? std::strtoull(seed, nullptr, 10) : 0);
            program = program_range();
        }
        if (caller >= program.start && caller < program.end) {
            stream->fill(std::span(static_cast<std::byte*>(buffer), length));
            return static_cast<ssize_t>(length);
        }
    }
    return syscall(SYS_getrandom, buffer, length, flags);
}
