// The HCI event decoder, through the whole chain: capture header, event
// header, every event's parameters, Command Complete return parameters and
// the command carried by Loopback Command.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "packet-bthci.h"
#include "tests/support/harness.h"

using namespace btd::test;

namespace {

const Item *event_item(const Decoded &d)
{
    return d.find("bthci_evt");
}

// Offset of an item counted from the event code.
int event_offset(const Decoded &d, const Item *item)
{
    return item->offset - event_item(d)->offset;
}

// The event's own items after the code and the length, as
// "name:offset:length" with the filter name's "bthci_evt." dropped and "-"
// for a text item.
std::string layout_of(const Decoded &d)
{
    std::string out;
    auto kids = d.children(event_item(d));
    for (size_t i = 2; i < kids.size(); i++) {
        std::string name = kids[i]->field.empty() ? "-" : kids[i]->field;
        if (name.rfind("bthci_evt.", 0) == 0)
            name = name.substr(10);
        if (!out.empty())
            out += ' ';
        out += name + ":" + std::to_string(event_offset(d, kids[i])) + ":" + std::to_string(kids[i]->length);
    }
    return out;
}

std::vector<std::string> texts_of(const std::vector<const Item *> &items)
{
    std::vector<std::string> out;
    for (const Item *item : items)
        out.push_back(item->text);
    return out;
}

// An incoming event frame: the capture header 0x04, then the event packet,
// then `zeros` zero bytes.
std::vector<uint8_t> event(std::string_view hex_bytes, size_t zeros = 0)
{
    std::vector<uint8_t> bytes = hex("04");
    std::vector<uint8_t> body = hex(hex_bytes);
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes.insert(bytes.end(), zeros, 0);
    return bytes;
}

std::string hex2(unsigned v)
{
    char buf[8];
    snprintf(buf, sizeof buf, "%02x", v & 0xff);
    return buf;
}

// Command Complete with one allowed command packet for `opcode`, the given
// parameter total length and return parameters.
std::string command_complete(unsigned opcode, unsigned length, std::string_view params)
{
    return "0e " + hex2(length) + " 01 " + hex2(opcode) + " " + hex2(opcode >> 8) + " " + std::string(params);
}

} // namespace

// ---- header and dispatch ----

TEST(BthciEvtHeader, HeaderOnlyShowsCodeLengthAndName)
{
    Capture c;
    auto d = c.hci(event("0e 00"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.protocol, "EVENT");
    EXPECT_EQ(d.info, "-> Command Complete");
    const Item *evt = event_item(d);
    ASSERT_NE(evt, nullptr);
    EXPECT_EQ(evt->text, "Bluetooth HCI Event - Command Complete");
    EXPECT_EQ(texts_of(d.children(evt)),
              (std::vector<std::string>{"Event Code: Command Complete (0x0e)", "Parameter Total Length: 0"}));
}

TEST(BthciEvtHeader, ZeroLengthIgnoresStrayParameters)
{
    Capture c;
    auto d = c.hci(event("03 00 00 2a 00 01 02 03 04 05 06 01 00"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.children(event_item(d)).size(), 2u);
    EXPECT_EQ(d.find("bthci_evt.status"), nullptr);
}

TEST(BthciEvtHeader, OutgoingEventWritesTheOtherArrow)
{
    Capture c;
    auto d = c.hci("84 01 01 00");
    EXPECT_EQ(d.info, "<- Inquiry Complete");
}

TEST(BthciEvtHeader, UnknownCodesShowOneParameterItem)
{
    for (const char *code : {"00", "21", "ff"}) {
        SCOPED_TRACE(code);
        Capture c;
        auto d = c.hci(event(std::string(code) + " 04 01 02 03 04"));
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.info, "-> ");
        EXPECT_EQ(event_item(d)->text, "Bluetooth HCI Event - ");
        EXPECT_EQ(d.find("bthci_evt.code")->text, "Event Code: Unknown (0x" + std::string(code) + ")");
        const Item *params = d.find("bthci_evt.params");
        ASSERT_NE(params, nullptr);
        EXPECT_EQ(params->text, "Event Parameter");
        EXPECT_EQ(event_offset(d, params), 2);
        EXPECT_EQ(params->length, 4);
        EXPECT_EQ(layout_of(d), "params:2:4");
    }
}

TEST(BthciEvtHeader, OneByteEventEndsAtTheLength)
{
    Capture c;
    auto d = c.hci(event("0e"));
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(d.info, "->  [Malformed Packet]"); // the arrow, no event name
    EXPECT_NE(d.find("bthci_evt.code"), nullptr);
    EXPECT_EQ(d.find("bthci_evt.param_length"), nullptr);
}

TEST(BthciEvtHeader, EveryEventCodeIsNamed)
{
    static const char *const names[] = {
        "Inquiry Complete", "Inquiry Result", "Connect Complete", "Connect Request", "Disconnect Complete",
        "Auth Complete", "Remote Name Req Complete", "Encrypt Change", "Change Connection Link Key Complete",
        "Master Link Key Complete", "Read Remote Supported Features", "Read Remote Ver Info Complete",
        "QoS Setup Complete", "Command Complete", "Command Status", "Hardware Error", "Flush Occurred",
        "Role Change", "Number of Completed Packets", "Mode Change", "Return Link Keys", "PIN Code Request",
        "Link Key Request", "Link Key Notification", "Loopback Command", "Data Buffer Overflow",
        "Max Slots Change", "Read Clock Offset Complete", "Connection Packet Type Changed", "QoS Violation",
        "Page Scan Mode Change", "Page Scan Repetition Mode Change",
    };
    Capture c;
    for (unsigned code = 1; code <= 0x20; code++) {
        SCOPED_TRACE(code);
        auto d = c.hci(event(hex2(code) + " 00"));
        EXPECT_EQ(d.info, std::string("-> ") + names[code - 1]);
        EXPECT_EQ(event_item(d)->text, std::string("Bluetooth HCI Event - ") + names[code - 1]);
        char want[80];
        snprintf(want, sizeof want, "Event Code: %s (0x%02x)", names[code - 1], code);
        EXPECT_EQ(d.find("bthci_evt.code")->text, want);
    }
}

// ---- parameter layouts ----

// Every event decoded from a table of rows, over a zero-filled packet long
// enough for its layout (so every count is 0): the items, offsets and widths.
TEST(BthciEvtLayout, EventParameters)
{
    static const struct {
        unsigned code;
        const char *layout;
    } cases[] = {
        {0x01, "status:2:1"},
        {0x02, "num_responses:2:1"},
        {0x03, "status:2:1 connection_handle:3:2 bd_addr:5:6 link_type:11:1 encryption_mode:12:1"},
        {0x04, "bd_addr:2:6 class_of_device:8:3 link_type:11:1"},
        {0x05, "status:2:1 connection_handle:3:2 reason:5:1"},
        {0x06, "status:2:1 connection_handle:3:2"},
        {0x07, "status:2:1 bd_addr:3:6 remote_name:9:248"},
        {0x08, "status:2:1 connection_handle:3:2 encryption_enable:5:1"},
        {0x09, "status:2:1 connection_handle:3:2"},
        {0x0A, "status:2:1 connection_handle:3:2 key_flag:5:1"},
        {0x0B, "status:2:1 connection_handle:3:2 -:5:8"},
        {0x0C, "status:2:1 connection_handle:3:2 lmp_vers_nr:5:1 comp_id:6:2 lmp_sub_vers_nr:8:2"},
        {0x0D, "status:2:1 connection_handle:3:2 flags:5:1 service_type:6:1 token_rate:7:4 peak_bandwidth:11:4 "
               "latency:15:4 delay_variation:19:4"},
        {0x0F, "status:2:1 num_command_packets:3:1 com_opcode:4:2"},
        {0x10, "hardware_code:2:1"},
        {0x11, "connection_handle:2:2"},
        {0x12, "status:2:1 bd_addr:3:6 role:9:1"},
        {0x13, "num_handles:2:1"},
        {0x14, "status:2:1 connection_handle:3:2 current_mode:5:1 interval:6:2"},
        {0x15, "num_keys:2:1"},
        {0x16, "bd_addr:2:6"},
        {0x17, "bd_addr:2:6"},
        {0x18, "bd_addr:2:6 link_key:8:16 key_type:24:1"},
        {0x1A, "link_type:2:1"},
        {0x1B, "connection_handle:2:2 max_slots:4:1"},
        {0x1C, "status:2:1 connection_handle:3:2 clock_offset:5:2"},
        {0x1D, "status:2:1 connection_handle:3:2 -:5:2"},
        {0x1E, "connection_handle:2:2"},
        {0x1F, "bd_addr:2:6 page_scan_mode:8:1"},
        {0x20, "bd_addr:2:6 page_scan_repetition_mode:8:1"},
    };
    Capture c;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.code);
        auto d = c.hci(event(hex2(k.code) + " ff", 300));
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(layout_of(d), k.layout);
    }
}

