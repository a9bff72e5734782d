/*
 * Bluetooth HCI event packet: the event code (1 byte), the parameter total
 * length (1 byte) and the event parameters, every integer little-endian.
 * Command Complete carries the return parameters of the command it answers;
 * Loopback Command carries a whole HCI command packet, which is handed to the
 * command decoder.
 */
#include "packet-bthci.h"
#include "packet-btl2cap.h"

#include <span>

static int proto_bthci_evt = -1;

static int hf_bthci_evt_code = -1;
static int hf_bthci_evt_param_length = -1;
static int hf_bthci_evt_params = -1;
static int hf_bthci_evt_num_command_packets = -1;
static int hf_bthci_evt_num_handles = -1;
int hf_bthci_evt_connection_handle = -1;
static int hf_bthci_evt_num_compl_packets = -1;
static int hf_bthci_evt_com_opcode = -1;
static int hf_bthci_evt_ogf = -1;
static int hf_bthci_evt_ocf = -1;
static int hf_bthci_evt_ret_params = -1;
int hf_bthci_evt_status = -1;
int hf_bthci_evt_bd_addr = -1;
static int hf_bthci_evt_link_type = -1;
static int hf_bthci_evt_encryption_mode = -1;
static int hf_bthci_evt_class_of_device = -1;
int hf_bthci_evt_reason = -1;
static int hf_bthci_evt_remote_name = -1;
static int hf_bthci_evt_encryption_enable = -1;
static int hf_bthci_evt_key_flag = -1;
static int hf_bthci_evt_vers_nr = -1;
static int hf_bthci_evt_hci_vers_nr = -1;
static int hf_bthci_evt_hci_revision = -1;
static int hf_bthci_evt_comp_id = -1;
static int hf_bthci_evt_sub_vers_nr = -1;
static int hf_bthci_evt_flags = -1;
static int hf_bthci_evt_service_type = -1;
static int hf_bthci_evt_token_rate = -1;
static int hf_bthci_evt_peak_bandwidth = -1;
static int hf_bthci_evt_latency = -1;
static int hf_bthci_evt_delay_variation = -1;
static int hf_bthci_evt_hardware_code = -1;
int hf_bthci_evt_role = -1;
static int hf_bthci_evt_curr_mode = -1;
static int hf_bthci_evt_interval = -1;
static int hf_bthci_evt_link_key = -1;
static int hf_bthci_evt_key_type = -1;
static int hf_bthci_evt_max_slots = -1;
static int hf_bthci_evt_clock_offset = -1;
static int hf_bthci_evt_page_scan_mode = -1;
static int hf_bthci_evt_page_scan_repetition_mode = -1;
static int hf_bthci_evt_page_scan_period_mode = -1;
static int hf_bthci_evt_link_type_dm1 = -1;
static int hf_bthci_evt_link_type_dh1 = -1;
static int hf_bthci_evt_link_type_dm3 = -1;
static int hf_bthci_evt_link_type_dh3 = -1;
static int hf_bthci_evt_link_type_dm5 = -1;
static int hf_bthci_evt_link_type_dh5 = -1;
static int hf_bthci_evt_link_type_hv1 = -1;
static int hf_bthci_evt_link_type_hv2 = -1;
static int hf_bthci_evt_link_type_hv3 = -1;
static int hf_bthci_evt_lmp_feature_00 = -1;
static int hf_bthci_evt_lmp_feature_01 = -1;
static int hf_bthci_evt_lmp_feature_02 = -1;
static int hf_bthci_evt_lmp_feature_03 = -1;
static int hf_bthci_evt_lmp_feature_04 = -1;
static int hf_bthci_evt_lmp_feature_05 = -1;
static int hf_bthci_evt_lmp_feature_06 = -1;
static int hf_bthci_evt_lmp_feature_07 = -1;
static int hf_bthci_evt_lmp_feature_10 = -1;
static int hf_bthci_evt_lmp_feature_11 = -1;
static int hf_bthci_evt_lmp_feature_12 = -1;
static int hf_bthci_evt_lmp_feature_13 = -1;
static int hf_bthci_evt_lmp_feature_14 = -1;
static int hf_bthci_evt_lmp_feature_15 = -1;
static int hf_bthci_evt_lmp_feature_16 = -1;
static int hf_bthci_evt_lmp_feature_17 = -1;
static int hf_bthci_evt_lmp_feature_20 = -1;
static int hf_bthci_evt_lmp_feature_21 = -1;
static int hf_bthci_evt_lmp_feature_22 = -1;
static int hf_bthci_evt_lmp_feature_23 = -1;
static int hf_bthci_evt_lmp_feature_24 = -1;
static int hf_bthci_evt_num_keys = -1;
static int hf_bthci_evt_num_keys_read = -1;
static int hf_bthci_evt_num_keys_deleted = -1;
static int hf_bthci_evt_num_keys_written = -1;
static int hf_bthci_evt_max_num_keys = -1;
static int hf_bthci_evt_num_responses = -1;
static int hf_bthci_evt_link_policy_setting_switch = -1;
static int hf_bthci_evt_link_policy_setting_hold = -1;
static int hf_bthci_evt_link_policy_setting_sniff = -1;
static int hf_bthci_evt_link_policy_setting_park = -1;
static int hf_bthci_evt_curr_role = -1;
static int hf_bthci_evt_pin_type = -1;
static int hf_bthci_evt_name = -1;
static int hf_bthci_evt_timeout = -1;
static int hf_bthci_evt_scan_enable = -1;
static int hf_bthci_evt_authentication_enable = -1;
static int hf_bthci_evt_sco_flow_cont_enable = -1;
static int hf_bthci_evt_window = -1;
static int hf_bthci_evt_input_coding = -1;
static int hf_bthci_evt_input_data_format = -1;
static int hf_bthci_evt_input_sample_size = -1;
static int hf_bthci_evt_num_broadcast_retransm = -1;
static int hf_bthci_evt_hold_mode_act_page = -1;
static int hf_bthci_evt_hold_mode_act_inquiry = -1;
static int hf_bthci_evt_hold_mode_act_periodic = -1;
static int hf_bthci_evt_transmit_power_level = -1;
static int hf_bthci_evt_num_supp_iac = -1;
static int hf_bthci_evt_num_curr_iac = -1;
static int hf_bthci_evt_iac_lap = -1;
static int hf_bthci_evt_loopback_mode = -1;
static int hf_bthci_evt_country_code = -1;
static int hf_bthci_evt_failed_contact_counter = -1;
static int hf_bthci_evt_link_quality = -1;
int hf_bthci_evt_rssi = -1;
static int hf_bthci_evt_host_data_packet_length_acl = -1;
static int hf_bthci_evt_host_data_packet_length_sco = -1;
static int hf_bthci_evt_host_total_num_acl_data_packets = -1;
static int hf_bthci_evt_host_total_num_sco_data_packets = -1;

static gint ett_bthci_evt = -1;
static gint ett_opcode = -1;
static gint ett_lmp_subtree = -1;
static gint ett_ptype_subtree = -1;

/* The command decoder, for the command a Loopback Command event carries. */
static dissector_handle_t bthci_com_handle;

/* ---- value tables ---- */

static const value_string evt_code_vals[] = {
    {0x01, "Inquiry Complete"},
    {0x02, "Inquiry Result"},
    {0x03, "Connect Complete"},
    {0x04, "Connect Request"},
    {0x05, "Disconnect Complete"},
    {0x06, "Auth Complete"},
    {0x07, "Remote Name Req Complete"},
    {0x08, "Encrypt Change"},
    {0x09, "Change Connection Link Key Complete"},
    {0x0A, "Master Link Key Complete"},
    {0x0B, "Read Remote Supported Features"},
    {0x0C, "Read Remote Ver Info Complete"},
    {0x0D, "QoS Setup Complete"},
    {0x0E, "Command Complete"},
    {0x0F, "Command Status"},
    {0x10, "Hardware Error"},
    {0x11, "Flush Occurred"},
    {0x12, "Role Change"},
    {0x13, "Number of Completed Packets"},
    {0x14, "Mode Change"},
    {0x15, "Return Link Keys"},
    {0x16, "PIN Code Request"},
    {0x17, "Link Key Request"},
    {0x18, "Link Key Notification"},
    {0x19, "Loopback Command"},
    {0x1A, "Data Buffer Overflow"},
    {0x1B, "Max Slots Change"},
    {0x1C, "Read Clock Offset Complete"},
    {0x1D, "Connection Packet Type Changed"},
    {0x1E, "QoS Violation"},
    {0x1F, "Page Scan Mode Change"},
    {0x20, "Page Scan Repetition Mode Change"},
    {0, NULL},
};

