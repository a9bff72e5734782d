// One reading of a capture: frame records, per-frame data, and the decoding
// of one frame with its single catch point for the bounds failure.
#include "engine/context.h"

#if defined(__SANITIZE_ADDRESS__)
#define BTD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BTD_ASAN 1
#endif
#endif
#ifdef BTD_ASAN
#include <sanitizer/asan_interface.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

namespace btd {

btd_frame_context* g_ctx = nullptr;

namespace {
const guint8 kNoAddress[6] = {0, 0, 0, 0, 0, 0};

// The longest frame, captured or on the wire, that decoding takes (1 GiB).
constexpr uint32_t kMaxFrameLength = 1u << 30;

// A frame's per-frame data entries live in the arena of its record (the
// slot's, or the reading's when frames are kept), so they go when the
// record goes; dropping them is forgetting the list.
void release_proto_data(frame_data& fd)
{
    fd.pfd = nullptr;
}
} // namespace

// A data source of the frame: a buffer not yet in one starts it.
inline void add_source(btd_frame_context& c, tvbuff_t* tvb, const char* name)
{
    if (tvb->ds_index < 0) {
        tvb->ds_index = gint(c.sources.size());
        tvb->ds_offset = 0;
    }
    c.sources.push_back({name, tvb});
}

// The frame's context: what decoding it made (arena, columns, sources,
// buffers with free routines), and in a single-pass reading its frame record
// and per-frame data.
struct FrameSlot {
    btd_frame_context ctx;
    bool in_frame = false;
    frame_data current{}; // single-pass: the frame's record
    double current_rel = 0;
    Arena frame_store;    // single-pass: the frame's per-frame data
};

struct Session::Impl {
    bool keep_frames;
    std::deque<frame_data> frames;      // every frame, when kept
    uint32_t count = 0;
    bool have_first = false;
    int64_t first_ts = 0;
    std::vector<double> rel_times;       // kept frames: exact (signed) time since the first
    Arena frame_store; // p_alloc_proto_data for the whole reading, when frames are kept
    FrameSlot slot; // the frame being decoded, and in a single-pass reading its record
    std::unique_ptr<Dependencies> deps; // when tracked

