/*
 * Bluetooth BNEP packet (multi-byte values big-endian):
 *   byte 0     bit 7 extension flag, bits 6 to 0 packet type
 *   byte 1...  the type's header: General Ethernet (dst 6, src 6, type 2),
 *              Control (control type 1, content), Compressed Ethernet (type 2),
 *              Source only (src 6, type 2), Destination only (dst 6, type 2)
 *   then       extension headers (flag/type 1, length 1, content) while the
 *              preceding header's extension flag is set
 *   then       the payload
 * The Ethernet payload is handed on as a rebuilt Ethernet II frame, with the
 * addresses the BNEP header lacks taken from the capture frame.
 */
#include "packet-btbnep.h"
#include "packet-bthci.h"

#include <cstdio>
#include <cstring>

static int proto_btbnep = -1;

static int hf_btbnep_type = -1;
static int hf_btbnep_extflag = -1;
static int hf_btbnep_src = -1;
static int hf_btbnep_dst = -1;
static int hf_btbnep_proto = -1;
static int hf_btbnep_cmd_type = -1;
static int hf_btbnep_exthdr_type = -1;
static int hf_btbnep_exthdr_extflag = -1;
static int hf_btbnep_exthdr_len = -1;
static int hf_btbnep_src_uuid = -1;
static int hf_btbnep_dst_uuid = -1;
static int hf_btbnep_conn_resp_msg = -1;
static int hf_btbnep_pset_list_len = -1;
static int hf_btbnep_pres_msg = -1;
static int hf_btbnep_mres_msg = -1;
static int hf_vlan_len = -1;
static int hf_vlan_etype = -1;
static int hf_vlan_trailer = -1;

static gint ett_btbnep = -1;
static gint ett_btbnep_ethgen = -1;
static gint ett_btbnep_eth = -1;
static gint ett_btbnep_ethdst = -1;
static gint ett_btbnep_ethsrc = -1;
static gint ett_btbnep_exthdr = -1;
static gint ett_btbnep_cmd = -1;

static dissector_handle_t eth_handle;

/* ---- value tables ---- */

static const value_string vs_type[] = {
    {0, "General Ethernet"},
    {1, "Control Packet"},
    {2, "Compressed Ethernet"},
    {3, "Compressed Ethernet Source only"},
    {4, "Compressed Ethernet Destination only"},
    {0, NULL},
};

static const value_string vs_extension_type[] = {
    {0, "Control Extension Header"},
    {0, NULL},
};

static const value_string vs_extension_flag[] = {
    {0, "Last Extension Header"},
    {1, "More Extension Headers following"},
    {0, NULL},
};

static const value_string vs_control_type[] = {
    {0, "Command not understood"},
    {1, "Setup Connection Request"},
    {2, "Setup Connection Response"},
    {3, "Filter Net Type Set"},
    {4, "Filter Net Type Response"},
    {5, "Multicast Addr. Set"},
    {6, "Multicast Addr. Response"},
    {0, NULL},
};

static const value_string vs_conn_resp_msg[] = {
    {0, "Operation Successful"},
    {1, "Operation Failed: Invalid Dest. Service UUID"},
    {2, "Operation Failed: Invalid Src. Service UUID"},
    {3, "Operation Failed: Invalid Service UUID Size"},
    {4, "Operation Failed: Connection not allowed"},
    {0, NULL},
};

static const value_string vs_proto_filter_resp_msg[] = {
    {0, "Operation Successful"},
    {1, "Unsupported Request"},
    {2, "Operation Failed: Invalid Networking Protocol Range"},
    {3, "Operation Failed: Max. Protocol Filter Limit Reached"},
    {4, "Operation Failed: Unable to fulfill request due to security reasons"},
    {0, NULL},
};

static const value_string vs_mc_filter_resp_msg[] = {
    {0, "Operation Successful"},
    {1, "Unsupported Request"},
    {2, "Operation Failed: Invalid Multicast Addr. Range"},
    {3, "Operation Failed: Max. Multicast Address Filter Limit reached"},
    {4, "Operation Failed: Unable to fulfill request due to security reasons"},
    {0, NULL},
};

/* ---- fields and subtrees ---- */

