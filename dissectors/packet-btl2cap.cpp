/*
 * Bluetooth L2CAP frame: a basic header of a 16-bit payload length and a
 * 16-bit channel identifier (CID), then the payload.  CID 0x0001 carries
 * signalling commands, CID 0x0002 a PSM and connectionless data, CIDs from
 * 0x0040 the data of a connection-oriented channel whose PSM is learnt from
 * the Connection Request and Response that opened it.  Payload is offered
 * to the decoders of the "btl2cap.psm" table.
 */
#include "packet-btl2cap.h"
#include "packet-bthci.h"

#include <cmath>
#include <cstring>

static int proto_btl2cap = -1;
static int hf_btl2cap_length = -1;
static int hf_btl2cap_cid = -1;
static int hf_btl2cap_payload = -1;
static int hf_btl2cap_command = -1;
static int hf_btl2cap_cmd_code = -1;
static int hf_btl2cap_cmd_ident = -1;
static int hf_btl2cap_cmd_length = -1;
static int hf_btl2cap_cmd_data = -1;
static int hf_btl2cap_psm = -1;
static int hf_btl2cap_scid = -1;
static int hf_btl2cap_dcid = -1;
static int hf_btl2cap_result = -1;
static int hf_btl2cap_status = -1;
static int hf_btl2cap_rej_reason = -1;
static int hf_btl2cap_sig_mtu = -1;
static int hf_btl2cap_info_mtu = -1;
static int hf_btl2cap_info_type = -1;
static int hf_btl2cap_info_result = -1;
static int hf_btl2cap_continuation_flag = -1;
static int hf_btl2cap_configuration_result = -1;
static int hf_btl2cap_option_type = -1;
static int hf_btl2cap_option_length = -1;
static int hf_btl2cap_option_mtu = -1;
static int hf_btl2cap_option_flushTO = -1;
static int hf_btl2cap_option_flags = -1;
static int hf_btl2cap_option_service_type = -1;
static int hf_btl2cap_option_tokenrate = -1;
static int hf_btl2cap_option_tokenbucketsize = -1;
static int hf_btl2cap_option_peakbandwidth = -1;
static int hf_btl2cap_option_latency = -1;
static int hf_btl2cap_option_delayvariation = -1;
static int hf_btl2cap_option = -1;

static gint ett_btl2cap = -1;
static gint ett_btl2cap_cmd = -1;
static gint ett_btl2cap_option = -1;

static dissector_table_t l2cap_psm_dissector_table;
static dissector_table_t l2cap_cid_dissector_table;

static const value_string command_code_vals[] = {
    {0x01, "Command Reject"},
    {0x02, "Connection Request"},
    {0x03, "Connection Response"},
    {0x04, "Configure Request"},
    {0x05, "Configure Response"},
    {0x06, "Disconnect Request"},
    {0x07, "Disconnect Response"},
    {0x08, "Echo Request"},
    {0x09, "Echo Response"},
    {0x0A, "Information Request"},
    {0x0B, "Information Response"},
    {0, NULL},
};

static const value_string psm_vals[] = {
    {0x0001, "SDP"},
    {0x0003, "RFCOMM"},
    {0x0005, "TCS-BIN"},
    {0x0007, "TCS-BIN-CORDLESS"},
    {0x000F, "BNEP"},
    {0x0011, "HID_CONTROL"},
    {0x0013, "HID_INTERRUPT"},
    {0x0015, "UPnP"},
    {0x0017, "AVCTP"},
    {0x0019, "AVDTP"},
    {0x001D, "UDI_C-Plane"},
    {0, NULL},
};

static const value_string result_vals[] = {
    {0x0000, "Connection successful"},
    {0x0001, "Connection pending"},
    {0x0002, "Connection Refused - PSM not supported"},
    {0x0003, "Connection refused - security block"},
    {0x0004, "Connection refused - no resources available"},
    {0, NULL},
};

static const value_string configuration_result_vals[] = {
    {0x0000, "Success"},
    {0x0001, "Failure - unacceptable parameters"},
    {0x0002, "Failure - reject (no reason provided)"},
    {0x0003, "Failure - unknown options"},
    {0, NULL},
};

