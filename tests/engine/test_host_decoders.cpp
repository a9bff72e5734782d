// The host's own decoders: frame, Ethernet, data, PPP in HDLC-like framing,
// and the link layers that bring HCI packets to the Bluetooth plug-in.
#include "tests/support/harness.h"

#include "engine/linktypes.h"

#include <gtest/gtest.h>

using namespace btd::test;

// A named type fills the info column with its short name, and the tree shows the name together
// with the number. The header is 14 bytes (6 destination, 6 source, 2 type), so the two bytes left
// over must appear as data at offset 14.
TEST(HostEthernet, LinkLayerColumnsAddressesAndUnknownTypes)
{
    Capture c;
    Decoded d = c.linktype(1, hex("0a 0b 0c 0d 0e 0f 01 02 03 04 05 06 08 06 de ad"));
    EXPECT_EQ(d.protocol, "ETH");
    EXPECT_EQ(d.info, "ARP");
    EXPECT_EQ(d.find("eth.dst")->text, "Destination: 0a:0b:0c:0d:0e:0f");
    EXPECT_EQ(d.find("eth.src")->text, "Source: 01:02:03:04:05:06");
    EXPECT_EQ(d.find("eth.type")->text, "Type: ARP (0x0806)");
    EXPECT_EQ(d.find("eth")->text, "Ethernet II, Src: 01:02:03:04:05:06, Dst: 0a:0b:0c:0d:0e:0f");
    const Item* data = d.find("data");
    ASSERT_NE(data, nullptr) << "no decoder for ARP: the payload is data";
    EXPECT_EQ(data->text, "Data (2 bytes)");
    EXPECT_EQ(data->offset, 14);

    // The frame ends right after its header: an empty payload still gets a data item, of 0 bytes,
    // and an unnamed type goes into the info column as a number.
    Decoded odd = c.linktype(1, hex("0a 0b 0c 0d 0e 0f 01 02 03 04 05 06 12 34"));
    EXPECT_EQ(odd.info, "Ethernet type 0x1234");
    EXPECT_EQ(odd.find("eth.type")->text, "Type: Unknown (0x1234)");
    EXPECT_EQ(odd.find("data")->text, "Data (0 bytes)");

    Decoded cut = c.linktype(1, hex("0a 0b 0c"));
    EXPECT_EQ(cut.status, "malformed");
}

// Columns and status must not depend on whether the tree is built, so code that runs only for the
// tree must not set them or detect errors. The short and empty frames hold the error paths to the
// same rule.
TEST(HostEthernet, ColumnsAndStatusAreTheSameWithoutATree)
{
    const char* frames[] = {
        "0a 0b 0c 0d 0e 0f 01 02 03 04 05 06 08 06 de ad", // a named type
        "0a 0b 0c 0d 0e 0f 01 02 03 04 05 06 12 34",       // an unknown type
        "0a 0b 0c 0d 0e 0f 01 02 03 04 05 06 08",          // one byte short of the header
        "",
    };
    for (const char* f : frames) {
        Capture with, without;
        Decoded t = with.linktype(1, hex(f));
        // The final false turns the tree off; only columns and status can be compared here.
        Decoded n = without.linktype(1, hex(f), -1, false);
        EXPECT_EQ(n.protocol, t.protocol) << f;
        EXPECT_EQ(n.info, t.info) << f;
        EXPECT_EQ(n.status, t.status) << f;
    }
}

// When reached by name through call() rather than by link type, the decoder still adds its fields
// but must leave both columns empty.
TEST(HostEthernet, CalledByADecoderWritesNoColumn)
{
    Capture c;
    Decoded d = c.call("eth", "0a 0b 0c 0d 0e 0f 01 02 03 04 05 06 86 dd 60 00");
    EXPECT_EQ(d.protocol, "");
    EXPECT_EQ(d.info, "");
    EXPECT_EQ(d.find("eth.type")->text, "Type: IPv6 (0x86dd)");
}

