// Managed dictionary, managed set and the array enumerator.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/lang/AsciiText.h"
#include "framework/lang/EqualityComparer.h"
#include "framework/lang/Exceptions.h"
#include "framework/lang/GenericArrayEnumerable.h"
#include "framework/lang/ManagedDictionary.h"
#include "framework/lang/ManagedSet.h"
#include "framework/lang/Monads.h"

namespace {

using Quendo::System::EListError;
using Quendo::System::ERangeError;
using Quendo::System::AsciiText::equalsIgnoringAsciiCase;
using Quendo::System::AsciiText::lowerAsciiText;
using Quendo::System::Lang::Collections::TEqualityComparer;
using Quendo::System::Lang::Collections::ManagedDictionary::IManagedDictionary;
using Quendo::System::Lang::Collections::ManagedDictionary::TManagedDictionary;
using Quendo::System::Lang::Collections::ManagedSet::IManagedSet;
using Quendo::System::Lang::Collections::ManagedSet::TManagedSet;
using Quendo::System::Lang::Functional::Monads::ITuple;
using Quendo::System::Lang::Functional::Monads::TTuple;
using Quendo::System::Lang::GenericArrayEnumerable::IGenericEnumerable;
using Quendo::System::Lang::GenericArrayEnumerable::IGenericEnumerator;
using Quendo::System::Lang::GenericArrayEnumerable::TGenericArrayEnumerator;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::StrEq;
using testing::ThrowsMessage;
using testing::UnorderedElementsAre;

using TRates = TManagedDictionary<std::string, double>;
using TSizes = ITuple<std::uint64_t, std::uint64_t>;
using TStringSet = TManagedSet<std::string>;

// Compares and hashes the ASCII letters without regard to case.
TEqualityComparer<std::string> caseInsensitive() {
    // Both functions must fold case in the same way: keys that compare equal need equal hashes, or
    // a lookup searches the wrong bucket. Foo and FOO both hash as foo here.
    return {
        [](const std::string& a, const std::string& b) { return equalsIgnoringAsciiCase(a, b); },
        [](const std::string& key) { return std::hash<std::string>{}(lowerAsciiText(key)); }};
}

// ---------------------------------------------------------------------------
// Managed dictionary

TEST(ManagedDictionaryTest, StartsEmpty) {
    const auto rates = TRates::Create();
    EXPECT_EQ(rates->size(), 0u);
    EXPECT_FALSE(rates->contains(""));
    EXPECT_THAT(rates->keysToArray(), IsEmpty());
    EXPECT_THAT(rates->valuesToArray(), IsEmpty());
}

TEST(ManagedDictionaryTest, AddGetContains) {
    const auto rates = TRates::Create();
    rates->add(".docx", 0.3);
    rates->add("", 0.9);
    EXPECT_EQ(rates->size(), 2u);
    EXPECT_TRUE(rates->contains(".docx"));
    EXPECT_TRUE(rates->contains(""));
    EXPECT_DOUBLE_EQ(rates->get(".docx"), 0.3);
    EXPECT_DOUBLE_EQ(rates->get(""), 0.9);
}

// With the default comparer, keys that differ in case are two entries with values of their own;
// adding the second is no duplicate.
TEST(ManagedDictionaryTest, KeysCompareCaseSensitively) {
    const auto rates = TRates::Create();
    rates->add("Foo", 1.0);
    EXPECT_FALSE(rates->contains("foo"));
    // ThrowsMessage runs the lambda and checks both the exception type and the exact text, so a
    // changed message fails here too.
    EXPECT_THAT([&] { (void)rates->get("foo"); },
                ThrowsMessage<EListError>(StrEq("Item not found")));
    rates->add("foo", 2.0);
    EXPECT_EQ(rates->size(), 2u);
    EXPECT_DOUBLE_EQ(rates->get("Foo"), 1.0);
    EXPECT_DOUBLE_EQ(rates->get("foo"), 2.0);
}

TEST(ManagedDictionaryTest, GetOfMissingKeyFails) {
    const auto rates = TRates::Create();
    EXPECT_THAT([&] { (void)rates->get(".pdf"); },
                ThrowsMessage<EListError>(StrEq("Item not found")));
    // A failed lookup must not create an entry, as operator[] of a standard map would do.
    EXPECT_EQ(rates->size(), 0u);
}

TEST(ManagedDictionaryTest, AddOfExistingKeyFailsAndKeepsTheOldValue) {
    const auto rates = TRates::Create();
    rates->add(".jpg", 0.95);
    EXPECT_THAT([&] { rates->add(".jpg", 0.1); },
                ThrowsMessage<EListError>(StrEq("Duplicates not allowed")));
    EXPECT_EQ(rates->size(), 1u);
    EXPECT_DOUBLE_EQ(rates->get(".jpg"), 0.95);
}

// The counterpart to add: the second call finds .txt, replaces 0.5 by 0.25 and leaves the size at
// 1.
TEST(ManagedDictionaryTest, AddOrSetValueInsertsOrReplaces) {
    const auto rates = TRates::Create();
    rates->addOrSetValue(".txt", 0.5);
    EXPECT_DOUBLE_EQ(rates->get(".txt"), 0.5);
    rates->addOrSetValue(".txt", 0.25);
    EXPECT_EQ(rates->size(), 1u);
    EXPECT_DOUBLE_EQ(rates->get(".txt"), 0.25);
}

TEST(ManagedDictionaryTest, RemoveAndClear) {
    const auto rates = TRates::Create();
    rates->add("a", 1);
    rates->add("b", 2);
    rates->remove("a");
    EXPECT_FALSE(rates->contains("a"));
    // Removing an absent key is no error. B is absent as well, since it differs from b in case, so
    // b stays and the size remains 1.
    EXPECT_NO_THROW(rates->remove("a"));
    EXPECT_NO_THROW(rates->remove("B"));
    EXPECT_EQ(rates->size(), 1u);
    rates->clear();
    EXPECT_EQ(rates->size(), 0u);
    EXPECT_FALSE(rates->contains("b"));
    // clear must drop the key completely, or add would raise for a duplicate.
    rates->add("b", 3);
    EXPECT_DOUBLE_EQ(rates->get("b"), 3);
}

// Callers may pair the two arrays by index, while the test assumes no particular order. Each value
// i is stored under key i, so whatever entry comes at an index, its key must be "key" plus its
// value, such as key7 with 7.
TEST(ManagedDictionaryTest, KeysAndValuesAreSnapshotsInTheSameOrder) {
    const auto sizes = TManagedDictionary<std::string, std::uint64_t>::Create();
    for (std::uint64_t i = 0; i < 50; ++i) sizes->add("key" + std::to_string(i), i);
    const auto keys = sizes->keysToArray();
    const auto values = sizes->valuesToArray();
    ASSERT_EQ(keys.size(), 50u);
    ASSERT_EQ(values.size(), 50u);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i], "key" + std::to_string(values[i]));
    }
    // Later changes do not reach the snapshots.
    sizes->clear();
    EXPECT_EQ(keys.size(), 50u);
    EXPECT_EQ(values.size(), 50u);
}

