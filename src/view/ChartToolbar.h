#pragma once

#include "view/ChartCommands.h"
#include "view/ImageQueueHost.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

// The chart window's toolbar: the queue buttons (Back, Next, Save and Next, Delete and Next, Refresh), and
// in modification mode the labels of the current activity, OK and Cancel, the "MultiSelect" box with its
// apply button; the "Invert Colors" box. A button pressed while a modal dialog is open is refused with a
// beep: the dialog may be editing what the command would free.
class ChartToolbar : public QWidget {
    Q_OBJECT
public:
    // The accelerator letters, in the order the Ctrl shortcuts try them.
    enum ToolbarButton { Back, Next, Accept, Delete, Refresh, ToolbarButtonCount };

    explicit ChartToolbar(QWidget* parent);

    // Places the controls for a window of this client width (border: the window frame's width).
    void layOut(int clientWidth, int border);
    // After the settings are loaded: the letter after "&" in each queue button's caption becomes its Ctrl
    // accelerator, and the caption shows no mnemonic.
    void SetToolbarAccelerators();
    const ToolbarLetters& letters() const { return m_letters; }

    QPushButton* button(ToolbarButton which) const { return m_buttons[which]; }
    void setQueueButtons(bool back, bool next, bool accept, bool deleteNext, bool refresh);
    // The hints of Next and Back: the long form says that a right click shows the neighbouring image.
    void setNavigationHints(const QueueOptions& options, const QString& next, const QString& back,
                            const QString& showNext, const QString& showBack);

    // Modification mode: the queue buttons give way to the multi-selection controls, and back.
    void showEditingControls();
    void showQueueControls();
    // The labels of the current activity, OK and Cancel go.
    void hideEditDisplay();

    QPushButton* ok() const { return m_ok; }
    QPushButton* cancel() const { return m_cancel; }
    QWidget* reportPanel() const { return m_reportPanel; }
    QLabel* labelName() const { return m_labelName; }
    QLabel* labelStart() const { return m_labelStart; }
    QLabel* labelEnd() const { return m_labelEnd; }
    QCheckBox* checkMulti() const { return m_checkMulti; }
    QPushButton* multiApply() const { return m_multiApply; }
    bool invertChecked() const;

    // True (after a beep) while a modal dialog is open.
    static bool refusedUnderModalDialog();

signals:
    void queueCommand(QueueCommand command);
    void okClicked();
    void cancelClicked();
    void multiClicked();
    void multiApplyClicked();
    void invertToggled(bool invert);
    // The pointer entered a queue button.
    void pointerEntered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void BtnBackClick();
    void BtnNextClick();
    void BtnAcceptClick();
    void BtnDeleteClick();
    void BtnRefreshClick();
    void OKBtnClick();
    void CancelBtnClick();
    void CheckInvertClick();

private:
    void command(QueueCommand command);

    QPushButton* m_buttons[ToolbarButtonCount] = {};
    ToolbarLetters m_letters;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QWidget* m_reportPanel = nullptr;
    QLabel* m_labelName = nullptr;
    QLabel* m_labelStart = nullptr;
    QLabel* m_labelEnd = nullptr;
    QWidget* m_toolbarMulti = nullptr;
    QCheckBox* m_checkMulti = nullptr;
    QPushButton* m_multiApply = nullptr;
    QWidget* m_panelInvert = nullptr;
    QCheckBox* m_checkInvert = nullptr;
};
