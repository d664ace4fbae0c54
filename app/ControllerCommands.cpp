/*
 * Turns controller events into game commands. TControllerReader yields button changes, and each
 * press is looked up in the bindings and its command appended. Presses of repeating commands go
 * into FHeld, with FRepeating and FNextRepeat set so Tick can repeat them. Releases, a
 * controller's removal and ReleaseAll take holds out, and Tick and NextDue act only while
 * FRepeating is still in FHeld.
 */
#include "app/ControllerCommands.h"

namespace nuv {

void TControllerCommands::Handle(const TBackendEvent& e, const TBindings& buttons, int64_t now,
                                 std::vector<TGameCommand>& out)
{
    std::vector<TControllerReader::TChange> changes;
    if (e.Kind == beControllerRemoved) {
        FReader.Forget(e.Controller, changes);
        for (auto it = FHeld.begin(); it != FHeld.end();)
            if (it->first.first == e.Controller)
                Release((it++)->first, now);
            else
                ++it;
        return;
    }
    FReader.Read(e, changes);
    for (const auto& change : changes) {
        const THold hold{change.Controller, change.Button};
        if (!change.Down) {
            Release(hold, now);
            continue;
        }
        // A button with no command is passed over, and its later release finds nothing held.
        const std::optional<TGameCommand> command = buttons.CommandOf(change.Button);
        if (!command)
            continue;
        out.push_back(*command);
        if (GameCommandInfo(*command).Repeats) {
            // The latest press becomes the repeating hold and restarts the first delay.
            FHeld[hold] = *command;
            FRepeating = hold;
            FNextRepeat = now + kRepeatDelayMs;
        }
    }
}

void TControllerCommands::Release(THold hold, int64_t now)
{
    // Releasing a hold that is not the repeating one only removes it.
    if (FHeld.erase(hold) == 0 || FRepeating != hold)
        return;
    // Another hold still down takes the repeat over, after the first delay.
    FRepeating = {-1, cbNone};
    if (!FHeld.empty()) {
        // FHeld is ordered by controller, then button, so the takeover goes to the smallest key,
        // not to the last pressed.
        FRepeating = FHeld.begin()->first;
        FNextRepeat = now + kRepeatDelayMs;
    }
}

void TControllerCommands::ReleaseAll()
{
    FHeld.clear();
    FRepeating = {-1, cbNone};
}

void TControllerCommands::Tick(int64_t now, std::vector<TGameCommand>& out)
{
    const auto it = FHeld.find(FRepeating);
    if (it == FHeld.end() || FNextRepeat > now)
        return;
    // One step a look: a loop that was held up does not make up for it in a burst.
    out.push_back(it->second);
    FNextRepeat += kRepeatMs;
    // E.g. due at 1000 and called at 1200: the next becomes 1050, which is still past, so it moves
    // to 1250.
    if (FNextRepeat <= now)
        FNextRepeat = now + kRepeatMs;
}

std::optional<int64_t> TControllerCommands::NextDue() const
{
    if (!FHeld.count(FRepeating))
        return std::nullopt;
    return FNextRepeat;
}

}  // namespace nuv
