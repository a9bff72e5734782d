// -w: the selected frames written as a pcap file.
#pragma once

#include "capture/capture.h"
#include "engine/engine.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace btd {

// Writes records through libpcap with the link type and timestamps they
// were read with.  btsnoop records have no pcap link type of their own:
// H4 and H1 records become link type 201 (4-byte direction word, then the
// H4 type byte and the packet), Linux monitor records link type 254 (2-byte
// controller index, 2-byte opcode, then the packet).
class CaptureSaver {
public:
    // The output file is made with the first record's link type.
    explicit CaptureSaver(std::string path) : path_(std::move(path)) {}
    // Whether the file can be made, found before any frame is decoded; it is
    // made but not emptied.  False with `err` set.
    bool check(std::string& err) const;
    // False with `err` set when the file cannot be made.
    bool write(const Record& rec, std::string& err);
    // Makes the file if no record came (with `linktype`), and finishes it.
    bool close(uint32_t linktype, std::string& err);

    // A written frame may need earlier frames (the fragments of a
    // reassembled frame, the signalling that opened its channel).  With
    // defer(), every frame read is kept in a temporary file instead, in
    // order (keep()), and close() writes those whose number is marked in
    // chosen(), each once, in capture order.  False with `err` set when the
    // temporary file cannot be made.
    bool defer(std::string& err);
    bool deferred() const { return spool_ != nullptr; }
    bool keep(const Record& rec, std::string& err);
    std::vector<bool>& chosen() { return chosen_; }
    ~CaptureSaver();

private:
    bool open(uint32_t linktype, std::string& err);
    bool write_chosen(std::string& err);

    std::string path_;
    PcapWriter out_;
    bool open_ = false;
    uint32_t linktype_ = 0;
    bool warned_ = false;
    uint64_t cut_ = 0, moved_ = 0; // records cut to the largest a reader takes, times brought into range
    std::vector<uint8_t> buf_;
    std::FILE* spool_ = nullptr; // deferred: every frame read, in order
    std::vector<bool> chosen_;   // deferred: by frame number, those to write
};

// The pcap link type a record of `linktype` is written with.
uint32_t saved_linktype(uint32_t linktype);

// True when the capture read from `input` ("-": standard input) is the
// file that `output` names ("-": standard output), however each is named:
// by device and inode, before the output is opened.
bool same_file(const std::string& input, const std::string& output);

} // namespace btd
