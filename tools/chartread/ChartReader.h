#pragma once

#include "chartread/ChartReadOptions.h"
#include "chartread/ScanReport.h"
#include "config/Installation.h"
#include "engine/EngineState.h"
#include "exchange/AccountActivation.h"
#include "exchange/AssignmentValues.h"
#include "exchange/MasterData.h"

#include <QDate>

#include <memory>
#include <string>

// Reads scans with the engine and the settings of an installation, one after another, as the client opens
// them, and writes their chart data files on request.
class ChartReader {
public:
    ChartReader();
    ChartReader(const ChartReader&) = delete;
    ChartReader& operator=(const ChartReader&) = delete;

    enum class SetUp { Ready, BadArgument, Unusable };
    // Loads the installation's settings and language, the accounts when needed and picks the account.
    // BadArgument when an option names what the installation does not have, Unusable when the installation
    // cannot be used; error says why.
    SetUp setUp(const ChartReadOptions& options, const std::string& defaultProgramDir, std::string& error);

    // Reads one scan. Never throws: a failure is a report that is not ok.
    ScanReport read(const std::string& file);
    // Writes the chart data file of the chart just read into the options' folder; false with the reason in
    // the report when it cannot.
    bool writeChartData(ScanReport& report);
    // The date the next chart data file takes; readers that share one sequence of charts hand it on.
    QDate chartDate() const { return m_chartDate; }
    void setChartDate(const QDate& date) { m_chartDate = date; }
    // The date of the chart after one of this date, as Save and Next gives it: the next working day of the
    // site of the driver or vehicle. Every scan takes its slot, written or not, so no date depends on which
    // charts failed; without readable master data, the next day.
    QDate dateAfter(const QDate& date);

    // Writes the report of the chart just read into the options' PDF folder as <scan name>.pdf; false with the
    // reason in the report when it cannot.
    bool writeReport(ScanReport& report);

    const TextSource& texts() { return m_installation.settings().texts(); }

    // Removes the work folders ("<temporary folder>/chartread-<process id>-XXXXXX") that runs of earlier versions,
    // which kept the engine's work files on disk, left behind when they were killed; returns how many.
    static int removeStaleWorkFolders();

private:
    void readInto(ScanReport& report);
    // Records the chart data files just written in the account's chart archive; a failure is a note.
    void recordInArchive(ScanReport& report, const QStringList& chartFiles);
    // The master data of the account in use, read once; false with the reason (after prefix) in the report.
    bool readMasterData(ScanReport& report, const std::string& prefix);
    // The driver or vehicle --driver or --vehicle names, checked as for the chart data file, as assignment
    // values (none given: no one); false with the reason (after prefix) in the report.
    bool ownerValues(ScanReport& report, const std::string& prefix, AssignmentValues& values);

    std::unique_ptr<EngineState> m_state = std::make_unique<EngineState>();
    Installation m_installation{*m_state};
    AccountActivation m_accounts;
    ChartReadOptions m_options;
    int m_account = -1; // 0-based index into the mapping, -1 when none was read
    // The account's master data, read at the first chart data file; the date the next chart takes.
    MasterData m_masterData;
    bool m_masterDataRead = false;
    QDate m_chartDate;
};
