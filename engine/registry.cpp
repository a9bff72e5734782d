// Protocols, fields, subtrees, named decoders, dissector tables and init
// routines.  Written at start-up; read by index while decoding.
#include "engine/context.h"
#include "engine/render.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>

namespace btd {
namespace {

struct Registry {
    std::vector<header_field_info*> fields;
    std::deque<header_field_info> protocol_fields; // storage of the protocols' own entries
    std::vector<ProtocolInfo> protocols;
    // The fields by filter name, made when a name is first looked up: a
    // reading that names no field (summary lines, -V) never makes it.
    std::unordered_map<std::string_view, std::vector<int>> by_name;
    std::vector<const char*> names; // in the order of their first field
    size_t indexed = 0;             // fields[0, indexed) are in by_name
    int ett_count = 0;
    std::unordered_map<std::string, dissector_handle*> dissectors;
    std::deque<dissector_handle> handles;
    std::unordered_map<std::string, dissector_table*> tables;
    std::deque<dissector_table> table_storage;
    std::vector<void (*)()> init_routines;
};

Registry& reg()
{
    static Registry* r = new Registry(); // lives for the process; decoders hold pointers into it
    return *r;
}

std::vector<uint8_t>& field_types()
{
    static auto* v = new std::vector<uint8_t>();
    return *v;
}

std::vector<uint16_t>& name_lengths()
{
    static auto* v = new std::vector<uint16_t>();
    return *v;
}

// Publishes the field table after it grew.
void add_field(header_field_info* h)
{
    reg().fields.push_back(h);
    // push_back may have moved the storage, so the published pointers are taken again after each
    // addition.
    g_field_table = reg().fields.data();
    g_field_total = int(reg().fields.size());
    btd_field_count = g_field_total;
    size_t n = h->name ? std::strlen(h->name) : 0;
    // A label longer than 65535 bytes is recorded as 65535, so append_name cuts it there; a null
    // name counts as 0.
    name_lengths().push_back(uint16_t(n < 0xFFFF ? n : 0xFFFF));
    g_field_name_len = name_lengths().data();
    field_types().push_back(uint8_t(h->type));
    g_field_types = field_types().data();
}

// Brings the name index up to the fields registered so far.
Registry& indexed_reg()
{
    Registry& r = reg();
    for (; r.indexed < r.fields.size(); ++r.indexed) {
        const char* name = r.fields[r.indexed]->abbrev;
        auto& v = r.by_name[name];
        if (v.empty())
            r.names.push_back(name);
        v.push_back(int(r.indexed));
    }
    return r;
}

} // namespace

header_field_info* const* g_field_table = nullptr;
int g_field_total = 0;
const uint16_t* g_field_name_len = nullptr;
const uint8_t* g_field_types = nullptr;

int field_count()
{
    return int(reg().fields.size());
}

const header_field_info* field_info(int id)
{
    return field_at(id);
}

// A protocol id is a field index, not a position in protocols, hence the search. The pointer holds
// only until another protocol is registered, which may move the vector.
const ProtocolInfo* protocol_info(int proto_id)
{
    for (const auto& p : reg().protocols)
        if (p.id == proto_id)
            return &p;
    return nullptr;
}

const std::vector<ProtocolInfo>& protocols()
{
    return reg().protocols;
}

std::span<const int> fields_named(std::string_view filter_name)
{
    Registry& r = indexed_reg();
    auto it = r.by_name.find(filter_name);
    if (it == r.by_name.end())
        return {};
    return it->second;
}

const std::vector<const char*>& filter_names()
{
    return indexed_reg().names;
}

const char* ftype_name(enum ftenum t)
{
    static const char* const names[] = {"FT_NONE",  "FT_PROTOCOL", "FT_BOOLEAN", "FT_UINT8", "FT_UINT16",
                                        "FT_UINT24", "FT_UINT32",  "FT_INT8",    "FT_INT16", "FT_INT24",
                                        "FT_INT32",  "FT_ETHER",   "FT_BYTES",   "FT_STRING", "FT_STRINGZ", "FT_BDADDR"};
    if (t < 0 || t >= FT_NUM_TYPES)
        return "FT_UNKNOWN";
    return names[t];
}

dissector_handle* host_handle(const char* name)
{
    auto it = reg().dissectors.find(name);
    return it == reg().dissectors.end() ? nullptr : it->second;
}

void run_init_routines()
{
    // Run in order of registration. A routine must not register another one, as that could move
    // the vector under this loop.
    for (auto fn : reg().init_routines)
        fn();
}

namespace {

size_t edit_distance(std::string_view a, std::string_view b, std::vector<size_t>& row)
{
    row.resize(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t up = row[j];
            size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + cost});
            diag = up;
        }
    }
    return row[b.size()];
}

} // namespace

std::string closest_filter_name(std::string_view name)
{
    std::string best;
    size_t best_d = SIZE_MAX;
    std::vector<size_t> row;
    for (const char* candidate : filter_names()) {
        size_t d = edit_distance(name, candidate, row);
        if (d < best_d) {
            best_d = d;
            best = candidate;
        }
    }
    return best;
}

} // namespace btd

int btd_field_count = 0;

using btd::reg;