// The return parameters of the 72 commands with a Command Complete case,
// after the opcode and the Status at offset 5; zero-filled, so the IAC LAP
// count is 0.
static const struct {
    unsigned opcode;
    const char *layout;
} return_cases[] = {
    {0x0402, ""},
    {0x0403, ""},
    {0x0404, ""},
    {0x040B, "bd_addr:6:6"},
    {0x040C, "bd_addr:6:6"},
    {0x040D, "bd_addr:6:6"},
    {0x040E, "bd_addr:6:6"},
    {0x0809, "connection_handle:6:2 bthci_evt_curr_role:8:1"},
    {0x080C, "connection_handle:6:2 link_policy_switch:8:2 link_policy_hold:8:2 link_policy_sniff:8:2 "
             "link_policy_park:8:2"},
    {0x080D, "connection_handle:6:2"},
    {0x0C01, ""},
    {0x0C03, ""},
    {0x0C05, ""},
    {0x0C08, "connection_handle:6:2"},
    {0x0C09, "pin_type:6:1"},
    {0x0C0A, ""},
    {0x0C0B, ""},
    {0x0C0D, "max_num_keys:6:2 num_keys_read:8:2"},
    {0x0C11, "num_keys_written:6:1"},
    {0x0C12, "num_keys_deleted:6:2"},
    {0x0C13, ""},
    {0x0C14, "local_name:6:248"},
    {0x0C15, "timeout:6:2"},
    {0x0C16, ""},
    {0x0C17, "timeout:6:2"},
    {0x0C18, ""},
    {0x0C19, "scan_enable:6:1"},
    {0x0C1A, ""},
    {0x0C1B, "interval:6:2 window:8:2"},
    {0x0C1C, ""},
    {0x0C1D, "interval:6:2 window:8:2"},
    {0x0C1E, ""},
    {0x0C1F, "auth_enable:6:1"},
    {0x0C20, ""},
    {0x0C21, "encryption_mode:6:1"},
    {0x0C22, ""},
    {0x0C23, "class_of_device:6:3"},
    {0x0C24, ""},
    {0x0C25, "input_coding:6:2 input_data_format:6:2 input_sample_size:6:2"},
    {0x0C26, ""},
    {0x0C27, "connection_handle:6:2 timeout:8:2"},
    {0x0C28, "connection_handle:6:2"},
    {0x0C29, "num_broad_retran:6:1"},
    {0x0C2A, ""},
    {0x0C2B, "hold_mode_page:6:1 hold_mode_inquiry:6:1 hold_mode_periodic:6:1"},
    {0x0C2C, ""},
    {0x0C2D, "connection_handle:6:2 transmit_power_level:8:1"},
    {0x0C2E, "sco_flow_cont_enable:6:1"},
    {0x0C2F, ""},
    {0x0C31, ""},
    {0x0C33, ""},
    {0x0C36, "connection_handle:6:2 timeout:8:2"},
    {0x0C37, "connection_handle:6:2"},
    {0x0C38, "num_supp_iac:6:1"},
    {0x0C39, "num_curr_iac:6:1"},
    {0x0C3A, ""},
    {0x0C3B, "page_scan_period_mode:6:1"},
    {0x0C3C, ""},
    {0x0C3D, "page_scan_mode:6:1"},
    {0x0C3E, ""},
    {0x1001, "hci_vers_nr:6:1 hci_vers_nr:7:2 lmp_vers_nr:9:1 comp_id:10:2 lmp_sub_vers_nr:12:2"},
    {0x1003, "-:6:8"},
    {0x1005, "max_data_length_acl:6:2 max_data_length_sco:8:1 max_data_num_acl:9:2 max_data_num_sco:11:2"},
    {0x1007, "country_code:6:1"},
    {0x1009, "bd_addr:6:6"},
    {0x1401, "connection_handle:6:2 failed_contact_counter:8:2"},
    {0x1402, "connection_handle:6:2"},
    {0x1403, "connection_handle:6:2 link_quality:8:1"},
    {0x1405, "connection_handle:6:2 rssi:8:1"},
    {0x1801, "loopback_mode:6:1"},
    {0x1802, ""},
    {0x1803, ""},
};

TEST(BthciEvtLayout, CommandCompleteReturnParameters)
{
    Capture c;
    for (const auto &k : return_cases) {
        SCOPED_TRACE(k.opcode);
        auto d = c.hci(event(command_complete(k.opcode, 0xff, ""), 300));
        EXPECT_EQ(d.status, "ok");
        std::string want = "num_command_packets:2:1 com_opcode:3:2 status:5:1";
        if (*k.layout)
            want += std::string(" ") + k.layout;
        EXPECT_EQ(layout_of(d), want);
    }
}

// Every other opcode, named or not, gets one "Return Parameter" item over
// the bytes from offset 5 and no Status.
TEST(BthciEvtLayout, OpcodesWithoutACaseShowTheReturnParameterItem)
{
    std::set<unsigned> known;
    for (const auto &k : return_cases)
        known.insert(k.opcode);
    std::vector<unsigned> others = {0xFC01, 0x0C34, 0x1004, 0x2001};
    size_t first_rows_without_case = 0;
    int row_index = 0;
    for (const value_string *row = cmd_opcode_vals; row->strptr; row++, row_index++)
        if (!known.count(row->value)) {
            others.push_back(row->value);
            // the table's first 96 rows, the commands of the first decoder
            if (row_index < 96)
                first_rows_without_case++;
        }
    EXPECT_EQ(first_rows_without_case, 24u); // the 24 named commands without a case

    Capture c;
    for (unsigned opcode : others) {
        SCOPED_TRACE(opcode);
        auto d = c.hci(event(command_complete(opcode, 7, "00 01 02 03")));
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(layout_of(d), "num_command_packets:2:1 com_opcode:3:2 ret_params:5:4");
        EXPECT_EQ(d.find("bthci_evt.ret_params")->text, "Return Parameter");
    }
}

// ---- values shown by the events ----

// One event per case, checked on a few items: value tables, addresses,
// signed values and the time texts.
TEST(BthciEvtValues, EventItemTexts)
{
    static const struct {
        const char *packet;
        const char *info;
        std::vector<std::pair<const char *, const char *>> items; // field, text (first occurrence)
    } cases[] = {
        {"01 01 00", "Inquiry Complete", {{"bthci_evt.status", "Status: Command Succeeded (0x00)"}}},
        {"01 01 2b", "Inquiry Complete", {{"bthci_evt.status", "Status: Unknown (0x2b)"}}},
        {"03 0b 00 2a 00 01 02 03 04 05 06 01 02",
         "Connect Complete",
         {{"bthci_evt.connection_handle", "Connection Handle: 0x002a"},
          {"bthci_evt.bd_addr", "BD_ADDR: 06:05:04:03:02:01"},
          {"bthci_evt.link_type", "Link Type: ACL connection (Data Channels) (0x01)"},
          {"bthci_evt.encryption_mode",
           "Encryption Mode: Encryption for both point-to-point and broadcast packets (0x02)"}}},
        {"04 0a 11 22 33 44 55 66 0c 02 5a 00",
         "Connect Request",
         {{"bthci_evt.bd_addr", "BD_ADDR: 66:55:44:33:22:11"},
          {"bthci_evt.class_of_device", "Class of Device: 0x5a020c"},
          {"bthci_evt.link_type", "Link Type: SCO connection (Voice Channels) (0x00)"}}},
        {"05 04 00 01 0f 13",
         "Disconnect Complete",
         {{"bthci_evt.connection_handle", "Connection Handle: 0x0f01"},
          {"bthci_evt.reason", "Reason: Other End Terminated Connection: User Ended Connection (0x13)"}}},
        {"06 03 05 01 00", "Auth Complete", {{"bthci_evt.status", "Status: Authentication Failure (0x05)"}}},
        {"08 04 00 01 00 01",
         "Encrypt Change",
         {{"bthci_evt.encryption_enable", "Encryption Enable: Link Level Encryption is ON (0x01)"}}},
        {"0a 04 00 01 00 01", "Master Link Key Complete", {{"bthci_evt.key_flag", "Key Flag: Using Temporary Link Key (0x01)"}}},
        {"0c 08 00 01 00 01 0a 00 34 12",
         "Read Remote Ver Info Complete",
         {{"bthci_evt.lmp_vers_nr", "LMP Version: Bluetooth LMP 1.1 (0x01)"},
          {"bthci_evt.comp_id", "Manufacturer Name: Cambridge Silicon Radio (0x000a)"},
          {"bthci_evt.lmp_sub_vers_nr", "LMP Subversion: 0x1234"}}},
        {"0d 15 00 01 00 00 02 40 1f 00 00 00 00 01 00 10 27 00 00 ff ff ff ff",
         "QoS Setup Complete",
         {{"bthci_evt.flags", "Flags: 0x00"},
          {"bthci_evt.service_type", "Service Type: Guaranteed Available (0x02)"},
          {"bthci_evt.token_rate", "Available Token Rate: 8000"},
          {"bthci_evt.peak_bandwidth", "Available Peak Bandwidth: 65536"},
          {"bthci_evt.latency", "Available Latecy: 10000"},
          {"bthci_evt.delay_variation", "Available Delay Variation: 4294967295"}}},
        {"0f 04 00 01 05 04",
         "Command Status",
         {{"bthci_evt.status", "Status: Command Succeeded (0x00)"},
          {"bthci_evt.num_command_packets", "Number of Allowed Command Packets: 1"},
          {"bthci_evt.com_opcode", "Command Opcode: Create Connection (0x0405)"}}},
        {"10 01 07", "Hardware Error", {{"bthci_evt.hardware_code", "Hardware Code: 0x07"}}},
        {"12 08 00 01 02 03 04 05 06 01",
         "Role Change",
         {{"bthci_evt.role", "Role: Currently the Slave for specified BD_ADDR (0x01)"}}},
        {"14 06 00 01 00 02 20 03",
         "Mode Change",
         {{"bthci_evt.current_mode", "Current Mode: Sniff Mode (0x02)"},
          {"bthci_evt.interval", "Interval: 800 Baseband slots (500.000000 msec)"}}},
        {"14 06 00 01 00 01 00 01", "Mode Change", {{"bthci_evt.interval", "Interval: 256 Baseband slots (160.000000 msec)"}}},
        {"14 06 00 01 00 00 01 00", "Mode Change", {{"bthci_evt.interval", "Interval: 1 Baseband slots (0.625000 msec)"}}},
        {"16 06 01 02 03 04 05 06", "PIN Code Request", {{"bthci_evt.bd_addr", "BD_ADDR: 06:05:04:03:02:01"}}},
        {"17 06 01 02 03 04 05 06", "Link Key Request", {{"bthci_evt.bd_addr", "BD_ADDR: 06:05:04:03:02:01"}}},
        {"18 17 01 02 03 04 05 06 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 02",
         "Link Key Notification",
         {{"bthci_evt.link_key", "Link Key: 000102030405060708090a0b0c0d0e0f"},
          {"bthci_evt.key_type", "Key Type: Remote Unit Key (0x02)"}}},
        {"1a 01 01", "Data Buffer Overflow", {{"bthci_evt.link_type", "Link Type: ACL connection (Data Channels) (0x01)"}}},
        {"1b 03 01 00 05", "Max Slots Change", {{"bthci_evt.max_slots", "Maximum Number of Slots: 5"}}},
        {"1c 05 00 01 00 10 80", "Read Clock Offset Complete", {{"bthci_evt.clock_offset", "Clock Offset: 0x0010 (20 ms)"}}},
        {"1c 05 00 01 00 ff ff",
         "Read Clock Offset Complete",
         {{"bthci_evt.clock_offset", "Clock Offset: 0x7fff (40958.8 ms)"}}},
        {"1f 07 01 02 03 04 05 06 02",
         "Page Scan Mode Change",
         {{"bthci_evt.page_scan_mode", "Page Scan Mode: Optional Page Scan Mode II (0x02)"}}},
        {"20 07 01 02 03 04 05 06 01",
         "Page Scan Repetition Mode Change",
         {{"bthci_evt.page_scan_repetition_mode", "Page Scan Repetition Mode: R1 (0x01)"}}},
    };
    Capture c;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.packet);
        auto d = c.hci(event(k.packet));
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.info, std::string("-> ") + k.info);
        for (const auto &[field, text] : k.items) {
            const Item *item = d.find(field);
            ASSERT_NE(item, nullptr) << field;
            EXPECT_EQ(item->text, text);
        }
    }
}

