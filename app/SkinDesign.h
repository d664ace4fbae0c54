#pragma once
// What the three window designs each set up the same way: the holes that cut
// a window's outline or a panel, and a skin panel's three looks.
#include "assets/Assets.h"
#include "controls/NuvImagePanel.h"
#include "platform/forms/Form.h"
#include "shape/NuvHole.h"

namespace nuv {

// A hole named name on parent at place, with the given shape.
TNuvHole* NewHole(TComponent* owner, const char* name, TWinControl* parent, TRect place, TShapeKind shape);
// Makes hole a part of form's own outline, combined with the holes before it by mode.
void CutFormOutline(TNuvHole* hole, TForm* form, TCombineModeKind mode);
// Reads the stored pictures straight into the panel's normal, pressed and lit looks.
void LoadSkinLooks(TNuvImagePanel* panel, TAssetPicture normal, TAssetPicture press, TAssetPicture active);

}  // namespace nuv
