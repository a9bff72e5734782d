/*
 * Bluetooth HCI SCO data packet: a 16-bit word with the connection handle
 * in bits 11-0, an 8-bit data total length, then the data.
 */
#include "packet-bthci.h"

// Field ids stay -1 until proto_register_btsco runs: the host writes the real ids through the
// pointers listed in hf and ett.
static int proto_btsco = -1;
static int hf_btsco_chandle = -1;
static int hf_btsco_length = -1;
static int hf_btsco_data = -1;

static gint ett_btsco = -1;

// TRUE reads the handle word little-endian: bytes 2A 20 give 0x202A, and the 0x0FFF mask in hf
// leaves handle 0x02A. The length -1 means up to the end of the buffer, so the data item covers
// the bytes from offset 3 on, whatever the length byte says.
static void dissect_btsco(tvbuff_t *tvb, packet_info *, proto_tree *tree)
{
    proto_item *ti = proto_tree_add_item(tree, proto_btsco, tvb, 0, -1, TRUE);
    proto_tree *btsco_tree = proto_item_add_subtree(ti, ett_btsco);
    proto_tree_add_item(btsco_tree, hf_btsco_chandle, tvb, 0, 2, TRUE);
    proto_tree_add_item(btsco_tree, hf_btsco_length, tvb, 2, 1, TRUE);
    proto_tree_add_item(btsco_tree, hf_btsco_data, tvb, 3, -1, TRUE);
}

static hf_register_info hf[] = {
    {&hf_btsco_chandle, {"Connection Handle", "btsco.chandle", FT_UINT16, BASE_HEX, NULL, 0x0FFF, "Connection Handle", HFILL}},
    {&hf_btsco_length, {"Data Total Length", "btsco.length", FT_UINT8, BASE_DEC, NULL, 0x0, "Data Total Length", HFILL}},
    {&hf_btsco_data, {"Data", "btsco.data", FT_NONE, BASE_NONE, NULL, 0x0, "Data", HFILL}},
};

static gint *ett[] = {
    &ett_btsco,
};

void proto_register_btsco(void)
{
    proto_btsco = proto_register_protocol("Bluetooth SCO Packet", "SCO", "btsco");
    register_dissector("btsco", dissect_btsco, proto_btsco);
    proto_register_field_array(proto_btsco, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
}

// Empty because dissect_bthci reaches this decoder by its registered name "btsco";
// plugin_reg_handoff still calls it, so the symbol must exist.
void proto_reg_handoff_btsco(void)
{
}
