// Optional, tuple and either values and the function references they take.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/lang/Monads.h"

namespace {

using Quendo::System::EArgumentNilException;
using namespace Quendo::System::Lang::Functional::Monads;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StrEq;
using testing::ThrowsMessage;

// Holders cannot be made behind the factories' backs: there is no parameterless
// factory object, and a present optional cannot be made without the presence rule.
static_assert(!std::is_default_constructible_v<TOptional<int>>);
// An either has no neutral state: it is made by fromLeft or fromRight. IOptional differs, since
// its default constructor gives the absent optional.
static_assert(!std::is_default_constructible_v<TEither<std::uint32_t, std::string>>);
static_assert(!std::is_default_constructible_v<IEither<std::uint32_t, std::string>>);
// A plain value must not turn into an optional by construction. With int* a null pointer could
// otherwise end up as a present value, past the null test that from and fromNullable make.
static_assert(!std::is_constructible_v<IOptional<int>, int>);
static_assert(!std::is_constructible_v<IOptional<int*>, int*>);
// Handlers that catch the framework's Exception also catch a get on an absent value.
static_assert(std::is_base_of_v<Quendo::System::Exception, EValueNotPresentException>);

// Getters of a holder variable answer references; getters of a temporary holder
// answer the value itself, so nothing refers into a destroyed holder.
using TFiles = std::vector<std::string>;
// A const lvalue holder answers a const reference, so reading a large array through a named
// optional makes no copy.
static_assert(
    std::is_same_v<decltype(std::declval<const IOptional<TFiles>&>().get()), const TFiles&>);
// On an rvalue holder the type must be TFiles itself, not TFiles&&. A reference would dangle as
// soon as the full expression that made the holder ends.
static_assert(std::is_same_v<decltype(std::declval<IOptional<TFiles>>().get()), TFiles>);
static_assert(std::is_same_v<decltype(std::declval<ITuple<TFiles, int>>().getFirst()), TFiles>);
static_assert(std::is_same_v<decltype(std::declval<ITuple<int, TFiles>>().getSecond()), TFiles>);
static_assert(std::is_same_v<decltype(std::declval<IEither<TFiles, int>>().getLeft()), TFiles>);
static_assert(std::is_same_v<decltype(std::declval<IEither<int, TFiles>>().getRight()), TFiles>);

// Has no operator==, so pointers to it can be equal only by address. Tests that want to compare
// content must read the value field themselves.
struct TThing {
    int value = 0;
};

// Compares byte by byte after lowering both sides, so "abc" equals "ABC". It has the shape of the
// comparator that equalsOptional takes.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    // Must come first: the loop is bounded by a.size() alone and would index past the end of a
    // shorter b.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because std::tolower is undefined for negative values other than
        // EOF, which a plain char above 127 may become.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Optional: presence rule

TEST(OptionalTest, EmptyIsAbsentAndGetRaises) {
    const auto empty = TOptional<std::uint64_t>::empty();
    EXPECT_FALSE(empty.isPresent());
    // ThrowsMessage runs the callable itself, so the call under test sits in a lambda. StrEq pins
    // the whole text, so changing the wording of the message breaks this test.
    EXPECT_THAT([&] { (void)empty.get(); },
                ThrowsMessage<EValueNotPresentException>(StrEq("no value present")));
}

TEST(OptionalTest, DefaultConstructedIsTheEmptyOptional) {
    // Default construction is allowed on IOptional but not on TOptional, and must give the same
    // state as TOptional::empty().
    const IOptional<std::string> absent;
    EXPECT_FALSE(absent.isPresent());
    EXPECT_TRUE(absent.equalsOptional(TOptional<std::string>::empty()));
}

TEST(OptionalTest, ValueKindsAreAlwaysPresent) {
    // Presence depends on whether the type can be null, not on whether the value converts to
    // false. 0, false and 0.0 are therefore present through either factory.
    EXPECT_TRUE(TOptional<int>::from(0).isPresent());
    EXPECT_EQ(TOptional<int>::fromNullable(0).get(), 0);
    EXPECT_TRUE(TOptional<bool>::fromNullable(false).isPresent());
    // Here get() answers the stored false, while isPresent() for the same optional would be true.
    // The two must not be mixed up for bool.
    EXPECT_FALSE(TOptional<bool>::from(false).get());
    EXPECT_EQ(TOptional<double>::fromNullable(0.0).get(), 0.0);
    EXPECT_EQ(TOptional<std::uint64_t>::from(42u).get(), 42u);
}

TEST(OptionalTest, EmptyStringIsPresent) {
    // The literal becomes a std::string before the presence rule is applied, and a string has no
    // null state, so "" counts as a value.
    const auto nullable = TOptional<std::string>::fromNullable("");
    ASSERT_TRUE(nullable.isPresent());
    EXPECT_EQ(nullable.get(), "");
    const auto strict = TOptional<std::string>::from(std::string());
    ASSERT_TRUE(strict.isPresent());
    EXPECT_EQ(strict.get(), "");
}

TEST(OptionalTest, EmptyArrayIsPresent) {
    // The braces initialise the array argument, not the optional: the result is a present array
    // with no elements, which is different from empty().
    const auto nullable = TOptional<std::vector<std::string>>::fromNullable({});
    ASSERT_TRUE(nullable.isPresent());
    EXPECT_THAT(nullable.get(), IsEmpty());
    const auto strict = TOptional<std::vector<std::uint32_t>>::from({});
    ASSERT_TRUE(strict.isPresent());
    EXPECT_THAT(strict.get(), IsEmpty());
}

TEST(OptionalTest, NullRawPointerIsAbsent) {
    // The two factories part ways only on null: fromNullable maps it to the absent optional, from
    // raises EArgumentNilException.
    EXPECT_FALSE(TOptional<TThing*>::fromNullable(nullptr).isPresent());
    EXPECT_FALSE(TOptional<const char*>::fromNullable(nullptr).isPresent());
    EXPECT_THAT([] { (void)TOptional<TThing*>::from(nullptr); },
                ThrowsMessage<EArgumentNilException>(StrEq("value is nil")));

    TThing thing{7};
    // The optional keeps the address and not a copy of the object, so the local thing has to
    // outlive it.
    const auto present = TOptional<TThing*>::from(&thing);
    ASSERT_TRUE(present.isPresent());
    EXPECT_EQ(present.get(), &thing);
    EXPECT_TRUE(TOptional<TThing*>::fromNullable(&thing).isPresent());
    // An empty C string is a non-null pointer.
    EXPECT_TRUE(TOptional<const char*>::fromNullable("").isPresent());
}

TEST(OptionalTest, NullFunctionPointerIsAbsent) {
    using Fn = int (*)();
    EXPECT_FALSE(TOptional<Fn>::fromNullable(nullptr).isPresent());
    EXPECT_THAT([] { (void)TOptional<Fn>::from(nullptr); },
                ThrowsMessage<EArgumentNilException>(StrEq("value is nil")));
    // A lambda without captures converts to a plain function pointer. Below, get()() first fetches
    // that pointer and then calls it.
    const Fn fn = [] { return 5; };
    EXPECT_EQ(TOptional<Fn>::from(fn).get()(), 5);
}

TEST(OptionalTest, NullSharedInterfaceIsAbsent) {
    using Ref = std::shared_ptr<TThing>;
    // An empty shared_ptr counts as null whether it is written as Ref() or as nullptr.
    EXPECT_FALSE(TOptional<Ref>::fromNullable(Ref()).isPresent());
    EXPECT_FALSE(TOptional<Ref>::fromNullable(nullptr).isPresent());
    EXPECT_THAT([] { (void)TOptional<Ref>::from(Ref()); },
                ThrowsMessage<EArgumentNilException>(StrEq("value is nil")));

    const auto thing = std::make_shared<TThing>(TThing{3});
    const auto present = TOptional<Ref>::from(thing);
    ASSERT_TRUE(present.isPresent());
    EXPECT_EQ(present.get(), thing);
    EXPECT_EQ(present.get()->value, 3);
    // The argument is first converted to a shared_ptr to const. The conversion keeps the pointer
    // non-null, so the optional is present.
    EXPECT_TRUE(TOptional<std::shared_ptr<const TThing>>::fromNullable(thing).isPresent());
}

TEST(OptionalTest, SharedInterfaceLivesAsLongAsTheOptional) {
    auto thing = std::make_shared<TThing>(TThing{9});
    // The weak pointer watches the object without owning it, so expired() tells whether any owner
    // is left.
    const std::weak_ptr<TThing> watch = thing;
    // The move hands over the only owning reference. With a copy, thing would keep the object
    // alive and the last expectation would fail.
    auto optional = TOptional<std::shared_ptr<TThing>>::from(std::move(thing));
    EXPECT_FALSE(watch.expired());
    // Assigning the absent optional must release the held reference at once. Clearing only a
    // presence flag would keep the object alive.
    optional = TOptional<std::shared_ptr<TThing>>::empty();
    EXPECT_TRUE(watch.expired());
}

TEST(OptionalTest, NullFunctionReferenceIsAbsent) {
    using Fn = std::function<int()>;
    // A std::function without a target is treated like a null pointer, so a present function
    // optional can be called without a further test.
    EXPECT_FALSE(TOptional<Fn>::fromNullable(Fn()).isPresent());
    EXPECT_THAT([] { (void)TOptional<Fn>::from(Fn()); },
                ThrowsMessage<EArgumentNilException>(StrEq("value is nil")));
    const auto present = TOptional<Fn>::from([] { return 11; });
    ASSERT_TRUE(present.isPresent());
    EXPECT_EQ(present.get()(), 11);
}

TEST(OptionalTest, TupleElementIsAValue) {
    using Pair = ITuple<std::uintptr_t, std::string>;
    // The null test looks at the tuple as a whole and not into its fields, so a first field of 0
    // and an empty second field still make a present value.
    const auto optional =
        TOptional<Pair>::fromNullable(TTuple<std::uintptr_t, std::string>::Create(0, ""));
    ASSERT_TRUE(optional.isPresent());
    EXPECT_EQ(optional.get().getFirst(), 0u);
}

// ---------------------------------------------------------------------------
// Optional: operations

TEST(OptionalTest, OrElse) {
    EXPECT_EQ(TOptional<std::string>::from("a").orElse("b"), "a");
    EXPECT_EQ(TOptional<std::string>::empty().orElse("b"), "b");
    // The alternative replaces an absent value only. A present "" wins over "b".
    EXPECT_EQ(TOptional<std::string>::from("").orElse("b"), "");
    TThing fallback;
    EXPECT_EQ(TOptional<TThing*>::fromNullable(nullptr).orElse(&fallback), &fallback);
}

TEST(OptionalTest, OrElseGetCallsTheSupplierOnlyWhenAbsent) {
    int calls = 0;
    // Counts its calls, so the test can tell a skipped supplier from one that ran and had its
    // result dropped: the count stays 0 for the present optional and becomes 1 for the absent one.
    const ISupplier<std::uint64_t> supplier = [&] {
        ++calls;
        return std::uint64_t{99};
    };
    EXPECT_EQ(TOptional<std::uint64_t>::from(1).orElseGet(supplier), 1u);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TOptional<std::uint64_t>::empty().orElseGet(supplier), 99u);
    EXPECT_EQ(calls, 1);
}

