// What the program writes never destroys what it reads, and what -w writes
// can be read back: the capture being read is never overwritten, whatever it
// is called; a -w file that cannot be made is found before any frame is
// decoded; records too long or times out of range for a pcap file are
// reported and written as a pcap file can hold them.
#include "tests/support/harness.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace btd::test;

namespace {

const std::string kBin = std::string(BTD_BINARY_DIR) + "/btdissect";

std::string slurp_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Runs `line` in the shell with standard error to a file; its exit status.
int shell(const std::string& line, std::string& err)
{
    std::string err_path = temp_dir() + "/err";
    int rc = std::system(("{ " + line + " ; } 2>'" + err_path + "'").c_str());
    err = slurp_file(err_path);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
}

std::string be32(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string be64(uint64_t v)
{
    return be32(uint32_t(v >> 32)) + be32(uint32_t(v));
}

// A btsnoop file (datalink 1002, H4) of records given as (btsnoop time, bytes).
std::string btsnoop_h4(const std::vector<std::pair<uint64_t, std::string>>& records)
{
    std::string f = std::string("btsnoop\0", 8) + be32(1) + be32(1002);
    for (const auto& [ts, bytes] : records)
        f += be32(uint32_t(bytes.size())) + be32(uint32_t(bytes.size())) + be32(1) + be32(0) + be64(ts) + bytes;
    return f;
}

// btsnoop times count microseconds from the year 0; 1970 is this many.
constexpr uint64_t kSnoopEpoch = 0x00DCDDB30F2F8000ULL;
// 2023-11-14 as a btsnoop time.
constexpr uint64_t kSnoopTime = kSnoopEpoch + 1700000000ULL * 1000000ULL;

} // namespace

TEST(OutputSafety, TheCaptureBeingReadIsNeverOverwritten)
{
    std::string cap = make_capture("out cmd 03 0c 00\nin evt 0e 04 01 03 0c 00\nin acl 2a 20 03 00 01 02 03\n");
    const std::string original = slurp_file(cap);
    std::string dir = temp_dir();
    std::string hard = dir + "/hard.pcap", soft = dir + "/soft.pcap";
    ASSERT_EQ(::link(cap.c_str(), hard.c_str()), 0);
    ASSERT_EQ(::symlink(cap.c_str(), soft.c_str()), 0);
    const std::string b = "'" + kBin + "'", c = "'" + cap + "'";
    const std::string cases[] = {
        b + " -r - -q -w " + c + " < " + c,
        b + " -r - -q -Y data -w " + c + " < " + c,
        b + " -r " + c + " -w - >> " + c,
        b + " -r " + c + " -V 1<> " + c,
        b + " -r - -T json 1<> " + c + " < " + c,
        b + " -r " + c + " -w '" + hard + "'",
        b + " -r '" + soft + "' -q -w " + c,
        b + " -r " + c + " -q -w '" + soft + "'",
    };
    for (const auto& line : cases) {
        std::string err;
        EXPECT_EQ(shell(line, err), 2) << line;
        EXPECT_NE(err.find("would overwrite the capture being read"), std::string::npos) << line << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(slurp_file(cap), original) << line;
    }
    // Reading from standard input and writing elsewhere is fine, and so is a pipe.
    std::string err;
    EXPECT_EQ(shell(b + " -r - -q -w '" + dir + "/copy.pcap' < " + c, err), 0) << err;
    EXPECT_EQ(shell("cat " + c + " | " + b + " -r - -q -w '" + dir + "/copy2.pcap'", err), 0) << err;
    EXPECT_EQ(slurp_file(dir + "/copy.pcap").size(), original.size());
}

TEST(OutputSafety, AWriteFileThatCannotBeMadeIsFoundBeforeDecoding)
{
    std::string cap = make_capture("out cmd 03 0c 00\nin evt 0e 04 01 03 0c 00\n");
    RunResult r = run_btdissect("-V -r '" + cap + "' -w /nonexistent/folder/out.pcap");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "") << "frames were decoded before the -w file was found unwritable";
    EXPECT_NE(r.err.find("/nonexistent/folder/out.pcap: No such file or directory"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// btsnoop records up to the reader's limit get a 4-byte direction word in
// front when written as pcap: the written file must still read.
TEST(OutputSafety, WrittenRecordsReadBack)
{
    for (size_t size : {size_t(262141), size_t(262144)}) {
        std::string acl = "\x02" + std::string("\x2a\x20", 2) + std::string(size - 3, '\x55');
        std::string path = temp_dir() + "/big.log";
        std::ofstream(path, std::ios::binary) << btsnoop_h4({{kSnoopTime, acl}, {kSnoopTime + 1, std::string("\x04\x0e\x04\x01\x03\x0c\x00", 7)}});
        std::string out = temp_dir() + "/big.pcap";
        RunResult w = run_btdissect("-q -r '" + path + "' -w '" + out + "'");
        EXPECT_EQ(w.status, 0) << size << ": " << w.err;
        EXPECT_NE(w.err.find("cut to the 262144 bytes a pcap record holds"), std::string::npos) << size << ": " << w.err;
        RunResult back = run_btdissect("-T fields -e frame.number -r '" + out + "'");
        EXPECT_EQ(back.status, 0) << size << ": " << back.err;
        EXPECT_EQ(back.out, "1\n2\n") << size;
    }
}

TEST(OutputSafety, TimesAPcapFileCannotHoldAreReportedNotWrapped)
{
    std::string evt("\x04\x0e\x04\x01\x03\x0c\x00", 7);
    // Year 0 (before 1970), 2023, and past 2106.
    const uint64_t after_2106 = kSnoopEpoch + (uint64_t(UINT32_MAX) + 1000) * 1000000ULL;
    std::string path = temp_dir() + "/times.log";
    std::ofstream(path, std::ios::binary) << btsnoop_h4({{kSnoopTime, evt}, {0, evt}, {after_2106, evt}});
    std::string out = temp_dir() + "/times.pcap";
    RunResult w = run_btdissect("-q -r '" + path + "' -w '" + out + "'");
    EXPECT_EQ(w.status, 0) << w.err;
    EXPECT_NE(w.err.find("a pcap file cannot hold (before 1970 or after 2106)"), std::string::npos) << w.err;
    EXPECT_EQ(std::count(w.err.begin(), w.err.end(), '\n'), 1) << w.err;
    // Read back: the earlier time is the epoch, the later the last microsecond a pcap file holds.
    RunResult back = run_btdissect("-T fields -e frame.time_relative -r '" + out + "'");
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, "0.000000\n-1700000000.000000\n" + std::to_string(UINT32_MAX - 1700000000ULL) + ".999999\n");
}

// Output that cannot be written is a failure in every mode, one process or
// several: one line with the reason, status 2.  A closed pipe stays the
// quiet end it always was.
TEST(OutputSafety, AFailedWriteIsAFailure)
{
    const std::string example = std::string(BTD_SOURCE_DIR) + "/examples/bluetooth-session.pcap";
    const char* modes[] = {"", "-V", "-x", "-T json", "-T ndjson", "-T fields -e frame.number", "-q -z proto",
                           "-q -w -", "-V -2"};
    for (const char* workers : {"BTD_WORKERS=1 ", "BTD_WORKERS=4 BTD_WORKER_RUN=3 "}) {
        for (const char* mode : modes) {
            std::string line = std::string(workers) + "'" + kBin + "' " + mode + " -r '" + example + "' > /dev/full";
            std::string err;
            EXPECT_EQ(shell(line, err), 2) << line;
            EXPECT_NE(err.find("No space left on device"), std::string::npos) << line << ": " << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << line << ": " << err;
        }
    }
    std::string status_file = temp_dir() + "/status";
    for (const char* workers : {"BTD_WORKERS=1 ", "BTD_WORKERS=4 BTD_WORKER_RUN=3 "}) {
        std::string err;
        shell("{ " + std::string(workers) + "'" + kBin + "' -V -r '" + example + "'; echo $? > '" + status_file +
                  "'; } | head -c 10 > /dev/null",
              err);
        std::string status = slurp_file(status_file);
        EXPECT_EQ(status, "141\n") << workers << ": ended by SIGPIPE";
        EXPECT_EQ(err, "") << workers;
    }
}
