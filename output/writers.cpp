// Summary lines, detail trees, hex dumps, JSON and field columns.
#include "output/writers.h"

#include "engine/numfmt.h"
#include "engine/render.h"

#include <cstring>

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
inline void put_piece(OutBuf& out, const ItemMemo::Pieces& p, size_t from, size_t to)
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

bool is_number(const header_field_info* h)
{
    return h && h->type >= FT_UINT8 && h->type <= FT_INT32;
}

template <class Out> void json_string(Out& out, std::string_view s);

// Whether `n` bytes at `p` can stand in a JSON string as they are.
bool json_plain(const char* p, size_t n);

// A JSON string rendered straight into `out`; escaped afterwards in the rare
// case that it needs it.
template <class F> void json_rendered(OutBuf& out, OutBuf& scratch, F&& render)
{
    out.push_back('"');
    size_t at = out.size();
    render(out);
    if (json_plain(out.data() + at, out.size() - at)) {
        out.push_back('"');
        return;
    }
    scratch.clear();
    scratch.append(out.data() + at, out.size() - at);
    out.truncate(at - 1);
    json_string(out, scratch.view());
}

struct JsonTree {
    OutBuf& out;
    OutBuf& scratch;
    std::vector<std::string>& field_parts; // per field index: ,"field":"...","value":
    bool pretty;

    const std::string& field_part(const header_field_info* h)
    {
        size_t id = size_t(h->id);
        if (id >= field_parts.size())
            field_parts.resize(id + 1);
        std::string& part = field_parts[id];
        if (part.empty()) {
            part = ",\"field\":";
            json_string(part, h->abbrev);
            part += ",\"value\":";
        }
        return part;
    }

    void items(const proto_node* n, int depth)
    {
        bool first = true;
        for (; n; n = n->next) {
            if (!first)
                out.push_back(',');
            first = false;
            if (pretty) {
                out.push_back('\n');
                out.append(size_t(depth) * 2, ' ');
            }
            out.append("{\"text\":", 8);
            json_rendered(out, scratch, [n](OutBuf& o) { put_item_text(o, n); });
            if (item_masked(n)) {
                // A bit pattern is digits, points and blanks only.
                out.append(",\"bits\":\"", 9);
                put_item_bits(out, n);
                out.push_back('"');
            }
            const header_field_info* h = n->hfi;
            if (h) {
                const std::string& part = field_part(h);
                out.append(part.data(), part.size());
            } else {
                out.append(",\"field\":null,\"value\":", 22);
            }
            if (!h || h->type == FT_NONE || h->type == FT_PROTOCOL || n->text) {
                out.append("null", 4);
            } else if (h->type == FT_BOOLEAN) {
                out += n->value ? "true" : "false";
            } else if (is_number(h)) {
                append_int(out, n->value);
            } else if (h->type == FT_ETHER || h->type == FT_BYTES) {
                // Hexadecimal digits and colons: nothing to escape.
                out.push_back('"');
                put_item_value(out, n);
                out.push_back('"');
            } else {
                json_rendered(out, scratch, [n](OutBuf& o) { put_item_value(o, n); });
            }
            out.append(",\"offset\":", 10);
            append_int(out, n->start);
            out.append(",\"length\":", 10);
            append_int(out, n->length);
            out.append(",\"source\":", 10);
            if (n->ds >= 0)
                append_int(out, n->ds);
            else
                out.append("null", 4);
            out.append(",\"children\":[", 13);
            if (n->first_child) {
                items(n->first_child, depth + 1);
                if (pretty) {
                    out.push_back('\n');
                    out.append(size_t(depth) * 2, ' ');
                }
            }
            out.append("]}", 2);
        }
    }
};

// Whether none of the eight bytes of `w` is a control character, '"' or '\\'.
inline bool json_plain8(uint64_t w)
{
    constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    auto has_zero = [](uint64_t x) { return (x - ones) & ~x & highs; };
    uint64_t control = (w - ones * 0x20) & ~w & highs;
    return !(control | has_zero(w ^ (ones * '"')) | has_zero(w ^ (ones * '\\')));
}

bool json_plain(const char* p, size_t n)
{
    size_t i = 0;
    for (uint64_t w; i + 8 <= n; i += 8) {
        std::memcpy(&w, p + i, 8);
        if (!json_plain8(w))
            return false;
    }
    for (; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(p[i]);
        if (c < 0x20 || c == '"' || c == '\\')
            return false;
    }
    return true;
}

