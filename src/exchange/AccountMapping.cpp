/*
 * Reads the workstation's accounts from an XML file by nesting depth and attribute position, and
 * derives each account's data folders from its base directory. A read builds its list aside and
 * stores it only once the whole document has parsed, so a failure leaves an empty list and an
 * error text.
 */
#include "exchange/AccountMapping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// An empty base gives the name alone, without a leading slash that would make it an absolute path.
// A base ending in either kind of slash gets no second one.
QString joinPath(const QString& base, const QString& name) {
    if (base.isEmpty() || base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\'))) {
        return base + name;
    }
    return base + QLatin1Char('/') + name;
}

} // namespace

QString AccountMapping::mappingFilePath(const QString& appDataFolder) {
    return joinPath(
        joinPath(joinPath(appDataFolder, QStringLiteral("CorvaneAutomaticUpload")), QStringLiteral("Settings")),
        QStringLiteral("AccountMapping.xml"));
}

void AccountMapping::deriveDirectories(Taccount_record& account) {
    account.masterDataDirectory = joinPath(account.baseDirectory, QStringLiteral("Master Data"));
    account.chartDataDirectory = joinPath(account.baseDirectory, QStringLiteral("Chart Data"));
}

// The pointer refers into the list, so it must not be kept across another read.
const Taccount_record* AccountMapping::account(int index) const {
    if (index < 0 || index >= m_accounts.size()) {
        return nullptr;
    }
    return &m_accounts[index];
}

qint16 AccountMapping::ReadAccountMapping(const QString& filePath) {
    m_accounts.clear();
    m_selected = 0;
    m_error.clear();

    if (!QFileInfo(filePath).isFile()) {
        m_error.reason = QStringLiteral("%1: the file does not exist").arg(filePath);
        return FileMissing;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error.reason = QStringLiteral("%1: %2").arg(filePath, file.errorString());
        return Unreadable;
    }
    const QByteArray data = file.readAll();

    // Element names are not examined: the accounts are the children of the second-level elements, and
    // the last second-level element that has any supplies the list.
    QList<Taccount_record> accounts;
    // Collects the group being read; it replaces the result only when its element closes with at
    // least one account in it.
    QList<Taccount_record> current;
    QXmlStreamReader xml(data);
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // The root element has depth 1, so a group opens at depth 3 and its accounts are at
            // depth 4. Anything deeper is skipped.
            if (depth == 3) {
                current.clear();
            } else if (depth == 4) {
                const QXmlStreamAttributes attributes = xml.attributes();
                if (attributes.size() < 2) {
                    m_error =
                        XmlReadError::at(QStringLiteral("account element <%1> needs an identifier and a base directory")
                                             .arg(xml.name().toString()),
                                         xml.lineNumber(), data);
                    return Unreadable;
                }
                Taccount_record account;
                // Attributes count by position: the first is the identifier, the second the base
                // directory, whatever they are called.
                account.identifier = attributes.at(0).value().toString();
                account.baseDirectory = attributes.at(1).value().toString();
                deriveDirectories(account);
                current.append(account);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Tested before the depth drops, so that it still is the depth of the element being
            // closed.
            if (depth == 3 && !current.isEmpty()) {
                accounts = current;
            }
            --depth;
        }
    }
    // The loop also ends on malformed XML, so accounts gathered up to that point are discarded
    // here.
    if (xml.hasError()) {
        m_error = XmlReadError::at(xml.errorString(), xml.lineNumber(), data);
        return Unreadable;
    }
    m_accounts = accounts;
    // Capped to fit the return type: 40000 accounts would report 32767, with the list still
    // holding them all.
    return static_cast<qint16>(std::min<qsizetype>(m_accounts.size(), 32767));
}
