#pragma once

#include <QByteArray>
#include <QString>

// Why an XML file could not be read: the reason, the 1-based line (0 when it does not apply) and the
// first 40 characters of that line.
struct XmlReadError {
    QString reason;
    qint64 line = 0;
    QString sourceText;

    bool isSet() const { return !reason.isEmpty(); }
    void clear() { *this = XmlReadError(); }

    // The operator's report: the reason, then "- line :: <n>", then the source text, on three lines
    // joined by CR LF. Without a line, the reason alone.
    QString report() const;

    // Fills reason, line and the line's source text from the file's bytes.
    static XmlReadError at(const QString& reason, qint64 line, const QByteArray& data);
};
