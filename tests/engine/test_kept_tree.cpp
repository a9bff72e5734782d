// Trees kept to the fields an output looks at, which the command line uses
// for speed: every value must be exactly as plain decoding gives it.
#include "tests/support/harness.h"

#include "capture/capture.h"
#include "engine/engine.h"
#include "host/packet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace btd;

namespace {

const char* const kExample = BTD_SOURCE_DIR "/examples/bluetooth-session.pcap";

// Owns a copy of the captured bytes. rec.data points into that buffer, so a Frame has to outlive
// the decoding of its record, and a copied Frame would still point into the buffer of the one it
// came from.
struct Frame {
    std::vector<uint8_t> bytes;
    Record rec;
};

std::vector<Frame> read_example()
{
    std::string err;
    auto reader = open_capture(kExample, err);
    EXPECT_TRUE(reader) << err;
    std::vector<Frame> frames;
    CaptureRecord cr;
    // A failed open is reported above without ending the function. The test for null then gives an
    // empty list, which the caller's size check turns into a stop.
    while (reader && reader->next(cr)) {
        frames.push_back({std::vector<uint8_t>(cr.data, cr.data + cr.caplen), {}});
        // The data pointer stays null here and is filled in below.
        frames.back().rec = Record{nullptr, cr.caplen, cr.len, cr.ts_usec, cr.linktype, cr.flags};
    }
    // Pointers are taken only once the vector has its final size, so none depends on how growth
    // moves the elements. Returning the vector leaves the byte buffers where they are.
    for (auto& f : frames)
        f.rec.data = f.bytes.data();
    return frames;
}

// One item as an output that reads values sees it.
std::string describe(const proto_node* n)
{
    std::string s = n->hfi ? n->hfi->abbrev : "(text)";
    s += "=";
    // Items of these two types have nothing after the equals sign, so they are compared by name
    // and range alone.
    if (n->hfi && n->hfi->type != FT_NONE && n->hfi->type != FT_PROTOCOL)
        render_item_value(n, s);
    // Data source, start and length: two bytes at offset 4 of source 0 end in " @0:4+2". A kept
    // tree with the right value but a wrong range therefore still fails.
    s += " @" + std::to_string(n->ds) + ":" + std::to_string(n->start) + "+" + std::to_string(n->length);
    return s;
}

// The items of `wanted` fields, in tree order, with their depth below the
// nearest wanted ancestor dropped (a kept tree flattens what it leaves out).
void collect(const proto_node* n, const std::vector<bool>& wanted, std::vector<std::string>& out)
{
    for (; n; n = n->next) {
        // An id beyond the end of the set counts as not wanted. A negative id becomes a huge
        // size_t and fails the same bound.
        if (n->hfi && size_t(n->hfi->id) < wanted.size() && wanted[size_t(n->hfi->id)])
            out.push_back(describe(n));
        // Children are visited whether or not their parent was wanted. This is what lets a whole
        // tree, with its unwanted layers between, give the same flat list as a kept one.
        collect(n->first_child, wanted, out);
    }
}

TEST(KeptTree, HoldsTheSameValuesOfItsFieldsAsTheWholeTree)
{
    test::Capture warm; // registers the host and the decoders
    std::vector<Frame> frames = read_example();
    ASSERT_GT(frames.size(), 50u);
    std::vector<bool> wanted =
        test::fields_set({"btl2cap.cid", "btl2cap.psm", "btrfcomm", "btrfcomm.dlci", "btrfcomm.credits", "ppp.protocol",
                          "eth.src", "bthci_evt.code", "btsdp", "btbnep", "btacl.chandle", "frame.number"});

    struct Seen {
        std::vector<std::string> items;
        std::string protocol, info;
        Status status;
    };
    // Decodes all the frames in order in a Session of its own, so nothing one reading stores there
    // can help the other. A null set asks for the whole tree.
    auto reading = [&](const std::vector<bool>* kept) {
        std::vector<Seen> seen;
        Session s(false);
        for (const Frame& f : frames) {
            frame_data* fd = s.add_frame(f.rec);
            FrameResult r = s.decode(fd, f.rec, DecodeMode{true, true, kept});
            // Whatever is compared later is copied into strings before end_frame, so no Seen
            // refers to the frame's tree.
            Seen one{{}, std::string(r.protocol), std::string(r.info), r.status};
            collect(r.tree, wanted, one.items);
            if (kept) {
                // Nothing else is in a kept tree.
                std::vector<bool> all(wanted.size(), true);
                std::vector<std::string> everything;
                // With all ids allowed, collect must find the same list as with the wanted ones.
                // An extra item would make this list longer.
                collect(r.tree, all, everything);
                EXPECT_EQ(everything, one.items) << "frame " << fd->num;
            }
            seen.push_back(std::move(one));
            s.end_frame();
        }
        return seen;
    };
    std::vector<Seen> whole = reading(nullptr);
    std::vector<Seen> kept = reading(&wanted);
    ASSERT_EQ(whole.size(), kept.size());
    size_t items = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(kept[i].items, whole[i].items) << "frame " << i + 1;
        EXPECT_EQ(kept[i].protocol, whole[i].protocol);
        EXPECT_EQ(kept[i].info, whole[i].info);
        EXPECT_EQ(kept[i].status, whole[i].status);
        items += whole[i].items.size();
    }
    // Without a floor on the count, two readings that found nothing would agree and pass.
    EXPECT_GT(items, 150u); // the fields chosen do occur
}

