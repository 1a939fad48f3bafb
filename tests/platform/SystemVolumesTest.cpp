// The system's own list of volumes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Volumes.h"
#include "tests/support/NativePath.h"

namespace {

using namespace Quendo::Platform;
using Quendo::Testing::nativePath;

TEST(SystemVolumesTest, TheRootIsAVolume) {
    std::vector<TVolume> listed;
    std::uint32_t error = 0;
    ASSERT_TRUE(systemVolumes()->listVolumes(listed, error));
    // The other volumes differ from machine to machine, so only the root is looked for, wherever
    // it stands in the list.
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                            [](const TVolume& v) { return v.root == nativePath("/"); }));
}

}  // namespace
