#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QFutureWatcher>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// One finished document handed to the print system.
struct PrintJob {
    QString printer;
    QString file; // a PDF file; the print system keeps its own copy once the job is accepted
    QString title;
    int copies = 1;
    bool duplex = false;
};

// Where a job the print system accepted stands, as the print system keeps it.
struct JobState {
    enum class Kind {
        NoAnswer,  // the print system could not be asked, or did not answer
        Unknown,   // the print system keeps no record of the job
        Waiting,   // pending, held or being printed
        Stopped,   // stopped while it was being printed (a filter failed); it stays unprinted until restarted
        Cancelled, // cancelled by someone or by the printer
        Aborted,   // given up by the print system
        Completed, // printed
    };
    Kind kind = Kind::NoAnswer;
    QString message; // the print system's message about the job, when it gave one
    bool printerStopped = false;
    QString printerMessage; // the printer's state message when it is stopped
};

// How an accepted job ended without being printed.
struct JobEnd {
    enum class Kind {
        Cancelled,      // cancelled by someone or by the printer
        Aborted,        // given up by the print system, or stopped unprinted and then withdrawn (a filter or the
                        // device failed)
        PrinterStopped, // its printer stopped with it; the job was then withdrawn
    };
    Kind kind = Kind::Aborted;
    QString jobId;
    QString detail; // what the print system said, when it said something
};

// What became of a job: printed (accepted by a printer that is not stopped), or the print system's reason.
struct PrintOutcome {
    bool accepted = false;
    QString jobId;
    QString reason;
    // Set when the print system took the job but its printer was found stopped, so the job was withdrawn at once:
    // the end to tell in the operator's language (`reason` says it in English).
    std::optional<JobEnd> end;
};

// The print system: its printers and the submission of a finished document. The submission runs the
// print system's own commands (lp, lpstat, cancel, found on PATH) with separate arguments, never through a
// shell, and reads their answers: a refused job, a failed command or a printer found stopped is a failure with
// the print system's reason. What happens to the job afterwards is followed by a PrintJobFollower, which asks
// jobState and withdraw from a worker thread, one call at a time: they are asked of the print server directly.
class PrintQueue {
public:
    virtual ~PrintQueue() = default;
    virtual QStringList printers() const;
    virtual QString defaultPrinter() const;
    virtual PrintOutcome submit(const PrintJob& job) const;
    // The state of the job `jobId` ("printer-number", as submit gives it) and whether its printer is stopped.
    virtual JobState jobState(const QString& printer, const QString& jobId) const;
    // Cancels the job, so that it does not come out later unasked; the answer is not awaited.
    virtual void withdraw(const QString& printer, const QString& jobId) const;
};

// Renders a document into a temporary PDF with `render` (which returns an error text or nothing) and submits
// it; the temporary file is gone afterwards.
PrintOutcome PrintThroughQueue(const PrintQueue& queue, PrintJob job,
                               const std::function<QString(const QString& pdfPath)>& render);

// The texts of a job's end, by the key a language file gives them under, in English.
inline constexpr std::pair<const char*, const char*> kJobEndTexts[] = {
    {"LabJobCancelled", "The job %1 was cancelled before it was printed."},
    {"LabJobAborted", "The print system gave up the job %1."},
    {"LabJobPrinterStopped", "The printer stopped with the job %1; the job was withdrawn."},
};

// The sentence for a job's end, with the print system's own words after it; `text` gives a key's text in the
// language in use.
QString DescribeJobEnd(const JobEnd& end, const std::function<QString(const char* key)>& text);

// Follows a job the print system accepted, without ever waiting on it: every interval, the print system is asked
// (from a worker thread) where the job stands and whether its printer stopped, for a bounded number of times.
// When its printer stops with it, or the job stops unprinted, the job is withdrawn so that it does not come out
// later unasked; when it stops so, or ends cancelled or aborted, `ended` is emitted once. The follower deletes
// itself when the job has ended or it stops asking.
class PrintJobFollower : public QObject {
    Q_OBJECT
public:
    struct Timing {
        int intervalMs = 1000;
        int checks = 120;
    };
    PrintJobFollower(std::shared_ptr<const PrintQueue> queue, QString printer, QString jobId, Timing timing,
                     QObject* parent);
    ~PrintJobFollower() override;

    // Starts following, the first question after one interval.
    void start();

signals:
    void ended(const JobEnd& end);

private:
    void ask();
    void answered();
    void finish();

    std::shared_ptr<const PrintQueue> m_queue;
    QString m_printer;
    QString m_jobId;
    Timing m_timing;
    int m_checks = 0;
    QTimer m_timer;
    QFutureWatcher<JobState> m_answer;
};
