// BNEP: packet types, extension headers, control packets and the Ethernet
// frame rebuilt for the host's Ethernet decoder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/packet.h"
#include "tests/support/harness.h"

using namespace btd::test;

namespace {

// Returns the first source with this name. Nested BNEP packets produce several sources called
// "BNEP/Ethernet", so callers get the first of them in list order, or null when there is none. The
// pointer refers into d.sources and is usable only while d lives unchanged.
const Source* source_named(const Decoded& d, std::string_view name)
{
    for (const Source& s : d.sources)
        if (s.name == name)
            return &s;
    return nullptr;
}

// Finds the same first match as source_named, but as a position, because an item records its
// source as an index into d.sources. The result is -1 when the name is absent; expect_frame calls
// this only after it has checked that the source exists.
int source_index(const Decoded& d, std::string_view name)
{
    for (size_t i = 0; i < d.sources.size(); ++i)
        if (d.sources[i].name == name)
            return (int)i;
    return -1;
}

// Collects texts in the order d.children gives them. Tests compare the whole vector, so an extra,
// missing or reordered child fails just as a wrong text does.
std::vector<std::string> child_texts(const Decoded& d, const Item* parent)
{
    std::vector<std::string> out;
    for (const Item* c : d.children(parent))
        out.push_back(c->text);
    return out;
}

// Direct children of the BNEP protocol item.
std::vector<std::string> bnep_texts(const Decoded& d)
{
    const Item* bnep = d.find("btbnep");
    // Without a BNEP item the list is empty rather than an error, so tests that index the result
    // or skip leading items check its size first.
    if (!bnep)
        return {};
    return child_texts(d, bnep);
}

// Expects the rebuilt frame to be `frame_hex`, decoded by "eth" from it.
void expect_frame(const Decoded& d, std::string_view frame_hex)
{
    const Source* s = source_named(d, "BNEP/Ethernet");
    // A fatal assertion inside a helper leaves only the helper. The calling test keeps running, so
    // it still has to check pointers it uses afterwards.
    ASSERT_NE(s, nullptr) << d.tree;
    // The expected string goes through hex() and back through to_hex(), so the grouping of its
    // digits does not matter: "010203040506 0800" and "01 02 03 04 05 06 08 00" compare alike, and
    // a mismatch prints as readable hex.
    EXPECT_EQ(to_hex(s->bytes), to_hex(hex(frame_hex)));
    // The capture frame's own Ethernet header, if any, comes first.
    const Item* type = nullptr;
    // Items are matched by source, not by position, because a capture with its own Ethernet header
    // also yields an eth.type item, and that one says nothing about the rebuilt frame.
    for (const Item* t : d.all("eth.type"))
        if (t->source == source_index(d, "BNEP/Ethernet"))
            type = t;
    ASSERT_NE(type, nullptr) << d.tree;
    // Two six-byte addresses precede the type, hence offset 12 in the rebuilt frame. An item that
    // still counted from the start of the BNEP packet would fail here.
    EXPECT_EQ(type->offset, 12);
    // The type is big-endian: bytes 08 06 must give 0x0806. Reading them from the source's own
    // bytes ties the decoded item to the buffer it claims to come from.
    EXPECT_EQ(type->number, (s->bytes[12] << 8) | s->bytes[13]);
}

// Checks two things: that no rebuilt buffer was registered, and that the Ethernet decoder did not
// run on anything but source 0, the captured bytes. A capture without an Ethernet header passes
// the second check with no items at all.
void expect_no_frame(const Decoded& d)
{
    EXPECT_EQ(source_named(d, "BNEP/Ethernet"), nullptr) << d.tree;
    for (const Item* t : d.all("eth.type"))
        EXPECT_EQ(t->source, 0) << "only the capture frame's own Ethernet header\n" << d.tree;
}

} // namespace

// ---- packet header and the rebuilt frame ----

TEST(BtbnepPacket, GeneralEthernetOfFifteenBytesGivesHeaderOnlyFrame)
{
    Capture c;
    // The last argument is the direction: 1 gives the "->" prefix and 0 gives "<-". The packet is
    // the smallest complete General Ethernet one: a type byte, two six-byte addresses and a
    // two-byte protocol type, 1 + 6 + 6 + 2 = 15 bytes with no payload.
    auto d = c.call("btbnep", "00 01 02 03 04 05 06 0a 0b 0c 0d 0e 0f 08 00", 1);

    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.protocol, "BNEP");
    EXPECT_EQ(d.info, "-> General Ethernet");

    const Item* bnep = d.find("btbnep");
    ASSERT_NE(bnep, nullptr);
    EXPECT_EQ(bnep->text, "Bluetooth BNEP Packet (General Ethernet)");
    EXPECT_EQ(bnep->length, 15);
    EXPECT_EQ(bnep_texts(d), (std::vector<std::string>{
                                 "Type: General Ethernet (0x0), Extension flag: 0",
                                 "Destination MAC: 01:02:03:04:05:06",
                                 "Source MAC: 0a:0b:0c:0d:0e:0f",
                                 "Protocol type: 0x0800",
                             }));

    const Item* type_item = d.with_text("Type: General Ethernet (0x0), Extension flag: 0");
    ASSERT_NE(type_item, nullptr);
    // The summary line of the type item and its two children format the same byte differently: the
    // type is 0x0 in the summary but 0x00 in the child. Both forms are fixed by this test.
    EXPECT_EQ(child_texts(d, type_item), (std::vector<std::string>{
                                             "Type: General Ethernet (0x00)",
                                             "Extension flag: 0x0",
                                         }));

    // With both addresses in the header, the frame is the packet without its first byte: 14 bytes,
    // a bare Ethernet header, which is still handed on although no payload follows.
    expect_frame(d, "01 02 03 04 05 06 0a 0b 0c 0d 0e 0f 08 00");
    ASSERT_NE(d.find("eth.dst"), nullptr);
    EXPECT_EQ(d.find("eth.dst")->str, "01:02:03:04:05:06");
    EXPECT_EQ(d.find("eth.src")->str, "0a:0b:0c:0d:0e:0f");
    EXPECT_EQ(d.find("eth.type")->number, 0x0800);
}

