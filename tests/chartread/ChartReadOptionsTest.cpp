// chartread's command line and the JSON form of a report.
#include "chartread/ChartReadOptions.h"
#include "chartread/ScanReport.h"

#include "activities/TextSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(ChartReadOptionsTest, GoodCommandLines) {
    // A bare "--" ends the options, so "--two.bmp" after it is a scan although it looks like an
    // option. The two scans stand on either side of it and must keep their order.
    const ChartReadArguments all =
        parseChartReadArguments({"--program-dir", "/p", "--appdata", "/a", "--account", "2", "--vehicle", "0", "--json",
                                 "--cxdf", "/out", "one.bmp", "--", "--two.bmp"});
    ASSERT_TRUE(all.ok()) << all.error;
    EXPECT_EQ(all.options.programDir, "/p");
    EXPECT_EQ(all.options.appDataDir, "/a");
    EXPECT_EQ(all.options.account, 2);
    EXPECT_EQ(all.options.vehicle, 0);
    // The driver is optional rather than 0 by default because 0 is a valid index, as the vehicle
    // above shows.
    EXPECT_FALSE(all.options.driver.has_value());
    EXPECT_TRUE(all.options.json);
    EXPECT_EQ(all.options.cxdfDir, "/out");
    EXPECT_EQ(all.options.scans, (std::vector<std::string>{"one.bmp", "--two.bmp"}));

    const ChartReadArguments plain = parseChartReadArguments({"a.bmp", "b.bmp"});
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain.options.account.has_value());
    EXPECT_FALSE(plain.options.json);
    EXPECT_TRUE(plain.options.cxdfDir.empty());

    EXPECT_TRUE(parseChartReadArguments({"--help"}).options.help);
    EXPECT_EQ(plain.options.jobs, 0); // one per core
    EXPECT_EQ(parseChartReadArguments({"--jobs", "3", "a.bmp"}).options.jobs, 3);

    // 29 February is accepted here because 2024 is a leap year; the bad command lines below refuse
    // the same day of 2026.
    const ChartReadArguments dated =
        parseChartReadArguments({"--driver", "0", "--cxdf", "/out", "--date", "2024-02-29", "--accept-poor", "a.bmp"});
    ASSERT_TRUE(dated.ok()) << dated.error;
    EXPECT_EQ(dated.options.date, "2024-02-29");
    EXPECT_TRUE(dated.options.acceptPoor);
    EXPECT_FALSE(all.options.acceptPoor);

    // Every option with a value takes it after "=" too; --date dates the reports of --pdf as well.
    const ChartReadArguments joined = parseChartReadArguments(
        {"--appdata=/a", "--account=2", "--driver=1", "--pdf=/r", "--date=2026-11-09", "--jobs=2", "a.bmp"});
    ASSERT_TRUE(joined.ok()) << joined.error;
    EXPECT_EQ(joined.options.appDataDir, "/a");
    EXPECT_EQ(joined.options.account, 2);
    EXPECT_EQ(joined.options.driver, 1);
    EXPECT_EQ(joined.options.pdfDir, "/r");
    EXPECT_EQ(joined.options.date, "2026-11-09");
    EXPECT_EQ(joined.options.jobs, 2);
    // Only the first "=" separates name and value, so a path may contain one itself.
    EXPECT_EQ(parseChartReadArguments({"--program-dir=/p=q", "a.bmp"}).options.programDir, "/p=q");

    // Asking for the version needs no scan.
    const ChartReadArguments version = parseChartReadArguments({"--version"});
    EXPECT_TRUE(version.ok());
    EXPECT_TRUE(version.options.version);
}

TEST(ChartReadOptionsTest, BadCommandLinesSayWhy) {
    // The reason is a part of the expected message, not the whole of it, so wording around it can
    // change without touching the table.
    struct Case {
        std::vector<std::string> arguments;
        const char* reason;
    };
    // The cases cover missing scans, unknown options, missing or malformed values, and options
    // that exclude or need one another. Account 0 is refused while driver and vehicle 0 are valid:
    // accounts count from 1, the other two from 0.
    const std::vector<Case> cases{
        {{}, "no scan"},
        {{"--json"}, "no scan"},
        {{"--frobnicate", "a.bmp"}, "unknown option"},
        {{"a.bmp", "--appdata"}, "needs a value"},
        {{"--account", "0", "a.bmp"}, "--account"},
        {{"--account", "two", "a.bmp"}, "--account"},
        {{"--driver", "-1", "a.bmp"}, "--driver"},
        {{"--vehicle", "3x", "a.bmp"}, "--vehicle"},
        {{"--driver", "1", "--vehicle", "2", "a.bmp"}, "not both"},
        {{"--cxdf", "/out", "a.bmp"}, "a driver (--driver I) or a vehicle"},
        {{"--jobs", "0", "a.bmp"}, "--jobs"},
        {{"--jobs", "many", "a.bmp"}, "--jobs"},
        {{"--driver", "0", "--cxdf", "/out", "--date", "2026-02-29", "a.bmp"}, "--date needs a date"},
        {{"--driver", "0", "--cxdf", "/out", "--date", "6/3/2026", "a.bmp"}, "--date needs a date"},
        {{"--accept-poor", "a.bmp"}, "give --cxdf"},
        {{"--date", "2026-03-06", "a.bmp"}, "--cxdf or --pdf"},
        {{"--json=yes", "a.bmp"}, "--json takes no value"},
        {{"--jobs=", "a.bmp"}, "--jobs needs a value"},
        {{"--jobs=x", "a.bmp"}, "--jobs needs a number"},
        {{"--frob=1", "a.bmp"}, "unknown option --frob"},
    };
    // The message is checked as well as the failure; otherwise a line refused for the wrong reason
    // would pass.
    for (const Case& c : cases) {
        const ChartReadArguments parsed = parseChartReadArguments(c.arguments);
        EXPECT_FALSE(parsed.ok()) << c.reason;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << parsed.error;
    }
}

