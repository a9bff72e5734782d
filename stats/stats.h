// Statistics over the frames a reading selects (-z), printed after them:
//
//   proto          the protocol hierarchy: each protocol under the one whose
//                  item came before it in the frame's tree, with the frames
//                  it occurs in and the bytes its items cover
//   values,FIELD   each value of a field with its text, the frames it occurs
//                  in, most frequent first
#pragma once

#include "engine/engine.h"
#include "filter/filter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace btd {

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
    void frame(const proto_node* tree, uint32_t captured);
    // Every table, in the order added; `filter` is named in their headings.
    void write(std::FILE* out, std::string_view filter) const;

    struct Table {
        virtual ~Table() = default;
        virtual void frame(const proto_node* tree, uint32_t captured) = 0;
        virtual void write(std::string& out, std::string_view filter) const = 0;
    };

private:
    std::vector<std::unique_ptr<Table>> tables_;
};

} // namespace btd
