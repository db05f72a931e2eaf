#include "platform/win/heap.h"

#include <malloc.h>

int _heapmin() {
#if defined(__GLIBC__)
  // Free pages anywhere in the heap, not only at its top, go back.
  malloc_trim(0);
#endif
  return 0;
}
