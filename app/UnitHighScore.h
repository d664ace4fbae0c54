#pragma once
// The window FHighScore; its skin and controls arrive with the game-over flow.
#include "platform/forms/Form.h"

namespace nuv {

class TFHighScore : public TForm {
public:
    explicit TFHighScore(TComponent* AOwner);
};

extern TFHighScore* FHighScore;

}  // namespace nuv
