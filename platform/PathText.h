#pragma once
// How this system compares path texts. POSIX file names are case-sensitive, so
// two paths that differ only in letter case name different files; on systems with
// case-insensitive names an implementation compares without case.

#include <string_view>

namespace Quendo::Platform {

// Whether a and b name the same path as written (no normalisation of delimiters).
bool samePathText(std::string_view a, std::string_view b) noexcept;
// Whether path begins with prefix (a plain text prefix, no delimiter check).
bool pathTextStartsWith(std::string_view path, std::string_view prefix) noexcept;

}  // namespace Quendo::Platform