static hf_register_info hf[] = {
    {&hf_btbnep_type, {"Type", "btbnep.type", FT_UINT8, BASE_HEX, VALS(vs_type), 0x7F, "BNEP Packet Type", HFILL}},
    {&hf_btbnep_extflag, {"Extension flag", "btbnep.extflag", FT_UINT8, BASE_HEX, NULL, 0x80, "Extension flag", HFILL}},
    {&hf_btbnep_src, {"Source MAC", "btbnep.src", FT_ETHER, BASE_NONE, NULL, 0x0, "Source MAC", HFILL}},
    {&hf_btbnep_dst, {"Destination MAC", "btbnep.dst", FT_ETHER, BASE_NONE, NULL, 0x0, "Destination MAC", HFILL}},
    {&hf_btbnep_proto, {"Protocol type", "btbnep.proto", FT_UINT16, BASE_HEX, NULL, 0x0, "Protocol Type", HFILL}},
    {&hf_btbnep_cmd_type,
     {"Command type", "btbnep.cmdtype", FT_UINT8, BASE_HEX, VALS(vs_control_type), 0x0, "Command Type", HFILL}},
    {&hf_btbnep_exthdr_type,
     {"Extension Type", "btbnep.ext_type", FT_UINT8, BASE_HEX, VALS(vs_extension_type), 0x7F, "Extension Type",
      HFILL}},
    {&hf_btbnep_exthdr_extflag,
     {"Extension Flag", "btbnep.ext_flag", FT_UINT8, BASE_HEX, VALS(vs_extension_flag), 0x80, "Extension Flag",
      HFILL}},
    {&hf_btbnep_exthdr_len,
     {"Extension Length", "btbnep.ext_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Extension Length", HFILL}},
    {&hf_btbnep_src_uuid,
     {"Source Service UUID", "btbnep.SS_uuid", FT_BYTES, BASE_HEX, NULL, 0x0, "Source Service UUID (hex)", HFILL}},
    {&hf_btbnep_dst_uuid,
     {"Destination Service UUID", "btbnep.DS_uuid", FT_BYTES, BASE_HEX, NULL, 0x0, "Destination Service UUID (hex)",
      HFILL}},
    {&hf_btbnep_conn_resp_msg,
     {"Response Message", "btbnep.cresp_mess", FT_UINT16, BASE_HEX, VALS(vs_conn_resp_msg), 0x0, "Response Message",
      HFILL}},
    {&hf_btbnep_pset_list_len,
     {"List Length", "btbnep.list_length", FT_UINT16, BASE_DEC, NULL, 0x0, "List Length", HFILL}},
    {&hf_btbnep_pres_msg,
     {"Response Message", "btbnep.presp_mess", FT_UINT16, BASE_HEX, VALS(vs_proto_filter_resp_msg), 0x0,
      "Response Message", HFILL}},
    {&hf_btbnep_mres_msg,
     {"Response Message", "btbnep.mresp_mess", FT_UINT16, BASE_HEX, VALS(vs_mc_filter_resp_msg), 0x0,
      "Response Message", HFILL}},
    {&hf_vlan_len, {"Length", "vlan.len", FT_UINT16, BASE_DEC, NULL, 0x0, "Length", HFILL}},
    {&hf_vlan_etype, {"Type", "vlan.etype", FT_UINT16, BASE_HEX, NULL, 0x0, "Type", HFILL}},
    {&hf_vlan_trailer, {"Trailer", "vlan.trailer", FT_BYTES, BASE_NONE, NULL, 0x0, "VLAN Trailer", HFILL}},
};

static gint *ett[] = {
    &ett_btbnep, &ett_btbnep_ethgen, &ett_btbnep_eth, &ett_btbnep_ethdst,
    &ett_btbnep_ethsrc, &ett_btbnep_exthdr, &ett_btbnep_cmd,
};

/* ---- control content ---- */

/* Every failure of the control content is reported by this text, from `at` to the end. */
static int garbled(tvbuff_t *tvb, proto_tree *tree, int at)
{
    proto_tree_add_text(tree, tvb, at, -1, "Garbled");
    return -1;
}