    void release(FrameSlot& slot);
};

Session::Session(bool keep_frames) : impl_(new Impl)
{
    impl_->keep_frames = keep_frames;
    engine_init();
    run_init_routines();
    keep_call_values();
}

Session::~Session()
{
    impl_->release(impl_->slot);
    release_proto_data(impl_->slot.current);
    for (frame_data& fd : impl_->frames)
        release_proto_data(fd);
    delete impl_;
}

frame_data* Session::add_frame(const Record& rec)
{
    Impl& s = *impl_;
    if (!s.have_first) {
        s.have_first = true;
        s.first_ts = rec.ts_usec;
    }
    // Any two 64-bit times of a capture have a difference: one that does not
    // fit saturates, so that a hostile timestamp cannot overflow it.
    int64_t rel;
    if (__builtin_sub_overflow(rec.ts_usec, s.first_ts, &rel))
        rel = rec.ts_usec < s.first_ts ? INT64_MIN : INT64_MAX;
    frame_data* fd;
    if (s.keep_frames) {
        fd = &s.frames.emplace_back();
        s.rel_times.push_back(double(rel) / 1e6);
    } else {
        // Only the current frame is kept: the one before gives up its per-frame data.
        FrameSlot& slot = s.slot;
        s.release(slot);
        release_proto_data(slot.current);
        slot.frame_store.reset();
        slot.current = frame_data{};
        fd = &slot.current;
        slot.current_rel = double(rel) / 1e6;
    }
    fd->num = ++s.count;
    fd->pkt_len = rec.len;
    fd->cap_len = rec.caplen;
    // The frame's own time fields hold 0 to 2^32 - 1 seconds: earlier is 0, later the most they hold.
    constexpr int64_t kMaxRel = int64_t(UINT32_MAX) * 1000000 + 999999;
    int64_t clamped = rel < 0 ? 0 : rel > kMaxRel ? kMaxRel : rel;
    fd->rel_secs = guint32(clamped / 1000000);
    fd->rel_usecs = guint32(clamped % 1000000);
    return fd;
}

frame_data* Session::frame(uint32_t number)
{
    Impl& s = *impl_;
    if (s.keep_frames) {
        if (number == 0 || number > s.frames.size())
            return nullptr;
        return &s.frames[number - 1];
    }
    if (s.slot.current.num == number && number != 0)
        return &s.slot.current;
    return nullptr;
}

double Session::rel_time(const frame_data* fd) const
{
    const Impl& s = *impl_;
    if (s.keep_frames && fd->num >= 1 && fd->num <= s.rel_times.size())
        return s.rel_times[fd->num - 1];
    if (!s.keep_frames && fd == &s.slot.current)
        return s.slot.current_rel;
    return fd->rel_secs + fd->rel_usecs / 1e6;
}

void Session::track_dependencies()
{
    if (!impl_->deps)
        impl_->deps = std::make_unique<Dependencies>();
}

const Dependencies* Session::dependencies() const
{
    return impl_->deps.get();
}

void Session::Impl::release(FrameSlot& slot)
{
    if (!slot.in_frame)
        return;
    btd_frame_context& c = slot.ctx;
    for (tvbuff_t* t : c.owned)
        if (t->free_cb)
            t->free_cb(const_cast<guint8*>(t->data));
    c.owned.clear();
    c.sources.clear();
    c.arena.reset();
    slot.in_frame = false;
    if (g_ctx == &c)
        g_ctx = nullptr;
}

void Session::end_frame()
{
    impl_->release(impl_->slot);
}

namespace {

struct LinkLayerCall {
    const Record* rec;
};

void default_entry(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree, void* user)
{
    dissect_link_layer(*static_cast<LinkLayerCall*>(user)->rec, tvb, pinfo, tree);
}

/*
 * The catch point of a frame's bounds failure.  The failure jumps straight
 * here from the accessor that raised it: the decoders' calls in between do
 * not return and run no C++ destructor.  What they must get back (a nesting
 * depth, a pointer valid during a call) they registered with
 * register_call_value; the failure puts those variables back as they were
 * when the reading began, before the jump.  Measured with callgrind
 * (btdissect writing summary lines of 10,001 identical frames, less the
 * same of one frame, divided by 10,000): an ACL frame cut inside its L2CAP
 * header cost 37,000 instructions when a forced unwind ran the decoders'
 * destructors on its way here, and 2,100 this way, its decoding and summary
 * line included; the same frame whole costs 2,800.  An intact frame pays
 * nothing for it: the variables are copied once a reading.
 *
 * The engine's own cleanups that the jump skips are harmless: the functions
 * of the engine that can be on the stack during a frame's decoding
 * (dissect_link_layer, hand_to_hci, dissect_eth_common, dissect_ppp_hdlc,
 * call_dissector) have landing pads only for their static locals'
 * initialisation guards (__cxa_guard_abort) and, below dissect_link_layer,
 * for the set of link types noted once; neither initialisers nor the set call a
 * decoder or an accessor, so no bounds failure is raised while one is
 * running.  Arena::slow_alloc and Dependencies::learnt clean up only after
 * their own allocations fail, and call nothing that raises one either.
 */
struct CatchPoint {
    void* at[5]; // __builtin_setjmp's buffer: a few words, set at the cost of a few instructions
};
thread_local CatchPoint* t_catch __attribute__((tls_model("initial-exec"))) = nullptr;
thread_local BoundsError t_error __attribute__((tls_model("initial-exec"))){};

// Decodes the frame; false with `error` set when its bounds failure was raised.
[[gnu::noinline]] bool decode_guarded(tvbuff_t* tvb, packet_info* pinfo, proto_tree* root, double rel, LinkEntry entry,
                                      void* user, BoundsError& error)
{
    CatchPoint cp;
    CatchPoint* const outer = t_catch;
    t_catch = &cp;
    if (__builtin_setjmp(cp.at) != 0) {
        t_catch = outer;
        error = t_error;
        return false;
    }
    dissect_frame_item(tvb, pinfo, root, rel);
    entry(tvb, pinfo, root, user);
    t_catch = outer;
    return true;
}

} // namespace

void raise_bounds(Status kind, int proto)
{
    CatchPoint* cp = t_catch;
    if (!cp)
        throw BoundsError{kind, proto};
    t_error = {kind, proto};
    put_back_call_values();
#ifdef BTD_ASAN
    // The frames left are not returned from: their stack is no longer theirs.
    __asan_handle_no_return();
#endif
    __builtin_longjmp(cp->at, 1);
}

FrameResult Session::decode(frame_data* fd, const Record& rec, DecodeMode mode)
{
    LinkLayerCall call{&rec};
    return decode_with(fd, rec, mode, default_entry, &call);
}

FrameResult Session::decode_with(frame_data* fd, const Record& rec, DecodeMode mode, LinkEntry entry, void* user)
{
    Impl& s = *impl_;
    FrameSlot& slot = s.slot;
    s.release(slot);
    btd_frame_context& c = slot.ctx;
    g_ctx = &c;
    slot.in_frame = true;

    clear_columns(c.cinfo);
    c.current_proto = -1;
    c.tree = mode.tree;
    c.fields = mode.tree ? mode.fields : nullptr;
    c.frame_store = s.keep_frames ? &s.frame_store : &slot.frame_store;
    c.deps = s.deps.get();

    packet_info& pinfo = c.pinfo;
    pinfo = packet_info{};
    pinfo.cinfo = mode.columns ? &c.cinfo : nullptr;
    pinfo.fd = fd;
    pinfo.p2p_dir = 1;
    pinfo.dl_src = {6, kNoAddress};
    pinfo.dl_dst = {6, kNoAddress};
    pinfo.ctx = &c;

    proto_node* root = nullptr;
    if (mode.tree) {
        root = c.arena.alloc_cleared<proto_node>();
        root->ds = -1;
        root->ett = -1;
    }

    // Buffers count bytes in a gint.  A capture may claim any 32-bit wire
    // length; beyond kMaxFrameLength it is held at that limit, which leaves
    // room for the offsets and the byte or two of header that decoders and
    // the link layer add to a length without overflowing.
    uint32_t caplen = rec.caplen < kMaxFrameLength ? rec.caplen : kMaxFrameLength;
    uint32_t len = rec.len < kMaxFrameLength ? rec.len : kMaxFrameLength;
    tvbuff_t* tvb = c.arena.make<tvbuff_t>();
    tvb->data = rec.data;
    tvb->length = gint(caplen);
    tvb->reported_length = gint(len < caplen ? caplen : len);
    tvb->ds_index = -1;
    add_source(c, tvb, "Frame");

    // A single-pass frame's record is the slot's.
    double rel = fd == &slot.current ? slot.current_rel : rel_time(fd);
    Status status = Status::Ok;
    const char* status_proto = "";
    BoundsError e{};
    if (!decode_guarded(tvb, &pinfo, root, rel, entry, user, e)) {
        status = e.kind;
        const ProtocolInfo* p = protocol_info(e.proto);
        status_proto = p ? p->short_name : "";
        bool malformed = e.kind == Status::Malformed;
        if (root)
            proto_tree_add_text(root, tvb, 0, 0, malformed ? "[Malformed Packet: %s]" : "[Packet size limited during capture: %s]",
                                status_proto);
        col_append_str(pinfo.cinfo, COL_INFO, malformed ? " [Malformed Packet]" : " [Packet size limited during capture]");
    }
    fd->flags.visited = 1;

    // Every member given: the result is written once, not cleared first.
    return FrameResult{root, column_text(c.cinfo, 0), column_text(c.cinfo, 1), status, status_proto, c.sources, fd, rel};
}

} // namespace btd

