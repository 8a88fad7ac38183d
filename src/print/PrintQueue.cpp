#include "print/PrintQueue.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

constexpr int CommandTimeoutMs = 30000;
// How long a printer is watched after it accepted a job: a printer whose filter or device fails stops at once.
constexpr int WatchSteps = 8;
constexpr int WatchStepMs = 250;

struct CommandResult {
    bool ran = false; // started and ended on its own with status 0
    QString output;
    QString error;
};

QString commandNotFound(const QString& name) {
    return QStringLiteral("The print command %1 was not found (it comes with the package cups-client).").arg(name);
}

// Runs one of the print system's commands, found on PATH, with separate arguments. `plain` runs it in the C
// locale, for answers that are read rather than shown.
CommandResult runCommand(const QString& name, const QStringList& arguments, bool plain) {
    CommandResult result;
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty()) {
        result.error = commandNotFound(name);
        return result;
    }
    QProcess process;
    if (plain) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        process.setProcessEnvironment(environment);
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

// The printer's state as lpstat tells it, when it says the printer is stopped (disabled); empty otherwise.
QString stoppedPrinter(const QString& printer) {
    const CommandResult state = runCommand(QStringLiteral("lpstat"), {QStringLiteral("-p"), printer}, true);
    static const QRegularExpression disabled(QStringLiteral("\\bdisabled\\b"));
    return state.ran && disabled.match(state.output).hasMatch() ? state.output.simplified() : QString();
}

bool jobStillQueued(const QString& printer, const QString& jobId) {
    const CommandResult jobs =
        runCommand(QStringLiteral("lpstat"),
                   {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"), printer}, true);
    if (!jobs.ran) {
        return false;
    }
    const QStringList lines = jobs.output.split(QLatin1Char('\n'));
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        return line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty) == jobId;
    });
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

    // A queue that takes jobs but is stopped, or that stops on this job, keeps it without printing: the job is
    // withdrawn so that it does not come out later unasked, and the operator learns why.
    for (int step = 0; step < WatchSteps; ++step) {
        const QString stopped = stoppedPrinter(job.printer);
        if (!stopped.isEmpty()) {
            if (!outcome.jobId.isEmpty()) {
                runCommand(QStringLiteral("cancel"), {outcome.jobId}, true);
            }
            outcome.reason = QStringLiteral("The printer is stopped and the job was withdrawn: %1").arg(stopped);
            return outcome;
        }
        if (outcome.jobId.isEmpty() || !jobStillQueued(job.printer, outcome.jobId)) {
            break;
        }
        QThread::msleep(WatchStepMs);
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
