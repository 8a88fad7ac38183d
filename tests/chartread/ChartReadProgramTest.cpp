// The chartread program on a copy of the demo installation: JSON lines compared with the scans' ground truth,
// failures that do not stop the other scans, exit codes, and chart data files.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

const QString kSource = QStringLiteral(CORVANE_SOURCE_DIR);
const QString kBin = QStringLiteral(CORVANE_BIN_DIR);

// A copy of the demo installation whose folder paths point into the copy.
class DemoInstallation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        const QString from = kSource + QStringLiteral("/data/demo");
        QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = m_folder.path() + source.mid(from.size());
            QDir().mkpath(QFileInfo(target).path());
            if (source.endsWith(QStringLiteral(".INI")) || source.endsWith(QStringLiteral(".xml"))) {
                QFile in(source);
                ASSERT_TRUE(in.open(QIODevice::ReadOnly));
                QByteArray text = in.readAll();
                text.replace("@DEMO_DIR@", m_folder.path().toUtf8());
                QFile out(target);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(text);
            } else {
                ASSERT_TRUE(QFile::copy(source, target)) << target.toStdString();
            }
        }
    }

    QString path(const QString& relative) const { return m_folder.path() + QLatin1Char('/') + relative; }

    struct Run {
        int exitCode = -1;
        QList<QByteArray> lines;
        QByteArray errors;
    };
    Run chartread(QStringList arguments) const {
        arguments.prepend(path(QStringLiteral("appdata")));
        arguments.prepend(QStringLiteral("--appdata"));
        QProcess process;
        process.start(kBin + QStringLiteral("/chartread"), arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        Run run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            if (!line.isEmpty()) {
                run.lines.append(line);
            }
        }
        run.errors = process.readAllStandardError();
        return run;
    }

    QTemporaryDir m_folder;
};

// Kind per half-minute of a list of {"kind", "start", "duration"} objects.
std::array<char, 2880> kinds(const QJsonArray& activities) {
    std::array<char, 2880> out{};
    for (const QJsonValue& v : activities) {
        const QJsonObject a = v.toObject();
        const char kind = a.value("kind").toString().toLatin1().at(0);
        const int start = a.value("start").toInt();
        for (int t = start; t < start + a.value("duration").toInt(); ++t) {
            out[static_cast<std::size_t>(t % 2880)] = kind;
        }
    }
    return out;
}

} // namespace

TEST_F(DemoInstallation, JsonLinesFollowTheTruthAndAFailureDoesNotStopTheOthers) {
    const Run run = chartread({QStringLiteral("--json"), path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0001.BMP")),
                               path(QStringLiteral("accounts/PENNWAY01/Scans/missing.BMP")),
                               path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0014.BMP")),
                               path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0002.BMP"))});
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    ASSERT_EQ(run.lines.size(), 4);

    QFile truthFile(path(QStringLiteral("truth/PENNWAY01/SCAN0001.json")));
    ASSERT_TRUE(truthFile.open(QIODevice::ReadOnly));
    const QJsonObject truth = QJsonDocument::fromJson(truthFile.readAll()).object();
    const QJsonObject first = QJsonDocument::fromJson(run.lines[0]).object();
    EXPECT_TRUE(first.value("ok").toBool());
    const auto expected = kinds(truth.value("activities").toArray());
    const auto read = kinds(first.value("activities").toArray());
    int same = 0;
    for (std::size_t t = 0; t < read.size(); ++t) {
        same += read[t] == expected[t] ? 1 : 0;
    }
    EXPECT_GE(same, 2880 * 99 / 100);
    // The disc centre and turn found on the scan itself.
    const QJsonArray centre = first.value("centre").toArray();
    EXPECT_NEAR(centre.at(0).toInt(), truth.value("centre").toArray().at(0).toInt(), 3);
    EXPECT_NEAR(centre.at(1).toInt(), truth.value("centre").toArray().at(1).toInt(), 3);
    EXPECT_NEAR(first.value("offset").toInt(), truth.value("rotation").toInt(), 3);
    const QJsonObject totals = first.value("totals").toObject();
    EXPECT_EQ(totals.value("rest").toInt() + totals.value("availability").toInt() + totals.value("work").toInt() +
                  totals.value("driving").toInt(),
              2880);
    EXPECT_NEAR(totals.value("km").toInt(), truth.value("totals").toObject().value("km").toInt(), 10);

    const QJsonObject missing = QJsonDocument::fromJson(run.lines[1]).object();
    EXPECT_FALSE(missing.value("ok").toBool());
    EXPECT_EQ(missing.value("error").toString(), "file not found");
    const QJsonObject grey = QJsonDocument::fromJson(run.lines[2]).object();
    EXPECT_FALSE(grey.value("ok").toBool());
    EXPECT_TRUE(grey.value("error").toString().contains("not a chart scan"));
    EXPECT_TRUE(QJsonDocument::fromJson(run.lines[3]).object().value("ok").toBool());
}

TEST_F(DemoInstallation, TheTableUsesTheLanguageTextsAndAllReadMeansExitZero) {
    const Run run = chartread({path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0003.BMP"))});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QByteArray text = run.lines.join('\n');
    EXPECT_TRUE(text.contains("SCAN0003.BMP"));
    EXPECT_TRUE(text.contains("totals:"));
    EXPECT_TRUE(text.contains("Rest")) << text.toStdString();
}

TEST_F(DemoInstallation, ChartDataFilesNeedADriverOrVehicle) {
    const QString scan = path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0001.BMP"));
    const QString out = path(QStringLiteral("out"));
    const Run refused = chartread({QStringLiteral("--cxdf"), out, scan});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.lines.isEmpty());
    EXPECT_TRUE(refused.errors.contains("driver")) << refused.errors.toStdString();

    const Run written = chartread({QStringLiteral("--account"), QStringLiteral("1"), QStringLiteral("--driver"),
                                   QStringLiteral("0"), QStringLiteral("--cxdf"), out, scan});
    EXPECT_EQ(written.exitCode, 0) << written.errors.toStdString();
    const QStringList files = QDir(out).entryList({QStringLiteral("CXDF_*.XML")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(written.lines.join('\n').contains(files.first().toUtf8()));

    const Run noSuchDriver =
        chartread({QStringLiteral("--driver"), QStringLiteral("500"), QStringLiteral("--cxdf"), out, scan});
    EXPECT_EQ(noSuchDriver.exitCode, 1);
    EXPECT_EQ(QDir(out).entryList({QStringLiteral("CXDF_*.XML")}, QDir::Files).size(), 1);

    const Run noSuchAccount = chartread({QStringLiteral("--account"), QStringLiteral("9"), scan});
    EXPECT_EQ(noSuchAccount.exitCode, 2);
}

// Each scan's report as a PDF through the client's report painter: header, disc, graph and table pages.
TEST_F(DemoInstallation, ReportsAsPdf) {
    const QString out = path(QStringLiteral("reports"));
    const Run run =
        chartread({QStringLiteral("--pdf"), out, path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0001.BMP")),
                   path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0003.BMP"))});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList files = QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files, (QStringList{QStringLiteral("SCAN0001.pdf"), QStringLiteral("SCAN0003.pdf")}));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QDir(out).filePath(files.first())});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QByteArray text = info.readAllStandardOutput();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")).match(QString::fromUtf8(text)).hasMatch())
        << text.toStdString(); // disc page and table page
    EXPECT_TRUE(text.contains("A4")) << text.toStdString();
}
