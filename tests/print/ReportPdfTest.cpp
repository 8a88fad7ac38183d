#include "PdfText.h"
#include "ReportFixture.h"

#include "hours/HoursCheck.h"
#include "print/HoursReportPainter.h"
#include "print/ReportLayout.h"
#include "print/ReportPdf.h"

#include "common/OwnedApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

QGuiApplication& guiApplication() {
    return ownedApplication<QGuiApplication>();
}

QString partsName(const ReportParts& p) {
    return QStringLiteral("h%1d%2g%3t%4").arg(int(p.header)).arg(int(p.disc)).arg(int(p.graph)).arg(int(p.table));
}

// Writes the report and reads its words back; with CORVANE_REPORT_SAMPLES set the PDF is also kept there.
PdfText writeAndRead(const ChartReport& report, const ReportPictures& pictures, const QString& name) {
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1Char('/') + name + QStringLiteral(".pdf");
    const QString error = WriteReportPdf(path, report, pictures);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    if (const char* keep = std::getenv("CORVANE_REPORT_SAMPLES")) {
        QDir().mkpath(QString::fromLocal8Bit(keep));
        const QString copy = QString::fromLocal8Bit(keep) + QLatin1Char('/') + name + QStringLiteral(".pdf");
        QFile::remove(copy);
        QFile::copy(path, copy);
    }
    return readPdfText(path);
}

constexpr double kTolerance = 1.0; // mm: the PDF's font box against the template's label top
constexpr double kFirstTop = reportlayout::kMargin + reportlayout::kItemBandHeight;
constexpr double kPageTop = reportlayout::kMargin;

} // namespace

class ReportPdfTest : public ::testing::Test {
protected:
    void SetUp() override { guiApplication(); }
};

// The page counts of the printed-part combinations for a day of 120 activities (two continuation pages).
TEST_F(ReportPdfTest, PartCombinationsGiveTheirPages) {
    ReportChart c(120);
    ReportPictures pictures;
    pictures.disc = QImage(944, 944, QImage::Format_RGB32);
    pictures.disc.fill(Qt::lightGray);
    pictures.activities = &c.list;
    struct Case {
        ReportParts parts;
        int pages;
        bool header;
        bool table;
    };
    const Case cases[] = {
        {{true, true, false, false}, 1, true, false},   {{true, false, false, false}, 1, true, false},
        {{false, false, true, false}, 1, false, false}, {{true, false, false, true}, 3, true, true},
        {{false, false, false, true}, 3, false, true},  {{true, true, true, true}, 4, true, true},
    };
    for (const Case& k : cases) {
        const QString name = QStringLiteral("report-120-") + partsName(k.parts);
        const ChartReport report =
            FillChartReport(c.chart, c.totals, c.list, c.assignment, ReportTexts(), k.parts, 100);
        const PdfText pdf = writeAndRead(report, pictures, name);
        ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
        EXPECT_EQ(pdf.pages, k.pages) << name.toStdString();
        EXPECT_NEAR(pdf.pageWidth, 210.0, 0.5);
        EXPECT_NEAR(pdf.pageHeight, 297.0, 0.5);
        // Every page carries the title.
        for (int page = 0; page < pdf.pages; ++page) {
            EXPECT_EQ(pdf.find(QStringLiteral("14/12/2026"), page).size(), 1u) << name.toStdString() << page;
        }
        EXPECT_EQ(!pdf.find(QStringLiteral("Conducteur")).empty(), k.header) << name.toStdString();
        EXPECT_EQ(!pdf.find(QString::fromUtf8("Début")).empty(), k.table) << name.toStdString();
    }
}

