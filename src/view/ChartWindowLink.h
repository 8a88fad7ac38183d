#pragma once

#include <QString>

#include <functional>

// What the chart window asks of the main window: its state, its buttons, its shortcuts, its help and its
// image queue. The main window implements it.
class ChartWindowLink {
public:
    virtual ~ChartWindowLink() = default;

    // An accepted chart image is loaded.
    virtual bool chartLoaded() const = 0;
    virtual bool mainWindowEnabled() const = 0;
    // The main window's read state update: it sets the read state and refreshes its buttons.
    virtual void readStateUpdate() = 0;
    virtual void updateButtons() = 0;
    // "Reading with new parameters".
    virtual void readWithNewParameters() = 0;
    // The Alt letter shortcuts of the main window; true when the key was used.
    virtual bool altShortcut(int key) = 0;

    // Language text n of the language in use.
    virtual QString text(int number) const = 0;

    virtual void setHelpKeyword(const QString& keyword) = 0;
    virtual void showHelp() = 0;

    // The texts of the main window's driver and vehicle name boxes, for the chart window's caption.
    virtual QString driverNameText() const = 0;
    virtual QString vehicleNameText() const = 0;

    // The toolbar's queue buttons.
    virtual void queueBack() = 0;
    virtual void queueNext() = 0;
    virtual void queueDelete() = 0;
    virtual void queueRefresh() = 0;
    virtual void saveAndNext() = 0;
    virtual void queueNextRightClick() = 0;
    virtual void queueBackRightClick() = 0;

    // Repaints the chart from its display bitmap and draws the hour dial again when it was shown.
    virtual void repaintChart() = 0;
    // Reads the chart again from the temporary image file, with the assisted centre step or without one.
    virtual void recalibrateAndRead(bool assisted) = 0;
    // Moves the current centre of the chart by (dx, dy) scan pixels.
    virtual void moveCentre(int dx, int dy) = 0;

    // Question box (language text 210 as title) and warning box (text 211): the language text given.
    virtual bool askOkCancel(int textNumber) = 0;
    virtual void warn(int textNumber) = 0;
    // Runs an action of the window; an error that is not a silent abort goes to the program's error handler.
    virtual void guarded(const std::function<void()>& action) = 0;
};
