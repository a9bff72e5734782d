/*
 * Bluetooth SDP PDUs: a 5-byte header (PDU ID, transaction ID, parameter
 * length, big-endian) followed by the parameters of one of seven PDU types.
 * Most parameters are data elements: a header byte holding the type
 * (bits 7..3) and the size index (bits 2..0), for size indexes 5 to 7 an
 * 8-, 16- or 32-bit length, then the value, big-endian.  Sequences and
 * alternatives hold further data elements.
 */
#include "packet-btsdp.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "bt-message-buffer.h"
#include "packet-bthci.h"
#include "packet-btl2cap.h"

/*
 * Sequences and alternatives may nest as deep as a PDU allows, two bytes a
 * level.  Real service records use a handful of levels; one that lies inside
 * this many others is shown with a note and skipped by its length, so that
 * hostile nesting cannot exhaust the stack.
 */
#define SDP_MAX_NESTING 32

/*
 * No buffer reaches this far.  A declared length that would end an element
 * beyond it is refused like a read past the end of the data, which keeps
 * every offset computed from lengths within int.
 */
#define SDP_MAX_ELEMENT_END 0x40000000

/*
 * An answer split over several responses is collected per L2CAP channel
 * while it is open: at most this many answers at once (a new one takes the
 * slot of the oldest), and at most this many attribute-list bytes each (a
 * longer answer is dropped and its parts stay shown as parts).
 */
#define SDP_MAX_OPEN_ANSWERS 8
#define SDP_MAX_ANSWER_BYTES 0x40000
/* A continuation state holds at most 16 bytes. */
#define SDP_MAX_CONTINUATION 16

/* Summary of one attribute value, the terminating NUL included. */
#define SDP_SUMMARY_LEN 1024
/* Text of one string or URL value, the terminating NUL included. */
#define SDP_STRING_LEN 4096

static int proto_btsdp = -1;
static int hf_pduid = -1;
static int hf_tid = -1;
static int hf_plen = -1;
static int hf_error_code = -1;
static int hf_ssr_total_count = -1;
static int hf_ssr_current_count = -1;
static int hf_ssares_al_bytecount = -1;
static int hf_continuation_state = -1;
static int hf_continuation_bytes = -1;
static int hf_partial_list = -1;

static gint ett_btsdp = -1;
static gint ett_btsdp_ssr = -1;
static gint ett_btsdp_des = -1;
static gint ett_btsdp_attribute = -1;
static gint ett_btsdp_service_search_pattern = -1;
static gint ett_btsdp_attribute_idlist = -1;
static gint ett_btsdp_continuation = -1;
static gint ett_btsdp_reassembled = -1;

/* ---- value tables ---- */

static const value_string vs_pduid[] = {
    {0x1, "SDP_ErrorResponse"},
    {0x2, "SDP_ServiceSearchRequest"},
    {0x3, "SDP_ServiceSearchResponse"},
    {0x4, "SDP_ServiceAttributeRequest"},
    {0x5, "SDP_ServiceAttributeResponse"},
    {0x6, "SDP_ServiceSearchAttributeRequest"},
    {0x7, "SDP_ServiceSearchAttributeResponse"},
    {0, NULL},
};

static const value_string vs_error_code[] = {
    {0x0001, "Invalid/unsupported SDP version"},
    {0x0002, "Invalid Service Record Handle"},
    {0x0003, "Invalid request syntax"},
    {0x0004, "Invalid PDU size"},
    {0x0005, "Invalid Continuation State"},
    {0x0006, "Insufficient Resources to satisfy Request"},
    {0, NULL},
};

static const value_string vs_general_attribute_id[] = {
    {0x0000, "ServiceRecordHandle"},
    {0x0001, "ServiceClassIDList"},
    {0x0002, "ServiceRecordState"},
    {0x0003, "ServiceID"},
    {0x0004, "ProtocolDescriptorList"},
    {0x0005, "BrowseGroupList"},
    {0x0006, "LanguageBaseAttributeIDList"},
    {0x0007, "ServiceinfoTimeToLive"},
    {0x0008, "ServiceAvailability"},
    {0x0009, "BluetoothProfileDescriptorList"},
    {0x000A, "DocumentationURL"},
    {0x000B, "ClientExecutableURL"},
    {0x000C, "IconURL"},
    {0x000D, "AdditionalProtocolDescriptorLists"},
    {0x0100, "Service Name"},
    {0x0101, "Service Description"},
    {0x0102, "Service Provider"},
    {0, NULL},
};

