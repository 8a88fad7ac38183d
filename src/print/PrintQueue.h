#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

class QProcess;

// One finished document handed to the print system.
struct PrintJob {
    QString printer;
    QString file; // a PDF file; the print system keeps its own copy once the job is accepted
    QString title;
    int copies = 1;
    bool duplex = false;
};

// What became of a job: printed (accepted by a printer that is not stopped), or the print system's reason.
struct PrintOutcome {
    bool accepted = false;
    QString jobId;
    QString reason;
};

// The print system: its printers and the submission of a finished document. The submission runs the
// print system's own commands (lp, lpstat, cancel, found on PATH) with separate arguments, never through a
// shell, and reads their answers: a refused job, a failed command or a printer found stopped is a failure with
// the print system's reason. What happens to the job afterwards is followed by a PrintJobFollower.
class PrintQueue {
public:
    virtual ~PrintQueue() = default;
    virtual QStringList printers() const;
    virtual QString defaultPrinter() const;
    virtual PrintOutcome submit(const PrintJob& job) const;
};

// Renders a document into a temporary PDF with `render` (which returns an error text or nothing) and submits
// it; the temporary file is gone afterwards.
PrintOutcome PrintThroughQueue(const PrintQueue& queue, PrintJob job,
                               const std::function<QString(const QString& pdfPath)>& render);

// How an accepted job ended without being printed.
struct JobEnd {
    enum class Kind {
        Cancelled,      // cancelled by someone or by the printer
        Aborted,        // given up by the print system (a filter or the device failed)
        PrinterStopped, // its printer stopped with it; the job was then withdrawn
    };
    Kind kind = Kind::Aborted;
    QString jobId;
    QString detail; // what the print system said, when it said something
};

// The texts of a job's end, by the key a language file gives them under, in English.
inline constexpr std::pair<const char*, const char*> kJobEndTexts[] = {
    {"LabJobCancelled", "The job %1 was cancelled before it was printed."},
    {"LabJobAborted", "The print system gave up the job %1."},
    {"LabJobPrinterStopped", "The printer stopped with the job %1; the job was withdrawn."},
};

// The sentence for a job's end, with the print system's own words after it; `text` gives a key's text in the
// language in use.
QString DescribeJobEnd(const JobEnd& end, const std::function<QString(const char* key)>& text);

// Follows a job the print system accepted, without ever waiting on it: every interval, lpstat is asked (in the
// background) whether the job is still to print and whether its printer stopped, for a bounded number of
// times. When its printer stops with it (the job is then withdrawn with cancel, so that it does not come out
// later unasked), or the job ends with state reasons that say it was cancelled or aborted, `ended` is emitted
// once. The follower deletes itself when the job has ended or it stops asking.
class PrintJobFollower : public QObject {
    Q_OBJECT
public:
    struct Timing {
        int intervalMs = 1000;
        int checks = 120;
    };
    PrintJobFollower(QString printer, QString jobId, Timing timing, QObject* parent);
    ~PrintJobFollower() override;

    // Starts following, the first question after one interval.
    void start();

signals:
    void ended(const JobEnd& end);

private:
    void askJobs();
    void pendingAnswered();
    void endedAnswered();
    void printerAnswered();
    // lpstat's arguments for the long list of the printer's jobs (which: "completed" or "not-completed").
    QStringList jobList(const QString& which) const;
    void finish();
    // Runs lpstat with `arguments` in the background; false when it cannot be started.
    bool ask(const QStringList& arguments, void (PrintJobFollower::*answered)());
    // The output of the finished question; none when it failed.
    std::optional<QString> takeAnswer();

    QString m_printer;
    QString m_jobId;
    Timing m_timing;
    int m_checks = 0;
    QTimer m_timer;
    QProcess* m_process = nullptr;
};
