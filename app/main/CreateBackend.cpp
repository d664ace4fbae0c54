#include "app/main/CreateBackend.h"

#include <cstdlib>
#include <cstring>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/x11/X11Backend.h"

namespace nuv {

std::unique_ptr<TBackend> CreateBackend()
{
    const char* choice = std::getenv("NUVBRIKKO_BACKEND");
    if (choice && std::strcmp(choice, "headless") == 0)
        return std::make_unique<THeadlessBackend>();
    return std::make_unique<TX11Backend>();
}

}  // namespace nuv
