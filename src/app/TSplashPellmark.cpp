/*
 * Draws and runs the start-up splash and collects the language names from its hidden labels. The
 * constructor builds the labels with fixed object names, FormCreate then reads their texts, and
 * showAsStartup blocks in a local event loop. The timer and a click on the picture both end in
 * TimerTimer, whose accept() emits the finished signal that stops that loop. FormCreate has to
 * come after the captions are translated, since it copies them.
 */
#include "app/TSplashPellmark.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kWidth = 469;
constexpr int kHeight = 296;

// The splash picture: the program's name over a dark band (artwork of our own).
QPixmap splashPicture() {
    QPixmap p(kWidth, kHeight);
    QPainter painter(&p);
    QLinearGradient g(0, 0, kWidth, kHeight);
    g.setColorAt(0, QColor(0x1d, 0x3b, 0x5a));
    g.setColorAt(1, QColor(0x0b, 0x17, 0x26));
    // A new pixmap has undefined content; this fill covers it completely before anything else is
    // drawn.
    painter.fillRect(p.rect(), g);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xd8, 0xe4, 0xf0), 3));
    painter.drawEllipse(QPoint(96, 148), 70, 70);
    painter.drawEllipse(QPoint(96, 148), 18, 18);
    for (int h = 0; h < 24; ++h) {
        // Saving and restoring keeps the rotation from adding up, so mark h stands at h * 15
        // degrees from the top.
        painter.save();
        painter.translate(96, 148);
        painter.rotate(h * 15.0);
        // The marks at 0, 6, 12 and 18 are 12 units long, the others 6.
        painter.drawLine(0, -62, 0, h % 6 == 0 ? -50 : -56);
        painter.restore();
    }
    QFont title(QStringLiteral("DejaVu Sans"), 20, QFont::Bold);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(190, 100, 270, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvane"));
    QFont sub(QStringLiteral("DejaVu Sans"), 12);
    painter.setFont(sub);
    painter.drawText(QRect(190, 140, 270, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Scanner Client"));
    return p;
}

// The code becomes the end of a label's object name, from which FormCreate takes it back; it must
// stay three characters long.
struct LanguageLabel {
    const char* code;
    const char* caption;
};

// The language labels as designed; the translation file corrects their captions.
constexpr LanguageLabel kLanguages[] = {
    {"BUL", "Bulgarian"}, {"CRO", "Croation"},  {"CZE", "Czech"},   {"DAN", "Danish"},     {"DEU", "German"},
    {"ELL", "Greek"},     {"ENG", "English"},   {"ESP", "Spanish"}, {"EST", "Estonian"},   {"FIN", "Finnish"},
    {"FRA", "French"},    {"HUN", "Hungarian"}, {"ITA", "talian"},  {"LAT", "Latvian"},    {"LIT", "Lithuanian"},
    {"NED", "Dutch"},     {"NOR", "Norwegian"}, {"POL", "Polish"},  {"POR", "Portuguese"}, {"ROM", "Romanian"},
    {"SLO", "Slovakian"}, {"SLV", "Slovenian"}, {"SVE", "Swedish"}, {"UKR", "Ukrainian"},
};

} // namespace

// Child order matters: the version label is created after the picture and so lies on top of it,
// and the language labels follow the order of the table.
TSplashPellmark::TSplashPellmark(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint),
      m_picture(new QLabel(this)), m_versionLabel(new QLabel(QStringLiteral("Version  1.0"), this)),
      m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("SplashPellmark"));
    setWindowTitle(QString());
    setFixedSize(kWidth, kHeight);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setPixmap(splashPicture());
    m_picture->setGeometry(0, 0, kWidth, kHeight);
    m_picture->setToolTip(QStringLiteral("Click\r\n to start\r\n the software"));
    // Clicks on the picture reach the label, not the dialog, so the dialog has to watch the
    // label's events.
    m_picture->installEventFilter(this);
    m_versionLabel->setObjectName(QStringLiteral("LabApplication"));
    m_versionLabel->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    m_versionLabel->setGeometry(190, 240, 260, 24);
    for (const LanguageLabel& l : kLanguages) {
        auto* label = new QLabel(QString::fromLatin1(l.caption), this);
        label->setObjectName(QStringLiteral("LabLang") + QString::fromLatin1(l.code));
        label->hide();
    }
    // Labels whose names only begin like the language labels are not part of the table.
    for (const char* other : {"LabelLang", "LabelLangue"}) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(other));
        label->hide();
    }
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TSplashPellmark::TimerTimer);
}

// Call it once: it appends the suffix to the text the label already shows, so a second call would
// append it again. The name table, in contrast, is rebuilt from nothing.
void TSplashPellmark::FormCreate() {
    m_versionLabel->setText(m_versionLabel->text() + kVersionSuffix);
    m_version = m_versionLabel->text();
    m_names.clear();
    m_names.reserve(24);
    for (const QLabel* label : findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (name.startsWith(QStringLiteral("LabLang"))) {
            // "LabLangDEU" gives the code "DEU" with the caption as it stands at this moment.
            m_names.push_back(Tnomlang_record{name.right(3), label->text()});
        }
    }
}

int TSplashPellmark::showAsStartup(int milliseconds) {
    m_startup = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A loop of its own rather than exec(): a click handled while the window is being shown closes it before
    // any loop runs, and exec()'s loop would then wait for a close that has already happened.
    bool finished = false;
    QEventLoop loop;
    // The lambda refers to locals of this function, so the connection is cut before they go out of
    // scope.
    const QMetaObject::Connection ended = connect(this, &QDialog::finished, &loop, [&finished, &loop] {
        finished = true;
        loop.quit();
    });
    // Clears the result of an earlier showing; closing through TimerTimer sets it to Accepted.
    setResult(0);
    setWindowModality(Qt::ApplicationModal);
    m_timer->start(milliseconds);
    show();
    // If the window was already closed during show(), the quit() came before the loop ran and had
    // no effect; entering the loop now would wait for a signal that is past.
    if (!finished) {
        loop.exec(QEventLoop::DialogExec);
    }
    disconnect(ended);
    // Override cursors form a stack, so this must match the one set at the top.
    QGuiApplication::restoreOverrideCursor();
    m_startup = false;
    return result();
}

void TSplashPellmark::TimerTimer() {
    // After a click the timer is still running; stopping it prevents a second accept() later.
    m_timer->stop();
    m_startup = false;
    accept();
}

bool TSplashPellmark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picture &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) {
        TimerTimer();
        // The event counts as handled and does not go on to the label.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
