// A reading shared by worker processes writes what a single reading writes,
// byte for byte, in every output that uses them; damage, an empty capture
// and a closed output end it as they end a single reading.
#include "tests/support/harness.h"

#include "cli/workers.cpp" // the command line's own unit, built into this test

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

using namespace btd;
using namespace btd::test;

namespace {

// btdissect with the workers set by `env` ("BTD_WORKERS=1": a single reading).
RunResult run_with(const std::string& env, const std::string& args)
{
    std::string cmd = "env " + env + " " + std::string(BTD_BINARY_DIR) + "/btdissect " + args;
    std::string dir = temp_dir();
    int rc = std::system((cmd + " >'" + dir + "/out' 2>'" + dir + "/err'").c_str());
    RunResult r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
    std::ifstream o(dir + "/out", std::ios::binary), e(dir + "/err", std::ios::binary);
    r.out.assign(std::istreambuf_iterator<char>(o), {});
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
}

std::string generated(int frames)
{
    std::string path = temp_dir() + "/gen.pcap";
    std::string cmd = std::string(BTD_BINARY_DIR) + "/btd-gencap -n " + std::to_string(frames) + " -o '" + path + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return path;
}

// Worker counts and runs that split small captures many ways: every worker
// owns several runs, a run of one frame, more workers than runs.
const char* const kSplits[] = {
    "BTD_WORKERS=2",
    "BTD_WORKERS=3 BTD_WORKER_RUN=7",
    "BTD_WORKERS=5 BTD_WORKER_RUN=1",
    "BTD_WORKERS=4 BTD_WORKER_RUN=100000",
};

void expect_same_as_single(const std::string& capture, const std::string& args)
{
    RunResult one = run_with("BTD_WORKERS=1", args + " -r '" + capture + "'");
    for (const char* split : kSplits) {
        RunResult many = run_with(split, args + " -r '" + capture + "'");
        EXPECT_EQ(many.status, one.status) << split << " " << args << " " << capture;
        EXPECT_EQ(many.err, one.err) << split << " " << args << " " << capture;
        EXPECT_TRUE(many.out == one.out) << split << " " << args << " " << capture << ": " << many.out.size()
                                         << " bytes against " << one.out.size();
    }
}

const char* const kOutputs[] = {"-V", "-V -x", "-x", "-T json", "-T json -x", "-T ndjson", "-V -c 150"};

} // namespace

TEST(Workers, WriteWhatOneReadingWritesInEveryOutput)
{
    std::string example = std::string(BTD_SOURCE_DIR) + "/examples/bluetooth-session.pcap";
    std::string traffic = generated(3000); // every kind of traffic, L2CAP reassembly across runs
    for (const char* args : kOutputs) {
        expect_same_as_single(example, args);
        expect_same_as_single(traffic, args);
    }
}

TEST(Workers, WriteWhatOneReadingWritesForRealCaptures)
{
    struct stat st;
    if (stat(BTD_CAPTURES_DIR, &st) != 0)
        GTEST_SKIP() << "no real captures at " << BTD_CAPTURES_DIR;
    for (const char* file : {"linux-bluetooth-list/rfcomm_good_btsnoop.log", "linux-bluetooth-list/mtw2.pcapng",
                             "kot-Pixel__CarplayNote/carplay_iap2_connect_btsnoop_hci.log",
                             "jasondoyle__Google-Nest-Cam-Bug-Disclosures/btsnoop_hci.pcap"}) {
        std::string path = std::string(BTD_CAPTURES_DIR) + "/" + file;
        expect_same_as_single(path, "-V");
        expect_same_as_single(path, "-T json");
    }
}

