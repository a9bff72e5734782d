// The protocol tree.  Items that carry a value read from the packet check
// their bytes whether or not a tree is built; items that only label a range
// are cut to the bytes present and never fail.  Nothing is formatted when no
// tree is built.
#include "engine/context.h"
#include "engine/format.h"

#include <cstdio>
#include <cstring>

using btd::g_ctx;
using btd::init_node;

namespace btd {

char* arena_vformat(Arena& a, const char* fmt, va_list ap)
{
    size_t ignored;
    return arena_vformat(a, fmt, ap, ignored);
}

char* arena_vformat(Arena& a, const char* fmt, va_list ap, size_t& len)
{
    return btd::vformat_arena(a, fmt, ap, len);
}

char* arena_format(Arena& a, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    char* s = arena_vformat(a, fmt, ap);
    va_end(ap);
    return s;
}

} // namespace btd

namespace {

unsigned type_width_bytes(enum ftenum t)
{
    switch (t) {
    case FT_UINT8:
    case FT_INT8:
        return 1;
    case FT_UINT16:
    case FT_INT16:
        return 2;
    case FT_UINT24:
    case FT_INT24:
        return 3;
    case FT_UINT32:
    case FT_INT32:
    case FT_BOOLEAN:
        return 4;
    default:
        return 0;
    }
}

bool is_integer(enum ftenum t)
{
    return t >= FT_BOOLEAN && t <= FT_INT32;
}

bool is_signed(enum ftenum t)
{
    return t >= FT_INT8 && t <= FT_INT32;
}

bool is_label(enum ftenum t)
{
    return t == FT_NONE || t == FT_PROTOCOL;
}

// Cuts a labelling range to the bytes present.
void cut_range(const tvbuff_t* tvb, gint& start, gint& length)
{
    if (start < 0)
        start = 0;
    if (start > tvb->length)
        start = tvb->length;
    gint rest = tvb->length - start;
    if (length < 0 || length > rest)
        length = rest;
}

// Inlined into every caller: items are the most frequent thing the tree makes.
[[gnu::always_inline]] inline proto_node* new_node(proto_tree* tree, const header_field_info* hfi,
                                                   const tvbuff_t* tvb, gint start, gint length)
{
    return init_node(g_ctx->arena.alloc_cleared<proto_node>(), tree, hfi, tvb, start, length);
}

const header_field_info* checked_field(int hfindex)
{
    const header_field_info* hfi = btd::field_at(hfindex);
    if (!hfi) [[unlikely]] {
        // A decoder that adds a field it never registered: treat as malformed.
        btd::raise_bounds(btd::Status::Malformed, g_ctx ? g_ctx->current_proto : -1);
    }
    return hfi;
}

// The real item that items added to `tree` hang from.
inline proto_tree* real_tree(proto_tree* tree)
{
    return tree->phantom ? tree->shadow : tree;
}

// Whether an item of `hfi` (null: a text item) is left out of a tree kept to some fields.
inline bool left_out(const header_field_info* hfi)
{
    const std::vector<bool>* f = g_ctx->fields;
    if (!f)
        return false;
    if (!hfi)
        return true;
    size_t id = size_t(hfi->id);
    if (id >= f->size())
        return true;
    // A vector's size fits a signed offset: said so, the bit is found with
    // a shift and a mask rather than signed division.
    if (ptrdiff_t(id) < 0)
        __builtin_unreachable();
    return !(*f)[id];
}

// The phantom that stands in for the items left out under `real`.
proto_item* phantom_of(proto_tree* real)
{
    if (!real->shadow) {
        proto_node* p = static_cast<proto_node*>(g_ctx->arena.alloc(sizeof(proto_node), alignof(proto_node)));
        *p = proto_node{};
        p->phantom = true;
        p->shadow = real;
        real->shadow = p;
    }
    return real->shadow;
}

inline int64_t apply_mask_general(const header_field_info* hfi, uint32_t raw)
{
    uint32_t mask = hfi->bitmask;
    unsigned width_bits = type_width_bytes(hfi->type) * 8;
    if (hfi->type == FT_BOOLEAN)
        return (mask ? (raw & mask) : raw) != 0;
    if (mask) {
        raw &= mask;
        raw >>= __builtin_ctz(mask);
        uint32_t m = mask >> __builtin_ctz(mask);
        width_bits = 32 - __builtin_clz(m);
    }
    if (is_signed(hfi->type) && width_bits < 32) {
        uint32_t sign = 1u << (width_bits - 1);
        if (raw & sign)
            return int64_t(int32_t(raw | ~((sign << 1) - 1)));
        return int64_t(raw);
    }
    if (is_signed(hfi->type))
        return int64_t(int32_t(raw));
    return int64_t(raw);
}

// The value of an integer item: masked, shifted, sign-extended.  Most
// fields are unsigned without a mask, and take the value as read.
inline int64_t apply_mask(const header_field_info* hfi, uint32_t raw)
{
    if (!hfi->bitmask && hfi->type >= FT_UINT8 && hfi->type <= FT_UINT32)
        return int64_t(raw);
    return apply_mask_general(hfi, raw);
}

// `n` (0 to 4) bytes as an unsigned number.
inline uint32_t read_uint(const guint8* p, unsigned n, bool little_endian)
{
    switch (n) {
    case 1:
        return p[0];
    case 2:
        return little_endian ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[0] << 8 | p[1]);
    case 3:
        return little_endian ? uint32_t(p[0] | p[1] << 8 | p[2] << 16) : uint32_t(p[0] << 16 | p[1] << 8 | p[2]);
    case 4:
        return little_endian ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                             : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    default:
        return 0;
    }
}

} // namespace

