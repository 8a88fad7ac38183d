#include "ClientWindowFixture.h"

#include "config/TFormSelectCompany.h"
#include "engine/EngineState.h"
#include "view/TFormDisk.h"
#include "workflow/AssignmentPanel.h"
#include "workflow/TFormLec.h"
#include "workflow/TFormListFault.h"
#include "workflow/VehicleChangePanel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

class SaveAndNextWindowTest : public ClientWindowFixture {
protected:
    VehicleChangePanel& routesPage() { return *m_lec->vehicleChangePanel(); }
    // On the VehicleChange page: rows first..last selected, the vehicle chosen, "Vehicle Changed".
    void giveRows(int first, int last, const QString& registration) {
        VehicleChangePanel& panel = routesPage();
        QComboBox* box = panel.registrationBox();
        const int entry = box->findText(registration);
        ASSERT_GE(entry, 0) << registration.toStdString();
        box->setCurrentIndex(entry);
        emit box->activated(entry);
        panel.selectRows(first, last);
        int top = 0;
        int bottom = 0;
        panel.readSelection(top, bottom);
        find<QPushButton>(&panel, "BtnValid")->click();
    }
    // Account Selection with the account at this position of the dialog's list, confirmed by OK.
    void changeAccount(int index) {
        QTimer::singleShot(0, m_lec, [this, index] {
            TFormSelectCompany* dialog = m_lec->accountDialog();
            auto* account = find<QComboBox>(dialog, "ComboAccount");
            account->setCurrentIndex(index);
            emit account->activated(index);
            find<QPushButton>(dialog, "BtnOk")->click();
        });
        m_lec->button("BtnAffDisk")->click();
    }
    // What an operator does with the first chart: one activity corrected, driver, vehicle, date, places,
    // odometers and a fault.
    void assignFirstChart() {
        correctOneActivity();
        find<QDateEdit>(m_lec, "MskPickerDate")->setDate(QDate(2026, 11, 9)); // a Monday
        pick("CBNomChauf", QStringLiteral("HAWKSBY,Jonah"));
        pick("CBNomVehic", QStringLiteral("PN21 WFD"));
        retype("EditVilDep", QStringLiteral("WAKEFIELD"));
        retype("EditVilArr", QStringLiteral("LEEDS"));
        retype("EditKmDep", QStringLiteral("182400"));
        retype("EditKmArr", QStringLiteral("182655"));

        m_lec->button("BtnTable")->click();
        TFormListFault* faults = m_lec->faultList();
        ASSERT_NE(faults, nullptr);
        find<QTreeWidget>(faults, "ListViewFault")->topLevelItem(1)->setCheckState(0, Qt::Checked);
        find<QPushButton>(faults, "BtnOK")->click();
        find<QPushButton>(faults, "BtnClose")->click();
    }
};

