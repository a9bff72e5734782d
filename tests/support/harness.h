// Test helpers: decode hand-made frames through the real host and the
// plug-in's decoders (linked into the test program), and look at the result
// the way a user would: columns, status, items and their rendered texts.
#pragma once

#include "host/proto.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace btd {
struct ProtocolInfo;
}

namespace btd::test {

// "01 03 0c 00", "01030c00" or "01:03:0c:00" to bytes; blanks, colons and
// newlines between byte pairs are ignored.
std::vector<uint8_t> hex(std::string_view text);
std::string to_hex(const std::vector<uint8_t>& bytes);

// One tree item, flattened in depth-first order.
struct Item {
    std::string text;     // rendered line without the bit pattern (as in JSON "text")
    std::string line;     // rendered line as -V prints it (bit pattern included)
    std::string field;    // filter name; empty for a text item
    bool has_number = false;
    int64_t number = 0;   // integers (masked and shifted) and booleans (0/1)
    std::string str;      // addresses, strings, bytes (hex) as JSON shows them
    int offset = 0;       // in the coordinates of data source `source`
    int length = 0;
    int source = 0;
    int depth = 0;        // 0 for top-level items
};

struct Source {
    std::string name;
    std::vector<uint8_t> bytes;
};

struct Decoded {
    std::string protocol; // protocol column
    std::string info;     // info column
    std::string status;   // "ok", "malformed" or "truncated"
    std::string tree;     // the detail tree as -V prints it, one line per item
    std::string json;     // the frame's JSON object
    std::vector<Item> items;
    std::vector<Source> sources;

    // The nth item (0-based) whose filter name is `field`; null when absent.
    const Item* find(std::string_view field, int nth = 0) const;
    std::vector<const Item*> all(std::string_view field) const;
    // The first item whose rendered text equals / starts with `text`.
    const Item* with_text(std::string_view text) const;
    const Item* text_starting(std::string_view prefix) const;
    // Direct children of `parent` (an element of `items`).
    std::vector<const Item*> children(const Item* parent) const;
    // Every item inside `top` (an element of `items`, or null: none),
    // depth-first, but its first `skip` children, as "field|text" lines
    // indented two blanks a level below top's children: `prefix` dropped
    // from the filter names, "-" for an item without one.
    std::vector<std::string> field_lines(const Item* top, std::string_view prefix, int skip = 0) const;
    // Every item inside `top` (an element of `items`; null: "<none>\n"),
    // one line each: indented two blanks a level below top's children, its
    // text, " <field>" for a field, and " @offset+length".  Items whose
    // filter name starts with `leave_out` (when given) are left out.
    std::string item_lines(const Item* top, std::string_view leave_out = {}) const;
};

// Prints lines as C++ string literals when BTD_DUMP_LINES is set, to review
// a new test case by eye.
void dump_lines(const std::vector<std::string>& lines);

// One reading of a capture.  Making one runs the init routines, as the host
// does before every read; frames are numbered from 1 in the order decoded.
// Several Capture objects may exist in one test, but only the most recently
// made one may decode (the decoders' cross-frame state is process-wide).
class Capture {
public:
    Capture();
    ~Capture();

    // A frame of link type Ethernet, ethertype 0xB123, whose payload is `hci`:
    // the direction/type byte (0x80 bit set for outgoing), then the HCI packet.
    // `time` is seconds since the capture started (-1: 0.001 s after the
    // previous frame).  `tree` false decodes without a tree (summary mode).
    Decoded hci(std::string_view hex_bytes, double time = -1, bool tree = true);
    Decoded hci(const std::vector<uint8_t>& bytes, double time = -1, bool tree = true);

    // Calls the decoder registered under `decoder` directly on the bytes,
    // with p2p_dir set as given (1 incoming, 0 outgoing), as one frame.
    Decoded call(const char* decoder, std::string_view hex_bytes, int p2p_dir = 1, bool tree = true);
    Decoded call(const char* decoder, const std::vector<uint8_t>& bytes, int p2p_dir = 1, bool tree = true);

    // A frame of any pcap link type (1 Ethernet, 187, 201, 254, ...).
    Decoded linktype(uint32_t linktype, const std::vector<uint8_t>& bytes, double time = -1, bool tree = true);

    // Decodes frame `number` (1-based) again as a later pass: visited set,
    // no columns written (the result's columns and status are those of the
    // first pass), with a tree.
    Decoded again(uint32_t number);

    // Runs the init routines again and restarts numbering, as a new reading.
    void reread();

private:
    struct Impl;
    Impl* impl_;
};

// Output of the btdissect program run with `args` (a shell-quoted string).
struct RunResult {
    int status = 0;
    std::string out;
    std::string err;
};
RunResult run_btdissect(const std::string& args, const std::string& stdin_data = "");

// Writes a pcap file (Ethernet, ethertype 0xB123) from the capture writer's
// text description into a fresh temporary file and returns its path.
std::string make_capture(const std::string& description);

// A fresh temporary directory, removed at process exit.
std::string temp_dir();

// What `write` writes to the stream it is given.
std::string written(const std::function<void(std::FILE*)>& write);

// ---- the registry, with the plug-in registered ----

// The protocol registered under `filter_name`; null when there is none.
const btd::ProtocolInfo* protocol_named(const char* filter_name);
// The fields of that protocol, in registration order.
std::vector<const header_field_info*> fields_of(const char* filter_name);
// The same, one line per field:
// label|filter name|type|display|mask|description|value table rows.
std::vector<std::string> field_rows(const char* filter_name);
// Per field index, whether its filter name is one of `names`: the set a
// tree kept to some fields is given.
std::vector<bool> fields_set(std::initializer_list<const char*> names);

// Bytes the process holds on the heap (the sanitizer's count under ASan).
size_t heap_in_use();

} // namespace btd::test