TEST(OptionalTest, OrElseGetWithNullSupplier) {
    // The supplier is tested for null only when it is needed. A present 4 is answered despite the
    // nullptr, while the absent optional raises.
    EXPECT_EQ(TOptional<int>::from(4).orElseGet(nullptr), 4);
    EXPECT_THAT([] { (void)TOptional<int>::empty().orElseGet(ISupplier<int>()); },
                ThrowsMessage<EArgumentNilException>(StrEq("argument ist nil")));
}

TEST(OptionalTest, IfPresentCallsTheConsumerWithTheValue) {
    std::vector<std::string> seen;
    // Of the three optionals below, the absent one adds nothing and the present "" does, which is
    // why seen ends with two entries.
    const IConsumer<std::string> consumer = [&](const std::string& s) { seen.push_back(s); };
    TOptional<std::string>::from("x").ifPresent(consumer);
    TOptional<std::string>::empty().ifPresent(consumer);
    TOptional<std::string>::fromNullable("").ifPresent(consumer);
    EXPECT_THAT(seen, ElementsAre("x", ""));
}

TEST(OptionalTest, IfPresentWithNullConsumer) {
    // As with orElseGet, a null function reference raises only if it would have been called.
    EXPECT_NO_THROW(TOptional<int>::empty().ifPresent(nullptr));
    EXPECT_THAT([] { TOptional<int>::from(1).ifPresent(IConsumer<int>()); },
                ThrowsMessage<EArgumentNilException>(StrEq("argument ist nil")));
}