TEST(BtbnepPacket, OutgoingPacketGetsBackArrow)
{
    Capture c;
    // The first byte holds two fields: the top bit is the extension flag and the low seven bits
    // are the type, so 0x82 is type 2 with the flag set. The closing 05 00 is the extension this
    // flag announces, of type 5 and length 0.
    auto d = c.call("btbnep", "82 08 06 05 00", 0);
    EXPECT_EQ(d.info, "<- Compressed Ethernet");
    EXPECT_NE(d.with_text("Type: Compressed Ethernet (0x2), Extension flag: 1"), nullptr) << d.tree;
}

TEST(BtbnepPacket, EmptyPacketShowsOnlyTheColumns)
{
    Capture c;
    auto d = c.call("btbnep", "", 1);
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.protocol, "BNEP");
    // The direction prefix is there even though no type byte could be read, so the text ends in
    // the space that would normally come before the type name.
    EXPECT_EQ(d.info, "-> ");
    EXPECT_EQ(d.find("btbnep"), nullptr);
    expect_no_frame(d);
}

// Called by name the capture frame has no link-layer addresses (six zero
// bytes): whatever the BNEP header does not carry is zero in the frame.
TEST(BtbnepPacket, FrameTakesTheAddressesTheHeaderCarries)
{
    struct Case {
        const char* bnep;
        const char* info;
        std::vector<std::string> items; // after the type item
        const char* frame;
    } cases[] = {
        {"02 08 06 aa bb", "-> Compressed Ethernet", {"Protocol type: 0x0806"},
         "000000000000 000000000000 0806 aa bb"},
        {"03 0a 0b 0c 0d 0e 0f 86 dd cc", "-> Compressed Ethernet Source only",
         {"Source MAC: 0a:0b:0c:0d:0e:0f", "Protocol type: 0x86dd"},
         "000000000000 0a0b0c0d0e0f 86dd cc"},
        {"04 01 02 03 04 05 06 08 00", "-> Compressed Ethernet Destination only",
         {"Destination MAC: 01:02:03:04:05:06", "Protocol type: 0x0800"},
         "010203040506 000000000000 0800"},
    };
    // The three compressed types differ in what follows the type byte: type 2 has just the
    // protocol type, type 3 a source address before it, and type 4 a destination address before
    // it. The header is therefore 3, 9 and 9 bytes long, and the rest is payload.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bnep);
        Capture c;
        auto d = c.call("btbnep", k.bnep, 1);
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.info, k.info);
        auto texts = bnep_texts(d);
        // The next line forms texts.begin() + 1, which is invalid for an empty vector, so this
        // check has to be fatal.
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), k.items);
        expect_frame(d, k.frame);
    }
}

// An Ethernet capture frame (destination 00:11:22:33:44:55, source
// 66:77:88:99:aa:bb) whose experimental Ethernet type is handed straight to
// BNEP: the addresses the BNEP header lacks are the capture frame's.
TEST(BtbnepPacket, MissingAddressesComeFromTheCaptureFrame)
{
    struct Case {
        const char* bnep;
        const char* frame;
    } cases[] = {
        {"00 01 02 03 04 05 06 0a 0b 0c 0d 0e 0f 08 00 45", "010203040506 0a0b0c0d0e0f 0800 45"},
        {"02 08 06 00 01", "001122334455 66778899aabb 0806 00 01"},
        {"03 0a 0b 0c 0d 0e 0f 08 00", "001122334455 0a0b0c0d0e0f 0800"},
        {"04 01 02 03 04 05 06 08 00", "010203040506 66778899aabb 0800"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bnep);
        Capture c;
        // Routes the experimental Ethernet type to BNEP, so the BNEP packet sits directly behind a
        // real Ethernet header without any HCI or L2CAP layers between them.
        dissector_add("ethertype", 0x88B5, find_dissector("btbnep"));
        // Link type 1 is Ethernet. The 14-byte header written here supplies the fallback
        // addresses, and it also adds an eth.type item on source 0, which expect_frame has to tell
        // apart from that of the rebuilt frame.
        auto d = c.linktype(1, hex(std::string("001122334455 66778899aabb 88b5 ") + k.bnep));
        EXPECT_EQ(d.status, "ok");
        ASSERT_NE(d.find("btbnep"), nullptr) << d.tree;
        // The four cases cover each combination: the first packet carries both addresses and takes
        // nothing from the capture, the second takes both, the third only the destination and the
        // fourth only the source.
        expect_frame(d, k.frame);
    }
}

TEST(BtbnepPacket, ProtocolTypeZeroIsShownButNotHandedOn)
{
    Capture c;
    // Two payload bytes, 45 00, follow the zero protocol type, so it is the type and not a lack of
    // payload that keeps the frame from being built.
    auto d = c.call("btbnep", "00 01 02 03 04 05 06 0a 0b 0c 0d 0e 0f 00 00 45 00", 1);
    EXPECT_EQ(d.status, "ok");
    EXPECT_NE(d.with_text("Protocol type: 0x0000"), nullptr) << d.tree;
    expect_no_frame(d);
}

TEST(BtbnepPacket, LargePayloadIsCopiedWhole)
{
    std::vector<uint8_t> bnep = hex("00 01 02 03 04 05 06 0a 0b 0c 0d 0e 0f 08 00");
    // Since 7 is odd, this pattern repeats only after 256 bytes, so a payload copied from a
    // slightly wrong offset would not match. The cast wraps the value: i = 37 gives 262, stored as
    // 6.
    for (int i = 0; i < 1500; ++i)
        bnep.push_back((uint8_t)(i * 7 + 3));

    Capture c;
    auto d = c.call("btbnep", bnep, 1);
    EXPECT_EQ(d.status, "ok");
    const Source* s = source_named(d, "BNEP/Ethernet");
    ASSERT_NE(s, nullptr);
    // 14 header bytes plus 1500 payload bytes. The check is fatal because the slices below reach
    // 14 bytes into the buffer.
    ASSERT_EQ(s->bytes.size(), 1514u);
    // Frame bytes 0 to 13 must equal packet bytes 1 to 14, since only the type byte is dropped.
    // The payload then starts at 15 in the packet but at 14 in the frame.
    EXPECT_EQ(std::vector<uint8_t>(s->bytes.begin(), s->bytes.begin() + 14),
              std::vector<uint8_t>(bnep.begin() + 1, bnep.begin() + 15));
    EXPECT_EQ(std::vector<uint8_t>(s->bytes.begin() + 14, s->bytes.end()),
              std::vector<uint8_t>(bnep.begin() + 15, bnep.end()));
}

