/*
 * Bluetooth Security Manager Protocol: a code byte and its parameters,
 * little-endian, on the LE fixed channel 0x0006 and the BR/EDR fixed
 * channel 0x0007.  Keys, random values and confirm values are shown as the
 * capture holds them.  The pairing method of an LE pairing is worked out on
 * the Pairing Response from the Pairing Request before it on the same
 * connection (first pass only, kept with the frame).
 */
#include "packet-btsmp.h"
#include "packet-bthci.h"

#include "packet-btl2cap.h"

#include <cstring>

static int proto_btsmp = -1;
static int hf_btsmp_opcode = -1;
static int hf_btsmp_io_capability = -1;
static int hf_btsmp_oob_data_flag = -1;
static int hf_btsmp_authreq = -1;
static int hf_btsmp_bonding_flags = -1;
static int hf_btsmp_mitm_flag = -1;
static int hf_btsmp_sc_flag = -1;
static int hf_btsmp_keypress_flag = -1;
static int hf_btsmp_ct2_flag = -1;
static int hf_btsmp_authreq_reserved = -1;
static int hf_btsmp_max_enc_key_size = -1;
static int hf_btsmp_initiator_key_dist = -1;
static int hf_btsmp_responder_key_dist = -1;
static int hf_btsmp_key_dist_enc = -1;
static int hf_btsmp_key_dist_id = -1;
static int hf_btsmp_key_dist_sign = -1;
static int hf_btsmp_key_dist_link = -1;
static int hf_btsmp_key_dist_reserved = -1;
static int hf_btsmp_confirm_value = -1;
static int hf_btsmp_random_value = -1;
static int hf_btsmp_reason = -1;
static int hf_btsmp_long_term_key = -1;
static int hf_btsmp_ediv = -1;
static int hf_btsmp_rand = -1;
static int hf_btsmp_irk = -1;
static int hf_btsmp_address_type = -1;
static int hf_btsmp_bd_addr = -1;
static int hf_btsmp_csrk = -1;
static int hf_btsmp_public_key_x = -1;
static int hf_btsmp_public_key_y = -1;
static int hf_btsmp_dhkey_check = -1;
static int hf_btsmp_notification_type = -1;
static int hf_btsmp_method = -1;
static int hf_btsmp_unexpected = -1;

static gint ett_btsmp = -1;
static gint ett_btsmp_bits = -1;

/* ---- value tables ---- */

static const value_string opcode_vals[] = {
    {0x01, "Pairing Request"},
    {0x02, "Pairing Response"},
    {0x03, "Pairing Confirm"},
    {0x04, "Pairing Random"},
    {0x05, "Pairing Failed"},
    {0x06, "Encryption Information"},
    {0x07, "Central Identification"},
    {0x08, "Identity Information"},
    {0x09, "Identity Address Information"},
    {0x0A, "Signing Information"},
    {0x0B, "Security Request"},
    {0x0C, "Pairing Public Key"},
    {0x0D, "Pairing DHKey Check"},
    {0x0E, "Pairing Keypress Notification"},
    {0, NULL},
};

static const value_string io_capability_vals[] = {
    {0x00, "DisplayOnly"},
    {0x01, "DisplayYesNo"},
    {0x02, "KeyboardOnly"},
    {0x03, "NoInputNoOutput"},
    {0x04, "KeyboardDisplay"},
    {0, NULL},
};

static const value_string oob_vals[] = {
    {0x00, "OOB Authentication data not present"},
    {0x01, "OOB Authentication data from remote device present"},
    {0, NULL},
};

static const value_string bonding_vals[] = {
    {0x00, "No Bonding"},
    {0x01, "Bonding"},
    {0, NULL},
};

static const value_string reason_vals[] = {
    {0x01, "Passkey Entry Failed"},
    {0x02, "OOB Not Available"},
    {0x03, "Authentication Requirements"},
    {0x04, "Confirm Value Failed"},
    {0x05, "Pairing Not Supported"},
    {0x06, "Encryption Key Size"},
    {0x07, "Command Not Supported"},
    {0x08, "Unspecified Reason"},
    {0x09, "Repeated Attempts"},
    {0x0A, "Invalid Parameters"},
    {0x0B, "DHKey Check Failed"},
    {0x0C, "Numeric Comparison Failed"},
    {0x0D, "BR/EDR pairing in progress"},
    {0x0E, "Cross-transport Key Derivation/Generation not allowed"},
    {0x0F, "Key Rejected"},
    {0x10, "Busy"},
    {0, NULL},
};

