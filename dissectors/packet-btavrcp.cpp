/*
 * Bluetooth AVRCP (audio/video remote control) over AVCTP.  On the control
 * channel an AV/C frame: command type or response code, subunit type and
 * ID, opcode, then by opcode unit info, subunit info, pass through (the
 * operation ID and its pressed/released state) or vendor dependent (a
 * company ID; for the Bluetooth SIG's, 0x001958, an AVRCP PDU with its
 * packet type and parameter length).  On the browsing channel a browsing
 * PDU: PDU ID, parameter length, parameters.  All values are big-endian.
 */
#include <cstdarg>
#include <cstring>

#include "packet-btavctp.h"
#include "packet-bthci.h"

// The -1 holds until proto_register_btavrcp stores the real ID. The control and browsing decoders
// share this one ID, so frames from both channels come under the same protocol item and filter
// name, and what tells them apart is the entry point that was called.
static int proto_btavrcp = -1;

// Each hf_ variable is the handle of one display field. It starts at -1 and gets its value when
// the hf table is registered, through the address held there. A new field therefore needs both a
// variable here and an entry in that table before a decoder may use it.
static int hf_rfa = -1;
static int hf_ctype = -1;
static int hf_subunit_type = -1;
static int hf_subunit_id = -1;
static int hf_opcode = -1;
static int hf_unit_type = -1;
static int hf_unit = -1;
static int hf_page = -1;
static int hf_extension_code = -1;
static int hf_page_data = -1;
static int hf_state = -1;
static int hf_operation_id = -1;
static int hf_operation_data_length = -1;
static int hf_vendor_unique_id = -1;
// Used wherever a 3-byte company ID turns up: unit info, vendor-unique pass through, the
// vendor-dependent header and the company list of a capabilities response.
static int hf_company_id = -1;
static int hf_pdu_id = -1;
static int hf_packet_type = -1;
static int hf_parameter_length = -1;
static int hf_capability_id = -1;
static int hf_capability_count = -1;
static int hf_event_id = -1;
// Counts attributes, values or attribute-value pairs, depending on the PDU; the fields added after
// it show which.
static int hf_setting_count = -1;
static int hf_setting_attribute = -1;
static int hf_setting_value = -1;
static int hf_charset_count = -1;
static int hf_charset = -1;
static int hf_battery_status = -1;
static int hf_identifier = -1;
static int hf_attribute_count = -1;
static int hf_attribute_id = -1;
// Holds lengths of either one or two bytes: player setting texts use one, element and item
// attributes two. It is registered as 16 bits, so the one-byte form is added by value instead of
// being fetched from the buffer.
static int hf_value_length = -1;
static int hf_value = -1;
static int hf_song_length = -1;
static int hf_song_position = -1;
static int hf_play_status = -1;
static int hf_playback_interval = -1;
static int hf_system_status = -1;
static int hf_volume = -1;
static int hf_player_id = -1;
static int hf_uid_counter = -1;
// One status field for three uses: a rejected control command, the answer to Set Addressed Player,
// and the byte that opens browsing responses.
static int hf_status = -1;
static int hf_continuing_pdu_id = -1;
// Registered as 32 bits, the width most browsing responses use. The count in a Get Folder Items
// response has two bytes and is added by value.
static int hf_number_of_items = -1;
static int hf_scope = -1;
static int hf_start_item = -1;
static int hf_end_item = -1;
static int hf_item_type = -1;
static int hf_item_length = -1;
static int hf_uid = -1;
static int hf_direction = -1;
static int hf_folder_depth = -1;
static int hf_name_length = -1;
static int hf_name = -1;
static int hf_major_type = -1;
static int hf_player_subtype = -1;
static int hf_features = -1;
static int hf_folder_type = -1;
static int hf_playable = -1;
static int hf_media_type = -1;
// The catch-all for bytes that are not broken down further: unknown opcodes and PDUs, other
// companies' payloads, continuation packets and operation data.
static int hf_data = -1;

// Handles for the open or closed state of subtrees, filled in through the ett array at
// registration. ett_item serves both folder items and attribute values.
static gint ett_btavrcp = -1;
static gint ett_list = -1;
static gint ett_item = -1;

/* ---- value tables ---- */

#define CTYPE_REJECTED 0x0A
// This is also the lowest response code: dissect_btavrcp takes codes from 0x08 up as responses and
// those below as commands.
#define CTYPE_NOT_IMPLEMENTED 0x08

// The opcode is the third byte of an AV/C frame and decides how everything from offset 3 on is
// laid out.
#define OPCODE_VENDOR_DEPENDENT 0x00
#define OPCODE_UNIT_INFO 0x30
#define OPCODE_SUBUNIT_INFO 0x31
#define OPCODE_PASS_THROUGH 0x7C

// Compared with the company ID read as a 24-bit big-endian number, so the bytes 00 19 58 match.
// Only then is the payload read as an AVRCP PDU.
#define COMPANY_BLUETOOTH_SIG 0x001958
// Compared after the state bit is masked off, so both 0x7E (pressed) and 0xFE (released) match.
#define OPERATION_VENDOR_UNIQUE 0x7E

// As with all the tables here, the end is marked by the null string and not by the zero beside it,
// which is why a real entry for value 0 can stand first. Without the last row a lookup would run
// past the array.
static const value_string ctype_vals[] = {
    {0x00, "Control"},
    {0x01, "Status"},
    {0x02, "Specific Inquiry"},
    {0x03, "Notify"},
    {0x04, "General Inquiry"},
    {0x08, "Not Implemented"},
    {0x09, "Accepted"},
    {0x0A, "Rejected"},
    {0x0B, "In Transition"},
    {0x0C, "Stable"},
    {0x0D, "Changed"},
    {0x0F, "Interim"},
    {0, NULL},
};

// Keyed by the five-bit type after it is shifted down, not by the raw byte: a byte of 0x48 gives
// type 0x09, Panel, and ID 0. The unit type of a Unit Info frame has the same layout and uses this
// table too.
static const value_string subunit_type_vals[] = {
    {0x09, "Panel"},
    {0x1C, "Vendor Unique"},
    {0x1F, "Unit"},
    {0, NULL},
};

static const value_string opcode_vals[] = {
    {OPCODE_VENDOR_DEPENDENT, "Vendor Dependent"},
    {OPCODE_UNIT_INFO, "Unit Info"},
    {OPCODE_SUBUNIT_INFO, "Subunit Info"},
    {OPCODE_PASS_THROUGH, "Pass Through"},
    {0, NULL},
};

// Keyed by the top bit of the operation byte once shifted down to 0 or 1.
static const value_string state_vals[] = {
    {0, "Pressed"},
    {1, "Released"},
    {0, NULL},
};

// Keyed by the low seven bits of the operation byte. An ID with no row is shown by number, as in
// "operation 0x60".
static const value_string operation_id_vals[] = {
    {0x00, "Select"},        {0x01, "Up"},
    {0x02, "Down"},          {0x03, "Left"},
    {0x04, "Right"},         {0x05, "Right Up"},
    {0x06, "Right Down"},    {0x07, "Left Up"},
    {0x08, "Left Down"},     {0x09, "Root Menu"},
    {0x0A, "Setup Menu"},    {0x0B, "Contents Menu"},
    {0x0C, "Favorite Menu"}, {0x0D, "Exit"},
    {0x20, "0"},             {0x21, "1"},
    {0x22, "2"},             {0x23, "3"},
    {0x24, "4"},             {0x25, "5"},
    {0x26, "6"},             {0x27, "7"},
    {0x28, "8"},             {0x29, "9"},
    {0x2A, "Dot"},           {0x2B, "Enter"},
    {0x2C, "Clear"},         {0x30, "Channel Up"},
    {0x31, "Channel Down"},  {0x32, "Previous Channel"},
    {0x33, "Sound Select"},  {0x34, "Input Select"},
    {0x35, "Display Information"}, {0x36, "Help"},
    {0x37, "Page Up"},       {0x38, "Page Down"},
    {0x40, "Power"},         {0x41, "Volume Up"},
    {0x42, "Volume Down"},   {0x43, "Mute"},
    {0x44, "Play"},          {0x45, "Stop"},
    {0x46, "Pause"},         {0x47, "Record"},
    {0x48, "Rewind"},        {0x49, "Fast Forward"},
    {0x4A, "Eject"},         {0x4B, "Forward"},
    {0x4C, "Backward"},      {0x50, "Angle"},
    {0x51, "Subpicture"},    {0x71, "F1"},
    {0x72, "F2"},            {0x73, "F3"},
    {0x74, "F4"},            {0x75, "F5"},
    {0x7E, "Vendor Unique"}, {0, NULL},
};

