// SMP: every code with its fields, the pairing method from both sides'
// parameters (the table, and on the Pairing Response of a capture, first
// pass only and bounded), the identity address the right way round, and
// malformed PDUs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packet-btsmp.h"
#include "tests/support/harness.h"
#include "tests/support/l2cap_frames.h"

using namespace btd::test;

namespace {

// The items below the protocol item, the code's own item left out.
std::string subtree(const Decoded& d)
{
    // The code's item is dropped because EveryCodeWithEveryField checks it by number. The tables
    // can then list just the fields that follow the code byte.
    return d.item_lines(d.find("btsmp"), "btsmp.opcode");
}

// The expected tree has one line per item: label and value, the filter name in angle brackets,
// then @offset+length. Offsets count from the code byte at 0, so the first field sits at @1. Two
// leading spaces mark a child item, and each line ends in a newline, the last one too.
struct PduCase {
    const char* pdu;
    const char* info; // after the arrow
    const char* tree;
};

// Byte order differs between fields. The EDIV is little endian, so 34 12 reads 0x1234, and the
// address is shown reversed, while keys, random values and Rand stay in wire order. Flag bytes
// split into bits: AuthReq 0x2d is 0x01 bonding, 0x04 MITM, 0x08 Secure Connections and 0x20 CT2,
// with the keypress bit 0x10 clear. An unknown code such as 0x0f still decodes as ok, and its
// remaining bytes become unexpected data.
const PduCase kPdus[] = {
        {"01 04 00 2d 10 0f 0f",
         "Pairing Request",
         "IO Capability: KeyboardDisplay (0x04) <btsmp.io_capability> @1+1\n"
         "OOB Data Flag: OOB Authentication data not present (0x00) <btsmp.oob_data_flag> @2+1\n"
         "AuthReq: 0x2d <btsmp.authreq> @3+1\n"
         "  Bonding Flags: Bonding (0x1) <btsmp.bonding_flags> @3+1\n"
         "  MITM: True <btsmp.mitm_flag> @3+1\n"
         "  Secure Connections: True <btsmp.sc_flag> @3+1\n"
         "  Keypress: False <btsmp.keypress_flag> @3+1\n"
         "  CT2: True <btsmp.ct2_flag> @3+1\n"
         "  Reserved: 0x0 <btsmp.authreq_reserved> @3+1\n"
         "Maximum Encryption Key Size: 16 <btsmp.max_enc_key_size> @4+1\n"
         "Initiator Key Distribution: 0x0f <btsmp.initiator_key_distribution> @5+1\n"
         "  EncKey: True <btsmp.key_dist_enc> @5+1\n"
         "  IdKey: True <btsmp.key_dist_id> @5+1\n"
         "  SignKey: True <btsmp.key_dist_sign> @5+1\n"
         "  LinkKey: True <btsmp.key_dist_link> @5+1\n"
         "  Reserved: 0x0 <btsmp.key_dist_reserved> @5+1\n"
         "Responder Key Distribution: 0x0f <btsmp.responder_key_distribution> @6+1\n"
         "  EncKey: True <btsmp.key_dist_enc> @6+1\n"
         "  IdKey: True <btsmp.key_dist_id> @6+1\n"
         "  SignKey: True <btsmp.key_dist_sign> @6+1\n"
         "  LinkKey: True <btsmp.key_dist_link> @6+1\n"
         "  Reserved: 0x0 <btsmp.key_dist_reserved> @6+1\n"},
        {"02 03 00 01 10 07 07",
         "Pairing Response",
         "IO Capability: NoInputNoOutput (0x03) <btsmp.io_capability> @1+1\n"
         "OOB Data Flag: OOB Authentication data not present (0x00) <btsmp.oob_data_flag> @2+1\n"
         "AuthReq: 0x01 <btsmp.authreq> @3+1\n"
         "  Bonding Flags: Bonding (0x1) <btsmp.bonding_flags> @3+1\n"
         "  MITM: False <btsmp.mitm_flag> @3+1\n"
         "  Secure Connections: False <btsmp.sc_flag> @3+1\n"
         "  Keypress: False <btsmp.keypress_flag> @3+1\n"
         "  CT2: False <btsmp.ct2_flag> @3+1\n"
         "  Reserved: 0x0 <btsmp.authreq_reserved> @3+1\n"
         "Maximum Encryption Key Size: 16 <btsmp.max_enc_key_size> @4+1\n"
         "Initiator Key Distribution: 0x07 <btsmp.initiator_key_distribution> @5+1\n"
         "  EncKey: True <btsmp.key_dist_enc> @5+1\n"
         "  IdKey: True <btsmp.key_dist_id> @5+1\n"
         "  SignKey: True <btsmp.key_dist_sign> @5+1\n"
         "  LinkKey: False <btsmp.key_dist_link> @5+1\n"
         "  Reserved: 0x0 <btsmp.key_dist_reserved> @5+1\n"
         "Responder Key Distribution: 0x07 <btsmp.responder_key_distribution> @6+1\n"
         "  EncKey: True <btsmp.key_dist_enc> @6+1\n"
         "  IdKey: True <btsmp.key_dist_id> @6+1\n"
         "  SignKey: True <btsmp.key_dist_sign> @6+1\n"
         "  LinkKey: False <btsmp.key_dist_link> @6+1\n"
         "  Reserved: 0x0 <btsmp.key_dist_reserved> @6+1\n"},
        {"03 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f",
         "Pairing Confirm",
         "Confirm Value: 000102030405060708090a0b0c0d0e0f <btsmp.cfm_value> @1+16\n"},
        {"04 ff 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f",
         "Pairing Random",
         "Random Value: ff0102030405060708090a0b0c0d0e0f <btsmp.random_value> @1+16\n"},
        {"05 04",
         "Pairing Failed: Confirm Value Failed",
         "Reason: Confirm Value Failed (0x04) <btsmp.reason> @1+1\n"},
        {"06 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f",
         "Encryption Information",
         "Long Term Key: 000102030405060708090a0b0c0d0e0f <btsmp.long_term_key> @1+16\n"},
        {"07 34 12 01 02 03 04 05 06 07 08",
         "Central Identification",
         "EDIV: 0x1234 <btsmp.ediv> @1+2\n"
         "Rand: 0102030405060708 <btsmp.rand> @3+8\n"},
        {"08 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f",
         "Identity Information",
         "Identity Resolving Key: 000102030405060708090a0b0c0d0e0f <btsmp.id_resolving_key> @1+16\n"},
        {"09 01 66 55 44 33 22 c1",
         "Identity Address Information",
         "Address Type: Random Static Device Address (0x01) <btsmp.address_type> @1+1\n"
         "BD_ADDR: c1:22:33:44:55:66 <btsmp.bd_addr> @2+6\n"},
        {"0a 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f",
         "Signing Information",
         "Signature Key: 000102030405060708090a0b0c0d0e0f <btsmp.signature_key> @1+16\n"},
        {"0b 0d",
         "Security Request",
         "AuthReq: 0x0d <btsmp.authreq> @1+1\n"
         "  Bonding Flags: Bonding (0x1) <btsmp.bonding_flags> @1+1\n"
         "  MITM: True <btsmp.mitm_flag> @1+1\n"
         "  Secure Connections: True <btsmp.sc_flag> @1+1\n"
         "  Keypress: False <btsmp.keypress_flag> @1+1\n"
         "  CT2: False <btsmp.ct2_flag> @1+1\n"
         "  Reserved: 0x0 <btsmp.authreq_reserved> @1+1\n"},
        {"0d 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f",
         "Pairing DHKey Check",
         "DHKey Check: 000102030405060708090a0b0c0d0e0f <btsmp.dhkey_check> @1+16\n"},
        {"0e 01",
         "Pairing Keypress Notification: Passkey digit entered",
         "Notification Type: Passkey digit entered (0x01) <btsmp.notification_type> @1+1\n"},
        {"0f 00",
         "Unknown Code 0x0f",
         "Unexpected Data: 00 <btsmp.unexpected_data> @1+1\n"},
    {"0c 0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20"
     "a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebfc0",
     "Pairing Public Key",
     "Public Key X: 0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20 <btsmp.public_key_x> @1+32\n"
     "Public Key Y: a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebfc0 <btsmp.public_key_y> @33+32\n"},
};

TEST(BtsmpPdu, EveryCodeWithEveryField)
{
    for (const PduCase& c : kPdus) {
        SCOPED_TRACE(c.pdu);
        // A new capture for every row keeps the Pairing Request row from leaving a request behind
        // for the Pairing Response row, which expects plain info and no method item.
        Capture cap;
        Decoded d = cap.call("btsmp", c.pdu, 1);
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.protocol, "SMP");
        // The arrow is added here so that the table holds the text alone.
        EXPECT_EQ(d.info, std::string("-> ") + c.info);
        EXPECT_EQ(subtree(d), c.tree);
        // This has to be an ASSERT, since the next line dereferences the item.
        ASSERT_NE(d.find("btsmp.opcode"), nullptr);
        // The expected code is taken from the row's own first byte, so the number is checked for
        // the unknown code 0x0f as well.
        EXPECT_EQ(d.find("btsmp.opcode")->number, hex(c.pdu)[0]);
    }
}

