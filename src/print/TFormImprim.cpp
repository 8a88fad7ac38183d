/*
 * Lets the operator choose report parts, a zoom and a printer, then sends the current chart's
 * report to the print queue, the preview or a PDF file. These ways all go through SPBPreviewClick,
 * which has the source fill a fresh report, lends it to a callback and then has the chart shown
 * again. Paper printing and file output share WriteReportPdf, so a queued job is a rendered PDF.
 * refreshPrinter must run before UpdatePrintButtons, since the buttons follow the printer state it
 * stores. Failures to print or write reach the operator through m_errorBox.
 */
#include "print/TFormImprim.h"

#include "activities/TextSource.h"
#include "config/DialogFolder.h"
#include "print/ReportPdf.h"
#include "print/TPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString textOf(const TextSource& texts, int number) {
    return QString::fromStdString(texts.text(number));
}

// The texts the dialog puts together, as captions of labels never shown: a translation file gives them in its
// language with the dialog's captions.
constexpr std::pair<const char*, const char*> kTexts[] = {
    {"LabNoPrinter", "No printer is installed"},
    {"LabPdfFiles", "PDF files (*.pdf)"},
    {"LabPdfNotWritten", "The PDF file %1 could not be written: %2"},
    {"LabNotPrinted", "The report was not printed on %1.\n%2"},
};

} // namespace

