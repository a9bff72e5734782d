/*
 * Advertising data: a sequence of AD structures, each a length byte (the
 * bytes that follow it), an AD type and the type's value; a length of zero
 * ends the significant part, and what follows it is padding.  LE advertising
 * data, scan-response data, periodic advertising data and the BR/EDR
 * extended inquiry response share this format.  Integers are little-endian.
 */
#include "packet-btad.h"
#include "bt-company-ids.h"
#include "btad-appearance.h"
#include "packet-bthci.h"

static int proto_btad = -1;

static int hf_btad_structure = -1;
static int hf_btad_length = -1;
static int hf_btad_type = -1;
static int hf_btad_data = -1;
static int hf_btad_padding = -1;
static int hf_btad_flags = -1;
static int hf_btad_flags_le_limited = -1;
static int hf_btad_flags_le_general = -1;
static int hf_btad_flags_bredr_not_supported = -1;
static int hf_btad_flags_le_bredr_controller = -1;
static int hf_btad_flags_le_bredr_host = -1;
static int hf_btad_flags_reserved = -1;
static int hf_btad_uuid16 = -1;
static int hf_btad_uuid32 = -1;
static int hf_btad_uuid128 = -1;
static int hf_btad_name = -1;
static int hf_btad_tx_power = -1;
static int hf_btad_class_of_device = -1;
static int hf_btad_di_vendor_id_source = -1;
static int hf_btad_di_vendor_id = -1;
static int hf_btad_di_product_id = -1;
static int hf_btad_di_version = -1;
static int hf_btad_conn_interval_min = -1;
static int hf_btad_conn_interval_max = -1;
static int hf_btad_service_data = -1;
static int hf_btad_bd_addr = -1;
static int hf_btad_le_address_type = -1;
static int hf_btad_appearance = -1;
static int hf_btad_appearance_category = -1;
static int hf_btad_appearance_subcategory = -1;
static int hf_btad_adv_interval = -1;
static int hf_btad_le_role = -1;
static int hf_btad_uri_scheme = -1;
static int hf_btad_uri = -1;
static int hf_btad_broadcast_name = -1;
static int hf_btad_company_id = -1;
static int hf_btad_manufacturer_data = -1;

static gint ett_btad = -1;
static gint ett_btad_structure = -1;
static gint ett_btad_flags = -1;
static gint ett_btad_appearance = -1;

/* ---- value tables ---- */

/* The AD types of the assigned numbers. */
static const value_string btad_type_vals[] = {
    {0x01, "Flags"},
    {0x02, "Incomplete List of 16-bit Service Class UUIDs"},
    {0x03, "Complete List of 16-bit Service Class UUIDs"},
    {0x04, "Incomplete List of 32-bit Service Class UUIDs"},
    {0x05, "Complete List of 32-bit Service Class UUIDs"},
    {0x06, "Incomplete List of 128-bit Service Class UUIDs"},
    {0x07, "Complete List of 128-bit Service Class UUIDs"},
    {0x08, "Shortened Local Name"},
    {0x09, "Complete Local Name"},
    {0x0A, "Tx Power Level"},
    {0x0D, "Class of Device"},
    {0x0E, "Simple Pairing Hash C-192"},
    {0x0F, "Simple Pairing Randomizer R-192"},
    {0x10, "Device ID / Security Manager TK Value"},
    {0x11, "Security Manager Out of Band Flags"},
    {0x12, "Peripheral Connection Interval Range"},
    {0x14, "List of 16-bit Service Solicitation UUIDs"},
    {0x15, "List of 128-bit Service Solicitation UUIDs"},
    {0x16, "Service Data - 16-bit UUID"},
    {0x17, "Public Target Address"},
    {0x18, "Random Target Address"},
    {0x19, "Appearance"},
    {0x1A, "Advertising Interval"},
    {0x1B, "LE Bluetooth Device Address"},
    {0x1C, "LE Role"},
    {0x1D, "Simple Pairing Hash C-256"},
    {0x1E, "Simple Pairing Randomizer R-256"},
    {0x1F, "List of 32-bit Service Solicitation UUIDs"},
    {0x20, "Service Data - 32-bit UUID"},
    {0x21, "Service Data - 128-bit UUID"},
    {0x22, "LE Secure Connections Confirmation Value"},
    {0x23, "LE Secure Connections Random Value"},
    {0x24, "URI"},
    {0x25, "Indoor Positioning"},
    {0x26, "Transport Discovery Data"},
    {0x27, "LE Supported Features"},
    {0x28, "Channel Map Update Indication"},
    {0x29, "PB-ADV"},
    {0x2A, "Mesh Message"},
    {0x2B, "Mesh Beacon"},
    {0x2C, "BIGInfo"},
    {0x2D, "Broadcast_Code"},
    {0x2E, "Resolvable Set Identifier"},
    {0x2F, "Advertising Interval - long"},
    {0x30, "Broadcast Name"},
    {0x31, "Encrypted Advertising Data"},
    {0x32, "Periodic Advertising Response Timing Information"},
    {0x34, "Electronic Shelf Label"},
    {0x3D, "3D Information Data"},
    {0xFF, "Manufacturer Specific Data"},
    {0, NULL},
};

