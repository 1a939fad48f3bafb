/*
 * Checks the in-memory service locator: registering, resolving and pinning under a type, a GUID or
 * a name, then the typed forms, the one locator of the process, and use from several threads. The
 * typed suite runs the same tests for the three kinds of identifier through small traits structs.
 * Services are told apart by the number they carry, so a test can see which registration answered.
 * A pin cannot be taken back, which is why the tests that change a locator make their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/diagnostics/InMemoryServiceLocator.h"
#include "framework/diagnostics/ServiceLocator.h"
#include "tests/support/Latch.h"

namespace {

using Quendo::System::IInterface;
using Quendo::System::PTypeInfo;
using Quendo::System::TGUID;
using Quendo::System::typeInfoOf;
using Quendo::System::Utils::ServiceLocator::EArgumentException;
using Quendo::System::Utils::ServiceLocator::EServiceLocatorException;
using Quendo::System::Utils::ServiceLocator::getServiceLocator;
using Quendo::System::Utils::ServiceLocator::IServiceLocator;
using Quendo::System::Utils::ServiceLocator::InMemory::TInMemoryServiceLocator;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The number marks the instance: a test registers counters with different numbers and reads back
// which one was stored.
class ICounter : public IInterface {
public:
    virtual int getNumber() const = 0;
};
class IOther : public IInterface {};

class TCounter final : public ICounter {
public:
    explicit TCounter(int number) : FNumber(number) {}
    int getNumber() const override { return FNumber; }

private:
    int FNumber;
};
class TOther final : public IOther {};

}  // namespace

// A specialisation must stand in the namespace scope that encloses the template and before the
// first use that would instantiate it. That is why the unnamed namespace is closed here and opened
// again below.
template <>
struct Quendo::System::TInterfaceIdentity<ICounter> {
    static constexpr std::string_view guid = "{5D1C2B0A-0F3E-4E67-9A55-2E7B9C1D4A01}";
    static constexpr std::string_view qualifiedName = "Tests.ServiceLocator.ICounter";
};
template <>
struct Quendo::System::TInterfaceIdentity<IOther> {
    // Differs from the GUID of ICounter in the last digit, so a comparison that stops early would
    // confuse the two.
    static constexpr std::string_view guid = "{5D1C2B0A-0F3E-4E67-9A55-2E7B9C1D4A02}";
    static constexpr std::string_view qualifiedName = "Tests.ServiceLocator.IOther";
};

namespace {

std::shared_ptr<IInterface> counter(int number) {
    return std::make_shared<TCounter>(number);
}
// The service must be a non-null ICounter; otherwise the cast gives null and the call goes through
// it.
int numberOf(const std::shared_ptr<IInterface>& service) {
    return std::dynamic_pointer_cast<ICounter>(service)->getNumber();
}

// The three kinds of identifier, each with two identifiers that must not be confused.
struct TByType {
    static PTypeInfo id() { return typeInfoOf<ICounter>(); }
    static PTypeInfo otherId() { return typeInfoOf<IOther>(); }
};
struct TByGUID {
    static TGUID id() { return Quendo::System::guidOf<ICounter>(); }
    static TGUID otherId() { return Quendo::System::guidOf<IOther>(); }
};
struct TByName {
    static std::string id() { return "counter"; }
    // Names compare case-sensitively.
    static std::string otherId() { return "Counter"; }
};

// The test framework builds a new fixture for each test, so a service pinned in one test does not
// reach the next.
template <typename Kind>
class ServiceLocatorTest : public ::testing::Test {
protected:
    std::shared_ptr<IServiceLocator> FLocator = TInMemoryServiceLocator::Create();
};
using TKinds = ::testing::Types<TByType, TByGUID, TByName>;
TYPED_TEST_SUITE(ServiceLocatorTest, TKinds);

TYPED_TEST(ServiceLocatorTest, RegisteringAgainReplacesAndOtherIdentifiersStayUnknown) {
    // The fixture is a dependent base here, so its member is found only through this.
    auto& locator = *this->FLocator;
    locator.registerService(TypeParam::id(), counter(1));
    EXPECT_EQ(numberOf(locator.resolve(TypeParam::id())), 1);
    locator.registerService(TypeParam::id(), counter(2));
    EXPECT_EQ(numberOf(locator.resolve(TypeParam::id())), 2);

    std::shared_ptr<IInterface> found;
    ASSERT_TRUE(locator.tryResolve(TypeParam::id(), found));
    EXPECT_EQ(numberOf(found), 2);
    // The variable still holds counter 2 from the successful look-up. A failed one must clear it,
    // so that a caller cannot go on with an old service.
    EXPECT_FALSE(locator.tryResolve(TypeParam::otherId(), found));
    EXPECT_EQ(found, nullptr);
    EXPECT_THAT([&] { locator.resolve(TypeParam::otherId()); },
                ThrowsMessage<EServiceLocatorException>(StrEq("Service is not registered")));
}

TYPED_TEST(ServiceLocatorTest, PinnedServicesStayForGood) {
    auto& locator = *this->FLocator;
    // A pin needs a registered service; it does not reserve an identifier for later.
    EXPECT_THAT([&] { locator.pin(TypeParam::id()); },
                ThrowsMessage<EServiceLocatorException>(
                    StrEq("Failed to pin service. Service is not registered")));
    locator.registerService(TypeParam::id(), counter(1));
    locator.pin(TypeParam::id());
    // Pinning a second time is accepted and changes nothing.
    locator.pin(TypeParam::id());
    EXPECT_THAT([&] { locator.registerService(TypeParam::id(), counter(2)); },
                ThrowsMessage<EServiceLocatorException>(StrEq("Service is already pinned")));
    // A pinned identifier refuses both ways of registering, and counter 1 stays in place.
    EXPECT_THROW(locator.registerAndPin(TypeParam::id(), counter(3)), EServiceLocatorException);
    EXPECT_EQ(numberOf(locator.resolve(TypeParam::id())), 1);

    // The pin on the first identifier does not extend to the other one.
    locator.registerAndPin(TypeParam::otherId(), counter(4));
    EXPECT_THROW(locator.registerService(TypeParam::otherId(), counter(5)),
                 EServiceLocatorException);
    EXPECT_EQ(numberOf(locator.resolve(TypeParam::otherId())), 4);
}

TYPED_TEST(ServiceLocatorTest, AnEmptyInstanceIsRefusedAndNothingIsStored) {
    auto& locator = *this->FLocator;
    EXPECT_THAT([&] { locator.registerService(TypeParam::id(), nullptr); },
                ThrowsMessage<EArgumentException>(StrEq("Instance must be assigned")));
    // The combined form must refuse before it pins. If it pinned first, the registration at the
    // end of this test would throw.
    EXPECT_THROW(locator.registerAndPin(TypeParam::id(), nullptr), EArgumentException);
    EXPECT_THROW(locator.resolve(TypeParam::id()), EServiceLocatorException);
    // A refused registerAndPin pins nothing.
    locator.registerService(TypeParam::id(), counter(1));
}

TEST(ServiceLocatorArgumentsTest, AbsentTypeIdentityAndEmptyNameAreRefused) {
    const auto locator = TInMemoryServiceLocator::Create();
    EXPECT_THAT([&] { locator->registerService(PTypeInfo{}, counter(1)); },
                ThrowsMessage<EArgumentException>(
                    StrEq("Service identifier must be assigned: System.TypeInfo()")));
    // Writing std::string picks the overload for names, and the empty string reaches the check for
    // an assigned name.
    EXPECT_THAT([&] { locator->registerAndPin(std::string(), counter(1)); },
                ThrowsMessage<EArgumentException>(StrEq("Service name must not be empty")));
    // The identifier is checked before the instance.
    EXPECT_THAT([&] { locator->registerService(std::string(), nullptr); },
                ThrowsMessage<EArgumentException>(StrEq("Service name must not be empty")));
}

TEST(ServiceLocatorArgumentsTest, EachKindOfIdentifierHasItsOwnTable) {
    const auto locator = TInMemoryServiceLocator::Create();
    locator->registerService(typeInfoOf<ICounter>(), counter(1));
    locator->pin(typeInfoOf<ICounter>());
    std::shared_ptr<IInterface> found;
    // Neither the GUID nor the qualified name of the same interface leads to the entry made by
    // type. The pin on that entry does not block the registration under the GUID either.
    EXPECT_FALSE(locator->tryResolve(Quendo::System::guidOf<ICounter>(), found));
    EXPECT_FALSE(locator->tryResolve(std::string("Tests.ServiceLocator.ICounter"), found));
    locator->registerService(Quendo::System::guidOf<ICounter>(), counter(2));
    EXPECT_EQ(numberOf(locator->resolve(Quendo::System::guidOf<ICounter>())), 2);
}

TEST(ServiceLocatorTypedTest, TypedFormsUseTheTypeIdentityAndCheckTheInterface) {
    const auto locator = TInMemoryServiceLocator::Create();
    // Starts with an object, so that the check for null shows that the failed look-up cleared it.
    std::shared_ptr<ICounter> found = std::make_shared<TCounter>(0);
    EXPECT_FALSE(locator->tryResolve(found));
    EXPECT_EQ(found, nullptr);

    locator->registerService<ICounter>(std::make_shared<TCounter>(1));
    ASSERT_TRUE(locator->tryResolve(found));
    EXPECT_EQ(found->getNumber(), 1);
    // The typed registration is stored under the type identity, where the untyped look-up finds
    // the same object.
    EXPECT_EQ(numberOf(locator->resolve(typeInfoOf<ICounter>())), 1);

    // An object registered under the type that does not implement it is not answered.
    locator->registerService(typeInfoOf<ICounter>(), std::make_shared<TOther>());
    // The entry exists, but the object is a TOther. The typed look-up reports that as not found,
    // so the caller gets no pointer of the wrong type.
    EXPECT_FALSE(locator->tryResolve(found));
    EXPECT_EQ(found, nullptr);

    locator->registerAndPin<IOther>(std::make_shared<TOther>());
    EXPECT_THROW(locator->registerService<IOther>(std::make_shared<TOther>()),
                 EServiceLocatorException);
}

TEST(ServiceLocatorProcessTest, TheProcessHasOneLocator) {
    const auto locator = getServiceLocator();
    ASSERT_NE(locator, nullptr);
    EXPECT_EQ(getServiceLocator(), locator);
}

// One writer registers rising numbers under a name and under a type while three readers resolve
// both. A reader that sees a smaller number than before has been given an older service.
TEST(ServiceLocatorConcurrencyTest, ReadersSeeWholeServicesThatNeverGetOlder) {
    const auto locator = TInMemoryServiceLocator::Create();
    // Both entries must exist before the readers start: resolve throws for an unknown name, and an
    // exception that leaves a thread ends the process.
    locator->registerService(std::string("counter"), counter(0));
    locator->registerService<ICounter>(std::make_shared<TCounter>(0));
    constexpr int kReaders = 3;
    constexpr int kWrites = 300;
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    // The extra place is for the writing thread, which waits at the latch as well.
    Quendo::Testing::TLatch start(kReaders + 1);
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&] {
            start.arrive_and_wait();
            int lastByName = 0;
            int lastByType = 0;
            while (!done.load()) {
                const int byName = numberOf(locator->resolve(std::string("counter")));
                std::shared_ptr<ICounter> typed;
                // A failed look-up counts as -1, which is below the starting value 0 and so is
                // recorded as a failure.
                const int byType = locator->tryResolve(typed) ? typed->getNumber() : -1;
                if (byName < lastByName || byType < lastByType) ++failures;
                lastByName = byName;
                lastByType = byType;
            }
        });
    }
    start.arrive_and_wait();
    for (int i = 1; i <= kWrites; ++i) {
        locator->registerService(std::string("counter"), counter(i));
        locator->registerService<ICounter>(std::make_shared<TCounter>(i));
    }
    // Ends the readers' loops after the last write. They hold references to the locals of this
    // test and must be joined before it returns.
    done = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(numberOf(locator->resolve(std::string("counter"))), kWrites);
}

TEST(ServiceLocatorConcurrencyTest, RegistrationsRacingAPinNeverReplaceThePinnedService) {
    // A new locator for each round, since a pinned entry could not be raced again.
    for (int round = 0; round < 20; ++round) {
        const auto locator = TInMemoryServiceLocator::Create();
        locator->registerService(std::string("racy"), counter(0));
        constexpr int kWriters = 3;
        Quendo::Testing::TLatch start(kWriters + 1);
        std::vector<std::thread> writers;
        for (int w = 1; w <= kWriters; ++w) {
            writers.emplace_back([&, w] {
                start.arrive_and_wait();
                try {
                    // Has no end condition: the writer stops when registering throws, which
                    // happens once the service is pinned.
                    for (int i = 0;; ++i) {
                        // The number names the writer and its step: the sixth registration of
                        // writer 2 is 200005.
                        locator->registerService(std::string("racy"), counter(w * 100000 + i));
                    }
                } catch (const EServiceLocatorException&) {
                    // Pinned: this writer is done.
                }
            });
        }
        start.arrive_and_wait();
        // Comes before the joins, because the writers would otherwise never stop. Whatever service
        // is in place at this moment is the one that must stay.
        locator->pin(std::string("racy"));
        const int pinned = numberOf(locator->resolve(std::string("racy")));
        for (auto& writer : writers) writer.join();
        // Compared again after the writers have ended, so a registration that was under way during
        // the pin would show up here.
        ASSERT_EQ(numberOf(locator->resolve(std::string("racy"))), pinned) << "round " << round;
    }
}

}  // namespace
