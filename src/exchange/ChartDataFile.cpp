/*
 * Builds one CXDF chart document as XML in memory and then hands the finished bytes to an atomic
 * file write. The calls must run in order on one object: NewChartDocument opens the buffer and
 * writer, WriteChartFile checks the input and fills the document, SaveChartDocument puts it on
 * disk. WriteChartFile first resolves dates, times, record indices and the activity range into a
 * ChartFileFrame, and the header, modes and trailer steps write from that frame. They share the
 * writer m_xml and the two mode sums, which the trailer reads after the modes are written.
 * Failures return false with the reason in m_error, and an empty m_fileName marks a document that
 * cannot be saved.
 */
#include "exchange/ChartDataFile.h"

#include "activities/HalfMinutes.h"
#include "activities/TimeText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

// Default namespace of the root element. Child elements without a prefix belong to it too, so
// changing this text moves the whole document into another namespace for the reader.
const QString ChartDataFile::NamespaceUri = QStringLiteral("http://corvane.example/CXDF2/ImportDataFile");

namespace {

// Wraps any half-minute count into one day. The second addition and modulo are needed because %
// keeps the sign in C++: with 2880 half-minutes in a day, -120 gives -120, then 2760, which is
// 23:00.
int timeOfDay(int halfMinutes) {
    return ((halfMinutes % kHalfMinutesPerDay) + kHalfMinutesPerDay) % kHalfMinutesPerDay;
}

QString clockText(int halfMinutes) {
    return QString::fromStdString(FormatHalfMinutesColon(halfMinutes));
}

QString dateText(const QDate& date) {
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

// Translates the activity letters used in the program into those of the file. The same letter can
// differ on the two sides: 'D' here is written as "P", while the "D" in the file comes from 'C'. A
// kind outside the four is written as "?" and does not stop the export.
QString amType(char kind) {
    switch (kind) {
    case 'C':
        return QStringLiteral("D");
    case 'T':
        return QStringLiteral("A");
    case 'D':
        return QStringLiteral("P");
    case 'R':
        return QStringLiteral("R");
    default:
        return QStringLiteral("?");
    }
}

// XML 1.0 has no place for most control characters; the writer would drop them and flag an error.
QString xmlText(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Tab, line feed and carriage return stay because XML allows them. U+FFFE and U+FFFF are
        // above the control range but are not XML characters either, so they need their own test.
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF) {
            continue;
        }
        clean.append(c);
    }
    return clean;
}

// Filters the value but not the name, as the callers pass fixed names. It must follow
// writeStartElement or writeEmptyElement before any text or child is written, because the writer
// can add attributes only while the start tag is open.
void writeAttribute(QXmlStreamWriter& xml, const QString& name, const QString& value) {
    xml.writeAttribute(name, xmlText(value));
}

// Reads the two characters at positions at and at + 1 as a number: "07:45" with at = 3 gives 45.
// The length is tested first so that at() stays inside the text, and value is left unchanged on
// failure.
bool twoDigits(const QString& text, int at, int& value) {
    if (text.size() < at + 2 || !text.at(at).isDigit() || !text.at(at + 1).isDigit()) {
        return false;
    }
    value = text.at(at).digitValue() * 10 + text.at(at + 1).digitValue();
    return true;
}

// Minutes from the start of the port operation's date, from its "hh:mm" text (any separator).
bool portMinutes(const Tport_record& port, int& minutes) {
    int hours = 0;
    int mins = 0;
    // The hours must fill positions 0 and 1 and the minutes positions 3 and 4. "07:45" gives 7 *
    // 60 + 45 = 465, while "7:45" fails because its second character is not a digit.
    if (!twoDigits(port.time, 0, hours) || !twoDigits(port.time, 3, mins)) {
        return false;
    }
    minutes = hours * 60 + mins;
    return true;
}

} // namespace

ChartDataFile::ChartDataFile(const MasterData& masterData) : m_masterData(masterData) {}

// Defined here and not in the header, because the unique_ptr needs the complete QXmlStreamWriter
// type to delete it, and the header only declares that class.
ChartDataFile::~ChartDataFile() = default;

