#include "platform/graphics/Picture.h"

#include "platform/graphics/GraphicClasses.h"

namespace nuv {

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed()
{
    if (OnChange)
        OnChange();
}

void TPicture::Hook()
{
    if (FGraphic)
        FGraphic->OnChange = [this] { Changed(); };
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    FGraphic = std::move(graphic);
    Hook();
    Changed();
}

TBitmap* TPicture::Bitmap()
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get()))
        return bitmap;
    auto bitmap = std::make_unique<TBitmap>();
    if (FGraphic)
        bitmap->Assign(FGraphic.get());
    TBitmap* result = bitmap.get();
    SetGraphic(std::move(bitmap));
    return result;
}

void TPicture::Assign(const TPersistent* Source)
{
    const TGraphic* graphic = nullptr;
    if (!Source)
        graphic = nullptr;
    else if (auto* picture = dynamic_cast<const TPicture*>(Source))
        graphic = picture->FGraphic.get();
    else if (!(graphic = dynamic_cast<const TGraphic*>(Source)))
        return TPersistent::Assign(Source);
    if (!graphic) {
        SetGraphic(nullptr);
        return;
    }
    std::unique_ptr<TGraphic> copy = NewGraphicOfClass(graphic->ClassName());
    copy->Assign(graphic);
    SetGraphic(std::move(copy));
}

}  // namespace nuv
