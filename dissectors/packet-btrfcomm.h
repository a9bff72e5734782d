/* Bluetooth RFCOMM: the records kept across frames and with each frame. */
#ifndef PACKET_BTRFCOMM_H
#define PACKET_BTRFCOMM_H

#include "host/packet.h"

/* The byte stream of one DLCI and direction, from which PPP frames are cut. */
typedef struct _dlci_stream {
    int len;            /* capacity of stream_buf: 0 until set up, then 65536 */
    int current;        /* bytes of the frame in progress held in stream_buf; -1 until set up */
    int is_escaped;     /* the last byte taken was the escape byte 0x7D */
    int mode;           /* 0 once set up; nothing reads it */
    int is_discarding;  /* the frame in progress outgrew the buffer: skip up to the next flag */
    guint8 *stream_buf; /* len bytes; absent until the stream's first payload */
} dlci_stream;

/* What is known of one DLCI. */
typedef struct _dlci_state {
    /* bit 0: a PN command offered credit-based flow control; bit 1: a PN response accepted it */
    char do_credit_fc;
    /* the DLCI has carried AT command or result code lines */
    char carries_at;
    /* the two directions' streams, indexed by the C/R bit of the frames carrying the data */
    dlci_stream direction[2];
} dlci_state;

/* One PPP frame cut out of a stream; its bytes follow the record in the same block. */
typedef struct _rfcomm_ppp_frame {
    struct _rfcomm_ppp_frame *next; /* the next frame completed by the same RFCOMM frame */
    int len;                        /* bytes following the record */
} rfcomm_ppp_frame;

/* What the first pass over one RFCOMM frame found; kept with the frame, in
   per-frame memory the host owns, as are its PPP frames. */
typedef struct _rfcomm_packet_state {
    int do_credit_fc;            /* the frame carries a credits byte */
    int is_at;                   /* the payload is AT command or result code text */
    rfcomm_ppp_frame *ppp_first; /* PPP frames completed by the frame's payload, in order */
    rfcomm_ppp_frame *ppp_last;
} rfcomm_packet_state;

#endif