/* 16-bit UUIDs: protocols first, then service classes. */
static const value_string vs_service_classes[] = {
    {0x0001, "SDP"},
    {0x0002, "UDP"},
    {0x0003, "RFCOMM"},
    {0x0004, "TCP"},
    {0x0005, "TCS-BIN"},
    {0x0006, "TCS-AT"},
    {0x0008, "OBEX"},
    {0x0009, "IP"},
    {0x000A, "FTP"},
    {0x000C, "HTTP"},
    {0x000E, "WSP"},
    {0x000F, "BNEP"},
    {0x0010, "UPNP"},
    {0x0011, "HIDP"},
    {0x0012, "HardcopyControlChannel"},
    {0x0014, "HardcopyDataChannel"},
    {0x0016, "HardcopyNotification"},
    {0x0017, "AVCTP"},
    {0x0019, "AVDTP"},
    {0x001B, "CMPT"},
    {0x001D, "UDI_C-Plane"},
    {0x0100, "L2CAP"},

    {0x1000, "ServiceDiscoveryServerServiceClassID"},
    {0x1001, "BrowseGroupDescriptorServiceClassID"},
    {0x1002, "PublicBrowseGroup"},

    {0x1101, "SerialPort"},
    {0x1102, "LANAccessUsingPPP"},
    {0x1103, "DialupNetworking"},
    {0x1104, "IrMCSync"},
    {0x1105, "OBEXObjectPush"},
    {0x1106, "OBEXFileTransfer"},
    {0x1107, "IrMCSyncCommand"},
    {0x1108, "Headset"},
    {0x1109, "CordlessTelephony"},
    {0x110A, "AudioSource"},
    {0x110B, "AudioSink"},
    {0x110C, "A/V_RemoteControlTarget"},
    {0x110D, "AdvancedAudioDistribution"},
    {0x110E, "A/V_RemoteControl"},
    {0x110F, "VideoConferencing"},
    {0x1110, "Intercom"},
    {0x1111, "Fax"},
    {0x1112, "HeadsetAudioGateway"},
    {0x1113, "WAP"},
    {0x1114, "WAP_CLIENT"},
    {0x1115, "PANU"},
    {0x1116, "NAP"},
    {0x1117, "GN"},
    {0x1118, "DirectPrinting"},
    {0x1119, "ReferencePrinting"},
    {0x111A, "Imaging"},
    {0x111B, "ImagingResponder"},
    {0x111C, "ImagingAutomaticArchive"},
    {0x111D, "ImagingReferencedObjects"},
    {0x111E, "Handsfree"},
    {0x111F, "HandsfreeAudioGateway"},
    {0x1120, "DirectPrintingReferenceObjectsService"},
    {0x1121, "ReflectedUI"},
    {0x1122, "BasicPrinting"},
    {0x1123, "PrintingStatus"},
    {0x1124, "HumanInterfaceDeviceService"},
    {0x1125, "HardcopyCableReplacement"},
    {0x1126, "HCR_Print"},
    {0x1127, "HCR_Scan"},
    {0x1128, "Common_ISDN_Access"},
    {0x1129, "VideoConferencingGW"},
    {0x112A, "UDI_MT"},
    {0x112B, "UDI_TA"},
    {0x112C, "Audio/Video"},
    {0x112D, "SIM_Access"},

    {0x1200, "PnPInformation"},
    {0x1201, "GenericNetworking"},
    {0x1202, "GenericFileTransfer"},
    {0x1203, "GenericAudio"},
    {0x1204, "GenericTelephony"},
    {0x1205, "UPNP_Service"},
    {0x1206, "UPNP_IP_Service"},

    {0x1300, "ESDP_UPNP_IP_PAN"},
    {0x1301, "ESDP_UPNP_IP_LAP"},
    {0x1302, "ESDP_UPNP_L2CAP"},

    /* protocols and service classes of later profiles */
    {0x001E, "MCAP_Control_Channel"},
    {0x001F, "MCAP_Data_Channel"},
    {0x112E, "Phonebook_Access_PCE"},
    {0x112F, "Phonebook_Access_PSE"},
    {0x1130, "Phonebook_Access"},
    {0x1131, "Headset_HS"},
    {0x1132, "Message_Access_Server"},
    {0x1133, "Message_Notification_Server"},
    {0x1134, "Message_Access_Profile"},
    {0x1135, "GNSS"},
    {0x1136, "GNSS_Server"},
    {0x1137, "3D_Display"},
    {0x1138, "3D_Glasses"},
    {0x1139, "3D_Synchronization"},
    {0x113A, "MPS_Profile"},
    {0x113B, "MPS_Class"},
    {0x113C, "CTN_Access_Service"},
    {0x113D, "CTN_Notification_Service"},
    {0x113E, "CTN_Profile"},
    {0x1303, "VideoSource"},
    {0x1304, "VideoSink"},
    {0x1305, "VideoDistribution"},
    {0x1400, "HDP"},
    {0x1401, "HDP_Source"},
    {0x1402, "HDP_Sink"},
    {0, NULL},
};

/*
 * Attribute IDs from 0x0200 on mean what the record's service class says
 * (the first UUID of its ServiceClassIDList): one row per class and ID.
 */
typedef struct _class_attribute {
    guint16 service_class;
    guint16 id;
    const char *name;
} class_attribute;

static const class_attribute class_attributes[] = {
    {0x1000, 0x0200, "VersionNumberList"},
    {0x1000, 0x0201, "ServiceDatabaseState"},
    {0x1105, 0x0200, "GoepL2capPsm"},
    {0x1105, 0x0303, "SupportedFormatsList"},
    {0x1106, 0x0200, "GoepL2capPsm"},
    {0x1108, 0x0302, "RemoteAudioVolumeControl"},
    {0x1112, 0x0302, "RemoteAudioVolumeControl"},
    {0x1131, 0x0302, "RemoteAudioVolumeControl"},
    {0x110A, 0x0311, "SupportedFeatures"},
    {0x110B, 0x0311, "SupportedFeatures"},
    {0x110C, 0x0311, "SupportedFeatures"},
    {0x110E, 0x0311, "SupportedFeatures"},
    {0x110F, 0x0311, "SupportedFeatures"},
    {0x111E, 0x0311, "SupportedFeatures"},
    {0x111F, 0x0301, "Network"},
    {0x111F, 0x0311, "SupportedFeatures"},
    {0x1115, 0x030A, "SecurityDescription"},
    {0x1116, 0x030A, "SecurityDescription"},
    {0x1116, 0x030B, "NetAccessType"},
    {0x1116, 0x030C, "MaxNetAccessRate"},
    {0x1117, 0x030A, "SecurityDescription"},
    {0x1124, 0x0200, "HIDDeviceReleaseNumber"},
    {0x1124, 0x0201, "HIDParserVersion"},
    {0x1124, 0x0202, "HIDDeviceSubclass"},
    {0x1124, 0x0203, "HIDCountryCode"},
    {0x1124, 0x0204, "HIDVirtualCable"},
    {0x1124, 0x0205, "HIDReconnectInitiate"},
    {0x1124, 0x0206, "HIDDescriptorList"},
    {0x1124, 0x0207, "HIDLANGIDBaseList"},
    {0x1124, 0x0208, "HIDSDPDisable"},
    {0x1124, 0x0209, "HIDBatteryPower"},
    {0x1124, 0x020A, "HIDRemoteWake"},
    {0x1124, 0x020B, "HIDProfileVersion"},
    {0x1124, 0x020C, "HIDSupervisionTimeout"},
    {0x1124, 0x020D, "HIDNormallyConnectable"},
    {0x1124, 0x020E, "HIDBootDevice"},
    {0x1124, 0x020F, "HIDSSRHostMaxLatency"},
    {0x1124, 0x0210, "HIDSSRHostMinTimeout"},
    {0x112F, 0x0200, "GoepL2capPsm"},
    {0x112F, 0x0314, "SupportedRepositories"},
    {0x112F, 0x0317, "PbapSupportedFeatures"},
    {0x1132, 0x0200, "GoepL2capPsm"},
    {0x1132, 0x0315, "MASInstanceID"},
    {0x1132, 0x0316, "SupportedMessageTypes"},
    {0x1132, 0x0317, "MapSupportedFeatures"},
    {0x1133, 0x0200, "GoepL2capPsm"},
    {0x1133, 0x0317, "MapSupportedFeatures"},
    {0x1200, 0x0200, "SpecificationID"},
    {0x1200, 0x0201, "VendorID"},
    {0x1200, 0x0202, "ProductID"},
    {0x1200, 0x0203, "Version"},
    {0x1200, 0x0204, "PrimaryRecord"},
    {0x1200, 0x0205, "VendorIDSource"},
};

