// The -z tables: protocol hierarchy and the values of a field.
#include "stats/stats.h"

#include "filter/walk.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace btd {

namespace {

// With a zero `whole`, as in a table that has counted no frame, the share prints as 0.00% and
// nothing is divided. The field is eight columns wide with its sign: 1 of 3 gives "  33.33%".
void append_percent(std::string& out, uint64_t part, uint64_t whole)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%7.2f%%", whole ? 100.0 * double(part) / double(whole) : 0.0);
    out += buf;
}

void append_count(std::string& out, uint64_t v, int width)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*llu", width, (unsigned long long)v);
    out += buf;
}

void append_padded(std::string& out, std::string_view s, size_t width)
{
    out += s;
    if (s.size() < width)
        out.append(width - s.size(), ' ');
}

// Display width of UTF-8 text: one column per character.
size_t columns(std::string_view s)
{
    size_t n = 0;
    // Continuation bytes, 10xxxxxx in binary, add no column: the two bytes C3 A9 of one accented
    // letter count once.
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

void append_heading(std::string& out, const std::string& title, std::string_view filter)
{
    out += title;
    out.push_back('\n');
    out += "Filter: ";
    if (filter.empty())
        out += "none";
    else
        append_escaped(out, filter);
    out.push_back('\n');
}

// Each protocol item of a frame's tree, in tree order, is counted under the
// protocol item before it: frame, then eth under frame, and so on.
class ProtocolHierarchy : public Statistics::Table {
public:
    // Row 0 is a root that stands for no protocol: every frame's chain starts there, and each()
    // begins at its children, so it is never printed.
    ProtocolHierarchy() { rows_.push_back(Row{-1, 0, 0, {}}); }

    void frame(const StatsFrame& f) override
    {
        ++frames_;
        bytes_ += f.captured;
        // Starting again at the root gives every frame its own chain, and each protocol item moves
        // `at` one level deeper. A row is therefore met at most once per frame, even when a
        // protocol repeats (ip, then ip again, makes two rows), and adding 1 counts frames, not
        // items.
        size_t at = 0;
        walker_.walk(f.tree, [&](const proto_node* n) {
            // Other items leave `at` where it is, so the next protocol still lands under the last
            // one.
            if (!n->hfi || n->hfi->type != FT_PROTOCOL)
                return;
            at = child(at, n->hfi->id);
            rows_[at].frames += 1;
            // A negative length would turn into a huge unsigned number, so it adds nothing.
            rows_[at].bytes += uint64_t(n->length > 0 ? n->length : 0);
        });
    }

    void write(std::string& out, std::string_view filter) const override
    {
        append_heading(out, "Protocol hierarchy", filter);
        out += "Frames: " + std::to_string(frames_) + ", bytes: " + std::to_string(bytes_) + "\n\n";
        size_t width = std::strlen("Protocol");
        measure(width);
        width += 2;
        append_padded(out, "Protocol", width);
        out += "  Frames        %       Bytes        %\n";
        lines(out, width);
    }

private:
    struct Row {
        int proto;
        uint64_t frames, bytes;
        std::vector<size_t> kids; // in order of first appearance
    };

    size_t child(size_t parent, int proto)
    {
        for (size_t k : rows_[parent].kids)
            if (rows_[k].proto == proto)
                return k;
        rows_.push_back(Row{proto, 0, 0, {}});
        // Rows are only ever appended, which keeps the numbers held in `kids` valid; rows_[parent]
        // is looked up afresh after push_back, which may have moved the rows.
        size_t k = rows_.size() - 1;
        rows_[parent].kids.push_back(k);
        return k;
    }

    static const char* name(int proto)
    {
        const header_field_info* h = field_info(proto);
        return h ? h->abbrev : "?";
    }

    // Walks the hierarchy with an explicit stack: it is as deep as the
    // deepest chain of protocol items in a frame.
    template <class Visit>
    void each(Visit&& visit) const
    {
        std::vector<std::pair<size_t, size_t>> stack; // row, depth
        // Children go on the stack last first, so the first child is popped first and rows print
        // in order of first appearance, each followed directly by everything below it.
        for (auto it = rows_[0].kids.rbegin(); it != rows_[0].kids.rend(); ++it)
            stack.push_back({*it, 0});
        while (!stack.empty()) {
            auto [row, depth] = stack.back();
            stack.pop_back();
            visit(rows_[row], depth);
            for (auto it = rows_[row].kids.rbegin(); it != rows_[row].kids.rend(); ++it)
                stack.push_back({*it, depth + 1});
        }
    }

    void measure(size_t& width) const
    {
        // The two blanks per level must match the label built in lines(), or the columns would not
        // line up.
        each([&](const Row& r, size_t depth) { width = std::max(width, depth * 2 + std::strlen(name(r.proto))); });
    }

    void lines(std::string& out, size_t width) const
    {
        each([&](const Row& r, size_t depth) {
            std::string label(depth * 2, ' ');
            label += name(r.proto);
            append_padded(out, label, width);
            append_count(out, r.frames, 8);
            out.push_back(' ');
            append_percent(out, r.frames, frames_);
            out.push_back(' ');
            append_count(out, r.bytes, 11);
            out.push_back(' ');
            append_percent(out, r.bytes, bytes_);
            out.push_back('\n');
        });
    }

    std::vector<Row> rows_;
    uint64_t frames_ = 0, bytes_ = 0;
    TreeWalker walker_;
};

// Each value of one field, as its display base shows it, with the text of
// its first item and the number of frames it occurs in.
class FieldValues : public Statistics::Table {
public:
    explicit FieldValues(std::string name) : name_(std::move(name))
    {
        column_ = name_ == "col.protocol" ? 1 : name_ == "col.info" ? 2 : 0;
        // `name` has been moved from by now, so name_ is used. The two column names are not looked
        // up as fields and leave slot_ at -1.
        if (!column_)
            slot_ = fields_.add(name_);
    }
    bool known() const { return column_ || slot_ >= 0; }

    void frame(const StatsFrame& f) override
    {
        // Counted before the rows: frames_ also serves as this frame's stamp in count(), where 0
        // means a row not yet seen.
        ++frames_;
        if (column_) {
            std::string_view text = column_ == 1 ? f.protocol : f.info;
            ++with_field_;
            key_.clear();
            append_escaped(key_, text);
            count(key_, std::string());
            return;
        }
        fields_.collect(f.tree);
        const auto& items = fields_.items(slot_);
        if (!items.empty())
            ++with_field_;
        for (const proto_node* n : items) {
            key_.clear();
            render_item_column_value(n, f.sources, key_);
            std::string text = item_text(n);
            if (key_.empty()) { // no value (empty protocols and labels): their texts tell them apart
                // The leading line break keeps these keys apart from a value that reads the same:
                // an item with no value and the text "abc" is filed under a line break and "abc",
                // not in the row of the value "abc".
                count("\n" + text, text, true);
                continue;
            }
            count(key_, text);
        }
    }

    void write(std::string& out, std::string_view filter) const override
    {
        std::string title = "Values of " + name_;
        append_heading(out, title, filter);
        out += "Frames: " + std::to_string(frames_) + ", with the field: " + std::to_string(with_field_) + "\n\n";
        // Row numbers are sorted, not the rows, since index_ refers to rows by position and
        // write() is const. Equal counts stay in order of first appearance.
        std::vector<size_t> order(rows_.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return rows_[a].frames > rows_[b].frames; });
        size_t width = std::strlen("Value");
        for (const Row& r : rows_)
            width = std::max(width, columns(r.value));
        width += 2;
        out += "  Frames        %  ";
        append_padded(out, "Value", width);
        out += "Text\n";
        for (size_t i : order) {
            const Row& r = rows_[i];
            append_count(out, r.frames, 8);
            out.push_back(' ');
            append_percent(out, r.frames, frames_);
            out += "  ";
            out += r.value;
            if (!r.text.empty()) {
                // At least two blanks remain, as `width` is the widest value plus two; rows
                // without a text get no trailing blanks.
                out.append(width - columns(r.value), ' ');
                out += r.text;
            }
            out.push_back('\n');
        }
    }

private:
    // One more frame for the row of `key` (made with `value` and `text`
    // when new); a frame counts once per row.
    void count(const std::string& key, const std::string& text, bool no_value = false)
    {
        // The number stored for a new key is the position that the row pushed next will take; for
        // a known key try_emplace changes nothing.
        auto [it, fresh] = index_.try_emplace(key, rows_.size());
        if (fresh)
            rows_.push_back(Row{no_value ? std::string() : key, text, 0, 0});
        Row& r = rows_[it->second];
        // When one frame holds three items with the same value, the first sets the stamp and adds
        // 1, and the other two find it set.
        if (r.last_frame != frames_) {
            r.last_frame = frames_;
            ++r.frames;
        }
    }

    struct Row {
        std::string value;
        std::string text;
        uint64_t frames;
        uint64_t last_frame;
    };

    // The item's text without its label: "SDP (0x0001)" for "PSM: SDP (0x0001)".
    static std::string item_text(const proto_node* n)
    {
        std::string t;
        render_item_text(n, t);
        const char* label = n->hfi ? n->hfi->name : nullptr;
        if (label && n->hfi->type != FT_PROTOCOL) {
            size_t len = std::strlen(label);
            // Only an exact "label: " at the start is cut off; an item whose text is worded in
            // another way keeps it whole.
            if (t.size() >= len + 2 && t.compare(0, len, label) == 0 && t.compare(len, 2, ": ") == 0)
                t.erase(0, len + 2);
        }
        return t;
    }

    std::string name_;
    int column_ = 0; // 1 col.protocol, 2 col.info, 0 a field
    FieldCollector fields_;
    int slot_ = -1;
    uint64_t frames_ = 0, with_field_ = 0;
    std::vector<Row> rows_;
    std::unordered_map<std::string, size_t> index_;
    std::string key_;
};

} // namespace

