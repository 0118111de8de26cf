#pragma once

#include <string>
#include <string_view>

namespace win {

// UTF-8, as the core and forms/ hold their texts, to the system's UTF-16.
std::wstring Widen(std::string_view utf8);

// The system's UTF-16 back to UTF-8.
std::string Narrow(std::wstring_view utf16);

// A display text breaks lines only at '\r'; a STATIC's window text breaks at
// "\r\n". Each '\r' not already followed by '\n' gets one.
std::wstring LabelText(std::string_view utf8);

} // namespace win
