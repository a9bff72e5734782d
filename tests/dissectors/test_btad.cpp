// Advertising data (AD structures), through an LE Advertising Report that
// carries it: every decoded AD type, padding after a zero length, and a
// structure whose length runs past the data.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "btad-appearance.h"
#include "tests/support/harness.h"

using namespace btd::test;

namespace {

// Gives the low byte of v as two lower-case hex digits, so 13 becomes "0d". The mask drops higher
// bits: 256 would come out as "00", which is why report_with() needs data short enough for its
// length to fit one byte.
std::string hex2(size_t v)
{
    // Two digits and the terminator need three bytes, and the mask keeps a larger value from
    // asking for more.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02zx", v & 0xff);
    return buf;
}

// An incoming LE Advertising Report of one ADV_IND report from
// 20:14:12:09:18:BD whose data is `ad` (hex), RSSI -60.
std::string report_with(const std::string &ad)
{
    // Counts decoded bytes, not characters, so the blanks in `ad` do not matter.
    size_t n = hex(ad).size();
    // The event's parameter length is the data plus 12: ten bytes from the subevent code to the
    // end of the address, the data length byte and the RSSI. For "02 01 1a" n is 3, so the lengths
    // are 0f and 03. The address is written lowest byte first, and c4 is 196 - 256 = -60 as a
    // signed byte.
    return "04 3e " + hex2(n + 12) + " 02 01 00 00 bd 18 09 12 14 20 " + hex2(n) + " " + ad + " c4";
}

// The items inside the advertising data's protocol item, as "field|text"
// ("btad." dropped), indented two blanks per level below the structures.
std::vector<std::string> ad_lines(const Decoded &d)
{
    return d.field_lines(d.find("btad"), "btad.");
}

} // namespace

