// Rendering an item as the writers show it, for any output that takes
// append(const char*, size_t), append(size_t, char), push_back(char) and
// += of a string: std::string, and the writers' own buffer.  Kept in a
// header so that the writers' calls are inlined.
#pragma once

#include "engine/engine.h"
#include "engine/numfmt.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace btd {

// The text of `val` in a value table (Latin-1), or null.  Thread-safe.
const char* value_text(guint32 val, const value_string* vs);
// Length of each registered field's label, by field index.
extern const uint16_t* g_field_name_len;
extern header_field_info* const* g_field_table;
extern int g_field_total;

template <class Out> void append_name(Out& out, const header_field_info* h)
{
    // The length kept at registration, for a field of the registry.
    if (unsigned(h->id) < unsigned(g_field_total) && g_field_table[h->id] == h)
        out.append(h->name, g_field_name_len[h->id]);
    else if (h->name)
        out.append(h->name, std::strlen(h->name));
}

// "Label: "
template <class Out> void append_label(Out& out, const header_field_info* h)
{
    append_name(out, h);
    out.append(": ", 2);
}

template <class Out> void append_latin1(Out& out, const char* s)
{
    while (*s) {
        // ASCII runs in one go.
        const char* run = s;
        while (*s && static_cast<unsigned char>(*s) < 0x80)
            ++s;
        out.append(run, size_t(s - run));
        if (!*s)
            break;
        unsigned char c = static_cast<unsigned char>(*s++);
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

template <class Out> void append_hex_escape(Out& out, unsigned char c)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
}

// Length of the valid UTF-8 sequence at p (at most n bytes), 0 if invalid.
inline size_t utf8_sequence(const unsigned char* p, size_t n)
{
    unsigned char c = p[0];
    size_t len;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (n < len)
        return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0; // overlong or out of range
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return 0; // surrogates
    if (cp >= 0x80 && cp <= 0x9F)
        return 0; // C1 controls
    return len;
}

// Whether all eight bytes of `w` are printable ASCII (0x20 to 0x7E).
inline bool printable8(uint64_t w)
{
    constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    uint64_t below = (w - ones * 0x20) & ~w & highs; // some byte below 0x20
    uint64_t above = ((w + ones) | w) & highs;       // some byte above 0x7E
    return !(below | above);
}

#if defined(__SSE2__)
// Where a byte that is not printable ASCII stands among 16 at `p`, as a mask
// of their positions: 0x20 to 0x7E move to -128 to -34 when 0x60 is added,
// every other byte lands above.
inline unsigned unprintable16(const unsigned char* p)
{
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i moved = _mm_add_epi8(v, _mm_set1_epi8(0x60));
    return unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(moved, _mm_set1_epi8(-34))));
}

// Where the first byte that `flags16` marks (a bit per byte of the 16 at its
// argument) stands among the `n` (at least 16) at `p`, or `n`: 16 bytes at a
// time, the last block that would run past the end read ending at the end,
// over bytes already taken.  The scans of the writers share it.
template <class Flags16> inline size_t first_flagged(const char* p, size_t n, Flags16 flags16)
{
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
        if (unsigned bad = flags16(p + i))
            return i + unsigned(__builtin_ctz(bad));
    if (i == n)
        return n;
    // Bytes before i are clear: the first one marked is at i or later.
    unsigned bad = flags16(p + n - 16);
    return bad ? n - 16 + unsigned(__builtin_ctz(bad)) : n;
}
#endif

// Whether some byte of `w` is a backslash, which packet text escapes too.
inline bool has_backslash8(uint64_t w)
{
    constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    uint64_t x = w ^ (ones * '\\');
    return (x - ones) & ~x & highs;
}

// Length of the run of printable ASCII but the backslash that `p` starts with.  Texts are
// taken 16 bytes at a time (8 without SSE2); the last block that would run
// past the end is read ending at the end instead, over bytes already taken,
// so that the common text that needs no escape is checked without a byte
// loop.
inline size_t printable_run(const unsigned char* p, size_t n)
{
    size_t i = 0;
#if defined(__SSE2__)
    if (n >= 16)
        return first_flagged(reinterpret_cast<const char*>(p), n, [](const char* q) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            unsigned backslashes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
            return unprintable16(reinterpret_cast<const unsigned char*>(q)) | backslashes;
        });
#endif
    uint64_t w;
    for (; i + 8 <= n; i += 8) {
        std::memcpy(&w, p + i, 8);
        if (!printable8(w) || has_backslash8(w))
            break;
    }
    if (i + 8 > n && n >= 8) {
        std::memcpy(&w, p + n - 8, 8);
        if (printable8(w) && !has_backslash8(w))
            return n;
    }
    while (i < n && p[i] >= 0x20 && p[i] < 0x7F && p[i] != '\\')
        ++i;
    return i;
}

