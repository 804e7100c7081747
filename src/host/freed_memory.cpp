#include "host/freed_memory.hpp"

#include <malloc.h>

void give_back_freed_memory()
{
    // Every arena, not only its top: the pages between blocks in use too.
    malloc_trim(0);
}