static const value_string address_type_vals[] = {
    {0x00, "Public Device Address"},
    {0x01, "Random Static Device Address"},
    {0, NULL},
};

static const value_string notification_type_vals[] = {
    {0x00, "Passkey entry started"},
    {0x01, "Passkey digit entered"},
    {0x02, "Passkey digit erased"},
    {0x03, "Passkey cleared"},
    {0x04, "Passkey entry completed"},
    {0, NULL},
};

static const value_string method_vals[] = {
    {SMP_JUST_WORKS, "Just Works"},
    {SMP_PASSKEY_ENTRY, "Passkey Entry"},
    {SMP_NUMERIC_COMPARISON, "Numeric Comparison"},
    {SMP_OOB, "Out of Band"},
    {SMP_UNKNOWN_METHOD, "Unknown (a reserved IO capability)"},
    {0, NULL},
};

static const char *const passkey_texts[] = {
    "",
    ", initiator displays, responder inputs",
    ", responder displays, initiator inputs",
    ", both input",
};

/* ---- the pairing method ---- */

/*
 * The IO capability table of LE pairing, initiator by responder (DisplayOnly,
 * DisplayYesNo, KeyboardOnly, NoInputNoOutput, KeyboardDisplay).  Where
 * Secure Connections and legacy pairing differ, Secure Connections gives
 * Numeric Comparison and legacy pairing what the entry says.
 */
enum {
    JW,   /* Just Works */
    PE_I, /* Passkey Entry, the initiator displays */
    PE_R, /* Passkey Entry, the responder displays */
    PE_B, /* Passkey Entry, both input */
    NC_JW,
    NC_PE_I,
    NC_PE_R
};

static const guint8 io_table[5][5] = {
    /* initiator DisplayOnly */ {JW, JW, PE_I, JW, PE_I},
    /* DisplayYesNo */ {JW, NC_JW, PE_I, JW, NC_PE_I},
    /* KeyboardOnly */ {PE_R, PE_R, PE_B, JW, PE_R},
    /* NoInputNoOutput */ {JW, JW, JW, JW, JW},
    /* KeyboardDisplay */ {PE_R, NC_PE_R, PE_I, JW, NC_PE_I},
};

#define AUTH_MITM 0x04
#define AUTH_SC 0x08

smp_method smp_pairing_method(guint8 init_io, guint8 init_oob, guint8 init_auth, guint8 resp_io, guint8 resp_oob,
                              guint8 resp_auth)
{
    smp_method m = {SMP_JUST_WORKS, SMP_PASSKEY_NONE, FALSE};
    m.secure = (init_auth & AUTH_SC) && (resp_auth & AUTH_SC);
    /* out of band: Secure Connections needs one side's data, legacy pairing both */
    if (m.secure ? (init_oob == 1 || resp_oob == 1) : (init_oob == 1 && resp_oob == 1)) {
        m.method = SMP_OOB;
        return m;
    }
    if (!(init_auth & AUTH_MITM) && !(resp_auth & AUTH_MITM))
        return m;
    if (init_io > 4 || resp_io > 4) {
        m.method = SMP_UNKNOWN_METHOD;
        return m;
    }
    guint8 e = io_table[init_io][resp_io];
    if (m.secure && e >= NC_JW) {
        m.method = SMP_NUMERIC_COMPARISON;
        return m;
    }
    switch (e) {
    case JW:
    case NC_JW:
        break;
    case PE_I:
    case NC_PE_I:
        m.method = SMP_PASSKEY_ENTRY;
        m.passkey = SMP_INITIATOR_DISPLAYS;
        break;
    case PE_R:
    case NC_PE_R:
        m.method = SMP_PASSKEY_ENTRY;
        m.passkey = SMP_RESPONDER_DISPLAYS;
        break;
    default:
        m.method = SMP_PASSKEY_ENTRY;
        m.passkey = SMP_BOTH_INPUT;
        break;
    }
    return m;
}

/* ---- Pairing Requests waiting for their response ---- */

typedef struct _smp_pairing {
    gboolean used;
    guint16 chandle;
    guint8 io, oob, auth;
} smp_pairing;