template <class Out> void json_string(Out& out, std::string_view s)
{
    static const char digits[] = "0123456789abcdef";
    out.push_back('"');
    const size_t n = s.size();
    size_t run = 0; // start of the characters that need no escape
    for (size_t i = 0; i < n; ++i) {
        // Eight characters at a time while none needs an escape.
        for (uint64_t w; i + 8 <= n && (std::memcpy(&w, s.data() + i, 8), json_plain8(w));)
            i += 8;
        if (i >= n)
            break;
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += "\\u00";
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    out.append(s.data() + run, s.size() - run);
    out.push_back('"');
}

template <class Out> void hex_dump(Out& out, const guint8* data, size_t len)
{
    static const char digits[] = "0123456789abcdef";
    for (size_t off = 0; off < len; off += 16) {
        append_hex(out, off, 4);
        out += "  ";
        for (size_t i = 0; i < 16; ++i) {
            if (i == 8)
                out.push_back(' ');
            if (off + i < len) {
                out.push_back(digits[data[off + i] >> 4]);
                out.push_back(digits[data[off + i] & 15]);
                out.push_back(' ');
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

ItemMemo::ItemMemo(size_t capacity) : capacity_(capacity < 0xFFFF ? capacity : 0xFFFF)
{
    if (!capacity_)
        return;
    slots_.resize(2 * kSets);
    recent_.resize(kSets);
    data_.reset(new char[2 * kSets * capacity_ + kSlack]());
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

Writer::Writer(std::FILE* out, const OutputOptions& opts) : out_(out), opts_(opts), memo_(memo_capacity(opts)) {}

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
        return true;
    case Format::Fields:
        for (int k : special_)
            if (k == 0)
                return true;
        return false;
    }
    return false;
}

bool Writer::writes_much() const
{
    switch (opts_.format) {
    case Format::Text:
        return false;
    case Format::Json:
    case Format::Ndjson:
        return true;
    case Format::Fields:
        return false;
    }
    return false;
}

void Writer::flush_line()
{
    if (buf_.size() >= kFlushAt) {
        std::fwrite(buf_.data(), 1, buf_.size(), out_);
        buf_.clear();
    }
}

void Writer::begin()
{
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

void Writer::end()
{
    if (opts_.format == Format::Json)
        buf_ += first_ ? "]\n" : "\n]\n";
    if (!buf_.empty())
        std::fwrite(buf_.data(), 1, buf_.size(), out_);
    buf_.clear();
    std::fflush(out_);
}

void Writer::frame(const FrameView& f)
{
    switch (opts_.format) {
    case Format::Text:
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
    }
    first_ = false;
    flush_line();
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
            buf_ += " bytes):\n";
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
    scratch.clear();
    append_escaped(scratch, f.protocol);
    json_string(buf_, scratch.view());
    buf_ += ",\"info\":";
    scratch.clear();
    append_escaped(scratch, f.info);
    json_string(buf_, scratch.view());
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
            static const char digits[] = "0123456789abcdef";
            buf_ += ",\"bytes\":\"";
            for (gint k = 0; k < s.tvb->length; ++k) {
                buf_.push_back(digits[s.tvb->data[k] >> 4]);
                buf_.push_back(digits[s.tvb->data[k] & 15]);
            }
            buf_.push_back('"');
        }
        buf_.push_back('}');
    }
    buf_ += "],\"tree\":[";
    if (f.tree && f.tree->first_child) {
        JsonTree{buf_, scratch, field_json_, pretty}.items(f.tree->first_child, 1);
        if (pretty)
            buf_.push_back('\n');
    }
    buf_ += "]}";
}

namespace {

void collect_fields(const proto_node* n, const std::vector<std::vector<int>>& cols, std::vector<std::string>& out,
                    std::vector<int>& counts)
{
    for (; n; n = n->next) {
        if (n->hfi && size_t(n->hfi->id) < cols.size()) {
            for (int c : cols[size_t(n->hfi->id)]) {
                if (counts[size_t(c)]++)
                    out[size_t(c)].push_back(',');
                render_item_value(n, out[size_t(c)]);
            }
        }
        if (n->first_child)
            collect_fields(n->first_child, cols, out, counts);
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
        collect_fields(f.tree->first_child, column_of_field_, values, counts);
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
