/*
 * Bluetooth RFCOMM (TS 07.10 basic option): address, control, length
 * (one or two bytes), an optional credits byte, the information field and
 * the FCS.  DLCI 0 carries multiplexer control commands; the other DLCIs
 * carry a serial byte stream, from which PPP frames in HDLC-like framing are
 * cut out and handed to the PPP decoder.  Credit-based flow control is
 * followed per DLCI from the parameter negotiation (PN) commands.
 */
#include "packet-btrfcomm.h"
#include "packet-bthci.h"

#include "packet-bthfp.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static int proto_btrfcomm = -1;

static int hf_dlci = -1;
static int hf_ea = -1;
static int hf_cr = -1;
static int hf_mcc_ea = -1;
static int hf_mcc_cr = -1;
static int hf_mcc_cmd = -1;
static int hf_frame_type = -1;
static int hf_pf = -1;
static int hf_pn_i14 = -1;
static int hf_pn_c14 = -1;
static int hf_len = -1;
static int hf_fcs = -1;
static int hf_msc_fc = -1;
static int hf_msc_rtc = -1;
static int hf_msc_rtr = -1;
static int hf_msc_ic = -1;
static int hf_msc_dv = -1;
static int hf_msc_l = -1;
static int hf_fc_credits = -1;
static int hf_pn_initial_credits = -1;
static int hf_mcc_dlci = -1;
static int hf_rpn_baud = -1;
static int hf_rpn_data_bits = -1;
static int hf_rpn_stop_bits = -1;
static int hf_rpn_parity = -1;
static int hf_rpn_parity_type = -1;
static int hf_rpn_flow_control = -1;
static int hf_rpn_fc_xon_input = -1;
static int hf_rpn_fc_xon_output = -1;
static int hf_rpn_fc_rtr_input = -1;
static int hf_rpn_fc_rtr_output = -1;
static int hf_rpn_fc_rtc_input = -1;
static int hf_rpn_fc_rtc_output = -1;
static int hf_rpn_xon = -1;
static int hf_rpn_xoff = -1;
static int hf_rpn_mask = -1;
static int hf_rls_error = -1;
static int hf_rls_status = -1;

static gint ett_btrfcomm = -1;
static gint ett_btrfcomm_ctrl = -1;
static gint ett_addr = -1;
static gint ett_control = -1;
static gint ett_mcc = -1;
static gint ett_ctrl_pn_ci = -1;
static gint ett_ctrl_pn_v24 = -1;
static gint ett_ctrl_values = -1;

static dissector_handle_t data_handle;
static dissector_handle_t ppp_handle;
static dissector_handle_t hfp_handle;

#define FRAME_TYPE_UIH 0xEF

#define MCC_TYPE_PN 0x20
#define MCC_TYPE_MSC 0x38
#define MCC_TYPE_RPN 0x24
#define MCC_TYPE_RLS 0x14

/* convergence layer bits of a PN (high half of its second byte) */
#define PN_CL_NONE 0x00
#define PN_CL_CREDIT_RESP 0xE0
#define PN_CL_CREDIT_REQ 0xF0

/* bits of dlci_state.do_credit_fc */
#define CREDIT_FC_OFFERED 0x01
#define CREDIT_FC_ACCEPTED 0x02

/* PPP in HDLC-like framing */
#define PPP_FLAG 0x7E
#define PPP_ESCAPE 0x7D
#define PPP_ESCAPE_MASK 0x20
#define STREAM_CAPACITY 0x10000

#define MAX_DLCI 64

static const value_string vs_frame_type[] = {
    {0x2F, "Set Asynchronous Balanced Mode (SABM)"},
    {0x63, "Unnumbered Acknowledgement (UA)"},
    {0x0F, "Disconnected Mode (DM)"},
    {0x43, "Disconnect (DISC)"},
    {0xEF, "Unnumbered Information with Header check (UIH)"},
    {0, NULL},
};

static const value_string vs_frame_type_short[] = {
    {0x2F, "SABM"},
    {0x63, "UA"},
    {0x0F, "DM"},
    {0x43, "DISC"},
    {0xEF, "UIH"},
    {0, NULL},
};

static const value_string vs_ctl[] = {
    {0x20, "DLC parameter negotiation (PN)"},
    {0x08, "Test Command (Test)"},
    {0x28, "Flow Control On Command (FCon)"},
    {0x18, "Flow Control Off Command (FCoff)"},
    {0x38, "Modem Status Command (MSC)"},
    {0x04, "Non Supported Command Response (NSC)"},
    {0x24, "Remote Port Negotiation Command (RPN)"},
    {0x14, "Remote Line Status Command (RLS)"},
    {0, NULL},
};

static const value_string vs_ea[] = {
    {1, "Last field octet"},
    {0, "More field octets following"},
    {0, NULL},
};

static const value_string vs_cr[] = {
    {1, "Command"},
    {0, "Response"},
    {0, NULL},
};

static const value_string vs_ctl_pn_i[] = {
    {0, "use UIH Frames"},
    {0, NULL},
};

