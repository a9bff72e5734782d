// L2CAP: the basic header, signalling commands and configuration options,
// the info summary, the channel classes, the channel map learnt from
// connection signalling, and the hand-off through "btl2cap.psm".
#include "tests/support/harness.h"

#include "capture/capture.h"
#include "dissectors/packet-btl2cap.h"
#include "engine/engine.h"
#include "engine/linktypes.h"
#include "host/packet.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace btd::test;
using Bytes = std::vector<uint8_t>;

namespace {

// ---- two decoders of our own in the PSM table -------------------------------

constexpr uint16_t kPsmA = 0x4a01;
// Frames carry a PSM low byte first, so the hand-written hex strings in the tests below spell
// kPsmA as 01 4a and this one as 03 4a. Changing either constant means changing those strings as
// well.
constexpr uint16_t kPsmB = 0x4a03;
constexpr uint16_t kPsmNone = 0x7f01; // nobody joins the table under this one

// One record per call of a test decoder. Tests judge the hand-off from these records as well as
// from the tree, because the captured and the reported length of a buffer can differ and the tree
// alone does not show the bytes.
struct Received {
    uint16_t psm;
    Bytes bytes;      // captured bytes of the buffer handed over
    int reported = 0; // its reported length
    // The value the packet carried during the call; -1 stands until take() fills it in. The tests
    // expect 0 for a frame sent with the outgoing flag (arrow "<-") and 1 for an incoming one
    // (arrow "->").
    int p2p_dir = -1;
    btl2cap_channel_info channel{}; // what L2CAP tells about the channel during the call
};
// Shared by all tests in the program and filled by take() in call order. join_psm_table(),
// resolve() and open_configured() empty it, so a test that counts records must clear it just
// before the frames it wants to count.
std::vector<Received> received;

// Protocol numbers handed out by join_psm_table(); they stay -1 until its first call. The decoders
// use them as item numbers, so a decoder must not run before the table is joined.
int proto_psm_a = -1;
int proto_psm_b = -1;

// Common body of the two decoders: it records what was handed over, then leaves a trace in the
// tree and in the info column, so that a test can check the buffer, the item's position and the
// order of column text separately.
void take(uint16_t psm, int proto, tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree)
{
    Received r;
    r.psm = psm;
    guint n = tvb_length(tvb);
    // The length -1 asks for everything captured up to the end. The bytes are copied into the
    // record because tests look at them after the call has returned.
    const guint8* p = tvb_get_ptr(tvb, 0, -1);
    r.bytes.assign(p, p + n);
    r.reported = int(tvb_reported_length(tvb));
    r.p2p_dir = pinfo->p2p_dir;
    // The channel description is copied while the call is running. When L2CAP offers none,
    // r.channel keeps its zeroes, so a test that expects a PSM or a frame number there fails
    // instead of reading through a null pointer.
    if (const btl2cap_channel_info* c = btl2cap_current_channel())
        r.channel = *c;
    received.push_back(r);
    // The item covers the whole buffer, which lets a test find "l2test_a" or "l2test_b" and read
    // off the offset, depth and data source at which L2CAP handed the payload on.
    proto_tree_add_item(tree, proto, tvb, 0, -1, FALSE);
    // Appends and does not replace, so an info text such as "-> Connection oriented channel [A]"
    // also proves that L2CAP wrote its own part before it called the decoder.
    if (check_col(pinfo->cinfo, COL_INFO))
        col_append_str(pinfo->cinfo, COL_INFO, psm == kPsmA ? " [A]" : " [B]");
}

void dissect_psm_a(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree)
{
    take(kPsmA, proto_psm_a, tvb, pinfo, tree);
}

void dissect_psm_b(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree)
{
    take(kPsmB, proto_psm_b, tvb, pinfo, tree);
}

// Joins "btl2cap.psm" the way an upper layer does; needs the host set up (a Capture made).
void join_psm_table()
{
    // Protocols and table entries belong to the whole program and not to one Capture, so they are
    // registered on the first call only. Later calls just empty the record list.
    static bool joined = false;
    if (!joined) {
        joined = true;
        proto_psm_a = proto_register_protocol("Test payload A", "TESTA", "l2test_a");
        proto_psm_b = proto_register_protocol("Test payload B", "TESTB", "l2test_b");
        dissector_add("btl2cap.psm", kPsmA, create_dissector_handle(dissect_psm_a, proto_psm_a));
        dissector_add("btl2cap.psm", kPsmB, create_dissector_handle(dissect_psm_b, proto_psm_b));
    }
    // Done on every call, including those that register nothing, so that each test starts without
    // the records of the test before it.
    received.clear();
}

// ---- frames ------------------------------------------------------------------

void put16(Bytes& v, unsigned x)
{
    // Low byte first, as L2CAP and HCI send their numbers: put16(v, 0x2001) appends 01 20. Bits
    // above the lower sixteen are dropped.
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

// Puts the basic header in front of a payload. Length counts the payload alone and not the four
// header bytes: l2cap(0x0040, hex("c0 c1 c2")) gives 03 00 40 00 c0 c1 c2. Tests that need a wrong
// Length or stray bytes write the hex themselves or append to the result.
Bytes l2cap(uint16_t cid, const Bytes& payload)
{
    Bytes v;
    put16(v, unsigned(payload.size()));
    put16(v, cid);
    v.insert(v.end(), payload.begin(), payload.end());
    return v;
}

// Wraps commands given as hex for the signalling channel, CID 0x0001. The basic Length always fits
// the text, but the length inside each command is taken as written, which is how tests make
// commands that are longer or shorter than they claim.
Bytes signalling(const std::string& commands)
{
    return l2cap(0x0001, hex(commands));
}

// The L2CAP frame in one ACL packet behind its capture header.
Bytes over_acl(bool outgoing, const Bytes& frame)
{
    // The top bit marks the direction and the low bits give the packet type, 2 for ACL data.
    // Together with the handle word and the length word this makes five bytes in front of the
    // L2CAP frame.
    Bytes v{uint8_t(outgoing ? 0x82 : 0x02)};
    // The low twelve bits are the handle and the two bits above them the packet boundary flag:
    // 0x2001 is flag 2 with handle 1. The event strings further down name handle 1 too, so link
    // state and data meet on the same connection.
    put16(v, 0x2001); // handle 1, start fragment
    put16(v, unsigned(frame.size()));
    v.insert(v.end(), frame.begin(), frame.end());
    return v;
}

// Builds one signalling command from 16-bit words; the command length is two bytes per word.
// command(0x02, {0x4a01, 0x0040}) gives 02 01 04 00 01 4a 40 00.
Bytes command(uint8_t code, const std::vector<unsigned>& words)
{
    // The identifier is 1 in every command built here, requests and responses alike, so the
    // channel map tests that use these builders tell channels apart by CID and direction and not
    // by identifier.
    Bytes v{code, 0x01};
    put16(v, unsigned(words.size() * 2));
    for (unsigned w : words)
        put16(v, w);
    return v;
}

// `scid` is the CID the sender has allocated for itself, so data for it travels the opposite way:
// after an outgoing request from 0x0040, incoming frames to 0x0040 belong to the channel.
Bytes conn_request(uint16_t psm, uint16_t scid)
{
    return l2cap(0x0001, command(0x02, {psm, scid}));
}
// `dcid` is the CID of the side that sends this response and `scid` repeats the requester's. The
// two zero words are result and status, that is, a successful connection. A refusal has to be
// built with command() directly.
Bytes conn_response(uint16_t dcid, uint16_t scid)
{
    return l2cap(0x0001, command(0x03, {dcid, scid, 0, 0}));
}
// `code` is 0x06 for a request and 0x07 for a response. In both, `dcid` names the end at the side
// that received the request, so a response from that side carries its own CID in `dcid`.
Bytes disconn(uint8_t code, uint16_t dcid, uint16_t scid)
{
    return l2cap(0x0001, command(code, {dcid, scid}));
}

// Lines of the items below `parent`, indented by their depth below it.
std::string subtree(const Decoded& d, const Item* parent)
{
    // Relies on d.items listing the tree in order, each parent directly before its descendants.
    // `parent` must point into this same `d`, because its index is found by subtracting pointers.
    std::string out;
    // A missing item becomes text, so the comparison in the caller fails with a readable message
    // and does not crash.
    if (!parent)
        return "(absent)";
    size_t i = size_t(parent - d.items.data());
    out = parent->text + "\n";
    // The subtree ends at the first item that is not deeper than the parent. Siblings and whatever
    // follows them therefore stay out of the text.
    for (++i; i < d.items.size() && d.items[i].depth > parent->depth; ++i) {
        out.append(size_t(d.items[i].depth - parent->depth) * 4, ' ');
        out += d.items[i].text + "\n";
    }
    return out;
}

// Sends one data frame and tells which of our decoders took it (0: shown as payload).
uint16_t resolve(Capture& cap, bool outgoing, uint16_t cid, double time = -1)
{
    // Records of earlier frames are dropped here, so a test must read what it needs from
    // `received` before it calls this. The probe is a real data frame too: it counts in the
    // capture's frame numbers, which matters to tests that name frames by number.
    received.clear();
    Decoded d = cap.hci(over_acl(outgoing, l2cap(cid, hex("c0 c1 c2"))), time);
    if (received.empty()) {
        // Exactly one of two results is accepted: a test decoder took the frame and no payload
        // item exists, or the other way round. A frame that shows both or neither fails here,
        // whatever the caller goes on to compare.
        EXPECT_NE(d.find("btl2cap.payload"), nullptr);
        return 0;
    }
    EXPECT_EQ(d.find("btl2cap.payload"), nullptr);
    return received.back().psm;
}

} // namespace

// ---- registration ------------------------------------------------------------------

TEST(Btl2capRegistration, ProtocolFieldsAndValueTables)
{
    Capture cap;
    const btd::ProtocolInfo* found = btd::test::protocol_named("btl2cap");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->name, "Bluetooth L2CAP Packet");
    EXPECT_STREQ(found->short_name, "L2CAP");
    EXPECT_NE(find_dissector_table("btl2cap.psm"), nullptr);

    // One row per field, in order of registration: label, filter name, type, base, mask,
    // description and value strings. Rows are compared as whole strings, so any change to a label,
    // a spelling or a value name shows up here and has to be made in both places.
    const std::vector<std::string> want = {
        "Length|btl2cap.length|FT_UINT16|DEC|0x0000|L2CAP Payload Length|",
        "CID|btl2cap.cid|FT_UINT16|HEX|0x0000|L2CAP Channel Identifier|",
        "Payload|btl2cap.payload|FT_NONE|NONE|0x0000|L2CAP Payload|",
        "Command|btl2cap.command|FT_NONE|NONE|0x0000|L2CAP Command|",
        "Command Code|btl2cap.cmd_code|FT_UINT8|HEX|0x0000|L2CAP Command Code|1 \"Command Reject\" "
        "2 \"Connection Request\" 3 \"Connection Response\" 4 \"Configure Request\" 5 \"Configure Response\" "
        "6 \"Disconnect Request\" 7 \"Disconnect Response\" 8 \"Echo Request\" 9 \"Echo Response\" "
        "10 \"Information Request\" 11 \"Information Response\" ",
        "Command Identifier|btl2cap.cmd_ident|FT_UINT8|HEX|0x0000|L2CAP Command Identifier|",
        "Command Length|btl2cap.cmd_length|FT_UINT16|DEC|0x0000|L2CAP Command Length|",
        "Command Data|btl2cap.cmd_data|FT_NONE|NONE|0x0000|L2CAP Command Data|",
        "PSM|btl2cap.psm|FT_UINT16|HEX|0x0000|Protocol/Service Multiplexor|1 \"SDP\" 3 \"RFCOMM\" 5 \"TCS-BIN\" "
        "7 \"TCS-BIN-CORDLESS\" 15 \"BNEP\" 17 \"HID_CONTROL\" 19 \"HID_INTERRUPT\" 21 \"UPnP\" 23 \"AVCTP\" "
        "25 \"AVDTP\" 29 \"UDI_C-Plane\" ",
        "Source CID|btl2cap.scid|FT_UINT16|HEX|0x0000|Source Channel Identifier|",
        "Destination CID|btl2cap.dcid|FT_UINT16|HEX|0x0000|Destination Channel Identifier|",
        "Result|btl2cap.result|FT_UINT16|HEX|0x0000|Result|0 \"Connection successful\" 1 \"Connection pending\" "
        "2 \"Connection Refused - PSM not supported\" 3 \"Connection refused - security block\" "
        "4 \"Connection refused - no resources available\" ",
        "Status|btl2cap.status|FT_UINT16|HEX|0x0000|Status|0 \"No further information available\" "
        "1 \"Authentication panding\" 2 \"Authorization pending\" ",
        "Reason|btl2cap.rej_reason|FT_UINT16|HEX|0x0000|Reason|0 \"Command not understood\" "
        "1 \"Signaling MTU exceeded\" 2 \"Invalid CID in request\" ",
        "Maximum Signalling MTU|btl2cap.sig_mtu|FT_UINT16|DEC|0x0000|Maximum Signalling MTU|",
        "Remote Entity MTU|btl2cap.info_mtu|FT_UINT16|DEC|0x0000|Remote entitiys acceptable connectionless MTU|",
        "Information Type|btl2cap.info_type|FT_UINT16|HEX|0x0000|Type of implementation-specific information|"
        "1 \"Connectionless MTU\" ",
        "Result|btl2cap.info_result|FT_UINT16|HEX|0x0000|Information about the success of the request|"
        "0 \"Success\" 1 \"Not Supported\" ",
        "Continuation Flag|btl2cap.continuation|FT_BOOLEAN|1|0x0001|Continuation Flag|",
        "Result|btl2cap.conf_result|FT_UINT16|HEX|0x0000|Configuration Result|0 \"Success\" "
        "1 \"Failure - unacceptable parameters\" 2 \"Failure - reject (no reason provided)\" "
        "3 \"Failure - unknown options\" ",
        "Type|btl2cap.option_type|FT_UINT8|HEX|0x0000|Type of option|1 \"Maximum Transmission Unit\" "
        "2 \"Flush Timeout\" 3 \"Quality of Service\" ",
        "Length|btl2cap.option_length|FT_UINT8|DEC|0x0000|Number of octets in option payload |",
        "MTU|btl2cap.option_mtu|FT_UINT16|DEC|0x0000|Maximum Transmission Unit|",
        "Flush Timeout (ms)|btl2cap.option_flushto|FT_UINT16|DEC|0x0000|Flush Timeout in milliseconds|",
        "Flags|btl2cap.option_flags|FT_UINT8|HEX|0x0000|Flags - must be set to 0 (Reserved for future use)|",
        "Service Type|btl2cap.option_servicetype|FT_UINT8|HEX|0x0000|Level of service required|0 \"No traffic\" "
        "1 \"Best effort (Default)\" 2 \"Guaranteed\" ",
        "Token Rate (bytes/s)|btl2cap.option_tokenrate|FT_UINT32|DEC|0x0000|"
        "Rate at which traffic credits are granted (bytes/s)|",
        "Token Bucket Size (bytes)|btl2cap.option_tokenbsize|FT_UINT32|DEC|0x0000|Size of the token bucket (bytes)|",
        "Peak Bandwidth (bytes/s)|btl2cap.option_peakbandwidth|FT_UINT32|DEC|0x0000|"
        "Limit how fast packets may be sent (bytes/s)|",
        "Latency (microseconds)|btl2cap.option_latency|FT_UINT32|DEC|0x0000|Maximal acceptable dealy (microseconds)|",
        "Delay Variation (microseconds)|btl2cap.option_dealyvar|FT_UINT32|DEC|0x0000|"
        "Difference between maximum and minimum delay (microseconds)|",
        "Configuration Parameter Option|btl2cap.conf_param_option|FT_NONE|NONE|0x0000|"
        "Configuration Parameter Option|",
    };
    std::vector<std::string> got = field_rows("btl2cap");
    // An assertion that stops the test, because the loop below indexes `got` with the bounds of
    // `want`.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << "row " << i + 1;
}

// ---- header and signalling ------------------------------------------------------

TEST(Btl2capSignalling, ConnectionRequest)
{
    Capture cap;
    // Read as Length 8, CID 1, then code 02, identifier 01, command length 4, PSM 1 and source CID
    // 0x0040. The last argument is the direction: 0 gives the arrow "<-" and 1 gives "->".
    Decoded d = cap.call("btl2cap", "08 00 01 00 02 01 04 00 01 00 40 00", 0);
    EXPECT_EQ(d.protocol, "L2CAP");
    EXPECT_EQ(d.info, "<- Connection Request");
    const Item* l2 = d.find("btl2cap");
    ASSERT_NE(l2, nullptr);
    EXPECT_EQ(subtree(d, l2), "Bluetooth L2CAP Packet\n"
                              "    Length: 8\n"
                              "    CID: 0x0001\n"
                              "    Command #1: Connection Request\n"
                              "        Command Code: Connection Request (0x02)\n"
                              "        Command Identifier: 0x01\n"
                              "        Command Length: 4\n"
                              "        PSM: SDP (0x0001)\n"
                              "        Source CID: 0x0040\n");
    const Item* cmd = d.find("btl2cap.command");
    // The command starts right after the four-byte basic header, and its item spans its own
    // four-byte header plus the four data bytes: 4 + 4 = 8.
    EXPECT_EQ(cmd->offset, 4);
    EXPECT_EQ(cmd->length, 8);
}

