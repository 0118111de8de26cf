#pragma once

// The few things the page does with HTML elements, over emscripten::val:
// create one inside another, place it in CSS pixels, give it a display text.

#include "forms/layout.h"

#include <emscripten/val.h>

#include <string>
#include <string_view>

namespace web {

using emscripten::val;

val Document();

// A new element of `tag`, appended to `parent`; `className` may be empty.
val Append(val parent, const char* tag, const char* className);

void PlaceAt(val element, forms::Point at);
void Place(val element, forms::Rect bounds);
void Resize(val element, forms::Size size);

// A display text breaks lines at "\r" only; CSS takes "\r" for a space, so
// the element gets "\n" in its place and keeps every other character.
std::string DisplayLines(std::string_view text);
void SetDisplayText(val element, std::string_view text);

void SetHidden(val element, bool hidden);

// The control's name from the layout ("Label4", "Button1"), for whoever
// reads the page from outside: its tests.
void Name(val element, const char* name);

} // namespace web
