#include "dom.h"

#include <algorithm>

namespace web {

val Document()
{
    return val::global("document");
}

val Append(val parent, const char* tag, const char* className)
{
    val element = Document().call<val>("createElement", std::string(tag));
    if (*className != '\0')
        element.set("className", std::string(className));
    parent.call<void>("append", element);
    return element;
}

namespace {
std::string Pixels(int value)
{
    return std::to_string(value) + "px";
}
} // namespace

// CSSOM, not a style attribute: the page's CSP allows no inline styles.
void PlaceAt(val element, forms::Point at)
{
    val style = element["style"];
    style.set("left", Pixels(at.left));
    style.set("top", Pixels(at.top));
}

void Place(val element, forms::Rect bounds)
{
    PlaceAt(element, {bounds.left, bounds.top});
    Resize(element, {bounds.width, bounds.height});
}

void Resize(val element, forms::Size size)
{
    val style = element["style"];
    style.set("width", Pixels(size.width));
    style.set("height", Pixels(size.height));
}

std::string DisplayLines(std::string_view text)
{
    std::string lines(text);
    std::replace(lines.begin(), lines.end(), '\r', '\n');
    return lines;
}

void SetDisplayText(val element, std::string_view text)
{
    element.set("textContent", DisplayLines(text));
}

void SetHidden(val element, bool hidden)
{
    element.set("hidden", hidden);
}

void Name(val element, const char* name)
{
    element["dataset"].set("name", std::string(name));
}

} // namespace web