TEST(ManagedDictionaryTest, GetDictionaryIsTheUnderlyingMap) {
    const auto rates = TRates::Create();
    rates->add("a", 1);
    // Bound as a reference: a plain auto would copy the map, and the entry added below would never
    // reach the dictionary.
    auto& map = rates->getDictionary();
    EXPECT_EQ(map.size(), 1u);
    // Goes past add, and so past its duplicate check; emplace on a present key would quietly do
    // nothing.
    map.emplace("b", 2);
    EXPECT_TRUE(rates->contains("b"));
    EXPECT_DOUBLE_EQ(rates->get("b"), 2);
}

TEST(ManagedDictionaryTest, TupleValues) {
    const auto perExtension = TManagedDictionary<std::string, TSizes>::Create();
    perExtension->add(".doc", TTuple<std::uint64_t, std::uint64_t>::Create(100, 30));
    // auto takes the tuple by value, so the changed one is stored again with addOrSetValue: 100 +
    // 50 gives 150 and 30 + 10 gives 40.
    auto sizes = perExtension->get(".doc");
    sizes.setFirst(sizes.getFirst() + 50);
    sizes.setSecond(sizes.getSecond() + 10);
    perExtension->addOrSetValue(".doc", sizes);
    EXPECT_EQ(perExtension->get(".doc").getFirst(), 150u);
    EXPECT_EQ(perExtension->get(".doc").getSecond(), 40u);
}

