// The main window's part in the player's own settings: the skin's menu,
// the key table the keys go through, the sound switch and the settings
// window, and the store they are kept in.
#include <cstdio>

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

    const struct {
        TMenuItem* TFNUVBRK::*field;
        const char* name;
        const char* caption;
        void (TFNUVBRK::*click)(TObject*);
    } items[] = {
        {&TFNUVBRK::MenuItemNew, "MenuItemNew", "New game", &TFNUVBRK::NuvImageButtonNewClick},
        {&TFNUVBRK::MenuItemPause, "MenuItemPause", "Pause", &TFNUVBRK::NuvImageButtonPauseClick},
        {&TFNUVBRK::MenuItemContinue, "MenuItemContinue", "Continue", &TFNUVBRK::NuvImageButtonPlayClick},
        {nullptr, "MenuItemLine1", "-", nullptr},
        {&TFNUVBRK::MenuItemSound, "MenuItemSound", "Sound", &TFNUVBRK::MenuItemSoundClick},
        {&TFNUVBRK::MenuItemSettings, "MenuItemSettings", "Keys and settings\u2026",
         &TFNUVBRK::MenuItemSettingsClick},
        {&TFNUVBRK::MenuItemHighScore, "MenuItemHighScore", "High score\u2026", &TFNUVBRK::MenuItemHighScoreClick},
        {&TFNUVBRK::MenuItemAbout, "MenuItemAbout", "About", &TFNUVBRK::NuvImageButtonAboutClick},
        {nullptr, "MenuItemLine2", "-", nullptr},
        {&TFNUVBRK::MenuItemExit, "MenuItemExit", "Exit", &TFNUVBRK::NuvImageButtonCloseClick},
    };
    for (const auto& i : items) {
        auto* item = new TMenuItem(this);
        item->SetName(i.name);
        item->SetCaption(i.caption);
        if (i.click)
            item->SetOnClick(TNotifyEvent(this, i.click));
        PopupMenuSkin->Items()->Add(item);
        if (i.field)
            this->*i.field = item;
    }
    // The skin takes the right click; the window itself the Menu key.
    NuvImagePanelBrk->SetPopupMenu(PopupMenuSkin);
    SetPopupMenu(PopupMenuSkin);
}

// Each line shows the key that gives it now, and what can be done now.
void TFNUVBRK::PopupMenuSkinPopup(TObject*)
{
    const struct {
        TMenuItem* item;
        TGameCommand command;
    } keyed[] = {{MenuItemNew, gcNewGame},     {MenuItemPause, gcPause}, {MenuItemContinue, gcContinue},
                 {MenuItemSound, gcSound},     {MenuItemExit, gcExit}};
    for (const auto& k : keyed) {
        int key = FPlayer.Keys.Key(k.command, 0);
        if (!key)
            key = FPlayer.Keys.Key(k.command, 1);
        k.item->SetShortCut(key);
    }
    MenuItemPause->SetEnabled(Playing());
    MenuItemContinue->SetEnabled(!NuvBrikko->Stopped() && !Playing());
    MenuItemSound->SetChecked(FPlayer.SoundOn);
}

void TFNUVBRK::MenuItemSoundClick(TObject*)
{
    TPlayerSettings changed = FPlayer;
    changed.SoundOn = !changed.SoundOn;
    SetPlayerSettings(changed);
}

void TFNUVBRK::MenuItemSettingsClick(TObject*)
{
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
    if (FPlayer.PauseOnFocusLoss && Playing())
        NuvImageButtonPauseClick(this);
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

// Applied at once and stored in one transaction; a store that refuses is
// said once, and the settings last until the game ends.
void TFNUVBRK::SetPlayerSettings(const TPlayerSettings& Value)
{
    const bool silenced = FPlayer.SoundOn && !Value.SoundOn;
    FPlayer = Value;
    if (silenced)
        sndPlaySoundA(nullptr, 0);
    if (NuvRegProvider->Opened() && !SavePlayerSettings(FPlayer))
        StoreFailed(slSettings);
}

// With the sound off nothing is played, so the audio device stays closed.
void TFNUVBRK::PlaySound(TNuvSound* Sound)
{
    if (FPlayer.SoundOn)
        Sound->Play();
}

}  // namespace nuv
