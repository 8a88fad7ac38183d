/*
 * Reads the same generated scan twice, with graphicAngCorrection on and off, and requires both
 * activity lists to agree closely. readWith() does one complete reading and copies what the test
 * needs into an Outcome, so nothing refers to the Reading after it is gone. The test then compares
 * the two lists half-minute by half-minute and by total distance, and each of them with the
 * planned truth.
 */
#include "GeneratedChartReading.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct ReadActivity {
    char kind;
    int start;
    int duration;
    int km;

    bool operator==(const ReadActivity&) const = default;
};

std::vector<ReadActivity> activitiesOf(const TRecap& list) {
    std::vector<ReadActivity> out;
    for (const TActivite* a : list) {
        out.push_back({a->kind(), a->start(), a->duration(), a->km()});
    }
    return out;
}

std::string text(const std::vector<ReadActivity>& list) {
    std::string out;
    for (const ReadActivity& a : list) {
        out += std::string(1, a.kind) + " " + std::to_string(a.start) + "+" + std::to_string(a.duration) + " " +
               std::to_string(a.km) + "km; ";
    }
    return out;
}

struct Outcome {
    bool loaded = false;
    std::vector<ReadActivity> activities;
    double share = 0;
    std::string messages;
};

// Each call needs its own `name`, as the work folder is made from it. If the scan could not be
// written, the default Outcome comes back and its loaded = false stops the test.
Outcome readWith(const ChartTruth& truth, bool angleCorrection, const std::string& name) {
    generated::Reading reading(truth, generated::workFolder(name));
    Outcome outcome;
    if (!reading.written()) {
        return outcome;
    }
    // Has to be set before run(), which does the reading.
    reading.state->settings.options.graphicAngCorrection = angleCorrection;
    outcome.loaded = static_cast<bool>(reading.run());
    outcome.activities = activitiesOf(reading.state->activityList(1));
    outcome.share = reading.compare().share();
    for (const EngineMessage& m : reading.host.messages) {
        outcome.messages += m.text + "; ";
    }
    return outcome;
}

class AngleCorrection : public ::testing::TestWithParam<int> {};

} // namespace

// Without the angle correction the disc is read where it lies, the readers adding the time offset: the same
// scan gives the same activity list as with the disc turned first. A scan that needs no turn at all (offset
// 0) reads too.
TEST_P(AngleCorrection, OffReadsTheSameActivitiesAsOn) {
    ChartRequest request;
    // Each turn gets a seed of its own, so the planned days differ between cases, while both
    // readings of one case share the same truth.
    request.seed = 40 + static_cast<std::uint64_t>(GetParam());
    request.rotation = GetParam();
    const ChartTruth truth = DayPlanner::plan(request);
    const std::string name = "angle-" + std::to_string(GetParam());
    const Outcome on = readWith(truth, true, name + "-on");
    const Outcome off = readWith(truth, false, name + "-off");
    ASSERT_TRUE(on.loaded);
    ASSERT_TRUE(off.loaded);
    EXPECT_TRUE(on.messages.empty()) << on.messages;
    EXPECT_TRUE(off.messages.empty()) << off.messages;
    EXPECT_GT(on.share, 0.93);
    EXPECT_GT(off.share, 0.93);
    // The turned disc is a resampled picture, so a boundary may land a half-minute apart; the day reads the
    // same otherwise.
    const auto perHalfMinute = [](const std::vector<ReadActivity>& list) {
        // Half-minutes that no activity covers keep '?', so a gap in only one of the lists counts
        // as a difference.
        std::vector<char> kinds(2880, '?');
        for (const ReadActivity& a : list) {
            for (int t = a.start; t < a.start + a.duration; ++t) {
                // The double modulo brings times before or after the day back onto the dial: -10
                // becomes 2870 and 2890 becomes 10.
                kinds[static_cast<std::size_t>(((t % 2880) + 2880) % 2880)] = a.kind;
            }
        }
        return kinds;
    };
    const std::vector<char> kindsOn = perHalfMinute(on.activities);
    const std::vector<char> kindsOff = perHalfMinute(off.activities);
    int differing = 0;
    for (std::size_t t = 0; t < kindsOn.size(); ++t) {
        differing += kindsOn[t] != kindsOff[t] ? 1 : 0;
    }
    const auto km = [](const std::vector<ReadActivity>& list) {
        int sum = 0;
        for (const ReadActivity& a : list) {
            sum += a.km;
        }
        return sum;
    };
    std::cout << "turn " << GetParam() << ": " << differing << " of 2880 half-minutes differ, km on "
              << km(on.activities) << " off " << km(off.activities) << ", truth match on " << on.share << " off "
              << off.share << "\n";
    // 20 half-minutes are 10 minutes over the whole day, which leaves room for several shifted
    // boundaries but not for a lost longer activity.
    EXPECT_LE(differing, 20) << "on:  " << text(on.activities) << "\noff: " << text(off.activities);
    EXPECT_LE(std::abs(km(on.activities) - km(off.activities)), 10);
}

// 0 is the case without a turn, 1440 is half the dial, and 2860 lies 20 half-minutes short of a
// full turn.
INSTANTIATE_TEST_SUITE_P(Turns, AngleCorrection, ::testing::Values(0, 37, 700, 1440, 2400, 2860));
