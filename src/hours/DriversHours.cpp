/*
 * Judges one chart's activity list against the driving and rest limits and words the findings. The
 * check goes over the list for continuous driving, then for the day's driving total, then for the
 * longest rest, and gathers the findings in that order. Amounts and times stay in half-minutes
 * until they are formatted as text.
 */
#include "hours/DriversHours.h"

#include "activities/TRecap.h"
#include "activities/TimeText.h"

#include <algorithm>

namespace DriversHours {
namespace {

void checkContinuousDriving(const TRecap& activities, std::vector<Infringement>& found) {
    std::int32_t driven = 0;
    // Remembers a rest of at least 30 half-minutes, too short to end the period alone. Order
    // matters: rests of 30 then 60 end the period, while 60 then 30 only set this flag.
    bool firstSplitTaken = false;
    // Index in found of the current period's infringement, -1 while the period is within the limit.
    int open = -1;
    auto endPeriod = [&] {
        driven = 0;
        firstSplitTaken = false;
        open = -1;
    };
    for (const TActivite* a : activities) {
        const std::int32_t length = a->duration();
        if (a->isDriving()) {
            // Exactly 540 is still within the limit. Once a period has an infringement, further
            // driving only raises its amount, so each period is reported once.
            if (open < 0 && driven + length > kMaxContinuousDriving) {
                // The limit is passed partway through this activity: with 400 already driven and a
                // start at 960, that is 960 + 140 = 1100. The remainder wraps a moment past
                // midnight back into the day.
                const std::int32_t passedAt = (a->start() + (kMaxContinuousDriving - driven)) % kHalfMinutesPerDay;
                found.push_back({Rule::ContinuousDriving, passedAt, 0});
                open = static_cast<int>(found.size()) - 1;
            }
            driven += length;
            if (open >= 0) {
                found[static_cast<std::size_t>(open)].amount = driven;
            }
        } else if (a->isRest()) {
            if (length >= kFullBreak || (firstSplitTaken && length >= kSecondSplitBreak)) {
                endPeriod();
            } else if (length >= kFirstSplitBreak) {
                firstSplitTaken = true;
            }
        }
    }
}

// The longest rest, reading the list round: a rest at the end joins one at the start.
Infringement longestRest(const TRecap& activities) {
    Infringement longest{Rule::DailyRestUnder9h, 0, 0};
    const auto& items = activities.items();
    for (const TActivite* a : items) {
        // The strict comparison keeps the earliest of equally long rests. Without a rest, amount
        // stays 0.
        if (a->isRest() && a->duration() > longest.amount) {
            longest.at = a->start();
            longest.amount = a->duration();
        }
    }
    // More than one item is required, or a single rest filling the list would be joined to itself
    // and counted twice.
    if (items.size() > 1 && items.front()->isRest() && items.back()->isRest()) {
        const std::int32_t joined = items.front()->duration() + items.back()->duration();
        if (joined > longest.amount) {
            // The joined rest begins with the closing item and runs on into the opening one, so
            // its start is the later one on the dial.
            longest.at = items.back()->start();
            longest.amount = joined;
        }
    }
    longest.amount = std::min(longest.amount, kHalfMinutesPerDay);
    return longest;
}

} // namespace

std::vector<Infringement> check(const TRecap& activities) {
    std::vector<Infringement> found;
    // Without this exit an empty list would be reported as lacking a daily rest, and first() below
    // relies on there being an activity.
    if (activities.isEmpty()) {
        return found;
    }
    checkContinuousDriving(activities, found);

    std::int32_t driving = 0;
    for (const TActivite* a : activities) {
        if (a->isDriving()) {
            driving += a->duration();
        }
    }
    const std::int32_t dayStart = activities.first()->start();
    // The higher limit is tested first so that a day yields one daily driving finding: 1250 gives
    // the 10 h rule alone, 1100 the 9 h rule, and exactly 1080 none.
    if (driving > kExtendedDailyDriving) {
        found.push_back({Rule::DailyDrivingOver10h, dayStart, driving});
    } else if (driving > kDailyDriving) {
        found.push_back({Rule::DailyDrivingOver9h, dayStart, driving});
    }

    const Infringement rest = longestRest(activities);
    if (rest.amount < kReducedDailyRest) {
        found.push_back(rest);
    }
    return found;
}

const char* ruleName(Rule rule) {
    switch (rule) {
    case Rule::ContinuousDriving:
        return "continuous-driving";
    case Rule::DailyDrivingOver9h:
        return "daily-driving-9h";
    case Rule::DailyDrivingOver10h:
        return "daily-driving-10h";
    case Rule::DailyRestUnder9h:
        return "daily-rest";
    }
    return "unknown";
}

std::string describe(const Infringement& infringement, char separator) {
    // Halving turns half-minutes into whole minutes and drops an odd one: 541 becomes 270.
    const std::string amount = FormatMinutes(infringement.amount / 2, separator);
    const std::string at = FormatHalfMinutes(infringement.at, separator);
    switch (infringement.rule) {
    case Rule::ContinuousDriving:
        return "Continuous driving " + amount + " without a 45 min break (4 h 30 passed at " + at + ")";
    case Rule::DailyDrivingOver9h:
        return "Daily driving " + amount + ": over 9 h (an extended day)";
    case Rule::DailyDrivingOver10h:
        return "Daily driving " + amount + ": over 10 h";
    case Rule::DailyRestUnder9h:
        return "Longest rest " + amount + " from " + at + ": no daily rest of 9 h";
    }
    return ruleName(infringement.rule);
}

} // namespace DriversHours