static const value_string vs_ctl_pn_cl[] = {
    {0, "no credit based flow control scheme"},
    {14, "support of credit based flow control scheme (resp)"},
    {15, "support of credit based flow control scheme (req)"},
    {0, NULL},
};

static const value_string vs_rpn_baud[] = {
    {0, "2400"},   {1, "4800"},   {2, "7200"},    {3, "9600"},    {4, "19200"},
    {5, "38400"},  {6, "57600"},  {7, "115200"},  {8, "230400"},  {0, NULL},
};

static const value_string vs_rpn_data_bits[] = {
    {0, "5"}, {1, "6"}, {2, "7"}, {3, "8"}, {0, NULL},
};

static const value_string vs_rpn_stop_bits[] = {
    {0, "1"}, {1, "1.5"}, {0, NULL},
};

static const value_string vs_rpn_parity[] = {
    {0, "No parity"}, {1, "Parity"}, {0, NULL},
};

static const value_string vs_rpn_parity_type[] = {
    {0, "Odd"}, {1, "Even"}, {2, "Mark"}, {3, "Space"}, {0, NULL},
};

static const value_string vs_rls_status[] = {
    {0, "No error"}, {1, "Overrun error"}, {2, "Parity error"}, {4, "Framing error"}, {0, NULL},
};

