#pragma once
// A desktop backend (x11/, wayland/) is a module of its own, which the
// program loads when it starts on that desktop (dlopen): the other
// desktop's libraries are then never mapped. A module exports one function,
// kBackendModuleEntry, of type TCreateBackend: it makes the backend, or
// writes why it cannot (its ENoDisplay's text, say) into why and returns
// null. The module keeps its own copy of the plain units it shares with the
// program (the loop's wait and turn, the display scale, the C++ library)
// and shows nothing else: the backend's virtual functions are the way in,
// no exception leaves the entry, and the module stays loaded for good once
// its backend exists.
#include <cstddef>
#include <cstdio>
#include <exception>

#include "platform/backend/Backend.h"

namespace nuv {

using TCreateBackend = TBackend* (*)(char* why, size_t size);
inline constexpr const char* kBackendModuleEntry = "NuvCreateBackend";

// The entry's body in a module: T's constructor, its failure as text.
template <typename T>
TBackend* CreateBackendInModule(char* why, size_t size) noexcept
{
    try {
        return new T();
    } catch (const std::exception& e) {
        std::snprintf(why, size, "%s", e.what());
    } catch (...) {
        std::snprintf(why, size, "%s", "the backend failed to start");
    }
    return nullptr;
}

}  // namespace nuv
