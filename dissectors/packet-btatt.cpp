/*
 * Bluetooth ATT: one PDU per L2CAP frame, an opcode (bits 5 to 0 the method,
 * bit 6 the command flag, bit 7 the authentication signature flag) and its
 * parameters, little-endian.  Carried on the LE fixed channel 0x0004, on
 * PSM 0x001F (BR/EDR) and PSM 0x0027 (enhanced ATT).
 *
 * GATT gives the handles meaning: what service discovery shows (Read By
 * Group Type responses: services and their handle ranges; Read By Type
 * responses to the Characteristic type: characteristic value handles and
 * their UUIDs; Find Information responses: descriptors) is learnt per
 * connection and serving side on the first pass, and every handle a frame
 * shows is named from it then; the names are kept with the frame.  A
 * response is matched to the request before it on the same connection, so
 * that a Read Response is decoded by the type of the handle read.
 */
#include "packet-btatt.h"
#include "packet-bthci.h"

#include "bt-uuids.h"
#include "btad-appearance.h"
#include "packet-btl2cap.h"

#include <cstdarg>
#include <cstring>

/* ---- protocol, fields and subtrees ---- */

static int proto_btatt = -1;
static int hf_btatt_opcode = -1;
static int hf_btatt_opcode_method = -1;
static int hf_btatt_opcode_command = -1;
static int hf_btatt_opcode_auth = -1;
static int hf_btatt_handle = -1;
static int hf_btatt_starting_handle = -1;
static int hf_btatt_ending_handle = -1;
static int hf_btatt_group_end_handle = -1;
static int hf_btatt_uuid16 = -1;
static int hf_btatt_uuid128 = -1;
static int hf_btatt_req_opcode = -1;
static int hf_btatt_error_code = -1;
static int hf_btatt_client_rx_mtu = -1;
static int hf_btatt_server_rx_mtu = -1;
static int hf_btatt_uuid_format = -1;
static int hf_btatt_length = -1;
static int hf_btatt_value_length = -1;
static int hf_btatt_offset = -1;
static int hf_btatt_flags = -1;
static int hf_btatt_value = -1;
static int hf_btatt_sign_counter = -1;
static int hf_btatt_signature = -1;
static int hf_btatt_information_data = -1;
static int hf_btatt_handles_info = -1;
static int hf_btatt_attribute_data = -1;
static int hf_btatt_handle_value = -1;
static int hf_btatt_unexpected = -1;
static int hf_btatt_char_properties = -1;
static int hf_btatt_char_prop_broadcast = -1;
static int hf_btatt_char_prop_read = -1;
static int hf_btatt_char_prop_write_cmd = -1;
static int hf_btatt_char_prop_write = -1;
static int hf_btatt_char_prop_notify = -1;
static int hf_btatt_char_prop_indicate = -1;
static int hf_btatt_char_prop_signed = -1;
static int hf_btatt_char_prop_extended = -1;
static int hf_btatt_char_value_handle = -1;
static int hf_btatt_included_handle = -1;
static int hf_btatt_ccc = -1;
static int hf_btatt_ccc_notification = -1;
static int hf_btatt_ccc_indication = -1;
static int hf_btatt_device_name = -1;
static int hf_btatt_string = -1;
static int hf_btatt_appearance = -1;
static int hf_btatt_battery_level = -1;
static int hf_btatt_pnp_source = -1;
static int hf_btatt_pnp_vendor = -1;
static int hf_btatt_pnp_product = -1;
static int hf_btatt_pnp_version = -1;
static int hf_btatt_changed_start = -1;
static int hf_btatt_changed_end = -1;

static gint ett_btatt = -1;
static gint ett_btatt_opcode = -1;
static gint ett_btatt_element = -1;
static gint ett_btatt_value = -1;

/* ---- value tables ---- */

static const value_string opcode_vals[] = {
    {0x01, "Error Response"},
    {0x02, "Exchange MTU Request"},
    {0x03, "Exchange MTU Response"},
    {0x04, "Find Information Request"},
    {0x05, "Find Information Response"},
    {0x06, "Find By Type Value Request"},
    {0x07, "Find By Type Value Response"},
    {0x08, "Read By Type Request"},
    {0x09, "Read By Type Response"},
    {0x0A, "Read Request"},
    {0x0B, "Read Response"},
    {0x0C, "Read Blob Request"},
    {0x0D, "Read Blob Response"},
    {0x0E, "Read Multiple Request"},
    {0x0F, "Read Multiple Response"},
    {0x10, "Read By Group Type Request"},
    {0x11, "Read By Group Type Response"},
    {0x12, "Write Request"},
    {0x13, "Write Response"},
    {0x16, "Prepare Write Request"},
    {0x17, "Prepare Write Response"},
    {0x18, "Execute Write Request"},
    {0x19, "Execute Write Response"},
    {0x1B, "Handle Value Notification"},
    {0x1D, "Handle Value Indication"},
    {0x1E, "Handle Value Confirmation"},
    {0x20, "Read Multiple Variable Request"},
    {0x21, "Read Multiple Variable Response"},
    {0x23, "Multiple Handle Value Notification"},
    {0x52, "Write Command"},
    {0xD2, "Signed Write Command"},
    {0, NULL},
};

#define APPLICATION_ERROR(code) {code, "Application Error"}

static const value_string error_vals[] = {
    {0x01, "Invalid Handle"},
    {0x02, "Read Not Permitted"},
    {0x03, "Write Not Permitted"},
    {0x04, "Invalid PDU"},
    {0x05, "Insufficient Authentication"},
    {0x06, "Request Not Supported"},
    {0x07, "Invalid Offset"},
    {0x08, "Insufficient Authorization"},
    {0x09, "Prepare Queue Full"},
    {0x0A, "Attribute Not Found"},
    {0x0B, "Attribute Not Long"},
    {0x0C, "Encryption Key Size Too Short"},
    {0x0D, "Invalid Attribute Value Length"},
    {0x0E, "Unlikely Error"},
    {0x0F, "Insufficient Encryption"},
    {0x10, "Unsupported Group Type"},
    {0x11, "Insufficient Resources"},
    {0x12, "Database Out Of Sync"},
    {0x13, "Value Not Allowed"},
    APPLICATION_ERROR(0x80), APPLICATION_ERROR(0x81), APPLICATION_ERROR(0x82), APPLICATION_ERROR(0x83),
    APPLICATION_ERROR(0x84), APPLICATION_ERROR(0x85), APPLICATION_ERROR(0x86), APPLICATION_ERROR(0x87),
    APPLICATION_ERROR(0x88), APPLICATION_ERROR(0x89), APPLICATION_ERROR(0x8A), APPLICATION_ERROR(0x8B),
    APPLICATION_ERROR(0x8C), APPLICATION_ERROR(0x8D), APPLICATION_ERROR(0x8E), APPLICATION_ERROR(0x8F),
    APPLICATION_ERROR(0x90), APPLICATION_ERROR(0x91), APPLICATION_ERROR(0x92), APPLICATION_ERROR(0x93),
    APPLICATION_ERROR(0x94), APPLICATION_ERROR(0x95), APPLICATION_ERROR(0x96), APPLICATION_ERROR(0x97),
    APPLICATION_ERROR(0x98), APPLICATION_ERROR(0x99), APPLICATION_ERROR(0x9A), APPLICATION_ERROR(0x9B),
    APPLICATION_ERROR(0x9C), APPLICATION_ERROR(0x9D), APPLICATION_ERROR(0x9E), APPLICATION_ERROR(0x9F),
    {0xFC, "Write Request Rejected"},
    {0xFD, "Client Characteristic Configuration Descriptor Improperly Configured"},
    {0xFE, "Procedure Already in Progress"},
    {0xFF, "Out of Range"},
    {0, NULL},
};

