// Field items as proto_tree_add_item and proto_tree_add_uint make them: the
// value read in either byte order, masked, shifted and sign-extended; the
// range kept; and the same in a tree of many items, which fills several of
// the frame's blocks (the item made when a block is full takes another way).
// Subsets made by the thousand cross blocks the same way.
#include "tests/support/harness.h"

#include "engine/engine.h"
#include "host/packet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

using namespace btd;

namespace {

int proto_treetest = -1;
int hf_u8, hf_u16, hf_u24, hf_u32, hf_i8, hf_i16, hf_i24, hf_i32;
int hf_nibble, hf_middle, hf_small_signed, hf_flag, hf_plain_bool, hf_top_bit, hf_upper_signed;
int hf_bytes, hf_label;

void ensure_protocol()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    test::Capture warm;
    static hf_register_info hf[] = {
        {&hf_u8, {"U8", "treetest.u8", FT_UINT8, BASE_HEX, nullptr, 0, "", HFILL}},
        {&hf_u16, {"U16", "treetest.u16", FT_UINT16, BASE_HEX, nullptr, 0, "", HFILL}},
        {&hf_u24, {"U24", "treetest.u24", FT_UINT24, BASE_HEX, nullptr, 0, "", HFILL}},
        {&hf_u32, {"U32", "treetest.u32", FT_UINT32, BASE_HEX, nullptr, 0, "", HFILL}},
        {&hf_i8, {"I8", "treetest.i8", FT_INT8, BASE_DEC, nullptr, 0, "", HFILL}},
        {&hf_i16, {"I16", "treetest.i16", FT_INT16, BASE_DEC, nullptr, 0, "", HFILL}},
        {&hf_i24, {"I24", "treetest.i24", FT_INT24, BASE_DEC, nullptr, 0, "", HFILL}},
        {&hf_i32, {"I32", "treetest.i32", FT_INT32, BASE_DEC, nullptr, 0, "", HFILL}},
        {&hf_nibble, {"Nibble", "treetest.nibble", FT_UINT8, BASE_HEX, nullptr, 0xF0, "", HFILL}},
        {&hf_middle, {"Middle", "treetest.middle", FT_UINT16, BASE_HEX, nullptr, 0x0FF0, "", HFILL}},
        {&hf_small_signed, {"Small", "treetest.small", FT_INT8, BASE_DEC, nullptr, 0x0E, "", HFILL}},
        {&hf_flag, {"Flag", "treetest.flag", FT_BOOLEAN, 8, nullptr, 0x04, "", HFILL}},
        {&hf_plain_bool, {"Bool", "treetest.bool", FT_BOOLEAN, 8, nullptr, 0, "", HFILL}},
        {&hf_top_bit, {"Top", "treetest.top", FT_UINT32, BASE_HEX, nullptr, 0x80000000, "", HFILL}},
        {&hf_upper_signed, {"Upper", "treetest.upper", FT_INT32, BASE_DEC, nullptr, 0xFFFF0000, "", HFILL}},
        {&hf_bytes, {"Bytes", "treetest.bytes", FT_BYTES, BASE_NONE, nullptr, 0, "", HFILL}},
        {&hf_label, {"Label", "treetest.label", FT_NONE, BASE_NONE, nullptr, 0, "", HFILL}},
    };
    proto_treetest = proto_register_protocol("Tree Test Protocol", "TREETEST", "treetest");
    proto_register_field_array(proto_treetest, hf, int(array_length(hf)));
}

struct Case {
    int* field;
    const char* bytes; // the item's bytes, placed one case after the other
    bool little_endian;
    gint length;       // -1: to the end of the case's bytes
    int64_t value;     // integers; for bytes and labels, the length kept
};