// One numbering covers both channels. dissect_vendor_pdu breaks down IDs from the control channel,
// dissect_browsing_parameters those from the browsing channel. A PDU with no case in the switch it
// reaches is still named through pdu_id_vals, and its parameters appear as raw data.
#define PDU_GET_CAPABILITIES 0x10
#define PDU_LIST_SETTING_ATTRIBUTES 0x11
#define PDU_LIST_SETTING_VALUES 0x12
#define PDU_GET_CURRENT_SETTING_VALUE 0x13
#define PDU_SET_SETTING_VALUE 0x14
#define PDU_GET_SETTING_ATTRIBUTE_TEXT 0x15
#define PDU_GET_SETTING_VALUE_TEXT 0x16
#define PDU_INFORM_CHARACTER_SET 0x17
#define PDU_INFORM_BATTERY_STATUS 0x18
#define PDU_GET_ELEMENT_ATTRIBUTES 0x20
#define PDU_GET_PLAY_STATUS 0x30
#define PDU_REGISTER_NOTIFICATION 0x31
#define PDU_REQUEST_CONTINUING 0x40
#define PDU_ABORT_CONTINUING 0x41
#define PDU_SET_ABSOLUTE_VOLUME 0x50
#define PDU_SET_ADDRESSED_PLAYER 0x60
#define PDU_SET_BROWSED_PLAYER 0x70
#define PDU_GET_FOLDER_ITEMS 0x71
#define PDU_CHANGE_PATH 0x72
#define PDU_GET_ITEM_ATTRIBUTES 0x73
#define PDU_PLAY_ITEM 0x74
#define PDU_GET_TOTAL_NUMBER_OF_ITEMS 0x75
#define PDU_SEARCH 0x80
#define PDU_ADD_TO_NOW_PLAYING 0x90
#define PDU_GENERAL_REJECT 0xA0

// Also names the PDU that a Request or Abort Continuing Response refers to, so a row added here
// shows up in that field as well.
static const value_string pdu_id_vals[] = {
    {PDU_GET_CAPABILITIES, "Get Capabilities"},
    {PDU_LIST_SETTING_ATTRIBUTES, "List Player Application Setting Attributes"},
    {PDU_LIST_SETTING_VALUES, "List Player Application Setting Values"},
    {PDU_GET_CURRENT_SETTING_VALUE, "Get Current Player Application Setting Value"},
    {PDU_SET_SETTING_VALUE, "Set Player Application Setting Value"},
    {PDU_GET_SETTING_ATTRIBUTE_TEXT, "Get Player Application Setting Attribute Text"},
    {PDU_GET_SETTING_VALUE_TEXT, "Get Player Application Setting Value Text"},
    {PDU_INFORM_CHARACTER_SET, "Inform Displayable Character Set"},
    {PDU_INFORM_BATTERY_STATUS, "Inform Battery Status of CT"},
    {PDU_GET_ELEMENT_ATTRIBUTES, "Get Element Attributes"},
    {PDU_GET_PLAY_STATUS, "Get Play Status"},
    {PDU_REGISTER_NOTIFICATION, "Register Notification"},
    {PDU_REQUEST_CONTINUING, "Request Continuing Response"},
    {PDU_ABORT_CONTINUING, "Abort Continuing Response"},
    {PDU_SET_ABSOLUTE_VOLUME, "Set Absolute Volume"},
    {PDU_SET_ADDRESSED_PLAYER, "Set Addressed Player"},
    {PDU_SET_BROWSED_PLAYER, "Set Browsed Player"},
    {PDU_GET_FOLDER_ITEMS, "Get Folder Items"},
    {PDU_CHANGE_PATH, "Change Path"},
    {PDU_GET_ITEM_ATTRIBUTES, "Get Item Attributes"},
    {PDU_PLAY_ITEM, "Play Item"},
    {PDU_GET_TOTAL_NUMBER_OF_ITEMS, "Get Total Number of Items"},
    {PDU_SEARCH, "Search"},
    {PDU_ADD_TO_NOW_PLAYING, "Add To Now Playing"},
    {PDU_GENERAL_REJECT, "General Reject"},
    {0, NULL},
};

// The field is two bits wide, so these four rows cover every value it can take. Single and Start
// packets begin with the parameters' first byte; Continue and End packets begin somewhere in the
// middle.
static const value_string packet_type_vals[] = {
    {0, "Single"},
    {1, "Start"},
    {2, "Continue"},
    {3, "End"},
    {0, NULL},
};

// The capability ID also sets the size of the list entries in the response: three bytes for
// company IDs, one byte for event IDs.
static const value_string capability_id_vals[] = {
    {0x02, "Company ID"},
    {0x03, "Events Supported"},
    {0, NULL},
};

// These constants name the events whose notification carries a value, each with a case in
// dissect_event_value. The remaining events in event_id_vals, such as 0x03 and 0x09, carry none
// and need no constant.
#define EVENT_PLAYBACK_STATUS_CHANGED 0x01
#define EVENT_TRACK_CHANGED 0x02
#define EVENT_PLAYBACK_POS_CHANGED 0x05
#define EVENT_BATT_STATUS_CHANGED 0x06
#define EVENT_SYSTEM_STATUS_CHANGED 0x07
#define EVENT_PLAYER_SETTING_CHANGED 0x08
#define EVENT_ADDRESSED_PLAYER_CHANGED 0x0B
#define EVENT_UIDS_CHANGED 0x0C
#define EVENT_VOLUME_CHANGED 0x0D

static const value_string event_id_vals[] = {
    {0x01, "Playback Status Changed"},
    {0x02, "Track Changed"},
    {0x03, "Track Reached End"},
    {0x04, "Track Reached Start"},
    {0x05, "Playback Position Changed"},
    {0x06, "Battery Status Changed"},
    {0x07, "System Status Changed"},
    {0x08, "Player Application Setting Changed"},
    {0x09, "Now Playing Content Changed"},
    {0x0A, "Available Players Changed"},
    {0x0B, "Addressed Player Changed"},
    {0x0C, "UIDs Changed"},
    {0x0D, "Volume Changed"},
    {0, NULL},
};

// These IDs are one byte on the wire, unlike the element attribute IDs below, which take four.
static const value_string setting_attribute_vals[] = {
    {0x01, "Equalizer"},
    {0x02, "Repeat Mode"},
    {0x03, "Shuffle"},
    {0x04, "Scan"},
    {0, NULL},
};

// Used for the track attributes of the control channel and for the item attributes of the browsing
// channel, both with 4-byte IDs.
static const value_string element_attribute_vals[] = {
    {0x01, "Title"},
    {0x02, "Artist"},
    {0x03, "Album"},
    {0x04, "Track Number"},
    {0x05, "Total Number of Tracks"},
    {0x06, "Genre"},
    {0x07, "Playing Time"},
    {0x08, "Default Cover Art"},
    {0, NULL},
};

static const value_string charset_vals[] = {
    {0x0003, "ASCII"},
    {0x006A, "UTF-8"},
    {0x03EA, "UTF-16"},
    {0, NULL},
};

static const value_string battery_status_vals[] = {
    {0x00, "Normal"},
    {0x01, "Warning"},
    {0x02, "Critical"},
    {0x03, "External"},
    {0x04, "Full Charge"},
    {0, NULL},
};

