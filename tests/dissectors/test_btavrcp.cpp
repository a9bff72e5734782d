// AVRCP: AV/C unit info, subunit info and pass through, the vendor-dependent
// PDUs of each kind, rejected responses, and the browsing PDUs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/packet.h"
#include "tests/support/harness.h"
#include "tests/support/l2cap_frames.h"

using namespace btd::test;

namespace {


// An AVCTP single packet (command, or response for a response code) carrying an AV/C frame.
Bytes avc(int ctype, const Bytes& frame)
{
    // Codes from 8 up are responses and need the C/R bit: 0x0C gives first byte 0x12, while 0x01
    // gives 0x10. Both are transaction 1, single packet. The ctype is the first byte after the PID
    // 0x110E.
    return Bytes{uint8_t(ctype >= 8 ? 0x12 : 0x10), 0x11, 0x0E, uint8_t(ctype)} + frame;
}

// A vendor-dependent AVRCP PDU of the Bluetooth SIG's company ID.
Bytes vendor(int ctype, int pdu, const Bytes& params, int packet_type = 0)
{
    // 0x48 is subunit type 9 with ID 0, 0x00 is the vendor-dependent opcode, and 00 19 58 is the
    // company ID. The length is two bytes, high byte first, and is taken from params, so a row
    // cannot disagree with its own length. For a start or end packet it covers that packet's
    // parameters only.
    return avc(ctype, Bytes{0x48, 0x00, 0x00, 0x19, 0x58, uint8_t(pdu), uint8_t(packet_type),
                            uint8_t(params.size() >> 8), uint8_t(params.size())} +
                          params);
}

// One row for check. The bytes are a complete AVCTP packet built by avc or vendor, so a row can be
// passed to the decoder as it stands.
struct Case {
    const char* what;
    Bytes bytes;
    const char* info; // after "-> "
    std::vector<std::pair<const char*, int64_t>> numbers;
    // The default lets rows without text checks leave the last member out. Texts also reach later
    // items of a repeated field, where a number can test only the first.
    std::vector<const char*> texts = {};
};

// The first item of each field has its value, and an item of each text is there.
void expect_items(const Decoded& d, const std::vector<std::pair<const char*, int64_t>>& numbers,
                  const std::vector<const char*>& texts)
{
    for (const auto& [field, value] : numbers) {
        const Item* it = d.find(field);
        // The assertion guards the dereference below. It returns from this helper alone, so the
        // caller's loop goes on to its next row, and the remaining fields and texts of this row
        // are not checked.
        ASSERT_NE(it, nullptr) << field << "\n" << d.tree;
        EXPECT_EQ(it->number, value) << field;
    }
    for (const char* text : texts)
        EXPECT_NE(d.with_text(text), nullptr) << text << "\n" << d.tree;
}

// Runs a table of single messages on channel-free input. Each row enters through btavctp, so the
// handover to AVRCP is tested along with the decoding, and SCOPED_TRACE names the row in failures
// that expect_items reports.
void check(const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Capture keeps the rows independent, although they all use transaction 1.
        Capture cap;
        Decoded d = cap.call("btavctp", c.bytes, 1);
        EXPECT_EQ(d.status, "ok") << d.tree;
        EXPECT_EQ(d.protocol, "AVRCP");
        EXPECT_EQ(d.info, std::string("-> ") + c.info);
        expect_items(d, c.numbers, c.texts);
    }
}

// The byte after the ctype holds the subunit type in its upper five bits and the ID in the lower
// three, so FF is type 0x1F with ID 7 and 48 is type 9 with ID 0. In a pass-through frame the top
// bit of the operation byte is the state: C4 is operation 0x44 released. Vendor Unique, 7E, adds a
// length of 5, a three-byte company ID and a two-byte ID. For a company other than 0x001958 only
// the company is expected in the info, with no PDU name.
TEST(BtavrcpAvc, UnitInfoSubunitInfoAndPassThrough)
{
    check({
        {"unit info", avc(0x01, hex("FF 30 FF FF FF FF FF")), "Unit Info Status",
         {{"btavrcp.ctype", 1}, {"btavrcp.subunit_type", 0x1F}, {"btavrcp.subunit_id", 7}, {"btavrcp.opcode", 0x30}}},
        {"unit info response", avc(0x0C, hex("FF 30 07 48 00 19 58")), "Unit Info Stable",
         {{"btavrcp.unit_type", 0x09}, {"btavrcp.company_id", 0x001958}}},
        {"subunit info", avc(0x01, hex("FF 31 07 FF FF FF FF")), "Subunit Info Status", {{"btavrcp.page", 0}}},
        {"play pressed", avc(0x00, hex("48 7C 44 00")), "Pass Through Control: Play (pressed)",
         {{"btavrcp.operation_id", 0x44}, {"btavrcp.state", 0}, {"btavrcp.subunit_type", 0x09}},
         {"Operation ID: Play (0x44)"}},
        {"play released, accepted", avc(0x09, hex("48 7C C4 00")), "Pass Through Accepted: Play (released)",
         {{"btavrcp.operation_id", 0x44}, {"btavrcp.state", 1}}},
        {"volume up", avc(0x00, hex("48 7C 41 00")), "Pass Through Control: Volume Up (pressed)", {}},
        {"backward", avc(0x00, hex("48 7C 4C 00")), "Pass Through Control: Backward (pressed)", {}},
        {"rejected stop", avc(0x0A, hex("48 7C 45 00")), "Pass Through Rejected: Stop (pressed)", {}},
        {"vendor unique", avc(0x00, hex("48 7C 7E 05 00 19 58 00 01")),
         "Pass Through Control: Vendor Unique (pressed)",
         {{"btavrcp.operation_data_length", 5}, {"btavrcp.company_id", 0x001958}, {"btavrcp.vendor_unique_id", 1}}},
        {"another company's vendor-dependent frame", avc(0x01, hex("48 00 00 10 FA 01 02")),
         "Vendor Dependent Status, company 0x0010fa", {{"btavrcp.company_id", 0x0010FA}}},
    });
}

