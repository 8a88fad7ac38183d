/*
 * Runs handlers that return, abort silently or throw, and checks how the guard reports each ending
 * and that no exception leaves it. The guard's return value tells the ending, while a callback
 * receives the exception, or null when the thrown object is not a standard one. The same callback
 * asks whether the error is a resource fault.
 */
#include "activities/HandlerGuard.h"
#include "activities/SilentAbort.h"

#include <gtest/gtest.h>

#include <functional>
#include <ios>
#include <new>
#include <stdexcept>
#include <string>

namespace {

struct GuardCase {
    const char* name;
    std::function<void()> handler;
    HandlerEnd end;
    bool told;        // the failure callback ran
    bool standard;    // it was handed the standard exception
    const char* what; // that exception's text, where the case checks it
    bool resourceFault;
};

TEST(HandlerGuard, EveryWayAHandlerEnds) {
    const GuardCase cases[] = {
        {"completes", [] {}, HandlerEnd::Completed, false, false, nullptr, false},
        {"silent abort", [] { throw SilentAbort(); }, HandlerEnd::Refused, false, false, nullptr, false},
        {"standard error", [] { throw std::runtime_error("list broken"); }, HandlerEnd::Failed, true, true,
         "list broken", false},
        {"non-standard error", [] { throw 42; }, HandlerEnd::Failed, true, false, nullptr, false},
        {"memory exhausted", [] { throw std::bad_alloc(); }, HandlerEnd::Failed, true, true, nullptr, true},
        {"input/output", [] { throw std::ios_base::failure("disk"); }, HandlerEnd::Failed, true, true, nullptr, true},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool told = false;
        bool hadError = false;
        std::string what;
        bool resource = false;
        const HandlerEnd end = RunHandler(c.handler, [&](const std::exception* error) {
            told = true;
            hadError = error != nullptr;
            // The text is copied here because the exception need not outlive the callback.
            what = error != nullptr ? error->what() : "";
            resource = IsResourceFault(error);
        });
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(hadError, c.standard);
        // The texts of bad_alloc and of the stream failure depend on the library, so those cases
        // leave them unchecked.
        if (c.what != nullptr) {
            EXPECT_EQ(what, c.what);
        }
        EXPECT_EQ(resource, c.resourceFault);
    }
}

// An absent callback, given as {} or nullptr, must not be called; the failure is then known from
// the return value alone.
TEST(HandlerGuard, WithoutAReceiverTheFailureStillEndsInsideTheGuard) {
    EXPECT_EQ(RunHandler([] { throw 1; }, {}), HandlerEnd::Failed);
    EXPECT_EQ(RunHandler([] { throw std::logic_error("x"); }, nullptr), HandlerEnd::Failed);
}

} // namespace
