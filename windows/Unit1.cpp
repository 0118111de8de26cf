#include "Unit1.h"

#include "Unit2.h"
#include "accessible_description.h"
#include "control_ids.h"
#include "controls.h"
#include "dpi.h"
#include "form_class.h"
#include "forms/design.h"
#include "frame_style.h"
#include "notice.h"
#include "resources/embedded.h"
#include "text.h"

#include <oleacc.h>

#include <string>
#include <utility>

namespace {

using questionnaire::Control;
namespace layout = forms::form1;
namespace ids = windows_ids;

constexpr DWORD Style = win::FrameStyle(layout::Frame);
constexpr DWORD ExStyle = 0;

std::string DecimalSeparator()
{
    wchar_t separator[8]{};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) == 0)
        return ".";
    return win::Narrow(separator);
}

// The options are the window's children, not the frame's: their place in
// the frame moved into the window.
forms::Rect ItemBounds(std::size_t index)
{
    const forms::Rect frame = layout::RadioGroup1.bounds;
    const forms::Rect item = layout::RadioGroup1.Item(index);
    return {frame.left + item.left, frame.top + item.top, item.width, item.height};
}

} // namespace

HWND TForm1::CreateForm(TForm1* form)
{
    win::RegisterFormClass<TForm1>(L"TForm1");
    return CreateWindowExW(ExStyle, L"TForm1", win::Widen(forms::design::Title).c_str(), Style, layout::Position.left,
                           layout::Position.top, layout::ClientSize.width, layout::ClientSize.height, nullptr, nullptr,
                           GetModuleHandleW(nullptr), form);
}

TForm1::TForm1()
    : picture_(resources::BackgroundJpeg()),
      Label1(layout::Label1),
      Label4(layout::Label4),
      Label6(layout::Label6),
      Label3(layout::Label3),
      Flow(*this, DecimalSeparator())
{
}

