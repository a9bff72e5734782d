// Summary lines, detail trees, hex dumps, JSON and field columns.
#include "output/writers.h"

#include "output/html.h"

#include "engine/numfmt.h"
#include "engine/render.h"

#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace btd {

namespace {

constexpr size_t kFlushAt = 1 << 16;

template <class Out> void append_uint(Out& out, uint64_t v)
{
    append_dec(out, v);
}

template <class Out> void append_int(Out& out, int64_t v)
{
    append_dec(out, v);
}

template <class Out> void append_time(Out& out, double t)
{
    append_seconds(out, t);
}

// A detail line: indentation, the bit pattern of a masked field, the text,
// the end of the line.  Returns where appended text goes.
size_t render_line(OutBuf& out, const proto_node* n, int depth)
{
    out.append_blanks(size_t(depth) * 4);
    if (item_masked(n)) {
        put_item_bits(out, n);
        out.append(" = ", 3);
    }
    put_item_own_text(out, n);
    size_t split = out.size();
    out.push_back('\n');
    return split;
}

// Bytes [from, to) of a rendering.
[[gnu::always_inline]] inline void put_piece(OutBuf& out, const ItemMemo::Pieces& p, size_t from, size_t to)
{
    if (p.kept)
        out.append_slack32(p.data + from, to - from);
    else
        out.append(p.data + from, to - from);
}

void tree_lines(OutBuf& out, ItemMemo& memo, const proto_node* n, int depth)
{
    for (; n; n = n->next) {
        ItemMemo::Key key;
        if (ItemMemo::key_of(n, depth, key)) {
            // Most items: a kept line, around the appended text if any.
            ItemMemo::Pieces p = memo.get(key, [n, depth](OutBuf& o) { return render_line(o, n, depth); });
            if (n->appended) {
                put_piece(out, p, 0, p.split);
                append_escaped(out, n->appended, n->appended_len);
                put_piece(out, p, p.split, p.size);
            } else {
                put_piece(out, p, 0, p.size);
            }
        } else if (n->text) {
            // A text of its own: no bit pattern.
            out.append_blanks(size_t(depth) * 4);
            append_escaped(out, n->text, n->text_len);
            if (n->appended)
                append_escaped(out, n->appended, n->appended_len);
            out.push_back('\n');
        } else {
            size_t split = render_line(out, n, depth);
            if (n->appended) {
                out.truncate(split);
                append_escaped(out, n->appended, n->appended_len);
                out.push_back('\n');
            }
        }
        if (n->first_child)
            tree_lines(out, memo, n->first_child, depth + 1);
    }
}

#if defined(__SSE2__)
// Positions, as a mask, of the bytes among 16 at `p` that a JSON string
// cannot hold as they are: control characters, '"' and '\\'.
inline unsigned json_special16(const char* p)
{
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Unsigned c < 0x20 as a signed compare: both moved down by 0x80.
    __m128i control = _mm_cmplt_epi8(_mm_xor_si128(v, _mm_set1_epi8(char(0x80))), _mm_set1_epi8(char(0x20 ^ 0x80)));
    __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
    __m128i backslash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(control, _mm_or_si128(quote, backslash))));
}
#endif

inline bool json_special(unsigned char c)
{
    return c < 0x20 || c == '"' || c == '\\';
}

// Length of the run at `p` that needs no JSON escape: 16 bytes at a time,
// the last block read ending at the end (over bytes already taken).
size_t json_plain_run(const char* p, size_t n)
{
    size_t i = 0;
#if defined(__SSE2__)
    if (n >= 16)
        return first_flagged(p, n, json_special16);
#endif
    while (i < n && !json_special(static_cast<unsigned char>(p[i])))
        ++i;
    return i;
}

