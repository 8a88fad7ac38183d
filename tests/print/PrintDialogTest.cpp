#include "PdfText.h"
#include "ReportFixture.h"

#include "print/PreviewPages.h"
#include "print/TFormImprim.h"
#include "print/TPreview.h"

#include "common/TestApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QApplication& widgetApplication() {
    return testApplication();
}

// The program's side of a run: the fixture chart's report, counting the runs and the chart shown again.
struct Source {
    explicit Source(int activities) : chart(activities) {}
    ReportSource source() {
        ReportSource s;
        s.fill = [this](const ReportParts& parts, int zoom, const PictureSizes& previous, ChartReport& report,
                        ReportPictures& pictures) {
            ++runs;
            report =
                FillChartReport(chart.chart, chart.totals, chart.list, chart.assignment, texts, parts, zoom, previous);
            pictures.activities = &chart.list;
            return true;
        };
        s.chartShownAgain = [this] { ++shownAgain; };
        s.showHelp = [this](const QString& keyword) { help = keyword; };
        return s;
    }
    ReportChart chart;
    ReportTexts texts;
    int runs = 0;
    int shownAgain = 0;
    QString help;
};

} // namespace

TEST(PreviewPagesTest, PageButtons) {
    using namespace previewpages;
    EXPECT_EQ(tenBack(7), 1);
    EXPECT_EQ(tenBack(15), 5);
    EXPECT_EQ(tenOn(5, 8), 8);
    EXPECT_EQ(tenOn(5, 30), 15);
    EXPECT_EQ(on(8, 8), 8);
    EXPECT_FALSE(backEnabled(1));
    EXPECT_FALSE(onEnabled(1, 1));
    EXPECT_TRUE(onEnabled(1, 3));
}

TEST(PrintDialogTest, PartsEnableTheButtonsAndThePdfIsWritten) {
    widgetApplication();
    Source source(120);
    TFormImprim dialog(source.texts, source.source(), 300);
    auto* preview = dialog.findChild<QPushButton*>("BtnPreview");
    auto* pdf = dialog.findChild<QPushButton*>("BtnPdf");
    // Header and disc ticked at creation; graph and table not.
    EXPECT_TRUE(dialog.parts().header && dialog.parts().disc && !dialog.parts().graph && !dialog.parts().table);
    for (const char* name : {"BtnHeader", "BtnDisque"}) {
        dialog.findChild<QCheckBox*>(name)->setChecked(false);
    }
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_FALSE(pdf->isEnabled());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("OKBtn")->isEnabled());
    dialog.findChild<QCheckBox*>("BtnTableau")->setChecked(true);
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_EQ(dialog.findChild<QPushButton*>("OKBtn")->isEnabled(), dialog.printerAvailable());

    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/chart.pdf");
    dialog.setPdfTarget([&] { return path; });
    pdf->click();
    EXPECT_EQ(source.runs, 1);
    EXPECT_EQ(source.shownAgain, 1);
    const PdfText text = readPdfText(path);
    EXPECT_EQ(text.pages, 3); // table page and two continuation pages
    EXPECT_TRUE(text.find(QStringLiteral("Conducteur")).empty());

    // A name typed without the extension gets ".pdf".
    path = dir.path() + QStringLiteral("/second");
    pdf->click();
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/second.pdf")));
    EXPECT_FALSE(QFileInfo::exists(path));

    dialog.findChild<QPushButton*>("HelpBtn")->click();
    EXPECT_EQ(source.help, "Idh_Imprimer");
}

