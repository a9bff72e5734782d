/*
 * The decoder interface: everything a decoder unit includes.  Packet
 * information, frame records, columns, named decoders, dissector tables,
 * init routines, per-frame data, data sources and the allocator.
 */
#ifndef BTD_HOST_PACKET_H
#define BTD_HOST_PACKET_H

#include "host/proto.h"
#include "host/tvbuff.h"
#include "host/types.h"

#include <cstdarg>
#include <cstring>

/* ---- frames ------------------------------------------------------------ */

struct btd_proto_data; /* host bookkeeping of per-frame data */

typedef struct _frame_data {
    guint32 num;       /* counts from 1 */
    guint32 pkt_len;   /* bytes on the wire */
    guint32 cap_len;   /* bytes captured */
    guint32 rel_secs;  /* time since the first frame of the file */
    guint32 rel_usecs;
    struct {
        unsigned int visited : 1; /* set once the frame has been through its first pass */
    } flags;
    struct btd_proto_data *pfd; /* per-frame data, host owned */
} frame_data;

/* ---- columns ----------------------------------------------------------- */

enum {
    COL_PROTOCOL = 30,
    COL_INFO = 31
};

/*
 * The members belong to the host; decoders use the calls below.  The
 * structure is visible so that the common writes can be inlined.
 */
#define BTD_COL_MAX 2048 /* bytes a column holds, its terminator included */
typedef struct _column_info {
    size_t len[2];        /* bytes of the protocol and info texts */
    const gchar *at[2];   /* each text: `text`, or a kept literal */
    gboolean kept[2];     /* whether `at` is a kept literal */
    gchar text[2][BTD_COL_MAX];
} column_info;

static inline int btd_col_index(gint col)
{
    return col == COL_PROTOCOL ? 0 : 1;
}

/* Non-zero when `col` can be written: the pass writes columns (`cinfo` is not null). */
static inline gboolean check_col(column_info *cinfo, gint col)
{
    return cinfo != NULL && (col == COL_PROTOCOL || col == COL_INFO);
}

/*
 * The host's column write: `len` bytes of `str` (which need no terminator)
 * replace the column's text (COL_REPLACE), are appended to it (COL_APPEND),
 * or become the column's text without a copy (COL_KEEP: `str` stays valid
 * while the frame is decoded and written, as a literal does).  Texts longer
 * than a column holds are cut.  The calls below measure a text once, at
 * compile time for a literal.
 */
enum { COL_REPLACE = 0, COL_APPEND = 1, COL_KEEP = 2 };
void col_write(column_info *cinfo, gint col, int how, const gchar *str, size_t len);

/* The host's side of col_set_str, for a text of `n` bytes. */
static inline void btd_col_keep(column_info *cinfo, gint col, const gchar *str, size_t n)
{
    if (n < BTD_COL_MAX) {
        cinfo->at[btd_col_index(col)] = str;
        cinfo->len[btd_col_index(col)] = n;
        cinfo->kept[btd_col_index(col)] = TRUE;
    } else {
        col_write(cinfo, col, COL_KEEP, str, n); /* cut to what the column holds */
    }
}
/* `str` is kept, not copied: a literal, or a text that lives as long as the frame. */
static inline void col_set_str(column_info *cinfo, gint col, const gchar *str)
{
    if (check_col(cinfo, col) && str)
        btd_col_keep(cinfo, col, str, strlen(str));
}
static inline void col_add_str(column_info *cinfo, gint col, const gchar *str)
{
    if (check_col(cinfo, col) && str) {
        size_t n = strlen(str);
        int i = btd_col_index(col);
        if (n < BTD_COL_MAX) {
            memmove(cinfo->text[i], str, n);
            cinfo->len[i] = n;
            cinfo->at[i] = cinfo->text[i];
            cinfo->kept[i] = FALSE;
        } else {
            col_write(cinfo, col, COL_REPLACE, str, n); /* cut to what the column holds */
        }
    }
}
static inline void col_append_str(column_info *cinfo, gint col, const gchar *str)
{
    if (check_col(cinfo, col) && str) {
        size_t n = strlen(str);
        int i = btd_col_index(col);
        if (!cinfo->kept[i] && cinfo->len[i] + n < BTD_COL_MAX) {
            memmove(cinfo->text[i] + cinfo->len[i], str, n);
            cinfo->len[i] += n;
        } else {
            col_write(cinfo, col, COL_APPEND, str, n); /* a kept text first copied, or a cut */
        }
    }
}
static inline void col_clear(column_info *cinfo, gint col)
{
    if (check_col(cinfo, col)) {
        cinfo->at[btd_col_index(col)] = cinfo->text[btd_col_index(col)];
        cinfo->len[btd_col_index(col)] = 0;
        cinfo->kept[btd_col_index(col)] = FALSE;
    }
}
void col_append_fstr(column_info *cinfo, gint col, const gchar *format, ...) BTD_PRINTF(3, 4);
void col_add_fstr(column_info *cinfo, gint col, const gchar *format, ...) BTD_PRINTF(3, 4);

/* ---- packet information ------------------------------------------------ */

typedef struct _address {
    int len;
    const guint8 *data; /* six zero bytes where the link type has no addresses */
} address;

struct btd_frame_context; /* host bookkeeping of the frame being decoded */

