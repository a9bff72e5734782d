// The capture description of btd-mkcap: frames, directives, times, errors,
// and the tool itself.

#include "capture/capture.h"
#include "engine/linktypes.h"

#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using btd::CaptureSpec;
using Bytes = std::vector<uint8_t>;

// The start that every expected time is counted from, in microseconds. Tests add an offset to it,
// so a frame at @1.5 is expected at kT0 + 1500000.
constexpr int64_t kT0 = 1700000000LL * 1000000;

// Turns the expected bytes of the tables into binary. Characters that are not hex digits are
// skipped, so spaces can mark field borders: "04 0e" gives the two bytes 0x04 and 0x0e. It is
// deliberately laxer than the parser under test, and an odd digit left at the end is dropped
// without notice.
Bytes hex(const std::string& s)
{
    Bytes out;
    // The pending high digit. -1 means none is pending, which keeps a real digit 0 distinct from
    // the empty state.
    int hi = -1;
    for (char c : s) {
        // The cast is needed because isxdigit is undefined for a negative char value.
        int v = std::isxdigit(static_cast<unsigned char>(c)) ? std::stoi(std::string(1, c), nullptr, 16) : -1;
        if (v < 0)
            continue;
        if (hi < 0) {
            hi = v;
        } else {
            // The shift binds tighter than the or, so digits 0 and e give 0 << 4 | 14 = 0x0e.
            out.push_back(uint8_t(hi << 4 | v));
            hi = -1;
        }
    }
    return out;
}

// Parses text that must be valid. The checks are EXPECT because an ASSERT cannot be used in a
// function that returns a value; after a failure the caller goes on with whatever the parser left
// in desc.
CaptureSpec parse_ok(const std::string& text)
{
    CaptureSpec desc;
    std::string err;
    EXPECT_TRUE(btd::parse_capture_description(text, desc, err)) << text << "\n" << err;
    EXPECT_EQ(err, "");
    return desc;
}

// ---------------------------------------------------------------------------
// One frame each: the bytes written, the on-wire length and the btsnoop flags.

struct FrameCase {
    // A whole description that must yield exactly one frame; it may hold directive lines before
    // that frame.
    const char* text;
    uint32_t linktype;
    // Hex text for hex(), grouped by field for the reader only.
    const char* bytes;
    // On-wire length including the header put before the payload, so it exceeds the number of
    // stored bytes when len= is given.
    uint32_t len;
    uint32_t flags;
};

