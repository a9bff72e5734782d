// The HCI capture header: direction and packet type from the first byte,
// the columns, and the hand-off of the rest to the packet type's decoder.
#include "tests/support/harness.h"

#include "packet-bthci.h"

#include <gtest/gtest.h>

using namespace btd::test;

// The declaration gives C linkage, so the name must match an unmangled symbol at link time. The
// array bound is left open, so sizeof(version) would not compile here.
extern "C" const char version[];

TEST(BthciHeader, DirectionTypeAndColumnsFromTheFirstByte)
{
    struct Case {
        const char* frame;
        const char* protocol;
        const char* info_start;
        const char* dir_text;
        const char* type_text;
    };
    // Bit 7 of the first byte is the direction and the bits below it are the type: 0x84 splits
    // into 1 and 4, 0x80 into 1 and 0. The type picks the protocol column, and types 0 and 5 give
    // "unknown" whatever the direction.
    const Case cases[] = {
        {"02 2a 10 03 00 01 02 03", "ACL", "-> ", "Direction: Incomming (0)", "Type: ACL Data (2)"},
        {"84 0e 04 01 03 0c 00", "EVENT", "<- ", "Direction: Outgoing (1)", "Type: HCI Event (4)"},
        {"81 03 0c 00", "CMD", "<- ", "Direction: Outgoing (1)", "Type: HCI Command (1)"},
        {"03 2a 00 01 ff", "SCO", "-> ", "Direction: Incomming (0)", "Type: SCO Data (3)"},
        {"00 01 02", "unknown", "-> ", "Direction: Incomming (0)", "Type: Unknown (0)"},
        {"05 01 02", "unknown", "-> ", "Direction: Incomming (0)", "Type: Unknown (5)"},
        {"80 01 02", "unknown", "<- ", "Direction: Outgoing (1)", "Type: Unknown (0)"},
    };
    for (const auto& c : cases) {
        Capture cap;
        Decoded d = cap.hci(c.frame);
        EXPECT_EQ(d.protocol, c.protocol) << c.frame;
        // Just the three arrow characters are compared, because the decoder of the remaining bytes
        // may append its own text to this column.
        EXPECT_EQ(d.info.substr(0, 3), c.info_start) << c.frame;
        const Item* hci = d.find("bthci");
        ASSERT_NE(hci, nullptr) << c.frame;
        EXPECT_EQ(hci->text, "Bluetooth HCI Packet");
        auto kids = d.children(hci);
        ASSERT_EQ(kids.size(), 2u);
        EXPECT_EQ(kids[0]->field, "quarn.dir");
        EXPECT_EQ(kids[0]->text, c.dir_text);
        EXPECT_EQ(kids[1]->field, "quarn.type");
        EXPECT_EQ(kids[1]->text, c.type_text);
        EXPECT_EQ(kids[0]->offset, 14) << "the header byte follows the Ethernet header";
    }
}

TEST(BthciHeader, UnknownTypesDecodeNothingFurther)
{
    Capture cap;
    for (const char* frame : {"00 01 02", "05 01 02", "80 01 02", "7f"}) {
        // 0x7f is a lone header byte with an unnamed type. It still ends with "ok", since no
        // decoder goes on to read the empty rest.
        Decoded d = cap.hci(frame);
        EXPECT_EQ(d.status, "ok") << frame;
        // frame, eth, HCI header: nothing after the HCI item and its two fields
        EXPECT_EQ(d.items.back().field, "quarn.type") << frame;
    }
}

TEST(BthciHeader, NextProtocolIsASiblingOnTheRestOfTheFrame)
{
    Capture cap;
    Decoded d = cap.hci("84 0e 04 01 03 0c 00");
    const Item* hci = d.find("bthci");
    ASSERT_NE(hci, nullptr);
    EXPECT_EQ(hci->offset, 14);
    EXPECT_EQ(hci->length, 7);
    // The event decoder's item (or the host's data item while it is absent)
    // sits at the top level, over the bytes after the header.
    const Item* next = nullptr;
    // Offset 15 is the 14-byte Ethernet header plus the one header byte, and length 6 is what
    // remains of the 7-byte frame. Requiring depth 0 leaves out nested items that start at the
    // same byte.
    for (const auto& it : d.items)
        if (it.depth == 0 && it.offset == 15)
            next = &it;
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->length, 6);
}

TEST(BthciHeader, EmptyAndOneByteFrames)
{
    Capture cap;
    Decoded empty = cap.hci("");
    EXPECT_EQ(empty.status, "malformed");
    EXPECT_EQ(empty.find("bthci"), nullptr);
    EXPECT_EQ(empty.protocol, "ETH") << "no column written by the HCI header";

    // One byte: the header is shown, the chosen decoder gets an empty buffer.
    Decoded one = cap.hci("02");
    EXPECT_EQ(one.protocol, "ACL");
    ASSERT_NE(one.find("quarn.type"), nullptr);
    // The status depends on who receives the empty buffer, so it is checked only when the ACL
    // decoder is registered.
    if (find_dissector("btacl")) {
        EXPECT_EQ(one.status, "malformed") << "the ACL decoder's first read fails on the empty buffer";
    }
}

TEST(BthciHeader, SameFrameTwiceGivesTheSameResult)
{
    // A second pass in the same Capture and a first pass in a fresh one must both match, which
    // would expose state kept between frames.
    Capture cap;
    Decoded a = cap.hci("81 03 0c 00");
    Decoded again = cap.again(1);
    EXPECT_EQ(a.tree, again.tree);
    Capture fresh;
    Decoded b = fresh.hci("81 03 0c 00");
    EXPECT_EQ(a.tree, b.tree);
    EXPECT_EQ(a.info, b.info);
    EXPECT_EQ(a.protocol, b.protocol);
}

TEST(BthciAddress, TextIsMostSignificantByteFirstInTwoBuffers)
{
    BD_ADDR a = {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}};
    BD_ADDR b = {{0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}};
    // The results live in two buffers used in turn, so a returned text holds for one further call
    // and is overwritten by the one after that.
    char* first = bda2str(&a);
    EXPECT_STREQ(first, "06:05:04:03:02:01");
    char* second = bda2str(&b);
    EXPECT_NE(first, second);
    EXPECT_STREQ(first, "06:05:04:03:02:01") << "the first text survives the second call";
    EXPECT_STREQ(second, "ff:ee:dd:cc:bb:aa");
    char* third = bda2str(&b);
    EXPECT_EQ(third, first) << "the third call reuses the first buffer";
    EXPECT_STREQ(first, "ff:ee:dd:cc:bb:aa");
    // Six two-digit bytes, five colons and the terminator need exactly 18 characters.
    char buf[18];
    _bda2str(buf, &a);
    EXPECT_STREQ(buf, "06:05:04:03:02:01");
}

TEST(BthciPlugin, VersionString)
{
    EXPECT_STREQ(version, "1.0.0");
    EXPECT_EQ(sizeof("1.0.0"), 6u);
}