// The disc page and the table pages put their texts at the template's positions.
TEST_F(ReportPdfTest, TextsAtTheTemplatePositions) {
    ReportChart c(120);
    ReportPictures pictures;
    pictures.activities = &c.list;
    const ChartReport report =
        FillChartReport(c.chart, c.totals, c.list, c.assignment, ReportTexts(), {true, false, true, true}, 100);
    const PdfText pdf = writeAndRead(report, pictures, QStringLiteral("report-120-positions"));
    ASSERT_EQ(pdf.pages, 4);

    // Title: centred, 4.23 mm into the part (after the item band on the first page).
    const std::vector<PdfWord> title = pdf.find(QStringLiteral("Disque"), 0);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR(title[0].top, kFirstTop + 4.23, kTolerance);
    const PdfWord date = pdf.find(QStringLiteral("14/12/2026"), 0).at(0);
    EXPECT_NEAR((title[0].left + date.right) / 2, 105.0, kTolerance);

    // Header block: left column at 31.75 on the disc page, 29.10 on the table page; right column at 116.42.
    const PdfWord driver0 = pdf.find(QStringLiteral("Conducteur"), 0).at(0);
    EXPECT_NEAR(driver0.left, kPageTop + 31.75, kTolerance);
    EXPECT_NEAR(driver0.top, kFirstTop + 17.46, kTolerance);
    const PdfWord accuracy = pdf.find(QString::fromUtf8("Précision"), 0).at(0);
    EXPECT_NEAR(accuracy.left, kPageTop + 116.42, kTolerance);
    EXPECT_NEAR(accuracy.top, kFirstTop + 16.67, kTolerance);
    const PdfWord readKm = pdf.find(QStringLiteral("lus"), 0).at(0);
    EXPECT_NEAR(readKm.top, kFirstTop + 49.21, kTolerance);
    const PdfWord driver1 = pdf.find(QStringLiteral("Conducteur"), 1).at(0);
    EXPECT_NEAR(driver1.left, kPageTop + 29.10, kTolerance);
    EXPECT_NEAR(driver1.top, kPageTop + 17.46, kTolerance);
    EXPECT_TRUE(pdf.find(QStringLiteral("Conducteur"), 2).empty()); // continuation pages have no header

    // The graph in the disc's place: its hour numbers lie inside the disc's frame.
    const std::vector<PdfWord> hours = pdf.find(QStringLiteral("18"), 0);
    ASSERT_FALSE(hours.empty());
    EXPECT_GT(hours[0].top, kFirstTop + 56.89);
    EXPECT_LT(hours[0].bottom, kFirstTop + 56.89 + 132.29);

    // Table page: headings at 59.00, rows from 64.82, one 4.23 mm line each; start times centred in their box.
    const PdfWord heading = pdf.find(QString::fromUtf8("Début"), 1).at(0);
    EXPECT_NEAR(heading.top, kPageTop + 59.00, kTolerance);
    EXPECT_NEAR((heading.left + heading.right) / 2, kPageTop + 32.81 + 15.35 / 2, kTolerance);
    const PdfWord first = pdf.find(QStringLiteral("00:00"), 1).at(0);
    EXPECT_NEAR(first.top, kPageTop + 64.82, kTolerance);
    EXPECT_NEAR((first.left + first.right) / 2, kPageTop + 34.40 + 9.26 / 2, kTolerance);
    // Row 49 (activity 49 starts at 48 x 24 half-minutes, 09:36) is the table page's last.
    const PdfWord last = pdf.find(QStringLiteral("09:36"), 1).at(0);
    EXPECT_NEAR(last.top, kPageTop + 64.82 + 48 * reportlayout::kLineHeight, kTolerance);
    // Km right-aligned on 113.77 + 5.56: the drive at row 2 carries 1 km.
    PdfWord km;
    for (const PdfWord& w : pdf.find(QStringLiteral("1"), 1)) {
        if (w.top > kPageTop + 64.0) { // below the title's and the header's "1"
            km = w;
            break;
        }
    }
    EXPECT_NEAR(km.right, kPageTop + 113.77 + 5.56, kTolerance);
    EXPECT_NEAR(km.top, kPageTop + 64.82 + reportlayout::kLineHeight, kTolerance);

    // Continuation pages: everything 39.69 mm higher; rows 50 and 100 open them.
    const PdfWord heading2 = pdf.find(QString::fromUtf8("Début"), 2).at(0);
    EXPECT_NEAR(heading2.top, kPageTop + 19.31, kTolerance);
    const PdfWord row50 = pdf.find(QStringLiteral("09:48"), 2).at(0);
    EXPECT_NEAR(row50.top, kPageTop + 25.14, kTolerance);
    const PdfWord row100 = pdf.find(QStringLiteral("19:48"), 3).at(0);
    EXPECT_NEAR(row100.top, kPageTop + 25.14, kTolerance);
}

// Without consumption: no consumption heading or column, and the header's consumption line is empty.
TEST_F(ReportPdfTest, NoConsumptionColumnWithoutConsumption) {
    ReportChart c(30, false);
    ReportPictures pictures;
    pictures.activities = &c.list;
    const ChartReport report =
        FillChartReport(c.chart, c.totals, c.list, c.assignment, ReportTexts(), {true, false, false, true}, 100);
    const PdfText pdf = writeAndRead(report, pictures, QStringLiteral("report-30-noconso"));
    ASSERT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.find(QStringLiteral("Consommation")).empty());
    ReportChart withConso(30, true);
    const ChartReport consoReport =
        FillChartReport(withConso.chart, withConso.totals, withConso.list, withConso.assignment, ReportTexts(),
                        {true, false, false, true}, 100);
    const PdfText consoPdf = writeAndRead(consoReport, pictures, QStringLiteral("report-30-conso"));
    const std::vector<PdfWord> conso = consoPdf.find(QStringLiteral("Consommation"));
    ASSERT_EQ(conso.size(), 2u); // header line and column heading
    // The heading, longer than its column, stays inside the column's box (121.71 + 18.52 mm).
    const PdfWord& heading = conso[0].top > conso[1].top ? conso[0] : conso[1];
    EXPECT_GE(heading.left, kPageTop + 121.71);
    EXPECT_LE(heading.right, kPageTop + 121.71 + 18.52);
}

