#include "exchange/MasterData.h"

#include "exchange/AccountMapping.h"

#include "engine/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

enum class ListKind { None, Sites, Drivers, Vehicles, Faults };

ListKind listKindOf(QStringView localName) {
    if (localName == u"SiteList") {
        return ListKind::Sites;
    }
    if (localName == u"DriverList") {
        return ListKind::Drivers;
    }
    if (localName == u"VehicleList") {
        return ListKind::Vehicles;
    }
    if (localName == u"FaultList") {
        return ListKind::Faults;
    }
    return ListKind::None;
}

QString positional(const QXmlStreamAttributes& attributes, int position) {
    return position < attributes.size() ? attributes.at(position).value().toString() : QString();
}

Tdriver_record driverOf(const QXmlStreamAttributes& attributes) {
    Tdriver_record driver;
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringView name = attribute.name();
        const QString value = attribute.value().toString();
        if (name == u"Version") {
            driver.version = value;
        } else if (name == u"RefID") {
            driver.refId = value;
        } else if (name == u"SiteRefID") {
            driver.siteRefId = value;
        } else if (name == u"Title") {
            driver.title = value;
        } else if (name == u"Surname") {
            driver.surname = value;
        } else if (name == u"Forename") {
            driver.forename = value;
        } else if (name == u"DriverReference") {
            driver.driverReference = value;
        } else if (name == u"StartDate") {
            driver.startDate = value;
        } else if (name == u"FinishDate") {
            driver.finishDate = value;
        } else if (name == u"SiteName") {
            driver.siteName = value;
        }
    }
    return driver;
}

Tvehicle_record vehicleOf(const QXmlStreamAttributes& attributes) {
    Tvehicle_record vehicle;
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringView name = attribute.name();
        const QString value = attribute.value().toString();
        if (name == u"Version") {
            vehicle.version = value;
        } else if (name == u"RefID") {
            vehicle.refId = value;
        } else if (name == u"SiteRefID") {
            vehicle.siteRefId = value;
        } else if (name == u"Registration") {
            vehicle.registration = value;
        } else if (name == u"VehicleType") {
            vehicle.vehicleType = value;
        } else if (name == u"Description") {
            vehicle.description = value;
        } else if (name == u"FleetReference") {
            vehicle.fleetReference = value;
        } else if (name == u"SiteName") {
            vehicle.siteName = value;
        }
    }
    return vehicle;
}

Tfault_record faultOf(const QXmlStreamAttributes& attributes) {
    Tfault_record fault;
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringView name = attribute.name();
        if (name == u"Code") {
            fault.code = attribute.value().toString();
        } else if (name == u"Abb") {
            fault.abb = attribute.value().toString();
        } else if (name == u"Description") {
            fault.description = attribute.value().toString();
        }
    }
    return fault;
}

bool isBlank(const QByteArray& line) {
    return line.trimmed().isEmpty();
}

// Whether the text is meant to be UTF-8: no 16-bit byte order mark, and no other encoding declared.
bool meantAsUtf8(const QByteArray& firstLine) {
    if (firstLine.startsWith("\xFF\xFE") || firstLine.startsWith("\xFE\xFF")) {
        return false;
    }
    const QByteArray lower = firstLine.toLower();
    const qsizetype encoding = lower.startsWith("<?xml") ? lower.indexOf("encoding=") : -1;
    return encoding < 0 || lower.mid(encoding + 10, 5) == "utf-8";
}

bool badUtf8(const QByteArray& line) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(line);
    return decoder.hasError();
}

// The reader reports badly encoded UTF-8 at line 1, wherever it is; the repair pass needs the line that
// holds it. 0 when the text is not meant to be UTF-8 or is well encoded.
qint64 firstBadUtf8Line(const QByteArray& data) {
    if (!meantAsUtf8(data.left(data.indexOf('\n')))) {
        return 0;
    }
    const QList<QByteArray> lines = xmlLines(data);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (badUtf8(lines.at(i))) {
            return i + 1;
        }
    }
    return 0;
}

// True when `current` is `copy` with some of its lines blanked: what the repair pass of an earlier run
// left of the file whose original the copy holds.
bool isRepairOf(const QByteArray& current, const QByteArray& copy) {
    const QList<QByteArray> now = xmlLines(current);
    const QList<QByteArray> before = xmlLines(copy);
    if (now.size() != before.size()) {
        return false;
    }
    for (qsizetype i = 0; i < now.size(); ++i) {
        if (now.at(i) != before.at(i) && !now.at(i).isEmpty()) {
            return false;
        }
    }
    return true;
}

