/*
 * Turns pad events into pad commands for the window named by target. The D-pad's left and right
 * and the stick's X axis are held sources in FHeld, keyed by pad and source, with the held
 * direction as value. Each press gives one move and makes that hold the repeating one, which Tick
 * repeats after kRepeatDelayMs and then every kRepeatMs. Other buttons give one command per press:
 * Accept from A or Start in a small window, or the game commands in the main window.
 */
#include "app/PadCommands.h"

namespace nuv {
namespace {

TPadCommand MoveOf(int direction) { return direction < 0 ? pdMoveLeft : pdMoveRight; }

}  // namespace

void TPadCommands::Handle(const TBackendEvent& e, TPadTarget target, int64_t now, std::vector<TPadCommand>& out)
{
    if (e.Kind != bePad)
        return;
    if (e.Key == pcRemoved) {
        // A pad that goes lets go of both of its sources.
        for (TSource source : {srDpad, srStick})
            Release(e.Pad, source, now);
        // Only a removal whose Value is 0 adds pdPadsGone.
        if (e.Value == 0)
            out.push_back(pdPadsGone);
        return;
    }
    if (e.Key == pcStickX) {
        const auto it = FHeld.find({e.Pad, srStick});
        const int held = it == FHeld.end() ? 0 : it->second;
        const int pushed = e.Value <= -kStickPress ? -1 : e.Value >= kStickPress ? 1 : 0;
        const bool centred = e.Value > -kDeadZone && e.Value < kDeadZone;
        // Only the main window starts a hold. There a reversal goes straight to Hold, which
        // overwrites the direction with no release in between; in a small window a reversal or a
        // centred stick only releases.
        if (pushed && pushed != held && target == ptMainWindow)
            Hold(e.Pad, srStick, pushed, now, out);
        else if (held && (centred || (pushed && pushed != held)))
            Release(e.Pad, srStick, now);
        return;
    }
    const bool pressed = e.Value != 0;
    if (e.Key == pcLeft || e.Key == pcRight) {
        // A release counts in any window, so a hold begun in the main window still ends once a
        // small window has the input.
        if (pressed && target == ptMainWindow)
            Hold(e.Pad, srDpad, e.Key == pcLeft ? -1 : 1, now, out);
        else if (!pressed)
            Release(e.Pad, srDpad, now);
        return;
    }
    // From here on, only presses give commands.
    if (!pressed)
        return;
    if (target == ptSmallWindow) {
        if (e.Key == pcA || e.Key == pcStart)
            out.push_back(pdAccept);
        return;
    }
    // Up and B both turn left, and Down and A both turn right; unlisted buttons give nothing.
    switch (e.Key) {
    case pcUp:
    case pcB:
        out.push_back(pdTurnLeft);
        break;
    case pcDown:
    case pcA:
        out.push_back(pdTurnRight);
        break;
    case pcX:
    case pcY:
        out.push_back(pdDrop);
        break;
    case pcStart:
        out.push_back(pdPauseOrContinue);
        break;
    case pcBack:
        out.push_back(pdNewGame);
        break;
    default:
        break;
    }
}

void TPadCommands::Hold(int pad, TSource source, int direction, int64_t now, std::vector<TPadCommand>& out)
{
    // Pressing a source that is already held only changes its direction and restarts the first
    // delay.
    FHeld[{pad, source}] = direction;
    FRepeating = {pad, source};
    FNextRepeat = now + kRepeatDelayMs;
    out.push_back(MoveOf(direction));
}

void TPadCommands::Release(int pad, TSource source, int64_t now)
{
    // Releasing a hold that is not the repeating one only removes it.
    if (FHeld.erase({pad, source}) == 0 || FRepeating != std::pair{pad, source})
        return;
    // Another hold still down takes the repeat over, after the first delay.
    FRepeating = {-1, srDpad};
    if (!FHeld.empty()) {
        // The takeover goes to FHeld's smallest key, by pad and then source, not to the last one
        // pressed.
        FRepeating = FHeld.begin()->first;
        FNextRepeat = now + kRepeatDelayMs;
    }
}

void TPadCommands::Tick(int64_t now, std::vector<TPadCommand>& out)
{
    const auto it = FHeld.find(FRepeating);
    if (it == FHeld.end() || FNextRepeat > now)
        return;
    // One step a look: a loop that was held up does not make up for it in a burst.
    out.push_back(MoveOf(it->second));
    FNextRepeat += kRepeatMs;
    // A loop that was late by more than one step moves the next repeat to now + kRepeatMs instead
    // of catching up.
    if (FNextRepeat <= now)
        FNextRepeat = now + kRepeatMs;
}

std::optional<int64_t> TPadCommands::NextDue() const
{
    if (!FHeld.count(FRepeating))
        return std::nullopt;
    return FNextRepeat;
}

}  // namespace nuv
