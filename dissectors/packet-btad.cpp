/*
 * Advertising data: a sequence of AD structures, each a length byte (the
 * bytes that follow it), an AD type and the type's value; a length of zero
 * ends the significant part.
 */
#include "packet-btad.h"
#include "packet-bthci.h"

static int proto_btad = -1;
static int hf_btad_data = -1;

static hf_register_info hf[] = {
    {&hf_btad_data, {"Advertising Data", "btad.data", FT_BYTES, BASE_NONE, NULL, 0x0, "AD structures", HFILL}},
};

void btad_dissect(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree, gint offset, gint length)
{
    proto_tree_add_item(tree, hf_btad_data, tvb, offset, length, TRUE);
}

void proto_register_btad(void)
{
    proto_btad = proto_register_protocol("Bluetooth Advertising Data", "AD", "btad");
    proto_register_field_array(proto_btad, hf, array_length(hf));
}
