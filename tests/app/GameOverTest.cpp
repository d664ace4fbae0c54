// The game-over flow across the three windows, with a private hive: the
// stored best, the name window on a new best, the high-score window; with
// another copy of the game writing the same store, and the program ended
// from outside during play.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/UnitHighScore.h"
#include "app/UnitHighScoreNum.h"
#include "app/UnitMain.h"
#include "platform/classes/Timer.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/rtl/VirtualKeys.h"
#include "platform/system/Hive.h"
#include "platform/system/Registry.h"
#include "platform/system/UserName.h"
#include "support/FailingVfs.h"
#include "support/FormsFixture.h"
#include "support/ScratchDir.h"
#include "support/StatementHook.h"

namespace nuv::testing {
namespace {

const char* const kKey = "SoftWare\\NuvBrikko";

// The headless backend, able to tell the program to end as a signal or a
// lost desktop does.
class TQuittingBackend : public THeadlessBackend {
public:
    void Quit() { FQuit = true; }
    bool NextEvent(TBackendEvent& event, int timeoutMs) override
    {
        if (!std::exchange(FQuit, false))
            return THeadlessBackend::NextEvent(event, timeoutMs);
        event = TBackendEvent{};
        event.Kind = beQuit;
        return true;
    }

private:
    bool FQuit = false;
};

struct TStored {
    DWORD Type = REG_NONE;  // REG_NONE: nothing stored
    std::vector<uint8_t> Data;
    bool operator==(const TStored&) const = default;
};

void PrintTo(const TStored& stored, std::ostream* out)
{
    *out << "type " << stored.Type << ":";
    for (uint8_t byte : stored.Data)
        *out << " " << int{byte};
}

TStored Dword(int32_t value)
{
    TStored stored{REG_DWORD, std::vector<uint8_t>(4)};
    std::memcpy(stored.Data.data(), &value, 4);
    return stored;
}

TStored Text(const std::string& text)
{
    TStored stored{REG_SZ, {text.begin(), text.end()}};
    stored.Data.push_back(0);
    return stored;
}

// Writes (or with REG_NONE deletes) values of the game's key, as another
// copy of the game or nuvreg would.
void Store(TRegistry& reg, const char* name, const TStored& value)
{
    if (value.Type == REG_NONE)
        reg.DeleteValue(name);
    else if (RegSetValueExA(reg.CurrentKey(), name, 0, value.Type, value.Data.data(),
                            static_cast<DWORD>(value.Data.size())) != ERROR_SUCCESS)
        throw ERegistryException(std::string("cannot store ") + name);
}

TStored Stored(const char* name)
{
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    TStored stored;
    DWORD size = 0;
    if (!reg.OpenKey(kKey, false) ||
        RegQueryValueExA(reg.CurrentKey(), name, nullptr, &stored.Type, nullptr, &size) != ERROR_SUCCESS)
        return {};
    stored.Data.resize(size);
    RegQueryValueExA(reg.CurrentKey(), name, nullptr, &stored.Type, stored.Data.data(), &size);
    return stored;
}

// The best and its holder, stored by this process.
void StoreBest(const TStored& best, const TStored& holder = {})
{
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    Store(reg, "Scores", best);
    Store(reg, "PlayerName", holder);
}

class GameOverTest : public FormsTest {
protected:
    // beforeStart fills the store before the windows are made.
    explicit GameOverTest(const std::function<void()>& beforeStart = {})
        : FormsTest(std::make_unique<TQuittingBackend>())
    {
        // A folder of the test's own: ctest runs tests in parallel processes.
        setenv("NUVBRIKKO_REGISTRY", dir.File("registry.sqlite3").c_str(), 1);
        if (beforeStart)
            beforeStart();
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

    // Another copy of the game stores its best and holder: a process of its
    // own, run to its end.
    void AnotherCopyStores(const TStored& best, const TStored& holder)
    {
        pid_t copy = ::fork();
        if (copy == 0) {
            hook.Set(nullptr);
            TRegistry reg;
            reg.SetRootKey(HKEY_LOCAL_MACHINE);
            bool ok = reg.OpenKey(kKey, true) && RegBeginUpdate() == ERROR_SUCCESS;
            try {
                Store(reg, "Scores", best);
                Store(reg, "PlayerName", holder);
            } catch (const Exception&) {
                ok = false;
            }
            ::_exit(ok && RegEndUpdate(true) == ERROR_SUCCESS ? 0 : 1);
        }
        int status = -1;
        ::waitpid(copy, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy failed";
    }

    // Runs action once, just before this game next asks the store for its
    // write lock: the last moment another copy may write before this game
    // reads, compares and writes.
    void AtNextUpdate(std::function<void()> action)
    {
        hook.Set([this, action](const TStatementEvent& e) {
            if (e.Kind == TStatementEvent::seStart && e.Sql.rfind("BEGIN IMMEDIATE", 0) == 0) {
                hook.Set(nullptr);
                action();
            }
        });
    }

    TQuittingBackend* Quitting() { return static_cast<TQuittingBackend*>(Backend); }

    // Answers the flow's windows as a player would: the name window with
    // name, the high-score window with its pad, after noting what it shows.
    void AnswerWith(const std::string& name)
    {
        for (int window = 0; window < 2; ++window)
            steps.push_back([this, name](TForm* modal) {
                shown.push_back(modal->Name());
                if (modal == FHighScore) {
                    FHighScore->EditName->SetText(name);
                    FHighScore->NuvImageButtonOkClick(nullptr);
                } else {
                    highScore = {FHighScoreNum->LabelName->Caption(), FHighScoreNum->LabelScore->Caption()};
                    FHighScoreNum->NuvImageButtonCloseClick(nullptr);
                }
            });
    }

    // Declared first: the store this test's windows open must already be
    // traced and on the failing file layer.
    TFailingVfs disk;
    TStatementHook hook;
    TScratchDir dir;
    TTimer* answer = nullptr;
    std::vector<std::function<void(TForm*)>> steps;
    std::vector<std::string> shown;
    std::pair<std::string, std::string> highScore;  // holder and best, as last shown
};

// No best stored and a game of no points: the 0 is stored, so that the hint
// shows a number from the next start on, and as no new best it asks for no
// name.
TEST_F(GameOverTest, AFirstGameOfNoPointsStoresItsZeroAndShowsTheHighScoreWindowOnly)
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
    EXPECT_EQ(Stored("Scores"), Dword(0));
    EXPECT_EQ(Stored("PlayerName"), TStored{});
}

TEST_F(GameOverTest, ANewBestAsksForANameThatCannotBeEmpty)
{
    StoreBest(Dword(-3));
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name());
        EXPECT_EQ(VarToStr(FNUVBRK->NuvRegValueScores->Data()), "0");  // stored before the name is asked
        FHighScore->EditName->SetText("");                               // the account's name, wiped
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
    StoreBest(Dword(5), Text("Ann Lee"));
    FNUVBRK->NuvBrikkoClearLine(7);
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name());
        Backend->CloseWindow(modal->NativeWindow());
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
        FHighScore->EditName->SetText("");
        Backend->Key(VK_ESCAPE);
        Backend->Key(VK_RETURN);
    });
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name());
        Backend->Type("Bo");
        Backend->Key(VK_RETURN);
    });
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name());
        EXPECT_EQ(FHighScoreNum->LabelName->Caption(), "Bo");
        Backend->Key(VK_RETURN);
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
        steps.push_back([this, key](TForm*) { Backend->Key(key); });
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
    StoreBest(Dword(-3));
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

