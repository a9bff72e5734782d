// ATT: every opcode with its fields, the GATT database learnt from
// discovery naming later reads, writes and notifications (first pass only,
// kept with the frame, bounded), values decoded by their characteristic,
// malformed PDUs, the three bearers, and the filters on the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packet-btatt.h"
#include "tests/support/harness.h"
#include "tests/support/l2cap_frames.h"

using namespace btd::test;

namespace {

// ATT on the LE fixed channel of connection 0x0040: the local host is the
// client (its requests are outgoing), the remote device the server.
Bytes att_out(const char* pdu, uint16_t handle = 0x0040) { return acl_frame(handle, true, 0x0004, hex(pdu)); }
// The same frame in the other direction, as the server sends its responses, notifications and
// indications. Tests pass another connection handle to show that state is kept per connection.
Bytes att_in(const char* pdu, uint16_t handle = 0x0040) { return acl_frame(handle, false, 0x0004, hex(pdu)); }

// Everything below the item of `field`, one line per item: indentation by
// depth, the text, the filter name and the offset and length.  The opcode's
// own item and its bit fields are left out (checked apart).
std::string subtree(const Decoded& d, const char* field)
{
    // The second argument names the item to leave out together with what hangs below it.
    return d.item_lines(d.find(field), "btatt.opcode");
}

std::string texts(const Decoded& d, const char* field)
{
    // One line per occurrence in tree order, so a comparison checks the count and the order too. A
    // field that does not occur gives an empty string.
    std::string out;
    for (const Item* it : d.all(field))
        out += it->text + "\n";
    return out;
}

// ---- one PDU per opcode ------------------------------------------------------------

struct PduCase {
    // The bare PDU in hex with the opcode first and no L2CAP or HCI header around it.
    const char* pdu;
    // The test puts the arrow in front, so the text here starts with the PDU's name.
    const char* info; // after the arrow
    // Every line ends in offset and length, as "@1+2" for two bytes from offset 1. The offsets
    // count from the opcode at 0, because the PDU is dissected on its own. The string is empty for
    // a PDU of the opcode alone.
    const char* tree; // the items below the protocol item, the opcode's left out
};

// Each row is decoded without any frame before it, so a handle has a name only if its own PDU
// brings one: "05 01 03 00 02 29" gives both handle 0x0003 and its type 0x2902. For the same
// reason the Read By Type Response shows plain values, since the type asked for is in a request
// these rows do not have. An opcode that is not known, 0x14, is still ok and shows its bytes as a
// value.
const PduCase kPdus[] = {
        {"01 10 01 00 0a",
         "Error Response, Handle: 0x0001, Read By Group Type Request: Attribute Not Found",
         "Request Opcode in Error: Read By Group Type Request (0x10) <btatt.req_opcode_in_error> @1+1\n"
         "Handle: 0x0001 <btatt.handle> @2+2\n"
         "Error Code: Attribute Not Found (0x0a) <btatt.error_code> @4+1\n"},
        {"02 17 02",
         "Exchange MTU Request, Client Rx MTU: 535",
         "Client Rx MTU: 535 <btatt.client_rx_mtu> @1+2\n"},
        {"03 f7 00",
         "Exchange MTU Response, Server Rx MTU: 247",
         "Server Rx MTU: 247 <btatt.server_rx_mtu> @1+2\n"},
        {"04 01 00 ff ff",
         "Find Information Request, Handles: 0x0001..0xffff",
         "Starting Handle: 0x0001 <btatt.starting_handle> @1+2\n"
         "Ending Handle: 0xffff <btatt.ending_handle> @3+2\n"},
        {"05 01 03 00 02 29 04 00 03 28",
         "Find Information Response",
         "UUID Format: 16-bit UUIDs (0x01) <btatt.uuid_format> @1+1\n"
         "Information Data <btatt.information_data> @2+4\n"
         "  Handle: 0x0003 (Client Characteristic Configuration) <btatt.handle> @2+2\n"
         "  UUID: Client Characteristic Configuration (0x2902) <btatt.uuid16> @4+2\n"
         "Information Data <btatt.information_data> @6+4\n"
         "  Handle: 0x0004 (Characteristic) <btatt.handle> @6+2\n"
         "  UUID: Characteristic (0x2803) <btatt.uuid16> @8+2\n"},
        {"05 02 10 00 9e ca dc 24 0e e5 a9 e0 93 f3 a3 b5 01 00 40 6e",
         "Find Information Response",
         "UUID Format: 128-bit UUIDs (0x02) <btatt.uuid_format> @1+1\n"
         "Information Data <btatt.information_data> @2+18\n"
         "  Handle: 0x0010 (Nordic UART Service) <btatt.handle> @2+2\n"
         "  UUID: 6e400001b5a3f393e0a9e50e24dcca9e (Nordic UART Service) <btatt.uuid128> @4+16\n"},
        {"06 01 00 ff ff 00 28 0f 18",
         "Find By Type Value Request, Primary Service, Handles: 0x0001..0xffff",
         "Starting Handle: 0x0001 <btatt.starting_handle> @1+2\n"
         "Ending Handle: 0xffff <btatt.ending_handle> @3+2\n"
         "UUID: Primary Service (0x2800) <btatt.uuid16> @5+2\n"
         "UUID: Battery Service (0x180f) <btatt.uuid16> @7+2\n"},
        {"07 20 00 23 00 28 00 2c 00",
         "Find By Type Value Response",
         "Handles Information <btatt.handles_information> @1+4\n"
         "  Handle: 0x0020 <btatt.handle> @1+2\n"
         "  Group End Handle: 0x0023 <btatt.group_end_handle> @3+2\n"
         "Handles Information <btatt.handles_information> @5+4\n"
         "  Handle: 0x0028 <btatt.handle> @5+2\n"
         "  Group End Handle: 0x002c <btatt.group_end_handle> @7+2\n"},
        {"08 01 00 ff ff 03 28",
         "Read By Type Request, Characteristic, Handles: 0x0001..0xffff",
         "Starting Handle: 0x0001 <btatt.starting_handle> @1+2\n"
         "Ending Handle: 0xffff <btatt.ending_handle> @3+2\n"
         "UUID: Characteristic (0x2803) <btatt.uuid16> @5+2\n"},
        {"08 01 00 ff ff 9e ca dc 24 0e e5 a9 e0 93 f3 a3 b5 01 00 40 6e",
         "Read By Type Request, Nordic UART Service, Handles: 0x0001..0xffff",
         "Starting Handle: 0x0001 <btatt.starting_handle> @1+2\n"
         "Ending Handle: 0xffff <btatt.ending_handle> @3+2\n"
         "UUID: 6e400001b5a3f393e0a9e50e24dcca9e (Nordic UART Service) <btatt.uuid128> @5+16\n"},
        {"09 07 02 00 02 03 00 00 2a 04 00 02 05 00 01 2a",
         "Read By Type Response",
         "Length: 7 <btatt.length> @1+1\n"
         "Attribute Data <btatt.attribute_data> @2+7\n"
         "  Handle: 0x0002 <btatt.handle> @2+2\n"
         "  Value: 020300002a <btatt.value> @4+5\n"
         "Attribute Data <btatt.attribute_data> @9+7\n"
         "  Handle: 0x0004 <btatt.handle> @9+2\n"
         "  Value: 020500012a <btatt.value> @11+5\n"},
        {"0a 03 00",
         "Read Request, Handle: 0x0003",
         "Handle: 0x0003 <btatt.handle> @1+2\n"},
        {"0b 4e 65 73 74",
         "Read Response",
         "Value: 4e657374 <btatt.value> @1+4\n"},
        {"0c 03 00 16 00",
         "Read Blob Request, Handle: 0x0003",
         "Handle: 0x0003 <btatt.handle> @1+2\n"
         "Offset: 22 <btatt.offset> @3+2\n"},
        {"0d 61 62",
         "Read Blob Response",
         "Value: 6162 <btatt.value> @1+2\n"},
        {"0e 03 00 05 00",
         "Read Multiple Request, Handle: 0x0003",
         "Handle: 0x0003 <btatt.handle> @1+2\n"
         "Handle: 0x0005 <btatt.handle> @3+2\n"},
        {"0f 4e 41 03",
         "Read Multiple Response",
         "Value: 4e4103 <btatt.value> @1+3\n"},
        {"10 01 00 ff ff 00 28",
         "Read By Group Type Request, Primary Service, Handles: 0x0001..0xffff",
         "Starting Handle: 0x0001 <btatt.starting_handle> @1+2\n"
         "Ending Handle: 0xffff <btatt.ending_handle> @3+2\n"
         "UUID: Primary Service (0x2800) <btatt.uuid16> @5+2\n"},
        {"11 06 01 00 05 00 00 18 20 00 23 00 0f 18",
         "Read By Group Type Response",
         "Length: 6 <btatt.length> @1+1\n"
         "Attribute Data <btatt.attribute_data> @2+6\n"
         "  Handle: 0x0001 (Generic Access: Primary Service) <btatt.handle> @2+2\n"
         "  Group End Handle: 0x0005 <btatt.group_end_handle> @4+2\n"
         "  UUID: Generic Access (0x1800) <btatt.uuid16> @6+2\n"
         "Attribute Data <btatt.attribute_data> @8+6\n"
         "  Handle: 0x0020 (Battery Service: Primary Service) <btatt.handle> @8+2\n"
         "  Group End Handle: 0x0023 <btatt.group_end_handle> @10+2\n"
         "  UUID: Battery Service (0x180f) <btatt.uuid16> @12+2\n"},
        {"12 2b 00 01 00",
         "Write Request, Handle: 0x002b",
         "Handle: 0x002b <btatt.handle> @1+2\n"
         "Value: 0100 <btatt.value> @3+2\n"},
        {"13",
         "Write Response", ""},
        {"16 2a 00 00 00 01 02",
         "Prepare Write Request, Handle: 0x002a",
         "Handle: 0x002a <btatt.handle> @1+2\n"
         "Offset: 0 <btatt.offset> @3+2\n"
         "Value: 0102 <btatt.value> @5+2\n"},
        {"17 2a 00 00 00 01 02",
         "Prepare Write Response, Handle: 0x002a",
         "Handle: 0x002a <btatt.handle> @1+2\n"
         "Offset: 0 <btatt.offset> @3+2\n"
         "Value: 0102 <btatt.value> @5+2\n"},
        {"18 01",
         "Execute Write Request",
         "Flags: Immediately write all pending prepared values (0x01) <btatt.flags> @1+1\n"},
        {"19",
         "Execute Write Response", ""},
        {"1b 2a 00 00 48",
         "Handle Value Notification, Handle: 0x002a",
         "Handle: 0x002a <btatt.handle> @1+2\n"
         "Value: 0048 <btatt.value> @3+2\n"},
        {"1d 06 00 01 00 ff ff",
         "Handle Value Indication, Handle: 0x0006",
         "Handle: 0x0006 <btatt.handle> @1+2\n"
         "Value: 0100ffff <btatt.value> @3+4\n"},
        {"1e",
         "Handle Value Confirmation", ""},
        {"20 03 00 22 00",
         "Read Multiple Variable Request, Handle: 0x0003",
         "Handle: 0x0003 <btatt.handle> @1+2\n"
         "Handle: 0x0022 <btatt.handle> @3+2\n"},
        {"21 04 00 4e 65 73 74 01 00 57",
         "Read Multiple Variable Response",
         "Handle Value <btatt.handle_value> @1+6\n"
         "  Value Length: 4 <btatt.value_length> @1+2\n"
         "  Value: 4e657374 <btatt.value> @3+4\n"
         "Handle Value <btatt.handle_value> @7+3\n"
         "  Value Length: 1 <btatt.value_length> @7+2\n"
         "  Value: 57 <btatt.value> @9+1\n"},
        {"23 2a 00 02 00 00 48 22 00 01 00 57",
         "Multiple Handle Value Notification, Handle: 0x002a",
         "Handle Value <btatt.handle_value> @1+6\n"
         "  Handle: 0x002a <btatt.handle> @1+2\n"
         "  Value Length: 2 <btatt.value_length> @3+2\n"
         "  Value: 0048 <btatt.value> @5+2\n"
         "Handle Value <btatt.handle_value> @7+5\n"
         "  Handle: 0x0022 <btatt.handle> @7+2\n"
         "  Value Length: 1 <btatt.value_length> @9+2\n"
         "  Value: 57 <btatt.value> @11+1\n"},
        {"52 2b 00 02 00",
         "Write Command, Handle: 0x002b",
         "Handle: 0x002b <btatt.handle> @1+2\n"
         "Value: 0200 <btatt.value> @3+2\n"},
        {"d2 2b 00 01 00 01 00 00 00 a1 a2 a3 a4 a5 a6 a7 a8",
         "Signed Write Command, Handle: 0x002b",
         "Handle: 0x002b <btatt.handle> @1+2\n"
         "Value: 0100 <btatt.value> @3+2\n"
         "Sign Counter: 1 <btatt.sign_counter> @5+4\n"
         "Signature: a1a2a3a4a5a6a7a8 <btatt.signature> @9+8\n"},
        {"14 01 02",
         "Unknown Opcode 0x14",
         "Value: 0102 <btatt.value> @1+2\n"},
};

// Decodes each PDU of the table alone and checks the summary, the whole tree and the bits of the
// opcode.
TEST(BtattPdu, EveryOpcodeWithEveryField)
{
    for (const PduCase& c : kPdus) {
        SCOPED_TRACE(c.pdu);
        // A new capture for each row keeps names learnt from one PDU out of the next: the services
        // in the Read By Group Type Response include handles 0x0003 and 0x0022, which a later row
        // expects without names.
        Capture cap;
        // The last argument is the direction: 0 gives the "<- " arrow expected here, 1 gives "->
        // ".
        Decoded d = cap.call("btatt", c.pdu, 0);
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.protocol, "ATT");
        EXPECT_EQ(d.info, std::string("<- ") + c.info);
        // Compared as one text, so an extra item, a wrong offset or a wrong length fails as surely
        // as a wrong value.
        EXPECT_EQ(subtree(d, "btatt"), c.tree);
        // the opcode with its method and flags
        uint8_t op = hex(c.pdu)[0];
        const Item* opcode = d.find("btatt.opcode");
        ASSERT_NE(opcode, nullptr);
        // The three parts of the opcode are checked against the byte itself. For 0xd2 the method
        // is 0xd2 & 0x3F = 0x12, the same as a Write Request, with the command bit and the
        // signature bit both set. For 0x52 the method is 0x12 too, with the command bit alone.
        EXPECT_EQ(opcode->number, op);
        ASSERT_NE(d.find("btatt.opcode.method"), nullptr);
        EXPECT_EQ(d.find("btatt.opcode.method")->number, op & 0x3F);
        EXPECT_EQ(d.find("btatt.opcode.command")->number, (op >> 6) & 1);
        // No mask is needed after the shift, as op holds eight bits and only the top one is left.
        EXPECT_EQ(d.find("btatt.opcode.authentication_signature")->number, op >> 7);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(d.find("btatt")->text.rfind("Bluetooth Attribute Protocol, ", 0), 0u) << d.find("btatt")->text;
    }
}

