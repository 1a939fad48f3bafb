// Windows names are case-insensitive; the comparison folds the letters A to Z only,
// as the calculation does.

#include "platform/PathText.h"

namespace Quendo::Platform {
namespace {

char folded(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool samePathText(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (folded(a[i]) != folded(b[i])) return false;
    }
    return true;
}

bool pathTextStartsWith(std::string_view path, std::string_view prefix) noexcept {
    return path.size() >= prefix.size() && samePathText(path.substr(0, prefix.size()), prefix);
}

bool isAbsolutePathText(std::string_view path) noexcept {
    const auto delimiter = [](char c) { return c == '\\' || c == '/'; };
    if (!path.empty() && delimiter(path[0])) return true;
    const bool letter = path.size() >= 3 &&
                        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return letter && path[1] == ':' && delimiter(path[2]);
}

}  // namespace Quendo::Platform
