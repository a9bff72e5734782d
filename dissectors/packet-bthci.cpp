/*
 * Bluetooth HCI capture header: one byte in front of every HCI packet,
 * bit 7 the direction (0 incoming, 1 outgoing), bits 6 to 0 the HCI packet
 * type (1 command, 2 ACL data, 3 SCO data, 4 event).  This unit also holds
 * the plug-in's entry points.
 */
#include "packet-bthci.h"

#include <cstdio>

// Exported names get C linkage, so they are not mangled, and default visibility, so they stay in
// the library's dynamic symbol table even if the rest of the build hides its symbols. The host
// needs both to find them by name.
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// A const object at namespace scope is normally internal to its unit. Putting extern "C" directly
// on this declaration gives it external linkage, so the symbol can be looked up.
PLUGIN_EXPORT const char version[] = "1.0.0";

// All protocol, field and subtree ids start at -1. proto_register_bthci replaces them with the ids
// the host assigns, so nothing here may be added to a tree before it has run.
static int proto_bthci = -1;
static int hf_bthci_type = -1;
static int hf_bthci_dir = -1;
static gint ett_bthci = -1;

/* Class of Device: major service classes, major and minor device class, format type. */
static int hf_bthci_cod_service_classes = -1;
static int hf_bthci_cod_limited_discoverable = -1;
static int hf_bthci_cod_le_audio = -1;
static int hf_bthci_cod_positioning = -1;
static int hf_bthci_cod_networking = -1;
static int hf_bthci_cod_rendering = -1;
static int hf_bthci_cod_capturing = -1;
static int hf_bthci_cod_object_transfer = -1;
static int hf_bthci_cod_audio = -1;
static int hf_bthci_cod_telephony = -1;
static int hf_bthci_cod_information = -1;
// The text for this field comes from the masked item, while the choice of minor fields is made
// separately in bthci_add_class_of_device from the raw byte. Both must use the same five bits.
static int hf_bthci_cod_major_class = -1;
// Fallback for a major class without a row in cod_minor_fields, such as 0x00 or 0x1F: the six
// minor bits are shown as a bare number.
static int hf_bthci_cod_minor_class = -1;
static int hf_bthci_cod_minor_computer = -1;
static int hf_bthci_cod_minor_phone = -1;
// For this major class the six minor bits are split: three load bits (mask 0xE0) above three
// sub-field bits (mask 0x1C).
static int hf_bthci_cod_minor_lan_load = -1;
static int hf_bthci_cod_minor_lan_sub = -1;
static int hf_bthci_cod_minor_av = -1;
// A peripheral also splits its minor bits, into two kind bits (mask 0xC0) and four device bits
// (mask 0x3C), so a device can be a keyboard and a remote control at once.
static int hf_bthci_cod_minor_peripheral_kind = -1;
static int hf_bthci_cod_minor_peripheral_device = -1;
// The imaging bits are independent flags and not a code. A minor byte of 0xC0 sets both scanner
// (0x40) and printer (0x80).
static int hf_bthci_cod_minor_imaging_display = -1;
static int hf_bthci_cod_minor_imaging_camera = -1;
static int hf_bthci_cod_minor_imaging_scanner = -1;
static int hf_bthci_cod_minor_imaging_printer = -1;
static int hf_bthci_cod_minor_wearable = -1;
static int hf_bthci_cod_minor_toy = -1;
static int hf_bthci_cod_minor_health = -1;
static int hf_bthci_cod_format_type = -1;
// Used for the Class of Device item and for the service classes beneath it, so the two share one
// remembered expanded or collapsed state.
static gint ett_bthci_cod = -1;

// The four payload handles are looked up once in proto_reg_handoff_bthci and then used by
// dissect_bthci for each packet.
static dissector_handle_t bthci_cmd_handle;
static dissector_handle_t btacl_handle;
static dissector_handle_t btsco_handle;
static dissector_handle_t bthci_evt_handle;

// The same four numbers drive protocol_column_text and the switch in dissect_bthci. A new packet
// type has to be added in all three places.
static const value_string bthci_type_vals[] = {
    {1, "HCI Command"},
    {2, "ACL Data"},
    {3, "SCO Data"},
    {4, "HCI Event"},
    {0, NULL},
};

