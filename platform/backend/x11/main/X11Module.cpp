// The X11 backend's module (platform/backend/BackendModule.h).
#include "platform/backend/BackendModule.h"
#include "platform/backend/x11/X11Backend.h"

// Exported with C linkage and default visibility so the backend loader can look the entry point up
// by its plain name.
extern "C" __attribute__((visibility("default"))) nuv::TBackend* NuvCreateBackend(char* why, size_t size)
{
    // Hands the caller's buffer and its size to the shared module helper, naming the X11 backend
    // as the type to create.
    return nuv::CreateBackendInModule<nuv::TX11Backend>(why, size);
}
