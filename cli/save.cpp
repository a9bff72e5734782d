// -w: writing the selected frames.
#include "cli/save.h"

#include "engine/linktypes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace btd {

namespace {

// Room for the largest record a reader hands on plus the header put in front.
constexpr uint32_t kSnapLen = 262144 + 8;

} // namespace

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

bool same_file(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    if (a == "-" || b == "-" || stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool CaptureSaver::open(uint32_t linktype, std::string& err)
{
    linktype_ = linktype;
    open_ = out_.open(path_, linktype, err, kSnapLen);
    if (!open_)
        err = (path_ == "-" ? std::string("standard output") : path_) + ": " + err;
    return open_;
}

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
        buf_ = {0, 0, 0, uint8_t(rec.flags & 1)}; // flag bit 0: 1 received, as the direction word
        break;
    case LINKTYPE_BTSNOOP_H1: {
        bool received = rec.flags & 1;
        bool control = rec.flags & 2;
        buf_ = {0, 0, 0, uint8_t(received), uint8_t(control ? (received ? 4 : 1) : 2)};
        break;
    }
    case LINKTYPE_BTSNOOP_MONITOR: {
        uint32_t opcode = rec.flags & 0xFFFF, index = rec.flags >> 16;
        buf_ = {uint8_t(index >> 8), uint8_t(index), uint8_t(opcode >> 8), uint8_t(opcode)};
        break;
    }
    default:
        out_.write(rec.data, rec.caplen, rec.len, rec.ts_usec);
        return true;
    }
    uint32_t head = uint32_t(buf_.size());
    buf_.insert(buf_.end(), rec.data, rec.data + rec.caplen);
    out_.write(buf_.data(), rec.caplen + head, rec.len + head, rec.ts_usec);
    return true;
}

CaptureSaver::~CaptureSaver()
{
    if (spool_)
        std::fclose(spool_);
}

namespace {

// A kept frame in the temporary file: this header, then its bytes.
struct SpoolHeader {
    uint32_t caplen;
    uint32_t len;
    int64_t ts_usec;
    uint32_t linktype;
    uint32_t flags;
};

std::string errno_text()
{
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

bool CaptureSaver::keep(const Record& rec, std::string& err)
{
    SpoolHeader h{rec.caplen, rec.len, rec.ts_usec, rec.linktype, rec.flags};
    if (std::fwrite(&h, sizeof h, 1, spool_) != 1 ||
        (rec.caplen && std::fwrite(rec.data, rec.caplen, 1, spool_) != 1)) {
        err = "cannot keep the frames read in a temporary file: " + errno_text();
        return false;
    }
    return true;
}

bool CaptureSaver::write_chosen(std::string& err)
{
    if (std::fflush(spool_) != 0 || std::fseek(spool_, 0, SEEK_SET) != 0) {
        err = "cannot read back the temporary file of the frames read: " + errno_text();
        return false;
    }
    std::vector<uint8_t> bytes;
    SpoolHeader h;
    for (size_t number = 1; std::fread(&h, sizeof h, 1, spool_) == 1; ++number) {
        bool wanted = number < chosen_.size() && chosen_[number];
        if (!wanted) {
            if (std::fseek(spool_, long(h.caplen), SEEK_CUR) != 0)
                break;
            continue;
        }
        bytes.resize(h.caplen);
        if (h.caplen && std::fread(bytes.data(), h.caplen, 1, spool_) != 1)
            break;
        Record rec{bytes.data(), h.caplen, h.len, h.ts_usec, h.linktype, h.flags};
        if (!write(rec, err))
            return false;
    }
    if (std::ferror(spool_)) {
        err = "cannot read back the temporary file of the frames read: " + errno_text();
        return false;
    }
    return true;
}

bool CaptureSaver::close(uint32_t linktype, std::string& err)
{
    if (spool_ && !write_chosen(err))
        return false;
    if (!open_ && !open(saved_linktype(linktype), err))
        return false;
    if (!out_.close(err)) {
        err = (path_ == "-" ? std::string("standard output") : path_) + ": " + err;
        return false;
    }
    return true;
}

} // namespace btd
