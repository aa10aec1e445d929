/*
 * Fills small buffers with known values, wipes them directly or through a scope guard, and
 * compares the whole buffer afterwards.
 */
#include "wipe/wipe.hpp"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

namespace {

TEST(Wipe, ZeroesExactlyTheGivenBytes) {
    std::string buffer = "[secret]";
    wipe(std::span(buffer).subspan(1, 6));
    // The length 8 is needed: without it the string would end at the first \0, leaving just "[".
    EXPECT_EQ(buffer, std::string("[\0\0\0\0\0\0]", 8));
}

TEST(Wipe, WipesOnEveryWayOutOfTheScope) {
    std::array<char16_t, 4> returned{u'a', u'b', u'c', u'd'};
    {
        const wipe_on_exit wiped{std::span(returned)};
        EXPECT_EQ(returned[0], u'a'); // not before the scope ends
    }
    EXPECT_EQ(returned, (std::array<char16_t, 4>{}));

    std::array<std::uint64_t, 2> thrown{1, 2};
    // The array outlives the block, so it can still be read after unwinding has destroyed the
    // guard.
    EXPECT_THROW(
        {
            const wipe_on_exit wiped{std::span(thrown)};
            throw std::runtime_error("source failed");
        },
        std::runtime_error);
    EXPECT_EQ(thrown, (std::array<std::uint64_t, 2>{}));
}

} // namespace