// A header that does not fit: its garbled text over the bytes left, then
// nothing, even with the extension flag set and bytes that could be one.
TEST(BtbnepPacket, GarbledTypeHeadersEndThePacket)
{
    struct Case {
        const char* bnep;
        const char* text;
        int length;
    } cases[] = {
        {"80 01 02 03 04 05 06 07 08 09 0a", "Garbled General Ethernet Packet Type Header", 10},
        {"02", "Garbled Compressed Ethernet Packet Type Header", 0},
        {"82 08", "Garbled Compressed Ethernet Packet Type Header", 1},
        {"83 0a 0b 0c 0d 0e 0f 08", "Garbled Compressed Ethernet Source only Packet Type Header", 7},
        {"84 01 02 03 04 05", "Garbled Compressed Ethernet Destination only Packet Type Header", 5},
    };
    // After the type byte, General Ethernet needs 14 bytes, Compressed Ethernet 2 and the two
    // single-address types 8 each. The packets fall short of that: 10 of 14, 0 and 1 of 2, 7 of 8
    // and 5 of 8.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bnep);
        Capture c;
        auto d = c.call("btbnep", k.bnep, 1);
        EXPECT_EQ(d.status, "ok");
        auto texts = bnep_texts(d);
        // Exactly two children, the type item and the garbled text, means that no partial address
        // was shown and no extension was tried.
        ASSERT_EQ(texts.size(), 2u) << d.tree;
        EXPECT_EQ(texts[1], k.text);
        const Item* g = d.with_text(k.text);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->offset, 1);
        EXPECT_EQ(g->length, k.length);
        EXPECT_EQ(d.find("btbnep.proto"), nullptr);
        EXPECT_EQ(d.find("btbnep.ext_type"), nullptr);
        expect_no_frame(d);
    }
}

TEST(BtbnepPacket, UnknownTypeShowsOnlyTheTypeItem)
{
    Capture c;
    // 0x89 is type 9 with the extension flag set. The header length of an unknown type is not
    // known either, so the bytes behind it are not read as extensions, although the flag announces
    // one.
    auto d = c.call("btbnep", "89 00 02 01 02 03 04 05 06", 1);
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "-> (Unknown)");
    ASSERT_NE(d.find("btbnep"), nullptr);
    // The name used in summaries already has parentheses, which is why they appear doubled here,
    // while the type field itself says plain "Unknown".
    EXPECT_EQ(d.find("btbnep")->text, "Bluetooth BNEP Packet ((Unknown))");
    EXPECT_EQ(bnep_texts(d), (std::vector<std::string>{"Type: (Unknown) (0x9), Extension flag: 1"}));
    ASSERT_NE(d.find("btbnep.type"), nullptr);
    EXPECT_EQ(d.find("btbnep.type")->text, "Type: Unknown (0x09)");
    EXPECT_EQ(d.find("btbnep.extflag")->text, "Extension flag: 0x1");
    expect_no_frame(d);
}

// ---- extension headers ----

TEST(BtbnepExtension, UnknownTypeIsSkippedUnread)
{
    Capture c;
    // The extension is 05 03 01 02 03: the top bit of its first byte is clear, so it is the last
    // one, its type is 5 and its length is 3. The two closing bytes, 45 00, are the Ethernet
    // payload.
    auto d = c.call("btbnep", "80 01 02 03 04 05 06 0a 0b 0c 0d 0e 0f 08 00  05 03 01 02 03  45 00", 1);
    EXPECT_EQ(d.status, "ok");

    const Item* ext = d.text_starting("Extension header");
    ASSERT_NE(ext, nullptr) << d.tree;
    EXPECT_EQ(ext->text, "Extension header (Unknown Extension type 0x5)");
    EXPECT_EQ(ext->offset, 15);
    // The length byte counts only the content, so the item covers 2 + 3 = 5 bytes. The payload
    // starts at 15 + 5 = 20, and the extension leaves no trace in the rebuilt frame.
    EXPECT_EQ(ext->length, 5);
    EXPECT_EQ(child_texts(d, ext), (std::vector<std::string>{
                                       "Extension Type: Unknown (0x05)",
                                       "Extension Flag: Last Extension Header (0x0)",
                                       "Extension Length: 3",
                                   }));
    expect_frame(d, "010203040506 0a0b0c0d0e0f 0800 45 00");
}

