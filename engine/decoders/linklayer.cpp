// The capture's link layer: Ethernet, H4 with or without a direction word,
// btsnoop's H1 and H4 records, and the Linux monitor format.  Every HCI
// packet reaches the Bluetooth demultiplexer (ethertype 0xB123) as one byte
// of direction and packet type followed by the packet, in a buffer shown as
// the data source "HCI" when the engine had to build it.
#include "engine/context.h"
#include "engine/linktypes.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace btd {

// Sorts each captured record by its link type in dissect_link_layer and brings the Bluetooth ones
// to a common form. The H4, H1 and monitor paths each work out a packet type and a direction,
// which hci_buffer packs into one byte ahead of a copy of the packet; hand_to_hci then passes the
// result on. Monitor records outside the command, event, ACL and SCO kinds end in
// dissect_monitor_note instead. register_link_layers has to run before any decoding, because the
// protocol, field and subtree indices stay at -1 until then.
void dissect_eth_link(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree);

namespace {

int proto_h4 = -1;
int hf_h4_direction = -1;
gint ett_h4 = -1;

int proto_btmon = -1;
int hf_btmon_index = -1;
int hf_btmon_opcode = -1;
int hf_btmon_text = -1;
gint ett_btmon = -1;

const value_string h4_direction_vals[] = {
    {0, "Sent"},
    {1, "Rcvd"},
    {0, nullptr},
};

// Record kinds of the Linux monitor format.
enum {
    MON_NEW_INDEX = 0,
    MON_DEL_INDEX = 1,
    // MON_COMMAND to MON_SCO_RX must stay consecutive: dissect_monitor tests them as a range and
    // uses the distance from MON_COMMAND as a table index.
    MON_COMMAND = 2,
    MON_EVENT = 3,
    MON_ACL_TX = 4,
    MON_ACL_RX = 5,
    MON_SCO_TX = 6,
    MON_SCO_RX = 7,
    MON_SYSTEM_NOTE = 12,
    MON_USER_LOGGING = 13,
};

// Names more kinds than are decoded: those outside 2 to 7 get a descriptive item but no HCI
// decoding. The null string ends the table, so the entry for 0 at the top is still found.
const value_string btmon_opcode_vals[] = {
    {0, "New Index"},
    {1, "Delete Index"},
    {2, "Command Packet"},
    {3, "Event Packet"},
    {4, "ACL Tx Packet"},
    {5, "ACL Rx Packet"},
    {6, "SCO Tx Packet"},
    {7, "SCO Rx Packet"},
    {8, "Open Index"},
    {9, "Close Index"},
    {10, "Index Info"},
    {11, "Vendor Diagnostic"},
    {12, "System Note"},
    {13, "User Logging"},
    {14, "Control Open"},
    {15, "Control Close"},
    {16, "Control Command"},
    {17, "Control Event"},
    {18, "ISO Tx Packet"},
    {19, "ISO Rx Packet"},
    {0, nullptr},
};

hf_register_info hf_h4[] = {
    {&hf_h4_direction,
     {"Direction", "hci_h4.direction", FT_UINT32, BASE_HEX, VALS(h4_direction_vals), 0, "HCI packet direction", HFILL}},
};

hf_register_info hf_btmon[] = {
    {&hf_btmon_index, {"Controller Index", "btmon.index", FT_UINT16, BASE_DEC, nullptr, 0, "Controller index", HFILL}},
    {&hf_btmon_opcode,
     {"Opcode", "btmon.opcode", FT_UINT16, BASE_DEC, VALS(btmon_opcode_vals), 0, "Kind of monitor record", HFILL}},
    {&hf_btmon_text, {"Text", "btmon.text", FT_STRINGZ, BASE_NONE, nullptr, 0, "Text of a note or log message", HFILL}},
};

gint* ett_h4s[] = {&ett_h4};
gint* ett_btmons[] = {&ett_btmon};

// The lookup runs on the first call and its result is kept for the rest of the process, so the
// table must be registered before the first packet is decoded.
dissector_table_t ethertype_table()
{
    static dissector_table_t t = find_dissector_table("ethertype");
    return t;
}

// Hands one HCI packet (with its direction/type byte) to the demultiplexer.
void hand_to_hci(tvbuff_t* hci, packet_info* pinfo, proto_tree* tree)
{
    // When no decoder registered for this ethertype takes the buffer, it is shown as plain data,
    // type byte included.
    if (!dissector_try_port(ethertype_table(), ETHERTYPE_BLUETOOTH_HCI, hci, pinfo, tree))
        call_dissector(data_handle(), hci, pinfo, tree);
}

// Builds the "HCI" buffer: the type byte with bit 7 set for sent packets,
// then `n` captured bytes of the packet from `p` (`reported` on the wire).
tvbuff_t* hci_buffer(packet_info* pinfo, guint8 type, bool sent, const guint8* p, gint n, gint reported)
{
    // One byte more than the packet, for the type byte. The memory belongs to the arena, so
    // nothing here frees it.
    guint8* buf = static_cast<guint8*>(g_ctx->arena.alloc(size_t(n) + 1, 1));
    // The mask clears whatever bit 7 held in the input, so it carries only the direction: type 2
    // becomes 0x82 when sent and 0x02 when received.
    buf[0] = guint8((type & 0x7F) | (sent ? 0x80 : 0));
    if (n > 0)
        std::memcpy(buf + 1, p, size_t(n));
    // Both lengths grow by the added byte, which keeps the gap of a cut-off capture: 10 bytes
    // captured of 20 become 11 of 21.
    tvbuff_t* t = tvb_new_real_data(buf, guint(n) + 1, reported + 1);
    add_new_data_source(pinfo, t, "HCI");
    return t;
}

// A buffer whose first byte is already the H4 type: copy it and set the direction bit.
[[gnu::noinline]] void dissect_h4_bytes(tvbuff_t* tvb, gint off, bool sent, packet_info* pinfo, proto_tree* tree)
{
    guint8 type = tvb_get_guint8(tvb, off);
    gint n = tvb_length_remaining(tvb, off + 1);
    const guint8* p = tvb_get_ptr(tvb, off + 1, n);
    tvbuff_t* hci = hci_buffer(pinfo, type, sent, p, n, tvb->reported_length - off - 1);
    hand_to_hci(hci, pinfo, tree);
}

[[gnu::noinline]] void dissect_h4_phdr(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree)
{
    g_ctx->current_proto = proto_h4;
    proto_item* ti = proto_tree_add_item(tree, proto_h4, tvb, 0, 4, FALSE);
    proto_tree* t = proto_item_add_subtree(ti, ett_h4);
    proto_tree_add_item(t, hf_h4_direction, tvb, 0, 4, FALSE);
    guint32 dir = tvb_get_ntohl(tvb, 0);
    dissect_h4_bytes(tvb, 4, (dir & 1) == 0, pinfo, tree);
}

// btsnoop datalink 1001: no type byte; flag bit 0 is the direction (1
// received), bit 1 tells command/event from data.
[[gnu::noinline]] void dissect_btsnoop_h1(const Record& rec, tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree)
{
    bool received = rec.flags & 1;
    bool control = rec.flags & 2;
    guint8 type = control ? (received ? 4 : 1) : 2;
    gint n = tvb_length_remaining(tvb, 0);
    tvbuff_t* hci = hci_buffer(pinfo, type, !received, tvb_get_ptr(tvb, 0, n), n, tvb->reported_length);
    hand_to_hci(hci, pinfo, tree);
}

const char* monitor_kind(guint16 opcode)
{
    // An opcode the table lacks still gets a name: 42 gives "Record type 42".
    return val_to_str(opcode, btmon_opcode_vals, "Record type %u");
}

// A monitor record that carries no HCI packet: one item naming its kind and
// controller index, with the text of notes and log messages.
void dissect_monitor_note(tvbuff_t* tvb, gint off, guint16 opcode, guint16 index, packet_info* pinfo,
                          proto_tree* tree, bool header_in_bytes)
{
    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, "MONITOR");
    if (check_col(pinfo->cinfo, COL_INFO)) {
        // Index 0xFFFF stands for no particular controller, so the column and the item's title
        // leave the number out.
        if (index == 0xFFFF)
            col_add_str(pinfo->cinfo, COL_INFO, monitor_kind(opcode));
        else
            col_add_fstr(pinfo->cinfo, COL_INFO, "%s (index %u)", monitor_kind(opcode), index);
    }
    proto_item* ti = proto_tree_add_item(tree, proto_btmon, tvb, 0, -1, FALSE);
    if (ti) {
        if (index == 0xFFFF)
            proto_item_append_text(ti, ": %s", monitor_kind(opcode));
        else
            proto_item_append_text(ti, ": %s, controller index %u", monitor_kind(opcode), index);
    }
    proto_tree* t = proto_item_add_subtree(ti, ett_btmon);
    if (header_in_bytes) {
        proto_tree_add_item(t, hf_btmon_index, tvb, 0, 2, FALSE);
        proto_tree_add_item(t, hf_btmon_opcode, tvb, 2, 2, FALSE);
    } else {
        // Here the index and opcode came from the record's flags, not the frame, so the items
        // carry the values but cover no bytes.
        proto_tree_add_uint(t, hf_btmon_index, tvb, 0, 0, index);
        proto_tree_add_uint(t, hf_btmon_opcode, tvb, 0, 0, opcode);
    }
    // Stays -1 for kinds without text, which skips the text item and the column text below.
    gint text_off = -1;
    if (opcode == MON_SYSTEM_NOTE) {
        text_off = off;
    } else if (opcode == MON_USER_LOGGING) {
        // priority (1), identifier length (1), identifier, message
        guint8 ident_len = tvb_get_guint8(tvb, off + 1);
        // With off 4 and an identifier of 6 bytes, the message starts at 12.
        text_off = off + 2 + ident_len;
        if (ident_len) {
            const guint8* ip = tvb_get_ptr(tvb, off + 2, ident_len);
            // The precision bounds the print to the identifier's own length, since a terminating
            // zero is not certain.
            proto_tree_add_text(t, tvb, off + 2, ident_len, "Identifier: %.*s", int(ident_len),
                                reinterpret_cast<const char*>(ip));
        }
    }
    if (text_off >= 0) {
        proto_tree_add_item(t, hf_btmon_text, tvb, text_off, -1, FALSE);
        if (check_col(pinfo->cinfo, COL_INFO)) {
            gint n = tvb_length_remaining(tvb, text_off);
            const guint8* p = tvb_get_ptr(tvb, text_off, n);
            // The text ends at the first zero byte, or at the end of the captured bytes when there
            // is none; the column then gets a copy cut to that length.
            const void* z = std::memchr(p, 0, size_t(n));
            gint tl = z ? gint(static_cast<const guint8*>(z) - p) : n;
            char* s = g_ctx->arena.strdup(reinterpret_cast<const char*>(p), size_t(tl));
            col_append_str(pinfo->cinfo, COL_INFO, ": ");
            col_append_str(pinfo->cinfo, COL_INFO, s);
        }
    }
}

