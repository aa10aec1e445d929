// A stand-in for Windows' UI Automation core (uiautomationcore.dll), loaded into the program
// under Wine in its place (windows_screen_reader puts it where Windows keeps its own and prefers
// it by a DLL override), which asks Qt's providers what a screen reader such as Narrator asks.
// Wine's own client can reach neither the tree nor the patterns of another process, so the
// questions are asked in the program itself, on Qt's own thread: Qt hands this DLL a window's
// provider when the window is sent WM_GETOBJECT for UiaRootObjectId (by the probe, from
// outside, or by this DLL for another window of the thread), and from then on a timer of that
// thread reads the test's questions.
//
// The test and this DLL talk through files in the folder UIA_HOST_FOLDER names: the test writes
// `question` (one line, UTF-8, its fields parted by tabs), this DLL answers in `answer` (written
// whole, then renamed into place) and appends each focus change Qt raises to `events`. No answer
// holds a field's text: a value is only compared with what the test expects, so no password is
// ever written.
//
// Questions:
//   tree TITLE            the window TITLE's tree: control type, name, focusability, one a line
//   focus                 which element has the keyboard focus, in the window in front
//   value NAME EXPECTED   "same" when the Edit NAME's value is EXPECTED, else its length
//   length NAME           the length of the Edit NAME's value
//   invoke NAME           Invoke on the Button NAME
//   ranges NAME TEXT      every text-range question at every offset of the Edit NAME, whose
//                         text must be TEXT: what each answer holds must be a piece of TEXT
#include <windows.h>

#include <ole2.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr LPARAM root_object_id = -25; // UiaRootObjectId (uiautomationcoreapi.h, not included:
                                       // it declares this DLL's own functions as imported)

std::wstring folder;
std::map<HWND, IRawElementProviderSimple*> roots;      // each window's provider, as Qt returned it
std::vector<IRawElementProviderSimple*> focus_changes; // not yet written to `events`
bool timer_set = false;

std::string utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

std::wstring wide(const std::string& text) {
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
    return out;
}

std::wstring in_folder(const wchar_t* name) {
    return folder + L"\\" + name;
}

bool read_file(const std::wstring& path, std::string& out) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char buffer[4096];
    DWORD got = 0;
    out.clear();
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        out.append(buffer, got);
    CloseHandle(file);
    return true;
}

