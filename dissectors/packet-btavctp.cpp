/*
 * Bluetooth AVCTP (audio/video control transport), L2CAP PSM 0x0017 for
 * the control channel and 0x001B for the browsing channel.  A header byte
 * (transaction label, packet type, command/response, invalid profile
 * identifier), for a single or start packet the profile identifier (PID,
 * big-endian; a start packet has the number of packets before it), then
 * the message of that profile, which is handed to AVRCP.  A message of
 * several packets is reassembled.
 */
#include "packet-btavctp.h"

#include <cstring>

#include "bt-message-buffer.h"
#include "packet-bthci.h"
#include "packet-btl2cap.h"

/*
 * Messages being reassembled at once (one per channel and direction; a
 * further one takes the slot of the oldest), and the longest message that
 * is reassembled (a longer one is shown in its packets only).
 */
#define AVCTP_MAX_OPEN 16
#define AVCTP_MAX_MESSAGE 0x10000

static int proto_btavctp = -1;

static int hf_transaction = -1;
static int hf_packet_type = -1;
static int hf_cr = -1;
static int hf_ipid = -1;
static int hf_nop = -1;
static int hf_pid = -1;
static int hf_fragment = -1;

static gint ett_btavctp = -1;
static gint ett_reassembled = -1;

static dissector_handle_t avrcp_handle;
static dissector_handle_t avrcp_browsing_handle;
static dissector_handle_t data_handle;

#define PKT_SINGLE 0
#define PKT_START 1
#define PKT_CONTINUE 2
#define PKT_END 3

#define PID_AV_REMOTE_CONTROL_TARGET 0x110C
#define PID_AV_REMOTE_CONTROL 0x110E

/* ---- value tables ---- */

static const value_string packet_type_vals[] = {
    {PKT_SINGLE, "Single"},
    {PKT_START, "Start"},
    {PKT_CONTINUE, "Continue"},
    {PKT_END, "End"},
    {0, NULL},
};

static const value_string cr_vals[] = {
    {0, "Command"},
    {1, "Response"},
    {0, NULL},
};

static const value_string ipid_vals[] = {
    {0, "Profile OK"},
    {1, "Invalid Profile Identifier"},
    {0, NULL},
};

static const value_string pid_vals[] = {
    {PID_AV_REMOTE_CONTROL_TARGET, "A/V Remote Control Target"},
    {PID_AV_REMOTE_CONTROL, "A/V Remote Control"},
    {0x110F, "A/V Remote Control Controller"},
    {0, NULL},
};

/* ---- fields and subtrees ---- */

static hf_register_info hf[] = {
    {&hf_transaction, {"Transaction", "btavctp.transaction", FT_UINT8, BASE_DEC, NULL, 0xF0, NULL, HFILL}},
    {&hf_packet_type,
     {"Packet Type", "btavctp.packet_type", FT_UINT8, BASE_HEX, VALS(packet_type_vals), 0x0C, NULL, HFILL}},
    {&hf_cr, {"C/R", "btavctp.cr", FT_UINT8, BASE_DEC, VALS(cr_vals), 0x02, "Command or response", HFILL}},
    {&hf_ipid, {"IPID", "btavctp.ipid", FT_UINT8, BASE_DEC, VALS(ipid_vals), 0x01, "Invalid profile identifier",
                HFILL}},
    {&hf_nop, {"Number of Packets", "btavctp.nop", FT_UINT8, BASE_DEC, NULL, 0, NULL, HFILL}},
    {&hf_pid, {"Profile Identifier", "btavctp.pid", FT_UINT16, BASE_HEX, VALS(pid_vals), 0, NULL, HFILL}},
    {&hf_fragment, {"Fragment", "btavctp.fragment", FT_BYTES, BASE_NONE, NULL, 0, "Part of a message", HFILL}},
};

static gint *ett[] = {&ett_btavctp, &ett_reassembled};

/* ---- reassembly ---- */

/* What the first pass learnt about an end packet, kept with its frame. */
typedef struct _avctp_frame_record {
    guint8 *message;    /* the reassembled message; null when the frame completes none */
    guint32 len;
    guint16 pid;
} avctp_frame_record;