// Ownership in two steps: the dictionary lives as long as one holder is left, and a value as long
// as the dictionary keeps it.
TEST(ManagedDictionaryTest, SharedValuesLiveAsLongAsTheDictionary) {
    auto value = std::make_shared<int>(5);
    const std::weak_ptr<int> watch = value;
    auto dict = TManagedDictionary<std::string, std::shared_ptr<int>>::Create();
    // Moved in, so the dictionary has the sole strong reference and the weak pointer shows when it
    // lets go.
    dict->add("k", std::move(value));
    const auto second = dict;  // a second holder of the same dictionary
    dict.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(*second->get("k"), 5);
    // Removing the entry releases the value at once while the dictionary itself lives on. const
    // applies to the pointer second, not to what it points to.
    second->remove("k");
    EXPECT_TRUE(watch.expired());
}

TEST(ManagedDictionaryTest, CreateFromCollection) {
    const std::vector<std::pair<std::string, double>> entries = {{"a", 1}, {"b", 2}, {"A", 3}};
    const auto rates = TRates::Create(entries);
    EXPECT_EQ(rates->size(), 3u);
    EXPECT_DOUBLE_EQ(rates->get("a"), 1);
    EXPECT_DOUBLE_EQ(rates->get("A"), 3);
    EXPECT_THAT(rates->getDictionary(),
                UnorderedElementsAre(Pair("a", 1.0), Pair("b", 2.0), Pair("A", 3.0)));
}

// Filling from a collection behaves like addOrSetValue, not like add: the second a replaces 1 by 2
// without an exception.
TEST(ManagedDictionaryTest, CreateFromCollectionWithRepeatedKeyKeepsTheLastValue) {
    const std::vector<std::pair<std::string, double>> entries = {{"a", 1}, {"a", 2}};
    const auto rates = TRates::Create(entries);
    EXPECT_EQ(rates->size(), 1u);
    EXPECT_DOUBLE_EQ(rates->get("a"), 2);
}

TEST(ManagedDictionaryTest, CustomComparer) {
    const auto drives = TRates::Create(caseInsensitive());
    drives->add("Foo", 1);
    EXPECT_TRUE(drives->contains("FOO"));
    EXPECT_TRUE(drives->contains("foo"));
    EXPECT_DOUBLE_EQ(drives->get("fOO"), 1);
    // FOO finds the entry stored as Foo, so add sees a duplicate and the value stays 1.
    EXPECT_THAT([&] { drives->add("FOO", 2); },
                ThrowsMessage<EListError>(StrEq("Duplicates not allowed")));
    EXPECT_DOUBLE_EQ(drives->get("foo"), 1);

    drives->addOrSetValue("FOO", 3);
    EXPECT_EQ(drives->size(), 1u);
    EXPECT_DOUBLE_EQ(drives->get("Foo"), 3);
    // The first spelling of the key is kept.
    EXPECT_THAT(drives->keysToArray(), ElementsAre("Foo"));

    drives->remove("fOo");
    EXPECT_EQ(drives->size(), 0u);
    EXPECT_THAT([&] { (void)drives->get("foo"); },
                ThrowsMessage<EListError>(StrEq("Item not found")));
}