// Sends one command per case through the decoder and compares the complete subtree, so a field
// that is missing, added or out of order fails. Every case gets its own Capture and so inherits no
// channels from the one before.
TEST(Btl2capSignalling, EveryCommand)
{
    struct Case {
        const char* commands;
        const char* summary;
        const char* tree; // the first command's item and its subtree
    };
    // Numbers are little-endian: a0 02 is 0x02a0, or 672. In the case with Length 1, the MTU takes
    // both a0 and 02, but the next option begins one byte after the length, so that 02 is read
    // again as the Flush Timeout type. Code 0x0c appears as unknown because two data bytes are too
    // few for it; CreateAndMoveChannel decodes the same code with five.
    const Case cases[] = {
        {"01 05 02 00 00 00", "Command Reject",
         "Command #1: Command Reject\n"
         "    Command Code: Command Reject (0x01)\n"
         "    Command Identifier: 0x05\n"
         "    Command Length: 2\n"
         "    Reason: Command not understood (0x0000)\n"},
        {"01 05 04 00 01 00 a0 02", "Command Reject",
         "Command #1: Command Reject\n"
         "    Command Code: Command Reject (0x01)\n"
         "    Command Identifier: 0x05\n"
         "    Command Length: 4\n"
         "    Reason: Signaling MTU exceeded (0x0001)\n"
         "    Maximum Signalling MTU: 672\n"},
        {"01 05 06 00 02 00 40 00 41 00", "Command Reject",
         "Command #1: Command Reject\n"
         "    Command Code: Command Reject (0x01)\n"
         "    Command Identifier: 0x05\n"
         "    Command Length: 6\n"
         "    Reason: Invalid CID in request (0x0002)\n"
         "    Source CID: 0x0040\n"
         "    Destination CID: 0x0041\n"},
        {"03 02 08 00 41 00 40 00 01 00 02 00", "Connection Response",
         "Command #1: Connection Response\n"
         "    Command Code: Connection Response (0x03)\n"
         "    Command Identifier: 0x02\n"
         "    Command Length: 8\n"
         "    Destination CID: 0x0041\n"
         "    Source CID: 0x0040\n"
         "    Result: Connection pending (0x0001)\n"
         "    Status: Authorization pending (0x0002)\n"},
        {"03 02 08 00 41 00 40 00 07 00 09 00", "Connection Response",
         "Command #1: Connection Response\n"
         "    Command Code: Connection Response (0x03)\n"
         "    Command Identifier: 0x02\n"
         "    Command Length: 8\n"
         "    Destination CID: 0x0041\n"
         "    Source CID: 0x0040\n"
         "    Result: Unknown (0x0007)\n"
         "    Status: Unknown (0x0009)\n"},
        {"04 03 0c 00 40 00 00 00 01 02 a0 02 02 02 ff ff", "Configure Request",
         "Command #1: Configure Request\n"
         "    Command Code: Configure Request (0x04)\n"
         "    Command Identifier: 0x03\n"
         "    Command Length: 12\n"
         "    Destination CID: 0x0040\n"
         "    Continuation Flag: False\n"
         "    Option: MTU\n"
         "        Type: Maximum Transmission Unit (0x01)\n"
         "        Length: 2\n"
         "        MTU: 672\n"
         "    Option: Flush Timeout\n"
         "        Type: Flush Timeout (0x02)\n"
         "        Length: 2\n"
         "        Flush Timeout (ms): 65535\n"},
        // an MTU option of Length 1 still shows two bytes; Length 0 shows no data; the hint bit makes a type unknown
        {"04 03 0d 00 40 00 01 00 01 01 a0 02 00 81 02 11 22", "Configure Request",
         "Command #1: Configure Request\n"
         "    Command Code: Configure Request (0x04)\n"
         "    Command Identifier: 0x03\n"
         "    Command Length: 13\n"
         "    Destination CID: 0x0040\n"
         "    Continuation Flag: True\n"
         "    Option: MTU\n"
         "        Type: Maximum Transmission Unit (0x01)\n"
         "        Length: 1\n"
         "        MTU: 672\n"
         "    Option: \n"
         "        Type: Flush Timeout (0x02)\n"
         "        Length: 0\n"
         "    Option: unknown\n"
         "        Type: Unknown (0x81)\n"
         "        Length: 2\n"},
        {"04 03 04 00 40 00 00 00", "Configure Request",
         "Command #1: Configure Request\n"
         "    Command Code: Configure Request (0x04)\n"
         "    Command Identifier: 0x03\n"
         "    Command Length: 4\n"
         "    Destination CID: 0x0040\n"
         "    Continuation Flag: False\n"},
        {"05 04 1e 00 41 00 00 00 02 00 03 16 00 02 10 27 00 00 00 00 01 00 ff ff ff ff 64 00 00 00 e8 03 00 00",
         "Configure Response",
         "Command #1: Configure Response\n"
         "    Command Code: Configure Response (0x05)\n"
         "    Command Identifier: 0x04\n"
         "    Command Length: 30\n"
         "    Source CID: 0x0041\n"
         "    Continuation Flag: False\n"
         "    Result: Failure - reject (no reason provided) (0x0002)\n"
         "    Option: QOS\n"
         "        Type: Quality of Service (0x03)\n"
         "        Length: 22\n"
         "        Flags: 0x00\n"
         "        Service Type: Guaranteed (0x02)\n"
         "        Token Rate (bytes/s): 10000\n"
         "        Token Bucket Size (bytes): 65536\n"
         "        Peak Bandwidth (bytes/s): 4294967295\n"
         "        Latency (microseconds): 100\n"
         "        Delay Variation (microseconds): 1000\n"},
        {"05 04 06 00 41 00 01 00 03 00", "Configure Response",
         "Command #1: Configure Response\n"
         "    Command Code: Configure Response (0x05)\n"
         "    Command Identifier: 0x04\n"
         "    Command Length: 6\n"
         "    Source CID: 0x0041\n"
         "    Continuation Flag: True\n"
         "    Result: Failure - unknown options (0x0003)\n"},
        {"06 05 04 00 40 00 41 00", "Disconnect Request",
         "Command #1: Disconnect Request\n"
         "    Command Code: Disconnect Request (0x06)\n"
         "    Command Identifier: 0x05\n"
         "    Command Length: 4\n"
         "    Destination CID: 0x0040\n"
         "    Source CID: 0x0041\n"},
        {"07 05 04 00 40 00 41 00", "Disconnect Response",
         "Command #1: Disconnect Response\n"
         "    Command Code: Disconnect Response (0x07)\n"
         "    Command Identifier: 0x05\n"
         "    Command Length: 4\n"
         "    Destination CID: 0x0040\n"
         "    Source CID: 0x0041\n"},
        {"08 06 00 00", "Echo Request",
         "Command #1: Echo Request\n"
         "    Command Code: Echo Request (0x08)\n"
         "    Command Identifier: 0x06\n"
         "    Command Length: 0\n"},
        {"09 06 03 00 61 62 63", "Echo Response",
         "Command #1: Echo Response\n"
         "    Command Code: Echo Response (0x09)\n"
         "    Command Identifier: 0x06\n"
         "    Command Length: 3\n"},
        {"0a 07 02 00 01 00", "Information Request",
         "Command #1: Information Request\n"
         "    Command Code: Information Request (0x0a)\n"
         "    Command Identifier: 0x07\n"
         "    Command Length: 2\n"
         "    Information Type: Connectionless MTU (0x0001)\n"},
        {"0b 07 06 00 01 00 00 00 a0 02", "Information Response",
         "Command #1: Information Response\n"
         "    Command Code: Information Response (0x0b)\n"
         "    Command Identifier: 0x07\n"
         "    Command Length: 6\n"
         "    Information Type: Connectionless MTU (0x0001)\n"
         "    Result: Success (0x0000)\n"
         "    Remote Entity MTU: 672\n"},
        {"0b 07 06 00 02 00 01 00 aa bb", "Information Response",
         "Command #1: Information Response\n"
         "    Command Code: Information Response (0x0b)\n"
         "    Command Identifier: 0x07\n"
         "    Command Length: 6\n"
         "    Information Type: Unknown (0x0002)\n"
         "    Result: Not Supported (0x0001)\n"
         "    Command Data\n"},
        {"0b 07 04 00 01 00 01 00", "Information Response",
         "Command #1: Information Response\n"
         "    Command Code: Information Response (0x0b)\n"
         "    Command Identifier: 0x07\n"
         "    Command Length: 4\n"
         "    Information Type: Connectionless MTU (0x0001)\n"
         "    Result: Not Supported (0x0001)\n"},
        {"0c 08 02 00 aa bb", "Unknown",
         "Command #1: \n"
         "    Command Code: Unknown (0x0c)\n"
         "    Command Identifier: 0x08\n"
         "    Command Length: 2\n"
         "    Command Data\n"},
    };
    for (const auto& c : cases) {
        Capture cap;
        Decoded d = cap.call("btl2cap", signalling(c.commands), 1);
        EXPECT_EQ(d.status, "ok") << c.commands;
        EXPECT_EQ(d.info, std::string("-> ") + c.summary) << c.commands;
        EXPECT_EQ(subtree(d, d.find("btl2cap.command")), c.tree) << c.commands;
        // Guards against bytes of the command's data being taken for a further command, which the
        // subtree comparison of the first item would not notice.
        EXPECT_EQ(d.all("btl2cap.command").size(), 1u) << c.commands;
    }
}

TEST(Btl2capSignalling, DataItemsRunToTheEndOfTheBuffer)
{
    Capture cap;
    // an unknown command, then an Echo Request: the unknown one's data item takes the rest
    Decoded d = cap.call("btl2cap", signalling("0c 08 02 00 aa bb 08 09 00 00"), 1);
    // Offset 8 is the basic header plus the command header. Length 6 is the two data bytes and the
    // four bytes of the Echo Request behind them.
    const Item* data = d.find("btl2cap.cmd_data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->offset, 8);
    EXPECT_EQ(data->length, 6);
    EXPECT_EQ(d.info, "-> Unknown, Echo Request");
    // Where the next command starts depends on the command length and not on the data item: 8 + 2
    // = 10, although the item before it reaches to the end of the buffer.
    EXPECT_EQ(d.with_text("Command #2: Echo Request")->offset, 10);
    // the Information Response data likewise
    Decoded i = cap.call("btl2cap", signalling("0b 07 06 00 05 00 00 00 aa bb 08 09 00 00"), 1);
    // Here the data begins after two more fields, information type and result: 4 + 4 + 2 + 2 = 12.
    // Its six bytes are again aa bb and the following command.
    EXPECT_EQ(i.find("btl2cap.cmd_data")->offset, 12);
    EXPECT_EQ(i.find("btl2cap.cmd_data")->length, 6);
}

TEST(Btl2capSignalling, SeveralCommandsInOneFrame)
{
    Capture cap;
    Decoded d = cap.call("btl2cap",
                         signalling("04 03 08 00 40 00 00 00 01 02 a0 02"
                                    "05 03 0a 00 41 00 00 00 00 00 01 02 00 04"),
                         1);
    EXPECT_EQ(d.info, "-> Configure Request, Configure Response");
    auto cmds = d.all("btl2cap.command");
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0]->text, "Command #1: Configure Request");
    EXPECT_EQ(cmds[1]->text, "Command #2: Configure Response");
    // The first command takes a four-byte header and eight data bytes after the basic header: 4 +
    // 4 + 8 = 16. The second is 4 + 10 = 14 bytes long.
    EXPECT_EQ(cmds[1]->offset, 16);
    EXPECT_EQ(cmds[1]->length, 14);
    auto options = d.all("btl2cap.conf_param_option");
    ASSERT_EQ(options.size(), 2u);
    // Options of a Configure Response begin after source CID, flags and result, six bytes in all:
    // 16 + 4 + 6 = 26. A Configure Request has no result field, so its options begin two bytes
    // earlier.
    EXPECT_EQ(options[1]->offset, 26);
    EXPECT_EQ(d.all("btl2cap.option_mtu")[1]->text, "MTU: 1024");

    // no commands at all: the arrow alone
    Decoded empty = cap.call("btl2cap", "00 00 01 00", 1);
    // The arrow is written even when there is nothing to summarise, so an empty signalling frame
    // still shows its direction.
    EXPECT_EQ(empty.info, "-> ");
    EXPECT_EQ(empty.find("btl2cap.command"), nullptr);
}

// An option whose data runs past the option area still shows its data, and
// ends the options: the next command is decoded from its own position.
TEST(Btl2capSignalling, OptionsEndWithTheirArea)
{
    struct Case {
        const char* commands;
        const char* summary;
        const char* option_field;
        const char* option_text;
    };
    // In the first case the command length 6 covers the CID, the flags and the option's type and
    // length, which leaves no room for data. The MTU is then read from the next two bytes, 08 09,
    // giving 0x0908 = 2312, and those same bytes are decoded once more as the start of the Echo
    // Request.
    const Case cases[] = {
        {"04 03 06 00 40 00 00 00 01 02  08 09 00 00", "Configure Request, Echo Request", "btl2cap.option_mtu",
         "MTU: 2312"},
        {"05 04 08 00 41 00 00 00 00 00 02 02  08 09 00 00", "Configure Response, Echo Request",
         "btl2cap.option_flushto", "Flush Timeout (ms): 2312"},
    };
    for (const auto& c : cases) {
        Capture cap;
        Decoded d = cap.call("btl2cap", signalling(c.commands), 1);
        EXPECT_EQ(d.status, "ok") << c.commands;
        EXPECT_EQ(d.info, std::string("-> ") + c.summary) << c.commands;
        // One option item proves that the option loop stopped when its area was used up and did
        // not go on into the Echo Request.
        EXPECT_EQ(d.all("btl2cap.conf_param_option").size(), 1u) << c.commands;
        ASSERT_NE(d.find(c.option_field), nullptr) << c.commands;
        EXPECT_EQ(d.find(c.option_field)->text, c.option_text) << c.commands;
        ASSERT_EQ(d.all("btl2cap.command").size(), 2u) << c.commands;
        // the Echo Request: the last four bytes of the payload, after the 4-byte basic header
        EXPECT_EQ(d.all("btl2cap.command")[1]->offset, int(hex(c.commands).size())) << c.commands;
    }
}

// The summary holds at most 127 characters, and only whole names go in. Once a name has been left
// out, later ones are left out as well, even if short, so the column is always a true beginning of
// the command list.
TEST(Btl2capSignalling, SummaryStopsAtTheNamesThatFit)
{
    struct Case {
        const char* name;
        std::string commands;
        std::string summary;
        size_t commands_decoded;
    };
    // "Echo Request" has 12 characters, so nine names and eight separators take 9 * 12 + 8 * 2 =
    // 124. A tenth would need 138.
    std::string ten_echoes;
    for (int i = 0; i < 10; ++i)
        ten_echoes += "08 01 00 00 ";
    std::string nine_names = "Echo Request";
    for (int i = 0; i < 8; ++i)
        nine_names += ", Echo Request";
    std::string five_info;
    // Six commands are built, of which five are named: "Information Response" has 20 characters,
    // so five take 5 * 20 + 4 * 2 = 108 and the sixth would make 130. The Echo Request after it
    // would end at 122 and still stays out.
    for (int i = 0; i < 6; ++i)
        five_info += "0b 01 04 00 01 00 00 00 ";
    five_info += "08 01 00 00"; // would fit after the sixth, which does not
    std::string five_names = "Information Response";
    for (int i = 0; i < 4; ++i)
        five_names += ", Information Response";
    const Case cases[] = {
        {"ten Echo Requests: nine fit in 124 characters", ten_echoes, nine_names, 10},
        {"a short name after one that did not fit is left out too", five_info, five_names, 7},
    };
    for (const auto& c : cases) {
        Capture cap;
        Decoded d = cap.call("btl2cap", signalling(c.commands), 1);
        EXPECT_EQ(d.status, "ok") << c.name;
        EXPECT_EQ(d.info, "-> " + c.summary) << c.name;
        EXPECT_LE(c.summary.size(), 127u) << c.name;
        // The limit concerns the text only. Decoding goes on behind the last name that fitted: ten
        // commands in the first case, six plus one in the second.
        EXPECT_EQ(d.all("btl2cap.command").size(), c.commands_decoded) << "every command is decoded: " << c.name;
    }

    // Many commands, far beyond the buffer: still every command item, and a bounded summary.
    std::string many;
    // Each command is a bare four-byte header with no data, so the payload is 8000 bytes and every
    // header must be stepped over by its own length.
    for (int i = 0; i < 2000; ++i)
        many += "0c 01 00 00 ";
    Capture cap;
    Decoded d = cap.call("btl2cap", signalling(many), 1);
    EXPECT_EQ(d.all("btl2cap.command").size(), 2000u);
    // Three characters for the arrow and its blank, then at most 127 for the names.
    EXPECT_LE(d.info.size(), 3u + 127u);
    EXPECT_EQ(d.info.substr(0, 20), "-> Unknown, Unknown,");
}

