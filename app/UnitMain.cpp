#include "app/UnitMain.h"

#include <algorithm>
#include <cstdio>

#include "app/UnitHighScore.h"
#include "app/UnitHighScoreNum.h"
#include "app/SkinDesign.h"
#include "assets/Assets.h"
#include "platform/classes/Timer.h"
#include "platform/forms/Application.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/VirtualKeys.h"
#include "platform/system/Shell.h"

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
    FinishLoading();
    if (Application)
        Application->SetOnEndSession(TNotifyEvent(this, &TFNUVBRK::ApplicationEndSession));
}

TFNUVBRK::~TFNUVBRK()
{
    if (Application && Application->OnEndSession().Object() == this)
        Application->SetOnEndSession(nullptr);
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
    SetIcon(AssetIconPixels());
    SetOnCloseQuery(TCloseQueryEvent(this, &TFNUVBRK::FormCloseQuery));
    SetOnKeyDown(TKeyEvent(this, &TFNUVBRK::FormKeyDown));
    SetOnShow(TNotifyEvent(this, &TFNUVBRK::FormShow));
    SetOnDeactivate(TNotifyEvent(this, &TFNUVBRK::FormDeactivate));
    SetOnController(TControllerEvent(this, &TFNUVBRK::FormController));

    // The window's outline: an ellipse, joined by a rounded block.
    NuvHoleCirc = NewHole(this, "NuvHoleCirc", this, Bounds(1, 2, 385, 416), skEllipse);
    NuvHoleCirc->SetBevel(bvNone);
    CutFormOutline(NuvHoleCirc, this, cmAnd);
    NuvHoleRect = NewHole(this, "NuvHoleRect", this, Bounds(157, 161, 292, 257), skRoundRect);
    NuvHoleRect->SetBevel(bvNone);
    CutFormOutline(NuvHoleRect, this, cmOr);

    ImageNext = new TImage(this);
    ImageNext->SetName("ImageNext");
    ImageNext->SetParent(this);
    ImageNext->SetBounds(288, 96, 49, 49);
    ImageNext->SetHint("Next figure");
    ImageNext->SetShowHint(true);
    ImageNext->SetParentShowHint(false);
    // Pictures are read in place, as a design file's reader fills a
    // property: no second copy is made and thrown away.
    LoadAssetPicture(apNext, *ImageNext->Picture());

    ImageDisp = new TImage(this);
    ImageDisp->SetName("ImageDisp");
    ImageDisp->SetParent(this);
    ImageDisp->SetBounds(113, 49, 160, 320);
    LoadAssetPicture(apDisplay, *ImageDisp->Picture());

    CreateSkin();

    ListBoxFig = new TListBox(this);
    ListBoxFig->SetName("ListBoxFig");
    ListBoxFig->SetParent(this);
    ListBoxFig->SetBounds(464, 392, 33, 41);
    ListBoxFig->SetTabStop(false);
    ListBoxFig->SetItemHeight(13);
    for (const char* figure : kFigures)
        ListBoxFig->Items()->Add(figure);

    NuvBrikko = new TNuvBrikko(this);
    NuvBrikko->SetName("NuvBrikko");
    // The game has no display to paint yet, so there is nothing to repaint.
    LoadAssetPicture(apBoardBackground, *NuvBrikko->BGImage());
    LoadAssetPicture(apNextBackground, *NuvBrikko->NextBGImage());
    NuvBrikko->SetOnLieDown(TSimpleProcedure(this, &TFNUVBRK::NuvBrikkoLieDown));
    NuvBrikko->SetOnClearLine(TClearLineProcedure(this, &TFNUVBRK::NuvBrikkoClearLine));
    NuvBrikko->SetOnOverflow(TSimpleProcedure(this, &TFNUVBRK::NuvBrikkoOverflow));

    ImageListBoxes = new TImageList(this);
    ImageListBoxes->SetName("ImageListBoxes");
    LoadAssetImageList(alBoxes, *ImageListBoxes);

    NuvMouseDragger1 = new TNuvMouseDragger(this);
    NuvMouseDragger1->SetName("NuvMouseDragger1");

    ImageListNum = new TImageList(this);
    ImageListNum->SetName("ImageListNum");
    LoadAssetImageList(alDigits, *ImageListNum);

    CreateServices();
    CreateMenu();
}