// The Ethernet rows carry 15 bytes before the payload: 6 + 6 for addresses, 2 for the ethertype
// and 1 for the type. Three payload bytes thus give 18, and len=10 gives 25. The outgoing bit is
// 0x80, so cmd becomes 0x81 and type 127 becomes 0xff. Link type 201 adds 4 + 1 bytes, 187 adds 1
// and 254 adds 4. Datalinks 1001 and 2001 add nothing, and for 2001 the flags hold the monitor
// opcode instead. An explicit flags= replaces the computed value: 0x10 stays 0x10, without the 3
// of a received event.
const FrameCase kFrames[] = {
    // Ethernet: default addresses, ethertype 0xB123, direction bit on the type byte
    {"out cmd 03 0c 00", 1, "001122334455 66778899aabb b123 81 030c00", 18, 0},
    {"in evt 0e:04:01:03:0c:00", 1, "001122334455 66778899aabb b123 04 0e0401030c00", 21, 0},
    {"in acl 0120 0400", 1, "001122334455 66778899aabb b123 02 01200400", 19, 0},
    {"out sco 0100", 1, "001122334455 66778899aabb b123 83 0100", 17, 0},
    {"in 0", 1, "001122334455 66778899aabb b123 00", 15, 0},
    {"out 127 ff", 1, "001122334455 66778899aabb b123 ff ff", 16, 0},
    {"in 0x05 01", 1, "001122334455 66778899aabb b123 05 01", 16, 0},
    {"ether 01:02:03:04:05:06 0a:0b:0c:0d:0e:0F\nout acl 01", 1, "010203040506 0a0b0c0d0e0f b123 82 01", 16, 0},
    // the on-wire length counts the bytes given; the header the writer adds comes on top
    {"in acl 01 02 len=10", 1, "001122334455 66778899aabb b123 02 0102", 25, 0},
    {"in acl 01 02 len=2", 1, "001122334455 66778899aabb b123 02 0102", 17, 0},
    // H4 with a direction word, and plain H4
    {"linktype 201\nout cmd 03 0c 00", 201, "00000000 01 030c00", 8, 0},
    {"linktype 201\nin evt 0e", 201, "00000001 04 0e", 6, 0},
    {"linktype 201\nin evt 0e len=4", 201, "00000001 04 0e", 9, 0},
    {"linktype 187\nout acl 01 02", 187, "02 0102", 3, 0},
    {"linktype 187\nin evt 0e", 187, "04 0e", 2, 0},
    // Linux monitor: index 0, opcode from type and direction
    {"linktype 254\nout cmd 03 0c 00", 254, "0000 0002 030c00", 7, 0},
    {"linktype 254\nin evt 0e", 254, "0000 0003 0e", 5, 0},
    {"linktype 254\nout acl 01", 254, "0000 0004 01", 5, 0},
    {"linktype 254\nin acl 01", 254, "0000 0005 01", 5, 0},
    {"linktype 254\nout sco 01", 254, "0000 0006 01", 5, 0},
    {"linktype 254\nin sco 01", 254, "0000 0007 01", 5, 0},
    // btsnoop H4: flag bit 0 received, bit 1 command or event
    {"format btsnoop\nout cmd 03 0c 00", btd::LINKTYPE_BTSNOOP_H4, "01 030c00", 4, 2},
    {"format btsnoop\nin evt 0e", btd::LINKTYPE_BTSNOOP_H4, "04 0e", 2, 3},
    {"format btsnoop\nout acl 01", btd::LINKTYPE_BTSNOOP_H4, "02 01", 2, 0},
    {"format btsnoop\nin acl 01", btd::LINKTYPE_BTSNOOP_H4, "02 01", 2, 1},
    {"format btsnoop\nin sco 01", btd::LINKTYPE_BTSNOOP_H4, "03 01", 2, 1},
    {"format btsnoop 1002\nin 4 0e", btd::LINKTYPE_BTSNOOP_H4, "04 0e", 2, 3},
    {"format btsnoop\nin evt 0e flags=0x10", btd::LINKTYPE_BTSNOOP_H4, "04 0e", 2, 0x10},
    // btsnoop without a type byte, and the Linux monitor datalink
    {"format btsnoop 1001\nout cmd 03 0c 00", btd::LINKTYPE_BTSNOOP_H1, "030c00", 3, 2},
    {"format btsnoop 1001\nin acl 01 len=9", btd::LINKTYPE_BTSNOOP_H1, "01", 9, 1},
    {"format btsnoop 2001\nin evt 0e", btd::LINKTYPE_BTSNOOP_MONITOR, "0e", 1, 3},
    {"format btsnoop 2001\nout acl 01", btd::LINKTYPE_BTSNOOP_MONITOR, "01", 1, 4},
    {"format btsnoop 2001\nraw 4c696e7578 flags=0xffff000c", btd::LINKTYPE_BTSNOOP_MONITOR, "4c696e7578", 5, 0xffff000c},
    // raw: the whole record as given, on any link type
    {"raw 0011 2233", 1, "00112233", 4, 0},
    {"linktype 9\nraw ff03c021 len=100", 9, "ff03c021", 100, 0},
    {"linktype 201\nraw", 201, "", 0, 0},
    // layout: comments, blanks, tabs, CRLF, directives between frames
    {"# a comment\n\n   \n\tlinktype 187   # and another\r\nin evt 0e # trailing\r\n", 187, "04 0e", 2, 0},
    {"format pcap\nlinktype 187\nin evt 0e", 187, "04 0e", 2, 0},
};

TEST(CaptureDescription, FramesForEachLinkType)
{
    for (const auto& c : kFrames) {
        // Names the failing description, since the checks below report the same source lines for
        // every row.
        SCOPED_TRACE(c.text);
        CaptureSpec desc = parse_ok(c.text);
        EXPECT_EQ(desc.linktype, c.linktype);
        // Fatal because the lines below index frame 0; a wrong count ends the test and leaves the
        // remaining rows unchecked.
        ASSERT_EQ(desc.frames.size(), 1u);
        EXPECT_EQ(desc.frames[0].bytes, hex(c.bytes));
        EXPECT_EQ(desc.frames[0].len, c.len);
        EXPECT_EQ(desc.frames[0].flags, c.flags);
        // A first frame without a time sits exactly at the start; the 1 ms step applies only from
        // the second frame on.
        EXPECT_EQ(desc.frames[0].ts_usec, kT0);
    }
}

