/*
 * Shows a neighbouring scan from the image list and lets the user turn and enlarge the square cut
 * from its middle. setImageList and setDirection choose the file, and showRear loads it into
 * m_full. The first turn or zoom makes crop cut m_square out of m_full, and later turns work on
 * that square. m_image holds the picture on display and is also what the zoom window gets.
 * Importing overwrites counters in the shared EngineState, so showRear saves them together with
 * the centre, and closeEvent puts them back.
 */
#include "view/TFormImageRear.h"

#include "activities/HandlerGuard.h"
#include "engine/BmpCodec.h"
#include "engine/EngineState.h"
#include "view/ButtonGlyphs.h"
#include "view/TViewForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include <cstring>

namespace {

// Half the side of the cut square in pixels: the square measures 2 * 472 = 944 each way.
constexpr int kHalfSide = 472;
// Fewer all-black bytes than this: the scan was inverted already (the chart reading uses the same rule).
constexpr int kInvertedByteLimit = 100000;
// Eight such turns make a full circle, 2880 steps.
constexpr int kTurn = 360; // 45 degrees in dial steps

} // namespace

TFormImageRear::TFormImageRear(EngineState& state, QWidget* chartWindow, QWidget* parent)
    : QWidget(parent), m_state(state), m_chartWindow(chartWindow) {
    setObjectName(QStringLiteral("FormImageRear"));
    setWindowTitle(QStringLiteral("Rear of the Chart"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("TestImage"));
    m_picture->setFixedSize(500, 500);
    // The label stays 500 by 500, so both the whole scan and the 944 pixel square are scaled to
    // fit it.
    m_picture->setScaledContents(true);
    layout->addWidget(m_picture);
    auto* row = new QHBoxLayout;
    const auto speed = [this, row](const QString& name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        row->addWidget(b);
        return b;
    };
    auto* minus = speed(QStringLiteral("SpeedMoins"), QStringLiteral("\u21BA"),
                        QStringLiteral("Time correction : Opposite clockwise"));
    auto* plus =
        speed(QStringLiteral("SpeedPlus"), QStringLiteral("\u21BB"), QStringLiteral("Time correction : Clockwise"));
    // A magnifier drawn by the program: no font needs to carry the sign.
    auto* zoom = speed(QStringLiteral("SpeedZoom"), QStringLiteral("Zoom"), QStringLiteral("Zoom"));
    zoom->setIcon(ButtonGlyphs::iconFor(QStringLiteral("SpeedZoom")));
    zoom->setToolButtonStyle(Qt::ToolButtonIconOnly);
    row->addStretch();
    m_invert = new QCheckBox(QStringLiteral("Invert Colors"), this);
    m_invert->setObjectName(QStringLiteral("CheckInvert"));
    m_invert->hide();
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    row->addWidget(close);
    layout->addLayout(row);
    m_timerFin = new QTimer(this);
    m_timerFin->setObjectName(QStringLiteral("TimerFin"));
    m_timerFin->setSingleShot(true);
    m_timerFin->setInterval(10);
    // Created without a parent to be a window of its own, so the destructor has to delete it.
    m_zoom = new TViewForm(nullptr);
    connect(minus, &QToolButton::clicked, this, &TFormImageRear::SpeedMoinsClick);
    connect(plus, &QToolButton::clicked, this, &TFormImageRear::SpeedPlusClick);
    connect(zoom, &QToolButton::clicked, this, &TFormImageRear::SpeedZoomClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_timerFin, &QTimer::timeout, this, &QWidget::close);
}

TFormImageRear::~TFormImageRear() {
    delete m_zoom;
}

void TFormImageRear::setImageList(const QString& directory, const QStringList& files, int selected) {
    m_directory = directory;
    m_files = files;
    m_selected = selected;
}

// A selection outside the list gives an empty name. With three files and entry 2 selected, Next
// gives index 3, which does not exist, so file 2 itself is returned; Previous gives file 1.
QString TFormImageRear::neighbourFile(const QStringList& files, int selected, Direction direction) {
    if (selected < 0 || selected >= files.size()) {
        return QString();
    }
    const int step = direction == Direction::Next ? 1 : -1;
    const int index = selected + step;
    return files.at(index >= 0 && index < files.size() ? index : selected);
}

void TFormImageRear::showRear() {
    const QString name = neighbourFile(m_files, m_selected, m_direction);
    m_file = name.isEmpty() ? QString() : QDir(m_directory).filePath(name);
    // A new file needs a new cut; with the flag still set, crop would keep the square of the file
    // before.
    m_cropped = false;
    placeOverChartWindow();
    BmpResult loaded;
    if (!m_file.isEmpty() && QFileInfo(m_file).isFile()) {
        loaded = readBmpFile(m_file.toStdString());
    }
    if (m_file.isEmpty() || !QFileInfo(m_file).isFile() || !loaded.ok()) {
        // Nothing to show: the view closes itself straight after opening.
        m_full.clear();
        m_square.clear();
        show();
        // The timer lets showRear return before the close, which still goes through closeEvent, so
        // rearClosed is emitted here as well.
        m_timerFin->start();
        return;
    }
    m_state.cropRadius = kHalfSide;
    // Saved once per opening: a second showRear before closing would otherwise store the counters
    // left by the first rear image.
    if (!m_saved) {
        m_savedCentre = m_state.currentCentre(1);
        m_savedCounters = m_state.imported;
        m_saved = true;
    }
    m_picture->hide();
    const std::int32_t zeros = ImportBitmap(m_full, loaded.bitmap, true, m_state.imported);
    // The import is repeated with the other setting when too few zero bytes are counted: 60000
    // leads to a second import, 100000 does not.
    if (zeros < kInvertedByteLimit) {
        ImportBitmap(m_full, loaded.bitmap, false, m_state.imported);
    }
    // The width is set to all the bits of a row: 125 bytes give 1000 pixels.
    SetImageWidth(m_full, static_cast<std::uint16_t>(m_state.imported.rowSize * 8));
    // The scan itself, in its own colours, until it is cropped.
    m_image = QImage(m_file);
    // When Qt cannot read the file, the imported bits are shown instead.
    if (m_image.isNull()) {
        showMemImage(m_full);
    } else {
        m_picture->setPixmap(QPixmap::fromImage(m_image));
    }
    m_picture->show();
    show();
    placeOverChartWindow(); // again with the frame the window has now
    raise();
}

void TFormImageRear::placeOverChartWindow() {
    if (!m_chartWindow) {
        return;
    }
    // Centred on the chart window at the size it is laid out to (before its first showing a window has a
    // default size and no frame), and kept on the screen.
    adjustSize();
    QRect placed(QPoint(0, 0), frameGeometry().size().expandedTo(size()));
    placed.moveCenter(m_chartWindow->frameGeometry().center());
    if (const QScreen* screen = m_chartWindow->screen()) {
        const QRect free = screen->availableGeometry();
        // QRect::right() is the last column inside, hence the + 1. On a screen from 0 to 1919 a
        // window 520 wide may start at 1400 at most, so 1500 becomes 1400 and -30 becomes 0. If
        // the window is wider than the screen, the left edge wins.
        placed.moveLeft(std::max(free.left(), std::min(placed.left(), free.right() + 1 - placed.width())));
        placed.moveTop(std::max(free.top(), std::min(placed.top(), free.bottom() + 1 - placed.height())));
    }
    move(placed.topLeft());
}

void TFormImageRear::showMemImage(const TMemImage& image) {
    // A one-bit picture with the usual palette: a set bit is white.
    QImage shown(image.width(), image.height(), QImage::Format_Mono);
    shown.setColor(0, qRgb(0, 0, 0));
    shown.setColor(1, qRgb(255, 255, 255));
    const int bytes = image.rowSize();
    for (int y = 0; y < image.height(); ++y) {
        // Copied row by row because QImage pads its lines to four bytes: 944 pixels need 118
        // bytes, but a line has 120. The smaller length keeps the copy inside both rows.
        std::memcpy(shown.scanLine(y), image.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bytes),
                    static_cast<std::size_t>(std::min<qsizetype>(bytes, shown.bytesPerLine())));
    }
    m_image = shown;
    m_picture->setPixmap(QPixmap::fromImage(m_image));
}