TEST(OptionalTest, FilterKeepsOrDropsTheValue) {
    const auto five = TOptional<int>::from(5);
    // The predicate decides between a new present optional and an absent one: 5 > 3 keeps the 5, 5
    // > 7 drops it.
    const auto kept = five.filter([](const int& v) { return v > 3; });
    ASSERT_TRUE(kept.isPresent());
    EXPECT_EQ(kept.get(), 5);
    EXPECT_FALSE(five.filter([](const int& v) { return v > 7; }).isPresent());
    // The source optional is not changed.
    EXPECT_EQ(five.get(), 5);
}

TEST(OptionalTest, FilterOnAbsentDoesNotCallThePredicate) {
    int calls = 0;
    // The predicate would accept anything, so the absent result can only come from the missing
    // value.
    const auto result = TOptional<int>::empty().filter([&](const int&) {
        ++calls;
        return true;
    });
    EXPECT_FALSE(result.isPresent());
    EXPECT_EQ(calls, 0);
}

TEST(OptionalTest, FilterWithNullPredicate) {
    // Starts out present on purpose. The later check for absence then proves that filter returned
    // and its result was assigned.
    IOptional<int> result = TOptional<int>::from(1);
    EXPECT_NO_THROW(result = TOptional<int>::empty().filter(nullptr));
    EXPECT_FALSE(result.isPresent());
    EXPECT_THAT([] { (void)TOptional<int>::from(1).filter(IPredicate<int>()); },
                ThrowsMessage<EArgumentNilException>(StrEq("argument ist nil")));
}

