#pragma once
// TStoreReport: says on standard error, once for each loss, that the score
// store cannot be used, why, and what lasts only until the game ends; the
// game goes on with the values in memory. It counts the failures, so that
// a transaction can tell whether one of its writes failed.
namespace nuv {

class TStoreReport {
public:
    // What a failed use of the store loses, named in the line said.
    enum TLoss { slBestScore = 1, slSettings = 2 };
    void Failed(int lost = slBestScore);
    int Failures() const { return FFailures; }

private:
    int FFailures = 0;
    int FSaid = 0;
};

}  // namespace nuv