// Shared by the playback notification, the Get Play Status response and the media player items of
// a folder listing.
static const value_string play_status_vals[] = {
    {0x00, "Stopped"},
    {0x01, "Playing"},
    {0x02, "Paused"},
    {0x03, "Forward Seek"},
    {0x04, "Reverse Seek"},
    {0xFF, "Error"},
    {0, NULL},
};

static const value_string system_status_vals[] = {
    {0x00, "Power On"},
    {0x01, "Power Off"},
    {0x02, "Unplugged"},
    {0, NULL},
};

// In browsing responses 0x04 is the value that lets decoding go on past the status byte. A value
// without a row, such as 0x06, is printed as a number by the callers' fallback format.
static const value_string status_vals[] = {
    {0x00, "Invalid Command"},
    {0x01, "Invalid Parameter"},
    {0x02, "Parameter Content Error"},
    {0x03, "Internal Error"},
    {0x04, "Operation Completed Without Error"},
    {0x05, "UID Changed"},
    {0x07, "Invalid Direction"},
    {0x08, "Not a Directory"},
    {0x09, "Does Not Exist"},
    {0x0A, "Invalid Scope"},
    {0x0B, "Range Out of Bounds"},
    {0x0C, "Folder Item Is Not Playable"},
    {0x0D, "Media in Use"},
    {0x0E, "Now Playing List Full"},
    {0x0F, "Search Not Supported"},
    {0x10, "Search in Progress"},
    {0x11, "Invalid Player ID"},
    {0x12, "Player Not Browsable"},
    {0x13, "Player Not Addressed"},
    {0x14, "No Valid Search Results"},
    {0x15, "No Available Players"},
    {0x16, "Addressed Player Changed"},
    {0, NULL},
};

static const value_string scope_vals[] = {
    {0x00, "Media Player List"},
    {0x01, "Media Player Virtual Filesystem"},
    {0x02, "Search"},
    {0x03, "Now Playing"},
    {0, NULL},
};

// The same three values select the layout in dissect_folder_items, so a new item type needs a row
// here and a case there.
static const value_string item_type_vals[] = {
    {0x01, "Media Player Item"},
    {0x02, "Folder Item"},
    {0x03, "Media Element Item"},
    {0, NULL},
};

static const value_string direction_vals[] = {
    {0x00, "Folder Up"},
    {0x01, "Folder Down"},
    {0, NULL},
};

static const value_string folder_type_vals[] = {
    {0x00, "Mixed"},
    {0x01, "Titles"},
    {0x02, "Albums"},
    {0x03, "Artists"},
    {0x04, "Genres"},
    {0x05, "Playlists"},
    {0x06, "Years"},
    {0, NULL},
};

static const value_string media_type_vals[] = {
    {0x00, "Audio"},
    {0x01, "Video"},
    {0, NULL},
};

/* ---- fields and subtrees ---- */

#define UINT_FIELD(var, label, abbrev, type, base, vals, mask) \
    {&var, {label, abbrev, type, base, vals, mask, NULL, HFILL}}

