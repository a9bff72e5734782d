// The program with -Y, -T fields, -q, -z and -w, on captures made with
// btd-mkcap.  The frames reach only the host's decoders and the HCI header
// (unknown packet types), so what they show does not change as decoders land.
#include "capture/capture.h"
#include "engine/linktypes.h"
#include "tests/support/harness.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace btd;
using namespace btd::test;

namespace {

// Four Ethernet frames. The first three carry a type byte and data after the 14-byte Ethernet
// header, and the fourth is given raw. The third has two data bytes but claims six, so it is 17
// bytes captured and 21 long. The fourth has no time of its own and is expected 1 ms after the
// third, at 1.001000. The expected numbers in the tests below rest on these lines.
const char* const kSession = "@0     in 0x10 01 02 03\n"
                             "@0.5   out 0x11 aa bb\n"
                             "@1.0   in 0x10 04 05 len=6\n"
                             "raw 00 11 22 33 44 55 66 77 88 99 aa bb 08 00 45 00\n";

const std::string kExample = std::string(BTD_SOURCE_DIR) + "/examples/bluetooth-session.pcap";

// Makes one shell word of a filter, whose spaces, bars, parentheses and exclamation marks the
// shell would otherwise act on. A single quote closes the word, adds an escaped quote and opens it
// again: a'b becomes 'a'\''b'.
std::string quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q.push_back(c);
    }
    return q + "'";
}

// The frame numbers of summary lines.
std::string numbers(const std::string& out)
{
    // Takes the first word of each line, so summary lines for frames 1 and 3 give "1,3" and no
    // output gives an empty string.
    std::istringstream in(out);
    std::string line, nums;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string n;
        l >> n;
        if (!nums.empty())
            nums += ",";
        nums += n;
    }
    return nums;
}

// A capture file read back. The three vectors run in parallel: index i is the same record in each.
// bytes holds what was captured, len the original length, which may be larger.
struct Records {
    uint32_t linktype = 0;
    std::vector<std::vector<uint8_t>> bytes;
    std::vector<uint32_t> len;
    std::vector<int64_t> ts;
    std::string error;
};

// Reads to the end or to the first failure. error holds the open error or whatever the reader
// reports after its last record, so callers compare it with "" or print it when a count is wrong.
// linktype is taken from the records and stays 0 for a file without any.
Records read_records(const std::string& path)
{
    Records r;
    std::string err;
    auto reader = open_capture(path, err);
    if (!reader) {
        r.error = err;
        return r;
    }
    CaptureRecord cr;
    while (reader->next(cr)) {
        r.linktype = cr.linktype;
        // The bytes are copied because the reader is local to this function.
        r.bytes.emplace_back(cr.data, cr.data + cr.caplen);
        r.len.push_back(cr.len);
        r.ts.push_back(cr.ts_usec);
    }
    r.error = reader->error();
    return r;
}

TEST(ProgramFilter, SelectsFrames)
{
    std::string cap = make_capture(kSession);
    // Each filter is paired with the frame numbers it must let through. The length 21 picks the
    // third frame by its original length, since it has only 17 bytes captured. The time condition
    // drops the first frame, which is at 0. The last case writes 0x10 and 0x11 as 16 and 17, so
    // decimal and hexadecimal must compare equal.
    const struct {
        const char* expr;
        const char* frames;
    } cases[] = {
        {"quarn.type == 0x10", "1,3"},
        {"frame.len == 21", "3"},
        {"quarn.dir == 1", "2"},
        {"eth.type == 0x0800", "4"},
        {"!bthci", "4"},
        {"data", "4"},
        {"eth.src == 66:77:88:99:aa:bb && frame.time_relative >= 0.5", "2,3,4"},
        {"frame contains 04:05", "3"},
        {"eth.dst == 00:11:22:33:44:55 and not (quarn.type == 16 or quarn.type == 17)", "4"},
    };
    for (const auto& c : cases) {
        RunResult r = run_btdissect("-r " + cap + " -Y " + quote(c.expr));
        EXPECT_EQ(r.status, 0) << c.expr << ": " << r.err;
        EXPECT_EQ(numbers(r.out), c.frames) << c.expr;
    }
}

