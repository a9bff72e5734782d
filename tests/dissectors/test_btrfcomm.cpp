// RFCOMM: frames, the credit decision per DLCI, multiplexer commands and the
// PPP frames cut from each DLCI's byte stream.
#include "tests/support/harness.h"

#include "host/packet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace btd::test;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t UIH = 0xEF;
constexpr uint8_t UIH_PF = 0xFF;
constexpr uint8_t DM = 0x0F;

// An RFCOMM frame: address (EA set), control, one- or two-byte length,
// an optional credits byte, the information field and an FCS byte.
Bytes rfcomm(int dlci, int cr, uint8_t control, const Bytes& info, int credits = -1, uint8_t fcs = 0x5A)
{
    Bytes b{uint8_t((dlci << 2) | (cr << 1) | 1), control};
    size_t n = info.size();
    if (n <= 127) {
        b.push_back(uint8_t((n << 1) | 1));
    } else {
        b.push_back(uint8_t((n & 0x7F) << 1));
        b.push_back(uint8_t(n >> 7));
    }
    if (credits >= 0)
        b.push_back(uint8_t(credits));
    b.insert(b.end(), info.begin(), info.end());
    b.push_back(fcs);
    return b;
}

Bytes uih(int dlci, int cr, std::string_view info) { return rfcomm(dlci, cr, UIH, hex(info)); }

// A PN command (cr 1) or response (cr 0) on DLCI 0 negotiating `dlci` with convergence layer `cl` (0..15)
// and frame type bits `i14`.  The frame's address carries `addr_cr`, by default the command's C/R bit.
Bytes pn(int dlci, int cr, int cl, int addr_cr = -1, int i14 = 0)
{
    Bytes info{uint8_t(0x80 | (cr << 1) | 1), 0x11, uint8_t(dlci), uint8_t((cl << 4) | i14), 0x07, 0x0A, 0x7F, 0x00, 0x03, 0x07};
    return rfcomm(0, addr_cr < 0 ? cr : addr_cr, UIH, info);
}

// The texts of the RFCOMM protocol item's subtree, in order.
std::vector<std::string> rfcomm_texts(const Decoded& d)
{
    std::vector<std::string> v;
    const Item* top = d.find("btrfcomm");
    if (!top)
        return v;
    for (size_t i = size_t(top - d.items.data()) + 1; i < d.items.size() && d.items[i].depth > top->depth; ++i)
        v.push_back(d.items[i].text);
    return v;
}

// A top-level item of the given field: what RFCOMM handed on (the PPP decoder's own "data" lies deeper).
const Item* top_level(const Decoded& d, std::string_view field)
{
    for (const auto& it : d.items)
        if (it.depth == 0 && it.field == field)
            return &it;
    return nullptr;
}

std::vector<std::string> ppp_frames(const Decoded& d)
{
    std::vector<std::string> v;
    for (const auto& s : d.sources)
        if (s.name == "Reassembled PPP frame")
            v.push_back(to_hex(s.bytes));
    return v;
}

bool has_credits(const Decoded& d) { return d.find("btrfcomm.credits") != nullptr; }

// ---- remote port negotiation, remote line status, initial credits ----

TEST(BtrfcommMccValues, RemotePortNegotiation)
{
    Capture c;
    // DLCI 2; 9600 baud; 8 data bits, 1 stop bit, parity, mark; XON/XOFF and RTR on input; XON 0x11, XOFF 0x13
    Decoded d = c.call("btrfcomm", rfcomm(0, 1, UIH, hex("93 11 0B 03 2B 05 11 13 7F 3F")));
    EXPECT_EQ(d.status, "ok") << d.tree;
    EXPECT_EQ(d.info, "-> UIH, DLCI = 0, Remote Port Negotiation Command (RPN)");
    const Item* values = d.with_text("Remote Port Negotiation: DLCI 2, 9600 baud");
    ASSERT_NE(values, nullptr) << d.tree;
    // In the command's item, after its type and length.
    std::vector<const Item*> in_command = d.children(d.text_starting("Multiplexer Control Command"));
    ASSERT_EQ(in_command.size(), 3u);
    EXPECT_EQ(in_command[2], values);
    struct {
        const char* field;
        int64_t value;
    } want[] = {
        {"btrfcomm.mcc.dlci", 2},          {"btrfcomm.rpn.baud", 3},          {"btrfcomm.rpn.data_bits", 3},
        {"btrfcomm.rpn.stop_bits", 0},     {"btrfcomm.rpn.parity", 1},        {"btrfcomm.rpn.parity_type", 2},
        {"btrfcomm.rpn.flow_control", 5},  {"btrfcomm.rpn.fc.xon_input", 1},  {"btrfcomm.rpn.fc.xon_output", 0},
        {"btrfcomm.rpn.fc.rtr_input", 1},  {"btrfcomm.rpn.fc.rtc_output", 0}, {"btrfcomm.rpn.xon", 0x11},
        {"btrfcomm.rpn.xoff", 0x13},       {"btrfcomm.rpn.mask", 0x3F7F},
    };
    for (const auto& w : want) {
        const Item* it = d.find(w.field);
        ASSERT_NE(it, nullptr) << w.field;
        EXPECT_EQ(it->number, w.value) << w.field;
    }
    EXPECT_EQ(d.find("btrfcomm.rpn.baud")->text, "Baud rate: 9600 (3)");
    EXPECT_EQ(d.find("btrfcomm.rpn.mask")->offset, 11);

    // a query names only the DLCI
    d = c.call("btrfcomm", rfcomm(0, 1, UIH, hex("93 03 0B")));
    EXPECT_NE(d.with_text("Remote Port Negotiation: DLCI 2 (query)"), nullptr) << d.tree;
    EXPECT_EQ(d.find("btrfcomm.rpn.baud"), nullptr);
}

