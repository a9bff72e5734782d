/* Bluetooth AVCTP: what the decoder of a carried message may ask about it. */
#ifndef PACKET_BTAVCTP_H
#define PACKET_BTAVCTP_H

#include "host/packet.h"

#define BTAVCTP_PSM_CONTROL 0x0017
#define BTAVCTP_PSM_BROWSING 0x001B

/* The AVCTP message whose payload is being decoded. */
typedef struct _btavctp_message_info {
    guint8 transaction;
    guint8 cr;          /* 0 command, 1 response */
    guint16 pid;        /* profile identifier */
    gboolean browsing;  /* on the browsing channel (PSM 0x001B) */
} btavctp_message_info;

/* The message AVCTP is handing to the profile's decoder; valid during that call only (null outside one). */
const btavctp_message_info *btavctp_current_message(void);

#endif
