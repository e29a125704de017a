// Heap and memory wrappers of the handheld program's code. Null pointers are tolerated where
// the callers pass them.
#pragma once

#include <cstddef>

// A heap block (zero-filled when zero is set), freed with vuFree; null for size 0. The program
// ends through the fatal-error path when memory is exhausted.
void* vuAlloc(size_t size, bool zero);
void vuFree(void* p);  // null does nothing
// Do nothing when the pointer (either pointer for vuMemCpy) is null.
void vuMemSet(void* p, int value, size_t size);
void vuMemCpy(void* to, const void* from, size_t size);
