#pragma once

#include "engine/ReadingConfidence.h"
#include "view/ActivityDialogParts.h"
#include "view/CalibrationTool.h"
#include "view/ChartCommands.h"
#include "view/ClockDial.h"
#include "view/ImageCanvas.h"
#include "view/ImageQueueHost.h"
#include "view/overlay/TCamembert.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class ChartPicture;
class EngineState;
class QCheckBox;
class QPainter;
class QKeyEvent;
class QLabel;
class QMenu;
class QMouseEvent;
class QPushButton;
class OverlayEditor;
class TDisque;
struct TachographType;
class TFormActParm;
class TFormMultiAct;
class TextSource;

// The chart window: the scanned chart of the current image with the toolbar that moves through the image
// queue, the calibration cross, the magnifier and the activity marker, all drawn over the chart picture.
// It shows what it is given and tells what the operator asks for through its signals.
class TFormDisk : public QWidget {
    Q_OBJECT
public:
    // The chart window's toolbar accelerator letters, in the order the Ctrl shortcuts try them.
    enum ToolbarButton { Back, Next, Accept, Delete, Refresh, ToolbarButtonCount };

    explicit TFormDisk(EngineState& state, QWidget* parent = nullptr);

    // Sizes and places the window for a screen of this height to the right of the main window and cuts
    // the caption template (creation steps before the settings are loaded).
    void FormCreate(int screenHeight, const QRect& mainWindowFrame);
    // The size of the chart picture, for the display scale of the settings.
    QSize pictureSize() const;
    // After the settings are loaded: the accelerator letters and the display scale of the picture.
    void SetToolbarAccelerators();
    void setDisplayScale(float xs, float ys);
    QChar acceleratorLetter(ToolbarButton button) const { return m_letters.letters[static_cast<std::size_t>(button)]; }
    const ToolbarLetters& toolbarLetters() const { return m_letters; }

    // --- modes ---
    bool IsInModificationMode() const;
    bool modificationDisplay() const { return m_modificationDisplay; }
    bool calibrationMode() const { return m_tool.active(); }
    bool calibrationDrag() const { return m_tool.dragging(); }
    bool assisted() const { return m_tool.assisted(); }
    QPoint crossPoint() const { return m_tool.cross(); }
    bool zoomMode() const { return m_zoomMode; }
    void toggleZoomMode() { m_zoomMode = !m_zoomMode; }
    bool activityMarkerShown() const { return m_markerShown; }

    // --- drawing on the chart picture ---
    ImageCanvas& canvas() { return m_canvas; }
    const ImageCanvas& canvas() const { return m_canvas; }
    // Draws the chart's display bitmap stretched over the picture (without dial, range or marker).
    void paintChart(const TDisque& chart);
    // A clean picture: the flags of the dial and the range marker follow what it shows.
    void showPlainChart(TDisque& chart);
    // Repaints the current chart and draws the hour dial again when it was shown, after the drawing state
    // is reset.
    void restoreChart();
    // vehicleWord: the translated word before the vehicle's name (language text 74).
    void setChartCaption(int imageNumber, int imageCount, const QString& driver, const QString& vehicleWord,
                         const QString& vehicle, const QString& fileName);
    // No chart image is current (past the last scan): the translated caption as it stands before any chart.
    void clearChartCaption();
    void ResetDrawingState();
    void SetMarkerPen();
    void DrawActivityMarker(int p1, int p2);
    void ClearActivityMarker();
    void DrawCalibrationCross();
    // The inner and outer circles of the tachograph type's activity band, or of its distance band.
    void drawBandCircles(const TachographType& type, bool distance);
    // The main window's calibration buttons: cross at the disc centre, calibration mode on.
    void startCalibration(bool assisted);
    // Toggles the hour dial and the range marker of the current chart.
    void DrawClockDial();
    // After a repaint: draws the dial and the marker again when the chart shows them.
    void redrawDialMarks();
    // The reading's spans to check, marked as arcs outside the activity band (none: the marks go). The
    // picture is drawn again at once, unless the activities are being edited.
    void setMarkedSpans(const std::vector<ConfidenceSpan>& spans);
    const std::vector<ConfidenceSpan>& markedSpans() const { return m_markedSpans; }
    ClockDial& clockDial() { return m_dial; }
    // --- modification mode ---
    // What the activity editing takes from the program: language texts, settings, the question and warning
    // boxes, the help, and whether a chart is loaded.
    struct EditingSetup {
        const TextSource* texts = nullptr;
        ActivityColours colours;
        bool kmEntry = true;
        bool multiActivityChange = true;
        std::function<bool(int textNumber)> ask;
        std::function<void(const QString&)> warn;
        std::function<void(const QString& keyword)> help;
        std::function<bool()> chartLoaded;
    };
    void setEditingSetup(const EditingSetup& setup);
    // What the activity dialogs take from the setup (texts, colours, km entry, help and warning boxes).
    ActivityDialogSetup activityDialogSetup() const;
    void EnterModificationMode();
    void ConfirmModification();
    void CancelModification();
    void AbortModification();
    // Left, Right, Delete, Ctrl+Z and Ctrl+Y in modification mode; true when used.
    bool overlayKey(QKeyEvent* event);
    // The activities as they are being edited (the totals while editing).
    void editedActivities(TRecap& target) const;
    OverlayEditor* overlayEditor() const { return m_editor; }

