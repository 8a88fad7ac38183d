/*
 * Checks how a typed day distance is read and then booked onto the activities. BookDistance
 * compares the new total with the one in DayTotals and puts the whole difference on a single
 * activity, the first with the most km. List and totals must therefore agree beforehand, and a
 * refused booking leaves both as they were.
 */
#include "view/edits/DistanceEntry.h"

#include "activities/DayTotals.h"
#include "activities/TRecap.h"

#include <gtest/gtest.h>

using namespace distance;

TEST(DistanceEntryTest, TypedDistanceWithinZeroTo2000) {
    EXPECT_EQ(ParseDistance("0"), 0);
    EXPECT_EQ(ParseDistance("2000"), 2000);
    EXPECT_EQ(ParseDistance(" 345"), 345);
    // The whole text has to be a number in range, so "12 km" is refused and not read as 12.
    for (const char* bad : {"2001", "-1", "", "12 km", "3.5"}) {
        EXPECT_FALSE(ParseDistance(bad).has_value()) << bad;
    }
}

class DistanceBookingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Driving 40 km, work, driving 90 km, rest, driving 90 km: the first 90 takes any difference.
        for (TActivite* a : {TActivite::create('C', 0, 100, 40), TActivite::create('T', 100, 50),
                             TActivite::create('C', 150, 200, 90), TActivite::create('R', 350, 100),
                             TActivite::create('C', 450, 200, 90), TActivite::create('R', 650, 2230)}) {
            list.add(a);
        }
        // Has to match the list: 40 + 90 + 90 = 220.
        totals.km = 220;
    }
    // The list holds plain pointers from create, so they are freed here even when a check has
    // ended the test early.
    void TearDown() override { list.ClearAndFree(); }

    std::vector<int> kms() const {
        std::vector<int> v;
        for (const TActivite* a : list) {
            v.push_back(a->km());
        }
        return v;
    }

    TRecap list;
    DayTotals totals;
};

TEST_F(DistanceBookingTest, DifferenceGoesToTheFirstActivityWithTheMostKm) {
    // 250 - 220 = 30 turns the first 90 into 120; the later booking of 130 takes 120 off again.
    Booking b = BookDistance(list, totals, 250);
    EXPECT_EQ(b.outcome, BookingOutcome::Booked);
    EXPECT_EQ(b.activity, list.at(2));
    EXPECT_EQ(kms(), (std::vector<int>{40, 0, 120, 0, 90, 0}));
    EXPECT_EQ(totals.km, 250);

    // Down again: the activity now holding the most takes it, down to 0 exactly.
    b = BookDistance(list, totals, 130);
    EXPECT_EQ(b.outcome, BookingOutcome::Booked);
    EXPECT_EQ(kms(), (std::vector<int>{40, 0, 0, 0, 90, 0}));
    EXPECT_EQ(totals.km, 130);
}

TEST_F(DistanceBookingTest, SameTotalChangesNothing) {
    EXPECT_EQ(BookDistance(list, totals, 220).outcome, BookingOutcome::Unchanged);
    EXPECT_EQ(kms(), (std::vector<int>{40, 0, 90, 0, 90, 0}));
}

TEST_F(DistanceBookingTest, ChangeNoActivityCanAbsorbIsRefused) {
    // Entering 0: the largest driving distance (90) is smaller than the total (220).
    EXPECT_EQ(BookDistance(list, totals, 0).outcome, BookingOutcome::Refused);
    // One km past the limit: 220 - 129 = 91 is more than the 90 one activity can give, and the
    // rest is not spread over the others.
    EXPECT_EQ(BookDistance(list, totals, 129).outcome, BookingOutcome::Refused);
    EXPECT_EQ(kms(), (std::vector<int>{40, 0, 90, 0, 90, 0}));
    EXPECT_EQ(totals.km, 220);
}

TEST_F(DistanceBookingTest, NoDrivingKmIsRefused) {
    for (TActivite* a : list) {
        a->setKm(0);
    }
    totals.km = 0;
    EXPECT_EQ(BookDistance(list, totals, 15).outcome, BookingOutcome::Refused);
    TRecap empty;
    DayTotals none;
    EXPECT_EQ(BookDistance(empty, none, 15).outcome, BookingOutcome::Refused);
}
