#pragma once

#include "view/ActivityDialogParts.h"

#include <QDialog>

// The kind chooser of the activity table and the linear graph: one of the four kinds. The chosen item
// index is in tag() after OK.
class TFormActChg : public QDialog {
    Q_OBJECT
public:
    explicit TFormActChg(const ActivityDialogSetup& setup, QWidget* parent = nullptr);

    // Preselects the item, takes the caption when it is not empty and shows the dialog modally.
    int Execute(int index, const QString& caption = QString());
    void prepare(int index, const QString& caption = QString());
    int tag() const { return m_tag; }

private slots:
    void OKBtnClick();

private:
    KindGroup* m_kinds;
    int m_tag = 0;
};
