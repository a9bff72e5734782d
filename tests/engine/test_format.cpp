// The host's own printf: every format must give what vsnprintf gives, text,
// returned length and truncation alike.

#include "engine/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

// Formats with both and compares, at several buffer sizes (0 included).
template <class... A> void same(const char* fmt, A... args)
{
    for (size_t cap : {size_t(0), size_t(1), size_t(3), size_t(8), size_t(512)}) {
        char want[512], got[512];
        std::memset(want, 'Z', sizeof want);
        std::memset(got, 'Z', sizeof got);
        int nw = std::snprintf(cap ? want : nullptr, cap, fmt, args...);
        int ng = btd::format(cap ? got : nullptr, cap, fmt, args...);
        EXPECT_EQ(ng, nw) << "format \"" << fmt << "\" cap " << cap;
        EXPECT_EQ(std::memcmp(got, want, cap ? cap : 1), 0)
            << "format \"" << fmt << "\" cap " << cap << ": got \"" << std::string(got, strnlen(got, cap))
            << "\" want \"" << std::string(want, strnlen(want, cap)) << "\"";
    }
}

TEST(HostFormat, IntegersWithFlagsWidthAndPrecision)
{
    const char* const int_formats[] = {
        "%d", "%i", "%5d", "%-5d|", "%05d", "%+d", "% d", "%+05d", "%.3d", "%8.3d", "%-8.3d|", "%08.3d",
        "%.0d", "%5.0d", "%+.0d", "%x", "%X", "%#x", "%#X", "%#06x", "%08x", "%.4x", "%#.4x", "%-#8x|",
        "%o", "%#o", "%#.0o", "%#5o", "%u", "%5u", "%-5u|", "%+u", "% u", "%02x", "%04X", "%c", "%3c",
        "%-3c|", "%%", "a%%b%dc", "[%d]", "%hhd", "%hhu", "%hd", "%hu", "%hx",
    };
    const int values[] = {0, 1, -1, 7, 42, -42, 255, 256, 65535, -65536, 1234567, INT_MAX, INT_MIN};
    for (const char* f : int_formats)
        for (int v : values)
            same(f, v);
    const long long wide[] = {0, -1, LLONG_MAX, LLONG_MIN, 0x123456789abcLL};
    for (long long v : wide) {
        same("%lld", v);
        same("%llx", v);
        same("%#llX", v);
        same("%20lld|", v);
        same("%-+21lld|", v);
        same("%lu", (unsigned long)v);
        same("%ld", (long)v);
        same("%zu", (size_t)v);
        same("%zd", (ssize_t)v);
        same("%jd", (intmax_t)v);
        same("%td", (ptrdiff_t)v);
    }
}

TEST(HostFormat, StringsCharactersAndStars)
{
    const char* const texts[] = {"", "a", "Bluetooth", "caf\xc3\xa9", "0123456789012345678901234567890123456789"};
    for (const char* t : texts) {
        same("%s", t);
        same("[%s]", t);
        same("%10s|", t);
        same("%-10s|", t);
        same("%.3s|", t);
        same("%10.3s|", t);
        same("%-10.0s|", t);
        same("%*s|", 7, t);
        same("%*s|", -7, t);
        same("%.*s|", 2, t);
        same("%.*s|", -2, t);
        same("%*.*s|", 6, 4, t);
        same("%s, %s and %s", t, "more", t);
    }
    same("%*d|%-*d|", 6, 42, 6, -42);
    same("%.*d", 5, 42);
    same("%.*d", -5, 42);
    same("%s", (const char*)nullptr);
    same("%.3s", (const char*)nullptr);
    same("%05s|", "ab");
    same("%05c|", 'x');
    same("no conversions at all");
    same("");
    same("%s %d %u %x %c %s", "mixed", -3, 4u, 0xbeefu, 'q', "end");
}

TEST(HostFormat, RareConversionsGoThroughPrintf)
{
    const double reals[] = {0.0, -0.0, 3.25, 0.1 + 0.2, 1e-7, 2.5, 0.125, -0.5, 123456.000001, 1e15, -1e16,
                            999999.9999995, 1.0 / 3.0, 4294967.296, 1e300};
    for (double v : reals) {
        same("%f", v);
        same("%.0f", v);
        same("%.2f", v);
        same("%.6f", v);
        same("%.9f", v);
        same("%12.3f|", v);
        same("%-12.1f|", v);
        same("%+.1f", v);
        same("% .3f", v);
        same("%012.3f", v);
        same("%#.0f", v);
    }
    same("%f %f", 1.0 / 0.0, -(0.0 / 0.0));
    same("%.6f seconds", 0.000123);
    same("%12.6f|", -1234.5);
    same("%e", 1e-300);
    same("%g %G", 0.0001, 1e20);
    same("%a", 1.5);
    same("%Lf", (long double)2.5);
    same("%p", (void*)nullptr);
    same("%p", (void*)0x1234);
    same("%d%%: %s %.2f", 50, "half", 0.5);
    same("%ls", L"wide");
    same("%lc", (wint_t)L'w');
    same("%5%");
    same("%m");
    same("%1$d", 3);
    same("%y");
    same("100%");
    same("%'d", 1234567);
}

#pragma GCC diagnostic pop

} // namespace
