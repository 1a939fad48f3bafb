// Managed thread-local objects of every kind: one object per thread, created on
// first use, freed when the thread ends, by finalize and by destruction, each
// exactly once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/lang/Exceptions.h"
#include "framework/threading/BaseObjectTLS.h"
#include "framework/threading/MultiplexedTLS.h"
#include "framework/threading/ObjectMultiplexedTLS.h"
#include "framework/threading/ObjectTLS.h"
#include "framework/threading/TLS.h"
#include "tests/framework/threading/OtherThread.h"
#include "tests/support/Latch.h"

namespace {

namespace TLS = Quendo::System::Windows::ThreadLocalStorage::TLS;
namespace BaseObjectTLS = Quendo::System::Windows::ThreadLocalStorage::BaseObjectTLS;
namespace ObjectTLS = Quendo::System::Windows::ThreadLocalStorage::ObjectTLS;
namespace ObjectMultiplexedTLS = Quendo::System::Windows::ThreadLocalStorage::ObjectMultiplexedTLS;
using Quendo::System::EArgumentNilException;
using Quendo::System::Windows::ThreadLocalStorage::MultiplexedTLS::TMultiplexedThreadLocalStorage;
using Quendo::Tests::onOtherThread;
using testing::StrEq;
using testing::ThrowsMessage;
using TLS::EThreadLocalStorageException;
using TLS::IThreadLocal;
using TLS::TThreadLocalStorage;

// Counts its constructions and destructions; the counts are process-wide, so tests
// compare differences.
struct TProbe {
    // Atomic because probes are made and freed on several threads at once.
    static inline std::atomic<int> created{0};
    static inline std::atomic<int> freed{0};
    TProbe() { created.fetch_add(1); }
    ~TProbe() { freed.fetch_add(1); }
    // A copy would be counted when freed but not when created, which would upset the balance the
    // tests rely on.
    TProbe(const TProbe&) = delete;
    TProbe& operator=(const TProbe&) = delete;
};

// The two counters are loaded one after the other, so the difference is exact only while no other
// thread is creating or freeing probes.
int probesAlive() {
    return TProbe::created.load() - TProbe::freed.load();
}

std::shared_ptr<TProbe> newProbe() {
    return std::make_shared<TProbe>();
}

// One kind of managed object under test: the name becomes the suffix of the test name, create
// builds a fresh instance, and finalizedMessage is the exact text expected from getValue after
// finalize.
struct TKind {
    std::string name;
    std::function<std::shared_ptr<IThreadLocal<TProbe*>>()> create;
    std::string finalizedMessage;
};

// These strings are copied into KINDS during its initialisation, so they must stay defined above
// it: variables of one source file are initialised in order of definition.
const std::string OWN_KEY_FINALIZED = "Thread local storage is already finalized";
const std::string MULTIPLEXED_FINALIZED = "Instance is already finalized";

const std::vector<TKind> KINDS = {
    {"ArbitraryObject",
     [] { return std::make_shared<ObjectTLS::TThreadLocalArbitraryObject<TProbe>>(newProbe); },
     OWN_KEY_FINALIZED},
    {"MultiplexedArbitraryObject",
     [] {
         return std::make_shared<
             ObjectMultiplexedTLS::TMultiplexedThreadLocalArbitraryObject<TProbe>>(newProbe);
     },
     MULTIPLEXED_FINALIZED},
    {"MultiplexedObject",
     [] { return std::make_shared<ObjectMultiplexedTLS::TMultiplexedThreadLocalObject<TProbe>>(); },
     MULTIPLEXED_FINALIZED},
    {"SuppliedOverGivenSlot",
     [] {
         // The slot is passed in from outside. The message expected after finalize goes with the
         // type of that slot: the own-key text here, the multiplexed text for the kind below.
         return std::make_shared<BaseObjectTLS::TSuppliedThreadLocalManagedObject<TProbe>>(
             std::make_shared<TThreadLocalStorage>(), newProbe);
     },
     OWN_KEY_FINALIZED},
    {"ZeroArgOverGivenMultiplexedSlot",
     [] {
         return std::make_shared<BaseObjectTLS::TZeroArgThreadLocalManagedObject<TProbe>>(
             std::make_shared<TMultiplexedThreadLocalStorage>());
     },
     MULTIPLEXED_FINALIZED},
};

class ManagedObjectTest : public testing::TestWithParam<TKind> {};

// Threads that took their object and wait until released, so that they are alive
// while the test looks at the objects.
class TWaitingThreads {
public:
    // Returns only when every thread has taken its object. From then on objects() can be read
    // without a lock, and the threads no longer touch the object passed in, so a test may destroy
    // it while they wait.
    TWaitingThreads(int count, IThreadLocal<TProbe*>& object) : FTaken(count), FObjects(count) {
        for (int t = 0; t < count; ++t) {
            FThreads.emplace_back([this, &object, t] {
                // Each thread writes only its own element of a vector already at full size, so the
                // writes do not collide. Counting down FTaken makes them visible to the
                // constructor's thread.
                FObjects[t] = object.getValue();
                FSameOnSecondCall = FSameOnSecondCall && object.getValue() == FObjects[t];
                FTaken.count_down();
                FRelease.wait();
            });
        }
        FTaken.wait();
    }
    ~TWaitingThreads() { end(); }

