// "data": bytes no decoder claims, shown as one item.
#include "engine/context.h"

namespace btd {
namespace {

int proto_data = -1;

void dissect_data(tvbuff_t* tvb, packet_info*, proto_tree* tree)
{
    if (!tree)
        return;
    gint n = tvb_length_remaining(tvb, 0);
    proto_item* ti = proto_tree_add_item(tree, proto_data, tvb, 0, -1, FALSE);
    proto_item_append_text(ti, " (%d bytes)", n);
}

} // namespace

void register_data_protocol()
{
    proto_data = proto_register_protocol("Data", "DATA", "data");
    register_dissector("data", dissect_data, proto_data);
}

} // namespace btd