/* The HCI error codes: the command decoder's table, row for row. */
static constexpr const value_string *evt_status_vals = cmd_status_vals;

static const value_string evt_link_types[] = {
    {0, "SCO connection (Voice Channels)"},
    {1, "ACL connection (Data Channels)"},
    {0, NULL},
};

static const value_string evt_encryption_modes[] = {
    {0, "Encryption Disabled"},
    {1, "Encryption only for point-to-point packets"},
    {2, "Encryption for both point-to-point and broadcast packets"},
    {0, NULL},
};

static const value_string evt_encryption_enable[] = {
    {0, "Link Level Encryption is OFF"},
    {1, "Link Level Encryption is ON"},
    {0, NULL},
};

static const value_string evt_key_flag[] = {
    {0, "Using Semi-permanent Link Key"},
    {1, "Using Temporary Link Key"},
    {0, NULL},
};

static const value_string evt_lmp_vers_nr[] = {
    {0, "Bluetooth LMP 1.0"},
    {1, "Bluetooth LMP 1.1"},
    {0, NULL},
};

static const value_string evt_hci_vers_nr[] = {
    {0, "Bluetooth HCI Specification 1.0B"},
    {1, "Bluetooth HCI Specification 1.1"},
    {0, NULL},
};

/*
 * Company identifiers of the Bluetooth SIG's assigned numbers, in their
 * wording; 0xFFFF is the value for tests before an identifier is assigned.
 */
static const value_string evt_comp_id[] = {
    {0, "Ericsson Technology Licensing"},
    {1, "Nokia Mobile Phones"},
    {2, "Intel Corp."},
    {3, "IBM Corp."},
    {4, "Toshiba Corp."},
    {5, "3Com"},
    {6, "Microsoft"},
    {7, "Lucent"},
    {8, "Motorola"},
    {9, "Infineon Technologies AG"},
    {10, "Cambridge Silicon Radio"},
    {11, "Silicon Wave"},
    {12, "Digianswer A/S"},
    {0xFFFF, "For use in internal and interoperability tests before a Company ID has been assigned. "
             "May not be used in products."},
    {0, NULL},
};

static const value_string evt_service_types[] = {
    {0, "No Traffic Available"},
    {1, "Best Effort Available"},
    {2, "Guaranteed Available"},
    {0, NULL},
};

static const value_string evt_role_vals[] = {
    {0, "Currently the Master for specified BD_ADDR"},
    {1, "Currently the Slave for specified BD_ADDR"},
    {0, NULL},
};

static const value_string evt_role_vals_handle[] = {
    {0, "Currently the Master for this connection handle"},
    {1, "Currently the Slave for this connection handle"},
    {0, NULL},
};

static const value_string evt_modes[] = {
    {0, "Active Mode"},
    {1, "Hold Mode"},
    {2, "Sniff Mode"},
    {3, "Park Mode"},
    {0, NULL},
};

static const value_string evt_key_types[] = {
    {0, "Combination Key"},
    {1, "Local Unit Key"},
    {2, "Remote Unit Key"},
    {0, NULL},
};

static const value_string evt_page_scan_modes[] = {
    {0, "Mandatory Page Scan Mode"},
    {1, "Optional Page Scan Mode I"},
    {2, "Optional Page Scan Mode II"},
    {3, "Optional Page Scan Mode III"},
    {0, NULL},
};

static const value_string evt_page_scan_repetition_modes[] = {
    {0, "R0"},
    {1, "R1"},
    {2, "R2"},
    {0, NULL},
};

static const value_string evt_page_scan_period_modes[] = {
    {0, "P0"},
    {1, "P1"},
    {2, "P2"},
    {0, NULL},
};

static const value_string evt_boolean[] = {
    {0, "false"},
    {1, "true"},
    {0, NULL},
};

static const value_string evt_pin_types[] = {
    {0, "Variable PIN"},
    {1, "Fixed PIN"},
    {0, NULL},
};

static const value_string evt_scan_enable_values[] = {
    {0, "No Scans enabled"},
    {1, "Inquiry Scan enabled/Page Scan disable"},
    {2, "Inquiry Scan disabled/Page Scan enabled"},
    {3, "Inquiry Scan enabled/Page Scan enabled"},
    {0, NULL},
};

static const value_string evt_auth_enable_values[] = {
    {0, "Disabled"},
    {1, "Enabled for all connections "},
    {0, NULL},
};

static const value_string evt_enable_values[] = {
    {0, "Disabled"},
    {1, "Enabled"},
    {0, NULL},
};

/* Texts are Latin-1: 0xB5 is the micro sign. */
static const value_string evt_input_coding_values[] = {
    {0, "Linear"},
    {1, "\xb5" "-law"},
    {2, "A-law"},
    {0, NULL},
};

static const value_string evt_input_data_format_values[] = {
    {0, "1's complement"},
    {1, "2's complement"},
    {2, "Sign-Magnitude"},
    {0, NULL},
};

static const value_string evt_input_sample_size_values[] = {
    {0, "8 bit (only for Linear PCM)"},
    {1, "16 bit (only for Linear PCM)"},
    {0, NULL},
};

static const value_string evt_loopback_modes[] = {
    {0, "No Loopback mode enabled"},
    {1, "Enable Local Loopback"},
    {2, "Enable Remote Loopback"},
    {0, NULL},
};

static const value_string evt_country_code_values[] = {
    {0, "North America & Europe (except France) and Japan"},
    {1, "France"},
    {0, NULL},
};

/* ---- fields and subtrees ---- */

