#pragma once

#include "archive/ArchivedChart.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The chart archive of one account: every chart data file saved or imported, in an SQLite database in the
// account's folder. The chart data files stay the source of truth: recording a file again replaces what the
// archive held for it, and recording it unchanged does nothing.
//
// Each record is one transaction: a write that fails (a full disk, a crash) leaves the archive as it was. A
// file that is not an archive, or an archive of a later schema, is reported and never touched.
class ChartArchive {
public:
    static constexpr int kSchemaVersion = 1;

    // "<account folder>/ChartArchive.sqlite"
    static QString archivePath(const QString& accountBaseDirectory);

    explicit ChartArchive(QString path);
    ~ChartArchive();
    ChartArchive(const ChartArchive&) = delete;
    ChartArchive& operator=(const ChartArchive&) = delete;

    // Opens the archive, creating it (and its folder) when there is none. False with errorString() when it
    // cannot be created, is damaged, is not a chart archive or was made by a later version.
    bool open();
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }

    enum class Recorded { Added, Replaced, Unchanged };
    // Records one chart data file; the scan's name is kept from an earlier record when none is given.
    std::optional<Recorded> record(const QString& chartFile, const QString& scanName = {});

    struct ImportSummary {
        int added = 0;
        int replaced = 0;
        int unchanged = 0;
        QStringList failures; // one line per file that could not be recorded
    };
    // Records every chart data file (CXDF_*.XML) of a folder.
    ImportSummary importFolder(const QString& folder);

    // The charts of a driver dated from..to (inclusive), by the driver's RefID, or by the index in the file
    // names when the RefID is empty; in date order. Nothing, with errorString(), on a failure.
    std::optional<std::vector<ArchivedChart>> driverCharts(const QString& driverRefId, int driverIndex,
                                                           const QDate& from, const QDate& to);
    // How many chart data files the archive holds; -1 on a failure.
    int chartCount();

private:
    bool fail(const QString& what, const QString& detail);
    QString damagedText() const;
    bool createSchema();
    bool checkSchema();
    bool store(const ArchivedChart& chart, Recorded& recorded);

    QString m_path;
    QString m_connection;
    QString m_error;
    bool m_open = false;
};
