// Writers of decoded frames: summary lines, detail tree, hex dumps, JSON,
// and field columns.
#pragma once

#include "engine/engine.h"
#include "engine/render.h"
#include "output/outbuf.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace btd {

enum class Format { Text, Json, Ndjson, Fields, Html };

struct OutputOptions {
    Format format = Format::Text;
    bool detail = false;             // -V
    bool hex = false;                // -x
    std::vector<std::string> fields; // -e, with -T fields
    bool fields_header = false;      // -E header=y
    // -T html: the capture's name as the page shows it, and the most frames
    // the page holds (--html-max-frames); frames past it are counted only.
    std::string capture_name;
    uint64_t html_max_frames = 200000;
};

class HtmlPage;

// What one frame shows: its columns and status (from the pass that wrote
// them) and its tree and data sources (from the pass that built them).
struct FrameView {
    uint32_t number = 0;
    double time = 0;
    uint32_t length = 0;
    uint32_t captured = 0;
    std::string_view protocol;
    std::string_view info;
    Status status = Status::Ok;
    const proto_node* tree = nullptr;
    std::span<const DataSource> sources;
};

// Rendered items kept from frame to frame.  An item whose text comes from
// its field and value alone (no text of its own) renders the same every time
// the same field carries the same value, and most do, frame after frame: a
// writer keeps such renderings here and writes most items of a frame as one
// copy.  An entry is two pieces, written before and after the item's
// appended text, so items with appended text are kept too.
//
// An entry is keyed by the field, the value (an address's six bytes for an
// address), the bit width the pattern shows (a boolean's may come from the
// item's length) and the item's depth in the tree (the indentation is part
// of the entry); the whole key is compared on a hit.  Only fields of the
// registry are kept: those live, and do not change, as long as the process,
// and nothing of a frame is pointed to.  A writer's own memo is used by one
// thread at a time (the one that writes).
class ItemMemo {
public:
    // Sets of two entries: 2^set_bits of them.  A memo that stays in the
    // nearer caches pays more than one that hits more often (measured: 2^8
    // sets for -V lines of 104 bytes, 2^10 for JSON heads of 232).
    static constexpr unsigned kDefaultSetBits = 8;
    static constexpr size_t kSlack = 32;  // readable bytes past any piece kept (OutBuf::append_slack32)
    static constexpr int kMaxDepth = 1 << 20;

    // Renderings longer than `capacity` bytes (at most 65535) are not kept
    // (with 0, none that has a byte).
    explicit ItemMemo(size_t capacity, unsigned set_bits = kDefaultSetBits);
    ItemMemo(const ItemMemo&) = delete;
    ItemMemo& operator=(const ItemMemo&) = delete;

    struct Key {
        const header_field_info* hfi = nullptr;
        int64_t value = 0;
        uint32_t shape = 0; // bit width, and depth above the low eight bits
    };
    // A rendering: bytes [0, split) go before the appended text, [split,
    // size) after it.
    struct Pieces {
        const char* data;
        size_t split, size;
        bool kept; // kept pieces may be read kSlack bytes past their end
    };

    // The key of `n` at `depth`, or false when `n` does not render from its
    // field and value alone: labels, protocols, booleans, integers and
    // six-byte addresses without a text of their own are kept.
    static bool key_of(const proto_node* n, int depth, Key& k)
    {
        const header_field_info* h = n->hfi;
        if (n->text || !h || unsigned(depth) >= unsigned(kMaxDepth))
            return false;
        if (unsigned(h->type) <= unsigned(FT_INT32)) {
            // The width is the field's own but for booleans.
            uint32_t width = h->type == FT_BOOLEAN ? field_bits(h, n) : 0;
            k = {h, n->value, width | uint32_t(depth) << 8};
            return true;
        }
        if ((h->type == FT_ETHER || h->type == FT_BDADDR) && n->bytes_len == 6) {
            uint64_t v = 0;
            std::memcpy(&v, n->bytes, 6);
            k = {h, int64_t(v), uint32_t(depth) << 8};
            return true;
        }
        return false;
    }

