/*
 * Renders the icon in a unit square whose y grows downward. colour_at picks the colour at one
 * point by testing shapes from the top-most down: the badge, the rounded tile outline, the sheet,
 * and then the tile gradient. draw samples colour_at 4×4 times per pixel. It averages the colours
 * of the covered samples and turns the covered fraction into alpha, giving ARGB pixels row by row.
 */
#include "icon_art.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quendo::icon {

namespace {

struct rgb {
    double r, g, b;
};

// Linear blend: t = 0 gives a, t = 1 gives b, and t is not clamped.
rgb mix(rgb a, rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr rgb tile_top{0x35, 0x86, 0xDC};
constexpr rgb tile_bottom{0x17, 0x4A, 0x94};
constexpr rgb paper{0xFF, 0xFF, 0xFF};
constexpr rgb paper_fold{0xC4, 0xD2, 0xE4};
constexpr rgb ink{0x8D, 0x9E, 0xB6};
constexpr rgb badge{0x2A, 0x9D, 0x43};
constexpr rgb white{0xFF, 0xFF, 0xFF};

// Clamping finds the nearest point of the square shrunk by radius, and the point is inside if it
// lies within radius of it. With lo 0.04 and radius 0.17, (0.05, 0.05) is 0.226 from (0.21, 0.21),
// so it is outside.
bool in_rounded_square(double x, double y, double lo, double hi, double radius) {
    const double cx = std::clamp(x, lo + radius, hi - radius);
    const double cy = std::clamp(y, lo + radius, hi - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

bool in_box(double x, double y, double x0, double y0, double x1, double y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

double distance(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

// The colour at one point of the unit square, nothing where the icon is transparent.
// Shapes are tested from the top-most down.
std::optional<rgb> colour_at(double x, double y) {
    // Install badge: a green disc in a white ring, with a white arrow pointing down.
    const double bx = 0.70, by = 0.70;
    const double d = distance(x, y, bx, by);
    // Tested before the tile outline so the badge is drawn over everything beneath it.
    if (d <= 0.18) {
        const bool shaft = in_box(x, y, bx - 0.035, by - 0.12, bx + 0.035, by + 0.01);
        // The arrowhead's half-width shrinks as y grows: 0.108 at y 0.69 and 0 at y 0.81. With y
        // downward, the tip points down.
        const bool head = y >= by - 0.01 && y <= by + 0.11 && std::abs(x - bx) <= (by + 0.11 - y) * 0.9;
        return shaft || head ? white : badge;
    }
    // A ring between radii 0.18 and 0.22.
    if (d <= 0.22) return white;

    if (!in_rounded_square(x, y, 0.04, 0.96, 0.17)) return std::nullopt;

    // Exam sheet with a folded top-right corner and three lines of text.
    const double left = 0.22, top = 0.14, right = 0.66, bottom = 0.82, fold = 0.13;
    if (in_box(x, y, left, top, right, bottom)) {
        // Positive beyond the diagonal from (right − fold, top) to (right, top + fold). At (0.65,
        // 0.15) it is 0.12 − 0.01 = 0.11, so the tile shows there.
        const double into_corner = (x - (right - fold)) - (y - top);  // > 0: cut off
        if (x > right - fold && y < top + fold) {
            if (into_corner > 0) return mix(tile_top, tile_bottom, y);
            return paper_fold;
        }
        // Three text lines, each 0.045 tall, inset 0.07 from the sides of the sheet.
        for (const double line : {0.34, 0.46, 0.58})
            if (in_box(x, y, left + 0.07, line, right - 0.07, line + 0.045)) return ink;
        return paper;
    }
    // Runs from tile_top at y 0.04 to tile_bottom at y 0.96.
    return mix(tile_top, tile_bottom, (y - 0.04) / 0.92);
}

// Rounds and clamps the value to 0..255. The bounds are long literals because lround returns long.
std::uint32_t channel(double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

std::vector<std::uint32_t> draw(int size) {
    constexpr int samples = 4;  // per axis, for smooth edges at small sizes
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // Sample centres sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on each
                    // axis.
                    const double x = (px + (sx + 0.5) / samples) / size;
                    const double y = (py + (sy + 0.5) / samples) / size;
                    if (const auto c = colour_at(x, y)) {
                        r += c->r;
                        g += c->g;
                        b += c->b;
                        covered += 1;
                    }
                }
            std::uint32_t argb = 0;
            // Alpha is the covered share of the samples: 12 of 16 gives 191. The colours are the
            // mean of the covered samples only, not premultiplied, and a pixel with no covered
            // sample stays 0.
            if (covered > 0)
                argb = channel(255.0 * covered / (samples * samples)) << 24 | channel(r / covered) << 16 |
                       channel(g / covered) << 8 | channel(b / covered);
            pixels[static_cast<std::size_t>(py) * size + px] = argb;
        }
    return pixels;
}

}  // namespace quendo::icon
