// HCI command packets through the whole chain: capture header, then the
// command decoder.  Frames are written by hand from the HCI command layouts;
// the leading byte is the capture header (0x01: incoming command).
#include "engine/engine.h"
#include "harness.h"
#include "packet-bthci.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

using btd::test::Capture;
using btd::test::Decoded;
using btd::test::Item;

namespace {

// The address used in every frame that carries a BD_ADDR.
#define BD "01 02 03 04 05 06"
// The frames carry the address least significant byte first, while the rendered text starts with
// the most significant byte, so "01 02 03 04 05 06" must read 06:05:04:03:02:01. The BD macro is a
// bare string literal, which lets the compiler join it to the neighbouring literals of a frame.
// Change the macro and this text together, or the tests that compare against kBdText fail.
const char* const kBdText = "BD_ADDR: 06:05:04:03:02:01";

// Gives the item that the other helpers measure from. Parameter offsets are taken relative to its
// offset, which keeps the capture header byte out of the expected numbers. The result is null when
// the tree holds no such item, and expect_parameters turns that into a test failure instead of a
// null dereference.
const Item* command_item(const Decoded& d)
{
    return d.find("bthci_cmd");
}

// One expected parameter item: filter name, offset from the opcode's first
// byte, length, and the rendered text (null: not checked).
struct Want {
    // The name does not identify an item by itself. It may occur several times in one list, as
    // with the two bthci_cmd.pin_code_length items of a PIN code reply or the handles of a counted
    // list, so the position in the list is part of the expectation.
    const char* field;
    // A first parameter sits at 3, after two opcode bytes and one length byte. Some tables hold
    // offsets from another base and are shifted before or during the comparison. The synchronous
    // connection items start at 0 and gain 5 behind a handle, and the items of a PHY set count
    // from the first byte of that set.
    int offset;
    // Items that show single bits report the length of the whole word they are read from. The six
    // ACL packet type flags of Create Connection therefore all have offset 9 and length 2.
    int length;
    // The pointer owns nothing. A text built at run time must live in a std::string that outlasts
    // the comparison, as full_name_text does in the baseband test.
    const char* text;
};

// The items of the command subtree after the two header items, in order.
std::vector<const Item*> parameter_items(const Decoded& d)
{
    // The opcode and the total length are the first two children, and both are dropped so that
    // index 0 is the first parameter. A missing command item gives an empty list and no failure,
    // so a caller that needs the item has to check for it.
    const Item* cmd = command_item(d);
    if (!cmd)
        return {};
    std::vector<const Item*> kids = d.children(cmd);
    // begin() + 2 is a valid iterator only with two or more children. A frame that ends inside the
    // header can have fewer, and it then yields an empty list, the same result as a command that
    // shows its header and nothing else.
    if (kids.size() < 2)
        return {};
    return {kids.begin() + 2, kids.end()};
}

// Compares the parameter items with the table by position, so order, count, place and text are all
// pinned down. It has to return void, because the ASSERT macros of GoogleTest leave the enclosing
// function with a plain return. Such a return ends this helper and not its caller, so run_layouts
// still goes on to the next frame.
void expect_parameters(const Decoded& d, const std::vector<Want>& want)
{
    const Item* cmd = command_item(d);
    ASSERT_NE(cmd, nullptr);
    std::vector<const Item*> got = parameter_items(d);
    // The loop indexes both vectors with one counter, so the sizes must agree before it starts.
    // The exact count also catches an extra item that no row of the table asks for. On a mismatch
    // the whole decoded tree is printed, which shows at once what was added or lost.
    ASSERT_EQ(got.size(), want.size()) << d.tree;
    for (size_t i = 0; i < want.size(); i++) {
        // The loop uses EXPECT, so one run can report several wrong items. The trace adds the
        // index and the expected name to those messages, which separates rows that share a filter
        // name.
        SCOPED_TRACE("parameter " + std::to_string(i) + " " + want[i].field);
        EXPECT_EQ(got[i]->field, want[i].field);
        // Subtracting the offset of the command item makes the expectation independent of what
        // precedes the command in the frame. In "01 03 0c 00" the opcode counts as offset 0,
        // although one byte of capture header stands before it.
        EXPECT_EQ(got[i]->offset - cmd->offset, want[i].offset);
        EXPECT_EQ(got[i]->length, want[i].length);
        if (want[i].text) {
            EXPECT_EQ(got[i]->text, want[i].text);
        }
    }
}

// A blank is put before each byte, so the result can be appended straight after a frame that ends
// with a digit. With "00" and 2 it returns " 00 00". With n at 0 it returns an empty string, which
// leaves the frame unchanged.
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
    // The opcode travels low byte first, so "03 0c" is 0x0c03 and the final 00 is the parameter
    // length. The upper six bits give the group, 0x0c03 >> 10 = 3, and the lower ten bits give the
    // command within the group, also 3.
    Decoded d = c.hci("01 03 0c 00");
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.protocol, "CMD");
    EXPECT_EQ(d.info, "-> Reset");

    const Item* cmd = command_item(d);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->text, "Bluetooth HCI Command - Reset");
    EXPECT_EQ(cmd->depth, 0);
    // Two opcode bytes and one length byte. The leading 0x01 does not count, because it belongs to
    // the capture header and not to the command.
    EXPECT_EQ(cmd->length, 3);

    std::vector<const Item*> kids = d.children(cmd);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0]->field, "bthci_cmd.opcode");
    EXPECT_EQ(kids[0]->text, "Command Opcode: Reset (0x0c03)");
    EXPECT_EQ(kids[0]->offset - cmd->offset, 0);
    EXPECT_EQ(kids[0]->length, 2);
    EXPECT_EQ(kids[1]->text, "Parameter Total Length: 0");
    EXPECT_EQ(kids[1]->offset - cmd->offset, 2);

    // Group and command number are children of the opcode item and not of the command item. This
    // is why parameter_items can drop exactly two children and needs no knowledge of these two.
    std::vector<const Item*> opcode = d.children(kids[0]);
    ASSERT_EQ(opcode.size(), 2u);
    // The line form shows which bits of the 16-bit opcode a value comes from. 0x0c03 is 0000 1100
    // 0000 0011, where the first six bits make 0x03 and the other ten make 0x003. The dots stand
    // for the bits that belong to the other field.
    EXPECT_EQ(opcode[0]->line, "0000 11.. .... .... = ogf: Host Controller & Baseband Commands (0x03)");
    EXPECT_EQ(opcode[1]->line, ".... ..00 0000 0011 = ocf: 0x003");
}

// The top bit of the capture header chooses the arrow: 0x01 gives "->" and 0x81 gives "<-" for the
// same Inquiry opcode. The name reaches the info column and the protocol item from one lookup
// result, so both are compared. The two names with a trailing blank are checked exactly, and
// trimming the table strings would break these rows.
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
        {"01 10 04 00", "-> ", "Bluetooth HCI Command - "},
    };
    // One Capture serves the whole loop, so the cases also run as successive packets. Texts left
    // over from the frame before would show up as a mismatch in the next one.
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

// An opcode without a name is treated differently in two places. The info column and the protocol
// item get an empty name, as the test above shows, while the opcode item itself reads "Unknown"
// with the number behind it. The group is looked up separately, so 0xfc01 still has a named group
// although the opcode has no name.
TEST(BthciCmdHeader, UnknownOpcodeAndGroupUseTheHostText)
{
    Capture c;
    Decoded d = c.hci("01 01 fc 02 aa bb");
    EXPECT_EQ(d.find("bthci_cmd.opcode")->text, "Command Opcode: Unknown (0xfc01)");
    EXPECT_EQ(d.find("bthci_cmd.ogf")->text, "ogf: Vendor-Specific Commands (0x3f)");
    EXPECT_EQ(d.find("bthci_cmd.ocf")->text, "ocf: 0x001");
    // Bytes without a known layout are not dropped. They become one item that begins at 3,
    // directly after the length byte, and covers the two bytes aa bb.
    expect_parameters(d, {{"bthci_cmd.params", 3, 2, "Command Parameter"}});

    // an unassigned group
    d = c.hci("01 01 1c 01 aa");
    // The group is 0x1c01 >> 10 = 7, which has no row in the group table. Here both lookups fail,
    // and the raw item is shown just as for the vendor-specific group.
    EXPECT_EQ(d.find("bthci_cmd.opcode")->text, "Command Opcode: Unknown (0x1c01)");
    EXPECT_EQ(d.find("bthci_cmd.ogf")->text, "ogf: Unknown (0x07)");
    expect_parameters(d, {{"bthci_cmd.params", 3, 1, "Command Parameter"}});
}

