/*
 * Counts every failed store use, and writes a line to standard error only for losses not yet
 * reported.
 */
#include "app/StoreReport.h"

#include <cstdio>
#include <string>

#include "platform/system/Hive.h"

namespace nuv {

void TStoreReport::Failed(int lost)
{
    ++FFailures;
    // After a failure that lost both (3), a later 2 gives 3 & 2 == 2, so nothing more is written.
    if ((FSaid & lost) == lost)
        return;
    FSaid |= lost;
    const char* what = lost == slSettings    ? "the settings"
                       : lost == slBestScore ? "the best score"
                                             : "the best score and the settings";
    const std::string path = THive::Path();
    std::fprintf(stderr, "NUVBRK: the score store %s cannot be used: %s; %s will last only until the game ends\n",
                 path.empty() ? "(no file)" : path.c_str(), THive::LastFailure().c_str(), what);
}

}  // namespace nuv
