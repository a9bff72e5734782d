// The frame's top item: number, lengths and time since the first frame.
#include "engine/context.h"
#include "engine/copy_bytes.h"
#include "engine/numfmt.h"

#include <cmath>
#include <cstring>

namespace btd {
namespace {

int proto_frame = -1;
int hf_frame_number = -1;
int hf_frame_len = -1;
int hf_frame_cap_len = -1;
int hf_frame_time_relative = -1;
gint ett_frame = -1;

hf_register_info hf[] = {
    {&hf_frame_number, {"Frame Number", "frame.number", FT_UINT32, BASE_DEC, nullptr, 0, "Frame Number", HFILL}},
    {&hf_frame_len, {"Frame Length", "frame.len", FT_UINT32, BASE_DEC, nullptr, 0, "Bytes on the wire", HFILL}},
    {&hf_frame_cap_len, {"Capture Length", "frame.cap_len", FT_UINT32, BASE_DEC, nullptr, 0, "Bytes captured", HFILL}},
    {&hf_frame_time_relative,
     {"Time since first frame", "frame.time_relative", FT_NONE, BASE_NONE, nullptr, 0,
      "Time since the first frame of the capture, in seconds", HFILL}},
};

gint* ett[] = {&ett_frame};

// The frame item's texts are written from the numbers rather than through a
// format (every frame has them): the characters "%u" and "%.6f" write.  They
// are written from `at` on, with room for the longest.
class TextAt {
public:
    explicit TextAt(char* at) : at_(at) {}
    void push_back(char c) { *at_++ = c; }
    void append(const char* s, size_t n)
    {
        copy_bytes(at_, s, n);
        at_ += n;
    }
    void append(size_t n, char c)
    {
        fill_bytes(at_, c, n);
        at_ += n;
    }
    template <size_t N> void literal(const char (&s)[N])
    {
        std::memcpy(at_, s, N - 1);
        at_ += N - 1;
    }
    void number(guint32 v) { at_ = put_dec(at_, int64_t(v)); }
    char* at() const { return at_; }

private:
    char* at_;
};

// " %u: %u bytes on wire, %u bytes captured": at most 64 characters.
constexpr size_t kFrameTextMax = 64;
[[gnu::always_inline]] inline void write_frame_text(TextAt& t, const frame_data* fd)
{
    t.push_back(' ');
    t.number(fd->num);
    t.literal(": ");
    t.number(fd->pkt_len);
    t.literal(" bytes on wire, ");
    t.number(fd->cap_len);
    t.literal(" bytes captured");
}

// "Time since first frame: %.6f seconds": 24 + 8 characters around a time,
// which append_seconds writes in at most 17 under 10^9 seconds, and in at
// most 511 otherwise (printf gives some 320 for the largest double).
constexpr size_t kTimeTextMax = 24 + 511 + 8;
constexpr size_t kShortTimeTextMax = 24 + 17 + 8;
[[gnu::always_inline]] inline void write_time_text(TextAt& t, double rel_time)
{
    t.literal("Time since first frame: ");
    append_seconds(t, rel_time);
    t.literal(" seconds");
}

} // namespace

void register_frame_protocol()
{
    proto_frame = proto_register_protocol("Frame", "FRAME", "frame");
    proto_register_field_array(proto_frame, hf, int(array_length(hf)));
    proto_register_subtree_array(ett, int(array_length(ett)));
}

namespace {

// The frame item's text and the time item's, written in place in the
// arena: null when its current block has no room for the longest they can
// be.  For a time under 10^9 seconds.
const char* frame_texts(const frame_data* fd, double rel_time, guint32& frame_len, const char*& time_text,
                        guint32& time_len)
{
    size_t avail;
    char* room = g_ctx->arena.room(avail);
    if (avail < kFrameTextMax + kShortTimeTextMax + 2) {
        g_ctx->arena.take(0);
        return nullptr;
    }
    TextAt t(room);
    write_frame_text(t, fd);
    frame_len = guint32(t.at() - room);
    t.push_back('\0');
    char* time = t.at();
    write_time_text(t, rel_time);
    time_len = guint32(t.at() - time);
    t.push_back('\0');
    g_ctx->arena.take(size_t(t.at() - room));
    time_text = time;
    return room;
}

// The frame item and its four children in a whole tree (nothing left out),
// in one allocation and filled in place: every frame of a tree has them.
bool add_frame_items(tvbuff_t* tvb, proto_tree* tree, const frame_data* fd, double rel_time)
{
    if (!(std::fabs(rel_time) < 1e9))
        return false; // a time that long is written by the item calls
    guint32 frame_len, time_len;
    const char* time_text;
    const char* frame_text = frame_texts(fd, rel_time, frame_len, time_text, time_len);
    if (!frame_text)
        return false;
    struct Items {
        proto_node n[5];
    };
    proto_node* n = g_ctx->arena.alloc_cleared<Items>()->n;
    proto_node* ti = init_node(&n[0], tree, g_field_table[proto_frame], tvb, 0, tvb->length);
    ti->ett = ett_frame;
    ti->appended = frame_text;
    ti->appended_len = frame_len;
    init_node(&n[1], ti, g_field_table[hf_frame_number], tvb, 0, 0)->value = fd->num;
    init_node(&n[2], ti, g_field_table[hf_frame_len], tvb, 0, 0)->value = fd->pkt_len;
    init_node(&n[3], ti, g_field_table[hf_frame_cap_len], tvb, 0, 0)->value = fd->cap_len;
    proto_node* time = init_node(&n[4], ti, g_field_table[hf_frame_time_relative], tvb, 0, 0);
    time->text = time_text;
    time->text_len = time_len;
    return true;
}

// The frame's items in a tree.  Apart, so that a frame without a tree does
// not pay for this one's registers and stack.
[[gnu::noinline]] void frame_items(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree, double rel_time)
{
    frame_data* fd = pinfo->fd;
    if (!g_ctx->fields && add_frame_items(tvb, tree, fd, rel_time))
        return;
    proto_item* ti = proto_tree_add_item(tree, proto_frame, tvb, 0, -1, FALSE);
    char buf[kTimeTextMax > kFrameTextMax ? kTimeTextMax : kFrameTextMax];
    // A tree kept to some fields may leave the item out (a phantom): no text then.
    if (!ti->phantom) {
        TextAt t(buf);
        write_frame_text(t, fd);
        ti->appended_len = guint32(t.at() - buf);
        ti->appended = g_ctx->arena.strdup(buf, ti->appended_len);
    }
    proto_tree* ft = proto_item_add_subtree(ti, ett_frame);
    proto_tree_add_uint(ft, hf_frame_number, tvb, 0, 0, fd->num);
    proto_tree_add_uint(ft, hf_frame_len, tvb, 0, 0, fd->pkt_len);
    proto_tree_add_uint(ft, hf_frame_cap_len, tvb, 0, 0, fd->cap_len);
    proto_item* time = proto_tree_add_item(ft, hf_frame_time_relative, tvb, 0, 0, FALSE);
    if (!time->phantom) {
        TextAt t(buf);
        write_time_text(t, rel_time);
        time->text_len = guint32(t.at() - buf);
        time->text = g_ctx->arena.strdup(buf, time->text_len);
    }
}

} // namespace

void dissect_frame_item(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree, double rel_time)
{
    g_ctx->current_proto = proto_frame;
    if (tree)
        frame_items(tvb, pinfo, tree, rel_time);
}

} // namespace btd