TEST(Btl2capSignalling, CutShortFrames)
{
    Capture cap;
    // the source CID of the request is missing
    Decoded d = cap.call("btl2cap", "08 00 01 00 02 01 04 00 01 00", 1);
    EXPECT_EQ(d.status, "malformed");
    // The names of the commands do not reach the column when decoding breaks off, so only the
    // arrow and the host's own mark are left.
    EXPECT_EQ(d.info, "->  [Malformed Packet]") << "no summary";
    EXPECT_NE(d.find("btl2cap.psm"), nullptr) << "items before the cut stay";
    EXPECT_EQ(d.find("btl2cap.scid"), nullptr);

    // an option cut short
    Decoded o = cap.call("btl2cap", signalling("04 03 08 00 40 00 00 00 01 02 a0"), 1);
    // The option announces two bytes and only a0 is there. The basic Length is right for the
    // shortened text, since signalling() computes it; just the command and the option claim too
    // much.
    EXPECT_EQ(o.status, "malformed");
    EXPECT_EQ(o.find("btl2cap.option_length")->text, "Length: 2");
    EXPECT_EQ(o.find("btl2cap.option_mtu"), nullptr);

    // a command that claims more than the payload: its item is cut to the bytes present and the loop ends
    Decoded c = cap.call("btl2cap", "08 00 01 00 08 01 0c 00 61 62 63 64", 1);
    EXPECT_EQ(c.status, "ok");
    EXPECT_EQ(c.info, "-> Echo Request");
    ASSERT_EQ(c.all("btl2cap.command").size(), 1u);
    // The command claims 12 data bytes and four are present, so its item is 4 + 4 = 8 bytes long.
    // Unlike the cases above this is not malformed, because an Echo Request has no fields that
    // must be read from the missing part.
    EXPECT_EQ(c.find("btl2cap.command")->length, 8);

    // a truncated basic header
    Decoded h = cap.call("btl2cap", "08 00 01", 1);
    // Three bytes hold the whole Length but only half of the CID, so the first item is there and
    // the second is not.
    EXPECT_EQ(h.status, "malformed");
    EXPECT_NE(h.find("btl2cap.length"), nullptr);
    EXPECT_EQ(h.find("btl2cap.cid"), nullptr);
}

// ---- channel classes and the PSM table ---------------------------------------------

TEST(Btl2capChannels, ReservedChannelsShowPayloadOnly)
{
    // Samples of fixed channels for which no decoder is expected, including both ends of the range
    // below 0x0040. They are not given a channel text, and the info column ends up empty.
    for (uint16_t cid : {0x0000, 0x0003, 0x003f}) {
        Capture cap;
        Decoded d = cap.hci(over_acl(false, l2cap(cid, hex("01 02 03"))));
        EXPECT_EQ(d.info, "") << "the arrow goes too, CID " << cid;
        EXPECT_EQ(d.protocol, "L2CAP");
        const Item* payload = d.find("btl2cap.payload");
        ASSERT_NE(payload, nullptr) << cid;
        EXPECT_EQ(payload->text, "Payload");
        // 19 bytes stand in front of the L2CAP frame in the packets that Capture::hci() decodes,
        // and the basic header takes four more. The offsets of 23 elsewhere come from the same
        // sum.
        EXPECT_EQ(payload->offset, 19 + 4);
        EXPECT_EQ(payload->length, 3);
    }
}

// On CID 0x0002 the PSM travels in each frame, so the decoder is chosen without any channel map.
// The cases are a PSM with a test decoder, one without a decoder, and SDP.
TEST(Btl2capChannels, ConnectionlessChannel)
{
    Capture cap;
    join_psm_table();
    // Length 6 counts the PSM; two stray bytes follow the frame
    Decoded d = cap.call("btl2cap", "06 00 02 00 01 4a 11 22 33 44 ee ff", 1);
    // Both parts are needed: L2CAP's own text for the channel class and the mark that the test
    // decoder appends after it.
    EXPECT_EQ(d.info, "-> Connectionless reception channel [A]");
    EXPECT_EQ(d.protocol, "L2CAP");
    EXPECT_EQ(d.find("btl2cap.psm")->text, "PSM: Unknown (0x4a01)");
    ASSERT_EQ(received.size(), 1u);
    // the buffer from offset 6 with the reported length set to Length
    EXPECT_EQ(received[0].bytes, hex("11 22 33 44 ee ff"));
    EXPECT_EQ(received[0].reported, 6);
    EXPECT_EQ(received[0].p2p_dir, 1);
    EXPECT_EQ(d.find("btl2cap.payload"), nullptr);
    const Item* upper = d.find("l2test_a");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->depth, 0) << "a sibling of the L2CAP item";
    EXPECT_EQ(upper->offset, 6);

    received.clear();
    // 01 7f is kPsmNone. The same frame layout now ends in a payload item, which starts after the
    // PSM and has 6 - 2 = 4 bytes.
    Decoded none = cap.call("btl2cap", "06 00 02 00 01 7f 11 22 33 44", 0);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(none.info, "<- Connectionless reception channel");
    const Item* payload = none.find("btl2cap.payload");
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->offset, 6);
    EXPECT_EQ(payload->length, 4);

    Decoded sdp = cap.call("btl2cap", "04 00 02 00 01 00 aa bb", 1);
    EXPECT_EQ(sdp.find("btl2cap.psm")->text, "PSM: SDP (0x0001)");
    // the module's own SDP decoder takes PSM 1, from the byte after the PSM
    const Item* sdp_item = sdp.find("btsdp");
    ASSERT_NE(sdp_item, nullptr);
    EXPECT_EQ(sdp_item->depth, 0);
    EXPECT_EQ(sdp_item->offset, 6);
    EXPECT_EQ(sdp.find("btl2cap.payload"), nullptr);
}

TEST(Btl2capChannels, ConnectionOrientedChannel)
{
    Capture cap;
    join_psm_table();
    // Sent before any signalling, so the channel is unknown. The frame must fall back to a payload
    // item and still get the text for its channel class.
    Decoded unknown = cap.hci(over_acl(false, l2cap(0x0040, hex("01 02 03"))));
    EXPECT_EQ(unknown.info, "-> Connection oriented channel");
    const Item* payload = unknown.find("btl2cap.payload");
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->offset, 23);
    EXPECT_EQ(payload->length, 3);
    EXPECT_TRUE(received.empty());

    // The outgoing side asks for PSM A from 0x0040 and the incoming side answers with 0x0041.
    // Incoming data to 0x0040 is then PSM A's.
    cap.hci(over_acl(true, conn_request(kPsmA, 0x0040)));
    cap.hci(over_acl(false, conn_response(0x0041, 0x0040)));
    // two stray bytes after the frame: the upper layer sees exactly Length bytes
    Bytes frame = l2cap(0x0040, hex("01 02 03 04 05"));
    frame.push_back(0xee);
    frame.push_back(0xff);
    Bytes packet = over_acl(false, frame);
    // Byte 2 is the upper half of the handle word, so this clears the boundary flag and leaves
    // handle 1 in byte 1 as it was.
    packet[2] = 0x00; // PB 0: handed on whole, stray bytes included
    Decoded d = cap.hci(packet);
    EXPECT_EQ(d.info, "-> Connection oriented channel [A]");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, hex("01 02 03 04 05"));
    EXPECT_EQ(received[0].reported, 5);
    EXPECT_EQ(received[0].p2p_dir, 1);
    EXPECT_EQ(d.find("btl2cap.payload"), nullptr);
    EXPECT_EQ(d.find("l2test_a")->depth, 0);

    // a PSM known to the map but without a decoder: payload
    cap.hci(over_acl(true, conn_request(kPsmNone, 0x0050)));
    // The map knows the channel here, but the table has no entry for its PSM, and the result for
    // the reader is the same payload item as for an unknown channel.
    EXPECT_EQ(resolve(cap, false, 0x0050), 0);

    // PSM 3: the module's own RFCOMM decoder takes the payload from offset 4
    cap.hci(over_acl(true, conn_request(0x0003, 0x0060)));
    Decoded rfcomm = cap.hci(over_acl(false, l2cap(0x0060, hex("03 3f 01 1c"))));
    const Item* rfcomm_item = rfcomm.find("btrfcomm");
    ASSERT_NE(rfcomm_item, nullptr);
    EXPECT_EQ(rfcomm_item->depth, 0);
    EXPECT_EQ(rfcomm_item->offset, 19 + 4);
    EXPECT_EQ(rfcomm.find("btl2cap.payload"), nullptr);
}

TEST(Btl2capChannels, ReassembledFrameReachesTheUpperLayer)
{
    Capture cap;
    join_psm_table();
    // An incoming request, so 0x0045 belongs to the incoming side and the outgoing fragments below
    // are the ones addressed to it.
    cap.hci(over_acl(false, conn_request(kPsmB, 0x0045)));
    Bytes frame = l2cap(0x0045, hex("00 01 02 03 04 05 06 07 08 09 0a 0b"));
    // The frame has 4 + 12 = 16 bytes and is cut after six: this packet has boundary flag 2
    // (start) and carries the basic header with two payload bytes. The next one has flag 1
    // (continuation) and carries the remaining ten.
    Bytes start{0x82, 0x01, 0x20, 6, 0};
    start.insert(start.end(), frame.begin(), frame.begin() + 6);
    Bytes cont{0x82, 0x01, 0x10, 10, 0};
    cont.insert(cont.end(), frame.begin() + 6, frame.end());
    cap.hci(start);
    Decoded d = cap.hci(cont);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, hex("00 01 02 03 04 05 06 07 08 09 0a 0b"));
    EXPECT_EQ(received[0].p2p_dir, 0);
    EXPECT_EQ(d.info, "<- Connection oriented channel [B]");
    // Source 0 is the packet itself. The payload is not contiguous there, so the decoder's item
    // has to refer to the joined copy.
    EXPECT_EQ(d.find("l2test_b")->source, 1) << "in the reassembled data source";
}

