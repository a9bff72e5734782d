// The host as decoders see it: bounds, rendering of every field type,
// coordinates of items in sub-views and new data sources, init routines,
// per-frame data over two passes, escaping of packet text.
#include "tests/support/harness.h"
#include "tests/support/l2cap_frames.h"

#include "host/packet.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace btd::test;

namespace {

// Runs small decoder bodies inside the real host and checks what comes out of a frame: its status,
// items, columns and data sources. A test puts a lambda in g_body, sends bytes to the registered
// "hosttest" protocol through a Capture, and dissect_hosttest hands the buffer, packet info and
// tree on to that lambda. The returned Decoded is then compared with the expected texts and
// numbers. ensure_test_protocol has to run before a field index is read or "hosttest" is called,
// and g_body has to be set before the call. Protocol registration and g_body are shared by the
// whole process, so g_body keeps the last lambda until another replaces it.
std::function<void(tvbuff_t*, packet_info*, proto_tree*)> g_body;

// The indexes are -1 until ensure_test_protocol registers the hf table, which holds their
// addresses. Read them inside a decoder body or through a pointer; a value copied earlier may
// still be -1.
int proto_hosttest = -1;
int hf_u8 = -1, hf_u8_hex = -1, hf_u16_hex = -1, hf_u16_dec_vals = -1, hf_u16_hex_vals = -1;
int hf_u16_mask_hi = -1, hf_u16_mask_lo = -1, hf_u24 = -1, hf_u32 = -1, hf_i8 = -1, hf_i24_hex = -1;
int hf_bool = -1, hf_bool_w1 = -1, hf_ether = -1, hf_bytes = -1, hf_stringz = -1, hf_none = -1;
int hf_u8_mask_vals = -1;
gint ett_hosttest = -1;

// The entry with a null text ends the table. The text for 2 holds the single Latin-1 byte B5, so
// that tests can see it come out as the UTF-8 pair C2 B5. The values are not in ascending order,
// so a lookup cannot count on that.
const value_string test_vals[] = {{1, "One"}, {5, "Five"}, {0x1234, "Big"}, {2, "\xB5-law"}, {0, nullptr}};

// A non-zero mask selects bits and shifts them down: 0x0403 gives 1 under 0xFC00 and 3 under
// 0x03FF. For the FT_BOOLEAN fields the number in the base column is the width in bits of the
// pattern shown, which is why the flag of width 8 prints ".... .1.." and the one of width 1 prints
// just "1".
hf_register_info hf[] = {
    {&hf_u8, {"U8", "hosttest.u8", FT_UINT8, BASE_DEC, nullptr, 0, "", HFILL}},
    {&hf_u8_hex, {"U8 hex", "hosttest.u8_hex", FT_UINT8, BASE_HEX, nullptr, 0, "", HFILL}},
    {&hf_u16_hex, {"U16 hex", "hosttest.u16_hex", FT_UINT16, BASE_HEX, nullptr, 0, "", HFILL}},
    {&hf_u16_dec_vals, {"U16 vals", "hosttest.u16_vals", FT_UINT16, BASE_DEC, VALS(test_vals), 0, "", HFILL}},
    {&hf_u16_hex_vals, {"U16 hex vals", "hosttest.u16_hex_vals", FT_UINT16, BASE_HEX, VALS(test_vals), 0, "", HFILL}},
    {&hf_u16_mask_hi, {"ogf", "hosttest.ogf", FT_UINT16, BASE_HEX, VALS(test_vals), 0xFC00, "", HFILL}},
    {&hf_u16_mask_lo, {"ocf", "hosttest.ocf", FT_UINT16, BASE_HEX, nullptr, 0x03FF, "", HFILL}},
    {&hf_u24, {"U24", "hosttest.u24", FT_UINT24, BASE_HEX, nullptr, 0, "", HFILL}},
    {&hf_u32, {"U32", "hosttest.u32", FT_UINT32, BASE_DEC, nullptr, 0, "", HFILL}},
    {&hf_i8, {"I8", "hosttest.i8", FT_INT8, BASE_DEC, nullptr, 0, "", HFILL}},
    {&hf_i24_hex, {"I24", "hosttest.i24", FT_INT24, BASE_HEX, nullptr, 0, "", HFILL}},
    {&hf_bool, {"Flag", "hosttest.flag", FT_BOOLEAN, 8, nullptr, 0x04, "", HFILL}},
    {&hf_bool_w1, {"Continuation", "hosttest.cont", FT_BOOLEAN, 1, nullptr, 0x0001, "", HFILL}},
    {&hf_ether, {"Address", "hosttest.addr", FT_ETHER, BASE_NONE, nullptr, 0, "", HFILL}},
    {&hf_bytes, {"Bytes", "hosttest.bytes", FT_BYTES, BASE_HEX, nullptr, 0, "", HFILL}},
    {&hf_stringz, {"Name", "hosttest.name", FT_STRINGZ, BASE_NONE, nullptr, 0, "", HFILL}},
    {&hf_none, {"Label", "hosttest.label", FT_NONE, BASE_NONE, nullptr, 0, "", HFILL}},
    {&hf_u8_mask_vals, {"Dir", "hosttest.dir", FT_UINT8, BASE_DEC, VALS(test_vals), 0x80, "", HFILL}},
};

// The host registers one plain function for the protocol, so the changing part goes through
// g_body. There is no check for an empty g_body: calling one throws, so set it before a frame
// reaches this protocol.
void dissect_hosttest(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree)
{
    g_body(tvb, pinfo, tree);
}

// Goes up with the start of readings in whatever test runs, so compare it with a value taken just
// before and not with a fixed number.
int g_init_calls = 0;
void count_init()
{
    ++g_init_calls;
}

// Registers the test protocol once (after the plug-in, as a second plug-in would).
void ensure_test_protocol()
{
    // Registration lasts for the process, while many tests call this in any order or on their own;
    // the flag makes the second and later calls return at once.
    static bool done = false;
    if (done)
        return;
    done = true;
    Capture warm; // registers host and plug-in first
    proto_hosttest = proto_register_protocol("Host Test Protocol", "HOSTTEST", "hosttest");
    register_dissector("hosttest", dissect_hosttest, proto_hosttest);
    proto_register_field_array(proto_hosttest, hf, int(array_length(hf)));
    static gint* ett[] = {&ett_hosttest};
    proto_register_subtree_array(ett, 1);
    register_init_routine(count_init);
}

// Decodes one frame in a Capture of its own, so nothing of an earlier reading is left and the
// frame is the first one, on its first pass. The body may capture the caller's locals by
// reference, since the decoding is over when this returns. For several frames in one reading, set
// g_body and use a Capture directly.
Decoded run(const std::string& hex_bytes, std::function<void(tvbuff_t*, packet_info*, proto_tree*)> body,
            bool tree = true)
{
    ensure_test_protocol();
    g_body = std::move(body);
    Capture c;
    return c.call("hosttest", hex_bytes, 1, tree);
}

// The last item of a frame (the one a case added).
const Item& last(const Decoded& d)
{
    // Needs at least one item, as back() on an empty vector is undefined; check the status first.
    // After a failure the last item is the host's note about the damaged frame, not the item the
    // body added.
    return d.items.back();
}

} // namespace

