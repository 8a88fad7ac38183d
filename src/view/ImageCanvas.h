#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

// The picture of the chart window and the primitives that draw on it. Positions are chart-bitmap pixels,
// turned into picture pixels with the display scale. In the xor and not-xor modes every pixel a figure
// touches is combined with the pen (or fill) colour, so drawing the same figure again restores the picture:
// the overlay, the clock dial, the calibration cross and the activity marker all rely on it.
class ImageCanvas {
public:
    enum class PenMode { Copy, Xor, NotXor };
    enum class Style { Solid, Clear };
    // Text alignments of DrawImageText: centred on the point, or ending at it.
    static constexpr int kAlignCentre = 6;
    static constexpr int kAlignBottomRight = 2;

    ImageCanvas();

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    // A white picture of the given size.
    void resize(int width, int height);

    void setScale(float xs, float ys);
    float xs() const { return m_xs; }
    float ys() const { return m_ys; }
    // Lines and circles are drawn only once the main window has finished its start-up.
    void setDrawingAllowed(bool allowed) { m_allowed = allowed; }

    void DrawImageLine(int x1, int y1, int x2, int y2);
    void DrawImageCircle(int x, int y, int r);
    void DrawImageText(int x, int y, const QString& text, int alignment);
    // A pie counter-clockwise from `fromDegrees` to `toDegrees` (0 at 3 o'clock), filled with the pen colour
    // when the fill style is solid.
    void DrawImagePie(int cx, int cy, int fromDegrees, int toDegrees, int r);

    // Colours are settings colours: 0x00BBGGRR, red in the low byte.
    void SetImagePenColour(std::uint32_t colour);
    void SetImageBrushColour(std::uint32_t colour);
    void SetImageStyles(Style pen, Style fill);
    void SetImagePenMode(PenMode mode);
    void setPenWidth(int width) { m_penWidth = width; }

    std::uint32_t penColour() const { return m_penColour; }
    std::uint32_t brushColour() const { return m_brushColour; }
    PenMode penMode() const { return m_mode; }

    static QColor toQColor(std::uint32_t settingsColour);

    // Called after each change of the picture (the widget repaints).
    std::function<void()> changed;

private:
    void notify() const;

    QImage m_image;
    float m_xs = 1.0f;
    float m_ys = 1.0f;
    bool m_allowed = true;
    std::uint32_t m_penColour = 0;
    std::uint32_t m_brushColour = 0xFFFFFF;
    Style m_penStyle = Style::Solid;
    Style m_fillStyle = Style::Solid;
    PenMode m_mode = PenMode::Copy;
    int m_penWidth = 1;
};
