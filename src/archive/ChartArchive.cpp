/*
 * Keeps chart data files in an SQLite database, one row per file name with its activities in a
 * second table. The public operations open the database on first use, which creates it or checks
 * its schema, and leave the reason for a failure in m_error. Recording reads a chart file,
 * compares its digest with the stored row and replaces the row and its activities in one
 * transaction. Folder import repeats that for each matching file, and queries rebuild
 * ArchivedChart objects from both tables.
 */
#include "archive/ChartArchive.h"

#include "archive/ChartFileReader.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <utility>

namespace {

const char* const kDriver = "QSQLITE";
// Fixed width from year down to minute makes text order equal to time order, which sorting by
// day_start relies on. Seconds are not kept.
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm");

// A null text would be stored as NULL.
QVariant text(const QString& s) {
    // The text columns are NOT NULL, so a NULL would make the whole insert fail.
    return QVariant(s.isNull() ? QString::fromLatin1("") : s);
}

// Qt keeps connections by name for the whole process, and adding a name already in use replaces
// that connection. The counter gives each archive object a name of its own.
QString nextConnectionName() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("chart-archive-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The statements run in this order; the index needs its table first. The unique file name makes a
// chart file the unit of replacement, and the cascade removes the activities along with their
// chart.
const char* const kSchema[] = {
    "CREATE TABLE archive_info (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE charts ("
    " id INTEGER PRIMARY KEY,"
    " file TEXT NOT NULL UNIQUE,"
    " digest TEXT NOT NULL,"
    " scan TEXT NOT NULL,"
    " driver_ref TEXT NOT NULL,"
    " driver_index INTEGER NOT NULL,"
    " driver_name TEXT NOT NULL,"
    " vehicle_ref TEXT NOT NULL,"
    " vehicle_registration TEXT NOT NULL,"
    " chart_date TEXT NOT NULL,"
    " day_start TEXT NOT NULL,"
    " day_end TEXT NOT NULL,"
    " start_km INTEGER NOT NULL,"
    " end_km INTEGER NOT NULL,"
    " start_place TEXT NOT NULL,"
    " end_place TEXT NOT NULL,"
    " distance INTEGER NOT NULL,"
    " fuel INTEGER NOT NULL,"
    " recorded TEXT NOT NULL)",
    "CREATE INDEX charts_by_driver ON charts (driver_ref, chart_date)",
    "CREATE TABLE activities ("
    " chart_id INTEGER NOT NULL REFERENCES charts (id) ON DELETE CASCADE,"
    " position INTEGER NOT NULL,"
    " kind TEXT NOT NULL,"
    " start TEXT NOT NULL,"
    " minutes INTEGER NOT NULL,"
    " km INTEGER NOT NULL,"
    " fuel INTEGER NOT NULL,"
    " PRIMARY KEY (chart_id, position))",
};

} // namespace

QString ChartArchive::archivePath(const QString& accountBaseDirectory) {
    return QDir(accountBaseDirectory).filePath(QStringLiteral("ChartArchive.sqlite"));
}

// Nothing is touched on disk here; the file is opened or created by the first operation that needs
// it.
ChartArchive::ChartArchive(QString path) : m_path(std::move(path)), m_connection(nextConnectionName()) {}

ChartArchive::~ChartArchive() {
    if (QSqlDatabase::contains(m_connection)) {
        {
            // The handle has to be gone before removeDatabase, which otherwise finds the
            // connection still in use; hence the inner block. The false argument keeps this lookup
            // from opening the database again.
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
}

// Returns false so that a caller can store the message and leave in one statement.
bool ChartArchive::fail(const QString& what, const QString& detail) {
    m_error = detail.isEmpty() ? what : what + QStringLiteral(": ") + detail;
    return false;
}

// Called at the start of the operations, so it must be cheap once it has succeeded. After a
// failure m_open stays false and the next call tries again from the beginning. Even a plain query
// can create the folder and an empty archive this way.
bool ChartArchive::open() {
    if (m_open) {
        return true;
    }
    if (!QSqlDatabase::isDriverAvailable(QString::fromLatin1(kDriver))) {
        return fail(QStringLiteral("The chart archive needs Qt's SQLite driver, which is not installed"), {});
    }
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        return fail(QStringLiteral("The folder of the chart archive cannot be created"), info.absolutePath());
    }
    // Taken before the database is opened, because SQLite creates a missing file and the
    // difference between new and existing would be lost.
    const bool existed = info.exists();
    if (existed && (!info.isFile() || !info.isReadable())) {
        return fail(QStringLiteral("The chart archive %1 is not a readable file").arg(m_path), {});
    }
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::removeDatabase(m_connection); // what an earlier, failed open left
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(kDriver), m_connection);
    db.setDatabaseName(m_path);
    if (!db.open()) {
        return fail(QStringLiteral("The chart archive %1 cannot be opened").arg(m_path), db.lastError().text());
    }
    // Both settings belong to the connection and are not stored in the file, so they are made at
    // each open. SQLite ignores a change of foreign_keys inside a transaction, so this has to
    // precede any.
    QSqlQuery pragma(db);
    // A committed record survives a crash; a record's activities go with it.
    if (!pragma.exec(QStringLiteral("PRAGMA synchronous = FULL")) ||
        !pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"))) {
        const QString detail = pragma.lastError().text();
        db.close();
        return fail(existed ? damagedText() : QStringLiteral("The chart archive %1 cannot be used").arg(m_path),
                    detail);
    }
    // An existing file of zero bytes is treated like a new one and gets the schema; one with
    // content is only checked.
    m_open = existed && info.size() > 0 ? checkSchema() : createSchema();
    if (!m_open) {
        // The closed connection stays registered under its name; the next attempt removes it
        // before adding it again.
        db.close();
    }
    return m_open;
}

QString ChartArchive::damagedText() const {
    return QStringLiteral("The chart archive %1 is damaged and was left as it is; move it aside to start a new one, "
                          "then import the chart data files again")
        .arg(m_path);
}

// Tables, index and version row are committed together. A failure part way rolls back, so no
// half-made schema remains for checkSchema to refuse later.
bool ChartArchive::createSchema() {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        return fail(QStringLiteral("The chart archive %1 cannot be created").arg(m_path), db.lastError().text());
    }
    QSqlQuery query(db);
    for (const char* statement : kSchema) {
        if (!query.exec(QString::fromLatin1(statement))) {
            const QString detail = query.lastError().text();
            db.rollback();
            return fail(QStringLiteral("The chart archive %1 cannot be created").arg(m_path), detail);
        }
    }
    query.prepare(QStringLiteral("INSERT INTO archive_info (key, value) VALUES ('schema_version', ?)"));
    query.addBindValue(QString::number(kSchemaVersion));
    if (!query.exec() || !db.commit()) {
        // Either the insert or the commit may have failed; the query's error is preferred and the
        // connection's is used when the query has none.
        const QString detail = query.lastError().isValid() ? query.lastError().text() : db.lastError().text();
        db.rollback();
        return fail(QStringLiteral("The chart archive %1 cannot be created").arg(m_path), detail);
    }
    return true;
}

