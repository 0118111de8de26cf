#include "Unit2.h"

#include "accessible_description.h"
#include "control_ids.h"
#include "controls.h"
#include "dpi.h"
#include "form_class.h"
#include "forms/design.h"
#include "forms/form2.h"
#include "frame_style.h"
#include "message_loop.h"
#include "resources/embedded.h"
#include "text.h"

#include <oleacc.h>

namespace {

namespace layout = forms::form2;
namespace ids = windows_ids;

constexpr DWORD Style = win::FrameStyle(layout::Frame);
constexpr DWORD ExStyle = 0;

} // namespace

HWND TForm2::CreateForm(TForm2* form, HWND owner)
{
    win::RegisterFormClass<TForm2>(L"TForm2");
    return CreateWindowExW(ExStyle, L"TForm2", win::Widen(forms::design::Title).c_str(), Style, layout::Position.left,
                           layout::Position.top, layout::ClientSize.width, layout::ClientSize.height, owner, nullptr,
                           GetModuleHandleW(nullptr), form);
}

TForm2::TForm2(HWND owner) : owner_(owner), picture_(resources::BackgroundJpeg()), Label1(layout::Label1) {}

void TForm2::Create()
{
    window_ = CreateForm(this, owner_);
    Label1.Create(window_, ids::Form2Label1);
    Button1 = win::CreateButtonControl(window_, ids::Form2Button1, layout::Button1.caption,
                                       BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP);
    ready_ = true;
    // The design size at the window's density; later changes of density keep
    // the size that the user or Windows gives the window.
    const UINT dpi = win::DpiOf(window_);
    const SIZE outer = win::OuterSize(layout::ClientSize, Style, ExStyle, dpi);
    SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyDpi(dpi);
    FormActivate();
}

TForm2::~TForm2()
{
    if (window_)
        DestroyWindow(window_);
}

void TForm2::FormActivate()
{
    Label1.SetCaption(layout::ReferenceText);
    // As the window opens, a screen reader reads a dialog's text with its
    // name: the reference text, before "Выход", which takes the focus.
    win::SetAccessibleRole(window_, ROLE_SYSTEM_DIALOG);
    win::SetAccessibleDescription(window_, layout::ReferenceText);
}

void TForm2::Button1Click()
{
    PostMessageW(window_, WM_CLOSE, 0, 0);
}

void TForm2::ShowModal()
{
    EnableWindow(owner_, FALSE);
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    win::RunMessages(closed_);
    // The owner takes the activation back before this window goes.
    EnableWindow(owner_, TRUE);
    ShowWindow(window_, SW_HIDE);
}

void TForm2::ApplyDpi(UINT dpi)
{
    dpi_ = dpi;
    // The old fonts go only once no control uses them any more.
    auto fonts = std::make_unique<win::FormFonts>(dpi);
    win::SetChildFonts(window_, fonts->Regular());
    Label1.SetFont(layout::Label1.bold ? fonts->Bold() : fonts->Regular(), dpi);
    fonts_ = std::move(fonts);
    win::Place(Button1, layout::Button1.bounds, dpi);
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT TForm2::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window_)
        window_ = window;
    // Until Create() has made the controls, the system handles everything.
    if (!ready_)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == ids::Form2Button1 && HIWORD(wParam) == BN_CLICKED)
            Button1Click();
        else if (LOWORD(wParam) == IDCANCEL)
            PostMessageW(window_, WM_CLOSE, 0, 0);
        return 0;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.hwndItem == Label1.Handle())
            Label1.Draw(item);
        return TRUE;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_ACTIVATE:
        // A minimised window gives no control the keyboard.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0)
            SetFocus(Button1);
        return 0;
    case WM_DPICHANGED:
        win::MoveToSuggestedRect(window_, lParam);
        ApplyDpi(HIWORD(wParam));
        return 0;
    case WM_CLOSE: closed_ = true; return 0;
    case WM_NCDESTROY:
        window_ = nullptr;
        ready_ = false;
        closed_ = true;
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The picture stretched to its fixed rectangle, whatever the window's size;
// the face colour around it.
void TForm2::Paint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window_, &paint);
    RECT client{};
    GetClientRect(window_, &client);
    picture_.DrawOnFace(dc, client, win::Scale(layout::Image1, dpi_));
    EndPaint(window_, &paint);
}
