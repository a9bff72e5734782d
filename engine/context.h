// Engine internals shared by its source files: the frame being decoded, the
// columns, the bounds failure and the registry's tables.
#pragma once

#include "engine/arena.h"
#include "engine/engine.h"

#include <cstdarg>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace btd {

inline void clear_columns(column_info& c)
{
    c.len[0] = c.len[1] = 0;
    c.at[0] = c.text[0];
    c.at[1] = c.text[1];
    c.kept[0] = c.kept[1] = FALSE;
}

inline std::string_view column_text(const column_info& c, int i)
{
    return std::string_view(c.at[i], c.len[i]);
}

constexpr size_t kColumnMax = BTD_COL_MAX;

} // namespace btd

struct btd_proto_data {
    int proto;
    void* data;
    btd_proto_data* next;
};

struct dissector_handle {
    dissector_t fn;
    int proto;
    const char* name;
};

// A table's decoders by key, open-addressed with a mask: a lookup is a
// multiplication and a probe or two, with no division.  At most half the
// places are used; a free place has no handle.
struct dissector_table {
    std::string name;
    std::string ui_name;
    std::vector<guint32> keys;
    std::vector<dissector_handle*> handles;
    size_t used = 0;

    static size_t place(guint32 key, size_t mask)
    {
        guint32 h = key * 0x9E3779B1u;
        return (h ^ (h >> 16)) & mask;
    }
    dissector_handle* find(guint32 key) const
    {
        if (handles.empty())
            return nullptr;
        size_t mask = handles.size() - 1;
        for (size_t i = place(key, mask);; i = (i + 1) & mask) {
            if (!handles[i] || keys[i] == key)
                return handles[i];
        }
    }
    // Adds or replaces the decoder of `key`.
    void add(guint32 key, dissector_handle* handle);
};

struct btd_frame_context {
    btd::Arena arena;
    column_info cinfo;
    packet_info pinfo;
    std::vector<btd::DataSource> sources;
    std::vector<tvbuff_t*> owned; // buffers with a free routine
    btd::Arena* frame_store = nullptr; // host-owned per-frame data of the reading
    int current_proto = -1;       // protocol whose decoder is running
    bool tree = false;
    const std::vector<bool>* fields = nullptr; // DecodeMode::fields
    btd::Dependencies* deps = nullptr; // the reading's, when it records them
};

namespace btd {

// The bounds failure: raised by accessors, caught once per frame.
struct BoundsError {
    Status kind;
    int proto;
};


// The frame being decoded (one dissection thread).
// Seen by the engine alone: reached without going through the library's
// table of addresses, on every tree call, subset and column write.
#define BTD_ENGINE_ONLY __attribute__((visibility("hidden")))
extern btd_frame_context* g_ctx BTD_ENGINE_ONLY;

// Raises the bounds failure of `kind` in the decoder of `proto`: back to the
// catch point of the frame being decoded (engine/session.cpp), or thrown as a
// BoundsError outside one.
[[noreturn]] void raise_bounds(Status kind, int proto) BTD_ENGINE_ONLY;

// The variables decoders set for the length of a call (register_call_value):
// copied when a reading begins, put back from the copies by a bounds failure.
void keep_call_values() BTD_ENGINE_ONLY;
void put_back_call_values() BTD_ENGINE_ONLY;

// Every registered field (protocols too) by index, kept by the registry so
// that a tree call finds its field with one load.
extern header_field_info* const* g_field_table;
extern int g_field_total;

// Every field's type by index, one byte each: the check an item makes of its
// bytes reads this small table rather than the field's own record.
extern const uint8_t* g_field_types BTD_ENGINE_ONLY;

// The six bytes at `ad` as ether_to_str writes them ("xx:xx:xx:xx:xx:xx",
// 17 characters, no terminating zero); returns the end.
char* put_ether(char* out, const guint8* ad);

// A cleared node's members for an item at `start`, `length` of `tvb` (never
// null), and its place as the last child of `tree`.
[[gnu::always_inline]] inline proto_node* init_node(proto_node* n, proto_tree* tree, const header_field_info* hfi,
                                                    const tvbuff_t* tvb, gint start, gint length)
{
    n->hfi = hfi;
    n->ds = tvb->ds_index;
    n->start = tvb->ds_offset + start;
    n->avail = tvb->length - start;
    n->length = length;
    n->ett = -1;
    if (tree->last_child)
        tree->last_child->next = n;
    else
        tree->first_child = n;
    tree->last_child = n;
    return n;
}

inline const header_field_info* field_at(int id)
{
    return unsigned(id) < unsigned(g_field_total) ? g_field_table[id] : nullptr;
}

// Formats into the frame's arena.
char* arena_vformat(Arena& a, const char* fmt, va_list ap);
char* arena_vformat(Arena& a, const char* fmt, va_list ap, size_t& len); // `len`: the text's bytes
char* arena_format(Arena& a, const char* fmt, ...) BTD_PRINTF(2, 3);

// The handle of a host decoder by name (registered before any plug-in).
dissector_handle* host_handle(const char* name);
// The host's "data" decoder, found once.
inline dissector_handle* data_handle()
{
    static dissector_handle* h = host_handle("data");
    return h;
}

// Host decoders' registration (engine/decoders).
void register_frame_protocol();
void register_data_protocol();
void register_eth_protocol();
void register_ppp_protocol();
void register_link_layers();
// The frame's top item and the link layer's decoding.
void dissect_frame_item(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree, double rel_time);
void dissect_link_layer(const Record& rec, tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree);

void run_init_routines();

} // namespace btd