/* The bits of the features bitmaps (SupportedFeatures, SupportedRepositories) by service class. */
typedef struct _class_feature_bit {
    guint16 service_class;
    guint16 id;
    guint8 bit;
    const char *name;
} class_feature_bit;

static const class_feature_bit class_feature_bits[] = {
    {0x111E, 0x0311, 0, "EC and/or NR function"},
    {0x111E, 0x0311, 1, "Call waiting or three-way calling"},
    {0x111E, 0x0311, 2, "CLI presentation"},
    {0x111E, 0x0311, 3, "Voice recognition activation"},
    {0x111E, 0x0311, 4, "Remote volume control"},
    {0x111E, 0x0311, 5, "Wide band speech"},
    {0x111E, 0x0311, 6, "Enhanced voice recognition status"},
    {0x111E, 0x0311, 7, "Voice recognition text"},
    {0x111E, 0x0311, 8, "Super wide band speech"},
    {0x111F, 0x0311, 0, "Three-way calling"},
    {0x111F, 0x0311, 1, "EC and/or NR function"},
    {0x111F, 0x0311, 2, "Voice recognition function"},
    {0x111F, 0x0311, 3, "In-band ring tone"},
    {0x111F, 0x0311, 4, "Attach a number to a voice tag"},
    {0x111F, 0x0311, 5, "Wide band speech"},
    {0x111F, 0x0311, 6, "Enhanced voice recognition status"},
    {0x111F, 0x0311, 7, "Voice recognition text"},
    {0x111F, 0x0311, 8, "Super wide band speech"},
    {0x110A, 0x0311, 0, "Player"},
    {0x110A, 0x0311, 1, "Microphone"},
    {0x110A, 0x0311, 2, "Tuner"},
    {0x110A, 0x0311, 3, "Mixer"},
    {0x110B, 0x0311, 0, "Headphone"},
    {0x110B, 0x0311, 1, "Speaker"},
    {0x110B, 0x0311, 2, "Recorder"},
    {0x110B, 0x0311, 3, "Amplifier"},
    {0x110C, 0x0311, 0, "Category 1: player/recorder"},
    {0x110C, 0x0311, 1, "Category 2: monitor/amplifier"},
    {0x110C, 0x0311, 2, "Category 3: tuner"},
    {0x110C, 0x0311, 3, "Category 4: menu"},
    {0x110C, 0x0311, 4, "Player application settings"},
    {0x110C, 0x0311, 5, "Group navigation"},
    {0x110C, 0x0311, 6, "Browsing"},
    {0x110C, 0x0311, 7, "Multiple media player applications"},
    {0x110C, 0x0311, 8, "Cover art"},
    {0x110E, 0x0311, 0, "Category 1: player/recorder"},
    {0x110E, 0x0311, 1, "Category 2: monitor/amplifier"},
    {0x110E, 0x0311, 2, "Category 3: tuner"},
    {0x110E, 0x0311, 3, "Category 4: menu"},
    {0x110E, 0x0311, 6, "Browsing"},
    {0x110E, 0x0311, 7, "Cover art: image properties"},
    {0x110E, 0x0311, 8, "Cover art: image"},
    {0x110E, 0x0311, 9, "Cover art: linked thumbnail"},
    {0x112F, 0x0314, 0, "Local phonebook"},
    {0x112F, 0x0314, 1, "SIM card"},
    {0x112F, 0x0314, 2, "Speed dial"},
    {0x112F, 0x0314, 3, "Favorites"},
};

/* The name of attribute `id` in a record of `service_class` (0: not known), or "Unknown". */
static const char *attribute_name(guint16 id, guint16 service_class)
{
    if (id >= 0x0200)
        for (const class_attribute &row : class_attributes)
            if (row.service_class == service_class && row.id == id)
                return row.name;
    return val_to_str(id, vs_general_attribute_id, "Unknown");
}

/* ---- fields and subtrees ---- */

static hf_register_info hf[] = {
    {&hf_pduid, {"PDU", "btsdp.pdu", FT_UINT8, BASE_HEX, VALS(vs_pduid), 0, "PDU type", HFILL}},
    {&hf_tid, {"TransactionID", "btsdp.tid", FT_UINT16, BASE_HEX, NULL, 0, "Transaction ID", HFILL}},
    {&hf_plen, {"ParameterLength", "btsdp.len", FT_UINT16, BASE_DEC, NULL, 0, "ParameterLength", HFILL}},
    {&hf_error_code,
     {"ErrorCode", "btsdp.error_code", FT_UINT16, BASE_HEX, VALS(vs_error_code), 0, "Error Code", HFILL}},
    {&hf_ssr_total_count,
     {"TotalServiceRecordCount", "btsdp.ssr.total_count", FT_UINT16, BASE_DEC, NULL, 0,
      "Total count of service records", HFILL}},
    {&hf_ssr_current_count,
     {"CurrentServiceRecordCount", "btsdp.ssr.current_count", FT_UINT16, BASE_DEC, NULL, 0,
      "count of service records in this message", HFILL}},
    {&hf_ssares_al_bytecount,
     {"AttributeListsByteCount", "btsdp.ssares.byte_count", FT_UINT16, BASE_DEC, NULL, 0,
      "count of bytes in attribute list response", HFILL}},
    {&hf_continuation_state,
     {"Continuation State", "btsdp.continuation_state", FT_UINT8, BASE_DEC, NULL, 0,
      "Length of the continuation state: 0 when the answer is complete", HFILL}},
    {&hf_continuation_bytes,
     {"Continuation State Bytes", "btsdp.continuation_state_bytes", FT_BYTES, BASE_NONE, NULL, 0,
      "The server's continuation state, sent back to ask for the rest", HFILL}},
    {&hf_partial_list,
     {"Partial Attribute List", "btsdp.partial_attribute_list", FT_BYTES, BASE_NONE, NULL, 0,
      "Part of an answer that spans several responses", HFILL}},
};

