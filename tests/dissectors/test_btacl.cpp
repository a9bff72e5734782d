// ACL data packets: the header, the hand-off of whole L2CAP frames, and the
// reassembly of fragmented ones per connection handle and direction.
#include "tests/support/harness.h"

#include "engine/engine.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#endif

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace btd::test;
using Bytes = std::vector<uint8_t>;

namespace {

// An ACL packet behind its capture header (bit 7 of the first byte marks outgoing).
Bytes acl(bool outgoing, uint16_t handle, int pb, const Bytes& data, int length = -1)
{
    // A negative length means the true data size. Tests pass their own value to make the header
    // claim more or fewer bytes than follow it, for instance 10 claimed over 3 carried.
    if (length < 0)
        length = int(data.size());
    // The handle is not masked, so a caller can OR broadcast bits 14 and 15 into it: 0x2a | 0x8000
    // with pb 2 gives the word 0xa02a. The pb value must stay within 0 to 3, or it would spill
    // into those same bits.
    uint16_t word = uint16_t(handle | (pb << 12));
    // The word and the length go out low byte first: handle 0x2a with pb 2 is 0x202a, sent as 2a
    // 20. The length has 16 bits, so one packet can announce at most 65535 data bytes.
    const uint8_t header[5] = {uint8_t(outgoing ? 0x82 : 0x02), uint8_t(word), uint8_t(word >> 8), uint8_t(length),
                               uint8_t(length >> 8)};
    // The vector is sized for header and data up front because both copies write into existing
    // elements. Empty data leaves just the five header bytes.
    Bytes v(sizeof header + data.size());
    std::copy(header, header + sizeof header, v.begin());
    std::copy(data.begin(), data.end(), v.begin() + sizeof header);
    return v;
}

// An L2CAP frame on a connection-oriented channel with `n` payload bytes counting from `first`.
Bytes l2cap_frame(size_t n, uint8_t first = 0xa0, uint16_t cid = 0x0040)
{
    // The length field counts the payload only, so the frame is n + 4 bytes long: n = 20 gives 14
    // 00 40 00 and 24 bytes in all. The tests take their fragment sizes from that total.
    Bytes v{uint8_t(n), uint8_t(n >> 8), uint8_t(cid), uint8_t(cid >> 8)};
    // Payload values wrap after 0xff. Giving two frames different first values makes bytes mixed
    // up between them show in a comparison.
    for (size_t i = 0; i < n; ++i)
        v.push_back(uint8_t(first + i));
    return v;
}

Bytes slice(const Bytes& v, size_t from, size_t n)
{
    // There is no range check here: from + n must not exceed v.size(). A 24-byte frame cut at 10
    // continues with slice(frame, 10, 14).
    return Bytes(v.begin() + long(from), v.begin() + long(from + n));
}

// Decodes `frames` and returns what was written to standard error meanwhile.
std::string stderr_of(Capture& cap, const std::vector<Bytes>& frames, std::vector<Decoded>* out = nullptr)
{
    // GoogleTest allows one stderr capture at a time, so a caller must not have its own capture
    // open around this function.
    testing::internal::CaptureStderr();
    // The frames go into the caller's Capture, so fragments left pending by earlier calls still
    // count. Results are appended to `out` without clearing it, so indexes match the frame order
    // only if it was empty before.
    for (const Bytes& f : frames) {
        Decoded d = cap.hci(f);
        if (out)
            out->push_back(std::move(d));
    }
    return testing::internal::GetCapturedStderr();
}

// Finds the extra data source that a completed reassembly adds, or returns null if the frame has
// none. The pointer refers into d.sources, so the Decoded must outlive it.
const Source* reassembled(const Decoded& d)
{
    for (const auto& s : d.sources)
        if (s.name == "Reassembled L2CAP")
            return &s;
    return nullptr;
}

} // namespace

TEST(BtaclRegistration, ProtocolFieldsAndValueTables)
{
    Capture cap;
    const btd::ProtocolInfo* found = btd::test::protocol_named("btacl");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->name, "Bluetooth ACL Packet");
    EXPECT_STREQ(found->short_name, "ACL");
    // The three masks split one 16-bit word: 0x0FFF for the handle, 0x3000 for PB, 0xC000 for BC.
    // The PB table names only 1 and 2 and the BC table only 0 to 2; other values therefore display
    // as Unknown, which later tests rely on.
    const std::vector<std::string> want = {
        "Connection Handle|btacl.chandle|FT_UINT16|HEX|0x0FFF|Connection Handle|",
        "PB Flag|btacl.pb_flag|FT_UINT16|DEC|0x3000|Packet Boundary Flag|1 \"Continuing Fragment\" 2 \"Start Fragment\" ",
        "BC Flag|btacl.bc_flag|FT_UINT16|DEC|0xC000|Broadcast Flag|0 \"Point-To-Point\" 1 \"Active Broadcast\" "
        "2 \"Piconet Broadcast\" ",
        "Data Total Length|btacl.length|FT_UINT16|DEC|0x0000|Data Total Length|",
        "Data|btacl.data|FT_NONE|NONE|0x0000|Data|",
    };
    EXPECT_EQ(field_rows("btacl"), want);
}

