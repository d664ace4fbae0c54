/*
 * Fills the single TXkbApi table from libxkbcommon.so.0 through LoadOnce, looking up each function
 * listed in NUV_XKB_FUNCTIONS under its name with the xkb_ prefix put back.
 */
#include "platform/backend/xkb/XkbLibrary.h"

#include "platform/rtl/SharedLibrary.h"

namespace nuv {

namespace {

TXkbApi Api;

}  // namespace

bool LoadXkb(std::string& reason)
{
    return LoadOnce("libxkbcommon.so.0", Api, [](TSharedLibrary& library, TXkbApi& api, std::string& failure) {
        bool found = true;
// The && skips the remaining lookups after the first one fails.
#define NUV_FIND(name) found = found && library.Find(api.name, "xkb_" #name, failure);
        NUV_XKB_FUNCTIONS(NUV_FIND)
#undef NUV_FIND
        return found;
    }, reason);
}

// Until a load succeeds, every pointer in the table is still null.
const TXkbApi& Xkb() { return Api; }

}  // namespace nuv