// One AD structure of each type that has a decoded value (and a few that are
// bytes), each alone in a report: every item it gives.
TEST(BtadStructures, EveryDecodedType)
{
    // Rows are compared as whole lists, so a new item in the dissector's output fails its row
    // until it is added here. Multi-byte values go in lowest byte first: "c1 03" is appearance
    // 0x03c1, whose upper bits give category 0x3c1 >> 6 = 0x00f and whose low six bits give
    // subcategory 0x01. Intervals are scaled for display: 6 * 1.25 = 7.5 ms for a connection
    // interval, 1600 * 0.625 = 1000 ms for an advertising interval.
    static const struct {
        // Labels the row in a failure message and is not compared with the output, so it may
        // describe the case instead of repeating the type's name.
        const char *name;
        // The whole structure in hex. Its first byte counts the type and the value but not itself:
        // "02 01 1a" is length 2, type 0x01 and one byte of value. A row must keep this count
        // right, as a larger one would make the report malformed.
        const char *ad;
        // The expected items in display order. For flags 0x1a, binary 11010, bits 1, 3 and 4 are
        // set, hence the three True lines. The structure's own line repeats a plain ASCII name in
        // quotes, while the UTF-8 name and the empty one leave it off.
        std::vector<std::string> lines;
    } cases[] = {
        {"Flags", "02 01 1a",
         {"structure|AD Structure: Flags",
          "  length|Length: 2",
          "  type|Type: Flags (0x01)",
          "  flags|Flags: 0x1a",
          "    flags.le_limited_discoverable|LE Limited Discoverable Mode: False",
          "    flags.le_general_discoverable|LE General Discoverable Mode: True",
          "    flags.bredr_not_supported|BR/EDR Not Supported: False",
          "    flags.le_bredr_controller|Simultaneous LE and BR/EDR (Controller): True",
          "    flags.le_bredr_host|Simultaneous LE and BR/EDR (Host): True",
          "    flags.reserved|Reserved: 0x0"}},
        {"Incomplete List of 16-bit Service Class UUIDs", "05 02 0d 18 99 99",
         {"structure|AD Structure: Incomplete List of 16-bit Service Class UUIDs",
          "  length|Length: 5",
          "  type|Type: Incomplete List of 16-bit Service Class UUIDs (0x02)",
          "  uuid16|UUID 16: Heart Rate (0x180d)",
          "  uuid16|UUID 16: Unknown (0x9999)"}},
        {"Complete List of 16-bit Service Class UUIDs with a stray byte", "04 03 0f 18 01",
         {"structure|AD Structure: Complete List of 16-bit Service Class UUIDs",
          "  length|Length: 4",
          "  type|Type: Complete List of 16-bit Service Class UUIDs (0x03)",
          "  uuid16|UUID 16: Battery (0x180f)",
          "  data|Data: 01"}},
        {"Incomplete List of 32-bit Service Class UUIDs", "05 04 78 56 34 12",
         {"structure|AD Structure: Incomplete List of 32-bit Service Class UUIDs",
          "  length|Length: 5",
          "  type|Type: Incomplete List of 32-bit Service Class UUIDs (0x04)",
          "  uuid32|UUID 32: 0x12345678"}},
        {"Complete List of 32-bit Service Class UUIDs", "09 05 78 56 34 12 0d 18 00 00",
         {"structure|AD Structure: Complete List of 32-bit Service Class UUIDs",
          "  length|Length: 9",
          "  type|Type: Complete List of 32-bit Service Class UUIDs (0x05)",
          "  uuid32|UUID 32: 0x12345678",
          "  uuid32|UUID 32: 0x0000180d"}},
        {"Incomplete List of 128-bit Service Class UUIDs", "11 06 9e ca dc 24 0e e5 a9 e0 93 f3 a3 b5 01 00 40 6e",
         {"structure|AD Structure: Incomplete List of 128-bit Service Class UUIDs",
          "  length|Length: 17",
          "  type|Type: Incomplete List of 128-bit Service Class UUIDs (0x06)",
          "  uuid128|UUID 128: 6e400001b5a3f393e0a9e50e24dcca9e (6e400001-b5a3-f393-e0a9-e50e24dcca9e)"}},
        {"Complete List of 128-bit Service Class UUIDs", "11 07 fb 34 9b 5f 80 00 00 80 00 10 00 00 0f 18 00 00",
         {"structure|AD Structure: Complete List of 128-bit Service Class UUIDs",
          "  length|Length: 17",
          "  type|Type: Complete List of 128-bit Service Class UUIDs (0x07)",
          "  uuid128|UUID 128: 0000180f00001000800000805f9b34fb (0000180f-0000-1000-8000-00805f9b34fb)"}},
        {"Shortened Local Name", "04 08 41 42 43",
         {"structure|AD Structure: Shortened Local Name \"ABC\"",
          "  length|Length: 4",
          "  type|Type: Shortened Local Name (0x08)",
          "  name|Device Name: ABC"}},
        {"Complete Local Name in UTF-8", "06 09 43 61 66 c3 a9",
         {"structure|AD Structure: Complete Local Name",
          "  length|Length: 6",
          "  type|Type: Complete Local Name (0x09)",
          "  name|Device Name: Caf\xc3\xa9"}},
        {"Tx Power Level", "02 0a f4",
         {"structure|AD Structure: Tx Power Level",
          "  length|Length: 2",
          "  type|Type: Tx Power Level (0x0a)",
          "  tx_power|TX Power Level (dBm): -12"}},
        {"Simple Pairing Hash C-192", "11 0e 00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff",
         {"structure|AD Structure: Simple Pairing Hash C-192",
          "  length|Length: 17",
          "  type|Type: Simple Pairing Hash C-192 (0x0e)",
          "  data|Data: 00112233445566778899aabbccddeeff"}},
        {"Device ID", "09 10 01 00 4c 00 02 00 10 01",
         {"structure|AD Structure: Device ID / Security Manager TK Value",
          "  length|Length: 9",
          "  type|Type: Device ID / Security Manager TK Value (0x10)",
          "  device_id.vendor_id_source|Vendor ID Source: Bluetooth SIG assigned Company Identifier (0x0001)",
          "  device_id.vendor_id|Vendor ID: 0x004c",
          "  device_id.product_id|Product ID: 0x0002",
          "  device_id.version|Version: 0x0110"}},
        {"Security Manager Out of Band Flags", "02 11 01",
         {"structure|AD Structure: Security Manager Out of Band Flags",
          "  length|Length: 2",
          "  type|Type: Security Manager Out of Band Flags (0x11)",
          "  data|Data: 01"}},
        {"Peripheral Connection Interval Range", "05 12 06 00 ff ff",
         {"structure|AD Structure: Peripheral Connection Interval Range",
          "  length|Length: 5",
          "  type|Type: Peripheral Connection Interval Range (0x12)",
          "  conn_interval_min|Connection Interval Min: 6 (7.5 ms)",
          "  conn_interval_max|Connection Interval Max: 65535 (no specific value)"}},
        {"List of 16-bit Service Solicitation UUIDs", "03 14 12 18",
         {"structure|AD Structure: List of 16-bit Service Solicitation UUIDs",
          "  length|Length: 3",
          "  type|Type: List of 16-bit Service Solicitation UUIDs (0x14)",
          "  uuid16|UUID 16: Human Interface Device (0x1812)"}},
        {"List of 128-bit Service Solicitation UUIDs", "11 15 9e ca dc 24 0e e5 a9 e0 93 f3 a3 b5 01 00 40 6e",
         {"structure|AD Structure: List of 128-bit Service Solicitation UUIDs",
          "  length|Length: 17",
          "  type|Type: List of 128-bit Service Solicitation UUIDs (0x15)",
          "  uuid128|UUID 128: 6e400001b5a3f393e0a9e50e24dcca9e (6e400001-b5a3-f393-e0a9-e50e24dcca9e)"}},
        {"List of 32-bit Service Solicitation UUIDs", "05 1f 78 56 34 12",
         {"structure|AD Structure: List of 32-bit Service Solicitation UUIDs",
          "  length|Length: 5",
          "  type|Type: List of 32-bit Service Solicitation UUIDs (0x1f)",
          "  uuid32|UUID 32: 0x12345678"}},
        {"Service Data - 16-bit UUID", "06 16 aa fe 10 00 ee",
         {"structure|AD Structure: Service Data - 16-bit UUID",
          "  length|Length: 6",
          "  type|Type: Service Data - 16-bit UUID (0x16)",
          "  uuid16|UUID 16: Google LLC (Eddystone) (0xfeaa)",
          "  service_data|Service Data: 1000ee"}},
        {"Service Data - 32-bit UUID", "07 20 78 56 34 12 01 02",
         {"structure|AD Structure: Service Data - 32-bit UUID",
          "  length|Length: 7",
          "  type|Type: Service Data - 32-bit UUID (0x20)",
          "  uuid32|UUID 32: 0x12345678",
          "  service_data|Service Data: 0102"}},
        {"Service Data - 128-bit UUID", "12 21 9e ca dc 24 0e e5 a9 e0 93 f3 a3 b5 01 00 40 6e 05",
         {"structure|AD Structure: Service Data - 128-bit UUID",
          "  length|Length: 18",
          "  type|Type: Service Data - 128-bit UUID (0x21)",
          "  uuid128|UUID 128: 6e400001b5a3f393e0a9e50e24dcca9e (6e400001-b5a3-f393-e0a9-e50e24dcca9e)",
          "  service_data|Service Data: 05"}},
        {"Service Data too short for its UUID", "02 16 aa",
         {"structure|AD Structure: Service Data - 16-bit UUID",
          "  length|Length: 2",
          "  type|Type: Service Data - 16-bit UUID (0x16)",
          "  data|Data: aa"}},
        {"Public Target Address", "0d 17 bd 18 09 12 14 20 01 02 03 04 05 06",
         {"structure|AD Structure: Public Target Address",
          "  length|Length: 13",
          "  type|Type: Public Target Address (0x17)",
          "  bd_addr|BD_ADDR: 20:14:12:09:18:bd",
          "  bd_addr|BD_ADDR: 06:05:04:03:02:01"}},
        {"Random Target Address", "07 18 34 12 6a 8d 7c c4",
         {"structure|AD Structure: Random Target Address",
          "  length|Length: 7",
          "  type|Type: Random Target Address (0x18)",
          "  bd_addr|BD_ADDR: c4:7c:8d:6a:12:34"}},
        {"Appearance", "03 19 c1 03",
         {"structure|AD Structure: Appearance",
          "  length|Length: 3",
          "  type|Type: Appearance (0x19)",
          "  appearance|Appearance: Human Interface Device: Keyboard (0x03c1)",
          "    appearance_category|Category: Human Interface Device (0x00f)",
          "    appearance_subcategory|Subcategory: 0x01"}},
        {"Appearance of a subcategory without a name", "03 19 ff 03",
         {"structure|AD Structure: Appearance",
          "  length|Length: 3",
          "  type|Type: Appearance (0x19)",
          "  appearance|Appearance: Unknown (0x03ff)",
          "    appearance_category|Category: Human Interface Device (0x00f)",
          "    appearance_subcategory|Subcategory: 0x3f"}},
        {"Advertising Interval", "03 1a 40 06",
         {"structure|AD Structure: Advertising Interval",
          "  length|Length: 3",
          "  type|Type: Advertising Interval (0x1a)",
          "  adv_interval|Advertising Interval: 1600 (1000 ms)"}},
        {"Advertising Interval - long", "04 2f 00 00 01",
         {"structure|AD Structure: Advertising Interval - long",
          "  length|Length: 4",
          "  type|Type: Advertising Interval - long (0x2f)",
          "  adv_interval|Advertising Interval: 65536 (40960 ms)"}},
        {"LE Bluetooth Device Address", "08 1b 34 12 6a 8d 7c c4 01",
         {"structure|AD Structure: LE Bluetooth Device Address",
          "  length|Length: 8",
          "  type|Type: LE Bluetooth Device Address (0x1b)",
          "  bd_addr|BD_ADDR: c4:7c:8d:6a:12:34 (Random static)",
          "  le_address_type|Address Type: Random Device Address (0x1)"}},
        {"LE Role", "02 1c 02",
         {"structure|AD Structure: LE Role",
          "  length|Length: 2",
          "  type|Type: LE Role (0x1c)",
          "  le_role|LE Role: Peripheral and Central Role supported, Peripheral Role preferred (0x02)"}},
        {"URI", "0f 24 17 2f 2f 65 78 61 6d 70 6c 65 2e 63 6f 6d",
         {"structure|AD Structure: URI",
          "  length|Length: 15",
          "  type|Type: URI (0x24)",
          "  uri_scheme|URI Scheme: https: (0x17)",
          "  uri|URI: //example.com"}},
        {"LE Supported Features", "09 27 ff 59 01 00 00 00 00 00",
         {"structure|AD Structure: LE Supported Features",
          "  length|Length: 9",
          "  type|Type: LE Supported Features (0x27)",
          "  data|Data: ff59010000000000"}},
        {"Mesh Beacon", "03 2b 00 01",
         {"structure|AD Structure: Mesh Beacon",
          "  length|Length: 3",
          "  type|Type: Mesh Beacon (0x2b)",
          "  data|Data: 0001"}},
        {"Broadcast Name", "06 30 41 75 72 61 21",
         {"structure|AD Structure: Broadcast Name \"Aura!\"",
          "  length|Length: 6",
          "  type|Type: Broadcast Name (0x30)",
          "  broadcast_name|Broadcast Name: Aura!"}},
        {"Manufacturer Specific Data", "05 ff 75 00 01 02",
         {"structure|AD Structure: Manufacturer Specific Data",
          "  length|Length: 5",
          "  type|Type: Manufacturer Specific Data (0xff)",
          "  company_id|Company ID: Samsung Electronics Co. Ltd. (0x0075)",
          "  manufacturer_data|Manufacturer Data: 0102"}},
        {"Manufacturer Specific Data too short for a company", "02 ff 4c",
         {"structure|AD Structure: Manufacturer Specific Data",
          "  length|Length: 2",
          "  type|Type: Manufacturer Specific Data (0xff)",
          "  data|Data: 4c"}},
        {"an unknown type", "03 77 01 02",
         {"structure|AD Structure: Unknown (0x77)",
          "  length|Length: 3",
          "  type|Type: Unknown (0x77)",
          "  data|Data: 0102"}},
        {"a type without a value", "01 09",
         {"structure|AD Structure: Complete Local Name",
          "  length|Length: 1",
          "  type|Type: Complete Local Name (0x09)",
          "  name|Device Name: "}},
    };
    // One capture serves the whole table, so each row is one more frame of it and must not depend
    // on what earlier rows left behind.
    Capture c;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        auto d = c.hci(report_with(k.ad));
        // This holds for the rows with a stray byte or a value too short for its type as well:
        // such bytes fall back to a plain Data item, and the packet is not called malformed as
        // long as the structure's length fits the data.
        EXPECT_EQ(d.status, "ok");
        std::vector<std::string> got = ad_lines(d);
        dump_lines(got);
        // Compares order, indentation and number of lines at once, so a missing, extra or
        // misplaced item fails.
        EXPECT_EQ(got, k.lines);
        // the report goes on after the data
        ASSERT_NE(d.find("bthci_evt.rssi"), nullptr);
        // Reading the right RSSI shows that the event's dissection resumed exactly at the end of
        // the advertising data. An offset wrong by one byte would pick up another value.
        EXPECT_EQ(d.find("bthci_evt.rssi")->text, "RSSI (dB): -60");
    }
}