TEST(HostBounds, ReadPastCapturedIsTruncatedPastReportedIsMalformed)
{
    ensure_test_protocol();
    // A reported length beyond the captured bytes, as a snap length leaves it.
    g_body = [](tvbuff_t* tvb, packet_info*, proto_tree* tree) {
        // Two bytes captured of four reported. Offset 2 lies past the captured bytes but inside
        // the reported ones, so the capture is to blame and the frame is "truncated", not
        // "malformed".
        tvbuff_t* sub = tvb_new_subset(tvb, 0, 2, 4);
        proto_tree_add_item(tree, hf_u8, sub, 0, 1, FALSE);
        tvb_get_guint8(sub, 2); // within the reported 4
    };
    Capture c;
    Decoded d = c.call("hosttest", "01 02 03");
    EXPECT_EQ(d.status, "truncated");
    EXPECT_NE(d.find("hosttest.u8"), nullptr) << "items added before the failure stay";
    EXPECT_EQ(d.items.back().text, "[Packet size limited during capture: HOSTTEST]");

    // Two bytes from offset 2 need offsets 2 and 3, and the frame has only 0 to 2. Here captured
    // and reported lengths are the same, so the read is past what the sender announced.
    g_body = [](tvbuff_t* tvb, packet_info*, proto_tree*) { tvb_get_letohs(tvb, 2); };
    d = c.call("hosttest", "01 02 03");
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(d.items.back().text, "[Malformed Packet: HOSTTEST]");
    EXPECT_EQ(d.items.back().depth, 0);
}

TEST(HostBounds, EveryAccessorAndValueItemChecksItsBytes)
{
    struct Case {
        const char* what;
        std::function<void(tvbuff_t*, proto_tree*)> op;
    };
    // All of these run on a buffer of three bytes and go just over an edge where they can: the
    // letohs needs bytes 2 and 3, the subset of 3 from offset 1 needs byte 3. A subset at offset 4
    // fails, while one at offset 3 would be an empty view and succeed.
    const Case cases[] = {
        {"guint8 at end", [](tvbuff_t* t, proto_tree*) { tvb_get_guint8(t, 3); }},
        {"letohs over end", [](tvbuff_t* t, proto_tree*) { tvb_get_letohs(t, 2); }},
        {"ntohl over end", [](tvbuff_t* t, proto_tree*) { tvb_get_ntohl(t, 0); }},
        {"ptr", [](tvbuff_t* t, proto_tree*) { tvb_get_ptr(t, 1, 3); }},
        {"memcpy", [](tvbuff_t* t, proto_tree*) {
             guint8 b[8];
             tvb_memcpy(t, b, 0, 4);
         }},
        {"bytes_to_str", [](tvbuff_t* t, proto_tree*) { tvb_bytes_to_str(t, 2, 2); }},
        {"subset past end", [](tvbuff_t* t, proto_tree*) { tvb_new_subset(t, 4, -1, -1); }},
        {"subset too long", [](tvbuff_t* t, proto_tree*) { tvb_new_subset(t, 1, 3, 3); }},
        {"length_remaining past end", [](tvbuff_t* t, proto_tree*) { tvb_length_remaining(t, 4); }},
        {"negative offset", [](tvbuff_t* t, proto_tree*) { tvb_get_guint8(t, -1); }},
        {"uint16 item", [](tvbuff_t* t, proto_tree* tr) { proto_tree_add_item(tr, hf_u16_hex, t, 2, 2, TRUE); }},
        {"ether item", [](tvbuff_t* t, proto_tree* tr) { proto_tree_add_item(tr, hf_ether, t, 0, 6, FALSE); }},
        {"stringz item", [](tvbuff_t* t, proto_tree* tr) { proto_tree_add_item(tr, hf_stringz, t, 0, 248, FALSE); }},
        {"bytes item", [](tvbuff_t* t, proto_tree* tr) { proto_tree_add_item(tr, hf_bytes, t, 3, 2, FALSE); }},
    };
    // The item calls must check their bytes even when no tree is built. Otherwise a damaged frame
    // would decode as good or bad depending on whether someone looks at its tree.
    for (bool tree : {true, false}) {
        for (const auto& c : cases) {
            Decoded d = run("01 02 03", [&](tvbuff_t* t, packet_info*, proto_tree* tr) { c.op(t, tr); }, tree);
            EXPECT_EQ(d.status, "malformed") << c.what << (tree ? " with a tree" : " without a tree");
        }
    }
}

// The rest of a buffer (-1, -1) has a call of its own: the view it makes,
// and the failure past the end, are those of the general call.
TEST(HostBounds, RestOfABufferIsTheSameViewEitherWay)
{
    static volatile int rest = -1; // not known to be -1 where it is used: the general call
    // With 2 bytes captured of 3 reported, offsets 0 to 2 give a view (at 2 it has length 0 and
    // reported length 1). Offset 3 is past the captured bytes but still at the reported end, so it
    // is "truncated"; offset 4 is past both and "malformed".
    for (int off : {0, 1, 2, 3, 4}) {
        std::string rest_status;
        for (bool general : {false, true}) {
            Decoded d = run("01 02 03 04", [off, general](tvbuff_t* t, packet_info*, proto_tree*) {
                tvbuff_t* base = tvb_new_subset(t, 1, 2, 3); // 2 bytes captured of 3
                tvbuff_t* v = general ? tvb_new_subset(base, off, rest, rest) : tvb_new_subset(base, off, -1, -1);
                // Reached only for offsets 0 to 2. At 3 and 4 the call above does not come back,
                // and only the frame's status is left to compare.
                EXPECT_EQ(v->data, base->data + off);
                EXPECT_EQ(v->length, 2 - off);
                EXPECT_EQ(v->reported_length, 3 - off);
                EXPECT_EQ(v->ds_index, base->ds_index);
                EXPECT_EQ(v->ds_offset, base->ds_offset + off);
                EXPECT_EQ(v->real_parent, base);
                EXPECT_EQ(v->free_cb, nullptr);
            });
            // The short call runs first and leaves its status in rest_status; the general call is
            // then held against it. Turning the order of the loop round would compare with an
            // empty string.
            if (general) {
                EXPECT_EQ(d.status, rest_status) << "offset " << off;
            }
            rest_status = d.status;
        }
        EXPECT_EQ(rest_status, off <= 2 ? "ok" : off == 3 ? "truncated" : "malformed") << "offset " << off;
    }
}