TEST(BtrfcommMccValues, RemoteLineStatus)
{
    struct {
        const char* info;
        const char* text;
        int error, status;
    } cases[] = {
        {"53 05 0B 05", "Remote Line Status: DLCI 2, Parity error", 1, 2},
        {"53 05 0B 03", "Remote Line Status: DLCI 2, Overrun error", 1, 1},
        {"51 05 0B 09", "Remote Line Status: DLCI 2, Framing error", 1, 4},
        {"53 05 0B 00", "Remote Line Status: DLCI 2, no error", 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.info);
        Capture c;
        Decoded d = c.call("btrfcomm", rfcomm(0, 1, UIH, hex(k.info)));
        EXPECT_EQ(d.status, "ok");
        EXPECT_NE(d.with_text(k.text), nullptr) << d.tree;
        EXPECT_EQ(d.find("btrfcomm.rls.error")->number, k.error);
        EXPECT_EQ(d.find("btrfcomm.rls.status")->number, k.status);
    }
}

TEST(BtrfcommMccValues, InitialCreditsOfACreditBasedPn)
{
    struct {
        int cl;
        bool credits;
    } cases[] = {{15, true}, {14, true}, {0, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.cl);
        Capture c;
        Decoded d = c.call("btrfcomm", pn(2, k.cl == 14 ? 0 : 1, k.cl));
        EXPECT_NE(d.with_text("Error recovery mode: 0x7"), nullptr) << "the existing item stays";
        const Item* credits = d.find("btrfcomm.pn.initial_credits");
        if (!k.credits) {
            EXPECT_EQ(credits, nullptr);
            continue;
        }
        ASSERT_NE(credits, nullptr) << d.tree;
        EXPECT_EQ(credits->number, 7);
        EXPECT_EQ(credits->text, "Initial credits: 7");
        EXPECT_EQ(credits->offset, 12);
    }
}

} // namespace

// ---- frames -------------------------------------------------------------------------

TEST(BtrfcommFrame, SabmOnControlChannel)
{
    Capture c;
    Decoded d = c.call("btrfcomm", "03 3f 01 1c", 1);
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.protocol, "RFCOMM");
    EXPECT_EQ(d.info, "-> SABM, DLCI = 0");
    // the host's frame item comes first
    std::string tree = d.tree.substr(d.tree.find("Bluetooth RFCOMM Packet"));
    EXPECT_EQ(tree, "Bluetooth RFCOMM Packet: SABM, DLCI = 0\n"
                      "    Address: E/A flag: 1, C/R flag: 1, DLCI: 0\n"
                      "        .... ...1 = EA Flag: Last field octet (0x1)\n"
                      "        .... ..1. = C/R Flag: Command (0x1)\n"
                      "        0000 00.. = DLCI: 0x00\n"
                      "    Control: Frame type: Set Asynchronous Balanced Mode (SABM) (0x2f), P/F flag: 1\n"
                      "        ...1 .... = P/F flag: 0x1\n"
                      "        001. 1111 = Frame type: Set Asynchronous Balanced Mode (SABM) (0x2f)\n"
                      "    Payload length: 0\n"
                      "    Frame Check Sequence: 0x1c\n");
    EXPECT_EQ(d.sources.size(), 1u);

    Decoded out = c.call("btrfcomm", "03 3f 01 1c", 0);
    EXPECT_EQ(out.info, "<- SABM, DLCI = 0");
}

TEST(BtrfcommFrame, AddressAndControlFields)
{
    Capture c;
    // DLCI 5, response, UA with P/F 0
    Decoded d = c.call("btrfcomm", "15 63 01 aa");
    EXPECT_EQ(d.info, "-> UA, DLCI = 5");
    ASSERT_NE(d.find("btrfcomm.dlci"), nullptr);
    EXPECT_EQ(d.find("btrfcomm.dlci")->number, 5);
    EXPECT_EQ(d.find("btrfcomm.cr")->text, "C/R Flag: Response (0x0)");
    EXPECT_EQ(d.find("btrfcomm.pf")->number, 0);
    EXPECT_NE(d.with_text("Control: Frame type: Unnumbered Acknowledgement (UA) (0x63), P/F flag: 0"), nullptr);

    // DISC and DM names; an EA bit of 0 in the address is shown as it is
    EXPECT_EQ(c.call("btrfcomm", "0a 53 01 aa").info, "-> DISC, DLCI = 2");
    Decoded dm = c.call("btrfcomm", "0b 1f 01 aa");
    EXPECT_EQ(dm.info, "-> DM, DLCI = 2");
    EXPECT_EQ(dm.find("btrfcomm.pf")->number, 1);
    EXPECT_EQ(c.call("btrfcomm", "0a 53 01 aa").find("btrfcomm.ea")->text, "EA Flag: More field octets following (0x0)");
}

TEST(BtrfcommFrame, UnknownControlByte)
{
    Capture c;
    Decoded d = c.call("btrfcomm", "0b 00 05 41 42 aa");
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> Unknown, DLCI = 2");
    EXPECT_NE(d.with_text("Control: Frame type: Unknown (0x0), P/F flag: 0"), nullptr);
    EXPECT_EQ(d.find("btrfcomm.frame_type")->text, "Frame type: Unknown (0x00)");
    EXPECT_EQ(d.find("btrfcomm")->text, "Bluetooth RFCOMM Packet: Unknown, DLCI = 2");
    // its information goes to "data" like that of any other frame type
    ASSERT_NE(top_level(d, "data"), nullptr);
    EXPECT_EQ(top_level(d, "data")->length, 2);
}

TEST(BtrfcommFrame, LengthFieldAndFcsPosition)
{
    struct Case {
        const char* length_bytes;
        int frame_len;
        int length_width;
    } cases[] = {
        {"01", 0, 1}, {"03", 1, 1}, {"ff", 127, 1}, {"00 01", 128, 2}, {"02 01", 129, 2}, {"fe ff", 32767, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.length_bytes);
        Capture c;
        // UIH on DLCI 5 with P/F 0: no credits; information without flags goes to "data"
        Bytes b{0x17, UIH};
        Bytes len = hex(k.length_bytes);
        b.insert(b.end(), len.begin(), len.end());
        b.insert(b.end(), size_t(k.frame_len), 0x41);
        b.push_back(0xC4);
        Decoded d = c.call("btrfcomm", b);
        EXPECT_EQ(d.status, "ok");
        const Item* l = d.find("btrfcomm.len");
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->number, k.frame_len);
        EXPECT_EQ(l->offset, 2);
        EXPECT_EQ(l->length, k.length_width);
        const Item* fcs = d.find("btrfcomm.fcs");
        ASSERT_NE(fcs, nullptr);
        EXPECT_EQ(fcs->offset, 2 + k.length_width + k.frame_len);
        EXPECT_EQ(fcs->text, "Frame Check Sequence: 0xc4");
        const Item* data = top_level(d, "data");
        if (k.frame_len == 0) {
            EXPECT_EQ(data, nullptr);
        } else {
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->offset, 2 + k.length_width);
            EXPECT_EQ(data->length, k.frame_len);
        }
    }
}