/* A few 16-bit UUIDs of services that advertisers list most often. */
static const value_string btad_uuid16_vals[] = {
    {0x1800, "Generic Access"},
    {0x1801, "Generic Attribute"},
    {0x180A, "Device Information"},
    {0x180D, "Heart Rate"},
    {0x180F, "Battery"},
    {0x1812, "Human Interface Device"},
    {0x181C, "User Data"},
    {0xFD6F, "Exposure Notification"},
    {0xFE9F, "Google LLC"},
    {0xFEAA, "Google LLC (Eddystone)"},
    {0, NULL},
};

static const value_string btad_le_address_type_vals[] = {
    {0, "Public Device Address"},
    {1, "Random Device Address"},
    {0, NULL},
};

static const value_string btad_le_role_vals[] = {
    {0, "Only Peripheral Role supported"},
    {1, "Only Central Role supported"},
    {2, "Peripheral and Central Role supported, Peripheral Role preferred"},
    {3, "Peripheral and Central Role supported, Central Role preferred"},
    {0, NULL},
};

static const value_string btad_di_vendor_id_source_vals[] = {
    {1, "Bluetooth SIG assigned Company Identifier"},
    {2, "USB Implementer's Forum assigned Vendor ID"},
    {0, NULL},
};

/* The URI schemes most often given by their code point; 0x01 is none. */
static const value_string btad_uri_scheme_vals[] = {
    {0x01, "(no scheme)"},
    {0x16, "http:"},
    {0x17, "https:"},
    {0, NULL},
};

/* ---- fields and subtrees ---- */

