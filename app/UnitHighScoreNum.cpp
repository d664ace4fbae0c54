#include "app/UnitHighScoreNum.h"

namespace nuv {

TFHighScoreNum* FHighScoreNum = nullptr;

TFHighScoreNum::TFHighScoreNum(TComponent* AOwner) : TForm(AOwner)
{
    SetName("FHighScoreNum");
    SetCaption("High Score");
    SetClientWidth(430);
    SetClientHeight(308);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    SetAutoScroll(false);
}

}  // namespace nuv
