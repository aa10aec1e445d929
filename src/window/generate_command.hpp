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

// Runs on every press of the button: reads the length field and either shows an error box or
// replaces the output field's text with a new password; then the editing of both fields is over,
// and their undo histories are wiped.
void click_button(const window_widgets& ui, password_maker make_password = password);
