#include "platform/PathText.h"

namespace Quendo::Platform {

bool samePathText(std::string_view a, std::string_view b) noexcept {
    return a == b;
}

bool pathTextStartsWith(std::string_view path, std::string_view prefix) noexcept {
    return path.starts_with(prefix);
}

bool isAbsolutePathText(std::string_view path) noexcept {
    return path.starts_with('/');
}

}  // namespace Quendo::Platform
