/*
 * Chooses a font face for one density and creates from it a regular and a bold GDI font that
 * differ only in weight.
 */
#include "font.h"

#include "dpi.h"
#include "forms/design.h"
#include "text.h"

#include <cwchar>
#include <string>

namespace win {
namespace {

// Being called at all means a match, so it returns 0 to end the enumeration.
int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// Whether a face with Cyrillic letters is installed under this name.
bool HasCyrillicFace(const std::wstring& face)
{
    LOGFONTW query{};
    query.lfCharSet = RUSSIAN_CHARSET;
    // The zeroed structure and the limit of one less than the array keep a long name terminated.
    wcsncpy(query.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &query, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

LOGFONTW DesignFont(UINT dpi)
{
    const std::wstring face = Widen(forms::design::FontFace);
    LOGFONTW font{};
    if (HasCyrillicFace(face)) {
        wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        font.lfCharSet = RUSSIAN_CHARSET;
    } else {
        NONCLIENTMETRICSW metrics{};
        if (NonClientMetrics(metrics, dpi))
            font = metrics.lfMessageFont;
        else
            font.lfCharSet = DEFAULT_CHARSET;
    }
    // The character height, without internal leading: a negative height.
    font.lfHeight = -Scale(forms::design::FontPixelSize, dpi);
    // The message font may bring its own width and weight; these lines give both sources the same
    // ones.
    font.lfWidth = 0;
    font.lfWeight = FW_NORMAL;
    font.lfQuality = DEFAULT_QUALITY;
    return font;
}

} // namespace

FormFonts::FormFonts(UINT dpi)
{
    LOGFONTW font = DesignFont(dpi);
    regular_ = CreateFontIndirectW(&font);
    font.lfWeight = FW_BOLD;
    bold_ = CreateFontIndirectW(&font);
}

FormFonts::~FormFonts()
{
    // The handles given out by Regular() and Bold() end with this object.
    DeleteObject(regular_);
    DeleteObject(bold_);
}

} // namespace win
