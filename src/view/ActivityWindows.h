#pragma once

#include "view/ActivityDialogParts.h"
#include "view/ActivityWindowsLink.h"

#include <functional>
#include <memory>

class EngineHost;
class EngineState;
class TFormActChg;
class TFormActIns;
class TFormGraph;
class TFormTab;
class QWidget;

// The activity table and the linear graph of the current chart, kept by the main window: the link they work
// through (the engine's lists, totals and settings) and the hooks for what only the main and chart windows do.
class ActivityWindows : public ActivityWindowsLink {
public:
    struct Hooks {
        std::function<void()> setChartModified;
        std::function<void()> afterEdits; // the chart window's recomputation after an edit, routes in line
        // A window changed the list (activities may have been freed): whatever points into it follows at once.
        std::function<void()> listEdited;
        // The texts, colours and settings of the insert dialog and the kind chooser; without it Insert and
        // Modify stay off.
        std::function<ActivityDialogSetup()> dialogSetup;
        std::function<void(const QString& button, int textNumber)> setButtonHint;
        std::function<void(const QString& keyword)> showHelp;
        // The disc's activity marker between two dial positions; called with none to remove it.
        std::function<void(const TActivite*)> markActivity;
    };

    // An edit command's unexpected error goes to failures.
    ActivityWindows(EngineState& state, EngineHost& host, const TextSource& texts, UnexpectedErrorReport& failures,
                    Hooks hooks, QWidget* parent = nullptr);
    ~ActivityWindows() override;
    ActivityWindows(const ActivityWindows&) = delete;
    ActivityWindows& operator=(const ActivityWindows&) = delete;

    TFormTab& table() { return *m_table; }
    TFormGraph& graph() { return *m_graph; }
    // The insert dialog and the kind chooser, once the first Insert or Modify made them.
    TFormActIns* insertDialog() const { return m_insertDialog.get(); }
    TFormActChg* kindChooser() const { return m_kindChooser.get(); }
    // Shows the window when hidden, else hides it; a shown window is filled first.
    void toggleTable();
    void toggleGraph();
    // Both closed (modification mode edits the activities on the disc instead).
    void hideBoth();
    // After every reading and edit: the rows and the picture again.
    void refresh();
    // The disc marker chose an activity: both windows follow.
    void followDiscMarker(TActivite* activity);

    // --- ActivityWindowsLink ---
    const TextSource& texts() const override { return m_texts; }
    TRecap* activities() override;
    bool chartHasConso() const override;
    LinearGraphStyle graphStyle() const override;
    void recomputeTotals() override;
    void moveDayStart(TActivite* activity) override;
    void activitiesEdited() override;
    void setChartModified() override;
    void afterEdits() override;
    bool activityDialogsAvailable() const override;
    bool insertActivity(TActivite* activity) override;
    std::optional<char> chooseKind(char kind) override;
    void setButtonHint(const QString& button, int textNumber) override;
    void showHelp(const QString& keyword) override;
    void activitySelected(TActivite* activity) override;
    void reportUnexpectedError(const std::exception* error) override { m_failures.reportUnexpectedError(error); }

private:
    void ensureDialogs();
    void placeFirstShowing(QWidget& window, bool& placed, bool graph);

    EngineState& m_state;
    EngineHost& m_host;
    const TextSource& m_texts;
    UnexpectedErrorReport& m_failures;
    Hooks m_hooks;
    std::unique_ptr<TFormTab> m_table;
    std::unique_ptr<TFormGraph> m_graph;
    QWidget* m_parent = nullptr;
    std::unique_ptr<TFormActIns> m_insertDialog;
    std::unique_ptr<TFormActChg> m_kindChooser;
    bool m_refreshing = false;
    bool m_graphPlaced = false;
    bool m_tablePlaced = false;
};