TEST(OptionalTest, FilterOnPresentEmptyString) {
    const auto empty = TOptional<std::string>::from("");
    // The outcome follows the predicate's answer, true here, and not the content of the kept
    // value.
    const auto kept = empty.filter([](const std::string& s) { return s.empty(); });
    ASSERT_TRUE(kept.isPresent());
    EXPECT_EQ(kept.get(), "");
}

TEST(OptionalTest, EqualsOptional) {
    // Two absent optionals are equal, an absent and a present one differ in both directions, and
    // two present ones compare their values. "a" and "A" differ because the default comparison is
    // case-sensitive.
    const auto absent = TOptional<std::string>::empty();
    const auto a = TOptional<std::string>::from("a");
    EXPECT_TRUE(absent.equalsOptional(TOptional<std::string>::empty()));
    EXPECT_FALSE(absent.equalsOptional(a));
    EXPECT_FALSE(a.equalsOptional(absent));
    EXPECT_TRUE(a.equalsOptional(TOptional<std::string>::from("a")));
    EXPECT_FALSE(a.equalsOptional(TOptional<std::string>::from("A")));
    EXPECT_FALSE(a.equalsOptional(TOptional<std::string>::from("")));
    EXPECT_TRUE(TOptional<std::string>::from("").equalsOptional(TOptional<std::string>::from("")));
}

