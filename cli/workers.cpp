// Worker processes of a reading, and the turns they write in.
#include "cli/workers.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define BTD_SANITIZER_REPORTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define BTD_SANITIZER_REPORTS 1
#endif
#endif
#ifdef BTD_SANITIZER_REPORTS
#include <sanitizer/common_interface_defs.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <pthread.h>
#include <time.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace btd {

namespace {

// What the writer writes goes to the worker's pending output.
ssize_t append_pending(void* cookie, const char* buf, size_t n)
{
    static_cast<std::string*>(cookie)->append(buf, n);
    return ssize_t(n);
}

// All of `n` bytes to `fd`; false on a failure other than an interruption.
bool write_all(int fd, const char* p, size_t n)
{
    while (n) {
        ssize_t k = ::write(fd, p, n);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += k;
        n -= size_t(k);
    }
    return true;
}

void close_fd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The first worker decodes every frame too, and says what decoding them
// says (a link type not decoded, a broken ACL fragment): the others keep
// quiet, but for a sanitizer's report, which goes to standard error still.
void quiet_stderr()
{
#if defined(BTD_SANITIZER_REPORTS)
    int kept = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (kept >= 0)
        __sanitizer_set_report_fd(reinterpret_cast<void*>(intptr_t(kept)));
#endif
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
}

// The number in the environment variable `name` when it is one from `lo`
// to `hi`, else `otherwise`.
uint64_t number_from_env(const char* name, uint64_t lo, uint64_t hi, uint64_t otherwise)
{
    const char* e = std::getenv(name);
    if (!e || !*e)
        return otherwise;
    char* end;
    unsigned long long n = std::strtoull(e, &end, 10);
    return !*end && n >= lo && n <= hi ? n : otherwise;
}

} // namespace

bool Workers::check_environment(std::string& err)
{
    const struct {
        const char* name;
        uint64_t hi;
    } vars[] = {{"BTD_WORKERS", uint64_t(kMaxWorkers)}, {"BTD_WORKER_RUN", kMaxRun}};
    for (const auto& v : vars) {
        const char* e = std::getenv(v.name);
        if (!e || !*e)
            continue;
        if (number_from_env(v.name, 1, v.hi, 0) == 0) {
            err = std::string(v.name) + "=" + e + " is not a number from 1 to " + std::to_string(v.hi);
            return false;
        }
    }
    return true;
}

int Workers::count_for(long processors)
{
    // Measured with -V on 1,000,000 frames, the process held to 1 to 4 of
    // 15 processors by taskset: one worker a processor is the fastest (2:
    // 0.54 s against 0.84 s in one process; 3: 0.42 s; 4: 0.36 s, against
    // 0.56 s with eight), a worker more than processors slower (1 processor:
    // 1.06 s with two).  Past eight, the frames every worker decodes cost
    // more than the writing they share.
    if (processors < 2)
        return 1;
    return processors < 8 ? int(processors) : 8;
}

namespace {

// The processors this process may run on; those online when that cannot be told.
long usable_processors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        int n = CPU_COUNT(&set);
        if (n > 0)
            return n;
    }
    return sysconf(_SC_NPROCESSORS_ONLN);
}

} // namespace

int Workers::count()
{
    return int(number_from_env("BTD_WORKERS", 1, kMaxWorkers, uint64_t(count_for(usable_processors()))));
}

bool Workers::worth_it(int64_t file_bytes)
{
    if (file_bytes <= 0)
        return false;
    return file_bytes >= kMinFileBytes || number_from_env("BTD_WORKERS", 1, kMaxWorkers, 0) != 0;
}

uint64_t Workers::run_length()
{
    return number_from_env("BTD_WORKER_RUN", 1, kMaxRun, kRun);
}

Workers::~Workers()
{
    if (out_)
        std::fclose(out_);
    close_fd(token_in_);
    close_fd(token_out_);
}

bool Workers::start(int n, uint64_t run, std::string& err)
{
    if (n < 2 || n > kMaxWorkers || run < 1) {
        err = "worker count or run out of range";
        return false;
    }
    run_ = run;
    // Worker i reads its turn from pipe i and hands it on through pipe i + 1.
    std::vector<int> fds(size_t(2 * n), -1);
    auto close_all = [&] {
        for (int& fd : fds)
            close_fd(fd);
    };
    for (int i = 0; i < n; ++i) {
        if (::pipe2(&fds[size_t(2 * i)], O_CLOEXEC) != 0) {
            err = std::string("cannot make a pipe for the workers: ") + std::strerror(errno);
            close_all();
            return false;
        }
    }
    // The first run's turn is the first worker's from the start.
    Token token{};
    token.end = kOpen;
    if (!write_all(fds[1], reinterpret_cast<const char*>(&token), sizeof token)) {
        err = std::string("cannot start the workers: ") + std::strerror(errno);
        close_all();
        return false;
    }
    pid_t parent = ::getpid();
    int me = 0;
    for (int i = 1; i < n; ++i) {
        pid_t pid = ::fork();
        if (pid < 0) {
            err = std::string("cannot start a worker: ") + std::strerror(errno);
            for (pid_t c : children_)
                ::kill(c, SIGKILL);
            for (pid_t c : children_)
                ::waitpid(c, nullptr, 0);
            children_.clear();
            close_all();
            return false;
        }
        if (pid == 0) {
            // A worker ends with the reading that started it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(2);
            quiet_stderr();
            children_.clear();
            me = i;
            break;
        }
        children_.push_back(pid);
    }
    n_ = n;
    index_ = me;
    int next = (me + 1) % n;
    for (int i = 0; i < n; ++i) {
        int& r = fds[size_t(2 * i)];
        int& w = fds[size_t(2 * i + 1)];
        if (i == me) {
            token_in_ = r;
            r = -1;
        }
        if (i == next) {
            token_out_ = w;
            w = -1;
        }
    }
    close_all();
    cookie_io_functions_t io{nullptr, append_pending, nullptr, nullptr};
    out_ = ::fopencookie(&pending_, "w", io);
    if (!out_) {
        err = "cannot make the workers' output";
        return false;
    }
    std::setvbuf(out_, nullptr, _IONBF, 0);
    return true;
}