namespace {

// The item of proto_tree_add_item in the node `n` (cleared).
[[gnu::always_inline]] inline proto_item* fill_item(proto_node* n, proto_tree* tree, const header_field_info* hfi,
                                                    tvbuff_t* tvb, gint start, gint length, gboolean little_endian)
{
    if (is_label(hfi->type)) {
        cut_range(tvb, start, length);
        return init_node(n, tree, hfi, tvb, start, length);
    }
    gint len = length == -1 ? tvb->length - start : length;
    init_node(n, tree, hfi, tvb, start, len);
    if (is_integer(hfi->type)) {
        unsigned w = type_width_bytes(hfi->type);
        unsigned take = unsigned(len) < w ? unsigned(len) : w;
        n->value = apply_mask(hfi, read_uint(tvb->data + start, take, little_endian));
    } else {
        n->bytes = tvb->data + start;
        n->bytes_len = len;
    }
    return n;
}

// The same when the arena's block is full.
[[gnu::noinline]] proto_item* add_item_new_block(proto_tree* tree, const header_field_info* hfi, tvbuff_t* tvb,
                                                 gint start, gint length, gboolean little_endian)
{
    return fill_item(g_ctx->arena.alloc_cleared<proto_node>(), tree, hfi, tvb, start, length, little_endian);
}

} // namespace

// The tree side of proto_tree_add_item (a call without a tree is answered in
// the host's header when the bytes are there).  Its calls are tail calls or
// raise: with no call to return from on the common path, it keeps few
// registers to save.
proto_item* btd_tree_add_item(proto_tree* tree, int hfindex, tvbuff_t* tvb, gint start, gint length,
                              gboolean little_endian)
{
    if (unsigned(hfindex) >= unsigned(btd::g_field_total)) [[unlikely]]
        checked_field(hfindex); // raises
    // A value read from the packet checks its bytes, tree or not.
    if (!is_label(static_cast<enum ftenum>(btd::g_field_types[hfindex])))
        tvb_ensure_bytes(tvb, start, length == -1 ? 0 : length);
    if (!tree)
        return nullptr;
    const header_field_info* hfi = btd::g_field_table[hfindex];
    tree = real_tree(tree);
    if (left_out(hfi))
        return phantom_of(tree);
    proto_node* n = g_ctx->arena.try_alloc_cleared<proto_node>();
    if (!n) [[unlikely]]
        return add_item_new_block(tree, hfi, tvb, start, length, little_endian);
    return fill_item(n, tree, hfi, tvb, start, length, little_endian);
}

namespace {

// A text item, or a field item whose text is formatted, in the real item
// `tree` (the callers have left out what a kept tree leaves out): both label
// a range.  Out of line, so that the callers, called without a tree on every
// frame that is only summarised, return before saving any register.
[[gnu::noinline]] proto_item* add_formatted(proto_tree* tree, const header_field_info* hfi, tvbuff_t* tvb, gint start,
                                            gint length, const char* format, va_list ap)
{
    cut_range(tvb, start, length);
    proto_node* n = new_node(tree, hfi, tvb, start, length);
    size_t len;
    n->text = btd::vformat_arena(g_ctx->arena, format, ap, len);
    n->text_len = guint32(len);
    return n;
}

} // namespace

