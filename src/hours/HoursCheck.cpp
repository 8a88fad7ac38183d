#include "hours/HoursCheck.h"

#include <algorithm>
#include <map>

namespace hours {
namespace {

constexpr char kUnknown = '?';

struct Run {
    char kind;
    Minute start;
    Minute end;
    std::int64_t length() const { return end - start; }
};

// Every minute from `begin` on: the activity of the charts, rest where a chart covers the time without an
// activity, unknown where none covers it.
class Timeline {
public:
    Timeline(const std::vector<Chart>& charts, Day from, Day to) {
        m_begin = startOf(from);
        Minute end = startOf(to + 1);
        for (const Chart& c : charts) {
            m_begin = std::min(m_begin, startOf(c.day));
            end = std::max(end, coverageEnd(c));
        }
        m_kinds.assign(static_cast<std::size_t>(end - m_begin), kUnknown);
        for (const Chart& c : charts) {
            fill(startOf(c.day), coverageEnd(c), 'R', true);
        }
        for (const Chart& c : charts) {
            for (const Activity& a : c.activities) {
                fill(a.start, a.end, a.kind, false);
            }
        }
        buildRuns();
    }

    Minute begin() const { return m_begin; }
    Minute end() const { return m_begin + static_cast<Minute>(m_kinds.size()); }
    const std::vector<Run>& runs() const { return m_runs; }

    ActivityTotals totals(Minute from, Minute to) const {
        ActivityTotals t;
        // Time before the first chart and after the last is not known either.
        t.unknown = std::max<Minute>(0, std::min(to, begin()) - from) + std::max<Minute>(0, to - std::max(from, end()));
        from = std::max(from, begin());
        to = std::min(to, end());
        for (Minute m = from; m < to; ++m) {
            switch (m_kinds[static_cast<std::size_t>(m - m_begin)]) {
            case 'C':
                ++t.driving;
                break;
            case 'T':
                ++t.work;
                break;
            case 'D':
                ++t.availability;
                break;
            case 'R':
                ++t.rest;
                break;
            default:
                ++t.unknown;
                break;
            }
        }
        return t;
    }

    // The minute in [from, to) at which the driving counted from `from` passes `limit`.
    Minute drivingPassed(Minute from, Minute to, std::int64_t limit) const {
        std::int64_t driven = 0;
        for (Minute m = std::max(from, begin()); m < std::min(to, end()); ++m) {
            if (m_kinds[static_cast<std::size_t>(m - m_begin)] == 'C' && ++driven > limit) {
                return m;
            }
        }
        return to;
    }

private:
    static Minute coverageEnd(const Chart& c) {
        Minute end = startOf(c.day + 1);
        for (const Activity& a : c.activities) {
            end = std::max(end, a.end);
        }
        return end;
    }

    void fill(Minute from, Minute to, char kind, bool onlyUnknown) {
        from = std::max(from, m_begin);
        to = std::min(to, end());
        for (Minute m = from; m < to; ++m) {
            char& k = m_kinds[static_cast<std::size_t>(m - m_begin)];
            if (!onlyUnknown || k == kUnknown) {
                k = kind;
            }
        }
    }

    void buildRuns() {
        for (std::size_t i = 0; i < m_kinds.size(); ++i) {
            const Minute m = m_begin + static_cast<Minute>(i);
            if (m_runs.empty() || m_runs.back().kind != m_kinds[i]) {
                m_runs.push_back({m_kinds[i], m, m + 1});
            } else {
                m_runs.back().end = m + 1;
            }
        }
    }