static const value_string uuid_format_vals[] = {
    {0x01, "16-bit UUIDs"},
    {0x02, "128-bit UUIDs"},
    {0, NULL},
};

static const value_string execute_flags_vals[] = {
    {0x00, "Cancel all prepared writes"},
    {0x01, "Immediately write all pending prepared values"},
    {0, NULL},
};

static const value_string pnp_source_vals[] = {
    {0x01, "Bluetooth SIG"},
    {0x02, "USB Implementer's Forum"},
    {0, NULL},
};

/* GATT types the decoder gives a meaning */
enum {
    UUID_PRIMARY_SERVICE = 0x2800,
    UUID_SECONDARY_SERVICE = 0x2801,
    UUID_INCLUDE = 0x2802,
    UUID_CHARACTERISTIC = 0x2803,
    UUID_USER_DESCRIPTION = 0x2901,
    UUID_CCC = 0x2902,
    UUID_DEVICE_NAME = 0x2A00,
    UUID_APPEARANCE = 0x2A01,
    UUID_SERVICE_CHANGED = 0x2A05,
    UUID_BATTERY_LEVEL = 0x2A19,
    UUID_PNP_ID = 0x2A50,
};

/* Characteristics whose value is a UTF-8 string, besides the Device Name. */
static const guint16 string_uuids[] = {
    UUID_USER_DESCRIPTION,
    0x2A24, /* Model Number String */
    0x2A25, /* Serial Number String */
    0x2A26, /* Firmware Revision String */
    0x2A27, /* Hardware Revision String */
    0x2A28, /* Software Revision String */
    0x2A29, /* Manufacturer Name String */
    0x2A87, /* Email Address */
    0x2A8A, /* First Name */
    0x2A90, /* Last Name */
    0x2AB5, /* Location Name */
};

/* ---- UUIDs ---- */

/* A UUID as learnt: 16-bit (every UUID on the Bluetooth base) or 128-bit, most significant byte first. */
typedef struct _att_uuid {
    guint8 size; /* 0 none, 2 or 16 */
    guint16 u16;
    guint8 u128[16];
} att_uuid;

static const guint8 bluetooth_base[16] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                          0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};

/* The UUID of `len` bytes at `off` (2 or 16; anything else is no UUID). */
static att_uuid read_uuid(tvbuff_t *tvb, gint off, gint len)
{
    att_uuid u;
    memset(&u, 0, sizeof u);
    if (len == 2) {
        u.size = 2;
        u.u16 = tvb_get_letohs(tvb, off);
    } else if (len == 16) {
        const guint8 *p = tvb_get_ptr(tvb, off, 16);
        for (int i = 0; i < 16; i++)
            u.u128[i] = p[15 - i];
        if (u.u128[0] == 0 && u.u128[1] == 0 && memcmp(u.u128 + 4, bluetooth_base + 4, 12) == 0) {
            u.size = 2;
            u.u16 = (guint16)(u.u128[2] << 8 | u.u128[3]);
        } else {
            u.size = 16;
        }
    }
    return u;
}

static gboolean uuid_is(const att_uuid *u, guint16 v)
{
    return u->size == 2 && u->u16 == v;
}

static gboolean uuid_equal(const att_uuid *a, const att_uuid *b)
{
    if (a->size != b->size)
        return FALSE;
    return a->size == 2 ? a->u16 == b->u16 : memcmp(a->u128, b->u128, 16) == 0;
}

static const char *uuid_name(const att_uuid *u)
{
    if (u->size == 2)
        return bt_uuid16_name(u->u16);
    if (u->size == 16)
        return bt_uuid128_lookup(u->u128);
    return NULL;
}

