#pragma once

// Has the window's parts presented to screen readers where Qt's own presentation falls short:
// the window as a window, and each text field's text as one run of plain text, cut into the
// pieces a screen reader moves by without ever freezing. Called before the window is built.
void present_to_screen_readers();
