/*
 * Tests the print queue code, the job follower and the printer setup against a real CUPS server
 * started for the tests. The suite sets up the server, four queues and a one-page PDF once; each
 * case then sends or holds a job, changes the job or its queue, and compares what the program
 * reports with what the server says. Without a server the cases are skipped, while a queue that
 * could not be set up fails them. The server keeps its jobs from case to case, so a case may find
 * jobs of earlier ones on a queue.
 */
#include "PrivateCups.h"
#include "ReportFixture.h"

#include "print/PrintQueue.h"
#include "print/TFormImprim.h"

#include "common/TestApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cups/cups.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// A driver whose only filter fails: every job it takes stops unprinted with "Filter failed".
const char* const FailingDriver = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "FAILING.PPD"
*Manufacturer: "Test"
*Product: "(Failing)"
*ModelName: "Failing"
*ShortNickName: "Failing"
*NickName: "Failing"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/vnd.cups-raw 0 /bin/false"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
)ppd";

// One print server for every case of the program run; each case gets queues of its own where it changes them.
class PrintSystemTest : public ::testing::Test {
protected:
    // Runs once before the first case. Errors are only gathered here, in the server's failure text
    // and in queueError; SetUp looks at both before each case.
    static void SetUpTestSuite() {
        testApplication();
        server = std::make_unique<PrivateCups>();
        if (!server->failure().isEmpty()) {
            return;
        }
        for (const char* queue : {"Front", "TestQueue", "StopQueue"}) {
            // addQueue returns its error text, so queueError stays empty only if every queue was
            // made.
            queueError += server->addQueue(QLatin1String(queue));
        }
        // This queue gets the driver above, whose filter line sends PDF input through /bin/false,
        // a program that does nothing but report failure.
        queueError += server->addQueue(QStringLiteral("FailQueue"),
                                       server->writeFile(QStringLiteral("failing.ppd"), FailingDriver));
        // Makes Front the default printer, which the setup test expects to find preselected.
        const PrivateCups::Result byDefault = PrivateCups::run(QStringLiteral("lpadmin"), {"-d", "Front"});
        queueError += byDefault.ok ? QString() : byDefault.output;
        // writeFile is used here for the path it returns; the writer then puts the real page into
        // that file.
        pdf = server->writeFile(QStringLiteral("page.pdf"), {});
        QPdfWriter writer(pdf);
        // The painter is a temporary and is destroyed at the end of this statement, which finishes
        // the drawing, so the PDF is complete before any case sends it.
        QPainter(&writer).drawText(100, 100, QStringLiteral("page"));
    }
    // Gives up the server at the end of the suite instead of leaving it to the destruction of
    // static objects at program exit.
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        if (!server->failure().isEmpty()) {
            GTEST_SKIP() << "no print server of the test's own: " << server->failure().toStdString();
        }
        ASSERT_TRUE(queueError.isEmpty()) << queueError.toStdString();
    }

    // A job put on hold on `printer`; its id.
    static QString heldJob(const QString& printer) {
        // A held job is not printed, so it stays in the queue for as long as the case needs it.
        const PrivateCups::Result sent = PrivateCups::run(QStringLiteral("lp"), {"-d", printer, "-H", "hold", pdf});
        // Takes the id out of lp's answer: "request id is TestQueue-12 (1 file(s))" gives
        // "TestQueue-12". Without a match the result is empty, which the callers check.
        return QRegularExpression(printer + QStringLiteral("-\\d+")).match(sent.output).captured(0);
    }

    // The test page submitted to `printer` as the print window submits it.
    static PrintOutcome submitPage(const QString& printer) {
        PrintJob print;
        print.printer = printer;
        print.file = pdf;
        return PrintQueue().submit(print);
    }

    // Follows the job until the follower stops, calling `meanwhile` once the follower has asked once; how the
    // job ended, when the follower told.
    static std::optional<JobEnd> follow(const QString& printer, const QString& jobId,
                                        const std::function<void()>& meanwhile = {}) {
        std::optional<JobEnd> told;
        // Has no parent and is never deleted here: the follower removes itself when it is done,
        // and the QPointer turning null is the sign of that.
        QPointer<PrintJobFollower> follower =
            new PrintJobFollower(std::make_shared<PrintQueue>(), printer, jobId, {50, 400}, nullptr);
        // Connected before start, so that an early end is not missed.
        QObject::connect(follower, &PrintJobFollower::ended, [&told](const JobEnd& end) { told = end; });
        follower->start();
        if (meanwhile) {
            QTest::qWait(200);
            meanwhile();
        }
        // Waiting this way keeps the event loop running. If the follower ended without the signal,
        // told stays empty, which is how a job that needs no message is recognised.
        EXPECT_TRUE(QTest::qWaitFor([&] { return follower.isNull(); }, 20000)) << "the follower never stopped";
        return told;
    }

    // Waits until the job reaches one of the states that end it; the last state seen.
    static JobState::Kind finalState(const QString& printer, const QString& jobId) {
        JobState::Kind kind = JobState::Kind::NoAnswer;
        // The result is dropped on purpose: after ten seconds the last state seen is returned, and
        // the caller's comparison then shows it.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                kind = PrintQueue().jobState(printer, jobId).kind;
                // Stopped is not among the final states, because a stopped job is still in the
                // queue and can yet be cancelled.
                return kind == JobState::Kind::Cancelled || kind == JobState::Kind::Aborted ||
                       kind == JobState::Kind::Completed;
            },
            10000));
        return kind;
    }

    // Static, because GoogleTest builds a new fixture object for each case while server, queues
    // and page are shared.
    static inline std::unique_ptr<PrivateCups> server;
    static inline QString queueError;
    static inline QString pdf;
};

