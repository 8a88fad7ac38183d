#include "print/PrintQueue.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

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

// A job as the long job list of lpstat (`lpstat -l -W all -o PRINTER`) shows it: its line, then indented lines
// with its status message and its state reasons.
struct ListedJob {
    bool listed = false;
    QString status;
    QStringList reasons;
};

ListedJob findJob(const QString& list, const QString& jobId) {
    ListedJob job;
    bool inside = false;
    for (const QString& line : list.split(QLatin1Char('\n'))) {
        const bool detail = line.startsWith(QLatin1Char('\t')) || line.startsWith(QLatin1Char(' '));
        if (!detail) {
            inside = line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty) == jobId;
            job.listed = job.listed || inside;
            continue;
        }
        if (!inside) {
            continue;
        }
        const QString text = line.trimmed();
        if (text.startsWith(QLatin1String("Status:"))) {
            job.status = text.mid(7).trimmed();
        } else if (text.startsWith(QLatin1String("Alerts:"))) {
            job.reasons = text.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
    }
    return job;
}

bool anyReasonContains(const QStringList& reasons, const char* word) {
    return std::any_of(reasons.begin(), reasons.end(),
                       [word](const QString& r) { return r.contains(QLatin1String(word)); });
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
        }
        outcome.reason = QStringLiteral("The printer is stopped and the job was withdrawn: %1").arg(stopped);
        return outcome;
    }
    outcome.accepted = true;
    return outcome;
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

PrintJobFollower::PrintJobFollower(QString printer, QString jobId, Timing timing, QObject* parent)
    : QObject(parent), m_printer(std::move(printer)), m_jobId(std::move(jobId)), m_timing(timing) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(m_timing.intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &PrintJobFollower::askJobs);
}

PrintJobFollower::~PrintJobFollower() {
    if (m_process != nullptr) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

void PrintJobFollower::start() {
    m_timer.start();
}

bool PrintJobFollower::ask(const QStringList& arguments, void (PrintJobFollower::*answered)()) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
    if (program.isEmpty()) {
        return false;
    }
    m_process = new QProcess(this);
    speakPlainly(*m_process);
    connect(m_process, &QProcess::finished, this, answered);
    connect(m_process, &QProcess::errorOccurred, this, [this, answered](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            (this->*answered)();
        }
    });
    m_process->start(program, arguments);
    return true;
}

std::optional<QString> PrintJobFollower::takeAnswer() {
    if (m_process == nullptr) {
        return std::nullopt;
    }
    QProcess* process = std::exchange(m_process, nullptr);
    process->disconnect(this);
    process->deleteLater();
    const bool answered = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0 &&
                          process->error() != QProcess::FailedToStart;
    if (!answered) {
        return std::nullopt;
    }
    return QString::fromLocal8Bit(process->readAllStandardOutput());
}

void PrintJobFollower::askJobs() {
    ++m_checks;
    if (!ask(jobList(QStringLiteral("not-completed")), &PrintJobFollower::pendingAnswered)) {
        finish();
    }
}

QStringList PrintJobFollower::jobList(const QString& which) const {
    return {QStringLiteral("-l"), QStringLiteral("-W"), which, QStringLiteral("-o"), m_printer};
}

void PrintJobFollower::pendingAnswered() {
    const std::optional<QString> list = takeAnswer();
    const ListedJob job = findJob(list.value_or(QString()), m_jobId);
    if (list.has_value() && !job.listed) {
        // The job has ended: how, the list of ended jobs tells.
        if (!ask(jobList(QStringLiteral("completed")), &PrintJobFollower::endedAnswered)) {
            finish();
        }
        return;
    }
    if (!ask({QStringLiteral("-p"), m_printer}, &PrintJobFollower::printerAnswered)) {
        finish();
    }
}

void PrintJobFollower::endedAnswered() {
    // A job cancelled or given up says so in its state reasons; a printed one, or one the print system keeps no
    // record of, is not told.
    const ListedJob job = findJob(takeAnswer().value_or(QString()), m_jobId);
    if (anyReasonContains(job.reasons, "canceled")) {
        emit ended({JobEnd::Kind::Cancelled, m_jobId, job.status});
    } else if (anyReasonContains(job.reasons, "aborted")) {
        emit ended({JobEnd::Kind::Aborted, m_jobId, job.status});
    }
    finish();
}

void PrintJobFollower::printerAnswered() {
    if (const QString stopped = stoppedIn(takeAnswer().value_or(QString())); !stopped.isEmpty()) {
        // Withdrawn without waiting for cancel's answer.
        if (const QString cancel = QStandardPaths::findExecutable(QStringLiteral("cancel")); !cancel.isEmpty()) {
            QProcess::startDetached(cancel, {m_jobId});
        }
        emit ended({JobEnd::Kind::PrinterStopped, m_jobId, stopped});
        finish();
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
