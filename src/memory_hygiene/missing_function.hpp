#pragma once

// Says on stderr that the function `name`, to which the program's own definitions pass calls,
// was found nowhere (`what` says where it was looked for), and stops the process: nothing those
// definitions stand for can work without it, and a silent failure would hide that.
[[noreturn]] void stop_for_missing(const char* what, const char* name);