static const value_string status_vals[] = {
    {0x0000, "No further information available"},
    {0x0001, "Authentication panding"},
    {0x0002, "Authorization pending"},
    {0, NULL},
};

static const value_string reason_vals[] = {
    {0x0000, "Command not understood"},
    {0x0001, "Signaling MTU exceeded"},
    {0x0002, "Invalid CID in request"},
    {0, NULL},
};

static const value_string info_type_vals[] = {
    {0x0001, "Connectionless MTU"},
    {0, NULL},
};

static const value_string info_result_vals[] = {
    {0x0000, "Success"},
    {0x0001, "Not Supported"},
    {0, NULL},
};

static const value_string option_servicetype_vals[] = {
    {0x00, "No traffic"},
    {0x01, "Best effort (Default)"},
    {0x02, "Guaranteed"},
    {0, NULL},
};

static const value_string option_type_vals[] = {
    {0x01, "Maximum Transmission Unit"},
    {0x02, "Flush Timeout"},
    {0x03, "Quality of Service"},
    {0, NULL},
};

/* ---- channel map ----
 *
 * Half `in` of each table holds the channel endpoints allocated by the
 * device whose frames are of side `in` (1 incoming, 0 outgoing).  CID 0
 * marks a free slot.
 */

#define MAX_CHANNELS 20

typedef struct _cid_info {
    guint16 cid;
    guint16 psm;
} cid_info;

static cid_info cid_table[2][MAX_CHANNELS];

/* A Connection Response seen before its request. */
typedef struct _conres_info {
    guint16 scid; /* the requester's CID */
    guint16 dcid; /* the responder's CID */
    double rel_time;
} conres_info;

static conres_info conres_table[2][MAX_CHANNELS];

/* A response recorded less than this long before its request still teaches the responder's CID. */
#define CONRES_WINDOW_USECS 10000

/*
 * The PSM found for a frame of a connection-oriented channel on its first
 * pass, in per-frame memory the host owns: it goes with the frame's record.
 */
typedef struct _psm_record {
    guint16 psm;
} psm_record;

static void add_cid(int in, guint16 cid, guint16 psm)
{
    p_state_learnt(proto_btl2cap, (guint32)in << 16 | cid);
    for (cid_info &slot : cid_table[in]) {
        if (slot.cid == 0 || slot.cid == cid) {
            slot.cid = cid;
            slot.psm = psm;
            return;
        }
    }
}

static void free_cid(int in, guint16 cid)
{
    if (cid == 0)
        return;
    p_state_learnt(proto_btl2cap, (guint32)in << 16 | cid);
    for (cid_info &slot : cid_table[in]) {
        if (slot.cid == cid) {
            slot.cid = 0;
            return;
        }
    }
}

/* Frees `dcid` in half `in` and `scid` in the other half. */
static void del_cid(int in, guint16 dcid, guint16 scid)
{
    free_cid(in, dcid);
    free_cid(1 - in, scid);
}

static guint16 get_psm(int in, guint16 cid)
{
    if (cid == 0)
        return 0;
    p_state_used(proto_btl2cap, (guint32)in << 16 | cid);
    for (const cid_info &slot : cid_table[in])
        if (slot.cid == cid)
            return slot.psm;
    return 0;
}

static void add_conres(int in, guint16 scid, guint16 dcid, double rel_time)
{
    p_state_learnt(proto_btl2cap, (guint32)(2 + in) << 16 | scid);
    for (conres_info &slot : conres_table[in]) {
        if (slot.scid == 0 || slot.scid == scid) {
            slot.scid = scid;
            slot.dcid = dcid;
            slot.rel_time = rel_time;
            return;
        }
    }
}

static conres_info *get_conres(int in, guint16 scid)
{
    if (scid == 0)
        return NULL;
    p_state_used(proto_btl2cap, (guint32)(2 + in) << 16 | scid);
    for (conres_info &slot : conres_table[in])
        if (slot.scid == scid)
            return &slot;
    return NULL;
}

static void del_conres(int in, guint16 scid)
{
    conres_info *slot = get_conres(in, scid);
    if (slot)
        slot->scid = 0;
}

