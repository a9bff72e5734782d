/*
 * A message collected from several packets (SDP answers, AVCTP and AVDTP
 * messages): its bytes on the heap, grown as packets come, never beyond
 * the limit its decoder gives.
 */
#ifndef BT_MESSAGE_BUFFER_H
#define BT_MESSAGE_BUFFER_H

#include <cstring>

#include "host/packet.h"

typedef struct _bt_message_buffer {
    guint8 *bytes; /* g_malloc'ed; null while empty */
    guint32 len;
    guint32 capacity;
} bt_message_buffer;

static inline void bt_message_free(bt_message_buffer *m)
{
    g_free(m->bytes);
    m->bytes = NULL;
    m->len = m->capacity = 0;
}

/*
 * Appends the `len` bytes at `off` of `tvb`.  A message that would grow
 * beyond `limit` bytes is dropped (the buffer emptied) and FALSE returned.
 */
static inline gboolean bt_message_append(bt_message_buffer *m, tvbuff_t *tvb, int off, int len, guint32 limit)
{
    tvb_ensure_bytes(tvb, off, len);
    if ((guint32)len > limit - m->len) {
        bt_message_free(m);
        return FALSE;
    }
    guint32 need = m->len + (guint32)len;
    if (need > m->capacity) {
        guint32 capacity = m->capacity ? m->capacity : 256;
        while (capacity < need)
            capacity = capacity > limit / 2 ? limit : capacity * 2;
        guint8 *bytes = (guint8 *)g_malloc(capacity);
        if (m->len)
            memcpy(bytes, m->bytes, m->len);
        g_free(m->bytes);
        m->bytes = bytes;
        m->capacity = capacity;
    }
    tvb_memcpy(tvb, m->bytes + m->len, off, len);
    m->len = need;
    return TRUE;
}

/* A copy of the message in the frame's memory, released with the frame (never null). */
static inline guint8 *bt_message_to_frame(const bt_message_buffer *m, frame_data *fd)
{
    guint8 *copy = (guint8 *)p_alloc_frame_memory(fd, m->len ? m->len : 1);
    if (m->len)
        memcpy(copy, m->bytes, m->len);
    return copy;
}

#endif
