#include "view/TFormDisk.h"

#include "engine/EngineState.h"
#include "engine/TDisque.h"
#include "view/CalibrationKeys.h"
#include "view/ChartPicture.h"
#include "view/ChartZoom.h"
#include "view/OverlayEditor.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPictureTop = 41;

} // namespace

TFormDisk::TFormDisk(EngineState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state),
      m_marks(state, m_canvas) {
    setObjectName(QStringLiteral("FormDisk"));
    setWindowTitle(QStringLiteral("Chart0 of 0"));

    m_toolbar = new ChartToolbar(this);
    hiddenLabel("LabelNext", QStringLiteral("Next Chart"));
    hiddenLabel("LabelBack", QStringLiteral("Previous Chart"));
    hiddenLabel("LabelShowNext", QStringLiteral("Rigth Click to show  next chart"));
    hiddenLabel("LabelShowBack", QStringLiteral("Rigth Click to show  previous chart"));
    hiddenLabel("LabelBitmapFile", QStringLiteral("File"));

    m_picture = new ChartPicture(this);
    m_picture->setObjectName(QStringLiteral("ImageFull"));
    m_picture->setImage(&m_canvas.image());
    m_picture->mouseDown = [this](QMouseEvent* e) { ImageFullMouseDown(e); };
    m_picture->mouseMove = [this](QMouseEvent* e) { ImageFullMouseMove(e); };
    m_picture->mouseUp = [this](QMouseEvent* e) { ImageFullMouseUp(e); };
    m_picture->doubleClick = [this](QMouseEvent* e) { ImageFullDblClick(e); };
    m_canvas.changed = [this] { m_picture->update(); };

    m_zoom = new ChartZoom(this);
    m_modification = new ModificationMode(state, *m_toolbar, m_marks, m_canvas, *m_picture, *this);
    connectParts();
}

void TFormDisk::connectParts() {
    connect(m_toolbar, &ChartToolbar::queueCommand, this, &TFormDisk::queueCommand);
    connect(m_toolbar, &ChartToolbar::invertToggled, this, &TFormDisk::invertToggled);
    connect(m_toolbar, &ChartToolbar::pointerEntered, this,
            [this] { emit helpKeywordChanged(QStringLiteral("idh_Bitmap")); });
    connect(m_toolbar, &ChartToolbar::okClicked, m_modification, &ModificationMode::confirm);
    connect(m_toolbar, &ChartToolbar::cancelClicked, m_modification, &ModificationMode::cancel);

    ModificationMode* m = m_modification;
    connect(m, &ModificationMode::rearViewCloseRequested, this, &TFormDisk::rearViewCloseRequested);
    connect(m, &ModificationMode::helpKeywordChanged, this, &TFormDisk::helpKeywordChanged);
    connect(m, &ModificationMode::activityWindowsCloseRequested, this, &TFormDisk::activityWindowsCloseRequested);
    connect(m, &ModificationMode::assignmentLocked, this, &TFormDisk::assignmentLocked);
    connect(m, &ModificationMode::drawingStateReset, this, &TFormDisk::drawingStateReset);
    connect(m, &ModificationMode::activitiesBeingEdited, this, &TFormDisk::activitiesBeingEdited);
    connect(m, &ModificationMode::chartModified, this, &TFormDisk::chartModified);
    connect(m, &ModificationMode::modificationConfirmed, this, &TFormDisk::modificationConfirmed);
    connect(m, &ModificationMode::modificationCancelled, this, &TFormDisk::modificationCancelled);
    connect(m, &ModificationMode::readAgainRequested, this, &TFormDisk::readAgainRequested);
    connect(m, &ModificationMode::resetRequested, this, &TFormDisk::ResetDrawingState);
}

QLabel* TFormDisk::hiddenLabel(const char* name, const QString& caption) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(QString::fromLatin1(name));
    l->hide();
    return l;
}