    const std::vector<TProbe*>& objects() const { return FObjects; }
    bool sameOnSecondCall() const { return FSameOnSecondCall; }
    void end() {
        FRelease.count_down();
        for (auto& thread : FThreads) {
            if (thread.joinable()) thread.join();
        }
    }

private:
    Quendo::Testing::TLatch FTaken;
    Quendo::Testing::TLatch FRelease{1};
    std::vector<TProbe*> FObjects;
    std::atomic<bool> FSameOnSecondCall{true};
    std::vector<std::thread> FThreads;
};

TEST_P(ManagedObjectTest, EachThreadGetsItsOwnObjectOnFirstUse) {
    const auto object = GetParam().create();
    // Read before the first getValue, as the object is created on first use and not by create().
    const int before = TProbe::created.load();
    TProbe* mine = object->getValue();
    EXPECT_EQ(object->getValue(), mine);
    EXPECT_EQ(TProbe::created.load() - before, 1);

    // The three threads are still alive when their pointers are compared. Had they ended, a freed
    // address could be used again and two threads could seem to share an object.
    TWaitingThreads threads(3, *object);
    EXPECT_TRUE(threads.sameOnSecondCall());
    std::set<TProbe*> distinct(threads.objects().begin(), threads.objects().end());
    distinct.insert(mine);
    // Three waiting threads plus the test's own thread make four objects.
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_EQ(TProbe::created.load() - before, 4);
}

TEST_P(ManagedObjectTest, AThreadsObjectIsFreedWhenTheThreadEnds) {
    const auto object = GetParam().create();
    // The test thread's object is created before the count is taken, so the checks also show that
    // another thread's end leaves it alone.
    object->getValue();
    const int alive = probesAlive();
    // The freed count is read on the other thread while its object still exists, so the one
    // further free seen below comes from the end of that thread.
    const int freedOnThread = onOtherThread([&] {
        object->getValue();
        return TProbe::freed.load();
    });
    EXPECT_EQ(probesAlive(), alive);
    EXPECT_EQ(TProbe::freed.load() - freedOnThread, 1);
}

TEST_P(ManagedObjectTest, FinalizeFreesTheObjectsOfAllThreadsOnce) {
    const auto object = GetParam().create();
    const int alive = probesAlive();
    object->getValue();
    {
        TWaitingThreads threads(3, *object);
        // This thread has ended before the count, so its object is already gone: the test thread
        // and the three waiting threads account for the four, not five.
        std::thread([&] { object->getValue(); }).join();
        EXPECT_EQ(probesAlive(), alive + 4);

        // Called on one thread, yet it must free the objects of the waiting threads too, while
        // those threads are still running.
        object->finalize();
        EXPECT_EQ(probesAlive(), alive);
        EXPECT_NO_THROW(object->finalize());
    }  // the waiting threads end after finalize and free nothing twice
    EXPECT_EQ(probesAlive(), alive);
    EXPECT_THAT([&] { object->getValue(); },
                ThrowsMessage<EThreadLocalStorageException>(StrEq(GetParam().finalizedMessage)));
}

TEST_P(ManagedObjectTest, DestructionFreesEveryObject) {
    auto object = GetParam().create();
    const int alive = probesAlive();
    object->getValue();
    TWaitingThreads threads(2, *object);
    // One object for the test thread and two for the waiting threads.
    EXPECT_EQ(probesAlive(), alive + 3);
    // Drops the only reference, so the managed object is destroyed while two threads that used it
    // are still alive.
    object.reset();
    EXPECT_EQ(probesAlive(), alive);
    // The threads now end after their objects are gone. An unchanged count shows that thread end
    // frees nothing a second time.
    threads.end();
    EXPECT_EQ(probesAlive(), alive);
}

TEST_P(ManagedObjectTest, ObjectsCannotBeReplaced) {
    const auto object = GetParam().create();
    // Lives on the stack, so the managed object must not become its owner. setValue has to refuse
    // it, and the probe is then destroyed once, here.
    TProbe probe;
    EXPECT_THAT([&] { object->setValue(&probe); },
                ThrowsMessage<EThreadLocalStorageException>(
                    StrEq("Failed to set thread local object value of managed instance")));
}

// GoogleTest accepts only letters, digits and underscores in these suffixes, so the names in KINDS
// must keep to them, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Kinds, ManagedObjectTest, testing::ValuesIn(KINDS),
                         [](const auto& kind) { return kind.param.name; });

