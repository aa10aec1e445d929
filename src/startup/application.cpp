#include "application.hpp"

#include "process_protection.hpp"
#include "quiet_messages.hpp"
#include "toolkit_environment.hpp"
#include "toolkit_translation.hpp"

std::unique_ptr<QApplication> start_application(int& argc, char** argv) {
    // A failed step leaves the program less protected, never unable to run.
    protect_process();
    keep_qt_messages_quiet();
    prepare_toolkit_environment();
    auto app = std::make_unique<QApplication>(argc, argv);
    use_russian_toolkit_texts();
    return app;
}
