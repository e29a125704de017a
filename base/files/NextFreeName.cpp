/*
 * Tries title + ext, then title, n and ext for each n from first to last, and returns the first
 * one exists() denies; empty when first exceeds last or every candidate exists.
 */
#include "base/files/NextFreeName.h"

#include "base/vusys/vuWString.h"

std::u16string NextFreeName(std::u16string_view title, int first, int last,
                            const std::function<bool(std::u16string_view)>& exists, std::u16string_view ext) {
    std::u16string candidate = std::u16string(title) + std::u16string(ext);
    if (!exists(candidate)) return candidate;
    for (int n = first; n <= last; ++n) {
        candidate = vuFormat(u"%s%d%s", title, n, ext);
        if (!exists(candidate)) return candidate;
    }
    return {};
}
