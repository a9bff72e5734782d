// Item rendering as the writers show it: the bit pattern of masked fields
// and the address and number texts written on the hot path.

#include "engine/engine.h"
#include "engine/render.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The bit pattern as it is defined: one character per bit from the top bit
// of the field's width down, '.' where the mask has no bit, a blank before
// every fourth character counted from the left.
std::string pattern_by_bits(unsigned bits, uint32_t mask, uint32_t raw)
{
    std::string s;
    for (unsigned i = 0; i < bits; ++i) {
        unsigned bit = bits - 1 - i;
        if (i && i % 4 == 0)
            s += ' ';
        s += (mask >> bit) & 1 ? ((raw >> bit) & 1 ? '1' : '0') : '.';
    }
    return s;
}

std::string bits_of(const header_field_info& h, int64_t value, gint length)
{
    proto_node n;
    n.hfi = &h;
    n.value = value;
    n.length = length;
    std::string out;
    btd::render_item_bits(&n, out);
    return out;
}

TEST(RenderBits, PatternsOfKnownFields)
{
    struct Case {
        ftenum type;
        int display;
        uint32_t mask;
        int64_t value;
        gint length;
        const char* expect;
    } cases[] = {
        {FT_UINT8, BASE_HEX, 0x80, 1, 1, "1... ...."},
        {FT_UINT8, BASE_DEC, 0x7F, 1, 1, ".000 0001"},
        {FT_UINT16, BASE_HEX, 0xFC00, 0x03, 2, "0000 11.. .... ...."},
        {FT_UINT16, BASE_HEX, 0x03FF, 0x003, 2, ".... ..00 0000 0011"},
        {FT_UINT24, BASE_HEX, 0x00F000, 0xA, 3, ".... .... 1010 .... .... ...."},
        {FT_UINT32, BASE_HEX, 0x80000001, 0x80000001, 4, "1... .... .... .... .... .... .... ...1"},
        // A signed field shows its raw bits: -1 in a three-bit field.
        {FT_INT8, BASE_DEC, 0x70, -1, 1, ".111 ...."},
        {FT_INT16, BASE_DEC, 0x0F00, -8, 2, ".... 1000 .... ...."},
        // Booleans: the width from the display, or from the item's length.
        {FT_BOOLEAN, 8, 0x01, 1, 1, ".... ...1"},
        {FT_BOOLEAN, 6, 0x04, 1, 1, "...1 .."},
        {FT_BOOLEAN, 6, 0x04, 0, 1, "...0 .."},
        {FT_BOOLEAN, 1, 0x01, 1, 1, "1"},
        {FT_BOOLEAN, 5, 0x10, 1, 1, "1... ."},
        {FT_BOOLEAN, 0, 0x0100, 1, 2, ".... ...1 .... ...."},
        {FT_BOOLEAN, 0, 0x01, 1, 0, ".... .... .... .... .... .... .... ...1"},
        {FT_BOOLEAN, 64, 0x01, 1, 3, ".... .... .... .... .... ...1"},
        // Mask bits above the width are not shown.
        {FT_BOOLEAN, 4, 0x11, 1, 1, "...1"},
    };
    for (const auto& c : cases) {
        header_field_info h{"F", "f", c.type, c.display, nullptr, c.mask, "", -1, -1};
        EXPECT_EQ(bits_of(h, c.value, c.length), c.expect) << c.expect;
    }
}

// Every width, a spread of masks and values: the pattern made a group at a
// time is the one made bit by bit.
TEST(RenderBits, GroupsAgreeWithBitByBit)
{
    const uint32_t masks[] = {0x1, 0x3, 0x8, 0xF0, 0x7E, 0x180, 0x0FF0, 0xF000, 0x10000, 0xFFFFFF, 0x5A5A5A5A, 0x80000000,
                              0xFFFFFFFF};
    const int64_t values[] = {0, 1, 2, 5, 0x7F, -1, -2, 0x12345678, -0x12345678, 0xFFFFFFFFLL};
    const ftenum numbers[] = {FT_UINT8, FT_UINT16, FT_UINT24, FT_UINT32, FT_INT8, FT_INT16, FT_INT24, FT_INT32};
    for (uint32_t mask : masks) {
        for (int64_t v : values) {
            for (ftenum t : numbers) {
                header_field_info h{"F", "f", t, BASE_HEX, nullptr, mask, "", -1, -1};
                unsigned bits = btd::field_bits(&h, nullptr);
                uint32_t raw = uint32_t(v) << __builtin_ctz(mask);
                EXPECT_EQ(bits_of(h, v, 4), pattern_by_bits(bits, mask, raw)) << t << " " << mask << " " << v;
            }
            for (int display = 0; display <= 33; ++display) {
                for (gint length : {0, 1, 2, 3, 4, 5}) {
                    header_field_info h{"F", "f", FT_BOOLEAN, display, nullptr, mask, "", -1, -1};
                    proto_node n;
                    n.length = length;
                    unsigned bits = btd::field_bits(&h, &n);
                    EXPECT_EQ(bits_of(h, v, length), pattern_by_bits(bits, mask, v ? mask : 0))
                        << display << " " << length << " " << mask << " " << v;
                }
            }
        }
    }
}

