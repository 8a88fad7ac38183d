#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

// The help viewer: one HTML page per topic in the help directory of the language in use, shown in a
// small window that stays open beside the client.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The page of the topic (file name compared without regard to case, ".html" added), or a short note
    // when there is none.
    void showTopic(const QString& helpDirectory, const QString& keyword);
    // The file of a topic, or an empty text.
    static QString topicFile(const QString& helpDirectory, const QString& keyword);

private:
    QTextBrowser* m_browser;
};