TEST(Workers, DamagedAndEmptyCapturesEndAsASingleReadingDoes)
{
    std::string traffic = generated(1000);
    std::string bytes;
    {
        std::ifstream f(traffic, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(f), {});
    }
    std::string cut = temp_dir() + "/cut.pcap", empty = temp_dir() + "/empty.pcap";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3 + 5);
    std::ofstream(empty, std::ios::binary) << bytes.substr(0, 24);
    for (const char* args : {"-V", "-T json"}) {
        expect_same_as_single(cut, args);
        expect_same_as_single(empty, args);
    }
    RunResult r = run_with("BTD_WORKERS=3 BTD_WORKER_RUN=10", "-V -r '" + cut + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err; // said once, not by every worker
    RunResult j = run_with("BTD_WORKERS=3", "-T json -r '" + empty + "'");
    EXPECT_EQ(j.out, "[]\n");
}

TEST(Workers, ClosedOutputEndsEveryWorker)
{
    std::string traffic = generated(20000);
    for (const char* env : {"BTD_WORKERS=1", "BTD_WORKERS=4 BTD_WORKER_RUN=64"}) {
        // The reading ends as soon as its output is gone (SIGPIPE), and no
        // worker waits for a turn that never comes.
        std::string script = temp_dir() + "/closed.sh";
        std::ofstream(script) << "set -o pipefail\nenv " << env << " " << BTD_BINARY_DIR << "/btdissect -V -r '"
                              << traffic << "' | head -c 1000 >/dev/null\n";
        int rc = std::system(("timeout 60 bash '" + script + "'").c_str());
        ASSERT_TRUE(WIFEXITED(rc)) << env;
        EXPECT_EQ(WEXITSTATUS(rc), 141) << env << " (124: it hung)";
    }
}

TEST(Workers, AWorkerKilledEndsTheReadingWithAMessage)
{
    std::string traffic = generated(200000);
    std::string dir = temp_dir();
    // The first worker process is killed as soon as it is there; the others
    // find their turn gone, and the reading ends with status 2 and one line.
    std::ofstream(dir + "/kill.sh") << "env BTD_WORKERS=3 BTD_WORKER_RUN=64 " << BTD_BINARY_DIR << "/btdissect -V -r '"
                                    << traffic << "' >/dev/null 2>'" << dir << "/err' &\n"
                                    << "p=$!\n"
                                    << "for i in $(seq 1000); do c=$(pgrep -P $p | head -n 1); [ -n \"$c\" ] && break; sleep 0.01; done\n"
                                    << "kill -9 $c\n"
                                    << "wait $p\n";
    int rc = std::system(("timeout 120 bash '" + dir + "/kill.sh'").c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 2) << "(124: it hung)";
    std::ifstream e(dir + "/err");
    std::string err((std::istreambuf_iterator<char>(e)), {});
    EXPECT_EQ(err, "btdissect: a worker process ended by signal 9 (Killed)\n");
}

