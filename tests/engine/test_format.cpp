// The host's own printf: every format must give what vsnprintf gives, text,
// returned length and truncation alike.

#include "engine/arena.h"
#include "engine/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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

// Formats kept by address must follow their text: a buffer that holds one
// format and then another (same length, same conversions in other places, or
// one only vsnprintf writes) gives each its own output, wherever the buffer
// lives (only read-only texts are kept without a check).
char g_format_buffer[64];

TEST(HostFormat, AFormatChangedInPlaceIsCutAgain)
{
    char on_stack[64];
    std::vector<char> on_heap(64);
    const char* const texts[] = {"%d-%s", "%x-%s", "%s-%d", "%5d|%s", "%d-%s!", "%d", "%1$d", "100%", "%d-%s"};
    for (char* fmt : {on_stack, g_format_buffer, on_heap.data()})
        for (int round = 0; round < 2; ++round)
            for (const char* t : texts) {
                std::strcpy(fmt, t);
                if (std::strstr(t, "%s") == nullptr) {
                    same(fmt, 42);
                    continue;
                }
                if (std::strncmp(t, "%s", 2) == 0)
                    same(fmt, "left", 42);
                else
                    same(fmt, 42, "right");
            }
}

// More formats than the cache holds (it is dropped and refilled), each in
// its own buffer, every one used twice.
TEST(HostFormat, ManyFormatsEachKeepTheirOwnSteps)
{
    std::vector<std::string> fmts;
    for (int i = 0; i < 3000; ++i)
        fmts.push_back("item " + std::to_string(i) + (i % 3 == 0 ? ": %d" : i % 3 == 1 ? " %s %u" : " 0x%04x"));
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < fmts.size(); ++i) {
            const char* f = fmts[i].c_str();
            if (i % 3 == 0)
                same(f, int(i) - 1500);
            else if (i % 3 == 1)
                same(f, "name", unsigned(i));
            else
                same(f, unsigned(i));
        }
}

// Formats past what is cut into steps (long literals, many conversions,
// huge widths) are vsnprintf's, with the same results.
TEST(HostFormat, LongFormatsAndWideFields)
{
    std::string long_text(300, 'a');
    same((long_text + "%d").c_str(), 42);
    same(("%d" + long_text).c_str(), 42);
    std::string edge(255, 'b');
    same((edge + "%d").c_str(), 1);
    same((std::string(254, 'c') + "%d").c_str(), 1);
    same("%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    same("%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    same("%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17);
    same("%4096d|", 5);
    same("%4097d|", 5);
    same("%.4097d|", 5);
    same("%*d|", 5000, 5);
    same("%%%%%d%%", 9);
}

// The plain conversions written without the general path, at their limits.
TEST(HostFormat, PlainConversionsAtTheirLimits)
{
    const int ints[] = {0, 9, 10, 99, 100, 101, 999, 1000, 65535, 100000, 99999999, INT_MAX, INT_MIN, -1, -10, -100};
    for (int v : ints) {
        same("%d", v);
        same("%i", v);
        same("%u", unsigned(v));
        same("%x", unsigned(v));
        same("<%d|%u|%x>", v, unsigned(v), unsigned(v));
    }
    same("%s", "");
    same("%s%s%s", "a", "", "0123456789abcdefg");
    same("exactly sixteen!%s", "and more than sixteen bytes of text");
}

// Text for the tree: into the arena's free room when it fits, into a block
// of its own when it does not, and what vsnprintf writes for its formats.
char* in_arena(btd::Arena& a, size_t& len, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    char* s = btd::vformat_arena(a, fmt, ap, len);
    va_end(ap);
    return s;
}

TEST(HostFormat, ArenaTexts)
{
    btd::Arena a;
    a.set_block_size(64);
    std::string big(200, 'x');
    struct Case {
        const char* fmt;
        int number;
        const char* text;
        size_t want_len; // bytes before the first zero byte
        const char* want;
    };
    const Case cases[] = {
        {"%d: %s", 7, "short", 8, "7: short"},
        {"%d: %s", 7, big.c_str(), 203, nullptr},
        {"[%c]%s", 0, "after", 1, "["},
        {"%1$d %2$s", 3, "positional", 12, "3 positional"},
        {"plain", 0, "", 5, "plain"},
    };
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases) {
            size_t len = 99;
            char* s = std::strcmp(c.fmt, "plain") == 0 ? in_arena(a, len, "plain")
                                                       : in_arena(a, len, c.fmt, c.number, c.text);
            char want[512];
            int n = std::snprintf(want, sizeof want, c.fmt, c.number, c.text);
            ASSERT_GE(n, 0);
            EXPECT_EQ(std::memcmp(s, want, size_t(n) + 1), 0) << c.fmt;
            EXPECT_EQ(len, c.want_len) << c.fmt;
            if (c.want) {
                EXPECT_EQ(std::string(s, len), c.want);
            }
        }
    // Texts stay where they were put while more are made.
    size_t l1, l2;
    char* first = in_arena(a, l1, "%s", "one");
    char* second = in_arena(a, l2, "%s-%d", big.c_str(), 2);
    EXPECT_EQ(std::string(first, l1), "one");
    EXPECT_EQ(std::string(second, l2), big + "-2");
}

// Each thread keeps its own formats; results do not depend on the thread.
TEST(HostFormat, ThreadsFormatAtOnce)
{
    auto work = [](int seed, bool* ok) {
        *ok = true;
        for (int i = 0; i < 2000; ++i) {
            char got[64], want[64];
            btd::format(got, sizeof got, "%d:%s:%04x", seed + i, "t", unsigned(i));
            std::snprintf(want, sizeof want, "%d:%s:%04x", seed + i, "t", unsigned(i));
            if (std::strcmp(got, want) != 0)
                *ok = false;
        }
    };
    bool ok[4];
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(work, t * 100000, &ok[t]);
    for (auto& t : threads)
        t.join();
    for (bool b : ok)
        EXPECT_TRUE(b);
}

#pragma GCC diagnostic pop

} // namespace
