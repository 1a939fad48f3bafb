// Windows only: the program's PE file carries the DWARF sections that the stack
// traces read, frames in system modules name their module, and the stacks of other
// threads are read while they are suspended.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/diagnostics/StackTrace.h"
#include "framework/diagnostics/StackTraceProvider.h"
#include "platform/Process.h"
#include "platform/ProcessInfo.h"
#include "tests/framework/diagnostics/StackTraceTestSupport.h"

namespace {

using namespace Quendo::System::Lang::StackTrace;
using Common::eSTACK_TRACE;
using Quendo::Tests::StackTraces::anyRoutineContains;
using Tracing::TStackTrace;

// The section names of a PE file; long names ("/123") are read from the COFF
// string table, where the GNU linker keeps the ".debug_..." names.
std::set<std::string> sectionNames(const std::string& path) {
    // The offsets follow the PE layout: the four bytes at 0x3C give the position of the PE header,
    // and the section count, symbol table position, symbol count and optional header size lie at
    // fixed distances from it. If one of these reads fails, the set comes back empty.
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    const auto read = [&file](std::streamoff at, void* into, std::size_t size) {
        file.seekg(at);
        file.read(static_cast<char*>(into), static_cast<std::streamsize>(size));
        // False when the seek or the read fell short, so callers test it before they use the
        // bytes.
        return static_cast<bool>(file);
    };
    std::set<std::string> names;
    std::uint32_t header = 0;
    std::uint16_t sections = 0;
    std::uint32_t symbols = 0;
    std::uint32_t symbolCount = 0;
    std::uint16_t optionalSize = 0;
    if (!read(0x3C, &header, 4) || !read(header + 6, &sections, 2) ||
        !read(header + 12, &symbols, 4) || !read(header + 16, &symbolCount, 4) ||
        !read(header + 20, &optionalSize, 2)) {
        return names;
    }
    // The string table follows the symbols, which take 18 bytes each: a table at 1000 with 10
    // symbols puts it at 1180. Widening both values first keeps the product from wrapping at 32
    // bits.
    const std::streamoff strings = std::streamoff{symbols} + std::streamoff{symbolCount} * 18;
    for (std::uint16_t i = 0; i < sections; ++i) {
        // A name may fill all 8 bytes without a terminator; the ninth byte stays zero and ends it.
        char raw[9] = {};
        // Section headers take 40 bytes each and start behind the 24 fixed header bytes and the
        // optional header.
        if (!read(header + 24 + optionalSize + i * 40, raw, 8)) break;
        std::string name(raw);
        // The digits are an offset from the start of the string table, so with the table at 1180
        // "/4" is read at 1184. Without a symbol table the name stays in its short form.
        if (name.starts_with("/") && symbols != 0) {
            char longName[64] = {};
            if (read(strings + std::stoll(name.substr(1)), longName, sizeof longName - 1)) {
                name = longName;
            }
        }
        names.insert(name);
    }
    return names;
}

TEST(StackTraceBuildTest, TheProgramCarriesItsDwarfSections) {
    const auto names = sectionNames(Quendo::Platform::executablePath());
    for (const char* section : {".debug_info", ".debug_abbrev", ".debug_line", ".debug_str"}) {
        EXPECT_EQ(names.count(section), 1U) << section;
    }
}

// The thread's outermost frames lie in the system's modules, which carry no DWARF
// information: they name their module and no routine.
TEST(StackTraceWindowsTest, FramesInSystemModulesNameTheirModule) {
    TStackTrace::install();
    const auto frames = TStackTrace::getCurrentStackTrace(0, eSTACK_TRACE::FRAME_WALK);
    TStackTrace::uninstall();
    const bool systemFrame = std::any_of(frames.begin(), frames.end(), [](const auto& frame) {
        std::string module = frame->getModuleName().orElse("");
        // Module names may come in either case, so "KERNEL32.DLL" has to match as well.
        std::transform(module.begin(), module.end(), module.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
        return (module == "kernel32.dll" || module == "ntdll.dll") &&
               !frame->getRoutineName().isPresent() && frame->getVirtualCodeAddress() != nullptr;
    });
    EXPECT_TRUE(systemFrame);
}

// Threads that wait in parkUntilReleased until released.
struct TParked {
    // Guards released and ids; changed is used with it in both directions.
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    std::vector<std::uint32_t> ids;
};

// Inlined, the function might leave no frame of its own name for the test to find.
[[gnu::noinline]] void parkUntilReleased(TParked& parked) {
    std::unique_lock<std::mutex> hold(parked.mutex);
    parked.ids.push_back(Quendo::Platform::currentThreadId());
    // Wakes the test, which waits on the same condition variable as the parked threads; notify_one
    // could pick another parked thread instead.
    parked.changed.notify_all();
    parked.changed.wait(hold, [&] { return parked.released; });
}

TEST(StackTraceWindowsTest, OtherThreadsAreReadWhileSuspended) {
    TStackTrace::install();
    TParked parked;
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) threads.emplace_back([&] { parkUntilReleased(parked); });
    {
        std::unique_lock<std::mutex> hold(parked.mutex);
        // The ids are added under the mutex, which a thread gives up only inside its wait. Once
        // the test sees two ids and holds the mutex, both threads are therefore inside
        // parkUntilReleased.
        parked.changed.wait(hold, [&] { return parked.ids.size() == 2; });
    }
    const auto all = TStackTrace::getAllStackTraces();
    {
        const std::lock_guard<std::mutex> hold(parked.mutex);
        parked.released = true;
    }
    parked.changed.notify_all();
    // The joins come before the assertions: a failed ASSERT leaves the test at once, and
    // destroying a joinable thread ends the program. They also make it safe to read ids without
    // the lock.
    for (auto& thread : threads) thread.join();
    TStackTrace::uninstall();

    // The test's own thread and the two parked ones; the process may have more.
    ASSERT_GE(all.size(), 3U);
    EXPECT_EQ(all[0]->getThreadID(), Quendo::Platform::currentThreadId());
    for (const auto id : parked.ids) {
        const auto entry = std::find_if(all.begin(), all.end(), [&](const auto& thread) {
            return thread->getThreadID() == id;
        });
        // Ends the test before the end iterator would be dereferenced.
        ASSERT_NE(entry, all.end()) << id;
        const auto frames = (*entry)->getStackTrace();
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const auto& frame) {
            return frame->getRoutineName().orElse("").find("parkUntilReleased") !=
                   std::string::npos;
        })) << id;
    }
}

}  // namespace
