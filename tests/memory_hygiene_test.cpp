#include "memory_hygiene/block_wipe.hpp"
#include "memory_hygiene/heap_layout.hpp"
#include "memory_hygiene/next_allocator.hpp"
#include "own_memory.hpp"
#include "password_search.hpp"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

// These run in a process whose allocation functions are the program's own.

namespace {

// A text of alphabet characters the test writes into blocks and looks for afterwards; the test
// keeps it masked only, so that its own copy is never found.
constexpr std::size_t marker_length = 32;

char marker_character(std::size_t i) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return letters[(i * 7 + 3) % (sizeof letters - 1)];
}

password_search marker_search() {
    std::u16string masked(marker_length, u'\0');
    for (std::size_t i = 0; i < marker_length; ++i)
        masked[i] = static_cast<char16_t>(marker_character(i) ^ password_search::mask);
    return password_search({masked});
}

void fill_with_marker(void* block, std::size_t size) {
    auto* bytes = static_cast<char*>(block);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = marker_character(i % marker_length);
}

// Where the marker stands in the process's memory: the addresses of its fragments.
std::vector<std::uintptr_t> marker_places() {
    const password_search search = marker_search();
    std::vector<std::uintptr_t> places;
    for (const auto block : own_writable_memory())
        for (const auto& hit :
             search.find_in(block, reinterpret_cast<std::uintptr_t>(block.data())))
            places.push_back(hit.at);
    return places;
}

// How many of `places` lie in the `size` bytes at `block`.
std::size_t count_within(const std::vector<std::uintptr_t>& places, const void* block,
                         std::size_t size) {
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    return static_cast<std::size_t>(
        std::count_if(places.begin(), places.end(),
                      [&](std::uintptr_t at) { return at >= begin && at < begin + size; }));
}

long minor_page_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

} // namespace

// What the wipe relies on in glibc's heap holds for the glibc this runs on: without it, blocks
// would be wiped without the sizes read from their headers, or not at all.
TEST(HeapLayout, glibcsHeapIsAsTheWipeKnowsIt) {
    const heap_layout* heap = heap_layout::of(*next_allocator_functions());
    ASSERT_NE(heap, nullptr);
    EXPECT_TRUE(heap->wipes());
    EXPECT_TRUE(heap->knows_glibc_sizes());
    EXPECT_TRUE(heap->knows_cache_key());
    constexpr std::size_t sizes[] = {1, 24, 25, 1000, 200000, std::size_t{40} << 20};
    for (const std::size_t size : sizes) {
        void* block = std::malloc(size);
        EXPECT_EQ(heap->usable_size(block), malloc_usable_size(block)) << size << " bytes";
        EXPECT_FALSE(heap->looks_freed(block)) << size << " bytes";
        std::free(block);
    }
}

// A double free is stopped by glibc's own check, with its own message, as in any program.
struct double_free_case {
    const char* name;
    std::size_t size;
    bool block_after; // false: the block is merged into the top of the heap
    bool cache_full;  // the per-thread cache has no room for it: it goes to a fast bin
    const char* message;
    friend void PrintTo(const double_free_case& c, std::ostream* out) { *out << c.name; }
};

class DoubleFree : public testing::TestWithParam<double_free_case> {};