TEST(BthciEvtValues, RemoteNameStopsAtItsZeroWithin248Bytes)
{
    std::vector<uint8_t> packet = event("07 ff 00 01 02 03 04 05 06 50 68 6f 6e 65", 248 - 5);
    packet.push_back(0x41); // a byte beyond the name's 248 bytes
    Capture c;
    auto d = c.hci(packet);
    EXPECT_EQ(d.status, "ok");
    const Item *name = d.find("bthci_evt.remote_name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, "Remote Name: Phone");
    EXPECT_EQ(event_offset(d, name), 9);
    EXPECT_EQ(name->length, 248);
}

TEST(BthciEvtValues, FlushOccurredAndQosViolationDifferOnlyInTheirName)
{
    Capture c;
    auto flush = c.hci(event("11 02 2a 00"));
    auto violation = c.hci(event("1e 02 2a 00"));
    EXPECT_EQ(flush.find("bthci_evt.connection_handle")->text, "Connection Handle: 0x002a");
    EXPECT_EQ(texts_of(flush.children(event_item(flush))).at(2), texts_of(violation.children(event_item(violation))).at(2));
    EXPECT_EQ(layout_of(flush), layout_of(violation));
    EXPECT_EQ(violation.info, "-> QoS Violation");
}

// The event's status table has the wording of the command decoder's.
TEST(BthciEvtValues, StatusTextsMatchTheCommandStatusTable)
{
    Capture c;
    int rows = 0;
    for (const value_string *row = cmd_status_vals; row->strptr; row++, rows++) {
        SCOPED_TRACE(row->value);
        auto d = c.hci(event("0f 04 " + hex2(row->value) + " 01 03 0c"));
        char want[120];
        snprintf(want, sizeof want, "Status: %s (0x%02x)", row->strptr, row->value);
        EXPECT_EQ(d.find("bthci_evt.status")->text, want);
        auto r = c.hci(event("05 04 00 01 00 " + hex2(row->value)));
        snprintf(want, sizeof want, "Reason: %s (0x%02x)", row->strptr, row->value);
        EXPECT_EQ(r.find("bthci_evt.reason")->text, want);
    }
    EXPECT_EQ(rows, 67); // 0x00 to 0x45 but the reserved 0x2b, 0x31 and 0x33
}

// The Bluetooth SIG's company identifiers 0 to 12 and the test value 0xFFFF,
// each in the wording of the assigned numbers.
TEST(BthciEvtValues, CompanyIdentifiers)
{
    static const struct {
        const char *bytes;
        const char *text;
    } cases[] = {
        {"00 00", "Manufacturer Name: Ericsson Technology Licensing (0x0000)"},
        {"01 00", "Manufacturer Name: Nokia Mobile Phones (0x0001)"},
        {"02 00", "Manufacturer Name: Intel Corp. (0x0002)"},
        {"03 00", "Manufacturer Name: IBM Corp. (0x0003)"},
        {"04 00", "Manufacturer Name: Toshiba Corp. (0x0004)"},
        {"05 00", "Manufacturer Name: 3Com (0x0005)"},
        {"06 00", "Manufacturer Name: Microsoft (0x0006)"},
        {"07 00", "Manufacturer Name: Lucent (0x0007)"},
        {"08 00", "Manufacturer Name: Motorola (0x0008)"},
        {"09 00", "Manufacturer Name: Infineon Technologies AG (0x0009)"},
        {"0a 00", "Manufacturer Name: Cambridge Silicon Radio (0x000a)"},
        {"0b 00", "Manufacturer Name: Silicon Wave (0x000b)"},
        {"0c 00", "Manufacturer Name: Digianswer A/S (0x000c)"},
        {"ff ff", "Manufacturer Name: For use in internal and interoperability tests before a Company ID has been "
                  "assigned. May not be used in products. (0xffff)"},
        {"0d 00", "Manufacturer Name: Unknown (0x000d)"},
        {"fe ff", "Manufacturer Name: Unknown (0xfffe)"},
    };
    Capture c;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.bytes);
        auto d = c.hci(event(std::string("0c 08 00 01 00 01 ") + k.bytes + " 00 00"));
        EXPECT_EQ(d.find("bthci_evt.comp_id")->text, k.text);
    }
}

// ---- counted groups ----

TEST(BthciEvtGroups, InquiryResultWithTwoResponsesEndsAtThePacketsEnd)
{
    Capture c;
    auto d = c.hci(event("02 1d 02"
                         " 01 02 03 04 05 06 01 02 00 0c 02 5a 10 80"
                         " 11 12 13 14 15 16 02 00 03 04 01 00 34 12"));
    EXPECT_EQ(d.status, "ok");
    auto kids = d.children(event_item(d));
    ASSERT_EQ(kids.size(), 2u + 1u + 12u);
    EXPECT_EQ(kids[2]->text, "Number of responses: 2");
    EXPECT_EQ(layout_of(d), "num_responses:2:1"
                            " bd_addr:3:6 page_scan_repetition_mode:9:1 page_scan_period_mode:10:1 page_scan_mode:11:1"
                            " class_of_device:12:3 clock_offset:15:2"
                            " bd_addr:17:6 page_scan_repetition_mode:23:1 page_scan_period_mode:24:1 page_scan_mode:25:1"
                            " class_of_device:26:3 clock_offset:29:2");
    EXPECT_EQ(d.find("bthci_evt.bd_addr", 1)->text, "BD_ADDR: 16:15:14:13:12:11");
    EXPECT_EQ(d.find("bthci_evt.page_scan_repetition_mode", 1)->text, "Page Scan Repetition Mode: R2 (0x02)");
    EXPECT_EQ(d.find("bthci_evt.page_scan_period_mode")->text, "Page Scan Period Mode: P2 (0x02)");
    EXPECT_EQ(d.find("bthci_evt.page_scan_mode", 1)->text, "Page Scan Mode: Optional Page Scan Mode III (0x03)");
    // no time text in an inquiry response
    EXPECT_EQ(d.find("bthci_evt.clock_offset")->text, "Clock Offset: 0x0010");
    EXPECT_EQ(d.find("bthci_evt.clock_offset", 1)->text, "Clock Offset: 0x1234");
}