// The ctype selects the layout as well as the name. PDU 0x20 is a list of wanted attributes with
// ctype 0x01, a list of values with 0x0C, and a single status byte with 0x0A. Register
// Notification likewise carries an event and interval in the command, but an event and its value
// in an interim or changed response.
TEST(BtavrcpVendorDependent, PdusOfEachKind)
{
    // Multi-byte numbers are high byte first: 00 03 0D 40 is a song length of 200000. In the UTF-8
    // row, C3 89 decodes to one accented letter, while the lone C3 at the end is an incomplete
    // sequence and must be shown as an escape. In the event list 01 0D, the number checks the
    // first event and the text the second. The end packet's 43 44 continues a value, so it must
    // not be read as a new attribute list, whose count would be 67.
    check({
        {"get capabilities, events", vendor(0x01, 0x10, hex("03")), "Get Capabilities Status, Events Supported",
         {{"btavrcp.pdu_id", 0x10}, {"btavrcp.packet_type", 0}, {"btavrcp.parameter_length", 1},
          {"btavrcp.capability_id", 3}}},
        {"get capabilities response, events", vendor(0x0C, 0x10, hex("03 02 01 0D")),
         "Get Capabilities Stable, Events Supported",
         {{"btavrcp.capability_count", 2}, {"btavrcp.event_id", 1}},
         {"Event ID: Volume Changed (0x0d)"}},
        {"get capabilities response, company IDs", vendor(0x0C, 0x10, hex("02 01 00 19 58")),
         "Get Capabilities Stable, Company ID", {{"btavrcp.capability_count", 1}}},
        {"list setting attributes", vendor(0x0C, 0x11, hex("02 02 03")),
         "List Player Application Setting Attributes Stable",
         {{"btavrcp.setting_count", 2}, {"btavrcp.setting_attribute", 2}}},
        {"list setting values", vendor(0x01, 0x12, hex("02")), "List Player Application Setting Values Status",
         {{"btavrcp.setting_attribute", 2}}},
        {"get current setting values", vendor(0x0C, 0x13, hex("01 03 02")),
         "Get Current Player Application Setting Value Stable",
         {{"btavrcp.setting_attribute", 3}, {"btavrcp.setting_value", 2}}},
        {"set setting value", vendor(0x00, 0x14, hex("01 02 01")), "Set Player Application Setting Value Control",
         {{"btavrcp.setting_attribute", 2}, {"btavrcp.setting_value", 1}}},
        {"setting attribute text", vendor(0x0C, 0x15, hex("01 02 00 6A 06 52 65 70 65 61 74")),
         "Get Player Application Setting Attribute Text Stable",
         {{"btavrcp.charset", 0x6A}, {"btavrcp.value_length", 6}}, {"Value: Repeat"}},
        {"element attributes asked for", vendor(0x01, 0x20, hex("00 00 00 00 00 00 00 00 02 00 00 00 01 00 00 00 07")),
         "Get Element Attributes Status", {{"btavrcp.attribute_count", 2}, {"btavrcp.attribute_id", 1}},
         {"Attribute ID: Playing Time (0x00000007)"}},
        {"element attributes, UTF-8 values",
         vendor(0x0C, 0x20,
                hex("02 00 00 00 01 00 6A 00 05 48 65 6C 6C 6F 00 00 00 02 00 6A 00 04 C3 89 74 C3")),
         "Get Element Attributes Stable", {{"btavrcp.attribute_count", 2}},
         {"Attribute: Title", "Attribute: Artist", "Value: Hello", "Value: \u00c9t\\xc3"}},
        {"play status", vendor(0x0C, 0x30, hex("00 03 0D 40 00 00 27 10 01")), "Get Play Status Stable, Playing",
         {{"btavrcp.song_length", 200000}, {"btavrcp.song_position", 10000}, {"btavrcp.play_status", 1}}},
        {"register notification", vendor(0x03, 0x31, hex("0D 00 00 00 00")),
         "Register Notification Notify, Volume Changed", {{"btavrcp.event_id", 0x0D}, {"btavrcp.playback_interval", 0}}},
        {"interim volume", vendor(0x0F, 0x31, hex("0D 40")), "Register Notification Interim, Volume Changed 64",
         {{"btavrcp.volume", 64}}},
        {"changed playback status", vendor(0x0D, 0x31, hex("01 02")),
         "Register Notification Changed, Playback Status Changed Paused", {{"btavrcp.play_status", 2}}},
        {"interim track", vendor(0x0F, 0x31, hex("02 00 00 00 00 00 00 00 07")),
         "Register Notification Interim, Track Changed", {}},
        {"changed position", vendor(0x0D, 0x31, hex("05 00 00 03 E8")),
         "Register Notification Changed, Playback Position Changed 1000 ms", {{"btavrcp.song_position", 1000}}},
        {"changed addressed player", vendor(0x0D, 0x31, hex("0B 00 01 00 05")),
         "Register Notification Changed, Addressed Player Changed",
         {{"btavrcp.player_id", 1}, {"btavrcp.uid_counter", 5}}},
        {"changed setting", vendor(0x0D, 0x31, hex("08 01 03 02")),
         "Register Notification Changed, Player Application Setting Changed", {{"btavrcp.setting_value", 2}}},
        {"request continuing response", vendor(0x00, 0x40, hex("20")), "Request Continuing Response Control",
         {{"btavrcp.continuing_pdu_id", 0x20}}},
        {"abort continuing response", vendor(0x00, 0x41, hex("20")), "Abort Continuing Response Control",
         {{"btavrcp.continuing_pdu_id", 0x20}}},
        {"set absolute volume", vendor(0x00, 0x50, hex("50")), "Set Absolute Volume Control, 80",
         {{"btavrcp.volume", 80}}},
        {"set absolute volume accepted", vendor(0x09, 0x50, hex("7F")), "Set Absolute Volume Accepted, 127",
         {{"btavrcp.volume", 127}}},
        {"set addressed player", vendor(0x00, 0x60, hex("00 01")), "Set Addressed Player Control",
         {{"btavrcp.player_id", 1}}},
        {"set addressed player accepted", vendor(0x09, 0x60, hex("04")), "Set Addressed Player Accepted",
         {{"btavrcp.status", 4}}},
        {"inform battery status", vendor(0x00, 0x18, hex("04")), "Inform Battery Status of CT Control",
         {{"btavrcp.battery_status", 4}}},
        {"rejected", vendor(0x0A, 0x20, hex("01")), "Get Element Attributes Rejected, Invalid Parameter",
         {{"btavrcp.status", 1}}},
        {"start packet of a long response", vendor(0x0C, 0x20, hex("01 00 00 00 01 00 6A 00 02 41 42"), 1),
         "Get Element Attributes Stable (Start packet)", {{"btavrcp.packet_type", 1}}},
        {"end packet", vendor(0x0C, 0x20, hex("43 44"), 3), "Get Element Attributes Stable (End packet)",
         {{"btavrcp.packet_type", 3}}},
    });
}

