#include "StartupFixture.h"

#include "common/ReadOnlyFolder.h"
#include "engine/EngineState.h"
#include "view/TFormDisk.h"
#include "workflow/AssignmentPanel.h"
#include "workflow/TFormLec.h"
#include "workflow/TFormListFault.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// The client on a copy of the demo installation, opened on its first scan (PENNWAY01, SCAN0001.BMP).
class SaveAndNextWindowTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        m_startup = makeStartup();
        ASSERT_TRUE(m_startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
        m_lec = m_startup->mainWindow();
        m_disk = m_startup->chartWindow();
        m_lec->show();
        m_lec->session().FirstActivation();
        m_messenger.shown.clear(); // the demo's unreadable scans were reported
        ASSERT_TRUE(m_lec->session().imageCurrent());
        ASSERT_EQ(m_lec->session().queue().currentName(), QStringLiteral("SCAN0001.BMP"));
    }

    template <class T>
    T* find(QWidget* window, const char* name) {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void pick(const char* box, const QString& text) {
        auto* combo = find<QComboBox>(m_lec, box);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void retype(const char* field, const QString& text) {
        auto* edit = find<QLineEdit>(m_lec, field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        find<QPushButton>(m_lec, "BtnAide")->setFocus(); // leaving the field runs its exit
        QApplication::processEvents();
    }
    QString fieldText(const char* field) { return find<QLineEdit>(m_lec, field)->text(); }
    QString scans() const { return demoDir() + "/accounts/PENNWAY01/Scans"; }
    QString chartData() const { return demoDir() + "/accounts/PENNWAY01/Chart Data"; }
    QStringList chartFiles() const { return QDir(chartData()).entryList({"*.XML"}, QDir::Files); }

    // What an operator does with the first chart: one activity corrected, driver, vehicle, date, places,
    // odometers and a fault.
    void assignFirstChart() {
        EngineState& state = m_startup->state();
        TRecap& list = state.activityList(1);
        for (int i = 0; i < list.count(); ++i) {
            if (list.at(i)->kind() == 'T') {
                list.at(i)->SetKind('D'); // work read as availability, as the overlay's kind change does
                m_correctedStart = list.at(i)->start();
                break;
            }
        }
        ASSERT_GE(m_correctedStart, 0);
        m_lec->session().setChartModified();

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

    std::unique_ptr<ClientStartup> m_startup;
    TFormLec* m_lec = nullptr;
    TFormDisk* m_disk = nullptr;
    int m_correctedStart = -1;
};

QString hhmm(int halfMinutes) {
    return QStringLiteral("%1:%2")
        .arg(halfMinutes / 120, 2, 10, QChar('0'))
        .arg(halfMinutes / 2 % 60, 2, 10, QChar('0'));
}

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
          QStringLiteral("AMType=\"P\" StartTime=\"%1:00\"").arg(hhmm(m_correctedStart))}) {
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
    const ReadOnlyFolder readOnly(chartData());
    if (!readOnly.works()) {
        GTEST_SKIP() << "this file system lets every file be written";
    }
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
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (GetParam().brokenScan) {
        QFile scan(scans() + "/SCAN0002.BMP");
        const qint64 size = scan.size();
        ASSERT_TRUE(scan.open(QIODevice::WriteOnly | QIODevice::Truncate));
        scan.write(QByteArray(size, 'x')); // the right size, no bitmap signature
        scan.close();
    } else {
        readOnly = std::make_unique<ReadOnlyFolder>(appData() + "/CorvaneScannerClient");
        if (!readOnly->works()) {
            GTEST_SKIP() << "this file system lets every file be written";
        }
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
    readOnly.reset();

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
