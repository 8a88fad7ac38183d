/*
 * Turns whatever a handler throws into a HandlerEnd value; the report overload only wraps its
 * object in a callback and delegates to the first one.
 */
#include "activities/HandlerGuard.h"

#include "activities/SilentAbort.h"

#include <ios>
#include <new>

HandlerEnd RunHandler(const std::function<void()>& handler,
                      const std::function<void(const std::exception* error)>& failed) {
    // SilentAbort derives from std::exception, so its catch clause has to come first; otherwise
    // refusals would be reported as failures.
    try {
        handler();
        return HandlerEnd::Completed;
    } catch (const SilentAbort&) {
        return HandlerEnd::Refused;
    } catch (const std::exception& error) {
        // An empty callback is skipped, since calling it would itself throw
        // std::bad_function_call.
        if (failed) {
            failed(&error);
        }
    } catch (...) {
        if (failed) {
            failed(nullptr);
        }
    }
    return HandlerEnd::Failed;
}

HandlerEnd RunHandler(const std::function<void()>& handler, UnexpectedErrorReport& report) {
    return RunHandler(handler, [&report](const std::exception* error) { report.reportUnexpectedError(error); });
}

bool IsResourceFault(const std::exception* error) {
    return error != nullptr && (dynamic_cast<const std::bad_alloc*>(error) != nullptr ||
                                dynamic_cast<const std::ios_base::failure*>(error) != nullptr);
}
