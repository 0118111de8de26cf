/*
 * Builds markup as plain text: the setters append to an element's attributes or content and return
 * it for chaining, and Html joins both with the tag. Append writes the child out at once, so a
 * child must be complete before it is added.
 */
#include "html.h"

#include "web/display_lines.h"

namespace page {

std::string Escaped(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Each input character is looked at once, so the "&" of an added entity is not escaped
        // again.
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

Element& Element::Set(std::string_view name, std::string_view value)
{
    attributes_ += ' ';
    attributes_ += name;
    attributes_ += "=\"";
    attributes_ += Escaped(value);
    attributes_ += '"';
    return *this;
}

Element& Element::Flag(std::string_view name, bool on)
{
    if (on) {
        attributes_ += ' ';
        attributes_ += name;
    }
    return *this;
}

Element& Element::Text(std::string_view text)
{
    content_ += Escaped(web::DisplayLines(text));
    return *this;
}

Element& Element::Append(Element child)
{
    content_ += child.Html();
    return *this;
}

std::string Element::Html() const
{
    static constexpr std::string_view Void[] = {"img", "input"};
    std::string html = "<" + tag_ + attributes_ + ">";
    // These elements take no end tag, and content given to them is left out.
    for (const std::string_view tag : Void)
        if (tag_ == tag)
            return html;
    return html + content_ + "</" + tag_ + ">";
}

} // namespace page