// Checks the number and the extent of the item instead of its lines, unlike the table of the other
// types.
TEST(BtadStructures, ClassOfDevice)
{
    Capture c;
    // Length 4 covers the type 0x0d and the three bytes of the value.
    auto d = c.hci(report_with("04 0d 0c 02 5a"));
    EXPECT_EQ(d.status, "ok");
    const Item *cod = d.find("btad.class_of_device");
    ASSERT_NE(cod, nullptr);
    // The bytes 0c 02 5a are read lowest first, which gives 0x5a020c.
    EXPECT_EQ(cod->number, 0x5a020c);
    // The item covers the value alone, without the length and type bytes before it.
    EXPECT_EQ(cod->length, 3);
}

// The structures must tile the advertising data without gap or overlap, since selecting an item
// maps it back to its bytes.
TEST(BtadStructures, StructuresFollowOneAnotherAndCoverTheirBytes)
{
    Capture c;
    // Flags (3 bytes), one 16-bit UUID (4 bytes) and the name "Nest" (6 bytes) make 13 bytes in
    // all.
    auto d = c.hci(report_with("02 01 06 03 03 0f 18 05 09 4e 65 73 74"));
    EXPECT_EQ(d.status, "ok");
    auto structures = d.all("btad.structure");
    // An ASSERT, because the indexing that follows would run off the vector if fewer structures
    // came back.
    ASSERT_EQ(structures.size(), 3u);
    const Item *ad = d.find("btad");
    EXPECT_EQ(ad->length, 13);
    // Offsets are taken relative to the protocol item, as the data lies some way into the event.
    EXPECT_EQ(structures[0]->offset, ad->offset);
    // A structure's item includes its length byte, so its size is the length value plus one: 2 + 1
    // = 3.
    EXPECT_EQ(structures[0]->length, 3);
    EXPECT_EQ(structures[1]->offset, ad->offset + 3);
    EXPECT_EQ(structures[1]->length, 4);
    // The third structure starts after 3 + 4 = 7 bytes and, being 6 long, ends at 13, the end of
    // the data.
    EXPECT_EQ(structures[2]->offset, ad->offset + 7);
    EXPECT_EQ(structures[2]->length, 6);
}