static hf_register_info hf[] = {
    {&hf_btad_structure, {"AD Structure", "btad.structure", FT_NONE, BASE_NONE, NULL, 0x0, "One AD structure: length, type and value", HFILL}},
    {&hf_btad_length, {"Length", "btad.length", FT_UINT8, BASE_DEC, NULL, 0x0, "Bytes of the AD type and its value", HFILL}},
    {&hf_btad_type, {"Type", "btad.type", FT_UINT8, BASE_HEX, VALS(btad_type_vals), 0x0, "AD type", HFILL}},
    {&hf_btad_data, {"Data", "btad.data", FT_BYTES, BASE_NONE, NULL, 0x0, "Value of the AD structure", HFILL}},
    {&hf_btad_padding, {"Padding", "btad.padding", FT_BYTES, BASE_NONE, NULL, 0x0, "Bytes after the zero length that ends the AD structures", HFILL}},
    {&hf_btad_flags, {"Flags", "btad.flags", FT_UINT8, BASE_HEX, NULL, 0x0, "Advertising flags", HFILL}},
    {&hf_btad_flags_le_limited, {"LE Limited Discoverable Mode", "btad.flags.le_limited_discoverable", FT_BOOLEAN, 8, NULL, 0x01, "LE Limited Discoverable Mode", HFILL}},
    {&hf_btad_flags_le_general, {"LE General Discoverable Mode", "btad.flags.le_general_discoverable", FT_BOOLEAN, 8, NULL, 0x02, "LE General Discoverable Mode", HFILL}},
    {&hf_btad_flags_bredr_not_supported, {"BR/EDR Not Supported", "btad.flags.bredr_not_supported", FT_BOOLEAN, 8, NULL, 0x04, "BR/EDR Not Supported", HFILL}},
    {&hf_btad_flags_le_bredr_controller, {"Simultaneous LE and BR/EDR (Controller)", "btad.flags.le_bredr_controller", FT_BOOLEAN, 8, NULL, 0x08, "Simultaneous LE and BR/EDR to Same Device Capable (Controller)", HFILL}},
    {&hf_btad_flags_le_bredr_host, {"Simultaneous LE and BR/EDR (Host)", "btad.flags.le_bredr_host", FT_BOOLEAN, 8, NULL, 0x10, "Simultaneous LE and BR/EDR to Same Device Capable (Host)", HFILL}},
    {&hf_btad_flags_reserved, {"Reserved", "btad.flags.reserved", FT_UINT8, BASE_HEX, NULL, 0xE0, "Reserved flag bits", HFILL}},
    {&hf_btad_uuid16, {"UUID 16", "btad.uuid16", FT_UINT16, BASE_HEX, VALS(btad_uuid16_vals), 0x0, "16-bit UUID", HFILL}},
    {&hf_btad_uuid32, {"UUID 32", "btad.uuid32", FT_UINT32, BASE_HEX, NULL, 0x0, "32-bit UUID", HFILL}},
    {&hf_btad_uuid128, {"UUID 128", "btad.uuid128", FT_BYTES, BASE_NONE, NULL, 0x0, "128-bit UUID, most significant byte first", HFILL}},
    {&hf_btad_name, {"Device Name", "btad.name", FT_STRING, BASE_NONE, NULL, 0x0, "Local name of the device (UTF-8)", HFILL}},
    {&hf_btad_tx_power, {"TX Power Level (dBm)", "btad.tx_power", FT_INT8, BASE_DEC, NULL, 0x0, "Transmitted power level of the packet", HFILL}},
    {&hf_btad_class_of_device, {"Class of Device", "btad.class_of_device", FT_UINT24, BASE_HEX, NULL, 0x0, "Class of Device", HFILL}},
    {&hf_btad_di_vendor_id_source, {"Vendor ID Source", "btad.device_id.vendor_id_source", FT_UINT16, BASE_HEX, VALS(btad_di_vendor_id_source_vals), 0x0, "Who assigned the Vendor ID", HFILL}},
    {&hf_btad_di_vendor_id, {"Vendor ID", "btad.device_id.vendor_id", FT_UINT16, BASE_HEX, NULL, 0x0, "Vendor ID", HFILL}},
    {&hf_btad_di_product_id, {"Product ID", "btad.device_id.product_id", FT_UINT16, BASE_HEX, NULL, 0x0, "Product ID", HFILL}},
    {&hf_btad_di_version, {"Version", "btad.device_id.version", FT_UINT16, BASE_HEX, NULL, 0x0, "Product version", HFILL}},
    {&hf_btad_conn_interval_min, {"Connection Interval Min", "btad.conn_interval_min", FT_UINT16, BASE_DEC, NULL, 0x0, "Preferred minimum connection interval, in units of 1.25 ms", HFILL}},
    {&hf_btad_conn_interval_max, {"Connection Interval Max", "btad.conn_interval_max", FT_UINT16, BASE_DEC, NULL, 0x0, "Preferred maximum connection interval, in units of 1.25 ms", HFILL}},
    {&hf_btad_service_data, {"Service Data", "btad.service_data", FT_BYTES, BASE_NONE, NULL, 0x0, "Data of the service named by the UUID", HFILL}},
    {&hf_btad_bd_addr, {"BD_ADDR", "btad.bd_addr", FT_BDADDR, BASE_HEX, NULL, 0x0, "Bluetooth Device Address", HFILL}},
    {&hf_btad_le_address_type, {"Address Type", "btad.le_address_type", FT_UINT8, BASE_HEX, VALS(btad_le_address_type_vals), 0x01, "Type of the LE Bluetooth Device Address", HFILL}},
    {&hf_btad_appearance, {"Appearance", "btad.appearance", FT_UINT16, BASE_HEX, VALS(btad_appearance_vals), 0x0, "External appearance: category (bits 15 to 6) and subcategory (bits 5 to 0)", HFILL}},
    {&hf_btad_appearance_category, {"Category", "btad.appearance_category", FT_UINT16, BASE_HEX, VALS(btad_appearance_category_vals), 0xFFC0, "Appearance category", HFILL}},
    {&hf_btad_appearance_subcategory, {"Subcategory", "btad.appearance_subcategory", FT_UINT16, BASE_HEX, NULL, 0x003F, "Appearance subcategory (0: generic)", HFILL}},
    {&hf_btad_adv_interval, {"Advertising Interval", "btad.adv_interval", FT_UINT32, BASE_DEC, NULL, 0x0, "Advertising interval, in units of 0.625 ms", HFILL}},
    {&hf_btad_le_role, {"LE Role", "btad.le_role", FT_UINT8, BASE_HEX, VALS(btad_le_role_vals), 0x0, "Supported LE roles", HFILL}},
    {&hf_btad_uri_scheme, {"URI Scheme", "btad.uri_scheme", FT_UINT8, BASE_HEX, VALS(btad_uri_scheme_vals), 0x0, "Code point of the URI scheme", HFILL}},
    {&hf_btad_uri, {"URI", "btad.uri", FT_STRING, BASE_NONE, NULL, 0x0, "URI after its scheme (UTF-8)", HFILL}},
    {&hf_btad_broadcast_name, {"Broadcast Name", "btad.broadcast_name", FT_STRING, BASE_NONE, NULL, 0x0, "Name of the broadcast source (UTF-8)", HFILL}},
    {&hf_btad_company_id, {"Company ID", "btad.company_id", FT_UINT16, BASE_HEX, VALS(bt_company_id_vals), 0x0, "Company identifier of the manufacturer", HFILL}},
    {&hf_btad_manufacturer_data, {"Manufacturer Data", "btad.manufacturer_data", FT_BYTES, BASE_NONE, NULL, 0x0, "Data defined by the manufacturer", HFILL}},
};