// A path that cannot be written gives a reason and leaves no file behind.
TEST_F(ReportPdfTest, UnwritablePathIsReported) {
    ReportChart c(4);
    ReportPictures pictures;
    pictures.activities = &c.list;
    const ChartReport report = FillChartReport(c.chart, c.totals, c.list, c.assignment, ReportTexts(), {}, 100);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/missing/report.pdf");
    EXPECT_FALSE(WriteReportPdf(path, report, pictures).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}

// The drivers' hours section under the disc when the graph is not printed, on one line under the graph when
// both are, and under the rows of the last table page without a disc page.
TEST_F(ReportPdfTest, DriversHoursSectionUnderThePictures) {
    ReportChart c(4);
    ReportPictures pictures;
    pictures.disc = QImage(944, 944, QImage::Format_RGB32);
    pictures.disc.fill(Qt::white);
    pictures.activities = &c.list;
    const auto hoursWord = [](const PdfText& pdf, int page) {
        const std::vector<PdfWord> words = pdf.find(QStringLiteral("within"), page);
        PdfWord none;
        none.page = -1;
        return words.empty() ? none : words.front();
    };

    PdfText pdf = writeAndRead(
        FillChartReport(c.chart, c.totals, c.list, c.assignment, ReportTexts(), {true, true, false, false}, 100),
        pictures, QStringLiteral("report-hours-disc"));
    PdfWord heading = hoursWord(pdf, 0);
    ASSERT_EQ(heading.page, 0);
    EXPECT_GT(heading.top, kFirstTop + 56.89 + 132.29);
    EXPECT_FALSE(pdf.find(QStringLiteral("Continuous"), 0).empty());

    pdf = writeAndRead(
        FillChartReport(c.chart, c.totals, c.list, c.assignment, ReportTexts(), {true, true, true, false}, 100),
        pictures, QStringLiteral("report-hours-disc-graph"));
    heading = hoursWord(pdf, 0);
    ASSERT_EQ(heading.page, 0);
    EXPECT_GT(heading.top, kFirstTop + 196.85 + 69.0);
    EXPECT_LT(heading.bottom, reportlayout::kPageHeight - reportlayout::kMargin);

    pdf = writeAndRead(
        FillChartReport(c.chart, c.totals, c.list, c.assignment, ReportTexts(), {true, false, false, true}, 100),
        pictures, QStringLiteral("report-hours-table"));
    heading = hoursWord(pdf, pdf.pages - 1);
    ASSERT_EQ(heading.page, pdf.pages - 1);
    EXPECT_GT(heading.top, kFirstTop + 64.82 + 4 * reportlayout::kLineHeight);
}

// The driver's report shares the chart report's title and header places; a reduced weekly rest still owed is
// listed under the infringements.
TEST_F(ReportPdfTest, DriversHoursReportInTheChartReportsPlaces) {
    const hours::Day monday = hours::dayNumber(2026, 3, 2);
    const hours::Minute start = hours::startOf(monday);
    const hours::Chart chart{
        monday,
        {{'T', start + 360, start + 960}, {'R', start + 960, start + 2400}, {'T', start + 2400, start + 2880}},
        "a"};
    const hours::Report report = hours::checkPeriod({chart}, monday, monday + 6, "HAWKSBY Jonah");
    ASSERT_EQ(report.compensations.size(), 1u);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hours.pdf"));
    const QString error =
        WriteHoursReportPdf(path, report, QStringLiteral("Drivers' hours"), HoursReportHeader(report, {}));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const PdfText pdf = readPdfText(path);
    ASSERT_EQ(pdf.pages, 1) << pdf.error.toStdString();

    // (pdftotext writes the apostrophe as an entity.)
    const auto first = std::find_if(pdf.words.begin(), pdf.words.end(),
                                    [](const PdfWord& w) { return w.text.startsWith(QStringLiteral("Drivers")); });
    ASSERT_NE(first, pdf.words.end());
    const PdfWord& title = *first;
    const PdfWord titleEnd = pdf.find(QStringLiteral("hours"), 0).at(0);
    EXPECT_NEAR(title.top, kFirstTop + 4.23, kTolerance);
    EXPECT_NEAR((title.left + titleEnd.right) / 2, 105.0, kTolerance);
    const PdfWord driver = pdf.find(QStringLiteral("Driver:"), 0).at(0);
    EXPECT_NEAR(driver.left, kPageTop + 29.10, kTolerance);
    EXPECT_NEAR(driver.top, kFirstTop + 17.46, kTolerance);
    const PdfWord period = pdf.find(QStringLiteral("Period:"), 0).at(0);
    EXPECT_NEAR(period.top, kFirstTop + 23.81, kTolerance);

    const PdfWord owed = pdf.find(QStringLiteral("owed"), 0).at(0);
    EXPECT_GT(owed.top, pdf.find(QStringLiteral("Infringements"), 0).back().top);
    EXPECT_FALSE(pdf.find(QStringLiteral("2026-03-30"), 0).empty()); // the deadline
}
