// A test driver for the Windows program, run under Wine beside it. It reads
// one command a line from standard input and answers each with one line of
// UTF-8 on standard output:
//
//   state <form>            JSON: the window and every child control
//   click <form> <id>       posts BM_CLICK to the control with this id
//   close <form>            posts WM_CLOSE to the window
//   move <form> <l> <t> <w> <h>   places and sizes the window, as a user would
//   dpichanged <form> <dpi> <l> <t> <r> <b>
//                           sends WM_DPICHANGED with this suggested rectangle,
//                           as after a move to a monitor of this density
//   show <form> <SW_ value> ShowWindow, e.g. 6 minimises and 9 restores
//   activate <form> <minimised 0|1>
//                           sends WM_ACTIVATE (WA_ACTIVE) with this state
//   pixels <form> <x> <y> <w> <h>
//                           JSON: the screen's colours over this part of the
//                           client area, row by row, as "rrggbb"
//   face                    the button-face colour, as "rrggbb"
//   accessible <form> <id>  JSON: what a screen reader reads for the control,
//                           id 0 for the form itself, through the system's
//                           accessibility objects (name, description, role,
//                           location on the screen as left, top, right,
//                           bottom, whether it is unavailable)
//   watch                   starts recording the accessibility events that
//                           screen readers follow (focus, name and description
//                           changes) of the program's windows, as a screen
//                           reader receives them: by a hook outside the program
//   events                  JSON: the events that have come in since the last
//                           "events", oldest first
//   quit                    ends the driver
//
// <form> is TForm1, TForm2 or notice (the message box: class #32770 with
// the program's title). A form that is not there answers "none".

#include <windows.h>

#include <initguid.h>

#include <oleacc.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr,
                        nullptr);
    return result;
}

std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
    return result;
}

std::string Json(const std::wstring& text)
{
    std::string out = "\"";
    for (const char c : Utf8(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::wstring TextOf(HWND window)
{
    wchar_t buffer[4096];
    const LRESULT length = SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer));
    return std::wstring(buffer, static_cast<std::size_t>(length));
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256];
    const int length = GetClassNameW(window, name, 256);
    return std::wstring(name, static_cast<std::size_t>(length > 0 ? length : 0));
}

struct Search {
    std::wstring className;
    std::wstring title;
    HWND found;
};

BOOL CALLBACK Match(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    if (ClassOf(window) != search->className || !IsWindowVisible(window))
        return TRUE;
    if (!search->title.empty() && TextOf(window) != search->title)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindForm(const std::string& form)
{
    Search search{Wide(form), L"", nullptr};
    if (form == "notice") {
        search.className = L"#32770";
        search.title = L"\"\u041b\u0438\u0432\u0430\u043d\u0434\u0440\u0430\"";
    }
    EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string RectJson(const RECT& r)
{
    std::ostringstream out;
    out << '[' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ']';
    return out.str();
}

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

std::string State(HWND form)
{
    std::ostringstream out;
    RECT window{};
    RECT client{};
    GetWindowRect(form, &window);
    GetClientRect(form, &client);
    POINT origin{0, 0};
    ClientToScreen(form, &origin);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread);
    const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
    out << "{\"title\":" << Json(TextOf(form)) << ",\"rect\":" << RectJson(window) << ",\"client\":[" << client.right
        << ',' << client.bottom << "],\"origin\":[" << origin.x << ',' << origin.y << "],\"style\":" << style
        << ",\"enabled\":" << Bool(IsWindowEnabled(form)) << ",\"iconic\":" << Bool(IsIconic(form))
        << ",\"dpi\":" << GetDpiForWindow(form) << ",\"active\":" << Bool(thread.hwndActive == form)
        << ",\"focus\":" << (thread.hwndFocus && IsChild(form, thread.hwndFocus) ? GetDlgCtrlID(thread.hwndFocus) : 0)
        << ",\"controls\":[";
    bool first = true;
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT bounds{};
        GetWindowRect(child, &bounds);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&bounds), 2);
        out << (first ? "" : ",") << "{\"id\":" << GetDlgCtrlID(child)
            << ",\"handle\":" << reinterpret_cast<INT_PTR>(child) << ",\"class\":" << Json(ClassOf(child))
            << ",\"text\":" << Json(TextOf(child)) << ",\"visible\":" << Bool(IsWindowVisible(child))
            << ",\"enabled\":" << Bool(IsWindowEnabled(child))
            << ",\"checked\":" << SendMessageW(child, BM_GETCHECK, 0, 0)
            << ",\"style\":" << GetWindowLongPtrW(child, GWL_STYLE) << ",\"rect\":" << RectJson(bounds) << '}';
        first = false;
    }
    out << "]}";
    return out.str();
}

HWND ControlOf(HWND form, int id)
{
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == id)
            return child;
    return nullptr;
}

