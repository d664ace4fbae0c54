#pragma once
// A game controller's buttons as the player binds them: the face buttons,
// Back and Start, the D-pad, and the left stick's two directions across,
// each of which counts as a button. Stored by SDL's game-controller names
// ("a", "dpup", "leftx-", ...), read in any letter case.
//
// TControllerReader turns a controller's input events into presses and
// releases of those buttons. The stick has a dead zone and hysteresis: it
// is pressed once pushed past kStickPress and let go only back inside
// kDeadZone, so a resting or trembling stick presses nothing.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend/Backend.h"

namespace nuv {

enum TControllerButton {
    cbNone,
    cbA, cbB, cbX, cbY, cbBack, cbStart,
    cbUp, cbDown, cbLeft, cbRight,  // the D-pad
    cbStickLeft, cbStickRight,
};
constexpr int kControllerButtonCount = cbStickRight + 1;

// The stored name; empty for cbNone.
const char* ButtonName(int button);
std::optional<TControllerButton> ButtonFromName(std::string_view name);
// What the settings window shows: "A", "D-pad up", "Stick left".
std::string ButtonCaption(int button);

// A small window's OK from a controller: A or Start pressed.
bool IsAcceptPress(const TBackendEvent& e);

class TControllerReader {
public:
    static constexpr int kDeadZone = 8000;
    static constexpr int kStickPress = 16000;

    struct TChange {
        int Controller = 0;
        TControllerButton Button = cbNone;
        bool Down = false;
        bool operator==(const TChange&) const = default;
    };
    // The presses and releases e means, appended to out.
    void Read(const TBackendEvent& e, std::vector<TChange>& out);
    // Releases what a controller that went held.
    void Forget(int controller, std::vector<TChange>& out);

private:
    std::vector<std::pair<int, int>> FStick;  // by controller: -1 left, 1 right held
    int& Stick(int controller);
};

}  // namespace nuv
