/* Bluetooth L2CAP: what the decoder of a channel's payload may ask about the frame's channel. */
#ifndef PACKET_BTL2CAP_H
#define PACKET_BTL2CAP_H

#include "host/packet.h"

/* The channel of the frame whose payload is being decoded. */
typedef struct _btl2cap_channel_info {
    guint16 chandle; /* ACL connection handle */
    guint16 cid;     /* channel identifier of the frame, on its own side */
    guint16 psm;     /* 0 when not known */
} btl2cap_channel_info;

/*
 * The channel of the frame L2CAP is handing to a PSM or fixed-channel decoder;
 * valid during that call only (null outside one).
 */
const btl2cap_channel_info *btl2cap_current_channel(void);

/* Set by the ACL decoder before it hands a frame to L2CAP: the frame's connection handle. */
void btl2cap_set_acl_handle(guint16 chandle);

#endif
