#include "app/UnitHighScore.h"

namespace nuv {

TFHighScore* FHighScore = nullptr;

TFHighScore::TFHighScore(TComponent* AOwner) : TForm(AOwner)
{
    SetName("FHighScore");
    SetCaption("High score");
    SetClientWidth(399);
    SetClientHeight(277);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    SetAutoScroll(false);
}

}  // namespace nuv