// The checks go from the file to its content: intact database, version row present, version
// readable, version not too new. Nothing is written in any of them.
bool ChartArchive::checkSchema() {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    // A damaged or foreign file fails here: it is reported and left exactly as it is.
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next() ||
        query.value(0).toString() != QLatin1String("ok")) {
        // quick_check gives a single row "ok" for an intact file and otherwise rows describing the
        // problems; the first one becomes the detail of the message.
        const QString detail = query.lastError().isValid() ? query.lastError().text() : query.value(0).toString();
        return fail(damagedText(), detail);
    }
    // A missing table makes exec() fail and a missing key makes next() fail; both mean the
    // database belongs to something else.
    if (!query.exec(QStringLiteral("SELECT value FROM archive_info WHERE key = 'schema_version'")) || !query.next()) {
        return fail(QStringLiteral("%1 is not a chart archive and was left as it is").arg(m_path), {});
    }
    bool number = false;
    const int version = query.value(0).toString().toInt(&number);
    // The version is stored as text, so it may not be a number at all; toInt() reports that
    // through the flag.
    if (!number || version < 1) {
        return fail(QStringLiteral("The chart archive %1 has an unreadable schema version \"%2\"")
                        .arg(m_path, query.value(0).toString()),
                    {});
    }
    // A lower or equal version is accepted as it stands, without conversion. Raising
    // kSchemaVersion for a changed table therefore needs an upgrade step here.
    if (version > kSchemaVersion) {
        return fail(QStringLiteral("The chart archive %1 was made by a later version of the program (schema %2, this "
                                   "program reads %3) and was left as it is")
                        .arg(m_path)
                        .arg(version)
                        .arg(kSchemaVersion),
                    {});
    }
    return true;
}