// `s` with JSON string escapes, without the quotes.
template <class Out> void json_escape(Out& out, std::string_view s)
{
    static const char digits[] = "0123456789abcdef";
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        size_t run = json_plain_run(s.data() + i, n - i);
        out.append(s.data() + i, run);
        i += run;
        if (i >= n)
            break;
        unsigned char c = static_cast<unsigned char>(s[i++]);
        switch (c) {
        case '"':
            out.append("\\\"", 2);
            break;
        case '\\':
            out.append("\\\\", 2);
            break;
        case '\n':
            out.append("\\n", 2);
            break;
        case '\t':
            out.append("\\t", 2);
            break;
        case '\r':
            out.append("\\r", 2);
            break;
        default:
            char u[6] = {'\\', 'u', '0', '0', digits[c >> 4], digits[c & 15]};
            out.append(u, 6);
        }
    }
}

template <class Out> void json_string(Out& out, std::string_view s)
{
    out.push_back('"');
    json_escape(out, s);
    out.push_back('"');
}

// Text rendered straight into `out` as the inside of a JSON string; escaped
// afterwards in the rare case that it needs it.
template <class F> void json_escaped_render(OutBuf& out, OutBuf& scratch, F&& render)
{
    size_t at = out.size();
    render(out);
    size_t n = out.size() - at;
    if (json_plain_run(out.data() + at, n) == n)
        return;
    scratch.clear();
    scratch.append(out.data() + at, n);
    out.truncate(at);
    json_escape(out, scratch.view());
}

// Whether all eight bytes of `w` are printable ASCII other than '"' and '\\'.
inline bool plain_text8(uint64_t w)
{
    constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    auto has_zero = [](uint64_t x) { return (x - ones) & ~x & highs; };
    return printable8(w) && !has_zero(w ^ (ones * '"')) && !has_zero(w ^ (ones * '\\'));
}

// Length of the run at `p` that stands in a JSON string as it is both
// before and after the writers' escaping: printable ASCII but '"' and '\\'.
size_t plain_text_run(const char* p, size_t n)
{
    size_t i = 0;
#if defined(__SSE2__)
    auto special16 = [](const char* q) {
        return unprintable16(reinterpret_cast<const unsigned char*>(q)) | json_special16(q);
    };
    if (n >= 16)
        return first_flagged(p, n, special16);
#endif
    if (n >= 8) {
        // Short texts (labels, columns) in two words that may overlap.
        uint64_t a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + n - 8, 8);
        if (n <= 16 && plain_text8(a) && plain_text8(b))
            return n;
    }
    for (; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(p[i]);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\')
            break;
    }
    return i;
}

// Text from a decoder or the packet, made safe to print, as the inside of a
// JSON string.  Most such texts need neither escape: one scan, one copy.
void json_escaped_text(OutBuf& out, OutBuf& scratch, const char* s, size_t n)
{
    if (plain_text_run(s, n) == n) {
        out.append(s, n);
        return;
    }
    json_escaped_render(out, scratch, [s, n](OutBuf& x) { append_escaped(x, s, n); });
}

// A JSON string rendered straight into `out`.
template <class F> void json_rendered(OutBuf& out, OutBuf& scratch, F&& render)
{
    out.push_back('"');
    json_escaped_render(out, scratch, render);
    out.push_back('"');
}

bool is_number(const header_field_info* h)
{
    return h && h->type >= FT_UINT8 && h->type <= FT_INT32;
}

// One JSON item is written in three parts: the head up to where appended
// text goes ("text" and its value so far), the rest of the head up to the
// offset ("bits", "field", "value"), and the tail (offset, length, source,
// children).  The heads of items that render from field and value alone are
// kept in the writer's memo.
struct JsonTree {
    OutBuf& out;
    OutBuf& scratch;
    ItemMemo& memo;
    std::vector<std::string>& field_parts; // per field index: ,"field":"...","value":
    bool pretty;

