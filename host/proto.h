/*
 * Protocols, fields and the protocol tree.
 *
 * Protocols and fields share one index space: a protocol id is the index of
 * a field of type FT_PROTOCOL.  Every tree call does nothing on a null tree
 * or item, but a call whose value is read from the packet checks its bytes
 * either way, so a frame gives the same result with and without a tree.
 */
#ifndef BTD_HOST_PROTO_H
#define BTD_HOST_PROTO_H

#include "host/tvbuff.h"

typedef struct _value_string {
    guint32 value;
    const gchar *strptr;
} value_string;

#define VALS(x) ((const void *)(x))

enum ftenum {
    FT_NONE,     /* a label, no value */
    FT_PROTOCOL, /* a protocol item */
    FT_BOOLEAN,
    FT_UINT8,
    FT_UINT16,
    FT_UINT24,
    FT_UINT32,
    FT_INT8,
    FT_INT16,
    FT_INT24,
    FT_INT32,
    FT_ETHER,    /* six bytes, shown as colon-separated pairs in buffer order */
    FT_BYTES,    /* raw bytes, shown as hexadecimal */
    FT_STRING,   /* text of the item's length */
    FT_STRINGZ,  /* text up to the first zero byte within the item */
    FT_BDADDR,   /* a Bluetooth device address: six bytes sent least significant first, shown and
                    compared most significant first (20:14:12:09:18:bd) */
    FT_NUM_TYPES
};

/* Display bases.  For FT_BOOLEAN the display member holds the bit width instead. */
enum {
    BASE_NONE = 0,
    BASE_DEC = 1,
    BASE_HEX = 2
};

typedef struct _header_field_info {
    const char *name;    /* label */
    const char *abbrev;  /* filter name */
    enum ftenum type;
    int display;
    const void *strings; /* value_string table or null */
    guint32 bitmask;
    const char *blurb;   /* description */
    /* filled by the host */
    int id;
    int parent;
} header_field_info;

#define HFILL -1, -1

typedef struct _hf_register_info {
    int *p_id;
    header_field_info hfinfo;
} hf_register_info;

typedef struct proto_node proto_node;
typedef proto_node proto_tree;
typedef proto_node proto_item;

/* Registration */
int proto_register_protocol(const char *name, const char *short_name, const char *filter_name);
void proto_register_field_array(int proto, hf_register_info *hf, int count);
void proto_register_subtree_array(gint *const *indices, int count);

/* Tree */

/* The number of registered fields, protocols included (kept by the host). */
extern int btd_field_count;
/* Whether `hfindex` is a registered field: the host raises for one that is not. */
static inline int btd_field_known(int hfindex)
{
    return (unsigned)hfindex < (unsigned)btd_field_count;
}

/* The host's side of proto_tree_add_item. */
proto_item *btd_tree_add_item(proto_tree *tree, int hfindex, tvbuff_t *tvb, gint start, gint length,
                              gboolean little_endian);

/*
 * Without a tree, an item of a registered field whose bytes are all captured
 * has nothing to do, whatever the field's type: that most common call is
 * answered here.  A tree, an unknown field or bytes that are not all there
 * go to the host, which raises the bounds failure for a value read past
 * the end (a label is cut instead).
 */
static inline proto_item *proto_tree_add_item(proto_tree *tree, int hfindex, tvbuff_t *tvb, gint start,
                                              gint length, gboolean little_endian)
{
    if (!tree && btd_field_known(hfindex) && start >= 0 && start <= tvb->length &&
        (length == -1 || (length >= 0 && length <= tvb->length - start)))
        return NULL;
    return btd_tree_add_item(tree, hfindex, tvb, start, length, little_endian);
}
/* The host's side of proto_tree_add_text. */
proto_item *btd_tree_add_text(proto_tree *tree, tvbuff_t *tvb, gint start, gint length, const char *format, ...)
    BTD_PRINTF(5, 6);
#if defined(__GNUC__) && !defined(__clang__)
/*
 * Without a tree there is no text item: answered here, so that the call
 * costs the test and not the setting up of a variable argument list.  The
 * arguments go on to the host as they came (GCC's argument pack).
 */