static void l2cap_map_init(void)
{
    for (auto &half : cid_table)
        for (cid_info &slot : half)
            slot.cid = 0;
    for (auto &half : conres_table)
        for (conres_info &slot : half)
            slot.scid = 0;
}

static int side_of(packet_info *pinfo)
{
    return pinfo->p2p_dir == 1 ? 1 : 0;
}

static double frame_time(packet_info *pinfo)
{
    return pinfo->fd->rel_secs + pinfo->fd->rel_usecs / 1000000.0;
}

/* Rule of a Connection Request with `psm` from `scid` on side `in`. */
static void learn_request(int in, guint16 psm, guint16 scid, double t)
{
    add_cid(in, scid, psm);
    conres_info *conres = get_conres(1 - in, scid);
    if (!conres)
        return;
    /* Compared in whole microseconds, so that exactly 10 ms is outside the window at any frame time. */
    if (std::llround((conres->rel_time - t) * 1e6) > -CONRES_WINDOW_USECS) {
        guint16 learnt = get_psm(in, scid);
        if (learnt != 0)
            add_cid(1 - in, conres->dcid, learnt);
    }
    del_conres(1 - in, scid);
}

/* Rule of a Connection Response from `dcid` to the requester's `scid` on side `in`. */
static void learn_response(int in, guint16 dcid, guint16 scid, double t)
{
    guint16 psm = get_psm(1 - in, scid);
    if (psm != 0)
        add_cid(in, dcid, psm);
    else
        add_conres(in, scid, dcid, t);
}

/* ---- signalling commands ---- */

/* A fixed field of a command's data; offsets from the command's first byte. */
typedef struct _command_field {
    guint8 code;
    int *hf;
    gint offset;
    gint width;
} command_field;

static const command_field command_fields[] = {
    {0x01, &hf_btl2cap_rej_reason, 4, 2},
    {0x02, &hf_btl2cap_psm, 4, 2},
    {0x02, &hf_btl2cap_scid, 6, 2},
    {0x03, &hf_btl2cap_dcid, 4, 2},
    {0x03, &hf_btl2cap_scid, 6, 2},
    {0x03, &hf_btl2cap_result, 8, 2},
    {0x03, &hf_btl2cap_status, 10, 2},
    {0x04, &hf_btl2cap_dcid, 4, 2},
    {0x04, &hf_btl2cap_continuation_flag, 6, 2},
    {0x05, &hf_btl2cap_scid, 4, 2},
    {0x05, &hf_btl2cap_continuation_flag, 6, 2},
    {0x05, &hf_btl2cap_configuration_result, 8, 2},
    {0x06, &hf_btl2cap_dcid, 4, 2},
    {0x06, &hf_btl2cap_scid, 6, 2},
    {0x07, &hf_btl2cap_dcid, 4, 2},
    {0x07, &hf_btl2cap_scid, 6, 2},
    {0x0A, &hf_btl2cap_info_type, 4, 2},
    {0x0B, &hf_btl2cap_info_type, 4, 2},
    {0x0B, &hf_btl2cap_info_result, 6, 2},
};

static void add_command_fields(tvbuff_t *tvb, proto_tree *tree, int offset, guint8 code)
{
    for (const command_field &f : command_fields)
        if (f.code == code)
            proto_tree_add_item(tree, *f.hf, tvb, offset + f.offset, f.width, TRUE);
}

static void dissect_comrej(tvbuff_t *tvb, packet_info *, proto_tree *tree, int offset)
{
    add_command_fields(tvb, tree, offset, 0x01);
    guint16 reason = tvb_get_letohs(tvb, offset + 4);
    switch (reason) {
    case 1:
        proto_tree_add_item(tree, hf_btl2cap_sig_mtu, tvb, offset + 6, 2, TRUE);
        break;
    case 2:
        proto_tree_add_item(tree, hf_btl2cap_scid, tvb, offset + 6, 2, TRUE);
        proto_tree_add_item(tree, hf_btl2cap_dcid, tvb, offset + 8, 2, TRUE);
        break;
    default:
        break;
    }
}