TFormImprim::TFormImprim(const TextSource& texts, ReportSource source, int resolution, QWidget* parent)
    : QDialog(parent), m_texts(texts), m_source(std::move(source)),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)), m_queue(std::make_shared<PrintQueue>()) {
    setObjectName(QStringLiteral("FormImprim"));
    // The object name is the key by which text() finds the label later; as children of the dialog
    // the labels are deleted with it.
    const auto addText = [this](const char* name, const char* english) {
        auto* label = new QLabel(QString::fromLatin1(english), this);
        label->setObjectName(QString::fromLatin1(name));
        label->hide();
    };
    for (const auto& [name, english] : kTexts) {
        addText(name, english);
    }
    for (const auto& [name, english] : kJobEndTexts) {
        addText(name, english);
    }
    setWindowTitle(textOf(texts, 173));
    m_errorBox = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };

    auto* printerGroup = new QGroupBox(textOf(texts, 174), this);
    printerGroup->setObjectName(QStringLiteral("GroupImprimante"));
    m_printerLabel = new QLabel(printerGroup);
    m_printerLabel->setObjectName(QStringLiteral("LabelImprimante"));
    m_printerLabel->setAlignment(Qt::AlignCenter);
    QFont bold = m_printerLabel->font();
    bold.setBold(true);
    m_printerLabel->setFont(bold);
    (new QVBoxLayout(printerGroup))->addWidget(m_printerLabel);

    auto* choice = new QGroupBox(textOf(texts, 173) + QStringLiteral("..."), this);
    choice->setObjectName(QStringLiteral("GroupChoix"));
    auto* choiceLayout = new QGridLayout(choice);
    auto box = [&](const char* name, int text, bool ticked, int row, int column) {
        auto* b = new QCheckBox(textOf(texts, text), choice);
        b->setObjectName(QLatin1String(name));
        // Ticked before the signal is connected: UpdatePrintButtons reads all four boxes and the
        // buttons, which do not all exist yet while this runs.
        b->setChecked(ticked);
        choiceLayout->addWidget(b, row, column);
        connect(b, &QCheckBox::toggled, this, &TFormImprim::UpdatePrintButtons);
        return b;
    };
    m_header = box("BtnHeader", 117, true, 0, 0);
    m_disc = box("BtnDisque", 66, true, 0, 1);
    m_graph = box("BtnGraphe", 183, false, 1, 0);
    m_table = box("BtnTableau", 118, false, 1, 1);

    auto* discGroup = new QGroupBox(textOf(texts, 66) + QStringLiteral("..."), this);
    discGroup->setObjectName(QStringLiteral("GroupDisk"));
    auto* current = new QRadioButton(textOf(texts, 187), discGroup);
    current->setChecked(true);
    (new QVBoxLayout(discGroup))->addWidget(current);
    discGroup->setEnabled(false);

    auto* zoomGroup = new QGroupBox(textOf(texts, 213), this);
    zoomGroup->setObjectName(QStringLiteral("GroupZoom"));
    m_zoom = new QSpinBox(zoomGroup);
    m_zoom->setObjectName(QStringLiteral("SpinZoom"));
    m_zoom->setRange(0, 100);
    m_zoom->setValue(100);
    auto* zoomLayout = new QHBoxLayout(zoomGroup);
    zoomLayout->addWidget(m_zoom);
    zoomLayout->addWidget(new QLabel(QStringLiteral("%"), zoomGroup));

    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Buttons in a dialog are auto-default in Qt and would take Enter when focused; with this
        // off, Enter stays with OK.
        b->setAutoDefault(false);
        return b;
    };
    m_ok = button("OKBtn", QStringLiteral("&OK"));
    m_ok->setDefault(true);
    m_ok->setToolTip(textOf(texts, 173));
    QPushButton* cancel = button("CancelBtn", textOf(texts, 143));
    QPushButton* help = button("HelpBtn", textOf(texts, 159));
    m_setup = button("BtnCfgImpr", textOf(texts, 184));
    m_previewButton = button("BtnPreview", textOf(texts, 185));
    QPushButton* font = button("BtnFont", textOf(texts, 122));
    m_pdf = button("BtnPdf", QStringLiteral("PDF..."));
    m_pdf->setToolTip(tr("Write the report to a PDF file"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(printerGroup, 0, 0, 1, 2);
    grid->addWidget(choice, 1, 0);
    grid->addWidget(discGroup, 1, 1);
    grid->addWidget(zoomGroup, 2, 0);
    auto* buttons = new QGridLayout;
    buttons->addWidget(m_ok, 0, 0);
    buttons->addWidget(cancel, 0, 1);
    buttons->addWidget(help, 0, 2);
    buttons->addWidget(m_setup, 1, 0);
    buttons->addWidget(m_previewButton, 1, 1);
    buttons->addWidget(font, 1, 2);
    buttons->addWidget(m_pdf, 2, 1);
    grid->addLayout(buttons, 2, 1);

    connect(m_ok, &QPushButton::clicked, this, &TFormImprim::OKBtnClick);
    connect(m_previewButton, &QPushButton::clicked, this, &TFormImprim::BtnPreviewClick);
    connect(m_pdf, &QPushButton::clicked, this, &TFormImprim::BtnPdfClick);
    connect(cancel, &QPushButton::clicked, this, &TFormImprim::CancelBtnClick);
    connect(m_setup, &QPushButton::clicked, this, &TFormImprim::BtnCfgImprClick);
    connect(font, &QPushButton::clicked, this, &TFormImprim::BtnFontClick);
    connect(help, &QPushButton::clicked, this, &TFormImprim::HelpBtnClick);

    // The font dialog's preset; the report keeps the template's fonts whatever is chosen.
    m_font = QFont(QStringLiteral("Times New Roman"));
    // Integer arithmetic: a resolution of 96 gives 1152 / 200 = 5 points, and 16 gives 192 / 200 =
    // 0, which is raised to 1 because Qt rejects a point size of zero.
    m_font.setPointSize(std::max(1, resolution * 12 / 200));
    refreshPrinter();
    if (!m_hasPrinter) {
        QApplication::beep();
    }
    UpdatePrintButtons();
}

// Defaulted here, where QPrinter and TPreview are complete types, as the unique_ptr members need.
// Members are destroyed in reverse order of declaration, so the preview goes before the printer
// its view uses, and before QWidget deletes the remaining children.
TFormImprim::~TFormImprim() = default;

QString TFormImprim::text(const char* name) const {
    // The caption is read at the time of the call, so a translation put on the hidden label takes
    // effect. An unknown name gives an empty text.
    const auto* label = findChild<QLabel*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    // A translated text keeps its line breaks written as "\n" in the language file.
    return label ? QString(label->text()).replace(QStringLiteral("\\n"), QStringLiteral("\n")) : QString();
}

void TFormImprim::setPrintQueue(std::shared_ptr<const PrintQueue> queue) {
    m_queue = std::move(queue);
    // Forgetting the name makes refreshPrinter start from the new queue's default instead of
    // keeping a printer that happens to be listed in both.
    m_printerName.clear();
    refreshPrinter();
    UpdatePrintButtons();
}

// Keeps the chosen printer while the queue still lists it, else takes the default, else the first:
// with A and B listed and C as default, A is taken. With an empty list m_printerName is left as it
// was, so the same printer is chosen again if it comes back.
void TFormImprim::refreshPrinter() {
    const QStringList printers = m_queue->printers();
    m_hasPrinter = !printers.isEmpty();
    if (m_hasPrinter && !printers.contains(m_printerName)) {
        const QString byDefault = m_queue->defaultPrinter();
        m_printerName = printers.contains(byDefault) ? byDefault : printers.first();
    }
    // Without a printer the report can still be previewed and written to a PDF file.
    m_printerLabel->setText(m_hasPrinter ? m_printerName : QStringLiteral("NO PRINTER"));
}

QString TFormImprim::printerName() const {
    return m_hasPrinter ? m_printerName : QString();
}

ReportParts TFormImprim::parts() const {
    return {m_header->isChecked(), m_disc->isChecked(), m_graph->isChecked(), m_table->isChecked()};
}

// Has to be called after a change to the boxes or to m_hasPrinter; it does not ask the queue
// itself. The hint on OK tells why it is disabled when no printer exists.
void TFormImprim::UpdatePrintButtons() {
    const bool any = parts().any();
    m_ok->setEnabled(any && m_hasPrinter);
    m_ok->setToolTip(m_hasPrinter ? textOf(m_texts, 173) : text("LabNoPrinter"));
    m_setup->setEnabled(m_hasPrinter);
    m_previewButton->setEnabled(any);
    m_pdf->setEnabled(any);
}

void TFormImprim::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    refreshPrinter();
    UpdatePrintButtons();
}