static hf_register_info hf[] = {
    {&hf_bthci_evt_code, {"Event Code", "bthci_evt.code", FT_UINT8, BASE_HEX, VALS(evt_code_vals), 0x0, "Event Code", HFILL}},
    {&hf_bthci_evt_param_length, {"Parameter Total Length", "bthci_evt.param_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Parameter Total Length", HFILL}},
    {&hf_bthci_evt_params, {"Event Parameter", "bthci_evt.params", FT_NONE, BASE_NONE, NULL, 0x0, "Event Parameter", HFILL}},
    {&hf_bthci_evt_num_command_packets, {"Number of Allowed Command Packets", "bthci_evt.num_command_packets", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Allowed Command Packets", HFILL}},
    {&hf_bthci_evt_num_handles, {"Number of Connection Handles", "bthci_evt.num_handles", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Connection Handles and Num_HCI_Data_Packets parameter pairs", HFILL}},
    {&hf_bthci_evt_connection_handle, {"Connection Handle", "bthci_evt.connection_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "Connection Handle", HFILL}},
    {&hf_bthci_evt_num_compl_packets, {"Number of Completed Packets", "bthci_evt.num_compl_packets", FT_UINT16, BASE_DEC, NULL, 0x0, "The number of HCI Data Packets that have been completed", HFILL}},
    {&hf_bthci_evt_com_opcode, {"Command Opcode", "bthci_evt.com_opcode", FT_UINT16, BASE_HEX, VALS(cmd_opcode_vals), 0x0, "Command Opcode", HFILL}},
    {&hf_bthci_evt_ogf, {"ogf", "bthci_evt.ogf", FT_UINT16, BASE_HEX, VALS(ogf_vals), 0xfc00, "Opcode Group Field", HFILL}},
    {&hf_bthci_evt_ocf, {"ocf", "bthci_evt.ocf", FT_UINT16, BASE_HEX, NULL, 0x3ff, "Opcode Command Field", HFILL}},
    {&hf_bthci_evt_ret_params, {"Return Parameter", "bthci_evt.ret_params", FT_NONE, BASE_NONE, NULL, 0x0, "Return Parameter", HFILL}},
    {&hf_bthci_evt_status, {"Status", "bthci_evt.status", FT_UINT8, BASE_HEX, VALS(evt_status_vals), 0x0, "Status", HFILL}},
    {&hf_bthci_evt_bd_addr, {"BD_ADDR", "bthci_evt.bd_addr", FT_BDADDR, BASE_HEX, NULL, 0x0, "Bluetooth Device Address", HFILL}},
    {&hf_bthci_evt_link_type, {"Link Type", "bthci_evt.link_type", FT_UINT8, BASE_HEX, VALS(evt_link_types), 0x0, "Link Type", HFILL}},
    {&hf_bthci_evt_encryption_mode, {"Encryption Mode", "bthci_evt.encryption_mode", FT_UINT8, BASE_HEX, VALS(evt_encryption_modes), 0x0, "Encryption Mode", HFILL}},
    {&hf_bthci_evt_class_of_device, {"Class of Device", "bthci_evt.class_of_device", FT_INT24, BASE_HEX, NULL, 0x0, "Class of Device for the Device, which requested the connection", HFILL}},
    {&hf_bthci_evt_reason, {"Reason", "bthci_evt.reason", FT_UINT8, BASE_HEX, VALS(evt_status_vals), 0x0, "Reason", HFILL}},
    {&hf_bthci_evt_remote_name, {"Remote Name", "bthci_evt.remote_name", FT_STRINGZ, BASE_NONE, NULL, 0x0, "Userfriendly descriptive name for the remote device", HFILL}},
    {&hf_bthci_evt_encryption_enable, {"Encryption Enable", "bthci_evt.encryption_enable", FT_UINT8, BASE_HEX, VALS(evt_encryption_enable), 0x0, "Encryption Enable", HFILL}},
    {&hf_bthci_evt_key_flag, {"Key Flag", "bthci_evt.key_flag", FT_UINT8, BASE_HEX, VALS(evt_key_flag), 0x0, "Key Flag", HFILL}},
    {&hf_bthci_evt_vers_nr, {"LMP Version", "bthci_evt.lmp_vers_nr", FT_UINT8, BASE_HEX, VALS(evt_lmp_vers_nr), 0x0, "Version of the Current LMP", HFILL}},
    {&hf_bthci_evt_hci_vers_nr, {"HCI Version", "bthci_evt.hci_vers_nr", FT_UINT8, BASE_HEX, VALS(evt_hci_vers_nr), 0x0, "Version of the Current HCI", HFILL}},
    {&hf_bthci_evt_hci_revision, {"HCI Revision", "bthci_evt.hci_vers_nr", FT_UINT16, BASE_HEX, NULL, 0x0, "Revision of the Current HCI", HFILL}},
    {&hf_bthci_evt_comp_id, {"Manufacturer Name", "bthci_evt.comp_id", FT_UINT16, BASE_HEX, VALS(evt_comp_id), 0x0, "Manufacturer Name of Bluetooth Hardware", HFILL}},
    {&hf_bthci_evt_sub_vers_nr, {"LMP Subversion", "bthci_evt.lmp_sub_vers_nr", FT_UINT16, BASE_HEX, NULL, 0x0, "Subversion of the Current LMP", HFILL}},
    {&hf_bthci_evt_flags, {"Flags", "bthci_evt.flags", FT_UINT8, BASE_HEX, NULL, 0x0, "Flags", HFILL}},
    {&hf_bthci_evt_service_type, {"Service Type", "bthci_evt.service_type", FT_UINT8, BASE_HEX, VALS(evt_service_types), 0x0, "Service Type", HFILL}},
    {&hf_bthci_evt_token_rate, {"Available Token Rate", "bthci_evt.token_rate", FT_UINT32, BASE_DEC, NULL, 0x0, "Available Token Rate, in bytes per second", HFILL}},
    {&hf_bthci_evt_peak_bandwidth, {"Available Peak Bandwidth", "bthci_evt.peak_bandwidth", FT_UINT32, BASE_DEC, NULL, 0x0, "Available Peak Bandwidth, in bytes per second", HFILL}},
    {&hf_bthci_evt_latency, {"Available Latecy", "bthci_evt.latency", FT_UINT32, BASE_DEC, NULL, 0x0, "Available Latency, in microseconds", HFILL}},
    {&hf_bthci_evt_delay_variation, {"Available Delay Variation", "bthci_evt.delay_variation", FT_UINT32, BASE_DEC, NULL, 0x0, "Available Delay Variation, in microseconds", HFILL}},
    {&hf_bthci_evt_hardware_code, {"Hardware Code", "bthci_evt.hardware_code", FT_UINT8, BASE_HEX, NULL, 0x0, "Hardware Code (implementation specific)", HFILL}},
    {&hf_bthci_evt_role, {"Role", "bthci_evt.role", FT_UINT8, BASE_HEX, VALS(evt_role_vals), 0x0, "Role", HFILL}},
    {&hf_bthci_evt_curr_mode, {"Current Mode", "bthci_evt.current_mode", FT_UINT8, BASE_HEX, VALS(evt_modes), 0x0, "Current Mode", HFILL}},
    {&hf_bthci_evt_interval, {"Interval", "bthci_evt.interval", FT_UINT16, BASE_DEC, NULL, 0x0, "Interval - Number of Baseband slots", HFILL}},
    {&hf_bthci_evt_link_key, {"Link Key", "bthci_evt.link_key", FT_BYTES, BASE_HEX, NULL, 0x0, "Link Key for the associated BD_ADDR", HFILL}},
    {&hf_bthci_evt_key_type, {"Key Type", "bthci_evt.key_type", FT_UINT8, BASE_HEX, VALS(evt_key_types), 0x0, "Key Type", HFILL}},
    {&hf_bthci_evt_max_slots, {"Maximum Number of Slots", "bthci_evt.max_slots", FT_UINT8, BASE_DEC, NULL, 0x0, "Maximum Number of slots allowed for baseband packets", HFILL}},
    {&hf_bthci_evt_clock_offset, {"Clock Offset", "bthci_evt.clock_offset", FT_UINT16, BASE_HEX, NULL, 0x7fff, "Bit 2-16 of the Clock Offset between CLKmaster-CLKslave", HFILL}},
    {&hf_bthci_evt_page_scan_mode, {"Page Scan Mode", "bthci_evt.page_scan_mode", FT_UINT8, BASE_HEX, VALS(evt_page_scan_modes), 0x0, "Page Scan Mode", HFILL}},
    {&hf_bthci_evt_page_scan_repetition_mode, {"Page Scan Repetition Mode", "bthci_evt.page_scan_repetition_mode", FT_UINT8, BASE_HEX, VALS(evt_page_scan_repetition_modes), 0x0, "Page Scan Repetition Mode", HFILL}},
    {&hf_bthci_evt_page_scan_period_mode, {"Page Scan Period Mode", "bthci_evt.page_scan_period_mode", FT_UINT8, BASE_HEX, VALS(evt_page_scan_period_modes), 0x0, "Page Scan Period Mode", HFILL}},
    {&hf_bthci_evt_link_type_dm1, {"ACL Link Type DM1", "bthci_evt.link_type_dm1", FT_UINT16, BASE_DEC, VALS(evt_boolean), 0x8, "ACL Link Type DM1", HFILL}},
    {&hf_bthci_evt_link_type_dh1, {"ACL Link Type DH1", "bthci_evt.link_type_dh1", FT_UINT16, BASE_DEC, VALS(evt_boolean), 0x10, "ACL Link Type DH1", HFILL}},
    {&hf_bthci_evt_link_type_dm3, {"ACL Link Type DM3", "bthci_evt.link_type_dm3", FT_UINT16, BASE_DEC, VALS(evt_boolean), 0x400, "ACL Link Type DM3", HFILL}},
    {&hf_bthci_evt_link_type_dh3, {"ACL Link Type DH3", "bthci_evt.link_type_dh3", FT_UINT16, BASE_DEC, VALS(evt_boolean), 0x800, "ACL Link Type DH3", HFILL}},
    {&hf_bthci_evt_link_type_dm5, {"ACL Link Type DM5", "bthci_evt.link_type_dm5", FT_UINT16, BASE_DEC, VALS(evt_boolean), 0x4000, "ACL Link Type DM5", HFILL}},
    {&hf_bthci_evt_link_type_dh5, {"ACL Link Type DH5", "bthci_evt.link_type_dh5", FT_UINT16, BASE_DEC, VALS(evt_boolean), 0x8000, "ACL Link Type DH5", HFILL}},
    {&hf_bthci_evt_link_type_hv1, {"SCO Link Type HV1", "bthci_evt.link_type_hv1", FT_UINT16, BASE_DEC, VALS(evt_boolean), 0x20, "SCO Link Type HV1", HFILL}},
    {&hf_bthci_evt_link_type_hv2, {"SCO Link Type HV2", "bthci_evt.link_type_hv2", FT_UINT16, BASE_DEC, VALS(evt_boolean), 0x40, "SCO Link Type HV2", HFILL}},
    {&hf_bthci_evt_link_type_hv3, {"SCO Link Type HV3", "bthci_evt.link_type_hv3", FT_UINT16, BASE_DEC, VALS(evt_boolean), 0x80, "SCO Link Type HV3", HFILL}},
    {&hf_bthci_evt_lmp_feature_00, {"3-slot packets", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x01, "3-slot packets", HFILL}},
    {&hf_bthci_evt_lmp_feature_01, {"5-slot packets", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x02, "5-slot packets", HFILL}},
    {&hf_bthci_evt_lmp_feature_02, {"encryption", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x04, "encryption", HFILL}},
    {&hf_bthci_evt_lmp_feature_03, {"slot offset", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x08, "slot offset", HFILL}},
    {&hf_bthci_evt_lmp_feature_04, {"timing accuracy", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x10, "timing accuracy", HFILL}},
    {&hf_bthci_evt_lmp_feature_05, {"switch", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x20, "switch", HFILL}},
    {&hf_bthci_evt_lmp_feature_06, {"hold mode", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x40, "hold mode", HFILL}},
    {&hf_bthci_evt_lmp_feature_07, {"sniff mode", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x80, "sniff mode", HFILL}},
    {&hf_bthci_evt_lmp_feature_10, {"park mode", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x01, "park mode", HFILL}},
    {&hf_bthci_evt_lmp_feature_11, {"RSSI", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x02, "RSSI", HFILL}},
    {&hf_bthci_evt_lmp_feature_12, {"channel quality driven data rate", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x04, "channel quality driven data rate", HFILL}},
    {&hf_bthci_evt_lmp_feature_13, {"SCO link", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x08, "SCO link", HFILL}},
    {&hf_bthci_evt_lmp_feature_14, {"HV2 packets", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x10, "HV2 packets", HFILL}},
    {&hf_bthci_evt_lmp_feature_15, {"HV3 packets", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x20, "HV3 packets", HFILL}},
    {&hf_bthci_evt_lmp_feature_16, {"u-law log", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x40, "u-law log", HFILL}},
    {&hf_bthci_evt_lmp_feature_17, {"A-law log", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x80, "A-law log", HFILL}},
    {&hf_bthci_evt_lmp_feature_20, {"CVSD", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x01, "CVSD", HFILL}},
    {&hf_bthci_evt_lmp_feature_21, {"paging scheme", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x02, "paging scheme", HFILL}},
    {&hf_bthci_evt_lmp_feature_22, {"power control", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x04, "power control", HFILL}},
    {&hf_bthci_evt_lmp_feature_23, {"transparent SCO data", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x08, "transparent SCO data", HFILL}},
    {&hf_bthci_evt_lmp_feature_24, {"Flow control lag", "bthci_evt.lmp_feature", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x70, "Flow control lag", HFILL}},
    {&hf_bthci_evt_num_keys, {"Number of Link Keys", "bthci_evt.num_keys", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Link Keys contained", HFILL}},
    {&hf_bthci_evt_num_keys_read, {"Number of Link Keys Read", "bthci_evt.num_keys_read", FT_UINT16, BASE_DEC, NULL, 0x0, "Number of Link Keys Read", HFILL}},
    {&hf_bthci_evt_num_keys_deleted, {"Number of Link Keys Deleted", "bthci_evt.num_keys_deleted", FT_UINT16, BASE_DEC, NULL, 0x0, "Number of Link Keys Deleted", HFILL}},
    {&hf_bthci_evt_num_keys_written, {"Number of Link Keys Written", "bthci_evt.num_keys_written", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Link Keys Written", HFILL}},
    {&hf_bthci_evt_max_num_keys, {"Max Num Keys", "bthci_evt.max_num_keys", FT_UINT16, BASE_DEC, NULL, 0x0, "Total Number of Link Keys that the Host Controller can store", HFILL}},
    {&hf_bthci_evt_num_responses, {"Number of responses", "bthci_evt.num_responses", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Responses from Inquiry ", HFILL}},
    {&hf_bthci_evt_link_policy_setting_switch, {"Enable Master Slave Switch", "bthci_evt.link_policy_switch", FT_UINT16, BASE_DEC, VALS(evt_boolean), 0x1, "Enable Master Slave Switch", HFILL}},
    {&hf_bthci_evt_link_policy_setting_hold, {"Enable Hold Mode", "bthci_evt.link_policy_hold", FT_UINT16, BASE_DEC, VALS(evt_boolean), 0x2, "Enable Hold Mode", HFILL}},
    {&hf_bthci_evt_link_policy_setting_sniff, {"Enable Sniff Mode", "bthci_evt.link_policy_sniff", FT_UINT16, BASE_DEC, VALS(evt_boolean), 0x4, "Enable Sniff Mode", HFILL}},
    {&hf_bthci_evt_link_policy_setting_park, {"Enable Park Mode", "bthci_evt.link_policy_park", FT_UINT16, BASE_DEC, VALS(evt_boolean), 0x8, "Enable Park Mode", HFILL}},
    {&hf_bthci_evt_curr_role, {"Current Role", "bthci_evt_curr_role", FT_UINT8, BASE_HEX, VALS(evt_role_vals_handle), 0x0, "Current role for this connection handle", HFILL}},
    {&hf_bthci_evt_pin_type, {"PIN Type", "bthci_evt.pin_type", FT_UINT8, BASE_HEX, VALS(evt_pin_types), 0x0, "PIN Types", HFILL}},
    {&hf_bthci_evt_name, {"Name", "bthci_evt.local_name", FT_STRINGZ, BASE_NONE, NULL, 0x0, "Userfriendly descriptive name for the device", HFILL}},
    {&hf_bthci_evt_timeout, {"Timeout", "bthci_evt.timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Number of Baseband slots for timeout.", HFILL}},
    {&hf_bthci_evt_scan_enable, {"Scan", "bthci_evt.scan_enable", FT_UINT8, BASE_HEX, VALS(evt_scan_enable_values), 0x0, "Scan Enable", HFILL}},
    {&hf_bthci_evt_authentication_enable, {"Authentication", "bthci_evt.auth_enable", FT_UINT8, BASE_HEX, VALS(evt_auth_enable_values), 0x0, "Authentication Enable", HFILL}},
    {&hf_bthci_evt_sco_flow_cont_enable, {"SCO Flow Control", "bthci_evt.sco_flow_cont_enable", FT_UINT8, BASE_HEX, VALS(evt_enable_values), 0x0, "SCO Flow Control Enable", HFILL}},
    {&hf_bthci_evt_window, {"Interval", "bthci_evt.window", FT_UINT16, BASE_DEC, NULL, 0x0, "Window", HFILL}},
    {&hf_bthci_evt_input_coding, {"Input Coding", "bthci_evt.input_coding", FT_UINT16, BASE_DEC, VALS(evt_input_coding_values), 0x300, "Authentication Enable", HFILL}},
    {&hf_bthci_evt_input_data_format, {"Input Data Format", "bthci_evt.input_data_format", FT_UINT16, BASE_DEC, VALS(evt_input_data_format_values), 0xc0, "Input Data Format", HFILL}},
    {&hf_bthci_evt_input_sample_size, {"Input Sample Size", "bthci_evt.input_sample_size", FT_UINT16, BASE_DEC, VALS(evt_input_sample_size_values), 0x20, "Input Sample Size", HFILL}},
    {&hf_bthci_evt_num_broadcast_retransm, {"Num Broadcast Retran", "bthci_evt.num_broad_retran", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Broadcast Retransmissions", HFILL}},
    {&hf_bthci_evt_hold_mode_act_page, {"Suspend Page Scan", "bthci_evt.hold_mode_page", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x1, "Device can enter low power state", HFILL}},
    {&hf_bthci_evt_hold_mode_act_inquiry, {"Suspend Inquiry Scan", "bthci_evt.hold_mode_inquiry", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x2, "Device can enter low power state", HFILL}},
    {&hf_bthci_evt_hold_mode_act_periodic, {"Suspend Periodic Inquiries", "bthci_evt.hold_mode_periodic", FT_UINT8, BASE_DEC, VALS(evt_boolean), 0x4, "Device can enter low power state", HFILL}},
    {&hf_bthci_evt_transmit_power_level, {"Transmit Power Level (dBm)", "bthci_evt.transmit_power_level", FT_INT8, BASE_DEC, NULL, 0x0, "Transmit Power Level (dBm)", HFILL}},
    {&hf_bthci_evt_num_supp_iac, {" Num Support IAC", "bthci_evt.num_supp_iac", FT_UINT8, BASE_DEC, NULL, 0x0, "Num of supported IAC the device can simultaneously listen", HFILL}},
    {&hf_bthci_evt_num_curr_iac, {" Num Current IAC", "bthci_evt.num_curr_iac", FT_UINT8, BASE_DEC, NULL, 0x0, "Num of IACs currently in use to simultaneously listen", HFILL}},
    {&hf_bthci_evt_iac_lap, {"IAC LAP", "bthci_evt.num_curr_iac", FT_UINT24, BASE_HEX, NULL, 0x0, "LAP(s)used to create IAC", HFILL}},
    {&hf_bthci_evt_loopback_mode, {"Loopback Mode", "bthci_evt.loopback_mode", FT_UINT8, BASE_HEX, VALS(evt_loopback_modes), 0x0, "Loopback Mode", HFILL}},
    {&hf_bthci_evt_country_code, {"Country Code", "bthci_evt.country_code", FT_UINT8, BASE_HEX, VALS(evt_country_code_values), 0x0, "Country Code", HFILL}},
    {&hf_bthci_evt_failed_contact_counter, {"Failed Contact Counter", "bthci_evt.failed_contact_counter", FT_UINT16, BASE_DEC, NULL, 0x0, "Failed Contact Counter", HFILL}},
    {&hf_bthci_evt_link_quality, {"Link Quality", "bthci_evt.link_quality", FT_UINT8, BASE_DEC, NULL, 0x0, "Link Quality (0x00 - 0xFF Higher Value = Better Link)", HFILL}},
    {&hf_bthci_evt_rssi, {"RSSI (dB)", "bthci_evt.rssi", FT_INT8, BASE_DEC, NULL, 0x0, "RSSI (dB)", HFILL}},
    {&hf_bthci_evt_host_data_packet_length_acl, {"Host ACL Data Packet Length (bytes)", "bthci_evt.max_data_length_acl", FT_UINT16, BASE_DEC, NULL, 0x0, "Max Host ACL Data Packet length of data portion host is able to accept", HFILL}},
    {&hf_bthci_evt_host_data_packet_length_sco, {"Host SCO Data Packet Length (bytes)", "bthci_evt.max_data_length_sco", FT_UINT8, BASE_DEC, NULL, 0x0, "Max Host SCO Data Packet length of data portion host is able to accept", HFILL}},
    {&hf_bthci_evt_host_total_num_acl_data_packets, {"Host Total Num ACL Data Packets", "bthci_evt.max_data_num_acl", FT_UINT16, BASE_DEC, NULL, 0x0, "Total Number of HCI ACL Data Packets that can be stored in the data buffers of the Host", HFILL}},
    {&hf_bthci_evt_host_total_num_sco_data_packets, {"Host Total Num SCO Data Packets", "bthci_evt.max_data_num_sco", FT_UINT16, BASE_DEC, NULL, 0x0, "Total Number of HCI SCO Data Packets that can be stored in the data buffers of the Host", HFILL}},
};

static gint *ett[] = {
    &ett_bthci_evt,
    &ett_opcode,
    &ett_lmp_subtree,
    &ett_ptype_subtree,
};

/* ---- parameter layouts ---- */

/* How a parameter is added, and the text appended to it. */
enum param_kind : guint8 {
    PARAM_VALUE,          /* a little-endian value */
    PARAM_NAME,           /* zero-terminated text, little-endian flag false */
    PARAM_SLOTS,          /* a timeout in baseband slots of 0.625 ms, " slots (%g msec)" */
    PARAM_BASEBAND_SLOTS, /* an interval in baseband slots, " Baseband slots (%f msec)" */
    PARAM_CLOCK_OFFSET,   /* a 15-bit clock offset in units of 1.25 ms, " (%g ms)" */
};

/* One parameter: its field, offset and width in bytes. */
struct param_row {
    int *hf;
    gint offset;
    gint width;
    param_kind kind = PARAM_VALUE;
};

/*
 * A group of parameters repeated as often as the count byte at
 * `count_offset` says (0 to 255 times); group i starts at first + stride * i
 * and its rows' offsets count from there.
 */
struct counted_group {
    gint count_offset;
    gint first;
    gint stride;
    std::span<const param_row> rows;
};

/* What follows the fixed rows of a layout. */
enum layout_tail : guint8 {
    TAIL_NONE,
    TAIL_GROUP,         /* the counted group `group` */
    TAIL_LMP_FEATURES,  /* the 8-byte LMP features mask at `tail_offset` */
    TAIL_PACKET_TYPES,  /* the 16-bit packet-type mask at `tail_offset` */
};

struct param_layout {
    std::span<const param_row> rows;
    layout_tail tail = TAIL_NONE;
    gint tail_offset = 0;
    const counted_group *group = nullptr;
};

/* -- events -- */

static const param_row rows_status[] = {
    {&hf_bthci_evt_status, 2, 1},
};

static const param_row rows_status_handle[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
};

static const param_row rows_handle[] = {
    {&hf_bthci_evt_connection_handle, 2, 2},
};

static const param_row rows_bd_addr[] = {
    {&hf_bthci_evt_bd_addr, 2, 6},
};

static const param_row rows_inquiry_result[] = {
    {&hf_bthci_evt_num_responses, 2, 1},
};

static const param_row rows_inquiry_response[] = {
    {&hf_bthci_evt_bd_addr, 0, 6},
    {&hf_bthci_evt_page_scan_repetition_mode, 6, 1},
    {&hf_bthci_evt_page_scan_period_mode, 7, 1},
    {&hf_bthci_evt_page_scan_mode, 8, 1},
    {&hf_bthci_evt_class_of_device, 9, 3},
    {&hf_bthci_evt_clock_offset, 12, 2},
};

static const counted_group inquiry_responses = {2, 3, 14, rows_inquiry_response};

static const param_row rows_connect_complete[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_bd_addr, 5, 6},
    {&hf_bthci_evt_link_type, 11, 1},
    {&hf_bthci_evt_encryption_mode, 12, 1},
};

static const param_row rows_connect_request[] = {
    {&hf_bthci_evt_bd_addr, 2, 6},
    {&hf_bthci_evt_class_of_device, 8, 3},
    {&hf_bthci_evt_link_type, 11, 1},
};

static const param_row rows_disconnect_complete[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_reason, 5, 1},
};

static const param_row rows_remote_name_req_complete[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_bd_addr, 3, 6},
    {&hf_bthci_evt_remote_name, 9, 248, PARAM_NAME},
};

static const param_row rows_encrypt_change[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_encryption_enable, 5, 1},
};

static const param_row rows_master_link_key_complete[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_key_flag, 5, 1},
};

static const param_row rows_remote_ver_info_complete[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_vers_nr, 5, 1},
    {&hf_bthci_evt_comp_id, 6, 2},
    {&hf_bthci_evt_sub_vers_nr, 8, 2},
};

static const param_row rows_qos_setup_complete[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_flags, 5, 1},
    {&hf_bthci_evt_service_type, 6, 1},
    {&hf_bthci_evt_token_rate, 7, 4},
    {&hf_bthci_evt_peak_bandwidth, 11, 4},
    {&hf_bthci_evt_latency, 15, 4},
    {&hf_bthci_evt_delay_variation, 19, 4},
};

static const param_row rows_command_status[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_num_command_packets, 3, 1},
    {&hf_bthci_evt_com_opcode, 4, 2},
};

static const param_row rows_hardware_error[] = {
    {&hf_bthci_evt_hardware_code, 2, 1},
};

static const param_row rows_role_change[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_bd_addr, 3, 6},
    {&hf_bthci_evt_role, 9, 1},
};

static const param_row rows_completed_packets[] = {
    {&hf_bthci_evt_num_handles, 2, 1},
};

static const param_row rows_completed_packets_pair[] = {
    {&hf_bthci_evt_connection_handle, 0, 2},
    {&hf_bthci_evt_num_compl_packets, 2, 2},
};

static const counted_group completed_packets_pairs = {2, 3, 4, rows_completed_packets_pair};

static const param_row rows_mode_change[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_curr_mode, 5, 1},
    {&hf_bthci_evt_interval, 6, 2, PARAM_BASEBAND_SLOTS},
};

static const param_row rows_return_link_keys[] = {
    {&hf_bthci_evt_num_keys, 2, 1},
};

static const param_row rows_return_link_key[] = {
    {&hf_bthci_evt_bd_addr, 0, 6},
    {&hf_bthci_evt_link_key, 6, 16},
};

static const counted_group return_link_keys = {2, 3, 22, rows_return_link_key};

static const param_row rows_link_key_notification[] = {
    {&hf_bthci_evt_bd_addr, 2, 6},
    {&hf_bthci_evt_link_key, 8, 16},
    {&hf_bthci_evt_key_type, 24, 1},
};

static const param_row rows_data_buffer_overflow[] = {
    {&hf_bthci_evt_link_type, 2, 1},
};

static const param_row rows_max_slots_change[] = {
    {&hf_bthci_evt_connection_handle, 2, 2},
    {&hf_bthci_evt_max_slots, 4, 1},
};

static const param_row rows_clock_offset_complete[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_clock_offset, 5, 2, PARAM_CLOCK_OFFSET},
};

static const param_row rows_page_scan_mode_change[] = {
    {&hf_bthci_evt_bd_addr, 2, 6},
    {&hf_bthci_evt_page_scan_mode, 8, 1},
};

static const param_row rows_page_scan_repetition_mode_change[] = {
    {&hf_bthci_evt_bd_addr, 2, 6},
    {&hf_bthci_evt_page_scan_repetition_mode, 8, 1},
};

/* Every event but Command Complete and Loopback Command, which are decoded in code. */
static const struct {
    guint8 code;
    param_layout layout;
} event_layouts[] = {
    {0x01, {rows_status}},
    {0x02, {rows_inquiry_result, TAIL_GROUP, 0, &inquiry_responses}},
    {0x03, {rows_connect_complete}},
    {0x04, {rows_connect_request}},
    {0x05, {rows_disconnect_complete}},
    {0x06, {rows_status_handle}},
    {0x07, {rows_remote_name_req_complete}},
    {0x08, {rows_encrypt_change}},
    {0x09, {rows_status_handle}},
    {0x0A, {rows_master_link_key_complete}},
    {0x0B, {rows_status_handle, TAIL_LMP_FEATURES, 5}},
    {0x0C, {rows_remote_ver_info_complete}},
    {0x0D, {rows_qos_setup_complete}},
    {0x0F, {rows_command_status}},
    {0x10, {rows_hardware_error}},
    {0x11, {rows_handle}},
    {0x12, {rows_role_change}},
    {0x13, {rows_completed_packets, TAIL_GROUP, 0, &completed_packets_pairs}},
    {0x14, {rows_mode_change}},
    {0x15, {rows_return_link_keys, TAIL_GROUP, 0, &return_link_keys}},
    {0x16, {rows_bd_addr}},
    {0x17, {rows_bd_addr}},
    {0x18, {rows_link_key_notification}},
    {0x1A, {rows_data_buffer_overflow}},
    {0x1B, {rows_max_slots_change}},
    {0x1C, {rows_clock_offset_complete}},
    {0x1D, {rows_status_handle, TAIL_PACKET_TYPES, 5}},
    {0x1E, {rows_handle}},
    {0x1F, {rows_page_scan_mode_change}},
    {0x20, {rows_page_scan_repetition_mode_change}},
};

/* -- Command Complete return parameters, after the Status at offset 5 -- */

static const param_row ret_bd_addr[] = {
    {&hf_bthci_evt_bd_addr, 6, 6},
};

static const param_row ret_handle[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
};

static const param_row ret_role_discovery[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_curr_role, 8, 1},
};

static const param_row ret_link_policy_settings[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_link_policy_setting_switch, 8, 2},
    {&hf_bthci_evt_link_policy_setting_hold, 8, 2},
    {&hf_bthci_evt_link_policy_setting_sniff, 8, 2},
    {&hf_bthci_evt_link_policy_setting_park, 8, 2},
};

static const param_row ret_pin_type[] = {
    {&hf_bthci_evt_pin_type, 6, 1},
};

static const param_row ret_stored_link_key[] = {
    {&hf_bthci_evt_max_num_keys, 6, 2},
    {&hf_bthci_evt_num_keys_read, 8, 2},
};

static const param_row ret_keys_written[] = {
    {&hf_bthci_evt_num_keys_written, 6, 1},
};

static const param_row ret_keys_deleted[] = {
    {&hf_bthci_evt_num_keys_deleted, 6, 2},
};

static const param_row ret_local_name[] = {
    {&hf_bthci_evt_name, 6, 248, PARAM_NAME},
};

static const param_row ret_timeout[] = {
    {&hf_bthci_evt_timeout, 6, 2, PARAM_SLOTS},
};

static const param_row ret_scan_enable[] = {
    {&hf_bthci_evt_scan_enable, 6, 1},
};

static const param_row ret_scan_activity[] = {
    {&hf_bthci_evt_interval, 6, 2},
    {&hf_bthci_evt_window, 8, 2},
};

static const param_row ret_authentication_enable[] = {
    {&hf_bthci_evt_authentication_enable, 6, 1},
};

static const param_row ret_encryption_mode[] = {
    {&hf_bthci_evt_encryption_mode, 6, 1},
};

static const param_row ret_class_of_device[] = {
    {&hf_bthci_evt_class_of_device, 6, 3},
};

static const param_row ret_voice_setting[] = {
    {&hf_bthci_evt_input_coding, 6, 2},
    {&hf_bthci_evt_input_data_format, 6, 2},
    {&hf_bthci_evt_input_sample_size, 6, 2},
};

static const param_row ret_handle_timeout[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_timeout, 8, 2, PARAM_SLOTS},
};