static void dissect_connrequest(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, int offset)
{
    add_command_fields(tvb, tree, offset, 0x02);
    if (pinfo->fd->flags.visited)
        return;
    guint16 psm = tvb_get_letohs(tvb, offset + 4);
    guint16 scid = tvb_get_letohs(tvb, offset + 6);
    learn_request(side_of(pinfo), psm, scid, frame_time(pinfo));
}

static void dissect_connresponse(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, int offset)
{
    add_command_fields(tvb, tree, offset, 0x03);
    if (pinfo->fd->flags.visited)
        return;
    guint16 dcid = tvb_get_letohs(tvb, offset + 4);
    guint16 scid = tvb_get_letohs(tvb, offset + 6);
    learn_response(side_of(pinfo), dcid, scid, frame_time(pinfo));
}

/*
 * Disconnect Request and Disconnect Response name the same two endpoints, but
 * from opposite sides: the request's destination CID belongs to the device
 * receiving it, the response's destination CID to the device sending it.
 */
static void dissect_disconnrequestresponse(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, int offset)
{
    guint8 code = tvb_get_guint8(tvb, offset);
    add_command_fields(tvb, tree, offset, code);
    if (pinfo->fd->flags.visited)
        return;
    guint16 dcid = tvb_get_letohs(tvb, offset + 4);
    guint16 scid = tvb_get_letohs(tvb, offset + 6);
    int in = side_of(pinfo);
    /* the half that holds the destination CID: the receiver's for a request, the sender's for a response */
    del_cid(code == 0x06 ? 1 - in : in, dcid, scid);
}

/* The data fields of a Quality of Service option; offsets from the option's first byte. */
static const struct {
    int *hf;
    gint offset;
    gint width;
} qos_fields[] = {
    {&hf_btl2cap_option_flags, 2, 1},
    {&hf_btl2cap_option_service_type, 3, 1},
    {&hf_btl2cap_option_tokenrate, 4, 4},
    {&hf_btl2cap_option_tokenbucketsize, 8, 4},
    {&hf_btl2cap_option_peakbandwidth, 12, 4},
    {&hf_btl2cap_option_latency, 16, 4},
    {&hf_btl2cap_option_delayvariation, 20, 4},
};

/*
 * Configuration options in an area of `length` bytes from `offset`.  Every
 * option advances by at least its 2 header bytes.  The data fields sit at
 * their fixed positions whatever the option's length says.
 */
static void dissect_options(tvbuff_t *tvb, packet_info *, proto_tree *tree, int offset, int length)
{
    while (length > 0) {
        guint8 option_type = tvb_get_guint8(tvb, offset);
        guint8 option_length = tvb_get_guint8(tvb, offset + 1);

        proto_item *ti = proto_tree_add_none_format(tree, hf_btl2cap_option, tvb, offset, 2 + option_length, "Option: ");
        proto_tree *option_tree = proto_item_add_subtree(ti, ett_btl2cap_option);
        proto_tree_add_item(option_tree, hf_btl2cap_option_type, tvb, offset, 1, TRUE);
        proto_tree_add_item(option_tree, hf_btl2cap_option_length, tvb, offset + 1, 1, TRUE);

        if (option_length != 0) {
            switch (option_type) {
            case 0x01:
                proto_tree_add_item(option_tree, hf_btl2cap_option_mtu, tvb, offset + 2, 2, TRUE);
                proto_item_append_text(ti, "MTU");
                break;
            case 0x02:
                proto_tree_add_item(option_tree, hf_btl2cap_option_flushTO, tvb, offset + 2, 2, TRUE);
                proto_item_append_text(ti, "Flush Timeout");
                break;
            case 0x03:
                for (const auto &f : qos_fields)
                    proto_tree_add_item(option_tree, *f.hf, tvb, offset + f.offset, f.width, TRUE);
                proto_item_append_text(ti, "QOS");
                break;
            default:
                proto_item_append_text(ti, "unknown");
                break;
            }
        }

        length -= 2 + option_length;
        offset += 2 + option_length;
    }
}

