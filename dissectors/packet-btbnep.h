/* Bluetooth BNEP: the Ethernet II header rebuilt for the carried payload. */
#ifndef PACKET_BTBNEP_H
#define PACKET_BTBNEP_H

#include "host/packet.h"

/* L2CAP PSM that BNEP runs on. */
#define BTL2CAP_PSM_BNEP 15

/* Size of an Ethernet II header on the wire: destination, source, type. */
#define ETH_HEADER_LEN 14

/*
 * The Ethernet II header of the frame handed to the Ethernet decoder.  The
 * addresses are in wire order; h_proto is held as a number and written
 * big-endian into the rebuilt frame.
 */
struct ethhdr {
    guint8 h_dest[6];
    guint8 h_source[6];
    guint16 h_proto;
};

#endif