static const param_row ret_broadcast_retransmissions[] = {
    {&hf_bthci_evt_num_broadcast_retransm, 6, 1},
};

static const param_row ret_hold_mode_activity[] = {
    {&hf_bthci_evt_hold_mode_act_page, 6, 1},
    {&hf_bthci_evt_hold_mode_act_inquiry, 6, 1},
    {&hf_bthci_evt_hold_mode_act_periodic, 6, 1},
};

static const param_row ret_transmit_power_level[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_transmit_power_level, 8, 1},
};

static const param_row ret_sco_flow_control[] = {
    {&hf_bthci_evt_sco_flow_cont_enable, 6, 1},
};

static const param_row ret_supported_iac[] = {
    {&hf_bthci_evt_num_supp_iac, 6, 1},
};

static const param_row ret_current_iac_lap[] = {
    {&hf_bthci_evt_num_curr_iac, 6, 1},
};

static const param_row ret_iac_lap[] = {
    {&hf_bthci_evt_iac_lap, 0, 3},
};

static const counted_group current_iac_laps = {6, 7, 3, ret_iac_lap};

static const param_row ret_page_scan_period_mode[] = {
    {&hf_bthci_evt_page_scan_period_mode, 6, 1},
};

static const param_row ret_page_scan_mode[] = {
    {&hf_bthci_evt_page_scan_mode, 6, 1},
};