void TForm1::Create()
{
    window_ = CreateForm(this);
    Label1.Create(window_, ids::Label1);
    Label4.Create(window_, ids::Label4);
    Label6.Create(window_, ids::Label6);
    Label3.Create(window_, ids::Label3);
    RadioGroup1 = win::CreateButtonControl(window_, ids::RadioGroup1, layout::RadioGroup1.caption, BS_GROUPBOX);
    RadioGroup1Items = {
        win::CreateButtonControl(window_, ids::RadioYes, layout::RadioGroup1.items[0],
                                 BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        win::CreateButtonControl(window_, ids::RadioNo, layout::RadioGroup1.items[1], BS_AUTORADIOBUTTON)};
    Button1 =
        win::CreateButtonControl(window_, ids::Button1, layout::Button1.caption, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP);
    Button2 =
        win::CreateButtonControl(window_, ids::Button2, layout::Button2.caption, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP);
    Button3 =
        win::CreateButtonControl(window_, ids::Button3, layout::Button3.caption, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP);
    // A screen reader reads "?" as its caption; the description says what it opens.
    win::SetAccessibleDescription(Button3, layout::HelpDescription);
    // Entering an answer, a screen reader says the group the answer lies in
    // (the group box before it in the z-order whose frame holds it), with the
    // group's description. The system gives a group box this role; it is
    // said here for any system whose standard object does not.
    win::SetAccessibleRole(RadioGroup1, ROLE_SYSTEM_GROUPING);

    // The keyboard's order: the tab order of the layout, after the labels.
    HWND previous = Label3.Handle();
    for (const layout::Control control : layout::TabOrder) {
        if (control == layout::Control::RadioGroup1) {
            win::ChainTabOrder(previous, {RadioGroup1, RadioGroup1Items[0], RadioGroup1Items[1]});
            previous = RadioGroup1Items[1];
        } else {
            win::ChainTabOrder(previous, {TabStop(control)});
            previous = TabStop(control);
        }
    }

    ready_ = true;
    // The design size at the window's density; later changes of density keep
    // the size that the user or Windows gives the window.
    const UINT dpi = win::DpiOf(window_);
    const SIZE outer = win::OuterSize(layout::ClientSize, Style, ExStyle, dpi);
    SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyDpi(dpi);
    // Sized to its text in its own font at the window's density.
    Label3.SetCaption(layout::Label3Text);
    FormActivate();
}

TForm1::~TForm1()
{
    if (window_)
        DestroyWindow(window_);
}

void TForm1::Show()
{
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
}

void TForm1::FormActivate()
{
    Flow.FormActivate();
}

// The fonts and every control's place at this density.
void TForm1::ApplyDpi(UINT dpi)
{
    dpi_ = dpi;
    // The old fonts go only once no control uses them any more.
    auto fonts = std::make_unique<win::FormFonts>(dpi);
    win::SetChildFonts(window_, fonts->Regular());
    Label1.SetFont(fonts->Regular(), dpi);
    Label4.SetFont(fonts->Regular(), dpi);
    Label6.SetFont(layout::Label6.bold ? fonts->Bold() : fonts->Regular(), dpi);
    Label3.SetFont(layout::Label3.bold ? fonts->Bold() : fonts->Regular(), dpi);
    fonts_ = std::move(fonts);
    win::Place(RadioGroup1, layout::RadioGroup1.bounds, dpi);
    for (std::size_t i = 0; i < RadioGroup1Items.size(); ++i)
        win::Place(RadioGroup1Items[i], ItemBounds(i), dpi);
    win::Place(Button1, layout::Button1.bounds, dpi);
    win::Place(Button2, layout::Button2.bounds, dpi);
    win::Place(Button3, layout::Button3.bounds, dpi);
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT TForm1::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window_)
        window_ = window;
    // Until Create() has made the controls, the system handles everything.
    if (!ready_)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: break;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
            case ids::RadioYes: AnswerClicked(0); return 0;
            case ids::RadioNo: AnswerClicked(1); return 0;
            case ids::Button1:
                // A click posted to the disabled button is no press.
                if (IsWindowEnabled(Button1))
                    Button1Click();
                return 0;
            case ids::Button2: Button2Click(); return 0;
            case ids::Button3: Button3Click(); return 0;
            default: break;
            }
        }
        return 0;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        for (win::TransparentLabel* label : {&Label1, &Label4, &Label6, &Label3})
            if (item.hwndItem == label->Handle())
                label->Draw(item);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // The group and its options are drawn on the face colour.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            savedFocus_ = focus && IsChild(window_, focus) ? focus : nullptr;
        } else if (HIWORD(wParam) != 0) {
            // Activated while minimised: no control of a window the user
            // cannot see takes the keyboard; the restore gives it back.
        } else if (savedFocus_ && IsWindowVisible(savedFocus_) && IsWindowEnabled(savedFocus_)) {
            ::SetFocus(savedFocus_);
        } else {
            FocusFirst();
        }
        return 0;
    case WM_SIZE:
        // Minimised without losing the activation, the window still keeps
        // which control had the keyboard, for the restore.
        if (wParam == SIZE_MINIMIZED) {
            HWND focus = GetFocus();
            if (focus && IsChild(window_, focus))
                savedFocus_ = focus;
        }
        break;
    case WM_DPICHANGED:
        win::MoveToSuggestedRect(window_, lParam);
        ApplyDpi(HIWORD(wParam));
        return 0;
    case WM_CLOSE: DestroyWindow(window_); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_NCDESTROY:
        window_ = nullptr;
        ready_ = false;
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The picture in the largest size of its proportions from the top-left
// corner; the face colour where it does not reach, and under the group.
void TForm1::Paint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window_, &paint);
    RECT client{};
    GetClientRect(window_, &client);
    picture_.DrawOnFace(dc, client, picture_.FitInto(client));
    if (IsWindowVisible(RadioGroup1)) {
        const RECT group = win::Scale(layout::RadioGroup1.bounds, dpi_);
        FillRect(dc, &group, GetSysColorBrush(COLOR_BTNFACE));
    }
    EndPaint(window_, &paint);
}

void TForm1::AnswerClicked(int index)
{
    // Every click that leaves an option checked goes to the test flow, which
    // tells whether it is a choice; ClearAnswer() only unchecks.
    const HWND item = RadioGroup1Items[static_cast<std::size_t>(index)];
    if (SendMessageW(item, BM_GETCHECK, 0, 0) != BST_CHECKED)
        return;
    checked_ = index;
    RadioGroup1Click(index);
}

void TForm1::Button1Click()
{
    Flow.Button1Click();
    ShowPendingNotice();
}

// The box blocks until the user has dismissed it; it is shown outside the
// flow's own call, so that the dismissal reaches a flow that is not busy.
// The last statement stays on show behind it, and the fresh pass appears
// only once it has gone.
void TForm1::ShowPendingNotice()
{
    if (!pendingNotice_)
        return;
    win::ShowNotice(*std::exchange(pendingNotice_, std::nullopt));
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
    Flow.NoticeDismissed();
}

void TForm1::RadioGroup1Click(int index)
{
    Flow.RadioGroup1Click(index);
}

void TForm1::Button2Click()
{
    PostMessageW(window_, WM_CLOSE, 0, 0);
}

void TForm1::Button3Click()
{
    HWND focus = GetFocus();
    {
        TForm2 Form2(window_);
        Form2.Create();
        SetWindowTextW(Form2.Handle(), win::Widen(forms::design::Title).c_str());
        Form2.ShowModal();
    }
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
    if (focus && IsChild(window_, focus))
        ::SetFocus(focus);
}

