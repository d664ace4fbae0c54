#pragma once
// TNuvKeySlot: one place of a key table (or of a controller's buttons),
// drawn over a skin with nothing behind it: the key's name in a rounded
// frame. Its looks: empty (a faint frame), holding a key, selected from the
// keyboard (a bright double frame), waiting for a key ("Press a key", or
// the waiting text given, on a lit fill), and lost (the key it held has
// just gone to another place: the name dimmed and struck through, with a
// short note). A click raises OnClick; what the slot holds is its owner's
// to say, and so is the name shown for it (KeyCaption unless told).
#include <string>

#include "platform/forms/GraphicControl.h"

namespace nuv {

class TNuvKeySlot : public TGraphicControl {
public:
    explicit TNuvKeySlot(TComponent* AOwner);

    // The virtual key shown, 0 for none. Any key given ends the lost look.
    int Key() const { return FKey; }
    void SetKey(int value);
    // The key that has just left, 0 for none.
    int LostKey() const { return FLostKey; }
    void SetLostKey(int value);
    bool Selected() const { return FSelected; }
    void SetSelected(bool value);
    // Waiting shows instead of the key until it is switched off.
    bool Waiting() const { return FWaiting; }
    void SetWaiting(bool value);
    // How a key is named, and what a waiting slot says.
    void SetCaptionOf(std::string (*value)(int key)) { FCaptionOf = value; }
    void SetWaitingText(std::string value) { FWaitingText = std::move(value); }

    void Paint() override;

private:
    std::string (*FCaptionOf)(int key);
    std::string FWaitingText = "Press a key";
    int FKey = 0;
    int FLostKey = 0;
    bool FSelected = false;
    bool FWaiting = false;
};

// What a key table shows for a key: its name on the key cap, or its number
// for a key without one.
std::string KeyCaption(int key);

// Rounded boxes of the skinned controls, inside r: filled, or a one-pixel
// outline.
void FillRoundRect(TCanvas* canvas, const TRect& r, int radius, TColor colour);
void FrameRoundRect(TCanvas* canvas, const TRect& r, int radius, TColor colour);

}  // namespace nuv
