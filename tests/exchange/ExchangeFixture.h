/*
 * Builds in-memory master data and a chart whose figures agree with each other, and helps the
 * exchange tests check what was written. The file helpers move raw bytes; parseElements flattens
 * XML into a list that findElement and attribute then query. The builders return a fresh value on
 * each call, so a test can alter its copy freely.
 */
#pragma once

#include "common/QtTestSupport.h"

#include "exchange/ChartSaveInput.h"
#include "exchange/MasterData.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QXmlStreamReader>

#include <ostream>
#include <utility>

// Small master data and chart builders shared by the exchange tests.
namespace exchange_test {

inline QString dataFile(const char* name) {
    return QStringLiteral(CORVANE_SOURCE_DIR "/tests/exchange/data/") + QLatin1String(name);
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty array as an empty file, so absence needs its
// own check.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two sites (S1 works Monday to Friday, S2 Monday, Wednesday, Saturday), five drivers (driver 4 on S1),
// three vehicles (vehicle 2 on S2) and three fault codes.
inline MasterData sampleMasterData() {
    QList<Tsite_record> sites{{"3", "LEEDS", "S1", "Leeds depot"}, {"1", "YORK", "S2", "York yard"}};
    QList<Tweek_record> weeks{{"S1", {"1", "2", "3", "4", "5"}}, {"S2", {"1", "3", "6"}}};
    QList<Tdriver_record> drivers;
    for (int i = 0; i < 5; ++i) {
        drivers.append({QString::number(10 + i), QStringLiteral("D%1").arg(i), "S1", "Mr",
                        QStringLiteral("SURNAME%1").arg(i), QStringLiteral("Fore%1").arg(i),
                        QStringLiteral("DR%1").arg(i), "2020-01-01T00:00:00", "2099-12-31T00:00:00", "LEEDS"});
    }
    QList<Tvehicle_record> vehicles{{"7", "V0", "S1", "AB12 CDE", "Rigid", "Box", "F0", "LEEDS"},
                                    {"8", "V1", "S1", "FG34 HIJ", "Artic", "Tanker", "F1", "LEEDS"},
                                    {"9", "V2", "S2", "KL56 MNO", "Van", "Panel", "F2", "YORK"}};
    QList<Tfault_record> faults{
        {"", "F01", "NOP", "No paper"}, {"", "F02", "CLK", "Clock"}, {"", "F03", "STY", "Stylus"}};
    MasterData data;
    data.setData(sites, weeks, drivers, vehicles, faults);
    return data;
}

// Takes minutes and stores twice the number, in half-minute units: 06:30, passed as 390, becomes
// 780.
inline ChartActivity activity(char kind, int startMinutes, int durationMinutes, int km = 0, int conso = 0) {
    return ChartActivity{kind, startMinutes * 2, durationMinutes * 2, km, conso};
}

// An activity list covering the day from midnight: rest to 06:30, driving, work, driving, rest to the end.
inline QList<ChartActivity> dayActivities() {
    // Each start is the previous start plus its duration (390 + 120 = 510) and the last activity
    // ends at 1440, so there is no gap or overlap.
    return {activity('R', 0, 390), activity('C', 390, 120, 95, 30), activity('T', 510, 60),
            activity('C', 570, 180, 140, 44), activity('R', 750, 690)};
}

inline ChartSaveInput sampleChart() {
    ChartSaveInput chart;
    chart.date = QStringLiteral("05/03/2026");
    chart.dayStart = 390 * 2;
    chart.dayEnd = 750 * 2;
    chart.driverKey = QStringLiteral("4");
    chart.vehicleKey = QStringLiteral("0");
    // The figures hang together with the two driving legs: 95 + 140 = 235 km, which is also 1235 -
    // 1000, and 30 + 44 = 74.
    chart.startKm = 1000;
    chart.endKm = 1235;
    chart.startPlace = QStringLiteral("LEEDS");
    chart.endPlace = QStringLiteral("HULL");
    chart.activities = dayActivities();
    chart.totalKm = 235;
    chart.totalConso = 74;
    return chart;
}

// One element of a parsed chart data file: its path from the root, attributes in order, text.
struct Element {
    QString path;
    QString namespaceUri;
    QList<QPair<QString, QString>> attributes;
    QString text;
};

// Lists a parent before its children. If A holds x, then B holding y, then z, the texts are xz and
// y and the paths A and A/B. Malformed input ends the loop with the elements read so far; only
// error tells the caller.
inline QList<Element> parseElements(const QByteArray& document, QString* error = nullptr) {
    QList<Element> elements;
    QStringList stack;
    // Indexes into elements, kept in step with stack; pointers would not survive the list growing.
    QList<int> open;
    QXmlStreamReader xml(document);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            stack.append(xml.name().toString());
            Element element;
            element.path = stack.join(QLatin1Char('/'));
            element.namespaceUri = xml.namespaceUri().toString();
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                element.attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
            }
            open.append(static_cast<int>(elements.size()));
            elements.append(element);
            break;
        }
        case QXmlStreamReader::Characters:
            // Indentation between tags is dropped; other text can arrive in several pieces, so it
            // is appended.
            if (!xml.isWhitespace() && !open.isEmpty()) {
                elements[open.last()].text += xml.text().toString();
            }
            break;
        case QXmlStreamReader::EndElement:
            stack.removeLast();
            open.removeLast();
            break;
        default:
            break;
        }
    }
    if (error != nullptr) {
        *error = xml.hasError() ? xml.errorString() : QString();
    }
    return elements;
}

// Compares plain text at the end of the path: Day also finds WorkingDay, /Day does not. The first
// match wins, and the pointer holds only while the list lives unchanged.
inline const Element* findElement(const QList<Element>& elements, const QString& pathEnd) {
    for (const Element& element : elements) {
        if (element.path.endsWith(pathEnd)) {
            return &element;
        }
    }
    return nullptr;
}

// Accepts the null of a failed findElement; the two marker texts keep a missing element or
// attribute distinct from an empty value.
inline QString attribute(const Element* element, const QString& name) {
    if (element == nullptr) {
        return QStringLiteral("<no element>");
    }
    for (const auto& [key, value] : element->attributes) {
        if (key == name) {
            return value;
        }
    }
    return QStringLiteral("<no attribute>");
}

} // namespace exchange_test
