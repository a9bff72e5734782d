// The writer thread of the command line: frames written through it come out
// exactly as when they are written one by one on the decoding thread, in
// every output format, whether or not every frame is handed over.
#include "tests/support/harness.h"

#include "capture/capture.h"
#include "cli/line_pipeline.cpp" // the command line's own units, built into this test
#include "cli/pipeline.cpp"
#include "engine/engine.h"
#include "output/writers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace btd;

namespace {

struct Frame {
    std::vector<uint8_t> bytes;
    Record rec;
};

// The example session several times over: a reading long enough to go
// round the ring of frame slots many times.
std::vector<Frame> frames_of_example(int times)
{
    std::vector<Frame> frames;
    for (int t = 0; t < times; ++t) {
        std::string err;
        auto reader = open_capture(std::string(BTD_SOURCE_DIR) + "/examples/bluetooth-session.pcap", err);
        EXPECT_TRUE(reader) << err;
        CaptureRecord cr;
        while (reader && reader->next(cr)) {
            Frame f{std::vector<uint8_t>(cr.data, cr.data + cr.caplen), {}};
            f.rec = Record{nullptr, cr.caplen, cr.len, cr.ts_usec + t * 1000000LL, cr.linktype, cr.flags};
            frames.push_back(std::move(f));
        }
    }
    for (auto& f : frames)
        f.rec.data = f.bytes.data();
    return frames;
}

// Writes the frames (those `pick` keeps) with `opts`, through the writer
// thread with a ring of `slots` frame contexts (0: this machine's) or on
// the decoding thread (`threaded` false), and returns what was written.
std::string write_all(const std::vector<Frame>& frames, const OutputOptions& opts, bool threaded,
                      bool (*pick)(uint32_t number), int slots = 0)
{
    if (slots == 0)
        slots = OutputPipeline::slots();
    std::string out = btd::test::written([&](std::FILE* mem) {
        Writer w(mem, opts);
        std::string err;
        EXPECT_TRUE(w.prepare(err)) << err;
        Session s(false, threaded ? slots : 1);
        w.begin();
        {
            std::unique_ptr<OutputPipeline> pipe;
            if (threaded)
                pipe = std::make_unique<OutputPipeline>(w, s);
            DecodeMode mode{w.needs_tree(), true};
            std::vector<uint8_t> reader_buffer;
            for (const Frame& f : frames) {
                if (pipe)
                    pipe->claim_next();
                reader_buffer = f.bytes; // the reader's buffer, reused for every record
                Record rec = f.rec;
                rec.data = reader_buffer.data();
                frame_data* fd = s.add_frame(rec);
                FrameResult r = s.decode(fd, rec, mode);
                if (pick(fd->num)) {
                    FrameView v{fd->num, r.rel_time, rec.len, rec.caplen, r.protocol, r.info, r.status, r.tree, r.sources};
                    if (pipe)
                        pipe->write(v, r.slot);
                    else
                        w.frame(v);
                }
                if (!pipe)
                    s.end_frame();
            }
            if (pipe)
                pipe->finish();
        }
        w.end();
    });
    return out;
}

TEST(WriterThread, WritesWhatTheDecodingThreadWouldInEveryFormat)
{
    test::Capture warm; // registers the host and the decoders
    // Both rings a machine may have; round the larger eight times and more.
    const int rings[] = {OutputPipeline::kSmallRing, OutputPipeline::slots_for_cache(OutputPipeline::kLargeCache)};
    const size_t per_round = frames_of_example(1).size();
    std::vector<Frame> frames = frames_of_example(int(size_t(rings[1]) * 8 / per_round + 1));
    ASSERT_GT(frames.size(), size_t(rings[1]) * 8);

    struct Case {
        const char* what;
        Format format;
        bool detail, hex;
        std::vector<std::string> fields;
    } cases[] = {
        {"summary", Format::Text, false, false, {}},
        {"detail and hex", Format::Text, true, true, {}},
        {"json", Format::Json, false, true, {}},
        {"ndjson", Format::Ndjson, false, false, {}},
        {"fields", Format::Fields, false, false, {"frame.number", "btl2cap.cid", "col.info", "btrfcomm.dlci"}},
    };
    bool (*every)(uint32_t) = [](uint32_t) { return true; };
    bool (*some)(uint32_t) = [](uint32_t n) { return n % 3 == 0 || (n / 50) % 2 == 0; };
    for (const auto& c : cases) {
        OutputOptions o;
        o.format = c.format;
        o.detail = c.detail;
        o.hex = c.hex;
        o.fields = c.fields;
        for (auto pick : {every, some}) {
            std::string plain = write_all(frames, o, false, pick);
            EXPECT_GT(plain.size(), frames.size() * 10) << c.what;
            for (int slots : rings)
                EXPECT_TRUE(plain == write_all(frames, o, true, pick, slots))
                    << c.what << ", " << slots << " slots: the writer thread wrote something else";
        }
    }
}

// The decoding thread tells the writer of new frames a few at a time: the
// last frames of a reading, fewer than one such group or between two, are
// written too, and so are frames a filter thins out.
TEST(WriterThread, WritesTheLastFramesOfAnyCount)
{
    test::Capture warm;
    std::vector<Frame> all = frames_of_example(1);
    ASSERT_GE(all.size(), size_t(20));
    OutputOptions o;
    o.detail = true;
    bool (*every)(uint32_t) = [](uint32_t) { return true; };
    bool (*odd)(uint32_t) = [](uint32_t n) { return n % 2 == 1; };
    for (size_t count : {size_t(1), size_t(2), size_t(7), size_t(8), size_t(9), size_t(17)}) {
        std::vector<Frame> frames(all.begin(), all.begin() + std::ptrdiff_t(count));
        for (auto pick : {every, odd}) {
            std::string plain = write_all(frames, o, false, pick);
            EXPECT_FALSE(plain.empty());
            EXPECT_TRUE(plain == write_all(frames, o, true, pick)) << count << " frames";
        }
    }
}

// The ring of frame contexts from the size of a core's L2: one that stays in
// it below 1 MB, one 1.75 times larger from 1 MB up, within bounds.
TEST(WriterThread, RingOfFrameContextsFromTheCacheSize)
{
    const struct {
        long l2;
        int slots;
    } cases[] = {
        {0, 448},                      // not known: taken as 1 MB
        {-1, 448},
        {256 * 1024, 64},
        {512 * 1024, 64},
        {1024 * 1024 - 1, 64},
        {1024 * 1024, 448},
        {2 * 1024 * 1024, 896},
        {64L * 1024 * 1024, 2048},     // at most 2048
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputPipeline::slots_for_cache(c.l2), c.slots) << c.l2;
    EXPECT_EQ(OutputPipeline::slots(), OutputPipeline::slots_for_cache(sysconf(_SC_LEVEL2_CACHE_SIZE)));
}

// Summary lines through their writer thread: the columns are copied into
// batches, so each frame's slot may be reused at once.
std::string write_lines(const std::vector<Frame>& frames, bool (*pick)(uint32_t number))
{
    std::string out = btd::test::written([&](std::FILE* mem) {
        OutputOptions opts;
        Writer w(mem, opts);
        std::string err;
        EXPECT_TRUE(w.prepare(err)) << err;
        Session s(false, 1);
        w.begin();
        {
            LinePipeline lines(w);
            for (const Frame& f : frames) {
                frame_data* fd = s.add_frame(f.rec);
                FrameResult r = s.decode(fd, f.rec, DecodeMode{false, true});
                if (pick(fd->num))
                    lines.write(FrameView{fd->num, r.rel_time, f.rec.len, f.rec.caplen, r.protocol, r.info, r.status, nullptr, {}});
                s.end_frame();
            }
            lines.finish();
        }
        w.end();
    });
    return out;
}

TEST(WriterThread, SummaryLinesFromCopiedColumns)
{
    test::Capture warm;
    std::vector<Frame> frames = frames_of_example(48); // not a whole number of batches
    ASSERT_NE(frames.size() % LinePipeline::kBatchFrames, 0u);
    OutputOptions summary;
    bool (*every)(uint32_t) = [](uint32_t) { return true; };
    bool (*some)(uint32_t) = [](uint32_t n) { return n % 7 == 0; };
    bool (*none)(uint32_t) = [](uint32_t) { return false; };
    for (auto pick : {every, some, none}) {
        std::string plain = write_all(frames, summary, false, pick);
        EXPECT_TRUE(plain == write_lines(frames, pick)) << "the summary writer thread wrote something else";
    }
}

// The count the threads hand batches over with: every value raised is seen,
// in order, whether the waiter spins or sleeps.
TEST(WriterThread, HandoffCountsAreSeenInOrder)
{
    HandoffCount there, back;
    constexpr uint64_t kRounds = 20000;
    std::thread other([&] {
        for (uint64_t i = 1; i <= kRounds; ++i) {
            there.wait([i](uint64_t v) { return v >= i; });
            EXPECT_EQ(there.load(), i);
            back.raise(i);
        }
    });
    for (uint64_t i = 1; i <= kRounds; ++i) {
        there.raise(i);
        back.wait([i](uint64_t v) { return v >= i; });
        if (i % 5000 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(3)); // the other side falls asleep
    }
    other.join();
    EXPECT_EQ(back.load(), kRounds);
}

} // namespace
