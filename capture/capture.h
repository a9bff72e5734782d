// Capture files: reading pcap, pcapng (through libpcap) and btsnoop (our own
// reader), and writing pcap files (through libpcap's writer).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace btd {

// One record of a capture, as a reader hands it on.  `data` stays valid
// until the next call of next() on the same reader.
struct CaptureRecord {
    const uint8_t* data = nullptr;
    uint32_t caplen = 0;   // bytes captured (the bytes at `data`)
    uint32_t len = 0;      // bytes on the wire
    int64_t ts_usec = 0;   // absolute time, microseconds since the Unix epoch
    uint32_t linktype = 0; // LINKTYPE_* of engine/linktypes.h
    uint32_t flags = 0;    // btsnoop record flags (0 for pcap)
};

class CaptureReader {
public:
    virtual ~CaptureReader() = default;
    // The next record; false at the end of the file or at damage (then
    // error() says what is wrong, naming no file: the caller adds the name).
    virtual bool next(CaptureRecord& rec) = 0;
    // Empty after a clean end; otherwise one line describing the damage.
    const std::string& error() const { return error_; }
    // The format's name: "pcap", "pcapng" or "btsnoop".
    virtual const char* format() const = 0;

protected:
    std::string error_;
};

// Opens `path` ("-" for standard input), finding the format from the first
// bytes.  On failure returns null and sets `err` to one line (no file name).
// With `limit` (a regular file only), the file ends for the reader after
// that many bytes, however long it grows meanwhile: readers that must read
// the same records (the workers of one reading) give the size it had when
// the reading began.
std::unique_ptr<CaptureReader> open_capture(const std::string& path, std::string& err, int64_t limit = -1);

// Writes pcap files of one link type through libpcap's writer.
class PcapWriter {
public:
    PcapWriter() = default;
    ~PcapWriter();
    PcapWriter(const PcapWriter&) = delete;
    PcapWriter& operator=(const PcapWriter&) = delete;
    // False with `err` set when the file cannot be made ("-": standard output).
    bool open(const std::string& path, uint32_t linktype, std::string& err, uint32_t snaplen = 262144);
    void write(const uint8_t* data, uint32_t caplen, uint32_t len, int64_t ts_usec);
    bool close(std::string& err);

private:
    void* pcap_ = nullptr;   // pcap_t*
    void* dumper_ = nullptr; // pcap_dumper_t*
};

// Writes a capture one record at a time: a pcap file of any link type, or a
// btsnoop file when `linktype` is one of the LINKTYPE_BTSNOOP_* numbers.
class CaptureWriter {
public:
    CaptureWriter() = default;
    ~CaptureWriter();
    CaptureWriter(const CaptureWriter&) = delete;
    CaptureWriter& operator=(const CaptureWriter&) = delete;
    // False with `err` set when the file cannot be made or the link type not written.
    bool open(const std::string& path, uint32_t linktype, std::string& err);
    // `flags` are the btsnoop record flags (ignored for pcap).
    void write(const uint8_t* data, uint32_t caplen, uint32_t len, int64_t ts_usec, uint32_t flags);
    bool close(std::string& err);

private:
    PcapWriter pcap_;
    std::FILE* snoop_ = nullptr;
    std::vector<uint8_t> rec_;
};

// The bytes in front of an HCI packet of H4 type `type` (1 command, 2 ACL,
// 3 SCO, 4 event, or any 0-127) in a record of `linktype`, and the btsnoop
// record flags, for a packet sent by the host (`sent`) or received.  `dst`
// and `src` are the Ethernet addresses for link type 1.  False with `err`
// set when the link type cannot carry such a packet.
bool hci_link_header(uint32_t linktype, uint32_t type, bool sent, const uint8_t dst[6], const uint8_t src[6],
                     std::vector<uint8_t>& hdr, uint32_t& flags, std::string& err);

// The capture writer's text description of frames (tools/btd-mkcap).
// Returns false with `err` naming the line when the text is not valid.
struct FrameSpec {
    std::vector<uint8_t> bytes; // the frame as written to the file (link-layer header included)
    uint32_t len = 0;           // on-wire length (>= bytes.size())
    int64_t ts_usec = 0;
    uint32_t flags = 0;         // btsnoop record flags (btsnoop files only)
};
// `linktype` is a pcap link type, or one of the LINKTYPE_BTSNOOP_* numbers of
// engine/linktypes.h for a btsnoop file of that datalink.
struct CaptureSpec {
    uint32_t linktype = 1;
    std::vector<FrameSpec> frames;
};
bool parse_capture_description(const std::string& text, CaptureSpec& out, std::string& err);
bool write_capture(const CaptureSpec& desc, const std::string& path, std::string& err);

} // namespace btd
