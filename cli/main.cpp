// btdissect: reads a capture and writes its frames decoded.
#include "capture/capture.h"
#include "cli/options.h"
#include "cli/save.h"
#include "cli/workers.h"
#include "engine/engine.h"
#include "engine/linktypes.h"
#include "filter/filter.h"
#include "filter/lexer.h"
#include "output/writers.h"
#include "stats/stats.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace {

using namespace btd;

// The error number of the first failed write of the output to standard
// output, kept where the writer saw it (stdio's own may be gone by the end).
int g_stdout_error = 0;

void list_registry(const std::string& what)
{
    if (what == "plugins") {
        for (const auto& p : loaded_plugins())
            std::printf("%s\t%s\n", p.file.c_str(), p.version.c_str());
        return;
    }
    auto protocol_line = [](const ProtocolInfo& p) {
        std::printf("P\t%s\t%s\t%s\n", p.name, p.short_name, p.filter_name);
    };
    if (what == "protocols") {
        for (const auto& p : protocols())
            protocol_line(p);
        return;
    }
    // Protocols and fields together, in the order they were registered.
    for (int id = 0, n = field_count(); id < n; ++id) {
        const header_field_info* h = field_info(id);
        if (h->type == FT_PROTOCOL) {
            protocol_line(*protocol_info(id));
            continue;
        }
        const ProtocolInfo* parent = protocol_info(h->parent);
        std::printf("F\t%s\t%s\t%s\t%s\t%s\n", h->name, h->abbrev, ftype_name(h->type),
                    parent ? parent->filter_name : "", h->blurb ? h->blurb : "");
    }
}

// The frames kept for the output pass of a two-pass reading.
struct KeptFrame {
    size_t offset;
    Record rec;
    std::string protocol;
    std::string info;
    Status status;
};

// What a reading does with the frames besides writing them: the display
// filter, statistics and -w.  Each frame that passes the filter is counted
// and saved.
struct Selection {
    DisplayFilter filter;
    Statistics stats;
    std::unique_ptr<CaptureSaver> saver;
    const Session* session = nullptr; // the reading's: what a saved frame depends on
    bool failed = false;
    bool filtering = false; // a filter that is not blank: asked of each frame

    bool active() const { return filtering || !stats.empty(); }

    // Sets everything up from the options; an exit status when that fails.
    int prepare(const Options& o)
    {
        FilterError fe;
        if (!filter.compile(o.filter, fe)) {
            std::fprintf(stderr, "btdissect: -Y: %s\n", format_filter_error(o.filter, fe).c_str());
            return 1;
        }
        filtering = !filter.blank();
        std::string err;
        for (const auto& z : o.stats) {
            if (!stats.add(z, err)) {
                std::fprintf(stderr, "btdissect: %s\n", err.c_str());
                return 1;
            }
        }
        // Whatever the names, nothing is written over the capture being read:
        // not by -w, and not by standard output (-w -, or any output sent to it).
        std::string over;
        if (!o.write_file.empty() && o.write_file != "-" && same_file(o.file, o.write_file))
            over = "-w " + o.write_file;
        else if (same_file(o.file, "-"))
            over = "standard output";
        if (!over.empty()) {
            std::fprintf(stderr, "btdissect: %s would overwrite the capture being read\n", over.c_str());
            return 2;
        }
        if (!o.write_file.empty()) {
            saver = std::make_unique<CaptureSaver>(o.write_file);
            // A filtered capture also holds the frames the chosen ones need,
            // known only as later frames decode: the frames wait until the end.
            if (filtering && !saver->defer(err)) {
                std::fprintf(stderr, "btdissect: -w: %s\n", err.c_str());
                return 2;
            }
        }
        return 0;
    }

    // A frame read, kept for a deferred -w.
    void read(const Record& rec)
    {
        if (!saver || !saver->deferred() || failed)
            return;
        std::string err;
        if (!saver->keep(rec, err)) {
            std::fprintf(stderr, "btdissect: -w: %s\n", err.c_str());
            failed = true;
        }
    }

    // Whether the frame passes; if so it is counted and saved.  `protocol`
    // and `info` are its columns (a two-pass reading's, from the first pass).
    bool take(const FrameResult& r, const Record& rec, std::string_view protocol, std::string_view info)
    {
        if (filtering && !filter.matches(r))
            return false;
        if (!stats.empty())
            stats.frame(StatsFrame{r.tree, rec.caplen, r.sources, protocol, info});
        if (saver && saver->deferred()) {
            // This frame and every frame it depends on.
            if (const Dependencies* d = session->dependencies())
                d->mark(r.fd->num, saver->chosen());
        } else if (saver && !failed) {
            std::string err;
            if (!saver->write(rec, err)) {
                std::fprintf(stderr, "btdissect: -w: %s\n", err.c_str());
                failed = true;
            }
        }
        return true;
    }
};

