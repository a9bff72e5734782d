/*
 * Bluetooth HCI capture header: one byte in front of every HCI packet,
 * bit 7 the direction (0 incoming, 1 outgoing), bits 6 to 0 the HCI packet
 * type (1 command, 2 ACL data, 3 SCO data, 4 event).  This unit also holds
 * the plug-in's entry points.
 */
#include "packet-bthci.h"

#include <cstdio>

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

PLUGIN_EXPORT const char version[] = "1.0.0";

static int proto_bthci = -1;
static int hf_bthci_type = -1;
static int hf_bthci_dir = -1;
static gint ett_bthci = -1;

static dissector_handle_t bthci_cmd_handle;
static dissector_handle_t btacl_handle;
static dissector_handle_t btsco_handle;
static dissector_handle_t bthci_evt_handle;

static const value_string bthci_type_vals[] = {
    {1, "HCI Command"},
    {2, "ACL Data"},
    {3, "SCO Data"},
    {4, "HCI Event"},
    {0, NULL},
};

static const value_string bthci_dir_vals[] = {
    {0, "Incomming"},
    {1, "Outgoing"},
    {0, NULL},
};

static hf_register_info hf[] = {
    {&hf_bthci_type, {"Type", "quarn.type", FT_UINT8, BASE_DEC, VALS(bthci_type_vals), 0x7F, "HCI Packet Type", HFILL}},
    {&hf_bthci_dir, {"Direction", "quarn.dir", FT_UINT8, BASE_DEC, VALS(bthci_dir_vals), 0x80, "HCI Packet Direction", HFILL}},
};

static gint *ett[] = {
    &ett_bthci,
};

/* ---- addresses ---- */

void _bda2str(char *str, const BD_ADDR *p)
{
    g_snprintf(str, 18, "%02x:%02x:%02x:%02x:%02x:%02x", p->bda[5], p->bda[4], p->bda[3], p->bda[2], p->bda[1],
             p->bda[0]);
}

char *bda2str(const BD_ADDR *bda)
{
    static char str[2][18];
    static int cur = 0;

    cur = cur ? 0 : 1;
    _bda2str(str[cur], bda);
    return str[cur];
}

/* ---- helpers shared by the HCI decoders ---- */

void bthci_append_le_address_kind(proto_item *item, tvbuff_t *tvb, gint addr_offset, guint8 address_type)
{
    if (!item)
        return;
    switch (address_type) {
    case 0x00:
        proto_item_append_text(item, " (Public)");
        return;
    case 0x02:
        proto_item_append_text(item, " (Public Identity)");
        return;
    case 0x03:
        proto_item_append_text(item, " (Random Static Identity)");
        return;
    case 0x01:
        break;
    case 0xFF:
        proto_item_append_text(item, " (Anonymous)");
        return;
    default:
        proto_item_append_text(item, " (Unknown address type 0x%02x)", address_type);
        return;
    }
    /* a random address: its two most significant bits say which kind */
    switch (tvb_get_guint8(tvb, addr_offset + 5) >> 6) {
    case 3:
        proto_item_append_text(item, " (Random static)");
        break;
    case 1:
        proto_item_append_text(item, " (Random resolvable private)");
        break;
    case 0:
        proto_item_append_text(item, " (Random non-resolvable private)");
        break;
    default:
        proto_item_append_text(item, " (Random, reserved kind)");
        break;
    }
}

proto_item *bthci_add_class_of_device(proto_tree *tree, int hf, tvbuff_t *tvb, gint offset)
{
    return proto_tree_add_item(tree, hf, tvb, offset, 3, TRUE);
}

/* ---- the demultiplexer ---- */

static const char *protocol_column_text(guint8 type)
{
    switch (type) {
    case 1:
        return "CMD";
    case 2:
        return "ACL";
    case 3:
        return "SCO";
    case 4:
        return "EVENT";
    default:
        return "unknown";
    }
}

static void dissect_bthci(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    guint8 header = tvb_get_guint8(tvb, 0);
    guint8 type = header & 0x7F;

    pinfo->p2p_dir = (header & 0x80) ? 0 : 1;

    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, protocol_column_text(type));
    if (check_col(pinfo->cinfo, COL_INFO)) {
        col_clear(pinfo->cinfo, COL_INFO);
        col_add_str(pinfo->cinfo, COL_INFO, pinfo->p2p_dir ? "-> " : "<- ");
    }

    tvbuff_t *next_tvb = tvb_new_subset(tvb, 1, -1, -1);

    proto_item *ti = proto_tree_add_item(tree, proto_bthci, tvb, 0, -1, FALSE);
    proto_tree *bthci_tree = proto_item_add_subtree(ti, ett_bthci);
    proto_tree_add_item(bthci_tree, hf_bthci_dir, tvb, 0, 1, FALSE);
    proto_tree_add_item(bthci_tree, hf_bthci_type, tvb, 0, 1, FALSE);

    switch (type) {
    case 1:
        call_dissector(bthci_cmd_handle, next_tvb, pinfo, tree);
        break;
    case 2:
        call_dissector(btacl_handle, next_tvb, pinfo, tree);
        break;
    case 3:
        call_dissector(btsco_handle, next_tvb, pinfo, tree);
        break;
    case 4:
        call_dissector(bthci_evt_handle, next_tvb, pinfo, tree);
        break;
    default:
        break;
    }
}

void proto_register_bthci(void)
{
    proto_bthci = proto_register_protocol("Bluetooth HCI Packet", "HCI", "bthci");
    proto_register_field_array(proto_bthci, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
}

void proto_reg_handoff_bthci(void)
{
    bthci_cmd_handle = find_dissector("bthci_cmd");
    btacl_handle = find_dissector("btacl");
    btsco_handle = find_dissector("btsco");
    bthci_evt_handle = find_dissector("bthci_evt");

    dissector_handle_t bthci_handle = create_dissector_handle(dissect_bthci, proto_bthci);
    dissector_add("ethertype", 0xB123, bthci_handle);
}

/* ---- plug-in entry points ---- */

PLUGIN_EXPORT void plugin_init(void)
{
    proto_register_bthci();
    proto_register_bthci_cmd();
    proto_register_bthci_evt();
    proto_register_btacl();
    proto_register_btsco();
    proto_register_btl2cap();
    proto_register_btbnep();
    proto_register_btrfcomm();
    proto_register_btsdp();
    proto_register_btad();
    proto_register_btatt();
    proto_register_btsmp();
}

PLUGIN_EXPORT void plugin_reg_handoff(void)
{
    proto_reg_handoff_bthci();
    proto_reg_handoff_bthci_evt();
    proto_reg_handoff_bthci_cmd();
    proto_reg_handoff_btacl();
    proto_reg_handoff_btsco();
    proto_reg_handoff_btl2cap();
    proto_reg_handoff_btbnep();
    proto_reg_handoff_btrfcomm();
    proto_reg_handoff_btsdp();
    proto_reg_handoff_btatt();
    proto_reg_handoff_btsmp();
}