    // The part of a field of the registry is made once; of another, each time.
    void put_field_part(OutBuf& o, const header_field_info* h)
    {
        if (unsigned(h->id) >= unsigned(g_field_total) || g_field_table[h->id] != h) {
            o.append(",\"field\":", 9);
            json_string(o, h->abbrev);
            o.append(",\"value\":", 9);
            return;
        }
        size_t id = size_t(h->id);
        if (id >= field_parts.size())
            field_parts.resize(id + 1);
        std::string& part = field_parts[id];
        if (part.empty()) {
            part = ",\"field\":";
            json_string(part, h->abbrev);
            part += ",\"value\":";
        }
        o.append(part.data(), part.size());
    }

    void head_before(OutBuf& o, const proto_node* n, int depth)
    {
        if (pretty) {
            o.push_back('\n');
            o.append_blanks(size_t(depth) * 2);
        }
        o.append("{\"text\":\"", 9);
        if (n->text)
            json_escaped_text(o, scratch, n->text, n->text_len);
        else
            json_escaped_render(o, scratch, [n](OutBuf& x) { put_item_own_text(x, n); });
    }

    void head_after(OutBuf& o, const proto_node* n)
    {
        o.push_back('"');
        if (item_masked(n)) {
            // A bit pattern is digits, points and blanks only.
            o.append(",\"bits\":\"", 9);
            put_item_bits(o, n);
            o.push_back('"');
        }
        const header_field_info* h = n->hfi;
        if (h)
            put_field_part(o, h);
        else
            o.append(",\"field\":null,\"value\":", 22);
        if (!h || h->type == FT_NONE || h->type == FT_PROTOCOL || n->text) {
            o.append("null", 4);
        } else if (h->type == FT_BOOLEAN) {
            if (n->value)
                o.append("true", 4);
            else
                o.append("false", 5);
        } else if (is_number(h)) {
            append_dec(o, int64_t(n->value));
        } else if (h->type == FT_ETHER || h->type == FT_BDADDR || h->type == FT_BYTES) {
            // Hexadecimal digits and colons: nothing to escape.
            o.push_back('"');
            put_item_value(o, n);
            o.push_back('"');
        } else {
            json_rendered(o, scratch, [n](OutBuf& x) { put_item_value(x, n); });
        }
        o.append(",\"offset\":", 10);
    }

    void appended(const proto_node* n)
    {
        json_escaped_text(out, scratch, n->appended, n->appended_len);
    }

    // Offset, length and source, written in one go: at most 66 bytes.
    void tail(const proto_node* n)
    {
        char* p = out.reserve(80);
        p = put_dec(p, n->start);
        std::memcpy(p, ",\"length\":", 10);
        p = put_dec(p + 10, n->length);
        std::memcpy(p, ",\"source\":", 10);
        p += 10;
        if (n->ds >= 0) {
            p = put_dec(p, n->ds);
        } else {
            std::memcpy(p, "null", 4);
            p += 4;
        }
        std::memcpy(p, ",\"children\":[", 13);
        out.commit(p + 13);
    }

    void items(const proto_node* n, int depth)
    {
        bool first = true;
        for (; n; n = n->next) {
            if (!first)
                out.push_back(',');
            first = false;
            ItemMemo::Key key;
            if (ItemMemo::key_of(n, depth, key)) {
                // Most items: a kept head, around the appended text if any.
                ItemMemo::Pieces p = memo.get(key, [this, n, depth](OutBuf& o) {
                    head_before(o, n, depth);
                    size_t split = o.size();
                    head_after(o, n);
                    return split;
                });
                if (n->appended) {
                    put_piece(out, p, 0, p.split);
                    appended(n);
                    put_piece(out, p, p.split, p.size);
                } else {
                    put_piece(out, p, 0, p.size);
                }
            } else {
                head_before(out, n, depth);
                if (n->appended)
                    appended(n);
                head_after(out, n);
            }
            tail(n);
            if (n->first_child) {
                items(n->first_child, depth + 1);
                if (pretty) {
                    out.push_back('\n');
                    out.append_blanks(size_t(depth) * 2);
                }
            }
            out.append("]}", 2);
        }
    }
};

