/*
 * Formats 1.5 in the browser's language and picks the separator out of the parts.
 */
#include "decimal_separator.h"

#include <emscripten/val.h>

namespace web {

std::string DecimalSeparator()
{
    using emscripten::val;
    const val format = val::global("Intl")["NumberFormat"].new_(val::global("navigator")["language"]);
    const val parts = format.call<val>("formatToParts", 1.5);
    const int count = parts["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        const val part = parts[i];
        if (part["type"].as<std::string>() == "decimal")
            return part["value"].as<std::string>();
    }
    // Reached only when no part of the formatted number has the type "decimal".
    return ".";
}

} // namespace web
