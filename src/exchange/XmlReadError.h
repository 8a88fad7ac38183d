#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QXmlStreamReader;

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
    // The reader's error, placed on the line that holds the fault (see faultLine).
    static XmlReadError ofReader(const QXmlStreamReader& reader, qint64 lastTokenLine, qint64 lastTokenColumn,
                                 const QByteArray& data);
};

// The lines of an XML file as the reader counts them: LF, CR LF and a lone CR each end a line. The line
// ends are not part of the lines.
QList<QByteArray> xmlLines(const QByteArray& data);

// The 1-based line that holds the fault the reader stopped at. The reader names the line where it noticed
// the fault, which is the line after the real one when a tag or value left open runs into the next line:
// when nothing but blanks comes before the offending character on its line, the fault lies in the markup
// that began after the last token read whole (lastTokenLine and lastTokenColumn, as the reader gave them
// after that token; 1 and 0 before the first one).
qint64 xmlFaultLine(const QByteArray& data, qint64 errorLine, qint64 errorColumn, qint64 lastTokenLine,
                    qint64 lastTokenColumn);
