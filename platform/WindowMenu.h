#pragma once
// The system menu of a top-level window: its close command, which on Windows also
// drives the title bar's close box (greyed with it) and Alt+F4. Systems without
// such a menu (X11, Wayland) answer "none" and change nothing; there the program
// refuses the close request itself.
//
// window is the native handle of a top-level window (QWidget::winId()). GUI
// thread only.

#include <cstdint>
#include <optional>

namespace Quendo::Platform {

// Enables or greys the close command. False when the window has no system menu.
bool setCloseCommandEnabled(std::uintptr_t window, bool enabled) noexcept;
// Whether the close command is enabled; empty when the window has no system menu.
std::optional<bool> isCloseCommandEnabled(std::uintptr_t window) noexcept;

}  // namespace Quendo::Platform