QString TFormDisk::labelText(const char* objectName) const {
    const auto* l = findChild<QLabel*>(QString::fromLatin1(objectName));
    return l ? l->text() : QString();
}

void TFormDisk::FormCreate(int screenHeight, const QRect& mainWindowFrame) {
    const int border = std::max(1, style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int h = screenHeight;
    // The client area: the screen's height less the title bar and frame the window manager adds.
    const int width = h - caption - kPictureTop;
    const int height = h - caption - 2 * border;
    setFixedSize(width, height);

    // The caption template: the texts before the first "0" and between the first and the second.
    const QString title = windowTitle();
    m_captionTemplate = title;
    const qsizetype first = title.indexOf(QLatin1Char('0'));
    const qsizetype second = first < 0 ? -1 : title.indexOf(QLatin1Char('0'), first + 1);
    m_captionPrefix = first < 0 ? title : title.left(first);
    m_captionMiddle = first < 0 ? QString() : title.mid(first + 1, second < 0 ? -1 : second - first - 1);

    m_toolbar->layOut(width, border);
    const int side = height - kPictureTop;
    m_picture->setGeometry(0, kPictureTop, side, side);
    m_canvas.resize(side, side);
    m_picture->setImage(&m_canvas.image());
    move(mainWindowFrame.right() + 1 + border, mainWindowFrame.top());
}

QSize TFormDisk::pictureSize() const {
    return m_picture->size();
}

void TFormDisk::setDisplayScale(float xs, float ys) {
    m_canvas.setScale(xs, ys);
}

void TFormDisk::setMarkedSpans(const std::vector<ConfidenceSpan>& spans) {
    if (!m_marks.setMarkedSpans(spans)) {
        return;
    }
    if (!IsInModificationMode() && !m_canvas.image().isNull()) {
        paintChart(m_state.chart(m_state.currentChart));
        redrawDialMarks();
    }
}

void TFormDisk::setChartCaption(int imageNumber, int imageCount, const QString& driver, const QString& vehicleWord,
                                const QString& vehicle, const QString& fileName) {
    QString caption = m_captionPrefix + QLatin1Char(' ') + QString::number(imageNumber) + m_captionMiddle +
                      QString::number(imageCount);
    caption += QStringLiteral(" - ") + driver + QStringLiteral(" - ") + vehicleWord + QStringLiteral(" : ") + vehicle;
    caption +=
        QStringLiteral(" ( ") + labelText("LabelBitmapFile") + QLatin1Char(' ') + fileName + QStringLiteral(" )");
    setWindowTitle(caption);
}

void TFormDisk::clearChartCaption() {
    setWindowTitle(m_captionTemplate);
}

void TFormDisk::ResetDrawingState() {
    m_tool.reset();
    m_modification->endDisplay();
    emit helpKeywordChanged(QStringLiteral("Idh_ModifWindow"));
    m_picture->unsetCursor();
    emit drawingStateReset();
    m_canvas.SetImagePenMode(ImageCanvas::PenMode::Copy);
    m_toolbar->hideEditDisplay();
}

void TFormDisk::startCalibration(bool assisted) {
    m_picture->setCursor(Qt::CrossCursor);
    m_tool.start(assisted, chartRadius());
    // Red, solid, no fill, and not-xor from the start, so that the first move takes the cross off exactly.
    m_marks.setMarkerPen();
    DrawCalibrationCross();
}

void TFormDisk::setNavigationHints(const QueueOptions& options) {
    m_toolbar->setNavigationHints(options, labelText("LabelNext"), labelText("LabelBack"), labelText("LabelShowNext"),
                                  labelText("LabelShowBack"));
}

void TFormDisk::showEvent(QShowEvent* event) {
    emit helpKeywordChanged(QStringLiteral("idh_ModifWindow"));
    QWidget::showEvent(event);
}

bool TFormDisk::calibrationKey(QKeyEvent* event) {
    if (!m_tool.active()) {
        return false;
    }
    const CalibrationKeyStep step =
        calibrationKeyStep({event->key(), event->type() == QEvent::KeyRelease, event->modifiers()}, m_tool.dragging(),
                           m_tool.cross(), m_canvas.xs(), m_canvas.ys(), 2 * m_state.settings.options.readRadius);
    switch (step.kind) {
    case CalibrationKeyStep::Kind::Press:
        pictureDown(Qt::LeftButton, step.at);
        return true;
    case CalibrationKeyStep::Kind::Move:
        pictureMove(Qt::LeftButton, step.at);
        return true;
    case CalibrationKeyStep::Kind::Release:
        pictureUp(Qt::LeftButton, step.at);
        return true;
    case CalibrationKeyStep::Kind::None:
        break;
    }
    return false;
}

void TFormDisk::ImageFullMouseDown(QMouseEvent* event) {
    pictureDown(event->button(), event->position().toPoint());
}

void TFormDisk::ImageFullMouseMove(QMouseEvent* event) {
    pictureMove(event->buttons(), event->position().toPoint());
}

void TFormDisk::ImageFullMouseUp(QMouseEvent* event) {
    pictureUp(event->button(), event->position().toPoint());
}

void TFormDisk::ImageFullDblClick(QMouseEvent* event) {
    EnterModificationMode();
    // The second click of the double-click already acts in modification mode: it selects or grabs.
    if (IsInModificationMode() && overlayEditor() != nullptr) {
        overlayEditor()->mouseDown(event->button(), event->position().toPoint());
    }
}

void TFormDisk::pictureDown(Qt::MouseButton button, QPoint at) {
    const bool modification = IsInModificationMode();
    if (m_zoomMode && !m_tool.active() && !modification) {
        m_marks.clearActivityMarker();
        ShowZoom(at.x(), at.y());
    }
    if (m_tool.active() && !modification) {
        m_tool.press();
        m_marks.setMarkerPen();
    } else if (modification && !m_tool.active() && overlayEditor() != nullptr) {
        overlayEditor()->mouseDown(button, at);
    }
}

void TFormDisk::pictureMove(Qt::MouseButtons, QPoint at) {
    emit helpKeywordChanged(QStringLiteral("idh_ModifWindow"));
    if (m_tool.active() && m_tool.dragging()) {
        DrawCalibrationCross();
        m_tool.moveTo(QPoint(static_cast<int>(std::trunc(at.x() / static_cast<double>(m_canvas.xs()))),
                             static_cast<int>(std::trunc(at.y() / static_cast<double>(m_canvas.ys())))));
        DrawCalibrationCross();
    } else if (IsInModificationMode() && overlayEditor() != nullptr) {
        overlayEditor()->mouseMove(at);
    } else if (m_zoomMode && m_zoom->isVisible()) {
        ShowZoom(at.x(), at.y());
    }
}

void TFormDisk::pictureUp(Qt::MouseButton button, QPoint at) {
    emit rearViewCloseRequested();
    if (m_tool.active()) {
        endCalibration();
    } else if (IsInModificationMode() && overlayEditor() != nullptr) {
        overlayEditor()->mouseUp(button, at);
    } else if (m_zoomMode) {
        m_zoom->hide();
    }
}

void TFormDisk::restoreChart() {
    ResetDrawingState();
    TDisque& chart = m_state.chart(m_state.currentChart);
    paintChart(chart);
    redrawDialMarks();
}

void TFormDisk::endCalibration() {
    emit readStateTouched();
    const CentreChoice choice = m_tool.release(chartRadius());
    DrawCalibrationCross();
    emit centreChosen(choice);
    ResetDrawingState();
    emit readStateTouched();
}

void TFormDisk::ShowZoom(int x, int y) {
    m_zoom->showAt(m_state.chart(m_state.currentChart), QPoint(x, y), m_picture->pos(), m_canvas.xs(), m_canvas.ys());
}
