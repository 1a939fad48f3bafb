// Windows only: the program's PE file carries the DWARF sections that the stack
// traces read, and frames in system modules name their module.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "framework/diagnostics/StackTrace.h"
#include "framework/diagnostics/StackTraceProvider.h"
#include "platform/Process.h"

namespace {

using namespace Quendo::System::Lang::StackTrace;
using Common::eSTACK_TRACE;
using Tracing::TStackTrace;

// The section names of a PE file; long names ("/123") are read from the COFF
// string table, where the GNU linker keeps the ".debug_..." names.
std::set<std::string> sectionNames(const std::string& path) {
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    const auto read = [&file](std::streamoff at, void* into, std::size_t size) {
        file.seekg(at);
        file.read(static_cast<char*>(into), static_cast<std::streamsize>(size));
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
    const std::streamoff strings = std::streamoff{symbols} + std::streamoff{symbolCount} * 18;
    for (std::uint16_t i = 0; i < sections; ++i) {
        char raw[9] = {};
        if (!read(header + 24 + optionalSize + i * 40, raw, 8)) break;
        std::string name(raw);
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
        std::transform(module.begin(), module.end(), module.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
        return (module == "kernel32.dll" || module == "ntdll.dll") &&
               !frame->getRoutineName().isPresent() && frame->getVirtualCodeAddress() != nullptr;
    });
    EXPECT_TRUE(systemFrame);
}

}  // namespace
