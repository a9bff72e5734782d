// HCI command packets through the whole chain: capture header, then the
// command decoder.  Frames are written by hand from the HCI command layouts;
// the leading byte is the capture header (0x01: incoming command).
#include "engine/engine.h"
#include "harness.h"
#include "packet-bthci.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using btd::test::Capture;
using btd::test::Decoded;
using btd::test::Item;

namespace {

// The address used in every frame that carries a BD_ADDR.
#define BD "01 02 03 04 05 06"
const char* const kBdText = "BD_ADDR: 06:05:04:03:02:01";

const Item* command_item(const Decoded& d)
{
    return d.find("bthci_cmd");
}

// One expected parameter item: filter name, offset from the opcode's first
// byte, length, and the rendered text (null: not checked).
struct Want {
    const char* field;
    int offset;
    int length;
    const char* text;
};

// The items of the command subtree after the two header items, in order.
std::vector<const Item*> parameter_items(const Decoded& d)
{
    const Item* cmd = command_item(d);
    if (!cmd)
        return {};
    std::vector<const Item*> kids = d.children(cmd);
    if (kids.size() < 2)
        return {};
    return {kids.begin() + 2, kids.end()};
}

void expect_parameters(const Decoded& d, const std::vector<Want>& want)
{
    const Item* cmd = command_item(d);
    ASSERT_NE(cmd, nullptr);
    std::vector<const Item*> got = parameter_items(d);
    ASSERT_EQ(got.size(), want.size()) << d.tree;
    for (size_t i = 0; i < want.size(); i++) {
        SCOPED_TRACE("parameter " + std::to_string(i) + " " + want[i].field);
        EXPECT_EQ(got[i]->field, want[i].field);
        EXPECT_EQ(got[i]->offset - cmd->offset, want[i].offset);
        EXPECT_EQ(got[i]->length, want[i].length);
        if (want[i].text) {
            EXPECT_EQ(got[i]->text, want[i].text);
        }
    }
}

std::string repeat(const char* byte, int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += std::string(" ") + byte;
    return s;
}

// ---- header, name and dispatch ----

TEST(BthciCmdHeader, ShowsOpcodeGroupCommandAndLength)
{
    Capture c;
    Decoded d = c.hci("01 03 0c 00");
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.protocol, "CMD");
    EXPECT_EQ(d.info, "-> Reset");

    const Item* cmd = command_item(d);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->text, "Bluetooth HCI Command - Reset");
    EXPECT_EQ(cmd->depth, 0);
    EXPECT_EQ(cmd->length, 3);

    std::vector<const Item*> kids = d.children(cmd);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0]->field, "bthci_cmd.opcode");
    EXPECT_EQ(kids[0]->text, "Command Opcode: Reset (0x0c03)");
    EXPECT_EQ(kids[0]->offset - cmd->offset, 0);
    EXPECT_EQ(kids[0]->length, 2);
    EXPECT_EQ(kids[1]->text, "Parameter Total Length: 0");
    EXPECT_EQ(kids[1]->offset - cmd->offset, 2);

    std::vector<const Item*> opcode = d.children(kids[0]);
    ASSERT_EQ(opcode.size(), 2u);
    EXPECT_EQ(opcode[0]->line, "0000 11.. .... .... = ogf: Host Controller & Baseband Commands (0x03)");
    EXPECT_EQ(opcode[1]->line, ".... ..00 0000 0011 = ocf: 0x003");
}

TEST(BthciCmdHeader, InfoColumnFollowsDirectionAndName)
{
    struct {
        const char* hex;
        const char* info;
        const char* item;
    } cases[] = {
        {"01 01 04 00", "-> Inquiry", "Bluetooth HCI Command - Inquiry"},
        {"81 01 04 00", "<- Inquiry", "Bluetooth HCI Command - Inquiry"},
        // the two names that end with a blank keep it
        {"01 09 0c 00", "-> Read PIN Type ", "Bluetooth HCI Command - Read PIN Type "},
        {"01 2b 0c 00", "-> Read Hold Mode Activity ", "Bluetooth HCI Command - Read Hold Mode Activity "},
        {"01 03 18 00", "-> Enable Device Under Test Mode", "Bluetooth HCI Command - Enable Device Under Test Mode"},
        // an opcode without a name: nothing after the arrow, the item ends with " - "
        {"01 01 fc 00", "-> ", "Bluetooth HCI Command - "},
        {"01 08 04 00", "-> ", "Bluetooth HCI Command - "},
    };
    Capture c;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.hex);
        Decoded d = c.hci(k.hex);
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.info, k.info);
        ASSERT_NE(command_item(d), nullptr);
        EXPECT_EQ(command_item(d)->text, k.item);
    }
}

TEST(BthciCmdHeader, UnknownOpcodeAndGroupUseTheHostText)
{
    Capture c;
    Decoded d = c.hci("01 01 fc 02 aa bb");
    EXPECT_EQ(d.find("bthci_cmd.opcode")->text, "Command Opcode: Unknown (0xfc01)");
    EXPECT_EQ(d.find("bthci_cmd.ogf")->text, "ogf: Unknown (0x3f)");
    EXPECT_EQ(d.find("bthci_cmd.ocf")->text, "ocf: 0x001");
    expect_parameters(d, {{"bthci_cmd.params", 3, 2, "Command Parameter"}});
}

// Commands whose bytes are shown as one "Command Parameter" item from offset 3 to the end.
TEST(BthciCmdHeader, CommandsWithoutLayoutShowRawParameters)
{
    struct {
        const char* hex;
        const char* info;
        int length;
    } cases[] = {
        {"01 00 00 02 aa bb", "-> No Operation", 2},             // group 0
        {"01 01 fc 01 aa", "-> ", 1},                            // vendor-specific group 63
        {"01 01 1c 01 aa", "-> ", 1},                            // unassigned group 7
        {"01 08 04 01 aa", "-> ", 1},                            // link control OCF 0x08
        {"01 20 04 01 aa", "-> ", 1},                            // link control above 0x1F
        {"01 02 08 01 aa", "-> ", 1},                            // link policy OCF 0x02
        {"01 0e 08 01 aa", "-> ", 1},                            // link policy above 0x0D
        {"01 03 0c 02 aa bb", "-> Reset", 2},                    // no parameters in the standard
        {"01 14 0c 01 aa", "-> Read Local Name", 1},
        {"01 3f 0c 01 aa", "-> ", 1},                            // baseband above 0x3E
        {"01 01 10 03 aa bb cc", "-> Read Local Version Information", 3},
        {"01 09 10 01 aa", "-> Read BD ADDR", 1},
        {"01 04 14 01 aa", "-> ", 1},                            // status OCF 4
        {"01 01 18 01 aa", "-> Read Loopback Mode", 1},
        {"01 01 10 05", "-> Read Local Version Information", 0}, // length says 5, nothing follows
    };
    Capture c;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.hex);
        Decoded d = c.hci(k.hex);
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.info, k.info);
        expect_parameters(d, {{"bthci_cmd.params", 3, k.length, "Command Parameter"}});
    }
}