// An empty result means that nothing was stored and m_error tells why.
std::optional<ChartArchive::Recorded> ChartArchive::record(const QString& chartFile, const QString& scanName) {
    if (!open()) {
        return std::nullopt;
    }
    ArchivedChart chart;
    ChartFileReader reader;
    // The file is read completely before store() begins its transaction, so an unreadable file
    // leaves the row of an earlier reading in place.
    if (!reader.read(chartFile, chart)) {
        fail(QStringLiteral("Not recorded in the chart archive"), reader.errorString());
        return std::nullopt;
    }
    chart.scan = scanName;
    Recorded recorded = Recorded::Unchanged;
    if (!store(chart, recorded)) {
        return std::nullopt;
    }
    return recorded;
}

// Needs the open connection that record() has ensured. The value in recorded is set before the
// writing is done and holds only when the function returns true.
bool ChartArchive::store(const ArchivedChart& chart, Recorded& recorded) {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const QString what = QStringLiteral("%1 was not recorded in the chart archive %2").arg(chart.file, m_path);
    if (!db.transaction()) {
        return fail(what, db.lastError().text());
    }
    QSqlQuery query(db);
    auto abandon = [&](const QSqlQuery& failed) {
        // The error text is taken before the rollback, which could overwrite it.
        const QString detail = failed.lastError().isValid() ? failed.lastError().text() : db.lastError().text();
        db.rollback();
        return fail(what, detail);
    };

    QString scan = chart.scan;
    query.prepare(QStringLiteral("SELECT digest, scan FROM charts WHERE file = ?"));
    query.addBindValue(chart.file);
    if (!query.exec()) {
        return abandon(query);
    }
    if (query.next()) {
        // With the same digest, a call without a scan name changes nothing, nor does one with the
        // stored name. A different scan name rewrites the row even though the chart itself is the
        // same.
        if (query.value(0).toByteArray() == chart.digest && (scan.isEmpty() || scan == query.value(1).toString())) {
            db.rollback();
            recorded = Recorded::Unchanged;
            return true;
        }
        // A reading that does not know its scan must not wipe out the name recorded earlier.
        if (scan.isEmpty()) {
            scan = query.value(1).toString();
        }
        recorded = Recorded::Replaced;
    } else {
        recorded = Recorded::Added;
    }
    // Ends the SELECT, so that no open read stands in the way of the following statements and the
    // commit.
    query.finish();
    // Runs for a new file too, where it matches no row. For a known one the foreign key removes
    // the old activities, and the chart gets a newly inserted row.
    query.prepare(QStringLiteral("DELETE FROM charts WHERE file = ?"));
    query.addBindValue(chart.file);
    if (!query.exec()) {
        return abandon(query);
    }

    query.prepare(QStringLiteral(
        "INSERT INTO charts (file, digest, scan, driver_ref, driver_index, driver_name, vehicle_ref, "
        "vehicle_registration, chart_date, day_start, day_end, start_km, end_km, start_place, end_place, distance, "
        "fuel, recorded) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The values are bound by position and must keep the order of the column list above. The
    // digest goes in as bytes and is read back as bytes for the comparison at the next recording.
    for (const QVariant& v :
         {text(chart.file), QVariant(chart.digest), text(scan), text(chart.driverRefId), QVariant(chart.driverIndex),
          text(chart.driverName), text(chart.vehicleRefId), text(chart.vehicleRegistration),
          text(chart.date.toString(Qt::ISODate)), text(chart.dayStart.toString(kTimeFormat)),
          text(chart.dayEnd.toString(kTimeFormat)), QVariant(chart.startKm), QVariant(chart.endKm),
          text(chart.startPlace), text(chart.endPlace), QVariant(chart.distance), QVariant(chart.fuel),
          text(QDateTime::currentDateTime().toString(Qt::ISODate))}) {
        query.addBindValue(v);
    }
    if (!query.exec()) {
        return abandon(query);
    }
    // Read right after the chart's insert, because the activity inserts below produce row ids of
    // their own.
    const QVariant id = query.lastInsertId();
    query.prepare(QStringLiteral(
        "INSERT INTO activities (chart_id, position, kind, start, minutes, km, fuel) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // The statement is prepared once; after each exec() binding starts again at the first
    // placeholder. The position counts from 0 and preserves the order of the activities for
    // reading back.
    for (qsizetype i = 0; i < chart.modes.size(); ++i) {
        const ArchivedChart::Mode& m = chart.modes[i];
        query.addBindValue(id);
        query.addBindValue(static_cast<int>(i));
        query.addBindValue(QString(m.kind));
        query.addBindValue(m.start.toString(kTimeFormat));
        query.addBindValue(m.minutes);
        query.addBindValue(m.km);
        query.addBindValue(m.fuel);
        if (!query.exec()) {
            return abandon(query);
        }
    }
    query.finish();
    if (!db.commit()) {
        // A failed commit leaves the transaction open, so it is rolled back before the connection
        // is used again.
        const QString detail = db.lastError().text();
        db.rollback();
        return fail(what, detail);
    }
    return true;
}

ChartArchive::ImportSummary ChartArchive::importFolder(const QString& folder) {
    ImportSummary summary;
    const QDir dir(folder);
    if (!dir.exists()) {
        summary.failures << QStringLiteral("The folder %1 does not exist").arg(folder);
        return summary;
    }
    if (!open()) {
        summary.failures << m_error;
        return summary;
    }
    // Files directly in the folder are taken, not those in subfolders, sorted by name regardless
    // of case.
    const QStringList files =
        dir.entryList({QStringLiteral("CXDF_*.XML")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files) {
        // Each file has its own transaction: a bad one is listed and the others are still stored.
        // Importing a folder a second time counts its unaltered files as unchanged.
        const std::optional<Recorded> r = record(dir.filePath(name));
        if (!r) {
            // Copied at once, since the next failure overwrites m_error.
            summary.failures << m_error;
            continue;
        }
        switch (*r) {
        case Recorded::Added:
            ++summary.added;
            break;
        case Recorded::Replaced:
            ++summary.replaced;
            break;
        case Recorded::Unchanged:
            ++summary.unchanged;
            break;
        }
    }
    return summary;
}

// No value means that reading failed; an empty list means that the driver has no charts in the
// period. Both end dates are included.
std::optional<std::vector<ArchivedChart>> ChartArchive::driverCharts(const QString& driverRefId, int driverIndex,
                                                                     const QDate& from, const QDate& to) {
    if (!open()) {
        return std::nullopt;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A reference id decides alone when there is one, and the index is ignored. Without it only
    // charts stored with no reference are searched, so an index cannot pick up a chart that has
    // one.
    const bool byRef = !driverRefId.isEmpty();
    query.prepare(QStringLiteral("SELECT id, file, digest, scan, driver_ref, driver_index, driver_name, vehicle_ref, "
                                 "vehicle_registration, chart_date, day_start, day_end, start_km, end_km, start_place, "
                                 "end_place, distance, fuel FROM charts WHERE ") +
                  (byRef ? QStringLiteral("driver_ref = ?") : QStringLiteral("driver_ref = '' AND driver_index = ?")) +
                  QStringLiteral(" AND chart_date BETWEEN ? AND ? ORDER BY day_start, file"));
    query.addBindValue(byRef ? QVariant(driverRefId) : QVariant(driverIndex));
    // ISO dates compare correctly as text because year, month and day have fixed widths.
    query.addBindValue(from.toString(Qt::ISODate));
    query.addBindValue(to.toString(Qt::ISODate));
    if (!query.exec()) {
        fail(QStringLiteral("The chart archive %1 cannot be read").arg(m_path), query.lastError().text());
        return std::nullopt;
    }
    std::vector<ArchivedChart> charts;
    // Runs parallel to charts: ids[i] is the row of charts[i], needed to fetch its activities
    // below.
    std::vector<qint64> ids;
    while (query.next()) {
        ArchivedChart c;
        ids.push_back(query.value(0).toLongLong());
        c.file = query.value(1).toString();
        c.digest = query.value(2).toByteArray();
        c.scan = query.value(3).toString();
        c.driverRefId = query.value(4).toString();
        c.driverIndex = query.value(5).toInt();
        c.driverName = query.value(6).toString();
        c.vehicleRefId = query.value(7).toString();
        c.vehicleRegistration = query.value(8).toString();
        c.date = QDate::fromString(query.value(9).toString(), Qt::ISODate);
        c.dayStart = QDateTime::fromString(query.value(10).toString(), kTimeFormat);
        c.dayEnd = QDateTime::fromString(query.value(11).toString(), kTimeFormat);
        c.startKm = query.value(12).toInt();
        c.endKm = query.value(13).toInt();
        c.startPlace = query.value(14).toString();
        c.endPlace = query.value(15).toString();
        c.distance = query.value(16).toInt();
        c.fuel = query.value(17).toInt();
        charts.push_back(std::move(c));
    }
    // The activities are fetched after the chart query has been read to its end, with one prepared
    // statement run once per chart.
    QSqlQuery modes(db);
    modes.setForwardOnly(true);
    modes.prepare(
        QStringLiteral("SELECT kind, start, minutes, km, fuel FROM activities WHERE chart_id = ? ORDER BY position"));
    for (std::size_t i = 0; i < charts.size(); ++i) {
        modes.addBindValue(ids[i]);
        if (!modes.exec()) {
            fail(QStringLiteral("The chart archive %1 cannot be read").arg(m_path), modes.lastError().text());
            // An error here discards the charts already read, so a caller does not get charts with
            // activities missing.
            return std::nullopt;
        }
        while (modes.next()) {
            const QString kind = modes.value(0).toString();
            // An empty kind is read as rest, and front() is not called on an empty text.
            charts[i].modes.push_back({kind.isEmpty() ? QChar('R') : kind.front(),
                                       QDateTime::fromString(modes.value(1).toString(), kTimeFormat),
                                       modes.value(2).toInt(), modes.value(3).toInt(), modes.value(4).toInt()});
        }
    }
    return charts;
}

// -1 marks a failure with its reason in m_error, while 0 is an archive without charts.
int ChartArchive::chartCount() {
    if (!open()) {
        return -1;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM charts")) || !query.next()) {
        fail(QStringLiteral("The chart archive %1 cannot be read").arg(m_path), query.lastError().text());
        return -1;
    }
    return query.value(0).toInt();
}
