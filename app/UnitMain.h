#pragma once
// The main window FNUVBRK: the game component, the two picture controls it
// paints into, the hidden list of figure patterns, the score and the
// commands, wired to the keyboard.
#include <cstdint>

#include "engine/NuvBrikko.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/graphics/ImageList.h"

namespace nuv {

class TFNUVBRK : public TForm {
public:
    explicit TFNUVBRK(TComponent* AOwner);

    // Components, in stored order.
    TImage* ImageNext = nullptr;
    TImage* ImageDisp = nullptr;
    TListBox* ListBoxFig = nullptr;
    // Stands in for the image label of the skin until the artwork exists.
    TLabel* NuvImageLabelScore = nullptr;
    TNuvBrikko* NuvBrikko = nullptr;
    TImageList* ImageListBoxes = nullptr;

    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormShow(TObject* Sender);

    void NuvImageButtonNewClick(TObject* Sender);
    void NuvImageButtonPauseClick(TObject* Sender);
    void NuvImageButtonPlayClick(TObject* Sender);
    void NuvImageButtonCloseClick(TObject* Sender);
    void NuvImageButtonTurnLeftClick(TObject* Sender);
    void NuvImageButtonTurnRightClick(TObject* Sender);
    void NuvImageButtonLeftClick(TObject* Sender);
    void NuvImageButtonRightClick(TObject* Sender);
    void NuvImageButtonDownClick(TObject* Sender);

    void NuvBrikkoLieDown();
    void NuvBrikkoClearLine(int32_t Cleared);
    void NuvBrikkoOverflow();

    // The game-over flow; virtual so a window can be watched running it.
    virtual void GameOver();
    int32_t Score() const { return FScore; }

private:
    void CreateDesign();
    void ResolveReferences();

    int32_t FScore = 0;
};

extern TFNUVBRK* FNUVBRK;

}  // namespace nuv