TEST(BthciEvtGroups, CountOfZeroShowsOnlyTheCount)
{
    static const struct {
        const char *packet;
        const char *layout;
    } cases[] = {
        {"02 01 00 ff ff ff", "num_responses:2:1"},
        {"13 01 00 ff ff ff", "num_handles:2:1"},
        {"15 01 00 ff ff ff", "num_keys:2:1"},
        {"0e 05 01 39 0c 00 00 ff ff ff", "num_command_packets:2:1 com_opcode:3:2 status:5:1 num_curr_iac:6:1"},
    };
    Capture c;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.packet);
        auto d = c.hci(event(k.packet));
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(layout_of(d), k.layout);
    }
}

TEST(BthciEvtGroups, CompletedPacketsAlternateHandleAndCount)
{
    Capture c;
    auto d = c.hci(event("13 09 02 01 00 05 00 02 00 03 00"));
    EXPECT_EQ(d.status, "ok");
    auto texts = texts_of(d.children(event_item(d)));
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 2, texts.end()),
              (std::vector<std::string>{"Number of Connection Handles: 2", "Connection Handle: 0x0001",
                                        "Number of Completed Packets: 5", "Connection Handle: 0x0002",
                                        "Number of Completed Packets: 3"}));
    EXPECT_EQ(layout_of(d), "num_handles:2:1 connection_handle:3:2 num_compl_packets:5:2 connection_handle:7:2 "
                            "num_compl_packets:9:2");
}

TEST(BthciEvtGroups, ReturnLinkKeys)
{
    Capture c;
    auto d = c.hci(event("15 2d 02"
                         " 01 02 03 04 05 06 00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff"
                         " 0a 0b 0c 0d 0e 0f ff ee dd cc bb aa 99 88 77 66 55 44 33 22 11 00"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(layout_of(d), "num_keys:2:1 bd_addr:3:6 link_key:9:16 bd_addr:25:6 link_key:31:16");
    EXPECT_EQ(d.find("bthci_evt.link_key")->text, "Link Key: 00112233445566778899aabbccddeeff");
    EXPECT_EQ(d.find("bthci_evt.bd_addr", 1)->text, "BD_ADDR: 0f:0e:0d:0c:0b:0a");
}

// A count larger than the groups present: groups are shown until the bytes
// run out, then the frame is malformed with the earlier items kept.
TEST(BthciEvtGroups, CountBeyondTheBytesPresent)
{
    static const struct {
        const char *packet;
        const char *layout;
    } cases[] = {
        {"02 ff 03 01 02 03 04 05 06 01 02 00 0c 02 5a 10 80 11 12 13 14 15 16",
         "num_responses:2:1 bd_addr:3:6 page_scan_repetition_mode:9:1 page_scan_period_mode:10:1 "
         "page_scan_mode:11:1 class_of_device:12:3 clock_offset:15:2 bd_addr:17:6"},
        {"13 ff ff 01 00 05 00 02 00", "num_handles:2:1 connection_handle:3:2 num_compl_packets:5:2 connection_handle:7:2"},
        {"15 ff 02 01 02 03 04 05 06 00 11", "num_keys:2:1 bd_addr:3:6"},
        {"0e ff 01 39 0c 00 05 33 8b 9e 00 8b", "num_command_packets:2:1 com_opcode:3:2 status:5:1 num_curr_iac:6:1 num_curr_iac:7:3"},
    };
    Capture c;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.packet);
        auto d = c.hci(event(k.packet));
        EXPECT_EQ(d.status, "malformed");
        EXPECT_EQ(layout_of(d), k.layout);
        EXPECT_NE(d.info.find(" [Malformed Packet]"), std::string::npos);
    }
}

TEST(BthciEvtGroups, EventShorterThanItsLayoutKeepsTheItemsBefore)
{
    Capture c;
    auto d = c.hci(event("03 0b 00 2a 00 01 02 03"));
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(d.info, "-> Connect Complete [Malformed Packet]");
    EXPECT_EQ(layout_of(d), "status:2:1 connection_handle:3:2");
}

// ---- LMP features and packet types ----

TEST(BthciEvtPresentation, LmpFeaturesOfTheRemoteDevice)
{
    Capture c;
    auto d = c.hci(event("0b 0b 00 01 00 81 02 70 ff ff ff ff ff"));
    EXPECT_EQ(d.status, "ok");
    const Item *block = d.with_text("LMP_Features");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(event_offset(d, block), 5);
    EXPECT_EQ(block->length, 8);

    auto bits = d.children(block);
    ASSERT_EQ(bits.size(), 21u);
    EXPECT_EQ(texts_of(bits), (std::vector<std::string>{
                                  "3-slot packets: true (1)", "5-slot packets: false (0)", "encryption: false (0)",
                                  "slot offset: false (0)", "timing accuracy: false (0)", "switch: false (0)",
                                  "hold mode: false (0)", "sniff mode: true (1)",
                                  "park mode: false (0)", "RSSI: true (1)",
                                  "channel quality driven data rate: false (0)", "SCO link: false (0)",
                                  "HV2 packets: false (0)", "HV3 packets: false (0)", "u-law log: false (0)",
                                  "A-law log: false (0)",
                                  "CVSD: false (0)", "paging scheme: false (0)", "power control: false (0)",
                                  "transparent SCO data: false (0)",
                                  // three bits, a value the boolean table has no row for
                                  "Flow control lag: Unknown (7)"}));
    for (size_t i = 0; i < bits.size(); i++) {
        EXPECT_EQ(bits[i]->field, "bthci_evt.lmp_feature");
        EXPECT_EQ(event_offset(d, bits[i]), 5 + (int)(i < 8 ? 0 : i < 16 ? 1 : 2));
        EXPECT_EQ(bits[i]->length, 1);
    }
    EXPECT_EQ(bits[20]->line, ".111 .... = Flow control lag: Unknown (7)");
}

TEST(BthciEvtPresentation, LmpFeaturesOfTheLocalDevice)
{
    Capture c;
    auto d = c.hci(event(command_complete(0x1003, 12, "00 00 00 30 00 00 00 00 00")));
    EXPECT_EQ(d.status, "ok");
    const Item *block = d.with_text("LMP_Features");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(event_offset(d, block), 6);
    auto bits = d.children(block);
    ASSERT_EQ(bits.size(), 21u);
    EXPECT_EQ(event_offset(d, bits[16]), 8);
    EXPECT_EQ(bits[16]->text, "CVSD: false (0)");
    EXPECT_EQ(bits[20]->text, "Flow control lag: Unknown (3)");
}

TEST(BthciEvtPresentation, LmpFeaturesCutShort)
{
    Capture c;
    auto d = c.hci(event("0b 0b 00 01 00 ff ff"));
    EXPECT_EQ(d.status, "malformed");
    const Item *block = d.with_text("LMP_Features");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(d.children(block).size(), 16u);
}

TEST(BthciEvtPresentation, UsablePacketTypes)
{
    static const struct {
        const char *bytes;
        const char *text;
        unsigned set; // which of DM1 DH1 DM3 DH3 DM5 DH5 HV1 HV2 HV3 show true, bit 0 first
    } cases[] = {
        {"28 80", "Usable packet types: DM1 DH5 HV1 ", 0x001 | 0x020 | 0x040},
        {"e0 00", "Usable packet types: HV1 HV2 HV3 ", 0x1c0},
        {"18 00", "Usable packet types: DM1 DH1 ", 0x003},
        {"18 04", "Usable packet types: DM1 DH1 DM3 ", 0x007},
        {"00 00", "Usable packet types: ", 0},
        // bits that name no packet type
        {"07 33", "Usable packet types: ", 0},
        {"ff ff", "Usable packet types: DM1 DH1 DM3 DH3 DM5 DH5 HV1 HV2 HV3 ", 0x1ff},
    };
    static const char *const labels[] = {"ACL Link Type DM1", "ACL Link Type DH1", "ACL Link Type DM3",
                                         "ACL Link Type DH3", "ACL Link Type DM5", "ACL Link Type DH5",
                                         "SCO Link Type HV1", "SCO Link Type HV2", "SCO Link Type HV3"};
    static const char *const filters[] = {"dm1", "dh1", "dm3", "dh3", "dm5", "dh5", "hv1", "hv2", "hv3"};
    Capture c;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.bytes);
        auto d = c.hci(event(std::string("1d 05 00 01 00 ") + k.bytes));
        EXPECT_EQ(d.status, "ok");
        const Item *list = d.text_starting("Usable packet types: ");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->text, k.text);
        EXPECT_EQ(event_offset(d, list), 5);
        EXPECT_EQ(list->length, 2);
        auto bits = d.children(list);
        ASSERT_EQ(bits.size(), 9u);
        for (int i = 0; i < 9; i++) {
            bool set = (k.set >> i) & 1;
            EXPECT_EQ(bits[i]->field, std::string("bthci_evt.link_type_") + filters[i]);
            EXPECT_EQ(bits[i]->text, std::string(labels[i]) + (set ? ": true (1)" : ": false (0)"));
            EXPECT_EQ(event_offset(d, bits[i]), 5);
            EXPECT_EQ(bits[i]->length, 2);
        }
    }
}