TEST(PrintDialogTest, PreviewShowsThePagesAndMovesThroughThem) {
    widgetApplication();
    Source source(120);
    TFormImprim dialog(source.texts, source.source(), 300);
    for (const char* name : {"BtnGraphe", "BtnTableau"}) {
        dialog.findChild<QCheckBox*>(name)->setChecked(true);
    }
    dialog.findChild<QPushButton*>("BtnPreview")->click();
    TPreview* preview = dialog.preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->pageCount(), 4);
    EXPECT_EQ(preview->pageText(), "#121 1 / 4");
    EXPECT_FALSE(preview->button("BtnM10")->isEnabled());
    EXPECT_FALSE(preview->button("BtnPrec")->isEnabled());
    EXPECT_TRUE(preview->button("BtnSuiv")->isEnabled());
    preview->button("BtnP10")->click();
    EXPECT_EQ(preview->page(), 4);
    EXPECT_EQ(preview->view()->currentPage(), 4);
    EXPECT_FALSE(preview->button("BtnSuiv")->isEnabled());
    preview->button("BtnPrec")->click();
    EXPECT_EQ(preview->pageText(), "#121 3 / 4");
    EXPECT_EQ(preview->button("BtnImpr")->isEnabled(), dialog.printerAvailable());
    preview->button("BtnFerm")->click();
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(preview->page(), 1);
}

namespace {

// However the print dialog ends, its preview ends with it: the report shown and printed from there belongs to
// the chart the dialog was opened for, and the next chart only comes once the dialog is gone.
class PrintDialogLeavingTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PrintDialogLeavingTest, ThePreviewClosesWithItsDialog) {
    widgetApplication();
    Source source(20);
    TFormImprim dialog(source.texts, source.source(), 300);
    dialog.show();
    dialog.findChild<QPushButton*>("BtnPreview")->click();
    ASSERT_NE(dialog.preview(), nullptr);
    QPointer<TPreview> preview = dialog.preview();
    ASSERT_TRUE(preview->isVisible());

