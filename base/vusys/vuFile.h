// File wrappers of the handheld program's code over the C library, taking UTF-16 paths.
#pragma once

#include <cstdio>

// fopen of the path with the mode ("r", "wb", "a+", ...); null on failure with errno set. A mode
// that writes or creates goes through the file-fault seam first; one that only reads opens
// nothing but a regular file, without waiting (vuOpenRegularFile: a pipe gives EINVAL).
FILE* vuFileOpen(const char16_t* path, const char16_t* mode);
// fclose; 0 on success, EOF on failure; null does nothing and returns 0.
int vuFileClose(FILE* file);
// True when the folder was created (the parent must exist; an existing folder gives false).
bool vuCreateFolder(const char16_t* path);
