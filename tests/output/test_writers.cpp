// The writers' own text: JSON string escapes, hex dumps, summary lines.

#include "tests/support/harness.h"
#include "output/writers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

TEST(WriterText, JsonStringEscapes)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", "\"\""},
        {"plain text", "\"plain text\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"tab\there\nline\rret", "\"tab\\there\\nline\\rret\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x01\x1f end", "\"\\u0001\\u001f end\""},
        {"\xc2\xb5-law \x7f", "\"\xc2\xb5-law \x7f\""},
        {"\"", "\"\\\"\""},
    };
    for (const auto& c : cases) {
        // The text starts as "[" to show that append_json_string adds to what is there and does
        // not replace it.
        std::string out = "[";
        btd::append_json_string(out, c.in);
        EXPECT_EQ(out, "[" + c.out) << c.in;
    }
}

// Strings of every length up to past four blocks of 16 with a character
// to escape at every position: the escapes are found wherever they stand.
TEST(WriterText, JsonEscapesAtEveryPositionAndLength)
{
    std::string base;
    // 70 characters, so the longest texts run six past the fourth block (4 * 16 = 64).
    for (int i = 0; i < 70; ++i)
        base += char('A' + i % 26);
    // The pair is also split by the loops below: a text of length 41 ends in a lone 0xC3, and an
    // insertion at 41 lands between the two bytes. Both bytes must still come out as they are, so
    // the JSON quoting does not check for valid UTF-8.
    base[40] = char(0xC3); // bytes above 0x7F stay as they are
    base[41] = char(0xA9);
    const struct {
        char c;
        const char* escaped;
    } specials[] = {{'"', "\\\""}, {'\\', "\\\\"}, {'\n', "\\n"}, {'\0', "\\u0000"}, {'\x1f', "\\u001f"}};
    for (size_t len = 0; len <= base.size(); ++len) {
        std::string plain = base.substr(0, len);
        for (const auto& sp : specials) {
            // The bound is inclusive, so the character also stands after the last one; with len 0
            // it is the whole string.
            for (size_t at = 0; at <= len; ++at) {
                std::string in = plain.substr(0, at) + sp.c + plain.substr(at);
                std::string out;
                btd::append_json_string(out, in);
                ASSERT_EQ(out, "\"" + plain.substr(0, at) + sp.escaped + plain.substr(at) + "\"") << len << " " << at;
            }
        }
    }
}

// Texts of every length up to `longest`, plain and with each of `specials`
// put in at every position.
std::vector<std::string> texts_with(size_t longest, const std::vector<std::string>& specials)
{
    std::vector<std::string> texts;
    for (size_t len = 0; len <= longest; ++len) {
        std::string plain;
        for (size_t i = 0; i < len; ++i)
            plain += char('a' + i % 26);
        texts.push_back(plain);
        for (const std::string& sp : specials)
            for (size_t at = 0; at <= len; ++at)
                texts.push_back(plain.substr(0, at) + sp + plain.substr(at));
    }
    return texts;
}

// What a writer of `format` writes for `views`, its head and end included.
std::string written_frames(btd::Format format, const std::vector<btd::FrameView>& views)
{
    return btd::test::written([&](std::FILE* mem) {
        btd::OutputOptions o;
        o.format = format;
        btd::Writer w(mem, o);
        std::string err;
        ASSERT_TRUE(w.prepare(err));
        w.begin();
        for (const btd::FrameView& v : views)
            w.frame(v);
        w.end();
    });
}