// A plug-in of its own, loaded by the program, joins the table under PSM 0x1001.
TEST(Btl2capChannels, SecondPluginGetsExactlyThePayload)
{
    std::string bin = BTD_BINARY_DIR;
    // this program does not wait for the others to be built; the full build has them all
    for (const std::string& f : {bin + "/btdissect", bin + "/btd-mkcap", bin + "/plugins/bluetooth.so",
                                 bin + "/test-plugins/second_plugin.so"})
        if (access(f.c_str(), R_OK) != 0)
            GTEST_SKIP() << f << " is not built";
    // The program is pointed at a fresh directory that holds links to just these two plug-ins, so
    // no other plug-in in the build tree can influence the result.
    std::string dir = temp_dir();
    for (const std::string& so : {bin + "/plugins/bluetooth.so", bin + "/test-plugins/second_plugin.so"})
        ASSERT_EQ(symlink(so.c_str(), (dir + so.substr(so.rfind('/'))).c_str()), 0) << so;
    // a Connection Request for PSM 0x1001 from CID 0x0040, then data to it with two stray bytes after the frame
    std::string cap = make_capture("out acl 2a 20 0c 00 08 00 01 00 02 01 04 00 01 10 40 00\n"
                                   "in acl 2a 00 0b 00 05 00 40 00 ab cd ef 01 02 ee ff\n");
    RunResult r = run_btdissect("-T ndjson --plugin-dir '" + dir + "' -r '" + cap + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // Keeps the output from the second frame on, so that items of the Connection Request in frame
    // 1 cannot satisfy the searches below.
    std::string data_frame = r.out.substr(r.out.find("\"frame\":2"));
    EXPECT_NE(data_frame.find("\"protocol\":\"SECOND\""), std::string::npos);
    // the payload from the first byte after the basic header, Length bytes long
    EXPECT_NE(data_frame.find("{\"text\":\"Second Test Protocol\",\"field\":\"second\",\"value\":null,"
                              "\"offset\":23,\"length\":5,"),
              std::string::npos)
        << data_frame;
    EXPECT_NE(data_frame.find("\"text\":\"First Byte: 0xab\""), std::string::npos);
    EXPECT_EQ(data_frame.find("btl2cap.payload"), std::string::npos);
}

// ---- the channel map -----------------------------------------------------------------

TEST(Btl2capChannelMap, RequestThenResponse)
{
    Capture cap;
    join_psm_table();
    // The map has one half per direction. A request puts its source CID with the PSM into one half
    // at once; the response only adds the other end.
    cap.hci(over_acl(true, conn_request(kPsmA, 0x0040)));
    // the requester's CID is known as soon as the request is seen
    EXPECT_EQ(resolve(cap, false, 0x0040), kPsmA);
    // Nobody has named 0x0041 yet, so the responder's end must still be unknown.
    EXPECT_EQ(resolve(cap, true, 0x0041), 0);
    cap.hci(over_acl(false, conn_response(0x0041, 0x0040)));
    EXPECT_EQ(resolve(cap, false, 0x0040), kPsmA);
    EXPECT_EQ(resolve(cap, true, 0x0041), kPsmA);
    // each side's endpoints are looked up in the other side's half only
    EXPECT_EQ(resolve(cap, true, 0x0040), 0);
    EXPECT_EQ(resolve(cap, false, 0x0041), 0);
    // a refused response teaches the channel all the same
    cap.hci(over_acl(false, conn_request(kPsmB, 0x0060)));
    // Result 0x0003 is a refusal for security reasons. The response is built by hand because
    // conn_response() always reports success.
    cap.hci(over_acl(true, l2cap(0x0001, command(0x03, {0x0061, 0x0060, 0x0003, 0}))));
    EXPECT_EQ(resolve(cap, false, 0x0061), kPsmB);
}

// A capture may hold the response before its request. The response is kept for less than 10 ms of
// capture time and is completed by a matching request within that time; the request's own end is
// learnt in every case.
TEST(Btl2capChannelMap, ResponseBeforeRequest)
{
    struct Case {
        double response_time;
        double request_time;
        bool responder_learnt;
    };
    // The limit is exclusive: 9.9 ms still pairs and exactly 10 ms does not. Equal times pair too.
    // The two rows near 1000 seconds put the same limit at times that a binary fraction cannot
    // hold exactly.
    const Case cases[] = {
        {1.000, 1.005, true},
        {1.000, 1.0099, true},
        {1.000, 1.010, false},
        {1.000, 1.500, false},
        {1000.005, 1000.015, false}, // exactly 10 ms, at a time where the seconds do not divide evenly
        {1000.005, 1000.014999, true},
        {2.000, 2.000, true},
    };
    for (const auto& c : cases) {
        Capture cap;
        join_psm_table();
        cap.hci(over_acl(false, l2cap(0x0003, {})), 0.0); // frame times count from here
        cap.hci(over_acl(false, conn_response(0x0041, 0x0040)), c.response_time);
        cap.hci(over_acl(true, conn_request(kPsmA, 0x0040)), c.request_time);
        // Probes are sent after the request and with rising times, so that they do not disturb the
        // interval being tested.
        double t = c.request_time + 0.1;
        EXPECT_EQ(resolve(cap, false, 0x0040, t), kPsmA) << c.request_time - c.response_time;
        EXPECT_EQ(resolve(cap, true, 0x0041, t + 0.001), c.responder_learnt ? kPsmA : 0) << c.request_time - c.response_time;

        // the pending response is gone in every case: a second request learns nothing more
        cap.hci(over_acl(true, conn_request(kPsmB, 0x0040)), t + 0.002);
        // The second request makes 0x0040 a PSM B channel, but 0x0041 must keep what it had. If a
        // late response had stayed pending, this end would now show PSM B.
        EXPECT_EQ(resolve(cap, true, 0x0041, t + 0.003), c.responder_learnt ? kPsmA : 0);
    }
}

TEST(Btl2capChannelMap, PendingResponseWaitsForItsRequest)
{
    Capture cap;
    join_psm_table();
    // The response names 0x0040 as the requester's CID, so only a request from the outgoing side
    // with that very CID completes it.
    cap.hci(over_acl(false, conn_response(0x0041, 0x0040)), 0.0);
    // a request from the same side, or for another CID, does not take it
    cap.hci(over_acl(false, conn_request(kPsmB, 0x0040)), 0.001);
    cap.hci(over_acl(true, conn_request(kPsmB, 0x0042)), 0.002);
    // Both wrong requests ask for PSM B, so a wrong match would show as kPsmB here. All times stay
    // within 5 ms, which keeps the age limit out of the test.
    EXPECT_EQ(resolve(cap, true, 0x0041, 0.003), 0);
    cap.hci(over_acl(true, conn_request(kPsmA, 0x0040)), 0.004);
    EXPECT_EQ(resolve(cap, true, 0x0041, 0.005), kPsmA);
}

// Two channels whose CIDs cross: the first is 0x0040 (outgoing side) to
// 0x0041 (incoming side), the second 0x0041 to 0x0040.  Whichever command
// ends the first channel, the second keeps its PSM.
TEST(Btl2capChannelMap, DisconnectionFreesTheChannelsTwoEnds)
{
    struct Case {
        const char* name;
        bool outgoing;
        uint8_t code;
        uint16_t dcid, scid;
    };
    // Requests and responses name the ends from the requester's view. A request from the incoming
    // side has the outgoing side's CID 0x0040 as destination; a response from the incoming side
    // answers an outgoing request, and so its destination is its own 0x0041. Mixing up the two
    // readings would free an end of the second channel.
    const Case cases[] = {
        {"request from the incoming side", false, 0x06, 0x0040, 0x0041},
        {"request from the outgoing side", true, 0x06, 0x0041, 0x0040},
        {"response from the incoming side", false, 0x07, 0x0041, 0x0040},
        {"response from the outgoing side", true, 0x07, 0x0040, 0x0041},
    };
    for (const auto& c : cases) {
        Capture cap;
        join_psm_table();
        cap.hci(over_acl(true, conn_request(kPsmA, 0x0040)));
        cap.hci(over_acl(false, conn_response(0x0041, 0x0040)));
        cap.hci(over_acl(true, conn_request(kPsmB, 0x0041)));
        cap.hci(over_acl(false, conn_response(0x0040, 0x0041)));
        // These four must hold before the disconnection, otherwise the zeroes expected after it
        // would prove nothing.
        ASSERT_EQ(resolve(cap, false, 0x0040), kPsmA);
        ASSERT_EQ(resolve(cap, true, 0x0041), kPsmA);
        ASSERT_EQ(resolve(cap, false, 0x0041), kPsmB);
        ASSERT_EQ(resolve(cap, true, 0x0040), kPsmB);

        // A single command must free both ends. The decoder cannot count on seeing the other half
        // of the exchange in a capture.
        cap.hci(over_acl(c.outgoing, disconn(c.code, c.dcid, c.scid)));
        EXPECT_EQ(resolve(cap, false, 0x0040), 0) << c.name;
        EXPECT_EQ(resolve(cap, true, 0x0041), 0) << c.name;
        EXPECT_EQ(resolve(cap, false, 0x0041), kPsmB) << c.name;
        EXPECT_EQ(resolve(cap, true, 0x0040), kPsmB) << c.name;
    }
}

// Shows how a half of the map is searched: storing takes the first slot that is free or already
// holds the CID, and both lookup and removal take the first slot with the CID. The same CID can
// therefore be held twice for a while.
TEST(Btl2capChannelMap, EarlierFreeSlotTakesARepeatedCid)
{
    Capture cap;
    join_psm_table();
    cap.hci(over_acl(true, conn_request(kPsmA, 0x0050))); // slot 0
    cap.hci(over_acl(true, conn_request(kPsmB, 0x0051))); // slot 1
    cap.hci(over_acl(true, disconn(0x06, 0x0070, 0x0050))); // frees slot 0
    EXPECT_EQ(resolve(cap, false, 0x0050), 0);
    // Slot 1 already holds 0x0051, but the free slot 0 comes first and is taken. From now on slot
    // 0 hides slot 1.
    cap.hci(over_acl(true, conn_request(kPsmA, 0x0051))); // into slot 0
    EXPECT_EQ(resolve(cap, false, 0x0051), kPsmA);
    cap.hci(over_acl(true, disconn(0x06, 0x0071, 0x0051))); // frees slot 0 only
    EXPECT_EQ(resolve(cap, false, 0x0051), kPsmB) << "the older pair shows again";
}

// Pins the fixed size of the map, 20 entries per side for channels and 20 per side for pending
// responses, and what happens beyond it: the new entry is dropped and those already held stay
// untouched.
TEST(Btl2capChannelMap, TwentyChannelsPerSide)
{
    Capture cap;
    join_psm_table();
    for (uint16_t cid = 0x0040; cid < 0x0040 + 20; ++cid)
        cap.hci(over_acl(true, conn_request(kPsmA, cid)));
    cap.hci(over_acl(true, conn_request(kPsmB, 0x0100))); // the 21st: not stored
    EXPECT_EQ(resolve(cap, false, 0x0100), 0);
    // The last of the twenty, CID 0x0053, is still known after the refused twenty-first.
    EXPECT_EQ(resolve(cap, false, 0x0040 + 19), kPsmA);
    // a CID already held is updated in place, even when the half is full
    cap.hci(over_acl(true, conn_request(kPsmB, 0x0045)));
    EXPECT_EQ(resolve(cap, false, 0x0045), kPsmB);
    // the other half is not affected
    cap.hci(over_acl(false, conn_request(kPsmB, 0x0100)));
    EXPECT_EQ(resolve(cap, true, 0x0100), kPsmB);
    // after a disconnection there is room again
    cap.hci(over_acl(true, disconn(0x06, 0x0200, 0x0042)));
    cap.hci(over_acl(true, conn_request(kPsmB, 0x0101)));
    EXPECT_EQ(resolve(cap, false, 0x0101), kPsmB);

    // Twenty pending responses per side as well.
    Capture pending;
    join_psm_table();
    // 21 responses, for the requester CIDs 0x0040 to 0x0054, each with a responder CID that is
    // 0x100 higher. Time 0.0 for the responses and 0.001 for the requests keeps the 10 ms limit
    // from being the reason for a missing pair.
    for (uint16_t cid = 0x0040; cid < 0x0040 + 21; ++cid)
        pending.hci(over_acl(false, conn_response(uint16_t(cid + 0x100), cid)), 0.0);
    pending.hci(over_acl(true, conn_request(kPsmA, 0x0040 + 19)), 0.001);
    pending.hci(over_acl(true, conn_request(kPsmA, 0x0040 + 20)), 0.001);
    EXPECT_EQ(resolve(pending, true, 0x0140 + 19, 0.002), kPsmA);
    EXPECT_EQ(resolve(pending, true, 0x0140 + 20, 0.003), 0) << "the 21st pending response was dropped";

    // A request that finds its half full is not stored, so its pending response teaches nothing either.
    Capture full;
    join_psm_table();
    // The response is pending before the half is filled. Its request at 2 ms is in time and
    // matches, so only the lack of a slot can keep 0x0190 from being learnt.
    full.hci(over_acl(false, conn_response(0x0190, 0x0090)), 0.0);
    for (uint16_t cid = 0x0040; cid < 0x0040 + 20; ++cid)
        full.hci(over_acl(true, conn_request(kPsmA, cid)), 0.001);
    full.hci(over_acl(true, conn_request(kPsmB, 0x0090)), 0.002);
    EXPECT_EQ(resolve(full, false, 0x0090, 0.003), 0);
    EXPECT_EQ(resolve(full, true, 0x0190, 0.004), 0);
}

// CID 0 marks a free slot inside the map, so it must not be accepted from a frame. Otherwise a
// lookup of 0 would hit a freed slot and find the PSM left behind there.
TEST(Btl2capChannelMap, CidZeroIsNeverAChannel)
{
    Capture cap;
    join_psm_table();
    // a freed slot keeps its old PSM behind its CID 0
    cap.hci(over_acl(true, conn_request(kPsmA, 0x0040)));
    cap.hci(over_acl(true, disconn(0x06, 0x0041, 0x0040)));
    // a response naming CID 0 as the requester is neither learnt nor kept pending
    cap.hci(over_acl(false, conn_response(0x0041, 0x0000)));
    cap.hci(over_acl(true, conn_request(kPsmA, 0x0000)));
    // If the response had been kept pending, the request from CID 0 would have completed it and
    // 0x0041 would resolve to PSM A.
    EXPECT_EQ(resolve(cap, true, 0x0041), 0);
    // a request from CID 0 takes no slot
    for (uint16_t cid = 0x0050; cid < 0x0050 + 19; ++cid)
        cap.hci(over_acl(true, conn_request(kPsmA, cid)));
    cap.hci(over_acl(true, conn_request(kPsmA, 0x0000)));
    // Nineteen CIDs are held, so exactly one slot is left. It is still there for 0x0040 only if
    // the request from CID 0 in between took nothing.
    cap.hci(over_acl(true, conn_request(kPsmB, 0x0040)));
    EXPECT_EQ(resolve(cap, false, 0x0040), kPsmB);
}

// The channel map changes while a capture is read, so a frame's PSM is fixed in the first pass and
// reused later. Frames 1 and 3 are identical but were seen before and after the channel opened,
// and a second look must show the same difference.
TEST(Btl2capChannelMap, LaterPassesUseThePsmOfTheFirst)
{
    Capture cap;
    join_psm_table();
    Decoded before = cap.hci(over_acl(false, l2cap(0x0040, hex("01 02")))); // frame 1: no PSM yet
    cap.hci(over_acl(true, conn_request(kPsmA, 0x0040)));                   // 2
    Decoded during = cap.hci(over_acl(false, l2cap(0x0040, hex("01 02")))); // 3: PSM A
    cap.hci(over_acl(true, disconn(0x06, 0x0041, 0x0040)));                 // 4
    cap.hci(over_acl(true, conn_request(kPsmB, 0x0040)));                   // 5

    received.clear();
    Decoded again_before = cap.again(1);
    Decoded again_during = cap.again(3);
    EXPECT_EQ(again_before.tree, before.tree);
    EXPECT_EQ(again_during.tree, during.tree);
    // Only frame 3 reaches a decoder again. Two records would mean that frame 1 was looked up in
    // the map as it stands now.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].psm, kPsmA);
    // later passes of the signalling changed nothing
    cap.again(2);
    cap.again(4);
    // If showing frame 4 again had carried out its disconnection a second time, 0x0040 would be
    // free at this point.
    EXPECT_EQ(resolve(cap, false, 0x0040), kPsmB);
}

TEST(Btl2capChannelMap, ReadingAgainGivesTheSameAssociations)
{
    // Covers the usual order, the response before its request (4 ms apart), and a disconnection.
    // Three data frames find a decoder, at 2, 3 and 9 ms; the last one comes after the
    // disconnection and finds none.
    std::vector<std::pair<Bytes, double>> capture = {
        {over_acl(true, conn_request(kPsmA, 0x0040)), 0.0},
        {over_acl(false, conn_response(0x0041, 0x0040)), 0.001},
        {over_acl(false, l2cap(0x0040, hex("01"))), 0.002},
        {over_acl(true, l2cap(0x0041, hex("02"))), 0.003},
        {over_acl(false, conn_response(0x0051, 0x0050)), 0.004},
        {over_acl(true, conn_request(kPsmB, 0x0050)), 0.008},
        {over_acl(true, l2cap(0x0051, hex("03"))), 0.009},
        {over_acl(true, disconn(0x06, 0x0041, 0x0040)), 0.010},
        {over_acl(false, l2cap(0x0040, hex("04"))), 0.011},
    };
    Capture cap;
    join_psm_table();
    std::vector<Decoded> first;
    for (const auto& [f, t] : capture)
        first.push_back(cap.hci(f, t));
    std::vector<Received> first_received = received;
    ASSERT_EQ(first_received.size(), 3u);

    // A new reading must start with an empty map. Leftovers of the first, such as PSM B for
    // 0x0051, would otherwise be visible before the frame that teaches them.
    cap.reread();
    received.clear();
    for (size_t i = 0; i < capture.size(); ++i) {
        Decoded d = cap.hci(capture[i].first, capture[i].second);
        EXPECT_EQ(d.tree, first[i].tree) << "frame " << i + 1;
        EXPECT_EQ(d.info, first[i].info) << "frame " << i + 1;
    }
    ASSERT_EQ(received.size(), first_received.size());
    for (size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].psm, first_received[i].psm);
        EXPECT_EQ(received[i].bytes, first_received[i].bytes);
    }
}

// Reading the capture again releases the PSM records of the previous reading.
TEST(Btl2capMemory, ReadingAgainReleasesThePsmRecords)
{
    const int kFrames = 4000;
    Capture cap;
    join_psm_table();
    const Bytes data = over_acl(false, l2cap(0x0040, hex("01")));
    auto read_all = [&] {
        for (int i = 0; i < kFrames; ++i)
            cap.hci(data, -1, false);
    };
    read_all(); // the harness's own per-frame storage grows to its size here
    cap.reread();
    // Measured after a full reading and its release, so that storage which grows once and is then
    // kept is already part of the starting value.
    size_t before = heap_in_use();
    read_all();
    cap.reread();
    size_t after = heap_in_use();
    // The allowance is 4 bytes per frame, 16000 in all, to absorb small changes of the heap. A
    // record kept for each of the 4000 frames would go beyond it.
    EXPECT_LT(after, before + size_t(kFrames) * 4) << "left over after reading again: " << (after - before);
}

// ---- links, fixed channels, LE signalling ---------------------------------------------

namespace {

// HCI events on connection handle 1, as the controller sends them.
const char* const kLeConnectionComplete = "04 3e 13 01 00 01 00 00 00 11 22 33 44 55 66 18 00 00 00 c8 00 00";
// After the packet type 04 come the event code 03, the parameter length and the status 0, then the
// handle 01 00. The event opens handle 1 as a BR/EDR link, in contrast to the LE event above.
const char* const kConnectionComplete = "04 03 0b 00 01 00 11 22 33 44 55 66 01 00";
// Event code 05 with status 0 for handle 1; the final 13 is the reason. Tests send it to have the
// state of handle 1 dropped.
const char* const kDisconnectionComplete = "04 05 04 00 01 00 13";

// The same as signalling(), but for CID 0x0005, the signalling channel of LE links.
Bytes le_signalling(const std::string& commands)
{
    return l2cap(0x0005, hex(commands));
}

// A decoder of our own in "btl2cap.cid", under a fixed CID no protocol uses.
constexpr uint16_t kFixedTest = 0x0020;
int proto_fixed = -1;
// One copy of the channel description per call of dissect_fixed(). Tests read the link type and
// the handle from it.
std::vector<btl2cap_channel_info> fixed_calls;

// Copies the description during the call, since it describes the channel only while L2CAP is
// handing a frame over. It writes nothing to the info column, so L2CAP's own text stays as it was.
void dissect_fixed(tvbuff_t* tvb, packet_info*, proto_tree* tree)
{
    fixed_calls.push_back(*btl2cap_current_channel());
    proto_tree_add_item(tree, proto_fixed, tvb, 0, -1, FALSE);
}

// Counterpart of join_psm_table() for the table of fixed CIDs: registers once per program, empties
// the record list on each call, and likewise needs a Capture to have been made.
void join_cid_table()
{
    static bool joined = false;
    if (!joined) {
        joined = true;
        proto_fixed = proto_register_protocol("Test fixed channel", "TESTF", "l2test_f");
        dissector_add("btl2cap.cid", kFixedTest, create_dissector_handle(dissect_fixed, proto_fixed));
    }
    fixed_calls.clear();
}

} // namespace

