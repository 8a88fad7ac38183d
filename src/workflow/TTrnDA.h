#pragma once

#include <QDialog>

#include <functional>

struct TTournee;
class QLabel;
class QLineEdit;
class QGroupBox;

// The route dialog: the odometer readings and places of one route. It closes only through OK, and only
// when the readings pass the checks.
class TTrnDA : public QDialog {
    Q_OBJECT
public:
    // vehicleCode: the code of the route's vehicle; registration: the text of the Vehicle page's VRN box.
    TTrnDA(const TTournee& route, const QString& vehicleCode, const QString& registration, QWidget* parent = nullptr);

    void setMessenger(std::function<void(const QString&)> message) { m_message = std::move(message); }
    // After OK: the route takes the two readings and the two places.
    void applyTo(TTournee& route) const;

    // Runs the dialog on the route and applies what was entered.
    static void editRoute(TTournee& route, const QString& vehicleCode, const QString& registration, QWidget* parent,
                          const std::function<void(const QString&)>& message = {});

    // The dialog closes only through OK.
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void BtnOkClick();

private:
    std::function<void(const QString&)> m_message;
    QLineEdit* m_km1 = nullptr;
    QLineEdit* m_km2 = nullptr;
    QLineEdit* m_place1 = nullptr;
    QLineEdit* m_place2 = nullptr;
};