[[gnu::noinline]] void dissect_monitor(tvbuff_t* tvb, gint off, guint16 opcode, guint16 index, packet_info* pinfo, proto_tree* tree,
                     bool header_in_bytes)
{
    static const struct {
        guint8 type;
        bool sent;
    } packets[] = {{1, true}, {4, false}, {2, true}, {2, false}, {3, true}, {3, false}};
    if (opcode >= MON_COMMAND && opcode <= MON_SCO_RX) {
        if (header_in_bytes) {
            proto_item* ti = proto_tree_add_item(tree, proto_btmon, tvb, 0, 4, FALSE);
            proto_tree* t = proto_item_add_subtree(ti, ett_btmon);
            proto_tree_add_item(t, hf_btmon_index, tvb, 0, 2, FALSE);
            proto_tree_add_item(t, hf_btmon_opcode, tvb, 2, 2, FALSE);
        }
        const auto& k = packets[opcode - MON_COMMAND];
        gint n = tvb_length_remaining(tvb, off);
        tvbuff_t* hci = hci_buffer(pinfo, k.type, k.sent, tvb_get_ptr(tvb, off, n), n, tvb->reported_length - off);
        hand_to_hci(hci, pinfo, tree);
        return;
    }
    dissect_monitor_note(tvb, off, opcode, index, pinfo, tree, header_in_bytes);
}

