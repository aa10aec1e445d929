/*
 * Puts the steps that must precede the toolkit's threads ahead of the application object, and
 * later destroys that object or, on Wayland, exits around it.
 */
#include "application.hpp"

#include "process_setup/process_protection.hpp"
#include "process_setup/toolkit_environment.hpp"
#include "quiet_messages.hpp"
#include "toolkit_translation.hpp"

#include <cstdio>
#include <cstdlib>

std::unique_ptr<QApplication> start_application(int& argc, char** argv) {
    // A failed step leaves the program less protected, never unable to run.
    protect_process();
    keep_qt_messages_quiet();
    prepare_toolkit_environment();
    auto app = std::make_unique<QApplication>(argc, argv);
    use_russian_toolkit_texts();
    return app;
}

int end_application(std::unique_ptr<QApplication> app, int status) {
    if (QGuiApplication::platformName() == QLatin1StringView("wayland")) {
        // _Exit runs no destructors or exit handlers and need not write out buffered output, so
        // that is flushed first.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    app.reset();
    return status;
}