bool writeWhole(const QString& path, const QByteArray& bytes, std::string& reason) {
    return writeFileAtomically(QFile::encodeName(path).toStdString(),
                               std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size()),
                               &reason);
}

// Where reading may start again: before line `firstLine` (0-based), with the elements of `openTags` open.
struct ResumePoint {
    qsizetype firstLine = 0;
    QByteArray openTags; // the declaration and the start tags, on one line; empty at the start of the file
};

QByteArray escapedAttribute(QStringView value) {
    QString text = value.toString();
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('"'), QStringLiteral("&quot;"))
        .replace(QLatin1Char('\n'), QStringLiteral("&#10;"))
        .replace(QLatin1Char('\r'), QStringLiteral("&#13;"))
        .replace(QLatin1Char('\t'), QStringLiteral("&#9;"));
    return text.toUtf8();
}

// The start tag the reader just read, with its namespace declarations, written again on one line.
QByteArray startTagOf(const QXmlStreamReader& xml) {
    QByteArray tag = "<" + xml.qualifiedName().toUtf8();
    for (const QXmlStreamNamespaceDeclaration& ns : xml.namespaceDeclarations()) {
        tag += ns.prefix().isEmpty() ? QByteArray(" xmlns=\"") : " xmlns:" + ns.prefix().toUtf8() + "=\"";
        tag += escapedAttribute(ns.namespaceUri()) + "\"";
    }
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        if (!attribute.isDefault()) {
            tag += " " + attribute.qualifiedName().toUtf8() + "=\"" + escapedAttribute(attribute.value()) + "\"";
        }
    }
    return tag + ">";
}