TEST(ProgramFilter, SameFramesInTwoPasses)
{
    std::string cap = make_capture(kSession);
    RunResult one = run_btdissect("-r " + cap + " -Y 'quarn.type == 0x10 || data'");
    RunResult two = run_btdissect("-2 -r " + cap + " -Y 'quarn.type == 0x10 || data'");
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(two.status, 0);
    // Pins the frames first, so the comparison below cannot pass on two empty outputs. That
    // comparison covers the whole text of the lines, not just their numbers.
    EXPECT_EQ(numbers(one.out), "1,3,4");
    EXPECT_EQ(one.out, two.out);
}

TEST(ProgramFilter, BadFiltersExitWithStatusOne)
{
    std::string cap = make_capture(kSession);
    // The whole message is compared, including the line that marks the place. In the last case "3"
    // is the twelfth character, so the caret stands after the four spaces of indent and eleven
    // more. In the first the mark runs under all ten characters of the misspelt name.
    const struct {
        const char* expr;
        const char* err;
    } cases[] = {
        {"quarn.tpye == 4",
         "btdissect: -Y: column 1: unknown field \"quarn.tpye\"; did you mean \"quarn.type\"?\n"
         "    quarn.tpye == 4\n"
         "    ^~~~~~~~~~\n"},
        {"(bthci || data",
         "btdissect: -Y: column 1: '(' is never closed\n"
         "    (bthci || data\n"
         "    ^\n"},
        {"eth.src == 3",
         "btdissect: -Y: column 12: \"eth.src\" is an Ethernet address; \"3\" is not bytes (hexadecimal pairs "
         "such as 01:02:0a)\n"
         "    eth.src == 3\n"
         "               ^\n"},
    };
    for (const auto& c : cases) {
        RunResult r = run_btdissect("-r " + cap + " -Y " + quote(c.expr));
        EXPECT_EQ(r.status, 1) << c.expr;
        // Nothing may be printed for a filter that does not parse, not even the first frame.
        EXPECT_EQ(r.out, "") << c.expr;
        EXPECT_EQ(r.err, c.err) << c.expr;
    }
    // The filter is checked before the capture is opened.
    RunResult r = run_btdissect("-r /nonexistent/capture.pcap -Y 'bthci =='");
    // The path does not exist either, so a message about the filter shows which of the two was
    // looked at first.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("expected a value after '=='"), std::string::npos) << r.err;
}

TEST(ProgramFields, ColumnsHeaderAndAbsentFields)
{
    std::string cap = make_capture(kSession);
    RunResult r = run_btdissect("-r " + cap +
                                " -T fields -E header=y -e frame.number -e frame.time_relative -e col.protocol"
                                " -e col.info -e quarn.type -e eth.type -Y 'quarn.type == 0x10 || data'");
    EXPECT_EQ(r.status, 0) << r.err;
    // The filter drops the second frame, so its row is missing while the others keep their capture
    // numbers. The fourth frame has no quarn.type: its column stays empty between two tabs, and
    // eth.type still falls under its own heading.
    EXPECT_EQ(r.out, "frame.number\tframe.time_relative\tcol.protocol\tcol.info\tquarn.type\teth.type\n"
                     "1\t0.000000\tunknown\t-> \t16\t0xb123\n"
                     "3\t1.000000\tunknown\t-> \t16\t0xb123\n"
                     "4\t1.001000\tETH\tIPv4\t\t0x0800\n");
    RunResult bad = run_btdissect("-r " + cap + " -T fields -e quarn.tpye");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("quarn.tpye"), std::string::npos) << bad.err;
}

