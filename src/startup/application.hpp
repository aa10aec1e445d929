#pragma once

#include <QApplication>

#include <memory>

// Starts Qt as the program runs it, in this order: the process protected (no crash dumps, no
// readers of its memory), Qt's messages silenced, the environment made safe for a run outside a
// desktop session (while the process has one thread), the application object, then Qt's own
// texts in Russian. The program, the soak and the benchmarks all start this way. `argc` and
// `argv` must outlive the application.
std::unique_ptr<QApplication> start_application(int& argc, char** argv);

// Ends it once the window, and every password it showed, is gone, and returns `status`.
// On Wayland the process ends here, without Qt's own teardown: Qt 6.4.2's Wayland client (and
// 6.8.2's still; docs/reliances.md) may wait there forever. When its default-queue event thread is
// told to stop just after the main thread has prepared a read on its behalf, it stops without
// cancelling that read, and the frame-queue thread then waits in wl_display_read_events for a
// reader that will never read, while ~QWaylandDisplay waits for that thread. Nothing is left to
// save or clean up by then, so the process simply ends. This can go once Debian's Qt ends cleanly:
// tests/runs/wayland_run closes the window 20 times with every core busy.
int end_application(std::unique_ptr<QApplication> app, int status);