    Minute m_begin = 0;
    std::vector<char> m_kinds;
    std::vector<Run> m_runs;
};

// The classes of Regulation (EU) 2016/403, Annex I, for a limit exceeded (driving, breaks): from each measure
// on, the class named; any excess below `serious` is minor.
Seriousness classOf(std::int64_t measured, std::int64_t serious, std::int64_t verySerious, std::int64_t most) {
    if (measured >= most) {
        return Seriousness::MostSerious;
    }
    if (measured >= verySerious) {
        return Seriousness::VerySerious;
    }
    if (measured >= serious) {
        return Seriousness::Serious;
    }
    return Seriousness::Minor;
}

// ... and for a rest too short: minor from `minor` minutes of rest up, serious from `serious`, very serious below.
Seriousness classOfShortRest(std::int64_t rest, std::int64_t minor, std::int64_t serious) {
    if (rest >= minor) {
        return Seriousness::Minor;
    }
    return rest >= serious ? Seriousness::Serious : Seriousness::VerySerious;
}

// Daily rest short of 11 h where no reduced rest was allowed (MI from 10 h, SI from 8 h 30), or of a reduced 9 h
// (MI from 8 h, SI from 7 h).
Seriousness dailyRestClass(std::int64_t rest, std::int64_t needed) {
    return needed >= kDailyRest ? classOfShortRest(rest, 600, 510) : classOfShortRest(rest, 480, 420);
}

// A weekly rest begun late, past six 24-hour periods: MI up to 3 h, SI under 12 h, VSI from 12 h.
Seriousness lateWeeklyRestClass(std::int64_t late) {
    if (late <= 180) {
        return Seriousness::Minor;
    }
    return late < 720 ? Seriousness::Serious : Seriousness::VerySerious;
}

class Checker {
public:
    Checker(const Timeline& timeline, const std::string& driver) : m_timeline(timeline), m_driver(driver) {}

    std::vector<Infringement> run() {
        continuousDriving();
        dailyDriving();
        weeklyDriving();
        rests();
        compensations();
        std::stable_sort(m_found.begin(), m_found.end(),
                         [](const Infringement& a, const Infringement& b) { return a.at < b.at; });
        return std::move(m_found);
    }

    // The reduced weekly rests met by run(), with what became of their compensation.
    const std::vector<Compensation>& compensationsOwed() const { return m_owed; }

private:
    Infringement& add(Rule rule, Minute at, std::int64_t measured, std::int64_t limit, bool over, Seriousness s) {
        Infringement f;
        f.rule = rule;
        f.driver = m_driver;
        f.at = at;
        f.amount = over ? measured - limit : limit - measured;
        f.measured = measured;
        f.limit = limit;
        f.seriousness = s;
        m_found.push_back(std::move(f));
        return m_found.back();
    }

    // A weekly rest begun (or, at the stretch's end, still not begun) past six 24-hour periods after the last.
    void weeklyRestLate(Minute begun) {
        const Minute due = m_lastWeeklyEnd + kWeeklyRestDue;
        add(Rule::WeeklyRestLate, due, begun - due, 0, true, lateWeeklyRestClass(begun - due));
    }

    void continuousDriving() {
        std::int64_t driven = 0;
        bool firstSplitTaken = false;
        std::size_t open = 0; // 1 + index of the period's infringement, 0 while within the limit
        for (const Run& r : m_timeline.runs()) {
            if (r.kind == 'C') {
                if (open == 0 && driven + r.length() > kContinuousDriving) {
                    add(Rule::ContinuousDriving, r.start + (kContinuousDriving - driven), 0, 0, true,
                        Seriousness::None);
                    open = m_found.size();
                }
                driven += r.length();
                if (open != 0) {
                    Infringement& f = m_found[open - 1];
                    f.measured = driven;
                    f.limit = kContinuousDriving;
                    f.amount = driven - kContinuousDriving;
                    f.seriousness = classOf(driven, 300, 360, 1 << 30);
                }
                continue;
            }
            // A qualifying break ends the period; so does a gap, where nothing is known.
            const bool rest = r.kind == 'R';
            if (r.kind == kUnknown ||
                (rest && (r.length() >= kFullBreak || (firstSplitTaken && r.length() >= kSecondSplitBreak)))) {
                driven = 0;
                firstSplitTaken = false;
                open = 0;
            } else if (rest && r.length() >= kFirstSplitBreak) {
                firstSplitTaken = true;
            }
        }
    }