static gint *ett[] = {
    &ett_btsdp,
    &ett_btsdp_ssr,
    &ett_btsdp_des,
    &ett_btsdp_attribute,
    &ett_btsdp_service_search_pattern,
    &ett_btsdp_attribute_idlist,
    &ett_btsdp_continuation,
    &ett_btsdp_reassembled,
};

/* ---- summary text ---- */

void string_buf_init(string_buf *s, char *buf, int len)
{
    s->buf = buf;
    s->len = len;
    s->curr_end = 0;
    if (len > 0)
        buf[0] = '\0';
}

int string_buf_append(string_buf *s, const char *fmt, ...)
{
    if (s->len <= 0)
        return 0;

    va_list ap;
    va_start(ap, fmt);
    int n = g_vsnprintf(s->buf + s->curr_end, (size_t)(s->len - s->curr_end), fmt, ap);
    va_end(ap);

    /* Once the text fills the storage, curr_end stays at len and nothing more is written. */
    if (n > 0)
        s->curr_end = n > s->len - s->curr_end ? s->len : s->curr_end + n;
    s->buf[s->len - 1] = '\0';
    return n;
}

/* ---- data elements ---- */

/* Value length of the element at `off`; the offset of its value goes to `off_value`. */
static int get_type_length(tvbuff_t *tvb, int off, int *off_value)
{
    guint8 byte = tvb_get_guint8(tvb, off);
    int type = byte >> 3;
    gint64 size;

    switch (byte & 0x07) {
    case 0:
        size = type == 0 ? 0 : 1; /* Nil has no value */
        *off_value = off + 1;
        break;
    case 1:
        size = 2;
        *off_value = off + 1;
        break;
    case 2:
        size = 4;
        *off_value = off + 1;
        break;
    case 3:
        size = 8;
        *off_value = off + 1;
        break;
    case 4:
        size = 16;
        *off_value = off + 1;
        break;
    case 5:
        size = tvb_get_guint8(tvb, off + 1);
        *off_value = off + 2;
        break;
    case 6:
        size = tvb_get_ntohs(tvb, off + 1);
        *off_value = off + 3;
        break;
    default:
        size = tvb_get_ntohl(tvb, off + 1);
        *off_value = off + 5;
        break;
    }

    if (size > SDP_MAX_ELEMENT_END - *off_value)
        tvb_bounds_fail(tvb, *off_value, SDP_MAX_ELEMENT_END - *off_value);
    return (int)size;
}

/* An integer by size index: 0 one byte, 1 16 bits, 2 32 bits; any other all bits set. */
static guint32 get_uint_by_size(tvbuff_t *tvb, int off, int size)
{
    switch (size) {
    case 0:
        return tvb_get_guint8(tvb, off);
    case 1:
        return tvb_get_ntohs(tvb, off);
    case 2:
        return tvb_get_ntohl(tvb, off);
    default:
        return 0xFFFFFFFF;
    }
}

/* As get_uint_by_size: 8- and 16-bit values are not sign-extended. */
static gint32 get_int_by_size(tvbuff_t *tvb, int off, int size)
{
    return (gint32)get_uint_by_size(tvb, off, size);
}

/*
 * A string or URL value of `size` bytes at `off_value`: the text up to its
 * first NUL and at most SDP_STRING_LEN - 1 bytes.  Kept out of line so that
 * the text buffer is on the stack only while one string is shown, not once
 * for every level of nesting.
 */
[[gnu::noinline]] static void dissect_sdp_string(proto_tree *t, tvbuff_t *tvb, int off_start, int type_size,
                                                 int off_value, int size, const char *label, string_buf *sb)
{
    char str[SDP_STRING_LEN];
    int n = size < SDP_STRING_LEN - 1 ? size : SDP_STRING_LEN - 1;

    tvb_memcpy(tvb, str, off_value, n);
    str[n] = '\0';

    proto_tree_add_text(t, tvb, off_start, type_size, "%s \"%s\"", label, str);
    if (sb)
        string_buf_append(sb, "\"%s\"", str);
}

/*
 * One data element at `off`, its summary appended to `sb` when present.
 * Returns the element's total length.  `depth` counts the sequences and
 * alternatives around the element; `end` is where the innermost of them
 * ends.  A value is read only up to `end`: an element that claims more
 * than its sequence holds shows the part inside, so that no byte is
 * decoded again by each level that a hostile element overruns.
 */
static int dissect_sdp_type(proto_tree *t, tvbuff_t *tvb, int off, string_buf *sb, int depth = 0,
                            int end = SDP_MAX_ELEMENT_END)
{
    int off_start = off;
    guint8 byte = tvb_get_guint8(tvb, off);
    int type = byte >> 3;
    int size_index = byte & 0x07;
    int off_value;
    int size = get_type_length(tvb, off, &off_value);
    int type_size = size + (off_value - off_start);

    /* Bytes of the value that lie inside the enclosing sequence. */
    int room = end > off_value ? end - off_value : 0;
    int inside = size < room ? size : room;

    switch (type) {
    case 0:
        proto_tree_add_text(t, tvb, off_start, type_size, "Nil");
        if (sb)
            string_buf_append(sb, "Nil");
        break;

    case 1: {
        guint32 val = get_uint_by_size(tvb, off_value, size_index);
        proto_tree_add_text(t, tvb, off_start, type_size, "unsigned int %d", (gint32)val);
        if (sb)
            string_buf_append(sb, "%u", val);
        break;
    }

    case 2: {
        gint32 val = get_int_by_size(tvb, off_value, size_index);
        proto_tree_add_text(t, tvb, off_start, type_size, "signed int %d", val);
        if (sb)
            string_buf_append(sb, "%d", val);
        break;
    }

    case 3:
        if (size == 2) {
            guint16 uuid = tvb_get_ntohs(tvb, off_value);
            const char *hex = tvb_bytes_to_str(tvb, off_value, size);
            proto_tree_add_text(t, tvb, off_start, type_size, "%s(0x%s)",
                                val_to_str(uuid, vs_service_classes, "Unknown"), hex);
            if (sb)
                string_buf_append(sb, "UUID %s (0x%s)", val_to_str(uuid, vs_service_classes, "Unknown"), hex);
        } else {
            const char *hex = tvb_bytes_to_str(tvb, off_value, inside);
            proto_tree_add_text(t, tvb, off_start, type_size, "UUID 0x%s", hex);
            if (sb)
                string_buf_append(sb, "0x%s", hex);
        }
        break;

    case 4:
        dissect_sdp_string(t, tvb, off_start, type_size, off_value, inside, "String", sb);
        break;

    case 8:
        dissect_sdp_string(t, tvb, off_start, type_size, off_value, inside, "URL", sb);
        break;

    case 5: {
        const char *word = tvb_get_guint8(tvb, off_value) ? "true" : "false";
        proto_tree_add_text(t, tvb, off_start, type_size, "%s", word);
        if (sb)
            string_buf_append(sb, "%s", word);
        break;
    }

    case 6:
    case 7: {
        proto_item *ti = proto_tree_add_text(t, tvb, off_start, type_size, "%s",
                                             type == 6 ? "Data Element sequence" : "Data Element alternative");
        proto_tree *st = proto_item_add_subtree(ti, ett_btsdp_des);

        if (depth >= SDP_MAX_NESTING) {
            proto_tree_add_text(st, tvb, off_value, inside, "Nested deeper than %d data elements: not decoded",
                                SDP_MAX_NESTING);
            if (sb)
                string_buf_append(sb, "{...}");
            break;
        }

        if (sb)
            string_buf_append(sb, "{");
        /* Every child is at least its header byte long, so the loop advances. */
        int child_end = off_value + inside;
        int bytes_to_go = inside;
        bool first = true;
        off = off_value;
        while (bytes_to_go > 0) {
            if (sb && !first)
                string_buf_append(sb, ", ");
            first = false;
            int child_size = dissect_sdp_type(st, tvb, off, sb, depth + 1, child_end);
            off += child_size;
            bytes_to_go -= child_size;
        }
        if (sb)
            string_buf_append(sb, "}");
        break;
    }

    default:
        /* types 9 to 31: skipped by their length, without item or summary */
        break;
    }

    return type_size;
}