TEST(HostBounds, ZeroLengthAtEndIsFineAndLabelsAreCut)
{
    Decoded d = run("01 02 03", [](tvbuff_t* t, packet_info*, proto_tree* tr) {
        proto_tree_add_item(tr, hf_bytes, t, 3, 0, FALSE);       // zero length at the very end
        tvb_new_subset(t, 3, -1, -1);                            // empty view at the end
        proto_tree_add_item(tr, hf_none, t, 1, 10, FALSE);       // label longer than the data
        proto_tree_add_text(tr, t, 5, 4, "beyond");              // label past the end
        // A protocol item given a length afterwards is cut in the same way as a label: 100 from
        // offset 0 becomes the 3 bytes there are.
        proto_item* pi = proto_tree_add_item(tr, proto_hosttest, t, 0, 2, FALSE);
        proto_item_set_len(pi, 100);
    });
    EXPECT_EQ(d.status, "ok");
    const Item* b = d.find("hosttest.bytes");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text, "Bytes: <none>");
    // The label starts at 1 and asks for 10 bytes, but only bytes 1 and 2 exist, so its length is
    // 2. The text at offset 5 has nothing under it and gets length 0. Labels carry no value read
    // from the buffer, so they are shortened where a value item would fail the frame.
    EXPECT_EQ(d.find("hosttest.label")->length, 2);
    EXPECT_EQ(d.with_text("beyond")->length, 0);
    EXPECT_EQ(d.find("hosttest")->length, 3);
}

// A bounds failure ends the frame's decoding where it is raised, without
// running the C++ destructors of the decoders' calls it leaves: the
// variables decoders registered with register_call_value are put back as
// they were when the reading began, so that the next frame finds them as no
// frame had changed them; nothing else is touched.
namespace {

int g_depth = 0;
const void* g_current = nullptr;         // a pointer valid during a call
uint64_t g_wide = 0x0102030405060708ULL; // every byte of a variable of eight
struct TwoBytes {
    uint8_t registered, beside; // one byte registered, its neighbour not
} g_bytes = {1, 2};
// Not registered with the host, so a failure leaves it as it is and it can tell whether a
// destructor ran.
int g_destroyed = 0;

// Registered once, as a decoder registers its own with its protocol.
void register_test_values()
{
    // The static makes the registration happen once, however many tests call this. The chain stops
    // at the first refusal, and ASSERT_TRUE then fails the test. Of g_bytes only the first byte is
    // given, so its neighbour can show that the host writes no more than the size registered.
    static const bool done = register_call_value(&g_depth, sizeof g_depth) &&
                             register_call_value(&g_current, sizeof g_current) &&
                             register_call_value(&g_wide, sizeof g_wide) && register_call_value(&g_bytes.registered, 1);
    ASSERT_TRUE(done);
}

// As the decoders' guards are made: changed on the way in, reset on the way out.
struct Depth {
    Depth() { ++g_depth; }
    // Does not run for calls that a bounds failure leaves. Five nested calls would then leave
    // g_depth five too high, and only the host's own copy brings it back.
    ~Depth() { --g_depth; }
};

// Calls itself from level 1 to level 5 and then reads offset 10. In a 2-byte frame that read fails
// with five calls open; in an 11-byte frame it succeeds and they all return, so the same code
// shows both ways out.
void nested(tvbuff_t* tvb, int level)
{
    // Holds a Depth, as a decoder's guard would, and counts its own end. One object per call means
    // a clean return from level 1 adds exactly 5 to g_destroyed.
    struct Level {
        Depth d;
        ~Level() { ++g_destroyed; }
    } in_call;
    const void* outer = g_current;
    // Points into this call's stack frame. When the read at the bottom fails, the last line of
    // this function is skipped, and without the host's restore the pointer would outlive the
    // object it names.
    g_current = &in_call;
    // Changed halfway down, so that registered values of eight bytes and of one byte are altered
    // at the time of the failure. This function does not put them back itself, which is why the
    // test sets them again on every round.
    if (level == 3) {
        g_wide = ~0ULL;
        g_bytes.registered = 0xAA;
        g_bytes.beside = 0xBB;
    }
    if (level < 5)
        nested(tvb, level + 1);
    else
        tvb_get_guint8(tvb, 10); // past the end: raised five calls deep
    g_current = outer;
}

} // namespace

TEST(HostBounds, AFailurePutsBackTheRegisteredVariablesAndNothingElse)
{
    register_test_values();
    // A variable whose value between frames is 7 in this reading gets 7 back:
    // the copy is taken when the reading begins.
    for (int rest : {0, 7}) {
        for (bool tree : {true, false}) {
            SCOPED_TRACE(std::string(tree ? "with a tree" : "without a tree") + ", at rest " + std::to_string(rest));
            // Set before run(), because run() creates the Capture and with it the reading whose
            // starting values are kept. A value set from inside the body would count as a change
            // made by the frame and be undone.
            g_depth = rest;
            g_current = nullptr;
            g_wide = 0x0102030405060708ULL;
            g_bytes = {1, 2};
            g_destroyed = 0;
            Decoded d = run("00 01", [](tvbuff_t* tvb, packet_info*, proto_tree* t) {
                proto_tree_add_text(t, tvb, 0, 1, "before");
                {
                    // Goes up and down again before nested() starts, so it adds nothing at the
                    // moment of failure. It is a bare Depth and not a Level, so g_destroyed stays
                    // at 0.
                    Depth returned; // a call that returns before the failure
                }
                nested(tvb, 1);
                proto_tree_add_text(t, tvb, 0, 1, "never");
            }, tree);
            EXPECT_EQ(d.status, "malformed");
            EXPECT_EQ(g_depth, rest);
            EXPECT_EQ(g_current, nullptr);
            EXPECT_EQ(g_wide, 0x0102030405060708ULL);
            EXPECT_EQ(g_bytes.registered, 1);
            EXPECT_EQ(g_bytes.beside, 0xBB) << "only the byte registered is put back";
            EXPECT_EQ(g_destroyed, 0) << "the calls left run no destructor";
            if (tree) {
                EXPECT_NE(d.with_text("before"), nullptr);
                EXPECT_EQ(d.with_text("never"), nullptr);
                EXPECT_EQ(d.items.back().text, "[Malformed Packet: HOSTTEST]");
            }
            // The next frame decodes whole, the same calls returning.
            Decoded next = run("00 01 02 03 04 05 06 07 08 09 0a", [](tvbuff_t* tvb, packet_info*, proto_tree* t) {
                nested(tvb, 1);
                proto_tree_add_text(t, tvb, 0, 1, "whole");
            }, tree);
            EXPECT_EQ(next.status, "ok");
            EXPECT_EQ(g_depth, rest);
            EXPECT_EQ(g_current, nullptr);
            // This frame has 11 bytes, so offset 10 is its last one and the read succeeds. The
            // count was still 0 after the failed frame, so 5 is exactly the five levels returning.
            EXPECT_EQ(g_destroyed, 5);
        }
    }
}