// A zero parameter length, and commands that show nothing, leave only the header.
TEST(BthciCmdHeader, NoParametersShown)
{
    const char* cases[] = {
        "01 01 04 00 33 8b 9e 08 00", // Inquiry, length 0, stray bytes
        "01 05 04 00 " BD " 18 cc",   // Create Connection, length 0
        "01 02 04 02 aa bb",          // Inquiry Cancel with parameters
        "01 04 04 01 aa",             // Exit Periodic Inquiry Mode with parameters
        "01 00 00 00 aa",             // No Operation, length 0
        "01 01 fc 00 aa bb",          // vendor-specific, length 0
    };
    Capture c;
    for (const char* hex : cases) {
        SCOPED_TRACE(hex);
        Decoded d = c.hci(hex);
        EXPECT_EQ(d.status, "ok");
        expect_parameters(d, {});
    }
}

TEST(BthciCmdHeader, ShortPacketsKeepTheirItems)
{
    Capture c;

    // Two bytes: the opcode is shown, the length read fails, no name is written.
    Decoded d = c.hci("01 03 0c");
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(d.info, "->  [Malformed Packet]");
    ASSERT_NE(command_item(d), nullptr);
    EXPECT_EQ(command_item(d)->text, "Bluetooth HCI Command");
    EXPECT_NE(d.find("bthci_cmd.opcode"), nullptr);
    EXPECT_NE(d.find("bthci_cmd.ocf"), nullptr);
    EXPECT_EQ(d.find("bthci_cmd.param_length"), nullptr);

    // One byte: only the protocol item.
    d = c.hci("01 03");
    EXPECT_EQ(d.status, "malformed");
    ASSERT_NE(command_item(d), nullptr);
    EXPECT_EQ(d.find("bthci_cmd.opcode"), nullptr);

    // No byte at all.
    d = c.hci("01");
    EXPECT_EQ(d.status, "malformed");
    EXPECT_NE(command_item(d), nullptr);
}

// ---- parameter layouts ----

struct LayoutCase {
    const char* what;
    std::string hex;
    const char* status;
    std::vector<Want> params;
};

void run_layouts(const std::vector<LayoutCase>& cases)
{
    Capture c;
    for (const LayoutCase& k : cases) {
        SCOPED_TRACE(k.what);
        Decoded d = c.hci(k.hex);
        EXPECT_EQ(d.status, k.status);
        expect_parameters(d, k.params);

        // The same frame without a tree ends the same way and names the same command.
        Decoded s = c.hci(k.hex, -1, false);
        EXPECT_EQ(s.status, d.status);
        EXPECT_EQ(s.info, d.info);
    }
}