// Where the chain ends and what the frame then holds.
TEST(BtbnepExtension, ChainEndsAndPayloadOffsets)
{
    struct Case {
        const char* name;
        const char* bnep;
        std::vector<std::string> after_proto; // BNEP subtree items after the protocol type
        const char* status;
        const char* frame;                    // null: no frame handed on
    } cases[] = {
        {"two chained", "82 08 00  85 01 aa  06 02 bb cc  45",
         {"Extension header (Unknown Extension type 0x5)", "Extension header (Unknown Extension type 0x6)"}, "ok",
         "000000000000 000000000000 0800 45"},
        {"ending exactly at the end", "82 08 00  05 02 aa bb",
         {"Extension header (Unknown Extension type 0x5)"}, "ok", "000000000000 000000000000 0800"},
        {"one byte left for a header", "82 08 00  85 00  07",
         {"Extension header (Unknown Extension type 0x5)", "Garbled Extension Header"}, "ok",
         "000000000000 000000000000 0800 07"},
        {"no byte left for an announced header", "82 08 00  85 00",
         {"Extension header (Unknown Extension type 0x5)", "Garbled Extension Header"}, "ok",
         "000000000000 000000000000 0800"},
        {"last header running past the end", "82 08 00  05 05 aa", {"Extension header (Unknown Extension type 0x5)"},
         "malformed", nullptr},
        {"running past the end announcing another", "82 08 00  85 05 aa",
         {"Extension header (Unknown Extension type 0x5)", "Garbled Extension Header"}, "malformed", nullptr},
    };
    // In the first case the header at offset 3 has its top bit set and length 1, so the next
    // starts at 3 + 2 + 1 = 6. That one is the last, with length 2, and ends at 10, where the
    // payload byte 45 lies. A chain that stops at a garbled header still hands on what is left,
    // such as the single byte 07; a length reaching past the end makes the packet malformed
    // instead.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Capture c;
        auto d = c.call("btbnep", k.bnep, 1);
        EXPECT_EQ(d.status, k.status);
        auto texts = bnep_texts(d);
        // Fatal, because the lines below read texts[1] and skip two items.
        ASSERT_GE(texts.size(), 2u) << d.tree;
        EXPECT_EQ(texts[1], "Protocol type: 0x0800");
        EXPECT_EQ(std::vector<std::string>(texts.begin() + 2, texts.end()), k.after_proto) << d.tree;
        if (k.frame)
            expect_frame(d, k.frame);
        else
            expect_no_frame(d);

        // The same packet is decoded again without building a tree. Status and info must not
        // depend on whether anyone looks at the tree, so the bounds failures have to show up here
        // as well.
        auto quiet = c.call("btbnep", k.bnep, 1, /*tree=*/false);
        EXPECT_EQ(quiet.status, d.status);
        EXPECT_EQ(quiet.info, d.info);
    }
}

TEST(BtbnepExtension, ControlExtensionHoldsAControlPacket)
{
    Capture c;
    // The extension is 00 03 02 00 01: type 0, last, length 3, then a control packet without a
    // BNEP type byte of its own. Its content is command type 2 with the code 0x0001, and the
    // payload 45 00 starts at offset 8.
    auto d = c.call("btbnep", "82 08 00  00 03 02 00 01  45 00", 1);
    EXPECT_EQ(d.status, "ok");

    const Item* ext = d.text_starting("Extension header");
    ASSERT_NE(ext, nullptr) << d.tree;
    EXPECT_EQ(ext->text, "Extension header (Command extension)");
    EXPECT_EQ(ext->length, 5);
    EXPECT_EQ(child_texts(d, ext), (std::vector<std::string>{
                                       "Extension Type: Control Extension Header (0x00)",
                                       "Extension Flag: Last Extension Header (0x0)",
                                       "Extension Length: 3",
                                       "Command type: Setup Connection Response (0x02)",
                                   }));
    const Item* cmd = d.find("btbnep.cmdtype");
    ASSERT_NE(cmd, nullptr);
    // The command item covers its type byte and the two-byte code. The two bytes of the extension
    // header belong to the parent item, which is 5 long.
    EXPECT_EQ(cmd->length, 3);
    EXPECT_EQ(child_texts(d, cmd), (std::vector<std::string>{
                                       "Response Message: Operation Failed: Invalid Dest. Service UUID (0x0001)",
                                   }));
    expect_frame(d, "000000000000 000000000000 0800 45 00");
}

// The control content is read by its own layout: the extension's size is its
// length + 2 whatever the content took, and a failed content ends the chain.
TEST(BtbnepExtension, ControlExtensionSizeAndFailure)
{
    struct Case {
        const char* name;
        const char* bnep;
        bool garbled;
        const char* frame;
    } cases[] = {
        {"length shorter than the content", "82 08 00  00 01 02 00 00", false,
         "000000000000 000000000000 0800 00 00"},
        {"length longer than the content", "82 08 00  00 04 02 00 00 ff  45", false,
         "000000000000 000000000000 0800 45"},
        {"failed content ends the chain", "82 08 00  80 02 03 00  06 00", true,
         "000000000000 000000000000 0800 80 02 03 00 06 00"},
    };
    // With length 1, the extension ends at offset 3 + 2 + 1 = 6 although its response code lies at
    // 6 and 7, so these two bytes are shown as content and are also the payload. With length 4 the
    // unused ff is skipped. In the failing case the list length reads as 00 06 with one byte left,
    // and the payload then starts at the failed extension itself, at offset 3.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Capture c;
        auto d = c.call("btbnep", k.bnep, 1);
        EXPECT_EQ(d.status, "ok");
        auto texts = bnep_texts(d);
        // Type, protocol type and one extension: in the failing case, the bytes 06 00 must not be
        // taken for a second header although the first one has its flag set.
        ASSERT_EQ(texts.size(), 3u) << d.tree;
        EXPECT_EQ(texts[2], "Extension header (Command extension)");
        EXPECT_EQ(d.with_text("Garbled") != nullptr, k.garbled) << d.tree;
        expect_frame(d, k.frame);
    }
}

// ---- control packets ----