static smp_pairing pairings[SMP_MAX_PAIRINGS];

static void smp_init(void)
{
    for (smp_pairing &p : pairings)
        p.used = FALSE;
}

/* The slot of a connection; with `make`, a new one while there is room (SMP_MAX_PAIRINGS), else null. */
static smp_pairing *pairing_of(guint16 chandle, gboolean make)
{
    smp_pairing *free_slot = NULL;
    for (smp_pairing &p : pairings) {
        if (p.used && p.chandle == chandle)
            return &p;
        if (!p.used && !free_slot)
            free_slot = &p;
    }
    if (!make || !free_slot)
        return NULL;
    free_slot->used = TRUE;
    free_slot->chandle = chandle;
    return free_slot;
}

/* The method found for a Pairing Response on its first pass, kept with the frame. */
typedef struct _smp_frame_record {
    gboolean known;
    smp_method method;
} smp_frame_record;

/* ---- PDUs ---- */

static int *const authreq_fields[] = {
    &hf_btsmp_bonding_flags, &hf_btsmp_mitm_flag, &hf_btsmp_sc_flag,
    &hf_btsmp_keypress_flag, &hf_btsmp_ct2_flag,  &hf_btsmp_authreq_reserved,
};

static int *const key_dist_fields[] = {
    &hf_btsmp_key_dist_enc, &hf_btsmp_key_dist_id, &hf_btsmp_key_dist_sign, &hf_btsmp_key_dist_link,
    &hf_btsmp_key_dist_reserved,
};

/* A field of a PDU; offsets from the code byte.  `bits`: the one-byte field's bit fields, shown beneath it. */
typedef struct _smp_field {
    guint8 opcode;
    int *hf;
    gint offset;
    gint width;
    int *const *bits;
    size_t n_bits;
} smp_field;

#define NO_BITS NULL, 0
#define AUTHREQ_BITS authreq_fields, array_length(authreq_fields)
#define KEY_DIST_BITS key_dist_fields, array_length(key_dist_fields)

static const smp_field smp_fields[] = {
    {0x01, &hf_btsmp_io_capability, 1, 1, NO_BITS},
    {0x01, &hf_btsmp_oob_data_flag, 2, 1, NO_BITS},
    {0x01, &hf_btsmp_authreq, 3, 1, AUTHREQ_BITS},
    {0x01, &hf_btsmp_max_enc_key_size, 4, 1, NO_BITS},
    {0x01, &hf_btsmp_initiator_key_dist, 5, 1, KEY_DIST_BITS},
    {0x01, &hf_btsmp_responder_key_dist, 6, 1, KEY_DIST_BITS},
    {0x02, &hf_btsmp_io_capability, 1, 1, NO_BITS},
    {0x02, &hf_btsmp_oob_data_flag, 2, 1, NO_BITS},
    {0x02, &hf_btsmp_authreq, 3, 1, AUTHREQ_BITS},
    {0x02, &hf_btsmp_max_enc_key_size, 4, 1, NO_BITS},
    {0x02, &hf_btsmp_initiator_key_dist, 5, 1, KEY_DIST_BITS},
    {0x02, &hf_btsmp_responder_key_dist, 6, 1, KEY_DIST_BITS},
    {0x03, &hf_btsmp_confirm_value, 1, 16, NO_BITS},
    {0x04, &hf_btsmp_random_value, 1, 16, NO_BITS},
    {0x05, &hf_btsmp_reason, 1, 1, NO_BITS},
    {0x06, &hf_btsmp_long_term_key, 1, 16, NO_BITS},
    {0x07, &hf_btsmp_ediv, 1, 2, NO_BITS},
    {0x07, &hf_btsmp_rand, 3, 8, NO_BITS},
    {0x08, &hf_btsmp_irk, 1, 16, NO_BITS},
    {0x09, &hf_btsmp_address_type, 1, 1, NO_BITS},
    {0x09, &hf_btsmp_bd_addr, 2, 6, NO_BITS},
    {0x0A, &hf_btsmp_csrk, 1, 16, NO_BITS},
    {0x0B, &hf_btsmp_authreq, 1, 1, AUTHREQ_BITS},
    {0x0C, &hf_btsmp_public_key_x, 1, 32, NO_BITS},
    {0x0C, &hf_btsmp_public_key_y, 33, 32, NO_BITS},
    {0x0D, &hf_btsmp_dhkey_check, 1, 16, NO_BITS},
    {0x0E, &hf_btsmp_notification_type, 1, 1, NO_BITS},
};

