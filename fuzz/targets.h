// Fuzz targets: what each does with its input, and how an input is made
// from frames (for seeds, regression files and tests).
//
//   frame     one frame through the link layer, every decoder, a tree, and
//             the text, JSON and field writers
//   sequence  frames through one reading of two passes (columns without a
//             tree, then every frame again, visited, with a tree), and
//             through a one-pass reading that keeps no frame record
//   reader    the capture readers on the raw bytes of a file, read once as
//             a regular file and once as a stream
//
// A target returns normally for every input; a fault aborts (sanitizer
// report, uncaught exception, or a broken output rule reported by check()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace btd::fuzz {

// Registers the host and the linked decoders once (nothing when already done).
void setup();

int frame_target(const uint8_t* data, size_t size);
int sequence_target(const uint8_t* data, size_t size);
int reader_target(const uint8_t* data, size_t size);

// ---- input layouts ------------------------------------------------------
//
// Both frame-based targets start with a link selector byte (taken modulo
// kLinkCount):
enum Link : uint8_t {
    LinkHci = 0,       // Ethernet with type 0xB123; the input is the HCI payload after a fixed header
    LinkEthernet,      // Ethernet, the whole frame from the input
    LinkH4Phdr,        // H4 after a 4-byte direction word (201)
    LinkH4,            // H4 without direction (187)
    LinkBtsnoopH4,     // btsnoop datalink 1002; flags from the input
    LinkBtsnoopH1,     // btsnoop datalink 1001; flags from the input
    LinkMonitor,       // Linux monitor in pcap (254)
    LinkBtsnoopMonitor, // btsnoop datalink 2001; flags from the input
    kLinkCount
};

// frame:    [link] [flags: 4, big-endian] [extra reported length code] [frame bytes...]
//           The reported length is the captured length plus extra_length(code).
// sequence: [link] then records [length: 2, big-endian] [flags code] [extra] [bytes]
//           until the input ends; a record cut short takes what is left.
//           The flags code gives btsnoop flags (see record_flags()); extra
//           (0..255) is added to the reported length.  With the link byte's
//           top bit set, each record's header goes on with its time
//           [microseconds since the epoch: 8, big-endian, signed].
uint64_t extra_length(uint8_t code, uint32_t caplen);
uint32_t record_flags(Link link, uint8_t code);
uint32_t link_type(Link link);

struct SeedFrame {
    std::vector<uint8_t> bytes; // as the link layer sees it (Ethernet header included for LinkEthernet)
    uint32_t len = 0;           // reported length (>= bytes.size())
    uint32_t flags = 0;         // btsnoop flags
};

// The link selector for a capture link type; false when the targets have none.
bool link_for(uint32_t linktype, Link& out);
std::vector<uint8_t> frame_input(Link link, const SeedFrame& f);
// Record flags are coded into the one byte the sequence layout has; flags
// that byte cannot say are approximated (monitor index 0..6, or 0xFFFF).
std::vector<uint8_t> sequence_input(Link link, const std::vector<SeedFrame>& frames);

} // namespace btd::fuzz