TEST(HostPpp, FieldsAndFrameCheckSequence)
{
    struct Case {
        const char* frame;
        const char* protocol;
        bool has_data;
    };
    // Row two ends in 00 00, which is not the right check sequence (0xb5d1), yet the status stays
    // ok: a mismatch is reported in the field's text. Row three has no ff 03 and a one-byte
    // protocol, 21, read as 0x0021; the two bytes after it yield no data item. Row four stops
    // after the protocol.
    const Case cases[] = {
        {"ff 03 c0 21 01 01 00 0a 05 06 12 34 56 78 a6 df", "Protocol: Link Control Protocol (0xc021)", true},
        {"ff 03 c0 21 01 01 00 04 00 00", "Protocol: Link Control Protocol (0xc021)", true},
        {"21 45 00", "Protocol: Internet Protocol version 4 (0x0021)", false},
        {"ff 03 c0 21", "Protocol: Link Control Protocol (0xc021)", false},
    };
    for (const auto& k : cases) {
        Capture c;
        Decoded d = c.call("ppp_hdlc", k.frame);
        EXPECT_EQ(d.status, "ok") << k.frame;
        // ASSERT leaves the test here, because the next line dereferences the result.
        ASSERT_NE(d.find("ppp.protocol"), nullptr) << k.frame;
        EXPECT_EQ(d.find("ppp.protocol")->text, k.protocol) << k.frame;
        EXPECT_EQ(d.find("data") != nullptr, k.has_data) << k.frame;
        EXPECT_EQ(c.call("ppp_hdlc", k.frame, 1, false).status, "ok") << k.frame << ", without a tree";
    }
    Capture c;
    // With nothing after the protocol there is no ppp.fcs field, only a plain text item saying
    // that it is missing.
    Decoded short_frame = c.call("ppp_hdlc", "ff 03 c0 21");
    EXPECT_EQ(short_frame.find("ppp.fcs"), nullptr);
    EXPECT_NE(short_frame.with_text("Frame check sequence: missing"), nullptr);
    EXPECT_EQ(short_frame.find("ppp.address")->text, "Address: 0xff");
    EXPECT_EQ(short_frame.find("ppp.control")->text, "Control: 0x03");
}

TEST(HostPpp, CorrectAndIncorrectCheckSequence)
{
    // FCS-16 over ff 03 c0 21 01 01 00 04, complemented, sent least significant byte first.
    auto fcs = [](std::vector<uint8_t> b) {
        // The register starts at all ones and shifts right, taking each byte's lowest bit first;
        // 0x8408 is the polynomial 0x1021 with its bits reversed to match.
        uint16_t f = 0xffff;
        for (uint8_t x : b) {
            f ^= x;
            for (int i = 0; i < 8; ++i)
                f = (f & 1) ? uint16_t((f >> 1) ^ 0x8408) : uint16_t(f >> 1);
        }
        // The operator ~ promotes to int, so the cast is needed to cut the result back to 16 bits.
        return uint16_t(~f);
    };
    std::vector<uint8_t> body = hex("ff 03 c0 21 01 01 00 04");
    uint16_t good = fcs(body);
    std::vector<uint8_t> frame = body;
    // For this body good is 0xb5d1, so the frame ends in d1 b5.
    frame.push_back(uint8_t(good & 0xff));
    frame.push_back(uint8_t(good >> 8));
    Capture c;
    Decoded ok = c.call("ppp_hdlc", frame);
    ASSERT_NE(ok.find("ppp.fcs"), nullptr);
    char want[64];
    std::snprintf(want, sizeof want, "Frame check sequence: 0x%04x [correct]", good);
    EXPECT_EQ(ok.find("ppp.fcs")->text, want);

    // Inverting the last byte turns the received value into 0x4ad1 while the body, and so the
    // expected value, stays the same.
    frame.back() ^= 0xff;
    Decoded bad = c.call("ppp_hdlc", frame);
    std::snprintf(want, sizeof want, "[incorrect, should be 0x%04x]", good);
    EXPECT_NE(bad.find("ppp.fcs")->text.find(want), std::string::npos) << bad.find("ppp.fcs")->text;
    // Of the 10 bytes, 4 are header and 2 are the check sequence, which must not be counted as
    // data even when it is wrong.
    EXPECT_EQ(bad.find("data")->text, "Data (4 bytes)");
}

// The check sequence is computed eight bytes at a time with a tail byte by
// byte: every length up to a few words, against the bit-by-bit definition.
TEST(HostPpp, CheckSequenceOfEveryLength)
{
    Capture c;
    uint32_t seed = 12345;
    // With the 4 header bytes the sum covers 4 to 45 bytes, so every tail length from 0 to 7
    // occurs, after as many as five full groups of eight.
    for (size_t extra = 0; extra <= 41; ++extra) {
        std::vector<uint8_t> frame = hex("ff 03 c0 21");
        for (size_t i = 0; i < extra; ++i) {
            // Unsigned wraparound makes this a repeatable generator: each run tests the same
            // bytes. The seed carries on from one length to the next, so the contents differ too.
            seed = seed * 1103515245u + 12345u;
            frame.push_back(uint8_t(seed >> 16));
        }
        uint16_t f = 0xffff;
        for (uint8_t x : frame) {
            f ^= x;
            for (int i = 0; i < 8; ++i)
                f = (f & 1) ? uint16_t((f >> 1) ^ 0x8408) : uint16_t(f >> 1);
        }
        f = uint16_t(~f);
        frame.push_back(uint8_t(f & 0xff));
        frame.push_back(uint8_t(f >> 8));
        Decoded d = c.call("ppp_hdlc", frame);
        ASSERT_NE(d.find("ppp.fcs"), nullptr) << extra;
        EXPECT_NE(d.find("ppp.fcs")->text.find("[correct]"), std::string::npos) << extra << ": " << d.find("ppp.fcs")->text;
    }
}

