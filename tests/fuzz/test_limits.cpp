// Limits that hold for any input: lengths a capture claims, memory over a
// long reading, and output a packet cannot use to drive the terminal.
#include "capture/capture.h"
#include "engine/engine.h"
#include "engine/linktypes.h"
#include "output/writers.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace btd;
using btd::test::hex;

namespace {

std::string write_with(const OutputOptions& o, const FrameView& v)
{
    std::string s = btd::test::written([&](std::FILE* mem) {
        Writer w(mem, o);
        std::string err;
        EXPECT_TRUE(w.prepare(err)) << err;
        w.begin();
        w.frame(v);
        w.end();
    });
    return s;
}

// One frame of `linktype` decoded with a tree and written as text (-V -x),
// JSON and fields.
struct Frame {
    std::string status, info, text, json, fields;
};

Frame decode_frame(uint32_t linktype, const std::vector<uint8_t>& bytes, uint32_t len = 0, uint32_t flags = 0)
{
    btd::test::Capture registers; // the linked decoders, registered once
    Session s(true);
    Record rec{bytes.data(), uint32_t(bytes.size()), len ? len : uint32_t(bytes.size()), 0, linktype, flags};
    frame_data* fd = s.add_frame(rec);
    FrameResult r = s.decode(fd, rec, DecodeMode{true, true});
    FrameView v{fd->num, r.rel_time, rec.len, rec.caplen, r.protocol, r.info, r.status, r.tree, r.sources};
    Frame f;
    f.status = status_name(r.status);
    f.info = std::string(r.info);
    OutputOptions text;
    text.detail = true;
    text.hex = true;
    f.text = write_with(text, v);
    OutputOptions json;
    json.format = Format::Json;
    f.json = write_with(json, v);
    OutputOptions fields;
    fields.format = Format::Fields;
    fields.fields = {"col.info", "bthci_evt.remote_name", "btmon.text"};
    f.fields = write_with(fields, v);
    s.end_frame();
    return f;
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<uint8_t> kEther = hex("00 11 22 33 44 55 66 77 88 99 aa bb b1 23");

// ---- lengths ------------------------------------------------------------------

// A capture may claim any 32-bit wire length.  Buffers count in a gint, so
// the engine holds the frame's reported length at 1 GiB: a frame cut short
// is "truncated" (its bytes lie within what the wire carried) however large
// the claim, and no sum of the length and an offset overflows.
TEST(FuzzLimits, WireLengthBeyondWhatABufferCounts)
{
    // A Command Complete that promises four parameter bytes and brings two.
    const std::vector<uint8_t> cut_event = hex("0e 04 01 03");
    struct Case {
        const char* name;
        uint32_t linktype;
        std::vector<uint8_t> bytes;
        uint32_t flags;
    };
    const Case cases[] = {
        {"ethernet", LINKTYPE_ETHERNET, kEther + hex("04") + cut_event, 0},
        {"h4 with direction", LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR, hex("00 00 00 01 04") + cut_event, 0},
        {"h4", LINKTYPE_BLUETOOTH_HCI_H4, hex("04") + cut_event, 0},
        {"btsnoop h4", LINKTYPE_BTSNOOP_H4, hex("04") + cut_event, 1},
        {"btsnoop h1", LINKTYPE_BTSNOOP_H1, cut_event, 3},
        {"monitor", LINKTYPE_BLUETOOTH_LINUX_MONITOR, hex("00 00 00 03") + cut_event, 0},
        {"btsnoop monitor", LINKTYPE_BTSNOOP_MONITOR, cut_event, 3},
    };
    for (const Case& c : cases) {
        for (uint32_t len : {0x7FFFFFFFu, 0x80000000u, 0x80000004u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(std::string(c.name) + ", wire length " + std::to_string(len));
            Frame f = decode_frame(c.linktype, c.bytes, len, c.flags);
            EXPECT_EQ(f.status, "truncated");
            EXPECT_NE(f.info.find("Command Complete"), std::string::npos) << f.info;
        }
    }
}

// ---- output ---------------------------------------------------------------------

// Text from the packet (names, notes, log identifiers) reaches the tree and
// the info column; no writer lets it through raw.
TEST(FuzzLimits, OutputCannotMoveTheCursor)
{
    // ESC [ 2 J (clear the screen), BEL, a C1 CSI, DEL, an invalid byte.
    const std::vector<uint8_t> hostile = hex("41 1b 5b 32 4a 07 c2 9b 33 31 6d 7f ff 0d 0a 09 42");
    std::vector<uint8_t> name = hostile;
    name.resize(248, 0);
    struct Case {
        const char* name;
        uint32_t linktype;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"remote name", LINKTYPE_ETHERNET, kEther + hex("04 07 ff 00 01 02 03 04 05 06") + name},
        {"system note", LINKTYPE_BLUETOOTH_LINUX_MONITOR, hex("ff ff 00 0c") + hostile + hex("00")},
        {"log identifier", LINKTYPE_BLUETOOTH_LINUX_MONITOR, hex("00 00 00 0d 06 11") + hostile + hostile + hex("00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame f = decode_frame(c.linktype, c.bytes);
        EXPECT_EQ(f.status, "ok");
        const std::string shown = "A\\x1b[2J\\x07\\xc2\\x9b31m\\x7f\\xff\\x0d\\x0a\\x09B";
        std::string in_json;
        for (char ch : shown)
            in_json += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
        for (const std::string* out : {&f.text, &f.json, &f.fields}) {
            for (char bad : {'\x1b', '\x07', '\x7f', '\r'})
                EXPECT_EQ(out->find(bad), std::string::npos) << *out;
            EXPECT_EQ(out->find("\xc2\x9b"), std::string::npos) << *out;
            EXPECT_EQ(out->find('\xff'), std::string::npos) << *out;
            EXPECT_NE(out->find(out == &f.json ? in_json : shown), std::string::npos) << *out;
        }
        // One line per field row: a packet's newline or tab does not make another.
        EXPECT_EQ(std::count(f.fields.begin(), f.fields.end(), '\n'), 1) << f.fields;
        EXPECT_EQ(std::count(f.fields.begin(), f.fields.end(), '\t'), 2) << f.fields;
    }
}

// ---- memory over a long reading -------------------------------------------------------

struct KeptRecord {
    std::vector<uint8_t> bytes;
    Record rec;
};

std::vector<KeptRecord> example_frames()
{
    std::string err;
    auto reader = open_capture(std::string(BTD_SOURCE_DIR) + "/examples/bluetooth-session.pcap", err);
    EXPECT_TRUE(reader) << err;
    std::vector<KeptRecord> out;
    CaptureRecord cr;
    while (reader && reader->next(cr)) {
        KeptRecord k;
        k.bytes.assign(cr.data, cr.data + cr.caplen);
        k.rec = Record{nullptr, cr.caplen, cr.len, cr.ts_usec, cr.linktype, cr.flags};
        out.push_back(std::move(k));
    }
    for (auto& k : out)
        k.rec.data = k.bytes.data();
    return out;
}

// Decodes `count` frames, the example session over and over, and returns
// the heap's growth from `mark` frames in to the end.
size_t growth(Session& s, const std::vector<KeptRecord>& frames, size_t count, size_t mark, DecodeMode mode)
{
    size_t at_mark = 0;
    int64_t t = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i == mark)
            at_mark = btd::test::heap_in_use();
        Record rec = frames[i % frames.size()].rec;
        rec.ts_usec = t += 100;
        frame_data* fd = s.add_frame(rec);
        s.decode(fd, rec, mode);
        s.end_frame();
    }
    size_t end = btd::test::heap_in_use();
    return end > at_mark ? end - at_mark : 0;
}

// A reading that keeps no frame record (one pass, as a plain -r reading)
// holds its memory flat: a million frames cost what the first hundred
// thousand did.
TEST(FuzzLimits, AMillionFramesInFlatMemory)
{
    btd::test::Capture registers;
    auto frames = example_frames();
    ASSERT_FALSE(frames.empty());
    Session s(false);
    size_t grew = growth(s, frames, 1000000, 100000, DecodeMode{false, true});
    EXPECT_LT(grew, size_t(64 * 1024)) << "bytes gained over 900000 frames";
}

// With a tree the same holds: every item lives in the frame's arena.
TEST(FuzzLimits, FramesWithATreeInFlatMemory)
{
    btd::test::Capture registers;
    auto frames = example_frames();
    Session s(false);
    size_t grew = growth(s, frames, 200000, 20000, DecodeMode{true, true});
    EXPECT_LT(grew, size_t(64 * 1024)) << "bytes gained over 180000 frames";
}

// A reading that keeps every frame for a later pass grows by the frames'
// records, and by no more than a small multiple of the frames' own bytes.
TEST(FuzzLimits, KeptFramesCostTheirRecordAndTheirBytes)
{
    btd::test::Capture registers;
    auto frames = example_frames();
    size_t bytes_per_round = 0;
    for (const auto& f : frames)
        bytes_per_round += f.bytes.size();
    const size_t rounds = 1000, count = rounds * frames.size();
    Session s(true);
    size_t grew = growth(s, frames, count, 0, DecodeMode{false, true});
    size_t allowed = count * 256 + 2 * rounds * bytes_per_round;
    EXPECT_LT(grew, allowed) << "per frame: " << grew / count << " bytes";
}

// Reassembled L2CAP frames, the largest per-frame records, go with their
// frame: a one-pass reading of thousands of them stays flat, and a kept
// reading grows by each frame's own bytes, not by a collection buffer.
TEST(FuzzLimits, ReassembledFramesGoWithTheirFrame)
{
    btd::test::Capture registers;
    // An L2CAP frame of 4 + 996 bytes on CID 0x0040, in a start fragment of
    // 100 bytes and a continuation of 900, as two Ethernet capture frames.
    std::vector<uint8_t> l2cap = hex("e4 03 40 00");
    l2cap.resize(1000, 0x5a);
    auto acl = [&](uint8_t pb, size_t from, size_t n) {
        std::vector<uint8_t> f = kEther + hex("02 2a") + std::vector<uint8_t>{uint8_t(pb << 4), uint8_t(n), uint8_t(n >> 8)};
        f.insert(f.end(), l2cap.begin() + long(from), l2cap.begin() + long(from + n));
        return f;
    };
    std::vector<KeptRecord> frames(2);
    frames[0].bytes = acl(2, 0, 100);
    frames[1].bytes = acl(1, 100, 900);
    for (auto& k : frames)
        k.rec = Record{k.bytes.data(), uint32_t(k.bytes.size()), uint32_t(k.bytes.size()), 0, LINKTYPE_ETHERNET, 0};

    {
        Session s(false);
        size_t grew = growth(s, frames, 40000, 4000, DecodeMode{false, true});
        EXPECT_LT(grew, size_t(64 * 1024)) << "a one-pass reading gained this over 18000 reassembled frames";
    }
    {
        const size_t count = 4000;
        Session s(true);
        size_t grew = growth(s, frames, count, 0, DecodeMode{false, true});
        EXPECT_LT(grew, count / 2 * 1000 + count * 256) << "per reassembled frame: " << grew / (count / 2);
    }
}

// ---- recursion and loops -------------------------------------------------------

std::vector<uint8_t> le16(size_t v)
{
    return {uint8_t(v), uint8_t(v >> 8)};
}

std::vector<uint8_t> be16(size_t v)
{
    return {uint8_t(v >> 8), uint8_t(v)};
}

// An incoming HCI ACL packet (with its capture-header byte) holding one
// whole L2CAP frame on `cid`.
std::vector<uint8_t> acl_l2cap(uint16_t cid, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> l2 = le16(payload.size()) + le16(cid) + payload;
    return hex("02 2a 20") + le16(l2.size()) + l2;
}

// The same on the connectionless channel, which names the PSM itself.
std::vector<uint8_t> connectionless(uint16_t psm, const std::vector<uint8_t>& payload)
{
    return acl_l2cap(0x0002, le16(psm) + payload);
}

std::vector<uint8_t> sdp_search_request(const std::vector<uint8_t>& pattern)
{
    std::vector<uint8_t> params = pattern + hex("00 10 00");
    return hex("02 00 01") + be16(params.size()) + params;
}

int deepest(const btd::test::Decoded& d)
{
    int depth = 0;
    for (const auto& it : d.items)
        depth = std::max(depth, it.depth);
    return depth;
}

// The writers walk the tree recursively, and the decoders that recurse stop
// at a depth of their own: SDP's data elements nest at most 32 deep, BNEP's
// rebuilt frames (which can carry HCI packets, and so BNEP again) 8 deep.
TEST(FuzzLimits, RecursionIsBounded)
{
    btd::test::Capture c;
    {
        // A thousand sequences, each the only element of the one around it.
        std::vector<uint8_t> pattern;
        for (int level = 0; level < 1000; ++level)
            pattern = hex("36") + be16(pattern.size()) + pattern;
        auto d = c.hci(connectionless(0x0001, sdp_search_request(pattern)));
        EXPECT_NE(d.text_starting("Nested deeper than 32 data elements"), nullptr) << d.tree.substr(0, 3000);
        EXPECT_LT(deepest(d), 48);
    }
    {
        // BNEP carrying an Ethernet frame of type 0xB123: an HCI packet that
        // brings BNEP again, twenty times over.
        std::vector<uint8_t> inner = connectionless(0x000f, hex("01 01 02 11 16 11 15"));
        for (int level = 0; level < 20; ++level) {
            std::vector<uint8_t> bnep = hex("00 01 02 03 04 05 06 11 12 13 14 15 16 b1 23") + inner;
            inner = connectionless(0x000f, bnep);
        }
        auto d = c.hci(inner);
        EXPECT_NE(d.text_starting("Ethernet payload not decoded: more than 8 nested BNEP packets"), nullptr);
        EXPECT_EQ(d.status, "ok");
        EXPECT_LT(deepest(d), 16);
    }
}

// Every loop over a frame's contents moves on by at least the bytes of a
// header, so a frame full of empty elements, options or extension headers
// gives a few items per byte and ends.
TEST(FuzzLimits, LoopsMoveOnThroughTheBytes)
{
    auto repeat = [](const char* unit, size_t times) {
        std::vector<uint8_t> out, u = hex(unit);
        for (size_t i = 0; i < times; ++i)
            out.insert(out.end(), u.begin(), u.end());
        return out;
    };
    std::vector<uint8_t> options = repeat("05 00", 2000); // configuration options of length 0
    std::vector<uint8_t> empty_sequences = repeat("35 00", 2000);
    struct Case {
        const char* name;
        std::vector<uint8_t> hci;
        size_t min_items = 0; // items a walk over the whole frame adds
    };
    const Case cases[] = {
        {"configure request with empty options",
         acl_l2cap(0x0001, hex("04 01") + le16(4 + options.size()) + hex("40 00 00 00") + options), 2000},
        {"echo requests of length 0", acl_l2cap(0x0001, repeat("08 01 00 00", 1000)), 1000},
        {"sequences of empty elements",
         connectionless(0x0001, sdp_search_request(hex("36") + be16(empty_sequences.size()) + empty_sequences)), 2000},
        {"chained empty extension headers",
         connectionless(0x000f, hex("80 01 02 03 04 05 06 11 12 13 14 15 16 08 00") + repeat("81 00", 2000) + hex("01 00")), 2000},
        {"a multiplexer command type without end", connectionless(0x0003, hex("03 ef ff") + repeat("00", 4000))},
        {"inquiry results counting 255 of few", hex("04 02 ff ff 01 02 03 04 05 06 01 00 00 0c 02 5a 34 12")},
    };
    btd::test::Capture c;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto d = c.hci(k.hci);
        size_t bytes = 0;
        for (const auto& src : d.sources)
            bytes += src.bytes.size();
        EXPECT_LE(d.items.size(), 4096 + 16 * bytes);
        EXPECT_LT(deepest(d), 16);
        if (k.min_items) {
            EXPECT_GE(d.items.size(), k.min_items) << "the loop did not walk the frame";
        }
    }
}

} // namespace
