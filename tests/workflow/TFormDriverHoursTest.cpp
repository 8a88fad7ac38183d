/*
 * Drives the driver hours window over a small chart archive and checks its grids, lists, dates and
 * printed report. Charts are written as files into a temporary folder, imported into an archive,
 * and read by the window, which works out days, weeks, gaps without a chart, infringements and
 * rest still owed. The charts must be in the archive before a window is opened if it is to show
 * them at once; the first test instead imports through an open window. The PDF tests save the
 * report and read its words back, so they check what is printed and not only what is on screen.
 */
#include "workflow/TFormDriverHours.h"

#include "../common/TestApplication.h"
#include "archive/ChartArchive.h"
#include "exchange/ChartExport.h"
#include "print/PdfText.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kMasterData =
    QStringLiteral(CORVANE_SOURCE_DIR "/data/demo/accounts/PENNWAY01/Master Data/CXDF_PENNWAY01_MasterData.xml");

// A chart of driver 0 from 06:00: `driving` minutes without a break, then rest to the end of the day.
ChartSaveInput chartOf(const QString& date, int driving) {
    ChartSaveInput input;
    input.date = date;
    input.driverKey = QStringLiteral("0");
    // Start and length count half minutes, so 720 is 06:00 and 2880 a full day. With driving = 300
    // the drive takes 600 units, from 06:00 to 11:00, and the rest starts at 1320 and lasts 1560,
    // ending at 2880. The chart thus covers all 24 hours, and driving can be 1080 at most.
    input.activities = {{'R', 0, 720}, {'C', 720, driving * 2, 300, 0}, {'R', 720 + driving * 2, 2160 - driving * 2}};
    input.dayStart = 720;
    input.dayEnd = 720 + driving * 2;
    return input;
}

class DriverHoursWindow : public testing::Test {
protected:
    void SetUp() override {
        // The Qt application object has to exist before a test builds a window.
        testApplication();
        QString report;
        ASSERT_GT(masterData.ReadMasterData(kMasterData, report, MasterData::Repair::InMemory), 0);
        // Only the paths are set here. No archive is made yet, which the first test relies on for
        // its "no chart archive" message.
        account = {QStringLiteral("PENNWAY01"), ChartArchive::archivePath(tmp.path()), tmp.filePath("Chart Data")};
        // Monday 2 March with 5:00 of driving and Wednesday 4 March with 4:00. Tuesday has no
        // chart, and that is the gap the tests look for.
        for (const ChartSaveInput& chart :
             {chartOf(QStringLiteral("02/03/2026"), 300), chartOf(QStringLiteral("04/03/2026"), 240)}) {
            ASSERT_TRUE(ChartExport::writeChartFiles(chart, masterData, account.chartDataDirectory).ok());
        }
    }

    // The words of the report saved as PDF, in reading order, one space between them.
    QString printedWords(TFormDriverHours& form) {
        const QString pdf = tmp.filePath(QStringLiteral("report.pdf"));
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(form.saveAsPdf(pdf));
        const PdfText text = readPdfText(pdf);
        EXPECT_TRUE(text.error.isEmpty()) << text.error.toStdString();
        QStringList words;
        for (const PdfWord& w : text.words) {
            words << w.text;
        }
        return words.join(QLatin1Char(' '));
    }

