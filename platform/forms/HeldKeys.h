#pragma once
// THeldKeys: where each held key's first press went, so that its repeats
// and its release act there alone. A window that appears or closes under a
// held key does not receive what the key goes on sending: Esc held to close
// a small window does not go on to end the game below it, Enter held to
// accept a name does not accept the next window too.
#include <map>
#include <utility>

namespace nuv {

class THeldKeys {
public:
    // A press of key that would go to target (null: to nothing). True when
    // target is to take it: a first press, or a repeat of one target took.
    bool Press(int key, const void* target);
    // The release of key: true when target took its press, or when the
    // press was never seen (it came before the program's window had the
    // keyboard).
    bool Release(int key, const void* target);
    // For text, which follows the press that typed it (or comes alone,
    // from an input method): false when that press was not taken.
    bool Text() { return !std::exchange(FTextDropped, false); }
    // target closed or went: the keys it holds act nowhere until released.
    void Forget(const void* target);

private:
    std::map<int, const void*> FTaker;  // null: no one took the press
    bool FTextDropped = false;           // the last press was not taken
};

}  // namespace nuv
