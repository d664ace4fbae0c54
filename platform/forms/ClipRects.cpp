#include "platform/forms/ClipRects.h"

#include <algorithm>

namespace nuv {

TRectList IntersectRects(const TRectList& list, const TRect& rect)
{
    TRectList out;
    for (const TRect& r : list)
        if (TRect i = r.Intersect(rect); !i.IsEmpty())
            out.push_back(i);
    return out;
}

TRectList IntersectRects(const TRectList& a, const TRectList& b)
{
    TRectList out;
    TRect box = BoundingRect(b);
    for (const TRect& r : a) {
        if (r.Intersect(box).IsEmpty())
            continue;
        for (const TRect& s : b)
            if (TRect i = r.Intersect(s); !i.IsEmpty())
                out.push_back(i);
    }
    return out;
}

TRectList SubtractRect(const TRectList& list, const TRect& cut)
{
    TRectList out;
    for (const TRect& r : list) {
        TRect i = r.Intersect(cut);
        if (i.IsEmpty()) {
            out.push_back(r);
            continue;
        }
        // Up to four pieces: the bands above and below, then left and right.
        if (r.Top < i.Top)
            out.push_back({r.Left, r.Top, r.Right, i.Top});
        if (i.Bottom < r.Bottom)
            out.push_back({r.Left, i.Bottom, r.Right, r.Bottom});
        if (r.Left < i.Left)
            out.push_back({r.Left, i.Top, i.Left, i.Bottom});
        if (i.Right < r.Right)
            out.push_back({i.Right, i.Top, r.Right, i.Bottom});
    }
    return out;
}

TRectList OffsetRects(const TRectList& list, int dx, int dy)
{
    TRectList out;
    out.reserve(list.size());
    for (const TRect& r : list)
        out.push_back(r.Offset(dx, dy));
    return out;
}

bool RectsContain(const TRectList& list, TPoint p)
{
    return std::any_of(list.begin(), list.end(), [p](const TRect& r) { return r.Contains(p); });
}

TRect BoundingRect(const TRectList& list)
{
    TRect box;
    for (const TRect& r : list)
        box = box.Union(r);
    return box;
}

}  // namespace nuv