TEST(BtaclHeader, FieldsOfTheHeaderWord)
{
    // The word is 0x602a: the low 12 bits give 0x02a, bits 12-13 give 2 and bits 14-15 give 1. The
    // item starts after the packet type byte and spans 4 header bytes plus 10 data bytes, hence
    // length 14.
    Capture cap;
    // handle 0x02a, PB 2, BC 1; one whole L2CAP frame
    Decoded d = cap.hci("02 2a 60 0a 00 06 00 40 00 01 02 03 04 05 06");
    const Item* acl_item = d.find("btacl");
    ASSERT_NE(acl_item, nullptr);
    EXPECT_EQ(acl_item->text, "Bluetooth ACL Packet");
    EXPECT_EQ(acl_item->offset, 15);
    EXPECT_EQ(acl_item->length, 14);
    auto kids = d.children(acl_item);
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[0]->text, "Connection Handle: 0x02a");
    EXPECT_EQ(kids[1]->text, "PB Flag: Start Fragment (2)");
    EXPECT_EQ(kids[2]->text, "BC Flag: Active Broadcast (1)");
    EXPECT_EQ(kids[3]->text, "Data Total Length: 10");
    EXPECT_EQ(kids[0]->line, ".... 0000 0010 1010 = Connection Handle: 0x02a");
    EXPECT_EQ(kids[1]->line, "..10 .... .... .... = PB Flag: Start Fragment (2)");

    // With every bit of the word set, both flags read 3, which neither value table names. The zero
    // length means no data has to follow.
    Decoded other = cap.hci("02 ff ff 00 00");
    EXPECT_EQ(other.find("btacl.chandle")->text, "Connection Handle: 0xfff");
    EXPECT_EQ(other.find("btacl.pb_flag")->text, "PB Flag: Unknown (3)");
    EXPECT_EQ(other.find("btacl.bc_flag")->text, "BC Flag: Unknown (3)");
}

TEST(BtaclHandOff, WholeFramesGoStraightToL2cap)
{
    struct Case {
        const char* name;
        Bytes packet;
    };
    // Ten bytes: 4 of header and 6 of payload. The second case claims 3 data bytes and the third
    // 40, yet L2CAP must get the ten that are present.
    const Bytes frame = l2cap_frame(6);
    const Case cases[] = {
        {"start fragment holding the whole frame", acl(false, 0x2a, 2, frame)},
        {"PB 0, whatever the lengths", acl(false, 0x2a, 0, frame, 3)},
        {"PB 3, whatever the lengths", acl(false, 0x2a, 3, frame, 40)},
    };
    for (const auto& c : cases) {
        // A new Capture per case keeps reassembly state from leaking between them, since they
        // share handle and direction.
        Capture cap;
        testing::internal::CaptureStderr();
        Decoded d = cap.hci(c.packet);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
        EXPECT_EQ(d.status, "ok") << c.name;
        EXPECT_EQ(d.find("btacl.data"), nullptr) << c.name;
        // A single source means L2CAP read straight from the captured packet. A reassembled frame
        // would have added a second one.
        EXPECT_EQ(d.sources.size(), 1u) << c.name;
        const Item* l2 = d.find("btl2cap");
        ASSERT_NE(l2, nullptr) << c.name;
        EXPECT_EQ(l2->depth, 0) << "a sibling of the ACL item: " << c.name;
        EXPECT_EQ(l2->offset, 19) << c.name;
        EXPECT_EQ(l2->length, 10) << c.name;
        EXPECT_EQ(d.info, "-> Connection oriented channel") << c.name;
    }
}

TEST(BtaclHandOff, WholeFrameLeavesAPendingEntryAlone)
{
    Capture cap;
    const Bytes frame = l2cap_frame(20);
    // The length field in these ten bytes says 20, so the entry expects 24 bytes and still lacks
    // 14.
    cap.hci(acl(false, 1, 2, slice(frame, 0, 10)));
    // a whole frame of the same handle and direction does not touch the entry
    cap.hci(acl(false, 1, 2, l2cap_frame(2)));
    cap.hci(acl(false, 1, 0, l2cap_frame(2)));
    std::vector<Decoded> out;
    // The continuation completes the first frame, 10 + 14 = 24. Had a whole frame replaced or
    // removed the entry, this would report a missing start or yield other bytes.
    EXPECT_EQ(stderr_of(cap, {acl(false, 1, 1, slice(frame, 10, 14))}, &out), "");
    const Source* r = reassembled(out[0]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->bytes, frame);
}

