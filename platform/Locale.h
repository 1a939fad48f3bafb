#pragma once
// The user's number formatting conventions.

#include <string>

namespace Quendo::Platform {

// The decimal separator of the user's numeric locale (LC_ALL, LC_NUMERIC or LANG;
// a comma under a German locale). Read once; the process's own C locale, which the
// program's parsers rely on, is left untouched.
const std::string& decimalSeparator();

}  // namespace Quendo::Platform