// The first `bytes` of what the writer wrote since the last turn, to
// standard output; the rest is dropped.  Nothing is written past a failure:
// the output stays a prefix of a single reading's.
bool Workers::write_out(size_t bytes)
{
    std::fflush(out_);
    bytes = std::min(bytes, pending_.size());
    bool ok = !write_errno_ && write_all(STDOUT_FILENO, pending_.data(), bytes);
    if (!ok && !write_errno_)
        write_errno_ = errno > 0 && errno < 128 ? errno : EIO;
    pending_.clear();
    frame_ends_.clear();
    return ok;
}

void Workers::say_write_error()
{
    if (index_ != 0 || !write_errno_ || said_error_)
        return;
    std::fprintf(stderr, "btdissect: standard output: %s\n", std::strerror(write_errno_));
    said_error_ = true;
}

bool Workers::write_head()
{
    std::fflush(out_);
    return write_out(pending_.size());
}

bool Workers::take_turn(uint64_t run, uint64_t read, bool ended)
{
    Token t;
    ssize_t k;
    do
        k = ::read(token_in_, &t, sizeof t);
    while (k < 0 && errno == EINTR);
    if (k != ssize_t(sizeof t) || t.run != run) {
        broken_ = true; // the worker before this one is gone
        return false;
    }
    if (t.write_errno && !write_errno_)
        write_errno_ = t.write_errno;

    const uint64_t first = run * run_ + 1, last = first + run_ - 1;
    uint64_t end = t.end;
    if (ended && read < end)
        end = read;
    // This reading holds frames that another's did not: the capture changed.
    if (end != kOpen && read > end && !write_errno_)
        t.changed = 1;
    // This run's frames up to the end: all of it while no reading has ended
    // within it (a reading still going has decoded the whole run).
    uint64_t upto = std::min(last, end);
    size_t bytes = 0;
    if (upto >= first && !frame_ends_.empty())
        bytes = frame_ends_[std::min(size_t(upto - first), frame_ends_.size() - 1)];
    if (!write_out(bytes) && t.write_errno == 0) {
        // Nothing more is written by anyone: the writing ends here.
        t.write_errno = uint8_t(write_errno_);
        end = first - 1;
    }
    changed_ = changed_ || t.changed;

    t.end = end;
    bool over = end != kOpen && end <= last;
    if (over)
        ++t.finished;
    t.run = run + 1;
    // The turn goes on until every worker has seen the writing over.
    if (over && t.finished >= uint32_t(n_))
        return false;
    sigset_t pipe_signal, before;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
    // A next worker that is gone is a failure of this one, not a SIGPIPE,
    // which is kept for standard output.
    bool passed = write_all(token_out_, reinterpret_cast<const char*>(&t), sizeof t);
    if (!passed && errno == EPIPE) {
        timespec none{};
        while (sigtimedwait(&pipe_signal, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!passed)
        broken_ = true;
    return passed && !over && !write_errno_;
}

int Workers::finish(int status)
{
    close_fd(token_in_);
    close_fd(token_out_);
    if (index_ != 0) {
        std::fflush(stderr);
        ::_exit(write_errno_ ? kWriteFailed + write_errno_ : changed_ ? kChanged : status);
    }
    int worst = status;
    int signal_seen = 0;
    int worse_end = 0;
    for (pid_t c : children_) {
        int st = 0;
        while (::waitpid(c, &st, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(st) && WEXITSTATUS(st) > kWriteFailed && WEXITSTATUS(st) < kWriteFailed + 128) {
            if (!write_errno_)
                write_errno_ = WEXITSTATUS(st) - kWriteFailed;
        } else if (WIFEXITED(st) && WEXITSTATUS(st) == kChanged) {
            changed_ = true;
            if (worst < 2)
                worst = 2;
        } else if (WIFEXITED(st)) {
            // Every worker reads the same frames and ends the same way: a
            // worse end than this one's is one this worker did not see.
            if (WEXITSTATUS(st) > worst) {
                worst = WEXITSTATUS(st);
                worse_end = worst;
            }
        } else if (WIFSIGNALED(st)) {
            signal_seen = WTERMSIG(st);
        }
    }
    children_.clear();
    // Said unless what made it worse is said otherwise: a failed write, or
    // readings that ended apart (one met the damage of a cut others did not).
    if (worse_end && !write_errno_ && !changed_)
        std::fprintf(stderr, "btdissect: a worker process ended with status %d\n", worse_end);
    if (write_errno_) {
        say_write_error();
        if (worst < 2)
            worst = 2;
    }
    if (signal_seen == SIGPIPE) {
        // Standard output was closed: end as a single reading would.
        std::signal(SIGPIPE, SIG_DFL);
        ::raise(SIGPIPE);
    }
    if (signal_seen) {
        std::fprintf(stderr, "btdissect: a worker process ended by signal %d (%s)\n", signal_seen,
                     strsignal(signal_seen));
        if (worst < 2)
            worst = 2;
    }
    return worst;
}

bool Workers::write_rest()
{
    bool ok = write_out(pending_.size());
    say_write_error();
    return ok;
}

} // namespace btd
