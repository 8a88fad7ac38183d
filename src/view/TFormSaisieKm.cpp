/*
 * Builds the distance dialog and checks its entry at the moment it closes. OK and Cancel go
 * through accept() and reject(), which both end in done(), so that override is the one place where
 * an entry is judged. An accepted close stores the parsed value in m_distance, from where it can
 * be read once the dialog has gone.
 */
#include "view/TFormSaisieKm.h"

#include "activities/TextSource.h"
#include "view/edits/DistanceEntry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString textOf(const TextSource& texts, int number) {
    return QString::fromStdString(texts.text(number));
}

} // namespace

TFormSaisieKm::TFormSaisieKm(const TextSource& texts, QWidget* parent) : QDialog(parent), m_texts(texts) {
    setObjectName(QStringLiteral("FormSaisieKm"));
    setWindowTitle(textOf(texts, 242));
    // The message box is held as a replaceable function, so a refusal can be handled without a
    // modal box that blocks.
    m_errorBox = [this](const QString& caption, const QString& text) { QMessageBox::critical(this, caption, text); };
    auto* label = new QLabel(textOf(texts, 243), this);
    label->setObjectName(QStringLiteral("Labelkmpar"));
    m_edit = new QLineEdit(QStringLiteral("0"), this);
    m_edit->setObjectName(QStringLiteral("Editkm"));
    auto* units = new QLabel(QStringLiteral("km"), this);
    units->setObjectName(QStringLiteral("Label2"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(textOf(texts, 158), this);
    m_cancel->setObjectName(QStringLiteral("BtnCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_edit, 0, 1);
    grid->addWidget(units, 0, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 1, 0, 1, 3);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSaisieKm::setDistance(int km) {
    m_edit->setText(QString::number(km));
}

void TFormSaisieKm::done(int result) {
    if (result == QDialog::Accepted) {
        const std::optional<int> km = distance::ParseDistance(m_edit->text().toStdString());
        if (!km) {
            // A refused entry also drops a distance accepted earlier. Returning before
            // QDialog::done keeps the dialog open: 2000 closes it, while 2001 or "12.5" brings the
            // message and leaves the typed text in place.
            m_distance = 0;
            m_edit->setFocus();
            m_errorBox(textOf(m_texts, distance::kInvalidCaption), textOf(m_texts, distance::kInvalidDistanceText));
            return;
        }
        m_distance = *km;
    }
    // A cancelled close arrives here unparsed and leaves m_distance as it was.
    QDialog::done(result);
}
