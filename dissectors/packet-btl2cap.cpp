/*
 * Bluetooth L2CAP frame: a basic header of a 16-bit payload length and a
 * 16-bit channel identifier (CID), then the payload.  CID 0x0001 carries
 * BR/EDR signalling commands, CID 0x0005 LE signalling commands, CID 0x0002
 * a PSM and connectionless data, the other fixed CIDs below 0x0040 the
 * protocols that join the "btl2cap.cid" table (ATT, the Security Manager),
 * and CIDs from 0x0040 the data of a connection-oriented channel whose PSM is
 * learnt from the signalling that opened it (Connection Request and
 * Response, LE and enhanced credit-based connections), or recognised from
 * the channel's own frames when that signalling is not in the capture.
 * Channels configured in Enhanced Retransmission or Streaming Mode show
 * their control field and FCS, and their segmented SDUs are reassembled;
 * so are the SDUs of credit-based channels.  Payload is offered to the
 * decoders of the "btl2cap.psm" table.
 */
#include "packet-btl2cap.h"
#include "packet-bthci.h"

#include <cmath>
#include <cstring>

// Ids are -1 until proto_register_btl2cap has run. The tables below therefore hold pointers to
// these variables and not their values.
static int proto_btl2cap = -1;
static int hf_btl2cap_length = -1;
static int hf_btl2cap_cid = -1;
static int hf_btl2cap_payload = -1;
static int hf_btl2cap_command = -1;
static int hf_btl2cap_cmd_code = -1;
static int hf_btl2cap_cmd_ident = -1;
static int hf_btl2cap_cmd_length = -1;
static int hf_btl2cap_cmd_data = -1;
// Used both for the PSM of a Connection Request and for the one at the start of a connectionless
// payload, so one display filter finds both.
static int hf_btl2cap_psm = -1;
// The source and destination ids are shared by several commands, at different offsets;
// command_fields gives the position for each command code.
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

/*
 * The fields added beside the original 32 belong to a protocol of their own,
 * "btl2cap_ext", so that the original protocol keeps exactly its fields and
 * value tables; where a new field has the filter name of an original one
 * (btl2cap.psm, btl2cap.cmd_code ...) a filter on that name finds both.
 */
static int proto_btl2cap_ext = -1;
static int hf_cmd_code_more = -1;
static int hf_psm_more = -1;
static int hf_channel_frame = -1;
static int hf_psm_inferred = -1;
static int hf_fixed_channel = -1;
static int hf_controller_id = -1;
static int hf_dest_controller_id = -1;
static int hf_icid = -1;
static int hf_create_result = -1;
static int hf_move_result = -1;
static int hf_move_conf_result = -1;
static int hf_interval_min = -1;
static int hf_interval_max = -1;
static int hf_peripheral_latency = -1;
static int hf_timeout_multiplier = -1;
static int hf_conn_param_result = -1;
static int hf_spsm = -1;
static int hf_mtu = -1;
static int hf_mps = -1;
static int hf_initial_credits = -1;
static int hf_credits = -1;
static int hf_credit_cid = -1;
static int hf_le_result = -1;
static int hf_ecred_result = -1;
static int hf_reconf_result = -1;
static int hf_info_type_more = -1;
static int hf_ext_features = -1;
static int hf_feat[11];
static int hf_fixed_channels = -1;
static int hf_fixed_channels_high = -1;
static int hf_fc_signalling = -1;
static int hf_fc_connectionless = -1;
static int hf_fc_amp_manager = -1;
static int hf_fc_bredr_smp = -1;
static int hf_fc_amp_test = -1;
static int hf_option_type_more = -1;
static int hf_option_hint = -1;
static int hf_opt_mode = -1;
static int hf_opt_txwindow = -1;
static int hf_opt_maxtransmit = -1;
static int hf_opt_retransmit_timeout = -1;
static int hf_opt_monitor_timeout = -1;
static int hf_opt_mps = -1;
static int hf_opt_fcs = -1;
static int hf_opt_efs_id = -1;
static int hf_opt_efs_service_type = -1;
static int hf_opt_efs_max_sdu = -1;
static int hf_opt_efs_interarrival = -1;
static int hf_opt_efs_latency = -1;
static int hf_opt_efs_flush_timeout = -1;
static int hf_opt_window = -1;
static int hf_mode = -1;
static int hf_control = -1;
static int hf_ctrl_type = -1;
static int hf_ctrl_txseq = -1;
static int hf_ctrl_f = -1;
static int hf_ctrl_reqseq = -1;
static int hf_ctrl_sar = -1;
static int hf_ctrl_s = -1;
static int hf_ctrl_p = -1;
static int hf_ext_control = -1;
static int hf_ext_type = -1;
static int hf_ext_f = -1;
static int hf_ext_reqseq = -1;
static int hf_ext_sar = -1;
static int hf_ext_s = -1;
static int hf_ext_p = -1;
static int hf_ext_txseq = -1;
static int hf_sdu_length = -1;
static int hf_fcs = -1;
static int hf_segment = -1;

static gint ett_btl2cap = -1;
static gint ett_btl2cap_cmd = -1;
static gint ett_btl2cap_option = -1;
static gint ett_control = -1;
static gint ett_mask = -1;

static dissector_table_t l2cap_psm_dissector_table;
static dissector_table_t l2cap_cid_dissector_table;
// The rows cover 0x01 to 0x0B without a gap. dissect_signalling relies on this when it looks up a
// code in that range without a fallback text.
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

// Display names only. Which PSMs are really decoded depends on the entries of the "btl2cap.psm"
// table, so a name here doesn't mean that a decoder exists.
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

// Extra detail for a Connection Response, most useful when its result is 0x0001, pending.
static const value_string status_vals[] = {
    {0x0000, "No further information available"},
    {0x0001, "Authentication panding"},
    {0x0002, "Authorization pending"},
    {0, NULL},
};

// dissect_comrej uses the same numbers to decide which fields follow the reason, so a new row with
// data of its own needs a case there too.
static const value_string reason_vals[] = {
    {0x0000, "Command not understood"},
    {0x0001, "Signaling MTU exceeded"},
    {0x0002, "Invalid CID in request"},
    {0, NULL},
};

// Type 1 is also tested in dissect_command_data, where it selects the MTU field instead of raw
// data.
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


/* Rows beside the original tables, for the fields of "btl2cap_ext". */

static const value_string command_code_more_vals[] = {
    {0x0C, "Create Channel Request"},
    {0x0D, "Create Channel Response"},
    {0x0E, "Move Channel Request"},
    {0x0F, "Move Channel Response"},
    {0x10, "Move Channel Confirmation Request"},
    {0x11, "Move Channel Confirmation Response"},
    {0x12, "Connection Parameter Update Request"},
    {0x13, "Connection Parameter Update Response"},
    {0x14, "LE Credit Based Connection Request"},
    {0x15, "LE Credit Based Connection Response"},
    {0x16, "Flow Control Credit Indication"},
    {0x17, "Credit Based Connection Request"},
    {0x18, "Credit Based Connection Response"},
    {0x19, "Credit Based Reconfigure Request"},
    {0x1A, "Credit Based Reconfigure Response"},
    {0, NULL},
};

static const value_string psm_more_vals[] = {
    {0x001B, "AVCTP_Browsing"},
    {0x001F, "ATT"},
    {0x0021, "3DSP"},
    {0x0023, "LE_PSM_IPSP"},
    {0x0025, "OTS"},
    {0x0027, "EATT"},
    {0, NULL},
};

static const value_string fixed_cid_vals[] = {
    {0x0003, "AMP Manager"},
    {0x0004, "ATT"},
    {0x0005, "LE Signal"},
    {0x0006, "SMP"},
    {0x0007, "SMP"},
    {0x003F, "AMP Test Manager"},
    {0, NULL},
};

static const value_string create_result_vals[] = {
    {0x0000, "Connection successful"},
    {0x0001, "Connection pending"},
    {0x0002, "Connection refused - PSM not supported"},
    {0x0003, "Connection refused - security block"},
    {0x0004, "Connection refused - no resources available"},
    {0x0005, "Connection refused - Controller ID not supported"},
    {0x0006, "Connection refused - invalid Source CID"},
    {0x0007, "Connection refused - Source CID already allocated"},
    {0, NULL},
};

static const value_string move_result_vals[] = {
    {0x0000, "Move success"},
    {0x0001, "Move pending"},
    {0x0002, "Move refused - Controller ID not supported"},
    {0x0003, "Move refused - new Controller ID is same as old"},
    {0x0004, "Move refused - configuration not supported"},
    {0x0005, "Move refused - Move Channel collision"},
    {0x0006, "Move refused - channel not allowed to be moved"},
    {0, NULL},
};

static const value_string move_conf_result_vals[] = {
    {0x0000, "Move success - both sides succeed"},
    {0x0001, "Move failure - one or both sides refuse"},
    {0, NULL},
};

static const value_string conn_param_result_vals[] = {
    {0x0000, "Accepted"},
    {0x0001, "Rejected"},
    {0, NULL},
};

static const value_string le_result_vals[] = {
    {0x0000, "Connection successful"},
    {0x0002, "Connection refused - SPSM not supported"},
    {0x0004, "Connection refused - no resources available"},
    {0x0005, "Connection refused - insufficient authentication"},
    {0x0006, "Connection refused - insufficient authorization"},
    {0x0007, "Connection refused - encryption key size too short"},
    {0x0008, "Connection refused - insufficient encryption"},
    {0x0009, "Connection refused - invalid Source CID"},
    {0x000A, "Connection refused - Source CID already allocated"},
    {0x000B, "Connection refused - unacceptable parameters"},
    {0, NULL},
};

static const value_string ecred_result_vals[] = {
    {0x0000, "All connections successful"},
    {0x0002, "All connections refused - SPSM not supported"},
    {0x0004, "Some connections refused - insufficient resources available"},
    {0x0005, "All connections refused - insufficient authentication"},
    {0x0006, "All connections refused - insufficient authorization"},
    {0x0007, "All connections refused - encryption key size too short"},
    {0x0008, "All connections refused - insufficient encryption"},
    {0x0009, "Some connections refused - invalid Source CID"},
    {0x000A, "Some connections refused - Source CID already allocated"},
    {0x000B, "All connections refused - unacceptable parameters"},
    {0x000C, "All connections refused - invalid parameters"},
    {0x000D, "All connections pending - no further information available"},
    {0x000E, "All connections pending - authentication pending"},
    {0x000F, "All connections pending - authorization pending"},
    {0, NULL},
};

static const value_string reconf_result_vals[] = {
    {0x0000, "Reconfiguration successful"},
    {0x0001, "Reconfiguration failed - reduction in size of MTU not allowed"},
    {0x0002, "Reconfiguration failed - reduction in size of MPS not allowed for more than one channel at a time"},
    {0x0003, "Reconfiguration failed - one or more Destination CIDs invalid"},
    {0x0004, "Reconfiguration failed - other unacceptable parameters"},
    {0, NULL},
};

static const value_string info_type_more_vals[] = {
    {0x0002, "Extended features supported"},
    {0x0003, "Fixed channels supported"},
    {0, NULL},
};

static const value_string option_type_more_vals[] = {
    {0x04, "Retransmission and Flow Control"},
    {0x05, "Frame Check Sequence"},
    {0x06, "Extended Flow Specification"},
    {0x07, "Extended Window Size"},
    {0, NULL},
};

#define MODE_BASIC 0x00
#define MODE_ERTM 0x03
#define MODE_STREAMING 0x04

static const value_string mode_vals[] = {
    {0x00, "Basic Mode"},
    {0x01, "Retransmission Mode"},
    {0x02, "Flow Control Mode"},
    {0x03, "Enhanced Retransmission Mode"},
    {0x04, "Streaming Mode"},
    {0x80, "Credit Based Flow Control Mode"},
    {0, NULL},
};

static const value_string fcs_type_vals[] = {
    {0x00, "No FCS"},
    {0x01, "16-bit FCS"},
    {0, NULL},
};

static const value_string frame_type_vals[] = {
    {0, "I-frame"},
    {1, "S-frame"},
    {0, NULL},
};

#define SAR_UNSEGMENTED 0
#define SAR_START 1
#define SAR_END 2
#define SAR_CONTINUATION 3

static const value_string sar_vals[] = {
    {SAR_UNSEGMENTED, "Unsegmented SDU"},
    {SAR_START, "Start of SDU"},
    {SAR_END, "End of SDU"},
    {SAR_CONTINUATION, "Continuation of SDU"},
    {0, NULL},
};

