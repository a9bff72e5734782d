// Texts: value tables, addresses, safe printing, and the rendering of an item
// as the writers show it.
#include "engine/context.h"
#include "engine/format.h"
#include "engine/numfmt.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Rotating buffers for texts handed to decoders.
constexpr int kRing = 16;
constexpr size_t kRingSize = 256;
char ring[kRing][kRingSize];
int ring_pos = 0;

char* next_ring()
{
    ring_pos = (ring_pos + 1) % kRing;
    return ring[ring_pos];
}

// Large value tables (command and event names have hundreds of rows) are
// looked up through an index made on first use: the rows sorted by value,
// the first row of each value kept, as a scan from the top would find it.
// Indexes live in a small table keyed by the value table's address; the row
// count is checked on every use, so a different table at a reused address
// gets a new index.
struct TableIndex {
    const value_string* table = nullptr;
    size_t rows = 0;
    std::vector<std::pair<guint32, size_t>> sorted; // value, row
};

constexpr size_t kIndexSlots = 256;
constexpr int kScanRows = 8; // rows scanned before the index is consulted

// Tables are per thread: the writers render items on a thread of their own
// while the next frame decodes.
#define BTD_THREAD_TABLE thread_local __attribute__((tls_model("initial-exec")))

TableIndex& index_of(const value_string* vs)
{
    static BTD_THREAD_TABLE TableIndex slots[kIndexSlots];
    size_t h = (reinterpret_cast<uintptr_t>(vs) >> 4) * 0x9E3779B97F4A7C15ULL >> 56;
    TableIndex& ix = slots[h % kIndexSlots];
    if (ix.table == vs && vs[ix.rows].strptr == nullptr && vs[ix.rows - 1].strptr != nullptr)
        return ix;
    ix.table = vs;
    ix.sorted.clear();
    size_t n = 0;
    for (; vs[n].strptr; ++n)
        ix.sorted.emplace_back(vs[n].value, n);
    ix.rows = n;
    std::stable_sort(ix.sorted.begin(), ix.sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto last = std::unique(ix.sorted.begin(), ix.sorted.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; });
    ix.sorted.erase(last, ix.sorted.end());
    return ix;
}

const value_string* search_row(guint32 val, const value_string* vs)
{
    for (int i = 0; i < kScanRows; ++i) {
        if (!vs[i].strptr)
            return nullptr;
        if (vs[i].value == val)
            return &vs[i];
    }
    if (!vs[kScanRows].strptr)
        return nullptr;
    const TableIndex& ix = index_of(vs);
    auto it = std::lower_bound(ix.sorted.begin(), ix.sorted.end(), val,
                               [](const auto& row, guint32 v) { return row.first < v; });
    if (it == ix.sorted.end() || it->first != val)
        return nullptr;
    const value_string* row = &vs[it->second];
    return row->value == val ? row : nullptr;
}

bool has_high_bytes(const char* s)
{
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) >= 0x80)
            return true;
    return false;
}

// The row of `val`, with whether its text needs turning into UTF-8.  The
// same few values are looked up frame after frame (the Ethernet type, the
// common commands and events), so the answers are kept in a small table
// keyed by table and value.  Value tables are static: a table's rows do not
// change while the process runs.
struct Found {
    const char* text = nullptr;
    bool high = false;
};

Found find_row(guint32 val, const value_string* vs)
{
    struct Memo {
        const value_string* vs = nullptr;
        guint32 val = 0;
        Found found;
    };
    static BTD_THREAD_TABLE Memo memo[1024];
    if (!vs)
        return {};
    size_t h = ((reinterpret_cast<uintptr_t>(vs) >> 3) ^ (size_t(val) * 0x9E3779B1u)) * 0x9E3779B97F4A7C15ULL >> 54;
    Memo& m = memo[h & 1023];
    if (m.vs == vs && m.val == val)
        return m.found;
    const value_string* row = search_row(val, vs);
    m.vs = vs;
    m.val = val;
    m.found = row ? Found{row->strptr, has_high_bytes(row->strptr)} : Found{};
    return m.found;
}

} // namespace

const gchar* val_to_str(guint32 val, const value_string* vs, const char* fmt)
{
    Found f = find_row(val, vs);
    if (const char* row = f.text) {
        if (!f.high)
            return row;
        // Table texts are Latin-1; decoders and writers work in UTF-8.
        char* out = next_ring();
        size_t n = 0;
        for (const char* p = row; *p; ++p) {
            unsigned char c = static_cast<unsigned char>(*p);
            size_t need = c < 0x80 ? 1 : 2;
            if (n + need >= kRingSize)
                break;
            if (c < 0x80) {
                out[n++] = char(c);
            } else {
                out[n++] = char(0xC0 | (c >> 6));
                out[n++] = char(0x80 | (c & 0x3F));
            }
        }
        out[n] = '\0';
        return out;
    }
    if (!fmt)
        return "";
    char* out = next_ring();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    btd::format(out, kRingSize, fmt, val);
#pragma GCC diagnostic pop
    return out;
}

const gchar* ether_to_str(const guint8* ad)
{
    static const char digits[] = "0123456789abcdef";
    char* out = next_ring();
    for (int i = 0; i < 6; ++i) {
        out[3 * i] = digits[ad[i] >> 4];
        out[3 * i + 1] = digits[ad[i] & 15];
        out[3 * i + 2] = i < 5 ? ':' : '\0';
    }
    return out;
}

