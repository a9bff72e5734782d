/*
 * Decodes hand-made frames inside the test process and turns the outcome into plain values that
 * tests can compare, and also runs the built command-line programs through the shell. A Capture
 * stores the frame's bytes, passes them to its Session, and flattens the resulting tree into a
 * depth-first list of items before the frame is closed. The lookups on a decoded result rest on
 * that order: an item's subtree is the run of deeper items right after it. Decoder registration
 * happens once per process, on first need, and is shared by the captures and the registry queries.
 */
#include "tests/support/harness.h"

#include "engine/engine.h"
#include "engine/linktypes.h"
#include "output/writers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// The plug-in is linked into the test program, so its entry points are declared here by hand, with
// C linkage to match the exported names.
extern "C" void plugin_init(void);
extern "C" void plugin_reg_handoff(void);
extern "C" const char version[];
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);

namespace btd::test {

// Both buf and size are settled once the stream is closed, so fclose comes before the copy. The
// explicit size keeps zero bytes in the output, and the buffer open_memstream allocated is the
// caller's to free.
std::string written(const std::function<void(std::FILE*)>& write)
{
    char* buf = nullptr;
    size_t size = 0;
    std::FILE* mem = open_memstream(&buf, &size);
    write(mem);
    std::fclose(mem);
    std::string out(buf, size);
    std::free(buf);
    return out;
}

namespace {

void ensure_registered()
{
    // Registration lives in process-wide tables, so this flag lets several captures and registry
    // queries share a single run of it.
    static bool done = false;
    if (done)
        return;
    done = true;
    engine_init();
    register_linked_plugin(plugin_init, plugin_reg_handoff, "bluetooth (linked)", version);
}

// Siblings are walked by the loop and children by recursion. An item is appended before its
// children, which gives the parent-first order that children, field_lines and item_lines depend
// on.
void flatten(const proto_node* n, int depth, std::vector<Item>& out)
{
    for (; n; n = n->next) {
        Item it;
        render_item_text(n, it.text);
        // For a masked field, line is the bit pattern, " = " and the text, while text stays
        // without the pattern.
        if (item_is_masked(n)) {
            render_item_bits(n, it.line);
            it.line += " = ";
        }
        it.line += it.text;
        if (n->hfi) {
            it.field = n->hfi->abbrev;
            enum ftenum t = n->hfi->type;
            // The range test relies on the order of the ftenum constants. A number or boolean
            // whose node carries its own text gets no number, so has_number stays false and tests
            // must look at the text.
            if (t >= FT_BOOLEAN && t <= FT_INT32 && !n->text) {
                it.has_number = true;
                it.number = n->value;
            } else if (t == FT_ETHER || t == FT_BDADDR || t == FT_BYTES || t == FT_STRING || t == FT_STRINGZ) {
                render_item_value(n, it.str);
            }
        }
        it.offset = n->start;
        it.length = n->length;
        it.source = n->ds;
        it.depth = depth;
        out.push_back(std::move(it));
        if (n->first_child)
            flatten(n->first_child, depth + 1, out);
    }
}

// Runs the program's own Writer on a single frame, in the order prepare, frame, end, so tests see
// the text a user would get.
std::string render_with(const FrameView& v, Format f, bool detail)
{
    return written([&](std::FILE* mem) {
        OutputOptions o;
        o.format = f;
        o.detail = detail;
        Writer w(mem, o);
        std::string err;
        w.prepare(err);
        w.frame(v);
        w.end();
    });
}

Decoded convert(const FrameResult& r, const FrameView& v)
{
    Decoded d;
    d.protocol = std::string(v.protocol);
    d.info = std::string(v.info);
    d.status = status_name(v.status);
    // The tree is null when decoding ran in summary mode, which leaves items and tree empty. The
    // root node itself is not listed: its children are the items of depth 0.
    if (r.tree) {
        flatten(r.tree->first_child, 0, d.items);
        for (const auto& it : d.items) {
            d.tree.append(size_t(it.depth) * 4, ' ');
            d.tree += it.line;
            d.tree.push_back('\n');
        }
    }
    // The bytes are copied so that the result does not lean on the frame's buffers after
    // end_frame.
    for (const auto& s : r.sources)
        d.sources.push_back({s.name, std::vector<uint8_t>(s.tvb->data, s.tvb->data + s.tvb->length)});
    d.json = render_with(v, Format::Ndjson, false);
    // The writer ends its output with a newline; without it the string is the bare JSON object.
    while (!d.json.empty() && d.json.back() == '\n')
        d.json.pop_back();
    return d;
}

// Travels through the void pointer of decode_with to call_entry. The name is borrowed from the
// stored frame, not copied.
struct CallTarget {
    const char* name;
    int p2p_dir;
};

// Stands in for the link-type decoder: it sets the direction first, since the named decoder may
// read it, then looks the decoder up. An unknown name throws instead of giving an empty result.
void call_entry(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree, void* user)
{
    auto* t = static_cast<CallTarget*>(user);
    pinfo->p2p_dir = t->p2p_dir;
    dissector_handle_t h = find_dissector(t->name);
    if (!h)
        throw std::runtime_error(std::string("no decoder registered as ") + t->name);
    call_dissector(h, tvb, pinfo, tree);
}

} // namespace

std::vector<uint8_t> hex(std::string_view text)
{
    std::vector<uint8_t> out;
    // Holds the first digit of a byte until the second arrives; -1 means none is pending. For
    // "3f", hi becomes 3, then 3 * 16 + 15 = 63 is stored and hi returns to -1.
    int hi = -1;
    for (char c : text) {
        int v = hex_digit(c);
        if (v < 0) {
            if (c == ' ' || c == ':' || c == '\n' || c == '\t' || c == '\r') {
                // Separators may stand between bytes but not inside one: "01 02" is accepted, "0
                // 102" throws.
                if (hi >= 0)
                    throw std::invalid_argument("odd hex digit in \"" + std::string(text) + "\"");
                continue;
            }
            throw std::invalid_argument("not hex: \"" + std::string(text) + "\"");
        }
        if (hi < 0) {
            hi = v;
        } else {
            out.push_back(uint8_t(hi * 16 + v));
            hi = -1;
        }
    }
    if (hi >= 0)
        throw std::invalid_argument("odd number of hex digits in \"" + std::string(text) + "\"");
    return out;
}

std::string to_hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : bytes) {
        s.push_back(digits[b >> 4]);
        s.push_back(digits[b & 15]);
    }
    return s;
}

