#include "exchange/XmlReadError.h"

#include <QList>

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
    const QList<QByteArray> lines = data.split('\n');
    if (line >= 1 && line <= lines.size()) {
        QByteArray text = lines.at(line - 1);
        if (text.endsWith('\r')) {
            text.chop(1);
        }
        error.sourceText = QString::fromUtf8(text).left(40);
    }
    return error;
}
