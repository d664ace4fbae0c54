// storage_probe PATH NAME: opens the storage file twice at once, as two
// running copies of the game would, looks NAME up through the first and
// tries to write one byte there; prints the outcome on one line.
#include <cstdio>

#include "services/NuvStorage.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: storage_probe PATH NAME\n");
        return 2;
    }
    nuv::TNuvStorage first(nullptr), second(nullptr);
    first.SetStoragePath(argv[1]);
    second.SetStoragePath(argv[1]);
    int opened = first.ErrorCode, shared = second.ErrorCode;
    first.LocateResource(argv[2]);
    long long written = first.Stream() ? first.Stream()->Write("x", 1) : -1;
    std::printf("open=%d second=%d lookup=%d size=%d written=%lld\n", opened, shared, int(first.ErrorCode),
        int(first.ResSize()), written);
    return 0;
}
