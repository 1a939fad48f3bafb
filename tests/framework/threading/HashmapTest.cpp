// The copy-on-write hash map: its operations, its comparer across writes, and
// readers that run while writers publish.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/lang/AsciiText.h"
#include "framework/lang/EqualityComparer.h"
#include "framework/lang/Exceptions.h"
#include "framework/threading/Hashmap.h"
#include "tests/support/Latch.h"

namespace {

using Quendo::System::EListError;
using Quendo::System::AsciiText::equalsIgnoringAsciiCase;
using Quendo::System::AsciiText::lowerAsciiText;
using Quendo::System::Lang::Collections::TEqualityComparer;
using Quendo::System::Threading::COW::Hashmap::ICOWHashmap;
using Quendo::System::Threading::COW::Hashmap::TCOWHashmap;
using testing::IsEmpty;
using testing::StrEq;
using testing::ThrowsMessage;
using testing::UnorderedElementsAre;

using TStringMap = TCOWHashmap<std::string, int>;

// Both functions fold case, because keys that compare equal must hash equal: "Logger" and "LOGGER"
// are both hashed as "logger". Folding in the comparison alone would let them land in different
// buckets and never meet.
TEqualityComparer<std::string> caseInsensitive() {
    return {
        [](const std::string& a, const std::string& b) { return equalsIgnoringAsciiCase(a, b); },
        [](const std::string& key) { return std::hash<std::string>{}(lowerAsciiText(key)); }};
}

class IThing {
public:
    virtual ~IThing() = default;
    virtual int id() const = 0;
};
class TThing final : public IThing {
public:
    explicit TThing(int id) : FId(id) {}
    int id() const override { return FId; }

private:
    int FId;
};

TEST(COWHashmapTest, ReadersAnswerFromTheCurrentContents) {
    auto map = TStringMap::Create();
    map->add("one", 1);
    map->add("two", 2);

    EXPECT_EQ(map->size(), 2u);
    EXPECT_EQ(map->get("one"), 1);
    EXPECT_TRUE(map->contains("two"));
    EXPECT_FALSE(map->contains("Two"));  // default comparer is case-sensitive
    // A missing key yields the value type's default instead of raising, and the key list below
    // shows that asking did not insert it.
    EXPECT_EQ(map->get("three"), 0);

    // Starts at a value that is not in the map, so the reset to 0 on a miss is told apart from an
    // untouched variable.
    int value = 99;
    EXPECT_TRUE(map->tryGet("two", value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(map->tryGet("three", value));
    EXPECT_EQ(value, 0);

    EXPECT_THAT(map->keysToArray(), UnorderedElementsAre("one", "two"));
    EXPECT_THAT(map->valuesToArray(), UnorderedElementsAre(1, 2));
}

TEST(COWHashmapTest, KeysAndValuesComeInTheSameOrder) {
    auto map = TCOWHashmap<int, int>::Create();
    for (int i = 0; i < 50; ++i) map->add(i, i * 7);
    const auto keys = map->keysToArray();
    const auto values = map->valuesToArray();
    ASSERT_EQ(keys.size(), 50u);
    ASSERT_EQ(values.size(), 50u);
    // The order itself is unspecified, so only the pairing is checked: wherever key 6 stands, 42
    // must stand at the same index of the other array.
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(values[i], keys[i] * 7);
}

TEST(COWHashmapTest, AddOfAPresentKeyRaisesAndKeepsTheOldValue) {
    auto map = TStringMap::Create();
    map->add("key", 1);
    EXPECT_THAT([&] { map->add("key", 2); },
                ThrowsMessage<EListError>(StrEq("Duplicates not allowed")));
    EXPECT_EQ(map->get("key"), 1);
    EXPECT_EQ(map->size(), 1u);

    // One call for each path: "key" exists and is replaced, "other" is new and is inserted.
    map->addOrSetValue("key", 3);
    map->addOrSetValue("other", 4);
    EXPECT_EQ(map->get("key"), 3);
    EXPECT_EQ(map->get("other"), 4);
}

TEST(COWHashmapTest, RemoveAndClearAcceptWhatIsNotThere) {
    auto map = TStringMap::Create();
    map->clear();
    map->remove("absent");
    EXPECT_EQ(map->size(), 0u);

    map->add("a", 1);
    map->add("b", 2);
    map->remove("a");
    // The second removal finds nothing and must leave "b" alone.
    map->remove("a");
    EXPECT_THAT(map->keysToArray(), UnorderedElementsAre("b"));
    map->clear();
    EXPECT_THAT(map->keysToArray(), IsEmpty());
}

TEST(COWHashmapTest, AbsentInterfaceValueIsAnEmptyReference) {
    auto map = TCOWHashmap<std::string, std::shared_ptr<IThing>>::Create();
    map->add("present", std::make_shared<TThing>(7));

    EXPECT_EQ(map->get("present")->id(), 7);
    EXPECT_EQ(map->get("absent"), nullptr);

    // Holds an object beforehand, so the null afterwards proves that a miss clears the caller's
    // reference.
    std::shared_ptr<IThing> out = std::make_shared<TThing>(1);
    EXPECT_FALSE(map->tryGet("absent", out));
    EXPECT_EQ(out, nullptr);
}

TEST(COWHashmapTest, CollectionConstructorKeepsTheLastValueOfARepeatedKey) {
    auto map =
        TStringMap::Create(std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 2}, {"a", 3}});
    // The repeated "a" overwrites 1 with 3 and adds no entry. Unlike add, the constructor does not
    // raise on a duplicate.
    EXPECT_EQ(map->size(), 2u);
    EXPECT_EQ(map->get("a"), 3);
}

// Every constructor that takes a comparer keeps it through any number of writes,
// clear included.
TEST(COWHashmapTest, ComparerSurvivesEveryWrite) {
    using TFactory = std::function<std::shared_ptr<ICOWHashmap<std::string, int>>()>;
    // Held as functions so that each map is built inside its own loop pass, under the trace that
    // names the constructor.
    const std::vector<std::pair<const char*, TFactory>> factories = {
        {"comparer", [] { return TStringMap::Create(caseInsensitive()); }},
        {"capacity and comparer",
         [] { return TStringMap::Create(std::size_t{64}, caseInsensitive()); }},
        {"collection and comparer",
         [] {
             return TStringMap::Create(std::vector<std::pair<std::string, int>>{{"Seed", 0}},
                                       caseInsensitive());
         }},
    };
    for (const auto& [name, create] : factories) {
        SCOPED_TRACE(name);
        auto map = create();
        // Clearing before the first add drops "Seed" from the third map, so the size of 1 expected
        // below fits all three. It also puts the comparer through a clear before it has been used
        // for any add.
        map->clear();
        map->add("Logger", 1);
        EXPECT_THROW(map->add("LOGGER", 2), EListError);
        // Must find "Logger" and replace its value. A map that had fallen back to case-sensitive
        // comparison would hold two entries here.
        map->addOrSetValue("logger", 3);
        EXPECT_EQ(map->size(), 1u);
        EXPECT_EQ(map->get("LoGgEr"), 3);

        map->clear();
        map->add("Second", 4);
        // Removal has to look the key up through the same comparer, otherwise "Second" would
        // remain and the size would be 1.
        map->remove("SECOND");
        EXPECT_EQ(map->size(), 0u);
        map->add("Third", 5);
        EXPECT_TRUE(map->contains("THIRD"));
    }
}

TEST(COWHashmapTest, AWriteThatFailsPublishesNothingAndReleasesTheWriterLock) {
    // The exception comes from the hash function, so it surfaces in the middle of a write. Other
    // keys behave normally, which lets the same map be used again afterwards.
    TEqualityComparer<std::string> picky{
        [](const std::string& a, const std::string& b) { return a == b; },
        [](const std::string& key) {
            if (key == "bad") throw std::runtime_error("unhashable");
            return std::hash<std::string>{}(key);
        }};
    auto map = TStringMap::Create(picky);
    map->add("good", 1);

    EXPECT_THROW(map->add("bad", 2), std::runtime_error);
    EXPECT_THROW(map->addOrSetValue("bad", 2), std::runtime_error);
    EXPECT_THAT(map->keysToArray(), UnorderedElementsAre("good"));

    map->add("fine", 3);  // would wait forever if the failed writes kept the lock
    EXPECT_THAT(map->keysToArray(), UnorderedElementsAre("good", "fine"));
}

// Set on the thread whose next key comparison or hash should pause.
thread_local bool tPauseInComparer = false;

// A reader stopped in the middle of a look-up holds no lock that a writer waits for,
// and finishes on the snapshot it started with.
TEST(COWHashmapTest, AReaderInsideALookUpKeepsItsSnapshotWhileAWriterAdds) {
    // The two latches fix the order: the reader enters the comparer, the writer adds, then the
    // reader resumes. They are declared before the map because its comparer refers to them.
    Quendo::Testing::TLatch readerInside(1);
    Quendo::Testing::TLatch writerDone(1);
    const auto pauseOnce = [&] {
        if (!tPauseInComparer) return;
        // Cleared before blocking, so only the reader's first comparer call pauses. The flag is
        // per thread, so the main thread's own calls through the same comparer pass straight
        // through.
        tPauseInComparer = false;
        readerInside.count_down();
        writerDone.wait();
    };
    // Either function may be the first one a look-up calls, so both can pause.
    const auto equals = [pauseOnce](const std::string& a, const std::string& b) {
        pauseOnce();
        return a == b;
    };
    const auto hash = [pauseOnce](const std::string& key) {
        pauseOnce();
        return std::hash<std::string>{}(key);
    };
    const TEqualityComparer<std::string> pausing{equals, hash};
    auto map = TStringMap::Create(pausing);
    map->add("early", 1);

    // Starts as the wrong answer, so the final check passes only if the look-up stored its result.
    bool readerSawLate = true;
    std::thread reader([&] {
        tPauseInComparer = true;
        readerSawLate = map->contains("late");
    });
    readerInside.wait();
    map->add("late", 2);
    // The reader is still paused here, so the new key is visible to this thread while the older
    // look-up is unfinished.
    EXPECT_TRUE(map->contains("late"));
    writerDone.count_down();
    reader.join();

    EXPECT_FALSE(readerSawLate);
    EXPECT_THAT(map->keysToArray(), UnorderedElementsAre("early", "late"));
}

// Two writers add their own runs of keys while readers look on. Every snapshot a
// reader sees must hold, for each writer, exactly a prefix of its run (no write
// half applied, none lost), with the right values, and the size never shrinks.
TEST(COWHashmapTest, ReadersRacingWritersSeeOnlyWholeSnapshots) {
    constexpr int WRITERS = 2;
    constexpr int READERS = 3;
    constexpr int KEYS_PER_WRITER = 300;
    auto map = TCOWHashmap<int, int>::Create();
    std::atomic<bool> writing{true};
    std::atomic<int> faults{0};

    std::vector<std::thread> readers;
    for (int r = 0; r < READERS; ++r) {
        readers.emplace_back([&] {
            std::size_t lastSize = 0;
            bool last = false;
            while (!last) {
                // Read before the snapshot is taken. A reader that finds writing finished still
                // makes one full pass, which therefore covers the final contents.
                last = !writing.load();
                const auto keys = map->keysToArray();
                // The writers here only add, so a smaller snapshot than the previous one means an
                // entry was lost.
                if (keys.size() < lastSize) ++faults;
                lastSize = keys.size();
                std::vector<int> count(WRITERS, 0);
                std::vector<int> highest(WRITERS, -1);
                for (int key : keys) {
                    // Keys encode their writer and position: 450 / 300 is writer 1, and 450 % 300
                    // is position 150 in its run.
                    const int writer = key / KEYS_PER_WRITER;
                    ++count[writer];
                    highest[writer] = std::max(highest[writer], key % KEYS_PER_WRITER);
                    // This reads the current map, which may be newer than the snapshot. It is
                    // still a valid check because keys are not removed or changed once added.
                    if (map->get(key) != key * 3) ++faults;
                }
                for (int w = 0; w < WRITERS; ++w) {
                    // Positions 0 to 4 give a highest of 4 and a count of 5, which match. If
                    // position 2 were missing the count would be 4. A writer that has published
                    // nothing gives -1 + 1 = 0 and also matches.
                    if (highest[w] + 1 != count[w]) ++faults;
                }
            }
        });
    }
    Quendo::Testing::TLatch start(WRITERS);
    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w) {
        // w is captured by value because the loop changes it while the threads run. The other
        // captures outlive the threads, which are joined below.
        writers.emplace_back([&, w] {
            start.arrive_and_wait();
            for (int i = 0; i < KEYS_PER_WRITER; ++i) {
                const int key = w * KEYS_PER_WRITER + i;
                map->add(key, key * 3);
            }
        });
    }
    for (auto& t : writers) t.join();
    // Cleared only after the writers are joined, so the last pass of each reader sees all 600
    // keys.
    writing = false;
    for (auto& t : readers) t.join();

    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(map->size(), static_cast<std::size_t>(WRITERS * KEYS_PER_WRITER));
}