// Commands whose bytes are shown as one "Command Parameter" item from offset 3 to the end.
TEST(BthciCmdHeader, CommandsWithoutLayoutShowRawParameters)
{
    // The rows take different ways to the same result: a group without decoding, a gap or an end
    // in a group's command numbers, and named commands that take no parameters. The expected
    // length follows the bytes that are present and not the length byte. The last row announces 5
    // and carries none, and it must give an item of length 0 with status "ok".
    struct {
        const char* hex;
        const char* info;
        int length;
    } cases[] = {
        {"01 00 00 02 aa bb", "-> No Operation", 2},             // group 0
        {"01 01 fc 01 aa", "-> ", 1},                            // vendor-specific group 63
        {"01 01 1c 01 aa", "-> ", 1},                            // unassigned group 7
        {"01 10 04 01 aa", "-> ", 1},                            // link control OCF 0x10
        {"01 46 04 01 aa", "-> ", 1},                            // link control above 0x45
        {"01 02 08 01 aa", "-> ", 1},                            // link policy OCF 0x02
        {"01 12 08 01 aa", "-> ", 1},                            // link policy above 0x11
        {"01 03 0c 02 aa bb", "-> Reset", 2},                    // no parameters in the standard
        {"01 14 0c 01 aa", "-> Read Local Name", 1},
        {"01 85 0c 01 aa", "-> ", 1},                            // baseband above 0x84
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
    // The length byte decides whether parameters are decoded at all. The first row has the five
    // bytes of a complete Inquiry behind a length of 0, and none of them may appear. The two rows
    // with a nonzero length cover commands that show nothing even when bytes are announced, so
    // they must not fall back to the raw item either.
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

// A read past the end stops the decoder, but what was added before that stays in the tree. The
// three frames cut the header at successive points and so fix the order of its steps: protocol
// item, opcode with its parts, length, and the name last.
TEST(BthciCmdHeader, ShortPacketsKeepTheirItems)
{
    Capture c;

    // Two bytes: the opcode is shown, the length read fails, no name is written.
    Decoded d = c.hci("01 03 0c");
    EXPECT_EQ(d.status, "malformed");
    // The two blanks are intended. One ends the arrow "-> ", behind which the command name would
    // have stood, and the other begins the " [Malformed Packet]" mark.
    EXPECT_EQ(d.info, "->  [Malformed Packet]");
    ASSERT_NE(command_item(d), nullptr);
    // The text has no " - " part yet, because the name is appended after the length byte was read.
    // Writing the name earlier would change this text as well as the info column above.
    EXPECT_EQ(command_item(d)->text, "Bluetooth HCI Command");
    EXPECT_NE(d.find("bthci_cmd.opcode"), nullptr);
    EXPECT_NE(d.find("bthci_cmd.ocf"), nullptr);
    EXPECT_EQ(d.find("bthci_cmd.param_length"), nullptr);

    // One byte: only the protocol item.
    d = c.hci("01 03");
    EXPECT_EQ(d.status, "malformed");
    ASSERT_NE(command_item(d), nullptr);
    // One byte cannot hold the 16-bit opcode, so the opcode item must be missing altogether and
    // not appear with half a value.
    EXPECT_EQ(d.find("bthci_cmd.opcode"), nullptr);

    // No byte at all.
    d = c.hci("01");
    EXPECT_EQ(d.status, "malformed");
    EXPECT_NE(command_item(d), nullptr);
}

// ---- parameter layouts ----

struct LayoutCase {
    // The label is used for the failure trace alone and is not compared with the decoded command
    // name. It may therefore describe a variant, such as a frame that is cut at a certain field.
    const char* what;
    // A std::string and not a char pointer, because many frames are put together with repeat or
    // key16 and the case has to own the result.
    std::string hex;
    // Holds "ok" or "malformed". A frame can carry surplus bytes and still be "ok", since a layout
    // may end before the announced length does.
    const char* status;
    // For a malformed frame this lists the items that were complete before the cut. An empty list
    // there means that the first parameter was already too short.
    std::vector<Want> params;
};

// Decodes each frame twice and compares the items of the first pass only. The second pass asks for
// no tree, where the decoder could be tempted to skip work, and must still reach the same status
// and info text. A length check that ran only while items are built would show up as an "ok"
// beside a "malformed".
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

// Multi-byte values are little endian: the LAP bytes 33 8b 9e give 0x9e8b33. The packet type word
// of Create Connection is 0x4408, that is 0x0008 for DM1, 0x0400 for DM3 and 0x4000 for DM5, with
// the DH bits clear. In the clock offset 0x8010 the top bit is the valid flag and the other 15
// bits hold 16, so the text says 16 times 1.25, or 20 ms.
TEST(BthciCmdLayout, LinkControl)
{
    // Three rows fix how sizes are treated. A frame that ends inside the clock offset shows
    // neither the offset nor its flag, although one byte of the word is there. The PIN area is
    // read as 16 bytes, so four digits without padding are malformed even with a PIN length of 4.
    // Read Clock offset carries one byte more than its layout, and that byte gives no item and no
    // error.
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

// The sniff timeout counts in an unusual way: a value of 8 means (2 * 8 - 1) * 0.625 = 9.375 msec.
// The policy word 0x0005 has bits 0 and 2 set, which switches on role switch and sniff and leaves
// hold and park off.
TEST(BthciCmdLayout, LinkPolicy)
{
    // The short QoS frame has ten parameter bytes. Handle, flags, service type and token rate use
    // eight of them, so the four-byte peak bandwidth finds two and the decoder stops there. The
    // four items read before it remain. The full frame ends with ff ff ff ff, which must print as
    // 4294967295 and so proves the field unsigned.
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

// The voice setting packs five values into one word, and all five items share offset 3 and length
// 2. For 0x016a, bits 8 and 9 give input coding 1, bits 6 and 7 give data format 1, bit 5 gives
// sample size 1, bits 2 to 4 give position 2, and bits 0 and 1 give air coding 2. The escapes C2
// B5 are the UTF-8 form of the micro sign.
TEST(BthciCmdLayout, HostControllerAndBaseband)
{
    // The nine letters and 239 zeros make up the full 248-byte name area, which is 0xf8 in the
    // length byte. The shown text ends at the first zero, while the item still covers all 248
    // bytes.
    std::string name = "62 74 64 69 73 73 65 63 74" + repeat("00", 239); // "btdissect", then zeros
    // A name may fill the area and leave no room for a terminating zero. The text must then stop
    // after 248 letters and must not run on into the byte that follows in the frame. This string
    // is named so that the pointer taken from it stays valid during run_layouts.
    std::string full_name_text = "Remote Name: " + std::string(248, 'A');
    // The name cut to "62 74 64 00" is malformed although it has its terminating zero, because the
    // layout asks for the whole area. The host buffer sizes mix widths: the ACL length a9 02 is a
    // word worth 681, the SCO length is a single byte, and the packet counts behind it are words
    // again at 6 and 8.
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

// The handle-only commands differ in their opcode and share one layout, so most rows leave the
// text unchecked. With a single byte left for the two-byte handle the list stays empty and the
// status turns malformed. A loopback mode without a table entry is no error: 7 prints as "Unknown
// (0x07)" and the frame stays "ok".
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

// The layout depends on two bytes read in sequence: the filter type at 3, then the condition type
// at 4 if the filter type has one. Clear-all reads no condition, so its stray bytes give no items.
// A filter type without a table entry ends after the first byte, and an unknown condition type
// ends after the second, both with status "ok".
TEST(BthciCmdLayout, SetEventFilter)
{
    // Both conditions start at 5, behind the two type bytes, and both take six bytes: a class and
    // its mask with three each, or one address. The auto accept flag of a connection setup filter
    // therefore stands at 11 in either case, and at 5 when the condition is empty.
    const Want cod = {"bthci_cmd.class_of_device", 5, 3, "Class of Device: 0x5a020c"};
    const Want bd = {"bthci_cmd.bd_addr", 5, 6, kBdText};
    // The class mask is printed in decimal while the class itself is hexadecimal. The bytes ff ff
    // ff give 16777215, and 00 00 ff give 0xff0000, which is 16711680. The inquiry rows have no
    // auto accept flag, and the connection rows require one: the last frame ends after its address
    // and is malformed for lack of that single byte.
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

// A count byte comes first and the entries follow without a gap. A stored link key takes 6 + 16 =
// 22 bytes, so the entries start at 4 and 26, and two of them need 1 + 44 = 45 bytes, or 0x2d.
// Completed packets use four bytes for an entry, with the handles at 4, 8 and 12 and the counts
// two bytes behind them.
TEST(BthciCmdLayout, CountedLists)
{
    // The first key has sixteen different bytes, which would reveal a reversed or shifted read.
    // Its text must show the bytes in frame order, unlike the address in front of it, which is
    // reversed. The second key can be uniform, because it only has to prove the offset of the
    // second entry.
    const std::string key1 = " 00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff";
    const std::string key2 = repeat("5a", 16);
    // The count is trusted only as far as bytes exist. A count of 255 with nothing behind it shows
    // the count item and then ends as malformed at the first entry. A count of 0 ends the layout,
    // so the address that follows it in the frame is not shown. In the half-present entry the
    // address survives and the cut key does not.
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
    // The cases look up one item by name and leave its neighbours alone, so a single frame can
    // serve two rows, as the page scan interval and window do. The field nth chooses among items
    // with the same filter name, counted from 0.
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
    // Rounding comes from the six significant digits of %g. The largest clock offset is 32767 *
    // 1.25 = 40958.75 and prints as 40958.8, and the sniff timeout 65535 gives 131069 * 0.625 =
    // 81918.125, printed as 81918.1. Zero has a text of its own for the page, flush and
    // supervision timeouts, while the connection accept timeout prints a plain "0 slots (0 msec)".
    Capture c;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Decoded d = c.hci(k.hex);
        EXPECT_EQ(d.status, "ok");
        const Item* item = d.find(k.field, k.nth);
        // The tree is printed when the field is missing, since a renamed or skipped item looks the
        // same as a wrong lookup otherwise. The ASSERT leaves the test, so later cases are not run
        // after such a failure.
        ASSERT_NE(item, nullptr) << d.tree;
        EXPECT_EQ(item->text, k.text);
    }

    // The timeout follows the handle in the two commands that carry both.
    Decoded d = c.hci("01 28 0c 04 01 00 00 00");
    std::vector<const Item*> params = parameter_items(d);
    // The table above finds the timeout by name and would accept any position. This part adds the
    // order: the handle first and the timeout second, with nothing after them.
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0]->field, "bthci_cmd.connection_handle");
    EXPECT_EQ(params[1]->field, "bthci_cmd.timeout");
}

// All 32 flags are views of one little-endian word, so they share offset 3 and length 4 and differ
// in name, label and value. The bytes 01 00 00 80 give 0x80000001, which tests the two ends of the
// word and catches a reversed byte or bit order.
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
        // The list has one item for each bit whether the bit is set or not, so even the mask 0
        // yields 32 items. The size check also protects the index in the loop below.
        ASSERT_EQ(params.size(), 32u);
        const Item* cmd = command_item(d);
        for (int bit = 0; bit < 32; bit++) {
            SCOPED_TRACE(bit);
            char name[32];
            // The number in the filter name is hexadecimal and starts at 1, one above the bit
            // number. Bit 0 is evt_mask_01, bit 9 is evt_mask_0a and bit 31 is evt_mask_20.
            snprintf(name, sizeof name, "bthci_cmd.evt_mask_%02x", bit + 1);
            EXPECT_EQ(params[bit]->field, name);
            EXPECT_EQ(params[bit]->offset - cmd->offset, 3);
            EXPECT_EQ(params[bit]->length, 4);
            // The shift works on an unsigned value, so bit 31 comes down as a clean 1 without sign
            // bits. The item must hold the extracted 0 or 1 and not the masked word.
            bool set = (k.mask >> bit) & 1;
            EXPECT_EQ(params[bit]->number, set ? 1 : 0);
            // Only the end of the text is searched here, because the labels are padded with blanks
            // to a column and differ from bit to bit. A few complete texts, blanks included,
            // follow after the loop.
            EXPECT_NE(params[bit]->text.find(set ? ": true (0x1)" : ": false (0x0)"), std::string::npos);
        }
    }

    Decoded d = c.hci("01 01 0c 04 ff 1f 00 00");
    EXPECT_EQ(d.find("bthci_cmd.evt_mask_01")->text, "Inquiry Complete                   : true (0x1)");
    // This label has the same number of trailing blanks as the first one but a longer name, so its
    // colon stands three columns further right. EventMaskRowsFollowTheirRule expects the same
    // exception as a length of 38 instead of 35.
    EXPECT_EQ(d.find("bthci_cmd.evt_mask_05")->text, "Disconnect Complete                   : true (0x1)");
    // Bit 31 is the leftmost digit of the line form. Its position among the dots proves that the
    // 32-bit mask of the row and the byte order of the read agree.
    EXPECT_EQ(d.find("bthci_cmd.evt_mask_20")->line,
              "0... .... .... .... .... .... .... .... = Page Scan Repetition Mode Change   : false (0x0)");
    // A mask cut short shows no bit.
    d = c.hci("01 01 0c 04 ff 1f 00");
    EXPECT_EQ(d.status, "malformed");
    // The flags all read the same four bytes, so three bytes are too few even for the low bits
    // that are completely present. The first read already fails and no item is left behind.
    EXPECT_EQ(parameter_items(d).size(), 0u);
}

// ---- the commands of Bluetooth 1.2 to 5.4 ----

// A second address for LE frames: its most significant byte 0xc6 makes it
// random static.
#define LE_BD "11 22 33 44 55 c6"
// The address kind depends on the top two bits of the most significant byte, which is the last one
// in the frame. 0xc6 is 1100 0110, and the leading 11 makes the address random static.
const char* const kLeBdStatic = "BD_ADDR: c6:55:44:33:22:11 (Random static)";

// Keys, hashes and random values are 16 bytes long, and a test fills each with a different byte so
// that two exchanged fields show up in the text. As with repeat, the result starts with a blank
// and can follow another byte string directly.
std::string key16(const char* byte)
{
    return repeat(byte, 16);
}

TEST(BthciCmdLater, LinkControl)
{
    // These 15 bytes are shared by the setup and the accept command. They split into 4 and 4 for
    // the bandwidths, 2 for latency, 2 for the voice setting, 1 for the retransmission effort and
    // 2 for the packet types. Behind a two-byte handle this makes 17 or 0x11 parameter bytes, and
    // behind an address 21 or 0x15.
    const std::string sync_tail = " 40 1f 00 00 40 1f 00 00 0d 00 60 00 02 3f 03";
    // The offsets count from the first byte of the tail and are not valid for a frame until the
    // head size is added. The voice setting 0x0060 is decoded with the same five items as Write
    // Voice Setting: bits 6 and 7 give 1 for 2's complement, bit 5 gives 16 bit samples, and the
    // zero air coding is CVSD.
    const std::vector<Want> sync_items = {
        {"bthci_cmd.tx_bandwidth", 0, 4, "Transmit Bandwidth: 8000"},
        {"bthci_cmd.rx_bandwidth", 4, 4, "Receive Bandwidth: 8000"},
        {"bthci_cmd.max_latency", 8, 2, "Max Latency: 13 ms"},
        {"bthci_cmd.input_coding", 10, 2, "Input Coding: Linear (0)"},
        {"bthci_cmd.input_data_format", 10, 2, "Input Data Format: 2's complement (1)"},
        {"bthci_cmd.input_sample_size", 10, 2, "Input Sample Size: 16 bit (only for Linear PCM) (1)"},
        {"bthci_cmd.lin_pcm_bit_pos", 10, 2, "Linear PCM Bit Pos: 0"},
        {"bthci_cmd.air_coding_format", 10, 2, "Air Coding Format: CVSD (0)"},
        {"bthci_cmd.retransmission_effort", 12, 1,
         "Retransmission Effort: At least one retransmission, optimize for link quality (0x02)"},
        // 0x033f: HV1 to EV5 allowed, 2-EV3 and 3-EV3 allowed (bits clear), 2-EV5 and 3-EV5 not
        {"bthci_cmd.sync_packet_type_hv1", 13, 2, "Packet Type HV1: True"},
        {"bthci_cmd.sync_packet_type_hv2", 13, 2, "Packet Type HV2: True"},
        {"bthci_cmd.sync_packet_type_hv3", 13, 2, "Packet Type HV3: True"},
        {"bthci_cmd.sync_packet_type_ev3", 13, 2, "Packet Type EV3: True"},
        {"bthci_cmd.sync_packet_type_ev4", 13, 2, "Packet Type EV4: True"},
        {"bthci_cmd.sync_packet_type_ev5", 13, 2, "Packet Type EV5: True"},
        {"bthci_cmd.sync_packet_type_2ev3", 13, 2, "Packet Type 2-EV3 may not be used: False"},
        {"bthci_cmd.sync_packet_type_3ev3", 13, 2, "Packet Type 3-EV3 may not be used: False"},
        {"bthci_cmd.sync_packet_type_2ev5", 13, 2, "Packet Type 2-EV5 may not be used: True"},
        {"bthci_cmd.sync_packet_type_3ev5", 13, 2, "Packet Type 3-EV5 may not be used: True"},
    };
    // the synchronous parameters after a handle (offset 5) or an address (offset 9)
    auto after = [&](std::vector<Want> head, int base) {
        // The loop variable is a copy on purpose. Shifting the rows in place would leave
        // sync_items moved after the first call, and the second command, which uses a base of 9
        // instead of 5, would get wrong offsets.
        for (Want w : sync_items) {
            w.offset += base;
            head.push_back(w);
        }
        return head;
    };
    // Field sizes can depend on an earlier byte. The dedicated AMP key takes its size from the
    // length byte at 4, and the key type stands between the two. With a length of 4 and two bytes
    // left the key is malformed, while the three items before it stay. The passkey bytes 40 e2 01
    // 00 are 0x0001e240, shown in decimal as 123456.
    run_layouts({
        {"Create Connection Cancel", "01 08 04 06 " BD, "ok", {{"bthci_cmd.bd_addr", 3, 6, kBdText}}},
        {"Remote Name Request Cancel", "01 1a 04 06 " BD, "ok", {{"bthci_cmd.bd_addr", 3, 6, kBdText}}},
        {"Read Remote Extended Features", "01 1c 04 03 02 00 01", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, "Connection Handle: 0x0002"},
          {"bthci_cmd.page_number", 5, 1, "Page Number: 1"}}},
        {"Read LMP Handle", "01 20 04 02 03 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"Setup Synchronous Connection", "01 28 04 11 01 00" + sync_tail, "ok",
         after({{"bthci_cmd.connection_handle", 3, 2, "Connection Handle: 0x0001"}}, 5)},
        {"Accept Synchronous Connection Request", "01 29 04 15 " BD + sync_tail, "ok",
         after({{"bthci_cmd.bd_addr", 3, 6, kBdText}}, 9)},
        {"Reject Synchronous Connection Request", "01 2a 04 07 " BD " 0d", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText},
          {"bthci_cmd.reason", 9, 1, "Reason: Host Rejected due to limited resources (0x0d)"}}},
        // a frame of a phone's capture
        {"IO Capability Request Reply", "01 2b 04 09 6c 7f 23 30 87 5c 01 00 03", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, "BD_ADDR: 5c:87:30:23:7f:6c"},
          {"bthci_cmd.io_capability", 9, 1, "IO Capability: DisplayYesNo (0x01)"},
          {"bthci_cmd.oob_data_present", 10, 1, "OOB Data Present: OOB authentication data not present (0x00)"},
          {"bthci_cmd.authentication_requirements", 11, 1,
           "Authentication Requirements: MITM Protection Required - Dedicated Bonding (0x03)"}}},
        {"User Confirmation Request Reply", "01 2c 04 06 " BD, "ok", {{"bthci_cmd.bd_addr", 3, 6, kBdText}}},
        {"User Confirmation Request Negative Reply", "01 2d 04 06 " BD, "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText}}},
        {"User Passkey Request Reply", "01 2e 04 0a " BD " 40 e2 01 00", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText}, {"bthci_cmd.numeric_value", 9, 4, "Numeric Value: 123456"}}},
        {"User Passkey Request Negative Reply", "01 2f 04 06 " BD, "ok", {{"bthci_cmd.bd_addr", 3, 6, kBdText}}},
        {"Remote OOB Data Request Reply", "01 30 04 26 " BD + key16("c1") + key16("d2"), "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText},
          {"bthci_cmd.hash_c", 9, 16, "Hash C: c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1"},
          {"bthci_cmd.randomizer_r", 25, 16, "Randomizer R: d2d2d2d2d2d2d2d2d2d2d2d2d2d2d2d2"}}},
        {"Remote OOB Data Request Negative Reply", "01 33 04 06 " BD, "ok", {{"bthci_cmd.bd_addr", 3, 6, kBdText}}},
        {"IO Capability Request Negative Reply", "01 34 04 07 " BD " 18", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText}, {"bthci_cmd.reason", 9, 1, "Reason: Pairing Not Allowed (0x18)"}}},
        {"Create Physical Link", "01 35 04 07 01 04 03 aa bb cc dd", "ok",
         {{"bthci_cmd.physical_link_handle", 3, 1, "Physical Link Handle: 0x01"},
          {"bthci_cmd.dedicated_amp_key_length", 4, 1, "Dedicated AMP Key Length: 4"},
          {"bthci_cmd.dedicated_amp_key_type", 5, 1, "Dedicated AMP Key Type: 0x03"},
          {"bthci_cmd.dedicated_amp_key", 6, 4, "Dedicated AMP Key: aabbccdd"}}},
        {"Create Physical Link, key longer than the bytes", "01 35 04 05 01 04 03 aa bb", "malformed",
         {{"bthci_cmd.physical_link_handle", 3, 1, nullptr},
          {"bthci_cmd.dedicated_amp_key_length", 4, 1, nullptr},
          {"bthci_cmd.dedicated_amp_key_type", 5, 1, nullptr}}},
        {"Disconnect Physical Link", "01 37 04 02 01 13", "ok",
         {{"bthci_cmd.physical_link_handle", 3, 1, nullptr}, {"bthci_cmd.reason", 4, 1, nullptr}}},
        {"Disconnect Logical Link", "01 3a 04 02 05 00", "ok",
         {{"bthci_cmd.logical_link_handle", 3, 2, "Logical Link Handle: 0x0005"}}},
        {"Truncated Page", "01 3f 04 09 " BD " 01 10 80", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText},
          {"bthci_cmd.page_scan_repetition_mode", 9, 1, "Page Scan Repetition Mode: R1 (0x01)"},
          {"bthci_cmd.clock_offset", 10, 2, "Clock Offset: 0x0010 (20 ms)"},
          {"bthci_cmd.clock_offset_valid", 10, 2, "Clock_Offset_Valid_Flag: true (1)"}}},
        {"Set Connectionless Peripheral Broadcast", "01 41 04 0b 01 01 00 08 00 20 00 40 00 00 20", "ok",
         {{"bthci_cmd.enable", 3, 1, "Enable: Enabled (0x01)"},
          {"bthci_cmd.lt_addr", 4, 1, "LT_ADDR: 0x01"},
          {"bthci_cmd.lpo_allowed", 5, 1, "LPO Allowed: false (0x00)"},
          {"bthci_cmd.cpb_packet_type", 6, 2, "Packet Type: 0x0008"},
          {"bthci_cmd.interval_min", 8, 2, "Interval Min: 32 slots (20 msec)"},
          {"bthci_cmd.interval_max", 10, 2, "Interval Max: 64 slots (40 msec)"},
          {"bthci_cmd.supervision_timeout", 12, 2, "Supervision Timeout: 8192 slots (5120 msec)"}}},
        {"Receive Synchronization Train", "01 44 04 0c " BD " 00 20 12 00 00 08", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText},
          {"bthci_cmd.sync_scan_timeout", 9, 2, "Sync Scan Timeout: 8192 slots (5120 msec)"},
          {"bthci_cmd.sync_scan_window", 11, 2, "Sync Scan Window: 18 slots (11.25 msec)"},
          {"bthci_cmd.sync_scan_interval", 13, 2, "Sync Scan Interval: 2048 slots (1280 msec)"}}},
        {"Remote OOB Extended Data Request Reply",
         "01 45 04 46 " BD + key16("c1") + key16("d2") + key16("e3") + key16("f4"), "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText},
          {"bthci_cmd.hash_c", 9, 16, nullptr},
          {"bthci_cmd.randomizer_r", 25, 16, nullptr},
          {"bthci_cmd.hash_c_256", 41, 16, "Hash C (P-256): e3e3e3e3e3e3e3e3e3e3e3e3e3e3e3e3"},
          {"bthci_cmd.randomizer_r_256", 57, 16, "Randomizer R (P-256): f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4"}}},
        {"Start Synchronization Train with stray bytes", "01 43 04 01 aa", "ok",
         {{"bthci_cmd.params", 3, 1, "Command Parameter"}}},
    });
}

// The two extended flow specifications of the AMP logical link commands,
// each with its items beneath it.
TEST(BthciCmdLater, ExtendedFlowSpecifications)
{
    // One specification has 16 bytes: identifier, service type, a two-byte SDU size and three
    // four-byte values. The bytes 9c 02 give 0x029c, which is 668. The two strings differ in all
    // their fields, so a decoder that read the first block twice would fail on the receive side.
    const std::string tx = " 01 01 9c 02 10 27 00 00 20 4e 00 00 ff ff ff ff";
    const std::string rx = " 02 02 40 00 e8 03 00 00 64 00 00 00 00 00 00 00";
    struct {
        const char* hex_head;
        // Offset of the transmit specification. It is 4 behind a one-byte physical link handle and
        // 5 behind a two-byte logical link handle, and the receive specification follows 16 bytes
        // later. The test also derives the expected name of the handle field from this number.
        int first;
    } cases[] = {
        {"01 38 04 21 05", 4}, // Create Logical Link: the physical link handle first
        {"01 39 04 21 05", 4}, // Accept Logical Link
        {"01 3c 04 22 05 00", 5}, // Flow Specification Modify: the logical link handle first
    };
    Capture c;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.hex_head);
        Decoded d = c.hci(k.hex_head + tx + rx);
        EXPECT_EQ(d.status, "ok");
        std::vector<const Item*> params = parameter_items(d);
        // The twelve values are not direct children of the command. Three items stand at this
        // level, the handle and two subtrees, so expect_parameters cannot cover this layout and
        // the children are read by hand below.
        ASSERT_EQ(params.size(), 3u) << d.tree;
        const Item* cmd = command_item(d);
        EXPECT_EQ(params[0]->field, k.first == 4 ? "bthci_cmd.physical_link_handle" : "bthci_cmd.logical_link_handle");
        const Item* tx_item = params[1];
        const Item* rx_item = params[2];
        EXPECT_EQ(tx_item->field, "bthci_cmd.tx_flow_spec");
        EXPECT_EQ(tx_item->offset - cmd->offset, k.first);
        EXPECT_EQ(rx_item->field, "bthci_cmd.rx_flow_spec");
        EXPECT_EQ(rx_item->offset - cmd->offset, k.first + 16);

        std::vector<const Item*> items = d.children(tx_item);
        ASSERT_EQ(items.size(), 6u);
        EXPECT_EQ(items[0]->text, "Identifier: 0x01");
        EXPECT_EQ(items[1]->text, "Service Type: Best Effort (0x01)");
        EXPECT_EQ(items[2]->text, "Maximum SDU Size: 668");
        EXPECT_EQ(items[3]->text, "SDU Inter-arrival Time: 10000");
        EXPECT_EQ(items[4]->text, "Access Latency: 20000");
        EXPECT_EQ(items[5]->text, "Flush Timeout: 4294967295");
        // Positions inside one specification: two single bytes, one word and three four-byte
        // values. With a physical link handle the last item stands at 4 + 12 = 16, and the same
        // item of the receive block at 4 + 28 = 32.
        const int at[] = {0, 1, 2, 4, 8, 12};
        for (size_t i = 0; i < items.size(); i++)
            EXPECT_EQ(items[i]->offset - cmd->offset, k.first + at[i]);
        items = d.children(rx_item);
        // The child list is reused for the second subtree, so its size has to be checked again
        // before it is indexed. The zero flush timeout contrasts with the 4294967295 of the first
        // block.
        ASSERT_EQ(items.size(), 6u);
        EXPECT_EQ(items[1]->text, "Service Type: Guaranteed (0x02)");
        EXPECT_EQ(items[5]->text, "Flush Timeout: 0");
        EXPECT_EQ(items[5]->offset - cmd->offset, k.first + 28);
    }
}

