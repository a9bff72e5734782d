// The writers' own text: JSON string escapes, hex dumps, summary lines.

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
        std::string out = "[";
        btd::append_json_string(out, c.in);
        EXPECT_EQ(out, "[" + c.out) << c.in;
    }
}

TEST(WriterText, HexDumpLines)
{
    std::vector<guint8> bytes;
    for (int i = 0; i < 0x112; ++i)
        bytes.push_back(guint8(i * 7 + 0x20));
    std::string out;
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
    } cases[] = {
        {1, 0.0, "HCI_EVT", 21, "     1     0.000000 HCI_EVT      21 -> x\n"},
        {1234567, 3.25, "L2CAP", 1234567, "1234567     3.250000 L2CAP    1234567 -> x\n"},
        {2, -0.5, "A", 0, "     2    -0.500000 A             0 -> x\n"},
        {3, 123456789.000001, "RFCOMM", 7, "     3 123456789.000001 RFCOMM        7 -> x\n"},
    };
    for (const auto& c : cases) {
        char* buf = nullptr;
        size_t size = 0;
        std::FILE* mem = open_memstream(&buf, &size);
        btd::OutputOptions o;
        btd::Writer w(mem, o);
        std::string err;
        ASSERT_TRUE(w.prepare(err));
        w.begin();
        btd::FrameView v;
        v.number = c.number;
        v.time = c.time;
        v.length = c.captured;
        v.captured = c.captured;
        v.protocol = c.protocol;
        v.info = "-> x";
        w.frame(v);
        w.end();
        std::fclose(mem);
        EXPECT_EQ(std::string(buf, size), c.expect);
        std::free(buf);
    }
}

} // namespace