TEST(ChartReadOptionsTest, ReportsAreOneValidJsonObjectPerLine) {
    ScanReport report;
    // The name holds a backslash, quotes, a tab and a control character, all of which JSON must
    // escape. Parsing the line and comparing the name with the original shows that nothing was
    // lost.
    report.file = "C:\\scans\\\"odd\"\tname\x01.bmp";
    report.ok = false;
    report.error = "file not found";
    const std::string line = report.toJson();
    // One object per line only works when the text has no raw line break in it.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
    EXPECT_EQ(object.value("file").toString().toStdString(), report.file);
    EXPECT_EQ(object.value("error").toString(), "file not found");

    // The error text is still set from above, so its absence below shows that ok decides whether
    // it is written.
    report.ok = true;
    // The two activities cover the whole dial: 2000 half-minutes of rest and 880 of driving make
    // 2880.
    report.activities = {{'R', 0, 2000, 0, 0}, {'C', 2000, 880, 120, 5}};
    report.driving = 880;
    const QJsonObject read = QJsonDocument::fromJson(QByteArray::fromStdString(report.toJson())).object();
    EXPECT_FALSE(read.contains("error"));
    EXPECT_EQ(read.value("activities").toArray().size(), 2);
    EXPECT_EQ(read.value("activities").toArray().at(1).toObject().value("kind").toString(), "C");
    EXPECT_EQ(read.value("totals").toObject().value("driving").toInt(), 880);
}

// Every line is valid UTF-8: a file name holding bytes of an 8-bit code page has them escaped, well-formed
// UTF-8 passes as it is. The note the table shows is in the JSON too.
TEST(ChartReadOptionsTest, JsonIsValidUtf8AndCarriesTheNotes) {
    ScanReport report;
    // Mixes well-formed sequences of two, three and four bytes with a lone E9, a lone C3 and ED A0
    // 80, which encodes a surrogate and is not valid UTF-8.
    report.file = "/scans/Andr\xE9 \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xC3 \xED\xA0\x80 \xF0\x9F\x9A\x9A.bmp";
    report.ok = true;
    report.notes = {"no activity trace was found: the whole day reads as rest (is this a chart?)"};
    const std::string line = report.toJson();
    const QByteArray bytes = QByteArray::fromStdString(line);
    // Decoding replaces an invalid byte with U+FFFD, which encodes to other bytes, so the round
    // trip is equal only for valid UTF-8.
    EXPECT_TRUE(QString::fromUtf8(bytes).toUtf8() == bytes) << line; // no byte was replaced on decoding
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(bytes, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
    // A byte that is not part of valid UTF-8 comes out as the character with the same number: E9
    // as U+00E9, and ED A0 80 as three characters.
    EXPECT_EQ(object.value("file").toString(),
              QString::fromUtf8("/scans/Andr\u00e9 \u00e9t\u00e9 \u20ac \u00c3 \u00ed\u00a0\u0080 \U0001F69A.bmp"));
    ASSERT_EQ(object.value("notes").toArray().size(), 1);
    EXPECT_TRUE(object.value("notes").toArray().at(0).toString().contains("is this a chart?"));
    // Without notes the key is left out rather than written as an empty array.
    report.notes.clear();
    EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(report.toJson())).object().contains("notes"));
}

// A file name with a line break (or another control character) keeps to its own line of the table, and can
// be told apart from one with the escape written out.
TEST(ChartReadOptionsTest, TheTableKeepsEachScanNameOnOneLine) {
    // Returns an empty text for every number, so the strings compared below cannot come from a
    // language file.
    struct NoTexts : TextSource {
        std::string text(int) const override { return {}; }
    } texts;
    ScanReport report;
    report.file = "/scans/two\nlines\t\x1b.BMP";
    // The error repeats the file name, so the escaping has to cover the message as well as the
    // heading.
    report.error = "the scan /scans/two\nlines\t\x1b.BMP does not exist";
    const std::string table = report.toText(texts);
    EXPECT_EQ(table,
              "/scans/two\\nlines\\t\\x1b.BMP\n  failed: the scan /scans/two\\nlines\\t\\x1b.BMP does not exist\n");
    // A backslash in the name is doubled. Otherwise a name with a real line break and one with a
    // backslash followed by n would print alike.
    report.file = "/scans/back\\slash.BMP";
    // The expected first line is 23 characters long with its line break; the failure text after it
    // is not compared.
    EXPECT_EQ(report.toText(texts).substr(0, 23), "/scans/back\\\\slash.BMP\n");
}
