#pragma once

#include "generator/password.hpp"
#include "password_field.hpp"

#include <span>

class QLabel;
class QPushButton;
class QWidget;

// The window and its widgets, as the generate command and the tests reach them. The window owns
// the four widgets; they live as long as it does.
struct window_widgets {
    QWidget* window;
    QLabel* length_label;
    wiping_field* length_entry;
    QPushButton* btn;
    password_field* password_entry;
};

// Where the command gets its passwords, written straight into the text the field will show;
// tests swap in one whose random source fails.
using password_maker = void (*)(std::span<char16_t>);

// Turns the empty `window` into the generator's window: title, fixed size, the four widgets with
// their fonts, colours and gaps, the default length, and the button wired to click_button.
window_widgets build_window(QWidget& window, password_maker make_password = password);