TEST(BtaclReassembly, StartAndTwoContinuations)
{
    Capture cap;
    const Bytes frame = l2cap_frame(20); // 24 bytes
    std::vector<Decoded> d;
    // The start reveals a total of 24; the running count then goes 10, 20, 24. Only the packet
    // that reaches the total hands the frame to L2CAP, so the first two must show no L2CAP item.
    std::string err = stderr_of(cap,
                                {acl(false, 0x2a, 2, slice(frame, 0, 10)), acl(false, 0x2a, 1, slice(frame, 10, 10)),
                                 acl(false, 0x2a, 1, slice(frame, 20, 4))},
                                &d);
    EXPECT_EQ(err, "");

    EXPECT_EQ(d[0].info, "->  (Start Fragment)");
    EXPECT_EQ(d[1].info, "->  (Continuation Fragment)");
    EXPECT_EQ(d[2].info, "-> Connection oriented channel") << "L2CAP rewrites the info column";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(d[i].find("btl2cap"), nullptr) << "frame " << i + 1;
        EXPECT_EQ(d[i].sources.size(), 1u) << "frame " << i + 1;
    }

    // The data item covers the fragment.
    const Item* data = d[1].find("btacl.data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text, "Data");
    EXPECT_EQ(data->offset, 19);
    EXPECT_EQ(data->length, 10);

    const Source* r = reassembled(d[2]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->bytes, frame);
    const Item* l2 = d[2].find("btl2cap");
    ASSERT_NE(l2, nullptr);
    // Source 0 is the captured packet and source 1 the reassembled buffer. Offsets count from the
    // start of that buffer, so L2CAP begins at 0 and its payload at 4, not at 19 as in an
    // unfragmented packet.
    EXPECT_EQ(l2->source, 1);
    EXPECT_EQ(l2->depth, 0) << "a sibling of the ACL item";
    EXPECT_EQ(l2->offset, 0);
    EXPECT_EQ(l2->length, 24);
    EXPECT_EQ(d[2].find("btl2cap.length")->text, "Length: 20");
    const Item* payload = d[2].find("btl2cap.payload");
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->source, 1);
    EXPECT_EQ(payload->offset, 4);
    EXPECT_EQ(payload->length, 20);
}

TEST(BtaclReassembly, LaterPassesReadTheFramesRecord)
{
    Capture cap;
    const Bytes frame = l2cap_frame(20);
    Decoded start = cap.hci(acl(false, 0x2a, 2, slice(frame, 0, 10)));
    Decoded cont = cap.hci(acl(false, 0x2a, 1, slice(frame, 10, 10)));
    Decoded end = cap.hci(acl(false, 0x2a, 1, slice(frame, 20, 4)));
    // Another frame of the same key in progress: later passes must not consult the table.
    cap.hci(acl(false, 0x2a, 2, slice(l2cap_frame(30, 0x10), 0, 8)));

    testing::internal::CaptureStderr();
    // Frame numbers count from 1. The last fragment is decoded before the first and the middle
    // one, so the result cannot come from replaying the fragments in order.
    for (int round = 0; round < 2; ++round) {
        Decoded again_end = cap.again(3);
        EXPECT_EQ(again_end.tree, end.tree);
        const Source* r = reassembled(again_end);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->bytes, frame);
        Decoded again_start = cap.again(1);
        EXPECT_EQ(again_start.tree, start.tree);
        EXPECT_EQ(again_start.find("btl2cap"), nullptr);
        EXPECT_EQ(cap.again(2).tree, cont.tree);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no diagnostics on a later pass";

    // The table was not changed by the later passes: the pending frame still completes.
    Bytes rest = slice(l2cap_frame(30, 0x10), 8, 26);
    Decoded done = cap.hci(acl(false, 0x2a, 1, rest));
    const Source* r = reassembled(done);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->bytes, l2cap_frame(30, 0x10));
}

