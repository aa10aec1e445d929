// Looks at a top-level window from Windows' own side, for the runs of the real program under
// Wine, where X shows only what Wine makes of it:
//   window_probe check TITLE WIDTH HEIGHT   succeeds when the window's client area is WIDTH by
//                                           HEIGHT and it can be neither resized nor maximised
//   window_probe memory TITLE               succeeds when another process of the same user may
//                                           not read the window's process's memory, but may
//                                           still wait for it, ask its state and end it
//   window_probe threads TITLE              succeeds when another process of the same user may
//                                           neither suspend nor read the registers of any thread
//                                           of the window's process, but may still wait for each
//   window_probe close TITLE                closes it as its close button does
//   window_probe automation TITLE           asks it for its UI Automation provider, as a screen
//                                           reader's first question does (WM_GETOBJECT for
//                                           UiaRootObjectId)
//   window_probe texts TITLE                prints the texts of the window and of every control
//                                           in it, a line each
//   window_probe shortcut FILE.lnk          prints what the shortcut starts and where its icon
//                                           comes from, a line each
//   window_probe clipboard                  prints the clipboard's formats, a line each, as a
//                                           clipboard history sees them: its name (or number),
//                                           and the data of those that mark a copy secret in
//                                           hex; of its text, only the length
// What it found goes to stderr; a shortcut's target and icon to stdout, in UTF-8.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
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

DWORD process_of(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

int memory_closed(HWND window) {
    const DWORD process = process_of(window);
    HANDLE reader = OpenProcess(PROCESS_VM_READ | PROCESS_QUERY_INFORMATION, FALSE, process);
    const DWORD refusal = reader ? 0 : GetLastError();
    HANDLE watcher = OpenProcess(
        SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, process);
    std::fprintf(stderr, "its memory %s to other processes of the user, which %s wait for it\n",
                 reader                           ? "is open"
                 : refusal == ERROR_ACCESS_DENIED ? "is closed"
                                                  : "is unknown",
                 watcher ? "may still" : "may not even");
    for (HANDLE handle : {reader, watcher})
        if (handle)
            CloseHandle(handle);
    return !reader && refusal == ERROR_ACCESS_DENIED && watcher ? 0 : 1;
}

int threads_closed(HWND window) {
    const DWORD process = process_of(window);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 1;
    int threads = 0, open = 0, unwaitable = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != process)
            continue;
        ++threads;
        HANDLE reader =
            OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, entry.th32ThreadID);
        if (reader != nullptr || GetLastError() != ERROR_ACCESS_DENIED)
            ++open;
        HANDLE waiter = OpenThread(SYNCHRONIZE, FALSE, entry.th32ThreadID);
        if (waiter == nullptr)
            ++unwaitable;
        for (HANDLE handle : {reader, waiter})
            if (handle)
                CloseHandle(handle);
    }
    CloseHandle(snapshot);
    std::fprintf(stderr,
                 "%d of its %d threads open to other processes of the user, %d not to be "
                 "waited for\n",
                 open, threads, unwaitable);
    return threads > 0 && open == 0 && unwaitable == 0 ? 0 : 1;
}

void print_utf8(const wchar_t* text) {
    char utf8[4 * MAX_PATH];
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr) > 0)
        std::printf("%s\n", utf8);
}

int texts(HWND window) {
    const auto print_text = [](HWND control, LPARAM) -> BOOL {
        wchar_t text[1024] = {};
        if (GetWindowTextW(control, text, 1024) > 0)
            print_utf8(text);
        return TRUE;
    };
    print_text(window, 0);
    EnumChildWindows(window, print_text, 0);
    return 0;
}