// Registration walks this table and writes each field's ID through the pointer in its row. A
// nonzero mask picks out part of a byte, and the value is shifted down before it is looked up, so
// two fields can be added over the same byte: 0xF8 and 0x07 split the subunit byte, 0x80 and 0x7F
// the operation byte. A mask of 0 takes the whole field.
static hf_register_info hf[] = {
    UINT_FIELD(hf_rfa, "Reserved", "btavrcp.rfa", FT_UINT8, BASE_HEX, NULL, 0xF0),
    UINT_FIELD(hf_ctype, "Type", "btavrcp.ctype", FT_UINT8, BASE_HEX, VALS(ctype_vals), 0x0F),
    UINT_FIELD(hf_subunit_type, "Subunit Type", "btavrcp.subunit_type", FT_UINT8, BASE_HEX, VALS(subunit_type_vals),
               0xF8),
    UINT_FIELD(hf_subunit_id, "Subunit ID", "btavrcp.subunit_id", FT_UINT8, BASE_HEX, NULL, 0x07),
    UINT_FIELD(hf_opcode, "Opcode", "btavrcp.opcode", FT_UINT8, BASE_HEX, VALS(opcode_vals), 0),
    UINT_FIELD(hf_unit_type, "Unit Type", "btavrcp.unit_type", FT_UINT8, BASE_HEX, VALS(subunit_type_vals), 0xF8),
    UINT_FIELD(hf_unit, "Unit", "btavrcp.unit", FT_UINT8, BASE_HEX, NULL, 0x07),
    UINT_FIELD(hf_page, "Page", "btavrcp.page", FT_UINT8, BASE_DEC, NULL, 0x70),
    UINT_FIELD(hf_extension_code, "Extension Code", "btavrcp.extension_code", FT_UINT8, BASE_HEX, NULL, 0x07),
    {&hf_page_data, {"Page Data", "btavrcp.page_data", FT_BYTES, BASE_NONE, NULL, 0, NULL, HFILL}},
    UINT_FIELD(hf_state, "State", "btavrcp.state", FT_UINT8, BASE_DEC, VALS(state_vals), 0x80),
    UINT_FIELD(hf_operation_id, "Operation ID", "btavrcp.operation_id", FT_UINT8, BASE_HEX, VALS(operation_id_vals),
               0x7F),
    UINT_FIELD(hf_operation_data_length, "Operation Data Length", "btavrcp.operation_data_length", FT_UINT8, BASE_DEC,
               NULL, 0),
    UINT_FIELD(hf_vendor_unique_id, "Vendor Unique ID", "btavrcp.vendor_unique_id", FT_UINT16, BASE_HEX, NULL, 0),
    UINT_FIELD(hf_company_id, "Company ID", "btavrcp.company_id", FT_UINT24, BASE_HEX, NULL, 0),
    UINT_FIELD(hf_pdu_id, "PDU ID", "btavrcp.pdu_id", FT_UINT8, BASE_HEX, VALS(pdu_id_vals), 0),
    UINT_FIELD(hf_packet_type, "Packet Type", "btavrcp.packet_type", FT_UINT8, BASE_HEX, VALS(packet_type_vals), 0x03),
    UINT_FIELD(hf_parameter_length, "Parameter Length", "btavrcp.parameter_length", FT_UINT16, BASE_DEC, NULL, 0),
    UINT_FIELD(hf_capability_id, "Capability ID", "btavrcp.capability_id", FT_UINT8, BASE_HEX,
               VALS(capability_id_vals), 0),
    UINT_FIELD(hf_capability_count, "Capability Count", "btavrcp.capability_count", FT_UINT8, BASE_DEC, NULL, 0),
    UINT_FIELD(hf_event_id, "Event ID", "btavrcp.event_id", FT_UINT8, BASE_HEX, VALS(event_id_vals), 0),
    UINT_FIELD(hf_setting_count, "Number of Settings", "btavrcp.setting_count", FT_UINT8, BASE_DEC, NULL, 0),
    UINT_FIELD(hf_setting_attribute, "Setting Attribute", "btavrcp.setting_attribute", FT_UINT8, BASE_HEX,
               VALS(setting_attribute_vals), 0),
    UINT_FIELD(hf_setting_value, "Setting Value", "btavrcp.setting_value", FT_UINT8, BASE_HEX, NULL, 0),
    UINT_FIELD(hf_charset_count, "Number of Character Sets", "btavrcp.charset_count", FT_UINT8, BASE_DEC, NULL, 0),
    UINT_FIELD(hf_charset, "Character Set", "btavrcp.charset", FT_UINT16, BASE_HEX, VALS(charset_vals), 0),
    UINT_FIELD(hf_battery_status, "Battery Status", "btavrcp.battery_status", FT_UINT8, BASE_HEX,
               VALS(battery_status_vals), 0),
    {&hf_identifier, {"Identifier", "btavrcp.identifier", FT_BYTES, BASE_NONE, NULL, 0, NULL, HFILL}},
    UINT_FIELD(hf_attribute_count, "Number of Attributes", "btavrcp.attribute_count", FT_UINT8, BASE_DEC, NULL, 0),
    UINT_FIELD(hf_attribute_id, "Attribute ID", "btavrcp.attribute_id", FT_UINT32, BASE_HEX,
               VALS(element_attribute_vals), 0),
    UINT_FIELD(hf_value_length, "Value Length", "btavrcp.value_length", FT_UINT16, BASE_DEC, NULL, 0),
    {&hf_value, {"Value", "btavrcp.value", FT_STRING, BASE_NONE, NULL, 0, NULL, HFILL}},
    UINT_FIELD(hf_song_length, "Song Length (ms)", "btavrcp.song_length", FT_UINT32, BASE_DEC, NULL, 0),
    UINT_FIELD(hf_song_position, "Song Position (ms)", "btavrcp.song_position", FT_UINT32, BASE_DEC, NULL, 0),
    UINT_FIELD(hf_play_status, "Play Status", "btavrcp.play_status", FT_UINT8, BASE_HEX, VALS(play_status_vals), 0),
    UINT_FIELD(hf_playback_interval, "Playback Interval (s)", "btavrcp.playback_interval", FT_UINT32, BASE_DEC, NULL,
               0),
    UINT_FIELD(hf_system_status, "System Status", "btavrcp.system_status", FT_UINT8, BASE_HEX,
               VALS(system_status_vals), 0),
    UINT_FIELD(hf_volume, "Volume", "btavrcp.volume", FT_UINT8, BASE_DEC, NULL, 0x7F),
    UINT_FIELD(hf_player_id, "Player ID", "btavrcp.player_id", FT_UINT16, BASE_HEX, NULL, 0),
    UINT_FIELD(hf_uid_counter, "UID Counter", "btavrcp.uid_counter", FT_UINT16, BASE_DEC, NULL, 0),
    UINT_FIELD(hf_status, "Status", "btavrcp.status", FT_UINT8, BASE_HEX, VALS(status_vals), 0),
    UINT_FIELD(hf_continuing_pdu_id, "Continuing PDU ID", "btavrcp.continuing_pdu_id", FT_UINT8, BASE_HEX,
               VALS(pdu_id_vals), 0),
    UINT_FIELD(hf_number_of_items, "Number of Items", "btavrcp.number_of_items", FT_UINT32, BASE_DEC, NULL, 0),
    UINT_FIELD(hf_scope, "Scope", "btavrcp.scope", FT_UINT8, BASE_HEX, VALS(scope_vals), 0),
    UINT_FIELD(hf_start_item, "Start Item", "btavrcp.start_item", FT_UINT32, BASE_DEC, NULL, 0),
    UINT_FIELD(hf_end_item, "End Item", "btavrcp.end_item", FT_UINT32, BASE_DEC, NULL, 0),
    UINT_FIELD(hf_item_type, "Item Type", "btavrcp.item_type", FT_UINT8, BASE_HEX, VALS(item_type_vals), 0),
    UINT_FIELD(hf_item_length, "Item Length", "btavrcp.item_length", FT_UINT16, BASE_DEC, NULL, 0),
    {&hf_uid, {"UID", "btavrcp.uid", FT_BYTES, BASE_NONE, NULL, 0, NULL, HFILL}},
    UINT_FIELD(hf_direction, "Direction", "btavrcp.direction", FT_UINT8, BASE_HEX, VALS(direction_vals), 0),
    UINT_FIELD(hf_folder_depth, "Folder Depth", "btavrcp.folder_depth", FT_UINT8, BASE_DEC, NULL, 0),
    UINT_FIELD(hf_name_length, "Name Length", "btavrcp.name_length", FT_UINT16, BASE_DEC, NULL, 0),
    {&hf_name, {"Name", "btavrcp.name", FT_STRING, BASE_NONE, NULL, 0, NULL, HFILL}},
    UINT_FIELD(hf_major_type, "Major Player Type", "btavrcp.major_type", FT_UINT8, BASE_HEX, NULL, 0),
    UINT_FIELD(hf_player_subtype, "Player Subtype", "btavrcp.player_subtype", FT_UINT32, BASE_HEX, NULL, 0),
    {&hf_features, {"Feature Bitmask", "btavrcp.features", FT_BYTES, BASE_NONE, NULL, 0, NULL, HFILL}},
    UINT_FIELD(hf_folder_type, "Folder Type", "btavrcp.folder_type", FT_UINT8, BASE_HEX, VALS(folder_type_vals), 0),
    UINT_FIELD(hf_playable, "Is Playable", "btavrcp.playable", FT_UINT8, BASE_DEC, NULL, 0),
    UINT_FIELD(hf_media_type, "Media Type", "btavrcp.media_type", FT_UINT8, BASE_HEX, VALS(media_type_vals), 0),
    {&hf_data, {"Data", "btavrcp.data", FT_BYTES, BASE_NONE, NULL, 0, NULL, HFILL}},
};

// Registration fills these handles through the pointers. A new subtree kind must be listed here,
// or its handle stays at -1.
static gint *ett[] = {&ett_btavrcp, &ett_list, &ett_item};

/* ---- info column ---- */

static void info_start(packet_info *pinfo, const char *text)
{
    // The column is cleared first, so anything appended earlier is lost. Callers must therefore
    // call this before they append details, and not again afterwards. The direction call sits
    // between the clear and the text so that whatever it writes stands in front.
    if (check_col(pinfo->cinfo, COL_INFO)) {
        col_clear(pinfo->cinfo, COL_INFO);
        bt_info_direction(pinfo);
        col_append_str(pinfo->cinfo, COL_INFO, text);
    }
}

/* Formats text for the info column into `buf`; nothing when `size` is 0 (no column and no tree wanted). */
static void info_fmt(char *buf, size_t size, const char *fmt, ...) BTD_PRINTF(3, 4);
static void info_fmt(char *buf, size_t size, const char *fmt, ...)
{
    // With size 0 the buffer is left untouched, not emptied. Callers that read it afterwards must
    // have put a zero byte in it first, as the decoders here do. The early return also spares the
    // formatting when nobody will see the text.
    if (size == 0)
        return;
    va_list ap;
    va_start(ap, fmt);
    // Text that does not fit is cut to size - 1 characters and still ends in a zero byte, so long
    // names shorten the summary and do not overrun it.
    g_vsnprintf(buf, size, fmt, ap);
    va_end(ap);
}

/* ---- parameter pieces ---- */

/* A field at `off` of `width` bytes; returns the offset after it. */
static int add(proto_tree *t, int hf_id, tvbuff_t *tvb, int off, int width)
{
    // The FALSE asks for big-endian, the byte order of all values here. The returned offset lets
    // callers chain fields in wire order, so leaving out or resizing one field shifts all those
    // after it.
    proto_tree_add_item(t, hf_id, tvb, off, width, FALSE);
    return off + width;
}

/* A count byte (field `hf_count`) and that many items of `width` bytes (field `hf_item`). */
static int add_counted(proto_tree *t, tvbuff_t *tvb, int off, int hf_count, int hf_item, int width)
{
    // The count is read before the field is added because add moves the offset on. It ranges from
    // 0 to 255, and 0 adds just the count field.
    int n = tvb_get_guint8(tvb, off);
    off = add(t, hf_count, tvb, off, 1);
    for (int i = 0; i < n; i++)
        off = add(t, hf_item, tvb, off, width);
    // The result is the first byte after the list. A count of 2 with 3-byte items gives the
    // starting offset plus 7.
    return off;
}

/*
 * `n` attribute values: an ID of `id_width` bytes, a character set, a
 * length of `len_width` bytes and the text.  Element attributes have 4-byte
 * IDs and 2-byte lengths, player settings 1 and 1.
 */