    // --- the queue buttons (their enabled state belongs to the queue) ---
    void setQueueButtons(bool back, bool next, bool accept, bool deleteNext, bool refresh);
    QPushButton* button(ToolbarButton which) const { return m_buttons[which]; }
    // The hints of Next and Back say which of them shows the neighbouring image on a right click.
    void setNavigationHints(const QueueOptions& options);
    QString labelText(const char* objectName) const;
    bool invertColours() const;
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

    int chartRadius() const;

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void BtnBackClick();
    void BtnNextClick();
    void BtnAcceptClick();
    void BtnDeleteClick();
    void BtnRefreshClick();
    void OKBtnClick();
    void CancelBtnClick();
    void CheckInvertClick();
    void CheckMultiClick();
    void BtnMultiApplyClick();

private:
    void drawSpanMarks(QPainter& painter, const TDisque& chart, double xs, double ys) const;
    void ImageFullMouseDown(QMouseEvent* event);
    void ImageFullMouseMove(QMouseEvent* event);
    void ImageFullMouseUp(QMouseEvent* event);
    void ImageFullDblClick(QMouseEvent* event);
    void ShowZoom(int x, int y);
    void endCalibration();
    DialMarks dialMarks(TDisque& chart) const;
    ClockDial::Geometry dialGeometry() const;
    QLabel* hiddenLabel(const char* name, const QString& caption);
    void ensureEditor();
    // A command of this window that arrives while a modal dialog is open (a screen reader can press a button
    // under it) is refused with a beep: the dialog may be editing what the command would free.
    bool refusedUnderModalDialog() const;
    void leaveModificationToolbar();

    EngineState& m_state;
    ImageCanvas m_canvas;
    ClockDial m_dial;
    CalibrationTool m_tool;

    QWidget* m_toolbar = nullptr;
    QPushButton* m_buttons[ToolbarButtonCount] = {};
    ToolbarLetters m_letters;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QWidget* m_reportPanel = nullptr;
    QWidget* m_toolbarMulti = nullptr;
    QCheckBox* m_checkMulti = nullptr;
    QPushButton* m_multiApply = nullptr;
    QWidget* m_panelInvert = nullptr;
    QCheckBox* m_checkInvert = nullptr;
    QMenu* m_popup = nullptr;
    ChartPicture* m_picture = nullptr;
    ChartPicture* m_zoom = nullptr;
    QImage m_zoomImage;

    QString m_captionTemplate;
    QString m_captionPrefix;
    QString m_captionMiddle;

    bool m_modificationDisplay = false;
    EditingSetup m_editing;
    TFormActParm* m_actParm = nullptr;
    TFormMultiAct* m_multiAct = nullptr;
    OverlayEditor* m_editor = nullptr;
    QLabel* m_labelName = nullptr;
    QLabel* m_labelStart = nullptr;
    QLabel* m_labelEnd = nullptr;
    bool m_zoomMode = false;
    bool m_markerShown = false;
    std::vector<ConfidenceSpan> m_markedSpans;
    int m_markerP1 = 0;
    int m_markerP2 = 0;
};