/* The UUID's name, or its number when it has none; `buf` holds at least 40 bytes. */
static const char *uuid_text(const att_uuid *u, char *buf, size_t size)
{
    const char *name = uuid_name(u);
    if (name)
        return name;
    if (u->size == 2) {
        g_snprintf(buf, size, "0x%04x", u->u16);
    } else {
        const guint8 *b = u->u128;
        g_snprintf(buf, size, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                   b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    }
    return buf;
}

/* ---- the GATT database of a connection ---- */

typedef struct _att_service {
    guint16 start;
    guint16 end;
    att_uuid uuid;
} att_service;

typedef struct _att_characteristic {
    guint16 decl;  /* handle of the declaration */
    guint16 value; /* handle of the value */
    att_uuid uuid;
} att_characteristic;

typedef struct _att_attribute {
    guint16 handle;
    att_uuid type;
} att_attribute;

/* The client's request that waits for its response. */
typedef struct _att_request {
    guint8 opcode; /* 0: none */
    guint16 handle;
    att_uuid type;  /* Read By Type, Read By Group Type, Find By Type Value: the type asked for */
    att_uuid value; /* Find By Type Value of a service type: the service's UUID */
    guint8 n_handles; /* Read Multiple Variable: the handles asked for (the first ATT_FRAME_HANDLES) */
    guint16 handles[ATT_FRAME_HANDLES];
} att_request;

/* What one connection's serving side is known to hold. */
typedef struct _att_database {
    gboolean used;
    guint16 chandle;
    guint8 remote_serves; /* 1: the remote device (incoming frames' sender) is the server */
    guint16 n_services, n_chars, n_attrs;
    att_service services[ATT_MAX_SERVICES];
    att_characteristic chars[ATT_MAX_CHARACTERISTICS];
    att_attribute attrs[ATT_MAX_ATTRIBUTES];
    /* The request waiting on each bearer: a bearer is named by the client's CID of its channel */
    guint16 bearer[ATT_MAX_BEARERS];
    att_request pending[ATT_MAX_BEARERS];
    guint8 next_bearer; /* the slot a further bearer takes */
} att_database;

static att_database databases[ATT_MAX_DATABASES];

static void att_init(void)
{
    for (att_database &db : databases)
        db.used = FALSE;
}

static void clear_database(att_database *db)
{
    db->n_services = db->n_chars = db->n_attrs = 0;
}

/* The database of a connection and serving side; a new one while there is room (ATT_MAX_DATABASES), else null. */
static att_database *find_database(guint16 chandle, guint8 remote_serves)
{
    att_database *free_slot = NULL;
    for (att_database &db : databases) {
        if (db.used && db.chandle == chandle && db.remote_serves == remote_serves)
            return &db;
        if (!db.used && !free_slot)
            free_slot = &db;
    }
    if (!free_slot)
        return NULL;
    memset(free_slot, 0, sizeof *free_slot);
    free_slot->used = TRUE;
    free_slot->chandle = chandle;
    free_slot->remote_serves = remote_serves;
    return free_slot;
}

/* Learning: an entry of the same handle is replaced; one that does not fit is dropped (the limits above). */
static void learn_service(att_database *db, guint16 start, guint16 end, const att_uuid *uuid)
{
    for (att_service &s : db->services) {
        if (&s - db->services >= db->n_services)
            break;
        if (s.start == start) {
            s.end = end;
            s.uuid = *uuid;
            return;
        }
    }
    if (db->n_services < ATT_MAX_SERVICES)
        db->services[db->n_services++] = {start, end, *uuid};
}

static void learn_characteristic(att_database *db, guint16 decl, guint16 value, const att_uuid *uuid)
{
    for (guint16 i = 0; i < db->n_chars; i++) {
        if (db->chars[i].decl == decl) {
            db->chars[i].value = value;
            db->chars[i].uuid = *uuid;
            return;
        }
    }
    if (db->n_chars < ATT_MAX_CHARACTERISTICS)
        db->chars[db->n_chars++] = {decl, value, *uuid};
}

static void learn_attribute(att_database *db, guint16 handle, const att_uuid *type)
{
    for (guint16 i = 0; i < db->n_attrs; i++) {
        if (db->attrs[i].handle == handle) {
            db->attrs[i].type = *type;
            return;
        }
    }
    if (db->n_attrs < ATT_MAX_ATTRIBUTES)
        db->attrs[db->n_attrs++] = {handle, *type};
}

/* What a handle is: the service it lies in, the characteristic it belongs to, and its own type. */
typedef struct _att_handle_names {
    guint16 handle;
    att_uuid service;
    att_uuid characteristic;
    att_uuid type; /* none for a characteristic's value: its type is the characteristic's UUID */
} att_handle_names;

/* The known service whose range holds `handle`; null when none does. */
static const att_service *service_of(const att_database *db, guint16 handle)
{
    const att_service *found = NULL;
    for (guint16 i = 0; i < db->n_services; i++) {
        const att_service &s = db->services[i];
        if (s.start <= handle && handle <= s.end && (!found || s.start > found->start))
            found = &s;
    }
    return found;
}

/*
 * A handle belongs to the characteristic declared last before it within
 * the same service (or, outside every known service, outside them too);
 * a characteristic's value handle belongs to it even where a device put it
 * outside its service's range.
 */
static void resolve_handle(const att_database *db, guint16 handle, att_handle_names *out)
{
    memset(out, 0, sizeof *out);
    out->handle = handle;
    const att_service *service = service_of(db, handle);
    if (service) {
        out->service = service->uuid;
        if (service->start == handle)
            out->type.size = 2, out->type.u16 = UUID_PRIMARY_SERVICE;
    }
    const att_characteristic *best = NULL;
    for (guint16 i = 0; i < db->n_chars; i++) {
        const att_characteristic &c = db->chars[i];
        if (c.decl > handle || (best && c.decl <= best->decl))
            continue;
        if (service_of(db, c.decl) == service)
            best = &c;
    }
    /* a characteristic's value handle is its own, wherever its device placed it */
    for (guint16 i = 0; i < db->n_chars; i++) {
        if (db->chars[i].value == handle && (!best || best->value != handle)) {
            best = &db->chars[i];
            const att_service *home = service_of(db, best->decl);
            if (home && !service)
                out->service = home->uuid;
            break;
        }
    }
    if (best && (best->decl == handle || best->value <= handle)) {
        out->characteristic = best->uuid;
        if (best->decl == handle)
            out->type.size = 2, out->type.u16 = UUID_CHARACTERISTIC;
        else if (best->value == handle)
            out->type.size = 0;
    }
    for (guint16 i = 0; i < db->n_attrs; i++) {
        if (db->attrs[i].handle == handle) {
            /* a value handle's type is the characteristic's UUID already */
            if (!(best && best->value == handle && uuid_equal(&db->attrs[i].type, &best->uuid)))
                out->type = db->attrs[i].type;
            break;
        }
    }
}

/* The type of the attribute at a handle: its own, or for a characteristic's value the characteristic's UUID. */
static const att_uuid *handle_type(const att_handle_names *n)
{
    if (!n)
        return NULL;
    if (n->type.size)
        return &n->type;
    return n->characteristic.size ? &n->characteristic : NULL;
}

/* "Heart Rate: Heart Rate Measurement: Client Characteristic Configuration"; empty when nothing is known. */
static void names_text(const att_handle_names *n, char *buf, size_t size)
{
    char num[3][40];
    const att_uuid *parts[3] = {&n->service, &n->characteristic, &n->type};
    size_t used = 0;
    buf[0] = '\0';
    for (int i = 0; i < 3; i++) {
        if (!parts[i]->size || used >= size)
            continue;
        used += g_snprintf(buf + used, size - used, "%s%s", used ? ": " : "", uuid_text(parts[i], num[i], 40));
    }
}

/* ---- what the first pass found, kept with the frame ---- */

typedef struct _att_frame_record {
    att_request request;     /* the request a response answers (opcode 0: not known) */
    guint8 n_names;
    att_handle_names *names; /* ATT_FRAME_HANDLES entries in per-frame memory, or null */
} att_frame_record;

/* The state of one frame's decoding. */
typedef struct _att_frame {
    tvbuff_t *tvb;
    packet_info *pinfo;
    att_database *db;      /* first pass: the serving side's database (null when none fits); later: null */
    guint16 bearer;        /* first pass: the client's CID of the frame's channel (0: not known) */
    att_frame_record *rec;
    char info[256];        /* the info column's text after the opcode */
    size_t info_used;
} att_frame;

/* What is known of `handle` in this frame: learnt now on the first pass and kept, read back later. */
static const att_handle_names *names_of(att_frame *f, guint16 handle)
{
    att_frame_record *rec = f->rec;
    for (guint8 i = 0; i < rec->n_names; i++)
        if (rec->names[i].handle == handle)
            return &rec->names[i];
    if (f->pinfo->fd->flags.visited || !f->db || rec->n_names >= ATT_FRAME_HANDLES)
        return NULL;
    att_handle_names n;
    resolve_handle(f->db, handle, &n);
    if (!n.service.size && !n.characteristic.size && !n.type.size)
        return NULL;
    if (!rec->names)
        rec->names = (att_handle_names *)p_alloc_frame_memory(f->pinfo->fd,
                                                             ATT_FRAME_HANDLES * sizeof(att_handle_names));
    rec->names[rec->n_names] = n;
    return &rec->names[rec->n_names++];
}

static void info_add(att_frame *f, const char *format, ...) BTD_PRINTF(2, 3);
static void info_add(att_frame *f, const char *format, ...)
{
    if (!check_col(f->pinfo->cinfo, COL_INFO) || f->info_used >= sizeof f->info - 1)
        return;
    va_list ap;
    va_start(ap, format);
    int n = g_vsnprintf(f->info + f->info_used, sizeof f->info - f->info_used, format, ap);
    va_end(ap);
    if (n > 0)
        f->info_used += (size_t)n < sizeof f->info - f->info_used ? (size_t)n : sizeof f->info - 1 - f->info_used;
}

/* ---- items ---- */

/* A handle with the names it is known by, in the tree and, for the PDU's own handle, in the info column. */
static const att_handle_names *add_handle(att_frame *f, proto_tree *tree, int hf, gint off, gboolean to_info)
{
    proto_item *ti = proto_tree_add_item(tree, hf, f->tvb, off, 2, TRUE);
    guint16 handle = tvb_get_letohs(f->tvb, off);
    const att_handle_names *n = names_of(f, handle);
    char text[200];
    if (n && (ti || (to_info && check_col(f->pinfo->cinfo, COL_INFO))))
        names_text(n, text, sizeof text);
    if (n && ti)
        proto_item_append_text(ti, " (%s)", text);
    if (to_info) {
        info_add(f, ", Handle: 0x%04x", handle);
        if (n)
            info_add(f, " (%s)", text);
    }
    return n;
}

/* A UUID of 2 or 16 bytes: btatt.uuid16 named by its table, btatt.uuid128 most significant byte first with its name. */
static void add_uuid(att_frame *f, proto_tree *tree, gint off, gint len)
{
    if (len == 2) {
        proto_tree_add_item(tree, hf_btatt_uuid16, f->tvb, off, 2, TRUE);
        return;
    }
    if (len != 16) {
        proto_tree_add_item(tree, hf_btatt_value, f->tvb, off, len, TRUE);
        return;
    }
    att_uuid u = read_uuid(f->tvb, off, 16);
    guint8 msb_first[16];
    const guint8 *p = tvb_get_ptr(f->tvb, off, 16);
    for (int i = 0; i < 16; i++)
        msb_first[i] = p[15 - i];
    proto_item *ti = proto_tree_add_bytes(tree, hf_btatt_uuid128, f->tvb, off, 16, msb_first);
    const char *name = uuid_name(&u);
    if (name)
        proto_item_append_text(ti, " (%s)", name);
}

/* ---- values by their GATT type ---- */

static gboolean is_string_type(guint16 uuid)
{
    for (guint16 s : string_uuids)
        if (s == uuid)
            return TRUE;
    return FALSE;
}

/* A fixed field of a value; offsets from the value's first byte. */
typedef struct _value_field {
    guint16 type;
    int *hf;
    gint offset;
    gint width;
} value_field;

static const value_field value_fields[] = {
    {UUID_INCLUDE, &hf_btatt_included_handle, 0, 2},
    {UUID_INCLUDE, &hf_btatt_group_end_handle, 2, 2},
    {UUID_APPEARANCE, &hf_btatt_appearance, 0, 2},
    {UUID_BATTERY_LEVEL, &hf_btatt_battery_level, 0, 1},
    {UUID_PNP_ID, &hf_btatt_pnp_source, 0, 1},
    {UUID_PNP_ID, &hf_btatt_pnp_vendor, 1, 2},
    {UUID_PNP_ID, &hf_btatt_pnp_product, 3, 2},
    {UUID_PNP_ID, &hf_btatt_pnp_version, 5, 2},
    {UUID_SERVICE_CHANGED, &hf_btatt_changed_start, 0, 2},
    {UUID_SERVICE_CHANGED, &hf_btatt_changed_end, 2, 2},
};

static int *const char_property_fields[] = {
    &hf_btatt_char_prop_broadcast, &hf_btatt_char_prop_read,   &hf_btatt_char_prop_write_cmd,
    &hf_btatt_char_prop_write,     &hf_btatt_char_prop_notify, &hf_btatt_char_prop_indicate,
    &hf_btatt_char_prop_signed,    &hf_btatt_char_prop_extended,
};

/* The bytes a value of `type` has when its layout fits (0: any length; -1: not decoded). */
static gint value_layout_length(guint16 type, gint len)
{
    switch (type) {
    case UUID_PRIMARY_SERVICE:
    case UUID_SECONDARY_SERVICE:
        return len == 2 || len == 16 ? len : -1;
    case UUID_INCLUDE:
        return len == 4 || len == 6 ? len : -1;
    case UUID_CHARACTERISTIC:
        return len == 5 || len == 19 ? len : -1;
    case UUID_CCC:
    case UUID_APPEARANCE:
        return 2;
    case UUID_BATTERY_LEVEL:
        return 1;
    case UUID_PNP_ID:
        return 7;
    case UUID_SERVICE_CHANGED:
        return 4;
    default:
        return type == UUID_DEVICE_NAME || is_string_type(type) ? 0 : -1;
    }
}

/*
 * The value of an attribute of `type` (null: not known), `len` bytes at
 * `off`.  A value whose length does not fit its type's layout is shown as
 * bytes.
 */
static void dissect_value(att_frame *f, proto_tree *tree, gint off, gint len, const att_uuid *type)
{
    tvbuff_t *tvb = f->tvb;
    tvb_ensure_bytes(tvb, off, len);
    gint fits = type && type->size == 2 ? value_layout_length(type->u16, len) : -1;
    if (fits < 0 || (fits > 0 && fits != len)) {
        proto_tree_add_item(tree, hf_btatt_value, tvb, off, len, TRUE);
        return;
    }
    guint16 t = type->u16;
    switch (t) {
    case UUID_PRIMARY_SERVICE:
    case UUID_SECONDARY_SERVICE:
        add_uuid(f, tree, off, len);
        return;
    case UUID_INCLUDE:
        break;
    case UUID_CHARACTERISTIC: {
        proto_item *ti = proto_tree_add_item(tree, hf_btatt_char_properties, tvb, off, 1, TRUE);
        proto_tree *bits = proto_item_add_subtree(ti, ett_btatt_value);
        for (int *hf : char_property_fields)
            proto_tree_add_item(bits, *hf, tvb, off, 1, TRUE);
        proto_tree_add_item(tree, hf_btatt_char_value_handle, tvb, off + 1, 2, TRUE);
        add_uuid(f, tree, off + 3, len - 3);
        return;
    }
    case UUID_CCC: {
        proto_item *ti = proto_tree_add_item(tree, hf_btatt_ccc, tvb, off, 2, TRUE);
        proto_tree *bits = proto_item_add_subtree(ti, ett_btatt_value);
        proto_tree_add_item(bits, hf_btatt_ccc_notification, tvb, off, 2, TRUE);
        proto_tree_add_item(bits, hf_btatt_ccc_indication, tvb, off, 2, TRUE);
        return;
    }
    case UUID_DEVICE_NAME:
        proto_tree_add_item(tree, hf_btatt_device_name, tvb, off, len, TRUE);
        return;
    default:
        if (is_string_type(t)) {
            proto_tree_add_item(tree, hf_btatt_string, tvb, off, len, TRUE);
            return;
        }
        break;
    }
    for (const value_field &vf : value_fields)
        if (vf.type == t && vf.offset + vf.width <= len)
            proto_tree_add_item(tree, *vf.hf, tvb, off + vf.offset, vf.width, TRUE);
    if (t == UUID_INCLUDE && len == 6)
        add_uuid(f, tree, off + 4, 2);
}

/* ---- PDUs ---- */

/* Who sends an opcode. */
enum { FROM_CLIENT, FROM_SERVER };

/* A fixed field of a PDU; offsets from the opcode.  Handles of `named` rows are shown with their names. */
typedef struct _pdu_field {
    guint8 opcode;
    int *hf;
    gint offset;
    gint width;
    gboolean named;
} pdu_field;

static const pdu_field pdu_fields[] = {
    {0x01, &hf_btatt_req_opcode, 1, 1, FALSE},
    {0x01, &hf_btatt_handle, 2, 2, TRUE},
    {0x01, &hf_btatt_error_code, 4, 1, FALSE},
    {0x02, &hf_btatt_client_rx_mtu, 1, 2, FALSE},
    {0x03, &hf_btatt_server_rx_mtu, 1, 2, FALSE},
    {0x04, &hf_btatt_starting_handle, 1, 2, FALSE},
    {0x04, &hf_btatt_ending_handle, 3, 2, FALSE},
    {0x05, &hf_btatt_uuid_format, 1, 1, FALSE},
    {0x06, &hf_btatt_starting_handle, 1, 2, FALSE},
    {0x06, &hf_btatt_ending_handle, 3, 2, FALSE},
    {0x06, &hf_btatt_uuid16, 5, 2, FALSE},
    {0x08, &hf_btatt_starting_handle, 1, 2, FALSE},
    {0x08, &hf_btatt_ending_handle, 3, 2, FALSE},
    {0x09, &hf_btatt_length, 1, 1, FALSE},
    {0x0A, &hf_btatt_handle, 1, 2, TRUE},
    {0x0C, &hf_btatt_handle, 1, 2, TRUE},
    {0x0C, &hf_btatt_offset, 3, 2, FALSE},
    {0x10, &hf_btatt_starting_handle, 1, 2, FALSE},
    {0x10, &hf_btatt_ending_handle, 3, 2, FALSE},
    {0x11, &hf_btatt_length, 1, 1, FALSE},
    {0x12, &hf_btatt_handle, 1, 2, TRUE},
    {0x16, &hf_btatt_handle, 1, 2, TRUE},
    {0x16, &hf_btatt_offset, 3, 2, FALSE},
    {0x17, &hf_btatt_handle, 1, 2, TRUE},
    {0x17, &hf_btatt_offset, 3, 2, FALSE},
    {0x18, &hf_btatt_flags, 1, 1, FALSE},
    {0x1B, &hf_btatt_handle, 1, 2, TRUE},
    {0x1D, &hf_btatt_handle, 1, 2, TRUE},
    {0x52, &hf_btatt_handle, 1, 2, TRUE},
    {0xD2, &hf_btatt_handle, 1, 2, TRUE},
};

/* The PDUs whose parameters are all fixed fields: bytes after them are unexpected. */
static gint fixed_length(guint8 opcode)
{
    switch (opcode) {
    case 0x01:
        return 5;
    case 0x02:
    case 0x03:
    case 0x0A:
        return 3;
    case 0x04:
    case 0x0C:
        return 5;
    case 0x13:
    case 0x19:
    case 0x1E:
        return 1;
    case 0x18:
        return 2;
    default:
        return -1;
    }
}

static gboolean is_request(guint8 opcode)
{
    switch (opcode) {
    case 0x02:
    case 0x04:
    case 0x06:
    case 0x08:
    case 0x0A:
    case 0x0C:
    case 0x0E:
    case 0x10:
    case 0x12:
    case 0x16:
    case 0x18:
    case 0x20:
        return TRUE;
    default:
        return FALSE;
    }
}

static gboolean is_from_server(guint8 opcode)
{
    switch (opcode) {
    case 0x1B: /* notifications and indications */
    case 0x1D:
    case 0x23:
        return TRUE;
    case 0x1E:
    case 0x52:
    case 0xD2:
        return FALSE;
    default:
        return (opcode & 1) != 0; /* responses are odd, requests even */
    }
}

/*
 * The request waiting on the frame's bearer: one of the database's slots,
 * the bearer's own, or (`make`) one taken for it, the oldest's when all are
 * taken; null when none is kept for it.  Requests on one bearer wait one at
 * a time; on two bearers (enhanced ATT) they are answered each on its own.
 */
static att_request *bearer_request(att_frame *f, gboolean make)
{
    att_database *db = f->db;
    for (int i = 0; i < ATT_MAX_BEARERS; i++)
        if (db->bearer[i] == f->bearer && (db->pending[i].opcode || make))
            return &db->pending[i];
    if (!make)
        return NULL;
    int i = db->next_bearer;
    db->next_bearer = (guint8)((i + 1) % ATT_MAX_BEARERS);
    db->bearer[i] = f->bearer;
    return &db->pending[i];
}

/* The first pass: what a request asks, kept for its response; a new discovery from the first handle starts afresh. */
static void note_request(att_frame *f, guint8 opcode, gint len)
{
    att_database *db = f->db;
    tvbuff_t *tvb = f->tvb;
    att_request *r = bearer_request(f, TRUE);
    memset(r, 0, sizeof *r);
    r->opcode = opcode;
    switch (opcode) {
    case 0x06:
        r->type = read_uuid(tvb, 5, 2);
        if (uuid_is(&r->type, UUID_PRIMARY_SERVICE) || uuid_is(&r->type, UUID_SECONDARY_SERVICE))
            r->value = read_uuid(tvb, 7, len - 7);
        break;
    case 0x08:
    case 0x10:
        r->type = read_uuid(tvb, 5, len - 5);
        if (opcode == 0x10 && uuid_is(&r->type, UUID_PRIMARY_SERVICE) && tvb_get_letohs(tvb, 1) == 0x0001)
            clear_database(db);
        break;
    case 0x0A:
    case 0x0C:
    case 0x12:
    case 0x16:
        r->handle = tvb_get_letohs(tvb, 1);
        break;
    case 0x0E:
    case 0x20:
        for (gint off = 1; off + 2 <= len && r->n_handles < ATT_FRAME_HANDLES; off += 2)
            r->handles[r->n_handles++] = tvb_get_letohs(tvb, off);
        break;
    default:
        break;
    }
}

/* The request a response answers: taken from the database on the first pass, from the frame's record later. */
static const att_request *answered_request(att_frame *f, guint8 opcode)
{
    att_request *r = &f->rec->request;
    if (!f->pinfo->fd->flags.visited && f->db) {
        if (att_request *p = bearer_request(f, FALSE)) {
            guint8 asked = opcode == 0x01 ? tvb_get_guint8(f->tvb, 1) : (guint8)(opcode - 1);
            if (p->opcode == asked)
                *r = *p;
            p->opcode = 0;
        }
    }
    return r->opcode ? r : NULL;
}

/* An element of a list: a subtree item over `len` bytes at `off`. */
static proto_tree *element(att_frame *f, proto_tree *tree, int hf, gint off, gint len)
{
    proto_item *ti = proto_tree_add_item(tree, hf, f->tvb, off, len, TRUE);
    return proto_item_add_subtree(ti, ett_btatt_element);
}

static void dissect_find_information_response(att_frame *f, proto_tree *tree, gint len)
{
    guint8 format = tvb_get_guint8(f->tvb, 1);
    gint uuid_len = format == 1 ? 2 : format == 2 ? 16 : 0;
    if (!uuid_len) {
        proto_tree_add_item(tree, hf_btatt_value, f->tvb, 2, len - 2, TRUE);
        return;
    }
    for (gint off = 2; off < len; off += 2 + uuid_len) {
        proto_tree *t = element(f, tree, hf_btatt_information_data, off, 2 + uuid_len);
        guint16 handle = tvb_get_letohs(f->tvb, off);
        att_uuid type = read_uuid(f->tvb, off + 2, uuid_len);
        if (f->db)
            learn_attribute(f->db, handle, &type);
        add_handle(f, t, hf_btatt_handle, off, FALSE);
        add_uuid(f, t, off + 2, uuid_len);
    }
}

static void dissect_find_by_type_value_response(att_frame *f, proto_tree *tree, gint len, const att_request *req)
{
    for (gint off = 1; off < len; off += 4) {
        proto_tree *t = element(f, tree, hf_btatt_handles_info, off, 4);
        guint16 start = tvb_get_letohs(f->tvb, off);
        guint16 end = tvb_get_letohs(f->tvb, off + 2);
        if (f->db && req && req->value.size)
            learn_service(f->db, start, end, &req->value);
        add_handle(f, t, hf_btatt_handle, off, FALSE);
        proto_tree_add_item(t, hf_btatt_group_end_handle, f->tvb, off + 2, 2, TRUE);
    }
}

/*
 * Read By Type (group FALSE) and Read By Group Type (TRUE) responses:
 * elements of the length the PDU gives.  Each element is learnt before its
 * handle is named, so that a declaration is named as what it declares.
 */
static void dissect_attribute_list(att_frame *f, proto_tree *tree, gint len, const att_request *req, gboolean group)
{
    gint elem = tvb_get_guint8(f->tvb, 1);
    gint head = group ? 4 : 2;
    if (elem < head) {
        proto_tree_add_item(tree, hf_btatt_unexpected, f->tvb, 2, len - 2, TRUE);
        return;
    }
    /* grouping types are services: a response whose request the capture lacks lists primary services */
    static const att_uuid primary_service = {2, UUID_PRIMARY_SERVICE, {0}};
    const att_uuid *type = req ? &req->type : group ? &primary_service : NULL;
    gboolean services = type && (uuid_is(type, UUID_PRIMARY_SERVICE) || uuid_is(type, UUID_SECONDARY_SERVICE));
    for (gint off = 2; off < len; off += elem) {
        proto_tree *t = element(f, tree, hf_btatt_attribute_data, off, elem);
        tvb_ensure_bytes(f->tvb, off, elem);
        guint16 handle = tvb_get_letohs(f->tvb, off);
        if (f->db && group && services) {
            att_uuid u = read_uuid(f->tvb, off + 4, elem - 4);
            learn_service(f->db, handle, tvb_get_letohs(f->tvb, off + 2), &u);
        } else if (f->db && !group && type && uuid_is(type, UUID_CHARACTERISTIC)) {
            if (elem == 7 || elem == 21) {
                att_uuid u = read_uuid(f->tvb, off + 5, elem - 5);
                learn_characteristic(f->db, handle, tvb_get_letohs(f->tvb, off + 3), &u);
            }
        } else if (f->db && !group && type && type->size) {
            learn_attribute(f->db, handle, type);
        }
        add_handle(f, t, hf_btatt_handle, off, FALSE);
        if (group)
            proto_tree_add_item(t, hf_btatt_group_end_handle, f->tvb, off + 2, 2, TRUE);
        dissect_value(f, t, off + head, elem - head, type);
    }
}

/* Handles one after another (Read Multiple, Read Multiple Variable). */
static void dissect_handle_list(att_frame *f, proto_tree *tree, gint len)
{
    for (gint off = 1; off < len; off += 2)
        add_handle(f, tree, hf_btatt_handle, off, off == 1);
}

static void dissect_multiple_variable_response(att_frame *f, proto_tree *tree, gint len, const att_request *req)
{
    int i = 0;
    for (gint off = 1; off < len; i++) {
        guint16 vlen = tvb_get_letohs(f->tvb, off);
        proto_tree *t = element(f, tree, hf_btatt_handle_value, off, 2 + vlen);
        proto_tree_add_item(t, hf_btatt_value_length, f->tvb, off, 2, TRUE);
        const att_handle_names *n = req && i < req->n_handles ? names_of(f, req->handles[i]) : NULL;
        dissect_value(f, t, off + 2, vlen, handle_type(n));
        off += 2 + vlen;
    }
}

static void dissect_multiple_notification(att_frame *f, proto_tree *tree, gint len)
{
    for (gint off = 1; off < len;) {
        guint16 vlen = tvb_get_letohs(f->tvb, off + 2);
        proto_tree *t = element(f, tree, hf_btatt_handle_value, off, 4 + vlen);
        const att_handle_names *n = add_handle(f, t, hf_btatt_handle, off, off == 1);
        proto_tree_add_item(t, hf_btatt_value_length, f->tvb, off + 2, 2, TRUE);
        dissect_value(f, t, off + 4, vlen, handle_type(n));
        off += 4 + vlen;
    }
}

/*
 * The handle a Read, Read Blob or Write Request named, for its response: a
 * generated item, and the info column's handle.
 */
static const att_handle_names *request_handle(att_frame *f, proto_tree *tree, const att_request *req)
{
    if (!req || !req->handle)
        return NULL;
    const att_handle_names *n = names_of(f, req->handle);
    proto_item *ti = proto_tree_add_uint(tree, hf_btatt_handle, f->tvb, 0, 0, req->handle);
    char text[200];
    gboolean info = check_col(f->pinfo->cinfo, COL_INFO);
    if (n && (ti || info))
        names_text(n, text, sizeof text);
    if (n)
        proto_item_append_text(ti, " (%s)", text);
    proto_item_append_text(ti, " [from the request]");
    info_add(f, ", Handle: 0x%04x", req->handle);
    if (n)
        info_add(f, " (%s)", text);
    return n;
}

/* The parameters after the fixed fields, by opcode. */
static void dissect_parameters(att_frame *f, proto_tree *tree, guint8 opcode, gint len,
                               const att_handle_names *own, const att_request *req)
{
    tvbuff_t *tvb = f->tvb;
    switch (opcode) {
    case 0x05:
        dissect_find_information_response(f, tree, len);
        break;
    case 0x06: {
        att_uuid type = read_uuid(tvb, 5, 2);
        dissect_value(f, tree, 7, len - 7, &type);
        break;
    }
    case 0x07:
        dissect_find_by_type_value_response(f, tree, len, req);
        break;
    case 0x08:
    case 0x10:
        add_uuid(f, tree, 5, len - 5);
        break;
    case 0x09:
    case 0x11:
        dissect_attribute_list(f, tree, len, req, opcode == 0x11);
        break;
    case 0x0B:
        dissect_value(f, tree, 1, len - 1, handle_type(request_handle(f, tree, req)));
        break;
    case 0x0D:
        request_handle(f, tree, req);
        /* fall through */
    case 0x0F:
        proto_tree_add_item(tree, hf_btatt_value, tvb, 1, len - 1, TRUE);
        break;
    case 0x0E:
    case 0x20:
        dissect_handle_list(f, tree, len);
        break;
    case 0x12:
    case 0x1B:
    case 0x1D:
    case 0x52:
        dissect_value(f, tree, 3, len - 3, handle_type(own));
        break;
    case 0x16:
    case 0x17:
        proto_tree_add_item(tree, hf_btatt_value, tvb, 5, len - 5, TRUE);
        break;
    case 0x21:
        dissect_multiple_variable_response(f, tree, len, req);
        break;
    case 0x23:
        dissect_multiple_notification(f, tree, len);
        break;
    case 0xD2:
        /* the value, then a signature of 12 bytes: sign counter and MAC */
        tvb_ensure_bytes(tvb, 3, 12);
        dissect_value(f, tree, 3, len - 15, handle_type(own));
        proto_tree_add_item(tree, hf_btatt_sign_counter, tvb, len - 12, 4, TRUE);
        proto_tree_add_item(tree, hf_btatt_signature, tvb, len - 8, 8, TRUE);
        break;
    case 0x13:
        request_handle(f, tree, req);
        /* fall through */
    default: {
        gint fixed = fixed_length(opcode);
        if (fixed < 0)
            proto_tree_add_item(tree, hf_btatt_value, tvb, 1, len - 1, TRUE);
        else if (len > fixed)
            proto_tree_add_item(tree, hf_btatt_unexpected, tvb, fixed, len - fixed, TRUE);
        break;
    }
    }
}

/* The info column's text after the opcode name, for the PDUs whose fixed fields say more than a handle. */
static void info_details(att_frame *f, guint8 opcode, gint len)
{
    if (!check_col(f->pinfo->cinfo, COL_INFO))
        return;
    tvbuff_t *tvb = f->tvb;
    char num[40];
    switch (opcode) {
    case 0x01:
        info_add(f, ", %s: %s", val_to_str(tvb_get_guint8(tvb, 1), opcode_vals, "Unknown Opcode 0x%02x"),
                 val_to_str(tvb_get_guint8(tvb, 4), error_vals, "Unknown Error 0x%02x"));
        break;
    case 0x02:
    case 0x03:
        info_add(f, ", %s Rx MTU: %u", opcode == 0x02 ? "Client" : "Server", tvb_get_letohs(tvb, 1));
        break;
    case 0x06:
    case 0x08:
    case 0x10: {
        att_uuid type = read_uuid(tvb, 5, opcode == 0x06 ? 2 : len - 5);
        if (type.size)
            info_add(f, ", %s", uuid_text(&type, num, sizeof num));
    }
        /* fall through */
    case 0x04:
        info_add(f, ", Handles: 0x%04x..0x%04x", tvb_get_letohs(tvb, 1), tvb_get_letohs(tvb, 3));
        break;
    default:
        break;
    }
}

static void dissect_btatt(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, "ATT");

    proto_item *ti = proto_tree_add_item(tree, proto_btatt, tvb, 0, -1, TRUE);
    proto_tree *att_tree = proto_item_add_subtree(ti, ett_btatt);
    proto_item *op_item = proto_tree_add_item(att_tree, hf_btatt_opcode, tvb, 0, 1, TRUE);
    proto_tree *op_tree = proto_item_add_subtree(op_item, ett_btatt_opcode);
    proto_tree_add_item(op_tree, hf_btatt_opcode_auth, tvb, 0, 1, TRUE);
    proto_tree_add_item(op_tree, hf_btatt_opcode_command, tvb, 0, 1, TRUE);
    proto_tree_add_item(op_tree, hf_btatt_opcode_method, tvb, 0, 1, TRUE);

    guint8 opcode = tvb_get_guint8(tvb, 0);
    gint len = (gint)tvb_reported_length(tvb);
    const char *name = val_to_str(opcode, opcode_vals, "Unknown Opcode 0x%02x");
    proto_item_append_text(ti, ", %s", name);

    att_frame f;
    f.tvb = tvb;
    f.pinfo = pinfo;
    f.db = NULL;
    f.bearer = 0;
    f.info_used = 0;
    f.info[0] = '\0';
    if (pinfo->fd->flags.visited) {
        f.rec = (att_frame_record *)p_get_proto_data(pinfo->fd, proto_btatt);
        if (!f.rec) /* a frame whose first pass ended before its record was made */
            f.rec = (att_frame_record *)p_alloc_frame_memory(pinfo->fd, sizeof(att_frame_record));
    } else {
        f.rec = (att_frame_record *)p_alloc_proto_data(pinfo->fd, proto_btatt, sizeof(att_frame_record));
        const btl2cap_channel_info *ch = btl2cap_current_channel();
        guint16 chandle = ch ? ch->chandle : 0xFFFF;
        /* the server is the side that sends what a server sends; p2p_dir 1: the remote device sent the frame */
        guint8 remote_serves = (guint8)(is_from_server(opcode) ? pinfo->p2p_dir == 1 : pinfo->p2p_dir != 1);
        f.db = find_database(chandle, remote_serves);
        /* The client's CID: the one a response is sent to, known when the
           channel's other side is (a credit-based channel's, from its
           signalling); 0 otherwise, a fixed channel's among them: one
           bearer for all those. */
        if (ch && ch->peer_cid)
            f.bearer = is_from_server(opcode) ? ch->cid : ch->peer_cid;
    }

    const att_request *req = NULL;
    if (is_from_server(opcode) && opcode != 0x1B && opcode != 0x1D && opcode != 0x23)
        req = answered_request(&f, opcode);

    /* the fixed fields; the PDU's own handle with its names */
    const att_handle_names *own = NULL;
    for (const pdu_field &pf : pdu_fields) {
        if (pf.opcode != opcode)
            continue;
        if (pf.named)
            own = add_handle(&f, att_tree, *pf.hf, pf.offset, TRUE);
        else
            proto_tree_add_item(att_tree, *pf.hf, tvb, pf.offset, pf.width, TRUE);
    }
    info_details(&f, opcode, len);

    if (f.db && !pinfo->fd->flags.visited && is_request(opcode))
        note_request(&f, opcode, len);

    dissect_parameters(&f, att_tree, opcode, len, own, req);

    if (check_col(pinfo->cinfo, COL_INFO)) {
        col_clear(pinfo->cinfo, COL_INFO);
        bt_info_direction(pinfo);
        col_append_str(pinfo->cinfo, COL_INFO, name);
        col_append_str(pinfo->cinfo, COL_INFO, f.info);
    }
}

