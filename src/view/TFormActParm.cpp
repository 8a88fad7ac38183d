/*
 * Edits the kind, start, duration, km and consumption of one activity between two time limits.
 * prepare loads the activity into a ModifyActivityTimes; the arrows step that model, showTimes
 * writes it to the three fields, and OK parses start and duration back from them. The activity is
 * written only on OK, so Cancel leaves it as it was. The dialog keeps a bare pointer to it, so the
 * activity must live until the dialog is closed.
 */
#include "view/TFormActParm.h"

#include "activities/ActivityKinds.h"
#include "activities/TActivite.h"
#include "activities/TextSource.h"
#include "activities/TimeText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormActParm::TFormActParm(const ActivityDialogSetup& setup, QWidget* parent) : QDialog(parent), m_setup(setup) {
    setObjectName(QStringLiteral("FormActParm"));
    const TextSource* t = setup.texts;
    m_separator = t != nullptr ? t->timeSeparator() : ':';
    setWindowTitle(dialogText(t, 164, "Modifier l'activité"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* times = new TimeGroup(t, m_separator, 3, TimeGroup::Fields::ByArrows, this);
    m_start = times->field(TimeGroup::Start);
    m_duration = times->field(TimeGroup::Duration);
    m_end = times->field(TimeGroup::End);
    // The start's arrows move the start; the duration's and the end's change the duration.
    connect(times, &TimeGroup::stepped, this, [this](TimeGroup::Row row, bool up) {
        // Before the first prepare there is no time model and the arrows do nothing. The fields
        // are rewritten only when the step reports a change.
        if (m_times && (row == TimeGroup::Start ? m_times->stepStart(up) : m_times->stepDuration(up))) {
            showTimes();
        }
    });
    top->addWidget(times);

    m_kinds = new KindGroup(this);
    m_kinds->setTexts(t, true);
    m_kinds->setIndex(0);
    top->addWidget(m_kinds);
    connect(m_kinds, &KindGroup::clicked, this, &TFormActParm::ActiGroupClick);

    m_driving = new DrivingGroup(t, this);
    layout->addWidget(m_driving);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(dialogText(t, 158, "Annuler"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto* help = new QPushButton(dialogText(t, 159, "Aide"), this);
    help->setObjectName(QStringLiteral("HelpBtn"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFormActParm::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &TFormActParm::HelpBtnClick);
    setModal(true);
}

void TFormActParm::prepare(TActivite& activity, int lower, int upper, int mode) {
    setWindowTitle(mode == 1 ? dialogText(m_setup.texts, 164, "Modifier l'activité")
                             : dialogText(m_setup.texts, 205, "Modifier l'activité"));
    m_activity = &activity;
    m_mode = mode;
    // Builds a new time model on each call, so neither the steps nor the limits of an earlier
    // activity carry over.
    m_times.emplace(activity.start(), activity.duration(), lower, upper);
    // An unknown kind leaves the selection as it stands, which is item 0 on a new dialog. The
    // driving fields below are filled from the selected item, not from the activity's kind, so the
    // two agree in this case too.
    if (isKnownKind(activity.kind())) {
        m_kinds->setIndex(IndexOfKind(activity.kind()));
    }
    showTimes();
    m_driving->prepare(m_setup, m_kinds->index(), activity.km(), activity.conso());
    m_kinds->colourSwatches(m_setup.colours);
    adjustSize();
}

int TFormActParm::Execute(TActivite& activity, int lower, int upper, int mode) {
    prepare(activity, lower, upper, mode);
    return exec();
}

// Needs the time model: prepare creates it just before this call, and the arrow handler tests for
// it first.
void TFormActParm::showTimes() {
    m_start->setText(QString::fromStdString(FormatHalfMinutes(m_times->start(), m_separator)));
    m_duration->setText(QString::fromStdString(FormatHalfMinutes(m_times->duration(), m_separator)));
    m_end->setText(QString::fromStdString(FormatHalfMinutes(m_times->end(), m_separator)));
}

void TFormActParm::ActiGroupClick() {
    m_driving->followKind(m_kinds->index(), m_setup);
}

void TFormActParm::OKBtnClick() {
    if (m_activity == nullptr) {
        return;
    }
    // modifyResult is told whether each driving field is shown besides getting its text, because
    // the text alone doesn't tell whether the field applies to the chosen kind.
    DrivingFields shown;
    shown.km = m_driving->kmShown();
    shown.conso = m_driving->consoShown();
    const ActivityValues v = modifyResult(m_kinds->index(), ParseHalfMinutes(m_start->text().toStdString()),
                                          ParseHalfMinutes(m_duration->text().toStdString()), shown,
                                          m_driving->kmText(), m_driving->consoText());
    // All five values are ready before the first setter runs, so a time that fails to parse can't
    // leave the activity half changed.
    m_activity->SetKind(v.kind);
    m_activity->setStart(v.start);
    m_activity->setDuration(v.duration);
    m_activity->setKm(v.km);
    m_activity->setConso(v.conso);
    accept();
}

void TFormActParm::HelpBtnClick() {
    if (m_setup.help) {
        m_setup.help(QStringLiteral("Idh_ModifWindow"));
    }
}
