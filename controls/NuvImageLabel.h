#pragma once
// TNuvImageLabel: a label that draws its caption glyph by glyph from the
// pictures of an image list, so that text such as the score matches the
// skin. The character at position k of ImageCharSet is drawn with picture k.
#include <string>

#include "platform/forms/Label.h"
#include "platform/graphics/ImageList.h"

namespace nuv {

class TNuvImageLabel : public TCustomLabel {
public:
    explicit TNuvImageLabel(TComponent* AOwner);
    ~TNuvImageLabel() override;

    // Not owned; when the list is freed first the label forgets it.
    TImageList* FontImages() const { return FFontImages; }
    void SetFontImages(TImageList* value);
    const std::string& ImageCharSet() const { return FImageCharSet; }
    void SetImageCharSet(const std::string& value);

    // Each character takes one cell as wide as the list's pictures, from
    // the left edge; a character outside the set leaves its cell empty.
    void Paint() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TImageList* FFontImages = nullptr;
    std::string FImageCharSet;
};

}  // namespace nuv
