// The engine's own side of the host: start-up, plug-ins, the registry as the
// writers and the filter see it, and decoding a frame.
#pragma once

#include "host/packet.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A tree item.  Decoders see only the opaque proto_tree/proto_item.
struct proto_node {
    proto_node* next = nullptr;
    proto_node* first_child = nullptr;
    proto_node* last_child = nullptr;
    const header_field_info* hfi = nullptr; // null for a text item
    const char* text = nullptr;             // text of a text item or a _format call
    const char* appended = nullptr;         // text appended with proto_item_append_text
    const guint8* bytes = nullptr;          // value bytes of addresses, strings, bytes
    int64_t value = 0;                      // integers (masked, shifted, sign-extended), booleans
    gint ds = -1;                           // data source index
    gint start = 0;                         // offset in the data source
    gint length = 0;
    gint avail = 0;                         // captured bytes from the start in the item's buffer
    gint bytes_len = 0;
    gint ett = -1;
    guint32 text_len = 0;     // bytes of `text`
    guint32 appended_len = 0; // bytes of `appended`
    // A tree kept to some fields (DecodeMode::fields) stands in for every
    // other item with a phantom that is not part of the tree: items added
    // under it go to the nearest real item.  On a real item `shadow` is its
    // phantom, once made; on a phantom, the real item.
    proto_node* shadow = nullptr;
    bool phantom = false;
};

namespace btd {

enum class Status { Ok, Malformed, Truncated };
const char* status_name(Status s); // "ok", "malformed", "truncated"

// ---- start-up ------------------------------------------------------------

// Registers the host's own protocols, decoders and tables.  Idempotent.
void engine_init();

struct PluginInfo {
    std::string file;
    std::string version;
};

// Loads every plug-in (*.so) of `dir`, skipping with a warning on standard
// error those that cannot be loaded or lack the entry points; then calls
// every plugin_init, then every plugin_reg_handoff.  Call once.
std::vector<PluginInfo> load_plugins(const std::string& dir);
// The same for a plug-in linked into the program (tests).
void register_linked_plugin(void (*init)(), void (*handoff)(), const char* name, const char* version);
const std::vector<PluginInfo>& loaded_plugins();
// The plug-in folder used when none is given: "plugins" beside the program.
std::string default_plugin_dir();

// ---- registry ------------------------------------------------------------

struct ProtocolInfo {
    int id; // field index of the protocol item
    const char* name;
    const char* short_name;
    const char* filter_name;
};

int field_count();
const header_field_info* field_info(int id); // protocols too (FT_PROTOCOL); null when out of range
const ProtocolInfo* protocol_info(int proto_id);
const std::vector<ProtocolInfo>& protocols();
// Every field index registered under a filter name (several fields may share one).
std::span<const int> fields_named(std::string_view filter_name);
// Every distinct filter name, in registration order.
const std::vector<const char*>& filter_names();
const char* ftype_name(enum ftenum t); // "FT_UINT8" ...
// The registered filter name closest to `name` by edit distance (the first
// registered among equals); empty when nothing is registered.
std::string closest_filter_name(std::string_view name);

// ---- decoding ------------------------------------------------------------

struct Record {
    const uint8_t* data = nullptr;
    uint32_t caplen = 0;
    uint32_t len = 0;
    int64_t ts_usec = 0;
    uint32_t linktype = 1;
    uint32_t flags = 0;
};

struct DataSource {
    const char* name;
    tvbuff_t* tvb;
};

struct FrameResult {
    proto_node* tree = nullptr; // root: its children are the top-level items; null without a tree
    std::string_view protocol;  // columns (empty when the pass wrote none)
    std::string_view info;
    Status status = Status::Ok;
    const char* status_proto = ""; // short name of the protocol whose decoder was running
    std::span<const DataSource> sources;
    frame_data* fd = nullptr;
    double rel_time = 0;        // seconds since the first frame (may be negative)
};

struct DecodeMode {
    bool tree = false;
    bool columns = true;
    // With a tree: when not null, only the items of the fields whose index
    // is set (protocols are fields too) are built, texts of others are not
    // formatted, and items under a left-out item hang from the nearest item
    // kept.  For outputs that look only at some fields' values.
    const std::vector<bool>* fields = nullptr;
};

// Which earlier frames each frame of a reading depends on, from what the
// decoders said on the frames' first pass (p_state_used, p_state_learnt):
// for each piece of state, the frame it was last learnt from; for each
// frame, the frames that had set what it read.
class Dependencies {
public:
    // At most this many pieces of state and this many dependencies are
    // recorded; beyond them a reading records no more, and says so.
    static constexpr size_t kMaxStates = 1 << 16;
    static constexpr size_t kMaxEdges = size_t(1) << 28;

