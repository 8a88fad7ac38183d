#pragma once

#include "exchange/UMasterDataXML.h"
#include "exchange/XmlReadError.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The master data of the account in use: sites with their working weeks, drivers, vehicles and fault
// codes, read from "CXDF_<identifier>_MasterData.xml" in the account's master data directory.
class MasterData {
public:
    static constexpr qint16 FileMissing = 0;
    static constexpr qint16 Unreadable = 999;

    // Whether the repair pass may rewrite a damaged file (the client does) or mends it in memory only
    // (tools that must not touch the web system's files).
    enum class Repair { RewriteFile, InMemory };

    static QString masterDataFilePath(const Taccount_record& account);
    // Where the repair pass keeps the file as it was before its first rewrite.
    static QString damagedCopyPath(const QString& filePath) { return filePath + QStringLiteral(".damaged"); }

    // 0 when the file does not exist, 999 when it cannot be read, otherwise sites + drivers + vehicles.
    // A parse error puts reason, line and source text into errorReport; a damaged line is blanked and
    // the file read again until it parses or blanking does not get past the error. Otherwise the report
    // is left as the caller set it. The lists are emptied first.
    qint16 ReadMasterData(const Taccount_record& account, QString& errorReport, Repair repair = Repair::RewriteFile);
    qint16 ReadMasterData(const QString& filePath, QString& errorReport, Repair repair = Repair::RewriteFile);

    const QList<Tsite_record>& sites() const { return m_sites; }
    const QList<Tweek_record>& weeks() const { return m_weeks; }
    const QList<Tdriver_record>& drivers() const { return m_drivers; }
    const QList<Tvehicle_record>& vehicles() const { return m_vehicles; }
    const QList<Tfault_record>& faults() const { return m_faults; }

    // Lookups by 0-based index; nullptr outside the list.
    const Tdriver_record* driver(int index) const;
    const Tvehicle_record* vehicle(int index) const;
    const Tfault_record* fault(int index) const;
    const Tsite_record* site(int index) const;
    const Tweek_record* workingWeek(int siteIndex) const;
    // Index of the site with this RefID; the last one wins when several share it; -1 when none.
    int siteIndexOfRefId(const QString& refId) const;

    // Why the last read returned 0 or 999, or what went wrong while keeping or rewriting a damaged file.
    QString errorString() const { return m_errorString; }
    // Lines blanked by the last read's repair pass (1-based), in order.
    const QList<qint64>& blankedLines() const { return m_blankedLines; }

    enum class ItemList { Drivers, Vehicles };
    // A line blanked by the repair that may have removed or moved the entry `index` of the list: a blanked
    // line within the list up to that entry's line, so that the entry is no longer the one at that place
    // in the file as it stands. 0 when the entry is the file's own.
    qint64 blankedLineShifting(ItemList list, int index) const;

    // Test and tool construction without a file.
    void setData(QList<Tsite_record> sites, QList<Tweek_record> weeks, QList<Tdriver_record> drivers,
                 QList<Tvehicle_record> vehicles, QList<Tfault_record> faults);

private:
    enum class WalkResult { Ok, ParseError, TreeError };
    WalkResult walk(const QByteArray& data, XmlReadError& error);
    void clear();
    bool keepDamagedCopy(const QString& filePath, const QByteArray& original);
    bool rewrite(const QString& filePath, const QByteArray& data);
    // After a line was blanked: blanks the faults the walk would meet next, one after another, as long as
    // blanking gets past each, reading on from a place before each fault rather than from the start.
    // Returns the last fault blanked.
    static std::optional<XmlReadError> blankFollowingFaults(QList<QByteArray>& lines, qint64& lastBlanked,
                                                            QList<qint64>& blanked);

    QList<Tsite_record> m_sites;
    QList<Tweek_record> m_weeks;
    QList<Tdriver_record> m_drivers;
    QList<Tvehicle_record> m_vehicles;
    QList<Tfault_record> m_faults;
    QString m_errorString;
    QList<qint64> m_blankedLines;
    // Where the entries of the last read stand in the repaired file (the line of each item's start tag)
    // and where their list element starts.
    QList<qint64> m_driverLines;
    QList<qint64> m_vehicleLines;
    qint64 m_driverListLine = 0;
    qint64 m_vehicleListLine = 0;
};
