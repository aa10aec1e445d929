#pragma once

class QWidget;

// Holds `window`, whose minimum and maximum size are already one size, to that size and to the
// normal state, whatever the window system sets: a compositor that maximises or resizes a window
// of fixed size anyway (KWin's scripts and rules), or a title bar drawn by Qt itself on Wayland,
// whose maximise button and double-click ask for it through the window's own state
// (docs/reliances.md).
void keep_fixed_size(QWidget& window);
