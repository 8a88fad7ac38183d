/*
 * Builds and runs a modal dialog for the start and end odometer and the start and end place of one
 * route; vehicle, registration and activity rows appear beside them as plain text. The constructor
 * fills the fields from a route it does not change. OK runs the kilometre check and, while the
 * readings fail, shows a message and leaves the dialog open. editRoute ties the steps together:
 * build, run, then applyTo copies the fields into the route, which relies on OK being the one way
 * out.
 */
#include "workflow/TTrnDA.h"

#include "activities/ProgramTitle.h"
#include "engine/TTournee.h"
#include "workflow/assignment/FieldLimits.h"
#include "workflow/routes/RouteDialogRules.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* panel(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(80);
    return l;
}

QLabel* caption(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

TTrnDA::TTrnDA(const TTournee& route, const QString& vehicleCode, const QString& registration, Messenger& messenger,
               QWidget* parent)
    : QDialog(parent), m_messenger(messenger) {
    setObjectName(QStringLiteral("TrnDA"));
    setWindowTitle(QStringLiteral("Route"));
    // These hints leave a title bar without a close button. Escape ends in reject(), which does
    // nothing here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    // Kept out of the layout: its text is read at the end of the constructor for the title of the
    // route box.
    auto* hiddenNumber = caption(QStringLiteral("LabelTitNum"), QStringLiteral("N°"), this);
    hiddenNumber->hide();

    auto* routeBox = new QGroupBox(QStringLiteral("&Route"), this);
    routeBox->setObjectName(QStringLiteral("GroupRoute"));
    auto* routeForm = new QFormLayout(routeBox);
    routeForm->addRow(caption(QStringLiteral("LabelVehic"), QStringLiteral("Vehicle Code"), routeBox),
                      panel(QStringLiteral("PanVehic"), vehicleCode, routeBox));
    routeForm->addRow(caption(QStringLiteral("LabelVehic2"), QStringLiteral("VRN"), routeBox),
                      panel(QStringLiteral("PanVehic2"), registration, routeBox));
    layout->addWidget(routeBox);

    auto* activities = new QGroupBox(QStringLiteral("&Activities"), this);
    activities->setObjectName(QStringLiteral("GroupActivities"));
    auto* activitiesForm = new QFormLayout(activities);
    activitiesForm->addRow(caption(QStringLiteral("LabelTrn1"), QStringLiteral("Start:"), activities),
                           panel(QStringLiteral("PanTrn1"), QString::number(route.firstRow), activities));
    activitiesForm->addRow(caption(QStringLiteral("LabelTrn2"), QStringLiteral("End:"), activities),
                           panel(QStringLiteral("PanTrn2"), QString::number(route.lastRow), activities));
    layout->addWidget(activities);

    auto* kmBox = new QGroupBox(QStringLiteral("&Kilometer"), this);
    kmBox->setObjectName(QStringLiteral("GroupKm"));
    auto* kmForm = new QFormLayout(kmBox);
    // A reading below 1 gives an empty box instead of a 0. The filter installed here is what
    // brings the events of both odometer boxes to eventFilter; the place boxes do not install it.
    const auto kmField = [this, kmBox](const QString& name, int value) {
        auto* e = new QLineEdit(kmBox);
        e->setObjectName(name);
        e->setMaxLength(7);
        // Only digits: backspace and Enter work as usual.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        e->setText(value >= 1 ? QString::number(value) : QString());
        e->installEventFilter(this);
        return e;
    };
    // The end reading is created first, so it precedes the start reading in the tab order as it
    // does in the form.
    m_km2 = kmField(QStringLiteral("EditKm2"), route.endOdometer);
    m_km1 = kmField(QStringLiteral("EditKm1"), route.startOdometer);
    kmForm->addRow(caption(QStringLiteral("LabelKm2"), QStringLiteral("End:"), kmBox), m_km2);
    kmForm->addRow(caption(QStringLiteral("LabelKm1"), QStringLiteral("Start:"), kmBox), m_km1);
    layout->addWidget(kmBox);

    auto* placeBox = new QGroupBox(QStringLiteral("&Location"), this);
    placeBox->setObjectName(QStringLiteral("GroupLocation"));
    auto* placeForm = new QFormLayout(placeBox);
    const auto placeField = [placeBox](const QString& name, const std::string& value) {
        auto* e = new QLineEdit(placeBox);
        e->setObjectName(name);
        e->setMaxLength(static_cast<int>(FieldLimits::place));
        e->setText(QString::fromStdString(value));
        // Typed in upper case.
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
            const int cursor = e->cursorPosition();
            e->setText(text.toUpper());
            e->setCursorPosition(cursor);
        });
        return e;
    };
    m_place1 = placeField(QStringLiteral("EditVil1"), route.startPlace);
    m_place2 = placeField(QStringLiteral("EditVil2"), route.endPlace);
    placeForm->addRow(caption(QStringLiteral("LabelVil1"), QStringLiteral("Start:"), placeBox), m_place1);
    placeForm->addRow(caption(QStringLiteral("LabelVil2"), QStringLiteral("End:"), placeBox), m_place2);
    layout->addWidget(placeBox);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &TTrnDA::BtnOkClick);

    // Route 3 gets the title "&Route N° 3"; a number of 0 or less leaves the title without one.
    if (route.number > 0) {
        routeBox->setTitle(routeBox->title() + QLatin1Char(' ') + hiddenNumber->text() + QLatin1Char(' ') +
                           QString::number(route.number));
    }
}

