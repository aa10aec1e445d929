#pragma once

// What the process did to keep the passwords it shows from leaving it by another way than the
// window. Each step can fail (an old kernel, a sandbox that forbids the call), and the program
// works on either way: it only shows them less protected.
struct process_protection {
    bool no_crash_dumps = false; // a crash writes no core file and no error report's dump
    // Other processes of the same user cannot read its memory (nor, on Windows, its threads'
    // registers).
    bool no_memory_readers = false;
};

// Protects the process, as password managers do: no core file or crash dump, and no attaching
// to it or reading its memory from other processes of the user (root, or an administrator's
// debugger, still can). Call it first, before the toolkit starts.
process_protection protect_process();