TEST(BtaclReassembly, OneByteStartLearnsTheLengthLater)
{
    Capture cap;
    const Bytes frame = l2cap_frame(6); // 10 bytes
    std::vector<Decoded> d;
    // The L2CAP length takes two bytes, so one byte cannot give the total. The second packet
    // supplies the other half, 6 + 4 = 10 bytes are then expected, and the last 8 complete the
    // frame.
    std::string err = stderr_of(cap,
                                {acl(true, 7, 2, slice(frame, 0, 1)), acl(true, 7, 1, slice(frame, 1, 1)),
                                 acl(true, 7, 1, slice(frame, 2, 8))},
                                &d);
    EXPECT_EQ(err, "");
    EXPECT_EQ(d[0].info, "<-  (Start Fragment)");
    EXPECT_EQ(d[1].info, "<-  (Continuation Fragment)");
    const Source* r = reassembled(d[2]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->bytes, frame);

    // A start of 0 bytes is a fragment as well.
    std::vector<Decoded> e;
    // The empty start only opens the entry. The continuation then brings the length and the whole
    // frame together, so it completes at once. Handle 8 keeps this apart from the frames above.
    err = stderr_of(cap, {acl(true, 8, 2, {}), acl(true, 8, 1, frame)}, &e);
    EXPECT_EQ(err, "");
    ASSERT_NE(reassembled(e[1]), nullptr);
    EXPECT_EQ(reassembled(e[1])->bytes, frame);
}

TEST(BtaclReassembly, Diagnostics)
{
    const Bytes frame = l2cap_frame(20); // 24 bytes
    struct Case {
        const char* name;
        std::vector<Bytes> frames;
        const char* err;
        const char* last_info; // the info column of the last frame
    };
    // In order: length 0 allows 4 bytes but 6 arrive; 10 + 10 + 5 = 25 exceeds 24; 02 then 00
    // gives length 2 and so 6 bytes, but 10 arrived; no entry exists; a pending entry is replaced.
    // The number in the last message is that of the new start, not of the frame left incomplete.
    const Case cases[] = {
        {"L2CAP length 0 in a 6-byte start", {acl(false, 1, 2, hex("00 00 40 00 aa bb"))}, "Packet too long!\n",
         "->  (Start Fragment)"},
        {"a continuation that overflows the expected length",
         {acl(false, 1, 2, slice(frame, 0, 10)), acl(false, 1, 1, slice(frame, 10, 10)), acl(false, 1, 1, hex("01 02 03 04 05"))},
         "Packet too long!\n", "-> "},
        {"a one-byte start whose frame turns out shorter than the bytes received",
         {acl(false, 1, 2, hex("02")), acl(false, 1, 1, hex("00 40 00 a0 a1 ff ff ff ff"))},
         "Packet too long!\n", "-> "},
        {"a continuation without a start", {acl(false, 1, 1, slice(frame, 10, 10))},
         "Cont. fragment without start detected!\n", "-> "},
        {"a new start while a frame is in progress",
         {acl(false, 1, 2, slice(frame, 0, 10)), acl(false, 1, 1, slice(frame, 10, 4)), acl(false, 1, 2, slice(frame, 0, 10))},
         "Incomplete L2CAP packet detected: packet no. 3\n", "->  (Start Fragment)"},
    };
    for (const auto& c : cases) {
        Capture cap;
        std::vector<Decoded> d;
        EXPECT_EQ(stderr_of(cap, c.frames, &d), c.err) << c.name;
        // A start keeps its label even when its frame is given up, while a rejected continuation
        // leaves just the direction arrow and a space.
        EXPECT_EQ(d.back().info, c.last_info) << c.name;
        EXPECT_EQ(d.back().find("btl2cap"), nullptr) << c.name;
    }
}

TEST(BtaclReassembly, GivenUpFramesAreForgotten)
{
    const Bytes frame = l2cap_frame(20);
    {
        // After "Packet too long!" the entry is gone.
        Capture cap;
        // The middle packet carries 20 bytes, and 10 + 20 exceeds the expected 24. The last one
        // would have fitted the original frame exactly, so the missing-start message shows that
        // the entry was removed and not merely left unchanged.
        std::string err = stderr_of(cap, {acl(false, 1, 2, slice(frame, 0, 10)), acl(false, 1, 1, l2cap_frame(16)),
                                           acl(false, 1, 1, slice(frame, 10, 14))});
        EXPECT_EQ(err, "Packet too long!\nCont. fragment without start detected!\n");
    }
    {
        // A new start replaces the incomplete frame: the old bytes are not mixed in.
        Capture cap;
        const Bytes other = l2cap_frame(8, 0x30);
        std::vector<Decoded> d;
        // The replacement frame is 12 bytes long, sent as 5 + 7. It completes only if the count
        // restarted at the second start; the 10 older bytes would spoil both length and content.
        std::string err = stderr_of(cap,
                                    {acl(false, 1, 2, slice(frame, 0, 10)), acl(false, 1, 2, slice(other, 0, 5)),
                                     acl(false, 1, 1, slice(other, 5, 7))},
                                    &d);
        EXPECT_EQ(err, "Incomplete L2CAP packet detected: packet no. 2\n");
        ASSERT_NE(reassembled(d[2]), nullptr);
        EXPECT_EQ(reassembled(d[2])->bytes, other);
    }
}

