// Stands in for an X11 clipboard manager (GNOME's, Xfce's): owns CLIPBOARD_MANAGER and, when an
// application that owns the clipboard hands it over as it exits (SAVE_TARGETS), fetches every
// target it offers, as such a manager keeps them. Then prints what it got, a line each: a
// target's name and how many bytes it held, and for x-kde-passwordManagerHint its text (the
// texts themselves, a password among them, are never printed), and ends. Prints "ready" once it
// owns CLIPBOARD_MANAGER; gives up after 60 s.
//   clipboard_keeper
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

Display* display = nullptr;
Window window = 0;
const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);

Atom atom(const char* name) {
    return XInternAtom(display, name, False);
}

// The next event of `type` for the keeper's window, or false at the deadline.
bool next_event(int type, XEvent& event) {
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display) > 0) {
            XNextEvent(display, &event);
            if (event.type == type)
                return true;
        }
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

// The clipboard's data for `target`, converted into the keeper's window; false if refused.
bool fetch(Atom target, Atom& type, std::vector<unsigned char>& bytes) {
    const Atom into = atom("CLIPBOARD_KEEPER_DATA");
    XConvertSelection(display, atom("CLIPBOARD"), target, into, window, CurrentTime);
    XEvent event;
    if (!next_event(SelectionNotify, event) || event.xselection.property == None)
        return false;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, into, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                           &count, &left, &data) != Success)
        return false;
    // Xlib hands 32-bit items over as longs.
    const std::size_t item = format == 32 ? sizeof(long) : static_cast<std::size_t>(format) / 8;
    const std::size_t size = count * item;
    bytes.assign(data, data + size);
    XFree(data);
    return true;
}

} // namespace

int main() {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("clipboard_keeper: cannot open the X display\n", stderr);
        return 2;
    }
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, atom("CLIPBOARD_MANAGER"), window, CurrentTime);
    if (XGetSelectionOwner(display, atom("CLIPBOARD_MANAGER")) != window) {
        std::fputs("clipboard_keeper: cannot own CLIPBOARD_MANAGER\n", stderr);
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);

    XEvent request;
    do {
        if (!next_event(SelectionRequest, request)) {
            std::fputs("clipboard_keeper: no application handed the clipboard over\n", stderr);
            return 1;
        }
    } while (request.xselectionrequest.target != atom("SAVE_TARGETS"));

    Atom type = None;
    std::vector<unsigned char> list;
    std::vector<std::string> kept;
    if (fetch(atom("TARGETS"), type, list)) {
        const auto* targets = reinterpret_cast<const Atom*>(list.data());
        for (std::size_t i = 0; i < list.size() / sizeof(Atom); ++i) {
            char* name = XGetAtomName(display, targets[i]);
            const std::string target = name;
            XFree(name);
            if (target == "TARGETS" || target == "MULTIPLE" || target == "TIMESTAMP" ||
                target == "SAVE_TARGETS")
                continue;
            std::vector<unsigned char> bytes;
            if (!fetch(targets[i], type, bytes))
                kept.push_back(target + " refused");
            else if (target == "x-kde-passwordManagerHint")
                kept.push_back(target + " " + std::string(bytes.begin(), bytes.end()));
            else
                kept.push_back(target + ", " + std::to_string(bytes.size()) + " bytes");
        }
    }

    XEvent answer{};
    answer.xselection.type = SelectionNotify;
    answer.xselection.requestor = request.xselectionrequest.requestor;
    answer.xselection.selection = request.xselectionrequest.selection;
    answer.xselection.target = request.xselectionrequest.target;
    answer.xselection.property = request.xselectionrequest.property;
    answer.xselection.time = request.xselectionrequest.time;
    XSendEvent(display, answer.xselection.requestor, False, NoEventMask, &answer);
    XFlush(display);
    for (const std::string& line : kept)
        std::puts(line.c_str());
    XCloseDisplay(display);
    return 0;
}