// The 59 parameter bytes of the enhanced synchronous connection: mSBC on the
// air, linear PCM from the host over HCI.
TEST(BthciCmdLater, EnhancedSetupSynchronousConnection)
{
    // The string starts without a blank, because it is appended to a frame head that ends with
    // one. Its first five characters are the handle "01 00", and the accept case depends on that
    // when it cuts them off.
    const std::string params = "01 00 40 1f 00 00 40 1f 00 00 05 00 00 00 00 05 00 00 00 00 3c 00 3c 00"
                               " 00 7d 00 00 00 7d 00 00 04 00 00 00 00 04 00 00 00 00 10 00 10 00"
                               " 02 02 00 00 00 00 10 10 0d 00 88 03 02";
    // Four codec descriptions occur in this layout, and each takes five bytes: a format byte, a
    // two-byte company identifier and a two-byte codec identifier. The last two use the same
    // filter names all four times, so the offsets 14, 19, 36 and 41 tell the company items apart.
    // Those items leave their text unchecked and state just the place and the length.
    std::vector<Want> want = {
        {"bthci_cmd.connection_handle", 3, 2, "Connection Handle: 0x0001"},
        {"bthci_cmd.tx_bandwidth", 5, 4, "Transmit Bandwidth: 8000"},
        {"bthci_cmd.rx_bandwidth", 9, 4, "Receive Bandwidth: 8000"},
        {"bthci_cmd.tx_coding_format", 13, 1, "Transmit Coding Format: mSBC (0x05)"},
        {"bthci_cmd.company_id", 14, 2, nullptr},
        {"bthci_cmd.vendor_codec_id", 16, 2, "Vendor Codec ID: 0x0000"},
        {"bthci_cmd.rx_coding_format", 18, 1, "Receive Coding Format: mSBC (0x05)"},
        {"bthci_cmd.company_id", 19, 2, nullptr},
        {"bthci_cmd.vendor_codec_id", 21, 2, nullptr},
        {"bthci_cmd.tx_codec_frame_size", 23, 2, "Transmit Codec Frame Size: 60"},
        {"bthci_cmd.rx_codec_frame_size", 25, 2, "Receive Codec Frame Size: 60"},
        {"bthci_cmd.input_bandwidth", 27, 4, "Input Bandwidth: 32000"},
        {"bthci_cmd.output_bandwidth", 31, 4, "Output Bandwidth: 32000"},
        {"bthci_cmd.input_coding_format", 35, 1, "Input Coding Format: Linear PCM (0x04)"},
        {"bthci_cmd.company_id", 36, 2, nullptr},
        {"bthci_cmd.vendor_codec_id", 38, 2, nullptr},
        {"bthci_cmd.output_coding_format", 40, 1, "Output Coding Format: Linear PCM (0x04)"},
        {"bthci_cmd.company_id", 41, 2, nullptr},
        {"bthci_cmd.vendor_codec_id", 43, 2, nullptr},
        {"bthci_cmd.input_coded_data_size", 45, 2, "Input Coded Data Size: 16"},
        {"bthci_cmd.output_coded_data_size", 47, 2, "Output Coded Data Size: 16"},
        {"bthci_cmd.input_pcm_data_format", 49, 1, "Input PCM Data Format: 2's complement (0x02)"},
        {"bthci_cmd.output_pcm_data_format", 50, 1, "Output PCM Data Format: 2's complement (0x02)"},
        {"bthci_cmd.input_pcm_sample_payload_msb_position", 51, 1, "Input PCM Sample Payload MSB Position: 0"},
        {"bthci_cmd.output_pcm_sample_payload_msb_position", 52, 1, nullptr},
        {"bthci_cmd.input_data_path", 53, 1, "Input Data Path: HCI (0x00)"},
        {"bthci_cmd.output_data_path", 54, 1, "Output Data Path: HCI (0x00)"},
        {"bthci_cmd.input_transport_unit_size", 55, 1, "Input Transport Unit Size: 16"},
        {"bthci_cmd.output_transport_unit_size", 56, 1, "Output Transport Unit Size: 16"},
        {"bthci_cmd.max_latency", 57, 2, "Max Latency: 13 ms"},
    };
    // 0x0388: EV3 allowed, 3-EV3, 2-EV5 and 3-EV5 not
    const char* bits[] = {"hv1", "hv2", "hv3", "ev3", "ev4", "ev5", "2ev3", "3ev3", "2ev5", "3ev5"};
    // The vector owns the composed names, since a Want holds nothing but a pointer. It must stay
    // alive until run_layouts has returned.
    std::vector<std::string> names;
    for (const char* bit : bits)
        names.push_back(std::string("bthci_cmd.sync_packet_type_") + bit);
    // The pointers are taken in a second loop, after the vector has reached its final size. Taking
    // them while names are still being added would leave dangling pointers whenever the vector
    // grows and moves its strings, above all the short ones that are stored inside the string
    // object.
    for (const std::string& name : names)
        want.push_back({name.c_str(), 59, 2, nullptr});
    // Effort comes last here, at 61, behind the packet types at 59. The plain synchronous commands
    // have the two the other way round, so the rows of that test cannot be reused.
    want.push_back({"bthci_cmd.retransmission_effort", 61, 1, nullptr});

    std::vector<LayoutCase> cases = {{"Enhanced Setup Synchronous Connection", "01 3d 04 3b " + params, "ok", want}};
    // the accepting side: an address instead of the handle, every later offset four further
    std::vector<Want> accept = want;
    // The address has six bytes where the handle had two. All following offsets therefore grow by
    // four, and the parameter length rises from 59 or 0x3b to 63 or 0x3f. The copy has to be made
    // before the first row is replaced, because the setup case keeps the original list.
    accept[0] = {"bthci_cmd.bd_addr", 3, 6, kBdText};
    for (size_t i = 1; i < accept.size(); i++)
        accept[i].offset += 4;
    // substr(5) removes the handle "01 00" and leaves the blank in front of the next byte, which
    // then separates it from the address.
    cases.push_back({"Enhanced Accept Synchronous Connection Request", "01 3e 04 3f " BD + params.substr(5), "ok",
                     accept});
    run_layouts(cases);

    Capture c;
    Decoded d = c.hci("01 3d 04 3b " + params);
    EXPECT_EQ(d.info, "-> Enhanced Setup Synchronous Connection");
    // The table above leaves the flag texts unchecked, so three values are read here. 0x0388 has
    // bits 3, 7, 8 and 9 set. The flag of EV3 is bit 3, that of 2-EV3 is bit 6, which is clear,
    // and that of 3-EV5 is bit 9.
    EXPECT_EQ(d.find("bthci_cmd.sync_packet_type_ev3")->number, 1);
    EXPECT_EQ(d.find("bthci_cmd.sync_packet_type_2ev3")->number, 0);
    EXPECT_EQ(d.find("bthci_cmd.sync_packet_type_3ev5")->number, 1);
}

// The name bthci_cmd.max_latency serves several commands, and the unit depends on the command.
// Sniff Subrating counts slots, so b0 04 is 1200 and prints as 1200 * 0.625 = 750 msec. The
// synchronous commands print the same field as plain milliseconds, and the LE connection commands
// print a bare number.
TEST(BthciCmdLater, LinkPolicy)
{
    // Write Default Link Policy Settings shares its four flags with Write Link Policy Settings,
    // but has no handle in front, so they move from offset 5 to 3. The read command takes no
    // parameters at all, and the stray byte behind it falls back to the raw item.
    run_layouts({
        // a frame of a phone's capture: role switch, hold and sniff allowed
        {"Write Default Link Policy Settings", "01 0f 08 02 07 00", "ok",
         {{"bthci_cmd.link_policy_switch", 3, 2, "Enable Master Slave Switch: true (1)"},
          {"bthci_cmd.link_policy_hold", 3, 2, "Enable Hold Mode: true (1)"},
          {"bthci_cmd.link_policy_sniff", 3, 2, "Enable Sniff Mode: true (1)"},
          {"bthci_cmd.link_policy_park", 3, 2, "Enable Park Mode: false (0)"}}},
        {"Flow Specification", "01 10 08 15 01 00 00 01 01 40 1f 00 00 00 04 00 00 80 3e 00 00 10 27 00 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.flags", 5, 1, "Flags: 0x00"},
          {"bthci_cmd.flow_direction", 6, 1, "Flow Direction: Incoming Flow (0x01)"},
          {"bthci_cmd.service_type", 7, 1, "Service Type: Best Effort (0x01)"},
          {"bthci_cmd.token_rate", 8, 4, "Available Token Rate: 8000"},
          {"bthci_cmd.token_bucket_size", 12, 4, "Token Bucket Size: 1024"},
          {"bthci_cmd.peak_bandwidth", 16, 4, "Peak Bandwidth: 16000"},
          {"bthci_cmd.access_latency", 20, 4, "Access Latency: 10000"}}},
        // a frame of a headset's capture
        {"Sniff Subrating", "01 11 08 08 32 00 b0 04 02 00 02 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, "Connection Handle: 0x0032"},
          {"bthci_cmd.max_latency", 5, 2, "Max Latency: 1200 slots (750 msec)"},
          {"bthci_cmd.min_remote_timeout", 7, 2, "Min Remote Timeout: 2 slots (1.25 msec)"},
          {"bthci_cmd.min_local_timeout", 9, 2, "Min Local Timeout: 2 slots (1.25 msec)"}}},
        {"Read Default Link Policy Settings with stray bytes", "01 0e 08 01 aa", "ok",
         {{"bthci_cmd.params", 3, 1, "Command Parameter"}}},
    });
}

// Several fields are signed, and the rows contain a negative value for them: fc is -4 dBm in one
// byte, and f6 ff is -10 in a word for the frame and MWS offsets. Read as unsigned they would
// print 252 and 65526. The location domain has two letters' bytes, 47 42, but is shown as the
// little-endian number 0x4247.
TEST(BthciCmdLater, HostControllerAndBaseband)
{
    // Time units change from field to field. The accept timeout 0x1f00 is 7936 slots of 0.625
    // msec, or 4960 msec, the authenticated payload timeout 3000 counts in steps of 10 ms, and the
    // ecosystem interval 6 in steps of 1.25 ms. Two layouts repeat their entries by a count:
    // periods with three bytes and scan frequencies with two words.
    run_layouts({
        {"Set AFH Host Channel Classification", "01 3f 0c 0a ff ff ff ff ff ff ff ff ff 7f", "ok",
         {{"bthci_cmd.channel_map", 3, 10, "Channel Map: ffffffffffffffffff7f"}}},
        {"Write Inquiry Scan Type", "01 43 0c 01 01", "ok",
         {{"bthci_cmd.scan_type", 3, 1, "Scan Type: Interlaced Scan (0x01)"}}},
        {"Write Inquiry Mode", "01 45 0c 01 02", "ok",
         {{"bthci_cmd.inquiry_mode", 3, 1,
           "Inquiry Mode: Inquiry Result with RSSI or Extended Inquiry Result (0x02)"}}},
        {"Write Page Scan Type", "01 47 0c 01 00", "ok",
         {{"bthci_cmd.scan_type", 3, 1, "Scan Type: Standard Scan (0x00)"}}},
        {"Write AFH Channel Assessment Mode", "01 49 0c 01 01", "ok",
         {{"bthci_cmd.afh_channel_assessment_mode", 3, 1, "AFH Channel Assessment Mode: enabled (0x01)"}}},
        {"Refresh Encryption Key", "01 53 0c 02 0b 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, "Connection Handle: 0x000b"}}},
        {"Write Simple Pairing Mode", "01 56 0c 01 01", "ok",
         {{"bthci_cmd.simple_pairing_mode", 3, 1, "Simple Pairing Mode: enabled (0x01)"}}},
        {"Write Inquiry Transmit Power Level", "01 59 0c 01 fc", "ok",
         {{"bthci_cmd.tx_power", 3, 1, "TX Power: -4 dBm"}}},
        {"Write Default Erroneous Data Reporting", "01 5b 0c 01 00", "ok",
         {{"bthci_cmd.erroneous_data_reporting", 3, 1, "Erroneous Data Reporting: disabled (0x00)"}}},
        {"Enhanced Flush", "01 5f 0c 03 01 00 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.enhanced_flush_packet_type", 5, 1, "Packet Type: Automatically flushable only (0x00)"}}},
        {"Send Keypress Notification", "01 60 0c 07 " BD " 01", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, kBdText},
          {"bthci_cmd.notification_type", 9, 1, "Notification Type: Passkey digit entered (0x01)"}}},
        {"Write Logical Link Accept Timeout", "01 62 0c 02 00 1f", "ok",
         {{"bthci_cmd.logical_link_accept_timeout", 3, 2,
           "Logical Link Accept Timeout: 7936 slots (4960 msec)"}}},
        {"Write Location Data", "01 65 0c 05 01 47 42 20 00", "ok",
         {{"bthci_cmd.location_domain_aware", 3, 1, "Location Domain Aware: true (0x01)"},
          {"bthci_cmd.location_domain", 4, 2, "Location Domain: 0x4247"},
          {"bthci_cmd.location_domain_options", 6, 1, "Location Domain Options: 0x20"},
          {"bthci_cmd.location_options", 7, 1, "Location Options: 0x00"}}},
        {"Write Flow Control Mode", "01 67 0c 01 01", "ok",
         {{"bthci_cmd.flow_control_mode", 3, 1, "Flow Control Mode: Data block based (0x01)"}}},
        {"Read Enhanced Transmit Power Level", "01 68 0c 03 01 00 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.power_level_type", 5, 1, "Type: Read Current Transmission Power Level (0x00)"}}},
        {"Write Best Effort Flush Timeout", "01 6a 0c 06 05 00 10 27 00 00", "ok",
         {{"bthci_cmd.logical_link_handle", 3, 2, nullptr},
          {"bthci_cmd.best_effort_flush_timeout", 5, 4, "Best Effort Flush Timeout: 10000"}}},
        // a frame of a phone's capture
        {"Write LE Host Support", "01 6d 0c 02 01 01", "ok",
         {{"bthci_cmd.le_supported_host", 3, 1, "LE Supported Host: true (0x01)"},
          {"bthci_cmd.simultaneous_le_host", 4, 1, "Simultaneous LE Host: true (0x01)"}}},
        {"Set External Frame Configuration", "01 6f 0c 0d 88 13 f6 ff 05 00 02 c4 09 00 c4 09 01", "ok",
         {{"bthci_cmd.frame_duration", 3, 2, "Frame Duration: 5000"},
          {"bthci_cmd.frame_sync_assert_offset", 5, 2, "Frame Sync Assert Offset: -10"},
          {"bthci_cmd.frame_sync_assert_jitter", 7, 2, "Frame Sync Assert Jitter: 5"},
          {"bthci_cmd.num_periods", 9, 1, "Number of Periods: 2"},
          {"bthci_cmd.period_duration", 10, 2, "Period Duration: 2500"},
          {"bthci_cmd.period_type", 12, 1, "Period Type: Downlink (0x00)"},
          {"bthci_cmd.period_duration", 13, 2, nullptr},
          {"bthci_cmd.period_type", 15, 1, "Period Type: Uplink (0x01)"}}},
        {"Set MWS Signaling", "01 70 0c 1e f6 ff 05 00 0a 00 05 00" + repeat("00", 22), "ok",
         {{"bthci_cmd.mws_rx_assert_offset", 3, 2, "MWS RX Assert Offset: -10"},
          {"bthci_cmd.mws_rx_assert_jitter", 5, 2, "MWS RX Assert Jitter: 5"},
          {"bthci_cmd.mws_rx_deassert_offset", 7, 2, "MWS RX Deassert Offset: 10"},
          {"bthci_cmd.mws_rx_deassert_jitter", 9, 2, nullptr},
          {"bthci_cmd.mws_tx_assert_offset", 11, 2, nullptr},
          {"bthci_cmd.mws_tx_assert_jitter", 13, 2, nullptr},
          {"bthci_cmd.mws_tx_deassert_offset", 15, 2, nullptr},
          {"bthci_cmd.mws_tx_deassert_jitter", 17, 2, nullptr},
          {"bthci_cmd.mws_pattern_assert_offset", 19, 2, nullptr},
          {"bthci_cmd.mws_pattern_assert_jitter", 21, 2, nullptr},
          {"bthci_cmd.mws_inactivity_duration_assert_offset", 23, 2, nullptr},
          {"bthci_cmd.mws_inactivity_duration_assert_jitter", 25, 2, nullptr},
          {"bthci_cmd.mws_scan_frequency_assert_offset", 27, 2, nullptr},
          {"bthci_cmd.mws_scan_frequency_assert_jitter", 29, 2, nullptr},
          {"bthci_cmd.mws_priority_assert_offset_request", 31, 2, "MWS Priority Assert Offset Request: 0"}}},
        {"Set MWS Transport Layer", "01 71 0c 09 01 00 c2 01 00 00 c2 01 00", "ok",
         {{"bthci_cmd.transport_layer", 3, 1, "Transport Layer: 0x01"},
          {"bthci_cmd.to_mws_baud_rate", 4, 4, "To MWS Baud Rate: 115200"},
          {"bthci_cmd.from_mws_baud_rate", 8, 4, "From MWS Baud Rate: 115200"}}},
        {"Set MWS Scan Frequency Table", "01 72 0c 09 02 10 09 20 09 30 09 40 09", "ok",
         {{"bthci_cmd.num_scan_frequencies", 3, 1, "Number of Scan Frequencies: 2"},
          {"bthci_cmd.scan_frequency_low", 4, 2, "Scan Frequency Low: 2320"},
          {"bthci_cmd.scan_frequency_high", 6, 2, "Scan Frequency High: 2336"},
          {"bthci_cmd.scan_frequency_low", 8, 2, "Scan Frequency Low: 2352"},
          {"bthci_cmd.scan_frequency_high", 10, 2, "Scan Frequency High: 2368"}}},
        {"Set Connectionless Peripheral Broadcast Data", "01 76 0c 05 01 03 02 aa bb", "ok",
         {{"bthci_cmd.lt_addr", 3, 1, nullptr},
          {"bthci_cmd.fragment", 4, 1, "Fragment: Unfragmented (0x03)"},
          {"bthci_cmd.data_length", 5, 1, "Data Length: 2"},
          {"bthci_cmd.data", 6, 2, "Data: aabb"}}},
        {"Write Synchronization Train Parameters", "01 78 0c 09 80 00 00 01 00 00 02 00 07", "ok",
         {{"bthci_cmd.interval_min", 3, 2, "Interval Min: 128 slots (80 msec)"},
          {"bthci_cmd.interval_max", 5, 2, "Interval Max: 256 slots (160 msec)"},
          {"bthci_cmd.sync_train_timeout", 7, 4, "Synchronization Train Timeout: 131072"},
          {"bthci_cmd.sync_train_service_data", 11, 1, "Service Data: 0x07"}}},
        // a frame of a phone's capture
        {"Write Secure Connections Host Support", "01 7a 0c 01 01", "ok",
         {{"bthci_cmd.secure_connections_host_support", 3, 1, "Secure Connections Host Support: enabled (0x01)"}}},
        {"Write Authenticated Payload Timeout", "01 7c 0c 04 01 00 b8 0b", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.authenticated_payload_timeout", 5, 2, "Authenticated Payload Timeout: 3000 (30000 ms)"}}},
        {"Write Extended Page Timeout", "01 7f 0c 02 00 10", "ok",
         {{"bthci_cmd.extended_page_timeout", 3, 2, "Extended Page Timeout: 4096 slots (2560 msec)"}}},
        {"Set Ecosystem Base Interval", "01 82 0c 02 06 00", "ok",
         {{"bthci_cmd.ecosystem_base_interval", 3, 2, "Ecosystem Base Interval: 6 (7.5 ms)"}}},
        {"Configure Data Path", "01 83 0c 05 01 01 02 aa bb", "ok",
         {{"bthci_cmd.data_path_direction", 3, 1, "Data Path Direction: Output (Controller to Host) (0x01)"},
          {"bthci_cmd.data_path_id", 4, 1, "Data Path ID: Unknown (0x01)"},
          {"bthci_cmd.vendor_specific_config_length", 5, 1, "Vendor-Specific Config Length: 2"},
          {"bthci_cmd.vendor_specific_config", 6, 2, "Vendor-Specific Config: aabb"}}},
        {"Set Min Encryption Key Size", "01 84 0c 01 07", "ok",
         {{"bthci_cmd.min_encryption_key_size", 3, 1, "Min Encryption Key Size: 7"}}},
    });
}

