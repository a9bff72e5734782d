// The -z tables over frames of the test protocol.
#include "tests/support/harness.h"
#include "stats/stats.h"
#include "tests/filter/tlv_frames.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace btd;
using namespace btd::test;

const std::vector<std::string> kFrames = {
    "01 01 03  0c 03 010142", // u8 3, and a sub-protocol holding u8 0x42
    "01 01 03  01 01 03",     // u8 3 twice: one frame for the value
    "01 01 10",
    "0c 02 0900  0c 00",      // two sub-protocols, the second one empty
};

std::string tables(const std::vector<std::string>& specs, std::string_view filter = "")
{
    Statistics s;
    std::string err;
    for (const auto& z : specs)
        EXPECT_TRUE(s.add(z, err)) << z << ": " << err;
    tlv::decode_each(kFrames, [&](const FrameResult& r) { s.frame(r.tree, r.fd->cap_len); });
    std::string out = btd::test::written([&](std::FILE* mem) {
        s.write(mem, filter);
    });
    return out;
}

TEST(Statistics, ProtocolHierarchy)
{
    tlv::register_protocol();
    // Each protocol item counts under the one before it in the tree, so the
    // second sub-protocol of frame 4 sits under the first.
    EXPECT_EQ(tables({"proto"}),
              "Protocol hierarchy\n"
              "Filter: none\n"
              "Frames: 4, bytes: 23\n"
              "\n"
              "Protocol        Frames        %       Bytes        %\n"
              "frame                4  100.00%          23  100.00%\n"
              "  flt                4  100.00%          23  100.00%\n"
              "    fltsub           2   50.00%           5   21.74%\n"
              "      fltsub         1   25.00%           0    0.00%\n");
}

TEST(Statistics, ValuesMostFrequentFirst)
{
    tlv::register_protocol();
    EXPECT_EQ(tables({"values,flt.u8"}, "flt"),
              "Values of flt.u8\n"
              "Filter: flt\n"
              "Frames: 4, with the field: 3\n"
              "\n"
              "  Frames        %  Value  Text\n"
              "       2   50.00%  0x03   0x03\n"
              "       1   25.00%  0x42   0x42\n"
              "       1   25.00%  0x10   0x10\n");
    // A protocol has no value: its rows are told apart by their texts.
    EXPECT_EQ(tables({"values,fltsub"}),
              "Values of fltsub\n"
              "Filter: none\n"
              "Frames: 4, with the field: 2\n"
              "\n"
              "  Frames        %  Value  Text\n"
              "       2   50.00%         Filter Test Subprotocol\n");
}

TEST(Statistics, TablesInTheOrderGiven)
{
    tlv::register_protocol();
    std::string both = tables({"values,flt.u8", "proto"});
    size_t values = both.find("Values of flt.u8\n");
    size_t proto = both.find("\nProtocol hierarchy\n");
    ASSERT_NE(values, std::string::npos);
    ASSERT_NE(proto, std::string::npos);
    EXPECT_LT(values, proto);
    EXPECT_EQ(both.substr(proto - 1, 2), "\n\n"); // a blank line between tables
}

TEST(Statistics, UnknownRequests)
{
    tlv::register_protocol();
    const struct {
        const char* desc;
        const char* message;
    } cases[] = {
        {"protocols", "unknown statistics \"protocols\" (proto or values,FIELD)"},
        {"values", "unknown statistics \"values\" (proto or values,FIELD)"},
        {"values,", "-z values needs a field: values,FIELD"},
        {"values,flt.u9", "-z values: unknown field \"flt.u9\"; did you mean \"flt.u8\"?"},
    };
    for (const auto& c : cases) {
        Statistics s;
        std::string err;
        EXPECT_FALSE(s.add(c.desc, err)) << c.desc;
        EXPECT_EQ(err, c.message);
        EXPECT_TRUE(s.empty());
    }
}

} // namespace
