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

namespace {

// A region's rectangles come in bands from top to bottom: neither their
// tops nor their bottoms ever go back up.
bool Banded(const TRectList& list)
{
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].Top < list[i - 1].Top || list[i].Bottom < list[i - 1].Bottom)
            return false;
    return true;
}

}  // namespace

TRectList IntersectRects(const TRectList& a, const TRectList& b)
{
    TRectList out;
    TRect box = BoundingRect(b);
    // Against a banded list each rectangle meets only the bands it spans,
    // found by halving: a window's outline has a band for every row.
    const bool banded = Banded(b);
    for (const TRect& r : a) {
        if (r.Intersect(box).IsEmpty())
            continue;
        auto s = b.begin();
        if (banded)
            s = std::partition_point(b.begin(), b.end(), [&](const TRect& t) { return t.Bottom <= r.Top; });
        for (; s != b.end() && !(banded && s->Top >= r.Bottom); ++s)
            if (TRect i = r.Intersect(*s); !i.IsEmpty())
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