const Item* Decoded::find(std::string_view field, int nth) const
{
    // The count drops only on a matching name, because && stops before nth-- otherwise. With nth =
    // 1 the first match lowers it to 0 and the second is returned. The pointer refers into items,
    // so it lasts no longer than that vector's storage.
    for (const auto& it : items)
        if (it.field == field && nth-- == 0)
            return &it;
    return nullptr;
}

std::vector<const Item*> Decoded::all(std::string_view field) const
{
    std::vector<const Item*> v;
    for (const auto& it : items)
        if (it.field == field)
            v.push_back(&it);
    return v;
}

const Item* Decoded::with_text(std::string_view text) const
{
    for (const auto& it : items)
        if (it.text == text)
            return &it;
    return nullptr;
}

const Item* Decoded::text_starting(std::string_view prefix) const
{
    // compare clamps to the text's length, so a text shorter than the prefix simply does not
    // match.
    for (const auto& it : items)
        if (it.text.compare(0, prefix.size(), prefix) == 0)
            return &it;
    return nullptr;
}

std::vector<const Item*> Decoded::children(const Item* parent) const
{
    std::vector<const Item*> v;
    if (!parent)
        return v;
    // The index comes from pointer distance, so parent must be an element of this object's items,
    // not of a copy. The walk ends at the first item no deeper than parent, which is where its
    // subtree ends.
    size_t i = size_t(parent - items.data()) + 1;
    for (; i < items.size() && items[i].depth > parent->depth; ++i)
        if (items[i].depth == parent->depth + 1)
            v.push_back(&items[i]);
    return v;
}

