/*
 * Checks how Settings reads, converts and writes the settings file, and how start-up copes with
 * missing or short files. Each fixture test works on its own temporary program and data folders,
 * usually by writing raw ini bytes, calling a Read method and looking at the fields, or by calling
 * a Write method and looking at the bytes. Letters for yes and no come from the language in use,
 * so PrepareStartupFiles has to run after a language is set and before the options are read.
 * Lengths are stored in thousandths of a centimetre and held in pixels, which depend on the
 * resolution.
 */
#include "config/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace {
// Returns void because ASSERT_TRUE can be used in no other kind of function. The file is closed
// when f goes out of scope, so a reader called next sees all the bytes.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program directory with the shipped English and French language files and an application data folder.
class SettingsTest : public ::testing::Test {
protected:
    // The language files are copied so that a test can shorten or remove them without touching the
    // source tree. The data directory has to be set before createDataDirectories can make it.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* code : {"ENG", "FRA"}) {
            for (const char* file : {"BREVILOX.TXT", "BreviloxTrad.ini"}) {
                const QString from = QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG/%1/%2").arg(code, file);
                writeFile(programDir() + QStringLiteral("LANG/%1/%2").arg(code, file), readFile(from));
            }
        }
        m_settings.setProgramDirectory(programDir());
        m_settings.setDataDirectories(m_dir.filePath("appdata"));
        ASSERT_TRUE(m_settings.createDataDirectories());
    }

    // Ends in a slash, so that "LANG/..." can be appended directly.
    QString programDir() const { return m_dir.filePath("program/"); }
    QString iniPath() const { return m_settings.settingsFile(); }
    void writeIni(const QByteArray& bytes) { writeFile(iniPath(), bytes); }

    // Start-up as the client runs it, in the given language.
    void start(const QByteArray& language) {
        // An ini file already written by the test is kept, and the language argument then has no
        // effect.
        if (!QFileInfo::exists(iniPath()))
            writeIni("[ACCOUNT]\r\nLANG=" + language + "\r\n");
        // Comes before PrepareStartupFiles because it settles the language code whose text file is
        // loaded there.
        m_settings.findLanguages();
        ASSERT_TRUE(m_settings.PrepareStartupFiles().ok);
    }

    QTemporaryDir m_dir;
    Settings m_settings;
};

// "O" is the French letter for yes and means no in English; the small "o" shows which keys ignore
// case. Read Radius is a stored length, 315 pixels at 200 dpi.
const QByteArray kGeneral = "[GENERAL]\r\n"
                            "Resolution=200\r\n"
                            "Check Value=1\r\n"
                            "Accuracy=2\r\n"
                            "Tachograph Count=2\r\n"
                            "Tachograph=3\r\n"
                            "Reading Switch=O\r\n"
                            "Km Entry=o\r\n"
                            "Fixed Km Band=o\r\n"
                            "Read Radius=4000\r\n"
                            "[ACCOUNT]\r\nLANG=ENG\r\n";
} // namespace

TEST_F(SettingsTest, LengthsConvertInSinglePrecisionWithHalvesToEven) {
    // Pixels are stored * dpi / 2540, rounded: 4000 * 200 / 2540 is 314.96, so 315, and -1 gives
    // -0.08, so 0.
    const struct {
        int stored, dpi, pixels;
    } reads[] = {{4000, 200, 315}, {-1, 200, 0}, {65535, 200, 5160}, {1000, 200, 79}, {4000, 300, 472}};
    for (const auto& c : reads)
        EXPECT_EQ(Settings::lengthToPixels(c.stored, c.dpi), c.pixels) << c.stored << "@" << c.dpi;
    // The way back is pixels * 2540 / dpi. 315 at 200 dpi is exactly 4000.5 and goes to the even
    // 4000, as -315 goes to -4000; rounding halves away from zero would give 4001. 5 at 2032 dpi
    // is 6.25, so 6.
    const struct {
        int pixels, dpi, stored;
    } writes[] = {{315, 200, 4000}, {1, 200, 13}, {3, 2, 3810}, {-315, 200, -4000}, {5, 2032, 6}};
    for (const auto& c : writes)
        EXPECT_EQ(Settings::pixelsToLength(c.pixels, c.dpi), c.stored) << c.pixels << "@" << c.dpi;

    start("ENG");
    writeIni(kGeneral);
    ASSERT_TRUE(m_settings.ReadGeneralOptions());
    EXPECT_EQ(m_settings.ReadLength("GENERAL", "Read Radius", 0), 315);
    // ReadLength returns the plain conversion, 315, while the general options hold 312, so the two
    // are not interchangeable.
    EXPECT_EQ(m_settings.general().readRadius, 312);
    // 21000 * 200 / 2540 is 1653.5, rounded up to 1654. The stored length stays 0 because the file
    // gives none.
    EXPECT_EQ(m_settings.general().pageLength, 1654); // default 21000 at 200 dpi
    EXPECT_EQ(m_settings.general().pageLengthStored, 0);
}