int proto_register_protocol(const char* name, const char* short_name, const char* filter_name)
{
    auto& r = reg();
    header_field_info& h = r.protocol_fields.emplace_back();
    h.name = name;
    h.abbrev = filter_name;
    h.type = FT_PROTOCOL;
    h.display = BASE_NONE;
    h.strings = nullptr;
    h.bitmask = 0;
    h.blurb = name;
    h.id = int(r.fields.size());
    h.parent = -1;
    btd::add_field(&h);
    r.protocols.push_back({h.id, name, short_name, filter_name});
    return h.id;
}

void proto_register_field_array(int proto, hf_register_info* hf, int count)
{
    auto& r = reg();
    for (int i = 0; i < count; ++i) {
        header_field_info* h = &hf[i].hfinfo;
        h->id = int(r.fields.size());
        h->parent = proto;
        *hf[i].p_id = h->id;
        btd::add_field(h);
    }
}

void proto_register_subtree_array(gint* const* indices, int count)
{
    auto& r = reg();
    // Numbering continues across calls: a first call with 2 indices gives 0 and 1, the next starts
    // at 2.
    for (int i = 0; i < count; ++i)
        *indices[i] = r.ett_count++;
}

void register_dissector(const char* name, dissector_t dissector, int proto)
{
    auto& r = reg();
    dissector_handle& h = r.handles.emplace_back(dissector_handle{dissector, proto, name});
    // Registering a name again redirects later lookups; the earlier handle stays in the deque, so
    // pointers to it remain valid.
    r.dissectors[name] = &h;
}

dissector_handle_t find_dissector(const char* name)
{
    return btd::host_handle(name);
}

// The handle is not entered by name, so find_dissector does not return it.
dissector_handle_t create_dissector_handle(dissector_t dissector, int proto)
{
    auto& r = reg();
    const btd::ProtocolInfo* p = btd::protocol_info(proto);
    return &r.handles.emplace_back(dissector_handle{dissector, proto, p ? p->filter_name : ""});
}

void call_dissector(dissector_handle_t handle, tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree)
{
    if (!handle)
        handle = btd::data_handle();
    btd_frame_context* ctx = btd::g_ctx;
    int saved = ctx->current_proto;
    ctx->current_proto = handle->proto;
    handle->fn(tvb, pinfo, tree);
    // Restored only on a normal return: a bounds failure keeps the protocol
    // that was running when it was raised.
    ctx->current_proto = saved;
}

dissector_table_t register_dissector_table(const char* name, const char* ui_name, enum ftenum, int)
{
    auto& r = reg();
    auto it = r.tables.find(name);
    // A repeated name yields the existing table with its entries and its first ui_name.
    if (it != r.tables.end())
        return it->second;
    dissector_table& t = r.table_storage.emplace_back();
    t.name = name;
    t.ui_name = ui_name ? ui_name : "";
    r.tables[name] = &t;
    return &t;
}

dissector_table_t find_dissector_table(const char* name)
{
    auto it = reg().tables.find(name);
    return it == reg().tables.end() ? nullptr : it->second;
}

void dissector_add(const char* name, guint32 key, dissector_handle_t handle)
{
    dissector_table_t t = find_dissector_table(name);
    if (!t) {
        std::fprintf(stderr, "btdissect: warning: no dissector table \"%s\" to add to\n", name);
        return;
    }
    if (handle)
        t->add(key, handle);
}

void dissector_table::add(guint32 key, dissector_handle* handle)
{
    // At most half the places are filled, so the probe below always meets a free one. With 8
    // places the fifth entry gives 2 * 5 > 8 and the table grows to 16. The test precedes the key
    // search, so replacing a key can also trigger growth.
    if (2 * (used + 1) > handles.size()) {
        // Grown to twice the places (8 at first), every entry placed again.
        std::vector<guint32> old_keys = std::move(keys);
        std::vector<dissector_handle*> old_handles = std::move(handles);
        size_t size = old_handles.empty() ? 8 : 2 * old_handles.size();
        keys.assign(size, 0);
        handles.assign(size, nullptr);
        // The nested add calls count the entries again; they fill at most a quarter of the new
        // table and so never grow it themselves.
        used = 0;
        for (size_t i = 0; i < old_handles.size(); ++i)
            if (old_handles[i])
                add(old_keys[i], old_handles[i]);
    }
    // Works as a wrap-around only because the size is a power of two.
    size_t mask = handles.size() - 1;
    size_t i = place(key, mask);
    // A null handle marks a free place, so key 0 is an ordinary key and handle must not be null.
    while (handles[i] && keys[i] != key)
        i = (i + 1) & mask;
    if (!handles[i])
        ++used;
    keys[i] = key;
    handles[i] = handle;
}

gboolean dissector_try_port(dissector_table_t table, guint32 key, tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree)
{
    if (!table)
        return FALSE;
    dissector_handle* handle = table->find(key);
    if (!handle)
        return FALSE;
    call_dissector(handle, tvb, pinfo, tree);
    // Tells that a decoder was found and returned, not what it made of the data; a bounds failure
    // passes through as an exception.
    return TRUE;
}

void register_init_routine(void (*func)(void))
{
    reg().init_routines.push_back(func);
}
