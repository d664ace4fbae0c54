#pragma once
// The registry of picture classes by stored name, for copying pictures and
// reading the picture stream form.
#include <memory>
#include <string>

#include "platform/graphics/Graphic.h"

namespace nuv {

// Raises EInvalidGraphic for an unknown class name.
std::unique_ptr<TGraphic> NewGraphicOfClass(const std::string& className);

}  // namespace nuv