static int add_attribute_values(proto_tree *t, tvbuff_t *tvb, int off, int n, int hf_id, int id_width,
                                int len_width)
{
    for (int i = 0; i < n; i++) {
        // ID and length are read ahead of the fields so that the parent line can name the
        // attribute and cover all its bytes. For an element attribute the length sits at offset 6,
        // after the 4-byte ID and 2-byte character set; for a player setting it sits at offset 3.
        guint32 id = id_width == 4 ? tvb_get_ntohl(tvb, off) : tvb_get_guint8(tvb, off);
        int len = len_width == 2 ? tvb_get_ntohs(tvb, off + id_width + 2) : tvb_get_guint8(tvb, off + id_width + 2);
        // For an element attribute with a 4-byte text this is 4 + 2 + 2 + 4 = 12 bytes; for a
        // player setting with the same text it is 1 + 2 + 1 + 4 = 8.
        int total = id_width + 2 + len_width + len;
        proto_item *ai = proto_tree_add_text(t, tvb, off, total, "Attribute: %s",
                                             val_to_str(id, hf_id == hf_attribute_id ? element_attribute_vals
                                                                                     : setting_attribute_vals,
                                                        "0x%x"));
        proto_tree *at = proto_item_add_subtree(ai, ett_item);
        off = add(at, hf_id, tvb, off, id_width);
        off = add(at, hf_charset, tvb, off, 2);
        // The two-byte length matches the registered field and is fetched from the buffer. The
        // one-byte length is passed in as the value already read, and the offset is moved on by
        // hand.
        if (len_width == 2)
            off = add(at, hf_value_length, tvb, off, 2);
        else
            proto_tree_add_uint(at, hf_value_length, tvb, off++, 1, (guint32)len);
        // A length of 0 is allowed: the value is added empty and the next attribute starts right
        // here.
        proto_tree_add_item(at, hf_value, tvb, off, len, FALSE);
        off += len;
    }
    return off;
}

/* A count byte and that many 4-byte element attribute IDs. */
static int add_attribute_ids(proto_tree *t, tvbuff_t *tvb, int off)
{
    return add_counted(t, tvb, off, hf_attribute_count, hf_attribute_id, 4);
}

/* A character set, a 2-byte length and the name. */
static int add_name(proto_tree *t, tvbuff_t *tvb, int off)
{
    off = add(t, hf_charset, tvb, off, 2);
    // The length has to be read before add steps over it. The name may be empty, in which case the
    // result is just past the length.
    int len = tvb_get_ntohs(tvb, off);
    off = add(t, hf_name_length, tvb, off, 2);
    proto_tree_add_item(t, hf_name, tvb, off, len, FALSE);
    return off + len;
}

/* ---- vendor-dependent PDUs ---- */

/* The value an interim or changed notification carries for `event`. */
static int dissect_event_value(proto_tree *t, tvbuff_t *tvb, int off, int event)
{
    // Each case returns the offset after the value, and the widths must match the notification
    // format. The event ID has been consumed by the caller, so `off` points at the value itself.
    switch (event) {
    case EVENT_PLAYBACK_STATUS_CHANGED:
        return add(t, hf_play_status, tvb, off, 1);
    case EVENT_TRACK_CHANGED:
        // The track is given as eight opaque bytes, shown in the same field as the identifier in a
        // Get Element Attributes command.
        return add(t, hf_identifier, tvb, off, 8);
    case EVENT_PLAYBACK_POS_CHANGED:
        return add(t, hf_song_position, tvb, off, 4);
    case EVENT_BATT_STATUS_CHANGED:
        return add(t, hf_battery_status, tvb, off, 1);
    case EVENT_SYSTEM_STATUS_CHANGED:
        return add(t, hf_system_status, tvb, off, 1);
    // A count and then two bytes per pair, attribute first. The bytes 02 02 01 03 02 give Repeat
    // Mode = 1 and Shuffle = 2, five bytes in all. The Get Current and Set Player Application
    // Setting Value PDUs use the same layout and borrow this case.
    case EVENT_PLAYER_SETTING_CHANGED: {
        int n = tvb_get_guint8(tvb, off);
        off = add(t, hf_setting_count, tvb, off, 1);
        for (int i = 0; i < n; i++) {
            off = add(t, hf_setting_attribute, tvb, off, 1);
            off = add(t, hf_setting_value, tvb, off, 1);
        }
        return off;
    }
    // The new player's ID comes with the UID counter.
    case EVENT_ADDRESSED_PLAYER_CHANGED:
        off = add(t, hf_player_id, tvb, off, 2);
        return add(t, hf_uid_counter, tvb, off, 2);
    case EVENT_UIDS_CHANGED:
        return add(t, hf_uid_counter, tvb, off, 2);
    case EVENT_VOLUME_CHANGED:
        return add(t, hf_volume, tvb, off, 1);
    default: /* track reached end or start, now playing content, available players: nothing */
        return off;
    }
}

/* Short text of an event's value for the info column, into `buf`. */
static void event_value_text(char *buf, size_t size, tvbuff_t *tvb, int off, int event)
{
    // Done before any return, so the caller gets a readable string even when the event has no text
    // or size is 0. The buffer must thus have room for one byte whatever size says.
    buf[0] = '\0';
    // Looks at what is left before reading, since a read past the end would throw and cut off the
    // decoding before dissect_event_value had added any fields. The position needs four bytes and
    // has its own check for the same reason.
    if (tvb_length_remaining(tvb, off) < 1)
        return;
    // The leading blank belongs to the text because the caller joins it straight onto the event
    // name. Volume Changed with a value byte of 0x40 comes out as "Volume Changed 64".
    if (event == EVENT_PLAYBACK_STATUS_CHANGED)
        info_fmt(buf, size, " %s", val_to_str(tvb_get_guint8(tvb, off), play_status_vals, "0x%02x"));
    else if (event == EVENT_VOLUME_CHANGED)
        info_fmt(buf, size, " %u", tvb_get_guint8(tvb, off) & 0x7F);
    else if (event == EVENT_PLAYBACK_POS_CHANGED && tvb_length_remaining(tvb, off) >= 4)
        info_fmt(buf, size, " %u ms", tvb_get_ntohl(tvb, off));
}

/*
 * The parameters of a vendor-dependent PDU, from `off` to the end; `rsp`
 * for a response, `ctype` its code.  Gives back text for the info column.
 */
