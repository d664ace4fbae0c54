// Program entry: the application object, the three windows in their order,
// then the message loop until the main window closes.
#include <cstdio>

#include "app/UnitHighScore.h"
#include "app/UnitHighScoreNum.h"
#include "app/UnitMain.h"
#include "platform/forms/Application.h"
#include "platform/rtl/SysUtils.h"

int main()
{
    using namespace nuv;
    std::unique_ptr<TBackend> backend;
    try {
        backend = CreateBackend();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "NUVBRK: cannot show the game: %s\n", e.what());
        return 1;
    }
    TApplication application(std::move(backend));
    Application->Initialize();
    Application->CreateForm(FNUVBRK);
    Application->CreateForm(FHighScore);
    Application->CreateForm(FHighScoreNum);
    Application->Run();
    return 0;
}
