#include "startup/application.hpp"
#include "window/main_window.hpp"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    // The program takes no arguments; Qt sees only the program's name, so none of its own
    // options can change what the window does.
    int qt_argc = argc > 0 ? 1 : 0;
    const auto app = start_application(qt_argc, argv);

    QWidget window;
    build_window(window);
    window.show();
    return QApplication::exec();
}