// Set Event Mask: the first 32 bits as before; with eight parameter bytes the
// named bits of the upper half follow.
TEST(BthciCmdLater, EventMaskUpperHalf)
{
    // The list has gaps, because only named bits get an item: 35 to 42, 54, 57, 62 and 63 are
    // absent. The index in this table is therefore not the bit number, and the bit has to be
    // stored next to its label.
    struct {
        int bit;
        const char* label;
    } upper[] = {
        {32, "Flow Specification Complete"},
        {33, "Inquiry Result with RSSI"},
        {34, "Read Remote Extended Features Complete"},
        {43, "Synchronous Connection Complete"},
        {44, "Synchronous Connection Changed"},
        {45, "Sniff Subrating"},
        {46, "Extended Inquiry Result"},
        {47, "Encryption Key Refresh Complete"},
        {48, "IO Capability Request"},
        {49, "IO Capability Response"},
        {50, "User Confirmation Request"},
        {51, "User Passkey Request"},
        {52, "Remote OOB Data Request"},
        {53, "Simple Pairing Complete"},
        {55, "Link Supervision Timeout Changed"},
        {56, "Enhanced Flush Complete"},
        {58, "User Passkey Notification"},
        {59, "Keypress Notification"},
        {60, "Remote Host Supported Features Notification"},
        {61, "LE Meta"},
    };
    // 0x1dbff807fffbffff: every named upper bit but LE Meta
    Capture c;
    // The bytes are the mask in little-endian order. Byte 1d, the last one, covers bits 56 to 63
    // and is 0001 1101, which sets 56, 58, 59 and 60 and leaves 61 clear. One named bit is thus
    // false, and a decoder that printed true throughout would fail.
    Decoded d = c.hci("01 01 0c 08 ff ff fb ff 07 f8 bf 1d");
    EXPECT_EQ(d.status, "ok");
    std::vector<const Item*> params = parameter_items(d);
    // The lower 32 items come first and the named upper bits follow in ascending order. The upper
    // half starts at index 32, right behind evt_mask_20.
    ASSERT_EQ(params.size(), 32u + std::size(upper));
    EXPECT_EQ(params[31]->field, "bthci_cmd.evt_mask_20");
    const Item* cmd = command_item(d);
    for (size_t i = 0; i < std::size(upper); i++) {
        const Item* item = params[32 + i];
        SCOPED_TRACE(upper[i].label);
        char name[32];
        // The naming rule of the lower half goes on without a break: bit 32 is evt_mask_21 and bit
        // 61 is evt_mask_3e.
        snprintf(name, sizeof name, "bthci_cmd.evt_mask_%02x", upper[i].bit + 1);
        EXPECT_EQ(item->field, name);
        // The mask is read as two separate words. The upper items cover the four bytes from 7, so
        // bit 32 of the whole mask is bit 0 of the word there.
        EXPECT_EQ(item->offset - cmd->offset, 7);
        EXPECT_EQ(item->length, 4);
        bool set = upper[i].bit != 61;
        // These labels have no padding, so the whole text can be compared, unlike those of the
        // lower 32 bits.
        EXPECT_EQ(item->text, std::string(upper[i].label) + (set ? ": true (0x1)" : ": false (0x0)"));
    }

    // four bytes: the first half alone, as before; five to seven: the same
    for (const char* hex : {"01 01 0c 04 ff ff fb ff", "01 01 0c 07 ff ff fb ff 07 f8 bf"}) {
        SCOPED_TRACE(hex);
        d = c.hci(hex);
        EXPECT_EQ(d.status, "ok");
        // The length byte selects the form. Below eight the upper half is not attempted, and the
        // three extra bytes of the second frame give no item and no error.
        EXPECT_EQ(parameter_items(d).size(), 32u);
    }
    // eight announced, seven present: the upper half is cut
    d = c.hci("01 01 0c 08 ff ff fb ff 07 f8 bf");
    // With eight announced the upper word is attempted and finds three bytes. The frame is
    // malformed, but the 32 items of the lower word were complete before that and must remain.
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(parameter_items(d).size(), 32u);
}

// The named bits of a mask: field prefix, first bit's offset, and labels by bit.
void expect_mask_bits(const Decoded& d, const char* prefix, const std::vector<const char*>& labels, uint64_t mask)
{
    const Item* cmd = command_item(d);
    ASSERT_NE(cmd, nullptr);
    std::vector<const Item*> params = parameter_items(d);
    // The position of a label is its bit number, so the list must run from bit 0 without a gap and
    // have one entry for each expected item. This suits the two masks tested below and not the
    // upper half of Set Event Mask, where some bits have no name.
    ASSERT_EQ(params.size(), labels.size()) << d.tree;
    for (size_t bit = 0; bit < labels.size(); bit++) {
        SCOPED_TRACE(labels[bit]);
        char name[40];
        // The z in the format matches the size_t argument. The number is hexadecimal and one above
        // the bit, so with the prefix "le_evt_mask" bit 40 gives le_evt_mask_29.
        snprintf(name, sizeof name, "bthci_cmd.%s_%02zx", prefix, bit + 1);
        EXPECT_EQ(params[bit]->field, name);
        // The eight bytes are decoded as two words, at 3 for bits 0 to 31 and at 7 for the rest.
        // The 41 LE labels cross that border, while the 26 labels of page 2 stay within the first
        // word.
        EXPECT_EQ(params[bit]->offset - cmd->offset, bit < 32 ? 3 : 7);
        // The mask is 64 bits wide so that the shift is defined for the bits above 31.
        bool set = (mask >> bit) & 1;
        EXPECT_EQ(params[bit]->text, std::string(labels[bit]) + (set ? ": true (0x1)" : ": false (0x0)"));
    }
}

TEST(BthciCmdLater, EventMaskPage2AndLeEventMask)
{
    // The set bits are chosen to be few and uneven, so a table shifted by one row cannot pass. In
    // the first frame the bytes 80 02 at the third and fourth place of the mask give 0x02800000,
    // which is bits 23 and 25.
    Capture c;
    // bits 23 (Authenticated Payload Timeout Expired) and 25 (Encryption Change [v2])
    Decoded d = c.hci("01 63 0c 08 00 00 80 02 00 00 00 00");
    EXPECT_EQ(d.info, "-> Set Event Mask Page 2");
    expect_mask_bits(d, "evt_mask2",
                     {"Physical Link Complete", "Channel Selected", "Disconnection Physical Link Complete",
                      "Physical Link Loss Early Warning", "Physical Link Recovery", "Logical Link Complete",
                      "Disconnection Logical Link Complete", "Flow Specification Modify Complete",
                      "Number of Completed Data Blocks", "AMP Start Test", "AMP Test End", "AMP Receiver Report",
                      "Short Range Mode Change Complete", "AMP Status Change", "Triggered Clock Capture",
                      "Synchronization Train Complete", "Synchronization Train Received",
                      "Connectionless Peripheral Broadcast Receive", "Connectionless Peripheral Broadcast Timeout",
                      "Truncated Page Complete", "Peripheral Page Response Timeout",
                      "Connectionless Peripheral Broadcast Channel Map Change", "Inquiry Response Notification",
                      "Authenticated Payload Timeout Expired", "SAM Status Change", "Encryption Change [v2]"},
                     (1u << 23) | (1u << 25));

    // 0x000001000000091f: bits 0 to 4, 8, 11 and 40
    d = c.hci("01 01 20 08 1f 09 00 00 00 01 00 00");
    EXPECT_EQ(d.info, "-> LE Set Event Mask");
    expect_mask_bits(
        d, "le_evt_mask",
        {"LE Connection Complete", "LE Advertising Report", "LE Connection Update Complete",
         "LE Read Remote Features Complete", "LE Long Term Key Request", "LE Remote Connection Parameter Request",
         "LE Data Length Change", "LE Read Local P-256 Public Key Complete", "LE Generate DHKey Complete",
         "LE Enhanced Connection Complete [v1]", "LE Directed Advertising Report", "LE PHY Update Complete",
         "LE Extended Advertising Report", "LE Periodic Advertising Sync Established [v1]",
         "LE Periodic Advertising Report [v1]", "LE Periodic Advertising Sync Lost", "LE Scan Timeout",
         "LE Advertising Set Terminated", "LE Scan Request Received", "LE Channel Selection Algorithm",
         "LE Connectionless IQ Report", "LE Connection IQ Report", "LE CTE Request Failed",
         "LE Periodic Advertising Sync Transfer Received [v1]", "LE CIS Established", "LE CIS Request",
         "LE Create BIG Complete", "LE Terminate BIG Complete", "LE BIG Sync Established", "LE BIG Sync Lost",
         "LE Request Peer SCA Complete", "LE Path Loss Threshold", "LE Transmit Power Reporting",
         "LE BIGInfo Advertising Report", "LE Subrate Change", "LE Periodic Advertising Sync Established [v2]",
         "LE Periodic Advertising Report [v2]", "LE Periodic Advertising Sync Transfer Received [v2]",
         "LE Periodic Advertising Subevent Data Request", "LE Periodic Advertising Response Report",
         "LE Enhanced Connection Complete [v2]"},
        0x000001000000091FULL);
}

// Some items here take their size from a byte or word before them. The controller delay command
// announces a configuration of 2 bytes at 10 and shows 0201 from 11 on. The bytes stay in frame
// order, because such a block has no number format, while the AMP lengths are ordinary
// little-endian words: f8 00 is 248.
TEST(BthciCmdLater, InformationalStatusAndTesting)
{
    run_layouts({
        // a frame of a phone's capture
        {"Read Local Extended Features", "01 04 10 01 01", "ok", {{"bthci_cmd.page_number", 3, 1, "Page Number: 1"}}},
        {"Read Local Supported Codec Capabilities", "01 0e 10 07 06 00 00 00 00 02 01", "ok",
         {{"bthci_cmd.coding_format", 3, 1, "Coding Format: LC3 (0x06)"},
          {"bthci_cmd.company_id", 4, 2, nullptr},
          {"bthci_cmd.vendor_codec_id", 6, 2, nullptr},
          {"bthci_cmd.logical_transport_type", 8, 1, "Logical Transport Type: LE CIS (0x02)"},
          {"bthci_cmd.direction", 9, 1, "Direction: Output (Controller to Host) (0x01)"}}},
        {"Read Local Supported Controller Delay", "01 0f 10 0a 06 00 00 00 00 03 00 02 02 01", "ok",
         {{"bthci_cmd.coding_format", 3, 1, nullptr},
          {"bthci_cmd.company_id", 4, 2, nullptr},
          {"bthci_cmd.vendor_codec_id", 6, 2, nullptr},
          {"bthci_cmd.logical_transport_type", 8, 1, "Logical Transport Type: LE BIS (0x03)"},
          {"bthci_cmd.direction", 9, 1, "Direction: Input (Host to Controller) (0x00)"},
          {"bthci_cmd.codec_configuration_length", 10, 1, "Codec Configuration Length: 2"},
          {"bthci_cmd.codec_configuration", 11, 2, "Codec Configuration: 0201"}}},
        {"Read AFH Channel Map", "01 06 14 02 01 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"Read Clock", "01 07 14 03 01 00 01", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.which_clock", 5, 1, "Which Clock: Piconet Clock (0x01)"}}},
        // a frame of a phone's capture
        {"Read Encryption Key Size", "01 08 14 02 0b 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, "Connection Handle: 0x000b"}}},
        {"Read Local AMP ASSOC", "01 0a 14 05 01 00 00 f8 00", "ok",
         {{"bthci_cmd.physical_link_handle", 3, 1, nullptr},
          {"bthci_cmd.length_so_far", 4, 2, "Length So Far: 0"},
          {"bthci_cmd.amp_assoc_length", 6, 2, "AMP ASSOC Length: 248"}}},
        {"Write Remote AMP ASSOC", "01 0b 14 07 01 00 00 02 00 aa bb", "ok",
         {{"bthci_cmd.physical_link_handle", 3, 1, nullptr},
          {"bthci_cmd.length_so_far", 4, 2, nullptr},
          {"bthci_cmd.remaining_length", 6, 2, "AMP ASSOC Remaining Length: 2"},
          {"bthci_cmd.amp_assoc_fragment", 8, 2, "AMP ASSOC Fragment: aabb"}}},
        {"Set Triggered Clock Capture", "01 0d 14 06 01 00 01 00 01 04", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.enable", 5, 1, "Enable: Enabled (0x01)"},
          {"bthci_cmd.which_clock", 6, 1, "Which Clock: Local Clock (0x00)"},
          {"bthci_cmd.lpo_allowed", 7, 1, "LPO Allowed: true (0x01)"},
          {"bthci_cmd.num_clock_captures_to_filter", 8, 1, "Number of Clock Captures to Filter: 4"}}},
        {"Write Simple Pairing Debug Mode", "01 04 18 01 01", "ok",
         {{"bthci_cmd.simple_pairing_debug_mode", 3, 1, "Simple Pairing Debug Mode: enabled (0x01)"}}},
        {"Enable AMP Receiver Reports", "01 07 18 02 01 05", "ok",
         {{"bthci_cmd.enable", 3, 1, nullptr}, {"bthci_cmd.amp_report_interval", 4, 1, "Interval: 5"}}},
        {"AMP Test", "01 09 18 03 01 02 03", "ok",
         {{"bthci_cmd.amp_test_parameters", 3, 3, "AMP Test Parameters: 010203"}}},
        {"Write Secure Connections Test Mode", "01 0a 18 04 01 00 01 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.dm1_acl_u_mode", 5, 1, "DM1 ACL-U Mode: enabled (0x01)"},
          {"bthci_cmd.esco_loopback_mode", 6, 1, "eSCO Loopback Mode: disabled (0x00)"}}},
    });
}

