// The game-over flow across the three windows, with a private hive: the
// stored best, the name window on a new best, the high-score window.
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/UnitHighScore.h"
#include "app/UnitHighScoreNum.h"
#include "app/UnitMain.h"
#include "platform/classes/Timer.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/rtl/VirtualKeys.h"
#include "platform/system/Hive.h"
#include "support/FormsFixture.h"
#include "support/ScratchDir.h"

namespace nuv::testing {
namespace {

class GameOverTest : public FormsTest {
protected:
    GameOverTest()
    {
        // A folder of the test's own: ctest runs tests in parallel processes.
        setenv("NUVBRIKKO_REGISTRY", dir.File("registry.sqlite3").c_str(), 1);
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
    }

    TScratchDir dir;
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

// A new best over an old holder, the name window then closed by the window
// manager: the score stays, credited to no one.
TEST_F(GameOverTest, ANameWindowClosedWithoutANameCreditsTheScoreToNoOne)
{
    FNUVBRK->NuvRegValueScores->SetData(Variant(5));
    FHighScore->NuvRegValueName->SetValueType(vtString);
    FHighScore->NuvRegValueName->SetData(Variant(std::string("Ann Lee")));
    FNUVBRK->NuvBrikkoClearLine(7);
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name());
        Driver->CloseWindow(modal->NativeWindow());
    });
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name());
        EXPECT_EQ(FHighScoreNum->LabelName->Caption(), "");
        EXPECT_EQ(FHighScoreNum->LabelScore->Caption(), "7");
        FHighScoreNum->NuvImageButtonCloseClick(nullptr);
    });
    FNUVBRK->GameOver();
    EXPECT_EQ(shown, (std::vector<std::string>{"FHighScore", "FHighScoreNum"}));
    EXPECT_EQ(VarToStr(FNUVBRK->NuvRegValueScores->Data()), "7");
    EXPECT_EQ(VarToStr(FHighScore->NuvRegValueName->Data()), "");
}

// The name window: Esc is ignored, Enter with no name keeps it open, Enter
// with a name stores it. Then the high-score window closes on Enter.
TEST_F(GameOverTest, TheNameWindowTakesEnterAndIgnoresEsc)
{
    FNUVBRK->NuvBrikkoClearLine(3);
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name());
        Driver->Key(VK_ESCAPE);
        Driver->Key(VK_RETURN);
    });
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name());
        Driver->Type("Bo");
        Driver->Key(VK_RETURN);
    });
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name());
        EXPECT_EQ(FHighScoreNum->LabelName->Caption(), "Bo");
        Driver->Key(VK_RETURN);
    });
    // Should a key not act, the pads end the flow, and the test says so.
    for (int i = 0; i < 3; ++i)
        steps.push_back([this](TForm* modal) {
            shown.push_back(modal->Name() + " left open");
            modal == FHighScore ? FHighScore->NuvImageButtonOkClick(nullptr)
                                : FHighScoreNum->NuvImageButtonCloseClick(nullptr);
        });
    FNUVBRK->GameOver();
    EXPECT_EQ(shown, (std::vector<std::string>{"FHighScore", "FHighScore", "FHighScoreNum"}));
    EXPECT_EQ(VarToStr(FHighScore->NuvRegValueName->Data()), "Bo");
}

TEST_F(GameOverTest, TheHighScoreWindowClosesOnEnterSpaceOrEsc)
{
    for (int key : {VK_RETURN, VK_SPACE, VK_ESCAPE}) {
        bool closed = false;
        steps.push_back([this, key](TForm*) { Driver->Key(key); });
        // Should the key not close it, the pad does, and the test says so.
        steps.push_back([&closed](TForm*) {
            closed = false;
            FHighScoreNum->NuvImageButtonCloseClick(nullptr);
        });
        closed = true;
        FNUVBRK->GameOver();
        EXPECT_TRUE(closed) << "key " << key;
        steps.clear();
    }
}