// The report and pictures are locals, lent to the callback for the call only; whoever needs them
// longer must copy them, as TPreview::setReport does. True means that a report was filled and
// handed on, not that printing or writing succeeded.
bool TFormImprim::SPBPreviewClick(const std::function<void(const ChartReport&, const ReportPictures&)>& use) {
    QApplication::restoreOverrideCursor();
    ChartReport report;
    ReportPictures pictures;
    if (!m_source.fill || !m_source.fill(parts(), m_zoom->value(), m_sizes, report, pictures)) {
        return false;
    }
    // The sizes of this run go to the next fill as its previous ones, even if printing then fails.
    m_sizes = report.sizes;
    use(report, pictures);
    if (m_source.chartShownAgain) {
        m_source.chartShownAgain();
    }
    return true;
}

bool TFormImprim::printReport(const ChartReport& report, const ReportPictures& pictures) {
    const auto render = [&](const QString& path) { return WriteReportPdf(path, report, pictures); };
    // "Print to file" chosen in the setup dialog writes the file named there.
    if (m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty()) {
        const QString error = render(m_printer->outputFileName());
        if (!error.isEmpty()) {
            m_errorBox(text("LabPdfNotWritten").arg(m_printer->outputFileName(), error));
        }
        return error.isEmpty();
    }
    // The report goes to the print system as a finished PDF, so that a job it refuses, or a printer that stops
    // with it, is known and told instead of the dialog closing as if it had printed.
    PrintJob job;
    job.printer = m_printerName;
    job.title = report.title;
    job.copies = m_printer->copyCount();
    // Every mode but DuplexNone, the automatic one included, asks for duplex; the binding edge is
    // not passed on.
    job.duplex = m_printer->duplex() != QPrinter::DuplexNone;
    // The wait cursor covers the hand-over only and is gone before a message box opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PrintOutcome outcome = PrintThroughQueue(*m_queue, job, render);
    QApplication::restoreOverrideCursor();
    const auto describe = [this](const JobEnd& end) {
        return DescribeJobEnd(end, [this](const char* key) { return text(key); });
    };
    // A refused job may carry an end, which is worded through the dialog's texts; otherwise the
    // outcome's own reason is shown. The two-argument arg fills both places in one pass, so a %2
    // inside a printer name is not replaced.
    if (!outcome.accepted) {
        m_errorBox(text("LabNotPrinted").arg(m_printerName, outcome.end ? describe(*outcome.end) : outcome.reason));
        return false;
    }
    // A job can still fail after the print system took it (a printer that stops, a job cancelled at the
    // printer): it is followed, and the operator is told when it ends without printing.
    if (!outcome.jobId.isEmpty()) {
        // As a child of the dialog the follower lasts as long as the dialog object, not just while
        // the dialog is shown.
        auto* follower = new PrintJobFollower(m_queue, m_printerName, outcome.jobId, m_following, this);
        // The printer name is captured by value because m_printerName may change before the job
        // ends.
        connect(follower, &PrintJobFollower::ended, this, [this, describe, printer = m_printerName](const JobEnd& end) {
            m_errorBox(text("LabNotPrinted").arg(printer, describe(end)));
        });
        follower->start();
    }
    return true;
}