TEST(BtbnepControl, ContentOfEachControlType)
{
    struct Case {
        const char* bnep;
        const char* type_text;
        int type_length;
        std::vector<std::string> content;
    } cases[] = {
        {"01 00 07", "Command type: Command not understood (0x00)", 2, {"Unknown opcode was: 0x7"}},
        {"01 01 02 11 15 11 16", "Command type: Setup Connection Request (0x01)", 6,
         {"UUID Size: 2", "Destination Service UUID: 1115", "Source Service UUID: 1116"}},
        {"01 01 10 00 00 11 16 00 00 10 00 80 00 00 80 5f 9b 34 fb 00 00 11 15 00 00 10 00 80 00 00 80 5f 9b 34 fb",
         "Command type: Setup Connection Request (0x01)", 34,
         {"UUID Size: 16", "Destination Service UUID: 0000111600001000800000805f9b34fb",
          "Source Service UUID: 0000111500001000800000805f9b34fb"}},
        {"01 01 00", "Command type: Setup Connection Request (0x01)", 2,
         {"UUID Size: 0", "Destination Service UUID: <none>", "Source Service UUID: <none>"}},
        {"01 02 00 04", "Command type: Setup Connection Response (0x02)", 3,
         {"Response Message: Operation Failed: Connection not allowed (0x0004)"}},
        {"01 03 00 08 08 00 08 06 08 00 08 00", "Command type: Filter Net Type Set (0x03)", 11,
         {"List Length: 8", "Allowed Protocol Range: 0x800 - 0x806", "Allowed Protocol Range: 0x800 - 0x800"}},
        {"01 03 00 00", "Command type: Filter Net Type Set (0x03)", 3, {"List Length: 0"}},
        {"01 04 00 03", "Command type: Filter Net Type Response (0x04)", 3,
         {"Response Message: Operation Failed: Max. Protocol Filter Limit Reached (0x0003)"}},
        {"01 05 00 0c 01 00 5e 00 00 01 01 00 5e 7f ff ff", "Command type: Multicast Addr. Set (0x05)", 15,
         {"List Length: 12", "Allowed Multicast Range: 01:00:5e:00:00:01 - 01:00:5e:7f:ff:ff"}},
        {"01 05 00 18 01 00 5e 00 00 01 01 00 5e 00 00 ff 33 33 00 00 00 01 33 33 ff ff ff ff",
         "Command type: Multicast Addr. Set (0x05)", 27,
         {"List Length: 24", "Allowed Multicast Range: 01:00:5e:00:00:01 - 01:00:5e:00:00:ff",
          "Allowed Multicast Range: 33:33:00:00:00:01 - 33:33:ff:ff:ff:ff"}},
        {"01 06 00 02", "Command type: Multicast Addr. Response (0x06)", 3,
         {"Response Message: Operation Failed: Invalid Multicast Addr. Range (0x0002)"}},
    };
    // The expected lengths count from the command type byte. A set-up request is 2 plus two UUIDs,
    // so 16-byte UUIDs give 2 + 32 = 34. A filter list is 3 plus its list length, with four bytes
    // for each protocol range and twelve for each address range: 3 + 24 = 27 for two address
    // ranges.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bnep);
        Capture c;
        auto d = c.call("btbnep", k.bnep, 1);
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.info, "-> Control Packet");
        const Item* cmd = d.find("btbnep.cmdtype");
        ASSERT_NE(cmd, nullptr) << d.tree;
        EXPECT_EQ(cmd->text, k.type_text);
        EXPECT_EQ(cmd->offset, 1);
        EXPECT_EQ(cmd->length, k.type_length);
        EXPECT_EQ(child_texts(d, cmd), k.content) << d.tree;
        // Without an extension, a control packet has nothing to hand to the Ethernet decoder, and
        // no frame may appear even when its content contains protocol types or addresses.
        expect_no_frame(d);
    }
}

TEST(BtbnepControl, UuidBytesSitWhereTheSizeSays)
{
    Capture c;
    // The size byte at offset 2 applies to both UUIDs. With size 4 the destination starts at 3 and
    // the source at 3 + 4 = 7, and both are shown as plain hex digits.
    auto d = c.call("btbnep", "01 01 04 00 00 11 15 00 00 11 16", 1);
    const Item* dst = d.find("btbnep.DS_uuid");
    const Item* src = d.find("btbnep.SS_uuid");
    ASSERT_NE(dst, nullptr);
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(dst->offset, 3);
    EXPECT_EQ(dst->length, 4);
    EXPECT_EQ(dst->str, "00001115");
    EXPECT_EQ(src->offset, 7);
    EXPECT_EQ(src->length, 4);
    EXPECT_EQ(src->str, "00001116");
}

// Every failure: the items before it, then "Garbled" from where it lies to
// the end; the type item keeps its one byte and the packet ends, even with
// the extension flag set.
TEST(BtbnepControl, GarbledContents)
{
    struct Case {
        const char* bnep;
        std::vector<std::string> before;
        int garbled_at;
        int garbled_length;
    } cases[] = {
        {"81 00", {}, 2, 0},
        {"81 01", {}, 2, 0},
        {"81 01 10 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11 12 13", {"UUID Size: 16"}, 3, 20},
        {"81 01 02 11 15 11", {"UUID Size: 2"}, 3, 3},
        {"81 02 00", {}, 2, 1},
        {"81 03 00", {}, 2, 1},
        {"81 03 00 06 08 00 08 06 08 00 00 00", {"List Length: 6"}, 4, 8},
        {"81 03 00 08 08 00 08 06", {"List Length: 8"}, 4, 4},
        {"81 04 00", {}, 2, 1},
        {"81 05 00 0a 01 00 5e 00 00 01 01 00 5e 7f 00 00", {"List Length: 10"}, 4, 12},
        {"81 05 00 0c 01 00 5e 00 00 01 01 00 5e 7f ff", {"List Length: 12"}, 4, 11},
        {"81 06", {}, 2, 0},
    };
    // The size check covers the whole content before any of it is shown. With UUID size 16 and 20
    // bytes left, 32 are needed, so not even the destination UUID appears. List lengths 6 and 10
    // fail because they are not multiples of 4 and 12; the garbled item then spans the rest of the
    // packet, 8 bytes and not 6 in the first of these.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bnep);
        Capture c;
        auto d = c.call("btbnep", k.bnep, 1);
        EXPECT_EQ(d.status, "ok");
        const Item* cmd = d.find("btbnep.cmdtype");
        ASSERT_NE(cmd, nullptr) << d.tree;
        // A successful command item grows over its content; one that fails stays at its type byte,
        // and the garbled child marks the rest.
        EXPECT_EQ(cmd->length, 1);
        std::vector<std::string> want = k.before;
        want.push_back("Garbled");
        EXPECT_EQ(child_texts(d, cmd), want) << d.tree;
        const Item* g = d.with_text("Garbled");
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->offset, k.garbled_at);
        EXPECT_EQ(g->length, k.garbled_length);
        EXPECT_EQ(d.find("btbnep.ext_type"), nullptr);
    }
}

