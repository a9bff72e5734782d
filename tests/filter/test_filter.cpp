// The display filter over frames of the test protocol: which frames each
// expression selects, how expressions group, and the errors it reports.
#include "filter/filter.h"
#include "tests/filter/tlv_frames.h"

#include <gtest/gtest.h>

namespace {

using namespace btd;
using namespace btd::test;

// Four frames with known contents (see tlv_frames.h for the tags).
const std::vector<std::string> kFrames = {
    // 1: u8 3, u16 1000, nib 5 + flag set, s8 -2, an address, bytes, "hello", "abc\0xyz"
    "01 01 03  02 02 03e8  03 01 51  04 01 fe  05 06 001122334455  06 04 deadbeef"
    "  07 05 68656c6c6f  08 07 6162630078797a",
    // 2: u8 0x10 and 3, u16 7 and 2000, nib 10 + flag clear, s8 5, another address,
    //    bytes 010203, "world", mixed 7, and a sub-protocol holding u8 0x42
    "01 01 10  01 01 03  02 02 0007  02 02 07d0  03 01 a0  04 01 05  05 06 66778899aabb"
    "  06 03 010203  07 05 776f726c64  0a 01 07  0c 03 010142",
    // 3: mixed "seven" only
    "0b 05 736576656e",
    // 4: u8 0xff, a sub-protocol holding "inner", a label at the very end
    "01 01 ff  0c 07 0705696e6e6572  09 00",
};

// The numbers of the frames `expr` selects, as "1,2".
std::string selected(const std::string& expr, const std::vector<std::string>& frames = kFrames)
{
    // Names are looked up when the expression is compiled, so the protocol has to be registered
    // first. This runs again for every expression, so registering must bear repeated calls.
    tlv::register_protocol();
    DisplayFilter f;
    FilterError err;
    // A compile error comes back as text that no list of frame numbers can equal, so the failed
    // comparison shows the reason.
    if (!f.compile(expr, err))
        return "error: " + err.message;
    std::string out;
    tlv::decode_each(frames, [&](const FrameResult& r) {
        if (f.matches(r)) {
            if (!out.empty())
                out += ",";
            out += std::to_string(r.fd->num);
        }
    });
    return out;
}

// An expression and the list it must yield, in the form selected() returns: ascending frame
// numbers with commas, or an empty string when no frame matches.
struct Case {
    const char* expr;
    const char* frames;
};

// A wrong case is reported with its expression and the rest still run.
void check_cases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(selected(c.expr), c.frames) << c.expr;
}

// A bare name asks whether such an item is anywhere in the tree, nested ones included, and never
// looks at its value. A blank expression selects every frame.
TEST(DisplayFilter, PresenceOfFieldsAndProtocols)
{
    check_cases({
        {"flt", "1,2,3,4"},
        {"frame", "1,2,3,4"},
        {"fltsub", "2,4"},
        {"flt.u8", "1,2,4"},
        {"flt.flag", "1,2"}, // present even where it is false
        {"flt.label", "4"},  // a zero-length label at the end of the frame
        {"flt.mixed", "2,3"}, // two fields, one name, either type
        {"", "1,2,3,4"},
        {" \t ", "1,2,3,4"},
    });
}

// A comparison holds when at least one occurrence satisfies it, so a frame without the field fails
// every operator, != included. That is why "flt.u8 != 3" leaves out frame 3, which has no flt.u8,
// while "!(flt.u8 == 3)" selects it. Frame 2 is the reverse: its 0x10 satisfies !=, but its 3
// makes the negated equality false. The last case is a number too large for the field yet still a
// valid number: it compiles and matches nothing.
TEST(DisplayFilter, NumbersWithEveryOperator)
{
    check_cases({
        {"flt.u8 == 3", "1,2"},
        {"flt.u8 eq 0x10", "2"},
        {"flt.u8 == 0X10", "2"},
        // Any occurrence: frame 2 has 0x10 and the sub-protocol's 0x42 besides 3.
        {"flt.u8 != 3", "2,4"},
        {"flt.u8 ne 3", "2,4"},
        {"!(flt.u8 == 3)", "3,4"},
        {"flt.u8 > 0x10", "2,4"},
        {"flt.u8 gt 0x10", "2,4"},
        {"flt.u8 >= 0x10", "2,4"},
        {"flt.u8 ge 0x10", "2,4"},
        {"flt.u8 < 3", ""},
        {"flt.u8 lt 4", "1,2"},
        {"flt.u8 <= 3", "1,2"},
        {"flt.u8 le 3", "1,2"},
        {"flt.u16 == 1000", "1"},
        {"flt.u16 == 2000", "2"},
        {"flt.u16 < 10", "2"},
        {"flt.u16 >= 1000", "1,2"},
        {"frame.number == 3", "3"},
        {"frame.len == 7", "3"},
        {"flt.u8 == 99999999999", ""},
    });
}