bool ChartDataFile::NewChartDocument() {
    // The writer goes first because it holds a pointer to the buffer. The buffer is closed before
    // setBuffer below, since QBuffer does not accept a new byte array while it is open.
    // m_documentEmpty stays false until the end, so a failed start cannot be filled by
    // WriteChartFile.
    m_xml.reset();
    m_documentEmpty = false;
    m_buffer.close();
    m_text.clear();
    m_fileName.clear();
    m_savedPath.clear();
    m_error.clear();
    m_modesDistance = 0;
    m_modesFuel = 0;
    m_buffer.setBuffer(&m_text);
    if (!m_buffer.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("the chart document could not be created");
        return false;
    }
    // The writer's own declaration says "UTF-8"; the web system expects "utf-8". The writer puts the
    // line feed before the root element itself.
    m_buffer.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    // Created only after the declaration is in the buffer, so that its output follows it.
    // writeStartDocument is not called anywhere, as it would add a second declaration.
    m_xml = std::make_unique<QXmlStreamWriter>(&m_buffer);
    m_xml->setAutoFormatting(true);
    m_xml->setAutoFormattingIndent(4);
    m_documentEmpty = true;
    return true;
}

// Surrounding blanks are ignored, so " 12 " gives 12. Text that is empty, not a number or too
// large for an int gives -1. The range is not checked here: callers look the index up in the
// master data and test for nullptr.
int ChartDataFile::indexOfKey(const QString& key) {
    bool ok = false;
    const int index = key.trimmed().toInt(&ok);
    return ok ? index : -1;
}

QDate ChartDataFile::parseChartDate(const QString& text) {
    const QString t = text.trimmed();
    int day = 0;
    int month = 0;
    // The fixed length of ten makes the positions below valid. The characters between the numbers
    // are not compared, so "03.11.2024" is read like "03/11/2024".
    if (t.size() != 10 || !twoDigits(t, 0, day) || !twoDigits(t, 3, month)) {
        return {};
    }
    bool ok = false;
    const int year = t.mid(6, 4).toInt(&ok);
    // A day that does not exist, such as 31 February, passes the digit tests but makes an invalid
    // QDate, so callers must test isValid().
    return ok ? QDate(year, month, day) : QDate();
}

QString ChartDataFile::safeNamePart(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Covers the C0 controls, DEL and the C1 controls up to 0x9F. Other characters, accented
        // letters included, are kept as they are.
        const bool control = u < 0x20 || (u >= 0x7F && u < 0xA0);
        safe.append(control || c == QLatin1Char('/') || c == QLatin1Char('\\') ? QLatin1Char('_') : c);
    }
    while (safe.contains(QLatin1String(".."))) {
        safe.replace(QLatin1String(".."), QLatin1String("__"));
    }
    return safe;
}

// Both names go into one arg() call, which fills the two places in a single pass. With chained
// calls, a surname containing "%3" would be taken for a place to fill.
QString ChartDataFile::driverSuffix(int index, const Tdriver_record& driver) {
    return QStringLiteral("D_%1_%2_%3").arg(index).arg(safeNamePart(driver.surname), safeNamePart(driver.forename));
}

QString ChartDataFile::vehicleSuffix(int index, const Tvehicle_record& vehicle) {
    return QStringLiteral("V_%1_%2").arg(index).arg(safeNamePart(vehicle.registration));
}

