/*
 * Calls protect_process and checks both what it reports and what the system then shows. On Windows
 * the test tries to open its own process by id; elsewhere it reads back the core file limit and
 * the dumpable flag. There, refused_protection_calls selects which call is to fail, so it must be
 * set before protect_process runs.
 */
#include "startup/process_protection.hpp"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include "protection_script.hpp"

#include <sys/prctl.h>
#include <sys/resource.h>
#endif

namespace {

#if defined(_WIN32)

TEST(ProcessProtection, NoDumpsAndOtherProcessesOfTheUserCannotReadItsMemory) {
    const process_protection done = protect_process();
    EXPECT_TRUE(done.no_crash_dumps);
    // Fatal, unlike the check above: without this protection the refusal expected below has no
    // ground.
    ASSERT_TRUE(done.no_memory_readers);
    // Opened by its id, as any other process would open it, the list applies.
    const DWORD self = GetCurrentProcessId();
    HANDLE reader = OpenProcess(PROCESS_VM_READ, FALSE, self);
    EXPECT_EQ(reader, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    if (reader)
        CloseHandle(reader);
    HANDLE waiter = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, self);
    EXPECT_NE(waiter, nullptr) << "what Task Manager asks for is still given";
    if (waiter)
        CloseHandle(waiter);
}

#else

rlimit core_limit() {
    rlimit limit{};
    getrlimit(RLIMIT_CORE, &limit);
    return limit;
}

class ProcessProtection : public testing::Test {
protected:
    // The flag belongs to the whole process and protect_process clears it, so each test starts
    // from 1; a 0 read later is then that test's own result.
    void SetUp() override { prctl(PR_SET_DUMPABLE, 1, 0, 0, 0); }
    // Runs after a failed test too, so no refusal carries over into the next.
    void TearDown() override { refused_protection_calls() = {}; }
};

TEST_F(ProcessProtection, NoCoreFileAndOnlyRootMayReadItsMemory) {
    const process_protection done = protect_process();
    EXPECT_TRUE(done.no_crash_dumps);
    EXPECT_TRUE(done.no_memory_readers);
    EXPECT_EQ(core_limit().rlim_cur, 0u);
    EXPECT_EQ(core_limit().rlim_max, 0u) << "the program could raise a soft limit again";
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
}

// A sandbox may forbid either call; the other is still made, and nothing stops the program.
TEST_F(ProcessProtection, ARefusedStepIsReportedAndTheOtherStillTaken) {
    refused_protection_calls().setrlimit = true;
    process_protection done = protect_process();
    EXPECT_FALSE(done.no_crash_dumps);
    EXPECT_TRUE(done.no_memory_readers);
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);

    // The first call cleared the flag; only from 1 can the refused prctl be seen to change
    // nothing.
    prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    refused_protection_calls() = {.setrlimit = false, .prctl = true};
    done = protect_process();
    EXPECT_TRUE(done.no_crash_dumps);
    EXPECT_FALSE(done.no_memory_readers);
    refused_protection_calls() = {};
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1);
    EXPECT_EQ(core_limit().rlim_max, 0u);
}

#endif

} // namespace
