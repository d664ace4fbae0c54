#pragma once
// TGraphic: a picture that can draw itself on a canvas. Bitmaps and JPEG
// images derive from it; a TPicture holds one.
#include <functional>

#include "platform/classes/Object.h"
#include "platform/gdi/Types.h"

namespace nuv {

class TCanvas;
class TStream;

class TGraphic : public TPersistent {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    // Draws the picture into rect, scaled when rect has another size.
    virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
    // The picture's own file format (a BMP file, a JPEG file).
    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) = 0;
    // The stored class name ("TBitmap", "TJPEGImage").
    virtual const char* ClassName() const = 0;
    // Gives back pixels the graphic can make again from what it keeps (a
    // JPEG's file); the next draw makes them anew. Others keep theirs.
    virtual void ReleaseDecoded() {}

    std::function<void()> OnChange;

protected:
    void Changed()
    {
        if (OnChange)
            OnChange();
    }
};

}  // namespace nuv
