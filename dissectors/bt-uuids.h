/*
 * Names of GATT services, characteristics and descriptors by UUID.  The
 * tables are generated (bt-uuids.cpp, made by tools/gen-bt-uuids.py from the
 * Bluetooth assigned numbers); texts are Latin-1, as every value-table text.
 */
#ifndef BT_UUIDS_H
#define BT_UUIDS_H

#include "host/proto.h"

#include <cstring>

/* A 128-bit UUID, most significant byte first (as it is written, not as ATT sends it). */
typedef struct _bt_uuid128_name {
    guint8 uuid[16];
    const char *name;
} bt_uuid128_name;

/* Ascending by value; the value table ends with a {0, NULL} row that the count leaves out. */
extern const value_string bt_uuid16_vals[];
extern const size_t bt_uuid16_count;
extern const bt_uuid128_name bt_uuid128_names[];
extern const size_t bt_uuid128_count;

/* The row of `value` in an ascending table of `count` rows; null when there is none. */
static inline const char *bt_sorted_name(const value_string *vs, size_t count, guint32 value)
{
    size_t lo = 0, hi = count;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (vs[mid].value < value)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < count && vs[lo].value == value ? vs[lo].strptr : NULL;
}

/* The name of a 16-bit service, characteristic or descriptor UUID; null when it has none. */
static inline const char *bt_uuid16_name(guint16 uuid)
{
    return bt_sorted_name(bt_uuid16_vals, bt_uuid16_count, uuid);
}

/* The name of a 128-bit UUID given most significant byte first; null when it has none. */
static inline const char *bt_uuid128_lookup(const guint8 uuid[16])
{
    size_t lo = 0, hi = bt_uuid128_count;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (memcmp(bt_uuid128_names[mid].uuid, uuid, 16) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < bt_uuid128_count && memcmp(bt_uuid128_names[lo].uuid, uuid, 16) == 0 ? bt_uuid128_names[lo].name
                                                                                     : NULL;
}


#endif
