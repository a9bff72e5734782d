// The frame's top item: number, lengths and time since the first frame.
#include "engine/context.h"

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
    proto_item_append_text(ti, " %u: %u bytes on wire, %u bytes captured", fd->num, fd->pkt_len, fd->cap_len);
    proto_tree* ft = proto_item_add_subtree(ti, ett_frame);
    proto_tree_add_uint(ft, hf_frame_number, tvb, 0, 0, fd->num);
    proto_tree_add_uint(ft, hf_frame_len, tvb, 0, 0, fd->pkt_len);
    proto_tree_add_uint(ft, hf_frame_cap_len, tvb, 0, 0, fd->cap_len);
    proto_tree_add_none_format(ft, hf_frame_time_relative, tvb, 0, 0, "Time since first frame: %.6f seconds", rel_time);
}

} // namespace btd
