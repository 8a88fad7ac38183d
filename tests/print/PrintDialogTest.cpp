/*
 * Drives the print dialog and its preview through their real buttons and checks what the user
 * would see: enabled buttons, page counts, the written PDF and the error messages. Source supplies
 * the report from a fixture chart and counts how often it is asked. Printing is tested at two
 * levels: first with shell scripts in place of lp, lpstat and cancel, so that the real queue code
 * runs, then with ScriptedQueue, which replaces the queue itself and plays back job states to the
 * follower that watches a job after the dialog has closed.
 */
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

#include <mutex>
#include <vector>

namespace {

// Each test that builds a dialog calls this first, because Qt widgets cannot be created before the
// QApplication exists.
QApplication& widgetApplication() {
    return testApplication();
}

// The program's side of a run: the fixture chart's report, counting the runs and the chart shown again.
struct Source {
    explicit Source(int activities) : chart(activities) {}
    // The callbacks keep a pointer to this Source, so it has to outlive the dialog they are given
    // to. The tests declare it before the dialog, and C++ destroys locals in reverse order.
    ReportSource source() {
        ReportSource s;
        s.fill = [this](const ReportParts& parts, int zoom, const PictureSizes& previous, ChartReport& report,
                        ReportPictures& pictures) {
            // Counts each time the dialog has the report filled, which lets a test tell that one
            // click filled it exactly once.
            ++runs;
            report =
                FillChartReport(chart.chart, chart.totals, chart.list, chart.assignment, texts, parts, zoom, previous);
            // Only a pointer is handed over; the list stays in the fixture chart.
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
    // Steps of ten stop at the ends: 7 - 10 would fall below the first page and gives 1, while 15
    // - 10 gives 5. Going on, 5 + 10 is cut to 8 in a document of 8 pages but reaches 15 in one of
    // 30.
    EXPECT_EQ(tenBack(7), 1);
    EXPECT_EQ(tenBack(15), 5);
    EXPECT_EQ(tenOn(5, 8), 8);
    EXPECT_EQ(tenOn(5, 30), 15);
    EXPECT_EQ(on(8, 8), 8);
    EXPECT_FALSE(backEnabled(1));
    // With a single page, both directions are off.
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
    // Unticks the two parts that were on, so that nothing is left to print and all three output
    // buttons have to go off.
    for (const char* name : {"BtnHeader", "BtnDisque"}) {
        dialog.findChild<QCheckBox*>(name)->setChecked(false);
    }
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_FALSE(pdf->isEnabled());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("OKBtn")->isEnabled());
    dialog.findChild<QCheckBox*>("BtnTableau")->setChecked(true);
    EXPECT_TRUE(preview->isEnabled());
    // The machine running the test may have no printer, so the print button is compared with what
    // the dialog itself reports instead of a fixed value.
    EXPECT_EQ(dialog.findChild<QPushButton*>("OKBtn")->isEnabled(), dialog.printerAvailable());

    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/chart.pdf");
    // The lambda holds path by reference, so the new name assigned further down is what the next
    // click receives.
    dialog.setPdfTarget([&] { return path; });
    pdf->click();
    EXPECT_EQ(source.runs, 1);
    EXPECT_EQ(source.shownAgain, 1);
    const PdfText text = readPdfText(path);
    EXPECT_EQ(text.pages, 3); // table page and two continuation pages
    // The header box is still unticked, so this word may not turn up on any page; find without a
    // page number searches them all.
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
    // The same 120 activities fill three pages as a table alone; header, disc and graph together
    // add one more.
    EXPECT_EQ(preview->pageCount(), 4);
    EXPECT_EQ(preview->pageText(), "#121 1 / 4");
    EXPECT_FALSE(preview->button("BtnM10")->isEnabled());
    EXPECT_FALSE(preview->button("BtnPrec")->isEnabled());
    EXPECT_TRUE(preview->button("BtnSuiv")->isEnabled());
    // Ten on from page 1 would be 11 and is cut to the last page, 4.
    preview->button("BtnP10")->click();
    EXPECT_EQ(preview->page(), 4);
    // The page number kept by the window and the one shown by Qt's preview widget have to move
    // together.
    EXPECT_EQ(preview->view()->currentPage(), 4);
    EXPECT_FALSE(preview->button("BtnSuiv")->isEnabled());
    preview->button("BtnPrec")->click();
    EXPECT_EQ(preview->pageText(), "#121 3 / 4");
    EXPECT_EQ(preview->button("BtnImpr")->isEnabled(), dialog.printerAvailable());
    preview->button("BtnFerm")->click();
    EXPECT_FALSE(preview->isVisible());
    // Closing already puts the window back to page 1, before it is opened again.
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
    // A QPointer turns null when its object is deleted, so the test can still ask about the
    // preview after the dialog has ended.
    QPointer<TPreview> preview = dialog.preview();
    ASSERT_TRUE(preview->isVisible());

    const std::string way = GetParam();
    if (way == "Cancel") {
        dialog.findChild<QPushButton*>("CancelBtn")->click();
    } else if (way == "Escape") {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    } else {
        // Reached for "Close", the one remaining value in the list below.
        dialog.close();
    }
    EXPECT_FALSE(dialog.isVisible());
    // Both a deleted and a merely hidden preview will do; what counts is that none stays on the
    // screen.
    EXPECT_TRUE(preview.isNull() || !preview->isVisible());
    EXPECT_EQ(dialog.preview(), nullptr);
}

// Each string is one run of the test above and selects the branch by which the dialog is left.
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
    // Makes sure the preview really was moved away from page 1; otherwise the check after
    // reopening would prove nothing.
    ASSERT_GT(preview->page(), 1);
    preview->close(); // the window's own close button, not "Close"