TEST_F(SaveAndNextWindowTest, FirstScanBecomesAChartDataFileAndTheNextChartIsPrepared) {
    assignFirstChart();
    m_disk->button(TFormDisk::Accept)->click();
    EXPECT_TRUE(m_messenger.texts().isEmpty()) << m_messenger.texts().join(" | ").toStdString();

    // The file: named after the date, the day start and the driver.
    const QStringList files = chartFiles();
    ASSERT_EQ(files.size(), 1);
    const TDisque& chart = m_startup->state().chart(1);
    EXPECT_TRUE(files.first().startsWith(QStringLiteral("CXDF_11092026"))) << files.first().toStdString();
    EXPECT_TRUE(files.first().endsWith(QStringLiteral("_D_0_HAWKSBY_Jonah.XML"))) << files.first().toStdString();
    QFile file(QDir(chartData()).filePath(files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    for (const QString& part :
         {QStringLiteral("<Driver Version=\"3\" RefID=\"D101\""),
          QStringLiteral("<Vehicle Version=\"3\" RefID=\"V21\""),
          QStringLiteral("DriverRefID=\"D101\" VehicleRefID=\"V21\" StartDate=\"2026-11-09T"),
          QStringLiteral("<Location>WAKEFIELD</Location>"), QStringLiteral("<Odometer>182400</Odometer>"),
          QStringLiteral("<Location>LEEDS</Location>"), QStringLiteral("<Odometer>182655</Odometer>"),
          QStringLiteral("<TachographFault Version=\"3\" ReferenceCode=\"F02\"/>"),
          QStringLiteral("<ChartModified>Y</ChartModified>"), QStringLiteral("<HomeDestination>N</HomeDestination>"),
          correctedMode()}) {
        EXPECT_TRUE(xml.contains(part)) << part.toStdString();
    }

    // The scan went to EVALUATED; the next one is read.
    EXPECT_TRUE(QFile::exists(scans() + "/EVALUATED/SCAN0001.BMP"));
    EXPECT_FALSE(QFile::exists(scans() + "/SCAN0001.BMP"));
    EXPECT_EQ(m_lec->session().queue().currentName(), QStringLiteral("SCAN0002.BMP"));
    EXPECT_TRUE(m_disk->windowTitle().endsWith("( File SCAN0002.BMP )"));

    // The next chart: same driver and vehicle, the end place and odometer carried, the next working day.
    EXPECT_EQ(find<QComboBox>(m_lec, "CBNomChauf")->currentText(), QStringLiteral("HAWKSBY,Jonah"));
    EXPECT_EQ(find<QComboBox>(m_lec, "CBNomVehic")->currentText(), QStringLiteral("PN21 WFD"));
    EXPECT_EQ(fieldText("EditKmDep"), QStringLiteral("182655"));
    EXPECT_EQ(fieldText("EditKmArr"), QStringLiteral("0"));
    EXPECT_EQ(fieldText("EditVilDep"), QStringLiteral("LEEDS"));
    EXPECT_EQ(fieldText("EditVilArr"), QString());
    EXPECT_EQ(find<QDateEdit>(m_lec, "MskPickerDate")->date(), QDate(2026, 11, 10));
    EXPECT_EQ(chart.date, "10/11/2026");
    EXPECT_EQ(chart.startOdometer, 182655);
    EXPECT_TRUE(m_lec->session().assignment().values().faultSelection.isEmpty());
    EXPECT_FALSE(m_lec->session().chartModified());
}

TEST_F(SaveAndNextWindowTest, ReadOnlyChartDataFolderKeepsEverything) {
    assignFirstChart();
    const QList<int> faults = m_lec->session().assignment().values().faultSelection;
    ASSERT_EQ(faults, QList<int>({1}));
    m_fileSystem.refuseFolder(QFile::encodeName(chartData()).toStdString());
    m_disk->button(TFormDisk::Accept)->click();

    ASSERT_EQ(m_messenger.shown.size(), 1);
    EXPECT_EQ(m_messenger.shown.first().icon, Messenger::Icon::Warning);
    EXPECT_EQ(m_messenger.shown.first().title, QStringLiteral("Corvane Scanner Client"));
    const QString message = m_messenger.shown.first().text;
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(chartData()))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("The chart cannot be saved")));
    EXPECT_TRUE(QDir(chartData()).entryList(QDir::Files | QDir::Hidden).filter(".XML").isEmpty());
    EXPECT_EQ(QDir(chartData()).entryList(QDir::Files | QDir::Hidden), QStringList({".keep"}));

    // The image, the correction and the assignment stay.
    EXPECT_TRUE(QFile::exists(scans() + "/SCAN0001.BMP"));
    EXPECT_FALSE(QFile::exists(scans() + "/EVALUATED/SCAN0001.BMP"));
    EXPECT_EQ(m_lec->session().queue().currentName(), QStringLiteral("SCAN0001.BMP"));
    bool corrected = false;
    for (const TActivite* a : m_startup->state().activityList(1)) {
        corrected = corrected || (a->start() == m_correctedStart && a->kind() == 'D');
    }
    EXPECT_TRUE(corrected);
    EXPECT_TRUE(m_lec->session().chartModified());
    EXPECT_EQ(m_lec->session().assignment().values().faultSelection, faults);
    EXPECT_EQ(fieldText("EditKmArr"), QStringLiteral("182655"));
    EXPECT_EQ(fieldText("EditVilArr"), QStringLiteral("LEEDS"));
    EXPECT_EQ(find<QDateEdit>(m_lec, "MskPickerDate")->date(), QDate(2026, 11, 9));
}

// The VehicleChange page's results reach the CentreField tab, and through it the written files.
TEST_F(SaveAndNextWindowTest, TheWholeChartGivenToAnotherVehicleIsSavedWithIt) {
    pick("CBNomChauf", QStringLiteral("HAWKSBY,Jonah"));
    pick("CBNomVehic", QStringLiteral("PN21 WFD"));
    pages()->setCurrentIndex(1);
    ASSERT_EQ(pages()->currentIndex(), 1);
    giveRows(1, routesPage().grid()->rowCount(), QStringLiteral("PN68 WKF"));
    EXPECT_EQ(find<QComboBox>(m_lec, "CBNomVehic")->currentText(), QStringLiteral("PN68 WKF"));
    EXPECT_EQ(find<QComboBox>(m_lec, "CBVehic")->currentText(), QStringLiteral("PF22"));

    m_disk->button(TFormDisk::Accept)->click();
    const QStringList xml = writtenCharts();
    ASSERT_EQ(xml.size(), 1) << summaries(xml);
    EXPECT_TRUE(xml.first().contains(QStringLiteral("Registration=\"PN68 WKF\""))) << summaries(xml);
    EXPECT_FALSE(xml.first().contains(QStringLiteral("PN21 WFD"))) << summaries(xml);
}

