#pragma once

#include "generator/password.hpp"

#include <cstddef>
#include <string>

struct window_widgets;

// Where the command gets its passwords; tests swap in one whose random source fails.
using password_maker = std::string (*)(std::size_t);

// Runs on every press of the button: reads the length field and either shows an error box or
// replaces the output field's text with a new password.
void click_button(const window_widgets& ui, password_maker make_password = password);
