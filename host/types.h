/* Integer and pointer names used throughout the decoder interface. */
#ifndef BTD_HOST_TYPES_H
#define BTD_HOST_TYPES_H

#include <cstddef>
#include <cstdint>

typedef uint8_t guint8;
typedef int8_t gint8;
typedef uint16_t guint16;
typedef int16_t gint16;
typedef uint32_t guint32;
typedef int32_t gint32;
typedef uint64_t guint64;
typedef int64_t gint64;
typedef int gint;
typedef unsigned int guint;
typedef int gboolean;
typedef char gchar;
typedef unsigned char guchar;
typedef void *gpointer;
typedef const void *gconstpointer;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define array_length(x) (sizeof(x) / sizeof((x)[0]))

/* printf-style checking for the formatting entry points */
#if defined(__GNUC__)
#define BTD_PRINTF(fmt_idx, arg_idx) __attribute__((format(printf, fmt_idx, arg_idx)))
#else
#define BTD_PRINTF(fmt_idx, arg_idx)
#endif

#endif
