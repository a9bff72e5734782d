// Reading ahead on a thread of its own: a second thread runs the reader and
// copies its records into chunks, while the caller decodes the records of
// the chunk before.  Chunks change hands a few hundred records at a time, so
// that a record costs no synchronisation of its own.
#include "capture/capture.h"
#include "engine/handoff.h"

#include <system_error>
#include <thread>

namespace btd {

namespace {

// A chunk is handed over when it holds this many records or bytes; a larger
// record has a chunk to itself.
constexpr size_t kChunkRecords = 512;
constexpr size_t kChunkBytes = 128 * 1024;
// Chunks in the ring: one being filled, one being read, the rest waiting.
constexpr size_t kChunks = 32;
// When the ring is full, the reading thread sleeps until half of it is free
// and looks again only this often: each look costs a wake-up (on a virtual
// machine, many microseconds of processor time), and half a ring of small
// frames is more than a millisecond of decoding at the fastest, so the
// reading is under way again well before the decoding thread runs dry.
constexpr std::chrono::microseconds kReaderNap{500};

struct Chunk {
    std::vector<CaptureRecord> records; // `data` holds offsets into `bytes` until handed over
    std::vector<uint8_t> bytes;
    bool last = false;                  // the reader ended after these records
    std::string error;                  // its error, when last
};

class ReadAhead : public CaptureReader {
public:
    // Takes `inner` only when the reading thread starts.
    explicit ReadAhead(std::unique_ptr<CaptureReader>& inner) : ring_(kChunks)
    {
        for (Chunk& c : ring_) {
            c.records.reserve(kChunkRecords);
            c.bytes.reserve(kChunkBytes + 4096);
        }
        inner_ = std::move(inner);
        try {
            thread_ = std::thread([this] { fill(); });
        } catch (const std::system_error&) {
            inner = std::move(inner_);
        }
    }

    bool started() const { return thread_.joinable(); }

    ~ReadAhead() override
    {
        if (!started())
            return;
        stop_.store(true);
        read_.raise(kStopped); // frees the reading thread if it waits for a chunk
        thread_.join();
    }

    bool next(CaptureRecord& rec) override
    {
        if (cur_ && at_ < cur_->records.size()) [[likely]] {
            rec = cur_->records[at_++];
            return true;
        }
        return next_chunk(rec);
    }

    const char* format() const override { return inner_->format(); }

private:
    // The record that starts the next chunk, out of line: a record of the
    // current chunk is taken without saving a register.
    [[gnu::noinline]] bool next_chunk(CaptureRecord& rec)
    {
        for (;;) {
            if (cur_ && at_ < cur_->records.size()) {
                rec = cur_->records[at_++];
                return true;
            }
            if (cur_ && cur_->last) {
                error_ = cur_->error;
                return false;
            }
            // The previous record's chunk is given back only now: its bytes
            // stay valid until this call, as for every reader.
            if (cur_)
                read_.raise(++taken_);
            filled_.wait([this](uint64_t f) { return f > taken_; });
            cur_ = &ring_[taken_ % kChunks];
            at_ = 0;
        }
    }

    // The reading thread.
    void fill()
    {
        for (uint64_t n = 0;; ++n) {
            if (n - read_.load() >= kChunks)
                read_.wait([&](uint64_t r) { return n - r <= kChunks / 2 || r == kStopped; }, kReaderNap);
            if (stop_.load())
                return;
            Chunk& c = ring_[n % kChunks];
            c.records.clear();
            c.bytes.clear();
            CaptureRecord r;
            while (c.records.size() < kChunkRecords && c.bytes.size() < kChunkBytes) {
                if (!inner_->next(r)) {
                    c.last = true;
                    c.error = inner_->error();
                    break;
                }
                size_t at = c.bytes.size();
                c.bytes.insert(c.bytes.end(), r.data, r.data + r.caplen);
                r.data = reinterpret_cast<const uint8_t*>(at);
                c.records.push_back(r);
            }
            for (CaptureRecord& x : c.records)
                x.data = c.bytes.data() + reinterpret_cast<size_t>(x.data);
            filled_.raise(n + 1);
            if (c.last)
                return;
        }
    }

    std::unique_ptr<CaptureReader> inner_; // used by the reading thread only
    std::vector<Chunk> ring_;
    static constexpr uint64_t kStopped = ~uint64_t(0);
    HandoffCount filled_; // chunks handed over by the reading thread
    HandoffCount read_;   // chunks given back by the caller
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // The caller's side.
    Chunk* cur_ = nullptr;
    size_t at_ = 0;
    uint64_t taken_ = 0; // chunks given back
};

} // namespace

std::unique_ptr<CaptureReader> read_ahead(std::unique_ptr<CaptureReader> reader)
{
    if (!reader)
        return reader;
    auto ahead = std::make_unique<ReadAhead>(reader);
    if (!ahead->started())
        return reader; // no thread to spare (a process limit): read on the caller's
    return ahead;
}

} // namespace btd