bool blankFrom(const QByteArray& line, qint64 column) {
    const QString text = QString::fromUtf8(line);
    for (qsizetype i = std::max<qint64>(column, 0); i < text.size(); ++i) {
        if (!text.at(i).isSpace()) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<XmlReadError> MasterData::blankFollowingFaults(QList<QByteArray>& lines, qint64& lastBlanked,
                                                             QList<qint64>& blanked) {
    // Lines the decoder refuses come first, as the walk checks them before it reads any markup.
    std::optional<XmlReadError> last;
    if (lines.isEmpty() || !meantAsUtf8(lines.first())) {
        return last; // text in 16-bit units has no byte lines to read on from; the walk goes on alone
    }
    for (qsizetype i = lastBlanked; i < lines.size(); ++i) {
        if (badUtf8(lines.at(i))) {
            XmlReadError error;
            error.reason = QStringLiteral("Encountered incorrectly encoded content.");
            error.line = i + 1;
            error.sourceText = QString::fromUtf8(lines.at(i)).left(40);
            lines[i].clear();
            lastBlanked = i + 1;
            blanked.append(i + 1);
            last = error;
        }
    }

    std::vector<ResumePoint> points{ResumePoint{}};
    for (;;) {
        const ResumePoint from = points.back();
        QXmlStreamReader xml;
        QList<QByteArray> openTags;
        // Lines of the reading are counted from 1 at `from`: the open tags take the first line when given.
        const qint64 lineShift = from.firstLine == 0 ? 0 : from.firstLine - 1;
        if (!from.openTags.isEmpty()) {
            xml.addData(from.openTags + "\n");
        }
        qsizetype next = from.firstLine;
        if (next < lines.size()) {
            xml.addData(lines.at(next++));
        }
        QByteArray declaration;
        int depth = 0;
        ListKind list = ListKind::None;
        qint64 tokenLine = 1;
        qint64 tokenColumn = 0;
        std::optional<XmlReadError> fault;
        bool itemFault = false;
        while (!fault && !itemFault) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::Invalid) {
                if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && next < lines.size()) {
                    xml.addData("\r\n" + lines.at(next++));
                    continue;
                }
                if (!xml.hasError()) {
                    break;
                }
                // The fault's line as the walk gives it, from the lines read since `from`.
                const qint64 errorLine = xml.lineNumber();
                qint64 line = errorLine;
                if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
                    QByteArray window = from.openTags.isEmpty() ? QByteArray() : from.openTags + "\n";
                    for (qsizetype l = from.firstLine; l < next; ++l) {
                        window += (l == from.firstLine ? QByteArray() : QByteArray("\r\n")) + lines.at(l);
                    }
                    line = xmlFaultLine(window, errorLine, xml.columnNumber(), tokenLine, tokenColumn);
                }
                XmlReadError error;
                error.reason = xml.errorString();
                error.line = line + lineShift;
                if (error.line >= 1 && error.line <= lines.size()) {
                    error.sourceText = QString::fromUtf8(lines.at(error.line - 1)).left(40);
                }
                fault = error;
                break;
            }
            if (token == QXmlStreamReader::EndDocument) {
                break;
            }
            if (token == QXmlStreamReader::DTD) {
                return last; // declarations of their own: only the walk over the whole file reads them right
            }
            tokenLine = xml.lineNumber();
            tokenColumn = xml.columnNumber();
            if (token == QXmlStreamReader::StartDocument) {
                if (!xml.documentVersion().isEmpty()) {
                    declaration = "<?xml version=\"" + xml.documentVersion().toUtf8() + "\"";
                    if (!xml.documentEncoding().isEmpty()) {
                        declaration += " encoding=\"" + xml.documentEncoding().toUtf8() + "\"";
                    }
                    declaration += "?>";
                }
                continue;
            }
            if (token == QXmlStreamReader::StartElement) {
                openTags.append(startTagOf(xml));
                ++depth;
                if (depth == 3) {
                    list = listKindOf(xml.name());
                } else if (depth == 4 && list != ListKind::None && xml.attributes().isEmpty()) {
                    itemFault = true; // the walk stops here for good
                }
            } else if (token == QXmlStreamReader::EndElement) {
                if (!openTags.isEmpty()) {
                    openTags.removeLast();
                }
                if (depth == 3) {
                    list = ListKind::None;
                }
                --depth;
            } else if (token == QXmlStreamReader::Characters) {
                continue;
            }
            if (!from.openTags.isEmpty() && tokenLine == 1) {
                continue; // the open tags given, not the file's own
            }
            // A token that ends its line: reading may start again on the next line.
            const qint64 realLine = tokenLine + lineShift;
            if (realLine >= 1 && realLine <= lines.size() && blankFrom(lines.at(realLine - 1), tokenColumn)) {
                ResumePoint point;
                point.firstLine = realLine;
                point.openTags = declaration;
                for (const QByteArray& tag : openTags) {
                    point.openTags += tag;
                }
                if (points.back().firstLine == point.firstLine) {
                    points.back() = point;
                } else if (points.back().firstLine < point.firstLine) {
                    points.push_back(point);
                }
            }
        }
        if (itemFault || !fault) {
            return last;
        }
        const qint64 line = fault->line;
        if (line < 1 || line > lines.size() || isBlank(lines.at(line - 1)) || line <= lastBlanked) {
            return last; // the walk meets this fault again and ends the repair with it
        }
        lines[line - 1].clear();
        lastBlanked = line;
        blanked.append(line);
        last = fault;
        // Read on from the last place before the blanked line.
        while (points.size() > 1 && points.back().firstLine > line - 1) {
            points.pop_back();
        }
    }
}

QString MasterData::masterDataFilePath(const Taccount_record& account) {
    Taccount_record withDirectories = account;
    if (withDirectories.masterDataDirectory.isEmpty()) {
        AccountMapping::deriveDirectories(withDirectories);
    }
    QString directory = withDirectories.masterDataDirectory;
    if (!directory.isEmpty() && !directory.endsWith(QLatin1Char('/')) && !directory.endsWith(QLatin1Char('\\'))) {
        directory += QLatin1Char('/');
    }
    return directory + QStringLiteral("CXDF_") + account.identifier + QStringLiteral("_MasterData.xml");
}

qint16 MasterData::ReadMasterData(const Taccount_record& account, QString& errorReport, Repair repair) {
    return ReadMasterData(masterDataFilePath(account), errorReport, repair);
}

