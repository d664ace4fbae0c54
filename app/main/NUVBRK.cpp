// Program entry. The windows arrive with the control layer; until then the
// program says so.
#include <cstdio>

int main()
{
    std::fputs("NUVBRK: the game window is not playable yet.\n", stderr);
    return 1;
}