template <class Out> void hex_dump(Out& out, const guint8* data, size_t len)
{
    for (size_t off = 0; off < len; off += 16) {
        append_hex(out, off, 4);
        out += "  ";
        for (size_t i = 0; i < 16; ++i) {
            if (i == 8)
                out.push_back(' ');
            if (off + i < len) {
                char pair[3] = {0, 0, ' '};
                put_hex_pair(pair, data[off + i]);
                out.append(pair, 3);
            } else {
                out += "   ";
            }
        }
        out.push_back(' ');
        for (size_t i = 0; i < 16 && off + i < len; ++i) {
            unsigned char c = data[off + i];
            out.push_back(c >= 0x20 && c < 0x7F ? char(c) : '.');
        }
        out.push_back('\n');
    }
}

} // namespace

void append_json_string(std::string& out, std::string_view s)
{
    json_string(out, s);
}

void append_hex_dump(std::string& out, const guint8* data, size_t len)
{
    hex_dump(out, data, len);
}

ItemMemo::ItemMemo(size_t capacity, unsigned set_bits)
    : capacity_(capacity < 0xFFFF ? capacity : 0xFFFF), set_bits_(set_bits < 1 ? 1 : set_bits > 16 ? 16 : set_bits),
      sets_(size_t(1) << set_bits_)
{
    slots_.resize(2 * sets_);
    recent_.resize(sets_);
    data_.reset(new char[2 * sets_ * capacity_ + kSlack]());
}

bool ItemMemo::registered(const header_field_info* h)
{
    return unsigned(h->id) < unsigned(g_field_total) && g_field_table[h->id] == h;
}

namespace {

// Bytes a kept rendering may take, by output: a detail line's pieces, or a
// JSON item's up to its offset.  Longer ones (rare) are rendered each time.
size_t memo_capacity(const OutputOptions& o)
{
    if (o.format == Format::Text)
        return o.detail ? 104 : 0;
    if (o.format == Format::Json || o.format == Format::Ndjson)
        return 232;
    return 0;
}

} // namespace

Writer::Writer(std::FILE* out, const OutputOptions& opts)
    : out_(out), opts_(opts), memo_(memo_capacity(opts), opts.format == Format::Text ? 8 : 10)
{
    if (opts.format == Format::Html)
        html_ = std::make_unique<HtmlPage>(out, opts);
}

Writer::~Writer() = default;

int Writer::write_error() const
{
    return write_error_ ? write_error_ : html_ ? html_->write_error() : 0;
}

void Writer::json_line(const FrameView& f, std::string& out)
{
    size_t at = buf_.size();
    json_frame(f, false);
    out.append(buf_.data() + at, buf_.size() - at);
    buf_.truncate(at);
}

bool Writer::prepare(std::string& err)
{
    if (opts_.format != Format::Fields)
        return true;
    column_of_field_.assign(size_t(field_count()), {});
    special_.clear();
    for (size_t col = 0; col < opts_.fields.size(); ++col) {
        const std::string& name = opts_.fields[col];
        int kind = 0;
        if (name == "frame.number")
            kind = 1;
        else if (name == "frame.time_relative")
            kind = 2;
        else if (name == "col.protocol")
            kind = 3;
        else if (name == "col.info")
            kind = 4;
        special_.push_back(kind);
        if (kind)
            continue;
        auto ids = fields_named(name);
        if (ids.empty()) {
            err = "unknown field \"" + name + "\" given to -e";
            std::string near = closest_filter_name(name);
            if (!near.empty())
                err += "; did you mean \"" + near + "\"?";
            return false;
        }
        for (int id : ids)
            column_of_field_[size_t(id)].push_back(int(col));
    }
    return true;
}

