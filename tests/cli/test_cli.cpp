// The btdissect program: options, exit statuses and messages, link types,
// two passes, plug-in loading, JSON, and real captures recorded by others.
#include "tests/support/harness.h"

#include "output/json_check.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace btd::test;

namespace {

// The JSON tests and the two-pass tests share this capture. The two-pass test needs it to hold
// more than ten frames.
const std::string kExample = std::string(BTD_SOURCE_DIR) + "/examples/bluetooth-session.pcap";

// Splitting with getline means a final newline adds no empty element, so size() equals the number
// of lines printed: "a\nb\n" gives 2 and an empty string gives 0. The tests below rely on this to
// count frames and messages.
std::vector<std::string> lines(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string l;
    while (std::getline(in, l))
        out.push_back(l);
    return out;
}

std::string write_file(const std::string& name, const std::string& bytes)
{
    std::string path = temp_dir() + "/" + name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to the program under test. Binary mode keeps the bytes exact,
    // zero bytes included.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string read_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string be32(uint32_t v)
{
    // Each cast keeps the low eight bits of its shifted value, and the braces build a string of
    // exactly four chars, so zero bytes survive: 1001 becomes 00 00 03 e9.
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string be64(uint64_t v)
{
    return be32(uint32_t(v >> 32)) + be32(uint32_t(v));
}

// A btsnoop file of one datalink, written by hand: records of (flags, bytes).
std::string btsnoop(uint32_t datalink, const std::vector<std::pair<uint32_t, std::string>>& records)
{
    // The explicit length 8 keeps the zero byte that ends the magic; a plain C string would stop
    // before it. Version 1 and the datalink follow, making a 16-byte file header.
    std::string f = std::string("btsnoop\0", 8) + be32(1) + be32(datalink);
    uint64_t ts = 0x00E03AB44A676000ULL + 1700000000ULL * 1000000ULL;
    for (const auto& [flags, bytes] : records) {
        // The 24-byte record header holds the original length, captured length, flags, drop count
        // and timestamp, in that order. Both lengths are the same, so no record counts as
        // truncated.
        f += be32(uint32_t(bytes.size())) + be32(uint32_t(bytes.size())) + be32(flags) + be32(0) + be64(ts);
        f += bytes;
        // btsnoop times are in microseconds, so records lie one millisecond apart and stay in
        // rising order.
        ts += 1000;
    }
    return f;
}

std::string bytes_of(const char* hex_text)
{
    auto v = hex(hex_text);
    return std::string(v.begin(), v.end());
}

bool valid_json(const std::string& s)
{
    return btd::JsonCheck(s).valid();
}

} // namespace

// Status 1 stands for a mistake on the command line and status 2 for a capture that cannot be
// read. In both cases the message has to name the argument or path at fault.
TEST(CliErrors, ExitStatusAndOneLineMessage)
{
    // This file exists and can be opened, so the failure has to come from its content, unlike the
    // missing path in the first case.
    std::string not_capture = write_file("notes.txt", "this is not a capture file at all\n");
    struct Case {
        std::string args;
        int status;
        std::string message_part;
    };
    // The file x is never created here, yet those cases expect status 1 and not 2: a bad option
    // has to be reported before a missing input file is.
    const Case cases[] = {
        {"-r /nonexistent/capture.pcap", 2, "/nonexistent/capture.pcap"},
        {"-r '" + not_capture + "'", 2, not_capture},
        {"-r", 1, "-r"},
        {"--frobnicate -r x", 1, "--frobnicate"},
        {"-T xml -r x", 1, "xml"},
        {"-c zero -r x", 1, "-c"},
        {"-G everything", 1, "everything"},
        {"-V", 1, "-r FILE"},
        {"-T fields -r x", 1, "-e"},
    };
    for (const auto& c : cases) {
        RunResult r = run_btdissect(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message_part), std::string::npos) << c.args << ": " << r.err;
        // rfind with position 0 can match only at the very start, so this is a prefix test: the
        // message has to begin with the program's name.
        EXPECT_EQ(r.err.rfind("btdissect: ", 0), 0u) << r.err;
        // Only read failures are held to a single line; a usage error may print more.
        if (c.status == 2) {
            EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
        }
    }
}

TEST(CliErrors, CutShortCaptureWritesTheFramesBeforeTheDamage)
{
    std::string good = make_capture("out cmd 03 0c 00\nin evt 0e 04 01 03 0c 00\nin evt 0e 04 01 03 0c 00\n");
    std::string bytes = read_file(good);
    // The last event makes a 21-byte frame, as SummaryLineColumns shows, so dropping 5 bytes cuts
    // into that frame's data and leaves the two records before it whole.
    std::string cut = write_file("cut.pcap", bytes.substr(0, bytes.size() - 5));
    RunResult r = run_btdissect("-r '" + cut + "'");
    // Failure status and useful output go together: the two whole frames are still printed, and
    // the single error line names the damaged file.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lines(r.out).size(), 2u) << r.out;
    ASSERT_EQ(lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find(cut), std::string::npos);
}

TEST(CliOptions, HelpCountAndStandardInput)
{
    RunResult h = run_btdissect("-h");
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.out.find("-r FILE"), std::string::npos);

