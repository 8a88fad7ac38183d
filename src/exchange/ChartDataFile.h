#pragma once

#include "engine/AtomicFile.h"
#include "exchange/ChartSaveInput.h"
#include "exchange/MasterData.h"

#include <QBuffer>
#include <QByteArray>
#include <QDate>
#include <QString>

#include <memory>

class QXmlStreamWriter;

// What one chart data file covers: the whole chart or one of its routes, resolved by WriteChartFile.
struct ChartFileFrame {
    QDate date;        // date of the start time
    int startTime = 0; // half-minutes
    int endTime = 0;
    int driverIndex = -1;  // -1: no driver
    int vehicleIndex = -1; // -1: no vehicle in this file
    int startKm = 0;
    int endKm = 0;
    QString startPlace;
    QString endPlace;
    int firstActivity = 0; // 0-based, inclusive: the range given to WriteActivityModes
    int lastActivity = -1;
    bool writeModes = false; // the chart has an activity other than rest
    bool routeFile = false;  // DriverStatistics from the written modes instead of the day totals

    QDate finishDate() const { return startTime < endTime ? date : date.addDays(1); }
};

// One chart data file (CXDF): built in memory, then written whole into the chart data directory.
class ChartDataFile {
public:
    static const QString NamespaceUri;

    explicit ChartDataFile(const MasterData& masterData);
    ~ChartDataFile();
    ChartDataFile(const ChartDataFile&) = delete;
    ChartDataFile& operator=(const ChartDataFile&) = delete;

    // A new, empty document.
    bool NewChartDocument();
    // Fills the document for the whole chart (fileCount 1) or for route fileNumber (1-based) of
    // fileCount routes, and sets fileName(). False, with errorString(), when the chart refers to
    // something that is not there (an index outside its list, an unreadable date, a route outside the
    // activities): the document is then not to be saved.
    bool WriteChartFile(const ChartSaveInput& chart, int fileCount, int fileNumber);
    // The root, MasterData with the site, driver and vehicle lists, TachographChart, ChartStart and
    // ChartFinish.
    void WriteChartHeader(const ChartFileFrame& frame);
    // AModeList and its AMode elements for activities first..last (0-based, inclusive); trailing rests
    // and empty activities are left out.
    void WriteActivityModes(const QList<ChartActivity>& activities, int first, int last);
    // TachographFaultList to HomeDestination, and the end of the document.
    void WriteChartTrailer(const ChartSaveInput& chart, const ChartFileFrame& frame);
    // Writes the document as fileName() into directory (created when missing) through fileSystem. The file
    // appears complete or not at all.
    bool SaveChartDocument(const QString& directory, ExistingFile existing = ExistingFile::Replace,
                           WriteFileSystem& fileSystem = diskFileSystem());

    QString fileName() const { return m_fileName; }
    QString savedPath() const { return m_savedPath; }
    QByteArray documentText() const { return m_text; }
    QString errorString() const { return m_error; }

    // The longest chart data file name in bytes: a file system's 255 less the room the temporary file's
    // ending takes.
    static constexpr qsizetype kMaxFileNameBytes = 200;
    // "CXDF_" + mmddyyyy + hhmm + "_" + suffix + ".XML", the suffix cut at its end to keep the name within
    // kMaxFileNameBytes.
    static QString chartFileName(const QDate& date, int startTime, const QString& suffix);
    // "D_<index>_<Surname>_<Forename>" and "V_<index>_<Registration>", with the master data texts made
    // safe for a file name.
    static QString driverSuffix(int index, const Tdriver_record& driver);
    static QString vehicleSuffix(int index, const Tvehicle_record& vehicle);
    // A master data text as part of a file name: path separators, control characters and ".." become "_".
    static QString safeNamePart(const QString& text);
    // "dd/mm/yyyy"; an invalid date when the text is not one.
    static QDate parseChartDate(const QString& text);
    // Index of a master data record from its key text; -1 when empty or not a number.
    static int indexOfKey(const QString& key);

private:
    bool resolveWholeChart(const ChartSaveInput& chart, ChartFileFrame& frame);
    bool resolveRoute(const ChartSaveInput& chart, int fileNumber, ChartFileFrame& frame);
    bool resolveIndices(const ChartSaveInput& chart, const QString& vehicleKey, ChartFileFrame& frame);
    bool checkTrailer(const ChartSaveInput& chart);
    void writeSite(int siteIndex);
    void finish();

    const MasterData m_masterData; // a shallow copy: the lists are shared, not duplicated
    QByteArray m_text;
    QBuffer m_buffer;
    std::unique_ptr<QXmlStreamWriter> m_xml;
    QString m_fileName;
    QString m_savedPath;
    QString m_error;
    bool m_documentEmpty = false; // NewChartDocument ran and nothing was written since
    int m_modesDistance = 0;      // sums over the written AMode elements
    int m_modesFuel = 0;
};
