// The yardstick for the Windows start-up: a bare Win32 window with the same
// controls, sizes and texts as the program's main window in its first state
// (forms/form1.h), written the plain way. The picture is decoded the way the
// system offers (the Windows Imaging Component, through COM, on the main
// thread) and shown by a STATIC bitmap control at the size the program draws
// it; the icon and the manifest are the program's own resources. Labels are
// STATIC controls, the group, its options and the buttons BUTTON controls,
// all in the system's message font (bold for the two emphasised labels), on
// the face colour painted by the class brush. It exits with code 0 once
// painted, exactly as the probed program does (paint_probe.h).

#include "forms/fit_picture.h"
#include "forms/form1.h"
#include "paint_probe.h"
#include "questionnaire/test_flow.h"
#include "resources/embedded.h"

#include <commctrl.h>
#include <objbase.h>
#include <wincodec.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace {

namespace layout = forms::form1;

constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

std::wstring Widen(std::string_view utf8)
{
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    // A STATIC breaks lines at "\r\n".
    for (std::size_t at = wide.find(L'\r'); at != std::wstring::npos; at = wide.find(L'\r', at + 2))
        if (at + 1 >= wide.size() || wide[at + 1] != L'\n')
            wide.insert(at + 1, 1, L'\n');
    return wide;
}

// The id of "Выход", the one control that does something here.
constexpr int ExitId = 122;

HWND Child(HWND parent, const wchar_t* kind, const std::wstring& text, DWORD style, const forms::Rect& at, HFONT font,
           int id = 0)
{
    HWND child = CreateWindowExW(0, kind, text.c_str(), WS_CHILD | style, at.left, at.top, at.width, at.height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

// A label as large as its text.
HWND Label(HWND parent, const forms::Label& label, std::string_view text, DWORD style, HFONT font)
{
    const std::wstring wide = Widen(text);
    RECT size{0, 0, 0, 0};
    HDC dc = GetDC(parent);
    HGDIOBJ old = SelectObject(dc, font);
    if (!wide.empty())
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &size, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(parent, dc);
    return Child(parent, L"STATIC", wide, SS_LEFT | SS_NOPREFIX | style,
                 {label.at.left, label.at.top, size.right, size.bottom}, font);
}

// The embedded JPEG as a bitmap, or none where it cannot be decoded.
HBITMAP DecodePicture(SIZE& size)
{
    const auto jpeg = resources::BackgroundJpeg();
    HBITMAP bitmap = nullptr;
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    UINT width = 0;
    UINT height = 0;
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(jpeg.data()), static_cast<DWORD>(jpeg.size()))) &&
        SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                        WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter->GetSize(&width, &height))) {
        BITMAPINFO info{};
        info.bmiHeader = {
            sizeof info.bmiHeader, static_cast<LONG>(width), -static_cast<LONG>(height), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap && FAILED(converter->CopyPixels(nullptr, width * 4, width * height * 4, static_cast<BYTE*>(bits)))) {
            DeleteObject(bitmap);
            bitmap = nullptr;
        }
        size = {static_cast<LONG>(width), static_cast<LONG>(height)};
    }
    for (IUnknown* object : std::initializer_list<IUnknown*>{converter, frame, decoder, stream, factory})
        if (object)
            object->Release();
    return bitmap;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == ExitId)
            PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = L"LivandraReference";
    RegisterClassExW(&windowClass);

    RECT outer{0, 0, layout::ClientSize.width, layout::ClientSize.height};
    AdjustWindowRectEx(&outer, Style, FALSE, 0);
    HWND window =
        CreateWindowExW(0, L"LivandraReference", L"\"Ливандра\"", Style, layout::Position.left, layout::Position.top,
                        outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT regular = CreateFontIndirectW(&metrics.lfMessageFont);
    metrics.lfMessageFont.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&metrics.lfMessageFont);

    // Back to front, in the program's order and first state: the picture,
    // the texts shown, "Вы:" and the group hidden, the group disabled.
    SIZE pictureSize{0, 0};
    HBITMAP picture = DecodePicture(pictureSize);
    const forms::Rect fit =
        forms::FitPicture({static_cast<int>(pictureSize.cx), static_cast<int>(pictureSize.cy)}, layout::ClientSize);
    HWND image = Child(window, L"STATIC", L"", SS_BITMAP | SS_REALSIZECONTROL | WS_VISIBLE, fit, nullptr);
    SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    Label(window, layout::Label1, questionnaire::IntroductionText, WS_VISIBLE, regular);
    Label(window, layout::Label4, {}, WS_VISIBLE, regular);
    Label(window, layout::Label6, {}, WS_VISIBLE, bold);
    Label(window, layout::Label3, layout::Label3Text, 0, bold);
    const forms::Rect group = layout::RadioGroup1.bounds;
    Child(window, L"BUTTON", Widen(layout::RadioGroup1.caption), BS_GROUPBOX | WS_DISABLED, group, regular);
    for (std::size_t i = 0; i < layout::RadioGroup1.items.size(); ++i) {
        const forms::Rect item = layout::RadioGroup1.Item(i);
        Child(window, L"BUTTON", Widen(layout::RadioGroup1.items[i]),
              BS_AUTORADIOBUTTON | WS_DISABLED | (i == 0 ? WS_GROUP | WS_TABSTOP : 0),
              {group.left + item.left, group.top + item.top, item.width, item.height}, regular);
    }
    constexpr DWORD Push = BS_PUSHBUTTON | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
    Child(window, L"BUTTON", Widen(layout::Button1.caption), Push, layout::Button1.bounds, regular);
    Child(window, L"BUTTON", Widen(layout::Button2.caption), Push, layout::Button2.bounds, regular, ExitId);
    Child(window, L"BUTTON", Widen(layout::Button3.caption), Push, layout::Button3.bounds, regular);

    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    paint_probe::ExitAfterFirstPaint(window);

    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DestroyWindow(window);
    DeleteObject(regular);
    DeleteObject(bold);
    if (picture)
        DeleteObject(picture);
    if (SUCCEEDED(com))
        CoUninitialize();
    return static_cast<int>(msg.wParam);
}