// An Error Response holds the opcode of the failed request, the handle and a code, and the summary
// puts names to them in the order handle, request, error.
TEST(BtattPdu, ErrorResponseNamesRequestHandleAndError)
{
    struct {
        // For example "01 12 2b 00 05": request opcode 0x12, handle 0x002b, error 0x05.
        const char* pdu;
        const char* info;
        // The item's text is worded on its own for a code without a name: the summary says
        // "Unknown Error 0x42" where the item says "Unknown (0x42)".
        const char* error;
    } cases[] = {
        {"01 0a 03 00 02", "Error Response, Handle: 0x0003, Read Request: Read Not Permitted",
         "Error Code: Read Not Permitted (0x02)"},
        {"01 12 2b 00 05", "Error Response, Handle: 0x002b, Write Request: Insufficient Authentication",
         "Error Code: Insufficient Authentication (0x05)"},
        {"01 0a 03 00 85", "Error Response, Handle: 0x0003, Read Request: Application Error",
         "Error Code: Application Error (0x85)"},
        {"01 12 2b 00 fd",
         "Error Response, Handle: 0x002b, Write Request: Client Characteristic Configuration Descriptor Improperly "
         "Configured",
         "Error Code: Client Characteristic Configuration Descriptor Improperly Configured (0xfd)"},
        {"01 77 01 00 42", "Error Response, Handle: 0x0001, Unknown Opcode 0x77: Unknown Error 0x42",
         "Error Code: Unknown (0x42)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pdu);
        Capture cap;
        // Direction 1, since these answers come from the server.
        Decoded d = cap.call("btatt", c.pdu, 1);
        EXPECT_EQ(d.info, std::string("-> ") + c.info);
        ASSERT_NE(d.find("btatt.error_code"), nullptr);
        EXPECT_EQ(d.find("btatt.error_code")->text, c.error);
    }
}

// ---- truncated and over-long PDUs -------------------------------------------------------

TEST(BtattPdu, TruncatedAndOverLong)
{
    // Two kinds of wrong length are kept apart. A PDU that ends inside a field it must have is
    // malformed. Bytes left over after a complete PDU, or elements declared too short to hold
    // their handles, stay ok and are shown as unexpected data.
    struct {
        const char* what;
        // The signed write has three bytes after its handle, fewer than the 4 + 8 that the sign
        // counter and signature take. In "09 07 ..." the second element has two of its seven
        // bytes.
        const char* pdu;
        const char* status;
        // Shows how far decoding got before it stopped. When not even the first field after the
        // opcode is whole, this is the opcode's method, the last of the opcode's own bit fields.
        const char* last_field; // the field of the last item of the protocol's subtree
        const char* last_text;
    } cases[] = {
        {"Read Request cut inside the handle", "0a 03", "malformed", "btatt.opcode.method", "Method: 0x0a"},
        {"Exchange MTU Request of the opcode alone", "02", "malformed", "btatt.opcode.method", "Method: 0x02"},
        {"Read Request with a byte too many", "0a 03 00 ff", "ok", "btatt.unexpected_data", "Unexpected Data: ff"},
        {"Write Response with bytes", "13 01 02", "ok", "btatt.unexpected_data", "Unexpected Data: 0102"},
        {"Read By Type Response of elements too short for a handle", "09 01 02 00", "ok", "btatt.unexpected_data",
         "Unexpected Data: 0200"},
        {"Read By Group Type Response of elements too short", "11 03 01 00 05", "ok", "btatt.unexpected_data",
         "Unexpected Data: 010005"},
        {"Read By Type Response with half an element", "09 07 02 00 02 03 00 00 2a 04 00", "malformed",
         "btatt.attribute_data", "Attribute Data"},
        {"Find Information Response of an unknown format", "05 03 01 00 02 29", "ok", "btatt.value",
         "Value: 01000229"},
        {"Find Information Response with half an element", "05 01 03 00 02", "malformed",
         "btatt.information_data", "Information Data"},
        {"Signed Write Command without room for its signature", "d2 2b 00 01 02 03", "malformed", "btatt.handle",
         "Handle: 0x002b"},
        {"Read Multiple Variable Response with a value length past the end", "21 05 00 4e", "malformed",
         "btatt.value_length", "Value Length: 5"},
        {"Multiple Handle Value Notification cut in the length", "23 2a 00 02", "malformed",
         "btatt.opcode.method", "Method: 0x23"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Capture cap;
        // Status and summary must come out the same without a tree, so no length check may sit in
        // code that runs only when items are built.
        for (bool tree : {true, false}) {
            Decoded d = cap.call("btatt", c.pdu, 1, tree);
            EXPECT_EQ(d.status, c.status);
            if (std::string(c.status) == "malformed") {
                // The marker is looked for anywhere in the summary, as the wording before it
                // depends on how much could be read.
                EXPECT_NE(d.info.find(" [Malformed Packet]"), std::string::npos) << d.info;
            }
            // The rest compares items, and there are none without a tree.
            if (!tree)
                continue;
            ASSERT_FALSE(d.items.empty());
            const Item* last = nullptr;
            // Runs through the items in tree order and keeps the latest one whose field starts
            // with "btatt", so an item that belongs to no ATT field, such as a note on the error,
            // is not taken for the last one.
            for (const Item& it : d.items)
                if (it.field.rfind("btatt", 0) == 0)
                    last = &it;
            // Guards the dereferences that follow.
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(last->field, c.last_field) << d.tree;
            EXPECT_EQ(last->text, c.last_text) << d.tree;
        }
    }
}

// There is not even an opcode to read.
TEST(BtattPdu, EmptyPduIsMalformed)
{
    Capture cap;
    Decoded d = cap.call("btatt", Bytes{}, 1);
    EXPECT_EQ(d.status, "malformed");
    // The protocol is named although nothing could be read, so a filter or a reader still sees
    // which protocol failed.
    EXPECT_EQ(d.protocol, "ATT");
}

// ---- GATT: discovery, then named reads, writes and notifications -----------------------

// Generic Access 0x0001-0x0005 (Device Name at 0x0003, Appearance at 0x0005),
// Battery Service 0x0020-0x0023 (Battery Level at 0x0022, its CCC at 0x0023),
// Heart Rate 0x0028-0x002c (Heart Rate Measurement at 0x002a, its CCC at
// 0x002b), Nordic UART Service 0x0030-0x0032 (UART TX Characteristic at 0x0032).
std::vector<Bytes> discovery(uint16_t h = 0x0040)
{
    // The order matters: services come first, then characteristics, then descriptors, and each
    // response follows its request, because a Read By Type Response does not say which type it
    // answers. Elements of one response have one length, so the service with a 128-bit UUID needs
    // a response of its own: 2 + 2 + 16 = 20, or 0x14, against 6 for the others. Each request goes
    // on after the last handle found. Tests pick frames of this list by index, so a frame put in
    // the middle shifts them.
    return {
        att_out("10 01 00 ff ff 00 28", h),
        att_in("11 06 01 00 05 00 00 18 20 00 23 00 0f 18 28 00 2c 00 0d 18", h),
        att_out("10 2d 00 ff ff 00 28", h),
        att_in("11 14 30 00 32 00 9e ca dc 24 0e e5 a9 e0 93 f3 a3 b5 01 00 40 6e", h),
        att_out("10 33 00 ff ff 00 28", h),
        att_in("01 10 33 00 0a", h),
        att_out("08 01 00 ff ff 03 28", h),
        att_in("09 07 02 00 02 03 00 00 2a 04 00 02 05 00 01 2a 21 00 12 22 00 19 2a", h),
        att_out("08 23 00 ff ff 03 28", h),
        att_in("09 07 29 00 10 2a 00 37 2a", h),
        att_out("08 2b 00 ff ff 03 28", h),
        att_in("09 15 31 00 10 32 00 9e ca dc 24 0e e5 a9 e0 93 f3 a3 b5 03 00 40 6e", h),
        att_out("04 23 00 23 00", h),
        att_in("05 01 23 00 02 29", h),
        att_out("04 2b 00 2b 00", h),
        att_in("05 01 2b 00 02 29", h),
    };
}

// A frame sent after discovery() on the same connection, with what it must show.
struct Use {
    Bytes frame;
    // The full summary, arrow included.
    const char* info;
    const char* field; // a value item the frame shows; null: none checked
    // The text of the first item of that field, and null where the field is null.
    const char* text;
};

// To be sent in this order after discovery(), since a response is understood through the request
// before it. "0b 57" holds no handle: the read of 0x0022 before it makes it a Battery Level, 0x57
// = 87 percent.
std::vector<Use> uses()
{
    // The Write Response shows its handle from the request in the same way. The configuration
    // values are bits, 0x0001 for notification and 0x0002 for indication. The Read Multiple
    // Variable Response is split by the two handles asked for: "Hi" goes to 0x0003 and 9 to
    // 0x0022. Handle 0x007f lies outside every service and stays without a name. A Heart Rate
    // Measurement has a name but its value is left as bytes.
    return {
        {att_out("0a 03 00"), "<- Read Request, Handle: 0x0003 (Generic Access: Device Name)", "btatt.handle",
         "Handle: 0x0003 (Generic Access: Device Name)"},
        {att_in("0b 4e 65 73 74"), "-> Read Response, Handle: 0x0003 (Generic Access: Device Name)",
         "btatt.device_name", "Device Name: Nest"},
        {att_out("0a 05 00"), "<- Read Request, Handle: 0x0005 (Generic Access: Appearance)", nullptr, nullptr},
        {att_in("0b 41 03"), "-> Read Response, Handle: 0x0005 (Generic Access: Appearance)", "btatt.appearance",
         "Appearance: Heart Rate Sensor: Heart Rate Belt (0x0341)"},
        {att_out("12 2b 00 01 00"),
         "<- Write Request, Handle: 0x002b (Heart Rate: Heart Rate Measurement: Client Characteristic Configuration)",
         "btatt.client_characteristic_configuration.notification", "Notification: True"},
        {att_in("13"),
         "-> Write Response, Handle: 0x002b (Heart Rate: Heart Rate Measurement: Client Characteristic "
         "Configuration)",
         "btatt.handle",
         "Handle: 0x002b (Heart Rate: Heart Rate Measurement: Client Characteristic Configuration) [from the "
         "request]"},
        {att_in("1b 2a 00 06 48"), "-> Handle Value Notification, Handle: 0x002a (Heart Rate: Heart Rate Measurement)",
         "btatt.value", "Value: 0648"},
        {att_out("0a 22 00"), "<- Read Request, Handle: 0x0022 (Battery Service: Battery Level)", nullptr, nullptr},
        {att_in("0b 57"), "-> Read Response, Handle: 0x0022 (Battery Service: Battery Level)", "btatt.battery_level",
         "Battery Level (%): 87"},
        {att_in("1d 32 00 68 69"), "-> Handle Value Indication, Handle: 0x0032 (Nordic UART Service: UART TX Characteristic)",
         "btatt.value", "Value: 6869"},
        {att_out("1e"), "<- Handle Value Confirmation", nullptr, nullptr},
        {att_out("52 23 00 02 00"),
         "<- Write Command, Handle: 0x0023 (Battery Service: Battery Level: Client Characteristic Configuration)",
         "btatt.client_characteristic_configuration.indication", "Indication: True"},
        {att_out("0a 02 00"), "<- Read Request, Handle: 0x0002 (Generic Access: Device Name: Characteristic)", nullptr,
         nullptr},
        {att_in("0b 02 03 00 00 2a"), "-> Read Response, Handle: 0x0002 (Generic Access: Device Name: Characteristic)",
         "btatt.characteristic_value_handle", "Characteristic Value Handle: 0x0003"},
        {att_out("0a 01 00"), "<- Read Request, Handle: 0x0001 (Generic Access: Primary Service)", nullptr, nullptr},
        {att_in("0b 00 18"), "-> Read Response, Handle: 0x0001 (Generic Access: Primary Service)", "btatt.uuid16",
         "UUID: Generic Access (0x1800)"},
        {att_out("20 03 00 22 00"),
         "<- Read Multiple Variable Request, Handle: 0x0003 (Generic Access: Device Name)", nullptr, nullptr},
        {att_in("21 02 00 48 69 01 00 09"), "-> Read Multiple Variable Response", "btatt.battery_level",
         "Battery Level (%): 9"},
        {att_in("1b 7f 00 01"), "-> Handle Value Notification, Handle: 0x007f", "btatt.handle", "Handle: 0x007f"},
    };
}

TEST(BtattGatt, DiscoveryNamesLaterReadsWritesAndNotifications)
{
    // One capture for both lists, as the names come from the state that the first one leaves.
    Capture cap;
    for (const Bytes& f : discovery())
        EXPECT_EQ(cap.hci(f).status, "ok");
    for (const Use& u : uses()) {
        SCOPED_TRACE(u.info);
        Decoded d = cap.hci(u.frame);
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.protocol, "ATT");
        EXPECT_EQ(d.info, u.info);
        // For these frames the summary is the whole check.
        if (!u.field)
            continue;
        const Item* it = d.find(u.field);
        // Stops the test on a missing item and prints the tree to show what was decoded instead.
        ASSERT_NE(it, nullptr) << d.tree;
        EXPECT_EQ(it->text, u.text);
    }
}

// A response that declares attributes is itself shown with the names it brings, so what it teaches
// has to be stored before its items get their texts.
TEST(BtattGatt, DiscoveryItselfIsNamedAsItIsLearnt)
{
    Capture cap;
    std::vector<Decoded> d;
    // Keeps the decoded frames in order: odd indexes are the responses, with their requests just
    // before them.
    for (const Bytes& f : discovery())
        d.push_back(cap.hci(f));
    EXPECT_EQ(texts(d[1], "btatt.handle"), "Handle: 0x0001 (Generic Access: Primary Service)\n"
                                           "Handle: 0x0020 (Battery Service: Primary Service)\n"
                                           "Handle: 0x0028 (Heart Rate: Primary Service)\n");
    EXPECT_EQ(texts(d[3], "btatt.uuid128"), "UUID: 6e400001b5a3f393e0a9e50e24dcca9e (Nordic UART Service)\n");
    // The error that ends the search for services is a normal answer. Its handle 0x0033 is one
    // past the last service and has no name.
    EXPECT_EQ(d[5].info, "-> Error Response, Handle: 0x0033, Read By Group Type Request: Attribute Not Found");
    // A declaration is named after the characteristic it declares: handle 0x0002 holds "02 03 00
    // 00 2a", which declares the value at 0x0003 as Device Name.
    EXPECT_EQ(texts(d[7], "btatt.handle"), "Handle: 0x0002 (Generic Access: Device Name: Characteristic)\n"
                                           "Handle: 0x0004 (Generic Access: Appearance: Characteristic)\n"
                                           "Handle: 0x0021 (Battery Service: Battery Level: Characteristic)\n");
    EXPECT_EQ(texts(d[7], "btatt.uuid16"), "UUID: Device Name (0x2a00)\nUUID: Appearance (0x2a01)\n"
                                           "UUID: Battery Level (0x2a19)\n");
    // The properties of the three are 0x02, 0x02 and 0x12, and the notify bit, 0x10, is set in the
    // last.
    EXPECT_EQ(texts(d[7], "btatt.characteristic_properties.notify"), "Notify: False\nNotify: False\nNotify: True\n");
    EXPECT_EQ(texts(d[11], "btatt.uuid128"), "UUID: 6e400003b5a3f393e0a9e50e24dcca9e (UART TX Characteristic)\n");
    // Handle 0x002b comes right after the value handle 0x002a, so the descriptor takes that
    // characteristic's name in front of its own.
    EXPECT_EQ(texts(d[15], "btatt.handle"),
              "Handle: 0x002b (Heart Rate: Heart Rate Measurement: Client Characteristic Configuration)\n");
}

// What a frame needs from the state of its time is kept with it in the first pass. A later pass
// reads that and must not learn again, or a frame would show names found only after it.
TEST(BtattGatt, LaterPassesShowWhatTheFirstPassLearnt)
{
    // First pass with a tree, and first pass without one (summary, as -2 does): a
    // later pass of every frame shows the same tree either way.
    std::vector<std::string> with_tree;
    // The run with a tree has to come first, as it fills with_tree for the other to compare
    // against.
    for (bool first_tree : {true, false}) {
        SCOPED_TRACE(first_tree);
        Capture cap;
        // Both lists go into one vector, so that positions match frame numbers.
        std::vector<Bytes> frames = discovery();
        for (const Use& u : uses())
            frames.push_back(u.frame);
        std::vector<std::string> first;
        for (const Bytes& f : frames)
            first.push_back(cap.hci(f, -1, first_tree).tree);
        // Frame numbers start at 1 and vector indexes at 0, hence n - 1. The counter is unsigned,
        // and stopping at 1 keeps it from wrapping.
        for (uint32_t n = frames.size(); n >= 1; --n) { // backwards: nothing is learnt on the way
            Decoded again = cap.again(n);
            // In the second run `first` was collected without trees and has nothing to compare
            // with, so the trees of the first run are used.
            if (first_tree)
                EXPECT_EQ(again.tree, first[n - 1]) << "frame " << n;
            else
                EXPECT_EQ(again.tree, with_tree[n - 1]) << "frame " << n;
        }
        if (first_tree)
            with_tree = first;
    }
}

// A database is kept per connection and per serving side. Handle 0x0003 is the Device Name of the
// remote server on connection 0x0040, and it means nothing on 0x0041 or in the local device's own
// server.
TEST(BtattGatt, NamesBelongToTheirConnectionAndServingSide)
{
    Capture cap;
    for (const Bytes& f : discovery())
        cap.hci(f);
    // another connection learnt nothing: as a capture that starts after discovery
    EXPECT_EQ(cap.hci(att_out("0a 03 00", 0x0041)).info, "<- Read Request, Handle: 0x0003");
    // The response still finds the handle of its request here: pairing the two needs no discovery,
    // only naming does.
    EXPECT_EQ(cap.hci(att_in("0b 4e 65 73 74", 0x0041)).info, "-> Read Response, Handle: 0x0003");
    // A notification carries its own handle and needs no request, but without a database it has no
    // name either.
    Decoded plain = cap.hci(att_in("1b 2a 00 06 48", 0x0041));
    EXPECT_EQ(plain.info, "-> Handle Value Notification, Handle: 0x002a");
    EXPECT_EQ(plain.find("btatt.handle")->text, "Handle: 0x002a");
    // the local device as a server of its own: requests come in, and its database is another
    EXPECT_EQ(cap.hci(att_in("0a 03 00")).info, "-> Read Request, Handle: 0x0003");
    // Outgoing, as the local device now answers the remote one.
    Decoded bytes = cap.hci(att_out("0b 4e 65 73 74"));
    EXPECT_EQ(bytes.info, "<- Read Response, Handle: 0x0003");
    // Decoding this as a Device Name would mean that the remote server's database had been used
    // for the local server.
    EXPECT_EQ(bytes.find("btatt.device_name"), nullptr);
    EXPECT_EQ(bytes.find("btatt.value")->text, "Value: 4e657374");
    // a response without its request shows no handle
    EXPECT_EQ(cap.hci(att_in("0b 4e 65 73 74")).info, "-> Read Response");
}

// Knowing the characteristic is not enough to decode a value: its length has to match as well.
// Otherwise the bytes are shown as they are, without an error.
TEST(BtattGatt, ValuesWhoseLengthDoesNotFitTheirTypeAreBytes)
{
    Capture cap;
    for (const Bytes& f : discovery())
        cap.hci(f);
    cap.hci(att_out("0a 22 00"));
    // A Battery Level is one byte, and here are two.
    Decoded d = cap.hci(att_in("0b 57 58"));
    EXPECT_EQ(d.find("btatt.battery_level"), nullptr);
    EXPECT_EQ(d.find("btatt.value")->text, "Value: 5758");
    // The configuration descriptor takes two bytes, and here is one.
    d = cap.hci(att_out("12 2b 00 01"));
    EXPECT_EQ(d.find("btatt.client_characteristic_configuration"), nullptr);
    EXPECT_EQ(d.find("btatt.value")->text, "Value: 01");
}

TEST(BtattGatt, DeviceInformationAndServiceChangedValues)
{
    Capture cap;
    // A small database: Generic Attribute at 0x0001-0x0004 and Device Information at
    // 0x0010-0x0016, then the value handles 0x0003 (0x2a05), 0x0012 (0x2a50) and 0x0014 (0x2a29).
    for (const char* pdu : {"10 01 00 ff ff 00 28", "11 06 01 00 04 00 01 18 10 00 16 00 0a 18",
                            "08 01 00 ff ff 03 28",
                            "09 07 02 00 20 03 00 05 2a 11 00 02 12 00 50 2a 13 00 02 14 00 29 2a"}) {
        // Among these four PDUs the requests have even opcodes, 0x10 and 0x08, and the responses
        // odd ones, 0x11 and 0x09. This is no rule for ATT as a whole: a notification, 0x1b, is
        // odd without being a response.
        bool request = hex(pdu)[0] % 2 == 0;
        cap.hci(request ? att_out(pdu) : att_in(pdu));
    }
    // Two handles, lowest byte first: 0x0001 and 0xffff. The indication does not clear what was
    // learnt, as the reads that follow are still named.
    Decoded d = cap.hci(att_in("1d 03 00 01 00 ff ff"));
    EXPECT_EQ(d.info, "-> Handle Value Indication, Handle: 0x0003 (Generic Attribute: Service Changed)");
    EXPECT_EQ(texts(d, "btatt.service_changed.start_handle"), "Start of Affected Handles: 0x0001\n");
    EXPECT_EQ(texts(d, "btatt.service_changed.end_handle"), "End of Affected Handles: 0xffff\n");
    cap.hci(att_out("0a 12 00"));
    d = cap.hci(att_in("0b 01 0d 00 34 12 00 01"));
    // Offsets count from the start of the frame here, with the opcode at 23 and the value from 24.
    // The handle comes from the request, so its item covers no bytes of this frame, "@23+0", and
    // says where it was taken from.
    EXPECT_EQ(subtree(d, "btatt"), "Handle: 0x0012 (Device Information: PnP ID) [from the request] <btatt.handle> @23+0\n"
                                   "Vendor ID Source: Bluetooth SIG (0x01) <btatt.pnp_id.vendor_id_source> @24+1\n"
                                   "Vendor ID: 0x000d <btatt.pnp_id.vendor_id> @25+2\n"
                                   "Product ID: 0x1234 <btatt.pnp_id.product_id> @27+2\n"
                                   "Product Version: 0x0100 <btatt.pnp_id.product_version> @29+2\n");
    cap.hci(att_out("0a 14 00"));
    // The bytes e2 80 94 and c3 a9 are UTF-8 and must pass through to the text unchanged.
    d = cap.hci(att_in("0b 41 63 6d 65 e2 80 94 c3 a9"));
    EXPECT_EQ(texts(d, "btatt.string"), "Value: Acme\xe2\x80\x94\xc3\xa9\n");
    // include declarations, with and without the included service's 16-bit UUID
    cap.hci(att_out("08 10 00 16 00 02 28"));
    // An element of 8 bytes: its own handle, the first and last handle of the included service,
    // and that service's 16-bit UUID.
    d = cap.hci(att_in("09 08 15 00 01 00 04 00 01 18"));
    // (placed after the service's last characteristic, it is named as one of its attributes)
    EXPECT_EQ(subtree(d, "btatt"),
              "Length: 8 <btatt.length> @24+1\n"
              "Attribute Data <btatt.attribute_data> @25+8\n"
              "  Handle: 0x0015 (Device Information: Manufacturer Name String: Include) <btatt.handle> @25+2\n"
              "  Included Service Handle: 0x0001 <btatt.included_service_handle> @27+2\n"
              "  Group End Handle: 0x0004 <btatt.group_end_handle> @29+2\n"
              "  UUID: Generic Attribute (0x1801) <btatt.uuid16> @31+2\n");
    cap.hci(att_out("08 10 00 16 00 02 28"));
    // With 6 bytes the element ends after the two handles, so there is no UUID to show. The length
    // byte alone tells the two forms apart.
    d = cap.hci(att_in("09 06 15 00 01 00 04 00"));
    EXPECT_EQ(texts(d, "btatt.included_service_handle"), "Included Service Handle: 0x0001\n");
    EXPECT_EQ(d.find("btatt.uuid16"), nullptr);
}

// A search for primary services that starts at handle 0x0001 drops what was known, so that names
// of an old layout do not mix with a new one.
TEST(BtattGatt, ADiscoveryFromTheFirstHandleStartsAfresh)
{
    Capture cap;
    for (const Bytes& f : discovery())
        cap.hci(f);
    cap.hci(att_out("10 01 00 ff ff 00 28"));
    // The new layout has one service, 0x0001 to 0x002f.
    cap.hci(att_in("11 06 01 00 2f 00 0f 18"));
    // The handle was Heart Rate Measurement before. Now it has the name of the service around it
    // and nothing more, as no characteristic has been read since.
    EXPECT_EQ(cap.hci(att_out("0a 2a 00")).info, "<- Read Request, Handle: 0x002a (Battery Service)");
    // Past the end of the new service, and the old Nordic UART Service is gone.
    EXPECT_EQ(cap.hci(att_out("0a 32 00")).info, "<- Read Request, Handle: 0x0032");
}

TEST(BtattGatt, AValueHandleOutsideItsServiceIsStillItsCharacteristic)
{
    // a device that declares its last service to end one handle before the value of its last characteristic
    Capture cap;
    cap.hci(att_out("10 01 00 ff ff 00 28"));
    // The service covers 0xfffb to 0xfffe.
    cap.hci(att_in("11 06 fb ff fe ff 0f 18"));
    cap.hci(att_out("08 fb ff fe ff 03 28"));
    // The declaration at 0xfffe lies inside the service, but its value handle, 0xffff, does not.
    cap.hci(att_in("09 07 fe ff 02 ff ff 19 2a"));
    // The name has to be found through the characteristic, whose declaration ties it to the
    // service. A lookup by the service's range alone would give nothing.
    EXPECT_EQ(cap.hci(att_out("0a ff ff")).info, "<- Read Request, Handle: 0xffff (Battery Service: Battery Level)");
    Decoded d = cap.hci(att_in("0b 38"));
    // 0x38 is 56, so the value is decoded by its type as well.
    EXPECT_EQ(d.find("btatt.battery_level")->text, "Battery Level (%): 56");
}

TEST(BtattGatt, DatabasesAreBounded)
{
    // ATT_MAX_DATABASES connections learn; the next one is decoded without names.
    Capture cap;
    // One connection more than the limit, each with its own handle and the same single service.
    for (uint16_t h = 1; h <= ATT_MAX_DATABASES + 1; ++h) {
        cap.hci(att_out("10 01 00 ff ff 00 28", h));
        cap.hci(att_in("11 06 01 00 05 00 0f 18", h));
    }
    // Read back in a loop of its own, after the last connection had its turn: this shows that the
    // one too many did not push out an earlier one.
    for (uint16_t h = 1; h <= ATT_MAX_DATABASES + 1; ++h) {
        SCOPED_TRACE(h);
        std::string info = cap.hci(att_out("0a 01 00", h)).info;
        EXPECT_EQ(info, h <= ATT_MAX_DATABASES ? "<- Read Request, Handle: 0x0001 (Battery Service: Primary Service)"
                                               : "<- Read Request, Handle: 0x0001");
    }
    // a new reading starts with none learnt
    cap.reread();
    // Connection 1 had a name for this handle a moment ago, so its database was dropped with the
    // old reading.
    EXPECT_EQ(cap.hci(att_out("0a 01 00", 1)).info, "<- Read Request, Handle: 0x0001");
}

// Past either limit further entries are dropped while those already stored keep working.
TEST(BtattGatt, ServicesAndCharacteristicsAreBounded)
{
    Capture cap;
    // ATT_MAX_SERVICES + 1 services of 4 handles each from 0x0100, in one response
    std::string rsp = "11 06";
    // The longest piece written here is a characteristic of 21 characters, so 40 leaves room.
    char buf[40];
    // Running up to and including the limit makes one entry too many on purpose.
    for (int i = 0; i <= ATT_MAX_SERVICES; ++i) {
        int start = 0x100 + 4 * i;
        // Start and end handle, low byte first. For i = 1 this gives " 04 01 07 01 0f 18", the
        // handles 0x0104 to 0x0107.
        std::snprintf(buf, sizeof buf, " %02x %02x %02x %02x 0f 18", start & 0xff, start >> 8, (start + 3) & 0xff,
                      (start + 3) >> 8);
        rsp += buf;
    }
    cap.hci(att_out("10 01 00 ff ff 00 28"));
    cap.hci(att_in(rsp.c_str()));
    // The first handle of the last service that still fits.
    int last = 0x100 + 4 * (ATT_MAX_SERVICES - 1);
    std::snprintf(buf, sizeof buf, "0a %02x %02x", last & 0xff, last >> 8);
    EXPECT_NE(cap.hci(att_out(buf)).info.find("(Battery Service: Primary Service)"), std::string::npos);
    // Moves on to the first handle of the service past the limit, which must show no service name.
    last += 4;
    std::snprintf(buf, sizeof buf, "0a %02x %02x", last & 0xff, last >> 8);
    EXPECT_EQ(cap.hci(att_out(buf)).info.find("(Battery Service"), std::string::npos);

    // ATT_MAX_CHARACTERISTICS + 1 characteristics in one Read By Type Response,
    // outside the services: Battery Levels, the last one a Device Name
    std::string chars = "09 07";
    for (int i = 0; i <= ATT_MAX_CHARACTERISTICS; ++i) {
        // Two handles per characteristic, the declaration at an even one and its value right after
        // it.
        int decl = 0x1000 + 2 * i;
        // The one past the limit gets another type, 0x2a00 instead of 0x2a19, so that the test
        // could tell if it had been stored.
        std::snprintf(buf, sizeof buf, " %02x %02x 02 %02x %02x %s 2a", decl & 0xff, decl >> 8, (decl + 1) & 0xff,
                      (decl + 1) >> 8, i == ATT_MAX_CHARACTERISTICS ? "00" : "19");
        chars += buf;
    }
    // Needed before the response: it tells that the elements to come are characteristic
    // declarations.
    cap.hci(att_out("08 00 10 ff ff 03 28"));
    cap.hci(att_in(chars.c_str()));
    // The value handle of the last characteristic that still fits, one after its declaration.
    int value = 0x1000 + 2 * (ATT_MAX_CHARACTERISTICS - 1) + 1;
    std::snprintf(buf, sizeof buf, "0a %02x %02x", value & 0xff, value >> 8);
    // "<- Read Request, Handle: 0x", four digits and a blank make 32 characters, so the rest is
    // the name in brackets. Without a name the summary has 31 characters and substr() throws,
    // which fails the test too. No service name stands in front, as these handles lie outside the
    // services.
    EXPECT_EQ(cap.hci(att_out(buf)).info.substr(32), "(Battery Level)");
    // the one past the limit was not learnt: its value is taken for a descriptor of the one before
    value += 2;
    std::snprintf(buf, sizeof buf, "0a %02x %02x", value & 0xff, value >> 8);
    // The answer would be "(Device Name)" if the entry past the limit had been stored.
    EXPECT_EQ(cap.hci(att_out(buf)).info.substr(32), "(Battery Level)");
}

// The names kept with a frame are limited by distinct, known handles, not by how often handles
// occur. Later passes depend on those kept names.
TEST(BtattGatt, AFrameNamesItsFirstHandlesOnly)
{
    Capture cap;
    for (const Bytes& f : discovery())
        cap.hci(f);
    std::string pdu = "0e";
    // One occurrence more than the limit, but only two different handles, 0x0022 and 0x0003.
    for (int i = 0; i <= ATT_FRAME_HANDLES; ++i)
        pdu += i % 2 ? " 03 00" : " 22 00"; // alternating, so that each occurrence is looked up again
    Decoded d = cap.hci(att_out(pdu.c_str()));
    // two distinct handles: both named wherever they occur
    for (const Item* it : d.all("btatt.handle"))
        EXPECT_NE(it->text.find(" ("), std::string::npos) << it->text;
    pdu = "0e";
    // One unknown handle more than the limit, from 0x0040 up, beyond the last service at 0x0032.
    for (int i = 0; i <= ATT_FRAME_HANDLES; ++i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, " %02x 00", 0x40 + i); // unknown handles take no room
        pdu += buf;
    }
    pdu += " 03 00";
    d = cap.hci(att_out(pdu.c_str()));
    // The known handle comes last, so it would go without a name if the unknown ones had used up
    // the room.
    EXPECT_EQ(d.all("btatt.handle").back()->text, "Handle: 0x0003 (Generic Access: Device Name)");
}