/* A message being reassembled on one channel in one direction. */
typedef struct _avctp_open_message {
    gboolean used;
    guint16 chandle;
    guint16 cid;
    int dir;
    guint8 transaction;
    guint16 pid;
    guint32 age;
    bt_message_buffer msg; /* AVCTP_MAX_MESSAGE bytes at most */
} avctp_open_message;

static avctp_open_message open_messages[AVCTP_MAX_OPEN];
static guint32 open_message_age;

static void close_message(avctp_open_message *m)
{
    bt_message_free(&m->msg);
    memset(m, 0, sizeof *m);
}

static void avctp_init(void)
{
    for (avctp_open_message &m : open_messages)
        close_message(&m);
    open_message_age = 0;
}

static avctp_open_message *find_message(guint16 chandle, guint16 cid, int dir)
{
    for (avctp_open_message &m : open_messages)
        if (m.used && m.chandle == chandle && m.cid == cid && m.dir == dir)
            return &m;
    return NULL;
}

static avctp_open_message *new_message(void)
{
    avctp_open_message *oldest = &open_messages[0];
    for (avctp_open_message &m : open_messages) {
        if (!m.used)
            return &m;
        if (m.age < oldest->age)
            oldest = &m;
    }
    close_message(oldest);
    return oldest;
}

/* First pass: a start, continue or end packet of a message; the end packet takes the whole message. */
static void learn_fragment(packet_info *pinfo, tvbuff_t *tvb, int pkt, int off, avctp_frame_record *rec)
{
    const btl2cap_channel_info *ch = btl2cap_current_channel();
    guint16 chandle = ch ? ch->chandle : 0, cid = ch ? ch->cid : 0;
    guint8 transaction = tvb_get_guint8(tvb, 0) >> 4;
    avctp_open_message *m = find_message(chandle, cid, pinfo->p2p_dir);
    /* the frames a message depends on: its channel and direction */
    guint32 key = (guint32)(pinfo->p2p_dir ? 1 : 0) << 28 | (guint32)(chandle & 0x0FFF) << 16 | cid;
    if (pkt != PKT_START)
        p_state_used(proto_btavctp, key);
    if (pkt != PKT_END)
        p_state_learnt(proto_btavctp, key);

    if (pkt == PKT_START) {
        if (m)
            close_message(m);
        m = new_message();
        m->used = TRUE;
        m->chandle = chandle;
        m->cid = cid;
        m->dir = pinfo->p2p_dir;
        m->transaction = transaction;
        m->pid = tvb_get_ntohs(tvb, 2);
        m->age = ++open_message_age;
    } else if (!m || m->transaction != transaction) {
        return; /* its start packet was not seen */
    }
    if (!bt_message_append(&m->msg, tvb, off, tvb_length_remaining(tvb, off), AVCTP_MAX_MESSAGE)) {
        close_message(m); /* too long to reassemble */
        return;
    }
    if (pkt == PKT_END) {
        rec->len = m->msg.len;
        rec->pid = m->pid;
        rec->message = bt_message_to_frame(&m->msg, pinfo->fd);
        close_message(m);
    }
}

/* ---- the frame ---- */

static const btavctp_message_info *current_message_ptr;

const btavctp_message_info *btavctp_current_message(void)
{
    return current_message_ptr;
}

/* Hands a whole message to the profile's decoder, with the message's header there to ask for. */
static void call_profile(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, const btavctp_message_info &msg)
{
    struct scope {
        /* put back by the host on a bounds failure (registered with register_call_value) */
        explicit scope(const btavctp_message_info &m) { current_message_ptr = &m; }
        ~scope() { current_message_ptr = nullptr; }
        scope(const scope &) = delete;
        scope &operator=(const scope &) = delete;
    } in_call(msg);

    if (msg.pid == PID_AV_REMOTE_CONTROL || msg.pid == PID_AV_REMOTE_CONTROL_TARGET)
        call_dissector(msg.browsing ? avrcp_browsing_handle : avrcp_handle, tvb, pinfo, tree);
    else
        call_dissector(data_handle, tvb, pinfo, tree);
}