/* Command not understood: the control type that was not understood. */
static int dissect_ctr_err(tvbuff_t *tvb, proto_tree *tree, int off)
{
    if (tvb_length_remaining(tvb, off) == 0)
        return garbled(tvb, tree, off);
    proto_tree_add_text(tree, tvb, off, 1, "Unknown opcode was: 0x%x", tvb_get_guint8(tvb, off));
    return 1;
}

/* Setup Connection Request: UUID size N, destination service UUID (N), source service UUID (N). */
static int dissect_ctr_conreq(tvbuff_t *tvb, proto_tree *tree, int off)
{
    gint remaining = tvb_length_remaining(tvb, off);
    if (remaining == 0)
        return garbled(tvb, tree, off);

    int uuid_size = tvb_get_guint8(tvb, off);
    proto_tree_add_text(tree, tvb, off, 1, "UUID Size: %d", uuid_size);
    if (remaining < 2 * uuid_size + 1)
        return garbled(tvb, tree, off + 1);

    proto_tree_add_bytes(tree, hf_btbnep_dst_uuid, tvb, off + 1, uuid_size, tvb_get_ptr(tvb, off + 1, uuid_size));
    proto_tree_add_bytes(tree, hf_btbnep_src_uuid, tvb, off + 1 + uuid_size, uuid_size,
                         tvb_get_ptr(tvb, off + 1 + uuid_size, uuid_size));
    return 2 * uuid_size + 1;
}

/* The three responses: one 16-bit response message. */
static int dissect_ctr_response(tvbuff_t *tvb, proto_tree *tree, int off, int hf_msg)
{
    if (tvb_length_remaining(tvb, off) < 2)
        return garbled(tvb, tree, off);
    proto_tree_add_uint(tree, hf_msg, tvb, off, 2, tvb_get_ntohs(tvb, off));
    return 2;
}

static int dissect_ctr_conres(tvbuff_t *tvb, proto_tree *tree, int off)
{
    return dissect_ctr_response(tvb, tree, off, hf_btbnep_conn_resp_msg);
}

static int dissect_ctr_pres(tvbuff_t *tvb, proto_tree *tree, int off)
{
    return dissect_ctr_response(tvb, tree, off, hf_btbnep_pres_msg);
}

static int dissect_ctr_mres(tvbuff_t *tvb, proto_tree *tree, int off)
{
    return dissect_ctr_response(tvb, tree, off, hf_btbnep_mres_msg);
}

/*
 * The two filter lists: a 16-bit list length L in bytes, then L bytes of
 * ranges of `range_size` bytes each.  Returns the length of the whole list
 * once it is known to be present and whole, -1 after its garbled text.
 */
static int dissect_filter_list(tvbuff_t *tvb, proto_tree *tree, int off, int range_size)
{
    gint remaining = tvb_length_remaining(tvb, off);
    if (remaining < 2)
        return garbled(tvb, tree, off);

    int list_len = tvb_get_ntohs(tvb, off);
    proto_tree_add_uint(tree, hf_btbnep_pset_list_len, tvb, off, 2, list_len);
    if (remaining < list_len + 2 || list_len % range_size != 0)
        return garbled(tvb, tree, off + 2);
    return list_len;
}

/* Filter Net Type Set: ranges of start and end network protocol type (2 + 2). */
static int dissect_ctr_pset(tvbuff_t *tvb, proto_tree *tree, int off)
{
    int list_len = dissect_filter_list(tvb, tree, off, 4);
    if (list_len < 0)
        return -1;

    for (int walked = 0; walked < list_len; walked += 4) {
        int at = off + 2 + walked;
        proto_tree_add_text(tree, tvb, at, 4, "Allowed Protocol Range: 0x%x - 0x%x", tvb_get_ntohs(tvb, at),
                            tvb_get_ntohs(tvb, at + 2));
    }
    return list_len + 2;
}

/* Multicast Addr. Set: ranges of start and end multicast address (6 + 6). */
static int dissect_ctr_mset(tvbuff_t *tvb, proto_tree *tree, int off)
{
    int list_len = dissect_filter_list(tvb, tree, off, 12);
    if (list_len < 0)
        return -1;

    for (int walked = 0; walked < list_len; walked += 12) {
        int at = off + 2 + walked;
        /* ether_to_str hands out rotating buffers: keep each text in its own 32-byte copy. */
        char start[32];
        char end[32];
        g_snprintf(start, sizeof start, "%s", ether_to_str(tvb_get_ptr(tvb, at, 6)));
        g_snprintf(end, sizeof end, "%s", ether_to_str(tvb_get_ptr(tvb, at + 6, 6)));
        proto_tree_add_text(tree, tvb, at, 12, "Allowed Multicast Range: %s - %s", start, end);
    }
    return list_len + 2;
}

