/*
 * Creates an empty graphic from its stored class name, so a picture's class can be rebuilt; names
 * must match exactly, case included.
 */
#include "platform/graphics/GraphicClasses.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {

std::unique_ptr<TGraphic> NewGraphicOfClass(const std::string& className)
{
    if (className == "TBitmap")
        return std::make_unique<TBitmap>();
    if (className == "TJPEGImage")
        return std::make_unique<TJPEGImage>();
    throw EInvalidGraphic("Unknown picture class " + className);
}

}  // namespace nuv
