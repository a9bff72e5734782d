// SDP: data elements with their summaries, the attribute and ID lists, the
// seven PDU types, and input built to overrun, nest or loop.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "packet-btsdp.h"
#include "tests/support/harness.h"
#include "tests/support/l2cap_frames.h"

using namespace btd::test;

namespace {

// Builds the result by appending unit n times, so n of zero gives an empty buffer. The nesting and
// overrun tests use it to fill frames close to 65535 bytes.
Bytes repeat(const Bytes& unit, size_t n)
{
    Bytes out;
    for (size_t i = 0; i < n; ++i)
        out = out + unit;
    return out;
}

// Big-endian, high byte first: 800 becomes 03 20. Higher bits are dropped, so a size of 65536
// would be written as 00 00; callers have to keep each length at 65535 or below.
Bytes be16(size_t v) { return {uint8_t(v >> 8), uint8_t(v)}; }

// An SDP PDU: ID, transaction ID 0x0001, parameter length, parameters.
Bytes pdu(uint8_t id, const Bytes& params) { return Bytes{id, 0x00, 0x01} + be16(params.size()) + params; }

// A service attribute response holding one attribute list (16-bit length
// field) of `attributes`, then a one-byte continuation state.
Bytes attribute_response(const Bytes& attributes)
{
    // 0x36 opens a sequence whose length is a 16-bit field, so the list header takes 3 bytes. With
    // the 5-byte PDU header and the 2-byte byte count in front, the first attribute starts at
    // offset 10 and its value at offset 13. Tests that state absolute offsets depend on this
    // layout.
    Bytes list = Bytes{0x36} + be16(attributes.size()) + attributes;
    // The byte count covers the list header as well as the attributes, hence list.size() and not
    // attributes.size(). The closing 0x00 is a continuation state of length zero, which puts that
    // state in the last byte of the frame.
    return pdu(0x05, be16(list.size()) + list + Bytes{0x00});
}

// An attribute: the 16-bit ID element, then the value element.
Bytes attribute(uint16_t id, const Bytes& value) { return Bytes{0x09} + be16(id) + value; }

// Fixed start of the item text for attribute 0x0001. Tests append the expected summary to it,
// which makes the comparison cover the whole text and not just the value.
const char* kServiceClassIdList = "Service Attribute: id = ServiceClassIDList (0x1), value = ";

// Everything below `parent`, one line per item: indentation by depth, the
// text, the filter name of a field, and the offset and length.
std::string subtree(const Decoded& d, const Item* parent)
{
    // The result is compared as one string, so an extra, missing or reordered item fails a test
    // just as a wrong text does.
    return d.item_lines(parent);
}

// Counts items in the whole tree whose text equals the given one exactly; an item that merely
// starts with it is not counted. The nesting tests use it to bound how many sequences were
// decoded.
int count_text(const Decoded& d, std::string_view text)
{
    int n = 0;
    for (const Item& it : d.items)
        n += it.text == text;
    return n;
}

// ---- data elements, each as the value of one attribute ----

struct ElementCase {
    // Row name, passed to SCOPED_TRACE so that a failure tells which element it came from.
    const char* what;
    // The complete element: header byte, length field if it has one, and payload. Expected lengths
    // are computed from its size, so it must hold exactly one element with nothing after it.
    Bytes element;
    std::string tree;    // text of the value's item; empty: no item
    std::string summary; // what follows ", value = "
    // Zero is a real expectation, used by the empty sequence, which is why the unchecked default
    // is -1. Rows for elements without children can leave the member out.
    int children = -1;   // direct children of the value's item; -1 not checked
};

// The header byte of an element holds the type in its upper five bits and a size index in the
// lower three. 0x09 is type 1 with index 1, two payload bytes; 0x35 is type 6 with index 5, an
// 8-bit length field. Indexes 6 and 7 announce 16-bit and 32-bit length fields, as in 26 13 88, a
// string of 0x1388 = 5000 bytes.
std::vector<ElementCase> element_cases()
{
    // Longest string text expected in the tree. The 5000-byte string row keeps 4095 characters
    // between its quotes there, while its summary is cut to 1023 characters in all: the opening
    // quote and 1022 letters, with no closing quote.
    const std::string a4095(4095, 'a');
    // Tree and summary print integers differently: FF FF FF FF is -1 in the tree and 4294967295 in
    // the summary. Unsigned integers of 64 or 128 bits, or with a length field, are expected to
    // give that same pair whatever their payload, and the signed 64-bit row gives -1 in both
    // places. Narrow signed values are not sign-extended, so 10 FF is 255.
    return {
        {"nil", hex("00"), "Nil", "Nil"},
        {"unsigned 8-bit", hex("08 05"), "unsigned int 5", "5"},
        {"unsigned 16-bit", hex("09 12 34"), "unsigned int 4660", "4660"},
        {"unsigned 32-bit, all bits set", hex("0A FF FF FF FF"), "unsigned int -1", "4294967295"},
        {"unsigned 64-bit", hex("0B 00 00 00 00 00 00 00 01"), "unsigned int -1", "4294967295"},
        {"unsigned 128-bit", hex("0C") + Bytes(16, 0), "unsigned int -1", "4294967295"},
        {"unsigned with a length field", hex("0D 01 05"), "unsigned int -1", "4294967295"},
        {"signed 8-bit, not sign-extended", hex("10 FF"), "signed int 255", "255"},
        {"signed 16-bit, not sign-extended", hex("11 FF FE"), "signed int 65534", "65534"},
        {"signed 32-bit", hex("12 FF FF FF FE"), "signed int -2", "-2"},
        {"signed 64-bit", hex("13 00 00 00 00 00 00 00 05"), "signed int -1", "-1"},
        {"UUID 16-bit, named", hex("19 11 01"), "SerialPort(0x1101)", "UUID SerialPort (0x1101)"},
        {"UUID 16-bit, protocol", hex("19 01 00"), "L2CAP(0x0100)", "UUID L2CAP (0x0100)"},
        {"UUID 16-bit, last row", hex("19 13 02"), "ESDP_UPNP_L2CAP(0x1302)", "UUID ESDP_UPNP_L2CAP (0x1302)"},
        {"UUID 16-bit, unlisted", hex("19 12 34"), "Unknown(0x1234)", "UUID Unknown (0x1234)"},
        {"UUID 32-bit, never named", hex("1A 00 00 11 01"), "UUID 0x00001101", "0x00001101"},
        {"UUID 128-bit", hex("1C 00 00 11 01 00 00 10 00 80 00 00 80 5F 9B 34 FB"),
         "UUID 0x0000110100001000800000805f9b34fb", "0x0000110100001000800000805f9b34fb"},
        {"string", hex("25 03 61 62 63"), "String \"abc\"", "\"abc\""},
        {"string cut at a NUL", hex("25 05 61 62 00 63 64"), "String \"ab\"", "\"ab\""},
        {"empty string", hex("25 00"), "String \"\"", "\"\""},
        {"string of 5000 bytes", hex("26 13 88") + Bytes(5000, 'a'), "String \"" + a4095 + "\"",
         ("\"" + a4095).substr(0, 1023)},
        {"URL", hex("45 07 68 74 74 70 3A 2F 2F"), "URL \"http://\"", "\"http://\""},
        {"boolean false", hex("28 00"), "false", "false"},
        {"boolean true from any non-zero byte", hex("28 02"), "true", "true"},
        {"empty sequence", hex("35 00"), "Data Element sequence", "{}", 0},
        {"alternative", hex("3D 04 08 07 28 01"), "Data Element alternative", "{7, true}", 2},
        {"sequence holding a type 9 element", hex("35 04 08 01 48 00"), "Data Element sequence", "{1, }", 1},
        {"protocol descriptor list", hex("35 0C 35 03 19 01 00 35 05 19 00 03 08 03"), "Data Element sequence",
         "{{UUID L2CAP (0x0100)}, {UUID RFCOMM (0x0003), 3}}", 2},
        {"type 9 to 31 skipped", hex("48 00"), "", ""},
        {"type 31 with a length field", hex("FD 02 00 00"), "", ""},
    };
}

// Runs each table row through the same frame: one attribute list with one attribute, 0x0001, whose
// value is the element. It checks the three places where the element's length shows: the attribute
// item, the value item, and the position of whatever follows the list.
TEST(BtsdpElement, TreeTextSummaryAndLength)
{
    for (const ElementCase& c : element_cases()) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each row, so that nothing the decoder remembers between frames can
        // carry over from one element to the next.
        Capture cap;
        Bytes frame = attribute_response(attribute(0x0001, c.element));
        Decoded d = cap.call("btsdp", frame);
        EXPECT_EQ(d.status, "ok");

        const Item* sa = d.text_starting("Service Attribute: ");
        // ASSERT leaves the whole test function, not just this round of the loop, so the rows
        // after a failing one do not run. It is needed here because the pointer is used right
        // below.
        ASSERT_NE(sa, nullptr) << d.tree;
        EXPECT_EQ(sa->text, kServiceClassIdList + c.summary);
        // The attribute item spans the 3-byte ID element (09 and two ID bytes) and the value: for
        // 08 05 that is 3 + 2 = 5.
        EXPECT_EQ(sa->length, (int)c.element.size() + 3);

        const Item* value = d.with_text("Attribute Value");
        ASSERT_NE(value, nullptr) << d.tree;
        EXPECT_EQ(value->length, (int)c.element.size());
        auto kids = d.children(value);
        // Element types without a decoding leave the value item with no child, yet the value item
        // still has the element's full length, as checked above. FD 02 00 00 has a length field,
        // so its length comes to 1 + 1 + 2 = 4.
        if (c.tree.empty()) {
            EXPECT_TRUE(kids.empty()) << d.tree;
            continue;
        }
        // Exactly one child: the element's own item. Elements inside a sequence hang below that
        // item, not beside it.
        ASSERT_EQ(kids.size(), 1u) << d.tree;
        EXPECT_EQ(kids[0]->text, c.tree);
        // The element's item starts at its header byte, not at its payload, so it shares offset
        // and length with the value item around it.
        EXPECT_EQ(kids[0]->offset, value->offset);
        EXPECT_EQ(kids[0]->length, (int)c.element.size());
        if (c.children >= 0) {
            EXPECT_EQ((int)d.children(kids[0]).size(), c.children) << d.tree;
        }

        // The next thing after the attribute list starts where the element ends.
        const Item* cont = d.with_text("ContinuationState");
        ASSERT_NE(cont, nullptr) << d.tree;
        // attribute_response ends with a single 0x00, so the state sits in the frame's last byte.
        // An element length wrong by one would move this item.
        EXPECT_EQ(cont->offset, (int)frame.size() - 1);
    }
}