std::vector<std::string> Decoded::field_lines(const Item* top, std::string_view prefix, int skip) const
{
    std::vector<std::string> out;
    if (!top)
        return out;
    int skipped = 0;
    for (size_t i = size_t(top - items.data()) + 1; i < items.size() && items[i].depth > top->depth; i++) {
        const Item& item = items[i];
        if (item.depth == top->depth + 1 && skipped < skip) {
            skipped++;
            continue;
        }
        // The "-" is set before the prefix is stripped, so an item without a filter name stays
        // recognisable. A prefix of "btl2cap." turns "btl2cap.cid" into "cid".
        std::string field = item.field.empty() ? "-" : item.field;
        if (!prefix.empty() && field.rfind(prefix, 0) == 0)
            field = field.substr(prefix.size());
        // Indentation counts from top's children: with top at depth 1, an item at depth 2 gets no
        // blanks and one at depth 3 gets two.
        out.push_back(std::string(size_t(2 * (item.depth - top->depth - 1)), ' ') + field + "|" + item.text);
    }
    return out;
}

std::string Decoded::item_lines(const Item* top, std::string_view leave_out) const
{
    if (!top)
        return "<none>\n";
    std::string out;
    for (size_t i = size_t(top - items.data()) + 1; i < items.size() && items[i].depth > top->depth; i++) {
        const Item& it = items[i];
        // The test is made item by item: leaving out a parent does not leave out children whose
        // filter names start differently.
        if (!leave_out.empty() && it.field.rfind(leave_out, 0) == 0)
            continue;
        out += std::string(size_t(2 * (it.depth - top->depth - 1)), ' ') + it.text;
        if (!it.field.empty())
            out += " <" + it.field + ">";
        out += " @" + std::to_string(it.offset) + "+" + std::to_string(it.length) + "\n";
    }
    return out;
}

void dump_lines(const std::vector<std::string>& lines)
{
    if (!std::getenv("BTD_DUMP_LINES"))
        return;
    for (const std::string& l : lines)
        std::printf("             \"%s\",\n", l.c_str());
}

// ---- Capture ------------------------------------------------------------------

struct Capture::Impl {
    Session* session = nullptr;
    // What a later pass needs: the input bytes with their record, how to start decoding, and the
    // columns and status of the first pass, which again() shows once more.
    struct Kept {
        std::vector<uint8_t> bytes;
        Record rec;
        std::string protocol, info;
        Status status;
        bool custom = false;
        std::string name;
        int p2p_dir = 1;
    };
    std::vector<Kept> frames;
    // One step before zero, so that a first frame without a given time lands at 0.
    double last_time = -0.001;

    Decoded run(Kept k, bool tree, double time)
    {
        if (time < 0)
            time = last_time + 0.001;
        last_time = time;
        // Adding 0.5 rounds to the nearest microsecond before the cast truncates. A time of 1.25
        // gives 1700000001250000.
        k.rec.ts_usec = 1700000000LL * 1000000 + int64_t(time * 1e6 + 0.5);
        frames.push_back(std::move(k));
        Kept& f = frames.back();
        // The record is pointed at the bytes after the move into frames, so it refers to the
        // stored entry. Moving a vector hands over its buffer, so the pointer holds as more frames
        // are added.
        f.rec.data = f.bytes.data();
        f.rec.caplen = f.rec.len = uint32_t(f.bytes.size());
        frame_data* fd = session->add_frame(f.rec);
        // The second flag marks the first pass; again() passes false there.
        FrameResult r = decode(f, fd, DecodeMode{tree, true});
        f.protocol = std::string(r.protocol);
        f.info = std::string(r.info);
        f.status = r.status;
        FrameView v{fd->num, r.rel_time, f.rec.len, f.rec.caplen, r.protocol, r.info, r.status, r.tree, r.sources};
        // convert reads the tree and the data sources, so it has to run before end_frame.
        Decoded d = convert(r, v);
        session->end_frame();
        return d;
    }

