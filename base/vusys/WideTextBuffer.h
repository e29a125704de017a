// A growing, always 0-terminated UTF-16 text buffer for texts built piece by piece.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

class WideTextBuffer {
public:
    static constexpr size_t growStep = 8192;  // characters; capacities are multiples of it

    // The first allocation holds capacity characters (growStep when 0 is given).
    explicit WideTextBuffer(size_t capacity = growStep);
    WideTextBuffer(const WideTextBuffer&) = delete;
    WideTextBuffer& operator=(const WideTextBuffer&) = delete;

    // When length + text length reaches capacity - 1, the buffer first grows to the next
    // multiple of growStep above length + text length + 1.
    void Append(std::u16string_view text);

    const char16_t* GetText() const { return buffer_.get(); }
    std::u16string_view View() const { return {buffer_.get(), length_}; }
    size_t GetLength() const { return length_; }
    size_t GetCapacity() const { return capacity_; }

private:
    size_t capacity_;                    // characters, terminator included
    size_t length_ = 0;                  // characters before the terminator
    std::unique_ptr<char16_t[]> buffer_;
};
