/*
 * Append copies text into a heap array kept 0-terminated; when the array is too small, it first
 * reallocates to a larger multiple of growStep and copies the old text over.
 */
#include "base/vusys/WideTextBuffer.h"

#include <algorithm>

WideTextBuffer::WideTextBuffer(size_t capacity)
    : capacity_(capacity ? capacity : growStep), buffer_(new char16_t[capacity_]) {
    buffer_[0] = 0;
}

void WideTextBuffer::Append(std::u16string_view text) {
    const size_t needed = length_ + text.size();
    if (needed + 1 >= capacity_) {
        // For example, length 8000 plus 191 gives 8192, which reaches capacity 8192, so the new
        // capacity is 16384.
        const size_t capacity = ((needed + 1) / growStep + 1) * growStep;
        std::unique_ptr<char16_t[]> grown(new char16_t[capacity]);
        std::copy(buffer_.get(), buffer_.get() + length_, grown.get());
        buffer_ = std::move(grown);
        capacity_ = capacity;
    }
    std::copy(text.begin(), text.end(), buffer_.get() + length_);
    length_ = needed;
    buffer_[length_] = 0;
}
