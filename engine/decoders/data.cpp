// "data": bytes no decoder claims, shown as one item with the bytes
// (data.data), their number (data.len) and, when they are mostly printable
// text, the text (data.text), escaped as packet text is.
#include "engine/context.h"

namespace btd {
namespace {

int proto_data = -1;
int hf_data_data = -1;
int hf_data_len = -1;
int hf_data_text = -1;
gint ett_data = -1;

hf_register_info hf[] = {
    {&hf_data_data, {"Data", "data.data", FT_BYTES, BASE_NONE, nullptr, 0, "The bytes", HFILL}},
    {&hf_data_len, {"Length", "data.len", FT_UINT32, BASE_DEC, nullptr, 0, "Number of bytes", HFILL}},
    {&hf_data_text, {"Text", "data.text", FT_STRING, BASE_NONE, nullptr, 0, "The bytes as text", HFILL}},
};

gint* ett[] = {&ett_data};

// Text when at least three bytes in four are printable ASCII or one of tab,
// line feed and carriage return.
bool mostly_printable(const guint8* p, gint n)
{
    if (n <= 0)
        return false;
    gint printable = 0;
    for (gint i = 0; i < n; ++i) {
        guint8 c = p[i];
        printable += (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r';
    }
    return printable * 4 >= n * 3;
}

void dissect_data(tvbuff_t* tvb, packet_info*, proto_tree* tree)
{
    if (!tree)
        return;
    gint n = tvb_length_remaining(tvb, 0);
    proto_item* ti = proto_tree_add_item(tree, proto_data, tvb, 0, -1, FALSE);
    proto_item_append_text(ti, n == 1 ? " (%d byte)" : " (%d bytes)", n);
    proto_tree* t = proto_item_add_subtree(ti, ett_data);
    proto_tree_add_item(t, hf_data_data, tvb, 0, -1, FALSE);
    proto_tree_add_uint(t, hf_data_len, tvb, 0, 0, guint32(n));
    if (n > 0 && mostly_printable(tvb_get_ptr(tvb, 0, n), n))
        proto_tree_add_item(t, hf_data_text, tvb, 0, -1, FALSE);
}

} // namespace

void register_data_protocol()
{
    proto_data = proto_register_protocol("Data", "DATA", "data");
    register_dissector("data", dissect_data, proto_data);
    proto_register_field_array(proto_data, hf, int(array_length(hf)));
    proto_register_subtree_array(ett, int(array_length(ett)));
}

} // namespace btd
