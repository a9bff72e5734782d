/* Bluetooth HCI: device addresses and the value tables shared by the HCI decoders. */
#ifndef PACKET_BTHCI_H
#define PACKET_BTHCI_H

#include "host/packet.h"

/* A Bluetooth device address, in wire order (least significant byte first). */
typedef struct _bd_addr_t {
    guint8 bda[6];
} BD_ADDR;

/* Text of an address, most significant byte first, in one of two static buffers used in turn. */
char *bda2str(const BD_ADDR *bda);
/* Writes the text of `p` into `str` (at least 18 bytes). */
void _bda2str(char *str, const BD_ADDR *p);

/* Registration and hand-off of every protocol of the plug-in. */
void proto_register_bthci(void);
void proto_register_bthci_cmd(void);
void proto_register_bthci_evt(void);
void proto_register_btacl(void);
void proto_register_btsco(void);
void proto_register_btl2cap(void);
void proto_register_btbnep(void);
void proto_register_btrfcomm(void);
void proto_register_btsdp(void);
void proto_reg_handoff_bthci(void);
void proto_reg_handoff_bthci_cmd(void);
void proto_reg_handoff_bthci_evt(void);
void proto_reg_handoff_btacl(void);
void proto_reg_handoff_btsco(void);
void proto_reg_handoff_btl2cap(void);
void proto_reg_handoff_btbnep(void);
void proto_reg_handoff_btrfcomm(void);
void proto_reg_handoff_btsdp(void);

/* ---- value tables shared by the command and event decoders ---- */

#endif
