// printf-style formatting without the stdio machinery for the common
// conversions.  The output goes through a small sink that counts every
// character (the return value is the length of the whole text, as vsnprintf
// gives it) and stores those that fit.
//
// A format is first cut into steps (a literal run and the conversion after
// it), then the steps are run over the arguments.  Decoders pass the same
// literal formats millions of times, so the steps of a format are kept in a
// per-thread cache keyed by the format's address: a hit is checked against a
// copy of the format's text, so a format that changed in place (a buffer
// reused for another text) is cut again, never run with stale steps.
#include "engine/format.h"
#include "engine/copy_bytes.h"
#include "engine/numfmt.h"

#include "engine/arena.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <link.h>
#include <sys/types.h>

namespace btd {
namespace {


// Where the text goes: [pos, end) is the room left for characters (the
// terminator's byte is not part of it); characters past it are counted.
struct Sink {
    char* pos;
    char* end;
    size_t lost = 0;   // characters that did not fit
    bool zero = false; // a zero byte was written (a %c of 0)

    size_t room() const { return size_t(end - pos); }
    void put(char c)
    {
        if (pos != end)
            *pos++ = c;
        else
            ++lost;
    }
    void put(const char* s, size_t n)
    {
        if (n <= room()) {
            copy_bytes(pos, s, n);
            pos += n;
        } else {
            put_cut(s, n);
        }
    }
    [[gnu::noinline]] void put_cut(const char* s, size_t n)
    {
        size_t k = room();
        copy_bytes(pos, s, k);
        pos += k;
        lost += n - k;
    }
    void fill(char c, size_t n)
    {
        size_t k = n < room() ? n : room();
        fill_bytes(pos, c, k);
        pos += k;
        lost += n - k;
    }
};

enum Length : uint8_t { L_NONE, L_HH, L_H, L_L, L_LL, L_Z, L_J, L_T, L_BIGL };

struct Conversion {
    int width = 0;
    int precision = -1;
    Length length = L_NONE;
    char conv = 0;
    bool minus = false, plus = false, space = false, hash = false, zero = false;
};

// What a step does after its literal run.
enum Kind : uint8_t {
    K_LITERAL,   // nothing (the end of the format, or the '%' of "%%" ends the run)
    K_SIGNED,    // d i
    K_UNSIGNED,  // u x X o
    K_DEC_PLAIN, // "%d" "%i": no flags, width, precision or length
    K_UNS_PLAIN, // "%u"
    K_HEX_PLAIN, // "%x"
    K_CHAR,      // c
    K_STRING,    // s
    K_STR_PLAIN, // "%s"
    K_POINTER,   // p
    K_FIXED,     // f
    K_REAL,      // F e E g G a A
    K_LONG_REAL, // any of f F e E g G a A with L
};

struct Step {
    Conversion conv;
    uint16_t lit_off; // the literal run before the conversion, in the format's text
    uint16_t lit_len;
    Kind kind;
    bool star_width;     // the width is an argument
    bool star_precision; // so is the precision
};

// A format cut into steps: a step per conversion (and per "%%"), and one for
// the literal run at the end.  Longer formats, or ones with more steps, are
// not cut: vsnprintf writes them.
constexpr size_t kMaxFormat = 255;
constexpr size_t kMaxSteps = 16;
// Widths and precisions written in the format above this go to vsnprintf.
constexpr int kMaxField = 4096;

struct Program {
    Step steps[kMaxSteps];
    size_t count = 0;
    size_t text_len = 0; // the format's length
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
template <class T> [[gnu::noinline]] void via_printf(Sink& out, const Conversion& s, T value)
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

// The decimal digits of `v`, written backwards so that they end at `end`;
// returns the first.  Zero has no digits (callers decide how it shows).
inline char* dec_digits(char* end, unsigned long long v)
{
    return v ? dec_digits_before(end, v) : end;
}

inline char* hex_digits(char* end, unsigned long long v, const char* set)
{
    for (; v; v >>= 4)
        *--end = set[v & 15];
    return end;
}

// "%d", "%u", "%x": the digits (zero as "0") and a sign, written backwards
// so that they end at `end`; returns the first.
inline char* plain_dec(char* end, unsigned long long mag, bool negative)
{
    char* p = mag ? dec_digits(end, mag) : end - 1;
    if (!mag)
        *p = '0';
    if (negative)
        *--p = '-';
    return p;
}

inline char* plain_hex(char* end, unsigned long long v)
{
    char* p = v ? hex_digits(end, v, "0123456789abcdef") : end - 1;
    if (!v)
        *p = '0';
    return p;
}

void put_integer(Sink& out, const Conversion& s, unsigned long long mag, bool negative)
{
    char digits[72];
    char* end = digits + sizeof digits;
    char* p = end;
    unsigned base = s.conv == 'x' || s.conv == 'X' ? 16 : s.conv == 'o' ? 8 : 10;
    // Each base by its own loop: a constant divisor is a multiplication or a shift.
    if (base == 10)
        p = dec_digits(end, mag);
    else if (base == 16)
        p = hex_digits(end, mag, s.conv == 'X' ? "0123456789ABCDEF" : "0123456789abcdef");
    else
        for (unsigned long long v = mag; v; v >>= 3)
            *--p = char('0' + (v & 7));
    size_t ndig = size_t(end - p);
    if (s.precision < 0 && !s.width && !s.plus && !s.space && !s.hash) {
        // The plain conversion with a length ("%ld", "%hx"): a sign and the digits.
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

// ---- cutting a format into steps --------------------------------------------

// The kind of the conversion `s`, or false when vsnprintf must write the
// whole format (wide characters, %n, %m, positional arguments, "%5%", an
// unknown conversion).
bool conversion_kind(const Step& step, Kind& kind)
{
    const Conversion& s = step.conv;
    bool plain = !s.minus && !s.plus && !s.space && !s.hash && !s.zero && !s.width && s.precision < 0 &&
                 !step.star_width && !step.star_precision;
    switch (s.conv) {
    case 'd':
    case 'i':
        kind = plain && s.length == L_NONE ? K_DEC_PLAIN : K_SIGNED;
        return true;
    case 'u':
        kind = plain && s.length == L_NONE ? K_UNS_PLAIN : K_UNSIGNED;
        return true;
    case 'x':
        kind = plain && s.length == L_NONE ? K_HEX_PLAIN : K_UNSIGNED;
        return true;
    case 'X':
    case 'o':
        kind = K_UNSIGNED;
        return true;
    case 'c':
        kind = K_CHAR;
        return s.length != L_L;
    case 's':
        kind = plain ? K_STR_PLAIN : K_STRING;
        return s.length != L_L;
    case 'p':
        kind = K_POINTER;
        return true;
    case 'f':
        kind = s.length == L_BIGL ? K_LONG_REAL : K_FIXED;
        return true;
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        kind = s.length == L_BIGL ? K_LONG_REAL : K_REAL;
        return true;
    default:
        return false;
    }
}

// Reads one conversion from just after its '%'; returns what follows it, or
// null when it is not one done here.  Stops at the format's end.
const char* parse_conversion(const char* p, Step& step)
{
    Conversion& s = step.conv;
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
        step.star_width = true;
        ++p;
    } else {
        while (*p >= '0' && *p <= '9') {
            s.width = s.width * 10 + (*p++ - '0');
            if (s.width > kMaxField)
                return nullptr;
        }
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            step.star_precision = true;
            ++p;
        } else {
            s.precision = 0;
            while (*p >= '0' && *p <= '9') {
                s.precision = s.precision * 10 + (*p++ - '0');
                if (s.precision > kMaxField)
                    return nullptr;
            }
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
    s.conv = *p;
    if (!*p || !conversion_kind(step, step.kind))
        return nullptr;
    return p + 1;
}

// Cuts `fmt` into steps; false when it is too long, has too many
// conversions, or has one that only vsnprintf does.
bool compile(const char* fmt, Program& prog)
{
    const char* p = fmt;
    for (;;) {
        if (prog.count == kMaxSteps)
            return false;
        const char* pct = strchrnul(p, '%');
        if (size_t(pct - fmt) > kMaxFormat)
            return false;
        Step& step = prog.steps[prog.count++];
        step = Step{};
        step.lit_off = uint16_t(p - fmt);
        step.lit_len = uint16_t(pct - p);
        step.kind = K_LITERAL;
        if (!*pct) {
            prog.text_len = size_t(pct - fmt);
            return true;
        }
        if (pct[1] == '%') {
            // "%%": the run takes the first '%', the next run starts after the second.
            ++step.lit_len;
            p = pct + 2;
            continue;
        }
        p = parse_conversion(pct + 1, step);
        if (!p)
            return false;
    }
}

// ---- running the steps ------------------------------------------------------

// The arguments, passed by reference to the step functions (a va_list
// parameter cannot be).
struct Args {
    va_list ap;
};

void run_conversion(Sink& out, const Step& step, Args& args)
{
    va_list& ap = args.ap;
    Conversion s = step.conv;
    if (step.star_width) {
        int w = va_arg(ap, int);
        if (w < 0) {
            s.minus = true;
            w = w == INT_MIN ? INT_MAX : -w;
        }
        s.width = w;
    }
    if (step.star_precision) {
        int pr = va_arg(ap, int);
        s.precision = pr < 0 ? -1 : pr;
    }
    switch (step.kind) {
    case K_SIGNED: {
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
    case K_UNSIGNED: {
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
    case K_CHAR: {
        int c = va_arg(ap, int);
        if (char(c) == '\0')
            out.zero = true;
        if (s.zero) {
            via_printf(out, s, c);
            break;
        }
        char ch = char(c);
        put_padded(out, s, &ch, 1);
        break;
    }
    case K_STRING:
    case K_STR_PLAIN: {
        const char* str = va_arg(ap, const char*);
        if (!str || s.zero) {
            via_printf(out, s, str);
            break;
        }
        size_t n = s.precision < 0 ? std::strlen(str) : strnlen(str, size_t(s.precision));
        put_padded(out, s, str, n);
        break;
    }
    case K_POINTER:
        via_printf(out, s, va_arg(ap, void*));
        break;
    case K_FIXED: {
        double v = va_arg(ap, double);
        if (!put_fixed(out, s, v))
            via_printf(out, s, v);
        break;
    }
    case K_REAL:
        via_printf(out, s, va_arg(ap, double));
        break;
    case K_LONG_REAL:
        via_printf(out, s, va_arg(ap, long double));
        break;
    default:
        break;
    }
}

// Runs the steps over `text` (the format's text) and the arguments.  The
// output position stays in a local while the literal runs and the plain
// conversions are written (a byte store through `out` could change `out`
// itself, so it would be read again after every one); the other
// conversions take `out` as it is at that point.
[[gnu::always_inline]] inline void run(Sink& out, const Step* steps, size_t count, const char* text, Args& args)
{
    va_list& ap = args.ap;
    char* pos = out.pos;
    char* const end = out.end;
    auto put = [&](const char* s, size_t n) {
        if (n <= size_t(end - pos)) {
            copy_bytes(pos, s, n);
            pos += n;
        } else {
            out.pos = pos;
            out.put_cut(s, n);
            pos = out.pos;
        }
    };
    for (const Step* step = steps; step != steps + count; ++step) {
        put(text + step->lit_off, step->lit_len);
        char digits[24];
        char* const dend = digits + sizeof digits;
        switch (step->kind) {
        case K_LITERAL:
            break;
        case K_DEC_PLAIN: {
            int v = va_arg(ap, int);
            char* p = plain_dec(dend, v < 0 ? 0U - unsigned(v) : unsigned(v), v < 0);
            put(p, size_t(dend - p));
            break;
        }
        case K_UNS_PLAIN: {
            char* p = plain_dec(dend, va_arg(ap, unsigned), false);
            put(p, size_t(dend - p));
            break;
        }
        case K_HEX_PLAIN: {
            char* p = plain_hex(dend, va_arg(ap, unsigned));
            put(p, size_t(dend - p));
            break;
        }
        case K_STR_PLAIN: {
            const char* str = va_arg(ap, const char*);
            if (str) {
                put(str, std::strlen(str));
                break;
            }
            out.pos = pos;
            via_printf(out, step->conv, str);
            pos = out.pos;
            break;
        }
        default:
            out.pos = pos;
            run_conversion(out, *step, args);
            pos = out.pos;
            break;
        }
    }
    out.pos = pos;
}

// ---- the cache --------------------------------------------------------------

// A format's steps as kept: its address, a copy of its text (the check on a
// hit) and the steps, which read their literal runs from the copy.  A text
// in read-only memory is not checked while no object has been unloaded
// since it was kept (`unloads`: the count then; kWritable when it is not).
struct Entry {
    const char* key;
    const char* text;
    const Step* steps;
    uint32_t text_len;
    uint32_t count;
    uint32_t unloads;
};

constexpr uint32_t kWritable = UINT32_MAX;
std::atomic<uint32_t> g_unloads{0};

// Whether the `n` bytes at `p` lie in a read-only loadable segment.
bool read_only(const char* p, size_t n)
{
    struct Query {
        uintptr_t from, to;
        bool found;
    } q{reinterpret_cast<uintptr_t>(p), reinterpret_cast<uintptr_t>(p) + n, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* q = static_cast<Query*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                uintptr_t lo = info->dlpi_addr + ph.p_vaddr, hi = lo + ph.p_memsz;
                if (ph.p_type == PT_LOAD && q->from >= lo && q->from < hi) {
                    q->found = !(ph.p_flags & PF_W) && q->to <= hi;
                    return 1;
                }
            }
            return 0;
        },
        &q);
    return q.found;
}

class FormatCache {
public:
    // Slots of the open-addressed index, and the bytes for entries.  When
    // either is half full or the bytes run out, everything is dropped and
    // the cache fills again: it holds the formats in use, a few hundred.
    static constexpr size_t kSlots = 1024;
    static constexpr size_t kBytes = 48 * 1024;

    // The steps of `fmt`, made and kept on the first use; null when the
    // format is not one cut into steps.
    const Entry* find(const char* fmt)
    {
        size_t i = home(fmt);
        for (;; i = (i + 1) & (kSlots - 1)) {
            const Entry* e = slots_[i];
            if (!e)
                break;
            if (e->key == fmt) {
                if (e->unloads == g_unloads.load(std::memory_order_relaxed) ||
                    std::strncmp(fmt, e->text, e->text_len + 1) == 0)
                    return e;
                break; // the same address holds another text now
            }
        }
        return add(fmt, i);
    }

private:
    static size_t home(const char* fmt)
    {
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(fmt)) * 0x9E3779B97F4A7C15ULL) >> 54) & (kSlots - 1);
    }

