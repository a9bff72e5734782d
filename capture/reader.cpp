// Capture readers: the format is found from the first bytes of the file;
// pcap and pcapng go through libpcap, btsnoop is read here.

#include "capture/capture.h"
#include "capture/internal.h"
#include "engine/linktypes.h"

#include <pcap/pcap.h>

#include <stdio_ext.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace btd {

namespace {

// ---------------------------------------------------------------------------
// Input stream.  A named file that can seek is rewound after the format has
// been peeked; standard input (or a pipe given by name) is wrapped in a
// stream that first replays the peeked bytes and then reads on.

struct Replay {
    FILE* src = nullptr;
    bool close_src = false; // false for standard input
    unsigned char head[16];
    size_t head_len = 0;
    size_t head_pos = 0;
};

ssize_t replay_read(void* cookie, char* buf, size_t size)
{
    auto* r = static_cast<Replay*>(cookie);
    size_t done = 0;
    if (r->head_pos < r->head_len) {
        done = std::min(size, r->head_len - r->head_pos);
        std::memcpy(buf, r->head + r->head_pos, done);
        r->head_pos += done;
        if (done == size)
            return static_cast<ssize_t>(done);
    }
    size_t got = std::fread(buf + done, 1, size - done, r->src);
    if (got == 0 && done == 0 && std::ferror(r->src))
        return -1;
    return static_cast<ssize_t>(done + got);
}

int replay_close(void* cookie)
{
    auto* r = static_cast<Replay*>(cookie);
    if (r->close_src)
        std::fclose(r->src);
    else
        std::clearerr(r->src);
    delete r;
    return 0;
}

// A read-only stream over `cookie`; null with `err` set (and the cookie
// closed) when it cannot be made.
FILE* cookie_stream(void* cookie, cookie_read_function_t* read, cookie_close_function_t* close, std::string& err)
{
    cookie_io_functions_t io{};
    io.read = read;
    io.close = close;
    FILE* f = fopencookie(cookie, "rb", io);
    if (!f) {
        err = std::strerror(errno);
        close(cookie);
        return nullptr;
    }
    __fsetlocking(f, FSETLOCKING_BYCALLER);
    return f;
}

// Opens the input and reads its first bytes.  On success returns a stream
// positioned at the very start of the input; `size` is the size of a regular
// file, or -1 when the input is a stream whose size is not known.
FILE* open_input(const std::string& path, unsigned char* head, size_t& head_len, int64_t& size, std::string& err)
{
    const bool is_stdin = path == "-";
    FILE* f = is_stdin ? stdin : std::fopen(path.c_str(), "rb");
    if (!f) {
        err = std::strerror(errno);
        return nullptr;
    }
    // A capture is read by one thread at a time (the read-ahead thread, or
    // the one that opened it), so its stream takes no lock per call: with a
    // second thread in the process, the lock of every fread (two a record)
    // cost the reading more than the copying.
    __fsetlocking(f, FSETLOCKING_BYCALLER);
    size = -1;
    struct stat st {};
    if (fstat(fileno(f), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            if (!is_stdin)
                std::fclose(f);
            err = std::strerror(EISDIR);
            return nullptr;
        }
        if (S_ISREG(st.st_mode) && !is_stdin)
            size = static_cast<int64_t>(st.st_size);
    }

    head_len = std::fread(head, 1, 16, f);
    if (head_len < 16 && std::ferror(f)) {
        err = std::strerror(errno ? errno : EIO);
        if (!is_stdin)
            std::fclose(f);
        else
            std::clearerr(f);
        return nullptr;
    }
    if (!is_stdin && std::fseek(f, 0, SEEK_SET) == 0)
        return f;

    auto* r = new Replay;
    r->src = f;
    r->close_src = !is_stdin;
    std::memcpy(r->head, head, head_len);
    r->head_len = head_len;
    FILE* wrapped = cookie_stream(r, replay_read, replay_close, err);
    size = -1;
    return wrapped;
}

// A regular file read up to `left` bytes: reads go straight to the file.
struct Limited {
    FILE* src;
    int64_t left;
};

ssize_t limited_read(void* cookie, char* buf, size_t size)
{
    auto* l = static_cast<Limited*>(cookie);
    size_t want = l->left < int64_t(size) ? size_t(l->left) : size;
    if (want == 0)
        return 0;
    size_t got = std::fread(buf, 1, want, l->src);
    if (got == 0 && std::ferror(l->src))
        return -1;
    l->left -= int64_t(got);
    return static_cast<ssize_t>(got);
}

int limited_close(void* cookie)
{
    auto* l = static_cast<Limited*>(cookie);
    std::fclose(l->src);
    delete l;
    return 0;
}

// `f`, a regular file at its start, ending after `limit` bytes; null with
// `err` set (and `f` closed) when that cannot be made.
FILE* limit_input(FILE* f, int64_t limit, std::string& err)
{
    std::setvbuf(f, nullptr, _IONBF, 0); // the limited stream buffers
    FILE* wrapped = cookie_stream(new Limited{f, limit}, limited_read, limited_close, err);
    if (wrapped)
        std::setvbuf(wrapped, nullptr, _IOFBF, 1 << 16);
    return wrapped;
}

uint32_t be32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint64_t be64(const unsigned char* p)
{
    return (uint64_t(be32(p)) << 32) | be32(p + 4);
}

// ---------------------------------------------------------------------------
// pcap and pcapng through libpcap.

class PcapReader : public CaptureReader {
public:
    PcapReader(pcap_t* p, bool ng) : p_(p), ng_(ng) {}
    ~PcapReader() override { pcap_close(p_); }