// Checks that offsets inside nested sequences are positions in the frame, not positions relative
// to the enclosing sequence.
TEST(BtsdpElement, NestedChildrenAndTheirOffsets)
{
    Capture cap;
    Decoded d = cap.call("btsdp", attribute_response(attribute(0x0004, hex("35 0C 35 03 19 01 00 35 05 19 00 03 08 03"))));
    const Item* value = d.with_text("Attribute Value");
    ASSERT_NE(value, nullptr) << d.tree;
    // The value starts at 13: PDU header 5, byte count 2, list header 3, attribute ID 3. The outer
    // sequence takes 2 + 12 = 14 bytes. Its first child starts after the 2-byte header at 15 and
    // takes 5, so the second starts at 20 and takes 7, and the integer 08 03 closes it at 25.
    EXPECT_EQ(subtree(d, value), "Data Element sequence @13+14\n"
                                 "  Data Element sequence @15+5\n"
                                 "    L2CAP(0x0100) @17+3\n"
                                 "  Data Element sequence @20+7\n"
                                 "    RFCOMM(0x0003) @22+3\n"
                                 "    unsigned int 3 @25+2\n");
}

// The summary text has a limit, and reaching it must neither fail the frame nor shorten the tree.
// The sequence is valid; just its one-line rendering is too long.
TEST(BtsdpElement, SummaryIsCutAt1023Characters)
{
    // 400 unsigned 8-bit sevens: "{7, 7, ... 7}" is 1200 characters.
    Bytes seq = hex("36") + be16(800) + repeat(hex("08 07"), 400);
    // Builds the uncut summary in the decoder's format, braces around values joined by a comma and
    // a space: 2 + 400 + 399 * 2 = 1200 characters.
    std::string full = "{";
    for (int i = 0; i < 400; ++i)
        full += i ? ", 7" : "7";
    full += "}";

    Capture cap;
    Decoded d = cap.call("btsdp", attribute_response(attribute(0x0001, seq)));
    EXPECT_EQ(d.status, "ok");
    const Item* sa = d.text_starting("Service Attribute: ");
    ASSERT_NE(sa, nullptr);
    // The cut counts from the opening brace, not from the start of the item text. After the brace,
    // 1022 characters remain for groups of three, so the text ends with the 341st seven and its
    // comma, without a closing brace.
    EXPECT_EQ(sa->text, kServiceClassIdList + full.substr(0, 1023));
    // The tree is not cut with the summary.
    EXPECT_EQ(count_text(d, "unsigned int 7"), 400);
}

// Works on the string buffer directly, without the decoder. Such a buffer writes into storage
// owned by the caller, and curr_end is both the write position and, once equal to the capacity,
// the mark that the buffer is full.
TEST(BtsdpStringBuf, AppendsAndCutsAtCapacityNeverPastIt)
{
    char storage[16];
    // Fills all 16 bytes with a marker although the buffer is told of 8, so that a write beyond
    // the capacity can be seen afterwards.
    std::memset(storage, 'X', sizeof storage);
    string_buf sb;
    string_buf_init(&sb, storage, 8);
    // Initialising also writes a terminator. The storage held nothing but markers before, so
    // without it there would be no empty string to read here.
    EXPECT_STREQ(storage, "");
    EXPECT_EQ(sb.curr_end, 0);

    EXPECT_EQ(string_buf_append(&sb, "%s", "ab"), 2);
    EXPECT_EQ(string_buf_append(&sb, "%d", 12), 2);
    EXPECT_STREQ(storage, "ab12");
    EXPECT_EQ(sb.curr_end, 4);

    // The return value is the length of the text asked for, as with snprintf, not the length
    // stored. Four characters are already there, three of the six fit, and the eighth byte is the
    // terminator.
    EXPECT_EQ(string_buf_append(&sb, "%s", "cdefgh"), 6);
    EXPECT_STREQ(storage, "ab12cde");
    // After a cut the position is set to the capacity, 8, not to the 7 characters stored. Code
    // that uses curr_end as the text length has to allow for this.
    EXPECT_EQ(sb.curr_end, 8);

    // Full: every further append adds nothing.
    string_buf_append(&sb, "z");
    EXPECT_STREQ(storage, "ab12cde");
    EXPECT_EQ(sb.curr_end, 8);
    // The second half of the storage must still hold its markers after an exact fill, a cut and an
    // append to a full buffer.
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(storage[i], 'X') << "byte " << i << " written";

    // Filling to one short of capacity, then one more character.
    string_buf_init(&sb, storage, 4);
    string_buf_append(&sb, "abc");
    // Three characters and the terminator fill a capacity of 4 without a cut, so the position is
    // still 3 and the buffer does not yet count as full.
    EXPECT_EQ(sb.curr_end, 3);
    string_buf_append(&sb, "d");
    EXPECT_STREQ(storage, "abc");
    // The "d" finds room for the terminator alone. The text stays as it was, and the position
    // moves from 3 to 4 to mark the buffer full.
    EXPECT_EQ(sb.curr_end, 4);
    EXPECT_EQ(storage[4], 'c'); // left from the earlier text, beyond capacity 4
}

// ---- PDUs through the whole decoder ----

struct PduCase {
    const char* what;
    // Hex text of the complete PDU, header included. The expected length of the protocol item is
    // computed from it.
    const char* bytes;
    std::string info; // after "-> "
    // Text of the top item. It prints the PDU ID without padding, (0x2), while the PDU field below
    // it prints two digits, (0x02).
    std::string protocol_item;
    // Each line ends with "@offset+length" and is indented two spaces per level. Offsets count
    // from the start of the PDU, so the first parameter is at 5.
    std::string tree; // the protocol item's subtree
};

