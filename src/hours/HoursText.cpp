/*
 * Turns a finished hours report into text in two separate ways: one compact JSON object joined
 * from string pieces, and a table in padded columns. Both walk the report in the same order, from
 * days and weeks to gaps, infringements and compensations, and keep each list in the order the
 * report holds it. Nothing is recalculated here. Days and weeks share one totals fragment in the
 * JSON and one row layout in the table, so a column added to one must be added to the other.
 */
#include "hours/HoursText.h"

#include "activities/JsonText.h"

#include <cstdio>

namespace hours {
namespace {

// Returns members without braces, so that a day or a week can set them in the middle of its own
// object; the caller writes the comma before them.
std::string totalsJson(const ActivityTotals& t) {
    return "\"driving\":" + std::to_string(t.driving) + ",\"work\":" + std::to_string(t.work) +
           ",\"availability\":" + std::to_string(t.availability) + ",\"rest\":" + std::to_string(t.rest) +
           ",\"unknown\":" + std::to_string(t.unknown);
}

// The column widths are minimums: a longer value is kept whole and pushes the rest of its line to
// the right. The shortest line is 12 + 5 * 9 = 57 characters, and snprintf cuts a line after 199.
std::string row(const std::string& label, const std::string& driving, const std::string& work,
                const std::string& availability, const std::string& rest, const std::string& unknown) {
    char line[200];
    std::snprintf(line, sizeof line, "%-12s %8s %8s %8s %8s %8s", label.c_str(), driving.c_str(), work.c_str(),
                  availability.c_str(), rest.c_str(), unknown.c_str());
    return line;
}

std::string totalsRow(const std::string& label, const ActivityTotals& t) {
    return row(label, hoursText(t.driving), hoursText(t.work), hoursText(t.availability), hoursText(t.rest),
               hoursText(t.unknown));
}

std::string gapJson(const Gap& g) {
    return "{\"from\":" + jsonString(isoMinute(g.from)) + ",\"to\":" + jsonString(isoMinute(g.to)) + "}";
}

} // namespace

std::string toJson(const Report& report) {
    std::string out = "{\"driver\":" + jsonString(report.driver) + ",\"from\":" + jsonString(isoDate(report.from)) +
                      ",\"to\":" + jsonString(isoDate(report.to)) + ",\"days\":[";
    for (std::size_t i = 0; i < report.days.size(); ++i) {
        const DayReport& d = report.days[i];
        // The comma goes in front of each element but the first, so an empty list gives [] and
        // none trails at the end.
        out += (i ? ",{" : "{") + std::string("\"date\":") + jsonString(isoDate(d.day)) + "," + totalsJson(d.totals) +
               ",\"files\":[";
        for (std::size_t f = 0; f < d.files.size(); ++f) {
            out += (f ? "," : "") + jsonString(d.files[f]);
        }
        out += "]}";
    }
    out += "],\"weeks\":[";
    for (std::size_t i = 0; i < report.weeks.size(); ++i) {
        const WeekReport& w = report.weeks[i];
        out += (i ? ",{" : "{") + std::string("\"monday\":") + jsonString(isoDate(w.monday)) + "," +
               totalsJson(w.totals) + "}";
    }
    out += "],\"gaps\":[";
    for (std::size_t i = 0; i < report.gaps.size(); ++i) {
        out += (i ? "," : "") + gapJson(report.gaps[i]);
    }
    out += "],\"infringements\":[";
    for (std::size_t i = 0; i < report.infringements.size(); ++i) {
        const Infringement& f = report.infringements[i];
        // An empty unseen gap drops its key altogether, so a reader has to test for the key and
        // not for null.
        out +=
            (i ? ",{" : "{") + std::string("\"rule\":") + jsonString(ruleName(f.rule)) +
            ",\"driver\":" + jsonString(f.driver) + ",\"at\":" + jsonString(isoMinute(f.at)) +
            ",\"amount\":" + std::to_string(f.amount) + ",\"measured\":" + std::to_string(f.measured) +
            ",\"limit\":" + std::to_string(f.limit) + ",\"seriousness\":" + jsonString(seriousnessName(f.seriousness)) +
            (f.unseen.empty() ? "" : ",\"unseen\":" + gapJson(f.unseen)) + ",\"text\":" + jsonString(describe(f)) + "}";
    }
    out += "],\"compensations\":[";
    for (std::size_t i = 0; i < report.compensations.size(); ++i) {
        const Compensation& c = report.compensations[i];
        // A negative paidAt means not paid and is written as null, so this key is present either
        // way.
        out += (i ? ",{" : "{") + std::string("\"reduced\":") + gapJson({c.reducedFrom, c.reducedTo}) +
               ",\"owed\":" + std::to_string(c.owed) + ",\"due\":" + jsonString(isoMinute(c.due)) +
               ",\"paid\":" + (c.paidAt < 0 ? std::string("null") : jsonString(isoMinute(c.paidAt))) +
               ",\"state\":" + jsonString(stateName(c.state)) +
               (c.unseen.empty() ? "" : ",\"unseen\":" + gapJson(c.unseen)) + ",\"text\":" + jsonString(describe(c)) +
               "}";
    }
    return out + "]}";
}

std::string toTable(const Report& report) {
    std::string out =
        "Drivers' hours of " + report.driver + " from " + isoDate(report.from) + " to " + isoDate(report.to) + "\n\n";
    out += row("", "driving", "work", "avail.", "rest", "no chart") + "\n";
    for (const DayReport& d : report.days) {
        out += totalsRow(isoDate(d.day), d.totals);
        // The file names come after the padded cells, so any number of them leaves the columns in
        // line.
        for (const std::string& f : d.files) {
            out += "  " + f;
        }
        out += "\n";
    }
    out += "\n";
    for (const WeekReport& w : report.weeks) {
        // substr(5) drops the year and its dash: 2024-01-08 gives "week 01-08", ten characters
        // that fit the label column of twelve. The full date would need fifteen.
        out += totalsRow("week " + isoDate(w.monday).substr(5), w.totals) + "\n";
    }
    out += "\nDays without a chart (not counted as rest):";
    if (report.gaps.empty()) {
        out += " none";
    }
    out += "\n";
    for (const Gap& g : report.gaps) {
        out += "  " + isoMinute(g.from) + " to " + isoMinute(g.to) + "\n";
    }
    out += "\nInfringements:";
    if (report.infringements.empty()) {
        out += " none";
    }
    out += "\n";
    for (const Infringement& f : report.infringements) {
        out += "  " + describe(f) + "\n";
    }
    // Unlike the gaps and infringements, this section vanishes with its heading when it is empty.
    if (!report.compensations.empty()) {
        out += "\nReduced weekly rests to make up:\n";
        for (const Compensation& c : report.compensations) {
            out += "  " + describe(c) + "\n";
        }
    }
    return out;
}

} // namespace hours
