// Reading a capture file in several processes at once.  Every worker reads
// and decodes every frame, in order, on one thread, so that the decoders'
// state is the same in each as in a single reading; but a worker builds
// trees and writes frames only for its own runs of frames (run k is worker
// k mod n's), which cost most, and decodes the others without a tree or
// columns.  The workers write their runs in turn, in frame order: a token
// goes round a ring of pipes, and a worker writes its finished run when it
// holds it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace btd {

class Workers {
public:
    // Frames in a run: enough that handing the turn on costs nothing
    // beside them, few enough that a run's output is soon written and its
    // memory small.  Measured with eight workers (medians of 7 interleaved
    // rounds), JSON of 100,000 frames took 0.041 to 0.044 s with runs of 128
    // to 512 frames, 0.048 s with 1,024 and 0.059 s with 2,048 (20.7 MB a
    // worker against 9.7 with 512); of 1,000,000 frames 0.316 s from 128 to
    // 512, 0.341 s with 2,048, and 0.411 s with 64, where handing the turn
    // on begins to cost; -V the same or better from 128 to 512.
    static constexpr uint64_t kRun = 512;
    // The run for a reading: kRun, or BTD_WORKER_RUN when set to a number
    // from 1 to kMaxRun (tests give short runs to small captures).
    static uint64_t run_length();
    static constexpr uint64_t kMaxRun = 1 << 20;

    // How many workers a reading should have with `processors` processors
    // to run on: one a processor, up to eight; 1 (no workers) with one.
    static int count_for(long processors);
    // The same for the processors this process may run on (its affinity:
    // taskset, a container's processor set); BTD_WORKERS, when set to a
    // number from 1 to kMaxWorkers, says it instead.
    static int count();
    static constexpr int kMaxWorkers = 64;
    // Workers pay only for a file of at least this size: below it, starting
    // them and decoding every frame in each costs more than they save
    // (measured: a 1.2 MB capture of 20,000 frames is 1.3 times faster in
    // -V and 0.95 times as fast in JSON; 3 MB, 4.2 and 2.7 times).  A file
    // whose size is not known (a regular file in /proc says 0) is read by
    // one process; a count given in BTD_WORKERS holds for any other size.
    static constexpr int64_t kMinFileBytes = 1 << 20;
    static bool worth_it(int64_t file_bytes);
    // False with `err` naming the variable when BTD_WORKERS or
    // BTD_WORKER_RUN is set to something other than such a number.
    static bool check_environment(std::string& err);

    Workers() = default;
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    ~Workers();

    // Starts `n` - 1 more processes (n from 2 to kMaxWorkers) that share
    // the frames in runs of `run`; in each, this object is that worker's.
    // The caller flushes its streams first.  False with `err` set when they
    // cannot be started (then none are).
    bool start(int n, uint64_t run, std::string& err);
    int index() const { return index_; }
    int count_of_workers() const { return n_; }

    // The run (from 0) that frame `number` (from 1) belongs to.
    uint64_t run_of(uint64_t number) const { return (number - 1) / run_; }
    // Whether run `run` is one of this worker's, and frame `number`.
    bool owns_run(uint64_t run) const { return run % uint64_t(n_) == uint64_t(index_); }
    bool owns(uint64_t number) const { return owns_run(run_of(number)); }
    // Whether frame `number` starts a run.
    bool starts_run(uint64_t number) const { return (number - 1) % run_ == 0; }
    // This worker's first run from `run` on.
    uint64_t own_run_from(uint64_t run) const
    {
        return run + (uint64_t(index_) + uint64_t(n_) - run % uint64_t(n_)) % uint64_t(n_);
    }

    // Where this worker's writer writes: kept until the worker's turn.
    std::FILE* out() const { return out_; }
    // In the first worker, before any turn: writes the head of the output
    // (what the writer wrote before the first frame) at once.
    bool write_head();
    // After each of this worker's own frames, flushed to out(): where that
    // frame's output ends, so that a turn can stop after any frame.
    void frame_written() { frame_ends_.push_back(pending_.size()); }
    // The turn of this worker's run `run`, taken once it has decoded every
    // frame of that run its reading holds: `read` frames so far, `ended`
    // once its reading is over.  Waits until every earlier run is written,
    // writes the run's frames that no worker's reading has been found to
    // end before (every worker agrees on where the capture ends: what is
    // written is a prefix of a single reading's output), and hands the
    // turn on with what it knows of the end.  False when the writing is
    // over for this worker: the end is passed, a write failed, or another
    // worker is gone.
    bool take_turn(uint64_t run, uint64_t read, bool ended);
    // Whether the workers' readings found different ends (the capture
    // changed while it was read).  In the first worker, after finish.
    bool changed() const { return changed_; }
    // Whether a write to standard output failed, or another worker was
    // found gone: the reading failed.
    bool failed() const { return write_errno_ != 0 || broken_; }
    // A worker other than the first: exits with `status` once its runs
    // are written.  The first: waits for the others and returns the worst
    // status among them, saying so when it is worse than `status` (2 when
    // one ended by a signal other than SIGPIPE, which is raised again
    // here, as a single reading would have ended).
    int finish(int status);
    // In the first worker, after finish: writes what its writer wrote last
    // (the end of a JSON array) to standard output.
    bool write_rest();

    // What goes round the ring of pipes with the turn (written and read
    // whole: less than a pipe's atomic write).
    struct Token {
        uint64_t run;      // the run whose turn it is
        uint64_t end;      // the frames every reading is known to hold at most (kOpen: no reading has ended)
        uint32_t finished; // workers that have seen the writing over, this one included
        uint8_t changed;   // one reading held frames another did not
        uint8_t write_errno;
        uint8_t unused[2];
    };
    static constexpr uint64_t kOpen = ~uint64_t(0);
    // A worker that found the readings' ends differ exits with this status.
    static constexpr int kChanged = 99;

    // A worker whose write to standard output failed, or that learnt with
    // the turn that an earlier one's did, writes nothing more and exits
    // with this plus the error number (1 to 127): the first worker then
    // says the reason, once, as a single reading would.
    static constexpr int kWriteFailed = 100;

private:
    bool write_out(size_t bytes);
    void say_write_error();

    int n_ = 1;
    int index_ = 0;
    uint64_t run_ = kRun;
    int token_in_ = -1;  // read end of this worker's pipe
    int token_out_ = -1; // write end of the next worker's pipe
    int write_errno_ = 0;     // the first failed write to standard output, by any worker so far
    bool said_error_ = false; // the first worker has said it
    bool changed_ = false;
    bool broken_ = false; // a turn could not be taken or handed on
    std::vector<size_t> frame_ends_; // per frame of the pending run: where its output ends in pending_
    std::vector<pid_t> children_;
    std::string pending_; // what the writer wrote since the last turn
    std::FILE* out_ = nullptr;
};

} // namespace btd
