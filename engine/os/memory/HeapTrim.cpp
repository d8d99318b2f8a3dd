/*
 * Wraps malloc_trim(0), which keeps no extra padding at the heap's top.
 */
#include "engine/os/memory/HeapTrim.h"

#include <malloc.h>

void ReturnFreeHeapPages()
{
    malloc_trim(0);
}