static gint *ett[] = {
    &ett_btad,
    &ett_btad_structure,
    &ett_btad_flags,
    &ett_btad_appearance,
};

/* ---- value layouts ---- */

/* How the value of an AD type is shown. */
enum ad_kind : guint8 {
    AD_BYTES,           /* the bytes (every type without a rule) */
    AD_FLAGS,           /* the flags byte, bit by bit */
    AD_UUIDS,           /* UUIDs of `width` bytes */
    AD_TEXT,            /* UTF-8 text of field `hf` */
    AD_NUMBER,          /* one value of field `hf`, `width` bytes */
    AD_CLASS_OF_DEVICE, /* a Class of Device */
    AD_DEVICE_ID,       /* a Device ID (eight bytes), or a TK value (bytes) */
    AD_CONN_INTERVALS,  /* the preferred connection interval range */
    AD_SERVICE_DATA,    /* a UUID of `width` bytes and the service's data */
    AD_ADDRESSES,       /* device addresses */
    AD_APPEARANCE,      /* the appearance, its category and subcategory */
    AD_ADV_INTERVAL,    /* an advertising interval of `width` bytes (0: three or four) */
    AD_LE_ADDRESS,      /* a device address and its type */
    AD_URI,             /* a URI */
    AD_MANUFACTURER,    /* a company identifier and the manufacturer's data */
};

struct ad_rule {
    guint8 type;
    ad_kind kind;
    gint width = 0;
    int *hf = nullptr;
};

/* The AD types whose value is more than bytes. */
static const ad_rule ad_rules[] = {
    {0x01, AD_FLAGS},
    {0x02, AD_UUIDS, 2},
    {0x03, AD_UUIDS, 2},
    {0x04, AD_UUIDS, 4},
    {0x05, AD_UUIDS, 4},
    {0x06, AD_UUIDS, 16},
    {0x07, AD_UUIDS, 16},
    {0x08, AD_TEXT, 0, &hf_btad_name},
    {0x09, AD_TEXT, 0, &hf_btad_name},
    {0x0A, AD_NUMBER, 1, &hf_btad_tx_power},
    {0x0D, AD_CLASS_OF_DEVICE},
    {0x10, AD_DEVICE_ID},
    {0x12, AD_CONN_INTERVALS},
    {0x14, AD_UUIDS, 2},
    {0x15, AD_UUIDS, 16},
    {0x16, AD_SERVICE_DATA, 2},
    {0x17, AD_ADDRESSES},
    {0x18, AD_ADDRESSES},
    {0x19, AD_APPEARANCE},
    {0x1A, AD_ADV_INTERVAL, 2},
    {0x1B, AD_LE_ADDRESS},
    {0x1C, AD_NUMBER, 1, &hf_btad_le_role},
    {0x1F, AD_UUIDS, 4},
    {0x20, AD_SERVICE_DATA, 4},
    {0x21, AD_SERVICE_DATA, 16},
    {0x24, AD_URI},
    {0x2F, AD_ADV_INTERVAL, 0},
    {0x30, AD_TEXT, 0, &hf_btad_broadcast_name},
    {0xFF, AD_MANUFACTURER},
};