// The keys are the value after masking and shifting: header bit 0x80 arrives here as 1. Note that
// pinfo->p2p_dir uses the opposite sense.
static const value_string bthci_dir_vals[] = {
    {0, "Incomming"},
    {1, "Outgoing"},
    {0, NULL},
};

// Keys are bits 12 to 8 of the Class of Device. Values 0x0A to 0x1E have no row, so they are shown
// without a name.
static const value_string cod_major_class_vals[] = {
    {0x00, "Miscellaneous"},
    {0x01, "Computer"},
    {0x02, "Phone"},
    {0x03, "LAN/Network Access Point"},
    {0x04, "Audio/Video"},
    {0x05, "Peripheral"},
    {0x06, "Imaging"},
    {0x07, "Wearable"},
    {0x08, "Toy"},
    {0x09, "Health"},
    {0x1F, "Uncategorized"},
    {0, NULL},
};

// Keys here are the minor bits already shifted right by two. A low byte of 0x0C is looked up as 3,
// "Laptop".
static const value_string cod_minor_computer_vals[] = {
    {0x00, "Uncategorized"},
    {0x01, "Desktop workstation"},
    {0x02, "Server-class computer"},
    {0x03, "Laptop"},
    {0x04, "Handheld PC/PDA (clamshell)"},
    {0x05, "Palm-size PC/PDA"},
    {0x06, "Wearable computer (watch size)"},
    {0x07, "Tablet"},
    {0, NULL},
};

static const value_string cod_minor_phone_vals[] = {
    {0x00, "Uncategorized"},
    {0x01, "Cellular"},
    {0x02, "Cordless"},
    {0x03, "Smartphone"},
    {0x04, "Wired modem or voice gateway"},
    {0x05, "Common ISDN access"},
    {0, NULL},
};

// Only the top three bits of the low byte are looked up: 0x60 & 0xE0 is 0x60, shifted by five
// gives 3, "33% to 50% utilized".
static const value_string cod_minor_lan_load_vals[] = {
    {0x00, "Fully available"},
    {0x01, "1% to 17% utilized"},
    {0x02, "17% to 33% utilized"},
    {0x03, "33% to 50% utilized"},
    {0x04, "50% to 67% utilized"},
    {0x05, "67% to 83% utilized"},
    {0x06, "83% to 99% utilized"},
    {0x07, "No service available"},
    {0, NULL},
};

// Values 0x03 and 0x11 are left out on purpose of the lookup: they find no name. A low byte of
// 0x18 gives 6, "Headphones".
static const value_string cod_minor_av_vals[] = {
    {0x00, "Uncategorized"},
    {0x01, "Wearable Headset Device"},
    {0x02, "Hands-free Device"},
    {0x04, "Microphone"},
    {0x05, "Loudspeaker"},
    {0x06, "Headphones"},
    {0x07, "Portable Audio"},
    {0x08, "Car audio"},
    {0x09, "Set-top box"},
    {0x0A, "HiFi Audio Device"},
    {0x0B, "VCR"},
    {0x0C, "Video Camera"},
    {0x0D, "Camcorder"},
    {0x0E, "Video Monitor"},
    {0x0F, "Video Display and Loudspeaker"},
    {0x10, "Video Conferencing"},
    {0x12, "Gaming/Toy"},
    {0, NULL},
};

// The two bits combine: 1 is a keyboard, 2 a pointing device, and 3 is both.
static const value_string cod_minor_peripheral_kind_vals[] = {
    {0x00, "Not Keyboard / Not Pointing Device"},
    {0x01, "Keyboard"},
    {0x02, "Pointing device"},
    {0x03, "Combo keyboard/pointing device"},
    {0, NULL},
};

// The field has four bits but only 0 to 9 have names; 10 to 15 are shown as numbers.
static const value_string cod_minor_peripheral_device_vals[] = {
    {0x00, "Uncategorized"},
    {0x01, "Joystick"},
    {0x02, "Gamepad"},
    {0x03, "Remote control"},
    {0x04, "Sensing device"},
    {0x05, "Digitizer tablet"},
    {0x06, "Card Reader"},
    {0x07, "Digital Pen"},
    {0x08, "Handheld scanner"},
    {0x09, "Handheld gestural input device"},
    {0, NULL},
};

