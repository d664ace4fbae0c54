// The Wayland backend's module (platform/backend/BackendModule.h).
#include "platform/backend/BackendModule.h"
#include "platform/backend/wayland/WaylandBackend.h"

// Exported unmangled and with default visibility, so the module can be looked up by this name.
extern "C" __attribute__((visibility("default"))) nuv::TBackend* NuvCreateBackend(char* why, size_t size)
{
    // why and size go on unchanged to the shared helper, which builds the Wayland backend.
    return nuv::CreateBackendInModule<nuv::TWaylandBackend>(why, size);
}