    // Three packets, so that the limit of 2 below really leaves one out.
    std::string cap = make_capture("out cmd 03 0c 00\nin evt 0e 04 01 03 0c 00\nout cmd 01 04 05 33 8b 9e 08 00\n");
    RunResult all = run_btdissect("-r '" + cap + "'");
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(lines(all.out).size(), 3u);
    RunResult two = run_btdissect("-c 2 -r '" + cap + "'");
    EXPECT_EQ(lines(two.out).size(), 2u);
    // The second argument is fed to the program as standard input, and "-r -" reads the capture
    // from there. Equal output shows that the result does not depend on where the bytes came from.
    RunResult in = run_btdissect("-r -", read_file(cap));
    EXPECT_EQ(in.status, 0) << in.err;
    EXPECT_EQ(in.out, all.out);
}

TEST(CliOutput, SummaryLineColumns)
{
    std::string cap = make_capture("@0 out cmd 03 0c 00\n@1.5 in evt 0e 04 01 03 0c 00\n");
    RunResult r = run_btdissect("-r '" + cap + "'");
    auto l = lines(r.out);
    ASSERT_EQ(l.size(), 2u);
    // Extraction with >> skips runs of blanks, so the test fixes the order and values of the
    // columns but not their padding. The info text contains spaces itself and is searched for in
    // the whole line instead.
    std::istringstream second(l[1]);
    std::string num, time, proto, len;
    second >> num >> time >> proto >> len;
    EXPECT_EQ(num, "2");
    EXPECT_EQ(time, "1.500000");
    EXPECT_EQ(proto, "EVENT");
    // The length covers the whole frame: 14 bytes of Ethernet header, 1 byte of packet type and
    // the 6 event bytes make 21.
    EXPECT_EQ(len, "21");
    EXPECT_NE(l[1].find("-> "), std::string::npos);
}

TEST(CliOutput, JsonAndNdjsonAreValid)
{
    std::string cap = make_capture("out cmd 03 0c 00\nin evt 0e 04 01 03 0c 00\nin acl 2a 20 03 00 01 02 03\n");
    RunResult j = run_btdissect("-T json -x -r '" + cap + "'");
    EXPECT_EQ(j.status, 0);
    EXPECT_TRUE(valid_json(j.out)) << j.out;
    EXPECT_NE(j.out.find("\"bytes\":\""), std::string::npos);
    RunResult n = run_btdissect("-T ndjson -r '" + cap + "'");
    // In ndjson each line has to be a valid document by itself, one per frame, whereas the json
    // output above is checked as one text.
    auto l = lines(n.out);
    ASSERT_EQ(l.size(), 3u);
    for (const auto& line : l)
        EXPECT_TRUE(valid_json(line)) << line;
    RunResult example = run_btdissect("-T json -x -r '" + kExample + "'");
    EXPECT_EQ(example.status, 0) << example.err;
    EXPECT_TRUE(valid_json(example.out));
    // A description with no packet line covers the case of zero frames, where the output still has
    // to be valid JSON.
    RunResult empty = run_btdissect("-T json -c 1 -r '" + make_capture("# nothing\n") + "'");
    EXPECT_TRUE(valid_json(empty.out)) << empty.out;
}

