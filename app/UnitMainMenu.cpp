// The main window's part in the player's own settings: the skin's menu,
// the sound switch and the settings window, and the store they are kept in.
#include <cstdio>
#include <string>

#include "app/UnitHighScoreNum.h"
#include "app/UnitMain.h"
#include "app/UnitSettings.h"
#include "platform/forms/Application.h"
#include "platform/system/Hive.h"
#include "platform/system/Sound.h"

namespace nuv {

void TFNUVBRK::CreateMenu()
{
    PopupMenuSkin = new TPopupMenu(this);
    PopupMenuSkin->SetName("PopupMenuSkin");
    PopupMenuSkin->SetOnPopup(TNotifyEvent(this, &TFNUVBRK::PopupMenuSkinPopup));
    // In the skin's colours: the pink of its surface, its purple lettering,
    // the blue of its pads for the chosen line.
    PopupMenuSkin->Font()->SetName("DejaVu Sans");
    PopupMenuSkin->Font()->SetHeight(-12);
    PopupMenuSkin->SetColor(RGB(250, 214, 236));
    PopupMenuSkin->SetTextColor(RGB(74, 28, 106));
    PopupMenuSkin->SetShortCutColor(RGB(150, 70, 160));
    PopupMenuSkin->SetHighlightColor(RGB(60, 150, 250));
    PopupMenuSkin->SetHighlightTextColor(RGB(255, 255, 255));
    PopupMenuSkin->SetDisabledTextColor(RGB(196, 150, 190));
    PopupMenuSkin->SetSeparatorColor(RGB(226, 150, 200));
    PopupMenuSkin->SetBorderColor(RGB(150, 60, 150));
    PopupMenuSkin->SetCornerRadius(10);

    // The menu's lines in order, kSeparator for a line between groups.
    constexpr int kSeparator = kGameCommandCount;
    const int lines[] = {gcNewGame, gcPause,     gcContinue, kSeparator, gcSound,
                         gcSettings, gcHighScore, gcAbout,    kSeparator, gcExit};
    for (int line : lines) {
        auto* item = new TMenuItem(this);
        if (line == kSeparator) {
            item->SetCaption("-");
        } else {
            item->SetName(std::string("MenuItem") + GameCommandInfo(static_cast<TGameCommand>(line)).Name);
            item->SetCaption(GameCommandInfo(static_cast<TGameCommand>(line)).Caption);
            item->Tag = line;
            item->SetOnClick(TNotifyEvent(this, &TFNUVBRK::CommandClick));
        }
        PopupMenuSkin->Items()->Add(item);
    }
    // The skin takes the right click; the window itself the Menu key.
    NuvImagePanelBrk->SetPopupMenu(PopupMenuSkin);
    SetPopupMenu(PopupMenuSkin);
}

// Each line shows the key that gives it now, and what can be done now.
void TFNUVBRK::PopupMenuSkinPopup(TObject*)
{
    TMenuItem* items = PopupMenuSkin->Items();
    for (int i = 0; i < items->Count(); ++i) {
        TMenuItem* item = items->Items(i);
        if (item->IsSeparator())
            continue;
        const auto command = static_cast<TGameCommand>(item->Tag);
        const TGameCommandInfo& info = GameCommandInfo(command);
        int key = 0;
        for (int k = 0; k < kBindingsPerCommand && !key && command < kBindableCommandCount; ++k)
            key = FPlayer.Keys.Input(command, k);
        item->SetShortCut(key);
        item->SetEnabled(!info.Enabled || (this->*info.Enabled)());
        item->SetChecked(info.Checked && (this->*info.Checked)());
    }
}

void TFNUVBRK::MenuItemSoundClick(TObject*)
{
    TPlayerSettings changed = FPlayer;
    changed.SoundOn = !changed.SoundOn;
    SetPlayerSettings(changed);
}

// A running game waits while the player is away in the settings, and stays
// paused after: the player comes back to it with its own key or button.
void TFNUVBRK::MenuItemSettingsClick(TObject* Sender)
{
    RunCommand(gcPause, Sender);
    if (!FSettings)
        Application->CreateForm(FSettings);
    FSettings->SetSettings(FPlayer);
    FSettings->ShowModal();
    if (FSettings->Settings() != FPlayer)
        SetPlayerSettings(FSettings->Settings());
}

// As the game-over flow shows it: the stored best and its holder.
void TFNUVBRK::MenuItemHighScoreClick(TObject*)
{
    if (FHighScoreNum)
        FHighScoreNum->ShowModal();
}

void TFNUVBRK::FormDeactivate(TObject*)
{
    if (FPlayer.PauseOnFocusLoss)
        RunCommand(gcPause, this);
}

void TFNUVBRK::ReadPlayerSettings()
{
    FPlayer = LoadPlayerSettings(
        [](const std::string& line) { std::fprintf(stderr, "NUVBRK: %s\n", line.c_str()); });
    // A store that may only be read (LoadPlayerSettings said so) has given
    // what it holds by now; from here on the values live in memory, as with
    // a store that cannot be used, so that this run's best and settings
    // hold until the game ends instead of failing write by write.
    LONG error = ERROR_SUCCESS;
    if (const THive* hive = THive::Acquire(error); hive && hive->ReadOnly())
        NuvRegProvider->SetOpened(false);
}

// Applied at once; what changed is stored in one transaction. A store that
// refuses is said once, and the settings last until the game ends.
void TFNUVBRK::SetPlayerSettings(const TPlayerSettings& Value)
{
    const TPlayerSettings before = FPlayer;
    FPlayer = Value;
    if (before.SoundOn && !Value.SoundOn)
        sndPlaySoundA(nullptr, 0);
    if (NuvRegProvider->Opened() && !SavePlayerSettings(before, FPlayer))
        FStoreReport.Failed(TStoreReport::slSettings);
}

// With the sound off nothing is played, so the audio device stays closed.
void TFNUVBRK::PlaySound(TNuvSound* Sound)
{
    if (FPlayer.SoundOn)
        Sound->Play();
}

}  // namespace nuv
