/*
 * Tests how zone texts are parsed, when an activity falls into a zone of its chart type, and how
 * ApplyExclusions then rewrites a list of activities. Parsed times are twice the numbers in the
 * text, so a day runs from 0 to 2880. The list tests build a table with one chart type, fill a
 * list piece by piece, apply the exclusions and compare what is left.
 */
#include "engine/ChartTypes.h"

#include "activities/TRecap.h"
#include "engine/TDisque.h"

#include <gtest/gtest.h>

namespace {

struct Piece {
    char kind;
    int duration;
};

// A sample list covering the day from time 0, piece after piece.
void fill(TRecap& list, std::initializer_list<Piece> pieces) {
    // Starts are counted from 0 on each call, so a list must be cleared before it is filled again
    // or its pieces would overlap.
    int start = 0;
    for (const Piece& p : pieces) {
        list.add(TActivite::create(p.kind, start, p.duration));
        start += p.duration;
    }
}

std::string describe(const TRecap& list) {
    std::string text;
    for (const TActivite* a : list) {
        text += std::string(1, a->kind()) + std::to_string(a->start()) + "+" + std::to_string(a->duration()) + " ";
    }
    return text;
}

// The single entry is chart type 1. AddZone puts each zone in front, so they end up in reverse
// order.
ChartTypeTable tableWithZones(std::initializer_list<const char*> zones) {
    ChartTypeTable table;
    table.push_back(CreateChartType(1, "Night work"));
    for (const char* z : zones) {
        AddZone(*table.back(), ParseZone(z));
    }
    return table;
}

} // namespace

TEST(ChartTypes, ParseZoneTexts) {
    struct Case {
        const char* text;
        int begin, end, maximum;
        char kind;
    };
    // Values are doubled: 120 becomes 240. An end before its begin belongs to the next day, so 60
    // becomes 120 + 2880 = 3000. Text that does not parse still gives a zone, with all fields
    // zero, so the loop can dereference the result.
    const Case cases[] = {
        {"120,180,10,T", 240, 360, 20, 'T'},
        {"1380,60,10,D", 2760, 3000, 20, 'D'},
        {" 120 , 180 ,10 , Travail", 240, 360, 20, 'T'},
        {"120,180,10", 0, 0, 0, '\0'},
        {"a,b,c,T", 0, 0, 0, '\0'},
        {"120,18x,10,T", 0, 0, 0, '\0'},
        {"", 0, 0, 0, '\0'},
        {"99999999999,1,1,T", 0, 0, 0, '\0'},
    };
    for (const Case& c : cases) {
        const auto zone = ParseZone(c.text);
        EXPECT_EQ(zone->begin, c.begin) << c.text;
        EXPECT_EQ(zone->end, c.end) << c.text;
        EXPECT_EQ(zone->maximum, c.maximum) << c.text;
        EXPECT_EQ(zone->kind, c.kind) << c.text;
    }
}

TEST(ChartTypes, CreateCutsTheNameAndZonesReadLaterComeFirst) {
    auto chartType = CreateChartType(3, "A chart type name longer than twenty");
    EXPECT_EQ(chartType->number, 3u);
    EXPECT_EQ(chartType->name, "A chart type name lo");
    EXPECT_EQ(chartType->zones, nullptr);
    AddZone(*chartType, ParseZone("1,2,3,T"));
    AddZone(*chartType, ParseZone("4,5,6,D"));
    ASSERT_NE(chartType->zones, nullptr);
    EXPECT_EQ(chartType->zones->kind, 'D');
    EXPECT_EQ(chartType->zones->next->kind, 'T');
}

TEST(ChartTypes, ZoneMatchesOnlyWhollyInsideShortEnoughOfItsKind) {
    const ChartTypeTable table = tableWithZones({"120,180,10,T", "1380,60,10,D", "10,10,100,R"});
    const TDisqueSpec& type = *table.front();
    struct Case {
        char kind;
        int start, end, duration;
        bool expected;
    };
    // The limits count as inside: 340 to 360 with duration 20 matches the zone 240 to 360 with
    // maximum 20, while 21 is too long and an end of 361 too late.
    const Case cases[] = {
        {'T', 250, 260, 10, true},   {'T', 230, 260, 30, false},  {'T', 250, 271, 21, false},
        {'T', 340, 360, 20, true},   {'T', 350, 361, 11, false},  {'C', 250, 260, 10, false},
        {'D', 2800, 2810, 10, true}, {'D', 2870, 2890, 20, true}, // past midnight: end above 2880
        {'R', 20, 20, 0, false},                                  // the inactive zone (begin = end) never matches
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoneMatches(type, c.kind, c.start, c.end, c.duration), c.expected)
            << c.kind << " " << c.start << ".." << c.end;
    }
}

TEST(ChartTypes, ApplyExclusionsGivesMatchesToAPrecedingRest) {
    const ChartTypeTable table = tableWithZones({"120,180,10,T"});
    TDisque chart;
    chart.chartType = 1;

    TRecap list;
    // The first work piece follows rest and goes into it; the second follows availability and stays.
    fill(list, {{'R', 250}, {'T', 10}, {'D', 20}, {'T', 4}, {'R', 2596}});
    // The work at 250 to 260 lies inside 240 to 360 and is short enough, so the rest before it
    // grows from 250 to 260. The work at 280 would match as well, but no rest precedes it.
    ApplyExclusions(list, chart, table);
    EXPECT_EQ(describe(list), "R0+260 D260+20 T280+4 R284+2596 ");
    list.ClearAndFree();

    // A chart of the standard type, or of a type beyond the table, is left alone.
    for (int type : {0, 2}) {
        chart.chartType = static_cast<std::uint8_t>(type);
        // Under type 1 the work piece would go into the rest, so a count of 3 shows that nothing
        // was applied.
        fill(list, {{'R', 250}, {'T', 10}, {'R', 2620}});
        ApplyExclusions(list, chart, table);
        EXPECT_EQ(list.count(), 3) << type;
        list.ClearAndFree();
    }
}

TEST(ChartTypes, ApplyExclusionsLeavesASingleActivityAlone) {
    // The zone spans the whole day and matches the activity, so only the lack of a predecessor
    // keeps it unchanged.
    const ChartTypeTable table = tableWithZones({"0,1440,1440,C"});
    TDisque chart;
    chart.chartType = 1;
    TRecap list;
    fill(list, {{'C', 2880}});
    ApplyExclusions(list, chart, table);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.first()->kind(), 'C');
    EXPECT_EQ(list.first()->duration(), 2880);
    list.ClearAndFree();
}
