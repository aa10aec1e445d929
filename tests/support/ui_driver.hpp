#pragma once

#include "window/main_window.hpp"

#include <QApplication>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QMessageBox;
class QPushButton;

// Drives the real window for the widget tests, the soak and the benchmarks.

// Called before a widget test's application is made (QTEST_MAIN calls the test's initMain):
// Qt's offscreen platform unless QT_QPA_PLATFORM chooses another, with the fonts the window
// asks for.
void use_offscreen_platform();

// True when `text` is `length` characters, each of the alphabet.
bool is_password(const QString& text, qsizetype length);

// Clicks `button` with the mouse. The first message box the click opens is handed to `seen`
// while it is open, then dismissed with its OK button; returns whether one opened.
bool click_and_dismiss_box(QPushButton* button, const std::function<void(QMessageBox&)>& seen);

// For programs of their own (the soak, the benchmarks): the application, on Qt's offscreen
// platform unless QT_QPA_PLATFORM chooses another, started as the program starts it, and the
// program's window, shown.
class offscreen_window {
public:
    explicit offscreen_window(char* program_name);

    // False when the window never got on screen.
    bool shown() const { return shown_; }
    const window_widgets& ui() const { return ui_; }

private:
    int argc_; // first: it also picks the platform, before the application is made
    char* argv_[2];
    std::unique_ptr<QApplication> app_;
    QWidget window_;
    window_widgets ui_;
    bool shown_;
};