TEST(OptionalTest, EqualsOptionalWithComparator) {
    const auto lower = TOptional<std::string>::from("abc");
    const auto upper = TOptional<std::string>::from("ABC");
    EXPECT_TRUE(lower.equalsOptional(upper, equalsIgnoringCase));
    // A null comparator raises nothing here, unlike the null function references of filter or
    // ifPresent. "abc" and "ABC" simply come out unequal.
    EXPECT_FALSE(lower.equalsOptional(upper, nullptr));

    // The comparator sees this optional's value first, the other's second.
    std::vector<std::string> order;
    // The order matters for comparators that are not symmetric. The answer of equalsOptional is
    // ignored, as only the recorded arguments count.
    lower.equalsOptional(upper, [&](const std::string& first, const std::string& second) {
        order = {first, second};
        return true;
    });
    EXPECT_THAT(order, ElementsAre("abc", "ABC"));

    // Absent optionals never reach the comparator.
    int calls = 0;
    // Answers true for everything, so the false for a present against an absent optional below
    // must come from the presence test alone.
    const auto counting = [&](const std::string&, const std::string&) {
        ++calls;
        return true;
    };
    EXPECT_TRUE(
        TOptional<std::string>::empty().equalsOptional(TOptional<std::string>::empty(), counting));
    EXPECT_FALSE(lower.equalsOptional(TOptional<std::string>::empty(), counting));
    EXPECT_EQ(calls, 0);
}

TEST(OptionalTest, EqualsOptionalOfReferencesComparesIdentity) {
    // Two separate objects with the same value 1. Comparing shared pointers compares addresses, so
    // one and same are unequal until a comparator looks at the fields.
    const auto one = std::make_shared<TThing>(TThing{1});
    const auto same = std::make_shared<TThing>(TThing{1});
    const auto a = TOptional<std::shared_ptr<TThing>>::from(one);
    EXPECT_TRUE(a.equalsOptional(TOptional<std::shared_ptr<TThing>>::from(one)));
    EXPECT_FALSE(a.equalsOptional(TOptional<std::shared_ptr<TThing>>::from(same)));
    EXPECT_TRUE(
        a.equalsOptional(TOptional<std::shared_ptr<TThing>>::from(same),
                         [](const std::shared_ptr<TThing>& x, const std::shared_ptr<TThing>& y) {
                             return x->value == y->value;
                         }));
}

TEST(OptionalTest, ExceptionsOfFunctionReferencesPassThrough) {
    const auto optional = TOptional<std::string>::from("v");
    EXPECT_THROW(optional.ifPresent([](const std::string&) { throw std::runtime_error("boom"); }),
                 std::runtime_error);
    // The return type is spelled out because a body that only throws would be deduced as void and
    // would not fit a predicate. Throwing an int shows that types outside std::exception pass
    // through as well.
    EXPECT_THROW((void)optional.filter([](const std::string&) -> bool { throw 42; }), int);
    EXPECT_THROW((void)TOptional<std::string>::empty().orElseGet(
                     []() -> std::string { throw std::logic_error("supplier"); }),
                 std::logic_error);
    // A function reference that throws must leave the optional as it was.
    ASSERT_TRUE(optional.isPresent());
    EXPECT_EQ(optional.get(), "v");
}

// Returns by value, so calling get() directly on the result uses the overload for temporaries. The
// long first string keeps its text on the heap, not inside the string object.
IOptional<TFiles> someFiles() {
    return TOptional<TFiles>::from({"a file name longer than any short-string buffer", "b"});
}

TEST(OptionalTest, ValueOfATemporaryOptionalCanBeIterated) {
    std::vector<std::string> seen;
    // The loop keeps alive what get() answers, but before C++23 not the optional it was called on.
    // Iterating is valid because get() hands out the array by value here. A reference would dangle
    // before the first pass.
    for (const auto& file : someFiles().get()) seen.push_back(file);
    EXPECT_THAT(seen, ElementsAre("a file name longer than any short-string buffer", "b"));
    EXPECT_THAT([] { (void)TOptional<TFiles>::empty().get(); },
                ThrowsMessage<EValueNotPresentException>(StrEq("no value present")));
}