// Gives the expectation for the minimum connection interval at the given offset, with the text
// left unchecked. It stands for that one item and not for the whole group of connection
// parameters, so the caller still has to list the maximum, latency, timeout and event lengths.
const Want le_conn_params(int at)
{
    return {"bthci_cmd.le_conn_interval_min", at, 2, nullptr};
}

// The LE times have their own units. Advertising and scan intervals count 0.625 ms, so 160 is 100
// ms. Connection intervals count 1.25 ms, so 24 is 30 ms. Supervision and sync timeouts count 10
// ms, so 700 is 7000 ms. The scan period counts 1.28 s, so 2 is 2.56 s, and a response slot
// spacing of 16 means 2 ms, or 0.125 ms for a unit.
TEST(BthciCmdLater, Le)
{
    // PHY bytes appear as a number and then bit by bit, so one byte gives four items at the same
    // offset, and the names repeat for the transmit and the receive byte. Subevent data nests a
    // length in a counted list: the first entry takes 4 + 2 bytes from 5 to 10, which puts the
    // second at 11. The random number keeps frame order, while the diversifier 34 12 becomes
    // 0x1234.
    run_layouts({
        // a frame of a phone's capture: a resolvable private address
        {"LE Set Random Address", "01 05 20 06 28 ee af 17 99 5b", "ok",
         {{"bthci_cmd.bd_addr", 3, 6, "BD_ADDR: 5b:99:17:af:ee:28 (Random resolvable private)"}}},
        {"LE Set Advertising Parameters", "01 06 20 0f a0 00 40 01 00 01 01 " LE_BD " 07 03", "ok",
         {{"bthci_cmd.advertising_interval_min", 3, 2, "Advertising Interval Min: 160 (100 ms)"},
          {"bthci_cmd.advertising_interval_max", 5, 2, "Advertising Interval Max: 320 (200 ms)"},
          {"bthci_cmd.advertising_type", 7, 1,
           "Advertising Type: Connectable and scannable undirected (ADV_IND) (0x00)"},
          {"bthci_cmd.own_address_type", 8, 1, "Own Address Type: Random Device Address (0x01)"},
          {"bthci_cmd.le_address_type", 9, 1, "Address Type: Random Device Address (0x01)"},
          {"bthci_cmd.bd_addr", 10, 6, kLeBdStatic},
          {"bthci_cmd.advertising_channel_map", 16, 1, "Advertising Channel Map: 0x07"},
          {"bthci_cmd.advertising_filter_policy", 17, 1,
           "Advertising Filter Policy: Scan and connection requests from the Filter Accept List (0x03)"}}},
        {"LE Set Advertising Enable", "01 0a 20 01 01", "ok", {{"bthci_cmd.enable", 3, 1, "Enable: Enabled (0x01)"}}},
        // a frame of a phone's capture
        {"LE Set Scan Parameters", "01 0b 20 07 01 80 13 00 01 01 00", "ok",
         {{"bthci_cmd.le_scan_type", 3, 1, "LE Scan Type: Active (0x01)"},
          {"bthci_cmd.le_scan_interval", 4, 2, "LE Scan Interval: 4992 (3120 ms)"},
          {"bthci_cmd.le_scan_window", 6, 2, "LE Scan Window: 256 (160 ms)"},
          {"bthci_cmd.own_address_type", 8, 1, "Own Address Type: Random Device Address (0x01)"},
          {"bthci_cmd.scanning_filter_policy", 9, 1, "Scanning Filter Policy: Accept all advertising packets (0x00)"}}},
        {"LE Set Scan Enable", "01 0c 20 02 01 01", "ok",
         {{"bthci_cmd.enable", 3, 1, "Enable: Enabled (0x01)"},
          {"bthci_cmd.filter_duplicates", 4, 1, "Filter Duplicates: Enabled (0x01)"}}},
        // a frame of a phone's capture
        {"LE Create Connection", "01 0d 20 19 60 00 30 00 00 01 4d 8d 63 30 b4 18 00 18 00 28 00 00 00 bc 02 00 00 00 00",
         "ok",
         {{"bthci_cmd.le_scan_interval", 3, 2, "LE Scan Interval: 96 (60 ms)"},
          {"bthci_cmd.le_scan_window", 5, 2, "LE Scan Window: 48 (30 ms)"},
          {"bthci_cmd.initiator_filter_policy", 7, 1, "Initiator Filter Policy: Use the peer address (0x00)"},
          {"bthci_cmd.le_address_type", 8, 1, "Address Type: Random Device Address (0x01)"},
          {"bthci_cmd.bd_addr", 9, 6, "BD_ADDR: 18:b4:30:63:8d:4d (Random non-resolvable private)"},
          {"bthci_cmd.own_address_type", 15, 1, "Own Address Type: Public Device Address (0x00)"},
          {"bthci_cmd.le_conn_interval_min", 16, 2, "Connection Interval Min: 24 (30 ms)"},
          {"bthci_cmd.le_conn_interval_max", 18, 2, "Connection Interval Max: 40 (50 ms)"},
          {"bthci_cmd.max_latency", 20, 2, "Max Latency: 0"},
          {"bthci_cmd.supervision_timeout", 22, 2, "Supervision Timeout: 700 (7000 ms)"},
          {"bthci_cmd.min_ce_length", 24, 2, "Min CE Length: 0 (0 ms)"},
          {"bthci_cmd.max_ce_length", 26, 2, "Max CE Length: 0 (0 ms)"}}},
        {"LE Add Device To Filter Accept List", "01 11 20 07 00 " BD, "ok",
         {{"bthci_cmd.le_address_type", 3, 1, "Address Type: Public Device Address (0x00)"},
          {"bthci_cmd.bd_addr", 4, 6, "BD_ADDR: 06:05:04:03:02:01 (Public)"}}},
        {"LE Remove Device From Filter Accept List", "01 12 20 07 01 " LE_BD, "ok",
         {{"bthci_cmd.le_address_type", 3, 1, nullptr}, {"bthci_cmd.bd_addr", 4, 6, kLeBdStatic}}},
        {"LE Connection Update", "01 13 20 0e 40 00 06 00 0c 00 04 00 c8 00 02 00 04 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, "Connection Handle: 0x0040"},
          {"bthci_cmd.le_conn_interval_min", 5, 2, "Connection Interval Min: 6 (7.5 ms)"},
          {"bthci_cmd.le_conn_interval_max", 7, 2, "Connection Interval Max: 12 (15 ms)"},
          {"bthci_cmd.max_latency", 9, 2, "Max Latency: 4"},
          {"bthci_cmd.supervision_timeout", 11, 2, "Supervision Timeout: 200 (2000 ms)"},
          {"bthci_cmd.min_ce_length", 13, 2, "Min CE Length: 2 (1.25 ms)"},
          {"bthci_cmd.max_ce_length", 15, 2, "Max CE Length: 4 (2.5 ms)"}}},
        {"LE Set Host Channel Classification", "01 14 20 05 ff ff ff ff 1f", "ok",
         {{"bthci_cmd.channel_map", 3, 5, "Channel Map: ffffffff1f"}}},
        // a frame of a phone's capture
        {"LE Read Remote Features", "01 16 20 02 40 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, "Connection Handle: 0x0040"}}},
        {"LE Encrypt", "01 17 20 20" + key16("4b") + key16("50"), "ok",
         {{"bthci_cmd.key", 3, 16, "Key: 4b4b4b4b4b4b4b4b4b4b4b4b4b4b4b4b"},
          {"bthci_cmd.plaintext_data", 19, 16, "Plaintext Data: 50505050505050505050505050505050"}}},
        {"LE Enable Encryption", "01 19 20 1c 40 00 01 02 03 04 05 06 07 08 34 12" + key16("aa"), "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.random_number", 5, 8, "Random Number: 0102030405060708"},
          {"bthci_cmd.encrypted_diversifier", 13, 2, "Encrypted Diversifier: 0x1234"},
          {"bthci_cmd.long_term_key", 15, 16, "Long Term Key: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}}},
        {"LE Long Term Key Request Reply", "01 1a 20 12 40 00" + key16("bb"), "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.long_term_key", 5, 16, "Long Term Key: bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"}}},
        {"LE Long Term Key Request Negative Reply", "01 1b 20 02 40 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"LE Transmitter Test [v1]", "01 1e 20 03 13 25 02", "ok",
         {{"bthci_cmd.tx_channel", 3, 1, "TX Channel: 19"},
          {"bthci_cmd.test_data_length", 4, 1, "Test Data Length: 37"},
          {"bthci_cmd.packet_payload", 5, 1, "Packet Payload: Repeated 10101010 (0x02)"}}},
        {"LE Remote Connection Parameter Request Reply", "01 20 20 0e 40 00 06 00 0c 00 00 00 c8 00 00 00 00 00",
         "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          le_conn_params(5),
          {"bthci_cmd.le_conn_interval_max", 7, 2, nullptr},
          {"bthci_cmd.max_latency", 9, 2, nullptr},
          {"bthci_cmd.supervision_timeout", 11, 2, nullptr},
          {"bthci_cmd.min_ce_length", 13, 2, nullptr},
          {"bthci_cmd.max_ce_length", 15, 2, nullptr}}},
        {"LE Remote Connection Parameter Request Negative Reply", "01 21 20 03 40 00 3b", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.reason", 5, 1, "Reason: Unacceptable Connection Parameters (0x3b)"}}},
        {"LE Set Data Length", "01 22 20 06 40 00 fb 00 48 08", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.tx_octets", 5, 2, "TX Octets: 251"},
          {"bthci_cmd.tx_time", 7, 2, "TX Time: 2120"}}},
        {"LE Write Suggested Default Data Length", "01 24 20 04 fb 00 48 08", "ok",
         {{"bthci_cmd.tx_octets", 3, 2, nullptr}, {"bthci_cmd.tx_time", 5, 2, nullptr}}},
        {"LE Generate DHKey [v2]", "01 5e 20 41" + repeat("77", 64) + " 01", "ok",
         {{"bthci_cmd.remote_p256_public_key", 3, 64, nullptr},
          {"bthci_cmd.key_type", 67, 1, "Key Type: Debug private key (0x01)"}}},
        {"LE Add Device To Resolving List", "01 27 20 27 00 " BD + key16("01") + key16("02"), "ok",
         {{"bthci_cmd.le_address_type", 3, 1, nullptr},
          {"bthci_cmd.bd_addr", 4, 6, "BD_ADDR: 06:05:04:03:02:01 (Public)"},
          {"bthci_cmd.peer_irk", 10, 16, "Peer IRK: 01010101010101010101010101010101"},
          {"bthci_cmd.local_irk", 26, 16, "Local IRK: 02020202020202020202020202020202"}}},
        {"LE Set Address Resolution Enable", "01 2d 20 01 01", "ok",
         {{"bthci_cmd.address_resolution_enable", 3, 1, "Address Resolution Enable: enabled (0x01)"}}},
        // a frame of a phone's capture
        {"LE Set Resolvable Private Address Timeout", "01 2e 20 02 84 03", "ok",
         {{"bthci_cmd.rpa_timeout", 3, 2, "RPA Timeout: 900 s"}}},
        {"LE Set Default PHY", "01 31 20 03 02 03 01", "ok",
         {{"bthci_cmd.all_phys", 3, 1, "All PHYs: 0x02"},
          {"bthci_cmd.all_phys_tx", 3, 1, "No TX PHY preference: false (0)"},
          {"bthci_cmd.all_phys_rx", 3, 1, "No RX PHY preference: true (1)"},
          {"bthci_cmd.tx_phys", 4, 1, "TX PHYs: 0x03"},
          {"bthci_cmd.phy_le_1m", 4, 1, "LE 1M: true (1)"},
          {"bthci_cmd.phy_le_2m", 4, 1, "LE 2M: true (1)"},
          {"bthci_cmd.phy_le_coded", 4, 1, "LE Coded: false (0)"},
          {"bthci_cmd.rx_phys", 5, 1, "RX PHYs: 0x01"},
          {"bthci_cmd.phy_le_1m", 5, 1, "LE 1M: true (1)"},
          {"bthci_cmd.phy_le_2m", 5, 1, "LE 2M: false (0)"},
          {"bthci_cmd.phy_le_coded", 5, 1, "LE Coded: false (0)"}}},
        {"LE Receiver Test [v2]", "01 33 20 03 13 02 01", "ok",
         {{"bthci_cmd.rx_channel", 3, 1, nullptr},
          {"bthci_cmd.phy", 4, 1, "PHY: LE 2M (0x02)"},
          {"bthci_cmd.modulation_index", 5, 1, "Modulation Index: Stable (0x01)"}}},
        {"LE Set Advertising Set Random Address", "01 35 20 07 01 " LE_BD, "ok",
         {{"bthci_cmd.advertising_handle", 3, 1, "Advertising Handle: 0x01"},
          {"bthci_cmd.bd_addr", 4, 6, kLeBdStatic}}},
        {"LE Remove Advertising Set", "01 3c 20 01 01", "ok", {{"bthci_cmd.advertising_handle", 3, 1, nullptr}}},
        {"LE Set Periodic Advertising Parameters [v1]", "01 3e 20 07 00 50 00 a0 00 40 00", "ok",
         {{"bthci_cmd.advertising_handle", 3, 1, nullptr},
          {"bthci_cmd.periodic_advertising_interval_min", 4, 2, "Periodic Advertising Interval Min: 80 (100 ms)"},
          {"bthci_cmd.periodic_advertising_interval_max", 6, 2, "Periodic Advertising Interval Max: 160 (200 ms)"},
          {"bthci_cmd.periodic_advertising_properties", 8, 2, "Periodic Advertising Properties: 0x0040"}}},
        {"LE Set Periodic Advertising Enable", "01 40 20 02 01 00", "ok",
         {{"bthci_cmd.enable", 3, 1, nullptr}, {"bthci_cmd.advertising_handle", 4, 1, nullptr}}},
        {"LE Set Extended Scan Enable", "01 42 20 06 01 02 64 00 02 00", "ok",
         {{"bthci_cmd.enable", 3, 1, nullptr},
          {"bthci_cmd.filter_duplicates", 4, 1, "Filter Duplicates: Enabled, reset for each scan period (0x02)"},
          {"bthci_cmd.duration", 5, 2, "Duration: 100 (1000 ms)"},
          {"bthci_cmd.period", 7, 2, "Period: 2 (2.56 s)"}}},
        {"LE Periodic Advertising Create Sync", "01 44 20 0e 00 03 01 " LE_BD " 00 00 e8 03 00", "ok",
         {{"bthci_cmd.sync_options", 3, 1, "Options: 0x00"},
          {"bthci_cmd.advertising_sid", 4, 1, "Advertising SID: 0x03"},
          {"bthci_cmd.le_address_type", 5, 1, nullptr},
          {"bthci_cmd.bd_addr", 6, 6, kLeBdStatic},
          {"bthci_cmd.skip", 12, 2, "Skip: 0"},
          {"bthci_cmd.sync_timeout", 14, 2, "Sync Timeout: 1000 (10000 ms)"},
          {"bthci_cmd.sync_cte_type", 16, 1, "Sync CTE Type: 0x00"}}},
        {"LE Periodic Advertising Terminate Sync", "01 46 20 02 01 00", "ok",
         {{"bthci_cmd.sync_handle", 3, 2, "Sync Handle: 0x0001"}}},
        {"LE Add Device To Periodic Advertiser List", "01 47 20 08 01 " LE_BD " 02", "ok",
         {{"bthci_cmd.le_address_type", 3, 1, nullptr},
          {"bthci_cmd.bd_addr", 4, 6, kLeBdStatic},
          {"bthci_cmd.advertising_sid", 10, 1, nullptr}}},
        {"LE Write RF Path Compensation", "01 4d 20 04 ec ff 14 00", "ok",
         {{"bthci_cmd.rf_tx_path_compensation", 3, 2, "RF TX Path Compensation: -20"},
          {"bthci_cmd.rf_rx_path_compensation", 5, 2, "RF RX Path Compensation: 20"}}},
        {"LE Set Privacy Mode", "01 4e 20 08 01 " LE_BD " 01", "ok",
         {{"bthci_cmd.le_address_type", 3, 1, nullptr},
          {"bthci_cmd.bd_addr", 4, 6, kLeBdStatic},
          {"bthci_cmd.privacy_mode", 10, 1, "Privacy Mode: Device Privacy Mode (0x01)"}}},
        {"LE Set Connection CTE Transmit Parameters", "01 55 20 06 40 00 03 02 00 01", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.cte_types", 4 + 1, 1, "CTE Types: 0x03"},
          {"bthci_cmd.switching_pattern_length", 6, 1, "Switching Pattern Length: 2"},
          {"bthci_cmd.antenna_id", 7, 1, "Antenna ID: 0x00"},
          {"bthci_cmd.antenna_id", 8, 1, "Antenna ID: 0x01"}}},
        {"LE Transmitter Test [v4]", "01 7b 20 0a 13 25 00 01 14 00 02 00 01 f6", "ok",
         {{"bthci_cmd.tx_channel", 3, 1, nullptr},
          {"bthci_cmd.test_data_length", 4, 1, nullptr},
          {"bthci_cmd.packet_payload", 5, 1, "Packet Payload: PRBS9 (0x00)"},
          {"bthci_cmd.phy", 6, 1, "PHY: LE 1M (0x01)"},
          {"bthci_cmd.cte_length", 7, 1, "CTE Length: 20"},
          {"bthci_cmd.cte_type", 8, 1, "CTE Type: AoA (0x00)"},
          {"bthci_cmd.switching_pattern_length", 9, 1, nullptr},
          {"bthci_cmd.antenna_id", 10, 1, nullptr},
          {"bthci_cmd.antenna_id", 11, 1, nullptr},
          {"bthci_cmd.tx_power", 12, 1, "TX Power: -10 dBm"}}},
        {"LE Set Periodic Advertising Sync Transfer Parameters", "01 5c 20 08 40 00 02 00 00 c8 00 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.mode", 5, 1, "Mode: Synchronize, reports enabled, duplicate filtering disabled (0x02)"},
          {"bthci_cmd.skip", 6, 2, nullptr},
          {"bthci_cmd.sync_timeout", 8, 2, "Sync Timeout: 200 (2000 ms)"},
          {"bthci_cmd.sync_cte_type", 10, 1, nullptr}}},
        {"LE Set Default Subrate", "01 7d 20 0a 01 00 04 00 00 00 01 00 f4 01", "ok",
         {{"bthci_cmd.subrate_min", 3, 2, "Subrate Min: 1"},
          {"bthci_cmd.subrate_max", 5, 2, "Subrate Max: 4"},
          {"bthci_cmd.max_latency", 7, 2, "Max Latency: 0"},
          {"bthci_cmd.continuation_number", 9, 2, "Continuation Number: 1"},
          {"bthci_cmd.supervision_timeout", 11, 2, "Supervision Timeout: 500 (5000 ms)"}}},
        {"LE Set Path Loss Reporting Parameters", "01 78 20 08 40 00 3c 05 28 05 0a 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.high_threshold", 5, 1, "High Threshold: 60"},
          {"bthci_cmd.high_hysteresis", 6, 1, "High Hysteresis: 5"},
          {"bthci_cmd.low_threshold", 7, 1, "Low Threshold: 40"},
          {"bthci_cmd.low_hysteresis", 8, 1, "Low Hysteresis: 5"},
          {"bthci_cmd.min_time_spent", 9, 2, "Min Time Spent: 10"}}},
        {"LE Set Transmit Power Reporting Enable", "01 7a 20 04 40 00 01 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.local_enable", 5, 1, "Local Enable: enabled (0x01)"},
          {"bthci_cmd.remote_enable", 6, 1, "Remote Enable: disabled (0x00)"}}},
        {"LE Set Periodic Advertising Parameters [v2]", "01 86 20 0c 00 50 00 a0 00 00 00 02 10 04 10 05", "ok",
         {{"bthci_cmd.advertising_handle", 3, 1, nullptr},
          {"bthci_cmd.periodic_advertising_interval_min", 4, 2, nullptr},
          {"bthci_cmd.periodic_advertising_interval_max", 6, 2, nullptr},
          {"bthci_cmd.periodic_advertising_properties", 8, 2, nullptr},
          {"bthci_cmd.num_subevents", 10, 1, "Number of Subevents: 2"},
          {"bthci_cmd.subevent_interval", 11, 1, "Subevent Interval: 16 (20 ms)"},
          {"bthci_cmd.response_slot_delay", 12, 1, "Response Slot Delay: 4 (5 ms)"},
          {"bthci_cmd.response_slot_spacing", 13, 1, "Response Slot Spacing: 16 (2 ms)"},
          {"bthci_cmd.num_response_slots", 14, 1, "Number of Response Slots: 5"}}},
        {"LE Set Periodic Advertising Subevent Data", "01 82 20 0d 00 02 00 00 05 02 aa bb 01 00 05 01 cc", "ok",
         {{"bthci_cmd.advertising_handle", 3, 1, nullptr},
          {"bthci_cmd.num_subevents", 4, 1, "Number of Subevents: 2"},
          {"bthci_cmd.subevent", 5, 1, "Subevent: 0"},
          {"bthci_cmd.response_slot_start", 6, 1, "Response Slot Start: 0"},
          {"bthci_cmd.response_slot_count", 7, 1, "Response Slot Count: 5"},
          {"bthci_cmd.data_length", 8, 1, "Data Length: 2"},
          {"bthci_cmd.data", 9, 2, "Data: aabb"},
          {"bthci_cmd.subevent", 11, 1, "Subevent: 1"},
          {"bthci_cmd.response_slot_start", 12, 1, nullptr},
          {"bthci_cmd.response_slot_count", 13, 1, nullptr},
          {"bthci_cmd.data_length", 14, 1, "Data Length: 1"},
          {"bthci_cmd.data", 15, 1, "Data: cc"}}},
        {"LE Set Periodic Advertising Subevent Data, the second subevent cut", "01 82 20 0d 00 02 00 00 05 02 aa bb 01",
         "malformed",
         {{"bthci_cmd.advertising_handle", 3, 1, nullptr},
          {"bthci_cmd.num_subevents", 4, 1, nullptr},
          {"bthci_cmd.subevent", 5, 1, nullptr},
          {"bthci_cmd.response_slot_start", 6, 1, nullptr},
          {"bthci_cmd.response_slot_count", 7, 1, nullptr},
          {"bthci_cmd.data_length", 8, 1, nullptr},
          {"bthci_cmd.data", 9, 2, nullptr},
          {"bthci_cmd.subevent", 11, 1, nullptr}}},
        // commands without parameters, and opcodes without a name, show stray bytes as they are
        {"LE Rand with stray bytes", "01 18 20 01 aa", "ok", {{"bthci_cmd.params", 3, 1, "Command Parameter"}}},
        {"unassigned LE opcode 0x2080", "01 80 20 02 aa bb", "ok", {{"bthci_cmd.params", 3, 2, "Command Parameter"}}},
        {"unassigned LE opcode 0x23ff", "01 ff 23 01 aa", "ok", {{"bthci_cmd.params", 3, 1, "Command Parameter"}}},
    });

    // The layout cases compare items and not names, so the info texts are checked here. Opcode
    // 0x2080 lies between named LE opcodes and must stay without a name, and 0x2086 must have its
    // name even with a parameter length of 0.
    Capture c;
    EXPECT_EQ(c.hci("01 80 20 02 aa bb").info, "-> ");
    EXPECT_EQ(c.hci("01 86 20 00").info, "-> LE Set Periodic Advertising Parameters [v2]");
    Decoded d = c.hci("01 0b 20 07 01 80 13 00 01 01 00");
    EXPECT_EQ(command_item(d)->text, "Bluetooth HCI Command - LE Set Scan Parameters");
    // The group comes from the opcode 0x200b, whose upper six bits are 0x200b >> 10 = 8.
    EXPECT_EQ(d.find("bthci_cmd.ogf")->text, "ogf: LE Controller Commands (0x08)");
}