// A length of zero is the end mark and not an error: the status stays ok and no structure item is
// made for it.
TEST(BtadStructures, ZeroLengthEndsTheStructuresAndTheRestIsPadding)
{
    Capture c;
    auto d = c.hci(report_with("02 01 06 00 00 00 00"));
    EXPECT_EQ(d.status, "ok");
    // The padding item starts at the zero length byte itself, so the four zeros after the flags
    // show as four bytes.
    EXPECT_EQ(ad_lines(d).back(), "padding|Padding: 00000000");
    EXPECT_EQ(d.all("btad.structure").size(), 1u);
    // bytes after the zero are padding too, whatever they hold
    d = c.hci(report_with("00 05 09 41 42"));
    EXPECT_EQ(d.status, "ok");
    // The bytes 05 09 41 42 would read as the start of a name if parsing went on after the zero.
    // Here they stay inside one padding item of five bytes.
    EXPECT_EQ(ad_lines(d), (std::vector<std::string>{"padding|Padding: 0005094142"}));
    EXPECT_EQ(d.find("btad.structure"), nullptr);
}

// A structure that claims more than the advertising data holds is an error even though the event
// has further bytes behind the data. The limit is the data's own length, not the end of the
// packet.
TEST(BtadStructures, LengthPastTheDataIsMalformed)
{
    Capture c;
    // the name says 5 bytes, the data holds 2 more; the report's RSSI follows
    // the data in the event but is not part of the structure
    auto d = c.hci(report_with("02 01 06 05 09 41 42"));
    EXPECT_EQ(d.status, "malformed");
    EXPECT_TRUE(d.info.ends_with("[Malformed Packet]")) << d.info;
    // What was decoded before the bad structure stays in the tree.
    EXPECT_NE(d.find("btad.flags"), nullptr);
    // The index counts from zero, so 1 asks for the second structure.
    const Item *second = d.find("btad.structure", 1);
    ASSERT_NE(second, nullptr);
    // The structure claims 1 + 5 = 6 bytes, but only 05 09 41 42 are left.
    EXPECT_EQ(second->length, 4); // cut to the bytes of the data
    // The type byte still lies within the data, so it is shown.
    EXPECT_NE(d.find("btad.type", 1), nullptr);
    // No shortened name is made from the two letters that are there, since it would look like a
    // real one.
    EXPECT_EQ(d.find("btad.name"), nullptr);
    // The error ends the dissection of the whole event, so the fields after the data are not
    // reached.
    EXPECT_EQ(d.find("bthci_evt.rssi"), nullptr);

    // a length byte with nothing after it
    d = c.hci(report_with("02 01 06 02"));
    EXPECT_EQ(d.status, "malformed");
    // The second structure has its length byte but no type byte to show.
    EXPECT_EQ(d.find("btad.type", 1), nullptr);

    // and the same without a tree
    auto summary = c.hci(report_with("02 01 06 05 09 41 42"), -1, false);
    // Without a tree there are no items to look at, so the status carries the check: finding the
    // error must not depend on a tree being built.
    EXPECT_EQ(summary.status, "malformed");
}

