/*
 * Builds predictable input for the report tests: a chart whose activities fill the 2880
 * half-minutes of a day, matching totals and assignment, and a caption source. The activity count
 * sets the number of table rows and so the pages. The list owns its activities, so a ReportChart
 * must outlive whatever points at its list.
 */
#pragma once

#include "activities/DayTotals.h"
#include "activities/TRecap.h"
#include "activities/TextSource.h"
#include "engine/TDisque.h"
#include "print/ChartReport.h"

#include <map>
#include <memory>
#include <string>

// A chart record, its day totals and an activity list of any length for the report tests.
struct ReportChart {
    explicit ReportChart(int activities, bool conso = true) {
        chart.label = "1";
        chart.date = "14/12/2026";
        chart.accuracy = 2;
        chart.hasConso = conso;
        // Kinds in turn; the durations share the day.
        static constexpr char kKinds[] = {'R', 'C', 'T', 'D'};
        int start = 0;
        for (int i = 0; i < activities; ++i) {
            // Integer division leaves a remainder that the last activity takes: 7 activities give
            // six of 411 and one of 414, together 2880.
            const int duration = i + 1 < activities ? 2880 / activities : 2880 - start;
            const char kind = kKinds[i % 4];
            // Only 'C' activities carry distances, which grow with the index: the second activity
            // (i = 1) gets 1 and 2.
            list.add(TActivite::create(kind, start, duration, kind == 'C' ? i : 0, kind == 'C' ? 2 * i : 0));
            start += duration;
        }
        // The first four add up to 2880, and 112 is the difference of the assignment's 120412 and
        // 120300.
        totals = {1000, 300, 500, 1080, 112, 40};
    }
    ~ReportChart() { list.ClearAndFree(); }
    ReportChart(const ReportChart&) = delete;
    ReportChart& operator=(const ReportChart&) = delete;

    TDisque chart;
    DayTotals totals;
    TRecap list;
    ReportAssignment assignment{QStringLiteral("Ada Moreau"),
                                QStringLiteral("AB-123-CD"),
                                QStringLiteral("Lyon"),
                                QStringLiteral("Grenoble"),
                                120300,
                                120412};
};

// A few real captions; "#n" for the others.
class ReportTexts : public TextSource {
public:
    std::string text(int number) const override {
        static const std::map<int, std::string> known = {
            {3, "Repos"},   {4, "Disponibilité"}, {5, "Travail"},    {6, "Conduite"},      {36, "Km"},
            {66, "Disque"}, {71, "Précision"},    {72, "du"},        {73, "Conducteur"},   {74, "Véhicule"},
            {75, "Départ"}, {76, "Arrivée"},      {77, "Km saisis"}, {78, "Km lus"},       {79, "mn"},
            {80, "Début"},  {81, "Durée"},        {82, "Activité"},  {252, "Consommation"}};
        const auto it = known.find(number);
        return it != known.end() ? it->second : "#" + std::to_string(number);
    }
};
