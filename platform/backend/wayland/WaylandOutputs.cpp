#include "platform/backend/wayland/WaylandOutputs.h"

#include <algorithm>

namespace nuv {
namespace {

// done and scale came with version 2; release with 3; nothing later is needed.
constexpr uint32_t kOutputVersion = 3;

TWlOutputs* Self(void* data) { return static_cast<TWlOutputs*>(data); }

}  // namespace

const wl_output_listener TWlOutputs::kListener = {
    // Where it is and which modes it has do not matter: only its scale.
    [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {},
    [](void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {},
    // done: the description is complete.
    [](void* data, wl_output* output) {
        TWlOutputs* self = Self(data);
        TOutput* o = self->Of(output);
        if (!o)
            return;
        const bool changed = o->Scale != o->PendingScale;
        o->Scale = o->PendingScale;
        if (changed && self->FChanged)
            self->FChanged(nullptr);
    },
    [](void* data, wl_output* output, int32_t factor) {
        if (TOutput* o = Self(data)->Of(output))
            o->PendingScale = std::max(factor, 1);
    },
    // Names are for people choosing an output; not asked for (version 4).
    [](void*, wl_output*, const char*) {},
    [](void*, wl_output*, const char*) {},
};

TWlOutputs::~TWlOutputs()
{
    for (auto& [name, o] : FOutputs) {
        if (o.Version >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            wl_output_release(o.Output);
        else
            wl_output_destroy(o.Output);
    }
}

void TWlOutputs::Add(wl_registry* registry, uint32_t name, uint32_t version)
{
    TOutput o;
    o.Version = std::min(version, kOutputVersion);
    o.Output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, o.Version));
    if (!o.Output)
        return;
    wl_output_add_listener(o.Output, &kListener, this);
    FOutputs[name] = o;
}

bool TWlOutputs::Remove(uint32_t name)
{
    auto it = FOutputs.find(name);
    if (it == FOutputs.end())
        return false;
    wl_output* gone = it->second.Output;
    if (it->second.Version >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(gone);
    else
        wl_output_destroy(gone);
    FOutputs.erase(it);
    // Windows forget it by its address, which is not dereferenced any more.
    if (FChanged)
        FChanged(gone);
    return true;
}

TWlOutputs::TOutput* TWlOutputs::Of(wl_output* output)
{
    for (auto& [name, o] : FOutputs)
        if (o.Output == output)
            return &o;
    return nullptr;
}

bool TWlOutputs::Has(wl_output* output) const
{
    return std::any_of(FOutputs.begin(), FOutputs.end(), [output](const auto& e) { return e.second.Output == output; });
}

int TWlOutputs::Scale(wl_output* output) const
{
    for (const auto& [name, o] : FOutputs)
        if (o.Output == output)
            return o.Scale;
    return 1;
}

int TWlOutputs::LargestScale() const
{
    int scale = 1;
    for (const auto& [name, o] : FOutputs)
        scale = std::max(scale, o.Scale);
    return scale;
}

}  // namespace nuv