    // Driving between two rests of 9 h (or a gap): the daily driving time. Two days a week may reach 10 h.
    void dailyDriving() {
        std::map<Day, int> extendedDays; // per Monday
        Minute shiftStart = m_timeline.begin();
        auto closeShift = [&](Minute shiftEnd) {
            const std::int64_t driving = m_timeline.totals(shiftStart, shiftEnd).driving;
            if (driving > kDailyDriving) {
                const Minute firstDriving = m_timeline.drivingPassed(shiftStart, shiftEnd, 0);
                const int count = ++extendedDays[mondayOf(dayOf(firstDriving))];
                if (count > kExtendedDaysPerWeek) {
                    add(Rule::ExtendedDays, m_timeline.drivingPassed(shiftStart, shiftEnd, kDailyDriving), driving,
                        kDailyDriving, true, classOf(driving, 600, 660, 810));
                } else if (driving > kExtendedDailyDriving) {
                    add(Rule::DailyDriving, m_timeline.drivingPassed(shiftStart, shiftEnd, kExtendedDailyDriving),
                        driving, kExtendedDailyDriving, true, classOf(driving, 660, 720, 900));
                }
            }
        };
        for (const Run& r : m_timeline.runs()) {
            if (r.kind == kUnknown || (r.kind == 'R' && r.length() >= kReducedDailyRest)) {
                closeShift(r.start);
                shiftStart = r.end;
            }
        }
        closeShift(m_timeline.end());
    }

    void weeklyDriving() {
        const Day firstMonday = mondayOf(dayOf(m_timeline.begin()));
        std::int64_t previousWeek = -1; // -1: not known
        for (Day monday = firstMonday; startOf(monday) < m_timeline.end(); monday += 7) {
            const Minute from = startOf(monday);
            const Minute to = startOf(monday + 7);
            const std::int64_t driving = m_timeline.totals(from, to).driving;
            if (driving > kWeeklyDriving) {
                add(Rule::WeeklyDriving, m_timeline.drivingPassed(from, to, kWeeklyDriving), driving, kWeeklyDriving,
                    true, classOf(driving, 3600, 3900, 4200));
            }
            if (previousWeek >= 0 && previousWeek + driving > kFortnightDriving) {
                const Minute passed = m_timeline.drivingPassed(from, to, kFortnightDriving - previousWeek);
                add(Rule::FortnightDriving, std::max(passed, from), previousWeek + driving, kFortnightDriving, true,
                    classOf(previousWeek + driving, 6000, 6300, 6750));
            }
            previousWeek = driving;
        }
    }

    // The chain of rests: each daily rest within 24 h of the end of the one before; at most three reduced
    // ones between weekly rests; each weekly rest begun within six 24-hour periods of the one before.
    void rests() {
        const std::vector<Run>& runs = m_timeline.runs();
        std::size_t i = 0;
        while (i < runs.size()) {
            // One stretch of known time: [begin, end).
            while (i < runs.size() && runs[i].kind == kUnknown) {
                ++i;
            }
            std::vector<Run> stretchRests;
            const std::size_t first = i;
            while (i < runs.size() && runs[i].kind != kUnknown) {
                if (runs[i].kind == 'R') {
                    stretchRests.push_back(runs[i]);
                }
                ++i;
            }
            if (first < runs.size() && first < i) {
                restChain(stretchRests, runs[first].start, runs[i - 1].end);
            }
        }
    }

