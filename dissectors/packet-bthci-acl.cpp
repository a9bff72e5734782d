/*
 * Bluetooth HCI ACL data packet: a 16-bit word with the connection handle
 * (bits 11-0), the packet boundary flag (bits 13-12) and the broadcast flag
 * (bits 15-14), a 16-bit data total length, then the data: a whole L2CAP
 * frame or a fragment of one.  Fragments are collected per connection
 * handle and direction until the L2CAP frame is complete; the complete frame
 * is handed to L2CAP as the data source "Reassembled L2CAP".  Packet boundary
 * flag 10 (first automatically-flushable packet) and 00 (first
 * non-automatically-flushable packet) both start a frame.
 */
#include "packet-btl2cap.h"
#include "packet-bthci.h"

#include <cstdio>
#include <cstring>

static int proto_btacl = -1;
static int hf_btacl_chandle = -1;
static int hf_btacl_pb_flag = -1;
static int hf_btacl_bc_flag = -1;
static int hf_btacl_length = -1;
static int hf_btacl_data = -1;

static gint ett_btacl = -1;

static dissector_handle_t btl2cap_handle;

static const value_string pb_flag_vals[] = {
    {1, "Continuing Fragment"},
    {2, "Start Fragment"},
    {0, NULL},
};

static const value_string bc_flag_vals[] = {
    {0, "Point-To-Point"},
    {1, "Active Broadcast"},
    {2, "Piconet Broadcast"},
    {0, NULL},
};

/* ---- reassembly ---- */

/* The largest L2CAP frame is 4 + 65535 bytes; the buffer has one byte to spare. */
#define L2CAP_MAX_FRAME 65540

/* An L2CAP frame being collected. */
typedef struct _l2cap_packet {
    guint8 data[L2CAP_MAX_FRAME];
    guint32 pkt_len;  /* expected length, basic header included; L2CAP_MAX_FRAME until known */
    guint32 rx_count; /* bytes received so far */
} l2cap_packet;

typedef struct _handle_info {
    guint16 handle; /* connection handle, 0x8000 set for outgoing packets */
    l2cap_packet *l2p;
} handle_info;

/* At most this many L2CAP frames can be in progress at one time, over all handles and both directions. */
#define MAX_HANDLES 20
static handle_info handle_table[MAX_HANDLES];

/*
 * A completed frame, attached to the frame that completed it: just the
 * frame's own bytes, in per-frame memory the host owns, so that it goes
 * with the frame's record (at once in a reading that keeps no records).
 */
typedef struct _l2cap_frame {
    guint32 pkt_len;
    guint8 *data; /* pkt_len bytes, in the same allocation */
} l2cap_frame;

static l2cap_packet *add_l2p(guint16 handle)
{
    for (handle_info &h : handle_table) {
        if (!h.l2p) {
            h.handle = handle;
            h.l2p = (l2cap_packet *)g_malloc(sizeof(l2cap_packet));
            return h.l2p;
        }
    }
    return NULL;
}

static l2cap_packet *get_l2p(guint16 handle)
{
    for (handle_info &h : handle_table)
        if (h.handle == handle && h.l2p)
            return h.l2p;
    return NULL;
}

static void del_l2p(guint16 handle, int do_free)
{
    p_state_learnt(proto_btacl, handle);
    for (handle_info &h : handle_table) {
        if (h.handle == handle) {
            if (do_free && h.l2p)
                g_free(h.l2p);
            h.handle = 0;
            h.l2p = NULL;
        }
    }
}

static void l2cap_defragment_init(void)
{
    for (handle_info &h : handle_table) {
        if (h.l2p)
            g_free(h.l2p);
        h.handle = 0;
        h.l2p = NULL;
    }
}

/* How deep the ACL call being made is nested in the frame's other ACL calls (1: the outermost). */
static int acl_depth;

/*
 * Moves a completed frame into a record of its own size, kept with `fd` for
 * the call's nesting depth, and releases the collection buffer.
 */
