/*
 * Turns the results of the hours check into text. Enum values become fixed identifiers, and one
 * infringement or compensation becomes one line built from its stored minutes. Both line builders
 * share the same helpers for a point in time and for a stretch without a chart, so the two kinds
 * of line read alike. Nothing is measured or judged again here: the figures must already agree
 * with each other when they arrive.
 */
#include "hours/HoursReport.h"

namespace hours {

const char* ruleName(Rule rule) {
    switch (rule) {
    case Rule::ContinuousDriving:
        return "continuous-driving";
    case Rule::DailyDriving:
        return "daily-driving";
    case Rule::ExtendedDays:
        return "extended-days";
    case Rule::WeeklyDriving:
        return "weekly-driving";
    case Rule::FortnightDriving:
        return "fortnight-driving";
    case Rule::DailyRest:
        return "daily-rest";
    case Rule::ReducedDailyRests:
        return "reduced-daily-rests";
    case Rule::WeeklyRestLate:
        return "weekly-rest-late";
    case Rule::WeeklyRest:
        return "weekly-rest";
    case Rule::Compensation:
        return "weekly-rest-compensation";
    }
    // Reached only by a value outside the enumerators. With no default in the switch, a compiler
    // can warn when a new rule lacks its case.
    return "unknown";
}

const char* stateName(Compensation::State state) {
    switch (state) {
    case Compensation::State::Paid:
        return "paid";
    case Compensation::State::PaidLate:
        return "late";
    case Compensation::State::Unpaid:
        return "unpaid";
    case Compensation::State::Open:
        // Open shares the return below with any value outside the enumerators.
        break;
    }
    return "open";
}

const char* seriousnessName(Seriousness seriousness) {
    switch (seriousness) {
    case Seriousness::Minor:
        return "MI";
    case Seriousness::Serious:
        return "SI";
    case Seriousness::VerySerious:
        return "VSI";
    case Seriousness::MostSerious:
        return "MSI";
    case Seriousness::None:
        break;
    }
    return "";
}

namespace {

// "YYYY-MM-DD hh:mm".
std::string when(Minute minute) {
    // The date fills indexes 0 to 9, so index 10 is the separator before the time. The text must
    // have at least 11 characters.
    std::string text = isoMinute(minute);
    text[10] = ' ';
    return text;
}

// An empty gap, such as the default 0 to 0, gives no text. The leading space lets callers append
// the result directly.
std::string unseenText(const Gap& unseen) {
    return unseen.empty() ? std::string() : " (no chart from " + when(unseen.from) + " to " + when(unseen.to) + ")";
}

} // namespace

std::string describe(const Infringement& f) {
    const std::string measured = hoursText(f.measured);
    const std::string limit = hoursText(f.limit);
    const std::string amount = hoursText(f.amount);
    std::string text;
    switch (f.rule) {
    case Rule::ContinuousDriving:
        text = "Continuous driving " + measured + " without a break: " + amount + " over " + limit;
        break;
    case Rule::DailyDriving:
        text = "Daily driving " + measured + ": " + amount + " over " + limit;
        break;
    case Rule::ExtendedDays:
        text = "Daily driving " + measured + " on a third extended day of the week: " + amount + " over " + limit;
        break;
    case Rule::WeeklyDriving:
        text = "Weekly driving " + measured + ": " + amount + " over " + limit;
        break;
    case Rule::FortnightDriving:
        text = "Driving in two weeks " + measured + ": " + amount + " over " + limit;
        break;
    case Rule::DailyRest:
        text = "Daily rest due: longest rest " + measured + ", " + amount + " short of " + limit;
        break;
    case Rule::ReducedDailyRests:
        text = "A fourth reduced daily rest (" + measured + "), " + amount + " short of " + limit;
        break;
    case Rule::WeeklyRestLate:
        // The checker passes a limit of 0 here, so measured equals amount and only the delay is
        // worth printing.
        text = "Weekly rest begun " + amount + " after six 24-hour periods";
        break;
    case Rule::WeeklyRest:
        text = "Second reduced weekly rest in a row " + measured + ", " + amount + " short of " + limit;
        break;
    case Rule::Compensation:
        text = "Reduced weekly rest not compensated by the end of the third week after it: " + amount + " owed";
        break;
    }
    std::string line = when(f.at) + "  " + text + unseenText(f.unseen);
    // None has an empty name; without this test the line would end in empty brackets.
    if (f.seriousness != Seriousness::None) {
        line += std::string(" (") + seriousnessName(f.seriousness) + ")";
    }
    return line;
}

std::string describe(const Compensation& c) {
    std::string line = when(c.reducedFrom) + "  Reduced weekly rest " + hoursText(c.reducedTo - c.reducedFrom) + ", " +
                       hoursText(c.owed) + " owed by " + when(c.due) + ": ";
    switch (c.state) {
    case Compensation::State::Paid:
        return line + "taken " + when(c.paidAt);
    case Compensation::State::PaidLate:
        // The time shown is the start of the rest, while lateness depends on its end. With 21:00
        // owed by Monday 00:00, a rest begun Sunday 06:00 pays only by Monday 03:00, so it is late
        // despite the earlier time.
        return line + "taken late, " + when(c.paidAt) + unseenText(c.unseen);
    case Compensation::State::Unpaid:
        return line + "not taken" + unseenText(c.unseen);
    case Compensation::State::Open:
        break;
    }
    return line + "still owed" + unseenText(c.unseen);
}

} // namespace hours