proto_item* btd_tree_add_text(proto_tree* tree, tvbuff_t* tvb, gint start, gint length, const char* format, ...)
{
    if (!tree)
        return nullptr;
    tree = real_tree(tree);
    if (left_out(nullptr))
        return phantom_of(tree);
    va_list ap;
    va_start(ap, format);
    proto_item* n = add_formatted(tree, nullptr, tvb, start, length, format, ap);
    va_end(ap);
    return n;
}

proto_item* btd_tree_add_none_format(proto_tree* tree, int hfindex, tvbuff_t* tvb, gint start, gint length,
                                     const char* format, ...)
{
    const header_field_info* hfi = checked_field(hfindex);
    if (!tree)
        return nullptr;
    tree = real_tree(tree);
    if (left_out(hfi))
        return phantom_of(tree);
    va_list ap;
    va_start(ap, format);
    proto_item* n = add_formatted(tree, hfi, tvb, start, length, format, ap);
    va_end(ap);
    return n;
}

namespace {

// proto_tree_add_uint's item when the arena's block is full.
[[gnu::noinline]] proto_item* add_uint_new_block(proto_tree* tree, const header_field_info* hfi, tvbuff_t* tvb,
                                                 gint start, gint length, guint32 value)
{
    proto_node* n = new_node(tree, hfi, tvb, start, length);
    n->value = apply_mask(hfi, value);
    return n;
}

} // namespace

// As btd_tree_add_item: no call to return from on the common path.
proto_item* btd_tree_add_uint(proto_tree* tree, int hfindex, tvbuff_t* tvb, gint start, gint length, guint32 value)
{
    const header_field_info* hfi = checked_field(hfindex);
    if (!tree)
        return nullptr;
    tree = real_tree(tree);
    if (left_out(hfi))
        return phantom_of(tree);
    cut_range(tvb, start, length);
    proto_node* n = g_ctx->arena.try_alloc_cleared<proto_node>();
    if (!n) [[unlikely]]
        return add_uint_new_block(tree, hfi, tvb, start, length, value);
    init_node(n, tree, hfi, tvb, start, length);
    n->value = apply_mask(hfi, value);
    return n;
}

proto_item* proto_tree_add_bytes(proto_tree* tree, int hfindex, tvbuff_t* tvb, gint start, gint length,
                                 const guint8* start_ptr)
{
    const header_field_info* hfi = checked_field(hfindex);
    if (!tree)
        return nullptr;
    tree = real_tree(tree);
    if (left_out(hfi))
        return phantom_of(tree);
    gint given = length < 0 ? 0 : length;
    cut_range(tvb, start, length);
    proto_node* n = new_node(tree, hfi, tvb, start, length);
    // The bytes may live in the caller's memory: keep a copy.
    guint8* copy = static_cast<guint8*>(g_ctx->arena.alloc(size_t(given) + 1, 1));
    if (given && start_ptr)
        std::memcpy(copy, start_ptr, size_t(given));
    n->bytes = copy;
    n->bytes_len = start_ptr ? given : 0;
    return n;
}

proto_tree* btd_item_add_subtree(proto_item* item, gint ett)
{
    if (item->phantom)
        return item;
    item->ett = ett;
    return item;
}

void btd_item_append_text(proto_item* item, const char* format, ...)
{
    if (!item || item->phantom)
        return;
    va_list ap;
    va_start(ap, format);
    size_t b;
    char* more = btd::vformat_arena(g_ctx->arena, format, ap, b);
    va_end(ap);
    if (!item->appended) {
        item->appended = more;
        item->appended_len = guint32(b);
        return;
    }
    size_t a = item->appended_len;
    char* joined = static_cast<char*>(g_ctx->arena.alloc(a + b + 1, 1));
    std::memcpy(joined, item->appended, a);
    std::memcpy(joined + a, more, b + 1);
    item->appended = joined;
    item->appended_len = guint32(a + b);
}

void proto_item_set_len(proto_item* item, gint length)
{
    if (!item || item->phantom)
        return;
    if (length < 0)
        length = 0;
    if (length > item->avail)
        length = item->avail;
    item->length = length;
}
