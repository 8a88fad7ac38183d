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
    }
    return "unknown";
}

const char* seriousnessName(Seriousness seriousness) {
    switch (seriousness) {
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
        text = "Weekly rest begun " + amount + " after six 24-hour periods";
        break;
    case Rule::WeeklyRest:
        text = "Second reduced weekly rest in a row " + measured + ", " + amount + " short of " + limit;
        break;
    }
    const std::string when = isoMinute(f.at);
    std::string line = when.substr(0, 10) + " " + when.substr(11) + "  " + text;
    if (f.seriousness != Seriousness::None) {
        line += std::string(" (") + seriousnessName(f.seriousness) + ")";
    }
    return line;
}

} // namespace hours