const Case kCases[] = {
    {&hf_u8, "ab", false, 1, 0xab},
    {&hf_u16, "12 34", false, 2, 0x1234},
    {&hf_u16, "12 34", true, 2, 0x3412},
    {&hf_u24, "12 34 56", false, 3, 0x123456},
    {&hf_u24, "12 34 56", true, 3, 0x563412},
    {&hf_u32, "12 34 56 78", false, 4, 0x12345678},
    {&hf_u32, "12 34 56 78", true, 4, 0x78563412},
    {&hf_u32, "fe dc", false, 2, 0xfedc},         // shorter than the type: the bytes given
    {&hf_u32, "fe dc", true, 2, 0xdcfe},
    {&hf_u16, "99", false, 0, 0},                 // no bytes, no value
    {&hf_u8, "01 02 03", false, -1, 0x01},        // longer than the type: its first bytes
    {&hf_i8, "ff", false, 1, -1},
    {&hf_i8, "7f", false, 1, 127},
    {&hf_i16, "ff fe", false, 2, -2},
    {&hf_i16, "fe ff", true, 2, -2},
    {&hf_i24, "ff ff fd", false, 3, -3},
    {&hf_i24, "00 00 80", true, 3, -8388608},
    {&hf_i32, "80 00 00 00", false, 4, INT32_MIN},
    {&hf_nibble, "ab", false, 1, 0xa},
    {&hf_middle, "12 34", false, 2, 0x23},
    {&hf_middle, "12 34", true, 2, 0x41},
    {&hf_small_signed, "0e", false, 1, -1},       // three bits 111
    {&hf_small_signed, "06", false, 1, 3},        // three bits 011
    {&hf_small_signed, "f1", false, 1, 0},
    {&hf_flag, "04", false, 1, 1},
    {&hf_flag, "fb", false, 1, 0},
    {&hf_plain_bool, "00", false, 1, 0},
    {&hf_plain_bool, "02", false, 1, 1},
    {&hf_top_bit, "80 00 00 00", false, 4, 1},
    {&hf_top_bit, "7f ff ff ff", false, 4, 0},
    {&hf_upper_signed, "ff fe 00 00", false, 4, -2},
    {&hf_upper_signed, "00 00 fe ff", true, 4, -2},
    {&hf_bytes, "01 02 03 04 05", false, -1, 5},
    {&hf_label, "aa bb", false, 2, 2},
};

// The frame: every case's bytes, `rounds` times over.
struct Layout {
    std::vector<uint8_t> bytes;
    std::vector<gint> offsets;
    std::vector<gint> sizes;
};

Layout lay_out(int rounds)
{
    Layout l;
    for (int r = 0; r < rounds; ++r)
        for (const Case& c : kCases) {
            std::vector<uint8_t> b = test::hex(c.bytes);
            l.offsets.push_back(gint(l.bytes.size()));
            l.sizes.push_back(gint(b.size()));
            l.bytes.insert(l.bytes.end(), b.begin(), b.end());
        }
    return l;
}

const Layout* g_layout = nullptr;

void add_cases(tvbuff_t* tvb, packet_info*, proto_tree* tree, void*)
{
    for (size_t i = 0; i < g_layout->offsets.size(); ++i) {
        const Case& c = kCases[i % array_length(kCases)];
        gint off = g_layout->offsets[i];
        // -1 would run to the end of the frame: the case's own bytes instead,
        // through a view that ends with them.
        if (c.length == -1) {
            tvbuff_t* sub = tvb_new_subset(tvb, off, g_layout->sizes[i], g_layout->sizes[i]);
            proto_tree_add_item(tree, *c.field, sub, 0, -1, c.little_endian);
        } else {
            proto_tree_add_item(tree, *c.field, tvb, off, c.length, c.little_endian);
        }
    }
}

// The items the decoder added: those after the frame's own item.
const proto_node* first_added(const FrameResult& r)
{
    const proto_node* frame = r.tree ? r.tree->first_child : nullptr;
    return frame ? frame->next : nullptr;
}

void check_items(const FrameResult& r, size_t count)
{
    ASSERT_NE(r.tree, nullptr);
    size_t i = 0;
    for (const proto_node* n = first_added(r); n; n = n->next, ++i) {
        ASSERT_LT(i, count);
        const Case& c = kCases[i % array_length(kCases)];
        SCOPED_TRACE("item " + std::to_string(i) + " (" + n->hfi->abbrev + " " + c.bytes + ")");
        EXPECT_EQ(n->hfi->id, *c.field);
        EXPECT_EQ(n->start, g_layout->offsets[i]);
        EXPECT_EQ(n->ds, 0);
        EXPECT_EQ(n->ett, -1);
        EXPECT_EQ(n->first_child, nullptr);
        if (n->hfi->type == FT_BYTES || n->hfi->type == FT_NONE) {
            EXPECT_EQ(n->length, c.value);
            EXPECT_EQ(n->bytes_len, n->hfi->type == FT_BYTES ? c.value : 0);
        } else {
            EXPECT_EQ(n->value, c.value);
            EXPECT_EQ(n->length, c.length == -1 ? g_layout->sizes[i] : c.length);
        }
    }
    EXPECT_EQ(i, count);
}

