// A test driver for the Windows program, run under Wine beside it. It reads
// one command a line from standard input and answers each with one line of
// UTF-8 on standard output:
//
//   state <form>            JSON: the window and every child control
//   click <form> <id>       posts BM_CLICK to the control with this id
//   close <form>            posts WM_CLOSE to the window
//   quit                    ends the driver
//
// <form> is TForm1, TForm2 or notice (the message box: class #32770 with
// the program's title). A form that is not there answers "none".

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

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
        << ",\"enabled\":" << Bool(IsWindowEnabled(form)) << ",\"dpi\":" << GetDpiForWindow(form)
        << ",\"active\":" << Bool(thread.hwndActive == form)
        << ",\"focus\":" << (thread.hwndFocus && IsChild(form, thread.hwndFocus) ? GetDlgCtrlID(thread.hwndFocus) : 0)
        << ",\"controls\":[";
    bool first = true;
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT bounds{};
        GetWindowRect(child, &bounds);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&bounds), 2);
        out << (first ? "" : ",") << "{\"id\":" << GetDlgCtrlID(child) << ",\"class\":" << Json(ClassOf(child))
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

std::string Run(const std::string& line)
{
    std::istringstream words(line);
    std::string command, form;
    words >> command >> form;
    if (command == "quit")
        return "bye";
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
    return "unknown command";
}

} // namespace

int main()
{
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