static hf_register_info hf[] = {
    {&hf_dlci, {"DLCI", "btrfcomm.dlci", FT_UINT8, BASE_HEX, NULL, 0xFC, "RFCOMM DLCI", HFILL}},
    {&hf_ea, {"EA Flag", "btrfcomm.ea", FT_UINT8, BASE_HEX, VALS(vs_ea), 0x01, "EA flag (should be always 1)", HFILL}},
    {&hf_cr, {"C/R Flag", "btrfcomm.cr", FT_UINT8, BASE_HEX, VALS(vs_cr), 0x02, "Command/Response flag", HFILL}},
    {&hf_mcc_ea,
     {"EA Flag", "btrfcomm.mcc.ea", FT_UINT8, BASE_HEX, VALS(vs_ea), 0x01, "EA flag (should be always 1)", HFILL}},
    {&hf_mcc_cr, {"C/R Flag", "btrfcomm.mcc.cr", FT_UINT8, BASE_HEX, VALS(vs_cr), 0x02, "Command/Response flag", HFILL}},
    {&hf_mcc_cmd,
     {"Command Type", "btrfcomm.mcc.cmd", FT_UINT8, BASE_HEX, VALS(vs_ctl), 0xFC, "Multiplexer control command type",
      HFILL}},
    {&hf_frame_type,
     {"Frame type", "btrfcomm.frame_type", FT_UINT8, BASE_HEX, VALS(vs_frame_type), 0xEF,
      "Frame type (control byte without the P/F bit)", HFILL}},
    {&hf_pf, {"P/F flag", "btrfcomm.pf", FT_UINT8, BASE_HEX, NULL, 0x10, "Poll/Final bit", HFILL}},
    {&hf_pn_i14,
     {"Type of frame", "btrfcomm.pn.i", FT_UINT8, BASE_HEX, VALS(vs_ctl_pn_i), 0x0F,
      "Type of information frames used for that particular DLCI", HFILL}},
    {&hf_pn_c14,
     {"Convergence layer", "btrfcomm.pn.cl", FT_UINT8, BASE_HEX, VALS(vs_ctl_pn_cl), 0xF0,
      "Convergence layer used for that particular DLCI", HFILL}},
    {&hf_len, {"Payload length", "btrfcomm.len", FT_UINT32, BASE_DEC, NULL, 0, "Frame length", HFILL}},
    {&hf_fcs, {"Frame Check Sequence", "btrfcomm.fcs", FT_UINT8, BASE_HEX, NULL, 0, "Checksum over frame", HFILL}},
    {&hf_msc_fc, {"Flow Control (FC)", "btrfcomm.msc.fc", FT_UINT8, BASE_HEX, NULL, 0x02, "Flow Control", HFILL}},
    {&hf_msc_rtc,
     {"Ready To Communicate (RTC)", "btrfcomm.msc.rtc", FT_UINT8, BASE_HEX, NULL, 0x04, "Ready To Communicate",
      HFILL}},
    {&hf_msc_rtr,
     {"Ready To Receive (RTR)", "btrfcomm.msc.rtr", FT_UINT8, BASE_HEX, NULL, 0x08, "Ready To Receive", HFILL}},
    {&hf_msc_ic,
     {"Incoming Call Indicator (IC)", "btrfcomm.msc.ic", FT_UINT8, BASE_HEX, NULL, 0x40, "Incoming Call Indicator",
      HFILL}},
    {&hf_msc_dv, {"Data Valid (DV)", "btrfcomm.msc.dv", FT_UINT8, BASE_HEX, NULL, 0x80, "Data Valid", HFILL}},
    {&hf_msc_l,
     {"Length of break in units of 200ms", "btrfcomm.msc.bl", FT_UINT8, BASE_DEC, NULL, 0xF0,
      "Length of break in units of 200ms", HFILL}},
    {&hf_fc_credits,
     {"Credits", "btrfcomm.credits", FT_UINT8, BASE_DEC, NULL, 0, "Flow control: number of UIH frames allowed to send",
      HFILL}},
    {&hf_pn_initial_credits,
     {"Initial credits", "btrfcomm.pn.initial_credits", FT_UINT8, BASE_DEC, NULL, 0x07,
      "Credits granted with a PN that asks for or grants credit-based flow control", HFILL}},
    {&hf_mcc_dlci, {"DLCI", "btrfcomm.mcc.dlci", FT_UINT8, BASE_DEC, NULL, 0xFC, "DLCI the command is about", HFILL}},
    {&hf_rpn_baud, {"Baud rate", "btrfcomm.rpn.baud", FT_UINT8, BASE_DEC, VALS(vs_rpn_baud), 0, NULL, HFILL}},
    {&hf_rpn_data_bits,
     {"Data bits", "btrfcomm.rpn.data_bits", FT_UINT8, BASE_DEC, VALS(vs_rpn_data_bits), 0x03, NULL, HFILL}},
    {&hf_rpn_stop_bits,
     {"Stop bits", "btrfcomm.rpn.stop_bits", FT_UINT8, BASE_DEC, VALS(vs_rpn_stop_bits), 0x04, NULL, HFILL}},
    {&hf_rpn_parity, {"Parity", "btrfcomm.rpn.parity", FT_UINT8, BASE_DEC, VALS(vs_rpn_parity), 0x08, NULL, HFILL}},
    {&hf_rpn_parity_type,
     {"Parity type", "btrfcomm.rpn.parity_type", FT_UINT8, BASE_DEC, VALS(vs_rpn_parity_type), 0x30, NULL, HFILL}},
    {&hf_rpn_flow_control,
     {"Flow control", "btrfcomm.rpn.flow_control", FT_UINT8, BASE_HEX, NULL, 0x3F, NULL, HFILL}},
    {&hf_rpn_fc_xon_input,
     {"XON/XOFF on input", "btrfcomm.rpn.fc.xon_input", FT_BOOLEAN, 8, NULL, 0x01, NULL, HFILL}},
    {&hf_rpn_fc_xon_output,
     {"XON/XOFF on output", "btrfcomm.rpn.fc.xon_output", FT_BOOLEAN, 8, NULL, 0x02, NULL, HFILL}},
    {&hf_rpn_fc_rtr_input, {"RTR on input", "btrfcomm.rpn.fc.rtr_input", FT_BOOLEAN, 8, NULL, 0x04, NULL, HFILL}},
    {&hf_rpn_fc_rtr_output, {"RTR on output", "btrfcomm.rpn.fc.rtr_output", FT_BOOLEAN, 8, NULL, 0x08, NULL, HFILL}},
    {&hf_rpn_fc_rtc_input, {"RTC on input", "btrfcomm.rpn.fc.rtc_input", FT_BOOLEAN, 8, NULL, 0x10, NULL, HFILL}},
    {&hf_rpn_fc_rtc_output, {"RTC on output", "btrfcomm.rpn.fc.rtc_output", FT_BOOLEAN, 8, NULL, 0x20, NULL, HFILL}},
    {&hf_rpn_xon, {"XON character", "btrfcomm.rpn.xon", FT_UINT8, BASE_HEX, NULL, 0, NULL, HFILL}},
    {&hf_rpn_xoff, {"XOFF character", "btrfcomm.rpn.xoff", FT_UINT8, BASE_HEX, NULL, 0, NULL, HFILL}},
    {&hf_rpn_mask,
     {"Parameter mask", "btrfcomm.rpn.mask", FT_UINT16, BASE_HEX, NULL, 0,
      "Which parameters are set (command) or accepted (response)", HFILL}},
    {&hf_rls_error, {"Error", "btrfcomm.rls.error", FT_BOOLEAN, 8, NULL, 0x01, "Line status error flag", HFILL}},
    {&hf_rls_status,
     {"Line status", "btrfcomm.rls.status", FT_UINT8, BASE_HEX, VALS(vs_rls_status), 0x0E, NULL, HFILL}},
};

/* the V.24 signals of a modem status command, in the order they are shown; each field masks its bit */
static int *const v24_signals[] = {&hf_msc_fc, &hf_msc_rtc, &hf_msc_rtr, &hf_msc_ic, &hf_msc_dv};

static gint *ett[] = {
    &ett_btrfcomm, &ett_btrfcomm_ctrl, &ett_addr, &ett_control, &ett_mcc, &ett_ctrl_pn_ci, &ett_ctrl_pn_v24,
    &ett_ctrl_values,
};

/* Remote port negotiation values, after the DLCI byte: field, offset, width (each field masks its bits). */
typedef struct _mcc_value_row {
    int *hf;
    int offset;
    int width;
    gboolean little_endian;
} mcc_value_row;

