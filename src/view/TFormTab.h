#pragma once

#include "view/ActivityWindow.h"

class ActivityTableModel;
class QTableView;
class TActivite;

// The activity table ("Table des Activités"): one row per activity of the current chart, with the commands
// insert, change kind and day start in its popup menu. Its edits do not set the chart-modified flag.
class TFormTab : public ActivityWindow {
    Q_OBJECT
public:
    explicit TFormTab(ActivityWindowsLink& link, QWidget* parent = nullptr);

    // Normalises the list and rebuilds the rows.
    void RefreshTable();
    // Selects the row of an activity (none clears the selection), without telling the link.
    void selectActivity(const TActivite* activity);
    TActivite* selectedActivity() const;
    ActivityTableModel& model() { return *m_model; }
    QTableView* table() const { return m_list; }

private slots:
    void Insrer1Click();
    void Modifier1Click();
    void DbutJour1Click();
    void PopupMenuActPopup();

private:
    // Runs an edit command on the selected activity, made the list's current one; true from the command means
    // the list changed. An error closes the window.
    template <typename Command>
    void runCommand(Command command);
    void afterListEdit();

    ActivityTableModel* m_model = nullptr;
    QTableView* m_list = nullptr;
    bool m_selecting = false;
};
