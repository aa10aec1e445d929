#pragma once

// Gives Qt's own texts (the fields' context menus, the error box's button) in Russian, like the
// program's, whatever the system's language. The translation is embedded in the program, so
// nothing is read from disk. Call once the application exists and before the window is built.
void use_russian_toolkit_texts();