// A closed small window keeps its skins' files only; shown again, it looks
// as it did. The main window, still shown, keeps its decoded skin.
TEST_F(GameOverTest, ClosedWindowsGiveTheirDecodedSkinsBackAndLookTheSameWhenShownAgain)
{
    static auto decoded = [](const TPicture* picture) {
        auto* jpeg = dynamic_cast<const TJPEGImage*>(picture->Graphic());
        return jpeg && jpeg->Decoded();
    };
    auto anyLookDecoded = [&](const TNuvImagePanel* panel) {
        for (TButtonState state : {bskNone, bskPress, bskActive, bskDisable, bskIdle})
            if (decoded(panel->StatePicture(state)))
                return true;
        return false;
    };
    std::vector<std::vector<TPixel>> looks;
    FNUVBRK->NuvRegValueScores->SetData(Variant(-3));
    for (int game = 0; game < 2; ++game) {
        if (game == 0)
            steps.push_back([](TForm*) {
                EXPECT_TRUE(decoded(FHighScore->NuvImagePanelName->ImageNormal()));
                FHighScore->EditName->SetText("Ann Lee");
                FHighScore->NuvImageButtonOkClick(nullptr);
            });
        steps.push_back([&](TForm* modal) {
            EXPECT_TRUE(decoded(FHighScoreNum->NuvImagePanelHS->ImageNormal()));
            looks.push_back(modal->BackBuffer()->Buffer.Pixels);
            FHighScoreNum->NuvImageButtonCloseClick(nullptr);
        });
        FNUVBRK->GameOver();
        EXPECT_FALSE(anyLookDecoded(FHighScoreNum->NuvImagePanelHS));
        EXPECT_FALSE(anyLookDecoded(FHighScore->NuvImagePanelName));
        EXPECT_TRUE(decoded(FNUVBRK->NuvImagePanelBrk->ImageNormal()));
    }
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_TRUE(looks[0] == looks[1]);
}

// The game's lines on standard error, with the store pointed at another
// program's database.
class GameOverLinesTest : public FormsTest {
protected:
    GameOverLinesTest()
    {
        path = ::testing::TempDir() + "foreign-store-" + std::to_string(::getpid()) + ".sqlite3";
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES ('x')", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        before = Slurp(path);
        setenv("NUVBRIKKO_REGISTRY", path.c_str(), 1);
        ::testing::internal::CaptureStderr();
        App->CreateForm(FNUVBRK);
        App->CreateForm(FHighScore);
        App->CreateForm(FHighScoreNum);
    }
    ~GameOverLinesTest() override
    {
        FNUVBRK = nullptr;
        FHighScore = nullptr;
        FHighScoreNum = nullptr;
        std::remove(path.c_str());
    }
    static std::string Slurp(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    std::string path, before;
};

// Said once with the file and the reason; the file is left as it was and a
// new best lives on in memory.
TEST_F(GameOverLinesTest, AnUnusableStoreIsSaidOnceAndTheGameGoesOn)
{
    FNUVBRK->NuvBrikkoClearLine(4);
    auto* answer = new TTimer(App.get());
    answer->SetInterval(50);
    answer->SetOnTimer([this](TObject*) {
        if (App->ModalForm() == FHighScore) {
            FHighScore->EditName->SetText("Cy");
            FHighScore->NuvImageButtonOkClick(nullptr);
        } else if (App->ModalForm() == FHighScoreNum) {
            FHighScoreNum->NuvImageButtonCloseClick(nullptr);
        }
    });
    FNUVBRK->GameOver();
    FNUVBRK->GameOver();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(VarToStr(FNUVBRK->NuvRegValueScores->Data()), "4");
    EXPECT_EQ(Count(err, "score store"), 1u) << err;
    EXPECT_EQ(Count(err, "NUVBRK: the score store " + path + " cannot be used: another program's database"), 1u)
        << err;
    EXPECT_EQ(Slurp(path), before);
}

// The test program has no storage file of sounds beside it.
TEST_F(GameOverLinesTest, MissingSoundsAreSaidOnce)
{
    FNUVBRK->FormShow(nullptr);
    FNUVBRK->FormShow(nullptr);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "NUVBRK: playing without sounds: the storage file "), 1u) << err;
    EXPECT_EQ(Count(err, "/NUVBRK.dat "), 1u) << err;
}

}  // namespace
}  // namespace nuv::testing