// A description without frames is valid, even an empty one, and link type 1 is what results when
// no directive names another.
TEST(CaptureDescription, DirectivesAloneAndEtherBetweenFrames)
{
    CaptureSpec desc = parse_ok("linktype 201\n");
    EXPECT_EQ(desc.linktype, 201u);
    EXPECT_TRUE(desc.frames.empty());
    desc = parse_ok("");
    EXPECT_EQ(desc.linktype, 1u);
    EXPECT_TRUE(desc.frames.empty());

    // an ether line holds for the frames after it, until the next one
    desc = parse_ok("in evt 0e\n"
                    "ether aa:bb:cc:dd:ee:ff 11:22:33:44:55:66\n"
                    "in evt 0e\nout cmd 01\n"
                    "ether 00:00:00:00:00:01 00:00:00:00:00:02\n"
                    "in evt 0e\n");
    // Must be fatal: the slices below reach into frames 0 to 3.
    ASSERT_EQ(desc.frames.size(), 4u);
    // The first 12 bytes are the destination and source addresses. This frame comes before any
    // ether line and must keep the defaults, so a directive does not reach back.
    EXPECT_EQ(Bytes(desc.frames[0].bytes.begin(), desc.frames[0].bytes.begin() + 12), hex("001122334455 66778899aabb"));
    EXPECT_EQ(Bytes(desc.frames[1].bytes.begin(), desc.frames[1].bytes.begin() + 12), hex("aabbccddeeff 112233445566"));
    // An outgoing frame uses the addresses in the same order as the incoming one before it;
    // direction shows only in the type byte.
    EXPECT_EQ(Bytes(desc.frames[2].bytes.begin(), desc.frames[2].bytes.begin() + 12), hex("aabbccddeeff 112233445566"));
    EXPECT_EQ(Bytes(desc.frames[3].bytes.begin(), desc.frames[3].bytes.begin() + 12), hex("000000000001 000000000002"));
}

TEST(CaptureDescription, Times)
{
    // Without @, 1 ms after the previous frame; @ is seconds since the start.
    CaptureSpec desc = parse_ok("in evt 0e\n"
                                "in evt 0e\n"
                                "@1.5 in evt 0e\n"
                                "in evt 0e\n"
                                "@0.25 raw 00\n" // times may go backwards
                                "@2 in evt 0e\n"
                                "@.000001 in evt 0e\n"
                                "@3.0000004 in evt 0e\n"
                                "@3.0000005 in evt 0e\n"
                                "@86400.999999 in evt 0e\n");
    // Offsets from kT0 in microseconds, one per line above. The fourth frame follows @1.5, so it
    // is 1500000 + 1000. Digits past the sixth are rounded: 3.0000004 goes down to 3000000 and
    // 3.0000005 up to 3000001. The last value needs more than 32 bits.
    const int64_t expect[] = {0, 1000, 1500000, 1501000, 250000, 2000000, 1, 3000000, 3000001, 86400999999};
    ASSERT_EQ(desc.frames.size(), std::size(expect));
    for (size_t i = 0; i < std::size(expect); ++i)
        EXPECT_EQ(desc.frames[i].ts_usec, kT0 + expect[i]) << "frame " << i + 1;
}