namespace btd {

const char* status_name(Status s)
{
    switch (s) {
    case Status::Ok:
        return "ok";
    case Status::Malformed:
        return "malformed";
    case Status::Truncated:
        return "truncated";
    }
    return "ok";
}

void append_latin1(std::string& out, const char* s)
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

static void append_hex_escape(std::string& out, unsigned char c)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
}

// Length of the valid UTF-8 sequence at p (at most n bytes), 0 if invalid.
static size_t utf8_sequence(const unsigned char* p, size_t n)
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
static inline bool printable8(uint64_t w)
{
    constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    uint64_t below = (w - ones * 0x20) & ~w & highs; // some byte below 0x20
    uint64_t above = ((w + ones) | w) & highs;       // some byte above 0x7E
    return !(below | above);
}

void append_escaped(std::string& out, const char* s, size_t n)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    size_t i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c >= 0x20 && c < 0x7F) {
            // Printable ASCII runs in one go, eight bytes at a time where it can.
            size_t run = i;
            for (uint64_t w; i + 8 <= n && (std::memcpy(&w, p + i, 8), printable8(w));)
                i += 8;
            while (i < n && p[i] >= 0x20 && p[i] < 0x7F)
                ++i;
            out.append(s + run, i - run);
        } else if (c >= 0x80) {
            size_t len = utf8_sequence(p + i, n - i);
            if (len) {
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

void append_escaped(std::string& out, std::string_view s)
{
    append_escaped(out, s.data(), s.size());
}

// ---- rendering -------------------------------------------------------------

static unsigned field_bits(const header_field_info* h, const proto_node* n)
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

bool item_is_masked(const proto_node* n)
{
    return n->hfi && n->hfi->bitmask && field_bits(n->hfi, n) > 0 && !n->text;
}

static unsigned hex_digits(const header_field_info* h, const proto_node* n)
{
    if (h->bitmask) {
        uint32_t m = h->bitmask >> __builtin_ctz(h->bitmask);
        unsigned bits = 32 - __builtin_clz(m);
        return (bits + 3) / 4;
    }
    return field_bits(h, n) / 4;
}

static void append_number(std::string& out, const header_field_info* h, const proto_node* n)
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

static void append_hex_bytes(std::string& out, const guint8* p, int len)
{
    static const char digits[] = "0123456789abcdef";
    size_t at = out.size();
    out.resize(at + size_t(len) * 2);
    char* d = out.data() + at;
    for (int i = 0; i < len; ++i) {
        d[2 * i] = digits[p[i] >> 4];
        d[2 * i + 1] = digits[p[i] & 15];
    }
}

static void append_ether(std::string& out, const guint8* p, int len)
{
    for (int i = 0; i < len; ++i) {
        if (i)
            out.push_back(':');
        append_hex_byte(out, p[i]);
    }
}

static void append_string_value(std::string& out, const proto_node* n)
{
    size_t len = size_t(n->bytes_len);
    if (n->hfi->type == FT_STRINGZ) {
        const void* z = std::memchr(n->bytes, 0, len);
        if (z)
            len = size_t(static_cast<const guint8*>(z) - n->bytes);
    }
    append_escaped(out, reinterpret_cast<const char*>(n->bytes), len);
}

void render_item_value(const proto_node* n, std::string& out)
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

void render_item_text(const proto_node* n, std::string& out)
{
    const header_field_info* h = n->hfi;
    if (n->text) {
        append_escaped(out, n->text, std::strlen(n->text));
    } else if (h) {
        switch (h->type) {
        case FT_PROTOCOL:
        case FT_NONE:
            out += h->name;
            break;
        case FT_BOOLEAN:
            out += h->name;
            out += ": ";
            out += n->value ? "True" : "False";
            break;
        case FT_BYTES:
            out += h->name;
            out += ": ";
            if (n->bytes_len == 0)
                out += "<none>";
            else
                append_hex_bytes(out, n->bytes, n->bytes_len);
            break;
        case FT_ETHER:
        case FT_STRING:
        case FT_STRINGZ:
            out += h->name;
            out += ": ";
            render_item_value(n, out);
            break;
        default: {
            out += h->name;
            out += ": ";
            const value_string* vs = static_cast<const value_string*>(h->strings);
            if (vs) {
                const char* row = find_row(guint32(n->value), vs).text;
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
    if (n->appended)
        append_escaped(out, n->appended, std::strlen(n->appended));
}

void render_item_bits(const proto_node* n, std::string& out)
{
    if (!item_is_masked(n))
        return;
    unsigned bits = field_bits(n->hfi, n);
    uint32_t mask = n->hfi->bitmask;
    // The raw bits of the item: the value shifted back into place.
    uint32_t shifted = uint32_t(n->value) << __builtin_ctz(mask);
    if (n->hfi->type == FT_BOOLEAN)
        shifted = n->value ? mask : 0;
    char buf[40]; // 32 bits and 7 blanks
    size_t k = 0;
    for (unsigned i = 0; i < bits; ++i) {
        unsigned bit = bits - 1 - i;
        if (i && i % 4 == 0)
            buf[k++] = ' ';
        if (bit < 32 && (mask >> bit) & 1)
            buf[k++] = (shifted >> bit) & 1 ? '1' : '0';
        else
            buf[k++] = '.';
    }
    out.append(buf, k);
}

} // namespace btd
