// The writer thread.  One producer (the decoding thread) and one consumer
// share a ring of frames through two counters.  Each side sleeps on the
// other's counter only when it has nothing to do, and the producer wakes the
// consumer once per batch of frames, or when it has to wait itself, so that
// in the steady state a frame costs no system call.
#include "cli/pipeline.h"

#include <algorithm>
#include <unistd.h>

namespace btd {

namespace {

constexpr uint64_t kStop = uint64_t(1) << 63; // in handed_: no more frames will come
constexpr uint64_t kBatch = 32;   // frames between wake-ups of a sleeping writer
constexpr uint64_t kAnnounce = 8; // frames between stores of the count handed over (divides kBatch)
static_assert(kBatch % kAnnounce == 0);

// Loads of the counter before a waiting side sleeps.  Kept brief: on a
// virtual machine (15 processors, the first Zen) a wait that spun on for up
// to 200 us, with or without pause, took -V over 1,000,000 frames 1.7 to
// 2.6 x as long (medians of interleaved runs, 4.3 to 6.7 s against 2.5 to
// 2.6 s) with two to three times the processor time, and naps of 5 to 50 us
// in place of the sleep on the counter about 4 x as long: the work itself
// ran slower beside a thread that kept looking.
constexpr int kSpins = 64;

// Spins briefly, then sleeps, until `counter` differs from `seen`.
void wait_change(const std::atomic<uint64_t>& counter, uint64_t seen)
{
    for (int i = 0; i < kSpins; ++i) {
        if (counter.load(std::memory_order_acquire) != seen)
            return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    counter.wait(seen, std::memory_order_acquire);
}

} // namespace

int OutputPipeline::slots_for_cache(long l2_bytes)
{
    if (l2_bytes <= 0)
        l2_bytes = 1L << 20; // not known: a common size
    if (l2_bytes < kLargeCache)
        return kSmallRing;
    return int(std::min(l2_bytes / 4096 * 7 / 4, 2048L));
}

int OutputPipeline::slots()
{
    static const int n = slots_for_cache(sysconf(_SC_LEVEL2_CACHE_SIZE));
    return n;
}

bool OutputPipeline::worthwhile()
{
    return std::thread::hardware_concurrency() > 1;
}

OutputPipeline::OutputPipeline(Writer& writer, Session& session)
    : writer_(writer), session_(session), ring_(size_t(session.slot_count())),
      slot_seq_(size_t(session.slot_count()), 0)
{
    thread_ = std::thread([this] { run(); });
}

OutputPipeline::~OutputPipeline()
{
    finish();
}

void OutputPipeline::claim_next()
{
    int slot = session_.next_slot();
    uint64_t pending = slot_seq_[size_t(slot)];
    if (pending) {
        // The frame in this slot was handed over as number pending - 1.  The
        // count of frames written is read again only when the one last read
        // does not cover it: the writer stores the count after every frame,
        // and a read on every claim would bring its line over each time.
        if (seen_written_ < pending) {
            uint64_t w = written_.load(std::memory_order_acquire);
            if (w < pending) {
                // Not written yet: wait for a batch of frames to be written,
                // so that the next few claims do not wait again.
                uint64_t handed = handed_count_;
                uint64_t target = pending + kBatch - 1 < handed ? pending + kBatch - 1 : handed;
                announce(true); // the writer may sleep on frames not yet announced
                for (; w < target; w = written_.load(std::memory_order_acquire))
                    wait_change(written_, w);
            }
            seen_written_ = w;
        }
        slot_seq_[size_t(slot)] = 0;
    }
    session_.release(slot);
}

void OutputPipeline::announce(bool wake)
{
    handed_.store(handed_count_, std::memory_order_release);
    if (wake)
        handed_.notify_one();
}

void OutputPipeline::write(const FrameView& view, int slot)
{
    uint64_t n = handed_count_;
    // The ring has a place per slot, and a slot is handed over at most once
    // before it is written, so the place of frame n is free.
    ring_[n % ring_.size()] = Entry{view, slot};
    slot_seq_[size_t(slot)] = n + 1;
    handed_count_ = n + 1;
    // Announced a few frames at a time: a waiting writer reads the count
    // over and over, and every store would take its line back from it.
    if ((n + 1) % kAnnounce == 0)
        announce((n + 1) % kBatch == 0);
}

void OutputPipeline::run()
{
    uint64_t done = 0;
    for (;;) {
        uint64_t seen = handed_.load(std::memory_order_acquire);
        uint64_t avail = seen & ~kStop;
        if (avail == done) {
            if (seen & kStop)
                return;
            wait_change(handed_, seen);
            continue;
        }
        for (; done < avail; ++done) {
            writer_.frame(ring_[done % ring_.size()].view);
            written_.store(done + 1, std::memory_order_release);
            written_.notify_one();
        }
    }
}

void OutputPipeline::finish()
{
    if (!thread_.joinable())
        return;
    // Every frame handed over, and the stop, in one store (only this
    // thread stores the count).
    handed_.store(handed_count_ | kStop, std::memory_order_release);
    handed_.notify_one();
    thread_.join();
}

} // namespace btd
