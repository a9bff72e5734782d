// Numbers written straight into a string, without the printf machinery:
// the writers and the item rendering do this for every item of every frame.
#pragma once

#include "engine/copy_bytes.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace btd {

template <class Out> void append_dec(Out& out, uint64_t v)
{
    // Offsets, lengths and most values are small.
    if (v < 10) {
        out.push_back(char('0' + v));
        return;
    }
    if (v < 100) {
        char two[2] = {char('0' + v / 10), char('0' + v % 10)};
        out.append(two, 2);
        return;
    }
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, size_t(r.ptr - buf));
}

template <class Out> void append_dec(Out& out, int64_t v)
{
    if (v >= 0) {
        append_dec(out, uint64_t(v));
        return;
    }
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, size_t(r.ptr - buf));
}

inline constexpr char kDigitPairs[] = "0001020304050607080910111213141516171819202122232425262728293031323334353637"
                                     "3839404142434445464748495051525354555657585960616263646566676869707172737475"
                                     "767778798081828384858687888990919293949596979899";

// The two lowercase hex digits of every byte, in one table.
struct HexPairs {
    char text[256][2];
    constexpr HexPairs() : text{}
    {
        const char digits[] = "0123456789abcdef";
        for (unsigned i = 0; i < 256; ++i) {
            text[i][0] = digits[i >> 4];
            text[i][1] = digits[i & 15];
        }
    }
};
inline constexpr HexPairs kHexPairs;

// The two hex digits of the byte `b` at `out`.
inline void put_hex_pair(char* out, unsigned char b)
{
    std::memcpy(out, kHexPairs.text[b], 2);
}

// The last two decimal digits of `v` written just before `p`, which is
// returned moved to them; `v` loses them.
template <class U> inline char* two_digits_before(char* p, U& v)
{
    unsigned two = unsigned(v % 100);
    v /= 100;
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * two, 2);
    return p;
}

// Decimal digits of the 32-bit `w` written backwards from `p`; returns where
// they start.  Inline wherever it is used.
[[gnu::always_inline]] inline char* dec_digits32_before(char* p, uint32_t w)
{
    while (w >= 100)
        p = two_digits_before(p, w);
    if (w >= 10) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * w, 2);
    } else {
        *--p = char('0' + w);
    }
    return p;
}

// Decimal digits of `v` written backwards from `end`; returns where they start.
inline char* dec_digits_before(char* end, uint64_t v)
{
    char* p = end;
    // Above 32 bits in 64-bit arithmetic; the rest (most numbers: lengths,
    // offsets, the microseconds of a time) in 32-bit, whose division by 100
    // is a shorter multiplication.
    while (v > UINT32_MAX)
        p = two_digits_before(p, v);
    return dec_digits32_before(p, uint32_t(v));
}

// `v` in decimal written from `p` on (at most 20 bytes and a sign); returns the end.
inline char* put_dec(char* p, int64_t v)
{
    uint64_t mag = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
    if (v < 0)
        *p++ = '-';
    if (mag < 10) {
        *p = char('0' + mag);
        return p + 1;
    }
    if (mag < 100) {
        std::memcpy(p, kDigitPairs + 2 * mag, 2);
        return p + 2;
    }
    char buf[24];
    char* start = dec_digits_before(buf + sizeof buf, mag);
    size_t n = size_t(buf + sizeof buf - start);
    copy_bytes(p, start, n);
    return p + n;
}

// Right-aligned in `width` columns, as "%*llu" writes it.
template <class Out> void append_dec_padded(Out& out, uint64_t v, unsigned width)
{
    char buf[32];
    char* end = buf + sizeof buf;
    std::memset(buf, ' ', sizeof buf); // the padding, for widths up to 32
    char* p = dec_digits_before(end, v);
    if (width <= sizeof buf) {
        if (p > end - width)
            p = end - width;
    } else if (size_t(end - p) < width) {
        out.append(width - size_t(end - p), ' ');
    }
    out.append(p, size_t(end - p));
}

// Hexadecimal digits of `v` written backwards from `end`, at least `digits`
// of them (at most 16); returns where they start.
inline char* hex_digits_before(char* end, uint64_t v, unsigned digits)
{
    static const char hex[] = "0123456789abcdef";
    char* p = end;
    do {
        *--p = hex[v & 15];
        v >>= 4;
    } while (v);
    while (p > end - digits)
        *--p = '0';
    return p;
}

// At least `digits` lower-case hexadecimal digits, as "%0*llx" writes them.
template <class Out> void append_hex(Out& out, uint64_t v, unsigned digits)
{
    char buf[16];
    if (digits > 16) {
        char* p = hex_digits_before(buf + 16, v, 0);
        if (size_t(buf + 16 - p) < digits)
            out.append(digits - size_t(buf + 16 - p), '0');
        out.append(p, size_t(buf + 16 - p));
        return;
    }
    char* p = hex_digits_before(buf + 16, v, digits);
    out.append(p, size_t(buf + 16 - p));
}

// "0x" and at least `digits` digits, as "0x%0*llx" writes them.
template <class Out> void append_hex_prefixed(Out& out, uint64_t v, unsigned digits)
{
    if (digits > 16) {
        out.append("0x", 2);
        append_hex(out, v, digits);
        return;
    }
    char buf[18];
    char* p = hex_digits_before(buf + 18, v, digits);
    *--p = 'x';
    *--p = '0';
    out.append(p, size_t(buf + 18 - p));
}

// Two lower-case hexadecimal digits.
template <class Out> void append_hex_byte(Out& out, unsigned b)
{
    static const char hex[] = "0123456789abcdef";
    out.push_back(hex[(b >> 4) & 15]);
    out.push_back(hex[b & 15]);
}

// Seconds with six decimals, right-aligned in `width` columns (0: no
// padding), exactly as "%*.6f" writes them.  Frame times are whole
// microseconds divided by a million: when `t` lies that close to a whole
// number of microseconds (and below some thirty years), the digits come from
// that number; anything else goes through printf.
template <class Out> void append_seconds(Out& out, double t, unsigned width = 0)
{
    if (std::fabs(t) < 1e9) {
        double scaled = t * 1e6;
        long long us = (long long)(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
        bool negative = us < 0;
        bool near = std::fabs(scaled - double(us)) < 0.25;
        if (near && (us != 0 || !std::signbit(t))) {
            unsigned long long mag = negative ? 0ULL - (unsigned long long)us : (unsigned long long)us;
            char buf[48];
            char* end = buf + sizeof buf;
            unsigned long long frac = mag % 1000000, whole = mag / 1000000;
            // Six decimals: the digits of frac + 1000000 less the leading 1.
            char* p = dec_digits_before(end, frac + 1000000) + 1;
            *--p = '.';
            p = dec_digits_before(p, whole);
            if (negative)
                *--p = '-';
            size_t n = size_t(end - p);
            if (n < width)
                out.append(width - n, ' ');
            out.append(p, n);
            return;
        }
    }
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, "%*.6f", int(width), t);
    if (n > 0)
        out.append(buf, size_t(n) < sizeof buf ? size_t(n) : sizeof buf - 1);
}

} // namespace btd