    template <typename T>
    T* child(QWidget& form, const char* name) {
        // Looks the widget up by object name and type. A miss is reported with the name, as the
        // line of the failure would only point into this helper.
        T* widget = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QTemporaryDir tmp;
    MasterData masterData;
    TFormDriverHours::Account account;
};

TEST_F(DriverHoursWindow, ImportsTheFolderAndShowsTheWeekWithGapsAndInfringements) {
    TFormDriverHours form(masterData, account, 0);
    // No archive yet: said plainly, nothing to print.
    EXPECT_TRUE(child<QLabel>(form, "LabelStatus")->text().contains(QStringLiteral("no chart archive")));
    EXPECT_FALSE(child<QPushButton>(form, "BtnPdf")->isEnabled());

    form.importFolder(account.chartDataDirectory);
    EXPECT_TRUE(child<QLabel>(form, "LabelStatus")->text().contains(QStringLiteral("2 added")))
        << child<QLabel>(form, "LabelStatus")->text().toStdString();
    // Monday to Sunday. The new period is applied with the Show button, so the grids are read only
    // after the click.
    child<QDateEdit>(form, "DateFrom")->setDate(QDate(2026, 3, 2));
    child<QDateEdit>(form, "DateTo")->setDate(QDate(2026, 3, 8));
    child<QPushButton>(form, "BtnShow")->click();

    QTableWidget* days = child<QTableWidget>(form, "GridDays");
    ASSERT_EQ(days->rowCount(), 7);
    // Row 0 is Monday 2 March and each row is one day later; column 1 is driving, column 4 rest,
    // column 5 time without a chart and column 6 the charts used.
    EXPECT_EQ(days->item(0, 1)->text(), QStringLiteral("5:00"));
    EXPECT_EQ(days->item(1, 5)->text(), QStringLiteral("24:00")); // Tuesday: no chart
    EXPECT_EQ(days->item(1, 4)->text(), QStringLiteral("0:00"));  // ... and no rest taken for granted
    EXPECT_TRUE(days->item(2, 6)->text().startsWith(QStringLiteral("CXDF_03042026")));
    // The week's total: 5:00 on Monday and 4:00 on Wednesday.
    EXPECT_EQ(child<QTableWidget>(form, "GridWeeks")->item(0, 1)->text(), QStringLiteral("9:00"));

    QListWidget* gaps = child<QListWidget>(form, "ListGaps");
    // Tuesday is one gap, Thursday to Sunday the other. Wednesday's chart covers its whole day, so
    // it parts the two.
    ASSERT_EQ(gaps->count(), 2);
    EXPECT_EQ(gaps->item(0)->text(), QStringLiteral("2026-03-03 00:00 to 2026-03-04 00:00"));
    QListWidget* infringements = child<QListWidget>(form, "ListInfringements");
    ASSERT_EQ(infringements->count(), 1);
    // Driving starts at 06:00, and the 4:30 allowed without a break are used up at 10:30, the time
    // given for the infringement. Wednesday's 4:00 stay below the limit, so there is only this
    // one.
    EXPECT_TRUE(infringements->item(0)->text().startsWith(QStringLiteral("2026-03-02 10:30  Continuous driving 5:00")))
        << infringements->item(0)->text().toStdString();
    EXPECT_TRUE(infringements->item(0)->text().endsWith(QStringLiteral("(SI)")));

    // Saved as PDF; importing the folder again adds nothing.
    ASSERT_TRUE(child<QPushButton>(form, "BtnPdf")->isEnabled());
    const QString pdf = tmp.filePath(QStringLiteral("week.pdf"));
    ASSERT_TRUE(form.saveAsPdf(pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(5), QByteArray("%PDF-"));
    // The two charts are known already, so they are counted as "already there" and the archive
    // still holds two.
    form.importFolder(account.chartDataDirectory);
    EXPECT_TRUE(
        child<QLabel>(form, "LabelStatus")->text().contains(QStringLiteral("0 added, 0 replaced, 2 already there")));
    EXPECT_EQ(ChartArchive(account.archiveFile).chartCount(), 2);

    // Another driver has no chart: the whole week is a gap.
    QComboBox* driver = child<QComboBox>(form, "CBDriver");
    driver->setCurrentIndex(1);
    // The dates are set again after the change of driver, so the check doesn't depend on the
    // period that the change leaves in the boxes.
    child<QDateEdit>(form, "DateFrom")->setDate(QDate(2026, 3, 2));
    child<QDateEdit>(form, "DateTo")->setDate(QDate(2026, 3, 8));
    child<QPushButton>(form, "BtnShow")->click();
    ASSERT_EQ(gaps->count(), 1);
    // The end of a gap is exclusive: midnight of Monday 9 March closes Sunday the 8th.
    EXPECT_EQ(gaps->item(0)->text(), QStringLiteral("2026-03-02 00:00 to 2026-03-09 00:00"));
    // A list without findings still has one line saying so, which is why item(0) can be read here.
    EXPECT_EQ(infringements->item(0)->text(), QStringLiteral("None"));
}

// The window speaks the language of its translation file: captions, column heads and the lines it puts
// together. The English file gives the very lines the window shows without one.
TEST_F(DriverHoursWindow, SpeaksTheLanguageOfItsTranslationFile) {
    // Imported directly and before the windows are built, so each opens with the week's lists
    // already filled and needs no click on Show.
    ChartArchive(account.archiveFile).importFolder(account.chartDataDirectory);
    TFormDriverHours plain(masterData, account, 0);
    const QString english = child<QListWidget>(plain, "ListInfringements")->item(0)->text();
    const QString englishGap = child<QListWidget>(plain, "ListGaps")->item(0)->text();

    TFormDriverHours form(masterData, account, 0);
    form.translate(QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG/ENG/BreviloxTrad.ini"));
    EXPECT_EQ(child<QListWidget>(form, "ListInfringements")->item(0)->text(), english);
    // The same window goes on to French below, so translate must also replace texts set by an
    // earlier translation.
    EXPECT_EQ(child<QListWidget>(form, "ListGaps")->item(0)->text(), englishGap);

    form.translate(QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG/FRA/BreviloxTrad.ini"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Temps de conduite - PENNWAY01"));
    EXPECT_EQ(child<QPushButton>(form, "BtnShow")->text(), QStringLiteral("&Afficher"));
    QTableWidget* days = child<QTableWidget>(form, "GridDays");
    ASSERT_EQ(days->columnCount(), 7);
    EXPECT_EQ(days->horizontalHeaderItem(1)->text(), QStringLiteral("Conduite"));
    EXPECT_EQ(days->horizontalHeaderItem(6)->text(), QStringLiteral("Disques"));
    EXPECT_EQ(child<QTableWidget>(form, "GridWeeks")->horizontalHeaderItem(0)->text(), QStringLiteral("Semaine du"));
    // Only the words change with the language. The figures stay: 5:00 driven less 4:30 allowed
    // gives 0:30 over.
    EXPECT_EQ(child<QListWidget>(form, "ListInfringements")->item(0)->text(),
              QStringLiteral("2026-03-02 10:30  Conduite continue 5:00 sans pause : 0:30 au-delà de 4:30 (SI)"));
    EXPECT_EQ(child<QListWidget>(form, "ListGaps")->item(0)->text(),
              QStringLiteral("2026-03-03 00:00 à 2026-03-04 00:00"));
    EXPECT_TRUE(child<QLabel>(form, "LabelStatus")->text().startsWith(QStringLiteral("1 infractions, ")))
        << child<QLabel>(form, "LabelStatus")->text().toStdString();

    // The printed report speaks it too: heads, headings, header lines and the infringement's line.
    const QString all = printedWords(form);
    // Phrases of several words can be looked for because printedWords joins the words with single
    // spaces, wherever the PDF breaks them up.
    for (const char* french : {"Chauffeur :", "lun. 2026-03-02", "Période : du 2026-03-02 au 2026-03-08", "Travail",
                               "Disponibilité", "Semaine du", "Jours sans disque", "Infractions",
                               "Conduite continue 5:00 sans pause", "2026-03-03 00:00 à 2026-03-04 00:00"}) {
        EXPECT_TRUE(all.contains(QString::fromUtf8(french))) << french << " in: " << all.toStdString();
    }
    // " to " and "Mon " carry their spaces so that they don't match inside a French word. The last
    // entry is a column head cut short with an ellipsis: "Disponibilité" has to fit its column in
    // full.
    for (const char* word : {"Driver:", "Period:", "Driving", "Available", "Week from", "Days without", "Infringements",
                             "Continuous driving", " to ", "Mon ", "Disponibi\u2026"}) {
        EXPECT_FALSE(all.contains(QString::fromUtf8(word))) << word << " in: " << all.toStdString();
    }
}

// The debt of a reduced weekly rest is printed in the report's language, with the stretch without a chart
// that keeps it open; without a translation file the lines are the engine's.
TEST_F(DriverHoursWindow, PrintsTheDebtOfAReducedWeeklyRestInItsLanguage) {
    // Monday 9 March: 12 h of driving to 18:00; Tuesday at rest; Wednesday from 06:00: a 36 h weekly rest.
    ChartSaveInput rest;
    rest.date = QStringLiteral("10/03/2026");
    rest.driverKey = QStringLiteral("0");
    // One rest over all 2880 half minutes of Tuesday. It joins Monday's rest from 18:00 and
    // Wednesday's until 06:00: 6 + 24 + 6 = 36 hours.
    rest.activities = {{'R', 0, 2880}};
    for (const ChartSaveInput& chart :
         {chartOf(QStringLiteral("09/03/2026"), 720), rest, chartOf(QStringLiteral("11/03/2026"), 240)}) {
        ASSERT_TRUE(ChartExport::writeChartFiles(chart, masterData, account.chartDataDirectory).ok());
    }
    ChartArchive(account.archiveFile).importFolder(account.chartDataDirectory);
    const auto printed = [this](TFormDriverHours& form) {
        // Checked before each printing, so that a debt missing from the report isn't taken for a
        // fault of the translation.
        EXPECT_EQ(form.report().compensations.size(), 1u);
        return printedWords(form);
    };
    TFormDriverHours plain(masterData, account, 0);
    // The window opens on the week of the latest chart, 11 March, so its Monday is the 9th and the
    // two charts of the week before lie outside the period.
    ASSERT_EQ(plain.report().from, hours::dayNumber(2026, 3, 9));
    const QString english = printed(plain);
    // (the words of the PDF's line, up to the stretch without a chart, which the line's end may cut)
    const QString line = QString::fromStdString(hours::describe(plain.report().compensations.at(0)))
                             .simplified()
                             .section(QStringLiteral(" (no chart"), 0, 0);
    // Guards the cut just made: if the engine's wording changed, a line cut in the wrong place
    // could match the report by accident or miss it for the wrong reason.
    ASSERT_TRUE(line.endsWith(QStringLiteral("still owed"))) << line.toStdString();
    EXPECT_TRUE(english.contains(line)) << line.toStdString() << " in: " << english.toStdString();

    TFormDriverHours form(masterData, account, 0);
    form.translate(QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG/ENG/BreviloxTrad.ini"));
    EXPECT_TRUE(printed(form).contains(line)) << "the English file says what the engine says";

    form.translate(QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG/FRA/BreviloxTrad.ini"));
    const QString french = printed(form);
    // A full weekly rest is 45 hours, so 36:00 leaves 9:00 to make up. This is due by the end of
    // the third week after the one of 9 to 15 March, which is Sunday 5 April, hence 6 April at
    // 00:00.
    EXPECT_TRUE(french.contains(QString::fromUtf8("2026-03-09 18:00 Repos hebdomadaire réduit 36:00, 9:00 à compenser "
                                                  "avant le 2026-04-06 00:00 : encore dû")))
        << french.toStdString();
    for (const char* word : {"Reduced weekly rest", "owed", "no chart from"}) {
        EXPECT_FALSE(french.contains(QString::fromLatin1(word))) << word << " in: " << french.toStdString();
    }
}

// The latest chart is of Wednesday 4 March, and the period is widened to its whole week, Monday to
// Sunday. The report is there without a click on Show.
TEST_F(DriverHoursWindow, OpensOnTheWeekOfTheDriversLatestChart) {
    ChartArchive(account.archiveFile).importFolder(account.chartDataDirectory);
    TFormDriverHours form(masterData, account, 0);
    EXPECT_EQ(child<QDateEdit>(form, "DateFrom")->date(), QDate(2026, 3, 2));
    EXPECT_EQ(child<QDateEdit>(form, "DateTo")->date(), QDate(2026, 3, 8));
    EXPECT_EQ(child<QComboBox>(form, "CBDriver")->currentText(), QStringLiteral("HAWKSBY Jonah"));
    EXPECT_EQ(form.report().infringements.size(), 1u);
}

} // namespace
