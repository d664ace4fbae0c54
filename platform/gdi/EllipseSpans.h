#pragma once
// Rows of ellipses and rounded rectangles as spans of pixels: a pixel belongs
// to the shape when its centre lies inside. Shared by elliptic regions and
// canvas arcs, so that an arc runs exactly along the edge of its region.

namespace nuv {

// Columns First..Last (inclusive, offsets from the box's left edge) of row
// `row` of a w x h box whose corners are rounded by an ew x eh ellipse
// (ew = w, eh = h: the inscribed ellipse). An empty row has First > Last.
struct TSpan {
    int First = 1;
    int Last = 0;
    bool Empty() const { return First > Last; }
};
TSpan RoundRectRow(int w, int h, int ew, int eh, int row);

}  // namespace nuv