static const mcc_value_row rpn_rows[] = {
    {&hf_rpn_baud, 1, 1, FALSE},          {&hf_rpn_data_bits, 2, 1, FALSE},     {&hf_rpn_stop_bits, 2, 1, FALSE},
    {&hf_rpn_parity, 2, 1, FALSE},        {&hf_rpn_parity_type, 2, 1, FALSE},   {&hf_rpn_flow_control, 3, 1, FALSE},
    {&hf_rpn_fc_xon_input, 3, 1, FALSE},  {&hf_rpn_fc_xon_output, 3, 1, FALSE}, {&hf_rpn_fc_rtr_input, 3, 1, FALSE},
    {&hf_rpn_fc_rtr_output, 3, 1, FALSE}, {&hf_rpn_fc_rtc_input, 3, 1, FALSE},  {&hf_rpn_fc_rtc_output, 3, 1, FALSE},
    {&hf_rpn_xon, 4, 1, FALSE},           {&hf_rpn_xoff, 5, 1, FALSE},          {&hf_rpn_mask, 6, 2, TRUE},
};

/* Per DLCI: the credit flow state and the two directions' byte streams.  Owns the stream buffers. */
static dlci_state state[MAX_DLCI];

/* ---- memory ---- */

/* Not cleared: a stream buffer's bytes are read only once written (and a
   buffer of 64 KiB for every stream would otherwise all be made resident). */
static void *my_malloc(int size)
{
    void *p = malloc((size_t)size);
    if (p == NULL) {
        perror("malloc()");
        exit(1);
    }
    return p;
}

/* Releases the stream buffers of the previous reading and starts afresh (the host releases the frame records). */
static void rfcomm_state_init(void)
{
    for (int dlci = 0; dlci < MAX_DLCI; dlci++) {
        state[dlci].do_credit_fc = 0;
        state[dlci].carries_at = 0;
        for (dlci_stream &s : state[dlci].direction) {
            free(s.stream_buf);
            s.stream_buf = NULL;
            s.len = 0;
            s.current = -1;
            s.is_escaped = 0;
            s.mode = 0;
            s.is_discarding = 0;
        }
    }
}

/* ---- EA-extended fields ---- */

/*
 * Seven bits per byte, the first byte least significant; the byte with bit 0
 * set ends the field.  Only the first five bytes fit in 32 bits: later ones
 * are read (so a field without an end still runs into the end of the buffer)
 * but add nothing.  Returns the number of bytes read.
 */
static int get_le_multi_byte_value(tvbuff_t *tvb, int off, guint32 *val_ptr)
{
    guint32 val = 0;
    int i = 0;
    guint8 byte;

    do {
        byte = tvb_get_guint8(tvb, off + i);
        if (i < 5)
            val |= (guint32)(byte >> 1) << (7 * i);
        i++;
    } while (!(byte & 0x01));

    *val_ptr = val;
    return i;
}

/* ---- multiplexer control commands ---- */

static int dissect_ctrl_pn(packet_info *pinfo, proto_tree *t, tvbuff_t *tvb, int off, int cr_flag)
{
    int dlci = tvb_get_guint8(tvb, off) & 0x3F;
    int cl = tvb_get_guint8(tvb, off + 1) & 0xF0;

    proto_tree_add_text(t, tvb, off, 1, "DLCI: 0x%d", dlci);

    guint8 ic = tvb_get_guint8(tvb, off + 1);
    proto_item *ti = proto_tree_add_text(t, tvb, off + 1, 1, "I1-I4: 0x%x, C1-C4: 0x%x", ic & 0x0F, ic >> 4);
    proto_tree *st = proto_item_add_subtree(ti, ett_ctrl_pn_ci);
    proto_tree_add_item(st, hf_pn_i14, tvb, off + 1, 1, FALSE);
    proto_tree_add_item(st, hf_pn_c14, tvb, off + 1, 1, FALSE);

    proto_tree_add_text(t, tvb, off + 2, 1, "Priority: 0x%d", tvb_get_guint8(tvb, off + 2) & 0x3F);
    proto_tree_add_text(t, tvb, off + 3, 1, "Acknowledgement timer (T1): %d ms", tvb_get_guint8(tvb, off + 3) * 100);
    proto_tree_add_text(t, tvb, off + 4, 2, "Maximum frame size (N1): %d", tvb_get_letohs(tvb, off + 4));
    proto_tree_add_text(t, tvb, off + 6, 1, "Max. number of retransmissions (N2): %d", tvb_get_guint8(tvb, off + 6));
    proto_tree_add_text(t, tvb, off + 7, 1, "Error recovery mode: 0x%x", tvb_get_guint8(tvb, off + 7) & 0x07);
    /* with credit-based flow control asked for or granted, that byte is the initial credit count */
    if (cl == PN_CL_CREDIT_REQ || cl == PN_CL_CREDIT_RESP)
        proto_tree_add_item(t, hf_pn_initial_credits, tvb, off + 7, 1, FALSE);

    if (!pinfo->fd->flags.visited) {
        p_state_used(proto_btrfcomm, (guint32)dlci);
        p_state_learnt(proto_btrfcomm, (guint32)dlci);
        if (cl == PN_CL_NONE)
            state[dlci].do_credit_fc = 0;
        else if (cr_flag && cl == PN_CL_CREDIT_REQ)
            state[dlci].do_credit_fc |= CREDIT_FC_OFFERED;
        else if (!cr_flag && cl == PN_CL_CREDIT_RESP)
            state[dlci].do_credit_fc |= CREDIT_FC_ACCEPTED;
    }

    return 8;
}