TEST_F(SettingsTest, ReadsTheGeneralOptionsAndTheCurrentSelection) {
    start("ENG");
    writeIni(kGeneral);
    ASSERT_TRUE(m_settings.ReadGeneralOptions());
    // A reference, so it shows the new values after each later call of ReadGeneralOptions.
    const GeneralOptions& g = m_settings.general();
    EXPECT_EQ(g.accuracy, 2);
    EXPECT_EQ(g.readingMinutes, 30); // default 15 minutes, held doubled
    EXPECT_EQ(g.currentTachograph, 3);
    EXPECT_EQ(g.currentChartType, 0);
    EXPECT_EQ(g.noiseThreshold, 3);
    // Km Entry is "o", which is not yes in English. The other two have no key in the file, so
    // their defaults are on.
    EXPECT_TRUE(g.kmEntry == false && g.multiActivityChange && g.fuel24h);

    // The number before the star is the tachograph, the one after it the chart type, and a missing
    // star means chart type 0. If either part is unreadable both fall back, to 2 and 0. The bad
    // texts follow "4*1", so a value left over from the row before would be noticed.
    const struct {
        const char* text;
        int tachograph, chartType;
    } selections[] = {{"3", 3, 0}, {"4*1", 4, 1}, {"x*1", 2, 0}, {"4*y", 2, 0}, {"", 2, 0}, {"5*", 2, 0}};
    for (const auto& c : selections) {
        // The section name comes a second time in small letters; the value written must still be
        // the one read back.
        writeIni(kGeneral + "[general]\r\n");
        IniFile ini = m_settings.openSettings();
        ini.writeString("GENERAL", "Tachograph", c.text);
        ASSERT_TRUE(m_settings.saveSettings(ini).ok);
        m_settings.ReadGeneralOptions();
        EXPECT_EQ(g.currentTachograph, c.tachograph) << c.text;
        EXPECT_EQ(g.currentChartType, c.chartType) << c.text;
    }
    // Without the key the current tachograph stays what it was, with chart type 0.
    writeIni("[GENERAL]\r\nCheck Value=1\r\nAccuracy=1\r\n");
    EXPECT_FALSE(m_settings.ReadGeneralOptions()); // the tachograph count is missing
    // The 2 is left from the last row of the table, "5*".
    EXPECT_EQ(g.currentTachograph, 2);
}

// Values far beyond any sensible setting are held to what the reading computes with, never wrapped round.
TEST_F(SettingsTest, HugeValuesAreHeldInRange) {
    start("ENG");
    writeIni(kGeneral + "[GENERAL]\r\n");
    IniFile ini = m_settings.openSettings();
    // Minutes are held doubled, and twice 2000000000 does not fit an int. The value is therefore
    // limited to INT_MAX / 2, 1073741823, before doubling, which gives 2147483646; the negative
    // case mirrors it.
    ini.writeString("GENERAL", "Reading Minutes", "2000000000");
    ini.writeString("GENERAL", "Resolution", "2147483647");
    ASSERT_TRUE(m_settings.saveSettings(ini).ok);
    m_settings.ReadGeneralOptions();
    EXPECT_EQ(m_settings.general().readingMinutes, INT_MAX / 2 * 2);
    // The resolution is kept between 1 and 65535, so conversions that divide by it never meet
    // zero.
    EXPECT_EQ(m_settings.resolution(), 65535);

    ini.writeString("GENERAL", "Reading Minutes", "-2000000000");
    ini.writeString("GENERAL", "Resolution", "-5");
    ASSERT_TRUE(m_settings.saveSettings(ini).ok);
    m_settings.ReadGeneralOptions();
    EXPECT_EQ(m_settings.general().readingMinutes, -(INT_MAX / 2) * 2);
    EXPECT_EQ(m_settings.resolution(), 1);
}

