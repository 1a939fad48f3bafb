#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/CodeMap.h"

namespace {

using Quendo::Platform::TCodeMap;

int gDataWord = 42;

[[gnu::noinline]] std::uintptr_t ownReturnAddress() {
    return reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
}

TEST(CodeMapTest, RecognisesLoadedCodeAndNothingElse) {
    const auto map = TCodeMap::current();
    const std::uintptr_t returnAddress = ownReturnAddress();
    EXPECT_TRUE(map->isCode(returnAddress));
    EXPECT_TRUE(map->isReturnAddress(returnAddress));
    const auto data = reinterpret_cast<std::uintptr_t>(&gDataWord);
    EXPECT_FALSE(map->isCode(data));
    EXPECT_FALSE(map->isReturnAddress(data));
    EXPECT_FALSE(map->isReturnAddress(0));
    // The entry of a function is code but follows no call of it.
    EXPECT_TRUE(map->isCode(reinterpret_cast<std::uintptr_t>(&ownReturnAddress)));
    // Unchanged modules give the same snapshot.
    EXPECT_EQ(TCodeMap::current(), map);
}

#if defined(__x86_64__)
// Each case is a code segment whose last bytes are the instruction in front of the
// address at the segment's end.
struct TCallCase {
    std::string name;
    std::vector<std::uint8_t> bytes;
    bool isCall;
};

TEST(CodeMapTest, TellsCallInstructionsFromOthers) {
    const std::vector<TCallCase> cases = {
        {"call rel32", {0x90, 0x90, 0xE8, 0x10, 0x20, 0x30, 0x40}, true},
        {"call rax", {0x90, 0x90, 0x90, 0x90, 0x90, 0xFF, 0xD0}, true},
        {"call r11", {0x90, 0x90, 0x90, 0x90, 0x41, 0xFF, 0xD3}, true},
        {"call [rip+disp32]", {0x90, 0xFF, 0x15, 0x01, 0x02, 0x03, 0x04}, true},
        {"call [rsp]", {0x90, 0x90, 0x90, 0x90, 0xFF, 0x14, 0x24}, true},
        {"call [rsp+disp8]", {0x90, 0x90, 0x90, 0xFF, 0x54, 0x24, 0x08}, true},
        {"call [rsp+disp32]", {0xFF, 0x94, 0x24, 0x01, 0x02, 0x03, 0x04}, true},
        {"call [rax+disp8]", {0x90, 0x90, 0x90, 0x90, 0xFF, 0x50, 0x08}, true},
        {"jmp rax", {0x90, 0x90, 0x90, 0x90, 0x90, 0xFF, 0xE0}, false},
        {"push [rax]", {0x90, 0x90, 0x90, 0x90, 0x90, 0xFF, 0x30}, false},
        {"ModRM longer than the bytes before", {0x90, 0x90, 0x90, 0x90, 0x90, 0xFF, 0x94}, false},
        {"no call", {0x48, 0x89, 0xE5, 0x90, 0x90, 0x90, 0xC3}, false},
    };
    for (const auto& c : cases) {
        const auto begin = reinterpret_cast<std::uintptr_t>(c.bytes.data());
        const auto end = begin + c.bytes.size();
        const TCodeMap map({{begin, end}});
        EXPECT_EQ(map.isReturnAddress(end), c.isCall) << c.name;
    }
}

TEST(CodeMapTest, ReturnAddressMustLieInsideItsSegment) {
    const std::vector<std::uint8_t> bytes = {0xE8, 0x10, 0x20, 0x30, 0x40, 0xE8, 0x10, 0x20};
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    // The call fills the whole first segment; the second begins after it.
    const TCodeMap map({{begin, begin + 5}, {begin + 5, begin + 8}});
    EXPECT_TRUE(map.isReturnAddress(begin + 5));
    EXPECT_FALSE(map.isReturnAddress(begin + 8));  // only 3 bytes of the second segment
    EXPECT_FALSE(map.isReturnAddress(begin + 9));  // outside every segment
    EXPECT_FALSE(map.isCode(begin + 8));
}
#endif

}  // namespace