TEST(BthciCmdLayout, LinkControl)
{
    run_layouts({
        {"Inquiry", "01 01 04 05 33 8b 9e 08 00", "ok",
         {{"bthci_cmd.lap", 3, 3, "LAP: 0x9e8b33"},
          {"bthci_cmd.inq_length", 6, 1, "Inquiry Length: 8"},
          {"bthci_cmd.num_responses", 7, 1, "Num Responses: 0"}}},
        {"Periodic Inquiry Mode", "01 03 04 09 04 00 03 00 33 8b 9e 02 05", "ok",
         {{"bthci_cmd.max_period_length", 3, 2, "Max Period Length: 4"},
          {"bthci_cmd.min_period_length", 5, 2, "Min Period Length: 3"},
          {"bthci_cmd.lap", 7, 3, "LAP: 0x9e8b33"},
          {"bthci_cmd.inq_length", 10, 1, "Inquiry Length: 2"},
          {"bthci_cmd.num_responses", 11, 1, "Num Responses: 5"}}},
        // packet types 0x4408: DM1, DM3 and DM5 set
        {"Create Connection", "01 05 04 0d " BD " 08 44 01 00 10 80 01", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText},
          {"bthci_cmd.packet_type_dm1", 9, 2, "Packet Type DM1: true (1)"},
          {"bthci_cmd.packet_type_dh1", 9, 2, "Packet Type DH1: false (0)"},
          {"bthci_cmd.packet_type_dm3", 9, 2, "Packet Type DM3: true (1)"},
          {"bthci_cmd.packet_type_dh3", 9, 2, "Packet Type DH3: false (0)"},
          {"bthci_cmd.packet_type_dm5", 9, 2, "Packet Type DM5: true (1)"},
          {"bthci_cmd.packet_type_dh5", 9, 2, "Packet Type DH5: false (0)"},
          {"bthci_cmd.page_scan_repetition_mode", 11, 1, "Page Scan Repetition Mode: R1 (0x01)"},
          {"bthci_cmd.page_scan_mode", 12, 1, "Page Scan Mode: Mandatory Page Scan Mode (0x00)"},
          {"bthci_cmd.clock_offset", 13, 2, "Clock Offset: 0x0010 (20 ms)"},
          {"bthci_cmd.clock_offset_valid", 13, 2, "Clock_Offset_Valid_Flag: true (1)"},
          {"bthci_cmd.allow_role_switch", 15, 1,
           "Allow Role Switch: Local device may be master, or may become slave after accepting a master slave "
           "switch. (0x01)"}}},
        {"Create Connection cut inside the clock offset", "01 05 04 0d " BD " 08 44 01 00 10", "malformed",
         {{"bthci_cmd.bd_addr", 3, 6, nullptr},
          {"bthci_cmd.packet_type_dm1", 9, 2, nullptr},
          {"bthci_cmd.packet_type_dh1", 9, 2, nullptr},
          {"bthci_cmd.packet_type_dm3", 9, 2, nullptr},
          {"bthci_cmd.packet_type_dh3", 9, 2, nullptr},
          {"bthci_cmd.packet_type_dm5", 9, 2, nullptr},
          {"bthci_cmd.packet_type_dh5", 9, 2, nullptr},
          {"bthci_cmd.page_scan_repetition_mode", 11, 1, nullptr},
          {"bthci_cmd.page_scan_mode", 12, 1, nullptr}}},
        {"Disconnect", "01 06 04 03 29 00 13", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, "Connection Handle: 0x0029"},
          {"bthci_cmd.reason", 5, 1, "Reason: Other End Terminated Connection: User Ended Connection (0x13)"}}},
        {"Add SCO Connection", "01 07 04 04 01 00 a0 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.packet_type_hv1", 5, 2, "Packet Type HV1: true (1)"},
          {"bthci_cmd.packet_type_hv2", 5, 2, "Packet Type HV2: false (0)"},
          {"bthci_cmd.packet_type_hv3", 5, 2, "Packet Type HV3: true (1)"}}},
        {"Accept Connection Request", "01 09 04 07 " BD " 01", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText}, {"bthci_cmd.role", 9, 1, "Role: Remain Slave (0x01)"}}},
        {"Reject Connection Request", "01 0a 04 07 " BD " 0f", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText},
          {"bthci_cmd.reason", 9, 1, "Reason: Host Rejected due to remote device is only a personal device (0x0f)"}}},
        {"Link Key Request Reply", "01 0b 04 16 " BD " 00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText},
          {"bthci_cmd.link_key", 9, 16, "Link Key: 00112233445566778899aabbccddeeff"}}},
        {"Link Key Request Negative Reply", "01 0c 04 06 " BD, "ok", {{"bthci_cmd.bd_addr", 3, 6, kBdText}}},
        // the PIN code area is 16 bytes whatever the PIN code length says; both items share a label and filter name
        {"PIN Code Request Reply", "01 0d 04 17 " BD " 04 31 32 33 34" + repeat("00", 12), "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText},
          {"bthci_cmd.pin_code_length", 9, 1, "PIN Code Length: 4"},
          {"bthci_cmd.pin_code_length", 10, 16, "PIN Code Length: 31323334000000000000000000000000"}}},
        {"PIN Code Request Reply with only the PIN's four bytes", "01 0d 04 0b " BD " 04 31 32 33 34", "malformed",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText}, {"bthci_cmd.pin_code_length", 9, 1, "PIN Code Length: 4"}}},
        {"PIN Code Request Negative Reply", "01 0e 04 06 " BD, "ok", {{"bthci_cmd.bd_addr", 3, 6, kBdText}}},
        // ACL types 0xcc18 all set, SCO types clear
        {"Change Connection Packet Type", "01 0f 04 04 01 00 18 cc", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, "Connection Handle: 0x0001"},
          {"bthci_cmd.packet_type_dm1", 5, 2, "Packet Type DM1: true (1)"},
          {"bthci_cmd.packet_type_dh1", 5, 2, "Packet Type DH1: true (1)"},
          {"bthci_cmd.packet_type_dm3", 5, 2, "Packet Type DM3: true (1)"},
          {"bthci_cmd.packet_type_dh3", 5, 2, "Packet Type DH3: true (1)"},
          {"bthci_cmd.packet_type_dm5", 5, 2, "Packet Type DM5: true (1)"},
          {"bthci_cmd.packet_type_dh5", 5, 2, "Packet Type DH5: true (1)"},
          {"bthci_cmd.packet_type_hv1", 5, 2, "Packet Type HV1: false (0)"},
          {"bthci_cmd.packet_type_hv2", 5, 2, "Packet Type HV2: false (0)"},
          {"bthci_cmd.packet_type_hv3", 5, 2, "Packet Type HV3: false (0)"}}},
        {"Authentication Requested", "01 11 04 02 02 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, "Connection Handle: 0x0002"}}},
        {"Set Connection Encryption", "01 13 04 03 01 00 01", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.encryption_enable", 5, 1, "Encryption Enable: Link Level Encryption is ON (0x01)"}}},
        {"Change Connection Link Key", "01 15 04 02 03 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"Master Link Key", "01 17 04 01 01", "ok",
         {{"bthci_cmd.key_flag", 3, 1, "Key Flag: Using Temporary Link Key (0x01)"}}},
        {"Remote Name Request", "01 19 04 0a " BD " 02 03 ff 7f", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText},
          {"bthci_cmd.page_scan_repetition_mode", 9, 1, "Page Scan Repetition Mode: R2 (0x02)"},
          {"bthci_cmd.page_scan_mode", 10, 1, "Page Scan Mode: Optional Page Scan Mode III (0x03)"},
          {"bthci_cmd.clock_offset", 11, 2, "Clock Offset: 0x7fff (40958.8 ms)"},
          {"bthci_cmd.clock_offset_valid", 11, 2, "Clock_Offset_Valid_Flag: false (0)"}}},
        {"Read Remote Supported Features", "01 1b 04 02 04 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"Read Remote Version Information", "01 1d 04 02 05 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"Read Clock offset", "01 1f 04 03 06 00 ff", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, "Connection Handle: 0x0006"}}},
    });
}

