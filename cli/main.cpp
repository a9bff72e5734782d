// btdissect: reads a capture and writes its frames decoded.
#include "capture/capture.h"
#include "cli/line_pipeline.h"
#include "cli/options.h"
#include "cli/pipeline.h"
#include "cli/save.h"
#include "cli/workers.h"
#include "engine/engine.h"
#include "engine/linktypes.h"
#include "filter/filter.h"
#include "filter/lexer.h"
#include "output/writers.h"
#include "stats/stats.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace {

using namespace btd;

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
        if (!o.write_file.empty()) {
            if (same_file(o.write_file, o.file)) {
                std::fprintf(stderr, "btdissect: -w %s would overwrite the capture being read\n", o.write_file.c_str());
                return 1;
            }
            saver = std::make_unique<CaptureSaver>(o.write_file);
        }
        return 0;
    }

    // Whether the frame passes; if so it is counted and saved.
    bool take(const FrameResult& r, const Record& rec)
    {
        if (filtering && !filter.matches(r))
            return false;
        if (!stats.empty())
            stats.frame(r.tree, rec.caplen);
        if (saver && !failed) {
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

bool is_regular_file(const std::string& path)
{
    struct stat st;
    return path != "-" && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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
    if (OutputPipeline::worthwhile())
        reader = read_ahead(std::move(reader));
    Writer writer(w.out(), o.output);
    if (!writer.prepare(err)) {
        if (w.index() == 0)
            std::fprintf(stderr, "btdissect: %s\n", err.c_str());
        return w.finish(1);
    }
    if (w.index() == 0)
        writer.begin();
    else
        writer.begin_after_others();
    Session session(false, 1);
    // Another worker's frames only keep the decoders' state going.
    const DecodeMode own{writer.needs_tree(), true}, other{false, false};
    bool wrote = false; // frames written since the last turn
    bool failed = false;
    CaptureRecord cr;
    uint64_t count = 0;
    while ((o.count == 0 || count < o.count) && reader->next(cr)) {
        ++count;
        Record rec{cr.data, cr.caplen, cr.len, cr.ts_usec, cr.linktype, cr.flags};
        bool mine = w.owns(count);
        if (mine && wrote && w.starts_run(count)) {
            // The last run of this worker's is done: written in its turn.
            writer.flush();
            wrote = false;
            if (!w.write_turn(false)) {
                failed = true;
                break;
            }
        }
        frame_data* fd = session.add_frame(rec);
        FrameResult r = session.decode(fd, rec, mine ? own : other);
        if (mine) {
            FrameView v{fd->num, r.rel_time, rec.len, rec.caplen, r.protocol, r.info, r.status, r.tree, r.sources};
            writer.frame(v);
            wrote = true;
        }
        session.end_frame();
    }
    if (!failed && wrote) {
        // This worker's last run: the reading's last when it holds the last frame.
        writer.flush();
        failed = !w.write_turn(w.owns(count));
    }
    int status = failed ? 2 : reader->error().empty() ? 0 : 2;
    if (w.index() != 0)
        return w.finish(status);
    status = w.finish(status);
    // Every run is written: the end of the output, once.
    writer.end();
    if (!w.write_rest() && status < 2)
        status = 2;
    if (!reader->error().empty())
        std::fprintf(stderr, "btdissect: %s: %s\n", shown.c_str(), reader->error().c_str());
    return status;
}

// A reading by several worker processes (cli/workers.h): each reads the
// file itself and writes its own runs of frames in turn.  For output that
// costs much to write, when nothing looks at every frame (no filter,
// statistics or -w).  False when the workers cannot be started: then the
// file is read by this process alone.
bool read_in_workers(const Options& o, int n, const std::string& shown, int& exit_status)
{
    struct stat st;
    if (::stat(o.file.c_str(), &st) != 0)
        return false;
    std::fflush(stdout);
    std::fflush(stderr);
    Workers w;
    std::string err;
    if (!w.start(n, Workers::run_length(), err)) {
        std::fprintf(stderr, "btdissect: warning: %s; reading with one process\n", err.c_str());
        return false;
    }
    exit_status = read_as_worker(o, w, shown, int64_t(st.st_size));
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
    if (!quiet && !o.two_pass && !sel.active() && sel.saver == nullptr && Writer::writes_much(o.output) &&
        is_regular_file(o.file)) {
        int n = Workers::count();
        if (n > 1) {
            reader.reset();
            int status;
            if (read_in_workers(o, n, shown, status))
                return status;
            reader = open_capture(o.file, err);
            if (!reader) {
                std::fprintf(stderr, "btdissect: %s: %s\n", shown.c_str(), err.c_str());
                return 2;
            }
        }
    }
    // A file is read on a second thread while its frames decode; a pipe's
    // frames are taken as they come.
    if (is_regular_file(o.file) && OutputPipeline::worthwhile())
        reader = read_ahead(std::move(reader));
    Writer writer(stdout, o.output);
    if (!writer.prepare(err)) {
        std::fprintf(stderr, "btdissect: %s\n", err.c_str());
        return 1;
    }
    const bool tree = (!quiet && writer.needs_tree()) || sel.active();
    std::vector<bool> interest;
    const bool pruned = tree && fields_of_interest(o, quiet, !sel.stats.empty(), interest);
    DecodeMode first{tree && !o.two_pass, true, pruned ? &interest : nullptr};
    // Frames whose writing costs much (JSON, detail trees, hex dumps) are
    // written on a thread of their own while the next ones decode; summary
    // lines go through a lighter hand-over of their columns; field columns
    // are cheaper to write here than to hand over.
    const bool pipelined = !quiet && writer.writes_much() && OutputPipeline::worthwhile();
    Session session(o.two_pass, pipelined ? OutputPipeline::slots() : 1);
    if (!quiet)
        writer.begin();
    std::unique_ptr<OutputPipeline> pipe;
    if (pipelined)
        pipe = std::make_unique<OutputPipeline>(writer, session);
    // Summary lines are written on a thread of their own from a copy of the
    // columns: handing over the text costs less than writing it.
    std::unique_ptr<LinePipeline> lines;
    if (!quiet && !pipelined && LinePipeline::suits(o.output) && OutputPipeline::worthwhile())
        lines = std::make_unique<LinePipeline>(writer);
    // Hands a frame to the writer: its thread, or this one.
    auto write_frame = [&](const FrameView& v, const FrameResult& r) {
        if (pipe)
            pipe->write(v, r.slot);
        else if (lines)
            lines->write(v);
        else
            writer.frame(v);
    };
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
        if (pipe && !o.two_pass)
            pipe->claim_next();
        frame_data* fd = session.add_frame(rec);
        FrameResult r = session.decode(fd, rec, first);
        if (o.two_pass) {
            KeptFrame k{store.size(), rec, std::string(r.protocol), std::string(r.info), r.status};
            store.insert(store.end(), cr.data, cr.data + cr.caplen);
            kept.push_back(std::move(k));
        } else if (sel.take(r, rec) && !quiet) {
            FrameView v{fd->num, r.rel_time, rec.len, rec.caplen, r.protocol, r.info, r.status, r.tree, r.sources};
            write_frame(v, r);
        }
        if (!pipe)
            session.end_frame();
    }

    if (o.two_pass) {
        DecodeMode output{true, false, pruned ? &interest : nullptr};
        for (size_t i = 0; i < kept.size(); ++i) {
            KeptFrame& k = kept[i];
            k.rec.data = store.data() + k.offset;
            frame_data* fd = session.frame(uint32_t(i + 1));
            if (pipe)
                pipe->claim_next();
            FrameResult r = session.decode(fd, k.rec, output);
            if (sel.take(r, k.rec) && !quiet) {
                FrameView v{fd->num, r.rel_time, k.rec.len, k.rec.caplen, k.protocol, k.info, k.status, r.tree, r.sources};
                write_frame(v, r);
            }
            if (!pipe)
                session.end_frame();
        }
    }
    if (pipe)
        pipe->finish();
    if (lines)
        lines->finish();
    if (!quiet)
        writer.end();
    if (!sel.stats.empty())
        sel.stats.write(to_stdout ? stderr : stdout, o.filter);
    if (sel.saver) {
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
    return read_capture(o);
}
