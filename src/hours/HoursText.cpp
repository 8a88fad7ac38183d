#include "hours/HoursText.h"

#include <cstdio>

namespace hours {
namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string totalsJson(const ActivityTotals& t) {
    return "\"driving\":" + std::to_string(t.driving) + ",\"work\":" + std::to_string(t.work) +
           ",\"availability\":" + std::to_string(t.availability) + ",\"rest\":" + std::to_string(t.rest) +
           ",\"unknown\":" + std::to_string(t.unknown);
}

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

} // namespace

std::string toJson(const Report& report) {
    std::string out = "{\"driver\":" + quoted(report.driver) + ",\"from\":" + quoted(isoDate(report.from)) +
                      ",\"to\":" + quoted(isoDate(report.to)) + ",\"days\":[";
    for (std::size_t i = 0; i < report.days.size(); ++i) {
        const DayReport& d = report.days[i];
        out += (i ? ",{" : "{") + std::string("\"date\":") + quoted(isoDate(d.day)) + "," + totalsJson(d.totals) +
               ",\"files\":[";
        for (std::size_t f = 0; f < d.files.size(); ++f) {
            out += (f ? "," : "") + quoted(d.files[f]);
        }
        out += "]}";
    }
    out += "],\"weeks\":[";
    for (std::size_t i = 0; i < report.weeks.size(); ++i) {
        const WeekReport& w = report.weeks[i];
        out += (i ? ",{" : "{") + std::string("\"monday\":") + quoted(isoDate(w.monday)) + "," + totalsJson(w.totals) +
               "}";
    }
    out += "],\"gaps\":[";
    for (std::size_t i = 0; i < report.gaps.size(); ++i) {
        out += (i ? ",{" : "{") + std::string("\"from\":") + quoted(isoMinute(report.gaps[i].from)) +
               ",\"to\":" + quoted(isoMinute(report.gaps[i].to)) + "}";
    }
    out += "],\"infringements\":[";
    for (std::size_t i = 0; i < report.infringements.size(); ++i) {
        const Infringement& f = report.infringements[i];
        out += (i ? ",{" : "{") + std::string("\"rule\":") + quoted(ruleName(f.rule)) +
               ",\"driver\":" + quoted(f.driver) + ",\"at\":" + quoted(isoMinute(f.at)) +
               ",\"amount\":" + std::to_string(f.amount) + ",\"measured\":" + std::to_string(f.measured) +
               ",\"limit\":" + std::to_string(f.limit) + ",\"seriousness\":" + quoted(seriousnessName(f.seriousness)) +
               ",\"text\":" + quoted(describe(f)) + "}";
    }
    return out + "]}";
}

std::string toTable(const Report& report) {
    std::string out =
        "Drivers' hours of " + report.driver + " from " + isoDate(report.from) + " to " + isoDate(report.to) + "\n\n";
    out += row("", "driving", "work", "avail.", "rest", "no chart") + "\n";
    for (const DayReport& d : report.days) {
        out += totalsRow(isoDate(d.day), d.totals);
        for (const std::string& f : d.files) {
            out += "  " + f;
        }
        out += "\n";
    }
    out += "\n";
    for (const WeekReport& w : report.weeks) {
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
    return out;
}

} // namespace hours
