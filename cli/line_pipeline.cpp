// The summary-line writer thread.  Batches change hands a few hundred frames
// at a time; the decoding thread waits only when every batch of the ring is
// still being written.
#include "cli/line_pipeline.h"

namespace btd {

LinePipeline::LinePipeline(Writer& writer) : writer_(writer), ring_(kBatches)
{
    for (Batch& b : ring_) {
        b.lines.reserve(kBatchFrames);
        b.text.reserve(kBatchFrames * 64);
    }
    thread_ = std::thread([this] { run(); });
}

LinePipeline::~LinePipeline()
{
    finish();
}

bool LinePipeline::suits(const OutputOptions& opts)
{
    return opts.format == Format::Text && !opts.detail && !opts.hex;
}

void LinePipeline::write(const FrameView& view)
{
    // The batch being filled is free: hand_over() waited for it.
    Batch& b = ring_[filling_ % kBatches];
    Line line{view, uint32_t(b.text.size()), 0};
    b.text.append(view.protocol);
    line.info_at = uint32_t(b.text.size());
    b.text.append(view.info);
    line.view.tree = nullptr;
    line.view.sources = {};
    b.lines.push_back(line);
    if (b.lines.size() == kBatchFrames)
        hand_over();
}

void LinePipeline::hand_over()
{
    handed_.raise(++filling_);
    // The next batch to fill must be written already.
    written_.wait([this](uint64_t w) { return filling_ - w < kBatches; });
}

void LinePipeline::run()
{
    for (uint64_t n = 0;; ++n) {
        uint64_t h = 0;
        handed_.wait([&](uint64_t v) {
            h = v;
            return (v & ~kStop) > n || (v & kStop);
        });
        if ((h & ~kStop) <= n)
            return; // stopped, and everything handed over is written
        Batch& b = ring_[n % kBatches];
        for (Line& l : b.lines) {
            const char* text = b.text.data();
            l.view.protocol = std::string_view(text + l.protocol_at, l.info_at - l.protocol_at);
            size_t end = &l == &b.lines.back() ? b.text.size() : (&l)[1].protocol_at;
            l.view.info = std::string_view(text + l.info_at, end - l.info_at);
            writer_.frame(l.view);
        }
        b.lines.clear();
        b.text.clear();
        written_.raise(n + 1);
    }
}

void LinePipeline::finish()
{
    if (finished_)
        return;
    finished_ = true;
    if (!ring_[filling_ % kBatches].lines.empty())
        ++filling_;
    handed_.raise(filling_ | kStop);
    thread_.join();
}

} // namespace btd
