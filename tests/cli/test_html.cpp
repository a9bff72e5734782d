// -T html: the page is self-contained, its frames are the lines of
// -T ndjson -x, packet text never becomes markup, and its options.
// (The page in a browser is tested in tests/browser.)
#include "tests/support/harness.h"

#include "output/json_check.h"

#include <gtest/gtest.h>
#include <sstream>
#include <zlib.h>

using namespace btd::test;

namespace {

// The tests below hard-code what this capture holds (72 frames, a connection on handle 42, the
// local name), so a changed example means changed expectations here.
const std::string kExample = std::string(BTD_SOURCE_DIR) + "/examples/bluetooth-session.pcap";

// The search resumes one character after each match, so overlapping matches count too. The
// comparison is case-sensitive, so a caller that wants every spelling must pass lowered text.
size_t count(const std::string& s, const std::string& what)
{
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

// Gathers 6 bits per character and emits a byte whenever 8 are there. For "TWFu", T=19 and W=22
// give acc 1238 with 12 bits; 1238 >> 4 is 77, 'M', and 4 bits wait for the next character. Bits
// already emitted stay in acc: the cast to char drops them, and they shift out of the unsigned
// word in time.
std::string unbase64(const std::string& in)
{
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : in) {
        int v = c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26 : c >= '0' && c <= '9' ? c - '0' + 52
              : c == '+' ? 62 : c == '/' ? 63 : -1;
        // Padding and line breaks carry no bits and are skipped. Leftover bits at the end, such as
        // the 4 after "TQ==", are never emitted.
        if (v < 0)
            continue;
        acc = acc << 6 | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char(acc >> bits));
        }
    }
    return out;
}

std::string gunzip(const std::string& in)
{
    z_stream z{};
    // 15 is the largest window, and adding 16 makes zlib accept a gzip header and trailer only, so
    // a block in bare zlib format fails the test.
    EXPECT_EQ(inflateInit2(&z, 15 + 16), Z_OK);
    std::string out;
    char buf[1 << 16];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    int rc;
    // Each round offers the whole buffer again and appends only the part that was filled.
    // Truncated input cannot loop forever: once no progress is possible, inflate returns
    // Z_BUF_ERROR, which ends the loop and fails the check for Z_STREAM_END.
    do {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
    } while (rc == Z_OK);
    EXPECT_EQ(rc, Z_STREAM_END);
    inflateEnd(&z);
    return out;
}

struct Page {
    std::string html;
    std::string meta;                // the JSON block
    std::vector<std::string> lines; // the frames' lines, from every block
    size_t blocks = 0;
};

// Takes the page apart by plain text search, so the two opening tags must match the page's
// character for character. Without a metadata block `meta` stays empty; without frame blocks
// `lines` is empty and `blocks` is 0.
Page read_page(const std::string& html)
{
    Page p;
    p.html = html;
    const std::string head = "<script type=\"application/x-btd-frames\"";
    for (size_t at = html.find(head); at != std::string::npos; at = html.find(head, at + 1)) {
        size_t body = html.find('>', at) + 1;
        // The base64 alphabet has no '<', so the first closing tag found is the end of this block.
        size_t end = html.find("</script>", body);
        std::istringstream in(gunzip(unbase64(html.substr(body, end - body))));
        for (std::string l; std::getline(in, l);)
            p.lines.push_back(l);
        ++p.blocks;
    }
    const std::string mhead = "<script type=\"application/json\" id=\"btd-meta\">";
    size_t m = html.find(mhead);
    if (m != std::string::npos) {
        m += mhead.size();
        // This also ends at the first closing tag, so it gets the whole JSON only because '<' is
        // escaped inside it.
        p.meta = html.substr(m, html.find("</script>", m) - m);
    }
    return p;
}

// A final newline adds no empty last entry, so for one-line-per-frame output the size is the
// number of frames.
std::vector<std::string> split_lines(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

} // namespace

