#pragma once
// The main window FNUVBRK: the game component and the two picture controls
// it paints into, the skin panel with its pads and digit score, the window's
// outline and dragger, the four sounds from the storage file and the skin's
// menu, wired to the table of commands (app/GameCommands.h) and to the
// game-over flow, whose reads and writes of the store are TBestScore's.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/BestScore.h"
#include "app/ControllerCommands.h"
#include "app/GameCommands.h"
#include "app/PlayerSettings.h"
#include "app/StoreReport.h"
#include "controls/NuvImageLabel.h"
#include "controls/NuvImagePanel.h"
#include "engine/NuvBrikko.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/PopupMenu.h"
#include "platform/graphics/ImageList.h"
#include "services/NuvRegValue.h"
#include "services/NuvSound.h"
#include "services/NuvStorage.h"
#include "shape/NuvHole.h"
#include "shape/NuvMouseDragger.h"

namespace nuv {

// The maker's home page, opened by the About pad and shown as its hint.
inline constexpr char kHomePage[] = "https://nuvbrikko.example.org/";

class TFNUVBRK : public TForm {
public:
    explicit TFNUVBRK(TComponent* AOwner);
    ~TFNUVBRK() override;

    // Components, in stored order.
    TNuvHole* NuvHoleCirc = nullptr;
    TNuvHole* NuvHoleRect = nullptr;
    TImage* ImageNext = nullptr;
    TImage* ImageDisp = nullptr;
    TNuvImagePanel* NuvImagePanelBrk = nullptr;
    TNuvHole* NuvHoleDisp = nullptr;
    TNuvHole* NuvHoleNext = nullptr;
    TNuvImageLabel* NuvImageLabelScore = nullptr;
    TNuvImageButton* NuvImageButtonNew = nullptr;
    TNuvImageButton* NuvImageButtonPause = nullptr;
    TNuvImageButton* NuvImageButtonPlay = nullptr;
    TNuvImageButton* NuvImageButtonClose = nullptr;
    TNuvImageButton* NuvImageButtonTurnLeft = nullptr;
    TNuvImageButton* NuvImageButtonTurnRight = nullptr;
    TNuvImageButton* NuvImageButtonLeft = nullptr;
    TNuvImageButton* NuvImageButtonRight = nullptr;
    TNuvImageButton* NuvImageButtonDown = nullptr;
    TNuvImageButton* NuvImageButtonAbout = nullptr;
    TListBox* ListBoxFig = nullptr;
    TNuvBrikko* NuvBrikko = nullptr;
    TImageList* ImageListBoxes = nullptr;
    TNuvMouseDragger* NuvMouseDragger1 = nullptr;
    TImageList* ImageListNum = nullptr;
    TNuvStorage* NuvStorage = nullptr;
    TNuvSound* NuvSoundLieDown = nullptr;
    TNuvSound* NuvSoundClear = nullptr;
    TNuvSound* NuvSoundOver = nullptr;
    TNuvSound* NuvSoundBest = nullptr;
    TNuvRegProvider* NuvRegProvider = nullptr;
    TNuvRegValue* NuvRegValueScores = nullptr;
    // The skin's menu: the commands with their keys, the sound, the
    // settings window, the high scores, the home page.
    TPopupMenu* PopupMenuSkin = nullptr;

    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormShow(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void FormController(TObject* Sender, const TBackendEvent& e);
    // A skin's pad or a menu line: the command in its Tag.
    void CommandClick(TObject* Sender);

    // The commands' handlers, run through the table of commands.
    void NuvImageButtonNewClick(TObject* Sender);
    void NuvImageButtonPauseClick(TObject* Sender);
    void NuvImageButtonPlayClick(TObject* Sender);
    void PauseOrContinueClick(TObject* Sender);
    void NuvImageButtonCloseClick(TObject* Sender);
    void NuvImageButtonTurnLeftClick(TObject* Sender);
    void NuvImageButtonTurnRightClick(TObject* Sender);
    void NuvImageButtonLeftClick(TObject* Sender);
    void NuvImageButtonRightClick(TObject* Sender);
    void NuvImageButtonDownClick(TObject* Sender);
    void NuvImageButtonAboutClick(TObject* Sender);
    void MenuItemSoundClick(TObject* Sender);
    void MenuItemSettingsClick(TObject* Sender);
    void MenuItemHighScoreClick(TObject* Sender);
    // When they can run.
    bool Playing() const { return !NuvBrikko->Stopped() && NuvBrikko->FallTimer().Enabled(); }
    bool Paused() const { return !NuvBrikko->Stopped() && !NuvBrikko->FallTimer().Enabled(); }
    bool GameUnderWay() const { return !NuvBrikko->Stopped(); }
    bool SoundOn() const { return FPlayer.SoundOn; }

    // Runs a command, if it can run now. Every input comes here: virtual
    // so that a test can see which command each one runs.
    virtual void RunCommand(TGameCommand Command, TObject* Sender);
    void PopupMenuSkinPopup(TObject* Sender);

    // The player's keys, buttons and options; setting them applies them and
    // stores what changed.
    const TPlayerSettings& PlayerSettings() const { return FPlayer; }
    void SetPlayerSettings(const TPlayerSettings& Value);

    void NuvBrikkoLieDown();
    void NuvBrikkoClearLine(int32_t Cleared);
    void NuvBrikkoOverflow();

    // The game-over flow: judges the score against the stored best, asks a
    // new best's holder for a name, shows the best. Virtual so that a test
    // can watch it run.
    virtual void GameOver();
    void UpdateScoreHint();
    int32_t Score() const { return FScore; }
    TBestScore& BestScore() { return *FBest; }
    TStoreReport& StoreReport() { return FStoreReport; }

private:
    void CreateDesign();
    void CreateSkin();
    void CreateButtons();
    void CreateServices();
    void CreateMenu();
    void ResolveReferences();
    // The store, the sounds and the player's settings, once shown.
    void OpenServices();
    void LoadSounds();
    void SoundsFailed(const char* name);
    void ApplicationEndSession(TObject* Sender);
    void ReadPlayerSettings();
    void PlaySound(TNuvSound* Sound);
    void ControllerRepeatTimer(TObject* Sender);
    void RunCommands(const std::vector<TGameCommand>& Commands);

    int32_t FScore = 0;
    bool FInGameOver = false;
    bool FSoundsReported = false;
    TPlayerSettings FPlayer;
    TStoreReport FStoreReport;
    std::unique_ptr<TBestScore> FBest;
    TControllerCommands FControllerCommands;
    TTimer* FControllerRepeat = nullptr;
};

extern TFNUVBRK* FNUVBRK;

}  // namespace nuv