typedef int (*control_decoder_t)(tvbuff_t *tvb, proto_tree *tree, int off);

/* Content decoders by control type. */
static const control_decoder_t control_decoders[] = {
    dissect_ctr_err, dissect_ctr_conreq, dissect_ctr_conres, dissect_ctr_pset,
    dissect_ctr_pres, dissect_ctr_mset, dissect_ctr_mres,
};

/*
 * Control type and content at `off`, in a control packet or a control
 * extension header.  Returns the bytes consumed, or -1.
 */
static int dissect_type_control(tvbuff_t *tvb, proto_tree *tree, int off)
{
    if (tvb_length_remaining(tvb, off) == 0) {
        proto_tree_add_text(tree, tvb, off, 0, "Garbled Compressed Command Packet");
        return -1;
    }

    proto_item *ti = proto_tree_add_item(tree, hf_btbnep_cmd_type, tvb, off, 1, FALSE);
    proto_tree *st = proto_item_add_subtree(ti, ett_btbnep_cmd);
    guint8 control_type = tvb_get_guint8(tvb, off);

    int size = -1;
    if (control_type < array_length(control_decoders))
        size = control_decoders[control_type](tvb, st, off + 1);
    if (size < 0)
        return -1;

    proto_item_set_len(ti, size + 1);
    return size + 1;
}

/* ---- Ethernet packet type headers ---- */

/* Where the header of an Ethernet-carrying packet type holds what; -1 for absent. */
struct eth_header_layout {
    int size;
    int dst_at;
    int src_at;
    int proto_at;
    const char *garbled_text;
};

static const eth_header_layout ethfull_layout = {14, 0, 6, 12, "Garbled General Ethernet Packet Type Header"};
static const eth_header_layout eth_layout = {2, -1, -1, 0, "Garbled Compressed Ethernet Packet Type Header"};
static const eth_header_layout ethsrc_layout = {8, -1, 0, 6,
                                                "Garbled Compressed Ethernet Source only Packet Type Header"};
static const eth_header_layout ethdst_layout = {8, 0, -1, 6,
                                                "Garbled Compressed Ethernet Destination only Packet Type Header"};

/*
 * Shows the header at `off` and takes into `eth` what it carries; a header
 * that does not fit shows its garbled text and leaves `eth` alone.
 */
static int dissect_eth_header(tvbuff_t *tvb, proto_tree *tree, int off, ethhdr *eth, const eth_header_layout &l)
{
    gint remaining = tvb_length_remaining(tvb, off);
    if (remaining < l.size) {
        proto_tree_add_text(tree, tvb, off, remaining, "%s", l.garbled_text);
        return -1;
    }

    if (l.dst_at >= 0) {
        proto_tree_add_item(tree, hf_btbnep_dst, tvb, off + l.dst_at, 6, FALSE);
        tvb_memcpy(tvb, eth->h_dest, off + l.dst_at, 6);
    }
    if (l.src_at >= 0) {
        proto_tree_add_item(tree, hf_btbnep_src, tvb, off + l.src_at, 6, FALSE);
        tvb_memcpy(tvb, eth->h_source, off + l.src_at, 6);
    }
    proto_tree_add_item(tree, hf_btbnep_proto, tvb, off + l.proto_at, 2, FALSE);
    eth->h_proto = tvb_get_ntohs(tvb, off + l.proto_at);
    return l.size;
}

static int dissect_type_ethfull(tvbuff_t *tvb, proto_tree *tree, int off, ethhdr *eth)
{
    return dissect_eth_header(tvb, tree, off, eth, ethfull_layout);
}

static int dissect_type_eth(tvbuff_t *tvb, proto_tree *tree, int off, ethhdr *eth)
{
    return dissect_eth_header(tvb, tree, off, eth, eth_layout);
}