void write_file(const std::wstring& path, const std::string& text, bool append) {
    const HANDLE file = CreateFileW(path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, 0,
                                    nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(file);
}

// A property of an element, as a screen reader reads it.
std::wstring string_property(IRawElementProviderSimple* element, PROPERTYID id) {
    VARIANT value;
    VariantInit(&value);
    std::wstring out;
    if (SUCCEEDED(element->GetPropertyValue(id, &value)) && value.vt == VT_BSTR && value.bstrVal)
        out.assign(value.bstrVal, SysStringLen(value.bstrVal));
    VariantClear(&value);
    return out;
}

long int_property(IRawElementProviderSimple* element, PROPERTYID id) {
    VARIANT value;
    VariantInit(&value);
    long out = -1;
    if (SUCCEEDED(element->GetPropertyValue(id, &value))) {
        if (value.vt == VT_I4)
            out = value.lVal;
        else if (value.vt == VT_INT)
            out = value.intVal;
        else if (value.vt == VT_BOOL)
            out = value.boolVal ? 1 : 0;
    }
    VariantClear(&value);
    return out;
}

const char* control_type_name(long type) {
    switch (type) {
    case UIA_ButtonControlTypeId:
        return "Button";
    case UIA_EditControlTypeId:
        return "Edit";
    case UIA_GroupControlTypeId:
        return "Group";
    case UIA_ImageControlTypeId:
        return "Image";
    case UIA_PaneControlTypeId:
        return "Pane";
    case UIA_TextControlTypeId:
        return "Text";
    case UIA_TitleBarControlTypeId:
        return "TitleBar";
    case UIA_WindowControlTypeId:
        return "Window";
    case -1:
        return "(none)";
    default:
        return "(other)";
    }
}

std::string describe(IRawElementProviderSimple* element) {
    return std::string(control_type_name(int_property(element, UIA_ControlTypePropertyId))) + " «" +
           utf8(string_property(element, UIA_NamePropertyId)) + "»";
}

template <typename T>
T* as(IUnknown* object, REFIID id) {
    T* out = nullptr;
    if (!object || FAILED(object->QueryInterface(id, reinterpret_cast<void**>(&out))))
        return nullptr;
    return out;
}

IRawElementProviderSimple* navigate(IRawElementProviderSimple* element, NavigateDirection way) {
    IRawElementProviderFragment* fragment =
        as<IRawElementProviderFragment>(element, IID_IRawElementProviderFragment);
    if (!fragment)
        return nullptr;
    IRawElementProviderFragment* next = nullptr;
    fragment->Navigate(way, &next);
    fragment->Release();
    if (!next)
        return nullptr;
    IRawElementProviderSimple* out =
        as<IRawElementProviderSimple>(next, IID_IRawElementProviderSimple);
    next->Release();
    return out;
}

void tree_lines(IRawElementProviderSimple* element, int depth, std::string& out) {
    out += std::string(size_t(2 * depth), ' ') + describe(element);
    if (int_property(element, UIA_IsKeyboardFocusablePropertyId) == 1)
        out += " focusable";
    out += "\n";
    for (IRawElementProviderSimple* child = navigate(element, NavigateDirection_FirstChild);
         child;) {
        tree_lines(child, depth + 1, out);
        IRawElementProviderSimple* next = navigate(child, NavigateDirection_NextSibling);
        child->Release();
        child = next;
    }
}

// The element of that control type and name in any window's tree, with a reference of its own.
IRawElementProviderSimple* find_in(IRawElementProviderSimple* element, long type,
                                   const std::wstring& name) {
    if (int_property(element, UIA_ControlTypePropertyId) == type &&
        string_property(element, UIA_NamePropertyId) == name) {
        element->AddRef();
        return element;
    }
    for (IRawElementProviderSimple* child = navigate(element, NavigateDirection_FirstChild);
         child;) {
        if (IRawElementProviderSimple* found = find_in(child, type, name)) {
            child->Release();
            return found;
        }
        IRawElementProviderSimple* next = navigate(child, NavigateDirection_NextSibling);
        child->Release();
        child = next;
    }
    return nullptr;
}

IRawElementProviderSimple* find(long type, const std::wstring& name) {
    for (const auto& [window, root] : roots) {
        if (!IsWindow(window))
            continue;
        if (IRawElementProviderSimple* found = find_in(root, type, name))
            return found;
    }
    return nullptr;
}

template <typename T>
T* pattern(IRawElementProviderSimple* element, PATTERNID id, REFIID iid) {
    IUnknown* object = nullptr;
    if (FAILED(element->GetPatternProvider(id, &object)) || !object)
        return nullptr;
    T* out = as<T>(object, iid);
    object->Release();
    return out;
}

std::wstring value_of(IRawElementProviderSimple* element, bool& ok) {
    ok = false;
    IValueProvider* value =
        pattern<IValueProvider>(element, UIA_ValuePatternId, IID_IValueProvider);
    if (!value)
        return {};
    BSTR text = nullptr;
    std::wstring out;
    if (SUCCEEDED(value->get_Value(&text)) && text) {
        out.assign(text, SysStringLen(text));
        ok = true;
    }
    SysFreeString(text);
    value->Release();
    return out;
}

// Sends WM_GETOBJECT to the window TITLE of this thread, so that Qt returns its provider.
HWND window_titled(const std::wstring& title) {
    struct search {
        const std::wstring* title;
        HWND found;
    } state{&title, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<search*>(data);
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            if (IsWindowVisible(window) && *s->title == text) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&state));
    if (state.found)
        SendMessageW(state.found, WM_GETOBJECT, 0, root_object_id);
    return state.found;
}

struct range_question {
    const char* name;
    TextPatternRangeEndpoint endpoint; // for the endpoint moves
    int count;                         // 0: ExpandToEnclosingUnit
    bool whole;                        // Move rather than MoveEndpointByUnit
};

constexpr range_question range_questions[] = {
    {"expand", TextPatternRangeEndpoint_Start, 0, false},
    {"move +1", TextPatternRangeEndpoint_Start, 1, true},
    {"move -1", TextPatternRangeEndpoint_Start, -1, true},
    {"start +1", TextPatternRangeEndpoint_Start, 1, false},
    {"start -1", TextPatternRangeEndpoint_Start, -1, false},
    {"end +1", TextPatternRangeEndpoint_End, 1, false},
    {"end -1", TextPatternRangeEndpoint_End, -1, false},
};