TEST(BtrfcommFrame, ShortFramesEndAtTheBoundsFailure)
{
    Capture c;
    // header only
    Decoded d = c.call("btrfcomm", "0b ef");
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(d.info, "->  [Malformed Packet]");
    EXPECT_NE(d.with_text("Control: Frame type: Unnumbered Information with Header check (UIH) (0xef), P/F flag: 0"),
              nullptr);

    // a length beyond the buffer fails at the FCS, after the summary text, and feeds no stream
    d = c.call("btrfcomm", "0b ef 0b 7e 41 42");
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(d.info, "-> UIH, DLCI = 2 [Malformed Packet]");
    EXPECT_EQ(d.find("btrfcomm.fcs"), nullptr);
    EXPECT_EQ(top_level(d, "data"), nullptr);
    d = c.call("btrfcomm", uih(2, 1, "43 7e"));
    EXPECT_EQ(ppp_frames(d), std::vector<std::string>{"43"});

    // the second length byte missing
    d = c.call("btrfcomm", "0b ef 00");
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(d.find("btrfcomm.len"), nullptr);
}

TEST(BtrfcommFrame, DmCarryingDataGoesToDataAndFeedsNoStream)
{
    Capture c;
    Decoded d = c.call("btrfcomm", rfcomm(4, 1, DM, hex("7e 41")));
    EXPECT_EQ(d.info, "-> DM, DLCI = 4");
    ASSERT_NE(top_level(d, "data"), nullptr);
    EXPECT_EQ(top_level(d, "data")->length, 2);
    EXPECT_TRUE(ppp_frames(d).empty());

    // had the DM fed the stream, this would close a frame 41 42
    d = c.call("btrfcomm", uih(4, 1, "42 7e"));
    EXPECT_EQ(ppp_frames(d), std::vector<std::string>{"42"});
}

// ---- credit-based flow control ---------------------------------------------------------

// A UIH frame on DLCI 2 with P/F 1: with credits the byte 07 is the credits byte, 41 42
// the information and 1c the FCS; without, 07 41 is the information and 42 the FCS.
const char* const kUihPf = "0b ff 05 07 41 42 1c";

