/*
 * Builds the widget groups the activity dialogs are assembled from and keeps their contents and
 * visibility in line with the setup they are given. Texts looked up by number go through
 * dialogText, which falls back to a built-in word. Arrow clicks travel from a SpinButton to its
 * TimeGroup, which adds the row and passes them on without changing the time itself. DrivingGroup
 * expects prepare before followKind: the first settles each field, the second only switches the
 * whole group.
 */
#include "view/ActivityDialogParts.h"

#include "activities/TextSource.h"
#include "view/ImageCanvas.h"
#include "view/edits/ActivityEditRules.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// An empty text counts as missing, just like a null source. The fallback is decoded as UTF-8
// because callers pass accented literals such as "Début".
QString dialogText(const TextSource* texts, int number, const char* fallback) {
    if (texts != nullptr) {
        const std::string t = texts->text(number);
        if (!t.empty()) {
            return QString::fromStdString(t);
        }
    }
    return QString::fromUtf8(fallback);
}

SpinButton::SpinButton(const char* objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const bool up : {true, false}) {
        auto* arrow = new QToolButton(this);
        arrow->setObjectName(up ? QStringLiteral("Up") : QStringLiteral("Down"));
        arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        // While an arrow is held down, clicked repeats, so stepped arrives once per step and not
        // once per press.
        arrow->setAutoRepeat(true);
        arrow->setFixedSize(18, 12);
        layout->addWidget(arrow);
        connect(arrow, &QToolButton::clicked, this, [this, up] { emit stepped(up); });
    }
}

TimeGroup::TimeGroup(const TextSource* texts, char separator, int rows, Fields fields, QWidget* parent)
    : QGroupBox(dialogText(texts, 166, "Heure"), parent) {
    setObjectName(QStringLiteral("HeureGroup"));
    auto* grid = new QGridLayout(this);
    // With ':' the mask is "90:00;_": the first digit is required, the other three are optional
    // and '_' marks an empty position. text() drops these blanks but keeps the separator, so an
    // empty field reads ":".
    const QString mask = QStringLiteral("90") + QChar::fromLatin1(separator) + QStringLiteral("00;_");
    // The order must follow the enum Row: the loop index serves as the slot in m_fields and, cast,
    // as the row in the signal.
    static const struct {
        const char* label;
        int text;
        const char* caption;
        const char* edit;
        const char* spin;
    } kRows[3] = {{"LabelDebut", 80, "Début", "EHDeb", "SpinHDeb"},
                  {"LabelDuree", 165, "Durée", "EDuree", "SpinDuree"},
                  {"LabelFin", 204, "Fin", "EHFin", "SpinHFin"}};
    // The clamp keeps i inside kRows and m_fields. With rows = 2 only Start and Duration are made
    // and field(End) returns null.
    for (int i = 0; i < std::clamp(rows, 0, 3); ++i) {
        auto* label = new QLabel(dialogText(texts, kRows[i].text, kRows[i].caption), this);
        label->setObjectName(QString::fromLatin1(kRows[i].label));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(kRows[i].edit));
        edit->setInputMask(mask);
        // Read-only stops typing but not setText, so the owner can still write the time after an
        // arrow step.
        edit->setReadOnly(fields == Fields::ByArrows);
        edit->setFixedWidth(60);
        m_fields[i] = edit;
        auto* spin = new SpinButton(kRows[i].spin, this);
        grid->addWidget(label, i, 0);
        grid->addWidget(edit, i, 1);
        grid->addWidget(spin, i, 2);
        const auto row = static_cast<Row>(i);
        connect(spin, &SpinButton::stepped, this, [this, row](bool up) { emit stepped(row, up); });
    }
}

KindGroup::KindGroup(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_box = new QGroupBox(QStringLiteral("Activité"), this);
    m_box->setObjectName(QStringLiteral("ActiGroup"));
    outer->addWidget(m_box);
    auto* grid = new QGridLayout(m_box);
    m_group = new QButtonGroup(this);
    // One number, 0 for rest to 3 for driving, indexes the names, shapes, items and swatches and
    // is the id in the button group. Reordering one of them means reordering all, the colours in
    // colourSwatches and the texts in setTexts included.
    static const char* const names[4] = {"Repos", "Disponibilité", "Travail", "Conduite"};
    static const char* const shapes[4] = {"ShapeRepos", "ShapeDisp", "ShapeTrav", "ShapeCond"};
    for (int i = 0; i < 4; ++i) {
        m_swatches[i] = new QFrame(m_box);
        m_swatches[i]->setObjectName(QString::fromLatin1(shapes[i]));
        m_swatches[i]->setFixedSize(12, 12);
        m_swatches[i]->setFrameShape(QFrame::Box);
        m_swatches[i]->setAutoFillBackground(true);
        m_items[i] = new QRadioButton(QString::fromUtf8(names[i]), m_box);
        m_items[i]->setObjectName(QStringLiteral("ActiGroupItem%1").arg(i));
        m_group->addButton(m_items[i], i);
        grid->addWidget(m_swatches[i], i, 0);
        grid->addWidget(m_items[i], i, 1);
    }
    // idClicked comes from clicks and not from setChecked, so setIndex can preset an item without
    // clicked being emitted.
    connect(m_group, &QButtonGroup::idClicked, this, [this] { emit clicked(); });
}