TEST(BtavrcpVendorDependent, CutShortKeepsThePduInTheInfo)
{
    Capture cap;
    // Play status needs nine bytes: two four-byte times and a state. The packet's own length field
    // says two, so the shortage lies in the parameters and not in the AVCTP framing.
    Decoded d = cap.call("btavctp", vendor(0x0C, 0x30, hex("00 03")), 1);
    EXPECT_NE(d.status, "ok");
    // rfind with position 0 can match only at the start, which makes this a prefix test. Text
    // after the PDU name is left open.
    EXPECT_EQ(d.info.rfind("-> Get Play Status Stable", 0), 0u) << d.info;
}

// Browsing PDUs come straight after the AVCTP header, with no ctype, so a command and its response
// share a PDU ID and only the C/R bit separates them. In responses the first parameter is a
// status: 04 lets the other fields follow, whereas 0A ends the message after that byte.
TEST(BtavrcpBrowsing, PdusOfEachKind)
{
    struct BrowsingCase {
        const char* what;
        bool response;
        // In the folder row the adjacent literals join with no space, so 02 and 03 meet as 0203
        // and must still be read as two bytes. Its first item, type 3 with length 0x1C or 28, has
        // no folder type. The folder type and playable numbers therefore come from the second
        // item.
        const char* pdu;
        const char* info;
        std::vector<std::pair<const char*, int64_t>> numbers;
        // Rows that need only numbers can omit this member, as in the table type above.
        std::vector<const char*> texts = {};
    } cases[] = {
        {"set browsed player", false, "70 00 02 00 01", "Set Browsed Player Command", {{"btavrcp.player_id", 1}}},
        {"set browsed player response", true, "70 00 0F 04 00 01 00 00 00 0A 00 6A 01 00 04 52 6F 6F 74",
         "Set Browsed Player Response",
         {{"btavrcp.status", 4}, {"btavrcp.uid_counter", 1}, {"btavrcp.number_of_items", 10},
          {"btavrcp.folder_depth", 1}},
         {"Name: Root"}},
        {"get folder items", false, "71 00 0A 01 00 00 00 00 00 00 00 09 00", "Get Folder Items Command",
         {{"btavrcp.scope", 1}, {"btavrcp.start_item", 0}, {"btavrcp.end_item", 9}, {"btavrcp.attribute_count", 0}}},
        {"get folder items response", true,
         "71 00 27 04 00 01 00 02"
         "03 00 1C 00 00 00 00 00 00 00 01 00 00 6A 00 03 41 62 63 01 00 00 00 01 00 6A 00 03 41 62 63"
         "02 00 10 00 00 00 00 00 00 00 02 01 00 00 6A 00 02 46 31",
         "Get Folder Items Response",
         {{"btavrcp.number_of_items", 2}, {"btavrcp.item_type", 3}, {"btavrcp.item_length", 28},
          {"btavrcp.folder_type", 1}, {"btavrcp.playable", 0}},
         {"Media Element Item", "Folder Item", "Name: Abc", "Value: Abc", "Name: F1"}},
        {"change path", false, "72 00 0B 00 01 01 00 00 00 00 00 00 00 05", "Change Path Command",
         {{"btavrcp.uid_counter", 1}, {"btavrcp.direction", 1}}},
        {"change path response", true, "72 00 05 04 00 00 00 03", "Change Path Response",
         {{"btavrcp.number_of_items", 3}}},
        {"get item attributes", false, "73 00 10 03 00 00 00 00 00 00 00 01 00 01 01 00 00 00 01",
         "Get Item Attributes Command", {{"btavrcp.scope", 3}, {"btavrcp.attribute_id", 1}}},
        {"get item attributes response", true, "73 00 0D 04 01 00 00 00 01 00 6A 00 03 41 62 63",
         "Get Item Attributes Response", {{"btavrcp.attribute_count", 1}}, {"Value: Abc"}},
        {"get total number of items", false, "75 00 01 01", "Get Total Number of Items Command", {{"btavrcp.scope", 1}}},
        {"get total number of items response", true, "75 00 07 04 00 02 00 00 00 2A",
         "Get Total Number of Items Response", {{"btavrcp.uid_counter", 2}, {"btavrcp.number_of_items", 42}}},
        {"error status ends the response", true, "75 00 01 0A", "Get Total Number of Items Response",
         {{"btavrcp.status", 0x0A}}},
        {"general reject", true, "A0 00 01 00", "General Reject Response", {{"btavrcp.status", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // What is known about a channel belongs to the Capture, so each row has to open the
        // browsing channel again.
        Capture cap;
        // Without L2CAP nothing would link the channel to PSM 0x001B. The skip leaves the whole
        // test at the first row, not just that row.
        if (!find_dissector("btl2cap"))
            GTEST_SKIP() << "no L2CAP decoder linked";
        open_l2cap_channel(cap, 0x2a, 0x1B, 0x42, 0x43, 2);
        // 0x12 and 0x10 are both transaction 1 in a single packet and differ in the C/R bit, which
        // must agree with the row's response flag.
        Bytes avctp = Bytes{uint8_t(c.response ? 0x12 : 0x10), 0x11, 0x0E} + hex(c.pdu);
        // Commands arrive on channel 0x43 and are shown with "<-", while responses leave on 0x42
        // and are shown with "->". The channel ID and the direction flag have to change together.
        Decoded d = c.response ? cap.hci(acl_frame(0x2a, false, 0x42, avctp)) : cap.hci(acl_frame(0x2a, true, 0x43, avctp));
        EXPECT_EQ(d.status, "ok") << d.tree;
        EXPECT_EQ(d.info, std::string(c.response ? "-> " : "<- ") + "Browsing: " + c.info);
        // The PDU ID is the first byte of the row's own bytes, so the table does not list it
        // again.
        EXPECT_EQ(d.find("btavrcp.pdu_id")->number, hex(c.pdu)[0]);
        // If a field is missing the helper returns early, and the loop still reaches the other
        // PDUs.
        expect_items(d, c.numbers, c.texts);
    }
}

} // namespace
