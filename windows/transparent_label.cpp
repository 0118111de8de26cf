/*
 * Keeps an owner-drawn STATIC sized to its text and paints that text line by line. The window text
 * is the only store of the caption: SetCaption writes it, and FitToText and Draw both read it back
 * and split it with Lines, so the measured and drawn lines agree. Create comes first because the
 * other methods work on its window, and SetFont supplies the font and density used for both
 * measuring and drawing.
 */
#include "transparent_label.h"

#include "accessible_description.h"
#include "dpi.h"
#include "forms/design.h"
#include "text.h"

#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

namespace win {
namespace {

std::wstring WindowText(HWND window)
{
    // The extra place is for the terminator that GetWindowTextW writes; the resize then cuts the
    // string to the count returned, which leaves it out.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Empty lines are kept, so n breaks give n + 1 lines: "a\r\n\r\nb" yields "a", "" and "b". Empty
// text yields one empty line, so the result is never empty.
std::vector<std::wstring> Lines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(L"\r\n", start);
        lines.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            return lines;
        start = end + 2;
    }
}

} // namespace

TransparentLabel::TransparentLabel(const forms::Label& layout) : layout_(layout) {}

void TransparentLabel::Create(HWND parent, int id)
{
    // SS_OWNERDRAW makes the control send WM_DRAWITEM to its parent instead of painting itself.
    // Position and size stay zero until FitToText sets them.
    window_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW | SS_NOPREFIX, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    // A screen reader reads the label as the text it is, whatever the
    // system makes of an owner-drawn STATIC.
    SetAccessibleRole(window_, ROLE_SYSTEM_STATICTEXT);
}

RECT TransparentLabel::Bounds() const
{
    RECT bounds{};
    GetWindowRect(window_, &bounds);
    // From screen to the parent's client coordinates, which RedrawWindow expects; the RECT is
    // converted as two points.
    MapWindowPoints(nullptr, GetParent(window_), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

void TransparentLabel::SetCaption(std::string_view utf8)
{
    // Taken before FitToText resizes the window. If the label shrinks from 120 to 80 wide, the
    // union below still spans 120, so the strip it gave up is repainted as well.
    const RECT before = Bounds();
    SetWindowTextW(window_, LabelText(utf8).c_str());
    SetAccessibleName(window_, utf8);
    FitToText();
    RECT area{};
    const RECT after = Bounds();
    UnionRect(&area, &before, &after);
    RedrawWindow(GetParent(window_), &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TransparentLabel::SetFont(HFONT font, UINT dpi)
{
    // Only the handle is kept and it is never deleted here, so the font must stay valid until
    // another SetFont replaces it or the label is no longer measured or drawn.
    font_ = font;
    dpi_ = dpi;
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    FitToText();
}

void TransparentLabel::FitToText()
{
    const std::vector<std::wstring> lines = Lines(WindowText(window_));
    HDC dc = GetDC(window_);
    // A DC from GetDC starts with the system's default font, which would give the wrong widths.
    HGDIOBJ previous = SelectObject(dc, font_);
    int width = 0;
    for (const std::wstring& line : lines) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
        width = std::max(width, static_cast<int>(extent.cx));
    }
    SelectObject(dc, previous);
    ReleaseDC(window_, dc);
    // The height follows the design's pitch, not the font's own: three lines at a scaled pitch of
    // 20 make 60, empty lines included.
    const int height = static_cast<int>(lines.size()) * Scale(forms::design::LineHeight, dpi_);
    SetWindowPos(window_, nullptr, Scale(layout_.at.left, dpi_), Scale(layout_.at.top, dpi_), width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TransparentLabel::Draw(const DRAWITEMSTRUCT& item) const
{
    // Never reaches the screen: the fallback is only named in the branch where the layout has a
    // colour. Without one, the system's window text colour is used.
    const forms::Rgb none{0, 0, 0};
    const COLORREF colour = layout_.colour ? RGB(layout_.colour.value_or(none).red, layout_.colour.value_or(none).green,
                                                 layout_.colour.value_or(none).blue)
                                           : GetSysColor(COLOR_WINDOWTEXT);
    const int pitch = Scale(forms::design::LineHeight, dpi_);
    HGDIOBJ previous = SelectObject(item.hDC, font_);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, colour);
    int top = item.rcItem.top;
    for (const std::wstring& line : Lines(WindowText(window_))) {
        TextOutW(item.hDC, item.rcItem.left, top, line.c_str(), static_cast<int>(line.size()));
        // The same pitch as in FitToText, so the last line's slot ends at the label's bottom edge.
        top += pitch;
    }
    SelectObject(item.hDC, previous);
}

} // namespace win
