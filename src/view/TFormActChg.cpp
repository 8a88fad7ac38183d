/*
 * Runs a small modal chooser around a kind selector. Execute fills it through prepare and blocks
 * until a button closes it; only OK copies the selector's index into the tag, so after a cancel
 * the tag still holds the value of the last OK, or 0 if there was none.
 */
#include "view/TFormActChg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormActChg::TFormActChg(const ActivityDialogSetup& setup, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormActChg"));
    setWindowTitle(dialogText(setup.texts, 157, "Sélection de l'activité"));
    auto* layout = new QVBoxLayout(this);
    m_kinds = new KindGroup(this);
    m_kinds->setTexts(setup.texts, false);
    m_kinds->setIndex(0);
    layout->addWidget(m_kinds);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(dialogText(setup.texts, 158, "Annuler"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFormActChg::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_kinds->colourSwatches(setup.colours);
    setModal(true);
}

// An empty caption keeps the title already there: the constructor's text, or the caption of an
// earlier call when the same dialog is used again.
void TFormActChg::prepare(int index, const QString& caption) {
    if (!caption.isEmpty()) {
        setWindowTitle(caption);
    }
    m_kinds->setIndex(index);
}

int TFormActChg::Execute(int index, const QString& caption) {
    prepare(index, caption);
    return exec();
}

void TFormActChg::OKBtnClick() {
    m_tag = m_kinds->index();
    accept();
}
