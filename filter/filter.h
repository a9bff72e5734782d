// The display filter: an expression over the fields of a frame's built tree.
//
//   FIELD                         the field occurs in the frame
//   FIELD OP VALUE                OP: == != < <= > >=  (eq ne lt le gt ge)
//   FIELD contains VALUE          bytes or text within the field's value
//   EXPR && EXPR, EXPR || EXPR    also "and", "or"; && binds tighter than ||
//   ! EXPR                        also "not"; binds tighter than && and ||
//   ( EXPR )
//
// Values are decimal or 0x-hexadecimal numbers, "quoted text" (with the
// escapes \" \\ \n \t \r \xNN), or bytes written as hexadecimal pairs
// (01:02:0a, or 01020a for byte fields).  A comparison holds when any
// occurrence of the field in the frame satisfies it; a field that does not
// occur satisfies none.
// Protocols are fields too: present when their item is, and their value is
// the bytes their item covers.
#pragma once

#include "engine/engine.h"
#include "filter/walk.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace btd {

// The items of chosen fields in a frame's tree, gathered in one walk and
// looked up by field index.
class FieldCollector {
public:
    // The slot of `filter_name`, added when new; -1 when no field has the name.
    int add(std::string_view filter_name);
    size_t slots() const { return items_.size(); }
    // Gathers every slot's items from the tree under `root`, in tree order.
    void collect(const proto_node* root);
    const std::vector<const proto_node*>& items(int slot) const { return items_[size_t(slot)]; }
    const std::string& name(int slot) const { return names_[size_t(slot)]; }

private:
    std::vector<int> slot_of_field_; // per field index: its slot, or -1
    std::vector<std::string> names_;
    std::vector<std::vector<const proto_node*>> items_;
    TreeWalker walker_;
};

// A filter that could not be compiled: what is wrong, and where (byte offset
// into the expression and the length of the offending text, at least 1).
struct FilterError {
    std::string message;
    size_t offset = 0;
    size_t length = 1;
};

// "column N: MESSAGE", then the expression and a caret line under the
// offending text, each indented by four blanks.
std::string format_filter_error(std::string_view expr, const FilterError& e);

// How the filter compares the values of a field type: 'N' as a number, 'E'
// as an address of six bytes, 'B' as bytes, 'T' as text.
char filter_value_kind(enum ftenum t);
// The bytes the filter compares for an item whose field's values are not
// numbers: a text up to its first zero byte (FT_STRINGZ), a device address
// most significant byte first (held in `scratch`), or item_bytes().
std::span<const guint8> filter_item_bytes(const proto_node* item, std::span<const DataSource> sources,
                                          guint8 (&scratch)[6]);

class DisplayFilter {
public:
    DisplayFilter();
    ~DisplayFilter();
    DisplayFilter(const DisplayFilter&) = delete;
    DisplayFilter& operator=(const DisplayFilter&) = delete;

    // Compiles `expr` against the registered fields (load the plug-ins
    // first).  A blank expression matches every frame.
    bool compile(std::string_view expr, FilterError& err);
    // True when the filter is blank (matches every frame without a tree).
    bool blank() const;
    // Whether the frame decoded with a tree matches.
    bool matches(const proto_node* tree, std::span<const DataSource> sources, double rel_time);
    bool matches(const FrameResult& r) { return matches(r.tree, r.sources, r.rel_time); }
    // The compiled expression with every operation in parentheses, e.g.
    // "(a || (b && (!c)))": shows how the expression was grouped.
    std::string describe() const;

    // Nesting of parentheses and negations the parser accepts.
    static constexpr int kMaxNesting = 200;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace btd
