#pragma once

#include "print/ChartReport.h"
#include "print/PrintQueue.h"
#include "print/ReportRun.h"

#include <QDialog>
#include <QFont>

#include <functional>
#include <memory>
#include <utility>

class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class QSpinBox;
class TPreview;
class TextSource;

// The print dialog: which parts of the chart report to produce, the printer, the zoom of the pictures; prints
// the current chart's report, shows it in the preview, or writes it to a PDF file the operator chooses.
class TFormImprim : public QDialog {
    Q_OBJECT
public:
    TFormImprim(const TextSource& texts, ReportSource source, int resolution, QWidget* parent = nullptr);
    ~TFormImprim() override;

    ReportParts parts() const;
    bool printerAvailable() const { return m_hasPrinter; }
    QString printerName() const;
    TPreview* preview() const { return m_preview.get(); }
    QPrinter& printer() { return *m_printer; }
    const QFont& chosenFont() const { return m_font; }
    // Where a PDF is written; the file dialog asks when none is preset (tests preset it).
    void setPdfTarget(std::function<QString()> chooseFile) { m_chooseFile = std::move(chooseFile); }
    // The print system the report is handed to; the system's printers and its lp command by default.
    void setPrintQueue(std::shared_ptr<const PrintQueue> queue);
    // Where the PDF file dialog opens (the user's home when it is missing).
    void setPdfFolder(QString folder) { m_pdfFolder = std::move(folder); }
    // How often and how long a job the print system accepted is followed.
    void setJobFollowing(PrintJobFollower::Timing timing) { m_following = timing; }
    // The message box of a failed PDF or print job; a warning box by default.
    void setErrorBox(std::function<void(const QString&)> box) { m_errorBox = std::move(box); }

    void UpdatePrintButtons();
    // However the dialog ends (OK, Cancel, Escape, its close button), the preview goes with it: the report it
    // shows belongs to the chart the dialog was opened for.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OKBtnClick();
    void BtnPreviewClick();
    void BtnPdfClick();
    void CancelBtnClick();
    void BtnCfgImprClick();
    void BtnFontClick();
    void HelpBtnClick();

private:
    // One run: fills the report of the current chart and hands it on; false when nothing could be filled.
    bool SPBPreviewClick(const std::function<void(const ChartReport&, const ReportPictures&)>& use);
    // False (the operator has been told) when the report did not reach the printer.
    bool printReport(const ChartReport& report, const ReportPictures& pictures);
    void refreshPrinter();
    // One of the texts the dialog puts together, in the language of its translation.
    QString text(const char* name) const;

    const TextSource& m_texts;
    ReportSource m_source;
    std::unique_ptr<QPrinter> m_printer;
    std::shared_ptr<const PrintQueue> m_queue;
    QString m_printerName;
    std::unique_ptr<TPreview> m_preview;
    std::function<QString()> m_chooseFile;
    QString m_pdfFolder;
    std::function<void(const QString&)> m_errorBox;
    PrintJobFollower::Timing m_following;
    PictureSizes m_sizes;
    QFont m_font;
    bool m_hasPrinter = false;

    QLabel* m_printerLabel = nullptr;
    QCheckBox* m_header = nullptr;
    QCheckBox* m_disc = nullptr;
    QCheckBox* m_graph = nullptr;
    QCheckBox* m_table = nullptr;
    QSpinBox* m_zoom = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_previewButton = nullptr;
    QPushButton* m_pdf = nullptr;
    QPushButton* m_setup = nullptr;
};