    bool next(CaptureRecord& rec) override
    {
        if (done_)
            return false;
        struct pcap_pkthdr* hdr = nullptr;
        const u_char* data = nullptr;
        int rc = pcap_next_ex(p_, &hdr, &data);
        if (rc != 1) {
            done_ = true;
            if (rc != PCAP_ERROR_BREAK)
                error_ = describe_error(pcap_geterr(p_));
            return false;
        }
        ++count_;
        if (hdr->caplen > hdr->len) {
            // More bytes captured than were on the wire: not a record that can be right.
            done_ = true;
            error_ = "damaged at record " + std::to_string(count_) + ": " + std::to_string(hdr->caplen) +
                     " captured bytes, more than its length on the wire of " + std::to_string(hdr->len);
            return false;
        }
        rec.data = data;
        rec.caplen = hdr->caplen;
        rec.len = hdr->len;
        // A pcap record's seconds are 32 bits without a sign (1970 to 2106),
        // which libpcap hands on as a signed number: read them as written.
        // A damaged pcapng timestamp can exceed what int64 microseconds
        // hold; it wraps rather than overflows.
        uint64_t sec = ng_ ? uint64_t(hdr->ts.tv_sec) : uint64_t(uint32_t(hdr->ts.tv_sec));
        rec.ts_usec = int64_t(sec * 1000000 + uint64_t(hdr->ts.tv_usec));
        rec.linktype = linktype_from_dlt(pcap_datalink(p_));
        rec.flags = 0;
        return true;
    }

    const char* format() const override { return ng_ ? "pcapng" : "pcap"; }

private:
    // libpcap says "truncated dump file; tried to read ..." when the file
    // ends inside a record; that is said the same way for every format.
    std::string describe_error(const char* msg) const
    {
        std::string m = msg ? msg : "";
        std::string where = std::to_string(count_ + 1);
        if (m.rfind("truncated", 0) == 0)
            return "cut short in the middle of record " + where + " (" + m + ")";
        if (m.empty())
            m = "unreadable data";
        return "damaged at record " + where + ": " + m;
    }

    pcap_t* p_;
    bool ng_;
    bool done_ = false;
    uint64_t count_ = 0;
};

// ---------------------------------------------------------------------------
// btsnoop: a 16-byte header ("btsnoop\0", version, datalink), then records
// of a 24-byte header (original length, included length, flags, drops,
// timestamp), all big-endian, and the included bytes.

constexpr size_t BTSNOOP_FILE_HEADER = 16;
constexpr size_t BTSNOOP_RECORD_HEADER = 24;

class BtsnoopReader : public CaptureReader {
public:
    BtsnoopReader(FILE* f, uint32_t linktype, int64_t size)
        : f_(f), linktype_(linktype), remaining_(size < 0 ? -1 : size - int64_t(BTSNOOP_FILE_HEADER))
    {
    }
    ~BtsnoopReader() override { std::fclose(f_); }

    bool next(CaptureRecord& rec) override
    {
        if (done_)
            return false;
        const uint64_t number = count_ + 1;
        unsigned char h[BTSNOOP_RECORD_HEADER];
        size_t got = std::fread(h, 1, sizeof h, f_);
        if (got == 0 && !std::ferror(f_)) {
            done_ = true; // a clean end
            return false;
        }
        if (got < sizeof h)
            return fail(number);
        consume(sizeof h);

        const uint32_t orig = be32(h);
        const uint32_t incl = be32(h + 4);
        if (incl > kMaxRecordBytes) {
            done_ = true;
            error_ = "record " + std::to_string(number) + " claims " + std::to_string(incl) +
                     " included bytes, more than the limit of " + std::to_string(kMaxRecordBytes);
            return false;
        }
        if (incl > orig) {
            // More bytes kept than were on the wire: the record, or the
            // place it is read from, is not right, and nothing after it can be.
            done_ = true;
            error_ = "damaged at record " + std::to_string(number) + ": " + std::to_string(incl) +
                     " included bytes, more than its original length of " + std::to_string(orig);
            return false;
        }
        if (remaining_ >= 0 && int64_t(incl) > remaining_)
            return fail(number); // the file does not hold the bytes the header promises
        buf_.resize(incl);
        if (incl && std::fread(buf_.data(), 1, incl, f_) != incl)
            return fail(number);
        consume(incl);

        ++count_;
        rec.data = buf_.data();
        rec.caplen = incl;
        rec.len = orig;
        rec.ts_usec = int64_t(be64(h + 16) - kBtsnoopEpochOffsetUsec);
        rec.linktype = linktype_;
        rec.flags = be32(h + 8);
        return true;
    }

