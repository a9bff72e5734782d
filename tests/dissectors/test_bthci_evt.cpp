// The HCI event decoder, through the whole chain: capture header, event
// header, every event's parameters, Command Complete return parameters and
// the command carried by Loopback Command.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bt-company-ids.h"
#include "engine/engine.h"
#include "packet-bthci.h"
#include "tests/support/harness.h"

using namespace btd::test;

namespace {

// The helpers below measure offsets from this item and walk its children without testing the
// pointer, so they are meant for frames in which the event item exists. Tests that expect it to be
// there before using its text or children check it with ASSERT_NE or simply rely on a whole frame.
const Item *event_item(const Decoded &d)
{
    return d.find("bthci_evt");
}

// Offset of an item counted from the event code.
int event_offset(const Decoded &d, const Item *item)
{
    // Item offsets are counted over the whole frame, capture header included, so the event item's
    // own offset is taken off. The event code then sits at 0, the parameter length at 1 and the
    // first parameter at 2, which is why the layouts in this file start at offset 2.
    return item->offset - event_item(d)->offset;
}

// The event's own items after the code and the length, as
// "name:offset:length" with the filter name's "bthci_evt." dropped and "-"
// for a text item.
std::string layout_of(const Decoded &d)
{
    std::string out;
    // These are the direct children. Items nested deeper do not reach the layout text: the ogf and
    // ocf items below a Command Complete opcode are left out, and a feature block counts as one
    // entry however many bits hang below it.
    auto kids = d.children(event_item(d));
    // The first two children are the event code and the parameter length. An event that stopped
    // earlier has fewer than two children, so the loop body does not run and the layout is the
    // empty string, as it is for an event without parameters.
    for (size_t i = 2; i < kids.size(); i++) {
        std::string name = kids[i]->field.empty() ? "-" : kids[i]->field;
        // Searching with rfind from position 0 tests for a prefix, and 10 is the length of
        // "bthci_evt.". The dot is part of the test: "bthci_evt_curr_role" has an underscore
        // there, so it keeps its full name in the expected layouts.
        if (name.rfind("bthci_evt.", 0) == 0)
            name = name.substr(10);
        // The space goes between entries and not after the last one, so the result can be compared
        // directly with a layout literal.
        if (!out.empty())
            out += ' ';
        // A two-byte handle that follows a one-byte status at offset 2 comes out as
        // "connection_handle:3:2". Offset and width together show a skipped byte or an overlap,
        // since the next field is normally expected at offset plus width.
        out += name + ":" + std::to_string(event_offset(d, kids[i])) + ":" + std::to_string(kids[i]->length);
    }
    return out;
}

// Copying the texts into a vector lets a test compare a whole subtree with one expected list, so a
// missing, added or reordered item fails the comparison, not just a wrong text.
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
    // The capture header byte comes before the event code. Callers write their packets from the
    // event code on, and the layouts leave this byte out again because they count from the event
    // item.
    std::vector<uint8_t> bytes = hex("04");
    std::vector<uint8_t> body = hex(hex_bytes);
    bytes.insert(bytes.end(), body.begin(), body.end());
    // The padding does not touch the parameter length, which the caller has already written as the
    // second byte of hex_bytes. A test can therefore make the declared length and the bytes
    // present agree or disagree on purpose.
    bytes.insert(bytes.end(), zeros, 0);
    return bytes;
}

// Gives two hex digits for the low byte of v. The mask keeps larger values to two digits:
// hex2(0x0c03) is "03" and hex2(0x0c03 >> 8) is "0c", which is how callers split a 16-bit value
// into little-endian packet bytes.
std::string hex2(unsigned v)
{
    char buf[8];
    snprintf(buf, sizeof buf, "%02x", v & 0xff);
    return buf;
}

// The text of a manufacturer: the assigned numbers' name, "Unknown" when the table has none.
std::string manufacturer_text(unsigned id)
{
    // The buffer has room for the long text of identifier 0xffff along with the label and the
    // number. A still longer name would be cut by snprintf, not written past the end, and the
    // comparison would then fail.
    char buf[200];
    // The name is read from the same kind of table the assigned numbers are kept in, so
    // expectations built here follow a reworded row. Tests that must pin the wording compare with
    // a literal string as well.
    snprintf(buf, sizeof buf, "Manufacturer Name: %s (0x%04x)", val_to_str(id, bt_company_id_vals, "Unknown"), id);
    return buf;
}

// Command Complete with one allowed command packet for `opcode`, the given
// parameter total length and return parameters.
std::string command_complete(unsigned opcode, unsigned length, std::string_view params)
{
    // The opcode is written low byte first, so 0x1009 becomes "09 10". The length should count the
    // allowed-packets byte, the two opcode bytes and the parameters: a status and a six-byte
    // address make 3 + 7 = 10. It is passed in, not computed, so that tests can announce more
    // bytes than they supply.
    return "0e " + hex2(length) + " 01 " + hex2(opcode) + " " + hex2(opcode >> 8) + " " + std::string(params);
}

} // namespace

// ---- header and dispatch ----