// Nothing stored when this game starts (or 3), and another copy stores 50
// for "Other" while this game is played, or just as this one stores its
// best. Its best stands: no name is asked, and the high-score window shows it.
struct TOtherBestCase {
    const char* Name;
    TStored AtStart;
    int32_t Score;
    bool AsThisOneStores;
};

void PrintTo(const TOtherBestCase& c, std::ostream* out) { *out << c.Name; }

class GameOverOtherBestTest : public GameOverTest, public ::testing::WithParamInterface<TOtherBestCase> {
protected:
    GameOverOtherBestTest() : GameOverTest([] { StoreBest(GetParam().AtStart); }) {}
};

TEST_P(GameOverOtherBestTest, IsNeverOverwritten)
{
    const TOtherBestCase& c = GetParam();
    FNUVBRK->NuvBrikkoClearLine(c.Score);
    auto other = [this] { AnotherCopyStores(Dword(50), Text("Other")); };
    c.AsThisOneStores ? AtNextUpdate(other) : other();
    AnswerWith("Me");
    FNUVBRK->GameOver();
    EXPECT_EQ(shown, std::vector<std::string>{"FHighScoreNum"});
    EXPECT_EQ(highScore, (std::pair<std::string, std::string>("Other", "50")));
    EXPECT_EQ(Stored("Scores"), Dword(50));
    EXPECT_EQ(Stored("PlayerName"), Text("Other"));
}

