// The summary-line writer thread.  Batches change hands a few hundred frames
// at a time; the decoding thread waits only when every batch of the ring is
// still being written.
#include "cli/line_pipeline.h"

#include <cstring>

namespace btd {

LinePipeline::LinePipeline(Writer& writer) : writer_(writer), ring_(kBatches)
{
    // Each batch grows to what its frames need on its first round: a short
    // reading touches only the batches it fills.
    for (Batch& b : ring_)
        b.lines.reserve(kBatchFrames);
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
    size_t need = view.protocol.size() + view.info.size();
    if (b.text_len + need > b.text.size())
        b.text.resize((b.text_len + need) * 2);
    char* at = b.text.data() + b.text_len;
    std::memcpy(at, view.protocol.data(), view.protocol.size());
    std::memcpy(at + view.protocol.size(), view.info.data(), view.info.size());
    b.text_len += need;
    b.lines.push_back(Line{view.time, view.number, view.length, view.captured, uint32_t(view.protocol.size()),
                           uint32_t(view.info.size()), view.status});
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
        handed_.wait(
            [&](uint64_t v) {
                h = v;
                return (v & ~kStop) > n || (v & kStop);
            },
            kWriterNap);
        if ((h & ~kStop) <= n)
            return; // stopped, and everything handed over is written
        Batch& b = ring_[n % kBatches];
        const char* text = b.text.data();
        for (const Line& l : b.lines) {
            FrameView v;
            v.number = l.number;
            v.time = l.time;
            v.length = l.length;
            v.captured = l.captured;
            v.protocol = std::string_view(text, l.protocol_len);
            v.info = std::string_view(text + l.protocol_len, l.info_len);
            v.status = l.status;
            text += l.protocol_len + l.info_len;
            writer_.frame(v);
        }
        b.lines.clear();
        b.text_len = 0;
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
