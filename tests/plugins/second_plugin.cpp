// A second plug-in: registers a decoder of its own and joins the L2CAP PSM
// table of the Bluetooth plug-in, which exists because every plug-in's
// registration runs before any plug-in's hand-off.
#include "host/packet.h"

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

PLUGIN_EXPORT const char version[] = "0.1.0";

static int proto_second = -1;
static int hf_second_byte = -1;

static hf_register_info hf[] = {
    {&hf_second_byte, {"First Byte", "second.byte", FT_UINT8, BASE_HEX, NULL, 0, "First byte of the payload", HFILL}},
};

static void dissect_second(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree)
{
    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, "SECOND");
    proto_item* ti = proto_tree_add_item(tree, proto_second, tvb, 0, -1, FALSE);
    proto_tree_add_item(ti, hf_second_byte, tvb, 0, 1, FALSE);
}

PLUGIN_EXPORT void plugin_init(void)
{
    proto_second = proto_register_protocol("Second Test Protocol", "SECOND", "second");
    register_dissector("second", dissect_second, proto_second);
    proto_register_field_array(proto_second, hf, 1);
}

PLUGIN_EXPORT void plugin_reg_handoff(void)
{
    dissector_add("btl2cap.psm", 0x1001, find_dissector("second"));
}
