/*
 * Checks the guard that counts how deeply a function runs inside itself, separately for each
 * context name and thread. A run beyond the threshold gives a default value or raises, depending
 * on a flag. The tests use the same context on the same thread, so each must leave its count at 0,
 * and several check this at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "framework/diagnostics/ReentrancyCheck.h"
#include "framework/lang/Exceptions.h"

namespace {

using Quendo::System::EArgumentNilException;
using Quendo::System::Utils::Reentrancy::Check::EReentrancyCheckException;
using Quendo::System::Utils::Reentrancy::Check::TReentrancyCheck;

const std::string CONTEXT = "ReentrancyCheckTest";

// Runs itself depth times under the guard and answers the count seen innermost.
int nest(int depth, std::uint32_t threshold, bool useDefault) {
    return TReentrancyCheck::execute<int>(
        CONTEXT,
        [=] {
            // The innermost run reads the count while the outer ones are still active, so a depth
            // of 3 reads 3.
            return depth <= 1
                       ? static_cast<int>(TReentrancyCheck::getReentrantInvocationCount(CONTEXT))
                       : nest(depth - 1, threshold, useDefault);
        },
        useDefault, [] { return -1; }, threshold);
}

TEST(ReentrancyCheckTest, CountsNestedRunsPerContextAndThread) {
    // The threshold is the highest count allowed, so three nested runs pass with a threshold of 3.
    EXPECT_EQ(nest(3, 3, false), 3);
    EXPECT_FALSE(TReentrancyCheck::isReentrant(CONTEXT));
    EXPECT_EQ(TReentrancyCheck::getReentrantInvocationCount(CONTEXT), 0U);

    TReentrancyCheck::execute<bool>(
        CONTEXT,
        [] {
            EXPECT_TRUE(TReentrancyCheck::isReentrant(CONTEXT));
            EXPECT_FALSE(TReentrancyCheck::isReentrant("other context"));
            // Starts at a value that cannot be the answer, so that 0 proves the other thread wrote
            // its own count.
            std::uint32_t onOtherThread = 99;
            std::thread([&] {
                onOtherThread = TReentrancyCheck::getReentrantInvocationCount(CONTEXT);
            }).join();
            EXPECT_EQ(onOtherThread, 0U);
            return true;
        },
        false, {}, 1);
}

TEST(ReentrancyCheckTest, CountIsRestoredWhenTheFunctionRaises) {
    // The exception passes through the guard with its own type, and the count is lowered on the
    // way out.
    EXPECT_THROW(
        TReentrancyCheck::execute<int>(
            CONTEXT, []() -> int { throw std::runtime_error("inner failure"); }, false, {}, 1),
        std::runtime_error);
    EXPECT_EQ(TReentrancyCheck::getReentrantInvocationCount(CONTEXT), 0U);
    // With a threshold of 1 this run succeeds only if the failed one left no count behind.
    EXPECT_EQ(nest(1, 1, false), 1);
}

TEST(ReentrancyCheckTest, ThresholdViolationGivesTheDefaultOrRaises) {
    // The third run would bring the count to 2 + 1 = 3, above 2, so its function is not called.
    // The default -1 then travels back unchanged through the two outer runs.
    EXPECT_EQ(nest(3, 2, true), -1);
    const int withoutDefault = TReentrancyCheck::execute<int>(
        CONTEXT,
        [] {
            // The outer run counts 1 and is allowed. This one counts 2 against a threshold of 1,
            // and its default function is empty.
            return TReentrancyCheck::execute<int>(
                CONTEXT, [] { return 1; }, true, {}, 1);
        },
        false, {}, 1);
    EXPECT_EQ(withoutDefault, 0);  // the type's empty value
    try {
        nest(3, 2, false);
        FAIL() << "EReentrancyCheckException expected";
    } catch (const EReentrancyCheckException& e) {
        // The refused run is included in the count that the message gives.
        EXPECT_EQ(e.getMessage(),
                  "Invocation threshold is violated. Current reentrant invocation count : 3");
    }
    // Refused runs must also give their count back.
    EXPECT_EQ(TReentrancyCheck::getReentrantInvocationCount(CONTEXT), 0U);
}

TEST(ReentrancyCheckTest, RefusesInvalidArguments) {
    const std::function<int()> run = [] { return 1; };
    EXPECT_THROW(
        {
            try {
                TReentrancyCheck::execute<int>(CONTEXT, {}, false, {}, 1);
            } catch (const EArgumentNilException& e) {
                EXPECT_EQ(e.getMessage(), "argument is not assigned");
                // Raised again so that EXPECT_THROW still sees the exception after its message was
                // compared.
                throw;
            }
        },
        EArgumentNilException);
    struct TCase {
        std::string context;
        std::uint32_t threshold;
        std::string message;
    };
    for (const TCase& c : {TCase{"", 1, "empty context is invalid"},
                           TCase{CONTEXT, 0, "must satisfy invocationThreshold > 0"}}) {
        try {
            // The default is switched on here, yet invalid arguments still raise: it covers only
            // violations of the threshold.
            TReentrancyCheck::execute<int>(c.context, run, true, {}, c.threshold);
            ADD_FAILURE() << "EReentrancyCheckException expected for " << c.message;
        } catch (const EReentrancyCheckException& e) {
            EXPECT_EQ(e.getMessage(), c.message);
        }
    }
}

}  // namespace