using btd::g_ctx;

void add_new_data_source(packet_info*, tvbuff_t* tvb, const char* name)
{
    btd::add_source(*g_ctx, tvb, name);
}

// ---- variables set for the length of a call ------------------------------

namespace btd {
namespace {

struct CallValue {
    void* at;
    size_t size;
    uint64_t copy; // its first `size` bytes: the variable when the reading began
};
CallValue g_call_values[BTD_CALL_VALUES_MAX];
size_t g_call_value_count = 0;

} // namespace

void keep_call_values()
{
    for (size_t i = 0; i < g_call_value_count; ++i)
        std::memcpy(&g_call_values[i].copy, g_call_values[i].at, g_call_values[i].size);
}

void put_back_call_values()
{
    for (size_t i = 0; i < g_call_value_count; ++i)
        std::memcpy(g_call_values[i].at, &g_call_values[i].copy, g_call_values[i].size);
}

} // namespace btd

// The limit of BTD_CALL_VALUES_MAX, and of a variable's size, enforced.
gboolean register_call_value(void* at, size_t size)
{
    using btd::g_call_value_count;
    for (size_t i = 0; i < g_call_value_count; ++i)
        if (btd::g_call_values[i].at == at && btd::g_call_values[i].size == size)
            return TRUE; // registered already (a decoder registered twice)
    if (g_call_value_count == BTD_CALL_VALUES_MAX || size - 1 >= sizeof(uint64_t) || !at) {
        std::fprintf(stderr,
                     "btdissect: warning: a decoder's variable of %zu bytes is not put back after a damaged frame "
                     "(the host takes up to %d of 1 to 8 bytes)\n",
                     size, BTD_CALL_VALUES_MAX);
        return FALSE;
    }
    btd::CallValue& v = btd::g_call_values[g_call_value_count++];
    v.at = at;
    v.size = size;
    v.copy = 0;
    std::memcpy(&v.copy, at, size);
    return TRUE;
}

