// The frame's top item: number, lengths and time since the first frame.
#include "engine/context.h"
#include "engine/numfmt.h"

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

// The frame item's texts, written from the numbers rather than through a
// format (every frame has them): the characters "%u" and "%.6f" write.
class Text {
public:
    void push_back(char c) { buf_[len_++] = c; }
    void append(const char* s, size_t n)
    {
        std::memcpy(buf_ + len_, s, n);
        len_ += n;
    }
    void append(size_t n, char c)
    {
        std::memset(buf_ + len_, c, n);
        len_ += n;
    }
    template <size_t N> void literal(const char (&s)[N]) { append(s, N - 1); }
    // The text, kept in the frame's arena.
    const char* keep(guint32& len) const
    {
        len = guint32(len_);
        return g_ctx->arena.strdup(buf_, len_);
    }

private:
    // The longest text: 24 + 8 characters around a time, which append_seconds
    // writes in at most 511 (printf gives some 320 for the largest double).
    char buf_[24 + 511 + 8 + 1];
    size_t len_ = 0;
};

} // namespace

void register_frame_protocol()
{
    proto_frame = proto_register_protocol("Frame", "FRAME", "frame");
    proto_register_field_array(proto_frame, hf, int(array_length(hf)));
    proto_register_subtree_array(ett, int(array_length(ett)));
}

void dissect_frame_item(tvbuff_t* tvb, packet_info* pinfo, proto_tree* tree, double rel_time)
{
    g_ctx->current_proto = proto_frame;
    if (!tree)
        return;
    frame_data* fd = pinfo->fd;
    proto_item* ti = proto_tree_add_item(tree, proto_frame, tvb, 0, -1, FALSE);
    // A tree kept to some fields may leave the item out (a phantom): no text then.
    if (!ti->phantom) {
        // " %u: %u bytes on wire, %u bytes captured", on an item just made.
        Text t;
        t.push_back(' ');
        append_dec(t, uint64_t(fd->num));
        t.literal(": ");
        append_dec(t, uint64_t(fd->pkt_len));
        t.literal(" bytes on wire, ");
        append_dec(t, uint64_t(fd->cap_len));
        t.literal(" bytes captured");
        ti->appended = t.keep(ti->appended_len);
    }
    proto_tree* ft = proto_item_add_subtree(ti, ett_frame);
    proto_tree_add_uint(ft, hf_frame_number, tvb, 0, 0, fd->num);
    proto_tree_add_uint(ft, hf_frame_len, tvb, 0, 0, fd->pkt_len);
    proto_tree_add_uint(ft, hf_frame_cap_len, tvb, 0, 0, fd->cap_len);
    proto_item* time = proto_tree_add_item(ft, hf_frame_time_relative, tvb, 0, 0, FALSE);
    if (!time->phantom) {
        // "Time since first frame: %.6f seconds"
        Text t;
        t.literal("Time since first frame: ");
        append_seconds(t, rel_time);
        t.literal(" seconds");
        time->text = t.keep(time->text_len);
    }
}

} // namespace btd