// The rows cover PDU types 1 to 7, and IDs 0, 8 and 255 for the unknown ones. An unknown PDU gets
// its three header fields and no items for its parameters, and is still not malformed.
std::vector<PduCase> pdu_cases()
{
    // In the service attribute request the ID list 35 08 starts at 11 and takes 2 + 8 = 10 bytes,
    // so the state is at 21. In an ID list 09 carries a single ID, while 0A packs a range into
    // four bytes, first ID then last: 01 00 01 02 is 0x0100 - 0x0102. In the service search
    // response the current count sizes the handle list, 2 * 4 = 8 bytes, and the total count of 5
    // does not.
    return {
        {"error response", "01 00 07 00 04 00 02 FF FF", "SDP_ErrorResponse",
         "Bluetooth SDP: SDP_ErrorResponse (0x1)",
         "PDU: SDP_ErrorResponse (0x01) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x0007 <btsdp.tid> @1+2\n"
         "ParameterLength: 4 <btsdp.len> @3+2\n"
         "ErrorCode: Invalid Service Record Handle (0x0002) <btsdp.error_code> @5+2\n"},
        {"service search request", "02 00 01 00 08 35 03 19 11 01 00 10 00", "SDP_ServiceSearchRequest",
         "Bluetooth SDP: SDP_ServiceSearchRequest (0x2)",
         "PDU: SDP_ServiceSearchRequest (0x02) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x0001 <btsdp.tid> @1+2\n"
         "ParameterLength: 8 <btsdp.len> @3+2\n"
         "ServiceSearchPattern @5+5\n"
         "  SerialPort(0x1101) @7+3\n"
         "MaximumServiceRecordCount: 16 @10+2\n"
         "ContinuationState @12+1\n"
         "Continuation State: 0 <btsdp.continuation_state> @12+1\n"},
        {"service search request, pattern with a 16-bit length", "02 00 01 00 0C 36 00 06 19 11 01 19 11 02 00 01 00",
         "SDP_ServiceSearchRequest", "Bluetooth SDP: SDP_ServiceSearchRequest (0x2)",
         "PDU: SDP_ServiceSearchRequest (0x02) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x0001 <btsdp.tid> @1+2\n"
         "ParameterLength: 12 <btsdp.len> @3+2\n"
         "ServiceSearchPattern @5+9\n"
         "  SerialPort(0x1101) @8+3\n"
         "  LANAccessUsingPPP(0x1102) @11+3\n"
         "MaximumServiceRecordCount: 1 @14+2\n"
         "ContinuationState @16+1\n"
         "Continuation State: 0 <btsdp.continuation_state> @16+1\n"},
        {"service search request, pattern holding any element type", "02 00 01 00 0A 35 05 19 11 01 08 07 00 10 00",
         "SDP_ServiceSearchRequest", "Bluetooth SDP: SDP_ServiceSearchRequest (0x2)",
         "PDU: SDP_ServiceSearchRequest (0x02) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x0001 <btsdp.tid> @1+2\n"
         "ParameterLength: 10 <btsdp.len> @3+2\n"
         "ServiceSearchPattern @5+7\n"
         "  SerialPort(0x1101) @7+3\n"
         "  unsigned int 7 @10+2\n"
         "MaximumServiceRecordCount: 16 @12+2\n"
         "ContinuationState @14+1\n"
         "Continuation State: 0 <btsdp.continuation_state> @14+1\n"},
        {"service search response", "03 00 01 00 0D 00 05 00 02 00 01 00 00 00 01 00 01 00",
         "SDP_ServiceSearchResponse", "Bluetooth SDP: SDP_ServiceSearchResponse (0x3)",
         "PDU: SDP_ServiceSearchResponse (0x03) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x0001 <btsdp.tid> @1+2\n"
         "ParameterLength: 13 <btsdp.len> @3+2\n"
         "TotalServiceRecordCount: 5 <btsdp.ssr.total_count> @5+2\n"
         "CurrentServiceRecordCount: 2 <btsdp.ssr.current_count> @7+2\n"
         "ServiceRecordHandleList @9+8\n"
         "  0x10000 @9+4\n"
         "  0x10001 @13+4\n"
         "ContinuationState @17+1\n"
         "Continuation State: 0 <btsdp.continuation_state> @17+1\n"},
        {"service search response without handles", "03 00 01 00 05 00 05 00 00 00", "SDP_ServiceSearchResponse",
         "Bluetooth SDP: SDP_ServiceSearchResponse (0x3)",
         "PDU: SDP_ServiceSearchResponse (0x03) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x0001 <btsdp.tid> @1+2\n"
         "ParameterLength: 5 <btsdp.len> @3+2\n"
         "TotalServiceRecordCount: 5 <btsdp.ssr.total_count> @5+2\n"
         "CurrentServiceRecordCount: 0 <btsdp.ssr.current_count> @7+2\n"
         "ServiceRecordHandleList @9+0\n"
         "ContinuationState @9+1\n"
         "Continuation State: 0 <btsdp.continuation_state> @9+1\n"},
        {"service attribute request", "04 00 01 00 11 00 01 00 00 00 40 35 08 09 00 00 0A 01 00 01 02 00",
         "SDP_ServiceAttributeRequest", "Bluetooth SDP: SDP_ServiceAttributeRequest (0x4)",
         "PDU: SDP_ServiceAttributeRequest (0x04) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x0001 <btsdp.tid> @1+2\n"
         "ParameterLength: 17 <btsdp.len> @3+2\n"
         "ServiceRecordHandle: 0x10000 @5+4\n"
         "MaximumAttributeByteCount: 64 @9+2\n"
         "AttributeIDList @11+10\n"
         "  0x0000 @13+3\n"
         "  0x0100 - 0x0102 @16+5\n"
         "ContinuationState @21+1\n"
         "Continuation State: 0 <btsdp.continuation_state> @21+1\n"},
        {"service attribute request, ID list with a 16-bit length",
         "04 00 01 00 12 00 01 00 00 FF FF 36 00 08 0A 01 00 01 02 09 00 00 00", "SDP_ServiceAttributeRequest",
         "Bluetooth SDP: SDP_ServiceAttributeRequest (0x4)",
         "PDU: SDP_ServiceAttributeRequest (0x04) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x0001 <btsdp.tid> @1+2\n"
         "ParameterLength: 18 <btsdp.len> @3+2\n"
         "ServiceRecordHandle: 0x10000 @5+4\n"
         "MaximumAttributeByteCount: 65535 @9+2\n"
         "AttributeIDList @11+11\n"
         "  0x0100 - 0x0102 @14+5\n"
         "  0x0000 @19+3\n"
         "ContinuationState @22+1\n"
         "Continuation State: 0 <btsdp.continuation_state> @22+1\n"},
        {"service attribute response",
         "05 00 01 00 1E 00 1B 35 19 09 00 01 35 03 19 11 01 09 00 04 35 0C 35 03 19 01 00 35 05 19 00 03 08 03 00",
         "SDP_ServiceAttributeResponse", "Bluetooth SDP: SDP_ServiceAttributeResponse (0x5)",
         "PDU: SDP_ServiceAttributeResponse (0x05) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x0001 <btsdp.tid> @1+2\n"
         "ParameterLength: 30 <btsdp.len> @3+2\n"
         "AttributeListByteCount: 27 @5+2\n"
         "AttributeList @7+27\n"
         "  Service Attribute: id = ServiceClassIDList (0x1), value = {UUID SerialPort (0x1101)} @9+8\n"
         "    Attribute ID: ServiceClassIDList (0x1) @9+3\n"
         "    Attribute Value @12+5\n"
         "      Data Element sequence @12+5\n"
         "        SerialPort(0x1101) @14+3\n"
         "  Service Attribute: id = ProtocolDescriptorList (0x4), value = {{UUID L2CAP (0x0100)}, "
         "{UUID RFCOMM (0x0003), 3}} @17+17\n"
         "    Attribute ID: ProtocolDescriptorList (0x4) @17+3\n"
         "    Attribute Value @20+14\n"
         "      Data Element sequence @20+14\n"
         "        Data Element sequence @22+5\n"
         "          L2CAP(0x0100) @24+3\n"
         "        Data Element sequence @27+7\n"
         "          RFCOMM(0x0003) @29+3\n"
         "          unsigned int 3 @32+2\n"
         "ContinuationState @34+1\n"
         "Continuation State: 0 <btsdp.continuation_state> @34+1\n"},
        {"service attribute response, list with a 32-bit length",
         "05 00 01 00 12 00 0F 37 00 00 00 0A 09 00 01 28 01 09 01 00 28 00 00", "SDP_ServiceAttributeResponse",
         "Bluetooth SDP: SDP_ServiceAttributeResponse (0x5)",
         "PDU: SDP_ServiceAttributeResponse (0x05) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x0001 <btsdp.tid> @1+2\n"
         "ParameterLength: 18 <btsdp.len> @3+2\n"
         "AttributeListByteCount: 15 @5+2\n"
         "AttributeList @7+15\n"
         "  Service Attribute: id = ServiceClassIDList (0x1), value = true @12+5\n"
         "    Attribute ID: ServiceClassIDList (0x1) @12+3\n"
         "    Attribute Value @15+2\n"
         "      true @15+2\n"
         "  Service Attribute: id = Service Name (0x100), value = false @17+5\n"
         "    Attribute ID: Service Name (0x100) @17+3\n"
         "    Attribute Value @20+2\n"
         "      false @20+2\n"
         "ContinuationState @22+1\n"
         "Continuation State: 0 <btsdp.continuation_state> @22+1\n"},
        {"service attribute response, parameter length and byte count bounding nothing",
         "05 00 01 00 00 00 00 35 05 09 00 01 28 01 00", "SDP_ServiceAttributeResponse",
         "Bluetooth SDP: SDP_ServiceAttributeResponse (0x5)",
         "PDU: SDP_ServiceAttributeResponse (0x05) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x0001 <btsdp.tid> @1+2\n"
         "ParameterLength: 0 <btsdp.len> @3+2\n"
         "AttributeListByteCount: 0 @5+2\n"
         "AttributeList @7+7\n"
         "  Service Attribute: id = ServiceClassIDList (0x1), value = true @9+5\n"
         "    Attribute ID: ServiceClassIDList (0x1) @9+3\n"
         "    Attribute Value @12+2\n"
         "      true @12+2\n"
         "ContinuationState @14+1\n"
         "Continuation State: 0 <btsdp.continuation_state> @14+1\n"},
        {"service search attribute request", "06 00 01 00 0F 35 03 19 01 00 00 20 35 05 0A 00 00 FF FF 00",
         "SDP_ServiceSearchAttributeRequest", "Bluetooth SDP: SDP_ServiceSearchAttributeRequest (0x6)",
         "PDU: SDP_ServiceSearchAttributeRequest (0x06) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x0001 <btsdp.tid> @1+2\n"
         "ParameterLength: 15 <btsdp.len> @3+2\n"
         "ServiceSearchPattern @5+5\n"
         "  L2CAP(0x0100) @7+3\n"
         "MaximumAttributeByteCount: 32 @10+2\n"
         "AttributeIDList @12+7\n"
         "  0x0000 - 0xffff @14+5\n"
         "ContinuationState @19+1\n"
         "Continuation State: 0 <btsdp.continuation_state> @19+1\n"},
        {"service search attribute response",
         "07 00 01 00 16 00 13 35 11 35 08 09 00 00 0A 00 01 00 00 35 05 09 00 05 28 01 00",
         "SDP_ServiceSearchAttributeResponse", "Bluetooth SDP: SDP_ServiceSearchAttributeResponse (0x7)",
         "PDU: SDP_ServiceSearchAttributeResponse (0x07) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x0001 <btsdp.tid> @1+2\n"
         "ParameterLength: 22 <btsdp.len> @3+2\n"
         "AttributeListsByteCount: 19 <btsdp.ssares.byte_count> @5+2\n"
         "AttributeLists @7+19\n"
         "  AttributeList @9+10\n"
         "    Service Attribute: id = ServiceRecordHandle (0x0), value = 65536 @11+8\n"
         "      Attribute ID: ServiceRecordHandle (0x0) @11+3\n"
         "      Attribute Value @14+5\n"
         "        unsigned int 65536 @14+5\n"
         "  AttributeList @19+7\n"
         "    Service Attribute: id = BrowseGroupList (0x5), value = true @21+5\n"
         "      Attribute ID: BrowseGroupList (0x5) @21+3\n"
         "      Attribute Value @24+2\n"
         "        true @24+2\n"
         "ContinuationState @26+1\n"
         "Continuation State: 0 <btsdp.continuation_state> @26+1\n"},
        {"unknown PDU ID 0", "00 12 34 00 03 01 02 03", "Unknown", "Bluetooth SDP: Unknown (0x0)",
         "PDU: Unknown (0x00) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x1234 <btsdp.tid> @1+2\n"
         "ParameterLength: 3 <btsdp.len> @3+2\n"},
        {"unknown PDU ID 8", "08 00 01 00 00", "Unknown", "Bluetooth SDP: Unknown (0x8)",
         "PDU: Unknown (0x08) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x0001 <btsdp.tid> @1+2\n"
         "ParameterLength: 0 <btsdp.len> @3+2\n"},
        {"unknown PDU ID 255", "FF 00 01 00 00", "Unknown", "Bluetooth SDP: Unknown (0xff)",
         "PDU: Unknown (0xff) <btsdp.pdu> @0+1\n"
         "TransactionID: 0x0001 <btsdp.tid> @1+2\n"
         "ParameterLength: 0 <btsdp.len> @3+2\n"},
    };
}