TEST(ProgramStatistics, TablesAfterTheFramesOrAlone)
{
    std::string cap = make_capture(kSession);
    // Byte counts are of captured bytes: 18 + 17 + 17 + 16 = 68, so the third frame counts 17, not
    // 21. The eth row is four headers of 14, 56 of 68 or 82.35%. In the second table the
    // percentages are of all frames that pass the filter, not of those with the field: type 16 is
    // 2 of 4, 50%, although only 3 frames have a type.
    const std::string tables = "Protocol hierarchy\n"
                               "Filter: bthci || data\n"
                               "Frames: 4, bytes: 68\n"
                               "\n"
                               "Protocol     Frames        %       Bytes        %\n"
                               "frame             4  100.00%          68  100.00%\n"
                               "  eth             4  100.00%          56   82.35%\n"
                               "    bthci         3   75.00%          10   14.71%\n"
                               "    data          1   25.00%           2    2.94%\n"
                               "\n"
                               "Values of quarn.type\n"
                               "Filter: bthci || data\n"
                               "Frames: 4, with the field: 3\n"
                               "\n"
                               "  Frames        %  Value  Text\n"
                               "       2   50.00%  16     Unknown (16)\n"
                               "       1   25.00%  17     Unknown (17)\n";
    // With -q the tables are the whole output, in the order of the -z options.
    RunResult quiet = run_btdissect("-r " + cap + " -q -z proto -z values,quarn.type -Y 'bthci || data'");
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, tables);

    RunResult after = run_btdissect("-r " + cap + " -z proto -z values,quarn.type -Y 'bthci || data'");
    RunResult frames = run_btdissect("-r " + cap + " -Y 'bthci || data'");
    // Without -q the same tables follow the usual frame lines, so the expected text is the plain
    // run's output with the tables added.
    EXPECT_EQ(after.out, frames.out + tables);

    // Only the frames that pass the filter are counted.
    RunResult some = run_btdissect("-r " + cap + " -q -z values,quarn.type -Y 'quarn.dir == 1'");
    // Only the second frame passes, so the percentage is taken of 1, not of the capture's 4
    // frames.
    EXPECT_NE(some.out.find("Frames: 1, with the field: 1\n"), std::string::npos) << some.out;
    EXPECT_NE(some.out.find("       1  100.00%  17     Unknown (17)\n"), std::string::npos) << some.out;

    // With no statistics asked for, -q leaves nothing to print.
    EXPECT_EQ(run_btdissect("-r " + cap + " -q").out, "");
}

TEST(ProgramStatistics, ExampleCapture)
{
    // The HCI packet types of the example session: 10 commands, 17 events, 44 ACL, 1 SCO.
    RunResult v = run_btdissect("-r " + kExample + " -q -z values,quarn.type");
    EXPECT_EQ(v.status, 0) << v.err;
    // Rows run from the most frequent value to the least. The counts add up to 72, and each share
    // is of that total: 44 of 72 is 61.11%.
    EXPECT_EQ(v.out, "Values of quarn.type\n"
                     "Filter: none\n"
                     "Frames: 72, with the field: 72\n"
                     "\n"
                     "  Frames        %  Value  Text\n"
                     "      44   61.11%  2      ACL Data (2)\n"
                     "      17   23.61%  4      HCI Event (4)\n"
                     "      10   13.89%  1      HCI Command (1)\n"
                     "       1    1.39%  3      SCO Data (3)\n");
    RunResult p = run_btdissect("-r " + kExample + " -q -z proto");
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_NE(p.out.find("\nframe    "), std::string::npos) << p.out;
    EXPECT_NE(p.out.find("Frames: 72, bytes: 2421\n"), std::string::npos) << p.out;
    for (const char* row : {"frame", "  eth", "    bthci"}) {
        // The newline before and the space after tie the search to a row with exactly this name
        // and indent, so "  eth" does not find the deeper eth row checked below.
        size_t at = p.out.find(std::string("\n") + row + " ");
        ASSERT_NE(at, std::string::npos) << row << "\n" << p.out;
        // Skips the newline and the row's name, then the padding, and compares the eleven
        // characters of "72  100.00%". The width of the padding is left free.
        EXPECT_EQ(p.out.substr(p.out.find_first_not_of(' ', at + 1 + std::strlen(row)), 11), "72  100.00%") << row;
    }
    // Upper layers: the SDP exchange, the PPP frame cut from the RFCOMM stream, BNEP's Ethernet frames.
    EXPECT_NE(p.out.find("          btsdp            2 "), std::string::npos) << p.out;
    EXPECT_NE(p.out.find("            ppp            1 "), std::string::npos) << p.out;
    // The indent sets this row apart from the outer eth row: these 3 are Ethernet frames carried
    // inside, while the outer one counts all 72.
    EXPECT_NE(p.out.find("            eth            3 "), std::string::npos) << p.out;
}