INSTANTIATE_TEST_SUITE_P(Cases, GameOverOtherBestTest,
                         ::testing::Values(TOtherBestCase{"WhileThisOneIsPlayed", {}, 0, false},
                                           TOtherBestCase{"AsThisOneStoresItsBest", Dword(3), 5, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// This game stores 5 over 3 and asks for a name; another copy stores 7 and
// clears the holder while the name is typed, or just as it is written. The
// name is not written beside a best this player did not make, and the
// high-score window shows the store as it is.
class GameOverNameTest : public GameOverTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GameOverNameTest, IsNeverCreditedWithAnotherCopysBest)
{
    StoreBest(Dword(3), Text("Ann"));
    FNUVBRK->NuvBrikkoClearLine(5);
    steps.push_back([this](TForm*) {
        auto other = [this] { AnotherCopyStores(Dword(7), Text("")); };
        GetParam() ? AtNextUpdate(other) : other();
    });
    AnswerWith("Bo");
    FNUVBRK->GameOver();
    EXPECT_EQ(shown, (std::vector<std::string>{"FHighScore", "FHighScoreNum"}));
    EXPECT_EQ(highScore, (std::pair<std::string, std::string>("", "7")));
    EXPECT_EQ(Stored("Scores"), Dword(7));
    EXPECT_EQ(Stored("PlayerName"), Text(""));
}

INSTANTIATE_TEST_SUITE_P(Moments, GameOverNameTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "AsTheNameIsWritten" : "WhileTheNameIsTyped");
});

// A stored best of a kind the game does not write, there from the start,
// counts as 0: a game of no points leaves it as it is, one of 3 replaces it.
struct TOddBestCase {
    const char* Name;
    TStored Best;
};

void PrintTo(const TOddBestCase& c, std::ostream* out) { *out << c.Name; }

class GameOverOddBestTest : public GameOverTest, public ::testing::WithParamInterface<TOddBestCase> {
protected:
    GameOverOddBestTest() : GameOverTest([] { StoreBest(GetParam().Best, Text("Ann")); }) {}
};

