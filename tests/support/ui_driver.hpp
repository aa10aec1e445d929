#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QPushButton;
class QWidget;

// Drives the real window for the widget tests, the soak and the benchmarks.

// True when `text` is `length` characters, each of the alphabet.
bool is_password(const QString& text, qsizetype length);

// Clicks `button` with the mouse. The first message box the click opens is handed to `seen`
// while it is open, then dismissed with its OK button; returns whether one opened.
bool click_and_dismiss_box(QPushButton* button, const std::function<void(QMessageBox&)>& seen);

// For programs of their own: Qt's offscreen platform, unless QT_QPA_PLATFORM chooses another.
// Call before the QApplication is made.
void prefer_offscreen_platform();

// Shows `window` and waits until it is on screen; false when it never gets there.
bool show_and_wait(QWidget& window);