/* Bytes of each PDU: the code byte and its parameters. */
static gint pdu_length(guint8 opcode)
{
    static const guint8 lengths[] = {0, 7, 7, 17, 17, 2, 17, 11, 17, 8, 17, 2, 65, 17, 2};
    return opcode < array_length(lengths) ? lengths[opcode] : 0;
}

/* The Pairing Request or Response's method work: the request is kept, the response finds it. */
static const smp_frame_record *pairing_step(tvbuff_t *tvb, packet_info *pinfo, guint8 opcode)
{
    if (pinfo->fd->flags.visited)
        return opcode == 0x02 ? (const smp_frame_record *)p_get_proto_data(pinfo->fd, proto_btsmp) : NULL;
    const btl2cap_channel_info *ch = btl2cap_current_channel();
    if (ch && ch->cid == 0x0007) /* over BR/EDR the keys are derived; there is no LE pairing method */
        return NULL;
    guint16 chandle = ch ? ch->chandle : 0xFFFF;
    guint8 io = tvb_get_guint8(tvb, 1), oob = tvb_get_guint8(tvb, 2), auth = tvb_get_guint8(tvb, 3);
    if (opcode == 0x01) {
        smp_pairing *p = pairing_of(chandle, TRUE);
        if (p) {
            p->io = io;
            p->oob = oob;
            p->auth = auth;
        }
        return NULL;
    }
    smp_frame_record *rec = (smp_frame_record *)p_alloc_proto_data(pinfo->fd, proto_btsmp, sizeof(smp_frame_record));
    smp_pairing *p = pairing_of(chandle, FALSE);
    if (p) {
        rec->known = TRUE;
        rec->method = smp_pairing_method(p->io, p->oob, p->auth, io, oob, auth);
        p->used = FALSE;
    }
    return rec;
}

static void dissect_btsmp(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, "SMP");

    proto_item *ti = proto_tree_add_item(tree, proto_btsmp, tvb, 0, -1, TRUE);
    proto_tree *smp_tree = proto_item_add_subtree(ti, ett_btsmp);
    proto_tree_add_item(smp_tree, hf_btsmp_opcode, tvb, 0, 1, TRUE);
    guint8 opcode = tvb_get_guint8(tvb, 0);
    const char *name = val_to_str(opcode, opcode_vals, "Unknown Code 0x%02x");
    proto_item_append_text(ti, ", %s", name);
    if (check_col(pinfo->cinfo, COL_INFO)) {
        col_clear(pinfo->cinfo, COL_INFO);
        bt_info_direction(pinfo);
        col_append_str(pinfo->cinfo, COL_INFO, name);
    }

    for (const smp_field &f : smp_fields) {
        if (f.opcode != opcode)
            continue;
        proto_item *fi = proto_tree_add_item(smp_tree, *f.hf, tvb, f.offset, f.width, TRUE);
        if (!f.n_bits)
            continue;
        proto_tree *bits = proto_item_add_subtree(fi, ett_btsmp_bits);
        for (size_t i = 0; i < f.n_bits; i++)
            proto_tree_add_item(bits, *f.bits[i], tvb, f.offset, 1, TRUE);
    }

    switch (opcode) {
    case 0x01:
    case 0x02: {
        const smp_frame_record *rec = pairing_step(tvb, pinfo, opcode);
        if (rec && rec->known) {
            const smp_method &m = rec->method;
            proto_item *mi = proto_tree_add_uint(smp_tree, hf_btsmp_method, tvb, 0, 0, m.method);
            const char *kind = m.secure ? "LE Secure Connections" : "LE legacy pairing";
            proto_item_append_text(mi, " (%s%s) [from the Pairing Request and Response]", kind,
                                   passkey_texts[m.passkey]);
            if (check_col(pinfo->cinfo, COL_INFO))
                col_append_fstr(pinfo->cinfo, COL_INFO, ": %s (%s%s)", val_to_str(m.method, method_vals, "Unknown"),
                                kind, passkey_texts[m.passkey]);
        }
        break;
    }
    case 0x05:
        if (check_col(pinfo->cinfo, COL_INFO))
            col_append_fstr(pinfo->cinfo, COL_INFO, ": %s",
                            val_to_str(tvb_get_guint8(tvb, 1), reason_vals, "Unknown Reason 0x%02x"));
        break;
    case 0x0E:
        if (check_col(pinfo->cinfo, COL_INFO))
            col_append_fstr(pinfo->cinfo, COL_INFO, ": %s",
                            val_to_str(tvb_get_guint8(tvb, 1), notification_type_vals, "Unknown Type 0x%02x"));
        break;
    default:
        break;
    }

    gint expected = pdu_length(opcode);
    gint len = (gint)tvb_reported_length(tvb);
    if (expected == 0)
        proto_tree_add_item(smp_tree, hf_btsmp_unexpected, tvb, 1, len - 1, TRUE);
    else if (len > expected)
        proto_tree_add_item(smp_tree, hf_btsmp_unexpected, tvb, expected, len - expected, TRUE);
}

