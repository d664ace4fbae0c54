#pragma once
// TNuvImagePanel paints one whole-surface skin picture and keeps four more of
// the same layout, one for each other look of its buttons. TNuvImageButton
// is a region of that skin: it shows the piece of the panel's picture for its
// state that lies under its own rectangle, can cross-fade between looks
// through a glass canvas and blink to an idle look on its timer. The timer
// runs only while a tick has something to do, so an idle button costs no wake-ups.
#include <cstdint>
#include <memory>

#include "controls/NuvGlassCanvas.h"
#include "platform/classes/Timer.h"
#include "platform/forms/Panel.h"
#include "platform/graphics/Picture.h"

namespace nuv {

enum TButtonState : uint8_t { bskNone, bskPress, bskActive, bskDisable, bskIdle };
using TMouseProc = TMethod<>;

class TNuvImagePanel : public TCustomPanel {
public:
    explicit TNuvImagePanel(TComponent* AOwner);
    ~TNuvImagePanel() override;

    // The pictures always exist; an empty one has width 0. Writing copies
    // the given picture (null empties it) and repaints the panel; buttons
    // pick a new picture up at their next paint.
    TPicture* ImageNormal() const { return FImageNormal.get(); }
    void SetImageNormal(const TPicture* value) { SetImage(*FImageNormal, value); }
    TPicture* ImagePress() const { return FImagePress.get(); }
    void SetImagePress(const TPicture* value) { SetImage(*FImagePress, value); }
    TPicture* ImageActive() const { return FImageActive.get(); }
    void SetImageActive(const TPicture* value) { SetImage(*FImageActive, value); }
    TPicture* ImageIdle() const { return FImageIdle.get(); }
    void SetImageIdle(const TPicture* value) { SetImage(*FImageIdle, value); }
    TPicture* ImageDisable() const { return FImageDisable.get(); }
    void SetImageDisable(const TPicture* value) { SetImage(*FImageDisable, value); }
    // The panel picture a button shows in state (none for an unknown state).
    TPicture* StatePicture(TButtonState state) const;

    void Paint() override;
    void ReleaseDecoded() override;

private:
    void SetImage(TPicture& image, const TPicture* value);
    std::unique_ptr<TPicture> NewImage();

    std::unique_ptr<TPicture> FImageNormal;
    std::unique_ptr<TPicture> FImagePress;
    std::unique_ptr<TPicture> FImageActive;
    std::unique_ptr<TPicture> FImageIdle;
    std::unique_ptr<TPicture> FImageDisable;
};

class TNuvImageButton : public TCustomControl {
public:
    explicit TNuvImageButton(TComponent* AOwner);
    ~TNuvImageButton() override;

    // Not owned; when the panel is freed first the button forgets it and
    // draws nothing. It takes its position in its parent as its place in the
    // panel's picture, so its parent should be the panel.
    TNuvImagePanel* ImagePanel() const { return FImagePanel; }
    void SetImagePanel(TNuvImagePanel* value);
    TButtonState ButtonState() const { return FButtonState; }
    // Repaints (and with Smoothness starts a fade) even for the current state.
    void SetButtonState(TButtonState value);
    // Milliseconds between ticks; 0 (or less) stops the timer.
    int Interval() const { return FInterval; }
    void SetInterval(int value);
    // The idle look toggles on every ShowIdleMod-th tick; 0 is ignored.
    int ShowIdleMod() const { return FShowIdleMod; }
    void SetShowIdleMod(int value);
    bool ShowIdle() const { return FShowIdle; }
    void SetShowIdle(bool value);
    // Alpha step of a fade per tick, 0 (no fade) to 255; others are ignored.
    int Smoothness() const { return FSmoothness; }
    void SetSmoothness(int value);
    // True shows the normal look, False the disabled one, every time.
    void SetEnabled(bool value) override;

    const TMouseProc& OnMouseEnter() const { return FOnMouseEnter; }
    void SetOnMouseEnter(TMouseProc value) { FOnMouseEnter = std::move(value); }
    const TMouseProc& OnMouseLeave() const { return FOnMouseLeave; }
    void SetOnMouseLeave(TMouseProc value) { FOnMouseLeave = std::move(value); }

    // The state whose picture is shown: an empty state picture falls back
    // to the normal look.
    TButtonState EffectiveState() const;
    TNuvGlassCanvas* GlassCanvas() const { return FGlassCanvas.get(); }
    TTimer* Timer() const { return FTimer; }
    int TickCount() const { return FTickCount; }
    void Paint() override;
    // The timer's handler; public so the fade and blink steps can be driven.
    void TimerTick(TObject* Sender);

    void CMMouseEnter() override;
    void CMMouseLeave() override;
    void WMMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void WMMouseDblClk(TMouseButton button, TShiftState shift, int x, int y) override;
    void WMMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void WMMouseMove(TShiftState shift, int x, int y) override;
    void WMMove() override { Paint(); }
    void ReleaseDecoded() override { FGlassCanvas->BackGround()->ReleaseDecoded(); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void PrepareFade();
    void UpdateTimer();

    TNuvImagePanel* FImagePanel = nullptr;
    TButtonState FButtonState = bskNone;
    TMouseProc FOnMouseLeave;
    TMouseProc FOnMouseEnter;
    TTimer* FTimer;
    int FInterval = 800;
    int FTickCount = 0;
    bool FShowIdle = false;
    int FShowIdleMod = 3;
    std::unique_ptr<TNuvGlassCanvas> FGlassCanvas;
    int FSmoothness = 0;
};

}  // namespace nuv
