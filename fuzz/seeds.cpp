// btd-fuzz-seeds: seed inputs for the fuzz targets, made from captures.
//
//   btd-fuzz-seeds [--hex FILE]... [--synthetic] [--max-frame-seeds N] OUTDIR [CAPTURE...]
//
// writes OUTDIR/frame, OUTDIR/sequence and OUTDIR/reader:
//   frame     frames of distinct kinds (by their first bytes), each in the
//             frame target's layout
//   sequence  runs of consecutive frames, spread over each capture
//   reader    the head of each capture file
// --hex FILE   lines of hexadecimal bytes, each tried as an HCI packet with
//              its direction/type byte and behind every type byte
// --synthetic  small captures of every format and link type, made here
// Seeds are named by a hash of their bytes, so runs add no duplicates.
#include "capture/capture.h"
#include "engine/engine.h"
#include "engine/linktypes.h"
#include "fuzz/targets.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace btd;
using namespace btd::fuzz;

namespace {

constexpr size_t kReaderHead = 16384;  // bytes of a capture file kept as a reader seed
constexpr size_t kSequenceBytes = 6000; // most bytes of one sequence seed
constexpr size_t kSequenceFrames = 32;
constexpr size_t kSequencesPerCapture = 24;

fs::path out_dir;
size_t max_frame_seeds = 400;

std::string hash_name(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 1469598103934665603ULL;
    for (uint8_t b : bytes)
        h = (h ^ b) * 1099511628211ULL;
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)h);
    return buf;
}

void write_seed(const char* target, const std::vector<uint8_t>& bytes)
{
    fs::path dir = out_dir / target;
    fs::create_directories(dir);
    std::ofstream f(dir / hash_name(bytes), std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Frames {
    Link link;
    std::vector<SeedFrame> frames;
};

// Turns a capture's frames into the targets' layouts.  Ethernet frames of
// type 0xB123 lose their header (the frame target adds a fixed one).
void seed_frames(const Frames& in)
{
    std::set<std::vector<uint8_t>> kinds;
    size_t written = 0;
    for (const SeedFrame& f : in.frames) {
        Link link = in.link;
        SeedFrame g = f;
        if (link == LinkEthernet && f.bytes.size() >= 14 && f.bytes[12] == 0xb1 && f.bytes[13] == 0x23) {
            link = LinkHci;
            g.bytes.erase(g.bytes.begin(), g.bytes.begin() + 14);
            g.len -= std::min<uint32_t>(g.len, 14);
        }
        std::vector<uint8_t> kind{uint8_t(link)};
        kind.insert(kind.end(), g.bytes.begin(), g.bytes.begin() + long(std::min<size_t>(g.bytes.size(), 12)));
        if (written < max_frame_seeds && kinds.insert(kind).second) {
            write_seed("frame", frame_input(link, g));
            ++written;
        }
    }
    // Runs of consecutive frames, spread evenly over the capture.
    size_t n = in.frames.size();
    size_t runs = std::min(kSequencesPerCapture, (n + kSequenceFrames - 1) / kSequenceFrames);
    for (size_t r = 0; r < runs; ++r) {
        size_t start = runs > 1 ? (n - std::min(n, kSequenceFrames)) * r / (runs - 1) : 0;
        std::vector<SeedFrame> run;
        size_t bytes = 0;
        for (size_t i = start; i < n && run.size() < kSequenceFrames; ++i) {
            bytes += in.frames[i].bytes.size() + 4;
            if (bytes > kSequenceBytes && !run.empty())
                break;
            run.push_back(in.frames[i]);
        }
        write_seed("sequence", sequence_input(in.link, run));
    }
}

bool seed_capture(const std::string& path)
{
    std::ifstream raw(path, std::ios::binary);
    std::vector<uint8_t> head(kReaderHead);
    raw.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    head.resize(size_t(raw.gcount()));
    if (!head.empty())
        write_seed("reader", head);

    std::string err;
    auto reader = open_capture(path, err);
    if (!reader) {
        std::fprintf(stderr, "btd-fuzz-seeds: %s: %s\n", path.c_str(), err.c_str());
        return false;
    }
    std::map<uint32_t, Frames> by_link;
    CaptureRecord rec;
    while (reader->next(rec)) {
        Link link;
        if (!link_for(rec.linktype, link))
            continue;
        Frames& fr = by_link.try_emplace(rec.linktype, Frames{link, {}}).first->second;
        fr.frames.push_back({std::vector<uint8_t>(rec.data, rec.data + rec.caplen), rec.len, rec.flags});
    }
    for (const auto& [lt, fr] : by_link)
        seed_frames(fr);
    return true;
}

bool seed_hex(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "btd-fuzz-seeds: cannot read %s\n", path.c_str());
        return false;
    }
    Frames fr{LinkHci, {}};
    std::string line;
    while (std::getline(in, line)) {
        std::vector<uint8_t> bytes;
        int hi = -1;
        bool ok = true;
        for (char c : line) {
            int v = hex_digit(c);
            if (v < 0) {
                if (c == ' ' || c == ':' || c == '\t' || c == '\r')
                    continue;
                ok = false;
                break;
            }
            if (hi < 0) {
                hi = v;
            } else {
                bytes.push_back(uint8_t(hi * 16 + v));
                hi = -1;
            }
        }
        if (!ok || hi >= 0 || bytes.empty())
            continue;
        // The tests write whole packets and bare parameters alike: try each
        // as it stands and behind every packet type byte, both directions.
        fr.frames.push_back({bytes, uint32_t(bytes.size()), 0});
        for (uint8_t type : {0x01, 0x02, 0x82, 0x03, 0x04, 0x84}) {
            std::vector<uint8_t> p{type};
            p.insert(p.end(), bytes.begin(), bytes.end());
            fr.frames.push_back({p, uint32_t(p.size()), 0});
        }
    }
    size_t keep = max_frame_seeds;
    max_frame_seeds = std::max<size_t>(keep, 2000);
    seed_frames(fr);
    max_frame_seeds = keep;
    return true;
}