// Frame 1 carries 0x51 in the shared byte: the upper four bits shifted down give 5, so 0x50
// matches nothing, and the lowest bit sets the flag. Frame 2 carries 0xa0, which gives 0xa and a
// clear flag. The signed byte 0xfe compares as -2, not 254.
TEST(DisplayFilter, MaskedSignedAndBooleanValues)
{
    check_cases({
        // A masked field compares by its value masked and shifted down.
        {"flt.nib == 5", "1"},
        {"flt.nib == 0x50", ""},
        {"flt.nib == 0xa", "2"},
        {"flt.flag == 1", "1"},
        {"flt.flag == true", "1"},
        {"flt.flag == false", "2"},
        {"flt.flag == 0", "2"},
        {"flt.s8 == -2", "1"},
        {"flt.s8 < 0", "1"},
        {"flt.s8 > 0", "2"},
    });
}

// Bytes and text are ordered from the first byte on, and length matters only when one is a prefix
// of the other. So 01 02 03 is less than 02 although it is longer, and "inner" is greater than
// "i". Text can also be searched with byte values: 6c:6c is the "ll" of "hello". The
// sub-protocol's item covers its contents only; the length byte 03 just before them is not part of
// it, which the "fltsub contains 03" case relies on.
TEST(DisplayFilter, AddressesBytesAndText)
{
    check_cases({
        {"flt.addr == 00:11:22:33:44:55", "1"},
        {"flt.addr == 66:77:88:99:AA:BB", "2"},
        {"flt.addr > 00:11:22:33:44:55", "2"},
        {"flt.addr contains 33:44", "1"},
        {"flt.bytes == de:ad:be:ef", "1"},
        {"flt.bytes == deadbeef", "1"},
        {"flt.bytes == de:ad", ""}, // a prefix is not equal
        {"flt.bytes contains be", "1"},
        {"flt.bytes contains 02:03", "2"},
        {"flt.bytes contains \"\\xbe\\xef\"", "1"},
        {"flt.bytes < 02", "2"},
        {"flt.name == \"hello\"", "1"},
        {"flt.name == \"hell\"", ""},
        {"flt.name contains \"or\"", "2"},
        {"flt.name contains \"in\"", "4"}, // inside the sub-protocol
        {"flt.name > \"i\"", "2,4"},
        {"flt.name contains 6c:6c", "1"},
        // FT_STRINGZ is its text up to the first zero byte.
        {"flt.namez == \"abc\"", "1"},
        {"flt.namez contains \"xyz\"", ""},
        {"flt.mixed == 7", "2"},
        {"flt.mixed == \"sev\\x65n\"", "3"},
        // A protocol's value is the bytes its item covers.
        {"flt contains de:ad", "1"},
        {"fltsub contains 42", "2"},
        {"fltsub contains 03", ""}, // 0x03 is in frame 2, but outside the sub-protocol
        {"frame contains 77:88", "2"},
    });
}

TEST(DisplayFilter, FrameTime)
{
    check_cases({
        {"frame.time_relative", "1,2,3,4"},
        {"frame.time_relative == 0", "1"},
        {"frame.time_relative >= 0.002", "3,4"},
        {"frame.time_relative < 0.0015 && flt.u8", "1,2"},
    });
}

