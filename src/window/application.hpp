#pragma once

#include <QApplication>

#include <memory>

// Starts Qt as the program runs it: the application made while toolkit_start_guard holds the
// environment (so that a run outside a desktop session leaves nothing behind), then Qt's own
// texts in Russian. `argc` and `argv` must outlive the application.
std::unique_ptr<QApplication> start_application(int& argc, char** argv);
