#pragma once
// Splits a fuzzer's bytes into the arguments of one call.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "host/text.hpp"

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool flag() { return (byte() & 1) != 0; }

    int small_int(int low, int high) { return low + byte() % (high - low + 1); }

    // A text of at most max_length bytes, its length taken from the input.
    Text text(std::size_t max_length)
    {
        // The length byte is taken first: at_ moves past it.
        const std::size_t wanted = byte() % (max_length + 1);
        const std::size_t n = std::min(wanted, size_ - at_);
        Text t(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return t;
    }

    Text rest()
    {
        Text t(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
        at_ = size_;
        return t;
    }

private:
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};
