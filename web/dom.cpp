/*
 * Finds, copies and changes the page's elements through emscripten::val, keeping nothing between
 * calls; a lookup that matches no element gives a JavaScript null.
 */
#include "dom.h"

#include "display_lines.h"
#include "page_names.h"

#include <string>

namespace web {

val Document()
{
    return val::global("document");
}

val ById(const char* id)
{
    return Document().call<val>("getElementById", std::string(id));
}

val Control(val window, const char* name)
{
    // The name stands unescaped between quotes in the selector, so it must contain no quote or
    // backslash.
    return window.call<val>("querySelector", std::string("[") + NameAttribute + "=\"" + name + "\"]");
}

val FromTemplate(const char* id)
{
    // The argument true copies the whole subtree, not the element alone.
    return ById(id)["content"]["firstElementChild"].call<val>("cloneNode", true);
}

void SetDisplayText(val element, std::string_view text)
{
    element.set("textContent", DisplayLines(text));
}

void SetHidden(val element, bool hidden)
{
    element.set("hidden", hidden);
}

// A description set again unchanged is no change: Chromium would report one,
// and a screen reader say it again.
void SetDescription(val element, std::string_view description)
{
    const std::string attribute(DescriptionAttribute);
    if (description.empty()) {
        element.call<void>("removeAttribute", attribute);
        return;
    }
    const std::string lines = DisplayLines(description);
    val current = element.call<val>("getAttribute", attribute);
    // A missing attribute reads as null, which has to be tested before the conversion to a string.
    if (current.isNull() || current.as<std::string>() != lines)
        element.call<void>("setAttribute", attribute, lines);
}

} // namespace web
