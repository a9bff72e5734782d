// Capture readers and writers: round trips, format detection, standard
// input, damaged and hostile files, and the real captures of the shared folder.

#include "capture/capture.h"
#include "engine/linktypes.h"

#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace {

using btd::CaptureRecord;
using btd::CaptureSpec;
using btd::FrameSpec;
using Bytes = std::vector<uint8_t>;

// Base time of most records here: 1700000000 seconds after the Unix epoch, in microseconds as in
// ts_usec. The LL makes the product 64 bits wide; it would not fit in 32.
constexpr int64_t kT0 = 1700000000LL * 1000000;

// A fresh directory for the files of this program, removed at exit.
const std::string& scratch_dir()
{
    // Created on the first call and then shared by every test of the program, so two tests that
    // use one file name write to the same file.
    static const std::string dir = btd::test::temp_dir();
    return dir;
}

std::string scratch(const std::string& name) { return scratch_dir() + "/" + name; }

void write_file(const std::string& path, const Bytes& b)
{
    // Loops write one name again and again, sometimes with fewer bytes than before, so the old
    // content has to go. The stream closes on return, and the reader opened next sees the whole
    // file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

Bytes read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// What is kept of one CaptureRecord. The bytes are an own copy, because read_all() passes the same
// record object to next() each time and the results outlive the reader.
struct Rec {
    Bytes bytes;
    uint32_t len = 0;
    int64_t ts = 0;
    uint32_t linktype = 0;
    uint32_t flags = 0;
};

// Keeps two kinds of failure apart. When opening fails, only open_error is set and the other
// fields stay empty; a file damaged further on has an empty open_error, the records before the
// damage, and the reason in `error`.
struct ReadResult {
    std::string open_error; // set when open_capture failed
    std::string format;
    std::vector<Rec> recs;
    std::string error;      // the reader's error() after the last record
};

// Every record of a file.
ReadResult read_all(const std::string& path, int64_t limit = -1)
{
    ReadResult r;
    auto reader = btd::open_capture(path, r.open_error, limit);
    if (!reader) {
        // Checked for every file the tests read this way: a failed open must say why, and a
        // successful one must leave the message empty.
        EXPECT_FALSE(r.open_error.empty()) << "open failed without a message";
        return r;
    }
    EXPECT_EQ(r.open_error, "");
    r.format = reader->format();
    CaptureRecord rec;
    while (reader->next(rec)) {
        r.recs.push_back({Bytes(rec.data, rec.data + rec.caplen), rec.len, rec.ts_usec, rec.linktype, rec.flags});
        // A bound against a reader that never ends on damaged input. The largest capture read
        // through here has 300 records, so a sound file does not come near it.
        if (r.recs.size() > 100000) {
            ADD_FAILURE() << "reader does not stop";
            break;
        }
    }
    // Taken before the extra next() below, so that it describes the end of the records and not the
    // effect of calling again.
    r.error = reader->error();
    EXPECT_FALSE(reader->next(rec)) << "a reader that has ended must stay ended";
    return r;
}

void put16(Bytes& b, uint16_t v, bool be)
{
    if (be) {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
    } else {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    }
}

void put32(Bytes& b, uint32_t v, bool be)
{
    // The halves follow the same order as the bytes inside them: 0xA1B2C3D4 becomes A1 B2 C3 D4 in
    // big-endian order and D4 C3 B2 A1 in little-endian order.
    if (be) {
        put16(b, uint16_t(v >> 16), true);
        put16(b, uint16_t(v), true);
    } else {
        put16(b, uint16_t(v), false);
        put16(b, uint16_t(v >> 16), false);
    }
}

void put64be(Bytes& b, uint64_t v)
{
    put32(b, uint32_t(v >> 32), true);
    put32(b, uint32_t(v), true);
}

// A btsnoop file made by hand; `ts` is the raw record timestamp.
struct SnoopRec {
    Bytes data;
    // Length on the wire, given separately from data.size() so that a test can claim more than the
    // record includes.
    uint32_t orig;
    uint32_t flags;
    uint64_t ts;
};

Bytes btsnoop_file(uint32_t datalink, const std::vector<SnoopRec>& recs, uint32_t version = 1)
{
    // The file header is 16 bytes: an 8-byte identifier, the version and the datalink. The
    // integers are big-endian whatever the host is.
    Bytes b = {'b', 't', 's', 'n', 'o', 'o', 'p', 0};
    put32(b, version, true);
    put32(b, datalink, true);
    for (const auto& r : recs) {
        // Each record has a 24-byte header: original length, included length, flags, a count of
        // dropped packets (zero here) and the 64-bit time. The tests that append a broken record
        // by hand write the two lengths and then 16 more bytes to complete it.
        put32(b, r.orig, true);
        put32(b, uint32_t(r.data.size()), true);
        put32(b, r.flags, true);
        put32(b, 0, true);
        put64be(b, r.ts);
        b.insert(b.end(), r.data.begin(), r.data.end());
    }
    return b;
}

// btsnoop time of the Unix epoch: the format's 1 January 2000, less the
// 946684800 seconds from 1970 to 2000.
constexpr uint64_t kSnoopUnix = 0x00E03AB44A676000ULL - 946684800ULL * 1000000;

// A pcap file made by hand, in either byte order, with microsecond or
// nanosecond timestamps.
struct PcapRec {
    Bytes data;
    uint32_t len;
    uint32_t sec;
    uint32_t frac; // microseconds or nanoseconds
};

Bytes pcap_file(bool be, bool nano, uint32_t linktype, const std::vector<PcapRec>& recs, uint32_t snaplen = 65535)
{
    Bytes b;
    // The magic number carries two facts: its value tells microseconds from nanoseconds, and the
    // order of its bytes tells the byte order of every later field. With the seven fields written
    // here the file header is 24 bytes.
    put32(b, nano ? 0xA1B23C4D : 0xA1B2C3D4, be);
    put16(b, 2, be);
    put16(b, 4, be);
    put32(b, 0, be);
    put32(b, 0, be);
    put32(b, snaplen, be);
    put32(b, linktype, be);
    for (const auto& r : recs) {
        // A record header of 16 bytes; r.data.size() is what the file holds and r.len what the
        // wire carried, so 3 bytes of data with a length of 10 make a shortened record.
        put32(b, r.sec, be);
        put32(b, r.frac, be);
        put32(b, uint32_t(r.data.size()), be);
        put32(b, r.len, be);
        b.insert(b.end(), r.data.begin(), r.data.end());
    }
    return b;
}

// A little-endian pcapng file: section header, one interface of `linktype`
// (with an if_tsresol option when `tsresol` is not 6), enhanced packet blocks.
Bytes pcapng_file(uint32_t linktype, uint8_t tsresol, const std::vector<PcapRec>& recs)
{
    Bytes b;
    auto block = [&](uint32_t type, const Bytes& body) {
        // The length stands both before and after the body and counts the whole block: 4 bytes of
        // type and twice 4 of length make the 12. The 16-byte section body thus gives a block of
        // 28.
        uint32_t total = uint32_t(12 + body.size());
        put32(b, type, false);
        put32(b, total, false);
        b.insert(b.end(), body.begin(), body.end());
        put32(b, total, false);
    };
    Bytes shb;
    put32(shb, 0x1A2B3C4D, false);
    put16(shb, 1, false);
    put16(shb, 0, false);
    // All ones in the 64-bit section length means that it is not specified, so the header need not
    // know the blocks that follow.
    put32(shb, 0xFFFFFFFF, false);
    put32(shb, 0xFFFFFFFF, false);
    block(0x0A0D0D0A, shb);
    Bytes idb;
    put16(idb, uint16_t(linktype), false);
    put16(idb, 0, false);
    put32(idb, 0, false);
    // Microseconds are what pcapng assumes when the option is missing, so 6 also exercises a file
    // without options.
    if (tsresol != 6) {
        put16(idb, 9, false); // if_tsresol
        put16(idb, 1, false);
        // The option's value is one byte long, but options are padded to four; the stated length
        // above stays 1.
        idb.insert(idb.end(), {tsresol, 0, 0, 0});
        put32(idb, 0, false); // end of options
    }
    block(1, idb);
    // Only 6 and 9 are understood here; another value would be written into the option while the
    // times were still counted in microseconds.
    const uint64_t per_sec = tsresol == 9 ? 1000000000ULL : 1000000ULL;
    for (const auto& r : recs) {
        Bytes epb;
        uint64_t ts = uint64_t(r.sec) * per_sec + r.frac;
        put32(epb, 0, false);
        // The 64-bit time is stored as two 32-bit words, the high one first, even though each word
        // is little-endian. That is why put32 is called twice and no little-endian 64-bit helper
        // is used.
        put32(epb, uint32_t(ts >> 32), false);
        put32(epb, uint32_t(ts), false);
        put32(epb, uint32_t(r.data.size()), false);
        put32(epb, r.len, false);
        epb.insert(epb.end(), r.data.begin(), r.data.end());
        // The padding is not part of the captured length written above: 7 bytes of data take 8 in
        // the file, and the reader must give back 7.
        while (epb.size() % 4)
            epb.push_back(0);
        block(6, epb);
    }
    return b;
}

// ---------------------------------------------------------------------------
// Round trips: what the writers write, the readers give back.

struct RoundTripCase {
    const char* name;
    uint32_t linktype;
    const char* format;
};

// GoogleTest finds this by its name and shows the case by its label in messages, instead of
// dumping the bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class CaptureRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CaptureRoundTrip, RecordsComeBackAsWritten)
{
    const auto& c = GetParam();
    CaptureSpec desc;
    desc.linktype = c.linktype;
    // Link types from this base upwards are written as btsnoop, the others as pcap. A pcap record
    // has no place for flags, so for those formats the test writes 0 and expects 0 back.
    const bool snoop = c.linktype >= btd::LINKTYPE_BTSNOOP_BASE;
    desc.frames = {
        {{0x01, 0x03, 0x0c, 0x00}, 4, kT0, snoop ? 2u : 0u},
        {{0x04, 0x0e, 0x04, 0x01, 0x03, 0x0c, 0x00}, 7, kT0 + 1, snoop ? 3u : 0u},
        {{}, 0, kT0 + 999999, snoop ? 0x00050007u : 0u},                        // an empty record
        {{0x02, 0x01, 0x20}, 300, kT0 + 86400LL * 1000000 + 123456, snoop ? 1u : 0u}, // cut short by the snap length
    };
    // Longer than 65535, so a length kept in 16 bits or a snap length of 65535 would show up as a
    // shortened record.
    Bytes big(70000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t(i * 7);
    // Its time lies before that of the record ahead of it, which is a day later: records must come
    // back in file order, not sorted by time.
    desc.frames.push_back({big, uint32_t(big.size()), kT0 + 5000000, 0});

    const std::string path = scratch(std::string("roundtrip-") + c.name);
    std::string err;
    ASSERT_TRUE(btd::write_capture(desc, path, err)) << err;
    ReadResult r = read_all(path);
    ASSERT_EQ(r.open_error, "");
    EXPECT_EQ(r.format, c.format);
    EXPECT_EQ(r.error, "");
    // Stops the test here when the counts differ, since the loop indexes both lists with the same
    // number.
    ASSERT_EQ(r.recs.size(), desc.frames.size());
    for (size_t i = 0; i < desc.frames.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        EXPECT_EQ(r.recs[i].bytes, desc.frames[i].bytes);
        EXPECT_EQ(r.recs[i].len, desc.frames[i].len);
        EXPECT_EQ(r.recs[i].ts, desc.frames[i].ts_usec);
        EXPECT_EQ(r.recs[i].linktype, c.linktype);
        EXPECT_EQ(r.recs[i].flags, desc.frames[i].flags);
    }
}

// The last argument turns each case's name into part of the test name, so the names must be unique
// and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    CaptureFormats, CaptureRoundTrip,
    ::testing::Values(RoundTripCase{"ethernet", btd::LINKTYPE_ETHERNET, "pcap"},
                      RoundTripCase{"h4", btd::LINKTYPE_BLUETOOTH_HCI_H4, "pcap"},
                      RoundTripCase{"h4_phdr", btd::LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR, "pcap"},
                      RoundTripCase{"monitor", btd::LINKTYPE_BLUETOOTH_LINUX_MONITOR, "pcap"},
                      // libpcap calls raw IP by another number; the file's number comes back
                      RoundTripCase{"raw_ip", 101, "pcap"},
                      RoundTripCase{"ppp", 9, "pcap"},
                      RoundTripCase{"btsnoop_h1", btd::LINKTYPE_BTSNOOP_H1, "btsnoop"},
                      RoundTripCase{"btsnoop_h4", btd::LINKTYPE_BTSNOOP_H4, "btsnoop"},
                      RoundTripCase{"btsnoop_monitor", btd::LINKTYPE_BTSNOOP_MONITOR, "btsnoop"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaptureWriter, PcapFileHeaderAndRecordLayout)
{
    // The writer's bytes, checked against the layout directly: microsecond
    // magic, version 2.4, the link type, and one record header.
    btd::PcapWriter w;
    std::string err;
    const std::string path = scratch("layout.pcap");
    ASSERT_TRUE(w.open(path, 201, err)) << err;
    const Bytes data = {0, 0, 0, 1, 4};
    // Five bytes are stored out of nine on the wire, so the two length fields differ and a swap of
    // them would be noticed.
    w.write(data.data(), 5, 9, kT0 + 250000);
    ASSERT_TRUE(w.close(err)) << err;
    // The whole file is compared with one built by hand: little-endian, with a time split into
    // 1700000000 seconds and 250000 microseconds, and a snap length of 262144 in the header.
    EXPECT_EQ(read_file(path), pcap_file(false, false, 201, {{data, 9, 1700000000, 250000}}, 262144));
}

TEST(CaptureWriter, ReportsOutputThatCannotBeWritten)
{
    std::string err;
    btd::PcapWriter w;
    EXPECT_FALSE(w.open(scratch("no/such/dir/x.pcap"), 1, err));
    // The message is the bare system text, without the path.
    EXPECT_EQ(err, std::strerror(ENOENT));

    // /dev/full takes the open and fails the bytes.
    CaptureSpec desc;
    // A record of 100 bytes may sit in an output buffer until the file is closed, so an error that
    // appears only then has to be reported as well.
    desc.frames.push_back({Bytes(100, 0xAB), 100, kT0, 0});
    // One link type for each of the two writers, pcap and btsnoop.
    for (uint32_t lt : {uint32_t(1), btd::LINKTYPE_BTSNOOP_H4}) {
        desc.linktype = lt;
        err.clear();
        EXPECT_FALSE(btd::write_capture(desc, "/dev/full", err)) << lt;
        EXPECT_EQ(err, std::strerror(ENOSPC)) << lt;
    }

    // A btsnoop datalink that cannot be written is refused, and the message must give the number
    // as it stands in the file format, 1003, not the engine's number with the base added.
    desc.linktype = btd::LINKTYPE_BTSNOOP_BASE + 1003;
    EXPECT_FALSE(btd::write_capture(desc, scratch("bad-datalink"), err));
    EXPECT_NE(err.find("1003"), std::string::npos) << err;
}

// ---------------------------------------------------------------------------
// Formats by hand: both pcap byte orders and timestamp precisions, pcapng,
// btsnoop timestamps, and detection from the bytes rather than the name.

TEST(CaptureFormats, PcapByteOrdersAndPrecisions)
{
    const Bytes data = {0x04, 0x0e, 0x01};
    struct Case {
        bool be, nano;
        uint32_t frac;
    } cases[] = {{false, false, 123456}, {true, false, 123456}, {false, true, 123456789}, {true, true, 123456789}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.be ? "big" : "little") + "-endian, " + (c.nano ? "nano" : "micro"));
        const std::string path = scratch("order.bin");
        // The file name says nothing about the format and is the same for the four cases, so byte
        // order and precision can come only from the magic number.
        write_file(path, pcap_file(c.be, c.nano, 187, {{data, 10, 1700000001, c.frac}}));
        ReadResult r = read_all(path);
        ASSERT_EQ(r.open_error, "");
        EXPECT_EQ(r.format, "pcap");
        EXPECT_EQ(r.error, "");
        ASSERT_EQ(r.recs.size(), 1u);
        EXPECT_EQ(r.recs[0].bytes, data);
        EXPECT_EQ(r.recs[0].len, 10u);
        EXPECT_EQ(r.recs[0].linktype, 187u);
        // One expectation serves both precisions: 123456789 nanoseconds are 123456 microseconds,
        // as the rest is dropped. Rounding would give 123457 and fail.
        EXPECT_EQ(r.recs[0].ts, kT0 + 1000000 + 123456);
    }
}

TEST(CaptureFormats, Pcapng)
{
    const Bytes a = {0, 0, 0, 1, 4, 0x0e, 0x04}, b = {0, 0, 0, 0, 1};
    for (uint8_t resol : {uint8_t(6), uint8_t(9)}) {
        SCOPED_TRACE("if_tsresol " + std::to_string(resol));
        // The same two moments in both resolutions: 5000 ns and 5 us, then 999999999 ns and 999999
        // us. The second checks again that the part below a microsecond is cut off, since rounding
        // would carry into the next second.
        const uint32_t fa = resol == 9 ? 5000 : 5, fb = resol == 9 ? 999999999 : 999999;
        const std::string path = scratch("ng.bin");
        write_file(path, pcapng_file(201, resol, {{a, 7, 1700000000, fa}, {b, 40, 1700000002, fb}}));
        ReadResult r = read_all(path);
        ASSERT_EQ(r.open_error, "");
        EXPECT_EQ(r.format, "pcapng");
        EXPECT_EQ(r.error, "");
        ASSERT_EQ(r.recs.size(), 2u);
        EXPECT_EQ(r.recs[0].bytes, a);
        EXPECT_EQ(r.recs[1].bytes, b);
        EXPECT_EQ(r.recs[1].len, 40u);
        EXPECT_EQ(r.recs[0].linktype, 201u);
        EXPECT_EQ(r.recs[0].ts, kT0 + 5);
        // Two whole seconds after kT0 plus 999999 microseconds.
        EXPECT_EQ(r.recs[1].ts, kT0 + 2999999);
    }
}

TEST(CaptureFormats, BtsnoopHeaderFieldsAndUnixTime)
{
    const Bytes d = {0x01, 0x03, 0x0c, 0x00};
    // The record's original length may exceed the included bytes; times
    // come out as Unix times.
    write_file(scratch("snoop.bin"), btsnoop_file(1002, {{d, 9, 0x2, kSnoopUnix + 1700000000123456ULL},
                                                          {d, 4, 0x1, kSnoopUnix - 1000000}}));
    ReadResult r = read_all(scratch("snoop.bin"));
    ASSERT_EQ(r.open_error, "");
    EXPECT_EQ(r.format, "btsnoop");
    EXPECT_EQ(r.error, "");
    ASSERT_EQ(r.recs.size(), 2u);
    EXPECT_EQ(r.recs[0].bytes, d);
    EXPECT_EQ(r.recs[0].len, 9u);
    EXPECT_EQ(r.recs[0].flags, 2u);
    // The file holds the raw datalink 1002; the reader reports it as the engine's own link type.
    EXPECT_EQ(r.recs[0].linktype, btd::LINKTYPE_BTSNOOP_H4);
    EXPECT_EQ(r.recs[0].ts, 1700000000123456LL);
    // Times before the epoch have to stay negative, so the conversion must not end in an unsigned
    // number.
    EXPECT_EQ(r.recs[1].ts, -1000000); // one second before 1970
    EXPECT_EQ(r.recs[1].flags, 1u);
}

TEST(CaptureFormats, FoundFromTheBytesNotTheName)
{
    const Bytes d = {0x04, 0x0e};
    struct Case {
        const char* name;
        Bytes file;
        const char* format;
    } cases[] = {
        {"looks-like.btsnoop", pcap_file(false, false, 201, {{d, 2, 1, 0}}), "pcap"},
        {"looks-like.pcapng", pcap_file(true, true, 201, {{d, 2, 1, 0}}), "pcap"},
        {"looks-like.pcap", btsnoop_file(1002, {{d, 2, 0, kSnoopUnix}}), "btsnoop"},
        {"no-extension", pcapng_file(201, 6, {{d, 2, 1, 0}}), "pcapng"},
    };
    for (const auto& c : cases) {
        write_file(scratch(c.name), c.file);
        ReadResult r = read_all(scratch(c.name));
        // The open error is added to the message because a file that was not recognised has an
        // empty format and no other hint.
        EXPECT_EQ(r.format, c.format) << c.name << ": " << r.open_error;
        EXPECT_EQ(r.recs.size(), 1u) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Files that cannot be read: one line, without the file's name.

TEST(CaptureErrors, OpenFailures)
{
    write_file(scratch("text.txt"), Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'});
    write_file(scratch("empty"), {});
    // The first two letters of the btsnoop identifier: too few to name the format, so the file
    // counts as unknown and not as one cut short.
    write_file(scratch("tiny"), {'b', 't'});
    write_file(scratch("snoop-v2"), btsnoop_file(1002, {}, 2));
    write_file(scratch("snoop-1003"), btsnoop_file(1003, {}));
    // The whole identifier and the version but no datalink, 12 of the 16 header bytes: now the
    // format is known, and the message can say what is incomplete.
    write_file(scratch("snoop-header"), Bytes{'b', 't', 's', 'n', 'o', 'o', 'p', 0, 0, 0, 0, 1});
    Bytes pcap_head = pcap_file(false, false, 1, {});
    // Keeps 20 of the 24 header bytes, which leaves the magic number whole and loses the link
    // type.
    pcap_head.resize(20);
    write_file(scratch("pcap-header"), pcap_head);
    struct Case {
        std::string path;
        std::string expect; // the whole line, or its start when `prefix`
        bool prefix;
    } cases[] = {
        {scratch("missing.pcap"), std::strerror(ENOENT), false},
        {scratch_dir(), std::strerror(EISDIR), false},
        {scratch("text.txt"), "not a capture file (unknown format)", false},
        {scratch("tiny"), "not a capture file (unknown format)", false},
        {scratch("empty"), "not a capture file", true},
        {scratch("snoop-v2"), "unsupported btsnoop version 2", false},
        {scratch("snoop-1003"), "unsupported btsnoop datalink 1003", false},
        {scratch("snoop-header"), "cut short in the btsnoop file header", false},
        {scratch("pcap-header"), "cut short in the file header", true},
    };
    for (const auto& c : cases) {
        std::string err;
        auto reader = btd::open_capture(c.path, err);
        EXPECT_EQ(reader, nullptr) << c.path;
        // rfind with position 0 can match only at the very start, so it is a test for a prefix.
        // Other tests here use it in the same way.
        if (c.prefix)
            EXPECT_EQ(err.rfind(c.expect, 0), 0u) << c.path << ": " << err;
        else
            EXPECT_EQ(err, c.expect) << c.path;
        EXPECT_EQ(err.find('\n'), std::string::npos) << err;
        EXPECT_EQ(err.find(c.path), std::string::npos) << "the caller names the file: " << err;
    }
}

// Three records in each format; the file is cut at every length, and the
// reader gives exactly the records that are complete, then ends cleanly when
// the cut falls between records and with "cut short" when it does not.
struct TruncCase {
    const char* name;
    Bytes file;
    size_t header;                  // bytes before the first record
    size_t magic;                   // bytes that identify the format
    std::vector<size_t> boundaries; // file offsets where each record ends
};

std::vector<TruncCase> truncation_cases()
{
    const Bytes a = {1, 3, 0x0c, 0}, b = {4, 0x0e, 4, 1, 3, 0x0c, 0}, c = {2, 1, 0x20, 4, 0, 0, 0, 0, 0, 0};
    // The records hold 4, 7 and 10 bytes, so the data seen after each is 4, 11 and 21 in total.
    // For pcap the second record ends at 24 + 2 * 16 + 11 = 67. In pcapng each length is rounded
    // up to a multiple of four, and the blocks take 36, 40 and 44 bytes.
    std::vector<TruncCase> out;
    out.push_back({"pcap", pcap_file(false, false, 187, {{a, 4, 1, 0}, {b, 7, 2, 0}, {c, 10, 3, 0}}), 24, 4,
                   {24 + 16 + 4, 24 + 32 + 11, 24 + 48 + 21}});
    out.push_back({"pcap-be", pcap_file(true, false, 187, {{a, 4, 1, 0}, {b, 7, 2, 0}, {c, 10, 3, 0}}), 24, 4,
                   {24 + 16 + 4, 24 + 32 + 11, 24 + 48 + 21}});
    out.push_back({"btsnoop", btsnoop_file(1002, {{a, 4, 0, kSnoopUnix}, {b, 7, 1, kSnoopUnix}, {c, 10, 0, kSnoopUnix}}),
                   16, 8, {16 + 24 + 4, 16 + 48 + 11, 16 + 72 + 21}});
    // pcapng: a section header block of 28 bytes, an interface block of 20,
    // enhanced packet blocks of 32 bytes plus the padded data.
    out.push_back({"pcapng", pcapng_file(187, 6, {{a, 4, 1, 0}, {b, 7, 2, 0}, {c, 10, 3, 0}}), 48, 4,
                   {48 + 36, 48 + 36 + 40, 48 + 36 + 40 + 44}});
    return out;
}

TEST(CaptureErrors, CutShortAtEveryLength)
{
    for (const auto& tc : truncation_cases()) {
        // Guards the offsets worked out by hand: if a builder changes its layout, this fails first
        // and not hundreds of cuts with misleading messages.
        ASSERT_EQ(tc.file.size(), tc.boundaries.back()) << tc.name;
        // The full size is included, so the undamaged file is read too.
        for (size_t cut = 0; cut <= tc.file.size(); ++cut) {
            SCOPED_TRACE(std::string(tc.name) + " cut at " + std::to_string(cut));
            const std::string path = scratch("cut.bin");
            write_file(path, Bytes(tc.file.begin(), tc.file.begin() + long(cut)));
            ReadResult r = read_all(path);
            if (cut < tc.header) {
                // The file header itself is damaged: too little of the magic
                // is not a capture file, more of it is a header cut short.
                if (cut < tc.magic || cut == 0) {
                    EXPECT_EQ(r.open_error.rfind("not a capture file", 0), 0u) << r.open_error;
                } else if (std::string(tc.name) == "pcapng" && cut == 28) {
                    // a whole section header and nothing more
                    EXPECT_EQ(r.open_error, "the capture file has no Interface Description Blocks");
                } else {
                    EXPECT_EQ(r.open_error.rfind("cut short in the ", 0), 0u) << r.open_error;
                }
                EXPECT_TRUE(r.recs.empty());
                continue;
            }
            ASSERT_EQ(r.open_error, "");
            // Counts the records that end at or before the cut. For pcap, a cut at 67 gives two
            // records and no error; at 68 there are still two, but the reader must complain about
            // record 3.
            size_t whole = 0;
            while (whole < tc.boundaries.size() && tc.boundaries[whole] <= cut)
                ++whole;
            EXPECT_EQ(r.recs.size(), whole);
            // A cut right after the file header leaves a capture without records, which is valid
            // and ends without an error.
            const bool at_boundary = cut == tc.header || (whole > 0 && tc.boundaries[whole - 1] == cut);
            if (at_boundary) {
                EXPECT_EQ(r.error, "");
            } else {
                const std::string expect = "cut short in the middle of record " + std::to_string(whole + 1);
                EXPECT_EQ(r.error.rfind(expect, 0), 0u) << r.error;
            }
        }
    }
}

// A file read up to a limit reads as the file cut there, whatever follows.
TEST(CaptureErrors, LimitedReadingIsTheFileCutThere)
{
    for (const auto& tc : truncation_cases()) {
        const std::string whole = scratch("whole.bin"), cut_file = scratch("cut.bin");
        write_file(whole, tc.file);
        // A limit of 0 is a real limit and must read as an empty file; only the default of -1
        // stands for no limit.
        for (size_t cut = 0; cut <= tc.file.size(); ++cut) {
            SCOPED_TRACE(std::string(tc.name) + " limit " + std::to_string(cut));
            write_file(cut_file, Bytes(tc.file.begin(), tc.file.begin() + long(cut)));
            // The expected result is not written down but read from a file that really ends there,
            // so messages and records are both compared with the behaviour checked in the test
            // above.
            ReadResult want = read_all(cut_file), got = read_all(whole, int64_t(cut));
            EXPECT_EQ(got.open_error, want.open_error);
            EXPECT_EQ(got.error, want.error);
            ASSERT_EQ(got.recs.size(), want.recs.size());
            for (size_t i = 0; i < got.recs.size(); ++i)
                EXPECT_TRUE(got.recs[i].bytes == want.recs[i].bytes && got.recs[i].len == want.recs[i].len) << "record " << i + 1;
        }
    }
}

TEST(CaptureErrors, AbsurdBtsnoopLengths)
{
    const Bytes d = {1, 3, 0x0c, 0};
    Bytes file = btsnoop_file(1002, {{d, 4, 2, kSnoopUnix}});
    const Bytes good = file;
    // Record 2 claims almost 4 GiB: refused before anything is allocated.
    put32(file, 0xFFFFFFF0, true);
    put32(file, 0xFFFFFFF0, true);
    // The 16 bytes left of the record header, so that it is complete and the claimed length is
    // what the reader has to judge. The 100 bytes after it are far fewer than claimed.
    file.resize(file.size() + 16, 0);
    file.resize(file.size() + 100, 0xEE);
    write_file(scratch("absurd.bin"), file);
    ReadResult r = read_all(scratch("absurd.bin"));
    ASSERT_EQ(r.recs.size(), 1u);
    EXPECT_EQ(r.recs[0].bytes, d);
    // 4294967280 is 0xFFFFFFF0. The exact text matters: it shows that the length was compared with
    // the limit, and not that the file ended too soon.
    EXPECT_EQ(r.error, "record 2 claims 4294967280 included bytes, more than the limit of 262144");

    // Within the limit, but more than the file holds: cut short.
    file = good;
    put32(file, 200000, true);
    put32(file, 200000, true);
    // The rest of the header and 50 of the 200000 bytes claimed. That claim is below 262144, so it
    // passes the limit and fails for lack of data.
    file.resize(file.size() + 16 + 50, 0);
    write_file(scratch("longer.bin"), file);
    r = read_all(scratch("longer.bin"));
    EXPECT_EQ(r.recs.size(), 1u);
    EXPECT_EQ(r.error, "cut short in the middle of record 2");

    // A huge original length with few included bytes is only a claim about
    // the wire and is kept.
    write_file(scratch("orig.bin"), btsnoop_file(1002, {{d, 0xFFFFFFFF, 0, kSnoopUnix}}));
    r = read_all(scratch("orig.bin"));
    ASSERT_EQ(r.recs.size(), 1u);
    EXPECT_EQ(r.recs[0].len, 0xFFFFFFFFu);
    EXPECT_EQ(r.error, "");
}

TEST(CaptureErrors, AbsurdPcapLengthStopsAfterTheGoodRecords)
{
    const Bytes d = {1, 3, 0x0c, 0};
    Bytes file = pcap_file(false, false, 187, {{d, 4, 1, 0}});
    // The header of a second record, written field by field: seconds, fraction, and then both
    // lengths at almost 4 GiB.
    put32(file, 2, false);
    put32(file, 0, false);
    put32(file, 0xFFFFFF00, false);
    put32(file, 0xFFFFFF00, false);
    file.resize(file.size() + 64, 0);
    write_file(scratch("absurd.pcap"), file);
    ReadResult r = read_all(scratch("absurd.pcap"));
    EXPECT_EQ(r.recs.size(), 1u);
    // The record before the damage is kept, and the reader must give a reason on one line; its
    // wording is left open here.
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

// Damaged bytes anywhere: every reading ends, the records given are within
// what the file holds, and a reader that stops early says why.
TEST(CaptureErrors, RandomDamageNeverCrashesOrHangs)
{
    // The fixed seed makes every run damage the same bytes, so a failure can be repeated.
    std::mt19937 rng(20240611);
    for (const auto& tc : truncation_cases()) {
        for (int round = 0; round < 300; ++round) {
            Bytes f = tc.file;
            const int flips = 1 + int(rng() % 4);
            // Damage starts halfway through the file header, at byte 12 for pcap, 8 for btsnoop
            // and 24 for pcapng. The identifying bytes come before that, so the format is still
            // recognised and the damage reaches the reader of that format.
            for (int k = 0; k < flips; ++k)
                f[tc.header / 2 + rng() % (f.size() - tc.header / 2)] = uint8_t(rng());
            write_file(scratch("damaged.bin"), f);
            ReadResult r = read_all(scratch("damaged.bin"));
            size_t total = 0;
            for (const auto& rec : r.recs) {
                total += rec.bytes.size();
                // A record may hold less than the wire carried, never more, even when its length
                // fields are damaged.
                EXPECT_LE(rec.bytes.size(), rec.len);
            }
            EXPECT_LE(total, f.size()) << tc.name;
        }
    }
}

// ---------------------------------------------------------------------------
// Standard input: "-" reads whatever fd 0 is, a redirected file or a pipe.

class StdinFrom {
public:
    // Takes over `fd` and makes it standard input until the object goes away. Descriptor 0 is
    // duplicated first, because dup2 closes it and it could not be restored otherwise.
    explicit StdinFrom(int fd) : saved_(dup(0))
    {
        // Bytes that stdio has already buffered belong to the previous input and would be read
        // ahead of the new one.
        __fpurge(stdin);
        dup2(fd, 0);
        // Descriptor 0 is now the only copy held here. For a pipe this matters: restoring standard
        // input then closes the read end, and a writer that is still busy gets an error instead of
        // waiting.
        close(fd);
        // An end of file reached by an earlier reading stays set on the stream, and the next
        // reading would stop at once.
        std::clearerr(stdin);
    }
    ~StdinFrom()
    {
        __fpurge(stdin);
        dup2(saved_, 0);
        close(saved_);
        std::clearerr(stdin);
    }

private:
    int saved_;
};

CaptureSpec many_frames(uint32_t linktype, int n, size_t size)
{
    CaptureSpec desc;
    desc.linktype = linktype;
    for (int i = 0; i < n; ++i) {
        Bytes b(size);
        // Each frame starts one value higher than the one before, so a frame that is lost,
        // repeated or shifted by a few bytes does not match its neighbour's place.
        for (size_t k = 0; k < size; ++k)
            b[k] = uint8_t(i + k);
        desc.frames.push_back({b, uint32_t(size), kT0 + i * 1000, linktype >= btd::LINKTYPE_BTSNOOP_BASE ? 1u : 0u});
    }
    return desc;
}

void expect_frames(const ReadResult& r, const CaptureSpec& desc, const char* format)
{
    EXPECT_EQ(r.open_error, "");
    EXPECT_EQ(r.format, format);
    EXPECT_EQ(r.error, "");
    // Ends this helper only, not the calling test; GoogleTest allows the fatal form here because
    // the function returns void.
    ASSERT_EQ(r.recs.size(), desc.frames.size());
    for (size_t i = 0; i < r.recs.size(); ++i) {
        EXPECT_EQ(r.recs[i].bytes, desc.frames[i].bytes) << i;
        EXPECT_EQ(r.recs[i].ts, desc.frames[i].ts_usec) << i;
    }
}

TEST(CaptureStdin, RedirectedFile)
{
    struct Case {
        uint32_t linktype;
        const char* format;
    } cases[] = {{201, "pcap"}, {btd::LINKTYPE_BTSNOOP_H4, "btsnoop"}};
    for (const auto& c : cases) {
        CaptureSpec desc = many_frames(c.linktype, 5, 20);
        std::string err;
        ASSERT_TRUE(btd::write_capture(desc, scratch("stdin.bin"), err)) << err;
        ReadResult r;
        {
            // The inner block limits the redirection to the reading: the old standard input is
            // back before the results are checked.
            StdinFrom in(open(scratch("stdin.bin").c_str(), O_RDONLY));
            r = read_all("-");
        }
        expect_frames(r, desc, c.format);
    }
    // pcapng by hand
    const Bytes d = {4, 0x0e};
    write_file(scratch("stdin.ng"), pcapng_file(201, 6, {{d, 2, 1700000000, 0}}));
    ReadResult r;
    {
        StdinFrom in(open(scratch("stdin.ng").c_str(), O_RDONLY));
        r = read_all("-");
    }
    EXPECT_EQ(r.format, "pcapng");
    EXPECT_EQ(r.recs.size(), 1u);
}

// A pipe cannot be rewound: the first bytes, read to find the format, are
// replayed.  The captures are larger than a pipe's buffer.
TEST(CaptureStdin, PipeAndNamedPipe)
{
    struct Case {
        uint32_t linktype;
        const char* format;
    } cases[] = {{1, "pcap"}, {btd::LINKTYPE_BTSNOOP_MONITOR, "btsnoop"}};
    // A reader that gives up early closes the pipe: the writer must then get
    // an error, not a signal that ends the test program.
    struct sigaction ignore {}, saved {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &saved);
    for (const auto& c : cases) {
        // 300 frames of 1000 bytes make more than 300000 bytes. The writer is bound to block until
        // somebody reads, which is why it runs in a thread of its own.
        CaptureSpec desc = many_frames(c.linktype, 300, 1000);
        std::string err;
        ASSERT_TRUE(btd::write_capture(desc, scratch("pipe.bin"), err)) << err;
        const Bytes file = read_file(scratch("pipe.bin"));

        for (bool named : {false, true}) {
            SCOPED_TRACE(std::string(c.format) + (named ? " named pipe" : " standard input"));
            int fds[2] = {-1, -1};
            std::string fifo = scratch("fifo");
            if (named) {
                // The round for the previous format left its pipe behind, and mkfifo fails when
                // the name exists.
                unlink(fifo.c_str());
                ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
            } else {
                ASSERT_EQ(pipe(fds), 0);
            }
            std::thread writer([&] {
                // Opening a named pipe for writing waits until a reader opens it too, so this has
                // to happen in the thread; in the main one it would wait forever.
                int fd = named ? open(fifo.c_str(), O_WRONLY) : fds[1];
                size_t off = 0;
                while (off < file.size()) {
                    // A pipe may accept only part of the bytes, so the loop goes on from `off`. A
                    // result of zero or less means that the reader has gone.
                    ssize_t n = ::write(fd, file.data() + off, file.size() - off);
                    if (n <= 0)
                        break;
                    off += size_t(n);
                }
                // Closing the write end is what lets the reader see the end of the file.
                close(fd);
            });
            ReadResult r;
            if (named) {
                r = read_all(fifo);
            } else {
                StdinFrom in(fds[0]);
                r = read_all("-");
            }
            // By now `in` has been destroyed and the pipe's read end closed, so even a reader that
            // stopped early does not leave the writer blocked and this join waiting. The thread
            // uses local variables by reference and has to end before they do.
            writer.join();
            expect_frames(r, desc, c.format);
        }
    }
    sigaction(SIGPIPE, &saved, nullptr);
}

TEST(CaptureStdin, ErrorsOnStandardInput)
{
    write_file(scratch("junk"), Bytes(100, 'x'));
    std::string err;
    {
        StdinFrom in(open(scratch("junk").c_str(), O_RDONLY));
        EXPECT_EQ(btd::open_capture("-", err), nullptr);
    }
    // The same message as for a named file with unknown content, without mention of the input's
    // name.
    EXPECT_EQ(err, "not a capture file (unknown format)");

    // A btsnoop stream whose record claims more bytes than follow.
    const Bytes d = {1, 3, 0x0c, 0};
    Bytes f = btsnoop_file(1002, {{d, 4, 2, kSnoopUnix}});
    // Below the limit of 262144, so the claim is accepted and the reader finds out only when the
    // stream ends after 10 of the 250000 bytes.
    put32(f, 250000, true);
    put32(f, 250000, true);
    f.resize(f.size() + 16 + 10, 0);
    write_file(scratch("short-stream"), f);
    ReadResult r;
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The stream is 78 bytes long and fits into the pipe's buffer, so it can be written in
        // full before anyone reads and needs no thread.
        ASSERT_EQ(::write(fds[1], f.data(), f.size()), ssize_t(f.size()));
        // Without this the reader would wait for more bytes instead of finding the end.
        close(fds[1]);
        StdinFrom in(fds[0]);
        r = read_all("-");
    }
    EXPECT_EQ(r.recs.size(), 1u);
    EXPECT_EQ(r.error, "cut short in the middle of record 2");
}

// ---------------------------------------------------------------------------
// Real captures recorded by others (read in place, never copied).

TEST(CaptureRealFiles, EveryRecordIsRead)
{
    const std::string dir = BTD_CAPTURES_DIR;
    // The captures are optional: without their directory the test is reported as skipped, not as
    // failed.
    if (!std::filesystem::is_directory(dir))
        GTEST_SKIP() << dir << " is absent";
    struct Case {
        const char* file;
        const char* format;
        uint32_t linktype;
        // The exact number of records, so a reader that stops early or splits a record is noticed
        // even when it reports no error.
        size_t records;
    } cases[] = {
        {"2m__a2dp-captures/motog2013-lghbs730_btsnoop_hci.log", "btsnoop", btd::LINKTYPE_BTSNOOP_H4, 3674},
        {"AshMartian__HappyLeaf/btsnoop_hci.log", "btsnoop", btd::LINKTYPE_BTSNOOP_H4, 30378},
        {"kot-Pixel__CarplayNote/carplay_iap2_connect_btsnoop_hci.log", "btsnoop", btd::LINKTYPE_BTSNOOP_H4, 741},
        {"pfalcon__Chsmartbulb-led-bulb-speaker/btsnoop_hci.log", "btsnoop", btd::LINKTYPE_BTSNOOP_H4, 699},
        {"mypopydev__BT/btsnoop_hci.log", "btsnoop", btd::LINKTYPE_BTSNOOP_H4, 11944},
        {"jasondoyle__Google-Nest-Cam-Bug-Disclosures/btsnoop_hci.pcap", "pcap", 201, 1545},
        {"linux-bluetooth-list/btmon-5.55.log", "btsnoop", btd::LINKTYPE_BTSNOOP_MONITOR, 1239},
        {"linux-bluetooth-list/rfcomm_good_btsnoop.log", "btsnoop", btd::LINKTYPE_BTSNOOP_MONITOR, 72},
        {"linux-bluetooth-list/btmon_python_server.btsnoop", "btsnoop", btd::LINKTYPE_BTSNOOP_MONITOR, 128},
        {"linux-bluetooth-list/pqp.trace", "btsnoop", btd::LINKTYPE_BTSNOOP_MONITOR, 123},
        {"linux-bluetooth-list/mtw2.pcapng", "pcapng", 201, 266},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir + "/" + c.file;
        std::string err;
        // The reader is used directly and not through read_all(), because only the count and the
        // link type are needed and copies of the bytes would be wasted.
        auto reader = btd::open_capture(path, err);
        ASSERT_NE(reader, nullptr) << err;
        EXPECT_STREQ(reader->format(), c.format);
        CaptureRecord rec;
        size_t n = 0;
        // Gathered into one flag and checked once after the loop; a wrong link type would
        // otherwise fail once per record, up to 30378 times.
        bool same_linktype = true;
        while (reader->next(rec)) {
            ++n;
            same_linktype = same_linktype && rec.linktype == c.linktype;
        }
        EXPECT_EQ(n, c.records);
        EXPECT_EQ(reader->error(), "");
        EXPECT_TRUE(same_linktype);
    }
}

} // namespace

// The upper bits of a pcap file's link-type field (FCS length, reserved) do
// not make the link type one of the btsnoop datalinks the engine numbers
// above 0xFFFF.
TEST(CapturePcap, LinkTypeFieldUpperBitsAreNotPartOfTheLinkType)
{
    const std::string path = scratch("upper-bits.pcap");
    // 0x103EA is 0x10000 + 1002, and 1002 is also the datalink number that the btsnoop tests use
    // for H4. Taken whole, the field could pass for a btsnoop link type; only the lower 16 bits,
    // 0x03EA, may come back.
    write_file(path, pcap_file(false, false, 0x103EA, {{Bytes{0x04, 0x0e, 0x04, 0x01, 0x03, 0x0c, 0x00}, 7, 1, 0}}));
    ReadResult r = read_all(path);
    ASSERT_EQ(r.recs.size(), 1u) << r.open_error << r.error;
    EXPECT_EQ(r.recs[0].linktype, 0x03EAu);
    EXPECT_LT(r.recs[0].linktype, btd::LINKTYPE_BTSNOOP_BASE);
}