TEST(BthciCmdLayout, LinkPolicy)
{
    run_layouts({
        {"Hold Mode", "01 01 08 06 01 00 00 04 20 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.hold_mode_max_int", 5, 2, "Hold Mode Max Interval: 1024"},
          {"bthci_cmd.hold_mode_min_int", 7, 2, "Hold Mode Min Interval: 32"}}},
        {"Sniff Mode", "01 03 08 0a 01 00 20 03 10 00 04 00 08 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.sniff_max_int", 5, 2, "Sniff Max Interval: 800"},
          {"bthci_cmd.sniff_min_int", 7, 2, "Sniff Min Interval: 16"},
          {"bthci_cmd.sniff_attempt", 9, 2, "Sniff Attempt: 4"},
          {"bthci_cmd.timeout", 11, 2, "Timeout: 8 (9.375 msec)"}}},
        {"Exit Sniff Mode", "01 04 08 02 01 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"Park Mode", "01 05 08 06 01 00 00 10 00 01", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.beacon_max_int", 5, 2, "Beacon Max Interval: 4096"},
          {"bthci_cmd.beacon_min_int", 7, 2, "Beacon Min Interval: 256"}}},
        {"Exit Park Mode", "01 06 08 02 01 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"QoS Setup", "01 07 08 14 01 00 00 02 40 1f 00 00 80 3e 00 00 10 27 00 00 ff ff ff ff", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.flags", 5, 1, "Flags: 0x00"},
          {"bthci_cmd.service_type", 6, 1, "Service Type: Guaranteed (0x02)"},
          {"bthci_cmd.token_rate", 7, 4, "Available Token Rate: 8000"},
          {"bthci_cmd.peak_bandwidth", 11, 4, "Peak Bandwidth: 16000"},
          {"bthci_cmd.latency", 15, 4, "Latecy: 10000"},
          {"bthci_cmd.delay_variation", 19, 4, "Delay Variation: 4294967295"}}},
        {"QoS Setup with ten parameter bytes", "01 07 08 0a 01 00 00 02 40 1f 00 00 80 3e", "malformed",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.flags", 5, 1, nullptr},
          {"bthci_cmd.service_type", 6, 1, nullptr},
          {"bthci_cmd.token_rate", 7, 4, nullptr}}},
        {"Role Discovery", "01 09 08 02 01 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"Switch Role", "01 0b 08 07 " BD " 00", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText}, {"bthci_cmd.role", 9, 1, "Role: Become Master (0x00)"}}},
        {"Read Link Policy Settings", "01 0c 08 02 07 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, "Connection Handle: 0x0007"}}},
        {"Write Link Policy Settings", "01 0d 08 04 01 00 05 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.link_policy_switch", 5, 2, "Enable Master Slave Switch: true (1)"},
          {"bthci_cmd.link_policy_hold", 5, 2, "Enable Hold Mode: false (0)"},
          {"bthci_cmd.link_policy_sniff", 5, 2, "Enable Sniff Mode: true (1)"},
          {"bthci_cmd.link_policy_park", 5, 2, "Enable Park Mode: false (0)"}}},
    });
}

TEST(BthciCmdLayout, HostControllerAndBaseband)
{
    std::string name = "62 74 64 69 73 73 65 63 74" + repeat("00", 239); // "btdissect", then zeros
    std::string full_name_text = "Remote Name: " + std::string(248, 'A');
    run_layouts({
        {"Flush", "01 08 0c 02 01 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"Write PIN Type", "01 0a 0c 01 01", "ok", {{"bthci_cmd.pin_type", 3, 1, "PIN Type: Fixed PIN (0x01)"}}},
        {"Read Stored Link Key", "01 0d 0c 07 " BD " 01", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText},
          {"bthci_cmd.read_all_flag", 9, 1, "Read All Flag: Return all stored Link Keys (0x01)"}}},
        {"Delete Stored Link Key", "01 12 0c 07 " BD " 00", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText},
          {"bthci_cmd.delete_all_flag", 9, 1, "Delete All Flag: Delete only Link Key for speified BD_ADDR (0x00)"}}},
        {"Change Local Name", "01 13 0c f8 " + name, "ok",
         {{"bthci_cmd.local_name", 3, 248, "Remote Name: btdissect"}}},
        {"Change Local Name filling the area", "01 13 0c f8" + repeat("41", 248) + " 00", "ok",
         {{"bthci_cmd.local_name", 3, 248, full_name_text.c_str()}}},
        {"Change Local Name cut short", "01 13 0c f8 62 74 64 00", "malformed", {}},
        {"Write Scan Enable", "01 1a 0c 01 03", "ok",
         {{"bthci_cmd.scan_enable", 3, 1, "Scan Enable: Inquiry Scan enabled/Page Scan enabled (0x03)"}}},
        {"Write Authentication Enable", "01 20 0c 01 01", "ok",
         {{"bthci_cmd.auth_enable", 3, 1, "Authentication Enable: Authentication enabled for all connection (0x01)"}}},
        {"Write Encryption Mode", "01 22 0c 01 02", "ok",
         {{"bthci_cmd.encrypt_mode", 3, 1,
           "Encryption Mode: Encryption for Point-To-Point and Broadcast Packets (0x02)"}}},
        {"Write Class of Device", "01 24 0c 03 0c 02 5a", "ok",
         {{"bthci_cmd.class_of_device", 3, 3, "Class of Device: 0x5a020c"}}},
        // 0x016a: input coding 1, data format 1, sample size 1, PCM bit position 2, air coding 2
        {"Write Voice Setting", "01 26 0c 02 6a 01", "ok",
         {{"bthci_cmd.input_coding", 3, 2, "Input Coding: \xC2\xB5-law (1)"},
          {"bthci_cmd.input_data_format", 3, 2, "Input Data Format: 2's complement (1)"},
          {"bthci_cmd.input_sample_size", 3, 2, "Input Sample Size: 16 bit (only for Linear PCM) (1)"},
          {"bthci_cmd.lin_pcm_bit_pos", 3, 2, "Linear PCM Bit Pos: 2"},
          {"bthci_cmd.air_coding_format", 3, 2, "Air Coding Format: A-law (2)"}}},
        {"Write Voice Setting, air coding 1", "01 26 0c 02 01 00", "ok",
         {{"bthci_cmd.input_coding", 3, 2, "Input Coding: Linear (0)"},
          {"bthci_cmd.input_data_format", 3, 2, "Input Data Format: 1's complement (0)"},
          {"bthci_cmd.input_sample_size", 3, 2, "Input Sample Size: 8 bit (only for Linear PCM) (0)"},
          {"bthci_cmd.lin_pcm_bit_pos", 3, 2, "Linear PCM Bit Pos: 0"},
          {"bthci_cmd.air_coding_format", 3, 2, "Air Coding Format: \xC2\xB5-law (1)"}}},
        {"Read Automatic Flush Timeout", "01 27 0c 02 01 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"Write Num Broadcast Retransmissions", "01 2a 0c 01 03", "ok",
         {{"bthci_cmd.num_broad_retran", 3, 1, "Num Broadcast Retran: 3"}}},
        {"Write Hold Mode Activity", "01 2c 0c 01 05", "ok",
         {{"bthci_cmd.hold_mode_page", 3, 1, "Suspend Page Scan: true (1)"},
          {"bthci_cmd.hold_mode_inquiry", 3, 1, "Suspend Inquiry Scan: false (0)"},
          {"bthci_cmd.hold_mode_periodic", 3, 1, "Suspend Periodic Inquiries: true (1)"}}},
        {"Read Transmit Power Level", "01 2d 0c 03 01 00 01", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.power_level_type", 5, 1, "Type: Read Maximum Transmission Power Level (0x01)"}}},
        {"Write SCO Flow Control Enable", "01 2f 0c 01 01", "ok",
         {{"bthci_cmd.flow_control", 3, 1, "SCO Flow Control: enabled (0x01)"}}},
        {"Set Host Controller To Host Flow Control", "01 31 0c 01 02", "ok",
         {{"bthci_cmd.flow_contr_enable", 3, 1,
           "Flow Control Enable: OFF - HCI ACL Data Packets / ON - HCI SCO Data Packets (0x02)"}}},
        {"Host Buffer Size", "01 33 0c 07 a9 02 40 0a 00 08 00", "ok",
         {{"bthci_cmd.max_data_length_acl", 3, 2, "Host ACL Data Packet Length (bytes): 681"},
          {"bthci_cmd.max_data_length_sco", 5, 1, "Host SCO Data Packet Length (bytes): 64"},
          {"bthci_cmd.max_data_num_acl", 6, 2, "Host Total Num ACL Data Packets: 10"},
          {"bthci_cmd.max_data_num_sco", 8, 2, "Host Total Num SCO Data Packets: 8"}}},
        {"Read Link Supervision Timeout", "01 36 0c 02 01 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"Write Page Scan Period Mode", "01 3c 0c 01 02", "ok",
         {{"bthci_cmd.page_scan_period_mode", 3, 1, "Page Scan Period Mode: P2 (0x02)"}}},
        {"Write Page Scan Mode", "01 3e 0c 01 01", "ok",
         {{"bthci_cmd.page_scan_mode", 3, 1, "Page Scan Mode: Optional Page Scan Mode I (0x01)"}}},
    });
}

