/* Bluetooth AVDTP: what other decoders may ask about the A2DP codecs. */
#ifndef PACKET_BTAVDTP_H
#define PACKET_BTAVDTP_H

#include "host/packet.h"

/* The PSM AVDTP runs on, signalling and media channels alike. */
#define BTAVDTP_PSM 0x0019

/* A2DP media codec types. */
#define BTAVDTP_CODEC_SBC 0x00
#define BTAVDTP_CODEC_MPEG12 0x01
#define BTAVDTP_CODEC_AAC 0x02
#define BTAVDTP_CODEC_ATRAC 0x04
#define BTAVDTP_CODEC_VENDOR 0xFF

/* The name of an A2DP media codec type ("SBC", "MPEG-2,4 AAC", ...), or "Unknown". */
const char *btavdtp_codec_type_name(guint8 codec_type);

/*
 * The family of a vendor-specific codec by its vendor and codec IDs
 * ("aptX", "aptX HD", "LDAC", ...), or null when it is not one we name.
 */
const char *btavdtp_vendor_codec_name(guint32 vendor_id, guint16 codec_id);

#endif
