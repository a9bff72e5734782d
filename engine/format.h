// printf-style formatting for the host's formatting entry points (tree
// texts, appended texts, columns, value-table fallbacks).  It writes what
// vsnprintf writes, but the conversions decoders use on every frame (%s,
// %d, %u, %x, %c, with flags, width and precision) are done here without
// the stdio machinery, from a parse of the format kept per thread; the
// floating-point conversions other than the usual "%.Nf" go to snprintf one
// conversion at a time, and formats that are long (over 255 characters, or
// over 15 conversions counting "%%") or use anything else (%n, %m, wide
// characters, positional arguments) go to vsnprintf whole.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace btd {

// As vsnprintf: at most `cap` - 1 characters and a terminating zero (when
// `cap` > 0); returns the length the whole text has, or -1.
int vformat(char* buf, size_t cap, const char* fmt, va_list ap);
int format(char* buf, size_t cap, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

class Arena;
// The text in `a`, with its terminating zero; `len`: its bytes before the
// first zero byte (a %c of 0 ends it early).  A text that cannot be
// formatted (vsnprintf fails) is empty.
char* vformat_arena(Arena& a, const char* fmt, va_list ap, size_t& len);

// Formats are kept by the address of their text.  A text in a read-only
// segment of a loaded object cannot change while the object stays loaded,
// so its kept parse is used without comparing the text again; call this
// after unloading an object (every thread then compares again).
void formats_unloaded();

} // namespace btd