TEST(RenderBits, NoPatternWithoutMaskOrWithText)
{
    header_field_info plain{"F", "f", FT_UINT8, BASE_HEX, nullptr, 0, "", -1, -1};
    EXPECT_EQ(bits_of(plain, 3, 1), "");
    header_field_info bytes{"F", "f", FT_BYTES, BASE_NONE, nullptr, 0xF0, "", -1, -1};
    EXPECT_EQ(bits_of(bytes, 3, 1), "");
    header_field_info masked{"F", "f", FT_UINT8, BASE_HEX, nullptr, 0xF0, "", -1, -1};
    proto_node n;
    n.hfi = &masked;
    n.text = "Own text";
    n.text_len = 8;
    std::string out;
    btd::render_item_bits(&n, out);
    EXPECT_EQ(out, "");
}

TEST(RenderText, AddressesAndBytes)
{
    header_field_info ether{"Address", "a", FT_ETHER, BASE_NONE, nullptr, 0, "", -1, -1};
    header_field_info bytes{"Data", "d", FT_BYTES, BASE_NONE, nullptr, 0, "", -1, -1};
    guint8 raw[100];
    for (int i = 0; i < 100; ++i)
        raw[i] = guint8(i * 37 + 5);
    for (int len : {0, 1, 6, 31, 32, 33, 65, 100}) {
        std::string want_ether, want_hex;
        char two[3];
        for (int i = 0; i < len; ++i) {
            std::snprintf(two, sizeof two, "%02x", raw[i]);
            want_ether += (i ? ":" : "") + std::string(two);
            want_hex += two;
        }
        proto_node n;
        n.hfi = &ether;
        n.bytes = raw;
        n.bytes_len = len;
        std::string out;
        btd::render_item_value(&n, out);
        EXPECT_EQ(out, want_ether) << len;
        n.hfi = &bytes;
        out.clear();
        btd::render_item_text(&n, out);
        EXPECT_EQ(out, "Data: " + (len ? want_hex : std::string("<none>"))) << len;
    }
}

// Escaping byte by byte, as it is defined: printable ASCII and valid UTF-8
// stay, every other byte becomes \xNN.
std::string escaped_by_bytes(const std::string& in)
{
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    for (size_t i = 0; i < in.size();) {
        size_t len = p[i] >= 0x80 ? btd::utf8_sequence(p + i, in.size() - i) : 0;
        if (p[i] >= 0x20 && p[i] < 0x7F) {
            out += char(p[i++]);
        } else if (len) {
            out.append(in, i, len);
            i += len;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", p[i++]);
            out += hex;
        }
    }
    return out;
}

// Texts of every length up to past four blocks of 16, with a byte to escape
// (or a UTF-8 sequence to keep) at every position, and two of them apart.
TEST(RenderText, EscapesFoundAtEveryPositionAndLength)
{
    const std::string bad[] = {std::string(1, '\0'), "\x09", "\x7f", "\x80", "\xff", "\xc3", "\xc2\xb5", "\xe2\x82\xac",
                               "\xed\xa0\x80"};
    std::string base;
    for (int i = 0; i < 70; ++i)
        base += char('a' + i % 26);
    for (size_t len = 0; len <= base.size(); ++len) {
        std::string plain = base.substr(0, len);
        std::string out;
        btd::append_escaped(out, plain.data(), plain.size());
        ASSERT_EQ(out, plain);
        for (const std::string& b : bad) {
            for (size_t at = 0; at <= len; ++at) {
                std::string in = plain.substr(0, at) + b + plain.substr(at);
                if (at % 5 == 0)
                    in += b; // and one at the end
                out.clear();
                btd::append_escaped(out, in.data(), in.size());
                ASSERT_EQ(out, escaped_by_bytes(in)) << len << " " << at;
            }
        }
    }
}

} // namespace
