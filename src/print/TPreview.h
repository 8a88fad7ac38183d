#pragma once

#include "print/ChartReport.h"
#include "print/ReportPainter.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QSpinBox;
class TextSource;

// The preview window: the report's pages in a page view with page buttons, zoom and printing.
class TPreview : public QWidget {
    Q_OBJECT
public:
    TPreview(const TextSource& texts, QPrinter& printer, QWidget* parent = nullptr);

    // Takes a filled report and shows its first page; `print` prints it on the dialog's printer (none: the
    // print button stays disabled).
    // The print button's hint when there is no printer to print on.
    void setNoPrinterHint(const QString& hint) { m_noPrinterHint = hint; }
    void setReport(const ChartReport& report, const ReportPictures& pictures, std::function<void()> print);
    int page() const { return m_page; }
    int pageCount() const { return m_pageCount; }
    QString pageText() const;
    QPrintPreviewWidget* view() const { return m_view; }
    QPushButton* button(const char* name) const;

    void UpdatePageInfo();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void BtnDeplaceClick();
    void SpinZoomChange(int value);
    void BtnZoomClick();
    void BtnImprClick();
    void BtnFermClick();

private:
    void paintRequested(QPrinter* printer);
    void goTo(int page);

    const TextSource& m_texts;
    QString m_noPrinterHint = QStringLiteral("No printer is installed");
    ChartReport m_report;
    ReportPictures m_pictures;
    std::function<void()> m_print;
    QPrintPreviewWidget* m_view = nullptr;
    QLabel* m_pagePanel = nullptr;
    QSpinBox* m_zoom = nullptr;
    int m_page = 1;
    int m_pageCount = 0;
    bool m_updating = false;
};
