#include "platform/gdi/EllipseSpans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nuv {

namespace {

using Wide = __int128;

// Largest m >= 0 with m * m <= n.
int64_t ISqrt(int64_t n)
{
    auto m = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (m > 0 && m * m > n)
        --m;
    while ((m + 1) * (m + 1) <= n)
        ++m;
    return m;
}

}  // namespace

// Worked in doubled units from the box's centre (pixel i sits at 2i + 1 - w),
// so every row is exact and the shape symmetric left-right and top-bottom.
TSpan RoundRectRow(int w, int h, int ew, int eh, int row)
{
    if (w <= 0 || h <= 0 || row < 0 || row >= h)
        return {};
    ew = std::clamp(ew, 1, w);
    eh = std::clamp(eh, 1, h);
    int64_t dy = std::abs(2 * int64_t(row) + 1 - h);
    int64_t qy = std::max<int64_t>(0, dy - (h - eh));
    Wide budget = Wide(ew) * ew * eh * eh - Wide(qy) * qy * ew * ew;
    if (budget < 0)
        return {};
    int64_t reach = ISqrt(static_cast<int64_t>(budget / (Wide(eh) * eh))) + (w - ew);
    // Offsets i with |2i + 1 - w| <= reach.
    return {static_cast<int>((w - reach) / 2), static_cast<int>((w - 1 + reach) / 2)};
}

}  // namespace nuv