TEST(BtrfcommCredits, ShownOnlyAfterACompletePnExchange)
{
    struct Pn {
        int dlci, cr, cl;
        int addr_cr = -1; // the frame address's C/R bit when it differs from the command's
        int i14 = 0;
    };
    struct Case {
        const char* name;
        std::vector<Pn> exchange;
        bool credits;
    } cases[] = {
        {"no PN", {}, false},
        {"command then response", {{2, 1, 15}, {2, 0, 14}}, true},
        {"response then command", {{2, 0, 14}, {2, 1, 15}}, true},
        {"command only", {{2, 1, 15}}, false},
        {"response only", {{2, 0, 14}}, false},
        {"CL values swapped", {{2, 1, 14}, {2, 0, 15}}, false},
        {"exchange for another DLCI", {{3, 1, 15}, {3, 0, 14}}, false},
        {"cleared by a command with CL 0", {{2, 1, 15}, {2, 0, 14}, {2, 1, 0}}, false},
        {"cleared by a response with CL 0", {{2, 1, 15}, {2, 0, 14}, {2, 0, 0}}, false},
        {"unchanged by a wrong CL afterwards", {{2, 1, 15}, {2, 0, 14}, {2, 0, 15}, {2, 1, 14}}, true},
        {"CL 0 between the two halves", {{2, 1, 15}, {2, 0, 0}, {2, 0, 14}}, false},
        {"renegotiated after CL 0", {{2, 1, 15}, {2, 0, 14}, {2, 1, 0}, {2, 1, 15}, {2, 0, 14}}, true},
        // the command's own C/R bit decides, not the one of the frame's address
        {"responder's roles in the address", {{2, 1, 15, 0}, {2, 0, 14, 1}}, true},
        {"address C/R bits as command and response", {{2, 0, 15, 1}, {2, 1, 14, 0}}, false},
        // only the low six bits of the first value byte name the DLCI, only the high half of the second the CL
        {"DLCI byte with its two upper bits set", {{0xC2, 1, 15}, {0x82, 0, 14}}, true},
        {"frame type bits beside the CL bits", {{2, 1, 15, -1, 1}, {2, 0, 14, -1, 0xF}}, true},
        {"frame type bits beside CL 0", {{2, 1, 15}, {2, 0, 14}, {2, 1, 0, -1, 1}}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Capture c;
        for (const auto& p : k.exchange)
            c.call("btrfcomm", pn(p.dlci, p.cr, p.cl, p.addr_cr, p.i14));
        Decoded d = c.call("btrfcomm", kUihPf);
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(has_credits(d), k.credits);
        const Item* fcs = d.find("btrfcomm.fcs");
        ASSERT_NE(fcs, nullptr);
        ASSERT_NE(top_level(d, "data"), nullptr);
        EXPECT_EQ(top_level(d, "data")->length, 2);
        if (k.credits) {
            ASSERT_TRUE(has_credits(d));
            EXPECT_EQ(d.find("btrfcomm.credits")->text, "Credits: 7");
            EXPECT_EQ(d.find("btrfcomm.credits")->offset, 3);
            EXPECT_EQ(fcs->offset, 6);
            EXPECT_EQ(fcs->number, 0x1c);
            EXPECT_EQ(top_level(d, "data")->offset, 4);
        } else {
            EXPECT_EQ(fcs->offset, 5);
            EXPECT_EQ(fcs->number, 0x42);
            EXPECT_EQ(top_level(d, "data")->offset, 3);
        }
    }
}

TEST(BtrfcommCredits, OnlyUihWithPollFinalOnAUserChannel)
{
    Capture c;
    c.call("btrfcomm", pn(2, 1, 15));
    c.call("btrfcomm", pn(2, 0, 14));
    // the PN exchange also covers DLCI 0 itself here, which must still never take credits
    c.call("btrfcomm", pn(0, 1, 15));
    c.call("btrfcomm", pn(0, 0, 14));

    EXPECT_TRUE(has_credits(c.call("btrfcomm", kUihPf)));
    // either C/R bit
    EXPECT_TRUE(has_credits(c.call("btrfcomm", "09 ff 05 07 41 42 1c")));
    // P/F 0
    Decoded d = c.call("btrfcomm", "0b ef 05 07 41 aa");
    EXPECT_FALSE(has_credits(d));
    EXPECT_EQ(d.find("btrfcomm.fcs")->offset, 5);
    // other frame types with P/F 1
    EXPECT_FALSE(has_credits(c.call("btrfcomm", "0b 3f 01 1c")));
    EXPECT_FALSE(has_credits(c.call("btrfcomm", "0b 1f 05 07 41 aa")));
    // DLCI 0: the UIH carries a command, never credits
    d = c.call("btrfcomm", "03 ff 05 23 01 aa");
    EXPECT_FALSE(has_credits(d));
    EXPECT_EQ(d.info, "-> UIH, DLCI = 0, Test Command (Test)");

    // an empty UIH with P/F 1 carries credits only: credits and FCS, nothing handed on
    d = c.call("btrfcomm", "0b ff 01 05 1c");
    EXPECT_EQ(d.status, "ok");
    ASSERT_TRUE(has_credits(d));
    EXPECT_EQ(d.find("btrfcomm.credits")->number, 5);
    EXPECT_EQ(d.find("btrfcomm.fcs")->offset, 4);
    EXPECT_EQ(top_level(d, "data"), nullptr);

    // header 3, credits 1, length 5: the FCS at offset 9
    d = c.call("btrfcomm", "0b ff 0b 02 61 62 63 64 65 e7");
    EXPECT_EQ(d.find("btrfcomm.fcs")->offset, 9);
    EXPECT_EQ(d.find("btrfcomm.fcs")->number, 0xe7);
    EXPECT_EQ(top_level(d, "data")->length, 5);
}

TEST(BtrfcommCredits, LaterPassesKeepTheFirstPassDecision)
{
    Capture c;
    // the first pass without a tree, as when a capture is read
    c.call("btrfcomm", kUihPf, 1, false);              // 1: before any PN
    c.call("btrfcomm", pn(2, 1, 15), 1, false);        // 2
    c.call("btrfcomm", pn(2, 0, 14), 0, false);        // 3
    c.call("btrfcomm", kUihPf, 1, false);              // 4: credits
    c.call("btrfcomm", pn(2, 1, 0), 1, false);         // 5: cleared
    c.call("btrfcomm", kUihPf, 1, false);              // 6: no credits

    EXPECT_FALSE(has_credits(c.again(1)));
    EXPECT_TRUE(has_credits(c.again(4)));
    EXPECT_FALSE(has_credits(c.again(6)));

    // selecting the PN frames again changes no state: the next new frame still has no credits
    c.again(2);
    c.again(3);
    EXPECT_TRUE(has_credits(c.again(4)));
    EXPECT_FALSE(has_credits(c.call("btrfcomm", kUihPf)));
}

// ---- multiplexer control commands --------------------------------------------------------

TEST(BtrfcommMcc, ParameterNegotiation)
{
    Capture c;
    Decoded d = c.call("btrfcomm", "03 ef 15 83 11 02 f0 07 0a 7f 00 03 07 aa", 0);
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "<- UIH, DLCI = 0, DLC parameter negotiation (PN)");
    EXPECT_EQ(d.find("btrfcomm")->text, "Bluetooth RFCOMM Packet: UIH, DLCI = 0, DLC parameter negotiation (PN)");
    std::vector<std::string> want = {
        "Address: E/A flag: 1, C/R flag: 1, DLCI: 0",
        "EA Flag: Last field octet (0x1)",
        "C/R Flag: Command (0x1)",
        "DLCI: 0x00",
        "Control: Frame type: Unnumbered Information with Header check (UIH) (0xef), P/F flag: 0",
        "P/F flag: 0x0",
        "Frame type: Unnumbered Information with Header check (UIH) (0xef)",
        "Payload length: 10",
        "Multiplexer Control Command: DLC parameter negotiation (PN)",
        "Type: DLC parameter negotiation (PN) (0x20), C/R flag = 1, E/A flag = 1",
        "Command Type: DLC parameter negotiation (PN) (0x20)",
        "C/R Flag: Command (0x1)",
        "EA Flag: Last field octet (0x1)",
        "Length: 8",
        "DLCI: 0x2",
        "I1-I4: 0x0, C1-C4: 0xf",
        "Type of frame: use UIH Frames (0x0)",
        "Convergence layer: support of credit based flow control scheme (req) (0xf)",
        "Priority: 0x7",
        "Acknowledgement timer (T1): 1000 ms",
        "Maximum frame size (N1): 127",
        "Max. number of retransmissions (N2): 3",
        "Error recovery mode: 0x7",
        "Initial credits: 7",
        "Frame Check Sequence: 0xaa",
    };
    EXPECT_EQ(rfcomm_texts(d), want);

    const Item* cmd = d.text_starting("Multiplexer Control Command");
    EXPECT_EQ(cmd->offset, 3);
    EXPECT_EQ(cmd->length, 10);
    EXPECT_EQ(d.with_text("Maximum frame size (N1): 127")->length, 2);
    EXPECT_EQ(d.find("btrfcomm.fcs")->offset, 13);

    // the response side, a DLCI above 9 (shown with its decimal digits after 0x) and a
    // little-endian N1
    d = c.call("btrfcomm", "01 ef 15 81 11 0a e0 3f 1e 00 04 05 fb aa");
    EXPECT_NE(d.with_text("Type: DLC parameter negotiation (PN) (0x20), C/R flag = 0, E/A flag = 1"), nullptr);
    EXPECT_NE(d.with_text("C/R Flag: Response (0x0)"), nullptr);
    EXPECT_NE(d.with_text("DLCI: 0x10"), nullptr);
    EXPECT_NE(d.with_text("Convergence layer: support of credit based flow control scheme (resp) (0xe)"), nullptr);
    EXPECT_NE(d.with_text("Priority: 0x63"), nullptr);
    EXPECT_NE(d.with_text("Acknowledgement timer (T1): 3000 ms"), nullptr);
    EXPECT_NE(d.with_text("Maximum frame size (N1): 1024"), nullptr);
    EXPECT_NE(d.with_text("Max. number of retransmissions (N2): 5"), nullptr);
    EXPECT_NE(d.with_text("Error recovery mode: 0x3"), nullptr);
}

