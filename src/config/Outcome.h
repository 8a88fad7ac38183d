#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A message a step wants the operator to see. The logic layers show no windows: the caller (a window or a
// tool) shows it in the box it asks for.
struct OperatorMessage {
    enum class Box { Plain, Information, Warning, Error, Question };
    Box box = Box::Warning;
    QString caption; // the box's title
    QString text;    // as shown
    // The language text the message shows (-1 for a fixed text) and the values put into it, so that a caller
    // or a test can tell messages apart without comparing translated texts.
    int textNumber = -1;
    QStringList args;
};

// The outcome of a step that talks to the operator: success, or failure with the message to show (a failure
// may also carry no message when an earlier step has shown it). Numeric results that files fix stay data.
struct Outcome {
    bool ok = true;
    std::optional<OperatorMessage> message;

    static Outcome success() { return {}; }
    static Outcome failure(OperatorMessage m) { return {false, std::move(m)}; }
    explicit operator bool() const { return ok; }
};