TEST(CliOutput, HexDumpOfEachSource)
{
    std::string cap = make_capture("in evt 0e 04 01 03 0c 00\n");
    RunResult r = run_btdissect("-x -r '" + cap + "'");
    // A row holds 16 bytes with a wider gap after the eighth. The 21-byte frame therefore fills
    // row 0000 and leaves five bytes for row 0010, checked next.
    EXPECT_NE(r.out.find("Frame (21 bytes):\n0000  00 11 22 33 44 55 66 77  88 99 aa bb b1 23 04 0e  "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("0010  04 01 03 0c 00"), std::string::npos) << r.out;
}

TEST(CliLinkTypes, EachLinkTypeReachesTheHciDecoders)
{
    struct Case {
        const char* name;
        std::string file;
        const char* protocol;
    };
    // The same event is wrapped in every container below, so a difference in the result can only
    // come from the link layer.
    std::string evt = "0e 04 01 03 0c 00";
    // An H1 record has no packet type byte, so the type comes from the record flags: 3 has bit 0
    // set for received and bit 1 set for command or event. In the monitor format the low 16 bits
    // of the flags are an opcode instead, where 3 means event. The raw pcap line spells out the
    // same thing as index 00 00 and opcode 00 03.
    const Case cases[] = {
        {"ethernet", make_capture("in evt " + evt + "\n"), "EVENT"},
        {"h4 with direction", make_capture("linktype 201\nin evt " + evt + "\n"), "EVENT"},
        {"h4", make_capture("linktype 187\nin evt " + evt + "\n"), "EVENT"},
        {"btsnoop h4", make_capture("format btsnoop\nin evt " + evt + "\n"), "EVENT"},
        {"btsnoop h1", write_file("h1.log", btsnoop(1001, {{3, bytes_of("0e 04 01 03 0c 00")}})), "EVENT"},
        {"btsnoop monitor", write_file("mon.log", btsnoop(2001, {{3, bytes_of("0e 04 01 03 0c 00")}})), "EVENT"},
        {"pcap monitor", make_capture("linktype 254\nraw 00 00 00 03 " + evt + "\n"), "EVENT"},
    };
    for (const auto& c : cases) {
        RunResult r = run_btdissect("-T ndjson -r '" + c.file + "'");
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_NE(r.out.find(std::string("\"protocol\":\"") + c.protocol + "\""), std::string::npos)
            << c.name << ": " << r.out;
        // Link type 187 carries no direction, so for that case the arrow has to follow from the
        // packet being an event.
        EXPECT_NE(r.out.find("\"info\":\"-> "), std::string::npos) << c.name << ": incoming";
        EXPECT_NE(r.out.find("\"field\":\"bthci\""), std::string::npos) << c.name;
    }
}

TEST(CliLinkTypes, DirectionOfSentPackets)
{
    struct Case {
        const char* name;
        std::string file;
    };
    // Flags 2 mean a sent command in both hand-written files: for H1, bit 0 is clear for sent and
    // bit 1 is set for command or event; for the monitor format, opcode 2 is a command. Plain H4
    // is left out, as it records no direction.
    const Case cases[] = {
        {"h4 with direction", make_capture("linktype 201\nout cmd 03 0c 00\n")},
        {"btsnoop h4", make_capture("format btsnoop\nout cmd 03 0c 00\n")},
        {"btsnoop h1", write_file("h1out.log", btsnoop(1001, {{2, bytes_of("03 0c 00")}}))},
        {"btsnoop monitor", write_file("monout.log", btsnoop(2001, {{2, bytes_of("03 0c 00")}}))},
    };
    for (const auto& c : cases) {
        RunResult r = run_btdissect("-T ndjson -r '" + c.file + "'");
        EXPECT_NE(r.out.find("\"protocol\":\"CMD\""), std::string::npos) << c.name << ": " << r.out;
        EXPECT_NE(r.out.find("\"info\":\"<- "), std::string::npos) << c.name << ": outgoing";
        EXPECT_NE(r.out.find("{\"name\":\"HCI\""), std::string::npos) << c.name;
    }
}

TEST(CliLinkTypes, MonitorNotesAndUnknownLinkTypes)
{
    // A system note on controller index 0xffff and a new-index record on index 1.
    std::string f = write_file("notes.log", btsnoop(2001, {{0xFFFF000C, "Bluetooth daemon 5.55"},
                                                            {0x00010000, bytes_of("00 01 02 03 04 05 06 68 63 69 30 00")}}));
    RunResult r = run_btdissect("-r '" + f + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    // The monitor flags hold the controller index in the upper 16 bits and the opcode in the lower
    // 16. So 0xFFFF000C is index 0xffff with opcode 12, and 0x00010000 is index 1 with opcode 0.
    auto l = lines(r.out);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_NE(l[0].find("MONITOR"), std::string::npos);
    EXPECT_NE(l[0].find("System Note: Bluetooth daemon 5.55"), std::string::npos) << l[0];
    EXPECT_NE(l[1].find("New Index (index 1)"), std::string::npos) << l[1];

    std::string odd = make_capture("linktype 147\nraw 01 02 03\nraw 04 05\n");
    RunResult u = run_btdissect("-V -r '" + odd + "'");
    // An unknown link type is not a failure: its frames are shown as plain data, and two such
    // frames still give only one line on standard error.
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(lines(u.err).size(), 1u) << "the link type is named once: " << u.err;
    EXPECT_NE(u.err.find("147"), std::string::npos);
    EXPECT_NE(u.out.find("Data (3 bytes)"), std::string::npos);
}

TEST(CliTwoPass, SameColumnsAndStatusAndTrees)
{
    RunResult one = run_btdissect("-T ndjson -r '" + kExample + "'");
    RunResult two = run_btdissect("-2 -T ndjson -r '" + kExample + "'");
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(two.status, 0) << two.err;
    auto a = lines(one.out), b = lines(two.out);
    // The loop indexes both lists with the same i, so unequal sizes have to end the test here.
    ASSERT_EQ(a.size(), b.size());
    // Guards against a pass that proves nothing because hardly any frames were compared.
    ASSERT_GT(a.size(), 10u);
    for (size_t i = 0; i < a.size(); ++i) {
        // Everything but the tree comes from the first pass.
        auto head = [](const std::string& s) { return s.substr(0, s.find(",\"sources\":")); };
        // On a line without a sources part, find returns npos and substr keeps the whole line, so
        // the comparison becomes stricter and not weaker.
        EXPECT_EQ(head(a[i]), head(b[i])) << "frame " << i + 1;
        // Frames with status ok have to match in full, tree included. For the others only the part
        // before the tree is compared, so a second pass may show a different tree there.
        if (a[i].find("\"status\":\"ok\"") != std::string::npos) {
            EXPECT_EQ(a[i], b[i]) << "frame " << i + 1;
        }
    }
    EXPECT_EQ(run_btdissect("-2 -r '" + kExample + "'").out, run_btdissect("-r '" + kExample + "'").out);
}

TEST(CliPlugins, SecondPluginJoinsAndBrokenOnesAreSkipped)
{
    std::string dir = temp_dir();
    std::string bin = BTD_BINARY_DIR;
    // Searching for the last '/' and keeping it gives "/bluetooth.so", which is appended to dir as
    // the link's name. The program then sees one directory holding plug-ins from two build
    // locations.
    for (const std::string& so : {bin + "/plugins/bluetooth.so", bin + "/test-plugins/second_plugin.so",
                                  bin + "/test-plugins/no_entry_points.so"})
        ASSERT_EQ(symlink(so.c_str(), (dir + so.substr(so.rfind('/'))).c_str()), 0) << so;
    write_file("garbage.so", "not an ELF file");
    RunResult r = run_btdissect("--plugin-dir '" + dir + "' -G plugins");
    EXPECT_EQ(r.status, 0);
    // The exact comparison shows both that the two good plug-ins are listed and that the broken
    // files add no line, while the status stays 0.
    EXPECT_EQ(r.out, "bluetooth.so\t1.0.0\nsecond_plugin.so\t0.1.0\n");
    EXPECT_NE(r.err.find("no_entry_points.so"), std::string::npos) << r.err;

    RunResult p = run_btdissect("--plugin-dir '" + dir + "' -G protocols");
    EXPECT_NE(p.out.find("P\tSecond Test Protocol\tSECOND\tsecond\n"), std::string::npos);
    EXPECT_NE(p.out.find("P\tBluetooth HCI Packet\tHCI\tbthci\n"), std::string::npos);

    // Connectionless L2CAP frame to PSM 0x1001, which only the second plug-in serves.
    std::string cap = make_capture("in acl 2a 20 09 00 05 00 02 00 01 10 ab cd ef\n");
    // The lengths in this frame nest: the ACL length 9 is a 4-byte L2CAP header plus 5, and those
    // 5 are the PSM 01 10, read as 0x1001, plus the payload ab cd ef. The first payload byte is
    // what the second plug-in has to show.
    RunResult d = run_btdissect("-V --plugin-dir '" + dir + "' -r '" + cap + "'");
    if (d.out.find("L2CAP") != std::string::npos) {
        EXPECT_NE(d.out.find("First Byte: 0xab"), std::string::npos) << d.out;
    }

    // Without --plugin-dir only the Bluetooth plug-in is listed, so the directory used above does
    // not carry over to another run.
    RunResult env = run_btdissect("-G plugins", "");
    EXPECT_EQ(env.out, "bluetooth.so\t1.0.0\n");
}

TEST(CliRegistry, FieldsListing)
{
    RunResult r = run_btdissect("-G fields");
    EXPECT_EQ(r.status, 0);
    // The listing is tab-separated, and the newline in the expected text fixes the description as
    // the last column.
    EXPECT_NE(r.out.find("F\tType\tquarn.type\tFT_UINT8\tbthci\tHCI Packet Type\n"), std::string::npos);
    EXPECT_NE(r.out.find("F\tDirection\tquarn.dir\tFT_UINT8\tbthci\tHCI Packet Direction\n"), std::string::npos);
}

TEST(CliRealCaptures, EveryRecordBecomesAFrame)
{
    struct Case {
        const char* file;
        size_t records;
    };
    // Each count is the number of records in the capture; a dropped or split record changes the
    // number of output lines.
    const Case cases[] = {
        {"2m__a2dp-captures/motog2013-lghbs730_btsnoop_hci.log", 3674},
        {"AshMartian__HappyLeaf/btsnoop_hci.log", 30378},
        {"kot-Pixel__CarplayNote/carplay_iap2_connect_btsnoop_hci.log", 741},
        {"pfalcon__Chsmartbulb-led-bulb-speaker/btsnoop_hci.log", 699},
        {"mypopydev__BT/btsnoop_hci.log", 11944},
        {"jasondoyle__Google-Nest-Cam-Bug-Disclosures/btsnoop_hci.pcap", 1545},
        {"linux-bluetooth-list/btmon-5.55.log", 1239},
        {"linux-bluetooth-list/rfcomm_good_btsnoop.log", 72},
        {"linux-bluetooth-list/btmon_python_server.btsnoop", 128},
        {"linux-bluetooth-list/pqp.trace", 123},
        {"linux-bluetooth-list/mtw2.pcapng", 266},
    };
    // The captures are optional: where their directory is absent, the test is skipped and does not
    // fail.
    struct stat st;
    if (stat(BTD_CAPTURES_DIR, &st) != 0)
        GTEST_SKIP() << "no real captures at " << BTD_CAPTURES_DIR;
    for (const auto& c : cases) {
        std::string path = std::string(BTD_CAPTURES_DIR) + "/" + c.file;
        // Fields output gives one line per frame, so counting lines counts frames.
        RunResult r = run_btdissect("-T fields -e frame.number -e col.protocol -r '" + path + "'");
        EXPECT_EQ(r.status, 0) << c.file << ": " << r.err;
        EXPECT_EQ(lines(r.out).size(), c.records) << c.file;
        // The limit bounds the cost of printing full trees: the capture of 30378 records stops at
        // 2000, while one of 741 is printed whole. Only the exit status is checked here.
        RunResult tree = run_btdissect("-V -c 2000 -r '" + path + "'");
        EXPECT_EQ(tree.status, 0) << c.file << ": " << tree.err;
    }
}

// A device address is sent least significant byte first and written most
// significant byte first everywhere it leaves the program; an Ethernet
// address stays in the order it is sent.
TEST(CliOutput, DeviceAddressesMostSignificantByteFirst)
{
    // Read BD ADDR completes with 20:14:12:09:18:bd; Create Connection to 00:1a:7d:da:71:13.
    std::string cap = make_capture("in evt 0e 0a 01 09 10 00 bd 18 09 12 14 20\n"
                                   "out cmd 05 04 0d 13 71 da 7d 1a 00 18 cc 01 00 00 00 01\n");
    struct Case {
        const char* args;
        const char* want;
    };
    // In the fields case a frame without a field leaves its column empty but keeps the tab, hence
    // "address, tab" and then "tab, address". The filter with the bytes in sent order has to match
    // nothing and still exit with 0. The ordered comparisons share the first five bytes, so the
    // last one decides: bc < bd < be. "contains 20:14" matches only in written order, since the
    // packet carries 14 20.
    const Case cases[] = {
        {"-V", "BD_ADDR: 20:14:12:09:18:bd"},
        {"-V", "BD_ADDR: 00:1a:7d:da:71:13"},
        {"-T json", "\"field\":\"bthci_evt.bd_addr\",\"value\":\"20:14:12:09:18:bd\""},
        {"-T fields -e bthci_evt.bd_addr -e bthci_cmd.bd_addr", "20:14:12:09:18:bd\t\n\t00:1a:7d:da:71:13\n"},
        {"-q -z values,bthci_evt.bd_addr", "20:14:12:09:18:bd"},
        {"-Y 'bthci_evt.bd_addr == 20:14:12:09:18:bd' -T fields -e frame.number", "1\n"},
        {"-Y 'bthci_cmd.bd_addr == 00:1a:7d:da:71:13' -T fields -e frame.number", "2\n"},
        {"-Y 'bthci_evt.bd_addr == bd:18:09:12:14:20' -T fields -e frame.number", ""},
        {"-Y 'bthci_evt.bd_addr > 20:14:12:09:18:bc' -T fields -e frame.number", "1\n"},
        {"-Y 'bthci_evt.bd_addr < 20:14:12:09:18:be' -T fields -e frame.number", "1\n"},
        {"-Y 'bthci_evt.bd_addr contains 20:14' -T fields -e frame.number", "1\n"},
    };
    for (const auto& c : cases) {
        RunResult r = run_btdissect(std::string(c.args) + " -r '" + cap + "'");
        EXPECT_EQ(r.status, 0) << c.args << ": " << r.err;
        // An expected text that is empty or ends in a newline is the complete output and is
        // compared whole; any other is a fragment to search for. The empty test has to come first,
        // because strlen(c.want) - 1 would wrap around on an empty string.
        if (*c.want == '\0' || c.want[strlen(c.want) - 1] == '\n')
            EXPECT_EQ(r.out, c.want) << c.args;
        else
            EXPECT_NE(r.out.find(c.want), std::string::npos) << c.args << ":\n" << r.out;
    }
    // The Ethernet link layer's addresses are as sent.
    RunResult eth = run_btdissect("-T fields -e eth.src -c 1 -r '" + cap + "'");
    RunResult raw = run_btdissect("-x -c 1 -r '" + cap + "'");
    ASSERT_EQ(eth.status, 0) << eth.err;
    // The dump shows the frame as sent: six destination bytes, then the source 66 77 88 99 aa bb.
    // The field printed for eth.src has to have that same order.
    EXPECT_NE(raw.out.find("0000  00 11 22 33 44 55 66 77  88 99 aa bb"), std::string::npos) << raw.out;
    EXPECT_EQ(eth.out, "66:77:88:99:aa:bb\n");
}

// Times as far apart as 64 bits allow: the difference saturates instead of
// overflowing, and no frame is shown before the first.
TEST(CliOutput, TimestampsFarApartDoNotOverflow)
{
    // Builds one record like btsnoop() does, but with a timestamp chosen by the caller. The event
    // starts with its type byte 04 because datalink 1002 is H4.
    auto record = [](uint64_t ts) {
        std::string evt = bytes_of("04 0e 04 01 03 0c 00");
        return be32(uint32_t(evt.size())) + be32(uint32_t(evt.size())) + be32(3) + be32(0) + be64(ts) + evt;
    };
    // btsnoop time 0 is year 0; 0x80DCDDB30F2F7FFF is the largest time after the epoch.
    std::string f = std::string("btsnoop\0", 8) + be32(1) + be32(1002) + record(0) + record(0x80DCDDB30F2F7FFFULL) +
                    record(0);
    RunResult r = run_btdissect("-T fields -e frame.number -e frame.time_relative -r '" +
                                write_file("far.log", f) + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    auto l = lines(r.out);
    ASSERT_EQ(l.size(), 3u) << r.out;
    EXPECT_EQ(l[0], "1\t0.000000");
    // The third record has the same time as the first, so it returns to zero although the frame
    // before it lies far ahead.
    EXPECT_EQ(l[2], "3\t0.000000");
    // The true difference, 0x80DCDDB30F2F7FFF, is above INT64_MAX. Saturated, it is
    // 9223372036854775807 microseconds or about 9.223e12 seconds, just over the bound below, which
    // leaves room for rounding in the double.
    double second = std::stod(l[1].substr(l[1].find('\t') + 1));
    EXPECT_GT(second, 9.2e12) << l[1]; // INT64_MAX microseconds, not a negative wrap
}

// Escapes can be read back: a backslash in packet text is itself escaped,
// so the text "\x1b" and a real ESC byte differ, and bidirectional controls
// are shown as code points, so that one name cannot pass as another.
TEST(CliOutput, PacketTextEscapesCanBeReadBack)
{
    auto name_event = [](const std::string& name_hex) {
        std::string name = name_hex;
        // Written as hex pairs with single spaces, n bytes take 3n - 1 characters: "1b 5b 33 31 6d
        // 58" has 17, and (17 + 1) / 3 gives 6. A trailing or doubled space would upset this
        // count.
        size_t bytes = (name.size() + 1) / 3;
        // The name field of this event has a fixed size of 248 bytes, with unused bytes set to
        // zero.
        for (; bytes < 248; ++bytes)
            name += " 00";
        // The length byte ff is 255: 1 status byte, 6 address bytes and the 248 name bytes.
        // Changing the padding means changing this byte as well.
        return "in evt 07 ff 00 01 02 03 04 05 06 " + name + "\n";
    };
    std::string cap = make_capture(name_event("5c 78 31 62 5b 33 31 6d 58") + // the text \x1b[31mX
                                   name_event("1b 5b 33 31 6d 58") +          // ESC [31mX
                                   name_event("e2 80 ae 67 6e 70 2e 65 78 65") + // U+202E then "gnp.exe"
                                   name_event("e2 81 a6 61 e2 81 a9"));        // U+2066 a U+2069
    RunResult fields = run_btdissect("-T fields -e bthci_evt.remote_name -r '" + cap + "'");
    ASSERT_EQ(fields.status, 0) << fields.err;
    // The literal is itself escaped, so the first line really starts with two backslashes and the
    // second with one. The zero padding must not show up in any of the four names.
    EXPECT_EQ(fields.out, "\\\\x1b[31mX\n\\x1b[31mX\n\\u202egnp.exe\n\\u2066a\\u2069\n");
    RunResult tree = run_btdissect("-V -r '" + cap + "'");
    EXPECT_NE(tree.out.find("\\\\x1b[31mX"), std::string::npos) << tree.out;
    // The leading ": " matters: the doubled form checked above also contains \x1b[31mX, so without
    // the anchor this check would pass on the first name alone.
    EXPECT_NE(tree.out.find(": \\x1b[31mX"), std::string::npos) << tree.out;
    // Neither a raw ESC byte nor the UTF-8 bytes of U+202E may reach the output, whichever frame
    // they came from.
    EXPECT_EQ(tree.out.find("\x1b"), std::string::npos);
    EXPECT_EQ(tree.out.find("\xe2\x80\xae"), std::string::npos);
    RunResult json = run_btdissect("-T json -r '" + cap + "'");
    EXPECT_TRUE(valid_json(json.out));
    // JSON escapes each backslash once more.
    EXPECT_NE(json.out.find("\"value\":\"\\\\\\\\x1b[31mX\""), std::string::npos) << json.out;
    // The opening quote right before the backslashes plays the part of the anchor: this value
    // starts with exactly two, while the one above starts with four.
    EXPECT_NE(json.out.find("\"value\":\"\\\\x1b[31mX\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"value\":\"\\\\u202egnp.exe\""), std::string::npos) << json.out;
}