static void dissect_command_data(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, int offset, guint8 code,
                                 guint16 cmd_length)
{
    switch (code) {
    case 0x01:
        dissect_comrej(tvb, pinfo, tree, offset);
        break;
    case 0x02:
        dissect_connrequest(tvb, pinfo, tree, offset);
        break;
    case 0x03:
        dissect_connresponse(tvb, pinfo, tree, offset);
        break;
    case 0x04:
        add_command_fields(tvb, tree, offset, code);
        if (cmd_length > 4)
            dissect_options(tvb, pinfo, tree, offset + 8, cmd_length - 4);
        break;
    case 0x05:
        add_command_fields(tvb, tree, offset, code);
        if (cmd_length > 6)
            dissect_options(tvb, pinfo, tree, offset + 10, cmd_length - 6);
        break;
    case 0x06:
    case 0x07:
        dissect_disconnrequestresponse(tvb, pinfo, tree, offset);
        break;
    case 0x08:
    case 0x09:
        break;
    case 0x0A:
        add_command_fields(tvb, tree, offset, code);
        break;
    case 0x0B: {
        guint16 info_type = tvb_get_letohs(tvb, offset + 4);
        add_command_fields(tvb, tree, offset, code);
        if (cmd_length > 4) {
            if (info_type == 1)
                proto_tree_add_item(tree, hf_btl2cap_info_mtu, tvb, offset + 8, 2, TRUE);
            else
                proto_tree_add_item(tree, hf_btl2cap_cmd_data, tvb, offset + 8, -1, TRUE);
        }
        break;
    }
    default:
        proto_tree_add_item(tree, hf_btl2cap_cmd_data, tvb, offset + 4, -1, TRUE);
        break;
    }
}

/* The names of a signalling frame's commands, for the info column. */
#define SUMMARY_SIZE 128

typedef struct _summary {
    char text[SUMMARY_SIZE];
    size_t used;
    gboolean full; /* a name did not fit: the summary ends with the names before it */
} summary;

static void summary_add(summary *s, int cmd_no, const char *name)
{
    if (s->full)
        return;
    const char *sep = cmd_no != 1 ? ", " : "";
    size_t need = strlen(sep) + strlen(name);
    if (s->used + need >= sizeof(s->text)) {
        s->full = TRUE;
        return;
    }
    memcpy(s->text + s->used, sep, strlen(sep));
    memcpy(s->text + s->used + strlen(sep), name, strlen(name));
    s->used += need;
    s->text[s->used] = '\0';
}

/* The signalling commands of a payload of `length` bytes. */
static void dissect_signalling(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, guint16 length)
{
    summary proto_info_buf;
    proto_info_buf.text[0] = '\0';
    proto_info_buf.used = 0;
    proto_info_buf.full = FALSE;

    int offset = 4;
    int cmd_no = 0;
    /* Every command advances by at least its 4 header bytes. */
    while (offset < length + 4) {
        cmd_no++;
        guint16 cmd_length = tvb_get_letohs(tvb, offset + 2);

        proto_item *ti = proto_tree_add_none_format(tree, hf_btl2cap_command, tvb, offset, 4 + cmd_length,
                                                    "Command #%d: ", cmd_no);
        proto_tree *cmd_tree = proto_item_add_subtree(ti, ett_btl2cap_cmd);
        proto_tree_add_item(cmd_tree, hf_btl2cap_cmd_code, tvb, offset, 1, TRUE);
        proto_tree_add_item(cmd_tree, hf_btl2cap_cmd_ident, tvb, offset + 1, 1, TRUE);
        proto_tree_add_item(cmd_tree, hf_btl2cap_cmd_length, tvb, offset + 2, 2, TRUE);

        guint8 code = tvb_get_guint8(tvb, offset);
        dissect_command_data(tvb, pinfo, cmd_tree, offset, code, cmd_length);
        if (ti && code >= 0x01 && code <= 0x0B)
            proto_item_append_text(ti, "%s", val_to_str(code, command_code_vals, NULL));

        summary_add(&proto_info_buf, cmd_no, val_to_str(code, command_code_vals, "Unknown"));

        offset += 4 + cmd_length;
    }

    if (check_col(pinfo->cinfo, COL_INFO))
        col_append_str(pinfo->cinfo, COL_INFO, proto_info_buf.text);
}

/* ---- data channels ---- */

