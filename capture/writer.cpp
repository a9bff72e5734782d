// Capture writers: pcap through libpcap's writer, and btsnoop, which
// libpcap cannot write, by hand.

#include "capture/capture.h"
#include "capture/internal.h"
#include "engine/linktypes.h"

#include <pcap/pcap.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace btd {

namespace {

// "-" is standard output.  A duplicate of its descriptor is handed out, so
// that closing the writer's stream leaves the process's standard output open.
FILE* open_output(const std::string& path, std::string& err)
{
    FILE* f = nullptr;
    if (path == "-") {
        std::fflush(stdout);
        int fd = dup(fileno(stdout));
        if (fd >= 0) {
            f = fdopen(fd, "wb");
            if (!f)
                close(fd);
        }
    } else {
        f = std::fopen(path.c_str(), "wb");
    }
    if (!f)
        err = std::strerror(errno);
    return f;
}

// Pushes out what is buffered; false with `err` set when the bytes could not
// all be written.
bool flush_output(FILE* f, std::string& err)
{
    errno = 0;
    if (std::fflush(f) != 0 || std::ferror(f)) {
        err = std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

void put_be32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

constexpr size_t kBtsnoopRecordHeader = 24;

} // namespace

PcapWriter::~PcapWriter()
{
    std::string ignored;
    close(ignored);
}

bool PcapWriter::open(const std::string& path, uint32_t linktype, std::string& err, uint32_t snaplen)
{
    std::string ignored;
    close(ignored);
    if (linktype >= LINKTYPE_BTSNOOP_BASE) {
        err = "link type " + std::to_string(linktype) + " cannot be written to a pcap file";
        return false;
    }
    pcap_t* p = pcap_open_dead_with_tstamp_precision(dlt_from_linktype(linktype), int(snaplen),
                                                     PCAP_TSTAMP_PRECISION_MICRO);
    if (!p) {
        err = "cannot make a pcap writer";
        return false;
    }
    FILE* f = open_output(path, err);
    if (!f) {
        pcap_close(p);
        return false;
    }
    pcap_dumper_t* d = pcap_dump_fopen(p, f);
    if (!d) {
        err = pcap_geterr(p);
        std::fclose(f);
        pcap_close(p);
        return false;
    }
    pcap_ = p;
    dumper_ = d;
    return true;
}

void PcapWriter::write(const uint8_t* data, uint32_t caplen, uint32_t len, int64_t ts_usec)
{
    if (!dumper_)
        return;
    // Whole seconds rounded down, so that times before 1970 keep 0 <= usec < 10^6.
    int64_t sec = ts_usec / 1000000;
    int64_t usec = ts_usec % 1000000;
    if (usec < 0) {
        usec += 1000000;
        --sec;
    }
    struct pcap_pkthdr hdr {};
    hdr.ts.tv_sec = time_t(sec);
    hdr.ts.tv_usec = suseconds_t(usec);
    hdr.caplen = caplen;
    hdr.len = std::max(len, caplen);
    pcap_dump(static_cast<u_char*>(dumper_), &hdr, data);
}

bool PcapWriter::close(std::string& err)
{
    bool ok = true;
    if (dumper_) {
        auto* d = static_cast<pcap_dumper_t*>(dumper_);
        ok = flush_output(pcap_dump_file(d), err);
        pcap_dump_close(d);
        dumper_ = nullptr;
    }
    if (pcap_) {
        pcap_close(static_cast<pcap_t*>(pcap_));
        pcap_ = nullptr;
    }
    return ok;
}

CaptureWriter::~CaptureWriter()
{
    std::string ignored;
    close(ignored);
}

bool CaptureWriter::open(const std::string& path, uint32_t linktype, std::string& err)
{
    std::string ignored;
    close(ignored);
    if (linktype < LINKTYPE_BTSNOOP_BASE)
        return pcap_.open(path, linktype, err);
    const uint32_t datalink = linktype - LINKTYPE_BTSNOOP_BASE;
    if (datalink != 1001 && datalink != 1002 && datalink != 2001) {
        err = "unsupported btsnoop datalink " + std::to_string(datalink);
        return false;
    }
    snoop_ = open_output(path, err);
    if (!snoop_)
        return false;
    uint8_t h[16] = {'b', 't', 's', 'n', 'o', 'o', 'p', 0};
    put_be32(h + 8, 1);
    put_be32(h + 12, datalink);
    std::fwrite(h, 1, sizeof h, snoop_);
    return true;
}

void CaptureWriter::write(const uint8_t* data, uint32_t caplen, uint32_t len, int64_t ts_usec, uint32_t flags)
{
    if (!snoop_) {
        pcap_.write(data, caplen, len, ts_usec);
        return;
    }
    rec_.resize(kBtsnoopRecordHeader + caplen);
    uint8_t* h = rec_.data();
    const uint64_t ts = uint64_t(ts_usec) + kBtsnoopEpochOffsetUsec;
    put_be32(h, std::max(len, caplen));
    put_be32(h + 4, caplen);
    put_be32(h + 8, flags);
    put_be32(h + 12, 0); // drops
    put_be32(h + 16, uint32_t(ts >> 32));
    put_be32(h + 20, uint32_t(ts));
    if (caplen)
        std::memcpy(h + kBtsnoopRecordHeader, data, caplen);
    std::fwrite(rec_.data(), 1, rec_.size(), snoop_);
}

bool CaptureWriter::close(std::string& err)
{
    if (!snoop_)
        return pcap_.close(err);
    bool ok = flush_output(snoop_, err);
    if (std::fclose(snoop_) != 0 && ok) {
        err = std::strerror(errno);
        ok = false;
    }
    snoop_ = nullptr;
    return ok;
}

bool hci_link_header(uint32_t linktype, uint32_t type, bool sent, const uint8_t dst[6], const uint8_t src[6],
                     std::vector<uint8_t>& hdr, uint32_t& flags, std::string& err)
{
    const bool cmd_or_evt = type == 1 || type == 4;
    const uint32_t dir_bit = sent ? 0 : 1;
    hdr.clear();
    flags = 0;
    switch (linktype) {
    case LINKTYPE_ETHERNET:
        hdr.insert(hdr.end(), dst, dst + 6);
        hdr.insert(hdr.end(), src, src + 6);
        hdr.push_back(uint8_t(ETHERTYPE_BLUETOOTH_HCI >> 8));
        hdr.push_back(uint8_t(ETHERTYPE_BLUETOOTH_HCI & 0xFF));
        hdr.push_back(uint8_t(type | (sent ? 0x80 : 0)));
        return true;
    case LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR:
        hdr = {0, 0, 0, uint8_t(dir_bit), uint8_t(type)};
        return true;
    case LINKTYPE_BLUETOOTH_HCI_H4:
        hdr = {uint8_t(type)};
        return true;
    case LINKTYPE_BLUETOOTH_LINUX_MONITOR:
    case LINKTYPE_BTSNOOP_MONITOR: {
        uint32_t opcode = 0;
        switch (type) {
        case 1: opcode = 2; break;
        case 4: opcode = 3; break;
        case 2: opcode = sent ? 4 : 5; break;
        case 3: opcode = sent ? 6 : 7; break;
        default:
            err = "H4 type " + std::to_string(type) + " has no Linux monitor opcode (use a raw frame)";
            return false;
        }
        if (linktype == LINKTYPE_BTSNOOP_MONITOR)
            flags = opcode; // controller index 0 in the upper half
        else
            hdr = {0, 0, 0, uint8_t(opcode)};
        return true;
    }
    case LINKTYPE_BTSNOOP_H4:
        hdr = {uint8_t(type)};
        flags = dir_bit | (cmd_or_evt ? 2 : 0);
        return true;
    case LINKTYPE_BTSNOOP_H1:
        if (type < 1 || type > 4 || type == 3) {
            err = "btsnoop datalink 1001 holds only cmd, acl and evt frames";
            return false;
        }
        flags = dir_bit | (cmd_or_evt ? 2 : 0);
        return true;
    default:
        err = "link type " + std::to_string(linktype) + " takes raw frames only";
        return false;
    }
}

bool write_capture(const CaptureSpec& desc, const std::string& path, std::string& err)
{
    CaptureWriter w;
    if (!w.open(path, desc.linktype, err))
        return false;
    for (const FrameSpec& fr : desc.frames)
        w.write(fr.bytes.data(), uint32_t(fr.bytes.size()), fr.len, fr.ts_usec, fr.flags);
    return w.close(err);
}

} // namespace btd
