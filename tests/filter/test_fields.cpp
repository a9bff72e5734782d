// -T fields over frames of the test protocol: several occurrences, absent
// fields, the special columns, escaping, and the header line.
#include "tests/support/harness.h"
#include "output/writers.h"
#include "tests/filter/tlv_frames.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace btd;
using namespace btd::test;

// Returns what the writer prints for the frames, in one string. The calls keep the writer's order:
// prepare must accept the names before begin, then frame runs once for each decoded frame, and end
// comes last.
std::string fields_output(const std::vector<std::string>& names, bool header, const std::vector<std::string>& frames)
{
    OutputOptions o;
    o.format = Format::Fields;
    o.fields = names;
    o.fields_header = header;
    std::string out = btd::test::written([&](std::FILE* mem) {
        Writer w(mem, o);
        std::string err;
        EXPECT_TRUE(w.prepare(err)) << err;
        w.begin();
        tlv::decode_each(frames, [&](const FrameResult& r) {
            // The tab is there to be escaped: printed raw it would look like a column separator
            // and shift the cells after it.
            std::string info = "info\t" + std::to_string(r.fd->num);
            FrameView v{r.fd->num, r.rel_time, r.fd->pkt_len, r.fd->cap_len, "FLT", info, r.status, r.tree, r.sources};
            w.frame(v);
        });
        w.end();
    });
    return out;
}

TEST(FieldsOutput, OccurrencesAbsentFieldsAndSpecialColumns)
{
    tlv::register_protocol();
    const std::vector<std::string> frames = {
        "01 01 03  07 03 610962  0c 03 010142",            // u8 3, the text "a<TAB>b", u8 0x42 nested
        "09 00",                                           // none of the fields
        "05 06 001122334455  05 06 66778899aabb  03 01 00", // two addresses, a clear flag
    };
    // Each row has nine cells whatever the frame holds, so an absent field leaves an empty cell.
    // In frame 1 the nested item 01 01 42 joins the outer 3 as "0x03,0x42", and flt.u8, asked for
    // twice, is printed in both places.
    EXPECT_EQ(fields_output({"frame.number", "flt.u8", "flt.name", "flt.addr", "flt.flag", "col.info", "flt.u8",
                             "frame.time_relative", "col.protocol"},
                            true, frames),
              "frame.number\tflt.u8\tflt.name\tflt.addr\tflt.flag\tcol.info\tflt.u8\tframe.time_relative\tcol.protocol\n"
              "1\t0x03,0x42\ta\\x09b\t\t\tinfo\\x091\t0x03,0x42\t0.000000\tFLT\n"
              "2\t\t\t\t\tinfo\\x092\t\t0.001000\tFLT\n"
              "3\t\t\t00:11:22:33:44:55,66:77:88:99:aa:bb\tFalse\tinfo\\x093\t\t0.002000\tFLT\n");
    // Without the header the output starts with the row itself. Bytes 01 02 read high byte first
    // give 1 * 256 + 2 = 258.
    EXPECT_EQ(fields_output({"flt.u16"}, false, {"02 02 0102"}), "258\n");
}

// The special columns are filled from the frame view, so they need no tree; one registered field
// among the names is enough to need it.
TEST(FieldsOutput, TreeOnlyForRegisteredFieldsAndUnknownNames)
{
    tlv::register_protocol();
    const struct {
        std::vector<std::string> names;
        bool tree;
    } cases[] = {
        {{"frame.number", "frame.time_relative", "col.protocol", "col.info"}, false},
        {{"frame.number", "flt.u8"}, true},
    };
    for (const auto& c : cases) {
        OutputOptions o;
        o.format = Format::Fields;
        o.fields = c.names;
        Writer w(stdout, o);
        std::string err;
        ASSERT_TRUE(w.prepare(err)) << err;
        EXPECT_EQ(w.needs_tree(), c.tree) << c.names.back();
    }
    OutputOptions o;
    o.format = Format::Fields;
    o.fields = {"frame.number", "flt.nope"};
    Writer w(stdout, o);
    std::string err;
    // One unknown name fails the whole list, even beside a good one, and the error has to name it.
    EXPECT_FALSE(w.prepare(err));
    EXPECT_NE(err.find("flt.nope"), std::string::npos) << err;
}

} // namespace
