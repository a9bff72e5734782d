// PPP in HDLC-like framing, as cut from a byte stream between flags and
// unescaped: address (0xFF) and control (0x03) unless compressed, protocol
// (1 or 2 bytes), information, and the 16-bit frame check sequence
// (transmitted least significant byte first).
#include "engine/context.h"

namespace btd {
namespace {

int proto_ppp = -1;
int hf_ppp_address = -1;
int hf_ppp_control = -1;
int hf_ppp_protocol = -1;
int hf_ppp_fcs = -1;
gint ett_ppp = -1;

const value_string ppp_protocol_vals[] = {
    {0x0021, "Internet Protocol version 4"},
    {0x002B, "Novell IPX"},
    {0x002D, "Van Jacobson Compressed TCP/IP"},
    {0x002F, "Van Jacobson Uncompressed TCP/IP"},
    {0x0031, "Bridging PDU"},
    {0x003D, "Multi-Link"},
    {0x0057, "Internet Protocol version 6"},
    {0x00FD, "Compressed datagram"},
    {0x8021, "Internet Protocol Control Protocol"},
    {0x802B, "Novell IPX Control Protocol"},
    {0x8031, "Bridging Control Protocol"},
    {0x8057, "IPv6 Control Protocol"},
    {0x80FD, "Compression Control Protocol"},
    {0xC021, "Link Control Protocol"},
    {0xC023, "Password Authentication Protocol"},
    {0xC025, "Link Quality Report"},
    {0xC223, "Challenge Handshake Authentication Protocol"},
    {0xC227, "Extensible Authentication Protocol"},
    {0, nullptr},
};

hf_register_info hf[] = {
    {&hf_ppp_address, {"Address", "ppp.address", FT_UINT8, BASE_HEX, nullptr, 0, "Address field", HFILL}},
    {&hf_ppp_control, {"Control", "ppp.control", FT_UINT8, BASE_HEX, nullptr, 0, "Control field", HFILL}},
    {&hf_ppp_protocol, {"Protocol", "ppp.protocol", FT_UINT16, BASE_HEX, VALS(ppp_protocol_vals), 0, "Protocol", HFILL}},
    {&hf_ppp_fcs, {"Frame check sequence", "ppp.fcs", FT_UINT16, BASE_HEX, nullptr, 0, "16-bit frame check sequence", HFILL}},
};

gint* ett[] = {&ett_ppp};

// FCS-16 (polynomial x^16 + x^12 + x^5 + 1, reflected), initial value 0xFFFF,
// eight bytes at a time ("slicing by eight"): t[k][x] is the remainder of
// the byte x followed by k zero bytes, so that the eight bytes of a word
// are looked up side by side and their remainders combined.
struct Fcs16Tables {
    guint16 t[8][256];
    constexpr Fcs16Tables() : t()
    {
        for (unsigned i = 0; i < 256; ++i) {
            unsigned fcs = i;
            for (int b = 0; b < 8; ++b)
                fcs = (fcs & 1) ? (fcs >> 1) ^ 0x8408 : fcs >> 1;
            t[0][i] = guint16(fcs);
        }
        for (unsigned k = 1; k < 8; ++k)
            for (unsigned i = 0; i < 256; ++i)
                t[k][i] = guint16((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    }
};
constexpr Fcs16Tables kFcs16;

guint16 fcs16(const guint8* p, gint n)
{
    const auto& t = kFcs16.t;
    unsigned fcs = 0xFFFF;
    gint i = 0;
    for (; i + 8 <= n; i += 8) {
        const guint8* q = p + i;
        unsigned lo = (fcs ^ q[0]) & 0xFF, hi = ((fcs >> 8) ^ q[1]) & 0xFF;
        fcs = t[7][lo] ^ t[6][hi] ^ t[5][q[2]] ^ t[4][q[3]] ^ t[3][q[4]] ^ t[2][q[5]] ^ t[1][q[6]] ^ t[0][q[7]];
    }
    for (; i < n; ++i)
        fcs = (fcs >> 8) ^ t[0][(fcs ^ p[i]) & 0xFF];
    return guint16(fcs);
}

void dissect_ppp_hdlc(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree)
{
    gint len = tvb_length_remaining(tvb, 0);
    proto_item* ti = proto_tree_add_item(tree, proto_ppp, tvb, 0, -1, FALSE);
    proto_tree* pt = proto_item_add_subtree(ti, ett_ppp);

    gint off = 0;
    if (tvb_get_guint8(tvb, 0) == 0xFF) {
        proto_tree_add_item(pt, hf_ppp_address, tvb, 0, 1, FALSE);
        proto_tree_add_item(pt, hf_ppp_control, tvb, 1, 1, FALSE);
        off = 2;
    }
    // A protocol whose first byte is odd is sent in one byte (compressed).
    gint plen = (tvb_get_guint8(tvb, off) & 1) ? 1 : 2;
    proto_item* pi = proto_tree_add_item(pt, hf_ppp_protocol, tvb, off, plen, FALSE);
    guint16 protocol = plen == 1 ? tvb_get_guint8(tvb, off) : tvb_get_ntohs(tvb, off);
    (void)pi;
    off += plen;
    if (ti)
        proto_item_append_text(ti, ", %s", val_to_str(protocol, ppp_protocol_vals, "protocol 0x%04x"));

    gint rest = len - off;
    if (rest < 2) {
        proto_tree_add_text(pt, tvb, off, rest, "Frame check sequence: missing");
        return;
    }
    if (rest > 2)
        call_dissector(data_handle(), tvb_new_subset(tvb, off, rest - 2, rest - 2), pinfo, pt);
    proto_item* fi = proto_tree_add_item(pt, hf_ppp_fcs, tvb, len - 2, 2, TRUE);
    // The check shows only in the item's text: without one, nothing to compute.
    if (!fi || fi->phantom)
        return;
    guint16 computed = guint16(~fcs16(tvb_get_ptr(tvb, 0, len - 2), len - 2));
    guint16 sent = tvb_get_letohs(tvb, len - 2);
    if (computed == sent)
        proto_item_append_text(fi, " [correct]");
    else
        proto_item_append_text(fi, " [incorrect, should be 0x%04x]", computed);
}

} // namespace

void register_ppp_protocol()
{
    proto_ppp = proto_register_protocol("PPP In HDLC-Like Framing", "PPP", "ppp");
    register_dissector("ppp_hdlc", dissect_ppp_hdlc, proto_ppp);
    proto_register_field_array(proto_ppp, hf, int(array_length(hf)));
    proto_register_subtree_array(ett, int(array_length(ett)));
}

} // namespace btd
