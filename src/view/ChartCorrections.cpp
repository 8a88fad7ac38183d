/*
 * Runs the two correction dialogs and carries out what was confirmed through callbacks, which
 * keeps the window's own controls out of this code. The time-lag correction repeats until the
 * dialog is dismissed, while the distance correction asks once and reports whether a booking was
 * made.
 */
#include "view/ChartCorrections.h"

#include "activities/DayTotals.h"
#include "view/TFormDecHor.h"
#include "view/TFormSaisieKm.h"
#include "view/edits/DistanceEntry.h"

#include <QDialog>

int CorrectTimeLag(TFormDecHor& dialog, const TimeLagSteps& steps) {
    dialog.startCorrection();
    int applied = 0;
    for (;;) {
        // The step is a toggle, so calling it with the dial already on would take the dial off.
        if (!steps.clockDialShown()) {
            steps.toggleClockDial();
        }
        // Cleared before each showing, so a rotation asked for in one round does not carry into
        // the next.
        dialog.clearApplyRotation();
        const int result = steps.showDialog ? steps.showDialog(dialog) : dialog.exec();
        if (result != QDialog::Accepted) {
            // Dismissing the dialog undoes nothing: shifts confirmed in earlier rounds stay and
            // are counted.
            return applied;
        }
        steps.applyOffset(dialog.offset(), dialog.applyRotation());
        ++applied;
        // The reading redrew the chart without its dial; the loop shows it again.
        steps.toggleClockDial();
    }
}

bool CorrectDistance(TFormSaisieKm& dialog, TRecap& activities, DayTotals& totals, const DistanceSteps& steps) {
    dialog.setDistance(totals.km);
    const int result = steps.showDialog ? steps.showDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted) {
        return false;
    }
    const distance::Booking booking = distance::BookDistance(activities, totals, dialog.distance());
    switch (booking.outcome) {
    case distance::BookingOutcome::Unchanged:
        return false;
    case distance::BookingOutcome::Refused:
        steps.errorBox(distance::kNotBookableCaption, distance::kNotBookableText);
        return false;
    case distance::BookingOutcome::Booked:
        steps.booked();
        return true;
    }
    return false;
}
