/*
 * Keeps the game's best score and its holder's name in the store, making each read-then-write
 * decision inside one InOneUpdate transaction. NewGame clears FJudged and FStoredScore. Judge, or
 * EndSession when no Judge came, passes the final score to StoreIfBetter, which records in
 * FStoredScore the best it wrote. StoreHolder then writes a name only while the store still holds
 * that same best with an empty holder, so after a Judge that returned false it writes nothing.
 */
#include "app/BestScore.h"

#include "platform/rtl/SysUtils.h"
#include "platform/system/WinReg.h"

namespace nuv {

void TBestScore::NewGame()
{
    FJudged = false;
    FStoredScore.reset();
}

bool TBestScore::Judge(int32_t score)
{
    FJudged = true;
    return StoreIfBetter(score);
}

void TBestScore::EndSession(int32_t score)
{
    // A game already judged is not stored a second time here.
    if (!FJudged)
        StoreIfBetter(score);
}

bool TBestScore::StoreIfBetter(int32_t score)
{
    // Cleared first, so a score that does not beat the best leaves StoreHolder nothing to name.
    FStoredScore.reset();
    bool better = false;
    InOneUpdate([&] {
        const bool first = !FScore.Stored();
        better = Stored() < score;
        // With a best stored and not beaten, nothing is written and the transaction is not kept.
        // With none stored, the score goes in, but a score of 0 leaves better false (0 < 0), so
        // FStoredScore stays empty.
        if (!first && !better)
            return false;
        FScore.SetValueType(vtInteger);
        FScore.SetData(Variant(score));
        if (TNuvRegValue* holder = FHolder(); better && holder) {
            holder->SetValueType(vtString);
            holder->SetData(Variant(std::string()));
        }
        if (better)
            FStoredScore = score;
        return true;
    });
    return better;
}

bool TBestScore::StoreHolder(const std::string& name)
{
    TNuvRegValue* holder = FHolder();
    if (!holder || !FStoredScore)
        return false;
    return InOneUpdate([&] {
        // The best is compared as text with this game's score, e.g. "1200" against IntToStr(1200).
        if (VarToStr(FScore.Reload()) != IntToStr(*FStoredScore) || !VarToStr(holder->Reload()).empty())
            return false;
        holder->SetValueType(vtString);
        holder->SetData(Variant(name));
        return true;
    });
}

int32_t TBestScore::Stored()
{
    int32_t best = 0;
    if (!TryStrToInt(VarToStr(FScore.Reload()), best))
        best = 0;
    return best;
}

std::string TBestScore::Hint()
{
    TNuvRegValue* holder = FHolder();
    const std::string name = holder ? VarToStr(holder->Reload()) : std::string();
    return "High score: " + name + " " + VarToStr(FScore.Reload());
}

// Change reads and writes the store in one transaction, so that no other
// copy writes between its reads and its writes; what it wrote is kept when
// it returns true and none of its writes failed.
bool TBestScore::InOneUpdate(const std::function<bool()>& change)
{
    // Without an opened provider, or when the transaction cannot begin, change still runs, and no
    // end is called.
    const bool update = FProvider.Opened() && RegBeginUpdate() == ERROR_SUCCESS;
    const int failures = FReport.Failures();
    const bool changed = change();
    if (update && RegEndUpdate(changed && FReport.Failures() == failures) != ERROR_SUCCESS)
        FReport.Failed();
    return changed;
}

}  // namespace nuv
