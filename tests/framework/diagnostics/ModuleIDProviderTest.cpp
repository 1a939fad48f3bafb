/*
 * Checks that the identifiers for module, process and thread stay the same however often they are
 * asked for and whichever provider object is asked, and that threads get different ones. Values
 * the system knows itself are compared with the platform functions. The composed process
 * identifier is also checked against fixed results, because its bits follow from the path, the
 * process number and the creation time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/diagnostics/ModuleIDProvider.h"
#include "platform/ProcessInfo.h"
#include "tests/support/Latch.h"

namespace {

using Quendo::System::TGUID;
using Quendo::System::Utils::ModuleIDProvider::TModuleIDProvider;

TEST(ModuleIDProviderTest, ModuleThreadIDsAreOnePerThreadAndKept) {
    const auto provider = TModuleIDProvider::Create();
    const std::uint64_t mine = provider->getCurrentModuleThreadID();
    EXPECT_NE(mine, 0U);
    EXPECT_EQ(provider->getCurrentModuleThreadID(), mine);
    // A second provider gives the same number, so the identifier belongs to the thread and not to
    // the provider object.
    EXPECT_EQ(TModuleIDProvider::Create()->getCurrentModuleThreadID(), mine);

    constexpr int kThreads = 4;
    // Sized before the threads start, so that each thread writes its own elements and no lock is
    // needed.
    std::vector<std::uint64_t> first(kThreads);
    std::vector<std::uint64_t> second(kThreads);
    Quendo::Testing::TLatch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Lets the threads ask for their first identifier at about the same moment, when a
            // clash in handing them out is most likely.
            start.arrive_and_wait();
            first[t] = provider->getCurrentModuleThreadID();
            second[t] = provider->getCurrentModuleThreadID();
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<std::uint64_t> distinct{mine};
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(first[t], second[t]);
        distinct.insert(first[t]);
    }
    // Four workers and the test's own thread make 5; a shared identifier would make the set
    // smaller.
    EXPECT_EQ(distinct.size(), kThreads + 1U);
}

TEST(ModuleIDProviderTest, ModuleIDIsMadeOnceForTheModule) {
    const TGUID id = TModuleIDProvider::Create()->getCurrentModuleID();
    EXPECT_NE(id, TGUID());
    EXPECT_EQ(TModuleIDProvider::Create()->getCurrentModuleID(), id);
}

TEST(ModuleIDProviderTest, ThreadNumbersAreTheSystemsOwn) {
    const auto provider = TModuleIDProvider::Create();
    // The tests run on the thread that started the process.
    EXPECT_EQ(provider->getCurrentThreadID(), provider->getMainThreadID());
    std::uint32_t other = 0;
    // The join makes the worker's write to the captured variable visible before it is read.
    std::thread([&] { other = provider->getCurrentThreadID(); }).join();
    EXPECT_NE(other, provider->getMainThreadID());
    EXPECT_EQ(provider->getCurrentProcessID(), Quendo::Platform::currentProcessId());
}

TEST(ModuleIDProviderTest, NamesAreTheFileNamesOfThisProgram) {
    const auto provider = TModuleIDProvider::Create();
    // The provider is linked into the test program, so both are its file name.
    const std::string program = std::string("diagnostics_tests") + KUVO_EXECUTABLE_SUFFIX;
    EXPECT_EQ(provider->getCurrentModuleName(), program);
    EXPECT_EQ(provider->getCurrentHostModuleName(), program);
}

TEST(ModuleIDProviderTest, ModuleProcessIDIsStableAndStartsWithTheCreationTime) {
    const auto provider = TModuleIDProvider::Create();
    const std::uint64_t id = provider->getCurrentModuleProcessID();
    EXPECT_EQ(provider->getCurrentModuleProcessID(), id);
    std::uint64_t creation = 0;
    std::uint32_t error = 0;
    ASSERT_TRUE(Quendo::Platform::processCreationTime(creation, error));
    // The low half is the low 32 bits of the creation time, unchanged; the path and the process
    // number affect the high half.
    EXPECT_EQ(id & 0xFFFFFFFFU, creation & 0xFFFFFFFFU);
}

TEST(ModuleIDProviderTest, ModuleProcessIDHashesTheLowerCasedPathByUTF16Units) {
    struct TCase {
        std::string path;
        std::uint32_t processID;
        std::uint64_t creationTime;
        std::uint64_t expected;
    };
    // The hash rotates left by 5 bits and XORs in the next unit: for "ab", 0x61 becomes 0xC20, and
    // 0xC20 ^ 0x62 = 0xC42. The high half is the hash XOR the byte-swapped process number XOR the
    // high half of the creation time: 0xC42 ^ 0x04030201 ^ 0x11223344 = 0x15213D07.
    const TCase cases[] = {
        {"", 0, 0, 0},
        // hash("ab") = 0xC42; byte-swapped process id 0x04030201; high half 0x11223344.
        {"Ab", 0x01020304, 0x1122334455667788ULL, 0x15213D0755667788ULL},
        // Long enough for the rotation to wrap around several times.
        {"/usr/bin/KuvoOnlineCheck", 4242, 0x01DA1234ABCD5678ULL, 0x8DD4E677ABCD5678ULL},
        // Two-byte UTF-8 characters count as one unit each.
        {"/opt/\xC3\xA9t\xC3\xA9/Prog", 1, 0x01D0000000000001ULL, 0x16576DD100000001ULL},
        // A character beyond the basic plane counts as a surrogate pair.
        {"/x/\xF0\x9F\x98\x80", 7, 0, 0x05D765A000000000ULL},
        // Bytes that are no UTF-8 count as 0xDC00 + byte.
        {"/bad/\xFF\xC3", 7, 0, 0x0539FF2800000000ULL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TModuleIDProvider::composeModuleProcessID(c.path, c.processID, c.creationTime),
                  c.expected)
            << c.path;
    }
}

}  // namespace