TEST(BthciEvtPresentation, PacketTypesCutShortShowNoList)
{
    Capture c;
    auto d = c.hci(event("1d 05 00 01 00 18"));
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(d.text_starting("Usable packet types"), nullptr);
    EXPECT_EQ(layout_of(d), "status:2:1 connection_handle:3:2");
}

// ---- Command Complete and Command Status ----

TEST(BthciEvtCommandComplete, LengthThreeStopsAfterTheOpcode)
{
    Capture c;
    for (const char *packet : {"0e 03 01 00 00", "0e 03 01 00 00 00 01 02", "0e 02 01 03 0c 00"}) {
        SCOPED_TRACE(packet);
        auto d = c.hci(event(packet));
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.info, "-> Command Complete");
        EXPECT_EQ(layout_of(d), "num_command_packets:2:1 com_opcode:3:2");
    }
    auto d = c.hci(event("0e 03 01 00 00"));
    EXPECT_EQ(d.find("bthci_evt.num_command_packets")->text, "Number of Allowed Command Packets: 1");
    const Item *opcode = d.find("bthci_evt.com_opcode");
    EXPECT_EQ(opcode->text, "Command Opcode: No Operation (0x0000)");
    EXPECT_EQ(texts_of(d.children(opcode)), (std::vector<std::string>{"ogf: Unknown (0x00)", "ocf: 0x000"}));
}

TEST(BthciEvtCommandComplete, OpcodeSubtreeAndStatus)
{
    Capture c;
    auto d = c.hci(event("0e 04 01 03 0c 00"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> Command Complete");
    const Item *opcode = d.find("bthci_evt.com_opcode");
    EXPECT_EQ(opcode->text, "Command Opcode: Reset (0x0c03)");
    auto group = d.children(opcode);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0]->field, "bthci_evt.ogf");
    EXPECT_EQ(group[0]->line, "0000 11.. .... .... = ogf: Host Controller & Baseband Commands (0x03)");
    EXPECT_EQ(group[1]->field, "bthci_evt.ocf");
    EXPECT_EQ(group[1]->line, ".... ..00 0000 0011 = ocf: 0x003");
    EXPECT_EQ(event_offset(d, group[1]), 3);
    EXPECT_EQ(group[1]->length, 2);
    EXPECT_EQ(d.find("bthci_evt.status")->text, "Status: Command Succeeded (0x00)");
    EXPECT_EQ(layout_of(d), "num_command_packets:2:1 com_opcode:3:2 status:5:1");
}

TEST(BthciEvtCommandComplete, VendorOpcodeGroup)
{
    Capture c;
    auto d = c.hci(event("0e 05 01 01 fc 00 07"));
    EXPECT_EQ(d.find("bthci_evt.com_opcode")->text, "Command Opcode: Unknown (0xfc01)");
    // the group's name when the opcode-group table names it (else "Unknown")
    EXPECT_EQ(d.find("bthci_evt.ogf")->text, std::string("ogf: ") + val_to_str(0x3f, ogf_vals, "Unknown") + " (0x3f)");
    EXPECT_EQ(d.find("bthci_evt.ocf")->text, "ocf: 0x001");
    EXPECT_EQ(layout_of(d), "num_command_packets:2:1 com_opcode:3:2 ret_params:5:2");
}

TEST(BthciEvtCommandComplete, CreateConnectionHasNoStatus)
{
    Capture c;
    auto d = c.hci(event("0e 04 01 05 04 00"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.find("bthci_evt.status"), nullptr);
    const Item *ret = d.find("bthci_evt.ret_params");
    ASSERT_NE(ret, nullptr);
    EXPECT_EQ(ret->text, "Return Parameter");
    EXPECT_EQ(event_offset(d, ret), 5);
    EXPECT_EQ(ret->length, 1);
}

TEST(BthciEvtCommandComplete, ReturnParameterTexts)
{
    static const struct {
        unsigned opcode;
        const char *params;
        std::vector<std::pair<const char *, const char *>> items; // field, text; nth occurrence by repetition
    } cases[] = {
        {0x0C03, "0c", {{"bthci_evt.status", "Status: Command Disallowed (0x0c)"}}},
        {0x040B, "00 01 02 03 04 05 06", {{"bthci_evt.bd_addr", "BD_ADDR: 06:05:04:03:02:01"}}},
        {0x0809, "00 2a 00 01",
         {{"bthci_evt.connection_handle", "Connection Handle: 0x002a"},
          {"bthci_evt_curr_role", "Current Role: Currently the Slave for this connection handle (0x01)"}}},
        {0x080C, "00 2a 00 05 00",
         {{"bthci_evt.link_policy_switch", "Enable Master Slave Switch: true (1)"},
          {"bthci_evt.link_policy_hold", "Enable Hold Mode: false (0)"},
          {"bthci_evt.link_policy_sniff", "Enable Sniff Mode: true (1)"},
          {"bthci_evt.link_policy_park", "Enable Park Mode: false (0)"}}},
        {0x0C09, "00 01", {{"bthci_evt.pin_type", "PIN Type: Fixed PIN (0x01)"}}},
        {0x0C0D, "00 0a 00 03 00",
         {{"bthci_evt.max_num_keys", "Max Num Keys: 10"}, {"bthci_evt.num_keys_read", "Number of Link Keys Read: 3"}}},
        {0x0C11, "00 02", {{"bthci_evt.num_keys_written", "Number of Link Keys Written: 2"}}},
        {0x0C12, "00 04 01", {{"bthci_evt.num_keys_deleted", "Number of Link Keys Deleted: 260"}}},
        {0x0C15, "00 20 00", {{"bthci_evt.timeout", "Timeout: 32 slots (20 msec)"}}},
        {0x0C17, "00 00 20", {{"bthci_evt.timeout", "Timeout: 8192 slots (5120 msec)"}}},
        {0x0C17, "00 01 00", {{"bthci_evt.timeout", "Timeout: 1 slots (0.625 msec)"}}},
        {0x0C17, "00 ff ff", {{"bthci_evt.timeout", "Timeout: 65535 slots (40959.4 msec)"}}},
        {0x0C19, "00 03", {{"bthci_evt.scan_enable", "Scan: Inquiry Scan enabled/Page Scan enabled (0x03)"}}},
        {0x0C1B, "00 00 08 12 00",
         {{"bthci_evt.interval", "Interval: 2048"}, {"bthci_evt.window", "Interval: 18"}}},
        {0x0C1F, "00 01", {{"bthci_evt.auth_enable", "Authentication: Enabled for all connections  (0x01)"}}},
        {0x0C21, "00 01",
         {{"bthci_evt.encryption_mode", "Encryption Mode: Encryption only for point-to-point packets (0x01)"}}},
        {0x0C23, "00 04 02 7a", {{"bthci_evt.class_of_device", "Class of Device: 0x7a0204"}}},
        {0x0C25, "00 60 02",
         {{"bthci_evt.input_coding", "Input Coding: A-law (2)"},
          {"bthci_evt.input_data_format", "Input Data Format: 2's complement (1)"},
          {"bthci_evt.input_sample_size", "Input Sample Size: 16 bit (only for Linear PCM) (1)"}}},
        {0x0C25, "00 80 00",
         {{"bthci_evt.input_coding", "Input Coding: Linear (0)"},
          {"bthci_evt.input_data_format", "Input Data Format: Sign-Magnitude (2)"},
          {"bthci_evt.input_sample_size", "Input Sample Size: 8 bit (only for Linear PCM) (0)"}}},
        // the table's Latin-1 micro sign, shown as UTF-8
        {0x0C25, "00 00 01", {{"bthci_evt.input_coding", "Input Coding: \xc2\xb5-law (1)"}}},
        {0x0C29, "00 03", {{"bthci_evt.num_broad_retran", "Num Broadcast Retran: 3"}}},
        {0x0C2B, "00 06",
         {{"bthci_evt.hold_mode_page", "Suspend Page Scan: false (0)"},
          {"bthci_evt.hold_mode_inquiry", "Suspend Inquiry Scan: true (1)"},
          {"bthci_evt.hold_mode_periodic", "Suspend Periodic Inquiries: true (1)"}}},
        {0x0C2D, "00 2a 00 fb", {{"bthci_evt.transmit_power_level", "Transmit Power Level (dBm): -5"}}},
        {0x0C2E, "00 01", {{"bthci_evt.sco_flow_cont_enable", "SCO Flow Control: Enabled (0x01)"}}},
        {0x0C38, "00 04", {{"bthci_evt.num_supp_iac", " Num Support IAC: 4"}}},
        {0x0C3B, "00 02", {{"bthci_evt.page_scan_period_mode", "Page Scan Period Mode: P2 (0x02)"}}},
        {0x0C3D, "00 01", {{"bthci_evt.page_scan_mode", "Page Scan Mode: Optional Page Scan Mode I (0x01)"}}},
        {0x1001, "00 01 34 12 00 ff ff 78 56",
         {{"bthci_evt.hci_vers_nr", "HCI Version: Bluetooth HCI Specification 1.1 (0x01)"},
          {"bthci_evt.hci_vers_nr", "HCI Revision: 0x1234"},
          {"bthci_evt.lmp_vers_nr", "LMP Version: Bluetooth LMP 1.0 (0x00)"},
          {"bthci_evt.comp_id", "Manufacturer Name: For use in internal and interoperability tests before a "
                                "Company ID has been assigned. May not be used in products. (0xffff)"},
          {"bthci_evt.lmp_sub_vers_nr", "LMP Subversion: 0x5678"}}},
        {0x1005, "00 9b 02 40 0a 00 08 00",
         {{"bthci_evt.max_data_length_acl", "Host ACL Data Packet Length (bytes): 667"},
          {"bthci_evt.max_data_length_sco", "Host SCO Data Packet Length (bytes): 64"},
          {"bthci_evt.max_data_num_acl", "Host Total Num ACL Data Packets: 10"},
          {"bthci_evt.max_data_num_sco", "Host Total Num SCO Data Packets: 8"}}},
        {0x1007, "00 01", {{"bthci_evt.country_code", "Country Code: France (0x01)"}}},
        {0x1009, "00 01 02 03 04 05 06", {{"bthci_evt.bd_addr", "BD_ADDR: 06:05:04:03:02:01"}}},
        {0x1401, "00 2a 00 07 00", {{"bthci_evt.failed_contact_counter", "Failed Contact Counter: 7"}}},
        {0x1403, "00 2a 00 ff", {{"bthci_evt.link_quality", "Link Quality: 255"}}},
        {0x1405, "00 2a 00 f6", {{"bthci_evt.rssi", "RSSI (dB): -10"}}},
        {0x1801, "00 01", {{"bthci_evt.loopback_mode", "Loopback Mode: Enable Local Loopback (0x01)"}}},
        // a failed command still shows its return parameters
        {0x0C19, "0c 01",
         {{"bthci_evt.status", "Status: Command Disallowed (0x0c)"},
          {"bthci_evt.scan_enable", "Scan: Inquiry Scan enabled/Page Scan disable (0x01)"}}},
    };
    Capture c;
    for (const auto &k : cases) {
        std::vector<uint8_t> params = hex(k.params);
        std::string packet = command_complete(k.opcode, 3 + params.size(), k.params);
        SCOPED_TRACE(packet);
        auto d = c.hci(event(packet));
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.info, "-> Command Complete");
        std::map<std::string, int> seen;
        for (const auto &[field, text] : k.items) {
            const Item *item = d.find(field, seen[field]++);
            ASSERT_NE(item, nullptr) << field;
            EXPECT_EQ(item->text, text);
        }
    }
}

