// The number writers that stand in for printf on the hot path: each must
// write exactly what the printf conversion it replaces writes.

#include "engine/engine.h"
#include "engine/numfmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

std::string printf_seconds(double t, int width)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "%*.6f", width, t);
    return buf;
}

TEST(NumberFormat, SecondsMatchPrintf)
{
    const double cases[] = {
        0.0, -0.0, 0.000001, 0.0000005, 0.0000015, 0.0000004999, 1.5, 12.345678, 59.9999995, 999999.999999,
        -0.000001, -1.5, -0.0000004, -0.0000006, 123456789.123456, 999999999.999999, 1e9, -1e9, 1e12, 3.0e15,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), 1e300, 5e-324,
    };
    for (double t : cases) {
        for (int width : {0, 12}) {
            std::string s;
            btd::append_seconds(s, t, unsigned(width));
            EXPECT_EQ(s, printf_seconds(t, width)) << "t=" << t << " width=" << width;
        }
    }
    // Every frame time a capture can give: whole microseconds over a wide range.
    for (long long us = -2000000; us <= 2000000; us += 7919) {
        double t = double(us) / 1e6;
        std::string s;
        btd::append_seconds(s, t, 12);
        EXPECT_EQ(s, printf_seconds(t, 12)) << us;
    }
    for (long long us = 1; us < (1LL << 50); us = us * 3 + 1) {
        double t = double(us) / 1e6;
        std::string s;
        btd::append_seconds(s, t, 12);
        EXPECT_EQ(s, printf_seconds(t, 12)) << us;
    }
}

TEST(NumberFormat, IntegersMatchPrintf)
{
    // Digits are made two at a time in 64-bit arithmetic above 2^32 and in
    // 32-bit below: values on both sides of the change, and ones that cross it.
    const unsigned long long values[] = {0,
                                         1,
                                         9,
                                         10,
                                         99,
                                         999999,
                                         1000000,
                                         4294967295ULL,
                                         4294967296ULL,
                                         4294967300ULL,
                                         99999999999ULL,
                                         429496729600ULL,
                                         10000000000000000000ULL,
                                         18446744073709551615ULL};
    char buf[64];
    for (unsigned long long v : values) {
        std::string s;
        btd::append_dec(s, uint64_t(v));
        std::snprintf(buf, sizeof buf, "%llu", v);
        EXPECT_EQ(s, buf);
        if (v <= uint64_t(std::numeric_limits<int64_t>::max())) {
            char put[32];
            EXPECT_EQ(std::string(put, btd::put_dec(put, int64_t(v))), buf);
        }
        for (unsigned width : {0u, 1u, 6u, 12u, 20u, 40u, 41u, 50u}) {
            s.clear();
            btd::append_dec_padded(s, v, width);
            std::snprintf(buf, sizeof buf, "%*llu", int(width), v);
            EXPECT_EQ(s, buf) << width;
        }
        for (unsigned digits : {0u, 1u, 2u, 4u, 8u, 16u, 17u, 24u}) {
            s.clear();
            btd::append_hex_prefixed(s, v, digits);
            std::snprintf(buf, sizeof buf, "0x%0*llx", int(digits), v);
            EXPECT_EQ(s, buf) << digits;
            s.clear();
            btd::append_hex(s, v, digits);
            std::snprintf(buf, sizeof buf, "%0*llx", int(digits), v);
            EXPECT_EQ(s, buf) << digits;
        }
    }
    const long long signed_values[] = {0, -1, 127, -128, -2147483648LL, std::numeric_limits<long long>::min()};
    for (long long v : signed_values) {
        std::string s;
        btd::append_dec(s, int64_t(v));
        std::snprintf(buf, sizeof buf, "%lld", v);
        EXPECT_EQ(s, buf);
    }
    std::string s;
    btd::append_hex_byte(s, 0x0a);
    btd::append_hex_byte(s, 0xff);
    EXPECT_EQ(s, "0aff");
}

} // namespace

namespace {

// Long printable runs are taken eight bytes at a time: a byte that must be
// escaped is found wherever it stands in such a run, and valid UTF-8 next
// to a run is kept.
TEST(HostEscape, BytesToEscapeAtEveryPositionOfALongRun)
{
    const std::string run = "Bluetooth HCI packets here";
    const unsigned char bad[] = {0x00, 0x09, 0x1f, 0x7f, 0x80, 0xc3, 0xff};
    char hex[8];
    for (unsigned char b : bad) {
        for (size_t at = 0; at <= run.size(); ++at) {
            std::string in = run.substr(0, at) + char(b) + run.substr(at);
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            std::string out;
            btd::append_escaped(out, in.data(), in.size());
            EXPECT_EQ(out, run.substr(0, at) + hex + run.substr(at)) << int(b) << " at " << at;
        }
    }
    for (size_t at = 0; at <= run.size(); ++at) {
        std::string in = run.substr(0, at) + "\xc2\xb5" + run.substr(at);
        std::string out;
        btd::append_escaped(out, in.data(), in.size());
        EXPECT_EQ(out, in);
    }
    std::string out;
    btd::append_escaped(out, "", 0);
    EXPECT_EQ(out, "");
}

} // namespace