// The info column in JSON, one frame per case: a byte to escape (for
// printing, for JSON, or both) at every position of texts up to past two
// blocks of 16; what is written is the column made safe to print, then
// quoted for JSON.
TEST(WriterText, JsonColumnEscapedAtEveryPosition)
{
    const std::vector<std::string> infos = texts_with(40, {"\"", "\\", "\x01", "\x7f", "\xff", "\xc3\xa9", "\t"});
    std::vector<btd::FrameView> views(infos.size());
    for (size_t i = 0; i < infos.size(); ++i) {
        views[i].protocol = "P";
        views[i].info = infos[i];
    }
    std::string out = written_frames(btd::Format::Ndjson, views);
    size_t at = 0;
    for (const std::string& info : infos) {
        std::string safe, quoted;
        btd::append_escaped(safe, info);
        btd::append_json_string(quoted, safe);
        size_t end = out.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        std::string line = out.substr(at, end - at);
        EXPECT_NE(line.find(",\"info\":" + quoted + ",\"status\""), std::string::npos) << line;
        at = end + 1;
    }
}

// Summary lines, one frame per case: a byte to escape at every position of
// texts up to past two blocks of 16, in the info column and in the protocol;
// what is written is the text made safe to print, the protocol padded to
// eight columns.
TEST(WriterText, SummaryColumnsEscapedAtEveryPosition)
{
    const std::vector<std::string> texts = texts_with(40, {"\\", "\x01", "\x7f", "\xff", "\xc3\xa9", "\t", "\xe2\x80\xae"});
    for (bool in_protocol : {false, true}) {
        SCOPED_TRACE(in_protocol ? "protocol" : "info");
        std::vector<btd::FrameView> views(texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            views[i].number = 1;
            views[i].captured = 2;
            views[i].protocol = in_protocol ? std::string_view(texts[i]) : std::string_view("P");
            views[i].info = in_protocol ? std::string_view("i") : std::string_view(texts[i]);
        }
        std::string out = written_frames(btd::Format::Text, views);
        size_t at = 0;
        for (const std::string& text : texts) {
            std::string safe;
            btd::append_escaped(safe, text);
            std::string expect = "     1     0.000000 ";
            if (in_protocol)
                expect += safe + std::string(safe.size() < 8 ? 8 - safe.size() : 0, ' ') + "      2 i";
            else
                expect += "P             2 " + safe;
            size_t end = out.find('\n', at);
            ASSERT_NE(end, std::string::npos);
            EXPECT_EQ(out.substr(at, end - at), expect);
            at = end + 1;
        }
    }
}

TEST(WriterText, HexDumpLines)
{
    std::vector<guint8> bytes;
    // 0x112 is 274 bytes: 17 full rows and a last one at offset 0110 with two bytes. The values
    // wrap past 0xff, from i = 32 on.
    for (int i = 0; i < 0x112; ++i)
        bytes.push_back(guint8(i * 7 + 0x20));
    std::string out;
    // 17 bytes make one full row and a row of a single byte, whose hex part is padded so that the
    // text column stays in line. Bytes such as 0x82 and 0x90 show as '.'.
    btd::append_hex_dump(out, bytes.data(), 17);
    EXPECT_EQ(out,
              "0000  20 27 2e 35 3c 43 4a 51  58 5f 66 6d 74 7b 82 89   '.5<CJQX_fmt{..\n"
              "0010  90                                                .\n");
    out.clear();
    btd::append_hex_dump(out, bytes.data(), bytes.size());
    // The offset keeps four digits at least and grows past 0xffff only with more bytes.
    EXPECT_NE(out.find("\n0100  "), std::string::npos);
    EXPECT_NE(out.find("\n0110  "), std::string::npos);
    btd::append_hex_dump(out, bytes.data(), 0);
}

