// The frame's top item writes its texts from the numbers: they must read as
// the formats " %u: %u bytes on wire, %u bytes captured" and "Time since
// first frame: %.6f seconds" read, whatever the lengths and times, and a
// tree kept to some fields must leave out what it does not keep.
#include "tests/support/harness.h"

#include "engine/engine.h"
#include "host/packet.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

using namespace btd;

namespace {

const proto_node* find_item(const proto_node* n, const char* abbrev)
{
    for (; n; n = n->next) {
        if (n->hfi && std::string(n->hfi->abbrev) == abbrev)
            return n;
        if (const proto_node* c = find_item(n->first_child, abbrev))
            return c;
    }
    return nullptr;
}

std::string text_of(const proto_node* n)
{
    std::string s;
    render_item_text(n, s);
    return s;
}

std::string printf_text(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string printf_text(const char* fmt, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

struct Case {
    uint32_t caplen, len;
    int64_t ts_usec; // the first frame is at 0
};

// Lengths of one and many digits; times before the first frame, past a
// billion seconds (written by printf rather than from the microseconds) and
// at the first frame itself.
const Case kCases[] = {
    {14, 14, 0},
    {14, 60, 1},
    {60, 1514, 1250000},
    {100, 4294967295u, -1},
    {20, 99999, -3600000001},
    {14, 9, 1000000000000000},
    {14, 10, 4000000000123456},
    {14, 100, 0},
};

TEST(FrameItem, TextsReadAsTheirFormats)
{
    test::Capture warm; // registers the host and the decoders
    std::vector<uint8_t> bytes(100, 0x11);
    Session s;
    uint32_t number = 0;
    for (const Case& c : kCases) {
        Record rec{bytes.data(), c.caplen, c.len, c.ts_usec, 1, 0};
        frame_data* fd = s.add_frame(rec);
        FrameResult r = s.decode(fd, rec, DecodeMode{true, true, nullptr});
        ++number;
        ASSERT_NE(r.tree, nullptr);
        const proto_node* frame = find_item(r.tree, "frame");
        const proto_node* time = find_item(r.tree, "frame.time_relative");
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(text_of(frame), printf_text("Frame %u: %u bytes on wire, %u bytes captured", number, c.len, c.caplen));
        EXPECT_EQ(text_of(time), printf_text("Time since first frame: %.6f seconds", r.rel_time));
        EXPECT_EQ(find_item(r.tree, "frame.number")->value, int64_t(number));
        EXPECT_EQ(find_item(r.tree, "frame.len")->value, int64_t(c.len));
        EXPECT_EQ(find_item(r.tree, "frame.cap_len")->value, int64_t(c.caplen));
        s.end_frame();
    }
}

// A whole tree makes the frame's five items at once; a tree kept to those
// fields makes them item by item.  Both must give the same items.
TEST(FrameItem, AWholeTreeMakesTheItemsAsTheItemCallsDo)
{
    test::Capture warm;
    std::vector<uint8_t> bytes(100, 0x33);
    const std::vector<bool> all_five =
        test::fields_set({"frame", "frame.number", "frame.len", "frame.cap_len", "frame.time_relative"});
    const char* const names[] = {"frame", "frame.number", "frame.len", "frame.cap_len", "frame.time_relative"};
    for (const Case& c : kCases) {
        Record rec{bytes.data(), c.caplen, c.len, c.ts_usec, 1, 0};
        Session whole, kept;
        FrameResult a = whole.decode(whole.add_frame(rec), rec, DecodeMode{true, true, nullptr});
        FrameResult b = kept.decode(kept.add_frame(rec), rec, DecodeMode{true, true, &all_five});
        ASSERT_NE(a.tree, nullptr);
        ASSERT_NE(b.tree, nullptr);
        EXPECT_EQ(a.tree->first_child, find_item(a.tree, "frame")) << "the frame item comes first";
        for (const char* name : names) {
            SCOPED_TRACE(name);
            const proto_node* x = find_item(a.tree, name);
            const proto_node* y = find_item(b.tree, name);
            ASSERT_NE(x, nullptr);
            ASSERT_NE(y, nullptr);
            EXPECT_EQ(x->hfi, y->hfi);
            EXPECT_EQ(x->value, y->value);
            EXPECT_EQ(x->ds, y->ds);
            EXPECT_EQ(x->start, y->start);
            EXPECT_EQ(x->length, y->length);
            EXPECT_EQ(x->avail, y->avail);
            EXPECT_EQ(x->ett, y->ett);
            EXPECT_EQ(x->bytes, y->bytes);
            EXPECT_EQ(text_of(x), text_of(y));
            EXPECT_EQ(x->phantom, y->phantom);
            int xn = 0, yn = 0;
            for (const proto_node* k = x->first_child; k; k = k->next)
                ++xn;
            for (const proto_node* k = y->first_child; k; k = k->next)
                ++yn;
            EXPECT_EQ(xn, yn);
        }
        whole.end_frame();
        kept.end_frame();
    }
}

TEST(FrameItem, AKeptTreeHasOnlyTheItemsItKeeps)
{
    test::Capture warm;
    std::vector<uint8_t> bytes(20, 0x22);
    const std::vector<bool> only_time = test::fields_set({"frame.time_relative"});
    const std::vector<bool> only_frame = test::fields_set({"frame"});
    Session s;
    Record rec{bytes.data(), 20, 20, 0, 1, 0};
    {
        FrameResult r = s.decode(s.add_frame(rec), rec, DecodeMode{true, true, &only_time});
        EXPECT_EQ(find_item(r.tree, "frame"), nullptr);
        const proto_node* time = find_item(r.tree, "frame.time_relative");
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(text_of(time), "Time since first frame: 0.000000 seconds");
        s.end_frame();
    }
    {
        rec.ts_usec = 2500000;
        FrameResult r = s.decode(s.add_frame(rec), rec, DecodeMode{true, true, &only_frame});
        EXPECT_EQ(find_item(r.tree, "frame.time_relative"), nullptr);
        const proto_node* frame = find_item(r.tree, "frame");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(text_of(frame), "Frame 2: 20 bytes on wire, 20 bytes captured");
        EXPECT_EQ(frame->first_child, nullptr);
        s.end_frame();
    }
}

} // namespace
