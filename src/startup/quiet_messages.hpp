#pragma once

// Discards every message Qt and its plugins would print (debug, info, warning, critical), from
// now until the process ends. A fatal message still reaches stderr: it comes when the program
// cannot start at all (no display, no platform plugin), and with no window there is no other way
// to tell the user; Qt then ends the process with a failure status.
void keep_qt_messages_quiet();
