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

// The fields of protocol `filter_name` in registration order, one line each:
// label|filter name|type|display|mask|description|value table rows.
std::vector<std::string> registered_fields(const char* filter_name)
{
    Capture c; // registers the plug-in
    int proto = -1;
    for (const btd::ProtocolInfo& p : btd::protocols())
        if (std::strcmp(p.filter_name, filter_name) == 0)
            proto = p.id;
    std::vector<std::string> out;
    for (int id = 0; id < btd::field_count(); id++) {
        const header_field_info* f = btd::field_info(id);
        if (!f || f->type == FT_PROTOCOL || f->parent != proto)
            continue;
        const char* bases[] = {"NONE", "DEC", "HEX"};
        char mask[16];
        std::snprintf(mask, sizeof mask, "0x%04X", unsigned(f->bitmask));
        std::string line = std::string(f->name) + "|" + f->abbrev + "|" + btd::ftype_name(f->type) + "|" +
                           bases[f->display] + "|" + mask + "|" + f->blurb + "|";
        for (auto v = static_cast<const value_string*>(f->strings); v && v->strptr; ++v)
            line += std::to_string(v->value) + " \"" + v->strptr + "\" ";
        out.push_back(line);
    }
    return out;
}

} // namespace

TEST(BtscoRegistration, ProtocolAndFields)
{
    Capture cap;
    const btd::ProtocolInfo* found = nullptr;
    for (const btd::ProtocolInfo& p : btd::protocols())
        if (std::strcmp(p.filter_name, "btsco") == 0)
            found = &p;
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->name, "Bluetooth SCO Packet");
    EXPECT_STREQ(found->short_name, "SCO");
    const std::vector<std::string> want = {
        "Connection Handle|btsco.chandle|FT_UINT16|HEX|0x0FFF|Connection Handle|",
        "Data Total Length|btsco.length|FT_UINT8|DEC|0x0000|Data Total Length|",
        "Data|btsco.data|FT_NONE|NONE|0x0000|Data|",
    };
    EXPECT_EQ(registered_fields("btsco"), want);
}

TEST(BtscoPacket, HeaderAndData)
{
    struct Case {
        const char* packet;
        const char* handle;
        const char* length;
        int data_length;
    };
    const Case cases[] = {
        {"03 2a 00 03 11 22 33", "Connection Handle: 0x02a", "Data Total Length: 3", 3},
        {"03 2a 30 03 11 22 33", "Connection Handle: 0x02a", "Data Total Length: 3", 3}, // high bits not shown
        {"83 ff 0f 09 11", "Connection Handle: 0xfff", "Data Total Length: 9", 1},         // length not compared
        {"03 01 00 00", "Connection Handle: 0x001", "Data Total Length: 0", 0},           // no data bytes
    };
    for (const auto& c : cases) {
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
        ASSERT_EQ(kids.size(), 3u) << c.packet;
        EXPECT_EQ(kids[0]->text, c.handle) << c.packet;
        EXPECT_EQ(kids[1]->text, c.length) << c.packet;
        EXPECT_EQ(kids[2]->text, "Data") << c.packet;
        EXPECT_EQ(kids[2]->offset, 18) << c.packet;
        EXPECT_EQ(kids[2]->length, c.data_length) << c.packet;
    }
}

TEST(BtscoPacket, ShortPacketKeepsTheFieldsBeforeTheCut)
{
    Capture cap;
    Decoded d = cap.hci("03 2a 00");
    EXPECT_EQ(d.status, "malformed");
    ASSERT_NE(d.find("btsco.chandle"), nullptr);
    EXPECT_EQ(d.find("btsco.length"), nullptr);
    EXPECT_EQ(d.find("btsco.data"), nullptr);
}
