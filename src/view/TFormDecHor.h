#pragma once

#include "view/edits/TimeLag.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;
class QToolButton;
class TextSource;

// The time-lag dialog ("Rotation du disque"): the operator shifts the 24-hour dial against the disc by up
// to 12 hours either way. Every confirmed shift closes the dialog with OK and the chart's time offset; the
// caller applies it and shows the dialog again until it is closed another way.
class TFormDecHor : public QDialog {
    Q_OBJECT
public:
    // How an error box is shown (caption, text); a message box by default.
    using ErrorBox = std::function<void(const QString& caption, const QString& text)>;

    explicit TFormDecHor(const TextSource& texts, QWidget* parent = nullptr);

    // The time offset of the last close with OK, half-minutes 0..2878.
    int offset() const { return m_offset; }
    // The shift asked for is to be applied by turning the disc, whatever the angle correction setting.
    bool applyRotation() const { return m_applyRotation; }
    void clearApplyRotation() { m_applyRotation = false; }
    // A new correction starts from a shift of 0, as a freshly made dialog does.
    void startCorrection();
    void setErrorBox(ErrorBox box) { m_errorBox = std::move(box); }

    // --- the controls, for the windows tests ---
    QLineEdit* minutesEdit() const { return m_edit; }
    QSlider* minutesSlider() const { return m_sliderMin; }
    QSlider* hoursSlider() const { return m_sliderHour; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    int upDownPosition() const { return m_position; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void UpDown1MouseUp(int step);
    void JvxSliderMouseUp();
    void EditmnConfirm();
    void BitBtn2Click();
    void BtnCancelClick();
    void Timer1Timer();

private:
    void setPosition(int minutes);
    void splitIntoSliders();
    void confirm();

    const TextSource& m_texts;
    ErrorBox m_errorBox;
    QLineEdit* m_edit = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QSlider* m_sliderMin = nullptr;
    QSlider* m_sliderHour = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QTimer* m_timer = nullptr;
    int m_position = 0;
    int m_offset = 0;
    bool m_closeRequested = false;
    bool m_applyRotation = false;
    bool m_closeWhenShown = false;
};