// The skin panel over the whole window, with the two holes the board and
// the preview show through, the digit score and the pads.
void TFNUVBRK::CreateSkin()
{
    NuvImagePanelBrk = new TNuvImagePanel(this);
    NuvImagePanelBrk->SetName("NuvImagePanelBrk");
    NuvImagePanelBrk->SetParent(this);
    NuvImagePanelBrk->SetBounds(0, 0, 457, 425);
    LoadSkinLooks(NuvImagePanelBrk, apMainNormal, apMainPress, apMainActive);

    NuvHoleDisp = NewHole(this, "NuvHoleDisp", NuvImagePanelBrk, Bounds(115, 50, 159, 320), skRoundRect);
    NuvHoleDisp->SetBevel(bvNone);
    NuvHoleDisp->SetHoled(true);
    NuvHoleDisp->SetHoledControl(NuvImagePanelBrk);
    NuvHoleDisp->SetRoundRectWidth(30);
    NuvHoleDisp->SetRoundRectHeight(30);
    NuvHoleNext = NewHole(this, "NuvHoleNext", NuvImagePanelBrk, Bounds(291, 99, 45, 45), skRoundRect);
    NuvHoleNext->SetBevel(bvNone);
    NuvHoleNext->SetHoled(true);
    NuvHoleNext->SetHoledControl(NuvImagePanelBrk);
    NuvHoleNext->SetRoundRectWidth(15);
    NuvHoleNext->SetRoundRectHeight(15);

    NuvImageLabelScore = new TNuvImageLabel(this);
    NuvImageLabelScore->SetName("NuvImageLabelScore");
    NuvImageLabelScore->SetParent(NuvImagePanelBrk);
    NuvImageLabelScore->SetBounds(315, 186, 90, 17);
    NuvImageLabelScore->SetImageCharSet("0123456789");
    NuvImageLabelScore->SetCaption("0");
    NuvImageLabelScore->SetShowHint(true);
    NuvImageLabelScore->SetParentShowHint(false);

    CreateButtons();
}

// Each pad runs its command, whose hint it shows.
void TFNUVBRK::CreateButtons()
{
    const struct {
        TNuvImageButton* TFNUVBRK::*field;
        const char* name;
        TRect place;
        TGameCommand command;
    } buttons[] = {
        {&TFNUVBRK::NuvImageButtonNew, "NuvImageButtonNew", Bounds(301, 212, 33, 32), gcNewGame},
        {&TFNUVBRK::NuvImageButtonPause, "NuvImageButtonPause", Bounds(333, 212, 26, 32), gcPause},
        {&TFNUVBRK::NuvImageButtonPlay, "NuvImageButtonPlay", Bounds(358, 212, 25, 32), gcContinue},
        {&TFNUVBRK::NuvImageButtonClose, "NuvImageButtonClose", Bounds(382, 212, 31, 32), gcExit},
        {&TFNUVBRK::NuvImageButtonTurnLeft, "NuvImageButtonTurnLeft", Bounds(301, 244, 60, 58), gcTurnLeft},
        {&TFNUVBRK::NuvImageButtonTurnRight, "NuvImageButtonTurnRight", Bounds(360, 244, 59, 58), gcTurnRight},
        {&TFNUVBRK::NuvImageButtonLeft, "NuvImageButtonLeft", Bounds(301, 301, 60, 64), gcMoveLeft},
        {&TFNUVBRK::NuvImageButtonRight, "NuvImageButtonRight", Bounds(360, 301, 59, 64), gcMoveRight},
        {&TFNUVBRK::NuvImageButtonDown, "NuvImageButtonDown", Bounds(312, 364, 101, 38), gcDrop},
        {&TFNUVBRK::NuvImageButtonAbout, "NuvImageButtonAbout", Bounds(54, 312, 44, 26), gcAbout},
    };
    for (const auto& b : buttons) {
        auto* button = new TNuvImageButton(this);
        button->SetName(b.name);
        button->SetParent(NuvImagePanelBrk);
        button->SetBounds(b.place.Left, b.place.Top, b.place.Width(), b.place.Height());
        button->SetButtonState(bskNone);
        button->SetCursor(crHandPoint);
        button->SetHint(GameCommandInfo(b.command).Hint);
        button->SetShowHint(true);
        button->SetParentShowHint(false);
        button->Tag = b.command;
        button->SetOnClick(TNotifyEvent(this, &TFNUVBRK::CommandClick));
        this->*b.field = button;
    }
}