TEST(Workers, CountForTheMachine)
{
    struct Case {
        long processors;
        int workers;
    } cases[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {7, 7}, {8, 8}, {15, 8}, {256, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(Workers::count_for(c.processors), c.workers) << c.processors;
}

// The processors counted are those the process may run on (taskset, a
// container's set), not all those online: held to one, no workers; to two, two.
TEST(Workers, CountFollowsTheProcessorsThisProcessMayRunOn)
{
    ::unsetenv("BTD_WORKERS");
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    std::vector<int> cpus;
    for (int i = 0; i < CPU_SETSIZE && cpus.size() < 2; ++i)
        if (CPU_ISSET(i, &all))
            cpus.push_back(i);
    for (size_t n = 1; n <= cpus.size(); ++n) {
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t i = 0; i < n; ++i)
            CPU_SET(cpus[i], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(Workers::count(), int(n)) << n << " processors";
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

// Workers for a file only when its size is known and large enough to pay,
// or when BTD_WORKERS asks for them; a file in /proc says it is empty.
TEST(Workers, OnlyForFilesWhoseSizeIsKnownAndWorthIt)
{
    ::unsetenv("BTD_WORKERS");
    const struct {
        int64_t bytes;
        bool workers;
    } cases[] = {{0, false}, {-1, false}, {1000, false}, {Workers::kMinFileBytes - 1, false},
                 {Workers::kMinFileBytes, true}, {int64_t(1) << 34, true}};
    for (const auto& c : cases)
        EXPECT_EQ(Workers::worth_it(c.bytes), c.workers) << c.bytes;
    ::setenv("BTD_WORKERS", "4", 1);
    EXPECT_TRUE(Workers::worth_it(1000));
    EXPECT_FALSE(Workers::worth_it(0));
    ::unsetenv("BTD_WORKERS");
    // A regular file that reports no size reads as one process reads it.
    ::setenv("BTD_WORKERS", "1", 1);
    RunResult one = run_btdissect("-T json -r /proc/self/status");
    ::setenv("BTD_WORKERS", "4", 1);
    RunResult asked = run_btdissect("-T json -r /proc/self/status");
    ::unsetenv("BTD_WORKERS");
    EXPECT_EQ(one.status, 2);
    EXPECT_EQ(asked.status, one.status);
    EXPECT_EQ(asked.err, one.err);
}

// With no process or thread to spare (RLIMIT_NPROC reached, as in many
// containers) the reading falls back to one process on one thread: the same
// output, status 0, and a warning when workers were asked for.
// The limit does not hold for root, so as root the program runs as nobody,
// from a copy that nobody may read.
TEST(Workers, NoProcessToSpareFallsBackToOneReading)
{
    const std::string tmp = temp_dir();
    const std::string dir = tmp + "/nproc";
    std::string setup = "mkdir -p '" + dir + "' && cp '" BTD_BINARY_DIR "/btdissect' '" + dir + "/' && cp -r '" BTD_BINARY_DIR
                        "/lib' '" BTD_BINARY_DIR "/plugins' '" + dir + "/' && cp '" BTD_SOURCE_DIR
                        "/examples/bluetooth-session.pcap' '" + dir + "/c.pcap' && chmod -R a+rX '" + dir +
                        "' && chmod a+rwx '" + dir + "'";
    ASSERT_EQ(std::system(setup.c_str()), 0);
    // The test's own temporary folders opened to nobody too (the ones above them are the system's).
    ::chmod(tmp.c_str(), 0755);
    ::chmod(tmp.substr(0, tmp.rfind('/')).c_str(), 0755);
    if (::geteuid() == 0 && std::system("command -v su >/dev/null && id nobody >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no su or no user nobody to run without root's exemption";
    // -V would start workers; summary lines a thread that reads ahead.
    for (std::string mode : {"-V", "-q -z proto", ""}) {
        SCOPED_TRACE(mode);
        // The leak checker of a sanitizer build needs a thread of its own at the end, which the limit forbids.
        std::string run = "ASAN_OPTIONS=detect_leaks=0 BTD_WORKERS=4 BTD_WORKER_RUN=3 LD_LIBRARY_PATH='" + dir +
                          "/lib' prlimit --nproc=1 '" + dir + "/btdissect' --plugin-dir '" + dir + "/plugins' " + mode +
                          " -r '" + dir + "/c.pcap' > '" + dir + "/out' 2> '" + dir + "/err'";
        if (::geteuid() == 0)
            run = "su nobody -s /bin/sh -c \"" + run + "\"";
        int rc = std::system(run.c_str());
        ASSERT_TRUE(WIFEXITED(rc));
        EXPECT_EQ(WEXITSTATUS(rc), 0);
        std::ifstream o(dir + "/out"), e(dir + "/err");
        std::string out((std::istreambuf_iterator<char>(o)), {}), err((std::istreambuf_iterator<char>(e)), {});
        if (mode == "-V")
            EXPECT_NE(err.find("reading with one process"), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
        RunResult one = run_btdissect(mode + " -r '" BTD_SOURCE_DIR "/examples/bluetooth-session.pcap'");
        EXPECT_EQ(out, one.out);
    }
}

// A capture cut short while the workers read it: whichever ends the workers
// find, the output is a prefix of what one process writes for the whole
// file, without a gap, then one line: the damage when every reading found
// the same end, or that the capture changed when they found different ones.
// A worker is stopped at a frame (the test hook), the file is cut, and the
// worker goes on.
TEST(Workers, ACaptureCutWhileReadGivesAPrefixAndOneLine)
{
    struct Case {
        const char* format;
        const char* mode;
        uint64_t stop_at; // where worker 1 stops: early (every reading meets the cut) or late (most are done)
        const char* said;
    };
    const Case cases[] = {
        {"pcap", "-V", 5000, "cut short"},
        {"pcap", "-T json", 29500, "the capture changed during the reading"},
        {"btsnoop", "-V", 29500, "the capture changed during the reading"},
        {"btsnoop", "-T json", 5000, "cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.mode + " stop at " + std::to_string(c.stop_at));
        std::string dir = temp_dir();
        std::string whole = dir + "/whole." + c.format, cut = dir + "/cut." + c.format;
        std::string gen = std::string(BTD_BINARY_DIR) + "/btd-gencap -n 30000 -f " + c.format + " -o '" + whole + "'";
        ASSERT_EQ(std::system(gen.c_str()), 0);
        ASSERT_EQ(std::system(("cp '" + whole + "' '" + cut + "'").c_str()), 0);
        RunResult one = run_with("BTD_WORKERS=1", std::string(c.mode) + " -r '" + whole + "'");
        ASSERT_EQ(one.status, 0);

        std::ofstream(dir + "/cut.sh")
            << "env BTD_WORKERS=4 BTD_WORKER_RUN=1000 BTD_WORKER_TEST_STOP=1:" << c.stop_at << " " << BTD_BINARY_DIR
            << "/btdissect " << c.mode << " -r '" << cut << "' >'" << dir << "/out' 2>'" << dir << "/err' &\n"
            << "p=$!\n"
            << "s=\n"
            << "for i in $(seq 2000); do for k in $(pgrep -P $p); do\n"
            << "  [ \"$(cut -d' ' -f3 /proc/$k/stat 2>/dev/null)\" = T ] && s=$k; done; [ -n \"$s\" ] && break; sleep 0.01; done\n"
            << "[ -n \"$s\" ] || { kill $p; exit 3; }\n"
            // Late: the workers that are not stopped have read the whole file (their rchar); early: they
            // cannot go far without the stopped one's turn.
            << "size=$(stat -c %s '" << cut << "')\n"
            << "if [ " << (c.stop_at > 20000 ? 1 : 0) << " = 1 ]; then for i in $(seq 6000); do all=1\n"
            << "  for k in $p $(pgrep -P $p); do [ $k = $s ] && continue\n"
            << "    r=$(awk '/^rchar/ {print $2}' /proc/$k/io 2>/dev/null); [ \"${r:-0}\" -ge $size ] || all=0; done\n"
            << "  [ $all = 1 ] && break; sleep 0.01; done; else sleep 0.3; fi\n"
            << "truncate -s " << (std::ifstream(whole, std::ios::ate | std::ios::binary).tellg() / 2) << " '" << cut
            << "'\n"
            << "kill -CONT $s\n"
            << "wait $p\n";
        int rc = std::system(("timeout 120 bash '" + dir + "/cut.sh'").c_str());
        ASSERT_TRUE(WIFEXITED(rc));
        ASSERT_NE(WEXITSTATUS(rc), 3) << "the worker never stopped";
        EXPECT_EQ(WEXITSTATUS(rc), 2) << "(124: it hung)";
        std::ifstream o(dir + "/out", std::ios::binary), e(dir + "/err");
        std::string out((std::istreambuf_iterator<char>(o)), {}), err((std::istreambuf_iterator<char>(e)), {});
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        std::string body = out;
        if (std::string(c.mode) == "-T json") {
            ASSERT_GE(out.size(), 3u);
            EXPECT_EQ(out.substr(out.size() - 3), "\n]\n");
            body = out.substr(0, out.size() - 3);
        }
        EXPECT_GT(body.size(), one.out.size() / 10) << "too little was written";
        EXPECT_LT(body.size(), one.out.size());
        EXPECT_EQ(one.out.compare(0, body.size(), body), 0) << "not a prefix of the single reading's output";
        // A prefix that ends where a frame ends.
        if (std::string(c.mode) == "-V") {
            EXPECT_EQ(body.substr(body.size() - 2), "\n\n");
        }
    }
}
