#pragma once

#include "main_window.hpp"

// Runs on every press of the button: reads the length field and either shows an error box or
// replaces the output field's text with a new password; then the editing of both fields is over,
// and their undo histories are wiped.
void click_button(const window_widgets& ui, password_maker make_password = password);