static void dissect_vendor_pdu(proto_tree *t, tvbuff_t *tvb, int off, int pdu, gboolean rsp, int ctype, char *info,
                               size_t info_size)
{
    // Emptied at once, as the caller appends this text to the column whichever path is taken,
    // including those that add nothing.
    info[0] = '\0';
    // A rejection carries a status byte in place of the PDU's usual response parameters, so it
    // must be handled before the switch, which would read that byte as a count or an ID.
    if (rsp && ctype == CTYPE_REJECTED) {
        add(t, hf_status, tvb, off, 1);
        info_fmt(info, info_size, ", %s", val_to_str(tvb_get_guint8(tvb, off), status_vals, "0x%02x"));
        return;
    }
    // Nothing is decoded for this code; the caller has already put the PDU name and the code in
    // the column.
    if (rsp && ctype == CTYPE_NOT_IMPLEMENTED)
        return;

    switch (pdu) {
    case PDU_GET_CAPABILITIES: {
        // Read separately because the value also sets the entry type and width of the list. A
        // response of 02 01 00 19 58 is one 3-byte company ID; 03 02 01 02 is two 1-byte event
        // IDs. A command stops after the capability ID.
        int cap = tvb_get_guint8(tvb, off);
        off = add(t, hf_capability_id, tvb, off, 1);
        info_fmt(info, info_size, ", %s", val_to_str(cap, capability_id_vals, "0x%02x"));
        if (rsp)
            add_counted(t, tvb, off, hf_capability_count, cap == 0x02 ? hf_company_id : hf_event_id,
                        cap == 0x02 ? 3 : 1);
        break;
    }
    case PDU_LIST_SETTING_ATTRIBUTES:
        if (rsp)
            add_counted(t, tvb, off, hf_setting_count, hf_setting_attribute, 1);
        break;
    case PDU_LIST_SETTING_VALUES:
        // The command names one attribute and the response lists that attribute's values, so the
        // two directions share no layout.
        if (rsp)
            add_counted(t, tvb, off, hf_setting_count, hf_setting_value, 1);
        else
            add(t, hf_setting_attribute, tvb, off, 1);
        break;
    case PDU_GET_CURRENT_SETTING_VALUE:
    case PDU_SET_SETTING_VALUE:
        // Four cases in two branches: the Get command lists attribute IDs, while the Get response
        // and the Set command both carry attribute-value pairs. The Set response matches neither
        // branch and adds nothing.
        if (!rsp && pdu == PDU_GET_CURRENT_SETTING_VALUE) {
            add_counted(t, tvb, off, hf_setting_count, hf_setting_attribute, 1);
        } else if (!rsp || pdu == PDU_GET_CURRENT_SETTING_VALUE) {
            dissect_event_value(t, tvb, off, EVENT_PLAYER_SETTING_CHANGED); /* count, then attribute-value pairs */
        }
        break;
    case PDU_GET_SETTING_ATTRIBUTE_TEXT:
        // The first byte says how many entries follow, so these start at off + 1. Settings have
        // one-byte IDs and one-byte lengths.
        if (rsp)
            add_attribute_values(t, tvb, off + 1, tvb_get_guint8(tvb, off), hf_setting_attribute, 1, 1);
        else
            add_counted(t, tvb, off, hf_setting_count, hf_setting_attribute, 1);
        break;
    case PDU_GET_SETTING_VALUE_TEXT:
        if (rsp) {
            add_attribute_values(t, tvb, off + 1, tvb_get_guint8(tvb, off), hf_setting_value, 1, 1);
        } else {
            // The command first names the attribute whose values are meant, then lists the values.
            off = add(t, hf_setting_attribute, tvb, off, 1);
            add_counted(t, tvb, off, hf_setting_count, hf_setting_value, 1);
        }
        break;
    case PDU_INFORM_CHARACTER_SET:
        // Only the command has parameters to show; the same goes for the battery status below.
        if (!rsp)
            add_counted(t, tvb, off, hf_charset_count, hf_charset, 2);
        break;
    case PDU_INFORM_BATTERY_STATUS:
        if (!rsp)
            add(t, hf_battery_status, tvb, off, 1);
        break;
    case PDU_GET_ELEMENT_ATTRIBUTES:
        // The response goes straight to the count and the attributes, with 4-byte IDs and 2-byte
        // lengths. The command has the 8-byte identifier of the element first and then the IDs
        // that are wanted.
        if (rsp) {
            int n = tvb_get_guint8(tvb, off);
            off = add(t, hf_attribute_count, tvb, off, 1);
            add_attribute_values(t, tvb, off, n, hf_attribute_id, 4, 2);
        } else {
            off = add(t, hf_identifier, tvb, off, 8);
            add_attribute_ids(t, tvb, off);
        }
        break;
    case PDU_GET_PLAY_STATUS:
        // The command has no parameters. In the response the status byte comes last, after the
        // 4-byte length and the 4-byte position, so it can be read for the column only once the
        // offset has moved on by eight.
        if (rsp) {
            off = add(t, hf_song_length, tvb, off, 4);
            off = add(t, hf_song_position, tvb, off, 4);
            info_fmt(info, info_size, ", %s", val_to_str(tvb_get_guint8(tvb, off), play_status_vals, "0x%02x"));
            add(t, hf_play_status, tvb, off, 1);
        }
        break;
    case PDU_REGISTER_NOTIFICATION: {
        // Kept in a variable because it chooses the value's layout and also names the event in the
        // column.
        int event = tvb_get_guint8(tvb, off);
        off = add(t, hf_event_id, tvb, off, 1);
        char value[48];
        if (rsp) {
            // Given size 0 when no text is wanted, which leaves an empty string. The text is taken
            // while `off` still points at the value; the fields are added after it from the same
            // offset.
            event_value_text(value, info_size ? sizeof value : 0, tvb, off, event);
            dissect_event_value(t, tvb, off, event);
        } else {
            // A command has no event value, so the buffer is emptied by hand; the format below
            // reads it in both directions. The interval field is added for every event.
            value[0] = '\0';
            add(t, hf_playback_interval, tvb, off, 4);
        }
        // Joins the event name and its value, for instance ", Volume Changed 64" in a response and
        // ", Volume Changed" in a command.
        info_fmt(info, info_size, ", %s%s", val_to_str(event, event_id_vals, "event 0x%02x"), value);
        break;
    }
    case PDU_REQUEST_CONTINUING:
    case PDU_ABORT_CONTINUING:
        // Both commands and the continuing response show a PDU ID; the response to an abort has
        // nothing to show.
        if (!rsp || pdu == PDU_REQUEST_CONTINUING)
            add(t, hf_continuing_pdu_id, tvb, off, 1);
        break;
    case PDU_SET_ABSOLUTE_VOLUME:
        // Command and response have the same single byte, so direction does not matter here. The
        // mask drops the top bit, matching the field's own mask: 0xC0 reads as 64.
        info_fmt(info, info_size, ", %u", tvb_get_guint8(tvb, off) & 0x7F);
        add(t, hf_volume, tvb, off, 1);
        break;
    case PDU_SET_ADDRESSED_PLAYER:
        // The command carries a 2-byte player ID, the response a 1-byte status.
        if (rsp)
            add(t, hf_status, tvb, off, 1);
        else
            add(t, hf_player_id, tvb, off, 2);
        break;
    default:
        // Takes PDUs without a case of their own. The check avoids adding an empty data item when
        // there are no parameters.
        if (tvb_length_remaining(tvb, off) > 0)
            proto_tree_add_item(t, hf_data, tvb, off, -1, FALSE);
        break;
    }
}

/* ---- AV/C frames ---- */

