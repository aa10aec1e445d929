#include "startup/application.hpp"
#include "window/main_window.hpp"

#include <QApplication>
#include <QWidget>

#include <utility>

int main(int argc, char* argv[]) {
    // The program takes no arguments; Qt sees only the program's name, so none of its own
    // options can change what the window does.
    int qt_argc = argc > 0 ? 1 : 0;
    auto app = start_application(qt_argc, argv);

    int status = 0;
    {
        QWidget window;
        build_window(window);
        window.show();
        status = QApplication::exec();
    } // the window is gone, and with it every password it showed, wiped
    return end_application(std::move(app), status);
}
