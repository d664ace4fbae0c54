#pragma once
// The program's choice of driver: headless when the environment variable
// NUVBRIKKO_BACKEND says "headless", otherwise the desktop. Raises
// Exception with a one-line reason when no display can be opened.
#include <memory>

#include "platform/backend/Backend.h"

namespace nuv {

std::unique_ptr<TBackend> CreateBackend();

}  // namespace nuv
