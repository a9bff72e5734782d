/* Bluetooth hands-free and headset AT commands: what RFCOMM asks before handing a payload on. */
#ifndef PACKET_BTHFP_H
#define PACKET_BTHFP_H

#include "host/packet.h"

/*
 * Whether the `len` bytes at `off` are AT command or result code text:
 * printable characters, CR and LF only, beginning with "AT+" or with a
 * "+NAME:" result code after CR LF, or, when the channel has carried AT
 * lines before (`channel_is_at`), any such text (OK, ERROR, RING, the rest
 * of a line split over two frames).
 */
gboolean bthfp_looks_like_at(tvbuff_t *tvb, int off, int len, gboolean channel_is_at);

#endif
