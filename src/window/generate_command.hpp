#pragma once

#include "generator/password.hpp"

#include <span>

struct window_widgets;

// Where the command gets its passwords, written straight into the text the field will show;
// tests swap in one whose random source fails.
using password_maker = void (*)(std::span<char16_t>);

// Runs on every press of the button: reads the length field and either shows an error box or
// replaces the output field's text with a new password.
void click_button(const window_widgets& ui, password_maker make_password = password);