static void dissect_btavctp(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, "AVCTP");

    proto_item *ti = proto_tree_add_item(tree, proto_btavctp, tvb, 0, -1, FALSE);
    proto_tree *t = proto_item_add_subtree(ti, ett_btavctp);

    guint8 hdr = tvb_get_guint8(tvb, 0);
    int pkt = (hdr >> 2) & 0x03;
    btavctp_message_info msg = {};
    msg.transaction = hdr >> 4;
    msg.cr = (hdr >> 1) & 0x01;
    const btl2cap_channel_info *ch = btl2cap_current_channel();
    msg.browsing = ch && ch->psm == BTAVCTP_PSM_BROWSING;

    proto_tree_add_item(t, hf_transaction, tvb, 0, 1, FALSE);
    proto_tree_add_item(t, hf_packet_type, tvb, 0, 1, FALSE);
    proto_tree_add_item(t, hf_cr, tvb, 0, 1, FALSE);
    proto_tree_add_item(t, hf_ipid, tvb, 0, 1, FALSE);

    int off = 1;
    if (pkt == PKT_START) {
        proto_tree_add_item(t, hf_nop, tvb, 1, 1, FALSE);
        off = 2;
    }
    if (pkt == PKT_SINGLE || pkt == PKT_START) {
        proto_tree_add_item(t, hf_pid, tvb, off, 2, FALSE);
        msg.pid = tvb_get_ntohs(tvb, off);
        off += 2;
    }
    proto_item_append_text(ti, ": %s %s", val_to_str(pkt, packet_type_vals, "?"), msg.cr ? "Response" : "Command");
    proto_item_set_len(ti, off);

    avctp_frame_record *rec = NULL;
    if (pkt != PKT_SINGLE) {
        rec = (avctp_frame_record *)p_get_proto_data(pinfo->fd, proto_btavctp);
        if (!rec) {
            rec = (avctp_frame_record *)p_alloc_proto_data(pinfo->fd, proto_btavctp, sizeof(avctp_frame_record));
            if (!pinfo->fd->flags.visited)
                learn_fragment(pinfo, tvb, pkt, off, rec);
        }
    }

    if (hdr & 0x01) { /* invalid profile: no message follows */
        if (check_col(pinfo->cinfo, COL_INFO)) {
            col_clear(pinfo->cinfo, COL_INFO);
            bt_info_direction(pinfo);
            col_append_str(pinfo->cinfo, COL_INFO, "AVCTP: Invalid Profile Identifier");
        }
        return;
    }

    if (pkt == PKT_SINGLE) {
        call_profile(tvb_new_subset(tvb, off, -1, -1), pinfo, tree, msg);
        return;
    }

    proto_tree_add_item(t, hf_fragment, tvb, off, -1, FALSE);
    if (pkt == PKT_END && rec->message) {
        tvbuff_t *whole = tvb_new_real_data(rec->message, rec->len, (gint)rec->len);
        tvb_set_child_real_data_tvbuff(tvb, whole);
        add_new_data_source(pinfo, whole, "Reassembled AVCTP");
        msg.pid = rec->pid;
        call_profile(whole, pinfo, tree, msg);
        return;
    }
    if (check_col(pinfo->cinfo, COL_INFO)) {
        col_clear(pinfo->cinfo, COL_INFO);
        bt_info_direction(pinfo);
        col_append_fstr(pinfo->cinfo, COL_INFO, "AVCTP %s packet, transaction %u", pkt == PKT_START ? "Start"
                                                                                   : pkt == PKT_CONTINUE ? "Continue"
                                                                                                         : "End",
                        msg.transaction);
    }
}

/* ---- registration and hand-off ---- */

void proto_register_btavctp(void)
{
    proto_btavctp = proto_register_protocol("Bluetooth AVCTP Protocol", "AVCTP", "btavctp");
    register_dissector("btavctp", dissect_btavctp, proto_btavctp);
    register_call_value(&current_message_ptr, sizeof current_message_ptr);
    proto_register_field_array(proto_btavctp, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
    register_init_routine(avctp_init);
}

void proto_reg_handoff_btavctp(void)
{
    dissector_handle_t h = find_dissector("btavctp");
    dissector_add("btl2cap.psm", BTAVCTP_PSM_CONTROL, h);
    dissector_add("btl2cap.psm", BTAVCTP_PSM_BROWSING, h);
    avrcp_handle = find_dissector("btavrcp");
    avrcp_browsing_handle = find_dissector("btavrcp_browsing");
    data_handle = find_dissector("data");
}