constexpr struct {
    const char* name;
    TextUnit unit;
} units[] = {{"character", TextUnit_Character},
             {"word", TextUnit_Word},
             {"line", TextUnit_Line},
             {"paragraph", TextUnit_Paragraph},
             {"document", TextUnit_Document}};

// Every question at every offset; what each answer holds must be a piece of `text`.
std::string ask_ranges(IRawElementProviderSimple* element, const std::wstring& text) {
    ITextProvider* provider = pattern<ITextProvider>(element, UIA_TextPatternId, IID_ITextProvider);
    if (!provider)
        return "no text pattern\n";
    ITextRangeProvider* document = nullptr;
    if (FAILED(provider->get_DocumentRange(&document)) || !document) {
        provider->Release();
        return "no document range\n";
    }
    std::string out;
    BSTR whole = nullptr;
    document->GetText(-1, &whole);
    if (!whole || std::wstring(whole, SysStringLen(whole)) != text)
        out = "the document is not the text asked about\n";
    SysFreeString(whole);
    int questions = 0;
    ULONGLONG slowest = 0;
    for (int offset = 0; out.empty() && offset <= int(text.size()); ++offset) {
        for (const auto& unit : units) {
            for (const auto& question : range_questions) {
                ITextRangeProvider* range = nullptr;
                document->Clone(&range);
                if (!range) {
                    out = "no clone\n";
                    break;
                }
                int moved = 0;
                range->MoveEndpointByRange(TextPatternRangeEndpoint_End, range,
                                           TextPatternRangeEndpoint_Start);
                range->MoveEndpointByUnit(TextPatternRangeEndpoint_End, TextUnit_Character, offset,
                                          &moved);
                range->MoveEndpointByUnit(TextPatternRangeEndpoint_Start, TextUnit_Character,
                                          offset, &moved);
                const ULONGLONG start = GetTickCount64();
                HRESULT result = S_OK;
                if (question.count == 0)
                    result = range->ExpandToEnclosingUnit(unit.unit);
                else if (question.whole)
                    result = range->Move(unit.unit, question.count, &moved);
                else
                    result = range->MoveEndpointByUnit(question.endpoint, unit.unit, question.count,
                                                       &moved);
                BSTR answer = nullptr;
                if (SUCCEEDED(result))
                    result = range->GetText(-1, &answer);
                const ULONGLONG took = GetTickCount64() - start;
                slowest = took > slowest ? took : slowest;
                ++questions;
                const std::wstring held = answer ? std::wstring(answer, SysStringLen(answer)) : L"";
                SysFreeString(answer);
                range->Release();
                if (FAILED(result) || text.find(held) == std::wstring::npos || took > 5000) {
                    out = "at offset " + std::to_string(offset) + ", " + unit.name + ", " +
                          question.name + ": " +
                          (FAILED(result) ? "failed"
                           : took > 5000  ? "took " + std::to_string(took) + " ms"
                                          : "held " + std::to_string(held.size()) +
                                               " characters not of the text") +
                          "\n";
                    break;
                }
            }
            if (!out.empty())
                break;
        }
    }
    document->Release();
    provider->Release();
    if (out.empty())
        out = std::to_string(questions) + " answered, the slowest in " + std::to_string(slowest) +
              " ms, each a piece of the text\n";
    return out;
}

std::string answer(const std::string& question) {
    const size_t tab = question.find('\t');
    const std::string verb = question.substr(0, tab);
    const std::wstring rest = tab == std::string::npos ? L"" : wide(question.substr(tab + 1));
    const size_t split = rest.find(L'\t');
    const std::wstring name = rest.substr(0, split);
    const std::wstring argument = split == std::wstring::npos ? L"" : rest.substr(split + 1);

    if (verb == "tree") {
        const HWND window = window_titled(name);
        if (!window || !roots.count(window))
            return "no window of that title\n";
        std::string out;
        tree_lines(roots[window], 0, out);
        return out;
    }
    if (verb == "focus") {
        for (const auto& [window, root] : roots) {
            IRawElementProviderFragmentRoot* fragment_root =
                as<IRawElementProviderFragmentRoot>(root, IID_IRawElementProviderFragmentRoot);
            if (!fragment_root || GetForegroundWindow() != window) {
                if (fragment_root)
                    fragment_root->Release();
                continue;
            }
            IRawElementProviderFragment* focused = nullptr;
            fragment_root->GetFocus(&focused);
            fragment_root->Release();
            if (!focused)
                return "nothing\n";
            IRawElementProviderSimple* simple =
                as<IRawElementProviderSimple>(focused, IID_IRawElementProviderSimple);
            focused->Release();
            std::string out = simple ? describe(simple) + "\n" : "nothing\n";
            if (simple)
                simple->Release();
            return out;
        }
        return "no window in front\n";
    }
    const long type = verb == "invoke" ? UIA_ButtonControlTypeId : UIA_EditControlTypeId;
    IRawElementProviderSimple* element = find(type, name);
    if (!element)
        return "no such element\n";
    std::string out;
    if (verb == "value" || verb == "length") {
        bool ok = false;
        const std::wstring value = value_of(element, ok);
        out = !ok ? "no value\n"
              : verb == "value" && value == argument
                  ? "same\n"
                  : std::to_string(value.size()) + " characters\n";
    } else if (verb == "invoke") {
        IInvokeProvider* invoke =
            pattern<IInvokeProvider>(element, UIA_InvokePatternId, IID_IInvokeProvider);
        out = invoke && SUCCEEDED(invoke->Invoke()) ? "invoked\n" : "not invoked\n";
        if (invoke)
            invoke->Release();
    } else if (verb == "ranges") {
        out = ask_ranges(element, argument);
    } else {
        out = "no such question\n";
    }
    element->Release();
    return out;
}

