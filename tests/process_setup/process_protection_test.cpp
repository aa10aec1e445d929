#include "process_setup/process_protection.hpp"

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

// Whether a thread, opened by its id as another process would open it, may be suspended and
// have its registers read, and whether it may still be waited for.
struct thread_openness {
    bool registers = false;
    bool waiting = false;
};

thread_openness openness_of(DWORD thread_id) {
    thread_openness open;
    HANDLE reader = OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, thread_id);
    open.registers = reader != nullptr || GetLastError() != ERROR_ACCESS_DENIED;
    HANDLE waiter = OpenThread(SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, thread_id);
    open.waiting = waiter != nullptr;
    for (HANDLE handle : {reader, waiter})
        if (handle)
            CloseHandle(handle);
    return open;
}

// The threads are guarded like the process: the one running, and one started afterwards.
TEST(ProcessProtection, OtherProcessesOfTheUserCannotReadItsThreadsRegisters) {
    ASSERT_TRUE(protect_process().no_memory_readers);
    const thread_openness running = openness_of(GetCurrentThreadId());
    EXPECT_FALSE(running.registers);
    EXPECT_TRUE(running.waiting);

    // The thread says when it runs its own code: the loader has called its callbacks by then.
    struct events {
        HANDLE running = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE go_on = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    } shared;
    DWORD later_id = 0;
    HANDLE later = CreateThread(
        nullptr, 0,
        [](void* argument) -> DWORD {
            auto* both = static_cast<events*>(argument);
            SetEvent(both->running);
            return WaitForSingleObject(both->go_on, INFINITE);
        },
        &shared, 0, &later_id);
    ASSERT_NE(later, nullptr);
    WaitForSingleObject(shared.running, INFINITE);
    const thread_openness started = openness_of(later_id);
    SetEvent(shared.go_on);
    WaitForSingleObject(later, INFINITE);
    for (HANDLE handle : {later, shared.running, shared.go_on})
        CloseHandle(handle);
    EXPECT_FALSE(started.registers) << "a thread started later keeps the default list";
    EXPECT_TRUE(started.waiting);
}

#else

rlimit core_limit() {
    rlimit limit{};
    getrlimit(RLIMIT_CORE, &limit);
    return limit;
}

class ProcessProtection : public testing::Test {
protected:
    void SetUp() override { prctl(PR_SET_DUMPABLE, 1, 0, 0, 0); }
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
