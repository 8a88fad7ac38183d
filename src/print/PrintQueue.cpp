#include "print/PrintQueue.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <cups/cups.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int CommandTimeoutMs = 30000;

struct CommandResult {
    bool ran = false; // started and ended on its own with status 0
    QString output;
    QString error;
};

QString commandNotFound(const QString& name) {
    return QStringLiteral("The print command %1 was not found (it comes with the package cups-client).").arg(name);
}

// The C locale, for answers that are read rather than shown.
void speakPlainly(QProcess& process) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
}

// Runs one of the print system's commands, found on PATH, with separate arguments. `plain` runs it in the C
// locale.
CommandResult runCommand(const QString& name, const QStringList& arguments, bool plain) {
    CommandResult result;
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty()) {
        result.error = commandNotFound(name);
        return result;
    }
    QProcess process;
    if (plain) {
        speakPlainly(process);
    }
    process.start(program, arguments);
    if (!process.waitForStarted(CommandTimeoutMs)) {
        result.error = QStringLiteral("%1 could not be started: %2").arg(name, process.errorString());
        return result;
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(CommandTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.error = QStringLiteral("%1 did not answer within %2 seconds.").arg(name).arg(CommandTimeoutMs / 1000);
        return result;
    }
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    result.error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    result.ran = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!result.ran && result.error.isEmpty()) {
        result.error = process.exitStatus() == QProcess::NormalExit
                           ? QStringLiteral("%1 ended with status %2.").arg(name).arg(process.exitCode())
                           : QStringLiteral("%1 crashed.").arg(name);
    }
    return result;
}

// The printer's state as lpstat tells it (`lpstat -p`), when it says the printer is stopped (disabled); empty
// otherwise.
QString stoppedIn(const QString& printerState) {
    static const QRegularExpression disabled(QStringLiteral("\\bdisabled\\b"));
    return disabled.match(printerState).hasMatch() ? printerState.simplified() : QString();
}

QString stoppedPrinter(const QString& printer) {
    const CommandResult state = runCommand(QStringLiteral("lpstat"), {QStringLiteral("-p"), printer}, true);
    return state.ran ? stoppedIn(state.output) : QString();
}

// A request to the print server and its answer; an answer is none when the server could not be asked.
struct IppDeleter {
    void operator()(ipp_t* message) const { ippDelete(message); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDeleter>;

// The server's address of a printer, its name escaped as a path.
QByteArray printerUri(const QString& printer) {
    return QByteArrayLiteral("ipp://localhost/printers/") + QUrl::toPercentEncoding(printer);
}

// An operation on the printer (and the job `job` when not 0) asking for `attributes`, sent to the print server the
// client library is pointed at (CUPS_SERVER, the user's or the system's client settings).
IppMessage askServer(ipp_op_t operation, const QString& printer, int job, const std::vector<const char*>& attributes) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).constData());
    if (job != 0) {
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    }
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(attributes.size()), nullptr, attributes.data());
    // The request is consumed by the call.
    return IppMessage(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
}

bool answeredWell() {
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
}

QString textOf(ipp_t* answer, const char* name) {
    ipp_attribute_t* attribute = ippFindAttribute(answer, name, IPP_TAG_TEXT);
    return attribute != nullptr ? QString::fromUtf8(ippGetString(attribute, 0, nullptr)).trimmed() : QString();
}

// The number of a job named "printer-number"; 0 when the name has none.
int jobNumber(const QString& jobId) {
    bool number = false;
    const int id = jobId.section(QLatin1Char('-'), -1).toInt(&number);
    return number && id > 0 ? id : 0;
}

JobState::Kind kindOf(int ippJobState) {
    switch (ippJobState) {
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_HELD:
    case IPP_JSTATE_PROCESSING:
        return JobState::Kind::Waiting;
    case IPP_JSTATE_STOPPED:
        return JobState::Kind::Stopped;
    case IPP_JSTATE_CANCELED:
        return JobState::Kind::Cancelled;
    case IPP_JSTATE_ABORTED:
        return JobState::Kind::Aborted;
    case IPP_JSTATE_COMPLETED:
        return JobState::Kind::Completed;
    default:
        return JobState::Kind::NoAnswer;
    }
}

