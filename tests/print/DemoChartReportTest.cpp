/*
 * Takes one demo scan through the whole chain, from reading the image to the words of the printed
 * PDF. ReadNewImage fills chart 1 and its activity list in the engine state, FillSessionReport
 * turns them into a report with pictures, WriteReportPdf writes it, and readPdfText reads the
 * words back to be compared with the same list.
 */
#include "GeneratedChartReading.h"
#include "PdfText.h"
#include "ReportFixture.h"

#include "activities/TimeText.h"
#include "print/ReportPdf.h"
#include "print/SessionReport.h"

#include "common/OwnedApplication.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// A demo chart read as the client reads it, reported with its disc picture, graph and table.
TEST(DemoChartReportTest, ReadDemoScanPrintsEveryPart) {
    ownedApplication<QGuiApplication>();

    const std::filesystem::path scan =
        std::filesystem::path(CORVANE_SOURCE_DIR) / "data/demo/accounts/KESTREL02/Scans/SCAN0001.BMP";
    const std::filesystem::path folder = generated::workFolder("demo-report");
    std::filesystem::create_directories(folder / "data");
    EngineState state;
    HeadlessHost host;
    generated::configure(state, folder / "data", false);
    host.file = scan;
    host.uiReady = false;
    ASSERT_TRUE(ReadNewImage(state, host));
    TDisque& chart = state.chart(1);
    TRecap& list = state.activityList(1);
    ASSERT_FALSE(list.isEmpty());
    chart.label = "1";
    chart.date = "02/12/2026";

    ReportAssignment assignment;
    assignment.driver = QStringLiteral("Demo Driver");
    ChartReport report;
    ReportPictures pictures;
    ASSERT_TRUE(
        FillSessionReport(state, assignment, ReportTexts(), {true, true, true, true}, 100, {}, report, pictures));
    EXPECT_EQ(pictures.disc.size(), QSize(chart.displayBitmap.width(), chart.displayBitmap.height()));
    // The address is compared, not the contents: the pictures point into the engine state, which
    // therefore has to outlive them.
    EXPECT_EQ(pictures.activities, &list);
    EXPECT_EQ(pictures.graphStyle.drivingLevel, state.settings.tachographs[0].driving);
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/demo.pdf");
    ASSERT_EQ(WriteReportPdf(pdf, report, pictures), QString());
    if (const char* keep = std::getenv("CORVANE_REPORT_SAMPLES")) {
        QDir().mkpath(QString::fromLocal8Bit(keep));
        // QFile::copy does not overwrite, so a sample kept from an earlier run has to go first.
        QFile::remove(QString::fromLocal8Bit(keep) + QStringLiteral("/report-demo-all.pdf"));
        QFile::copy(pdf, QString::fromLocal8Bit(keep) + QStringLiteral("/report-demo-all.pdf"));
    }
    const PdfText text = readPdfText(pdf);
    EXPECT_EQ(text.pages, list.count() < 50 ? 2 : 3);
    EXPECT_EQ(text.find(QStringLiteral("Driver"), 0).size(), 1u);
    // One table row per activity: every start time is on the table page.
    int starts = 0;
    for (const TActivite* a : list) {
        // Page 1 is the second page. An activity adds at most one however often its time occurs
        // there, so the sum reaches the count only when no start time is missing.
        starts += text.find(QString::fromStdString(FormatHalfMinutes(a->start(), ':')), 1).empty() ? 0 : 1;
    }
    EXPECT_EQ(starts, list.count());
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(folder, ignored);
}
