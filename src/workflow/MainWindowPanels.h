#pragma once

#include "workflow/ButtonRules.h"
#include "workflow/ChartSession.h"

#include <QGroupBox>
#include <QTabWidget>
#include <QWidget>

#include <array>
#include <cstdint>
#include <map>

class ChecksPanel;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The main window's width.
inline constexpr int kMainWindowWidth = 280;

// The panels the main window is assembled from. Each keeps the component names of its controls, so that
// the window's translation finds them, and shows what it is given.

// The sixteen command buttons in two rows of eight.
class ButtonBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonSide = 33;

    explicit ButtonBar(QWidget* parent);
    QPushButton* button(const QString& name) const;
    // Enables each button as the rules say (the button part of UpdateButtons).
    void showEnables(const ButtonEnables& enables);
    // The buttons with a picture show it alone again once a translation has given them captions.
    void showPictures();

private:
    std::map<QString, QPushButton*> m_buttons;
};

// The Results box: the day totals of the current chart with the activity colours.
class ResultsPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ResultsPanel(QWidget* parent);
    void showTotals(const DayTotalsTexts& totals);
    // The activity colours of the settings (0x00BBGGRR), rest, availability, work, driving.
    void showColours(const std::array<std::uint32_t, 4>& colours);
    void showEnables(const ButtonEnables& enables);
    // The distance, which a double click offers to change.
    QLabel* distanceLabel() const { return m_labelKm; }
    // Beside the totals: the reading's confidence and the drivers' hours.
    ChecksPanel* checks() const { return m_checks; }

private:
    ChecksPanel* m_checks = nullptr;
    std::array<QLabel*, 6> m_results{};
    QLabel* m_dayStart = nullptr;
    QLabel* m_dayEnd = nullptr;
    QLabel* m_labelKm = nullptr;
};

// The accuracy, tachograph and consumption choices of the current chart.
class ChoicesPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChoicesPanel(QWidget* parent);
    // The consumption items' captions (translated hidden labels).
    void setConsumptionCaptions(const QString& none, const QString& twoLitres, const QString& fiveLitres);
    void setTachographNames(const QStringList& names);
    // The chart's values, without the change signals.
    void showChartValues(int tachographType, int accuracy);
    void showConsumption(int item);
    void showEnables(const ButtonEnables& enables);
    // The Alt letter of a group puts the focus on its control; false when no group has the letter.
    bool focusGroup(QWidget* group);

    QGroupBox* accuracyGroup() const { return m_groupPreci; }
    QGroupBox* tachographGroup() const { return m_groupTachy; }
    QGroupBox* consumptionGroup() const { return m_groupConso; }

signals:
    void accuracyChanged(int spinValue);
    void tachographChanged(int listIndex);
    // 0 none, 1 two litres, 2 five litres.
    void consumptionChanged(int item);

private:
    QGroupBox* m_groupPreci = nullptr;
    QGroupBox* m_groupTachy = nullptr;
    QGroupBox* m_groupConso = nullptr;
    QSpinBox* m_spinPrecis = nullptr;
    QComboBox* m_listTachy = nullptr;
    std::array<QRadioButton*, 3> m_conso{};
};

// Asked before the operator's change of assignment tab.
class AssignmentPageGuard {
public:
    virtual ~AssignmentPageGuard() = default;
    // leaving: the index of the page being left; false keeps it.
    virtual bool assignmentPageChanging(int leaving) = 0;
};

// The assignment tabs: the centre field page and the vehicle change page (their contents come with the
// assignment). Every change of tab by the operator asks guard first.
class AssignmentTabs : public QTabWidget {
    Q_OBJECT
public:
    AssignmentTabs(AssignmentPageGuard& guard, QWidget* parent);
    // The CentreField page shows this panel.
    void setCentreField(QWidget* panel);
    // "no": disabled; "yes": enabled; "null": neither changes.
    void applyMode(const QString& mode);
    // Back to the CentreField page without asking the change guard (the caller runs the tab change's handling).
    void showCentreFieldPage();
    // The VehicleChange page's contents.
    void setVehicleChangePage(QWidget* page);

private:
    void pageChanged(int index);

    AssignmentPageGuard& m_guard;
    int m_shown = 0;
    bool m_reverting = false;
};