// The settings file is 8-bit Windows-1252 text like the language files: an accented name reads as written
// and a write leaves it byte for byte. Enclosing quotes are not part of a value.
TEST_F(SettingsTest, TheFileIsWindows1252Text) {
    start("FRA");
    // Byte 80 is the euro sign in Windows-1252. It is a control character in Latin-1, so this byte
    // tells the two encodings apart.
    writeIni("[TACHOGRAPH 1]\r\nName=D\xE9p\xF4t \x80 24h\r\nQuoted=\" Standard \"\r\nSingle='x'\r\n"
             "[ACCOUNT]\r\nLANG=FRA\r\n");
    IniFile ini = m_settings.openSettings();
    EXPECT_EQ(ini.readString("TACHOGRAPH 1", "Name", ""), QString::fromUtf8("D\u00e9p\u00f4t \u20ac 24h"));
    // One pair of quotes is removed and the spaces inside stay, so quoting is how a value keeps
    // leading or trailing spaces.
    EXPECT_EQ(ini.readString("TACHOGRAPH 1", "Quoted", ""), " Standard ");
    EXPECT_EQ(ini.readString("TACHOGRAPH 1", "Single", ""), "x");

    // The file has no such section yet, so this write adds both the section and the key.
    ini.writeString("TACHOGRAPH 2", "Name", QString::fromUtf8("Fourgon \u00e9lectrique"));
    ASSERT_TRUE(m_settings.saveSettings(ini).ok);
    const QByteArray bytes = readFile(iniPath());
    // Looks at the raw bytes: reading the value back through the same code would not notice an
    // encoding that was wrong both ways.
    EXPECT_TRUE(bytes.contains("Name=D\xE9p\xF4t \x80 24h\r\n"));
    EXPECT_TRUE(bytes.contains("Name=Fourgon \xE9lectrique\r\n"));
    EXPECT_EQ(m_settings.openSettings().readString("TACHOGRAPH 2", "Name", ""),
              QString::fromUtf8("Fourgon \u00e9lectrique"));
}

// The demo installation's settings read the same in every shipped language.
TEST_F(SettingsTest, DemoSettingsReadAlikeInEveryLanguage) {
    const QByteArray demo = readFile(CORVANE_SOURCE_DIR "/data/demo/appdata/CorvaneScannerClient/BREVILOX.INI");
    // readFile gives an empty array for a missing file, and the loop would then test defaults
    // instead of the demo settings.
    ASSERT_FALSE(demo.isEmpty());
    for (const char* language : {"ENG", "FRA"}) {
        writeIni(demo);
        // The language is set directly, and PrepareStartupFiles then loads its texts, from which
        // the yes letter comes.
        m_settings.setLanguageCode(language);
        ASSERT_TRUE(m_settings.PrepareStartupFiles().ok);
        m_settings.ReadGeneralOptions();
        const GeneralOptions& g = m_settings.general();
        EXPECT_TRUE(g.graphicAngCorrection) << language;
        EXPECT_FALSE(g.readingSwitch) << language;
        EXPECT_TRUE(g.kmEntry) << language;
        EXPECT_FALSE(g.fixedKmBand) << language;
        EXPECT_TRUE(g.fuel24h) << language;
        EXPECT_TRUE(g.multiActivityChange) << language;
    }
}

TEST_F(SettingsTest, YesLettersFollowTheLanguageInUse) {
    start("FRA");
    writeIni(kGeneral);
    EXPECT_EQ(m_settings.yesLetter(), QLatin1Char('O'));
    m_settings.ReadGeneralOptions();
    EXPECT_TRUE(m_settings.general().readingSwitch);
    EXPECT_FALSE(m_settings.general().kmEntry);    // "o" is not upper-cased for this key
    EXPECT_TRUE(m_settings.general().fixedKmBand); // but is for this one

    // Setting the code alone is not enough: the letter is checked after PrepareStartupFiles has
    // run for the new language. The same "O" in the file then reads as no.
    m_settings.setLanguageCode("ENG");
    ASSERT_TRUE(m_settings.PrepareStartupFiles().ok);
    EXPECT_EQ(m_settings.yesLetter(), QLatin1Char('Y'));
    m_settings.ReadGeneralOptions();
    EXPECT_FALSE(m_settings.general().readingSwitch);
}

