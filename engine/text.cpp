// Texts: value tables, addresses, safe printing, and the rendering of an item
// as the writers show it.
#include "engine/context.h"
#include "engine/format.h"
#include "engine/numfmt.h"
#include "engine/render.h"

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

struct Memo {
    const value_string* vs = nullptr;
    guint32 val = 0;
    Found found;
};

// A value not in the memo: searched for and kept in `m`.  Out of line, so
// that a hit saves no registers.
[[gnu::noinline]] Found find_and_keep(Memo& m, guint32 val, const value_string* vs)
{
    const value_string* row = search_row(val, vs);
    m.vs = vs;
    m.val = val;
    m.found = row ? Found{row->strptr, has_high_bytes(row->strptr)} : Found{};
    return m.found;
}

BTD_THREAD_TABLE Memo g_memo[1024];

// The memo's place for (`vs`, `val`).
inline Memo& memo_of(guint32 val, const value_string* vs)
{
    size_t h = ((reinterpret_cast<uintptr_t>(vs) >> 3) ^ (size_t(val) * 0x9E3779B1u)) * 0x9E3779B97F4A7C15ULL >> 54;
    return g_memo[h & 1023];
}

Found find_row(guint32 val, const value_string* vs)
{
    if (!vs)
        return {};
    Memo& m = memo_of(val, vs);
    if (m.vs == vs && m.val == val)
        return m.found;
    return find_and_keep(m, val, vs);
}

// A row's Latin-1 text in UTF-8, which decoders and writers work in.
[[gnu::noinline]] const gchar* utf8_of(const char* row)
{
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

// A value no row names, in `fmt` ("" without one).
[[gnu::noinline]] const gchar* unnamed(guint32 val, const char* fmt)
{
    if (!fmt)
        return "";
    char* out = next_ring();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    btd::format(out, kRingSize, fmt, val);
#pragma GCC diagnostic pop
    return out;
}

// Every answer but the common one, out of line.
[[gnu::noinline]] const gchar* val_to_str_rest(guint32 val, const value_string* vs, const char* fmt)
{
    Found f = find_row(val, vs);
    if (!f.text)
        return unnamed(val, fmt);
    return f.high ? utf8_of(f.text) : f.text;
}

} // namespace

// The common answer, a kept row whose text is ASCII, saves no register.
const gchar* val_to_str(guint32 val, const value_string* vs, const char* fmt)
{
    if (vs) {
        const Memo& m = memo_of(val, vs);
        if (m.vs == vs && m.val == val && m.found.text && !m.found.high)
            return m.found.text;
    }
    return val_to_str_rest(val, vs, fmt);
}

namespace btd {

char* put_ether(char* out, const guint8* ad)
{
    // A byte's pair and the ':' after it; the last byte has none.
    for (int i = 0; i < 5; ++i) {
        put_hex_pair(out + 3 * i, ad[i]);
        out[3 * i + 2] = ':';
    }
    put_hex_pair(out + 15, ad[5]);
    return out + 17;
}

} // namespace btd

const gchar* ether_to_str(const guint8* ad)
{
    char* out = next_ring();
    *btd::put_ether(out, ad) = '\0';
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
    btd::append_latin1<std::string>(out, s);
}

void append_escaped(std::string& out, const char* s, size_t n)
{
    btd::append_escaped<std::string>(out, s, n);
}

void append_escaped(std::string& out, std::string_view s)
{
    btd::append_escaped<std::string>(out, s.data(), s.size());
}

bool item_is_masked(const proto_node* n)
{
    return item_masked(n);
}

void render_item_value(const proto_node* n, std::string& out)
{
    put_item_value(out, n);
}

std::span<const guint8> item_bytes(const proto_node* n, std::span<const DataSource> sources)
{
    if (n->bytes)
        return {n->bytes, size_t(n->bytes_len)};
    if (n->ds < 0 || size_t(n->ds) >= sources.size() || n->start < 0 || n->length <= 0)
        return {};
    const tvbuff_t* tvb = sources[size_t(n->ds)].tvb;
    if (!tvb || n->start > tvb->length)
        return {};
    gint len = std::min(n->length, tvb->length - n->start);
    return {tvb->data + n->start, size_t(len)};
}

void render_item_column_value(const proto_node* n, std::span<const DataSource> sources, std::string& out)
{
    const header_field_info* h = n->hfi;
    if (h && (h->type == FT_NONE || h->type == FT_PROTOCOL)) {
        auto b = item_bytes(n, sources);
        append_hex_bytes(out, b.data(), int(b.size()));
        return;
    }
    put_item_value(out, n);
}

void render_item_text(const proto_node* n, std::string& out)
{
    put_item_text(out, n);
}

void render_item_bits(const proto_node* n, std::string& out)
{
    put_item_bits(out, n);
}

const char* value_text(guint32 val, const value_string* vs)
{
    return find_row(val, vs).text;
}

} // namespace btd

gint g_vsnprintf(gchar* str, size_t n, const gchar* format, va_list ap)
{
    return btd::vformat(str, n, format, ap);
}

gint g_snprintf(gchar* str, size_t n, const gchar* format, ...)
{
    va_list ap;
    va_start(ap, format);
    gint r = btd::vformat(str, n, format, ap);
    va_end(ap);
    return r;
}