static int dissect_ctrl_msc(proto_tree *t, tvbuff_t *tvb, int off, int length)
{
    proto_tree_add_text(t, tvb, off, 1, "DLCI: 0x%d", tvb_get_guint8(tvb, off) >> 2);

    guint8 v24 = tvb_get_guint8(tvb, off + 1);
    proto_item *ti = proto_tree_add_text(t, tvb, off + 1, 1, "V.24 Signals: FC = %d, RTC = %d, RTR = %d, IC = %d, DV = %d",
                                         (v24 >> 1) & 1, (v24 >> 2) & 1, (v24 >> 3) & 1, (v24 >> 6) & 1,
                                         (v24 >> 7) & 1);
    proto_tree *st = proto_item_add_subtree(ti, ett_ctrl_pn_v24);
    for (int *signal : v24_signals)
        proto_tree_add_item(st, *signal, tvb, off + 1, 1, FALSE);

    if (length == 3) {
        proto_tree_add_text(t, tvb, off + 2, 1, "Break bits B1-B3: 0x%x", (tvb_get_guint8(tvb, off + 2) >> 1) & 0x07);
        proto_tree_add_item(t, hf_msc_l, tvb, off + 2, 1, FALSE);
    }

    return length;
}

/*
 * Remote port negotiation (the DLCI, then, unless it only asks, the port
 * settings) and remote line status (the DLCI and the line status): shown
 * in an item of their own in the command's tree.
 */
static void dissect_ctrl_rpn_rls(proto_tree *tree, tvbuff_t *tvb, int off, int length, int type)
{
    int dlci = tvb_get_guint8(tvb, off) >> 2;
    proto_item *ti;
    if (type == MCC_TYPE_RPN)
        ti = proto_tree_add_text(tree, tvb, off, length, "Remote Port Negotiation: DLCI %d%s", dlci,
                                 length < 8 ? " (query)" : "");
    else
        ti = proto_tree_add_text(tree, tvb, off, length, "Remote Line Status: DLCI %d", dlci);
    proto_tree *st = proto_item_add_subtree(ti, ett_ctrl_values);
    proto_tree_add_item(st, hf_mcc_dlci, tvb, off, 1, FALSE);

    if (type == MCC_TYPE_RPN && length >= 8) {
        for (const mcc_value_row &r : rpn_rows)
            proto_tree_add_item(st, *r.hf, tvb, off + r.offset, r.width, r.little_endian);
        proto_item_append_text(ti, ", %s baud", val_to_str(tvb_get_guint8(tvb, off + 1), vs_rpn_baud, "rate %u"));
    } else if (type == MCC_TYPE_RLS && length >= 2) {
        proto_tree_add_item(st, hf_rls_error, tvb, off + 1, 1, FALSE);
        proto_tree_add_item(st, hf_rls_status, tvb, off + 1, 1, FALSE);
        guint8 ls = tvb_get_guint8(tvb, off + 1);
        proto_item_append_text(ti, ", %s", (ls & 0x01) ? val_to_str((ls >> 1) & 0x07, vs_rls_status, "status 0x%x")
                                                         : "no error");
    }
}

/* Appends `s` to the text of `at` characters in buf[size], cut to size - 1. */
static size_t info_append(char *buf, size_t size, size_t at, const char *s)
{
    size_t n = strlen(s), room = at + 1 < size ? size - 1 - at : 0;
    if (n > room)
        n = room;
    memcpy(buf + at, s, n);
    at += n;
    buf[at] = '\0';
    return at;
}

/*
 * The frame's info text "<type>, DLCI = <dlci>" and ", <command>" when a
 * multiplexer command was decoded, cut to the buffer as printf would cut it.
 * Every frame has one: written without a format.
 */
static void info_text(char *buf, size_t size, const char *type_name, int dlci, const char *command)
{
    char digits[12];
    char *d = digits + sizeof digits;
    unsigned v = dlci < 0 ? 0u - unsigned(dlci) : unsigned(dlci);
    *--d = '\0';
    do
        *--d = char('0' + v % 10);
    while (v /= 10);
    if (dlci < 0)
        *--d = '-';
    size_t at = info_append(buf, size, 0, type_name);
    at = info_append(buf, size, at, ", DLCI = ");
    at = info_append(buf, size, at, d);
    if (command) {
        at = info_append(buf, size, at, ", ");
        info_append(buf, size, at, command);
    }
}

