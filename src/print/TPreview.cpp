/*
 * Shows a copied report page by page in a QPrintPreviewWidget with paging, zoom and print buttons.
 * setReport stores the report and has the view repaint; the view calls back into paintRequested,
 * which draws with ReportPainter, and its previewChanged signal brings the page count. Page moves
 * go through goTo, which keeps m_page, the view and the buttons in step. setReport has to come
 * before each showing, because closing empties the report.
 */
#include "print/TPreview.h"

#include "activities/TextSource.h"
#include "print/PreviewPages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString textOf(const TextSource& texts, int number) {
    return QString::fromStdString(texts.text(number));
}

} // namespace

TPreview::TPreview(const TextSource& texts, QPrinter& printer, QWidget* parent)
    : QWidget(parent, Qt::Window), m_texts(texts) {
    setObjectName(QStringLiteral("Preview"));
    setWindowTitle(textOf(texts, 189));
    auto* bar = new QHBoxLayout;
    auto addButton = [&](const char* name, const QString& caption, int hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(textOf(texts, hint));
        bar->addWidget(b);
        return b;
    };
    QPushButton* m10 = addButton("BtnM10", QStringLiteral("<<"), 264);
    QPushButton* prev = addButton("BtnPrec", QStringLiteral("<"), 261);
    m_pagePanel = new QLabel(this);
    m_pagePanel->setObjectName(QStringLiteral("PanPage"));
    m_pagePanel->setFrameShape(QFrame::Panel);
    m_pagePanel->setMinimumWidth(90);
    m_pagePanel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pagePanel);
    QPushButton* next = addButton("BtnSuiv", QStringLiteral(">"), 262);
    QPushButton* p10 = addButton("BtnP10", QStringLiteral(">>"), 263);
    auto* zoomLabel = new QLabel(textOf(texts, 213), this);
    zoomLabel->setObjectName(QStringLiteral("Label2"));
    bar->addWidget(zoomLabel);
    m_zoom = new QSpinBox(this);
    m_zoom->setObjectName(QStringLiteral("SpinZoom"));
    m_zoom->setRange(10, 300);
    m_zoom->setSingleStep(10);
    m_zoom->setValue(100);
    bar->addWidget(m_zoom);
    QPushButton* zoom = addButton("BtnZoom", textOf(texts, 258), 258);
    QPushButton* width = addButton("BtnNorm", textOf(texts, 259), 259);
    QPushButton* whole = addButton("BtnPage", textOf(texts, 260), 260);
    QPushButton* print = addButton("BtnImpr", textOf(texts, 173), 173);
    QPushButton* close = addButton("BtnFerm", textOf(texts, 143), 143);
    bar->addStretch();

    m_view = new QPrintPreviewWidget(&printer, this);
    m_view->setObjectName(QStringLiteral("Visualise"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    resize(631, 426);

    for (QPushButton* b : {m10, prev, next, p10}) {
        connect(b, &QPushButton::clicked, this, &TPreview::BtnDeplaceClick);
    }
    for (QPushButton* b : {zoom, width, whole}) {
        connect(b, &QPushButton::clicked, this, &TPreview::BtnZoomClick);
    }
    connect(print, &QPushButton::clicked, this, &TPreview::BtnImprClick);
    connect(close, &QPushButton::clicked, this, &TPreview::BtnFermClick);
    connect(m_zoom, &QSpinBox::valueChanged, this, &TPreview::SpinZoomChange);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &TPreview::paintRequested);
    // Runs after the view has rebuilt its pages. The upper bound is at least 1 because std::clamp
    // needs a low bound not above the high one: page 0 of 0 gives 1.
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, [this] {
        m_pageCount = m_view->pageCount();
        m_page = std::clamp(m_view->currentPage(), 1, std::max(1, m_pageCount));
        UpdatePageInfo();
    });
}

// Looks the button up by object name, so the names used in this class must match those given in
// the constructor.
QPushButton* TPreview::button(const char* name) const {
    return findChild<QPushButton*>(QLatin1String(name));
}