qint16 MasterData::ReadMasterData(const QString& filePath, QString& errorReport, Repair repair) {
    clear();
    m_errorString.clear();
    m_blankedLines.clear();

    if (!QFileInfo(filePath).isFile()) {
        m_errorString = QStringLiteral("%1: the file does not exist").arg(filePath);
        return FileMissing;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errorString = QStringLiteral("%1: %2").arg(filePath, file.errorString());
        return Unreadable;
    }
    const QByteArray original = file.readAll();
    file.close();

    QByteArray data = original;
    qint64 lastBlanked = 0;
    XmlReadError error;
    qint16 outcome = Unreadable;
    for (;;) {
        const WalkResult result = walk(data, error);
        if (result == WalkResult::Ok) {
            // A 16-bit count must not wrap round to 0 or 999, which mean failures.
            outcome =
                static_cast<qint16>(std::min<qsizetype>(m_sites.size() + m_drivers.size() + m_vehicles.size(), 32767));
            break;
        }
        errorReport = error.report();
        if (m_errorString.isEmpty()) {
            m_errorString = error.report();
        }
        if (result == WalkResult::TreeError) {
            clear();
            break;
        }

        // Blank the reported line and try again, as long as that gets the parser past the fault: a line
        // that is already blank, lies beyond the end, or an error that stays at or before the line
        // blanked last time ends the repair.
        QList<QByteArray> lines = xmlLines(data);
        const qint64 line = error.line;
        if (line < 1 || line > lines.size() || isBlank(lines.at(line - 1)) ||
            (lastBlanked > 0 && line <= lastBlanked)) {
            clear();
            break;
        }
        lines[line - 1].clear();
        lastBlanked = line;
        m_blankedLines.append(line);
        // The faults after it are found by reading on from the last safe place before each, not the whole file
        // again; the walk over the whole file then checks the result.
        if (const std::optional<XmlReadError> last = blankFollowingFaults(lines, lastBlanked, m_blankedLines)) {
            errorReport = last->report();
        }
        data = lines.join("\r\n");
    }

    // The file belongs to the web system: keep it as it was before changing it, so that no line is lost for
    // good, then write the repaired text once. Without that copy the file stays untouched and the repair
    // holds in memory only.
    if (repair == Repair::RewriteFile && !m_blankedLines.isEmpty() && keepDamagedCopy(filePath, original)) {
        rewrite(filePath, data);
    }
    return outcome;
}

MasterData::WalkResult MasterData::walk(const QByteArray& data, XmlReadError& error) {
    clear();
    if (const qint64 badLine = firstBadUtf8Line(data)) {
        error = XmlReadError::at(QStringLiteral("Encountered incorrectly encoded content."), badLine, data);
        return WalkResult::ParseError;
    }
    QList<Tsite_record> sites;
    QList<Tweek_record> weeks;
    QList<Tdriver_record> drivers;
    QList<Tvehicle_record> vehicles;
    QList<Tfault_record> faults;

    QList<qint64> driverLines;
    QList<qint64> vehicleLines;
    qint64 driverListLine = 0;
    qint64 vehicleListLine = 0;
    qint64 tokenLine = 1;
    qint64 tokenColumn = 0;

    QXmlStreamReader xml(data);
    int depth = 0;
    ListKind list = ListKind::None;
    QStringList days; // working days under the current fourth-level element of a site
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token != QXmlStreamReader::Invalid) {
            tokenLine = xml.lineNumber();
            tokenColumn = xml.columnNumber();
        }
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 3) {
                // A later list element of the same kind replaces the earlier one.
                list = listKindOf(xml.name());
                switch (list) {
                case ListKind::Sites:
                    sites.clear();
                    weeks.clear();
                    break;
                case ListKind::Drivers:
                    drivers.clear();
                    driverLines.clear();
                    driverListLine = xml.lineNumber();
                    break;
                case ListKind::Vehicles:
                    vehicles.clear();
                    vehicleLines.clear();
                    vehicleListLine = xml.lineNumber();
                    break;
                case ListKind::Faults:
                    faults.clear();
                    break;
                case ListKind::None:
                    break;
                }
            } else if (depth == 4 && list != ListKind::None) {
                const QXmlStreamAttributes attributes = xml.attributes();
                if (attributes.isEmpty()) {
                    error = XmlReadError::at(
                        QStringLiteral("item element <%1> carries no attribute").arg(xml.name().toString()),
                        xml.lineNumber(), data);
                    return WalkResult::TreeError;
                }
                switch (list) {
                case ListKind::Sites: {
                    Tsite_record site{positional(attributes, 0), positional(attributes, 1), positional(attributes, 2),
                                      positional(attributes, 3)};
                    weeks.append(Tweek_record{site.refId, {}});
                    sites.append(site);
                    break;
                }
                case ListKind::Drivers:
                    drivers.append(driverOf(attributes));
                    driverLines.append(xml.lineNumber());
                    break;
                case ListKind::Vehicles:
                    vehicles.append(vehicleOf(attributes));
                    vehicleLines.append(xml.lineNumber());
                    break;
                case ListKind::Faults:
                    faults.append(faultOf(attributes));
                    break;
                case ListKind::None:
                    break;
                }
            } else if (depth == 5 && list == ListKind::Sites) {
                days.clear();
            } else if (depth == 6 && list == ListKind::Sites) {
                const QXmlStreamAttributes attributes = xml.attributes();
                days.append(attributes.isEmpty() ? QString() : attributes.last().value().toString());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // The working week is the last fourth-level element of the site that has working days.
            if (depth == 5 && list == ListKind::Sites && !days.isEmpty()) {
                weeks.last().workingDays = days;
            }
            if (depth == 3) {
                list = ListKind::None;
            }
            --depth;
        }
    }
    if (xml.hasError()) {
        error = XmlReadError::ofReader(xml, tokenLine, tokenColumn, data);
        return WalkResult::ParseError;
    }
    m_driverLines = driverLines;
    m_vehicleLines = vehicleLines;
    m_driverListLine = driverListLine;
    m_vehicleListLine = vehicleListLine;
    m_sites = sites;
    m_weeks = weeks;
    m_drivers = drivers;
    m_vehicles = vehicles;
    m_faults = faults;
    return WalkResult::Ok;
}

