/*
 * Tests the table of numbered texts taken from a language file, and the scan for language folders.
 * Several table tests feed loadLines with generated lines that name their own index, so a shifted
 * or filled-in entry shows in the comparison. Others go through LoadLanguageTexts, with a file
 * written to a temporary folder or with the shipped ENG and FRA files. The folder test builds a
 * small tree, checks what ScanLanguages lists, and then passes that list on to isListed and
 * FillLanguageNames.
 */
#include "config/LanguageTexts.h"
#include "config/Languages.h"
#include "config/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QStringList numberedLines(int count) {
    QStringList lines;
    for (int n = 0; n < count; ++n)
        lines.append(QStringLiteral("Text %1").arg(n));
    return lines;
}

// A failed ASSERT ends this helper alone, and the calling test goes on. The file is closed when f
// goes out of scope, so the bytes are written out before the caller loads them.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString shipped(const char* code) {
    return QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG/%1/BREVILOX.TXT").arg(QLatin1String(code));
}
} // namespace

TEST(LanguageTexts, CompletesShortFilesAndRefusesTooShortOnes) {
    // Indexes start at 0: 255 lines end at text 254, so text 255 is already a built-in one. 258
    // lines keep their own texts up to 257 and get 258 to 264 added, which makes 265. With 270
    // lines nothing is added, and 254 lines leave the table empty.
    const struct {
        int lines;
        bool ok;
        int count;
        const char* text255; // text 255 after loading
        const char* text264;
    } cases[] = {
        {254, false, 0, "", ""},
        {255, true, 265, "Page sizes tolerance", "Seite - 10"},
        {258, true, 265, "Text 255", "Seite - 10"},
        {270, true, 270, "Text 255", "Text 264"},
        {273, true, 273, "Text 255", "Text 264"},
    };
    for (const auto& c : cases) {
        LanguageTexts texts;
        const ConfigResult result = texts.loadLines(numberedLines(c.lines));
        EXPECT_EQ(result.ok, c.ok) << c.lines;
        EXPECT_EQ(texts.count(), c.count) << c.lines;
        EXPECT_EQ(texts.LanguageText(255), QString::fromUtf8(c.text255)) << c.lines;
        EXPECT_EQ(texts.LanguageText(264), QString::fromUtf8(c.text264)) << c.lines;
    }
    LanguageTexts texts;
    ASSERT_TRUE(texts.loadLines(numberedLines(258)).ok);
    EXPECT_EQ(texts.LanguageText(257), "Text 257");
    EXPECT_EQ(texts.LanguageText(262), QString::fromUtf8("n\u00e4chste Seite"));
    EXPECT_EQ(texts.LanguageText(265), ""); // beyond the table
    EXPECT_EQ(texts.LanguageText(-1), "");
}

TEST(LanguageTexts, RefusalCarriesTheFatalMessage) {
    LanguageTexts texts;
    ConfigResult result = texts.loadLines(numberedLines(254));
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->text, "FATAL ERROR: language file not found");
    EXPECT_EQ(result.message->caption, "Text 211"); // the table reached the warning caption
    // The same object is loaded again: 100 lines stop short of text 211, so the caption is the
    // fixed word, and nothing of the refused table before it shows through.
    result = texts.loadLines(numberedLines(100));
    EXPECT_EQ(result.message->caption, "Error");
    result = texts.LoadLanguageTexts(QStringLiteral("/nonexistent/BREVILOX.TXT"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message->caption, "Error");
    EXPECT_FALSE(texts.isLoaded());
}

TEST(LanguageTexts, TrimsTheFixedRangeAndReplacesLine104) {
    QStringList lines = numberedLines(300);
    lines[29] = "  Two Litre Scale \t";
    lines[299] = "  kept  ";
    lines[104] = " Line 104 ";
    LanguageTexts texts;
    ASSERT_TRUE(texts.loadLines(lines).ok);
    EXPECT_EQ(texts.LanguageText(29), "Two Litre Scale");
    EXPECT_EQ(texts.LanguageText(299), "  kept  ");
    EXPECT_EQ(texts.LanguageText(104), "SelectSource");
    // The replacement needs the whole text to match, blanks around it aside: a longer text with
    // the same beginning stays as it is.
    lines[104] = "Line 1044";
    ASSERT_TRUE(texts.loadLines(lines).ok);
    EXPECT_EQ(texts.LanguageText(104), "Line 1044");
}