// Cuts once per loaded file; later calls return at once, so the turns already made to the square
// are kept.
void TFormImageRear::crop() {
    if (m_cropped || m_full.isEmpty()) {
        return;
    }
    // The width must cover whole rows, since startBit below counts bits through the image and goes
    // down one row per width.
    SetImageWidth(m_full, static_cast<std::uint16_t>(m_full.rowSize() * 8));
    const int r = kHalfSide;
    m_state.cropRadius = r;
    const int width = m_full.width();
    const int rows = m_full.height();
    // A picture narrower than the square is cut from its left or top edge.
    const int cx = std::max(r, std::min(width / 2, width - r - 1));
    const int cy = std::max(r, std::min(rows / 2, rows - r - 1));
    // With 2000 by 1600 pixels this is (800 - 472) * 2000 + 528 = 656528. The product is taken in
    // 64 bits so that large scans do not overflow.
    const std::int64_t startBit = static_cast<std::int64_t>(cy - r) * width + (cx - r);
    CutSquare(m_square, m_full, startBit, static_cast<std::uint16_t>(2 * r));
    showMemImage(m_square);
    m_cropped = true;
}

// Each turn is applied to the square as the last one left it, so the turns add up. Without a
// loaded picture there is no square and nothing happens.
void TFormImageRear::turn(int angle) {
    crop();
    if (m_square.isEmpty()) {
        return;
    }
    if (m_invert->isChecked()) {
        RotateInvertImage(m_square, angle, m_state.dial);
        // The square itself is now inverted; a box left ticked would invert it back at the next
        // turn.
        m_invert->setChecked(false);
    } else {
        RotateImage(m_square, angle, m_state.dial);
    }
    showMemImage(m_square);
}

