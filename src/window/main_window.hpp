#pragma once

#include "generate_command.hpp"

class QWidget;

// Turns the empty `window` into the generator's window: title, fixed size, the four widgets with
// their fonts, colours and gaps, the default length, and the button wired to click_button.
window_widgets build_window(QWidget& window, password_maker make_password = password);