// Whether the valid three-byte sequence at `p` is a Unicode bidirectional
// control (U+202A to U+202E, U+2066 to U+2069), which could make one text
// pass as another; its code point in `cp`.
inline bool bidi_control(const unsigned char* p, unsigned& cp)
{
    if (p[0] != 0xE2)
        return false;
    cp = 0x2000u | unsigned(p[1] & 0x3F) << 6 | unsigned(p[2] & 0x3F);
    return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

// Packet text as it is written: valid UTF-8 as it is, but control
// characters and invalid bytes as \xNN, a backslash as \\ (so that the
// escapes can be told from the text) and bidirectional controls as \uNNNN.
template <class Out> void append_escaped(Out& out, const char* s, size_t n)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    // Most texts need no escape at all: one copy.
    size_t i = printable_run(p, n);
    out.append(s, i);
    while (i < n) {
        unsigned char c = p[i];
        if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (c >= 0x20 && c < 0x7F) {
            size_t run = printable_run(p + i, n - i);
            out.append(s + i, run);
            i += run;
        } else if (c >= 0x80) {
            size_t len = utf8_sequence(p + i, n - i);
            unsigned cp;
            if (len == 3 && bidi_control(p + i, cp)) {
                static const char digits[] = "0123456789abcdef";
                out += "\\u";
                for (int shift = 12; shift >= 0; shift -= 4)
                    out.push_back(digits[(cp >> shift) & 15]);
                i += len;
            } else if (len) {
                out.append(s + i, len);
                i += len;
            } else {
                append_hex_escape(out, c);
                ++i;
            }
        } else {
            append_hex_escape(out, c);
            ++i;
        }
    }
}

template <class Out> void append_escaped(Out& out, std::string_view s)
{
    append_escaped(out, s.data(), s.size());
}

// ---- rendering -------------------------------------------------------------

inline unsigned field_bits(const header_field_info* h, const proto_node* n)
{
    switch (h->type) {
    case FT_UINT8:
    case FT_INT8:
        return 8;
    case FT_UINT16:
    case FT_INT16:
        return 16;
    case FT_UINT24:
    case FT_INT24:
        return 24;
    case FT_UINT32:
    case FT_INT32:
        return 32;
    case FT_BOOLEAN:
        if (h->display > 0 && h->display <= 32)
            return unsigned(h->display);
        return n->length > 0 && n->length <= 4 ? unsigned(n->length) * 8 : 32;
    default:
        return 0;
    }
}

inline bool item_masked(const proto_node* n)
{
    return n->hfi && n->hfi->bitmask && field_bits(n->hfi, n) > 0 && !n->text;
}

inline unsigned hex_digits(const header_field_info* h, const proto_node* n)
{
    if (h->bitmask) {
        uint32_t m = h->bitmask >> __builtin_ctz(h->bitmask);
        unsigned bits = 32 - __builtin_clz(m);
        return (bits + 3) / 4;
    }
    return field_bits(h, n) / 4;
}

template <class Out> void append_number(Out& out, const header_field_info* h, const proto_node* n)
{
    bool is_signed = h->type >= FT_INT8 && h->type <= FT_INT32;
    if (h->display == BASE_HEX) {
        uint64_t raw = uint64_t(n->value);
        unsigned bits = field_bits(h, n);
        if (h->bitmask) {
            uint32_t m = h->bitmask >> __builtin_ctz(h->bitmask);
            bits = 32 - __builtin_clz(m);
        }
        if (bits < 64)
            raw &= (uint64_t(1) << bits) - 1; // signed values show their raw bits
        append_hex_prefixed(out, raw, hex_digits(h, n));
    } else if (is_signed) {
        append_dec(out, int64_t(n->value));
    } else {
        append_dec(out, uint64_t(n->value));
    }
}

template <class Out> void append_hex_bytes(Out& out, const guint8* p, int len)
{
    char buf[128];
    for (int at = 0; at < len;) {
        int n = len - at < 64 ? len - at : 64;
        for (int i = 0; i < n; ++i)
            put_hex_pair(buf + 2 * i, p[at + i]);
        out.append(buf, size_t(n) * 2);
        at += n;
    }
}

// A Bluetooth device address: its bytes last to first, as people write it.
template <class Out> void append_bd_addr(Out& out, const guint8* p, int len)
{
    char buf[18];
    size_t k = 0;
    for (int at = len - 1; at >= 0 && k + 3 <= sizeof buf; --at) {
        if (k)
            buf[k++] = ':';
        put_hex_pair(buf + k, p[at]);
        k += 2;
    }
    out.append(buf, k);
}

template <class Out> void append_ether(Out& out, const guint8* p, int len)
{
    char buf[96]; // 32 bytes a time
    for (int at = 0; at < len;) {
        size_t k = 0;
        for (int end = len - at < 32 ? len : at + 32; at < end; ++at) {
            if (at)
                buf[k++] = ':';
            put_hex_pair(buf + k, p[at]);
            k += 2;
        }
        out.append(buf, k);
    }
}

