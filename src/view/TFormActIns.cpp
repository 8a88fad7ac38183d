/*
 * Takes a typed start and duration, a kind and optional km and consumption, and inserts them as a
 * new activity inside the list's current one. prepare keeps a pointer to the list and fills the
 * fields; OK parses them, lets checkInsert judge them against the current activity and only then
 * calls insertActivity. The list has to outlive the dialog's use, while its current activity is
 * looked up again at OK.
 */
#include "view/TFormActIns.h"

#include "activities/ActivityKinds.h"
#include "activities/TActivite.h"
#include "activities/TRecap.h"
#include "activities/TextSource.h"
#include "activities/TimeText.h"
#include "view/edits/ActivityEditRules.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormActIns::TFormActIns(const ActivityDialogSetup& setup, QWidget* parent) : QDialog(parent), m_setup(setup) {
    setObjectName(QStringLiteral("FormActIns"));
    const TextSource* t = setup.texts;
    m_separator = t != nullptr ? t->timeSeparator() : ':';
    setWindowTitle(dialogText(t, 164, "Activité à insérer"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    auto* times = new TimeGroup(t, m_separator, 2, TimeGroup::Fields::Typed, this);
    m_start = times->field(TimeGroup::Start);
    m_duration = times->field(TimeGroup::Duration);
    connect(times, &TimeGroup::stepped, this, [this, times](TimeGroup::Row row, bool up) {
        // One minute up or down, round the clock, without limits.
        QLineEdit* edit = times->field(row);
        try {
            // Times count in half-minutes, so 2 is one minute. The sum is made on the field's
            // text, as the operator may have typed over what prepare put there.
            const std::string one = FormatHalfMinutes(2, m_separator);
            const std::string text = edit->text().toStdString();
            edit->setText(
                QString::fromStdString(up ? AddTimes(text, one, m_separator) : SubtractTimes(text, one, m_separator)));
        } catch (const TimeConversionError&) {
            // A half-typed time is left for the operator to finish.
        }
    });
    top->addWidget(times);

    m_kinds = new KindGroup(this);
    m_kinds->setTexts(t, true);
    m_kinds->setIndex(0);
    top->addWidget(m_kinds);
    connect(m_kinds, &KindGroup::clicked, this, &TFormActIns::ActiGroupClick);

    m_driving = new DrivingGroup(t, this);
    layout->addWidget(m_driving);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(dialogText(t, 158, "Annuler"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFormActIns::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setModal(true);
}

void TFormActIns::prepare(TRecap& list) {
    m_list = &list;
    const TActivite* c = list.current();
    // The list is remembered even without a current activity; the fields then keep their old texts
    // and OK does nothing.
    if (c == nullptr) {
        return;
    }
    m_start->setText(QString::fromStdString(FormatHalfMinutes(c->start(), m_separator)));
    m_duration->setText(QString::fromStdString(FormatHalfMinutes(c->duration(), m_separator)));
    // Any kind other than R, D and T selects item 3, so the group is never left without a matching
    // item.
    const int index = c->kind() == 'R' ? 0 : c->kind() == 'D' ? 1 : c->kind() == 'T' ? 2 : 3;
    m_kinds->setIndex(index);
    m_driving->prepare(m_setup, index, c->km(), c->conso());
    m_kinds->colourSwatches(m_setup.colours);
    adjustSize();
}

int TFormActIns::showFor(TRecap& list) {
    if (list.current() == nullptr) {
        return QDialog::Rejected;
    }
    prepare(list);
    return exec();
}

void TFormActIns::ActiGroupClick() {
    m_driving->followKind(m_kinds->index(), m_setup);
}

void TFormActIns::OKBtnClick() {
    TActivite* c = m_list != nullptr ? m_list->current() : nullptr;
    if (c == nullptr) {
        return;
    }
    std::int32_t s = 0;
    std::int32_t d = 0;
    // Both texts are parsed before anything is changed. If either fails, the warning shows the two
    // together and the dialog stays open with them.
    try {
        s = ParseHalfMinutes(m_start->text().toStdString());
        d = ParseHalfMinutes(m_duration->text().toStdString());
    } catch (const TimeConversionError&) {
        if (m_setup.warn) {
            m_setup.warn(m_start->text() + QStringLiteral(" / ") + m_duration->text());
        }
        return;
    }
    const char kind = KindOfIndex(m_kinds->index());
    // A number can remain in a field after the kind was switched, so km and consumption count only
    // for kind 'C' and only where the setup has that entry; otherwise 0 is stored.
    const std::int32_t km = kind == 'C' && m_setup.kmEntry ? fieldNumber(m_driving->kmText()) : 0;
    const std::int32_t conso = kind == 'C' && m_setup.hasConso ? fieldNumber(m_driving->consoText()) : 0;
    // A refusal leaves the list untouched and the dialog open for another try. The message joins a
    // numbered language text with the detail from checkInsert.
    const InsertRefusal refusal = checkInsert(c->start(), c->duration(), s, d, m_separator);
    if (refusal.refused()) {
        if (m_setup.warn) {
            const QString message =
                dialogText(m_setup.texts, refusal.textNumber, "") + QString::fromStdString(refusal.detail);
            m_setup.warn(message);
        }
        return;
    }
    insertActivity(*m_list, c, s, d, kind, km, conso);
    accept();
}