bool Writer::needs_tree() const
{
    switch (opts_.format) {
    case Format::Text:
        return opts_.detail;
    case Format::Json:
    case Format::Ndjson:
    case Format::Html:
        return true;
    case Format::Fields:
        for (int k : special_)
            if (k == 0)
                return true;
        return false;
    }
    return false;
}

bool Writer::writes_much(const OutputOptions& opts)
{
    switch (opts.format) {
    case Format::Text:
        return opts.detail || opts.hex;
    case Format::Json:
    case Format::Ndjson:
        return true;
    case Format::Fields:
    case Format::Html: // one page from every frame: not shared among threads or workers
        return false;
    }
    return false;
}

// Bytes to the stream; the first failure is kept (and nothing is written after it).
void Writer::put(const char* p, size_t n)
{
    if (write_error_)
        return;
    errno = 0;
    if (std::fwrite(p, 1, n, out_) != n)
        write_error_ = errno ? errno : EIO;
}

void Writer::flush_line()
{
    if (buf_.size() >= kFlushAt) {
        put(buf_.data(), buf_.size());
        buf_.clear();
    }
}

void Writer::begin()
{
    if (html_)
        html_->begin();
    if (opts_.format == Format::Json)
        buf_ += "[";
    if (opts_.format == Format::Fields && opts_.fields_header) {
        for (size_t i = 0; i < opts_.fields.size(); ++i) {
            if (i)
                buf_.push_back('\t');
            buf_ += opts_.fields[i];
        }
        buf_.push_back('\n');
    }
}

void Writer::flush()
{
    if (!buf_.empty())
        put(buf_.data(), buf_.size());
    buf_.clear();
    errno = 0;
    if (std::fflush(out_) != 0 && !write_error_)
        write_error_ = errno ? errno : EIO;
}

void Writer::end()
{
    if (html_)
        html_->end();
    if (opts_.format == Format::Json)
        buf_ += first_ ? "]\n" : "\n]\n";
    flush();
}

void Writer::frame(const FrameView& f)
{
    switch (opts_.format) {
    case Format::Text:
        if (opts_.detail || opts_.hex || !summary_line(f))
            text_frame(f);
        break;
    case Format::Json:
        if (!first_)
            buf_.push_back(',');
        buf_.push_back('\n');
        json_frame(f, true);
        break;
    case Format::Ndjson:
        json_frame(f, false);
        buf_.push_back('\n');
        break;
    case Format::Fields:
        fields_frame(f);
        break;
    case Format::Html:
        html_->frame(f);
        break;
    }
    first_ = false;
    flush_line();
}

namespace {

// Whether the `n` bytes at `p` are printable ASCII but the backslash: text a
// summary line takes as it is.  A short text (a protocol's name) is read as
// one or two words, some bytes twice, rather than a byte at a time.
inline bool plain_text(const unsigned char* p, size_t n)
{
    auto plain8 = [](uint64_t w) { return printable8(w) && !has_backslash8(w); };
    if (n >= 16)
        return printable_run(p, n) == n;
    if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + n - 8, 8);
        return plain8(a) && plain8(b);
    }
    if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        return plain8(a | uint64_t(b) << 32);
    }
    if (n == 0)
        return true;
    uint32_t x = uint32_t(p[0]) | uint32_t(p[n / 2]) << 8 | uint32_t(p[n - 1]) << 16 | uint32_t(p[0]) << 24;
    return plain8(x | uint64_t(x) << 32);
}

// Copies the `n` bytes at `s` to `d` when they are text a summary line
// takes as it is (see plain_text), checking and copying 16 at a time:
// false otherwise, some of them copied.
inline bool copy_plain(char* d, const unsigned char* s, size_t n)
{
#if defined(__SSE2__)
    if (n >= 16) {
        auto plain16 = [&](size_t at) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
            unsigned bad = unprintable16(s + at) | unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + at), v);
            return bad == 0;
        };
        size_t i = 0;
        for (; i + 16 <= n; i += 16)
            if (!plain16(i))
                return false;
        // The last block that would run past the end, ending at the end.
        return i == n || plain16(n - 16);
    }