TEST(ManagedDictionaryTest, CustomComparerWithCapacity) {
    // 64 is less than the 100 entries that follow, so the capacity must act as a starting size and
    // not as a limit, and every key must be found again in another spelling once they are all in.
    const auto rates = TRates::Create(std::size_t{64}, caseInsensitive());
    for (int i = 0; i < 100; ++i) rates->add("Key" + std::to_string(i), i);
    EXPECT_EQ(rates->size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_DOUBLE_EQ(rates->get("KEY" + std::to_string(i)), i);
    }
}

TEST(ManagedDictionaryTest, CustomComparerWithCollection) {
    const std::vector<std::pair<std::string, double>> entries = {{"a", 1}, {"b", 2}, {"A", 3}};
    const auto rates = TRates::Create(entries, caseInsensitive());
    // A falls on the entry of a and replaces 1 by 3, so three pairs give two entries.
    EXPECT_EQ(rates->size(), 2u);
    EXPECT_DOUBLE_EQ(rates->get("a"), 3);
    EXPECT_DOUBLE_EQ(rates->get("B"), 2);
}

// A comparer with no functions set must fall back to plain equality and not fail when it is
// called; x and X stay different.
TEST(ManagedDictionaryTest, EmptyComparerIsTheDefaultEquality) {
    const auto rates = TRates::Create(TEqualityComparer<std::string>{});
    rates->add("x", 1);
    EXPECT_FALSE(rates->contains("X"));
}

TEST(ManagedDictionaryTest, UsedThroughTheInterface) {
    const std::shared_ptr<IManagedDictionary<std::string, double>> rates = TRates::Create();
    rates->add("x", 1);
    EXPECT_TRUE(rates->contains("x"));
}

// ---------------------------------------------------------------------------
// Managed set

TEST(ManagedSetTest, StartsEmpty) {
    const auto set = TStringSet::Create();
    EXPECT_EQ(set->count(), 0u);
    EXPECT_FALSE(set->contains(""));
    EXPECT_THAT(set->toArray(), IsEmpty());
}

TEST(ManagedSetTest, AddContainsRemoveClear) {
    const auto set = TStringSet::Create();
    set->add("/srv/quendo/Backup");
    set->add("");
    EXPECT_EQ(set->count(), 2u);
    EXPECT_TRUE(set->contains("/srv/quendo/Backup"));
    EXPECT_TRUE(set->contains(""));
    // Differs only in the B of Backup, so the set compares case-sensitively, as suits Linux paths.
    EXPECT_FALSE(set->contains("/srv/quendo/backup"));
    set->remove("/srv/quendo/Backup");
    EXPECT_FALSE(set->contains("/srv/quendo/Backup"));
    EXPECT_NO_THROW(set->remove("/srv/quendo/Backup"));
    EXPECT_EQ(set->count(), 1u);
    set->clear();
    EXPECT_EQ(set->count(), 0u);
}

// Members follow the rules of dictionary keys: a repeat raises and changes nothing, while A is a
// new member beside a.
TEST(ManagedSetTest, AddOfExistingMemberFails) {
    const auto set = TStringSet::fromArray({"a"});
    EXPECT_THAT([&] { set->add("a"); }, ThrowsMessage<EListError>(StrEq("Duplicates not allowed")));
    EXPECT_EQ(set->count(), 1u);
    EXPECT_NO_THROW(set->add("A"));
    EXPECT_EQ(set->count(), 2u);
}

TEST(ManagedSetTest, CreateFromListSkipsRepeats) {
    // Unlike add, the constructor passes over repeats without raising: six items hold four
    // different ones.
    const TStringSet set({"a", "b", "a", "A", "b", ""});
    EXPECT_EQ(set.count(), 4u);
    EXPECT_THAT(set.toArray(), UnorderedElementsAre("a", "b", "A", ""));

    const auto fromArray = TStringSet::fromArray({"x", "x", "X"});
    EXPECT_EQ(fromArray->count(), 2u);
    EXPECT_THAT(fromArray->toArray(), UnorderedElementsAre("x", "X"));
    EXPECT_EQ(TStringSet::fromArray({})->count(), 0u);
}