TEST(BthciEvtHeader, HeaderOnlyShowsCodeLengthAndName)
{
    Capture c;
    // A parameter length of 0 is accepted even for Command Complete, whose layout would otherwise
    // start with a packet count and an opcode. The frame counts as whole and the info column still
    // gets the event name.
    auto d = c.hci(event("0e 00"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.protocol, "EVENT");
    EXPECT_EQ(d.info, "-> Command Complete");
    const Item *evt = event_item(d);
    ASSERT_NE(evt, nullptr);
    EXPECT_EQ(evt->text, "Bluetooth HCI Event - Command Complete");
    // Comparing the full child list proves that no parameter item was added after the length, not
    // even an empty one.
    EXPECT_EQ(texts_of(d.children(evt)),
              (std::vector<std::string>{"Event Code: Command Complete (0x0e)", "Parameter Total Length: 0"}));
}

TEST(BthciEvtHeader, ZeroLengthIgnoresStrayParameters)
{
    Capture c;
    // Eleven bytes that would fill a Connect Complete follow, yet the length says 0. The decoder
    // goes by the length here, so the tree ends after the code and the length items and no Status
    // is shown.
    auto d = c.hci(event("03 00 00 2a 00 01 02 03 04 05 06 01 00"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.children(event_item(d)).size(), 2u);
    EXPECT_EQ(d.find("bthci_evt.status"), nullptr);
}

TEST(BthciEvtHeader, OutgoingEventWritesTheOtherArrow)
{
    Capture c;
    // The text goes to hci directly because event() would put 04 in front. The header byte 84
    // differs from 04 in its top bit, and the arrow in the info column turns round with it.
    auto d = c.hci("84 01 01 00");
    EXPECT_EQ(d.info, "<- Inquiry Complete");
}

TEST(BthciEvtHeader, UnknownCodesShowOneParameterItem)
{
    // The codes lie in gaps of the layout table below or at its edges: 0x00 is below its first
    // row, 0x24 follows 0x23, 0x37 stands between 0x36 and 0x38, and 0x5a comes right after 0x59.
    // A code that gains a decoder has to leave this list.
    for (const char *code : {"00", "24", "37", "5a"}) {
        SCOPED_TRACE(code);
        Capture c;
        auto d = c.hci(event(std::string(code) + " 04 01 02 03 04"));
        EXPECT_EQ(d.status, "ok");
        // An unknown code has an empty name in the info column and in the event item, so both end
        // in a space. The word "Unknown" appears just in the code item, which is checked
        // separately below.
        EXPECT_EQ(d.info, "-> ");
        EXPECT_EQ(event_item(d)->text, "Bluetooth HCI Event - ");
        EXPECT_EQ(d.find("bthci_evt.code")->text, "Event Code: Unknown (0x" + std::string(code) + ")");
        const Item *params = d.find("bthci_evt.params");
        ASSERT_NE(params, nullptr);
        EXPECT_EQ(params->text, "Event Parameter");
        EXPECT_EQ(event_offset(d, params), 2);
        EXPECT_EQ(params->length, 4);
        // The layout check adds what the lookups above cannot show: the parameter item is the sole
        // child after the code and the length. Four bytes from offset 2 match the declared length
        // of 4.
        EXPECT_EQ(layout_of(d), "params:2:4");
    }
}

// The vendor-specific event is named, and its parameters stay bytes: only its maker knows them.
TEST(BthciEvtHeader, VendorSpecificEventShowsItsParametersAsBytes)
{
    Capture c;
    auto d = c.hci(event("ff 04 01 02 03 04"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> Vendor-Specific");
    EXPECT_EQ(d.find("bthci_evt.code")->text, "Event Code: Vendor-Specific (0xff)");
    // The layout is the same as for an unknown code. What sets the vendor event apart is that its
    // code has a name, which appears both in the info column and in the code item.
    EXPECT_EQ(layout_of(d), "params:2:4");
}

TEST(BthciEvtHeader, OneByteEventEndsAtTheLength)
{
    Capture c;
    // The event code is present but the length byte is not. The code item is created before the
    // read of the length fails, so it stays in the tree of the malformed frame.
    auto d = c.hci(event("0e"));
    EXPECT_EQ(d.status, "malformed");
    // The two spaces have separate sources: one ends "-> " and the other begins the " [Malformed
    // Packet]" suffix. With a length byte of 00 the same code gives "-> Command Complete", so the
    // name depends on the length having been read.
    EXPECT_EQ(d.info, "->  [Malformed Packet]"); // the arrow, no event name
    EXPECT_NE(d.find("bthci_evt.code"), nullptr);
    EXPECT_EQ(d.find("bthci_evt.param_length"), nullptr);
}

TEST(BthciEvtHeader, EveryEventCodeIsNamed)
{
    // The array is indexed by code - 1 and must stay in code order. "Command Complete" is the 14th
    // entry and so belongs to code 0x0e. Inserting a name in the middle would shift the later
    // expectations by one.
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
    // The range is 0x01 to 0x20, matching the 32 names. The names of later events are checked
    // through the info text of the value cases further down, so raising this limit also needs more
    // entries in names.
    for (unsigned code = 1; code <= 0x20; code++) {
        SCOPED_TRACE(code);
        // A length of 00 keeps parameters out of the test, so a mistake in some event's layout
        // cannot disturb the check of its name.
        auto d = c.hci(event(hex2(code) + " 00"));
        EXPECT_EQ(d.info, std::string("-> ") + names[code - 1]);
        EXPECT_EQ(event_item(d)->text, std::string("Bluetooth HCI Event - ") + names[code - 1]);
        char want[80];
        // The expected item text is built from the same name as the info column and the event
        // item, so the three places are held to one wording.
        snprintf(want, sizeof want, "Event Code: %s (0x%02x)", names[code - 1], code);
        EXPECT_EQ(d.find("bthci_evt.code")->text, want);
    }
}

// ---- parameter layouts ----

// Every event decoded from a table of rows, over a zero-filled packet long
// enough for its layout (so every count is 0): the items, offsets and widths.
TEST(BthciEvtLayout, EventParameters)
{
    // Two codes up to 0x20 have no row. Command Complete (0x0E) is covered by the return-parameter
    // tables below, and Loopback Command (0x19) hands its bytes to the command decoder and has
    // tests of its own.
    static const struct {
        // The code is written into the packet with hex2 and also used as the trace value, which
        // gtest prints in decimal: a failure traced as 47 belongs to the row for 0x2F.
        unsigned code;
        // Compared as a whole with layout_of. An empty string, as for 0x54, means that no
        // parameter item is expected, and an entry such as "data:20:0" is an item that is present
        // with zero bytes because its length byte is 0.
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
        // Bluetooth 1.2 to 5.4 (an extended features page 0 shows the LMP_Features block)
        {0x21, "status:2:1 connection_handle:3:2 flags:5:1 flow_direction:6:1 service_type:7:1 token_rate:8:4 token_bucket_size:12:4 peak_bandwidth:16:4 access_latency:20:4"},
        {0x22, "num_responses:2:1"},
        {0x23, "status:2:1 connection_handle:3:2 page_number:5:1 max_page_number:6:1 -:7:8"},
        {0x2C, "status:2:1 connection_handle:3:2 bd_addr:5:6 link_type:11:1 transmission_interval:12:1 retransmission_window:13:1 rx_packet_length:14:2 tx_packet_length:16:2 air_mode:18:1"},
        {0x2D, "status:2:1 connection_handle:3:2 transmission_interval:5:1 retransmission_window:6:1 rx_packet_length:7:2 tx_packet_length:9:2"},
        {0x2E, "status:2:1 connection_handle:3:2 max_tx_latency:5:2 max_rx_latency:7:2 min_remote_timeout:9:2 min_local_timeout:11:2"},
        {0x2F, "num_responses:2:1 bd_addr:3:6 page_scan_repetition_mode:9:1 class_of_device:11:3 clock_offset:14:2 rssi:16:1 eir:17:240"},
        {0x30, "status:2:1 connection_handle:3:2"},
        {0x31, "bd_addr:2:6"},
        {0x32, "bd_addr:2:6 io_capability:8:1 oob_data_present:9:1 authentication_requirements:10:1"},
        {0x33, "bd_addr:2:6 numeric_value:8:4"},
        {0x34, "bd_addr:2:6"},
        {0x35, "bd_addr:2:6"},
        {0x36, "status:2:1 bd_addr:3:6"},
        {0x38, "connection_handle:2:2 timeout:4:2"},
        {0x39, "connection_handle:2:2"},
        {0x3B, "bd_addr:2:6 passkey:8:4"},
        {0x3C, "bd_addr:2:6 notification_type:8:1"},
        {0x3D, "bd_addr:2:6 -:8:8"},
        {0x40, "status:2:1 physical_link_handle:3:1"},
        {0x41, "physical_link_handle:2:1"},
        {0x42, "status:2:1 physical_link_handle:3:1 reason:4:1"},
        {0x43, "physical_link_handle:2:1 link_loss_reason:3:1"},
        {0x44, "physical_link_handle:2:1"},
        {0x45, "status:2:1 logical_link_handle:3:2 physical_link_handle:5:1 tx_flow_spec_id:6:1"},
        {0x46, "status:2:1 logical_link_handle:3:2 reason:5:1"},
        {0x47, "status:2:1 connection_handle:3:2"},
        {0x48, "total_num_data_blocks:2:2 num_handles:4:1"},
        {0x49, "status:2:1 test_scenario:3:1"},
        {0x4A, "status:2:1 test_scenario:3:1"},
        {0x4B, "controller_type:2:1 receiver_report_reason:3:1 receiver_report_event_type:4:4 number_of_frames:8:2 number_of_error_frames:10:2 number_of_bits:12:4 number_of_error_bits:16:4"},
        {0x4C, "status:2:1 physical_link_handle:3:1 short_range_mode:4:1"},
        {0x4D, "status:2:1 amp_status:3:1"},
        {0x4E, "connection_handle:2:2 which_clock:4:1 clock:5:4 slot_offset:9:2"},
        {0x4F, "status:2:1"},
        {0x50, "status:2:1 bd_addr:3:6 native_clock_offset:9:4 afh_channel_map:13:10 lt_addr:23:1 next_broadcast_instant:24:4 cpb_interval:28:2 service_data:30:1"},
        {0x51, "bd_addr:2:6 lt_addr:8:1 clock:9:4 native_clock_offset:13:4 rx_status:17:1 fragment:18:1 data_length:19:1 data:20:0"},
        {0x52, "bd_addr:2:6 lt_addr:8:1"},
        {0x53, "status:2:1 bd_addr:3:6"},
        {0x54, ""},
        {0x55, "afh_channel_map:2:10"},
        {0x56, "lap:2:3 rssi:5:1"},
        {0x57, "connection_handle:2:2"},
        {0x58, "connection_handle:2:2 local_sam_index:4:1 local_sam_tx_availability:5:1 local_sam_rx_availability:6:1 remote_sam_index:7:1 remote_sam_tx_availability:8:1 remote_sam_rx_availability:9:1"},
        {0x59, "status:2:1 connection_handle:3:2 encryption_enable:5:1 encryption_key_size:6:1"},
    };
    Capture c;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.code);
        // The longest rows end at 257: the remote name covers 9 + 248 and the inquiry response 17
        // + 240. The declared length of 0xff also ends there, at 2 + 255, and 300 zero bytes
        // supply more than enough data.
        auto d = c.hci(event(hex2(k.code) + " ff", 300));
        EXPECT_EQ(d.status, "ok");
        // The zero fill shows which events repeat a group by their count. Codes 0x02 and 0x22 show
        // just the count when it is 0, while 0x2F shows its single response in full although its
        // count byte is 0 too.
        EXPECT_EQ(layout_of(d), k.layout);
    }
}

// The return parameters of the 72 commands with a Command Complete case,
// after the opcode and the Status at offset 5; zero-filled, so the IAC LAP
// count is 0.
static const struct {
    // The upper six bits are the command group and the lower ten the command, as the ogf and ocf
    // masks 0xfc00 and 0x3ff in the registration table show. 0x0C03 is therefore command 3 of
    // group 3.
    unsigned opcode;
    // Lists what follows the Status; an empty string means that nothing does. Several entries may
    // share one offset when they are bits of the same value, as the four link policy flags at 8:2
    // do. One name may also stand for two items, as hci_vers_nr does for the one-byte version at 6
    // and the two-byte revision at 7.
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

// The return parameters of the commands of Bluetooth 1.2 to 5.4, by command
// group, zero-filled as above (every count is 0, every extended feature page
// is page 0).
static const struct {
    // The opcode must not appear in the first table as well: the layout test would decode it
    // twice, and the two rows would have to be kept in step by hand.
    unsigned opcode;
    // The row for 0x140A depends on the test's padding. The packet has 5 bytes up to and including
    // the opcode plus 300 zeros, 305 in total, and a fragment that runs from offset 9 to the end
    // covers 305 - 9 = 296 bytes. Changing the padding in the test changes this number.
    const char *layout;
} newer_return_cases[] = {
    {0x0408, "bd_addr:6:6"},
    {0x041A, "bd_addr:6:6"},
    {0x0420, "connection_handle:6:2 lmp_handle:8:1"},
    {0x042B, "bd_addr:6:6"},
    {0x042C, "bd_addr:6:6"},
    {0x042D, "bd_addr:6:6"},
    {0x042E, "bd_addr:6:6"},
    {0x042F, "bd_addr:6:6"},
    {0x0430, "bd_addr:6:6"},
    {0x0433, "bd_addr:6:6"},
    {0x0434, "bd_addr:6:6"},
    {0x043B, "physical_link_handle:6:1 tx_flow_spec_id:7:1"},
    {0x0440, "bd_addr:6:6"},
    {0x0441, "lt_addr:6:1 cpb_interval:7:2"},
    {0x0442, "bd_addr:6:6 lt_addr:12:1"},
    {0x0445, "bd_addr:6:6"},
    {0x080E, "link_policy_switch:6:2 link_policy_hold:6:2 link_policy_sniff:6:2 link_policy_park:6:2"},
    {0x080F, ""},
    {0x0811, "connection_handle:6:2"},
    {0x0C3F, ""},
    {0x0C42, "inquiry_scan_type:6:1"},
    {0x0C43, ""},
    {0x0C44, "inquiry_mode:6:1"},
    {0x0C45, ""},
    {0x0C46, "page_scan_type:6:1"},
    {0x0C47, ""},
    {0x0C48, "afh_channel_assessment_mode:6:1"},
    {0x0C49, ""},
    {0x0C51, "fec_required:6:1 eir:7:240"},
    {0x0C52, ""},
    {0x0C55, "simple_pairing_mode:6:1"},
    {0x0C56, ""},
    {0x0C57, "hash_c:6:16 randomizer_r:22:16"},
    {0x0C58, "transmit_power_level:6:1"},
    {0x0C59, ""},
    {0x0C5A, "erroneous_data_reporting:6:1"},
    {0x0C5B, ""},
    {0x0C60, "bd_addr:6:6"},
    {0x0C61, "timeout:6:2"},
    {0x0C62, ""},
    {0x0C63, ""},
    {0x0C64, "location_domain_aware:6:1 location_domain:7:2 location_domain_options:9:1 location_options:10:1"},
    {0x0C65, ""},
    {0x0C66, "flow_control_mode:6:1"},
    {0x0C67, ""},
    {0x0C68, "connection_handle:6:2 tx_power_level_gfsk:8:1 tx_power_level_dqpsk:9:1 tx_power_level_8dpsk:10:1"},
    {0x0C69, "logical_link_handle:6:2 best_effort_flush_timeout:8:4"},
    {0x0C6A, ""},
    {0x0C6C, "le_supported_host:6:1 simultaneous_le_host:7:1"},
    {0x0C6D, ""},
    {0x0C6E, ""},
    {0x0C6F, ""},
    {0x0C70, "mws_signaling_timing:6:2 mws_signaling_timing:8:2 mws_signaling_timing:10:2 mws_signaling_timing:12:2 mws_signaling_timing:14:2 mws_signaling_timing:16:2 mws_signaling_timing:18:2 mws_signaling_timing:20:2 mws_signaling_timing:22:2 mws_signaling_timing:24:2 mws_signaling_timing:26:2 mws_signaling_timing:28:2 mws_signaling_timing:30:2 mws_signaling_timing:32:2 mws_signaling_timing:34:2 mws_signaling_timing:36:2"},
    {0x0C71, ""},
    {0x0C72, ""},
    {0x0C73, ""},
    {0x0C74, "lt_addr:6:1"},
    {0x0C75, "lt_addr:6:1"},
    {0x0C76, "lt_addr:6:1"},
    {0x0C77, "sync_train_interval:6:2 sync_train_timeout:8:4 service_data:12:1"},
    {0x0C78, "sync_train_interval:6:2"},
    {0x0C79, "secure_connections_host_support:6:1"},
    {0x0C7A, ""},
    {0x0C7B, "connection_handle:6:2 authenticated_payload_timeout:8:2"},
    {0x0C7C, "connection_handle:6:2"},
    {0x0C7D, "hash_c:6:16 randomizer_r:22:16 hash_c_256:38:16 randomizer_r_256:54:16"},
    {0x0C7E, "extended_page_timeout:6:2"},
    {0x0C7F, ""},
    {0x0C80, "extended_inquiry_length:6:2"},
    {0x0C81, ""},
    {0x0C82, ""},
    {0x0C83, ""},
    {0x0C84, ""},
    {0x1002, "supported_commands:6:64"},
    {0x1004, "page_number:6:1 max_page_number:7:1 -:8:8"},
    {0x100A, "max_acl_data_packet_length:6:2 data_block_length:8:2 total_num_data_blocks:10:2"},
    {0x100B, "num_standard_codecs:6:1 num_vendor_codecs:7:1"},
    {0x100C, "simple_pairing_options:6:1 max_encryption_key_size:7:1"},
    {0x100D, "num_standard_codecs:6:1 num_vendor_codecs:7:1"},
    {0x100E, "num_codec_capabilities:6:1"},
    {0x100F, "min_controller_delay:6:3 max_controller_delay:9:3"},
    {0x1406, "connection_handle:6:2 afh_mode:8:1 afh_channel_map:9:10"},
    {0x1407, "connection_handle:6:2 clock:8:4 clock_accuracy:12:2"},
    {0x1408, "connection_handle:6:2 encryption_key_size:8:1"},
    {0x1409, "amp_status:6:1 total_bandwidth:7:4 max_guaranteed_bandwidth:11:4 min_latency:15:4 max_pdu_size:19:4 controller_type:23:1 pal_capabilities:24:2 max_amp_assoc_length:26:2 max_flush_timeout:28:4 best_effort_flush_timeout:32:4"},
    {0x140A, "physical_link_handle:6:1 amp_assoc_remaining_length:7:2 amp_assoc_fragment:9:296"},
    {0x140B, "physical_link_handle:6:1"},
    {0x140C, "num_transports:6:1"},
    {0x140D, ""},
    {0x1804, ""},
    {0x1807, ""},
    {0x1808, ""},
    {0x180A, "connection_handle:6:2"},
    {0x2001, ""},
    {0x2002, "le_acl_data_packet_length:6:2 total_num_le_acl_data_packets:8:1"},
    {0x2003, "-:6:8"},
    {0x2005, ""},
    {0x2006, ""},
    {0x2007, "transmit_power_level:6:1"},
    {0x2008, ""},
    {0x2009, ""},
    {0x200A, ""},
    {0x200B, ""},
    {0x200C, ""},
    {0x200E, ""},
    {0x200F, "filter_accept_list_size:6:1"},
    {0x2010, ""},
    {0x2011, ""},
    {0x2012, ""},
    {0x2014, ""},
    {0x2015, "connection_handle:6:2 le_channel_map:8:5"},
    {0x2017, "encrypted_data:6:16"},
    {0x2018, "random_number:6:8"},
    {0x201A, "connection_handle:6:2"},
    {0x201B, "connection_handle:6:2"},
    {0x201C, "le_states:6:8"},
    {0x201D, ""},
    {0x201E, ""},
    {0x201F, "num_packets:6:2"},
    {0x2020, "connection_handle:6:2"},
    {0x2021, "connection_handle:6:2"},
    {0x2022, "connection_handle:6:2"},
    {0x2023, "suggested_max_tx_octets:6:2 suggested_max_tx_time:8:2"},
    {0x2024, ""},
    {0x2027, ""},
    {0x2028, ""},
    {0x2029, ""},
    {0x202A, "resolving_list_size:6:1"},
    {0x202B, "bd_addr:6:6"},
    {0x202C, "bd_addr:6:6"},
    {0x202D, ""},
    {0x202E, ""},
    {0x202F, "supported_max_tx_octets:6:2 supported_max_tx_time:8:2 supported_max_rx_octets:10:2 supported_max_rx_time:12:2"},
    {0x2030, "connection_handle:6:2 tx_phy:8:1 rx_phy:9:1"},
    {0x2031, ""},
    {0x2033, ""},
    {0x2034, ""},
    {0x2035, ""},
    {0x2036, "transmit_power_level:6:1"},
    {0x2037, ""},
    {0x2038, ""},
    {0x2039, ""},
    {0x203A, "max_advertising_data_length:6:2"},
    {0x203B, "num_supported_advertising_sets:6:1"},
    {0x203C, ""},
    {0x203D, ""},
    {0x203E, ""},
    {0x203F, ""},
    {0x2040, ""},
    {0x2041, ""},
    {0x2042, ""},
    {0x2045, ""},
    {0x2046, ""},
    {0x2047, ""},
    {0x2048, ""},
    {0x2049, ""},
    {0x204A, "periodic_advertiser_list_size:6:1"},
    {0x204B, "min_tx_power:6:1 max_tx_power:7:1"},
    {0x204C, "rf_tx_path_compensation:6:2 rf_rx_path_compensation:8:2"},
    {0x204D, ""},
    {0x204E, ""},
    {0x204F, ""},
    {0x2050, ""},
    {0x2051, ""},
    {0x2052, ""},
    {0x2053, "sync_handle:6:2"},
    {0x2054, "connection_handle:6:2"},
    {0x2055, "connection_handle:6:2"},
    {0x2056, "connection_handle:6:2"},
    {0x2057, "connection_handle:6:2"},
    {0x2058, "supported_switching_sampling_rates:6:1 num_antennae:7:1 max_switching_pattern_length:8:1 max_cte_length:9:1"},
    {0x2059, ""},
    {0x205A, "connection_handle:6:2"},
    {0x205B, "connection_handle:6:2"},
    {0x205C, "connection_handle:6:2"},
    {0x205D, ""},
    {0x205F, ""},
    {0x2060, "le_acl_data_packet_length:6:2 total_num_le_acl_data_packets:8:1 iso_data_packet_length:9:2 total_num_iso_data_packets:11:1"},
    {0x2061, "connection_handle:6:2 packet_sequence_number:8:2 tx_time_stamp:10:4 time_offset:14:3"},
    {0x2062, "cig_id:6:1 cis_count:7:1"},
    {0x2063, "cig_id:6:1 cis_count:7:1"},
    {0x2065, "cig_id:6:1"},
    {0x2067, "connection_handle:6:2"},
    {0x206C, "big_handle:6:1"},
    {0x206E, "connection_handle:6:2"},
    {0x206F, "connection_handle:6:2"},
    {0x2070, "connection_handle:6:2"},
    {0x2071, "connection_handle:6:2"},
    {0x2072, "connection_handle:6:2 received_sdu_count:8:4 missed_sdu_count:12:4 failed_sdu_count:16:4"},
    {0x2073, "connection_handle:6:2 received_sdu_count:8:4 missed_sdu_count:12:4 failed_sdu_count:16:4"},
    {0x2074, ""},
    {0x2075, "connection_handle:6:2 tx_unacked_packets:8:4 tx_flushed_packets:12:4 tx_last_subevent_packets:16:4 retransmitted_packets:20:4 crc_error_packets:24:4 rx_unreceived_packets:28:4 duplicate_packets:32:4"},
    {0x2076, "connection_handle:6:2 phy:8:1 current_tx_power_level:9:1 max_tx_power_level:10:1"},
    {0x2078, "connection_handle:6:2"},
    {0x2079, "connection_handle:6:2"},
    {0x207A, "connection_handle:6:2"},
    {0x207B, ""},
    {0x207C, ""},
    {0x207D, ""},
    {0x207F, "transmit_power_level:6:1"},
    {0x2082, "advertising_handle:6:1"},
    {0x2083, "sync_handle:6:2"},
    {0x2084, "sync_handle:6:2"},
    {0x2086, "advertising_handle:6:1"},
};

TEST(BthciEvtLayout, CommandCompleteReturnParameters)
{
    Capture c;
    // Both tables go through one list, so the older and the newer commands are held to the same
    // prefix and the same packet shape. The pairs keep pointers to string literals, which outlive
    // the test.
    std::vector<std::pair<unsigned, const char *>> cases;
    for (const auto &k : return_cases)
        cases.push_back({k.opcode, k.layout});
    for (const auto &k : newer_return_cases)
        cases.push_back({k.opcode, k.layout});
    for (const auto &[opcode, layout] : cases) {
        SCOPED_TRACE(opcode);
        // No parameters are passed, so the first of the 300 zeros becomes the Status at offset 5
        // and the return parameters start at offset 6. A zero status means success, so the layout
        // of the command is expected in full.
        auto d = c.hci(event(command_complete(opcode, 0xff, ""), 300));
        EXPECT_EQ(d.status, "ok");
        // These three items come before the return parameters of a command with a layout of its
        // own. Keeping them here leaves the tables with the part that differs from command to
        // command.
        std::string want = "num_command_packets:2:1 com_opcode:3:2 status:5:1";
        // Testing the first character tells an empty layout from a filled one. For an empty layout
        // no separator is added, because layout_of does not leave a trailing space either.
        if (*layout)
            want += std::string(" ") + layout;
        EXPECT_EQ(layout_of(d), want);
    }
}

// The commands answered by Command Status (and a later event) alone: no
// return parameters are defined for them.
static const std::set<unsigned> status_only_commands = {
    0x0000, 0x0401, 0x0405, 0x0406, 0x0407, 0x0409, 0x040A, 0x040F, 0x0411, 0x0413, 0x0415, 0x0417, 0x0419,
    0x041B, 0x041C, 0x041D, 0x041F, 0x0428, 0x0429, 0x042A, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0443, 0x0444, 0x0801, 0x0803, 0x0804, 0x0805, 0x0806, 0x0807, 0x080B,
    0x0810, 0x0C35, 0x0C53, 0x0C5F, 0x0C6B, 0x1809, 0x200D, 0x2013, 0x2016, 0x2019, 0x2025, 0x2026, 0x2032,
    0x2043, 0x2044, 0x205E, 0x2064, 0x2066, 0x2068, 0x2069, 0x206A, 0x206B, 0x206D, 0x2077, 0x207E, 0x2085,
};

// Every other opcode, named or not, gets one "Return Parameter" item over
// the bytes from offset 5 and no Status: unassigned and vendor-specific
// opcodes, and the named commands without a case, which are all commands
// answered by Command Status alone (or LE commands newer than those decoded).
TEST(BthciEvtLayout, OpcodesWithoutACaseShowTheReturnParameterItem)
{
    // Gathers the opcodes that have a row in one of the two layout tables. What remains of the
    // named commands must then fall back to the generic return parameter item.
    std::set<unsigned> known;
    for (const auto &k : return_cases)
        known.insert(k.opcode);
    for (const auto &k : newer_return_cases)
        known.insert(k.opcode);
    // The first four have no layout row, and 0xFC01 belongs to the vendor group 0x3f. The loop
    // below adds the named commands without a layout, so both kinds pass through the same decoding
    // check at the end.
    std::vector<unsigned> others = {0xFC01, 0x0C34, 0x1010, 0x20FF};
    std::set<unsigned> old_rows_without_a_case;
    // A value_string table ends at the row whose text pointer is null, so the loop needs no size
    // and picks up rows added later.
    for (const value_string *row = cmd_opcode_vals; row->strptr; row++) {
        if (known.count(row->value))
            continue;
        SCOPED_TRACE(row->value);
        // The opcode is queued before it is classified, so a command that fails the next
        // expectation is still decoded below, and one run reports both results.
        others.push_back(row->value);
        // A named command without a layout must be in the status-only set or be an LE command
        // numbered above 0x86. 0x2087 passes because 0x2087 >> 10 is 8 and its low ten bits are
        // 0x87. Any other newly named opcode fails here until it gets a layout row or a place in
        // the set.
        EXPECT_TRUE(status_only_commands.count(row->value) || (row->value >> 10 == 0x08 && (row->value & 0x3FF) > 0x86));
    }
    // the 24 named commands of the first table without a case are still without one
    for (unsigned opcode : {0x0000, 0x0401, 0x0405, 0x0406, 0x0407, 0x0409, 0x040A, 0x040F, 0x0411, 0x0413, 0x0415,
                            0x0417, 0x0419, 0x041B, 0x041D, 0x041F, 0x0801, 0x0803, 0x0804, 0x0805, 0x0806, 0x0807,
                            0x080B, 0x0C35})
        EXPECT_FALSE(known.count(opcode)) << opcode;

    Capture c;
    for (unsigned opcode : others) {
        SCOPED_TRACE(opcode);
        // The length 7 is three bytes for packet count and opcode plus four parameter bytes. The
        // first of these would be a Status for a command with a layout; here it stays inside the
        // generic item.
        auto d = c.hci(event(command_complete(opcode, 7, "00 01 02 03")));
        EXPECT_EQ(d.status, "ok");
        // The generic item takes the four bytes from offset 5 to the end. A Status entry in the
        // layout would mean that the opcode had been given a case of its own.
        EXPECT_EQ(layout_of(d), "num_command_packets:2:1 com_opcode:3:2 ret_params:5:4");
        EXPECT_EQ(d.find("bthci_evt.ret_params")->text, "Return Parameter");
    }
}

// ---- values shown by the events ----

// One event per case, checked on a few items: value tables, addresses,
// signed values and the time texts.
TEST(BthciEvtValues, EventItemTexts)
{
    // The multi-byte values are little-endian: the class bytes 0c 02 5a read 0x5a020c and the rate
    // 40 1f 00 00 reads 8000. The clock offset 10 80 is masked with 0x7fff to 0x0010, and 16 units
    // of 1.25 ms give 20 ms. The interval 20 03 is 800 slots of 0.625 ms, shown as 500 ms.
    static const struct {
        // Starts at the event code and includes the length byte, so the length has to be corrected
        // by hand when a parameter is added. It doubles as the trace text that identifies a
        // failing case.
        const char *packet;
        // The event name without the arrow. The comparison puts "-> " in front, since event()
        // builds incoming frames.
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
        // No zero padding is added here, so the cases whose status must be "ok" also show that
        // decoding reads no further than the bytes written in the packet.
        auto d = c.hci(event(k.packet));
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.info, std::string("-> ") + k.info);
        for (const auto &[field, text] : k.items) {
            // Without an index find returns the first match, so a case in this table can check a
            // repeated field only at its first place. The tables that need later occurrences count
            // them instead.
            const Item *item = d.find(field);
            // The assertion stops the test before the null pointer is used in the next line. It
            // ends the whole test function, so the cases after the failing one are not run.
            ASSERT_NE(item, nullptr) << field;
            EXPECT_EQ(item->text, text);
        }
    }
}

TEST(BthciEvtValues, RemoteNameStopsAtItsZeroWithin248Bytes)
{
    // "Phone" takes 5 bytes, and 248 - 5 = 243 zeros complete the fixed field. One status byte and
    // six address bytes precede it, which places the name at offset 2 + 1 + 6 = 9.
    std::vector<uint8_t> packet = event("07 ff 00 01 02 03 04 05 06 50 68 6f 6e 65", 248 - 5);
    // The extra letter A sits directly behind the field. If the decoder looked for the terminator
    // instead of using the fixed width, or took the rest of the frame, the length expected below
    // would not be 248.
    packet.push_back(0x41); // a byte beyond the name's 248 bytes
    Capture c;
    auto d = c.hci(packet);
    EXPECT_EQ(d.status, "ok");
    const Item *name = d.find("bthci_evt.remote_name");
    ASSERT_NE(name, nullptr);
    // The text ends at the first zero byte while the item still covers the field at its full
    // width, so the text and the highlighted bytes differ in length by design.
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
    // Index 2 is the first item behind the code and the length. Using at() turns a missing
    // parameter into an exception that fails the test instead of a read past the end.
    EXPECT_EQ(texts_of(flush.children(event_item(flush))).at(2), texts_of(violation.children(event_item(violation))).at(2));
    EXPECT_EQ(layout_of(flush), layout_of(violation));
    EXPECT_EQ(violation.info, "-> QoS Violation");
}

// The event's status table has the wording of the command decoder's.
TEST(BthciEvtValues, StatusTextsMatchTheCommandStatusTable)
{
    Capture c;
    int rows = 0;
    // The row counter advances with the pointer, so after the loop it holds the number of rows
    // ahead of the terminator for the check at the end.
    for (const value_string *row = cmd_status_vals; row->strptr; row++, rows++) {
        SCOPED_TRACE(row->value);
        // Command Status carries the status as its first parameter. The remaining bytes are one
        // allowed packet and the opcode 0x0c03, which make the event complete.
        auto d = c.hci(event("0f 04 " + hex2(row->value) + " 01 03 0c"));
        char want[120];
        snprintf(want, sizeof want, "Status: %s (0x%02x)", row->strptr, row->value);
        EXPECT_EQ(d.find("bthci_evt.status")->text, want);
        // Disconnect Complete shows the same code as its third parameter, under the label
        // "Reason". Running each row through both events holds the Status and the Reason wording
        // to one table.
        auto r = c.hci(event("05 04 00 01 00 " + hex2(row->value)));
        snprintf(want, sizeof want, "Reason: %s (0x%02x)", row->strptr, row->value);
        EXPECT_EQ(r.find("bthci_evt.reason")->text, want);
    }
    // The range 0x00 to 0x45 has 70 values, and without the three reserved ones 67 remain. A row
    // added to or dropped from the command decoder's table is noticed here even when its text
    // agrees.
    EXPECT_EQ(rows, 67); // 0x00 to 0x45 but the reserved 0x2b, 0x31 and 0x33
}

// The Bluetooth SIG's company identifiers 0 to 12 and the test value 0xFFFF,
// each in the wording of the assigned numbers.
TEST(BthciEvtValues, CompanyIdentifiers)
{
    // These texts are written out, not taken from the table, because the decoder's wording for the
    // low identifiers must hold whatever the shared table says.
    static const struct {
        // The two identifier bytes in packet order, low byte first, so "0a 00" stands for 0x000a.
        // They are pasted into the middle of the event text.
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
    };
    Capture c;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.bytes);
        // Status, handle and an LMP version byte come before the identifier and a zero subversion
        // follows it. That makes 1 + 2 + 1 + 2 + 2 = 8 parameter bytes, the length written in the
        // packet.
        auto d = c.hci(event(std::string("0c 08 00 01 00 01 ") + k.bytes + " 00 00"));
        EXPECT_EQ(d.find("bthci_evt.comp_id")->text, k.text);
    }
    // identifiers beyond those rows are named from the assigned numbers (13 is Texas Instruments), and
    // one never assigned stays unknown
    auto d = c.hci(event("0c 08 00 01 00 01 0d 00 00 00"));
    // The first check follows the shared table and the second one fixes the text. A reworded table
    // row fails the second alone; a decoder that stops using the table fails both.
    EXPECT_EQ(d.find("bthci_evt.comp_id")->text, manufacturer_text(0x000d));
    EXPECT_EQ(d.find("bthci_evt.comp_id")->text, "Manufacturer Name: Texas Instruments Inc. (0x000d)");
    // The bytes fe ff are the identifier 0xfffe, right beside the named test value 0xffff. An
    // exact match is needed to get a name.
    d = c.hci(event("0c 08 00 01 00 01 fe ff 00 00"));
    EXPECT_EQ(d.find("bthci_evt.comp_id")->text, "Manufacturer Name: Unknown (0xfffe)");
}