void TFNUVBRK::CreateServices()
{
    NuvStorage = new TNuvStorage(this);
    NuvStorage->SetName("NuvStorage");
    // No path until the window is shown: the setter opens (or creates) the
    // file at once, and a relative name would land in the current directory.

    const struct {
        TNuvSound* TFNUVBRK::*field;
        const char* name;
    } sounds[] = {{&TFNUVBRK::NuvSoundLieDown, "NuvSoundLieDown"},
                  {&TFNUVBRK::NuvSoundClear, "NuvSoundClear"},
                  {&TFNUVBRK::NuvSoundOver, "NuvSoundOver"},
                  {&TFNUVBRK::NuvSoundBest, "NuvSoundBest"}};
    for (const auto& s : sounds) {
        auto* sound = new TNuvSound(this);
        sound->SetName(s.name);
        sound->SetWAVLocation(wlInMemory);
        this->*s.field = sound;
    }

    NuvRegProvider = new TNuvRegProvider(this);
    NuvRegProvider->SetName("NuvRegProvider");
    NuvRegProvider->OnOpenError = [this] { FStoreReport.Failed(TStoreReport::slBestScore | TStoreReport::slSettings); };
    // Opened once the window is shown (OpenServices).
    NuvRegProvider->SetKeyName("SoftWare\\NuvBrikko");

    NuvRegValueScores = new TNuvRegValue(this);
    NuvRegValueScores->SetName("NuvRegValueScores");
    NuvRegValueScores->SetValueName("Scores");
    NuvRegValueScores->SetValueType(vtInteger);
    NuvRegValueScores->OnSetDataError = [this] { FStoreReport.Failed(); };
    FBest = std::make_unique<TBestScore>(
        *NuvRegProvider, *NuvRegValueScores, [] { return FHighScore ? FHighScore->NuvRegValueName : nullptr; },
        FStoreReport);

    // A held controller button's command runs again while it is held.
    FControllerRepeat = new TTimer(this);
    FControllerRepeat->SetName("ControllerRepeat");
    FControllerRepeat->SetEnabled(false);
    FControllerRepeat->SetOnTimer(TNotifyEvent(this, &TFNUVBRK::ControllerRepeatTimer));
}

// References between components, set once every component exists.
void TFNUVBRK::ResolveReferences()
{
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* button = dynamic_cast<TNuvImageButton*>(Components(i)))
            button->SetImagePanel(NuvImagePanelBrk);
    NuvImageLabelScore->SetFontImages(ImageListNum);
    NuvBrikko->SetBoxes(ImageListBoxes);
    NuvBrikko->SetFigures(ListBoxFig);
    NuvBrikko->SetDisplay(ImageDisp);
    NuvBrikko->SetNextDisplay(ImageNext);
    NuvMouseDragger1->SetDraggedControl(NuvImagePanelBrk);
    NuvRegValueScores->SetRegProvider(NuvRegProvider);
}

// --- Window events --------------------------------------------------------

void TFNUVBRK::FormShow(TObject*)
{
    NuvHoleCirc->SetHoled(true);
    NuvHoleRect->SetHoled(true);
    // Nothing the first frame shows comes from the store or the sounds'
    // file: they are read right after it, before the first key is handled.
    Application->QueueCall(this, [this] { OpenServices(); });
}

void TFNUVBRK::OpenServices()
{
    NuvRegProvider->SetOpened(true);
    UpdateScoreHint();
    // The folder ends in a separator; the doubled one that follows is harmless.
    NuvStorage->SetStoragePath(ExtractFilePath(ParamStr(0)) + "\\NUVBRK.dat");
    LoadSounds();
    ReadPlayerSettings();
}

void TFNUVBRK::LoadSounds()
{
    const struct {
        const char* name;
        TNuvSound* sound;
    } sounds[] = {{"Fall.wav", NuvSoundLieDown},
                  {"ClearLine.wav", NuvSoundClear},
                  {"OverFlow.wav", NuvSoundOver},
                  {"TheBest.wav", NuvSoundBest}};
    for (const auto& s : sounds) {
        NuvStorage->LocateResource(s.name);
        if (NuvStorage->ErrorCode == 0)
            s.sound->LoadFromStream(NuvStorage->Stream(), NuvStorage->ResSize());
        else
            SoundsFailed(s.name);
    }
}

