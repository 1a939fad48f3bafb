// POSIX only: the empty list of stacks while a tracer is attached, and the
// compressed DWARF sections of the ELF file.

#include <fcntl.h>
#include <gelf.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libelf.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/diagnostics/StackTrace.h"
#include "framework/diagnostics/StackTraceProvider.h"
#include "platform/Process.h"
#include "tests/framework/diagnostics/StackTraceTestSupport.h"

namespace {

using namespace Quendo::System::Lang::StackTrace;
using Common::IStackTraceProvider;
using Quendo::Tests::StackTraces::anyRoutineContains;
using Quendo::Tests::StackTraces::TInstalledStackTraces;
using StackTraceProvider::TStackTraceProvider;

// The initialiser hands the environment to the test framework before main runs. The framework owns
// and deletes it, so the pointer is kept just to have something to initialise.
[[maybe_unused]] const auto* const gInstalled =
    ::testing::AddGlobalTestEnvironment(new TInstalledStackTraces);

class StackTraceTest : public ::testing::Test {
protected:
    std::shared_ptr<IStackTraceProvider> FProvider = TStackTraceProvider::Create();
};

TEST_F(StackTraceTest, AllThreadsAreEmptyWhileADebuggerIsAttached) {
    // Two pipes keep the processes in step: the tracer reports over the first whether it could
    // attach, and waits on the second until the stacks have been read.
    int attached[2];
    int release[2];
    ASSERT_EQ(::pipe(attached), 0);
    ASSERT_EQ(::pipe(release), 0);
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
    // Taken before the fork, since the child would get its own number.
    const pid_t self = ::getpid();
    const pid_t tracer = ::fork();
    ASSERT_GE(tracer, 0);
    // The child leaves through _exit, so it runs no exit handlers and reports no test results of
    // its own.
    if (tracer == 0) {
        // Attaches without stopping the test, waits until told, and ends, which
        // detaches it.
        const char result = ::ptrace(PTRACE_SEIZE, self, nullptr, nullptr) == 0 ? 'y' : 'n';
        if (::write(attached[1], &result, 1) != 1) ::_exit(1);
        char done;
        ::_exit(::read(release[0], &done, 1) == 1 ? 0 : 1);
    }
    char result = 'n';
    // Blocks until the tracer has tried to attach, so the stacks are not asked for too early.
    ASSERT_EQ(::read(attached[0], &result, 1), 1);
    const auto whileTraced =
        result == 'y' ? FProvider->getAllStackTraces() : decltype(FProvider->getAllStackTraces())();
    const char done = 'x';
    // Must come before waitpid: the tracer waits for this byte, and the test would wait for the
    // tracer.
    EXPECT_EQ(::write(release[1], &done, 1), 1);
    int status = 0;
    ::waitpid(tracer, &status, 0);
    for (const int fd : {attached[0], attached[1], release[0], release[1]}) ::close(fd);
    // Skips only after the child has been waited for and the pipes are closed.
    if (result != 'y') GTEST_SKIP() << "this system does not let the test attach a tracer";
    EXPECT_TRUE(whileTraced.empty());
    // The tracer has ended and so is detached; the provider must look again and not keep its
    // earlier finding.
    EXPECT_FALSE(FProvider->getAllStackTraces().empty());
}

TEST(StackTraceBuildTest, TheProgramCarriesCompressedDebugInformation) {
    // The library requires this call before its other functions are used.
    ASSERT_NE(elf_version(EV_CURRENT), EV_NONE);
    const int fd = ::open(Quendo::Platform::executablePath().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    Elf* elf = elf_begin(fd, ELF_C_READ, nullptr);
    ASSERT_NE(elf, nullptr);
    std::size_t names = 0;
    ASSERT_EQ(elf_getshdrstrndx(elf, &names), 0);
    // Stays empty when the section is not found, which sets a missing section apart from an
    // uncompressed one.
    std::optional<bool> compressed;
    for (Elf_Scn* section = elf_nextscn(elf, nullptr); section != nullptr;
         section = elf_nextscn(elf, section)) {
        GElf_Shdr header;
        if (gelf_getshdr(section, &header) == nullptr) continue;
        const char* name = elf_strptr(elf, names, header.sh_name);
        if (name != nullptr && std::string(name) == ".debug_info") {
            compressed = (header.sh_flags & SHF_COMPRESSED) != 0;
        }
    }
    elf_end(elf);
    ::close(fd);
    ASSERT_TRUE(compressed.has_value()) << "no .debug_info section";
    EXPECT_TRUE(*compressed);
}

}  // namespace