// && binds tighter than ||, and ! takes in the whole comparison after it, not just the field name.
// In the first case flt.label therefore restricts only the 0xff term: frames 1 and 2 pass by the
// 3, frame 4 by the other side. With brackets the label is required of all, which leaves frame 4.
TEST(DisplayFilter, PrecedenceAndGrouping)
{
    check_cases({
        {"flt.u8 == 3 || flt.u8 == 0xff && flt.label", "1,2,4"},
        {"(flt.u8 == 3 || flt.u8 == 0xff) && flt.label", "4"},
        {"!flt.u8 || flt.label", "3,4"},
        {"!flt.u8 == 3", "3,4"},
        {"not flt.flag and flt", "3,4"},
        {"flt.u8 == 3 and flt.u16 == 1000 or flt.label", "1,4"},
        {"flt.u8 == 3 && !flt.u16 == 7", "1"},
        {"!!flt.label", "4"},
        {"flt.u8 EQ 3 AND flt", "1,2"},
        {"((((flt.label))))", "4"},
        {"flt.label||flt.u16==7", "2,4"},
    });

    // The selected frames could agree by chance under another grouping, so the parsed shape is
    // compared as well. A run of the same operator stays in one pair of brackets instead of
    // nesting, and quotes inside text are escaped again.
    tlv::register_protocol();
    const struct {
        const char* expr;
        const char* grouped;
    } shapes[] = {
        {"flt.u8 || flt.u16 && !flt.label", "(flt.u8 || (flt.u16 && (!flt.label)))"},
        {"!flt.u8 == 3", "(!flt.u8 == 3)"},
        {"flt.u8 && flt.u16 && flt.label", "(flt.u8 && flt.u16 && flt.label)"},
        {"(flt.u8 || flt.u16) && flt.label", "((flt.u8 || flt.u16) && flt.label)"},
        {"not flt.u8 or flt.name contains \"a\\\"b\"", "((!flt.u8) || flt.name contains \"a\\\"b\")"},
    };
    for (const auto& s : shapes) {
        DisplayFilter f;
        FilterError err;
        ASSERT_TRUE(f.compile(s.expr, err)) << s.expr << ": " << err.message;
        EXPECT_EQ(f.describe(), s.grouped) << s.expr;
    }
}

TEST(DisplayFilter, MalformedFrameKeepsItsItems)
{
    // The name claims nine bytes and has two: the byte before it still counts.
    const std::vector<std::string> frames = {"01 01 77  07 09 6162"};
    // Confirms that the frame really is cut short before the filter is tried on it.
    tlv::decode_each(frames, [](const FrameResult& r) { EXPECT_EQ(r.status, Status::Malformed); });
    EXPECT_EQ(selected("flt.u8 == 0x77", frames), "1");
    // The text that ran past the end leaves no item behind, so even a presence test fails.
    EXPECT_EQ(selected("flt.name", frames), "");
}

