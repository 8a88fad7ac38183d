/*
 * Saves the current chart and sets the panel up for the next one. BtnAcceptClick checks the
 * odometers, commits the assignment, checks the driver's employment and writes the files; a
 * failure up to there goes through stop, which warns the operator and leaves the next chart
 * unprepared. After the files are written the chart counts as saved, whatever the archive reports.
 * The panel, its assignment values and the engine's chart record hold the same data in parallel,
 * so prepareNextChart has to update all three.
 */
#include "workflow/save/SaveAndNext.h"

#include "archive/ChartArchive.h"
#include "engine/EngineState.h"
#include "exchange/DriverEmployment.h"
#include "exchange/NextChartDate.h"
#include "workflow/ImageQueue.h"
#include "workflow/assignment/FieldLimits.h"
#include "workflow/save/ChartSaveInputs.h"

#include <QDir>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

} // namespace

SaveOutcome SaveAndNext::stop(SaveOutcome::Stage stage, const QString& first, const QString& detail) {
    SaveOutcome outcome;
    outcome.stage = stage;
    // The message is the reason, the detail on its own line if there is one, and the closing text
    // that the chart cannot be saved.
    outcome.message = first + kLineBreak + (detail.isEmpty() ? QString() : detail + kLineBreak) + m_texts.cannotSave;
    m_host.warning(outcome.message);
    return outcome;
}

SaveAndNext::Employment SaveAndNext::employmentOf(const Tdriver_record& driver, const QDate& chartDate) {
    if (!chartDate.isValid()) {
        return Employment::Unreadable;
    }
    // A blank date means no limit on that side, while a filled one that cannot be read makes the
    // whole record Unreadable.
    const bool noStart = driver.startDate.trimmed().isEmpty();
    const bool noFinish = driver.finishDate.trimmed().isEmpty();
    const QDate start = noStart ? QDate() : masterDataDate(driver.startDate);
    const QDate finish = noFinish ? QDate() : masterDataDate(driver.finishDate);
    // Tested before the comparison, since an invalid date would otherwise pass for one before or
    // after the chart's.
    if ((!noStart && !start.isValid()) || (!noFinish && !finish.isValid())) {
        return Employment::Unreadable;
    }
    // Both limits are inclusive: a chart of the start day or the finish day itself counts as
    // employed.
    if ((!noStart && start > chartDate) || (!noFinish && chartDate > finish)) {
        return Employment::Outside;
    }
    return Employment::Employed;
}

SaveOutcome SaveAndNext::BtnAcceptClick(Context& context) {
    m_host.closeRearView();
    m_host.showCentreFieldPage();

    AssignmentPanelModel& panel = context.panel;
    switch (panel.VerifDistKmOk(AssignmentPanelModel::KmField::Start)) {
    case KmCheck::EndBelowStart:
        return stop(SaveOutcome::Stage::Checked, m_texts.startAboveEnd);
    case KmCheck::DifferenceTooBig:
        return stop(SaveOutcome::Stage::Checked, m_texts.differenceTooBig);
    case KmCheck::NotANumber:
        return stop(SaveOutcome::Stage::Checked, m_texts.badKilometer);
    case KmCheck::Valid:
        break;
    }

    const bool committed = panel.CommitAssignment(false);
    // A reference into the panel, not a copy: prepareNextChart later changes these same values.
    const AssignmentValues& values = panel.values();
    // Either a driver or a vehicle is enough.
    if (!committed || (!values.driverAssigned() && !values.vehicleAssigned())) {
        return stop(SaveOutcome::Stage::Checked, m_texts.noDriverOrVehicle);
    }
    // A chart with only a vehicle skips the employment check.
    if (values.driverAssigned()) {
        const Tdriver_record* driver = context.masterData.driver(values.driverKey.toInt());
        if (driver == nullptr) {
            return stop(SaveOutcome::Stage::Checked, m_texts.noDriverOrVehicle);
        }
        switch (employmentOf(*driver, values.date)) {
        case Employment::Outside:
            return stop(SaveOutcome::Stage::Checked, m_texts.employment);
        case Employment::Unreadable:
            // A garbled date in the master data is the web system's to mend; the chart waits for it.
            return stop(
                SaveOutcome::Stage::Checked, m_texts.employment,
                QStringLiteral("StartDate \"%1\", FinishDate \"%2\"").arg(driver->startDate, driver->finishDate));
        case Employment::Employed:
            break;
        }
    }

    // The input is built before prepareNextChart overwrites the values and clears the routes.
    const ChartSaveInput input =
        chartSaveInput(context.engine, context.engine.currentChart, values, context.chartModified);
    SaveOutcome outcome;
    // A file of the same name is another chart's (same day start, same driver or vehicle, same date): it is
    // kept, and this chart waits until the operator has looked at both.
    outcome.files = ChartExport::writeChartFiles(input, context.masterData, context.chartDataDirectory,
                                                 ExistingFile::Keep, m_fileSystem);
    if (!outcome.files.ok()) {
        SaveOutcome failed =
            stop(SaveOutcome::Stage::WriteFailed,
                 m_texts.writeFailed + QStringLiteral(" ") + QDir::toNativeSeparators(context.chartDataDirectory),
                 outcome.files.errors.join(kLineBreak));
        // stop builds a fresh outcome, so the file results have to be added for the caller.
        failed.files = outcome.files;
        return failed;
    }
    outcome.stage = SaveOutcome::Stage::Saved;
    // A failed archive entry is reported in archiveError, but the stage stays Saved and the next
    // chart is still prepared.
    recordInArchive(context, outcome);
    prepareNextChart(context);
    if (context.queue != nullptr) {
        context.queue->requestDisposal(ImageQueue::kEvaluated);
    }
    return outcome;
}