// Compares everything a PDU leaves behind: status, both columns, the protocol item and the full
// tree below it.
TEST(BtsdpPdu, EachTypeWithItsItemsAndOffsets)
{
    for (const PduCase& c : pdu_cases()) {
        SCOPED_TRACE(c.what);
        Capture cap;
        // Direction 1 yields the "->" put in front of each expected info text below.
        Decoded d = cap.call("btsdp", c.bytes, /*p2p_dir=*/1);
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.protocol, "SDP");
        EXPECT_EQ(d.info, "-> " + c.info);
        const Item* proto = d.find("btsdp");
        ASSERT_NE(proto, nullptr) << d.tree;
        EXPECT_EQ(proto->text, c.protocol_item);
        EXPECT_EQ(proto->offset, 0);
        // The protocol item spans the whole frame, whatever ParameterLength says. In the row whose
        // parameter length is 0, the item is still 15 bytes long.
        EXPECT_EQ(proto->length, (int)hex(c.bytes).size());
        EXPECT_EQ(subtree(d, proto), c.tree);
    }
}

// The arrow follows the packet's direction, not the PDU type: the same request shows "->" or "<-"
// depending on p2p_dir, and an unknown PDU gets an arrow as well.
TEST(BtsdpPdu, DirectionArrowAndNoTree)
{
    const char* request = "02 00 01 00 08 35 03 19 11 01 00 10 00";
    Capture cap;
    EXPECT_EQ(cap.call("btsdp", request, /*p2p_dir=*/1).info, "-> SDP_ServiceSearchRequest");
    EXPECT_EQ(cap.call("btsdp", request, /*p2p_dir=*/0).info, "<- SDP_ServiceSearchRequest");
    EXPECT_EQ(cap.call("btsdp", "09 00 01 00 00", /*p2p_dir=*/0).info, "<- Unknown");

    // Without a tree the columns and status are the same.
    Decoded quiet = cap.call("btsdp", request, 1, /*tree=*/false);
    // Columns are filled even when no tree is built, so the decoder must not make its column text
    // depend on tree items.
    EXPECT_EQ(quiet.info, "-> SDP_ServiceSearchRequest");
    EXPECT_EQ(quiet.status, "ok");
}

// The header is 5 bytes: ID, two for the transaction ID, two for the length. The inputs stop after
// 1, 3 and 4 of them, within or just before a later field.
TEST(BtsdpPdu, ShorterThanItsHeader)
{
    // The whole header is read before the info column is written, with a
    // tree or without one.
    for (bool tree : {true, false}) {
        for (const char* bytes : {"02", "02 00 01", "02 00 01 00"}) {
            SCOPED_TRACE(std::string(bytes) + (tree ? ", with a tree" : ", without a tree"));
            Capture cap;
            Decoded d = cap.call("btsdp", bytes, 1, tree);
            EXPECT_EQ(d.status, "malformed");
            EXPECT_EQ(d.protocol, "SDP");
            // The ID byte 02 is there in each input, but the PDU name must not appear, because the
            // columns get it after the header has been read in full. The protocol column, checked
            // above, is set earlier.
            EXPECT_EQ(d.info.find("SDP_"), std::string::npos) << d.info;
            if (tree) {
                // The protocol item is added before the header is read, so a frame cut this short
                // still shows up in the tree.
                EXPECT_NE(d.find("btsdp"), nullptr);
            }
        }
    }
}

