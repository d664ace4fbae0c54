#include "platform/forms/HeldKeys.h"

namespace nuv {

bool THeldKeys::Press(int key, const void* target)
{
    // A key already held repeats: its first press said where it goes.
    const void* taker = FTaker.try_emplace(key, target).first->second;
    const bool taken = target && taker == target;
    FTextDropped = !taken;
    return taken;
}

bool THeldKeys::Release(int key, const void* target)
{
    auto it = FTaker.find(key);
    if (it == FTaker.end())
        return target != nullptr;
    const void* taker = it->second;
    FTaker.erase(it);
    FTextDropped = false;
    return target && taker == target;
}

void THeldKeys::Forget(const void* target)
{
    for (auto& [key, taker] : FTaker)
        if (taker == target)
            taker = nullptr;
}

}  // namespace nuv
