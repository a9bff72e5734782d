// -T html: one self-contained page that shows a capture in three panes
// (frame list, detail tree, bytes), with a display filter and a sequence
// view of each ACL connection.
//
// The page is the viewer (viewer/, embedded at build time) and the frames
// as data:
//   - one JSON block of what the list, the header and the filter need at
//     once: per frame its number, time, length, columns, status, direction,
//     HCI packet kind, connection and whether it belongs in the sequence
//     view; the connections found; the kinds of value of every filter name;
//   - the frames themselves as lines of -T ndjson -x, each with one key
//     more, "filter": the values the display filter compares that the JSON
//     does not give as such (numbers of booleans and of items with a text
//     of their own; the bytes of addresses, byte strings and texts as the
//     filter reads them), by the item's position in the tree.  They are gzip
//     compressed and base64 encoded in blocks of kFramesPerBlock frames.
// Text from the capture reaches the page only inside JSON strings with '<'
// written as \u003c, or inside base64: no byte of a capture is markup.
#pragma once

#include "filter/walk.h"
#include "output/writers.h"

#include <cstdio>
#include <string>
#include <vector>

namespace btd {

class HtmlPage {
public:
    static constexpr size_t kFramesPerBlock = 1000;

    HtmlPage(std::FILE* out, const OutputOptions& opts);
    void begin();
    void frame(const FrameView& f);
    void end();
    // The error number of the first write that failed, 0 while none has;
    // nothing is written after it.
    int write_error() const { return write_error_; }

private:
    struct Connection {
        int handle = 0;
        std::string address; // empty until an event gives it
        uint64_t frames = 0;
        uint32_t first = 0;
    };

    void scan(const FrameView& f);
    void write_block();
    void write(std::string_view s);
    int connection_of(int handle, bool opened);

    std::FILE* out_;
    int write_error_ = 0;
    OutputOptions opts_;
    Writer json_; // -T ndjson -x, for each frame's line
    std::string line_, values_; // kept from frame to frame
    TreeWalker walker_;
    std::string block_;  // ndjson lines of the frames not yet written
    std::string list_;   // JSON rows of the list, one per frame
    std::string gz_, b64_;
    uint64_t written_ = 0, left_out_ = 0;
    uint32_t block_first_ = 0;
    double first_time_ = 0, last_time_ = 0;
    // One per connection opened (at most one per frame of the page).
    std::vector<Connection> connections_;
    std::vector<int> open_; // per handle 0..0xFFF: index into connections_, or -1
    std::vector<std::pair<std::string, std::string>> names_; // address, name
    std::string local_address_, local_name_;

    // Field indexes looked for in each frame, -1 when not registered.
    struct Ids {
        int cmd, evt, acl, sco, evt_code, evt_handle, cmd_handle, acl_handle, sco_handle, evt_addr, remote_name,
            local_name_cmd, local_name_evt, com_opcode, l2cap_cmd, sdp_pdu, rfcomm_type, rfcomm_mcc, link_type, le_subevent;
    } ids_;
    std::vector<char> kind_of_field_; // per field index: how the filter compares it (filter_value_kind)
};

} // namespace btd