// Each error must point at the exact piece of the expression. Offsets are in bytes from zero, and
// a quoted value counts its quotes. An error at the end of the input has the expression's length
// as its offset and a length of 1. A value of the wrong kind is marked itself, but when contains
// does not suit the field, the operator is marked. With several open brackets, the one left
// unclosed is reported: in "((flt.u8 == 3)" that is the first.
TEST(DisplayFilter, Errors)
{
    tlv::register_protocol();
    const struct {
        const char* expr;
        const char* message; // contained in the message
        size_t offset;
        size_t length;
    } cases[] = {
        {"flt.u9 == 3", "unknown field \"flt.u9\"; did you mean \"flt.u8\"?", 0, 6},
        {"flt.u8 == 3 && flt.nmae", "unknown field \"flt.nmae\"; did you mean \"flt.name\"?", 15, 8},
        {"(flt.u8 == 3", "'(' is never closed", 0, 1},
        {"((flt.u8 == 3)", "'(' is never closed", 0, 1},
        {"flt.u8 == 3)", "')' without a matching '('", 11, 1},
        {"(flt.u8 == 3 flt.u16)", "unexpected \"flt.u16\" (expected ')', && or ||)", 13, 7},
        {"flt.u8 == 3 flt.u16", "unexpected \"flt.u16\"", 12, 7},
        {"flt.u8 ==", "expected a value after '==', found the end of the filter", 9, 1},
        {"flt.u8 == )", "expected a value after '==', found \")\"", 10, 1},
        {"flt.u8 == 3 &&", "expected a field name at the end of the filter", 14, 1},
        {"== 3", "expected a field name, found \"==\"", 0, 2},
        {"3 == flt.u8", "expected a field name, found \"3\"", 0, 1},
        {"00:11 == flt.u8", "expected a field name, found \"00:11\"", 0, 5},
        {"flt.u8 == \"3\"", "\"flt.u8\" is a number; \"3\" is not a whole number", 10, 3},
        {"flt.u8 == 1.5", "is not a whole number", 10, 3},
        {"flt.u8 == 99999999999999999999", "is not a whole number (decimal or 0x hexadecimal) in range", 10, 20},
        {"flt.u8 contains 03", "\"flt.u8\" is a number; contains needs bytes or text", 7, 8},
        {"flt.addr == 5", "\"flt.addr\" is an Ethernet address; \"5\" is not bytes", 12, 1},
        {"flt.addr == 00:11:22", "is not six bytes", 12, 8},
        {"flt.bytes == 0g", "is not bytes", 13, 2},
        {"flt.bytes == 01:2", "is not bytes", 13, 4},
        {"flt.bytes contains \"\"", "contains needs at least one byte", 19, 2},
        {"flt.name == hello", "\"flt.name\" is text; give the text in double quotes", 12, 5},
        {"flt == 3", "\"flt\" is bytes", 7, 1},
        {"frame.time_relative > soon", "frame.time_relative is a number of seconds; \"soon\" is not", 22, 4},
        {"frame.time_relative contains 01", "contains needs bytes or text", 20, 8},
        {"flt.u8 = 3", "'=' alone is not an operator", 7, 1},
        {"flt.u8 == 3 & flt", "'&' alone is not an operator", 12, 1},
        {"flt.u8 == 3 | flt", "'|' alone is not an operator", 12, 1},
        {"flt.u8 $ 3", "unexpected character '$'", 7, 1},
        {"flt.name == \"abc", "has no closing '\"'", 12, 4},
        {"flt.name == \"a\\qb\"", "unknown escape \\q", 14, 2},
        {"flt.name == \"a\\x4\"", "\\x needs two hexadecimal digits", 14, 2},
        {"flt\x01", "unexpected character '\\x01'", 3, 1},
    };
    for (const auto& c : cases) {
        DisplayFilter f;
        FilterError err;
        EXPECT_FALSE(f.compile(c.expr, err)) << c.expr;
        // Only part of the message is compared, so its other wording can change; offset and length
        // must be exact.
        EXPECT_NE(err.message.find(c.message), std::string::npos) << c.expr << "\n  got: " << err.message;
        EXPECT_EQ(err.offset, c.offset) << c.expr;
        EXPECT_EQ(err.length, c.length) << c.expr;
        // A failed compile leaves a filter that matches everything, not half a program.
        EXPECT_TRUE(f.blank()) << c.expr;
    }
}

// Brackets and negations are each accepted up to kMaxNesting deep and refused one level further.
TEST(DisplayFilter, NestingLimit)
{
    tlv::register_protocol();
    const int limit = DisplayFilter::kMaxNesting;
    // Wraps flt.label, which only frame 4 has, in the given number of openers and closers;
    // negation passes an empty closer.
    auto nested = [](int depth, const char* open, const char* close) {
        std::string e;
        for (int i = 0; i < depth; ++i)
            e += open;
        e += "flt.label";
        for (int i = 0; i < depth; ++i)
            e += close;
        return e;
    };
    FilterError err;
    DisplayFilter f;
    EXPECT_TRUE(f.compile(nested(limit, "(", ")"), err)) << err.message;
    EXPECT_TRUE(f.compile(nested(limit, "!", ""), err)) << err.message;
    EXPECT_FALSE(f.compile(nested(limit + 1, "(", ")"), err));
    EXPECT_NE(err.message.find("nested more than"), std::string::npos);
    // The accepted openers take offsets 0 to limit - 1, so the first one too many sits at offset
    // limit.
    EXPECT_EQ(err.offset, size_t(limit));
    EXPECT_FALSE(f.compile(nested(limit + 1, "!", ""), err));
    EXPECT_EQ(selected(nested(limit, "(", ")")), "4");
    // This expects kMaxNesting to be even. Then limit - 1 negations are an odd number and turn
    // "frame 4" into "all but frame 4"; an odd limit would give "4" here.
    EXPECT_EQ(selected(nested(limit - 1, "!", "")), "1,2,3"); // an odd number of negations
}

