#pragma once

#include "platform.h"

#include <span>

namespace win {

// A picture decoded with the Windows Imaging Component into a 32-bit DIB
// section. One that cannot be decoded is empty and draws nothing.
class Picture {
public:
    explicit Picture(std::span<const unsigned char> encoded);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Empty() const { return bitmap_ == nullptr; }
    SIZE Size() const { return size_; }

    // Stretches the whole picture onto `target`.
    void Draw(HDC dc, const RECT& target) const;

    // The picture on `target` and the button-face colour over the rest of
    // `area`, so that nothing is painted twice.
    void DrawOnFace(HDC dc, const RECT& area, const RECT& target) const;

    // The largest rectangle of the picture's proportions that fits `area`,
    // from its top-left corner.
    RECT FitInto(const RECT& area) const;

private:
    HBITMAP bitmap_ = nullptr;
    SIZE size_{0, 0};
};

} // namespace win
