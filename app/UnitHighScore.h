#pragma once
// The name-entry window FHighScore: an elliptical skin with an edit box for
// the player's name, stored when the pad below it is clicked.
#include "controls/NuvImagePanel.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Form.h"
#include "services/NuvRegValue.h"
#include "shape/NuvHole.h"
#include "shape/NuvMouseDragger.h"

namespace nuv {

class TFHighScore : public TForm {
public:
    explicit TFHighScore(TComponent* AOwner);

    TNuvHole* NuvHoleName = nullptr;
    TNuvImagePanel* NuvImagePanelName = nullptr;
    TNuvImageButton* NuvImageButtonOk = nullptr;
    TEdit* EditName = nullptr;
    TNuvRegValue* NuvRegValueName = nullptr;
    TNuvMouseDragger* NuvMouseDragger1 = nullptr;

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    // A game controller's A or Start does what the window's pad does.
    void FormController(TObject* Sender, const TBackendEvent& e);
    void NuvImageButtonOkClick(TObject* Sender);

private:
    void CreateDesign();
    void ResolveReferences();
};

extern TFHighScore* FHighScore;

}  // namespace nuv