// ---- the bearers ---------------------------------------------------------------------

TEST(BtattBearers, FixedChannelAndBothPsms)
{
    Capture cap;
    Decoded fixed = cap.hci(att_out("0a 03 00"));
    EXPECT_EQ(fixed.protocol, "ATT");
    // No payload item is left in L2CAP, because its data went to ATT.
    EXPECT_EQ(fixed.find("btl2cap.payload"), nullptr);
    ASSERT_NE(fixed.find("btatt"), nullptr);
    // channels opened for PSM 0x001F (ATT over BR/EDR) and 0x0027 (enhanced ATT)
    for (const char* psm : {"1f 00", "27 00"}) {
        SCOPED_TRACE(psm);
        // An L2CAP Connection Request from our CID 0x0040, with the PSM put in the middle of the
        // PDU.
        cap.hci(acl_frame(0x002a, true, 0x0001, hex("02 01 04 00") + hex(psm) + hex("40 00")));
        // The response gives 0x0041 as the other side's CID, with result and status 0. Data we
        // send is addressed to that CID, which is why the request that follows goes to 0x0041.
        cap.hci(acl_frame(0x002a, false, 0x0001, hex("03 01 08 00 41 00 40 00 00 00 00 00")));
        Decoded co = cap.hci(acl_frame(0x002a, true, 0x0041, hex("0a 03 00")));
        EXPECT_EQ(co.protocol, "ATT");
        // No name for the handle, as no discovery ran on this connection.
        EXPECT_EQ(co.info, "<- Read Request, Handle: 0x0003");
        EXPECT_EQ(co.find("btl2cap.payload"), nullptr);
        // Closes the channel, so that the next turn can open the same pair of CIDs for the other
        // PSM.
        cap.hci(acl_frame(0x002a, true, 0x0001, hex("06 02 04 00 41 00 40 00")));
    }
    // other fixed channels stay as they were (the AMP manager's: LE signalling is L2CAP's own)
    Decoded other = cap.hci(acl_frame(0x0040, false, 0x0003, hex("12 01 00 00")));
    EXPECT_EQ(other.protocol, "L2CAP");
    // The control for the checks above: a channel without a dissector of its own does show its
    // payload in L2CAP.
    EXPECT_NE(other.find("btl2cap.payload"), nullptr);
}