// The variables registered are bounded (BTD_CALL_VALUES_MAX, enforced in
// register_call_value): one more, or one of a size the host cannot hold, is
// refused with a warning.  Run in a child process, which may fill the table.
TEST(HostBoundsDeathTest, TheRegisteredVariablesAreBounded)
{
    ensure_test_protocol(); // the plug-in's own registered first
    struct Case {
        const char* what;
        size_t size;
        bool fill; // the table filled first
        // Whether the host should accept the variable. An accepted one must leave the error output
        // empty; a refused one must print the warning.
        bool taken;
    };
    const Case cases[] = {
        {"one more than the host takes", sizeof(int), true, false},
        {"nine bytes", 9, false, false},
        {"no bytes", 0, false, false},
        {"one byte", 1, false, true},
        {"three bytes", 3, false, true},
        {"eight bytes", 8, false, true},
    };
    // The same variable given again is taken once: as many times as the host takes others, and more.
    EXPECT_EXIT(
        {
            static int again = 0;
            bool all = true;
            for (int i = 0; i < 2 * BTD_CALL_VALUES_MAX; ++i)
                all = register_call_value(&again, sizeof again) && all;
            std::exit(all ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
    // One element more than the limit, so filling is sure to reach it even if nothing had been
    // registered before. Each element has an address of its own, since the same address given
    // again would not take another place. The plug-in's own variables already hold some places, so
    // fewer than BTD_CALL_VALUES_MAX of these are taken.
    static uint8_t raw[BTD_CALL_VALUES_MAX + 1][8], probe[8];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What the child registers is gone when it exits, so a case that fills the table does not
        // make the following cases find it full.
        EXPECT_EXIT(
            {
                int kept = 0;
                if (c.fill)
                    for (auto& r : raw)
                        kept += register_call_value(r, sizeof(int)) ? 1 : 0;
                bool taken = register_call_value(probe, c.size);
                // Filling stopped at the limit: some taken, the rest refused.
                bool filled = !c.fill || (kept > 0 && kept < BTD_CALL_VALUES_MAX);
                std::exit(taken == c.taken && filled ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), c.taken ? "^$" : "is not put back after a damaged frame");
    }
}

// A failure raised deep inside nested ACL, L2CAP and BNEP calls (HCI
// packets in BNEP's rebuilt Ethernet frames, Ethernet type 0xB123) leaves
// their depths as they were: the next frame of the same nesting decodes all
// eight levels, and ACL still reassembles fragments.
TEST(HostBounds, AFailureDeepInNestedBnepLeavesTheDepthsAtZero)
{
    const int kHandle = 0x2a, kCid = 0x0040;
    // `levels` BNEP packets, each holding an ACL packet of the next, around `innermost`.
    auto nest = [&](int levels, Bytes bnep) {
        // The innermost packet is BNEP too, so nest(n, ...) holds n + 1 BNEP packets: 7 gives
        // eight, which is the deepest that is still decoded, and 0 gives one.
        for (int i = 0; i < levels; ++i)
            bnep = hex("02 b1 23") + acl_frame(kHandle, false, kCid, bnep);
        return acl_frame(kHandle, false, kCid, bnep);
    };
    const Bytes broken = hex("82 08 00 05 05 aa"); // its extension header runs past the end
    for (bool tree : {true, false}) {
        SCOPED_TRACE(tree ? "with a tree" : "without a tree");
        Capture c;
        // The channel has to be opened first, so that data on this channel id is known as BNEP
        // (PSM 15). The one Capture serves all frames below, so a depth left over from a failed
        // frame would meet the next one.
        open_l2cap_channel(c, kHandle, 15, kCid, 0x0041, 1);
        // Several deep failures in a row: if depths stayed up, they would add up, the limit would
        // be hit before the broken packet was reached, and the status would no longer be
        // "malformed".
        for (int levels : {7, 3, 7, 7, 0}) {
            Decoded d = c.hci(nest(levels, broken), -1, tree);
            EXPECT_EQ(d.status, "malformed") << levels;
        }
        Decoded whole = c.hci(nest(20, hex("02 08 00 45")));
        EXPECT_EQ(whole.status, "ok");
        // The frame holds 21 nested BNEP packets, of which nine get an item before the limit stops
        // the rest. A depth left above zero by the failures would make this number smaller.
        EXPECT_EQ(whole.all("btbnep").size(), 9u);
        EXPECT_NE(whole.with_text("Ethernet payload not decoded: more than 8 nested BNEP packets"), nullptr);

        // One BNEP packet in two ACL fragments.
        Bytes frame = acl_frame(kHandle, false, kCid, hex("02 08 00 45 00 01 02 03"));
        size_t first = 9 + 3; // type, ACL and L2CAP headers, three bytes of BNEP
        Bytes start(frame.begin(), frame.begin() + first);
        // The ACL length must cover this fragment only: 12 bytes less the 5 of type and ACL header
        // is 7. The L2CAP length behind it still gives the full size, and so says that more is to
        // come.
        start[3] = uint8_t(first - 5);
        start[4] = 0;
        // The rest of the frame under a new ACL header. 0x10 in the high byte of the handle field
        // marks a continuation, and leaves the handle itself right only while it fits in the low
        // byte, as 0x2a does. Of the 17 bytes, 12 went first, so the length here is 5.
        Bytes more = Bytes{0x02, uint8_t(kHandle), 0x10, uint8_t(frame.size() - first), 0} +
                     Bytes(frame.begin() + first, frame.end());
        c.hci(start);
        Decoded joined = c.hci(more);
        EXPECT_EQ(joined.status, "ok");
        EXPECT_NE(joined.find("btbnep"), nullptr) << joined.tree;
    }
}

// The 4-byte item on a 3-byte frame must stop the body whether or not a tree is built. If the item
// call skipped its check without a tree, the info column would read "start 7 never" there and the
// packet list would change with the view.
TEST(HostBounds, ColumnsAreTheSameWithAndWithoutATree)
{
    auto body = [](tvbuff_t* t, packet_info* pinfo, proto_tree* tr) {
        col_set_str(pinfo->cinfo, COL_PROTOCOL, "HT");
        col_add_str(pinfo->cinfo, COL_INFO, "start");
        proto_tree_add_item(tr, hf_u8, t, 0, 1, FALSE);
        col_append_fstr(pinfo->cinfo, COL_INFO, " %d", 7);
        proto_tree_add_item(tr, hf_u32, t, 0, 4, FALSE); // fails: 3 bytes
        col_append_str(pinfo->cinfo, COL_INFO, " never");
    };
    Decoded with = run("01 02 03", body, true);
    Decoded without = run("01 02 03", body, false);
    EXPECT_EQ(with.protocol, "HT");
    EXPECT_EQ(with.info, "start 7 [Malformed Packet]");
    EXPECT_EQ(with.protocol, without.protocol);
    EXPECT_EQ(with.info, without.info);
    EXPECT_EQ(with.status, without.status);
    EXPECT_TRUE(without.items.empty());
}

// Every way a column is written: literals kept, texts copied, appends to
// either, and texts cut at the column's 2047 bytes without splitting a UTF-8
// sequence, whichever call wrote them.
// Not known to be null where it is used: formatted as a null text.
const char* g_no_name = nullptr;

TEST(HostColumns, KeptCopiedAppendedAndCut)
{
    // These texts are static because the cases below are plain function pointers, made from
    // lambdas that capture nothing, and such lambdas can reach only statics and globals.
    static std::string long_ascii(3000, 'a');
    // 2046 letters and a 2-byte sequence make 2048 bytes, one more than a column holds. Cutting at
    // 2047 would leave half a sequence, so the expected text is the 2046 letters alone.
    static std::string long_utf8 = std::string(2046, 'b') + "\xC3\xA9"; // the 2-byte sequence straddles the end
    static char scratch[16];
    struct Case {
        const char* name;
        void (*write)(column_info*);
        std::string info;
    };
    // The lengths are chosen to end at or around 2047. Text starting at position 954 of the 3000
    // has 2046 bytes, which fill the column exactly after one "a"; after "ab" only 2045 of the
    // long text fit.
    const Case cases[] = {
        {"literal then append", [](column_info* c) { col_set_str(c, COL_INFO, "Kept"); col_append_str(c, COL_INFO, " more"); },
         "Kept more"},
        {"copy outlives its buffer",
         [](column_info* c) {
             std::strcpy(scratch, "copied");
             col_add_str(c, COL_INFO, scratch);
             std::strcpy(scratch, "changed");
         },
         "copied"},
        {"clear then append", [](column_info* c) { col_add_str(c, COL_INFO, "gone"); col_clear(c, COL_INFO); col_append_str(c, COL_INFO, "x"); },
         "x"},
        {"formatted after a literal", [](column_info* c) { col_set_str(c, COL_INFO, "n="); col_append_fstr(c, COL_INFO, "%d", 5); },
         "n=5"},
        {"a name after a literal", [](column_info* c) { col_set_str(c, COL_INFO, "-> "); col_append_fstr(c, COL_INFO, "%s", "Inquiry"); },
         "-> Inquiry"},
        {"a name after a copy", [](column_info* c) { col_add_str(c, COL_INFO, "<- "); col_append_fstr(c, COL_INFO, "%s", "Reset"); },
         "<- Reset"},
        {"a null name", [](column_info* c) { col_append_fstr(c, COL_INFO, "%s", g_no_name); }, "(null)"},
        {"a name that does not fit", [](column_info* c) { col_add_str(c, COL_INFO, "ab"); col_append_fstr(c, COL_INFO, "%s", long_ascii.c_str()); },
         "ab" + std::string(2045, 'a')},
        {"a name that just fits", [](column_info* c) { col_add_str(c, COL_INFO, "a"); col_append_fstr(c, COL_INFO, "%s", long_ascii.c_str() + 954); },
         std::string(2047, 'a')},
        {"a name cut before a split sequence", [](column_info* c) { col_append_fstr(c, COL_INFO, "%s", long_utf8.c_str()); },
         std::string(2046, 'b')},
        {"long literal cut", [](column_info* c) { col_set_str(c, COL_INFO, long_ascii.c_str()); }, std::string(2047, 'a')},
        {"long copy cut", [](column_info* c) { col_add_str(c, COL_INFO, long_ascii.c_str()); }, std::string(2047, 'a')},
        {"append cut", [](column_info* c) { col_add_str(c, COL_INFO, "ab"); col_append_str(c, COL_INFO, long_ascii.c_str()); },
         "ab" + std::string(2045, 'a')},
        {"append to a full column", [](column_info* c) { col_set_str(c, COL_INFO, long_ascii.c_str()); col_append_str(c, COL_INFO, "z"); },
         std::string(2047, 'a')},
        {"cut before a split sequence", [](column_info* c) { col_add_str(c, COL_INFO, long_utf8.c_str()); }, std::string(2046, 'b')},
        {"kept cut before a split sequence", [](column_info* c) { col_set_str(c, COL_INFO, long_utf8.c_str()); }, std::string(2046, 'b')},
    };
    for (const Case& c : cases) {
        // Static, so that the lambda below can use it without a capture. It has to be set before
        // run(), which calls the lambda straight away.
        static void (*write)(column_info*);
        write = c.write;
        Decoded d = run("00", [](tvbuff_t*, packet_info* pinfo, proto_tree*) { write(pinfo->cinfo); });
        EXPECT_EQ(d.info, c.info) << c.name;
    }
}

TEST(HostRender, EveryTypeAndBase)
{
    struct Case {
        // A pointer and not the index, because the table is built before the first registration
        // may have happened; the index is read when the body runs.
        int* hf;
        const char* bytes;
        gboolean little_endian;
        const char* text;
        const char* bits; // "" when not masked
    };
    // Bytes 03 04 in little-endian order are 0x0403, whose top six bits give 1 and low ten bits 3.
    // Hex digits follow the width of the field or mask: two for six bits, three for ten, six for
    // 24. A signed field in hex shows its own bits, 0xfa020c, without a widened sign.
    const Case cases[] = {
        {&hf_u8, "05", FALSE, "U8: 5", ""},
        {&hf_u8_hex, "05", FALSE, "U8 hex: 0x05", ""},
        {&hf_u16_hex, "34 12", TRUE, "U16 hex: 0x1234", ""},
        {&hf_u16_hex, "12 34", FALSE, "U16 hex: 0x1234", ""},
        {&hf_u16_dec_vals, "05 00", TRUE, "U16 vals: Five (5)", ""},
        {&hf_u16_dec_vals, "07 00", TRUE, "U16 vals: Unknown (7)", ""},
        {&hf_u16_hex_vals, "34 12", TRUE, "U16 hex vals: Big (0x1234)", ""},
        {&hf_u16_hex_vals, "02 00", TRUE, "U16 hex vals: \xC2\xB5-law (0x0002)", ""},
        {&hf_u16_mask_hi, "03 04", TRUE, "ogf: One (0x01)", "0000 01.. .... ...."},
        {&hf_u16_mask_lo, "03 04", TRUE, "ocf: 0x003", ".... ..00 0000 0011"},
        {&hf_u24, "01 02 03", TRUE, "U24: 0x030201", ""},
        {&hf_u32, "ff ff ff ff", TRUE, "U32: 4294967295", ""},
        {&hf_i8, "f6", FALSE, "I8: -10", ""},
        {&hf_i24_hex, "0c 02 fa", TRUE, "I24: 0xfa020c", ""},
        {&hf_bool, "04", FALSE, "Flag: True", ".... .1.."},
        {&hf_bool, "fb", FALSE, "Flag: False", ".... .0.."},
        {&hf_bool_w1, "01 00", TRUE, "Continuation: True", "1"},
        {&hf_ether, "01 02 03 0a 0b 0c", FALSE, "Address: 01:02:03:0a:0b:0c", ""},
        {&hf_bytes, "0a 0b 0c", FALSE, "Bytes: 0a0b0c", ""},
        {&hf_stringz, "41 42 00 43", FALSE, "Name: AB", ""},
        {&hf_none, "00", FALSE, "Label", ""},
        {&hf_u8_mask_vals, "80", FALSE, "Dir: One (1)", "1... ...."},
    };
    for (const auto& c : cases) {
        ensure_test_protocol();
        Decoded d = run(c.bytes, [&](tvbuff_t* t, packet_info*, proto_tree* tr) {
            // Length -1 takes the whole rest of the buffer, so the bytes of a case must be exactly
            // as many as its field needs. Only the string and byte fields may have more: the name
            // stops at its zero byte and leaves out the 43 after it.
            proto_tree_add_item(tr, *c.hf, t, 0, -1, c.little_endian);
        });
        ASSERT_EQ(d.status, "ok") << c.text;
        const Item& it = last(d);
        EXPECT_EQ(it.text, c.text);
        // The text is the same with or without a mask; the bit pattern and " = " are put in front
        // of it in the full line only.
        std::string want_line = *c.bits ? std::string(c.bits) + " = " + c.text : std::string(c.text);
        EXPECT_EQ(it.line, want_line);
    }
}

TEST(HostRender, TextItemsAppendedTextAndFormats)
{
    Decoded d = run("01 02", [](tvbuff_t* t, packet_info*, proto_tree* tr) {
        proto_item* ti = proto_tree_add_item(tr, proto_hosttest, t, 0, -1, FALSE);
        proto_item_append_text(ti, " (%s)", "General");
        proto_item_append_text(ti, ", %d", 2);
        proto_tree* st = proto_item_add_subtree(ti, ett_hosttest);
        proto_tree_add_text(st, t, 0, 1, "Command #%d: ", 1);
        proto_tree_add_none_format(st, hf_none, t, 1, 1, "Formatted %s", "label");
        // The value comes from the argument and not from the buffer: byte 1 of the frame is 02,
        // yet the item reads 0x2a. The same holds for the bytes item below, which shows the local
        // array, while offset and length just say which frame bytes it stands for.
        proto_tree_add_uint(st, hf_u8_hex, t, 1, 1, 0x2a);
        guint8 local[2] = {0xde, 0xad};
        proto_tree_add_bytes(st, hf_bytes, t, 0, 2, local);
    });
    const Item* top = d.find("hosttest");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text, "Host Test Protocol (General), 2");
    auto kids = d.children(top);
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[0]->text, "Command #1: ");
    EXPECT_EQ(kids[1]->text, "Formatted label");
    EXPECT_EQ(kids[2]->text, "U8 hex: 0x2a");
    EXPECT_EQ(kids[3]->text, "Bytes: dead");
}

TEST(HostRender, ValToStrFallbacks)
{
    // The format is used only for a value that is not in the table, and receives that value: 9
    // becomes "Unknown (0x09)". With no format the result is an empty string and not null, so
    // callers can print it unchecked.
    EXPECT_STREQ(val_to_str(5, test_vals, "Unknown (0x%02x)"), "Five");
    EXPECT_STREQ(val_to_str(9, test_vals, "Unknown (0x%02x)"), "Unknown (0x09)");
    EXPECT_STREQ(val_to_str(9, test_vals, NULL), "");
    EXPECT_STREQ(val_to_str(2, test_vals, NULL), "\xC2\xB5-law") << "Latin-1 table texts come out as UTF-8";
    const guint8 mac[6] = {0, 0x1a, 0x2b, 0x3c, 0x4d, 0xff};
    EXPECT_STREQ(ether_to_str(mac), "00:1a:2b:3c:4d:ff");
    std::string hex;
    run("00 1a a0 ff 7f", [&](tvbuff_t* t, packet_info*, proto_tree*) {
        hex = tvb_bytes_to_str(t, 0, 5);
        hex += "|";
        // A length of zero gives an empty string. The bar before it makes the expected
        // "001aa0ff7f|" show that nothing was added.
        hex += tvb_bytes_to_str(t, 2, 0);
    });
    EXPECT_EQ(hex, "001aa0ff7f|");
}

TEST(HostRender, PacketTextIsEscaped)
{
    struct Case {
        const char* bytes;
        const char* shown;
    };
    const Case cases[] = {
        {"41 1b 5b 32 4a 42 00", "Name: A\\x1b[2JB"},        // a terminal escape
        {"c3 a9 74 c3 a9 00", "Name: \xC3\xA9t\xC3\xA9"},    // valid UTF-8 kept
        {"41 ff 42 00", "Name: A\\xffB"},                     // invalid byte
        {"c3 00", "Name: \\xc3"},                             // cut sequence
        {"e0 80 80 00", "Name: \\xe0\\x80\\x80"},            // overlong
        {"0a 0d 09 7f 00", "Name: \\x0a\\x0d\\x09\\x7f"},     // controls
        {"c2 85 00", "Name: \\xc2\\x85"},                     // C1 control
    };
    for (const auto& c : cases) {
        Decoded d = run(c.bytes, [](tvbuff_t* t, packet_info* pinfo, proto_tree* tr) {
            proto_tree_add_item(tr, hf_stringz, t, 0, -1, FALSE);
            // Sends the same bytes through the info column as well, so the two JSON checks below
            // cover both routes. The pointer is read as a C string, so the bytes of a case must
            // end with 00.
            col_add_str(pinfo->cinfo, COL_INFO, reinterpret_cast<const char*>(tvb_get_ptr(t, 0, -1)));
        });
        EXPECT_EQ(last(d).text, c.shown);
        EXPECT_EQ(d.json.find('\x1b'), std::string::npos);
        EXPECT_EQ(d.json.find('\x7f'), std::string::npos);
    }
}

TEST(HostSources, OffsetsAreInTheDataSourceCoordinates)
{
    // Offsets add up through the views: 2, then 1, then 1 is byte 4 of the frame. In the rebuilt
    // buffer 2 and 1 give byte 3, counted from that buffer's own start, and the item must name
    // source 1, or a viewer would mark the wrong bytes.
    static guint8 rebuilt[4] = {9, 8, 7, 6};
    Decoded d = run("00 01 02 03 04 05", [](tvbuff_t* t, packet_info* pinfo, proto_tree* tr) {
        tvbuff_t* sub = tvb_new_subset(t, 2, -1, -1);
        tvbuff_t* subsub = tvb_new_subset(sub, 1, 2, 2);
        proto_tree_add_item(tr, hf_u8, subsub, 1, 1, FALSE); // byte 4 of the frame
        tvbuff_t* n = tvb_new_real_data(rebuilt, 4, 4);
        tvb_set_child_real_data_tvbuff(t, n);
        add_new_data_source(pinfo, n, "Rebuilt");
        tvbuff_t* nsub = tvb_new_subset(n, 2, -1, -1);
        proto_tree_add_item(tr, hf_u8_hex, nsub, 1, 1, FALSE); // byte 3 of "Rebuilt"
    });
    ASSERT_EQ(d.sources.size(), 2u);
    EXPECT_EQ(d.sources[0].name, "Frame");
    EXPECT_EQ(d.sources[1].name, "Rebuilt");
    EXPECT_EQ(d.sources[1].bytes, hex("09 08 07 06"));
    const Item* a = d.find("hosttest.u8");
    EXPECT_EQ(a->source, 0);
    EXPECT_EQ(a->offset, 4);
    EXPECT_EQ(a->text, "U8: 4");
    const Item* b = d.find("hosttest.u8_hex");
    EXPECT_EQ(b->source, 1);
    EXPECT_EQ(b->offset, 3);
    EXPECT_EQ(b->text, "U8 hex: 0x06");
    EXPECT_NE(d.json.find("{\"name\":\"Rebuilt\",\"length\":4}"), std::string::npos);
}

TEST(HostSources, FreeRoutineRunsWhenTheFrameIsDone)
{
    static int freed = 0;
    // The initial value above is applied only once per process, so a repeated run of this test
    // needs the count set back.
    freed = 0;
    Decoded d = run("00", [](tvbuff_t* t, packet_info* pinfo, proto_tree*) {
        guint8* mem = static_cast<guint8*>(g_malloc(3));
        tvbuff_t* n = tvb_new_real_data(mem, 3, 3);
        tvb_set_free_cb(n, [](void* p) {
            ++freed;
            g_free(p);
        });
        tvb_set_child_real_data_tvbuff(t, n);
        add_new_data_source(pinfo, n, "Owned");
    });
    // Exactly once: 0 would be a leak and 2 a double free. It is read after run() has returned,
    // when both the frame and its Capture are done.
    EXPECT_EQ(freed, 1);
}

// Freed blocks are kept for later requests of a like size: a block handed
// out again holds what the caller asks of it, g_malloc0's is cleared, and
// blocks of every size survive more frees than the table keeps.
TEST(HostMemory, KeptBlocksAreHandedOutAgainSafely)
{
    // Zero, small sizes, and both sides of 64 and 4096, then blocks far larger. A size of zero
    // must still give a pointer that can be freed.
    const size_t sizes[] = {0, 1, 63, 64, 65, 100, 4095, 4096, 4097, 65548, 200000};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        auto* a = static_cast<guint8*>(g_malloc(size));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
        // Leaves a mark in the block before freeing it. If the same block is handed out again,
        // g_malloc0 has to clear it, and a byte of 0xAA would show that it did not.
        std::memset(a, 0xAA, size);
        g_free(a);
        auto* z = static_cast<guint8*>(g_malloc0(size));
        for (size_t i = 0; i < size; ++i)
            ASSERT_EQ(z[i], 0) << "byte " << i;
        g_free(z);
    }
    // More blocks alive at once than the table keeps, of mixed sizes, each
    // filled with its own byte and checked after the others were written.
    std::vector<std::pair<guint8*, size_t>> live;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 40; ++i) {
            // Adding the round moves the sizes by 0, 1 and 2, so later rounds ask for slightly
            // more than the blocks freed before them. A kept block handed out too small would be
            // overrun here and spoil a neighbour's pattern.
            size_t size = sizes[size_t(i) % std::size(sizes)] + size_t(round);
            auto* p = static_cast<guint8*>(g_malloc(size));
            std::memset(p, i, size);
            live.emplace_back(p, size);
        }
        for (size_t i = 0; i < live.size(); ++i) {
            // Runs only after all 40 blocks are written. Two blocks that overlapped would show the
            // later block's number in the earlier one.
            for (size_t k = 0; k < live[i].second; ++k)
                ASSERT_EQ(live[i].first[k], guint8(i % 40)) << "block " << i;
        }
        for (auto& [p, size] : live)
            g_free(p);
        live.clear();
    }
    g_free(nullptr);
}