TEST(OptionalTest, CopiesAreIndependentValues) {
    auto a = TOptional<std::vector<std::string>>::from({"x"});
    // The copy is taken before a is replaced, so b must still hold its own "x" afterwards.
    const auto b = a;
    a = TOptional<std::vector<std::string>>::empty();
    EXPECT_FALSE(a.isPresent());
    ASSERT_TRUE(b.isPresent());
    EXPECT_THAT(b.get(), ElementsAre("x"));
}

// Four threads make 2000 passes each over the same two const optionals, copying and reading
// without a lock. Only reading is covered: nothing assigns to the optionals while the threads run.
TEST(OptionalTest, SharedBetweenThreadsForReading) {
    const auto optional = TOptional<std::string>::from("shared");
    const auto empty = TOptional<std::string>::empty();
    // Atomic because several threads may add to it. The count is checked once, after the joins.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                const auto copy = optional;
                if (copy.get() != "shared" || empty.isPresent() ||
                    optional.orElse("x") != "shared" ||
                    !optional.filter([](const std::string& s) { return !s.empty(); }).isPresent()) {
                    ++wrong;
                }
            }
        });
    }
    // The threads hold references to the locals above, so they must end before those go out of
    // scope. Destroying a thread that is still joinable would also terminate the program.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// ---------------------------------------------------------------------------
// Tuple

TEST(TupleTest, CreateAndRead) {
    // Both fields have the same type, so the differing values 10 and 4 are what would reveal
    // swapped fields.
    const auto sizes = TTuple<std::uint64_t, std::uint64_t>::Create(10, 4);
    EXPECT_EQ(sizes.getFirst(), 10u);
    EXPECT_EQ(sizes.getSecond(), 4u);
}

TEST(TupleTest, SettersChangeTheFields) {
    auto entry = TTuple<std::string, std::uint32_t>::Create("/srv/quendo", 0);
    entry.setFirst("/srv/quendo/Work");
    entry.setSecond(1);
    EXPECT_EQ(entry.getFirst(), "/srv/quendo/Work");
    EXPECT_EQ(entry.getSecond(), 1u);
}

TEST(TupleTest, WithFirstAndWithSecondSeeTheCurrentValues) {
    auto entry = TTuple<std::string, std::uint32_t>::Create("a", 1);
    // The fields are changed before the consumers run, so seeing "b" and 2 shows that the
    // consumers get the current fields and not those given to Create.
    entry.setFirst("b");
    entry.setSecond(2);
    std::string first;
    std::uint32_t second = 0;
    entry.withFirst([&](const std::string& v) { first = v; });
    entry.withSecond([&](const std::uint32_t& v) { second = v; });
    EXPECT_EQ(first, "b");
    EXPECT_EQ(second, 2u);
}

TEST(TupleTest, NullConsumerRaises) {
    const auto entry = TTuple<std::string, std::uint32_t>::Create("a", 1);
    // A tuple has both fields at all times, so there is no absent case that would skip the
    // consumer. A null one raises for either field.
    EXPECT_THAT([&] { entry.withFirst(nullptr); },
                ThrowsMessage<EArgumentNilException>(StrEq("argument ist nil")));
    EXPECT_THAT([&] { entry.withSecond(IConsumer<std::uint32_t>()); },
                ThrowsMessage<EArgumentNilException>(StrEq("argument ist nil")));
}

TEST(TupleTest, ArraysAndEquality) {
    using Bytes = std::vector<std::uint8_t>;
    const auto keys = TTuple<Bytes, Bytes>::Create({1, 2}, {});
    EXPECT_THAT(keys.getFirst(), ElementsAre(1, 2));
    EXPECT_THAT(keys.getSecond(), IsEmpty());
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument list.
    EXPECT_EQ(keys, (TTuple<Bytes, Bytes>::Create({1, 2}, {})));
    // Only the second field differs, {} against {3}, so equality has to look at both fields.
    EXPECT_NE(keys, (TTuple<Bytes, Bytes>::Create({1, 2}, {3})));
}

