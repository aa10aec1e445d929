// Starts a program on the X display and prints two numbers: the microseconds from starting it
// until its first top-level window is mapped, and its resident memory in KiB once it has been
// idle for a second. The program is then terminated.
#include <X11/Xlib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

long resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_probe: cannot open the X display\n");
        return 2;
    }
    // Told of every window mapped on the screen before the program exists, so none is missed.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("startup_probe: fork");
        return 2;
    }
    if (pid == 0) {
        execv(argv[1], argv + 1);
        std::perror("startup_probe: exec");
        _exit(127);
    }

    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != MapNotify || event.xmap.override_redirect);
    const auto mapped = std::chrono::steady_clock::now();

    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long memory = resident_kib(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);

    std::printf("%lld %ld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(mapped - start).count()),
                memory);
    return memory < 0 ? 1 : 0;
}
