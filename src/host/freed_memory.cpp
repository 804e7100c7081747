#include "host/freed_memory.hpp"

#include <malloc.h>

void keep_freed_memory_for_reuse()
{
    // A journal text of megabytes passes through a few buffers of its size
    // on every press. Kept in the heap once freed, they are reused warm
    // instead of being mapped afresh and faulted in page by page each time,
    // which cost more than the work on the text itself.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    // A thread with a heap of its own keeps what it freed on that heap's top
    // (the library's reading, a team's photos: megabytes), which no trimming
    // shortens below the threshold above; the main heap's top it can. The
    // program's few threads seldom allocate at the same time.
    mallopt(M_ARENA_MAX, 1);
}

void give_back_freed_memory()
{
    // Every free page, not only the top's: those between blocks in use too.
    malloc_trim(0);
}
