#include "engine/figure.h"

#include <stdexcept>

void figure::bindImage(const TMemImage& image) {
    TImageUser::bindImage(image);
    m_origin.bindImage(image);
    for (ILine& line : m_items) {
        line.bindImage(image);
    }
}

void figure::setLineCount(int count) {
    if (count < 0 || count > kMaxItems) {
        throw std::invalid_argument("figure: line count out of range");
    }
    m_items.resize(static_cast<std::size_t>(count));
    m_itemCount = count;
    if (m_image != nullptr) {
        for (ILine& line : m_items) {
            line.bindImage(*m_image);
        }
    }
}

float figure::score(int dx, int dy) {
    if (m_itemCount == 0) {
        m_lastScore = 0.0f;
        return m_lastScore;
    }
    if (m_image == nullptr || (m_measure != ILine::BothSet && m_measure != ILine::PairAverage)) {
        double sum = 0.0;
        for (int i = 0; i < m_itemCount; ++i) {
            sum += m_items[static_cast<std::size_t>(i)].measure(m_measure, dx, dy);
        }
        return keepScore(sum);
    }
    // Same reads as Ipoint::pixelAt (16-bit wrap, 0 beyond the bytes), without a call per pixel.
    const TMemImage& image = *m_image;
    int setPoints = 0;
    int bothSet = 0;
    for (int i = 0; i < m_itemCount; ++i) {
        const ILine& line = m_items[static_cast<std::size_t>(i)];
        const int a =
            image.pixel(static_cast<std::uint16_t>(line.a().x() + dx), static_cast<std::uint16_t>(line.a().y() + dy));
        const int b =
            image.pixel(static_cast<std::uint16_t>(line.b().x() + dx), static_cast<std::uint16_t>(line.b().y() + dy));
        setPoints += a + b;
        bothSet += a & b;
    }
    return keepScore(pointSum(setPoints, bothSet));
}

bool figure::canScorePoints(int count) const {
    return m_image != nullptr && count == m_itemCount && count > 0 &&
           (m_measure == ILine::BothSet || m_measure == ILine::PairAverage);
}

float figure::scorePoints(const std::int16_t* ax, const std::int16_t* ay, int count, int f, int dx, int dy) {
    const TMemImage& image = *m_image;
    int setPoints = 0;
    int bothSet = 0;
    for (int i = 0; i < count; ++i) {
        const int a = image.pixel(static_cast<std::uint16_t>(ax[i] + dx), static_cast<std::uint16_t>(ay[i] + dy));
        const int b =
            image.pixel(static_cast<std::uint16_t>(2 * f - ax[i] + dx), static_cast<std::uint16_t>(2 * f - ay[i] + dy));
        setPoints += a + b;
        bothSet += a & b;
    }
    return keepScore(pointSum(setPoints, bothSet));
}

double figure::pointSum(int setPoints, int bothSet) const {
    // Halves and whole numbers: the sum is exact whatever the order.
    return m_measure == ILine::PairAverage ? setPoints * 0.5 : static_cast<double>(bothSet);
}

float figure::keepScore(double sum) {
    double value = sum / m_itemCount + 0.00000001;
    if (value > 1.0) {
        value = 1.0;
    }
    m_lastScore = static_cast<float>(value);
    return m_lastScore;
}
