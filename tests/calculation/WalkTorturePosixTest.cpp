// The whole calculation on trees made hostile with what only POSIX has: special
// files in the tree and a bind mount looping back.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

#include "tests/calculation/WalkTortureFixture.h"
#include "tests/support/ScratchMount.h"

namespace Quendo::Testing {
namespace {

// A pipe, a socket and a device node hold no data to back up, and a walk that opened
// the pipe would wait for ever.
TEST_F(WalkTortureTest, PipesSocketsAndDevicesAddNothingAndNeverBlock) {
    tmp.writeFile("q/normal.txt", 10);
    ASSERT_EQ(::mkfifo((tmp / "q/pipe").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = tmp / "q/socket";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const bool device = ::mknod((tmp / "q/null").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    EXPECT_EQ(measure().bytes, 10u);
    ::close(sock);
    if (!device) GTEST_SKIP() << "no device node without the privilege to make one";
}

// A bind mount of the Quendo folder inside itself: the walk must not go round.
TEST_F(WalkTortureTest, BindMountLoopingBackToAnAncestor) {
    tmp.writeFile("q/a/datei", 1);
    tmp.makeFolder("q/a/schleife");
    const auto mount = TScratchMount::bind(tmp / "q", tmp / "q/a/schleife");
    if (!mount.isMounted()) GTEST_SKIP() << "no permission to mount here";
    EXPECT_EQ(measure().bytes, 1u);
}

}  // namespace
}  // namespace Quendo::Testing