// The address of an LE command is the one field bthci_cmd.bd_addr, most
// significant byte first in text and filter, its kind from the type byte.
TEST(BthciCmdLater, LeAddressKinds)
{
    // The first byte of the parameters gives the address type. For type 0x01 the top two bits of
    // the most significant address byte refine it: c6 starts with 11 and is static, 46 starts with
    // 01 and is resolvable, 06 starts with 00 and is non-resolvable. The types 0x02 and 0x03 have
    // a fixed text.
    struct {
        const char* type;
        const char* addr;
        const char* text;
    } cases[] = {
        {"00", "11 22 33 44 55 66", "BD_ADDR: 66:55:44:33:22:11 (Public)"},
        {"01", "11 22 33 44 55 c6", "BD_ADDR: c6:55:44:33:22:11 (Random static)"},
        {"01", "11 22 33 44 55 46", "BD_ADDR: 46:55:44:33:22:11 (Random resolvable private)"},
        {"01", "11 22 33 44 55 06", "BD_ADDR: 06:55:44:33:22:11 (Random non-resolvable private)"},
        {"02", "11 22 33 44 55 66", "BD_ADDR: 66:55:44:33:22:11 (Public Identity)"},
        {"03", "11 22 33 44 55 c6", "BD_ADDR: c6:55:44:33:22:11 (Random Static Identity)"},
    };
    Capture c;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        // The literal is made a std::string first, since two char pointers cannot be added. The
        // length 7 covers one type byte and six address bytes.
        Decoded d = c.hci(std::string("01 28 20 07 ") + k.type + " " + k.addr);
        ASSERT_NE(d.find("bthci_cmd.bd_addr"), nullptr);
        EXPECT_EQ(d.find("bthci_cmd.bd_addr")->text, k.text);
    }
    // The capture holds two packets whose addresses are mirror images of each other. Their lines
    // begin with the opcode bytes 11 20 and state direction and packet kind in words, so they
    // carry no capture header byte.
    std::string path =
        btd::test::make_capture("out cmd 11 20 07 00 11 22 33 44 55 66\nout cmd 11 20 07 00 66 55 44 33 22 11\n");
    btd::test::RunResult r = btd::test::run_btdissect("-r " + path + " -Y 'bthci_cmd.bd_addr == 66:55:44:33:22:11' -T fields -e bthci_cmd.bd_addr");
    // A single line proves that the filter compares the address with its most significant byte
    // first. If it used frame order, the literal would match the second packet instead, and the
    // output would be 11:22:33:44:55:66.
    EXPECT_EQ(r.out, "66:55:44:33:22:11\n");
}

// Advertising, scan-response and extended inquiry response data go to the
// AD decoder over exactly their significant bytes.
TEST(BthciCmdLater, AdvertisingDataParts)
{
    struct {
        // This string has two uses, as the failure trace and as the command name expected in the
        // info column. It must therefore match the opcode table exactly and cannot carry a remark
        // as the labels of a LayoutCase can.
        const char* what;
        std::string hex;
        // The items before the advertising data. The test checks their field, offset and, where
        // given, text.
        std::vector<Want> head;
        int ad_offset;
        // Length of the significant part. The legacy commands carry a fixed area of 31 bytes, of
        // which the data length names 3 or 12 as used, and the zeros behind it must stay outside
        // the item. The extended inquiry response has no length byte, so its item covers all 240
        // bytes.
        int ad_length;
    } cases[] = {
        // frames of phones' captures: a TX power level, a complete local name
        {"LE Set Advertising Data", "01 08 20 20 03 02 0a 09" + repeat("00", 28),
         {{"bthci_cmd.data_length", 3, 1, "Data Length: 3"}}, 4, 3},
        {"LE Set Scan Response Data", "01 09 20 20 0c 0b 09 73 6e 6f 77 62 61 6c 6c 32" + repeat("00", 19),
         {{"bthci_cmd.data_length", 3, 1, "Data Length: 12"}}, 4, 12},
        {"LE Set Extended Advertising Data", "01 37 20 08 00 03 01 04 03 19 c1 03",
         {{"bthci_cmd.advertising_handle", 3, 1, nullptr},
          {"bthci_cmd.operation", 4, 1, "Operation: Complete data (0x03)"},
          {"bthci_cmd.fragment_preference", 5, 1, "Fragment Preference: The controller should not fragment (0x01)"},
          {"bthci_cmd.data_length", 6, 1, "Data Length: 4"}},
         7, 4},
        {"LE Set Extended Scan Response Data", "01 38 20 07 01 03 00 03 02 01 06",
         {{"bthci_cmd.advertising_handle", 3, 1, "Advertising Handle: 0x01"},
          {"bthci_cmd.operation", 4, 1, nullptr},
          {"bthci_cmd.fragment_preference", 5, 1, nullptr},
          {"bthci_cmd.data_length", 6, 1, "Data Length: 3"}},
         7, 3},
        {"LE Set Periodic Advertising Data", "01 3f 20 06 00 03 03 02 01 06",
         {{"bthci_cmd.advertising_handle", 3, 1, nullptr},
          {"bthci_cmd.operation", 4, 1, nullptr},
          {"bthci_cmd.data_length", 5, 1, "Data Length: 3"}},
         6, 3},
        {"Write Extended Inquiry Response", "01 52 0c f1 01 05 09 62 74 64 31" + repeat("00", 234),
         {{"bthci_cmd.fec_required", 3, 1, "FEC Required: FEC is required (0x01)"}}, 4, 240},
    };
    Capture c;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Decoded d = c.hci(k.hex);
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.info, std::string("-> ") + k.what);
        std::vector<const Item*> got = parameter_items(d);
        // One more than the head, because the whole advertising data hangs under a single item of
        // another decoder. That item is the last of the list.
        ASSERT_EQ(got.size(), k.head.size() + 1) << d.tree;
        std::vector<Want> head(k.head.begin(), k.head.end());
        // Removes the item of the advertising data, so that the remaining list lines up with the
        // head. It is fetched again by a fresh call below.
        got.pop_back();
        const Item* cmd = command_item(d);
        for (size_t i = 0; i < head.size(); i++) {
            EXPECT_EQ(got[i]->field, head[i].field);
            EXPECT_EQ(got[i]->offset - cmd->offset, head[i].offset);
            if (head[i].text) {
                EXPECT_EQ(got[i]->text, head[i].text);
            }
        }
        const Item* ad = parameter_items(d).back();
        // rfind with position 0 can match at the start of the string and nowhere else, which makes
        // it a prefix test. The item must belong to the decoder whose names begin with "btad", and
        // the raw "Command Parameter" item must not appear beside it.
        EXPECT_EQ(ad->field.rfind("btad", 0), 0u) << ad->field;
        EXPECT_EQ(ad->offset - cmd->offset, k.ad_offset);
        EXPECT_EQ(ad->length, k.ad_length);
        EXPECT_EQ(d.find("bthci_cmd.params"), nullptr);
    }

    // a data length past the bytes present is malformed, not a crash
    Decoded d = c.hci("01 08 20 04 1f 02 01 06");
    EXPECT_EQ(d.status, "malformed");
    EXPECT_NE(d.find("bthci_cmd.data_length"), nullptr);
}

TEST(BthciCmdLater, ExtendedAdvertisingParametersAndEnable)
{
    // These 25 bytes are shared by both versions of the command. The string starts without a blank
    // and is appended to heads that end with one. The intervals take three bytes here, unlike the
    // two bytes of the legacy command: a0 00 00 is 160, and the next one starts at 9.
    const std::string v1 = "01 13 00 a0 00 00 40 01 00 07 01 01 " LE_BD " 00 7f 01 00 02 05 01";
    // The seven property flags share offset 4 and length 2. 0x0013 has bits 0, 1 and 4 set, which
    // gives connectable, scannable and legacy, with directed and high duty cycle between them
    // clear. The transmit power 7f prints as 127 dBm.
    std::vector<Want> want = {
        {"bthci_cmd.advertising_handle", 3, 1, "Advertising Handle: 0x01"},
        // 0x0013: connectable, scannable, legacy PDUs
        {"bthci_cmd.advertising_event_properties_connectable", 4, 2, "Connectable: True"},
        {"bthci_cmd.advertising_event_properties_scannable", 4, 2, "Scannable: True"},
        {"bthci_cmd.advertising_event_properties_directed", 4, 2, "Directed: False"},
        {"bthci_cmd.advertising_event_properties_high_duty_cycle", 4, 2,
         "High Duty Cycle Directed Connectable: False"},
        {"bthci_cmd.advertising_event_properties_legacy", 4, 2, "Legacy Advertising PDUs: True"},
        {"bthci_cmd.advertising_event_properties_anonymous", 4, 2, "Omit Advertiser Address: False"},
        {"bthci_cmd.advertising_event_properties_include_tx_power", 4, 2, "Include TX Power: False"},
        {"bthci_cmd.primary_advertising_interval_min", 6, 3, "Primary Advertising Interval Min: 160 (100 ms)"},
        {"bthci_cmd.primary_advertising_interval_max", 9, 3, "Primary Advertising Interval Max: 320 (200 ms)"},
        {"bthci_cmd.advertising_channel_map", 12, 1, "Advertising Channel Map: 0x07"},
        {"bthci_cmd.own_address_type", 13, 1, "Own Address Type: Random Device Address (0x01)"},
        {"bthci_cmd.le_address_type", 14, 1, nullptr},
        {"bthci_cmd.bd_addr", 15, 6, kLeBdStatic},
        {"bthci_cmd.advertising_filter_policy", 21, 1, nullptr},
        {"bthci_cmd.tx_power", 22, 1, "TX Power: 127 dBm"},
        {"bthci_cmd.primary_advertising_phy", 23, 1, "Primary Advertising PHY: LE 1M (0x01)"},
        {"bthci_cmd.secondary_advertising_max_skip", 24, 1, "Secondary Advertising Max Skip: 0"},
        {"bthci_cmd.secondary_advertising_phy", 25, 1, "Secondary Advertising PHY: LE 2M (0x02)"},
        {"bthci_cmd.advertising_sid", 26, 1, "Advertising SID: 0x05"},
        {"bthci_cmd.scan_request_notification_enable", 27, 1, "Scan Request Notification Enable: enabled (0x01)"},
    };
    // The second version keeps the layout of the first and appends one option byte for each PHY.
    // The shared items end at 27, so these stand at 28 and 29, and the parameter length grows from
    // 0x19 to 0x1b.
    std::vector<Want> v2 = want;
    v2.push_back({"bthci_cmd.primary_advertising_phy_options", 28, 1,
                  "Primary Advertising PHY Options: S=8 coding required (0x04)"});
    v2.push_back({"bthci_cmd.secondary_advertising_phy_options", 29, 1,
                  "Secondary Advertising PHY Options: No preference (0x00)"});
    // The enable command repeats four bytes for a set: handle, a two-byte duration and an event
    // count, so the sets begin at 5 and 9. A duration of f4 01 is 500 steps of 10 ms. Zero sets is
    // valid and ends after the count, while a set with a single byte of its duration keeps its
    // handle and is malformed.
    run_layouts({
        {"LE Set Extended Advertising Parameters [v1]", "01 36 20 19 " + v1, "ok", want},
        {"LE Set Extended Advertising Parameters [v2]", "01 7f 20 1b " + v1 + " 04 00", "ok", v2},
        {"LE Set Extended Advertising Enable, two sets", "01 39 20 0a 01 02 00 00 00 00 01 f4 01 05", "ok",
         {{"bthci_cmd.enable", 3, 1, "Enable: Enabled (0x01)"},
          {"bthci_cmd.num_sets", 4, 1, "Number of Sets: 2"},
          {"bthci_cmd.advertising_handle", 5, 1, "Advertising Handle: 0x00"},
          {"bthci_cmd.duration", 6, 2, "Duration: 0 (0 ms)"},
          {"bthci_cmd.max_extended_advertising_events", 8, 1, "Max Extended Advertising Events: 0"},
          {"bthci_cmd.advertising_handle", 9, 1, "Advertising Handle: 0x01"},
          {"bthci_cmd.duration", 10, 2, "Duration: 500 (5000 ms)"},
          {"bthci_cmd.max_extended_advertising_events", 12, 1, "Max Extended Advertising Events: 5"}}},
        {"LE Set Extended Advertising Enable, disable all", "01 39 20 02 00 00", "ok",
         {{"bthci_cmd.enable", 3, 1, "Enable: Disabled (0x00)"}, {"bthci_cmd.num_sets", 4, 1, nullptr}}},
        {"LE Set Extended Advertising Enable, a set announced and cut", "01 39 20 04 01 01 00 00", "malformed",
         {{"bthci_cmd.enable", 3, 1, nullptr},
          {"bthci_cmd.num_sets", 4, 1, nullptr},
          {"bthci_cmd.advertising_handle", 5, 1, nullptr}}},
    });
}

