#pragma once

#include <string>

namespace web {

// The decimal separator of the browser's language, as Intl.NumberFormat
// writes it: a comma under "ru", a point under "en".
std::string DecimalSeparator();

} // namespace web