    dialog.findChild<QPushButton*>("BtnPreview")->click();
    // The dialog reuses the same window, so the values below show a reset and not just the
    // defaults of a new object.
    ASSERT_EQ(dialog.preview(), preview);
    EXPECT_EQ(preview->page(), 1);
    EXPECT_EQ(preview->findChild<QSpinBox*>("SpinZoom")->value(), 100);
    // The spin box counts in percent and the widget in factors: 100 has to arrive as 1.0.
    EXPECT_DOUBLE_EQ(preview->view()->zoomFactor(), 1.0);
}

} // namespace

namespace {

// The system's print commands, replaced by scripts in a folder that is the whole PATH while a case runs; the
// printer list names one printer so that the dialog offers to print without a print server.
struct OnePrinter : PrintQueue {
    // Only the printer names are replaced. Submitting, asking and withdrawing stay those of
    // PrintQueue, which is how the scripts on the PATH come to be run.
    QStringList printers() const override { return {QStringLiteral("Office")}; }
    QString defaultPrinter() const override { return QStringLiteral("Office"); }
};

struct PrintCase {
    // Also becomes the name of the test case, so it has to be unique and made of letters, digits
    // or underscores. The check for a withdrawn job looks for "Stopped" by this name.
    const char* name;
    const char* lp;     // the script's body; empty: no lp on the PATH
    const char* lpstat; // answers -p (the printer's state) and -W (jobs not completed)
    bool printed;
    const char* reason; // in the message the operator sees
};

// Answers only -p. Asked with -W it prints nothing, which says that no job is left waiting.
const char* const IdlePrinter = R"sh(case "$1" in -p) echo "printer Office is idle.  enabled since now";; esac)sh";

// A stand-in for one of the print system's commands: a shell script in the folder that is the whole PATH.
void writeScript(const QTemporaryDir& bin, const QString& name, const QString& body) {
    QFile file(bin.filePath(name));
    // A fatal assertion leaves only this helper, not the test that called it; the failure is still
    // recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    // Closed before it is used, so that the whole text is on disk when the script is started.
    // Without the execute permission set next, it could not be run as a command.
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// The print dialog on that one printer, with the messages it shows written down.
struct DialogOnOffice {
    // Members are built in the order written, so source has to stay ahead of dialog, which takes
    // its texts and callbacks.
    Source source{20};
    TFormImprim dialog{source.texts, source.source(), 300};
    QStringList errors;
    DialogOnOffice() {
        // Collects the text instead of opening a message box, which would wait for someone to
        // answer it. The lambda holds this object's address, so the object has to stay where it
        // was built.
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
        // The line put in front notes the arguments before the case's own body runs, so they are
        // on file even when that body ends with an error. echo is built into the shell and needs
        // no PATH.
        script(QStringLiteral("lp"), QStringLiteral("echo \"$@\" > '%1/lp.args'\n").arg(bin.path()) + c.lp);
    }
    script(QStringLiteral("lpstat"), QString::fromUtf8(c.lpstat));
    // The mere existence of the file "cancelled" tells the test later that the job was withdrawn.
    script(QStringLiteral("cancel"), QStringLiteral("echo \"$@\" > '%1/cancelled'").arg(bin.path()));
    const QByteArray path = qgetenv("PATH");
    // Replaced, not extended: a real lp on the machine cannot be found, which is also what makes
    // the case without a print command work.
    qputenv("PATH", bin.path().toLocal8Bit());

    DialogOnOffice on;
    TFormImprim& dialog = on.dialog;
    const QStringList& errors = on.errors;
    dialog.show();
    auto* ok = dialog.findChild<QPushButton*>("OKBtn");
    ASSERT_TRUE(ok->isEnabled());
    ok->click();
    // Put back at once, since the PATH belongs to the whole process and later tests need it,
    // pdftotext among them.
    qputenv("PATH", path);

    // The dialog goes away only when the job was taken. After an error it stays open.
    EXPECT_EQ(dialog.isVisible(), !c.printed);
    if (c.printed) {
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        QFile sent(bin.filePath(QStringLiteral("sent.pdf")));
        ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
        // A PDF file begins with these five bytes, so lp was handed the finished document and not
        // an empty or missing file.
        EXPECT_TRUE(sent.read(5) == "%PDF-");
    } else {
        // Fatal, because first() below must not be called on an empty list.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.first().contains(QStringLiteral("Office"))) << errors.first().toStdString();
        EXPECT_TRUE(errors.first().contains(QString::fromUtf8(c.reason))) << errors.first().toStdString();
    }
    if (*c.lp != '\0') {
        QFile args(bin.filePath(QStringLiteral("lp.args")));
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        const QByteArray given = args.readAll();
        // One copy on the named printer. The double dash ends the options, so the path after it
        // can only be read as a file name.
        EXPECT_TRUE(given.startsWith("-d Office -n 1 ") && given.contains(" -- /")) << given.toStdString();
    }
    // A job a stopped printer holds is withdrawn, so that it does not come out later unasked.
    const bool withdrawn = QFileInfo::exists(bin.filePath(QStringLiteral("cancelled")));
    // "Stopped" is the one case where lp gave out a job number and lpstat still lists the job.
    // Neither a refused job nor a missing lp leaves anything to cancel.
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
            false,
            "The printer stopped with the job Office-7; the job was withdrawn.\nprinter Office disabled since now - "
            "Filter failed"},
        PrintCase{"NoPrintCommand", "", IdlePrinter, false, "cups-client"}),
    [](const ::testing::TestParamInfo<PrintCase>& c) { return std::string(c.param.name); });

} // namespace