/* The rows of a Device ID, from its first byte. */
static const struct {
    int *hf;
    gint offset;
} device_id_rows[] = {
    {&hf_btad_di_vendor_id_source, 0},
    {&hf_btad_di_vendor_id, 2},
    {&hf_btad_di_product_id, 4},
    {&hf_btad_di_version, 6},
};

/* ---- decoders ---- */

/* The bytes of a value from `offset` to `end` (nothing when there are none). */
static void add_data(proto_tree *tree, int hf_bytes, tvbuff_t *tvb, gint offset, gint end)
{
    if (end > offset)
        proto_tree_add_item(tree, hf_bytes, tvb, offset, end - offset, FALSE);
}

/*
 * A 128-bit UUID at `offset`, sent least significant byte first: its value is
 * the sixteen bytes most significant first, with the usual dashed form beside.
 */
static void add_uuid128(proto_tree *tree, tvbuff_t *tvb, gint offset)
{
    guint8 wire[16], uuid[16];
    tvb_memcpy(tvb, wire, offset, 16);
    if (!tree)
        return;
    for (int i = 0; i < 16; i++)
        uuid[i] = wire[15 - i];
    proto_item *item = proto_tree_add_bytes(tree, hf_btad_uuid128, tvb, offset, 16, uuid);
    proto_item_append_text(item,
                           " (%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x)",
                           uuid[0], uuid[1], uuid[2], uuid[3], uuid[4], uuid[5], uuid[6], uuid[7], uuid[8],
                           uuid[9], uuid[10], uuid[11], uuid[12], uuid[13], uuid[14], uuid[15]);
}

/* A UUID of `width` bytes (2, 4 or 16) at `offset`. */
static void add_uuid(proto_tree *tree, tvbuff_t *tvb, gint offset, gint width)
{
    if (width == 16)
        add_uuid128(tree, tvb, offset);
    else
        proto_tree_add_item(tree, width == 2 ? hf_btad_uuid16 : hf_btad_uuid32, tvb, offset, width, TRUE);
}

/*
 * A name on its structure's line too, when it is short printable ASCII (the
 * name's own item shows any other text, escaped as the host escapes packet text).
 */
static void append_name(proto_item *structure, tvbuff_t *tvb, gint offset, gint len)
{
    char text[65];
    if (!structure || len <= 0 || len >= (gint)sizeof text)
        return;
    tvb_memcpy(tvb, text, offset, len);
    for (gint i = 0; i < len; i++)
        if (text[i] < 0x20 || text[i] > 0x7E || text[i] == '\\')
            return;
    text[len] = '\0';
    proto_item_append_text(structure, " \"%s\"", text);
}

/* The smallest value of each kind that is decoded: anything shorter is bytes. */
static gint least_length(const ad_rule &rule, gint len)
{
    switch (rule.kind) {
    case AD_FLAGS:
    case AD_URI:
        return 1;
    case AD_NUMBER:
    case AD_SERVICE_DATA:
        return rule.width;
    case AD_MANUFACTURER:
    case AD_APPEARANCE:
        return 2;
    case AD_CLASS_OF_DEVICE:
        return 3;
    case AD_CONN_INTERVALS:
        return 4;
    case AD_LE_ADDRESS:
        return 7;
    case AD_DEVICE_ID:
        return len == 8 ? 8 : len + 1; /* any other length is a TK value */
    case AD_ADV_INTERVAL:
        return rule.width ? rule.width : 3;
    case AD_BYTES:
    case AD_UUIDS:
    case AD_TEXT:
    case AD_ADDRESSES:
        return 0;
    }
    return 0;
}