static const value_string supervisory_vals[] = {
    {0, "RR (Receiver Ready)"},
    {1, "REJ (Reject)"},
    {2, "RNR (Receiver Not Ready)"},
    {3, "SREJ (Selective Reject)"},
    {0, NULL},
};

/* ---- what a frame depends on ----
 *
 * The channel map's state is keyed by the half and the CID (pending
 * responses by 2 + the half and the CID); the rest of the module's state by
 * its kind in the top three bits, the connection handle, a side and a CID
 * (an identifier for a pending request).
 */

enum {
    STATE_LINK = 1,
    STATE_CREDIT = 2,
    STATE_GUESS = 3,
    STATE_TRAIN = 4,
    STATE_CONF_REQUEST = 5,
    STATE_CREDIT_REQUEST = 6,
};

static guint32 state_key(guint32 kind, guint16 handle, int side, guint16 cid)
{
    return kind << 29 | (guint32)(handle & 0x0FFF) << 17 | (guint32)(side & 1) << 16 | cid;
}

/* ---- links ----
 *
 * Which connection handles are LE links, learnt from the HCI events that
 * create and end them (first pass only).  A handle no event named is taken
 * for BR/EDR, as captures that start mid-connection mostly are.
 */

/* At most this many links are known at a time; a further one is taken for BR/EDR (link_up ignores it). */
#define MAX_LINKS 32

typedef struct _link_info {
    guint16 handle;
    guint8 used;
    guint8 le;
} link_info;

static link_info link_table[MAX_LINKS];

static link_info *find_link(guint16 handle)
{
    p_state_used(proto_btl2cap, state_key(STATE_LINK, handle, 0, 0));
    for (link_info &l : link_table)
        if (l.used && l.handle == handle)
            return &l;
    return NULL;
}

static gboolean link_is_le(guint16 handle)
{
    const link_info *l = find_link(handle);
    return l && l->le;
}

static void forget_handle(guint16 handle);

void btl2cap_link_up(packet_info *pinfo, guint16 chandle, gboolean le)
{
    if (pinfo->fd->flags.visited)
        return;
    p_state_learnt(proto_btl2cap, state_key(STATE_LINK, chandle, 0, 0));
    /* a handle used again: whatever its last link left behind is gone */
    forget_handle(chandle);
    link_info *l = find_link(chandle);
    if (!l)
        for (link_info &free_slot : link_table)
            if (!free_slot.used) {
                l = &free_slot;
                break;
            }
    if (!l)
        return;
    l->handle = chandle;
    l->used = 1;
    l->le = le ? 1 : 0;
}

void btl2cap_link_down(packet_info *pinfo, guint16 chandle)
{
    if (pinfo->fd->flags.visited)
        return;
    p_state_learnt(proto_btl2cap, state_key(STATE_LINK, chandle, 0, 0));
    forget_handle(chandle);
    if (link_info *l = find_link(chandle))
        l->used = 0;
}

/* ---- channel map ----
 *
 * Half `in` of each table holds the channel endpoints allocated by the
 * device whose frames are of side `in` (1 incoming, 0 outgoing).  CID 0
 * marks a free slot.
 */

#define MAX_CHANNELS 20

/* Bits of cid_info.nofcs and cid_info.ext: which of the channel's two configuration requests asked for it. */
#define BY_PEER_REQUEST 0x01 /* the request naming this endpoint as its destination */
#define BY_OWN_REQUEST 0x02  /* the request answered with this endpoint as the source */

typedef struct _cid_info {
    guint16 cid;
    guint16 psm;
    guint32 frame; /* the Connection Request that opened the channel */
    guint8 mode;   /* MODE_..., from the accepted Retransmission and Flow Control options */
    guint8 nofcs;  /* BY_... bits: requests that asked for no FCS */
    guint8 ext;    /* BY_... bits: requests that carried an Extended Window Size option */
    guint8 ordinal;
} cid_info;

// Filled only on the first pass, in frame order, so at any moment it describes the channels open
// at that frame. Later passes don't read it.
static cid_info cid_table[2][MAX_CHANNELS];

/* A Connection Response seen before its request. */
typedef struct _conres_info {
    guint16 scid; /* the requester's CID */
    guint16 dcid; /* the responder's CID */
    // Time of the response frame in seconds, from frame_time, compared with the request's time in
    // learn_request.
    double rel_time;
} conres_info;

// The first index is the side of the response frame and scid is the key; here it is scid, not
// dcid, that marks a free slot when 0.
static conres_info conres_table[2][MAX_CHANNELS];

/* A response recorded less than this long before its request still teaches the responder's CID. */
#define CONRES_WINDOW_USECS 10000

static cid_info *get_slot(int in, guint16 cid)
{
    if (cid == 0)
        return NULL;
    p_state_used(proto_btl2cap, (guint32)in << 16 | cid);
    for (cid_info &slot : cid_table[in])
        if (slot.cid == cid)
            return &slot;
    return NULL;
}

/* How many channels of half `in` are open on `psm`. */
static guint8 open_on_psm(int in, guint16 psm)
{
    guint8 n = 0;
    for (const cid_info &slot : cid_table[in])
        if (slot.cid != 0 && slot.psm == psm) {
            p_state_used(proto_btl2cap, (guint32)in << 16 | slot.cid);
            n++;
        }
    return n;
}

