// printf-style formatting without the stdio machinery for the common
// conversions.  The output goes through a small sink that counts every
// character (the return value is the length of the whole text, as vsnprintf
// gives it) and stores those that fit.
#include "engine/format.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/types.h>

namespace btd {
namespace {

struct Sink {
    char* buf;
    size_t cap; // characters that may be stored, the terminator excluded
    size_t len = 0;

    void put(char c)
    {
        if (len < cap)
            buf[len] = c;
        ++len;
    }
    void put(const char* s, size_t n)
    {
        if (len < cap) {
            size_t room = cap - len;
            std::memcpy(buf + len, s, n < room ? n : room);
        }
        len += n;
    }
    void fill(char c, size_t n)
    {
        if (len < cap) {
            size_t room = cap - len;
            size_t k = n < room ? n : room;
            if (k > 16)
                std::memset(buf + len, c, k);
            else
                for (size_t i = 0; i < k; ++i)
                    buf[len + i] = c;
        }
        len += n;
    }
};

enum Length { L_NONE, L_HH, L_H, L_L, L_LL, L_Z, L_J, L_T, L_BIGL };

struct Conversion {
    bool minus = false, plus = false, space = false, hash = false, zero = false;
    int width = 0;
    int precision = -1;
    Length length = L_NONE;
    char conv = 0;
};

// Rebuilds one conversion ("%-08.3lx") for snprintf.
void conversion_text(const Conversion& s, char* out)
{
    char* p = out;
    *p++ = '%';
    if (s.minus)
        *p++ = '-';
    if (s.plus)
        *p++ = '+';
    if (s.space)
        *p++ = ' ';
    if (s.hash)
        *p++ = '#';
    if (s.zero)
        *p++ = '0';
    if (s.width)
        p += std::sprintf(p, "%d", s.width);
    if (s.precision >= 0)
        p += std::sprintf(p, ".%d", s.precision);
    static const char* const lengths[] = {"", "hh", "h", "l", "ll", "z", "j", "t", "L"};
    for (const char* l = lengths[s.length]; *l; ++l)
        *p++ = *l;
    *p++ = s.conv;
    *p = '\0';
}

// One conversion through snprintf, for the rare cases.
template <class T> void via_printf(Sink& out, const Conversion& s, T value)
{
    char text[48];
    conversion_text(s, text);
    char small[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::snprintf(small, sizeof small, text, value);
    if (n < 0)
        return;
    if (size_t(n) < sizeof small) {
        out.put(small, size_t(n));
        return;
    }
    char* big = new char[size_t(n) + 1];
    std::snprintf(big, size_t(n) + 1, text, value);
#pragma GCC diagnostic pop
    out.put(big, size_t(n));
    delete[] big;
}

void put_integer(Sink& out, const Conversion& s, unsigned long long mag, bool negative)
{
    char digits[72];
    char* end = digits + sizeof digits;
    char* p = end;
    unsigned base = s.conv == 'x' || s.conv == 'X' ? 16 : s.conv == 'o' ? 8 : 10;
    const char* set = s.conv == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    // Each base by its own loop: a constant divisor is a multiplication or a shift.
    if (base == 10)
        for (unsigned long long v = mag; v; v /= 10)
            *--p = char('0' + v % 10);
    else if (base == 16)
        for (unsigned long long v = mag; v; v >>= 4)
            *--p = set[v & 15];
    else
        for (unsigned long long v = mag; v; v >>= 3)
            *--p = char('0' + (v & 7));
    size_t ndig = size_t(end - p);
    if (s.precision < 0 && !s.width && !s.plus && !s.space && !s.hash) {
        // The plain conversion ("%d", "%u", "%x"): a sign and the digits.
        if (negative && (s.conv == 'd' || s.conv == 'i'))
            out.put('-');
        if (ndig == 0)
            out.put('0');
        else
            out.put(p, ndig);
        return;
    }
    // Precision: the least number of digits; a zero with precision 0 has none.
    size_t prec = s.precision < 0 ? 1 : size_t(s.precision);
    size_t zeros = ndig < prec ? prec - ndig : 0;
    if (base == 8 && s.hash && zeros == 0 && (ndig == 0 || *p != '0'))
        zeros = 1; // the alternate form of octal starts with a zero
    char sign = 0;
    bool is_signed = s.conv == 'd' || s.conv == 'i';
    if (is_signed)
        sign = negative ? '-' : s.plus ? '+' : s.space ? ' ' : 0;
    const char* prefix = (base == 16 && s.hash && mag) ? (s.conv == 'X' ? "0X" : "0x") : "";
    size_t plen = std::strlen(prefix);
    size_t body = (sign ? 1 : 0) + plen + zeros + ndig;
    size_t width = size_t(s.width);
    size_t pad = body < width ? width - body : 0;
    if (s.zero && !s.minus && s.precision < 0) {
        zeros += pad;
        pad = 0;
    }
    if (!s.minus)
        out.fill(' ', pad);
    if (sign)
        out.put(sign);
    out.put(prefix, plen);
    out.fill('0', zeros);
    out.put(p, ndig);
    if (s.minus)
        out.fill(' ', pad);
}

void put_padded(Sink& out, const Conversion& s, const char* text, size_t n)
{
    size_t width = size_t(s.width);
    size_t pad = n < width ? width - n : 0;
    if (!s.minus)
        out.fill(' ', pad);
    out.put(text, n);
    if (s.minus)
        out.fill(' ', pad);
}

// "%.Nf" for the values frame times and rates give: when `v` times 10^N
// lies within a quarter of a whole number (and is not too large for the
// product to be exact enough), that number's digits are what printf writes;
// false otherwise, and printf does it.
bool put_fixed(Sink& out, const Conversion& s, double v)
{
    static const double scale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    int prec = s.precision < 0 ? 6 : s.precision;
    if (prec > 9 || s.hash || s.zero || !(v == v))
        return false;
    double scaled = v * scale[prec];
    if (!(scaled > -1e15 && scaled < 1e15))
        return false;
    long long r = (long long)(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    double diff = scaled - double(r);
    if (diff > 0.25 || diff < -0.25 || (r == 0 && std::signbit(v)))
        return false;
    bool negative = r < 0;
    unsigned long long mag = negative ? 0ULL - (unsigned long long)r : (unsigned long long)r;
    char buf[48];
    char* end = buf + sizeof buf;
    char* p = end;
    for (int i = 0; i < prec; ++i) {
        *--p = char('0' + mag % 10);
        mag /= 10;
    }
    if (prec)
        *--p = '.';
    do {
        *--p = char('0' + mag % 10);
        mag /= 10;
    } while (mag);
    if (negative)
        *--p = '-';
    else if (s.plus)
        *--p = '+';
    else if (s.space)
        *--p = ' ';
    put_padded(out, s, p, size_t(end - p));
    return true;
}

} // namespace

int vformat(char* buf, size_t cap, const char* fmt, va_list ap)
{
    // Anything not done here (wide characters, %n, %m, positional
    // arguments, unusual shapes) starts over in vsnprintf with the
    // arguments from the beginning.
    va_list start;
    va_copy(start, ap);
    Sink out{buf, cap ? cap - 1 : 0};
    const char* p = fmt;
    while (*p) {
        const char* pct = strchrnul(p, '%');
        out.put(p, size_t(pct - p));
        if (!*pct)
            break;
        p = pct + 1;
        Conversion s;
        for (;; ++p) {
            if (*p == '-')
                s.minus = true;
            else if (*p == '+')
                s.plus = true;
            else if (*p == ' ')
                s.space = true;
            else if (*p == '#')
                s.hash = true;
            else if (*p == '0')
                s.zero = true;
            else
                break;
        }
        if (*p == '*') {
            int w = va_arg(ap, int);
            if (w < 0) {
                s.minus = true;
                w = w == INT_MIN ? INT_MAX : -w;
            }
            s.width = w;
            ++p;
        } else {
            while (*p >= '0' && *p <= '9')
                s.width = s.width * 10 + (*p++ - '0');
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                int pr = va_arg(ap, int);
                s.precision = pr < 0 ? -1 : pr;
                ++p;
            } else {
                s.precision = 0;
                while (*p >= '0' && *p <= '9')
                    s.precision = s.precision * 10 + (*p++ - '0');
            }
        }
        switch (*p) {
        case 'h':
            s.length = p[1] == 'h' ? L_HH : L_H;
            p += p[1] == 'h' ? 2 : 1;
            break;
        case 'l':
            s.length = p[1] == 'l' ? L_LL : L_L;
            p += p[1] == 'l' ? 2 : 1;
            break;
        case 'z': s.length = L_Z; ++p; break;
        case 'j': s.length = L_J; ++p; break;
        case 't': s.length = L_T; ++p; break;
        case 'L': s.length = L_BIGL; ++p; break;
        default: break;
        }
        s.conv = *p++;
        switch (s.conv) {
        case '%':
            if (p - pct != 2)
                goto fallback; // "%5%" and the like
            out.put('%');
            break;
        case 'd':
        case 'i': {
            long long v;
            switch (s.length) {
            case L_HH: v = (signed char)va_arg(ap, int); break;
            case L_H: v = (short)va_arg(ap, int); break;
            case L_L: v = va_arg(ap, long); break;
            case L_LL: case L_BIGL: v = va_arg(ap, long long); break;
            case L_Z: v = va_arg(ap, ssize_t); break;
            case L_J: v = va_arg(ap, intmax_t); break;
            case L_T: v = va_arg(ap, ptrdiff_t); break;
            default: v = va_arg(ap, int); break;
            }
            unsigned long long mag = v < 0 ? 0ULL - (unsigned long long)v : (unsigned long long)v;
            put_integer(out, s, mag, v < 0);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            unsigned long long v;
            switch (s.length) {
            case L_HH: v = (unsigned char)va_arg(ap, unsigned); break;
            case L_H: v = (unsigned short)va_arg(ap, unsigned); break;
            case L_L: v = va_arg(ap, unsigned long); break;
            case L_LL: case L_BIGL: v = va_arg(ap, unsigned long long); break;
            case L_Z: v = va_arg(ap, size_t); break;
            case L_J: v = va_arg(ap, uintmax_t); break;
            case L_T: v = (unsigned long long)va_arg(ap, ptrdiff_t); break;
            default: v = va_arg(ap, unsigned); break;
            }
            put_integer(out, s, v, false);
            break;
        }
        case 'c': {
            if (s.length == L_L)
                goto fallback;
            int c = va_arg(ap, int);
            if (s.zero) {
                via_printf(out, s, c);
                break;
            }
            char ch = char(c);
            put_padded(out, s, &ch, 1);
            break;
        }
        case 's': {
            if (s.length == L_L)
                goto fallback;
            const char* str = va_arg(ap, const char*);
            if (!str || s.zero) {
                via_printf(out, s, str);
                break;
            }
            size_t n = s.precision < 0 ? std::strlen(str) : strnlen(str, size_t(s.precision));
            put_padded(out, s, str, n);
            break;
        }
        case 'p':
            via_printf(out, s, va_arg(ap, void*));
            break;
        case 'f':
            if (s.length == L_BIGL) {
                via_printf(out, s, va_arg(ap, long double));
            } else {
                double v = va_arg(ap, double);
                if (!put_fixed(out, s, v))
                    via_printf(out, s, v);
            }
            break;
        case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
            if (s.length == L_BIGL)
                via_printf(out, s, va_arg(ap, long double));
            else
                via_printf(out, s, va_arg(ap, double));
            break;
        default:
            goto fallback;
        }
    }
    va_end(start);
    if (cap)
        buf[out.len < out.cap ? out.len : out.cap] = '\0';
    return out.len > size_t(INT_MAX) ? -1 : int(out.len);

fallback:
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::vsnprintf(buf, cap, fmt, start);
#pragma GCC diagnostic pop
    va_end(start);
    return n;
}

int format(char* buf, size_t cap, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = vformat(buf, cap, fmt, ap);
    va_end(ap);
    return n;
}

} // namespace btd