TEST(BtrfcommMcc, PnIsDecodedOverEightBytesWhateverItsLength)
{
    Capture c;
    // length field says 2; the PN value is still read over 8 bytes and the FCS stays where the frame length puts it
    Decoded d = c.call("btrfcomm", "03 ef 15 83 05 07 f0 07 0a 7f 00 03 07 aa");
    EXPECT_EQ(d.status, "ok");
    EXPECT_NE(d.with_text("Length: 2"), nullptr);
    EXPECT_NE(d.with_text("Error recovery mode: 0x7"), nullptr);
    EXPECT_EQ(d.text_starting("Multiplexer Control Command")->length, 4);
    EXPECT_EQ(d.find("btrfcomm.fcs")->offset, 13);

    // a PN cut short ends the frame and leaves the credit state alone
    d = c.call("btrfcomm", "03 ef 0b 83 11 02 f0 07");
    EXPECT_EQ(d.status, "malformed");
    c.call("btrfcomm", pn(2, 0, 14));
    EXPECT_FALSE(has_credits(c.call("btrfcomm", kUihPf)));
}

TEST(BtrfcommMcc, ModemStatus)
{
    Capture c;
    Decoded d = c.call("btrfcomm", "03 ef 09 e3 05 0b 8d aa");
    EXPECT_EQ(d.info, "-> UIH, DLCI = 0, Modem Status Command (MSC)");
    std::vector<std::string> want = {
        "Multiplexer Control Command: Modem Status Command (MSC)",
        "Type: Modem Status Command (MSC) (0x38), C/R flag = 1, E/A flag = 1",
        "Command Type: Modem Status Command (MSC) (0x38)",
        "C/R Flag: Command (0x1)",
        "EA Flag: Last field octet (0x1)",
        "Length: 2",
        "DLCI: 0x2",
        "V.24 Signals: FC = 0, RTC = 1, RTR = 1, IC = 0, DV = 1",
        "Flow Control (FC): 0x0",
        "Ready To Communicate (RTC): 0x1",
        "Ready To Receive (RTR): 0x1",
        "Incoming Call Indicator (IC): 0x0",
        "Data Valid (DV): 0x1",
    };
    std::vector<std::string> got = rfcomm_texts(d);
    ASSERT_GE(got.size(), 8u + want.size());
    EXPECT_EQ(std::vector<std::string>(got.begin() + 8, got.begin() + 8 + long(want.size())), want);
    EXPECT_EQ(got.back(), "Frame Check Sequence: 0xaa");
    EXPECT_EQ(got.size(), 8u + want.size() + 1);
    EXPECT_EQ(d.text_starting("Multiplexer Control Command")->length, 4);

    // with break signals
    d = c.call("btrfcomm", "03 ef 0b e3 07 0b 42 03 aa");
    EXPECT_NE(d.with_text("V.24 Signals: FC = 1, RTC = 0, RTR = 0, IC = 1, DV = 0"), nullptr);
    ASSERT_NE(d.with_text("Break bits B1-B3: 0x1"), nullptr);
    EXPECT_EQ(d.with_text("Break bits B1-B3: 0x1")->offset, 7);
    ASSERT_NE(d.find("btrfcomm.msc.bl"), nullptr);
    EXPECT_EQ(d.find("btrfcomm.msc.bl")->text, "Length of break in units of 200ms: 0");
    d = c.call("btrfcomm", "03 ef 0b e1 07 0b 8d 5e aa");
    EXPECT_NE(d.with_text("C/R Flag: Response (0x0)"), nullptr);
    EXPECT_NE(d.with_text("Break bits B1-B3: 0x7"), nullptr);
    EXPECT_EQ(d.find("btrfcomm.msc.bl")->number, 5);

    // a length that is neither 2 nor 3: no break items
    d = c.call("btrfcomm", "03 ef 0d e3 09 0b 8d 03 00 aa");
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.text_starting("Break bits"), nullptr);
}

TEST(BtrfcommMcc, CommandsWithoutDecodedValues)
{
    struct Case {
        const char* info;
        const char* name;
        int type;
        int cr;
        int length;
    } cases[] = {
        {"23 09 01 02 03 04", "Test Command (Test)", 0x08, 1, 4},
        {"a3 01", "Flow Control On Command (FCon)", 0x28, 1, 0},
        {"61 01", "Flow Control Off Command (FCoff)", 0x18, 0, 0},
        {"11 03 23", "Non Supported Command Response (NSC)", 0x04, 0, 1},
        {"ff 03 00", "Unknown", 0x3f, 1, 1},
        // type 0 is named like any unlisted type, but adds nothing to the summary
        {"03 01", "Unknown", 0x00, 1, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Capture c;
        Bytes info = hex(k.info);
        Decoded d = c.call("btrfcomm", rfcomm(0, 1, UIH, info));
        EXPECT_EQ(d.status, "ok");
        std::string summary = k.type != 0 ? std::string("UIH, DLCI = 0, ") + k.name : "UIH, DLCI = 0";
        EXPECT_EQ(d.info, "-> " + summary);
        EXPECT_EQ(d.find("btrfcomm")->text, "Bluetooth RFCOMM Packet: " + summary);
        const Item* cmd = d.text_starting("Multiplexer Control Command");
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->text, std::string("Multiplexer Control Command: ") + k.name);
        EXPECT_EQ(cmd->length, 2 + k.length);
        char type_text[160];
        snprintf(type_text, sizeof type_text, "Type: %s (0x%x), C/R flag = %d, E/A flag = 1", k.name, k.type, k.cr);
        std::vector<const Item*> children = d.children(cmd);
        ASSERT_EQ(children.size(), 2u);
        EXPECT_EQ(children[0]->text, type_text);
        EXPECT_EQ(children[1]->text, "Length: " + std::to_string(k.length));
        EXPECT_EQ(d.find("btrfcomm.mcc.cmd")->number, k.type);
        EXPECT_EQ(d.find("btrfcomm.fcs")->offset, 3 + int(info.size()));
        // command bytes never go to "data"
        EXPECT_EQ(top_level(d, "data"), nullptr);
    }
}