TEST_P(GameOverOddBestTest, CountsAsZeroAndStaysUntilBeaten)
{
    AnswerWith("Bo");
    FNUVBRK->GameOver();
    EXPECT_EQ(shown, std::vector<std::string>{"FHighScoreNum"});
    EXPECT_EQ(highScore.second, "0");
    EXPECT_EQ(Stored("Scores"), GetParam().Best);
    EXPECT_EQ(Stored("PlayerName"), Text("Ann"));

    steps.clear();
    shown.clear();
    AnswerWith("Bo");
    FNUVBRK->NuvBrikkoClearLine(3);
    FNUVBRK->GameOver();
    EXPECT_EQ(shown, (std::vector<std::string>{"FHighScore", "FHighScoreNum"}));
    EXPECT_EQ(Stored("Scores"), Dword(3));
    EXPECT_EQ(Stored("PlayerName"), Text("Bo"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, GameOverOddBestTest,
                         ::testing::Values(TOddBestCase{"Binary", {REG_BINARY, {1, 2, 3, 4}}},
                                           TOddBestCase{"TwoByteDword", {REG_DWORD, {9, 0}}},
                                           TOddBestCase{"Text", Text("many")},
                                           TOddBestCase{"EmptyText", Text("")}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The program ended from outside during play (a signal, the desktop gone):
// a score that beats the stored best is stored, credited to no one; any
// other leaves the store alone. No window is shown.
struct TEndedCase {
    const char* Name;
    TStored Best, Holder;
    TStored WantBest, WantHolder;
};

void PrintTo(const TEndedCase& c, std::ostream* out) { *out << c.Name; }

class GameOverEndedTest : public GameOverTest, public ::testing::WithParamInterface<TEndedCase> {};

TEST_P(GameOverEndedTest, DuringPlayKeepsOnlyABetterScore)
{
    const TEndedCase& c = GetParam();
    StoreBest(c.Best, c.Holder);
    FNUVBRK->NuvImageButtonNewClick(nullptr);
    FNUVBRK->NuvBrikkoClearLine(5);
    AnswerWith("Nobody");
    Quitting()->Quit();
    App->ProcessMessages();
    EXPECT_TRUE(App->Terminated());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Stored("Scores"), c.WantBest);
    EXPECT_EQ(Stored("PlayerName"), c.WantHolder);
}

INSTANTIATE_TEST_SUITE_P(
    Bests, GameOverEndedTest,
    ::testing::Values(TEndedCase{"NoneStored", {}, {}, Dword(5), Text("")},
                      TEndedCase{"ALowerOne", Dword(3), Text("Ann"), Dword(5), Text("")},
                      TEndedCase{"TheSame", Dword(5), Text("Ann"), Dword(5), Text("Ann")},
                      TEndedCase{"AHigherOne", Dword(9), Text("Ann"), Dword(9), Text("Ann")}),
    [](const auto& info) { return std::string(info.param.Name); });

// The disk is full when a new best is stored: the game's one line names
// that, not what the rollback after the failed commit met.
TEST_F(GameOverTest, AFullDiskIsSaidInWords)
{
    FNUVBRK->NuvBrikkoClearLine(4);
    AnswerWith("Cy");
    ::testing::internal::CaptureStderr();
    disk.FailWrites(SQLITE_FULL);
    FNUVBRK->GameOver();
    disk.FailWrites(SQLITE_OK);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("NUVBRK: the score store " + dir.File("registry.sqlite3") +
                       " cannot be used: the disk is full; "),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("rollback"), std::string::npos) << err;
    EXPECT_EQ(Stored("Scores"), TStored{});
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
        FNUVBRK->Show();
        App->ProcessMessages();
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
    App->ProcessMessages();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "NUVBRK: playing without sounds: the storage file "), 1u) << err;
    EXPECT_EQ(Count(err, "/NUVBRK.dat "), 1u) << err;
}

}  // namespace
// The first name offered is the account's, so that a player without a
// keyboard can take it; typed names are kept for the next time.
TEST_F(GameOverTest, TheNameWindowOffersTheAccountsNameFirst)
{
    FNUVBRK->NuvBrikkoClearLine(2);
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name() + ": " + FHighScore->EditName->Text());
        Backend->Key(VK_RETURN);
    });
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name() + ": " + FHighScoreNum->LabelName->Caption());
        Backend->Key(VK_RETURN);
    });
    FNUVBRK->GameOver();
    const std::string account = AccountFullName();
    ASSERT_FALSE(account.empty());
    EXPECT_EQ(shown, (std::vector<std::string>{"FHighScore: " + account, "FHighScoreNum: " + account}));

    // Offered selected: what is typed replaces it.
    FNUVBRK->NuvBrikkoClearLine(1);
    steps.push_back([this](TForm*) {
        Backend->Type("Cy");
        Backend->Key(VK_RETURN);
    });
    steps.push_back([this](TForm* modal) {
        shown.push_back(modal->Name() + ": " + FHighScoreNum->LabelName->Caption());
        Backend->Key(VK_RETURN);
    });
    FNUVBRK->GameOver();
    EXPECT_EQ(shown.back(), "FHighScoreNum: Cy");
}

}  // namespace nuv::testing
