#pragma once

#include "workflow/Messenger.h"

#include <QDialog>

struct TTournee;
class QLabel;
class QLineEdit;
class QGroupBox;

// The route dialog: the odometer readings and places of one route. It closes only through OK, and only
// when the readings pass the checks.
class TTrnDA : public QDialog {
    Q_OBJECT
public:
    // vehicleCode: the code of the route's vehicle; registration: the text of the Vehicle page's VRN box;
    // messenger: the messages that refuse a reading.
    TTrnDA(const TTournee& route, const QString& vehicleCode, const QString& registration, Messenger& messenger,
           QWidget* parent = nullptr);

    // After OK: the route takes the two readings and the two places.
    void applyTo(TTournee& route) const;

    // Runs the dialog on the route and applies what was entered.
    static void editRoute(TTournee& route, const QString& vehicleCode, const QString& registration,
                          Messenger& messenger, QWidget* parent);

    // The dialog closes only through OK.
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void BtnOkClick();

private:
    void message(const QString& text);

    Messenger& m_messenger;
    QLineEdit* m_km1 = nullptr;
    QLineEdit* m_km2 = nullptr;
    QLineEdit* m_place1 = nullptr;
    QLineEdit* m_place2 = nullptr;
};
