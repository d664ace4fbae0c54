#include "app/UnitMain.h"

#include "app/BoxPictures.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {

TFNUVBRK* FNUVBRK = nullptr;

namespace {
// The figure set: 3 x 3 cells row by row; the first nine come twice as often.
const char* const kFigures[] = {
    "000110000", "000110000", "010011000", "010011000", "000111000", "000111000", "110110000",
    "110110000", "001111000", "001111000", "100111000", "100111000", "011110000", "011110000",
    "110011000", "110011000", "010111000", "010111000", "010111010", "101111000", "010010111",
    "100100111", "101101111", "110110111", "011011111", "000010000", "111010111",
};
}  // namespace

TFNUVBRK::TFNUVBRK(TComponent* AOwner) : TForm(AOwner)
{
    SetLoading(true);
    CreateDesign();
    ResolveReferences();
    SetLoading(false);
    Loaded();
}

void TFNUVBRK::CreateDesign()
{
    SetName("FNUVBRK");
    SetCaption("NuvBrikko");
    SetClientWidth(493);
    SetClientHeight(433);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    Font()->SetColor(clWindowText);
    SetAutoScroll(false);
    SetOnCloseQuery(TCloseQueryEvent(this, &TFNUVBRK::FormCloseQuery));
    SetOnKeyDown(TKeyEvent(this, &TFNUVBRK::FormKeyDown));
    SetOnShow(TNotifyEvent(this, &TFNUVBRK::FormShow));

    ImageNext = new TImage(this);
    ImageNext->SetName("ImageNext");
    ImageNext->SetParent(this);
    ImageNext->SetBounds(288, 96, 49, 49);
    ImageNext->SetHint("Next figure");
    ImageNext->SetShowHint(true);
    ImageNext->SetParentShowHint(false);
    MakeBoardPicture(ImageNext->Picture(), 49, 49);

    ImageDisp = new TImage(this);
    ImageDisp->SetName("ImageDisp");
    ImageDisp->SetParent(this);
    ImageDisp->SetBounds(113, 49, 160, 320);
    MakeBoardPicture(ImageDisp->Picture(), 160, 320);

    ListBoxFig = new TListBox(this);
    ListBoxFig->SetName("ListBoxFig");
    ListBoxFig->SetParent(this);
    ListBoxFig->SetBounds(464, 392, 33, 41);
    ListBoxFig->SetTabStop(false);
    ListBoxFig->SetItemHeight(13);
    for (const char* figure : kFigures)
        ListBoxFig->Items()->Add(figure);

    NuvImageLabelScore = new TLabel(this);
    NuvImageLabelScore->SetName("NuvImageLabelScore");
    NuvImageLabelScore->SetParent(this);
    NuvImageLabelScore->SetAutoSize(false);
    NuvImageLabelScore->SetBounds(315, 186, 90, 17);
    NuvImageLabelScore->SetCaption("0");
    NuvImageLabelScore->SetShowHint(true);
    NuvImageLabelScore->SetParentShowHint(false);

    NuvBrikko = new TNuvBrikko(this);
    NuvBrikko->SetName("NuvBrikko");
    TPicture board;
    MakeBoardPicture(&board, 160, 320);
    NuvBrikko->SetBGImage(&board);
    TPicture next;
    MakeBoardPicture(&next, 48, 48);
    NuvBrikko->SetNextBGImage(&next);
    NuvBrikko->SetOnLieDown(TSimpleProcedure(this, &TFNUVBRK::NuvBrikkoLieDown));
    NuvBrikko->SetOnClearLine(TClearLineProcedure(this, &TFNUVBRK::NuvBrikkoClearLine));
    NuvBrikko->SetOnOverflow(TSimpleProcedure(this, &TFNUVBRK::NuvBrikkoOverflow));

    ImageListBoxes = new TImageList(this);
    ImageListBoxes->SetName("ImageListBoxes");
    MakeBoxPictures(ImageListBoxes);
}

// References between components, set once every component exists.
void TFNUVBRK::ResolveReferences()
{
    NuvBrikko->SetBoxes(ImageListBoxes);
    NuvBrikko->SetFigures(ListBoxFig);
    NuvBrikko->SetDisplay(ImageDisp);
    NuvBrikko->SetNextDisplay(ImageNext);
}

void TFNUVBRK::FormCloseQuery(TObject*, bool& CanClose)
{
    GameOver();
    CanClose = true;
}

void TFNUVBRK::FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState)
{
    switch (Key) {
    case 13: case 32: NuvImageButtonDownClick(Sender); break;
    case 27: NuvImageButtonCloseClick(Sender); break;
    case 37: case 100: NuvImageButtonLeftClick(Sender); break;
    case 38: case 104: NuvImageButtonTurnLeftClick(Sender); break;
    case 39: case 102: NuvImageButtonRightClick(Sender); break;
    case 40: case 98: NuvImageButtonTurnRightClick(Sender); break;
    case 116: NuvImageButtonNewClick(Sender); break;
    case 117: NuvImageButtonPauseClick(Sender); break;
    case 118: NuvImageButtonPlayClick(Sender); break;
    default: break;
    }
}

void TFNUVBRK::FormShow(TObject*) {}

void TFNUVBRK::NuvImageButtonNewClick(TObject*)
{
    NuvBrikko->NewGame();
    FScore = 0;
    NuvImageLabelScore->SetCaption("0");
}

void TFNUVBRK::NuvImageButtonPauseClick(TObject*) { NuvBrikko->PauseGame(); }
void TFNUVBRK::NuvImageButtonPlayClick(TObject*) { NuvBrikko->ContinueGame(); }
void TFNUVBRK::NuvImageButtonCloseClick(TObject*) { Close(); }
void TFNUVBRK::NuvImageButtonTurnLeftClick(TObject*) { NuvBrikko->TurnLeft(); }
void TFNUVBRK::NuvImageButtonTurnRightClick(TObject*) { NuvBrikko->TurnRight(); }
void TFNUVBRK::NuvImageButtonLeftClick(TObject*) { NuvBrikko->MoveLeft(); }
void TFNUVBRK::NuvImageButtonRightClick(TObject*) { NuvBrikko->MoveRight(); }
void TFNUVBRK::NuvImageButtonDownClick(TObject*) { NuvBrikko->Drop(); }

void TFNUVBRK::NuvBrikkoLieDown() {}

void TFNUVBRK::NuvBrikkoClearLine(int32_t Cleared)
{
    FScore += Cleared;
    NuvImageLabelScore->SetCaption(IntToStr(FScore));
}

void TFNUVBRK::NuvBrikkoOverflow() { GameOver(); }

void TFNUVBRK::GameOver() {}

}  // namespace nuv