TEST(BtaclReassembly, TwentyFramesInProgressAtMost)
{
    Capture cap;
    std::vector<Bytes> frames;
    // Each frame is 14 bytes with a payload starting at its own handle number, so bytes stored
    // under the wrong entry would be noticed.
    for (uint16_t h = 1; h <= 21; ++h)
        frames.push_back(l2cap_frame(10, uint8_t(h)));
    std::vector<Bytes> starts;
    // Each start carries just the 4-byte L2CAP header, leaving 10 bytes pending. Even handles are
    // outgoing and odd ones incoming, so the limit of twenty is shared by both directions.
    for (uint16_t h = 1; h <= 20; ++h)
        starts.push_back(acl(h % 2 == 0, h, 2, slice(frames[h - 1], 0, 4)));
    EXPECT_EQ(stderr_of(cap, starts), "");

    // The 21st is dropped, and so is its continuation.
    std::vector<Decoded> dropped;
    // With twenty entries in use, the start is still labelled but opens no entry. Its continuation
    // therefore looks like one that never had a start.
    std::string err = stderr_of(cap, {acl(false, 21, 2, slice(frames[20], 0, 4)), acl(false, 21, 1, slice(frames[20], 4, 10))},
                                &dropped);
    EXPECT_EQ(err, "no more handles!\nCont. fragment without start detected!\n");
    EXPECT_EQ(dropped[0].info, "->  (Start Fragment)");
    EXPECT_EQ(dropped[1].info, "-> ");
    EXPECT_EQ(dropped[1].find("btl2cap"), nullptr);

    // The twenty complete, and a completed frame frees its entry for a new one.
    std::vector<Decoded> done;
    std::vector<Bytes> ends;
    for (uint16_t h = 1; h <= 20; ++h)
        ends.push_back(acl(h % 2 == 0, h, 1, slice(frames[h - 1], 4, 10)));
    EXPECT_EQ(stderr_of(cap, ends, &done), "");
    for (uint16_t h = 1; h <= 20; ++h) {
        ASSERT_NE(reassembled(done[h - 1]), nullptr) << h;
        EXPECT_EQ(reassembled(done[h - 1])->bytes, frames[h - 1]) << h;
    }
    std::vector<Decoded> late;
    // The same two packets that were refused above now succeed, because the completed frames have
    // given their entries back.
    err = stderr_of(cap, {acl(false, 21, 2, slice(frames[20], 0, 4)), acl(false, 21, 1, slice(frames[20], 4, 10))}, &late);
    EXPECT_EQ(err, "");
    ASSERT_NE(reassembled(late[1]), nullptr);
    EXPECT_EQ(reassembled(late[1])->bytes, frames[20]);
}

// The collection buffer holds the largest L2CAP frame, 4 + 65535 bytes, and nothing more.
TEST(BtaclReassembly, LargestFrameFitsTheBuffer)
{
    const Bytes frame = l2cap_frame(65535);
    ASSERT_EQ(frame.size(), 65539u);
    {
        Capture cap;
        std::vector<Decoded> d;
        // One ACL packet holds at most 65535 data bytes, so the largest frame needs a second
        // packet for its last 4.
        EXPECT_EQ(stderr_of(cap, {acl(false, 1, 2, slice(frame, 0, 65535)), acl(false, 1, 1, slice(frame, 65535, 4))}, &d), "");
        ASSERT_NE(reassembled(d[1]), nullptr);
        EXPECT_EQ(reassembled(d[1])->bytes, frame);
        EXPECT_EQ(d[1].find("btl2cap.payload")->length, 65535);
    }
    {
        // While the length is still unknown, a continuation may bring a whole ACL packet's worth.
        Capture cap;
        std::vector<Decoded> d;
        // The first frame arrives as 1 + 65535 + 3 = 65539 bytes and completes, so the next start
        // causes no incomplete-frame message. The second reaches 65536 and then gets 4 more, 65540
        // in total, which must be refused.
        std::string err = stderr_of(cap,
                                    {acl(false, 1, 2, slice(frame, 0, 1)), acl(false, 1, 1, slice(frame, 1, 65535)),
                                     acl(false, 1, 1, slice(frame, 65536, 3)), acl(false, 1, 2, slice(frame, 0, 1)),
                                     acl(false, 1, 1, slice(frame, 1, 65535)), acl(false, 1, 1, hex("01 02 03 04"))},
                                    &d);
        ASSERT_NE(reassembled(d[2]), nullptr);
        EXPECT_EQ(reassembled(d[2])->bytes, frame);
        EXPECT_EQ(err, "Packet too long!\n") << "one byte past the largest frame";
    }
}