#endif
    if (!plain_text(s, n))
        return false;
    copy_bytes(d, reinterpret_cast<const char*>(s), n);
    return true;
}

// `v` in decimal at `p`, right-aligned in six columns as "%6llu" writes it
// (wider when it has more digits); returns the end.
inline char* put_dec6(char* p, uint64_t v)
{
    if (v < 1000000) {
        std::memset(p, ' ', 8); // the blanks, and two bytes the next piece writes over
        dec_digits32_before(p + 6, uint32_t(v));
        return p + 6;
    }
    unsigned digits = 7;
    for (uint64_t ten = 10000000; digits < 20 && v >= ten; ten *= 10)
        ++digits;
    dec_digits_before(p + digits, v);
    return p + digits;
}

// The seconds `t` as "%12.6f" writes them, in the 12 columns from `p`;
// false, with nothing sure to be written, for a time the general writer
// takes: negative, not near enough to a whole microsecond, or wider.
inline bool put_seconds12(char* p, double t)
{
    if (!(t >= 0 && t < 1e5) || std::signbit(t))
        return false;
    double scaled = t * 1e6;
    uint64_t us = uint64_t(scaled + 0.5);
    if (!(std::fabs(scaled - double(us)) < 0.25) || us >= 100000000000ULL)
        return false;
    std::memset(p, ' ', 12);
    uint32_t whole = uint32_t(us / 1000000), frac = uint32_t(us % 1000000);
    uint32_t low4 = frac % 10000;
    std::memcpy(p + 6, kDigitPairs + 2 * (frac / 10000), 2);
    std::memcpy(p + 8, kDigitPairs + 2 * (low4 / 100), 2);
    std::memcpy(p + 10, kDigitPairs + 2 * (low4 % 100), 2);
    p[5] = '.';
    dec_digits32_before(p + 5, whole);
    return true;
}

} // namespace

// A summary line alone: the line's pieces written by pointer into room
// reserved once, each number right-aligned in blanks laid first.  Text that
// needs an escape, and numbers or times too wide for their columns, take
// the general writers below.
bool Writer::summary_line(const FrameView& f)
{
    const char* proto = f.protocol.data();
    const char* info = f.info.data();
    size_t np = f.protocol.size(), ni = f.info.size();
    // Nothing is kept of a line given up on: the room is taken only at the end.
    char* p = buf_.reserve(np + ni + 96);
    p = put_dec6(p, f.number);
    *p++ = ' ';
    if (!put_seconds12(p, f.time))
        return false;
    p += 12;
    *p++ = ' ';
    std::memset(p, ' ', 8);
    if (!copy_plain(p, reinterpret_cast<const unsigned char*>(proto), np))
        return false;
    p += np < 8 ? 8 : np;
    *p++ = ' ';
    p = put_dec6(p, f.captured);
    *p++ = ' ';
    if (!copy_plain(p, reinterpret_cast<const unsigned char*>(info), ni))
        return false;
    p += ni;
    *p++ = '\n';
    buf_.commit(p);
    return true;
}

void Writer::text_frame(const FrameView& f)
{
    append_dec_padded(buf_, f.number, 6);
    buf_.push_back(' ');
    append_seconds(buf_, f.time, 12);
    buf_.push_back(' ');
    size_t before = buf_.size();
    append_escaped(buf_, f.protocol);
    size_t width = buf_.size() - before;
    if (width < 8)
        buf_.append(8 - width, ' ');
    buf_.push_back(' ');
    append_dec_padded(buf_, f.captured, 6);
    buf_.push_back(' ');
    append_escaped(buf_, f.info);
    buf_.push_back('\n');
    if (opts_.detail && f.tree)
        tree_lines(buf_, memo_, f.tree->first_child, 0);
    if (opts_.hex) {
        for (const auto& s : f.sources) {
            buf_ += s.name;
            buf_ += " (";
            append_dec(buf_, int64_t(s.tvb->length));
            buf_ += s.tvb->length == 1 ? " byte):\n" : " bytes):\n";
            hex_dump(buf_, s.tvb->data, size_t(s.tvb->length));
        }
    }
    if (opts_.detail || opts_.hex)
        buf_.push_back('\n');
}

