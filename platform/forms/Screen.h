#pragma once
// TScreen: the desktop the forms live on.
#include "platform/backend/Backend.h"

namespace nuv {

class TScreen {
public:
    explicit TScreen(TBackend* backend) : FBackend(backend) {}
    int Width() const { return FBackend->ScreenSize().X; }
    int Height() const { return FBackend->ScreenSize().Y; }

private:
    TBackend* FBackend;
};

extern TScreen* Screen;

}  // namespace nuv