TEST(BtaclReassembly, DirectionsOfOneHandleAreSeparate)
{
    Capture cap;
    const Bytes in_frame = l2cap_frame(12, 0x10);
    const Bytes out_frame = l2cap_frame(9, 0x80);
    std::vector<Decoded> d;
    // The incoming frame has 16 bytes, sent as 6 + 5 + 5, and the outgoing one 13, sent as 3 + 10.
    // The outgoing frame completes while the incoming one stands at 11, so neither may disturb the
    // other's count.
    std::string err = stderr_of(cap,
                                {acl(false, 0x2a, 2, slice(in_frame, 0, 6)), acl(true, 0x2a, 2, slice(out_frame, 0, 3)),
                                 acl(false, 0x2a, 1, slice(in_frame, 6, 5)), acl(true, 0x2a, 1, slice(out_frame, 3, 10)),
                                 acl(false, 0x2a, 1, slice(in_frame, 11, 5))},
                                &d);
    EXPECT_EQ(err, "");
    EXPECT_EQ(d[2].info, "->  (Continuation Fragment)");
    ASSERT_NE(reassembled(d[3]), nullptr);
    EXPECT_EQ(reassembled(d[3])->bytes, out_frame);
    EXPECT_EQ(d[3].info, "<- Connection oriented channel");
    ASSERT_NE(reassembled(d[4]), nullptr);
    EXPECT_EQ(reassembled(d[4])->bytes, in_frame);
}

// The key is the 12-bit handle and the direction; the broadcast flag bits
// (bit 15 among them) are not part of it.
TEST(BtaclReassembly, BroadcastFlagIsNotPartOfTheKey)
{
    Capture cap;
    const Bytes in_frame = l2cap_frame(12, 0x10);
    const Bytes out_frame = l2cap_frame(9, 0x80);
    std::vector<Decoded> d;
    // The start and continuation of either frame carry different BC values, so they would not meet
    // if those bits were in the key. Bit 15 set on an incoming packet must not make it pass for an
    // outgoing one either. The sizes are 5 + 8 = 13 and 6 + 10 = 16.
    std::string err = stderr_of(cap,
                                {acl(true, 0x2a, 2, slice(out_frame, 0, 5)),
                                 acl(false, 0x2a | 0x8000, 2, slice(in_frame, 0, 6)), // BC 2: bit 15 set
                                 acl(false, 0x2a | 0x4000, 1, slice(in_frame, 6, 10)), // BC 1
                                 acl(true, 0x2a | 0xc000, 1, slice(out_frame, 5, 8))},
                                &d);
    EXPECT_EQ(err, "");
    ASSERT_NE(reassembled(d[2]), nullptr);
    EXPECT_EQ(reassembled(d[2])->bytes, in_frame);
    ASSERT_NE(reassembled(d[3]), nullptr);
    EXPECT_EQ(reassembled(d[3])->bytes, out_frame);
}

TEST(BtaclReassembly, ShortFragmentKeepsWhatTheEntryHad)
{
    Capture cap;
    const Bytes frame = l2cap_frame(20); // 24 bytes
    cap.hci(acl(false, 3, 2, slice(frame, 0, 10)));
    // claims 10 bytes, carries 3: the copy fails and nothing is added
    Decoded cut = cap.hci(acl(false, 3, 1, slice(frame, 10, 3), 10));
    EXPECT_EQ(cut.status, "malformed");
    // The continuation label is missing because the copy failed before it was written. A start
    // that is cut short, further down, already has its label by then.
    EXPECT_EQ(cut.info, "->  [Malformed Packet]");
    ASSERT_NE(cut.find("btacl.length"), nullptr) << "the header items stay";
    std::vector<Decoded> d;
    // The entry still holds 10 bytes, so the retried 14 complete the frame. If the 3 bytes of the
    // cut packet had been kept, the total would be 27 and the frame refused.
    EXPECT_EQ(stderr_of(cap, {acl(false, 3, 1, slice(frame, 10, 14))}, &d), "");
    ASSERT_NE(reassembled(d[0]), nullptr);
    EXPECT_EQ(reassembled(d[0])->bytes, frame);

    // A just-opened entry has received nothing: the next continuation starts the frame.
    const Bytes small = l2cap_frame(4, 0x50);
    // The start opens its entry before the copy fails, and none of its 3 bytes are stored. The
    // next continuation is thus read from its L2CAP length on, and its 8 bytes form a complete
    // frame.
    Decoded cut_start = cap.hci(acl(false, 4, 2, slice(frame, 0, 3), 10));
    EXPECT_EQ(cut_start.status, "malformed");
    EXPECT_EQ(cut_start.info, "->  (Start Fragment) [Malformed Packet]");
    std::vector<Decoded> e;
    EXPECT_EQ(stderr_of(cap, {acl(false, 4, 1, small)}, &e), "");
    ASSERT_NE(reassembled(e[0]), nullptr);
    EXPECT_EQ(reassembled(e[0])->bytes, small);

    // A header too short for the fields ends the frame at the host's bounds check.
    Decoded tiny = cap.hci("02 2a 20 0a");
    EXPECT_EQ(tiny.status, "malformed");
    EXPECT_NE(tiny.find("btacl.chandle"), nullptr);
    EXPECT_EQ(tiny.find("btacl.length"), nullptr);
}