// ---- counted groups ----

TEST(BthciEvtGroups, InquiryResultWithTwoResponsesEndsAtThePacketsEnd)
{
    Capture c;
    // The length 0x1d is 29: one count byte and two responses of 14 bytes. A response is made of a
    // six-byte address, three mode bytes, a three-byte class and a two-byte clock offset. There is
    // no padding, so reading one byte too many would make the frame malformed.
    auto d = c.hci(event("02 1d 02"
                         " 01 02 03 04 05 06 01 02 00 0c 02 5a 10 80"
                         " 11 12 13 14 15 16 02 00 03 04 01 00 34 12"));
    EXPECT_EQ(d.status, "ok");
    auto kids = d.children(event_item(d));
    // Two header items, the count, and six items for each of the two responses make 15. The
    // responses are not wrapped in subtrees; their items are direct children of the event.
    ASSERT_EQ(kids.size(), 2u + 1u + 12u);
    EXPECT_EQ(kids[2]->text, "Number of responses: 2");
    // The second response starts at 17, which is 3 + 14, and repeats the offsets of the first
    // shifted by 14. The items of one response stay together, not sorted by field.
    EXPECT_EQ(layout_of(d), "num_responses:2:1"
                            " bd_addr:3:6 page_scan_repetition_mode:9:1 page_scan_period_mode:10:1 page_scan_mode:11:1"
                            " class_of_device:12:3 clock_offset:15:2"
                            " bd_addr:17:6 page_scan_repetition_mode:23:1 page_scan_period_mode:24:1 page_scan_mode:25:1"
                            " class_of_device:26:3 clock_offset:29:2");
    // The index 1 asks for the second occurrence of the field. The address bytes 11 to 16 are
    // shown in reverse order, with the last byte of the packet first.
    EXPECT_EQ(d.find("bthci_evt.bd_addr", 1)->text, "BD_ADDR: 16:15:14:13:12:11");
    EXPECT_EQ(d.find("bthci_evt.page_scan_repetition_mode", 1)->text, "Page Scan Repetition Mode: R2 (0x02)");
    EXPECT_EQ(d.find("bthci_evt.page_scan_period_mode")->text, "Page Scan Period Mode: P2 (0x02)");
    EXPECT_EQ(d.find("bthci_evt.page_scan_mode", 1)->text, "Page Scan Mode: Optional Page Scan Mode III (0x03)");
    // no time text in an inquiry response
    EXPECT_EQ(d.find("bthci_evt.clock_offset")->text, "Clock Offset: 0x0010");
    // The bytes 34 12 read 0x1234. The first response has the bytes 10 80, whose top bit is
    // removed by the field's mask, so it shows 0x0010.
    EXPECT_EQ(d.find("bthci_evt.clock_offset", 1)->text, "Clock Offset: 0x1234");
}