// One line for the first sound that cannot be had; the game plays on silent.
void TFNUVBRK::SoundsFailed(const char* name)
{
    if (FSoundsReported)
        return;
    FSoundsReported = true;
    std::string why;
    switch (NuvStorage->ErrorCode) {
    case 1: why = "cannot be opened"; break;
    case 2: why = "is missing and cannot be created"; break;
    case 3: why = "is broken (its chain of entries leads astray)"; break;
    case 5: why = std::string("holds no ") + name + " (missing, empty or not a storage file)"; break;
    default: why = "cannot be read (code " + std::to_string(NuvStorage->ErrorCode) + ")"; break;
    }
    // The path is kept with the design's backslash; the player is shown slashes.
    std::string path = NuvStorage->StoragePath();
    std::replace(path.begin(), path.end(), '\\', '/');
    for (size_t at; (at = path.find("//")) != std::string::npos;)
        path.erase(at, 1);
    std::fprintf(stderr, "NUVBRK: playing without sounds: the storage file %s %s\n", path.c_str(), why.c_str());
}

void TFNUVBRK::FormCloseQuery(TObject*, bool& CanClose)
{
    GameOver();
    CanClose = true;
}

// The player's key table gives the command; Shift and Ctrl are not looked
// at, except that Shift+F10 opens the menu as the Menu key does. The key is
// handed on either way.
void TFNUVBRK::FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift)
{
    if (Key == VK_F10 && (Shift & ssShift))
        return;
    if (auto command = FPlayer.Keys.CommandOf(Key))
        RunCommand(*command, Sender);
}

void TFNUVBRK::CommandClick(TObject* Sender)
{
    if (auto* component = dynamic_cast<TComponent*>(Sender))
        RunCommand(static_cast<TGameCommand>(component->Tag), Sender);
}

void TFNUVBRK::RunCommand(TGameCommand Command, TObject* Sender)
{
    const TGameCommandInfo& info = GameCommandInfo(Command);
    if (!info.Enabled || (this->*info.Enabled)())
        (this->*info.Run)(Sender);
}

// --- Commands -------------------------------------------------------------

void TFNUVBRK::NuvImageButtonNewClick(TObject*)
{
    NuvBrikko->NewGame();
    FScore = 0;
    FBest->NewGame();
    NuvImageLabelScore->SetCaption("0");
}

void TFNUVBRK::NuvImageButtonPauseClick(TObject*) { NuvBrikko->PauseGame(); }
void TFNUVBRK::NuvImageButtonPlayClick(TObject*) { NuvBrikko->ContinueGame(); }
void TFNUVBRK::PauseOrContinueClick(TObject* Sender)
{
    RunCommand(Playing() ? gcPause : gcContinue, Sender);
}
void TFNUVBRK::NuvImageButtonCloseClick(TObject*) { Close(); }
void TFNUVBRK::NuvImageButtonTurnLeftClick(TObject*) { NuvBrikko->TurnLeft(); }
void TFNUVBRK::NuvImageButtonTurnRightClick(TObject*) { NuvBrikko->TurnRight(); }
void TFNUVBRK::NuvImageButtonLeftClick(TObject*) { NuvBrikko->MoveLeft(); }
void TFNUVBRK::NuvImageButtonRightClick(TObject*) { NuvBrikko->MoveRight(); }
void TFNUVBRK::NuvImageButtonDownClick(TObject*) { NuvBrikko->Drop(); }

void TFNUVBRK::NuvImageButtonAboutClick(TObject*) { ShellExecuteA(this, "open", kHomePage, "", "", SW_SHOW); }

// --- Game events ----------------------------------------------------------

void TFNUVBRK::NuvBrikkoLieDown() { PlaySound(NuvSoundLieDown); }

void TFNUVBRK::NuvBrikkoClearLine(int32_t Cleared)
{
    FScore += Cleared;
    NuvImageLabelScore->SetCaption(IntToStr(FScore));
    PlaySound(NuvSoundClear);
}

void TFNUVBRK::NuvBrikkoOverflow() { GameOver(); }

// --- Best score -------------------------------------------------------------

void TFNUVBRK::GameOver()
{
    // The game keeps falling behind the flow's windows; should it end while
    // they are open, the flow already under way shows the result.
    if (FInGameOver)
        return;
    TTempChange inGameOver(FInGameOver, true);
    if (FBest->Judge(FScore)) {
        PlaySound(NuvSoundBest);
        if (FHighScore)
            FHighScore->ShowModal();
        UpdateScoreHint();
    } else {
        PlaySound(NuvSoundOver);
    }
    if (FHighScoreNum)
        FHighScoreNum->ShowModal();
}

// Ended from outside (a signal, the desktop gone) with no window left to ask
// in. A score the game-over flow is judging is left to it.
void TFNUVBRK::ApplicationEndSession(TObject*)
{
    if (!FInGameOver)
        FBest->EndSession(FScore);
}

void TFNUVBRK::UpdateScoreHint() { NuvImageLabelScore->SetHint(FBest->Hint()); }

}  // namespace nuv