TEST(LanguageTexts, DecodesWindows1252WithAnyLineEnd) {
    // Byte 0x81 has no character in Windows-1252; it comes out as U+0081 instead of being dropped.
    EXPECT_EQ(Windows1252::decode("\x80\x92\xE9\xA4\x81"), QString::fromUtf8("\u20ac\u2019\u00e9\u00a4\u0081"));
    // CR LF is one line end, a lone LF or CR is one each, and the end after the last line adds no
    // empty entry.
    EXPECT_EQ(LanguageTexts::splitLines("a\r\nb\nc\rd\r\n"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(LanguageTexts::splitLines("a\r\n\r\nb"), QStringList({"a", "", "b"}));
    EXPECT_EQ(LanguageTexts::splitLines("a\n\rb"), QStringList({"a", "", "b"})); // LF then CR: two ends

    QTemporaryDir dir;
    QByteArray bytes;
    // The ends are mixed: numbers divisible by 3 end in LF, the others in CR LF. A pair split in
    // two would shift the numbering, and text 259 would no longer be T259.
    for (int n = 0; n < 260; ++n)
        bytes += (n == 4 ? QByteArray("Disponibilit\xE9") : "T" + QByteArray::number(n)) + (n % 3 ? "\r\n" : "\n");
    writeFile(dir.filePath("BREVILOX.TXT"), bytes);
    LanguageTexts texts;
    ASSERT_TRUE(texts.LoadLanguageTexts(dir.filePath("BREVILOX.TXT")).ok);
    EXPECT_EQ(texts.LanguageText(4), QString::fromUtf8("Disponibilit\u00e9"));
    EXPECT_EQ(texts.text(4), "Disponibilit\u00e9"); // UTF-8 through the text source
    EXPECT_EQ(texts.LanguageText(259), "T259");
}

TEST(LanguageTexts, ShippedFilesCarryTheSameSettingsWords) {
    LanguageTexts eng;
    LanguageTexts fra;
    ASSERT_TRUE(eng.LoadLanguageTexts(shipped("ENG")).ok);
    ASSERT_TRUE(fra.LoadLanguageTexts(shipped("FRA")).ok);
    EXPECT_GE(eng.count(), 265);
    EXPECT_GE(fra.count(), 265);
    const int settingsWords[] = {13, 14, 15,  16,  17,  18,  22,  23,  24,  26,  27,  28,  30, 31,
                                 32, 92, 115, 223, 224, 225, 228, 229, 249, 250, 255, 256, 257};
    // Translating one of these words in just one of the two files fails here, with its number in
    // the report.
    for (int n : settingsWords) {
        EXPECT_FALSE(eng.LanguageText(n).isEmpty()) << n;
        EXPECT_EQ(eng.LanguageText(n), fra.LanguageText(n)) << n;
    }
    EXPECT_EQ(eng.LanguageText(109).left(1).toUpper(), "Y");
    EXPECT_EQ(fra.LanguageText(109).left(1).toUpper(), "O");
    EXPECT_EQ(fra.LanguageText(4), QString::fromUtf8("Disponibilit\u00e9"));
}

TEST(Languages, ListsOnlyCompleteThreeLetterFolders) {
    QTemporaryDir dir;
    writeFile(dir.filePath("ENG/BREVILOX.TXT"), "x");
    writeFile(dir.filePath("ENG/BreviloxTrad.ini"), "x");
    writeFile(dir.filePath("deu/brevilox.txt"), "x");
    writeFile(dir.filePath("deu/BREVILOXTRAD.INI"), "x");
    writeFile(dir.filePath("deu/Brevilox.chm"), "x");
    writeFile(dir.filePath("FRA/BREVILOX.TXT"), "x"); // no translation file
    // Both files are present here, so the four-letter folder name alone keeps this one out.
    writeFile(dir.filePath("ENGL/BREVILOX.TXT"), "x");
    writeFile(dir.filePath("ENGL/BREVILOXTRAD.INI"), "x");
    auto languages = Languages::ScanLanguages(dir.path());
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0].code, "DEU"); // alphabetical, whatever the case of the folder names
    EXPECT_TRUE(languages[0].hasHelp);
    // The help file sets hasHelp but is not counted: this folder holds three files and reports
    // two.
    EXPECT_EQ(languages[0].filesFound, 2);
    EXPECT_EQ(languages[1].code, "ENG");
    EXPECT_FALSE(languages[1].hasHelp);
    EXPECT_TRUE(Languages::isListed(languages, "DEU"));
    // The folder is named deu, but the list holds its code in upper case and the look-up does not
    // ignore case.
    EXPECT_FALSE(Languages::isListed(languages, "deu"));

    Languages::FillLanguageNames(languages, {{"DEU", "German"}, {"eng", "English"}});
    EXPECT_EQ(languages[0].name, "German");
    EXPECT_EQ(languages[1].name, ""); // codes compare exactly
}
