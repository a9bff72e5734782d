// Gathering fields from a frame's tree, the bytes an item stands for, the
// closest known field name, and filter error messages.
#include "filter/filter.h"

#include <algorithm>

namespace btd {

// Slots are shared by name: adding a name twice returns its first slot, and one slot takes in the
// fields registered under that name, whatever their types. An unknown name returns -1 before any
// member is changed.
int FieldCollector::add(std::string_view filter_name)
{
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == filter_name)
            return int(i);
    std::span<const int> ids = fields_named(filter_name);
    if (ids.empty())
        return -1;
    int slot = int(names_.size());
    names_.emplace_back(filter_name);
    items_.emplace_back();
    if (slot_of_field_.size() < size_t(field_count()))
        slot_of_field_.resize(size_t(field_count()), -1);
    for (int id : ids)
        if (id >= 0 && size_t(id) < slot_of_field_.size())
            slot_of_field_[size_t(id)] = slot;
    return slot;
}

void FieldCollector::collect(const proto_node* root)
{
    // The lists hold borrowed pointers into the tree of the previous walk, so they are emptied
    // before new ones go in.
    for (auto& v : items_)
        v.clear();
    if (items_.empty())
        return;
    const int* slot_of = slot_of_field_.data();
    const size_t nfields = slot_of_field_.size();
    walker_.walk(root, [&](const proto_node* n) {
        if (!n->hfi)
            return;
        size_t id = size_t(n->hfi->id);
        if (id < nfields && slot_of[id] >= 0)
            items_[size_t(slot_of[id])].push_back(n);
    });
}

namespace {

// Number of UTF-8 characters in `s` (continuation bytes not counted).
size_t characters(std::string_view s)
{
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

std::string format_filter_error(std::string_view expr, const FilterError& e)
{
    // Errors at the end of the filter have an offset equal to the size, so the offset is clamped
    // and the length kept at 1 or more. For "ip.src ==" the offset is 9, which gives column 10 and
    // a caret just past the text.
    size_t off = std::min(e.offset, expr.size());
    size_t len = std::min(std::max<size_t>(e.length, 1), std::max<size_t>(expr.size() - off, 1));
    std::string out = "column " + std::to_string(characters(expr.substr(0, off)) + 1) + ": " + e.message + "\n    ";
    // The expression as typed, with control characters shown as blanks so
    // that the caret line stays under it and the terminal is left alone.
    for (char c : expr) {
        unsigned char u = static_cast<unsigned char>(c);
        out.push_back(u < 0x20 || u == 0x7F ? ' ' : c);
    }
    out += "\n    ";
    out.append(characters(expr.substr(0, off)), ' ');
    out.push_back('^');
    size_t width = off < expr.size() ? characters(expr.substr(off, len)) : 1;
    if (width > 1)
        out.append(width - 1, '~');
    return out;
}

} // namespace btd