TEST(BthciEvtCommandComplete, LinkSupervisionTimeoutFollowsTheHandle)
{
    Capture c;
    auto d = c.hci(event(command_complete(0x0C36, 8, "00 00 20 40 1f")));
    const Item *timeout = d.find("bthci_evt.timeout");
    ASSERT_NE(timeout, nullptr);
    EXPECT_EQ(event_offset(d, timeout), 8);
    EXPECT_EQ(timeout->text, "Timeout: 8000 slots (5000 msec)");
    EXPECT_EQ(d.find("bthci_evt.connection_handle")->text, "Connection Handle: 0x2000");
}

TEST(BthciEvtCommandComplete, CurrentIacLaps)
{
    Capture c;
    auto d = c.hci(event(command_complete(0x0C39, 10, "00 02 33 8b 9e 00 8b 9e")));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(layout_of(d), "num_command_packets:2:1 com_opcode:3:2 status:5:1 num_curr_iac:6:1 num_curr_iac:7:3 "
                            "num_curr_iac:10:3");
    auto laps = d.all("bthci_evt.num_curr_iac");
    ASSERT_EQ(laps.size(), 3u);
    EXPECT_EQ(laps[0]->text, " Num Current IAC: 2");
    EXPECT_EQ(laps[1]->text, "IAC LAP: 0x9e8b33");
    EXPECT_EQ(laps[2]->text, "IAC LAP: 0x9e8b00");
}

