#pragma once

#include <string>

// The texts a grid row needs besides the activity itself: the display names of the kinds (the
// captions of the main window's result labels, translated with that window) and the time separator.
struct ActivityGridTexts {
    std::string drive = "Drive";
    std::string active = "Active";
    std::string passive = "Passive";
    std::string rest = "Rest";
    char timeSeparator = ':';

    // The display name of a kind letter; "?" for anything but the four kinds.
    std::string KindName(char kind) const {
        switch (kind) {
        case 'C':
            return drive;
        case 'T':
            return active;
        case 'D':
            return passive;
        case 'R':
            return rest;
        default:
            return "?";
        }
    }
};
