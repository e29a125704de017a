// A PNG picture the program carries in memory (compiled in from res/) as a wx bitmap.
#pragma once

#include <cstddef>

#include <wx/bitmap.h>

// The picture of these PNG bytes; an empty bitmap when there are none or they do not decode.
wxBitmap PngBitmap(const unsigned char* data, std::size_t size);
