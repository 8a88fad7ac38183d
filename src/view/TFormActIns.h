#pragma once

#include "view/ActivityDialogParts.h"

#include <QDialog>

class QLineEdit;
class TRecap;

// The insert dialog of the activity table and the linear graph: a new activity inside the current activity
// of the chart's list. The calling window sets the current activity, shows the dialog modally and then
// normalises the list and refreshes.
class TFormActIns : public QDialog {
    Q_OBJECT
public:
    explicit TFormActIns(const ActivityDialogSetup& setup, QWidget* parent = nullptr);

    // Works on list's current activity; 1 when an activity was inserted.
    int showFor(TRecap& list);
    // The filling step of showFor, without showing.
    void prepare(TRecap& list);
    void setChartHasConso(bool hasConso) { m_setup.hasConso = hasConso; }

private slots:
    void OKBtnClick();
    void ActiGroupClick();

private:
    ActivityDialogSetup m_setup;
    TRecap* m_list = nullptr;
    char m_separator = ':';

    class KindGroup* m_kinds;
    DrivingGroup* m_driving;
    QLineEdit* m_start;
    QLineEdit* m_duration;
};
