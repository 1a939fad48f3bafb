// The Windows system services: drive types, known folders, the common application
// data, console text, Ctrl-C, thread keys and the program's own path.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Console.h"
#include "platform/Interrupts.h"
#include "platform/Process.h"
#include "platform/SystemFolders.h"
#include "platform/TemporaryFolder.h"
#include "platform/ThreadLocalKey.h"
#include "platform/Volumes.h"
#include "platform/windows/Win32.h"
#include "tests/support/InterruptRequests.h"

namespace Quendo::Testing {
namespace {

using namespace Quendo::Platform;

TEST(WindowsVolumesTest, ListsTheDrivesWithTheirTypes) {
    std::vector<TVolume> volumes;
    std::uint32_t error = 0;
    // This is an ASSERT because the loop below checks nothing when the list is empty, so a failed
    // or empty listing has to stop the test here.
    ASSERT_TRUE(systemVolumes()->listVolumes(volumes, error));
    ASSERT_FALSE(volumes.empty());
    bool sawC = false;
    for (const TVolume& volume : volumes) {
        EXPECT_EQ(volume.root.size(), 3u);
        EXPECT_EQ(volume.root.substr(1), ":\\");
        if (volume.root == "C:\\") {
            sawC = true;
            // This expects the machine running the test to have C: on a fixed disk.
            EXPECT_EQ(volume.driveType, DRIVE_FIXED);
        }
    }
    EXPECT_TRUE(sawC);
    // A local drive has no network name (ERROR_NOT_CONNECTED, 2250).
    std::string universal, connection;
    EXPECT_FALSE(systemVolumes()->getUniversalName(TVolume{"C:\\", DRIVE_FIXED, "", ""}, universal,
                                                   connection, error));
    EXPECT_EQ(error, 2250u);
}

TEST(WindowsSystemFoldersTest, KnownFoldersAndCommonApplicationData) {
    for (const eKnownFolder folder :
         {eKnownFolder::PICTURES, eKnownFolder::DESKTOP, eKnownFolder::DOCUMENTS,
          eKnownFolder::DOWNLOADS, eKnownFolder::MUSIC, eKnownFolder::VIDEOS}) {
        std::string path;
        std::uint32_t error = 0;
        // The ASSERT leaves the test on failure, because substr(1, 2) on a path left empty would
        // throw instead of reporting the error number.
        ASSERT_TRUE(knownFolderPath(folder, path, error)) << error;
        EXPECT_EQ(path.substr(1, 2), ":\\") << path;
        EXPECT_NE(path.back(), '\\');
    }
    std::string path;
    std::uint32_t error = 0;
    // The cast passes a number outside the six folders tried above, to see that it is refused with
    // an error code.
    EXPECT_FALSE(knownFolderPath(static_cast<eKnownFolder>(99), path, error));
    EXPECT_EQ(error, ERROR_INVALID_PARAMETER);
    // The literal holds where Windows keeps its common application data in the default place on
    // drive C:.
    EXPECT_EQ(commonApplicationDataFolder(), "C:\\ProgramData");
    const std::string temporary = temporaryFolder();
    EXPECT_EQ(temporary.substr(1, 2), ":\\");
    EXPECT_NE(temporary.back(), '\\');
    // The expected ending is the file name of this test program, so renaming the build target
    // means changing it here too.
    const std::string program = executablePath();
    EXPECT_TRUE(program.ends_with("platform_windows_tests.exe")) << program;
}

TEST(WindowsConsoleTest, RedirectedOutputIsUtf8AndArgumentsComeFromTheWideCommandLine) {
    // Under ctest, standard output is a pipe: the bytes arrive unchanged.
    EXPECT_FALSE(::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), nullptr));
    // The literal is split before "e" because a hex escape takes every hex digit that follows:
    // "\x9fe" would be read as one oversized character, not as byte 9f and the letter e.
    standardOutput() << "Gr\xc3\xb6\xc3\x9f"
                        "e\n"
                     << std::flush;
    EXPECT_TRUE(standardOutput().good());
    // With 0 and nullptr there are no arguments to read from the caller, so whatever is returned
    // has to come from the process's own command line.
    const std::vector<std::string> arguments = commandLineArguments(0, nullptr);
    for (const std::string& argument : arguments) EXPECT_FALSE(argument.empty());
}

TEST(WindowsInterruptsTest, CtrlCIsTakenAsARequest) {
    // The watch has to exist before the request is sent, as a Ctrl-C that nothing handles ends the
    // process.
    TInterruptWatch watch;
    // Nothing has been sent yet, so a request seen further down must come from the event sent
    // there.
    EXPECT_FALSE(watch.waitForInterrupt(std::chrono::milliseconds(10)));
    // The handler is what the console calls on Ctrl-C, on a thread of its own; the
    // test program gets a console of its own to send it through.
    ASSERT_TRUE(Quendo::Testing::sendInterruptRequest(CTRL_C_EVENT));
    // The event arrives on another thread some time after the send returns; the five seconds bound
    // the wait, so that a lost event fails the test instead of hanging it.
    ASSERT_TRUE(watch.waitForInterrupt(std::chrono::seconds(5)));
    EXPECT_FALSE(watch.waitForInterrupt(std::chrono::milliseconds(10)));  // used up
}

// Serves as a key's destructor: the value stored under the key is itself the address of the
// counter to raise.
void countDestroyed(void* value) {
    ++*static_cast<int*>(value);
}

TEST(WindowsThreadKeyTest, ValuesPerThreadAndDestructorsAtThreadEnd) {
    TThreadKey plain = INVALID_THREAD_KEY;
    TThreadKey withDestructor = INVALID_THREAD_KEY;
    ASSERT_EQ(allocateThreadKey(plain), ERROR_SUCCESS);
    ASSERT_EQ(allocateThreadKey(withDestructor, countDestroyed), ERROR_SUCCESS);
    int destroyed = 0;
    int mine = 0;
    ASSERT_EQ(setThreadKeyValue(plain, &mine), ERROR_SUCCESS);
    // The new thread must find plain empty although this thread has set it, and it leaves a value
    // in withDestructor for its own end to clean up.
    std::thread([&] {
        EXPECT_EQ(getThreadKeyValue(plain), nullptr);
        EXPECT_EQ(setThreadKeyValue(withDestructor, &destroyed), ERROR_SUCCESS);
    }).join();
    // The count is exactly 1 because this thread never sets withDestructor. The join puts the
    // other thread's end before this read, so a plain int is enough.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(getThreadKeyValue(plain), &mine);
    EXPECT_EQ(freeThreadKey(plain), ERROR_SUCCESS);
    EXPECT_EQ(freeThreadKey(withDestructor), ERROR_SUCCESS);
}

}  // namespace
}  // namespace Quendo::Testing