// Enhanced ATT: two credit-based bearers of one connection, a request waiting
// on each; each response is read with the request of its own bearer, in
// whatever order they come.
TEST(BtattBearers, RequestsOnTwoBearersAreAnsweredEachOnItsOwn)
{
    // A request goes out on the other side's CID and its response comes in on ours, so the
    // dissector must join the two: 0x0060 belongs to 0x0040 and 0x0061 to 0x0041.
    Capture cap;
    const int h = 0x002a;
    // our Credit Based Connection Request for PSM 0x0027 from CIDs 0x0040 and 0x0041; the
    // response's CIDs 0x0060 and 0x0061
    cap.hci(acl_frame(h, true, 0x0001, hex("17 05 0c 00 27 00 40 00 40 00 05 00 40 00 41 00")));
    cap.hci(acl_frame(h, false, 0x0001, hex("18 05 0c 00 40 00 40 00 05 00 00 00 60 00 61 00")));
    // Puts the two-byte SDU length, low byte first, in front of the PDU, as the first frame of an
    // SDU has it on a credit-based channel: "0a 03 00" becomes 03 00 0a 03 00.
    auto sdu = [](const char* pdu) {
        Bytes b = hex(pdu);
        return Bytes{uint8_t(b.size()), uint8_t(b.size() >> 8)} + b;
    };
    cap.hci(acl_frame(h, true, 0x0060, sdu("0a 03 00")));
    cap.hci(acl_frame(h, true, 0x0061, sdu("0a 05 00")));
    // The second request is answered first. Were there one waiting request for the whole
    // connection, this response would still look right, but the one after it would show a wrong
    // handle or none.
    Decoded second = cap.hci(acl_frame(h, false, 0x0041, sdu("0b bb")));
    Decoded first = cap.hci(acl_frame(h, false, 0x0040, sdu("0b aa")));
    EXPECT_EQ(second.info, "-> Read Response, Handle: 0x0005") << second.tree;
    EXPECT_EQ(first.info, "-> Read Response, Handle: 0x0003") << first.tree;
    // On one bearer a request waits alone: a second one takes its place.
    cap.hci(acl_frame(h, true, 0x0060, sdu("0a 07 00")));
    cap.hci(acl_frame(h, true, 0x0060, sdu("0a 09 00")));
    // The request for 0x0007 never got its answer and was replaced by the one for 0x0009.
    EXPECT_EQ(cap.hci(acl_frame(h, false, 0x0040, sdu("0b cc"))).info, "-> Read Response, Handle: 0x0009");
}

