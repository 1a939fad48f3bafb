/*
 * Checks the text form of GUIDs, the generation of new ones, and the identities attached to
 * interface types. Two interfaces share one GUID on purpose, to show that the type identity, and
 * not the GUID, tells types apart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "framework/diagnostics/GUID.h"
#include "framework/diagnostics/InterfaceIdentity.h"

namespace {

using Quendo::System::EConvertError;
using Quendo::System::TGUID;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

TEST(GUIDTest, TextRoundTripKeepsEveryByteInOrder) {
    constexpr TGUID guid = TGUID::fromString("{0123abcd-4567-89AB-cdef-FEDCBA987654}");
    // The first three groups are read as numbers, most significant digit first. The static_assert
    // also proves that fromString works at compile time.
    static_assert(guid.D1 == 0x0123ABCD && guid.D2 == 0x4567 && guid.D3 == 0x89AB);
    // The fourth group fills D4[0] and D4[1], and the last group fills D4[2] to D4[7], in the
    // order of the text.
    EXPECT_EQ(guid.D4[0], 0xCD);
    EXPECT_EQ(guid.D4[7], 0x54);
    // Lower-case digits are accepted, but the output is always upper case.
    EXPECT_EQ(guid.toString(), "{0123ABCD-4567-89AB-CDEF-FEDCBA987654}");
    EXPECT_EQ(TGUID::fromString(guid.toString()), guid);
    EXPECT_EQ(TGUID().toString(), "{00000000-0000-0000-0000-000000000000}");
}

TEST(GUIDTest, MalformedTextsAreRefused) {
    // In order: empty, no braces, one digit short, one digit too many, a wrong separator, a digit
    // that is not hexadecimal, and the wrong brackets.
    for (const std::string text :
         {"", "0123ABCD-4567-89AB-CDEF-FEDCBA987654", "{0123ABCD-4567-89AB-CDEF-FEDCBA98765}",
          "{0123ABCD-4567-89AB-CDEF-FEDCBA9876543}", "{0123ABCD+4567-89AB-CDEF-FEDCBA987654}",
          "{0123ABCD-4567-89AB-CDEF-FEDCBA98765G}", "(0123ABCD-4567-89AB-CDEF-FEDCBA987654)"}) {
        EXPECT_THAT([&] { TGUID::fromString(text); },
                    ThrowsMessage<EConvertError>(StrEq("'" + text + "' is not a valid GUID value")))
            << text;
    }
}

TEST(GUIDTest, NewGUIDsAreRandomVersion4AndDistinct) {
    std::unordered_set<TGUID> seen;
    for (int i = 0; i < 64; ++i) {
        const TGUID guid = TGUID::newGUID();
        // The top four bits of D3 hold the version, and the top two bits of D4[0] are binary 10
        // for the standard variant.
        EXPECT_EQ(guid.D3 >> 12, 4);
        EXPECT_EQ(guid.D4[0] >> 6, 2);
        EXPECT_TRUE(seen.insert(guid).second);
    }
}

class IFirst : public Quendo::System::IInterface {};
class ISecond : public Quendo::System::IInterface {};

}  // namespace

// A specialization must stand in a namespace that encloses the template, so the unnamed namespace
// is closed here and opened again below.
template <>
struct Quendo::System::TInterfaceIdentity<IFirst> {
    static constexpr std::string_view guid = "{11111111-2222-3333-4444-555555555555}";
    static constexpr std::string_view qualifiedName = "Tests.IFirst";
};
template <>
struct Quendo::System::TInterfaceIdentity<ISecond> {
    // Shares the identifier, as instantiations of one generic interface do.
    static constexpr std::string_view guid = "{11111111-2222-3333-4444-555555555555}";
    static constexpr std::string_view qualifiedName = "Tests.ISecond";
};

namespace {

TEST(InterfaceIdentityTest, TypeIdentityIsOnePerTypeEvenWhenIdentifiersAreShared) {
    using Quendo::System::guidOf;
    using Quendo::System::typeInfoOf;
    EXPECT_EQ(typeInfoOf<IFirst>(), typeInfoOf<IFirst>());
    EXPECT_NE(typeInfoOf<IFirst>(), typeInfoOf<ISecond>());
    EXPECT_EQ(guidOf<IFirst>(), guidOf<ISecond>());
    EXPECT_EQ(guidOf<IFirst>().toString(), "{11111111-2222-3333-4444-555555555555}");
    EXPECT_EQ(typeInfoOf<ISecond>()->qualifiedName, "Tests.ISecond");
}

}  // namespace