TEST(BtrfcommMcc, FirstCommandOfAnyFrameOnTheControlChannel)
{
    Capture c;
    // two MSCs in one information field: the first is shown, the second not at all
    Decoded d = c.call("btrfcomm", "03 ef 11 e3 05 0b 8d e3 05 13 02 aa");
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> UIH, DLCI = 0, Modem Status Command (MSC)");
    EXPECT_EQ(d.all("btrfcomm.msc.dv").size(), 1u);
    EXPECT_NE(d.with_text("DLCI: 0x2"), nullptr);
    EXPECT_EQ(d.with_text("DLCI: 0x4"), nullptr);
    EXPECT_EQ(d.text_starting("Multiplexer Control Command")->length, 4);
    EXPECT_EQ(d.find("btrfcomm.fcs")->offset, 11);
    EXPECT_EQ(top_level(d, "data"), nullptr);

    // whatever the frame type, information on DLCI 0 is a command and is never handed on
    d = c.call("btrfcomm", rfcomm(0, 0, DM, hex("e1 05 0b 8d")));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> DM, DLCI = 0, Modem Status Command (MSC)");
    EXPECT_NE(d.with_text("V.24 Signals: FC = 0, RTC = 1, RTR = 1, IC = 0, DV = 1"), nullptr);
    EXPECT_EQ(top_level(d, "data"), nullptr);
    // a PN in a SABM still counts for the credit state
    c.call("btrfcomm", rfcomm(0, 1, 0x3F, hex("83 11 02 f0 07 0a 7f 00 03 07")));
    c.call("btrfcomm", pn(2, 0, 14));
    EXPECT_TRUE(has_credits(c.call("btrfcomm", kUihPf)));
}

TEST(BtrfcommMcc, ExtendedTypeAndLengthFields)
{
    Capture c;
    // a two-byte type field (the first byte alone gives the type) and a two-byte length, 136
    Bytes info = hex("82 01 10 03");
    info.insert(info.end(), 128, 0x00);
    Decoded d = c.call("btrfcomm", rfcomm(0, 1, UIH, info));
    EXPECT_EQ(d.status, "ok");
    EXPECT_NE(d.with_text("Type: DLC parameter negotiation (PN) (0x20), C/R flag = 1, E/A flag = 0"), nullptr);
    EXPECT_EQ(d.find("btrfcomm.mcc.cmd")->length, 2);
    EXPECT_EQ(d.find("btrfcomm.mcc.ea")->text, "EA Flag: More field octets following (0x0)");
    const Item* len = d.text_starting("Length: ");
    ASSERT_NE(len, nullptr);
    EXPECT_EQ(len->text, "Length: 136");
    EXPECT_EQ(len->offset, 6);
    EXPECT_EQ(len->length, 2);
    EXPECT_NE(d.with_text("DLCI: 0x0"), nullptr);

    // fields far longer than 32 bits: the value keeps what fits, the decoding goes on
    info = hex("e2 fe fe fe fe fe fe fe 03 fe fe fe fe fe ff 0b 8d");
    d = c.call("btrfcomm", rfcomm(0, 1, UIH, info));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.find("btrfcomm.mcc.cmd")->length, 9);
    EXPECT_NE(d.with_text("Type: Modem Status Command (MSC) (0x38), C/R flag = 1, E/A flag = 0"), nullptr);
    EXPECT_EQ(d.text_starting("Length: ")->length, 6);
    EXPECT_NE(d.with_text("V.24 Signals: FC = 0, RTC = 1, RTR = 1, IC = 0, DV = 1"), nullptr);

    // a type field without an end runs into the end of the buffer
    d = c.call("btrfcomm", "03 ef 07 80 80 80");
    EXPECT_EQ(d.status, "malformed");
    EXPECT_NE(d.text_starting("Multiplexer Control Command"), nullptr);
}

// ---- PPP frames from the byte stream --------------------------------------------------

