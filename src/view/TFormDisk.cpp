/*
 * Shows the current chart scaled into a square picture and routes mouse and keys to one of three
 * uses: placing the centre with a cross, editing activities through an OverlayEditor, or a zoom
 * lens. Charts live in the EngineState; queue commands and results leave as signals. Modification
 * mode is on exactly while the current chart has an overlay: entering sets it, and confirm, cancel
 * and abort remove it. Marker and cross are drawn in not-xor, so each drawing needs a matching
 * second one to erase it. FormCreate sizes the canvas and has to come before any painting.
 */
#include "view/TFormDisk.h"

#include "activities/HalfMinutes.h"
#include "activities/TextSource.h"
#include "engine/EngineState.h"
#include "engine/TDisque.h"
#include "view/ButtonGlyphs.h"
#include "view/ChartPicture.h"
#include "view/OverlayEditor.h"
#include "view/TFormActParm.h"
#include "view/TFormMultiAct.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// std::lround, used for the span arcs, rounds halves away from zero instead.
int roundToInt(double v) {
    return static_cast<int>(std::nearbyint(v));
}

constexpr int kToolbarHeight = 40;
constexpr int kPictureTop = 41;
constexpr int kZoomSide = 200;
// Red sits in the low byte here, the reverse of Qt's own QRgb order.
constexpr std::uint32_t kRed = 0x0000FF;

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    ButtonGlyphs::apply(b, false);
    return b;
}

} // namespace

TFormDisk::TFormDisk(EngineState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state) {
    setObjectName(QStringLiteral("FormDisk"));
    setWindowTitle(QStringLiteral("Chart0 of 0"));

    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("ToollBarPanel"));
    m_buttons[Back] =
        makeButton(m_toolbar, "BtnBack", QStringLiteral("< &Back"), QStringLiteral("Previous Bitmap file"));
    m_buttons[Next] = makeButton(m_toolbar, "BtnNext", QStringLiteral("&Next >"), QStringLiteral("Next Bitmap file"));
    m_buttons[Accept] = makeButton(m_toolbar, "BtnAccept", QStringLiteral("&Save and Next"),
                                   QStringLiteral("Save datas and load next bitmap file"));
    m_buttons[Delete] = makeButton(m_toolbar, "BtnDelete", QStringLiteral("&Delete and Next"),
                                   QStringLiteral("Delete this bitmap file and load next bitmap file"));
    m_buttons[Refresh] = makeButton(m_toolbar, "BtnRefresh", QStringLiteral("&Refresh"),
                                    QStringLiteral("Refresh the list of bitmapf files yo can load new scanned charts"));
    // Refresh is left enabled; the other four wait until setQueueButtons is told what the queue
    // allows.
    for (int i = Back; i <= Delete; ++i) {
        m_buttons[i]->setEnabled(false);
    }
    m_ok = makeButton(m_toolbar, "OKBtn", QStringLiteral("O&K"), QString());
    m_cancel = makeButton(m_toolbar, "CancelBtn", QStringLiteral("&Cancel"), QString());
    m_ok->hide();
    m_cancel->hide();

    m_reportPanel = new QWidget(m_toolbar);
    m_reportPanel->setObjectName(QStringLiteral("ReportPanel"));
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    // x runs along the panel: the name stands at 2 with a width of 110, the start time at 114, the
    // "_" at 176 and the end time at 238, which leaves 300 as the panel's width.
    int x = 2;
    for (const auto& [name, caption] : {std::pair{"LabelNomActi", "la"}, std::pair{"LabelDActi", "ld"},
                                        std::pair{"Label1", "_"}, std::pair{"LabelFActi", "Lf"}}) {
        auto* l = new QLabel(QString::fromLatin1(caption), m_reportPanel);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(bold);
        l->setGeometry(x, 10, 60, 20);
        x += 62;
        const QString n = QString::fromLatin1(name);
        if (n == QLatin1String("LabelNomActi")) {
            m_labelName = l;
            l->setFixedWidth(110);
            x += 50;
        } else if (n == QLatin1String("LabelDActi")) {
            m_labelStart = l;
        } else if (n == QLatin1String("LabelFActi")) {
            m_labelEnd = l;
        }
    }
    m_reportPanel->resize(x, kToolbarHeight);
    m_reportPanel->hide();

    m_toolbarMulti = new QWidget(m_toolbar);
    m_toolbarMulti->setObjectName(QStringLiteral("ToollBarPanelMulti"));
    // Room for the box and the apply button; it stands left of the report panel, whose end time it would
    // otherwise cover.
    m_toolbarMulti->resize(4 + 120 + 4 + 30 + 4, kToolbarHeight);
    m_checkMulti = new QCheckBox(QStringLiteral("MultiSelect"), m_toolbarMulti);
    m_checkMulti->setObjectName(QStringLiteral("CheckMulti"));
    m_checkMulti->setGeometry(4, 10, 120, 20);
    auto* multiSelect = makeButton(m_toolbarMulti, "BtnMultiSelect", QString(), QStringLiteral("Create Activity"));
    auto* deselect = makeButton(m_toolbarMulti, "BtnDeselect", QString(), QStringLiteral("Delete Activity"));
    multiSelect->hide();
    deselect->hide();
    m_toolbarMulti->hide();
    m_multiApply = makeButton(m_toolbar, "BtnMultiApply", QStringLiteral("..."), QString());
    m_multiApply->setEnabled(false);
    m_multiApply->hide();
    m_panelInvert = new QWidget(m_toolbar);
    m_panelInvert->setObjectName(QStringLiteral("PanelInvert"));
    m_checkInvert = new QCheckBox(QStringLiteral("Invert Colors"), m_panelInvert);
    m_checkInvert->setObjectName(QStringLiteral("CheckInvert"));
    m_checkInvert->setGeometry(4, 10, 150, 20);
    m_panelInvert->resize(160, kToolbarHeight);
    m_panelInvert->hide();

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenuAct"));
    // Names and order both matter. ensureEditor finds the actions by these object names, and
    // setEditingSetup hands out the language texts by position in the menu.
    for (const auto& [name, caption] : {std::pair{"Insrer1", "Insérer"}, std::pair{"Modifier1", "Modifier"},
                                        std::pair{"Supprimer1", "Supprimer"}, std::pair{"DbutJour1", "Début Jour"}}) {
        QAction* a = m_popup->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
    }

    // These labels are never shown by this class. They hold texts that labelText looks up by
    // object name for the tool tips and the window caption; a name it can't find gives an empty
    // string.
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

    m_zoom = new ChartPicture(this);
    m_zoom->setObjectName(QStringLiteral("Zoom"));
    m_zoom->resize(kZoomSide, kZoomSide);
    // The lens is centred on the pointer, so mouse events have to pass through it to reach the
    // picture, which moves and hides it.
    m_zoom->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_zoomImage = QImage(kZoomSide, kZoomSide, QImage::Format_RGB32);
    m_zoom->setImage(&m_zoomImage);
    m_zoom->hide();

    connect(m_buttons[Back], &QPushButton::clicked, this, &TFormDisk::BtnBackClick);
    connect(m_buttons[Next], &QPushButton::clicked, this, &TFormDisk::BtnNextClick);
    connect(m_buttons[Accept], &QPushButton::clicked, this, &TFormDisk::BtnAcceptClick);
    connect(m_buttons[Delete], &QPushButton::clicked, this, &TFormDisk::BtnDeleteClick);
    connect(m_buttons[Refresh], &QPushButton::clicked, this, &TFormDisk::BtnRefreshClick);
    connect(m_ok, &QPushButton::clicked, this, &TFormDisk::OKBtnClick);
    connect(m_cancel, &QPushButton::clicked, this, &TFormDisk::CancelBtnClick);
    connect(m_checkMulti, &QCheckBox::clicked, this, &TFormDisk::CheckMultiClick);
    connect(m_multiApply, &QPushButton::clicked, this, &TFormDisk::BtnMultiApplyClick);
    connect(m_checkInvert, &QCheckBox::clicked, this, &TFormDisk::CheckInvertClick);
    for (QPushButton* b : m_buttons) {
        b->installEventFilter(this);
    }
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

