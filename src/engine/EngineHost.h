#pragma once

#include "engine/PixelPoint.h"

#include <filesystem>
#include <string>

class DayTotalsView;
class TDisque;

// Label captions of the main window that the engine's messages use; the windows translate them.
enum class EngineLabel {
    Error,                  // "Error"
    PleaseVerifyParameters, // "Please verify your parameters "
    SoftwareCannotBeUsed,   // "The software cannot be used"
};

// A message for the operator. Texts are composed by the engine from numbered language texts and label
// captions that the host supplies; `textNumber` names the leading language text (0 for none) so that a
// host or a test can tell messages apart without comparing translated texts.
struct EngineMessage {
    enum class Box {
        Plain, // a plain message without title or icon
        Error, // an error box
    };
    Box box = Box::Plain;
    std::string title;
    std::string text; // lines joined with CR LF
    int textNumber = 0;
    EngineLabel label = EngineLabel::Error; // the label a plain message shows, when textNumber is 0
};

// What the engine knows of the windows and asks of them. The client implements it in its main and chart
// windows; chartread and the tests use HeadlessHost.
class EngineHost {
public:
    virtual ~EngineHost() = default;

    // --- what the windows know ---
    // The chart image list is not empty.
    virtual bool imagePresent() const = 0;
    // The selected scan file of the chart image directory.
    virtual std::filesystem::path selectedFile() const = 0;
    // The chart window's "Invert Colors" check box.
    virtual bool invertColours() const = 0;
    // The windows exist and may be drawn on.
    virtual bool userInterfaceReady() const = 0;
    // The main window's centre fields X and Y.
    virtual PixelPoint centreFields() const = 0;
    // Shows a centre in the X and Y fields and a candidate number in the third field.
    virtual void setCentreFields(PixelPoint centre, int candidate) = 0;

    // --- texts ---
    virtual std::string translatedText(int number) const = 0;
    virtual std::string labelText(EngineLabel label) const = 0;

    // --- what the windows do ---
    virtual void showMessage(const EngineMessage& message) = 0;
    virtual void beep() = 0;
    virtual void beginWait() = 0;
    virtual void endWait() = 0;
    // The main window updates its buttons for the reading state.
    virtual void readStateUpdate() = 0;
    virtual void refreshMainWindow() = 0;
    // Draws the chart's display bitmap on the chart picture, refreshes the table and graph windows, sets
    // the captions, the tachograph selection and the accuracy spinner. The engine shows the day totals.
    virtual void displayChart(const TDisque& chart) = 0;
    // Redraws the hour dial and the reading-range marker when the chart shows them.
    virtual void redrawDialMarks(const TDisque& chart) = 0;
    // The main window opens its centre-field page and selects all routes.
    virtual void beginAssignment() = 0;
    virtual void showMainWindow() = 0;
    // Where the day totals are shown.
    virtual DayTotalsView& dayTotalsView() = 0;
    virtual char timeSeparator() const { return ':'; }
};

// Shows the wait cursor for a scope.
class WaitCursor {
public:
    explicit WaitCursor(EngineHost& host) : m_host(host) { m_host.beginWait(); }
    ~WaitCursor() { m_host.endWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    EngineHost& m_host;
};
