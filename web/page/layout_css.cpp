/*
 * Turns the constants of the layout into stylesheet text. LayoutCss writes --px and the body's
 * text size first, then appends the rules of the main window and of the information window. Each
 * rule is gathered through chained setters and closed as it is added.
 */
#include "layout_css.h"

#include "scale_css.h"

#include "forms/design.h"
#include "forms/fit_picture.h"
#include "forms/form1.h"
#include "forms/form2.h"

#include <cstdio>
#include <string_view>

namespace page {
namespace {

namespace form1 = forms::form1;
namespace form2 = forms::form2;

// One CSS rule in the making: declarations stand in the order of the calls, and Text closes a
// copy, leaving the rule itself open.
class Rule {
public:
    explicit Rule(std::string_view selector) : text_(selector) { text_ += " {"; }

    Rule& Set(std::string_view property, std::string_view value)
    {
        text_ += ' ';
        text_ += property;
        text_ += ": ";
        text_ += value;
        text_ += ';';
        return *this;
    }
    // At({16, 0}) adds "left: calc(16 * var(--px)); top: 0;".
    Rule& At(forms::Point at) { return Set("left", Scaled(at.left)).Set("top", Scaled(at.top)); }
    Rule& Sized(forms::Size size) { return Set("width", Scaled(size.width)).Set("height", Scaled(size.height)); }
    Rule& Bounds(forms::Rect bounds) { return At({bounds.left, bounds.top}).Sized({bounds.width, bounds.height}); }
    Rule& Look(const forms::Label& label)
    {
        if (label.bold)
            Set("font-weight", "bold");
        // A label without a colour gets no declaration, so the colour it inherits stays.
        if (label.colour) {
            // The longest colour in range, "rgb(255 255 255)", takes 16 characters and the closing
            // null.
            char colour[32];
            std::snprintf(colour, sizeof colour, "rgb(%d %d %d)", label.colour->red, label.colour->green,
                          label.colour->blue);
            Set("color", colour);
        }
        return *this;
    }

    std::string Text() const { return text_ + " }\n"; }

private:
    std::string text_;
};

std::string Control(std::string_view window, std::string_view name)
{
    // Both windows have an Image1, a Label1 and a Button1, so the window's class has to come
    // first. The attribute must be the one that web::NameAttribute gives the markup.
    return std::string(window) + " [data-name=\"" + std::string(name) + "\"]";
}

std::string MainWindow(forms::Size picture)
{
    const std::string_view w = ".form1";
    std::string css;
    css += Rule(w).Sized(form1::ClientSize).Text();
    css += Rule(Control(w, "Image1")).Bounds(forms::FitPicture(picture, form1::ClientSize)).Text();
    // Labels get a place but no size here, unlike the buttons and the group.
    css += Rule(Control(w, "Label1")).At(form1::Label1.at).Look(form1::Label1).Text();
    css += Rule(Control(w, "Label4")).At(form1::Label4.at).Look(form1::Label4).Text();
    css += Rule(Control(w, "Label6")).At(form1::Label6.at).Look(form1::Label6).Text();
    css += Rule(Control(w, "Label3")).At(form1::Label3.at).Look(form1::Label3).Text();
    css += Rule(Control(w, "RadioGroup1")).Bounds(form1::RadioGroup1.bounds).Text();
    // Item 0 is Yes and item 1 is No, the order in which the markup names the options.
    css += Rule(Control(w, "RadioGroup1.Yes")).Bounds(form1::RadioGroup1.Item(0)).Text();
    css += Rule(Control(w, "RadioGroup1.No")).Bounds(form1::RadioGroup1.Item(1)).Text();
    css += Rule(Control(w, "Button1")).Bounds(form1::Button1.bounds).Text();
    css += Rule(Control(w, "Button2")).Bounds(form1::Button2.bounds).Text();
    css += Rule(Control(w, "Button3")).Bounds(form1::Button3.bounds).Text();
    return css;
}

std::string InformationWindow()
{
    const std::string_view w = ".form2";
    const forms::Rect button = form2::Button1.bounds;
    // Where the viewport is lower than the window, the window is cut down to
    // it and its text scrolls; the button keeps its distance from the
    // bottom edge, which puts it where the layout says when all fits.
    const int buttonToBottom = form2::ClientSize.height - (button.top + button.height);
    std::string css;
    css += Rule(w)
               .Set("width", Scaled(form2::ClientSize.width))
               .Set("height", "min(" + Scaled(form2::ClientSize.height) + ", " + ViewportHeightLessMargins() + ")")
               .Text();
    css += Rule(Control(w, "Image1")).Bounds(form2::Image1).Text();
    css += Rule(Control(w, "Label1")).At(form2::Label1.at).Look(form2::Label1).Text();
    // Placed by "bottom" so that it moves up with the edge of a window cut down. In a window 464
    // high, a button at top 420 and 25 high would get 464 - 445 = 19.
    css += Rule(Control(w, "Button1"))
               .Set("left", Scaled(button.left))
               .Set("bottom", Scaled(buttonToBottom))
               .Sized({button.width, button.height})
               .Text();
    return css;
}

} // namespace

std::string LayoutCss(forms::Size picture)
{
    std::string css;
    css += Rule(":root").Set("--px", UnsteppedPixelLength()).Text();
    // Has the same selector as the rule before, so it must come second to win. The test is needed
    // because a custom property accepts any value: an unknown round() would not fall back to the
    // first rule but fail wherever --px is used.
    css += "@supports (width: round(down, 1px, 1px)) { " + Rule(":root").Set("--px", PixelLength()).Text() + "}\n";
    css += Rule("body")
               .Set("font-size", Scaled(forms::design::FontPixelSize))
               .Set("line-height", Scaled(forms::design::LineHeight))
               .Text();
    css += MainWindow(picture);
    css += InformationWindow();
    return css;
}

} // namespace page