TEST(BthciEvtGroups, CountOfZeroShowsOnlyTheCount)
{
    // The three ff bytes after each count stand where the first group would begin. If the decoder
    // went into its loop once for a count of 0, they would be shown or would run out.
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
    // Nine parameter bytes: the count 2 and two groups of a two-byte handle and a two-byte packet
    // count. Taking the handles first and the counts afterwards would read handle 5 as the second
    // one, so the chosen values expose a wrong order.
    auto d = c.hci(event("13 09 02 01 00 05 00 02 00 03 00"));
    EXPECT_EQ(d.status, "ok");
    auto texts = texts_of(d.children(event_item(d)));
    // The slice drops the code and length texts. It relies on those two children being there,
    // which holds for an event whose header was read.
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
    // The length 0x2d is 45: one count byte and two groups of 22, an address of 6 and a key of 16.
    // The second address therefore lies at 3 + 22 = 25.
    auto d = c.hci(event("15 2d 02"
                         " 01 02 03 04 05 06 00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff"
                         " 0a 0b 0c 0d 0e 0f ff ee dd cc bb aa 99 88 77 66 55 44 33 22 11 00"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(layout_of(d), "num_keys:2:1 bd_addr:3:6 link_key:9:16 bd_addr:25:6 link_key:31:16");
    // A key is shown in packet order, unlike an address. The next line checks the address of the
    // second group, where 0a to 0f come out reversed.
    EXPECT_EQ(d.find("bthci_evt.link_key")->text, "Link Key: 00112233445566778899aabbccddeeff");
    EXPECT_EQ(d.find("bthci_evt.bd_addr", 1)->text, "BD_ADDR: 0f:0e:0d:0c:0b:0a");
}

// A count larger than the groups present: groups are shown until the bytes
// run out, then the frame is malformed with the earlier items kept.
TEST(BthciEvtGroups, CountBeyondTheBytesPresent)
{
    // An item appears as a whole or not at all. In the link key case two of the 16 key bytes are
    // present, and the layout ends with the address. In the last case five LAPs are announced; one
    // is complete, and the two bytes left over are too few for a second.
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
        // The frames get no padding, so the data really ends in the middle of a group. The
        // declared ff plays no part in where decoding stops.
        auto d = c.hci(event(k.packet));
        EXPECT_EQ(d.status, "malformed");
        EXPECT_EQ(layout_of(d), k.layout);
        // The marker is searched for, not compared with the whole text, because the event names in
        // front of it differ from case to case.
        EXPECT_NE(d.info.find(" [Malformed Packet]"), std::string::npos);
    }
}

TEST(BthciEvtGroups, EventShorterThanItsLayoutKeepsTheItemsBefore)
{
    Capture c;
    // Six of the eleven announced bytes are present, and three of them belong to a six-byte
    // address. The status and the handle are kept, the address is not shown in part, and the event
    // name stays in the info column ahead of the marker.
    auto d = c.hci(event("03 0b 00 2a 00 01 02 03"));
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(d.info, "-> Connect Complete [Malformed Packet]");
    EXPECT_EQ(layout_of(d), "status:2:1 connection_handle:3:2");
}

// ---- LMP features and packet types ----

TEST(BthciEvtPresentation, LmpFeaturesOfTheRemoteDevice)
{
    Capture c;
    // The feature bytes are chosen to be told apart: 0x81 sets the first and last bit of byte 0,
    // 0x02 sets one bit of byte 1, and 0x70 fills the three-bit field of byte 2. Bytes 3 to 7 are
    // ff, so their named bits must all read true.
    auto d = c.hci(event("0b 0b 00 01 00 81 02 70 ff ff ff ff ff"));
    EXPECT_EQ(d.status, "ok");
    // The block is a text item with no filter name, so it is looked up by its exact text. This is
    // the entry that layout_of prints as "-".
    const Item *block = d.with_text("LMP_Features");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(event_offset(d, block), 5);
    EXPECT_EQ(block->length, 8);

    auto bits = d.children(block);
    // The order follows the decoder's two groups of fields, not strictly the bytes: "broadcast
    // encryption" belongs to byte 2 but comes after the three-bit lag field. It reads false
    // because 0x70 leaves the top bit of that byte clear.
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
                                  "Flow control lag: Unknown (7)",
                                  // the bits of bytes 2 to 7 beyond those
                                  "broadcast encryption: false (0)",
                                  "EDR ACL 2 Mb/s mode: true (1)", "EDR ACL 3 Mb/s mode: true (1)",
                                  "enhanced inquiry scan: true (1)", "interlaced inquiry scan: true (1)",
                                  "interlaced page scan: true (1)", "RSSI with inquiry results: true (1)",
                                  "extended SCO link (EV3 packets): true (1)",
                                  "EV4 packets: true (1)", "EV5 packets: true (1)",
                                  "AFH capable peripheral: true (1)", "AFH classification peripheral: true (1)",
                                  "BR/EDR not supported: true (1)", "LE supported (controller): true (1)",
                                  "3-slot EDR ACL packets: true (1)",
                                  "5-slot EDR ACL packets: true (1)", "sniff subrating: true (1)",
                                  "pause encryption: true (1)", "AFH capable central: true (1)",
                                  "AFH classification central: true (1)", "EDR eSCO 2 Mb/s mode: true (1)",
                                  "EDR eSCO 3 Mb/s mode: true (1)", "3-slot EDR eSCO packets: true (1)",
                                  "extended inquiry response: true (1)",
                                  "simultaneous LE and BR/EDR to same device capable (controller): true (1)",
                                  "secure simple pairing (controller support): true (1)",
                                  "encapsulated PDU: true (1)", "erroneous data reporting: true (1)",
                                  "non-flushable packet boundary flag: true (1)",
                                  "HCI link supervision timeout changed event: true (1)",
                                  "variable inquiry TX power level: true (1)", "enhanced power control: true (1)",
                                  "extended features: true (1)"}));
    // Gives the feature byte of the 33 entries that follow the first 21: one in byte 2, seven in
    // byte 3, seven in byte 4, eight in byte 5, six in byte 6 and four in byte 7. It must be kept
    // in step with the expected texts above.
    static const int new_bytes[] = {2, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 5, 5,
                                    5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7};
    // The sum is 21 + 33 = 54. This has to be an assertion, not an expectation, because the loop
    // below indexes new_bytes by position and would otherwise read past its end when there are too
    // many items.
    ASSERT_EQ(bits.size(), 21u + std::size(new_bytes));
    for (size_t i = 0; i < bits.size(); i++) {
        // The bits share one filter name, so a filter on it cannot tell one feature from another.
        // Position, text and offset are what this test uses to identify them.
        EXPECT_EQ(bits[i]->field, "bthci_evt.lmp_feature");
        // The first 21 entries are eight bits of byte 0, eight of byte 1 and five items of byte 2.
        // From index 21 on the byte is looked up: index 22 gives new_bytes[1] = 3, so that item
        // must lie at offset 5 + 3 = 8.
        int byte = i < 21 ? (i < 8 ? 0 : i < 16 ? 1 : 2) : new_bytes[i - 21];
        EXPECT_EQ(event_offset(d, bits[i]), 5 + byte);
        EXPECT_EQ(bits[i]->length, 1);
    }
    // The line shows the bits selected by the mask 0x70 and dots for the others. The value is
    // moved down to bit 0 before it is looked up: 0x70 >> 4 is 7, which has no name in the boolean
    // table.
    EXPECT_EQ(bits[20]->line, ".111 .... = Flow control lag: Unknown (7)");
}

TEST(BthciEvtPresentation, LmpFeaturesOfTheLocalDevice)
{
    Capture c;
    // The length 12 is three bytes up to the opcode, the status and eight feature bytes. Because
    // of the opcode and the status the block starts at 6 here, not at 5 as in the remote event.
    auto d = c.hci(event(command_complete(0x1003, 12, "00 00 00 30 00 00 00 00 00")));
    EXPECT_EQ(d.status, "ok");
    const Item *block = d.with_text("LMP_Features");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(event_offset(d, block), 6);
    auto bits = d.children(block);
    ASSERT_EQ(bits.size(), 21u + 33u); // the first three bytes' 21, then the rest of page 0
    // Entry 16 is the first item of feature byte 2, at offset 6 + 2 = 8. That byte is 0x30, so its
    // low four flags are false and the three-bit field gives 0x30 >> 4 = 3 in the last line.
    EXPECT_EQ(event_offset(d, bits[16]), 8);
    EXPECT_EQ(bits[16]->text, "CVSD: false (0)");
    EXPECT_EQ(bits[20]->text, "Flow control lag: Unknown (3)");
}

TEST(BthciEvtPresentation, LmpFeaturesCutShort)
{
    Capture c;
    // Two of the eight feature bytes are present. The block and the 16 bits of those two bytes
    // stay in the tree, and the read of the third byte makes the frame malformed.
    auto d = c.hci(event("0b 0b 00 01 00 ff ff"));
    EXPECT_EQ(d.status, "malformed");
    const Item *block = d.with_text("LMP_Features");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(d.children(block).size(), 16u);
}

TEST(BthciEvtPresentation, UsablePacketTypes)
{
    // The bytes 28 80 read 0x8028, which holds the masks 0x8, 0x20 and 0x8000: DM1, HV1 and DH5.
    // The names are listed in the order of the labels array, so DH5 comes before HV1 although its
    // bit is higher.
    static const struct {
        const char *bytes;
        // Each name is followed by a space, so the text ends in one too, and a value without a
        // known type leaves the bare prefix. The trailing spaces are part of the comparison.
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
    // Index i of this array, of filters and of the bits in set mean the same packet type, so a
    // change to one order has to be made in all three.
    static const char *const labels[] = {"ACL Link Type DM1", "ACL Link Type DH1", "ACL Link Type DM3",
                                         "ACL Link Type DH3", "ACL Link Type DM5", "ACL Link Type DH5",
                                         "SCO Link Type HV1", "SCO Link Type HV2", "SCO Link Type HV3"};
    static const char *const filters[] = {"dm1", "dh1", "dm3", "dh3", "dm5", "dh5", "hv1", "hv2", "hv3"};
    Capture c;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.bytes);
        auto d = c.hci(event(std::string("1d 05 00 01 00 ") + k.bytes));
        EXPECT_EQ(d.status, "ok");
        // The list is a text item whose wording depends on the value, so it is found by its fixed
        // beginning. Its exact text is checked two lines further down.
        const Item *list = d.text_starting("Usable packet types: ");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->text, k.text);
        EXPECT_EQ(event_offset(d, list), 5);
        EXPECT_EQ(list->length, 2);
        auto bits = d.children(list);
        // Nine flag items are expected even when no type is usable, since clear bits are shown as
        // false. The assertion also protects the indexing in the loop.
        ASSERT_EQ(bits.size(), 9u);
        for (int i = 0; i < 9; i++) {
            // Bit i of set belongs to labels[i]. For 0x001 | 0x020 | 0x040 the bits 0, 5 and 6 are
            // set, so DM1, DH5 and HV1 must read true and the other six false.
            bool set = (k.set >> i) & 1;
            EXPECT_EQ(bits[i]->field, std::string("bthci_evt.link_type_") + filters[i]);
            EXPECT_EQ(bits[i]->text, std::string(labels[i]) + (set ? ": true (1)" : ": false (0)"));
            // The flags cover the two bytes they were taken from, not the one byte that holds the
            // bit, so their offset and width equal those of the list.
            EXPECT_EQ(event_offset(d, bits[i]), 5);
            EXPECT_EQ(bits[i]->length, 2);
        }
    }
}

TEST(BthciEvtPresentation, PacketTypesCutShortShowNoList)
{
    Capture c;
    // One of the two packet type bytes is missing. The value is needed to build the list text, so
    // no list item exists afterwards. A feature block behaves differently: it keeps the bits of
    // the bytes it has.
    auto d = c.hci(event("1d 05 00 01 00 18"));
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(d.text_starting("Usable packet types"), nullptr);
    EXPECT_EQ(layout_of(d), "status:2:1 connection_handle:3:2");
}

// ---- Command Complete and Command Status ----

TEST(BthciEvtCommandComplete, LengthThreeStopsAfterTheOpcode)
{
    Capture c;
    // Length 3 covers the packet count and the opcode, so a Status is not read even when bytes
    // follow, as in the second packet. The third packet declares only 2 and still gets its opcode
    // item; the decoder stops after the opcode for that length as well.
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
    // Opcode 0x0000 has a name, but its group 0 has none in the group table. The two parts are
    // still shown, each under the opcode item.
    EXPECT_EQ(texts_of(d.children(opcode)), (std::vector<std::string>{"ogf: Unknown (0x00)", "ocf: 0x000"}));
}

TEST(BthciEvtCommandComplete, OpcodeSubtreeAndStatus)
{
    Capture c;
    // The length 4 is the smallest that leads to a Status: three bytes up to the opcode and the
    // status byte. The opcode bytes 03 0c read 0x0c03.
    auto d = c.hci(event("0e 04 01 03 0c 00"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> Command Complete");
    const Item *opcode = d.find("bthci_evt.com_opcode");
    EXPECT_EQ(opcode->text, "Command Opcode: Reset (0x0c03)");
    auto group = d.children(opcode);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0]->field, "bthci_evt.ogf");
    // The mask 0xfc00 leaves the upper six bits visible and prints dots for the rest. 0x0c03 has
    // 0000 11 there, so the group is 3. The ocf line below shows the other ten bits, 0x003.
    EXPECT_EQ(group[0]->line, "0000 11.. .... .... = ogf: Host Controller & Baseband Commands (0x03)");
    EXPECT_EQ(group[1]->field, "bthci_evt.ocf");
    EXPECT_EQ(group[1]->line, ".... ..00 0000 0011 = ocf: 0x003");
    // Both parts point to the two opcode bytes at offset 3, not just to the byte that holds most
    // of their bits, because each mask is applied to the 16-bit value.
    EXPECT_EQ(event_offset(d, group[1]), 3);
    EXPECT_EQ(group[1]->length, 2);
    EXPECT_EQ(d.find("bthci_evt.status")->text, "Status: Command Succeeded (0x00)");
    EXPECT_EQ(layout_of(d), "num_command_packets:2:1 com_opcode:3:2 status:5:1");
}

TEST(BthciEvtCommandComplete, VendorOpcodeGroup)
{
    Capture c;
    // The opcode 0xfc01 splits into group 0xfc01 >> 10 = 0x3f and command 1. It has no layout, so
    // its two parameter bytes 00 07 go into the generic item and the first is not treated as a
    // status.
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
    // Create Connection is answered by Command Status, so a Command Complete for it has no layout
    // of its own. The single byte 00 looks like a success status but has to appear as a generic
    // return parameter of length 1.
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
    // The voice setting bytes 60 02 read 0x0260: the mask 0x300 gives 2 for the coding, 0xc0 gives
    // 1 for the format and 0x20 gives 1 for the sample size. A timeout of ff ff is 65535 slots of
    // 0.625 ms, 40959.375 ms, shown with six significant digits as 40959.4. The byte fb read as
    // signed is -5.
    static const struct {
        unsigned opcode;
        // Begins with the status byte. The rest has to fill the command's layout completely,
        // because a successful command with missing bytes would be malformed and the test expects
        // "ok".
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
        // The text is converted here just to count its bytes; the packet is built from the text
        // itself.
        std::vector<uint8_t> params = hex(k.params);
        // Three bytes stand for the packet count and the opcode. For the parameters "00 2a 00 01"
        // the declared length becomes 3 + 4 = 7, which ends exactly at the last byte.
        std::string packet = command_complete(k.opcode, 3 + params.size(), k.params);
        SCOPED_TRACE(packet);
        auto d = c.hci(event(packet));
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.info, "-> Command Complete");
        // Starts empty for each case, so occurrences are counted inside one packet and a field
        // used by an earlier case does not shift the index.
        std::map<std::string, int> seen;
        for (const auto &[field, text] : k.items) {
            // A new key starts at 0 and the increment takes effect after the value has been
            // passed. When hci_vers_nr is listed twice, the first lookup asks for occurrence 0,
            // the version, and the second for occurrence 1, the revision.
            const Item *item = d.find(field, seen[field]++);
            ASSERT_NE(item, nullptr) << field;
            EXPECT_EQ(item->text, text);
        }
    }
}

TEST(BthciEvtCommandComplete, LinkSupervisionTimeoutFollowsTheHandle)
{
    Capture c;
    // Read Link Supervision Timeout returns the handle 0x2000 before the timeout, so the timeout
    // lies at 8, not at 6 as in the other timeout replies. The bytes 40 1f are 8000 slots, and
    // 8000 * 0.625 = 5000 ms. Taking the wrong pair would show 8192 slots instead.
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
    // The count and the LAPs are registered under one filter name, so the list has three entries
    // for two LAPs: the count comes first, then the LAPs in packet order.
    auto laps = d.all("bthci_evt.num_curr_iac");
    ASSERT_EQ(laps.size(), 3u);
    // The space before "Num" belongs to the registered label and has to stay in the expected text.
    EXPECT_EQ(laps[0]->text, " Num Current IAC: 2");
    // The three bytes 33 8b 9e are little-endian and give 0x9e8b33. The second LAP starts three
    // bytes later, at offset 10.
    EXPECT_EQ(laps[1]->text, "IAC LAP: 0x9e8b33");
    EXPECT_EQ(laps[2]->text, "IAC LAP: 0x9e8b00");
}

TEST(BthciEvtCommandComplete, LocalNameCovers248Bytes)
{
    // "btdissect" has 9 characters, and 248 - 9 zeros fill up the fixed field. The declared 252 is
    // 3 bytes up to the opcode, the status and the 248 bytes of the name.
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
    // The name has a terminating zero, but four bytes are far short of the fixed 248. A terminator
    // does not make the field complete, so the item is missing and just the status before it
    // remains.
    auto d = c.hci(event(command_complete(0x0C14, 252, "00 62 74 64 00")));
    EXPECT_EQ(d.status, "malformed");
    EXPECT_NE(d.find("bthci_evt.status"), nullptr);
    EXPECT_EQ(d.find("bthci_evt.local_name"), nullptr);
}