TEST(BtbnepControl, UnknownControlTypeEndsThePacket)
{
    Capture c;
    // The bytes after the unknown command type 9 would form a valid extension, 05 01 02, and the
    // flag announces one. Since the size of the unknown content is not known, the extension cannot
    // be located and must not be guessed.
    auto d = c.call("btbnep", "81 09 05 01 02 03", 1);
    EXPECT_EQ(d.status, "ok");
    const Item* cmd = d.find("btbnep.cmdtype");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->text, "Command type: Unknown (0x09)");
    EXPECT_EQ(cmd->length, 1);
    EXPECT_TRUE(d.children(cmd).empty());
    EXPECT_EQ(bnep_texts(d).size(), 2u) << d.tree;
    EXPECT_EQ(d.find("btbnep.ext_type"), nullptr);
}

TEST(BtbnepControl, PacketOfOnlyTheTypeByte)
{
    Capture c;
    auto d = c.call("btbnep", "01", 1);
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(bnep_texts(d), (std::vector<std::string>{
                                 "Type: Control Packet (0x1), Extension flag: 0",
                                 "Garbled Compressed Command Packet",
                             }));
    // The garbled item lies at the end of the data with length 0, so the decoder can place it
    // there without reading a byte.
    const Item* g = d.with_text("Garbled Compressed Command Packet");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->offset, 1);
    EXPECT_EQ(g->length, 0);
    EXPECT_EQ(d.find("btbnep.cmdtype"), nullptr);
}

TEST(BtbnepControl, ControlPacketFollowedByExtensions)
{
    Capture c;
    // The set-up response takes three bytes after the type byte, so the chain starts at offset 4.
    // The control extension there has its flag set and is 2 + 3 = 5 bytes long, and the last
    // header, 07 00, has no content.
    auto d = c.call("btbnep", "81 02 00 00  80 03 04 00 00  07 00", 1);
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(bnep_texts(d), (std::vector<std::string>{
                                 "Type: Control Packet (0x1), Extension flag: 1",
                                 "Command type: Setup Connection Response (0x02)",
                                 "Extension header (Command extension)",
                                 "Extension header (Unknown Extension type 0x7)",
                             }));
    // Fatal because the next line indexes the second item. One command item comes from the packet
    // itself and the other from inside the control extension.
    ASSERT_EQ(d.all("btbnep.cmdtype").size(), 2u);
    EXPECT_EQ(d.all("btbnep.cmdtype")[1]->text, "Command type: Filter Net Type Response (0x04)");
    EXPECT_EQ(d.find("btbnep.presp_mess")->text, "Response Message: Operation Successful (0x0000)");
    expect_no_frame(d);
}

// ---- nesting ----

namespace {

// A rebuilt frame can lead back into BNEP: Ethernet type 0xB123 carries HCI
// packets, and so L2CAP and BNEP again.  For these tests an experimental
// Ethernet type hands the Ethernet payload straight back to BNEP, so that
// every level costs only a three-byte Compressed Ethernet header.
constexpr uint32_t kLoopType = 0x88B5;

// Puts three bytes for each level in front of the innermost packet. Two levels give 02 88 b5 02 88
// b5 and then innermost, and zero levels return innermost unchanged.
std::vector<uint8_t> looping_packet(int levels, const std::vector<uint8_t>& innermost)
{
    std::vector<uint8_t> b;
    for (int i = 0; i < levels; ++i) {
        b.push_back(0x02);
        b.push_back(kLoopType >> 8);
        b.push_back(kLoopType & 0xff);
    }
    b.insert(b.end(), innermost.begin(), innermost.end());
    return b;
}

// Counts sources by name, since each nested BNEP packet that hands on a frame registers another
// source called "BNEP/Ethernet".
size_t frames_rebuilt(const Decoded& d)
{
    size_t n = 0;
    for (const Source& s : d.sources)
        if (s.name == "BNEP/Ethernet")
            ++n;
    return n;
}

} // namespace

TEST(BtbnepNesting, RebuiltFramesNestAtMostEightDeep)
{
    const char* limit_text = "Ethernet payload not decoded: more than 8 nested BNEP packets";
    struct Case {
        int levels;
        size_t bnep_items;
        size_t frames;
        bool limited;
    } cases[] = {
        {7, 8, 8, false},  // seven looping levels and a last packet of IPv4
        {8, 9, 8, true},
        {20, 9, 8, true},
        {20000, 9, 8, true},
    };
    // The innermost packet counts as well, so seven looping levels give eight packets and eight
    // frames, just within the limit. With eight levels, the ninth packet is still shown but its
    // frame is not built, giving 9 items and 8 frames. The 20000 levels, 60004 bytes, check that
    // the depth of the work does not follow the size of the input.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.levels);
        Capture c;
        dissector_add("ethertype", kLoopType, find_dissector("btbnep"));
        auto d = c.call("btbnep", looping_packet(k.levels, hex("02 08 00 45")), 1);
        // Reaching the limit is reported as an item and is not an error, so the status stays "ok".
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.all("btbnep").size(), k.bnep_items);
        EXPECT_EQ(frames_rebuilt(d), k.frames);
        const Item* limit = d.with_text(limit_text);
        EXPECT_EQ(limit != nullptr, k.limited);
        if (limit) {
            // Over what the ninth packet, behind the eighth frame's Ethernet
            // header, would have handed on.
            const Source& last = d.sources[limit->source];
            EXPECT_EQ(last.name, "BNEP/Ethernet");
            EXPECT_EQ(limit->offset, 14 + 3);
            // The last frame is its 14-byte header, the three bytes of the ninth packet's header
            // and the undecoded payload. With eight levels that frame is 14 + 4 = 18 bytes, and
            // the item covers 18 - 17 = 1 byte, the 45.
            EXPECT_EQ(limit->length, (int)last.bytes.size() - 14 - 3);
        }
    }
}