// A frame without a tree written as a summary line: number and length
// right-aligned in six columns, the time in twelve with six decimals, the
// protocol padded to eight.
TEST(WriterText, SummaryLineColumns)
{
    struct Case {
        uint32_t number;
        double time;
        const char* protocol;
        uint32_t captured;
        const char* expect;
        const char* info = "-> x";
    } cases[] = {
        {1, 0.0, "HCI_EVT", 21, "     1     0.000000 HCI_EVT      21 -> x\n"},
        {1234567, 3.25, "L2CAP", 1234567, "1234567     3.250000 L2CAP    1234567 -> x\n"},
        {2, -0.5, "A", 0, "     2    -0.500000 A             0 -> x\n"},
        {3, 123456789.000001, "RFCOMM", 7, "     3 123456789.000001 RFCOMM        7 -> x\n"},
        // The widest that fit their columns, and the first that do not.
        {999999, 99999.999999, "LONGPROTOCOL", 999999, "999999 99999.999999 LONGPROTOCOL 999999 -> x\n"},
        {1000000, 99999.9999996, "P", 1000000, "1000000 100000.000000 P        1000000 -> x\n"},
        {4, -0.0, "P", 0, "     4    -0.000000 P             0 -> x\n"},
        {5, 12.0, "", 3, "     5    12.000000               3 \n", ""},
        // Text to escape, in the info column and in the protocol.
        {6, 1.5, "P", 3, "     6     1.500000 P             3 a\\\\b \\x01\n", "a\\b \x01"},
        {7, 1.5, "P\x7f", 3, "     7     1.500000 P\\x7f         3 -> x\n"},
    };
    for (const auto& c : cases) {
        btd::FrameView v;
        v.number = c.number;
        v.time = c.time;
        v.length = c.captured;
        v.captured = c.captured;
        v.protocol = c.protocol;
        v.info = c.info;
        std::string out = written_frames(btd::Format::Text, {v});
        EXPECT_EQ(out, c.expect) << c.number;
    }
}

} // namespace

namespace {

// A frame's tree built by hand, with an item of each kind the writers treat
// apart: a protocol with appended text, a masked field, a value-table field,
// a text item, bytes, a string that needs escapes in JSON, a boolean.
struct HandTree {
    header_field_info proto{"Test Protocol", "handtest", FT_PROTOCOL, BASE_NONE, nullptr, 0, "", 0, -1};
    // The node's value is held already shifted down: 0x23 under mask 0x0FF0 is shown back in bits
    // 4 to 11, as ".... 0010 0011 ....".
    header_field_info masked{"Kind", "handtest.kind", FT_UINT16, BASE_HEX, nullptr, 0x0FF0, "", 1, 0};
    header_field_info named{"Code", "handtest.code", FT_UINT8, BASE_DEC, nullptr, 0, "", 2, 0};
    header_field_info bytes{"Payload", "handtest.payload", FT_BYTES, BASE_NONE, nullptr, 0, "", 3, 0};
    header_field_info name{"Name", "handtest.name", FT_STRINGZ, BASE_NONE, nullptr, 0, "", 4, 0};
    header_field_info flag{"Flag", "handtest.flag", FT_BOOLEAN, 8, nullptr, 0x01, "", 5, 0};
    // The nodes point at each other and at the fields and byte arrays of this same object. A copy
    // would still point into the original, so a HandTree has to stay where it was built and
    // outlive every write of its tree.
    proto_node root, p, k, c, t, b, s, f;
    const guint8 payload[3] = {0xde, 0xad, 0x01};
    // The NUL at index 5 ends the shown string although the item covers 8 bytes: x and y appear
    // neither in the text nor in the JSON value.
    const guint8 text[8] = {'a', '"', 'b', '\\', 'c', 0, 'x', 'y'};

