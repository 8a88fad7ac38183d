#pragma once

#include <QString>

#include <optional>

// A message that a configuration step wants the operator to see. The configuration layer shows no
// windows: the caller (a window or a tool) shows it in the box the message asks for.
struct ConfigMessage {
    enum class Box { Error, Warning };
    Box box = Box::Warning;
    QString caption;
    QString text;
    // The language text the message shows, or -1 for a fixed text.
    int textNumber = -1;
};

// The outcome of a configuration step: success, or failure with the message to show (a failure may
// also carry no message when an earlier step has shown it).
struct ConfigResult {
    bool ok = true;
    std::optional<ConfigMessage> message;

    static ConfigResult success() { return {}; }
    static ConfigResult failure(ConfigMessage m) { return {false, std::move(m)}; }
    explicit operator bool() const { return ok; }
};