    void used(int proto, guint32 key, uint32_t frame);
    void learnt(int proto, guint32 key, uint32_t frame);
    // Sets `marks[frame]` and the marks of every frame it depends on,
    // directly or through others (`marks` indexed by frame number, grown as
    // needed).
    void mark(uint32_t frame, std::vector<bool>& marks) const;
    // Whether a limit stopped the record: frames may then lack some of theirs.
    bool overflowed() const { return overflowed_; }

private:
    static uint64_t state_key(int proto, guint32 key) { return uint64_t(uint32_t(proto)) << 32 | key; }
    void open(uint32_t frame);

    std::unordered_map<uint64_t, uint32_t> learnt_from_;
    std::vector<uint32_t> start_; // per frame number: where its dependencies begin in deps_
    std::vector<uint32_t> deps_;
    mutable std::vector<uint32_t> todo_; // mark()'s frames still to look at
    bool overflowed_ = false;
};

// A link layer of one's own (tests call a decoder by name this way).
using LinkEntry = void (*)(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree, void* user);

// One reading of a capture.  Making it runs the init routines.
class Session {
public:
    // `keep_frames`: keep every frame's record (number, time, per-frame
    // data) for later passes; otherwise only the current frame's is kept.
    explicit Session(bool keep_frames = true);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The next frame's record: number, times.  Valid while the session lives
    // (with keep_frames) or until the next call.
    frame_data* add_frame(const Record& rec);
    frame_data* frame(uint32_t number); // 1-based; null when not kept

    // Decodes one frame (the one before is released first).  The result, its
    // tree and its data sources stay valid until end_frame() or the next
    // decode.
    FrameResult decode(frame_data* fd, const Record& rec, DecodeMode mode);
    FrameResult decode_with(frame_data* fd, const Record& rec, DecodeMode mode, LinkEntry entry, void* user);
    // Releases the buffers made while decoding the last frame (free routines run).
    void end_frame();

    double rel_time(const frame_data* fd) const;

    // Records from now on which earlier frames each frame depends on (for a
    // capture written of some frames, with those they need).
    void track_dependencies();
    const Dependencies* dependencies() const; // null unless tracked

private:
    struct Impl;
    Impl* impl_;
};

// ---- rendering (text and JSON share it) -------------------------------------

// The item's line without the bit pattern: "Label: value" plus appended text.
void render_item_text(const proto_node* n, std::string& out);
// The bit pattern of a masked item ("0000 01.. .... ...."); empty when not masked.
void render_item_bits(const proto_node* n, std::string& out);
// The value as its display base shows it, no label or table text.
void render_item_value(const proto_node* n, std::string& out);
bool item_is_masked(const proto_node* n);
// The value of a protocol item, FT_NONE item or byte field: the bytes it
// covers in its data source, or its own bytes.  Empty when out of range.
std::span<const guint8> item_bytes(const proto_node* n, std::span<const DataSource> sources);
// The value as field columns and value statistics write it: as
// render_item_value, and for a protocol or FT_NONE item the bytes it covers
// in lower-case hexadecimal, as the display filter compares them.
void render_item_column_value(const proto_node* n, std::span<const DataSource> sources, std::string& out);

// Text that came from a decoder or the packet, made safe to print: valid
// UTF-8 is kept, every other byte and every control character becomes \xNN.
void append_escaped(std::string& out, const char* s, size_t n);
void append_escaped(std::string& out, std::string_view s);
// A value-table text (Latin-1) as UTF-8.
void append_latin1(std::string& out, const char* s);

// The value of one hexadecimal digit, or -1.
constexpr int hex_digit(char c)
{
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

} // namespace btd
