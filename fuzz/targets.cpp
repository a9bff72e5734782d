// The fuzz targets' bodies, shared by the libFuzzer programs (fuzz/fuzz_*.cpp)
// and by the corpus replay of the test suite (tests/fuzz).
//
// Every frame is copied into a heap buffer of exactly its own size before it
// is decoded, so that a read one byte past it is seen by the address
// sanitizer instead of landing in the next frame or the input's tail.
#include "fuzz/targets.h"

#include "capture/capture.h"
#include "cli/save.cpp" // -w's writer, the command line's own unit
#include "engine/engine.h"
#include "engine/linktypes.h"
#include "filter/filter.h"
#include "output/json_check.h"
#include "output/writers.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

extern "C" void plugin_init(void);
extern "C" void plugin_reg_handoff(void);
extern "C" const char version[];

namespace btd::fuzz {

namespace {

// How deep a decoded tree may nest.  The writers walk the tree recursively,
// so the tree's depth is their stack depth; every decoder that nests items
// (SDP's data elements are the deepest) stays far below this.
constexpr int kMaxTreeDepth = 64;

// How many items a frame may hold: a fixed allowance and a few per byte of
// its data sources.  A loop that fails to advance through the bytes but
// stops at a count runs past this long before it runs out of time.
constexpr size_t kItemsPerFrame = 4096;
constexpr size_t kItemsPerByte = 16;
constexpr size_t kMaxItems = 1 << 24; // where the walk gives up counting

// The largest frame a target builds: the readers never hand on more.
constexpr size_t kMaxFrame = 262144;

const uint8_t kEtherHeader[14] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xb1, 0x23};

uint32_t be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void put_be32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(v >> s));
}

[[noreturn]] void fail(const char* what, std::string_view context)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    if (!context.empty()) {
        std::string shown;
        append_escaped(shown, context.substr(0, 2000));
        std::fprintf(stderr, "near: %s\n", shown.c_str());
    }
    std::abort();
}

void check(bool ok, const char* what, std::string_view context = {})
{
    if (!ok)
        fail(what, context);
}

// ---- output rules ------------------------------------------------------------

// Offset of the first byte that would let output move a terminal's cursor
// or is not valid UTF-8; npos when there is none.  `allowed` lists the
// control characters the format itself uses (newline, tab).
size_t unsafe_byte(std::string_view s, std::string_view allowed)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = p[i];
        if (c < 0x80) {
            if ((c < 0x20 && allowed.find(char(c)) == std::string_view::npos) || c == 0x7F)
                return i;
            ++i;
            continue;
        }
        size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (len == 0 || i + len > n)
            return i;
        uint32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF) ||
            (cp >= 0x80 && cp <= 0x9F))
            return i;
        i += len;
    }
    return std::string_view::npos;
}

void check_printable(std::string_view out, std::string_view allowed, const char* what)
{
    size_t at = unsafe_byte(out, allowed);
    if (at != std::string_view::npos)
        fail(what, out.substr(at > 80 ? at - 80 : 0, 160));
}

struct TreeShape {
    int depth = 0;
    size_t items = 0;
};

TreeShape tree_shape(const proto_node* root)
{
    // Iterative: the walk must not itself depend on the depth being sane.
    TreeShape shape;
    int& deepest = shape.depth;
    std::vector<std::pair<const proto_node*, int>> todo;
    if (root)
        for (const proto_node* n = root->first_child; n; n = n->next)
            todo.push_back({n, 1});
    while (!todo.empty()) {
        auto [n, d] = todo.back();
        todo.pop_back();
        deepest = std::max(deepest, d);
        ++shape.items;
        if (d > kMaxTreeDepth || shape.items > kMaxItems)
            break;
        for (const proto_node* c = n->first_child; c; c = c->next)
            todo.push_back({c, d + 1});
    }
    return shape;
}

// The tree and data sources of a frame as one text: every item's line, its
// place and its depth, and every source's name and bytes.
std::string frame_text(const FrameResult& r)
{
    std::string out;
    for (const DataSource& src : r.sources) {
        out += src.name;
        out.push_back(':');
        out.append(reinterpret_cast<const char*>(src.tvb->data), size_t(src.tvb->length));
        out.push_back('\n');
    }
    std::vector<std::pair<const proto_node*, int>> todo;
    if (r.tree)
        for (const proto_node* n = r.tree->first_child; n; n = n->next)
            todo.push_back({n, 0});
    std::reverse(todo.begin(), todo.end());
    while (!todo.empty()) {
        auto [n, d] = todo.back();
        todo.pop_back();
        char place[64];
        std::snprintf(place, sizeof place, "%d %d %d %d ", d, n->ds, n->start, n->length);
        out += place;
        render_item_bits(n, out);
        render_item_text(n, out);
        out.push_back('\n');
        size_t at = todo.size();
        for (const proto_node* c = n->first_child; c; c = c->next)
            todo.push_back({c, d + 1});
        std::reverse(todo.begin() + long(at), todo.end());
    }
    return out;
}

