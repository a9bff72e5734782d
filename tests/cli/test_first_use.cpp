// What a user meets first: payload bytes in columns and statistics, damaged
// records, the direction of H4 frames without a direction word, messages
// and exit statuses, and a filtered -w whose frames decode as they did.
#include "capture/capture.h"
#include "tests/support/harness.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace btd::test;

namespace {

const std::string kExample = std::string(BTD_SOURCE_DIR) + "/examples/bluetooth-session.pcap";
const std::string kCaptures = BTD_CAPTURES_DIR;

std::vector<std::string> split_lines(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

std::string put_file(const std::string& name, const std::string& bytes)
{
    std::string path = temp_dir() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string be32(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A btsnoop H4 record: original and included lengths given apart, so that
// a record can claim more than it had.
struct SnoopRecord {
    uint32_t orig, incl, flags;
    std::string bytes;
};

std::string btsnoop_h4(const std::vector<SnoopRecord>& records)
{
    std::string f = std::string("btsnoop\0", 8) + be32(1) + be32(1002);
    uint64_t ts = 0x00E03AB44A676000ULL + 1700000000ULL * 1000000ULL;
    for (const auto& r : records) {
        f += be32(r.orig) + be32(r.incl) + be32(r.flags) + be32(0) + be32(uint32_t(ts >> 32)) + be32(uint32_t(ts));
        f += r.bytes;
        ts += 1000;
    }
    return f;
}

std::string raw(const char* hex_text)
{
    auto v = hex(hex_text);
    return std::string(v.begin(), v.end());
}

bool have(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A frame on an L2CAP channel no decoder knows (CID 0x0041), and one RFCOMM
// frame on a channel opened for PSM 3 whose payload is "AT\r".
const char* const kPayloads = "in acl 2a 20 08 00 04 00 41 00 01 02 03 04\n"
                              "in acl 2a 20 0c 00 08 00 01 00 02 01 04 00 03 00 40 00\n"
                              "out acl 2a 20 10 00 0c 00 01 00 03 01 08 00 50 00 40 00 00 00 00 00\n"
                              "out acl 2a 20 0b 00 07 00 40 00 0b ef 07 41 54 0d 9a\n"
                              "in acl 2a 20 0c 00 08 00 50 00 0b ef 09 41 54 0d 0a 9a\n";

} // namespace

TEST(FirstUsePayload, BytesInFieldColumnsForFieldsAndProtocols)
{
    std::string cap = make_capture(kPayloads);
    const struct {
        const char* field;
        std::vector<std::string> column; // per frame
    } cases[] = {
        {"data.data", {"", "", "", "41540d", "41540d0a"}},
        {"data.len", {"", "", "", "3", "4"}},
        {"data.text", {"", "", "", "AT\\x0d", "AT\\x0d\\x0a"}},
        {"btl2cap.payload", {"01020304", "", "", "", ""}},
        {"btrfcomm", {"", "", "", "0bef0741540d9a", "0bef0941540d0a9a"}},
    };
    for (const auto& c : cases) {
        RunResult r = run_btdissect(std::string("-T fields -e ") + c.field + " -r '" + cap + "'");
        ASSERT_EQ(r.status, 0) << c.field << ": " << r.err;
        EXPECT_EQ(split_lines(r.out), c.column) << c.field;
    }
}

TEST(FirstUsePayload, DetailTreeAndPlural)
{
    std::string cap = make_capture(kPayloads + std::string("in acl 2a 20 09 00 05 00 50 00 0b ef 03 ff 9a\n"));
    RunResult r = run_btdissect("-V -Y data -r '" + cap + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const char* const expected[] = {
        "Data (3 bytes)\n    Data: 41540d\n    Length: 3\n    Text: AT\\x0d\n",
        "Data (4 bytes)\n    Data: 41540d0a\n    Length: 4\n    Text: AT\\x0d\\x0a\n",
        // a byte that is not text: no text item
        "Data (1 byte)\n    Data: ff\n    Length: 1\n\n",
    };
    for (const char* e : expected)
        EXPECT_NE(r.out.find(e), std::string::npos) << e << "\n" << r.out;

    // A data source of one byte in the hex dump.
    RunResult one = run_btdissect("-x -r '" + make_capture("linktype 187\nraw 04\n") + "'");
    EXPECT_NE(one.out.find("Frame (1 byte):\n0000  04 "), std::string::npos) << one.out;
}

TEST(FirstUsePayload, ValueStatisticsOfProtocolsBytesAndColumns)
{
    std::string cap = make_capture(kPayloads);
    const struct {
        const char* table;
        const char* row; // a line the table holds
    } cases[] = {
        {"values,btrfcomm", "      1   50.00%  0bef0741540d9a    Bluetooth RFCOMM Packet: UIH, DLCI = 2"},
        {"values,data.data", "      1   50.00%  41540d0a  41540d0a"},
        {"values,col.protocol", "      2  100.00%  RFCOMM"},
        {"values,col.info", "      1   50.00%  <- UIH, DLCI = 2"},
    };
    for (const auto& c : cases) {
        RunResult r = run_btdissect(std::string("-q -Y btrfcomm -z ") + c.table + " -r '" + cap + "'");
        ASSERT_EQ(r.status, 0) << c.table << ": " << r.err;
        EXPECT_NE(r.out.find(std::string(c.row) + "\n"), std::string::npos) << c.table << "\n" << r.out;
    }
}

TEST(FirstUseDamage, DamagedRecordStopsAfterTheFramesBeforeIt)
{
    std::string evt = raw("04 0e 04 01 03 0c 00");
    const struct {
        const char* name;
        std::string file;
        size_t frames;
        const char* says;
    } cases[] = {
        {"included beyond original",
         put_file("incl.log", btsnoop_h4({{7, 7, 3, evt}, {7, 7, 3, evt}, {3, 7, 3, evt}, {7, 7, 3, evt}})), 2,
         "damaged at record 3: 7 included bytes, more than its original length of 3"},
        {"sound", put_file("sound.log", btsnoop_h4({{7, 7, 3, evt}, {9, 7, 3, evt}})), 2, nullptr},
    };
    for (const auto& c : cases) {
        for (const char* mode : {"", "-V ", "-T json "}) {
            RunResult r = run_btdissect(std::string(mode) + "-r '" + c.file + "'");
            std::string args = std::string(c.name) + " " + mode;
            if (c.says) {
                EXPECT_EQ(r.status, 2) << args;
                ASSERT_EQ(split_lines(r.err).size(), 1u) << args << r.err;
                EXPECT_NE(r.err.find(c.says), std::string::npos) << args << r.err;
                EXPECT_NE(r.err.find(c.file), std::string::npos) << args << r.err;
            } else {
                EXPECT_EQ(r.status, 0) << args << r.err;
                EXPECT_EQ(r.err, "") << args;
            }
            RunResult s = run_btdissect("-T fields -e frame.number -r '" + c.file + "'");
            EXPECT_EQ(split_lines(s.out).size(), c.frames) << args;
        }
    }
    // A pcap record with more captured bytes than it had on the wire.
    std::string pcap = std::string("\xd4\xc3\xb2\xa1\x02\x00\x04\x00", 8) + std::string(8, '\0') +
                       std::string("\xff\xff\x00\x00\xbb\x00\x00\x00", 8);
    auto rec = [](uint32_t incl, uint32_t orig, const std::string& b) {
        auto le = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        return le(1) + le(0) + le(incl) + le(orig) + b;
    };
    pcap += rec(7, 7, evt) + rec(7, 2, evt);
    std::string file = put_file("caplen.pcap", pcap);
    RunResult r = run_btdissect("-r '" + file + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(split_lines(r.out).size(), 1u) << r.out;
    EXPECT_NE(r.err.find("damaged at record 2: 7 captured bytes"), std::string::npos) << r.err;
}

TEST(FirstUseDamage, PluginFolderThatGivesNoDecoders)
{
    std::string empty = temp_dir() + "/no-plugins";
    ::mkdir(empty.c_str(), 0755);
    std::string cap = make_capture("in evt 0e 04 01 03 0c 00\n");
    const struct {
        std::string dir;
        const char* says;
    } cases[] = {
        {empty, "holds no decoders"},
        {temp_dir() + "/absent-folder", "cannot be read (No such file or directory)"},
    };
    for (const auto& c : cases) {
        RunResult r = run_btdissect("--plugin-dir '" + c.dir + "' -r '" + cap + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(split_lines(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.dir), std::string::npos) << r.err;
    }
}

TEST(FirstUseDirection, H4WithoutDirectionWordTakesItFromThePacketType)
{
    const struct {
        const char* frame;
        const char* arrow;
        const char* direction;
    } cases[] = {
        {"out cmd 03 0c 00", "<- ", "Outgoing"},
        {"in cmd 03 0c 00", "<- ", "Outgoing"}, // a command is always sent
        {"out evt 0e 04 01 03 0c 00", "-> ", "Incomming"},
        {"out acl 2a 20 04 00 00 00 41 00", "-> ", "Incomming"},
        {"out sco 2a 00 01 00", "", "Incomming"},
    };
    for (const auto& c : cases) {
        std::string cap = make_capture(std::string("linktype 187\n") + c.frame + "\n");
        RunResult r = run_btdissect("-V -r '" + cap + "'");
        ASSERT_EQ(r.status, 0) << c.frame << ": " << r.err;
        EXPECT_NE(r.out.find(std::string("= Direction: ") + c.direction), std::string::npos) << c.frame << "\n"
                                                                                             << r.out;
        if (*c.arrow) {
            EXPECT_NE(split_lines(r.out)[0].find(c.arrow), std::string::npos) << c.frame << "\n" << r.out;
        }
    }
}

TEST(FirstUseMessages, StatusAndOneLine)
{
    std::string cap = make_capture("in evt 0e 04 01 03 0c 00\n");
    const struct {
        std::string args;
        std::string env;
        int status;
        std::string says;
    } cases[] = {
        {"-r '" + cap + "' -w '" + cap + "'", "", 2, "would overwrite the capture being read"},
        {"-T fields -e btl2cap.pms -r '" + cap + "'", "", 1, "did you mean \"btl2cap.psm\"?"},
        {"-q -z values,btl2cap.pms -r '" + cap + "'", "", 1, "did you mean \"btl2cap.psm\"?"},
        {"'" + cap + "'", "", 1, "did you mean -r " + cap + "?"},
        {"-Y bthci_evt -Y bthci_cmd -r '" + cap + "'", "", 1, "-Y given twice"},
        {"-V -r '" + cap + "'", "BTD_WORKERS=many", 1, "BTD_WORKERS=many is not a number from 1 to"},
        {"-V -r '" + cap + "'", "BTD_WORKERS=0", 1, "BTD_WORKERS=0 is not a number"},
        {"-V -r '" + cap + "'", "BTD_WORKER_RUN=-3", 1, "BTD_WORKER_RUN=-3 is not a number"},
    };
    for (const auto& c : cases) {
        // A variable is set for the program alone.
        std::string var = c.env.substr(0, c.env.find('='));
        if (!c.env.empty())
            ::setenv(var.c_str(), c.env.substr(var.size() + 1).c_str(), 1);
        RunResult r = run_btdissect(c.args);
        if (!c.env.empty())
            ::unsetenv(var.c_str());
        EXPECT_EQ(r.status, c.status) << c.env << " " << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.err.rfind("btdissect: ", 0), 0u) << r.err;
    }
    EXPECT_EQ(split_lines(run_btdissect("-r '" + cap + "' -w '" + cap + "'").err).size(), 1u);
}

namespace {

// One frame of -V output: its summary line without number and time, and its
// tree without the frame item (which holds the number and time).
struct Shown {
    std::string summary;
    std::string tree;
};

// The number and the rest of a summary line ("   12     0.001000 REST"):
// false for any other line.
bool summary_line(const std::string& l, uint32_t& number, std::string& rest)
{
    auto digits = [&](size_t& at) {
        size_t from = at;
        while (at < l.size() && std::isdigit(static_cast<unsigned char>(l[at])))
            ++at;
        return at - from;
    };
    size_t at = l.find_first_not_of(' ');
    if (at == std::string::npos)
        return false;
    size_t from = at;
    if (digits(at) == 0 || at >= l.size() || l[at] != ' ')
        return false;
    number = uint32_t(std::stoul(l.substr(from, at - from)));
    at = l.find_first_not_of(' ', at);
    if (at == std::string::npos)
        return false;
    if (l[at] == '-')
        ++at;
    if (digits(at) == 0 || at >= l.size() || l[at++] != '.' || digits(at) != 6 || at >= l.size() || l[at] != ' ')
        return false;
    rest = l.substr(at + 1);
    return true;
}

// The frames of -V output by frame number.
std::map<uint32_t, Shown> frames_shown(const std::string& out)
{
    std::map<uint32_t, Shown> frames;
    Shown* at = nullptr;
    bool in_frame_item = false;
    for (const std::string& l : split_lines(out)) {
        uint32_t number;
        std::string rest;
        if (summary_line(l, number, rest)) {
            at = &frames[number];
            at->summary = rest;
            continue;
        }
        if (!at)
            continue;
        if (l.rfind("Frame ", 0) == 0) {
            in_frame_item = true;
            continue;
        }
        if (in_frame_item && l.rfind("    ", 0) == 0)
            continue;
        in_frame_item = false;
        at->tree += l + "\n";
    }
    return frames;
}

struct RecordKey {
    int64_t ts;
    std::vector<uint8_t> bytes;
    bool operator==(const RecordKey&) const = default;
};

std::vector<RecordKey> record_keys(const std::string& path)
{
    std::vector<RecordKey> keys;
    std::string err;
    auto reader = btd::open_capture(path, err);
    if (!reader)
        return keys;
    btd::CaptureRecord cr;
    while (reader->next(cr))
        keys.push_back({cr.ts_usec, std::vector<uint8_t>(cr.data, cr.data + cr.caplen)});
    return keys;
}

// The tree with the frame numbers it names ("[from frame N]", "opened in frame: N") as the
// written capture numbers those frames; a number not written is left as it is.
std::string renumbered(std::string tree, const std::map<uint32_t, uint32_t>& written_as)
{
    for (const char* mark : {"[from frame ", "opened in frame: "}) {
        for (size_t at = tree.find(mark); at != std::string::npos; at = tree.find(mark, at)) {
            size_t from = at + std::strlen(mark), to = from;
            while (to < tree.size() && std::isdigit(static_cast<unsigned char>(tree[to])))
                ++to;
            auto w = to > from ? written_as.find(uint32_t(std::stoul(tree.substr(from, to - from)))) : written_as.end();
            std::string number = w != written_as.end() ? std::to_string(w->second) : tree.substr(from, to - from);
            tree.replace(from, to - from, number);
            at = from + number.size();
        }
    }
    return tree;
}

} // namespace

// For filters on real captures: every frame that matched decodes in the
// written capture as it did in the original (same summary, same tree), and
// the written capture is the matched frames and those they depend on, each
// once, in capture order.
TEST(FirstUseWrite, FilteredCaptureDecodesItsFramesAsTheOriginal)
{
    const struct {
        const char* capture;
        const char* filter;
    } cases[] = {
        {"linux-bluetooth-list/rfcomm_good_btsnoop.log", "btrfcomm"},
        {"AshMartian__HappyLeaf/btsnoop_hci.log", "btrfcomm"},
        {"AshMartian__HappyLeaf/btsnoop_hci.log", "btrfcomm.credits > 0 && data"},
        {"2m__a2dp-captures/motog2013-lghbs730_btsnoop_hci.log", "btrfcomm"},
        {"2m__a2dp-captures/motog2013-lghbs730_btsnoop_hci.log", "btsdp"},
        {"2m__a2dp-captures/motog2013-lghbs730_btsnoop_hci.log", "btl2cap.psm == 0x0019"},
        {"2m__a2dp-captures/motog2013-lghbs730_btsnoop_hci.log", "btacl.chandle == 0x0002 && btl2cap.cid >= 0x40"},
        {"mypopydev__BT/btsnoop_hci.log", "btrfcomm.credits"},
        {"kot-Pixel__CarplayNote/carplay_iap2_connect_btsnoop_hci.log", "btsdp || btrfcomm"},
        {"linux-bluetooth-list/mtw2.pcapng", "btrfcomm || btsdp"},
        {"linux-bluetooth-list/btmon-5.55.log", "btrfcomm || btsdp"},
        {"pfalcon__Chsmartbulb-led-bulb-speaker/btsnoop_hci.log", "data"},
    };
    size_t checked = 0;
    for (const auto& c : cases) {
        std::string path = kCaptures + "/" + c.capture;
        if (!have(path))
            continue;
        std::string label = std::string(c.capture) + " -Y '" + c.filter + "'";
        // The original as pcap, so that both are read through one link type.
        std::string orig = temp_dir() + "/orig.pcap", out = temp_dir() + "/written.pcap";
        ASSERT_EQ(run_btdissect("-q -r '" + path + "' -w '" + orig + "'").status, 0) << label;
        RunResult matched = run_btdissect("-V -r '" + orig + "' -Y '" + std::string(c.filter) + "'");
        ASSERT_EQ(matched.status, 0) << label << matched.err;
        RunResult w = run_btdissect("-q -r '" + orig + "' -Y '" + std::string(c.filter) + "' -w '" + out + "'");
        ASSERT_EQ(w.status, 0) << label << w.err;
        RunResult back = run_btdissect("-V -r '" + out + "'");
        ASSERT_EQ(back.status, 0) << label << back.err;
        EXPECT_EQ(back.err.find("without start"), std::string::npos) << label;

        // Where each written frame was in the original: in order, each once.
        auto all = record_keys(orig), written = record_keys(out);
        std::map<uint32_t, uint32_t> written_as; // original number -> written number
        size_t at = 0;
        for (size_t i = 0; i < written.size(); ++i) {
            while (at < all.size() && !(all[at] == written[i]))
                ++at;
            ASSERT_LT(at, all.size()) << label << ": written frame " << i + 1 << " is not in the original, in order";
            written_as[uint32_t(at + 1)] = uint32_t(i + 1);
            ++at;
        }
        auto want = frames_shown(matched.out), got = frames_shown(back.out);
        ASSERT_FALSE(want.empty()) << label;
        EXPECT_LT(written.size(), all.size()) << label;
        for (const auto& [number, shown] : want) {
            auto w_at = written_as.find(number);
            ASSERT_NE(w_at, written_as.end()) << label << ": frame " << number << " was not written";
            const Shown& g = got[w_at->second];
            EXPECT_EQ(g.summary, shown.summary) << label << ": frame " << number;
            EXPECT_EQ(g.tree, renumbered(shown.tree, written_as)) << label << ": frame " << number;
        }
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "no real captures in " << kCaptures;
}

// Hand-made: the end of a fragmented frame pulls in its start, an RFCOMM
// frame the signalling of its channel and the PN that set its credits.
TEST(FirstUseWrite, DependenciesOfHandMadeFrames)
{
    const char* const frames =
        "in acl 2a 20 0c 00 08 00 01 00 02 01 04 00 03 00 40 00\n"             // 1 connection request, PSM 3
        "out acl 2a 20 10 00 0c 00 01 00 03 01 08 00 50 00 40 00 00 00 00 00\n" // 2 response
        "in evt 0e 04 01 03 0c 00\n"                                            // 3 unrelated
        "in acl 2a 20 0a 00 0e 00 50 00 03 ef 15 83 11 02\n"                    // 4 PN offering credits: start
        "in acl 2a 10 08 00 f0 07 00 7f 00 00 07 70\n"                          // 5 its continuation
        "out acl 2a 20 12 00 0e 00 40 00 01 ef 15 81 11 02 e0 07 00 7f 00 00 07 aa\n" // 6 PN accepting them
        "in evt 0e 04 01 03 0c 00\n"                                            // 7 unrelated
        "out acl 2a 20 0a 00 06 00 40 00 0b ff 03 05 41 9a\n"                   // 8 UIH with credits
        "in evt 0e 04 01 03 0c 00\n";                                           // 9 unrelated
    std::string cap = make_capture(frames);
    std::string out = temp_dir() + "/deps.pcap";
    auto all = record_keys(cap);
    const struct {
        std::string args; // how the capture is read and written
        bool from_stdin, to_stdout;
    } ways[] = {
        {"-r '" + cap + "' -w '" + out + "'", false, false},
        {"-2 -r '" + cap + "' -w '" + out + "'", false, false},
        {"-r - -w '" + out + "'", true, false},
        {"-r '" + cap + "' -w -", false, true},
    };
    std::ifstream in(cap, std::ios::binary);
    const std::string cap_bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& way : ways) {
        ::unlink(out.c_str());
        RunResult w = run_btdissect("-q -Y btrfcomm.credits " + way.args, way.from_stdin ? cap_bytes : "");
        ASSERT_EQ(w.status, 0) << way.args << ": " << w.err;
        if (way.to_stdout)
            out = put_file("deps.pcap", w.out);
        auto written = record_keys(out);
        std::vector<size_t> numbers;
        for (const auto& k : written)
            for (size_t i = 0; i < all.size(); ++i)
                if (all[i] == k)
                    numbers.push_back(i + 1);
        EXPECT_EQ(numbers, (std::vector<size_t>{1, 2, 4, 5, 6, 8})) << way.args;
        RunResult back = run_btdissect("-T fields -e frame.number -e btrfcomm.credits -r '" + out + "'");
        EXPECT_NE(back.out.find("6\t5\n"), std::string::npos) << way.args << "\n" << back.out;
    }

    // Without a filter every frame is written, as read.
    RunResult all_w = run_btdissect("-q -r '" + cap + "' -w '" + out + "'");
    ASSERT_EQ(all_w.status, 0);
    EXPECT_EQ(record_keys(out).size(), all.size());
}

// A PPP frame carried in two RFCOMM frames: the frame that ends it needs the
// one that began it (and the channel's set-up), not the frames around them.
TEST(FirstUseWrite, APppFrameNeedsTheRfcommFramesThatBeganIt)
{
    const char* const frames =
        "in acl 2a 20 0c 00 08 00 01 00 02 01 04 00 03 00 40 00\n"             // 1 connection request, PSM 3
        "out acl 2a 20 10 00 0c 00 01 00 03 01 08 00 50 00 40 00 00 00 00 00\n" // 2 response
        "in evt 0e 04 01 03 0c 00\n"                                            // 3 unrelated
        "in acl 2a 20 0a 00 06 00 50 00 0b ef 05 7e 41 aa\n"                    // 4 UIH: a flag, then 41
        "in evt 0e 04 01 03 0c 00\n"                                            // 5 unrelated
        "out acl 2a 20 0a 00 06 00 40 00 09 ef 05 7e 43 aa\n"                   // 6 the other direction's stream
        "in acl 2a 20 0a 00 06 00 50 00 0b ef 05 42 7e aa\n"                    // 7 42 and the flag: PPP frame 41 42
        "in evt 0e 04 01 03 0c 00\n";                                           // 8 unrelated
    std::string cap = make_capture(frames);
    auto all = record_keys(cap);
    std::string out = temp_dir() + "/ppp.pcap";
    RunResult w = run_btdissect("-q -r '" + cap + "' -Y 'frame.number == 7' -w '" + out + "'");
    ASSERT_EQ(w.status, 0) << w.err;
    std::vector<size_t> numbers;
    for (const auto& k : record_keys(out))
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == k)
                numbers.push_back(i + 1);
    EXPECT_EQ(numbers, (std::vector<size_t>{1, 2, 4, 7}));
    RunResult before = run_btdissect("-V -r '" + cap + "' -Y 'frame.number == 7'");
    RunResult after = run_btdissect("-V -r '" + out + "' -Y 'frame.number == 4'");
    auto want = frames_shown(before.out), got = frames_shown(after.out);
    ASSERT_EQ(want.size(), 1u);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(want.begin()->second.tree.find("PPP In HDLC-Like Framing, protocol 0x0041"), std::string::npos)
        << want.begin()->second.tree;
    EXPECT_EQ(got.begin()->second.tree, want.begin()->second.tree);
}

// ACL fragments: the end of a frame needs its own start (not one it
// replaced), and a fragment after one that gave the frame up needs that one.
TEST(FirstUseWrite, FragmentsAFrameNeeds)
{
    const char* const frames = "in acl 2a 20 06 00 06 00 41 00 01 02\n" // 1 start, given up by 2
                               "in acl 2a 20 06 00 04 00 41 00 aa bb\n" // 2 start
                               "in evt 0e 04 01 03 0c 00\n"             // 3
                               "in acl 2a 10 02 00 cc dd\n"             // 4 end of 2's frame
                               "in acl 2a 20 06 00 04 00 41 00 11 22\n" // 5 start
                               "in acl 2a 10 04 00 33 44 55 66\n"       // 6 too long: given up
                               "in acl 2a 10 02 00 77 88\n";            // 7 a continuation without start
    std::string cap = make_capture(frames);
    auto all = record_keys(cap);
    const struct {
        const char* filter;
        std::vector<size_t> written;
    } cases[] = {
        {"btl2cap", {2, 4}},
        {"frame.number == 7", {5, 6, 7}},
    };
    for (const auto& c : cases) {
        std::string out = temp_dir() + "/frag.pcap";
        RunResult w = run_btdissect("-q -r '" + cap + "' -Y '" + c.filter + "' -w '" + out + "'");
        ASSERT_EQ(w.status, 0) << c.filter << ": " << w.err;
        std::vector<size_t> numbers;
        for (const auto& k : record_keys(out))
            for (size_t i = 0; i < all.size(); ++i)
                if (all[i] == k)
                    numbers.push_back(i + 1);
        EXPECT_EQ(numbers, c.written) << c.filter;
        // The last frame written shows what it showed in the original.
        RunResult before = run_btdissect("-V -r '" + cap + "' -Y 'frame.number == " + std::to_string(c.written.back()) + "'");
        RunResult after = run_btdissect("-V -r '" + out + "' -Y 'frame.number == " + std::to_string(c.written.size()) + "'");
        auto want = frames_shown(before.out), got = frames_shown(after.out);
        ASSERT_EQ(want.size(), 1u);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got.begin()->second.tree, want.begin()->second.tree) << c.filter;
        EXPECT_EQ(got.begin()->second.summary, want.begin()->second.summary) << c.filter;
    }
}