void note_unknown_linktype(uint32_t linktype)
{
    // Remembers the types already reported for the whole process, so a capture full of one unknown
    // type warns once. The set has no lock, so calls must not overlap between threads.
    static std::set<uint32_t> seen;
    if (seen.insert(linktype).second)
        std::fprintf(stderr, "btdissect: link type %u is not decoded; its frames are shown as data\n", linktype);
}

// A record of a link type without a decoder: said once, shown as bytes.
[[gnu::noinline]] void dissect_unknown_link(uint32_t linktype, tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree)
{
    note_unknown_linktype(linktype);
    call_dissector(data_handle(), tvb, pinfo, tree);
}

} // namespace

// Each protocol is registered before its fields, because the field registration needs the
// protocol's index.
void register_link_layers()
{
    proto_h4 = proto_register_protocol("Bluetooth HCI H4 pseudo-header", "HCI_H4", "hci_h4");
    proto_register_field_array(proto_h4, hf_h4, int(array_length(hf_h4)));
    proto_register_subtree_array(ett_h4s, int(array_length(ett_h4s)));
    proto_btmon = proto_register_protocol("Bluetooth Linux Monitor", "MONITOR", "btmon");
    proto_register_field_array(proto_btmon, hf_btmon, int(array_length(hf_btmon)));
    proto_register_subtree_array(ett_btmons, int(array_length(ett_btmons)));
}