TEST_F(PrintSystemTest, AHeldJobCancelledIsToldAsCancelled) {
    const QString job = heldJob(QStringLiteral("TestQueue"));
    ASSERT_FALSE(job.isEmpty());
    // A job on hold counts as waiting, so the follower has no reason to end before the
    // cancellation.
    EXPECT_EQ(PrintQueue().jobState(QStringLiteral("TestQueue"), job).kind, JobState::Kind::Waiting);
    const std::optional<JobEnd> told = follow(
        QStringLiteral("TestQueue"), job, [&] { EXPECT_TRUE(PrivateCups::run(QStringLiteral("cancel"), {job}).ok); });
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->kind, JobEnd::Kind::Cancelled);
    EXPECT_EQ(told->jobId, job);
}

TEST_F(PrintSystemTest, APrintedJobIsNotTold) {
    const QString printer = QStringLiteral("TestQueue");
    const PrintOutcome outcome = submitPage(printer);
    ASSERT_TRUE(outcome.accepted) << outcome.reason.toStdString();
    EXPECT_FALSE(follow(printer, outcome.jobId).has_value());
    // An empty result above would also fit a follower that gave up early; the server's own state
    // proves that the page was printed.
    EXPECT_EQ(finalState(printer, outcome.jobId), JobState::Kind::Completed);
    // A job the server never had is no job to follow.
    EXPECT_EQ(PrintQueue().jobState(printer, QStringLiteral("TestQueue-9999")).kind, JobState::Kind::Unknown);
}

TEST_F(PrintSystemTest, AStoppedQueueIsToldAndItsJobsWithdrawn) {
    const QString queue = QStringLiteral("StopQueue");
    // Queued before the queue is disabled, so this job was taken while the printer still worked.
    const QString waiting = heldJob(queue);
    ASSERT_FALSE(waiting.isEmpty());
    // The text after -r is the reason the server keeps for the stop; it has to come back as the
    // detail below.
    ASSERT_TRUE(PrivateCups::run(QStringLiteral("cupsdisable"), {"-r", "Out of paper", queue}).ok);

    // A job already taken: its printer stopped with it.
    const std::optional<JobEnd> told = follow(queue, waiting);
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->kind, JobEnd::Kind::PrinterStopped);
    EXPECT_EQ(told->detail, "Out of paper");
    // The withdrawal may reach the server a little after the follower has ended, so the state is
    // waited for instead of read once.
    EXPECT_EQ(finalState(queue, waiting), JobState::Kind::Cancelled);

    // A job sent to the stopped queue: refused at once.
    const PrintOutcome outcome = submitPage(queue);
    EXPECT_FALSE(outcome.accepted);
    // Refused, and yet there is a job id: the server had already queued the job, so the program
    // has to withdraw it, as the last line checks.
    ASSERT_TRUE(outcome.end.has_value()) << outcome.reason.toStdString();
    EXPECT_EQ(outcome.end->kind, JobEnd::Kind::PrinterStopped);
    EXPECT_EQ(outcome.end->jobId, outcome.jobId);
    EXPECT_TRUE(outcome.end->detail.contains(QStringLiteral("Out of paper"))) << outcome.end->detail.toStdString();
    EXPECT_EQ(finalState(queue, outcome.jobId), JobState::Kind::Cancelled);
}

TEST_F(PrintSystemTest, AJobWhoseFilterFailsIsToldAndWithdrawn) {
    const QString printer = QStringLiteral("FailQueue");
    const PrintOutcome outcome = submitPage(printer);
    // The submission succeeds because the filter fails only once the server starts processing the
    // job; only the follower can find that out.
    ASSERT_TRUE(outcome.accepted) << outcome.reason.toStdString();
    const std::optional<JobEnd> told = follow(printer, outcome.jobId);
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->kind, JobEnd::Kind::Aborted);
    EXPECT_EQ(told->detail, "Filter failed");
    // Withdrawn: it will not come out if someone restarts the queue's jobs.
    EXPECT_EQ(finalState(printer, outcome.jobId), JobState::Kind::Cancelled);
}

