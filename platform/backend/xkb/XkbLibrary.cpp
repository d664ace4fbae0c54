#include "platform/backend/xkb/XkbLibrary.h"

#include "platform/rtl/SharedLibrary.h"

namespace nuv {

namespace {

TXkbApi Api;

}  // namespace

bool LoadXkb(std::string& reason)
{
    static std::string failure;
    static const bool loaded = [] {
        TSharedLibrary library("libxkbcommon.so.0", failure);
        bool found = bool(library);
#define NUV_XKB_FIND(name) found = found && library.Find(Api.name, "xkb_" #name, failure);
        NUV_XKB_FUNCTIONS(NUV_XKB_FIND)
#undef NUV_XKB_FIND
        if (found)
            library.Keep();
        return found;
    }();
    if (!loaded)
        reason = failure;
    return loaded;
}

const TXkbApi& Xkb() { return Api; }

}  // namespace nuv
