// The process's protection on Windows: no crash dumps, and access lists on the process and on
// each of its threads that let other processes of the user only wait for it, ask its state and
// end it.
#include "process_protection.hpp"

#ifndef NOMINMAX
#define NOMINMAX // keep min and max usable as names
#endif
#include <windows.h>

#include <aclapi.h>   // after windows.h, whose types it uses
#include <tlhelp32.h> // likewise

#include <array>
#include <atomic>
#include <vector>

namespace {

// Windows Error Reporting runs from the default filter of unhandled exceptions and may write a
// dump of the whole process; this one ends the process at once instead.
LONG WINAPI end_at_once(EXCEPTION_POINTERS* exception) {
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The errors that bypass that filter (fast-fail) still reach Windows Error Reporting: its dump
// then leaves out the heap, where the passwords are. (MinGW's werapi.h does not compile on its
// own, so the one function is declared here, as wer.dll exports it.)
extern "C" HRESULT WINAPI WerSetFlags(DWORD flags);
constexpr DWORD wer_fault_reporting_flag_noheap = 1; // WER_FAULT_REPORTING_FLAG_NOHEAP

bool no_crash_dumps() {
    SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(end_at_once);
    return SUCCEEDED(WerSetFlags(wer_fault_reporting_flag_noheap));
}

// The SID of the user the process runs as.
std::vector<BYTE> user_sid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    const bool got = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    if (!got)
        return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
    std::vector<BYTE> copy(GetLengthSid(sid));
    return CopySid(static_cast<DWORD>(copy.size()), copy.data(), sid) ? copy : std::vector<BYTE>{};
}

std::vector<BYTE> well_known_sid(WELL_KNOWN_SID_TYPE type) {
    std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = SECURITY_MAX_SID_SIZE;
    if (!CreateWellKnownSid(type, nullptr, sid.data(), &size))
        return {};
    sid.resize(size);
    return sid;
}

// An access list that gives the system `system_rights`, the user `user_rights` and OWNER RIGHTS
// only READ_CONTROL, which takes away what the owner would otherwise always have: changing the
// list. Empty where a SID cannot be had.
std::vector<BYTE> access_list(DWORD system_rights, DWORD user_rights) {
    auto user = user_sid();
    auto system = well_known_sid(WinLocalSystemSid);
    auto owner_rights = well_known_sid(WinCreatorOwnerRightsSid);
    if (user.empty() || system.empty() || owner_rights.empty())
        return {};
    const std::array<std::pair<DWORD, std::vector<BYTE>*>, 3> entries = {{
        {system_rights, &system},
        {user_rights, &user},
        {READ_CONTROL, &owner_rights},
    }};
    DWORD size = sizeof(ACL);
    for (const auto& entry : entries)
        size +=
            static_cast<DWORD>(sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + entry.second->size());
    std::vector<BYTE> acl_bytes(size);
    auto* acl = reinterpret_cast<ACL*>(acl_bytes.data());
    if (!InitializeAcl(acl, size, ACL_REVISION))
        return {};
    for (const auto& entry : entries)
        if (!AddAccessAllowedAce(acl, ACL_REVISION, entry.first, entry.second->data()))
            return {};
    return acl_bytes;
}

// The process's own access list, in place of the default one that gives the user every right:
// the system keeps every right; other processes of the user may wait for it, ask its name and
// state, and end it (as Task Manager does), but not read or write its memory, attach to it or
// change this list. The process itself works through its own handle, which this list does not
// limit.
bool no_memory_readers() {
    auto acl = access_list(PROCESS_ALL_ACCESS,
                           SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE);
    return !acl.empty() &&
           SetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT,
                           DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                           nullptr, reinterpret_cast<ACL*>(acl.data()), nullptr) == ERROR_SUCCESS;
}

// The same for each of its threads, whose default list would let another process of the user
// suspend one and read or change its registers: others may only wait for a thread and ask its
// state. The threads that run already get it now, and every later one as it starts (the
// loader's thread-attach callback, below), before it runs any code of its own. The callback runs
// under the loader's lock, so it only makes the one system call, with a descriptor made here.
struct thread_guard {
    std::vector<BYTE> acl;
    SECURITY_DESCRIPTOR descriptor{};
    std::atomic<bool> ready{false};
};
thread_guard& guard() {
    static thread_guard made;
    return made;
}

bool guard_thread(HANDLE thread) {
    return SetKernelObjectSecurity(thread, DACL_SECURITY_INFORMATION, &guard().descriptor) != 0;
}

bool guard_running_threads() {
    const DWORD self = GetCurrentProcessId();
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    bool guarded = true;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != self)
            continue;
        HANDLE thread = OpenThread(WRITE_DAC, FALSE, entry.th32ThreadID);
        guarded = thread != nullptr && guard_thread(thread) && guarded;
        if (thread != nullptr)
            CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return guarded;
}

bool no_thread_readers() {
    thread_guard& made = guard();
    // Waiting and the thread's times, priority and state stay open, as for any thread: the
    // program's libraries open their own threads by id for that (GoogleTest does).
    made.acl = access_list(THREAD_ALL_ACCESS, SYNCHRONIZE | THREAD_QUERY_INFORMATION |
                                                  THREAD_QUERY_LIMITED_INFORMATION);
    if (made.acl.empty() ||
        !InitializeSecurityDescriptor(&made.descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&made.descriptor, TRUE, reinterpret_cast<ACL*>(made.acl.data()),
                                   FALSE) ||
        !SetSecurityDescriptorControl(&made.descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return false;
    made.ready.store(true, std::memory_order_release);
    return guard_running_threads();
}

void NTAPI guard_new_thread(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_ATTACH && guard().ready.load(std::memory_order_acquire))
        guard_thread(GetCurrentThread());
}

} // namespace

process_protection protect_process() {
    process_protection done;
    done.no_crash_dumps = no_crash_dumps();
    const bool process_guarded = no_memory_readers();
    const bool threads_guarded = no_thread_readers();
    done.no_memory_readers = process_guarded && threads_guarded;
    return done;
}

// The loader calls every callback in this section for each thread that starts, in that thread.
extern "C" {
__attribute__((section(".CRT$XLP"), used)) const PIMAGE_TLS_CALLBACK guard_new_thread_callback =
    guard_new_thread;
}
