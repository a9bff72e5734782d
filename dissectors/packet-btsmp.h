/* Bluetooth Security Manager Protocol. */
#ifndef PACKET_BTSMP_H
#define PACKET_BTSMP_H

#include "host/packet.h"

/*
 * Pairing Requests waiting for their Pairing Response, one per connection:
 * at most SMP_MAX_PAIRINGS connections at a time; a request beyond that is
 * not kept and its response shows no pairing method.
 */
#define SMP_MAX_PAIRINGS 16

/* The pairing methods, as the method field shows them. */
enum {
    SMP_JUST_WORKS = 0,
    SMP_PASSKEY_ENTRY = 1,
    SMP_NUMERIC_COMPARISON = 2,
    SMP_OOB = 3,
    SMP_UNKNOWN_METHOD = 4 /* an IO capability the table does not know decides it */
};

/* Who displays and who types a passkey. */
enum {
    SMP_PASSKEY_NONE = 0,
    SMP_INITIATOR_DISPLAYS = 1, /* the responder types */
    SMP_RESPONDER_DISPLAYS = 2, /* the initiator types */
    SMP_BOTH_INPUT = 3
};

/* The method of an LE pairing from the two Pairing Request and Response parameters. */
typedef struct _smp_method {
    guint8 method;        /* SMP_JUST_WORKS ... */
    guint8 passkey;       /* SMP_PASSKEY_NONE ... */
    gboolean secure;      /* LE Secure Connections (both sides set SC), else LE legacy pairing */
} smp_method;

smp_method smp_pairing_method(guint8 init_io, guint8 init_oob, guint8 init_auth, guint8 resp_io, guint8 resp_oob,
                              guint8 resp_auth);

void proto_register_btsmp(void);
void proto_reg_handoff_btsmp(void);

#endif
