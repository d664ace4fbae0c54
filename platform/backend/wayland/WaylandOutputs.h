#pragma once
// TWlOutputs: the compositor's outputs (screens), with their scale as they
// report it, kept current as outputs come, change and go. A window's
// buffer scale is the largest scale among the outputs its surface is on.
#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <map>

namespace nuv {

class TWlOutputs {
public:
    TWlOutputs() = default;
    ~TWlOutputs();
    TWlOutputs(const TWlOutputs&) = delete;
    TWlOutputs& operator=(const TWlOutputs&) = delete;

    // changed is told after an output's scale changed, once its
    // description is complete, or after one went (with the output that
    // went, else null).
    void SetOnChanged(std::function<void(wl_output* gone)> changed) { FChanged = std::move(changed); }
    void Add(wl_registry* registry, uint32_t name, uint32_t version);
    // True when the global was one of them.
    bool Remove(uint32_t name);

    bool Has(wl_output* output) const;
    // 1 for an output not known (or not described yet).
    int Scale(wl_output* output) const;
    // The largest of all: the guess for a surface that is on none yet.
    int LargestScale() const;

private:
    struct TOutput {
        wl_output* Output = nullptr;
        uint32_t Version = 0;
        int Scale = 1;
        int PendingScale = 1;
    };
    static const wl_output_listener kListener;
    TOutput* Of(wl_output* output);

    std::function<void(wl_output*)> FChanged;
    std::map<uint32_t, TOutput> FOutputs;  // by global name
};

}  // namespace nuv