// There is no row for 0, so a wearable that leaves its minor class zero gets no name, unlike a
// computer or a phone.
static const value_string cod_minor_wearable_vals[] = {
    {0x01, "Wristwatch"},
    {0x02, "Pager"},
    {0x03, "Jacket"},
    {0x04, "Helmet"},
    {0x05, "Glasses"},
    {0x06, "Pin"},
    {0, NULL},
};

static const value_string cod_minor_toy_vals[] = {
    {0x01, "Robot"},
    {0x02, "Vehicle"},
    {0x03, "Doll/Action figure"},
    {0x04, "Controller"},
    {0x05, "Game"},
    {0, NULL},
};

// Example: Class of Device 0x000914 has major class 0x09 and minor 0x14 >> 2 = 5, "Pulse
// Oximeter".
static const value_string cod_minor_health_vals[] = {
    {0x00, "Undefined"},
    {0x01, "Blood Pressure Monitor"},
    {0x02, "Thermometer"},
    {0x03, "Weighing Scale"},
    {0x04, "Glucose Meter"},
    {0x05, "Pulse Oximeter"},
    {0x06, "Heart/Pulse Rate Monitor"},
    {0x07, "Health Data Display"},
    {0x08, "Step Counter"},
    {0x09, "Body Composition Analyzer"},
    {0x0A, "Peak Flow Monitor"},
    {0x0B, "Medication Monitor"},
    {0x0C, "Knee Prosthesis"},
    {0x0D, "Ankle Prosthesis"},
    {0x0E, "Generic Health Manager"},
    {0x0F, "Personal Mobility Device"},
    {0, NULL},
};

