/*
 * Bluetooth HCI LE Meta event (code 0x3E): the subevent code, then each
 * subevent's parameters.  Part of the event decoder: its fields are
 * registered under the event decoder's protocol.
 */
#include "packet-bthci.h"

static int hf_bthci_evt_le_meta_subevent = -1;
static int hf_bthci_evt_le_params = -1;

static hf_register_info hf[] = {
    {&hf_bthci_evt_le_meta_subevent, {"Subevent Code", "bthci_evt.le_meta_subevent", FT_UINT8, BASE_HEX, NULL, 0x0, "LE Meta event subevent code", HFILL}},
    {&hf_bthci_evt_le_params, {"Event Parameter", "bthci_evt.params", FT_NONE, BASE_NONE, NULL, 0x0, "Event Parameter", HFILL}},
};

void bthci_evt_dissect_le_meta(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree,
                               [[maybe_unused]] proto_item *event_item)
{
    proto_tree_add_item(tree, hf_bthci_evt_le_meta_subevent, tvb, 2, 1, TRUE);
    if (tvb_length_remaining(tvb, 3) > 0)
        proto_tree_add_item(tree, hf_bthci_evt_le_params, tvb, 3, -1, TRUE);
}

void bthci_evt_le_register(int proto)
{
    proto_register_field_array(proto, hf, array_length(hf));
}
