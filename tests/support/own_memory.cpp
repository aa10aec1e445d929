/*
 * Lists the address ranges the process can both read and write, by walking its regions with
 * VirtualQuery on Windows and by parsing /proc/self/maps elsewhere. The spans are views, not
 * copies, so they are valid only while those mappings stay in place.
 */
#include "own_memory.hpp"

#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fstream>
#include <sstream>
#include <string>
#endif

std::vector<std::span<const std::byte>> own_writable_memory() {
    std::vector<std::span<const std::byte>> blocks;
#if defined(_WIN32)
    MEMORY_BASIC_INFORMATION region{};
    // Each step starts where the region just reported ends; past the last user address
    // VirtualQuery returns 0, which ends the walk.
    for (auto* at = static_cast<const std::byte*>(nullptr);
         VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const std::byte*>(region.BaseAddress) + region.RegionSize) {
        constexpr DWORD writable =
            PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
        // PAGE_GUARD is set on top of a writable protection, so it needs its own test: reading
        // such a page raises an exception.
        if (region.State == MEM_COMMIT && (region.Protect & writable) != 0 &&
            (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0)
            blocks.emplace_back(static_cast<const std::byte*>(region.BaseAddress),
                                region.RegionSize);
    }
#else
    // "start-end perms offset device inode path", one mapping a line.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, perms;
        fields >> range >> perms;
        if (perms.size() < 2 || perms[0] != 'r' || perms[1] != 'w')
            continue;
        const std::size_t dash = range.find('-');
        // The range is in hex without a prefix: "1000-3000" gives a block of 0x2000 bytes at
        // 0x1000.
        const auto start = std::stoull(range.substr(0, dash), nullptr, 16);
        const auto end = std::stoull(range.substr(dash + 1), nullptr, 16);
        blocks.emplace_back(reinterpret_cast<const std::byte*>(static_cast<std::uintptr_t>(start)),
                            static_cast<std::size_t>(end - start));
    }
#endif
    return blocks;
}