    const Entry* add(const char* fmt, size_t slot)
    {
        Program prog;
        if (!compile(fmt, prog))
            return nullptr;
        size_t need = sizeof(Entry) + prog.count * sizeof(Step) + prog.text_len + 1;
        need = (need + alignof(Entry) - 1) & ~(alignof(Entry) - 1);
        if (used_ + need > kBytes || (!slots_[slot] && 2 * (entries_ + 1) > kSlots)) {
            clear();
            slot = home(fmt);
        }
        char* at = bytes_ + used_;
        used_ += need;
        Step* steps = reinterpret_cast<Step*>(at + sizeof(Entry));
        std::memcpy(steps, prog.steps, prog.count * sizeof(Step));
        char* text = reinterpret_cast<char*>(steps + prog.count);
        std::memcpy(text, fmt, prog.text_len + 1);
        uint32_t unloads = read_only(fmt, prog.text_len + 1) ? g_unloads.load(std::memory_order_relaxed) : kWritable;
        Entry* e = new (at) Entry{fmt, text, steps, uint32_t(prog.text_len), uint32_t(prog.count), unloads};
        if (!slots_[slot])
            ++entries_;
        slots_[slot] = e; // a stale entry for the same address is replaced
        return e;
    }

    void clear()
    {
        std::memset(slots_, 0, sizeof slots_);
        used_ = 0;
        entries_ = 0;
    }

