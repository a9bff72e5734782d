// SCO data packets: connection handle, data total length and the data.
#include "tests/support/harness.h"

#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace btd::test;

namespace {

} // namespace

// Pins the registered names, types, display bases and masks, so renaming a filter field or
// changing its mask fails here even if decoding still works.
TEST(BtscoRegistration, ProtocolAndFields)
{
    Capture cap;
    const btd::ProtocolInfo* found = btd::test::protocol_named("btsco");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->name, "Bluetooth SCO Packet");
    EXPECT_STREQ(found->short_name, "SCO");
    // Rows are compared as a whole vector, so order counts as well as content. The 0x0FFF mask on
    // the handle is what the packet cases below rely on.
    const std::vector<std::string> want = {
        "Connection Handle|btsco.chandle|FT_UINT16|HEX|0x0FFF|Connection Handle|",
        "Data Total Length|btsco.length|FT_UINT8|DEC|0x0000|Data Total Length|",
        "Data|btsco.data|FT_NONE|NONE|0x0000|Data|",
    };
    EXPECT_EQ(field_rows("btsco"), want);
}

TEST(BtscoPacket, HeaderAndData)
{
    struct Case {
        const char* packet;
        const char* handle;
        const char* length;
        int data_length;
    };
    // Byte 0 is followed by a little-endian handle, one length byte and the data. In the second
    // row 2a 30 reads as 0x302a, and masking with 0x0FFF leaves 0x02a.
    const Case cases[] = {
        {"03 2a 00 03 11 22 33", "Connection Handle: 0x02a", "Data Total Length: 3", 3},
        {"03 2a 30 03 11 22 33", "Connection Handle: 0x02a", "Data Total Length: 3", 3}, // high bits not shown
        {"83 ff 0f 09 11", "Connection Handle: 0xfff", "Data Total Length: 9", 1},         // length not compared
        {"03 01 00 00", "Connection Handle: 0x001", "Data Total Length: 0", 0},           // no data bytes
    };
    for (const auto& c : cases) {
        // A new Capture for each row keeps state from one packet out of the next.
        Capture cap;
        Decoded d = cap.hci(c.packet);
        EXPECT_EQ(d.status, "ok") << c.packet;
        EXPECT_EQ(d.protocol, "SCO") << c.packet;
        EXPECT_EQ(d.info.size(), 3u) << "only the direction arrow: " << c.packet;
        const Item* sco = d.find("btsco");
        ASSERT_NE(sco, nullptr) << c.packet;
        EXPECT_EQ(sco->text, "Bluetooth SCO Packet");
        EXPECT_EQ(sco->depth, 0);
        auto kids = d.children(sco);
        // Stops the test before the indexing below could run past the end; even the packet without
        // data must yield three children.
        ASSERT_EQ(kids.size(), 3u) << c.packet;
        EXPECT_EQ(kids[0]->text, c.handle) << c.packet;
        EXPECT_EQ(kids[1]->text, c.length) << c.packet;
        EXPECT_EQ(kids[2]->text, "Data") << c.packet;
        // Four packet bytes precede the data, so 18 means the packet itself starts at offset 14 of
        // the frame.
        EXPECT_EQ(kids[2]->offset, 18) << c.packet;
        // Counts the bytes actually present: the third row declares 9 but carries 1.
        EXPECT_EQ(kids[2]->length, c.data_length) << c.packet;
    }
}

TEST(BtscoPacket, ShortPacketKeepsTheFieldsBeforeTheCut)
{
    Capture cap;
    Decoded d = cap.hci("03 2a 00");
    EXPECT_EQ(d.status, "malformed");
    // Both handle bytes arrived, so that item stays in the tree; the packet ends where the length
    // byte would be.
    ASSERT_NE(d.find("btsco.chandle"), nullptr);
    EXPECT_EQ(d.find("btsco.length"), nullptr);
    EXPECT_EQ(d.find("btsco.data"), nullptr);
}
