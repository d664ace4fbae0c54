#pragma once
// The high-score window FHighScoreNum: an elliptical skin showing the stored
// best score and its holder.
#include "controls/NuvImagePanel.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "shape/NuvHole.h"
#include "shape/NuvMouseDragger.h"

namespace nuv {

class TFHighScoreNum : public TForm {
public:
    explicit TFHighScoreNum(TComponent* AOwner);

    TNuvHole* NuvHoleNum = nullptr;
    TNuvImagePanel* NuvImagePanelHS = nullptr;
    TLabel* LabelName = nullptr;
    TLabel* LabelScore = nullptr;
    TNuvImageButton* NuvImageButtonClose = nullptr;
    TNuvMouseDragger* NuvMouseDragger1 = nullptr;

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    // A game controller's A or Start does what the window's pad does.
    void FormController(TObject* Sender, const TBackendEvent& e);
    void NuvImageButtonCloseClick(TObject* Sender);

private:
    void CreateDesign();
    TLabel* NewLabel(const char* name, int top, TColor color, const char* caption);
};

extern TFHighScoreNum* FHighScoreNum;

}  // namespace nuv
