// The capture writer's text description of frames.
//
//   # comment                     blank lines and text after '#' are ignored
//   linktype N                    pcap link type (default 1), before the first frame
//   format pcap|btsnoop [DL]      btsnoop: datalink DL (1002 by default; 1001, 2001)
//   ether DST SRC                 Ethernet addresses of the frames that follow
//   [@SECONDS] in|out TYPE HEX... [len=N] [flags=N]
//   [@SECONDS] raw HEX... [len=N] [flags=N]
//
// TYPE is cmd, acl, sco, evt or an H4 type number 0-127.  A typed frame gets
// the link-layer header of the file's link type in front of its bytes; a raw
// frame is written as given.  `len=N` is the on-wire length of the bytes
// given (HEX), so the record's on-wire length is the header the writer adds
// plus N.  `flags=N` sets the btsnoop record flags, which are otherwise taken
// from the direction and the type.

#include "capture/capture.h"
#include "capture/internal.h"
#include "engine/engine.h"
#include "engine/linktypes.h"

#include <array>
#include <cctype>
#include <optional>
#include <sstream>

namespace btd {

namespace {

// Added to the relative time of each frame, so a capture without times starts at this instant and
// "@1.5" becomes 1700000001500000.
constexpr int64_t kBaseTimeUsec = 1700000000LL * 1000000;
constexpr int64_t kDefaultStepUsec = 1000;

using Mac = std::array<uint8_t, 6>;

// Decimal or 0x-hexadecimal, at most `max`.
std::optional<uint64_t> parse_number(const std::string& s, uint64_t max)
{
    size_t i = 0;
    int base = 10;
    // A bare "0x" is too short for this test, stays decimal and is refused at the 'x'.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        i = 2;
    }
    // Refuses an empty string, so "len=" with nothing after it is an error and not zero.
    if (i >= s.size())
        return std::nullopt;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        int d = base == 16 ? hex_digit(s[i]) : (std::isdigit(static_cast<unsigned char>(s[i])) ? s[i] - '0' : -1);
        if (d < 0)
            return std::nullopt;
        v = v * uint64_t(base) + uint64_t(d);
        // Checking after each digit also prevents overflow: with a limit of 0xFFFFFFFF, the next
        // step reaches at most 2^36 - 1, far inside 64 bits.
        if (v > max)
            return std::nullopt;
    }
    return v;
}

// Byte pairs, colons allowed between pairs: "01030c", "01:03:0c".
bool parse_hex(const std::string& s, std::vector<uint8_t>& out)
{
    // Appends to `out` without clearing it, which lets frame() gather one payload from several
    // words. Each word must hold whole pairs, and bytes read before an error stay in `out`.
    size_t i = 0;
    while (i < s.size()) {
        if (i + 1 >= s.size())
            return false;
        int hi = hex_digit(s[i]), lo = hex_digit(s[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(uint8_t(hi << 4 | lo));
        i += 2;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (i == s.size())
                return false;
        }
    }
    return !s.empty();
}

bool parse_mac(const std::string& s, Mac& out)
{
    // Six pairs and five colons make 17 characters; pair k starts at 3k, and the last pair has no
    // separator to check.
    if (s.size() != 17)
        return false;
    for (size_t k = 0; k < 6; ++k) {
        int hi = hex_digit(s[k * 3]), lo = hex_digit(s[k * 3 + 1]);
        if (hi < 0 || lo < 0 || (k < 5 && s[k * 3 + 2] != ':'))
            return false;
        out[k] = uint8_t(hi << 4 | lo);
    }
    return true;
}

// "@1.25": seconds since the capture started, to the nearest microsecond.
std::optional<int64_t> parse_time(const std::string& s)
{
    size_t i = 1; // past '@'
    int64_t sec = 0;
    bool digits = false;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        sec = sec * 10 + (s[i] - '0');
        digits = true;
        // The bound also keeps the later multiplication by 1000000, and the sum with the base
        // time, well inside 64 bits.
        if (sec > 1000000000LL) // some 30 years of capture is enough
            return std::nullopt;
    }
    int64_t usec = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        // The first decimal is worth 100000 microseconds, so ".25" gives 200000 + 50000. After six
        // digits the integer division brings the scale to 0, the seventh digit decides the
        // rounding, and later ones are only checked to be digits.
        int64_t scale = 100000;
        bool round_up = false;
        for (size_t k = 0; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, ++k) {
            digits = true;
            int d = s[i] - '0';
            if (scale > 0) {
                usec += d * scale;
                scale /= 10;
            } else if (k == 6) {
                round_up = d >= 5;
            }
        }
        // This may bring `usec` to 1000000; the sum at the end carries it, so "@1.9999995" becomes
        // exactly 2000000.
        if (round_up)
            ++usec;
    }
    // "@5." and "@.5" pass, but "@" and "@." have no digit and fail, as does anything left after
    // the number.
    if (!digits || i != s.size())
        return std::nullopt;
    return sec * 1000000 + usec;
}

