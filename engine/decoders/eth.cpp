// Ethernet II: destination (6), source (6), type (2, big-endian), payload.
// The payload goes to the "ethertype" table, or to "data" when no decoder
// is registered for the type.
#include "engine/context.h"
#include "engine/linktypes.h"
#include "engine/render.h"

#include <cstring>

const value_string etype_vals[] = {
    {0x0800, "IPv4"},
    {0x0806, "ARP"},
    {0x0842, "Wake-on-LAN"},
    {0x8035, "RARP"},
    {0x809B, "AppleTalk"},
    {0x80F3, "AARP"},
    {0x8100, "802.1Q Virtual LAN"},
    {0x8137, "IPX"},
    {0x86DD, "IPv6"},
    {0x8808, "Ethernet flow control"},
    {0x8847, "MPLS unicast"},
    {0x8848, "MPLS multicast"},
    {0x8863, "PPPoE Discovery"},
    {0x8864, "PPPoE Session"},
    {0x888E, "802.1X Authentication"},
    {0x88A8, "802.1ad Provider Bridge"},
    {0x88CC, "LLDP"},
    {0x88E5, "802.1AE MAC Security"},
    {0x88F7, "PTP"},
    {0xB123, "Bluetooth HCI"},
    {0, nullptr},
};

namespace btd {
namespace {

int proto_eth = -1;
int hf_eth_dst = -1;
int hf_eth_src = -1;
int hf_eth_type = -1;
gint ett_eth = -1;
dissector_table_t ethertype_table;

hf_register_info hf[] = {
    {&hf_eth_dst, {"Destination", "eth.dst", FT_ETHER, BASE_NONE, nullptr, 0, "Destination Hardware Address", HFILL}},
    {&hf_eth_src, {"Source", "eth.src", FT_ETHER, BASE_NONE, nullptr, 0, "Source Hardware Address", HFILL}},
    {&hf_eth_type, {"Type", "eth.type", FT_UINT16, BASE_HEX, VALS(etype_vals), 0, "Ethernet type", HFILL}},
};

gint* ett[] = {&ett_eth};

// The last Ethernet type named, with its name and the name's length: the
// frames of a capture mostly share one type.  The engine decodes on one
// thread, as its frame context says.
struct TypeName {
    bool known = false;
    guint16 type = 0;
    const char* name = nullptr;
    size_t len = 0;
};
TypeName g_last_type;

// The info column of a link-layer Ethernet frame: the type's name, kept
// rather than copied when the table has it (the table's texts are static),
// else "Ethernet type 0x...." formatted into the column.
void set_type_info(column_info* cinfo, guint16 type)
{
    if (!g_last_type.known || g_last_type.type != type) {
        const char* name = value_text(type, etype_vals);
        if (!name) {
            col_add_str(cinfo, COL_INFO, val_to_str(type, etype_vals, "Ethernet type 0x%04x"));
            return;
        }
        g_last_type = {true, type, name, std::strlen(name)};
    }
    btd_col_keep(cinfo, COL_INFO, g_last_type.name, g_last_type.len);
}

// The Ethernet item with its ", Src: ..., Dst: ..." text and its three fields.
void add_eth_items(tvbuff_t* tvb, proto_tree* tree, const guint8* dst, const guint8* src)
{
    proto_item* ti = proto_tree_add_item(tree, proto_eth, tvb, 0, 14, FALSE);
    // A tree kept to some fields may leave the item out (a phantom): no text then.
    if (ti && !ti->phantom) {
        static const char src_label[] = ", Src: ", dst_label[] = ", Dst: ";
        constexpr size_t kLabel = sizeof src_label - 1, kAddress = 17;
        char* text = static_cast<char*>(g_ctx->arena.alloc(2 * (kLabel + kAddress) + 1, 1));
        char* p = text;
        std::memcpy(p, src_label, kLabel);
        p = put_ether(p + kLabel, src);
        std::memcpy(p, dst_label, kLabel);
        p = put_ether(p + kLabel, dst);
        *p = '\0';
        ti->appended = text;
        ti->appended_len = guint32(p - text);
    }
    proto_tree* et = proto_item_add_subtree(ti, ett_eth);
    proto_tree_add_item(et, hf_eth_dst, tvb, 0, 6, FALSE);
    proto_tree_add_item(et, hf_eth_src, tvb, 6, 6, FALSE);
    proto_tree_add_item(et, hf_eth_type, tvb, 12, 2, FALSE);
}

void dissect_eth_common(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree, bool link_layer)
{
    // One check covers the header: a short frame fails as the read of its
    // type would.
    tvb_ensure_bytes(tvb, 0, 14);
    const guint8* dst = tvb->data;
    const guint8* src = dst + 6;
    guint16 type = guint16(dst[12] << 8 | dst[13]);
    if (link_layer) {
        pinfo->dl_dst = {6, dst};
        pinfo->dl_src = {6, src};
        if (check_col(pinfo->cinfo, COL_PROTOCOL)) {
            col_set_str(pinfo->cinfo, COL_PROTOCOL, "ETH");
            set_type_info(pinfo->cinfo, type);
        }
    }
    if (tree)
        add_eth_items(tvb, tree, dst, src);

    tvbuff_t* payload = tvb_new_subset(tvb, 14, -1, -1);
    if (!dissector_try_port(ethertype_table, type, payload, pinfo, tree))
        call_dissector(data_handle(), payload, pinfo, tree);
}

void dissect_eth(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree)
{
    dissect_eth_common(tvb, pinfo, tree, false);
}

} // namespace

void register_eth_protocol()
{
    proto_eth = proto_register_protocol("Ethernet II", "ETH", "eth");
    register_dissector("eth", dissect_eth, proto_eth);
    ethertype_table = register_dissector_table("ethertype", "Ethernet type", FT_UINT16, BASE_HEX);
    proto_register_field_array(proto_eth, hf, int(array_length(hf)));
    proto_register_subtree_array(ett, int(array_length(ett)));
}

// Ethernet as the capture's link layer.
void dissect_eth_link(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree)
{
    g_ctx->current_proto = proto_eth;
    dissect_eth_common(tvb, pinfo, tree, true);
}

} // namespace btd
