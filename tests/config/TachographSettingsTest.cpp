/*
 * Writes BREVILOX.INI texts into a temporary appdata folder, loads them through Installation and
 * checks what arrives in EngineState, in the returned ConfigResult and, after a write, in the file
 * itself. The tests join section constants, damage a value where needed and hand the bytes to
 * load(). Installation works on the fixture's EngineState, so a test reads results from m_state
 * and can change a value there before asking for a write. Lengths are thousandths of a centimetre
 * in the file and pixels in the state.
 */
#include "config/Installation.h"
#include "engine/EngineState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <climits>

#include <gtest/gtest.h>

namespace {
// QFile does not create parent folders, so they are made first. ASSERT_TRUE needs a void function;
// a failed open ends only this helper, and the caller carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives the same empty array as an empty file; a caller that must
// tell them apart has to check separately.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// At 300 dpi the thresholds 102, 68 and 34 thousandths of a centimetre are 12, 8 and 4 pixels.
const QByteArray kGeneral = "[GENERAL]\r\nResolution=300\r\nCheck Value=1\r\nAccuracy=2\r\nConso=1\r\n"
                            "Tachograph Count=2\r\nTachograph=2*1\r\nChart Type Count=1\r\nRead Radius=4000\r\n";
const QByteArray kTachograph1 = "[TACHOGRAPH 1]\r\nName=Standard\r\nActivity Inner Radius=2200\r\n"
                                "Activity Outer Radius=2400\r\nDriving=102\r\nWork=68\r\nAvailable=34\r\n";
const QByteArray kTachograph2 = "[Tachograph 2]\r\n  name = Second tachograph with a long name\r\n"
                                "Conso Inner Radius=2700\r\nConso Outer Radius = 2800\r\nDriving=102\r\n"
                                "Work=68\r\n; a comment\r\n\r\n";
// Zone times are minutes of the day. Zone a starts at 1380 and ends at 60, so it runs past
// midnight.
const QByteArray kChartType = "[CHART TYPE 1]\r\nZone B=120,180,10,T\r\nName=Ferry\r\nzone a=1380,60,10,D\r\n";
const QByteArray kRest = "[COLORS]\r\nDriving=$00123456\r\n[ACCOUNT]\r\nLANG=ENG\r\nScanner_colorback=1\r\n";

class TachographSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* file : {"BREVILOX.TXT", "BreviloxTrad.ini"})
            writeFile(m_dir.filePath("program/LANG/ENG/") + file,
                      readFile(QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG/ENG/") + file));
    }

    QString iniPath() const { return m_dir.filePath("appdata/CorvaneScannerClient/BREVILOX.INI"); }

    // Loads into the same state on each call, so values that a load does not touch survive from
    // before it.
    ConfigResult load(const QByteArray& ini) {
        writeFile(iniPath(), ini);
        return m_installation.load(m_dir.filePath("program"), m_dir.filePath("appdata"));
    }

    // Declaration order matters: m_state must exist before m_installation is built on it, and
    // outlives it because members are destroyed in reverse.
    QTemporaryDir m_dir;
    EngineState m_state;
    Installation m_installation{m_state};
};
} // namespace