/* A value in units of `unit` ms, " (%g ms)", or `none` for 0xFFFF when given. */
static void append_ms(proto_item *item, guint32 value, double unit, const char *none)
{
    if (none && value == 0xFFFF)
        proto_item_append_text(item, " (%s)", none);
    else
        proto_item_append_text(item, " (%g ms)", value * unit);
}

/*
 * The value of an AD structure of type `type`, from `offset` to `end`: as its
 * rule says, and the bytes a rule does not take (all of them for a type
 * without a rule, or too short for its rule) as data.
 */
static void dissect_value(proto_tree *tree, proto_item *structure, tvbuff_t *tvb, guint8 type, gint offset, gint end)
{
    gint len = end - offset;
    const ad_rule *rule = nullptr;
    for (const ad_rule &r : ad_rules)
        if (r.type == type)
            rule = &r;
    if (!rule || len < least_length(*rule, len)) {
        add_data(tree, hf_btad_data, tvb, offset, end);
        return;
    }

    gint used = len; /* bytes the rule takes */
    switch (rule->kind) {
    case AD_FLAGS: {
        static int *const bits[] = {
            &hf_btad_flags_le_limited,          &hf_btad_flags_le_general,    &hf_btad_flags_bredr_not_supported,
            &hf_btad_flags_le_bredr_controller, &hf_btad_flags_le_bredr_host, &hf_btad_flags_reserved,
        };
        proto_item *item = proto_tree_add_item(tree, hf_btad_flags, tvb, offset, 1, TRUE);
        proto_tree *flags_tree = proto_item_add_subtree(item, ett_btad_flags);
        for (int *const hf_bit : bits)
            proto_tree_add_item(flags_tree, *hf_bit, tvb, offset, 1, TRUE);
        used = 1;
        break;
    }
    case AD_UUIDS:
        used = len - len % rule->width;
        for (gint at = 0; at < used; at += rule->width)
            add_uuid(tree, tvb, offset + at, rule->width);
        break;
    case AD_TEXT:
        proto_tree_add_item(tree, *rule->hf, tvb, offset, len, FALSE);
        append_name(structure, tvb, offset, len);
        break;
    case AD_NUMBER:
        proto_tree_add_item(tree, *rule->hf, tvb, offset, rule->width, TRUE);
        used = rule->width;
        break;
    case AD_CLASS_OF_DEVICE:
        bthci_add_class_of_device(tree, hf_btad_class_of_device, tvb, offset);
        used = 3;
        break;
    case AD_DEVICE_ID:
        for (const auto &row : device_id_rows)
            proto_tree_add_item(tree, *row.hf, tvb, offset + row.offset, 2, TRUE);
        break;
    case AD_CONN_INTERVALS:
        /* in units of 1.25 ms; 0xFFFF: no preference */
        append_ms(proto_tree_add_item(tree, hf_btad_conn_interval_min, tvb, offset, 2, TRUE),
                  tvb_get_letohs(tvb, offset), 1.25, "no specific value");
        append_ms(proto_tree_add_item(tree, hf_btad_conn_interval_max, tvb, offset + 2, 2, TRUE),
                  tvb_get_letohs(tvb, offset + 2), 1.25, "no specific value");
        used = 4;
        break;
    case AD_SERVICE_DATA:
        add_uuid(tree, tvb, offset, rule->width);
        add_data(tree, hf_btad_service_data, tvb, offset + rule->width, end);
        break;
    case AD_ADDRESSES:
        used = len - len % 6;
        for (gint at = 0; at < used; at += 6)
            proto_tree_add_item(tree, hf_btad_bd_addr, tvb, offset + at, 6, TRUE);
        break;
    case AD_APPEARANCE: {
        proto_item *item = proto_tree_add_item(tree, hf_btad_appearance, tvb, offset, 2, TRUE);
        proto_tree *at = proto_item_add_subtree(item, ett_btad_appearance);
        proto_tree_add_item(at, hf_btad_appearance_category, tvb, offset, 2, TRUE);
        proto_tree_add_item(at, hf_btad_appearance_subcategory, tvb, offset, 2, TRUE);
        used = 2;
        break;
    }
    case AD_ADV_INTERVAL: {
        /* two bytes, or three or four for the long form, in units of 0.625 ms */
        used = rule->width ? rule->width : (len >= 4 ? 4 : 3);
        proto_item *item = proto_tree_add_item(tree, hf_btad_adv_interval, tvb, offset, used, TRUE);
        guint32 v = used == 2 ? tvb_get_letohs(tvb, offset)
                              : (used == 3 ? tvb_get_letoh24(tvb, offset) : tvb_get_letohl(tvb, offset));
        append_ms(item, v, 0.625, nullptr);
        break;
    }
    case AD_LE_ADDRESS: {
        proto_item *item = proto_tree_add_item(tree, hf_btad_bd_addr, tvb, offset, 6, TRUE);
        bthci_append_le_address_kind(item, tvb, offset, tvb_get_guint8(tvb, offset + 6) & 0x01);
        proto_tree_add_item(tree, hf_btad_le_address_type, tvb, offset + 6, 1, TRUE);
        used = 7;
        break;
    }
    case AD_URI:
        /* a scheme given by one code point below 0x80, then the rest of the URI */
        if (tvb_get_guint8(tvb, offset) < 0x80) {
            proto_tree_add_item(tree, hf_btad_uri_scheme, tvb, offset, 1, TRUE);
            proto_tree_add_item(tree, hf_btad_uri, tvb, offset + 1, len - 1, FALSE);
        } else {
            proto_tree_add_item(tree, hf_btad_uri, tvb, offset, len, FALSE);
        }
        break;
    case AD_MANUFACTURER:
        proto_tree_add_item(tree, hf_btad_company_id, tvb, offset, 2, TRUE);
        add_data(tree, hf_btad_manufacturer_data, tvb, offset + 2, end);
        break;
    case AD_BYTES:
        used = 0;
        break;
    }
    add_data(tree, hf_btad_data, tvb, offset + used, end);
}