void KindGroup::setTexts(const TextSource* texts, bool withCaption) {
    m_box->setTitle(withCaption ? dialogText(texts, 82, "Activité") : QString());
    static const char* const names[4] = {"Repos", "Disponibilité", "Travail", "Conduite"};
    for (int i = 0; i < 4; ++i) {
        // Texts 3 to 6 name the kinds in item order; item 3 takes text 6, which DrivingGroup also
        // uses as its title.
        m_items[i]->setText(dialogText(texts, 3 + i, names[i]));
    }
}

int KindGroup::index() const {
    return m_group->checkedId();
}

// An index outside 0 to 3, such as the -1 that index() gives for no choice, leaves the current
// choice as it is.
void KindGroup::setIndex(int index) {
    if (index >= 0 && index < 4) {
        m_items[index]->setChecked(true);
    }
}

void KindGroup::colourSwatches(const ActivityColours& colours) {
    const std::uint32_t values[4] = {colours.rest, colours.available, colours.work, colours.driving};
    for (int i = 0; i < 4; ++i) {
        QPalette p = m_swatches[i]->palette();
        // Only the Window role changes; it becomes visible because the constructor turned on
        // autoFillBackground.
        p.setColor(QPalette::Window, ImageCanvas::toQColor(values[i]));
        m_swatches[i]->setPalette(p);
    }
}

DrivingGroup::DrivingGroup(const TextSource* texts, QWidget* parent)
    : QGroupBox(dialogText(texts, 6, "Conduite"), parent) {
    setObjectName(QStringLiteral("GroupCond"));
    const auto numberField = [this](const char* name) {
        auto* edit = new QLineEdit(QStringLiteral("0"), this);
        edit->setObjectName(QString::fromLatin1(name));
        // Three digit positions padded with spaces, which text() strips again: "12" reads back as
        // "12" and an emptied field as an empty string.
        edit->setInputMask(QStringLiteral("999; "));
        edit->setFixedWidth(50);
        return edit;
    };
    m_labelKm = new QLabel(dialogText(texts, 163, "Km"), this);
    m_labelKm->setObjectName(QStringLiteral("LabelKm"));
    m_km = numberField("EKm");
    m_labelConso = new QLabel(dialogText(texts, 226, "Conso"), this);
    m_labelConso->setObjectName(QStringLiteral("LabelConso"));
    m_conso = numberField("EConso");
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_labelKm);
    layout->addWidget(m_km);
    layout->addWidget(m_labelConso);
    layout->addWidget(m_conso);
    layout->addStretch();
}

void DrivingGroup::prepare(const ActivityDialogSetup& setup, int kindIndex, std::int32_t km, std::int32_t conso) {
    const DrivingFields f = drivingFields(kindIndex, setup.kmEntry, setup.hasConso);
    m_km->setVisible(f.km);
    m_labelKm->setVisible(f.km);
    m_conso->setVisible(f.conso);
    m_labelConso->setVisible(f.conso);
    // Hidden fields are filled too, so kmText and consoText return the activity's values even
    // where the operator could not edit them.
    m_km->setText(QString::number(km));
    m_conso->setText(QString::number(conso));
    setVisible(f.group);
}

// The fields keep the visibility that prepare gave them, and typed values survive a change to
// another kind and back.
void DrivingGroup::followKind(int kindIndex, const ActivityDialogSetup& setup) {
    setVisible(drivingFields(kindIndex, setup.kmEntry, setup.hasConso).group);
}

// Unlike isVisible, this does not depend on the dialog being on screen, but it does count the
// group: a field that is itself shown gives false once followKind has hidden the group.
bool DrivingGroup::kmShown() const {
    return m_km->isVisibleTo(parentWidget());
}

bool DrivingGroup::consoShown() const {
    return m_conso->isVisibleTo(parentWidget());
}

std::string DrivingGroup::kmText() const {
    return m_km->text().toStdString();
}

std::string DrivingGroup::consoText() const {
    return m_conso->text().toStdString();
}