static int dissect_type_ethsrc(tvbuff_t *tvb, proto_tree *tree, int off, ethhdr *eth)
{
    return dissect_eth_header(tvb, tree, off, eth, ethsrc_layout);
}

static int dissect_type_ethdst(tvbuff_t *tvb, proto_tree *tree, int off, ethhdr *eth)
{
    return dissect_eth_header(tvb, tree, off, eth, ethdst_layout);
}

/* ---- extension headers ---- */

/*
 * Captured bytes from `off`.  Extension lengths can carry the chain past the
 * end of the packet; there no byte is left.
 */
static gint bytes_left(tvbuff_t *tvb, int off)
{
    return off >= (gint)tvb_length(tvb) ? 0 : tvb_length_remaining(tvb, off);
}

/* One extension header at `off`; returns its whole size (length + 2), or -1. */
static int dissect_extension(tvbuff_t *tvb, proto_tree *tree, int off)
{
    gint remaining = bytes_left(tvb, off);
    if (remaining < 2) {
        proto_tree_add_text(tree, tvb, off, remaining, "Garbled Extension Header");
        return -1;
    }

    guint8 first = tvb_get_guint8(tvb, off);
    proto_item *ti = proto_tree_add_text(tree, tvb, off, 1, "Extension header");
    proto_tree *st = proto_item_add_subtree(ti, ett_btbnep_exthdr);
    proto_tree_add_item(st, hf_btbnep_exthdr_type, tvb, off, 1, FALSE);
    proto_tree_add_item(st, hf_btbnep_exthdr_extflag, tvb, off, 1, FALSE);
    proto_tree_add_item(st, hf_btbnep_exthdr_len, tvb, off + 1, 1, FALSE);

    int len = tvb_get_guint8(tvb, off + 1);
    proto_item_set_len(ti, len + 2);

    int ext_type = first & 0x7F;
    if (ext_type != 0) {
        proto_item_append_text(ti, " (Unknown Extension type 0x%x)", ext_type);
        return len + 2;
    }

    /* The control content is read as far as its own layout goes, whatever the length says. */
    int size = dissect_type_control(tvb, st, off + 2);
    proto_item_append_text(ti, " (Command extension)");
    return size < 0 ? -1 : len + 2;
}

/* ---- the rebuilt Ethernet frame ---- */

/* The first six bytes of a link-layer address; zeros where the address is shorter. */
static void copy_link_address(guint8 *to, const address *addr)
{
    memset(to, 0, 6);
    if (addr->data != NULL && addr->len > 0)
        memcpy(to, addr->data, addr->len < 6 ? addr->len : 6);
}

/*
 * The rebuilt frame can lead back to BNEP (an Ethernet type of 0xB123 carries
 * HCI packets again, and with them L2CAP and BNEP), each level copying what
 * is left of the packet.  At most this many rebuilt frames are decoded one
 * inside the other; a deeper BNEP packet shows its header only.
 */
#define BNEP_MAX_NESTING 8

static int bnep_nesting = 0;

/* Counts one level of nesting for as long as the Ethernet decoder runs; the host puts it back on a bounds failure. */
struct nesting_level {
    nesting_level() { ++bnep_nesting; }
    ~nesting_level() { --bnep_nesting; }
    nesting_level(const nesting_level &) = delete;
    nesting_level &operator=(const nesting_level &) = delete;
};

/*
 * Builds an Ethernet II frame from `eth` and the bytes from `off` to the end,
 * shows it as "BNEP/Ethernet" and hands it to the Ethernet decoder.  The
 * frame's memory belongs to the new buffer, which frees it with g_free.
 */