TEST_F(SettingsTest, ColoursReadAlikeAndWriteAsEightHexDigits) {
    start("ENG");
    // The same colour in both accepted spellings: 16711935 is FF00FF in hexadecimal. Text that is
    // neither leaves the default.
    writeIni("[COLORS]\r\nDriving=$00FF00FF\r\nWork=16711935\r\nRest=garbled\r\n");
    m_settings.ReadColours();
    const Colours& c = m_settings.colours();
    EXPECT_EQ(c.values[Colours::Driving], 0x00FF00FFu);
    EXPECT_EQ(c.values[Colours::Work], 0x00FF00FFu);
    EXPECT_EQ(c.activity(0), 0x00008000u); // rest: the default
    m_settings.colours().values[Colours::Km] = 0x00abcdef;
    ASSERT_TRUE(m_settings.WriteColours().ok);
    const QByteArray written = readFile(iniPath());
    EXPECT_TRUE(written.contains("Km=$00ABCDEF\r\n"));
    EXPECT_TRUE(written.contains("Driving=$00FF00FF\r\n"));
    // The file had no Cons. key. Writing stores the whole set of colours, so the default appears
    // under a new key.
    EXPECT_TRUE(written.contains("Cons.=$00008000\r\n"));
}

TEST_F(SettingsTest, WriteGeneralOptionsKeepsTheRestOfTheFile) {
    start("ENG");
    // The comment line and the spaces around the equals sign are there to show that untouched
    // lines come through byte for byte.
    writeIni(kGeneral + "; kept\r\n[TACHOGRAPH 1]\r\nName = A\r\n");
    ASSERT_TRUE(m_settings.ReadGeneralOptions());
    m_settings.general().accuracy = 3;
    m_settings.general().readingSwitch = false;
    ASSERT_TRUE(m_settings.WriteGeneralOptions().ok);
    const QByteArray written = readFile(iniPath());
    EXPECT_TRUE(written.contains("Accuracy=3\r\n"));
    EXPECT_TRUE(written.contains("Reading Switch=N\r\n"));
    // Read as a plain "3" and written in the full form, with chart type 0.
    EXPECT_TRUE(written.contains("Tachograph=3*0\r\n"));
    // The stored length survives although 312 pixels are held. Converted back, 312 * 2540 / 200
    // would give 3962, and the radius would shrink with each save.
    EXPECT_TRUE(written.contains("Read Radius=4000\r\n"));
    EXPECT_FALSE(written.contains("Reading Minutes")); // only with the switch or the angle correction on
    EXPECT_TRUE(written.endsWith("; kept\r\n[TACHOGRAPH 1]\r\nName = A\r\n"));

    m_settings.general().readingSwitch = true;
    ASSERT_TRUE(m_settings.WriteGeneralOptions().ok);
    // Held doubled as 30 and halved again for the file.
    EXPECT_TRUE(readFile(iniPath()).contains("Reading Minutes=15\r\n"));
}