TEST(BthciEvtCommandComplete, ReadBdAddrMostSignificantByteFirst)
{
    Capture c;
    // The packet holds a1 first and f6 last, and the text has them the other way round. Six
    // different bytes are used so that a swap of any two of them would show.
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
    // After the status and the HCI version one byte is left for the two-byte revision. The
    // successful status matters: a failed command may end after its status and still be whole.
    auto d = c.hci(event(command_complete(0x1001, 12, "00 01 34")));
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(layout_of(d), "num_command_packets:2:1 com_opcode:3:2 status:5:1 hci_vers_nr:6:1");
    EXPECT_EQ(d.info, "-> Command Complete [Malformed Packet]");
}

TEST(BthciEvtCommandStatus, OpcodeWithoutSubtree)
{
    Capture c;
    // The two ff bytes lie behind the four declared parameter bytes and must not make the frame
    // malformed.
    auto d = c.hci(event("0f 04 00 01 05 04 ff ff"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> Command Status");
    const Item *opcode = d.find("bthci_evt.com_opcode");
    ASSERT_NE(opcode, nullptr);
    EXPECT_EQ(opcode->text, "Command Opcode: Create Connection (0x0405)");
    // Command Status shows the opcode without the ogf and ocf items that Command Complete hangs
    // below it, so a filter on bthci_evt.ogf does not match this event.
    EXPECT_TRUE(d.children(opcode).empty());
    EXPECT_EQ(d.find("bthci_evt.ogf"), nullptr);

    // The opcode has one of its two bytes. The status and the packet count are kept, and 02 is
    // used as the status so that the text checked last is not the ordinary success text.
    auto cut = c.hci(event("0f 04 02 01 05"));
    EXPECT_EQ(cut.status, "malformed");
    EXPECT_EQ(layout_of(cut), "status:2:1 num_command_packets:3:1");
    EXPECT_EQ(cut.find("bthci_evt.status")->text, "Status: No Connection (0x02)");
}

// ---- Loopback Command ----

TEST(BthciEvtLoopback, CarriesTheCommandInsideTheEventsItem)
{
    Capture c;
    // The three parameter bytes are a complete command packet: the opcode 0x0c03 and a command
    // parameter length of 0. They go to the command decoder, which treats them as a packet of its
    // own.
    auto d = c.hci(event("19 03 03 0c 00"));
    EXPECT_EQ(d.status, "ok");
    // The command decoder adds its name to the info column right after the event's name, with no
    // separator between them, so the run-together text is the expected result.
    EXPECT_EQ(d.info, "-> Loopback CommandReset");
    const Item *evt = event_item(d);
    EXPECT_EQ(evt->text, "Bluetooth HCI Event - Loopback Command");
    auto kids = d.children(evt);
    // The carried command adds one child to the event, its own protocol item. The command's fields
    // lie below that and are reached through find, not through this list.
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0]->field, "bthci_evt.code");
    EXPECT_EQ(kids[1]->field, "bthci_evt.param_length");
    EXPECT_EQ(kids[2]->field, "bthci_cmd");
    EXPECT_EQ(kids[2]->text, "Bluetooth HCI Command - Reset");
    // The command item starts at offset 2, directly after the event's length byte, and covers the
    // three bytes handed on.
    EXPECT_EQ(event_offset(d, kids[2]), 2);
    EXPECT_EQ(kids[2]->length, 3);
    const Item *opcode = d.find("bthci_cmd.opcode");
    ASSERT_NE(opcode, nullptr);
    EXPECT_EQ(opcode->text, "Command Opcode: Reset (0x0c03)");
    // A greater depth shows that the opcode lies beneath the command item and has not been added
    // beside it in the event's subtree.
    EXPECT_GT(opcode->depth, kids[2]->depth);
}

TEST(BthciEvtLoopback, NamesTheCommandWithoutATree)
{
    Capture c;
    // The last argument switches the tree off. The info text has to be the same as with a tree, so
    // the command decoder must be called even when no items are wanted.
    auto d = c.hci(event("19 03 03 0c 00"), -1, false);
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> Loopback CommandReset");
}

TEST(BthciEvtLoopback, EmptyCommandIsMalformed)
{
    Capture c;
    // One byte is announced and none is present. The length item was made before the missing byte
    // was needed, so it can still be checked, while the command decoder got no opcode to show.
    auto d = c.hci(event("19 01"));
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(d.find("bthci_evt.param_length")->text, "Parameter Total Length: 1");
    EXPECT_EQ(d.find("bthci_cmd.opcode"), nullptr);
}

