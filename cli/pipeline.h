// Writing frames on a thread of their own: the decoding thread hands each
// decoded frame (held in one of the session's frame slots) to the writer
// thread and goes on with the next frame; the writer renders the frames in
// the order they came and marks their slots written.  Only the decoding
// thread releases slots (free routines are the decoders' code), when it
// needs one again.
#pragma once

#include "engine/engine.h"
#include "output/writers.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace btd {

class OutputPipeline {
public:
    // `writer` is used only by the writer thread until finish().
    OutputPipeline(Writer& writer, Session& session);
    ~OutputPipeline();
    OutputPipeline(const OutputPipeline&) = delete;
    OutputPipeline& operator=(const OutputPipeline&) = delete;

    // Whether a second thread is worth having here (more than one processor).
    static bool worthwhile();
    // Frame slots a session should have for the pipeline: the ring of
    // frame contexts the decoding thread writes and the writer thread reads
    // (some 4 KB a frame: tree, texts, columns).  Which ring costs least
    // depends on the cores' private cache (L2), as measured on two machines:
    // - with a 1 MB L2, a ring larger than it (1.75 times it: 448 slots)
    //   took -V some 10 % less time than 256 slots (about the cache) and
    //   1.5 x less than 64, whose every store found a line the writer
    //   still held;
    // - with a 512 KB L2 (and an 8 MB L3 shared by eight cores), 64 slots
    //   (a ring that stays in the L2) took 1.4 to 1.7 x less time than 256
    //   or 448, with some 40 % less processor time.
    // So 1.75 times the L2 from 1 MB up (at most 2048), 64 below.
    static int slots();
    static int slots_for_cache(long l2_bytes); // the same for an L2 of that size (0: not known)
    static constexpr long kLargeCache = 1L << 20;
    static constexpr int kSmallRing = 64;

    // Before add_frame/decode: waits until the slot the session uses next is
    // no longer being written, and releases it.
    void claim_next();
    // Hands a decoded frame, held in `slot`, to the writer.
    void write(const FrameView& view, int slot);
    // Waits until every frame handed over is written, and stops the thread.
    void finish();

private:
    void run();
    // Stores the count of frames handed over for the writer, and with
    // `wake` wakes it.
    void announce(bool wake);

    struct Entry {
        FrameView view;
        int slot;
    };

    Writer& writer_;
    Session& session_;
    std::vector<Entry> ring_;           // frames handed over, by sequence number
    std::vector<uint64_t> slot_seq_;    // per slot: 1 + sequence number of its pending write, 0 if none
    // Each counter on a cache line of its own: one side stores to it every
    // frame or few, the other reads it.
    alignas(64) std::atomic<uint64_t> handed_{0}; // frames handed over, as announced
    alignas(64) std::atomic<uint64_t> written_{0}; // frames written
    // The decoding thread's own: frames handed over, and the count of
    // frames written it read last.
    alignas(64) uint64_t handed_count_ = 0;
    uint64_t seen_written_ = 0;
    std::thread thread_;
};

} // namespace btd