// A decoder of its own, to see what a kept tree does with each tree call.
int proto_slottest = -1;
int hf_kept = -1, hf_left = -1, hf_left_label = -1;
gint ett_slottest = -1;
// The body that body_entry runs. Each part of the test below assigns it before calling
// decode_with.
std::function<void(tvbuff_t*, packet_info*, proto_tree*)> g_body;

void ensure_test_protocol()
{
    // The protocol and its fields are registered once per process. The arrays below are static so
    // that they outlive this call.
    static bool done = false;
    if (done)
        return;
    done = true;
    test::Capture warm;
    static hf_register_info hf[] = {
        {&hf_kept, {"Kept", "slottest.kept", FT_UINT8, BASE_DEC, nullptr, 0, "", HFILL}},
        {&hf_left, {"Left", "slottest.left", FT_UINT8, BASE_DEC, nullptr, 0, "", HFILL}},
        {&hf_left_label, {"Label", "slottest.label", FT_NONE, BASE_NONE, nullptr, 0, "", HFILL}},
    };
    // The protocol comes first because the field array is registered under the id it returns.
    proto_slottest = proto_register_protocol("Slot Test Protocol", "SLOTTEST", "slottest");
    proto_register_field_array(proto_slottest, hf, int(array_length(hf)));
    static gint* ett[] = {&ett_slottest};
    proto_register_subtree_array(ett, 1);
}

void body_entry(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree, void*)
{
    g_body(tvb, pinfo, tree);
}

TEST(KeptTree, LeftOutItemsAbsorbTheirCallsAndPassTheirChildrenOn)
{
    ensure_test_protocol();
    const uint8_t bytes[] = {1, 2, 3, 4};
    Record rec{bytes, 4, 4, 0, 1, 0};
    std::vector<bool> wanted = test::fields_set({"slottest.kept"});
    // Builds protocol, label, then kept item, with both outer layers left out. Calls on the
    // left-out items must be harmless, and the subtrees made from them must still lead the kept
    // items to the root.
    g_body = [](tvbuff_t* tvb, packet_info*, proto_tree* tree) {
        proto_item* proto = proto_tree_add_item(tree, proto_slottest, tvb, 0, -1, FALSE); // left out
        proto_item_append_text(proto, " never formatted %s", "here");
        proto_item_set_len(proto, 2);
        proto_tree* pt = proto_item_add_subtree(proto, ett_slottest);
        proto_item* label = proto_tree_add_none_format(pt, hf_left_label, tvb, 0, 1, "Label %d", 1);
        proto_tree* lt = proto_item_add_subtree(label, ett_slottest);
        proto_tree_add_text(lt, tvb, 0, 1, "a text item");
        // Reads the byte at offset 1, which is 2, hence "Kept: 2". The appended text must survive
        // because this item is kept.
        proto_item* kept = proto_tree_add_item(lt, hf_kept, tvb, 1, 1, FALSE);
        proto_item_append_text(kept, " (kept)");
        proto_tree_add_item(pt, hf_left, tvb, 2, 1, FALSE);
        // The 7 is given, not read: the byte at offset 3 is 4.
        proto_tree_add_uint(lt, hf_kept, tvb, 3, 1, 7);
    };
    Session s(false);
    frame_data* fd = s.add_frame(rec);
    FrameResult r = s.decode_with(fd, rec, DecodeMode{true, true, &wanted}, body_entry, nullptr);
    ASSERT_TRUE(r.tree);
    std::vector<std::string> top;
    // Both kept items were added under the label's subtree, yet here they must be direct children
    // of the root, in the order added and with no children.
    for (const proto_node* n = r.tree->first_child; n; n = n->next) {
        std::string t;
        render_item_text(n, t);
        top.push_back(t);
        EXPECT_FALSE(n->first_child);
    }
    EXPECT_EQ(top, (std::vector<std::string>{"Kept: 2 (kept)", "Kept: 7"}));
    s.end_frame();

    // A left-out value item still checks its bytes.
    g_body = [](tvbuff_t* tvb, packet_info*, proto_tree* tree) {
        // Offset 9 lies outside the four-byte frame, so the decode ends here. The wanted item on
        // the next line is then never added, which the empty tree below confirms.
        proto_tree_add_item(tree, hf_left, tvb, 9, 1, FALSE);
        proto_tree_add_item(tree, hf_kept, tvb, 0, 1, FALSE);
    };
    fd = s.add_frame(rec);
    r = s.decode_with(fd, rec, DecodeMode{true, true, &wanted}, body_entry, nullptr);
    EXPECT_EQ(r.status, Status::Malformed);
    EXPECT_FALSE(r.tree->first_child);
    s.end_frame();
}

} // namespace
