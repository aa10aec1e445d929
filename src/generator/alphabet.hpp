#pragma once

#include <string_view>

// The characters a password is drawn from: a-z, A-Z, 0-9, then eight symbols. Look-alikes such
// as l, 1, I, O and 0 stay in on purpose: every character adds the same entropy.
inline constexpr std::string_view simvol =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*";

static_assert(simvol.size() == 70);
