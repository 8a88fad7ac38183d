/*
 * Shows a help page for a keyword in a small tool window and finds a place for it next to other
 * windows. showTopic asks topicFile for the page, loads it or a short note into the browser, and
 * calls placeBeside for the position when the window is not already visible. The two helpers are
 * static and work from their arguments alone.
 */
#include "workflow/HelpWindow.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Tool), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(m_browser);
    m_browser->setOpenLinks(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("HelpButtons"));
    buttons->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(buttons);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    resize(520, 420);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // Escape reaches the window from the page too, which has no use for it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString HelpWindow::topicFile(const QString& helpDirectory, const QString& keyword) {
    if (helpDirectory.isEmpty() || keyword.isEmpty()) {
        return QString();
    }
    const QString wanted = keyword + QStringLiteral(".html");
    const QDir dir(helpDirectory);
    // The names are compared one by one because a file system may tell upper from lower case:
    // "ReadChart" finds "readchart.HTML". The keyword is matched against file names in this
    // directory and not joined into a path, so one with a folder part finds nothing. The first
    // match wins.
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            return dir.filePath(name);
        }
    }
    return QString();
}

QPoint HelpWindow::placeBeside(const QRect& screen, const QSize& size, const QList<QRect>& windows) {
    QRect all;
    for (const QRect& w : windows) {
        // Uniting with the initial null rectangle gives the other one, so the first window needs
        // no special case.
        all = all.united(w);
    }
    // With no windows to avoid, the top right corner is used. QRect's right is left + width - 1,
    // hence the + 1: on a screen from 0 to 1919 a width of 520 gives x = 1400.
    if (all.isNull()) {
        return {screen.right() - size.width() + 1, screen.top()};
    }
    // Each place is kept on the screen; the first that covers nothing wins.
    const auto onScreen = [&](QPoint p) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. A window larger than the screen is thus held to the left and top edges.
        p.setX(std::clamp(p.x(), screen.left(), std::max(screen.left(), screen.right() - size.width() + 1)));
        p.setY(std::clamp(p.y(), screen.top(), std::max(screen.top(), screen.bottom() - size.height() + 1)));
        return p;
    };
    const QList<QPoint> places{
        onScreen({all.right() + 1, all.top()}),
        onScreen({all.left() - size.width(), all.top()}),
        onScreen({all.left(), all.bottom() + 1}),
        onScreen({all.left(), all.top() - size.height()}),
    };
    // Example: screen 1920 by 1040, size 520 by 420, one window at (100, 100) of 1400 by 800.
    // Right of it would be x = 1500, held back to 1400, which covers 100 x 420 = 42000 pixels;
    // left, below and above cover 176400, 145600 and 166400, so the right side is taken.
    QPoint best = places.first();
    long long leastCovered = std::numeric_limits<long long>::max();
    for (const QPoint& p : places) {
        const QRect placed(p, size);
        long long covered = 0;
        for (const QRect& w : windows) {
            const QRect overlap = placed.intersected(w);
            // Rectangles that do not meet give an empty overlap, which adds 0. Where given windows
            // overlap each other, the shared part counts once for each.
            covered += static_cast<long long>(overlap.width()) * overlap.height();
        }
        // The strict comparison keeps the earlier place on a tie, so the order of the list is the
        // order of preference.
        if (covered < leastCovered) {
            leastCovered = covered;
            best = p;
        }
    }
    return best;
}

void HelpWindow::showTopic(const QString& helpDirectory, const QString& keyword, const QList<QRect>& besideWindows) {
    const QString file = topicFile(helpDirectory, keyword);
    if (file.isEmpty()) {
        m_browser->setPlainText(QStringLiteral("No help page for the topic \"%1\".").arg(keyword));
    } else {
        // Set before the page is loaded, so that the names it refers to can be looked up in the
        // help directory.
        m_browser->setSearchPaths({helpDirectory});
        m_browser->setSource(QUrl::fromLocalFile(file));
    }
    // A window already open is not moved, so it stays where the user put it when the topic
    // changes.
    if (!isVisible() && !besideWindows.isEmpty() && screen()) {
        move(placeBeside(screen()->availableGeometry(), frameGeometry().size(), besideWindows));
    }
    show();
    raise();
}
