// btdissect: reads a capture and writes its frames decoded.
#include "capture/capture.h"
#include "cli/options.h"
#include "engine/engine.h"
#include "output/writers.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace btd;

void list_registry(const std::string& what)
{
    if (what == "plugins") {
        for (const auto& p : loaded_plugins())
            std::printf("%s\t%s\n", p.file.c_str(), p.version.c_str());
        return;
    }
    bool with_fields = what == "fields";
    int n = field_count();
    for (const auto& p : protocols())
        std::printf("P\t%s\t%s\t%s\n", p.name, p.short_name, p.filter_name);
    if (!with_fields)
        return;
    for (int id = 0; id < n; ++id) {
        const header_field_info* h = field_info(id);
        if (h->type == FT_PROTOCOL)
            continue;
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

int read_capture(const Options& o)
{
    std::string err;
    auto reader = open_capture(o.file, err);
    const std::string shown = o.file == "-" ? "standard input" : o.file;
    if (!reader) {
        std::fprintf(stderr, "btdissect: %s: %s\n", shown.c_str(), err.c_str());
        return 2;
    }
    Writer writer(stdout, o.output);
    if (!writer.prepare(err)) {
        std::fprintf(stderr, "btdissect: %s\n", err.c_str());
        return 1;
    }
    DecodeMode first{writer.needs_tree() && !o.two_pass, true};
    Session session(o.two_pass);
    writer.begin();

    std::vector<uint8_t> store;
    std::vector<KeptFrame> kept;
    CaptureRecord cr;
    uint64_t count = 0;
    while ((o.count == 0 || count < o.count) && reader->next(cr)) {
        ++count;
        Record rec{cr.data, cr.caplen, cr.len, cr.ts_usec, cr.linktype, cr.flags};
        frame_data* fd = session.add_frame(rec);
        FrameResult r = session.decode(fd, rec, first);
        if (o.two_pass) {
            KeptFrame k{store.size(), rec, std::string(r.protocol), std::string(r.info), r.status};
            store.insert(store.end(), cr.data, cr.data + cr.caplen);
            kept.push_back(std::move(k));
        } else {
            FrameView v{fd->num, r.rel_time, rec.len, rec.caplen, r.protocol, r.info, r.status, r.tree, r.sources};
            writer.frame(v);
        }
        session.end_frame();
    }

    if (o.two_pass) {
        DecodeMode output{true, false};
        for (size_t i = 0; i < kept.size(); ++i) {
            KeptFrame& k = kept[i];
            k.rec.data = store.data() + k.offset;
            frame_data* fd = session.frame(uint32_t(i + 1));
            FrameResult r = session.decode(fd, k.rec, output);
            FrameView v{fd->num, r.rel_time, k.rec.len, k.rec.caplen, k.protocol, k.info, k.status, r.tree, r.sources};
            writer.frame(v);
            session.end_frame();
        }
    }
    writer.end();

    if (!reader->error().empty()) {
        std::fprintf(stderr, "btdissect: %s: %s\n", shown.c_str(), reader->error().c_str());
        return 2;
    }
    return 0;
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
    if (!o.list.empty()) {
        list_registry(o.list);
        return 0;
    }
    return read_capture(o);
}
