#pragma once

#include "forms/layout.h"
#include "platform.h"

#include <string_view>

namespace win {

// A label drawn without a background over whatever its parent paints: a real
// STATIC whose window text is the label's text (so WM_GETTEXT and screen
// readers read it), drawn by its parent line by line at the design's pitch,
// breaking lines only where the text has a line break, and sized to its text.
class TransparentLabel {
public:
    explicit TransparentLabel(const forms::Label& layout);

    // Creates the STATIC in `parent`, once the parent window exists.
    void Create(HWND parent, int id);

    HWND Handle() const { return window_; }

    // New text; the label takes its new size and the area it covered and
    // covers now is repainted, picture and all, so no old letters remain.
    void SetCaption(std::string_view utf8);

    // The font and density to draw with; places and sizes the label again.
    void SetFont(HFONT font, UINT dpi);

    // Called by the parent for WM_DRAWITEM of this label.
    void Draw(const DRAWITEMSTRUCT& item) const;

private:
    RECT Bounds() const;
    void FitToText();

    HWND window_ = nullptr;
    forms::Label layout_;
    HFONT font_ = nullptr;
    UINT dpi_ = 0;
};

} // namespace win