// The wrapped start time is in half-minutes, so 120 make an hour: 915 gives 915 / 120 = 7 hours
// and (915 % 120) / 2 = 37 minutes. For 5 March 2024 the name then begins with
// "CXDF_030520240737_".
QString ChartDataFile::chartFileName(const QDate& date, int startTime, const QString& suffix) {
    const int time = timeOfDay(startTime);
    const QString prefix = QString::asprintf("CXDF_%02d%02d%04d%02d%02d_", date.month(), date.day(), date.year(),
                                             time / 120, (time % 120) / 2);
    const QString extension = QStringLiteral(".XML");
    // A file name has at most 255 bytes, and the temporary file of the write adds its own ending: a long name
    // in the master data is cut at the end of the name part, at a whole character. The index in front keeps
    // names apart, and the file holds the name in full.
    QString name = suffix;
    // Counted in UTF-8 bytes, not characters, because an accented letter takes two or more. With a
    // four-digit year the prefix has 18 bytes and the extension 4, which leaves 200 - 22 = 178 for
    // the suffix.
    const qsizetype room = kMaxFileNameBytes - prefix.toUtf8().size() - extension.toUtf8().size();
    while (name.toUtf8().size() > room) {
        // A character outside the basic plane is stored as two QChars. Both are removed together,
        // as half a pair left behind is not valid text.
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    }
    return prefix + name + extension;
}

// A blank key is allowed and leaves the index at -1, meaning none. A key that is not blank must
// lead to a record, or the call fails with m_error set. The later steps rely on this when they
// look up the same indices again.
bool ChartDataFile::resolveIndices(const ChartSaveInput& chart, const QString& vehicleKey, ChartFileFrame& frame) {
    frame.driverIndex = -1;
    frame.vehicleIndex = -1;
    if (!chart.driverKey.trimmed().isEmpty()) {
        frame.driverIndex = indexOfKey(chart.driverKey);
        if (m_masterData.driver(frame.driverIndex) == nullptr) {
            m_error = QStringLiteral("driver %1 is not in the master data (%2 drivers)")
                          .arg(chart.driverKey)
                          .arg(m_masterData.drivers().size());
            return false;
        }
    }
    if (!vehicleKey.trimmed().isEmpty()) {
        frame.vehicleIndex = indexOfKey(vehicleKey);
        if (m_masterData.vehicle(frame.vehicleIndex) == nullptr) {
            m_error = QStringLiteral("vehicle %1 is not in the master data (%2 vehicles)")
                          .arg(vehicleKey)
                          .arg(m_masterData.vehicles().size());
            return false;
        }
    }
    return true;
}

bool ChartDataFile::resolveWholeChart(const ChartSaveInput& chart, ChartFileFrame& frame) {
    // When the chart has routes, a file for the whole chart lists the vehicle of the first route,
    // even if chart.vehicleKey names another one.
    const QString vehicleKey = chart.routes.isEmpty() ? chart.vehicleKey : chart.routes.first().vehicleKey;
    if (!resolveIndices(chart, vehicleKey, frame)) {
        return false;
    }
    frame.startTime = timeOfDay(chart.dayStart);
    frame.endTime = timeOfDay(chart.dayEnd);
    frame.startKm = chart.startKm;
    frame.endKm = chart.endKm;
    frame.startPlace = chart.startPlace;
    frame.endPlace = chart.endPlace;
    frame.firstActivity = 0;
    // Without activities this is -1, which gives an empty range and not an invalid index.
    frame.lastActivity = static_cast<int>(chart.activities.size()) - 1;
    frame.routeFile = false;
    return true;
}

