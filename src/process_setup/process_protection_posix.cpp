// The process's protection on POSIX systems: no core file, and no other process of the user
// attaching to it or reading its memory.
#include "process_protection.hpp"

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
