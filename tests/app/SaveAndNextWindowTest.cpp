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

} // namespace
