// The protocol and info columns.  Texts longer than a column holds are cut.
#include "engine/context.h"
#include "engine/format.h"

#include <cstdio>
#include <cstring>

namespace {

int column_index(gint col)
{
    if (col == COL_PROTOCOL)
        return 0;
    if (col == COL_INFO)
        return 1;
    return -1;
}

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

void put(column_info* c, int i, size_t at, const char* s)
{
    size_t room = column_info::kMax - 1 - at;
    size_t n = fit(s, std::strlen(s), room);
    char* d = c->text[i] + at;
    if (n > 16 || (s < d + n && d < s + n)) // long, or overlapping its own column
        std::memmove(d, s, n);
    else
        for (size_t k = 0; k < n; ++k)
            d[k] = s[k];
    c->len[i] = at + n;
    c->text[i][c->len[i]] = '\0';
}

} // namespace

gboolean check_col(column_info* cinfo, gint col)
{
    return cinfo && cinfo->writable && column_index(col) >= 0;
}

void col_set_str(column_info* cinfo, gint col, const gchar* str)
{
    col_add_str(cinfo, col, str);
}

void col_add_str(column_info* cinfo, gint col, const gchar* str)
{
    if (!check_col(cinfo, col) || !str)
        return;
    put(cinfo, column_index(col), 0, str);
}

void col_append_str(column_info* cinfo, gint col, const gchar* str)
{
    if (!check_col(cinfo, col) || !str)
        return;
    int i = column_index(col);
    put(cinfo, i, cinfo->len[i], str);
}

static void col_vformat(column_info* cinfo, gint col, bool append, const gchar* format, va_list ap)
{
    int i = column_index(col);
    size_t at = append ? cinfo->len[i] : 0;
    char buf[column_info::kMax];
    btd::vformat(buf, sizeof buf, format, ap);
    put(cinfo, i, at, buf);
}

void col_append_fstr(column_info* cinfo, gint col, const gchar* format, ...)
{
    if (!check_col(cinfo, col))
        return;
    va_list ap;
    va_start(ap, format);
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

void col_clear(column_info* cinfo, gint col)
{
    if (!check_col(cinfo, col))
        return;
    int i = column_index(col);
    cinfo->len[i] = 0;
    cinfo->text[i][0] = '\0';
}
