// The writers' memo of rendered items: a kept rendering is only ever given
// back for the same field, value, width and depth, and a writer that uses
// it writes what rendering each item afresh writes.

#include "tests/support/harness.h"

#include "engine/engine.h"
#include "engine/render.h"
#include "output/writers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int proto_memotest = -1;
int hf_code = -1, hf_kind = -1, hf_signed = -1, hf_flag = -1, hf_wide_flag = -1, hf_count = -1, hf_addr = -1;
int hf_label = -1, hf_long = -1;

const value_string code_vals[] = {{1, "One"}, {2, "\xB5-law"}, {3, "Caf\xE9"}, {0, nullptr}};

hf_register_info hf[] = {
    {&hf_code, {"Code", "memotest.code", FT_UINT8, BASE_HEX, VALS(code_vals), 0, "", HFILL}},
    {&hf_kind, {"Kind", "memotest.kind", FT_UINT16, BASE_HEX, VALS(code_vals), 0x0FF0, "", HFILL}},
    {&hf_signed, {"Offset", "memotest.offset", FT_INT8, BASE_DEC, nullptr, 0x70, "", HFILL}},
    {&hf_flag, {"Flag", "memotest.flag", FT_BOOLEAN, 8, nullptr, 0x04, "", HFILL}},
    // Width from the item's length.
    {&hf_wide_flag, {"Wide flag", "memotest.wide", FT_BOOLEAN, 0, nullptr, 0x01, "", HFILL}},
    {&hf_count, {"Count", "memotest.count", FT_UINT32, BASE_DEC, nullptr, 0, "", HFILL}},
    {&hf_addr, {"Address", "memotest.addr", FT_ETHER, BASE_NONE, nullptr, 0, "", HFILL}},
    {&hf_label, {"A label", "memotest.label", FT_NONE, BASE_NONE, nullptr, 0, "", HFILL}},
    {&hf_long,
     {"A field whose label is far longer than any kept rendering may be, so that its items are rendered each "
      "time and never kept, with the same text all the same",
      "memotest.long", FT_UINT8, BASE_DEC, nullptr, 0, "", HFILL}},
};

void ensure_registered()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    btd::test::Capture warm; // the host and the plug-in register first
    proto_memotest = proto_register_protocol("Memo Test Protocol", "MEMOTEST", "memotest");
    proto_register_field_array(proto_memotest, hf, int(sizeof hf / sizeof hf[0]));
}

proto_node item(int id, int64_t value, gint length = 1)
{
    proto_node n;
    n.hfi = btd::field_info(id);
    n.value = value;
    n.length = length;
    n.ds = 0;
    return n;
}

// Pieces as strings, for comparison.
struct ItemPieces {
    std::string before, after;
    bool operator==(const ItemPieces&) const = default;
};

// What the memo is asked to keep: the item's text, marked with a count of
// the renderings made, so that a kept one can be told from a new one.
struct Counting {
    int made = 0;
    std::string text(const proto_node& n)
    {
        std::string s;
        btd::render_item_text(&n, s);
        return s;
    }
    ItemPieces get(btd::ItemMemo& memo, const proto_node& n, int depth = 0);
};

ItemPieces Counting::get(btd::ItemMemo& memo, const proto_node& n, int depth)
{
    btd::ItemMemo::Key k;
    EXPECT_TRUE(btd::ItemMemo::key_of(&n, depth, k));
    auto p = memo.get(k, [&](btd::OutBuf& o) {
        ++made;
        std::string t = text(n);
        o.append(t.data(), t.size());
        size_t split = o.size();
        o.push_back('|');
        return split;
    });
    return {std::string(p.data, p.split), std::string(p.data + p.split, p.size - p.split)};
}

