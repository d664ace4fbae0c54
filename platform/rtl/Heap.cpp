/*
 * Applies the header's heap policy through glibc's mallopt and malloc_trim.
 */
#include "platform/rtl/Heap.h"

#include <malloc.h>

namespace nuv {

void TuneHeap()
{
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
}

void GiveBackFreeHeap() { malloc_trim(0); }

}  // namespace nuv