// Asks the shell, as Explorer does when the shortcut is opened.
int shortcut(const wchar_t* file) {
    CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    IPersistFile* persisted = nullptr;
    wchar_t target[MAX_PATH] = {};
    wchar_t icon[MAX_PATH] = {};
    int index = 0;
    const bool read =
        SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persisted))) &&
        SUCCEEDED(persisted->Load(file, STGM_READ)) &&
        SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
        SUCCEEDED(link->GetIconLocation(icon, MAX_PATH, &index));
    if (persisted)
        persisted->Release();
    if (link)
        link->Release();
    if (!read) {
        std::fputs("the shortcut cannot be read\n", stderr);
        return 1;
    }
    print_utf8(target);
    print_utf8(icon);
    return 0;
}

// The formats Windows' clipboard history, its cloud sync and older clipboard viewers look for.
bool marks_secret(const std::wstring& name) {
    return name == L"ExcludeClipboardContentFromMonitorProcessing" ||
           name == L"CanIncludeInClipboardHistory" || name == L"CanUploadToCloudClipboard" ||
           name == L"Clipboard Viewer Ignore";
}

int clipboard() {
    if (!OpenClipboard(nullptr)) {
        std::fputs("the clipboard cannot be opened\n", stderr);
        return 1;
    }
    for (UINT format = EnumClipboardFormats(0); format != 0;
         format = EnumClipboardFormats(format)) {
        wchar_t name[256] = {};
        const bool registered = GetClipboardFormatNameW(format, name, 256) > 0;
        std::wstring line = registered ? name : L"#" + std::to_wstring(format);
        HANDLE data = GetClipboardData(format);
        const void* bytes = data ? GlobalLock(data) : nullptr;
        const SIZE_T size = bytes ? GlobalSize(data) : 0;
        if (bytes == nullptr) {
            line += L" (no data)";
        } else if (format == CF_UNICODETEXT) {
            line += L" " +
                    std::to_wstring(
                        wcsnlen(static_cast<const wchar_t*>(bytes), size / sizeof(wchar_t))) +
                    L" characters";
        } else if (registered && marks_secret(name)) {
            line += L" ";
            for (SIZE_T i = 0; i < size && i < 16; ++i) {
                wchar_t hex[3];
                std::swprintf(hex, 3, L"%02x", static_cast<const unsigned char*>(bytes)[i]);
                line += hex;
            }
        } else {
            line += L", " + std::to_wstring(size) + L" bytes";
        }
        if (bytes)
            GlobalUnlock(data);
        print_utf8(line.c_str());
    }
    CloseClipboard();
    return 0;
}

int usage() {
    std::fputs("usage: window_probe check TITLE WIDTH HEIGHT | memory TITLE | threads TITLE | "
               "texts TITLE | close TITLE | automation TITLE | shortcut FILE.lnk | clipboard\n",
               stderr);
    return 2;
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv != nullptr && argc == 2 && std::wstring(argv[1]) == L"clipboard")
        return clipboard();
    if (argv == nullptr || argc < 3)
        return usage();
    const std::wstring command = argv[1];
    if (command == L"shortcut" && argc == 3)
        return shortcut(argv[2]);
    HWND window = FindWindowW(nullptr, argv[2]);
    if (window == nullptr) {
        std::fputs("no such window\n", stderr);
        return 1;
    }
    if (command == L"check" && argc == 5)
        return check(window, std::wcstol(argv[3], nullptr, 10), std::wcstol(argv[4], nullptr, 10));
    if (command == L"memory" && argc == 3)
        return memory_closed(window);
    if (command == L"threads" && argc == 3)
        return threads_closed(window);
    if (command == L"texts" && argc == 3)
        return texts(window);
    if (command == L"close" && argc == 3)
        return PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
    if (command == L"automation" && argc == 3) {
        constexpr LPARAM root_object_id = -25; // UiaRootObjectId
        DWORD_PTR result = 0;
        return SendMessageTimeoutW(window, WM_GETOBJECT, 0, root_object_id, SMTO_ABORTIFHUNG, 5000,
                                   &result) != 0
                   ? 0
                   : 1;
    }
    return usage();
}