// Expects frame.date to hold the chart date already, as it may move it on by a day. fileNumber
// counts from 1 and must not exceed the number of routes, which WriteChartFile checks first. The
// route's rows also count from 1 and include both ends; the frame gets them counted from 0.
bool ChartDataFile::resolveRoute(const ChartSaveInput& chart, int fileNumber, ChartFileFrame& frame) {
    const ChartRoute& route = chart.routes.at(fileNumber - 1);
    const int count = static_cast<int>(chart.activities.size());
    const int b = route.firstRow;
    const int l = route.lastRow;
    if (b < 1 || l < b || l > count) {
        m_error = QStringLiteral("route %1 covers activities %2 to %3 of %4").arg(fileNumber).arg(b).arg(l).arg(count);
        return false;
    }
    if (!resolveIndices(chart, route.vehicleKey, frame)) {
        return false;
    }
    // A route that opens with a rest starts with its first activity of another kind.
    int first = b;
    if (chart.activities.at(b - 1).kind == 'R' && b < l) {
        first = b + 1;
    }
    // One rest at most is dropped at each end, and the range never becomes empty because l is
    // compared with the moved first. Rows 4 to 9 with a rest at both ends give 5 to 8, or 4 to 7
    // in the frame. A route of a single rest keeps that row.
    int last = l;
    if (chart.activities.at(l - 1).kind == 'R' && l > first) {
        last = l - 1;
    }
    const ChartActivity& firstActivity = chart.activities.at(first - 1);
    const ChartActivity& lastActivity = chart.activities.at(last - 1);
    frame.startTime = timeOfDay(firstActivity.start);
    // The end may pass midnight and is wrapped: a start of 2760 (23:00) with a duration of 240
    // gives 3000, then 120, which is 01:00. finishDate() sees that the end is not after the start
    // and takes the next day.
    frame.endTime = timeOfDay(lastActivity.start + lastActivity.duration);
    // The chart date is the date of the day start (the first activity, or the second when the first is a
    // rest). A route begins on the next day when midnight lies between the day start and its first
    // activity: somewhere on the way an activity starts earlier in the day than the one before it.
    const int dayStartIndex = chart.activities.first().kind == 'R' && count > 1 ? 1 : 0;
    // Start times of 22:00, 23:30 and 00:15 drop at the third activity, so a route beginning there
    // is dated one day later. The loop stops at the first drop, so one day at most is added. It
    // does not run when the route begins at the day start.
    for (int k = dayStartIndex + 1; k <= first - 1; ++k) {
        if (timeOfDay(chart.activities.at(k).start) < timeOfDay(chart.activities.at(k - 1).start)) {
            frame.date = frame.date.addDays(1);
            break;
        }
    }
    frame.startKm = route.startKm;
    frame.endKm = route.endKm;
    frame.startPlace = route.startPlace;
    frame.endPlace = route.endPlace;
    frame.firstActivity = first - 1;
    frame.lastActivity = last - 1;
    frame.routeFile = true;
    return true;
}

// Uses the same tests as WriteChartTrailer, which leaves out entries that fail them. Checking
// here, before the first element is written, turns such an entry into an error instead of a silent
// gap. Port operations outside the time span of the file are not an error.
bool ChartDataFile::checkTrailer(const ChartSaveInput& chart) {
    for (const int index : chart.faultSelection) {
        if (m_masterData.fault(index) == nullptr) {
            m_error = QStringLiteral("fault %1 is not in the master data (%2 fault codes)")
                          .arg(index)
                          .arg(m_masterData.faults().size());
            return false;
        }
    }
    for (const Tport_record& port : chart.portOperations) {
        int minutes = 0;
        if (!port.date.isValid() || !portMinutes(port, minutes)) {
            m_error =
                QStringLiteral("port operation %1 has no valid date and time (\"%2\")").arg(port.number).arg(port.time);
            return false;
        }
    }
    return true;
}