/* The first command of a DLCI 0 information field; gives back its type. */
static int dissect_mcc(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, int offset)
{
    proto_item *ci = proto_tree_add_text(tree, tvb, offset, 1, "Multiplexer Control Command");
    proto_tree *ctrl_tree = proto_item_add_subtree(ci, ett_btrfcomm_ctrl);

    guint32 type_val;
    int type_bytes = get_le_multi_byte_value(tvb, offset, &type_val);
    guint8 first = tvb_get_guint8(tvb, offset);
    int mcc_cr_flag = (first >> 1) & 1;
    int mcc_ea_flag = first & 1;
    int mcc_type = (type_val >> 1) & 0x3F;
    const char *name = val_to_str(mcc_type, vs_ctl, "Unknown");

    proto_item *ti = proto_tree_add_text(ctrl_tree, tvb, offset, 1, "Type: %s (0x%x), C/R flag = %d, E/A flag = %d",
                                         name, mcc_type, mcc_cr_flag, mcc_ea_flag);
    proto_tree *mcc_tree = proto_item_add_subtree(ti, ett_mcc);
    proto_tree_add_item(mcc_tree, hf_mcc_cmd, tvb, offset, type_bytes, FALSE);
    proto_tree_add_item(mcc_tree, hf_mcc_cr, tvb, offset, 1, FALSE);
    proto_tree_add_item(mcc_tree, hf_mcc_ea, tvb, offset, 1, FALSE);

    proto_item_append_text(ci, ": %s", name);

    int off = offset + type_bytes;
    guint32 length;
    int length_bytes = get_le_multi_byte_value(tvb, off, &length);
    proto_tree_add_text(ctrl_tree, tvb, off, length_bytes, "Length: %d", (int)length);
    off += length_bytes;

    /* a declared length beyond what an item can cover is cut by the host to the bytes present */
    long long covered = (long long)type_bytes + length_bytes + length;
    proto_item_set_len(ci, covered > INT_MAX ? INT_MAX : (gint)covered);

    switch (mcc_type) {
    case MCC_TYPE_PN:
        dissect_ctrl_pn(pinfo, ctrl_tree, tvb, off, mcc_cr_flag);
        break;
    case MCC_TYPE_RPN:
    case MCC_TYPE_RLS:
        if (length >= 1)
            dissect_ctrl_rpn_rls(ctrl_tree, tvb, off, length > 8 ? 8 : (int)length, mcc_type);
        break;
    case MCC_TYPE_MSC:
        dissect_ctrl_msc(ctrl_tree, tvb, off, (int)length);
        break;
    default:
        break;
    }

    return mcc_type;
}

/* ---- PPP frames in the byte stream ---- */

static void stream_buf_init(dlci_stream *s)
{
    s->len = STREAM_CAPACITY;
    s->current = 0;
    s->is_escaped = 0;
    s->mode = 0;
    s->is_discarding = 0;
    s->stream_buf = (guint8 *)my_malloc(STREAM_CAPACITY);
}

static void add_ppp_frame(frame_data *fd, rfcomm_packet_state *rps, const guint8 *buf, int len)
{
    rfcomm_ppp_frame *f = (rfcomm_ppp_frame *)p_alloc_frame_memory(fd, sizeof(rfcomm_ppp_frame) + (size_t)len);
    f->next = NULL;
    f->len = len;
    memcpy(f + 1, buf, (size_t)len);

    if (rps->ppp_first == NULL)
        rps->ppp_first = f;
    else
        rps->ppp_last->next = f;
    rps->ppp_last = f;
}

/*
 * The end of the run of bytes from `i` that are neither flag nor escape: the
 * index of the next 0x7D or 0x7E, or `len`.  Sixteen bytes at a time where
 * sixteen remain, so that a short run costs one comparison.
 */
static inline int ppp_plain_run_end(const guint8 *p, int i, int len)
{
#if defined(__SSE2__)
    const __m128i escape = _mm_set1_epi8((char)PPP_ESCAPE), flag = _mm_set1_epi8((char)PPP_FLAG);
    for (; len - i >= 16; i += 16) {
        __m128i v = _mm_loadu_si128((const __m128i *)(p + i));
        int special = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, escape), _mm_cmpeq_epi8(v, flag)));
        if (special != 0)
            return i + __builtin_ctz((unsigned)special);
    }
#endif
    while (i < len && (guint8)(p[i] - PPP_ESCAPE) > 1) /* neither 0x7D nor 0x7E */
        i++;
    return i;
}

/*
 * Copies the `n` bytes of a run to `to`, which has room for `room`, from
 * `from`, which has `have` bytes.  Runs are short: one of sixteen bytes or
 * fewer is one 16-byte copy when both sides hold sixteen (the bytes past
 * the run are written over later or never read).
 */
static inline void copy_run(guint8 *to, int room, const guint8 *from, int have, int n)
{
#if defined(__SSE2__)
    if (n <= 16 && room >= 16 && have >= 16) {
        _mm_storeu_si128((__m128i *)to, _mm_loadu_si128((const __m128i *)from));
        return;
    }
#else
    (void)room;
    (void)have;
#endif
    memcpy(to, from, (size_t)n);
}

/*
 * Takes `len` bytes of the stream: unescapes them and cuts a frame at every
 * flag that closes one.  A frame that outgrows the stream buffer is dropped
 * and the stream starts again at the next flag.
 */
