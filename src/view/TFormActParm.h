#pragma once

#include "view/ActivityDialogParts.h"
#include "view/edits/ActivityEditRules.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class TActivite;

// The modify-activity dialog: kind, start, duration and end of one ring activity between two time limits,
// and its km and consumption when it is driving. The overlay's "Insérer" and "Modifier" open it.
class TFormActParm : public QDialog {
    Q_OBJECT
public:
    explicit TFormActParm(const ActivityDialogSetup& setup, QWidget* parent = nullptr);

    // Fills the dialog for the activity (mode 0 modify, 1 insert) and shows it modally. On OK (result 1) the
    // activity holds the kind, start, duration, km and conso chosen.
    int Execute(TActivite& activity, int lower, int upper, int mode);
    // The filling step of Execute, without showing (for tests and for callers with their own loop).
    void prepare(TActivite& activity, int lower, int upper, int mode);
    void setChartHasConso(bool hasConso) { m_setup.hasConso = hasConso; }

private slots:
    void OKBtnClick();
    void HelpBtnClick();
    void ActiGroupClick();

private:
    void showTimes();

    ActivityDialogSetup m_setup;
    TActivite* m_activity = nullptr;
    std::optional<ModifyActivityTimes> m_times;
    int m_mode = 0;
    char m_separator = ':';

    KindGroup* m_kinds;
    DrivingGroup* m_driving;
    QLineEdit* m_start;
    QLineEdit* m_duration;
    QLineEdit* m_end;
};
