/* Bluetooth ATT and the GATT meaning of its handles. */
#ifndef PACKET_BTATT_H
#define PACKET_BTATT_H

#include "host/packet.h"

/*
 * The GATT database learnt per connection and per serving side: at most
 * ATT_MAX_DATABASES of them at a time; a connection past that is decoded
 * without names.  Each holds at most ATT_MAX_SERVICES services,
 * ATT_MAX_CHARACTERISTICS characteristics and ATT_MAX_ATTRIBUTES other
 * attributes (descriptors and the like); what does not fit is not learnt.
 */
#define ATT_MAX_DATABASES 16
#define ATT_MAX_SERVICES 64
#define ATT_MAX_CHARACTERISTICS 256
#define ATT_MAX_ATTRIBUTES 256

/*
 * The handles of one frame that are given names (the first ones of a Read
 * Multiple or Multiple Handle Value Notification); later ones show the
 * handle alone.
 */
#define ATT_FRAME_HANDLES 8

/*
 * The bearers of one connection whose requests wait for their responses at
 * the same time (the fixed channel, and enhanced ATT's credit-based
 * channels); a request on a further one takes the place of the oldest.
 */
#define ATT_MAX_BEARERS 8

void proto_register_btatt(void);
void proto_reg_handoff_btatt(void);

#endif
