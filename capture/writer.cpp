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
        // The duplicate gets its own stdio buffer over the same open file, so text already waiting
        // in stdout must go out first to stay ahead of the capture.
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
    // A write that failed earlier leaves the stream's error flag set while this flush may succeed.
    // Clearing errno keeps an unrelated old value out of the message; EIO then stands in.
    errno = 0;
    if (std::fflush(f) != 0 || std::ferror(f)) {
        err = std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

// Appends the high byte first whatever the host's byte order: 0x00000102 becomes 00 00 01 02.
void put_be32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

void put_be64(std::vector<uint8_t>& out, uint64_t v)
{
    put_be32(out, uint32_t(v >> 32));
    put_be32(out, uint32_t(v));
}

// The fwrite results are not looked at one by one: a failure sticks in the stream's error flag,
// which flush_output() reads at the end.
bool write_btsnoop(const CaptureSpec& desc, const std::string& path, std::string& err)
{
    FILE* f = open_output(path, err);
    if (!f)
        return false;
    std::vector<uint8_t> out = {'b', 't', 's', 'n', 'o', 'o', 'p', 0};
    put_be32(out, 1);
    // write_capture() has already checked the link type, so this cannot wrap below zero.
    put_be32(out, desc.linktype - LINKTYPE_BTSNOOP_BASE);
    std::fwrite(out.data(), 1, out.size(), f);
    for (const FrameSpec& fr : desc.frames) {
        out.clear();
        const auto incl = uint32_t(fr.bytes.size());
        // The original length is never written smaller than the included one: len 0 with 10 bytes
        // gives 10.
        put_be32(out, std::max(fr.len, incl));
        put_be32(out, incl);
        put_be32(out, fr.flags);
        put_be32(out, 0); // drops
        // Unsigned arithmetic, so a negative time wraps; the reader subtracts the same offset and
        // gets it back.
        put_be64(out, uint64_t(fr.ts_usec) + kBtsnoopEpochOffsetUsec);
        out.insert(out.end(), fr.bytes.begin(), fr.bytes.end());
        std::fwrite(out.data(), 1, out.size(), f);
    }
    bool ok = flush_output(f, err);
    // The stream is closed even after a failed flush, but the first error is the one kept.
    if (std::fclose(f) != 0 && ok) {
        err = std::strerror(errno);
        ok = false;
    }
    return ok;
}

} // namespace

// An error found here is lost; a caller that wants it calls close() first.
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
    // Set only when everything has succeeded: after a failed open both stay null and write() drops
    // its frames.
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
    // Division truncates toward zero: -1 gives sec 0 and usec -1, turned here into -1 and 999999.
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

// With nothing open this returns true, so calling it again does no harm.
bool PcapWriter::close(std::string& err)
{
    bool ok = true;
    if (dumper_) {
        auto* d = static_cast<pcap_dumper_t*>(dumper_);
        // pcap_dump_close() returns nothing, so write errors must be collected before it.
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

bool write_capture(const CaptureSpec& desc, const std::string& path, std::string& err)
{
    if (desc.linktype >= LINKTYPE_BTSNOOP_BASE) {
        const uint32_t datalink = desc.linktype - LINKTYPE_BTSNOOP_BASE;
        // Checked before any output is opened, so a refused link type leaves an existing file
        // untouched.
        if (datalink != 1001 && datalink != 1002 && datalink != 2001) {
            err = "unsupported btsnoop datalink " + std::to_string(datalink);
            return false;
        }
        return write_btsnoop(desc, path, err);
    }
    PcapWriter w;
    if (!w.open(path, desc.linktype, err))
        return false;
    for (const FrameSpec& fr : desc.frames)
        w.write(fr.bytes.data(), uint32_t(fr.bytes.size()), fr.len, fr.ts_usec);
    // write() reports nothing; a full disk, say, shows up here.
    return w.close(err);
}

} // namespace btd