static const param_row ret_local_version[] = {
    {&hf_bthci_evt_hci_vers_nr, 6, 1},
    {&hf_bthci_evt_hci_revision, 7, 2},
    {&hf_bthci_evt_vers_nr, 9, 1},
    {&hf_bthci_evt_comp_id, 10, 2},
    {&hf_bthci_evt_sub_vers_nr, 12, 2},
};

static const param_row ret_buffer_size[] = {
    {&hf_bthci_evt_host_data_packet_length_acl, 6, 2},
    {&hf_bthci_evt_host_data_packet_length_sco, 8, 1},
    {&hf_bthci_evt_host_total_num_acl_data_packets, 9, 2},
    {&hf_bthci_evt_host_total_num_sco_data_packets, 11, 2},
};

static const param_row ret_country_code[] = {
    {&hf_bthci_evt_country_code, 6, 1},
};

static const param_row ret_failed_contact_counter[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_failed_contact_counter, 8, 2},
};

static const param_row ret_link_quality[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_link_quality, 8, 1},
};

static const param_row ret_rssi[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_rssi, 8, 1},
};

static const param_row ret_loopback_mode[] = {
    {&hf_bthci_evt_loopback_mode, 6, 1},
};

/* Commands whose return parameters are the Status alone. */
static const param_layout ret_status_only = {};

