/*
 * Finds a disc's circular edge in an image where the disc is surrounded by a dark border. Rays run
 * from a guessed centre, and each is followed inward from its outer end until the dark pixels
 * stop. A circle is fitted to the points found, those too far from it are dropped, and a second
 * fit on the rest gives the result.
 */
#include "engine/DiscEdge.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct EdgePoint {
    double x = 0;
    double y = 0;
};

bool inside(const TMemImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

// The casts would wrap a negative coordinate to a large one, so positions have to pass inside()
// first.
int inkAt(const TMemImage& image, int x, int y) {
    return image.pixel(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}

// Least-squares circle through the points (x^2 + y^2 + Dx + Ey + F = 0).
bool fitCircle(const std::vector<EdgePoint>& points, DiscEdgeFit& fit) {
    if (points.size() < 3) {
        return false;
    }
    // Normal equations, centred on the mean for conditioning.
    double mx = 0;
    double my = 0;
    for (const EdgePoint& p : points) {
        mx += p.x;
        my += p.y;
    }
    mx /= static_cast<double>(points.size());
    my /= static_cast<double>(points.size());
    double suu = 0, svv = 0, suv = 0, suuu = 0, svvv = 0, suvv = 0, svuu = 0;
    for (const EdgePoint& p : points) {
        const double u = p.x - mx;
        const double v = p.y - my;
        suu += u * u;
        svv += v * v;
        suv += u * v;
        suuu += u * u * u;
        svvv += v * v * v;
        suvv += u * v * v;
        svuu += v * u * u;
    }
    // With the mean at the origin the linear sums vanish, leaving two equations for the centre. A
    // determinant near zero means the points lie on a line or coincide; fit is then left
    // untouched.
    const double det = suu * svv - suv * suv;
    if (std::fabs(det) < 1e-9) {
        return false;
    }
    const double a = 0.5 * (suuu + suvv);
    const double b = 0.5 * (svvv + svuu);
    const double uc = (a * svv - b * suv) / det;
    const double vc = (b * suu - a * suv) / det;
    fit.x = uc + mx;
    fit.y = vc + my;
    // For the points (1, 0), (-1, 0), (0, 1), (0, -1), suu and svv are 2 and the centre is 0, so
    // the radius is sqrt(4 / 4) = 1.
    fit.radius = std::sqrt(uc * uc + vc * vc + (suu + svv) / static_cast<double>(points.size()));
    return true;
}

} // namespace

DiscEdgeFit FitDiscEdge(const TMemImage& image, PixelPoint guess, const DiscEdgeSearch& search) {
    DiscEdgeFit fit;
    std::vector<EdgePoint> points;
    for (int k = 0; k < search.rays; ++k) {
        const double a = 2.0 * std::numbers::pi * k / search.rays;
        const double dx = std::cos(a);
        const double dy = std::sin(a);
        // From the outermost radius inside the image inward: the ray must start on the dark border.
        int r = search.outerRadius;
        auto px = [&](int radius) { return static_cast<int>(std::lround(guess.x + radius * dx)); };
        auto py = [&](int radius) { return static_cast<int>(std::lround(guess.y + radius * dy)); };
        while (r > search.innerRadius && !inside(image, px(r), py(r))) {
            --r;
        }
        // Leaves room for the three test pixels above the inner radius: with an inner radius of
        // 400, 403 is skipped and 404 goes on.
        if (r - search.innerRadius < 4) {
            continue;
        }
        bool dark = true;
        // Three dark pixels in a row are required, so a single speck at the end of a ray does not
        // pass for the border.
        for (int d = 0; d < 3 && dark; ++d) {
            dark = inkAt(image, px(r - d), py(r - d)) != 0;
        }
        if (!dark) {
            continue;
        }
        while (r > search.innerRadius && inkAt(image, px(r), py(r)) != 0) {
            --r;
        }
        // The ray stayed dark down to the inner radius and so met no edge.
        if (r <= search.innerRadius) {
            continue;
        }
        // Halfway between the last dark and the first paper pixel.
        points.push_back({guess.x + (r + 0.5) * dx, guess.y + (r + 0.5) * dy});
    }
    if (static_cast<int>(points.size()) < search.minPoints || !fitCircle(points, fit)) {
        return fit;
    }
    std::vector<EdgePoint> kept;
    for (const EdgePoint& p : points) {
        // Distances are taken from the first circle: with radius 500 and keep 2, points from 498
        // to 502 stay.
        if (std::fabs(std::hypot(p.x - fit.x, p.y - fit.y) - fit.radius) <= search.keep) {
            kept.push_back(p);
        }
    }
    // If this fails, fit still holds the first circle but found is not set, so callers must check
    // found before using it.
    if (static_cast<int>(kept.size()) < search.minPoints || !fitCircle(kept, fit)) {
        return fit;
    }
    fit.points = static_cast<int>(kept.size());
    fit.found = true;
    return fit;
}