    const Entry* slots_[kSlots] = {};
    size_t used_ = 0;
    size_t entries_ = 0;
    alignas(Entry) char bytes_[kBytes];
};

// The thread's cache, made on its first format.  Reached with one load from
// the thread's block (the engine is loaded with the program, never opened
// later, so the initial-exec model holds); the owner frees it when the
// thread ends, after which the thread formats without a cache.
thread_local FormatCache* t_cache __attribute__((tls_model("initial-exec"))) = nullptr;
thread_local bool t_cache_gone __attribute__((tls_model("initial-exec"))) = false;

struct CacheOwner {
    ~CacheOwner()
    {
        delete t_cache;
        t_cache = nullptr;
        t_cache_gone = true;
    }
};

[[gnu::noinline]] FormatCache* make_cache()
{
    if (t_cache_gone)
        return nullptr;
    static thread_local CacheOwner owner;
    (void)owner;
    t_cache = new (std::nothrow) FormatCache;
    return t_cache;
}

// A format not kept in the cache: cut on the stack and run.
[[gnu::noinline]] bool format_uncached(Sink& out, const char* fmt, Args& args)
{
    Program prog;
    if (!compile(fmt, prog))
        return false;
    run(out, prog.steps, prog.count, fmt, args);
    return true;
}

// Writes `fmt` with its arguments to `out`; false, with nothing read or
// written, when the format is one that vsnprintf must write.
[[gnu::always_inline]] inline bool format_to(Sink& out, const char* fmt, Args& args)
{
    FormatCache* cache = t_cache ? t_cache : make_cache();
    const Entry* e = cache ? cache->find(fmt) : nullptr;
    if (!e)
        return format_uncached(out, fmt, args);
    run(out, e->steps, e->count, e->text, args);
    return true;
}

int total_length(const Sink& out, const char* buf)
{
    size_t len = size_t(out.pos - buf) + out.lost;
    return len > size_t(INT_MAX) ? -1 : int(len);
}

} // namespace

void formats_unloaded()
{
    // Never reaches kWritable: a count that wraps starts again at 0.
    uint32_t n = g_unloads.load(std::memory_order_relaxed) + 1;
    g_unloads.store(n == kWritable ? 0 : n, std::memory_order_relaxed);
}

int vformat(char* buf, size_t cap, const char* fmt, va_list ap)
{
    Sink out{buf, cap ? buf + cap - 1 : buf};
    Args args;
    va_copy(args.ap, ap);
    bool done = format_to(out, fmt, args);
    va_end(args.ap);
    if (!done) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        return std::vsnprintf(buf, cap, fmt, ap);
#pragma GCC diagnostic pop
    }
    if (cap)
        *out.pos = '\0';
    return total_length(out, buf);
}