TEST(BthciCmdLayout, InformationalStatusAndTesting)
{
    run_layouts({
        {"Read Failed Contact Counter", "01 01 14 02 01 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"Reset Failed Contact Counter", "01 02 14 02 02 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"Get Link Quality", "01 03 14 02 03 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"Read RSSI", "01 05 14 02 04 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, "Connection Handle: 0x0004"}}},
        {"Read RSSI without its handle", "01 05 14 02 04", "malformed", {}},
        {"Write Loopback Mode", "01 02 18 01 01", "ok",
         {{"bthci_cmd.loopback_mode", 3, 1, "Loopback Mode: Enable Local Loopback (0x01)"}}},
        {"Write Loopback Mode, unknown mode", "01 02 18 01 07", "ok",
         {{"bthci_cmd.loopback_mode", 3, 1, "Loopback Mode: Unknown (0x07)"}}},
    });
}

TEST(BthciCmdLayout, SetEventFilter)
{
    const Want cod = {"bthci_cmd.class_of_device", 5, 3, "Class of Device: 0x5a020c"};
    const Want bd = {"bthci_cmd.bd_addr", 5, 6, kBdText};
    run_layouts({
        {"clear all filters", "01 05 0c 01 00", "ok",
         {{"bthci_cmd.filter_type", 3, 1, "Filter Type: Clear all Filters (0x00)"}}},
        {"clear all filters, stray condition bytes", "01 05 0c 03 00 01 02", "ok",
         {{"bthci_cmd.filter_type", 3, 1, nullptr}}},
        {"inquiry result, new device", "01 05 0c 02 01 00", "ok",
         {{"bthci_cmd.filter_type", 3, 1, "Filter Type: Inquiry Result (0x01)"},
          {"bthci_cmd.filter_condition_type", 4, 1, "Filter Condition Type: A new device responded (0x00)"}}},
        {"inquiry result, class of device", "01 05 0c 08 01 01 0c 02 5a ff ff ff", "ok",
         {{"bthci_cmd.filter_type", 3, 1, nullptr},
          {"bthci_cmd.filter_condition_type", 4, 1,
           "Filter Condition Type: A device with the specified Class of Device responded (0x01)"},
          cod,
          {"bthci_cmd.class_of_device_mask", 8, 3, "Class of Device Mask: 16777215"}}},
        {"inquiry result, address", "01 05 0c 08 01 02 " BD, "ok",
         {{"bthci_cmd.filter_type", 3, 1, nullptr},
          {"bthci_cmd.filter_condition_type", 4, 1,
           "Filter Condition Type: A device with the specified BD_ADDR responded (0x02)"},
          bd}},
        {"inquiry result, unknown condition", "01 05 0c 05 01 03 " BD, "ok",
         {{"bthci_cmd.filter_type", 3, 1, nullptr},
          {"bthci_cmd.filter_condition_type", 4, 1, "Filter Condition Type: Unknown (0x03)"}}},
        {"connection setup, all devices", "01 05 0c 03 02 00 02", "ok",
         {{"bthci_cmd.filter_type", 3, 1, "Filter Type: Connection Setup (0x02)"},
          {"bthci_cmd.filter_condition_type", 4, 1,
           "Filter Condition Type: Allow Connections from all devices (0x00)"},
          {"bthci_cmd.auto_accept_flag", 5, 1, "Auto Accept Flag: Do Auto accept, role switch disabled (0x02)"}}},
        {"connection setup, class of device", "01 05 0c 09 02 01 0c 02 5a 00 00 ff 03", "ok",
         {{"bthci_cmd.filter_type", 3, 1, nullptr},
          {"bthci_cmd.filter_condition_type", 4, 1,
           "Filter Condition Type: Allow Connections from a device with a specific Class of Device (0x01)"},
          cod,
          {"bthci_cmd.class_of_device_mask", 8, 3, "Class of Device Mask: 16711680"},
          {"bthci_cmd.auto_accept_flag", 11, 1, "Auto Accept Flag: Do Auto accept, role switch enabled (0x03)"}}},
        {"connection setup, address", "01 05 0c 09 02 02 " BD " 01", "ok",
         {{"bthci_cmd.filter_type", 3, 1, nullptr},
          {"bthci_cmd.filter_condition_type", 4, 1,
           "Filter Condition Type: Allow Connections from a device with a specific BD_ADDR (0x02)"},
          bd,
          {"bthci_cmd.auto_accept_flag", 11, 1, "Auto Accept Flag: Do NOT Auto accept (0x01)"}}},
        {"connection setup, unknown condition", "01 05 0c 02 02 03", "ok",
         {{"bthci_cmd.filter_type", 3, 1, nullptr},
          {"bthci_cmd.filter_condition_type", 4, 1, "Filter Condition Type: Unknown (0x03)"}}},
        {"unknown filter type", "01 05 0c 02 03 01", "ok",
         {{"bthci_cmd.filter_type", 3, 1, "Filter Type: Unknown (0x03)"}}},
        {"connection setup without its condition type", "01 05 0c 01 02", "malformed",
         {{"bthci_cmd.filter_type", 3, 1, nullptr}}},
        {"connection setup, address cut before the flag", "01 05 0c 09 02 02 " BD, "malformed",
         {{"bthci_cmd.filter_type", 3, 1, nullptr}, {"bthci_cmd.filter_condition_type", 4, 1, nullptr}, bd}},
    });
}