bool TTrnDA::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease)) {
        // Entering or clicking an odometer selects its last three digits (or all of a short one).
        QTimer::singleShot(0, edit, [edit] {
            const int length = static_cast<int>(edit->text().size());
            const int start = OdometerSelectionStart(length);
            // The second argument is a length, not an end position: a text of 7 digits with start
            // 4 gets its last 3 selected, and the next digit typed replaces them.
            edit->setSelection(start, length - start);
        });
    }
    return QDialog::eventFilter(watched, event);
}

// A refused reading returns before accept(), so the dialog stays open with the entries as they
// were typed.
void TTrnDA::BtnOkClick() {
    const RouteKm km = CheckRouteKilometres(m_km1->text().toStdString(), m_km2->text().toStdString());
    switch (km.check) {
    case RouteKmCheck::StartAboveEnd:
        message(QStringLiteral(" Start Km  > End Km "));
        return;
    case RouteKmCheck::DifferenceTooBig:
        message(QStringLiteral("Km difference is too big."));
        return;
    case RouteKmCheck::BadKilometer:
        message(QStringLiteral(" Bad kilometer"));
        return;
    case RouteKmCheck::Accepted:
        break;
    }
    accept();
}

// Converts the texts with the same check as BtnOkClick, so the route gets the numbers that were
// accepted. The verdict is not looked at again, so this belongs after OK.
void TTrnDA::applyTo(TTournee& route) const {
    const RouteKm km = CheckRouteKilometres(m_km1->text().toStdString(), m_km2->text().toStdString());
    route.startOdometer = km.start;
    route.endOdometer = km.end;
    route.startPlace = cutCharacters(m_place1->text().toStdString(), FieldLimits::place);
    route.endPlace = cutCharacters(m_place2->text().toStdString(), FieldLimits::place);
}

void TTrnDA::message(const QString& text) {
    m_messenger.show(Messenger::Icon::None, QString::fromLatin1(kProgramTitle), text);
}

// exec() returns once accept() has closed the dialog; its result needs no test because reject()
// does nothing. The route is written once, after that.
void TTrnDA::editRoute(TTournee& route, const QString& vehicleCode, const QString& registration, Messenger& messenger,
                       QWidget* parent) {
    TTrnDA dialog(route, vehicleCode, registration, messenger, parent);
    dialog.exec();
    dialog.applyTo(route);
}
