#include "exchange/XmlReadError.h"

#include <QList>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

bool blank(QByteArrayView text) {
    for (const char c : text) {
        if (c != ' ' && c != '\t') {
            return false;
        }
    }
    return true;
}

} // namespace

QList<QByteArray> xmlLines(const QByteArray& data) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] == '\n' || data[i] == '\r') {
            lines.append(data.mid(start, i - start));
            if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    lines.append(data.mid(start));
    return lines;
}

qint64 xmlFaultLine(const QByteArray& data, qint64 errorLine, qint64 errorColumn, qint64 lastTokenLine,
                    qint64 lastTokenColumn) {
    const QList<QByteArray> lines = xmlLines(data);
    if (errorLine < 1 || errorLine > lines.size()) {
        return errorLine;
    }
    // Column 0: the offending character is the line end of the line before.
    qint64 line = errorLine;
    qint64 before = errorColumn - 1; // characters before the offending one on its line
    if (errorColumn <= 0) {
        if (errorLine == 1) {
            return errorLine;
        }
        line = errorLine - 1;
        before = lines.at(line - 1).size();
    }
    const QByteArray& text = lines.at(line - 1);
    // Blanks are single bytes, so a blank start of `before` characters is a blank start of as many bytes.
    if (!blank(QByteArrayView(text).first(std::min<qsizetype>(before, text.size())))) {
        return line;
    }
    // The markup in progress starts at the first non-blank after the last token.
    for (qint64 l = std::max<qint64>(lastTokenLine, 1); l < line; ++l) {
        QByteArray rest = lines.at(l - 1);
        if (l == lastTokenLine) {
            const QString decoded = QString::fromUtf8(rest);
            rest = decoded.mid(std::clamp<qsizetype>(lastTokenColumn, 0, decoded.size())).toUtf8();
        }
        if (!blank(rest)) {
            return l;
        }
    }
    return line;
}

XmlReadError XmlReadError::ofReader(const QXmlStreamReader& reader, qint64 lastTokenLine, qint64 lastTokenColumn,
                                    const QByteArray& data) {
    // A file that ends too soon has no line at fault: the reader's place past the last text says so.
    if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        return at(reader.errorString(), reader.lineNumber(), data);
    }
    return at(reader.errorString(),
              xmlFaultLine(data, reader.lineNumber(), reader.columnNumber(), lastTokenLine, lastTokenColumn), data);
}

QString XmlReadError::report() const {
    if (line <= 0) {
        return reason;
    }
    return QStringLiteral("%1\r\n- line :: %2\r\n%3").arg(reason).arg(line).arg(sourceText);
}

XmlReadError XmlReadError::at(const QString& reason, qint64 line, const QByteArray& data) {
    XmlReadError error;
    error.reason = reason;
    error.line = line;
    const QList<QByteArray> lines = xmlLines(data);
    if (line >= 1 && line <= lines.size()) {
        const QByteArray& text = lines.at(line - 1);
        error.sourceText = QString::fromUtf8(text).left(40);
    }
    return error;
}