// The host shifts a masked value down to the lowest set bit of its mask before looking up the
// text, so table keys are unshifted numbers. For FT_BOOLEAN the 24 is the width of the bit
// display, not a base. Several rows deliberately share the filter name
// bthci.cod.minor_device_class, so one filter matches whichever variant was added; such rows must
// keep compatible types.
static hf_register_info hf[] = {
    {&hf_bthci_type, {"Type", "quarn.type", FT_UINT8, BASE_DEC, VALS(bthci_type_vals), 0x7F, "HCI Packet Type", HFILL}},
    {&hf_bthci_dir, {"Direction", "quarn.dir", FT_UINT8, BASE_DEC, VALS(bthci_dir_vals), 0x80, "HCI Packet Direction", HFILL}},
    {&hf_bthci_cod_service_classes, {"Major Service Classes", "bthci.cod.major_service_classes", FT_UINT24, BASE_HEX, NULL, 0xFFE000, "Major Service Classes", HFILL}},
    {&hf_bthci_cod_limited_discoverable, {"Limited Discoverable Mode", "bthci.cod.limited_discoverable", FT_BOOLEAN, 24, NULL, 0x002000, "Limited Discoverable Mode", HFILL}},
    {&hf_bthci_cod_le_audio, {"LE audio", "bthci.cod.le_audio", FT_BOOLEAN, 24, NULL, 0x004000, "LE audio", HFILL}},
    {&hf_bthci_cod_positioning, {"Positioning", "bthci.cod.positioning", FT_BOOLEAN, 24, NULL, 0x010000, "Positioning (Location identification)", HFILL}},
    {&hf_bthci_cod_networking, {"Networking", "bthci.cod.networking", FT_BOOLEAN, 24, NULL, 0x020000, "Networking (LAN, Ad hoc, ...)", HFILL}},
    {&hf_bthci_cod_rendering, {"Rendering", "bthci.cod.rendering", FT_BOOLEAN, 24, NULL, 0x040000, "Rendering (Printing, Speakers, ...)", HFILL}},
    {&hf_bthci_cod_capturing, {"Capturing", "bthci.cod.capturing", FT_BOOLEAN, 24, NULL, 0x080000, "Capturing (Scanner, Microphone, ...)", HFILL}},
    {&hf_bthci_cod_object_transfer, {"Object Transfer", "bthci.cod.object_transfer", FT_BOOLEAN, 24, NULL, 0x100000, "Object Transfer (v-Inbox, v-Folder, ...)", HFILL}},
    {&hf_bthci_cod_audio, {"Audio", "bthci.cod.audio", FT_BOOLEAN, 24, NULL, 0x200000, "Audio (Speaker, Microphone, Headset service, ...)", HFILL}},
    {&hf_bthci_cod_telephony, {"Telephony", "bthci.cod.telephony", FT_BOOLEAN, 24, NULL, 0x400000, "Telephony (Cordless telephony, Modem, Headset service, ...)", HFILL}},
    {&hf_bthci_cod_information, {"Information", "bthci.cod.information", FT_BOOLEAN, 24, NULL, 0x800000, "Information (WEB-server, WAP-server, ...)", HFILL}},
    {&hf_bthci_cod_major_class, {"Major Device Class", "bthci.cod.major_device_class", FT_UINT24, BASE_HEX, VALS(cod_major_class_vals), 0x001F00, "Major Device Class", HFILL}},
    {&hf_bthci_cod_minor_class, {"Minor Device Class", "bthci.cod.minor_device_class", FT_UINT24, BASE_HEX, NULL, 0x0000FC, "Minor Device Class", HFILL}},
    {&hf_bthci_cod_minor_computer, {"Minor Device Class", "bthci.cod.minor_device_class", FT_UINT24, BASE_HEX, VALS(cod_minor_computer_vals), 0x0000FC, "Minor Device Class of a computer", HFILL}},
    {&hf_bthci_cod_minor_phone, {"Minor Device Class", "bthci.cod.minor_device_class", FT_UINT24, BASE_HEX, VALS(cod_minor_phone_vals), 0x0000FC, "Minor Device Class of a phone", HFILL}},
    {&hf_bthci_cod_minor_lan_load, {"Load Factor", "bthci.cod.lan_load_factor", FT_UINT24, BASE_HEX, VALS(cod_minor_lan_load_vals), 0x0000E0, "Utilization of a LAN/Network Access Point", HFILL}},
    {&hf_bthci_cod_minor_lan_sub, {"Sub-Field", "bthci.cod.lan_sub_field", FT_UINT24, BASE_HEX, NULL, 0x00001C, "Sub-field of a LAN/Network Access Point", HFILL}},
    {&hf_bthci_cod_minor_av, {"Minor Device Class", "bthci.cod.minor_device_class", FT_UINT24, BASE_HEX, VALS(cod_minor_av_vals), 0x0000FC, "Minor Device Class of an audio/video device", HFILL}},
    {&hf_bthci_cod_minor_peripheral_kind, {"Keyboard/Pointing", "bthci.cod.peripheral_kind", FT_UINT24, BASE_HEX, VALS(cod_minor_peripheral_kind_vals), 0x0000C0, "Keyboard or pointing device", HFILL}},
    {&hf_bthci_cod_minor_peripheral_device, {"Minor Device Class", "bthci.cod.minor_device_class", FT_UINT24, BASE_HEX, VALS(cod_minor_peripheral_device_vals), 0x00003C, "Minor Device Class of a peripheral", HFILL}},
    {&hf_bthci_cod_minor_imaging_display, {"Display", "bthci.cod.imaging_display", FT_BOOLEAN, 24, NULL, 0x000010, "Imaging: display", HFILL}},
    {&hf_bthci_cod_minor_imaging_camera, {"Camera", "bthci.cod.imaging_camera", FT_BOOLEAN, 24, NULL, 0x000020, "Imaging: camera", HFILL}},
    {&hf_bthci_cod_minor_imaging_scanner, {"Scanner", "bthci.cod.imaging_scanner", FT_BOOLEAN, 24, NULL, 0x000040, "Imaging: scanner", HFILL}},
    {&hf_bthci_cod_minor_imaging_printer, {"Printer", "bthci.cod.imaging_printer", FT_BOOLEAN, 24, NULL, 0x000080, "Imaging: printer", HFILL}},
    {&hf_bthci_cod_minor_wearable, {"Minor Device Class", "bthci.cod.minor_device_class", FT_UINT24, BASE_HEX, VALS(cod_minor_wearable_vals), 0x0000FC, "Minor Device Class of a wearable device", HFILL}},
    {&hf_bthci_cod_minor_toy, {"Minor Device Class", "bthci.cod.minor_device_class", FT_UINT24, BASE_HEX, VALS(cod_minor_toy_vals), 0x0000FC, "Minor Device Class of a toy", HFILL}},
    {&hf_bthci_cod_minor_health, {"Minor Device Class", "bthci.cod.minor_device_class", FT_UINT24, BASE_HEX, VALS(cod_minor_health_vals), 0x0000FC, "Minor Device Class of a health device", HFILL}},
    {&hf_bthci_cod_format_type, {"Format Type", "bthci.cod.format_type", FT_UINT24, BASE_HEX, NULL, 0x000003, "Format Type", HFILL}},
};