TEST(BthciCmdLayout, CountedLists)
{
    const std::string key1 = " 00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff";
    const std::string key2 = repeat("5a", 16);
    run_layouts({
        {"two stored link keys", "01 11 0c 2d 02 " BD + key1 + " 0a 0b 0c 0d 0e 0f" + key2, "ok",
         {{"bthci_cmd_num_link_keys", 3, 1, "Number of Link Keys: 2"},
          {"bthci_cmd.bd_addr", 4, 6, kBdText},
          {"bthci_cmd.link_key", 10, 16, "Link Key: 00112233445566778899aabbccddeeff"},
          {"bthci_cmd.bd_addr", 26, 6, "BD_ADDR: 0f:0e:0d:0c:0b:0a"},
          {"bthci_cmd.link_key", 32, 16, "Link Key: 5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a"}}},
        {"no stored link key", "01 11 0c 01 00 " BD, "ok", {{"bthci_cmd_num_link_keys", 3, 1, nullptr}}},
        {"two link keys announced, one and a half present", "01 11 0c 2d 02 " BD + key1 + " 0a 0b 0c 0d 0e 0f 5a",
         "malformed",
         {{"bthci_cmd_num_link_keys", 3, 1, nullptr},
          {"bthci_cmd.bd_addr", 4, 6, nullptr},
          {"bthci_cmd.link_key", 10, 16, nullptr},
          {"bthci_cmd.bd_addr", 26, 6, nullptr}}},
        {"255 link keys announced, none present", "01 11 0c 01 ff", "malformed",
         {{"bthci_cmd_num_link_keys", 3, 1, "Number of Link Keys: 255"}}},
        // handles and completed-packet counts alternate
        {"three completed-packet entries", "01 35 0c 0d 03 01 00 05 00 02 00 06 00 03 00 07 00", "ok",
         {{"bthci_cmd.num_handles", 3, 1, "Number of Handles: 3"},
          {"bthci_cmd.connection_handle", 4, 2, "Connection Handle: 0x0001"},
          {"bthci_cmd.num_compl_packets", 6, 2, "Number of Completed Packets: 5"},
          {"bthci_cmd.connection_handle", 8, 2, "Connection Handle: 0x0002"},
          {"bthci_cmd.num_compl_packets", 10, 2, "Number of Completed Packets: 6"},
          {"bthci_cmd.connection_handle", 12, 2, "Connection Handle: 0x0003"},
          {"bthci_cmd.num_compl_packets", 14, 2, "Number of Completed Packets: 7"}}},
        {"completed-packet entry cut after its handle", "01 35 0c 05 01 01 00 05", "malformed",
         {{"bthci_cmd.num_handles", 3, 1, nullptr}, {"bthci_cmd.connection_handle", 4, 2, nullptr}}},
        {"no current IAC", "01 3a 0c 01 00", "ok",
         {{"bthci_cmd.num_curr_iac", 3, 1, "Number of Current IAC: 0"}}},
        {"two current IACs", "01 3a 0c 07 02 33 8b 9e 00 8b 9e", "ok",
         {{"bthci_cmd.num_curr_iac", 3, 1, "Number of Current IAC: 2"},
          {"bthci_cmd.num_curr_iac", 4, 3, "IAC LAP: 0x9e8b33"},
          {"bthci_cmd.num_curr_iac", 7, 3, "IAC LAP: 0x9e8b00"}}},
        {"two current IACs announced, one present", "01 3a 0c 04 02 33 8b 9e", "malformed",
         {{"bthci_cmd.num_curr_iac", 3, 1, nullptr}, {"bthci_cmd.num_curr_iac", 4, 3, "IAC LAP: 0x9e8b33"}}},
    });
}