static void stream_buf_append(frame_data *fd, rfcomm_packet_state *rps, dlci_stream *ds, guint32 key, tvbuff_t *tvb,
                              int off, int len)
{
    const guint8 *p = tvb_get_ptr(tvb, off, len);

    if (ds->stream_buf == NULL)
        stream_buf_init(ds);
    /* A frame begun by earlier frames (bytes held, or an escape or a discard
       under way) is learnt from them: a capture written of some frames holds
       them too. */
    if (ds->current != 0 || ds->is_escaped || ds->is_discarding)
        p_state_used(proto_btrfcomm, key);

    /* The stream's state in locals for the loop: the byte stores into the
       buffer could otherwise alias it, and every byte would reload it. */
    guint8 *buf = ds->stream_buf;
    int current = ds->current, capacity = ds->len;
    int is_escaped = ds->is_escaped, is_discarding = ds->is_discarding;

    for (int i = 0; i < len; i++) {
        /* Between flags and escapes the bytes are taken as they are: a run
           of them is found first and copied at once. */
        if (!is_escaped && !is_discarding) {
            int run = ppp_plain_run_end(p, i, len);
            if (run > i) {
                if (run - i > capacity - current) {
                    is_discarding = 1;
                    current = 0;
                } else {
                    copy_run(buf + current, capacity - current, p + i, len - i, run - i);
                    current += run - i;
                }
                i = run;
                if (i == len)
                    break;
            }
            /* An escape and the byte it changes, when both are here and the
               byte is not a flag, are taken together. */
            if (p[i] == PPP_ESCAPE && i + 1 < len && p[i + 1] != PPP_FLAG) {
                if (current >= capacity) {
                    is_discarding = 1;
                    current = 0;
                } else {
                    buf[current++] = p[i + 1] ^ PPP_ESCAPE_MASK;
                }
                i++;
                continue;
            }
        }
        guint8 b = p[i];

        if (b == PPP_FLAG) {
            if (is_discarding) {
                is_discarding = 0;
                current = 0;
                is_escaped = 0;
            } else if (current != 0) {
                add_ppp_frame(fd, rps, buf, current);
                current = 0;
                is_escaped = 0;
            }
            continue;
        }
        if (is_discarding)
            continue;

        guint8 value;
        if (is_escaped) {
            value = b ^ PPP_ESCAPE_MASK;
            is_escaped = 0;
        } else if (b == PPP_ESCAPE) {
            is_escaped = 1;
            continue;
        } else {
            value = b;
        }

        /* the buffer holds at most `len` bytes of one frame */
        if (current >= capacity) {
            is_discarding = 1;
            current = 0;
            continue;
        }
        buf[current++] = value;
    }

    ds->current = current;
    ds->is_escaped = is_escaped;
    ds->is_discarding = is_discarding;
    if (current != 0 || is_escaped || is_discarding)
        p_state_learnt(proto_btrfcomm, key);
}

/* Hands the PPP frames that this RFCOMM frame completed to the PPP decoder, in order. */
static void dissect_ppp_frames(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, rfcomm_packet_state *rps)
{
    for (rfcomm_ppp_frame *f = rps->ppp_first; f != NULL; f = f->next) {
        tvbuff_t *ppp_tvb = tvb_new_real_data((const guint8 *)(f + 1), (guint)f->len, f->len);
        tvb_set_child_real_data_tvbuff(tvb, ppp_tvb);
        add_new_data_source(pinfo, ppp_tvb, "Reassembled PPP frame");
        call_dissector(ppp_handle, ppp_tvb, pinfo, tree);
    }
}

/* ---- the frame ---- */

