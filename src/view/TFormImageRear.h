#pragma once

#include "engine/MemImageOps.h"
#include "engine/PixelPoint.h"
#include "engine/TMemImage.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

class EngineState;
class QCheckBox;
class QLabel;
class QTimer;
class QToolButton;
class TViewForm;

// The rear-of-chart view: the chart image next to the current one in the image list (where the scan of
// the back of a disc stands), turned in steps of 45 degrees and opened full size in the zoom view. While
// open it uses the engine's import counters and crop radius; closing puts the saved values back so that
// the current chart reads as before.
class TFormImageRear : public QWidget {
    Q_OBJECT
public:
    enum class Direction { Next, Previous };

    TFormImageRear(EngineState& state, QWidget* chartWindow, QWidget* parent = nullptr);
    ~TFormImageRear() override;

    // The chart image directory and its list of file names with the selected entry.
    void setImageList(const QString& directory, const QStringList& files, int selected);
    void setDirection(Direction direction) { m_direction = direction; }
    // Loads the neighbour image and shows the view; without that file the view closes itself at once.
    void showRear();

    // The file the direction picks: the neighbour, or the selected one itself at either end of the list.
    static QString neighbourFile(const QStringList& files, int selected, Direction direction);

    QString shownFile() const { return m_file; }
    bool cropped() const { return m_cropped; }
    const QImage& shownImage() const { return m_image; }
    TViewForm* zoomView() const { return m_zoom; }

signals:
    // The chart window's rear-view-open flag goes off.
    void rearClosed();
    void helpRequested(const QString& keyword);

public slots:
    void SpeedMoinsClick();
    void SpeedPlusClick();
    void SpeedZoomClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void crop();
    void turn(int angle);
    void showMemImage(const TMemImage& image);
    void restoreEngine();
    void placeOverChartWindow();

    EngineState& m_state;
    QWidget* m_chartWindow;
    Direction m_direction = Direction::Next;
    QString m_directory;
    QStringList m_files;
    int m_selected = 0;
    QString m_file;
    bool m_cropped = false;
    bool m_saved = false;
    PixelPoint m_savedCentre{};
    ImportCounters m_savedCounters{};
    TMemImage m_full;
    TMemImage m_square;
    QImage m_image;

    QLabel* m_picture = nullptr;
    QCheckBox* m_invert = nullptr;
    QTimer* m_timerFin = nullptr;
    TViewForm* m_zoom = nullptr;
};