// Whether the printer is stopped, with its state message (or its state reasons when it gave no message).
void readPrinter(const QString& printer, JobState& state) {
    const IppMessage answer = askServer(IPP_OP_GET_PRINTER_ATTRIBUTES, printer, 0,
                                        {"printer-state", "printer-state-message", "printer-state-reasons"});
    ipp_attribute_t* printerState =
        answer && answeredWell() ? ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM) : nullptr;
    if (printerState == nullptr || ippGetInteger(printerState, 0) != IPP_PSTATE_STOPPED) {
        return;
    }
    state.printerStopped = true;
    state.printerMessage = textOf(answer.get(), "printer-state-message");
    if (state.printerMessage.isEmpty()) {
        QStringList reasons;
        ipp_attribute_t* listed = ippFindAttribute(answer.get(), "printer-state-reasons", IPP_TAG_KEYWORD);
        for (int i = 0; i < ippGetCount(listed); ++i) {
            reasons << QString::fromUtf8(ippGetString(listed, i, nullptr));
        }
        state.printerMessage = reasons.join(QLatin1Char(' '));
    }
}

} // namespace

QStringList PrintQueue::printers() const {
    return QPrinterInfo::availablePrinterNames();
}

QString PrintQueue::defaultPrinter() const {
    return QPrinterInfo::defaultPrinterName();
}

PrintOutcome PrintQueue::submit(const PrintJob& job) const {
    PrintOutcome outcome;
    QStringList arguments{QStringLiteral("-d"), job.printer, QStringLiteral("-n"),
                          QString::number(std::max(1, job.copies))};
    if (!job.title.isEmpty()) {
        arguments << QStringLiteral("-t") << job.title;
    }
    if (job.duplex) {
        arguments << QStringLiteral("-o") << QStringLiteral("sides=two-sided-long-edge");
    }
    arguments << QStringLiteral("--") << job.file;
    // lp's own answer is shown as it is, in the operator's language.
    const CommandResult sent = runCommand(QStringLiteral("lp"), arguments, false);
    if (!sent.ran) {
        outcome.reason = sent.error;
        return outcome;
    }
    const QRegularExpression request(QRegularExpression::escape(job.printer) + QStringLiteral("-\\d+"));
    outcome.jobId = request.match(sent.output).captured(0);

    // A queue that takes jobs but is stopped keeps them without printing: the job is withdrawn so that it does
    // not come out later unasked, and the operator learns why.
    if (const QString stopped = stoppedPrinter(job.printer); !stopped.isEmpty()) {
        if (!outcome.jobId.isEmpty()) {
            runCommand(QStringLiteral("cancel"), {outcome.jobId}, true);
            outcome.end = JobEnd{JobEnd::Kind::PrinterStopped, outcome.jobId, stopped};
        }
        outcome.reason = QStringLiteral("The printer is stopped and the job was withdrawn: %1").arg(stopped);
        return outcome;
    }
    outcome.accepted = true;
    return outcome;
}

JobState PrintQueue::jobState(const QString& printer, const QString& jobId) const {
    JobState state;
    const int job = jobNumber(jobId);
    if (job == 0) {
        state.kind = JobState::Kind::Unknown;
        return state;
    }
    const IppMessage answer =
        askServer(IPP_OP_GET_JOB_ATTRIBUTES, printer, job, {"job-state", "job-printer-state-message"});
    if (!answer || !answeredWell()) {
        state.kind = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? JobState::Kind::Unknown : JobState::Kind::NoAnswer;
        return state;
    }
    ipp_attribute_t* jobState = ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM);
    state.kind = jobState != nullptr ? kindOf(ippGetInteger(jobState, 0)) : JobState::Kind::NoAnswer;
    state.message = textOf(answer.get(), "job-printer-state-message");
    if (state.kind == JobState::Kind::Waiting || state.kind == JobState::Kind::Stopped) {
        readPrinter(printer, state);
    }
    return state;
}