TEST(CaptureDescription, Errors)
{
    // Two digits make a byte, so this is 262145 bytes, one more than the limit.
    const std::string big = "raw " + std::string(2 * 262145, 'a');
    // The text is a std::string, not a pointer to a literal, because the oversized frame is built
    // at run time. The two largest len= values fail differently: 4294967296 does not fit in 32
    // bits and is a bad number, while 4294967295 does fit but leaves no room for the 15 header
    // bytes on top.
    struct Case {
        std::string text;
        std::string expect; // the whole message
    } cases[] = {
        {"in evt 0e\n\nout foo 01", "line 3: bad packet type 'foo' (cmd, acl, sco, evt or 0-127)"},
        {"out 128 01", "line 1: bad packet type '128' (cmd, acl, sco, evt or 0-127)"},
        {"out", "line 1: missing packet type (cmd, acl, sco, evt or 0-127)"},
        {"out cmd 0", "line 1: '0' is not hex bytes"},
        {"out cmd 012", "line 1: '012' is not hex bytes"},
        {"out cmd zz", "line 1: 'zz' is not hex bytes"},
        {"out cmd 01::02", "line 1: '01::02' is not hex bytes"},
        {"out cmd 01:", "line 1: '01:' is not hex bytes"},
        {"out cmd 0x01", "line 1: '0x01' is not hex bytes"},
        {"sideways cmd 01", "line 1: unknown directive or direction 'sideways' (in, out or raw)"},
        {"# c\nlinktyp 201", "line 2: unknown directive or direction 'linktyp' (in, out or raw)"},
        {"@x out cmd 01", "line 1: bad time '@x' (seconds, e.g. @1.5)"},
        {"@-1 out cmd 01", "line 1: bad time '@-1' (seconds, e.g. @1.5)"},
        {"@1.5s out cmd 01", "line 1: bad time '@1.5s' (seconds, e.g. @1.5)"},
        {"@1.5", "line 1: a time must be followed by a frame"},
        {"out cmd 01\nlinktype 201", "line 2: linktype must come before the first frame"},
        {"linktype", "line 1: linktype takes one number"},
        {"linktype abc", "line 1: bad link type 'abc'"},
        {"linktype 65536", "line 1: bad link type '65536'"},
        {"linktype 99\nout cmd 01", "line 2: link type 99 takes raw frames only"},
        {"linktype 254\nin 5 01", "line 2: H4 type 5 has no Linux monitor opcode (use a raw frame)"},
        {"out cmd 01\nformat btsnoop", "line 2: format must come before the first frame"},
        {"format mpeg", "line 1: unknown format 'mpeg' (pcap or btsnoop)"},
        {"format", "line 1: format takes pcap or btsnoop"},
        {"format btsnoop 1003", "line 1: btsnoop datalink must be 1001, 1002 or 2001, not '1003'"},
        {"format btsnoop\nlinktype 201",
         "line 2: linktype does not apply to a btsnoop file (use \"format btsnoop DATALINK\")"},
        {"linktype 201\nformat btsnoop",
         "line 2: linktype does not apply to a btsnoop file (use \"format btsnoop DATALINK\")"},
        {"format btsnoop 1001\nout sco 01", "line 2: btsnoop datalink 1001 holds only cmd, acl and evt frames"},
        {"format btsnoop 2001\nin 0 01", "line 2: H4 type 0 has no Linux monitor opcode (use a raw frame)"},
        {"ether 00:11:22:33:44:55", "line 1: ether takes a destination and a source address"},
        {"ether 00:11:22:33:44 66:77:88:99:aa:bb", "line 1: bad Ethernet address '00:11:22:33:44'"},
        {"ether 00:11:22:33:44:55 66-77-88-99-aa-bb", "line 1: bad Ethernet address '66-77-88-99-aa-bb'"},
        {"out cmd 01 02 len=1", "line 1: len=1 is less than the 2 bytes given"},
        {"out cmd 01 len=x", "line 1: bad number in 'len=x'"},
        {"out cmd 01 len=4294967296", "line 1: bad number in 'len=4294967296'"},
        {"out cmd 01 len=4294967295", "line 1: len=4294967295 is too large"},
        {"out cmd 01 len=5 len=6", "line 1: 'len=' given twice"},
        {"out cmd 01 flags=1", "line 1: flags= applies to btsnoop files only"},
        {big, "line 1: frame of 262145 bytes is longer than the limit of 262144"},
    };
    for (const auto& c : cases) {
        CaptureSpec desc;
        std::string err;
        // Only the first 60 characters are shown, or the oversized case would print over half a
        // million.
        EXPECT_FALSE(btd::parse_capture_description(c.text, desc, err)) << c.text.substr(0, 60);
        EXPECT_EQ(err, c.expect) << c.text.substr(0, 60);
    }
}

