/*
 * Turns the result of one chart scan into text, either a JSON object for programs or an indented
 * table for people. Both forms are built by appending to a string in a fixed order and read the
 * report without changing it. They do not carry the same fields: reason codes and rule identifiers
 * go into the JSON, while their wording and the list of written files go into the table. Times
 * stay plain half-minute counts in the JSON, and the table formats them as clock times.
 */
#include "chartread/ScanReport.h"

#include "activities/ActivityKinds.h"
#include "activities/JsonText.h"
#include "activities/TextSource.h"
#include "activities/TimeText.h"

#include <cstdio>

std::string ScanReport::toJson() const {
    std::string out = "{\"file\":" + jsonString(file) + ",\"ok\":" + (ok ? "true" : "false");
    // The error stands before the numbers, but a failed scan still gets its centre, offset, totals
    // and activities, holding whatever the fields contain, zeros by default. A consumer has to
    // look at "ok" before using them.
    if (!ok) {
        out += ",\"error\":" + jsonString(error);
    }
    if (!notes.empty()) {
        out += ",\"notes\":[";
        for (std::size_t i = 0; i < notes.size(); ++i) {
            out += (i ? "," : "") + jsonString(notes[i]);
        }
        out += "]";
    }
    out += ",\"centre\":[" + std::to_string(centre[0]) + "," + std::to_string(centre[1]) + "]";
    out += ",\"offset\":" + std::to_string(offset);
    out += ",\"dayStart\":" + std::to_string(dayStart) + ",\"dayEnd\":" + std::to_string(dayEnd);
    out += ",\"activities\":[";
    for (std::size_t i = 0; i < activities.size(); ++i) {
        const Activity& a = activities[i];
        out += (i ? ",{" : "{");
        out += "\"kind\":" + jsonString(std::string(1, a.kind)) + ",\"start\":" + std::to_string(a.start) +
               ",\"duration\":" + std::to_string(a.duration) + ",\"km\":" + std::to_string(a.km) +
               ",\"conso\":" + std::to_string(a.conso) + "}";
    }
    out += "],\"totals\":{\"rest\":" + std::to_string(rest) + ",\"availability\":" + std::to_string(availability) +
           ",\"work\":" + std::to_string(work) + ",\"driving\":" + std::to_string(driving) +
           ",\"km\":" + std::to_string(km) + ",\"conso\":" + std::to_string(conso) + "}";
    // The confidence field starts out as "good", so without this condition a scan that failed
    // would be reported as a good reading.
    if (ok) {
        out += ",\"confidence\":{\"level\":" + jsonString(confidence) + ",\"reasons\":[";
        for (std::size_t i = 0; i < confidenceReasons.size(); ++i) {
            out += (i ? "," : "") + jsonString(confidenceReasons[i]);
        }
        out += "],\"spans\":[";
        for (std::size_t i = 0; i < spans.size(); ++i) {
            // The std::string around the opening piece is needed: the next operand is a literal
            // too, and two character pointers cannot be added.
            out += std::string(i ? ",{" : "{") + "\"start\":" + std::to_string(spans[i].start) +
                   ",\"end\":" + std::to_string(spans[i].end) + ",\"reason\":" + jsonString(spans[i].reason) + "}";
        }
        out += "]},\"infringements\":[";
        for (std::size_t i = 0; i < infringements.size(); ++i) {
            const Infringement& f = infringements[i];
            out += std::string(i ? ",{" : "{") + "\"rule\":" + jsonString(f.rule) + ",\"at\":" + std::to_string(f.at) +
                   ",\"amount\":" + std::to_string(f.amount) + "}";
        }
        out += "]";
    }
    return out + "}";
}

namespace {

// A text on one line of the table: a line break or another control character in a file name (or a message
// quoting one) would start a line of its own. They are written as escapes, and so is the backslash.
std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would pass the test
        // for less than 0x20. As unsigned values they are 0x80 or more and are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            // An escape takes four characters and the terminator, for example \x1b for byte 27, so
            // eight bytes are enough.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string ScanReport::toText(const TextSource& texts) const {
    const char separator = texts.timeSeparator();
    const auto clock = [separator](int halfMinutes) { return FormatHalfMinutes(halfMinutes, separator); };
    std::string out = oneLine(file) + "\n";
    // A failed scan gets two lines, its file and its error. Everything below describes a reading
    // that took place.
    if (!ok) {
        out += "  failed: " + oneLine(error) + "\n";
        return out;
    }
    char line[160];
    std::snprintf(line, sizeof line, "  centre %d,%d   time offset %d   day %s - %s\n", centre[0], centre[1], offset,
                  clock(dayStart).c_str(), clock(dayEnd).c_str());
    out += line;
    for (const std::string& note : notes) {
        out += "  note: " + oneLine(note) + "\n";
    }
    // The column widths are those of the activity rows below; change both formats together or the
    // headings no longer stand over their columns.
    std::snprintf(line, sizeof line, "  %-16s %6s %9s %6s %6s\n", "", "start", "duration", "km", "conso");
    out += line;
    for (const Activity& a : activities) {
        // KindName receives the string already holding the kind letter, and its return value is
        // not used: whatever the string holds afterwards is printed.
        std::string name(1, a.kind);
        KindName(a.kind, texts, name);
        std::snprintf(line, sizeof line, "  %-16s %6s %9s %6d %6d\n", name.c_str(), clock(a.start).c_str(),
                      clock(a.duration).c_str(), a.km, a.conso);
        out += line;
    }
    std::snprintf(line, sizeof line, "  totals: rest %s, availability %s, work %s, driving %s, %d km, conso %d\n",
                  clock(rest).c_str(), clock(availability).c_str(), clock(work).c_str(), clock(driving).c_str(), km,
                  conso);
    out += line;
    out += "  reading: " + confidence;
    // With the level "check" and two texts A and B the line reads "reading: check - A; B".
    for (std::size_t i = 0; i < confidenceTexts.size(); ++i) {
        out += (i ? "; " : " - ") + confidenceTexts[i];
    }
    out += "\n";
    for (const Span& span : spans) {
        // A day has 2880 half-minutes, and a span may run past its end. An end of 2900 becomes 20,
        // ten minutes after midnight; the JSON keeps 2900.
        out += "    check " + clock(span.start % 2880) + " - " + clock(span.end % 2880) + " (" + span.reason + ")\n";
    }
    if (infringements.empty()) {
        out += "  drivers' hours: no infringement within the day\n";
    }
    for (const Infringement& f : infringements) {
        out += "  drivers' hours: " + f.text + "\n";
    }
    for (const std::string& path : writtenFiles) {
        out += "  chart data file: " + oneLine(path) + "\n";
    }
    return out;
}
