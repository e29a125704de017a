#pragma once

#include <cstddef>

// One file's bytes compiled into the program. cmake/RavletEmbed.cmake makes a source file whose
// namespace has `const ravletEmbedded_S* Find(const char* name)`, looking a file up by its name.
struct ravletEmbedded_S {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};