TEST(BthciEvtLoopback, LengthZeroHandsNothingOn)
{
    Capture c;
    // A whole command follows, but with a length of 0 the command decoder is not called. The info
    // column therefore ends at the event name and has no command name behind it.
    auto d = c.hci(event("19 00 03 0c 00"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> Loopback Command");
    EXPECT_EQ(d.find("bthci_cmd"), nullptr);
}

// ---- passes ----

TEST(BthciEvtPasses, LaterPassGivesTheSameTree)
{
    // The packets take different routes through the decoder: an opcode subtree, a repeated group,
    // packet type and feature bits, a carried command and a time text. The last one announces two
    // groups and holds one, so a malformed frame is repeated too.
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
    // The results of the first pass are stored for the whole list before a frame is decoded again.
    // State left behind by later frames could therefore show up as a difference in an earlier one.
    for (const char *packet : packets)
        first.push_back(c.hci(event(packet)));
    // Frames are numbered from 1 in the order they were added, while the vectors count from 0,
    // hence n - 1 for the stored result and the trace text.
    for (uint32_t n = 1; n <= first.size(); n++) {
        SCOPED_TRACE(packets[n - 1]);
        auto again = c.again(n);
        // The tree is compared as a whole, so a change in an item's text, place or order between
        // the passes fails here without naming fields one by one.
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
    // Labels are compared letter by letter, including the leading space of " Num Support IAC".
    // They are also the words shown in the tree, so a changed label breaks the text expectations
    // in other tests as well.
    const char *label;
    // Filter names need not be unique. The version and the revision share bthci_evt.hci_vers_nr,
    // and the feature bits share bthci_evt.lmp_feature, so a row is identified by its position and
    // not by this name.
    const char *filter;
    // Decides how many bytes are read and how they are shown. The signed FT_INT8 of the RSSI turns
    // the byte f6 into -10, and FT_STRINGZ ends the text at the first zero.
    enum ftenum type;
    int base;
    // A label for the table used inside this test, or nullptr for none. The decoder's tables are
    // mostly not visible here, so what can be checked is that rows with the same label point to
    // the same table and rows with different labels do not.
    const char *table;
    // Selects the bits of the value that belong to the field; 0 means the value is used whole. The
    // mask also sets the shift: 0x300 turns 0x0260 into 2.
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
    // Looked up by filter name, and asserted before use because the names are read through the
    // returned pointer.
    const btd::ProtocolInfo* proto = btd::test::protocol_named("bthci_evt");
    ASSERT_NE(proto, nullptr);
    EXPECT_STREQ(proto->name, "Bluetooth HCI Event");
    EXPECT_STREQ(proto->short_name, "HCI_EVT");

    // The comparison below goes by index, so this list has to be in registration order. A field
    // inserted among the first ones, not added at the end, shifts the rows after it and fails many
    // of them at once.
    std::vector<const header_field_info *> fields = btd::test::fields_of("bthci_evt");
    // The fields above come first, in this order; newer decoding registers its own after them.
    ASSERT_GE(fields.size(), std::size(registered_fields));

    // The two tables that can be seen from here start with their real addresses, so the opcode and
    // group fields must use exactly these. The other names get their address from the first field
    // that mentions them.
    std::map<std::string, const void *> tables = {{"cmd_opcode_vals", cmd_opcode_vals}, {"ogf_vals", ogf_vals}};
    // Holds the addresses recorded under a new name during the loop, to notice two names that turn
    // out to be one table.
    std::set<const void *> distinct;
    for (size_t i = 0; i < std::size(registered_fields); i++) {
        const auto &want = registered_fields[i];
        const header_field_info *h = fields[i];
        // Adds the index to the filter name because several rows share a name; for the feature
        // bits the index is what tells them apart in a failure message.
        SCOPED_TRACE(std::to_string(i) + " " + want.filter);
        EXPECT_STREQ(h->name, want.label);
        EXPECT_STREQ(h->abbrev, want.filter);
        EXPECT_EQ(h->type, want.type);
        EXPECT_EQ(h->display, want.base);
        EXPECT_EQ(h->bitmask, want.mask);
        EXPECT_STREQ(h->blurb, want.description);
        // A row without a table must have a null strings pointer. The continue skips the identity
        // checks, which would otherwise record null as the address of a table.
        if (!want.table) {
            EXPECT_EQ(h->strings, nullptr);
            continue;
        }
        ASSERT_NE(h->strings, nullptr);
        // emplace leaves an existing entry alone and returns it. The first row naming
        // "evt_boolean" stores its address, and the later rows get that stored address back to be
        // compared with their own.
        auto [it, added] = tables.emplace(want.table, h->strings);
        EXPECT_EQ(it->second, h->strings) << want.table;
        // A name seen for the first time must bring an address not yet recorded under another new
        // name. For known names this is skipped, because there the equality just checked is the
        // right test.
        if (added) {
            EXPECT_TRUE(distinct.insert(h->strings).second) << want.table << " is another table too";
        }
    }
}

// ---- events and return parameters of Bluetooth 1.2 to 5.4, real parameter bytes ----

namespace {

// One packet with the info text and item texts it must give. The tables of the tests below are
// made of these, and check_values does the decoding, so a new case needs no code.
struct ValueCase {
    // Hex text from the event code on, with the declared length written out. No padding is added,
    // so the bytes have to fill the event's layout.
    const char *packet;
    const char *info;
    std::vector<std::pair<const char *, const char *>> items; // field or text of a text item, text; nth by repetition
};

// Every case decodes whole ("ok"), names its event, and shows each item
// listed (a field's nth occurrence when the field repeats in the list; an
// entry without a dot names a text item by its text).
void check_values(const ValueCase &k)
{
    // A new capture is opened for each case, so what an earlier packet left behind cannot affect
    // the result, unlike in the table tests above that send their cases through one capture.
    Capture c;
    SCOPED_TRACE(k.packet);
    auto d = c.hci(event(k.packet));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, std::string("-> ") + k.info);
    // Counts how often a field has been listed in this case. Repeated entries of a field must
    // follow packet order, but entries of different fields may be mixed freely.
    std::map<std::string, int> seen;
    for (const auto &[field, text] : k.items) {
        const Item *item = d.find(field, seen[field]++);
        // gtest's ASSERT macros return from the current function, which therefore has to be void.
        // Here that leaves check_values alone, so a missing item skips the rest of its case while
        // the following cases still run.
        ASSERT_NE(item, nullptr) << field;
        EXPECT_EQ(item->text, text);
    }
}

} // namespace

TEST(BthciEvtCore, ConnectionAndPairingEvents)
{
    // Numbers are little-endian: 3f 42 0f 00 reads 0x000f423f, the passkey 999999, and 00 7d reads
    // 32000 slots, which are 20000 ms. The data block event lists both handles before the counts
    // although the packet alternates them; that works because occurrences are counted per field.
    static const ValueCase cases[] = {
        {"22 0f 01 bd 18 09 12 14 20 01 00 0c 02 5a 34 12 c5",
         "Inquiry Result with RSSI",
         {{"bthci_evt.num_responses", "Number of responses: 1"},
          {"bthci_evt.bd_addr", "BD_ADDR: 20:14:12:09:18:bd"},
          {"bthci_evt.page_scan_repetition_mode", "Page Scan Repetition Mode: R1 (0x01)"},
          {"bthci_evt.class_of_device", "Class of Device: 0x5a020c"},
          {"bthci_evt.clock_offset", "Clock Offset: 0x1234"},
          {"bthci_evt.rssi", "RSSI (dB): -59"}}},
        {"21 16 00 0b 00 00 01 02 40 1f 00 00 00 02 00 00 00 00 01 00 10 27 00 00",
         "Flow Specification Complete",
         {{"bthci_evt.connection_handle", "Connection Handle: 0x000b"},
          {"bthci_evt.flow_direction", "Flow Direction: Incoming Flow (0x01)"},
          {"bthci_evt.service_type", "Service Type: Guaranteed Available (0x02)"},
          {"bthci_evt.token_rate", "Available Token Rate: 8000"},
          {"bthci_evt.token_bucket_size", "Token Bucket Size: 512"},
          {"bthci_evt.peak_bandwidth", "Available Peak Bandwidth: 65536"},
          {"bthci_evt.access_latency", "Access Latency: 10000"}}},
        {"2c 11 00 06 00 bd 18 09 12 14 20 02 0c 06 3c 00 3c 00 02",
         "Synchronous Connection Complete",
         {{"bthci_evt.connection_handle", "Connection Handle: 0x0006"},
          {"bthci_evt.bd_addr", "BD_ADDR: 20:14:12:09:18:bd"},
          {"bthci_evt.link_type", "Link Type: eSCO connection (Voice Channels) (0x02)"},
          {"bthci_evt.transmission_interval", "Transmission Interval: 12"},
          {"bthci_evt.retransmission_window", "Retransmission Window: 6"},
          {"bthci_evt.rx_packet_length", "RX Packet Length: 60"},
          {"bthci_evt.tx_packet_length", "TX Packet Length: 60"},
          {"bthci_evt.air_mode", "Air Mode: CVSD (0x02)"}}},
        {"2d 0a 00 06 00 06 02 1e 00 1e 00",
         "Synchronous Connection Changed",
         {{"bthci_evt.transmission_interval", "Transmission Interval: 6"},
          {"bthci_evt.retransmission_window", "Retransmission Window: 2"},
          {"bthci_evt.rx_packet_length", "RX Packet Length: 30"}}},
        {"2e 0b 00 0b 00 20 03 20 03 00 00 40 00",
         "Sniff Subrating",
         {{"bthci_evt.max_tx_latency", "Maximum TX Latency: 800 slots (500 msec)"},
          {"bthci_evt.max_rx_latency", "Maximum RX Latency: 800 slots (500 msec)"},
          {"bthci_evt.min_remote_timeout", "Minimum Remote Timeout: 0 slots (0 msec)"},
          {"bthci_evt.min_local_timeout", "Minimum Local Timeout: 64 slots (40 msec)"}}},
        {"30 03 00 0b 00", "Encryption Key Refresh Complete", {{"bthci_evt.connection_handle", "Connection Handle: 0x000b"}}},
        {"31 06 bd 18 09 12 14 20", "IO Capability Request", {{"bthci_evt.bd_addr", "BD_ADDR: 20:14:12:09:18:bd"}}},
        {"32 09 bd 18 09 12 14 20 01 00 03",
         "IO Capability Response",
         {{"bthci_evt.io_capability", "IO Capability: DisplayYesNo (0x01)"},
          {"bthci_evt.oob_data_present", "OOB Data Present: OOB authentication data not present (0x00)"},
          {"bthci_evt.authentication_requirements",
           "Authentication Requirements: MITM Protection Required - Dedicated Bonding (0x03)"}}},
        {"33 0a bd 18 09 12 14 20 40 e2 01 00", "User Confirmation Request", {{"bthci_evt.numeric_value", "Numeric Value: 123456"}}},
        {"34 06 bd 18 09 12 14 20", "User Passkey Request", {{"bthci_evt.bd_addr", "BD_ADDR: 20:14:12:09:18:bd"}}},
        {"35 06 bd 18 09 12 14 20", "Remote OOB Data Request", {{"bthci_evt.bd_addr", "BD_ADDR: 20:14:12:09:18:bd"}}},
        {"36 07 05 bd 18 09 12 14 20",
         "Simple Pairing Complete",
         {{"bthci_evt.status", "Status: Authentication Failure (0x05)"}, {"bthci_evt.bd_addr", "BD_ADDR: 20:14:12:09:18:bd"}}},
        {"38 04 0b 00 00 7d", "Link Supervision Timeout Changed", {{"bthci_evt.timeout", "Timeout: 32000 slots (20000 msec)"}}},
        {"39 02 0b 00", "Enhanced Flush Complete", {{"bthci_evt.connection_handle", "Connection Handle: 0x000b"}}},
        {"3b 0a bd 18 09 12 14 20 3f 42 0f 00", "User Passkey Notification", {{"bthci_evt.passkey", "Passkey: 999999"}}},
        {"3c 07 bd 18 09 12 14 20 01", "Keypress Notification", {{"bthci_evt.notification_type", "Notification Type: Passkey digit entered (0x01)"}}},
        {"48 0f 00 01 02 01 00 02 00 04 00 02 00 01 00 02 00",
         "Number of Completed Data Blocks",
         {{"bthci_evt.total_num_data_blocks", "Total Number of Data Blocks: 256"},
          {"bthci_evt.num_handles", "Number of Connection Handles: 2"},
          {"bthci_evt.connection_handle", "Connection Handle: 0x0001"},
          {"bthci_evt.connection_handle", "Connection Handle: 0x0002"},
          {"bthci_evt.num_compl_packets", "Number of Completed Packets: 2"},
          {"bthci_evt.num_completed_blocks", "Number of Completed Blocks: 4"},
          {"bthci_evt.num_completed_blocks", "Number of Completed Blocks: 2"}}},
        {"57 02 0b 00", "Authenticated Payload Timeout Expired", {{"bthci_evt.connection_handle", "Connection Handle: 0x000b"}}},
        {"59 05 00 0b 00 02 10",
         "Encryption Change v2",
         {{"bthci_evt.encryption_enable", "Encryption Enable: Link Level Encryption is ON with AES-CCM (0x02)"},
          {"bthci_evt.encryption_key_size", "Encryption Key Size: 16"}}},
        {"18 17 bd 18 09 12 14 20 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 08",
         "Link Key Notification",
         {{"bthci_evt.key_type", "Key Type: Authenticated Combination Key from P-256 (0x08)"}}},
    };
    // The cases do not depend on each other, so one can be added or moved without touching the
    // rest.
    for (const auto &k : cases)
        check_values(k);
}

TEST(BthciEvtCore, ClockSynchronizationAndAmpEvents)
{
    // Clocks and offsets are little-endian numbers, so 78 56 34 12 gives 0x12345678, while channel
    // maps and data are byte strings shown in packet order. In the broadcast packet the length
    // byte 02 precedes the data aa bb and decides how many bytes the data item covers.
    static const ValueCase cases[] = {
        {"4e 09 0b 00 01 78 56 34 12 e8 03",
         "Triggered Clock Capture",
         {{"bthci_evt.which_clock", "Which Clock: Piconet Clock (0x01)"},
          {"bthci_evt.clock", "Clock: 0x12345678"},
          {"bthci_evt.slot_offset", "Slot Offset: 1000"}}},
        {"4f 01 00", "Synchronization Train Complete", {{"bthci_evt.status", "Status: Command Succeeded (0x00)"}}},
        {"50 1d 00 bd 18 09 12 14 20 10 20 30 40 ff ff ff ff ff ff ff ff ff 7f 01 00 01 00 00 a0 00 00",
         "Synchronization Train Received",
         {{"bthci_evt.bd_addr", "BD_ADDR: 20:14:12:09:18:bd"},
          {"bthci_evt.native_clock_offset", "Native Clock Offset: 0x40302010"},
          {"bthci_evt.afh_channel_map", "AFH Channel Map: ffffffffffffffffff7f"},
          {"bthci_evt.lt_addr", "LT_ADDR: 0x01"},
          {"bthci_evt.next_broadcast_instant", "Next Broadcast Instant: 0x00000100"},
          {"bthci_evt.cpb_interval", "Connectionless Peripheral Broadcast Interval: 160 slots (100 msec)"},
          {"bthci_evt.service_data", "Service Data: 0x00"}}},
        {"51 14 bd 18 09 12 14 20 01 00 10 00 00 04 00 00 00 00 03 02 aa bb",
         "Connectionless Peripheral Broadcast Receive",
         {{"bthci_evt.lt_addr", "LT_ADDR: 0x01"},
          {"bthci_evt.clock", "Clock: 0x00001000"},
          {"bthci_evt.native_clock_offset", "Native Clock Offset: 0x00000004"},
          {"bthci_evt.rx_status", "Receive Status: Packet received successfully (0x00)"},
          {"bthci_evt.fragment", "Fragment: No fragmentation (0x03)"},
          {"bthci_evt.data_length", "Data Length: 2"},
          {"bthci_evt.data", "Data: aabb"}}},
        {"52 07 bd 18 09 12 14 20 01", "Connectionless Peripheral Broadcast Timeout", {{"bthci_evt.lt_addr", "LT_ADDR: 0x01"}}},
        {"53 07 00 bd 18 09 12 14 20", "Truncated Page Complete", {{"bthci_evt.bd_addr", "BD_ADDR: 20:14:12:09:18:bd"}}},
        {"55 0a ff ff ff ff ff ff ff ff ff 7f",
         "Connectionless Peripheral Broadcast Channel Map Change",
         {{"bthci_evt.afh_channel_map", "AFH Channel Map: ffffffffffffffffff7f"}}},
        {"56 04 33 8b 9e d0",
         "Inquiry Response Notification",
         {{"bthci_evt.lap", "LAP: 0x9e8b33"}, {"bthci_evt.rssi", "RSSI (dB): -48"}}},
        {"58 08 0b 00 01 02 03 04 05 06",
         "SAM Status Change",
         {{"bthci_evt.local_sam_index", "Local SAM Index: 0x01"},
          {"bthci_evt.local_sam_tx_availability", "Local SAM TX Availability: 0x02"},
          {"bthci_evt.remote_sam_rx_availability", "Remote SAM RX Availability: 0x06"}}},
        {"40 02 00 05", "Physical Link Complete", {{"bthci_evt.physical_link_handle", "Physical Link Handle: 0x05"}}},
        {"41 01 05", "Channel Selected", {{"bthci_evt.physical_link_handle", "Physical Link Handle: 0x05"}}},
        {"42 03 00 05 13",
         "Disconnection Physical Link Complete",
         {{"bthci_evt.reason", "Reason: Other End Terminated Connection: User Ended Connection (0x13)"}}},
        {"43 02 05 04", "Physical Link Loss Early Warning", {{"bthci_evt.link_loss_reason", "Link Loss Reason: Interference (0x04)"}}},
        {"44 01 05", "Physical Link Recovery", {{"bthci_evt.physical_link_handle", "Physical Link Handle: 0x05"}}},
        {"45 05 00 01 01 05 02",
         "Logical Link Complete",
         {{"bthci_evt.logical_link_handle", "Logical Link Handle: 0x0101"},
          {"bthci_evt.physical_link_handle", "Physical Link Handle: 0x05"},
          {"bthci_evt.tx_flow_spec_id", "TX Flow Specification ID: 0x02"}}},
        {"46 04 00 01 01 16",
         "Disconnection Logical Link Complete",
         {{"bthci_evt.reason", "Reason: Connection Terminated by Local Host (0x16)"}}},
        {"47 03 00 01 01", "Flow Specification Modify Complete", {{"bthci_evt.connection_handle", "Connection Handle: 0x0101"}}},
        {"49 02 00 01", "AMP Start Test", {{"bthci_evt.test_scenario", "Test Scenario: 0x01"}}},
        {"4a 02 00 01", "AMP Test End", {{"bthci_evt.test_scenario", "Test Scenario: 0x01"}}},
        {"4b 12 01 00 01 00 00 00 10 00 01 00 00 01 00 00 02 00 00 00",
         "AMP Receiver Report",
         {{"bthci_evt.controller_type", "Controller Type: 802.11 AMP Controller (0x01)"},
          {"bthci_evt.receiver_report_reason", "Reason: Configured interval (0x00)"},
          {"bthci_evt.receiver_report_event_type", "Event Type: 0x00000001"},
          {"bthci_evt.number_of_frames", "Number of Frames: 16"},
          {"bthci_evt.number_of_error_frames", "Number of Error Frames: 1"},
          {"bthci_evt.number_of_bits", "Number of Bits: 256"},
          {"bthci_evt.number_of_error_bits", "Number of Error Bits: 2"}}},
        {"4c 03 00 05 01", "Short Range Mode Change Complete", {{"bthci_evt.short_range_mode", "Short Range Mode: Enabled (0x01)"}}},
        {"4d 02 00 06",
         "AMP Status Change",
         {{"bthci_evt.amp_status", "AMP Status: Controller has full capacity available for Bluetooth operation (0x06)"}}},
    };
    for (const auto &k : cases)
        check_values(k);
}

// Command Complete return parameters of a command of each group.
TEST(BthciEvtCore, ReturnParametersOfEachCommandGroup)
{
    // Some replies hold parallel arrays. For opcode 0x140C, after the status and the count 2, the
    // bytes 01 02 are two transport layers and 01 00 their baud rate counts; just then come the
    // rates, 00 c2 01 00 = 115200 and 10 0e 00 00 = 3600. Opcode 0x0C7B counts in 10 ms units, so
    // b8 0b is 3000, or 30000 ms.
    static const ValueCase cases[] = {
        // link control
        {"0e 0a 01 2b 04 00 bd 18 09 12 14 20",
         "Command Complete",
         {{"bthci_evt.bd_addr", "BD_ADDR: 20:14:12:09:18:bd"}}},
        {"0e 0b 01 20 04 00 0b 00 03 00 00 00 00", "Command Complete", {{"bthci_evt.lmp_handle", "LMP Handle: 0x03"}}},
        {"0e 08 01 41 04 00 01 a0 00",
         "Command Complete",
         {{"bthci_evt.lt_addr", "LT_ADDR: 0x01"},
          {"bthci_evt.cpb_interval", "Connectionless Peripheral Broadcast Interval: 160 slots (100 msec)"}}},
        // link policy
        {"0e 06 01 0e 08 00 05 00",
         "Command Complete",
         {{"bthci_evt.link_policy_switch", "Enable Master Slave Switch: true (1)"},
          {"bthci_evt.link_policy_hold", "Enable Hold Mode: false (0)"},
          {"bthci_evt.link_policy_sniff", "Enable Sniff Mode: true (1)"}}},
        {"0e 06 01 11 08 00 0b 00", "Command Complete", {{"bthci_evt.connection_handle", "Connection Handle: 0x000b"}}},
        // controller and baseband
        {"0e 05 01 44 0c 00 02",
         "Command Complete",
         {{"bthci_evt.inquiry_mode", "Inquiry Mode: Inquiry Result with RSSI format or Extended Inquiry Result format (0x02)"}}},
        {"0e 05 01 46 0c 00 01", "Command Complete", {{"bthci_evt.page_scan_type", "Page Scan Type: Interlaced Scan (0x01)"}}},
        {"0e 05 01 55 0c 00 01", "Command Complete", {{"bthci_evt.simple_pairing_mode", "Simple Pairing Mode: Enabled (0x01)"}}},
        {"0e 24 01 57 0c 00 00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff ff ee dd cc bb aa 99 88 77 66 55 44 33 22 11 00",
         "Command Complete",
         {{"bthci_evt.hash_c", "Hash C (P-192): 00112233445566778899aabbccddeeff"},
          {"bthci_evt.randomizer_r", "Randomizer R (P-192): ffeeddccbbaa99887766554433221100"}}},
        {"0e 05 01 58 0c 00 fc", "Command Complete", {{"bthci_evt.transmit_power_level", "Transmit Power Level (dBm): -4"}}},
        {"0e 09 01 64 0c 00 01 47 42 20 00",
         "Command Complete",
         {{"bthci_evt.location_domain_aware", "Location Domain Aware: Regulatory domain known (0x01)"},
          {"bthci_evt.location_domain", "Location Domain: GB"},
          {"bthci_evt.location_domain_options", "Location Domain Options: 0x20"}}},
        {"0e 07 01 68 0c 00 0b 00 04 00 fc",
         "Command Complete",
         {{"bthci_evt.tx_power_level_gfsk", "Transmit Power Level GFSK (dBm): 4"},
          {"bthci_evt.tx_power_level_dqpsk", "Transmit Power Level DQPSK (dBm): 0"},
          {"bthci_evt.tx_power_level_8dpsk", "Transmit Power Level 8DPSK (dBm): -4"}}},
        {"0e 06 01 6c 0c 00 01 00", "Command Complete", {{"bthci_evt.le_supported_host", "LE Supported Host: Enabled (0x01)"}}},
        {"0e 0b 01 77 0c 00 80 00 00 2c 01 00 aa",
         "Command Complete",
         {{"bthci_evt.sync_train_interval", "Synchronization Train Interval: 128 slots (80 msec)"},
          {"bthci_evt.sync_train_timeout", "Synchronization Train Timeout: 76800"},
          {"bthci_evt.service_data", "Service Data: 0xaa"}}},
        {"0e 08 01 7b 0c 00 0b 00 b8 0b",
         "Command Complete",
         {{"bthci_evt.authenticated_payload_timeout", "Authenticated Payload Timeout: 3000 (30000 ms)"}}},
        {"0e 06 01 7e 0c 00 00 40", "Command Complete", {{"bthci_evt.extended_page_timeout", "Extended Page Timeout: 16384 slots (10240 msec)"}}},
        // informational
        {"0e 0c 01 01 10 00 0b 00 00 0b 0f 00 3c 61",
         "Command Complete",
         {{"bthci_evt.hci_vers_nr", "HCI Version: Bluetooth HCI Specification 5.2 (0x0b)"},
          {"bthci_evt.lmp_vers_nr", "LMP Version: Bluetooth LMP 5.2 (0x0b)"},
          {"bthci_evt.lmp_sub_vers_nr", "LMP Subversion: 0x613c"}}},
        {"0e 0a 01 0a 10 00 fd 03 00 01 10 00",
         "Command Complete",
         {{"bthci_evt.max_acl_data_packet_length", "Maximum ACL Data Packet Length: 1021"},
          {"bthci_evt.data_block_length", "Data Block Length: 256"},
          {"bthci_evt.total_num_data_blocks", "Total Number of Data Blocks: 16"}}},
        {"0e 0d 01 0b 10 00 03 00 01 02 01 0f 00 01 00",
         "Command Complete",
         {{"bthci_evt.num_standard_codecs", "Number of Standard Codecs: 3"},
          {"bthci_evt.standard_codec", "Standard Codec: \xc2\xb5-law log (0x00)"},
          {"bthci_evt.standard_codec", "Standard Codec: A-law log (0x01)"},
          {"bthci_evt.standard_codec", "Standard Codec: CVSD (0x02)"},
          {"bthci_evt.num_vendor_codecs", "Number of Vendor-Specific Codecs: 1"},
          {"bthci_evt.vendor_codec_id", "Vendor Codec ID: 0x0001"}}},
        {"0e 0a 01 0d 10 00 02 02 02 06 0c 00",
         "Command Complete",
         {{"bthci_evt.standard_codec", "Standard Codec: CVSD (0x02)"},
          {"bthci_evt.codec_transport", "Codec Transport: 0x02"},
          {"bthci_evt.standard_codec", "Standard Codec: LC3 (0x06)"},
          {"bthci_evt.codec_transport", "Codec Transport: 0x0c"},
          {"bthci_evt.num_vendor_codecs", "Number of Vendor-Specific Codecs: 0"}}},
        {"0e 09 01 0e 10 00 02 01 aa 00",
         "Command Complete",
         {{"bthci_evt.num_codec_capabilities", "Number of Codec Capabilities: 2"},
          {"bthci_evt.codec_capability_length", "Codec Capability Length: 1"},
          {"bthci_evt.codec_capability", "Codec Capability: aa"},
          {"bthci_evt.codec_capability_length", "Codec Capability Length: 0"}}},
        {"0e 0a 01 0f 10 00 64 00 00 10 27 00",
         "Command Complete",
         {{"bthci_evt.min_controller_delay", "Minimum Controller Delay: 100"},
          {"bthci_evt.max_controller_delay", "Maximum Controller Delay: 10000"}}},
        // status
        {"0e 07 01 08 14 00 0b 00 10", "Command Complete", {{"bthci_evt.encryption_key_size", "Encryption Key Size: 16"}}},
        {"0e 11 01 06 14 00 0b 00 01 ff ff ff ff ff ff ff ff ff 7f",
         "Command Complete",
         {{"bthci_evt.afh_mode", "AFH Mode: Enabled (0x01)"}, {"bthci_evt.afh_channel_map", "AFH Channel Map: ffffffffffffffffff7f"}}},
        {"0e 0c 01 07 14 00 0b 00 78 56 34 12 ff ff",
         "Command Complete",
         {{"bthci_evt.clock", "Clock: 0x12345678"}, {"bthci_evt.clock_accuracy", "Accuracy: 65535"}}},
        {"0e 11 01 0c 14 00 02 01 02 01 00 00 c2 01 00 10 0e 00 00",
         "Command Complete",
         {{"bthci_evt.num_transports", "Number of Transports: 2"},
          {"bthci_evt.transport_layer", "Transport Layer: WCI-1 (0x01)"},
          {"bthci_evt.transport_layer", "Transport Layer: WCI-2 (0x02)"},
          {"bthci_evt.num_baud_rates", "Number of Baud Rates: 1"},
          {"bthci_evt.num_baud_rates", "Number of Baud Rates: 0"},
          {"bthci_evt.to_mws_baud_rate", "To MWS Baud Rate: 115200"},
          {"bthci_evt.from_mws_baud_rate", "From MWS Baud Rate: 3600"}}},
        // testing
        {"0e 04 01 04 18 00", "Command Complete", {{"bthci_evt.status", "Status: Command Succeeded (0x00)"}}},
        {"0e 06 01 0a 18 00 0b 00", "Command Complete", {{"bthci_evt.connection_handle", "Connection Handle: 0x000b"}}},
        // LE
        {"0e 07 01 02 20 00 fb 00 0f",
         "Command Complete",
         {{"bthci_evt.le_acl_data_packet_length", "LE ACL Data Packet Length: 251"},
          {"bthci_evt.total_num_le_acl_data_packets", "Total Number of LE ACL Data Packets: 15"}}},
        {"0e 05 01 07 20 00 09", "Command Complete", {{"bthci_evt.transmit_power_level", "Transmit Power Level (dBm): 9"}}},
        {"0e 05 01 0f 20 00 10", "Command Complete", {{"bthci_evt.filter_accept_list_size", "Filter Accept List Size: 16"}}},
        {"0e 0b 01 15 20 00 40 00 ff ff ff ff 1f",
         "Command Complete",
         {{"bthci_evt.connection_handle", "Connection Handle: 0x0040"}, {"bthci_evt.le_channel_map", "Channel Map: ffffffff1f"}}},
        {"0e 14 01 17 20 00 66 c6 c2 27 8e 3b 8e 05 3e 7b ea 32 6a 44 13 2e",
         "Command Complete",
         {{"bthci_evt.encrypted_data", "Encrypted Data: 66c6c2278e3b8e053e7bea326a44132e"}}},
        {"0e 0c 01 18 20 00 01 23 45 67 89 ab cd ef", "Command Complete", {{"bthci_evt.random_number", "Random Number: 0123456789abcdef"}}},
        {"0e 0c 01 1c 20 00 ff ff ff ff ff 03 00 00", "Command Complete", {{"bthci_evt.le_states", "LE States: ffffffffff030000"}}},
        {"0e 06 01 1f 20 00 e8 03", "Command Complete", {{"bthci_evt.num_packets", "Number of Packets: 1000"}}},
        {"0e 08 01 23 20 00 1b 00 48 01",
         "Command Complete",
         {{"bthci_evt.suggested_max_tx_octets", "Suggested Maximum TX Octets: 27"},
          {"bthci_evt.suggested_max_tx_time", "Suggested Maximum TX Time: 328"}}},
        {"0e 05 01 2a 20 00 0a", "Command Complete", {{"bthci_evt.resolving_list_size", "Resolving List Size: 10"}}},
        {"0e 0a 01 2c 20 00 11 22 33 44 55 66", "Command Complete", {{"bthci_evt.bd_addr", "BD_ADDR: 66:55:44:33:22:11"}}},
        {"0e 0c 01 2f 20 00 fb 00 48 08 fb 00 48 08",
         "Command Complete",
         {{"bthci_evt.supported_max_tx_octets", "Supported Maximum TX Octets: 251"},
          {"bthci_evt.supported_max_tx_time", "Supported Maximum TX Time: 2120"},
          {"bthci_evt.supported_max_rx_octets", "Supported Maximum RX Octets: 251"},
          {"bthci_evt.supported_max_rx_time", "Supported Maximum RX Time: 2120"}}},
        {"0e 08 01 30 20 00 40 00 02 03",
         "Command Complete",
         {{"bthci_evt.tx_phy", "TX PHY: LE 2M (0x02)"}, {"bthci_evt.rx_phy", "RX PHY: LE Coded (0x03)"}}},
        {"0e 05 01 36 20 00 07", "Command Complete", {{"bthci_evt.transmit_power_level", "Transmit Power Level (dBm): 7"}}},
        {"0e 06 01 3a 20 00 f2 00", "Command Complete", {{"bthci_evt.max_advertising_data_length", "Maximum Advertising Data Length: 242"}}},
        {"0e 05 01 3b 20 00 10", "Command Complete", {{"bthci_evt.num_supported_advertising_sets", "Number of Supported Advertising Sets: 16"}}},
        {"0e 06 01 4b 20 00 ec 0a",
         "Command Complete",
         {{"bthci_evt.min_tx_power", "Minimum TX Power (dBm): -20"}, {"bthci_evt.max_tx_power", "Maximum TX Power (dBm): 10"}}},
        {"0e 08 01 4c 20 00 ce ff 14 00",
         "Command Complete",
         {{"bthci_evt.rf_tx_path_compensation", "RF TX Path Compensation: -50"},
          {"bthci_evt.rf_rx_path_compensation", "RF RX Path Compensation: 20"}}},
        {"0e 08 01 58 20 00 01 04 4b 14",
         "Command Complete",
         {{"bthci_evt.num_antennae", "Number of Antennae: 4"}, {"bthci_evt.max_cte_length", "Maximum CTE Length: 20"}}},
        {"0e 0a 01 60 20 00 fb 00 0f 64 00 08",
         "Command Complete",
         {{"bthci_evt.le_acl_data_packet_length", "LE ACL Data Packet Length: 251"},
          {"bthci_evt.iso_data_packet_length", "ISO Data Packet Length: 100"},
          {"bthci_evt.total_num_iso_data_packets", "Total Number of ISO Data Packets: 8"}}},
        // ISO
        {"0e 0f 01 61 20 00 60 00 05 00 40 42 0f 00 10 27 00",
         "Command Complete",
         {{"bthci_evt.connection_handle", "Connection Handle: 0x0060"},
          {"bthci_evt.packet_sequence_number", "Packet Sequence Number: 5"},
          {"bthci_evt.tx_time_stamp", "TX Time Stamp: 1000000"},
          {"bthci_evt.time_offset", "Time Offset: 10000"}}},
        {"0e 0a 01 62 20 00 01 02 60 00 61 00",
         "Command Complete",
         {{"bthci_evt.cig_id", "CIG ID: 0x01"},
          {"bthci_evt.cis_count", "CIS Count: 2"},
          {"bthci_evt.connection_handle", "Connection Handle: 0x0060"},
          {"bthci_evt.connection_handle", "Connection Handle: 0x0061"}}},
        {"0e 05 01 65 20 00 01", "Command Complete", {{"bthci_evt.cig_id", "CIG ID: 0x01"}}},
        {"0e 05 01 6c 20 00 02", "Command Complete", {{"bthci_evt.big_handle", "BIG Handle: 0x02"}}},
        {"0e 12 01 72 20 00 60 00 64 00 00 00 02 00 00 00 01 00 00 00",
         "Command Complete",
         {{"bthci_evt.received_sdu_count", "Received SDU Count: 100"},
          {"bthci_evt.missed_sdu_count", "Missed SDU Count: 2"},
          {"bthci_evt.failed_sdu_count", "Failed SDU Count: 1"}}},
        {"0e 22 01 75 20 00 60 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 07 00 00 00",
         "Command Complete",
         {{"bthci_evt.tx_unacked_packets", "TX UnACKed Packets: 1"},
          {"bthci_evt.crc_error_packets", "CRC Error Packets: 5"},
          {"bthci_evt.duplicate_packets", "Duplicate Packets: 7"}}},
        {"0e 09 01 76 20 00 40 00 04 f6 14",
         "Command Complete",
         {{"bthci_evt.phy", "PHY: LE Coded with S=2 (0x04)"},
          {"bthci_evt.current_tx_power_level", "Current TX Power Level (dBm): -10"},
          {"bthci_evt.max_tx_power_level", "Maximum TX Power Level (dBm): 20"}}},
        {"0e 05 01 86 20 00 03", "Command Complete", {{"bthci_evt.advertising_handle", "Advertising Handle: 0x03"}}},
    };
    for (const auto &k : cases)
        check_values(k);
}

// A command that failed may answer with its status alone: the status and
// nothing more, and the frame is whole.
TEST(BthciEvtCore, FailedCommandWithTheStatusAlone)
{
    Capture c;
    // Length 4 covers the packet count, the opcode and a nonzero status. These commands would
    // return more on success, an address or a version for instance, but with a failure status the
    // missing bytes are not an error.
    for (const char *packet : {"0e 04 01 09 10 01", "0e 04 01 03 20 01", "0e 04 01 62 20 12", "0e 04 01 01 10 0c"}) {
        SCOPED_TRACE(packet);
        auto d = c.hci(event(packet));
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(layout_of(d), "num_command_packets:2:1 com_opcode:3:2 status:5:1");
    }
    // a successful status with nothing after it is a short packet
    auto d = c.hci(event("0e 04 01 09 10 00"));
    EXPECT_EQ(d.status, "malformed");
}

TEST(BthciEvtCore, RemoteVersionNamesTheManufacturerAndTheLmpVersion)
{
    Capture c;
    // The parameters are status 00, handle 0b 00, LMP version 09, company 0f 00 and subversion 0e
    // 61. The length 8 is their sum, and no byte follows the subversion.
    auto d = c.hci(event("0c 08 00 0b 00 09 0f 00 0e 61"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> Read Remote Ver Info Complete");
    EXPECT_EQ(d.find("bthci_evt.lmp_vers_nr")->text, "LMP Version: Bluetooth LMP 5.0 (0x09)");
    // Identifier 0x000f lies above the twelve low ones, so its name comes from the assigned
    // numbers. The literal in the next line fixes the wording in addition.
    EXPECT_EQ(d.find("bthci_evt.comp_id")->text, manufacturer_text(0x000f));
    EXPECT_EQ(d.find("bthci_evt.comp_id")->text, "Manufacturer Name: Broadcom Corporation (0x000f)");
}

// Versions 0 to 14: the first two rows as they were, then 1.2 to 6.0.
TEST(BthciEvtCore, HciAndLmpVersionNames)
{
    // Holds the 13 names of versions 2 to 14 and is indexed with v - 2. HCI and LMP share them;
    // versions 0 and 1 are handled apart because version 0 is "1.0B" for HCI and "1.0" for LMP.
    static const char *const versions[] = {"1.2", "2.0 + EDR", "2.1 + EDR", "3.0 + HS", "4.0", "4.1", "4.2",
                                           "5.0", "5.1", "5.2", "5.3", "5.4", "6.0"};
    Capture c;
    // The loop goes one step past the last name: version 15 has to read "Unknown". A name added
    // for it needs a new array entry and new limits in both conditions below.
    for (unsigned v = 0; v <= 15; v++) {
        SCOPED_TRACE(v);
        // The version byte is placed twice, as the HCI version behind the status and as the LMP
        // version behind the two revision bytes. One packet per version thus tests both tables,
        // and the company and subversion stay zero.
        auto d = c.hci(event(command_complete(0x1001, 12, "00 " + hex2(v) + " 00 00 " + hex2(v) + " 00 00 00 00")));
        // The order of the conditions keeps the index valid: versions 0 and 1 are dealt with
        // before v - 2 is formed, and 15 is turned away by v < 15.
        std::string hci = v == 0 ? "Bluetooth HCI Specification 1.0B" : v == 1 ? "Bluetooth HCI Specification 1.1"
                          : v < 15 ? std::string("Bluetooth HCI Specification ") + versions[v - 2] : "Unknown";
        std::string lmp = v == 0 ? "Bluetooth LMP 1.0" : v == 1 ? "Bluetooth LMP 1.1"
                          : v < 15 ? std::string("Bluetooth LMP ") + versions[v - 2] : "Unknown";
        // Two items carry this filter name. find returns the first one, the version, and not the
        // revision that follows it.
        EXPECT_EQ(d.find("bthci_evt.hci_vers_nr")->text, "HCI Version: " + hci + " (0x" + hex2(v) + ")");
        EXPECT_EQ(d.find("bthci_evt.lmp_vers_nr")->text, "LMP Version: " + lmp + " (0x" + hex2(v) + ")");
    }
}

// The identifiers of the first table keep their texts; every other one is
// named from the assigned numbers.
TEST(BthciEvtCore, ManufacturersFromTheAssignedNumbers)
{
    Capture c;
    // Counts the rows above identifier 12, not all rows of the table, so the sample does not
    // depend on how many low identifiers the table has.
    int named = 0;
    for (const value_string *row = bt_company_id_vals; row->strptr; row++) {
        // Identifiers up to 12 have texts of their own in the decoder, which CompanyIdentifiers
        // checks, so the shared table cannot serve as the expectation for them.
        if (row->value <= 12)
            continue;
        // The counter advances for skipped rows as well, so the rows numbered 0, 97, 194 and so on
        // are decoded. That reaches across the table while keeping the number of frames small.
        if (named++ % 97 != 0) // a sample across the table
            continue;
        SCOPED_TRACE(row->value);
        // The identifier is written low byte first; hex2 keeps the low eight bits of each
        // argument. For 0x000f this gives "0f 00".
        auto d = c.hci(event("0c 08 00 01 00 01 " + hex2(row->value) + " " + hex2(row->value >> 8) + " 00 00"));
        EXPECT_EQ(d.find("bthci_evt.comp_id")->text, manufacturer_text(row->value));
    }
    // The same lookup through the other route: Read Local Version Information carries the
    // identifier 0a 00 after the LMP version. This one is below 13 and so has its fixed text.
    auto d = c.hci(event(command_complete(0x1001, 12, "00 01 00 00 01 0a 00 00 00")));
    EXPECT_EQ(d.find("bthci_evt.comp_id")->text, "Manufacturer Name: Cambridge Silicon Radio (0x000a)");
}

TEST(BthciEvtCore, ExtendedFeaturePages)
{
    Capture c;
    // the remote device's page 1: the host's features
    auto d = c.hci(event("23 0d 00 0b 00 01 02 0b 00 00 00 00 00 00 00"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> Read Remote Extended Features Complete");
    EXPECT_EQ(d.find("bthci_evt.page_number")->text, "Page Number: 1");
    EXPECT_EQ(d.find("bthci_evt.max_page_number")->text, "Maximum Page Number: 2");
    // The page number is part of the block's text and decides which bit names are used. Page 0 is
    // the exception: its block is titled "LMP_Features" without a number.
    const Item *block = d.with_text("Extended LMP_Features (page 1)");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(event_offset(d, block), 7);
    EXPECT_EQ(block->length, 8);
    // Four bits of page 1 have names, and just those are listed. The other bits and the seven
    // remaining bytes add no items, although the block covers eight bytes.
    EXPECT_EQ(texts_of(d.children(block)),
              (std::vector<std::string>{"secure simple pairing (host support): true (1)", "LE supported (host): true (1)",
                                        "simultaneous LE and BR/EDR to same device capable (host): false (0)",
                                        "secure connections (host support): true (1)"}));

    // the local device's page 2
    d = c.hci(event(command_complete(0x1004, 14, "00 02 02 4f 03 00 00 00 00 00 00")));
    EXPECT_EQ(d.status, "ok");
    block = d.with_text("Extended LMP_Features (page 2)");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(event_offset(d, block), 8);
    auto bits = d.children(block);
    ASSERT_EQ(bits.size(), 11u);
    EXPECT_EQ(bits[0]->text, "connectionless peripheral broadcast - central operation: true (1)");
    EXPECT_EQ(bits[4]->text, "HCI inquiry response notification event: false (0)");
    EXPECT_EQ(bits[6]->text, "coarse clock adjustment: true (1)");
    EXPECT_EQ(bits[7]->text, "secure connections (controller support): true (1)");
    // Entry 7 is the first one from the second feature byte, at 8 + 1 = 9. Seven bits are named in
    // the first byte, so from here on the entry index no longer equals the bit number.
    EXPECT_EQ(event_offset(d, bits[7]), 9);
    EXPECT_EQ(bits[8]->text, "ping: true (1)");
    EXPECT_EQ(bits[10]->text, "train nudging: false (0)");

    // page 0 through the extended command shows the LMP_Features block
    d = c.hci(event(command_complete(0x1004, 14, "00 00 02 ff ff 8f fe db ff 5b 87")));
    block = d.with_text("LMP_Features");
    ASSERT_NE(block, nullptr);
    // The 54 entries are the same 21 and 33 that the ordinary feature replies give, so page 0 is
    // handled in the same way whichever command asked for it.
    EXPECT_EQ(d.children(block).size(), 54u);

    // a page without named bits shows its bytes
    d = c.hci(event(command_complete(0x1004, 14, "00 03 03 01 02 03 04 05 06 07 08")));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.find("bthci_evt.ext_lmp_features")->text, "Extended LMP Features: 0102030405060708");

    // Remote Host Supported Features Notification carries page 1
    d = c.hci(event("3d 0e bd 18 09 12 14 20 03 00 00 00 00 00 00 00"));
    EXPECT_EQ(d.status, "ok");
    block = d.with_text("Extended LMP_Features (page 1)");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(event_offset(d, block), 8);
    EXPECT_EQ(d.children(block).at(1)->text, "LE supported (host): true (1)");
}

TEST(BthciEvtCore, LeFeaturesAreNamed)
{
    Capture c;
    // The first feature byte ff makes entries 0 to 7 true. The second, 0x19, is binary 0001 1001,
    // so entries 8, 11 and 12 are true and 9 and 13 false.
    auto d = c.hci(event(command_complete(0x2003, 12, "00 ff 19 00 00 00 00 00 00")));
    EXPECT_EQ(d.status, "ok");
    const Item *block = d.with_text("LE_Features");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(event_offset(d, block), 6);
    EXPECT_EQ(block->length, 8);
    auto bits = d.children(block);
    // The count of named bits is asserted before entries are read by index. Adding a name to the
    // decoder has to be matched here.
    ASSERT_EQ(bits.size(), 44u);
    EXPECT_EQ(bits[0]->text, "LE Encryption: true (1)");
    EXPECT_EQ(bits[0]->field, "bthci_evt.le_feature");
    EXPECT_EQ(bits[7]->text, "Extended Scanner Filter Policies: true (1)");
    EXPECT_EQ(bits[8]->text, "LE 2M PHY: true (1)");
    EXPECT_EQ(event_offset(d, bits[8]), 7);
    EXPECT_EQ(bits[9]->text, "Stable Modulation Index - Transmitter: false (0)");
    EXPECT_EQ(bits[11]->text, "LE Coded PHY: true (1)");
    EXPECT_EQ(bits[12]->text, "LE Extended Advertising: true (1)");
    EXPECT_EQ(bits[13]->text, "LE Periodic Advertising: false (0)");
    EXPECT_EQ(bits[43]->text, "Periodic Advertising with Responses - Scanner: false (0)");
    // Entry 43 is bit 3 of feature byte 5, since 43 = 5 * 8 + 3, and lies at 6 + 5 = 11. The same
    // rule puts entry 8 in byte 1, at offset 7.
    EXPECT_EQ(event_offset(d, bits[43]), 11);
}

// Class of Device: the major service classes (each a flag), the major and
// the minor device class (named by the major one) and the format type.
TEST(BthciEvtCore, ClassOfDeviceIsSplit)
{
    // The minor class is read according to the major one. For 0c 02 5a, or 0x5a020c, the major
    // class is 2 and the minor 0x0c >> 2 = 3. For a peripheral, c0 >> 2 = 0x30 splits into 3 for
    // keyboard and pointing and 0 for the rest. For imaging, 80 is a flag, the printer.
    static const struct {
        // The three class bytes in packet order, low byte first. The packet puts the address in
        // front of them and the link type 01 behind.
        const char *bytes;
        std::vector<std::string> classes; // the subtree's items after the service classes
    } cases[] = {
        {"0c 02 5a", {"Major Device Class: Phone (0x02)", "Minor Device Class: Smartphone (0x03)", "Format Type: 0x0"}},
        {"04 04 24",
         {"Major Device Class: Audio/Video (0x04)", "Minor Device Class: Wearable Headset Device (0x01)", "Format Type: 0x0"}},
        {"0c 01 1c", {"Major Device Class: Computer (0x01)", "Minor Device Class: Laptop (0x03)", "Format Type: 0x0"}},
        {"c0 05 00",
         {"Major Device Class: Peripheral (0x05)", "Keyboard/Pointing: Combo keyboard/pointing device (0x3)",
          "Minor Device Class: Uncategorized (0x0)", "Format Type: 0x0"}},
        {"80 06 04",
         {"Major Device Class: Imaging (0x06)", "Display: False", "Camera: False", "Scanner: False", "Printer: True",
          "Format Type: 0x0"}},
        {"04 1f 00", {"Major Device Class: Uncategorized (0x1f)", "Minor Device Class: 0x01", "Format Type: 0x0"}},
    };
    Capture c;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.bytes);
        auto d = c.hci(event(std::string("04 0a bd 18 09 12 14 20 ") + k.bytes + " 01"));
        EXPECT_EQ(d.status, "ok");
        const Item *cod = d.find("bthci_evt.class_of_device");
        ASSERT_NE(cod, nullptr);
        auto parts = d.children(cod);
        // The service classes item comes first and is left out of the expected list, hence the
        // extra one. The number of parts differs between cases because an imaging device has four
        // flags where others have one minor class.
        ASSERT_EQ(parts.size(), 1 + k.classes.size());
        EXPECT_EQ(parts[0]->field, "bthci.cod.major_service_classes");
        std::vector<std::string> rest;
        for (size_t i = 1; i < parts.size(); i++) {
            rest.push_back(parts[i]->text);
            // The class starts at offset 8, after the code, the length and the six address bytes.
            // The parts are bits of one 24-bit value, so each covers the three bytes and not the
            // byte its bits lie in.
            EXPECT_EQ(event_offset(d, parts[i]), 8);
            EXPECT_EQ(parts[i]->length, 3);
        }
        EXPECT_EQ(rest, k.classes);
    }
    auto d = c.hci(event("04 0a bd 18 09 12 14 20 0c 02 5a 01"));
    const Item *services = d.find("bthci.cod.major_service_classes");
    // The service classes are the bits from 13 up: 0x5a020c >> 13 = 0x2d0.
    EXPECT_EQ(services->text, "Major Service Classes: 0x2d0");
    // The flags are listed from the highest bit down. The top byte 5a is binary 0101 1010, which
    // gives false, true, false, true, true, false, true, false for the first eight; the remaining
    // two come from the next byte, where they are clear.
    EXPECT_EQ(texts_of(d.children(services)),
              (std::vector<std::string>{"Information: False", "Telephony: True", "Audio: False", "Object Transfer: True",
                                        "Capturing: True", "Rendering: False", "Networking: True", "Positioning: False",
                                        "LE audio: False", "Limited Discoverable Mode: False"}));
    // the same split in an inquiry result and in Read Class of Device
    d = c.hci(event("22 0f 01 bd 18 09 12 14 20 01 00 0c 02 5a 34 12 c5"));
    EXPECT_EQ(d.find("bthci.cod.major_device_class")->text, "Major Device Class: Phone (0x02)");
    d = c.hci(event(command_complete(0x0C23, 7, "00 04 04 24")));
    EXPECT_EQ(d.find("bthci.cod.minor_device_class")->text, "Minor Device Class: Wearable Headset Device (0x01)");
    EXPECT_NE(d.find("bthci.cod.audio"), nullptr);
}

// The extended inquiry response: 240 bytes handed to the advertising-data decoder.
TEST(BthciEvtCore, ExtendedInquiryResultHandsItsResponseToTheAdDecoder)
{
    // The response opens with one structure, 09 09 and the seven letters of "Headset": the first
    // 09 counts the type byte and the letters. With the zero that follows it ten bytes are written
    // out, and 240 - 10 more zeros complete the fixed size.
    std::vector<uint8_t> packet = event("2f ff 01 bd 18 09 12 14 20 01 00 04 04 24 34 12 c4"
                                        " 09 09 48 65 61 64 73 65 74 00",
                                        240 - 10);
    Capture c;
    auto d = c.hci(packet);
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> Extended Inquiry Result");
    EXPECT_EQ(d.find("bthci_evt.bd_addr")->text, "BD_ADDR: 20:14:12:09:18:bd");
    EXPECT_EQ(d.find("bthci_evt.rssi")->text, "RSSI (dB): -60");
    const Item *eir = d.find("bthci_evt.eir");
    ASSERT_NE(eir, nullptr);
    EXPECT_EQ(eir->text, "Extended Inquiry Response");
    EXPECT_EQ(event_offset(d, eir), 17);
    EXPECT_EQ(eir->length, 240);
    auto ad = d.children(eir);
    ASSERT_FALSE(ad.empty());
    // The first decoded structure starts at the same offset as the response. The advertising
    // decoder therefore got the response bytes themselves, with no count or RSSI byte in front.
    EXPECT_EQ(event_offset(d, ad[0]), 17);

    // a response cut short still hands on what there is
    auto cut = c.hci(event("2f 1a 01 bd 18 09 12 14 20 01 00 04 04 24 34 12 c4 09 09 48 65 61 64 73 65 74"));
    const Item *part = cut.find("bthci_evt.eir");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->length, 9);

    // Read Extended Inquiry Response: the FEC byte, then the response
    auto ret = c.hci(event(command_complete(0x0C51, 245, "00 01 02 01 06"), 237));
    EXPECT_EQ(ret.status, "ok");
    EXPECT_EQ(ret.find("bthci_evt.fec_required")->text, "FEC Required: FEC is required (0x01)");
    EXPECT_EQ(event_offset(ret, ret.find("bthci_evt.eir")), 7);
    EXPECT_EQ(ret.find("bthci_evt.eir")->length, 240);
}

// Counts beyond the bytes present: the items that fit, then malformed.
TEST(BthciEvtCore, CountedListsCutShort)
{
    // Group counts and data lengths are both covered. The inquiry result has two bytes of its
    // second response, and the CIG reply announces three handles and has two. The codec capability
    // and the broadcast data each announce five bytes and hold one and two.
    static const char *const packets[] = {
        "22 ff 02 bd 18 09 12 14 20 01 00 0c 02 5a 34 12 c5 11 22",
        "48 ff 00 01 03 01 00 02 00 04 00",
        "0e 0a 01 62 20 00 01 03 60 00 61 00",
        "0e 0a 01 0b 10 00 05 00 01",
        "0e 0a 01 0e 10 00 01 05 aa",
        "51 14 bd 18 09 12 14 20 01 00 10 00 00 04 00 00 00 00 03 05 aa bb",
    };
    Capture c;
    for (const char *packet : packets) {
        SCOPED_TRACE(packet);
        // The decoder has to stop by itself when the data ends. The count or length in the packet
        // is not reduced to fit, so a short list is reported as malformed and not shown as if it
        // were complete.
        auto d = c.hci(event(packet));
        EXPECT_EQ(d.status, "malformed");
        EXPECT_NE(d.info.find(" [Malformed Packet]"), std::string::npos);
    }
}

// The MWS signaling timings, each its own label under one filter name.
TEST(BthciEvtCore, MwsSignalingTimings)
{
    // After the status come 16 little-endian values, each equal to its own index, so the value in
    // a text shows which position it was read from.
    std::string params = "00";
    for (int i = 0; i < 16; i++)
        params += " " + hex2(i) + " 00";
    Capture c;
    auto d = c.hci(event(command_complete(0x0C70, 36, params)));
    EXPECT_EQ(d.status, "ok");
    auto timings = d.all("bthci_evt.mws_signaling_timing");
    // The timings share one filter name and differ in their labels. The assertion secures the
    // indexing of the last entry below.
    ASSERT_EQ(timings.size(), 16u);
    EXPECT_EQ(timings[0]->text, "Bluetooth RX Priority Assert Offset: 0");
    // Value 5 under this label shows that labels and positions run in step; a label skipped
    // earlier in the list would pair it with another number.
    EXPECT_EQ(timings[5]->text, "802 RX Priority Assert Jitter: 5");
    EXPECT_EQ(timings[15]->text, "802 TX On Deassert Jitter: 15");
    // The first timing lies at 6, after the opcode and the status, and each takes two bytes: 6 +
    // 15 * 2 = 36.
    EXPECT_EQ(event_offset(d, timings[15]), 36);
}
