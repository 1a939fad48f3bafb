/*
 * Pins the exact text of the formatter and the equality rules of the stack-trace values, using
 * hand-built frames and exception data so that the expected strings do not depend on a real stack.
 * frame and chain build the values, and TFixedProvider hands the formatter whatever data it was
 * constructed with. formatExceptionData and formatStackTrace receive their data from the test
 * itself, so a provider holding null is enough there; formatException goes through the provider.
 * Texts are compared whole, so a changed separator, line end or section order fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/diagnostics/ExceptionStackTraceInformation.h"
#include "framework/diagnostics/StackFrameInfo.h"
#include "framework/diagnostics/StackTraceExceptionData.h"
#include "framework/diagnostics/StackTraceFormatter.h"
#include "framework/diagnostics/ThreadDebugInfo.h"
#include "framework/lang/Exceptions.h"

namespace Quendo::Test::Formatting {
// The headers print the qualified class name with dots, as in
// Quendo.Test.Formatting.EOuterFailure, so renaming this type or moving it to another namespace
// changes the expected texts below.
QUENDO_DECLARE_EXCEPTION(EOuterFailure, Quendo::System::Exception);
QUENDO_DECLARE_EXCEPTION(EInnerFailure, Quendo::System::Exception);
}  // namespace Quendo::Test::Formatting

namespace {

using namespace Quendo::System::Lang::StackTrace;
using Common::eSTACK_TRACE;
using Common::IExceptionStackTraceInformation;
using Common::IStackTraceExceptionData;
using Common::IStackTraceProvider;
using Common::IThreadDebugInfo;
using Common::TStackFrames;
using Common::TStackTraceTypes;
using ExceptionStackTraceInformation::TExceptionStackTraceInformation;
using Quendo::System::EArgumentNilException;
using Quendo::System::Lang::Functional::Monads::IOptional;
using Quendo::System::Lang::Functional::Monads::TOptional;
using Quendo::Test::Formatting::EInnerFailure;
using Quendo::Test::Formatting::EOuterFailure;
using StackFrameInfo::formatStackFrame;
using StackFrameInfo::TStackFrameInfo;
using StackTraceExceptionData::TStackTraceExceptionData;
using StackTraceFormatter::TDefaultStackTraceFormatter;
using ThreadDebugInfo::TThreadDebugInfo;

using TDataRef = std::shared_ptr<IStackTraceExceptionData>;

// The result points to no object. It may be stored, compared and printed, but must not be
// dereferenced.
const void* address(std::uintptr_t value) {
    return reinterpret_cast<const void*>(value);
}

// An empty module, unit or routine and a line of 0 mean that the value is unknown; the matching
// getter then returns an absent optional.
std::shared_ptr<TStackFrameInfo> frame(std::uintptr_t code, std::uintptr_t virtualCode,
                                       std::string module, std::string unit, std::string routine,
                                       std::uint32_t line) {
    return std::make_shared<TStackFrameInfo>(address(code), address(virtualCode), module, unit,
                                             routine, line);
}

// Answers what it was given; formatException asks it for the data of an exception.
class TFixedProvider final : public IStackTraceProvider {
public:
    // Null is a valid argument here and plays a provider that has no data for an exception.
    explicit TFixedProvider(TDataRef data) : FData(std::move(data)) {}
    std::vector<std::shared_ptr<IThreadDebugInfo>> getAllStackTraces() override { return {}; }
    TStackFrames getCurrentStackTrace(std::uint32_t) override { return {}; }
    TStackFrames getCurrentStackTrace(std::uint32_t, eSTACK_TRACE) override { return {}; }
    TStackFrames getStackTrace(const std::exception*, eSTACK_TRACE) override { return {}; }
    std::shared_ptr<IExceptionStackTraceInformation> getStackTraceInfo(
        const std::exception*) override {
        return TExceptionStackTraceInformation::getEmptyInfo();
    }
    // Ignores which exception is asked about, so a test can pair an exception with data that does
    // not describe it and see which of the two gets printed.
    TDataRef getStackTraceExceptionData(const std::exception*) override { return FData; }

private:
    TDataRef FData;
};

// Builds new objects on each call. Two calls therefore compare equal by content, not because they
// share pointers.
TDataRef chain() {
    // The arguments show up in the header as [ID=6;TID=4711(3)!Internal]: identifier 6, module
    // thread number 3, thread 4711. The empty first list is the raw trace, the second the frame
    // walk. The first flag decides about (Main) and the third about !Internal.
    const auto innerInfo = std::make_shared<TExceptionStackTraceInformation>(
        6, 3, 4711, TStackFrames{}, TStackFrames{frame(0x5000, 0x50, "lib.so", "", "", 0)}, false,
        true, true, true);
    const TDataRef inner = std::make_shared<TStackTraceExceptionData>(
        typeid(EInnerFailure), "disk gone", innerInfo, IOptional<TDataRef>());
    // The raw trace has two frames and the walk one, so a formatter that swapped the two lists
    // would print a different text.
    const auto outerInfo = std::make_shared<TExceptionStackTraceInformation>(
        7, 1, 100,
        TStackFrames{frame(0x1010, 0x10, "prog", "/src/a.cpp", "f()", 12),
                     frame(0x2020, 0x20, "prog", "/src/b.cpp", "g()", 34)},
        TStackFrames{frame(0x1010, 0x10, "prog", "/src/a.cpp", "f()", 12)}, true, true, false,
        true);
    // The outer message already contains the nested one, which is why "disk gone" appears in both
    // headers of the formatted chain.
    return std::make_shared<TStackTraceExceptionData>(typeid(EOuterFailure),
                                                      "cannot list\r\ndisk gone", outerInfo,
                                                      TOptional<TDataRef>::from(inner));
}

// Addresses are padded with zeros to eight upper-case hex digits but not cut: 0xABCD becomes
// 0000ABCD, while 0x7F00DEADBEEF keeps its twelve digits.
TEST(StackTraceFormatterTest, FrameTexts) {
    struct TCase {
        std::shared_ptr<TStackFrameInfo> frame;
        std::string text;
    };
    const std::vector<TCase> cases = {
        {frame(0xABCD, 0x123, "prog", "/src/a.cpp", "ns::f(int)", 42),
         "[0000ABCD](00000123) prog!ns::f(int)(/src/a.cpp:42)"},
        {frame(0x7F00DEADBEEF, 0x1BEEF, "libc.so.6", "", "read", 0),
         "[7F00DEADBEEF](0001BEEF) libc.so.6!read"},
        // Without symbols: the two addresses, the module and "unknown".
        {frame(0x10, 0x20, "prog", "", "", 0), "[00000010](00000020) prog!unknown"},
        {frame(0x10, 0x20, "", "", "", 0), "[00000010](00000020) unknown!unknown"},
        {frame(0x10, 0x20, "prog", "/src/a.cpp", "f", 0),
         "[00000010](00000020) prog!f(/src/a.cpp:unknown)"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatStackFrame(*c.frame), c.text);
}

TEST(StackTraceFormatterTest, ExceptionChainWithBothSections) {
    TDefaultStackTraceFormatter formatter(std::make_shared<TFixedProvider>(nullptr));
    // The blank line separates two sections of one exception; none stands before "caused by". A
    // requested section without frames prints N/A, as the inner raw trace does.
    const std::string expected =
        "[ID=7;TID=100(1)(Main)] Quendo.Test.Formatting.EOuterFailure: cannot list\r\n"
        "disk gone\r\n"
        "\t[Stack frame walk]\r\n"
        "\t[00001010](00000010) prog!f()(/src/a.cpp:12)\r\n"
        "\r\n"
        "\t[Raw stack trace]\r\n"
        "\t[00001010](00000010) prog!f()(/src/a.cpp:12)\r\n"
        "\t[00002020](00000020) prog!g()(/src/b.cpp:34)\r\n"
        "caused by: [ID=6;TID=4711(3)!Internal] Quendo.Test.Formatting.EInnerFailure: "
        "disk gone\r\n"
        "\t[Stack frame walk]\r\n"
        "\t[00005000](00000050) lib.so!unknown\r\n"
        "\r\n"
        "\t[Raw stack trace]\r\n"
        "\tN/A\r\n";
    EXPECT_EQ(formatter.formatExceptionData(chain(), {eSTACK_TRACE::FRAME_WALK, eSTACK_TRACE::RAW}),
              expected);
}

// The requested types apply to the nested exception as well as the outer one. An empty set leaves
// just the headers, joined by "caused by".
TEST(StackTraceFormatterTest, SectionsFollowTheRequestedTypes) {
    TDefaultStackTraceFormatter formatter(std::make_shared<TFixedProvider>(nullptr));
    EXPECT_EQ(formatter.formatExceptionData(chain(), TStackTraceTypes()),
              "[ID=7;TID=100(1)(Main)] Quendo.Test.Formatting.EOuterFailure: cannot list\r\n"
              "disk gone\r\n"
              "caused by: [ID=6;TID=4711(3)!Internal] Quendo.Test.Formatting.EInnerFailure: "
              "disk gone\r\n");
    // The mask 0x02 has bit 1 set and selects the raw section, so this also pins which bit belongs
    // to RAW.
    EXPECT_EQ(formatter.formatExceptionData(chain(), TStackTraceTypes::fromBits(0x02)),
              "[ID=7;TID=100(1)(Main)] Quendo.Test.Formatting.EOuterFailure: cannot list\r\n"
              "disk gone\r\n"
              "\t[Raw stack trace]\r\n"
              "\t[00001010](00000010) prog!f()(/src/a.cpp:12)\r\n"
              "\t[00002020](00000020) prog!g()(/src/b.cpp:34)\r\n"
              "caused by: [ID=6;TID=4711(3)!Internal] Quendo.Test.Formatting.EInnerFailure: "
              "disk gone\r\n"
              "\t[Raw stack trace]\r\n"
              "\tN/A\r\n");
}

// Unlike the exception texts, formatStackTrace leaves an empty section out and writes no N/A. The
// blank line therefore appears just when both sections have frames.
TEST(StackTraceFormatterTest, StackTraceWritesOnlyNonEmptySections) {
    TDefaultStackTraceFormatter formatter(std::make_shared<TFixedProvider>(nullptr));
    const TStackFrames one = {frame(0x10, 0x20, "prog", "", "main", 0)};
    EXPECT_EQ(formatter.formatStackTrace("\t[Thread 5]", {}, {}), "\t[Thread 5]\r\n");
    // The second argument is the frame walk and the third the raw trace; the first is written
    // unchanged as the heading line.
    EXPECT_EQ(formatter.formatStackTrace("here", {}, one),
              "here\r\n\t[Raw stack trace]\r\n\t[00000010](00000020) prog!main\r\n");
    EXPECT_EQ(formatter.formatStackTrace("here", one, one),
              "here\r\n\t[Stack frame walk]\r\n\t[00000010](00000020) prog!main\r\n"
              "\r\n\t[Raw stack trace]\r\n\t[00000010](00000020) prog!main\r\n");
}

TEST(StackTraceFormatterTest, ExceptionComesFromTheProvider) {
    const EOuterFailure failure("ignored");
    TDefaultStackTraceFormatter fromData(std::make_shared<TFixedProvider>(chain()));
    // The message "ignored" must not show up here: once the provider has data, class, message and
    // frames come from it and not from the exception passed in.
    EXPECT_EQ(fromData.formatException(&failure, {}), fromData.formatExceptionData(chain(), {}));
    // A provider without data still gets the exception itself printed.
    TDefaultStackTraceFormatter withoutData(std::make_shared<TFixedProvider>(nullptr));
    // With no data, class and message are read from the exception, and the identifier and thread
    // numbers fall back to 0. The requested section is still written, with N/A.
    EXPECT_EQ(withoutData.formatException(&failure, {eSTACK_TRACE::FRAME_WALK}),
              "[ID=0;TID=0(0)] Quendo.Test.Formatting.EOuterFailure: ignored\r\n"
              "\t[Stack frame walk]\r\n\tN/A\r\n");
}

TEST(StackTraceFormatterTest, RefusesMissingArguments) {
    // Checks type and message together. An exception of another type is not caught here and so
    // fails the test on its own.
    const auto expectNil = [](const std::function<void()>& call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "EArgumentNilException expected: " << message;
        } catch (const EArgumentNilException& e) {
            EXPECT_EQ(e.getMessage(), message);
        }
    };
    TDefaultStackTraceFormatter formatter(std::make_shared<TFixedProvider>(nullptr));
    // A null provider is refused by the constructor, before any text is asked for; the other two
    // arguments are refused by the call that receives them.
    expectNil([] { TDefaultStackTraceFormatter missing(nullptr); }, "dependency is missing");
    expectNil([&] { formatter.formatException(nullptr, {}); }, "exception is not assigned");
    expectNil([&] { formatter.formatExceptionData(nullptr, {}); }, "exceptionData is not assigned");
}

TEST(StackTraceValuesTest, EqualityLooksAtEveryField) {
    const auto base = frame(0x10, 0x20, "prog", "/a.cpp", "f", 3);
    EXPECT_TRUE(base->equalsStackFrameInfo(*frame(0x10, 0x20, "prog", "/a.cpp", "f", 3)));
    for (const auto& other :
         {frame(0x11, 0x20, "prog", "/a.cpp", "f", 3), frame(0x10, 0x21, "prog", "/a.cpp", "f", 3),
          frame(0x10, 0x20, "", "/a.cpp", "f", 3), frame(0x10, 0x20, "prog", "/b.cpp", "f", 3),
          frame(0x10, 0x20, "prog", "/a.cpp", "g", 3),
          frame(0x10, 0x20, "prog", "/a.cpp", "f", 0)}) {
        EXPECT_FALSE(base->equalsStackFrameInfo(*other)) << formatStackFrame(*other);
    }
    EXPECT_EQ(base->getModuleName().get(), "prog");
    EXPECT_EQ(base->getLineNumber().get(), 3U);
    const auto unknown = frame(0, 0, "", "", "", 0);
    EXPECT_FALSE(unknown->getModuleName().isPresent());
    EXPECT_FALSE(unknown->getUnitName().isPresent());
    EXPECT_FALSE(unknown->getRoutineName().isPresent());
    EXPECT_FALSE(unknown->getLineNumber().isPresent());

    EXPECT_TRUE(chain()->equalsExceptionData(*chain()));
    // Class, message and information equal those of chain(), which leaves the missing nested data
    // as the sole reason for inequality.
    const auto other = std::make_shared<TStackTraceExceptionData>(
        typeid(EOuterFailure), "cannot list\r\ndisk gone", chain()->getStackTraceInfo(),
        IOptional<TDataRef>());
    EXPECT_FALSE(chain()->equalsExceptionData(*other));  // no nested data

    // The unequal copies drop the frame or turn the flag, one change at a time.
    const TThreadDebugInfo thread(5, true, {base});
    EXPECT_TRUE(thread.equalsThreadDebugInfo(TThreadDebugInfo(5, true, {base})));
    EXPECT_FALSE(thread.equalsThreadDebugInfo(TThreadDebugInfo(5, true, {})));
    EXPECT_FALSE(thread.equalsThreadDebugInfo(TThreadDebugInfo(5, false, {base})));
}

TEST(StackTraceValuesTest, EmptyInformationIsSharedAndUnknownKindsRaise) {
    const auto empty = TExceptionStackTraceInformation::getEmptyInfo();
    // Compares pointers: repeated calls must return the same object, which lets callers recognise
    // the empty information by identity.
    EXPECT_EQ(empty, TExceptionStackTraceInformation::getEmptyInfo());
    EXPECT_FALSE(empty->isInfoAvailable());
    EXPECT_EQ(empty->getIdentifier(), 0U);
    EXPECT_TRUE(empty->getStackTrace(eSTACK_TRACE::RAW).empty());
    try {
        // The value 2 names no trace kind. It must raise even though this information has no
        // frames, instead of passing for an empty trace.
        empty->getStackTrace(static_cast<eSTACK_TRACE>(2));
        FAIL() << "EStackTraceException expected";
    } catch (const Common::EStackTraceException& e) {
        EXPECT_EQ(e.getMessage(), "Unknown stack trace type");
    }
    EXPECT_FALSE(chain()->getStackTraceInfo()->equalsInformation(*empty));
    // Null information is replaced by the shared empty object, so callers can use
    // getStackTraceInfo without a null check.
    const TStackTraceExceptionData withoutInfo(typeid(EOuterFailure), "m", nullptr, {});
    EXPECT_EQ(withoutInfo.getStackTraceInfo(), empty);
}

}  // namespace