void PrintQueue::withdraw(const QString& printer, const QString& jobId) const {
    if (const int job = jobNumber(jobId); job != 0) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), job, 0);
    }
}

PrintOutcome PrintThroughQueue(const PrintQueue& queue, PrintJob job,
                               const std::function<QString(const QString& pdfPath)>& render) {
    PrintOutcome outcome;
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        outcome.reason = QStringLiteral("No temporary file could be made for the job: %1").arg(folder.errorString());
        return outcome;
    }
    job.file = folder.filePath(QStringLiteral("report.pdf"));
    const QString error = render(job.file);
    if (!error.isEmpty()) {
        outcome.reason = QStringLiteral("The report could not be prepared for printing: %1").arg(error);
        return outcome;
    }
    return queue.submit(job);
}

QString DescribeJobEnd(const JobEnd& end, const std::function<QString(const char* key)>& text) {
    const char* key = "LabJobAborted";
    switch (end.kind) {
    case JobEnd::Kind::Cancelled:
        key = "LabJobCancelled";
        break;
    case JobEnd::Kind::PrinterStopped:
        key = "LabJobPrinterStopped";
        break;
    case JobEnd::Kind::Aborted:
        break;
    }
    QString sentence = text(key);
    sentence.replace(QStringLiteral("%1"), end.jobId);
    return end.detail.isEmpty() ? sentence : sentence + QLatin1Char('\n') + end.detail;
}

PrintJobFollower::PrintJobFollower(std::shared_ptr<const PrintQueue> queue, QString printer, QString jobId,
                                   Timing timing, QObject* parent)
    : QObject(parent), m_queue(std::move(queue)), m_printer(std::move(printer)), m_jobId(std::move(jobId)),
      m_timing(timing) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(m_timing.intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &PrintJobFollower::ask);
    connect(&m_answer, &QFutureWatcher<JobState>::finished, this, &PrintJobFollower::answered);
}

// A question still on its way ends in its worker thread, which holds what it needs; its answer is dropped.
PrintJobFollower::~PrintJobFollower() = default;

void PrintJobFollower::start() {
    m_timer.start();
}

void PrintJobFollower::ask() {
    ++m_checks;
    m_answer.setFuture(QtConcurrent::run(
        [queue = m_queue, printer = m_printer, job = m_jobId] { return queue->jobState(printer, job); }));
}

void PrintJobFollower::answered() {
    const JobState state = m_answer.result();
    const auto end = [this](JobEnd::Kind kind, const QString& detail) {
        emit ended({kind, m_jobId, detail});
        finish();
    };
    // Withdrawn so that a job kept unprinted does not come out later unasked; the answer is not awaited.
    const auto withdraw = [this] {
        QThreadPool::globalInstance()->start(
            [queue = m_queue, printer = m_printer, job = m_jobId] { queue->withdraw(printer, job); });
    };
    switch (state.kind) {
    case JobState::Kind::Cancelled:
        end(JobEnd::Kind::Cancelled, state.message);
        return;
    case JobState::Kind::Aborted:
        end(JobEnd::Kind::Aborted, state.message);
        return;
    case JobState::Kind::Completed:
    case JobState::Kind::Unknown:
        finish();
        return;
    case JobState::Kind::Waiting:
    case JobState::Kind::Stopped:
    case JobState::Kind::NoAnswer:
        break;
    }
    if (state.printerStopped) {
        withdraw();
        end(JobEnd::Kind::PrinterStopped, state.printerMessage);
        return;
    }
    if (state.kind == JobState::Kind::Stopped) {
        withdraw();
        end(JobEnd::Kind::Aborted, state.message);
        return;
    }
    if (m_checks >= m_timing.checks) {
        finish();
        return;
    }
    m_timer.start();
}

void PrintJobFollower::finish() {
    m_timer.stop();
    deleteLater();
}