static void dissect_btrfcomm(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    rfcomm_packet_state *rps = (rfcomm_packet_state *)p_get_proto_data(pinfo->fd, proto_btrfcomm);
    if (rps == NULL)
        rps = (rfcomm_packet_state *)p_alloc_proto_data(pinfo->fd, proto_btrfcomm, sizeof(rfcomm_packet_state));

    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, "RFCOMM");
    if (check_col(pinfo->cinfo, COL_INFO)) {
        col_clear(pinfo->cinfo, COL_INFO);
        bt_info_direction(pinfo);
    }

    proto_item *ti = proto_tree_add_item(tree, proto_btrfcomm, tvb, 0, -1, FALSE);
    proto_tree *rfcomm_tree = proto_item_add_subtree(ti, ett_btrfcomm);

    /* address */
    guint8 addr = tvb_get_guint8(tvb, 0);
    int ea_flag = addr & 0x01;
    int cr_flag = (addr >> 1) & 0x01;
    int dlci = addr >> 2;
    proto_item *ai = proto_tree_add_text(rfcomm_tree, tvb, 0, 1, "Address: E/A flag: %d, C/R flag: %d, DLCI: %d",
                                         ea_flag, cr_flag, dlci);
    proto_tree *addr_tree = proto_item_add_subtree(ai, ett_addr);
    proto_tree_add_item(addr_tree, hf_ea, tvb, 0, 1, FALSE);
    proto_tree_add_item(addr_tree, hf_cr, tvb, 0, 1, FALSE);
    proto_tree_add_item(addr_tree, hf_dlci, tvb, 0, 1, FALSE);

    /* control */
    guint8 control = tvb_get_guint8(tvb, 1);
    int pf_flag = (control >> 4) & 0x01;
    int frame_type = control & 0xEF;
    proto_item *ci = NULL;
    if (rfcomm_tree) /* the type's name is looked up only for the tree */
        ci = proto_tree_add_text(rfcomm_tree, tvb, 1, 1, "Control: Frame type: %s (0x%x), P/F flag: %d",
                                 val_to_str(frame_type, vs_frame_type, "Unknown"), frame_type, pf_flag);
    proto_tree *control_tree = proto_item_add_subtree(ci, ett_control);
    proto_tree_add_item(control_tree, hf_pf, tvb, 1, 1, FALSE);
    proto_tree_add_item(control_tree, hf_frame_type, tvb, 1, 1, FALSE);

    /* length: seven bits, or fifteen when the first byte's EA bit is clear */
    int offset = 2;
    guint8 len_lo = tvb_get_guint8(tvb, offset);
    int frame_len = len_lo >> 1;
    int len_bytes = 1;
    if (!(len_lo & 0x01)) {
        frame_len |= tvb_get_guint8(tvb, offset + 1) << 7;
        len_bytes = 2;
    }
    proto_tree_add_uint(rfcomm_tree, hf_len, tvb, offset, len_bytes, (guint32)frame_len);
    offset += len_bytes;

    /* credits: decided on the first pass from the DLCI's PN exchange, kept with the frame */
    if (frame_type == FRAME_TYPE_UIH && dlci != 0 && pf_flag) {
        p_state_used(proto_btrfcomm, (guint32)dlci);
        if (!pinfo->fd->flags.visited &&
            (state[dlci].do_credit_fc & (CREDIT_FC_OFFERED | CREDIT_FC_ACCEPTED)) ==
                (CREDIT_FC_OFFERED | CREDIT_FC_ACCEPTED))
            rps->do_credit_fc = 1;
        if (rps->do_credit_fc) {
            proto_tree_add_item(rfcomm_tree, hf_fc_credits, tvb, offset, 1, FALSE);
            offset++;
        }
    }

    int fcs_offset = offset + frame_len;

    int mcc_type = 0;
    if (dlci == 0 && frame_len != 0)
        mcc_type = dissect_mcc(tvb, pinfo, rfcomm_tree, offset);

    /* at most 127 characters */
    char proto_info_buf[128];
    const char *type_name = val_to_str(frame_type, vs_frame_type_short, "Unknown");
    info_text(proto_info_buf, sizeof proto_info_buf, type_name, dlci,
              mcc_type != 0 ? val_to_str(mcc_type, vs_ctl, "Unknown") : NULL);
    if (check_col(pinfo->cinfo, COL_INFO))
        col_append_str(pinfo->cinfo, COL_INFO, proto_info_buf);
    proto_item_append_text(ti, ": %s", proto_info_buf);

    proto_tree_add_item(rfcomm_tree, hf_fcs, tvb, fcs_offset, 1, FALSE);

    if (dlci == 0 || frame_len == 0)
        return;

    /* the stream of each DLCI and direction, under a key beside the DLCI's own */
    if (frame_type == FRAME_TYPE_UIH && !pinfo->fd->flags.visited)
        stream_buf_append(pinfo->fd, rps, &state[dlci].direction[cr_flag], 0x200u | (guint32)(dlci << 1) | (guint32)cr_flag,
                          tvb, offset, frame_len);

    if (rps->ppp_first != NULL) {
        dissect_ppp_frames(tvb, pinfo, tree, rps);
        return;
    }

    /* AT command and result code lines go to the hands-free decoder: decided on the first pass */
    if (frame_type == FRAME_TYPE_UIH && !pinfo->fd->flags.visited) {
        /* the frames that made the DLCI an AT channel, under a key beside the DLCI's own */
        guint32 at_key = 0x100u | (guint32)dlci;
        p_state_used(proto_btrfcomm, at_key);
        if (bthfp_looks_like_at(tvb, offset, frame_len, state[dlci].carries_at)) {
            rps->is_at = 1;
            if (!state[dlci].carries_at)
                p_state_learnt(proto_btrfcomm, at_key);
            state[dlci].carries_at = 1;
        }
    }

    tvbuff_t *next_tvb = tvb_new_subset(tvb, offset, frame_len, frame_len);
    call_dissector(rps->is_at && hfp_handle ? hfp_handle : data_handle, next_tvb, pinfo, tree);
}

/* ---- registration ---- */

void proto_register_btrfcomm(void)
{
    rfcomm_state_init();

    proto_btrfcomm = proto_register_protocol("Bluetooth RFCOMM Packet", "RFCOMM", "btrfcomm");
    register_dissector("btrfcomm", dissect_btrfcomm, proto_btrfcomm);
    proto_register_field_array(proto_btrfcomm, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
    register_init_routine(rfcomm_state_init);
}

void proto_reg_handoff_btrfcomm(void)
{
    dissector_handle_t btrfcomm_handle = find_dissector("btrfcomm");
    dissector_add("btl2cap.psm", 3, btrfcomm_handle);

    data_handle = find_dissector("data");
    ppp_handle = find_dissector("ppp_hdlc");
    hfp_handle = find_dissector("bthfp");
}