// ---------------------------------------------------------------------------
// Either

using TPathOrError = TEither<std::uint32_t, std::string>;

TEST(EitherTest, FromRightIsCorrect) {
    // The right side carries the success value, and isCorrect() answers whether that side is set.
    const auto path = TPathOrError::fromRight("/home/user");
    EXPECT_TRUE(path.isCorrect());
    EXPECT_EQ(path.getRight(), "/home/user");
    EXPECT_EQ(path.getRightOrElse("fallback"), "/home/user");
    // The message names the side that was asked for, not the one that is set.
    EXPECT_THAT([&] { (void)path.getLeft(); },
                ThrowsMessage<EValueNotPresentException>(StrEq("left is nil")));
}

TEST(EitherTest, FromLeftIsNotCorrect) {
    const auto error = TPathOrError::fromLeft(5);
    EXPECT_FALSE(error.isCorrect());
    EXPECT_EQ(error.getLeft(), 5u);
    // getRightOrElse is the way to read the right side without an exception when the either holds
    // a left.
    EXPECT_EQ(error.getRightOrElse("fallback"), "fallback");
    EXPECT_THAT([&] { (void)error.getRight(); },
                ThrowsMessage<EValueNotPresentException>(StrEq("right is nil")));
}

TEST(EitherTest, CorrectWithEmptyOrDefaultValues) {
    const auto empty = TPathOrError::fromRight("");
    EXPECT_TRUE(empty.isCorrect());
    EXPECT_EQ(empty.getRight(), "");
    // The factory decides the side, not the content: an error code of 0 is still a left, and an
    // empty path is still a right.
    const auto zero = TPathOrError::fromLeft(0);
    EXPECT_FALSE(zero.isCorrect());
    EXPECT_EQ(zero.getLeft(), 0u);
}

TEST(EitherTest, EitherCallsTheMatchingConsumer) {
    std::vector<std::string> calls;
    const IConsumer<std::uint32_t> onLeft = [&](const std::uint32_t& code) {
        calls.push_back("left " + std::to_string(code));
    };
    const IConsumer<std::string> onRight = [&](const std::string& path) {
        calls.push_back("right " + path);
    };
    // Each either runs exactly one of the two consumers. The right one is called first here, so
    // "right /p" comes before "left 3" although onLeft is the first parameter.
    TPathOrError::fromRight("/p").either(onLeft, onRight);
    TPathOrError::fromLeft(3).either(onLeft, onRight);
    EXPECT_THAT(calls, ElementsAre("right /p", "left 3"));
}

TEST(EitherTest, EitherTestsOnlyTheCalledConsumerForNull) {
    bool called = false;
    // The consumer of the side that is not set may be null. The flag shows that the other one
    // really ran, as the absence of an exception alone would not.
    EXPECT_NO_THROW(
        TPathOrError::fromRight("/p").either(nullptr, [&](const std::string&) { called = true; }));
    EXPECT_TRUE(called);
    called = false;
    EXPECT_NO_THROW(
        TPathOrError::fromLeft(2).either([&](const std::uint32_t&) { called = true; }, nullptr));
    EXPECT_TRUE(called);

    // Now the null sits on the side that is set. The valid consumer for the other side does not
    // help, and the call raises.
    EXPECT_THAT([] { TPathOrError::fromRight("/p").either([](const std::uint32_t&) {}, nullptr); },
                ThrowsMessage<EArgumentNilException>(StrEq("argument ist nil")));
    EXPECT_THAT([] { TPathOrError::fromLeft(2).either(nullptr, [](const std::string&) {}); },
                ThrowsMessage<EArgumentNilException>(StrEq("argument ist nil")));
}

TEST(EitherTest, EitherPassesConsumerExceptionsThrough) {
    const auto path = TPathOrError::fromRight("/p");
    EXPECT_THROW(path.either(nullptr, [](const std::string&) { throw std::runtime_error("x"); }),
                 std::runtime_error);
    // The either is unchanged after its consumer has thrown and can still be read.
    EXPECT_EQ(path.getRight(), "/p");
}

