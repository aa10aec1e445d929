#pragma once

#include <cstddef>

// Overwrites `size` bytes at `block` with zeros, before the block is given back. A large block's
// whole pages are given back to the system instead, which hands them out again as zeros: that
// costs no page-in for the pages never touched, where writing zeros would bring each one in.
void wipe_block(void* block, std::size_t size);
