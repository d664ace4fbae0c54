#include "app/UnitHighScore.h"

#include <string>

#include "app/ControllerButtons.h"
#include "app/SkinDesign.h"
#include "app/UnitMain.h"
#include "assets/Assets.h"
#include "platform/system/UserName.h"
#include "platform/rtl/VirtualKeys.h"

namespace nuv {

TFHighScore* FHighScore = nullptr;

TFHighScore::TFHighScore(TComponent* AOwner) : TForm(AOwner)
{
    SetLoading(true);
    CreateDesign();
    ResolveReferences();
    FinishLoading();
}

void TFHighScore::CreateDesign()
{
    SetName("FHighScore");
    SetCaption("High score");
    SetClientWidth(399);
    SetClientHeight(277);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    SetAutoScroll(false);
    SetOnShow(TNotifyEvent(this, &TFHighScore::FormShow));
    SetKeyPreview(true);
    SetOnKeyDown(TKeyEvent(this, &TFHighScore::FormKeyDown));
    SetOnController(TControllerEvent(this, &TFHighScore::FormController));

    NuvHoleName = NewHole(this, "NuvHoleName", this, Bounds(52, 37, 276, 173), skEllipse);
    CutFormOutline(NuvHoleName, this, cmAnd);

    NuvImagePanelName = new TNuvImagePanel(this);
    NuvImagePanelName->SetName("NuvImagePanelName");
    NuvImagePanelName->SetParent(this);
    NuvImagePanelName->SetBounds(40, 24, 305, 202);
    LoadSkinLooks(NuvImagePanelName, apNameNormal, apNamePress, apNameActive);

    NuvImageButtonOk = new TNuvImageButton(this);
    NuvImageButtonOk->SetName("NuvImageButtonOk");
    NuvImageButtonOk->SetParent(NuvImagePanelName);
    NuvImageButtonOk->SetBounds(72, 119, 156, 57);
    NuvImageButtonOk->SetButtonState(bskNone);
    NuvImageButtonOk->SetOnClick(TNotifyEvent(this, &TFHighScore::NuvImageButtonOkClick));

    EditName = new TEdit(this);
    EditName->SetName("EditName");
    EditName->SetParent(NuvImagePanelName);
    EditName->SetBounds(80, 80, 145, 28);
    EditName->Font()->SetName("MS Sans Serif");
    EditName->Font()->SetHeight(-16);
    EditName->SetMaxLength(20);
    EditName->SetParentFont(false);

    NuvRegValueName = new TNuvRegValue(this);
    NuvRegValueName->SetName("NuvRegValueName");
    NuvRegValueName->SetValueName("PlayerName");
    NuvRegValueName->OnSetDataError = [] {
        if (FNUVBRK)
            FNUVBRK->StoreReport().Failed();
    };

    NuvMouseDragger1 = new TNuvMouseDragger(this);
    NuvMouseDragger1->SetName("NuvMouseDragger1");
}

void TFHighScore::ResolveReferences()
{
    NuvImageButtonOk->SetImagePanel(NuvImagePanelName);
    NuvMouseDragger1->SetDraggedControl(NuvImagePanelName);
    // The provider sits on the main window, which has loaded before this one.
    if (FNUVBRK)
        NuvRegValueName->SetRegProvider(FNUVBRK->NuvRegProvider);
}

void TFHighScore::FormShow(TObject*)
{
    // The edit box offers the name typed last time; the first time, the
    // account's, so that a player with a game controller alone can accept it.
    if (EditName->Text().empty()) {
        // No longer than a player could type.
        std::string name = AccountFullName();
        int characters = 0;
        size_t end = 0;
        for (; end < name.size(); ++end)
            if ((static_cast<unsigned char>(name[end]) & 0xC0) != 0x80 && ++characters > EditName->MaxLength())
                break;
        EditName->SetText(name.substr(0, end));
    }
    // Selected, so that a name typed replaces it.
    EditName->SetSelStart(0);
    EditName->SetSelLength(static_cast<int>(EditName->Text().size()));
    NuvHoleName->SetHoled(true);
}

// Enter does what the pad does; Esc is swallowed, as the window has no
// way out but a name.
void TFHighScore::FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState)
{
    if (Key == VK_RETURN)
        NuvImageButtonOkClick(Sender);
    if (Key == VK_RETURN || Key == VK_ESCAPE)
        Key = 0;
}

void TFHighScore::NuvImageButtonOkClick(TObject*)
{
    if (EditName->Text().empty())
        return;
    // Refused when the best is no longer this game's: the high-score window
    // that follows shows its real holder.
    if (FNUVBRK)
        FNUVBRK->BestScore().StoreHolder(EditName->Text());
    Close();
}

void TFHighScore::FormController(TObject* Sender, const TBackendEvent& e)
{
    if (IsAcceptPress(e))
        NuvImageButtonOkClick(Sender);
}

}  // namespace nuv