// Fields shown by the field writer: every field whose value is text or bytes
// from the packet, and the columns.
const std::vector<std::string>& shown_fields()
{
    static std::vector<std::string> names = [] {
        std::vector<std::string> v{"frame.number", "col.protocol", "col.info"};
        for (const char* name : filter_names()) {
            for (int id : fields_named(name)) {
                enum ftenum t = field_info(id)->type;
                if (t == FT_ETHER || t == FT_BDADDR || t == FT_BYTES || t == FT_STRING || t == FT_STRINGZ) {
                    v.push_back(name);
                    break;
                }
            }
        }
        return v;
    }();
    return names;
}

// A display filter that looks into every protocol's bytes and a few values:
// the patterns are rare, so every term is evaluated on most frames.
DisplayFilter& probing_filter()
{
    static DisplayFilter* f = [] {
        auto* d = new DisplayFilter;
        std::string expr;
        for (const ProtocolInfo& p : protocols())
            expr += std::string(expr.empty() ? "" : " || ") + p.filter_name + " contains de:ad:be:ef";
        expr += " || bthci_evt.remote_name contains \"\\x1b\" || btl2cap.psm == 0x1234 || btrfcomm.dlci > 70";
        FilterError err;
        check(d->compile(expr, err), "the probing filter does not compile", err.message);
        return d;
    }();
    return *f;
}

// Every writer at once, each into memory; finish() checks what they wrote.
class Rendered {
public:
    // `all`: every writer; otherwise the detail tree and hex dumps only.
    explicit Rendered(bool all = true) : count_(all ? 3 : 1)
    {
        OutputOptions text;
        text.format = Format::Text;
        text.detail = true;
        text.hex = true;
        OutputOptions json;
        json.format = Format::Json;
        OutputOptions fields;
        fields.format = Format::Fields;
        fields.fields = shown_fields();
        fields.fields_header = true;
        const OutputOptions* opts[3] = {&text, &json, &fields};
        for (int i = 0; i < count_; ++i) {
            out_[i].file = open_memstream(&out_[i].buf, &out_[i].size);
            check(out_[i].file != nullptr, "open_memstream failed");
            out_[i].writer = std::make_unique<Writer>(out_[i].file, *opts[i]);
            std::string err;
            check(out_[i].writer->prepare(err), "a writer refused its options", err);
            out_[i].writer->begin();
        }
    }
    ~Rendered()
    {
        for (auto& o : out_) {
            if (o.file)
                std::fclose(o.file);
            std::free(o.buf);
        }
    }

    void frame(const FrameView& v)
    {
        TreeShape shape = tree_shape(v.tree);
        check(shape.depth <= kMaxTreeDepth, "the tree nests deeper than the writers allow");
        // Every loop that adds items moves on through the bytes, so a frame
        // holds at most a few items for each of its bytes.
        size_t bytes = 0;
        for (const DataSource& src : v.sources)
            bytes += size_t(src.tvb->length);
        check(shape.items <= kItemsPerFrame + kItemsPerByte * bytes, "a frame holds more items than its bytes allow");
        for (int i = 0; i < count_; ++i)
            out_[i].writer->frame(v);
    }