bool TFormDisk::invertColours() const {
    return m_checkInvert->isChecked();
}

void TFormDisk::FormCreate(int screenHeight, const QRect& mainWindowFrame) {
    const int border = std::max(1, style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int h = screenHeight;
    // The client area: the screen's height less the title bar and frame the window manager adds.
    const int width = h - caption - kPictureTop;
    const int height = h - caption - 2 * border;
    setFixedSize(width, height);
    m_toolbar->setGeometry(0, 0, width - 4 * border, kToolbarHeight);

    // The caption template: the texts before the first "0" and between the first and the second.
    const QString title = windowTitle();
    m_captionTemplate = title;
    // For "Chart0 of 0" the prefix is "Chart" and the middle " of ", from which setChartCaption
    // makes "Chart 3 of 12" and so on. Without a "0" the whole title is the prefix. The current
    // window title is the source, so this has to run before a chart's caption is set.
    const qsizetype first = title.indexOf(QLatin1Char('0'));
    const qsizetype second = first < 0 ? -1 : title.indexOf(QLatin1Char('0'), first + 1);
    m_captionPrefix = first < 0 ? title : title.left(first);
    m_captionMiddle = first < 0 ? QString() : title.mid(first + 1, second < 0 ? -1 : second - first - 1);

    const int toolbarWidth = m_toolbar->width();
    m_cancel->resize(80, 30);
    m_ok->resize(80, 30);
    m_cancel->move(toolbarWidth - 2 * border - m_cancel->width(), 5);
    m_ok->move(m_cancel->x() - 5 - m_ok->width(), 5);
    m_reportPanel->move(m_ok->x() - 5 - m_reportPanel->width(), 0);
    m_toolbarMulti->move(std::max(0, m_reportPanel->x() - 5 - m_toolbarMulti->width()), 0);
    m_panelInvert->move(m_toolbarMulti->pos());
    m_multiApply->resize(30, 30);
    // The apply button is a child of the toolbar, laid over the right end of the multi-select
    // panel: 162 - 30 puts it 132 from the panel's left edge, clear of the check box that ends at
    // 124. Hiding the panel therefore doesn't hide the button.
    m_multiApply->move(m_toolbarMulti->x() + m_toolbarMulti->width() - m_multiApply->width(), 5);

    // Three buttons of width w and two of 1.25 w make 5.5 w, and 24 is six gaps of 4. With a width
    // of 1009, w is 985 x 10 / 55 = 179 and the wide ones are 223; buttons and gaps then take
    // 1007, so rounding down keeps the row inside.
    const int w = ((width - 24) * 10) / 55;
    const int wide = static_cast<int>(std::trunc(w * 125 / 100.0));
    int left = 4;
    for (int i = Back; i <= Refresh; ++i) {
        const int bw = i == Accept || i == Delete ? wide : w;
        m_buttons[i]->setGeometry(left, 5, bw, 30);
        left += bw + 4;
    }

    // The picture is square, taken from the height left below the toolbar. A screen height of 1080
    // with a caption of 30 and a border of 1 gives a window of 1009 x 1048 and a side of 1007.
    const int side = height - kPictureTop;
    m_picture->setGeometry(0, kPictureTop, side, side);
    m_canvas.resize(side, side);
    m_picture->setImage(&m_canvas.image());
    m_toolbarMulti->hide();
    // QRect::right() is the last column inside the rectangle, so 1 is added to stand beside the
    // main window.
    move(mainWindowFrame.right() + 1 + border, mainWindowFrame.top());
}

QSize TFormDisk::pictureSize() const {
    return m_picture->size();
}

void TFormDisk::setDisplayScale(float xs, float ys) {
    m_canvas.setScale(xs, ys);
}

// Takes the letter after the '&' as the button's key and puts a dot in place of the '&': "< &Back"
// gives B and "< .Back". Run it once after the captions are set, because a second run finds no '&'
// and clears the letters again.
void TFormDisk::SetToolbarAccelerators() {
    for (int i = Back; i < ToolbarButtonCount; ++i) {
        QString caption = m_buttons[i]->text();
        const qsizetype amp = caption.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < caption.size()) {
            m_letters.letters[static_cast<std::size_t>(i)] = caption.at(amp + 1);
            // The letter works with Ctrl, not Alt: the button shows no mnemonic.
            caption[amp] = QLatin1Char('.');
            m_buttons[i]->setText(caption);
        } else {
            m_letters.letters[static_cast<std::size_t>(i)] = QChar();
        }
    }
}

