// Writing summary lines on a thread of their own.  A summary line needs only
// a frame's number, time, lengths and two column texts, so the decoding
// thread copies those into a batch and goes on; the writer thread turns a
// whole batch into lines at a time.  (Frames with a tree go through
// OutputPipeline, which hands over the frame itself.)
#pragma once

#include "engine/handoff.h"
#include "output/writers.h"

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace btd {

class LinePipeline {
public:
    // `writer` is used only by the writer thread until finish().
    explicit LinePipeline(Writer& writer);
    ~LinePipeline();
    LinePipeline(const LinePipeline&) = delete;
    LinePipeline& operator=(const LinePipeline&) = delete;

    // Whether `opts` writes summary lines only (no tree, no bytes).
    static bool suits(const OutputOptions& opts);

    // Takes a frame's summary (its tree and sources are not kept).
    void write(const FrameView& view);
    // Writes what is left and stops the thread.
    void finish();

    // A batch is handed over when it holds this many frames.
    static constexpr size_t kBatchFrames = 256;
    static constexpr size_t kBatches = 64;
    // How long the writer sleeps between looks when no batch is waiting.
    // Each look costs a wake-up (on a virtual machine, many microseconds of
    // processor time), and the ring holds some milliseconds of frames, so
    // the writer looks seldom and then writes every batch waiting.
    static constexpr std::chrono::microseconds kWriterNap{500};

private:
    struct Line {
        double time;
        uint32_t number, length, captured;
        uint32_t protocol_len, info_len; // their texts follow each other in `text`
        Status status;
    };
    struct Batch {
        std::vector<Line> lines;
        std::vector<char> text; // grown when needed, never shrunk
        size_t text_len = 0;
    };

    void hand_over();
    void run();

    Writer& writer_;
    std::vector<Batch> ring_;
    static constexpr uint64_t kStop = uint64_t(1) << 63; // in handed_: no more batches will come
    HandoffCount handed_;  // batches handed over (raised by the decoding thread)
    HandoffCount written_; // batches written (raised by the writer thread)
    uint64_t filling_ = 0; // the decoding thread's: the batch being filled
    bool finished_ = false;
    std::thread thread_;
};

} // namespace btd
