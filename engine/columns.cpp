// The protocol and info columns.  Texts longer than a column holds are cut.
// A pass that writes no columns gives decoders a null column_info, which
// every column call checks first.
#include "engine/context.h"
#include "engine/format.h"

#include <cstring>

namespace {

// Cuts at the capacity without splitting a UTF-8 sequence.
size_t fit(const char* s, size_t n, size_t room)
{
    if (n <= room)
        return n;
    size_t k = room;
    while (k > 0 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80)
        --k;
    return k;
}

// The bytes of the first `n` of `s` that end on a whole UTF-8 sequence: a
// text that formatting cut at the end of its buffer may end inside one.
size_t whole_sequences(const char* s, size_t n)
{
    size_t lead = n;
    while (lead > 0 && (static_cast<unsigned char>(s[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return n;
    unsigned char c = static_cast<unsigned char>(s[lead - 1]);
    size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return n - (lead - 1) < need ? lead - 1 : n;
}

// Writes `n` bytes of `s` at `at` in the column's own text.
void put(column_info* c, int i, size_t at, const char* s, size_t n)
{
    n = fit(s, n, btd::kColumnMax - 1 - at);
    char* d = c->text[i] + at;
    if (s < d + n && d < s + n) // overlapping its own column
        std::memmove(d, s, n);
    else
        std::memcpy(d, s, n);
    c->len[i] = at + n;
}

// The column's text in its own buffer, so that more can follow it.
void own(column_info* c, int i)
{
    if (c->kept[i]) {
        std::memcpy(c->text[i], c->at[i], c->len[i]);
        c->at[i] = c->text[i];
        c->kept[i] = FALSE;
    }
}

} // namespace

void col_write(column_info* cinfo, gint col, int how, const gchar* str, size_t len)
{
    if (!check_col(cinfo, col) || !str)
        return;
    int i = btd_col_index(col);
    switch (how) {
    case COL_KEEP:
        cinfo->at[i] = str;
        cinfo->kept[i] = TRUE;
        cinfo->len[i] = fit(str, len, btd::kColumnMax - 1);
        return;
    case COL_APPEND:
        own(cinfo, i);
        put(cinfo, i, cinfo->len[i], str, len);
        return;
    default:
        put(cinfo, i, 0, str, len);
        cinfo->at[i] = cinfo->text[i];
        cinfo->kept[i] = FALSE;
        return;
    }
}

static void col_vformat(column_info* cinfo, gint col, bool append, const gchar* format, va_list ap)
{
    int i = btd_col_index(col);
    if (append)
        own(cinfo, i);
    size_t at = append ? cinfo->len[i] : 0;
    char buf[btd::kColumnMax];
    int n = btd::vformat(buf, sizeof buf, format, ap);
    if (n < 0)
        n = 0;
    // A text is what precedes its first zero byte (a %c of 0 ends it).
    size_t k = strnlen(buf, size_t(n) < sizeof buf ? size_t(n) : sizeof buf - 1);
    if (size_t(n) >= sizeof buf)
        k = whole_sequences(buf, k); // cut by the buffer
    put(cinfo, i, at, buf, k);
    cinfo->at[i] = cinfo->text[i];
    cinfo->kept[i] = FALSE;
}

// Appends the whole of `s` when it fits in the column (what formatting
// "%s" of it would write); false, with nothing written, when it does not.
static bool append_whole(column_info* cinfo, gint col, const char* s)
{
    size_t n = std::strlen(s);
    if (cinfo->len[btd_col_index(col)] + n >= btd::kColumnMax)
        return false;
    col_write(cinfo, col, COL_APPEND, s, n);
    return true;
}

void col_append_fstr(column_info* cinfo, gint col, const gchar* format, ...)
{
    if (!check_col(cinfo, col))
        return;
    va_list ap;
    va_start(ap, format);
    // A name appended with "%s" is copied rather than formatted.
    if (format[0] == '%' && format[1] == 's' && format[2] == '\0') {
        va_list probe;
        va_copy(probe, ap);
        const char* s = va_arg(probe, const char*);
        va_end(probe);
        if (s && append_whole(cinfo, col, s)) {
            va_end(ap);
            return;
        }
    }
    col_vformat(cinfo, col, true, format, ap);
    va_end(ap);
}

void col_add_fstr(column_info* cinfo, gint col, const gchar* format, ...)
{
    if (!check_col(cinfo, col))
        return;
    va_list ap;
    va_start(ap, format);
    col_vformat(cinfo, col, false, format, ap);
    va_end(ap);
}