static l2cap_frame *keep_completed_frame(l2cap_packet *l2p, frame_data *fd)
{
    l2cap_frame *f = (l2cap_frame *)p_alloc_frame_memory(fd, sizeof(l2cap_frame) + l2p->pkt_len);
    *bt_nested_record(fd, proto_btacl, acl_depth, TRUE) = f;
    f->pkt_len = l2p->pkt_len;
    f->data = (guint8 *)(f + 1);
    memcpy(f->data, l2p->data, l2p->pkt_len);
    g_free(l2p);
    return f;
}

/* ---- the decoder ---- */

/* Packet boundary flags that start an L2CAP frame. */
static gboolean is_start(guint16 pb_flag)
{
    return pb_flag == 2 || pb_flag == 0;
}

/*
 * A start with flag 10 is a fragment unless its length is exactly the
 * frame's.  A start with flag 00 is one when its bytes hold less than the
 * whole frame: one that holds the frame (stray bytes after it included) is
 * handed on whole, as it always was.
 */
static gboolean is_fragment(tvbuff_t *tvb, guint16 pb_flag, guint16 length)
{
    switch (pb_flag) {
    case 1:
        return TRUE;
    case 2:
        if (length < 2)
            return TRUE;
        return tvb_get_letohs(tvb, 4) + 4 != length;
    case 0:
        if (tvb_length_remaining(tvb, 4) < 2)
            return TRUE;
        return tvb_get_letohs(tvb, 4) + 4 > tvb_length_remaining(tvb, 4);
    default:
        return FALSE;
    }
}

/*
 * First pass over a fragment: collects it under its key.  Returns the
 * completed frame, attached to this frame, or null when the frame is not
 * complete yet or was given up.
 */
static l2cap_frame *collect_fragment(tvbuff_t *tvb, packet_info *pinfo, guint16 pb_flag, guint16 length)
{
    guint16 key = tvb_get_letohs(tvb, 0) & 0x0FFF;
    if (pinfo->p2p_dir != 1)
        key |= 0x8000;

    l2cap_packet *l2p;
    if (is_start(pb_flag)) {
        if (check_col(pinfo->cinfo, COL_INFO))
            col_append_str(pinfo->cinfo, COL_INFO, " (Start Fragment)");
        if (get_l2p(key)) {
            fprintf(stderr, "Incomplete L2CAP packet detected: packet no. %d\n", (int)pinfo->fd->num);
            del_l2p(key, TRUE);
        }
        l2p = add_l2p(key);
        if (!l2p) {
            fprintf(stderr, "no more handles!\n");
            return NULL;
        }
        l2p->pkt_len = L2CAP_MAX_FRAME;
        l2p->rx_count = 0;
        tvb_memcpy(tvb, l2p->data, 4, length);
        l2p->rx_count = length;
    } else {
        p_state_used(proto_btacl, key);
        l2p = get_l2p(key);
        if (!l2p) {
            fprintf(stderr, "Cont. fragment without start detected!\n");
            return NULL;
        }
        /* pkt_len never exceeds the buffer, so this check keeps every copy inside it */
        if (l2p->rx_count + length > l2p->pkt_len) {
            fprintf(stderr, "Packet too long!\n");
            del_l2p(key, TRUE);
            return NULL;
        }
        tvb_memcpy(tvb, l2p->data + l2p->rx_count, 4, length);
        l2p->rx_count += length;
    }
    p_state_learnt(proto_btacl, key);

    if (l2p->rx_count >= 2)
        l2p->pkt_len = (guint32)(l2p->data[0] | (l2p->data[1] << 8)) + 4;

    if (l2p->rx_count > l2p->pkt_len) {
        fprintf(stderr, "Packet too long!\n");
        del_l2p(key, TRUE);
        return NULL;
    }
    if (l2p->rx_count < l2p->pkt_len) {
        if (pb_flag == 1 && check_col(pinfo->cinfo, COL_INFO))
            col_append_str(pinfo->cinfo, COL_INFO, " (Continuation Fragment)");
        return NULL;
    }

    if (check_col(pinfo->cinfo, COL_INFO))
        col_append_str(pinfo->cinfo, COL_INFO, " (End Fragment)");
    del_l2p(key, FALSE);
    return keep_completed_frame(l2p, pinfo->fd);
}