namespace {

// A job the print system took, then followed: the print system's answers, one per question, the last repeated.
struct FollowCase {
    const char* name;
    std::vector<JobState> answers;
    const char* told; // in the message the operator gets; empty: no message
    int questions;    // how many times the follower asked
    bool withdrawn;   // whether the job was cancelled so that it does not come out later
};

// Takes every job as Office-7, then answers from its script.
struct ScriptedQueue : OnePrinter {
    // The list must not be empty, since jobState takes at least its first entry.
    explicit ScriptedQueue(std::vector<JobState> script) : answers(std::move(script)) {}
    PrintOutcome submit(const PrintJob& /*job*/) const override {
        PrintOutcome taken;
        taken.accepted = true;
        taken.jobId = QStringLiteral("Office-7");
        return taken;
    }
    JobState jobState(const QString& printer, const QString& jobId) const override {
        // The lock allows questions and withdrawals to come from another thread while the test
        // reads the lists. Mutex and lists are mutable because the overridden methods are const.
        const std::lock_guard lock(mutex);
        asked << printer + QLatin1Char(' ') + jobId;
        // The current question is already in the list, so the first one gives index 0. With three
        // answers the fifth question gives min(5, 3) - 1 = 2, the last answer again.
        return answers[std::min<std::size_t>(asked.size(), answers.size()) - 1];
    }
    void withdraw(const QString& printer, const QString& jobId) const override {
        const std::lock_guard lock(mutex);
        withdrawn << printer + QLatin1Char(' ') + jobId;
    }
    // Returns a copy made under the lock, so the caller can compare it while the queue is still in
    // use.
    QStringList questions() const {
        const std::lock_guard lock(mutex);
        return asked;
    }
    QStringList withdrawals() const {
        const std::lock_guard lock(mutex);
        return withdrawn;
    }