TEST(Btl2capFixedChannels, TableNamesAndDispatch)
{
    Capture cap;
    EXPECT_NE(find_dissector_table("btl2cap.cid"), nullptr);
    join_cid_table();
    // The event has to come before the data. Without it handle 1 would be taken for BR/EDR and
    // `le` would be 0.
    cap.hci(kLeConnectionComplete);
    Decoded d = cap.hci(over_acl(false, l2cap(kFixedTest, hex("01 02 03 ee")))); // a stray byte after the frame
    ASSERT_EQ(fixed_calls.size(), 1u);
    EXPECT_EQ(fixed_calls[0].cid, kFixedTest);
    EXPECT_EQ(fixed_calls[0].chandle, 1);
    EXPECT_EQ(fixed_calls[0].le, 1) << "handle 1 is an LE link";
    EXPECT_NE(d.find("l2test_f"), nullptr);
    EXPECT_EQ(d.find("btl2cap.payload"), nullptr);

    // named channels: the info column names them until a decoder writes its own
    struct Case {
        uint16_t cid;
        const char* name;
    } cases[] = {{0x0004, "ATT"}, {0x0006, "SMP"}, {0x0007, "SMP"}};
    for (const Case& c : cases) {
        Decoded f = cap.hci(over_acl(false, l2cap(c.cid, hex("0a 01 00"))));
        EXPECT_EQ(f.find("btl2cap.fixed_channel")->text, std::string("Fixed Channel: ") + c.name + " (0x" +
                                                             (c.cid == 4 ? "0004" : c.cid == 6 ? "0006" : "0007") + ")");
        if (f.find("btl2cap.payload")) { // no decoder of ours has joined the table for it
            EXPECT_EQ(f.info, std::string("-> ") + c.name) << c.cid;
        }
    }
    // the AMP manager is named in the tree; its payload stays bytes and the info column is cleared as before
    Decoded amp = cap.hci(over_acl(false, l2cap(0x0003, hex("01"))));
    EXPECT_EQ(amp.find("btl2cap.fixed_channel")->text, "Fixed Channel: AMP Manager (0x0003)");
    // Unlike the named channels above, this one loses even the arrow, the same result that
    // ReservedChannelsShowPayloadOnly expects for CID 3.
    EXPECT_EQ(amp.info, "");
    EXPECT_NE(amp.find("btl2cap.payload"), nullptr);
}

// Sends the same fixed-channel frame after each change of the link and compares the link type that
// the decoder was told. The frames themselves do not show the type, so it can only come from the
// events before them.
TEST(Btl2capLinks, LeLinksLearntFromEventsAndForgotten)
{
    Capture cap;
    join_psm_table();
    join_cid_table();
    // no event: handle 1 is taken for BR/EDR
    cap.hci(over_acl(false, l2cap(kFixedTest, hex("01"))));
    cap.hci(kLeConnectionComplete);
    cap.hci(over_acl(false, l2cap(kFixedTest, hex("01"))));
    cap.hci(kDisconnectionComplete);
    cap.hci(over_acl(false, l2cap(kFixedTest, hex("01"))));
    cap.hci(kConnectionComplete);
    cap.hci(over_acl(false, l2cap(kFixedTest, hex("01"))));
    // the enhanced LE Connection Complete (subevent 0x0a) and a failed one (status 0x3e)
    cap.hci(kDisconnectionComplete);
    // The subevent 0x0a has two more addresses in its parameters than 0x01, so it is longer, but
    // subevent, status and handle stand at the same places.
    cap.hci("04 3e 1f 0a 00 01 00 00 00 11 22 33 44 55 66 00 00 00 00 00 00 00 00 00 00 00 00 18 00 00 00 c8 00 00");
    cap.hci(over_acl(false, l2cap(kFixedTest, hex("01"))));
    cap.hci(kDisconnectionComplete);
    // Status 0x3e in place of 0: the connection was not made, so handle 1 must not become an LE
    // link.
    cap.hci("04 3e 13 01 3e 01 00 00 00 11 22 33 44 55 66 18 00 00 00 c8 00 00");
    cap.hci(over_acl(false, l2cap(kFixedTest, hex("01"))));
    ASSERT_EQ(fixed_calls.size(), 6u);
    // In order: no event yet, LE connected, disconnected, BR/EDR connected, LE connected by the
    // enhanced event, and a failed LE connection.
    const int want[] = {0, 1, 0, 0, 1, 0};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(fixed_calls[i].le, want[i]) << "frame " << i;
    // a later pass tells what the first pass found, though the link has gone since
    fixed_calls.clear();
    // Frame 3 is the second data frame, after the first LE event. By now handle 1 is no LE link
    // any more, so a 1 can only come from what was stored for the frame.
    cap.again(3);
    ASSERT_EQ(fixed_calls.size(), 1u);
    EXPECT_EQ(fixed_calls[0].le, 1);

    // a reading again starts with no links
    cap.reread();
    fixed_calls.clear();
    // The event is read and the reading started over at once, so the following data frame would
    // show an LE link only if the link table had survived.
    cap.hci(kLeConnectionComplete);
    cap.reread();
    cap.hci(over_acl(false, l2cap(kFixedTest, hex("01"))));
    ASSERT_EQ(fixed_calls.size(), 1u);
    EXPECT_EQ(fixed_calls[0].le, 0);
}

TEST(Btl2capLeSignalling, EveryCommand)
{
    struct Case {
        const char* commands;
        const char* summary;
        const char* tree; // the first command's item and its subtree
    };
    // Numbers are little-endian: f4 01 is 500 and f7 00 is 247. Commands 0x17, 0x18 and 0x19 end
    // in a list of CIDs whose count follows from the command length: 0x17 has eight bytes of fixed
    // fields, so length 12 leaves four bytes, two CIDs. A destination CID of 0 stands for a
    // channel that was refused.
    const Case cases[] = {
        {"12 01 08 00 18 00 28 00 00 00 f4 01", "Connection Parameter Update Request",
         "Command #1: Connection Parameter Update Request\n"
         "    Command Code: Connection Parameter Update Request (0x12)\n"
         "    Command Identifier: 0x01\n"
         "    Command Length: 8\n"
         "    Interval Min (x 1.25 ms): 24\n"
         "    Interval Max (x 1.25 ms): 40\n"
         "    Peripheral Latency: 0\n"
         "    Timeout Multiplier (x 10 ms): 500\n"},
        {"13 01 02 00 01 00", "Connection Parameter Update Response",
         "Command #1: Connection Parameter Update Response\n"
         "    Command Code: Connection Parameter Update Response (0x13)\n"
         "    Command Identifier: 0x01\n"
         "    Command Length: 2\n"
         "    Result: Rejected (0x0001)\n"},
        {"14 02 0a 00 27 00 40 00 00 02 f7 00 0a 00", "LE Credit Based Connection Request",
         "Command #1: LE Credit Based Connection Request\n"
         "    Command Code: LE Credit Based Connection Request (0x14)\n"
         "    Command Identifier: 0x02\n"
         "    Command Length: 10\n"
         "    SPSM: EATT (0x0027)\n"
         "    Source CID: 0x0040\n"
         "    MTU: 512\n"
         "    MPS: 247\n"
         "    Initial Credits: 10\n"},
        {"15 02 0a 00 41 00 00 02 f7 00 05 00 05 00", "LE Credit Based Connection Response",
         "Command #1: LE Credit Based Connection Response\n"
         "    Command Code: LE Credit Based Connection Response (0x15)\n"
         "    Command Identifier: 0x02\n"
         "    Command Length: 10\n"
         "    Destination CID: 0x0041\n"
         "    MTU: 512\n"
         "    MPS: 247\n"
         "    Initial Credits: 5\n"
         "    Result: Connection refused - insufficient authentication (0x0005)\n"},
        {"16 03 04 00 40 00 03 00", "Flow Control Credit Indication",
         "Command #1: Flow Control Credit Indication\n"
         "    Command Code: Flow Control Credit Indication (0x16)\n"
         "    Command Identifier: 0x03\n"
         "    Command Length: 4\n"
         "    CID: 0x0040\n"
         "    Credits: 3\n"},
        {"17 04 0c 00 27 00 00 02 f7 00 0a 00 40 00 41 00", "Credit Based Connection Request",
         "Command #1: Credit Based Connection Request\n"
         "    Command Code: Credit Based Connection Request (0x17)\n"
         "    Command Identifier: 0x04\n"
         "    Command Length: 12\n"
         "    SPSM: EATT (0x0027)\n"
         "    MTU: 512\n"
         "    MPS: 247\n"
         "    Initial Credits: 10\n"
         "    Source CID: 0x0040\n"
         "    Source CID: 0x0041\n"},
        {"18 04 0c 00 00 02 f7 00 0a 00 04 00 50 00 00 00", "Credit Based Connection Response",
         "Command #1: Credit Based Connection Response\n"
         "    Command Code: Credit Based Connection Response (0x18)\n"
         "    Command Identifier: 0x04\n"
         "    Command Length: 12\n"
         "    MTU: 512\n"
         "    MPS: 247\n"
         "    Initial Credits: 10\n"
         "    Result: Some connections refused - insufficient resources available (0x0004)\n"
         "    Destination CID: 0x0050\n"
         "    Destination CID: 0x0000\n"},
        {"19 05 06 00 00 04 f7 00 50 00", "Credit Based Reconfigure Request",
         "Command #1: Credit Based Reconfigure Request\n"
         "    Command Code: Credit Based Reconfigure Request (0x19)\n"
         "    Command Identifier: 0x05\n"
         "    Command Length: 6\n"
         "    MTU: 1024\n"
         "    MPS: 247\n"
         "    Destination CID: 0x0050\n"},
        {"1a 05 02 00 01 00", "Credit Based Reconfigure Response",
         "Command #1: Credit Based Reconfigure Response\n"
         "    Command Code: Credit Based Reconfigure Response (0x1a)\n"
         "    Command Identifier: 0x05\n"
         "    Command Length: 2\n"
         "    Result: Reconfiguration failed - reduction in size of MTU not allowed (0x0001)\n"},
        {"01 06 02 00 00 00", "Command Reject",
         "Command #1: Command Reject\n"
         "    Command Code: Command Reject (0x01)\n"
         "    Command Identifier: 0x06\n"
         "    Command Length: 2\n"
         "    Reason: Command not understood (0x0000)\n"},
        {"06 07 04 00 40 00 41 00", "Disconnect Request",
         "Command #1: Disconnect Request\n"
         "    Command Code: Disconnect Request (0x06)\n"
         "    Command Identifier: 0x07\n"
         "    Command Length: 4\n"
         "    Destination CID: 0x0040\n"
         "    Source CID: 0x0041\n"},
        // too short for its fields: shown as an unknown command, as before
        {"12 01 02 00 18 00", "Unknown",
         "Command #1: \n"
         "    Command Code: Unknown (0x12)\n"
         "    Command Identifier: 0x01\n"
         "    Command Length: 2\n"
         "    Command Data\n"},
    };
    for (const auto& c : cases) {
        Capture cap;
        // Opens handle 1 as an LE link first, which is why these cases go through hci() and not
        // straight into the decoder as the BR/EDR ones do.
        cap.hci(kLeConnectionComplete);
        Decoded d = cap.hci(over_acl(false, le_signalling(c.commands)));
        EXPECT_EQ(d.status, "ok") << c.commands;
        EXPECT_EQ(d.info, std::string("-> ") + c.summary) << c.commands;
        EXPECT_EQ(subtree(d, d.find("btl2cap.command")), c.tree) << c.commands;
        EXPECT_EQ(d.find("btl2cap.fixed_channel")->text, "Fixed Channel: LE Signal (0x0005)");
    }
}

TEST(Btl2capSignalling, CreateAndMoveChannel)
{
    struct Case {
        const char* commands;
        const char* tree;
    };
    // The mask b8 02 00 00 reads 0x000002b8, bits 3, 4, 5, 7 and 9, and just those five lines are
    // True. The fixed channel map is shown in two halves; 80 in its last byte is bit 63. Option
    // type 0x86 is type 6 with the hint bit and stays unknown, but its length still leads to the
    // option behind it. The same type without the hint is decoded in the last case.
    const Case cases[] = {
        {"0c 01 05 00 01 00 40 00 01",
         "Command #1: Create Channel Request\n"
         "    Command Code: Create Channel Request (0x0c)\n"
         "    Command Identifier: 0x01\n"
         "    Command Length: 5\n"
         "    PSM: SDP (0x0001)\n"
         "    Source CID: 0x0040\n"
         "    Controller ID: 1\n"},
        {"0d 01 08 00 41 00 40 00 05 00 00 00",
         "Command #1: Create Channel Response\n"
         "    Command Code: Create Channel Response (0x0d)\n"
         "    Command Identifier: 0x01\n"
         "    Command Length: 8\n"
         "    Destination CID: 0x0041\n"
         "    Source CID: 0x0040\n"
         "    Result: Connection refused - Controller ID not supported (0x0005)\n"
         "    Status: No further information available (0x0000)\n"},
        {"0e 02 03 00 40 00 00",
         "Command #1: Move Channel Request\n"
         "    Command Code: Move Channel Request (0x0e)\n"
         "    Command Identifier: 0x02\n"
         "    Command Length: 3\n"
         "    Initiator CID: 0x0040\n"
         "    Destination Controller ID: 0\n"},
        {"0f 02 04 00 40 00 05 00",
         "Command #1: Move Channel Response\n"
         "    Command Code: Move Channel Response (0x0f)\n"
         "    Command Identifier: 0x02\n"
         "    Command Length: 4\n"
         "    Initiator CID: 0x0040\n"
         "    Result: Move refused - Move Channel collision (0x0005)\n"},
        {"10 03 04 00 40 00 00 00",
         "Command #1: Move Channel Confirmation Request\n"
         "    Command Code: Move Channel Confirmation Request (0x10)\n"
         "    Command Identifier: 0x03\n"
         "    Command Length: 4\n"
         "    Initiator CID: 0x0040\n"
         "    Result: Move success - both sides succeed (0x0000)\n"},
        {"11 03 02 00 40 00",
         "Command #1: Move Channel Confirmation Response\n"
         "    Command Code: Move Channel Confirmation Response (0x11)\n"
         "    Command Identifier: 0x03\n"
         "    Command Length: 2\n"
         "    Initiator CID: 0x0040\n"},
        // information types 2 and 3 answered with success
        {"0b 04 08 00 02 00 00 00 b8 02 00 00",
         "Command #1: Information Response\n"
         "    Command Code: Information Response (0x0b)\n"
         "    Command Identifier: 0x04\n"
         "    Command Length: 8\n"
         "    Information Type: Extended features supported (0x0002)\n"
         "    Result: Success (0x0000)\n"
         "    Extended Features Mask: 0x000002b8\n"
         "        Flow Control Mode: False\n"
         "        Retransmission Mode: False\n"
         "        Bi-directional QoS: False\n"
         "        Enhanced Retransmission Mode: True\n"
         "        Streaming Mode: True\n"
         "        FCS Option: True\n"
         "        Extended Flow Specification for BR/EDR: False\n"
         "        Fixed Channels: True\n"
         "        Extended Window Size: False\n"
         "        Unicast Connectionless Data Reception: True\n"
         "        Enhanced Credit Based Flow Control Mode: False\n"},
        {"0b 05 0c 00 03 00 00 00 86 00 00 00 00 00 00 80",
         "Command #1: Information Response\n"
         "    Command Code: Information Response (0x0b)\n"
         "    Command Identifier: 0x05\n"
         "    Command Length: 12\n"
         "    Information Type: Fixed channels supported (0x0003)\n"
         "    Result: Success (0x0000)\n"
         "    Fixed Channels Supported: 0x00000086\n"
         "        L2CAP Signaling Channel: True\n"
         "        Connectionless Reception: True\n"
         "        AMP Manager Protocol: False\n"
         "        BR/EDR Security Manager: True\n"
         "    Fixed Channels Supported (bits 32-63): 0x80000000\n"
         "        AMP Test Manager: True\n"},
        {"0a 06 02 00 03 00",
         "Command #1: Information Request\n"
         "    Command Code: Information Request (0x0a)\n"
         "    Command Identifier: 0x06\n"
         "    Command Length: 2\n"
         "    Information Type: Fixed channels supported (0x0003)\n"},
        // configuration options 4 to 7, one with its hint bit set
        {"04 07 28 00 40 00 00 00 04 09 03 0a 03 d0 07 e0 2e f7 03 05 01 00 86 10 01 02 9b 02 10 27 00 00 ff ff ff ff "
         "00 00 00 00 07 02 00 01",
         "Command #1: Configure Request\n"
         "    Command Code: Configure Request (0x04)\n"
         "    Command Identifier: 0x07\n"
         "    Command Length: 40\n"
         "    Destination CID: 0x0040\n"
         "    Continuation Flag: False\n"
         "    Option: Retransmission and Flow Control\n"
         "        Type: Retransmission and Flow Control (0x04)\n"
         "        Hint: False\n"
         "        Length: 9\n"
         "        Mode: Enhanced Retransmission Mode (0x03)\n"
         "        TxWindow: 10\n"
         "        MaxTransmit: 3\n"
         "        Retransmission Timeout (ms): 2000\n"
         "        Monitor Timeout (ms): 12000\n"
         "        MPS: 1015\n"
         "    Option: Frame Check Sequence\n"
         "        Type: Frame Check Sequence (0x05)\n"
         "        Hint: False\n"
         "        Length: 1\n"
         "        FCS Type: No FCS (0x00)\n"
         "    Option: unknown\n"
         "        Type: Unknown (0x86)\n"
         "        Length: 16\n"
         "    Option: Extended Window Size\n"
         "        Type: Extended Window Size (0x07)\n"
         "        Hint: False\n"
         "        Length: 2\n"
         "        Max Window Size: 256\n"},
        {"05 08 18 00 40 00 00 00 00 00 06 10 01 02 9b 02 10 27 00 00 ff ff ff ff 00 00 00 00",
         "Command #1: Configure Response\n"
         "    Command Code: Configure Response (0x05)\n"
         "    Command Identifier: 0x08\n"
         "    Command Length: 24\n"
         "    Source CID: 0x0040\n"
         "    Continuation Flag: False\n"
         "    Result: Success (0x0000)\n"
         "    Option: Extended Flow Specification\n"
         "        Type: Extended Flow Specification (0x06)\n"
         "        Hint: False\n"
         "        Length: 16\n"
         "        Identifier: 0x01\n"
         "        Service Type: Guaranteed (0x02)\n"
         "        Maximum SDU Size: 667\n"
         "        SDU Inter-arrival Time (microseconds): 10000\n"
         "        Access Latency (microseconds): 4294967295\n"
         "        Flush Timeout (microseconds): 0\n"},
    };
    for (const auto& c : cases) {
        Capture cap;
        Decoded d = cap.call("btl2cap", signalling(c.commands), 1);
        EXPECT_EQ(d.status, "ok") << c.commands;
        EXPECT_EQ(subtree(d, d.find("btl2cap.command")), c.tree) << c.commands;
    }
    // a new option shorter than its fields shows the fields its length holds
    Capture cap;
    // The option has type 04 and length 1, so it holds the mode byte and nothing more. The window
    // field must be absent rather than be read from beyond the option.
    Decoded d = cap.call("btl2cap", signalling("04 07 07 00 40 00 00 00 04 01 03"), 1);
    EXPECT_EQ(d.find("btl2cap.option_mode")->text, "Mode: Enhanced Retransmission Mode (0x03)");
    EXPECT_EQ(d.find("btl2cap.option_txwindow"), nullptr);
}