void TPreview::setReport(const ChartReport& report, const ReportPictures& pictures, std::function<void()> print) {
    // Copied, because the caller's objects last only for its run. The copied pictures still point
    // at the same activity list, which must stay alive while pages can be painted.
    m_report = report;
    m_pictures = pictures;
    m_print = std::move(print);
    button("BtnImpr")->setEnabled(static_cast<bool>(m_print));
    if (!m_print) {
        button("BtnImpr")->setToolTip(m_noPrinterHint);
    }
    m_page = 1;
    m_pageCount = 0;
    // The view paints its pages within this call and signals previewChanged, whose handler sets
    // m_pageCount, so goTo below works with the new count.
    m_view->updatePreview();
    goTo(1);
}

void TPreview::paintRequested(QPrinter* printer) {
    // ReportPainter measures from the paper's corner, not from the corner of the printable area.
    printer->setFullPage(true);
    ReportPainter(m_report, m_pictures).paint(*printer);
}

QString TPreview::pageText() const {
    return textOf(m_texts, 121) + QStringLiteral(" %1 / %2").arg(m_page).arg(m_pageCount);
}

void TPreview::UpdatePageInfo() {
    m_pagePanel->setText(pageText());
    button("BtnM10")->setEnabled(previewpages::backEnabled(m_page));
    button("BtnPrec")->setEnabled(previewpages::backEnabled(m_page));
    button("BtnSuiv")->setEnabled(previewpages::onEnabled(m_page, m_pageCount));
    button("BtnP10")->setEnabled(previewpages::onEnabled(m_page, m_pageCount));
}

// Pages out of range are pulled in: with 3 pages, 0 becomes 1 and 9 becomes 3; with no pages the
// result is 1.
void TPreview::goTo(int page) {
    m_page = std::clamp(page, 1, std::max(1, m_pageCount));
    m_view->setCurrentPage(m_page);
    UpdatePageInfo();
}

void TPreview::BtnDeplaceClick() {
    const QObject* from = sender();
    if (from == button("BtnM10")) {
        goTo(previewpages::tenBack(m_page));
    } else if (from == button("BtnPrec")) {
        goTo(previewpages::back(m_page));
    } else if (from == button("BtnSuiv")) {
        goTo(previewpages::on(m_page, m_pageCount));
    } else if (from == button("BtnP10")) {
        goTo(previewpages::tenOn(m_page, m_pageCount));
    }
}

void TPreview::SpinZoomChange(int value) {
    // m_updating marks values set by code to show a zoom the view already has; acting on them
    // would turn a fit mode into a custom zoom. A typed 150 gives a factor of 1.5.
    if (m_updating || value < 10 || value > 300) {
        return;
    }
    m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_view->setZoomFactor(value / 100.0);
}

void TPreview::BtnZoomClick() {
    m_updating = true;
    const QObject* from = sender();
    if (from == button("BtnZoom")) {
        m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_view->setZoomFactor(1.0);
    } else if (from == button("BtnNorm")) {
        m_view->fitToWidth();
    } else {
        m_view->fitInView();
    }
    // A fitted factor of 0.634 shows as 63. One below 0.10 shows as 10, the spin box's minimum,
    // while the view keeps the real factor because m_updating stops SpinZoomChange.
    m_zoom->setValue(static_cast<int>(std::lround(m_view->zoomFactor() * 100)));
    m_updating = false;
}

void TPreview::BtnImprClick() {
    if (m_print) {
        m_print();
    }
    close();
}

void TPreview::BtnFermClick() {
    goTo(1);
    m_updating = true;
    m_zoom->setValue(100);
    m_updating = false;
    m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_view->setZoomFactor(1.0);
    close();
}

void TPreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every showing starts at page 1, zoom 100, however the last one was left.
    m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_view->setZoomFactor(1.0);
    goTo(1);
    m_updating = true;
    m_zoom->setValue(static_cast<int>(std::lround(m_view->zoomFactor() * 100)));
    m_updating = false;
    UpdatePageInfo();
    // A disabled button cannot take the focus, so it is given only when there is a page to move on
    // to.
    if (button("BtnSuiv")->isEnabled()) {
        button("BtnSuiv")->setFocus();
    }
}

// This also lets go of the bitmap and of the pointer to the activity list.
void TPreview::closeEvent(QCloseEvent* event) {
    // The preview forgets the report.
    m_report = ChartReport();
    m_pictures = ReportPictures();
    QWidget::closeEvent(event);
}