    const std::string way = GetParam();
    if (way == "Cancel") {
        dialog.findChild<QPushButton*>("CancelBtn")->click();
    } else if (way == "Escape") {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    } else {
        dialog.close();
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(preview.isNull() || !preview->isVisible());
    EXPECT_EQ(dialog.preview(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, PrintDialogLeavingTest, ::testing::Values("Cancel", "Escape", "Close"));

TEST(PrintDialogTest, ThePreviewOpensAtPageOneAndZoomHundredWhateverItWasLeftAt) {
    widgetApplication();
    Source source(120);
    TFormImprim dialog(source.texts, source.source(), 300);
    dialog.findChild<QCheckBox*>("BtnTableau")->setChecked(true);
    dialog.findChild<QPushButton*>("BtnPreview")->click();
    TPreview* preview = dialog.preview();
    ASSERT_NE(preview, nullptr);
    preview->button("BtnP10")->click();
    preview->findChild<QSpinBox*>("SpinZoom")->setValue(200);
    ASSERT_GT(preview->page(), 1);
    preview->close(); // the window's own close button, not "Close"

    dialog.findChild<QPushButton*>("BtnPreview")->click();
    ASSERT_EQ(dialog.preview(), preview);
    EXPECT_EQ(preview->page(), 1);
    EXPECT_EQ(preview->findChild<QSpinBox*>("SpinZoom")->value(), 100);
    EXPECT_DOUBLE_EQ(preview->view()->zoomFactor(), 1.0);
}

} // namespace

namespace {

// The system's print commands, replaced by scripts in a folder that is the whole PATH while a case runs; the
// printer list names one printer so that the dialog offers to print without a print server.
struct OnePrinter : PrintQueue {
    QStringList printers() const override { return {QStringLiteral("Office")}; }
    QString defaultPrinter() const override { return QStringLiteral("Office"); }
};

struct PrintCase {
    const char* name;
    const char* lp;     // the script's body; empty: no lp on the PATH
    const char* lpstat; // answers -p (the printer's state) and -W (jobs not completed)
    bool printed;
    const char* reason; // in the message the operator sees
};

const char* const IdlePrinter = R"sh(case "$1" in -p) echo "printer Office is idle.  enabled since now";; esac)sh";

// A stand-in for one of the print system's commands: a shell script in the folder that is the whole PATH.
void writeScript(const QTemporaryDir& bin, const QString& name, const QString& body) {
    QFile file(bin.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// The print dialog on that one printer, with the messages it shows written down.
struct DialogOnOffice {
    Source source{20};
    TFormImprim dialog{source.texts, source.source(), 300};
    QStringList errors;
    DialogOnOffice() {
        dialog.setErrorBox([this](const QString& text) { errors << text; });
        dialog.setPrintQueue(std::make_shared<OnePrinter>());
    }
};

class PrintRefusalTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintRefusalTest, TheOperatorLearnsWhatThePrintSystemDidWithTheJob) {
    widgetApplication();
    const PrintCase& c = GetParam();
    QTemporaryDir bin;
    const auto script = [&](const QString& name, const QString& body) { writeScript(bin, name, body); };
    if (*c.lp != '\0') {
        script(QStringLiteral("lp"), QStringLiteral("echo \"$@\" > '%1/lp.args'\n").arg(bin.path()) + c.lp);
    }
    script(QStringLiteral("lpstat"), QString::fromUtf8(c.lpstat));
    script(QStringLiteral("cancel"), QStringLiteral("echo \"$@\" > '%1/cancelled'").arg(bin.path()));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());

    DialogOnOffice on;
    TFormImprim& dialog = on.dialog;
    const QStringList& errors = on.errors;
    dialog.show();
    auto* ok = dialog.findChild<QPushButton*>("OKBtn");
    ASSERT_TRUE(ok->isEnabled());
    ok->click();
    qputenv("PATH", path);

    EXPECT_EQ(dialog.isVisible(), !c.printed);
    if (c.printed) {
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        QFile sent(bin.filePath(QStringLiteral("sent.pdf")));
        ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
        EXPECT_TRUE(sent.read(5) == "%PDF-");
    } else {
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.first().contains(QStringLiteral("Office"))) << errors.first().toStdString();
        EXPECT_TRUE(errors.first().contains(QString::fromUtf8(c.reason))) << errors.first().toStdString();
    }
    if (*c.lp != '\0') {
        QFile args(bin.filePath(QStringLiteral("lp.args")));
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        const QByteArray given = args.readAll();
        EXPECT_TRUE(given.startsWith("-d Office -n 1 ") && given.contains(" -- /")) << given.toStdString();
    }
    // A job a stopped printer holds is withdrawn, so that it does not come out later unasked.
    const bool withdrawn = QFileInfo::exists(bin.filePath(QStringLiteral("cancelled")));
    EXPECT_EQ(withdrawn, std::string(c.name) == "Stopped");
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, PrintRefusalTest,
    ::testing::Values(
        PrintCase{
            "Printed",
            R"sh(for last; do :; done; /bin/cp "$last" "${0%/*}/sent.pdf"; echo "request id is Office-4 (1 file(s))")sh",
            IdlePrinter, true, ""},
        PrintCase{"Refused", R"sh(echo 'lp: Destination "Office" is not accepting jobs.' >&2; exit 1)sh", IdlePrinter,
                  false, "is not accepting jobs"},
        PrintCase{
            "Stopped", R"sh(echo "request id is Office-7 (1 file(s))")sh",
            R"sh(case "$1" in -p) printf 'printer Office disabled since now -\n\tFilter failed\n';; -W) echo "Office-7 operator 1024 now";; esac)sh",
            false, "Filter failed"},
        PrintCase{"NoPrintCommand", "", IdlePrinter, false, "cups-client"}),
    [](const ::testing::TestParamInfo<PrintCase>& c) { return std::string(c.param.name); });

} // namespace

namespace {

// A job lp accepted, then followed: lpstat's answers change from one question to the next, as the print system's
// do while it works on the job. Each answer body sees $n, the number of the question of its kind.
struct FollowCase {
    const char* name;
    std::string pending;  // answers lpstat -l -W not-completed -o Office
    std::string ended;    // answers lpstat -l -W completed -o Office
    std::string printer;  // answers lpstat -p Office
    const char* told;     // in the message the operator gets; empty: no message
    int pendingQuestions; // how many times the follower asked whether the job is still to print
};

// The job as the long list shows it, with its state reasons.
std::string jobLines(const std::string& reasons) {
    return "printf 'Office-7 operator 1024 now\\n\\tAlerts: " + reasons + "\\n\\tqueued for Office\\n'";
}
const std::string Pending = jobLines("job-printing");
const std::string PendingTwice = "[ $n -lt 3 ] && " + Pending;
const std::string PendingOnce = "[ $n -lt 2 ] && " + Pending;

class PrintFollowTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(PrintFollowTest, AJobThatFailsAfterThePrintSystemTookItIsTold) {
    widgetApplication();
    const FollowCase& c = GetParam();
    QTemporaryDir bin;
    const auto script = [&](const QString& name, const QString& body) { writeScript(bin, name, body); };
    // Counts the questions of one kind in a file of the folder ($n), with the shell's own commands only.
    const auto counted = [](const char* kind, const std::string& body) {
        return QStringLiteral("n=0; [ -f \"${0%/*}/%1\" ] && read n < \"${0%/*}/%1\"; n=$((n+1)); "
                              "echo $n > \"${0%/*}/%1\"; %2; exit 0")
            .arg(QLatin1String(kind), QString::fromStdString(body));
    };
    script(QStringLiteral("lp"), QStringLiteral("echo \"request id is Office-7 (1 file(s))\""));
    script(QStringLiteral("lpstat"),
           QStringLiteral("case \"$1 $3\" in \"-p \"*) %1;; \"-l not-completed\") %2;; \"-l completed\") %3;; esac")
               .arg(counted("printer", c.printer), counted("pending", c.pending), counted("ended", c.ended)));
    script(QStringLiteral("cancel"), QStringLiteral("echo \"$@\" > \"${0%/*}/cancelled\""));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());

    DialogOnOffice on;
    TFormImprim& dialog = on.dialog;
    const QStringList& errors = on.errors;
    dialog.setJobFollowing({20, 5});
    dialog.show();
    dialog.findChild<QPushButton*>("OKBtn")->click();
    EXPECT_FALSE(dialog.isVisible()) << "the print system took the job";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // The follower ends by itself; the window goes on meanwhile.
    const auto questions = [&](const char* kind) {
        QFile file(bin.filePath(QLatin1String(kind)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.findChild<PrintJobFollower*>() == nullptr; }, 10000));
    qputenv("PATH", path);
    EXPECT_EQ(questions("pending"), c.pendingQuestions);
    if (*c.told == '\0') {
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    } else {
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.first().startsWith(QStringLiteral("The report was not printed on Office.")))
            << errors.first().toStdString();
        EXPECT_TRUE(errors.first().contains(QString::fromUtf8(c.told))) << errors.first().toStdString();
    }
    // The job is withdrawn without waiting for cancel to finish.
    const bool stopped = std::string(c.name) == "PrinterStopsLater";
    const bool withdrawn = QTest::qWaitFor([&] { return QFileInfo::exists(bin.filePath(QStringLiteral("cancelled"))); },
                                           stopped ? 5000 : 0);
    EXPECT_EQ(withdrawn, stopped);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, PrintFollowTest,
    ::testing::Values(
        FollowCase{"Aborted", PendingTwice,
                   "printf 'Office-7 operator 1024 now\\n\\tStatus: Filter failed\\n\\tAlerts: aborted-by-system\\n'",
                   IdlePrinter, "The print system gave up the job Office-7.\nFilter failed", 3},
        FollowCase{"Cancelled", PendingOnce, jobLines("job-canceled-at-device"), IdlePrinter,
                   "The job Office-7 was cancelled", 2},
        FollowCase{
            "PrinterStopsLater", Pending, ":",
            R"sh([ $n -lt 3 ] && echo "printer Office now printing Office-7.  enabled since now" || printf 'printer Office disabled since now -\n\tPaper jam\n')sh",
            "The printer stopped with the job Office-7; the job was withdrawn.\nprinter Office disabled since now - "
            "Paper jam",
            2},
        FollowCase{"Printed", PendingOnce, jobLines("job-completed-successfully"), IdlePrinter, "", 2},
        // As this print system's lpstat lists every ended job, printed or not.
        FollowCase{"EndedWithoutAReason", PendingOnce, jobLines("processing-to-stop-point"), IdlePrinter, "", 2},
        FollowCase{"StillPrintingWhenTheFollowingEnds", Pending, ":", IdlePrinter, "", 5}),
    [](const ::testing::TestParamInfo<FollowCase>& c) { return std::string(c.param.name); });

} // namespace
