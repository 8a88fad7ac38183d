#pragma once

#include <exception>

// Ends the current operator action without a message. The windows' event handling catches it and
// does nothing more; tools and tests treat it as "the action was refused".
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};
