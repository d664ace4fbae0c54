#pragma once
// TBestScore: the best score in the store and the name of its holder, as
// the game-over flow reads and writes them. Each decision is read and
// written in one transaction, so that another copy of the game on the same
// store never has its best overwritten or its holder renamed: a score
// replaces the best only when it beats the best stored at that moment, and
// a name goes in only beside this game's own best.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/StoreReport.h"
#include "services/NuvRegValue.h"

namespace nuv {

class TBestScore {
public:
    // score: the value the best is stored in, on its provider; holder: the
    // value its holder's name is stored in, null while the window that asks
    // for it does not exist.
    TBestScore(TNuvRegProvider& provider, TNuvRegValue& score, std::function<TNuvRegValue*()> holder,
               TStoreReport& report)
        : FProvider(provider), FScore(score), FHolder(std::move(holder)), FReport(report)
    {
    }

    // A game starts: its score is not judged yet.
    void NewGame();
    // Judges a game's score: true when it beat the stored best, which it
    // then replaced with its holder cleared (should the name never be
    // given, the score is credited to no one rather than to the previous
    // holder). With no best stored yet the score goes in whatever it is,
    // 0 included, so that the hint always shows a number.
    bool Judge(int32_t score);
    // Names the holder of the best this game stored; false, and nothing
    // written, once the store holds another best or a named one.
    bool StoreHolder(const std::string& name);
    // The program is told to end from outside, with no window left to ask
    // in: a score not judged yet that beats the best is kept, unnamed.
    void EndSession(int32_t score);

    // The stored best as it is now; one that is not a number, or none,
    // counts as 0.
    int32_t Stored();
    // "High score: " with the holder and the best as stored now.
    std::string Hint();

private:
    bool StoreIfBetter(int32_t score);
    bool InOneUpdate(const std::function<bool()>& change);

    TNuvRegProvider& FProvider;
    TNuvRegValue& FScore;
    std::function<TNuvRegValue*()> FHolder;
    TStoreReport& FReport;
    bool FJudged = false;
    std::optional<int32_t> FStoredScore;  // the best this game stored, unnamed
};

}  // namespace nuv
