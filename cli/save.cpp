// -w: writing the selected frames.
#include "cli/save.h"

#include "engine/linktypes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace btd {

namespace {

// The largest record libpcap reads back: a written record, header in front
// included, is cut to it (its original length kept, as a capture's snapshot
// length cuts a frame).
constexpr uint32_t kSnapLen = 262144;

// The times a pcap record holds: 0 to 2^32 - 1 whole seconds since 1970.
constexpr int64_t kFirstTime = 0;
// The last microsecond of the last second, 4294967295999999. The cast comes before the
// multiplication, which would wrap in 32 bits.
constexpr int64_t kLastTime = int64_t(UINT32_MAX) * 1000000 + 999999;

} // namespace

// H4 and H1 records map to the same type, so both can go into one output file. Other types pass
// through unchanged.
uint32_t saved_linktype(uint32_t linktype)
{
    switch (linktype) {
    case LINKTYPE_BTSNOOP_H4:
    case LINKTYPE_BTSNOOP_H1:
        return LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR;
    case LINKTYPE_BTSNOOP_MONITOR:
        return LINKTYPE_BLUETOOTH_LINUX_MONITOR;
    default:
        return linktype;
    }
}

// False also covers a failed stat, so it does not prove that the files differ. An output that does
// not exist yet is the ordinary case of this.
bool same_file(const std::string& input, const std::string& output)
{
    struct stat in, out;
    if ((input == "-" ? fstat(STDIN_FILENO, &in) : stat(input.c_str(), &in)) != 0)
        return false;
    // Only a file can be overwritten: a pipe or terminal read is not kept anywhere.
    if (!S_ISREG(in.st_mode))
        return false;
    if ((output == "-" ? fstat(STDOUT_FILENO, &out) : stat(output.c_str(), &out)) != 0)
        return false;
    // Inode numbers are unique only within one device, so both are compared. Hard links and
    // symbolic links to the capture are caught this way.
    return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

bool CaptureSaver::check(std::string& err) const
{
    if (path_ == "-")
        return true;
    // No O_TRUNC: a run that fails before the first write leaves an existing file's contents
    // alone. A new file stays behind empty.
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        err = path_ + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

bool CaptureSaver::open(uint32_t linktype, std::string& err)
{
    // Takes the pcap link type, already mapped by saved_linktype(); write() compares later records
    // with it.
    linktype_ = linktype;
    open_ = out_.open(path_, linktype, err, kSnapLen);
    if (!open_)
        err = (path_ == "-" ? std::string("standard output") : path_) + ": " + err;
    return open_;
}

// True means that writing can go on, not that the record was written: one of another link type is
// skipped with a single message.
bool CaptureSaver::write(const Record& rec, std::string& err)
{
    uint32_t lt = saved_linktype(rec.linktype);
    if (!open_ && !open(lt, err))
        return false;
    if (lt != linktype_) {
        if (!warned_)
            std::fprintf(stderr, "btdissect: -w: frames of link type %u are left out of a file of link type %u\n",
                         lt, linktype_);
        warned_ = true;
        return true;
    }
    // The header a btsnoop record has in its flags, put back in front.
    buf_.clear();
    switch (rec.linktype) {
    case LINKTYPE_BTSNOOP_H4:
        // The direction word is big-endian, so a received packet gets 00 00 00 01.
        buf_ = {0, 0, 0, uint8_t(rec.flags & 1)}; // flag bit 0: 1 received, as the direction word
        break;
    case LINKTYPE_BTSNOOP_H1: {
        bool received = rec.flags & 1;
        bool control = rec.flags & 2;
        // The last byte is the H4 packet type: 4 for an event, 1 for a command, 2 for ACL data.
        // Flags of 3 (control, received) give 00 00 00 01 04; flags of 0 give 00 00 00 00 02.
        buf_ = {0, 0, 0, uint8_t(received), uint8_t(control ? (received ? 4 : 1) : 2)};
        break;
    }
    case LINKTYPE_BTSNOOP_MONITOR: {
        // Both halves are written high byte first: flags 0x00010002 become 00 01 00 02, controller
        // 1 and opcode 2.
        uint32_t opcode = rec.flags & 0xFFFF, index = rec.flags >> 16;
        buf_ = {uint8_t(index >> 8), uint8_t(index), uint8_t(opcode >> 8), uint8_t(opcode)};
        break;
    }
    default:
        break;
    }
    uint32_t head = uint32_t(buf_.size());
    const uint8_t* bytes = rec.data;
    // Without a header the record's own bytes are written and nothing is copied.
    if (head) {
        buf_.insert(buf_.end(), rec.data, rec.data + rec.caplen);
        bytes = buf_.data();
    }
    // Both lengths grow by the header. The max() keeps the original length from falling below the
    // bytes held: an H1 record with caplen 10 and len 20 is written as 15 and 25.
    uint32_t caplen = rec.caplen + head, len = std::max(rec.len, rec.caplen) + head;
    if (caplen > kSnapLen) {
        if (cut_++ == 0)
            std::fprintf(stderr, "btdissect: -w: a frame of %u bytes with its header is cut to the %u bytes a "
                                 "pcap record holds\n", caplen, kSnapLen);
        // Only the held length is cut. An H4 record of 262144 bytes becomes 262148 with its header
        // and loses its last 4 bytes, while len still says 262148.
        caplen = kSnapLen;
    }
    int64_t ts = rec.ts_usec;
    if (ts < kFirstTime || ts > kLastTime) {
        if (moved_++ == 0)
            std::fprintf(stderr, "btdissect: -w: a frame's time is one a pcap file cannot hold (before 1970 or "
                                 "after 2106): written as the nearest it can\n");
        ts = ts < kFirstTime ? kFirstTime : kLastTime;
    }
    out_.write(bytes, caplen, len, ts);
    return true;
}

CaptureSaver::~CaptureSaver()
{
    // Closing a tmpfile() stream also removes the file.
    if (spool_)
        std::fclose(spool_);
}

namespace {

// A kept frame in the temporary file: this header, then its bytes.
struct SpoolHeader {
    // Tells how many bytes follow, and so where the next header begins.
    uint32_t caplen;
    uint32_t len;
    int64_t ts_usec;
    uint32_t linktype;
    // Link type and flags are kept as read, because write() builds the header in front from them
    // when the frame is read back.
    uint32_t flags;
};

std::string errno_text()
{
    // A stdio call can fail without setting errno; EIO avoids a message that ends in "Success".
    return std::strerror(errno ? errno : EIO);
}

} // namespace

bool CaptureSaver::defer(std::string& err)
{
    spool_ = std::tmpfile();
    if (!spool_)
        err = "cannot make a temporary file for the frames read: " + errno_text();
    return spool_ != nullptr;
}

// Needs a defer() that succeeded. Every frame read has to be kept, wanted or not, because its
// place in the file is its only number.
bool CaptureSaver::keep(const Record& rec, std::string& err)
{
    SpoolHeader h{rec.caplen, rec.len, rec.ts_usec, rec.linktype, rec.flags};
    // An empty frame has no second write: fwrite() of size 0 returns 0 and would pass for a
    // failure.
    if (std::fwrite(&h, sizeof h, 1, spool_) != 1 ||
        (rec.caplen && std::fwrite(rec.data, rec.caplen, 1, spool_) != 1)) {
        err = "cannot keep the frames read in a temporary file: " + errno_text();
        return false;
    }
    return true;
}

bool CaptureSaver::write_chosen(std::string& err)
{
    // A stream must be flushed or repositioned between writing and reading. The flush also brings
    // out a failure of writes that were still buffered.
    if (std::fflush(spool_) != 0 || std::fseek(spool_, 0, SEEK_SET) != 0) {
        err = "cannot read back the temporary file of the frames read: " + errno_text();
        return false;
    }
    std::vector<uint8_t> bytes;
    SpoolHeader h;
    for (size_t number = 1; std::fread(&h, sizeof h, 1, spool_) == 1; ++number) {
        // Frame numbers start at 1, so chosen_[0] is not used. The vector may be shorter than the
        // capture: with size 4 and only [3] set, frame 3 is written and those from 4 on are
        // skipped.
        bool wanted = number < chosen_.size() && chosen_[number];
        if (!wanted) {
            if (std::fseek(spool_, long(h.caplen), SEEK_CUR) != 0)
                break;
            continue;
        }
        bytes.resize(h.caplen);
        if (h.caplen && std::fread(bytes.data(), h.caplen, 1, spool_) != 1)
            break;
        // Points into `bytes`, so it holds only until the next round resizes that buffer.
        Record rec{bytes.data(), h.caplen, h.len, h.ts_usec, h.linktype, h.flags};
        if (!write(rec, err))
            return false;
    }
    // The loop also stops at the ordinary end of the file; ferror() picks out a read error.
    if (std::ferror(spool_)) {
        err = "cannot read back the temporary file of the frames read: " + errno_text();
        return false;
    }
    return true;
}

bool CaptureSaver::close(uint32_t linktype, std::string& err)
{
    // Comes before the open below, so that the first chosen frame, not the argument, decides the
    // link type of the file.
    if (spool_ && !write_chosen(err))
        return false;
    // With no record written, this still yields a valid pcap file without frames. The argument is
    // a capture's link type and is mapped first.
    if (!open_ && !open(saved_linktype(linktype), err))
        return false;
    if (!out_.close(err)) {
        err = (path_ == "-" ? std::string("standard output") : path_) + ": " + err;
        return false;
    }
    return true;
}

} // namespace btd