// An attribute of a job, as the server keeps it.
struct JobRecord {
    int id = 0;
    QString printer;
    QString name;
    int copies = 0;
};

std::vector<JobRecord> jobsOn(const char* printer) {
    std::vector<JobRecord> records;
    cups_job_t* jobs = nullptr;
    // Asks for the jobs of every user and for finished ones too, so a job that was printed at once
    // is still counted.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        // The job list does not carry the number of copies, so the server is asked once more for
        // each job.
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(jobs[i].id);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
        // cupsDoRequest frees the request itself; only the answer is left to delete.
        ipp_t* answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        ipp_attribute_t* copies = ippFindAttribute(answer, "copies", IPP_TAG_INTEGER);
        records.push_back({jobs[i].id, QString::fromUtf8(jobs[i].dest), QString::fromUtf8(jobs[i].title),
                           copies != nullptr ? ippGetInteger(copies, 0) : 1});
        ippDelete(answer);
    }
    // The texts were copied into the records above, so the array can go now.
    cupsFreeJobs(count, jobs);
    return records;
}

TEST_F(PrintSystemTest, PrinterSetupThenPrintPrintsOnTheChosenPrinter) {
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(QStringLiteral("TestQueue")))
        << QPrinterInfo::availablePrinterNames().join(' ').toStdString();
    ReportChart chart(20);
    ReportTexts texts;
    ReportSource source;
    // Chart and texts are held by reference and are declared before the dialog, so they are still
    // there whenever it fills the report.
    source.fill = [&](const ReportParts& parts, int zoom, const PictureSizes& previous, ChartReport& report,
                      ReportPictures& pictures) {
        report = FillChartReport(chart.chart, chart.totals, chart.list, chart.assignment, texts, parts, zoom, previous);
        pictures.activities = &chart.list;
        return true;
    };
    TFormImprim dialog(texts, source, 300);
    QStringList errors;
    dialog.setErrorBox([&](const QString& text) { errors << text; });
    dialog.show();
    EXPECT_EQ(dialog.printerName(), "Front");

    // The setup dialog, once it shows: TestQueue, two copies, then its own Print button.
    QString seen;
    QTimer setup;
    // The click below does not return while the modal setup dialog is open. The timer has to be
    // running before it, and fires from the dialog's own event loop.
    setup.setInterval(20);
    QObject::connect(&dialog, &QObject::destroyed, &setup, &QTimer::stop);
    QObject::connect(&setup, &QTimer::timeout, [&] {
        auto* printDialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        // Until the setup dialog is the active window there is nothing to do, and the next tick
        // tries again 20 ms later.
        if (printDialog == nullptr) {
            return;
        }
        // Stopped before the dialog is answered, so that no later tick handles it a second time.
        setup.stop();
        for (QObject* child : printDialog->findChildren<QObject*>()) {
            // Notes name and class of each child, so that a failed check below can show what the
            // dialog contained if the two fields were not found.
            seen += child->objectName() + QLatin1Char('/') + QLatin1String(child->metaObject()->className()) +
                    QLatin1Char(' ');
        }
        auto* printers = printDialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* copies = printDialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        if (printers != nullptr && copies != nullptr) {
            printers->setCurrentIndex(printers->findText(QStringLiteral("TestQueue")));
            copies->setValue(2);
            printDialog->accept();
        } else {
            // Without the two fields the dialog is dismissed; left open, it would block the click
            // for good.
            printDialog->reject();
        }
    });
    setup.start();
    // Other cases print on TestQueue as well, so the test looks for one job more than before and
    // not for a fixed number.
    const std::size_t before = jobsOn("TestQueue").size();
    dialog.findChild<QPushButton*>(QStringLiteral("BtnCfgImpr"))->click();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_FALSE(dialog.isVisible()) << "printed: " << seen.toStdString();
    EXPECT_EQ(dialog.printerName(), "TestQueue");

    const std::vector<JobRecord> jobs = jobsOn("TestQueue");
    ASSERT_EQ(jobs.size(), before + 1) << seen.toStdString();
    // The server numbers its jobs upwards, so the highest id is the job just sent, whatever order
    // the list is in.
    const auto newest =
        std::max_element(jobs.begin(), jobs.end(), [](const JobRecord& a, const JobRecord& b) { return a.id < b.id; });
    EXPECT_EQ(newest->copies, 2);
    // No other case prints on Front, so a job there could only come from the chosen printer having
    // been ignored.
    EXPECT_TRUE(jobsOn("Front").empty());
}

} // namespace
