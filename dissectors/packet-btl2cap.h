/* Bluetooth L2CAP: what the decoder of a channel's payload may ask about the frame's channel. */
#ifndef PACKET_BTL2CAP_H
#define PACKET_BTL2CAP_H

#include "host/packet.h"

/* How the PSM of a channel was found. */
enum {
    BTL2CAP_PSM_UNKNOWN = 0,  /* no PSM known (a fixed channel, or no signalling seen) */
    BTL2CAP_PSM_LEARNT = 1,   /* from the Connection Request and Response that opened the channel */
    BTL2CAP_PSM_CREDIT = 2,   /* from a credit-based connection (LE, or enhanced credit-based on BR/EDR) */
    BTL2CAP_PSM_INFERRED = 3, /* recognised from the channel's own frames */
};

/* The channel of the frame whose payload is being decoded. */
typedef struct _btl2cap_channel_info {
    guint16 chandle; /* ACL connection handle */
    guint16 cid;     /* channel identifier of the frame, on its own side */
    guint16 psm;     /* 0 when not known */
    guint8 le;       /* the connection handle is an LE link (learnt from the HCI events) */
    guint8 how;      /* BTL2CAP_PSM_... */
    guint32 opened_in; /* the frame that opened the channel (or first recognised it); 0 when not known */
    guint8 ordinal;  /* 1 for the first channel open on this PSM on the side, 2 for the second...; 0 unknown */
    guint16 peer_cid; /* the other side's CID of a credit-based channel, from its signalling; 0 when not known */
} btl2cap_channel_info;

/*
 * The channel of the frame L2CAP is handing to a PSM or fixed-channel decoder;
 * valid during that call only (null outside one).
 */
const btl2cap_channel_info *btl2cap_current_channel(void);

/* Set by the ACL decoder before it hands a frame to L2CAP: the frame's connection handle. */
void btl2cap_set_acl_handle(guint16 chandle);

/*
 * Called by the HCI event decoder on the first pass: a connection handle
 * became a link (LE or BR/EDR), or went away.  At most 32 links are known at
 * a time; further ones are taken for BR/EDR.
 */
void btl2cap_link_up(packet_info *pinfo, guint16 chandle, gboolean le);
void btl2cap_link_down(packet_info *pinfo, guint16 chandle);

/*
 * The protocol the channel recogniser finds in one L2CAP payload of a
 * connection-oriented channel: a PSM (0x0003 RFCOMM, 0x0001 SDP, 0x0019
 * AVDTP) or 0.  `media` is set when the payload looks like AVDTP media (RTP).
 * Exposed for measurement over real captures.
 */
guint16 btl2cap_recognise(const guint8 *data, guint length, gboolean *media);

/*
 * A decoder that can run more than once in one frame (L2CAP carried by BNEP
 * carrying HCI again) keeps one per-frame record per nesting depth, so that
 * a later pass gives each call its own: the place of the record of depth
 * `depth` (1 for the outermost call) in the frame's records of `proto`,
 * made when `make` is set; null when there is none, or past the deepest
 * kept.
 */
#define BT_NESTED_MAX 16 /* BNEP nests at most 8 deep */
void **bt_nested_record(frame_data *fd, int proto, int depth, gboolean make);

#endif
