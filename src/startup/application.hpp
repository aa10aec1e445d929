#pragma once

#include <QApplication>

#include <memory>

// Starts Qt as the program runs it, in this order: the process protected (no crash dumps, no
// readers of its memory), Qt's messages silenced, the environment made safe for a run outside a
// desktop session (while the process has one thread), the application object, then Qt's own
// texts in Russian. The program, the soak and the benchmarks all start this way. `argc` and
// `argv` must outlive the application.
std::unique_ptr<QApplication> start_application(int& argc, char** argv);