// ---- per-frame data ----------------------------------------------------------

void p_add_proto_data(frame_data* fd, int proto, void* data)
{
    btd_proto_data* p = static_cast<btd_proto_data*>(g_ctx->frame_store->alloc(sizeof(btd_proto_data)));
    p->proto = proto;
    p->data = data;
    p->next = fd->pfd;
    fd->pfd = p;
}

namespace {

constexpr size_t kEntry = (sizeof(btd_proto_data) + 15) & ~size_t(15);

// The entry at `mem` and its `size` zeroed bytes after it, first in the frame's list.
[[gnu::always_inline]] inline void* add_entry(char* mem, frame_data* fd, int proto, size_t size)
{
    void* data = mem + kEntry;
    btd_proto_data* p = reinterpret_cast<btd_proto_data*>(mem);
    p->proto = proto;
    p->data = data;
    p->next = fd->pfd;
    fd->pfd = p;
    return std::memset(data, 0, size); // last, so that no register is kept across it
}

[[gnu::noinline]] void* add_entry_new_block(frame_data* fd, int proto, size_t size)
{
    return add_entry(static_cast<char*>(g_ctx->frame_store->alloc(kEntry + (size ? size : 1))), fd, proto, size);
}

[[gnu::noinline]] void* frame_memory_new_block(size_t size)
{
    return std::memset(g_ctx->frame_store->alloc(size ? size : 1), 0, size);
}

} // namespace

// The entry and its data in one allocation, the data after the entry; the
// common case, room in the current block, has no call to come back from.
void* p_alloc_proto_data(frame_data* fd, int proto, size_t size)
{
    char* mem = static_cast<char*>(g_ctx->frame_store->try_alloc(kEntry + (size ? size : 1)));
    if (!mem) [[unlikely]]
        return add_entry_new_block(fd, proto, size);
    return add_entry(mem, fd, proto, size);
}

void* p_alloc_frame_memory(frame_data*, size_t size)
{
    void* mem = g_ctx->frame_store->try_alloc(size ? size : 1);
    if (!mem) [[unlikely]]
        return frame_memory_new_block(size);
    return std::memset(mem, 0, size);
}

