// Frames for the filter and statistics tests: a small protocol of our own,
// "flt", whose frames are tag-length-value items, one field per tag, so a
// test can put any kind of field, any number of times, at any depth.
//
//   tag 1  flt.u8     FT_UINT8, hex          tag 7   flt.name   FT_STRING
//   tag 2  flt.u16    FT_UINT16 (big-endian) tag 8   flt.namez  FT_STRINGZ
//   tag 3  flt.nib    FT_UINT8, mask 0xF0,   tag 9   flt.label  FT_NONE
//          and flt.flag FT_BOOLEAN, mask 0x01   tag 10  flt.mixed  FT_UINT8
//          from the same byte                tag 11  flt.mixed  FT_STRING
//   tag 4  flt.s8     FT_INT8                tag 12  fltsub, a protocol item
//   tag 5  flt.addr   FT_ETHER                       whose value is more TLVs
//   tag 6  flt.bytes  FT_BYTES
//
// A length that runs past the frame makes it malformed, as a decoder would.
#pragma once

#include "engine/engine.h"
#include "tests/support/harness.h"

#include <functional>
#include <string>
#include <vector>

namespace btd::test::tlv {

namespace detail {

inline int proto_flt = -1, proto_sub = -1;
inline int hf_u8 = -1, hf_u16 = -1, hf_nib = -1, hf_flag = -1, hf_s8 = -1, hf_addr = -1, hf_bytes = -1,
           hf_name = -1, hf_namez = -1, hf_label = -1, hf_mixed_num = -1, hf_mixed_text = -1;
inline gint ett_flt = -1, ett_sub = -1;

inline void add_tlvs(tvbuff_t* tvb, gint off, gint end, proto_tree* t)
{
    while (off < end) {
        guint8 tag = tvb_get_guint8(tvb, off);
        gint len = tvb_get_guint8(tvb, off + 1);
        off += 2;
        switch (tag) {
        case 1: proto_tree_add_item(t, hf_u8, tvb, off, 1, FALSE); break;
        case 2: proto_tree_add_item(t, hf_u16, tvb, off, 2, FALSE); break;
        case 3:
            proto_tree_add_item(t, hf_nib, tvb, off, 1, FALSE);
            proto_tree_add_item(t, hf_flag, tvb, off, 1, FALSE);
            break;
        case 4: proto_tree_add_item(t, hf_s8, tvb, off, 1, FALSE); break;
        case 5: proto_tree_add_item(t, hf_addr, tvb, off, 6, FALSE); break;
        case 6: proto_tree_add_item(t, hf_bytes, tvb, off, len, FALSE); break;
        case 7: proto_tree_add_item(t, hf_name, tvb, off, len, FALSE); break;
        case 8: proto_tree_add_item(t, hf_namez, tvb, off, len, FALSE); break;
        case 9: proto_tree_add_item(t, hf_label, tvb, off, len, FALSE); break;
        case 10: proto_tree_add_item(t, hf_mixed_num, tvb, off, 1, FALSE); break;
        case 11: proto_tree_add_item(t, hf_mixed_text, tvb, off, len, FALSE); break;
        case 12: {
            proto_item* ti = proto_tree_add_item(t, proto_sub, tvb, off, len, FALSE);
            add_tlvs(tvb, off, off + len, proto_item_add_subtree(ti, ett_sub));
            break;
        }
        default: break;
        }
        off += len;
    }
}

inline void dissect_flt(tvbuff_t* tvb, packet_info*, proto_tree* tree)
{
    proto_item* ti = proto_tree_add_item(tree, proto_flt, tvb, 0, -1, FALSE);
    add_tlvs(tvb, 0, gint(tvb_length(tvb)), proto_item_add_subtree(ti, ett_flt));
}

inline void entry(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree, void*)
{
    call_dissector(find_dissector("flt"), tvb, pinfo, tree);
}

} // namespace detail

// Registers "flt" and "fltsub" once (after the host's own protocols).
inline void register_protocol()
{
    using namespace detail;
    static bool done = false;
    if (done)
        return;
    done = true;
    engine_init();
    static hf_register_info hf[] = {
        {&hf_u8, {"Byte", "flt.u8", FT_UINT8, BASE_HEX, nullptr, 0, "", HFILL}},
        {&hf_u16, {"Word", "flt.u16", FT_UINT16, BASE_DEC, nullptr, 0, "", HFILL}},
        {&hf_nib, {"Nibble", "flt.nib", FT_UINT8, BASE_HEX, nullptr, 0xF0, "", HFILL}},
        {&hf_flag, {"Flag", "flt.flag", FT_BOOLEAN, 8, nullptr, 0x01, "", HFILL}},
        {&hf_s8, {"Signed", "flt.s8", FT_INT8, BASE_DEC, nullptr, 0, "", HFILL}},
        {&hf_addr, {"Address", "flt.addr", FT_ETHER, BASE_NONE, nullptr, 0, "", HFILL}},
        {&hf_bytes, {"Bytes", "flt.bytes", FT_BYTES, BASE_NONE, nullptr, 0, "", HFILL}},
        {&hf_name, {"Name", "flt.name", FT_STRING, BASE_NONE, nullptr, 0, "", HFILL}},
        {&hf_namez, {"Name Z", "flt.namez", FT_STRINGZ, BASE_NONE, nullptr, 0, "", HFILL}},
        {&hf_label, {"Label", "flt.label", FT_NONE, BASE_NONE, nullptr, 0, "", HFILL}},
        {&hf_mixed_num, {"Mixed", "flt.mixed", FT_UINT8, BASE_DEC, nullptr, 0, "", HFILL}},
        {&hf_mixed_text, {"Mixed", "flt.mixed", FT_STRING, BASE_NONE, nullptr, 0, "", HFILL}},
    };
    static gint* ett[] = {&ett_flt, &ett_sub};
    proto_flt = proto_register_protocol("Filter Test Protocol", "FLT", "flt");
    proto_sub = proto_register_protocol("Filter Test Subprotocol", "FLTSUB", "fltsub");
    proto_register_field_array(proto_flt, hf, int(array_length(hf)));
    proto_register_subtree_array(ett, int(array_length(ett)));
    register_dissector("flt", dissect_flt, proto_flt);
}

// Decodes each frame (hex TLVs) with a tree and hands the result to `visit`
// while it is valid.  Frame n is n-1 milliseconds after the first.
inline void decode_each(const std::vector<std::string>& frames, const std::function<void(const FrameResult&)>& visit)
{
    register_protocol();
    Session session(false);
    std::vector<std::vector<uint8_t>> bytes;
    for (const auto& f : frames)
        bytes.push_back(hex(f));
    for (size_t i = 0; i < bytes.size(); ++i) {
        Record rec;
        rec.data = bytes[i].data();
        rec.caplen = rec.len = uint32_t(bytes[i].size());
        rec.ts_usec = 1700000000LL * 1000000 + int64_t(i) * 1000;
        frame_data* fd = session.add_frame(rec);
        FrameResult r = session.decode_with(fd, rec, DecodeMode{true, true}, detail::entry, nullptr);
        visit(r);
        session.end_frame();
    }
}

} // namespace btd::test::tlv