void TFormImprim::OKBtnClick() {
    if (!m_hasPrinter) {
        return;
    }
    // The dialog stays open when the report did not reach the printer, so the operator can try again.
    bool printed = false;
    // The flag is needed because SPBPreviewClick also returns true when printReport failed. If
    // nothing could be filled it stays false, and the dialog stays open too.
    SPBPreviewClick([this, &printed](const ChartReport& r, const ReportPictures& p) { printed = printReport(r, p); });
    if (printed) {
        accept();
    }
}

void TFormImprim::BtnPreviewClick() {
    SPBPreviewClick([this](const ChartReport& r, const ReportPictures& p) {
        if (!m_preview) {
            m_preview = std::make_unique<TPreview>(m_texts, *m_printer, this);
            // Must come before setReport, which puts the hint on the print button when no print
            // step is given.
            m_preview->setNoPrinterHint(text("LabNoPrinter"));
        }
        m_printer->setFullPage(true);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        std::function<void()> print;
        if (m_hasPrinter) {
            // Printing from the preview runs the fill again, as a fresh run.
            print = [this] {
                SPBPreviewClick(
                    [this](const ChartReport& again, const ReportPictures& pictures) { printReport(again, pictures); });
            };
        }
        m_preview->setReport(r, p, std::move(print));
        m_preview->show();
    });
}

void TFormImprim::BtnPdfClick() {
    QString path = m_chooseFile ? m_chooseFile()
                                : QFileDialog::getSaveFileName(this, textOf(m_texts, 173), DialogStart({m_pdfFolder}),
                                                               text("LabPdfFiles"));
    if (path.isEmpty()) {
        return;
    }
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
    }
    SPBPreviewClick([&](const ChartReport& r, const ReportPictures& p) {
        const QString error = WriteReportPdf(path, r, p);
        if (!error.isEmpty()) {
            m_errorBox(text("LabPdfNotWritten").arg(path, error));
        }
    });
}

void TFormImprim::CancelBtnClick() {
    reject();
}

void TFormImprim::done(int result) {
    if (m_preview) {
        // Closed first because deleting a widget sends it no close event, and TPreview drops its
        // report there.
        m_preview->close();
        m_preview.reset();
    }
    QDialog::done(result);
}

void TFormImprim::BtnCfgImprClick() {
    // The setup dialog's own button prints: accepting it prints on the printer chosen there.
    if (m_printer->outputFormat() == QPrinter::NativeFormat) {
        m_printer->setPrinterName(m_printerName);
    }
    QPrintDialog dialog(m_printer.get(), this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // File output has no printer to take over, so the earlier choice stays. refreshPrinter then
    // replaces a name the queue does not list.
    if (accepted && m_printer->outputFormat() == QPrinter::NativeFormat && !m_printer->printerName().isEmpty()) {
        m_printerName = m_printer->printerName();
    }
    refreshPrinter();
    if (accepted) {
        // A print-to-file choice also goes this way; printReport tells it from a queued job by the
        // output format and file name.
        OKBtnClick();
    }
}

void TFormImprim::BtnFontClick() {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, m_font, this);
    if (ok) {
        m_font = chosen;
    }
}

void TFormImprim::HelpBtnClick() {
    if (m_source.showHelp) {
        m_source.showHelp(QStringLiteral("Idh_Imprimer"));
    }
}