/*
 * The features set in a features bitmap: one item per set bit that the
 * record's class names, under the attribute.  The value element at `off`
 * is an unsigned integer of 8, 16 or 32 bits.
 */
static void dissect_feature_bits(proto_tree *t, tvbuff_t *tvb, int off, guint16 id, guint16 service_class)
{
    guint8 header = tvb_get_guint8(tvb, off);
    if ((header >> 3) != 1 || (header & 0x07) > 2)
        return;
    guint32 value = get_uint_by_size(tvb, off + 1, header & 0x07);
    for (const class_feature_bit &row : class_feature_bits)
        if (row.service_class == service_class && row.id == id && (value >> row.bit) & 1)
            proto_tree_add_text(t, tvb, off, 1 + (1 << (header & 0x07)), "Feature: %s", row.name);
}

/*
 * The first 16-bit UUID of a ServiceClassIDList value at `off` (a sequence
 * of UUIDs), or 0: it names the record's later attributes.
 */
static guint16 first_service_class(tvbuff_t *tvb, int off)
{
    if (tvb_length_remaining(tvb, off) < 5 || (tvb_get_guint8(tvb, off) >> 3) != 6)
        return 0;
    int off_value;
    int len = get_type_length(tvb, off, &off_value);
    if (len < 3 || tvb_length_remaining(tvb, off_value) < 3 || tvb_get_guint8(tvb, off_value) != 0x19)
        return 0;
    return tvb_get_ntohs(tvb, off_value + 1);
}

/*
 * An attribute: a 16-bit attribute ID element, then the value element.
 * `service_class` is the record's class as far as known; the class list
 * sets it.
 */
static int dissect_sdp_service_attribute(proto_tree *t, tvbuff_t *tvb, int off, guint16 *service_class)
{
    guint16 id = tvb_get_ntohs(tvb, off + 1);
    const char *name = attribute_name(id, *service_class);

    proto_item *ti_sa = proto_tree_add_text(t, tvb, off, -1, "Service Attribute: id = %s (0x%x)", name, id);
    proto_tree *st = proto_item_add_subtree(ti_sa, ett_btsdp_attribute);

    proto_tree_add_text(st, tvb, off, 3, "Attribute ID: %s (0x%x)", name, id);
    proto_item *ti_av = proto_tree_add_text(st, tvb, off + 3, -1, "Attribute Value");
    proto_tree *st_av = proto_item_add_subtree(ti_av, ett_btsdp_attribute);

    /* The value's summary goes only into the attribute's item text. */
    char summary[SDP_SUMMARY_LEN];
    string_buf sb;
    string_buf_init(&sb, summary, sizeof summary);
    int size = dissect_sdp_type(st_av, tvb, off + 3, ti_sa ? &sb : NULL);

    if (id == 0x0001)
        *service_class = first_service_class(tvb, off + 3);
    else if (st && (id == 0x0311 || id == 0x0314))
        dissect_feature_bits(st, tvb, off + 3, id, *service_class);

    proto_item_append_text(ti_sa, ", value = %s", summary);
    proto_item_set_len(ti_sa, size + 3);
    proto_item_set_len(ti_av, size);
    return size + 3;
}

/* A sequence of attributes. */
static int dissect_sdp_service_attribute_list(proto_tree *t, tvbuff_t *tvb, int off)
{
    int off_start = off;
    int len = get_type_length(tvb, off, &off);
    int off_content = off;
    guint16 service_class = 0;

    proto_item *ti = proto_tree_add_text(t, tvb, off_start, -1, "AttributeList");
    proto_tree *st = proto_item_add_subtree(ti, ett_btsdp_attribute);

    while (off - off_content < len)
        off += dissect_sdp_service_attribute(st, tvb, off, &service_class);

    proto_item_set_len(ti, off - off_start);
    return off - off_start;
}

/* A sequence of attribute lists. */
static int dissect_sdp_service_attribute_list_array(proto_tree *t, tvbuff_t *tvb, int off)
{
    int off_start = off;
    int len = get_type_length(tvb, off, &off);
    int off_content = off;

    proto_item *ti = proto_tree_add_text(t, tvb, off_start, -1, "AttributeLists");
    proto_tree *st = proto_item_add_subtree(ti, ett_btsdp_attribute);

    while (off - off_content < len)
        off += dissect_sdp_service_attribute_list(st, tvb, off);

    proto_item_set_len(ti, off - off_start);
    return off - off_start;
}

