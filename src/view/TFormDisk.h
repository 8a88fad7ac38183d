#pragma once

#include "engine/ReadingConfidence.h"
#include "view/ActivityDialogParts.h"
#include "view/CalibrationTool.h"
#include "view/ChartCommands.h"
#include "view/ChartMarks.h"
#include "view/ChartToolbar.h"
#include "view/ClockDial.h"
#include "view/ImageCanvas.h"
#include "view/ImageQueueHost.h"
#include "view/ModificationMode.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <vector>

class ChartPicture;
class ChartZoom;
class EngineState;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QPushButton;
class OverlayEditor;
class TDisque;
struct TachographType;
class TRecap;

// The chart window: the scanned chart of the current image with the toolbar that moves through the image
// queue, the calibration cross, the magnifier and the activity marker, all drawn over the chart picture.
// It assembles its parts (the toolbar, the marks drawn on the picture, the calibration tool, modification
// mode) and routes the picture's mouse and the forwarded keys to the one that is active. It shows what it is
// given and tells what the operator asks for through its signals.
class TFormDisk : public QWidget {
    Q_OBJECT
public:
    using ToolbarButton = ChartToolbar::ToolbarButton;
    using enum ChartToolbar::ToolbarButton;
    using EditingSetup = ::EditingSetup;

    explicit TFormDisk(EngineState& state, QWidget* parent = nullptr);

    // Sizes and places the window for a screen of this height to the right of the main window and cuts
    // the caption template (creation steps before the settings are loaded).
    void FormCreate(int screenHeight, const QRect& mainWindowFrame);
    // The size of the chart picture, for the display scale of the settings.
    QSize pictureSize() const;
    // After the settings are loaded: the accelerator letters and the display scale of the picture.
    void SetToolbarAccelerators() { m_toolbar->SetToolbarAccelerators(); }
    void setDisplayScale(float xs, float ys);
    QChar acceleratorLetter(ToolbarButton button) const {
        return m_toolbar->letters().letters[static_cast<std::size_t>(button)];
    }
    const ToolbarLetters& toolbarLetters() const { return m_toolbar->letters(); }

    // --- modes ---
    bool IsInModificationMode() const { return m_modification->active(); }
    bool modificationDisplay() const { return m_modification->display(); }
    bool calibrationMode() const { return m_tool.active(); }
    bool calibrationDrag() const { return m_tool.dragging(); }
    bool assisted() const { return m_tool.assisted(); }
    QPoint crossPoint() const { return m_tool.cross(); }
    bool zoomMode() const { return m_zoomMode; }
    void toggleZoomMode() { m_zoomMode = !m_zoomMode; }
    bool activityMarkerShown() const { return m_marks.activityMarkerShown(); }

    // --- drawing on the chart picture ---
    ImageCanvas& canvas() { return m_canvas; }
    const ImageCanvas& canvas() const { return m_canvas; }
    // Draws the chart's display bitmap stretched over the picture (without dial, range or marker).
    void paintChart(const TDisque& chart) { m_marks.paintChart(chart); }
    // A clean picture: the flags of the dial and the range marker follow what it shows.
    void showPlainChart(TDisque& chart) { m_marks.showPlainChart(chart); }
    // Repaints the current chart and draws the hour dial again when it was shown, after the drawing state
    // is reset.
    void restoreChart();
    // vehicleWord: the translated word before the vehicle's name (language text 74).
    void setChartCaption(int imageNumber, int imageCount, const QString& driver, const QString& vehicleWord,
                         const QString& vehicle, const QString& fileName);
    // No chart image is current (past the last scan): the translated caption as it stands before any chart.
    void clearChartCaption();
    void ResetDrawingState();
    void SetMarkerPen() { m_marks.setMarkerPen(); }
    void DrawActivityMarker(int p1, int p2) { m_marks.drawActivityMarker(p1, p2); }
    void ClearActivityMarker() { m_marks.clearActivityMarker(); }
    void DrawCalibrationCross() { m_marks.drawCalibrationCross(m_tool.cross()); }
    // The inner and outer circles of the tachograph type's activity band, or of its distance band.
    void drawBandCircles(const TachographType& type, bool distance) { m_marks.drawBandCircles(type, distance); }
    // The main window's calibration buttons: cross at the disc centre, calibration mode on.
    void startCalibration(bool assisted);
    // Toggles the hour dial and the range marker of the current chart.
    void DrawClockDial() { m_marks.drawClockDial(); }
    // After a repaint: draws the dial and the marker again when the chart shows them.
    void redrawDialMarks() { m_marks.redrawDialMarks(); }
    // The reading's spans to check, marked as arcs outside the activity band (none: the marks go). The
    // picture is drawn again at once, unless the activities are being edited.
    void setMarkedSpans(const std::vector<ConfidenceSpan>& spans);
    const std::vector<ConfidenceSpan>& markedSpans() const { return m_marks.markedSpans(); }
    ClockDial& clockDial() { return m_marks.clockDial(); }
    // --- modification mode ---
    void setEditingSetup(const EditingSetup& setup) { m_modification->setEditingSetup(setup); }
    // What the activity dialogs take from the setup (texts, colours, km entry, help and warning boxes).
    ActivityDialogSetup activityDialogSetup() const { return m_modification->activityDialogSetup(); }
    void EnterModificationMode() { m_modification->enter(); }
    void ConfirmModification() { m_modification->confirm(); }
    void CancelModification() { m_modification->cancel(); }
    void AbortModification() { m_modification->abort(); }
    // Left, Right, Delete, Ctrl+Z and Ctrl+Y in modification mode; true when used.
    bool overlayKey(QKeyEvent* event) { return m_modification->key(event); }
    // The activities as they are being edited (the totals while editing).
    void editedActivities(TRecap& target) const { m_modification->editedActivities(target); }
    OverlayEditor* overlayEditor() const { return m_modification->editor(); }

