#pragma once
// TPadCommands: what the game's windows do for a game controller. It reads
// the pads' events (the backend's bePad) and gives the commands they mean
// for the window that has the input:
//
//   pad                               main window          small windows
//   D-pad left/right, stick across    move (held: repeats)  -
//   D-pad up, B                       turn left             -
//   D-pad down, A                     turn right            A: their pad
//   X, Y                              drop                  -
//   Start                             pause or continue     as A
//   Back                              new game              -
//
// A held move repeats first after kRepeatDelayMs, then every kRepeatMs,
// as a held key does on most desktops. The stick has a dead zone and
// hysteresis: it moves once pushed past kStickPress and lets go only back
// inside kDeadZone, so a resting or trembling stick never moves a figure.
// Plain code on the caller's clock, so the tests drive it on a virtual one.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/backend/Backend.h"

namespace nuv {

enum TPadCommand {
    pdMoveLeft,
    pdMoveRight,
    pdTurnLeft,
    pdTurnRight,
    pdDrop,
    pdPauseOrContinue,
    pdNewGame,
    pdAccept,     // a small window's pad
    pdPadsGone,   // the last pad went away
};

enum TPadTarget { ptMainWindow, ptSmallWindow };

class TPadCommands {
public:
    static constexpr int kRepeatDelayMs = 170;
    static constexpr int kRepeatMs = 50;
    static constexpr int kDeadZone = 8000;
    static constexpr int kStickPress = 16000;

    // The commands e means in target, appended to out.
    void Handle(const TBackendEvent& e, TPadTarget target, int64_t now, std::vector<TPadCommand>& out);
    // The repeats of a held move due by now.
    void Tick(int64_t now, std::vector<TPadCommand>& out);
    // When the next repeat is due; none while no move is held.
    std::optional<int64_t> NextDue() const;

private:
    enum TSource { srDpad, srStick };
    // What is held, by pad and source: -1 left, 1 right.
    using THeld = std::map<std::pair<int, TSource>, int>;
    void Hold(int pad, TSource source, int direction, int64_t now, std::vector<TPadCommand>& out);
    void Release(int pad, TSource source, int64_t now);

    THeld FHeld;
    std::pair<int, TSource> FRepeating{-1, srDpad};  // the hold that repeats, the latest
    int64_t FNextRepeat = 0;
};

}  // namespace nuv