bool ChartDataFile::WriteChartFile(const ChartSaveInput& chart, int fileCount, int fileNumber) {
    m_error.clear();
    m_fileName.clear();
    if (!m_xml || !m_documentEmpty) {
        m_error = QStringLiteral("no new chart document to fill");
        return false;
    }
    // A single file is accepted with any number of routes, even none. Several files need a route
    // each, so 3 files for 2 routes are refused before resolveRoute reads the list.
    if (fileCount < 1 || fileNumber < 1 || fileNumber > fileCount ||
        (fileCount > 1 && fileCount > chart.routes.size())) {
        m_error = QStringLiteral("file %1 of %2 does not match the chart's %3 routes")
                      .arg(fileNumber)
                      .arg(fileCount)
                      .arg(chart.routes.size());
        return false;
    }
    ChartFileFrame frame;
    frame.date = parseChartDate(chart.date);
    if (!frame.date.isValid()) {
        m_error = QStringLiteral("the chart date \"%1\" is not a dd/mm/yyyy date").arg(chart.date);
        return false;
    }
    const bool resolved = fileCount == 1 ? resolveWholeChart(chart, frame) : resolveRoute(chart, fileNumber, frame);
    if (!resolved || !checkTrailer(chart)) {
        return false;
    }
    // Looks at the whole chart, not only at the range of this file. A route of nothing but rests
    // therefore still reaches WriteActivityModes, which then writes no list and leaves both sums
    // at 0.
    for (const ChartActivity& activity : chart.activities) {
        frame.writeModes = frame.writeModes || activity.kind != 'R';
    }

    QString suffix;
    if (frame.driverIndex >= 0) {
        suffix = driverSuffix(frame.driverIndex, *m_masterData.driver(frame.driverIndex));
    } else {
        // A whole-chart file is named after the chart's own vehicle, a route file after the route's.
        const int vehicleIndex = fileCount == 1 ? indexOfKey(chart.vehicleKey) : frame.vehicleIndex;
        // This lookup is needed even after resolveIndices, which may have checked the key of the
        // first route and not chart.vehicleKey.
        const Tvehicle_record* vehicle = m_masterData.vehicle(vehicleIndex);
        if (vehicle == nullptr) {
            m_error = chart.vehicleKey.trimmed().isEmpty() && fileCount == 1
                          ? QStringLiteral("neither a driver nor a vehicle is assigned")
                          : QStringLiteral("vehicle %1 is not in the master data (%2 vehicles)")
                                .arg(fileCount == 1 ? chart.vehicleKey : chart.routes.at(fileNumber - 1).vehicleKey)
                                .arg(m_masterData.vehicles().size());
            return false;
        }
        suffix = vehicleSuffix(vehicleIndex, *vehicle);
    }
    // Set only after the checks above have passed, since SaveChartDocument takes an empty name as
    // a document that is not complete. From the next line on the document counts as used, and
    // another WriteChartFile call needs NewChartDocument first.
    m_fileName = chartFileName(frame.date, frame.startTime, suffix);
    m_documentEmpty = false;

    // The order is fixed: the header leaves the chart element open, the modes go inside it, and
    // the trailer uses their sums and closes the document.
    WriteChartHeader(frame);
    if (frame.writeModes) {
        WriteActivityModes(chart.activities, frame.firstActivity, frame.lastActivity);
    }
    WriteChartTrailer(chart, frame);
    // The writer keeps its error state once set, so one test after the last element covers all
    // three steps.
    if (m_xml->hasError()) {
        m_error = QStringLiteral("the chart document could not be written");
        m_fileName.clear();
        return false;
    }
    return true;
}

