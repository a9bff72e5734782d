// btd-measure: runs a command with its standard output going to /dev/null
// and prints what it cost: wall time in seconds, peak resident set in KiB,
// user and system CPU seconds, and the command's exit status.
//
//   btd-measure [-s] COMMAND [ARGS...]
//
// The peak resident set is that of the largest process the command ran.
// With -s it is instead the largest sum of the resident sets of all the
// processes the command ran at once (worker processes), sampled every
// millisecond while it runs: the sampling costs time, so such a run is
// for its memory figure alone.

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The resident set, in KiB, summed over the processes of process group `group`.
long group_rss_kib(pid_t group)
{
    static const long page_kib = sysconf(_SC_PAGESIZE) / 1024;
    long total = 0;
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    while (dirent* e = readdir(proc)) {
        char* end = nullptr;
        long pid = std::strtol(e->d_name, &end, 10);
        if (pid <= 0 || *end)
            continue;
        char path[64], buf[512];
        std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        FILE* f = std::fopen(path, "r");
        if (!f)
            continue;
        size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        buf[n] = '\0';
        // pid (comm) state ppid pgrp ...: the name may hold anything, so
        // the fields are read after its closing parenthesis.
        const char* after = std::strrchr(buf, ')');
        char state;
        long ppid, pgrp;
        if (!after || std::sscanf(after + 1, " %c %ld %ld", &state, &ppid, &pgrp) != 3 || pgrp != group)
            continue;
        std::snprintf(path, sizeof path, "/proc/%ld/statm", pid);
        f = std::fopen(path, "r");
        if (!f)
            continue;
        long size = 0, resident = 0;
        if (std::fscanf(f, "%ld %ld", &size, &resident) == 2)
            total += resident * page_kib;
        std::fclose(f);
    }
    closedir(proc);
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    bool summed = argc > 1 && std::strcmp(argv[1], "-s") == 0;
    if (summed) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: btd-measure [-s] COMMAND [ARGS...]\n");
        return 1;
    }
    timespec t0{}, t1{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    if (pid == 0) {
        if (summed)
            setpgid(0, 0);
        int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(null, 1) < 0)
            _exit(127);
        close(null);
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    long peak_sum = 0;
    if (summed) {
        setpgid(pid, pid); // as the child does: whichever runs first
        for (;;) {
            pid_t done = wait4(pid, &status, WNOHANG, &ru);
            if (done < 0) {
                std::perror("wait4");
                return 1;
            }
            if (done == pid)
                break;
            long rss = group_rss_kib(pid);
            if (rss > peak_sum)
                peak_sum = rss;
            timespec nap{0, 1000000};
            nanosleep(&nap, nullptr);
        }
    } else if (wait4(pid, &status, 0, &ru) < 0) {
        std::perror("wait4");
        return 1;
    }
    clock_gettime(CLOCK_MONOTONIC, &t1);
    double wall = double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9;
    double user = double(ru.ru_utime.tv_sec) + double(ru.ru_utime.tv_usec) / 1e6;
    double sys = double(ru.ru_stime.tv_sec) + double(ru.ru_stime.tv_usec) / 1e6;
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("%.6f %ld %.6f %.6f %d\n", wall, summed ? peak_sum : ru.ru_maxrss, user, sys, code);
    return 0;
}