static void dissect_btavrcp(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, "AVRCP");

    // Covers the frame to its end. The tree may be null when no details are wanted; the code below
    // still runs then, as the column text depends on the same reads.
    proto_item *ti = proto_tree_add_item(tree, proto_btavrcp, tvb, 0, -1, FALSE);
    proto_tree *t = proto_item_add_subtree(ti, ett_btavrcp);

    // The low four bits hold the command type or response code, the high four are the reserved
    // field. The split at 0x08 turns 0x03 (Notify) into a command and 0x09 (Accepted) into a
    // response.
    int ctype = tvb_get_guint8(tvb, 0) & 0x0F;
    gboolean rsp = ctype >= 0x08;
    proto_tree_add_item(t, hf_rfa, tvb, 0, 1, FALSE);
    proto_tree_add_item(t, hf_ctype, tvb, 0, 1, FALSE);
    proto_tree_add_item(t, hf_subunit_type, tvb, 1, 1, FALSE);
    proto_tree_add_item(t, hf_subunit_id, tvb, 1, 1, FALSE);
    proto_tree_add_item(t, hf_opcode, tvb, 2, 1, FALSE);
    int opcode = tvb_get_guint8(tvb, 2);
    const char *ctype_name = val_to_str(ctype, ctype_vals, "Type 0x%x");

    char info[200];
    // The text is appended to the protocol item whatever the size, so it must be a valid string
    // even when info_fmt writes nothing.
    info[0] = '\0';
    // Text is wanted if there is a tree or an info column. The condition groups as (t || column) ?
    // size : 0.
    size_t info_size = t || check_col(pinfo->cinfo, COL_INFO) ? sizeof info : 0;
    int off = 3;
    // Cases that break out leave their summary in `info`, which is put in the tree and column
    // after the switch. The Bluetooth SIG case writes its own and returns.
    switch (opcode) {
    case OPCODE_UNIT_INFO:
        // Unit Info is five bytes: one shown as raw data, one split into unit type and unit, and
        // three of company ID.
        proto_tree_add_item(t, hf_data, tvb, off, 1, FALSE);
        proto_tree_add_item(t, hf_unit_type, tvb, off + 1, 1, FALSE);
        proto_tree_add_item(t, hf_unit, tvb, off + 1, 1, FALSE);
        proto_tree_add_item(t, hf_company_id, tvb, off + 2, 3, FALSE);
        info_fmt(info, info_size, "Unit Info %s", ctype_name);
        break;
    case OPCODE_SUBUNIT_INFO:
        // Page and extension code are two masked parts of the same byte, and four bytes of page
        // data follow it.
        proto_tree_add_item(t, hf_page, tvb, off, 1, FALSE);
        proto_tree_add_item(t, hf_extension_code, tvb, off, 1, FALSE);
        proto_tree_add_item(t, hf_page_data, tvb, off + 1, 4, FALSE);
        info_fmt(info, info_size, "Subunit Info %s", ctype_name);
        break;
    case OPCODE_PASS_THROUGH: {
        // One byte holds both state and operation. 0xC4 is operation 0x44, Play, with the top bit
        // set, so it reads "Play (released)"; 0x44 is the same key pressed.
        guint8 op = tvb_get_guint8(tvb, off);
        proto_tree_add_item(t, hf_state, tvb, off, 1, FALSE);
        proto_tree_add_item(t, hf_operation_id, tvb, off, 1, FALSE);
        int len = tvb_get_guint8(tvb, off + 1);
        proto_tree_add_item(t, hf_operation_data_length, tvb, off + 1, 1, FALSE);
        off += 2;
        // A vendor-unique operation needs at least five data bytes, three of company ID and two of
        // vendor ID. With fewer it falls to the next branch and is shown as plain data; with more,
        // the rest after the fifth byte is data.
        if ((op & 0x7F) == OPERATION_VENDOR_UNIQUE && len >= 5) {
            proto_tree_add_item(t, hf_company_id, tvb, off, 3, FALSE);
            proto_tree_add_item(t, hf_vendor_unique_id, tvb, off + 3, 2, FALSE);
            if (len > 5)
                proto_tree_add_item(t, hf_data, tvb, off + 5, len - 5, FALSE);
        } else if (len > 0) {
            proto_tree_add_item(t, hf_data, tvb, off, len, FALSE);
        }
        info_fmt(info, info_size, "Pass Through %s: %s (%s)", ctype_name,
                   val_to_str(op & 0x7F, operation_id_vals, "operation 0x%02x"), (op & 0x80) ? "released" : "pressed");
        break;
    }
    case OPCODE_VENDOR_DEPENDENT: {
        guint32 company = tvb_get_ntoh24(tvb, off);
        proto_tree_add_item(t, hf_company_id, tvb, off, 3, FALSE);
        off += 3;
        // Another company's payload has a format not known here, so it stays raw and the summary
        // gives the company by number. The break leads to the common ending below the switch.
        if (company != COMPANY_BLUETOOTH_SIG) {
            if (tvb_length_remaining(tvb, off) > 0)
                proto_tree_add_item(t, hf_data, tvb, off, -1, FALSE);
            info_fmt(info, info_size, "Vendor Dependent %s, company 0x%06x", ctype_name, company);
            break;
        }
        int pdu = tvb_get_guint8(tvb, off);
        // Just the low two bits are the packet type; the mask is the same as the field's.
        int pkt = tvb_get_guint8(tvb, off + 1) & 0x03;
        proto_tree_add_item(t, hf_pdu_id, tvb, off, 1, FALSE);
        proto_tree_add_item(t, hf_packet_type, tvb, off + 1, 1, FALSE);
        proto_tree_add_item(t, hf_parameter_length, tvb, off + 2, 2, FALSE);
        // Steps over the PDU ID, the packet type and the 2-byte parameter length. That length is
        // shown but not used further: the PDU decoders find their way by the counts and lengths
        // inside the parameters.
        off += 4;
        const char *pdu_name = val_to_str(pdu, pdu_id_vals, "PDU 0x%02x");
        /* first the PDU, so that a cut frame still names it */
        info_fmt(info, info_size, "%s %s", pdu_name, ctype_name);
        info_start(pinfo, info);
        proto_item_append_text(ti, ": %s %s", pdu_name, ctype_name);
        // Only Single and Start packets begin at the start of the parameters. Continue and End
        // packets carry on from an earlier frame, and reading their first byte as a count or ID
        // would give nonsense, so they stay raw data.
        if (pkt == 0 || pkt == 1) {
            // Separate from `info`, which is already in the column by now; this holds only the
            // details to add behind it.
            char more[120];
            dissect_vendor_pdu(t, tvb, off, pdu, rsp, ctype, more, info_size ? sizeof more : 0);
            if (check_col(pinfo->cinfo, COL_INFO))
                col_append_str(pinfo->cinfo, COL_INFO, more);
        } else if (tvb_length_remaining(tvb, off) > 0) {
            proto_tree_add_item(t, hf_data, tvb, off, -1, FALSE);
        }
        // A Single packet gets no remark. A Start packet ends in " (Start packet)", which tells
        // the reader that the parameters are fragmented.
        if (pkt != 0 && check_col(pinfo->cinfo, COL_INFO))
            col_append_fstr(pinfo->cinfo, COL_INFO, " (%s packet)", val_to_str(pkt, packet_type_vals, "?"));
        // Returns instead of breaking, because the common ending would clear the column and write
        // the summary again without the details appended above.
        return;
    }
    default:
        if (tvb_length_remaining(tvb, off) > 0)
            proto_tree_add_item(t, hf_data, tvb, off, -1, FALSE);
        info_fmt(info, info_size, "%s %s", val_to_str(opcode, opcode_vals, "Opcode 0x%02x"), ctype_name);
        break;
    }
    // Reached after the fields are added, so the text describes a frame whose reads all succeeded.
    proto_item_append_text(ti, ": %s", info);
    info_start(pinfo, info);
}

/* ---- browsing ---- */

/* Items of a Get Folder Items response, `n` of them from `off`. */
static void dissect_folder_items(proto_tree *t, tvbuff_t *tvb, int off, int n)
{
    for (int i = 0; i < n; i++) {
        // Every item opens with a type byte and a 2-byte length that counts what follows, hence
        // the 3 + len for the whole item.
        int type = tvb_get_guint8(tvb, off);
        int len = tvb_get_ntohs(tvb, off + 1);
        proto_item *ii = proto_tree_add_text(t, tvb, off, 3 + len, "%s", val_to_str(type, item_type_vals, "Item"));
        proto_tree *it = proto_item_add_subtree(ii, ett_item);
        add(it, hf_item_type, tvb, off, 1);
        add(it, hf_item_length, tvb, off + 1, 2);
        int v = off + 3;
        // Throws if the item's stated length goes past the end of the data, so a cut item ends the
        // listing here, with its type and length already shown but no half-read body.
        tvb_ensure_bytes(tvb, v, len);
        switch (type) {
        // The fixed part is 2 + 1 + 4 + 1 + 16 = 24 bytes, then come the character set, the length
        // and the name.
        case 0x01: /* media player */
            v = add(it, hf_player_id, tvb, v, 2);
            v = add(it, hf_major_type, tvb, v, 1);
            v = add(it, hf_player_subtype, tvb, v, 4);
            v = add(it, hf_play_status, tvb, v, 1);
            v = add(it, hf_features, tvb, v, 16);
            add_name(it, tvb, v);
            break;
        // Ten fixed bytes and the name. With a 5-character name the item length is 10 + 4 + 5 =
        // 19, and the next item starts 22 bytes after this one.
        case 0x02: /* folder */
            v = add(it, hf_uid, tvb, v, 8);
            v = add(it, hf_folder_type, tvb, v, 1);
            v = add(it, hf_playable, tvb, v, 1);
            add_name(it, tvb, v);
            break;
        // The one type with something after the name, so the offset add_name returns is needed
        // here to find the attribute count.
        case 0x03: { /* media element */
            v = add(it, hf_uid, tvb, v, 8);
            v = add(it, hf_media_type, tvb, v, 1);
            v = add_name(it, tvb, v);
            int na = tvb_get_guint8(tvb, v);
            v = add(it, hf_attribute_count, tvb, v, 1);
            add_attribute_values(it, tvb, v, na, hf_attribute_id, 4, 2);
            break;
        }
        default:
            if (len > 0)
                proto_tree_add_item(it, hf_data, tvb, v, len, FALSE);
            break;
        }
        // The next item is found from the stated length, not from where the fields ended, so bytes
        // this decoder does not read at the end of an item are stepped over. Even with length 0
        // the offset moves by 3.
        off += 3 + len;
    }
}

