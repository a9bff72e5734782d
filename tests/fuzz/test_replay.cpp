// Replays the fuzz corpora and every kept finding through the fuzz targets'
// own code (without libFuzzer), in the normal and the sanitizer builds.  A
// target aborts on a fault, so a failing input ends this program with its
// name printed just before.
#include "fuzz/targets.cpp" // the targets' bodies; this is the one unit that includes them

#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using Target = int (*)(const uint8_t*, size_t);

const fs::path kFuzz = fs::path(BTD_SOURCE_DIR) / "fuzz";

struct Named {
    const char* name;
    Target fn;
};
const Named kTargets[] = {
    {"frame", btd::fuzz::frame_target},
    {"sequence", btd::fuzz::sequence_target},
    {"reader", btd::fuzz::reader_target},
};

std::vector<fs::path> files_in(const fs::path& dir)
{
    std::vector<fs::path> v;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file())
                v.push_back(e.path());
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<uint8_t> slurp(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void replay(const Named& t, const fs::path& file)
{
    std::vector<uint8_t> in = slurp(file);
    std::fprintf(stderr, "replaying %s through %s\n", file.c_str(), t.name);
    // A copy of exactly the input's size, as libFuzzer hands it over.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[in.size()]);
    if (!in.empty())
        std::memcpy(exact.get(), in.data(), in.size());
    t.fn(exact.get(), in.size());
}

class FuzzReplay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The harness registers the linked decoders; the targets then find them.
        btd::test::Capture registers;
        btd::fuzz::setup();
    }
};

TEST_F(FuzzReplay, EveryCorpusFileThroughItsTarget)
{
    for (const Named& t : kTargets) {
        auto files = files_in(kFuzz / "corpus" / t.name);
        EXPECT_FALSE(files.empty()) << "no corpus for " << t.name;
        for (const auto& f : files)
            replay(t, f);
    }
}

// A finding is kept once; every target reads it, whichever found it.
TEST_F(FuzzReplay, EveryRegressionThroughEveryTarget)
{
    auto files = files_in(kFuzz / "regressions");
    EXPECT_FALSE(files.empty());
    for (const auto& f : files)
        for (const Named& t : kTargets)
            replay(t, f);
}

// Inputs too short for a layout, and empty ones, end quietly.
TEST_F(FuzzReplay, ShortInputs)
{
    const uint8_t bytes[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    for (const Named& t : kTargets) {
        for (size_t n = 0; n <= sizeof bytes; ++n) {
            std::unique_ptr<uint8_t[]> exact(new uint8_t[n]);
            std::memcpy(exact.get(), bytes, n);
            EXPECT_EQ(t.fn(exact.get(), n), 0);
        }
    }
}

} // namespace