// One subtree per PHY bit set, in bit order, each with its own parameter set.
TEST(BthciCmdLater, PerPhyParameterSets)
{
    struct Set {
        const char* name;
        // Counted from the first opcode byte, like the head items, while the items inside a set
        // count from the set itself. Their sum is the place of an item in the command.
        int offset;
        std::vector<Want> items; // offsets from the set's first byte
    };
    // The bit mask of the PHYs decides how many sets follow and to which PHY each belongs. 0x05
    // has bits 0 and 2, so the first set is LE 1M and the second LE Coded, and the unused LE 2M
    // leaves no gap. A scan set has 5 bytes, which puts the two at 6 and 11. A connection set has
    // 16, which puts them at 13 and 29.
    struct {
        const char* what;
        std::string hex;
        std::vector<Want> head;
        std::vector<Set> sets;
    } cases[] = {
        {"LE Set Extended Scan Parameters, 1M and Coded",
         "01 41 20 0d 01 00 05 01 12 00 12 00 00 36 00 36 00",
         {{"bthci_cmd.own_address_type", 3, 1, "Own Address Type: Random Device Address (0x01)"},
          {"bthci_cmd.scanning_filter_policy", 4, 1, nullptr},
          {"bthci_cmd.scanning_phys", 5, 1, "Scanning PHYs: 0x05"}},
         {{"LE 1M PHY", 6,
           {{"bthci_cmd.le_scan_type", 0, 1, "LE Scan Type: Active (0x01)"},
            {"bthci_cmd.le_scan_interval", 1, 2, "LE Scan Interval: 18 (11.25 ms)"},
            {"bthci_cmd.le_scan_window", 3, 2, "LE Scan Window: 18 (11.25 ms)"}}},
          {"LE Coded PHY", 11,
           {{"bthci_cmd.le_scan_type", 0, 1, "LE Scan Type: Passive (0x00)"},
            {"bthci_cmd.le_scan_interval", 1, 2, "LE Scan Interval: 54 (33.75 ms)"},
            {"bthci_cmd.le_scan_window", 3, 2, "LE Scan Window: 54 (33.75 ms)"}}}}},
        {"LE Extended Create Connection [v1], 1M and 2M",
         "01 43 20 2a 00 00 01 " LE_BD " 03"
         " 60 00 60 00 18 00 28 00 00 00 2a 00 00 00 00 00"
         " 00 00 00 00 06 00 0c 00 01 00 c8 00 02 00 04 00",
         {{"bthci_cmd.initiator_filter_policy", 3, 1, nullptr},
          {"bthci_cmd.own_address_type", 4, 1, nullptr},
          {"bthci_cmd.le_address_type", 5, 1, nullptr},
          {"bthci_cmd.bd_addr", 6, 6, kLeBdStatic},
          {"bthci_cmd.initiating_phys", 12, 1, "Initiating PHYs: 0x03"}},
         {{"LE 1M PHY", 13,
           {{"bthci_cmd.le_scan_interval", 0, 2, "LE Scan Interval: 96 (60 ms)"},
            {"bthci_cmd.le_scan_window", 2, 2, "LE Scan Window: 96 (60 ms)"},
            {"bthci_cmd.le_conn_interval_min", 4, 2, "Connection Interval Min: 24 (30 ms)"},
            {"bthci_cmd.le_conn_interval_max", 6, 2, "Connection Interval Max: 40 (50 ms)"},
            {"bthci_cmd.max_latency", 8, 2, "Max Latency: 0"},
            {"bthci_cmd.supervision_timeout", 10, 2, "Supervision Timeout: 42 (420 ms)"},
            {"bthci_cmd.min_ce_length", 12, 2, nullptr},
            {"bthci_cmd.max_ce_length", 14, 2, nullptr}}},
          {"LE 2M PHY", 29,
           {{"bthci_cmd.le_scan_interval", 0, 2, "LE Scan Interval: 0 (0 ms)"},
            {"bthci_cmd.le_scan_window", 2, 2, nullptr},
            {"bthci_cmd.le_conn_interval_min", 4, 2, "Connection Interval Min: 6 (7.5 ms)"},
            {"bthci_cmd.le_conn_interval_max", 6, 2, "Connection Interval Max: 12 (15 ms)"},
            {"bthci_cmd.max_latency", 8, 2, "Max Latency: 1"},
            {"bthci_cmd.supervision_timeout", 10, 2, "Supervision Timeout: 200 (2000 ms)"},
            {"bthci_cmd.min_ce_length", 12, 2, "Min CE Length: 2 (1.25 ms)"},
            {"bthci_cmd.max_ce_length", 14, 2, "Max CE Length: 4 (2.5 ms)"}}}}},
        {"LE Extended Create Connection [v2], Coded only",
         "01 85 20 1c 02 01 00 00 00 " BD " 04"
         " 60 00 60 00 18 00 28 00 00 00 2a 00 00 00 00 00",
         {{"bthci_cmd.advertising_handle", 3, 1, "Advertising Handle: 0x02"},
          {"bthci_cmd.subevent", 4, 1, "Subevent: 1"},
          {"bthci_cmd.initiator_filter_policy", 5, 1, nullptr},
          {"bthci_cmd.own_address_type", 6, 1, nullptr},
          {"bthci_cmd.le_address_type", 7, 1, nullptr},
          {"bthci_cmd.bd_addr", 8, 6, "BD_ADDR: 06:05:04:03:02:01 (Public)"},
          {"bthci_cmd.initiating_phys", 14, 1, "Initiating PHYs: 0x04"}},
         {{"LE Coded PHY", 15,
           {{"bthci_cmd.le_scan_interval", 0, 2, nullptr},
            {"bthci_cmd.le_scan_window", 2, 2, nullptr},
            {"bthci_cmd.le_conn_interval_min", 4, 2, nullptr},
            {"bthci_cmd.le_conn_interval_max", 6, 2, nullptr},
            {"bthci_cmd.max_latency", 8, 2, nullptr},
            {"bthci_cmd.supervision_timeout", 10, 2, nullptr},
            {"bthci_cmd.min_ce_length", 12, 2, nullptr},
            {"bthci_cmd.max_ce_length", 14, 2, nullptr}}}}},
    };
    Capture c;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Decoded d = c.hci(k.hex);
        EXPECT_EQ(d.status, "ok");
        const Item* cmd = command_item(d);
        ASSERT_NE(cmd, nullptr);
        std::vector<const Item*> got = parameter_items(d);
        // The subtrees count as one item each at this level, whatever number of values they hold.
        ASSERT_EQ(got.size(), k.head.size() + k.sets.size()) << d.tree;
        for (size_t i = 0; i < k.head.size(); i++) {
            SCOPED_TRACE(k.head[i].field);
            EXPECT_EQ(got[i]->field, k.head[i].field);
            EXPECT_EQ(got[i]->offset - cmd->offset, k.head[i].offset);
            EXPECT_EQ(got[i]->length, k.head[i].length);
            if (k.head[i].text) {
                EXPECT_EQ(got[i]->text, k.head[i].text);
            }
        }
        for (size_t s = 0; s < k.sets.size(); s++) {
            const Set& set = k.sets[s];
            SCOPED_TRACE(set.name);
            // The sets follow the head directly, so set s is found behind all head items. The size
            // check above makes this index valid.
            const Item* node = got[k.head.size() + s];
            EXPECT_EQ(node->text, set.name);
            EXPECT_EQ(node->offset - cmd->offset, set.offset);
            std::vector<const Item*> items = d.children(node);
            ASSERT_EQ(items.size(), set.items.size());
            // Adds up the item lengths to compare them with the subtree. Together with the offset
            // checks this shows that the items fill the set without a gap, for example 1 + 2 + 2 =
            // 5 bytes for a scan set.
            int size = 0;
            for (size_t i = 0; i < items.size(); i++) {
                SCOPED_TRACE(set.items[i].field);
                EXPECT_EQ(items[i]->field, set.items[i].field);
                EXPECT_EQ(items[i]->offset - cmd->offset, set.offset + set.items[i].offset);
                EXPECT_EQ(items[i]->length, set.items[i].length);
                if (set.items[i].text) {
                    EXPECT_EQ(items[i]->text, set.items[i].text);
                }
                size += set.items[i].length;
            }
            // The length of the subtree item has to match its content, so that selecting the item
            // marks exactly the bytes of that PHY.
            EXPECT_EQ(node->length, size);
        }
    }

    // the second set announced and cut short
    Decoded d = c.hci("01 41 20 0d 01 00 05 01 12 00 12 00 00 36");
    EXPECT_EQ(d.status, "malformed");
}