    // The pieces of the item `n` with key `k`: kept ones, or new ones made
    // with `render(OutBuf&)`, which writes both and returns where the first
    // ends.  Valid until the next call.  A hit is answered inline; a miss
    // renders out of line, so that the hit saves no registers for it.
    template <class Render> [[gnu::always_inline]] Pieces get(const Key& k, Render&& render)
    {
        size_t set = set_of(k);
        for (size_t way = 0; way < 2; ++way) {
            const Slot& s = slots_[2 * set + way];
            if (s.key.hfi == k.hfi && s.key.value == k.value && s.key.shape == k.shape) {
                recent_[set] = uint8_t(way);
                return pieces(2 * set + way);
            }
        }
        return miss(k, set, render);
    }

private:
    struct Slot {
        Key key;
        uint16_t size = 0;
        uint16_t split = 0;
    };
    static bool registered(const header_field_info* h);
    template <class Render> [[gnu::noinline]] Pieces miss(const Key& k, size_t set, Render& render)
    {
        fresh_.clear();
        size_t split = render(fresh_);
        // Fields outside the registry are rendered each time: nothing says
        // that they outlive the memo.  A hit needs no such check: the field
        // of every entry is one of the registry.
        if (fresh_.size() > capacity_ || !registered(k.hfi))
            return {fresh_.data(), split, fresh_.size(), false};
        // The entry used longer ago makes room.
        size_t way = recent_[set] ^ 1u;
        size_t at = 2 * set + way;
        slots_[at] = Slot{k, uint16_t(fresh_.size()), uint16_t(split)};
        std::memcpy(data_.get() + at * capacity_, fresh_.data(), fresh_.size());
        recent_[set] = uint8_t(way);
        return pieces(at);
    }
    size_t set_of(const Key& k) const
    {
        uint64_t x = uint64_t(reinterpret_cast<uintptr_t>(k.hfi)) ^ uint64_t(k.value) * 0xC2B2AE3D27D4EB4FULL ^ k.shape;
        return size_t((x * 0x9E3779B97F4A7C15ULL) >> (64 - set_bits_));
    }
    Pieces pieces(size_t at) const
    {
        const char* d = data_.get() + at * capacity_;
        const Slot& s = slots_[at];
        return {d, s.split, s.size, true};
    }

    size_t capacity_;
    unsigned set_bits_;
    size_t sets_;
    std::vector<Slot> slots_;
    std::vector<uint8_t> recent_; // per set: the way used last
    std::unique_ptr<char[]> data_;
    OutBuf fresh_;
};

class Writer {
public:
    Writer(std::FILE* out, const OutputOptions& opts);
    ~Writer();
    // False with `err` set when a -e field is not known.
    bool prepare(std::string& err);
    // Whether frames must be decoded with a tree for this output.
    bool needs_tree() const;
    // Whether writing a frame costs enough that writing it on a thread of its
    // own, from the decoded tree, or sharing the reading among worker
    // processes pays (JSON, the detail tree and hex dumps; measured: not so
    // for field columns).
    bool writes_much() const { return writes_much(opts_); }
    static bool writes_much(const OutputOptions& opts);
    void begin();
    // Instead of begin(), for a writer whose frames follow frames another
    // writer wrote (the workers of a reading): no head, and its first frame
    // is not the output's first.
    void begin_after_others() { first_ = false; }
    void frame(const FrameView& f);
    // Everything written so far, out to the stream.
    void flush();
    void end();
    // The frame as one line of -T ndjson (with the bytes when -x is set),
    // appended to `out`, without its newline.
    void json_line(const FrameView& f, std::string& out);
    // The error number of the first write to the stream that failed, 0 while none has.
    int write_error() const;

private:
    void text_frame(const FrameView& f);
    bool summary_line(const FrameView& f);
    void json_frame(const FrameView& f, bool pretty);
    void fields_frame(const FrameView& f);
    void flush_line();
    void put(const char* p, size_t n);

    std::FILE* out_;
    int write_error_ = 0;
    OutputOptions opts_;
    OutBuf buf_;
    bool first_ = true;
    // -T fields: per field index, the column it feeds (-1: none); specials by kind.
    std::vector<std::vector<int>> column_of_field_;
    std::vector<int> special_; // per column: 0 registered field, 1 number, 2 time, 3 protocol, 4 info
    // Kept from frame to frame, so that writing a frame allocates nothing once they have grown.
    OutBuf scratch_;
    std::vector<std::string> field_json_; // JSON: per field index, its ,"field":"...","value": part
    std::vector<std::string> values_;
    std::vector<int> counts_;
    ItemMemo memo_;
    std::unique_ptr<HtmlPage> html_; // -T html
};

// One hex dump line per 16 bytes: offset, hex, printable ASCII.
void append_hex_dump(std::string& out, const guint8* data, size_t len);
// A string as a JSON string literal.
void append_json_string(std::string& out, std::string_view s);

} // namespace btd