// Each frame has a complete header and ends within its parameters. Items added before the missing
// byte must stay in the tree, and nothing after it may appear.
TEST(BtsdpPdu, ParametersCutShortKeepWhatCameBefore)
{
    struct {
        const char* what;
        // In the handle list row the count promises three handles, 12 bytes, but 6 follow: the
        // first handle, 0x1, is complete and the second is cut. The error code row has one byte of
        // a two-byte code.
        const char* bytes;
        const char* last_item; // present
        // Either an item text or a filter name, depending on the row; this is why it is looked up
        // in both ways below.
        const char* absent;    // not reached
    } cases[] = {
        {"error code cut", "01 00 01 00 02 00", "ParameterLength: 2", "btsdp.error_code"},
        {"handle list longer than the data", "03 00 01 00 09 00 03 00 03 00 00 00 01 00 00", "0x1",
         "ContinuationState"},
        {"no maximum count after the pattern", "02 00 01 00 05 35 03 19 11 01", "SerialPort(0x1101)",
         "ContinuationState"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Capture cap;
        Decoded d = cap.call("btsdp", c.bytes);
        EXPECT_EQ(d.status, "malformed");
        EXPECT_NE(d.text_starting(c.last_item), nullptr) << d.tree;
        EXPECT_EQ(d.with_text(c.absent), nullptr) << d.tree;
        EXPECT_EQ(d.find(c.absent), nullptr) << d.tree;
    }
}

// ---- overruns and hostile input ----

TEST(BtsdpHostile, SequenceLongerThanTheDataKeepsTheChildrenThatFit)
{
    // The sequence claims 10 bytes; two children and the header of a third follow.
    Capture cap;
    // The sequence 35 0A starts at 12 and claims bytes 14 to 23, while the frame ends at 18. The
    // integers at 14 and 16 are complete; the 08 at 18 is a header without its value byte.
    Decoded d = cap.call("btsdp", "05 00 01 00 0E 00 0C 35 0A 09 00 01 35 0A 08 01 08 02 08");
    EXPECT_EQ(d.status, "malformed");
    EXPECT_NE(d.info.find("SDP_ServiceAttributeResponse"), std::string::npos);
    const Item* seq = d.with_text("Data Element sequence");
    ASSERT_NE(seq, nullptr) << d.tree;
    EXPECT_EQ(seq->offset, 12);
    auto kids = d.children(seq);
    // Two children and no third: an element whose value is missing leaves no item behind.
    ASSERT_EQ(kids.size(), 2u) << d.tree;
    EXPECT_EQ(kids[0]->text, "unsigned int 1");
    EXPECT_EQ(kids[1]->text, "unsigned int 2");
    // The attribute's item carries its ID even though the value could not be read to the end. The
    // continuation state is not reached, since the frame ends within the value.
    EXPECT_NE(d.text_starting("Service Attribute: id = ServiceClassIDList (0x1)"), nullptr);
    EXPECT_EQ(d.with_text("ContinuationState"), nullptr);
}

TEST(BtsdpHostile, ElementIsReadOnlyWithinItsSequence)
{
    // The outer sequence holds 3 bytes; its child claims more.  The attribute
    // list covers the one attribute (3 + 5 bytes); the rest is continuation.
    struct {
        const char* what;
        const char* value;
        // The string's parent holds 25 05 61, which leaves one character, "a", of the five
        // claimed. The UUID's parent holds 1D 04 11, which leaves one byte of four, shown as 0x11.
        const char* summary;
    } cases[] = {
        {"inner sequence", "35 03 35 06 08 01 08 02 08 03", "{{1}}"},
        {"string", "35 03 25 05 61 62 63 64 65", "{\"a\"}"},
        {"UUID with a length field", "35 03 1D 04 11 01 00 00", "{0x11}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes value = hex(c.value);
        // 35 08 limits the attribute list to 8 bytes: the ID element's 3, the outer sequence
        // header's 2 and its 3 bytes of content. What remains of the value lies behind the list.
        Bytes frame = pdu(0x05, hex("00 0A 35 08") + attribute(0x0001, value));
        Capture cap;
        Decoded d = cap.call("btsdp", frame);
        EXPECT_EQ(d.status, "ok");
        const Item* sa = d.text_starting("Service Attribute: ");
        ASSERT_NE(sa, nullptr) << d.tree;
        EXPECT_EQ(sa->text, std::string(kServiceClassIdList) + c.summary);
        // The attribute ends with the outer sequence, 3 + 2 + 3, not where the inner element
        // claims to end.
        EXPECT_EQ(sa->length, 8);
        const Item* cont = d.with_text("ContinuationState");
        ASSERT_NE(cont, nullptr) << d.tree;
        // PDU header 5, byte count 2, list header 2 and list content 8 make 17. An inner length
        // that reached past its sequence would push this further.
        EXPECT_EQ(cont->offset, 17);
    }
}

// A nesting limit has to bound both the tree and the summary, and decoding must go on behind the
// undecoded part, because the outer length tells where it ends.
TEST(BtsdpHostile, DeepNestingStopsAt32Levels)
{
    // Sequences inside sequences, each header's length covering exactly the
    // ones inside it, as deep as a 65535-byte PDU allows.
    Bytes nested;
    // Each round wraps the previous bytes in a 3-byte header, starting from the empty sequence 36
    // 00 00. Besides the nested bytes the frame has 14 more: PDU header 5, byte count 2, list
    // header 3, attribute ID 3, state 1. The loop stops at 65520 bytes, 21840 levels, which gives
    // a frame of 65534.
    while (nested.size() + 3 + 15 <= 65535)
        nested = Bytes{0x36} + be16(nested.size()) + nested;

    Capture cap;
    Decoded d = cap.call("btsdp", attribute_response(attribute(0x0004, nested)));
    EXPECT_EQ(d.status, "ok");
    // The outermost sequence is level 0, so levels 0 to 32 each get an item: 33 in total.
    EXPECT_EQ(count_text(d, "Data Element sequence"), 33);
    const Item* note = d.with_text("Nested deeper than 32 data elements: not decoded");
    ASSERT_NE(note, nullptr);
    // The value starts at 13 and each of the 33 decoded levels used a 3-byte header, so the note
    // begins at 13 + 99 = 112, on the header of the first sequence not decoded. It covers
    // everything from there to the end of the value.
    EXPECT_EQ(note->offset, 13 + 33 * 3);
    EXPECT_EQ(note->length, (int)nested.size() - 33 * 3);

    const Item* sa = d.text_starting("Service Attribute: ");
    ASSERT_NE(sa, nullptr);
    // The 33rd brace pair holds "..." in place of its content, and all the outer braces are closed
    // again, so the summary stays balanced.
    EXPECT_EQ(sa->text, "Service Attribute: id = ProtocolDescriptorList (0x4), value = " + std::string(32, '{') +
                            "{...}" + std::string(32, '}'));
    // The attribute's length still counts the bytes that were not decoded; the continuation state
    // is found with it.
    EXPECT_EQ(sa->length, (int)nested.size() + 3);
    EXPECT_NE(d.with_text("ContinuationState"), nullptr);
}

TEST(BtsdpHostile, NestedHeadersThatOverrunEachOther)
{
    // 65535 bytes of sequence headers each claiming 65535 bytes, in a search
    // pattern: decoding stops at the nesting bound, and the frame is malformed
    // where the pattern claims more than there is.
    Bytes frame = hex("02 00 01 FF FA") + repeat(hex("36 FF FF"), 21843);
    // 5 + 21843 * 3 = 65534 bytes. One more header would go beyond the largest size meant here.
    ASSERT_LE(frame.size(), 65535u);
    Capture cap;
    Decoded d = cap.call("btsdp", frame);
    // The pattern alone claims 3 + 65535 bytes starting at offset 5, more than the frame has. In
    // the test above the lengths add up, and the frame is fine in spite of the same nesting limit.
    EXPECT_EQ(d.status, "malformed");
    EXPECT_EQ(count_text(d, "Data Element sequence"), 33);
    EXPECT_NE(d.with_text("Nested deeper than 32 data elements: not decoded"), nullptr);
}

// Guards against work that grows out of proportion to the input. The item count stands in for the
// work, which keeps the test independent of timing.
TEST(BtsdpHostile, OverrunningElementsAreNotDecodedOverAndOver)
{
    // Each unit is a 5-byte sequence whose child claims 12288 bytes.  Were the
    // child read past its sequence, every unit would decode the units after it
    // again, at every level of nesting.
    const size_t units = 13104;
    // 13104 * 5 = 65520 still fits the pattern's 16-bit length. The three bytes after it are a
    // maximum count of 1 and an empty continuation state, so a decoder that ends up in the right
    // place can read them.
    Bytes frame = pdu(0x02, hex("36") + be16(units * 5) + repeat(hex("35 03 36 30 00"), units) + hex("00 01 00"));
    Capture cap;
    Decoded d = cap.call("btsdp", frame);
    EXPECT_EQ(d.status, "ok");
    EXPECT_LT(d.items.size(), frame.size());
    // Two per unit: the 35 03 sequence and its child 36 30 00, which fills its parent with its own
    // header and therefore is empty. The pattern itself has a different text and is not counted.
    EXPECT_EQ(count_text(d, "Data Element sequence"), (int)(2 * units));
    const Item* count = d.text_starting("MaximumServiceRecordCount: ");
    ASSERT_NE(count, nullptr);
    // Reading the count correctly shows that the pattern ended at its declared length, not at the
    // end of the last child's claim.
    EXPECT_EQ(count->text, "MaximumServiceRecordCount: 1");
}

TEST(BtsdpHostile, LengthsNoBufferCanHoldEndTheFrame)
{
    // 32-bit lengths of 2^31 and more, one that wraps the total to zero, and
    // one just under 2^31, in an attribute value, an attribute list and a
    // search pattern.
    struct {
        const char* what;
        // Lengths of 2^31 and above do not fit a signed 32-bit integer. The wrapping row claims
        // 0xFFFFFFFB bytes; with the 5-byte header that is 2^32, which becomes 0 in 32 bits and
        // would describe an element that takes up no bytes at all.
        Bytes frame;
    } cases[] = {
        {"value 2^31", attribute_response(attribute(1, hex("37 80 00 00 00 08 01")))},
        {"value 2^32 - 1", attribute_response(attribute(1, hex("27 FF FF FF FF 61")))},
        {"value total wraps to 0", attribute_response(attribute(1, hex("37 FF FF FF FB 08 01")))},
        {"value 2^31 - 1", attribute_response(attribute(1, hex("0F 7F FF FF FF")))},
        {"attribute list", pdu(0x05, hex("00 0A 37 FF FF FF FF 09 00 01 28 01"))},
        {"search pattern", pdu(0x02, hex("37 80 00 00 00 19 11 01 00 01 00"))},
        {"ID list", pdu(0x04, hex("00 01 00 00 00 10 37 FF FF FF FF 09 00 01 00"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Capture cap;
        Decoded d = cap.call("btsdp", c.frame);
        EXPECT_EQ(d.status, "malformed");
        // No state may be shown, because without a usable length there is no position at which it
        // could start.
        EXPECT_EQ(d.with_text("ContinuationState"), nullptr) << d.tree;
    }
}

// The ID list accepts the two integer forms, a single ID and a range. Anything else ends the
// listing early without making the PDU malformed.
TEST(BtsdpHostile, IdListEndsAtAnElementThatIsNoId)
{
    // A UUID inside the ID list: the list stops there and the PDU goes on
    // after the list's declared length.
    Capture cap;
    Decoded d = cap.call("btsdp", "04 00 01 00 0F 00 01 00 00 00 10 35 06 09 00 01 19 11 01 00");
    EXPECT_EQ(d.status, "ok");
    const Item* list = d.with_text("AttributeIDList");
    ASSERT_NE(list, nullptr) << d.tree;
    // The header's 2 bytes and the 6 declared, so the list covers the UUID that was not listed.
    EXPECT_EQ(list->length, 8);
    auto kids = d.children(list);
    ASSERT_EQ(kids.size(), 1u) << d.tree;
    EXPECT_EQ(kids[0]->text, "0x0001");
    const Item* cont = d.with_text("ContinuationState");
    ASSERT_NE(cont, nullptr) << d.tree;
    // The list starts at 11 and takes 8 bytes, so the state is at 19. Going on from where the
    // listing stopped, at 16, would take the UUID's header byte for the state's length.
    EXPECT_EQ(cont->offset, 19);
    EXPECT_EQ(cont->length, 1);
}

// ---- reached from L2CAP under PSM 1 ----

TEST(BtsdpChain, ReachedThroughL2capUnderPsm1)
{
    // One capture for all frames of this test: the SDP frames on the opened channel carry no PSM,
    // so the decoder has to remember it from the frames that opened the channel.
    Capture cap;
    // Incoming ACL start fragment holding a whole L2CAP frame on the
    // connectionless CID 0x0002 with PSM 0x0001.
    Decoded cl = cap.hci("02 01 20 13 00 0F 00 02 00 01 00 02 00 01 00 08 35 03 19 11 01 00 10 00");
    // The lower decoder may not be part of the test binary. GTEST_SKIP returns at once, so the
    // rest of the test is skipped too.
    if (!cl.find("btl2cap"))
        GTEST_SKIP() << "no L2CAP decoder linked";
    EXPECT_EQ(cl.protocol, "SDP");
    EXPECT_EQ(cl.info, "-> SDP_ServiceSearchRequest");
    const Item* proto = cl.find("btsdp");
    ASSERT_NE(proto, nullptr) << cl.tree;
    // Depth 0: the SDP item stands at the top level of the tree, not below the L2CAP item.
    EXPECT_EQ(proto->depth, 0);
    EXPECT_EQ(proto->text, "Bluetooth SDP: SDP_ServiceSearchRequest (0x2)");
    const Item* uuid = cl.with_text("SerialPort(0x1101)");
    ASSERT_NE(uuid, nullptr) << cl.tree;
    // Measured from the SDP item, because the headers of the lower layers shift absolute offsets.
    // 5 bytes of PDU header and 2 of pattern header give 7.
    EXPECT_EQ(uuid->offset - proto->offset, 7);

    // The SDP exchange of the bundled example session: a channel opened for
    // PSM 1, a search attribute request, and its response in two fragments.
    cap.hci("82 2a 20 0c 00 08 00 01 00 02 03 04 00 01 00 40 00");
    // Answers the connection request before it, which named PSM 1 and channel 0x0040, with channel
    // 0x0041 and result 0. From here on requests travel on 0x0041 and the responses on 0x0040.
    cap.hci("02 2a 20 10 00 0c 00 01 00 03 03 08 00 41 00 40 00 00 00 00 00");
    Decoded req = cap.hci("82 2a 20 18 00 14 00 41 00 06 00 01 00 0f 35 03 19 11 01 00 40 35 05 0a 00 00 ff ff 00");
    EXPECT_EQ(req.protocol, "SDP");
    EXPECT_EQ(req.info, "<- SDP_ServiceSearchAttributeRequest");
    proto = req.find("btsdp");
    ASSERT_NE(proto, nullptr) << req.tree;
    EXPECT_NE(req.with_text("SerialPort(0x1101)"), nullptr) << req.tree;
    EXPECT_NE(req.with_text("0x0000 - 0xffff"), nullptr) << req.tree;

    // The L2CAP frame announces 0x3D = 61 bytes. This fragment brings 27 of them, up to the end of
    // the class list's value, and the next brings the other 34.
    cap.hci("02 2a 20 1f 00 3d 00 40 00 07 00 01 00 38 00 35 35 33 35 31 09 00 00 0a 00 01 00 00 09 00 01 35 03 19 11 "
            "01");
    Decoded res = cap.hci("02 2a 10 22 00 09 00 04 35 0c 35 03 19 01 00 35 05 19 00 03 08 03 09 01 00 25 0b 53 65 72 "
                          "69 61 6c 20 50 6f 72 74 00");
    EXPECT_EQ(res.status, "ok");
    EXPECT_EQ(res.protocol, "SDP");
    EXPECT_EQ(res.info, "-> SDP_ServiceSearchAttributeResponse");
    proto = res.find("btsdp");
    ASSERT_NE(proto, nullptr) << res.tree;
    // Collects the attributes in tree order; comparing whole vectors catches a missing, extra or
    // misplaced attribute on either side of the fragment border.
    std::vector<std::string> attributes;
    for (const Item& it : res.items)
        if (it.text.rfind("Service Attribute: ", 0) == 0)
            attributes.push_back(it.text);
    EXPECT_EQ(attributes, (std::vector<std::string>{
                              "Service Attribute: id = ServiceRecordHandle (0x0), value = 65536",
                              "Service Attribute: id = ServiceClassIDList (0x1), value = {UUID SerialPort (0x1101)}",
                              "Service Attribute: id = ProtocolDescriptorList (0x4), value = {{UUID L2CAP (0x0100)}, "
                              "{UUID RFCOMM (0x0003), 3}}",
                              "Service Attribute: id = Service Name (0x100), value = \"Serial Port\"",
                          }));
    const Item* first = res.text_starting("Service Attribute: ");
    // Items of a reassembled PDU refer to the joined buffer, not to the bytes of the last
    // fragment. Their offsets mean nothing without the right source.
    EXPECT_EQ(first->source, proto->source);
    EXPECT_EQ(res.sources[proto->source].name, "Reassembled L2CAP");
    // PDU header 5, byte count 2, and two sequence headers of 2 bytes each: the outer one around
    // all lists and the one of the first record.
    EXPECT_EQ(first->offset - proto->offset, 11);
    const Item* cont = res.with_text("ContinuationState");
    ASSERT_NE(cont, nullptr) << res.tree;
    // The last byte of the 61-byte PDU, so both fragments were joined without loss.
    EXPECT_EQ(cont->offset - proto->offset, 60);
    EXPECT_EQ(cont->length, 1);
}

// ---- answers that span several responses ----

// A service search attribute request for Handsfree records carrying `state`
// (its length byte first) as continuation state.
Bytes search_attribute_request(const Bytes& state)
{
    // Asks for up to 240 bytes and the full ID range 0x0000 to 0xFFFF. The state is passed through
    // unchanged, so it must bring its own length byte: 00 for a first request, 02 00 11 to ask for
    // more.
    return pdu(0x06, hex("35 03 19 11 1E 00 F0 35 05 0A 00 00 FF FF") + state);
}

// A service search attribute response carrying `part` of the attribute lists.
Bytes search_attribute_response(const Bytes& part, const Bytes& state)
{
    // The byte count is that of this part, not of the whole answer. The decoder can therefore find
    // the state behind a part that breaks off in the middle of an element.
    return pdu(0x07, be16(part.size()) + part + state);
}

// The attribute lists of one Handsfree record: handle, class list, supported features.
Bytes handsfree_lists()
{
    // Three attributes of 8, 8 and 6 bytes, 22 in total. The feature value 00 3B is the 59 that
    // the tests look for.
    Bytes record = attribute(0x0000, hex("0A 00 01 00 00")) + attribute(0x0001, hex("35 03 19 11 1E")) +
                   attribute(0x0311, hex("09 00 3B"));
    // Both sequence headers use an 8-bit length, enough up to 255 bytes. The record becomes 24
    // bytes with its header, and the whole answer 26 with the outer one. The tests below cut it at
    // fixed positions, so a change here moves their borders.
    Bytes list = Bytes{0x35, uint8_t(record.size())} + record;
    return Bytes{0x35, uint8_t(list.size())} + list;
}

// Gives the index, because items name their source by index. It is -1 when there is no such
// source, which is how tests check that nothing was reassembled.
int source_named(const Decoded& d, const std::string& name)
{
    for (size_t i = 0; i < d.sources.size(); ++i)
        if (d.sources[i].name == name)
            return int(i);
    return -1;
}

TEST(BtsdpContinuation, AnswerInThreePartsIsReassembledAndDecoded)
{
    Bytes whole = handsfree_lists();
    // Parts of 7, 13 and 6 bytes. The first ends between the handle's attribute ID and its value,
    // so it could not be decoded as data elements by itself; the third is exactly the features
    // attribute.
    Bytes part1(whole.begin(), whole.begin() + 7), part2(whole.begin() + 7, whole.begin() + 20),
        part3(whole.begin() + 20, whole.end());
    Capture cap;
    Decoded req1 = cap.call("btsdp", search_attribute_request(hex("00")), 0);
    ASSERT_NE(req1.find("btsdp.continuation_state"), nullptr) << req1.tree;
    // The field's value is the length of the state, not its content. At zero there are no state
    // bytes, and the field for them is left out.
    EXPECT_EQ(req1.find("btsdp.continuation_state")->number, 0);
    EXPECT_EQ(req1.find("btsdp.continuation_state_bytes"), nullptr);

    // The state 02 00 11 says that more follows and gives the two bytes the client has to send
    // back. The next request repeats them, and that ties the next response to this one.
    Decoded res1 = cap.call("btsdp", search_attribute_response(part1, hex("02 00 11")), 1);
    EXPECT_EQ(res1.status, "ok");
    EXPECT_EQ(res1.info, "-> SDP_ServiceSearchAttributeResponse (partial)");
    const Item* partial = res1.find("btsdp.partial_attribute_list");
    ASSERT_NE(partial, nullptr) << res1.tree;
    // The part starts behind the PDU header and the byte count, 5 + 2, and has the 7 bytes cut
    // above.
    EXPECT_EQ(partial->offset, 7);
    EXPECT_EQ(partial->length, 7);
    EXPECT_EQ(res1.text_starting("Service Attribute"), nullptr) << "a part is not parsed as data elements";
    EXPECT_EQ(res1.find("btsdp.continuation_state")->number, 2);
    EXPECT_EQ(res1.find("btsdp.continuation_state_bytes")->str, "0011");

    Decoded req2 = cap.call("btsdp", search_attribute_request(hex("02 00 11")), 0);
    EXPECT_EQ(req2.find("btsdp.continuation_state")->number, 2);
    Decoded res2 = cap.call("btsdp", search_attribute_response(part2, hex("02 00 22")), 1);
    EXPECT_EQ(res2.status, "ok");
    EXPECT_EQ(res2.info, "-> SDP_ServiceSearchAttributeResponse (partial)");
    cap.call("btsdp", search_attribute_request(hex("02 00 22")), 0);
    // An empty state marks the last part, and with it the answer is complete.
    Decoded res3 = cap.call("btsdp", search_attribute_response(part3, hex("00")), 1);
    EXPECT_EQ(res3.status, "ok");
    EXPECT_EQ(res3.info, "-> SDP_ServiceSearchAttributeResponse (reassembled)");

    int src = source_named(res3, "Reassembled SDP");
    ASSERT_GE(src, 0) << res3.tree;
    // The joined source holds the attribute lists alone; the PDU headers, byte counts and states
    // of the three responses are not in it.
    EXPECT_EQ(res3.sources[size_t(src)].bytes, whole);
    const Item* summary = res3.text_starting("Reassembled answer: ");
    ASSERT_NE(summary, nullptr) << res3.tree;
    EXPECT_EQ(summary->text, "Reassembled answer: " + std::to_string(whole.size()) + " bytes in 3 parts");
    const Item* features = res3.with_text("Service Attribute: id = SupportedFeatures (0x311), value = 59");
    ASSERT_NE(features, nullptr) << res3.tree;
    // The features attribute lies wholly in the third part, yet its item has to refer to the
    // joined buffer, in which the entire answer is decoded.
    EXPECT_EQ(features->source, src);
    EXPECT_NE(res3.with_text("Service Attribute: id = ServiceClassIDList (0x1), value = {UUID Handsfree (0x111e)}"),
              nullptr);

    EXPECT_NE(res3.find("btsdp.partial_attribute_list")->text.find("(last part of 3)"), std::string::npos);

    // later passes: the parts stay parts, the last still shows the whole answer
    Decoded again1 = cap.again(2);
    ASSERT_NE(again1.find("btsdp.partial_attribute_list"), nullptr) << again1.tree;
    EXPECT_NE(again1.find("btsdp.partial_attribute_list")->text.find("(partial)"), std::string::npos);
    EXPECT_EQ(again1.text_starting("Service Attribute"), nullptr);
    // Frames are counted from 1 in the order of the calls: 2 is the first response, 6 the last.
    // Decoding one again must give the role it had the first time, without adding its bytes once
    // more.
    Decoded again3 = cap.again(6);
    EXPECT_GE(source_named(again3, "Reassembled SDP"), 0);
    EXPECT_NE(again3.with_text("Service Attribute: id = SupportedFeatures (0x311), value = 59"), nullptr);
}

TEST(BtsdpContinuation, ServiceAttributeResponseInTwoParts)
{
    Bytes list = handsfree_lists();
    // Drops the outer 2-byte header, because this PDU type answers with a single attribute list
    // and not with a sequence of lists. 24 bytes remain, cut into 10 and 14.
    Bytes record(list.begin() + 2, list.end()); // one attribute list
    Bytes part1(record.begin(), record.begin() + 10), part2(record.begin() + 10, record.end());
    Capture cap;
    // No request comes before this response, so a part can open an answer by itself. Its state is
    // the single byte 07.
    Decoded r1 = cap.call("btsdp", pdu(0x05, be16(part1.size()) + part1 + hex("01 07")), 1);
    EXPECT_EQ(r1.status, "ok");
    EXPECT_NE(r1.find("btsdp.partial_attribute_list"), nullptr);
    // The request for the rest repeats 01 07. Without it the next response would count as an
    // answer of its own, as the next test shows.
    cap.call("btsdp", pdu(0x04, hex("00 01 00 00 00 40 35 03 09 00 01 01 07")), 0);
    Decoded r2 = cap.call("btsdp", pdu(0x05, be16(part2.size()) + part2 + hex("00")), 1);
    EXPECT_EQ(r2.status, "ok");
    int src = source_named(r2, "Reassembled SDP");
    ASSERT_GE(src, 0) << r2.tree;
    EXPECT_EQ(r2.sources[size_t(src)].bytes, record);
    EXPECT_NE(r2.with_text("Service Attribute: id = SupportedFeatures (0x311), value = 59"), nullptr) << r2.tree;
}

// Four ways in which an open answer ends without being completed. In the first three, a complete
// answer follows and must be decoded from its own bytes, with nothing from the earlier part joined
// in front.
TEST(BtsdpContinuation, PartsThatAreNotAskedForOrNeverCompleteAreLeftAlone)
{
    Bytes whole = handsfree_lists();
    Bytes part1(whole.begin(), whole.begin() + 7);
    Capture cap;
    // a part, then no request with its state: a later complete answer is decoded on its own
    cap.call("btsdp", search_attribute_response(part1, hex("02 00 11")), 1);
    Decoded fresh = cap.call("btsdp", search_attribute_response(whole, hex("00")), 1);
    EXPECT_EQ(fresh.status, "ok");
    // Neither "(partial)" nor "(reassembled)" is added, so the earlier part left no trace on this
    // response.
    EXPECT_EQ(fresh.info, "-> SDP_ServiceSearchAttributeResponse");
    EXPECT_EQ(source_named(fresh, "Reassembled SDP"), -1);
    EXPECT_NE(fresh.with_text("Service Attribute: id = SupportedFeatures (0x311), value = 59"), nullptr);

    // an error response ends the open answer: the next complete answer is again on its own
    cap.call("btsdp", search_attribute_response(part1, hex("02 00 11")), 1);
    // This request does match the open answer. That makes the error response after it the one
    // thing that keeps the next response from being joined.
    cap.call("btsdp", search_attribute_request(hex("02 00 11")), 0);
    cap.call("btsdp", pdu(0x01, hex("00 05")), 1);
    Decoded after_error = cap.call("btsdp", search_attribute_response(whole, hex("00")), 1);
    EXPECT_EQ(source_named(after_error, "Reassembled SDP"), -1);

    // a continuation state that does not match the open answer's asks for nothing
    cap.call("btsdp", search_attribute_response(part1, hex("02 00 11")), 1);
    cap.call("btsdp", search_attribute_request(hex("02 00 99")), 0);
    EXPECT_EQ(source_named(cap.call("btsdp", search_attribute_response(whole, hex("00")), 1), "Reassembled SDP"), -1);

    // answers left open are freed when the capture is read again
    cap.reread();
    // One round before the measurement, so that memory the decoder allocates once and keeps is
    // already part of the first reading.
    cap.call("btsdp", search_attribute_response(part1, hex("02 00 11")), 1);
    cap.reread();
    size_t before = heap_in_use();
    // No request follows any of these parts, so each leaves its answer open.
    for (int i = 0; i < 4; ++i)
        cap.call("btsdp", search_attribute_response(part1, hex("02 00 11")), 1);
    cap.reread();
    size_t after = heap_in_use();
    // Allows 64 KiB of slack for what the heap keeps for other reasons. It is added to the earlier
    // reading and not taken from the later one, because these are unsigned and a heap that shrank
    // would wrap around.
    EXPECT_LT(after, before + 64 * 1024) << "left over after reading again: " << (after - before);
}

TEST(BtsdpContinuation, AnswerLongerThanTheLimitStaysInParts)
{
    // five parts of 60000 bytes: 300000 bytes, beyond the 256 KiB collected for one answer
    const size_t kPart = 60000, kParts = 5;
    // The header claims 0x000493DB = 299995 bytes, which with its own 5 bytes makes the 300000 of
    // all parts together. The answer is consistent, so its size is the one reason not to join it.
    Bytes first = hex("37") + Bytes{0x00, 0x04, 0x93, 0xDB} + Bytes(kPart - 5, 0x08);
    Capture cap;
    Decoded last;
    for (size_t i = 0; i < kParts; ++i) {
        Bytes part = i == 0 ? first : Bytes(kPart, 0x08);
        // States 01 01 to 01 04 for the first four parts and an empty one for the last. The
        // request below sends the same state back, so the chain is complete.
        Bytes state = i + 1 < kParts ? Bytes{0x01, uint8_t(i + 1)} : Bytes{0x00};
        last = cap.call("btsdp", search_attribute_response(part, state), 1);
        EXPECT_EQ(last.status, "ok") << "part " << i;
        if (i + 1 < kParts)
            cap.call("btsdp", search_attribute_request(state), 0);
    }
    // Four parts make 240000 bytes, still below 262144; the fifth goes over. The limit therefore
    // takes effect on the very response that would otherwise show the joined answer, and that
    // response is still not malformed.
    EXPECT_EQ(source_named(last, "Reassembled SDP"), -1);
}

// The same ID means different things in different records: 0x0201 is VendorID under class 0x1200
// and HIDParserVersion under 0x1124. The decoder has to know the record's class list before it can
// name such an attribute.
TEST(BtsdpAttributeNames, ByTheRecordsServiceClass)
{
    struct Case {
        const char* what;
        // The class list comes first where there is one, then the attribute under test. A general
        // attribute such as 0x000D gets its name without any class list.
        Bytes attributes;
        const char* text;
    } cases[] = {
        {"PnP Information vendor ID", attribute(0x0001, hex("35 03 19 12 00")) + attribute(0x0201, hex("09 00 0A")),
         "Service Attribute: id = VendorID (0x201), value = 10"},
        {"HID parser version", attribute(0x0001, hex("35 03 19 11 24")) + attribute(0x0201, hex("09 01 11")),
         "Service Attribute: id = HIDParserVersion (0x201), value = 273"},
        {"GOEP L2CAP PSM of a phonebook server",
         attribute(0x0001, hex("35 03 19 11 2F")) + attribute(0x0200, hex("09 10 05")),
         "Service Attribute: id = GoepL2capPsm (0x200), value = 4101"},
        {"MAP instance", attribute(0x0001, hex("35 03 19 11 32")) + attribute(0x0315, hex("08 00")),
         "Service Attribute: id = MASInstanceID (0x315), value = 0"},
        {"AVRCP features", attribute(0x0001, hex("35 03 19 11 0C")) + attribute(0x0311, hex("09 00 01")),
         "Service Attribute: id = SupportedFeatures (0x311), value = 1"},
        {"no class list: a profile attribute stays unknown", attribute(0x0201, hex("09 00 0A")),
         "Service Attribute: id = Unknown (0x201), value = 10"},
        {"another class's ID", attribute(0x0001, hex("35 03 19 11 01")) + attribute(0x0311, hex("09 00 01")),
         "Service Attribute: id = Unknown (0x311), value = 1"},
        {"general attribute", attribute(0x000D, hex("35 00")),
         "Service Attribute: id = AdditionalProtocolDescriptorLists (0xd), value = {}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Capture cap;
        Decoded d = cap.call("btsdp", attribute_response(c.attributes));
        EXPECT_EQ(d.status, "ok");
        // The full text is compared, so a right name with a wrong value fails too: 01 11 has to
        // read 273 and 10 05 has to read 4101.
        EXPECT_NE(d.with_text(c.text), nullptr) << d.tree;
    }
    Capture cap;
    // A class list with two entries; both must be named in the summary, joined by a comma.
    Decoded d = cap.call("btsdp", attribute_response(attribute(0x0001, hex("35 06 19 11 2F 19 11 32"))));
    EXPECT_NE(d.with_text("Service Attribute: id = ServiceClassIDList (0x1), value = {UUID Phonebook_Access_PSE "
                          "(0x112f), UUID Message_Access_Server (0x1132)}"),
              nullptr)
        << d.tree;
}

// Names for single bits also depend on the class: the value 3 in attribute 0x0311 means headphone
// and speaker for class 0x110B, and nothing is listed for class 0x1101.
TEST(BtsdpAttributeNames, FeatureBitsOfTheRecordsClass)
{
    struct Case {
        const char* what;
        Bytes attributes;
        // In order from the lowest bit. 0x0041 has bits 0 and 6 set and 0x0021 bits 0 and 5, so
        // each gives two names. An empty list means that no feature item may appear.
        std::vector<std::string> features;
    } cases[] = {
        {"AVRCP target", attribute(0x0001, hex("35 03 19 11 0C")) + attribute(0x0311, hex("09 00 41")),
         {"Feature: Category 1: player/recorder", "Feature: Browsing"}},
        {"hands-free unit", attribute(0x0001, hex("35 03 19 11 1E")) + attribute(0x0311, hex("09 00 21")),
         {"Feature: EC and/or NR function", "Feature: Wide band speech"}},
        {"audio sink", attribute(0x0001, hex("35 03 19 11 0B")) + attribute(0x0311, hex("09 00 03")),
         {"Feature: Headphone", "Feature: Speaker"}},
        {"phonebook repositories", attribute(0x0001, hex("35 03 19 11 2F")) + attribute(0x0314, hex("08 03")),
         {"Feature: Local phonebook", "Feature: SIM card"}},
        {"a class without named bits", attribute(0x0001, hex("35 03 19 11 01")) + attribute(0x0311, hex("09 00 03")),
         {}},
        {"a value that is no integer", attribute(0x0001, hex("35 03 19 11 0C")) + attribute(0x0311, hex("28 01")), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Capture cap;
        Decoded d = cap.call("btsdp", attribute_response(c.attributes));
        EXPECT_EQ(d.status, "ok");
        std::vector<std::string> got;
        // Takes the feature items from anywhere in the tree, so the test does not depend on the
        // level at which they hang.
        for (const Item& it : d.items)
            if (it.text.rfind("Feature: ", 0) == 0)
                got.push_back(it.text);
        // Comparing the whole list also catches a name shown for a bit that is not set. The
        // boolean row expects none: its attribute has named bits, but its value is no integer to
        // take bits from.
        EXPECT_EQ(got, c.features);
    }
}

} // namespace