// The host's two-pass reading: columns without a tree first, then every
// frame again, visited, with a tree.  The trees equal those of one pass.
TEST(BtaclReassembly, TwoPassReadingGivesTheSameTrees)
{
    const Bytes a = l2cap_frame(20, 0x01);
    const Bytes b = l2cap_frame(9, 0x40);
    // The mix covers two interleaved reassemblies in opposite directions, a whole frame, a
    // continuation without a start and a start longer than its L2CAP length allows.
    const std::vector<Bytes> capture = {
        acl(false, 1, 2, slice(a, 0, 10)),  acl(true, 1, 2, slice(b, 0, 1)),   acl(false, 1, 1, slice(a, 10, 10)),
        acl(true, 1, 1, slice(b, 1, 12)),   acl(false, 2, 2, l2cap_frame(3)),  acl(false, 1, 1, slice(a, 20, 4)),
        acl(false, 5, 1, slice(a, 0, 4)),   acl(false, 6, 2, hex("00 00 40 00 aa bb")),
    };
    std::vector<Decoded> one_pass;
    {
        Capture cap;
        testing::internal::CaptureStderr();
        for (const Bytes& f : capture)
            one_pass.push_back(cap.hci(f));
        testing::internal::GetCapturedStderr();
    }
    Capture cap;
    testing::internal::CaptureStderr();
    for (const Bytes& f : capture)
        cap.hci(f, -1, false);
    testing::internal::GetCapturedStderr();
    // By now the first pass has run to the end and the table is in its final state. Matching the
    // one-pass result therefore requires what was recorded for the frame itself. The source count
    // confirms that the reassembled buffer is attached again.
    for (size_t i = 0; i < capture.size(); ++i) {
        Decoded later = cap.again(uint32_t(i + 1));
        EXPECT_EQ(later.tree, one_pass[i].tree) << "frame " << i + 1;
        EXPECT_EQ(later.info, one_pass[i].info) << "frame " << i + 1;
        EXPECT_EQ(later.sources.size(), one_pass[i].sources.size()) << "frame " << i + 1;
    }
}

TEST(BtaclReassembly, ReadingAgainStartsWithAnEmptyTable)
{
    Capture cap;
    const Bytes frame = l2cap_frame(20);
    cap.hci(acl(false, 1, 2, slice(frame, 0, 10)));
    cap.reread();
    // Had the pending 10 bytes survived, these 14 would have completed the frame silently. The
    // message is the proof that the table was emptied.
    EXPECT_EQ(stderr_of(cap, {acl(false, 1, 1, slice(frame, 10, 14))}), "Cont. fragment without start detected!\n");
    cap.reread();
    EXPECT_EQ(stderr_of(cap, {acl(false, 1, 2, slice(frame, 0, 10))}), "") << "no frame left in progress";
}

// A completed frame keeps only its own bytes, not the collection buffer.
TEST(BtaclMemory, CompletedFramesCostTheirOwnBytes)
{
    const int kFrames = 300;
    const Bytes frame = l2cap_frame(4);
    Capture cap;
    auto read_all = [&] {
        for (int i = 0; i < kFrames; ++i) {
            // The 8-byte frame is split 3 + 5 to force a reassembly, and no tree is built, so
            // trees do not add to the memory measured.
            cap.hci(acl(false, 1, 2, slice(frame, 0, 3)), -1, false);
            cap.hci(acl(false, 1, 1, slice(frame, 3, 5)), -1, false);
        }
    };
    read_all(); // the harness's own per-frame storage grows to its size here
    cap.reread();
    size_t before = heap_in_use();
    read_all();
    size_t after = heap_in_use();
    // Both sizes are unsigned, so a smaller second value would wrap in the subtraction below. This
    // check has to come first.
    ASSERT_GE(after, before);
    // The harness keeps each frame's bytes; a kept collection buffer would add 65540 bytes a frame.
    EXPECT_LT(after - before, size_t(kFrames) * 1024) << "bytes per reassembled frame: " << (after - before) / kFrames;
}

