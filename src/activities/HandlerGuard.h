#pragma once

#include <exception>
#include <functional>

// How an operator's event handler ended.
enum class HandlerEnd {
    Completed, // it ran to its end
    Refused,   // a silent abort ended it: nothing to tell
    Failed,    // any other error ended it
};

// Runs an operator's event handler so that no exception leaves it into the event loop. A silent abort ends
// the handler quietly; any other error is handed to `failed`: the standard exception, or nullptr for an
// exception of another type. `failed` tells the operator (or puts the window back) and must not throw.
HandlerEnd RunHandler(const std::function<void()>& handler,
                      const std::function<void(const std::exception* error)>& failed);

// The program's one answer to an error that no handler of its own could take: it tells the operator (and,
// in the client, ends the program in order).
class UnexpectedErrorReport {
public:
    virtual ~UnexpectedErrorReport() = default;
    // The standard exception, or nullptr for an exception of another type.
    virtual void reportUnexpectedError(const std::exception* error) = 0;
};

// RunHandler with the program's answer to its failure.
HandlerEnd RunHandler(const std::function<void()>& handler, UnexpectedErrorReport& report);

// Whether an error is the system running out of memory or failing at input/output: the message of an
// unexpected error then takes a line feed after its text.
bool IsResourceFault(const std::exception* error);