    void finish()
    {
        for (int i = 0; i < count_; ++i) {
            out_[i].writer->end();
            std::fclose(out_[i].file);
            out_[i].file = nullptr;
        }
        std::string_view text(out_[0].buf, out_[0].size);
        check_printable(text, "\n", "text output holds a control character or invalid UTF-8");
        if (count_ == 1)
            return;
        std::string_view json(out_[1].buf, out_[1].size);
        std::string_view fields(out_[2].buf, out_[2].size);
        check_printable(json, "\n", "JSON output holds a control character or invalid UTF-8");
        check(JsonCheck(json).valid(), "JSON output is not valid JSON", json.substr(0, 2000));
        check_printable(fields, "\n\t", "field output holds a control character or invalid UTF-8");
        size_t columns = shown_fields().size();
        size_t start = 0;
        while (start < fields.size()) {
            size_t nl = fields.find('\n', start);
            check(nl != std::string_view::npos, "field output does not end its line");
            std::string_view line = fields.substr(start, nl - start);
            check(size_t(std::count(line.begin(), line.end(), '\t')) == columns - 1,
                  "a field line does not have one column per field", line);
            start = nl + 1;
        }
    }

private:
    struct Out {
        std::FILE* file = nullptr;
        char* buf = nullptr;
        size_t size = 0;
        std::unique_ptr<Writer> writer;
    };
    int count_;
    Out out_[3];
};

// A frame's bytes in a buffer of exactly their size.
struct OwnedFrame {
    std::unique_ptr<uint8_t[]> bytes;
    Record rec;
};

OwnedFrame make_frame(Link link, const uint8_t* p, size_t n, uint64_t reported, uint32_t flags, int64_t ts)
{
    size_t head = link == LinkHci ? sizeof kEtherHeader : 0;
    n = std::min(n, kMaxFrame - head);
    size_t caplen = head + n;
    OwnedFrame f;
    f.bytes.reset(new uint8_t[caplen]);
    if (head)
        std::memcpy(f.bytes.get(), kEtherHeader, head);
    if (n)
        std::memcpy(f.bytes.get() + head, p, n);
    f.rec.data = f.bytes.get();
    f.rec.caplen = uint32_t(caplen);
    f.rec.len = uint32_t(std::min<uint64_t>(reported + head, 0xFFFFFFFFu));
    f.rec.ts_usec = ts;
    f.rec.linktype = link_type(link);
    f.rec.flags = flags;
    return f;
}

struct Columns {
    std::string protocol, info;
    Status status = Status::Ok;
    bool operator==(const Columns&) const = default;
};

std::string describe(const Columns& a, const Columns& b)
{
    return "[" + a.protocol + "] [" + a.info + "] " + status_name(a.status) + " / [" + b.protocol + "] [" + b.info + "] " +
           status_name(b.status);
}

constexpr int64_t kStartTime = 1700000000LL * 1000000;

} // namespace

// ---- input layouts ---------------------------------------------------------------

uint64_t extra_length(uint8_t code, uint32_t caplen)
{
    // Codes from 0xF0 give the reported lengths that overflow careless
    // arithmetic: near 16, 31 and 32 bits, and one shorter than the capture.
    static const uint64_t big[16] = {0x100,      0x1000,     0x7FFF,     0x8000,     0xFFFF,     0x10000,
                                     0x100000,   0x1000000,  0x7FFFFFF0, 0x7FFFFFFF, 0x80000000, 0xFFFFFFF0,
                                     0xFFFFFFFF, 0x7FFFFFFF, 0xFFFFFFFF, 0};
    if (code < 0xF0)
        return uint64_t(caplen) + code;
    if (code == 0xFD)
        return 0x7FFFFFFF; // absolute
    if (code == 0xFE)
        return 0xFFFFFFFF; // absolute
    if (code == 0xFF)
        return caplen ? caplen - 1 : 0; // a record shorter on the wire than captured
    return uint64_t(caplen) + big[code - 0xF0];
}

uint32_t record_flags(Link link, uint8_t code)
{
    switch (link) {
    case LinkBtsnoopH4:
    case LinkBtsnoopH1:
        return code & 3;
    case LinkBtsnoopMonitor: {
        uint32_t opcode = code & 0x1F;
        uint32_t index = code >> 5;
        return opcode | ((index == 7 ? 0xFFFFu : index) << 16);
    }
    default:
        return 0;
    }
}

uint32_t link_type(Link link)
{
    switch (link) {
    case LinkHci:
    case LinkEthernet:
        return LINKTYPE_ETHERNET;
    case LinkH4Phdr:
        return LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR;
    case LinkH4:
        return LINKTYPE_BLUETOOTH_HCI_H4;
    case LinkBtsnoopH4:
        return LINKTYPE_BTSNOOP_H4;
    case LinkBtsnoopH1:
        return LINKTYPE_BTSNOOP_H1;
    case LinkMonitor:
        return LINKTYPE_BLUETOOTH_LINUX_MONITOR;
    case LinkBtsnoopMonitor:
        return LINKTYPE_BTSNOOP_MONITOR;
    case kLinkCount:
        break;
    }
    return LINKTYPE_ETHERNET;
}