// Reading the capture again releases the records the previous reading handed to frames.
TEST(BtaclMemory, ReadingAgainReleasesTheFramesRecords)
{
    const int kFrames = 100;
    const Bytes frame = l2cap_frame(8000);
    Capture cap;
    auto read_all = [&] {
        // Each frame is 8004 bytes, sent as 1000 + 7004. A hundred records left behind would take
        // about 800 KB, well over the 64 KB tolerated below.
        for (int i = 0; i < kFrames; ++i) {
            cap.hci(acl(false, 1, 2, slice(frame, 0, 1000)), -1, false);
            cap.hci(acl(false, 1, 1, slice(frame, 1000, 7004)), -1, false);
        }
        // and frames left in progress
        for (uint16_t h = 2; h < 12; ++h)
            cap.hci(acl(false, h, 2, slice(frame, 0, 100)), -1, false);
    };
    read_all();
    cap.reread();
    size_t before = heap_in_use();
    read_all();
    // Both measurements are taken right after a reread, so they compare the same emptied state.
    cap.reread();
    size_t after = heap_in_use();
    // The slack is added to the earlier value instead of subtracting, so the comparison also holds
    // if the heap has shrunk.
    EXPECT_LT(after, before + 64 * 1024) << "left over after reading again: " << (after - before);
}

// Flag 00 (first non-automatically-flushable packet, which Android hosts send)
// starts a frame as flag 10 does: same reassembly, same diagnostics; one that
// already holds its whole frame is still handed on whole.
TEST(BtaclReassembly, NonFlushableStartAndContinuations)
{
    const Bytes frame = l2cap_frame(20); // 24 bytes
    // Both flags run through the same 10 + 10 + 4 split and must give identical results. The
    // Capture is made inside the loop so the second flag starts with no pending entry.
    for (int start_flag : {0, 2}) {
        Capture cap;
        std::vector<Decoded> d;
        std::string err = stderr_of(cap,
                                    {acl(false, 0x2a, start_flag, slice(frame, 0, 10)),
                                     acl(false, 0x2a, 1, slice(frame, 10, 10)), acl(false, 0x2a, 1, slice(frame, 20, 4))},
                                    &d);
        EXPECT_EQ(err, "") << start_flag;
        EXPECT_EQ(d[0].info, "->  (Start Fragment)") << start_flag;
        EXPECT_EQ(d[1].info, "->  (Continuation Fragment)") << start_flag;
        EXPECT_EQ(d[2].info, "-> Connection oriented channel") << start_flag;
        const Source* r = reassembled(d[2]);
        ASSERT_NE(r, nullptr) << start_flag;
        EXPECT_EQ(r->bytes, frame);
        EXPECT_EQ(d[2].find("btl2cap.payload")->length, 20);
    }

    // a second start before the first frame is complete: the same diagnostic for both flags
    for (int start_flag : {0, 2}) {
        Capture cap;
        std::string err = stderr_of(cap, {acl(false, 0x2a, start_flag, slice(frame, 0, 10)),
                                          acl(false, 0x2a, start_flag, slice(frame, 0, 10))});
        EXPECT_EQ(err, "Incomplete L2CAP packet detected: packet no. 2\n") << start_flag;
    }

    // a start with flag 00 whose frame is too short to hold the length: collected
    Capture cap;
    std::vector<Decoded> d;
    // One byte is half a length field, so the start must be collected even though its total is
    // unknown. The other 23 bytes supply the length and complete the 24-byte frame.
    EXPECT_EQ(stderr_of(cap, {acl(true, 0x2a, 0, slice(frame, 0, 1)), acl(true, 0x2a, 1, slice(frame, 1, 23))}, &d), "");
    ASSERT_NE(reassembled(d[1]), nullptr);
    EXPECT_EQ(reassembled(d[1])->bytes, frame);
    // The PB value table has no entry for 0, so the text reads Unknown and the bracketed note is
    // what explains the flag.
    EXPECT_EQ(d[0].find("btacl.pb_flag")->text, "PB Flag: Unknown (0) [first non-automatically-flushable]");
}