TEST(BthciEvtCommandComplete, LocalNameCovers248Bytes)
{
    std::vector<uint8_t> packet = event(command_complete(0x0C14, 252, "00 62 74 64 69 73 73 65 63 74"), 248 - 9);
    Capture c;
    auto d = c.hci(packet);
    EXPECT_EQ(d.status, "ok");
    const Item *name = d.find("bthci_evt.local_name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, "Name: btdissect");
    EXPECT_EQ(event_offset(d, name), 6);
    EXPECT_EQ(name->length, 248);
}

TEST(BthciEvtCommandComplete, LocalNameCutShortIsMalformed)
{
    Capture c;
    auto d = c.hci(event(command_complete(0x0C14, 252, "00 62 74 64 00")));
    EXPECT_EQ(d.status, "malformed");
    EXPECT_NE(d.find("bthci_evt.status"), nullptr);
    EXPECT_EQ(d.find("bthci_evt.local_name"), nullptr);
}

TEST(BthciEvtCommandComplete, ReadBdAddrMostSignificantByteFirst)
{
    Capture c;
    auto d = c.hci(event(command_complete(0x1009, 10, "00 a1 b2 c3 d4 e5 f6")));
    const Item *addr = d.find("bthci_evt.bd_addr");
    ASSERT_NE(addr, nullptr);
    EXPECT_EQ(addr->text, "BD_ADDR: f6:e5:d4:c3:b2:a1");
    EXPECT_EQ(event_offset(d, addr), 6);
    EXPECT_EQ(addr->length, 6);
}

TEST(BthciEvtCommandComplete, ShortReturnParametersAreMalformed)
{
    Capture c;
    auto d = c.hci(event(command_complete(0x1001, 12, "00 01 34")));
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(layout_of(d), "num_command_packets:2:1 com_opcode:3:2 status:5:1 hci_vers_nr:6:1");
    EXPECT_EQ(d.info, "-> Command Complete [Malformed Packet]");
}

TEST(BthciEvtCommandStatus, OpcodeWithoutSubtree)
{
    Capture c;
    auto d = c.hci(event("0f 04 00 01 05 04 ff ff"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> Command Status");
    const Item *opcode = d.find("bthci_evt.com_opcode");
    ASSERT_NE(opcode, nullptr);
    EXPECT_EQ(opcode->text, "Command Opcode: Create Connection (0x0405)");
    EXPECT_TRUE(d.children(opcode).empty());
    EXPECT_EQ(d.find("bthci_evt.ogf"), nullptr);

    auto cut = c.hci(event("0f 04 02 01 05"));
    EXPECT_EQ(cut.status, "malformed");
    EXPECT_EQ(layout_of(cut), "status:2:1 num_command_packets:3:1");
    EXPECT_EQ(cut.find("bthci_evt.status")->text, "Status: No Connection (0x02)");
}

// ---- Loopback Command ----

TEST(BthciEvtLoopback, CarriesTheCommandInsideTheEventsItem)
{
    Capture c;
    auto d = c.hci(event("19 03 03 0c 00"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> Loopback CommandReset");
    const Item *evt = event_item(d);
    EXPECT_EQ(evt->text, "Bluetooth HCI Event - Loopback Command");
    auto kids = d.children(evt);
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0]->field, "bthci_evt.code");
    EXPECT_EQ(kids[1]->field, "bthci_evt.param_length");
    EXPECT_EQ(kids[2]->field, "bthci_cmd");
    EXPECT_EQ(kids[2]->text, "Bluetooth HCI Command - Reset");
    EXPECT_EQ(event_offset(d, kids[2]), 2);
    EXPECT_EQ(kids[2]->length, 3);
    const Item *opcode = d.find("bthci_cmd.opcode");
    ASSERT_NE(opcode, nullptr);
    EXPECT_EQ(opcode->text, "Command Opcode: Reset (0x0c03)");
    EXPECT_GT(opcode->depth, kids[2]->depth);
}

TEST(BthciEvtLoopback, NamesTheCommandWithoutATree)
{
    Capture c;
    auto d = c.hci(event("19 03 03 0c 00"), -1, false);
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> Loopback CommandReset");
}

TEST(BthciEvtLoopback, EmptyCommandIsMalformed)
{
    Capture c;
    auto d = c.hci(event("19 01"));
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(d.find("bthci_evt.param_length")->text, "Parameter Total Length: 1");
    EXPECT_EQ(d.find("bthci_cmd.opcode"), nullptr);
}

TEST(BthciEvtLoopback, LengthZeroHandsNothingOn)
{
    Capture c;
    auto d = c.hci(event("19 00 03 0c 00"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> Loopback Command");
    EXPECT_EQ(d.find("bthci_cmd"), nullptr);
}

// ---- passes ----

TEST(BthciEvtPasses, LaterPassGivesTheSameTree)
{
    static const char *const packets[] = {
        "0e 04 01 03 0c 00",
        "02 0f 01 01 02 03 04 05 06 01 02 00 0c 02 5a 10 80",
        "1d 05 00 01 00 28 80",
        "0b 0b 00 01 00 81 02 70 00 00 00 00 00",
        "19 03 03 0c 00",
        "14 06 00 01 00 02 20 03",
        "13 09 02 01 00 05 00",
    };
    Capture c;
    std::vector<Decoded> first;
    for (const char *packet : packets)
        first.push_back(c.hci(event(packet)));
    for (uint32_t n = 1; n <= first.size(); n++) {
        SCOPED_TRACE(packets[n - 1]);
        auto again = c.again(n);
        EXPECT_EQ(again.tree, first[n - 1].tree);
        EXPECT_EQ(again.info, first[n - 1].info);
        EXPECT_EQ(again.status, first[n - 1].status);
    }
}

// ---- registration ----

// The registered fields in registration order: label, filter name, type,
// base, the name of the value table (fields naming the same table must share
// it), mask and description.
static const struct {
    const char *label;
    const char *filter;
    enum ftenum type;
    int base;
    const char *table;
    guint32 mask;
    const char *description;
} registered_fields[] = {
    {"Event Code", "bthci_evt.code", FT_UINT8, BASE_HEX, "evt_code_vals", 0, "Event Code"},
    {"Parameter Total Length", "bthci_evt.param_length", FT_UINT8, BASE_DEC, nullptr, 0, "Parameter Total Length"},
    {"Event Parameter", "bthci_evt.params", FT_NONE, BASE_NONE, nullptr, 0, "Event Parameter"},
    {"Number of Allowed Command Packets", "bthci_evt.num_command_packets", FT_UINT8, BASE_DEC, nullptr, 0, "Number of Allowed Command Packets"},
    {"Number of Connection Handles", "bthci_evt.num_handles", FT_UINT8, BASE_DEC, nullptr, 0, "Number of Connection Handles and Num_HCI_Data_Packets parameter pairs"},
    {"Connection Handle", "bthci_evt.connection_handle", FT_UINT16, BASE_HEX, nullptr, 0, "Connection Handle"},
    {"Number of Completed Packets", "bthci_evt.num_compl_packets", FT_UINT16, BASE_DEC, nullptr, 0, "The number of HCI Data Packets that have been completed"},
    {"Command Opcode", "bthci_evt.com_opcode", FT_UINT16, BASE_HEX, "cmd_opcode_vals", 0, "Command Opcode"},
    {"ogf", "bthci_evt.ogf", FT_UINT16, BASE_HEX, "ogf_vals", 0xfc00, "Opcode Group Field"},
    {"ocf", "bthci_evt.ocf", FT_UINT16, BASE_HEX, nullptr, 0x3ff, "Opcode Command Field"},
    {"Return Parameter", "bthci_evt.ret_params", FT_NONE, BASE_NONE, nullptr, 0, "Return Parameter"},
    {"Status", "bthci_evt.status", FT_UINT8, BASE_HEX, "evt_status_vals", 0, "Status"},
    {"BD_ADDR", "bthci_evt.bd_addr", FT_BDADDR, BASE_HEX, nullptr, 0, "Bluetooth Device Address"},
    {"Link Type", "bthci_evt.link_type", FT_UINT8, BASE_HEX, "evt_link_types", 0, "Link Type"},
    {"Encryption Mode", "bthci_evt.encryption_mode", FT_UINT8, BASE_HEX, "evt_encryption_modes", 0, "Encryption Mode"},
    {"Class of Device", "bthci_evt.class_of_device", FT_INT24, BASE_HEX, nullptr, 0, "Class of Device for the Device, which requested the connection"},
    {"Reason", "bthci_evt.reason", FT_UINT8, BASE_HEX, "evt_status_vals", 0, "Reason"},
    {"Remote Name", "bthci_evt.remote_name", FT_STRINGZ, BASE_NONE, nullptr, 0, "Userfriendly descriptive name for the remote device"},
    {"Encryption Enable", "bthci_evt.encryption_enable", FT_UINT8, BASE_HEX, "evt_encryption_enable", 0, "Encryption Enable"},
    {"Key Flag", "bthci_evt.key_flag", FT_UINT8, BASE_HEX, "evt_key_flag", 0, "Key Flag"},
    {"LMP Version", "bthci_evt.lmp_vers_nr", FT_UINT8, BASE_HEX, "evt_lmp_vers_nr", 0, "Version of the Current LMP"},
    {"HCI Version", "bthci_evt.hci_vers_nr", FT_UINT8, BASE_HEX, "evt_hci_vers_nr", 0, "Version of the Current HCI"},
    {"HCI Revision", "bthci_evt.hci_vers_nr", FT_UINT16, BASE_HEX, nullptr, 0, "Revision of the Current HCI"},
    {"Manufacturer Name", "bthci_evt.comp_id", FT_UINT16, BASE_HEX, "evt_comp_id", 0, "Manufacturer Name of Bluetooth Hardware"},
    {"LMP Subversion", "bthci_evt.lmp_sub_vers_nr", FT_UINT16, BASE_HEX, nullptr, 0, "Subversion of the Current LMP"},
    {"Flags", "bthci_evt.flags", FT_UINT8, BASE_HEX, nullptr, 0, "Flags"},
    {"Service Type", "bthci_evt.service_type", FT_UINT8, BASE_HEX, "evt_service_types", 0, "Service Type"},
    {"Available Token Rate", "bthci_evt.token_rate", FT_UINT32, BASE_DEC, nullptr, 0, "Available Token Rate, in bytes per second"},
    {"Available Peak Bandwidth", "bthci_evt.peak_bandwidth", FT_UINT32, BASE_DEC, nullptr, 0, "Available Peak Bandwidth, in bytes per second"},
    {"Available Latecy", "bthci_evt.latency", FT_UINT32, BASE_DEC, nullptr, 0, "Available Latency, in microseconds"},
    {"Available Delay Variation", "bthci_evt.delay_variation", FT_UINT32, BASE_DEC, nullptr, 0, "Available Delay Variation, in microseconds"},
    {"Hardware Code", "bthci_evt.hardware_code", FT_UINT8, BASE_HEX, nullptr, 0, "Hardware Code (implementation specific)"},
    {"Role", "bthci_evt.role", FT_UINT8, BASE_HEX, "evt_role_vals", 0, "Role"},
    {"Current Mode", "bthci_evt.current_mode", FT_UINT8, BASE_HEX, "evt_modes", 0, "Current Mode"},
    {"Interval", "bthci_evt.interval", FT_UINT16, BASE_DEC, nullptr, 0, "Interval - Number of Baseband slots"},
    {"Link Key", "bthci_evt.link_key", FT_BYTES, BASE_HEX, nullptr, 0, "Link Key for the associated BD_ADDR"},
    {"Key Type", "bthci_evt.key_type", FT_UINT8, BASE_HEX, "evt_key_types", 0, "Key Type"},
    {"Maximum Number of Slots", "bthci_evt.max_slots", FT_UINT8, BASE_DEC, nullptr, 0, "Maximum Number of slots allowed for baseband packets"},
    {"Clock Offset", "bthci_evt.clock_offset", FT_UINT16, BASE_HEX, nullptr, 0x7fff, "Bit 2-16 of the Clock Offset between CLKmaster-CLKslave"},
    {"Page Scan Mode", "bthci_evt.page_scan_mode", FT_UINT8, BASE_HEX, "evt_page_scan_modes", 0, "Page Scan Mode"},
    {"Page Scan Repetition Mode", "bthci_evt.page_scan_repetition_mode", FT_UINT8, BASE_HEX, "evt_page_scan_repetition_modes", 0, "Page Scan Repetition Mode"},
    {"Page Scan Period Mode", "bthci_evt.page_scan_period_mode", FT_UINT8, BASE_HEX, "evt_page_scan_period_modes", 0, "Page Scan Period Mode"},
    {"ACL Link Type DM1", "bthci_evt.link_type_dm1", FT_UINT16, BASE_DEC, "evt_boolean", 0x8, "ACL Link Type DM1"},
    {"ACL Link Type DH1", "bthci_evt.link_type_dh1", FT_UINT16, BASE_DEC, "evt_boolean", 0x10, "ACL Link Type DH1"},
    {"ACL Link Type DM3", "bthci_evt.link_type_dm3", FT_UINT16, BASE_DEC, "evt_boolean", 0x400, "ACL Link Type DM3"},
    {"ACL Link Type DH3", "bthci_evt.link_type_dh3", FT_UINT16, BASE_DEC, "evt_boolean", 0x800, "ACL Link Type DH3"},
    {"ACL Link Type DM5", "bthci_evt.link_type_dm5", FT_UINT16, BASE_DEC, "evt_boolean", 0x4000, "ACL Link Type DM5"},
    {"ACL Link Type DH5", "bthci_evt.link_type_dh5", FT_UINT16, BASE_DEC, "evt_boolean", 0x8000, "ACL Link Type DH5"},
    {"SCO Link Type HV1", "bthci_evt.link_type_hv1", FT_UINT16, BASE_DEC, "evt_boolean", 0x20, "SCO Link Type HV1"},
    {"SCO Link Type HV2", "bthci_evt.link_type_hv2", FT_UINT16, BASE_DEC, "evt_boolean", 0x40, "SCO Link Type HV2"},
    {"SCO Link Type HV3", "bthci_evt.link_type_hv3", FT_UINT16, BASE_DEC, "evt_boolean", 0x80, "SCO Link Type HV3"},
    {"3-slot packets", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x1, "3-slot packets"},
    {"5-slot packets", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x2, "5-slot packets"},
    {"encryption", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x4, "encryption"},
    {"slot offset", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x8, "slot offset"},
    {"timing accuracy", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x10, "timing accuracy"},
    {"switch", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x20, "switch"},
    {"hold mode", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x40, "hold mode"},
    {"sniff mode", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x80, "sniff mode"},
    {"park mode", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x1, "park mode"},
    {"RSSI", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x2, "RSSI"},
    {"channel quality driven data rate", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x4, "channel quality driven data rate"},
    {"SCO link", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x8, "SCO link"},
    {"HV2 packets", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x10, "HV2 packets"},
    {"HV3 packets", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x20, "HV3 packets"},
    {"u-law log", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x40, "u-law log"},
    {"A-law log", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x80, "A-law log"},
    {"CVSD", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x1, "CVSD"},
    {"paging scheme", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x2, "paging scheme"},
    {"power control", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x4, "power control"},
    {"transparent SCO data", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x8, "transparent SCO data"},
    {"Flow control lag", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, "evt_boolean", 0x70, "Flow control lag"},
    {"Number of Link Keys", "bthci_evt.num_keys", FT_UINT8, BASE_DEC, nullptr, 0, "Number of Link Keys contained"},
    {"Number of Link Keys Read", "bthci_evt.num_keys_read", FT_UINT16, BASE_DEC, nullptr, 0, "Number of Link Keys Read"},
    {"Number of Link Keys Deleted", "bthci_evt.num_keys_deleted", FT_UINT16, BASE_DEC, nullptr, 0, "Number of Link Keys Deleted"},
    {"Number of Link Keys Written", "bthci_evt.num_keys_written", FT_UINT8, BASE_DEC, nullptr, 0, "Number of Link Keys Written"},
    {"Max Num Keys", "bthci_evt.max_num_keys", FT_UINT16, BASE_DEC, nullptr, 0, "Total Number of Link Keys that the Host Controller can store"},
    {"Number of responses", "bthci_evt.num_responses", FT_UINT8, BASE_DEC, nullptr, 0, "Number of Responses from Inquiry "},
    {"Enable Master Slave Switch", "bthci_evt.link_policy_switch", FT_UINT16, BASE_DEC, "evt_boolean", 0x1, "Enable Master Slave Switch"},
    {"Enable Hold Mode", "bthci_evt.link_policy_hold", FT_UINT16, BASE_DEC, "evt_boolean", 0x2, "Enable Hold Mode"},
    {"Enable Sniff Mode", "bthci_evt.link_policy_sniff", FT_UINT16, BASE_DEC, "evt_boolean", 0x4, "Enable Sniff Mode"},
    {"Enable Park Mode", "bthci_evt.link_policy_park", FT_UINT16, BASE_DEC, "evt_boolean", 0x8, "Enable Park Mode"},
    {"Current Role", "bthci_evt_curr_role", FT_UINT8, BASE_HEX, "evt_role_vals_handle", 0, "Current role for this connection handle"},
    {"PIN Type", "bthci_evt.pin_type", FT_UINT8, BASE_HEX, "evt_pin_types", 0, "PIN Types"},
    {"Name", "bthci_evt.local_name", FT_STRINGZ, BASE_NONE, nullptr, 0, "Userfriendly descriptive name for the device"},
    {"Timeout", "bthci_evt.timeout", FT_UINT16, BASE_DEC, nullptr, 0, "Number of Baseband slots for timeout."},
    {"Scan", "bthci_evt.scan_enable", FT_UINT8, BASE_HEX, "evt_scan_enable_values", 0, "Scan Enable"},
    {"Authentication", "bthci_evt.auth_enable", FT_UINT8, BASE_HEX, "evt_auth_enable_values", 0, "Authentication Enable"},
    {"SCO Flow Control", "bthci_evt.sco_flow_cont_enable", FT_UINT8, BASE_HEX, "evt_enable_values", 0, "SCO Flow Control Enable"},
    {"Interval", "bthci_evt.window", FT_UINT16, BASE_DEC, nullptr, 0, "Window"},
    {"Input Coding", "bthci_evt.input_coding", FT_UINT16, BASE_DEC, "evt_input_coding_values", 0x300, "Authentication Enable"},
    {"Input Data Format", "bthci_evt.input_data_format", FT_UINT16, BASE_DEC, "evt_input_data_format_values", 0xc0, "Input Data Format"},
    {"Input Sample Size", "bthci_evt.input_sample_size", FT_UINT16, BASE_DEC, "evt_input_sample_size_values", 0x20, "Input Sample Size"},
    {"Num Broadcast Retran", "bthci_evt.num_broad_retran", FT_UINT8, BASE_DEC, nullptr, 0, "Number of Broadcast Retransmissions"},
    {"Suspend Page Scan", "bthci_evt.hold_mode_page", FT_UINT8, BASE_DEC, "evt_boolean", 0x1, "Device can enter low power state"},
    {"Suspend Inquiry Scan", "bthci_evt.hold_mode_inquiry", FT_UINT8, BASE_DEC, "evt_boolean", 0x2, "Device can enter low power state"},
    {"Suspend Periodic Inquiries", "bthci_evt.hold_mode_periodic", FT_UINT8, BASE_DEC, "evt_boolean", 0x4, "Device can enter low power state"},
    {"Transmit Power Level (dBm)", "bthci_evt.transmit_power_level", FT_INT8, BASE_DEC, nullptr, 0, "Transmit Power Level (dBm)"},
    {" Num Support IAC", "bthci_evt.num_supp_iac", FT_UINT8, BASE_DEC, nullptr, 0, "Num of supported IAC the device can simultaneously listen"},
    {" Num Current IAC", "bthci_evt.num_curr_iac", FT_UINT8, BASE_DEC, nullptr, 0, "Num of IACs currently in use to simultaneously listen"},
    {"IAC LAP", "bthci_evt.num_curr_iac", FT_UINT24, BASE_HEX, nullptr, 0, "LAP(s)used to create IAC"},
    {"Loopback Mode", "bthci_evt.loopback_mode", FT_UINT8, BASE_HEX, "evt_loopback_modes", 0, "Loopback Mode"},
    {"Country Code", "bthci_evt.country_code", FT_UINT8, BASE_HEX, "evt_country_code_values", 0, "Country Code"},
    {"Failed Contact Counter", "bthci_evt.failed_contact_counter", FT_UINT16, BASE_DEC, nullptr, 0, "Failed Contact Counter"},
    {"Link Quality", "bthci_evt.link_quality", FT_UINT8, BASE_DEC, nullptr, 0, "Link Quality (0x00 - 0xFF Higher Value = Better Link)"},
    {"RSSI (dB)", "bthci_evt.rssi", FT_INT8, BASE_DEC, nullptr, 0, "RSSI (dB)"},
    {"Host ACL Data Packet Length (bytes)", "bthci_evt.max_data_length_acl", FT_UINT16, BASE_DEC, nullptr, 0, "Max Host ACL Data Packet length of data portion host is able to accept"},
    {"Host SCO Data Packet Length (bytes)", "bthci_evt.max_data_length_sco", FT_UINT8, BASE_DEC, nullptr, 0, "Max Host SCO Data Packet length of data portion host is able to accept"},
    {"Host Total Num ACL Data Packets", "bthci_evt.max_data_num_acl", FT_UINT16, BASE_DEC, nullptr, 0, "Total Number of HCI ACL Data Packets that can be stored in the data buffers of the Host"},
    {"Host Total Num SCO Data Packets", "bthci_evt.max_data_num_sco", FT_UINT16, BASE_DEC, nullptr, 0, "Total Number of HCI SCO Data Packets that can be stored in the data buffers of the Host"},
};

TEST(BthciEvtRegistration, ProtocolFieldsAndSubtrees)
{
    Capture c; // loads the plug-in
    const btd::ProtocolInfo* proto = btd::test::protocol_named("bthci_evt");
    ASSERT_NE(proto, nullptr);
    EXPECT_STREQ(proto->name, "Bluetooth HCI Event");
    EXPECT_STREQ(proto->short_name, "HCI_EVT");

    std::vector<const header_field_info *> fields = btd::test::fields_of("bthci_evt");
    // The fields above come first, in this order; newer decoding registers its own after them.
    ASSERT_GE(fields.size(), std::size(registered_fields));

    std::map<std::string, const void *> tables = {{"cmd_opcode_vals", cmd_opcode_vals}, {"ogf_vals", ogf_vals}};
    std::set<const void *> distinct;
    for (size_t i = 0; i < std::size(registered_fields); i++) {
        const auto &want = registered_fields[i];
        const header_field_info *h = fields[i];
        SCOPED_TRACE(std::to_string(i) + " " + want.filter);
        EXPECT_STREQ(h->name, want.label);
        EXPECT_STREQ(h->abbrev, want.filter);
        EXPECT_EQ(h->type, want.type);
        EXPECT_EQ(h->display, want.base);
        EXPECT_EQ(h->bitmask, want.mask);
        EXPECT_STREQ(h->blurb, want.description);
        if (!want.table) {
            EXPECT_EQ(h->strings, nullptr);
            continue;
        }
        ASSERT_NE(h->strings, nullptr);
        auto [it, added] = tables.emplace(want.table, h->strings);
        EXPECT_EQ(it->second, h->strings) << want.table;
        if (added) {
            EXPECT_TRUE(distinct.insert(h->strings).second) << want.table << " is another table too";
        }
    }
}
