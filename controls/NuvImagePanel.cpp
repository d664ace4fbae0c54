#include "controls/NuvImagePanel.h"

namespace nuv {

namespace {

bool IsEmpty(const TPicture* picture) { return !picture || picture->Width() == 0; }

// The design-time outline of a skinned control, which has no edge of its own.
void DrawOutline(TCanvas* canvas, int width, int height)
{
    canvas->Pen()->SetColor(clBlack);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(0, 0, width, height);
}

}  // namespace

// ---- TNuvImagePanel ----

TNuvImagePanel::TNuvImagePanel(TComponent* AOwner)
    : TCustomPanel(AOwner),
      FImageNormal(NewImage()),
      FImagePress(NewImage()),
      FImageActive(NewImage()),
      FImageIdle(NewImage()),
      FImageDisable(NewImage())
{
    SetParentColor(true);
    Canvas()->Pen()->SetColor(clBlack);
    Canvas()->Brush()->SetStyle(bsClear);
}

TNuvImagePanel::~TNuvImagePanel() = default;

std::unique_ptr<TPicture> TNuvImagePanel::NewImage()
{
    auto picture = std::make_unique<TPicture>();
    // Loading a picture in place shows as writing it does.
    picture->OnChange = [this] { Invalidate(); };
    return picture;
}

void TNuvImagePanel::SetImage(TPicture& image, const TPicture* value)
{
    image.Assign(value);
    Invalidate();
}

TPicture* TNuvImagePanel::StatePicture(TButtonState state) const
{
    switch (state) {
    case bskNone: return FImageNormal.get();
    case bskPress: return FImagePress.get();
    case bskActive: return FImageActive.get();
    case bskDisable: return FImageDisable.get();
    case bskIdle: return FImageIdle.get();
    }
    return nullptr;
}

void TNuvImagePanel::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Lock();
    if (!IsEmpty(FImageNormal.get()))
        canvas->Draw(0, 0, FImageNormal->Graphic());
    if (IsDesigning())
        DrawOutline(canvas, Width(), Height());
    canvas->Unlock();
}

void TNuvImagePanel::ReleaseDecoded()
{
    for (TPicture* picture : {FImageNormal.get(), FImagePress.get(), FImageActive.get(), FImageIdle.get(),
                              FImageDisable.get()})
        picture->ReleaseDecoded();
}

// ---- TNuvImageButton ----

TNuvImageButton::TNuvImageButton(TComponent* AOwner)
    : TCustomControl(AOwner), FTimer(new TTimer(this)), FGlassCanvas(std::make_unique<TNuvGlassCanvas>(nullptr))
{
    SetParentColor(true);
    Canvas()->Pen()->SetColor(clBlack);
    Canvas()->Brush()->SetStyle(bsClear);
    FTimer->SetOnTimer(TNotifyEvent(this, &TNuvImageButton::TimerTick));
    FTimer->SetInterval(uint32_t(FInterval));
    UpdateTimer();
}

TNuvImageButton::~TNuvImageButton()
{
    // No tick may reach a button that is half gone.
    FTimer->SetEnabled(false);
}

void TNuvImageButton::SetImagePanel(TNuvImagePanel* value)
{
    if (FImagePanel && FImagePanel != value)
        RemoveFreeNotification(FImagePanel);
    FImagePanel = value;
    // A panel freed first must not leave the button painting from it.
    FreeNotification(value);
    Paint();
}

void TNuvImageButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImagePanel)
        FImagePanel = nullptr;
}

void TNuvImageButton::SetButtonState(TButtonState value)
{
    FButtonState = value;
    if (FSmoothness > 0)
        PrepareFade();
    Paint();
}

void TNuvImageButton::SetInterval(int value)
{
    FInterval = value;
    FTimer->SetInterval(uint32_t(std::max(value, 0)));
}

void TNuvImageButton::SetShowIdle(bool value)
{
    FShowIdle = value;
    UpdateTimer();
}

void TNuvImageButton::SetShowIdleMod(int value)
{
    if (value != 0)
        FShowIdleMod = value;
}

void TNuvImageButton::SetSmoothness(int value)
{
    if (value >= 0 && value <= 255)
        FSmoothness = value;
    UpdateTimer();
}

// Ticks change something only while the idle look blinks or a fade has not
// reached its end; otherwise the timer rests.
void TNuvImageButton::UpdateTimer()
{
    FTimer->SetEnabled(FShowIdle || (FSmoothness > 0 && FGlassCanvas->Alpha() != 255));
}