// The isochronous commands use three-byte numbers: 10 27 00 is an SDU interval of 10000 us. A CIS
// entry of Set CIG Parameters takes 9 bytes, so two entries start at 18 and 27 and the whole block
// has 15 + 18 = 33 bytes, or 0x21. The ISO interval counts 1.25 ms, so 8 prints as 10 ms.
TEST(BthciCmdLater, Iso)
{
    // The 16-byte broadcast code is part of the layout even without encryption: BIG Create Sync
    // says "Unencrypted" and still has the code from 7 to 22, with MSE at 23. The stream list at
    // its end has one byte for each of the num_bis entries. Removing a data path uses a field of
    // its own, data_path_directions, because its values 2 and 3 mean something else than the
    // direction of a setup.
    run_layouts({
        {"LE Read ISO TX Sync", "01 61 20 02 60 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, "Connection Handle: 0x0060"}}},
        {"LE Set CIG Parameters, two CIS",
         "01 62 20 21 01 10 27 00 10 27 00 01 00 01 0a 00 14 00 02"
         " 00 28 00 28 00 02 02 02 03"
         " 01 3c 00 00 00 01 01 04 00",
         "ok",
         {{"bthci_cmd.cig_id", 3, 1, "CIG ID: 0x01"},
          {"bthci_cmd.sdu_interval_c_to_p", 4, 3, "SDU Interval C To P: 10000 us"},
          {"bthci_cmd.sdu_interval_p_to_c", 7, 3, "SDU Interval P To C: 10000 us"},
          {"bthci_cmd.worst_case_sca", 10, 1, "Worst Case SCA: 151 ppm to 250 ppm (0x01)"},
          {"bthci_cmd.packing", 11, 1, "Packing: Sequential (0x00)"},
          {"bthci_cmd.framing", 12, 1, "Framing: Framed (0x01)"},
          {"bthci_cmd.max_transport_latency_c_to_p", 13, 2, "Max Transport Latency C To P: 10 ms"},
          {"bthci_cmd.max_transport_latency_p_to_c", 15, 2, "Max Transport Latency P To C: 20 ms"},
          {"bthci_cmd.cis_count", 17, 1, "CIS Count: 2"},
          {"bthci_cmd.cis_id", 18, 1, "CIS ID: 0x00"},
          {"bthci_cmd.max_sdu_c_to_p", 19, 2, "Max SDU C To P: 40"},
          {"bthci_cmd.max_sdu_p_to_c", 21, 2, "Max SDU P To C: 40"},
          {"bthci_cmd.phy_c_to_p", 23, 1, "PHY C To P: 0x02"},
          {"bthci_cmd.phy_p_to_c", 24, 1, "PHY P To C: 0x02"},
          {"bthci_cmd.rtn_c_to_p", 25, 1, "RTN C To P: 2"},
          {"bthci_cmd.rtn_p_to_c", 26, 1, "RTN P To C: 3"},
          {"bthci_cmd.cis_id", 27, 1, "CIS ID: 0x01"},
          {"bthci_cmd.max_sdu_c_to_p", 28, 2, "Max SDU C To P: 60"},
          {"bthci_cmd.max_sdu_p_to_c", 30, 2, "Max SDU P To C: 0"},
          {"bthci_cmd.phy_c_to_p", 32, 1, nullptr},
          {"bthci_cmd.phy_p_to_c", 33, 1, nullptr},
          {"bthci_cmd.rtn_c_to_p", 34, 1, nullptr},
          {"bthci_cmd.rtn_p_to_c", 35, 1, nullptr}}},
        {"LE Set CIG Parameters Test, one CIS",
         "01 63 20 1c 02 10 27 00 10 27 00 02 02 08 00 00 00 00 01 00 02 28 00 28 00 2c 00 2c 00 02 02 01 01",
         "ok",
         {{"bthci_cmd.cig_id", 3, 1, "CIG ID: 0x02"},
          {"bthci_cmd.sdu_interval_c_to_p", 4, 3, nullptr},
          {"bthci_cmd.sdu_interval_p_to_c", 7, 3, nullptr},
          {"bthci_cmd.ft_c_to_p", 10, 1, "FT C To P: 2"},
          {"bthci_cmd.ft_p_to_c", 11, 1, "FT P To C: 2"},
          {"bthci_cmd.iso_interval", 12, 2, "ISO Interval: 8 (10 ms)"},
          {"bthci_cmd.worst_case_sca", 14, 1, nullptr},
          {"bthci_cmd.packing", 15, 1, nullptr},
          {"bthci_cmd.framing", 16, 1, "Framing: Unframed (0x00)"},
          {"bthci_cmd.cis_count", 17, 1, "CIS Count: 1"},
          {"bthci_cmd.cis_id", 18, 1, nullptr},
          {"bthci_cmd.nse", 19, 1, "NSE: 2"},
          {"bthci_cmd.max_sdu_c_to_p", 20, 2, nullptr},
          {"bthci_cmd.max_sdu_p_to_c", 22, 2, nullptr},
          {"bthci_cmd.max_pdu_c_to_p", 24, 2, "Max PDU C To P: 44"},
          {"bthci_cmd.max_pdu_p_to_c", 26, 2, "Max PDU P To C: 44"},
          {"bthci_cmd.phy_c_to_p", 28, 1, nullptr},
          {"bthci_cmd.phy_p_to_c", 29, 1, nullptr},
          {"bthci_cmd.bn_c_to_p", 30, 1, "BN C To P: 1"},
          {"bthci_cmd.bn_p_to_c", 31, 1, "BN P To C: 1"}}},
        {"LE Create CIS, two", "01 64 20 09 02 60 00 40 00 61 00 41 00", "ok",
         {{"bthci_cmd.cis_count", 3, 1, nullptr},
          {"bthci_cmd.cis_connection_handle", 4, 2, "CIS Connection Handle: 0x0060"},
          {"bthci_cmd.acl_connection_handle", 6, 2, "ACL Connection Handle: 0x0040"},
          {"bthci_cmd.cis_connection_handle", 8, 2, "CIS Connection Handle: 0x0061"},
          {"bthci_cmd.acl_connection_handle", 10, 2, "ACL Connection Handle: 0x0041"}}},
        {"LE Remove CIG", "01 65 20 01 01", "ok", {{"bthci_cmd.cig_id", 3, 1, nullptr}}},
        {"LE Accept CIS Request", "01 66 20 02 60 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"LE Reject CIS Request", "01 67 20 03 60 00 0d", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr}, {"bthci_cmd.reason", 5, 1, nullptr}}},
        {"LE Create BIG", "01 68 20 1f 00 01 02 10 27 00 28 00 14 00 02 02 00 00 01" + key16("42"), "ok",
         {{"bthci_cmd.big_handle", 3, 1, "BIG Handle: 0x00"},
          {"bthci_cmd.advertising_handle", 4, 1, "Advertising Handle: 0x01"},
          {"bthci_cmd.num_bis", 5, 1, "Number of BIS: 2"},
          {"bthci_cmd.sdu_interval", 6, 3, "SDU Interval: 10000 us"},
          {"bthci_cmd.max_sdu", 9, 2, "Max SDU: 40"},
          {"bthci_cmd.max_transport_latency", 11, 2, "Max Transport Latency: 20 ms"},
          {"bthci_cmd.rtn", 13, 1, "RTN: 2"},
          {"bthci_cmd.phy", 14, 1, "PHY: LE 2M (0x02)"},
          {"bthci_cmd.packing", 15, 1, nullptr},
          {"bthci_cmd.framing", 16, 1, nullptr},
          {"bthci_cmd.encryption", 17, 1, "Encryption: Encrypted (0x01)"},
          {"bthci_cmd.broadcast_code", 18, 16, "Broadcast Code: 42424242424242424242424242424242"}}},
        {"LE Terminate BIG", "01 6a 20 02 00 16", "ok",
         {{"bthci_cmd.big_handle", 3, 1, nullptr},
          {"bthci_cmd.reason", 4, 1, "Reason: Connection Terminated by Local Host (0x16)"}}},
        {"LE BIG Create Sync, two BIS", "01 6b 20 1a 00 01 00 00" + key16("00") + " 00 64 00 02 01 02", "ok",
         {{"bthci_cmd.big_handle", 3, 1, nullptr},
          {"bthci_cmd.sync_handle", 4, 2, "Sync Handle: 0x0001"},
          {"bthci_cmd.encryption", 6, 1, "Encryption: Unencrypted (0x00)"},
          {"bthci_cmd.broadcast_code", 7, 16, nullptr},
          {"bthci_cmd.mse", 23, 1, "MSE: 0"},
          {"bthci_cmd.big_sync_timeout", 24, 2, "BIG Sync Timeout: 100 (1000 ms)"},
          {"bthci_cmd.num_bis", 26, 1, "Number of BIS: 2"},
          {"bthci_cmd.bis", 27, 1, "BIS: 0x01"},
          {"bthci_cmd.bis", 28, 1, "BIS: 0x02"}}},
        {"LE BIG Terminate Sync", "01 6c 20 01 00", "ok", {{"bthci_cmd.big_handle", 3, 1, nullptr}}},
        {"LE Request Peer SCA", "01 6d 20 02 40 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"LE Setup ISO Data Path", "01 6e 20 0f 60 00 00 00 06 00 00 00 00 10 27 00 02 aa bb", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.data_path_direction", 5, 1, "Data Path Direction: Input (Host to Controller) (0x00)"},
          {"bthci_cmd.data_path_id", 6, 1, "Data Path ID: HCI (0x00)"},
          {"bthci_cmd.coding_format", 7, 1, "Coding Format: LC3 (0x06)"},
          {"bthci_cmd.company_id", 8, 2, nullptr},
          {"bthci_cmd.vendor_codec_id", 10, 2, nullptr},
          {"bthci_cmd.controller_delay", 12, 3, "Controller Delay: 10000"},
          {"bthci_cmd.codec_configuration_length", 15, 1, "Codec Configuration Length: 2"},
          {"bthci_cmd.codec_configuration", 16, 2, "Codec Configuration: aabb"}}},
        // one bit per direction here, unlike the direction of a data path being set up
        {"LE Remove ISO Data Path", "01 6f 20 03 60 00 03", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.data_path_directions", 5, 1, "Data Path Direction: Input and output (0x03)"}}},
        {"LE Remove ISO Data Path, the output", "01 6f 20 03 60 00 02", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.data_path_directions", 5, 1, "Data Path Direction: Output (Controller to Host) (0x02)"}}},
        {"LE ISO Transmit Test", "01 70 20 03 60 00 02", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr},
          {"bthci_cmd.iso_payload_type", 5, 1, "Payload Type: Maximum length (0x02)"}}},
        {"LE ISO Receive Test", "01 71 20 03 60 00 00", "ok",
         {{"bthci_cmd.connection_handle", 3, 2, nullptr}, {"bthci_cmd.iso_payload_type", 5, 1, nullptr}}},
        {"LE ISO Read Test Counters", "01 72 20 02 60 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"LE ISO Test End", "01 73 20 02 60 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
        {"LE Set Host Feature", "01 74 20 02 20 01", "ok",
         {{"bthci_cmd.bit_number", 3, 1, "Bit Number: 32"}, {"bthci_cmd.bit_value", 4, 1, "Bit Value: 1"}}},
        {"LE Read ISO Link Quality", "01 75 20 02 60 00", "ok", {{"bthci_cmd.connection_handle", 3, 2, nullptr}}},
    });
}

// Every named command of every group has a layout: its parameter bytes never
// show as "Command Parameter", but for the commands without parameters, whose
// bytes stray (Inquiry Cancel and Exit Periodic Inquiry Mode show none).
TEST(BthciCmdLater, NoNamedCommandWithParametersShowsRawBytes)
{
    // commands that take no parameters
    const std::set<unsigned> none = {
        0x0000, 0x0443, 0x080e, 0x0c03, 0x0c09, 0x0c0b, 0x0c14, 0x0c15, 0x0c17, 0x0c19, 0x0c1b,
        0x0c1d, 0x0c1f, 0x0c21, 0x0c23, 0x0c25, 0x0c29, 0x0c2b, 0x0c2e, 0x0c38, 0x0c39, 0x0c3b, 0x0c3d, 0x0c42,
        0x0c44, 0x0c46, 0x0c48, 0x0c51, 0x0c55, 0x0c57, 0x0c58, 0x0c5a, 0x0c61, 0x0c64, 0x0c66, 0x0c6c, 0x0c77,
        0x0c79, 0x0c7d, 0x0c7e, 0x0c80, 0x1001, 0x1002, 0x1003, 0x1005, 0x1007, 0x1009, 0x100a, 0x100b, 0x100c,
        0x100d, 0x1409, 0x140c, 0x1801, 0x1803, 0x1808, 0x2002, 0x2003, 0x2007, 0x200e, 0x200f, 0x2010, 0x2018,
        0x201c, 0x201f, 0x2023, 0x2025, 0x2029, 0x202a, 0x202f, 0x203a, 0x203b, 0x203d, 0x2045, 0x2049, 0x204a,
        0x204b, 0x204c, 0x2058, 0x2060,
    };
    // The set above must agree with the opcode table. A new command without parameters has to be
    // entered there, and a new command with parameters needs a layout, or this test fails for it.
    // Inquiry Cancel and Exit Periodic Inquiry Mode are not in the set, since they show no raw
    // item even with stray bytes.
    Capture c;
    // The table ends with a row whose string is null. Walking it covers a newly added command
    // without a change to this loop.
    for (const value_string* row = cmd_opcode_vals; row->strptr; row++) {
        SCOPED_TRACE(row->strptr);
        // 255 parameter bytes of 0x01: every count byte says one, every length byte one
        std::string hex = "01 " + btd::test::to_hex({uint8_t(row->value), uint8_t(row->value >> 8), 0xff}) +
                          repeat("01", 255);
        // The frame is built from the table value, low byte first as on the wire. The filler of
        // ones satisfies counts and lengths alike: one entry or one byte is announced, and 255
        // bytes are enough to hold it, so a layout does not fail merely for lack of input.
        Decoded d = c.hci(hex);
        // the name (the bytes need not make sense: advertising data of ones is malformed)
        EXPECT_EQ(d.info.rfind(std::string("-> ") + row->strptr, 0), 0u) << d.info;
        // The comparison works in both directions. A named command with parameters must not show
        // the raw item, and a command in the set must show it. The status is left out, because the
        // filler may be malformed for a nested decoder.
        EXPECT_EQ(d.find("bthci_cmd.params") != nullptr, none.count(row->value) > 0) << d.tree;
    }
}

// ---- registration ----

// The fields the later commands added after the first decoder's 122.
constexpr size_t kLaterFields = 413;

// The fields come in the order of their registration, and the tests below depend on it. Index i is
// row i + 1 in the comments and in the expected row numbers.
std::vector<const header_field_info*> command_fields()
{
    return btd::test::fields_of("bthci_cmd");
}

// The shared tables: a dropped, doubled or mistyped opcode shows as a wrong
// count in its group or a break in the ascending order; the status codes run
// 0x00 to 0x29 without a gap.  The opcode table's first 96 rows are the
// commands of the first decoder; the later commands follow them, in
// ascending order among themselves, none of them repeating a first row.
TEST(BthciCmdRegistration, SharedTablesHaveEveryRow)
{
    std::map<unsigned, int> opcodes_per_group;
    std::map<unsigned, int> later_per_group;
    std::set<unsigned> first_rows;
    unsigned previous = 0;
    int rows = 0;
    for (const value_string* row = cmd_opcode_vals; row->strptr; row++, rows++) {
        SCOPED_TRACE(row->strptr);
        // The order is ascending within two runs. Row index 96 starts the second run and begins
        // again at a low opcode, so it is the one place where the comparison with the row before
        // is left out. A strict comparison also rules out a doubled opcode inside a run.
        if (rows > 0 && rows != 96) {
            EXPECT_GT(row->value, previous);
        }
        EXPECT_NE(row->strptr[0], '\0');
        previous = row->value;
        if (rows < 96) {
            // The shift keeps the upper six bits, the group. 0x0c03 counts for group 3 and 0x200b
            // for group 8.
            opcodes_per_group[row->value >> 10]++;
            first_rows.insert(row->value);
        } else {
            later_per_group[row->value >> 10]++;
            // The order check cannot see a repeat across the two runs, so the first run is
            // remembered and each later opcode is looked up in it.
            EXPECT_EQ(first_rows.count(row->value), 0u);
        }
    }
    EXPECT_EQ(rows, 96 + 245);
    // Comparing whole maps also catches a group that should not be there, which a check of single
    // counts would miss. The counts add up to 96 here and to 245 in the later map.
    std::map<unsigned, int> want = {{0, 1}, {1, 22}, {2, 10}, {3, 51}, {4, 5}, {5, 4}, {6, 3}};
    EXPECT_EQ(opcodes_per_group, want);
    std::map<unsigned, int> want_later = {{1, 32}, {2, 4}, {3, 57}, {4, 8}, {5, 8}, {6, 5}, {8, 131}};
    EXPECT_EQ(later_per_group, want_later);

    // 0x00 to 0x29 without a gap, then the later codes in ascending order
    // up to 0x45, leaving out the reserved 0x2b, 0x31 and 0x33.
    unsigned code = 0;
    // The loop stops at the end of the table or after code 0x29, whichever comes first. A table
    // that is too short leaves code below 0x2a and fails the check after the loop, without reading
    // past the final row.
    const value_string* row = cmd_status_vals;
    for (; row->strptr && code < 0x2Au; row++, code++)
        EXPECT_EQ(row->value, code) << row->strptr;
    EXPECT_EQ(code, 0x2Au);
    std::vector<unsigned> later;
    // row is not reset, so this goes on exactly where the gapless part ended.
    for (; row->strptr; row++)
        later.push_back(row->value);
    // From 0x2a to 0x45 there are 0x46 - 0x2a = 28 codes, and three are reserved, which leaves 25.
    // Together with strict order, the two end values and the absence of the reserved codes, this
    // count proves that every other code in the range has a row.
    ASSERT_EQ(later.size(), 0x46u - 0x2Au - 3);
    for (size_t i = 1; i < later.size(); i++)
        EXPECT_GT(later[i], later[i - 1]);
    EXPECT_EQ(later.front(), 0x2Au);
    EXPECT_EQ(later.back(), 0x45u);
    for (unsigned reserved : {0x2Bu, 0x31u, 0x33u})
        EXPECT_EQ(std::count(later.begin(), later.end(), reserved), 0);

    rows = 0;
    // The counter rows is used again and ends the loop after the six consecutive groups. The value
    // must be one above the index, since group numbers start at 1 here.
    for (const value_string* row = ogf_vals; row->strptr && rows < 6; row++, rows++)
        EXPECT_EQ(row->value, unsigned(rows + 1)) << row->strptr;
    EXPECT_EQ(rows, 6);
    // then the LE and the vendor-specific groups
    ASSERT_STREQ(ogf_vals[6].strptr, "LE Controller Commands");
    EXPECT_EQ(ogf_vals[6].value, 0x08u);
    ASSERT_STREQ(ogf_vals[7].strptr, "Vendor-Specific Commands");
    EXPECT_EQ(ogf_vals[7].value, 0x3Fu);
    // The null string ends the table, and lookups rely on it. Checking it also proves that no row
    // was added behind the vendor-specific group.
    EXPECT_EQ(ogf_vals[8].strptr, nullptr);
}

// The decoder can be called by name without the capture header in front. The info text is then
// "Reset" alone, because the arrow comes from that header and not from the command decoder.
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
    // the first decoder's 122 fields, then those of the later commands
    ASSERT_EQ(f.size(), 122u + kLaterFields);

    // Every filter name has the protocol's prefix and a point, except row 28.
    for (size_t i = 0; i < f.size(); i++) {
        SCOPED_TRACE(i + 1);
        // Index 27 is row 28, the single name that has an underscore where the others have a
        // point. CountedLists expects the same spelling, so correcting the name in the table would
        // break both tests and any filter that uses it.
        if (i == 27)
            EXPECT_STREQ(f[i]->abbrev, "bthci_cmd_num_link_keys");
        else
            EXPECT_EQ(std::string(f[i]->abbrev).rfind("bthci_cmd.", 0), 0u);
    }

    // Exactly three filter names are shared, each by two neighbouring rows of
    // the first 122; the later fields share none, with them or among themselves.
    std::map<std::string, std::vector<size_t>> rows_by_name;
    // Collects the row numbers under each name, counted from 1. Rows are visited in ascending
    // order, so the lists are sorted and can be compared directly with the expected ones.
    for (size_t i = 0; i < f.size(); i++)
        rows_by_name[f[i]->abbrev].push_back(i + 1);
    std::map<std::string, std::vector<size_t>> shared;
    for (const auto& [name, rows] : rows_by_name)
        if (rows.size() > 1)
            shared[name] = rows;
    // These pairs appear in the layout tests as well. The PIN length and the PIN bytes stand at 9
    // and 10 under one name, and the IAC count and the IAC entries at 3 and from 4 on. The two
    // filter condition rows serve the inquiry and the connection setup filter, which word the same
    // values differently.
    std::map<std::string, std::vector<size_t>> want_shared = {
        {"bthci_cmd.pin_code_length", {34, 35}},
        {"bthci_cmd.filter_condition_type", {58, 59}},
        {"bthci_cmd.num_curr_iac", {79, 80}},
    };
    EXPECT_EQ(shared, want_shared);

    // The irregular labels.
    EXPECT_STREQ(f[34]->name, "PIN Code Length");
    // Rows 34 and 35 share name and label, so the type is what separates them. This row holds the
    // 16 bytes of the code, which the PIN reply prints as a hex string under the label "PIN Code
    // Length".
    EXPECT_EQ(f[34]->type, FT_BYTES);
    // The spelling is part of the expected output, since the QoS Setup case compares the full text
    // "Latecy: 10000".
    EXPECT_STREQ(f[50]->name, "Latecy");
    EXPECT_STREQ(f[76]->name, "Interval");
    // The label and the description of this row differ. The page scan and inquiry scan windows
    // therefore print "Interval:" in the tree, which ComputedTimeTexts expects.
    EXPECT_STREQ(f[76]->blurb, "Window");
    EXPECT_STREQ(f[77]->name, "Remote Name");
    // A zero-terminated string type fits the name tests above, where the text ends at the first
    // zero. The label reads "Remote Name" although the filter name used there is
    // bthci_cmd.local_name.
    EXPECT_EQ(f[77]->type, FT_STRINGZ);

    // First and last rows frame the order.
    EXPECT_STREQ(f[0]->abbrev, "bthci_cmd.opcode");
    // The cast makes this a comparison of addresses. The row must refer to the shared table
    // itself, and a copy with the same content would not pass.
    EXPECT_EQ(f[0]->strings, (const void*)cmd_opcode_vals);
    EXPECT_EQ(f[1]->strings, (const void*)ogf_vals);
    // The two masks do not overlap and together cover the 16 bits of the opcode: 0xFC00 for the
    // six group bits and 0x3FF for the ten command bits.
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
    ASSERT_EQ(f.size(), 122u + kLaterFields);
    for (int n = 1; n <= 32; n++) {
        // The 32 rows stand in one block. With n from 1 to 32 the index runs from 80 to 111,
        // directly before the flow control row at 112. A row inserted in front of the block shifts
        // it and fails the name check at once.
        const header_field_info* row = f[79 + n];
        SCOPED_TRACE(row->abbrev);
        char name[32];
        snprintf(name, sizeof name, "bthci_cmd.evt_mask_%02x", n);
        EXPECT_STREQ(row->abbrev, name);
        EXPECT_EQ(row->type, FT_UINT32);
        EXPECT_EQ(row->display, BASE_HEX);
        // The flag texts "true" and "false" come from one shared table, and the address comparison
        // makes sure that no row has a different one.
        EXPECT_EQ(row->strings, (const void*)cmd_boolean);
        // The unsigned literal matters for the last row, where the shift by 31 gives 0x80000000.
        // The number in the name is one above the bit, so row n tests bit n - 1.
        EXPECT_EQ(row->bitmask, 1u << (n - 1));

        std::string label = row->name;
        // The labels are padded with blanks to a common width of 35 so that the values line up.
        // Row 5 is the exception, with 38 characters.
        EXPECT_EQ(label.size(), n == 5 ? 38u : 35u);
        // Cuts off the padding and keeps the blanks between words. For a label made of blanks
        // alone find_last_not_of returns npos, npos + 1 wraps to 0, and the empty result is caught
        // by the next line.
        std::string event = label.substr(0, label.find_last_not_of(' ') + 1);
        EXPECT_FALSE(event.empty());
        // The description is the label without its padding, followed by " Bit". Row 3 has a fixed
        // text of its own and does not follow its label. The temporary string lives until the end
        // of the full expression, so its pointer is still valid during the comparison.
        EXPECT_STREQ(row->blurb, n == 3 ? "Connection Complete Bit" : (event + " Bit").c_str());
    }
    // Index 88 is row 9 of the block, since 79 + 9 = 88. Its name fills the width exactly and
    // explains where the 35 comes from.
    EXPECT_STREQ(f[88]->name, "Change Connection Link Key Complete"); // 35 characters, no padding
}

} // namespace
