/*
 * Ends the guard's scope as soon as the application exists, then installs the Russian texts, whose
 * translator the application owns.
 */
#include "application.hpp"

#include "session/toolkit_start_guard.hpp"
#include "toolkit_translation.hpp"

std::unique_ptr<QApplication> start_application(int& argc, char** argv) {
    std::unique_ptr<QApplication> app;
    {
        const toolkit_start_guard outside_session;
        app = std::make_unique<QApplication>(argc, argv);
    }
    use_russian_toolkit_texts();
    return app;
}