// ---- credit-based channels --------------------------------------------------------

TEST(Btl2capCreditChannels, LearntFromLeSignallingWithSdusReassembled)
{
    Capture cap;
    join_psm_table();
    cap.hci(kLeConnectionComplete);
    // outgoing request from CID 0x0040 for PSM A, incoming success from CID 0x0041
    cap.hci(over_acl(true, le_signalling("14 02 0a 00 01 4a 40 00 00 02 f7 00 0a 00")));
    cap.hci(over_acl(false, le_signalling("15 02 0a 00 41 00 00 02 f7 00 05 00 00 00")));

    // one K-frame holding a whole SDU: its length, then the SDU
    Decoded whole = cap.hci(over_acl(false, l2cap(0x0040, hex("03 00 aa bb cc"))));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, hex("aa bb cc"));
    EXPECT_EQ(received[0].channel.how, BTL2CAP_PSM_CREDIT);
    EXPECT_EQ(received[0].channel.le, 1);
    // The LE event was frame 1, so the request is frame 2. The frame that asked for the channel is
    // reported, not the one that granted it.
    EXPECT_EQ(received[0].channel.opened_in, 2u);
    EXPECT_EQ(whole.find("btl2cap.sdulength")->text, "SDU Length: 3");
    EXPECT_EQ(whole.find("btl2cap.psm")->text, "PSM: Unknown (0x4a01) [from frame 2]");
    EXPECT_EQ(whole.find("btl2cap.mode")->text, "Mode: Credit Based Flow Control Mode (0x80)");

    // an SDU over three K-frames, the other way: only the first has the SDU length
    received.clear();
    // 06 00 announces six bytes and two follow. The next two frames have no prefix and bring two
    // each, and the sum 2 + 2 + 2 completes the SDU.
    Decoded first = cap.hci(over_acl(true, l2cap(0x0041, hex("06 00 01 02"))));
    Decoded second = cap.hci(over_acl(true, l2cap(0x0041, hex("03 04"))));
    Decoded last = cap.hci(over_acl(true, l2cap(0x0041, hex("05 06"))));
    EXPECT_TRUE(first.find("btl2cap.sdulength"));
    EXPECT_FALSE(second.find("btl2cap.sdulength"));
    EXPECT_TRUE(second.find("btl2cap.segment"));
    ASSERT_EQ(received.size(), 1u) << "handed on once, when complete";
    EXPECT_EQ(received[0].bytes, hex("01 02 03 04 05 06"));
    ASSERT_EQ(last.sources.size(), 2u);
    EXPECT_EQ(last.sources[1].name, "Reassembled L2CAP SDU");
    EXPECT_EQ(last.sources[1].bytes, hex("01 02 03 04 05 06"));
    // a later pass hands on the same SDU from the frame's own record
    received.clear();
    // Frame 7 is the last of the three K-frames. The collecting buffer is finished by now, so the
    // complete SDU must have been stored with this frame.
    Decoded again = cap.again(7);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, hex("01 02 03 04 05 06"));
    EXPECT_EQ(again.tree, last.tree);

    // the next frame starts a new SDU
    received.clear();
    // After a complete SDU the next frame must be read as a start again: 01 00 is its length and
    // 77 its only byte.
    cap.hci(over_acl(true, l2cap(0x0041, hex("01 00 77"))));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, hex("77"));

    // a disconnection on the LE signalling channel forgets both ends
    cap.hci(over_acl(true, le_signalling("06 03 04 00 41 00 40 00")));
    EXPECT_EQ(resolve(cap, false, 0x0040), 0);
    EXPECT_EQ(resolve(cap, true, 0x0041), 0);
}

TEST(Btl2capCreditChannels, EnhancedCreditBasedAndTheLinkGoingDown)
{
    Capture cap;
    join_psm_table();
    cap.hci(kLeConnectionComplete);
    // two channels asked for, the second refused (destination CID 0)
    cap.hci(over_acl(false, le_signalling("17 04 0c 00 03 4a 00 02 f7 00 0a 00 40 00 41 00")));
    cap.hci(over_acl(true, le_signalling("18 04 0c 00 00 02 f7 00 0a 00 04 00 50 00 00 00")));
    Decoded d = cap.hci(over_acl(true, l2cap(0x0040, hex("01 00 99"))));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].psm, kPsmB);
    received.clear();
    // The opposite direction uses the CID from the answer, which shows that both ends of the
    // accepted channel were learnt.
    cap.hci(over_acl(false, l2cap(0x0050, hex("01 00 98"))));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, hex("98"));
    // the link goes: its channels with it
    cap.hci(kDisconnectionComplete);
    EXPECT_EQ(resolve(cap, true, 0x0040), 0);
    EXPECT_EQ(resolve(cap, false, 0x0050), 0);
}

// ---- the PSM on every data frame --------------------------------------------------------

TEST(Btl2capPsmItem, EveryDataFrameOfAKnownChannel)
{
    Capture cap;
    join_psm_table();
    cap.hci(over_acl(true, conn_request(0x0003, 0x0040)));  // frame 1
    cap.hci(over_acl(false, conn_response(0x0041, 0x0040))); // frame 2
    for (bool outgoing : {false, true}) {
        // Data is addressed with the receiver's CID, so outgoing frames go to 0x0041 and incoming
        // ones to 0x0040. The payload is a short RFCOMM frame, so the RFCOMM decoder has something
        // valid to take.
        Decoded d = cap.hci(over_acl(outgoing, l2cap(outgoing ? 0x0041 : 0x0040, hex("03 ef 01 70"))));
        const Item* psm = d.find("btl2cap.psm");
        ASSERT_NE(psm, nullptr);
        // Both directions refer to frame 1, the request, although the end 0x0041 was only named in
        // frame 2.
        EXPECT_EQ(psm->text, "PSM: RFCOMM (0x0003) [from frame 1]");
        EXPECT_EQ(psm->number, 3);
        EXPECT_EQ(d.find("btl2cap.channel_frame")->text, "Channel opened in frame: 1");
        EXPECT_EQ(d.find("btl2cap.mode"), nullptr) << "basic mode is not shown";
        EXPECT_NE(d.find("btrfcomm"), nullptr);
    }
    // a channel without a known PSM has none
    Decoded unknown = cap.hci(over_acl(false, l2cap(0x0077, hex("00"))));
    EXPECT_EQ(unknown.find("btl2cap.psm"), nullptr);

    // Create Channel Request and Response open a channel as Connection Request and Response do
    cap.hci(over_acl(true, signalling("0c 01 05 00 01 4a 50 00 01")));       // frame 6
    cap.hci(over_acl(false, signalling("0d 01 08 00 51 00 50 00 00 00 00 00")));
    EXPECT_EQ(resolve(cap, false, 0x0050), kPsmA);
    EXPECT_EQ(resolve(cap, true, 0x0051), kPsmA);
    // The records are those of the last resolve() call. Frame 6 is the Create Channel Request: two
    // frames of signalling, two of data and one on the unknown channel come before it.
    EXPECT_EQ(received.back().channel.opened_in, 6u);
}

TEST(Btl2capPsmItem, FilterSelectsTheChannelsTraffic)
{
    std::string bin = BTD_BINARY_DIR;
    if (access((bin + "/btdissect").c_str(), X_OK) != 0 || access((bin + "/plugins/bluetooth.so").c_str(), R_OK) != 0)
        GTEST_SKIP() << "btdissect is not built";
    std::string example = std::string(BTD_SOURCE_DIR) + "/examples/bluetooth-session.pcap";
    RunResult all = run_btdissect("-r " + example + " -Y 'btl2cap.psm == 0x0003' -T fields -e frame.number -e btl2cap.cid");
    ASSERT_EQ(all.status, 0) << all.err;
    // The program prints one line per matching frame, so counting line ends counts the frames.
    // More than three shows that data frames match and not just the signalling that names the PSM.
    int lines = 0;
    for (char c : all.out)
        lines += c == '\n';
    EXPECT_GT(lines, 3) << "the RFCOMM channel's data frames, not just its Connection Request:\n" << all.out;
    RunResult readme = run_btdissect("-r " + example + " -Y 'btl2cap.psm == 0x0003 && btrfcomm.credits > 0'");
    ASSERT_EQ(readme.status, 0) << readme.err;
    EXPECT_NE(readme.out, "") << "the README's first filter example finds frames";
}

// ---- channel modes ------------------------------------------------------------------

namespace {

// Opens PSM A's channel (outgoing request from 0x0040, incoming response from
// 0x0041) and configures both directions with the options given (hex), each
// request answered with success.
void open_configured(Capture& cap, const std::string& out_options, const std::string& in_options)
{
    // Runs the whole opening in the order in which the decoder has to learn it: the channel, then
    // a request and a successful answer for each direction. The options count only once they are
    // answered, so a mode is in force when this returns.
    cap.hci(over_acl(true, conn_request(kPsmA, 0x0040)));
    cap.hci(over_acl(false, conn_response(0x0041, 0x0040)));
    Bytes out_req = hex("04 02 00 00 41 00 00 00 " + out_options);
    // The length in the hex text is a placeholder and is set from the real size without the
    // four-byte command header. With kErtm the command has 8 + 11 = 19 bytes, so the field becomes
    // 15. Only the low byte is written, which limits the command data to 255 bytes.
    out_req[2] = uint8_t(out_req.size() - 4);
    cap.hci(over_acl(true, l2cap(0x0001, out_req)));
    // Identifier 02 matches the request above, and the CID is 0x0040, the end of the side that
    // asked. The second answer does the same with identifier 03 and 0x0041.
    cap.hci(over_acl(false, signalling("05 02 06 00 40 00 00 00 00 00")));
    Bytes in_req = hex("04 03 00 00 40 00 00 00 " + in_options);
    in_req[2] = uint8_t(in_req.size() - 4);
    cap.hci(over_acl(false, l2cap(0x0001, in_req)));
    cap.hci(over_acl(true, signalling("05 03 06 00 41 00 00 00 00 00")));
    // Leaves the list empty so that callers can count from their first data frame.
    received.clear();
}

// Type 4, length 9: mode 3 (enhanced retransmission), window 10, at most 3 transmissions, timeouts
// 2000 and 12000 ms, MPS 1015. kBasic below is the same option with mode 0 and all other fields 0.
const std::string kErtm = "04 09 03 0a 03 d0 07 e0 2e f7 03";
const std::string kBasic = "04 09 00 00 00 00 00 00 00 00 00";
const std::string kNoFcs = "05 01 00";
// Type 7, length 2, value 0x0100 = 256. Its presence is what switches the frames to the 32-bit
// control field.
const std::string kExtendedWindow = "07 02 00 01";

} // namespace

TEST(Btl2capModes, EnhancedRetransmissionFramesAndTheirFcs)
{
    Capture cap;
    join_psm_table();
    open_configured(cap, kErtm, kErtm);

    // I-frame, TxSeq 1, ReqSeq 2, unsegmented, good FCS
    Decoded good = cap.hci(over_acl(false, hex("06 00 40 00 02 02 aa bb 10 41")));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, hex("aa bb"));
    EXPECT_EQ(received[0].channel.psm, kPsmA);
    EXPECT_EQ(subtree(good, good.find("btl2cap.control")), "Control Field: 0x0202\n"
                                                            "    Frame Type: I-frame (0)\n"
                                                            "    TxSeq: 1\n"
                                                            "    F-bit (Final): False\n"
                                                            "    ReqSeq: 2\n"
                                                            "    SAR: Unsegmented SDU (0)\n");
    EXPECT_EQ(good.find("btl2cap.fcs")->text, "FCS: 0x4110 [correct]");
    EXPECT_EQ(good.find("btl2cap.mode")->text, "Mode: Enhanced Retransmission Mode (0x03)");
    EXPECT_EQ(good.find("btl2cap.payload"), nullptr);

    // the same with two bits of the FCS flipped
    Decoded bad = cap.hci(over_acl(false, hex("06 00 40 00 02 02 aa bb 11 40")));
    // The stored value is read low byte first, so 11 40 is 0x4011. The expected value is the same
    // as for the good frame because the bytes it covers are the same.
    EXPECT_EQ(bad.find("btl2cap.fcs")->text, "FCS: 0x4011 [incorrect, should be 0x4110]");

    // S-frame: RR with the P bit, ReqSeq 5; nothing to hand on
    received.clear();
    // 11 05 is 0x0511: bit 0 set marks an S-frame, bit 4 is the P bit, and ReqSeq is 5. The length
    // 4 leaves nothing between control field and FCS.
    Decoded s = cap.hci(over_acl(false, hex("04 00 40 00 11 05 d8 17")));
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(s.info, "-> Connection oriented channel S-frame RR (Receiver Ready)");
    EXPECT_EQ(subtree(s, s.find("btl2cap.control")), "Control Field: 0x0511\n"
                                                      "    Frame Type: S-frame (1)\n"
                                                      "    Supervisory Function: RR (Receiver Ready) (0)\n"
                                                      "    P-bit (Poll): True\n"
                                                      "    F-bit (Final): False\n"
                                                      "    ReqSeq: 5\n");
    EXPECT_EQ(s.find("btl2cap.fcs")->text, "FCS: 0x17d8 [correct]");
    EXPECT_EQ(s.find("btl2cap.payload"), nullptr);
}

TEST(Btl2capModes, SegmentsReassembledIntoAnSdu)
{
    Capture cap;
    join_psm_table();
    open_configured(cap, kErtm, kErtm);
    // Control 0x4004: the top bits 01 mark a start, and 05 00 after it is the SDU length. The next
    // frame has 0xc006 (11, continuation) and the last 0x8008 (10, end). TxSeq runs 2, 3, 4, and
    // the pieces are 2 + 2 + 1 = 5 bytes.
    Decoded start = cap.hci(over_acl(false, hex("08 00 40 00 04 40 05 00 01 02 05 0c")));
    Decoded cont = cap.hci(over_acl(false, hex("06 00 40 00 06 c0 03 04 8f 6d")));
    EXPECT_TRUE(received.empty()) << "nothing handed on before the end segment";
    EXPECT_EQ(start.find("btl2cap.sdulength")->text, "SDU Length: 5");
    EXPECT_EQ(start.find("btl2cap.control_sar")->text, "SAR: Start of SDU (1)");
    EXPECT_EQ(cont.find("btl2cap.control_sar")->text, "SAR: Continuation of SDU (3)");
    EXPECT_EQ(cont.find("btl2cap.segment")->length, 2);
    Decoded end = cap.hci(over_acl(false, hex("05 00 40 00 08 80 05 74 ce")));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, hex("01 02 03 04 05"));
    // The second source is the joined SDU. The decoder's item refers to it and not to the packet,
    // which holds just the last byte.
    ASSERT_EQ(end.sources.size(), 2u);
    EXPECT_EQ(end.sources[1].name, "Reassembled L2CAP SDU");
    EXPECT_EQ(end.find("l2test_a")->source, 1);
    for (const Decoded* d : {&start, &cont, &end})
        EXPECT_NE(d->find("btl2cap.fcs")->text.find("[correct]"), std::string::npos);

    // an end without its start, and a start whose segments overrun it: nothing is handed on
    received.clear();
    // The end segment again, now that its train is finished. It must not be added to the old SDU
    // or handed on alone.
    cap.hci(over_acl(false, hex("05 00 40 00 08 80 05 74 ce")));
    cap.hci(over_acl(false, hex("08 00 40 00 04 40 01 00 01 02 04 3c"))); // SDU length 1, two bytes
    cap.hci(over_acl(false, hex("05 00 40 00 08 80 05 74 ce")));
    EXPECT_TRUE(received.empty());
}