void* p_get_proto_data(frame_data* fd, int proto)
{
    for (btd_proto_data* p = fd->pfd; p; p = p->next)
        if (p->proto == proto)
            return p->data;
    return nullptr;
}

// ---- memory -------------------------------------------------------------------
//
// Decoders allocate and free the same few sizes frame after frame: an ACL
// reassembly buffer, the bytes of a BNEP frame.  A freed block is kept in a
// small table for the next request of its size class rather than given back
// to malloc.  Each block has a header with its capacity before the bytes the
// caller sees.  The table belongs to the decoding thread, as the frame
// context does.

namespace {

constexpr size_t kBlockHeader = 16; // keeps malloc's 16-byte alignment
constexpr int kKeptBlocks = 8;

// The capacity a request of `size` bytes is given: a multiple of 64 up to
// 4 KiB, of 4 KiB above, so that requests of nearby sizes share blocks.
size_t block_capacity(size_t size)
{
    size_t step = size <= 4096 ? 64 : 4096;
    return (size + step - 1) / step * step;
}

struct KeptBlocks {
    char* block[kKeptBlocks] = {}; // header first; null for a free place
    size_t capacity[kKeptBlocks] = {};
    int next = 0;  // the place a full table gives up next
    bool gone = false;
    ~KeptBlocks()
    {
        for (char*& b : block) {
            std::free(b);
            b = nullptr;
        }
        gone = true;
    }
};
KeptBlocks g_kept;

[[noreturn]] void out_of_memory(size_t size)
{
    std::fprintf(stderr, "btdissect: out of memory allocating %zu bytes\n", size);
    std::exit(2);
}

// The bytes of a block of at least `size` bytes.
char* take_block(size_t size)
{
    if (size > SIZE_MAX / 2)
        out_of_memory(size);
    size_t capacity = block_capacity(size ? size : 1);
    char* b = nullptr;
    for (int i = 0; i < kKeptBlocks; ++i) {
        if (g_kept.block[i] && g_kept.capacity[i] == capacity) {
            b = g_kept.block[i];
            g_kept.block[i] = nullptr;
            break;
        }
    }
    if (!b) {
        b = static_cast<char*>(std::malloc(kBlockHeader + capacity));
        if (!b)
            out_of_memory(size);
        std::memcpy(b, &capacity, sizeof capacity);
    }
#ifdef BTD_ARENA_POISON
    // What the caller asked for is usable; the rest of the capacity is not.
    ASAN_UNPOISON_MEMORY_REGION(b + kBlockHeader, size);
    ASAN_POISON_MEMORY_REGION(b + kBlockHeader + size, capacity - size);
#endif
    return b + kBlockHeader;
}

} // namespace

gpointer g_malloc(size_t size)
{
    return take_block(size);
}

gpointer g_malloc0(size_t size)
{
    char* p = take_block(size);
    std::memset(p, 0, size);
    return p;
}

void g_free(gpointer mem)
{
    if (!mem)
        return;
    char* b = static_cast<char*>(mem) - kBlockHeader;
    if (g_kept.gone) {
        std::free(b);
        return;
    }
    size_t capacity;
    std::memcpy(&capacity, b, sizeof capacity);
#ifdef BTD_ARENA_POISON
    // A kept block reads as freed until it is handed out again.
    ASAN_POISON_MEMORY_REGION(b + kBlockHeader, capacity);
#endif
    for (int i = 0; i < kKeptBlocks; ++i) {
        if (!g_kept.block[i]) {
            g_kept.block[i] = b;
            g_kept.capacity[i] = capacity;
            return;
        }
    }
    // Full: the places give way in turn.
    int i = g_kept.next;
    g_kept.next = (i + 1) % kKeptBlocks;
#ifdef BTD_ARENA_POISON
    ASAN_UNPOISON_MEMORY_REGION(g_kept.block[i] + kBlockHeader, g_kept.capacity[i]);
#endif
    std::free(g_kept.block[i]);
    g_kept.block[i] = b;
    g_kept.capacity[i] = capacity;
}
