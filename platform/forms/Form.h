#pragma once
// TForm: a top-level window. While shown it owns a native window and a back
// buffer the window's size (the main form keeps them once made), draws its
// own frame and caption bar (the native window is borderless), collects
// damage and paints it once per loop iteration.
#include <memory>

#include "platform/backend/Backend.h"
#include "platform/forms/CustomControl.h"

namespace nuv {

class TTimer;

enum TPosition { poDesigned, poScreenCenter };
enum TFormBorderStyle { bsNone, bsSizeable };
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
using TCloseQueryEvent = TMethod<TObject*, bool&>;
using TControllerEvent = TMethod<TObject*, const TBackendEvent&>;

class TForm : public TCustomControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    void SetClientWidth(int value);
    void SetClientHeight(int value);
    TRect ClientRect() const override;
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool value) { FAutoScroll = value; }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool value) { FKeyPreview = value; }
    // The window icon, as 32-bit pixels.
    void SetIcon(const TPixelBuffer& icon);

    const TNotifyEvent& OnShow() const { return FOnShow; }
    void SetOnShow(TNotifyEvent value) { FOnShow = std::move(value); }
    const TNotifyEvent& OnHide() const { return FOnHide; }
    void SetOnHide(TNotifyEvent value) { FOnHide = std::move(value); }
    // The window got or lost the keyboard focus.
    const TNotifyEvent& OnActivate() const { return FOnActivate; }
    void SetOnActivate(TNotifyEvent value) { FOnActivate = std::move(value); }
    const TNotifyEvent& OnDeactivate() const { return FOnDeactivate; }
    void SetOnDeactivate(TNotifyEvent value) { FOnDeactivate = std::move(value); }
    bool Active() const { return FActive; }
    // Told by the application when the window's focus changes.
    void WindowFocusChanged(bool focused);
    const TCloseQueryEvent& OnCloseQuery() const { return FOnCloseQuery; }
    void SetOnCloseQuery(TCloseQueryEvent value) { FOnCloseQuery = std::move(value); }
    // A game controller's input (beController), while this window has the
    // input; the main form also hears controllers come and go
    // (beControllerAdded, beControllerRemoved).
    const TControllerEvent& OnController() const { return FOnController; }
    void SetOnController(TControllerEvent value) { FOnController = std::move(value); }

    void SetVisible(bool value) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetRegionRects(const TRectList* rects, bool redraw) override;
    // Asks OnCloseQuery; a modal form then ends its loop with mrCancel, the
    // main form ends the program, any other form hides.
    void Close();
    bool CloseQuery();
    // Shows the form and runs a nested loop until ModalResult is set.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    bool Modal() const { return FModal; }

    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* value);

    // Frame: where the client area starts in the window.
    TPoint ClientOffset() const;
    TNativeWindow NativeWindow() const { return FWindow; }
    HBITMAP BackBuffer() { return FBuffer.get(); }
    // Damage in window coordinates, painted by the next Update.
    void InvalidateRect(const TRect& rect);
    // Pixels drawn outside the paint cycle, shown by the next Flush.
    void PresentRect(const TRect& rect);
    // Paints the damage now.
    void Update();
    // Paints the damage and shows what changed.
    void Flush();
    // The whole window content was lost: show all of it again.
    void Expose();
    // Told before a control on this form goes away.
    void ControlDestroying(TControl* control);
    // Told when text was drawn on the window: it holds the fonts until hidden,
    // and the last window to let them go releases the font cache.
    void TextShown();
    // Mouse on the frame (window coordinates, pointer in screen coordinates).
    void NCMouseDown(TPoint p, TPoint screen);
    void NCMouseMove(TPoint screen);
    void NCMouseUp(TPoint p);
    bool NCTracking() const { return FNCTrack != ncNone; }
    // Where a point of the window lands: null outside the outline or on the frame.
    TControl* HitTest(TPoint p);

protected:
    void PaintWindow(TCanvas* canvas) override;
    virtual void DoShow() { FOnShow(this); }
    virtual void DoHide() { FOnHide(this); }
    // Called once the native window exists, before it is first shown: a
    // window of another kind (a popup) tells the backend so here.
    virtual void NativeWindowCreated() {}
    // A hint or a menu shows without taking the keyboard focus.
    bool FActivateOnShow = true;

private:
    enum TNCTrack { ncNone, ncCaption, ncCloseBox, ncSize };
    void CreateBackBuffer();
    void CreateNativeWindow();
    void DestroyNativeWindow();
    void ApplyOutline();
    void PaintFrame(TCanvas* canvas);
    void PaintFrameRect(const TRect& rect);
    TRect CloseBoxRect() const;
    void FocusFirst();
    void LetFontsGo();
    void PicturesUsed();

    std::string FCaption;
    TPosition FPosition = poDesigned;
    TFormBorderStyle FBorderStyle = bsSizeable;
    bool FAutoScroll = true;
    bool FKeyPreview = false;
    bool FModal = false;
    TModalResult FModalResult = mrNone;
    TWinControl* FActiveControl = nullptr;
    TNativeWindow FWindow = 0;
    std::unique_ptr<TBitmapObject> FBuffer;
    std::unique_ptr<TControlCanvas> FFrameCanvas;
    TRectList FDamage;
    TRectList FPresent;
    TNCTrack FNCTrack = ncNone;
    TPoint FTrackOffset;
    TRect FTrackBounds;
    unsigned FSizeEdges = 0;
    TPixelBuffer FIcon;
    bool FInCloseBox = false;
    bool FShowsText = false;
    static constexpr uint32_t kPicturesIdleMs = 2000;
    std::unique_ptr<TTimer> FPicturesIdle;  // made on the first paint
    TNotifyEvent FOnShow;
    TNotifyEvent FOnHide;
    TNotifyEvent FOnActivate;
    TNotifyEvent FOnDeactivate;
    bool FActive = false;
    TCloseQueryEvent FOnCloseQuery;
    TControllerEvent FOnController;
};

}  // namespace nuv