void TFormImageRear::SpeedMoinsClick() {
    turn(-kTurn);
}

void TFormImageRear::SpeedPlusClick() {
    turn(kTurn);
}

void TFormImageRear::SpeedZoomClick() {
    // Cutting first puts the square into m_image, so the zoom window gets the square and not the
    // whole scan.
    crop();
    if (m_image.isNull()) {
        return;
    }
    // One and a half times this window's width: 520 gives 780.
    const int side = width() * 3 / 2;
    if (m_chartWindow) {
        m_zoom->move(m_chartWindow->pos());
    }
    m_zoom->resize(side, side);
    m_zoom->setPicture(m_image);
    m_zoom->setWindowTitle(windowTitle());
    m_zoom->showNormal();
}

void TFormImageRear::restoreEngine() {
    if (m_saved) {
        m_state.currentCentre(1) = m_savedCentre;
        m_state.imported = m_savedCounters;
        // Clearing the flag makes a repeated call harmless to the engine's values and lets the
        // next showRear save afresh.
        m_saved = false;
    }
}

void TFormImageRear::closeEvent(QCloseEvent* event) {
    // A close by hand may come before the timer fires; stopped, it cannot close the view a second
    // time.
    m_timerFin->stop();
    m_zoom->close();
    emit rearClosed();
    const HandlerEnd end = RunHandler(
        [this] {
            m_full.clear();
            m_square.clear();
            restoreEngine();
            m_image = QImage();
            m_picture->clear();
        },
        {});
    // A failed clean-up is only signalled by a beep; the window closes all the same.
    if (end != HandlerEnd::Completed) {
        QApplication::beep();
    }
    QWidget::closeEvent(event);
}

void TFormImageRear::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        emit helpRequested(QStringLiteral("Idh_ImageRear"));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