// Each link type's decoder out of line, so that this one is a choice of
// calls and saves no register.
void dissect_link_layer(const Record& rec, tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree)
{
    switch (rec.linktype) {
    case LINKTYPE_ETHERNET:
        dissect_eth_link(tvb, pinfo, tree);
        return;
    case LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR:
        dissect_h4_phdr(tvb, pinfo, tree);
        return;
    case LINKTYPE_BLUETOOTH_HCI_H4:
        // No direction word: a command always goes from host to controller
        // and an event the other way; data is taken as received.
        g_ctx->current_proto = proto_h4;
        dissect_h4_bytes(tvb, 0, tvb_get_guint8(tvb, 0) == 1, pinfo, tree);
        return;
    case LINKTYPE_BTSNOOP_H4:
        g_ctx->current_proto = proto_h4;
        dissect_h4_bytes(tvb, 0, (rec.flags & 1) == 0, pinfo, tree);
        return;
    case LINKTYPE_BTSNOOP_H1:
        g_ctx->current_proto = proto_h4;
        dissect_btsnoop_h1(rec, tvb, pinfo, tree);
        return;
    case LINKTYPE_BTSNOOP_MONITOR:
        g_ctx->current_proto = proto_btmon;
        dissect_monitor(tvb, 0, guint16(rec.flags & 0xFFFF), guint16(rec.flags >> 16), pinfo, tree, false);
        return;
    case LINKTYPE_BLUETOOTH_LINUX_MONITOR: {
        g_ctx->current_proto = proto_btmon;
        guint16 index = tvb_get_ntohs(tvb, 0);
        guint16 opcode = tvb_get_ntohs(tvb, 2);
        dissect_monitor(tvb, 4, opcode, index, pinfo, tree, true);
        return;
    }
    default:
        dissect_unknown_link(rec.linktype, tvb, pinfo, tree);
        return;
    }
}

} // namespace btd
