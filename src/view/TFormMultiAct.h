#pragma once

#include "view/ActivityDialogParts.h"

#include <QDialog>

// The kind to give every activity of the multi-selection; borderless, no caption.
class TFormMultiAct : public QDialog {
    Q_OBJECT
public:
    explicit TFormMultiAct(const ActivityDialogSetup& setup, QWidget* parent = nullptr);

    // The kind letter chosen at the last OK.
    char kind() const { return m_kind; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OKBtnClick();

private:
    // The texts of the language in use (taken again at every showing).
    void showTexts();

    ActivityDialogSetup m_setup;
    KindGroup* m_kinds;
    char m_kind = 'R';
};