// Holds what carries over from one line to the next: the link type (kept in `out`), the Ethernet
// addresses and the last frame's time. Frames are built in full as their line is read, so a
// directive affects later frames only. `out` and `err` belong to the caller and must outlive the
// parser.
struct Parser {
    CaptureSpec& out;
    std::string& err;
    int line = 0;
    bool linktype_given = false;
    bool format_given = false;
    Mac dst = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    Mac src = {0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb};
    // Negative means no frame yet; parse_time() never yields a negative value, so the two cannot
    // be confused.
    int64_t prev_usec = -1; // time of the previous frame, since the start

    // Returns false so that a caller can set the message and leave in one statement.
    bool fail(const std::string& msg)
    {
        err = "line " + std::to_string(line) + ": " + msg;
        return false;
    }

    // The link type alone tells the file format; there is no separate flag to keep in step with
    // it.
    bool btsnoop() const { return out.linktype >= LINKTYPE_BTSNOOP_BASE; }

    bool directive_linktype(const std::vector<std::string>& t)
    {
        if (t.size() != 2)
            return fail("linktype takes one number");
        // Earlier frames already carry the header of the old link type, and the file has just one.
        if (!out.frames.empty())
            return fail("linktype must come before the first frame");
        if (btsnoop())
            return fail("linktype does not apply to a btsnoop file (use \"format btsnoop DATALINK\")");
        // The upper limit keeps a pcap link type out of the range that btsnoop() recognises.
        auto v = parse_number(t[1], LINKTYPE_BTSNOOP_BASE - 1);
        if (!v)
            return fail("bad link type '" + t[1] + "'");
        out.linktype = uint32_t(*v);
        linktype_given = true;
        return true;
    }

    bool directive_format(const std::vector<std::string>& t)
    {
        if (t.size() < 2 || t.size() > 3)
            return fail("format takes pcap or btsnoop");
        if (!out.frames.empty())
            return fail("format must come before the first frame");
        if (t[1] == "pcap" && t.size() == 2) {
            // Only a btsnoop number is replaced: after "linktype N", "format pcap" leaves N in
            // place.
            if (btsnoop())
                out.linktype = LINKTYPE_ETHERNET;
        } else if (t[1] == "btsnoop") {
            if (linktype_given)
                return fail("linktype does not apply to a btsnoop file (use \"format btsnoop DATALINK\")");
            uint64_t datalink = 1002;
            if (t.size() == 3) {
                auto v = parse_number(t[2], 0xFFFFFFFF);
                if (!v || (*v != 1001 && *v != 1002 && *v != 2001))
                    return fail("btsnoop datalink must be 1001, 1002 or 2001, not '" + t[2] + "'");
                datalink = *v;
            }
            out.linktype = LINKTYPE_BTSNOOP_BASE + uint32_t(datalink);
        } else {
            return fail("unknown format '" + t[1] + "' (pcap or btsnoop)");
        }
        format_given = true;
        return true;
    }

    bool directive_ether(const std::vector<std::string>& t)
    {
        if (t.size() != 3)
            return fail("ether takes a destination and a source address");
        // Written straight into the parser's state, from which link_header() takes the addresses;
        // unlike the other directives, this one may stand between frames.
        if (!parse_mac(t[1], dst))
            return fail("bad Ethernet address '" + t[1] + "'");
        if (!parse_mac(t[2], src))
            return fail("bad Ethernet address '" + t[2] + "'");
        return true;
    }

    // The record bytes in front of the HCI packet, and the btsnoop flags,
    // for a frame of H4 type `type` going `out` or in.
    bool link_header(uint32_t type, bool is_out, std::vector<uint8_t>& hdr, uint32_t& flags)
    {
        // Collected apart from `err` so that fail() can put the line number in front.
        std::string why;
        if (!hci_link_header(out.linktype, type, is_out, dst.data(), src.data(), hdr, flags, why))
            return fail(why);
        return true;
    }