void btad_dissect(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree, gint offset, gint length)
{
    if (length <= 0)
        return;
    /*
     * A view of exactly the advertising data: a structure whose length runs
     * past it reads past the view's end, which the host reports as malformed
     * (or as truncated where the capture kept fewer bytes than were sent).
     */
    gint captured = tvb_length_remaining(tvb, offset);
    gint sent = (gint)tvb_reported_length(tvb) - offset;
    if (sent < captured)
        sent = captured;
    tvbuff_t *ad = tvb_new_subset(tvb, offset, captured < length ? captured : length, sent < length ? sent : length);

    proto_item *ti = proto_tree_add_item(tree, proto_btad, ad, 0, length, FALSE);
    tree = proto_item_add_subtree(ti, ett_btad);

    gint pos = 0;
    while (pos < length) {
        guint8 ad_len = tvb_get_guint8(ad, pos);
        if (ad_len == 0) {
            /* the significant part ends; the rest is padding */
            proto_tree_add_item(tree, hf_btad_padding, ad, pos, length - pos, FALSE);
            return;
        }
        guint8 type = 0;
        proto_item *item = NULL;
        proto_tree *st = NULL;
        if (tree) {
            item = proto_tree_add_item(tree, hf_btad_structure, ad, pos, 1 + ad_len, FALSE);
            st = proto_item_add_subtree(item, ett_btad_structure);
        }
        proto_tree_add_item(st, hf_btad_length, ad, pos, 1, TRUE);
        proto_tree_add_item(st, hf_btad_type, ad, pos + 1, 1, TRUE);
        type = tvb_get_guint8(ad, pos + 1);
        proto_item_append_text(item, ": %s", val_to_str(type, btad_type_vals, "Unknown (0x%02x)"));
        /* the whole value is there, or the frame ends here */
        tvb_ensure_bytes(ad, pos + 2, ad_len - 1);
        dissect_value(st, item, ad, type, pos + 2, pos + 1 + ad_len);
        pos += 1 + ad_len;
    }
}

/* ---- registration ---- */

void proto_register_btad(void)
{
    proto_btad = proto_register_protocol("Bluetooth Advertising Data", "AD", "btad");
    proto_register_field_array(proto_btad, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
}
