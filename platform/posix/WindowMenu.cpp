// X11 and Wayland give a program no system menu: the window manager draws the
// close box and asks the program, which refuses when closing is not allowed.

#include "platform/WindowMenu.h"

namespace Quendo::Platform {

bool setCloseCommandEnabled(std::uintptr_t, bool) noexcept {
    return false;
}

std::optional<bool> isCloseCommandEnabled(std::uintptr_t) noexcept {
    return std::nullopt;
}

}  // namespace Quendo::Platform
