#pragma once

#include <cstdint>
#include <span>

#include "activities/DayTotalsView.h"

class TActivite;
class TRecap;

// The totals of one chart's activity list: times in half-minutes, distance in km, consumption in
// units of the consumption trace.
struct DayTotals {
    std::int32_t rest = 0;
    std::int32_t availability = 0;
    std::int32_t work = 0;
    std::int32_t driving = 0;
    std::int32_t km = 0;
    std::int32_t conso = 0;

    bool operator==(const DayTotals&) const = default;
};

// The distance and consumption totals of the last computation as the chart data file stores them.
struct DayTotalsCopies {
    std::uint16_t km = 0;
    std::uint16_t conso = 0;
};

// Everything a day totals computation reads and writes; the engine owns each part and binds them
// for the slot it works on (the chart record's day start and end, the slot's totals, the engine's
// copies, the main window through its view).
struct DayTotalsContext {
    TRecap& activities;
    DayTotals& totals;
    std::int32_t& dayStart;
    std::int32_t& dayEnd;
    DayTotalsCopies& copies;
    DayTotalsView& view;
    char timeSeparator = ':';
};

// The activity list is not empty.
bool HasActivities(const TRecap& activities);
// Frees every activity of both lists and empties them.
void ClearLists(TRecap& samples, TRecap& activities);
// Gives each list room for one entry per half-minute of the day.
void SetListCapacities(std::span<TRecap> lists);

// Start and end of the working day from the activity list (a leading and a trailing rest are outside
// it); stored in the context's day start and end, kept by and shown in the view. An empty list gives 0 and 0.
void ComputeDaySpan(DayTotalsContext& context);
// The six totals and the copies from the list, then ComputeDaySpan.
void ComputeDayTotals(DayTotalsContext& context);
// Shows the totals in the view; rest and the total come from the working-day span.
void ShowDayTotals(const DayTotalsContext& context);
// Makes a the first activity of the day (nothing moves when a is none), normalises the list and
// computes and shows the span and totals again.
void SetDayStart(DayTotalsContext& context, const TActivite* a);
