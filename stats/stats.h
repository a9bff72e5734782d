// Statistics over the frames a reading selects (-z), printed after them:
//
//   proto          the protocol hierarchy: each protocol under the one whose
//                  item came before it in the frame's tree, with the frames
//                  it occurs in and the bytes its items cover
//   values,FIELD   each value of a field with its text, the frames it occurs
//                  in, most frequent first; a protocol's or label's value is
//                  the bytes it covers; col.protocol and col.info count the
//                  columns' texts
#pragma once

#include "engine/engine.h"
#include "filter/filter.h"

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace btd {

// What the tables see of one selected frame.
struct StatsFrame {
    const proto_node* tree = nullptr; // decoded with a tree
    uint32_t captured = 0;
    std::span<const DataSource> sources; // for the bytes an item covers
    std::string_view protocol, info;     // the columns
};

class Statistics {
public:
    Statistics();
    ~Statistics();
    Statistics(const Statistics&) = delete;
    Statistics& operator=(const Statistics&) = delete;

    // Adds a table ("proto" or "values,FIELD"; fields need the plug-ins
    // loaded).  False with `err` set when the request is not known.
    bool add(std::string_view desc, std::string& err);
    bool empty() const { return tables_.empty(); }
    // Counts one selected frame, decoded with a tree.
    void frame(const StatsFrame& f);
    void frame(const proto_node* tree, uint32_t captured) { frame(StatsFrame{tree, captured, {}, {}, {}}); }
    // Every table, in the order added; `filter` is named in their headings.
    void write(std::FILE* out, std::string_view filter) const;

    struct Table {
        virtual ~Table() = default;
        virtual void frame(const StatsFrame& f) = 0;
        virtual void write(std::string& out, std::string_view filter) const = 0;
    };

private:
    std::vector<std::unique_ptr<Table>> tables_;
};

} // namespace btd
