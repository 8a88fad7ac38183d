#pragma once

#include <string>

class TGActivite;

// The mouse cursors the ring asks for: the four resize directions by dial position, and the move cursor
// while a boundary is dragged.
enum class OverlayCursor { Default, SizeNS, SizeNESW, SizeWE, SizeNWSE, SizeAll };

// The enabled state of the four popup commands.
struct PopupState {
    bool insert = false;
    bool modify = false;
    bool remove = false;
    bool dayStart = false;
    bool operator==(const PopupState&) const = default;
};

// What the ring needs from the chart window around it: the labels of the current activity, the edit
// display, the multi-select apply button, the popup menu, the cursor, the beep, the questions, the
// modify-activity dialog and the chart-modified flag.
class OverlayHost {
public:
    virtual ~OverlayHost() = default;

    // The three labels of the current activity: kind name, start and end ("hh:mm").
    virtual void showCurrent(const std::string& kindCaption, const std::string& start, const std::string& end) = 0;
    // While a boundary is dragged: the moving time in the start label (true) or in the end label.
    virtual void showDragTime(bool startLabel, const std::string& time) = 0;
    // The report panel, OK and Cancel.
    virtual void setEditDisplay(bool shown) = 0;
    // The multi-select apply button is enabled and shown.
    virtual void setMultiApply(bool available) = 0;
    // Opens the popup menu at a picture point.
    virtual void openPopup(int x, int y) = 0;
    virtual OverlayCursor cursor() const = 0;
    virtual void setCursor(OverlayCursor cursor) = 0;
    virtual void beep() = 0;
    // The question box with language text `textNumber`; true for OK.
    virtual bool askOkCancel(int textNumber) = 0;
    // The modify-activity dialog on `activity` with the time limits; mode 0 modify, 1 insert. True on OK,
    // the activity then holding the kind, start, duration, km and conso chosen.
    virtual bool editActivity(TGActivite& activity, int lower, int upper, int mode) = 0;
    // An edit changed the chart's activities.
    virtual void setChartModified() = 0;
    // The display name of a kind letter (empty for none).
    virtual std::string kindCaption(char kind) const = 0;
    virtual char timeSeparator() const { return ':'; }
};
