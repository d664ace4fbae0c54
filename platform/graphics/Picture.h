#pragma once
// TPicture: holds one graphic of any class. It is empty while its width is
// 0. Asking for Bitmap turns whatever it holds into a bitmap to draw on.
#include <functional>
#include <memory>

#include "platform/graphics/Bitmap.h"

namespace nuv {

class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;

    TGraphic* Graphic() const { return FGraphic.get(); }
    // Takes ownership of graphic (null empties the picture).
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    TBitmap* Bitmap();
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }
    bool Empty() const { return Width() == 0; }

    // Copies another picture's graphic, or a graphic (null empties).
    void Assign(const TPersistent* Source) override;

    std::function<void()> OnChange;

private:
    void Changed();
    void Hook();

    std::unique_ptr<TGraphic> FGraphic;
};

}  // namespace nuv
