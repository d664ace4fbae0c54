// Pen lines and elliptic arcs of TCanvas.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "platform/graphics/Canvas.h"
#include "platform/gdi/EllipseSpans.h"

namespace nuv {

namespace {

// One pen dot: a square of the pen's width centred on the point.
void Plot(TCanvas& canvas, int x, int y, TPixel pixel)
{
    int w = std::max(canvas.Pen()->Width(), 1);
    int x0 = x - (w - 1) / 2, y0 = y - (w - 1) / 2;
    canvas.FillPixels({x0, y0, x0 + w, y0 + w}, pixel);
}

// Angle of a point seen from the box's centre, counter-clockwise on screen
// (y grows downwards), in [0, 2 pi).
double ScreenAngle(double dx, double dy)
{
    double a = std::atan2(-dy, dx);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

}  // namespace

void TCanvas::LineTo(int x, int y)
{
    TPixel pixel = ColorToPixel(FPen.Color());
    int x0 = FPenPos.X, y0 = FPenPos.Y;
    int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    // Bresenham; the end point itself is left out so that joined lines do not
    // draw their shared corners twice.
    while (x0 != x || y0 != y) {
        Plot(*this, x0, y0, pixel);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    FPenPos = {x, y};
    Changed();
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    int left = std::min(x1, x2), top = std::min(y1, y2);
    int w = std::abs(x2 - x1), h = std::abs(y2 - y1);
    if (w == 0 || h == 0)
        return;
    // Doubled offsets from the box's centre keep everything in whole numbers.
    auto offsetX = [&](int x) { return double(2 * int64_t(x) + 1 - 2 * left - w); };
    auto offsetY = [&](int y) { return double(2 * int64_t(y) + 1 - 2 * top - h); };
    double start = ScreenAngle(offsetX(x3), offsetY(y3));
    double sweep = ScreenAngle(offsetX(x4), offsetY(y4)) - start;
    if (sweep <= 0)
        sweep += 2 * std::numbers::pi;  // equal radials draw the whole ellipse
    TPixel pixel = ColorToPixel(FPen.Color());
    auto plotIfSwept = [&](int i, int j) {
        double a = ScreenAngle(double(2 * i + 1 - w), double(2 * j + 1 - h)) - start;
        if (a < 0)
            a += 2 * std::numbers::pi;
        if (a <= sweep)
            Plot(*this, left + i, top + j, pixel);
    };
    for (int j = 0; j < h; ++j) {
        // The outline: pixels of the row with a side neighbour outside, that
        // is all of the row but the part covered by the rows above and below.
        TSpan row = RoundRectRow(w, h, w, h, j), up = RoundRectRow(w, h, w, h, j - 1),
              down = RoundRectRow(w, h, w, h, j + 1);
        int innerFirst = std::max({row.First + 1, up.First, down.First});
        int innerLast = std::min({row.Last - 1, up.Last, down.Last});
        for (int i = row.First; i <= row.Last; ++i) {
            if (i == innerFirst && innerFirst <= innerLast)
                i = innerLast + 1;
            if (i <= row.Last)
                plotIfSwept(i, j);
        }
    }
    Changed();
}

}  // namespace nuv