void ChartDataFile::writeSite(int siteIndex) {
    QXmlStreamWriter& xml = *m_xml;
    xml.writeStartElement(QStringLiteral("Site"));
    const Tsite_record* site = m_masterData.site(siteIndex);
    if (site != nullptr) {
        writeAttribute(xml, QStringLiteral("Version"), site->version);
        writeAttribute(xml, QStringLiteral("SiteName"), site->siteName);
        writeAttribute(xml, QStringLiteral("RefID"), site->refId);
        writeAttribute(xml, QStringLiteral("Description"), site->description);
        xml.writeStartElement(QStringLiteral("WorkingWeek"));
        // A known site gets a WorkingWeek element in any case; without a week record it stays
        // empty.
        if (const Tweek_record* week = m_masterData.workingWeek(siteIndex)) {
            for (const QString& day : week->workingDays) {
                xml.writeEmptyElement(QStringLiteral("DayOfWeek"));
                writeAttribute(xml, QStringLiteral("DayNumber"), day);
            }
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// Leaves CXDF, MasterData, TachographChartList and TachographChart open on return. What is written
// next becomes part of the chart element, and finish() closes all four.
void ChartDataFile::WriteChartHeader(const ChartFileFrame& frame) {
    QXmlStreamWriter& xml = *m_xml;
    const Tdriver_record* driver = m_masterData.driver(frame.driverIndex);
    const Tvehicle_record* vehicle = m_masterData.vehicle(frame.vehicleIndex);

    xml.writeStartElement(QStringLiteral("CXDF"));
    writeAttribute(xml, QStringLiteral("Version"), QStringLiteral("2"));
    xml.writeDefaultNamespace(NamespaceUri);
    xml.writeStartElement(QStringLiteral("MasterData"));

    // A site without a RefID, or one the master data does not hold, is written as an empty Site.
    const auto siteIndexOf = [this](const QString& refId) {
        return refId.isEmpty() ? -1 : m_masterData.siteIndexOfRefId(refId);
    };
    if (driver != nullptr || vehicle != nullptr) {
        xml.writeStartElement(QStringLiteral("SiteList"));
        if (driver != nullptr) {
            writeSite(siteIndexOf(driver->siteRefId));
        }
        // A site shared by driver and vehicle is listed once. If both have an empty RefID they
        // also count as equal, and a single empty Site is written.
        if (vehicle != nullptr && (driver == nullptr || vehicle->siteRefId != driver->siteRefId)) {
            writeSite(siteIndexOf(vehicle->siteRefId));
        }
        xml.writeEndElement();
    }
    if (driver != nullptr) {
        xml.writeStartElement(QStringLiteral("DriverList"));
        // An element begun with writeEmptyElement closes itself, so the writeEndElement after the
        // attributes belongs to DriverList. The vehicle list below works the same way.
        xml.writeEmptyElement(QStringLiteral("Driver"));
        writeAttribute(xml, QStringLiteral("Version"), driver->version);
        writeAttribute(xml, QStringLiteral("RefID"), driver->refId);
        writeAttribute(xml, QStringLiteral("SiteRefID"), driver->siteRefId);
        writeAttribute(xml, QStringLiteral("Surname"), driver->surname);
        writeAttribute(xml, QStringLiteral("Forename"), driver->forename);
        writeAttribute(xml, QStringLiteral("DriverReference"), driver->driverReference);
        writeAttribute(xml, QStringLiteral("StartDate"), driver->startDate);
        writeAttribute(xml, QStringLiteral("FinishDate"), driver->finishDate);
        writeAttribute(xml, QStringLiteral("SiteName"), driver->siteName);
        xml.writeEndElement();
    }
    if (vehicle != nullptr) {
        xml.writeStartElement(QStringLiteral("VehicleList"));
        xml.writeEmptyElement(QStringLiteral("Vehicle"));
        writeAttribute(xml, QStringLiteral("Version"), vehicle->version);
        writeAttribute(xml, QStringLiteral("RefID"), vehicle->refId);
        writeAttribute(xml, QStringLiteral("SiteRefID"), vehicle->siteRefId);
        writeAttribute(xml, QStringLiteral("Registration"), vehicle->registration);
        writeAttribute(xml, QStringLiteral("VehicleType"), vehicle->vehicleType);
        writeAttribute(xml, QStringLiteral("Description"), vehicle->description);
        writeAttribute(xml, QStringLiteral("FleetReference"), vehicle->fleetReference);
        writeAttribute(xml, QStringLiteral("SiteName"), vehicle->siteName);
        xml.writeEndElement();
    }

    xml.writeStartElement(QStringLiteral("TachographChartList"));
    xml.writeStartElement(QStringLiteral("TachographChart"));
    writeAttribute(xml, QStringLiteral("Version"),
                   driver != nullptr ? driver->version : (vehicle != nullptr ? vehicle->version : QString()));
    writeAttribute(xml, QStringLiteral("DriverRefID"), driver != nullptr ? driver->refId : QString());
    writeAttribute(xml, QStringLiteral("VehicleRefID"), vehicle != nullptr ? vehicle->refId : QString());
    writeAttribute(xml, QStringLiteral("StartDate"),
                   dateText(frame.date) + QLatin1Char('T') + clockText(frame.startTime) + QStringLiteral(":00"));
    // A chart from 22:00 to 02:00 finishes on the next date. Equal start and end times also give
    // the next date, so they stand for a full day and not for an empty span.
    writeAttribute(xml, QStringLiteral("FinishDate"),
                   dateText(frame.finishDate()) + QLatin1Char('T') + clockText(frame.endTime) + QStringLiteral(":00"));
    xml.writeStartElement(QStringLiteral("ChartStart"));
    xml.writeTextElement(QStringLiteral("Location"), xmlText(frame.startPlace));
    xml.writeTextElement(QStringLiteral("Odometer"), QString::number(frame.startKm));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("ChartFinish"));
    xml.writeTextElement(QStringLiteral("Location"), xmlText(frame.endPlace));
    xml.writeTextElement(QStringLiteral("Odometer"), QString::number(frame.endKm));
    xml.writeEndElement();
}

void ChartDataFile::WriteActivityModes(const QList<ChartActivity>& activities, int first, int last) {
    m_modesDistance = 0;
    m_modesFuel = 0;
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(activities.size()) - 1);
    // Can bring last below first when the range holds only rests; the loop below then does
    // nothing. Rests at the start or in the middle are kept.
    while (last >= first && activities.at(last).kind == 'R') {
        --last;
    }
    bool listOpen = false;
    for (int i = first; i <= last; ++i) {
        const ChartActivity& activity = activities.at(i);
        if (activity.duration <= 0) {
            continue;
        }
        // The list element is opened by the first activity that is really written, so a range
        // without any gives no empty AModeList.
        if (!listOpen) {
            m_xml->writeStartElement(QStringLiteral("AModeList"));
            listOpen = true;
        }
        m_xml->writeEmptyElement(QStringLiteral("AMode"));
        writeAttribute(*m_xml, QStringLiteral("AMType"), amType(activity.kind));
        writeAttribute(*m_xml, QStringLiteral("StartTime"),
                       clockText(timeOfDay(activity.start)) + QStringLiteral(":00"));
        writeAttribute(*m_xml, QStringLiteral("Distance"), QString::number(activity.km));
        writeAttribute(*m_xml, QStringLiteral("Fuel"), QString::number(activity.conso));
        // Only written activities are added, so the sums agree with the AMode elements in the
        // file.
        m_modesDistance += activity.km;
        m_modesFuel += activity.conso;
    }
    if (listOpen) {
        m_xml->writeEndElement();
    }
}

// Must run after WriteActivityModes, because a route file takes its statistics from the sums of
// that call. It also ends the document, so nothing can be written afterwards.
void ChartDataFile::WriteChartTrailer(const ChartSaveInput& chart, const ChartFileFrame& frame) {
    QXmlStreamWriter& xml = *m_xml;
    const Tdriver_record* driver = m_masterData.driver(frame.driverIndex);
    const Tvehicle_record* vehicle = m_masterData.vehicle(frame.vehicleIndex);
    const QString version = driver != nullptr ? driver->version : (vehicle != nullptr ? vehicle->version : QString());

    xml.writeStartElement(QStringLiteral("TachographFaultList"));
    for (const int index : chart.faultSelection) {
        if (const Tfault_record* fault = m_masterData.fault(index)) {
            xml.writeEmptyElement(QStringLiteral("TachographFault"));
            writeAttribute(xml, QStringLiteral("Version"), version);
            writeAttribute(xml, QStringLiteral("ReferenceCode"), fault->code);
        }
    }
    xml.writeEndElement();

    xml.writeEmptyElement(QStringLiteral("DoubleManning"));
    writeAttribute(xml, QStringLiteral("ForceDoubleManning"),
                   chart.doubleManned ? QStringLiteral("Yes") : QStringLiteral("No"));

    // The file's time span in minutes, both ends included.
    const qint64 spanStart = frame.date.toJulianDay() * 1440 + frame.startTime / 2;
    // Days times 1440 plus minutes gives one running count, so spans over midnight compare as
    // plain numbers. From 22:00 to 02:00 the span is 1320 to 1560, counted from the first
    // midnight: a port operation at 01:30 the next day is 1530 and inside, one at 03:00 is 1620
    // and outside.
    const qint64 spanEnd = frame.finishDate().toJulianDay() * 1440 + frame.endTime / 2;
    xml.writeStartElement(QStringLiteral("PortOperations"));
    for (const Tport_record& port : chart.portOperations) {
        int minutes = 0;
        if (!port.date.isValid() || !portMinutes(port, minutes)) {
            continue;
        }
        const qint64 moment = port.date.toJulianDay() * 1440 + minutes;
        // Each route file takes only the port operations within its own span. One at the exact
        // minute where a route ends and the next begins appears in both files.
        if (moment < spanStart || moment > spanEnd) {
            continue;
        }
        xml.writeEmptyElement(QStringLiteral("PortOperation"));
        // The time is put together from its digits, so another separator becomes a colon: "07.45"
        // is written as 07:45:00.
        writeAttribute(xml, QStringLiteral("ActivityDate"),
                       dateText(port.date) + QLatin1Char('T') + port.time.left(2) + QLatin1Char(':') +
                           port.time.mid(3, 2) + QStringLiteral(":00"));
    }
    xml.writeEndElement();

    // A default record: the two attributes come from its initial values and not from the chart.
    const Tpassenger_record passenger;
    xml.writeEmptyElement(QStringLiteral("PassengerService"));
    writeAttribute(xml, QStringLiteral("JourneyType"), passenger.journeyType);
    writeAttribute(xml, QStringLiteral("ServiceType"), passenger.serviceType);

    xml.writeTextElement(QStringLiteral("Comment"), xmlText(chart.comment));

    // Both are 16-bit values in the file.
    const quint16 distance = frame.routeFile ? static_cast<quint16>(m_modesDistance) : chart.totalKm;
    // The chart totals cover the whole day, so a route file uses the sums of its own activities
    // instead.
    const quint16 fuel = frame.routeFile ? static_cast<quint16>(m_modesFuel) : chart.totalConso;
    xml.writeEmptyElement(QStringLiteral("DriverStatistics"));
    writeAttribute(xml, QStringLiteral("Distance"), QString::number(distance));
    writeAttribute(xml, QStringLiteral("Fuel"), QString::number(fuel));

    // A route file says "Y" whatever the flag of the chart is.
    const bool modified = chart.chartModified || frame.routeFile;
    xml.writeTextElement(QStringLiteral("ChartModified"), modified ? QStringLiteral("Y") : QStringLiteral("N"));
    xml.writeTextElement(QStringLiteral("HomeDestination"),
                         chart.homeDestination ? QStringLiteral("Y") : QStringLiteral("N"));
    finish();
}

void ChartDataFile::finish() {
    // Closes every element still open, from TachographChart out to the root.
    m_xml->writeEndDocument();
}

// The document in memory is not changed, so a failed save can be tried again with another
// directory. savedPath() is empty after any failure, because it is cleared first and set only once
// the write has succeeded.
bool ChartDataFile::SaveChartDocument(const QString& directory, ExistingFile existing, WriteFileSystem& fileSystem) {
    m_savedPath.clear();
    if (m_fileName.isEmpty() || !m_xml) {
        m_error = QStringLiteral("the chart document is not complete");
        return false;
    }
    // An empty path would mean the working directory, where the upload tool does not look.
    if (directory.trimmed().isEmpty()) {
        m_error = QStringLiteral("no chart data directory is set");
        return false;
    }
    QDir dir(directory);
    // Creates the directory with any missing parents, and also succeeds when it already exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        m_error = QStringLiteral("%1: the chart data directory could not be created").arg(directory);
        return false;
    }
    const QString path = dir.absoluteFilePath(m_fileName);
    // The name parts are made safe when they are built; this keeps it so whatever the caller did.
    if (QFileInfo(path).absoluteDir() != QDir(dir.absolutePath()) || m_fileName.contains(QLatin1Char('/'))) {
        m_error = QStringLiteral("%1: not a file name inside the chart data directory").arg(m_fileName);
        return false;
    }
    // The upload tool may take the file at any moment: it appears complete or not at all.
    std::string reason;
    // The bytes are passed as a view of m_text without a copy. The caller's choice in existing
    // goes along, so the write itself decides about a file already under that name.
    if (!writeFileAtomically(QFile::encodeName(path).toStdString(),
                             std::span(reinterpret_cast<const std::uint8_t*>(m_text.constData()), m_text.size()),
                             fileSystem, &reason, existing)) {
        m_error = QString::fromStdString(reason);
        return false;
    }
    m_savedPath = path;
    return true;
}
