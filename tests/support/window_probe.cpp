// Looks at a top-level window from Windows' own side, for the runs of the real program under
// Wine, where X shows only what Wine makes of it:
//   window_probe check TITLE WIDTH HEIGHT   succeeds when the window's client area is WIDTH by
//                                           HEIGHT and it can be neither resized nor maximised
//   window_probe modules TITLE              lists the files of the modules (the .exe and every
//                                           DLL) loaded in the window's process, one a line
//   window_probe close TITLE                closes it as its close button does
// What it found goes to stderr; the module list to stdout, in UTF-8.
#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

namespace {

int check(HWND window, long width, long height) {
    RECT client{};
    GetClientRect(window, &client);
    const auto style = static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE));
    const bool resizable = (style & WS_THICKFRAME) != 0;
    const bool maximisable = (style & WS_MAXIMIZEBOX) != 0;
    const long shown_width = client.right - client.left;
    const long shown_height = client.bottom - client.top;
    std::fprintf(stderr, "client area %ldx%ld, %s, %s\n", shown_width, shown_height,
                 resizable ? "resizable" : "fixed size",
                 maximisable ? "can be maximised" : "cannot be maximised");
    return shown_width == width && shown_height == height && !resizable && !maximisable ? 0 : 1;
}

int list_modules(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
    if (snapshot == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "no module list (error %lu)\n", GetLastError());
        return 1;
    }
    MODULEENTRY32W module{};
    module.dwSize = sizeof module;
    for (BOOL more = Module32FirstW(snapshot, &module); more;
         more = Module32NextW(snapshot, &module)) {
        char path[4 * MAX_PATH];
        const int length = WideCharToMultiByte(CP_UTF8, 0, module.szExePath, -1, path, sizeof path,
                                               nullptr, nullptr);
        if (length > 0)
            std::printf("%s\n", path);
    }
    CloseHandle(snapshot);
    return 0;
}

int usage() {
    std::fputs("usage: window_probe check TITLE WIDTH HEIGHT | modules TITLE | close TITLE\n",
               stderr);
    return 2;
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 3)
        return usage();
    const std::wstring command = argv[1];
    HWND window = FindWindowW(nullptr, argv[2]);
    if (window == nullptr) {
        std::fputs("no such window\n", stderr);
        return 1;
    }
    if (command == L"check" && argc == 5)
        return check(window, std::wcstol(argv[3], nullptr, 10), std::wcstol(argv[4], nullptr, 10));
    if (command == L"modules" && argc == 3)
        return list_modules(window);
    if (command == L"close" && argc == 3)
        return PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
    return usage();
}