TEST(Btl2capModes, FcsOptionExtendedWindowAndReconfiguration)
{
    {
        // both directions ask for no FCS: the frames have none
        Capture cap;
        join_psm_table();
        // Without an FCS the Length is two less: 2 bytes of control field and 2 of data. If the
        // last two bytes were still taken for an FCS, nothing would be left for the decoder.
        open_configured(cap, kErtm + " " + kNoFcs, kErtm + " " + kNoFcs);
        Decoded d = cap.hci(over_acl(false, hex("04 00 40 00 02 02 aa bb")));
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].bytes, hex("aa bb"));
        EXPECT_EQ(d.find("btl2cap.fcs"), nullptr);
    }
    {
        // only one does: the FCS stays
        Capture cap;
        join_psm_table();
        // Just the outgoing request has the option. The FCS is dropped only when both directions
        // ask for it, so aa bb is still followed by two check bytes.
        open_configured(cap, kErtm + " " + kNoFcs, kErtm);
        Decoded d = cap.hci(over_acl(false, hex("06 00 40 00 02 02 aa bb 10 41")));
        EXPECT_EQ(d.find("btl2cap.fcs")->text, "FCS: 0x4110 [correct]");
    }
    {
        // an Extended Window Size option: the 32-bit control field, TxSeq 7, ReqSeq 3
        Capture cap;
        join_psm_table();
        // The option stands in the outgoing request only, and that is enough for the incoming
        // frames to be read with the long control field.
        open_configured(cap, kErtm + " " + kExtendedWindow, kErtm);
        // Four bytes of control field read 0x001c000c: bits 2 to 15 give ReqSeq 3 and the bits
        // from 18 up give TxSeq 7. Length 7 is 4 + 1 data byte + 2 for the FCS.
        Decoded d = cap.hci(over_acl(false, hex("07 00 40 00 0c 00 1c 00 cc b6 66")));
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].bytes, hex("cc"));
        EXPECT_EQ(d.find("btl2cap.ext_control")->text, "Extended Control Field: 0x001c000c");
        EXPECT_EQ(d.find("btl2cap.control_txseq")->text, "TxSeq: 7");
        EXPECT_EQ(d.find("btl2cap.control_reqseq")->text, "ReqSeq: 3");
        EXPECT_EQ(d.find("btl2cap.fcs")->text, "FCS: 0x66b6 [correct]");
    }
    {
        // configured for ERTM, then reconfigured to basic mode: whole payload again
        Capture cap;
        join_psm_table();
        open_configured(cap, kErtm, kErtm);
        // A complete request for basic mode with identifier 04. It may only take effect with a
        // successful answer, and the answer below has result 1, a failure.
        cap.hci(over_acl(true, l2cap(0x0001, hex("04 04 0f 00 41 00 00 00 " + kBasic))));
        // a refused request changes nothing
        cap.hci(over_acl(false, signalling("05 04 06 00 40 00 00 00 01 00")));
        cap.hci(over_acl(false, hex("06 00 40 00 02 02 aa bb 10 41")));
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].bytes, hex("aa bb")) << "still ERTM";
        // Identifier 05 for the second try. Result 4 in its first answer means pending, so the
        // request has to be kept until an answer with the same identifier decides it.
        cap.hci(over_acl(true, l2cap(0x0001, hex("04 05 0f 00 41 00 00 00 " + kBasic))));
        // a pending answer first: the request waits for the final one
        cap.hci(over_acl(false, signalling("05 05 06 00 40 00 00 00 04 00")));
        received.clear();
        cap.hci(over_acl(false, hex("06 00 40 00 02 02 aa bb 10 41")));
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].bytes, hex("aa bb")) << "still ERTM while pending";
        cap.hci(over_acl(false, signalling("05 05 06 00 40 00 00 00 00 00")));
        received.clear();
        // The bytes 02 02, a control field until now, are ordinary payload in basic mode and must
        // reach the decoder with the rest.
        Decoded d = cap.hci(over_acl(false, l2cap(0x0040, hex("02 02 aa bb"))));
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].bytes, hex("02 02 aa bb"));
        EXPECT_EQ(d.find("btl2cap.control"), nullptr);
        EXPECT_EQ(d.find("btl2cap.mode"), nullptr);
    }
}

// ---- channels whose set-up is missing ---------------------------------------------

namespace {

// RFCOMM frames with a correct FCS: UIH on DLCI 2 with "hi"; UIH with a credit byte and "abc".
const char* const kRfcommUih = "0b ef 05 68 69 9a";
// The control byte ff has the P/F bit set, which in a UIH frame means that a credit byte follows
// the length. The length 07 stands for three bytes (the low bit marks a one-byte length), 05 is
// the credit count and 5c the FCS.
const char* const kRfcommCredits = "09 ff 07 05 61 62 63 5c";
// An SDP Service Search Request.
const char* const kSdpRequest = "02 00 01 00 08 35 03 19 11 01 00 10 00";

Bytes rtp(uint16_t seq, uint32_t ssrc)
{
    // An RTP header of twelve bytes: version 2, payload type 96, sequence number, timestamp 0,
    // source. RTP is big-endian, so the shifts run the other way round than in put16().
    Bytes v{0x80, 0x60, uint8_t(seq >> 8), uint8_t(seq), 0, 0, 0, 0,
            uint8_t(ssrc >> 24), uint8_t(ssrc >> 16), uint8_t(ssrc >> 8), uint8_t(ssrc)};
    for (int i = 0; i < 8; ++i)
        v.push_back(uint8_t(0x9c + i));
    return v;
}

} // namespace

TEST(Btl2capInference, RfcommRecognisedFromOneFrame)
{
    Capture cap;
    // No signalling was seen for this channel. The check sequence in an RFCOMM frame is strong
    // enough evidence that the very first frame already decides.
    Decoded d = cap.hci(over_acl(false, l2cap(0x0050, hex(kRfcommUih))));
    ASSERT_NE(d.find("btrfcomm"), nullptr);
    EXPECT_EQ(d.find("btl2cap.psm")->text, "PSM: RFCOMM (0x0003) [inferred]");
    EXPECT_EQ(d.find("btl2cap.psm_inferred")->text, "PSM inferred: True");
    EXPECT_EQ(d.find("btl2cap.payload"), nullptr);
    // every frame must pass: one with a wrong FCS is left as payload, the channel stays RFCOMM
    Decoded wrong = cap.hci(over_acl(false, l2cap(0x0050, hex("0b ef 05 68 69 00"))));
    // The decision applies to the channel, but each frame is still tested, so one bad frame is not
    // forced through the RFCOMM decoder.
    EXPECT_EQ(wrong.find("btrfcomm"), nullptr);
    EXPECT_NE(wrong.find("btl2cap.payload"), nullptr);
    Decoded next = cap.hci(over_acl(false, l2cap(0x0050, hex(kRfcommCredits))));
    ASSERT_NE(next.find("btrfcomm"), nullptr);
    // The channel is dated from frame 1, where it was recognised, and the bad frame in between did
    // not start it anew.
    EXPECT_EQ(next.find("btl2cap.channel_frame")->number, 1);
    // the other direction, and another handle, are channels of their own
    Decoded other = cap.hci(over_acl(true, l2cap(0x0050, hex("01 02 03"))));
    EXPECT_EQ(other.find("btl2cap.psm"), nullptr);
    EXPECT_NE(other.find("btl2cap.payload"), nullptr);
    Decoded credits = cap.hci(over_acl(true, l2cap(0x0050, hex(kRfcommCredits))));
    EXPECT_NE(credits.find("btrfcomm"), nullptr);
    // a later pass gives the same
    EXPECT_EQ(cap.again(3).tree, next.tree);

    // two frames in a row that are not RFCOMM end the decision (the CID may carry another channel now);
    // SDP then takes over after two requests
    cap.hci(over_acl(false, l2cap(0x0050, hex("01"))));
    // The second miss in a row. After the first one the channel would still count as RFCOMM, as
    // the frame with the wrong FCS showed above.
    cap.hci(over_acl(false, l2cap(0x0050, hex("02"))));
    cap.hci(over_acl(false, l2cap(0x0050, hex(kSdpRequest))));
    Decoded sdp = cap.hci(over_acl(false, l2cap(0x0050, hex(kSdpRequest))));
    EXPECT_EQ(sdp.find("btl2cap.psm")->text, "PSM: SDP (0x0001) [inferred]");
}

TEST(Btl2capInference, OtherProtocolsNeedTwoFramesThatAgree)
{
    Capture cap;
    // SDP: the first request is shown as payload, the second is SDP
    Decoded first = cap.hci(over_acl(true, l2cap(0x0060, hex(kSdpRequest))));
    EXPECT_NE(first.find("btl2cap.payload"), nullptr);
    Decoded second = cap.hci(over_acl(true, l2cap(0x0060, hex(kSdpRequest))));
    EXPECT_NE(second.find("btsdp"), nullptr);
    EXPECT_EQ(second.find("btl2cap.psm")->text, "PSM: SDP (0x0001) [inferred]");
    // The frame reported is the one where the agreeing run started, not the one where it was
    // accepted.
    EXPECT_EQ(second.find("btl2cap.channel_frame")->number, 1) << "the run began with the first";

    // AVDTP media: RTP of one source in sequence; another source breaks the run
    cap.hci(over_acl(false, l2cap(0x0070, rtp(10, 0x11223344))));
    Decoded other_source = cap.hci(over_acl(false, l2cap(0x0070, rtp(11, 0x55667788))));
    EXPECT_EQ(other_source.find("btl2cap.psm"), nullptr);
    Decoded media = cap.hci(over_acl(false, l2cap(0x0070, rtp(12, 0x55667788))));
    EXPECT_EQ(media.find("btl2cap.psm")->text, "PSM: AVDTP (0x0019) [inferred]");

    // AVDTP signalling: a Discover command, then its accept
    cap.hci(over_acl(true, l2cap(0x0071, hex("10 01"))));
    // The first byte holds the transaction label and the message type: 10 is label 1 as a command
    // and 12 is label 1 accepted. The matching label and signal are what make these two short
    // frames agree.
    Decoded accept = cap.hci(over_acl(true, l2cap(0x0071, hex("12 01 04 08"))));
    EXPECT_EQ(accept.find("btl2cap.psm")->text, "PSM: AVDTP (0x0019) [inferred]");

    // signalling wins: a channel opened for PSM A stays PSM A whatever its frames look like
    join_psm_table();
    cap.hci(over_acl(true, conn_request(kPsmA, 0x0080)));
    // A perfect RFCOMM frame on purpose, which would be recognised at once on a channel without
    // signalling.
    cap.hci(over_acl(false, l2cap(0x0080, hex(kRfcommUih))));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].psm, kPsmA);
}

TEST(Btl2capInference, RandomPayloadIsNotRecognised)
{
    Capture cap;
    // A fixed start value for a simple generator, so each run sends the same bytes and a failure
    // can be repeated. The upper bits of the state are used because the low bits of such a
    // generator repeat quickly.
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return uint8_t(state >> 16);
    };
    int recognised = 0;
    for (int i = 0; i < 4000; ++i) {
        Bytes payload(size_t(1 + next() % 64));
        for (uint8_t& b : payload)
            b = next();
        // The CIDs repeat every 24 frames and the direction every 2, so a CID is always used in
        // the same direction. That makes 24 channels, below the limit of 32 watched ones that the
        // next test checks, so none is left out for lack of space.
        uint16_t cid = uint16_t(0x0040 + i % 24);
        Decoded d = cap.hci(over_acl(i % 2 == 0, l2cap(cid, payload)), -1, true);
        if (d.find("btl2cap.psm"))
            recognised++;
    }
    EXPECT_EQ(recognised, 0);
}

TEST(Btl2capInference, WatchedChannelsAreBounded)
{
    Capture cap;
    // 32 unnamed channels are watched (one frame each that is nothing known)...
    for (uint16_t i = 0; i < 32; ++i)
        cap.hci(over_acl(false, l2cap(uint16_t(0x0100 + i), hex("00"))));
    // ...the 33rd is not: its RFCOMM stays payload
    Decoded d = cap.hci(over_acl(false, l2cap(0x0200, hex(kRfcommUih))));
    // An RFCOMM frame like this is recognised at once when its channel is watched, so its absence
    // shows that there was no place for it.
    EXPECT_EQ(d.find("btl2cap.psm"), nullptr);
    // a Disconnect Request naming a watched channel frees its place
    cap.hci(over_acl(true, disconn(0x06, 0x0300, 0x0100))); // from the device that allocated 0x0100
    Decoded freed = cap.hci(over_acl(false, l2cap(0x0200, hex(kRfcommUih))));
    EXPECT_NE(freed.find("btrfcomm"), nullptr);
    // so does the link going down: all of the handle's
    cap.hci(kDisconnectionComplete);
    // The table was full again once 0x0200 had taken the freed place. A further new channel can
    // only be recognised if the end of the link cleared the table.
    Decoded after = cap.hci(over_acl(false, l2cap(0x0201, hex(kRfcommUih))));
    EXPECT_NE(after.find("btrfcomm"), nullptr);
}

// -d: a decoder chosen for a CID or a PSM, and its errors.
TEST(Btl2capDecodeAs, OverridesAndErrors)
{
    std::string bin = BTD_BINARY_DIR;
    if (access((bin + "/btdissect").c_str(), X_OK) != 0 || access((bin + "/btd-mkcap").c_str(), X_OK) != 0 ||
        access((bin + "/plugins/bluetooth.so").c_str(), R_OK) != 0)
        GTEST_SKIP() << "btdissect is not built";
    // an RFCOMM SABM on CID 0x004f that is too short to be recognised (no FCS), and
    // SDP-looking bytes on a channel opened for PSM 0x1001
    std::string file = make_capture("in acl 01 20 08 00 04 00 4f 00 03 3f 01 1c\n"
                                    "out acl 01 20 0c 00 08 00 01 00 02 01 04 00 01 10 40 00\n"
                                    "in acl 01 20 07 00 03 00 40 00 03 3f 01\n");
    // One line per frame. The third is L2CAP because nothing in this run decodes PSM 0x1001,
    // although its channel is known.
    RunResult plain = run_btdissect("-r " + file + " -T fields -e col.protocol");
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, "RFCOMM\nL2CAP\nL2CAP\n") << "the first is recognised by its FCS";

    RunResult by_cid = run_btdissect("-r " + file + " -d btl2cap.cid==0x004f,btsdp -T fields -e col.protocol");
    ASSERT_EQ(by_cid.status, 0) << by_cid.err;
    EXPECT_EQ(by_cid.out, "SDP\nL2CAP\nL2CAP\n") << "the chosen decoder goes before the recognised PSM";

    // 79 is 0x004f in decimal, so both spellings of a value are tried, and so is giving -d more
    // than once. The PSM entry also changes the third frame, which arrives on the channel opened
    // in the second.
    RunResult by_psm = run_btdissect("-r " + file +
                                     " -d btl2cap.psm==0x1001,btrfcomm -d btl2cap.cid==79,btsdp -T fields -e col.protocol");
    ASSERT_EQ(by_psm.status, 0) << by_psm.err;
    EXPECT_EQ(by_psm.out, "SDP\nL2CAP\nRFCOMM\n");

    // Each argument is wrong in one respect: decoder, table, operator, value beyond 16 bits,
    // missing value, missing decoder. The message must stand at the beginning of the error output.
    struct Bad {
        const char* arg;
        const char* message;
    } bad[] = {
        {"btl2cap.cid==0x004f,nosuch", "btdissect: -d: unknown decoder \"nosuch\""},
        {"btl2cap.cid==0x004f,btl2cap", "btdissect: -d: unknown decoder \"btl2cap\""},
        {"btl2cap.xyz==1,btrfcomm", "btdissect: -d: unknown table \"btl2cap.xyz\""},
        {"btl2cap.cid=0x004f,btrfcomm", "btdissect: -d needs TABLE==VALUE,DECODER"},
        {"btl2cap.cid==0x10000,btrfcomm", "btdissect: -d needs TABLE==VALUE,DECODER"},
        {"btl2cap.cid==,btrfcomm", "btdissect: -d needs TABLE==VALUE,DECODER"},
        {"btl2cap.cid==0x4f", "btdissect: -d needs TABLE==VALUE,DECODER"},
    };
    for (const Bad& b : bad) {
        RunResult r = run_btdissect("-r " + file + " -d '" + b.arg + "'");
        EXPECT_EQ(r.status, 1) << b.arg;
        EXPECT_EQ(r.err.rfind(b.message, 0), 0u) << b.arg << ": " << r.err;
        // Nothing may have been printed: the arguments have to be checked before the first frame
        // is decoded.
        EXPECT_EQ(r.out, "") << b.arg;
    }
    RunResult help = run_btdissect("-h");
    EXPECT_NE(help.out.find("-d TABLE==VALUE,DECODER"), std::string::npos);
}

