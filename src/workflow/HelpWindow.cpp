#include "workflow/HelpWindow.h"

#include <QDir>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Tool), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->setOpenLinks(true);
    resize(520, 420);
}

QString HelpWindow::topicFile(const QString& helpDirectory, const QString& keyword) {
    if (helpDirectory.isEmpty() || keyword.isEmpty()) {
        return QString();
    }
    const QString wanted = keyword + QStringLiteral(".html");
    const QDir dir(helpDirectory);
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            return dir.filePath(name);
        }
    }
    return QString();
}

void HelpWindow::showTopic(const QString& helpDirectory, const QString& keyword) {
    const QString file = topicFile(helpDirectory, keyword);
    if (file.isEmpty()) {
        m_browser->setPlainText(QStringLiteral("No help page for the topic \"%1\".").arg(keyword));
    } else {
        m_browser->setSearchPaths({helpDirectory});
        m_browser->setSource(QUrl::fromLocalFile(file));
    }
    show();
    raise();
}