TEST(ManagedSetTest, ToArrayIsASnapshot) {
    const auto set = TStringSet::fromArray({"a", "b"});
    const auto members = set->toArray();
    set->clear();
    EXPECT_THAT(members, UnorderedElementsAre("a", "b"));
}

TEST(ManagedSetTest, Intersection) {
    const auto a = TStringSet::fromArray({"1", "2", "3", "x"});
    const auto b = TStringSet::fromArray({"2", "3", "4", "X"});
    const auto both = TStringSet::intersection(*a, *b);
    // 2 and 3 are in both sets. x and X are different members, so neither is common.
    EXPECT_THAT(both->toArray(), UnorderedElementsAre("2", "3"));
    EXPECT_THAT(TStringSet::intersection(*a, *TStringSet::Create())->toArray(), IsEmpty());
    EXPECT_THAT(TStringSet::intersection(*a, *a)->toArray(),
                UnorderedElementsAre("1", "2", "3", "x"));
}

TEST(ManagedSetTest, Union) {
    const auto a = TStringSet::fromArray({"1", "2", "x"});
    const auto b = TStringSet::fromArray({"2", "3", "X"});
    // 2 is in both sets and must not raise as a repeated add would; x and X both stay.
    EXPECT_THAT(TStringSet::union_(*a, *b)->toArray(),
                UnorderedElementsAre("1", "2", "3", "x", "X"));
    EXPECT_THAT(TStringSet::union_(*TStringSet::Create(), *TStringSet::Create())->toArray(),
                IsEmpty());
    EXPECT_THAT(TStringSet::union_(*a, *a)->toArray(), UnorderedElementsAre("1", "2", "x"));
}

TEST(ManagedSetTest, Difference) {
    const auto a = TStringSet::fromArray({"1", "2", "3", "x"});
    const auto b = TStringSet::fromArray({"2", "4", "X"});
    // The order of the arguments matters, as the result holds members of the first set that the
    // second lacks: 1, 3 and x one way, 4 and X the other.
    EXPECT_THAT(TStringSet::difference(*a, *b)->toArray(), UnorderedElementsAre("1", "3", "x"));
    EXPECT_THAT(TStringSet::difference(*b, *a)->toArray(), UnorderedElementsAre("4", "X"));
    EXPECT_THAT(TStringSet::difference(*a, *a)->toArray(), IsEmpty());
    EXPECT_THAT(TStringSet::difference(*a, *TStringSet::Create())->toArray(),
                UnorderedElementsAre("1", "2", "3", "x"));
}

TEST(ManagedSetTest, Intersects) {
    const auto a = TStringSet::fromArray({"1", "2"});
    EXPECT_TRUE(TStringSet::intersects(*a, *TStringSet::fromArray({"2", "3"})));
    EXPECT_FALSE(TStringSet::intersects(*a, *TStringSet::fromArray({"3", "4"})));
    EXPECT_FALSE(TStringSet::intersects(*a, *TStringSet::fromArray({"X"})));
    EXPECT_FALSE(TStringSet::intersects(*a, *TStringSet::Create()));
    // Two empty sets have no common member, so the answer is false even though they are equal.
    EXPECT_FALSE(TStringSet::intersects(*TStringSet::Create(), *TStringSet::Create()));
}