// ---------------------------------------------------------------------------
// Described captures written and read back.

// A fresh directory for the files of this program, removed at exit.
const std::string& scratch_dir()
{
    // Being a local static, the directory is made once, on first use, and then shared. Tests in
    // one run therefore see each other's files, and a name used twice means the same file.
    static const std::string dir = btd::test::temp_dir();
    return dir;
}

// Only joins the path: parent directories in the name are not created, which the missing-directory
// case of the exit status test relies on.
std::string scratch(const std::string& name) { return scratch_dir() + "/" + name; }

// Reads in binary so that captures compare byte for byte. A file that cannot be opened yields an
// empty string, not an error.
std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_text(const std::string& path, const std::string& text)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a program is started to read it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Holds no format or linktype line, so a directive can be put in front of it. It uses only cmd,
// evt and acl because datalink 1001 takes no others. The times come out at 0, 10 and 11 ms, and
// the last frame gives 12 bytes with len=40, so stored and on-wire lengths differ.
const char* const kSession = "# a short exchange\n"
                             "out cmd 03 0c 00\n"
                             "@0.010 in evt 0e 04 01 03 0c 00\n"
                             "in acl 01 20 08 00 04 00 01 00 0a 01 04 00 len=40\n";

// The capture at `path` holds the frames `description` makes; the times are
// those of the session whatever the file's format.
void expect_described(const std::string& path, const std::string& description, const char* format)
{
    CaptureSpec desc = parse_ok(description);
    CaptureSpec plain = parse_ok(kSession);
    std::string err;
    auto reader = btd::open_capture(path, err);
    ASSERT_NE(reader, nullptr) << err;
    EXPECT_STREQ(reader->format(), format);
    btd::CaptureRecord rec;
    size_t n = 0;
    for (; reader->next(rec); ++n) {
        // Stops before a surplus record would index past the expected frames.
        ASSERT_LT(n, desc.frames.size());
        EXPECT_EQ(Bytes(rec.data, rec.data + rec.caplen), desc.frames[n].bytes);
        EXPECT_EQ(rec.len, desc.frames[n].len);
        EXPECT_EQ(rec.ts_usec, plain.frames[n].ts_usec);
        EXPECT_EQ(rec.flags, desc.frames[n].flags);
        EXPECT_EQ(rec.linktype, desc.linktype);
    }
    // The loop cannot notice records missing at the end, so the count is checked against the three
    // frames of kSession.
    EXPECT_EQ(n, 3u);
    // A false from next() ends the loop whatever the cause; the empty error shows that it was not
    // a read failure.
    EXPECT_EQ(reader->error(), "");
}

TEST(CaptureDescription, WrittenAndReadBack)
{
    struct Case {
        // Put before kSession, since format and linktype must precede the first frame.
        const char* head;
        const char* format;
    } cases[] = {
        {"", "pcap"},
        {"linktype 201\n", "pcap"},
        {"linktype 187\n", "pcap"},
        {"format btsnoop\n", "btsnoop"},
        {"format btsnoop 1001\n", "btsnoop"},
        {"format btsnoop 2001\n", "btsnoop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        const std::string text = std::string(c.head) + kSession;
        std::string err;
        // Fatal because all cases use the same file name: after a failed write, the read below
        // could find the previous case's capture.
        ASSERT_TRUE(btd::write_capture(parse_ok(text), scratch("session"), err)) << err;
        expect_described(scratch("session"), text, c.format);
    }
}

// ---------------------------------------------------------------------------
// The btd-mkcap program.

struct RunResult {
    // Stays negative when the shell did not exit normally, a value no real exit status can equal.
    int status = -1;
    std::string err;
};

// Runs a shell command line with the program's path in $MKCAP; standard
// error is collected.
RunResult run_mkcap(const std::string& args)
{
    const std::string err_path = scratch("stderr");
    // The assignment ends with a semicolon because the shell expands "$MKCAP" before a prefix
    // assignment on the same command would take effect. Single quotes keep spaces in paths intact.
    const std::string cmd = "MKCAP='" BTD_BINARY_DIR "/btd-mkcap'; " + args + " 2>'" + err_path + "'";
    int rc = std::system(cmd.c_str());
    RunResult r;
    // std::system returns a wait status, not the exit code, so it has to be unpacked first.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.err = read_text(err_path);
    return r;
}

class CaptureMkcap : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so a missing program gives one
    // clear message. The session file is written anew for each test, which lets the tests run
    // alone or in any order.
    void SetUp() override
    {
        if (!std::filesystem::exists(BTD_BINARY_DIR "/btd-mkcap"))
            FAIL() << BTD_BINARY_DIR "/btd-mkcap is not built";
        write_text(scratch("session.txt"), kSession);
    }
};

