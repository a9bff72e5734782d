/*
 * Advertising data: the AD structures of LE advertising and scan-response
 * data and of the BR/EDR extended inquiry response, which share one format.
 */
#ifndef PACKET_BTAD_H
#define PACKET_BTAD_H

#include "host/packet.h"

/* The AD structures of the `length` bytes at `offset`. */
void btad_dissect(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, gint offset, gint length);

#endif