typedef struct _packet_info {
    column_info *cinfo; /* null on passes that write no columns */
    frame_data *fd;
    int p2p_dir;        /* 1 incoming, 0 outgoing */
    address dl_src;
    address dl_dst;
    struct btd_frame_context *ctx; /* host owned */
} packet_info;

/* ---- named decoders and tables ----------------------------------------- */

typedef void (*dissector_t)(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree);
typedef struct dissector_handle *dissector_handle_t;
typedef struct dissector_table *dissector_table_t;

void register_dissector(const char *name, dissector_t dissector, int proto);
dissector_handle_t find_dissector(const char *name);
dissector_handle_t create_dissector_handle(dissector_t dissector, int proto);
/* Calls the decoder; a null handle shows the bytes through the host's "data" decoder. */
void call_dissector(dissector_handle_t handle, tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree);

dissector_table_t register_dissector_table(const char *name, const char *ui_name, enum ftenum type, int base);
dissector_table_t find_dissector_table(const char *name);
void dissector_add(const char *name, guint32 key, dissector_handle_t handle);
/* Non-zero when a decoder is registered for `key` and was called. */
gboolean dissector_try_port(dissector_table_t table, guint32 key, tvbuff_t *tvb, packet_info *pinfo,
                            proto_tree *tree);

/* Called before every read of a capture. */
void register_init_routine(void (*func)(void));

/* ---- per-frame data and data sources ----------------------------------- */

void p_add_proto_data(frame_data *fd, int proto, void *data);
void *p_get_proto_data(frame_data *fd, int proto);
/*
 * `size` zeroed bytes owned by the host, attached to the frame under `proto`
 * as p_add_proto_data would, and released with the frame's record: when the
 * capture is closed, or at once after the frame when the reading keeps no
 * frame for a later pass.  Valid only during the current reading.
 */
void *p_alloc_proto_data(frame_data *fd, int proto, size_t size);
/*
 * `size` zeroed bytes owned by the host for as long as p_alloc_proto_data's,
 * attached under no protocol: the parts of a per-frame record that are
 * learnt while the frame is decoded (the record itself points to them).
 */
void *p_alloc_frame_memory(frame_data *fd, size_t size);

void add_new_data_source(packet_info *pinfo, tvbuff_t *tvb, const char *name);

/* ---- what a frame depends on -------------------------------------------
 *
 * State a decoder keeps across frames is named by the decoder's protocol
 * and a key of the decoder's own (a connection handle and direction, a
 * channel, a DLCI).  While the frame being decoded is on its first pass, a
 * decoder says where it reads such state and where it sets it; the host
 * keeps with each frame the earlier frames that set what it read, so that a
 * capture written of some frames can also hold the frames those need to
 * decode as they did.  Later passes, and readings in which nothing asks,
 * ignore the calls.
 */
/* The frame being decoded reads the state under (`proto`, `key`). */
void p_state_used(int proto, guint32 key);
/*
 * The frame being decoded sets the state under (`proto`, `key`): from now on
 * the state is learnt from this frame (and what it depends on) in place of
 * the frames before it.  A frame that only adds to the state says first that
 * it uses it.
 */
void p_state_learnt(int proto, guint32 key);

/* ---- values a decoder sets for the length of a call ---------------------
 *
 * A bounds failure ends the frame's decoding with a jump to the frame's
 * catch point: the decoders' calls it leaves do not return, and their C++
 * destructors do not run.  A variable that a decoder sets for the length of
 * a call and resets when the call returns (a nesting depth, a pointer to
 * what the call is about) is given to the host once, when the decoder
 * registers.  The host copies it when each reading begins, after the init
 * routines, and a bounds failure puts every such variable back to its copy
 * before the frame is ended: the next frame finds it as no frame had
 * changed it.  Between frames such a variable holds that value, as one set
 * only for the length of a call does.  An intact frame pays nothing for it.
 *
 * A decoder must not hold heap-owning C++ objects (std::string,
 * std::vector...) on the stack across calls that can fail: they would never
 * be destroyed.
 */
/*
 * At most this many variables are registered (today's decoders register
 * five: the ACL and L2CAP depths, L2CAP's channel, BNEP's level and AVCTP's
 * message).  One more, or one of a size other than 1 to 8 bytes, is refused
 * with a warning: FALSE.
 */
#define BTD_CALL_VALUES_MAX 16
/* Gives the host the `size` (1 to 8) bytes at `at`, to be put back after a bounds failure (once: again is TRUE). */
gboolean register_call_value(void *at, size_t size);

/* ---- text -------------------------------------------------------------- */

/*
 * As snprintf and vsnprintf (the same conversions, the same return value),
 * through the host's formatter, which writes the common conversions without
 * the C library's stream machinery.
 */
gint g_snprintf(gchar *str, size_t n, const gchar *format, ...) BTD_PRINTF(3, 4);
gint g_vsnprintf(gchar *str, size_t n, const gchar *format, va_list ap) BTD_PRINTF(3, 0);

/* ---- memory ------------------------------------------------------------ */

/* Never returns null: an allocation failure ends the process with a message. */
gpointer g_malloc(size_t size);
gpointer g_malloc0(size_t size);
void g_free(gpointer mem);

#endif