/* A sequence of 16-bit attribute IDs (0x09) and ranges of them (0x0A). */
static int dissect_attribute_id_list(proto_tree *t, tvbuff_t *tvb, int off)
{
    int off_start = off;

    proto_item *ti = proto_tree_add_text(t, tvb, off, 2, "AttributeIDList");
    proto_tree *st = proto_item_add_subtree(ti, ett_btsdp_attribute_idlist);

    int len = get_type_length(tvb, off, &off);
    int off_content = off;
    proto_item_set_len(ti, off - off_start + len);

    while (off - off_content < len) {
        guint8 byte = tvb_get_guint8(tvb, off);
        if (byte == 0x09) {
            proto_tree_add_text(st, tvb, off, 3, "0x%04x", tvb_get_ntohs(tvb, off + 1));
            off += 3;
        } else if (byte == 0x0A) {
            proto_tree_add_text(st, tvb, off, 5, "0x%04x - 0x%04x", tvb_get_ntohs(tvb, off + 1),
                                tvb_get_ntohs(tvb, off + 3));
            off += 5;
        } else {
            /* Nothing else belongs in an ID list: it ends here, and the PDU goes on after its declared length. */
            off = off_content + len;
            break;
        }
    }

    return off - off_start;
}

/* A sequence of UUIDs, each shown without a summary. */
static int dissect_sdp_service_search_pattern(proto_tree *t, tvbuff_t *tvb, int off, gint ett_pattern)
{
    int off_start = off;

    proto_item *ti = proto_tree_add_text(t, tvb, off, 2, "ServiceSearchPattern");
    proto_tree *st = proto_item_add_subtree(ti, ett_pattern);

    int len = get_type_length(tvb, off, &off);
    int off_content = off;
    proto_item_set_len(ti, off - off_start + len);

    while (off - off_content < len)
        off += dissect_sdp_type(st, tvb, off, NULL);

    return off - off_start;
}

/* ---- answers that span several responses ---- */

/* What the first pass learnt about one response, kept with its frame. */
typedef struct _sdp_part_record {
    guint8 role;          /* SDP_PART_NONE, _PARTIAL, _LAST */
    guint32 parts;        /* parts of the answer (role _LAST) */
    guint8 *bytes;        /* the reassembled attribute lists (role _LAST) */
    guint32 len;
} sdp_part_record;

enum { SDP_PART_NONE = 0, SDP_PART_PARTIAL, SDP_PART_LAST };

/* One answer being collected on a channel: from its first part to the part that completes it. */
typedef struct _sdp_open_answer {
    gboolean used;
    guint16 chandle;
    guint16 cid;          /* the channel the responses come on */
    int dir;              /* the responses' direction */
    guint8 pdu;
    gboolean asked;       /* a request carried the continuation state since the last part */
    guint8 state[SDP_MAX_CONTINUATION];
    guint8 state_len;
    bt_message_buffer msg; /* the attribute-list bytes so far, SDP_MAX_ANSWER_BYTES at most */
    guint32 parts;
    guint32 age;          /* order of opening, for replacing the oldest */
} sdp_open_answer;

static sdp_open_answer open_answers[SDP_MAX_OPEN_ANSWERS];
static guint32 open_answer_age;

static void close_answer(sdp_open_answer *a)
{
    bt_message_free(&a->msg);
    memset(a, 0, sizeof *a);
}

/* Frees every answer left open by the previous reading. */
static void sdp_answers_init(void)
{
    for (sdp_open_answer &a : open_answers)
        close_answer(&a);
    open_answer_age = 0;
}

/* The frame's channel: its connection handle and CID, zeros outside L2CAP's call. */
static void frame_channel(guint16 *chandle, guint16 *cid)
{
    const btl2cap_channel_info *ch = btl2cap_current_channel();
    *chandle = ch ? ch->chandle : 0;
    *cid = ch ? ch->cid : 0;
}

/* The key of an answer's state for the frames it depends on: its channel and direction. */
static guint32 answer_key(guint16 chandle, guint16 cid, int dir)
{
    return (guint32)(dir ? 1 : 0) << 28 | (guint32)(chandle & 0x0FFF) << 16 | cid;
}

static sdp_open_answer *find_answer(guint16 chandle, guint16 cid, int dir)
{
    for (sdp_open_answer &a : open_answers)
        if (a.used && a.chandle == chandle && a.cid == cid && a.dir == dir)
            return &a;
    return NULL;
}

/* A free slot, else the oldest answer's (which is dropped). */
static sdp_open_answer *new_answer(void)
{
    sdp_open_answer *oldest = &open_answers[0];
    for (sdp_open_answer &a : open_answers) {
        if (!a.used)
            return &a;
        if (a.age < oldest->age)
            oldest = &a;
    }
    close_answer(oldest);
    return oldest;
}

/* A request with a continuation state asks for the rest of the answer open in the other direction. */
static void note_request(packet_info *pinfo, tvbuff_t *tvb, int off_state, int state_len)
{
    if (pinfo->fd->flags.visited || state_len == 0 || state_len > SDP_MAX_CONTINUATION)
        return;
    guint16 chandle, cid;
    frame_channel(&chandle, &cid);
    for (sdp_open_answer &a : open_answers)
        if (a.used && a.chandle == chandle && a.dir != pinfo->p2p_dir && a.state_len == state_len &&
            memcmp(a.state, tvb_get_ptr(tvb, off_state, state_len), (size_t)state_len) == 0) {
            p_state_used(proto_btsdp, answer_key(a.chandle, a.cid, a.dir));
            p_state_learnt(proto_btsdp, answer_key(a.chandle, a.cid, a.dir));
            a.asked = TRUE;
        }
}

/*
 * First pass: takes the `count` attribute-list bytes at `off` of a response
 * whose continuation state (`state_len` bytes at `off_state`) says whether
 * more follows, and records in `rec` what the frame is.
 */