int format(char* buf, size_t cap, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = vformat(buf, cap, fmt, ap);
    va_end(ap);
    return n;
}

namespace {

// vformat_arena's text when it is longer than the arena's free room, whose
// formatting `out` measured: into a block of its own.
[[gnu::noinline]] char* format_long(Arena& a, const char* fmt, va_list ap, const Sink& out, const char* at,
                                    size_t& len)
{
    a.take(0);
    int total = total_length(out, at);
    if (total < 0) {
        len = 0;
        return a.strdup("", 0);
    }
    size_t n = size_t(total);
    char* text = static_cast<char*>(a.alloc(n + 1, 1));
    Sink second{text, text + n};
    Args args;
    va_copy(args.ap, ap);
    format_to(second, fmt, args);
    va_end(args.ap);
    *second.pos = '\0';
    len = second.zero ? strnlen(text, n) : n;
    return text;
}

// vformat_arena's text for a format that only vsnprintf writes: measured,
// then written.
[[gnu::noinline]] char* format_by_vsnprintf(Arena& a, const char* fmt, va_list ap, size_t& len)
{
    a.take(0);
    va_list again;
    va_copy(again, ap);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    if (n < 0) {
        va_end(again);
        len = 0;
        return a.strdup("", 0);
    }
    char* text = static_cast<char*>(a.alloc(size_t(n) + 1, 1));
    std::vsnprintf(text, size_t(n) + 1, fmt, again);
#pragma GCC diagnostic pop
    va_end(again);
    len = strnlen(text, size_t(n));
    return text;
}

} // namespace

char* vformat_arena(Arena& a, const char* fmt, va_list ap, size_t& len)
{
    // Straight into the arena's free room when the text fits there; the
    // rare longer texts and vsnprintf's formats out of line.
    size_t avail = 0;
    char* at = a.room(avail);
    Sink out{at, avail ? at + avail - 1 : at};
    Args args;
    va_copy(args.ap, ap);
    bool done = format_to(out, fmt, args);
    va_end(args.ap);
    if (!done)
        return format_by_vsnprintf(a, fmt, ap, len);
    if (!avail || out.lost)
        return format_long(a, fmt, ap, out, at, len);
    *out.pos = '\0';
    size_t n = size_t(out.pos - at);
    len = out.zero ? strnlen(at, n) : n;
    a.take(n + 1);
    return at;
}

} // namespace btd