// In chart pixels, not picture pixels. It is taken from chart 1 whichever chart is current, and
// from the crop radius while that chart has no display bitmap.
int TFormDisk::chartRadius() const {
    const TDisque& chart = m_state.chart(1);
    return chart.displayBitmap.isEmpty() ? m_state.cropRadius : chart.displayBitmap.width() / 2;
}

bool TFormDisk::IsInModificationMode() const {
    return m_state.chart(m_state.currentChart).overlay() != nullptr;
}

// Replaces the whole picture, so the marker, clock dial and reading range go with it. The chart's
// flags for the last two aren't touched here: a caller either clears them, as showPlainChart does,
// or calls redrawDialMarks. It draws straight into the canvas image and must ask the picture for
// the repaint itself.
void TFormDisk::paintChart(const TDisque& chart) {
    QImage& target = m_canvas.image();
    if (chart.displayBitmap.isEmpty()) {
        target.fill(Qt::white);
    } else {
        // This QImage only wraps the bitmap's memory without copying it, so it must not outlive
        // the chart's bitmap; here it is gone when the block ends.
        const QImage source(reinterpret_cast<const uchar*>(chart.displayBitmap.data()), chart.displayBitmap.width(),
                            chart.displayBitmap.height(), chart.displayBitmap.bytesPerLine(), QImage::Format_RGB32);
        QPainter p(&target);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(target.rect(), source);
        if (!m_markedSpans.empty()) {
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            drawSpanMarks(p, chart, target.width() / static_cast<double>(chart.displayBitmap.width()),
                          target.height() / static_cast<double>(chart.displayBitmap.height()));
        }
    }
    // The picture is clean: no marker is left to take off.
    m_markerShown = false;
    m_picture->update();
}

void TFormDisk::drawSpanMarks(QPainter& p, const TDisque& chart, double xs, double ys) const {
    // Time t lies at 180 - t x 360 / 2880 degrees (00:00 at 9 o'clock, clockwise), moved by the chart's offset.
    const TachographType* type = m_state.settings.tachograph(chart.tachographType);
    // An unknown tachograph type, or one without an outer limit, falls back to 0.6 of the chart's
    // radius: with R = 600 that is 360, less 12, so the arc runs at 348.
    const double R = chart.displayBitmap.width() / 2.0;
    // Inside the activity band's outer limit, beyond the strokes; orange, which no activity is drawn in.
    const double radius = (type != nullptr && type->activityOuter > 0 ? type->activityOuter : R * 0.6) - 12.0;
    const QRectF box((R - radius) * xs, (R - radius) * ys, 2 * radius * xs, 2 * radius * ys);
    QPen pen(QColor(255, 128, 0));
    pen.setWidthF(std::max(4.0, 16.0 * xs));
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const ConfidenceSpan& span : m_markedSpans) {
        const int from = span.start + chart.timeOffset;
        // 12 half-minutes are 6 minutes, or 1.5 degrees of the dial.
        const int length = std::max(span.end - span.start, 12); // a short span stays visible
        // drawArc counts from 3 o'clock, counterclockwise and in sixteenths of a degree, hence the
        // negative sweep for a clockwise span and the factor 16. A span from 06:00 (720) to 09:00
        // (1080) with no offset starts at 180 - 90 = 90 degrees, the top, passed as 1440, and
        // sweeps -45 degrees, passed as -720.
        const double startAngle = 180.0 - from * 360.0 / kHalfMinutesPerDay;
        const double sweep = -length * 360.0 / kHalfMinutesPerDay;
        p.drawArc(box, static_cast<int>(std::lround(startAngle * 16)), static_cast<int>(std::lround(sweep * 16)));
    }
}

