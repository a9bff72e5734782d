// Writers of decoded frames: summary lines, detail tree, hex dumps, JSON,
// and field columns.
#pragma once

#include "engine/engine.h"
#include "output/outbuf.h"

#include <cstdio>
#include <string>
#include <vector>

namespace btd {

enum class Format { Text, Json, Ndjson, Fields };

struct OutputOptions {
    Format format = Format::Text;
    bool detail = false;             // -V
    bool hex = false;                // -x
    std::vector<std::string> fields; // -e, with -T fields
    bool fields_header = false;      // -E header=y
};

// What one frame shows: its columns and status (from the pass that wrote
// them) and its tree and data sources (from the pass that built them).
struct FrameView {
    uint32_t number = 0;
    double time = 0;
    uint32_t length = 0;
    uint32_t captured = 0;
    std::string_view protocol;
    std::string_view info;
    Status status = Status::Ok;
    const proto_node* tree = nullptr;
    std::span<const DataSource> sources;
};

class Writer {
public:
    Writer(std::FILE* out, const OutputOptions& opts);
    // False with `err` set when a -e field is not known.
    bool prepare(std::string& err);
    // Whether frames must be decoded with a tree for this output.
    bool needs_tree() const;
    // Whether writing a frame costs more than decoding it, so that writing
    // on a thread of its own pays (JSON; measured: not so for the detail tree).
    bool writes_much() const;
    void begin();
    void frame(const FrameView& f);
    void end();

private:
    void text_frame(const FrameView& f);
    void json_frame(const FrameView& f, bool pretty);
    void fields_frame(const FrameView& f);
    void flush_line();

    std::FILE* out_;
    OutputOptions opts_;
    OutBuf buf_;
    bool first_ = true;
    // -T fields: per field index, the column it feeds (-1: none); specials by kind.
    std::vector<std::vector<int>> column_of_field_;
    std::vector<int> special_; // per column: 0 registered field, 1 number, 2 time, 3 protocol, 4 info
    // Kept from frame to frame, so that writing a frame allocates nothing once they have grown.
    OutBuf scratch_;
    std::vector<std::string> field_json_; // JSON: per field index, its ,"field":"...","value": part
    std::vector<std::string> values_;
    std::vector<int> counts_;
};

// One hex dump line per 16 bytes: offset, hex, printable ASCII.
void append_hex_dump(std::string& out, const guint8* data, size_t len);
// A string as a JSON string literal.
void append_json_string(std::string& out, std::string_view s);

} // namespace btd