/* The commands whose return parameters are known, by full opcode. */
static const struct {
    guint16 opcode;
    param_layout layout;
} return_layouts[] = {
    /* link control */
    {0x0402, ret_status_only},
    {0x0403, ret_status_only},
    {0x0404, ret_status_only},
    {0x040B, {ret_bd_addr}},
    {0x040C, {ret_bd_addr}},
    {0x040D, {ret_bd_addr}},
    {0x040E, {ret_bd_addr}},
    /* link policy */
    {0x0809, {ret_role_discovery}},
    {0x080C, {ret_link_policy_settings}},
    {0x080D, {ret_handle}},
    /* host controller and baseband */
    {0x0C01, ret_status_only},
    {0x0C03, ret_status_only},
    {0x0C05, ret_status_only},
    {0x0C08, {ret_handle}},
    {0x0C09, {ret_pin_type}},
    {0x0C0A, ret_status_only},
    {0x0C0B, ret_status_only},
    {0x0C0D, {ret_stored_link_key}},
    {0x0C11, {ret_keys_written}},
    {0x0C12, {ret_keys_deleted}},
    {0x0C13, ret_status_only},
    {0x0C14, {ret_local_name}},
    {0x0C15, {ret_timeout}},
    {0x0C16, ret_status_only},
    {0x0C17, {ret_timeout}},
    {0x0C18, ret_status_only},
    {0x0C19, {ret_scan_enable}},
    {0x0C1A, ret_status_only},
    {0x0C1B, {ret_scan_activity}},
    {0x0C1C, ret_status_only},
    {0x0C1D, {ret_scan_activity}},
    {0x0C1E, ret_status_only},
    {0x0C1F, {ret_authentication_enable}},
    {0x0C20, ret_status_only},
    {0x0C21, {ret_encryption_mode}},
    {0x0C22, ret_status_only},
    {0x0C23, {ret_class_of_device}},
    {0x0C24, ret_status_only},
    {0x0C25, {ret_voice_setting}},
    {0x0C26, ret_status_only},
    {0x0C27, {ret_handle_timeout}},
    {0x0C28, {ret_handle}},
    {0x0C29, {ret_broadcast_retransmissions}},
    {0x0C2A, ret_status_only},
    {0x0C2B, {ret_hold_mode_activity}},
    {0x0C2C, ret_status_only},
    {0x0C2D, {ret_transmit_power_level}},
    {0x0C2E, {ret_sco_flow_control}},
    {0x0C2F, ret_status_only},
    {0x0C31, ret_status_only},
    {0x0C33, ret_status_only},
    {0x0C36, {ret_handle_timeout}},
    {0x0C37, {ret_handle}},
    {0x0C38, {ret_supported_iac}},
    {0x0C39, {ret_current_iac_lap, TAIL_GROUP, 0, &current_iac_laps}},
    {0x0C3A, ret_status_only},
    {0x0C3B, {ret_page_scan_period_mode}},
    {0x0C3C, ret_status_only},
    {0x0C3D, {ret_page_scan_mode}},
    {0x0C3E, ret_status_only},
    /* informational parameters */
    {0x1001, {ret_local_version}},
    {0x1003, {{}, TAIL_LMP_FEATURES, 6}},
    {0x1005, {ret_buffer_size}},
    {0x1007, {ret_country_code}},
    {0x1009, {ret_bd_addr}},
    /* status parameters */
    {0x1401, {ret_failed_contact_counter}},
    {0x1402, {ret_handle}},
    {0x1403, {ret_link_quality}},
    {0x1405, {ret_rssi}},
    /* testing */
    {0x1801, {ret_loopback_mode}},
    {0x1802, ret_status_only},
    {0x1803, ret_status_only},
};