// Texts computed from time values, printed with %g.
TEST(BthciCmdLayout, ComputedTimeTexts)
{
    struct {
        const char* what;
        const char* hex;
        const char* field;
        int nth;
        const char* text;
    } cases[] = {
        // clock offset: low 15 bits times 1.25 ms
        {"clock offset 0x8010", "01 19 04 0a " BD " 00 00 10 80", "bthci_cmd.clock_offset", 0,
         "Clock Offset: 0x0010 (20 ms)"},
        {"clock offset 3", "01 19 04 0a " BD " 00 00 03 00", "bthci_cmd.clock_offset", 0,
         "Clock Offset: 0x0003 (3.75 ms)"},
        {"clock offset 0", "01 19 04 0a " BD " 00 00 00 00", "bthci_cmd.clock_offset", 0,
         "Clock Offset: 0x0000 (0 ms)"},
        {"clock offset 0xffff", "01 19 04 0a " BD " 00 00 ff ff", "bthci_cmd.clock_offset", 0,
         "Clock Offset: 0x7fff (40958.8 ms)"},
        // sniff timeout: (2N - 1) times 0.625 msec, 0 alone
        {"sniff timeout 0", "01 03 08 0a 01 00 20 03 10 00 04 00 00 00", "bthci_cmd.timeout", 0,
         "Timeout: 0 (0 msec)"},
        {"sniff timeout 1", "01 03 08 0a 01 00 20 03 10 00 04 00 01 00", "bthci_cmd.timeout", 0,
         "Timeout: 1 (0.625 msec)"},
        {"sniff timeout 4", "01 03 08 0a 01 00 20 03 10 00 04 00 04 00", "bthci_cmd.timeout", 0,
         "Timeout: 4 (4.375 msec)"},
        {"sniff timeout 0xffff", "01 03 08 0a 01 00 20 03 10 00 04 00 ff ff", "bthci_cmd.timeout", 0,
         "Timeout: 65535 (81918.1 msec)"},
        // slots: N times 0.625 msec
        {"page timeout 0x2000", "01 18 0c 02 00 20", "bthci_cmd.timeout", 0, "Timeout: 8192 slots (5120 msec)"},
        {"page timeout 0", "01 18 0c 02 00 00", "bthci_cmd.timeout", 0, "Timeout: 0 Illegal Page Timeout"},
        {"connection accept timeout 0x20", "01 16 0c 02 20 00", "bthci_cmd.timeout", 0,
         "Timeout: 32 slots (20 msec)"},
        {"connection accept timeout 0", "01 16 0c 02 00 00", "bthci_cmd.timeout", 0, "Timeout: 0 slots (0 msec)"},
        {"page scan interval", "01 1c 0c 04 00 08 12 00", "bthci_cmd.interval", 0,
         "Interval: 2048 slots (1280 msec)"},
        {"page scan window", "01 1c 0c 04 00 08 12 00", "bthci_cmd.window", 0, "Interval: 18 slots (11.25 msec)"},
        {"inquiry scan interval", "01 1e 0c 04 00 10 12 00", "bthci_cmd.interval", 0,
         "Interval: 4096 slots (2560 msec)"},
        {"inquiry scan window", "01 1e 0c 04 00 10 12 00", "bthci_cmd.window", 0, "Interval: 18 slots (11.25 msec)"},
        {"automatic flush timeout 0", "01 28 0c 04 01 00 00 00", "bthci_cmd.timeout", 0,
         "Timeout: 0 (= No Automatic Flush )"},
        {"automatic flush timeout 0x10", "01 28 0c 04 01 00 10 00", "bthci_cmd.timeout", 0,
         "Timeout: 16 slots (10 msec)"},
        {"link supervision timeout 0x100", "01 37 0c 04 01 00 00 01", "bthci_cmd.timeout", 0,
         "Timeout: 256 slots (160 msec)"},
        {"link supervision timeout 0", "01 37 0c 04 01 00 00 00", "bthci_cmd.timeout", 0,
         "Timeout: 0 (= No Link Supervision Timeout)"},
    };
    Capture c;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Decoded d = c.hci(k.hex);
        EXPECT_EQ(d.status, "ok");
        const Item* item = d.find(k.field, k.nth);
        ASSERT_NE(item, nullptr) << d.tree;
        EXPECT_EQ(item->text, k.text);
    }

    // The timeout follows the handle in the two commands that carry both.
    Decoded d = c.hci("01 28 0c 04 01 00 00 00");
    std::vector<const Item*> params = parameter_items(d);
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0]->field, "bthci_cmd.connection_handle");
    EXPECT_EQ(params[1]->field, "bthci_cmd.timeout");
}

TEST(BthciCmdLayout, EventMaskBits)
{
    struct {
        const char* hex;
        uint32_t mask;
    } cases[] = {
        {"01 01 0c 04 ff 1f 00 00", 0x00001FFF}, // bits 0 to 12
        {"01 01 0c 04 01 00 00 80", 0x80000001}, // the first and the last bit
        {"01 01 0c 04 00 00 00 00", 0},
    };
    Capture c;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.hex);
        Decoded d = c.hci(k.hex);
        EXPECT_EQ(d.status, "ok");
        std::vector<const Item*> params = parameter_items(d);
        ASSERT_EQ(params.size(), 32u);
        const Item* cmd = command_item(d);
        for (int bit = 0; bit < 32; bit++) {
            SCOPED_TRACE(bit);
            char name[32];
            snprintf(name, sizeof name, "bthci_cmd.evt_mask_%02x", bit + 1);
            EXPECT_EQ(params[bit]->field, name);
            EXPECT_EQ(params[bit]->offset - cmd->offset, 3);
            EXPECT_EQ(params[bit]->length, 4);
            bool set = (k.mask >> bit) & 1;
            EXPECT_EQ(params[bit]->number, set ? 1 : 0);
            EXPECT_NE(params[bit]->text.find(set ? ": true (0x1)" : ": false (0x0)"), std::string::npos);
        }
    }

    Decoded d = c.hci("01 01 0c 04 ff 1f 00 00");
    EXPECT_EQ(d.find("bthci_cmd.evt_mask_01")->text, "Inquiry Complete                   : true (0x1)");
    EXPECT_EQ(d.find("bthci_cmd.evt_mask_05")->text, "Disconnect Complete                   : true (0x1)");
    EXPECT_EQ(d.find("bthci_cmd.evt_mask_20")->line,
              "0... .... .... .... .... .... .... .... = Page Scan Repetition Mode Change   : false (0x0)");
    // A mask cut short shows no bit.
    d = c.hci("01 01 0c 04 ff 1f 00");
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(parameter_items(d).size(), 0u);
}

// ---- registration ----

std::vector<const header_field_info*> command_fields()
{
    return btd::test::fields_of("bthci_cmd");
}