TEST(HostLifecycle, InitRoutinesRunBeforeEveryReading)
{
    ensure_test_protocol();
    // Taken after registration, since the counting routine is not known to the host before it.
    // Starting a Capture and rereading it must then add one each.
    int before = g_init_calls;
    {
        Capture c;
        EXPECT_EQ(g_init_calls, before + 1);
        c.reread();
        EXPECT_EQ(g_init_calls, before + 2);
    }
}

TEST(HostLifecycle, PerFrameDataAndVisitedAcrossPasses)
{
    ensure_test_protocol();
    static int first_pass_values = 0;
    g_body = [](tvbuff_t* t, packet_info* pinfo, proto_tree* tree) {
        // Goes up only on a frame's first pass, so frame 1 gets record 1 and frame 2 gets record
        // 2. A later pass that made a new record would show a higher number.
        static int counter = 0;
        static int records[16]; // the decoder's own memory for its records
        int* rec = static_cast<int*>(p_get_proto_data(pinfo->fd, proto_hosttest));
        if (!pinfo->fd->flags.visited) {
            EXPECT_EQ(rec, nullptr);
            rec = &records[counter % 16];
            *rec = ++counter;
            ++first_pass_values;
            p_add_proto_data(pinfo->fd, proto_hosttest, rec);
            col_add_fstr(pinfo->cinfo, COL_INFO, "record %d", *rec);
        } else {
            EXPECT_FALSE(check_col(pinfo->cinfo, COL_INFO)) << "later passes write no columns";
        }
        ASSERT_NE(rec, nullptr);
        // Shows the stored number through an item of length 0, so that the passes can be compared
        // from outside the body.
        proto_tree_add_uint(tree, hf_u32, t, 0, 0, guint32(*rec));
    };
    Capture c;
    Decoded a = c.call("hosttest", "00");
    Decoded b = c.call("hosttest", "00");
    // Frame 1 is shown again after frame 2 was decoded. It must find its own record, 1, and not
    // the latest one.
    Decoded a2 = c.again(1);
    EXPECT_EQ(first_pass_values, 2);
    EXPECT_EQ(a2.info, a.info) << "columns come from the first pass";
    EXPECT_EQ(a2.find("hosttest.u32")->number, a.find("hosttest.u32")->number);
    EXPECT_NE(b.find("hosttest.u32")->number, a.find("hosttest.u32")->number);
    EXPECT_EQ(a2.tree, a.tree);
}