TEST_F(SaveAndNextWindowTest, RowsSplitBetweenTwoVehiclesAreSavedAsTwoRoutesWithTheirPlaces) {
    // A 30-character place ending in an accented letter, and no vehicle on the CentreField tab.
    const QString from = QStringLiteral("VILLENEUVE-SUR-LOT-ET-GARONNE") + QChar(0xE9);
    ASSERT_EQ(from.size(), 30);
    const QString to = QChar(0xC9) + QStringLiteral("VREUX");
    pick("CBNomChauf", QStringLiteral("HAWKSBY,Jonah"));
    enter("EditVilDep", from);
    enter("EditVilArr", to);
    pages()->setCurrentIndex(1);
    ASSERT_EQ(pages()->currentIndex(), 1);
    const int n = routesPage().grid()->rowCount();
    ASSERT_GE(n, 4);
    giveRows(1, n / 2, QStringLiteral("PN21 WFD"));
    giveRows(n / 2 + 1, n, QStringLiteral("PN68 WKF"));
    // The first route's vehicle is the chart's: the CentreField tab shows it, and keeps it over a tab change.
    EXPECT_EQ(find<QComboBox>(m_lec, "CBNomVehic")->currentText(), QStringLiteral("PN21 WFD"));
    pages()->setCurrentIndex(0);
    pages()->setCurrentIndex(1);
    EXPECT_EQ(routesPage().routeList()->count(), 2);

    m_disk->button(TFormDisk::Accept)->click();
    const QStringList xml = writtenCharts();
    ASSERT_EQ(xml.size(), 2) << summaries(xml);
    const QString all = xml.join(QString());
    EXPECT_TRUE(all.contains(QStringLiteral("VehicleRefID=\"V21\""))) << summaries(xml);
    EXPECT_TRUE(all.contains(QStringLiteral("VehicleRefID=\"V22\""))) << summaries(xml);
    EXPECT_TRUE(all.contains(QStringLiteral("<Location>%1</Location>").arg(from))) << summaries(xml);
    EXPECT_TRUE(all.contains(QStringLiteral("<Location>%1</Location>").arg(to))) << summaries(xml);
    EXPECT_FALSE(all.contains(QChar(0xFFFD))) << summaries(xml);

    // The next chart's rows are in the modes list at once, every one selected, so that a vehicle change
    // takes the whole chart.
    ASSERT_EQ(m_lec->session().queue().currentName(), QStringLiteral("SCAN0002.BMP"));
    const int rows = m_startup->state().chart(1).routeActivities.count();
    EXPECT_EQ(routesPage().grid()->rowCount(), rows);
    int top = 0;
    int bottom = 0;
    routesPage().readSelection(top, bottom);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, rows);
}

TEST_F(SaveAndNextWindowTest, TheRouteDialogsOdometersAndPlacesAreSaved) {
    pick("CBNomChauf", QStringLiteral("HAWKSBY,Jonah"));
    pick("CBNomVehic", QStringLiteral("PN21 WFD"));
    pages()->setCurrentIndex(1);
    ASSERT_EQ(pages()->currentIndex(), 1);
    bool answered = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || answered) {
            return;
        }
        answered = true;
        find<QLineEdit>(dialog, "EditKm1")->setText(QStringLiteral("1000"));
        find<QLineEdit>(dialog, "EditKm2")->setText(QStringLiteral("1200"));
        find<QLineEdit>(dialog, "EditVil1")->setText(QStringLiteral("LEEDS"));
        find<QLineEdit>(dialog, "EditVil2")->setText(QStringLiteral("YORK"));
        find<QPushButton>(dialog, "BtnOk")->click();
    });
    poll.start();
    routesPage().routeList()->setCurrentRow(0);
    routesPage().ListTournDblClick();
    ASSERT_TRUE(answered);
    EXPECT_EQ(fieldText("EditKmDep"), QStringLiteral("1000"));
    EXPECT_EQ(fieldText("EditKmArr"), QStringLiteral("1200"));
    EXPECT_EQ(fieldText("EditVilDep"), QStringLiteral("LEEDS"));
    EXPECT_EQ(fieldText("EditVilArr"), QStringLiteral("YORK"));

    m_disk->button(TFormDisk::Accept)->click();
    const QStringList xml = writtenCharts();
    ASSERT_EQ(xml.size(), 1) << summaries(xml);
    for (const QString& part : {QStringLiteral("<Location>LEEDS</Location>\\s*<Odometer>1000</Odometer>"),
                                QStringLiteral("<Location>YORK</Location>\\s*<Odometer>1200</Odometer>")}) {
        EXPECT_TRUE(xml.first().contains(QRegularExpression(part))) << part.toStdString() << " in " << summaries(xml);
    }
}

