/*
 * The settings window, where the player binds keys and game controller buttons to each command and
 * sets the sound and pause-on-focus options. The constructor builds a skinned panel holding a
 * table with one row of slots per bindable command, then two option toggles and the Defaults and
 * Ok pads. A selection held in FRow and FColumn moves over these controls by arrow keys. Enter,
 * Space or a click on a slot starts a wait, and the next suitable key or button press is bound
 * through Bind, which redraws the table and marks the slot that lost that input. The main window
 * hands in a copy through SetSettings, shows the window modally, and reads the edited copy back
 * once it closes.
 */
#include "app/UnitSettings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/SkinDesign.h"
#include "assets/Assets.h"
#include "platform/rtl/VirtualKeys.h"

namespace nuv {

// Created on first use by the main window's settings command and reused after that, so each
// showing resets itself in FormShow.
TFSettings* FSettings = nullptr;

namespace {

// Places on the skin, which tools/assetgen/Skins.cpp draws to match: the
// table's rows lie on the plate from (58, 86) to (502, 334), the options on
// the one from (110, 340) to (450, 388).
constexpr int kTableTop = 107;
// Row c's slots start at kTableTop + c * kRowHeight, so row 2 starts at 107 + 40 = 147; slots are
// 18 high, which leaves 2 pixels between rows.
constexpr int kRowHeight = 20;
constexpr int kHeaderTop = 90;
constexpr int kCaptionLeft = 66;
constexpr int kCaptionWidth = 112;
// Left edge of each binding's key slot, indexed by binding; with kSlotWidth 76 the first spans 180
// to 256 and the second starts at 259.
constexpr int kKeyLeft[kBindingsPerCommand] = {180, 259};
constexpr int kButtonLeft[kBindingsPerCommand] = {343, 422};
constexpr int kSlotWidth = 76;
constexpr int kSlotHeight = 18;

const TColor kHeaderColor = RGB(255, 200, 236);
const TColor kButtonInk = RGB(226, 218, 255);

}  // namespace

TFSettings::TFSettings(TComponent* AOwner) : TForm(AOwner)
{
    // The pads and the dragger are tied to the panel only after CreateDesign has made it. Keys,
    // options and the first selection are drawn from FPlayerSettings after loading ends.
    SetLoading(true);
    CreateDesign();
    NuvImageButtonDefaults->SetImagePanel(NuvImagePanelSettings);
    NuvImageButtonOk->SetImagePanel(NuvImagePanelSettings);
    NuvMouseDragger1->SetDraggedControl(NuvImagePanelSettings);
    FinishLoading();
    ShowKeys();
    ShowOptions();
    Select(0, 0);
}

void TFSettings::CreateDesign()
{
    SetName("FSettings");
    SetCaption("Keys and settings");
    SetClientWidth(560);
    SetClientHeight(480);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    SetAutoScroll(false);
    SetOnShow(TNotifyEvent(this, &TFSettings::FormShow));
    // Key preview lets FormKeyDown see every key before the focused control does. The selection,
    // the waits and Esc all depend on that.
    SetKeyPreview(true);
    SetOnKeyDown(TKeyEvent(this, &TFSettings::FormKeyDown));
    SetOnKeyUp(TKeyEvent(this, &TFSettings::FormKeyUp));
    SetOnDeactivate(TNotifyEvent(this, &TFSettings::FormDeactivate));
    SetOnController(TControllerEvent(this, &TFSettings::FormController));

    // The outline: an ellipse, widened by a rounded block where the table's
    // rows need the room.
    NuvHoleOval = NewHole(this, "NuvHoleOval", this, Bounds(7, 5, 546, 470), skEllipse);
    NuvHoleOval->SetBevel(bvNone);
    CutFormOutline(NuvHoleOval, this, cmAnd);
    NuvHoleBlock = NewHole(this, "NuvHoleBlock", this, Bounds(11, 75, 538, 332), skRoundRect);
    NuvHoleBlock->SetBevel(bvNone);
    NuvHoleBlock->SetRoundRectWidth(130);
    NuvHoleBlock->SetRoundRectHeight(130);
    CutFormOutline(NuvHoleBlock, this, cmOr);

    NuvImagePanelSettings = new TNuvImagePanel(this);
    NuvImagePanelSettings->SetName("NuvImagePanelSettings");
    NuvImagePanelSettings->SetParent(this);
    NuvImagePanelSettings->SetBounds(0, 0, 560, 480);
    // The panel's three looks are what the pads draw from; Select switches a selected pad to its
    // active look and back to none.
    LoadSkinLooks(NuvImagePanelSettings, apSettingsNormal, apSettingsPress, apSettingsActive);

    CreateTable();
    NuvToggleSound = NewToggle("NuvToggleSound", Bounds(124, 344, 312, 20), "Sound");
    NuvTogglePause = NewToggle("NuvTogglePause", Bounds(124, 364, 312, 20), "Pause when the window loses focus");
    NuvImageButtonDefaults = NewPad("NuvImageButtonDefaults", Bounds(160, 394, 116, 44),
                                    &TFSettings::NuvImageButtonDefaultsClick);
    NuvImageButtonOk = NewPad("NuvImageButtonOk", Bounds(284, 394, 116, 44), &TFSettings::NuvImageButtonOkClick);

    NuvMouseDragger1 = new TNuvMouseDragger(this);
    NuvMouseDragger1->SetName("NuvMouseDragger1");
    NuvMouseDragger1->SetOnMouseDown(TMouseEvent(this, &TFSettings::NuvMouseDraggerMouseDown));
}

void TFSettings::CreateTable()
{
    NewLabel("LabelHeaderCommand", Bounds(kCaptionLeft, kHeaderTop, kCaptionWidth, 15), -11, kHeaderColor, "Command");
    // The header spans both key slots, from the first slot's left edge to the second slot's right
    // edge: 259 + 76 - 180 = 155 wide. The buttons' header below is built the same way.
    NewLabel("LabelHeaderKeys", Bounds(kKeyLeft[0], kHeaderTop, kKeyLeft[1] + kSlotWidth - kKeyLeft[0], 15), -11,
             kHeaderColor, "Keys")
        ->SetAlignment(taCenter);
    NewLabel("LabelHeaderButtons", Bounds(kButtonLeft[0], kHeaderTop, kButtonLeft[1] + kSlotWidth - kButtonLeft[0], 15),
             -11, kHeaderColor, "Game controller")
        ->SetAlignment(taCenter);
    // Row index equals the command's value, which ControlAt, ActOnSelection and NuvKeySlotClick
    // rely on to map a row back to its command.
    for (int c = 0; c < kBindableCommandCount; ++c) {
        const auto command = static_cast<TGameCommand>(c);
        const int top = kTableTop + c * kRowHeight;
        const std::string name = GameCommandInfo(command).Name;
        LabelCommands[c] = NewLabel(("LabelCommand" + name).c_str(), Bounds(kCaptionLeft, top + 1, kCaptionWidth, 16),
                                    -12, clWhite, GameCommandInfo(command).Caption);
        for (int i = 0; i < kBindingsPerCommand; ++i) {
            NuvKeySlots[c][i] = NewSlot("NuvKeySlot" + name + std::to_string(i + 1),
                                        Bounds(kKeyLeft[i], top, kSlotWidth, kSlotHeight));
            // Button slots show their input through ButtonCaption and a waiting text. They share
            // the click handler with key slots.
            TNuvKeySlot* button = NewSlot("NuvButtonSlot" + name + std::to_string(i + 1),
                                          Bounds(kButtonLeft[i], top, kSlotWidth, kSlotHeight));
            button->Font()->SetColor(kButtonInk);
            button->SetCaptionOf(ButtonCaption);
            button->SetWaitingText("Press\u2026");
            NuvButtonSlots[c][i] = button;
        }
    }
}

// Every slot gets the same click handler, which finds the clicked slot by searching the whole
// table.
TNuvKeySlot* TFSettings::NewSlot(const std::string& name, TRect place)
{
    auto* slot = new TNuvKeySlot(this);
    slot->SetName(name);
    slot->SetParent(NuvImagePanelSettings);
    slot->SetBounds(place.Left, place.Top, place.Width(), place.Height());
    slot->Font()->SetHeight(-12);
    slot->Font()->SetColor(clWhite);
    slot->SetParentFont(false);
    slot->SetOnClick(TNotifyEvent(this, &TFSettings::NuvKeySlotClick));
    return slot;
}

TLabel* TFSettings::NewLabel(const char* name, TRect place, int fontHeight, TColor color, const std::string& caption)
{
    auto* label = new TLabel(this);
    label->SetName(name);
    label->SetParent(NuvImagePanelSettings);
    label->SetAutoSize(false);
    label->SetBounds(place.Left, place.Top, place.Width(), place.Height());
    label->SetTransparent(true);
    label->Font()->SetName("MS Sans Serif");
    label->Font()->SetHeight(fontHeight);
    label->Font()->SetColor(color);
    label->SetParentFont(false);
    label->SetCaption(caption);
    return label;
}

TNuvToggle* TFSettings::NewToggle(const char* name, TRect place, const char* caption)
{
    auto* toggle = new TNuvToggle(this);
    toggle->SetName(name);
    toggle->SetParent(NuvImagePanelSettings);
    toggle->SetBounds(place.Left, place.Top, place.Width(), place.Height());
    toggle->Font()->SetHeight(-12);
    toggle->Font()->SetColor(clWhite);
    toggle->SetParentFont(false);
    toggle->SetCaption(caption);
    toggle->SetOnChange(TNotifyEvent(this, &TFSettings::NuvToggleChange));
    return toggle;
}

TNuvImageButton* TFSettings::NewPad(const char* name, TRect place, void (TFSettings::*onClick)(TObject*))
{
    auto* pad = new TNuvImageButton(this);
    pad->SetName(name);
    pad->SetParent(NuvImagePanelSettings);
    pad->SetBounds(place.Left, place.Top, place.Width(), place.Height());
    pad->SetButtonState(bskNone);
    pad->SetOnClick(TNotifyEvent(this, onClick));
    return pad;
}

// ---- What is shown --------------------------------------------------------

void TFSettings::SetSettings(const TPlayerSettings& value)
{
    // The wait is dropped before the redraw so that a slot left waiting from an earlier edit is
    // not still marked.
    FPlayerSettings = value;
    StopWaiting();
    ShowKeys();
    ShowOptions();
}

// Redraws every slot of both kinds from the bindings. Only the slot equal to lost, in lostKind,
// shows lostInput as lost; every other slot is set to 0, so each redraw clears older marks.
void TFSettings::ShowKeys(std::optional<TBindingSlot> lost, TBindingKind lostKind, int lostInput)
{
    for (TBindingKind kind : {bkKeys, bkButtons})
        for (int c = 0; c < kBindableCommandCount; ++c)
            for (int i = 0; i < kBindingsPerCommand; ++i) {
                const TBindingSlot slot{static_cast<TGameCommand>(c), i};
                Slot(slot, kind)->SetKey(Bindings(kind).Input(slot));
                Slot(slot, kind)->SetLostKey(lost == slot && lostKind == kind ? lostInput : 0);
            }
}

void TFSettings::ShowOptions()
{
    NuvToggleSound->SetChecked(FPlayerSettings.SoundOn);
    NuvTogglePause->SetChecked(FPlayerSettings.PauseOnFocusLoss);
}

// A window shown again starts as it did the first time: the first slot
// selected, no slot waiting, no key marked lost.
void TFSettings::FormShow(TObject*)
{
    NuvHoleOval->SetHoled(true);
    NuvHoleBlock->SetHoled(true);
    StopWaiting();
    ShowKeys();
    ShowOptions();
    Select(0, 0);
}

// ---- The selection --------------------------------------------------------

int TFSettings::ColumnCount(int row) const
{
    // Command rows have one column per binding for keys and again for buttons. The two option rows
    // have one column, and the last row has two, for Defaults and Ok.
    if (row < kBindableCommandCount)
        return 2 * kBindingsPerCommand;
    return row == RowCount() - 1 ? 2 : 1;
}

TControl* TFSettings::ControlAt(int row, int column) const
{
    // The column is clamped to the row, and the rest of the column index modulo
    // kBindingsPerCommand picks the binding; for example, if that count is 2, column 3 gives
    // binding 1.
    column = std::min(column, ColumnCount(row) - 1);
    if (row < kBindableCommandCount)
        return Slot({static_cast<TGameCommand>(row), column % kBindingsPerCommand}, KindOfColumn(column));
    if (row == kBindableCommandCount)
        return NuvToggleSound;
    if (row == kBindableCommandCount + 1)
        return NuvTogglePause;
    return column == 0 ? static_cast<TControl*>(NuvImageButtonDefaults) : NuvImageButtonOk;
}

// The column asked for is kept across rows of fewer columns, so Up and Down
// through the options come back to the same key column.
void TFSettings::Select(int row, int column)
{
    // The old control is looked up before the fields change. It is unmarked only if it differs, so
    // reselecting the same control leaves it marked.
    TControl* before = SelectedControl();
    FRow = row;
    FColumn = column;
    TControl* now = SelectedControl();
    auto mark = [](TControl* control, bool selected) {
        if (auto* slot = dynamic_cast<TNuvKeySlot*>(control))
            slot->SetSelected(selected);
        else if (auto* toggle = dynamic_cast<TNuvToggle*>(control))
            toggle->SetSelected(selected);
        else if (auto* pad = dynamic_cast<TNuvImageButton*>(control))
            pad->SetButtonState(selected ? bskActive : bskNone);
    };
    if (before != now)
        mark(before, false);
    mark(now, true);
}

void TFSettings::MoveSelection(int rows, int columns)
{
    // A sideways move starts from the clamped column, so from a kept column 3 on a one-column row,
    // Left gives min(3, 0) - 1 = -1, clamped to 0. An up or down move keeps FColumn as it was.
    if (columns != 0)
        Select(FRow, std::clamp(std::min(FColumn, ColumnCount(FRow) - 1) + columns, 0, ColumnCount(FRow) - 1));
    else
        Select(std::clamp(FRow + rows, 0, RowCount() - 1), FColumn);
}

void TFSettings::ActOnSelection(int key)
{
    TControl* selected = SelectedControl();
    // The key that acted is passed on as the wait's start key, so an auto-repeat of Enter or Space
    // is not taken as the chosen key.
    const int column = std::min(FColumn, ColumnCount(FRow) - 1);
    if (FRow < kBindableCommandCount)
        StartWaiting({static_cast<TGameCommand>(FRow), column % kBindingsPerCommand}, KindOfColumn(column), key);
    else if (auto* toggle = dynamic_cast<TNuvToggle*>(selected))
        toggle->Toggle();
    else if (selected == NuvImageButtonDefaults)
        NuvImageButtonDefaultsClick(selected);
    else if (selected == NuvImageButtonOk)
        NuvImageButtonOkClick(selected);
}

// ---- Keys -----------------------------------------------------------------

void TFSettings::FormKeyDown(TObject*, uint16_t& Key, TShiftState)
{
    // While a slot waits, every key goes to TakeKey and is swallowed, so arrows do not move the
    // selection and Esc does not close the window.
    if (FWaiting) {
        TakeKey(Key);
        Key = 0;
        return;
    }
    switch (Key) {
    case VK_UP: MoveSelection(-1, 0); break;
    case VK_DOWN: MoveSelection(1, 0); break;
    case VK_LEFT: MoveSelection(0, -1); break;
    case VK_RIGHT: MoveSelection(0, 1); break;
    case VK_RETURN:
    case VK_SPACE: ActOnSelection(Key); break;
    case VK_BACK:
    case VK_DELETE:
        if (FRow < kBindableCommandCount) {
            const int column = std::min(FColumn, ColumnCount(FRow) - 1);
            ClearSlot({static_cast<TGameCommand>(FRow), column % kBindingsPerCommand}, KindOfColumn(column));
        }
        break;
    case VK_ESCAPE: Close(); break;
    // Keys not handled keep their value and pass on; handled ones are set to 0 below.
    default: return;
    }
    Key = 0;
}

void TFSettings::FormKeyUp(TObject*, uint16_t& Key, TShiftState)
{
    // Once the start key is released, a later press of it may be bound.
    if (Key == FWaitStartKey)
        FWaitStartKey = 0;
}

// The key that started a wait may be let go while another program has the
// keyboard, and that release never comes here: the next press of it, back
// in this window, is the key chosen.
void TFSettings::FormDeactivate(TObject*) { FWaitStartKey = 0; }

// Esc calls the wait off and Backspace or Delete empties the slot; a key no
// player may choose (Shift, Ctrl, ...) is passed over and the wait goes on,
// as is every other key while a button slot waits.
void TFSettings::TakeKey(int key)
{
    // Keys are ignored while the key that began the wait is still held, or when nothing waits.
    // Button slots take only Esc, Backspace and Delete from the keyboard.
    if (key == FWaitStartKey || !FWaiting)
        return;
    const TBindingSlot slot = *FWaiting;
    if (key == VK_ESCAPE)
        StopWaiting();
    else if (key == VK_BACK || key == VK_DELETE)
        ClearSlot(slot, FWaitingKind);
    else if (FWaitingKind == bkKeys && TBindings::KeyBindable(key))
        Bind(slot, bkKeys, key);
}

// A button slot waiting takes the next button pressed (the stick's and the
// D-pad's directions among them); otherwise A or Start closes the window.
void TFSettings::FormController(TObject* Sender, const TBackendEvent& e)
{
    // A controller's coming and going is the main window's; here only its
    // buttons and sticks arrive.
    std::vector<TControllerReader::TChange> changes;
    // Every event is read, even with nothing waiting, so the reader's record of which buttons are
    // down stays current.
    FControllerReader.Read(e, changes);
    if (!FWaiting || FWaitingKind != bkButtons) {
        if (IsAcceptPress(e))
            NuvImageButtonOkClick(Sender);
        return;
    }
    for (const auto& change : changes)
        if (change.Down) {
            // Only the first press in a batch is bound; the wait has ended, so later changes fall
            // to the accept check.
            Bind(*FWaiting, bkButtons, change.Button);
            return;
        }
}

void TFSettings::Bind(TBindingSlot slot, TBindingKind kind, int input)
{
    // The bindings' Bind returns the slot that gave up this input, if any, and it is marked on the
    // redraw.
    StopWaiting();
    std::optional<TBindingSlot> left = Bindings(kind).Bind(slot, input);
    ShowKeys(left, kind, input);
}

void TFSettings::StartWaiting(TBindingSlot slot, TBindingKind kind, int key)
{
    // Stopping first keeps at most one slot waiting and clears the old slot's mark.
    StopWaiting();
    FWaiting = slot;
    FWaitingKind = kind;
    FWaitStartKey = key;
    Slot(slot, kind)->SetWaiting(true);
}

void TFSettings::StopWaiting()
{
    if (FWaiting)
        Slot(*FWaiting, FWaitingKind)->SetWaiting(false);
    FWaiting.reset();
    FWaitStartKey = 0;
}

void TFSettings::ClearSlot(TBindingSlot slot, TBindingKind kind)
{
    // A clear also ends any wait, because Backspace or Delete during a wait lands here too.
    StopWaiting();
    Bindings(kind).Clear(slot);
    ShowKeys();
}

// ---- Mouse and pads -------------------------------------------------------

void TFSettings::NuvKeySlotClick(TObject* Sender)
{
    // A click has no key to ignore, so the wait starts with key 0.
    for (int c = 0; c < kBindableCommandCount; ++c)
        for (int column = 0; column < 2 * kBindingsPerCommand; ++column) {
            const TBindingSlot slot{static_cast<TGameCommand>(c), column % kBindingsPerCommand};
            if (Slot(slot, KindOfColumn(column)) == Sender) {
                Select(c, column);
                StartWaiting(slot, KindOfColumn(column), 0);
            }
        }
}

void TFSettings::NuvToggleChange(TObject* Sender)
{
    StopWaiting();
    // Both options are read from both toggles whichever one changed. The selection then moves to
    // the changed toggle's row, so mouse and keys agree.
    FPlayerSettings.SoundOn = NuvToggleSound->Checked();
    FPlayerSettings.PauseOnFocusLoss = NuvTogglePause->Checked();
    Select(Sender == NuvToggleSound ? kBindableCommandCount : kBindableCommandCount + 1, FColumn);
}

// The keys and buttons only: the options stay as the player set them.
void TFSettings::NuvImageButtonDefaultsClick(TObject*)
{
    StopWaiting();
    // Only the working copy changes; the main window stores anything only after comparing it with
    // its own settings once the window closes.
    FPlayerSettings.Keys.ResetDefaults();
    FPlayerSettings.Buttons.ResetDefaults();
    ShowKeys();
}

void TFSettings::NuvImageButtonOkClick(TObject*)
{
    // Closing ends the modal show; the main window then reads back the settings edited here.
    StopWaiting();
    Close();
}

// A press on the skin around the table calls a wait off.
void TFSettings::NuvMouseDraggerMouseDown(TObject*, TMouseButton, TShiftState, int, int) { StopWaiting(); }

}  // namespace nuv
