#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The vocabulary the windows are described in: places and sizes in pixels at
// 96 dots per inch, colours, and the few kinds of control the program has.
// Each front end turns these into its own toolkit's controls.
namespace forms {

struct Point {
    int left;
    int top;
};

struct Size {
    int width;
    int height;
};

struct Rect {
    int left;
    int top;
    int width;
    int height;
};

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// A label sizes itself to its text; without a colour it takes the system's
// window-text colour.
struct Label {
    Point at;
    bool bold = false;
    std::optional<Rgb> colour = std::nullopt;
};

struct Button {
    Rect bounds;
    std::string_view caption;
};

// The title-bar buttons and border of a top-level window.
struct Frame {
    bool systemMenu;
    bool minimise;
    bool maximise;
    bool close;
    bool sizeable;
};

// A framed group of two options in one column.
struct RadioGroup {
    Rect bounds;
    std::string_view caption;
    std::array<std::string_view, 2> items;

    // Where option `index` sits, relative to the frame: below the caption,
    // one per row.
    constexpr Rect Item(std::size_t index) const
    {
        return {8, 18 + 24 * static_cast<int>(index), bounds.width - 16, 20};
    }
};

} // namespace forms