static void learn_part(packet_info *pinfo, tvbuff_t *tvb, guint8 pdu, int off, int count, int off_state,
                       int state_len, sdp_part_record *rec)
{
    guint16 chandle, cid;
    frame_channel(&chandle, &cid);
    sdp_open_answer *a = find_answer(chandle, cid, pinfo->p2p_dir);
    gboolean goes_on = a && a->asked && a->pdu == pdu;
    guint32 key = answer_key(chandle, cid, pinfo->p2p_dir);
    if (goes_on)
        p_state_used(proto_btsdp, key);
    else if (a || state_len != 0)
        p_state_learnt(proto_btsdp, key); /* an answer given up, or a new one */

    if (a && !goes_on)
        close_answer(a); /* not asked for again: that answer was given up */
    if (!goes_on && state_len == 0)
        return;          /* a complete answer in one response */
    if (!goes_on) {
        a = new_answer();
        a->used = TRUE;
        a->chandle = chandle;
        a->cid = cid;
        a->dir = pinfo->p2p_dir;
        a->pdu = pdu;
        a->age = ++open_answer_age;
    }
    if (!bt_message_append(&a->msg, tvb, off, count, SDP_MAX_ANSWER_BYTES)) {
        close_answer(a); /* too long to collect: its parts stay parts */
        rec->role = SDP_PART_PARTIAL;
        return;
    }
    a->parts++;

    if (state_len == 0) {
        rec->role = SDP_PART_LAST;
        rec->parts = a->parts;
        rec->len = a->msg.len;
        rec->bytes = bt_message_to_frame(&a->msg, pinfo->fd);
        close_answer(a);
        return;
    }
    rec->role = SDP_PART_PARTIAL;
    p_state_learnt(proto_btsdp, key);
    a->asked = FALSE;
    a->state_len = (guint8)(state_len > SDP_MAX_CONTINUATION ? 0 : state_len);
    if (a->state_len)
        tvb_memcpy(tvb, a->state, off_state, state_len);
}

/* ---- PDU parameters ---- */

/*
 * The rest of every PDU but the error response: the continuation state,
 * a length byte (0 when the answer is complete) and that many bytes.  The
 * "ContinuationState" item of the SDP tree keeps its place and form; the
 * length and the bytes follow it.  Returns the length byte, 0 when the PDU
 * has none.
 */
static int dissect_continuation_state(proto_tree *t, tvbuff_t *tvb, int off)
{
    proto_tree_add_text(t, tvb, off, -1, "ContinuationState");
    if (tvb_length_remaining(tvb, off) < 1)
        return 0;
    int state_len = tvb_get_guint8(tvb, off);
    proto_item *ti = proto_tree_add_item(t, hf_continuation_state, tvb, off, 1, FALSE);
    int have = tvb_length_remaining(tvb, off + 1);
    if (state_len > 0 && have > 0)
        proto_tree_add_item(proto_item_add_subtree(ti, ett_btsdp_continuation), hf_continuation_bytes, tvb, off + 1,
                            state_len < have ? state_len : have, FALSE);
    return state_len;
}

/* The continuation state of a request, noted for the answer it asks to go on. */
static void dissect_request_continuation(packet_info *pinfo, proto_tree *t, tvbuff_t *tvb, int off)
{
    int state_len = dissect_continuation_state(t, tvb, off);
    if (state_len > 0 && tvb_length_remaining(tvb, off + 1) >= state_len)
        note_request(pinfo, tvb, off + 1, state_len);
}

static int dissect_sdp_error_response(packet_info *pinfo, proto_tree *t, tvbuff_t *tvb, int off)
{
    proto_tree_add_item(t, hf_error_code, tvb, off, 2, FALSE);
    /* an error ends the answer open on the channel */
    if (!pinfo->fd->flags.visited) {
        guint16 chandle, cid;
        frame_channel(&chandle, &cid);
        if (sdp_open_answer *a = find_answer(chandle, cid, pinfo->p2p_dir)) {
            p_state_learnt(proto_btsdp, answer_key(chandle, cid, pinfo->p2p_dir));
            close_answer(a);
        }
    }
    return off + 2;
}

static int dissect_sdp_service_search_request(packet_info *pinfo, proto_tree *t, tvbuff_t *tvb, int off)
{
    off += dissect_sdp_service_search_pattern(t, tvb, off, ett_btsdp_service_search_pattern);

    proto_tree_add_text(t, tvb, off, 2, "MaximumServiceRecordCount: %d", tvb_get_ntohs(tvb, off));
    off += 2;

    dissect_request_continuation(pinfo, t, tvb, off);
    return off;
}

static int dissect_sdp_service_search_response(packet_info *, proto_tree *t, tvbuff_t *tvb, int off)
{
    proto_tree_add_item(t, hf_ssr_total_count, tvb, off, 2, FALSE);
    proto_tree_add_item(t, hf_ssr_current_count, tvb, off + 2, 2, FALSE);
    int count = tvb_get_ntohs(tvb, off + 2);
    off += 4;

    proto_item *ti = proto_tree_add_text(t, tvb, off, 4 * count, "ServiceRecordHandleList");
    proto_tree *st = proto_item_add_subtree(ti, ett_btsdp_ssr);
    for (int i = 0; i < count; i++) {
        proto_tree_add_text(st, tvb, off, 4, "0x%x", tvb_get_ntohl(tvb, off));
        off += 4;
    }

    /* every part holds whole handles: nothing to reassemble */
    dissect_continuation_state(t, tvb, off);
    return off;
}

static int dissect_sdp_service_attribute_request(packet_info *pinfo, proto_tree *t, tvbuff_t *tvb, int off)
{
    proto_tree_add_text(t, tvb, off, 4, "ServiceRecordHandle: 0x%x", tvb_get_ntohl(tvb, off));
    off += 4;

    proto_tree_add_text(t, tvb, off, 2, "MaximumAttributeByteCount: %d", tvb_get_ntohs(tvb, off));
    off += 2;

    off += dissect_attribute_id_list(t, tvb, off);

    dissect_request_continuation(pinfo, t, tvb, off);
    return off;
}

/*
 * Whether the `count` bytes at `off` are one whole data element: the
 * attribute list(s) of a complete answer are, while the first part of a
 * longer answer holds only the beginning of its element.
 */
static gboolean whole_element(tvbuff_t *tvb, int off, int count)
{
    if (count < 2)
        return FALSE;
    guint8 byte = tvb_get_guint8(tvb, off);
    int header = (byte & 0x07) < 5 ? 1 : 1 + (1 << ((byte & 0x07) - 5));
    if (count < header)
        return FALSE;
    int off_value;
    int len = get_type_length(tvb, off, &off_value);
    return (gint64)len + header == count;
}

typedef int (*list_decoder_t)(proto_tree *t, tvbuff_t *tvb, int off);

/*
 * The attribute list(s) of a response, `count` bytes at `off`, and its
 * continuation state.  A response whose continuation state is not empty
 * holds a part of the answer: its bytes are shown as they are; the part
 * that completes the answer also shows the whole answer, decoded from the
 * data source "Reassembled SDP".  A response whose byte count runs past
 * its data is decoded as the elements say.
 */