// Decodes what follows the 3-byte browsing header. A response first goes through the status check,
// after which the switch sees `off` at the first byte behind the status; a command enters the
// switch with `off` unchanged.
static void dissect_browsing_parameters(proto_tree *t, tvbuff_t *tvb, int off, int pdu, gboolean rsp)
{
    // General Reject is left out of this check because its status is its whole content and has its
    // own case below; reading it here would leave that case one byte too far on.
    if (rsp && pdu != PDU_GENERAL_REJECT) {
        guint8 status = tvb_get_guint8(tvb, off);
        off = add(t, hf_status, tvb, off, 1);
        if (status != 0x04) /* only a success carries more */
            return;
    }
    switch (pdu) {
    case PDU_SET_BROWSED_PLAYER:
        if (rsp) {
            // After the UID counter, the item count and one character set for all the names come
            // the folder names of the current path, each with its own 2-byte length. A depth of 0
            // means no names follow.
            off = add(t, hf_uid_counter, tvb, off, 2);
            off = add(t, hf_number_of_items, tvb, off, 4);
            off = add(t, hf_charset, tvb, off, 2);
            int depth = tvb_get_guint8(tvb, off);
            off = add(t, hf_folder_depth, tvb, off, 1);
            for (int i = 0; i < depth; i++) {
                int len = tvb_get_ntohs(tvb, off);
                off = add(t, hf_name_length, tvb, off, 2);
                proto_tree_add_item(t, hf_name, tvb, off, len, FALSE);
                off += len;
            }
        } else {
            add(t, hf_player_id, tvb, off, 2);
        }
        break;
    case PDU_GET_FOLDER_ITEMS:
        if (rsp) {
            off = add(t, hf_uid_counter, tvb, off, 2);
            int n = tvb_get_ntohs(tvb, off);
            // The count is two bytes here while the field is registered as 32 bits, so the value
            // is passed in along with its real width.
            proto_tree_add_uint(t, hf_number_of_items, tvb, off, 2, (guint32)n);
            dissect_folder_items(t, tvb, off + 2, n);
        } else {
            off = add(t, hf_scope, tvb, off, 1);
            off = add(t, hf_start_item, tvb, off, 4);
            off = add(t, hf_end_item, tvb, off, 4);
            int n = tvb_get_guint8(tvb, off);
            off = add(t, hf_attribute_count, tvb, off, 1);
            // The extra test on n must stay: without it 0xFF would be taken as 255 attribute IDs
            // and the loop would read 1020 bytes that are not there. A count of 0 adds no IDs
            // either.
            for (int i = 0; i < n && n != 0xFF; i++) /* 0xFF: no attributes asked for */
                off = add(t, hf_attribute_id, tvb, off, 4);
        }
        break;
    case PDU_CHANGE_PATH:
        // The response gives the number of items in the folder now entered. The command needs the
        // UID counter, the direction and the 8-byte folder UID.
        if (rsp) {
            add(t, hf_number_of_items, tvb, off, 4);
        } else {
            off = add(t, hf_uid_counter, tvb, off, 2);
            off = add(t, hf_direction, tvb, off, 1);
            add(t, hf_uid, tvb, off, 8);
        }
        break;
    case PDU_GET_ITEM_ATTRIBUTES:
        // The response has the same form as that of Get Element Attributes. The command names the
        // item by scope, UID and UID counter before it lists the attribute IDs wanted.
        if (rsp) {
            int n = tvb_get_guint8(tvb, off);
            off = add(t, hf_attribute_count, tvb, off, 1);
            add_attribute_values(t, tvb, off, n, hf_attribute_id, 4, 2);
        } else {
            off = add(t, hf_scope, tvb, off, 1);
            off = add(t, hf_uid, tvb, off, 8);
            off = add(t, hf_uid_counter, tvb, off, 2);
            add_attribute_ids(t, tvb, off);
        }
        break;
    case PDU_GET_TOTAL_NUMBER_OF_ITEMS:
        // Here the count takes the full four bytes, unlike the one in Get Folder Items.
        if (rsp) {
            off = add(t, hf_uid_counter, tvb, off, 2);
            add(t, hf_number_of_items, tvb, off, 4);
        } else {
            add(t, hf_scope, tvb, off, 1);
        }
        break;
    case PDU_GENERAL_REJECT:
        // Applies to both directions, as the status check above skips this PDU.
        add(t, hf_status, tvb, off, 1);
        break;
    default:
        // Shows what is left of a PDU without a case; for a response that is what follows a
        // successful status.
        if (tvb_length_remaining(tvb, off) > 0)
            proto_tree_add_item(t, hf_data, tvb, off, -1, FALSE);
        break;
    }
}

// Entry point for the browsing channel. It reads the 3-byte header, names the PDU in the tree and
// the column, and hands the rest to dissect_browsing_parameters.
static void dissect_btavrcp_browsing(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, "AVRCP");

    // A browsing PDU has no command type or response code of its own, so the direction comes from
    // the AVCTP message that carries it. This must be called while that message is the current
    // one. With no message at hand the PDU is treated as a command.
    const btavctp_message_info *msg = btavctp_current_message();
    gboolean rsp = msg ? msg->cr : FALSE;

    proto_item *ti = proto_tree_add_item(tree, proto_btavrcp, tvb, 0, -1, FALSE);
    proto_tree *t = proto_item_add_subtree(ti, ett_btavrcp);

    int pdu = tvb_get_guint8(tvb, 0);
    proto_tree_add_item(t, hf_pdu_id, tvb, 0, 1, FALSE);
    proto_tree_add_item(t, hf_parameter_length, tvb, 1, 2, FALSE);

    char info[120];
    // Needed because the text is used below even when the size passed is 0 and info_fmt leaves the
    // buffer alone.
    info[0] = '\0';
    info_fmt(info, t || check_col(pinfo->cinfo, COL_INFO) ? sizeof info : 0, "Browsing: %s %s", val_to_str(pdu, pdu_id_vals, "PDU 0x%02x"),
               rsp ? "Response" : "Command");
    proto_item_append_text(ti, ": %s", info);
    // Set before the parameters are decoded, so that a PDU cut short still has its name in the
    // column.
    info_start(pinfo, info);

    // Offset 3 is the first byte after the PDU ID and the 2-byte parameter length.
    dissect_browsing_parameters(t, tvb, 3, pdu, rsp);
}

/* ---- registration and hand-off ---- */

void proto_register_btavrcp(void)
{
    // Must come first: the calls below pass on the ID it returns, which is -1 until then.
    proto_btavrcp = proto_register_protocol("Bluetooth AVRCP Profile", "AVRCP", "btavrcp");
    // Two decoders are registered under two names but with the same protocol ID. Other code finds
    // them by these strings, so renaming one breaks the lookup without a compile error.
    register_dissector("btavrcp", dissect_btavrcp, proto_btavrcp);
    register_dissector("btavrcp_browsing", dissect_btavrcp_browsing, proto_btavrcp);
    // Fills in the hf_ variables, and the next call the ett_ ones. Until both have run, neither
    // decoder has valid handles to work with.
    proto_register_field_array(proto_btavrcp, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
}

// Binds nothing: the decoders are on offer through the names registered above, and no table entry
// is made for them here.
void proto_reg_handoff_btavrcp(void)
{
}