TEST(HostLifecycle, FrameNumbersAndTimes)
{
    Capture c;
    Decoded a = c.hci("01 03 0c 00", 0.0);
    Decoded b = c.hci("01 03 0c 00", 1.25);
    EXPECT_EQ(a.find("frame.number")->number, 1);
    EXPECT_EQ(b.find("frame.number")->number, 2);
    EXPECT_EQ(b.find("frame.time_relative")->text, "Time since first frame: 1.250000 seconds");
    EXPECT_NE(b.json.find("\"time\":1.250000"), std::string::npos);
}

TEST(HostLifecycle, HostOwnedPerFrameDataLastsTheReading)
{
    ensure_test_protocol();
    g_body = [](tvbuff_t* t, packet_info* pinfo, proto_tree* tree) {
        auto* rec = static_cast<guint32*>(p_get_proto_data(pinfo->fd, proto_hosttest));
        if (!pinfo->fd->flags.visited) {
            EXPECT_EQ(rec, nullptr);
            rec = static_cast<guint32*>(p_alloc_proto_data(pinfo->fd, proto_hosttest, 100000));
            // The last of the 25000 words in 100000 bytes, index 24999, so the clearing is checked
            // at the far end of a large block.
            EXPECT_EQ(rec[99999 / 4], 0u) << "zeroed";
            rec[0] = pinfo->fd->num * 10;
        }
        ASSERT_NE(rec, nullptr);
        proto_tree_add_uint(tree, hf_u32, t, 0, 0, rec[0]);
    };
    Capture c;
    // All five frames are decoded before one is shown again, so the records, of 100000 bytes each,
    // must stay in place and apart while later ones are allocated.
    for (int i = 0; i < 5; ++i)
        c.call("hosttest", "00");
    for (uint32_t n = 1; n <= 5; ++n)
        EXPECT_EQ(c.again(n).find("hosttest.u32")->number, n * 10);
}

