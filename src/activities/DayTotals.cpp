/*
 * Adds up a day's activities by kind, finds where the day starts and ends, and hands the results
 * to the view as text. ComputeDayTotals stores totals and span in the shared context;
 * ShowDayTotals reads both, so it has to run afterwards. SetDayStart goes through the whole chain
 * after reordering the list.
 */
#include "activities/DayTotals.h"

#include "activities/TRecap.h"
#include "activities/TimeText.h"

bool HasActivities(const TRecap& activities) {
    return !activities.isEmpty();
}

void ClearLists(TRecap& samples, TRecap& activities) {
    samples.ClearAndFree();
    activities.ClearAndFree();
}

void SetListCapacities(std::span<TRecap> lists) {
    for (TRecap& list : lists) {
        list.setCapacity(TRecap::kDayCapacity);
    }
}

void ComputeDaySpan(DayTotalsContext& context) {
    const TRecap& list = context.activities;
    std::int32_t dayStart = 0;
    std::int32_t dayEnd = 0;
    if (!list.isEmpty()) {
        const TActivite* head = list.first();
        // Rest at either end stays outside the span: the day starts with the second activity and
        // ends where a closing rest begins.
        if (head->isRest()) {
            const TActivite* second = list.NextOf(head);
            dayStart = second != nullptr ? second->start() : 0;
        } else {
            dayStart = head->start();
        }
        const TActivite* tail = list.last();
        // The modulo turns an end at midnight into 0: 2700 + 180 = 2880 half minutes.
        dayEnd = tail->isRest() ? tail->start() : (tail->start() + tail->GetDuration()) % kHalfMinutesPerDay;
    }
    context.dayStart = dayStart;
    context.dayEnd = dayEnd;
    context.view.showDayStart(FormatHalfMinutes(dayStart, context.timeSeparator));
    context.view.showDayEnd(FormatHalfMinutes(dayEnd, context.timeSeparator));
}

void ComputeDayTotals(DayTotalsContext& context) {
    DayTotals totals;
    for (const TActivite* a : context.activities) {
        switch (a->kind()) {
        case 'R':
            totals.rest += a->GetDuration();
            break;
        case 'D':
            totals.availability += a->GetDuration();
            break;
        case 'T':
            totals.work += a->GetDuration();
            break;
        case 'C':
            totals.driving += a->GetDuration();
            totals.km += a->km();
            totals.conso += a->conso();
            break;
        default:
            break;
        }
    }
    context.totals = totals;
    // The cast keeps the low 16 bits, so 65536 km would be copied as 0.
    context.copies.km = static_cast<std::uint16_t>(totals.km);
    context.copies.conso = static_cast<std::uint16_t>(totals.conso);
    ComputeDaySpan(context);
}

void ShowDayTotals(const DayTotalsContext& context) {
    using Result = DayTotalsView::Result;
    const DayTotals& t = context.totals;
    const char sep = context.timeSeparator;
    DayTotalsView& view = context.view;
    view.showResult(Result::Availability, FormatHalfMinutes(t.availability, sep));
    view.showResult(Result::Work, FormatHalfMinutes(t.work, sep));
    view.showResult(Result::Driving, FormatHalfMinutes(t.driving, sep));
    view.showResult(Result::Distance, std::to_string(t.km));

    if (t.rest != 0 || t.availability != 0 || t.work != 0 || t.driving != 0) {
        std::int32_t span = context.dayEnd - context.dayStart;
        // An end before the start means the day runs past midnight: from 2400 to 240 the span is
        // 240 + 2880 - 2400 = 720, shown as six hours.
        if (context.dayEnd < context.dayStart) {
            span = context.dayEnd + kHalfMinutesPerDay - context.dayStart;
        }
        // Equal start and end with time recorded count as a full day.
        if (span == 0) {
            span = kHalfMinutesPerDay;
        }
        // Rest is what the span leaves over, not t.rest, so rest outside the span is not counted.
        const auto rest = static_cast<std::uint16_t>(span - t.driving - t.work - t.availability);
        view.showResult(Result::Rest, FormatHalfMinutes(rest, sep));
        view.showResult(Result::Total, FormatHalfMinutes(span, sep));
    } else {
        // Without recorded time, this also replaces the start and end that ComputeDaySpan has
        // shown.
        const std::string zero = FormatHalfMinutes(0, sep);
        view.showResult(Result::Rest, zero);
        view.showResult(Result::Total, zero);
        view.showDayStart(zero);
        view.showDayEnd(zero);
    }
}

void SetDayStart(DayTotalsContext& context, const TActivite* a) {
    // Null skips the rotation, but the list is still normalised and the totals are shown again.
    if (a != nullptr) {
        context.activities.RotateToFirst(a);
    }
    context.activities.Normalise();
    ComputeDaySpan(context);
    ComputeDayTotals(context);
    ShowDayTotals(context);
}