TEST(BtadStructures, RegisteredAsItsOwnProtocol)
{
    Capture c;
    const auto fields = fields_of("btad");
    ASSERT_FALSE(fields.empty());
    // A sample of the field names that filters refer to, not the full list. Renaming one of them
    // in the dissector breaks here.
    for (const char *name : {"btad.length", "btad.type", "btad.flags", "btad.uuid16", "btad.uuid32", "btad.uuid128",
                             "btad.name", "btad.tx_power", "btad.appearance", "btad.company_id", "btad.data"}) {
        bool found = false;
        // Compares whole names, so a longer name that merely starts with the wanted one does not
        // count.
        for (const header_field_info *h : fields)
            found = found || std::string(h->abbrev) == name;
        EXPECT_TRUE(found) << name;
    }
}

// Both tables end with a row whose string is null, and the loops here rely on that row to stop.
TEST(BtadAppearance, GeneratedTablesAreSortedAndNamed)
{
    for (const value_string *table : {btad_appearance_vals, btad_appearance_category_vals}) {
        size_t n = 0;
        for (; table[n].strptr; n++) {
            if (n) {
                // Strictly ascending also rules out duplicate values. The test on n keeps n - 1
                // from wrapping around at the first row.
                ASSERT_LT(table[n - 1].value, table[n].value) << n;
            }
        }
        // An empty table would pass the order check without a single comparison, so a minimum size
        // is asked for as well.
        EXPECT_GT(n, 50u);
    }
    // Searches row by row instead of relying on the order that this test is there to check.
    auto name_of = [](guint32 v) -> std::string {
        for (const value_string *r = btad_appearance_vals; r->strptr; r++)
            if (r->value == v)
                return r->strptr;
        // A value without a row gives an empty string, which differs from the expected names and
        // so fails the comparison.
        return "";
    };
    EXPECT_EQ(name_of(0x0000), "Unknown");
    // A value whose low six bits are zero carries the category's name alone: 0x00C0 is category 3,
    // subcategory 0. With 0x00C1 the subcategory's name follows a colon.
    EXPECT_EQ(name_of(0x00C0), "Watch");
    EXPECT_EQ(name_of(0x00C1), "Watch: Sports Watch");
    EXPECT_EQ(name_of(0x03C2), "Human Interface Device: Mouse");
}