bool link_for(uint32_t linktype, Link& out)
{
    for (int i = 1; i < kLinkCount; ++i) {
        if (link_type(Link(i)) == linktype) {
            out = Link(i);
            return true;
        }
    }
    return false;
}

std::vector<uint8_t> frame_input(Link link, const SeedFrame& f)
{
    std::vector<uint8_t> in{uint8_t(link)};
    put_be32(in, f.flags);
    size_t extra = f.len > f.bytes.size() ? f.len - f.bytes.size() : 0;
    in.push_back(uint8_t(std::min<size_t>(extra, 0xEF)));
    in.insert(in.end(), f.bytes.begin(), f.bytes.end());
    return in;
}

std::vector<uint8_t> sequence_input(Link link, const std::vector<SeedFrame>& frames)
{
    std::vector<uint8_t> in{uint8_t(link)};
    for (const SeedFrame& f : frames) {
        size_t n = std::min<size_t>(f.bytes.size(), 0xFFFF);
        in.push_back(uint8_t(n >> 8));
        in.push_back(uint8_t(n));
        uint8_t code = 0;
        if (link == LinkBtsnoopH4 || link == LinkBtsnoopH1) {
            code = uint8_t(f.flags & 3);
        } else if (link == LinkBtsnoopMonitor) {
            uint32_t index = f.flags >> 16;
            code = uint8_t((f.flags & 0x1F) | ((index < 7 ? index : 7) << 5));
        }
        in.push_back(code);
        size_t extra = f.len > n ? f.len - n : 0;
        in.push_back(uint8_t(std::min<size_t>(extra, 0xFF)));
        in.insert(in.end(), f.bytes.begin(), f.bytes.begin() + long(n));
    }
    return in;
}

// ---- the targets -------------------------------------------------------------------

void setup()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    engine_init();
    // A test program may have registered the linked decoders already.
    if (loaded_plugins().empty())
        register_linked_plugin(plugin_init, plugin_reg_handoff, "bluetooth (linked)", version);
}

int frame_target(const uint8_t* data, size_t size)
{
    setup();
    if (size < 6)
        return 0;
    Link link = Link(data[0] % kLinkCount);
    uint32_t flags = be32(data + 1);
    size_t n = size - 6;
    uint32_t caplen = uint32_t(std::min(n + (link == LinkHci ? sizeof kEtherHeader : 0), kMaxFrame));
    uint64_t reported = extra_length(data[5], caplen);
    if (link == LinkHci)
        reported -= std::min<uint64_t>(reported, sizeof kEtherHeader);
    OwnedFrame f = make_frame(link, data + 6, n, reported, flags, kStartTime);

    // With a tree and columns, every writer.
    Columns with_tree;
    {
        Session s(true);
        frame_data* fd = s.add_frame(f.rec);
        FrameResult r = s.decode(fd, f.rec, DecodeMode{true, true});
        with_tree = {std::string(r.protocol), std::string(r.info), r.status};
        Rendered out;
        out.frame(FrameView{fd->num, r.rel_time, f.rec.len, f.rec.caplen, r.protocol, r.info, r.status, r.tree, r.sources});
        probing_filter().matches(r);
        s.end_frame();
        out.finish();
    }
    // Without a tree the columns and the status are the same.
    {
        Session s(false);
        frame_data* fd = s.add_frame(f.rec);
        FrameResult r = s.decode(fd, f.rec, DecodeMode{false, true});
        Columns without{std::string(r.protocol), std::string(r.info), r.status};
        check(r.tree == nullptr, "a tree was built when none was asked for");
        check(without == with_tree, "columns differ with and without a tree", describe(with_tree, without));
        s.end_frame();
    }
    return 0;
}

