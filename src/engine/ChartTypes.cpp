/*
 * Turns the exclusion zones of the chart settings into a chain owned by a chart type, then uses
 * that chain to take matching activities out of a sample list. Settings give minutes while zones
 * and activities count half-minutes, so ParseZone doubles the figures once and the later tests
 * compare them directly. A zone whose text was refused can still join the chain, but it matches
 * nothing.
 */
#include "engine/ChartTypes.h"

#include "activities/HalfMinutes.h"
#include "activities/TRecap.h"
#include "engine/TDisque.h"

#include <charconv>
#include <string>
#include <vector>

namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool integerOf(std::string_view text, std::int32_t& value) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    // from_chars accepts neither a leading plus nor blanks, hence the stripping beforehand. The
    // whole text must be used up: "12a" is refused although value has already become 12, so
    // callers must test the result.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

} // namespace

std::unique_ptr<TDisqueSpec> CreateChartType(std::uint32_t number, std::string_view name) {
    auto chartType = std::make_unique<TDisqueSpec>();
    chartType->number = number;
    chartType->name = std::string(name.substr(0, TDisqueSpec::kNameLength));
    return chartType;
}

std::unique_ptr<TDskExclude> ParseZone(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t comma = text.find(',');
        parts.push_back(trimmed(text.substr(0, comma)));
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    auto zone = std::make_unique<TDskExclude>();
    std::int32_t begin = 0;
    std::int32_t end = 0;
    std::int32_t maximum = 0;
    // Minutes far beyond a day are refused too, so that doubling them cannot overflow.
    const auto sane = [](std::int32_t minutes) { return minutes > -1000000 && minutes < 1000000; };
    if (parts.size() > 3 && integerOf(parts[0], begin) && integerOf(parts[1], end) && integerOf(parts[2], maximum) &&
        sane(begin) && sane(end) && sane(maximum)) {
        zone->begin = begin * 2;
        zone->end = end * 2;
        // A zone running past midnight ends on the next day: 1320,360 becomes 2640 and 720, and
        // the end then moves on to 3600.
        if (zone->end < zone->begin) {
            zone->end += kHalfMinutesPerDay;
        }
        zone->maximum = maximum * 2;
        zone->kind = parts[3].empty() ? '\0' : parts[3].front();
    }
    return zone;
}

void AddZone(TDisqueSpec& chartType, std::unique_ptr<TDskExclude> zone) {
    // The old chain must move into the new zone before the head is overwritten, or assigning the
    // head would destroy it.
    zone->next = std::move(chartType.zones);
    chartType.zones = std::move(zone);
}

bool ZoneMatches(const TDisqueSpec& chartType, char kind, std::int32_t start, std::int32_t end, std::int32_t duration) {
    for (const TDskExclude* zone = chartType.zones.get(); zone; zone = zone->next.get()) {
        // The limits are inclusive: a zone from 1440 to 1560 with maximum 60 takes an activity
        // from 1470 to 1530, but not one from 1470 to 1531.
        if (zone->begin != zone->end && zone->kind == kind && zone->maximum >= duration && zone->begin <= start &&
            zone->end >= end) {
            return true;
        }
    }
    return false;
}

void ApplyExclusions(TRecap& samples, const TDisque& chart, const ChartTypeTable& chartTypes) {
    // Type 3 uses entry 2; an empty entry is treated like a type without zones.
    if (chart.chartType == 0 || chart.chartType > chartTypes.size() || !chartTypes[chart.chartType - 1u]) {
        return;
    }
    const TDisqueSpec& chartType = *chartTypes[chart.chartType - 1u];
    int index = 0;
    while (index <= samples.count() - 1) {
        TActivite* a = samples.at(index);
        const bool matches = ZoneMatches(chartType, a->kind(), a->start(), a->start() + a->duration(), a->duration());
        // At index 0 the activity before is the last one of the list (the list covers the dial).
        if (matches && samples.count() > 1 && (index == 0 || samples.at(index - 1)->isRest())) {
            // The index stays put because the following activity moves into this place and has to
            // be tested in turn.
            samples.MergeIntoPrevious(a);
        } else {
            ++index;
        }
    }
}
