#pragma once
// TCustomLabel and TLabel: a caption drawn on the parent, without a window.
#include <string>

#include "platform/forms/GraphicControl.h"

namespace nuv {

class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* AOwner);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    // AutoSize makes the label exactly as large as its caption.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    // A transparent label leaves its background to the parent.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    void Paint() override;

protected:
    void FontChanged() override;
    void AdjustBounds();

private:
    std::string FCaption;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FTransparent = false;
};

class TLabel : public TCustomLabel {
public:
    using TCustomLabel::TCustomLabel;
};

}  // namespace nuv