static int dissect_attribute_answer(packet_info *pinfo, proto_tree *t, tvbuff_t *tvb, guint8 pdu, int off, int count,
                                    list_decoder_t decode_list)
{
    int off_state = off + count;
    /* only a byte count that puts the continuation state at the end of the PDU marks the parts */
    if (tvb_length_remaining(tvb, off) < count + 1 ||
        tvb_length_remaining(tvb, off_state) != 1 + tvb_get_guint8(tvb, off_state)) {
        off += decode_list(t, tvb, off);
        dissect_continuation_state(t, tvb, off);
        return off;
    }
    int state_len = tvb_get_guint8(tvb, off_state);

    sdp_part_record *rec = (sdp_part_record *)p_get_proto_data(pinfo->fd, proto_btsdp);
    if (!rec)
        rec = (sdp_part_record *)p_alloc_proto_data(pinfo->fd, proto_btsdp, sizeof(sdp_part_record));
    if (!pinfo->fd->flags.visited && !(state_len != 0 && whole_element(tvb, off, count)))
        learn_part(pinfo, tvb, pdu, off, count, off_state + 1, state_len, rec);

    if (rec->role == SDP_PART_NONE) {
        decode_list(t, tvb, off);
    } else {
        proto_item *ti = proto_tree_add_item(t, hf_partial_list, tvb, off, count, FALSE);
        if (rec->role == SDP_PART_PARTIAL) {
            proto_item_append_text(ti, " (partial)");
            if (check_col(pinfo->cinfo, COL_INFO))
                col_append_str(pinfo->cinfo, COL_INFO, " (partial)");
        } else {
            proto_item_append_text(ti, " (last part of %u)", rec->parts);
            tvbuff_t *whole = tvb_new_real_data(rec->bytes, rec->len, (gint)rec->len);
            tvb_set_child_real_data_tvbuff(tvb, whole);
            add_new_data_source(pinfo, whole, "Reassembled SDP");
            proto_item *ri =
                proto_tree_add_text(t, whole, 0, -1, "Reassembled answer: %u bytes in %u parts", rec->len, rec->parts);
            decode_list(proto_item_add_subtree(ri, ett_btsdp_reassembled), whole, 0);
            if (check_col(pinfo->cinfo, COL_INFO))
                col_append_str(pinfo->cinfo, COL_INFO, " (reassembled)");
        }
    }
    dissect_continuation_state(t, tvb, off_state);
    return off_state;
}

static int dissect_sdp_service_attribute_response(packet_info *pinfo, proto_tree *t, tvbuff_t *tvb, int off)
{
    int count = tvb_get_ntohs(tvb, off);
    proto_tree_add_text(t, tvb, off, 2, "AttributeListByteCount: %d", count);
    off += 2;

    return dissect_attribute_answer(pinfo, t, tvb, 5, off, count, dissect_sdp_service_attribute_list);
}

static int dissect_sdp_service_search_attribute_request(packet_info *pinfo, proto_tree *t, tvbuff_t *tvb, int off)
{
    off += dissect_sdp_service_search_pattern(t, tvb, off, ett_btsdp_attribute);

    proto_tree_add_text(t, tvb, off, 2, "MaximumAttributeByteCount: %d", tvb_get_ntohs(tvb, off));
    off += 2;

    off += dissect_attribute_id_list(t, tvb, off);

    dissect_request_continuation(pinfo, t, tvb, off);
    return off;
}

static int dissect_sdp_service_search_attribute_response(packet_info *pinfo, proto_tree *t, tvbuff_t *tvb, int off)
{
    int count = tvb_get_ntohs(tvb, off);
    proto_tree_add_item(t, hf_ssares_al_bytecount, tvb, off, 2, FALSE);
    off += 2;

    return dissect_attribute_answer(pinfo, t, tvb, 7, off, count, dissect_sdp_service_attribute_list_array);
}

/* ---- the PDU ---- */

typedef int (*pdu_decoder_t)(packet_info *pinfo, proto_tree *t, tvbuff_t *tvb, int off);

/* Parameter decoders by PDU ID. */
static const pdu_decoder_t pdu_decoders[] = {
    NULL,
    dissect_sdp_error_response,
    dissect_sdp_service_search_request,
    dissect_sdp_service_search_response,
    dissect_sdp_service_attribute_request,
    dissect_sdp_service_attribute_response,
    dissect_sdp_service_search_attribute_request,
    dissect_sdp_service_search_attribute_response,
};

static void dissect_btsdp(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, "SDP");

    proto_item *ti = proto_tree_add_item(tree, proto_btsdp, tvb, 0, -1, FALSE);
    proto_tree *st = proto_item_add_subtree(ti, ett_btsdp);

    proto_tree_add_item(st, hf_pduid, tvb, 0, 1, FALSE);
    proto_tree_add_item(st, hf_tid, tvb, 1, 2, FALSE);
    proto_tree_add_item(st, hf_plen, tvb, 3, 2, FALSE);

    /* The parameter length is shown only; the parameters are decoded by their own lengths. */
    guint8 pdu = tvb_get_guint8(tvb, 0);

    if (check_col(pinfo->cinfo, COL_INFO)) {
        col_clear(pinfo->cinfo, COL_INFO);
        bt_info_direction(pinfo);
        col_append_str(pinfo->cinfo, COL_INFO, val_to_str(pdu, vs_pduid, "Unknown"));
    }

    proto_item_append_text(ti, ": %s (0x%x)", val_to_str(pdu, vs_pduid, "Unknown"), pdu);

    /* The parameters follow the 5-byte header; other PDU IDs have none shown. */
    if (pdu < array_length(pdu_decoders) && pdu_decoders[pdu])
        pdu_decoders[pdu](pinfo, st, tvb, 5);
}

/* ---- registration and hand-off ---- */

void proto_register_btsdp(void)
{
    proto_btsdp = proto_register_protocol("Bluetooth SDP", "BTSDP", "btsdp");
    register_dissector("btsdp", dissect_btsdp, proto_btsdp);
    proto_register_field_array(proto_btsdp, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
    register_init_routine(sdp_answers_init);
}

void proto_reg_handoff_btsdp(void)
{
    dissector_handle_t btsdp_handle = find_dissector("btsdp");
    dissector_add("btl2cap.psm", 1, btsdp_handle);
}
