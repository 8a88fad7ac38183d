#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QTextBrowser;

// The help viewer: one HTML page per topic in the help directory of the language in use, shown in a
// small window that stays open beside the client. Escape or its Close button close it.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The page of the topic (file name compared without regard to case, ".html" added), or a short note
    // when there is none. When the window opens, it is placed beside the given windows (their frames on
    // the screen), so that it covers none of them where the screen leaves room.
    void showTopic(const QString& helpDirectory, const QString& keyword, const QList<QRect>& besideWindows = {});
    // The file of a topic, or an empty text.
    static QString topicFile(const QString& helpDirectory, const QString& keyword);
    // Where a window of `size` goes on `screen` so that it covers none of `windows`: right of them, left of
    // them, below or above, the first place that fits; where none fits, the place that covers least.
    static QPoint placeBeside(const QRect& screen, const QSize& size, const QList<QRect>& windows);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* m_browser;
};
