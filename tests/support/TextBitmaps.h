#pragma once
// What the text-on-a-scaled-screen tests draw on: a striped background, so
// that a glyph's edges show against both shades, and the face they write in.
#include "platform/graphics/Bitmap.h"

namespace nuv::testing {

inline void Stripes(TBitmap& b, int step)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.ScanLine(y)[x] = ((x / step + y / step) & 1) ? 0xFFE0F0D0u : 0xFF406080u;
}

inline void UseFont(TCanvas* c, int height)
{
    c->Font()->SetName("DejaVu Sans");
    c->Font()->SetHeight(height);
    c->Font()->SetColor(clBlack);
    c->Brush()->SetStyle(bsClear);
}

}  // namespace nuv::testing