TEST(ItemMemo, KeptOnlyForTheSameFieldValueWidthAndDepth)
{
    ensure_registered();
    btd::ItemMemo memo(104);
    Counting c;
    proto_node code1 = item(hf_code, 1), code2 = item(hf_code, 2), kind1 = item(hf_kind, 1);
    EXPECT_EQ(c.get(memo, code1), (ItemPieces{"Code: One (0x01)", "|"}));
    EXPECT_EQ(c.get(memo, code1), (ItemPieces{"Code: One (0x01)", "|"}));
    EXPECT_EQ(c.made, 1) << "the second is kept";
    // Another value, another field with the same value, another depth: new renderings.
    EXPECT_EQ(c.get(memo, code2), (ItemPieces{"Code: \xC2\xB5-law (0x02)", "|"}));
    EXPECT_EQ(c.get(memo, kind1), (ItemPieces{"Kind: One (0x01)", "|"}));
    EXPECT_EQ(c.made, 3);
    c.get(memo, code1, 1);
    EXPECT_EQ(c.made, 4);
    // A boolean whose width comes from its length: one entry per width.
    proto_node wide1 = item(hf_wide_flag, 1, 1), wide2 = item(hf_wide_flag, 1, 2);
    c.get(memo, wide1);
    c.get(memo, wide2);
    c.get(memo, wide1);
    EXPECT_EQ(c.made, 6);
    // Addresses are keyed by their six bytes.
    const guint8 a[6] = {0, 0x11, 0x22, 0x33, 0x44, 0x55}, b[6] = {0, 0x11, 0x22, 0x33, 0x44, 0x56};
    proto_node addr_a = item(hf_addr, 0, 6), addr_b = item(hf_addr, 0, 6);
    addr_a.bytes = a;
    addr_b.bytes = b;
    addr_a.bytes_len = addr_b.bytes_len = 6;
    EXPECT_EQ(c.get(memo, addr_a).before, "Address: 00:11:22:33:44:55");
    EXPECT_EQ(c.get(memo, addr_b).before, "Address: 00:11:22:33:44:56");
    EXPECT_EQ(c.get(memo, addr_a).before, "Address: 00:11:22:33:44:55");
    EXPECT_EQ(c.made, 8);
    // Kept everything seen so far.
    int made = c.made;
    for (const proto_node* n : {&code1, &code2, &kind1, &wide1, &wide2, &addr_a, &addr_b})
        c.get(memo, *n);
    EXPECT_EQ(c.made, made);
}