TEST(ManagedObjectConstructionTest, MissingDependenciesAreRefused) {
    const auto slot = std::make_shared<TThreadLocalStorage>();
    // Each case builds its object inside the callable, so the exception leaves through the call
    // that the matcher makes. A null slot and an empty supplier have different messages.
    const struct {
        std::function<void()> construct;
        const char* message;
    } cases[] = {
        {[] { BaseObjectTLS::TZeroArgThreadLocalManagedObject<TProbe> object(nullptr); },
         "dependency is not assigned"},
        {[] { BaseObjectTLS::TSuppliedThreadLocalManagedObject<TProbe> object(nullptr, newProbe); },
         "dependency is not assigned"},
        {[&] { BaseObjectTLS::TSuppliedThreadLocalManagedObject<TProbe> object(slot, {}); },
         "supplier is not assigned"},
        {[] { ObjectTLS::TThreadLocalArbitraryObject<TProbe> object({}); },
         "supplier is not assigned"},
        {[] { ObjectMultiplexedTLS::TMultiplexedThreadLocalArbitraryObject<TProbe> object({}); },
         "supplier is not assigned"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(c.construct, ThrowsMessage<EArgumentNilException>(StrEq(c.message)));
    }
    // A refused construction does not take the slot over.
    int value = 0;
    // The slot is the one handed to the refused construction with the empty supplier. It must
    // still take and return a plain pointer.
    slot->setValue(&value);
    EXPECT_EQ(slot->getValue(), &value);
}

TEST(ManagedObjectCreationTest, AFailedCreationIsTriedAgainOnTheNextUse) {
    int calls = 0;
    // The supplier raises on its first call only. The failure must leave nothing stored, so the
    // second getValue calls it again, and the third returns the stored object. That makes two
    // calls in all and one live probe.
    ObjectMultiplexedTLS::TMultiplexedThreadLocalArbitraryObject<TProbe> object([&] {
        if (++calls == 1) throw std::runtime_error("not yet");
        return newProbe();
    });
    const int alive = probesAlive();
    EXPECT_THAT([&] { object.getValue(); }, ThrowsMessage<std::runtime_error>(StrEq("not yet")));
    TProbe* created = object.getValue();
    EXPECT_NE(created, nullptr);
    EXPECT_EQ(object.getValue(), created);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(probesAlive(), alive + 1);
}

TEST(ManagedObjectConcurrencyTest, ObjectsComeAndGoWhileThreadsComeAndGo) {
    // Short-lived objects on short-lived threads, all at once: every object is
    // freed once, by its thread's end or by its object's destruction.
    const int alive = probesAlive();
    ObjectMultiplexedTLS::TMultiplexedThreadLocalObject<TProbe> shared;
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 50;
    Quendo::Testing::TLatch start(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int round = 0; round < ROUNDS; ++round) {
                ObjectMultiplexedTLS::TMultiplexedThreadLocalObject<TProbe> ownObject;
                ownObject.getValue();
                shared.getValue();
                std::thread([&] {
                    ownObject.getValue();
                    shared.getValue();
                }).join();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(probesAlive(), alive);
}

}  // namespace