// The requests waiting at once are bounded (ATT_MAX_BEARERS a connection): a
// request on one bearer more takes the place of the oldest's, whose response
// is then read without it.
TEST(BtattBearers, TheBearersWaitingAtOnceAreBounded)
{
    Capture cap;
    const int h = 0x002a;
    // Nine must be exactly one more than the limit. If the constant changes, the channels, the
    // loops and the expected texts here have to change with it, and this stops the build until
    // they do.
    static_assert(ATT_MAX_BEARERS == 8, "the fixture opens nine bearers");
    // nine channels in two requests: our CIDs 0x0040 to 0x0048, the other side's 0x0060 to 0x0068
    cap.hci(acl_frame(h, true, 0x0001, hex("17 05 12 00 27 00 40 00 40 00 05 00 40 00 41 00 42 00 43 00 44 00")));
    // Five channels are the most that one request of this kind can open, so a second exchange adds
    // the other four. The CIDs pair up by position: 0x0060 with 0x0040, 0x0061 with 0x0041 and so
    // on.
    cap.hci(acl_frame(h, false, 0x0001, hex("18 05 12 00 40 00 40 00 05 00 00 00 60 00 61 00 62 00 63 00 64 00")));
    cap.hci(acl_frame(h, true, 0x0001, hex("17 06 10 00 27 00 40 00 40 00 05 00 45 00 46 00 47 00 48 00")));
    cap.hci(acl_frame(h, false, 0x0001, hex("18 06 10 00 40 00 40 00 05 00 00 00 65 00 66 00 67 00 68 00")));
    for (int i = 0; i < 9; ++i)
        cap.hci(acl_frame(h, true, 0x0060 + i, Bytes{3, 0, 0x0a, uint8_t(i + 1), 0}));
    // Answers come in the order of the requests. The ninth request took the place of the first,
    // the oldest, so that one's response shows no handle and the other eight find theirs.
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // SDU length 2, then a Read Response with one byte of value.
        Decoded d = cap.hci(acl_frame(h, false, 0x0040 + i, Bytes{2, 0, 0x0b, 0xaa}));
        char want[64];
        std::snprintf(want, sizeof want, "-> Read Response, Handle: 0x%04x", i + 1);
        EXPECT_EQ(d.info, i == 0 ? std::string("-> Read Response") : std::string(want));
    }
}