static void dissect_btacl(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    /* left however the call ends: on a bounds failure the host puts the depth back */
    struct nesting {
        nesting() { acl_depth++; }
        ~nesting() { acl_depth--; }
    } nested;
    proto_item *ti = proto_tree_add_item(tree, proto_btacl, tvb, 0, -1, TRUE);
    proto_tree *btacl_tree = proto_item_add_subtree(ti, ett_btacl);
    proto_tree_add_item(btacl_tree, hf_btacl_chandle, tvb, 0, 2, TRUE);
    proto_item *pb_item = proto_tree_add_item(btacl_tree, hf_btacl_pb_flag, tvb, 0, 2, TRUE);
    proto_tree_add_item(btacl_tree, hf_btacl_bc_flag, tvb, 0, 2, TRUE);
    proto_tree_add_item(btacl_tree, hf_btacl_length, tvb, 2, 2, TRUE);

    guint16 length = tvb_get_letohs(tvb, 2);
    guint16 pb_flag = (tvb_get_letohs(tvb, 0) & 0x3000) >> 12;
    /* the value table keeps its two rows; flag 00 is named beside it */
    if (pb_flag == 0)
        proto_item_append_text(pb_item, " [first non-automatically-flushable]");
    btl2cap_set_acl_handle(tvb_get_letohs(tvb, 0) & 0x0FFF);

    if (!is_fragment(tvb, pb_flag, length)) {
        tvbuff_t *next_tvb = tvb_new_subset(tvb, 4, -1, -1);
        call_dissector(btl2cap_handle, next_tvb, pinfo, tree);
        return;
    }

    proto_tree_add_item(btacl_tree, hf_btacl_data, tvb, 4, -1, TRUE);
    /* past the deepest nesting kept, fragments are not collected, on any pass */
    if (acl_depth > BT_NESTED_MAX)
        return;

    l2cap_frame *f;
    if (pinfo->fd->flags.visited) {
        void **place = bt_nested_record(pinfo->fd, proto_btacl, acl_depth, FALSE);
        f = place ? (l2cap_frame *)*place : NULL;
    } else {
        f = collect_fragment(tvb, pinfo, pb_flag, length);
    }
    if (!f)
        return;

    tvbuff_t *next_tvb = tvb_new_real_data(f->data, f->pkt_len, f->pkt_len);
    tvb_set_child_real_data_tvbuff(tvb, next_tvb);
    add_new_data_source(pinfo, next_tvb, "Reassembled L2CAP");
    call_dissector(btl2cap_handle, next_tvb, pinfo, tree);
}

/* ---- registration ---- */

static hf_register_info hf[] = {
    {&hf_btacl_chandle, {"Connection Handle", "btacl.chandle", FT_UINT16, BASE_HEX, NULL, 0x0FFF, "Connection Handle", HFILL}},
    {&hf_btacl_pb_flag, {"PB Flag", "btacl.pb_flag", FT_UINT16, BASE_DEC, VALS(pb_flag_vals), 0x3000, "Packet Boundary Flag", HFILL}},
    {&hf_btacl_bc_flag, {"BC Flag", "btacl.bc_flag", FT_UINT16, BASE_DEC, VALS(bc_flag_vals), 0xC000, "Broadcast Flag", HFILL}},
    {&hf_btacl_length, {"Data Total Length", "btacl.length", FT_UINT16, BASE_DEC, NULL, 0x0, "Data Total Length", HFILL}},
    {&hf_btacl_data, {"Data", "btacl.data", FT_NONE, BASE_NONE, NULL, 0x0, "Data", HFILL}},
};

static gint *ett[] = {
    &ett_btacl,
};

void proto_register_btacl(void)
{
    proto_btacl = proto_register_protocol("Bluetooth ACL Packet", "ACL", "btacl");
    register_dissector("btacl", dissect_btacl, proto_btacl);
    register_call_value(&acl_depth, sizeof acl_depth);
    proto_register_field_array(proto_btacl, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
    register_init_routine(l2cap_defragment_init);
}

void proto_reg_handoff_btacl(void)
{
    btl2cap_handle = find_dissector("btl2cap");
}