TEST(BtsmpPdu, TruncatedAndOverLong)
{
    // The two kinds of wrong length end differently. Too few bytes for the fields make the PDU
    // malformed, with no unexpected data item. Too many leave it ok, and the surplus is shown: in
    // 0b 01 02 03 the AuthReq takes 01, and 02 03 appears as "Unexpected Data: 0203".
    struct {
        const char* what;
        const char* pdu;
        const char* status;
        const char* unexpected; // text of the unexpected data item; null: none
    } cases[] = {
        {"Pairing Request cut in the AuthReq", "01 04 00", "malformed", nullptr},
        {"Pairing Confirm of 15 bytes", "03 000102030405060708090a0b0c0d0e", "malformed", nullptr},
        {"Identity Address Information without its last byte", "09 00 01 02 03 04 05", "malformed", nullptr},
        {"Pairing Public Key without Y", "0c 0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20",
         "malformed", nullptr},
        {"Pairing Failed with a byte too many", "05 08 00", "ok", "Unexpected Data: 00"},
        {"Security Request with two bytes too many", "0b 01 02 03", "ok", "Unexpected Data: 0203"},
        {"the code alone", "0e", "malformed", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Capture cap;
        Decoded d = cap.call("btsmp", c.pdu, 1);
        EXPECT_EQ(d.status, c.status);
        const Item* u = d.find("btsmp.unexpected_data");
        // A null expectation means the item must be absent, so a cut PDU may not show its leftover
        // bytes as unexpected data.
        if (c.unexpected) {
            ASSERT_NE(u, nullptr) << d.tree;
            EXPECT_EQ(u->text, c.unexpected);
        } else {
            EXPECT_EQ(u, nullptr) << d.tree;
        }
    }
}

// ---- the pairing method ----------------------------------------------------------------

enum Io : uint8_t { DisplayOnly, DisplayYesNo, KeyboardOnly, NoInputNoOutput, KeyboardDisplay };
// These are AuthReq bits, so a side that wants both MITM protection and Secure Connections passes
// 0x04 | 0x08 = 0x0c. The enumerators above have to keep their order, because their values 0 to 4
// are passed as the IO capability itself. The 7 in the last row of the table below lies outside
// that range.
constexpr uint8_t kMitm = 0x04, kSc = 0x08, kBond = 0x01;

// Calls the method function directly, without any capture. The rows fix which input wins: out of
// band data decides even when neither side asks for MITM, a missing MITM request on both sides
// gives Just Works whatever the capabilities, and otherwise the pair of IO capabilities selects
// the method.
TEST(BtsmpMethod, FromBothSidesCapabilitiesAndFlags)
{
    struct {
        const char* what;
        // The initiator's three values come first, in the order of the function's parameters.
        // Swapping the sides would change who displays: a keyboard initiator with a yes/no display
        // responder expects SMP_RESPONDER_DISPLAYS.
        uint8_t init_io, init_oob, init_auth, resp_io, resp_oob, resp_auth;
        // The passkey role has a value just for passkey entry; the rows with another method expect
        // SMP_PASSKEY_NONE.
        uint8_t method, passkey;
        // True where both sides set kSc. With 0x0c against 0x04 the pairing is legacy, so
        // DisplayYesNo with KeyboardDisplay ends in passkey entry. The same flag changes the out
        // of band rule: legacy needs data on both sides, Secure Connections on one.
        bool secure;
    } cases[] = {
        {"no side asks for MITM", KeyboardDisplay, 0, kBond, KeyboardDisplay, 0, kBond | kSc, SMP_JUST_WORKS,
         SMP_PASSKEY_NONE, false},
        {"MITM, but the responder has no input and no output", KeyboardDisplay, 0, kMitm | kSc, NoInputNoOutput, 0,
         kMitm | kSc, SMP_JUST_WORKS, SMP_PASSKEY_NONE, true},
        {"MITM from one side is enough", DisplayOnly, 0, 0, KeyboardOnly, 0, kMitm, SMP_PASSKEY_ENTRY,
         SMP_INITIATOR_DISPLAYS, false},
        {"keyboard initiator, display responder", KeyboardOnly, 0, kMitm, DisplayYesNo, 0, kMitm, SMP_PASSKEY_ENTRY,
         SMP_RESPONDER_DISPLAYS, false},
        {"two keyboards", KeyboardOnly, 0, kMitm | kSc, KeyboardOnly, 0, kMitm | kSc, SMP_PASSKEY_ENTRY,
         SMP_BOTH_INPUT, true},
        {"two yes/no displays, legacy", DisplayYesNo, 0, kMitm, DisplayYesNo, 0, kMitm, SMP_JUST_WORKS,
         SMP_PASSKEY_NONE, false},
        {"two yes/no displays, Secure Connections", DisplayYesNo, 0, kMitm | kSc, DisplayYesNo, 0, kMitm | kSc,
         SMP_NUMERIC_COMPARISON, SMP_PASSKEY_NONE, true},
        {"keyboard displays, legacy", KeyboardDisplay, 0, kMitm, KeyboardDisplay, 0, kMitm, SMP_PASSKEY_ENTRY,
         SMP_INITIATOR_DISPLAYS, false},
        {"keyboard displays, Secure Connections", KeyboardDisplay, 0, kMitm | kSc, KeyboardDisplay, 0, kMitm | kSc,
         SMP_NUMERIC_COMPARISON, SMP_PASSKEY_NONE, true},
        {"keyboard display and yes/no display, legacy", KeyboardDisplay, 0, kMitm, DisplayYesNo, 0, kMitm,
         SMP_PASSKEY_ENTRY, SMP_RESPONDER_DISPLAYS, false},
        {"Secure Connections on one side only is legacy pairing", DisplayYesNo, 0, kMitm | kSc, KeyboardDisplay, 0,
         kMitm, SMP_PASSKEY_ENTRY, SMP_INITIATOR_DISPLAYS, false},
        {"legacy out of band needs both sides' data", KeyboardDisplay, 1, kMitm, KeyboardOnly, 0, kMitm,
         SMP_PASSKEY_ENTRY, SMP_INITIATOR_DISPLAYS, false},
        {"legacy out of band with both", NoInputNoOutput, 1, 0, NoInputNoOutput, 1, 0, SMP_OOB, SMP_PASSKEY_NONE,
         false},
        {"Secure Connections out of band with one side's data", NoInputNoOutput, 0, kSc, DisplayOnly, 1, kSc, SMP_OOB,
         SMP_PASSKEY_NONE, true},
        {"a reserved IO capability", 7, 0, kMitm, KeyboardOnly, 0, kMitm, SMP_UNKNOWN_METHOD, SMP_PASSKEY_NONE,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        smp_method m = smp_pairing_method(c.init_io, c.init_oob, c.init_auth, c.resp_io, c.resp_oob, c.resp_auth);
        EXPECT_EQ(m.method, c.method);
        EXPECT_EQ(m.passkey, c.passkey);
        // The conversion to bool makes any nonzero value of the field count as set.
        EXPECT_EQ(bool(m.secure), c.secure);
    }
}

// Covers how a request is matched to its response: by connection, used up once, and still shown
// when the response is decoded again.
TEST(BtsmpMethod, ShownOnThePairingResponseOfTheSameConnection)
{
    // The summary has to be the same with and without a tree, so the request must be remembered
    // even when no tree is asked for.
    for (bool tree : {true, false}) {
        SCOPED_TRACE(tree);
        Capture cap;
        // the local host initiates on connection 0x0040; a Pairing Request on 0x0041 is no concern of it
        cap.hci(acl_frame(0x0040, true, 0x0006, hex("01 01 00 0d 10 07 07")), -1, tree);
        cap.hci(acl_frame(0x0041, true, 0x0006, hex("01 02 00 05 10 07 07")), -1, tree);
        // Both AuthReq bytes are 0x0d, which has MITM and Secure Connections set, and the
        // capabilities are DisplayYesNo and KeyboardDisplay, hence Numeric Comparison. Matching
        // the request of 0x0041 by mistake would show up here: its AuthReq 0x05 lacks the 0x08 bit
        // and would give legacy pairing.
        Decoded rsp = cap.hci(acl_frame(0x0040, false, 0x0006, hex("02 04 00 0d 10 07 07")), -1, tree);
        EXPECT_EQ(rsp.protocol, "SMP");
        EXPECT_EQ(rsp.info, "-> Pairing Response: Numeric Comparison (LE Secure Connections)");
        // The 3 counts the frames given to this capture so far, so a frame inserted above would
        // shift it. By now the request has been used, and the method must still appear.
        Decoded again = cap.again(3);
        const Item* m = again.find("btsmp.method");
        ASSERT_NE(m, nullptr) << again.tree;
        EXPECT_EQ(m->text,
                  "Pairing Method: Numeric Comparison (2) (LE Secure Connections) [from the Pairing Request and Response]");
        EXPECT_EQ(again.info, rsp.info);
        // the request was used: a second response finds none
        Decoded second = cap.hci(acl_frame(0x0040, false, 0x0006, hex("02 04 00 0d 10 07 07")), -1, tree);
        // The bytes equal those of the third frame, so the missing method can come only from the
        // request being used up, not from the content.
        EXPECT_EQ(second.info, "-> Pairing Response");
        // the other connection's pairing: legacy passkey entry
        Decoded other = cap.hci(acl_frame(0x0041, false, 0x0006, hex("02 00 00 05 10 07 07")), -1, tree);
        // The request from the second frame has outlasted the traffic on 0x0040. KeyboardOnly
        // initiates and DisplayOnly responds, both with AuthReq 0x05, so the responder displays
        // the passkey.
        EXPECT_EQ(other.info, "-> Pairing Response: Passkey Entry (LE legacy pairing, responder displays, initiator "
                              "inputs)");
        // over BR/EDR the keys are derived: no method
        cap.hci(acl_frame(0x0042, true, 0x0007, hex("01 00 00 08 10 07 07")), -1, tree);
        // Channel 0x0007 makes the difference here. On 0x0006 the same bytes would give Just Works
        // with Secure Connections, as neither side sets MITM.
        EXPECT_EQ(cap.hci(acl_frame(0x0042, false, 0x0007, hex("02 00 00 08 10 07 07")), -1, tree).info,
                  "-> Pairing Response");
    }
}

TEST(BtsmpMethod, PairingsWaitingForAResponseAreBounded)
{
    // SMP_MAX_PAIRINGS connections keep their request; the next one's response shows no method.
    Capture cap;
    // The requests are sent before any response, so that they wait at the same time and the last
    // one meets a full store.
    for (uint16_t h = 1; h <= SMP_MAX_PAIRINGS + 1; ++h)
        cap.hci(acl_frame(h, true, 0x0006, hex("01 03 00 01 10 07 07")));
    for (uint16_t h = 1; h <= SMP_MAX_PAIRINGS + 1; ++h) {
        SCOPED_TRACE(h);
        // It is the newest request that is lost, not the oldest. When the last response arrives
        // the earlier requests have already been used, and it still shows no method, so its
        // request was not kept on arrival.
        EXPECT_EQ(cap.hci(acl_frame(h, false, 0x0006, hex("02 03 00 01 10 07 07"))).info,
                  h <= SMP_MAX_PAIRINGS ? "-> Pairing Response: Just Works (LE legacy pairing)" : "-> Pairing Response");
    }
    // a new reading keeps none
    cap.hci(acl_frame(1, true, 0x0006, hex("01 03 00 01 10 07 07")));
    // The request just sent is waiting at this point. Without the reread, the response below would
    // show Just Works, as the same pair did in the loop.
    cap.reread();
    EXPECT_EQ(cap.hci(acl_frame(1, false, 0x0006, hex("02 03 00 01 10 07 07"))).info, "-> Pairing Response");
}

// Runs the program itself, so that the filter's reading of an address and the printed field are
// checked against each other.
TEST(BtsmpProgram, IdentityAddressFiltersMostSignificantByteFirst)
{
    // In the first frame 0c 00 is the ACL length 12, 08 00 the L2CAP length 8 and 06 00 the LE SMP
    // channel. The second frame carries another address, 06:05:04:03:02:01, which the filter must
    // reject.
    std::string cap = make_capture("in acl 40 20 0c 00 08 00 06 00 09 01 66 55 44 33 22 c1\n"
                                   "in acl 40 20 0c 00 08 00 06 00 09 00 01 02 03 04 05 06\n");
    RunResult r = run_btdissect("-r " + cap + " -T fields -e btsmp.bd_addr -Y 'btsmp.bd_addr == c1:22:33:44:55:66'");
    EXPECT_EQ(r.status, 0) << r.err;
    // One line proves both points: the second frame is filtered out, and the address prints in the
    // order in which the filter is written, the reverse of the wire bytes 66 55 44 33 22 c1.
    EXPECT_EQ(r.out, "c1:22:33:44:55:66\n");
}

} // namespace
