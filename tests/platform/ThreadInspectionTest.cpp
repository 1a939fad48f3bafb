/*
 * Checks that the listing of the process's threads contains the calling thread and two parked
 * ones; further threads may appear in it without failing the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/ThreadInspection.h"
#include "tests/support/ParkedThreads.h"

namespace {

using Quendo::Platform::listThreadIds;
using Quendo::Testing::ownThreadId;
using Quendo::Testing::TParkedThreads;

// parked stays in scope throughout, which keeps its threads alive while they are listed.
TEST(ThreadInspectionTest, ListsTheLiveThreads) {
    TParkedThreads parked(2);
    const auto ids = listThreadIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), ownThreadId()), ids.end());
    for (const auto id : parked.ids()) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
}

}  // namespace