std::string Hex(COLORREF colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

// The screen's pixels, which is what the user sees of the program's window.
std::string Pixels(HWND form, int x, int y, int width, int height)
{
    POINT origin{x, y};
    ClientToScreen(form, &origin);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    std::ostringstream out;
    out << '[';
    const auto* pixel = static_cast<const DWORD*>(bits);
    for (int row = 0; row < height; ++row) {
        out << (row ? ",[" : "[");
        for (int column = 0; column < width; ++column) {
            const DWORD bgr = pixel[row * width + column];
            out << (column ? ",\"" : "\"") << Hex(RGB((bgr >> 16) & 0xff, (bgr >> 8) & 0xff, bgr & 0xff)) << '"';
        }
        out << ']';
    }
    out << ']';
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return out.str();
}

std::string OptionalJson(BSTR text)
{
    if (!text)
        return "null";
    const std::string json = Json(std::wstring(text, SysStringLen(text)));
    SysFreeString(text);
    return json;
}

// The control as the system's accessibility layer gives it to a screen
// reader: the standard object of its window, with whatever the program
// annotated it with.
std::string Accessible(HWND control)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return "none";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    BSTR description = nullptr;
    VARIANT state{};
    VARIANT role{};
    object->get_accName(self, &name);
    object->get_accDescription(self, &description);
    object->get_accState(self, &state);
    object->get_accRole(self, &role);
    LONG left = 0, top = 0, width = 0, height = 0;
    const bool placed = object->accLocation(&left, &top, &width, &height, self) == S_OK;
    object->Release();
    const bool unavailable = state.vt == VT_I4 && (state.lVal & STATE_SYSTEM_UNAVAILABLE) != 0;
    return "{\"name\":" + OptionalJson(name) + ",\"description\":" + OptionalJson(description) +
           ",\"role\":" + (role.vt == VT_I4 ? std::to_string(role.lVal) : "null") +
           ",\"location\":" + (placed ? RectJson(RECT{left, top, left + width, top + height}) : std::string("null")) +
           ",\"unavailable\":" + Bool(unavailable) + "}";
}

// The events a screen reader follows, as received, for "events".
std::vector<std::string> events;

const char* EventName(DWORD event)
{
    switch (event) {
    case EVENT_OBJECT_FOCUS: return "focus";
    case EVENT_OBJECT_NAMECHANGE: return "name";
    case EVENT_OBJECT_DESCRIPTIONCHANGE: return "description";
    default: return nullptr;
    }
}

void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    const char* name = EventName(event);
    if (!name || !window)
        return;
    HWND root = GetAncestor(window, GA_ROOT);
    std::ostringstream out;
    out << "{\"event\":\"" << name << "\",\"form\":" << Json(ClassOf(root))
        << ",\"id\":" << (root == window ? 0 : GetDlgCtrlID(window)) << ",\"object\":" << object
        << ",\"child\":" << child << '}';
    events.push_back(out.str());
}

std::string Watch()
{
    static HWINEVENTHOOK hook = nullptr;
    if (!hook)
        hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr, Record, 0, 0,
                               WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    return hook ? "ok" : "no hook";
}

// The hook's events arrive as messages of this thread.
std::string Events()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    std::string out = "[";
    for (std::size_t i = 0; i < events.size(); ++i)
        out += (i ? "," : "") + events[i];
    events.clear();
    return out + "]";
}

// The system passes WM_DPICHANGED's rectangle by address, and does not copy
// it to another process: it is written into the program's memory.
bool SendDpiChanged(HWND window, int dpi, const RECT& suggested)
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, id);
    if (!process)
        return false;
    void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    const bool written = remote && WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr);
    if (written)
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return written;
}

std::string Run(const std::string& line)
{
    std::istringstream words(line);
    std::string command, form;
    words >> command >> form;
    if (command == "quit")
        return "bye";
    if (command == "face")
        return Hex(GetSysColor(COLOR_BTNFACE));
    if (command == "watch")
        return Watch();
    if (command == "events")
        return Events();
    HWND window = FindForm(form);
    if (!window)
        return "none";
    if (command == "state")
        return State(window);
    if (command == "close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return "ok";
    }
    if (command == "click") {
        int id = 0;
        words >> id;
        HWND control = ControlOf(window, id);
        if (!control)
            return "no such control";
        PostMessageW(control, BM_CLICK, 0, 0);
        return "ok";
    }
    if (command == "move") {
        int left = 0, top = 0, width = 0, height = 0;
        words >> left >> top >> width >> height;
        SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        return "ok";
    }
    if (command == "dpichanged") {
        int dpi = 0;
        RECT suggested{};
        words >> dpi >> suggested.left >> suggested.top >> suggested.right >> suggested.bottom;
        return SendDpiChanged(window, dpi, suggested) ? "ok" : "could not reach the program's memory";
    }
    if (command == "show") {
        int show = 0;
        words >> show;
        ShowWindow(window, show);
        return "ok";
    }
    if (command == "activate") {
        int minimised = 0;
        words >> minimised;
        SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, minimised), 0);
        return "ok";
    }
    if (command == "pixels") {
        int x = 0, y = 0, width = 0, height = 0;
        words >> x >> y >> width >> height;
        if (width <= 0 || height <= 0 || width * height > 100000)
            return "bad size";
        return Pixels(window, x, y, width, height);
    }
    if (command == "accessible") {
        int id = 0;
        words >> id;
        HWND control = id == 0 ? window : ControlOf(window, id);
        return control ? Accessible(control) : "no such control";
    }
    return "unknown command";
}

} // namespace

int main()
{
    // The accessibility objects are COM objects.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    char line[1024];
    while (std::fgets(line, sizeof line, stdin)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        const std::string answer = Run(line);
        std::fwrite(answer.data(), 1, answer.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        if (answer == "bye")
            break;
    }
    return 0;
}
