// chartread's command line and the JSON form of a report.
#include "chartread/ChartReadOptions.h"
#include "chartread/ScanReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(ChartReadOptionsTest, GoodCommandLines) {
    const ChartReadArguments all =
        parseChartReadArguments({"--program-dir", "/p", "--appdata", "/a", "--account", "2", "--vehicle", "0", "--json",
                                 "--cxdf", "/out", "one.bmp", "--", "--two.bmp"});
    ASSERT_TRUE(all.ok()) << all.error;
    EXPECT_EQ(all.options.programDir, "/p");
    EXPECT_EQ(all.options.appDataDir, "/a");
    EXPECT_EQ(all.options.account, 2);
    EXPECT_EQ(all.options.vehicle, 0);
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
    // Asking for the version needs no scan.
    const ChartReadArguments version = parseChartReadArguments({"--version"});
    EXPECT_TRUE(version.ok());
    EXPECT_TRUE(version.options.version);
}

TEST(ChartReadOptionsTest, BadCommandLinesSayWhy) {
    struct Case {
        std::vector<std::string> arguments;
        const char* reason;
    };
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
    };
    for (const Case& c : cases) {
        const ChartReadArguments parsed = parseChartReadArguments(c.arguments);
        EXPECT_FALSE(parsed.ok()) << c.reason;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << parsed.error;
    }
}

TEST(ChartReadOptionsTest, ReportsAreOneValidJsonObjectPerLine) {
    ScanReport report;
    report.file = "C:\\scans\\\"odd\"\tname\x01.bmp";
    report.ok = false;
    report.error = "file not found";
    const std::string line = report.toJson();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
    EXPECT_EQ(object.value("file").toString().toStdString(), report.file);
    EXPECT_EQ(object.value("error").toString(), "file not found");

    report.ok = true;
    report.activities = {{'R', 0, 2000, 0, 0}, {'C', 2000, 880, 120, 5}};
    report.driving = 880;
    const QJsonObject read = QJsonDocument::fromJson(QByteArray::fromStdString(report.toJson())).object();
    EXPECT_FALSE(read.contains("error"));
    EXPECT_EQ(read.value("activities").toArray().size(), 2);
    EXPECT_EQ(read.value("activities").toArray().at(1).toObject().value("kind").toString(), "C");
    EXPECT_EQ(read.value("totals").toObject().value("driving").toInt(), 880);
}
