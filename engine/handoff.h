// A count that one thread raises and another waits on: how the reading,
// decoding and writing threads hand batches of frames to each other.
//
// The raising side is the decoding thread, the one that sets the pace, so
// raising is a plain store: it never enters the kernel to wake anyone (on a
// virtual machine a wake-up can cost as much as decoding a batch).  A waiter
// spins briefly, then looks again after short sleeps; a batch holds a few
// hundred frames, so a waiter that sleeps through part of it loses nothing.
// A waiter that does not set the pace, with a ring of batches in front of
// it, sleeps longer: each look costs processor time of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace btd {

class HandoffCount {
public:
    uint64_t load() const { return value_.load(std::memory_order_acquire); }

    // Sets the count (on the raising thread only).
    void raise(uint64_t v) { value_.store(v, std::memory_order_release); }

    // Returns once ok(count) holds, looking again every `nap` once the
    // brief spin is over.
    template <class Pred> void wait(Pred ok, std::chrono::microseconds nap = kNap) const
    {
        for (unsigned i = 0; i < kSpins; ++i) {
            if (ok(value_.load(std::memory_order_acquire)))
                return;
            pause();
        }
        while (!ok(value_.load(std::memory_order_acquire)))
            std::this_thread::sleep_for(nap);
    }

private:
    static constexpr unsigned kSpins = 256;
    static constexpr std::chrono::microseconds kNap{50};

    static void pause()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    alignas(64) std::atomic<uint64_t> value_{0}; // and the count's cache line its own
};

} // namespace btd