// Holds pointers, not values, because registration writes the assigned subtree ids back through
// them.
static gint *ett[] = {
    &ett_bthci,
    &ett_bthci_cod,
};

/* The service-class bits of a Class of Device, most significant first. */
static int *const cod_service_bits[] = {
    &hf_bthci_cod_information, &hf_bthci_cod_telephony,  &hf_bthci_cod_audio,
    &hf_bthci_cod_object_transfer, &hf_bthci_cod_capturing, &hf_bthci_cod_rendering,
    &hf_bthci_cod_networking, &hf_bthci_cod_positioning, &hf_bthci_cod_le_audio,
    &hf_bthci_cod_limited_discoverable,
};

/* The minor device class fields of each major device class, in the order shown. */
static const struct {
    // Compared with bits 12 to 8 of the Class of Device. Each value appears once, since the search
    // in bthci_add_class_of_device does not stop at the first match.
    guint32 major;
    // Unused slots are null and end the list early. Imaging fills all four and has no null at the
    // end, so a reader must also stop at index 4.
    int *fields[4];
} cod_minor_fields[] = {
    {0x01, {&hf_bthci_cod_minor_computer}},
    {0x02, {&hf_bthci_cod_minor_phone}},
    {0x03, {&hf_bthci_cod_minor_lan_load, &hf_bthci_cod_minor_lan_sub}},
    {0x04, {&hf_bthci_cod_minor_av}},
    {0x05, {&hf_bthci_cod_minor_peripheral_kind, &hf_bthci_cod_minor_peripheral_device}},
    {0x06, {&hf_bthci_cod_minor_imaging_display, &hf_bthci_cod_minor_imaging_camera,
            &hf_bthci_cod_minor_imaging_scanner, &hf_bthci_cod_minor_imaging_printer}},
    {0x07, {&hf_bthci_cod_minor_wearable}},
    {0x08, {&hf_bthci_cod_minor_toy}},
    {0x09, {&hf_bthci_cod_minor_health}},
};

/* ---- addresses ---- */

void _bda2str(char *str, const BD_ADDR *p)
{
    // Six pairs of digits, five colons and the ending zero make 18 bytes. Stored bytes 56 34 12 cc
    // bb aa are written as "aa:bb:cc:12:34:56".
    g_snprintf(str, 18, "%02x:%02x:%02x:%02x:%02x:%02x", p->bda[5], p->bda[4], p->bda[3], p->bda[2], p->bda[1],
             p->bda[0]);
}

// Two results can be used in one format call, for example source and destination. A third call
// overwrites the first result, so text that must live longer has to be copied.
char *bda2str(const BD_ADDR *bda)
{
    static char str[2][18];
    static int cur = 0;

    // Switches buffers before writing, so the result of the previous call stays intact. The first
    // call uses str[1], the second str[0].
    cur = cur ? 0 : 1;
    _bda2str(str[cur], bda);
    return str[cur];
}

/* ---- helpers shared by the HCI decoders ---- */