    FrameResult decode(Kept& f, frame_data* fd, DecodeMode mode)
    {
        if (f.custom) {
            // The target sits on the stack, which is enough because call_entry uses it during
            // decode_with.
            CallTarget t{f.name.c_str(), f.p2p_dir};
            return session->decode_with(fd, f.rec, mode, call_entry, &t);
        }
        return session->decode(fd, f.rec, mode);
    }
};

Capture::Capture() : impl_(new Impl)
{
    // Protocols must be registered before a Session is made, as its init routines belong to
    // registered decoders.
    ensure_registered();
    impl_->session = new Session(true);
}

Capture::~Capture()
{
    // The session goes first, while the frame bytes its records point at still exist.
    delete impl_->session;
    delete impl_;
}

void Capture::reread()
{
    delete impl_->session;
    impl_->session = new Session(true);
    // Cleared together with the session, since again() takes frame number n to be frames[n - 1].
    impl_->frames.clear();
    impl_->last_time = -0.001;
}

Decoded Capture::hci(std::string_view hex_bytes, double time, bool tree)
{
    return hci(hex(hex_bytes), time, tree);
}

Decoded Capture::hci(const std::vector<uint8_t>& bytes, double time, bool tree)
{
    Impl::Kept k;
    static const uint8_t ether[14] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xb1, 0x23};
    k.bytes.resize(sizeof ether + bytes.size());
    std::memcpy(k.bytes.data(), ether, sizeof ether);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(k.bytes.data() + sizeof ether, bytes.data(), bytes.size());
    k.rec.linktype = LINKTYPE_ETHERNET;
    return impl_->run(std::move(k), tree, time);
}

Decoded Capture::call(const char* decoder, std::string_view hex_bytes, int p2p_dir, bool tree)
{
    return call(decoder, hex(hex_bytes), p2p_dir, tree);
}

Decoded Capture::call(const char* decoder, const std::vector<uint8_t>& bytes, int p2p_dir, bool tree)
{
    Impl::Kept k;
    k.bytes = bytes;
    k.custom = true;
    k.name = decoder;
    k.p2p_dir = p2p_dir;
    return impl_->run(std::move(k), tree, -1);
}

Decoded Capture::linktype(uint32_t linktype, const std::vector<uint8_t>& bytes, double time, bool tree)
{
    Impl::Kept k;
    k.bytes = bytes;
    k.rec.linktype = linktype;
    return impl_->run(std::move(k), tree, time);
}

Decoded Capture::again(uint32_t number)
{
    // Numbers start at 1, so 0 is refused before the subtraction below could wrap.
    if (number == 0 || number > impl_->frames.size())
        throw std::out_of_range("no frame " + std::to_string(number));
    Impl::Kept& f = impl_->frames[number - 1];
    frame_data* fd = impl_->session->frame(number);
    FrameResult r = impl_->decode(f, fd, DecodeMode{true, false});
    // This pass writes no columns, so protocol, info and status come from the stored first pass.
    FrameView v{fd->num, r.rel_time, f.rec.len, f.rec.caplen, f.protocol, f.info, f.status, r.tree, r.sources};
    Decoded d = convert(r, v);
    impl_->session->end_frame();
    return d;
}

// ---- the program ----------------------------------------------------------------

std::string temp_dir()
{
    static std::string base;
    if (base.empty()) {
        // mkdtemp overwrites the X characters in place, so this must be a writable array.
        char tmpl[] = "/tmp/btd-test-XXXXXX";
        char* d = mkdtemp(tmpl);
        if (!d)
            throw std::runtime_error("cannot make a temporary folder");
        base = d;
        // The handler is registered after base was constructed, so it runs before base is
        // destroyed and can still read the path.
        std::atexit([] { std::system(("rm -rf '" + base + "'").c_str()); });
    }
    // Each call gets a numbered folder below the shared base: /1, /2 and so on.
    static int n = 0;
    std::string dir = base + "/" + std::to_string(++n);
    std::system(("mkdir -p '" + dir + "'").c_str());
    return dir;
}

