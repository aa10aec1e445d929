// Sends keys and the pointer into KWin as a remote-control client does, through KWin's
// fake-input protocol, for desktop_run. Reads one command a line from stdin and answers each on
// stdout with "ok" once KWin has taken it, or "error: ..." (places are in the screen's pixels,
// keys and buttons evdev codes):
//
//     move X Y | button CODE down|up | key CODE down|up
//
// KWin lets a client use the protocol only when it is allowed to (the run starts KWin with its
// permission checks off).
#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

org_kde_kwin_fake_input* fake_input = nullptr;

void announced(void*, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t version) {
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake_input = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(
            registry, name, &org_kde_kwin_fake_input_interface, std::min(version, 4U)));
}
void withdrawn(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registry_listener{announced, withdrawn};

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::cerr << "kwin_input: no Wayland display\n";
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, nullptr);
    wl_display_roundtrip(display);
    if (fake_input == nullptr) {
        std::cerr << "kwin_input: the compositor offers no fake input (version 4 or later)\n";
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "desktop_run", "drives the program's window");
    std::cout << "ready" << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        std::string state;
        words >> command;
        if (command == "move") {
            int x = 0;
            int y = 0;
            words >> x >> y;
            org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_int(x),
                                                            wl_fixed_from_int(y));
        } else if (command == "button" || command == "key") {
            std::uint32_t code = 0;
            words >> code >> state;
            const std::uint32_t pressed = state == "down" ? 1 : 0;
            if (command == "button")
                org_kde_kwin_fake_input_button(fake_input, code, pressed);
            else
                org_kde_kwin_fake_input_keyboard_key(fake_input, code, pressed);
        } else {
            std::cout << "error: unknown command " << command << std::endl;
            continue;
        }
        if (words.fail() || wl_display_roundtrip(display) < 0)
            std::cout << "error: " << line << std::endl;
        else
            std::cout << "ok" << std::endl;
    }
    wl_display_disconnect(display);
    return 0;
}