TEST(ProgramStatistics, UnknownRequestsExitWithStatusOne)
{
    std::string cap = make_capture(kSession);
    // A misspelt field in a -z request gets the same kind of suggestion as one in a filter, but
    // the message names the option it came from.
    RunResult r = run_btdissect("-r " + cap + " -z values,quarn.tpye");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "btdissect: -z values: unknown field \"quarn.tpye\"; did you mean \"quarn.type\"?\n");
    r = run_btdissect("-r " + cap + " -z conversations");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "btdissect: unknown statistics \"conversations\" (proto or values,FIELD)\n");
}

TEST(ProgramWrite, FilteredFramesByteForByte)
{
    std::string cap = make_capture(kSession);
    Records in = read_records(cap);
    // The cases index into these four records, so a wrong count has to stop the test here.
    ASSERT_EQ(in.bytes.size(), 4u) << in.error;
    // A bare field name asks only whether the field is present: quarn.dir picks the first three
    // frames, though it equals 1 in the second alone. The last case matches nothing and must still
    // leave a file that reads back without error and holds no records.
    const struct {
        const char* args;
        std::vector<size_t> frames; // 0-based
    } cases[] = {
        {"", {0, 1, 2, 3}},
        {"-Y 'quarn.type == 0x10 || data'", {0, 2, 3}},
        {"-2 -Y 'quarn.type == 0x10 || data'", {0, 2, 3}},
        {"-q -Y quarn.dir", {0, 1, 2}},
        {"-Y 'eth.type == 0x1234'", {}},
    };
    for (const auto& c : cases) {
        std::string out = temp_dir() + "/out.pcap";
        RunResult r = run_btdissect("-r " + cap + " -w " + out + " " + c.args);
        ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
        Records got = read_records(out);
        EXPECT_EQ(got.error, "") << c.args;
        ASSERT_EQ(got.bytes.size(), c.frames.size()) << c.args;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // Maps the i-th record written to its place in the input: with {0, 2, 3}, the second
            // record written must equal the third one read.
            size_t k = c.frames[i];
            EXPECT_EQ(got.linktype, LINKTYPE_ETHERNET);
            EXPECT_EQ(got.bytes[i], in.bytes[k]) << c.args << " frame " << k + 1;
            // The original length has to survive as well as the bytes. The third frame shows the
            // difference, being 17 bytes captured and 21 long.
            EXPECT_EQ(got.len[i], in.len[k]) << c.args << " frame " << k + 1;
            EXPECT_EQ(got.ts[i], in.ts[k]) << c.args << " frame " << k + 1;
        }
    }
}

