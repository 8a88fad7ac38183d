/*
 * Asks in a modal dialog for one activity kind and keeps its letter for the caller to read through
 * kind() after OK.
 */
#include "view/TFormMultiAct.h"

#include "activities/ActivityKinds.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormMultiAct::TFormMultiAct(const ActivityDialogSetup& setup, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_setup(setup) {
    setObjectName(QStringLiteral("FormMultiAct"));
    auto* layout = new QVBoxLayout(this);
    m_kinds = new KindGroup(this);
    m_kinds->setIndex(0);
    layout->addWidget(m_kinds);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFormMultiAct::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setModal(true);
    showTexts();
}

// The Cancel button is found by its object name, so the name given in the constructor and the one
// here must stay the same.
void TFormMultiAct::showTexts() {
    setWindowTitle(QString());
    m_kinds->setTexts(m_setup.texts, true);
    if (auto* cancel = findChild<QPushButton*>(QStringLiteral("CancelBtn"))) {
        cancel->setText(dialogText(m_setup.texts, 158, "Annuler"));
    }
}

void TFormMultiAct::showEvent(QShowEvent* event) {
    showTexts();
    m_kinds->colourSwatches(m_setup.colours);
    QDialog::showEvent(event);
}

void TFormMultiAct::OKBtnClick() {
    // Stored before accept() so that the letter is ready when the dialog ends. Cancel leaves the
    // earlier letter, which is 'R' until the first OK.
    m_kind = KindOfIndex(m_kinds->index());
    accept();
}