TEST(ItemMemo, WhatIsNeverKept)
{
    ensure_registered();
    btd::ItemMemo memo(104);
    Counting c;
    // Longer than an entry: rendered each time, and whole.
    proto_node longer = item(hf_long, 7);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(c.get(memo, longer).before, c.text(longer));
    EXPECT_EQ(c.made, 2);
    // A field outside the registry, even at an address seen before.
    header_field_info own{"Own", "own", FT_UINT8, BASE_DEC, nullptr, 0, "", 0, -1};
    proto_node n;
    n.hfi = &own;
    n.value = 3;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(c.get(memo, n).before, "Own: 3");
    EXPECT_EQ(c.made, 4);
    // No key at all for items with a text of their own, strings, bytes, cut addresses.
    btd::ItemMemo::Key k;
    proto_node text = item(hf_code, 1);
    text.text = "Own text";
    text.text_len = 8;
    EXPECT_FALSE(btd::ItemMemo::key_of(&text, 0, k));
    proto_node cut = item(hf_addr, 0, 4);
    const guint8 four[4] = {1, 2, 3, 4};
    cut.bytes = four;
    cut.bytes_len = 4;
    EXPECT_FALSE(btd::ItemMemo::key_of(&cut, 0, k));
    proto_node none;
    EXPECT_FALSE(btd::ItemMemo::key_of(&none, 0, k));
    // A memo of no size keeps nothing.
    btd::ItemMemo empty(0);
    proto_node code = item(hf_code, 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(c.get(empty, code).before, "Code: One (0x01)");
    EXPECT_EQ(c.made, 6);
}

// Far more keys than entries, over two fields that share their values: every
// answer, kept or new, is the item's own rendering.
TEST(ItemMemo, CollisionsNeverMixRenderings)
{
    ensure_registered();
    btd::ItemMemo memo(104);
    Counting c;
    for (int round = 0; round < 3; ++round) {
        for (int64_t v = 0; v < 5000; v += round + 1) {
            for (int id : {hf_count, hf_code}) {
                proto_node n = item(id, v);
                ASSERT_EQ(c.get(memo, n, int(v % 3)).before, c.text(n)) << v;
            }
        }
    }
    EXPECT_LT(c.made, 3 * 2 * 5000);
}

std::string write_frames(const btd::OutputOptions& o, const proto_node* tree, int frames)
{
    std::string out = btd::test::written([&](std::FILE* mem) {
        btd::Writer w(mem, o);
        std::string err;
        EXPECT_TRUE(w.prepare(err));
        w.begin();
        for (int i = 0; i < frames; ++i) {
            btd::FrameView v;
            v.number = 1;
            v.protocol = "MEMO";
            v.info = "x";
            v.tree = tree;
            w.frame(v);
        }
        w.end();
    });
    return out;
}

// A frame with an item of each kind the memo keeps, some with appended text
// (one with bytes to escape), nested: written twice, the second frame (all
// kept) is the first (all new), and the first is every item rendered afresh.
TEST(ItemMemo, WritersGiveFreshRenderings)
{
    ensure_registered();
    const guint8 mac[6] = {0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb};
    std::vector<proto_node> nodes = {
        item(proto_memotest, 0, 20), item(hf_code, 3), item(hf_kind, 0x23, 2), item(hf_signed, -1),
        item(hf_flag, 1),           item(hf_flag, 0),  item(hf_wide_flag, 1, 2), item(hf_count, 123456),
        item(hf_addr, 0, 6),        item(hf_label, 0), item(hf_code, 9),         item(hf_long, 1),
        item(hf_code, 1), // with a text of its own, as a _format call gives
    };
    const char own[] = "Own \x01\"text\" \\ \xc3\xa9 \xff and a tab\t, long enough for two blocks";
    nodes[12].text = own;
    nodes[12].text_len = guint32(sizeof own - 1);
    nodes[12].appended = " (\"more\")";
    nodes[12].appended_len = 9;
    nodes[0].appended = ", Src: \"x\"\\y";
    nodes[0].appended_len = 12;
    nodes[8].bytes = mac;
    nodes[8].bytes_len = 6;
    nodes[9].appended = " \x01\xff";
    nodes[9].appended_len = 3;
    proto_node root;
    // The protocol item holds the rest; the label holds the last two.
    root.first_child = &nodes[0];
    nodes[0].first_child = &nodes[1];
    for (size_t i = 1; i + 1 < 10; ++i)
        nodes[i].next = &nodes[i + 1];
    nodes[9].first_child = &nodes[10];
    nodes[10].next = &nodes[11];
    nodes[11].next = &nodes[12];

    std::string fresh;
    for (size_t i = 0; i < nodes.size(); ++i) {
        int depth = i == 0 ? 0 : i < 10 ? 1 : 2; // the last three under the label
        fresh.append(size_t(depth) * 4, ' ');
        std::string bits;
        btd::render_item_bits(&nodes[i], bits);
        if (!bits.empty())
            fresh += bits + " = ";
        btd::render_item_text(&nodes[i], fresh);
        fresh += '\n';
    }
    EXPECT_NE(fresh.find("    .111 .... = Offset: -1\n"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("A label \\x01\\xff\n"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("        Own \\x01\"text\" \\\\ \xc3\xa9 \\xff and a tab\\x09, long"), std::string::npos) << fresh;

    btd::OutputOptions text;
    text.detail = true;
    std::string summary = "     1     0.000000 MEMO          0 x\n";
    std::string once = write_frames(text, &root, 1);
    EXPECT_EQ(once, summary + fresh + "\n");
    EXPECT_EQ(write_frames(text, &root, 2), once + once);

    for (btd::Format f : {btd::Format::Json, btd::Format::Ndjson}) {
        btd::OutputOptions json;
        json.format = f;
        std::string one = write_frames(json, &root, 1);
        std::string two = write_frames(json, &root, 2);
        // The second frame's object is the first one's.
        size_t open = one.find("{\"frame\"");
        size_t close = one.rfind('}');
        ASSERT_NE(open, std::string::npos);
        std::string object = one.substr(open, close + 1 - open);
        size_t first = two.find(object);
        ASSERT_NE(first, std::string::npos);
        EXPECT_NE(two.find(object, first + object.size()), std::string::npos);
        for (size_t i = 0; i < nodes.size(); ++i) {
            std::string t;
            btd::render_item_text(&nodes[i], t);
            std::string quoted;
            btd::append_json_string(quoted, t);
            EXPECT_NE(one.find("{\"text\":" + quoted + ","), std::string::npos) << t;
        }
        EXPECT_NE(one.find("\"text\":\"Memo Test Protocol, Src: \\\"x\\\"\\\\\\\\y\",\"field\":\"memotest\",\"value\":null"),
                  std::string::npos)
            << one;
        EXPECT_NE(one.find("\"bits\":\".111 ....\",\"field\":\"memotest.offset\",\"value\":-1,"), std::string::npos);
        EXPECT_NE(one.find("\"field\":\"memotest.addr\",\"value\":\"66:77:88:99:aa:bb\","), std::string::npos);
    }
}

} // namespace
