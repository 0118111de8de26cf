#pragma once

#include "platform.h"

namespace win {

// The two fonts of a window at one density: the design face where it is
// installed with Cyrillic letters, otherwise the system's message font, at
// the design's pixel size; and its bold form for the emphasised labels.
class FormFonts {
public:
    explicit FormFonts(UINT dpi);
    ~FormFonts();
    FormFonts(const FormFonts&) = delete;
    FormFonts& operator=(const FormFonts&) = delete;

    HFONT Regular() const { return regular_; }
    HFONT Bold() const { return bold_; }

private:
    HFONT regular_;
    HFONT bold_;
};

} // namespace win
