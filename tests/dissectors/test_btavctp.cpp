// AVCTP: the header on the control and browsing channels, fragmented messages
// reassembled and handed to AVRCP, an invalid profile identifier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/packet.h"
#include "tests/support/harness.h"
#include "tests/support/l2cap_frames.h"

using namespace btd::test;

namespace {


// The first byte packs four fields: the transaction in the high nibble, the packet type in the
// next two bits, then C/R and IPID. 0x30 gives transaction 3 with the rest zero, and 0xF2 gives
// 15, type 0, C/R 1, IPID 0. The profile identifier follows high byte first, so 11 0E reads as
// 0x110E.
TEST(BtavctpHeader, FieldsOfASingleCommandAndResponse)
{
    struct Case {
        const char* bytes;
        int transaction, cr, ipid, pid;
    } cases[] = {
        {"30 11 0E 00 48 7C 44 00", 3, 0, 0, 0x110E},
        {"F2 11 0C 09 48 7C 44 00", 15, 1, 0, 0x110C},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        Capture cap;
        Decoded d = cap.call("btavctp", hex(c.bytes), 1);
        EXPECT_EQ(d.status, "ok") << d.tree;
        EXPECT_EQ(d.find("btavctp.transaction")->number, c.transaction);
        EXPECT_EQ(d.find("btavctp.packet_type")->number, 0);
        EXPECT_EQ(d.find("btavctp.cr")->number, c.cr);
        EXPECT_EQ(d.find("btavctp.ipid")->number, c.ipid);
        EXPECT_EQ(d.find("btavctp.pid")->number, c.pid);
        EXPECT_NE(d.find("btavrcp"), nullptr) << "handed to AVRCP";
    }
    Capture cap;
    Decoded d = cap.call("btavctp", hex("30 11 0E 00 48 7C 44 00"), 1);
    EXPECT_EQ(d.find("btavctp.pid")->text, "Profile Identifier: A/V Remote Control (0x110e)");
    EXPECT_EQ(d.find("btavctp.cr")->text, "C/R: Command (0)");
}

TEST(BtavctpHeader, InvalidProfileIdentifierCarriesNoMessage)
{
    Capture cap;
    // 0x33 is transaction 3 with both C/R and IPID set: a response that refuses the identifier
    // 0x110F and ends after its three header bytes.
    Decoded d = cap.call("btavctp", hex("33 11 0F"), 1);
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> AVCTP: Invalid Profile Identifier");
    EXPECT_EQ(d.find("btavrcp"), nullptr);
    // another profile's message goes to "data"
    d = cap.call("btavctp", hex("30 11 24 01 02"), 1);
    EXPECT_EQ(d.find("btavrcp"), nullptr);
    EXPECT_NE(d.find("data"), nullptr) << d.tree;
}

TEST(BtavctpFragments, MessageInThreePacketsIsReassembled)
{
    // One Capture takes all the packets, because collected fragments must survive from call to
    // call. First bytes 54, 58 and 5C share transaction 5 and differ in packet type: 1, 2 and 3.
    // Only the start packet carries the count and the PID, so the payloads are 00 48, then 7C,
    // then 44 00.
    Capture cap;
    // start (3 packets, PID), continue, end; the AV/C frame is a pass-through Play
    Decoded start = cap.call("btavctp", hex("54 03 11 0E 00 48"), 1);
    EXPECT_EQ(start.status, "ok");
    EXPECT_EQ(start.info, "-> AVCTP Start packet, transaction 5");
    EXPECT_EQ(start.find("btavctp.nop")->number, 3);
    EXPECT_EQ(start.find("btavrcp"), nullptr);
    Decoded cont = cap.call("btavctp", hex("58 7C"), 1);
    EXPECT_EQ(cont.info, "-> AVCTP Continue packet, transaction 5");
    Decoded end = cap.call("btavctp", hex("5C 44 00"), 1);
    EXPECT_EQ(end.status, "ok") << end.tree;
    EXPECT_EQ(end.info, "-> Pass Through Control: Play (pressed)");
    int src = -1;
    for (size_t i = 0; i < end.sources.size(); ++i)
        if (end.sources[i].name == "Reassembled AVCTP")
            src = int(i);
    ASSERT_GE(src, 0);
    EXPECT_EQ(end.sources[size_t(src)].bytes, hex("00 48 7C 44 00"));
    // The item must refer to the joined bytes, since its position has no meaning within the
    // three-byte end packet.
    EXPECT_EQ(end.find("btavrcp.operation_id")->source, src);
    EXPECT_EQ(cap.again(3).find("btavrcp.operation_id")->number, 0x44);

    // an end packet of another transaction, or without its start, stays a fragment
    cap.call("btavctp", hex("64 02 11 0E 00 48"), 1);
    // 0x64 starts transaction 6 and 0x7C ends transaction 7. Their payloads would form a complete
    // Play frame, so only the transaction keeps them apart.
    Decoded other = cap.call("btavctp", hex("7C 7C 44 00"), 1);
    EXPECT_EQ(other.find("btavrcp"), nullptr);
    EXPECT_NE(other.find("btavctp.fragment"), nullptr);
}

TEST(BtavctpFragments, MessageLongerThanTheLimitIsNotReassembled)
{
    // 70 packets of 1000 bytes: beyond the 64 KiB reassembled for one message
    Capture cap;
    // 0x46 announces 70 packets. Start, 68 continues and end carry 70000 bytes, above 65536.
    cap.call("btavctp", hex("54 46 11 0E") + Bytes(1000, 0x00), 1);
    for (int i = 0; i < 68; ++i)
        cap.call("btavctp", hex("58") + Bytes(1000, 0x00), 1);
    Decoded end = cap.call("btavctp", hex("5C") + Bytes(1000, 0x00), 1);
    EXPECT_EQ(end.status, "ok");
    EXPECT_EQ(end.find("btavrcp"), nullptr);
    EXPECT_EQ(end.info, "-> AVCTP End packet, transaction 5");
}

TEST(BtavctpChannels, ControlAndBrowsingChannelsByTheirPsm)
{
    Capture cap;
    if (!find_dissector("btl2cap"))
        GTEST_SKIP() << "no L2CAP decoder linked";
    // control channel on PSM 0x0017, browsing channel on PSM 0x001B
    open_l2cap_channel(cap, 0x2a, 0x17, 0x40, 0x41, 1);
    open_l2cap_channel(cap, 0x2a, 0x1B, 0x42, 0x43, 2);
    Decoded ctl = cap.hci(acl_frame(0x2a, true, 0x41, hex("00 11 0E 00 48 7C 46 00")));
    EXPECT_EQ(ctl.protocol, "AVRCP");
    EXPECT_EQ(ctl.info, "<- Pass Through Control: Pause (pressed)");
    // Browsing has no AV/C frame: PDU 0x75 directly follows the same PID 0x110E, so the channel
    // decides how the message is read.
    Decoded br = cap.hci(acl_frame(0x2a, true, 0x43, hex("10 11 0E 75 00 01 01")));
    EXPECT_EQ(br.status, "ok") << br.tree;
    EXPECT_EQ(br.info, "<- Browsing: Get Total Number of Items Command");
    EXPECT_EQ(br.find("btavrcp.scope")->number, 1);
}

} // namespace
