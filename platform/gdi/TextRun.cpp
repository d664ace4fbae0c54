#include "platform/gdi/TextRun.h"

namespace nuv {

bool TTextRun::DrawnOver(const TRect& r)
{
    std::vector<TRect> left;
    for (const TRect& s : Showing) {
        TRect cut = s.Intersect(r);
        if (cut.IsEmpty()) {
            left.push_back(s);
            continue;
        }
        // What remains of s: the bands above and below the cut, and the
        // pieces beside it.
        const TRect pieces[] = {{s.Left, s.Top, s.Right, cut.Top},
                                {s.Left, cut.Bottom, s.Right, s.Bottom},
                                {s.Left, cut.Top, cut.Left, cut.Bottom},
                                {cut.Right, cut.Top, s.Right, cut.Bottom}};
        for (const TRect& p : pieces)
            if (!p.IsEmpty())
                left.push_back(p);
    }
    Showing.swap(left);
    return Showing.empty();
}

}  // namespace nuv