// A file that cannot be opened reads as an empty string.
static std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

RunResult run_btdissect(const std::string& args, const std::string& stdin_data)
{
    std::string dir = temp_dir();
    {
        // The block closes the file, and so flushes it, before the program starts reading it.
        std::ofstream in(dir + "/stdin", std::ios::binary);
        in << stdin_data;
    }
    // args goes to the shell as it is, so callers must quote blanks and special characters
    // themselves.
    std::string cmd = std::string(BTD_BINARY_DIR) + "/btdissect " + args + " <'" + dir + "/stdin' >'" + dir +
                      "/stdout' 2>'" + dir + "/stderr'";
    int rc = std::system(cmd.c_str());
    RunResult r;
    // A death by signal is reported the way shells do it: signal 11 gives 139.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
    r.out = slurp(dir + "/stdout");
    r.err = slurp(dir + "/stderr");
    return r;
}

std::string make_capture(const std::string& description)
{
    std::string dir = temp_dir();
    {
        std::ofstream f(dir + "/frames.txt");
        f << description;
    }
    std::string out = dir + "/capture.pcap";
    std::string cmd = std::string(BTD_BINARY_DIR) + "/btd-mkcap -o '" + out + "' '" + dir + "/frames.txt'";
    if (std::system(cmd.c_str()) != 0)
        throw std::runtime_error("btd-mkcap failed on:\n" + description);
    return out;
}

// ---- the registry ----------------------------------------------------------------

const btd::ProtocolInfo* protocol_named(const char* filter_name)
{
    // Lets the registry be queried in a test that has made no Capture.
    ensure_registered();
    for (const btd::ProtocolInfo& p : btd::protocols())
        if (std::strcmp(p.filter_name, filter_name) == 0)
            return &p;
    return nullptr;
}

std::vector<bool> fields_set(std::initializer_list<const char*> names)
{
    // Sized from the fields registered so far, and registration is not started here, so it must
    // have run already.
    std::vector<bool> f(size_t(btd::field_count()), false);
    for (const char* name : names)
        for (int id : btd::fields_named(name))
            f[size_t(id)] = true;
    return f;
}

std::vector<const header_field_info*> fields_of(const char* filter_name)
{
    std::vector<const header_field_info*> fields;
    const btd::ProtocolInfo* proto = protocol_named(filter_name);
    if (!proto)
        return fields;
    // Ids are walked upwards, which keeps registration order. The protocol's own entry is skipped.
    for (int id = 0; id < btd::field_count(); id++) {
        const header_field_info* f = btd::field_info(id);
        if (f && f->type != FT_PROTOCOL && f->parent == proto->id)
            fields.push_back(f);
    }
    return fields;
}

std::vector<std::string> field_rows(const char* filter_name)
{
    std::vector<std::string> out;
    for (const header_field_info* f : fields_of(filter_name)) {
        const char* bases[] = {"NONE", "DEC", "HEX"};
        // The range check guards the index into bases. An integer field with display 2 prints HEX,
        // while a boolean prints its display as a number, such as 16.
        std::string display = f->type == FT_BOOLEAN || f->display < 0 || f->display > 2 ? std::to_string(f->display)
                                                                                         : bases[f->display];
        char mask[16];
        // At least four hex digits, so a mask of 0x3 prints as 0x0003.
        std::snprintf(mask, sizeof mask, "0x%04X", unsigned(f->bitmask));
        std::string line = std::string(f->name) + "|" + f->abbrev + "|" + btd::ftype_name(f->type) + "|" + display +
                           "|" + mask + "|" + f->blurb + "|";
        // The table ends at the entry with a null string; a field without a table adds no rows.
        for (auto v = static_cast<const value_string*>(f->strings); v && v->strptr; ++v)
            line += std::to_string(v->value) + " \"" + v->strptr + "\" ";
        out.push_back(line);
    }
    return out;
}

size_t heap_in_use()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // uordblks counts the blocks in use inside malloc's arenas, and hblkhd adds the large ones
    // mapped separately.
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
#endif
}

} // namespace btd::test
