#pragma once

// Just enough HTML for the page's windows: an element with attributes, text
// and children, written out with every text and attribute value escaped.

#include <string>
#include <string_view>
#include <vector>

namespace page {

class Element {
public:
    explicit Element(std::string_view tag) : tag_(tag) {}

    Element& Set(std::string_view name, std::string_view value);
    // An attribute that is there or not, such as "hidden" or "disabled".
    Element& Flag(std::string_view name, bool on);
    // A display text: its line breaks become the page's.
    Element& Text(std::string_view text);
    Element& Append(Element child);

    std::string Html() const;

private:
    std::string tag_;
    std::string attributes_;
    std::string content_;
};

std::string Escaped(std::string_view text);

} // namespace page
