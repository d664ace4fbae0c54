/*
 * Declares the panel control, whose setters store a value and invalidate, leaving Paint to draw
 * the bevel edges and caption.
 */
#pragma once
// TCustomPanel: a windowed container with a caption and a raised bevel.
#include <string>

#include "platform/forms/CustomControl.h"

namespace nuv {

// Paint draws edges only for bvLowered and bvRaised.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* AOwner);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    void Paint() override;

private:
    std::string FCaption;
    TBevelCut FBevelOuter = bvRaised;
    // The caption starts centred horizontally; Paint always centres it vertically.
    TAlignment FAlignment = taCenter;
};

}  // namespace nuv