Statistics::Statistics() = default;
Statistics::~Statistics() = default;

bool Statistics::add(std::string_view desc, std::string& err)
{
    if (desc == "proto") {
        tables_.push_back(std::make_unique<ProtocolHierarchy>());
        return true;
    }
    constexpr std::string_view values = "values,";
    if (desc.substr(0, values.size()) == values) {
        std::string name(desc.substr(values.size()));
        if (name.empty()) {
            err = "-z values needs a field: values,FIELD";
            return false;
        }
        auto t = std::make_unique<FieldValues>(name);
        // The table joins tables_ only once its field is known, so a refused request leaves the
        // set as it was.
        if (!t->known()) {
            err = "-z values: unknown field \"" + name + "\"";
            std::string near = closest_filter_name(name);
            if (!near.empty())
                err += "; did you mean \"" + near + "\"?";
            return false;
        }
        tables_.push_back(std::move(t));
        return true;
    }
    err = "unknown statistics \"" + std::string(desc) + "\" (proto or values,FIELD)";
    return false;
}

void Statistics::frame(const StatsFrame& f)
{
    for (auto& t : tables_)
        t->frame(f);
}

void Statistics::write(std::FILE* out, std::string_view filter) const
{
    // The tables are gathered into one string and written in a single call, with a blank line
    // between two tables and none before the first.
    std::string text;
    for (size_t i = 0; i < tables_.size(); ++i) {
        text += i ? "\n" : "";
        tables_[i]->write(text, filter);
    }
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

} // namespace btd
