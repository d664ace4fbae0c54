#pragma once
// TNuvHole: one shape of a windowed control's outline. All switched-on holes
// of an owner that name the same control are combined in component order,
// starting from the screen rectangle, and the result becomes that control's
// window region. A hole may also paint a two-pixel bevel along its shape.
#include "platform/forms/GraphicControl.h"
#include "platform/forms/Image.h"
#include "platform/forms/Panel.h"
#include "platform/gdi/Region.h"

namespace nuv {

enum TShapeKind { skRectangle, skEllipse, skRoundRect, skImageShape };
enum TCombineModeKind { cmAnd, cmCopy, cmDiff, cmOr, cmXor };
enum TBevelBoundKind { bbInternal, bbExternal };

class TNuvHole : public TGraphicControl {
public:
    explicit TNuvHole(TComponent* AOwner);
    ~TNuvHole() override;

    void SetBounds(int left, int top, int width, int height) override;
    void Paint() override;

    TShapeKind Shape() const { return FShape; }
    void SetShape(TShapeKind value) { Change(FShape, value); }
    bool Holed() const { return FHoled; }
    void SetHoled(bool value) { Change(FHoled, value); }
    TWinControl* HoledControl() const { return FHoledControl; }
    void SetHoledControl(TWinControl* value);
    int HoleXCorrection() const { return FHoleXCorrection; }
    void SetHoleXCorrection(int value) { Change(FHoleXCorrection, value); }
    int HoleYCorrection() const { return FHoleYCorrection; }
    void SetHoleYCorrection(int value) { Change(FHoleYCorrection, value); }
    int HoleWCorrection() const { return FHoleWCorrection; }
    void SetHoleWCorrection(int value) { Change(FHoleWCorrection, value); }
    int HoleHCorrection() const { return FHoleHCorrection; }
    void SetHoleHCorrection(int value) { Change(FHoleHCorrection, value); }
    bool HoleForm() const { return FHoleForm; }
    void SetHoleForm(bool value);
    TCombineModeKind HoleCombineMode() const { return FHoleCombineMode; }
    void SetHoleCombineMode(TCombineModeKind value) { Change(FHoleCombineMode, value); }
    int RoundRectWidth() const { return FRoundRectWidth; }
    void SetRoundRectWidth(int value) { Change(FRoundRectWidth, value); }
    int RoundRectHeight() const { return FRoundRectHeight; }
    void SetRoundRectHeight(int value) { Change(FRoundRectHeight, value); }
    TBevelCut Bevel() const { return FBevel; }
    void SetBevel(TBevelCut value) { Change(FBevel, value); }
    TBevelBoundKind BevelBound() const { return FBevelBound; }
    void SetBevelBound(TBevelBoundKind value) { Change(FBevelBound, value); }
    TImage* ShapeImage() const { return FShapeImage; }
    void SetShapeImage(TImage* value);
    TColor ShapeColor() const { return FShapeColor; }
    void SetShapeColor(TColor value) { Change(FShapeColor, value); }
    int ShapeShiftX() const { return FShapeShiftX; }
    void SetShapeShiftX(int value) { Change(FShapeShiftX, value); }
    int ShapeShiftY() const { return FShapeShiftY; }
    void SetShapeShiftY(int value) { Change(FShapeShiftY, value); }
    bool ShapeInvert() const { return FShapeInvert; }
    void SetShapeInvert(bool value) { Change(FShapeInvert, value); }

    // This hole's shape alone (null before the first build, or when a picture
    // shape has no picture). The hole owns it.
    HRGN Region() const { return FRegion; }
    // The shape rectangle in window coordinates of the holed control.
    TRect ShapeRect() const;

    // Builds this hole's region anew and re-shapes the holed control; does
    // nothing while there is no holed control.
    void RebuildRegion();
    // Combines the holes of the holed control and gives the result to it.
    void ApplyRegion();
    void CombineHoles(HRGN accumulator) const;
    // The pixels of ShapeColor (or, inverted, of any other colour) in the
    // shape picture, placed in the rectangle r.
    HRGN RegionFromPicture(const TRect& r) const;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

private:
    template <typename T>
    void Change(T& field, T value)
    {
        field = value;
        RebuildRegion();
        Invalidate();
    }
    TPoint ClientOffset() const;
    HRGN BuildShape() const;
    void PaintBevel(TCanvas* canvas, int i, TColor topLeft, TColor bottomRight);

    TShapeKind FShape = skRectangle;
    bool FHoled = false;
    TWinControl* FHoledControl = nullptr;
    int FHoleXCorrection = 0;
    int FHoleYCorrection = 0;
    int FHoleWCorrection = 0;
    int FHoleHCorrection = 0;
    bool FHoleForm = false;
    TCombineModeKind FHoleCombineMode = cmDiff;
    int FRoundRectWidth = 50;
    int FRoundRectHeight = 50;
    TBevelCut FBevel = bvRaised;
    TBevelBoundKind FBevelBound = bbInternal;
    TImage* FShapeImage = nullptr;
    TColor FShapeColor = clWhite;
    int FShapeShiftX = 0;
    int FShapeShiftY = 0;
    bool FShapeInvert = false;
    HRGN FRegion = nullptr;
};

}  // namespace nuv
