#include "process_protection.hpp"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX // keep min and max usable as names
#endif
#include <windows.h>

#include <aclapi.h> // after windows.h, whose types it uses

#include <array>
#include <vector>
#else
#include <sys/resource.h>
#if defined(__linux__)
#include <sys/prctl.h>
#elif defined(__FreeBSD__)
#include <sys/procctl.h>
#include <unistd.h>
#elif defined(__APPLE__)
#include <sys/ptrace.h>
#include <sys/types.h>
#endif
#endif

#if defined(_WIN32)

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

// The process's own access list, in place of the default one that gives the user every right:
// the system keeps every right; other processes of the user may wait for it, ask its name and
// state, and end it (as Task Manager does), but not read or write its memory, attach to it or
// change this list. The process itself works through its own handle, which this list does not
// limit. OWNER RIGHTS takes away what the owner would otherwise always have: changing the list.
// The list is the process object's alone: its threads keep the default one, so another process of
// the user may still open a thread, suspend it and read its registers, though not the memory.
bool no_memory_readers() {
    auto user = user_sid();
    auto system = well_known_sid(WinLocalSystemSid);
    auto owner_rights = well_known_sid(WinCreatorOwnerRightsSid);
    if (user.empty() || system.empty() || owner_rights.empty())
        return false;
    const std::array<std::pair<DWORD, std::vector<BYTE>*>, 3> entries = {{
        {PROCESS_ALL_ACCESS, &system},
        {SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, &user},
        {READ_CONTROL, &owner_rights},
    }};
    DWORD size = sizeof(ACL);
    for (const auto& entry : entries)
        size +=
            static_cast<DWORD>(sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + entry.second->size());
    std::vector<BYTE> acl_bytes(size);
    auto* acl = reinterpret_cast<ACL*>(acl_bytes.data());
    if (!InitializeAcl(acl, size, ACL_REVISION))
        return false;
    for (const auto& entry : entries)
        if (!AddAccessAllowedAce(acl, ACL_REVISION, entry.first, entry.second->data()))
            return false;
    return SetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT,
                           DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                           nullptr, acl, nullptr) == ERROR_SUCCESS;
}

} // namespace

process_protection protect_process() {
    process_protection done;
    done.no_crash_dumps = no_crash_dumps();
    done.no_memory_readers = no_memory_readers();
    return done;
}

#else

process_protection protect_process() {
    process_protection done;
    const rlimit none{0, 0}; // soft and hard: nothing the process runs can raise it again
    done.no_crash_dumps = setrlimit(RLIMIT_CORE, &none) == 0;
#if defined(__linux__)
    // Not dumpable: no core file whatever the limit, /proc/PID's files belong to root, and only
    // root may attach to the process or read its memory. (xdg-desktop-portal, which identifies a
    // caller through /proc/PID/root, then refuses it; the program calls no portal.)
    done.no_memory_readers = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
#elif defined(__FreeBSD__)
    int disable = PROC_TRACE_CTL_DISABLE;
    done.no_memory_readers = procctl(P_PID, getpid(), PROC_TRACE_CTL, &disable) == 0;
#elif defined(__APPLE__)
    done.no_memory_readers = ptrace(PT_DENY_ATTACH, 0, nullptr, 0) == 0;
#endif
    return done;
}

#endif
