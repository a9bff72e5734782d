// Copies of a few bytes, the most common length in the writers and the
// formatter (literals, digits, names): up to 16 bytes as two overlapping
// loads and stores instead of a call.  Runs of one byte (padding) are as
// short, and are written in a loop below 17.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace btd {

inline void copy_bytes(char* d, const char* s, size_t n)
{
    if (n > 16) {
        std::memcpy(d, s, n);
    } else if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        std::memcpy(d, &a, 8);
        std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(d, &a, 4);
        std::memcpy(d + n - 4, &b, 4);
    } else if (n) {
        d[0] = s[0];
        d[n / 2] = s[n / 2];
        d[n - 1] = s[n - 1];
    }
}

inline void fill_bytes(char* d, char c, size_t n)
{
    if (n > 16)
        std::memset(d, c, n);
    else
        for (size_t i = 0; i < n; ++i)
            d[i] = c;
}

} // namespace btd