TEST(ManagedSetTest, SetOperationsLeaveTheirInputsAlone) {
    const auto a = TStringSet::fromArray({"1", "2"});
    const auto b = TStringSet::fromArray({"2", "3"});
    // The braces make an initializer list of shared pointers. Its elements are const, but the sets
    // they point to are not, so clear() can be called below.
    const auto results = {TStringSet::intersection(*a, *b), TStringSet::union_(*a, *b),
                          TStringSet::difference(*a, *b)};
    (void)TStringSet::intersects(*a, *b);
    EXPECT_THAT(a->toArray(), UnorderedElementsAre("1", "2"));
    EXPECT_THAT(b->toArray(), UnorderedElementsAre("2", "3"));
    // Every result is a new set: changing it changes no input.
    for (const auto& result : results) {
        // Compares the pointers and not the contents, so it fails if an operation hands back one
        // of its inputs.
        EXPECT_NE(result, a);
        EXPECT_NE(result, b);
        result->clear();
    }
    EXPECT_EQ(a->count(), 2u);
    EXPECT_EQ(b->count(), 2u);
}

TEST(ManagedSetTest, UsedThroughTheInterface) {
    const std::shared_ptr<IManagedSet<std::string>> skipped = TStringSet::Create();
    // The check comes first because add raises for a member that is present. The second line finds
    // /tmp and adds nothing, so the count is 1.
    if (!skipped->contains("/tmp")) skipped->add("/tmp");
    if (!skipped->contains("/tmp")) skipped->add("/tmp");
    EXPECT_EQ(skipped->count(), 1u);
}

// ---------------------------------------------------------------------------
// Array enumerator

using TEnumerator = TGenericArrayEnumerator<std::string>;

// Taken by value and moved, so the array belongs to the result alone; the const vector means that
// no enumerator sharing it can change it.
std::shared_ptr<const std::vector<std::string>> snapshot(std::vector<std::string> items) {
    return std::make_shared<const std::vector<std::string>>(std::move(items));
}

// Calls MoveNext before every read, as the enumerator starts in front of the first item. It is
// left past the end, so a second drain needs Reset.
std::vector<std::string> drain(IGenericEnumerator<std::string>& enumerator) {
    std::vector<std::string> items;
    while (enumerator.MoveNext()) items.push_back(enumerator.GetCurrent());
    return items;
}

TEST(GenericArrayEnumeratorTest, WalksTheArrayInOrder) {
    TEnumerator enumerator(snapshot({"a", "b", "c"}));
    EXPECT_THAT(drain(enumerator), ElementsAre("a", "b", "c"));
}

TEST(GenericArrayEnumeratorTest, CurrentBeforeTheFirstMoveNextIsARangeError) {
    TEnumerator enumerator(snapshot({"a"}));
    EXPECT_THAT([&] { (void)enumerator.GetCurrent(); },
                ThrowsMessage<ERangeError>(StrEq("Range check error")));
    ASSERT_TRUE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.GetCurrent(), "a");
    // Reading Current does not advance.
    EXPECT_EQ(enumerator.GetCurrent(), "a");
}

TEST(GenericArrayEnumeratorTest, CurrentAfterTheEndIsARangeError) {
    TEnumerator enumerator(snapshot({"a", "b"}));
    EXPECT_TRUE(enumerator.MoveNext());
    EXPECT_TRUE(enumerator.MoveNext());
    EXPECT_FALSE(enumerator.MoveNext());
    EXPECT_THAT([&] { (void)enumerator.GetCurrent(); },
                ThrowsMessage<ERangeError>(StrEq("Range check error")));
    // Stepping again after the end keeps giving false and does not wrap round to a.
    EXPECT_FALSE(enumerator.MoveNext());
    EXPECT_FALSE(enumerator.MoveNext());
    EXPECT_THROW((void)enumerator.GetCurrent(), ERangeError);
}

TEST(GenericArrayEnumeratorTest, EmptyArray) {
    TEnumerator enumerator(snapshot({}));
    EXPECT_FALSE(enumerator.MoveNext());
    EXPECT_THROW((void)enumerator.GetCurrent(), ERangeError);
}

