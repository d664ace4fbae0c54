#pragma once
// TControllerCommands: what the player's game controller buttons run in the
// main window. It reads the controllers' events as button presses (the
// stick's directions among them, see TControllerReader), looks each press
// up in the player's button bindings and gives the command bound to it.
// A held button whose command repeats (the moves) runs it again first after
// kRepeatDelayMs, then every kRepeatMs, as a held key does on most
// desktops; of several held, the latest repeats. Plain code on the
// caller's clock, so the tests drive it on a virtual one.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "app/Bindings.h"
#include "app/ControllerButtons.h"

namespace nuv {

class TControllerCommands {
public:
    static constexpr int kRepeatDelayMs = 170;
    static constexpr int kRepeatMs = 50;

    // The commands e runs with these bindings, appended to out. A
    // controller that goes lets go of what it held.
    void Handle(const TBackendEvent& e, const TBindings& buttons, int64_t now, std::vector<TGameCommand>& out);
    // The repeats of a held command due by now.
    void Tick(int64_t now, std::vector<TGameCommand>& out);
    // When the next repeat is due; none while nothing that repeats is held.
    std::optional<int64_t> NextDue() const;
    // Lets go of everything held (another window takes the input).
    void ReleaseAll();

private:
    using THold = std::pair<int, TControllerButton>;  // controller, button
    void Release(THold hold, int64_t now);

    TControllerReader FReader;
    std::map<THold, TGameCommand> FHeld;  // held buttons whose command repeats
    THold FRepeating{-1, cbNone};         // the hold that repeats, the latest
    int64_t FNextRepeat = 0;
};

}  // namespace nuv