static void add_cid(int in, guint16 cid, guint16 psm, guint32 frame)
{
    p_state_learnt(proto_btl2cap, (guint32)in << 16 | cid);
    for (cid_info &slot : cid_table[in]) {
        if (slot.cid == 0 || slot.cid == cid) {
            guint8 ordinal = (guint8)(open_on_psm(in, psm) + (slot.cid == cid && slot.psm == psm ? 0 : 1));
            slot = cid_info{};
            slot.cid = cid;
            slot.psm = psm;
            slot.frame = frame;
            slot.ordinal = ordinal;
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
    const cid_info *slot = get_slot(in, cid);
    return slot ? slot->psm : 0;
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

// Only the key is cleared; dcid and rel_time keep their old values, which no lookup can reach.
static void del_conres(int in, guint16 scid)
{
    conres_info *slot = get_conres(in, scid);
    if (slot)
        slot->scid = 0;
}

// Maps every value other than 1 to 0, so the result, and 1 minus the result, are valid indexes
// into the two halves.
static int side_of(packet_info *pinfo)
{
    return pinfo->p2p_dir == 1 ? 1 : 0;
}

// Joins seconds and microseconds: 2 s and 4000 us give 2.004. The value is relative, so it serves
// only for differences within one capture.
static double frame_time(packet_info *pinfo)
{
    return pinfo->fd->rel_secs + pinfo->fd->rel_usecs / 1000000.0;
}

/* Rule of a Connection Request with `psm` from `scid` on side `in`. */
static void learn_request(int in, guint16 psm, guint16 scid, double t, guint32 frame)
{
    add_cid(in, scid, psm, frame);
    conres_info *conres = get_conres(1 - in, scid);
    if (!conres)
        return;
    /* Compared in whole microseconds, so that exactly 10 ms is outside the window at any frame time. */
    if (std::llround((conres->rel_time - t) * 1e6) > -CONRES_WINDOW_USECS) {
        guint16 learnt = get_psm(in, scid);
        if (learnt != 0)
            add_cid(1 - in, conres->dcid, learnt, frame);
    }
    del_conres(1 - in, scid);
}

/* Rule of a Connection Response from `dcid` to the requester's `scid` on side `in`. */
static void learn_response(int in, guint16 dcid, guint16 scid, double t)
{
    const cid_info *request = get_slot(1 - in, scid);
    if (request && request->psm != 0)
        add_cid(in, dcid, request->psm, request->frame);
    else
        add_conres(in, scid, dcid, t);
}

/* ---- channel configuration ----
 *
 * A Configure Request's Retransmission and Flow Control, FCS and Extended
 * Window Size options take effect when the other side answers it (same
 * identifier) with success; both endpoints of the channel then take the
 * mode.  The FCS is left out only when both directions' requests asked for
 * no FCS.
 */

#define OPTION_ABSENT 0xFF

typedef struct _conf_options {
    guint8 mode; /* OPTION_ABSENT or the requested mode */
    guint8 fcs;  /* OPTION_ABSENT or the requested FCS type */
    guint8 ews;  /* an Extended Window Size option was present */
} conf_options;

typedef struct _pending_conf {
    guint16 handle;
    guint16 dcid; /* the responder's endpoint */
    guint8 used;
    guint8 side; /* of the request */
    guint8 ident;
    conf_options opts;
} pending_conf;

/* At most this many Configure Requests wait for their response at a time; a further one is not remembered. */
#define MAX_PENDING_CONF 16
static pending_conf pending_conf_table[MAX_PENDING_CONF];

static void remember_conf_request(guint16 handle, int in, guint8 ident, guint16 dcid, const conf_options &opts)
{
    p_state_used(proto_btl2cap, state_key(STATE_CONF_REQUEST, handle, in, ident));
    p_state_learnt(proto_btl2cap, state_key(STATE_CONF_REQUEST, handle, in, ident));
    pending_conf *free_slot = NULL;
    for (pending_conf &p : pending_conf_table) {
        if (p.used && p.handle == handle && p.side == in && p.ident == ident) {
            free_slot = &p;
            break;
        }
        if (!p.used && !free_slot)
            free_slot = &p;
    }
    if (!free_slot)
        return;
    *free_slot = pending_conf{handle, dcid, 1, (guint8)in, ident, opts};
}

static void apply_conf(int in, guint16 cid, const conf_options &opts, guint8 by)
{
    cid_info *slot = get_slot(in, cid);
    if (!slot)
        return;
    guint8 mode = opts.mode != OPTION_ABSENT ? opts.mode : slot->mode;
    guint8 nofcs = opts.fcs == 0x00 ? (guint8)(slot->nofcs | by) : (guint8)(slot->nofcs & ~by);
    guint8 ext = opts.ews ? (guint8)(slot->ext | by) : slot->ext;
    /* a configuration that changes nothing is not something later frames depend on */
    if (mode == slot->mode && nofcs == slot->nofcs && ext == slot->ext)
        return;
    p_state_learnt(proto_btl2cap, (guint32)in << 16 | cid);
    slot->mode = mode;
    slot->nofcs = nofcs;
    slot->ext = ext;
}

/* A Configure Response from side `in` to the requester's endpoint `scid`. */
static void learn_conf_response(guint16 handle, int in, guint8 ident, guint16 scid, guint16 result, guint16 flags)
{
    p_state_used(proto_btl2cap, state_key(STATE_CONF_REQUEST, handle, 1 - in, ident));
    for (pending_conf &p : pending_conf_table) {
        if (!p.used || p.handle != handle || p.side != 1 - in || p.ident != ident)
            continue;
        /* a pending response (result 4): the final one follows with the same identifier */
        if (result == 0x0004)
            return;
        p.used = 0;
        p_state_learnt(proto_btl2cap, state_key(STATE_CONF_REQUEST, handle, 1 - in, ident));
        if (result == 0x0000 && !(flags & 0x0001)) {
            apply_conf(in, p.dcid, p.opts, BY_PEER_REQUEST);
            apply_conf(1 - in, scid, p.opts, BY_OWN_REQUEST);
        }
        return;
    }
}

/* ---- credit-based channels ----
 *
 * Channels opened by LE Credit Based Connection and Credit Based Connection
 * requests, per connection handle: the requester's CIDs are learnt from the
 * request, the responder's from the response with the same identifier.
 */

/* At most this many credit-based channel endpoints are known at a time; a further one is not learnt. */
#define MAX_CREDIT_CHANNELS 32
/* A Credit Based Connection Request names at most this many channels. */
#define MAX_CIDS_PER_REQUEST 5
/* At most this many credit-based requests wait for their response; a further one is not remembered. */
#define MAX_PENDING_CREDIT 8

typedef struct _credit_channel {
    guint16 handle;
    guint16 cid;
    guint16 psm;
    guint8 used;
    guint8 side; /* the half: the device that allocated the CID */
    guint32 frame;
    guint16 peer; /* the other half's CID of the channel, from the response; 0 until then */
} credit_channel;

static credit_channel credit_table[MAX_CREDIT_CHANNELS];

typedef struct _pending_credit {
    guint16 handle;
    guint16 psm;
    guint8 used;
    guint8 side;
    guint8 ident;
    guint32 frame;
    guint8 n_cids;
    guint16 cids[MAX_CIDS_PER_REQUEST]; /* the request's source CIDs, in order */
} pending_credit;

static pending_credit pending_credit_table[MAX_PENDING_CREDIT];

static credit_channel *get_credit(guint16 handle, int in, guint16 cid)
{
    p_state_used(proto_btl2cap, state_key(STATE_CREDIT, handle, in, cid));
    for (credit_channel &c : credit_table)
        if (c.used && c.handle == handle && c.side == in && c.cid == cid)
            return &c;
    return NULL;
}

static void add_credit(guint16 handle, int in, guint16 cid, guint16 psm, guint32 frame)
{
    if (cid == 0)
        return;
    p_state_learnt(proto_btl2cap, state_key(STATE_CREDIT, handle, in, cid));
    credit_channel *slot = get_credit(handle, in, cid);
    if (!slot)
        for (credit_channel &c : credit_table)
            if (!c.used) {
                slot = &c;
                break;
            }
    if (slot)
        *slot = credit_channel{handle, cid, psm, 1, (guint8)in, frame, 0};
}

/* A response's CID `cid` of half `in` answers the request's CID `peer`: each endpoint learns the other. */
static void pair_credit(guint16 handle, int in, guint16 cid, guint16 peer)
{
    if (cid == 0 || peer == 0)
        return;
    if (credit_channel *c = get_credit(handle, in, cid)) {
        p_state_learnt(proto_btl2cap, state_key(STATE_CREDIT, handle, in, cid));
        c->peer = peer;
    }
    if (credit_channel *c = get_credit(handle, 1 - in, peer)) {
        p_state_learnt(proto_btl2cap, state_key(STATE_CREDIT, handle, 1 - in, peer));
        c->peer = cid;
    }
}

static void free_credit(guint16 handle, int in, guint16 cid)
{
    if (credit_channel *c = get_credit(handle, in, cid)) {
        p_state_learnt(proto_btl2cap, state_key(STATE_CREDIT, handle, in, cid));
        c->used = 0;
    }
}

static void learn_credit_request(guint16 handle, int in, guint8 ident, guint16 psm, guint32 frame,
                                 const guint16 *cids, int n_cids)
{
    p_state_used(proto_btl2cap, state_key(STATE_CREDIT_REQUEST, handle, in, ident));
    p_state_learnt(proto_btl2cap, state_key(STATE_CREDIT_REQUEST, handle, in, ident));
    pending_credit *slot = NULL;
    for (pending_credit &p : pending_credit_table) {
        if (p.used && p.handle == handle && p.side == in && p.ident == ident) {
            slot = &p;
            break;
        }
        if (!p.used && !slot)
            slot = &p;
    }
    if (slot) {
        *slot = pending_credit{handle, psm, 1, (guint8)in, ident, frame, 0, {}};
        for (int n = 0; n < n_cids && n < MAX_CIDS_PER_REQUEST; n++)
            slot->cids[slot->n_cids++] = cids[n];
    }
}

/* The request a credit-based response of side `in` answers; it stops waiting. */
static pending_credit *take_credit_request(guint16 handle, int in, guint8 ident)
{
    p_state_used(proto_btl2cap, state_key(STATE_CREDIT_REQUEST, handle, 1 - in, ident));
    for (pending_credit &p : pending_credit_table)
        if (p.used && p.handle == handle && p.side == 1 - in && p.ident == ident) {
            p_state_learnt(proto_btl2cap, state_key(STATE_CREDIT_REQUEST, handle, 1 - in, ident));
            p.used = 0;
            return &p;
        }
    return NULL;
}

/* ---- channels whose set-up is missing ----
 *
 * A connection-oriented CID that no signalling named (on a BR/EDR link) is
 * recognised from its frames: RFCOMM by its frame check sequence and exact
 * length (one frame is enough), SDP, AVDTP signalling and AVDTP media (RTP
 * version 2) by two frames in a row of one channel and direction that
 * agree.  From then on the CID, per handle and direction, is taken for that
 * PSM.
 */

#define PSM_SDP 0x0001
#define PSM_RFCOMM 0x0003
#define PSM_AVDTP 0x0019

/* The RFCOMM frame check sequence: CRC-8, polynomial x^8 + x^2 + x + 1, sent reflected, as 0xFF minus the remainder. */
static guint8 rfcomm_fcs(const guint8 *data, guint n)
{
    guint8 crc = 0xFF;
    for (guint i = 0; i < n; i++) {
        crc ^= data[i];
        for (int b = 0; b < 8; b++)
            crc = (guint8)((crc & 1) ? (crc >> 1) ^ 0xE0 : crc >> 1);
    }
    return (guint8)(0xFF - crc);
}

static gboolean looks_like_rfcomm(const guint8 *d, guint len)
{
    if (len < 4 || !(d[0] & 0x01) || (d[0] >> 2) > 61)
        return FALSE;
    guint8 ctrl = (guint8)(d[1] & ~0x10);
    gboolean uih = ctrl == 0xEF;
    if (!uih && ctrl != 0x2F && ctrl != 0x63 && ctrl != 0x0F && ctrl != 0x43)
        return FALSE;
    guint hdr = 3;
    guint info = d[2] >> 1;
    if (!(d[2] & 0x01)) {
        info |= (guint)d[3] << 7;
        hdr = 4;
    }
    if (!uih && info != 0)
        return FALSE;
    /* a UIH frame with the P bit on a data channel carries a credit byte */
    if (uih && (d[1] & 0x10) && (d[0] >> 2) != 0)
        hdr++;
    if (hdr + info + 1 != len)
        return FALSE;
    return rfcomm_fcs(d, uih ? 2 : hdr) == d[len - 1];
}

static gboolean looks_like_sdp(const guint8 *d, guint len)
{
    if (len < 7 || d[0] < 0x01 || d[0] > 0x07)
        return FALSE;
    if ((guint)((d[3] << 8) | d[4]) != len - 5)
        return FALSE;
    /* the search requests open with a data element sequence */
    if ((d[0] == 0x02 || d[0] == 0x06) && (d[5] < 0x35 || d[5] > 0x37))
        return FALSE;
    return TRUE;
}

/* An AVDTP signalling message in a single packet, its length fitting its signal. */
static gboolean looks_like_avdtp_signal(const guint8 *d, guint len)
{
    if (len < 2 || ((d[0] >> 2) & 0x03) != 0 || (d[1] & 0xC0) != 0)
        return FALSE;
    guint8 signal = d[1] & 0x3F;
    guint8 type = d[0] & 0x03;
    if (signal < 0x01 || signal > 0x0D)
        return FALSE;
    /* command lengths: exact, or 0 for "3 or more" */
    static const guint8 command_len[14] = {0, 2, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 5};
    switch (type) {
    case 0x00: /* command */
        if (command_len[signal] == 0)
            return len >= 3 && (d[2] & 0x03) == 0 && (d[2] >> 2) != 0;
        return len == command_len[signal] && (len == 2 || ((d[2] & 0x03) == 0 && (d[2] >> 2) != 0));
    case 0x01: /* general reject */
        return len == 2;
    case 0x02: /* accept */
        if (signal == 0x01)
            return len >= 4 && len % 2 == 0 && (d[2] >> 2) != 0;
        if (signal == 0x02 || signal == 0x0C || signal == 0x04)
            return len >= 4 && d[2] >= 0x01 && d[2] <= 0x08 && (guint)d[3] + 4 <= len;
        return len == 2 || signal == 0x0B;
    default: /* reject: an error code, after a category or SEID for some signals */
        return len == 3 || len == 4;
    }
}

static gboolean looks_like_rtp(const guint8 *d, guint len)
{
    return len >= 13 && (d[0] & 0xC0) == 0x80 && (d[0] & 0x0F) == 0 && (d[1] & 0x7F) >= 96;
}

guint16 btl2cap_recognise(const guint8 *data, guint length, gboolean *media)
{
    *media = FALSE;
    if (looks_like_rfcomm(data, length))
        return PSM_RFCOMM;
    if (looks_like_sdp(data, length))
        return PSM_SDP;
    if (looks_like_avdtp_signal(data, length))
        return PSM_AVDTP;
    if (looks_like_rtp(data, length)) {
        *media = TRUE;
        return PSM_AVDTP;
    }
    return 0;
}

/* At most this many unnamed channels are watched at a time; further ones stay unrecognised. */
#define MAX_GUESSES 32

typedef struct _guess {
    guint16 handle;
    guint16 cid;
    guint8 used;
    guint8 side;  /* of the frames */
    guint8 media; /* AVDTP media rather than signalling */
    guint8 hits;  /* frames in a row that agreed with `psm` */
    guint16 psm;  /* the candidate, decided once `decided` is set */
    guint8 decided;
    guint8 misses;  /* frames in a row since the decision that the recogniser did not take */
    guint32 frame;  /* the first frame of the agreeing run */
    guint32 ssrc;   /* RTP: the synchronisation source of the run */
    guint16 seq;    /* RTP: the last sequence number */
} guess;

static guess guess_table[MAX_GUESSES];

static guess *find_guess(guint16 handle, int side, guint16 cid, gboolean make)
{
    p_state_used(proto_btl2cap, state_key(STATE_GUESS, handle, side, cid));
    guess *free_slot = NULL;
    for (guess &g : guess_table) {
        if (g.used && g.handle == handle && g.side == side && g.cid == cid)
            return &g;
        if (!g.used && !free_slot)
            free_slot = &g;
    }
    if (!make || !free_slot)
        return NULL;
    *free_slot = guess{};
    free_slot->used = 1;
    free_slot->handle = handle;
    free_slot->side = (guint8)side;
    free_slot->cid = cid;
    return free_slot;
}

static void forget_guess(guint16 handle, int side, guint16 cid)
{
    if (guess *g = find_guess(handle, side, cid, FALSE)) {
        p_state_learnt(proto_btl2cap, state_key(STATE_GUESS, handle, side, cid));
        g->used = 0;
    }
}

/*
 * One more frame of an unnamed channel; true when it is taken for the
 * channel's recognised protocol.  Every frame must pass the recogniser for
 * that protocol: one that does not is left undecoded, and two in a row end
 * the decision (a CID used again for another channel whose set-up is not in
 * the capture either); a frame recognised as another protocol begins a run
 * of its own.
 */
static gboolean same_guess(const guess &a, const guess &b)
{
    return a.psm == b.psm && a.media == b.media && a.hits == b.hits && a.decided == b.decided &&
           a.misses == b.misses && a.frame == b.frame && a.ssrc == b.ssrc && a.seq == b.seq;
}

static gboolean watch_channel(guess *g, const guint8 *d, guint len, guint32 frame)
{
    gboolean media;
    guint16 psm = btl2cap_recognise(d, len, &media);
    guess next = *g;
    gboolean taken = FALSE;
    if (psm == 0) {
        if (next.decided && next.misses < 1) {
            next.misses++;
        } else {
            next.decided = 0;
            next.hits = 0;
            next.misses = 0;
        }
    } else {
        guint32 ssrc = media ? (guint32)((d[8] << 24) | (d[9] << 16) | (d[10] << 8) | d[11]) : 0;
        guint16 seq = media ? (guint16)((d[2] << 8) | d[3]) : 0;
        gboolean same = next.hits > 0 && next.psm == psm && next.media == media && (!media || next.ssrc == ssrc);
        if (next.decided && same) {
            /* a decided channel's frames change nothing while they pass, so they depend only on the decision */
            next.misses = 0;
            taken = TRUE;
        } else {
            gboolean agrees = same && (!media || ((guint16)(seq - next.seq) >= 1 && (guint16)(seq - next.seq) <= 4));
            if (!agrees) {
                next.psm = psm;
                next.media = media ? 1 : 0;
                next.hits = 0;
                next.decided = 0;
                next.frame = frame;
            }
            if (next.hits < 2)
                next.hits++;
            next.misses = 0;
            next.ssrc = ssrc;
            next.seq = seq;
            /* RFCOMM carries a check value of its own: one frame is enough */
            if (next.hits >= 2 || psm == PSM_RFCOMM)
                next.decided = 1;
            taken = next.decided;
        }
    }
    if (!same_guess(next, *g)) {
        p_state_learnt(proto_btl2cap, state_key(STATE_GUESS, g->handle, g->side, g->cid));
        *g = next;
    }
    return taken;
}

/* ---- SDU reassembly ----
 *
 * The segments of an SDU (SAR start, continuations, end on an ERTM or
 * streaming channel; the K-frames of a credit-based channel) are collected
 * per handle, side and CID.  Memory is held only while a train is open: the
 * buffer is released when the SDU is complete, when a train goes wrong, and
 * before every reading.
 */

/* At most this many segment trains are open at a time; a further start is not collected. */
#define MAX_TRAINS 16

typedef struct _sdu_train {
    guint16 handle;
    guint16 cid;
    guint8 used;
    guint8 side;
    guint32 expected; /* the SDU length of the start segment */
    guint32 got;
    guint8 *data; /* `expected` bytes */
} sdu_train;

static sdu_train train_table[MAX_TRAINS];

static sdu_train *find_train(guint16 handle, int side, guint16 cid)
{
    p_state_used(proto_btl2cap, state_key(STATE_TRAIN, handle, side, cid));
    for (sdu_train &t : train_table)
        if (t.used && t.handle == handle && t.side == side && t.cid == cid)
            return &t;
    return NULL;
}

static void end_train(sdu_train *t)
{
    p_state_learnt(proto_btl2cap, state_key(STATE_TRAIN, t->handle, t->side, t->cid));
    g_free(t->data);
    *t = sdu_train{};
}

static sdu_train *start_train(guint16 handle, int side, guint16 cid, guint32 expected)
{
    p_state_learnt(proto_btl2cap, state_key(STATE_TRAIN, handle, side, cid));
    if (sdu_train *old = find_train(handle, side, cid))
        end_train(old);
    for (sdu_train &t : train_table)
        if (!t.used) {
            t = sdu_train{handle, cid, 1, (guint8)side, expected, 0, (guint8 *)g_malloc(expected ? expected : 1)};
            return &t;
        }
    return NULL;
}

/* Adds a segment; false when it overruns the SDU (the train is then given up). */
static gboolean train_add(sdu_train *t, tvbuff_t *tvb, gint offset, guint32 n)
{
    p_state_learnt(proto_btl2cap, state_key(STATE_TRAIN, t->handle, t->side, t->cid));
    if (t->got + n > t->expected) {
        end_train(t);
        return FALSE;
    }
    tvb_memcpy(tvb, t->data + t->got, offset, (gint)n);
    t->got += n;
    return TRUE;
}

/* ---- state of a capture ---- */

/* Whatever a connection handle's link left behind: its credit-based channels, unnamed channels and segment trains. */
static void forget_handle(guint16 handle)
{
    for (credit_channel &c : credit_table)
        if (c.used && c.handle == handle) {
            p_state_learnt(proto_btl2cap, state_key(STATE_CREDIT, handle, c.side, c.cid));
            c.used = 0;
        }
    for (guess &g : guess_table)
        if (g.used && g.handle == handle) {
            p_state_learnt(proto_btl2cap, state_key(STATE_GUESS, handle, g.side, g.cid));
            g.used = 0;
        }
    for (sdu_train &t : train_table)
        if (t.used && t.handle == handle)
            end_train(&t);
    for (pending_conf &p : pending_conf_table)
        if (p.used && p.handle == handle) {
            p_state_learnt(proto_btl2cap, state_key(STATE_CONF_REQUEST, handle, p.side, p.ident));
            p.used = 0;
        }
    for (pending_credit &p : pending_credit_table)
        if (p.used && p.handle == handle) {
            p_state_learnt(proto_btl2cap, state_key(STATE_CREDIT_REQUEST, handle, p.side, p.ident));
            p.used = 0;
        }
}

static void l2cap_map_init(void)
{
    for (auto &half : cid_table)
        for (cid_info &slot : half)
            slot.cid = 0;
    for (auto &half : conres_table)
        for (conres_info &slot : half)
            slot.scid = 0;
    for (link_info &l : link_table)
        l.used = 0;
    for (credit_channel &c : credit_table)
        c.used = 0;
    for (pending_conf &p : pending_conf_table)
        p.used = 0;
    for (pending_credit &p : pending_credit_table)
        p.used = 0;
    for (guess &g : guess_table)
        g.used = 0;
    for (sdu_train &t : train_table)
        if (t.used)
            end_train(&t);
}

/* ---- signalling commands ---- */

/* The signalling channel a command came on, and the frame's link. */
typedef struct _sig_context {
    guint16 handle;
    int in;       /* side of the frame */
    gboolean le;  /* LE signalling channel (CID 0x0005) */
    guint32 frame;
    double time;
    gboolean learn; /* first pass */
} sig_context;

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
    /* the commands from code 0x0C: decoded when their Length holds these fields (command_min_length) */
    {0x0C, &hf_btl2cap_psm, 4, 2},
    {0x0C, &hf_btl2cap_scid, 6, 2},
    {0x0C, &hf_controller_id, 8, 1},
    {0x0D, &hf_btl2cap_dcid, 4, 2},
    {0x0D, &hf_btl2cap_scid, 6, 2},
    {0x0D, &hf_create_result, 8, 2},
    {0x0D, &hf_btl2cap_status, 10, 2},
    {0x0E, &hf_icid, 4, 2},
    {0x0E, &hf_dest_controller_id, 6, 1},
    {0x0F, &hf_icid, 4, 2},
    {0x0F, &hf_move_result, 6, 2},
    {0x10, &hf_icid, 4, 2},
    {0x10, &hf_move_conf_result, 6, 2},
    {0x11, &hf_icid, 4, 2},
    {0x12, &hf_interval_min, 4, 2},
    {0x12, &hf_interval_max, 6, 2},
    {0x12, &hf_peripheral_latency, 8, 2},
    {0x12, &hf_timeout_multiplier, 10, 2},
    {0x13, &hf_conn_param_result, 4, 2},
    {0x14, &hf_spsm, 4, 2},
    {0x14, &hf_btl2cap_scid, 6, 2},
    {0x14, &hf_mtu, 8, 2},
    {0x14, &hf_mps, 10, 2},
    {0x14, &hf_initial_credits, 12, 2},
    {0x15, &hf_btl2cap_dcid, 4, 2},
    {0x15, &hf_mtu, 6, 2},
    {0x15, &hf_mps, 8, 2},
    {0x15, &hf_initial_credits, 10, 2},
    {0x15, &hf_le_result, 12, 2},
    {0x16, &hf_credit_cid, 4, 2},
    {0x16, &hf_credits, 6, 2},
    {0x17, &hf_spsm, 4, 2},
    {0x17, &hf_mtu, 6, 2},
    {0x17, &hf_mps, 8, 2},
    {0x17, &hf_initial_credits, 10, 2},
    {0x18, &hf_mtu, 4, 2},
    {0x18, &hf_mps, 6, 2},
    {0x18, &hf_initial_credits, 8, 2},
    {0x18, &hf_ecred_result, 10, 2},
    {0x19, &hf_mtu, 4, 2},
    {0x19, &hf_mps, 6, 2},
    {0x1A, &hf_reconf_result, 4, 2},
};

/*
 * The commands from code 0x0C: the Length their fixed fields need, and
 * where a list of CIDs starts (0: none).  A shorter command is shown as
 * unknown, with its data as bytes.
 */
typedef struct _command_shape {
    guint8 code;
    guint16 min_length;
    guint8 cid_list; /* offset of the CID list from the command's first byte */
} command_shape;

static const command_shape command_min_length[] = {
    {0x0C, 5, 0},  {0x0D, 8, 0},  {0x0E, 3, 0},  {0x0F, 4, 0},  {0x10, 4, 0},
    {0x11, 2, 0},  {0x12, 8, 0},  {0x13, 2, 0},  {0x14, 10, 0}, {0x15, 10, 0},
    {0x16, 4, 0},  {0x17, 10, 12}, {0x18, 10, 12}, {0x19, 6, 8},  {0x1A, 2, 0},
};

static gboolean in_table(guint32 value, const value_string *vs)
{
    for (; vs->strptr; vs++)
        if (vs->value == value)
            return TRUE;
    return FALSE;
}

/* A PSM item: the original field for the PSMs of its table, the added one for the others. */
static proto_item *add_psm_item(proto_tree *tree, tvbuff_t *tvb, gint offset, gint width, guint16 psm)
{
    return proto_tree_add_uint(tree, in_table(psm, psm_vals) ? hf_btl2cap_psm : hf_psm_more, tvb, offset, width, psm);
}

static void add_command_fields(tvbuff_t *tvb, proto_tree *tree, int offset, guint8 code)
{
    for (const command_field &f : command_fields) {
        if (f.code != code)
            continue;
        if (f.hf == &hf_btl2cap_psm && code != 0x02)
            add_psm_item(tree, tvb, offset + f.offset, f.width, tvb_get_letohs(tvb, offset + f.offset));
        else
            proto_tree_add_item(tree, *f.hf, tvb, offset + f.offset, f.width, TRUE);
    }
}

/* The row of a command from code 0x0C whose Length holds its fields; null otherwise. */
static const command_shape *decodable_command(guint8 code, guint16 cmd_length)
{
    for (const command_shape &row : command_min_length)
        if (row.code == code)
            return cmd_length >= row.min_length ? &row : NULL;
    return NULL;
}

// The bytes after the reason depend on it: reason 1 is followed by a 2-byte MTU, reason 2 by two
// channel ids, and for other values no further field is shown.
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

static void dissect_connrequest(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, int offset, const sig_context &ctx)
{
    add_command_fields(tvb, tree, offset, 0x02);
    if (pinfo->fd->flags.visited || ctx.le)
        return;
    guint16 psm = tvb_get_letohs(tvb, offset + 4);
    guint16 scid = tvb_get_letohs(tvb, offset + 6);
    learn_request(side_of(pinfo), psm, scid, frame_time(pinfo), pinfo->fd->num);
}

static void dissect_connresponse(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, int offset, const sig_context &ctx)
{
    add_command_fields(tvb, tree, offset, 0x03);
    if (pinfo->fd->flags.visited || ctx.le)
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
static void dissect_disconnrequestresponse(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, int offset,
                                           const sig_context &ctx)
{
    guint8 code = tvb_get_guint8(tvb, offset);
    add_command_fields(tvb, tree, offset, code);
    if (pinfo->fd->flags.visited)
        return;
    guint16 dcid = tvb_get_letohs(tvb, offset + 4);
    guint16 scid = tvb_get_letohs(tvb, offset + 6);
    int in = side_of(pinfo);
    /* the half that holds the destination CID: the receiver's for a request, the sender's for a response */
    int half = code == 0x06 ? 1 - in : in;
    if (!ctx.le)
        del_cid(half, dcid, scid);
    free_credit(ctx.handle, half, dcid);
    free_credit(ctx.handle, 1 - half, scid);
    /* the frames to an endpoint are those of the other device's side */
    forget_guess(ctx.handle, 1 - half, dcid);
    forget_guess(ctx.handle, half, scid);
}

/* A data field of a configuration option; offsets from the option's first byte. */
typedef struct _option_field {
    guint8 type;
    int *hf;
    gint offset;
    gint width;
} option_field;

static const option_field option_fields[] = {
    {0x01, &hf_btl2cap_option_mtu, 2, 2},
    {0x02, &hf_btl2cap_option_flushTO, 2, 2},
    {0x03, &hf_btl2cap_option_flags, 2, 1},
    {0x03, &hf_btl2cap_option_service_type, 3, 1},
    {0x03, &hf_btl2cap_option_tokenrate, 4, 4},
    {0x03, &hf_btl2cap_option_tokenbucketsize, 8, 4},
    {0x03, &hf_btl2cap_option_peakbandwidth, 12, 4},
    {0x03, &hf_btl2cap_option_latency, 16, 4},
    {0x03, &hf_btl2cap_option_delayvariation, 20, 4},
    /* the options from type 4 show the fields their Length holds */
    {0x04, &hf_opt_mode, 2, 1},
    {0x04, &hf_opt_txwindow, 3, 1},
    {0x04, &hf_opt_maxtransmit, 4, 1},
    {0x04, &hf_opt_retransmit_timeout, 5, 2},
    {0x04, &hf_opt_monitor_timeout, 7, 2},
    {0x04, &hf_opt_mps, 9, 2},
    {0x05, &hf_opt_fcs, 2, 1},
    {0x06, &hf_opt_efs_id, 2, 1},
    {0x06, &hf_opt_efs_service_type, 3, 1},
    {0x06, &hf_opt_efs_max_sdu, 4, 2},
    {0x06, &hf_opt_efs_interarrival, 6, 4},
    {0x06, &hf_opt_efs_latency, 10, 4},
    {0x06, &hf_opt_efs_flush_timeout, 14, 4},
    {0x07, &hf_opt_window, 2, 2},
};

/* The names the original option types append to "Option: ". */
static const value_string option_short_names[] = {
    {0x01, "MTU"},
    {0x02, "Flush Timeout"},
    {0x03, "QOS"},
    {0, NULL},
};

/*
 * Configuration options in an area of `length` bytes from `offset`.  Every
 * option advances by at least its 2 header bytes.  The data fields of types
 * 1 to 3 sit at their fixed positions whatever the option's length says;
 * those of types 4 to 7 are shown as far as the length holds them.  A type
 * with the hint bit (0x80) set is unknown.  The options that set a channel's
 * mode are gathered in `seen`.
 */
static void dissect_options(tvbuff_t *tvb, packet_info *, proto_tree *tree, int offset, int length, conf_options *seen)
{
    while (length > 0) {
        guint8 option_type = tvb_get_guint8(tvb, offset);
        guint8 option_length = tvb_get_guint8(tvb, offset + 1);
        gboolean added = option_type >= 0x04 && option_type <= 0x07;

        proto_item *ti = proto_tree_add_none_format(tree, hf_btl2cap_option, tvb, offset, 2 + option_length, "Option: ");
        proto_tree *option_tree = proto_item_add_subtree(ti, ett_btl2cap_option);
        if (added) {
            proto_tree_add_item(option_tree, hf_option_type_more, tvb, offset, 1, TRUE);
            proto_tree_add_item(option_tree, hf_option_hint, tvb, offset, 1, TRUE);
        } else {
            proto_tree_add_item(option_tree, hf_btl2cap_option_type, tvb, offset, 1, TRUE);
        }
        proto_tree_add_item(option_tree, hf_btl2cap_option_length, tvb, offset + 1, 1, TRUE);

        if (option_length != 0) {
            if (option_type >= 0x01 && option_type <= 0x07) {
                for (const option_field &f : option_fields)
                    if (f.type == option_type && (!added || f.offset + f.width <= 2 + option_length))
                        proto_tree_add_item(option_tree, *f.hf, tvb, offset + f.offset, f.width, TRUE);
                proto_item_append_text(ti, "%s",
                                       val_to_str(option_type, added ? option_type_more_vals : option_short_names, NULL));
            } else {
                proto_item_append_text(ti, "unknown");
            }
            if (seen && option_type == 0x04)
                seen->mode = tvb_get_guint8(tvb, offset + 2);
            else if (seen && option_type == 0x05)
                seen->fcs = tvb_get_guint8(tvb, offset + 2);
            else if (seen && option_type == 0x07)
                seen->ews = 1;
        }

        length -= 2 + option_length;
        offset += 2 + option_length;
    }
}

/* Bits of the extended features mask. */
static int *const feature_bits[] = {&hf_feat[0], &hf_feat[1], &hf_feat[2], &hf_feat[3], &hf_feat[4], &hf_feat[5],
                                    &hf_feat[6], &hf_feat[7], &hf_feat[8], &hf_feat[9], &hf_feat[10]};
/* Bits of the fixed channels supported mask, low word, then high word. */
static int *const fixed_channel_bits[] = {&hf_fc_signalling, &hf_fc_connectionless, &hf_fc_amp_manager,
                                          &hf_fc_bredr_smp};

static void add_mask(tvbuff_t *tvb, proto_tree *tree, int hf_word, int *const *bits, size_t n, int offset)
{
    proto_item *ti = proto_tree_add_item(tree, hf_word, tvb, offset, 4, TRUE);
    proto_tree *mask_tree = proto_item_add_subtree(ti, ett_mask);
    for (size_t i = 0; i < n; i++)
        proto_tree_add_item(mask_tree, *bits[i], tvb, offset, 4, TRUE);
}

/* Information Request and Response: types 2 and 3 (answered with success) in the added field. */
static void dissect_information(tvbuff_t *tvb, proto_tree *tree, int offset, guint8 code, guint16 cmd_length)
{
    guint16 info_type = tvb_get_letohs(tvb, offset + 4);
    guint16 result = code == 0x0B ? tvb_get_letohs(tvb, offset + 6) : 0;
    gboolean added = (info_type == 2 || info_type == 3) && result == 0;
    if (!added) {
        add_command_fields(tvb, tree, offset, code);
    } else {
        proto_tree_add_item(tree, hf_info_type_more, tvb, offset + 4, 2, TRUE);
        if (code == 0x0B)
            proto_tree_add_item(tree, hf_btl2cap_info_result, tvb, offset + 6, 2, TRUE);
    }
    if (code != 0x0B || cmd_length <= 4)
        return;
    if (info_type == 1)
        proto_tree_add_item(tree, hf_btl2cap_info_mtu, tvb, offset + 8, 2, TRUE);
    else if (added && info_type == 2 && cmd_length >= 8)
        add_mask(tvb, tree, hf_ext_features, feature_bits, array_length(feature_bits), offset + 8);
    else if (added && info_type == 3 && cmd_length >= 12) {
        add_mask(tvb, tree, hf_fixed_channels, fixed_channel_bits, array_length(fixed_channel_bits), offset + 8);
        static int *const high_bits[] = {&hf_fc_amp_test};
        add_mask(tvb, tree, hf_fixed_channels_high, high_bits, 1, offset + 12);
    } else
        proto_tree_add_item(tree, hf_btl2cap_cmd_data, tvb, offset + 8, -1, TRUE);
}

/* The commands from code 0x0C, their fields known to hold: the rows, the CID list, what they teach. */
static void dissect_added_command(tvbuff_t *tvb, proto_tree *tree, int offset, guint8 code, guint16 cmd_length,
                                  guint8 cid_list, const sig_context &ctx)
{
    add_command_fields(tvb, tree, offset, code);
    int end = offset + 4 + cmd_length;
    if (cid_list)
        for (int o = offset + cid_list; o + 2 <= end; o += 2)
            proto_tree_add_item(tree, code == 0x17 ? hf_btl2cap_scid : hf_btl2cap_dcid, tvb, o, 2, TRUE);
    if (!ctx.learn)
        return;
    guint8 ident = tvb_get_guint8(tvb, offset + 1);
    switch (code) {
    case 0x0C: /* Create Channel Request: the rule of a Connection Request */
        if (!ctx.le)
            learn_request(ctx.in, tvb_get_letohs(tvb, offset + 4), tvb_get_letohs(tvb, offset + 6), ctx.time, ctx.frame);
        break;
    case 0x0D: /* Create Channel Response: the rule of a Connection Response */
        if (!ctx.le)
            learn_response(ctx.in, tvb_get_letohs(tvb, offset + 4), tvb_get_letohs(tvb, offset + 6), ctx.time);
        break;
    case 0x14: { /* LE Credit Based Connection Request: SPSM, source CID */
        guint16 psm = tvb_get_letohs(tvb, offset + 4), scid = tvb_get_letohs(tvb, offset + 6);
        add_credit(ctx.handle, ctx.in, scid, psm, ctx.frame);
        learn_credit_request(ctx.handle, ctx.in, ident, psm, ctx.frame, &scid, 1);
        break;
    }
    case 0x15: /* LE Credit Based Connection Response: destination CID, result */
        if (tvb_get_letohs(tvb, offset + 12) == 0)
            if (pending_credit *p = take_credit_request(ctx.handle, ctx.in, ident)) {
                guint16 dcid = tvb_get_letohs(tvb, offset + 4);
                add_credit(ctx.handle, ctx.in, dcid, p->psm, p->frame);
                if (p->n_cids)
                    pair_credit(ctx.handle, ctx.in, dcid, p->cids[0]);
            }
        break;
    case 0x17: { /* Credit Based Connection Request: SPSM, source CIDs */
        guint16 psm = tvb_get_letohs(tvb, offset + 4);
        guint16 cids[MAX_CIDS_PER_REQUEST];
        int n = 0;
        for (int o = offset + cid_list; o + 2 <= end && n < MAX_CIDS_PER_REQUEST; o += 2, n++) {
            cids[n] = tvb_get_letohs(tvb, o);
            add_credit(ctx.handle, ctx.in, cids[n], psm, ctx.frame);
        }
        learn_credit_request(ctx.handle, ctx.in, ident, psm, ctx.frame, cids, n);
        break;
    }
    case 0x18: /* Credit Based Connection Response: destination CIDs, 0 for a refused one */
        if (pending_credit *p = take_credit_request(ctx.handle, ctx.in, ident))
            for (int o = offset + cid_list, n = 0; o + 2 <= end && n < MAX_CIDS_PER_REQUEST; o += 2, n++) {
                guint16 dcid = tvb_get_letohs(tvb, o);
                add_credit(ctx.handle, ctx.in, dcid, p->psm, p->frame);
                /* the n-th destination CID answers the request's n-th source CID */
                if (n < p->n_cids)
                    pair_credit(ctx.handle, ctx.in, dcid, p->cids[n]);
            }
        break;
    default:
        break;
    }
}

static void dissect_command_data(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, int offset, guint8 code,
                                 guint16 cmd_length, const sig_context &ctx)
{
    switch (code) {
    case 0x01:
        dissect_comrej(tvb, pinfo, tree, offset);
        break;
    case 0x02:
        dissect_connrequest(tvb, pinfo, tree, offset, ctx);
        break;
    case 0x03:
        dissect_connresponse(tvb, pinfo, tree, offset, ctx);
        break;
    case 0x04: {
        add_command_fields(tvb, tree, offset, code);
        conf_options seen = {OPTION_ABSENT, OPTION_ABSENT, 0};
        if (cmd_length > 4)
            dissect_options(tvb, pinfo, tree, offset + 8, cmd_length - 4, &seen);
        if (ctx.learn && !ctx.le)
            remember_conf_request(ctx.handle, ctx.in, tvb_get_guint8(tvb, offset + 1), tvb_get_letohs(tvb, offset + 4),
                                  seen);
        break;
    }
    case 0x05:
        add_command_fields(tvb, tree, offset, code);
        if (cmd_length > 6)
            dissect_options(tvb, pinfo, tree, offset + 10, cmd_length - 6, NULL);
        if (ctx.learn && !ctx.le)
            learn_conf_response(ctx.handle, ctx.in, tvb_get_guint8(tvb, offset + 1), tvb_get_letohs(tvb, offset + 4),
                                tvb_get_letohs(tvb, offset + 8), tvb_get_letohs(tvb, offset + 6));
        break;
    case 0x06:
    case 0x07:
        dissect_disconnrequestresponse(tvb, pinfo, tree, offset, ctx);
        break;
    case 0x08:
    case 0x09:
        break;
    case 0x0A:
    case 0x0B:
        dissect_information(tvb, tree, offset, code, cmd_length);
        break;
    default:
        if (const command_shape *row = decodable_command(code, cmd_length))
            dissect_added_command(tvb, tree, offset, code, cmd_length, row->cid_list, ctx);
        else
            proto_tree_add_item(tree, hf_btl2cap_cmd_data, tvb, offset + 4, -1, TRUE);
        break;
    }
}

/* The name of a command that is decoded; null for one shown as unknown. */
static const char *command_name(guint8 code, guint16 cmd_length)
{
    if (code >= 0x01 && code <= 0x0B)
        return val_to_str(code, command_code_vals, NULL);
    if (decodable_command(code, cmd_length))
        return val_to_str(code, command_code_more_vals, NULL);
    return NULL;
}

/* The names of a signalling frame's commands, for the info column. */
#define SUMMARY_SIZE 128

// Built up in a local of dissect_signalling and appended to the info column in one piece; text is
// NUL-terminated after every step.
typedef struct _summary {
    char text[SUMMARY_SIZE];
    // Length of the text without its NUL, at most SUMMARY_SIZE - 1.
    size_t used;
    gboolean full; /* a name did not fit: the summary ends with the names before it */
} summary;

// Adds a whole name or nothing. Once a name doesn't fit, later and shorter ones are refused too,
// so the summary is always an unbroken run from the first command and can't hide a gap.
static void summary_add(summary *s, int cmd_no, const char *name)
{
    if (s->full)
        return;
    // The separator is added before each name except the first, so the text never ends in a comma.
    const char *sep = cmd_no != 1 ? ", " : "";
    size_t need = strlen(sep) + strlen(name);
    // Equality counts as too long because the NUL needs a byte. "Connection Request" uses 18 and
    // ", Configure Request" another 19, which makes 37; the largest total accepted is 127.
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
/* The signalling commands of a payload of `length` bytes. */
static void dissect_signalling(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, guint16 length, const sig_context &ctx)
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
        guint8 code = tvb_get_guint8(tvb, offset);
        const char *name = command_name(code, cmd_length);
        proto_tree_add_item(cmd_tree, code <= 0x0B || !name ? hf_btl2cap_cmd_code : hf_cmd_code_more, tvb, offset, 1,
                            TRUE);
        proto_tree_add_item(cmd_tree, hf_btl2cap_cmd_ident, tvb, offset + 1, 1, TRUE);
        proto_tree_add_item(cmd_tree, hf_btl2cap_cmd_length, tvb, offset + 2, 2, TRUE);

        dissect_command_data(tvb, pinfo, cmd_tree, offset, code, cmd_length, ctx);
        if (ti && name)
            proto_item_append_text(ti, "%s", name);

        summary_add(&proto_info_buf, cmd_no, name ? name : "Unknown");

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

/* Bits of psm_record.flags. */
#define REC_FCS 0x01       /* frames carry an FCS */
#define REC_EXT 0x02       /* the extended (32-bit) control field */
#define REC_LE 0x04        /* the handle is an LE link */
#define REC_SDU_START 0x08 /* a credit-based frame that starts an SDU (it has the SDU length) */

/*
 * What the first pass found for a frame of a connection-oriented channel, in
 * per-frame memory the host owns: it goes with the frame's record.
 */
typedef struct _psm_record {
    guint16 psm;
    guint8 how;  /* BTL2CAP_PSM_... */
    guint8 mode; /* MODE_..., 0x80 for a credit-based channel */
    guint8 flags;
    guint8 ordinal;
    guint32 opened_in;
    guint32 sdu_len; /* the SDU this frame completed: sdu_len bytes at sdu, in the frame's memory */
    guint8 *sdu;
    guint16 peer_cid; /* the other side's CID of a credit-based channel; 0 when not known */
} psm_record;

#define MODE_CREDIT 0x80

/* Hands `next_tvb` to the decoder `table` holds under `key`, with the channel known for the call; false when none took it. */
static bool try_table(dissector_table_t table, guint32 key, const btl2cap_channel_info &channel, tvbuff_t *next_tvb,
                      packet_info *pinfo, proto_tree *tree)
{
    /* cleared however the call ends: on a bounds failure the host puts the pointer back */
    struct scope {
        scope(const btl2cap_channel_info &c) { current_channel_ptr = &c; }
        ~scope() { current_channel_ptr = nullptr; }
    };
    current_channel = channel;
    scope in_call(current_channel);
    return dissector_try_port(table, key, next_tvb, pinfo, tree);
}

static btl2cap_channel_info channel_of(guint16 cid, const psm_record *rec)
{
    btl2cap_channel_info c{};
    c.chandle = acl_handle;
    c.cid = cid;
    if (rec) {
        c.psm = rec->psm;
        c.le = (rec->flags & REC_LE) ? 1 : 0;
        c.how = rec->how;
        c.opened_in = rec->opened_in;
        c.ordinal = rec->ordinal;
        c.peer_cid = rec->peer_cid;
    }
    return c;
}

/* Hands a PSM's payload on: a decoder chosen for the CID ("decode as") first, then the PSM's. */
static bool hand_off(guint16 cid, const psm_record *rec, tvbuff_t *next_tvb, packet_info *pinfo, proto_tree *tree)
{
    btl2cap_channel_info c = channel_of(cid, rec);
    if (try_table(l2cap_cid_dissector_table, cid, c, next_tvb, pinfo, tree))
        return TRUE;
    return c.psm != 0 && try_table(l2cap_psm_dissector_table, c.psm, c, next_tvb, pinfo, tree);
}

/* Learns, on the first pass, what is known of the channel of a connection-oriented frame. */
static void learn_channel(psm_record *rec, tvbuff_t *tvb, packet_info *pinfo, guint16 cid, guint16 length)
{
    int in = side_of(pinfo);
    gboolean le = link_is_le(acl_handle);
    if (le)
        rec->flags |= REC_LE;
    const cid_info *slot = le ? NULL : get_slot(1 - in, cid);
    if (slot && slot->psm != 0) {
        rec->psm = slot->psm;
        rec->how = BTL2CAP_PSM_LEARNT;
        rec->opened_in = slot->frame;
        rec->ordinal = slot->ordinal;
        rec->mode = slot->mode;
        if (slot->mode != MODE_BASIC && slot->nofcs != (BY_PEER_REQUEST | BY_OWN_REQUEST))
            rec->flags |= REC_FCS;
        if (slot->ext)
            rec->flags |= REC_EXT;
        return;
    }
    if (const credit_channel *c = get_credit(acl_handle, 1 - in, cid)) {
        rec->psm = c->psm;
        rec->how = BTL2CAP_PSM_CREDIT;
        rec->opened_in = c->frame;
        rec->mode = MODE_CREDIT;
        rec->peer_cid = c->peer;
        return;
    }
    if (le)
        return;
    guess *g = find_guess(acl_handle, in, cid, TRUE);
    gint avail = tvb_length_remaining(tvb, 4);
    guint n = (guint)(avail < (gint)length ? avail : (gint)length);
    if (g && n > 0 && watch_channel(g, tvb_get_ptr(tvb, 4, (gint)n), n, pinfo->fd->num)) {
        rec->psm = g->psm;
        rec->how = BTL2CAP_PSM_INFERRED;
        rec->opened_in = g->frame;
        rec->ordinal = g->media ? 2 : 1;
    }
}

/* The records of one decoder in one frame: the outermost call's, then each deeper one's. */
typedef struct _nested_record {
    void *rec;
    struct _nested_record *deeper;
} nested_record;

void **bt_nested_record(frame_data *fd, int proto, int depth, gboolean make)
{
    if (depth < 1 || depth > BT_NESTED_MAX)
        return NULL;
    nested_record *n = (nested_record *)p_get_proto_data(fd, proto);
    if (!n) {
        if (!make)
            return NULL;
        n = (nested_record *)p_alloc_proto_data(fd, proto, sizeof(nested_record));
    }
    for (int d = 1; d < depth; d++) {
        if (!n->deeper) {
            if (!make)
                return NULL;
            n->deeper = (nested_record *)p_alloc_frame_memory(fd, sizeof(nested_record));
        }
        n = n->deeper;
    }
    return &n->rec;
}

/* How deep the L2CAP call being made is nested in the frame's other L2CAP calls (1: the outermost). */
static int l2cap_depth;

/*
 * The record of a connection-oriented frame, or of a fixed-channel frame
 * (whose record tells only whether the link is LE): learnt on the first
 * pass, kept with the frame, one per nesting depth.  Past the deepest kept
 * nothing is learnt, on any pass.
 */
static const psm_record *channel_record(tvbuff_t *tvb, packet_info *pinfo, guint16 cid, guint16 length)
{
    void **place = bt_nested_record(pinfo->fd, proto_btl2cap, l2cap_depth, !pinfo->fd->flags.visited);
    if (pinfo->fd->flags.visited || !place)
        return place ? (const psm_record *)*place : NULL;
    psm_record *rec = (psm_record *)p_alloc_frame_memory(pinfo->fd, sizeof(psm_record));
    *place = rec;
    if (cid >= 0x0040)
        learn_channel(rec, tvb, pinfo, cid, length);
    else if (link_is_le(acl_handle))
        rec->flags |= REC_LE;
    return rec;
}

/* The PSM, its origin, the frame that opened the channel and the mode, as generated items over the CID. */
static void add_channel_items(proto_tree *tree, tvbuff_t *tvb, const psm_record *rec)
{
    if (!tree || rec->psm == 0)
        return;
    proto_item *ti = add_psm_item(tree, tvb, 2, 2, rec->psm);
    if (rec->how == BTL2CAP_PSM_INFERRED) {
        proto_item_append_text(ti, " [inferred]");
        proto_tree_add_uint(tree, hf_psm_inferred, tvb, 2, 2, 1);
    } else {
        proto_item_append_text(ti, " [from frame %u]", rec->opened_in);
    }
    proto_item *opened = proto_tree_add_uint(tree, hf_channel_frame, tvb, 2, 2, rec->opened_in);
    if (rec->how == BTL2CAP_PSM_INFERRED)
        proto_item_append_text(opened, " [inferred: the first frame recognised]");
    if (rec->mode != MODE_BASIC)
        proto_tree_add_uint(tree, hf_mode, tvb, 2, 2, rec->mode);
}

/* The FCS over the frame before it: CRC-16, polynomial x^16 + x^15 + x^2 + 1, reflected, initial value 0. */
static guint16 l2cap_fcs(const guint8 *data, guint n)
{
    guint16 crc = 0;
    for (guint i = 0; i < n; i++) {
        crc ^= data[i];
        for (int b = 0; b < 8; b++)
            crc = (guint16)((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

static void add_fcs(proto_tree *tree, tvbuff_t *tvb, gint fcs_offset)
{
    proto_item *ti = proto_tree_add_item(tree, hf_fcs, tvb, fcs_offset, 2, TRUE);
    if (!ti)
        return;
    guint16 want = l2cap_fcs(tvb_get_ptr(tvb, 0, fcs_offset), (guint)fcs_offset);
    if (tvb_get_letohs(tvb, fcs_offset) == want)
        proto_item_append_text(ti, " [correct]");
    else
        proto_item_append_text(ti, " [incorrect, should be 0x%04x]", want);
}

/* The fields of the enhanced (16-bit) and extended (32-bit) control fields, I-frames and S-frames. */
static int *const enhanced_i_fields[] = {&hf_ctrl_type, &hf_ctrl_txseq, &hf_ctrl_f, &hf_ctrl_reqseq, &hf_ctrl_sar};
static int *const enhanced_s_fields[] = {&hf_ctrl_type, &hf_ctrl_s, &hf_ctrl_p, &hf_ctrl_f, &hf_ctrl_reqseq};
static int *const extended_i_fields[] = {&hf_ext_type, &hf_ext_f, &hf_ext_reqseq, &hf_ext_sar, &hf_ext_txseq};
static int *const extended_s_fields[] = {&hf_ext_type, &hf_ext_f, &hf_ext_reqseq, &hf_ext_s, &hf_ext_p};

/* Gives the SDU a frame completes to the next decoder, in the data source "Reassembled L2CAP SDU". */
static void hand_off_sdu(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, proto_tree *l2cap_tree, guint16 cid,
                         const psm_record *rec)
{
    tvbuff_t *sdu_tvb = tvb_new_real_data(rec->sdu, rec->sdu_len, (gint)rec->sdu_len);
    tvb_set_child_real_data_tvbuff(tvb, sdu_tvb);
    add_new_data_source(pinfo, sdu_tvb, "Reassembled L2CAP SDU");
    if (!hand_off(cid, rec, sdu_tvb, pinfo, tree))
        proto_tree_add_item(l2cap_tree, hf_btl2cap_payload, sdu_tvb, 0, -1, TRUE);
}

/* Keeps a completed SDU with the frame that completed it and closes its train. */
static void keep_sdu(psm_record *rec, sdu_train *t, frame_data *fd)
{
    rec->sdu = (guint8 *)p_alloc_frame_memory(fd, t->expected ? t->expected : 1);
    memcpy(rec->sdu, t->data, t->expected);
    rec->sdu_len = t->expected;
    end_train(t);
}

/*
 * A segment of an SDU from `offset`, `n` bytes: on the first pass it joins
 * the train of its channel (a start opens one of `sdu_len` bytes); the frame
 * that completes the SDU hands it on, the others show the segment.
 */
static void dissect_segment(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, proto_tree *l2cap_tree, guint16 cid,
                            const psm_record *rec, gboolean start, gboolean end, guint32 sdu_len, gint offset, guint32 n)
{
    if (!pinfo->fd->flags.visited) {
        psm_record *own = (psm_record *)rec;
        int in = side_of(pinfo);
        sdu_train *t = start ? start_train(acl_handle, in, cid, sdu_len) : find_train(acl_handle, in, cid);
        if (t && train_add(t, tvb, offset, n)) {
            if (end ? t->got == t->expected : t->got >= t->expected)
                keep_sdu(own, t, pinfo->fd);
            else if (end)
                end_train(t); /* an end segment short of the SDU length: given up */
        }
    }
    proto_tree_add_item(l2cap_tree, hf_segment, tvb, offset, (gint)n, TRUE);
    if (rec->sdu)
        hand_off_sdu(tvb, pinfo, tree, l2cap_tree, cid, rec);
}

/* A frame of a channel in Retransmission, Flow Control, Enhanced Retransmission or Streaming Mode. */
static void dissect_mode_frame(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, proto_tree *l2cap_tree,
                               guint16 cid, guint16 length, const psm_record *rec)
{
    gboolean ext = (rec->flags & REC_EXT) && (rec->mode == MODE_ERTM || rec->mode == MODE_STREAMING);
    gint ctrl_len = ext ? 4 : 2;
    guint32 ctrl = ext ? tvb_get_letohl(tvb, 4) : tvb_get_letohs(tvb, 4);
    gboolean s_frame = ctrl & 0x01;
    guint8 sar = (guint8)(ext ? (ctrl >> 16) & 0x03 : (ctrl >> 14) & 0x03);

    proto_item *ti = proto_tree_add_item(l2cap_tree, ext ? hf_ext_control : hf_control, tvb, 4, ctrl_len, TRUE);
    proto_tree *ctrl_tree = proto_item_add_subtree(ti, ett_control);
    int *const *fields = ext ? (s_frame ? extended_s_fields : extended_i_fields)
                             : (s_frame ? enhanced_s_fields : enhanced_i_fields);
    for (size_t i = 0; i < array_length(enhanced_i_fields); i++)
        proto_tree_add_item(ctrl_tree, *fields[i], tvb, 4, ctrl_len, TRUE);

    gint offset = 4 + ctrl_len;
    gint end = 4 + (gint)length - ((rec->flags & REC_FCS) ? 2 : 0);
    guint32 sdu_len = 0;
    if (!s_frame && sar == SAR_START) {
        proto_tree_add_item(l2cap_tree, hf_sdu_length, tvb, offset, 2, TRUE);
        sdu_len = tvb_get_letohs(tvb, offset);
        offset += 2;
    }
    if (rec->flags & REC_FCS)
        add_fcs(l2cap_tree, tvb, end);
    if (s_frame) {
        if (check_col(pinfo->cinfo, COL_INFO)) {
            guint8 function = (guint8)(ext ? (ctrl >> 16) & 0x03 : (ctrl >> 2) & 0x03);
            col_append_fstr(pinfo->cinfo, COL_INFO, " S-frame %s", val_to_str(function, supervisory_vals, NULL));
        }
        return;
    }
    if (end < offset)
        return;
    guint32 n = (guint32)(end - offset);
    if (sar == SAR_UNSEGMENTED) {
        tvbuff_t *next_tvb = tvb_new_subset(tvb, offset, (gint)n, (gint)n);
        if (!hand_off(cid, rec, next_tvb, pinfo, tree))
            proto_tree_add_item(l2cap_tree, hf_btl2cap_payload, tvb, offset, (gint)n, TRUE);
        return;
    }
    dissect_segment(tvb, pinfo, tree, l2cap_tree, cid, rec, sar == SAR_START, sar == SAR_END, sdu_len, offset, n);
}

/* A K-frame of a credit-based channel: the first of an SDU carries its length. */
static void dissect_kframe(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, proto_tree *l2cap_tree, guint16 cid,
                           guint16 length, const psm_record *rec)
{
    if (!pinfo->fd->flags.visited && !find_train(acl_handle, side_of(pinfo), cid))
        ((psm_record *)rec)->flags |= REC_SDU_START;
    gint offset = 4;
    guint32 n = length;
    if (rec->flags & REC_SDU_START) {
        proto_tree_add_item(l2cap_tree, hf_sdu_length, tvb, 4, 2, TRUE);
        guint32 sdu_len = tvb_get_letohs(tvb, 4);
        offset = 6;
        n = length >= 2 ? length - 2u : 0;
        if (n == sdu_len) {
            tvbuff_t *next_tvb = tvb_new_subset(tvb, offset, (gint)n, (gint)n);
            if (!hand_off(cid, rec, next_tvb, pinfo, tree))
                proto_tree_add_item(l2cap_tree, hf_btl2cap_payload, tvb, offset, -1, TRUE);
            return;
        }
        dissect_segment(tvb, pinfo, tree, l2cap_tree, cid, rec, TRUE, FALSE, sdu_len, offset, n);
        return;
    }
    dissect_segment(tvb, pinfo, tree, l2cap_tree, cid, rec, FALSE, FALSE, 0, offset, n);
}

static void dissect_btl2cap(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    /* left however the call ends: on a bounds failure the host puts the depth back */
    struct nesting {
        nesting() { l2cap_depth++; }
        ~nesting() { l2cap_depth--; }
    } nested;
    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, "L2CAP");
    if (check_col(pinfo->cinfo, COL_INFO)) {
        col_clear(pinfo->cinfo, COL_INFO);
        bt_info_direction(pinfo);
    }

    proto_item *ti = proto_tree_add_item(tree, proto_btl2cap, tvb, 0, -1, TRUE);
    proto_tree *l2cap_tree = proto_item_add_subtree(ti, ett_btl2cap);
    proto_tree_add_item(l2cap_tree, hf_btl2cap_length, tvb, 0, 2, TRUE);
    proto_tree_add_item(l2cap_tree, hf_btl2cap_cid, tvb, 2, 2, TRUE);

    guint16 length = tvb_get_letohs(tvb, 0);
    guint16 cid = tvb_get_letohs(tvb, 2);

    if (cid == 0x0001 || cid == 0x0005) {
        sig_context ctx = {acl_handle, side_of(pinfo), cid == 0x0005, pinfo->fd->num, frame_time(pinfo),
                           !pinfo->fd->flags.visited};
        if (cid == 0x0005)
            proto_tree_add_uint(l2cap_tree, hf_fixed_channel, tvb, 2, 2, cid);
        dissect_signalling(tvb, pinfo, l2cap_tree, length, ctx);
    } else if (cid == 0x0002) {
        if (check_col(pinfo->cinfo, COL_INFO))
            col_append_str(pinfo->cinfo, COL_INFO, "Connectionless reception channel");
        proto_tree_add_item(l2cap_tree, hf_btl2cap_psm, tvb, 4, 2, TRUE);
        guint16 psm = tvb_get_letohs(tvb, 4);
        /* the reported length is the Length field, which counts the PSM too */
        tvbuff_t *next_tvb = tvb_new_subset(tvb, 6, -1, length);
        btl2cap_channel_info c = channel_of(cid, NULL);
        c.psm = psm;
        if (!try_table(l2cap_psm_dissector_table, psm, c, next_tvb, pinfo, tree))
            proto_tree_add_item(l2cap_tree, hf_btl2cap_payload, tvb, 6, -1, TRUE);
    } else if (cid < 0x0040) {
        /* a fixed channel: the decoder that joined "btl2cap.cid" for it writes the info column; without one
           the channel is named there (ATT, SMP) */
        gboolean named = in_table(cid, fixed_cid_vals);
        if (named)
            proto_tree_add_uint(l2cap_tree, hf_fixed_channel, tvb, 2, 2, cid);
        btl2cap_channel_info c = channel_of(cid, channel_record(tvb, pinfo, cid, length));
        tvbuff_t *next_tvb = tvb_new_subset(tvb, 4, -1, length);
        if (!try_table(l2cap_cid_dissector_table, cid, c, next_tvb, pinfo, tree)) {
            if (check_col(pinfo->cinfo, COL_INFO)) {
                if (named && cid >= 0x0004 && cid <= 0x0007)
                    col_append_str(pinfo->cinfo, COL_INFO, val_to_str(cid, fixed_cid_vals, NULL));
                else
                    col_clear(pinfo->cinfo, COL_INFO);
            }
            proto_tree_add_item(l2cap_tree, hf_btl2cap_payload, tvb, 4, -1, TRUE);
        }
    } else {
        if (check_col(pinfo->cinfo, COL_INFO))
            col_append_str(pinfo->cinfo, COL_INFO, "Connection oriented channel");
        static const psm_record none = {};
        const psm_record *rec = channel_record(tvb, pinfo, cid, length);
        if (!rec)
            rec = &none;
        add_channel_items(l2cap_tree, tvb, rec);
        if (rec->mode == MODE_CREDIT) {
            dissect_kframe(tvb, pinfo, tree, l2cap_tree, cid, length, rec);
        } else if (rec->mode != MODE_BASIC) {
            dissect_mode_frame(tvb, pinfo, tree, l2cap_tree, cid, length, rec);
        } else {
            tvbuff_t *next_tvb = tvb_new_subset(tvb, 4, -1, length);
            if (!hand_off(cid, rec, next_tvb, pinfo, tree))
                proto_tree_add_item(l2cap_tree, hf_btl2cap_payload, tvb, 4, -1, TRUE);
        }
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

#define FEATURE(i, name, bit) \
    {&hf_feat[i], {name, "btl2cap.ext_features." #bit, FT_BOOLEAN, 32, NULL, 1u << (bit), name, HFILL}}

static hf_register_info hf_ext[] = {
    {&hf_cmd_code_more, {"Command Code", "btl2cap.cmd_code", FT_UINT8, BASE_HEX, VALS(command_code_more_vals), 0x0, "L2CAP Command Code", HFILL}},
    {&hf_psm_more, {"PSM", "btl2cap.psm", FT_UINT16, BASE_HEX, VALS(psm_more_vals), 0x0, "Protocol/Service Multiplexor", HFILL}},
    {&hf_channel_frame, {"Channel opened in frame", "btl2cap.channel_frame", FT_UINT32, BASE_DEC, NULL, 0x0, "The frame that opened the channel (or first showed its protocol)", HFILL}},
    {&hf_psm_inferred, {"PSM inferred", "btl2cap.psm_inferred", FT_BOOLEAN, 8, NULL, 0x0, "The PSM was recognised from the channel's frames, not learnt from signalling", HFILL}},
    {&hf_fixed_channel, {"Fixed Channel", "btl2cap.fixed_channel", FT_UINT16, BASE_HEX, VALS(fixed_cid_vals), 0x0, "The protocol of a fixed channel", HFILL}},
    {&hf_controller_id, {"Controller ID", "btl2cap.controller_id", FT_UINT8, BASE_DEC, NULL, 0x0, "Controller ID", HFILL}},
    {&hf_dest_controller_id, {"Destination Controller ID", "btl2cap.dest_controller_id", FT_UINT8, BASE_DEC, NULL, 0x0, "Destination Controller ID", HFILL}},
    {&hf_icid, {"Initiator CID", "btl2cap.icid", FT_UINT16, BASE_HEX, NULL, 0x0, "Initiator Channel Identifier", HFILL}},
    {&hf_create_result, {"Result", "btl2cap.result", FT_UINT16, BASE_HEX, VALS(create_result_vals), 0x0, "Result", HFILL}},
    {&hf_move_result, {"Result", "btl2cap.move_result", FT_UINT16, BASE_HEX, VALS(move_result_vals), 0x0, "Move Channel Result", HFILL}},
    {&hf_move_conf_result, {"Result", "btl2cap.move_conf_result", FT_UINT16, BASE_HEX, VALS(move_conf_result_vals), 0x0, "Move Channel Confirmation Result", HFILL}},
    {&hf_interval_min, {"Interval Min (x 1.25 ms)", "btl2cap.interval_min", FT_UINT16, BASE_DEC, NULL, 0x0, "Minimum connection interval", HFILL}},
    {&hf_interval_max, {"Interval Max (x 1.25 ms)", "btl2cap.interval_max", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum connection interval", HFILL}},
    {&hf_peripheral_latency, {"Peripheral Latency", "btl2cap.peripheral_latency", FT_UINT16, BASE_DEC, NULL, 0x0, "Peripheral latency in connection events", HFILL}},
    {&hf_timeout_multiplier, {"Timeout Multiplier (x 10 ms)", "btl2cap.timeout_multiplier", FT_UINT16, BASE_DEC, NULL, 0x0, "Supervision timeout", HFILL}},
    {&hf_conn_param_result, {"Result", "btl2cap.conn_param_result", FT_UINT16, BASE_HEX, VALS(conn_param_result_vals), 0x0, "Connection Parameter Update Result", HFILL}},
    {&hf_spsm, {"SPSM", "btl2cap.psm", FT_UINT16, BASE_HEX, VALS(psm_more_vals), 0x0, "Simplified Protocol/Service Multiplexor", HFILL}},
    {&hf_mtu, {"MTU", "btl2cap.mtu", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum Transmission Unit", HFILL}},
    {&hf_mps, {"MPS", "btl2cap.mps", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum PDU Payload Size", HFILL}},
    {&hf_initial_credits, {"Initial Credits", "btl2cap.initial_credits", FT_UINT16, BASE_DEC, NULL, 0x0, "Initial Credits", HFILL}},
    {&hf_credits, {"Credits", "btl2cap.credits", FT_UINT16, BASE_DEC, NULL, 0x0, "Credits", HFILL}},
    {&hf_credit_cid, {"CID", "btl2cap.credit_cid", FT_UINT16, BASE_HEX, NULL, 0x0, "The channel the credits are for", HFILL}},
    {&hf_le_result, {"Result", "btl2cap.le_result", FT_UINT16, BASE_HEX, VALS(le_result_vals), 0x0, "LE Credit Based Connection Result", HFILL}},
    {&hf_ecred_result, {"Result", "btl2cap.ecred_result", FT_UINT16, BASE_HEX, VALS(ecred_result_vals), 0x0, "Credit Based Connection Result", HFILL}},
    {&hf_reconf_result, {"Result", "btl2cap.reconf_result", FT_UINT16, BASE_HEX, VALS(reconf_result_vals), 0x0, "Credit Based Reconfigure Result", HFILL}},
    {&hf_info_type_more, {"Information Type", "btl2cap.info_type", FT_UINT16, BASE_HEX, VALS(info_type_more_vals), 0x0, "Type of implementation-specific information", HFILL}},
    {&hf_ext_features, {"Extended Features Mask", "btl2cap.ext_features", FT_UINT32, BASE_HEX, NULL, 0x0, "Extended Features Mask", HFILL}},
    FEATURE(0, "Flow Control Mode", 0),
    FEATURE(1, "Retransmission Mode", 1),
    FEATURE(2, "Bi-directional QoS", 2),
    FEATURE(3, "Enhanced Retransmission Mode", 3),
    FEATURE(4, "Streaming Mode", 4),
    FEATURE(5, "FCS Option", 5),
    FEATURE(6, "Extended Flow Specification for BR/EDR", 6),
    FEATURE(7, "Fixed Channels", 7),
    FEATURE(8, "Extended Window Size", 8),
    FEATURE(9, "Unicast Connectionless Data Reception", 9),
    FEATURE(10, "Enhanced Credit Based Flow Control Mode", 10),
    {&hf_fixed_channels, {"Fixed Channels Supported", "btl2cap.fixed_channels", FT_UINT32, BASE_HEX, NULL, 0x0, "Fixed channels supported mask, bits 0 to 31", HFILL}},
    {&hf_fixed_channels_high, {"Fixed Channels Supported (bits 32-63)", "btl2cap.fixed_channels_high", FT_UINT32, BASE_HEX, NULL, 0x0, "Fixed channels supported mask, bits 32 to 63", HFILL}},
    {&hf_fc_signalling, {"L2CAP Signaling Channel", "btl2cap.fixed_channels.signalling", FT_BOOLEAN, 32, NULL, 0x00000002, "CID 0x0001", HFILL}},
    {&hf_fc_connectionless, {"Connectionless Reception", "btl2cap.fixed_channels.connectionless", FT_BOOLEAN, 32, NULL, 0x00000004, "CID 0x0002", HFILL}},
    {&hf_fc_amp_manager, {"AMP Manager Protocol", "btl2cap.fixed_channels.amp_manager", FT_BOOLEAN, 32, NULL, 0x00000008, "CID 0x0003", HFILL}},
    {&hf_fc_bredr_smp, {"BR/EDR Security Manager", "btl2cap.fixed_channels.smp", FT_BOOLEAN, 32, NULL, 0x00000080, "CID 0x0007", HFILL}},
    {&hf_fc_amp_test, {"AMP Test Manager", "btl2cap.fixed_channels.amp_test", FT_BOOLEAN, 32, NULL, 0x80000000, "CID 0x003F", HFILL}},
    {&hf_option_type_more, {"Type", "btl2cap.option_type", FT_UINT8, BASE_HEX, VALS(option_type_more_vals), 0x7F, "Type of option", HFILL}},
    {&hf_option_hint, {"Hint", "btl2cap.option_hint", FT_BOOLEAN, 8, NULL, 0x80, "Set: the option may be skipped when not understood", HFILL}},
    {&hf_opt_mode, {"Mode", "btl2cap.option_mode", FT_UINT8, BASE_HEX, VALS(mode_vals), 0x0, "Retransmission and Flow Control mode", HFILL}},
    {&hf_opt_txwindow, {"TxWindow", "btl2cap.option_txwindow", FT_UINT8, BASE_DEC, NULL, 0x0, "Transmit window size", HFILL}},
    {&hf_opt_maxtransmit, {"MaxTransmit", "btl2cap.option_maxtransmit", FT_UINT8, BASE_DEC, NULL, 0x0, "Transmissions of an I-frame before the channel is given up", HFILL}},
    {&hf_opt_retransmit_timeout, {"Retransmission Timeout (ms)", "btl2cap.option_retransmit_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Retransmission time-out", HFILL}},
    {&hf_opt_monitor_timeout, {"Monitor Timeout (ms)", "btl2cap.option_monitor_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Monitor time-out", HFILL}},
    {&hf_opt_mps, {"MPS", "btl2cap.option_mps", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum PDU Payload Size", HFILL}},
    {&hf_opt_fcs, {"FCS Type", "btl2cap.option_fcs", FT_UINT8, BASE_HEX, VALS(fcs_type_vals), 0x0, "Frame Check Sequence type", HFILL}},
    {&hf_opt_efs_id, {"Identifier", "btl2cap.option_efs_id", FT_UINT8, BASE_HEX, NULL, 0x0, "Extended flow specification identifier", HFILL}},
    {&hf_opt_efs_service_type, {"Service Type", "btl2cap.option_efs_servicetype", FT_UINT8, BASE_HEX, VALS(option_servicetype_vals), 0x0, "Level of service required", HFILL}},
    {&hf_opt_efs_max_sdu, {"Maximum SDU Size", "btl2cap.option_efs_maxsdu", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum SDU size (bytes)", HFILL}},
    {&hf_opt_efs_interarrival, {"SDU Inter-arrival Time (microseconds)", "btl2cap.option_efs_interarrival", FT_UINT32, BASE_DEC, NULL, 0x0, "SDU inter-arrival time", HFILL}},
    {&hf_opt_efs_latency, {"Access Latency (microseconds)", "btl2cap.option_efs_latency", FT_UINT32, BASE_DEC, NULL, 0x0, "Access latency", HFILL}},
    {&hf_opt_efs_flush_timeout, {"Flush Timeout (microseconds)", "btl2cap.option_efs_flushto", FT_UINT32, BASE_DEC, NULL, 0x0, "Flush timeout", HFILL}},
    {&hf_opt_window, {"Max Window Size", "btl2cap.option_window", FT_UINT16, BASE_DEC, NULL, 0x0, "Extended window size", HFILL}},
    {&hf_mode, {"Mode", "btl2cap.mode", FT_UINT8, BASE_HEX, VALS(mode_vals), 0x0, "The mode the channel was configured in", HFILL}},
    {&hf_control, {"Control Field", "btl2cap.control", FT_UINT16, BASE_HEX, NULL, 0x0, "Enhanced control field", HFILL}},
    {&hf_ctrl_type, {"Frame Type", "btl2cap.control_type", FT_UINT16, BASE_DEC, VALS(frame_type_vals), 0x0001, "I-frame or S-frame", HFILL}},
    {&hf_ctrl_txseq, {"TxSeq", "btl2cap.control_txseq", FT_UINT16, BASE_DEC, NULL, 0x007E, "Send sequence number", HFILL}},
    {&hf_ctrl_f, {"F-bit (Final)", "btl2cap.control_f", FT_BOOLEAN, 16, NULL, 0x0080, "Final", HFILL}},
    {&hf_ctrl_reqseq, {"ReqSeq", "btl2cap.control_reqseq", FT_UINT16, BASE_DEC, NULL, 0x3F00, "Receive sequence number", HFILL}},
    {&hf_ctrl_sar, {"SAR", "btl2cap.control_sar", FT_UINT16, BASE_DEC, VALS(sar_vals), 0xC000, "Segmentation and reassembly", HFILL}},
    {&hf_ctrl_s, {"Supervisory Function", "btl2cap.control_s", FT_UINT16, BASE_DEC, VALS(supervisory_vals), 0x000C, "Supervisory function", HFILL}},
    {&hf_ctrl_p, {"P-bit (Poll)", "btl2cap.control_p", FT_BOOLEAN, 16, NULL, 0x0010, "Poll", HFILL}},
    {&hf_ext_control, {"Extended Control Field", "btl2cap.ext_control", FT_UINT32, BASE_HEX, NULL, 0x0, "Extended control field", HFILL}},
    {&hf_ext_type, {"Frame Type", "btl2cap.control_type", FT_UINT32, BASE_DEC, VALS(frame_type_vals), 0x00000001, "I-frame or S-frame", HFILL}},
    {&hf_ext_f, {"F-bit (Final)", "btl2cap.control_f", FT_BOOLEAN, 32, NULL, 0x00000002, "Final", HFILL}},
    {&hf_ext_reqseq, {"ReqSeq", "btl2cap.control_reqseq", FT_UINT32, BASE_DEC, NULL, 0x0000FFFC, "Receive sequence number", HFILL}},
    {&hf_ext_sar, {"SAR", "btl2cap.control_sar", FT_UINT32, BASE_DEC, VALS(sar_vals), 0x00030000, "Segmentation and reassembly", HFILL}},
    {&hf_ext_s, {"Supervisory Function", "btl2cap.control_s", FT_UINT32, BASE_DEC, VALS(supervisory_vals), 0x00030000, "Supervisory function", HFILL}},
    {&hf_ext_p, {"P-bit (Poll)", "btl2cap.control_p", FT_BOOLEAN, 32, NULL, 0x00040000, "Poll", HFILL}},
    {&hf_ext_txseq, {"TxSeq", "btl2cap.control_txseq", FT_UINT32, BASE_DEC, NULL, 0xFFFC0000, "Send sequence number", HFILL}},
    {&hf_sdu_length, {"SDU Length", "btl2cap.sdulength", FT_UINT16, BASE_DEC, NULL, 0x0, "Length of the SDU this segment starts", HFILL}},
    {&hf_fcs, {"FCS", "btl2cap.fcs", FT_UINT16, BASE_HEX, NULL, 0x0, "Frame Check Sequence", HFILL}},
    {&hf_segment, {"SDU Segment", "btl2cap.segment", FT_NONE, BASE_NONE, NULL, 0x0, "A segment of an SDU, reassembled in the frame that completes it", HFILL}},
};

// One subtree id per nesting level: frame, command and option. Each keeps its own expanded state
// in the display.
static gint *ett[] = {
    &ett_btl2cap,
    &ett_btl2cap_cmd,
    &ett_btl2cap_option,
};

static gint *ett_more[] = {
    &ett_control,
    &ett_mask,
};

void proto_register_btl2cap(void)
{
    proto_btl2cap = proto_register_protocol("Bluetooth L2CAP Packet", "L2CAP", "btl2cap");
    register_dissector("btl2cap", dissect_btl2cap, proto_btl2cap);
    register_call_value(&l2cap_depth, sizeof l2cap_depth);
    register_call_value(&current_channel_ptr, sizeof current_channel_ptr);
    l2cap_psm_dissector_table = register_dissector_table("btl2cap.psm", "L2CAP PSM", FT_UINT16, BASE_HEX);
    l2cap_cid_dissector_table = register_dissector_table("btl2cap.cid", "L2CAP CID", FT_UINT16, BASE_HEX);
    proto_register_field_array(proto_btl2cap, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
    proto_btl2cap_ext = proto_register_protocol("Bluetooth L2CAP Channels and LE Signalling", "L2CAP", "btl2cap_ext");
    proto_register_field_array(proto_btl2cap_ext, hf_ext, array_length(hf_ext));
    proto_register_subtree_array(ett_more, array_length(ett_more));
    register_init_routine(l2cap_map_init);
}

// L2CAP attaches to nothing itself: it is reachable under the name "btl2cap" registered above. The
// function is kept because plugin_reg_handoff calls it.
void proto_reg_handoff_btl2cap(void)
{
}