/* ---- registration ---- */

static hf_register_info hf[] = {
    {&hf_btatt_opcode, {"Opcode", "btatt.opcode", FT_UINT8, BASE_HEX, VALS(opcode_vals), 0x0, "Attribute Protocol opcode", HFILL}},
    {&hf_btatt_opcode_auth, {"Authentication Signature Flag", "btatt.opcode.authentication_signature", FT_BOOLEAN, 8, NULL, 0x80, "The PDU ends with an authentication signature", HFILL}},
    {&hf_btatt_opcode_command, {"Command Flag", "btatt.opcode.command", FT_BOOLEAN, 8, NULL, 0x40, "The PDU is a command: no response follows", HFILL}},
    {&hf_btatt_opcode_method, {"Method", "btatt.opcode.method", FT_UINT8, BASE_HEX, NULL, 0x3F, "The operation, without the flags", HFILL}},
    {&hf_btatt_handle, {"Handle", "btatt.handle", FT_UINT16, BASE_HEX, NULL, 0x0, "Attribute handle", HFILL}},
    {&hf_btatt_starting_handle, {"Starting Handle", "btatt.starting_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "First handle of the range", HFILL}},
    {&hf_btatt_ending_handle, {"Ending Handle", "btatt.ending_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "Last handle of the range", HFILL}},
    {&hf_btatt_group_end_handle, {"Group End Handle", "btatt.group_end_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "Last handle of the group", HFILL}},
    {&hf_btatt_uuid16, {"UUID", "btatt.uuid16", FT_UINT16, BASE_HEX, VALS(bt_uuid16_vals), 0x0, "16-bit UUID", HFILL}},
    {&hf_btatt_uuid128, {"UUID", "btatt.uuid128", FT_BYTES, BASE_NONE, NULL, 0x0, "128-bit UUID, most significant byte first", HFILL}},
    {&hf_btatt_req_opcode, {"Request Opcode in Error", "btatt.req_opcode_in_error", FT_UINT8, BASE_HEX, VALS(opcode_vals), 0x0, "Opcode of the request that failed", HFILL}},
    {&hf_btatt_error_code, {"Error Code", "btatt.error_code", FT_UINT8, BASE_HEX, VALS(error_vals), 0x0, "Why the request failed", HFILL}},
    {&hf_btatt_client_rx_mtu, {"Client Rx MTU", "btatt.client_rx_mtu", FT_UINT16, BASE_DEC, NULL, 0x0, "Largest ATT PDU the client receives", HFILL}},
    {&hf_btatt_server_rx_mtu, {"Server Rx MTU", "btatt.server_rx_mtu", FT_UINT16, BASE_DEC, NULL, 0x0, "Largest ATT PDU the server receives", HFILL}},
    {&hf_btatt_uuid_format, {"UUID Format", "btatt.uuid_format", FT_UINT8, BASE_HEX, VALS(uuid_format_vals), 0x0, "Size of the UUIDs of the list", HFILL}},
    {&hf_btatt_length, {"Length", "btatt.length", FT_UINT8, BASE_DEC, NULL, 0x0, "Bytes of each element of the list", HFILL}},
    {&hf_btatt_value_length, {"Value Length", "btatt.value_length", FT_UINT16, BASE_DEC, NULL, 0x0, "Bytes of the value that follows", HFILL}},
    {&hf_btatt_offset, {"Offset", "btatt.offset", FT_UINT16, BASE_DEC, NULL, 0x0, "Offset of the part in the attribute value", HFILL}},
    {&hf_btatt_flags, {"Flags", "btatt.flags", FT_UINT8, BASE_HEX, VALS(execute_flags_vals), 0x0, "Execute Write flags", HFILL}},
    {&hf_btatt_value, {"Value", "btatt.value", FT_BYTES, BASE_NONE, NULL, 0x0, "Attribute value", HFILL}},
    {&hf_btatt_sign_counter, {"Sign Counter", "btatt.sign_counter", FT_UINT32, BASE_DEC, NULL, 0x0, "Counter of the signed writes", HFILL}},
    {&hf_btatt_signature, {"Signature", "btatt.signature", FT_BYTES, BASE_NONE, NULL, 0x0, "Message authentication code", HFILL}},
    {&hf_btatt_information_data, {"Information Data", "btatt.information_data", FT_NONE, BASE_NONE, NULL, 0x0, "A handle and its type", HFILL}},
    {&hf_btatt_handles_info, {"Handles Information", "btatt.handles_information", FT_NONE, BASE_NONE, NULL, 0x0, "A found handle and its group end", HFILL}},
    {&hf_btatt_attribute_data, {"Attribute Data", "btatt.attribute_data", FT_NONE, BASE_NONE, NULL, 0x0, "A handle and its value", HFILL}},
    {&hf_btatt_handle_value, {"Handle Value", "btatt.handle_value", FT_NONE, BASE_NONE, NULL, 0x0, "One value of several", HFILL}},
    {&hf_btatt_unexpected, {"Unexpected Data", "btatt.unexpected_data", FT_BYTES, BASE_NONE, NULL, 0x0, "Bytes the PDU's layout has no place for", HFILL}},
    {&hf_btatt_char_properties, {"Characteristic Properties", "btatt.characteristic_properties", FT_UINT8, BASE_HEX, NULL, 0x0, "What the characteristic's value allows", HFILL}},
    {&hf_btatt_char_prop_broadcast, {"Broadcast", "btatt.characteristic_properties.broadcast", FT_BOOLEAN, 8, NULL, 0x01, NULL, HFILL}},
    {&hf_btatt_char_prop_read, {"Read", "btatt.characteristic_properties.read", FT_BOOLEAN, 8, NULL, 0x02, NULL, HFILL}},
    {&hf_btatt_char_prop_write_cmd, {"Write Without Response", "btatt.characteristic_properties.write_without_response", FT_BOOLEAN, 8, NULL, 0x04, NULL, HFILL}},
    {&hf_btatt_char_prop_write, {"Write", "btatt.characteristic_properties.write", FT_BOOLEAN, 8, NULL, 0x08, NULL, HFILL}},
    {&hf_btatt_char_prop_notify, {"Notify", "btatt.characteristic_properties.notify", FT_BOOLEAN, 8, NULL, 0x10, NULL, HFILL}},
    {&hf_btatt_char_prop_indicate, {"Indicate", "btatt.characteristic_properties.indicate", FT_BOOLEAN, 8, NULL, 0x20, NULL, HFILL}},
    {&hf_btatt_char_prop_signed, {"Authenticated Signed Writes", "btatt.characteristic_properties.authenticated_signed_writes", FT_BOOLEAN, 8, NULL, 0x40, NULL, HFILL}},
    {&hf_btatt_char_prop_extended, {"Extended Properties", "btatt.characteristic_properties.extended_properties", FT_BOOLEAN, 8, NULL, 0x80, NULL, HFILL}},
    {&hf_btatt_char_value_handle, {"Characteristic Value Handle", "btatt.characteristic_value_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "Handle of the characteristic's value", HFILL}},
    {&hf_btatt_included_handle, {"Included Service Handle", "btatt.included_service_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "Handle of the included service's declaration", HFILL}},
    {&hf_btatt_ccc, {"Client Characteristic Configuration", "btatt.client_characteristic_configuration", FT_UINT16, BASE_HEX, NULL, 0x0, "What the server sends of the characteristic unasked", HFILL}},
    {&hf_btatt_ccc_notification, {"Notification", "btatt.client_characteristic_configuration.notification", FT_BOOLEAN, 16, NULL, 0x0001, NULL, HFILL}},
    {&hf_btatt_ccc_indication, {"Indication", "btatt.client_characteristic_configuration.indication", FT_BOOLEAN, 16, NULL, 0x0002, NULL, HFILL}},
    {&hf_btatt_device_name, {"Device Name", "btatt.device_name", FT_STRING, BASE_NONE, NULL, 0x0, "The device's name, UTF-8", HFILL}},
    {&hf_btatt_string, {"Value", "btatt.string", FT_STRING, BASE_NONE, NULL, 0x0, "A UTF-8 string value", HFILL}},
    {&hf_btatt_appearance, {"Appearance", "btatt.appearance", FT_UINT16, BASE_HEX, VALS(btad_appearance_vals), 0x0, "What the device looks like (category and subcategory)", HFILL}},
    {&hf_btatt_battery_level, {"Battery Level (%)", "btatt.battery_level", FT_UINT8, BASE_DEC, NULL, 0x0, "Charge left, in percent", HFILL}},
    {&hf_btatt_pnp_source, {"Vendor ID Source", "btatt.pnp_id.vendor_id_source", FT_UINT8, BASE_HEX, VALS(pnp_source_vals), 0x0, "Who assigned the vendor ID", HFILL}},
    {&hf_btatt_pnp_vendor, {"Vendor ID", "btatt.pnp_id.vendor_id", FT_UINT16, BASE_HEX, NULL, 0x0, NULL, HFILL}},
    {&hf_btatt_pnp_product, {"Product ID", "btatt.pnp_id.product_id", FT_UINT16, BASE_HEX, NULL, 0x0, NULL, HFILL}},
    {&hf_btatt_pnp_version, {"Product Version", "btatt.pnp_id.product_version", FT_UINT16, BASE_HEX, NULL, 0x0, NULL, HFILL}},
    {&hf_btatt_changed_start, {"Start of Affected Handles", "btatt.service_changed.start_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "First handle whose attributes changed", HFILL}},
    {&hf_btatt_changed_end, {"End of Affected Handles", "btatt.service_changed.end_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "Last handle whose attributes changed", HFILL}},
};

static gint *ett[] = {
    &ett_btatt,
    &ett_btatt_opcode,
    &ett_btatt_element,
    &ett_btatt_value,
};

void proto_register_btatt(void)
{
    proto_btatt = proto_register_protocol("Bluetooth Attribute Protocol", "ATT", "btatt");
    register_dissector("btatt", dissect_btatt, proto_btatt);
    proto_register_field_array(proto_btatt, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
    register_init_routine(att_init);
}

void proto_reg_handoff_btatt(void)
{
    dissector_handle_t handle = find_dissector("btatt");
    dissector_add("btl2cap.cid", 0x0004, handle);
    dissector_add("btl2cap.psm", 0x001F, handle);
    dissector_add("btl2cap.psm", 0x0027, handle);
}