namespace table_test {
std::vector<int> called;
// A decoder is a plain function without data of its own, so the number is part of the type: each N
// makes a separate function, and the list shows which ones ran and in what order.
template <int N> void mark(tvbuff_t*, packet_info*, proto_tree*)
{
    called.push_back(N);
}
} // namespace table_test

// A table's keys, added in any order, are each found; keys between, below and
// above them are not; adding a key again replaces its decoder.
TEST(HostDissectors, TableFindsEachKeyAndALaterAddReplaces)
{
    using namespace table_test;
    ensure_test_protocol();
    register_dissector_table("hosttest.keys", "Test keys", FT_UINT16, BASE_HEX);
    dissector_add("hosttest.keys", 0x30, create_dissector_handle(mark<1>, proto_hosttest));
    dissector_add("hosttest.keys", 0x10, create_dissector_handle(mark<2>, proto_hosttest));
    dissector_add("hosttest.keys", 0x20, create_dissector_handle(mark<3>, proto_hosttest));
    dissector_add("hosttest.keys", 0xFFFF, create_dissector_handle(mark<4>, proto_hosttest));
    dissector_add("hosttest.keys", 0, create_dissector_handle(mark<5>, proto_hosttest));
    // Key 0x20 a second time. The expected list therefore has 6 in third place, where mark<3>
    // would otherwise have left a 3.
    dissector_add("hosttest.keys", 0x20, create_dissector_handle(mark<6>, proto_hosttest));
    called.clear();
    Decoded d = run("00", [](tvbuff_t* t, packet_info* pinfo, proto_tree* tr) {
        dissector_table_t table = find_dissector_table("hosttest.keys");
        for (guint32 key : {0u, 0x10u, 0x20u, 0x30u, 0xFFFFu})
            EXPECT_TRUE(dissector_try_port(table, key, t, pinfo, tr)) << key;
        // 0x10000 does not fit in the table's 16-bit type. It must not be cut down to 0, which is
        // a key in the table.
        for (guint32 key : {1u, 0x15u, 0x2Fu, 0x31u, 0xFFFEu, 0x10000u})
            EXPECT_FALSE(dissector_try_port(table, key, t, pinfo, tr)) << key;
    });
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(called, (std::vector<int>{5, 2, 6, 1, 4}));

    // Many keys: the table grows several times and keys share places.
    register_dissector_table("hosttest.many", "Many keys", FT_UINT32, BASE_HEX);
    dissector_handle_t h = create_dissector_handle(mark<7>, proto_hosttest);
    // A thousand keys, the multiples of 3, with the number in both halves of the value: 3 becomes
    // 0x30003. The largest, 2997 times 0x10001, still fits in 32 bits, so no two keys become the
    // same.
    for (guint32 k = 0; k < 3000; k += 3)
        dissector_add("hosttest.many", k * 0x10001u, h);
    d = run("00", [](tvbuff_t* t, packet_info* pinfo, proto_tree* tr) {
        dissector_table_t table = find_dissector_table("hosttest.many");
        // Asks for the missing keys too, so a search that stops at a place shared with another key
        // would be seen as a false hit or a miss.
        for (guint32 k = 0; k < 3000; ++k)
            ASSERT_EQ(bool(dissector_try_port(table, k * 0x10001u, t, pinfo, tr)), k % 3 == 0) << k;
    });
    EXPECT_EQ(d.status, "ok");
}

TEST(HostDissectors, MissingHandleShowsTheBytesAsData)
{
    Decoded d = run("01 02 03 04", [](tvbuff_t* t, packet_info* pinfo, proto_tree* tr) {
        // An unknown decoder name must not lose the bytes: the view starts at 1, so the data item
        // covers 3 bytes at frame offset 1. The two table lookups instead return false and add
        // nothing, which leaves the choice of what to show to the caller.
        call_dissector(find_dissector("no-such-decoder"), tvb_new_subset(t, 1, -1, -1), pinfo, tr);
        EXPECT_FALSE(dissector_try_port(find_dissector_table("btl2cap.psm"), 0x7777, t, pinfo, tr));
        EXPECT_FALSE(dissector_try_port(find_dissector_table("no-such-table"), 1, t, pinfo, tr));
    });
    EXPECT_EQ(d.status, "ok");
    ASSERT_NE(d.find("data"), nullptr);
    EXPECT_EQ(d.find("data")->text, "Data (3 bytes)");
    EXPECT_EQ(d.find("data")->offset, 1);
}