TEST(HostLinkLayers, H4WithDirectionBuildsTheHciSource)
{
    Capture c;
    // Sent command: direction word 0.
    Decoded sent = c.linktype(btd::LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR, hex("00 00 00 00 01 03 0c 00"));
    EXPECT_EQ(sent.protocol, "CMD");
    EXPECT_EQ(sent.info.substr(0, 3), "<- ");
    EXPECT_EQ(sent.find("hci_h4.direction")->text, "Direction: Sent (0x00000000)");
    ASSERT_EQ(sent.sources.size(), 2u);
    EXPECT_EQ(sent.sources[1].name, "HCI");
    // The HCI source is built, not copied: the direction word is dropped and the packet type 01
    // becomes 81, the high bit marking a sent packet. A received type, such as the 04 in the
    // monitor test, stays as it is.
    EXPECT_EQ(sent.sources[1].bytes, hex("81 03 0c 00"));
    const Item* type = sent.find("quarn.type");
    // The field must point into the built source, at its first byte, and not into the captured
    // frame.
    EXPECT_EQ(type->source, 1);
    EXPECT_EQ(type->offset, 0);

    Decoded rcvd = c.linktype(btd::LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR, hex("00 00 00 01 04 0e 04 01 03 0c 00"));
    EXPECT_EQ(rcvd.protocol, "EVENT");
    EXPECT_EQ(rcvd.info.substr(0, 3), "-> ");

    Decoded plain = c.linktype(btd::LINKTYPE_BLUETOOTH_HCI_H4, hex("04 0e 04 01 03 0c 00"));
    EXPECT_EQ(plain.info.substr(0, 3), "-> ") << "no direction: taken as received";

    // A direction word with no packet type after it is malformed, not an empty packet.
    Decoded empty = c.linktype(btd::LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR, hex("00 00 00 01"));
    EXPECT_EQ(empty.status, "malformed");
}

TEST(HostLinkLayers, LinuxMonitorRecords)
{
    Capture c;
    // pcap link type 254: index 0, opcode 3 (event).
    Decoded evt = c.linktype(btd::LINKTYPE_BLUETOOTH_LINUX_MONITOR, hex("00 00 00 03 0e 04 01 03 0c 00"));
    EXPECT_EQ(evt.protocol, "EVENT");
    EXPECT_EQ(evt.find("btmon.opcode")->text, "Opcode: Event Packet (3)");
    // The 4-byte record header (index, then opcode, both big-endian) is replaced by the H4 packet
    // type 04, so events from here and from H4 reach the plug-in in the same form.
    EXPECT_EQ(evt.sources[1].bytes, hex("04 0e 04 01 03 0c 00"));
    // A user log message on index 2: priority, identifier length, identifier, text.
    Decoded log = c.linktype(btd::LINKTYPE_BLUETOOTH_LINUX_MONITOR,
                             hex("00 02 00 0d 06 05 62 74 6d 6f 6e 68 69 1b 5b 6d 00"));
    EXPECT_EQ(log.protocol, "MONITOR");
    // The column keeps the raw escape byte while the tree text below spells it out as \x1b. The
    // closing zero byte of the message appears in neither.
    EXPECT_EQ(log.info, "User Logging (index 2): hi\x1b[m") << "escaped only when written";
    EXPECT_EQ(log.find("btmon.text")->text, "Text: hi\\x1b[m");
    EXPECT_NE(log.with_text("Identifier: btmon"), nullptr);
    EXPECT_EQ(log.find("btmon")->text, "Bluetooth Linux Monitor: User Logging, controller index 2");
}

TEST(HostLinkLayers, UnknownLinkTypeIsData)
{
    Capture c;
    // A link type with no decoder is not an error: the whole frame becomes data and the status
    // stays ok.
    Decoded d = c.linktype(147, hex("01 02 03"));
    EXPECT_EQ(d.find("data")->text, "Data (3 bytes)");
    EXPECT_EQ(d.status, "ok");
}
