// Resource bundles: keys in any letter case, typed lookups, children, a load that
// fails and is retried, and the locator's answers for registered classes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/security/ResourceBundle.h"
#include "framework/security/ResourceBundleLocator.h"

namespace {

using Quendo::Common::ResourceBundle::Bundle::TResourceBundle;
using Quendo::Common::ResourceBundle::Common::EMissingResourceException;
using Quendo::Common::ResourceBundle::Common::EResourceBundleException;
using Quendo::Common::ResourceBundle::Common::EResourceTypeMismatch;
using Quendo::Common::ResourceBundle::Common::IResourceBundle;
using Quendo::Common::ResourceBundle::Common::TBytes;
using Quendo::Common::ResourceBundle::Locator::locateResourceBundle;
using Quendo::Common::ResourceBundle::Locator::TClassRegistration;
using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

// A bundle whose load runs a function of the test.
class TTestBundle final : public TResourceBundle {
public:
    using TLoader = std::function<void(TTestBundle&)>;
    // The loader is kept and runs again on every load, so whatever a lambda captures by reference
    // must outlive the bundle.
    explicit TTestBundle(TLoader loader) : FLoader(std::move(loader)) {}

    // Meant to be called by the loader while a load runs. The type wrapped here is the one the
    // typed getters check later: a text answers getString, and getBytes on it throws.
    void add(const std::string& key, const std::string& value) {
        addValue(key, std::make_shared<const TResourceValue<std::string>>(value));
    }
    void addBytes(const std::string& key, const TBytes& value) {
        addValue(key, std::make_shared<const TResourceValue<TBytes>>(value));
    }
    // Hands the null on unchanged, so that the refusal comes from the load itself.
    void addNull(const std::string& key) { addValue(key, nullptr); }
    void addChild(std::shared_ptr<IResourceBundle> child) { addBundle(std::move(child)); }
    int loads = 0;

protected:
    void loadValues() override {
        // Counted before the loader runs, so a load that throws counts too; the retry test relies
        // on this when it expects 2.
        ++loads;
        FLoader(*this);
    }

private:
    TLoader FLoader;
};

// Bundle classes known to the locator by name.
class TLocatableBundle final : public TResourceBundle {
protected:
    void loadValues() override {
        addValue("Greeting", std::make_shared<const TResourceValue<std::string>>("hello"));
    }
};
class TNotABundle {};
class TFailingBundle final : public TResourceBundle {
public:
    // Throwing from the constructor gives the locator a real exception to wrap, which the test
    // then looks for as the inner one.
    TFailingBundle() { throw EResourceBundleException("cannot be made"); }

protected:
    void loadValues() override {}
};

// These objects register their classes while the program's static objects are constructed, before
// a test runs, so the tests need no setup for the locator. Only this first class can be made by
// name; the other three lead to the three kinds of refusal.
const TClassRegistration<TLocatableBundle> locatable("Tests.ResourceBundle.TLocatableBundle");
const TClassRegistration<TNotABundle> notABundle("Tests.ResourceBundle.TNotABundle");
// The sole constructor of TTestBundle needs a loader. The class can therefore be registered, but
// the locator cannot make an instance from the name alone.
const TClassRegistration<TTestBundle> noDefaultConstructor("Tests.ResourceBundle.TTestBundle");
const TClassRegistration<TFailingBundle> failing("Tests.ResourceBundle.TFailingBundle");

TEST(ResourceBundleTest, KeysInAnyCaseAndTypedValues) {
    // Nothing is loaded yet at this point. The first lookup below runs the loader, and the later
    // ones answer from the table it filled.
    TTestBundle bundle([](TTestBundle& b) {
        b.add("KundenKuvoOnline", "first");
        b.add("URL.Stage.Name", "");
        b.addBytes("Blob", {1, 2});
        b.add("kundenkuvoonline", "second");  // the later value wins, the key keeps its place
    });
    EXPECT_EQ(bundle.getString("KUNDENKUVOONLINE"), "second");
    EXPECT_EQ(bundle.getString("url.stage.name"), "");
    EXPECT_EQ(bundle.getBytes("blob"), (TBytes{1, 2}));
    EXPECT_TRUE(bundle.containsKey("Blob"));
    // Keys come back in upper case and in the order of their first adding. Four adds give three
    // keys, because "kundenkuvoonline" falls on the first one.
    EXPECT_THAT(bundle.getKeys(), ElementsAre("KUNDENKUVOONLINE", "URL.STAGE.NAME", "BLOB"));
    // The message repeats the key as the caller spelled it, not in the upper case of the table.
    EXPECT_THAT([&] { bundle.getBytes("kundenKuvoOnline"); },
                ThrowsMessage<EResourceTypeMismatch>(
                    StrEq("kundenKuvoOnline is not from type TArray<System.Byte>")));
    EXPECT_THAT([&] { bundle.getString("Blob"); },
                ThrowsMessage<EResourceTypeMismatch>(StrEq("Blob is not from type string")));
    EXPECT_THAT(
        [&] { bundle.getString("Missing.Key"); },
        ThrowsMessage<EMissingResourceException>(StrEq("unknown resource value Missing.Key")));
    // All the lookups above, including the three that throw, were served by a single load. A key
    // that is missing or of another type is no reason to load again.
    EXPECT_EQ(bundle.loads, 1);
}

TEST(ResourceBundleTest, ChildrenAnswerWhatTheTableLacks) {
    auto child = std::make_shared<TTestBundle>([](TTestBundle& b) {
        b.add("Shared", "child");
        b.add("OnlyChild", "from child");
    });
    // The parent adds its own "Shared" before the child, and its own table is asked first, so the
    // child's value of that key stays hidden from getString.
    TTestBundle parent([&](TTestBundle& b) {
        b.add("Shared", "parent");
        b.addChild(child);
    });
    EXPECT_EQ(parent.getString("shared"), "parent");
    EXPECT_EQ(parent.getString("onlychild"), "from child");
    // containsKey looks only at the bundle's own table. It can deny a key for which getString
    // still gets an answer from a child, so it is no test for whether a lookup will succeed.
    EXPECT_FALSE(parent.containsKey("OnlyChild"));
    // The parent's own keys come first, then the child's. Duplicates are not merged, which is why
    // SHARED appears twice.
    EXPECT_THAT(parent.getKeys(), ElementsAre("SHARED", "SHARED", "ONLYCHILD"));
}

TEST(ResourceBundleTest, AFailedLoadLeavesNothingAndIsRetried) {
    // Captured by reference, so that one and the same loader fails on the first load and succeeds
    // on the second.
    bool fail = true;
    TTestBundle bundle([&](TTestBundle& b) {
        // Added before the throw, so the first load breaks off with one value already handed over.
        b.add("Partial", "kept only by a good load");
        if (fail) throw EResourceBundleException("source unavailable");
        b.add("Key", "value");
    });
    EXPECT_THROW(bundle.getString("Key"), EResourceBundleException);
    fail = false;
    EXPECT_EQ(bundle.getString("Key"), "value");
    // The loader added "Partial" in both runs, yet the key is listed once.
    EXPECT_THAT(bundle.getKeys(), ElementsAre("PARTIAL", "KEY"));
    EXPECT_EQ(bundle.loads, 2);
}

TEST(ResourceBundleTest, RefusedValues) {
    // The constructor does not throw, as the loader has not run yet; the refusal comes out of
    // getKeys, the first call that needs the table.
    TTestBundle emptyKey([](TTestBundle& b) { b.add("", "x"); });
    EXPECT_THAT([&] { emptyKey.getKeys(); },
                ThrowsMessage<EResourceBundleException>(StrEq("key is empty")));
    TTestBundle nullValue([](TTestBundle& b) { b.addNull("Key"); });
    EXPECT_THAT([&] { nullValue.getKeys(); },
                ThrowsMessage<EResourceBundleException>(StrEq("value is nil")));
}

TEST(ResourceBundleLocatorTest, MakesANewBundleOfARegisteredClass) {
    const auto first = locateResourceBundle("Tests.ResourceBundle.TLocatableBundle");
    const auto second = locateResourceBundle("Tests.ResourceBundle.TLocatableBundle");
    // Compares the pointers, not the contents: two calls with one name must give two separate
    // objects.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getString("GREETING"), "hello");
}

TEST(ResourceBundleLocatorTest, RefusedNames) {
    const auto error = [](const std::string& name, const std::string& message) {
        EXPECT_THAT([&] { locateResourceBundle(name); },
                    ThrowsMessage<EResourceBundleException>(StrEq(message)));
    };
    error("Tests.ResourceBundle.TUnknown", "Tests.ResourceBundle.TUnknown not found");
    error("Tests.ResourceBundle.TNotABundle",
          "Tests.ResourceBundle.TNotABundle is no resource bundle");
    // A class without a default constructor and one whose constructor throws end in the same
    // message form; the second also carries the cause.
    error("Tests.ResourceBundle.TTestBundle",
          "failed to create resource bundle Tests.ResourceBundle.TTestBundle");
    // Caught by hand instead of with the matcher, because the inner exception has to be checked as
    // well as the message.
    try {
        locateResourceBundle("Tests.ResourceBundle.TFailingBundle");
        // Without this line the test would pass if the call returned normally, as the checks stand
        // only in the handler.
        ADD_FAILURE() << "no exception";
    } catch (const EResourceBundleException& e) {
        EXPECT_EQ(e.getMessage(),
                  "failed to create resource bundle Tests.ResourceBundle.TFailingBundle");
        EXPECT_TRUE(e.getInnerException());
    }
}

}  // namespace
