#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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
// shell, and reads their answers: a refused job, a failed command or a printer that stops with the job is a
// failure with the print system's reason.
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