    // --- the queue buttons (their enabled state belongs to the queue) ---
    void setQueueButtons(bool back, bool next, bool accept, bool deleteNext, bool refresh) {
        m_toolbar->setQueueButtons(back, next, accept, deleteNext, refresh);
    }
    QPushButton* button(ToolbarButton which) const { return m_toolbar->button(which); }
    // The hints of Next and Back say which of them shows the neighbouring image on a right click.
    void setNavigationHints(const QueueOptions& options);
    QString labelText(const char* objectName) const;
    bool invertColours() const { return m_toolbar->invertChecked(); }
    QString captionPrefix() const { return m_captionPrefix; }
    QString captionMiddle() const { return m_captionMiddle; }

    // --- input the main window forwards ---
    // The calibration keys: Ctrl down and up take and let go of the cross, Ctrl with the keypad's 2, 4, 6
    // and 8 moves it by a chart pixel. True when the key was used.
    bool calibrationKey(QKeyEvent* event);
    // The picture's mouse handling at picture coordinates (also driven by the calibration keys).
    void pictureDown(Qt::MouseButton button, QPoint at);
    void pictureMove(Qt::MouseButtons buttons, QPoint at);
    void pictureUp(Qt::MouseButton button, QPoint at);

    int chartRadius() const { return m_marks.chartRadius(); }

signals:
    void queueCommand(QueueCommand command);
    // A mouse-button release on the picture and the modification mode close the rear-of-chart view.
    void rearViewCloseRequested();
    void invertToggled(bool invert);
    // The calibration cross was let go; the receiver asks the operator and reads again, or restores the chart.
    void centreChosen(const CentreChoice& choice);
    void helpKeywordChanged(const QString& keyword);
    // The drawing state was reset: the main window's buttons follow.
    void drawingStateReset();
    // Calibration ends: the read state is set.
    void readStateTouched();
    // Modification mode locks the main window's assignment pages and unlocks them at its end.
    void assignmentLocked(bool locked);
    // Modification mode starts: the linear graph and the activity table, which edit the chart's list
    // directly, close first.
    void activityWindowsCloseRequested();
    // An edit changed the activities being edited: the totals follow.
    void activitiesBeingEdited();
    // An edit set the chart-modified flag.
    void chartModified();
    // OK wrote the edits into the chart's activity list: recompute, then routes follow the activities.
    void modificationConfirmed();
    // Cancel left the list as it was: recompute, and the chart-modified flag is cleared.
    void modificationCancelled();
    // OK failed: the chart is read again.
    void readAgainRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ImageFullMouseDown(QMouseEvent* event);
    void ImageFullMouseMove(QMouseEvent* event);
    void ImageFullMouseUp(QMouseEvent* event);
    void ImageFullDblClick(QMouseEvent* event);
    void ShowZoom(int x, int y);
    void endCalibration();
    QLabel* hiddenLabel(const char* name, const QString& caption);
    void connectParts();

    EngineState& m_state;
    ImageCanvas m_canvas;
    ChartMarks m_marks;
    CalibrationTool m_tool;

    ChartToolbar* m_toolbar = nullptr;
    ModificationMode* m_modification = nullptr;
    ChartPicture* m_picture = nullptr;
    ChartZoom* m_zoom = nullptr;

    QString m_captionTemplate;
    QString m_captionPrefix;
    QString m_captionMiddle;

    bool m_zoomMode = false;
};
