/*
 * Builds and runs the high-score window. The constructor creates the skin, labels, close pad and
 * dragger, then links the pad and dragger to the skin panel before loading finishes. Each show
 * switches on the elliptical outline and fills both labels anew: the holder from the name window's
 * stored value, the score from the main window's best score, skipping either window that does not
 * exist. Enter, Space, Esc, a controller's accept press and the pad all close it.
 */
#include "app/UnitHighScoreNum.h"

#include "app/ControllerButtons.h"
#include "app/SkinDesign.h"
#include "app/UnitHighScore.h"
#include "app/UnitMain.h"
#include "assets/Assets.h"
#include "platform/rtl/VirtualKeys.h"

namespace nuv {

TFHighScoreNum* FHighScoreNum = nullptr;

TFHighScoreNum::TFHighScoreNum(TComponent* AOwner) : TForm(AOwner)
{
    SetLoading(true);
    CreateDesign();
    // Set only once CreateDesign has made both the pad and the panel it links to.
    NuvImageButtonClose->SetImagePanel(NuvImagePanelHS);
    NuvMouseDragger1->SetDraggedControl(NuvImagePanelHS);
    FinishLoading();
}

void TFHighScoreNum::CreateDesign()
{
    SetName("FHighScoreNum");
    SetCaption("High Score");
    SetClientWidth(430);
    SetClientHeight(308);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    SetAutoScroll(false);
    SetOnShow(TNotifyEvent(this, &TFHighScoreNum::FormShow));
    SetKeyPreview(true);
    SetOnKeyDown(TKeyEvent(this, &TFHighScoreNum::FormKeyDown));
    SetOnController(TControllerEvent(this, &TFHighScoreNum::FormController));

    // The hole joins the outline here but is switched on only in FormShow.
    NuvHoleNum = NewHole(this, "NuvHoleNum", this, Bounds(52, 44, 277, 176), skEllipse);
    CutFormOutline(NuvHoleNum, this, cmAnd);

    NuvImagePanelHS = new TNuvImagePanel(this);
    NuvImagePanelHS->SetName("NuvImagePanelHS");
    NuvImagePanelHS->SetParent(this);
    NuvImagePanelHS->SetBounds(40, 32, 305, 209);
    LoadSkinLooks(NuvImagePanelHS, apScoresNormal, apScoresPress, apScoresActive);

    // Both labels sit on the skin panel, so it must exist first; the score reads 0 until FormShow
    // fills it from the store.
    LabelName = NewLabel("LabelName", 72, clAqua, "Name");
    LabelScore = NewLabel("LabelScore", 92, clYellow, "0");

    NuvImageButtonClose = new TNuvImageButton(this);
    NuvImageButtonClose->SetName("NuvImageButtonClose");
    NuvImageButtonClose->SetParent(NuvImagePanelHS);
    NuvImageButtonClose->SetBounds(69, 117, 161, 57);
    NuvImageButtonClose->SetButtonState(bskNone);
    NuvImageButtonClose->SetOnClick(TNotifyEvent(this, &TFHighScoreNum::NuvImageButtonCloseClick));

    NuvMouseDragger1 = new TNuvMouseDragger(this);
    NuvMouseDragger1->SetName("NuvMouseDragger1");
}

// Each label spans the pad's width (left 69, 161 wide), centred and transparent over the skin;
// only its top, colour and caption differ.
TLabel* TFHighScoreNum::NewLabel(const char* name, int top, TColor color, const char* caption)
{
    auto* label = new TLabel(this);
    label->SetName(name);
    label->SetParent(NuvImagePanelHS);
    label->SetAutoSize(false);
    label->SetBounds(69, top, 161, 21);
    label->SetAlignment(taCenter);
    label->SetTransparent(true);
    label->Font()->SetName("MS Sans Serif");
    label->Font()->SetHeight(-13);
    label->Font()->SetColor(color);
    label->SetParentFont(false);
    label->SetCaption(caption);
    return label;
}

// Shows the stored best and its holder as they are now (another copy of
// the game may have stored them), not the score just played.
void TFHighScoreNum::FormShow(TObject*)
{
    NuvHoleNum->SetHoled(true);
    if (FHighScore)
        LabelName->SetCaption(VarToStr(FHighScore->NuvRegValueName->Reload()));
    if (FNUVBRK)
        LabelScore->SetCaption(IntToStr(FNUVBRK->BestScore().Stored()));
}

// Enter (the keypad's too), Space and Esc close the window as its pad does.
void TFHighScoreNum::FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState)
{
    if (Key == VK_RETURN || Key == VK_SPACE || Key == VK_ESCAPE) {
        NuvImageButtonCloseClick(Sender);
        Key = 0;
    }
}

void TFHighScoreNum::NuvImageButtonCloseClick(TObject*) { Close(); }

void TFHighScoreNum::FormController(TObject* Sender, const TBackendEvent& e)
{
    if (IsAcceptPress(e))
        NuvImageButtonCloseClick(Sender);
}

}  // namespace nuv
