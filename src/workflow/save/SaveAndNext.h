#pragma once

#include "activities/Clock.h"
#include "exchange/ChartExport.h"
#include "exchange/MasterData.h"
#include "workflow/assignment/AssignmentPanelModel.h"

#include <QString>

class EngineState;
class ImageQueue;

// Captions of the main window's hidden labels that Save and Next shows (translated with the window).
struct SaveTexts {
    QString startAboveEnd = QStringLiteral(" Start Km  > End Km ");
    QString differenceTooBig = QStringLiteral("Km difference is too big.");
    QString badKilometer = QStringLiteral(" Bad kilometer");
    QString cannotSave = QStringLiteral("The chart cannot be saved");
    QString noDriverOrVehicle = QStringLiteral("You must specify a driver or a vehicle");
    QString employment = QStringLiteral("The driver employment date falls outside the chart start date ");
    QString writeFailed = QStringLiteral("The chart data file cannot be written into the folder");
    QString archiveFailed = QStringLiteral("The chart is saved, but the chart archive did not record it (import the "
                                           "chart data folder into the archive later):");
};

// What Save and Next needs from the windows.
class SaveHost {
public:
    virtual ~SaveHost() = default;
    // The rear-of-chart view closes and the assignment panel shows its CentreField page again.
    virtual void closeRearView() = 0;
    virtual void showCentreFieldPage() = 0;
    // A box titled "Corvane Scanner Client" with a warning icon; lines joined with CR LF.
    virtual void warning(const QString& text) = 0;
    virtual void focusEndKm() = 0;
};

// How a Save and Next ended.
struct SaveOutcome {
    enum class Stage {
        Checked,     // a check failed: nothing written, the chart stays
        WriteFailed, // the files could not be written: none is left, the image stays, the chart stays
        Saved,       // the files are written, the image marked for "EVALUATED", the next chart prepared
    };
    Stage stage = Stage::Checked;
    QString message; // what the operator was told; empty after a save
    ChartSaveResult files;
    QString archiveError; // why the saved files are not in the chart archive; empty when they are
    bool saved() const { return stage == Stage::Saved; }
};

// Save and Next (BtnAcceptClick) over the session's values: the checks in order with their messages,
// the chart data files, the disposal of the image pair into "EVALUATED", the values of the next chart,
// and the move to it.
class SaveAndNext {
public:
    struct Context {
        EngineState& engine;
        AssignmentPanelModel& panel;
        const MasterData& masterData;
        QString chartDataDirectory;
        ImageQueue* queue = nullptr; // none: the move to the next chart is the caller's
        bool chartModified = false;
        QString archiveFile; // the account's chart archive; empty: none
    };

    // The chart data files are written through fileSystem.
    SaveAndNext(SaveHost& host, const Clock& clock = systemClock(), WriteFileSystem& fileSystem = diskFileSystem())
        : m_host(host), m_clock(clock), m_fileSystem(fileSystem) {}
    void setTexts(const SaveTexts& texts) { m_texts = texts; }
    const SaveTexts& texts() const { return m_texts; }

    SaveOutcome BtnAcceptClick(Context& context);

    // Whether a driver employed from StartDate to FinishDate may have a chart of this date. An empty
    // FinishDate is a driver still employed, an empty StartDate one employed since before any chart.
    enum class Employment { Employed, Outside, Unreadable };
    static Employment employmentOf(const Tdriver_record& driver, const QDate& chartDate);

    // The next chart's values: the end place and odometer become the start ones, the end place, comment
    // and end odometer are emptied, and the date is the next working day of the driver's site (the
    // vehicle's without a driver); the chart record takes them and loses its routes.
    void prepareNextChart(Context& context);

private:
    // Records the files just written in the chart archive. The files are saved whatever happens here: a
    // failure is told to the operator and the save goes on.
    void recordInArchive(const Context& context, SaveOutcome& outcome);
    SaveOutcome stop(SaveOutcome::Stage stage, const QString& first, const QString& detail = {});

    SaveHost& m_host;
    const Clock& m_clock;
    WriteFileSystem& m_fileSystem;
    SaveTexts m_texts;
};
