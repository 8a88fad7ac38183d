#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class TextSource;

// The distance entry ("Saisie des km"): the operator types the chart's total driven distance, 0 to 2000 km.
class TFormSaisieKm : public QDialog {
    Q_OBJECT
public:
    using ErrorBox = std::function<void(const QString& caption, const QString& text)>;

    explicit TFormSaisieKm(const TextSource& texts, QWidget* parent = nullptr);

    // Presets the edit with the current total.
    void setDistance(int km);
    // The distance of the last close with OK.
    int distance() const { return m_distance; }
    void setErrorBox(ErrorBox box) { m_errorBox = std::move(box); }
    QLineEdit* edit() const { return m_edit; }
    QPushButton* okButton() const { return m_ok; }

    void done(int result) override;

private:
    const TextSource& m_texts;
    ErrorBox m_errorBox;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_distance = 0;
};