qint64 MasterData::blankedLineShifting(ItemList list, int index) const {
    const QList<qint64>& lines = list == ItemList::Drivers ? m_driverLines : m_vehicleLines;
    const qint64 listLine = list == ItemList::Drivers ? m_driverListLine : m_vehicleListLine;
    // Past the end of the list every blanked line of the list may have taken the entry away.
    const qint64 last = index >= 0 && index < lines.size() ? lines.at(index) : std::numeric_limits<qint64>::max();
    for (const qint64 blanked : m_blankedLines) {
        if (blanked >= listLine && blanked <= last) {
            return blanked;
        }
    }
    return 0;
}

void MasterData::clear() {
    m_driverLines.clear();
    m_vehicleLines.clear();
    m_driverListLine = 0;
    m_vehicleListLine = 0;
    m_sites.clear();
    m_weeks.clear();
    m_drivers.clear();
    m_vehicles.clear();
    m_faults.clear();
}

bool MasterData::keepDamagedCopy(const QString& filePath, const QByteArray& original) {
    // A file that an earlier run repaired only in part (the next start goes on with it) must not replace
    // the copy of its original.
    QFile earlier(damagedCopyPath(filePath));
    if (earlier.open(QIODevice::ReadOnly) && isRepairOf(original, earlier.readAll())) {
        return true;
    }
    std::string reason;
    if (!writeWhole(damagedCopyPath(filePath), original, reason)) {
        m_errorString = QStringLiteral("%1: the damaged file could not be kept (%2); it was not rewritten")
                            .arg(damagedCopyPath(filePath), QString::fromStdString(reason));
        return false;
    }
    return true;
}

bool MasterData::rewrite(const QString& filePath, const QByteArray& data) {
    std::string reason;
    if (!writeWhole(filePath, data, reason)) {
        m_errorString = QStringLiteral("%1: the repaired file could not be written (%2)")
                            .arg(filePath, QString::fromStdString(reason));
        return false;
    }
    return true;
}

const Tdriver_record* MasterData::driver(int index) const {
    return index >= 0 && index < m_drivers.size() ? &m_drivers[index] : nullptr;
}

const Tvehicle_record* MasterData::vehicle(int index) const {
    return index >= 0 && index < m_vehicles.size() ? &m_vehicles[index] : nullptr;
}

const Tfault_record* MasterData::fault(int index) const {
    return index >= 0 && index < m_faults.size() ? &m_faults[index] : nullptr;
}

const Tsite_record* MasterData::site(int index) const {
    return index >= 0 && index < m_sites.size() ? &m_sites[index] : nullptr;
}

const Tweek_record* MasterData::workingWeek(int siteIndex) const {
    return siteIndex >= 0 && siteIndex < m_weeks.size() ? &m_weeks[siteIndex] : nullptr;
}

int MasterData::siteIndexOfRefId(const QString& refId) const {
    int found = -1;
    for (int i = 0; i < m_sites.size(); ++i) {
        if (m_sites[i].refId == refId) {
            found = i;
        }
    }
    return found;
}

void MasterData::setData(QList<Tsite_record> sites, QList<Tweek_record> weeks, QList<Tdriver_record> drivers,
                         QList<Tvehicle_record> vehicles, QList<Tfault_record> faults) {
    m_sites = std::move(sites);
    m_weeks = std::move(weeks);
    m_drivers = std::move(drivers);
    m_vehicles = std::move(vehicles);
    m_faults = std::move(faults);
}
