// The baselines for start-up time and memory, on the same Qt: an empty QWidget, or with
// --label one line of text in it, which is what loading Qt's font system costs on its own.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[]) {
    const bool with_label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    QWidget window;
    if (with_label)
        (new QVBoxLayout(&window))->addWidget(new QLabel(QStringLiteral("Label")));
    window.show();
    return QApplication::exec();
}