// Writers that replace and remove values while readers take them out: a reader
// either misses a key or gets a value that was stored for it.
TEST(COWHashmapTest, ReadersRacingReplacingWritersGetStoredValuesOnly) {
    constexpr int ROUNDS = 400;
    auto map = TCOWHashmap<std::string, std::shared_ptr<IThing>>::Create();
    map->add("slot", std::make_shared<TThing>(0));
    std::atomic<bool> writing{true};
    std::atomic<int> faults{0};

    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            bool last = false;
            while (!last) {
                last = !writing.load();
                // Fresh and null on each pass, so the miss branch can require that it is null
                // after the call.
                std::shared_ptr<IThing> thing;
                if (map->tryGet("slot", thing)) {
                    // Stored ids run from 0 to 399. The id is read through the reader's own
                    // reference, so the object has to outlive its replacement in the map.
                    if (thing == nullptr || thing->id() < 0 || thing->id() >= ROUNDS) ++faults;
                } else if (thing != nullptr) {
                    ++faults;
                }
            }
        });
    }
    std::thread writer([&] {
        for (int i = 1; i < ROUNDS; ++i) {
            // Every third round removes and adds again, leaving a gap in which readers may miss
            // the key. The other rounds replace in one write: round 3 opens a gap, round 4 does
            // not.
            if (i % 3 == 0) {
                map->remove("slot");
                map->add("slot", std::make_shared<TThing>(i));
            } else {
                map->addOrSetValue("slot", std::make_shared<TThing>(i));
            }
        }
    });
    writer.join();
    writing = false;
    for (auto& t : readers) t.join();

    EXPECT_EQ(faults.load(), 0);
    // The last round is 399, a multiple of 3, so the final value arrives through the remove and
    // add path.
    EXPECT_EQ(map->get("slot")->id(), ROUNDS - 1);
}

}  // namespace