template <class Out> void append_string_value(Out& out, const proto_node* n)
{
    size_t len = size_t(n->bytes_len);
    if (n->hfi->type == FT_STRINGZ) {
        const void* z = std::memchr(n->bytes, 0, len);
        if (z)
            len = size_t(static_cast<const guint8*>(z) - n->bytes);
    }
    append_escaped(out, reinterpret_cast<const char*>(n->bytes), len);
}

template <class Out> void put_item_value(Out& out, const proto_node* n)
{
    const header_field_info* h = n->hfi;
    if (!h)
        return;
    switch (h->type) {
    case FT_NONE:
    case FT_PROTOCOL:
        return;
    case FT_BOOLEAN:
        out += n->value ? "True" : "False";
        return;
    case FT_ETHER:
        append_ether(out, n->bytes, n->bytes_len);
        return;
    case FT_BDADDR:
        append_bd_addr(out, n->bytes, n->bytes_len);
        return;
    case FT_BYTES:
        append_hex_bytes(out, n->bytes, n->bytes_len);
        return;
    case FT_STRING:
    case FT_STRINGZ:
        append_string_value(out, n);
        return;
    default:
        append_number(out, h, n);
        return;
    }
}

// The item's text before any appended text: its own text, or what its field
// and value give.
template <class Out> void put_item_own_text(Out& out, const proto_node* n)
{
    const header_field_info* h = n->hfi;
    if (n->text) {
        append_escaped(out, n->text, n->text_len);
    } else if (h) {
        switch (h->type) {
        case FT_PROTOCOL:
        case FT_NONE:
            append_name(out, h);
            break;
        case FT_BOOLEAN:
            append_label(out, h);
            out += n->value ? "True" : "False";
            break;
        case FT_BYTES:
            append_label(out, h);
            if (n->bytes_len == 0)
                out += "<none>";
            else
                append_hex_bytes(out, n->bytes, n->bytes_len);
            break;
        case FT_ETHER:
        case FT_BDADDR:
        case FT_STRING:
        case FT_STRINGZ:
            append_label(out, h);
            put_item_value(out, n);
            break;
        default: {
            append_label(out, h);
            const value_string* vs = static_cast<const value_string*>(h->strings);
            if (vs) {
                const char* row = value_text(guint32(n->value), vs);
                if (row)
                    append_latin1(out, row);
                else
                    out += "Unknown";
                out += " (";
                append_number(out, h, n);
                out += ")";
            } else {
                append_number(out, h, n);
            }
            break;
        }
        }
    }
}

template <class Out> void put_item_text(Out& out, const proto_node* n)
{
    put_item_own_text(out, n);
    if (n->appended)
        append_escaped(out, n->appended, n->appended_len);
}

// The four characters of a group of the bit pattern, by the group's mask
// nibble (high four bits of the index) and value nibble: '.' where the mask
// has no bit, else the value's bit.  The pattern is made a group at a time
// from this table rather than bit by bit.
struct BitGroups {
    char text[256][4];
    constexpr BitGroups() : text{}
    {
        for (unsigned i = 0; i < 256; ++i)
            for (unsigned b = 0; b < 4; ++b) {
                unsigned bit = 3 - b, m = i >> 4, v = i & 15;
                text[i][b] = (m >> bit) & 1 ? ((v >> bit) & 1 ? '1' : '0') : '.';
            }
    }
};
inline constexpr BitGroups kBitGroups;

template <class Out> void put_item_bits(Out& out, const proto_node* n)
{
    if (!item_masked(n))
        return;
    unsigned bits = field_bits(n->hfi, n); // 1 to 32
    uint32_t mask = n->hfi->bitmask;
    // The raw bits of the item: the value shifted back into place.
    uint32_t shifted = uint32_t(n->value) << __builtin_ctz(mask);
    if (n->hfi->type == FT_BOOLEAN)
        shifted = n->value ? mask : 0;
    // Groups of four are counted from the top bit; a width that is not a
    // multiple of four leaves the last group short.  Mask and value move up
    // by the missing bits so that every group is a whole nibble.
    unsigned pad = (4 - bits % 4) % 4;
    uint64_t m = uint64_t(mask) << pad, v = uint64_t(shifted) << pad;
    char buf[40]; // 8 groups of 4 and a blank after each
    size_t k = 0;
    for (unsigned g = (bits + pad) / 4; g-- > 0;) {
        unsigned at = unsigned((m >> (4 * g)) & 15) << 4 | unsigned((v >> (4 * g)) & 15);
        std::memcpy(buf + k, kBitGroups.text[at], 4);
        buf[k + 4] = ' ';
        k += 5;
    }
    out.append(buf, k - 1 - pad);
}

} // namespace btd
