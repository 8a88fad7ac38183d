#pragma once

#include "exchange/AssignmentValues.h"
#include "exchange/MasterData.h"
#include "workflow/Messenger.h"
#include "workflow/faults/ChartFaults.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

// "Fault List": the fault codes and port operations of the chart on screen. What OK takes goes into the
// session's AssignmentValues, from which the chart data file is written.
class TFormListFault : public QDialog {
    Q_OBJECT
public:
    TFormListFault(Messenger& messenger, QWidget* parent = nullptr);

    // Fills the dialog for the chart (its date, day start and end in half-minutes) and the values stored
    // for it, and shows it.
    void showFor(const MasterData& masterData, AssignmentValues& values, const QDate& chartDate, int dayStart,
                 int dayEnd);
    // Port rows as the dialog shows them (row 1 or 2).
    ChartFaults::PortRow portRow(int row) const;
    const ChartFaults::TimeSpan& span() const { return m_span; }

signals:
    // F1: the help topic of the dialog.
    void helpRequested(const QString& keyword);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void BtnOKClick();
    void BtnCancelClick();
    void BtnClearClick();
    void BtnOK2Click();
    void BtnCancel2Click();
    void CheckBoxClick();
    void PageChanging(int index);

private:
    // Validates the ticked rows; shows the messages; true when none was shown.
    bool validatePorts(QList<Tport_record>* stored);
    void resetPortRows();
    void timeEdited(int row);
    void arrowsChanged(int row, int value);
    void setRowEnabled(int row);

    Messenger& m_messenger;
    AssignmentValues* m_values = nullptr;
    ChartFaults::TimeSpan m_span;
    QTabWidget* m_pages = nullptr;
    QTreeWidget* m_list = nullptr;
    QCheckBox* m_check[2] = {};
    QDateEdit* m_dates[2] = {};
    QLineEdit* m_times[2] = {};
    QSpinBox* m_arrows[2] = {};
    int m_counter[2] = {0, 0};
    QDateEdit* m_minDate = nullptr;
    QLineEdit* m_minTime = nullptr;
    QDateEdit* m_maxDate = nullptr;
    QLineEdit* m_maxTime = nullptr;
    QLabel* m_labelCode = nullptr;
    QLabel* m_labelAbb = nullptr;
    QLabel* m_labelDescription = nullptr;
    QLabel* m_labelError1 = nullptr;
    QLabel* m_labelError2 = nullptr;
    int m_portPage = 1;
    bool m_revertingPage = false;
};
