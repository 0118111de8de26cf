#pragma once

// The few things the program does with the page's elements, over
// emscripten::val: find a window's control by its name, make an element from
// one of the page's templates, give an element a display text.

#include <emscripten/val.h>

#include <string_view>

namespace web {

using emscripten::val;

val Document();
val ById(const char* id);

// The control of `window` named `name` in the layout ("Label4", "Button1").
val Control(val window, const char* name);

// A new copy of what the template `id` holds, not yet in the page.
val FromTemplate(const char* id);

void SetDisplayText(val element, std::string_view text);
void SetHidden(val element, bool hidden);
// A display text as what a screen reader says of `element` beyond its name,
// or nothing for an empty one.
void SetDescription(val element, std::string_view description);

} // namespace web
