/*
 * Steps a chart date on to the site's next working day and caps the result at the clock's local
 * today. An invalid chart date gives today at once. The following day stands in when the site, its
 * week or a day number from 1 to 7 is lacking.
 */
#include "exchange/NextChartDate.h"

namespace {

// Text that is no number gives 0, which matches no weekday.
int dayNumber(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? number : 0;
}

QDate nextDate(const QDate& chartDate, const QString& siteRefId, const MasterData& masterData) {
    const QDate nextDay = chartDate.addDays(1);
    if (siteRefId.isEmpty() || masterData.sites().isEmpty()) {
        return nextDay;
    }
    const Tweek_record* week = masterData.workingWeek(masterData.siteIndexOfRefId(siteRefId));
    if (week == nullptr || week->workingDays.isEmpty()) {
        return nextDay;
    }
    const QStringList& days = week->workingDays;
    const int weekday = chartDate.dayOfWeek(); // Monday 1 .. Sunday 7
    int next = 9;
    bool matched = false;
    for (int k = 0; k < days.size(); ++k) {
        if (dayNumber(days[k]) == weekday) {
            next = dayNumber(days[k + 1 < days.size() ? k + 1 : 0]);
            matched = true;
        }
    }
    if (!matched) {
        next = dayNumber(days.first());
    }
    // A day number outside Monday..Sunday names no weekday to look for.
    if (next < 1 || next > 7) {
        return nextDay;
    }
    // Adding 7 keeps the step within 0 to 6 days: Friday 5 to Monday 1 gives (1 - 5 + 7) % 7 = 3.
    return chartDate.addDays((next - weekday + 7) % 7);
}

} // namespace

QDate NextChartDate(const QDate& chartDate, const QString& siteRefId, const MasterData& masterData,
                    const Clock& clock) {
    const LocalDateTime now = clock.localNow();
    const QDate today(now.year, now.month, now.day);
    if (!chartDate.isValid()) {
        return today;
    }
    const QDate date = nextDate(chartDate, siteRefId, masterData);
    return date > today ? today : date;
}