// When what is written and selected looks only at the values of some fields
// (field columns, the display filter), the tree need hold only those: sets
// `fields` to them and returns true.  False when the whole tree is needed
// (detail tree, JSON, statistics).
bool fields_of_interest(const Options& o, bool quiet, bool stats, std::vector<bool>& fields)
{
    if (stats)
        return false;
    fields.assign(size_t(field_count()), false);
    auto want = [&](std::string_view name) {
        for (int id : fields_named(name))
            fields[size_t(id)] = true;
    };
    if (!quiet) {
        switch (o.output.format) {
        case Format::Text:
            if (o.output.detail)
                return false;
            break;
        case Format::Json:
        case Format::Ndjson:
        case Format::Html:
            return false;
        case Format::Fields:
            for (const auto& f : o.output.fields)
                want(f);
            break;
        }
    }
    // Every word of the filter that names a field.
    std::vector<filter_detail::Token> tokens;
    FilterError err;
    if (!filter_detail::tokenize(o.filter, tokens, err))
        return false;
    for (const auto& t : tokens)
        if (t.kind == filter_detail::Tok::Word)
            want(t.text);
    return true;
}

// The size of the regular file `path`; -1 for anything else.
int64_t regular_file_size(const std::string& path)
{
    struct stat st;
    if (path == "-" || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return int64_t(st.st_size);
}

// A test hook: BTD_WORKER_TEST_STOP=I:N stops worker I (SIGSTOP) as it
// comes to frame N, so that a test can change the capture between the
// workers' runs.  Frame 0: no stop.
struct test_stop {
    uint64_t frame = 0;
};

test_stop test_stop_of(int index)
{
    const char* e = std::getenv("BTD_WORKER_TEST_STOP");
    unsigned i = 0;
    unsigned long long n = 0;
    if (!e || std::sscanf(e, "%u:%llu", &i, &n) != 2 || int(i) != index)
        return {};
    return {n};
}

// One worker's reading: every frame decoded, its own runs written in turn;
// its exit status (in the first worker, the reading's).
int read_as_worker(const Options& o, Workers& w, const std::string& shown, int64_t size)
{
    // Every worker reads the file as it was when the reading began, should
    // it grow meanwhile: they all find the same frames.
    std::string err;
    auto reader = open_capture(o.file, err, size);
    if (!reader) {
        if (w.index() == 0)
            std::fprintf(stderr, "btdissect: %s: %s\n", shown.c_str(), err.c_str());
        return w.finish(2);
    }
    Writer writer(w.out(), o.output);
    if (!writer.prepare(err)) {
        if (w.index() == 0)
            std::fprintf(stderr, "btdissect: %s\n", err.c_str());
        return w.finish(1);
    }
    if (w.index() == 0) {
        writer.begin();
        writer.flush();
        if (!w.write_head())
            return w.finish(2);
    } else {
        writer.begin_after_others();
    }
    Session session(false);
    // Another worker's frames only keep the decoders' state going.
    const DecodeMode own{writer.needs_tree(), true}, other{false, false};
    const test_stop stop = test_stop_of(w.index());
    bool going = true; // false once the writing is over for this worker
    CaptureRecord cr;
    uint64_t count = 0;
    while ((o.count == 0 || count < o.count) && reader->next(cr)) {
        ++count;
        // A run begins: the one before it is decoded, written in its turn if it is this worker's.
        if (count > 1 && w.starts_run(count) && w.owns(count - 1) && !(going = w.take_turn(w.run_of(count - 1), count - 1, false)))
            break;
        if (count == stop.frame)
            ::raise(SIGSTOP);
        Record rec{cr.data, cr.caplen, cr.len, cr.ts_usec, cr.linktype, cr.flags};
        frame_data* fd = session.add_frame(rec);
        bool mine = w.owns(count);
        FrameResult r = session.decode(fd, rec, mine ? own : other);
        if (mine) {
            FrameView v{fd->num, r.rel_time, rec.len, rec.caplen, r.protocol, r.info, r.status, r.tree, r.sources};
            writer.frame(v);
            writer.flush();
            w.frame_written();
        }
        session.end_frame();
    }
    // The reading is over: the turn of the run it ended in when that is this
    // worker's, else of its next run, tells the others where it ended.
    bool failed;
    if (going) {
        uint64_t ended_in = count ? w.run_of(count) : 0;
        while (w.take_turn(w.own_run_from(ended_in), count, true))
            ended_in = w.own_run_from(ended_in) + 1;
    }
    failed = w.failed();
    int status = failed ? 2 : reader->error().empty() ? 0 : 2;
    if (w.index() != 0)
        return w.finish(status);
    status = w.finish(status);
    // Every run is written: the end of the output, once.
    writer.end();
    if (!w.write_rest() && status < 2)
        status = 2;
    if (w.changed() && !w.failed()) {
        // Different ends: what is written stops at the first, and the damage a reading met may be none of the file's.
        std::fprintf(stderr, "btdissect: %s: the capture changed during the reading\n", shown.c_str());
        return 2;
    }
    if (!reader->error().empty())
        std::fprintf(stderr, "btdissect: %s: %s\n", shown.c_str(), reader->error().c_str());
    return status;
}

// A reading by several worker processes (cli/workers.h): each reads the
// file itself and writes its own runs of frames in turn.  For output that
// costs much to write, when nothing looks at every frame (no filter,
// statistics or -w).  False when the workers cannot be started: then the
// file is read by this process alone.
bool read_in_workers(const Options& o, int n, const std::string& shown, int64_t size, int& exit_status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    Workers w;
    std::string err;
    if (!w.start(n, Workers::run_length(), err)) {
        std::fprintf(stderr, "btdissect: warning: %s; reading with one process\n", err.c_str());
        return false;
    }
    exit_status = read_as_worker(o, w, shown, size);
    return true;
}

int read_capture(const Options& o)
{
    std::string err;
    Selection sel;
    if (int status = sel.prepare(o))
        return status;
    // -w - puts the capture on standard output: nothing else may go there.
    const bool to_stdout = o.write_file == "-";
    const bool quiet = o.quiet || to_stdout;
    auto reader = open_capture(o.file, err);
    const std::string shown = o.file == "-" ? "standard input" : o.file;
    if (!reader) {
        std::fprintf(stderr, "btdissect: %s: %s\n", shown.c_str(), err.c_str());
        return 2;
    }
    if (sel.saver && !sel.saver->check(err)) {
        std::fprintf(stderr, "btdissect: -w: %s\n", err.c_str());
        return 2;
    }
    const int64_t size = regular_file_size(o.file);
    if (!quiet && !o.two_pass && !sel.active() && sel.saver == nullptr && Writer::writes_much(o.output) &&
        Workers::worth_it(size)) {
        int n = Workers::count();
        if (n > 1) {
            reader.reset();
            int status;
            if (read_in_workers(o, n, shown, size, status))
                return status;
            reader = open_capture(o.file, err);
            if (!reader) {
                std::fprintf(stderr, "btdissect: %s: %s\n", shown.c_str(), err.c_str());
                return 2;
            }
        }
    }
    Writer writer(stdout, o.output);
    if (!writer.prepare(err)) {
        std::fprintf(stderr, "btdissect: %s\n", err.c_str());
        return 1;
    }
    // A file's records are read on a thread of their own while its frames
    // decode, where that pays: measured on 1,000,000 frames (interleaved
    // rounds, medians), summary lines took 0.127 s against 0.184 s and field
    // columns 0.205 s against 0.264 s, while -V and JSON took the same time
    // either way (0.75 and 1.08 s).  A pipe's records are taken as they come.
    if (size >= 0 && (quiet || !writer.writes_much()))
        reader = read_ahead(std::move(reader));
    const bool tree = (!quiet && writer.needs_tree()) || sel.active();
    std::vector<bool> interest;
    const bool pruned = tree && fields_of_interest(o, quiet, !sel.stats.empty(), interest);
    DecodeMode first{tree && !o.two_pass, true, pruned ? &interest : nullptr};
    // Decoding and writing on this thread.  Measured against a thread
    // writing summary lines and one writing trees besides the one reading
    // ahead (1,000,000 frames, interleaved rounds): one thread took 0.74 s
    // against 1.05 s in -V and 0.98 against 1.46 s in JSON, with a third to
    // a half of the processor time.
    Session session(o.two_pass);
    if (sel.saver && sel.saver->deferred())
        session.track_dependencies();
    sel.session = &session;
    if (!quiet)
        writer.begin();
    // The link type -w writes when no frame comes to give one.
    uint32_t first_linktype = std::string(reader->format()) == "btsnoop" ? LINKTYPE_BTSNOOP_H4 : LINKTYPE_ETHERNET;

    std::vector<uint8_t> store;
    std::vector<KeptFrame> kept;
    CaptureRecord cr;
    uint64_t count = 0;
    while ((o.count == 0 || count < o.count) && reader->next(cr)) {
        ++count;
        Record rec{cr.data, cr.caplen, cr.len, cr.ts_usec, cr.linktype, cr.flags};
        if (count == 1)
            first_linktype = rec.linktype;
        sel.read(rec);
        frame_data* fd = session.add_frame(rec);
        FrameResult r = session.decode(fd, rec, first);
        if (o.two_pass) {
            KeptFrame k{store.size(), rec, std::string(r.protocol), std::string(r.info), r.status};
            store.insert(store.end(), cr.data, cr.data + cr.caplen);
            kept.push_back(std::move(k));
        } else if (sel.take(r, rec, r.protocol, r.info) && !quiet) {
            FrameView v{fd->num, r.rel_time, rec.len, rec.caplen, r.protocol, r.info, r.status, r.tree, r.sources};
            writer.frame(v);
        }
        session.end_frame();
    }

    if (o.two_pass) {
        DecodeMode output{true, false, pruned ? &interest : nullptr};
        for (size_t i = 0; i < kept.size(); ++i) {
            KeptFrame& k = kept[i];
            k.rec.data = store.data() + k.offset;
            frame_data* fd = session.frame(uint32_t(i + 1));
            FrameResult r = session.decode(fd, k.rec, output);
            if (sel.take(r, k.rec, k.protocol, k.info) && !quiet) {
                FrameView v{fd->num, r.rel_time, k.rec.len, k.rec.caplen, k.protocol, k.info, k.status, r.tree, r.sources};
                writer.frame(v);
            }
            session.end_frame();
        }
    }
    if (!quiet) {
        writer.end();
        g_stdout_error = writer.write_error();
    }
    if (!sel.stats.empty()) {
        errno = 0;
        sel.stats.write(to_stdout ? stderr : stdout, o.filter);
        if (!to_stdout && std::ferror(stdout) && !g_stdout_error)
            g_stdout_error = errno ? errno : EIO;
    }
    if (sel.saver) {
        if (const Dependencies* d = session.dependencies(); d && d->overflowed())
            std::fprintf(stderr, "btdissect: -w: warning: too much state across frames to follow; some written "
                                 "frames may lack frames they depend on\n");
        if (!sel.failed && !sel.saver->close(first_linktype, err)) {
            std::fprintf(stderr, "btdissect: -w: %s\n", err.c_str());
            sel.failed = true;
        }
    }

    if (!reader->error().empty()) {
        std::fprintf(stderr, "btdissect: %s: %s\n", shown.c_str(), reader->error().c_str());
        return 2;
    }
    return sel.failed ? 2 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    std::string err;
    if (!parse_options(argc, argv, o, err)) {
        std::fprintf(stderr, "btdissect: %s\nTry 'btdissect -h' for usage.\n", err.c_str());
        return 1;
    }
    if (o.help) {
        std::fputs(usage_text(), stdout);
        return 0;
    }
    engine_init();
    load_plugins(o.plugin_dir.empty() ? default_plugin_dir() : o.plugin_dir);
    if (!apply_decode_as(o.decode_as, err)) {
        std::fprintf(stderr, "btdissect: %s\n", err.c_str());
        return 1;
    }
    if (!o.list.empty()) {
        list_registry(o.list);
        return 0;
    }
    if (!Workers::check_environment(err)) {
        std::fprintf(stderr, "btdissect: %s\n", err.c_str());
        return 1;
    }
    int status = read_capture(o);
    // The output is all written only when standard output is flushed and
    // closed without an error: a full disk is a failure, said once.
    errno = 0;
    bool ok = std::fflush(stdout) == 0 && !std::ferror(stdout);
    int error = g_stdout_error ? g_stdout_error : errno;
    if (std::fclose(stdout) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok || g_stdout_error) {
        std::fprintf(stderr, "btdissect: standard output: %s\n", std::strerror(error ? error : EIO));
        return status > 2 ? status : 2;
    }
    return status;
}
