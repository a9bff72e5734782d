// AVDTP: every signal's command, accept and reject, service capabilities with
// the codecs, fragmented signalling reassembled, and the media channel's RTP
// and SBC headers once L2CAP has opened the second channel on PSM 0x0019.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/packet.h"
#include "tests/support/harness.h"
#include "tests/support/l2cap_frames.h"

using namespace btd::test;

namespace {


// The leading 07 06 is the service category and its length, so the constant can be appended to a
// configuration as a whole capability.
const Bytes kSbcCodec = hex("07 06 00 00 21 15 02 35"); // 44.1 kHz joint stereo, 16 blocks, 8 subbands, loudness

// One row of the signal table. A row with an empty number list still has its status, info and
// transaction checked.
struct SignalCase {
    const char* what;
    const char* bytes;
    const char* info; // after "-> "
    std::vector<std::pair<const char*, int64_t>> numbers; // field, value of its first item
};

// The first byte holds the transaction in its high nibble, the packet type in bits 2 and 3, and
// the message type in bits 0 and 1: 0 command, 1 general reject, 2 accept, 3 reject. The second
// byte is the signal. A SEID sits in the upper six bits of its byte, so 04, 08 and 0C mean SEIDs
// 1, 2 and 3. The delay counts tenths of a millisecond: 00 96 is 150, shown as 15.0 ms.
TEST(BtavdtpSignals, CommandAcceptAndRejectOfEachSignal)
{
    std::vector<SignalCase> cases = {
        {"discover", "00 01", "Discover Command", {{"btavdtp.signal_id", 1}, {"btavdtp.message_type", 0}}},
        {"discover accept", "02 01 04 08 0A 00", "Discover Accept, SEIDs 1 2",
         {{"btavdtp.acp_seid", 1}, {"btavdtp.tsep", 1}, {"btavdtp.in_use", 0}, {"btavdtp.media_type", 0}}},
        {"discover reject", "03 01 01", "Discover Reject, Bad Header Format", {{"btavdtp.error_code", 0x01}}},
        {"get capabilities", "10 02 04", "Get Capabilities Command, ACP SEID 1", {{"btavdtp.acp_seid", 1}}},
        {"get capabilities reject", "13 02 12", "Get Capabilities Reject, Bad ACP SEID", {{"btavdtp.error_code", 0x12}}},
        {"set configuration", "20 03 04 08 01 00 07 06 00 00 21 15 02 35",
         "Set Configuration Command, ACP SEID 1, INT SEID 2, SBC",
         {{"btavdtp.acp_seid", 1}, {"btavdtp.int_seid", 2}, {"btavdtp.media_codec_type", 0}}},
        {"set configuration accept", "22 03", "Set Configuration Accept", {{"btavdtp.message_type", 2}}},
        {"set configuration reject", "23 03 07 C2", "Set Configuration Reject, Not Supported Codec Type",
         {{"btavdtp.service_category", 7}, {"btavdtp.error_code", 0xC2}}},
        {"get configuration", "30 04 0C", "Get Configuration Command, ACP SEID 3", {{"btavdtp.acp_seid", 3}}},
        {"get configuration accept", "32 04 01 00 07 06 00 00 21 15 02 35", "Get Configuration Accept, SBC",
         {{"btavdtp.sbc.maximum_bitpool", 53}}},
        {"reconfigure", "40 05 04 07 06 00 00 21 15 02 35", "Reconfigure Command, ACP SEID 1, SBC",
         {{"btavdtp.acp_seid", 1}}},
        {"reconfigure reject", "43 05 07 C3", "Reconfigure Reject, Invalid Sampling Frequency",
         {{"btavdtp.service_category", 7}}},
        {"open", "50 06 04", "Open Command, ACP SEID 1", {{"btavdtp.signal_id", 6}}},
        {"open accept", "52 06", "Open Accept", {}},
        {"open reject", "53 06 31", "Open Reject, Bad State", {{"btavdtp.error_code", 0x31}}},
        {"start two streams", "60 07 04 08", "Start Command, ACP SEID 1 2", {{"btavdtp.acp_seid", 1}}},
        {"start reject", "63 07 08 31", "Start Reject, ACP SEID 2, Bad State", {{"btavdtp.acp_seid", 2}}},
        {"close", "70 08 04", "Close Command, ACP SEID 1", {}},
        {"suspend", "80 09 04", "Suspend Command, ACP SEID 1", {}},
        {"suspend reject", "83 09 04 14", "Suspend Reject, ACP SEID 1, SEP Not In Use", {{"btavdtp.error_code", 0x14}}},
        {"abort", "90 0A 04", "Abort Command, ACP SEID 1", {}},
        {"abort accept", "92 0A", "Abort Accept", {}},
        {"security control", "A0 0B 04 AA BB", "Security Control Command, ACP SEID 1", {}},
        {"get all capabilities", "B0 0C 04", "Get All Capabilities Command, ACP SEID 1", {{"btavdtp.signal_id", 0x0C}}},
        {"delay report", "C0 0D 04 00 96", "Delay Report Command, ACP SEID 1, delay 15.0 ms", {{"btavdtp.delay", 150}}},
        {"delay report accept", "C2 0D", "Delay Report Accept", {}},
        {"general reject", "D1 3F", "Unknown signal General Reject", {{"btavdtp.message_type", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Capture for each row keeps a configuration or transaction from one case out of the
        // next.
        Capture cap;
        Decoded d = cap.call("btavdtp", hex(c.bytes), 1);
        EXPECT_EQ(d.status, "ok") << d.tree;
        EXPECT_EQ(d.protocol, "AVDTP");
        EXPECT_EQ(d.info, std::string("-> ") + c.info);
        ASSERT_NE(d.find("btavdtp.transaction"), nullptr);
        // The expected transaction is taken from the row's own first byte, so D1 requires 13 and
        // the table need not repeat it.
        EXPECT_EQ(d.find("btavdtp.transaction")->number, hex(c.bytes)[0] >> 4);
        for (const auto& [field, value] : c.numbers) {
            const Item* it = d.find(field);
            // A missing field must stop the test here, because the next line dereferences the
            // pointer.
            ASSERT_NE(it, nullptr) << field << "\n" << d.tree;
            EXPECT_EQ(it->number, value) << field;
        }
    }
}

// Each end point takes two bytes. The first holds the SEID above an in-use bit at 0x02, and the
// second holds the media type in its high nibble and the sink flag at 0x08. Thus 0A 00 is SEID 2,
// in use, an audio source, while 16 18 is SEID 5, in use, a video sink.
TEST(BtavdtpSignals, DiscoverShowsEachStreamEndPoint)
{
    Capture cap;
    Decoded d = cap.call("btavdtp", hex("02 01 04 08 0A 00 16 18"), 1);
    auto seids = d.all("btavdtp.acp_seid");
    // The count is asserted before the list is indexed, so a short result ends the test instead of
    // reading past its end.
    ASSERT_EQ(seids.size(), 3u) << d.tree;
    EXPECT_EQ(seids[0]->number, 1);
    EXPECT_EQ(seids[1]->number, 2);
    EXPECT_EQ(seids[2]->number, 5);
    auto in_use = d.all("btavdtp.in_use");
    EXPECT_EQ(in_use[1]->number, 1);
    auto tsep = d.all("btavdtp.tsep");
    EXPECT_EQ(tsep[0]->number, 1);
    EXPECT_EQ(tsep[1]->number, 0);
    EXPECT_EQ(d.all("btavdtp.media_type")[2]->number, 1); // video
    EXPECT_NE(d.with_text("SEP: SEID 2, Audio Source, in use"), nullptr) << d.tree;
}

// Each capability is a category byte, a length byte and that many bytes of content. Codec content
// opens with the media type and codec type. In the AAC row, 83 E8 00 is the VBR bit followed by a
// 23-bit rate, 0x03E800 or 256000. Vendor and codec IDs are low byte first, so 2D 01 00 00 is
// 0x12D and 01 80 is 0x8001. The last row has no codec, so its info gains no suffix.
TEST(BtavdtpCapabilities, CodecsAndOtherCategories)
{
    struct Case {
        const char* what;
        const char* caps;
        const char* info;
        std::vector<std::pair<const char*, int64_t>> numbers;
    } cases[] = {
        {"SBC", "01 00 07 06 00 00 FF FF 02 35", ", SBC",
         {{"btavdtp.sbc.frequency.44100", 1},
          {"btavdtp.sbc.channel_mode.mono", 1},
          {"btavdtp.sbc.block.16", 1},
          {"btavdtp.sbc.subbands.8", 1},
          {"btavdtp.sbc.allocation.snr", 1},
          {"btavdtp.sbc.minimum_bitpool", 2},
          {"btavdtp.sbc.maximum_bitpool", 53}}},
        {"MPEG-1,2 audio", "07 06 00 01 60 43 80 10", ", MPEG-1,2 Audio",
         {{"btavdtp.mpeg.layer1", 0},
          {"btavdtp.mpeg.layer2", 1},
          {"btavdtp.mpeg.layer3", 1},
          {"btavdtp.mpeg.mpf", 1},
          {"btavdtp.mpeg.frequency.48000", 1},
          {"btavdtp.mpeg.vbr", 1},
          {"btavdtp.mpeg.bit_rate_index", 0x10}}},
        {"AAC", "07 08 00 02 80 01 8C 83 E8 00", ", MPEG-2,4 AAC",
         {{"btavdtp.aac.object.mpeg2_lc", 1},
          {"btavdtp.aac.object.mpeg4_lc", 0},
          {"btavdtp.aac.frequency.44100", 1},
          {"btavdtp.aac.frequency.48000", 1},
          {"btavdtp.aac.channels.1", 1},
          {"btavdtp.aac.channels.2", 1},
          {"btavdtp.aac.vbr", 1},
          {"btavdtp.aac.bit_rate", 256000}}},
        {"aptX", "07 09 00 FF 4F 00 00 00 01 00 F2", ", aptX",
         {{"btavdtp.vendor_id", 0x4F}, {"btavdtp.vendor_codec_id", 1}}},
        {"LDAC", "07 0A 00 FF 2D 01 00 00 AA 00 07 3C", ", LDAC",
         {{"btavdtp.vendor_id", 0x12D}, {"btavdtp.vendor_codec_id", 0xAA}}},
        {"another vendor's codec", "07 08 00 FF 4C 00 00 00 01 80", ", Apple, Inc. codec 0x8001",
         {{"btavdtp.vendor_id", 0x4C}, {"btavdtp.vendor_codec_id", 0x8001}}},
        {"a vendor ID no company has", "07 08 00 FF 00 00 01 00 02 00", ", vendor 0x00010000 codec 0x0002",
         {{"btavdtp.vendor_id", 0x10000}, {"btavdtp.vendor_codec_id", 2}}},
        {"content protection, recovery, header compression, multiplexing, delay reporting",
         "04 02 02 00 03 03 01 02 03 05 01 C0 06 01 80 08 00 02 00", "",
         {{"btavdtp.cp_type", 2},
          {"btavdtp.recovery_type", 1},
          {"btavdtp.mrws", 2},
          {"btavdtp.mnmp", 3},
          {"btavdtp.hc.back_channel", 1},
          {"btavdtp.hc.media", 1},
          {"btavdtp.hc.recovery", 0},
          {"btavdtp.mux.fragmentation", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Capture cap;
        // 12 02 makes every row an accept of Get Capabilities, transaction 1, so the rows supply
        // capabilities alone.
        Decoded d = cap.call("btavdtp", hex("12 02") + hex(c.caps), 1);
        EXPECT_EQ(d.status, "ok") << d.tree;
        EXPECT_EQ(d.info, std::string("-> Get Capabilities Accept") + c.info);
        for (const auto& [field, value] : c.numbers) {
            const Item* it = d.find(field);
            ASSERT_NE(it, nullptr) << field << "\n" << d.tree;
            EXPECT_EQ(it->number, value) << field;
        }
    }

    // the family is named beside the vendor ID, and the categories by name
    Capture cap;
    // Two capabilities in one message also show that the nine-byte codec entry is stepped over by
    // its length before content protection is read.
    Decoded d = cap.call("btavdtp", hex("12 02 07 09 00 FF 4F 00 00 00 01 00 F2 04 02 02 00"), 1);
    EXPECT_EQ(d.find("btavdtp.vendor_id")->text, "Vendor ID: 0x0000004f (APT Ltd.)");
    EXPECT_EQ(d.find("btavdtp.vendor_codec_id")->text, "Vendor Codec ID: 0x0001 (aptX)");
    EXPECT_NE(d.with_text("Service Capability: Media Codec, Non-A2DP (vendor specific)"), nullptr) << d.tree;
    EXPECT_NE(d.with_text("Service Capability: Content Protection, SCMS-T"), nullptr);
    // a capability longer than the frame ends it as malformed, keeping what came before
    d = cap.call("btavdtp", hex("12 02 01 00 07 08 00 00"), 1);
    // The codec capability claims eight bytes where two remain. Media Transport, with length zero,
    // was already complete before it.
    EXPECT_NE(d.status, "ok");
    EXPECT_NE(d.with_text("Service Capability: Media Transport"), nullptr);
}

// First bytes 36, 3A and 3E are transaction 3, message type accept, with packet types start,
// continue and end. The start packet has two extra bytes, the packet count 03 and the signal 02.
// Payloads of 4, 3 and 3 bytes give the ten expected below, and the cuts fall inside the codec
// capability, so no single packet could be decoded alone.
TEST(BtavdtpSignals, FragmentedMessageIsReassembled)
{
    Capture cap;
    Decoded start = cap.call("btavdtp", hex("36 03 02 01 00 07 06"), 1);
    EXPECT_EQ(start.status, "ok");
    EXPECT_EQ(start.info, "-> Get Capabilities Accept (Start packet)");
    EXPECT_EQ(start.find("btavdtp.nosp")->number, 3);
    EXPECT_EQ(start.find("btavdtp.packet_type")->number, 1);
    Decoded cont = cap.call("btavdtp", hex("3A 00 00 FF"), 1);
    // A continue packet has no signal byte, so its info can name the message type but not Get
    // Capabilities.
    EXPECT_EQ(cont.info, "-> Signalling Accept (Continue packet)");
    Decoded end = cap.call("btavdtp", hex("3E FF 02 35"), 1);
    EXPECT_EQ(end.status, "ok") << end.tree;
    EXPECT_EQ(end.info, "-> Get Capabilities Accept, SBC (reassembled)");
    int src = -1;
    for (size_t i = 0; i < end.sources.size(); ++i)
        if (end.sources[i].name == "Reassembled AVDTP")
            src = int(i);
    // The index is asserted before it is converted to size_t, where -1 would become a huge
    // subscript.
    ASSERT_GE(src, 0) << end.tree;
    EXPECT_EQ(end.sources[size_t(src)].bytes, hex("01 00 07 06 00 00 FF FF 02 35"));
    const Item* max_bitpool = end.find("btavdtp.sbc.maximum_bitpool");
    ASSERT_NE(max_bitpool, nullptr) << end.tree;
    EXPECT_EQ(max_bitpool->number, 53);
    // The bitpool must point into the joined bytes; a match on its value alone would not prove
    // that.
    EXPECT_EQ(max_bitpool->source, src);
    EXPECT_NE(end.with_text("Reassembled message: 10 bytes"), nullptr) << end.tree;

    // a later pass shows the same message; an end packet whose start was not seen stays bytes
    EXPECT_EQ(cap.again(3).find("btavdtp.sbc.maximum_bitpool")->number, 53);
    // 0x4E is an end packet of transaction 4, for which no start was sent. Its payload must appear
    // as data without an error status.
    Decoded orphan = cap.call("btavdtp", hex("4E 01 02"), 1);
    EXPECT_EQ(orphan.status, "ok");
    EXPECT_EQ(orphan.find("btavdtp.sbc.maximum_bitpool"), nullptr);
    EXPECT_NE(orphan.find("btavdtp.data"), nullptr);
}

TEST(BtavdtpSignals, MessageLongerThanTheLimitIsNotReassembled)
{
    // 70 packets of 1000 bytes: beyond the 64 KiB reassembled for one message
    Capture cap;
    // The count byte 0x46 is 70, matching the start, 68 continues and end that follow. Together
    // they carry 70000 bytes, while the limit is 65536.
    cap.call("btavdtp", hex("36 46 02") + Bytes(1000, 0x01), 1);
    for (int i = 0; i < 68; ++i)
        cap.call("btavdtp", hex("3A") + Bytes(1000, 0x01), 1);
    Decoded end = cap.call("btavdtp", hex("3E") + Bytes(1000, 0x01), 1);
    EXPECT_EQ(end.status, "ok");
    // The signal was named only in the start packet, so without reassembly the end packet falls
    // back to the general name.
    EXPECT_EQ(end.info, "-> Signalling Accept (End packet)");
    for (const auto& src : end.sources)
        EXPECT_NE(src.name, "Reassembled AVDTP");
    // the next message is reassembled again
    cap.call("btavdtp", hex("46 02 02 01 00"), 1);
    // Transaction 4 follows the oversized transaction 3 in the same Capture, which shows that
    // giving up on one message leaves no lasting block. The joined payload is 01 00 07 02 00 02:
    // Media Transport, then a codec entry holding just the media type and codec type 2, enough to
    // name AAC.
    EXPECT_EQ(cap.call("btavdtp", hex("4E 07 02 00 02"), 1).info, "-> Get Capabilities Accept, MPEG-2,4 AAC (reassembled)");
}

// RTP version 2, payload type 96, then `rest`.
Bytes rtp(int seq, uint32_t ts, const Bytes& rest)
{
    // The numbers are written high byte first, and each cast keeps the low eight bits: sequence
    // 1234 becomes 04 D2. 0x80 leaves padding, extension and CSRC count at zero, 0x60 leaves the
    // marker clear, and the final four bytes set the SSRC to 1.
    Bytes b{0x80, 0x60, uint8_t(seq >> 8), uint8_t(seq), uint8_t(ts >> 24), uint8_t(ts >> 16), uint8_t(ts >> 8),
            uint8_t(ts), 0x00, 0x00, 0x00, 0x01};
    return b + rest;
}

// Both channels use PSM 0x0019, so the PSM alone cannot separate signalling from media. The test
// configures SBC and opens the stream on the first channel, then opens the second and expects RTP
// there, with the codec learned from the first.
TEST(BtavdtpMedia, SecondChannelCarriesRtpAndSbcHeaders)
{
    Capture cap;
    if (!find_dissector("btl2cap"))
        GTEST_SKIP() << "no L2CAP decoder linked";
    open_l2cap_channel(cap, 0x2a, 0x19, 0x40, 0x41, 1);
    // 04 04 gives SEID 1 for both ends. The SBC entry in this command is what later lets the media
    // payload be read as SBC.
    Decoded cfg = cap.hci(acl_frame(0x2a, true, 0x41, hex("20 03 04 04") + hex("01 00") + kSbcCodec));
    EXPECT_EQ(cfg.info, "<- Set Configuration Command, ACP SEID 1, INT SEID 1, SBC");
    cap.hci(acl_frame(0x2a, false, 0x40, hex("22 03")));
    cap.hci(acl_frame(0x2a, true, 0x41, hex("30 06 04")));
    Decoded open = cap.hci(acl_frame(0x2a, false, 0x40, hex("32 06")));
    EXPECT_EQ(open.info, "-> Open Accept");
    // The second channel must come after the first on the same connection, 0x2a, since being
    // second is what makes it the media channel.
    open_l2cap_channel(cap, 0x2a, 0x19, 0x42, 0x43, 2);

    std::vector<int> seqs;
    for (int i = 0; i < 3; ++i) {
        // The payload starts with the SBC header byte 07: no fragment flags and seven frames. The
        // six bytes after it are the media payload, so its expected length excludes the header.
        Decoded m = cap.hci(acl_frame(0x2a, true, 0x43, rtp(1234 + i, 5000 + 128 * i, hex("07 9C BD 2B 00 11 22"))));
        EXPECT_EQ(m.status, "ok") << m.tree;
        EXPECT_EQ(m.protocol, "AVDTP");
        EXPECT_EQ(m.info, "<- Media: seq " + std::to_string(1234 + i) + ", 7 SBC frames");
        ASSERT_NE(m.find("btavdtp.rtp.sequence_number"), nullptr) << m.tree;
        seqs.push_back(int(m.find("btavdtp.rtp.sequence_number")->number));
        EXPECT_EQ(m.find("btavdtp.rtp.version")->number, 2);
        EXPECT_EQ(m.find("btavdtp.rtp.payload_type")->number, 96);
        EXPECT_EQ(m.find("btavdtp.rtp.marker")->number, 0);
        EXPECT_EQ(m.find("btavdtp.rtp.timestamp")->number, 5000 + 128 * i);
        EXPECT_EQ(m.find("btavdtp.rtp.ssrc")->number, 1);
        EXPECT_EQ(m.find("btavdtp.sbc.frames")->number, 7);
        EXPECT_EQ(m.find("btavdtp.sbc.fragmented")->number, 0);
        EXPECT_EQ(m.find("btavdtp.media_payload")->length, 6);
        // A signalling field here would mean that the RTP bytes had been read as an AVDTP signal.
        EXPECT_EQ(m.find("btavdtp.signal_id"), nullptr);
    }
    EXPECT_EQ(seqs, (std::vector<int>{1234, 1235, 1236}));

    // a fragmented SBC frame; the signalling channel stays signalling
    Decoded frag = cap.hci(acl_frame(0x2a, true, 0x43, rtp(1237, 5384, hex("C1 9C"))));
    // 0xC1 sets the fragmented and start bits and leaves a count of 1. Timestamp 5384 continues
    // the series, being 5000 plus three steps of 128.
    EXPECT_EQ(frag.info, "<- Media: seq 1237, 1 SBC frame (fragment)");
    EXPECT_EQ(frag.find("btavdtp.sbc.start")->number, 1);
    Decoded sig = cap.hci(acl_frame(0x2a, true, 0x41, hex("40 07 04")));
    EXPECT_EQ(sig.info, "<- Start Command, ACP SEID 1");

    // decided on the first pass, kept with the frame
    Decoded again = cap.again(9);
    EXPECT_NE(again.find("btavdtp.rtp.sequence_number"), nullptr) << again.tree;
    EXPECT_EQ(again.find("btavdtp.rtp.sequence_number")->number, 1234);
}

// Here the stream gets only a Set Configuration command, with no accept and no Open, and the
// second channel is still expected to be media with the configured codec.
TEST(BtavdtpMedia, RtpExtensionsAndCodecsOtherThanSbc)
{
    Capture cap;
    if (!find_dissector("btl2cap"))
        GTEST_SKIP() << "no L2CAP decoder linked";
    open_l2cap_channel(cap, 0x2b, 0x19, 0x40, 0x41, 1);
    // Besides AAC, the command selects content protection type 2 through 04 02 02 00. That is the
    // SCMS-T scheme, which puts one header byte before the media.
    cap.hci(acl_frame(0x2b, true, 0x41, hex("20 03 04 04 01 00 07 08 00 02 80 01 8C 83 E8 00 04 02 02 00")));
    open_l2cap_channel(cap, 0x2b, 0x19, 0x42, 0x43, 2);
    // one CSRC, an extension of one word, padding of two bytes; an SCMS-T header before the AAC bytes
    Bytes pkt = hex("B1 E0 00 05 00 00 00 01 00 00 00 02 00 00 00 03 BE DE 00 01 01 02 03 04 00 AA BB 00 02");
    // B1 is version 2 with padding, extension and one CSRC, and E0 is the marker with payload type
    // 96. After the 12 fixed bytes come CSRC 3, the extension header BE DE 00 01 and its four
    // bytes.
    Decoded m = cap.hci(acl_frame(0x2b, true, 0x43, pkt));
    EXPECT_EQ(m.status, "ok") << m.tree;
    EXPECT_EQ(m.info, "<- Media: seq 5, MPEG-2,4 AAC");
    EXPECT_EQ(m.find("btavdtp.rtp.marker")->number, 1);
    EXPECT_EQ(m.find("btavdtp.rtp.payload_type")->number, 96);
    EXPECT_EQ(m.find("btavdtp.rtp.csrc")->number, 3);
    EXPECT_EQ(m.find("btavdtp.rtp.extension_length")->number, 1);
    EXPECT_EQ(m.find("btavdtp.scms_t")->number, 0);
    // Only AA BB may remain. The SCMS-T byte 00 is removed from the front, and the last byte, 02,
    // counts itself and the 00 before it as padding.
    EXPECT_EQ(m.find("btavdtp.media_payload")->str, "aabb");
    EXPECT_EQ(m.find("btavdtp.sbc.frames"), nullptr);
}

// The first byte cannot decide alone: 0x80 also begins the Suspend Command in the signal table
// above. The channel is the first on its connection, so its position suggests signalling and the
// rest of the RTP header has to settle it.
TEST(BtavdtpMedia, MediaWithoutItsSignallingIsTakenFromTheRtpHeader)
{
    Capture cap;
    if (!find_dissector("btl2cap"))
        GTEST_SKIP() << "no L2CAP decoder linked";
    open_l2cap_channel(cap, 0x2c, 0x19, 0x50, 0x51, 1);
    // the capture starts with the stream: RTP on the first channel seen, codec not known
    Decoded m = cap.hci(acl_frame(0x2c, true, 0x51, rtp(77, 0, hex("05 9C BD"))));
    // The payload begins like SBC with five frames, yet no configuration was seen, so the info
    // must not claim a codec or a frame count.
    EXPECT_EQ(m.info, "<- Media: seq 77");
    EXPECT_NE(m.find("btavdtp.media_payload"), nullptr);
}

} // namespace