    bool frame(const std::vector<std::string>& t)
    {
        size_t i = 0;
        // The default time is 0 for the first frame and 1000 microseconds after the previous one
        // otherwise. An explicit time replaces it and may go backwards; after "@2" an untimed
        // frame lands at 2.001 seconds.
        int64_t rel = prev_usec < 0 ? 0 : prev_usec + kDefaultStepUsec;
        if (t[0][0] == '@') {
            auto v = parse_time(t[0]);
            if (!v)
                return fail("bad time '" + t[0] + "' (seconds, e.g. @1.5)");
            rel = *v;
            ++i;
        }
        if (i == t.size())
            return fail("a time must be followed by a frame");
        const std::string& dir = t[i++];
        const bool raw = dir == "raw";
        if (!raw && dir != "in" && dir != "out")
            return fail("unknown directive or direction '" + dir + "' (in, out or raw)");

        uint32_t type = 0;
        if (!raw) {
            if (i == t.size())
                return fail("missing packet type (cmd, acl, sco, evt or 0-127)");
            const std::string& ty = t[i++];
            if (ty == "cmd")
                type = 1;
            else if (ty == "acl")
                type = 2;
            else if (ty == "sco")
                type = 3;
            else if (ty == "evt")
                type = 4;
            else if (auto v = parse_number(ty, 127))
                type = uint32_t(*v);
            else
                return fail("bad packet type '" + ty + "' (cmd, acl, sco, evt or 0-127)");
        }

        std::vector<uint8_t> payload;
        std::optional<uint64_t> len, flags;
        // Hex words and options may come in any order, and no hex at all gives an empty payload.
        for (; i < t.size(); ++i) {
            const std::string& tok = t[i];
            if (tok.rfind("len=", 0) == 0 || tok.rfind("flags=", 0) == 0) {
                // The prefix has been matched already, so the first letter is enough to tell the
                // two options apart.
                const bool is_len = tok[0] == 'l';
                auto& slot = is_len ? len : flags;
                if (slot)
                    return fail(std::string(is_len ? "'len='" : "'flags='") + " given twice");
                slot = parse_number(tok.substr(tok.find('=') + 1), 0xFFFFFFFF);
                if (!slot)
                    return fail("bad number in '" + tok + "'");
                continue;
            }
            if (!parse_hex(tok, payload))
                return fail("'" + tok + "' is not hex bytes");
        }
        if (flags && !btsnoop())
            return fail("flags= applies to btsnoop files only");

        FrameSpec fs;
        // Fills in the header bytes and the default flags; a raw frame skips this and starts with
        // no bytes and flags of 0.
        if (!raw && !link_header(type, dir == "out", fs.bytes, fs.flags))
            return false;
        // Must be taken before the payload is appended, since `len=` counts the payload alone.
        const uint64_t header = fs.bytes.size();
        fs.bytes.insert(fs.bytes.end(), payload.begin(), payload.end());
        // The limit covers header and payload together, as both are stored in the record.
        if (fs.bytes.size() > kMaxRecordBytes)
            return fail("frame of " + std::to_string(fs.bytes.size()) + " bytes is longer than the limit of " +
                        std::to_string(kMaxRecordBytes));
        uint64_t wire = fs.bytes.size();
        if (len) {
            if (*len < payload.size())
                return fail("len=" + std::to_string(*len) + " is less than the " + std::to_string(payload.size()) +
                            " bytes given");
            // With a 15-byte header, 4 bytes given and len=10, the record holds 19 bytes and its
            // wire length is 25. The sum is made in 64 bits so that the check below sees an
            // overflow before the value is narrowed.
            wire = header + *len;
            if (wire > 0xFFFFFFFF)
                return fail("len=" + std::to_string(*len) + " is too large");
        }
        fs.len = uint32_t(wire);
        // Comes after link_header() so that an explicit value, even 0, overrides the derived one.
        if (flags)
            fs.flags = uint32_t(*flags);
        fs.ts_usec = kBaseTimeUsec + rel;
        // Kept relative to the start, without the base time, because the next default is computed
        // from it.
        prev_usec = rel;
        out.frames.push_back(std::move(fs));
        return true;
    }

    bool parse_line(const std::string& text)
    {
        // With no '#', find() gives npos and substr() takes the whole line.
        std::string body = text.substr(0, text.find('#'));
        std::istringstream in(body);
        std::vector<std::string> t;
        for (std::string w; in >> w;)
            t.push_back(w);
        if (t.empty())
            return true;
        if (t[0] == "linktype")
            return directive_linktype(t);
        if (t[0] == "format")
            return directive_format(t);
        if (t[0] == "ether")
            return directive_ether(t);
        // Every other first word is taken as the start of a frame, so a misspelt directive gets
        // its error message there.
        return frame(t);
    }
};

} // namespace

// Stops at the first bad line; `out` then still holds the frames read before it, so use it only
// when the result is true.
bool parse_capture_description(const std::string& text, CaptureSpec& out, std::string& err)
{
    out = CaptureSpec{};
    err.clear();
    Parser p{out, err};
    size_t pos = 0;
    // At `pos` equal to the size there is one more, empty line, as after a final newline, which
    // parse_line() accepts. Empty text therefore succeeds with no frames. The last line sets `pos`
    // past the size, which ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Counted before parsing and for blank lines too, so that messages number lines from 1 as
        // an editor does.
        ++p.line;
        if (!p.parse_line(line))
            return false;
        pos = end + 1;
    }
    return true;
}

} // namespace btd
