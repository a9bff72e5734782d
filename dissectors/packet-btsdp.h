/* Bluetooth SDP: the summary text built while data elements are decoded. */
#ifndef PACKET_BTSDP_H
#define PACKET_BTSDP_H

#include "host/packet.h"

/*
 * A text that grows by formatted appends into storage the caller supplies.
 * The text is cut at `len` - 1 characters and always ends with a NUL.
 */
typedef struct _string_buf {
    char *buf;    /* the caller's storage, not owned */
    int len;      /* capacity of `buf`, the terminating NUL included */
    int curr_end; /* characters written so far; never above `len` */
} string_buf;

/* Points `s` at `buf` of `len` bytes and makes its text empty. */
void string_buf_init(string_buf *s, char *buf, int len);
/* Appends printf-style text, cut at capacity; returns the formatter's count. */
int string_buf_append(string_buf *s, const char *fmt, ...) BTD_PRINTF(2, 3);

#endif