int sequence_target(const uint8_t* data, size_t size)
{
    setup();
    if (size < 1)
        return 0;
    Link link = Link((data[0] & 0x7F) % kLinkCount);
    // With the link byte's top bit set, every record carries its own time.
    const bool timed = data[0] & 0x80;
    const size_t record_head = timed ? 12 : 4;
    std::vector<OwnedFrame> frames;
    size_t pos = 1;
    while (size - pos >= record_head) {
        size_t len = (size_t(data[pos]) << 8) | data[pos + 1];
        uint32_t flags = record_flags(link, data[pos + 2]);
        uint8_t extra = data[pos + 3];
        int64_t ts = kStartTime + int64_t(frames.size()) * 1000;
        if (timed) {
            uint64_t t = 0;
            for (size_t i = 0; i < 8; ++i)
                t = t << 8 | data[pos + 4 + i];
            ts = int64_t(t);
        }
        pos += record_head;
        size_t take = std::min(len, size - pos);
        size_t head = link == LinkHci ? sizeof kEtherHeader : 0;
        frames.push_back(make_frame(link, data + pos, take, std::min(take, kMaxFrame - head) + extra, flags, ts));
        pos += take;
    }

    // Two passes: columns without a tree, then each frame again, visited,
    // with a tree and no columns; the output shows the first pass's columns.
    std::vector<Columns> first;
    std::vector<std::string> shown_again;
    {
        Session s(true);
        s.track_dependencies(); // as a filtered -w reads
        for (OwnedFrame& f : frames) {
            frame_data* fd = s.add_frame(f.rec);
            FrameResult r = s.decode(fd, f.rec, DecodeMode{false, true});
            first.push_back({std::string(r.protocol), std::string(r.info), r.status});
            s.end_frame();
        }
        // A frame depends on itself and on frames before it only.
        std::vector<bool> marks;
        for (uint32_t n = frames.size() > 256 ? uint32_t(frames.size()) : 1; n <= frames.size(); ++n) {
            marks.assign(frames.size() + 1, false);
            s.dependencies()->mark(n, marks);
            check(marks.size() == frames.size() + 1 && marks[n], "a frame is not among those it needs");
            for (size_t later = n + 1; later < marks.size(); ++later)
                check(!marks[later], "a frame depends on a later one");
        }
        // The detail tree walks every item; the frame target covers the other writers.
        Rendered out(false);
        for (size_t i = 0; i < frames.size(); ++i) {
            frame_data* fd = s.frame(uint32_t(i + 1));
            check(fd && fd->flags.visited, "a frame of the first pass is not kept as visited");
            const Record& rec = frames[i].rec;
            FrameResult r = s.decode(fd, rec, DecodeMode{true, false});
            check(r.protocol.empty() && r.info.empty(), "a later pass wrote the columns");
            shown_again.push_back(frame_text(r));
            out.frame(FrameView{fd->num, r.rel_time, rec.len, rec.caplen, first[i].protocol, first[i].info,
                                first[i].status, r.tree, r.sources});
            s.end_frame();
        }
        out.finish();
    }

    // One pass that keeps no frame record, with a tree and columns, as a
    // plain reading does: the columns are those of the first pass above.
    {
        Session s(false);
        Rendered out(false);
        for (size_t i = 0; i < frames.size(); ++i) {
            const Record& rec = frames[i].rec;
            frame_data* fd = s.add_frame(rec);
            FrameResult r = s.decode(fd, rec, DecodeMode{true, true});
            Columns c{std::string(r.protocol), std::string(r.info), r.status};
            check(c == first[i], "a one-pass reading gives other columns than the first pass of two",
                  describe(first[i], c));
            // Decisions of the first pass are kept with the frame, so a frame
            // shown again shows what its first pass showed.  (A first pass
            // that ended at a bounds failure may have failed in a step that
            // only a first pass takes, such as collecting a fragment.)
            std::string text = frame_text(r);
            if (r.status == Status::Ok && text != shown_again[i]) {
                size_t at = std::mismatch(text.begin(), text.end(), shown_again[i].begin(), shown_again[i].end()).first -
                            text.begin();
                size_t from = text.rfind('\n', at);
                from = from == std::string::npos ? 0 : from + 1;
                std::string a, b;
                append_escaped(a, text);
                append_escaped(b, shown_again[i]);
                std::fprintf(stderr, "frame %zu, first pass:\n%s\nshown again:\n%s\n", i + 1, a.c_str(), b.c_str());
                fail("a frame shown again differs from its first pass",
                     "frame " + std::to_string(i + 1) + ", first pass: " + text.substr(from, 300) + " | again: " +
                         shown_again[i].substr(from, 300));
            }
            out.frame(FrameView{fd->num, r.rel_time, rec.len, rec.caplen, r.protocol, r.info, r.status, r.tree, r.sources});
            s.end_frame();
        }
        out.finish();
    }
    return 0;
}

