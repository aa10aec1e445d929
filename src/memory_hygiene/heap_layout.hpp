#pragma once

#include "next_allocator.hpp"

#include <cstddef>
#include <cstdint>

// What the wipe of freed blocks needs to know of the allocator in use, learnt from it once by
// allocating and freeing a few blocks of its own. Two facts of glibc's heap are used only where
// the allocator shows them:
// - a block is preceded by a word holding its chunk's size, the low three bits flags, the second
//   of them set for a block mapped apart from the heap. The usable size read there needs nothing
//   beyond the block, where malloc_usable_size also reads the next chunk's header: for a block
//   freed twice and merged into the heap's top meanwhile, that lies past the end of the heap, and
//   glibc's own check ("double free or corruption (top)") would never be reached.
// - a block in the per-thread cache holds the cache's key in its second word, set when it is
//   freed and cleared when it is handed out again. glibc finds a block freed twice by that key,
//   so a block that holds it is not wiped: the key stays for the check to find.
// An allocator whose free writes anything else into a block's second word keeps something of its
// own there, which a wipe of a block freed twice would destroy before its checks could read it:
// with such an allocator nothing is wiped.
class heap_layout {
public:
    // The layout of `allocator`'s heap, learnt on the first call; nullptr for a call made while
    // it is being learnt, whose block is then not wiped.
    static const heap_layout* of(const next_allocator& allocator);

    // Whether freed blocks are wiped at all.
    bool wipes() const { return second_word_ != second_word::unknown; }

    // Which of glibc's facts the allocator in use shows.
    bool knows_glibc_sizes() const { return glibc_sizes_; }
    bool knows_cache_key() const { return second_word_ == second_word::cache_key; }

    // Whether `block`, about to be freed, looks like a block already freed, which is left as it
    // is for the allocator's own double-free check.
    bool looks_freed(const void* block) const;

    // The bytes `block` holds, which it may use and which a wipe covers.
    std::size_t usable_size(void* block) const;

private:
    void learn(const next_allocator& allocator);

    enum class second_word { untouched, cache_key, unknown };
    const next_allocator* allocator_ = nullptr;
    bool glibc_sizes_ = false;
    second_word second_word_ = second_word::unknown;
    std::uintptr_t key_ = 0;
};