void TFormDisk::setMarkedSpans(const std::vector<ConfidenceSpan>& spans) {
    if (spans == m_markedSpans) {
        return;
    }
    m_markedSpans = spans;
    // During an edit, or before the canvas has an image, the spans are only stored; the next
    // paintChart draws them. A repaint now would wipe the overlay's drawing.
    if (!IsInModificationMode() && !m_canvas.image().isNull()) {
        paintChart(m_state.chart(m_state.currentChart));
        redrawDialMarks();
    }
}

void TFormDisk::showPlainChart(TDisque& chart) {
    paintChart(chart);
    chart.clockDialShown = false;
    chart.readingRangeShown = false;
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

// Puts back the interaction state only: tool, cursor, pen mode and the editing controls. It
// neither repaints nor removes an overlay, so callers do that themselves where it is needed.
void TFormDisk::ResetDrawingState() {
    m_tool.reset();
    m_modificationDisplay = false;
    emit helpKeywordChanged(QStringLiteral("Idh_ModifWindow"));
    m_picture->unsetCursor();
    emit drawingStateReset();
    m_canvas.SetImagePenMode(ImageCanvas::PenMode::Copy);
    m_reportPanel->hide();
    m_cancel->hide();
    m_ok->hide();
}

// Not-xor gives the old pixels back when the same shape is drawn twice with the same colour and
// width. The drawing methods for the marker and the cross don't set the pen themselves, so this
// has to be called before them.
void TFormDisk::SetMarkerPen() {
    m_canvas.setPenWidth(1);
    m_canvas.SetImagePenColour(kRed);
    m_canvas.SetImageStyles(ImageCanvas::Style::Solid, ImageCanvas::Style::Clear);
    m_canvas.SetImagePenMode(ImageCanvas::PenMode::NotXor);
}

void TFormDisk::DrawActivityMarker(int p1, int p2) {
    // Drawn in not-xor: a second drawing at the same place takes it off.
    m_markerShown = !(m_markerShown && p1 == m_markerP1 && p2 == m_markerP2);
    m_markerP1 = p1;
    m_markerP2 = p2;
    const int R = chartRadius();
    const int r = R - roundToInt(m_state.resolution * 0.1);
    // Time runs clockwise from 9 o'clock while the pie's angles run the other way, so the end time
    // gives the start angle. From 06:00 (720) to 12:00 (1440), a is 90 and b is 180, which makes a
    // pie from e = 0 to f = 90. When both round to the same degree, f gets one more so that a
    // short activity can still be seen.
    const int b = roundToInt(p2 / static_cast<double>(kHalfMinutesPerDay) * 360.0);
    int e = 180 - b;
    const int a = roundToInt(p1 / static_cast<double>(kHalfMinutesPerDay) * 360.0);
    int f = 180 - a + (a == b ? 1 : 0);
    if (e < 0) {
        e += 360;
    }
    // An end at 0 becomes 360, unlike a start at 0: 12:00 to 18:00 gives e = 270 and f = 360, one
    // piece instead of a split with an empty second part.
    if (f <= 0) {
        f += 360;
    }
    // The pie crosses 3 o'clock and is drawn in two parts. From 10:00 (1200) to 14:00 (1680), e is
    // 330 and f is 30, so the parts are 330 to 360 and 0 to 30.
    if (e >= f) {
        m_canvas.DrawImagePie(R, R, e, 360, r);
        m_canvas.DrawImagePie(R, R, 0, f, r);
    } else {
        m_canvas.DrawImagePie(R, R, e, f, r);
    }
}

// Draws the remembered marker a second time at the same place. That erases it, and
// DrawActivityMarker then sets m_markerShown back to false.
void TFormDisk::ClearActivityMarker() {
    if (m_markerShown) {
        SetMarkerPen();
        DrawActivityMarker(m_markerP1, m_markerP2);
    }
}

// The circle radii scale with the resolution: at 600 they are 189 and 525 chart pixels. Calling
// this again without moving the cross takes it off.
void TFormDisk::DrawCalibrationCross() {
    const int dpi = m_state.resolution;
    const int x = m_tool.cross().x();
    const int y = m_tool.cross().y();
    m_canvas.DrawImageCircle(x, y, roundToInt(dpi * 0.315));
    m_canvas.DrawImageCircle(x, y, roundToInt(dpi * 0.875));
    m_canvas.DrawImageLine(x - 10, y, x + 10, y);
    m_canvas.DrawImageLine(x, y - 10, x, y + 10);
}

void TFormDisk::drawBandCircles(const TachographType& type, bool distance) {
    SetMarkerPen();
    const int R = chartRadius();
    m_canvas.DrawImageCircle(R, R, distance ? type.distanceInner : type.activityInner);
    m_canvas.DrawImageCircle(R, R, distance ? type.distanceOuter : type.activityOuter);
}

void TFormDisk::startCalibration(bool assisted) {
    m_picture->setCursor(Qt::CrossCursor);
    m_tool.start(assisted, chartRadius());
    // Red, solid, no fill, and not-xor from the start, so that the first move takes the cross off exactly.
    SetMarkerPen();
    DrawCalibrationCross();
}

DialMarks TFormDisk::dialMarks(TDisque& chart) const {
    return DialMarks{chart.clockDialShown, chart.readingRangeShown, chart.timeOffset, chart.dayStart, chart.dayEnd};
}

ClockDial::Geometry TFormDisk::dialGeometry() const {
    return ClockDial::Geometry{chartRadius(), m_state.resolution, m_state.settings.colours.background,
                               m_state.settings.colours.around};
}

void TFormDisk::DrawClockDial() {
    TDisque& chart = m_state.chart(m_state.currentChart);
    m_dial.DrawClockDial(m_canvas, dialGeometry(), dialMarks(chart));
}

// The flags are cleared before drawing, so that the dial code starts as on a chart without marks.
// With the clock dial shown, only DrawClockDial is called and the range flag is left to it.
void TFormDisk::redrawDialMarks() {
    TDisque& chart = m_state.chart(m_state.currentChart);
    // The repaint wiped them while the flags still say shown: draw them afresh.
    if (chart.clockDialShown) {
        chart.clockDialShown = false;
        chart.readingRangeShown = false;
        DrawClockDial();
    } else if (chart.readingRangeShown) {
        chart.readingRangeShown = false;
        m_dial.DrawReadingRange(m_canvas, dialGeometry(), dialMarks(chart));
    }
}

void TFormDisk::setEditingSetup(const EditingSetup& setup) {
    m_editing = setup;
    if (setup.texts == nullptr) {
        return;
    }
    // The editing controls' language texts: the popup items, Cancel, MultiSelect and the apply hint.
    const auto text = [&setup](int number) { return QString::fromStdString(setup.texts->text(number)); };
    const QList<QAction*> items = m_popup->actions();
    const int itemTexts[] = {160, 161, 206, 162};
    // The numbers follow the order in which the constructor added the actions: insert, modify,
    // delete, day start. The double limit keeps the loop inside the shorter of the two lists.
    for (qsizetype i = 0; i < items.size() && i < qsizetype(std::size(itemTexts)); ++i) {
        items[i]->setText(text(itemTexts[i]));
    }
    m_cancel->setText(text(158));
    m_checkMulti->setText(text(34));
    m_multiApply->setToolTip(text(35));
}

// Consumption is missing here because it depends on the chart: EnterModificationMode passes it to
// the activity dialog each time an edit begins.
ActivityDialogSetup TFormDisk::activityDialogSetup() const {
    ActivityDialogSetup dialogs;
    dialogs.texts = m_editing.texts;
    dialogs.colours = m_editing.colours;
    dialogs.kmEntry = m_editing.kmEntry;
    dialogs.help = m_editing.help;
    dialogs.warn = m_editing.warn;
    return dialogs;
}

// Editor and dialogs are made at the first edit, reused for later charts and deleted with this
// window as their parent. They take the editing setup as it is at that moment, so setEditingSetup
// has to come first; a later call changes the controls of this window but not the dialogs already
// made.
void TFormDisk::ensureEditor() {
    if (m_editor != nullptr) {
        return;
    }
    const ActivityDialogSetup dialogs = activityDialogSetup();
    m_actParm = new TFormActParm(dialogs, this);
    m_multiAct = new TFormMultiAct(dialogs, this);
    OverlayEditor::Controls c;
    c.canvas = &m_canvas;
    c.picture = m_picture;
    c.name = m_labelName;
    c.start = m_labelStart;
    c.end = m_labelEnd;
    c.reportPanel = m_reportPanel;
    c.ok = m_ok;
    c.cancel = m_cancel;
    c.multiApply = m_multiApply;
    c.popup = m_popup;
    c.insert = m_popup->findChild<QAction*>(QStringLiteral("Insrer1"));
    c.modify = m_popup->findChild<QAction*>(QStringLiteral("Modifier1"));
    c.remove = m_popup->findChild<QAction*>(QStringLiteral("Supprimer1"));
    c.dayStart = m_popup->findChild<QAction*>(QStringLiteral("DbutJour1"));
    m_editor = new OverlayEditor(c, *m_actParm, m_editing.texts, this);
    m_editor->setQuestion(m_editing.ask);
    connect(m_editor, &OverlayEditor::edited, this, &TFormDisk::activitiesBeingEdited);
    connect(m_editor, &OverlayEditor::chartModified, this, &TFormDisk::chartModified);
    connect(m_editor, &OverlayEditor::failed, this, [this](const QString&) { AbortModification(); });
    // setChecked doesn't emit clicked, so CheckMultiClick isn't run and the editor gets no second
    // notice of what it has just reported.
    connect(m_editor, &OverlayEditor::multiSelectEnded, this, [this] { m_checkMulti->setChecked(false); });
}

void TFormDisk::EnterModificationMode() {
    emit rearViewCloseRequested();
    // Without the callback, or when it says no chart is loaded, the request ends here with the
    // queue buttons still in place.
    if (!m_editing.chartLoaded || !m_editing.chartLoaded()) {
        return;
    }
    ensureEditor();
    for (QPushButton* b : m_buttons) {
        b->hide();
    }
    m_toolbarMulti->show();
    m_multiApply->setVisible(m_checkMulti->isChecked());
    emit assignmentLocked(true);
    // The marker has to come off while the pixels under it are unchanged. Once the overlay has
    // drawn over them, a second not-xor drawing wouldn't bring them back.
    ClearActivityMarker();
    // A second double-click during an edit stops here, so the running overlay isn't replaced and
    // the changes made so far stay.
    if (IsInModificationMode()) {
        return;
    }
    TDisque& chart = m_state.chart(m_state.currentChart);
    try {
        m_modificationDisplay = true;
        emit helpKeywordChanged(QStringLiteral("Idh_ModifWindow"));
        emit activityWindowsCloseRequested();
        if (chart.clockDialShown) {
            DrawClockDial();
        } else if (chart.readingRangeShown) {
            chart.readingRangeShown = false;
            m_dial.DrawReadingRange(m_canvas, dialGeometry(), dialMarks(chart));
        }
        const int r = chartRadius();
        // Centre and radii are in chart pixels, and xs and ys lead to the picture. The ring is as
        // wide as the one DrawActivityMarker uses: with a radius of 600 at resolution 600 it runs
        // from 540 to 600.
        OverlayGeometry g;
        g.cx = g.cy = r;
        g.xs = m_canvas.xs();
        g.ys = m_canvas.ys();
        g.outerRadius = static_cast<std::int16_t>(r);
        g.innerRadius = static_cast<std::int16_t>(r - roundToInt(m_state.resolution * 0.1));
        g.minDuration = chart.accuracy;
        g.timeOffset = static_cast<std::uint16_t>(chart.timeOffset);
        TCamembert::Options options;
        options.colours = m_editing.colours;
        options.multiActivityChange = m_editing.multiActivityChange;
        m_actParm->setChartHasConso(chart.hasConso);
        // Storing the overlay is what switches the mode on, so begin has to succeed first. If it
        // throws, the chart still has no overlay when AbortModification runs.
        chart.setOverlay(m_editor->begin(g, m_state.activityList(m_state.currentChart), options));
        m_checkMulti->setChecked(false);
        m_multiApply->setEnabled(false);
        m_multiApply->hide();
        emit drawingStateReset();
        emit activitiesBeingEdited();
    } catch (const std::exception&) {
        AbortModification();
    }
}

void TFormDisk::leaveModificationToolbar() {
    m_toolbarMulti->hide();
    m_multiApply->hide();
    for (QPushButton* b : m_buttons) {
        b->show();
    }
}

// Without an overlay this only unlocks the assignment and resets the tools. Otherwise the editor
// writes into the current chart's activity list first, then the overlay is removed, and only then
// is the confirmation announced, so that listeners find the chart out of modification mode. If a
// step throws, the edit is dropped and a new reading is requested.
void TFormDisk::ConfirmModification() {
    emit assignmentLocked(false);
    if (!IsInModificationMode()) {
        ResetDrawingState();
        return;
    }
    TDisque& chart = m_state.chart(m_state.currentChart);
    try {
        m_checkMulti->setChecked(false);
        m_editor->confirm(m_state.activityList(m_state.currentChart));
        chart.setOverlay(nullptr);
        emit drawingStateReset();
        emit modificationConfirmed();
    } catch (const std::exception&) {
        AbortModification();
        emit readAgainRequested();
    }
    leaveModificationToolbar();
    ResetDrawingState();
}

void TFormDisk::CancelModification() {
    // Answering no leaves the edit running with nothing changed. Without a question callback the
    // edit is cancelled straight away.
    if (m_editing.ask && !m_editing.ask(209)) {
        return;
    }
    emit assignmentLocked(false);
    TDisque& chart = m_state.chart(m_state.currentChart);
    try {
        m_checkMulti->setChecked(false);
        if (m_editor != nullptr) {
            m_editor->cancel();
        }
        chart.setOverlay(nullptr);
        emit modificationCancelled();
    } catch (const std::exception&) {
        AbortModification();
    }
    leaveModificationToolbar();
    ResetDrawingState();
}

// The editor lets go of its work before the overlay is taken from the chart. The dial flag is read
// before showPlainChart, which clears it, so the dial can be drawn again on the fresh picture.
void TFormDisk::AbortModification() {
    if (m_editor != nullptr) {
        m_editor->discard();
    }
    TDisque& chart = m_state.chart(m_state.currentChart);
    chart.setOverlay(nullptr);
    const bool dial = chart.clockDialShown;
    showPlainChart(chart);
    if (dial) {
        DrawClockDial();
    }
    ResetDrawingState();
}

bool TFormDisk::overlayKey(QKeyEvent* event) {
    return IsInModificationMode() && m_editor != nullptr && m_editor->keyPress(event);
}

void TFormDisk::editedActivities(TRecap& target) const {
    if (m_editor != nullptr) {
        m_editor->copyActivities(target);
    }
}

void TFormDisk::CheckMultiClick() {
    if (m_editor == nullptr || !IsInModificationMode()) {
        return;
    }
    const bool on = m_checkMulti->isChecked();
    m_editor->setMultiSelect(on);
    // Switching on leaves the apply button to the editor, which received it among its controls;
    // switching off takes it away here.
    if (!on) {
        m_multiApply->setEnabled(false);
        m_multiApply->hide();
    }
}

void TFormDisk::BtnMultiApplyClick() {
    // The modal test stands last because it beeps: a click that would do nothing anyway stays
    // silent.
    if (m_editor == nullptr || !IsInModificationMode() || refusedUnderModalDialog()) {
        return;
    }
    m_editor->applyMulti(*m_multiAct);
    m_multiApply->setEnabled(false);
    m_checkMulti->setChecked(false);
}

void TFormDisk::setQueueButtons(bool back, bool next, bool accept, bool deleteNext, bool refresh) {
    m_buttons[Back]->setEnabled(back);
    m_buttons[Next]->setEnabled(next);
    m_buttons[Accept]->setEnabled(accept);
    m_buttons[Delete]->setEnabled(deleteNext);
    m_buttons[Refresh]->setEnabled(refresh);
}

void TFormDisk::setNavigationHints(const QueueOptions& options) {
    const QString next = labelText("LabelNext");
    const QString back = labelText("LabelBack");
    const QString nextLong = next + QLatin1Char('\n') + labelText("LabelShowNext");
    const QString backLong = back + QLatin1Char('\n') + labelText("LabelShowBack");
    // The side that is a chart's rear shows no neighbour on a right click.
    const bool nextShows = !options.rearScanned || options.rearSequence != 1;
    // Without a scanned rear both sides show their neighbour. With one, exactly one side does:
    // Back when the sequence is 1, Next for any other value.
    const bool backShows = !options.rearScanned || options.rearSequence == 1;
    m_buttons[Next]->setToolTip(nextShows ? nextLong : next);
    m_buttons[Back]->setToolTip(backShows ? backLong : back);
}

void TFormDisk::showEvent(QShowEvent* event) {
    emit helpKeywordChanged(QStringLiteral("idh_ModifWindow"));
    QWidget::showEvent(event);
}

// Each event is passed on after it was looked at, so the buttons keep their normal behaviour and
// left clicks still arrive through clicked.
bool TFormDisk::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        emit helpKeywordChanged(QStringLiteral("idh_Bitmap"));
    } else if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        // A right click alone shows the neighbouring image.
        if (me->button() == Qt::RightButton && me->buttons() == Qt::RightButton && me->modifiers() == Qt::NoModifier) {
            if (watched == m_buttons[Next]) {
                emit queueCommand(QueueCommand::NextRightClick);
            } else if (watched == m_buttons[Back]) {
                emit queueCommand(QueueCommand::BackRightClick);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFormDisk::BtnBackClick() {
    if (!refusedUnderModalDialog()) {
        emit queueCommand(QueueCommand::Back);
    }
}
void TFormDisk::BtnNextClick() {
    if (!refusedUnderModalDialog()) {
        emit queueCommand(QueueCommand::Next);
    }
}
void TFormDisk::BtnAcceptClick() {
    if (!refusedUnderModalDialog()) {
        emit queueCommand(QueueCommand::SaveAndNext);
    }
}
void TFormDisk::BtnDeleteClick() {
    if (!refusedUnderModalDialog()) {
        emit queueCommand(QueueCommand::Delete);
    }
}
void TFormDisk::BtnRefreshClick() {
    if (!refusedUnderModalDialog()) {
        emit queueCommand(QueueCommand::Refresh);
    }
}

// Stepping to another chart or ending an edit while a dialog is open could take away the activity
// to which that dialog holds a pointer. The toolbar handlers ask here first and simply return when
// refused; the beep tells the operator.
bool TFormDisk::refusedUnderModalDialog() const {
    if (QApplication::activeModalWidget() == nullptr) {
        return false;
    }
    QApplication::beep();
    return true;
}

void TFormDisk::OKBtnClick() {
    if (!refusedUnderModalDialog()) {
        ConfirmModification();
    }
}

void TFormDisk::CancelBtnClick() {
    if (!refusedUnderModalDialog()) {
        CancelModification();
    }
}

void TFormDisk::CheckInvertClick() {
    emit invertToggled(m_checkInvert->isChecked());
}

// Moves the cross from the keyboard by playing the mouse: Ctrl down is the press, the keypad's 2,
// 4, 6 and 8 with Ctrl held are moves of one chart pixel, and letting Ctrl go is the release that
// ends the calibration. The result tells the caller whether the key was used.
bool TFormDisk::calibrationKey(QKeyEvent* event) {
    if (!m_tool.active()) {
        return false;
    }
    const bool ctrlKey = event->key() == Qt::Key_Control;
    const float xs = m_canvas.xs();
    const float ys = m_canvas.ys();
    // The picture handlers expect picture pixels, while the cross is kept in chart pixels;
    // pictureMove divides by the same scale again.
    const auto scaled = [&](QPoint p) {
        return QPoint(roundToInt(p.x() * static_cast<double>(xs)), roundToInt(p.y() * static_cast<double>(ys)));
    };
    if (event->type() == QEvent::KeyRelease) {
        if (!ctrlKey) {
            return false;
        }
        pictureUp(Qt::LeftButton, scaled(m_tool.cross()));
        return true;
    }
    // Holding Ctrl repeats the key press. Once the tool is dragging, the repeats no longer count
    // as a new press.
    if (ctrlKey && !m_tool.dragging()) {
        pictureDown(Qt::LeftButton, scaled(m_tool.cross()));
        return true;
    }
    if ((event->modifiers() & Qt::ControlModifier) && (event->modifiers() & Qt::KeypadModifier)) {
        QPoint p = m_tool.cross();
        const int limit = 2 * m_state.settings.options.readRadius;
        switch (event->key()) {
        case Qt::Key_2:
            p.ry() += 1;
            break;
        case Qt::Key_4:
            p.rx() -= 1;
            break;
        case Qt::Key_6:
            p.rx() += 1;
            break;
        case Qt::Key_8:
            p.ry() -= 1;
            break;
        default:
            return false;
        }
        QPoint at = scaled(p);
        // std::clamp needs an upper bound that isn't below the lower one, so a negative limit is
        // raised to 0.
        at.setX(std::clamp(at.x(), 0, std::max(0, limit)));
        at.setY(std::clamp(at.y(), 0, std::max(0, limit)));
        pictureMove(Qt::LeftButton, at);
        return true;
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
    if (IsInModificationMode() && m_editor != nullptr) {
        m_editor->mouseDown(event->button(), event->position().toPoint());
    }
}

// A press serves one use at most. Zoom needs the tool and the overlay both absent, calibration
// needs the tool without an overlay, and editing an overlay without the tool; with both present
// the press does nothing.
void TFormDisk::pictureDown(Qt::MouseButton button, QPoint at) {
    const bool modification = IsInModificationMode();
    if (m_zoomMode && !m_tool.active() && !modification) {
        ClearActivityMarker();
        ShowZoom(at.x(), at.y());
    }
    if (m_tool.active() && !modification) {
        m_tool.press();
        SetMarkerPen();
    } else if (modification && !m_tool.active() && m_editor != nullptr) {
        m_editor->mouseDown(button, at);
    }
}

void TFormDisk::pictureMove(Qt::MouseButtons, QPoint at) {
    emit helpKeywordChanged(QStringLiteral("idh_ModifWindow"));
    if (m_tool.active() && m_tool.dragging()) {
        // The first drawing erases the cross at its old place, the second shows it at the new one,
        // so nothing else may paint between them. Dividing by the scale leads to chart pixels: 400
        // in the picture at a scale of 0.5 is 800 in the chart.
        DrawCalibrationCross();
        m_tool.moveTo(QPoint(static_cast<int>(std::trunc(at.x() / static_cast<double>(m_canvas.xs()))),
                             static_cast<int>(std::trunc(at.y() / static_cast<double>(m_canvas.ys())))));
        DrawCalibrationCross();
    } else if (IsInModificationMode() && m_editor != nullptr) {
        m_editor->mouseMove(at);
    } else if (m_zoomMode && m_zoom->isVisible()) {
        ShowZoom(at.x(), at.y());
    }
}

void TFormDisk::pictureUp(Qt::MouseButton button, QPoint at) {
    emit rearViewCloseRequested();
    // Releasing any button ends an active calibration, before the overlay or the zoom is
    // considered.
    if (m_tool.active()) {
        endCalibration();
    } else if (IsInModificationMode() && m_editor != nullptr) {
        m_editor->mouseUp(button, at);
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

// The cross is erased before ResetDrawingState, because the drawing reads its place from the tool
// and needs the not-xor pen, and the reset changes both. Listeners get the chosen centre once the
// cross is off the picture.
void TFormDisk::endCalibration() {
    emit readStateTouched();
    const CentreChoice choice = m_tool.release(chartRadius());
    DrawCalibrationCross();
    emit centreChosen(choice);
    ResetDrawingState();
    emit readStateTouched();
}

// The lens shows a quarter of its size on each side of the pointer, so the picture appears twice
// as large. At x = 300 and a scale of 0.5 it covers chart columns 500 to 700, 200 pixels for a
// lens of 200. The source is the chart's bitmap, not the canvas, so marks drawn on the picture
// don't appear in it.
void TFormDisk::ShowZoom(int x, int y) {
    const TDisque& chart = m_state.chart(m_state.currentChart);
    const int qx = (m_zoom->width() / 2) / 2;
    const int qy = (m_zoom->height() / 2) / 2;
    const double xs = m_canvas.xs();
    const double ys = m_canvas.ys();
    const int bw = chart.displayBitmap.width();
    const int bh = chart.displayBitmap.height();
    // Near an edge the cut is narrower but still fills the lens, so it is stretched more: at x =
    // 20 and a scale of 0.5 it is columns 0 to 140. With no chart, or a pointer outside the
    // bitmap, nothing is copied and the lens stays black.
    const int left = std::max(0, roundToInt((x - qx) / xs));
    const int top = std::max(0, roundToInt((y - qy) / ys));
    const int right = std::min(bw, static_cast<int>(std::trunc((x + qx) / xs)));
    const int bottom = std::min(bh, static_cast<int>(std::trunc((y + qy) / ys)));
    // The lens is a child of the window, not of the picture, so the picture's own position is
    // added to centre it on the pointer.
    m_zoom->move(m_picture->x() + x - m_zoom->width() / 2, m_picture->y() + y - m_zoom->height() / 2);
    m_zoomImage.fill(Qt::black);
    if (!chart.displayBitmap.isEmpty() && right > left && bottom > top) {
        const QImage source(reinterpret_cast<const uchar*>(chart.displayBitmap.data()), bw, bh,
                            chart.displayBitmap.bytesPerLine(), QImage::Format_RGB32);
        QPainter p(&m_zoomImage);
        p.drawImage(m_zoomImage.rect(), source, QRect(left, top, right - left, bottom - top));
    }
    m_zoom->raise();
    m_zoom->show();
    m_zoom->update();
}