TEST(ProgramWrite, BtsnoopBecomesPcapWithItsHeaderRebuilt)
{
    // Each expected record begins with the header the pcap link type needs. In the first two cases
    // that is a four-byte direction, 0 for out and 1 for in, followed by the packet type byte. In
    // the third it is two bytes of controller and two of operation code, so flags=0x0001000c gives
    // 0001 and 000c.
    const struct {
        const char* description;
        uint32_t linktype;
        std::vector<std::string> records; // hex, as written
    } cases[] = {
        {"format btsnoop 1002\n"
         "out cmd 03 0c 00\n"
         "in evt 0e 04 01 03 0c 00\n"
         "in acl 2a 20 02 00 aa bb\n",
         LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR,
         {"00000000 01 030c00", "00000001 04 0e0401030c00", "00000001 02 2a200200aabb"}},
        {"format btsnoop 1001\n"
         "out cmd 03 0c 00\n"
         "in evt 0e 04 01 03 0c 00\n"
         "out acl 2a 20 02 00 aa bb\n",
         LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR,
         {"00000000 01 030c00", "00000001 04 0e0401030c00", "00000000 02 2a200200aabb"}},
        {"format btsnoop 2001\n"
         "out cmd 03 0c 00\n"
         "in evt 0e 04 01 03 0c 00\n"
         "raw 68 69 00 flags=0x0001000c\n", // a system note of controller 1
         LINKTYPE_BLUETOOTH_LINUX_MONITOR,
         {"0000 0002 030c00", "0000 0003 0e0401030c00", "0001 000c 686900"}},
    };
    for (const auto& c : cases) {
        std::string dir = temp_dir();
        std::string desc = dir + "/frames.txt";
        // The stream is a temporary, closed at the end of this statement, so the description is
        // complete on disk before btd-mkcap reads it.
        std::ofstream(desc) << c.description;
        std::string snoop = dir + "/in.btsnoop", out = dir + "/out.pcap";
        ASSERT_EQ(std::system((std::string(BTD_BINARY_DIR) + "/btd-mkcap -o " + snoop + " " + desc).c_str()), 0);
        RunResult r = run_btdissect("-r " + snoop + " -w " + out);
        ASSERT_EQ(r.status, 0) << r.err;
        Records in = read_records(snoop), got = read_records(out);
        EXPECT_EQ(got.error, "");
        EXPECT_EQ(got.linktype, c.linktype) << c.description;
        // Stops before the loop below would index past the end of a shorter list.
        ASSERT_EQ(got.bytes.size(), c.records.size()) << c.description;
        for (size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(to_hex(got.bytes[i]), to_hex(hex(c.records[i]))) << c.description << " record " << i + 1;
            EXPECT_EQ(got.ts[i], in.ts[i]);
            // The original length must grow by as many bytes as the captured record did. Otherwise
            // the added header would make a complete packet look cut short, or the reverse.
            EXPECT_EQ(got.len[i], in.len[i] + (got.bytes[i].size() - in.bytes[i].size()));
        }
        // Decoded from the pcap file, every frame shows what it did from the btsnoop file.
        const std::string columns = " -T fields -e frame.number -e frame.time_relative -e col.protocol -e col.info"
                                    " -e quarn.dir -e quarn.type";
        RunResult from_pcap = run_btdissect("-r " + out + columns), from_snoop = run_btdissect("-r " + snoop + columns);
        EXPECT_EQ(from_pcap.status, 0) << from_pcap.err;
        EXPECT_EQ(from_pcap.out, from_snoop.out) << c.description;
    }
}

TEST(ProgramWrite, StandardOutputAndBadTargets)
{
    std::string cap = make_capture(kSession);
    // -w - : the capture alone goes to standard output; statistics go to standard error.
    RunResult r = run_btdissect("-r " + cap + " -w - -z values,quarn.type -Y data");
    EXPECT_EQ(r.status, 0) << r.err;
    // A pcap file header takes 24 bytes, so less than that cannot be a capture.
    ASSERT_GE(r.out.size(), 24u);
    std::string path = temp_dir() + "/stdout.pcap";
    // Opened in binary so that no byte of the capture is changed as a line ending. The stream
    // closes with the statement, before the file is read back.
    std::ofstream(path, std::ios::binary) << r.out;
    Records got = read_records(path);
    // The data filter passes only the fourth frame. Any statistics text mixed into standard output
    // would follow that record and spoil the reading.
    EXPECT_EQ(got.bytes.size(), 1u) << got.error;
    EXPECT_NE(r.err.find("Values of quarn.type"), std::string::npos) << r.err;

    // Writing over the capture being read would destroy it.
    std::string before = std::to_string(read_records(cap).bytes.size());
    r = run_btdissect("-r " + cap + " -w " + cap);
    // Trouble with the output file exits with 2, while a mistake in a filter, field or statistics
    // request exits with 1 in the tests above.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("would overwrite the capture being read"), std::string::npos) << r.err;
    EXPECT_EQ(std::to_string(read_records(cap).bytes.size()), before);

    r = run_btdissect("-r " + cap + " -w /nonexistent/folder/out.pcap");
    EXPECT_EQ(r.status, 2);
    // The message has to name the path that could not be written.
    EXPECT_NE(r.err.find("/nonexistent/folder/out.pcap"), std::string::npos) << r.err;
}

} // namespace