TEST(TreeItems, ValuesAsReadMaskedAndSignExtended)
{
    ensure_protocol();
    Layout l = lay_out(1);
    g_layout = &l;
    Record rec{l.bytes.data(), uint32_t(l.bytes.size()), uint32_t(l.bytes.size()), 0, 1, 0};
    Session s(false);
    FrameResult r = s.decode_with(s.add_frame(rec), rec, DecodeMode{true, true}, add_cases, nullptr);
    EXPECT_EQ(r.status, Status::Ok);
    check_items(r, l.offsets.size());
    s.end_frame();
}

// Thousands of items: many blocks' worth.
TEST(TreeItems, ATreeOfManyBlocks)
{
    ensure_protocol();
    Layout l = lay_out(400);
    g_layout = &l;
    Record rec{l.bytes.data(), uint32_t(l.bytes.size()), uint32_t(l.bytes.size()), 0, 1, 0};
    {
        Session s(false);
        for (int frame = 0; frame < 3; ++frame) {
            FrameResult r = s.decode_with(s.add_frame(rec), rec, DecodeMode{true, true}, add_cases, nullptr);
            EXPECT_EQ(r.status, Status::Ok);
            check_items(r, l.offsets.size());
        }
    }
}

// Every subset is whole whether it came from the block in use or from a new
// one: its bytes, lengths, place in the data source and parent, and no free
// routine.  Enough of them fill many blocks.
TEST(TreeItems, SubsetsAcrossManyBlocks)
{
    ensure_protocol();
    std::vector<uint8_t> bytes(64);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i);
    Record rec{bytes.data(), uint32_t(bytes.size()), uint32_t(bytes.size()) + 10, 0, 1, 0};
    {
        Session s(false);
        FrameResult r = s.decode_with(
            s.add_frame(rec), rec, DecodeMode{false, true},
            [](tvbuff_t* tvb, packet_info*, proto_tree*, void*) {
                tvbuff_t* outer = tvb_new_subset(tvb, 4, -1, -1);
                for (int i = 0; i < 20000; ++i) {
                    SCOPED_TRACE("subset " + std::to_string(i));
                    gint off = i % 50;
                    gint len = i % 3 == 0 ? -1 : i % 7;
                    tvbuff_t* sub = tvb_new_subset(outer, off, len, i % 3 == 1 ? -1 : 9);
                    gint captured = len == -1 ? outer->length - off : len;
                    if (i % 3 != 1 && captured > 9)
                        captured = 9;
                    ASSERT_EQ(sub->data, outer->data + off);
                    ASSERT_EQ(sub->data[0], uint8_t(4 + off));
                    ASSERT_EQ(sub->length, captured);
                    ASSERT_EQ(sub->reported_length,
                              i % 3 == 1 ? std::max(outer->reported_length - off, captured) : 9);
                    ASSERT_EQ(sub->ds_index, tvb->ds_index);
                    ASSERT_EQ(sub->ds_offset, 4 + off);
                    ASSERT_EQ(sub->real_parent, outer);
                    ASSERT_EQ(sub->free_cb, nullptr);
                    ASSERT_EQ(sub->next_child, nullptr);
                }
            },
            nullptr);
        EXPECT_EQ(r.status, Status::Ok);
        s.end_frame();
    }
}

// proto_tree_add_uint applies the field's mask and sign as an item read
// from the packet does.
TEST(TreeItems, GivenValuesAreMaskedAsReadOnes)
{
    ensure_protocol();
    struct Given {
        int* field;
        guint32 value;
        int64_t want;
    };
    static const Given given[] = {
        {&hf_u32, 0xdeadbeef, 0xdeadbeef}, {&hf_nibble, 0xab, 0xa},      {&hf_small_signed, 0x0e, -1},
        {&hf_flag, 0x04, 1},               {&hf_flag, 0x03, 0},          {&hf_i16, 0xfffe, -2},
        {&hf_i32, 0xffffffff, -1},         {&hf_upper_signed, 0x7fff0000, 0x7fff},
    };
    const uint8_t bytes[] = {0};
    Record rec{bytes, 1, 1, 0, 1, 0};
    Session s(false);
    FrameResult r = s.decode_with(
        s.add_frame(rec), rec, DecodeMode{true, true},
        [](tvbuff_t* tvb, packet_info*, proto_tree* tree, void*) {
            for (const Given& g : given)
                proto_tree_add_uint(tree, *g.field, tvb, 0, 1, g.value);
        },
        nullptr);
    size_t i = 0;
    for (const proto_node* n = first_added(r); n; n = n->next, ++i) {
        ASSERT_LT(i, array_length(given));
        EXPECT_EQ(n->value, given[i].want) << n->hfi->abbrev;
    }
    EXPECT_EQ(i, array_length(given));
}

} // namespace