// Qt's thread, between its messages: the focus changes it raised, then the test's question.
void CALLBACK on_timer(HWND, UINT, UINT_PTR, DWORD) {
    static bool busy = false;
    if (busy)
        return;
    busy = true;
    for (IRawElementProviderSimple* element : focus_changes) {
        write_file(in_folder(L"events"), "focus " + describe(element) + "\n", true);
        element->Release();
    }
    focus_changes.clear();
    std::string question;
    if (read_file(in_folder(L"question"), question)) {
        DeleteFileW(in_folder(L"question").c_str());
        while (!question.empty() && (question.back() == '\n' || question.back() == '\r'))
            question.pop_back();
        write_file(in_folder(L"answer.part"), answer(question), false);
        MoveFileExW(in_folder(L"answer.part").c_str(), in_folder(L"answer").c_str(),
                    MOVEFILE_REPLACE_EXISTING);
    }
    busy = false;
}

} // namespace

using provider = IRawElementProviderSimple;
#define EXPORTED extern "C" __declspec(dllexport)
EXPORTED BOOL WINAPI UiaClientsAreListening();
EXPORTED LRESULT WINAPI UiaReturnRawElementProvider(HWND, WPARAM, LPARAM, provider*);
EXPORTED HRESULT WINAPI UiaHostProviderFromHwnd(HWND, provider**);
EXPORTED HRESULT WINAPI UiaRaiseAutomationEvent(provider*, EVENTID);
EXPORTED HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(provider*, PROPERTYID, VARIANT,
                                                               VARIANT);
EXPORTED HRESULT WINAPI UiaRaiseNotificationEvent(provider*, int, int, BSTR, BSTR);

BOOL WINAPI UiaClientsAreListening() {
    return TRUE;
}

// Qt's answer to WM_GETOBJECT, on Qt's thread: the window's provider is kept, and the first one
// sets the timer there.
LRESULT WINAPI UiaReturnRawElementProvider(HWND window, WPARAM, LPARAM, provider* element) {
    if (!element)
        return 0;
    element->AddRef();
    if (roots.count(window))
        roots[window]->Release();
    roots[window] = element;
    if (!timer_set) {
        wchar_t path[MAX_PATH] = {};
        GetEnvironmentVariableW(L"UIA_HOST_FOLDER", path, MAX_PATH);
        folder = path;
        timer_set = SetTimer(nullptr, 0, 50, on_timer) != 0;
    }
    return 0;
}

// No window of Windows' own around Qt's provider: Qt's answers are read as they are.
HRESULT WINAPI UiaHostProviderFromHwnd(HWND, provider** host) {
    if (!host)
        return E_INVALIDARG;
    *host = nullptr;
    return E_NOTIMPL;
}

HRESULT WINAPI UiaRaiseAutomationEvent(provider* element, EVENTID id) {
    if (element && id == UIA_AutomationFocusChangedEventId) {
        element->AddRef();
        focus_changes.push_back(element);
    }
    return S_OK;
}

HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(provider*, PROPERTYID, VARIANT, VARIANT) {
    return S_OK;
}

HRESULT WINAPI UiaRaiseNotificationEvent(provider*, int, int, BSTR, BSTR) {
    return S_OK;
}