TEST(DisplayFilter, LongChainsNeedNoDeepStack)
{
    // && and || chains are flat: many terms do not nest the evaluation.
    std::string all, any;
    // The terms are chosen so that no early one settles the result. In frames 1, 2 and 4 every &&
    // term is true. The || chain compares flt.u16 with 3000 to 7999, while the frames hold only 7,
    // 1000 and 2000, so in frames 1 to 3 all the terms are false. Frame 4 matches through the
    // leading flt.label.
    for (int i = 0; i < 20000; ++i) {
        all += i ? " && flt.u8" : "flt.u8";
        any += i ? " || flt.u16 == " + std::to_string(i % 5000 + 3000) : "flt.label";
    }
    EXPECT_EQ(selected(all), "1,2,4");
    EXPECT_EQ(selected(any), "4");
}

// The column is the character position plus one, and the caret line starts with the same four
// blanks as the expression. A length of 6 gives the caret and five tildes. In the third case the
// two-byte letter makes byte offset 20 the character at index 19, hence column 20. Each control
// character becomes one blank, so the caret stays in line.
TEST(FilterError, CaretUnderTheOffendingText)
{
    const struct {
        const char* expr;
        FilterError err;
        const char* shown;
    } cases[] = {
        {"flt.u9 == 3", {"unknown field", 0, 6}, "column 1: unknown field\n    flt.u9 == 3\n    ^~~~~~"},
        {"flt.u8 ==", {"no value", 9, 1}, "column 10: no value\n    flt.u8 ==\n             ^"},
        // Columns count characters, not bytes; control characters show as blanks.
        {"flt.name == \"\xc3\xa9\" && x", {"x", 20, 1}, "column 20: x\n    flt.name == \"\xc3\xa9\" && x\n                       ^"},
        {"a\tb\x1b", {"bad", 3, 1}, "column 4: bad\n    a b \n       ^"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_filter_error(c.expr, c.err), c.shown) << c.expr;
}

// Adding a name gives a slot number, the same one when the name is added again, and -1 for an
// unknown name. collect() then gathers the matching items of a tree under their slots.
TEST(FieldCollector, GathersItemsInTreeOrderBySlot)
{
    tlv::register_protocol();
    FieldCollector c;
    int u8 = c.add("flt.u8");
    int mixed = c.add("flt.mixed");
    EXPECT_EQ(c.add("flt.u8"), u8);
    EXPECT_EQ(c.add("flt.no_such_field"), -1);
    ASSERT_GE(u8, 0);
    ASSERT_GE(mixed, 0);
    std::vector<std::string> seen;
    tlv::decode_each({kFrames[1]}, [&](const FrameResult& r) {
        // The slots hold pointers to the tree's nodes, so the values are copied out while the
        // decoded frame is still at hand.
        c.collect(r.tree);
        for (const proto_node* n : c.items(u8))
            seen.push_back(std::to_string(n->value));
        EXPECT_EQ(c.items(mixed).size(), 1u);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"16", "3", "66"})); // the sub-protocol's last
}

// The nearest name is searched among all registered fields and protocols, not just the test
// protocol's, as eth.src shows. Swapped letters count as close, and a name that is already
// registered comes back unchanged.
TEST(FieldSuggestion, ClosestRegisteredName)
{
    tlv::register_protocol();
    EXPECT_EQ(closest_filter_name("flt.u9"), "flt.u8");
    EXPECT_EQ(closest_filter_name("flt.nmae"), "flt.name");
    EXPECT_EQ(closest_filter_name("eth.scr"), "eth.src");
    EXPECT_EQ(closest_filter_name("fltsub"), "fltsub");
}

} // namespace
