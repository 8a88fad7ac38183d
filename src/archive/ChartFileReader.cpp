/*
 * Turns one chart data file into an ArchivedChart. read() loads the bytes and sets the file name,
 * then parse() hashes them, walks the XML once and collects the activity modes as bare clock
 * times. placeModes() dates these last, since it needs the chart's start and finish as well as the
 * whole list. On failure the reason is in m_error and the chart may be half filled. Modes are
 * appended, so pass in a chart whose mode list is empty.
 */
#include "archive/ChartFileReader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

struct RawMode {
    QChar kind;
    QTime time;
    int km = 0;
    int fuel = 0;
};

// The first 19 characters are exactly "2024-03-05T06:30:00", so a fraction or zone suffix is
// dropped and the time counts as local. Other text gives an invalid date, which parse() checks
// for.
QDateTime dateTimeOf(const QString& text) {
    return QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Places the modes on the calendar around the one that starts at the chart's start time.
bool placeModes(const QList<RawMode>& raw, const QDateTime& start, const QDateTime& finish,
                QList<ArchivedChart::Mode>& modes) {
    if (raw.isEmpty()) {
        return true;
    }
    // When no mode starts exactly at the chart's start time, the first one listed is the anchor
    // and gets the start date.
    qsizetype anchor = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i].time == start.time()) {
            anchor = i;
            break;
        }
    }
    QList<QDateTime> at(raw.size());
    at[anchor] = QDateTime(start.date(), raw[anchor].time);
    // Going forward, an earlier clock time means midnight has passed: 00:20 after 23:50 on the 4th
    // falls on the 5th. Equal times stay on the same day and give a mode of zero minutes.
    for (qsizetype i = anchor + 1; i < raw.size(); ++i) {
        QDateTime t(at[i - 1].date(), raw[i].time);
        if (t < at[i - 1]) {
            t = t.addDays(1);
        }
        at[i] = t;
    }
    // Modes listed before the anchor are dated backwards: 22:00 ahead of an anchor at 06:00
    // belongs to the previous day.
    for (qsizetype i = anchor - 1; i >= 0; --i) {
        QDateTime t(at[i + 1].date(), raw[i].time);
        if (t > at[i + 1]) {
            t = t.addDays(-1);
        }
        at[i] = t;
    }
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QDateTime end = i + 1 < raw.size() ? at[i + 1] : finish;
        const qint64 minutes = at[i].secsTo(end) / 60;
        // Neighbouring modes are at most about a day apart by the placing above, so this limit
        // matters for the last mode, which runs to the chart's finish.
        if (minutes < 0 || minutes > qint64{2} * 24 * 60) {
            return false;
        }
        modes.push_back({raw[i].kind, at[i], static_cast<int>(minutes), raw[i].km, raw[i].fuel});
    }
    return true;
}

} // namespace

bool ChartFileReader::read(const QString& path, ArchivedChart& chart) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray text = file.readAll();
    // readAll() returns what it got when reading breaks off, so the error state has to be checked
    // before the bytes are used.
    if (file.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    // Must be set before parse(), which takes the driver index from the file name.
    chart.file = QFileInfo(path).fileName();
    if (!parse(text, chart)) {
        m_error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), m_error);
        return false;
    }
    return true;
}

bool ChartFileReader::parse(const QByteArray& text, ArchivedChart& chart) {
    chart.digest = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
    // A name containing "_D_12_" gives index 12; without such a part the index is -1.
    const QRegularExpressionMatch driver = QRegularExpression(QStringLiteral("_D_(\\d+)_")).match(chart.file);
    chart.driverIndex = driver.hasMatch() ? driver.captured(1).toInt() : -1;

    QXmlStreamReader xml(text);
    QList<RawMode> raw;
    QString section;
    bool chartSeen = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const QStringView name = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (name == QLatin1String("Driver")) {
            chart.driverName = (a.value(QLatin1String("Surname")).toString() + QLatin1Char(' ') +
                                a.value(QLatin1String("Forename")).toString())
                                   .trimmed();
        } else if (name == QLatin1String("Vehicle")) {
            chart.vehicleRegistration = a.value(QLatin1String("Registration")).toString();
        } else if (name == QLatin1String("TachographChart")) {
            chartSeen = true;
            chart.driverRefId = a.value(QLatin1String("DriverRefID")).toString();
            chart.vehicleRefId = a.value(QLatin1String("VehicleRefID")).toString();
            chart.dayStart = dateTimeOf(a.value(QLatin1String("StartDate")).toString());
            chart.dayEnd = dateTimeOf(a.value(QLatin1String("FinishDate")).toString());
            chart.date = chart.dayStart.date();
        } else if (name == QLatin1String("ChartStart") || name == QLatin1String("ChartFinish")) {
            // Location and Odometer have the same names in both parts, so the part opened last
            // decides whether they fill the start or the end fields.
            section = name.toString();
        } else if (name == QLatin1String("Location") || name == QLatin1String("Odometer")) {
            const QString value = xml.readElementText();
            const bool start = section == QLatin1String("ChartStart");
            if (name == QLatin1String("Location")) {
                (start ? chart.startPlace : chart.endPlace) = value;
            } else {
                (start ? chart.startKm : chart.endKm) = value.toInt();
            }
        } else if (name == QLatin1String("AMode")) {
            const QString type = a.value(QLatin1String("AMType")).toString();
            const QTime time =
                QTime::fromString(a.value(QLatin1String("StartTime")).toString(), QStringLiteral("HH:mm:ss"));
            // The length test is needed because contains() looks for a substring: an empty type or
            // "DA" would pass it.
            if (type.size() != 1 || !QStringLiteral("DAPR").contains(type) || !time.isValid()) {
                m_error = QStringLiteral("an activity mode that cannot be read (line %1)").arg(xml.lineNumber());
                return false;
            }
            raw.push_back({type.front(), time, a.value(QLatin1String("Distance")).toInt(),
                           a.value(QLatin1String("Fuel")).toInt()});
        } else if (name == QLatin1String("DriverStatistics")) {
            chart.distance = a.value(QLatin1String("Distance")).toInt();
            chart.fuel = a.value(QLatin1String("Fuel")).toInt();
        }
    }
    // A syntax error also ends the loop, so it is reported before a missing chart or date is
    // considered.
    if (xml.hasError()) {
        m_error = QStringLiteral("not well-formed XML (line %1: %2)").arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    if (!chartSeen || !chart.dayStart.isValid() || !chart.dayEnd.isValid()) {
        m_error = QStringLiteral("no TachographChart with a StartDate and a FinishDate: not a chart data file");
        return false;
    }
    if (!placeModes(raw, chart.dayStart, chart.dayEnd, chart.modes)) {
        m_error = QStringLiteral("the activity modes do not follow one another within the chart");
        return false;
    }
    return true;
}