    void restChain(const std::vector<Run>& rests, Minute begin, Minute end) {
        // Where the stretch starts the last rest's end is not known: a rest that opens the stretch is taken
        // as a daily rest (its length unknown); otherwise the chain starts at the first rest of 9 h.
        std::size_t next = 0;
        while (next < rests.size() && rests[next].start != begin && rests[next].length() < kReducedDailyRest) {
            ++next;
        }
        if (next == rests.size()) {
            return;
        }
        Minute anchor = rests[next].end;
        const bool openingRest = rests[next].start == begin;
        m_reducedRests = 0;
        m_lastWeeklyEnd = -1;
        m_lastWeeklyReduced = false;
        // An opening rest of 24 h is a weekly rest of unknown length.
        takeRest(rests[next], !openingRest && rests[next].end < end);
        ++next;
        while (anchor < end) {
            const Minute due = anchor + kMinutesPerDay;
            bool firstSplitPart = false;
            std::int64_t longest = 0;
            std::size_t found = rests.size();
            for (std::size_t k = next; k < rests.size() && rests[k].start < due; ++k) {
                const std::int64_t inWindow = std::min(rests[k].end, due) - rests[k].start;
                if (inWindow >= kReducedDailyRest) {
                    found = k;
                    break;
                }
                longest = std::max(longest, inWindow);
                if (rests[k].length() >= kFirstSplitRest) {
                    firstSplitPart = true;
                }
            }
            if (found < rests.size()) {
                const Run& r = rests[found];
                const std::int64_t inWindow = std::min(r.end, due) - r.start;
                const bool regular = inWindow >= kDailyRest || firstSplitPart;
                if (!regular && r.length() < kReducedWeeklyRest && ++m_reducedRests > kReducedRestsBetweenWeeklyRests) {
                    add(Rule::ReducedDailyRests, r.start, inWindow, kDailyRest, false,
                        dailyRestClass(inWindow, kDailyRest));
                }
                takeRest(r, r.end < end);
                anchor = r.end;
                next = found + 1;
                continue;
            }
            if (due > end) {
                break; // the rest may lie in the time after the stretch
            }
            const std::int64_t needed =
                m_reducedRests < kReducedRestsBetweenWeeklyRests ? kReducedDailyRest : kDailyRest;
            add(Rule::DailyRest, due, longest, needed, false, dailyRestClass(longest, needed));
            // The chain goes on from the next rest long enough to be a daily rest.
            while (next < rests.size() && rests[next].length() < kReducedDailyRest) {
                ++next;
            }
            if (next == rests.size()) {
                break;
            }
            takeRest(rests[next], rests[next].end < end);
            anchor = rests[next].end;
            ++next;
        }
        // A weekly rest that was due inside the stretch and never begun (a rest running into the unknown
        // after the stretch may be it).
        const Minute weeklyDue = m_lastWeeklyEnd + kWeeklyRestDue;
        const bool openEnd = !rests.empty() && rests.back().end == end && rests.back().start <= weeklyDue;
        if (m_lastWeeklyEnd >= 0 && weeklyDue < end && !openEnd) {
            weeklyRestLate(end);
        }
    }

    // A daily rest just taken: a rest of 24 h is a weekly rest. A rest cut by the unknown may be longer
    // than it shows: only a rest of known length counts as reduced.
    void takeRest(const Run& r, bool lengthKnown) {
        if (r.length() < kReducedWeeklyRest) {
            return;
        }
        if (m_lastWeeklyEnd >= 0 && r.start > m_lastWeeklyEnd + kWeeklyRestDue) {
            weeklyRestLate(r.start);
        }
        const bool reduced = r.length() < kWeeklyRest && lengthKnown;
        if (reduced && m_lastWeeklyReduced) {
            // A second reduced weekly rest in a row is a weekly rest short of 45 h: MI from 42 h, SI from 36 h.
            add(Rule::WeeklyRest, r.start, r.length(), kWeeklyRest, false, classOfShortRest(r.length(), 2520, 2160));
        }
        if (reduced) {
            // A weekly rest over Monday 00:00 may count in either week: the later one, which gives the driver
            // the later deadline.
            Compensation owed;
            owed.reducedFrom = r.start;
            owed.reducedTo = r.end;
            owed.owed = kWeeklyRest - r.length();
            owed.due = startOf(mondayOf(dayOf(r.end - 1)) + kCompensationWeeks * 7);
            m_owed.push_back(owed);
        }
        m_lastWeeklyReduced = reduced;
        m_lastWeeklyEnd = r.end;
        m_reducedRests = 0;
    }