TEST_F(CaptureMkcap, FileToFile)
{
    RunResult r = run_mkcap("\"$MKCAP\" -o '" + scratch("out.pcap") + "' '" + scratch("session.txt") + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    // Success must be silent, not merely end with status 0.
    EXPECT_EQ(r.err, "");
    expect_described(scratch("out.pcap"), kSession, "pcap");
}

TEST_F(CaptureMkcap, StandardInputToStandardOutput)
{
    // "-" and no argument both read standard input; the output is the same
    // bytes write_capture makes.
    for (const char* arg : {"", " -"}) {
        RunResult r = run_mkcap("\"$MKCAP\"" + std::string(arg) + " <'" + scratch("session.txt") + "' >'" +
                          scratch("stdout.pcap") + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        std::string err;
        ASSERT_TRUE(btd::write_capture(parse_ok(kSession), scratch("direct.pcap"), err)) << err;
        // Comparing raw bytes is stricter than expect_described, as it covers the file header too.
        EXPECT_EQ(read_text(scratch("stdout.pcap")), read_text(scratch("direct.pcap")));
    }
    write_text(scratch("snoop.txt"), std::string("format btsnoop\n") + kSession);
    // Here standard output is a pipe, which cannot be seeked, unlike the redirected file above;
    // the capture must still read back whole.
    RunResult r = run_mkcap("\"$MKCAP\" -o - '" + scratch("snoop.txt") + "' | cat >'" + scratch("out.snoop") + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    expect_described(scratch("out.snoop"), std::string("format btsnoop\n") + kSession, "btsnoop");
}

// Status 1 stands for bad usage, unreadable input or a faulty description, and status 2 for output
// that cannot be opened or written. /dev/full opens normally but fails on writing, so it exercises
// errors that appear only once data goes out.
TEST_F(CaptureMkcap, ExitStatusAndMessages)
{
    // The first line is valid and the second has a lone digit, so the error comes after a frame
    // was already accepted.
    write_text(scratch("bad.txt"), "out cmd 01\nin evt 0\n");
    struct Case {
        // Appended after the program name; it may hold redirections as well as options.
        std::string args;
        int status;
        std::string err; // whole standard error, or empty to check only that there is some
    } cases[] = {
        {"'" + scratch("bad.txt") + "' -o '" + scratch("x.pcap") + "'", 1,
         "btd-mkcap: " + scratch("bad.txt") + ": line 2: '0' is not hex bytes\n"},
        {"<'" + scratch("bad.txt") + "'", 1, "btd-mkcap: standard input: line 2: '0' is not hex bytes\n"},
        {"'" + scratch("missing.txt") + "'", 1, "btd-mkcap: " + scratch("missing.txt") + ": No such file or directory\n"},
        {"-o '" + scratch("no/dir/x.pcap") + "' '" + scratch("session.txt") + "'", 2,
         "btd-mkcap: " + scratch("no/dir/x.pcap") + ": No such file or directory\n"},
        {"-o /dev/full '" + scratch("session.txt") + "'", 2, "btd-mkcap: /dev/full: No space left on device\n"},
        {"'" + scratch("session.txt") + "' >/dev/full", 2, "btd-mkcap: standard output: No space left on device\n"},
        {"-q", 1, ""},
        {"-o", 1, ""},
        {"a.txt b.txt", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = run_mkcap("\"$MKCAP\" " + c.args);
        EXPECT_EQ(r.status, c.status);
        if (c.err.empty())
            EXPECT_NE(r.err, "");
        else
            EXPECT_EQ(r.err, c.err);
    }
    // a description that fails leaves no output file behind
    EXPECT_FALSE(std::filesystem::exists(scratch("x.pcap")));
}

} // namespace