    HandTree()
    {
        // The root has no field and no text and is not written itself; output starts with its
        // child, at no indent.
        root.first_child = root.last_child = &p;
        p.hfi = &proto;
        p.appended = ", with more";
        p.appended_len = 11;
        p.ds = 0;
        p.start = 14;
        p.length = 20;
        p.first_child = &k;
        p.last_child = &f;
        // Assigning from item() replaces the whole node, links included, so next must be set after
        // it. The addresses of k and f taken above stay good, as only the contents change.
        k = item(&masked, 0x23, 14, 2);
        k.next = &c;
        c = item(&named, 7, 16, 1);
        c.next = &t;
        // Without a field the item lives by its own text, and JSON gives null for both its field
        // and its value.
        t = item(nullptr, 0, 17, 0);
        t.text = "A text item: 5 \"quoted\"";
        t.text_len = 23;
        t.next = &b;
        b = item(&bytes, 0, 17, 3);
        b.bytes = payload;
        b.bytes_len = 3;
        b.next = &s;
        s = item(&name, 0, 20, 8);
        s.bytes = text;
        s.bytes_len = 8;
        s.next = &f;
        f = item(&flag, 1, 28, 1);
    }
    static proto_node item(const header_field_info* h, int64_t v, gint start, gint len)
    {
        proto_node n;
        n.hfi = h;
        n.value = v;
        n.ds = 0;
        n.start = start;
        n.length = len;
        return n;
    }
};

std::string write_one(const btd::OutputOptions& o, const proto_node* tree)
{
    std::string out = btd::test::written([&](std::FILE* mem) {
        btd::Writer w(mem, o);
        std::string err;
        EXPECT_TRUE(w.prepare(err));
        w.begin();
        btd::FrameView v;
        v.number = 3;
        v.time = 0.25;
        v.length = 40;
        v.captured = 40;
        v.protocol = "TEST";
        v.info = "-> \"x\"";
        v.tree = tree;
        w.frame(v);
        w.end();
    });
    return out;
}

TEST(WriterText, DetailTreeAndJsonOfEveryKindOfItem)
{
    HandTree h;
    btd::OutputOptions text;
    text.detail = true;
    EXPECT_EQ(write_one(text, &h.root),
              "     3     0.250000 TEST         40 -> \"x\"\n"
              "Test Protocol, with more\n"
              "    .... 0010 0011 .... = Kind: 0x23\n"
              "    Code: 7\n"
              "    A text item: 5 \"quoted\"\n"
              "    Payload: dead01\n"
              "    Name: a\"b\\\\c\n"
              "    .... ...1 = Flag: True\n"
              "\n");
    btd::OutputOptions json;
    json.format = btd::Format::Ndjson;
    EXPECT_EQ(write_one(json, &h.root),
              "{\"frame\":3,\"time\":0.250000,\"length\":40,\"captured\":40,\"protocol\":\"TEST\",\"info\":\"-> \\\"x\\\"\","
              "\"status\":\"ok\",\"sources\":[],\"tree\":["
              "{\"text\":\"Test Protocol, with more\",\"field\":\"handtest\",\"value\":null,\"offset\":14,\"length\":20,"
              "\"source\":0,\"children\":["
              "{\"text\":\"Kind: 0x23\",\"bits\":\".... 0010 0011 ....\",\"field\":\"handtest.kind\",\"value\":35,"
              "\"offset\":14,\"length\":2,\"source\":0,\"children\":[]},"
              "{\"text\":\"Code: 7\",\"field\":\"handtest.code\",\"value\":7,\"offset\":16,\"length\":1,\"source\":0,"
              "\"children\":[]},"
              "{\"text\":\"A text item: 5 \\\"quoted\\\"\",\"field\":null,\"value\":null,\"offset\":17,\"length\":0,"
              "\"source\":0,\"children\":[]},"
              "{\"text\":\"Payload: dead01\",\"field\":\"handtest.payload\",\"value\":\"dead01\",\"offset\":17,"
              "\"length\":3,\"source\":0,\"children\":[]},"
              "{\"text\":\"Name: a\\\"b\\\\\\\\c\",\"field\":\"handtest.name\",\"value\":\"a\\\"b\\\\\\\\c\",\"offset\":20,"
              "\"length\":8,\"source\":0,\"children\":[]},"
              "{\"text\":\"Flag: True\",\"bits\":\".... ...1\",\"field\":\"handtest.flag\",\"value\":true,\"offset\":28,"
              "\"length\":1,\"source\":0,\"children\":[]}]}]}\n");
}

} // namespace
