#pragma once
// TCanvas: drawing on a device context's surface with a pen, a brush and a
// font. Coordinates are logical (the context's origin is added) and every
// primitive is clipped to the context's clip rectangles.
#include <functional>
#include <memory>
#include <string>

#include "platform/classes/Object.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/GraphicsObjects.h"

namespace nuv {

class TGlyphRun;
class TGraphic;
class TTextLayout;

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    TPen* Pen() { return &FPen; }
    TBrush* Brush() { return &FBrush; }
    TFont* Font() { return &FFont; }

    // The context drawn on. The canvas does not own it.
    HDC Handle() const { return FHandle; }
    void SetHandle(HDC value) { FHandle = value; }
    bool HandleAllocated() const { return FHandle != nullptr; }

    void FillRect(const TRect& rect);
    // Outline in the pen colour, inside filled with the brush; the right and
    // bottom edges are excluded, as for every rectangle.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& rect, TGraphic* graphic);
    // Copies (scaling when the sizes differ) source's srcRect onto dest.
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& srcRect);
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // Lines: the pen position moves; LineTo leaves out its end point. Arc
    // runs counter-clockwise from the start radial to the end radial.
    TPoint PenPos() const { return FPenPos; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    // Text in the canvas font; the brush fills the text box unless bsClear.
    void TextOut(int x, int y, const std::string& text);
    void TextRect(const TRect& rect, int x, int y, const std::string& text);
    // Text laid out beforehand in the canvas font (its carets measured, say).
    void TextRect(const TRect& rect, int x, int y, const TTextLayout& layout);
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);

    void Lock() { ++FLockCount; }
    void Unlock() { --FLockCount; }
    int LockCount() const { return FLockCount; }

    // The drawable area in logical coordinates.
    TRect ClipRect() const;

    // Raw pixel access for graphics classes: solid fill, and a copy of a
    // block of pixels where mask (one byte a source pixel, non-zero =
    // transparent), when given, leaves pixels out.
    void FillPixels(const TRect& rect, TPixel pixel);
    void BlitPixels(int x, int y, const TPixelBuffer& source, const TRect& srcRect, const uint8_t* mask = nullptr);
    // Calls fn(targetRect) for every clipped piece of a logical rectangle.
    template <typename Fn>
    void ForEachClipped(const TRect& rect, Fn&& fn) const
    {
        TPixelBuffer* target = Target();
        if (!target)
            return;
        TRect r = rect.Offset(FHandle->Origin.X, FHandle->Origin.Y).Intersect(target->BoundsRect());
        if (r.IsEmpty())
            return;
        if (FHandle->Clip.empty()) {
            if (!target->TextRuns.empty())
                target->DrawnOver(r);
            fn(r);
            return;
        }
        for (const TRect& clip : FHandle->Clip) {
            TRect piece = r.Intersect(clip);
            if (piece.IsEmpty())
                continue;
            if (!target->TextRuns.empty())
                target->DrawnOver(piece);
            fn(piece);
        }
    }
    TPixelBuffer* Target() const { return FHandle ? FHandle->Target() : nullptr; }

    // Told after each drawing operation (a bitmap marks itself changed, a
    // control schedules a repaint).
    std::function<void()> OnChange;
    void Changed();

protected:
    // Told after text was drawn on the target.
    virtual void TextDrawn() {}

private:
    // One access to a rectangle of the context's bitmap, in its own
    // coordinates (see TBitmapObject::BeginDraw).
    class TDrawing {
    public:
        TDrawing(const TCanvas& canvas, const TRect& rect, bool reads, bool draws);
        ~TDrawing();
        TDrawing(const TDrawing&) = delete;
        TDrawing& operator=(const TDrawing&) = delete;

    private:
        TBitmapObject* FBitmap;
        TRect FRect;
        bool FDraws;
    };

    // CopyRect's work; false when nothing was copied.
    bool CopyPixels(const TRect& dest, const TCanvas& source, const TRect& srcRect);

    // Text's steps: the brush under rect and the run a back buffer keeps
    // (null when it keeps none), one glyph's coverage (box.Width() bytes a
    // row) blended inside rect, and the run handed to the buffer.
    std::shared_ptr<TGlyphRun> StartText(TPixelBuffer& target, const TRect& rect, int baseline);
    void DrawCoverage(TPixelBuffer& target, const uint8_t* coverage, const TRect& box, const TRect& rect, TPixel ink);
    void EndText(TPixelBuffer& target, std::shared_ptr<TGlyphRun> run);

    HDC FHandle = nullptr;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TPoint FPenPos;
    int FLockCount = 0;
};

}  // namespace nuv