void TNuvImageButton::SetEnabled(bool value)
{
    TCustomControl::SetEnabled(value);
    SetButtonState(value ? bskNone : bskDisable);
}

TButtonState TNuvImageButton::EffectiveState() const
{
    if (FButtonState != bskNone && FImagePanel && IsEmpty(FImagePanel->StatePicture(FButtonState)))
        return bskNone;
    return FButtonState;
}

void TNuvImageButton::Paint()
{
    if (!FImagePanel)
        return;
    TCanvas* canvas = Canvas();
    if (FSmoothness <= 0) {
        if (IsEmpty(FImagePanel->ImageNormal()))
            return;
        canvas->Draw(-Left(), -Top(), FImagePanel->StatePicture(EffectiveState())->Graphic());
    } else {
        if (FGlassCanvas->BackGround()->Empty())
            PrepareFade();
        if (FGlassCanvas->BackGround()->Empty())
            return;
        TRect own{0, 0, Width(), Height()};
        FGlassCanvas->PaintTo({-Left(), -Top()}, own, canvas, own);
    }
    if (IsDesigning())
        DrawOutline(canvas, Width(), Height());
}

// Every fade starts from the whole target of the previous one, so a fade
// cut short jumps to its target look before the next begins.
void TNuvImageButton::PrepareFade()
{
    if (!FImagePanel || IsEmpty(FImagePanel->ImageNormal()))
        return;
    TButtonState state = EffectiveState();
    if (!FGlassCanvas->RealPicture()->Empty())
        FGlassCanvas->SetBackGround(FGlassCanvas->RealPicture());
    else
        FGlassCanvas->SetBackGround(FImagePanel->ImageNormal());
    FGlassCanvas->SetAlpha(0);
    UpdateTimer();
    FGlassCanvas->SetRealPicture(FImagePanel->StatePicture(state));
}

void TNuvImageButton::TimerTick(TObject*)
{
    if (FShowIdle) {
        if (FTickCount % FShowIdleMod == 0) {
            if (FButtonState == bskIdle)
                SetButtonState(bskNone);
            else if (FButtonState == bskNone)
                SetButtonState(bskIdle);
        }
        if (++FTickCount == 65536)
            FTickCount = 0;
    }
    if (FSmoothness > 0 && FGlassCanvas->Alpha() != 255) {
        FGlassCanvas->SetAlpha(FGlassCanvas->Alpha() + FSmoothness);
        Paint();
    }
    UpdateTimer();
}

// Input state machine. "held" is the left button pressed on this button.
//
//   state before            event                       state after   OnClick
//   any                     pointer enters              bskActive     -
//   any                     pointer leaves              bskNone       -
//   any                     left down / second press    bskPress      -
//   bskPress/Active/Disable left up                     bskActive     if pending and inside
//   bskNone/bskIdle         left up (released outside)  unchanged     no (pointer outside)
//   any                     Enabled := True / False     bskNone / bskDisable
//
// Entering and leaving are not filtered by Enabled; the mouse sends no
// presses to a disabled control. OnClick runs inside the release, while the
// pressed look still shows; the lit look follows once it returns.

void TNuvImageButton::CMMouseEnter()
{
    FOnMouseEnter();
    SetButtonState(bskActive);
}

void TNuvImageButton::CMMouseLeave()
{
    FOnMouseLeave();
    SetButtonState(bskNone);
}

void TNuvImageButton::WMMouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::WMMouseDown(button, shift, x, y);
    if (button == mbLeft)
        SetButtonState(bskPress);
}

void TNuvImageButton::WMMouseDblClk(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::WMMouseDblClk(button, shift, x, y);
    if (button == mbLeft)
        SetButtonState(bskPress);
}

void TNuvImageButton::WMMouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::WMMouseUp(button, shift, x, y);
    if (button == mbLeft && FButtonState != bskNone && FButtonState != bskIdle)
        SetButtonState(bskActive);
}

// Repaints on every move, so the look follows the pointer at once; the
// move is then passed on so OnMouseMove is raised as for other controls.
void TNuvImageButton::WMMouseMove(TShiftState shift, int x, int y)
{
    Paint();
    TCustomControl::WMMouseMove(shift, x, y);
}

}  // namespace nuv