    // Each reduced weekly rest is made up by a block of rest as long as the reduction, attached to another
    // rest of 9 h at least: the part of a rest beyond 9 h (a daily rest) or beyond 45 h (a regular weekly
    // rest) pays what is owed, oldest first. A rest of 24 h to 45 h is a reduced weekly rest itself and pays
    // nothing. Time without a chart is never taken as the compensation.
    void compensations() {
        for (const Run& r : m_timeline.runs()) {
            if (r.kind != 'R' || r.length() < kReducedDailyRest) {
                continue;
            }
            std::int64_t spare = 0;
            if (r.length() >= kWeeklyRest) {
                spare = r.length() - kWeeklyRest;
            } else if (r.length() < kReducedWeeklyRest) {
                spare = r.length() - kReducedDailyRest;
            }
            for (Compensation& c : m_owed) {
                if (c.paidAt < 0 && c.reducedTo <= r.start && c.owed <= spare) {
                    c.paidAt = r.start;
                    spare -= c.owed;
                }
            }
        }
        for (Compensation& c : m_owed) {
            // The compensation may open the rest it is attached to: it is in time when that part ends by the
            // deadline.
            if (c.paidAt >= 0) {
                c.state = c.paidAt + c.owed <= c.due ? Compensation::State::Paid : Compensation::State::PaidLate;
            } else {
                c.state = c.due <= m_timeline.end() ? Compensation::State::Unpaid : Compensation::State::Open;
            }
            if (c.state == Compensation::State::Paid) {
                continue;
            }
            for (const Run& r : m_timeline.runs()) {
                if (r.kind == kUnknown && r.end > c.reducedTo && r.start < c.due) {
                    c.unseen = {std::max(r.start, c.reducedTo), std::min(r.end, c.due)};
                    break;
                }
            }
            if (c.state != Compensation::State::Open) {
                add(Rule::Compensation, c.due, 0, c.owed, false, Seriousness::None).unseen = c.unseen;
            }
        }
    }

    const Timeline& m_timeline;
    const std::string& m_driver;
    std::vector<Infringement> m_found;
    std::vector<Compensation> m_owed;
    int m_reducedRests = 0;
    Minute m_lastWeeklyEnd = -1;
    bool m_lastWeeklyReduced = false;
};

} // namespace

Report checkPeriod(const std::vector<Chart>& charts, Day from, Day to, const std::string& driver) {
    Report report;
    report.driver = driver;
    report.from = from;
    report.to = std::max(from, to);
    const Timeline timeline(charts, report.from, report.to);
    const Minute periodBegin = startOf(report.from);
    const Minute periodEnd = startOf(report.to + 1);

    for (Day d = report.from; d <= report.to; ++d) {
        DayReport day{d, timeline.totals(startOf(d), startOf(d + 1)), {}};
        for (const Chart& c : charts) {
            if (c.day == d) {
                day.files.push_back(c.file);
            }
        }
        report.days.push_back(std::move(day));
    }
    for (Day monday = mondayOf(report.from); monday <= report.to; monday += 7) {
        report.weeks.push_back({monday, timeline.totals(startOf(monday), startOf(monday + 7))});
    }
    for (const Run& r : timeline.runs()) {
        if (r.kind == kUnknown && r.end > periodBegin && r.start < periodEnd) {
            report.gaps.push_back({std::max(r.start, periodBegin), std::min(r.end, periodEnd)});
        }
    }
    Checker checker(timeline, driver);
    for (Infringement& f : checker.run()) {
        if (f.at >= periodBegin && f.at < periodEnd) {
            report.infringements.push_back(std::move(f));
        }
    }
    // What was owed at some time in the period.
    for (const Compensation& c : checker.compensationsOwed()) {
        const Minute settled = c.paidAt >= 0 ? c.paidAt + c.owed : c.due;
        if (c.reducedFrom < periodEnd && (c.state == Compensation::State::Open || settled >= periodBegin)) {
            report.compensations.push_back(c);
        }
    }
    return report;
}

} // namespace hours
