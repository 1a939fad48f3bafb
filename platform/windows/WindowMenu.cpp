// The close command SC_CLOSE of the window's system menu (GetSystemMenu). Greying
// it greys the close box and makes Alt+F4 do nothing.

#include "platform/WindowMenu.h"

#include "platform/windows/Win32.h"

namespace Quendo::Platform {
namespace {

HMENU systemMenu(std::uintptr_t window) {
    const auto handle = reinterpret_cast<HWND>(window);
    return ::IsWindow(handle) ? ::GetSystemMenu(handle, FALSE) : nullptr;
}

}  // namespace

bool setCloseCommandEnabled(std::uintptr_t window, bool enabled) noexcept {
    const HMENU menu = systemMenu(window);
    if (menu == nullptr) return false;
    // Answers the previous state, or -1 when the menu has no close command.
    if (::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)) == -1) {
        return false;
    }
    // The title bar draws the close box from the menu only when asked to.
    ::DrawMenuBar(reinterpret_cast<HWND>(window));
    return true;
}

std::optional<bool> isCloseCommandEnabled(std::uintptr_t window) noexcept {
    const HMENU menu = systemMenu(window);
    if (menu == nullptr) return std::nullopt;
    const UINT state = ::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
    if (state == static_cast<UINT>(-1)) return std::nullopt;
    return (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

}  // namespace Quendo::Platform
