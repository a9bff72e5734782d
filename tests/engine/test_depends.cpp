// What each frame depends on: the record a reading keeps from the decoders'
// p_state_used and p_state_learnt calls, its marks through frames that
// depend on others, its limits, and the calls ignored where no one asks or
// the frame is not on its first pass.
#include "engine/engine.h"
#include "host/packet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace btd;

namespace {

std::vector<uint32_t> marked(const Dependencies& d, uint32_t frame)
{
    std::vector<bool> marks;
    d.mark(frame, marks);
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < marks.size(); ++i)
        if (marks[i])
            out.push_back(i);
    return out;
}

// A link layer of the test's own: each frame's bytes are pairs of (what,
// key): 'L' the frame learnt the state under key, 'U' it used it.
void state_calls(tvbuff_t* tvb, packet_info*, proto_tree*, void*)
{
    for (guint i = 0; i + 1 < tvb_length(tvb); i += 2) {
        guint8 what = tvb_get_guint8(tvb, gint(i)), key = tvb_get_guint8(tvb, gint(i) + 1);
        if (what == 'L')
            p_state_learnt(7, key);
        else
            p_state_used(7, key);
    }
}

} // namespace

TEST(Dependencies, MarksFollowWhatEachFrameReadToTheFramesThatSetIt)
{
    Dependencies d;
    d.learnt(1, 10, 1); // frame 1 sets A
    d.learnt(1, 11, 2); // frame 2 sets B
    d.used(1, 10, 3);   // frame 3 reads A and sets B again
    d.used(1, 10, 3);   // (twice: one dependency)
    d.learnt(1, 11, 3);
    d.used(2, 10, 4);   // another protocol's key 10: never set
    d.used(1, 11, 5);   // frame 5 reads B: frame 3, and through it frame 1
    d.used(1, 99, 6);
    const struct {
        uint32_t frame;
        std::vector<uint32_t> marks;
    } cases[] = {
        {5, {1, 3, 5}},
        {3, {1, 3}},
        {4, {4}},
        {2, {2}},
        {6, {6}},
        {40, {40}}, // beyond every frame seen
    };
    for (const auto& c : cases)
        EXPECT_EQ(marked(d, c.frame), c.marks) << "frame " << c.frame;
    EXPECT_FALSE(d.overflowed());

    // Marks add up: the frames of two marks, each once.
    std::vector<bool> marks;
    d.mark(5, marks);
    d.mark(2, marks);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), true), 4);
}

TEST(Dependencies, StatesBeyondTheLimitAreNotRecordedAndSaySo)
{
    Dependencies d;
    for (uint32_t k = 0; k < Dependencies::kMaxStates; ++k)
        d.learnt(3, k, 1);
    EXPECT_FALSE(d.overflowed());
    d.learnt(3, 0, 2); // a known state still changes hands
    d.used(3, 0, 3);
    EXPECT_EQ(marked(d, 3), (std::vector<uint32_t>{2, 3}));
    d.learnt(4, 0, 4); // one more state: left out
    EXPECT_TRUE(d.overflowed());
    d.used(4, 0, 5);
    EXPECT_EQ(marked(d, 5), (std::vector<uint32_t>{5}));
}

TEST(Dependencies, HostCallsCountOnTheFirstPassOfATrackedReading)
{
    const std::vector<std::vector<uint8_t>> frames = {
        {'L', 1},           // 1
        {'U', 1, 'L', 2},   // 2: needs 1
        {'U', 3},           // 3: nothing set 3
        {'U', 2},           // 4: needs 2, so 1
    };
    for (bool tracked : {true, false}) {
        Session s(true);
        if (tracked)
            s.track_dependencies();
        for (const auto& f : frames) {
            Record rec{f.data(), uint32_t(f.size()), uint32_t(f.size()), 0, 1, 0};
            frame_data* fd = s.add_frame(rec);
            s.decode_with(fd, rec, DecodeMode{false, true}, state_calls, nullptr);
            s.end_frame();
            if (fd->num == 3) {
                // Frame 3 shown again, here as setting state 2: a later
                // pass, which frame 4 must not come to depend on.
                std::vector<uint8_t> later = {'L', 2};
                Record again{later.data(), 2, 2, 0, 1, 0};
                s.decode_with(fd, again, DecodeMode{true, false}, state_calls, nullptr);
                s.end_frame();
            }
        }
        if (!tracked) {
            EXPECT_EQ(s.dependencies(), nullptr);
            continue;
        }
        ASSERT_NE(s.dependencies(), nullptr);
        EXPECT_EQ(marked(*s.dependencies(), 4), (std::vector<uint32_t>{1, 2, 4}));
        EXPECT_EQ(marked(*s.dependencies(), 3), (std::vector<uint32_t>{3}));
    }
}