/* The channel handed to a payload decoder, and the ACL handle of the frame being decoded. */
static btl2cap_channel_info current_channel;
static const btl2cap_channel_info *current_channel_ptr;
static guint16 acl_handle;

void btl2cap_set_acl_handle(guint16 chandle)
{
    acl_handle = chandle;
}

const btl2cap_channel_info *btl2cap_current_channel(void)
{
    return current_channel_ptr;
}

/*
 * Hands `next_tvb` to the decoder that `table` holds for `key`, with the
 * channel known for the call; false when none took it.
 */
static bool try_channel(dissector_table_t table, guint32 key, guint16 psm, guint16 cid, tvbuff_t *next_tvb,
                        packet_info *pinfo, proto_tree *tree)
{
    /* cleared however the call ends, a bounds failure unwinding through here included */
    struct scope {
        scope(const btl2cap_channel_info &c) { current_channel_ptr = &c; }
        ~scope() { current_channel_ptr = nullptr; }
    };
    current_channel = {acl_handle, cid, psm};
    scope in_call(current_channel);
    return dissector_try_port(table, key, next_tvb, pinfo, tree);
}

/* Hands `next_tvb` to the PSM's decoder; false when none took it. */
static bool try_psm(guint16 psm, guint16 cid, tvbuff_t *next_tvb, packet_info *pinfo, proto_tree *tree)
{
    return try_channel(l2cap_psm_dissector_table, psm, psm, cid, next_tvb, pinfo, tree);
}

/* The PSM of a connection-oriented frame: learnt on the first pass, kept with the frame. */
static guint16 channel_psm(packet_info *pinfo, guint16 cid)
{
    if (pinfo->fd->flags.visited) {
        psm_record *rec = (psm_record *)p_get_proto_data(pinfo->fd, proto_btl2cap);
        return rec ? rec->psm : 0;
    }
    psm_record *rec = (psm_record *)p_alloc_proto_data(pinfo->fd, proto_btl2cap, sizeof(psm_record));
    rec->psm = get_psm(1 - side_of(pinfo), cid);
    return rec->psm;
}

static void dissect_btl2cap(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, "L2CAP");
    if (check_col(pinfo->cinfo, COL_INFO)) {
        col_clear(pinfo->cinfo, COL_INFO);
        col_add_str(pinfo->cinfo, COL_INFO, pinfo->p2p_dir ? "-> " : "<- ");
    }

    proto_item *ti = proto_tree_add_item(tree, proto_btl2cap, tvb, 0, -1, TRUE);
    proto_tree *l2cap_tree = proto_item_add_subtree(ti, ett_btl2cap);
    proto_tree_add_item(l2cap_tree, hf_btl2cap_length, tvb, 0, 2, TRUE);
    proto_tree_add_item(l2cap_tree, hf_btl2cap_cid, tvb, 2, 2, TRUE);

    guint16 length = tvb_get_letohs(tvb, 0);
    guint16 cid = tvb_get_letohs(tvb, 2);

    if (cid == 0x0001) {
        dissect_signalling(tvb, pinfo, l2cap_tree, length);
    } else if (cid == 0x0002) {
        if (check_col(pinfo->cinfo, COL_INFO))
            col_append_str(pinfo->cinfo, COL_INFO, "Connectionless reception channel");
        proto_tree_add_item(l2cap_tree, hf_btl2cap_psm, tvb, 4, 2, TRUE);
        guint16 psm = tvb_get_letohs(tvb, 4);
        /* the reported length is the Length field, which counts the PSM too */
        tvbuff_t *next_tvb = tvb_new_subset(tvb, 6, -1, length);
        if (!try_psm(psm, cid, next_tvb, pinfo, tree))
            proto_tree_add_item(l2cap_tree, hf_btl2cap_payload, tvb, 6, -1, TRUE);
    } else if (cid < 0x0040) {
        /* a fixed channel: the decoder that joined "btl2cap.cid" for it, if any */
        tvbuff_t *next_tvb = tvb_new_subset(tvb, 4, -1, length);
        if (!try_channel(l2cap_cid_dissector_table, cid, 0, cid, next_tvb, pinfo, tree)) {
            if (check_col(pinfo->cinfo, COL_INFO))
                col_clear(pinfo->cinfo, COL_INFO);
            proto_tree_add_item(l2cap_tree, hf_btl2cap_payload, tvb, 4, -1, TRUE);
        }
    } else {
        if (check_col(pinfo->cinfo, COL_INFO))
            col_append_str(pinfo->cinfo, COL_INFO, "Connection oriented channel");
        guint16 psm = channel_psm(pinfo, cid);
        tvbuff_t *next_tvb = tvb_new_subset(tvb, 4, -1, length);
        if (psm == 0 || !try_psm(psm, cid, next_tvb, pinfo, tree))
            proto_tree_add_item(l2cap_tree, hf_btl2cap_payload, tvb, 4, -1, TRUE);
    }
}