TEST(BtbnepNesting, BoundsFailureInsideANestedFrameDoesNotLeaveALevelCounted)
{
    Capture c;
    dissector_add("ethertype", kLoopType, find_dissector("btbnep"));
    // Four levels, then a packet whose extension header runs past the end.
    auto broken = c.call("btbnep", looping_packet(4, hex("82 08 00 05 05 aa")), 1);
    EXPECT_EQ(broken.status, "malformed");
    // The four looping packets each handed on a frame; the fifth ran past its end before it could
    // build one.
    EXPECT_EQ(frames_rebuilt(broken), 4u);

    // Uses the same Capture and the full limit of eight, so even a single level still counted from
    // the malformed packet would bring up the limit text and cost a frame.
    auto d = c.call("btbnep", looping_packet(7, hex("02 08 00 45")), 1);
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(frames_rebuilt(d), 8u);
    EXPECT_EQ(d.text_starting("Ethernet payload not decoded"), nullptr);
}

// ---- through the whole chain: capture header, ACL, L2CAP on PSM 15 ----

namespace {

// An HCI ACL frame (handle 0x002a, start fragment) carrying one L2CAP frame.
std::vector<uint8_t> acl(bool outgoing, uint16_t cid, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> f;
    size_t l2len = payload.size();
    // The ACL length also covers the L2CAP header of two length bytes and two CID bytes. A
    // four-byte payload gives an L2CAP length of 4 and an ACL length of 8. Both fields are 16
    // bits, low byte first, so the payload must stay below 65532 bytes.
    size_t acllen = l2len + 4;
    // The low bits, 0x02, mark an ACL packet and the top bit marks it as outgoing. The next two
    // bytes are 0x202a with the low byte first: the handle in the lower 12 bits and the start flag
    // above it.
    f.push_back(outgoing ? 0x82 : 0x02);
    f.push_back(0x2a);
    f.push_back(0x20);
    f.push_back((uint8_t)(acllen & 0xff));
    f.push_back((uint8_t)(acllen >> 8));
    f.push_back((uint8_t)(l2len & 0xff));
    f.push_back((uint8_t)(l2len >> 8));
    f.push_back((uint8_t)(cid & 0xff));
    f.push_back((uint8_t)(cid >> 8));
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

// Opens a BNEP channel: outgoing Connection Request for PSM 15 from CID
// 0x0040, incoming Connection Response giving CID 0x0041.  False when the
// L2CAP decoder is not part of this build yet.
bool open_bnep_channel(Capture& c)
{
    auto req = c.hci(acl(true, 0x0001, hex("02 01 04 00 0f 00 40 00")));
    // The PSM item comes from the L2CAP decoder, so its absence shows that nothing would lead from
    // ACL to BNEP. Callers turn the false into a skip in the test body, because GTEST_SKIP leaves
    // only the function it stands in.
    if (!req.find("btl2cap.psm"))
        return false;
    // The response repeats identifier 01 of the request and names both CIDs, with result and
    // status zero. From here on, incoming data is sent to CID 0x0040 and outgoing data to 0x0041,
    // as each side is addressed by the CID it gave itself.
    c.hci(acl(false, 0x0001, hex("03 01 08 00 41 00 40 00 00 00 00 00")));
    return true;
}

} // namespace

TEST(BtbnepChain, FrameAddressesComeFromHeaderOrCaptureFrame)
{
    // The capture frame's Ethernet header: destination 00:11:22:33:44:55,
    // source 66:77:88:99:aa:bb.
    struct Case {
        const char* bnep;
        const char* frame;
    } cases[] = {
        {"00 01 02 03 04 05 06 0a 0b 0c 0d 0e 0f 08 00 45", "010203040506 0a0b0c0d0e0f 0800 45"},
        {"02 08 06 00 01", "001122334455 66778899aabb 0806 00 01"},
        {"03 0a 0b 0c 0d 0e 0f 08 00", "001122334455 0a0b0c0d0e0f 0800"},
        {"04 01 02 03 04 05 06 08 00", "010203040506 66778899aabb 0800"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bnep);
        Capture c;
        if (!open_bnep_channel(c))
            GTEST_SKIP() << "L2CAP decoder not linked in";
        auto d = c.hci(acl(false, 0x0040, hex(k.bnep)));
        EXPECT_EQ(d.status, "ok");
        EXPECT_EQ(d.protocol, "BNEP");
        ASSERT_NE(d.find("btbnep"), nullptr) << d.tree;
        // Depth 0 means the BNEP item stands at the top level of the tree, not below the L2CAP
        // item. The Ethernet item of the rebuilt frame, the last of the eth items, must stand
        // there too.
        EXPECT_EQ(d.find("btbnep")->depth, 0);
        expect_frame(d, k.frame);
        EXPECT_EQ(d.all("eth").back()->depth, 0);
    }
}

TEST(BtbnepChain, OutgoingControlPacketOnTheResponderChannel)
{
    Capture c;
    if (!open_bnep_channel(c))
        GTEST_SKIP() << "L2CAP decoder not linked in";
    // Sent by the side that asked for the channel, so it goes to the responder's CID 0x0041. This
    // shows that the channel leads to BNEP in both directions.
    auto d = c.hci(acl(true, 0x0041, hex("01 01 02 11 16 11 15")));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(d.info, "<- Control Packet");
    ASSERT_NE(d.find("btbnep.DS_uuid"), nullptr) << d.tree;
    EXPECT_EQ(d.find("btbnep.DS_uuid")->text, "Destination Service UUID: 1116");
    expect_no_frame(d);

    // The channel set-up used the first two frames, so this packet is frame 3. Decoding it again
    // must give the same tree, whatever state the first pass left behind.
    auto again = c.again(3);
    EXPECT_EQ(again.tree, d.tree);
}

// Ethernet type 0xB123 carries HCI packets: a BNEP packet can hold an ACL
// packet for the same BNEP channel, and so on, twelve bytes a level.
TEST(BtbnepChain, HciInsideBnepNestsAtMostEightDeep)
{
    // 5000 levels make 5000 * 12 + 4 = 60004 bytes, which still fits the 16-bit lengths written by
    // acl(). A much higher count would overflow them.
    for (int levels : {20, 5000}) {
        SCOPED_TRACE(levels);
        Capture c;
        if (!open_bnep_channel(c))
            GTEST_SKIP() << "L2CAP decoder not linked in";
        std::vector<uint8_t> bnep = hex("02 08 00 45");
        // Builds from the inside out: each pass wraps the packet so far in an ACL frame of nine
        // header bytes and puts a three-byte Compressed Ethernet header in front. Two passes turn
        // the 4 bytes into 28.
        for (int i = 0; i < levels; ++i) {
            std::vector<uint8_t> next = hex("02 b1 23");
            std::vector<uint8_t> inner = acl(false, 0x0040, bnep);
            next.insert(next.end(), inner.begin(), inner.end());
            bnep = next;
        }
        auto d = c.hci(acl(false, 0x0040, bnep));
        EXPECT_EQ(d.status, "ok");
        // The same figures as with the direct loop: the ninth packet is shown but its frame is not
        // built, although HCI and L2CAP now lie between one BNEP packet and the next.
        EXPECT_EQ(d.all("btbnep").size(), 9u);
        EXPECT_EQ(frames_rebuilt(d), 8u);
        EXPECT_NE(d.with_text("Ethernet payload not decoded: more than 8 nested BNEP packets"), nullptr);
    }
}

// The PAN part of the bundled example session: channel set-up for PSM 15,
// connection set-up by control packets, then IPv4 and ARP.
TEST(BtbnepChain, PanSession)
{
    Capture c;
    // The request gives CID 0x0044 for PSM 15 and the response below gives 0x0045. The later
    // frames depend on this pair: outgoing ones carry 45 00 as their CID and incoming ones 44 00.
    auto req = c.hci("82 2a 20 0c 00 08 00 01 00 02 0a 04 00 0f 00 44 00");
    if (!req.find("btl2cap.psm"))
        GTEST_SKIP() << "L2CAP decoder not linked in";
    c.hci("02 2a 20 10 00 0c 00 01 00 03 0a 08 00 45 00 44 00 00 00 00 00");

    auto setup = c.hci("82 2a 20 0b 00 07 00 45 00 01 01 02 11 16 11 15");
    EXPECT_EQ(setup.info, "<- Control Packet");
    ASSERT_NE(setup.find("btbnep.cmdtype"), nullptr) << setup.tree;
    EXPECT_EQ(setup.find("btbnep.cmdtype")->text, "Command type: Setup Connection Request (0x01)");
    EXPECT_EQ(setup.find("btbnep.DS_uuid")->text, "Destination Service UUID: 1116");
    EXPECT_EQ(setup.find("btbnep.SS_uuid")->text, "Source Service UUID: 1115");

    auto accepted = c.hci("02 2a 20 08 00 04 00 44 00 01 02 00 00");
    EXPECT_EQ(accepted.info, "-> Control Packet");
    ASSERT_NE(accepted.find("btbnep.cresp_mess"), nullptr) << accepted.tree;
    EXPECT_EQ(accepted.find("btbnep.cresp_mess")->text, "Response Message: Operation Successful (0x0000)");

    // The L2CAP length 0x2b is 43 bytes: 15 of General Ethernet header and the 28 bytes of an IPv4
    // packet, whose own total length field, 00 1c, agrees.
    auto ipv4 = c.hci("82 2a 20 2f 00 2b 00 45 00 00 00 1b dc 0f 6a 01 11 22 33 44 55 66 08 00 45 00 00 1c 00 01 "
                      "00 00 40 11 00 00 c0 a8 01 02 c0 a8 01 01 30 39 00 35 00 08 00 00");
    EXPECT_EQ(ipv4.status, "ok");
    // The columns keep BNEP's protocol and info although the frame has been passed on to the
    // Ethernet decoder by then.
    EXPECT_EQ(ipv4.protocol, "BNEP");
    EXPECT_EQ(ipv4.info, "<- General Ethernet");
    expect_frame(ipv4, "001bdc0f6a01 112233445566 0800 45 00 00 1c 00 01 00 00 40 11 00 00 c0 a8 01 02 c0 a8 01 01 "
                       "30 39 00 35 00 08 00 00");

    auto arp = c.hci("02 2a 20 23 00 1f 00 44 00 02 08 06 00 01 08 00 06 04 00 02 01 02 03 04 05 06 c0 a8 01 01 11 "
                     "22 33 44 55 66 c0 a8 01 02");
    EXPECT_EQ(arp.info, "-> Compressed Ethernet");
    expect_frame(arp, "001122334455 66778899aabb 0806 00 01 08 00 06 04 00 02 01 02 03 04 05 06 c0 a8 01 01 11 22 33 "
                      "44 55 66 c0 a8 01 02");
    // The compressed header carries no addresses, so those of the capture frame were filled in
    // above. This item shows that the Ethernet decoder recognised the protocol type taken from the
    // BNEP header.
    EXPECT_NE(arp.with_text("Type: ARP (0x0806)"), nullptr) << arp.tree;

    // The same ARP payload as before, now behind a control extension: 00 03 03 00 00 is a filter
    // set with an empty list. Its five bytes explain the L2CAP length of 3 + 5 + 28 = 36, and the
    // expected frame is identical to the one without the extension.
    auto filtered = c.hci("02 2a 20 28 00 24 00 44 00 82 08 06 00 03 03 00 00 00 01 08 00 06 04 00 02 01 02 03 04 05 "
                          "06 c0 a8 01 01 11 22 33 44 55 66 c0 a8 01 02");
    EXPECT_EQ(filtered.status, "ok");
    ASSERT_NE(filtered.text_starting("Extension header"), nullptr) << filtered.tree;
    EXPECT_EQ(filtered.text_starting("Extension header")->text, "Extension header (Command extension)");
    EXPECT_EQ(filtered.find("btbnep.cmdtype")->text, "Command type: Filter Net Type Set (0x03)");
    EXPECT_EQ(filtered.find("btbnep.list_length")->text, "List Length: 0");
    expect_frame(filtered, "001122334455 66778899aabb 0806 00 01 08 00 06 04 00 02 01 02 03 04 05 06 c0 a8 01 01 11 "
                           "22 33 44 55 66 c0 a8 01 02");
}