// ---- small captures of every format -----------------------------------------------

std::vector<uint8_t> h(const char* hex)
{
    std::vector<uint8_t> out;
    for (const char* p = hex; p[0] && p[1];) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        out.push_back(uint8_t(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return out;
}

void le32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void le16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// A pcapng file: section header, one interface, one enhanced packet block per frame.
std::vector<uint8_t> pcapng(uint32_t linktype, const std::vector<std::vector<uint8_t>>& frames)
{
    std::vector<uint8_t> out;
    le32(out, 0x0A0D0D0A);
    le32(out, 28);
    le32(out, 0x1A2B3C4D);
    le16(out, 1);
    le16(out, 0);
    le32(out, 0xFFFFFFFF);
    le32(out, 0xFFFFFFFF);
    le32(out, 28);
    le32(out, 1);
    le32(out, 20);
    le16(out, uint16_t(linktype));
    le16(out, 0);
    le32(out, 65535);
    le32(out, 20);
    uint32_t t = 0;
    for (const auto& f : frames) {
        uint32_t padded = (uint32_t(f.size()) + 3) & ~3u;
        uint32_t total = 32 + padded;
        le32(out, 6);
        le32(out, total);
        le32(out, 0);
        le32(out, 0);
        le32(out, t += 1000);
        le32(out, uint32_t(f.size()));
        le32(out, uint32_t(f.size()));
        out.insert(out.end(), f.begin(), f.end());
        out.resize(out.size() + (padded - f.size()), 0);
        le32(out, total);
    }
    return out;
}

// The same handful of HCI packets (direction/type byte first) in every format.
const char* const kHciPackets[] = {
    "01 03 0c 00",                                     // Reset
    "84 0e 04 01 03 0c 00",                            // Command Complete
    "01 05 04 0d 01 02 03 04 05 06 18 cc 01 00 00 00 01", // Create Connection
    "84 03 0b 00 2a 00 01 02 03 04 05 06 01 00",       // Connection Complete
    "02 2a 20 0c 00 08 00 01 00 02 01 04 00 01 00 40 00", // L2CAP Connection Request (SDP)
    "82 2a 20 10 00 0c 00 01 00 03 01 08 00 40 00 40 00 00 00 00 00", // Connection Response
    "02 2a 20 0a 00 06 00 40 00 02 00 01 00 00 00",    // an SDP PDU
    "03 2a 00 03 01 02 03",                            // SCO
    "01 52 0c 0c 01 05 09 62 74 64 31 03 03 0d 18 00", // Write Extended Inquiry Response (cut EIR)
    "01 08 20 08 07 02 01 06 03 02 0d 18",             // LE Set Advertising Data
    "01 39 20 0a 01 02 00 00 00 00 01 f4 01 05",       // LE Set Extended Advertising Enable, two sets
    "01 41 20 0d 01 00 05 01 12 00 12 00 00 36 00 36 00", // LE Set Extended Scan Parameters, two PHYs
    "01 62 20 18 01 10 27 00 10 27 00 01 00 01 0a 00 14 00 01 00 28 00 28 00 02 02 02 03", // LE Set CIG Parameters
    "01 82 20 0d 00 02 00 00 05 02 aa bb 01 00 05 01 cc", // LE Set Periodic Advertising Subevent Data
    // a channel configured in Enhanced Retransmission Mode, an I-frame with its FCS, an S-frame
    "82 2a 20 17 00 13 00 01 00 04 02 0f 00 40 00 00 00 04 09 03 0a 03 d0 07 e0 2e f7 03",
    "02 2a 20 0e 00 0a 00 01 00 05 02 06 00 40 00 00 00 00 00",
    "02 2a 20 17 00 13 00 01 00 04 03 0f 00 40 00 00 00 04 09 03 0a 03 d0 07 e0 2e f7 03",
    "82 2a 20 0e 00 0a 00 01 00 05 03 06 00 40 00 00 00 00 00",
    "02 2a 20 0a 00 06 00 40 00 02 02 aa bb 10 41",
    "02 2a 20 08 00 04 00 40 00 11 05 d8 17",
    "02 2a 20 0c 00 08 00 40 00 04 40 05 00 01 02 05 0c",  // SAR start
    "02 2a 20 10 00 0c 00 01 00 0b 04 08 00 02 00 00 00 b8 02 00 00", // extended features
    "02 2a 20 0a 00 06 00 50 00 0b ef 05 68 69 9a",    // RFCOMM on a channel no signalling named
    // an LE link, LE signalling, a credit-based channel and its K-frames
    "84 3e 13 01 00 2a 00 00 00 11 22 33 44 55 66 18 00 00 00 c8 00 00",
    "02 2a 20 10 00 0c 00 05 00 12 01 08 00 18 00 28 00 00 00 f4 01",
    "02 2a 20 12 00 0e 00 05 00 14 02 0a 00 27 00 40 00 00 02 f7 00 0a 00",
    "82 2a 20 12 00 0e 00 05 00 15 02 0a 00 41 00 00 02 f7 00 05 00 00 00",
    "02 2a 20 08 00 04 00 40 00 06 00 01 02",
    "02 2a 20 06 00 02 00 40 00 03 04",
    "84 05 04 00 2a 00 13",                            // Disconnection Complete
};

// Connectionless L2CAP payloads (PSM first) that reach the upper decoders
// from a single frame.
const char* const kConnectionless[] = {
    "01 00 02 00 01 00 08 35 03 19 11 01 00 10 00",             // SDP Service Search Request
    "01 00 06 00 02 00 0b 35 03 19 11 01 00 40 35 03 09 00 01 00", // SDP Service Search Attribute Request
    "03 00 03 3f 01 1c",                                         // RFCOMM SABM on DLCI 0
    "03 00 03 ef 15 83 11 02 f0 00 00 00 00 7f 00 00 00 70",     // RFCOMM PN
    "03 00 0b ff 03 01 ff 7e ff 03 c0 21 7e 5c",                 // RFCOMM UIH with credits and PPP flags
    "0f 00 01 01 02 11 16 11 15",                                // BNEP Setup Connection Request
    "0f 00 80 01 02 03 04 05 06 11 12 13 14 15 16 08 00 45 00",  // BNEP general Ethernet with an extension
    "01 00 07 00 01 00 0b 00 07 35 12 35 10 09 00 00 0a 02 00 11", // SDP response, first part of an answer
    "03 00 0b ef 19 41 54 2b 42 52 53 46 3d 39 35 39 0d 5a",     // RFCOMM UIH with AT+BRSF=959
    "03 00 03 ef 15 93 11 0b 03 2b 05 11 13 7f 3f 5a",           // RFCOMM RPN with the port settings
    "19 00 20 03 04 04 01 00 07 06 00 00 21 15 02 35",           // AVDTP Set Configuration, SBC
    "19 00 12 02 01 00 07 09 00 ff 4f 00 00 00 01 00 f2 04 02 02 00", // AVDTP capabilities, aptX, SCMS-T
    "19 00 12 02 07 08 00 02 80 01 8c 83 e8 00 07 06 00 01 60 43 80 10", // AVDTP capabilities, AAC, MPEG
    "19 00 36 03 02 01 00 07 06",                                // AVDTP start packet of a fragmented message
    "19 00 80 60 04 d2 00 00 13 88 00 00 00 01 07 9c bd 2b",     // AVDTP media: RTP, SBC header
    "17 00 10 11 0e 00 48 7c 44 00",                             // AVCTP/AVRCP pass through Play
    "17 00 12 11 0e 0c 48 00 00 19 58 20 00 00 0b 01 00 00 00 01 00 6a 00 01 41", // AVRCP element attributes
    "17 00 12 11 0e 0f 48 00 00 19 58 31 00 00 02 0d 40",        // AVRCP interim volume
    "17 00 54 03 11 0e 00 48",                                   // AVCTP start packet
    "1b 00 12 11 0e 71 00 19 04 00 01 00 01 02 00 10 00 00 00 00 00 00 00 02 01 00 00 6a 00 02 46 31", // browsing
};

// LE Meta events (received) with reports and advertising data of many AD
// types, so that mutations reach the subevent rows and the AD structures.
const char* const kLeMetaEvents[] = {
    // Advertising Report: two reports, flags, name, 16-bit UUIDs, appearance, manufacturer data
    "04 3e 34 02 02 00 00 bd 18 09 12 14 20 16 02 01 06 08 09 53 70 65 61 6b 65 72 05 03 0f 18 0a 18 03 19 41 08 c4"
    " 04 01 34 12 6a 8d 7c c4 08 07 ff 4c 00 10 02 0b 00 b5",
    // Advertising Report: 128-bit UUIDs, service data, target and LE addresses, URI, interval, padding
    "04 3e 45 02 01 00 01 34 12 6a 8d 7c c4 39 11 07 9e ca dc 24 0e e5 a9 e0 93 f3 a3 b5 01 00 40 6e"
    " 05 16 aa fe 10 00 07 17 bd 18 09 12 14 20 08 1b 34 12 6a 8d 7c c4 01 05 24 17 2f 2f 61 03 1a 40 06"
    " 02 0a f4 00 00 00 c4",
    // Extended Advertising Report: a legacy report with a name, then a part of a chain
    "04 3e 3a 0d 02 13 00 00 bd 18 09 12 14 20 01 00 ff 7f c5 00 00 00 00 00 00 00 00 00 06 05 09 4e 65 73 74"
    " 25 00 01 34 12 6a 8d 7c c4 03 02 03 f4 b0 a0 00 fe 01 02 03 04 05 46 02 aa bb",
    // Enhanced Connection Complete [v2]
    "04 3e 22 29 00 41 00 01 03 34 12 6a 8d 7c c4 01 02 03 04 05 46 00 00 00 00 00 00 28 00 00 00 2a 00 01 02 05 00",
    // Read Remote Features Complete
    "04 3e 0c 04 00 40 00 fd 49 00 00 00 10 00 00",
    // Connectionless IQ Report with two samples
    "04 3e 11 15 01 00 11 ce fc 00 00 01 00 05 00 02 0a f6 80 7f",
    // Create BIG Complete with two BIS handles
    "04 3e 17 1b 00 01 10 27 00 20 4e 00 02 04 02 00 01 64 00 08 00 02 10 00 11 00",
    // Periodic Advertising Response Report with two responses
    "04 3e 15 28 01 02 00 02 f6 c4 ff 03 00 03 02 01 06 7f 7f ff 04 01 00",
    // Periodic Advertising Report [v2] with AD
    "04 3e 10 25 01 00 7f c4 ff 05 00 ff 00 03 02 01 06",
    // an unknown subevent
    "04 3e 05 7f 01 02 03 04",
};

// Fixed-channel L2CAP payloads (CID first, little-endian) that reach the LE
// decoders from a single frame: ATT on 0x0004, the Security Manager on 0x0006
// and 0x0007.
const char* const kFixedChannel[] = {
    "04 00 10 01 00 ff ff 00 28",                                  // ATT Read By Group Type Request
    "04 00 11 06 01 00 05 00 00 18 20 00 23 00 0f 18",             // ATT Read By Group Type Response
    "04 00 09 07 02 00 02 03 00 00 2a 04 00 02 05 00 01 2a",       // ATT Read By Type Response (characteristics)
    "04 00 05 01 03 00 02 29 04 00 03 28",                         // ATT Find Information Response
    "04 00 05 02 10 00 9e ca dc 24 0e e5 a9 e0 93 f3 a3 b5 01 00 40 6e", // the same, 128-bit
    "04 00 0a 03 00",                                              // ATT Read Request
    "04 00 0b 4e 65 73 74",                                        // ATT Read Response
    "04 00 12 2b 00 01 00",                                        // ATT Write Request
    "04 00 1b 2a 00 06 48",                                        // ATT Handle Value Notification
    "04 00 23 2a 00 02 00 00 48 22 00 01 00 57",                   // ATT Multiple Handle Value Notification
    "04 00 21 04 00 4e 65 73 74 01 00 57",                         // ATT Read Multiple Variable Response
    "04 00 d2 2b 00 01 00 01 00 00 00 a1 a2 a3 a4 a5 a6 a7 a8",    // ATT Signed Write Command
    "04 00 01 10 01 00 0a",                                        // ATT Error Response
    "06 00 01 04 00 2d 10 0f 0f",                                  // SMP Pairing Request
    "06 00 02 03 00 01 10 07 07",                                  // SMP Pairing Response
    "06 00 09 01 66 55 44 33 22 c1",                               // SMP Identity Address Information
    "06 00 07 34 12 01 02 03 04 05 06 07 08",                      // SMP Central Identification
    "07 00 0e 01",                                                 // SMP Keypress Notification over BR/EDR
};

std::vector<std::vector<uint8_t>> hci_packets()
{
    std::vector<std::vector<uint8_t>> v;
    for (const char* p : kHciPackets)
        v.push_back(h(p));
    for (const char* p : kLeMetaEvents)
        v.push_back(h(p));
    for (const char* p : kConnectionless) {
        // ACL on handle 0x002a, a start fragment with the whole frame, CID 0x0002.
        std::vector<uint8_t> payload = h(p);
        size_t l2len = payload.size();
        std::vector<uint8_t> pkt = {0x02, 0x2a, 0x20, uint8_t(l2len + 4), uint8_t((l2len + 4) >> 8),
                                    uint8_t(l2len), uint8_t(l2len >> 8), 0x02, 0x00};
        pkt.insert(pkt.end(), payload.begin(), payload.end());
        v.push_back(pkt);
    }
    for (const char* p : kFixedChannel) {
        // ACL on handle 0x0040, a start fragment with the whole frame, the CID from the row.
        std::vector<uint8_t> body = h(p);
        size_t l2len = body.size() - 2;
        std::vector<uint8_t> pkt = {0x02, 0x40, 0x20, uint8_t(l2len + 4), uint8_t((l2len + 4) >> 8), uint8_t(l2len),
                                    uint8_t(l2len >> 8)};
        pkt.insert(pkt.end(), body.begin(), body.end());
        v.push_back(pkt);
    }
    return v;
}

void seed_synthetic()
{
    fs::path dir = out_dir / "synthetic-captures";
    fs::create_directories(dir);
    struct Kind {
        const char* name;
        uint32_t linktype;
    } kinds[] = {
        {"eth.pcap", LINKTYPE_ETHERNET},
        {"h4phdr.pcap", LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR},
        {"h4.pcap", LINKTYPE_BLUETOOTH_HCI_H4},
        {"monitor.pcap", LINKTYPE_BLUETOOTH_LINUX_MONITOR},
        {"h4.btsnoop", LINKTYPE_BTSNOOP_H4},
        {"h1.btsnoop", LINKTYPE_BTSNOOP_H1},
        {"monitor.btsnoop", LINKTYPE_BTSNOOP_MONITOR},
    };
    static const uint8_t ether[14] = {0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xb1, 0x23};
    for (const Kind& k : kinds) {
        CaptureSpec desc;
        desc.linktype = k.linktype;
        int64_t t = 1700000000LL * 1000000;
        for (const std::vector<uint8_t>& p : hci_packets()) {
            bool out = p[0] & 0x80;
            uint8_t type = p[0] & 0x7F;
            std::vector<uint8_t> body(p.begin() + 1, p.end());
            FrameSpec f;
            f.ts_usec = t += 1000;
            switch (k.linktype) {
            case LINKTYPE_ETHERNET:
                f.bytes.assign(ether, ether + 14);
                f.bytes.insert(f.bytes.end(), p.begin(), p.end());
                break;
            case LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR:
                f.bytes = {0, 0, 0, uint8_t(out ? 0 : 1), type};
                f.bytes.insert(f.bytes.end(), body.begin(), body.end());
                break;
            case LINKTYPE_BLUETOOTH_HCI_H4:
            case LINKTYPE_BTSNOOP_H4:
                f.bytes = {type};
                f.bytes.insert(f.bytes.end(), body.begin(), body.end());
                f.flags = out ? 0 : 1;
                break;
            case LINKTYPE_BTSNOOP_H1:
                f.bytes = body;
                f.flags = (out ? 0 : 1) | (type == 1 || type == 4 ? 2 : 0);
                break;
            case LINKTYPE_BLUETOOTH_LINUX_MONITOR:
            case LINKTYPE_BTSNOOP_MONITOR: {
                uint16_t op = type == 1 ? 2 : type == 4 ? 3 : type == 2 ? (out ? 4 : 5) : (out ? 6 : 7);
                if (k.linktype == LINKTYPE_BLUETOOTH_LINUX_MONITOR) {
                    f.bytes = {0, 0, uint8_t(op >> 8), uint8_t(op)};
                    f.bytes.insert(f.bytes.end(), body.begin(), body.end());
                } else {
                    f.bytes = body;
                    f.flags = op;
                }
                break;
            }
            }
            f.len = uint32_t(f.bytes.size());
            desc.frames.push_back(f);
        }
        if (k.linktype == LINKTYPE_BTSNOOP_MONITOR || k.linktype == LINKTYPE_BLUETOOTH_LINUX_MONITOR) {
            // A system note, a user log message and a new index.
            for (uint16_t op : {uint16_t(12), uint16_t(13), uint16_t(0)}) {
                FrameSpec f;
                std::vector<uint8_t> text = op == 13 ? h("06 04 74 65 73 74 68 65 6c 6c 6f 00") : h("6e 6f 74 65 00");
                if (k.linktype == LINKTYPE_BLUETOOTH_LINUX_MONITOR) {
                    f.bytes = {0xff, 0xff, uint8_t(op >> 8), uint8_t(op)};
                    f.bytes.insert(f.bytes.end(), text.begin(), text.end());
                } else {
                    f.bytes = text;
                    f.flags = op | (0xFFFFu << 16);
                }
                f.len = uint32_t(f.bytes.size());
                f.ts_usec = t += 1000;
                desc.frames.push_back(f);
            }
        }
        std::string err;
        if (!write_capture(desc, (dir / k.name).string(), err))
            std::fprintf(stderr, "btd-fuzz-seeds: %s: %s\n", k.name, err.c_str());
    }
    std::vector<std::vector<uint8_t>> frames;
    for (const std::vector<uint8_t>& p : hci_packets()) {
        std::vector<uint8_t> f = {0, 0, 0, uint8_t(p[0] & 0x80 ? 0 : 1), uint8_t(p[0] & 0x7F)};
        f.insert(f.end(), p.begin() + 1, p.end());
        frames.push_back(f);
    }
    std::vector<uint8_t> ng = pcapng(LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR, frames);
    std::ofstream((dir / "h4phdr.pcapng").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(ng.data()), std::streamsize(ng.size()));
    for (const auto& e : fs::directory_iterator(dir))
        seed_capture(e.path().string());
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> captures, hex_files;
    bool synthetic = false;
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--hex" && i + 1 < argc) {
            hex_files.push_back(argv[++i]);
        } else if (a == "--synthetic") {
            synthetic = true;
        } else if (a == "--max-frame-seeds" && i + 1 < argc) {
            max_frame_seeds = std::stoul(argv[++i]);
        } else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: btd-fuzz-seeds [--hex FILE]... [--synthetic] [--max-frame-seeds N] OUTDIR [CAPTURE...]\n");
            return 1;
        } else {
            break;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "btd-fuzz-seeds: no output folder given\n");
        return 1;
    }
    out_dir = argv[i++];
    for (; i < argc; ++i)
        captures.push_back(argv[i]);
    bool ok = true;
    if (synthetic)
        seed_synthetic();
    for (const auto& f : hex_files)
        ok = seed_hex(f) && ok;
    for (const auto& c : captures)
        ok = seed_capture(c) && ok;
    return ok ? 0 : 1;
}