void Writer::json_frame(const FrameView& f, bool pretty)
{
    OutBuf& scratch = scratch_;
    buf_ += "{\"frame\":";
    append_uint(buf_, f.number);
    buf_ += ",\"time\":";
    append_time(buf_, f.time);
    buf_ += ",\"length\":";
    append_uint(buf_, f.length);
    buf_ += ",\"captured\":";
    append_uint(buf_, f.captured);
    buf_ += ",\"protocol\":";
    buf_.push_back('"');
    json_escaped_text(buf_, scratch, f.protocol.data(), f.protocol.size());
    buf_ += "\",\"info\":\"";
    json_escaped_text(buf_, scratch, f.info.data(), f.info.size());
    buf_.push_back('"');
    buf_ += ",\"status\":\"";
    buf_ += status_name(f.status);
    buf_ += "\",\"sources\":[";
    for (size_t i = 0; i < f.sources.size(); ++i) {
        const auto& s = f.sources[i];
        if (i)
            buf_.push_back(',');
        buf_ += "{\"name\":";
        json_string(buf_, s.name);
        buf_ += ",\"length\":";
        append_int(buf_, s.tvb->length);
        if (opts_.hex) {
            buf_ += ",\"bytes\":\"";
            append_hex_bytes(buf_, s.tvb->data, s.tvb->length);
            buf_.push_back('"');
        }
        buf_.push_back('}');
    }
    buf_ += "],\"tree\":[";
    if (f.tree && f.tree->first_child) {
        JsonTree{buf_, scratch, memo_, field_json_, pretty}.items(f.tree->first_child, 1);
        if (pretty)
            buf_.push_back('\n');
    }
    buf_ += "]}";
}

namespace {

void collect_fields(const proto_node* n, const std::vector<std::vector<int>>& cols, std::span<const DataSource> sources,
                    std::vector<std::string>& out, std::vector<int>& counts)
{
    for (; n; n = n->next) {
        if (n->hfi && size_t(n->hfi->id) < cols.size()) {
            for (int c : cols[size_t(n->hfi->id)]) {
                if (counts[size_t(c)]++)
                    out[size_t(c)].push_back(',');
                render_item_column_value(n, sources, out[size_t(c)]);
            }
        }
        if (n->first_child)
            collect_fields(n->first_child, cols, sources, out, counts);
    }
}

} // namespace

void Writer::fields_frame(const FrameView& f)
{
    size_t ncol = opts_.fields.size();
    std::vector<std::string>& values = values_;
    std::vector<int>& counts = counts_;
    values.resize(ncol);
    counts.assign(ncol, 0);
    for (auto& v : values)
        v.clear();
    if (f.tree)
        collect_fields(f.tree->first_child, column_of_field_, f.sources, values, counts);
    for (size_t c = 0; c < ncol; ++c) {
        if (c)
            buf_.push_back('\t');
        switch (special_[c]) {
        case 1:
            append_uint(buf_, f.number);
            break;
        case 2:
            append_time(buf_, f.time);
            break;
        case 3:
            append_escaped(buf_, f.protocol);
            break;
        case 4:
            append_escaped(buf_, f.info);
            break;
        default:
            // Values may hold tabs from packet text only as \x09, so columns stay apart.
            buf_ += values[c];
        }
    }
    buf_.push_back('\n');
}

} // namespace btd