TEST_P(DoubleFree, isStoppedByTheAllocatorsOwnCheck) {
    const double_free_case& c = GetParam();
    const auto free_twice = [&c] {
        // The block stays in the heap, and the heap is not trimmed once it is merged into the
        // top; a block larger than any free chunk comes from the top.
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        void* filling[7] = {}; // as many as glibc's cache holds of one size
        for (void*& other : filling)
            other = c.cache_full ? std::malloc(c.size) : nullptr;
        auto* block = static_cast<char*>(std::malloc(c.size));
        std::memset(block, 'x', c.size);
        void* after = c.block_after ? std::malloc(c.size) : nullptr;
        for (void* other : filling)
            std::free(other);
        void* volatile again = block; // unknown to the compiler, which would refuse it
        std::free(block);
        std::free(again);
        std::free(after);
    };
    EXPECT_DEATH(free_twice(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Glibc, DoubleFree,
    testing::Values(
        double_free_case{"InTheCache", 48, true, false,
                         R"(free\(\): double free detected in tcache 2)"},
        double_free_case{"InAFastBin", 48, true, true, R"(double free or corruption \(fasttop\))"},
        double_free_case{"InTheLists", 2000, true, false, R"(double free or corruption \(!prev\))"},
        double_free_case{"AtTheTop", 8 << 20, false, false,
                         R"(double free or corruption \(top\))"}),
    [](const auto& row) { return std::string(row.param.name); });

// A block moved by realloc leaves nothing behind, in the heap and mapped apart alike, and
// nothing is left once it is freed.
struct moved_block_case {
    const char* name;
    std::size_t size;
    friend void PrintTo(const moved_block_case& c, std::ostream* out) { *out << c.name; }
};

class MovedBlock : public testing::TestWithParam<moved_block_case> {};

TEST_P(MovedBlock, leavesNoCopyWhereItWas) {
    // A fixed threshold: blocks below 8 MiB stay in the heap, whatever glibc has seen before.
    ASSERT_EQ(mallopt(M_MMAP_THRESHOLD, 8 << 20), 1);
    const std::size_t size = GetParam().size;
    void* block = std::malloc(size);
    ASSERT_NE(block, nullptr);
    fill_with_marker(block, size);
    void* moved = std::realloc(block, 2 * size);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, block);
    // (Only the two blocks are looked at: the search itself may leave a fragment on the stack.)
    const auto places = marker_places();
    EXPECT_GT(count_within(places, moved, size), 0U);
    EXPECT_EQ(count_within(places, block, size), 0U) << "a copy stayed where the block was";
    std::free(moved);
    EXPECT_EQ(count_within(marker_places(), moved, 2 * size), 0U) << "the freed block was kept";
}

INSTANTIATE_TEST_SUITE_P(LargeBlocks, MovedBlock,
                         testing::Values(moved_block_case{"InTheHeap", 2 << 20},
                                         moved_block_case{"MappedApart", 12 << 20}),
                         [](const auto& row) { return std::string(row.param.name); });

// Freeing a large block that was never written costs no page-ins: its pages are given back,
// not written with zeros.
TEST(FreedBlock, untouchedPagesAreNotBroughtIn) {
    constexpr std::size_t size = std::size_t{256} << 20;
    auto* block = static_cast<char*>(std::malloc(size));
    ASSERT_NE(block, nullptr);
    block[size / 2] = 1;
    const long before = minor_page_faults();
    std::free(block);
    EXPECT_LT(minor_page_faults() - before, 16);
}

// The wipe itself: every byte of the range zero, none around it touched, for small and large
// ranges at any alignment, and for memory whose pages the system cannot give back as zeros.
struct wipe_case {
    const char* name;
    std::size_t offset;
    std::size_t size;
    int sharing;
    friend void PrintTo(const wipe_case& c, std::ostream* out) { *out << c.name; }
};

class BlockWipe : public testing::TestWithParam<wipe_case> {};

TEST_P(BlockWipe, zeroesTheRangeAndNothingElse) {
    const wipe_case& c = GetParam();
    const std::size_t mapped = c.offset + c.size + 8192;
    auto* memory = static_cast<unsigned char*>(
        mmap(nullptr, mapped, PROT_READ | PROT_WRITE, c.sharing | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(memory, MAP_FAILED);
    std::memset(memory, 0xAB, mapped);
    wipe_block(memory + c.offset, c.size);
    EXPECT_TRUE(std::all_of(memory + c.offset, memory + c.offset + c.size,
                            [](unsigned char b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(memory, memory + c.offset, [](unsigned char b) { return b == 0xAB; }));
    EXPECT_TRUE(std::all_of(memory + c.offset + c.size, memory + mapped,
                            [](unsigned char b) { return b == 0xAB; }));
    munmap(memory, mapped);
}

INSTANTIATE_TEST_SUITE_P(Ranges, BlockWipe,
                         testing::Values(wipe_case{"Small", 16, 100, MAP_PRIVATE},
                                         wipe_case{"LargeAligned", 0, 1 << 20, MAP_PRIVATE},
                                         wipe_case{"LargeUnaligned", 4096 + 24, (1 << 20) + 3,
                                                   MAP_PRIVATE},
                                         wipe_case{"LargeShared", 24, (1 << 20) + 3, MAP_SHARED}),
                         [](const auto& row) { return std::string(row.param.name); });
