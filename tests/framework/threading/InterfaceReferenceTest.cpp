// The snapshot holder: replacing the reference, and the lifetime of replaced objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/threading/InterfaceReference.h"

namespace {

using Quendo::System::Lang::Synchronization::InterfaceReference::TSynchronizedInterfaceRef;

TEST(SynchronizedInterfaceRefTest, HoldsNothingUntilSet) {
    TSynchronizedInterfaceRef<const std::string> holder;
    EXPECT_EQ(holder.getValue(), nullptr);

    // make_shared builds a const string, so what a reader gets can only be swapped for another
    // object, not edited in place.
    holder.setValue(std::make_shared<const std::string>("first"));
    EXPECT_EQ(*holder.getValue(), "first");
}

TEST(SynchronizedInterfaceRefTest, AReaderKeepsTheReplacedObjectAliveUntilItLetsGo) {
    auto first = std::make_shared<const std::string>("first");
    // The weak pointer observes the string without owning it, so it expires exactly when the last
    // shared owner lets go.
    std::weak_ptr<const std::string> watch = first;
    // Moving leaves the holder as the sole owner. A copy kept in first would hold the string alive
    // and the expiry check at the end would fail.
    TSynchronizedInterfaceRef<const std::string> holder(std::move(first));

    auto reader = holder.getValue();
    holder.setValue(std::make_shared<const std::string>("second"));
    EXPECT_EQ(*reader, "first");
    EXPECT_EQ(*holder.getValue(), "second");
    EXPECT_FALSE(watch.expired());

    reader.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(SynchronizedInterfaceRefTest, ReplacedObjectWithoutReadersIsReleasedBySetValue) {
    auto first = std::make_shared<const std::string>("first");
    std::weak_ptr<const std::string> watch = first;
    TSynchronizedInterfaceRef<const std::string> holder(std::move(first));

    // Setting null drops the holder's reference, the last one here. The expiry is checked before
    // any further call on the holder, so setValue itself must do the release.
    holder.setValue(nullptr);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(holder.getValue(), nullptr);
}

}  // namespace
