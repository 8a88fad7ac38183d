#pragma once

#include "engine/TMemImage.h"

// Base of everything that reads pixels from a TMemImage (points, lines and patterns of the centre search).
// It refers to one image, not owned; derived classes forward bindImage to the objects they contain.
class TImageUser {
public:
    virtual ~TImageUser() = default;

    virtual void bindImage(const TMemImage& image) { m_image = &image; }

    const TMemImage* image() const { return m_image; }

protected:
    // Pixel of the bound image (0 when none is bound). Not virtual: it runs for every sample.
    int imagePixel(std::uint16_t x, std::uint16_t y) const { return m_image ? m_image->pixel(x, y) : 0; }

    const TMemImage* m_image = nullptr;
};
