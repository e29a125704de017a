/*
 * Thin wrappers over the C heap and memory calls that end the program when allocation fails and
 * skip null pointers.
 */
#include "base/vusys/vuMemory.h"

#include <cstdlib>
#include <cstring>

#include "base/vusys/vuFatal.h"

void* vuAlloc(size_t size, bool zero) {
    if (size == 0) return nullptr;
    void* p = zero ? std::calloc(1, size) : std::malloc(size);
    if (!p) vuFatalError("Out of memory: %zu bytes.", size);
    return p;
}

void vuFree(void* p) { std::free(p); }

void vuMemSet(void* p, int value, size_t size) {
    if (p) std::memset(p, value, size);
}

void vuMemCpy(void* to, const void* from, size_t size) {
    // memmove, so overlapping source and destination ranges still copy correctly.
    if (to && from) std::memmove(to, from, size);
}