// The shared tables: a dropped, doubled or mistyped opcode shows as a wrong
// count in its group or a break in the ascending order; the status codes run
// 0x00 to 0x29 without a gap.
TEST(BthciCmdRegistration, SharedTablesHaveEveryRow)
{
    std::map<unsigned, int> opcodes_per_group;
    unsigned previous = 0;
    int rows = 0;
    for (const value_string* row = cmd_opcode_vals; row->strptr; row++, rows++) {
        SCOPED_TRACE(row->strptr);
        if (rows > 0) {
            EXPECT_GT(row->value, previous);
        }
        EXPECT_NE(row->strptr[0], '\0');
        previous = row->value;
        opcodes_per_group[row->value >> 10]++;
    }
    EXPECT_EQ(rows, 96);
    std::map<unsigned, int> want = {{0, 1}, {1, 22}, {2, 10}, {3, 51}, {4, 5}, {5, 4}, {6, 3}};
    EXPECT_EQ(opcodes_per_group, want);

    // 0x00 to 0x29 without a gap, then the later codes in ascending order
    // up to 0x45, leaving out the reserved 0x2b, 0x31 and 0x33.
    unsigned code = 0;
    const value_string* row = cmd_status_vals;
    for (; row->strptr && code < 0x2Au; row++, code++)
        EXPECT_EQ(row->value, code) << row->strptr;
    EXPECT_EQ(code, 0x2Au);
    std::vector<unsigned> later;
    for (; row->strptr; row++)
        later.push_back(row->value);
    ASSERT_EQ(later.size(), 0x46u - 0x2Au - 3);
    for (size_t i = 1; i < later.size(); i++)
        EXPECT_GT(later[i], later[i - 1]);
    EXPECT_EQ(later.front(), 0x2Au);
    EXPECT_EQ(later.back(), 0x45u);
    for (unsigned reserved : {0x2Bu, 0x31u, 0x33u})
        EXPECT_EQ(std::count(later.begin(), later.end(), reserved), 0);

    rows = 0;
    for (const value_string* row = ogf_vals; row->strptr; row++, rows++)
        EXPECT_EQ(row->value, unsigned(rows + 1)) << row->strptr;
    EXPECT_EQ(rows, 6);
}

TEST(BthciCmdRegistration, ProtocolNames)
{
    Capture c;
    const btd::ProtocolInfo* found = btd::test::protocol_named("bthci_cmd");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->name, "Bluetooth HCI Command");
    EXPECT_STREQ(found->short_name, "HCI_CMD");
    // reached by its dissector name
    EXPECT_EQ(c.call("bthci_cmd", "03 0c 00").info, "Reset");
}

TEST(BthciCmdRegistration, FieldTableShape)
{
    std::vector<const header_field_info*> f = command_fields();
    ASSERT_EQ(f.size(), 122u);

    // Every filter name has the protocol's prefix and a point, except row 28.
    for (size_t i = 0; i < f.size(); i++) {
        SCOPED_TRACE(i + 1);
        if (i == 27)
            EXPECT_STREQ(f[i]->abbrev, "bthci_cmd_num_link_keys");
        else
            EXPECT_EQ(std::string(f[i]->abbrev).rfind("bthci_cmd.", 0), 0u);
    }

    // Exactly three filter names are shared, each by two neighbouring rows.
    std::map<std::string, std::vector<size_t>> rows_by_name;
    for (size_t i = 0; i < f.size(); i++)
        rows_by_name[f[i]->abbrev].push_back(i + 1);
    std::map<std::string, std::vector<size_t>> shared;
    for (const auto& [name, rows] : rows_by_name)
        if (rows.size() > 1)
            shared[name] = rows;
    std::map<std::string, std::vector<size_t>> want_shared = {
        {"bthci_cmd.pin_code_length", {34, 35}},
        {"bthci_cmd.filter_condition_type", {58, 59}},
        {"bthci_cmd.num_curr_iac", {79, 80}},
    };
    EXPECT_EQ(shared, want_shared);

    // The irregular labels.
    EXPECT_STREQ(f[34]->name, "PIN Code Length");
    EXPECT_EQ(f[34]->type, FT_BYTES);
    EXPECT_STREQ(f[50]->name, "Latecy");
    EXPECT_STREQ(f[76]->name, "Interval");
    EXPECT_STREQ(f[76]->blurb, "Window");
    EXPECT_STREQ(f[77]->name, "Remote Name");
    EXPECT_EQ(f[77]->type, FT_STRINGZ);

    // First and last rows frame the order.
    EXPECT_STREQ(f[0]->abbrev, "bthci_cmd.opcode");
    EXPECT_EQ(f[0]->strings, (const void*)cmd_opcode_vals);
    EXPECT_EQ(f[1]->strings, (const void*)ogf_vals);
    EXPECT_EQ(f[1]->bitmask, 0xFC00u);
    EXPECT_EQ(f[2]->bitmask, 0x3FFu);
    EXPECT_STREQ(f[4]->abbrev, "bthci_cmd.params");
    EXPECT_EQ(f[4]->type, FT_NONE);
    EXPECT_STREQ(f[112]->abbrev, "bthci_cmd.flow_control");
    EXPECT_STREQ(f[121]->abbrev, "bthci_cmd.loopback_mode");
    EXPECT_EQ(f[121]->strings, (const void*)cmd_loopback_modes);
}

TEST(BthciCmdRegistration, EventMaskRowsFollowTheirRule)
{
    std::vector<const header_field_info*> f = command_fields();
    ASSERT_EQ(f.size(), 122u);
    for (int n = 1; n <= 32; n++) {
        const header_field_info* row = f[79 + n];
        SCOPED_TRACE(row->abbrev);
        char name[32];
        snprintf(name, sizeof name, "bthci_cmd.evt_mask_%02x", n);
        EXPECT_STREQ(row->abbrev, name);
        EXPECT_EQ(row->type, FT_UINT32);
        EXPECT_EQ(row->display, BASE_HEX);
        EXPECT_EQ(row->strings, (const void*)cmd_boolean);
        EXPECT_EQ(row->bitmask, 1u << (n - 1));

        std::string label = row->name;
        EXPECT_EQ(label.size(), n == 5 ? 38u : 35u);
        std::string event = label.substr(0, label.find_last_not_of(' ') + 1);
        EXPECT_FALSE(event.empty());
        EXPECT_STREQ(row->blurb, n == 3 ? "Connection Complete Bit" : (event + " Bit").c_str());
    }
    EXPECT_STREQ(f[88]->name, "Change Connection Link Key Complete"); // 35 characters, no padding
}

} // namespace