/* The LMP features mask: the bits of its first three bytes. */
static const struct {
    int *hf;
    gint byte;
} lmp_features[] = {
    {&hf_bthci_evt_lmp_feature_00, 0},
    {&hf_bthci_evt_lmp_feature_01, 0},
    {&hf_bthci_evt_lmp_feature_02, 0},
    {&hf_bthci_evt_lmp_feature_03, 0},
    {&hf_bthci_evt_lmp_feature_04, 0},
    {&hf_bthci_evt_lmp_feature_05, 0},
    {&hf_bthci_evt_lmp_feature_06, 0},
    {&hf_bthci_evt_lmp_feature_07, 0},
    {&hf_bthci_evt_lmp_feature_10, 1},
    {&hf_bthci_evt_lmp_feature_11, 1},
    {&hf_bthci_evt_lmp_feature_12, 1},
    {&hf_bthci_evt_lmp_feature_13, 1},
    {&hf_bthci_evt_lmp_feature_14, 1},
    {&hf_bthci_evt_lmp_feature_15, 1},
    {&hf_bthci_evt_lmp_feature_16, 1},
    {&hf_bthci_evt_lmp_feature_17, 1},
    {&hf_bthci_evt_lmp_feature_20, 2},
    {&hf_bthci_evt_lmp_feature_21, 2},
    {&hf_bthci_evt_lmp_feature_22, 2},
    {&hf_bthci_evt_lmp_feature_23, 2},
    {&hf_bthci_evt_lmp_feature_24, 2},
};

/* The packet types of the HCI Packet_Type mask, in the order they are listed. */
static const struct {
    int *hf;
    guint16 mask;
    const char *name;
} packet_types[] = {
    {&hf_bthci_evt_link_type_dm1, 0x0008, "DM1"},
    {&hf_bthci_evt_link_type_dh1, 0x0010, "DH1"},
    {&hf_bthci_evt_link_type_dm3, 0x0400, "DM3"},
    {&hf_bthci_evt_link_type_dh3, 0x0800, "DH3"},
    {&hf_bthci_evt_link_type_dm5, 0x4000, "DM5"},
    {&hf_bthci_evt_link_type_dh5, 0x8000, "DH5"},
    {&hf_bthci_evt_link_type_hv1, 0x0020, "HV1"},
    {&hf_bthci_evt_link_type_hv2, 0x0040, "HV2"},
    {&hf_bthci_evt_link_type_hv3, 0x0080, "HV3"},
};

/* ---- decoders ---- */

static void dissect_lmp_features(tvbuff_t *tvb, proto_tree *tree, gint offset)
{
    proto_item *ti = proto_tree_add_text(tree, tvb, offset, 8, "LMP_Features");
    proto_tree *lmp_tree = proto_item_add_subtree(ti, ett_lmp_subtree);

    for (const auto &feature : lmp_features)
        proto_tree_add_item(lmp_tree, *feature.hf, tvb, offset + feature.byte, 1, TRUE);
}

static void dissect_usable_packet_types(tvbuff_t *tvb, proto_tree *tree, gint offset)
{
    guint16 types = tvb_get_letohs(tvb, offset);
    proto_item *ti = proto_tree_add_text(tree, tvb, offset, 2, "Usable packet types: ");
    proto_tree *ptype_tree = proto_item_add_subtree(ti, ett_ptype_subtree);

    for (const auto &type : packet_types)
        if (types & type.mask)
            proto_item_append_text(ti, "%s ", type.name);
    for (const auto &type : packet_types)
        proto_tree_add_item(ptype_tree, *type.hf, tvb, offset, 2, TRUE);
}