TEST_F(SettingsTest, AccountSettingsRoundTrip) {
    start("ENG");
    // The list has to have its length before reading, since ReadAccountSettings fills the accounts
    // that are there.
    m_settings.accounts().resize(2);
    // Account numbers count from 1 in the file and from 0 in memory. 1 gives account 0, and 0 and
    // 7 are outside the two accounts and fall back to account 0 as well.
    for (const char* number : {"0", "1", "7"}) {
        writeIni(QByteArray("[ACCOUNT]\r\nAccount Number=") + number +
                 "\r\nScanner_rearbitmap1=2\r\nScanner_rearbitmap2=1\r\nScanner_colorback2=1\r\n"
                 "Scanner_sortimagee2=1\r\nBitMap-Account2=/scans/b\r\nScanner_Exename=scan\r\n");
        m_settings.ReadAccountSettings();
        EXPECT_EQ(m_settings.selectedAccount(), 0) << number;
    }
    const auto& accounts = m_settings.accounts();
    EXPECT_FALSE(accounts[0].rearScanned); // only 1 means yes
    EXPECT_TRUE(accounts[1].rearScanned);
    EXPECT_EQ(accounts[1].background, 1);
    EXPECT_EQ(accounts[1].imageOrder, 1);
    // No Scanner_pixelscenter1 in the file, so this is the default.
    EXPECT_EQ(accounts[0].centring, 81);
    EXPECT_EQ(accounts[1].chartImageDirectory, "/scans/b");
    EXPECT_EQ(m_settings.scanner().exeName, "scan");

    m_settings.setSelectedAccount(1);
    m_settings.accounts()[0].centring = 79;
    ASSERT_TRUE(m_settings.WriteAccountSettings().ok);
    const QByteArray written = readFile(iniPath());
    EXPECT_TRUE(written.contains("Account Number=2\r\n"));
    // The file held 2, which was read as no, and a no is written as 0.
    EXPECT_TRUE(written.contains("Scanner_rearbitmap1=0\r\n"));
    EXPECT_TRUE(written.contains("Scanner_pixelscenter1=79\r\n"));
    EXPECT_TRUE(written.contains("Scanner_sortimage=0\r\n"));
    m_settings.ReadAccountSettings();
    EXPECT_EQ(m_settings.selectedAccount(), 1);
}

TEST_F(SettingsTest, LanguageKeys) {
    // Written by hand instead of through start(), which would add a LANG key and so count as a
    // chosen language.
    writeIni("[ACCOUNT]\r\nLANGBAS=FRA\r\n");
    EXPECT_FALSE(m_settings.findLanguages()); // not chosen yet: the base language is used
    EXPECT_EQ(m_settings.languageCode(), "FRA");
    ASSERT_TRUE(m_settings.WriteLanguageSetting("fra").ok);
    // True means that a language has been chosen, not that it exists: the unknown code "fra" still
    // counts, and ENG is used in its place.
    EXPECT_TRUE(m_settings.findLanguages());
    EXPECT_EQ(m_settings.languageCode(), "ENG"); // "fra" is not among the listed codes
    EXPECT_EQ(m_settings.languages().size(), 2u);
}

TEST_F(SettingsTest, StartupFailuresAreResultsWithTheirMessages) {
    // No settings file: text 114 in a warning box.
    m_settings.findLanguages();
    // Placed before the call to show that the old image is removed even when start-up then fails.
    writeFile(m_settings.temporaryImageFile(), "stale");
    ConfigResult result = m_settings.PrepareStartupFiles();
    ASSERT_FALSE(result.ok);
    EXPECT_EQ(result.message->textNumber, 114);
    EXPECT_EQ(result.message->caption, "Warning");
    EXPECT_TRUE(result.message->text.contains("BREVILOX.INI"));
    EXPECT_FALSE(QFileInfo::exists(m_settings.temporaryImageFile())); // stale temporary image removed

    // A short language file.
    writeIni("[ACCOUNT]\r\nLANG=ENG\r\n");
    writeFile(programDir() + "LANG/ENG/BREVILOX.TXT", QByteArray("only\r\nthree\r\nlines\r\n"));
    result = m_settings.PrepareStartupFiles();
    ASSERT_FALSE(result.ok);
    EXPECT_EQ(result.message->text, "FATAL ERROR: language file not found");

    // No language file at all: the error box, and the letters Y and N.
    QFile::remove(programDir() + "LANG/ENG/BREVILOX.TXT");
    result = m_settings.PrepareStartupFiles();
    ASSERT_FALSE(result.ok);
    EXPECT_EQ(result.message->box, ConfigMessage::Box::Error);
    EXPECT_EQ(result.message->caption, "Error");
    EXPECT_EQ(result.message->text, "Files BREVILOX.TXT is missing ...");
    // With no text file to take the letter from, yes falls back to Y.
    EXPECT_EQ(m_settings.yesLetter(), QLatin1Char('Y'));
}

TEST(SettingsPaths, CommonAppDataFollowsTheEnvironment) {
    qputenv("CORVANE_COMMON_APPDATA", "/tmp/some/where");
    EXPECT_EQ(Settings::ReadCommonAppData(), "/tmp/some/where");
    // Removed again so that later tests in this process do not see it; without the variable some
    // other, non-empty folder must be returned.
    qunsetenv("CORVANE_COMMON_APPDATA");
    EXPECT_FALSE(Settings::ReadCommonAppData().isEmpty());
}