// Account Selection: nothing of the old account's assignment carries into the new one.
TEST_F(SaveAndNextWindowTest, AnotherAccountStartsWithAnEmptyAssignment) {
    pick("CBNomChauf", QStringLiteral("ELLERBY,Priya"));
    pick("CBNomVehic", QStringLiteral("PN68 WKF"));
    retype("EditKmDep", QStringLiteral("5000"));
    retype("EditVilDep", QStringLiteral("LEEDS"));
    changeAccount(1);
    ASSERT_EQ(m_lec->session().activeAccount().identifier, QStringLiteral("KESTREL02"));
    ASSERT_TRUE(m_lec->session().imageCurrent());
    EXPECT_EQ(find<QComboBox>(m_lec, "CBNomChauf")->currentText(), QString());
    EXPECT_EQ(find<QComboBox>(m_lec, "CBNomVehic")->currentText(), QString());
    EXPECT_EQ(fieldText("EditKmDep"), QStringLiteral("0"));
    EXPECT_EQ(fieldText("EditVilDep"), QString());

    m_messenger.shown.clear();
    m_disk->button(TFormDisk::Accept)->click();
    EXPECT_TRUE(writtenCharts("KESTREL02").isEmpty()) << summaries(writtenCharts("KESTREL02"));
    EXPECT_TRUE(m_messenger.texts().join(QString()).contains(QStringLiteral("You must specify a driver or a vehicle")))
        << m_messenger.texts().join(" | ").toStdString();
}

TEST_F(SaveAndNextWindowTest, AnAccountWithoutItsImageFolderLeavesNoChartToSave) {
    const QString images = demoDir() + "/accounts/KESTREL02/Scans";
    ASSERT_TRUE(QDir().rename(images, images + "-moved"));
    changeAccount(1);
    EXPECT_TRUE(m_messenger.texts().join(QString()).contains(QStringLiteral("This file is missing")))
        << m_messenger.texts().join(" | ").toStdString();
    EXPECT_FALSE(m_lec->session().imageCurrent());
    EXPECT_TRUE(m_lec->session().queue().entries().empty());
    EXPECT_FALSE(m_disk->button(TFormDisk::Accept)->isEnabled());
    pick("CBNomChauf", QStringLiteral("OAKSHOTT,Neil"));
    m_disk->button(TFormDisk::Accept)->click();
    EXPECT_TRUE(writtenCharts("KESTREL02").isEmpty()) << summaries(writtenCharts("KESTREL02"));
    EXPECT_TRUE(writtenCharts().isEmpty()) << summaries(writtenCharts());
    EXPECT_TRUE(QFile::exists(scans() + "/SCAN0001.BMP"));
}

// A reading that fails leaves nothing of the chart before it: no totals, no checks, no caption, no Save
// and Next, and a Save and Next asked for all the same writes nothing and leaves the scan where it is.
// The faults: a next scan broken after the queue was listed, and a data folder that takes no work file.
struct ReadingFault {
    const char* name;
    bool brokenScan; // otherwise the data folder refuses the temporary image
};

class FailedReadingWindowTest : public SaveAndNextWindowTest, public ::testing::WithParamInterface<ReadingFault> {};