// ---- the program: filters and statistics ------------------------------------------------

std::string description(const std::vector<Bytes>& frames)
{
    // Writes one line per frame in the form that make_capture() reads, so that the program can be
    // run on the same frames as the tests above.
    std::string out;
    for (const Bytes& f : frames) {
        // The top bit of a frame's first byte is the direction. That byte becomes the words at the
        // start of the line, so the loop over the data begins at 1.
        out += f[0] & 0x80 ? "out acl" : "in acl";
        for (size_t i = 1; i < f.size(); ++i) {
            // A blank, two digits and the terminator fill the four bytes exactly.
            char b[4];
            std::snprintf(b, sizeof b, " %02x", f[i]);
            out += b;
        }
        out += "\n";
    }
    return out;
}

TEST(BtattProgram, FiltersAndValueStatistics)
{
    std::vector<Bytes> frames = discovery();
    for (const Use& u : uses())
        frames.push_back(u.frame);
    std::string cap = make_capture(description(frames));

    // There are two notifications in the capture, for 0x002a and 0x007f, and both conditions
    // together leave one.
    RunResult notif = run_btdissect("-r " + cap + " -Y 'btatt.opcode == 0x1b && btatt.handle == 0x002a'");
    EXPECT_EQ(notif.status, 0) << notif.err;
    // The program prints one line per frame, so counting line ends counts the frames that passed.
    ASSERT_EQ(std::count(notif.out.begin(), notif.out.end(), '\n'), 1) << notif.out;
    EXPECT_NE(notif.out.find("Handle Value Notification, Handle: 0x002a (Heart Rate: Heart Rate Measurement)"),
              std::string::npos)
        << notif.out;

    // a handle from the request is a handle of the response too
    RunResult device_name = run_btdissect("-r " + cap + " -Y 'btatt.handle == 0x0003 && btatt.opcode == 0x0b'");
    // Five frames are Read Responses and one of them answers a read of 0x0003. The opcode is
    // needed in the filter, because the request and other frames hold this handle too.
    EXPECT_EQ(std::count(device_name.out.begin(), device_name.out.end(), '\n'), 1) << device_name.out;

    RunResult stats = run_btdissect("-r " + cap + " -q -z values,btatt.opcode");
    EXPECT_EQ(stats.status, 0) << stats.err;
    EXPECT_NE(stats.out.find("Values of btatt.opcode\n"), std::string::npos) << stats.out;
    // The 16 frames of discovery() and the 19 of uses(), all of them ATT. Adding a frame to either
    // list changes this number and the percentage checked next.
    EXPECT_NE(stats.out.find("Frames: 35, with the field: 35\n"), std::string::npos) << stats.out;
    // Five Read Responses out of 35 are 14.29 percent.
    EXPECT_NE(stats.out.find("       5   14.29%  0x0b   Read Response (0x0b)\n"), std::string::npos) << stats.out;
    EXPECT_NE(stats.out.find("  Handle Value Notification (0x1b)\n"), std::string::npos) << stats.out;

    // the Device Name read alone, and again among the values of a Read Multiple Variable
    RunResult fields = run_btdissect("-r " + cap + " -T fields -e btatt.device_name -Y btatt.device_name");
    // Two frames have the field: 4e 65 73 74 is "Nest", and 48 69 is "Hi".
    EXPECT_EQ(fields.out, "Nest\nHi\n");
}

} // namespace