namespace {

struct ReadResult {
    bool opened = false;
    std::string error;
    std::string format;
    std::vector<CaptureRecord> records;
    std::vector<std::vector<uint8_t>> bytes;
};

ReadResult read_all(const std::string& path)
{
    ReadResult out;
    std::string err;
    auto reader = open_capture(path, err);
    if (!reader) {
        out.error = err;
        return out;
    }
    out.opened = true;
    out.format = reader->format();
    CaptureRecord rec;
    while (reader->next(rec)) {
        check(rec.len >= rec.caplen, "a record reports fewer bytes than it holds");
        // Every byte the reader hands on must be readable.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[rec.caplen]);
        if (rec.caplen)
            std::memcpy(copy.get(), rec.data, rec.caplen);
        out.bytes.emplace_back(copy.get(), copy.get() + rec.caplen);
        rec.data = nullptr;
        out.records.push_back(rec);
    }
    out.error = reader->error();
    check(!reader->next(rec), "a reader goes on after its end");
    return out;
}

// Whether -w writes records of `linktype` whatever the file: the link types
// this program decodes (btsnoop ones are written as one of them).  libpcap
// refuses to make a file of some others.
bool always_saved(uint32_t linktype)
{
    switch (saved_linktype(linktype)) {
    case LINKTYPE_ETHERNET:
    case LINKTYPE_BLUETOOTH_HCI_H4:
    case LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR:
    case LINKTYPE_BLUETOOTH_LINUX_MONITOR:
        return true;
    default:
        return false;
    }
}

} // namespace

int reader_target(const uint8_t* data, size_t size)
{
    setup();
    // As a regular file (a memory file behind /proc/self/fd).
    int fd = memfd_create("capture", 0);
    check(fd >= 0, "memfd_create failed");
    check(size == 0 || write(fd, data, size) == ssize_t(size), "writing the memory file failed");
    ReadResult file = read_all("/proc/self/fd/" + std::to_string(fd));
    close(fd);

    // What -w writes of the records reads back: every record of the first
    // one's link type, whatever its size or time.  A link type that no pcap
    // file can hold (libpcap refuses it) is refused when the first record
    // makes the file, as -w refuses it with a message; nothing is written then.
    if (file.opened && !file.records.empty()) {
        int out = memfd_create("written", 0);
        check(out >= 0, "memfd_create failed");
        std::string path = "/proc/self/fd/" + std::to_string(out), err;
        {
            CaptureSaver saver(path);
            size_t kept = 0;
            bool refused = false;
            for (size_t i = 0; i < file.records.size() && !refused; ++i) {
                const CaptureRecord& r = file.records[i];
                Record rec{file.bytes[i].data(), r.caplen, r.len, r.ts_usec, r.linktype, r.flags};
                bool written = saver.write(rec, err);
                refused = i == 0 && !written && !always_saved(r.linktype);
                check(written || refused, "-w could not write a record", err);
                kept += saved_linktype(r.linktype) == saved_linktype(file.records[0].linktype);
            }
            if (!refused) {
                check(saver.close(file.records[0].linktype, err), "-w could not finish its file", err);
                ReadResult back = read_all(path);
                check(back.opened && back.error.empty(), "what -w wrote does not read back", back.error);
                check(back.records.size() == kept, "what -w wrote reads back with another number of records");
            }
        }
        close(out);
    }

    // As a stream (a pipe that holds the whole input), when it fits.
    int p[2];
    check(pipe(p) == 0, "pipe failed");
    bool fits = size <= 65536 || fcntl(p[1], F_SETPIPE_SZ, int(size)) >= int(size);
    if (fits) {
        check(size == 0 || write(p[1], data, size) == ssize_t(size), "writing the pipe failed");
        close(p[1]);
        ReadResult stream = read_all("/proc/self/fd/" + std::to_string(p[0]));
        check(stream.opened == file.opened && stream.error == file.error && stream.format == file.format,
              "a file reads otherwise from a stream than from a regular file", file.error + " / " + stream.error);
        check(stream.records.size() == file.records.size(), "a stream gives another number of records");
        for (size_t i = 0; i < file.records.size(); ++i) {
            const CaptureRecord& a = file.records[i];
            const CaptureRecord& b = stream.records[i];
            check(a.caplen == b.caplen && a.len == b.len && a.ts_usec == b.ts_usec && a.linktype == b.linktype &&
                      a.flags == b.flags && file.bytes[i] == stream.bytes[i],
                  "a stream gives another record than the regular file");
        }
    } else {
        close(p[1]);
    }
    close(p[0]);
    return 0;
}

} // namespace btd::fuzz