TEST(EitherTest, LeftsRightsAndPartitionKeepInputOrder) {
    // Lefts and rights are interleaved, so grouping them must keep the relative order on each
    // side: 1, 2, 0 and "a", "b", "". The 0 and the "" check that default-looking values are not
    // dropped.
    const std::vector<IEither<std::uint32_t, std::string>> eithers = {
        TPathOrError::fromRight("a"), TPathOrError::fromLeft(1), TPathOrError::fromRight("b"),
        TPathOrError::fromLeft(2),    TPathOrError::fromLeft(0), TPathOrError::fromRight("")};

    EXPECT_THAT(TPathOrError::lefts(eithers), ElementsAre(1u, 2u, 0u));
    EXPECT_THAT(TPathOrError::rights(eithers), ElementsAre("a", "b", ""));

    // Answers a tuple with the lefts first and the rights second, the same contents that lefts and
    // rights give separately.
    const auto parts = TPathOrError::partition(eithers);
    EXPECT_THAT(parts.getFirst(), ElementsAre(1u, 2u, 0u));
    EXPECT_THAT(parts.getSecond(), ElementsAre("a", "b", ""));
}

TEST(EitherTest, ValuesOfTemporariesCanBeIterated) {
    using TFilesOrError = TEither<std::uint32_t, TFiles>;
    std::vector<std::string> seen;
    // Both the either and the array come from temporaries, so getRight() must answer the array by
    // value for the loop to be valid.
    for (const auto& file : TFilesOrError::fromRight({"x", "y"}).getRight()) seen.push_back(file);
    // Here the temporary is the tuple made by partition, so the same by-value rule is needed from
    // getFirst(), and below from getSecond().
    for (const auto& code : TPathOrError::partition({TPathOrError::fromLeft(5)}).getFirst()) {
        seen.push_back(std::to_string(code));
    }
    for (const auto& path : TPathOrError::partition({TPathOrError::fromRight("/z")}).getSecond()) {
        seen.push_back(path);
    }
    EXPECT_THAT(seen, ElementsAre("x", "y", "5", "/z"));
    using TErrorsOrCount = TEither<TFiles, int>;
    EXPECT_THAT(TErrorsOrCount::fromLeft({"e"}).getLeft(), ElementsAre("e"));
    // The getters for temporaries test the side just as those for variables do, and raise with the
    // same messages.
    EXPECT_THAT([] { (void)TFilesOrError::fromLeft(1).getRight(); },
                ThrowsMessage<EValueNotPresentException>(StrEq("right is nil")));
    // The empty braces give a right that holds an empty array. It still counts as set, so asking
    // for the left raises.
    EXPECT_THAT([] { (void)TFilesOrError::fromRight({}).getLeft(); },
                ThrowsMessage<EValueNotPresentException>(StrEq("left is nil")));
}

TEST(EitherTest, OneSidedInputs) {
    const std::vector<IEither<std::uint32_t, std::string>> onlyRights = {
        TPathOrError::fromRight("a"), TPathOrError::fromRight("b")};
    // A side that does not occur gives an empty array and no exception, so callers can iterate
    // over the result without a test.
    EXPECT_THAT(TPathOrError::lefts(onlyRights), IsEmpty());
    const auto parts = TPathOrError::partition(onlyRights);
    EXPECT_THAT(parts.getFirst(), IsEmpty());
    EXPECT_THAT(parts.getSecond(), ElementsAre("a", "b"));
}

TEST(EitherTest, PartitionOfNothingIsTwoEmptyArrays) {
    // The braces stand for an input array without elements. The tuple still exists, with two empty
    // arrays in it.
    const auto parts = TPathOrError::partition({});
    EXPECT_THAT(parts.getFirst(), IsEmpty());
    EXPECT_THAT(parts.getSecond(), IsEmpty());
    EXPECT_THAT(TPathOrError::lefts({}), IsEmpty());
    EXPECT_THAT(TPathOrError::rights({}), IsEmpty());
}

}  // namespace