TEST(GenericArrayEnumeratorTest, NullArrayIsEmpty) {
    // A null array pointer is accepted and acts like an empty one, so the caller need not create
    // an empty vector.
    TEnumerator enumerator(nullptr);
    EXPECT_FALSE(enumerator.MoveNext());
    EXPECT_THROW((void)enumerator.GetCurrent(), ERangeError);
}

TEST(GenericArrayEnumeratorTest, ResetStartsOver) {
    TEnumerator enumerator(snapshot({"a", "b"}));
    EXPECT_THAT(drain(enumerator), ElementsAre("a", "b"));
    // Puts the position in front of the first item, not on it, hence the range error until
    // MoveNext is called.
    enumerator.Reset();
    EXPECT_THROW((void)enumerator.GetCurrent(), ERangeError);
    EXPECT_THAT(drain(enumerator), ElementsAre("a", "b"));
    // Reset in the middle of a walk, too.
    enumerator.Reset();
    // One step is taken first, so that a Reset without effect would leave only b to drain.
    ASSERT_TRUE(enumerator.MoveNext());
    enumerator.Reset();
    EXPECT_THAT(drain(enumerator), ElementsAre("a", "b"));
}

TEST(GenericArrayEnumeratorTest, KeepsTheSnapshotAlive) {
    auto array = snapshot({"a", "b"});
    const std::weak_ptr<const std::vector<std::string>> watch = array;
    // The pointer is moved in, so the enumerator is the array's last owner and its end frees the
    // array.
    auto enumerator = std::make_shared<TEnumerator>(std::move(array));
    EXPECT_FALSE(watch.expired());
    EXPECT_THAT(drain(*enumerator), ElementsAre("a", "b"));
    enumerator.reset();
    EXPECT_TRUE(watch.expired());
}

// A collection that hands out snapshots of its items, as copy-on-write
// collections do: changes after GetEnumerator do not reach the enumerator.
class TSnapshotList final : public IGenericEnumerable<std::string> {
public:
    void add(std::string item) {
        // Copies the whole array, changes the copy and then swaps the pointer. Enumerators given
        // out before hold the old array, which is never modified.
        auto next = std::make_shared<std::vector<std::string>>(*FItems);
        next->push_back(std::move(item));
        FItems = std::move(next);
    }
    std::shared_ptr<IGenericEnumerator<std::string>> GetEnumerator() const override {
        // Shares the current array without copying it; the next add replaces FItems and leaves
        // this one alone.
        return std::make_shared<TEnumerator>(FItems);
    }

private:
    // Begins with an empty array and not null, because add dereferences it.
    std::shared_ptr<const std::vector<std::string>> FItems =
        std::make_shared<const std::vector<std::string>>();
};

TEST(GenericArrayEnumeratorTest, WalksASnapshotWhileTheCollectionChanges) {
    TSnapshotList list;
    list.add("a");
    list.add("b");
    const auto enumerator = list.GetEnumerator();
    ASSERT_TRUE(enumerator->MoveNext());
    // Added in mid-walk: the enumerator was made with a and b and ends after b, while one made
    // later sees c.
    list.add("c");
    EXPECT_EQ(enumerator->GetCurrent(), "a");
    ASSERT_TRUE(enumerator->MoveNext());
    EXPECT_EQ(enumerator->GetCurrent(), "b");
    EXPECT_FALSE(enumerator->MoveNext());

    const auto fresh = list.GetEnumerator();
    EXPECT_THAT(drain(*fresh), ElementsAre("a", "b", "c"));
}

TEST(GenericArrayEnumeratorTest, OtherElementTypes) {
    TGenericArrayEnumerator<int> enumerator(
        std::make_shared<const std::vector<int>>(std::vector<int>{3, 1, 2}));
    std::vector<int> items;
    while (enumerator.MoveNext()) items.push_back(enumerator.GetCurrent());
    EXPECT_THAT(items, ElementsAre(3, 1, 2));
}

}  // namespace