TEST_P(FailedReadingWindowTest, LeavesNothingToSaveAgainstTheScan) {
    assignFirstChart();
    if (GetParam().brokenScan) {
        QFile scan(scans() + "/SCAN0002.BMP");
        const qint64 size = scan.size();
        ASSERT_TRUE(scan.open(QIODevice::WriteOnly | QIODevice::Truncate));
        scan.write(QByteArray(size, 'x')); // the right size, no bitmap signature
        scan.close();
    } else {
        m_fileSystem.refuseFolder(QFile::encodeName(appData() + "/CorvaneScannerClient").toStdString());
    }
    m_disk->button(TFormDisk::Accept)->click(); // SCAN0001 saved; SCAN0002 cannot be read
    ASSERT_EQ(chartFiles().size(), 1);
    const QString firstFile = chartFiles().first();
    EXPECT_FALSE(m_messenger.shown.isEmpty()); // why the scan was not read
    EXPECT_EQ(m_lec->session().queue().currentName(), QStringLiteral("SCAN0002.BMP"));

    EXPECT_FALSE(m_disk->button(TFormDisk::Accept)->isEnabled());
    EXPECT_FALSE(m_lec->session().queue().buttons().accept);
    EXPECT_FALSE(m_lec->session().imageCurrent()); // the empty chart is shown
    const DayTotalsTexts& totals = m_lec->session().dayTotals();
    EXPECT_EQ(totals.dayStart, QStringLiteral("00:00"));
    EXPECT_EQ(totals.results[static_cast<std::size_t>(DayTotalsView::Result::Total)], QStringLiteral("00:00"));
    EXPECT_FALSE(m_lec->session().checks().read);
    EXPECT_FALSE(m_disk->windowTitle().contains(QStringLiteral("SCAN000"))) << m_disk->windowTitle().toStdString();

    // Save and Next by its key as well as by its button: nothing is written, the scan stays.
    m_lec->session().runQueueCommand(QueueCommand::SaveAndNext);
    m_disk->button(TFormDisk::Accept)->click();
    EXPECT_EQ(chartFiles(), QStringList({firstFile}));
    EXPECT_TRUE(QFile::exists(scans() + "/SCAN0002.BMP"));
    EXPECT_FALSE(QFile::exists(scans() + "/EVALUATED/SCAN0002.BMP"));
    m_fileSystem.acceptEveryFolder();

    // The next good scan is read and may be saved again.
    m_disk->button(TFormDisk::Next)->click();
    EXPECT_EQ(m_lec->session().queue().currentName(), QStringLiteral("SCAN0003.BMP"));
    EXPECT_TRUE(m_disk->button(TFormDisk::Accept)->isEnabled());
    EXPECT_FALSE(m_startup->state().activityList(1).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedReadingWindowTest,
                         ::testing::Values(ReadingFault{"brokenScan", true}, ReadingFault{"fullDataFolder", false}),
                         [](const ::testing::TestParamInfo<ReadingFault>& p) { return std::string(p.param.name); });

// Two scans with the same day start, driver and date give the same file name: the second Save and Next
// must not replace the first chart's file. It is refused, naming the file; the chart and its scan stay.
TEST_F(SaveAndNextWindowTest, AnExistingChartDataFileIsNeverReplaced) {
    assignFirstChart();
    m_disk->button(TFormDisk::Accept)->click();
    ASSERT_EQ(chartFiles().size(), 1);
    const QString name = chartFiles().first();
    const QString path = QDir(chartData()).filePath(name);
    writeFile(path, QByteArray("<earlier chart/>\n"));

    // The same scan once more, as a second scan of the same day would read.
    ASSERT_TRUE(QFile::rename(scans() + "/EVALUATED/SCAN0001.BMP", scans() + "/SCAN0001.BMP"));
    m_disk->button(TFormDisk::Refresh)->click();
    m_disk->button(TFormDisk::Back)->click();
    ASSERT_EQ(m_lec->session().queue().currentName(), QStringLiteral("SCAN0001.BMP"));
    assignFirstChart();
    m_messenger.shown.clear();
    m_disk->button(TFormDisk::Accept)->click();

    ASSERT_EQ(m_messenger.shown.size(), 1) << m_messenger.texts().join(" | ").toStdString();
    const QString message = m_messenger.shown.first().text;
    EXPECT_TRUE(message.contains(name)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("The chart cannot be saved")));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("<earlier chart/>\n"));
    EXPECT_EQ(chartFiles(), QStringList({name}));
    EXPECT_TRUE(QFile::exists(scans() + "/SCAN0001.BMP"));
    EXPECT_FALSE(QFile::exists(scans() + "/EVALUATED/SCAN0001.BMP"));
    EXPECT_EQ(m_lec->session().queue().currentName(), QStringLiteral("SCAN0001.BMP"));
    EXPECT_FALSE(m_startup->state().activityList(1).isEmpty());
    EXPECT_EQ(find<QDateEdit>(m_lec, "MskPickerDate")->date(), QDate(2026, 11, 9));
}

} // namespace
