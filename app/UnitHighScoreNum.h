#pragma once
// The window FHighScoreNum; its skin and controls arrive with the game-over flow.
#include "platform/forms/Form.h"

namespace nuv {

class TFHighScoreNum : public TForm {
public:
    explicit TFHighScoreNum(TComponent* AOwner);
};

extern TFHighScoreNum* FHighScoreNum;

}  // namespace nuv