__attribute__((always_inline)) static inline proto_item *proto_tree_add_text(proto_tree *tree, tvbuff_t *tvb,
                                                                             gint start, gint length,
                                                                             const char *format, ...)
    BTD_PRINTF(5, 6);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral" /* checked at the call, by the declaration above */
__attribute__((always_inline)) static inline proto_item *proto_tree_add_text(proto_tree *tree, tvbuff_t *tvb,
                                                                             gint start, gint length,
                                                                             const char *format, ...)
{
    return tree ? btd_tree_add_text(tree, tvb, start, length, format, __builtin_va_arg_pack()) : NULL;
}
#pragma GCC diagnostic pop
#else
#define proto_tree_add_text btd_tree_add_text
#endif
/* The host's side of proto_tree_add_none_format and proto_tree_add_uint. */
proto_item *btd_tree_add_none_format(proto_tree *tree, int hfindex, tvbuff_t *tvb, gint start, gint length,
                                     const char *format, ...) BTD_PRINTF(6, 7);
proto_item *btd_tree_add_uint(proto_tree *tree, int hfindex, tvbuff_t *tvb, gint start, gint length, guint32 value);
#if defined(__GNUC__) && !defined(__clang__)
/* Without a tree, a registered field makes no item: answered here. */
__attribute__((always_inline)) static inline proto_item *proto_tree_add_none_format(proto_tree *tree, int hfindex,
                                                                                    tvbuff_t *tvb, gint start,
                                                                                    gint length,
                                                                                    const char *format, ...)
    BTD_PRINTF(6, 7);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
__attribute__((always_inline)) static inline proto_item *proto_tree_add_none_format(proto_tree *tree, int hfindex,
                                                                                    tvbuff_t *tvb, gint start,
                                                                                    gint length,
                                                                                    const char *format, ...)
{
    if (!tree && btd_field_known(hfindex))
        return NULL;
    return btd_tree_add_none_format(tree, hfindex, tvb, start, length, format, __builtin_va_arg_pack());
}
#pragma GCC diagnostic pop
#else
#define proto_tree_add_none_format btd_tree_add_none_format
#endif
static inline proto_item *proto_tree_add_uint(proto_tree *tree, int hfindex, tvbuff_t *tvb, gint start, gint length,
                                              guint32 value)
{
    if (!tree && btd_field_known(hfindex))
        return NULL;
    return btd_tree_add_uint(tree, hfindex, tvb, start, length, value);
}
proto_item *proto_tree_add_bytes(proto_tree *tree, int hfindex, tvbuff_t *tvb, gint start, gint length,
                                 const guint8 *start_ptr);
/* The host's side of proto_item_add_subtree. */
proto_tree *btd_item_add_subtree(proto_item *item, gint ett);
/* Without a tree every item is null, and so is its subtree: answered here. */
static inline proto_tree *proto_item_add_subtree(proto_item *item, gint ett)
{
    return item ? btd_item_add_subtree(item, ett) : NULL;
}
/* The host's side of proto_item_append_text. */
void btd_item_append_text(proto_item *item, const char *format, ...) BTD_PRINTF(2, 3);
#if defined(__GNUC__) && !defined(__clang__)
/* Without a tree every item is null: answered here, as for the text items. */
__attribute__((always_inline)) static inline void proto_item_append_text(proto_item *item, const char *format, ...)
    BTD_PRINTF(2, 3);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
__attribute__((always_inline)) static inline void proto_item_append_text(proto_item *item, const char *format, ...)
{
    if (item)
        btd_item_append_text(item, format, __builtin_va_arg_pack());
}
#pragma GCC diagnostic pop
#else
#define proto_item_append_text btd_item_append_text
#endif
void proto_item_set_len(proto_item *item, gint length);

/* Texts: rotating static buffers, valid for the current item. */
const gchar *val_to_str(guint32 val, const value_string *vs, const char *fmt);
const gchar *ether_to_str(const guint8 *ad);

/* Names of Ethernet types (IPv4, ARP, IPv6, 802.1Q, ...). */
extern const value_string etype_vals[];

#endif
