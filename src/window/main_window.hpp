#pragma once

#include "generate_command.hpp"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The window and its widgets, as the generate command and the tests reach them. The window owns
// the four widgets; they live as long as it does.
struct window_widgets {
    QWidget* window;
    QLabel* length_label;
    QLineEdit* length_entry;
    QPushButton* btn;
    QLineEdit* password_entry;
};

// Turns the empty `window` into the generator's window: title, fixed size, the four widgets with
// their fonts, colours and gaps, the default length, and the button wired to click_button.
window_widgets build_window(QWidget& window, password_maker make_password = password);
