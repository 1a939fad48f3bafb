// Demangled and dotted names of symbols and types.

#include <gtest/gtest.h>

#include <string>

#include "framework/lang/Exceptions.h"
#include "framework/lang/TypeNames.h"

namespace TypeNamesTest {
// Declared in a named namespace so that the expected names have a scope to be dotted, also inside
// the template argument.
struct TInner {};
template <typename T>
struct TBox {};
}  // namespace TypeNamesTest

namespace {

using Quendo::System::TypeNames::demangle;
using Quendo::System::TypeNames::dottedName;
using Quendo::System::TypeNames::dottedTypeName;

struct TLocal {};

TEST(TypeNamesTest, DemanglesSymbolsAndKeepsWhatIsNoSymbol) {
    EXPECT_EQ(demangle("_ZN6Quendo6System4findEPKci"), "Quendo::System::find(char const*, int)");
    // Starts like a mangled symbol but breaks off, so it comes back unchanged instead of raising
    // or turning empty.
    EXPECT_EQ(demangle("_ZN3"), "_ZN3");
    EXPECT_EQ(demangle("not a symbol"), "not a symbol");
}

TEST(TypeNamesTest, DotsEveryScope) {
    EXPECT_EQ(dottedTypeName(typeid(Quendo::System::Exception)), "Quendo.System.Exception");
    EXPECT_EQ(dottedTypeName(typeid(TypeNamesTest::TBox<TypeNamesTest::TInner>)),
              "TypeNamesTest.TBox<TypeNamesTest.TInner>");
    EXPECT_EQ(dottedTypeName(typeid(TLocal)), "(anonymous namespace).TLocal");
    // Pairs are replaced from the left: the first two colons become a dot, the third stays, and
    // the trailing pair becomes a dot.
    EXPECT_EQ(dottedName("a:::b::"), "a.:b.");
}

}  // namespace
