/*
 * Tests system_random_bytes with scripted answers from the system: BCryptGenRandom on Windows,
 * getrandom elsewhere. Each scripted test sets the answers, makes the call, and checks the bytes,
 * the number of calls or the exception. The script is shared between tests, so both fixtures clear
 * it after each one. A failure must come out as a std::system_error, through password as well.
 */
#include "generator/password.hpp"
#include "generator/system_random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <system_error>

#if defined(_WIN32)
#include "bcrypt_script.hpp"

#include <windows.h>

#include <bcrypt.h>
#else
#include "getrandom_script.hpp"

#include <cerrno>
#endif

namespace {

#if defined(_WIN32)

// The real BCryptGenRandom call path, with the system's answers scripted.

// Failures it may answer with, as the NTSTATUS values it returns (winnt.h spells them as DWORD).
constexpr long invalid_parameter = static_cast<long>(STATUS_INVALID_PARAMETER);
constexpr long invalid_handle = static_cast<long>(STATUS_INVALID_HANDLE);
constexpr long no_memory = static_cast<long>(STATUS_NO_MEMORY);

class SystemRandom : public testing::Test {
protected:
    // Answers left over from a test that failed early would otherwise be given to the next one.
    void TearDown() override { bcrypt_script().clear(); }
};

TEST_F(SystemRandom, OneCallFillsTheBuffer) {
    bcrypt_script() = {0};
    // Earlier tests in the same process may have made calls too, so the difference is what counts.
    const std::size_t before = bcrypt_calls();
    std::array<std::byte, 64> buffer{};
    system_random_bytes(buffer);
    EXPECT_EQ(bcrypt_calls() - before, 1u);
    // 0xAB marks bytes that came from the script and not from the system.
    for (const std::byte b : buffer)
        EXPECT_EQ(b, std::byte{0xAB});
}

TEST_F(SystemRandom, AFailureIsThrownWithItsStatus) {
    bcrypt_script() = {invalid_parameter};
    std::array<std::byte, 64> buffer{};
    try {
        system_random_bytes(buffer);
        FAIL() << "no exception";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code().value(), invalid_parameter);
    }
}

TEST_F(SystemRandom, APasswordIsNeverMadeFromAFailedSource) {
    for (const long status : {invalid_parameter, invalid_handle, no_memory}) {
        bcrypt_script() = {status};
        EXPECT_THROW(password(12), std::system_error) << status;
    }
}

TEST_F(SystemRandom, UnscriptedCallsReachTheSystem) {
    std::array<std::byte, 64> buffer{};
    system_random_bytes(buffer);
    EXPECT_NE(buffer, (std::array<std::byte, 64>{})); // 2^-512 to be all zero by chance
}

#else

// The real getrandom call path, with the kernel's answers scripted.
class SystemRandom : public testing::Test {
protected:
    void TearDown() override { getrandom_script().clear(); }
};

TEST_F(SystemRandom, InterruptedAndShortReadsAreContinuedWhereTheyStopped) {
    // Each pair is an errno value and a byte count: interrupted, 3 bytes, interrupted, 2 bytes.
    // The fifth call has to fetch the other 59.
    getrandom_script() = {{EINTR, 0}, {0, 3}, {EINTR, 0}, {0, 2}};
    const std::size_t before = getrandom_calls();
    std::array<std::byte, 64> buffer{};
    system_random_bytes(buffer);
    EXPECT_EQ(getrandom_calls() - before, 5u); // the script, then the kernel for the rest
    // Bytes 0 to 2 come from the first short read, 3 and 4 from the second, which shows that it
    // went on behind the first.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(buffer[i], std::byte{0xAB}) << i;
    EXPECT_TRUE(getrandom_script().empty());
}

TEST_F(SystemRandom, AFailureIsThrownWithItsErrno) {
    // Eight bytes arrive before the error; a partly filled buffer must still end in the exception.
    getrandom_script() = {{0, 8}, {EIO, 0}};
    std::array<std::byte, 64> buffer{};
    try {
        system_random_bytes(buffer);
        FAIL() << "no exception";
    } catch (const std::system_error& e) {
        // This compares the category as well as the number.
        EXPECT_EQ(e.code(), std::error_code(EIO, std::system_category()));
    }
}

TEST_F(SystemRandom, APasswordIsNeverMadeFromAFailedSource) {
    for (const int error : {EIO, ENOSYS, EFAULT}) {
        getrandom_script() = {{error, 0}};
        EXPECT_THROW(password(12), std::system_error) << error;
    }
}

#endif

} // namespace