static void hand_off_ethernet(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, proto_tree *st, int off,
                              const ethhdr *eth)
{
    /* Raises when the extension headers ran past the end: no frame then. */
    gint payload_len = tvb_length_remaining(tvb, off);

    if (bnep_nesting >= BNEP_MAX_NESTING) {
        proto_tree_add_text(st, tvb, off, payload_len, "Ethernet payload not decoded: more than %d nested BNEP packets",
                            BNEP_MAX_NESTING);
        return;
    }

    guint frame_len = (guint)payload_len + ETH_HEADER_LEN;
    guint8 *frame = (guint8 *)g_malloc(frame_len);
    memcpy(frame, eth->h_dest, 6);
    memcpy(frame + 6, eth->h_source, 6);
    frame[12] = (guint8)(eth->h_proto >> 8);
    frame[13] = (guint8)(eth->h_proto & 0xFF);
    tvb_memcpy(tvb, frame + ETH_HEADER_LEN, off, payload_len);

    tvbuff_t *eth_tvb = tvb_new_real_data(frame, frame_len, (gint)frame_len);
    tvb_set_free_cb(eth_tvb, g_free);
    tvb_set_child_real_data_tvbuff(tvb, eth_tvb);
    add_new_data_source(pinfo, eth_tvb, "BNEP/Ethernet");

    nesting_level level;
    call_dissector(eth_handle, eth_tvb, pinfo, tree);
}

/* ---- the packet ---- */

static void dissect_btbnep(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, "BNEP");
    if (check_col(pinfo->cinfo, COL_INFO)) {
        col_clear(pinfo->cinfo, COL_INFO);
        bt_info_direction(pinfo);
    }

    if (tvb_length_remaining(tvb, 0) <= 0)
        return;

    ethhdr eth;
    copy_link_address(eth.h_dest, &pinfo->dl_dst);
    copy_link_address(eth.h_source, &pinfo->dl_src);
    eth.h_proto = 0;

    proto_item *ti = proto_tree_add_item(tree, proto_btbnep, tvb, 0, -1, FALSE);
    proto_tree *st = proto_item_add_subtree(ti, ett_btbnep);
    proto_item *ti_type = proto_tree_add_text(st, tvb, 0, 1, "Type: ");
    proto_tree *st_type = proto_item_add_subtree(ti_type, ett_btbnep);
    proto_tree_add_item(st_type, hf_btbnep_type, tvb, 0, 1, FALSE);
    proto_tree_add_item(st_type, hf_btbnep_extflag, tvb, 0, 1, FALSE);

    guint8 first = tvb_get_guint8(tvb, 0);
    int type = first & 0x7F;
    int extflag = (first & 0x80) ? 1 : 0;
    const char *name = val_to_str(type, vs_type, "(Unknown)");

    if (check_col(pinfo->cinfo, COL_INFO))
        col_append_str(pinfo->cinfo, COL_INFO, name);
    proto_item_append_text(ti, " (%s)", name);
    proto_item_append_text(ti_type, "%s (0x%x), Extension flag: %d", name, type, extflag);

    int hdr_size;
    switch (type) {
    case 0:
        hdr_size = dissect_type_ethfull(tvb, st, 1, &eth);
        break;
    case 1:
        hdr_size = dissect_type_control(tvb, st, 1);
        break;
    case 2:
        hdr_size = dissect_type_eth(tvb, st, 1, &eth);
        break;
    case 3:
        hdr_size = dissect_type_ethsrc(tvb, st, 1, &eth);
        break;
    case 4:
        hdr_size = dissect_type_ethdst(tvb, st, 1, &eth);
        break;
    default:
        hdr_size = -1;
        break;
    }
    if (hdr_size < 0)
        return;

    /* Every extension header is at least 2 bytes long, so the walk always moves on. */
    int offset = 1 + hdr_size;
    int more = extflag;
    while (more) {
        int ext_size = dissect_extension(tvb, st, offset);
        if (ext_size < 0)
            break;
        more = (tvb_get_guint8(tvb, offset) & 0x80) ? 1 : 0;
        offset += ext_size;
    }

    if (eth.h_proto != 0)
        hand_off_ethernet(tvb, pinfo, tree, st, offset, &eth);
}

/* ---- registration ---- */

void proto_register_btbnep(void)
{
    proto_btbnep = proto_register_protocol("Bluetooth BNEP Packet", "BNEP", "btbnep");
    register_dissector("btbnep", dissect_btbnep, proto_btbnep);
    register_call_value(&bnep_nesting, sizeof bnep_nesting);
    proto_register_field_array(proto_btbnep, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
}

void proto_reg_handoff_btbnep(void)
{
    dissector_handle_t btbnep_handle = find_dissector("btbnep");
    dissector_add("btl2cap.psm", BTL2CAP_PSM_BNEP, btbnep_handle);
    eth_handle = find_dissector("eth");
}
