// Packet buffers: views over the frame's bytes and buffers decoders make.
#include "engine/context.h"
#include "engine/numfmt.h"

#include <cstring>

using btd::g_ctx;

void tvb_bounds_fail(const tvbuff_t* tvb, gint offset, gint length)
{
    btd::Status kind = btd::Status::Malformed;
    if (offset >= 0 && length >= 0) {
        int64_t end = int64_t(offset) + int64_t(length);
        if (end <= tvb->reported_length)
            kind = btd::Status::Truncated;
    }
    btd::raise_bounds(kind, g_ctx ? g_ctx->current_proto : -1);
}

guint tvb_length(tvbuff_t* tvb)
{
    return guint(tvb->length);
}

guint tvb_reported_length(tvbuff_t* tvb)
{
    return guint(tvb->reported_length);
}

gint tvb_length_remaining(tvbuff_t* tvb, gint offset)
{
    tvb_ensure_bytes(tvb, offset, 0);
    return tvb->length - offset;
}

// A buffer from the frame's arena with its bookkeeping members cleared; the
// caller sets the rest.  Member by member: cheaper than value-initialising.
static tvbuff_t* new_buffer()
{
    tvbuff_t* t = static_cast<tvbuff_t*>(g_ctx->arena.alloc(sizeof(tvbuff_t), alignof(tvbuff_t)));
    t->real_parent = nullptr;
    t->free_cb = nullptr;
    t->next_child = nullptr;
    return t;
}

// Resolves a length of -1 to the captured rest and checks the range.
static gint checked_length(const tvbuff_t* tvb, gint offset, gint length)
{
    if (length == -1) {
        tvb_ensure_bytes(tvb, offset, 0);
        return tvb->length - offset;
    }
    tvb_ensure_bytes(tvb, offset, length);
    return length;
}

const guint8* tvb_get_ptr(tvbuff_t* tvb, gint offset, gint length)
{
    checked_length(tvb, offset, length);
    return tvb->data + offset;
}

void* tvb_memcpy(tvbuff_t* tvb, void* target, gint offset, gint length)
{
    gint n = checked_length(tvb, offset, length);
    if (n > 0)
        std::memcpy(target, tvb->data + offset, size_t(n));
    return target;
}

const gchar* tvb_bytes_to_str(tvbuff_t* tvb, gint offset, gint length)
{
    gint n = checked_length(tvb, offset, length);
    char* out = static_cast<char*>(g_ctx->arena.alloc(size_t(n) * 2 + 1, 1));
    for (gint i = 0; i < n; ++i)
        btd::put_hex_pair(out + 2 * i, tvb->data[offset + i]);
    out[2 * n] = '\0';
    return out;
}

namespace {

// The members of the subset `sub` of `tvb`, every one written.
[[gnu::always_inline]] inline tvbuff_t* fill_subset(tvbuff_t* sub, tvbuff_t* tvb, gint offset, gint captured,
                                                    gint reported)
{
    sub->data = tvb->data + offset;
    sub->length = captured;
    sub->reported_length = reported;
    sub->ds_index = tvb->ds_index;
    sub->ds_offset = tvb->ds_offset + offset;
    sub->real_parent = tvb;
    sub->free_cb = nullptr;
    sub->next_child = nullptr;
    return sub;
}

// The same when the arena's block is full.
[[gnu::noinline]] tvbuff_t* subset_new_block(tvbuff_t* tvb, gint offset, gint captured, gint reported)
{
    return fill_subset(static_cast<tvbuff_t*>(g_ctx->arena.alloc(sizeof(tvbuff_t), alignof(tvbuff_t))), tvb, offset,
                       captured, reported);
}

// The subset itself, from the current block when it has room.
[[gnu::always_inline]] inline tvbuff_t* make_subset(tvbuff_t* tvb, gint offset, gint captured, gint reported)
{
    tvbuff_t* sub = g_ctx->arena.try_alloc<tvbuff_t>();
    if (!sub) [[unlikely]]
        return subset_new_block(tvb, offset, captured, reported);
    return fill_subset(sub, tvb, offset, captured, reported);
}

// The reported rest from `offset`: never less than the captured bytes.
inline gint reported_rest(const tvbuff_t* tvb, gint offset, gint captured)
{
    gint reported = tvb->reported_length - offset;
    return reported < captured ? captured : reported;
}

} // namespace

// Every layer makes one or two subsets a frame.  The common path has no call
// to return from (the full-block case is a tail call, a bad range raises),
// so it saves no registers.
tvbuff_t* btd_tvb_new_subset(tvbuff_t* tvb, gint offset, gint length, gint reported_length)
{
    gint captured = checked_length(tvb, offset, length);
    gint reported;
    if (reported_length == -1) {
        reported = reported_rest(tvb, offset, captured);
    } else if (reported_length < -1) {
        tvb_bounds_fail(tvb, offset, reported_length);
    } else {
        reported = reported_length;
        if (captured > reported)
            captured = reported; // bytes past the reported length are not part of the view
    }
    return make_subset(tvb, offset, captured, reported);
}

tvbuff_t* btd_tvb_new_subset_rest(tvbuff_t* tvb, gint offset)
{
    tvb_ensure_bytes(tvb, offset, 0);
    gint captured = tvb->length - offset;
    return make_subset(tvb, offset, captured, reported_rest(tvb, offset, captured));
}

tvbuff_t* tvb_new_real_data(const guint8* data, guint length, gint reported_length)
{
    tvbuff_t* t = new_buffer();
    t->data = data;
    t->length = gint(length);
    t->reported_length = reported_length < gint(length) ? gint(length) : reported_length;
    t->ds_index = -1;
    t->ds_offset = 0;
    return t;
}

void tvb_set_child_real_data_tvbuff(tvbuff_t* parent, tvbuff_t* child)
{
    // Every buffer made while decoding a frame is released when the frame's
    // decoding ends; remembering the parent is all that is left to do.
    child->real_parent = parent;
}

void tvb_set_free_cb(tvbuff_t* tvb, tvb_free_cb_t func)
{
    if (!tvb->free_cb && func)
        g_ctx->owned.push_back(tvb);
    tvb->free_cb = func;
}
