// The game-over flow across the three windows, with a private hive: the
// stored best, the name window on a new best, the high-score window.
#include <functional>
#include <string>
#include <vector>

#include "app/UnitHighScore.h"
#include "app/UnitHighScoreNum.h"
#include "app/UnitMain.h"
#include "platform/classes/Timer.h"
#include "support/FormsFixture.h"

namespace nuv::testing {
namespace {

class GameOverTest : public FormsTest {
protected:
    GameOverTest()
    {
        hive = ::testing::TempDir() + "gameover-" + std::to_string(++counter) + ".sqlite3";
        setenv("NUVBRIKKO_REGISTRY", hive.c_str(), 1);
        App->CreateForm(FNUVBRK);
        App->CreateForm(FHighScore);
        App->CreateForm(FHighScoreNum);
        FNUVBRK->Show();
        App->ProcessMessages();
        // Whatever the modal windows show is answered from a timer, as a
        // player would answer it while the flow waits.
        answer = new TTimer(App.get());
        answer->SetInterval(50);
        answer->SetOnTimer([this](TObject*) {
            TForm* modal = App->ModalForm();
            if (modal && !steps.empty()) {
                auto step = steps.front();
                steps.erase(steps.begin());
                step(modal);
            }
        });
    }
    ~GameOverTest() override
    {
        FNUVBRK = nullptr;
        FHighScore = nullptr;
        FHighScoreNum = nullptr;
        std::remove(hive.c_str());
    }

    std::string hive;
    static inline int counter = 0;
    TTimer* answer = nullptr;
    std::vector<std::function<void(TForm*)>> steps;
    std::vector<std::string> shown;
};

TEST_F(GameOverTest, FirstRunStoresZeroAndShowsTheHighScoreWindowOnly)
{
    EXPECT_EQ(FNUVBRK->NuvImageLabelScore->Hint(), "High score:  ");
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name());
        EXPECT_EQ(FHighScoreNum->LabelName->Caption(), "");
        EXPECT_EQ(FHighScoreNum->LabelScore->Caption(), "0");
        FHighScoreNum->NuvImageButtonCloseClick(nullptr);
    });
    FNUVBRK->GameOver();
    EXPECT_EQ(shown, std::vector<std::string>{"FHighScoreNum"});
    EXPECT_EQ(VarToStr(FNUVBRK->NuvRegValueScores->Data()), "0");
}

TEST_F(GameOverTest, ANewBestAsksForANameThatCannotBeEmpty)
{
    FNUVBRK->NuvRegValueScores->SetData(Variant(-3));
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name());
        EXPECT_EQ(VarToStr(FNUVBRK->NuvRegValueScores->Data()), "0");  // stored before the name is asked
        FHighScore->NuvImageButtonOkClick(nullptr);                      // empty: the window stays
    });
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name());
        FHighScore->EditName->SetText("Ann Lee");
        FHighScore->NuvImageButtonOkClick(nullptr);
    });
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name());
        EXPECT_EQ(FNUVBRK->NuvImageLabelScore->Hint(), "High score: Ann Lee 0");
        EXPECT_EQ(FHighScoreNum->LabelName->Caption(), "Ann Lee");
        FHighScoreNum->NuvImageButtonCloseClick(nullptr);
    });
    FNUVBRK->GameOver();
    EXPECT_EQ(shown, (std::vector<std::string>{"FHighScore", "FHighScore", "FHighScoreNum"}));

    // The same score again is no new best: no name is asked.
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name());
        FHighScoreNum->NuvImageButtonCloseClick(nullptr);
    });
    FNUVBRK->GameOver();
    EXPECT_EQ(shown.back(), "FHighScoreNum");
    EXPECT_EQ(shown.size(), 4u);
}

}  // namespace
}  // namespace nuv::testing
