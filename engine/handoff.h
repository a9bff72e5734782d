// A count that one thread raises and another waits on: how the reading,
// decoding and writing threads hand batches to each other.  A waiter spins
// for up to a millisecond before it sleeps, and the raiser makes the system
// call that wakes it only when it sleeps: in the steady state a batch
// changes hands without entering the kernel (waking a sleeping thread costs
// more than a batch of frames takes to decode).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace btd {

class HandoffCount {
public:
    uint64_t load() const { return value_.load(std::memory_order_acquire); }

    // Sets the count (on the raising thread only) and wakes a sleeping waiter.
    void raise(uint64_t v)
    {
        value_.store(v, std::memory_order_seq_cst);
        if (sleepers_.load(std::memory_order_seq_cst) > 0) {
            word_.fetch_add(1, std::memory_order_seq_cst);
            word_.notify_all();
        }
    }

    // Returns once ok(count) holds.
    template <class Pred> void wait(Pred ok) const
    {
        using clock = std::chrono::steady_clock;
        auto until = clock::time_point{};
        for (unsigned i = 0;; ++i) {
            if (ok(value_.load(std::memory_order_acquire)))
                return;
            if ((i & 255) == 255) {
                auto now = clock::now();
                if (until == clock::time_point{})
                    until = now + std::chrono::milliseconds(1);
                else if (now > until)
                    break;
            }
            pause();
        }
        for (;;) {
            uint32_t w = word_.load(std::memory_order_seq_cst);
            sleepers_.fetch_add(1, std::memory_order_seq_cst);
            if (ok(value_.load(std::memory_order_seq_cst))) {
                sleepers_.fetch_sub(1, std::memory_order_seq_cst);
                return;
            }
            word_.wait(w, std::memory_order_seq_cst);
            sleepers_.fetch_sub(1, std::memory_order_seq_cst);
        }
    }

private:
    static void pause()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    alignas(64) std::atomic<uint64_t> value_{0};
    mutable std::atomic<uint32_t> word_{0};    // the futex a sleeping waiter waits on
    mutable std::atomic<int> sleepers_{0};
};

} // namespace btd