static void dissect_param(tvbuff_t *tvb, proto_tree *tree, const param_row &row, gint base)
{
    gint offset = base + row.offset;
    proto_item *item = proto_tree_add_item(tree, *row.hf, tvb, offset, row.width, row.kind != PARAM_NAME);

    switch (row.kind) {
    case PARAM_SLOTS:
        proto_item_append_text(item, " slots (%g msec)", tvb_get_letohs(tvb, offset) * 0.625);
        break;
    case PARAM_BASEBAND_SLOTS:
        proto_item_append_text(item, " Baseband slots (%f msec)", tvb_get_letohs(tvb, offset) * 0.625);
        break;
    case PARAM_CLOCK_OFFSET:
        proto_item_append_text(item, " (%g ms)", (tvb_get_letohs(tvb, offset) & 0x7FFF) * 1.25);
        break;
    case PARAM_VALUE:
    case PARAM_NAME:
        break;
    }
}

static void dissect_params(tvbuff_t *tvb, proto_tree *tree, std::span<const param_row> rows, gint base)
{
    for (const param_row &row : rows)
        dissect_param(tvb, tree, row, base);
}

static void dissect_counted_group(tvbuff_t *tvb, proto_tree *tree, const counted_group &group)
{
    guint8 count = tvb_get_guint8(tvb, group.count_offset);

    for (guint i = 0; i < count; i++)
        dissect_params(tvb, tree, group.rows, group.first + group.stride * (gint)i);
}

static void dissect_layout(tvbuff_t *tvb, proto_tree *tree, const param_layout &layout)
{
    dissect_params(tvb, tree, layout.rows, 0);

    switch (layout.tail) {
    case TAIL_GROUP:
        dissect_counted_group(tvb, tree, *layout.group);
        break;
    case TAIL_LMP_FEATURES:
        dissect_lmp_features(tvb, tree, layout.tail_offset);
        break;
    case TAIL_PACKET_TYPES:
        dissect_usable_packet_types(tvb, tree, layout.tail_offset);
        break;
    case TAIL_NONE:
        break;
    }
}

static const param_layout *find_return_layout(guint16 opcode)
{
    for (const auto &entry : return_layouts)
        if (entry.opcode == opcode)
            return &entry.layout;
    return nullptr;
}

static const param_layout *find_event_layout(guint8 code)
{
    for (const auto &entry : event_layouts)
        if (entry.code == code)
            return &entry.layout;
    return nullptr;
}

static void dissect_command_complete(tvbuff_t *tvb, proto_tree *tree, guint8 param_length)
{
    proto_tree_add_item(tree, hf_bthci_evt_num_command_packets, tvb, 2, 1, TRUE);
    proto_item *ti_opcode = proto_tree_add_item(tree, hf_bthci_evt_com_opcode, tvb, 3, 2, TRUE);
    guint16 opcode = tvb_get_letohs(tvb, 3);
    proto_tree *opcode_tree = proto_item_add_subtree(ti_opcode, ett_opcode);
    proto_tree_add_item(opcode_tree, hf_bthci_evt_ogf, tvb, 3, 2, TRUE);
    proto_tree_add_item(opcode_tree, hf_bthci_evt_ocf, tvb, 3, 2, TRUE);

    /* Only the free command slots are announced. */
    if (param_length <= 3)
        return;

    const param_layout *layout = find_return_layout(opcode);
    if (!layout) {
        proto_tree_add_item(tree, hf_bthci_evt_ret_params, tvb, 5, -1, TRUE);
        return;
    }
    /* The return parameters of every known command begin with its status. */
    proto_tree_add_item(tree, hf_bthci_evt_status, tvb, 5, 1, TRUE);
    dissect_layout(tvb, tree, *layout);
}

/*
 * The controller sends a command back in local loopback mode; the command
 * decoder shows it inside the event's item and names it in the info column.
 */
static void dissect_loopback_command(tvbuff_t *tvb, packet_info *pinfo, proto_item *ti)
{
    tvbuff_t *next_tvb = tvb_new_subset(tvb, 2, (gint)tvb_length(tvb) - 2, -1);
    call_dissector(bthci_com_handle, next_tvb, pinfo, ti);
}

/*
 * Tells L2CAP which connection handles are BR/EDR and LE links, from the
 * events that create and end them, read straight from the bytes on the first
 * pass (a short event teaches nothing and raises nothing).
 */
static void learn_links(tvbuff_t *tvb, packet_info *pinfo)
{
    if (pinfo->fd->flags.visited || tvb_length(tvb) < 2)
        return;
    guint len = tvb_length(tvb);
    switch (tvb_get_guint8(tvb, 0)) {
    case 0x03: /* Connection Complete: status, handle, BD_ADDR, link type 1 (ACL) */
        if (len >= 12 && tvb_get_guint8(tvb, 2) == 0 && tvb_get_guint8(tvb, 11) == 0x01)
            btl2cap_link_up(pinfo, tvb_get_letohs(tvb, 3) & 0x0FFF, FALSE);
        break;
    case 0x05: /* Disconnection Complete: status, handle */
        if (len >= 5 && tvb_get_guint8(tvb, 2) == 0)
            btl2cap_link_down(pinfo, tvb_get_letohs(tvb, 3) & 0x0FFF);
        break;
    case 0x3E: /* LE (Enhanced) Connection Complete: subevent, status, handle */
        if (len >= 6) {
            guint8 sub = tvb_get_guint8(tvb, 2);
            if ((sub == 0x01 || sub == 0x0A || sub == 0x29) && tvb_get_guint8(tvb, 3) == 0)
                btl2cap_link_up(pinfo, tvb_get_letohs(tvb, 4) & 0x0FFF, TRUE);
        }
        break;
    default:
        break;
    }
}

static void dissect_bthci_evt(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    learn_links(tvb, pinfo);
    proto_item *ti = proto_tree_add_item(tree, proto_bthci_evt, tvb, 0, -1, FALSE);
    proto_tree *bthci_evt_tree = proto_item_add_subtree(ti, ett_bthci_evt);

    proto_tree_add_item(bthci_evt_tree, hf_bthci_evt_code, tvb, 0, 1, TRUE);
    guint8 evt_code = tvb_get_guint8(tvb, 0);
    proto_tree_add_item(bthci_evt_tree, hf_bthci_evt_param_length, tvb, 1, 1, TRUE);
    guint8 param_length = tvb_get_guint8(tvb, 1);

    const char *name = val_to_str(evt_code, evt_code_vals, NULL);
    if (check_col(pinfo->cinfo, COL_INFO))
        col_append_fstr(pinfo->cinfo, COL_INFO, "%s", name);
    proto_item_append_text(ti, " - %s", name);

    if (param_length == 0)
        return;

    switch (evt_code) {
    case 0x0E: /* Command Complete */
        dissect_command_complete(tvb, bthci_evt_tree, param_length);
        break;
    case 0x19: /* Loopback Command */
        dissect_loopback_command(tvb, pinfo, ti);
        break;
    case 0x3E: /* LE Meta */
        bthci_evt_dissect_le_meta(tvb, pinfo, bthci_evt_tree, ti);
        break;
    default:
        if (const param_layout *layout = find_event_layout(evt_code))
            dissect_layout(tvb, bthci_evt_tree, *layout);
        else
            proto_tree_add_item(bthci_evt_tree, hf_bthci_evt_params, tvb, 2, -1, TRUE);
        break;
    }
}

/* ---- registration and hand-off ---- */

void proto_register_bthci_evt(void)
{
    proto_bthci_evt = proto_register_protocol("Bluetooth HCI Event", "HCI_EVT", "bthci_evt");
    register_dissector("bthci_evt", dissect_bthci_evt, proto_bthci_evt);
    proto_register_field_array(proto_bthci_evt, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
    bthci_evt_le_register(proto_bthci_evt);
}

void proto_reg_handoff_bthci_evt(void)
{
    bthci_com_handle = find_dissector("bthci_cmd");
}
