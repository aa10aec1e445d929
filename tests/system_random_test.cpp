/*
 * Scripts what getrandom answers, call by call, and checks how system_random_bytes and password
 * meet interrupted, short and failed reads. A script entry pairs an errno with a byte count, and
 * the fixture empties the script after each test so that no leftover answer reaches the next.
 */
#include "generator/password.hpp"
#include "generator/system_random.hpp"
#include "getrandom_script.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace {

// The real getrandom call path, with the kernel's answers scripted.
class SystemRandom : public testing::Test {
protected:
    void TearDown() override { getrandom_script().clear(); }
};

TEST_F(SystemRandom, InterruptedAndShortReadsAreContinuedWhereTheyStopped) {
    // The two short reads give 3 + 2 = 5 bytes over four calls; the fifth call is left to fetch
    // the other 59.
    getrandom_script() = {{EINTR, 0}, {0, 3}, {EINTR, 0}, {0, 2}};
    const std::size_t before = getrandom_calls();
    std::array<std::byte, 64> buffer{};
    system_random_bytes(buffer);
    EXPECT_EQ(getrandom_calls() - before, 5u); // the script, then the kernel for the rest
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(buffer[i], std::byte{0xAB}) << i;
    EXPECT_TRUE(getrandom_script().empty());
}

TEST_F(SystemRandom, AFailureIsThrownWithItsErrno) {
    // Eight bytes arrive before the error: a partly filled buffer must still end in an exception.
    getrandom_script() = {{0, 8}, {EIO, 0}};
    std::array<std::byte, 64> buffer{};
    try {
        system_random_bytes(buffer);
        FAIL() << "no exception";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::error_code(EIO, std::system_category()));
    }
}

TEST_F(SystemRandom, APasswordIsNeverMadeFromAFailedSource) {
    for (const int error : {EIO, ENOSYS, EFAULT}) {
        getrandom_script() = {{error, 0}};
        EXPECT_THROW(password(12), std::system_error) << error;
    }
}

} // namespace