void TForm1::SetFocus(Control control)
{
    // Before the window is first shown, its activation places the focus.
    if (!IsWindowVisible(window_))
        return;
    if (control == Control::RadioGroup1)
        FocusAnswer();
    else if (control == Control::Button1)
        ::SetFocus(Button1);
}

void TForm1::FocusAnswer()
{
    ::SetFocus(checked_ >= 0 ? RadioGroup1Items[static_cast<std::size_t>(checked_)] : RadioGroup1Items[0]);
}

void TForm1::FocusFirst()
{
    for (const layout::Control control : layout::TabOrder) {
        HWND stop = TabStop(control);
        if (IsWindowVisible(stop) && IsWindowEnabled(stop)) {
            if (control == layout::Control::RadioGroup1)
                FocusAnswer();
            else
                ::SetFocus(stop);
            return;
        }
    }
}

HWND TForm1::TabStop(layout::Control control) const
{
    switch (control) {
    case layout::Control::RadioGroup1: return RadioGroup1;
    case layout::Control::Button1: return Button1;
    case layout::Control::Button2: return Button2;
    case layout::Control::Button3: return Button3;
    }
    return nullptr;
}

win::TransparentLabel* TForm1::LabelOf(Control control)
{
    switch (control) {
    case Control::Label1: return &Label1;
    case Control::Label3: return &Label3;
    case Control::Label4: return &Label4;
    case Control::Label6: return &Label6;
    default: return nullptr;
    }
}

// Repaints the control and the picture under it.
void TForm1::RepaintArea(HWND control)
{
    RECT area{};
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&area), 2);
    RedrawWindow(window_, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TForm1::SetText(Control control, std::string_view text)
{
    if (control == Control::Button1)
        SetWindowTextW(Button1, win::Widen(text).c_str());
    else if (win::TransparentLabel* label = LabelOf(control))
        label->SetCaption(text);
}

void TForm1::SetVisible(Control control, bool visible)
{
    HWND focus = GetFocus();
    const int show = visible ? SW_SHOWNA : SW_HIDE;
    if (control == Control::RadioGroup1) {
        // A hidden control would keep the keyboard; the test places it again.
        if (!visible && focus && (focus == RadioGroup1Items[0] || focus == RadioGroup1Items[1]))
            ::SetFocus(window_);
        ShowWindow(RadioGroup1, show);
        for (HWND item : RadioGroup1Items)
            ShowWindow(item, show);
        RepaintArea(RadioGroup1);
    } else if (control == Control::Button1) {
        if (!visible && focus == Button1)
            ::SetFocus(window_);
        ShowWindow(Button1, show);
    } else if (win::TransparentLabel* label = LabelOf(control)) {
        ShowWindow(label->Handle(), show);
        RepaintArea(label->Handle());
    }
}

void TForm1::SetEnabled(Control control, bool enabled)
{
    if (control == Control::RadioGroup1) {
        EnableWindow(RadioGroup1, enabled);
        for (HWND item : RadioGroup1Items)
            EnableWindow(item, enabled);
    } else if (control == Control::Button1) {
        // Let go of the keyboard; the test flow places it again.
        if (!enabled && GetFocus() == Button1)
            ::SetFocus(window_);
        EnableWindow(Button1, enabled);
    } else if (win::TransparentLabel* label = LabelOf(control)) {
        EnableWindow(label->Handle(), enabled);
    }
}

// A screen reader reads a control's description as the focus comes to it,
// and the group's as the focus enters the answers: the flow sets both before
// it places the focus (a press lets go of the keyboard while the advance
// button is disabled, so the focus comes back even to "Сначала"). Each
// change is announced too, for a control that holds the focus meanwhile.
void TForm1::SetDescription(Control control, std::string_view description)
{
    if (control == Control::RadioGroup1)
        win::SetAccessibleDescription(RadioGroup1, description);
    else if (control == Control::Button1)
        win::SetAccessibleDescription(Button1, description);
    else if (win::TransparentLabel* label = LabelOf(control))
        win::SetAccessibleDescription(label->Handle(), description);
}

void TForm1::ClearAnswer()
{
    for (HWND item : RadioGroup1Items)
        SendMessageW(item, BM_SETCHECK, BST_UNCHECKED, 0);
    checked_ = -1;
    // Unchecking takes WS_TABSTOP from both options, and Tab skips a group
    // without one; the first option keeps the group reachable.
    SetWindowLongPtrW(RadioGroup1Items[0], GWL_STYLE, GetWindowLongPtrW(RadioGroup1Items[0], GWL_STYLE) | WS_TABSTOP);
}

void TForm1::ShowNotice(std::string_view text)
{
    pendingNotice_ = std::string(text);
}