void bthci_append_le_address_kind(proto_item *item, tvbuff_t *tvb, gint addr_offset, guint8 address_type)
{
    // Without an item there is nothing to append to, and the address byte is not read either.
    if (!item)
        return;
    switch (address_type) {
    case 0x00:
        proto_item_append_text(item, " (Public)");
        return;
    case 0x02:
        proto_item_append_text(item, " (Public Identity)");
        return;
    case 0x03:
        proto_item_append_text(item, " (Random Static Identity)");
        return;
    // The one type that goes on to the second switch; every other case returns. Identity types
    // 0x02 and 0x03 are therefore named from the type alone.
    case 0x01:
        break;
    case 0xFF:
        proto_item_append_text(item, " (Anonymous)");
        return;
    default:
        proto_item_append_text(item, " (Unknown address type 0x%02x)", address_type);
        return;
    }
    /* a random address: its two most significant bits say which kind */
    switch (tvb_get_guint8(tvb, addr_offset + 5) >> 6) {
    // Example for the top byte: 0xC4 >> 6 is 3 (static), 0x7A >> 6 is 1 (resolvable), 0x3F >> 6 is
    // 0 (non-resolvable).
    case 3:
        proto_item_append_text(item, " (Random static)");
        break;
    case 1:
        proto_item_append_text(item, " (Random resolvable private)");
        break;
    case 0:
        proto_item_append_text(item, " (Random non-resolvable private)");
        break;
    // Only the value 2 gets here, that is a top byte of 0x80 to 0xBF.
    default:
        proto_item_append_text(item, " (Random, reserved kind)");
        break;
    }
}

// Example: bytes 0c 02 5a read as 0x5A020C. Service bits 0x5A0000 are telephony, object transfer,
// capturing and networking; the major class is 2, "Phone"; the minor is 0x0C >> 2 = 3,
// "Smartphone".
proto_item *bthci_add_class_of_device(proto_tree *tree, int hf, tvbuff_t *tvb, gint offset)
{
    // TRUE selects little-endian order. All items below must cover the same three bytes in the
    // same order, because their masks are written for the whole 24-bit value.
    proto_item *item = proto_tree_add_item(tree, hf, tvb, offset, 3, TRUE);
    if (!item)
        return item;
    proto_tree *cod_tree = proto_item_add_subtree(item, ett_bthci_cod);
    // In little-endian order the middle byte holds bits 15 to 8, so its low five bits are the
    // major class; the upper three belong to the service classes.
    guint32 major = (tvb_get_guint8(tvb, offset + 1)) & 0x1F;

    proto_item *services = proto_tree_add_item(cod_tree, hf_bthci_cod_service_classes, tvb, offset, 3, TRUE);
    proto_tree *services_tree = proto_item_add_subtree(services, ett_bthci_cod);
    // Each flag is added whether set or not, so the subtree has the same rows for every device.
    for (int *bit : cod_service_bits)
        proto_tree_add_item(services_tree, *bit, tvb, offset, 3, TRUE);
    proto_tree_add_item(cod_tree, hf_bthci_cod_major_class, tvb, offset, 3, TRUE);

    int *const *minor = nullptr;
    for (const auto &entry : cod_minor_fields)
        if (entry.major == major)
            minor = entry.fields;
    // An unlisted major class still shows its minor bits, only without a meaning.
    if (!minor) {
        proto_tree_add_item(cod_tree, hf_bthci_cod_minor_class, tvb, offset, 3, TRUE);
    } else {
        for (int i = 0; i < 4 && minor[i]; i++)
            proto_tree_add_item(cod_tree, *minor[i], tvb, offset, 3, TRUE);
    }
    proto_tree_add_item(cod_tree, hf_bthci_cod_format_type, tvb, offset, 3, TRUE);
    return item;
}

/* ---- the demultiplexer ---- */

static const char *protocol_column_text(guint8 type)
{
    switch (type) {
    case 1:
        return "CMD";
    case 2:
        return "ACL";
    case 3:
        return "SCO";
    case 4:
        return "EVENT";
    default:
        return "unknown";
    }
}

