/*
 * Pen, brush and font setters store a value and call Changed only when it differs, so setting the
 * current value raises no OnChange. Each Assign copies every field from a source of its own class
 * and always calls Changed once.
 */
#include "platform/graphics/GraphicsObjects.h"

namespace nuv {

void TPen::SetColor(TColor value)
{
    if (value != FColor) {
        FColor = value;
        Changed();
    }
}

void TPen::SetWidth(int value)
{
    if (value != FWidth) {
        FWidth = value;
        Changed();
    }
}

void TPen::Assign(const TPersistent* Source)
{
    if (auto* pen = dynamic_cast<const TPen*>(Source)) {
        FColor = pen->FColor;
        FWidth = pen->FWidth;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TBrush::SetColor(TColor value)
{
    if (value != FColor) {
        FColor = value;
        // A brush given a new colour becomes solid, so a clear brush starts filling; setting its
        // current colour leaves the style alone.
        FStyle = bsSolid;
        Changed();
    }
}

void TBrush::SetStyle(TBrushStyle value)
{
    if (value != FStyle) {
        FStyle = value;
        Changed();
    }
}

void TBrush::Assign(const TPersistent* Source)
{
    if (auto* brush = dynamic_cast<const TBrush*>(Source)) {
        FColor = brush->FColor;
        FStyle = brush->FStyle;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TFont::SetName(const std::string& value)
{
    if (value != FName) {
        FName = value;
        Changed();
    }
}

void TFont::SetHeight(int value)
{
    if (value != FHeight) {
        FHeight = value;
        Changed();
    }
}

void TFont::SetColor(TColor value)
{
    if (value != FColor) {
        FColor = value;
        Changed();
    }
}

void TFont::SetStyle(unsigned value)
{
    if (value != FStyle) {
        FStyle = value;
        Changed();
    }
}

void TFont::Assign(const TPersistent* Source)
{
    if (auto* font = dynamic_cast<const TFont*>(Source)) {
        // Fields are copied directly rather than through the setters, so one Changed covers all
        // four, even when nothing differs.
        FName = font->FName;
        FHeight = font->FHeight;
        FColor = font->FColor;
        FStyle = font->FStyle;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

}  // namespace nuv
