#pragma once

#include "activities/HandlerGuard.h"
#include "workflow/Messenger.h"
#include "workflow/assignment/AssignmentPanelModel.h"
#include "workflow/save/SaveAndNext.h"

#include <QWidget>

#include <map>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

// The CentreField tab of the main window's assignment panel: site, driver, date, places, double manning,
// vehicle, odometers and comment of the chart on screen. It shows an AssignmentPanelModel and hands
// every change and every exit of a control to it; the values end up in the session's AssignmentValues.
class AssignmentPanel : public QWidget, public AssignmentPanelHost {
    Q_OBJECT
public:
    // Shows model, which the session owns, and becomes its window; an error a handler of the model could not
    // take goes to failures.
    AssignmentPanel(AssignmentPanelModel& model, Messenger& messenger, UnexpectedErrorReport& failures,
                    QWidget* parent = nullptr);
    ~AssignmentPanel() override;

    AssignmentPanelModel& model() { return m_model; }
    // After a master data import: the lookup lists with names fitted to the name box, every box filled.
    void setMasterData(const MasterData* masterData);
    void setChart(TDisque* chart, ChartRoutes* routes, TDisque* previous);
    // Shows the model's state in the controls.
    void showModel();
    // The texts of the hidden labels, as translated.
    AssignmentTexts assignmentTexts() const;
    SaveTexts saveTexts() const;
    QString hiddenText(const QString& name) const;
    // FitNameWidth with the window's font: the name label's width limit at the screen's resolution.
    QString fitName(const QString& name) const;
    // What the driver and vehicle name boxes show (the chart window's caption carries them).
    QString driverNameText() const;
    QString vehicleNameText() const;

    // --- AssignmentPanelHost ---
    void bringToFront() override;
    void focusField(Field field) override;
    bool centreFieldActive() const override { return isVisible(); }
    QString windowCaption() const override;
    void plainMessage(const QString& text) override;
    void selectionStored() override { emit assignmentStored(); }
    void showCentreField() override { emit centreFieldWanted(); }
    void routesPrepared() override { emit routesReady(); }

signals:
    // The chart record took a new driver, vehicle, odometers or places.
    void assignmentStored();
    void centreFieldWanted();
    void routesReady();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void MskPickerDateChange();
    void EditVilDepChange();

private:
    QComboBox* addBox(QGroupBox* group, const char* name, AssignmentPanelModel::Box box, bool editable);
    QLineEdit* addEdit(QGroupBox* group, const char* name, int maxLength);
    QLabel* addLabel(QGroupBox* group, const char* name, const QString& caption, QWidget* buddy);
    void addHidden(const char* name, const QString& caption);
    void runHandler(const std::function<void()>& handler);
    static void showBox(QComboBox* combo, const SelectionBox& box);

    AssignmentPanelModel& m_model;
    Messenger& m_messenger;
    UnexpectedErrorReport& m_failures;
    std::map<QObject*, AssignmentPanelModel::Box> m_boxes;
    QComboBox* m_siteDriver = nullptr;
    QComboBox* m_driverCode = nullptr;
    QComboBox* m_driverName = nullptr;
    QComboBox* m_siteVehicle = nullptr;
    QComboBox* m_vehicleCode = nullptr;
    QComboBox* m_vehicleName = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QCheckBox* m_home = nullptr;
    QDateEdit* m_date = nullptr;
    QCheckBox* m_double = nullptr;
    QLineEdit* m_comment = nullptr;
    QLineEdit* m_kmEnd = nullptr;
    QLineEdit* m_kmStart = nullptr;
    QLineEdit* m_distance = nullptr;
    QLabel* m_testLength = nullptr;
    std::map<QString, QLabel*> m_hidden;
    bool m_inHandler = false;
};