// Bytes lost because the capture kept less than the wire carried are not the sender's error, so
// the status must differ from that of a length that runs past its data.
TEST(BtadStructures, DataCutByTheCaptureIsTruncatedNotMalformed)
{
    // the event is whole on the wire (23 bytes) but the capture kept 17, up to the name's length byte
    std::string ad = "02 01 06 05 09 4e 65 73 74";
    // Drops three characters, "04" and its blank.
    std::string whole = report_with(ad).substr(3); // without the capture header's type byte
    // Two bytes of event header plus 12 + 9 = 21 bytes of parameters. The check guards the cut
    // that follows, which counts on this layout.
    ASSERT_EQ(hex(whole).size(), 23u);
    // A byte takes three characters with its blank, so 3 * 17 keeps 17 bytes: 2 of header, 10 to
    // the end of the address, the data length, the 3 bytes of flags and the name's length byte.
    std::string cut = whole.substr(0, 3 * 17);
    // States the length on the wire next to the shorter bytes, which is what makes this frame a
    // cut one.
    std::string cap = make_capture("in evt " + cut + " len=23\n");
    RunResult r = run_btdissect("-T ndjson -r '" + cap + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"status\":\"truncated\""), std::string::npos) << r.out;
    // The flags lie before the cut and are still decoded.
    EXPECT_NE(r.out.find("\"field\":\"btad.flags\""), std::string::npos);
    // Of the name only the length byte was kept, so no name item may appear.
    EXPECT_EQ(r.out.find("\"field\":\"btad.name\""), std::string::npos);
}