TEST_F(TachographSettingsTest, TheEngineReadsItsValuesThroughTheSettings) {
    m_state.settings.tachographs[2].name = "kept";
    ASSERT_TRUE(load(kGeneral + kTachograph1 + kTachograph2 + kChartType + kRest).ok);
    EXPECT_EQ(m_state.resolution, 300);
    // 4000 is 4 cm: 4 / 2.54 * 300 = 472.4, giving 472, which is already a multiple of 8.
    EXPECT_EQ(m_state.settings.options.readRadius, 472);
    EXPECT_EQ(m_state.settings.options.noiseThreshold, 4); // 4.5 rounds to even

    const TachographType* first = m_state.settings.tachograph(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Standard");
    EXPECT_EQ(first->driving, 12);
    EXPECT_EQ(first->work, 8);
    EXPECT_EQ(first->available, 4);
    // 2.2 cm at 300 dpi is 259.8 pixels: lengths round to the nearest pixel, where truncating
    // would give 259.
    EXPECT_EQ(first->activityInner, 260);
    EXPECT_EQ(first->distanceOuter, 0); // missing lengths read as 0
    const TachographType* second = m_state.settings.tachograph(2);
    EXPECT_EQ(second->name, "Second tachograph wi"); // cut to 20 characters
    EXPECT_EQ(second->consoOuter, 331);
    EXPECT_EQ(second->available, 0);
    EXPECT_EQ(m_state.settings.tachographs[2].name, "kept"); // entries beyond the count stay as they were
    EXPECT_EQ(m_installation.tachographs().tachographNames(), QStringList({"Standard", "Second tachograph wi"}));

    // The first chart record takes the current selection.
    const TDisque& chart = m_state.chart(1);
    // Tachograph=2*1 supplies both numbers, the tachograph before the star and the chart type
    // after it.
    EXPECT_EQ(chart.tachographType, 2);
    EXPECT_EQ(chart.chartType, 1);
    EXPECT_EQ(chart.accuracy, 4);
    EXPECT_TRUE(chart.hasConso);
    EXPECT_FALSE(chart.consoMode);
    EXPECT_EQ(m_state.chartCount, 1);

    // Missing centres: 65535 and 1000 thousandths of a centimetre at 300 dpi.
    EXPECT_EQ(m_state.currentCentre(1), (PixelPoint{7740, 7740}));
    EXPECT_EQ(m_state.nominalCentre(6), (PixelPoint{118, 118}));
    EXPECT_EQ(m_state.settings.colours.activities.driving, 0x00123456u);
    EXPECT_EQ(m_state.settings.scanner.colourBack, 1);
}

TEST_F(TachographSettingsTest, ChartTypeZonesFollowTheKeyOrder) {
    ASSERT_TRUE(load(kGeneral + kTachograph1 + kTachograph2 + kChartType + kRest).ok);
    // A built-in type leads the names, so this list is one longer than settings.chartTypes and a
    // type's number is its index here.
    EXPECT_EQ(m_installation.tachographs().chartTypeNames(), QStringList({"24 EC 4B", "Ferry"}));
    ASSERT_EQ(m_state.settings.chartTypes.size(), 1u);
    const TDisqueSpec& type = *m_state.settings.chartTypes[0];
    EXPECT_EQ(type.number, 1u);
    // Each zone goes in front of the chain, so the last key of the section is tested first.
    ASSERT_NE(type.zones, nullptr);
    // Minutes become half minutes: 1380 * 2 = 2760. The end, 60 * 2 = 120, lies before the start,
    // so a day of 2880 is added, giving 3000.
    EXPECT_EQ(type.zones->begin, 2760);
    EXPECT_EQ(type.zones->end, 3000);
    ASSERT_NE(type.zones->next, nullptr);
    EXPECT_EQ(type.zones->next->begin, 240);
    EXPECT_EQ(type.zones->next->kind, 'T');
    EXPECT_EQ(type.zones->next->next, nullptr);
}

TEST_F(TachographSettingsTest, LoadFailuresCarryTheirTexts) {
    const QByteArray unnamed = "[TACHOGRAPH 2]\r\nDriving=102\r\n";
    ConfigResult result = load(kGeneral + kTachograph1 + unnamed + kRest);
    ASSERT_FALSE(result.ok);
    EXPECT_EQ(result.message->textNumber, 25);
    EXPECT_EQ(result.message->caption, "Warning");
    EXPECT_EQ(m_state.settings.colours.activities.driving, 0x00123456u); // colours are read in any case

    QByteArray noCheckValue = kGeneral;
    // QByteArray::replace changes nothing when its needle is absent, so this string has to keep
    // matching kGeneral.
    noCheckValue.replace("Check Value=1\r\n", "Check Value=garbled\r\n");
    result = load(noCheckValue + kTachograph1 + kTachograph2 + kRest);
    ASSERT_FALSE(result.ok);
    EXPECT_EQ(result.message->textNumber, 20);
    EXPECT_EQ(result.message->text, m_installation.settings().text(20));
}

TEST_F(TachographSettingsTest, GarbledNumbersGiveDefaultsOrBoundedValues) {
    QByteArray general = kGeneral;
    general.replace("Resolution=300", "Resolution=2000000000");
    general.replace("Chart Type Count=1", "Chart Type Count=2000000000");
    general.replace("Accuracy=2", "Accuracy=two");
    ConfigResult result = load(general + kTachograph1 + kTachograph2 + kChartType + kRest);
    EXPECT_EQ(result.message->textNumber, 20); // the accuracy is missing
    // The resolution is held at 65535 dpi: the read radius of 4 cm is then 103200 pixels, far from overflowing.
    EXPECT_EQ(m_installation.settings().resolution(), 65535);
    // 4 cm at 65535 dpi is about 103205 pixels; the integer division and multiplication lower it
    // to a multiple of 8. The radius is set although the load failed.
    EXPECT_EQ(m_state.settings.options.readRadius, Settings::lengthToPixels(4000, 65535) / 8 * 8);

    general = kGeneral;
    general.replace("Chart Type Count=1", "Chart Type Count=2000000000");
    ASSERT_TRUE(load(general + kTachograph1 + kTachograph2 + kChartType + kRest).ok);
    // The count is held at 255, and the load succeeds although the file has a section for type 1
    // only.
    EXPECT_EQ(m_state.settings.chartTypes.size(), 255u);
    EXPECT_EQ(m_installation.tachographs().chartTypeNames().size(), 256);
}

TEST_F(TachographSettingsTest, WritingATypeChangesOnlyItsKeys) {
    const QByteArray before = kGeneral + kTachograph1 + kTachograph2 + kChartType + kRest;
    ASSERT_TRUE(load(before).ok);
    // Index 1 is tachograph 2. At 300 dpi 13 pixels are 0.11007 cm, written as 110, while the 8
    // pixels of Work return to 68.
    m_state.settings.tachographs[1].driving = 13;
    ASSERT_TRUE(m_installation.tachographs().WriteTachographType(2).ok);

    // The reading switch joins the general options; the type's lengths are written at the end of its
    // section (before its blank line), the existing ones in place; the consumption radii stay as they were.
    QByteArray expected = before;
    expected.replace("Read Radius=4000\r\n", "Read Radius=4000\r\nReading Switch=N\r\n");
    // The name line keeps its indent and key spelling, but loses the space after the equals sign
    // and takes the shortened name.
    expected.replace(kTachograph2, "[Tachograph 2]\r\n  name =Second tachograph wi\r\nConso Inner Radius=2700\r\n"
                                   "Conso Outer Radius = 2800\r\nDriving=110\r\nWork=68\r\n; a comment\r\n"
                                   "Activity Inner Radius=0\r\nActivity Outer Radius=0\r\n"
                                   "Distance Inner Radius=0\r\nDistance Outer Radius=0\r\nAvailable=0\r\n\r\n");
    EXPECT_EQ(readFile(iniPath()), expected);
}

TEST_F(TachographSettingsTest, WritingBackTwiceGivesTheSameFile) {
    // Found by fuzzing: the second tachograph's name is cut to its length right after a space, and the name
    // written back lost that space on the next read, so that every write changed the file again.
    const QByteArray found =
        readFile(QStringLiteral(CORVANE_SOURCE_DIR "/fuzz/findings/settings-second-write-differs.ini"));
    ASSERT_FALSE(found.isEmpty());
    const auto writeAll = [&] {
        Settings& settings = m_installation.settings();
        EXPECT_TRUE(settings.WriteGeneralOptions().ok);
        EXPECT_TRUE(settings.WriteColours().ok);
        EXPECT_TRUE(settings.WriteAccountSettings().ok);
        for (int n = 1; n <= settings.general().tachographCount; ++n)
            EXPECT_TRUE(m_installation.tachographs().WriteTachographType(n).ok) << n;
    };
    ASSERT_TRUE(load(found).ok);
    // A copy, because the second load overwrites this entry.
    const std::string name = m_state.settings.tachographs[1].name;
    ASSERT_EQ(name.size(), TachographType::kNameLength);
    // The case depends on the cut falling right after a space; the size check above also ensures
    // that back() has a character to return.
    EXPECT_EQ(name.back(), ' ');
    writeAll();
    // The first write may tidy the found file, so its result, not the input, is the reference for
    // the second.
    const QByteArray first = readFile(iniPath());

    ASSERT_TRUE(load(first).ok);
    EXPECT_EQ(m_state.settings.tachographs[1].name, name);
    writeAll();
    EXPECT_EQ(readFile(iniPath()), first);
}

TEST_F(TachographSettingsTest, TheDemoInstallationLoads) {
    const QString demo = QStringLiteral(CORVANE_SOURCE_DIR "/data/demo/appdata/CorvaneScannerClient/BREVILOX.INI");
    if (!QFileInfo::exists(demo))
        GTEST_SKIP() << "no demo installation";
    // Loading a copy in the temporary folder leaves the demo file itself untouched.
    ASSERT_TRUE(load(readFile(demo)).ok);
    EXPECT_EQ(m_state.resolution, 300);
    EXPECT_TRUE(m_state.settings.options.graphicAngCorrection);
    EXPECT_EQ(m_state.settings.options.readRadius, 472);
    const TachographType* first = m_state.settings.tachograph(1);
    EXPECT_EQ(first->driving, 12);
    EXPECT_EQ(first->work, 8);
    EXPECT_EQ(first->available, 4);
    EXPECT_EQ(m_installation.tachographs().chartTypeNames().size(), 2);
    EXPECT_EQ(m_state.chart(1).accuracy, 2);
}