    std::vector<JobState> answers;
    mutable std::mutex mutex;
    mutable QStringList asked;
    mutable QStringList withdrawn;
};

class PrintFollowTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(PrintFollowTest, AJobThatFailsAfterThePrintSystemTookItIsTold) {
    widgetApplication();
    const FollowCase& c = GetParam();
    DialogOnOffice on;
    auto queue = std::make_shared<ScriptedQueue>(c.answers);
    on.dialog.setPrintQueue(queue);
    // The second number limits the questions: a job that waits forever is asked about five times,
    // as the last case below expects.
    on.dialog.setJobFollowing({20, 5});
    on.dialog.show();
    on.dialog.findChild<QPushButton*>("OKBtn")->click();
    EXPECT_FALSE(on.dialog.isVisible()) << "the print system took the job";
    // Nothing has gone wrong yet at this point; a failure can only be told once the follower has
    // asked.
    EXPECT_TRUE(on.errors.isEmpty()) << on.errors.join('\n').toStdString();

    // The follower ends by itself; the window goes on meanwhile.
    EXPECT_TRUE(QTest::qWaitFor([&] { return on.dialog.findChild<PrintJobFollower*>() == nullptr; }, 10000));
    // Builds the expected list by repeating one entry: three questions make three times "Office
    // Office-7". This also proves that printer and job were passed on unchanged.
    EXPECT_EQ(queue->questions(), QStringList(c.questions, QStringLiteral("Office Office-7")));
    if (*c.told == '\0') {
        EXPECT_TRUE(on.errors.isEmpty()) << on.errors.join('\n').toStdString();
    } else {
        ASSERT_EQ(on.errors.size(), 1);
        EXPECT_EQ(on.errors.first(), QStringLiteral("The report was not printed on Office.\n") + c.told);
    }
    // Withdrawn without waiting for the answer.
    const QStringList withdrawal = c.withdrawn ? QStringList{QStringLiteral("Office Office-7")} : QStringList{};
    // An expected withdrawal gets up to five seconds to arrive. Where none is expected, the list
    // is looked at without waiting.
    EXPECT_TRUE(QTest::qWaitFor([&] { return queue->withdrawals() == withdrawal; }, c.withdrawn ? 5000 : 0));
    EXPECT_EQ(queue->withdrawals(), withdrawal);
}

using K = JobState::Kind;
// The cases below show the order of the values: the job's state, the reason given for the job,
// whether its printer has stopped, and the reason given for the printer.
const JobState Waiting{K::Waiting, {}, false, {}};

// "Aborted" and "StoppedUnprinted" lead to the same message, but only the stopped job is
// withdrawn. "PrinterStopsLater" and "Printed" end on the same stopped printer with the same
// reason; the job's own state decides whether the operator is told. A job the queue does not know
// ends the following after one question, without a message.
INSTANTIATE_TEST_SUITE_P(
    Jobs, PrintFollowTest,
    ::testing::Values(FollowCase{"Aborted",
                                 {Waiting, Waiting, {K::Aborted, "Backend failed", false, {}}},
                                 "The print system gave up the job Office-7.\nBackend failed",
                                 3,
                                 false},
                      FollowCase{"Cancelled",
                                 {Waiting, {K::Cancelled, {}, false, {}}},
                                 "The job Office-7 was cancelled before it was printed.",
                                 2,
                                 false},
                      FollowCase{"StoppedUnprinted",
                                 {Waiting, {K::Stopped, "Filter failed", false, {}}},
                                 "The print system gave up the job Office-7.\nFilter failed",
                                 2,
                                 true},
                      FollowCase{"PrinterStopsLater",
                                 {Waiting, Waiting, {K::Waiting, {}, true, "Paper jam"}},
                                 "The printer stopped with the job Office-7; the job was withdrawn.\nPaper jam",
                                 3,
                                 true},
                      // A printer that stops after the job was printed does not concern it.
                      FollowCase{"Printed", {Waiting, {K::Completed, {}, true, "Paper jam"}}, "", 2, false},
                      FollowCase{"Forgotten", {{K::Unknown, {}, false, {}}}, "", 1, false},
                      // An unanswered question is asked again.
                      FollowCase{"AskedAgainAfterNoAnswer",
                                 {{K::NoAnswer, {}, false, {}}, {K::Cancelled, {}, false, {}}},
                                 "The job Office-7 was cancelled before it was printed.",
                                 2,
                                 false},
                      FollowCase{"StillPrintingWhenTheFollowingEnds", {Waiting}, "", 5, false}),
    [](const ::testing::TestParamInfo<FollowCase>& c) { return std::string(c.param.name); });

} // namespace
