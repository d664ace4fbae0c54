#pragma once
// The main window FNUVBRK: the game component and the two picture controls
// it paints into, the skin panel with its pads and digit score, the window's
// outline and dragger, the four sounds from the storage file, the stored
// best score and the game-over flow.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/PadCommands.h"
#include "app/PlayerSettings.h"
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
extern const char* const kHomePage;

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
    TMenuItem* MenuItemNew = nullptr;
    TMenuItem* MenuItemPause = nullptr;
    TMenuItem* MenuItemContinue = nullptr;
    TMenuItem* MenuItemSound = nullptr;
    TMenuItem* MenuItemSettings = nullptr;
    TMenuItem* MenuItemHighScore = nullptr;
    TMenuItem* MenuItemAbout = nullptr;
    TMenuItem* MenuItemExit = nullptr;

    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormShow(TObject* Sender);
    void FormDeactivate(TObject* Sender);

    void NuvImageButtonNewClick(TObject* Sender);
    void NuvImageButtonPauseClick(TObject* Sender);
    void NuvImageButtonPlayClick(TObject* Sender);
    void NuvImageButtonCloseClick(TObject* Sender);
    void NuvImageButtonTurnLeftClick(TObject* Sender);
    void NuvImageButtonTurnRightClick(TObject* Sender);
    void NuvImageButtonLeftClick(TObject* Sender);
    void NuvImageButtonRightClick(TObject* Sender);
    void NuvImageButtonDownClick(TObject* Sender);
    void NuvImageButtonAboutClick(TObject* Sender);

    void PopupMenuSkinPopup(TObject* Sender);
    void MenuItemSoundClick(TObject* Sender);
    void MenuItemSettingsClick(TObject* Sender);
    void MenuItemHighScoreClick(TObject* Sender);

    // Runs the handler of a command of the key table.
    void RunCommand(TGameCommand Command, TObject* Sender);
    // A game is under way and not paused.
    bool Playing() const { return !NuvBrikko->Stopped() && NuvBrikko->FallTimer().Enabled(); }
    // The player's keys and options; setting them applies and stores them.
    const TPlayerSettings& PlayerSettings() const { return FPlayer; }
    void SetPlayerSettings(const TPlayerSettings& Value);

    // A game controller's event (the application's pad input), and the
    // repeat of a move held on one.
    void PadInput(const TBackendEvent& e);
    void PadRepeatTimer(TObject* Sender);

    void NuvBrikkoLieDown();
    void NuvBrikkoClearLine(int32_t Cleared);
    void NuvBrikkoOverflow();

    // The game-over flow: compares the score with the stored best, stores a
    // better one with the player's name, shows the best. Virtual so that a
    // test can watch it run.
    virtual void GameOver();
    void UpdateScoreHint();
    int32_t Score() const { return FScore; }
    // The stored best as it is now; one that is not a number, or none,
    // counts as 0.
    int32_t StoredBest();
    // Names the holder of the best this game stored; false, and nothing
    // written, once the store holds another best or a named one.
    bool StoreHolder(const std::string& Name);
    // What a failed use of the store loses, named in the line said.
    enum TStoreLoss { slBestScore = 1, slSettings = 2 };
    // Says on standard error, once for each loss, that the score store
    // cannot be used, why, and what lasts only until the game ends; the
    // game goes on with the values in memory.
    void StoreFailed(int Lost = slBestScore);

private:
    void CreateDesign();
    void CreateSkin();
    void CreateButtons();
    void CreateServices();
    void ResolveReferences();
    void LoadSounds();
    void SoundsFailed(const char* name);
    bool StoreIfBetter();
    bool InOneUpdate(const std::function<bool()>& Change);
    void ApplicationEndSession(TObject* Sender);
    void CreatePadInput();
    void CreateMenu();
    void ReadPlayerSettings();
    void PlaySound(TNuvSound* Sound);
    void RunPadCommands(const std::vector<TPadCommand>& commands);

    int32_t FScore = 0;
    TPadCommands FPadCommands;
    TTimer* FPadRepeat = nullptr;
    bool FInGameOver = false;
    bool FJudged = false;                 // the game-over flow has compared this game's score
    std::optional<int32_t> FStoredScore;  // the best this game stored, unnamed
    int FStoreFailures = 0;
    int FStoreLossesSaid = 0;
    bool FSoundsReported = false;
    TPlayerSettings FPlayer;
};

extern TFNUVBRK* FNUVBRK;

}  // namespace nuv