// Header 0x04 is an incoming event: p2p_dir becomes 1 and the info column starts with "-> ".
// Header 0x81 is an outgoing command: p2p_dir becomes 0 and the column starts with "<- ".
static void dissect_bthci(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    guint8 header = tvb_get_guint8(tvb, 0);
    guint8 type = header & 0x7F;

    // Inverts the header bit: the host's convention is 0 for sent and 1 for received. It has to be
    // set before bt_info_direction and the payload dissectors run, as they get the direction from
    // pinfo.
    pinfo->p2p_dir = (header & 0x80) ? 0 : 1;

    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, protocol_column_text(type));
    if (check_col(pinfo->cinfo, COL_INFO)) {
        col_clear(pinfo->cinfo, COL_INFO);
        bt_info_direction(pinfo);
    }

    // The payload without the header byte. The two -1 lengths take everything that remains, both
    // captured and reported.
    tvbuff_t *next_tvb = tvb_new_subset(tvb, 1, -1, -1);

    proto_item *ti = proto_tree_add_item(tree, proto_bthci, tvb, 0, -1, FALSE);
    proto_tree *bthci_tree = proto_item_add_subtree(ti, ett_bthci);
    // Direction and type both cover byte 0; their masks 0x80 and 0x7F pick the bits.
    proto_tree_add_item(bthci_tree, hf_bthci_dir, tvb, 0, 1, FALSE);
    proto_tree_add_item(bthci_tree, hf_bthci_type, tvb, 0, 1, FALSE);

    switch (type) {
    case 1:
        // The payload gets the top-level tree and not bthci_tree, so its protocol appears beside
        // this header rather than inside it.
        call_dissector(bthci_cmd_handle, next_tvb, pinfo, tree);
        break;
    case 2:
        call_dissector(btacl_handle, next_tvb, pinfo, tree);
        break;
    case 3:
        call_dissector(btsco_handle, next_tvb, pinfo, tree);
        break;
    case 4:
        call_dissector(bthci_evt_handle, next_tvb, pinfo, tree);
        break;
    // For any other type, such as 0 or 5, only the header is shown and no payload dissector is
    // called.
    default:
        break;
    }
}

void proto_register_bthci(void)
{
    // The protocol comes first because its id is needed to register the fields.
    proto_bthci = proto_register_protocol("Bluetooth HCI Packet", "HCI", "bthci");
    proto_register_field_array(proto_bthci, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
}

void proto_reg_handoff_bthci(void)
{
    // Looks dissectors up by name, so they must have been registered under exactly these names
    // beforehand. That is why this belongs to the hand-off stage and not to registration.
    bthci_cmd_handle = find_dissector("bthci_cmd");
    btacl_handle = find_dissector("btacl");
    btsco_handle = find_dissector("btsco");
    bthci_evt_handle = find_dissector("bthci_evt");

    dissector_handle_t bthci_handle = create_dissector_handle(dissect_bthci, proto_bthci);
    // From here on, Ethernet frames of type 0xB123 reach dissect_bthci.
    dissector_add("ethertype", 0xB123, bthci_handle);
}

/* ---- plug-in entry points ---- */

PLUGIN_EXPORT void plugin_init(void)
{
    // Registration stage: it has to be complete before plugin_reg_handoff, whose lookups depend on
    // it.
    proto_register_bthci();
    proto_register_bthci_cmd();
    proto_register_bthci_evt();
    proto_register_btacl();
    proto_register_btsco();
    proto_register_btl2cap();
    proto_register_btbnep();
    proto_register_btrfcomm();
    proto_register_btsdp();
    // Registered here but without a counterpart in plugin_reg_handoff.
    proto_register_btad();
    proto_register_btatt();
    proto_register_btsmp();
    proto_register_btavdtp();
    proto_register_btavctp();
    proto_register_btavrcp();
    proto_register_bthfp();
}

PLUGIN_EXPORT void plugin_reg_handoff(void)
{
    // Hand-off stage, run after every protocol has been registered, so that one protocol can find
    // another whatever their order in plugin_init.
    proto_reg_handoff_bthci();
    proto_reg_handoff_bthci_evt();
    proto_reg_handoff_bthci_cmd();
    proto_reg_handoff_btacl();
    proto_reg_handoff_btsco();
    proto_reg_handoff_btl2cap();
    proto_reg_handoff_btbnep();
    proto_reg_handoff_btrfcomm();
    proto_reg_handoff_btsdp();
    proto_reg_handoff_btatt();
    proto_reg_handoff_btsmp();
    proto_reg_handoff_btavdtp();
    proto_reg_handoff_btavctp();
    proto_reg_handoff_btavrcp();
    proto_reg_handoff_bthfp();
}