// ---- the recogniser over the real captures -------------------------------------------

namespace {

// One record ready for Capture::linktype(). The time is in seconds from the first record of its
// file.
struct RealFrame {
    uint32_t linktype;
    Bytes bytes;
    double time;
};

// A capture's records as the harness takes them: btsnoop records become link
// types 201 (direction word) and 254 (index and opcode), which carry what the
// record flags said.
std::vector<RealFrame> read_real(const std::string& path)
{
    std::vector<RealFrame> out;
    std::string err;
    auto reader = btd::open_capture(path, err);
    // A file that cannot be opened as a capture yields an empty list, so the caller goes through
    // its steps with no frames and counts nothing for it.
    if (!reader)
        return out;
    btd::CaptureRecord rec;
    int64_t first = -1;
    // The bytes are copied into `out` because the whole file is decoded twice later, long after
    // the reader has moved on.
    while (reader->next(rec)) {
        if (first < 0)
            first = rec.ts_usec;
        RealFrame f{rec.linktype, Bytes(rec.data, rec.data + rec.caplen), double(rec.ts_usec - first) / 1e6};
        auto be32 = [](uint32_t v) { return Bytes{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; };
        if (rec.linktype == btd::LINKTYPE_BTSNOOP_H4) {
            // Bit 0 of the record flags is the direction. It becomes the four-byte, big-endian
            // word that stands in front of each packet in this link type; the packet type byte is
            // already in the data.
            Bytes b = be32(rec.flags & 1);
            b.insert(b.end(), f.bytes.begin(), f.bytes.end());
            f = {btd::LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR, b, f.time};
        } else if (rec.linktype == btd::LINKTYPE_BTSNOOP_H1) {
            // These records have no packet type byte, so it is rebuilt from the flags: bit 0 is
            // the direction and bit 1 tells commands and events from data. Values 0 and 1 give ACL
            // data (2), 2 gives a command (1) and 3 an event (4).
            static const uint8_t type[4] = {2, 2, 1, 4};
            Bytes b = be32(rec.flags & 1);
            b.push_back(type[rec.flags & 3]);
            b.insert(b.end(), f.bytes.begin(), f.bytes.end());
            f = {btd::LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR, b, f.time};
        } else if (rec.linktype == btd::LINKTYPE_BTSNOOP_MONITOR) {
            // The 32 flag bits are written out big-endian unchanged, which puts the index and the
            // opcode where the decoder for this link type expects them.
            Bytes b{uint8_t(rec.flags >> 24), uint8_t(rec.flags >> 16), uint8_t(rec.flags >> 8), uint8_t(rec.flags)};
            b.insert(b.end(), f.bytes.begin(), f.bytes.end());
            f = {btd::LINKTYPE_BLUETOOTH_LINUX_MONITOR, b, f.time};
        }
        out.push_back(std::move(f));
    }
    return out;
}

// The PSM L2CAP gives a frame, and how ("from frame", "inferred"); 0 when none.
uint16_t psm_of(const Decoded& d, bool* inferred)
{
    *inferred = false;
    // A frame can have several PSM items, for example in a Connection Request or a connectionless
    // frame. Only those with an origin in their text describe the channel the frame travels on, so
    // the others are passed over.
    for (const Item* p : d.all("btl2cap.psm")) {
        if (p->text.find("[from frame") != std::string::npos || p->text.find("[inferred]") != std::string::npos) {
            *inferred = p->text.find("[inferred]") != std::string::npos;
            return uint16_t(p->number);
        }
    }
    return 0;
}

} // namespace

// Every L2CAP payload of the real captures whose channel signalling named
// (basic mode) goes through the recogniser: one frame alone, and the
// decision as the capture would make it without its signalling (the same
// capture read again without the frames of the signalling channel).
TEST(Btl2capInference, NeverWrongOnTheRealCaptures)
{
    struct stat st;
    if (stat(BTD_CAPTURES_DIR, &st) != 0)
        GTEST_SKIP() << "no real captures at " << BTD_CAPTURES_DIR;
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(BTD_CAPTURES_DIR))
        if (e.is_regular_file() && e.path().extension() != ".md" && e.path().extension() != ".txt")
            files.push_back(e.path().string());
    // The directory is read in no defined order; sorting makes the printed report comparable
    // between runs.
    std::sort(files.begin(), files.end());
#if defined(__SANITIZE_ADDRESS__)
    const size_t kMostFrames = 3000; // the sanitizer build checks the head of each capture; the others all of it
#else
    const size_t kMostFrames = SIZE_MAX;
#endif
    int total_known = 0, total_single_wrong = 0, total_wrong = 0, total_right = 0;
    for (const std::string& file : files) {
        std::vector<RealFrame> frames = read_real(file);
        if (frames.size() > kMostFrames)
            frames.resize(kMostFrames);
        // Results of the first reading, one entry per frame: the PSM taught by signalling, 0 where
        // there is none or it does not qualify, and whether the frame belongs to the signalling
        // channel. The second reading uses both as its reference.
        std::vector<uint16_t> known(frames.size(), 0);
        std::vector<bool> signalling(frames.size(), false);
        int checked = 0, single_recognised = 0, single_wrong = 0;
        {
            Capture cap;
            for (size_t i = 0; i < frames.size(); ++i) {
                Decoded d = cap.linktype(frames[i].linktype, frames[i].bytes, frames[i].time);
                const Item* cid = d.find("btl2cap.cid");
                signalling[i] = cid && cid->number == 1;
                bool inferred;
                uint16_t psm = psm_of(d, &inferred);
                const Item* l2 = d.find("btl2cap");
                // Leaves just the frames whose PSM is certain and whose payload starts right
                // behind the basic header. Inferred PSMs would compare the recogniser with itself,
                // and other modes have a control field or an SDU length in front.
                if (psm == 0 || inferred || d.find("btl2cap.mode") || !l2)
                    continue;
                known[i] = psm;
                // The L2CAP item may lie in a reassembled buffer, so its offset is valid only in
                // the source it names.
                const Bytes& src = d.sources[size_t(l2->source)].bytes;
                // Skips frames that were captured incompletely and those with a bare header,
                // because the recogniser below is given a pointer into `src` and a length.
                if (l2->offset + l2->length > int(src.size()) || l2->length <= 4)
                    continue;
                checked++;
                gboolean media;
                // Asks about this payload alone, without the history of the channel. A wrong
                // answer is possible here and is only counted, because the decoder demands more
                // than one frame for most of what it accepts.
                uint16_t guess = btl2cap_recognise(src.data() + l2->offset + 4, guint(l2->length - 4), &media);
                single_recognised += guess != 0;
                single_wrong += guess != 0 && guess != psm;
            }
        }
        int decided_right = 0, decided_wrong = 0;
        {
            // A fresh Capture, so nothing learnt from the signalling in the first reading is left.
            // Frames keep their original times.
            Capture cap;
            for (size_t i = 0; i < frames.size(); ++i) {
                if (signalling[i])
                    continue;
                Decoded d = cap.linktype(frames[i].linktype, frames[i].bytes, frames[i].time);
                bool inferred;
                uint16_t psm = psm_of(d, &inferred);
                // Judges only decisions made by inference on frames whose true PSM is known from
                // the first reading.
                if (!inferred || known[i] == 0)
                    continue;
                (psm == known[i] ? decided_right : decided_wrong)++;
                // Setting BTD_SHOW_WRONG in the environment lists each wrong frame with its place
                // in the file, which is where to start when the check below fails.
                if (psm != known[i] && getenv("BTD_SHOW_WRONG"))
                    std::printf("  frame %zu cid 0x%04x: inferred 0x%04x, learnt 0x%04x\n", i + 1,
                                unsigned(d.find("btl2cap.cid")->number), psm, known[i]);
            }
        }
        std::printf("%s: %d payloads of known channels; one frame alone: %d recognised, %d wrong; "
                    "without the signalling: %d frames inferred right, %d wrong\n",
                    file.substr(std::string(BTD_CAPTURES_DIR).size() + 1).c_str(), checked, single_recognised,
                    single_wrong, decided_right, decided_wrong);
        total_known += checked;
        total_single_wrong += single_wrong;
        total_wrong += decided_wrong;
        total_right += decided_right;
        // The requirement is that no channel is named wrongly. Frames left unrecognised and wrong
        // guesses from one frame alone appear in the report but do not fail the test.
        EXPECT_EQ(decided_wrong, 0) << file;
    }
    std::printf("all: %d payloads of known channels, %d wrong alone, %d inferred right and %d wrong without the "
                "signalling\n",
                total_known, total_single_wrong, total_right, total_wrong);
}

// ---- limits ---------------------------------------------------------------------------

namespace {

// Takes the packet made by over_acl() and replaces its handle word, keeping boundary flag 2.
// Handle 33 gives 21 20. Handles have twelve bits; a larger one would spill into the flag.
Bytes acl_on(uint16_t handle, bool outgoing, const Bytes& frame)
{
    Bytes v = over_acl(outgoing, frame);
    v[1] = uint8_t(handle);
    v[2] = uint8_t(0x20 | (handle >> 8));
    return v;
}

// The same event as kLeConnectionComplete with the handle filled in, low byte first. Only the
// handle differs between links; the address is the same for all of them.
std::string le_connection_complete(uint16_t handle)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "04 3e 13 01 00 %02x %02x 00 00 11 22 33 44 55 66 18 00 00 00 c8 00 00",
                  handle & 0xff, handle >> 8);
    return buf;
}

// An LE Credit Based Connection Request for PSM A from `scid`, identifier `ident`.
Bytes le_credit_request(uint8_t ident, uint16_t scid)
{
    // The bytes 01 4a are kPsmA written out, followed by the CID, MTU 512, MPS 247 and 10 credits.
    // Callers that open several channels give each its own identifier, since a request is known by
    // it.
    Bytes cmd{0x14, ident, 0x0a, 0x00, 0x01, 0x4a, uint8_t(scid), uint8_t(scid >> 8), 0x00, 0x02, 0xf7, 0x00, 0x0a, 0x00};
    return l2cap(0x0005, cmd);
}

} // namespace

TEST(Btl2capLimits, LinksCreditChannelsAndSegmentTrains)
{
    {
        // 32 links are known; the 33rd is taken for BR/EDR
        Capture cap;
        join_cid_table();
        // Handles 1 to 33 are all connected, and none is released. The two frames below compare
        // the last link that fitted with the first that did not.
        for (uint16_t h = 1; h <= 33; ++h)
            cap.hci(le_connection_complete(h));
        cap.hci(acl_on(32, false, l2cap(kFixedTest, hex("01"))));
        cap.hci(acl_on(33, false, l2cap(kFixedTest, hex("01"))));
        ASSERT_EQ(fixed_calls.size(), 2u);
        EXPECT_EQ(fixed_calls[0].le, 1);
        EXPECT_EQ(fixed_calls[1].le, 0);
    }
    {
        // 32 credit-based endpoints are learnt; the 33rd is not
        Capture cap;
        join_psm_table();
        cap.hci(kLeConnectionComplete);
        // No answers are sent. As with Connection Requests, the requester's end is known from the
        // request alone, so each request takes one place.
        for (uint16_t i = 0; i < 33; ++i)
            cap.hci(over_acl(true, le_credit_request(uint8_t(i + 1), uint16_t(0x0040 + i))));
        EXPECT_NE(cap.hci(over_acl(false, l2cap(0x0040 + 31, hex("01 00 aa")))).find("btl2cap.psm"), nullptr);
        EXPECT_EQ(cap.hci(over_acl(false, l2cap(0x0040 + 32, hex("01 00 aa")))).find("btl2cap.psm"), nullptr);
    }
    {
        // 16 segment trains are open at a time; the 17th start is not collected
        Capture cap;
        join_psm_table();
        cap.hci(kLeConnectionComplete);
        for (uint16_t i = 0; i < 17; ++i)
            cap.hci(over_acl(true, le_credit_request(uint8_t(i + 1), uint16_t(0x0040 + i))));
        // Each frame announces four bytes and brings two, so its train stays open. All seventeen
        // are started before the first is finished.
        for (uint16_t i = 0; i < 17; ++i)
            cap.hci(over_acl(false, l2cap(uint16_t(0x0040 + i), hex("04 00 01 02"))));
        received.clear();
        for (uint16_t i = 0; i < 17; ++i)
            cap.hci(over_acl(false, l2cap(uint16_t(0x0040 + i), hex("03 04"))));
        // Sixteen SDUs and no seventeenth. The channel itself is known, since 17 is below the
        // limit of 32, so the missing one is due to the limit on open trains.
        ASSERT_EQ(received.size(), 16u);
        for (const Received& r : received)
            EXPECT_EQ(r.bytes, hex("01 02 03 04"));
    }
}

// A train's buffer is held only while it is open: the link going down
// releases it.  The host keeps released blocks for reuse, and the harness
// keeps every frame, so twenty trains of 60000 bytes opened and released one
// after the other are compared with twenty of 4 bytes: about one buffer more.
TEST(Btl2capMemory, SegmentTrainsHoldMemoryOnlyWhileOpen)
{
    Capture cap;
    join_psm_table();
    // frames enough that the harness's own storage does not grow by doubling during the measured ones
    for (int i = 0; i < 300; ++i)
        cap.hci(over_acl(false, l2cap(0x0040, hex("01 00 aa"))), -1, false);
    // Opens the link and the channel, begins an SDU that is never completed, and takes the link
    // down, twenty times. The result is how much the heap has grown, the harness's own storage
    // included, so only the difference of two runs means something.
    auto cycles = [&](const char* sdu_start) {
        size_t before = heap_in_use();
        for (int i = 0; i < 20; ++i) {
            cap.hci(kLeConnectionComplete, -1, false);
            cap.hci(over_acl(true, le_credit_request(1, 0x0040)), -1, false);
            cap.hci(over_acl(false, l2cap(0x0040, hex(sdu_start))), -1, false);
            if (i == 0) {
                // The factor is 1 for the SDU text that starts with 6 and 0 for the small one, so
                // the check bites only for the large buffer. It makes sure that the memory was
                // really taken; otherwise the final comparison would hold trivially.
                EXPECT_GE(heap_in_use(), before + 60000 * (sdu_start[0] == '6')) << "the open train holds its buffer";
            }
            cap.hci(kDisconnectionComplete, -1, false);
        }
        return heap_in_use() - before;
    };
    size_t small = cycles("04 00 01 02");
    size_t large = cycles("60 ea 01 02"); // SDUs of 60000 bytes begin
    // Twenty buffers left behind would be 1200000 bytes. The allowance of three covers the one
    // block kept for reuse and some spread between the runs.
    EXPECT_LT(large, small + 3 * 60000) << "released with each link";
}

// L2CAP inside BNEP inside L2CAP (an Ethernet frame of type 0xB123 carries HCI
// again): each call keeps its own record, so a later pass hands each payload
// to its own channel's decoder (regression input nested-l2cap-record-1).
TEST(Btl2capMemory, NestedCallsKeepTheirOwnRecords)
{
    Capture cap;
    join_psm_table();
    // PSM 0x000f is BNEP, so data for 0x0045 goes to the BNEP decoder, which in turn leads back
    // into L2CAP. The inner channel has another PSM, so mixing up the two records becomes visible.
    cap.hci(over_acl(true, conn_request(0x000f, 0x0045))); // BNEP
    cap.hci(over_acl(true, conn_request(kPsmA, 0x0046)));
    Bytes bnep = hex("02 b1 23"); // compressed Ethernet, type 0xB123: HCI again
    Bytes inner = over_acl(false, l2cap(0x0046, hex("01 02")));
    bnep.insert(bnep.end(), inner.begin(), inner.end());
    Decoded first = cap.hci(over_acl(false, l2cap(0x0045, bnep)));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].psm, kPsmA);
    // Two L2CAP items, the outer and the inner one, both in the same frame.
    ASSERT_EQ(first.all("btl2cap").size(), 2u);
    EXPECT_NE(first.find("btbnep"), nullptr);
    received.clear();
    // Frame 3 is the nested one. The later pass has to find two records for one frame and give the
    // inner call PSM A and the outer call BNEP; the equal tree confirms both.
    Decoded again = cap.again(3);
    EXPECT_EQ(again.tree, first.tree);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].psm, kPsmA);
}