/* ---- registration ---- */

static hf_register_info hf[] = {
    {&hf_btl2cap_length, {"Length", "btl2cap.length", FT_UINT16, BASE_DEC, NULL, 0x0, "L2CAP Payload Length", HFILL}},
    {&hf_btl2cap_cid, {"CID", "btl2cap.cid", FT_UINT16, BASE_HEX, NULL, 0x0, "L2CAP Channel Identifier", HFILL}},
    {&hf_btl2cap_payload, {"Payload", "btl2cap.payload", FT_NONE, BASE_NONE, NULL, 0x0, "L2CAP Payload", HFILL}},
    {&hf_btl2cap_command, {"Command", "btl2cap.command", FT_NONE, BASE_NONE, NULL, 0x0, "L2CAP Command", HFILL}},
    {&hf_btl2cap_cmd_code, {"Command Code", "btl2cap.cmd_code", FT_UINT8, BASE_HEX, VALS(command_code_vals), 0x0, "L2CAP Command Code", HFILL}},
    {&hf_btl2cap_cmd_ident, {"Command Identifier", "btl2cap.cmd_ident", FT_UINT8, BASE_HEX, NULL, 0x0, "L2CAP Command Identifier", HFILL}},
    {&hf_btl2cap_cmd_length, {"Command Length", "btl2cap.cmd_length", FT_UINT16, BASE_DEC, NULL, 0x0, "L2CAP Command Length", HFILL}},
    {&hf_btl2cap_cmd_data, {"Command Data", "btl2cap.cmd_data", FT_NONE, BASE_NONE, NULL, 0x0, "L2CAP Command Data", HFILL}},
    {&hf_btl2cap_psm, {"PSM", "btl2cap.psm", FT_UINT16, BASE_HEX, VALS(psm_vals), 0x0, "Protocol/Service Multiplexor", HFILL}},
    {&hf_btl2cap_scid, {"Source CID", "btl2cap.scid", FT_UINT16, BASE_HEX, NULL, 0x0, "Source Channel Identifier", HFILL}},
    {&hf_btl2cap_dcid, {"Destination CID", "btl2cap.dcid", FT_UINT16, BASE_HEX, NULL, 0x0, "Destination Channel Identifier", HFILL}},
    {&hf_btl2cap_result, {"Result", "btl2cap.result", FT_UINT16, BASE_HEX, VALS(result_vals), 0x0, "Result", HFILL}},
    {&hf_btl2cap_status, {"Status", "btl2cap.status", FT_UINT16, BASE_HEX, VALS(status_vals), 0x0, "Status", HFILL}},
    {&hf_btl2cap_rej_reason, {"Reason", "btl2cap.rej_reason", FT_UINT16, BASE_HEX, VALS(reason_vals), 0x0, "Reason", HFILL}},
    {&hf_btl2cap_sig_mtu, {"Maximum Signalling MTU", "btl2cap.sig_mtu", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum Signalling MTU", HFILL}},
    {&hf_btl2cap_info_mtu, {"Remote Entity MTU", "btl2cap.info_mtu", FT_UINT16, BASE_DEC, NULL, 0x0, "Remote entitiys acceptable connectionless MTU", HFILL}},
    {&hf_btl2cap_info_type, {"Information Type", "btl2cap.info_type", FT_UINT16, BASE_HEX, VALS(info_type_vals), 0x0, "Type of implementation-specific information", HFILL}},
    {&hf_btl2cap_info_result, {"Result", "btl2cap.info_result", FT_UINT16, BASE_HEX, VALS(info_result_vals), 0x0, "Information about the success of the request", HFILL}},
    {&hf_btl2cap_continuation_flag, {"Continuation Flag", "btl2cap.continuation", FT_BOOLEAN, 1, NULL, 0x0001, "Continuation Flag", HFILL}},
    {&hf_btl2cap_configuration_result, {"Result", "btl2cap.conf_result", FT_UINT16, BASE_HEX, VALS(configuration_result_vals), 0x0, "Configuration Result", HFILL}},
    {&hf_btl2cap_option_type, {"Type", "btl2cap.option_type", FT_UINT8, BASE_HEX, VALS(option_type_vals), 0x0, "Type of option", HFILL}},
    {&hf_btl2cap_option_length, {"Length", "btl2cap.option_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of octets in option payload ", HFILL}},
    {&hf_btl2cap_option_mtu, {"MTU", "btl2cap.option_mtu", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum Transmission Unit", HFILL}},
    {&hf_btl2cap_option_flushTO, {"Flush Timeout (ms)", "btl2cap.option_flushto", FT_UINT16, BASE_DEC, NULL, 0x0, "Flush Timeout in milliseconds", HFILL}},
    {&hf_btl2cap_option_flags, {"Flags", "btl2cap.option_flags", FT_UINT8, BASE_HEX, NULL, 0x0, "Flags - must be set to 0 (Reserved for future use)", HFILL}},
    {&hf_btl2cap_option_service_type, {"Service Type", "btl2cap.option_servicetype", FT_UINT8, BASE_HEX, VALS(option_servicetype_vals), 0x0, "Level of service required", HFILL}},
    {&hf_btl2cap_option_tokenrate, {"Token Rate (bytes/s)", "btl2cap.option_tokenrate", FT_UINT32, BASE_DEC, NULL, 0x0, "Rate at which traffic credits are granted (bytes/s)", HFILL}},
    {&hf_btl2cap_option_tokenbucketsize, {"Token Bucket Size (bytes)", "btl2cap.option_tokenbsize", FT_UINT32, BASE_DEC, NULL, 0x0, "Size of the token bucket (bytes)", HFILL}},
    {&hf_btl2cap_option_peakbandwidth, {"Peak Bandwidth (bytes/s)", "btl2cap.option_peakbandwidth", FT_UINT32, BASE_DEC, NULL, 0x0, "Limit how fast packets may be sent (bytes/s)", HFILL}},
    {&hf_btl2cap_option_latency, {"Latency (microseconds)", "btl2cap.option_latency", FT_UINT32, BASE_DEC, NULL, 0x0, "Maximal acceptable dealy (microseconds)", HFILL}},
    {&hf_btl2cap_option_delayvariation, {"Delay Variation (microseconds)", "btl2cap.option_dealyvar", FT_UINT32, BASE_DEC, NULL, 0x0, "Difference between maximum and minimum delay (microseconds)", HFILL}},
    {&hf_btl2cap_option, {"Configuration Parameter Option", "btl2cap.conf_param_option", FT_NONE, BASE_NONE, NULL, 0x0, "Configuration Parameter Option", HFILL}},
};

static gint *ett[] = {
    &ett_btl2cap,
    &ett_btl2cap_cmd,
    &ett_btl2cap_option,
};

void proto_register_btl2cap(void)
{
    proto_btl2cap = proto_register_protocol("Bluetooth L2CAP Packet", "L2CAP", "btl2cap");
    register_dissector("btl2cap", dissect_btl2cap, proto_btl2cap);
    l2cap_psm_dissector_table = register_dissector_table("btl2cap.psm", "L2CAP PSM", FT_UINT16, BASE_HEX);
    l2cap_cid_dissector_table = register_dissector_table("btl2cap.cid", "L2CAP CID", FT_UINT16, BASE_HEX);
    proto_register_field_array(proto_btl2cap, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
    register_init_routine(l2cap_map_init);
}

void proto_reg_handoff_btl2cap(void)
{
}
