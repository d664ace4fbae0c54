#include "app/SkinDesign.h"

namespace nuv {

TNuvHole* NewHole(TComponent* owner, const char* name, TWinControl* parent, TRect place, TShapeKind shape)
{
    auto* hole = new TNuvHole(owner);
    hole->SetName(name);
    hole->SetParent(parent);
    hole->SetBounds(place.Left, place.Top, place.Width(), place.Height());
    hole->SetShape(shape);
    return hole;
}

void CutFormOutline(TNuvHole* hole, TForm* form, TCombineModeKind mode)
{
    hole->SetHoledControl(form);
    hole->SetHoleForm(true);
    hole->SetHoleCombineMode(mode);
}

void LoadSkinLooks(TNuvImagePanel* panel, TAssetPicture normal, TAssetPicture press, TAssetPicture active)
{
    // In place, as a design file's reader fills a property: no second copy of any look.
    LoadAssetPicture(normal, *panel->ImageNormal());
    LoadAssetPicture(press, *panel->ImagePress());
    LoadAssetPicture(active, *panel->ImageActive());
}

}  // namespace nuv