TEST(CliHtml, OnePageWhoseFramesAreTheNdjsonLines)
{
    RunResult r = run_btdissect("-T html -r '" + kExample + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // rfind with position 0 can match only at the very start, so this means "begins with".
    EXPECT_EQ(r.out.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(r.out.substr(r.out.size() - 8), "</html>\n");
    // Nothing is fetched: no address, no external script, style or font.
    for (const char* outside : {"http:", "https:", "src=", "href=", "url(", "@import", "<link", "<iframe"})
        EXPECT_EQ(r.out.find(outside), std::string::npos) << outside;
    EXPECT_NE(r.out.find("default-src 'none'"), std::string::npos);

    Page p = read_page(r.out);
    EXPECT_TRUE(btd::JsonCheck(p.meta).valid());
    RunResult nd = run_btdissect("-T ndjson -x -r '" + kExample + "'");
    std::vector<std::string> want = split_lines(nd.out);
    // Must be an ASSERT: the loop below indexes p.lines up to want.size().
    ASSERT_EQ(p.lines.size(), want.size());
    EXPECT_EQ(p.blocks, 1u);
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(btd::JsonCheck(p.lines[i]).valid()) << p.lines[i];
        // The line of -T ndjson -x, with the filter's values as one more key.
        size_t key = p.lines[i].rfind(",\"filter\":[");
        // The filter key comes last in the object, hence rfind. Cutting there also removes the
        // closing brace, which is put back: {"a":1,"filter":[...]} is compared as {"a":1}.
        ASSERT_NE(key, std::string::npos);
        EXPECT_EQ(p.lines[i].substr(0, key) + "}", want[i]) << i;
    }
    // The connection the example opens, with its address and the local controller's.
    EXPECT_NE(p.meta.find("{\"handle\":42,\"address\":\"06:05:04:03:02:01\""), std::string::npos) << p.meta;
    EXPECT_NE(p.meta.find("\"local\":{\"address\":\"66:55:44:33:22:11\",\"name\":\"btdissect example\"}"), std::string::npos);
    EXPECT_NE(p.meta.find("\"frames\":72,\"left_out\":0"), std::string::npos);
}

TEST(CliHtml, FramesInBlocksFilterCountAndMaxFrames)
{
    std::string cap = temp_dir() + "/html-gen.pcap";
    ASSERT_EQ(std::system(("'" + std::string(BTD_BINARY_DIR) + "/btd-gencap' -n 2500 -o '" + cap + "'").c_str()), 0);
    struct Case {
        std::string args;
        size_t frames, left_out, blocks;
    };
    // The block counts fit at most 1000 frames a block: 2500 frames need 3, and 1001 need 2.
    // Frames beyond --html-max-frames count as left out, while those that -c stops before do not.
    const Case cases[] = {
        {"", 2500, 0, 3},
        {"--html-max-frames 1000", 1000, 1500, 1},
        {"--html-max-frames=1001", 1001, 1499, 2},
        {"-c 10", 10, 0, 1},
        {"-Y btl2cap -c 100 --html-max-frames 3", 3, 0, 1}, // left out: counted below
    };
    RunResult l2 = run_btdissect("-Y btl2cap -c 100 -r '" + cap + "'");
    const size_t l2frames = split_lines(l2.out).size();
    for (const auto& c : cases) {
        RunResult r = run_btdissect("-T html " + c.args + " -r '" + cap + "'");
        ASSERT_EQ(r.status, 0) << c.args << r.err;
        Page p = read_page(r.out);
        EXPECT_EQ(p.lines.size(), c.frames) << c.args;
        EXPECT_EQ(p.blocks, c.blocks) << c.args;
        // The filtered case has no fixed number: it is the frames the same filter and -c give in a
        // summary reading, less the 3 the page keeps.
        size_t left = c.args.find("-Y") != std::string::npos ? l2frames - 3 : c.left_out;
        EXPECT_NE(p.meta.find("\"frames\":" + std::to_string(c.frames) + ",\"left_out\":" + std::to_string(left)),
                  std::string::npos)
            << c.args;
    }
}

TEST(CliHtml, PacketTextNeverBecomesMarkup)
{
    // A remote name and a local name that close the script, open tags and
    // quotes, and bytes that are not UTF-8.
    auto hexs = [](const std::string& s, size_t pad) {
        // Always gives exactly `pad` bytes, zero-filled or cut, because a name field in HCI is
        // fixed at 248 bytes. The length byte ff of the event below is 1 status + 6 address + 248
        // name.
        std::string h;
        static const char d[] = "0123456789abcdef";
        for (size_t i = 0; i < pad; ++i) {
            // Unsigned, so that 0xff >> 4 is 15; a negative char would index before the digits.
            unsigned char c = i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
            h += d[c >> 4];
            h += d[c & 15];
        }
        return h;
    };
    std::string evil = "</script><script>alert(1)</script>\"'<!--<img src=x>\xff\xfe";
    // The connection event carries the same address as the remote name event, which ties that name
    // to a connection in the metadata.
    std::string cap = make_capture("out cmd 130cf8" + hexs("</SCRIPT ><b>local</b>", 248) +
                                   "\nin evt 030b002a000102030405060100\n"
                                   "in evt 07ff00010203040506" + hexs(evil, 248) + "\n");
    RunResult r = run_btdissect("-T html -r '" + cap + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    Page p = read_page(r.out);
    // Only the page's own scripts open and close.
    size_t opened = count(r.out, "<script");
    // Besides the frame blocks, the page has its metadata block and one more script.
    EXPECT_EQ(opened, p.blocks + 2);
    std::string lower = r.out;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // Counted in lowered text and without the '>', since HTML also accepts "</SCRIPT >" as an end
    // tag.
    EXPECT_EQ(count(lower, "</script"), opened);
    EXPECT_EQ(lower.find("<img"), std::string::npos);
    EXPECT_EQ(lower.find("<b>"), std::string::npos);
    // The names are in the data, escaped as every writer escapes packet text.
    EXPECT_EQ(p.meta.find('<'), std::string::npos);
    EXPECT_NE(p.meta.find("\\u003c/script>\\u003cscript>alert(1)\\u003c/script>\\\"'\\u003c!--\\u003cimg src=x>\\\\xff\\\\xfe"),
              std::string::npos)
        << p.meta;
    EXPECT_NE(p.meta.find("\\u003c/SCRIPT >\\u003cb>local\\u003c/b>"), std::string::npos);
}

TEST(CliHtml, OptionErrors)
{
    struct Case {
        std::string args;
        std::string message_part;
    };
    // In the last case the filter is 14 characters long, so column 15 is just past its end, where
    // a value is missing.
    const Case cases[] = {
        {"-T html --html-max-frames 0 -r x", "--html-max-frames"},
        {"-T html --html-max-frames ten -r x", "--html-max-frames"},
        {"-T html --html-max-frames", "--html-max-frames"},
        {"--html-max-frames 5 -r '" + kExample + "'", "needs -T html"},
        {"-T html -Y 'btl2cap.cid ==' -r '" + kExample + "'", "column 15"},
    };
    for (const auto& c : cases) {
        RunResult r = run_btdissect(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.err.find(c.message_part), std::string::npos) << c.args << ": " << r.err;
        // An error must leave standard output empty, not a partial page.
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    EXPECT_NE(run_btdissect("-h").out.find("--html-max-frames"), std::string::npos);
}

TEST(CliHtml, ConnectionsFromClassicAndLeEvents)
{
    // A classic Connect Complete (handle 0x002a) and an LE Connection
    // Complete (handle 0x0040, peer address bytes 66 55 44 33 22 11), the remote name of
    // the first device, data on a handle no event opened (0x0005), an
    // SCO link (not an ACL connection), and a disconnection after which
    // the handle opens a new connection.
    std::string cap = make_capture("in evt 030b00 2a00 060504030201 0100\n"
                                   "in evt 030b00 2b00 0a0b0c0d0e0f 0000\n"
                                   "in evt 3e13 01 00 4000 00 01 665544332211 2700 0000 bc02 05\n"
                                   "in evt 07ff00 060504030201 " + std::string("4e616d65") + std::string(244 * 2, '0') + "\n"
                                   "out acl 0520 0800 0400 0100 0a01 0000\n"
                                   "in evt 0504 00 2a00 13\n"
                                   "out acl 2a20 0800 0400 0100 0a02 0000\n");
    RunResult r = run_btdissect("-T html -r '" + cap + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    Page p = read_page(r.out);
    size_t at = p.meta.find("\"connections\":[");
    ASSERT_NE(at, std::string::npos);
    // Cuts at the first ']', which works because no name or address in this capture contains one.
    std::string conns = p.meta.substr(at, p.meta.find(']', at) - at);
    // Entries are in order of first frame, with handles in decimal and addresses in reverse of
    // their byte order in the packet. The first connection has frames 1, 4 (the name, matched by
    // address) and 6. In frame 7 the handle field 0x202a holds flags in its top 4 bits, leaving 42
    // again, now with no known address.
    EXPECT_EQ(conns, "\"connections\":["
                     "{\"handle\":42,\"address\":\"01:02:03:04:05:06\",\"name\":\"Name\",\"frames\":3,\"first\":1},"
                     "{\"handle\":64,\"address\":\"11:22:33:44:55:66\",\"name\":\"\",\"frames\":1,\"first\":3},"
                     "{\"handle\":5,\"address\":\"\",\"name\":\"\",\"frames\":1,\"first\":5},"
                     "{\"handle\":42,\"address\":\"\",\"name\":\"\",\"frames\":1,\"first\":7}");
}