TEST(BtrfcommPpp, OneFrameInOneUih)
{
    Capture c;
    Decoded d = c.call("btrfcomm", uih(2, 1, "7e ff 03 c0 21 7e"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> UIH, DLCI = 2");
    ASSERT_EQ(d.sources.size(), 2u);
    EXPECT_EQ(d.sources[1].name, "Reassembled PPP frame");
    EXPECT_EQ(to_hex(d.sources[1].bytes), "ff03c021");
    const Item* ppp = top_level(d, "ppp");
    ASSERT_NE(ppp, nullptr);
    EXPECT_EQ(ppp->source, 1);
    EXPECT_EQ(ppp->length, 4);
    EXPECT_EQ(top_level(d, "data"), nullptr);
}

TEST(BtrfcommPpp, StreamCutting)
{
    struct Step {
        int dlci;
        int cr;
        const char* info;
        std::vector<std::string> frames; // none: the information goes to "data"
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"split over two UIH frames", {{2, 1, "7e ff 03", {}}, {2, 1, "c0 21 7e", {"ff03c021"}}}},
        {"the other C/R bit feeds the other stream",
         {{2, 1, "7e ff 03 c0 21", {}}, {2, 0, "80 21 7e", {"8021"}}, {2, 1, "7e", {"ff03c021"}}}},
        {"streams of different DLCIs", {{2, 1, "7e 41", {}}, {3, 1, "43 7e", {"43"}}, {2, 1, "7e", {"41"}}}},
        {"escaped flag and escape", {{2, 1, "7e 7d 5e 41 7d 5d 7e", {"7e417d"}}}},
        {"other escaped bytes", {{2, 1, "7e 7d 20 7d 23 7e", {"0003"}}}},
        {"escape split across frames", {{2, 1, "7e 41 7d", {}}, {2, 1, "5e 7e", {"417e"}}}},
        {"escape then flag ends the frame", {{2, 1, "7e 41 7d 7e 43 7e", {"41", "43"}}}},
        {"escape kept over a flag that closes nothing", {{2, 1, "7d 7e 41 7e", {"61"}}}},
        {"flags only", {{2, 1, "7e 7e 7e", {}}, {2, 1, "41 7e", {"41"}}}},
        {"two frames in one payload", {{2, 1, "7e 41 7e 7e 42 43 7e", {"41", "4243"}}}},
        {"bytes before the first flag", {{2, 1, "41 42 7e", {"4142"}}}},
        {"three frames, the first begun earlier",
         {{2, 1, "7e 01", {}}, {2, 1, "02 7e 03 7e 05 7e 07", {"0102", "03", "05"}}, {2, 1, "7e", {"07"}}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Capture c;
        int n = 0;
        for (const auto& s : k.steps) {
            SCOPED_TRACE(++n);
            Bytes info = hex(s.info);
            Decoded d = c.call("btrfcomm", rfcomm(s.dlci, s.cr, UIH, info));
            EXPECT_EQ(d.status, "ok");
            EXPECT_EQ(ppp_frames(d), s.frames);
            EXPECT_EQ(d.all("ppp").size(), s.frames.size());
            const Item* data = top_level(d, "data");
            if (s.frames.empty()) {
                ASSERT_NE(data, nullptr);
                EXPECT_EQ(data->length, int(info.size()));
            } else {
                EXPECT_EQ(data, nullptr);
            }
        }
    }
}

// A run of plain bytes is copied at once: a flag or an escape is found at
// every place of a run, first and last included.
TEST(BtrfcommPpp, FlagOrEscapeAtEveryPlaceOfALongRun)
{
    const size_t run = 40; // long enough for two blocks of sixteen and a tail
    auto plain = [](size_t n) {
        std::string s;
        while (n-- > 0)
            s += "41";
        return s;
    };
    for (size_t at = 0; at < run; ++at) {
        for (guint8 special : {guint8(0x7E), guint8(0x7D)}) {
            SCOPED_TRACE(testing::Message() << "byte " << at << " is " << int(special));
            Bytes info(run + 2, 0x41);
            info.front() = info.back() = 0x7E;
            info[1 + at] = special;
            std::vector<std::string> want;
            if (special == 0x7E) {
                for (size_t n : {at, run - at - 1})
                    if (n)
                        want.push_back(plain(n));
            } else {
                // the byte after the escape is taken with bit 5 flipped: 0x41 gives 0x61;
                // an escape just before the closing flag is dropped
                std::string frame = plain(at) + (at + 1 < run ? "61" + plain(run - at - 2) : "");
                if (!frame.empty())
                    want.push_back(frame);
            }
            Capture c;
            EXPECT_EQ(ppp_frames(c.call("btrfcomm", rfcomm(2, 1, UIH, info))), want);
        }
    }
}

TEST(BtrfcommPpp, LaterPassesShowTheSameFrames)
{
    Capture c;
    // first pass without a tree, as when a capture is read
    c.call("btrfcomm", uih(2, 1, "7e 41 42"), 1, false);    // 1
    c.call("btrfcomm", uih(2, 1, "43 7e 44"), 1, false);    // 2
    c.call("btrfcomm", uih(2, 1, "45 7e 49 7e"), 1, false); // 3

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Decoded d = c.again(1);
        EXPECT_TRUE(ppp_frames(d).empty());
        EXPECT_NE(top_level(d, "data"), nullptr);
        d = c.again(2);
        EXPECT_EQ(ppp_frames(d), std::vector<std::string>{"414243"});
        EXPECT_EQ(top_level(d, "data"), nullptr);
        d = c.again(3);
        EXPECT_EQ(ppp_frames(d), (std::vector<std::string>{"4445", "49"}));
        EXPECT_EQ(d.all("ppp").size(), 2u);
    }
    // the later passes fed nothing: the stream continues where the first pass left it
    EXPECT_EQ(ppp_frames(c.call("btrfcomm", uih(2, 1, "47 7e"))), std::vector<std::string>{"47"});
}

// The stream buffer holds 65536 bytes of one frame.  A longer frame is dropped and the stream
// takes up again at the next flag.
TEST(BtrfcommPpp, OverLongFrameIsDroppedAndTheStreamRecovers)
{
    auto feed = [](Capture& c, size_t count) {
        while (count > 0) {
            size_t n = count < 32767 ? count : 32767;
            Decoded d = c.call("btrfcomm", rfcomm(2, 1, UIH, Bytes(n, 0x41)));
            EXPECT_EQ(d.status, "ok");
            EXPECT_TRUE(ppp_frames(d).empty());
            count -= n;
        }
    };

    {
        SCOPED_TRACE("a frame that just fits");
        Capture c;
        feed(c, 65536);
        Decoded d = c.call("btrfcomm", uih(2, 1, "7e"));
        ASSERT_EQ(ppp_frames(d).size(), 1u);
        EXPECT_EQ(d.sources[1].bytes.size(), 65536u);
    }
    {
        SCOPED_TRACE("one byte too many, then a PPP session");
        Capture c;
        feed(c, 65537);
        Decoded d = c.call("btrfcomm", uih(2, 1, "42 43 7e ff 03 c0 21 7e"));
        EXPECT_EQ(ppp_frames(d), std::vector<std::string>{"ff03c021"});
        d = c.call("btrfcomm", uih(2, 1, "ff 03 80 21 7e"));
        EXPECT_EQ(ppp_frames(d), std::vector<std::string>{"ff038021"});
        // the other direction was never affected
        d = c.call("btrfcomm", uih(2, 0, "7e 45 7e"));
        EXPECT_EQ(ppp_frames(d), std::vector<std::string>{"45"});
    }
    {
        SCOPED_TRACE("64 KiB of serial data with escapes");
        Capture c;
        Bytes escaped;
        for (int i = 0; i < 32767 / 2; ++i) {
            escaped.push_back(0x7D);
            escaped.push_back(0x5D);
        }
        for (int i = 0; i < 5; ++i)
            c.call("btrfcomm", rfcomm(2, 1, UIH, escaped));
        Decoded d = c.call("btrfcomm", uih(2, 1, "7e c0 21 7e"));
        EXPECT_EQ(ppp_frames(d), std::vector<std::string>{"c021"});
    }
}

// ---- readings ---------------------------------------------------------------------------

TEST(BtrfcommReading, ReadingAgainGivesTheFirstReadingsResults)
{
    const std::vector<Bytes> capture = {
        hex(kUihPf),              // credits only after the PN exchange below
        uih(2, 1, "7e 41"),       // a PPP frame begun
        pn(2, 1, 15),
        pn(2, 0, 14),
        hex(kUihPf),
        uih(2, 1, "42 7e 43 44"), // a frame closed, another left open
        uih(5, 0, "7e 45 46"),    // left open at the end of the reading
    };

    Capture c;
    std::vector<Decoded> first;
    for (const auto& b : capture)
        first.push_back(c.call("btrfcomm", b));
    EXPECT_FALSE(has_credits(first[0]));
    EXPECT_TRUE(has_credits(first[4]));
    EXPECT_EQ(ppp_frames(first[1]), (std::vector<std::string>{"0741"}));
    EXPECT_EQ(ppp_frames(first[5]), (std::vector<std::string>{"41414242"}));

    for (int reading = 2; reading <= 3; ++reading) {
        SCOPED_TRACE(reading);
        c.reread();
        for (size_t i = 0; i < capture.size(); ++i) {
            SCOPED_TRACE(i + 1);
            Decoded d = c.call("btrfcomm", capture[i]);
            EXPECT_EQ(d.info, first[i].info);
            EXPECT_EQ(d.tree, first[i].tree);
            EXPECT_EQ(ppp_frames(d), ppp_frames(first[i]));
        }
        // and later passes of the new reading show what its own first pass found
        EXPECT_TRUE(has_credits(c.again(5)));
        EXPECT_EQ(ppp_frames(c.again(6)), ppp_frames(first[5]));
    }
}

// ---- through the whole chain ------------------------------------------------------------

// Capture header, ACL, L2CAP on a channel opened for PSM 3, RFCOMM.  The outgoing side's
// Connection Request names local CID 0x0042, the response remote CID 0x0043; outgoing
// frames go to 0x0043, incoming ones arrive on 0x0042.
TEST(BtrfcommChain, SessionOverL2cap)
{
    Capture c;
    if (find_dissector("btl2cap") == nullptr || find_dissector("btacl") == nullptr)
        GTEST_SKIP() << "the ACL and L2CAP decoders are not part of this build";

    c.hci("82 2a 20 0c 00 08 00 01 00 02 07 04 00 03 00 42 00");                   // 1 Connection Request, PSM 3
    c.hci("02 2a 20 10 00 0c 00 01 00 03 07 08 00 43 00 42 00 00 00 00 00");       // 2 Connection Response
    Decoded d = c.hci("82 2a 20 08 00 04 00 43 00 03 3f 01 1c");                   // 3 SABM
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.protocol, "RFCOMM");
    EXPECT_EQ(d.info, "<- SABM, DLCI = 0");
    ASSERT_NE(top_level(d, "btrfcomm"), nullptr);
    EXPECT_EQ(top_level(d, "btrfcomm")->offset, 23); // Ethernet 14, capture header 1, ACL 4, L2CAP 4
    EXPECT_NE(top_level(d, "btl2cap"), nullptr);

    d = c.hci("82 2a 20 12 00 0e 00 43 00 03 ef 15 83 11 06 f0 07 00 7f 00 00 07 70"); // 4 PN command
    EXPECT_EQ(d.info, "<- UIH, DLCI = 0, DLC parameter negotiation (PN)");
    d = c.hci("02 2a 20 12 00 0e 00 42 00 01 ef 15 81 11 06 e0 07 00 7f 00 00 07 aa"); // 5 PN response
    EXPECT_EQ(d.info, "-> UIH, DLCI = 0, DLC parameter negotiation (PN)");
    d = c.hci("02 2a 20 0c 00 08 00 42 00 01 ef 09 e3 05 1b 8d aa");                  // 6 MSC
    EXPECT_EQ(d.info, "-> UIH, DLCI = 0, Modem Status Command (MSC)");
    EXPECT_NE(d.with_text("V.24 Signals: FC = 0, RTC = 1, RTR = 1, IC = 0, DV = 1"), nullptr);

    d = c.hci("02 2a 20 0f 00 0b 00 42 00 19 ff 0d 10 0d 0a 4f 4b 0d 0a 49");         // 7 UIH with credits
    EXPECT_EQ(d.info, "-> UIH, DLCI = 6");
    ASSERT_TRUE(has_credits(d));
    EXPECT_EQ(d.find("btrfcomm.credits")->number, 16);
    EXPECT_EQ(d.find("btrfcomm.fcs")->number, 0x49);
    ASSERT_NE(top_level(d, "data"), nullptr);
    EXPECT_EQ(top_level(d, "data")->length, 6);

    // a PPP frame over two UIH frames, its escape split between them
    d = c.hci("82 2a 20 11 00 0d 00 43 00 1b ef 13 7e ff 7d 23 c0 21 7d 21 7d 8f");   // 8
    EXPECT_TRUE(ppp_frames(d).empty());
    EXPECT_EQ(top_level(d, "data")->length, 9);
    d = c.hci("82 2a 20 1a 00 16 00 43 00 1b ef 25 21 7d 20 7d 2a 7d 25 7d 26 7d 32 34 56 78 79 7d 20 7e 8f"); // 9
    EXPECT_EQ(ppp_frames(d), std::vector<std::string>{"ff03c0210101000a0506123456787900"});
    EXPECT_NE(top_level(d, "ppp"), nullptr);
    EXPECT_EQ(top_level(d, "data"), nullptr);

    // an RFCOMM frame in an L2CAP frame of two ACL fragments
    d = c.hci("82 2a 20 06 00 07 00 43 00 1b ef");                                    // 10
    EXPECT_EQ(top_level(d, "btrfcomm"), nullptr);
    d = c.hci("82 2a 10 05 00 07 7e 45 7e 5a");                                       // 11
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "<- UIH, DLCI = 6");
    std::vector<std::string> names;
    for (const auto& s : d.sources)
        names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Frame", "Reassembled L2CAP", "Reassembled PPP frame"}));
    EXPECT_EQ(ppp_frames(d), std::vector<std::string>{"45"});

    // selected again, every frame shows what its first pass found
    EXPECT_TRUE(has_credits(c.again(7)));
    EXPECT_TRUE(ppp_frames(c.again(8)).empty());
    EXPECT_EQ(ppp_frames(c.again(9)), std::vector<std::string>{"ff03c0210101000a0506123456787900"});
    EXPECT_EQ(ppp_frames(c.again(11)), std::vector<std::string>{"45"});
}
