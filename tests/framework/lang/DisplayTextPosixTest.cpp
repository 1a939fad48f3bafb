// Escaped names where "\" may be part of a name.

#include <gtest/gtest.h>

#include <string>

#include "tests/framework/lang/ShownNames.h"

namespace {

using Quendo::Testing::expectShownAndReadBack;
using Quendo::Testing::unescape;

TEST(DisplayTextTest, ABackslashInAPosixNameIsEscaped) {
    expectShownAndReadBack(
        {
            {"back\\slash", "back\\\\slash"},
            {"\\033", "\\\\033"},  // a name that looks escaped stays apart from one that is
            {"/srv/C:\\Quendo\\a.txt", "/srv/C:\\\\Quendo\\\\a.txt"},
        },
        unescape);
}

}  // namespace
