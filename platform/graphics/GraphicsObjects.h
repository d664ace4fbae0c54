/*
 * Pen, brush and font share TGraphicsObject's OnChange callback, which their setters and Assign
 * call through Changed, so whatever sets it learns of each change. TFont also converts its pixel
 * height to and from points.
 */
#pragma once
// Pen, brush and font: the drawing attributes a canvas carries.
#include <functional>
#include <string>

#include "platform/classes/Object.h"
#include "platform/gdi/Types.h"

namespace nuv {

class TGraphicsObject : public TPersistent {
public:
    std::function<void()> OnChange;

protected:
    void Changed()
    {
        if (OnChange)
            OnChange();
    }
};

class TPen : public TGraphicsObject {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    int Width() const { return FWidth; }
    void SetWidth(int value);
    void Assign(const TPersistent* Source) override;

private:
    TColor FColor = clBlack;
    int FWidth = 1;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TGraphicsObject {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle value);
    void Assign(const TPersistent* Source) override;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

// Styles are bits to combine, e.g. fsBold | fsItalic is 3.
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Height < 0 is the character height in pixels, as designs store it.
class TFont : public TGraphicsObject {
public:
    const std::string& Name() const { return FName; }
    void SetName(const std::string& value);
    int Height() const { return FHeight; }
    void SetHeight(int value);
    // Size in points at 96 dots per inch.
    int Size() const { return -FHeight * 72 / 96; }
    // Adding 36, half of 72, rounds to the nearest pixel: 8 points gives (768 + 36) / 72 = 11, so
    // height -11.
    void SetSize(int points) { SetHeight(-(points * 96 + 36) / 72); }
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    unsigned Style() const { return FStyle; }
    void SetStyle(unsigned value);
    void Assign(const TPersistent* Source) override;
    // Colour takes part, so two fonts differing only in colour are unequal.
    bool operator==(const TFont& o) const
    {
        return FName == o.FName && FHeight == o.FHeight && FColor == o.FColor && FStyle == o.FStyle;
    }

private:
    std::string FName = "MS Sans Serif";
    int FHeight = -11;
    TColor FColor = clWindowText;
    unsigned FStyle = 0;
};

}  // namespace nuv