/* ---- registration ---- */

static hf_register_info hf[] = {
    {&hf_btsmp_opcode, {"Opcode", "btsmp.opcode", FT_UINT8, BASE_HEX, VALS(opcode_vals), 0x0, "Security Manager code", HFILL}},
    {&hf_btsmp_io_capability, {"IO Capability", "btsmp.io_capability", FT_UINT8, BASE_HEX, VALS(io_capability_vals), 0x0, "What the device can display and input", HFILL}},
    {&hf_btsmp_oob_data_flag, {"OOB Data Flag", "btsmp.oob_data_flag", FT_UINT8, BASE_HEX, VALS(oob_vals), 0x0, "Whether out-of-band data of the peer is present", HFILL}},
    {&hf_btsmp_authreq, {"AuthReq", "btsmp.authreq", FT_UINT8, BASE_HEX, NULL, 0x0, "Authentication requirements", HFILL}},
    {&hf_btsmp_bonding_flags, {"Bonding Flags", "btsmp.bonding_flags", FT_UINT8, BASE_HEX, VALS(bonding_vals), 0x03, NULL, HFILL}},
    {&hf_btsmp_mitm_flag, {"MITM", "btsmp.mitm_flag", FT_BOOLEAN, 8, NULL, 0x04, "Protection against man-in-the-middle attacks requested", HFILL}},
    {&hf_btsmp_sc_flag, {"Secure Connections", "btsmp.sc_flag", FT_BOOLEAN, 8, NULL, 0x08, "LE Secure Connections pairing supported", HFILL}},
    {&hf_btsmp_keypress_flag, {"Keypress", "btsmp.keypress_flag", FT_BOOLEAN, 8, NULL, 0x10, "Keypress notifications wanted in Passkey Entry", HFILL}},
    {&hf_btsmp_ct2_flag, {"CT2", "btsmp.ct2_flag", FT_BOOLEAN, 8, NULL, 0x20, "The h7 function is supported for cross-transport key derivation", HFILL}},
    {&hf_btsmp_authreq_reserved, {"Reserved", "btsmp.authreq_reserved", FT_UINT8, BASE_HEX, NULL, 0xC0, NULL, HFILL}},
    {&hf_btsmp_max_enc_key_size, {"Maximum Encryption Key Size", "btsmp.max_enc_key_size", FT_UINT8, BASE_DEC, NULL, 0x0, "Bytes", HFILL}},
    {&hf_btsmp_initiator_key_dist, {"Initiator Key Distribution", "btsmp.initiator_key_distribution", FT_UINT8, BASE_HEX, NULL, 0x0, "Keys the initiator distributes", HFILL}},
    {&hf_btsmp_responder_key_dist, {"Responder Key Distribution", "btsmp.responder_key_distribution", FT_UINT8, BASE_HEX, NULL, 0x0, "Keys the responder distributes", HFILL}},
    {&hf_btsmp_key_dist_enc, {"EncKey", "btsmp.key_dist_enc", FT_BOOLEAN, 8, NULL, 0x01, "Long Term Key (legacy pairing: with EDIV and Rand)", HFILL}},
    {&hf_btsmp_key_dist_id, {"IdKey", "btsmp.key_dist_id", FT_BOOLEAN, 8, NULL, 0x02, "Identity Resolving Key and identity address", HFILL}},
    {&hf_btsmp_key_dist_sign, {"SignKey", "btsmp.key_dist_sign", FT_BOOLEAN, 8, NULL, 0x04, "Connection Signature Resolving Key", HFILL}},
    {&hf_btsmp_key_dist_link, {"LinkKey", "btsmp.key_dist_link", FT_BOOLEAN, 8, NULL, 0x08, "BR/EDR link key derived", HFILL}},
    {&hf_btsmp_key_dist_reserved, {"Reserved", "btsmp.key_dist_reserved", FT_UINT8, BASE_HEX, NULL, 0xF0, NULL, HFILL}},
    {&hf_btsmp_confirm_value, {"Confirm Value", "btsmp.cfm_value", FT_BYTES, BASE_NONE, NULL, 0x0, NULL, HFILL}},
    {&hf_btsmp_random_value, {"Random Value", "btsmp.random_value", FT_BYTES, BASE_NONE, NULL, 0x0, NULL, HFILL}},
    {&hf_btsmp_reason, {"Reason", "btsmp.reason", FT_UINT8, BASE_HEX, VALS(reason_vals), 0x0, "Why the pairing failed", HFILL}},
    {&hf_btsmp_long_term_key, {"Long Term Key", "btsmp.long_term_key", FT_BYTES, BASE_NONE, NULL, 0x0, NULL, HFILL}},
    {&hf_btsmp_ediv, {"EDIV", "btsmp.ediv", FT_UINT16, BASE_HEX, NULL, 0x0, "Encrypted Diversifier", HFILL}},
    {&hf_btsmp_rand, {"Rand", "btsmp.rand", FT_BYTES, BASE_NONE, NULL, 0x0, "Random Number", HFILL}},
    {&hf_btsmp_irk, {"Identity Resolving Key", "btsmp.id_resolving_key", FT_BYTES, BASE_NONE, NULL, 0x0, NULL, HFILL}},
    {&hf_btsmp_address_type, {"Address Type", "btsmp.address_type", FT_UINT8, BASE_HEX, VALS(address_type_vals), 0x0, NULL, HFILL}},
    {&hf_btsmp_bd_addr, {"BD_ADDR", "btsmp.bd_addr", FT_BDADDR, BASE_NONE, NULL, 0x0, "Identity address", HFILL}},
    {&hf_btsmp_csrk, {"Signature Key", "btsmp.signature_key", FT_BYTES, BASE_NONE, NULL, 0x0, "Connection Signature Resolving Key", HFILL}},
    {&hf_btsmp_public_key_x, {"Public Key X", "btsmp.public_key_x", FT_BYTES, BASE_NONE, NULL, 0x0, "P-256 public key, X coordinate", HFILL}},
    {&hf_btsmp_public_key_y, {"Public Key Y", "btsmp.public_key_y", FT_BYTES, BASE_NONE, NULL, 0x0, "P-256 public key, Y coordinate", HFILL}},
    {&hf_btsmp_dhkey_check, {"DHKey Check", "btsmp.dhkey_check", FT_BYTES, BASE_NONE, NULL, 0x0, NULL, HFILL}},
    {&hf_btsmp_notification_type, {"Notification Type", "btsmp.notification_type", FT_UINT8, BASE_HEX, VALS(notification_type_vals), 0x0, NULL, HFILL}},
    {&hf_btsmp_method, {"Pairing Method", "btsmp.method", FT_UINT8, BASE_DEC, VALS(method_vals), 0x0, "Worked out from both sides' IO capabilities, OOB flags and AuthReq", HFILL}},
    {&hf_btsmp_unexpected, {"Unexpected Data", "btsmp.unexpected_data", FT_BYTES, BASE_NONE, NULL, 0x0, "Bytes the PDU's layout has no place for", HFILL}},
};

static gint *ett[] = {
    &ett_btsmp,
    &ett_btsmp_bits,
};

void proto_register_btsmp(void)
{
    proto_btsmp = proto_register_protocol("Bluetooth Security Manager Protocol", "SMP", "btsmp");
    register_dissector("btsmp", dissect_btsmp, proto_btsmp);
    proto_register_field_array(proto_btsmp, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
    register_init_routine(smp_init);
}

void proto_reg_handoff_btsmp(void)
{
    dissector_handle_t handle = find_dissector("btsmp");
    dissector_add("btl2cap.cid", 0x0006, handle);
    dissector_add("btl2cap.cid", 0x0007, handle);
}
