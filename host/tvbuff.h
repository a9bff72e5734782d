/*
 * Packet buffers: a read-only view of packet bytes with a captured length and
 * a reported (on-the-wire) length.  Decoders read packet bytes only through
 * these accessors.  A read, copy or sub-view that reaches beyond the captured
 * bytes does not return: it raises the host's bounds failure ("truncated"
 * when the bytes lie within the reported length, "malformed" beyond it),
 * which ends the decoding of the frame.  A length of -1 means "the rest of
 * the buffer".
 */
#ifndef BTD_HOST_TVBUFF_H
#define BTD_HOST_TVBUFF_H

#include "host/types.h"

typedef void (*tvb_free_cb_t)(void *);

/*
 * The members belong to the host; decoders use the accessors below.  The
 * structure is visible so that the common reads can be inlined.
 */
struct tvbuff {
    const guint8 *data;        /* first byte of this view */
    gint length;               /* captured bytes in this view */
    gint reported_length;      /* bytes on the wire for this view */
    gint ds_index;             /* data source the bytes belong to, -1 if none yet */
    gint ds_offset;            /* offset of byte 0 within that data source */
    struct tvbuff *real_parent;    /* the buffer this one was made from, if a sub-view */
    tvb_free_cb_t free_cb;     /* applied to the bytes when the buffer is released */
    struct tvbuff *next_child; /* host bookkeeping of buffers tied to a frame */
};
typedef struct tvbuff tvbuff_t;

/* Raises the bounds failure for a read of `length` bytes at `offset`. */
[[noreturn]] void tvb_bounds_fail(const tvbuff_t *tvb, gint offset, gint length);

/* Checks that `length` bytes at `offset` are captured; raises otherwise. */
static inline void tvb_ensure_bytes(const tvbuff_t *tvb, gint offset, gint length)
{
    if (offset < 0 || length < 0 || offset > tvb->length || length > tvb->length - offset)
        tvb_bounds_fail(tvb, offset, length);
}

static inline guint8 tvb_get_guint8(tvbuff_t *tvb, gint offset)
{
    tvb_ensure_bytes(tvb, offset, 1);
    return tvb->data[offset];
}

static inline guint16 tvb_get_letohs(tvbuff_t *tvb, gint offset)
{
    tvb_ensure_bytes(tvb, offset, 2);
    const guint8 *p = tvb->data + offset;
    return (guint16)(p[0] | (p[1] << 8));
}

static inline guint32 tvb_get_letoh24(tvbuff_t *tvb, gint offset)
{
    tvb_ensure_bytes(tvb, offset, 3);
    const guint8 *p = tvb->data + offset;
    return (guint32)p[0] | ((guint32)p[1] << 8) | ((guint32)p[2] << 16);
}

static inline guint32 tvb_get_letohl(tvbuff_t *tvb, gint offset)
{
    tvb_ensure_bytes(tvb, offset, 4);
    const guint8 *p = tvb->data + offset;
    return (guint32)p[0] | ((guint32)p[1] << 8) | ((guint32)p[2] << 16) | ((guint32)p[3] << 24);
}

static inline guint16 tvb_get_ntohs(tvbuff_t *tvb, gint offset)
{
    tvb_ensure_bytes(tvb, offset, 2);
    const guint8 *p = tvb->data + offset;
    return (guint16)((p[0] << 8) | p[1]);
}

static inline guint32 tvb_get_ntoh24(tvbuff_t *tvb, gint offset)
{
    tvb_ensure_bytes(tvb, offset, 3);
    const guint8 *p = tvb->data + offset;
    return ((guint32)p[0] << 16) | ((guint32)p[1] << 8) | (guint32)p[2];
}

static inline guint32 tvb_get_ntohl(tvbuff_t *tvb, gint offset)
{
    tvb_ensure_bytes(tvb, offset, 4);
    const guint8 *p = tvb->data + offset;
    return ((guint32)p[0] << 24) | ((guint32)p[1] << 16) | ((guint32)p[2] << 8) | (guint32)p[3];
}

/* Captured length of the whole view. */
guint tvb_length(tvbuff_t *tvb);
/* Reported (on-the-wire) length of the whole view. */
guint tvb_reported_length(tvbuff_t *tvb);
/* Captured bytes from `offset` on; an offset past the end raises. */
gint tvb_length_remaining(tvbuff_t *tvb, gint offset);

/* A pointer to `length` contiguous captured bytes (-1: to the end). */
const guint8 *tvb_get_ptr(tvbuff_t *tvb, gint offset, gint length);
/* Copies `length` bytes (-1: to the end) into `target`, which the caller sizes. */
void *tvb_memcpy(tvbuff_t *tvb, void *target, gint offset, gint length);
/* The bytes as lower-case hexadecimal text without separators; valid for the frame. */
const gchar *tvb_bytes_to_str(tvbuff_t *tvb, gint offset, gint length);

/*
 * A view from `offset`.  `length` -1 takes the captured rest, `reported_length`
 * -1 the reported rest.  A reported length smaller than the captured bytes
 * limits the captured bytes too.
 */
tvbuff_t *btd_tvb_new_subset(tvbuff_t *tvb, gint offset, gint length, gint reported_length);
/* The same for the most common view, the rest of the buffer from `offset`. */
tvbuff_t *btd_tvb_new_subset_rest(tvbuff_t *tvb, gint offset);
static inline tvbuff_t *tvb_new_subset(tvbuff_t *tvb, gint offset, gint length, gint reported_length)
{
#if defined(__GNUC__)
    if (__builtin_constant_p(length) && length == -1 && __builtin_constant_p(reported_length) && reported_length == -1)
        return btd_tvb_new_subset_rest(tvb, offset);
#endif
    return btd_tvb_new_subset(tvb, offset, length, reported_length);
}
/* A new top-level buffer over memory the caller keeps alive (or frees via the callback). */
tvbuff_t *tvb_new_real_data(const guint8 *data, guint length, gint reported_length);
/* Ties `child` to `parent`: it is released together with the frame's buffers. */
void tvb_set_child_real_data_tvbuff(tvbuff_t *parent, tvbuff_t *child);
/* `func` is applied to the bytes when the buffer is released. */
void tvb_set_free_cb(tvbuff_t *tvb, tvb_free_cb_t func);

#endif
