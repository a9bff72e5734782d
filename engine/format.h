// printf-style formatting for the host's formatting entry points (tree
// texts, appended texts, columns, value-table fallbacks).  It writes what
// vsnprintf writes, but the conversions decoders use on every frame (%s,
// %d, %u, %x, %c, with flags, width and precision) are done here without
// the stdio machinery; anything else is handed to snprintf one conversion
// at a time.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace btd {

// As vsnprintf: at most `cap` - 1 characters and a terminating zero (when
// `cap` > 0); returns the length the whole text has, or -1.
int vformat(char* buf, size_t cap, const char* fmt, va_list ap);
int format(char* buf, size_t cap, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

} // namespace btd