    const char* format() const override { return "btsnoop"; }

private:
    bool fail(uint64_t number)
    {
        done_ = true;
        if (std::ferror(f_))
            error_ = std::string("read error in record ") + std::to_string(number) + ": " + std::strerror(errno ? errno : EIO);
        else
            error_ = "cut short in the middle of record " + std::to_string(number);
        return false;
    }
    void consume(size_t n)
    {
        if (remaining_ >= 0)
            remaining_ -= int64_t(n);
    }

    FILE* f_;
    uint32_t linktype_;
    int64_t remaining_; // bytes left in a regular file; -1 for a stream
    bool done_ = false;
    uint64_t count_ = 0;
    std::vector<uint8_t> buf_;
};

std::unique_ptr<CaptureReader> open_btsnoop(FILE* f, int64_t size, std::string& err)
{
    unsigned char h[BTSNOOP_FILE_HEADER];
    if (std::fread(h, 1, sizeof h, f) != sizeof h) {
        err = "cut short in the btsnoop file header";
        std::fclose(f);
        return nullptr;
    }
    const uint32_t version = be32(h + 8);
    const uint32_t datalink = be32(h + 12);
    if (version != 1) {
        err = "unsupported btsnoop version " + std::to_string(version);
        std::fclose(f);
        return nullptr;
    }
    if (datalink != 1001 && datalink != 1002 && datalink != 2001) {
        err = "unsupported btsnoop datalink " + std::to_string(datalink);
        std::fclose(f);
        return nullptr;
    }
    return std::make_unique<BtsnoopReader>(f, LINKTYPE_BTSNOOP_BASE + datalink, size);
}

enum class Format { Unknown, Pcap, Pcapng, Btsnoop };

Format detect(const unsigned char* head, size_t len)
{
    if (len >= 8 && std::memcmp(head, "btsnoop\0", 8) == 0)
        return Format::Btsnoop;
    if (len >= 4) {
        const uint32_t m = be32(head);
        if (m == 0x0A0D0D0A)
            return Format::Pcapng;
        // Microsecond and nanosecond magic, written in either byte order.
        if (m == 0xA1B2C3D4 || m == 0xD4C3B2A1 || m == 0xA1B23C4D || m == 0x4D3CB2A1)
            return Format::Pcap;
    }
    return Format::Unknown;
}

} // namespace

// libpcap names link types by their DLT_ value, which differs from the
// number stored in the file for a few old ones.
uint32_t linktype_from_dlt(int dlt)
{
    switch (dlt) {
    case DLT_ATM_RFC1483: return 100;
    case DLT_RAW: return 101;
    case DLT_SLIP_BSDOS: return 102;
    case DLT_PPP_BSDOS: return 103;
    case DLT_ATM_CLIP: return 106;
    // A pcap link type is 16 bits (the field's upper bits say other things): never one of the
    // btsnoop numbers, which lie above.
    default: return static_cast<uint32_t>(dlt) & 0xFFFF;
    }
}

int dlt_from_linktype(uint32_t linktype)
{
    switch (linktype) {
    case 100: return DLT_ATM_RFC1483;
    case 101: return DLT_RAW;
    case 102: return DLT_SLIP_BSDOS;
    case 103: return DLT_PPP_BSDOS;
    case 106: return DLT_ATM_CLIP;
    default: return static_cast<int>(linktype);
    }
}

std::unique_ptr<CaptureReader> open_capture(const std::string& path, std::string& err, int64_t limit)
{
    err.clear();
    unsigned char head[16];
    size_t head_len = 0;
    int64_t size = -1;
    FILE* f = open_input(path, head, head_len, size, err);
    if (!f)
        return nullptr;
    if (limit >= 0 && size >= 0) {
        f = limit_input(f, limit, err);
        if (!f)
            return nullptr;
        if (size > limit)
            size = limit;
        if (head_len > size_t(limit))
            head_len = size_t(limit); // the format is found from the bytes within the limit
    }

    switch (detect(head, head_len)) {
    case Format::Btsnoop:
        return open_btsnoop(f, size, err);
    case Format::Pcap:
    case Format::Pcapng: {
        const bool ng = detect(head, head_len) == Format::Pcapng;
        char ebuf[PCAP_ERRBUF_SIZE] = "";
        pcap_t* p = pcap_fopen_offline_with_tstamp_precision(f, PCAP_TSTAMP_PRECISION_MICRO, ebuf);
        if (!p) {
            std::fclose(f);
            std::string m = ebuf;
            if (m.rfind("truncated", 0) == 0)
                err = "cut short in the file header (" + m + ")";
            else if (m == "unknown file format" && head_len < 12)
                err = "cut short in the file header"; // too short for libpcap to tell the byte order
            else if (m == "unknown file format")
                err = "not a capture file (unknown format)";
            else
                err = m.empty() ? "damaged file header" : m;
            return nullptr;
        }
        return std::make_unique<PcapReader>(p, ng);
    }
    case Format::Unknown:
        break;
    }
    std::fclose(f);
    err = head_len == 0 ? "not a capture file (the file is empty)" : "not a capture file (unknown format)";
    return nullptr;
}

} // namespace btd
