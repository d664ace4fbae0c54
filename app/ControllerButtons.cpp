/*
 * Maps controller buttons to stored names and captions through kNames, which is indexed by
 * TControllerButton, and turns backend controller events into button changes. Each named input
 * maps to one button. The stick's X axis becomes presses and releases of two stick buttons, with
 * the held direction kept per controller in FStick until Forget drops it.
 */
#include "app/ControllerButtons.h"

#include <algorithm>

namespace nuv {
namespace {

struct TButtonNames {
    const char* Stored;
    const char* Caption;
};
// Entry 0 belongs to cbNone, so the table's order must follow the enum's.
constexpr TButtonNames kNames[kControllerButtonCount] = {
    {"", ""},
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"back", "Back"},
    {"start", "Start"},
    {"dpup", "D-pad up"},
    {"dpdown", "D-pad down"},
    {"dpleft", "D-pad left"},
    {"dpright", "D-pad right"},
    {"leftx-", "Stick left"},
    {"leftx+", "Stick right"},
};

// Rejects cbNone and anything out of range, so kNames is never indexed outside its bounds.
bool Valid(int button) { return button > cbNone && button < kControllerButtonCount; }

// Only ASCII A to Z are lowered.
char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

TControllerButton ButtonOfInput(int input)
{
    switch (input) {
    case ciA: return cbA;
    case ciB: return cbB;
    case ciX: return cbX;
    case ciY: return cbY;
    case ciBack: return cbBack;
    case ciStart: return cbStart;
    case ciUp: return cbUp;
    case ciDown: return cbDown;
    case ciLeft: return cbLeft;
    case ciRight: return cbRight;
    // Inputs without a button, the stick axis among them, give cbNone, which Read drops.
    default: return cbNone;
    }
}

}  // namespace

const char* ButtonName(int button) { return Valid(button) ? kNames[button].Stored : ""; }

std::string ButtonCaption(int button) { return Valid(button) ? kNames[button].Caption : ""; }

std::optional<TControllerButton> ButtonFromName(std::string_view name)
{
    for (int b = cbA; b < kControllerButtonCount; ++b) {
        const std::string_view stored = kNames[b].Stored;
        // Stored names are lower case, so only name is lowered: "DPUP" and "dpup" both give cbUp.
        // The loop starts at cbA, so an empty name matches nothing.
        if (stored.size() == name.size() &&
            std::equal(stored.begin(), stored.end(), name.begin(), [](char s, char n) { return s == Lower(n); }))
            return static_cast<TControllerButton>(b);
    }
    return std::nullopt;
}

bool IsAcceptPress(const TBackendEvent& e)
{
    return e.Kind == beController && e.Value == 1 && (e.Key == ciA || e.Key == ciStart);
}

int& TControllerReader::Stick(int controller)
{
    for (auto& [id, held] : FStick)
        if (id == controller)
            return held;
    // A controller seen for the first time starts centred.
    return FStick.emplace_back(controller, 0).second;
}

void TControllerReader::Read(const TBackendEvent& e, std::vector<TChange>& out)
{
    if (e.Kind != beController)
        return;
    if (e.Key != ciStickX) {
        if (TControllerButton button = ButtonOfInput(e.Key))
            out.push_back({e.Controller, button, e.Value != 0});
        return;
    }
    int& held = Stick(e.Controller);
    // With kStickPress at 16000: -20000 gives -1, 10000 gives 0, and 16000 gives 1.
    const int pushed = e.Value <= -kStickPress ? -1 : e.Value >= kStickPress ? 1 : 0;
    const bool centred = e.Value > -kDeadZone && e.Value < kDeadZone;
    const auto buttonOf = [](int direction) { return direction < 0 ? cbStickLeft : cbStickRight; };
    // A held direction lets go only back inside the dead zone or when pushed past the press point
    // the other way. Between 8000 and 16000 it stays as it is.
    if (held && (centred || (pushed && pushed != held))) {
        out.push_back({e.Controller, buttonOf(held), false});
        held = 0;
    }
    // A reversal thus yields the old direction's release, then the new one's press, in the same
    // call.
    if (pushed && pushed != held) {
        out.push_back({e.Controller, buttonOf(pushed), true});
        held = pushed;
    }
}

void TControllerReader::Forget(int controller, std::vector<TChange>& out)
{
    for (auto it = FStick.begin(); it != FStick.end(); ++it)
        if (it->first == controller) {
            if (it->second)
                out.push_back({controller, it->second < 0 ? cbStickLeft : cbStickRight, false});
            // The loop returns right after erasing, so the erased iterator is never advanced.
            FStick.erase(it);
            return;
        }
}

}  // namespace nuv
