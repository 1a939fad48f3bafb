// The close command of a real window's system menu: greyed and enabled again, and
// a handle that is no window.

#include <gtest/gtest.h>

#include "platform/WindowMenu.h"
#include "platform/windows/Win32.h"

namespace Quendo::Testing {
namespace {

using namespace Quendo::Platform;

// Gives each test a fresh window, which is never shown as it lacks WS_VISIBLE. STATIC is a class
// Windows provides, so none has to be registered, and WS_OVERLAPPEDWINDOW includes the system
// menu.
class WindowMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        FWindow = ::CreateWindowExW(0, L"STATIC", L"Kuvo", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                    nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(FWindow, nullptr);
    }
    void TearDown() override {
        // Null when creation failed or the test has destroyed the window itself.
        if (FWindow != nullptr) ::DestroyWindow(FWindow);
    }
    std::uintptr_t handle() const { return reinterpret_cast<std::uintptr_t>(FWindow); }

    HWND FWindow = nullptr;
};

TEST_F(WindowMenuTest, GreysAndEnablesTheCloseCommand) {
    ASSERT_EQ(isCloseCommandEnabled(handle()), std::optional<bool>(true));
    // false comes twice in a row, so setting the state it already has must succeed as well.
    for (const bool enabled : {false, false, true, false, true}) {
        EXPECT_TRUE(setCloseCommandEnabled(handle(), enabled));
        EXPECT_EQ(isCloseCommandEnabled(handle()), std::optional<bool>(enabled));
        // Asks Windows directly, so that the setter and the query can't agree on a wrong state.
        // FALSE fetches the menu without resetting it.
        const UINT state = ::GetMenuState(::GetSystemMenu(FWindow, FALSE), SC_CLOSE, MF_BYCOMMAND);
        EXPECT_EQ((state & MF_GRAYED) != 0, !enabled);
    }
}

TEST_F(WindowMenuTest, NoWindowHasNoCloseCommand) {
    ::DestroyWindow(FWindow);
    // The number is kept before FWindow is cleared; clearing it stops TearDown from destroying the
    // window a second time.
    const std::uintptr_t gone = handle();
    FWindow = nullptr;
    EXPECT_FALSE(setCloseCommandEnabled(gone, false));
    EXPECT_EQ(isCloseCommandEnabled(gone), std::nullopt);
    EXPECT_FALSE(setCloseCommandEnabled(0, true));
}

}  // namespace
}  // namespace Quendo::Testing
