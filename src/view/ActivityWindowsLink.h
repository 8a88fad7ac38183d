#pragma once

#include "activities/HandlerGuard.h"
#include "view/table/LinearGraph.h"

#include <QString>

#include <optional>

class TActivite;
class TRecap;
class TextSource;

// What the activity table and the linear graph ask of the program: the current chart's activity list and
// how to draw it, the day totals, the activity dialogs, the buttons that open them and the disc's
// activity marker, and where an edit command's unexpected error goes. The main window implements it.
class ActivityWindowsLink : public UnexpectedErrorReport {
public:
    virtual ~ActivityWindowsLink() = default;

    virtual const TextSource& texts() const = 0;
    // The activity list of the current chart; none when no chart has been read.
    virtual TRecap* activities() = 0;
    virtual bool chartHasConso() const = 0;
    virtual LinearGraphStyle graphStyle() const = 0;

    // Computes the day totals of the current chart again and shows them.
    virtual void recomputeTotals() = 0;
    // Makes the activity the first of the day: rotates and normalises the list, computes the day start and
    // end (and whether the day ends at or before its start), the totals, and shows them.
    virtual void moveDayStart(TActivite* activity) = 0;
    // One of the windows edited the list: the other refreshes (the table's rows, the graph's picture).
    virtual void activitiesEdited() = 0;
    // The chart-modified flag that the chart data file carries.
    virtual void setChartModified() = 0;
    // After a window that edited the list is hidden: the chart window's recomputation after an edit and the
    // routes brought in line with the activities.
    virtual void afterEdits() = 0;

    // The insert dialog and the kind chooser of the activity dialogs; false while the program has none.
    virtual bool activityDialogsAvailable() const = 0;
    // The insert dialog for the activity; true when the operator confirmed an insertion.
    virtual bool insertActivity(TActivite* activity) = 0;
    // The kind chooser preset to a kind; the chosen kind, none when cancelled.
    virtual std::optional<char> chooseKind(char kind) = 0;

    // The hint of a main window button ("BtnTable", "BtnGraphe") becomes language text n.
    virtual void setButtonHint(const QString& button, int textNumber) = 0;
    virtual void showHelp(const QString& keyword) = 0;
    // The window's current activity changed: the disc marks it (none removes the mark).
    virtual void activitySelected(TActivite* activity) = 0;
};