void SaveAndNext::recordInArchive(const Context& context, SaveOutcome& outcome) {
    if (context.archiveFile.isEmpty() || outcome.files.paths.isEmpty()) {
        return;
    }
    ChartArchive archive(context.archiveFile);
    const QString scan = QString::fromStdString(context.engine.chartFileName);
    // Stops at the first path that cannot be recorded, so the operator gets one warning; the paths
    // before it have already been recorded.
    for (const QString& path : outcome.files.paths) {
        if (!archive.record(path, scan)) {
            outcome.archiveError = archive.errorString();
            m_host.warning(m_texts.archiveFailed + kLineBreak + outcome.archiveError);
            return;
        }
    }
}

void SaveAndNext::prepareNextChart(Context& context) {
    AssignmentPanelModel& panel = context.panel;
    AssignmentValues& values = panel.values();

    // The end values move to the start before they are reset: an end of "1180" becomes the next
    // start and the end becomes "0". Resetting first would lose them. Driver and vehicle are not
    // changed here.
    panel.fromPlace = panel.toPlace;
    panel.kmStart = panel.kmEnd;
    panel.setToPlace(QString());
    panel.comment.clear();
    panel.kmEnd = QStringLiteral("0");

    QString siteRefId;
    // The driver's site comes first; the vehicle's is used when no driver is assigned or the
    // driver's record is not found.
    if (const Tdriver_record* driver =
            values.driverAssigned() ? context.masterData.driver(values.driverKey.toInt()) : nullptr) {
        siteRefId = driver->siteRefId;
    } else if (const Tvehicle_record* vehicle =
                   values.vehicleAssigned() ? context.masterData.vehicle(values.vehicleKey.toInt()) : nullptr) {
        siteRefId = vehicle->siteRefId;
    }
    // values.date is still the saved chart's date here, so this must run before it is replaced
    // below.
    const QDate next = NextChartDate(values.date, siteRefId, context.masterData, m_clock);
    panel.date = next;

    int startKm = 0;
    Odometer::wholeNumber(panel.kmStart, startKm);
    values.date = next;
    values.startKm = startKm;
    values.endKm = 0;
    values.fromPlace = cutCharacters(panel.fromPlace, FieldLimits::place);
    values.toPlace.clear();
    values.comment.clear();
    values.homeDestination = panel.homeDestination;

    // The record follows the panel, and the old routes go because their rows belong to the saved
    // chart.
    TDisque& chart = context.engine.currentChartRecord();
    chart.date = AssignmentPanelModel::chartDateText(next).toStdString();
    chart.startOdometer = startKm;
    chart.fromPlace = values.fromPlace.toStdString();
    chart.endOdometer = 0;
    chart.toPlace.clear();
    chart.routes.clear();
    m_host.focusEndKm();
}
