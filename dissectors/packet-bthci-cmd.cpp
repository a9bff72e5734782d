/*
 * Bluetooth HCI command packet: a 16-bit opcode (OGF in bits 15 to 10, OCF
 * in bits 9 to 0), a one-byte parameter total length, then the command's
 * parameters.  All values little-endian; every parameter offset below counts
 * from the opcode's first byte, so the first parameter is at offset 3.
 */
#include "packet-bthci.h"

#include <cstddef>
#include <span>

static int proto_bthci_cmd = -1;

static int hf_bthci_cmd_opcode = -1;
static int hf_bthci_cmd_ogf = -1;
static int hf_bthci_cmd_ocf = -1;
static int hf_bthci_cmd_param_length = -1;
static int hf_bthci_cmd_params = -1;
static int hf_bthci_cmd_lap = -1;
static int hf_bthci_cmd_inq_length = -1;
static int hf_bthci_cmd_num_responses = -1;
static int hf_bthci_cmd_encrypt_mode = -1;
static int hf_bthci_cmd_bd_addr = -1;
static int hf_bthci_cmd_packet_type_dm1 = -1;
static int hf_bthci_cmd_packet_type_dh1 = -1;
static int hf_bthci_cmd_packet_type_dm3 = -1;
static int hf_bthci_cmd_packet_type_dh3 = -1;
static int hf_bthci_cmd_packet_type_dm5 = -1;
static int hf_bthci_cmd_packet_type_dh5 = -1;
static int hf_bthci_cmd_page_scan_mode = -1;
static int hf_bthci_cmd_page_scan_repetition_mode = -1;
static int hf_bthci_cmd_page_scan_period_mode = -1;
static int hf_bthci_cmd_clock_offset = -1;
static int hf_bthci_cmd_clock_offset_valid = -1;
static int hf_bthci_cmd_allow_role_switch = -1;
static int hf_bthci_cmd_status = -1;
static int hf_bthci_cmd_max_period_length = -1;
static int hf_bthci_cmd_min_period_length = -1;
static int hf_bthci_cmd_connection_handle = -1;
static int hf_bthci_cmd_reason = -1;
static int hf_bthci_cmd_num_link_keys = -1;
static int hf_bthci_cmd_link_key = -1;
static int hf_bthci_cmd_packet_type_hv1 = -1;
static int hf_bthci_cmd_packet_type_hv2 = -1;
static int hf_bthci_cmd_packet_type_hv3 = -1;
static int hf_bthci_cmd_role = -1;
static int hf_bthci_cmd_pin_code_length = -1;
static int hf_bthci_cmd_pin_code = -1;
static int hf_bthci_cmd_pin_type = -1;
static int hf_bthci_cmd_encryption_enable = -1;
static int hf_bthci_cmd_key_flag = -1;
static int hf_bthci_cmd_max_interval_hold = -1;
static int hf_bthci_cmd_min_interval_hold = -1;
static int hf_bthci_cmd_max_interval_sniff = -1;
static int hf_bthci_cmd_min_interval_sniff = -1;
static int hf_bthci_cmd_sniff_attempt = -1;
static int hf_bthci_cmd_timeout = -1;
static int hf_bthci_cmd_max_interval_beacon = -1;
static int hf_bthci_cmd_min_interval_beacon = -1;
static int hf_bthci_cmd_flags = -1;
static int hf_bthci_cmd_service_type = -1;
static int hf_bthci_cmd_token_rate = -1;
static int hf_bthci_cmd_peak_bandwidth = -1;
static int hf_bthci_cmd_latency = -1;
static int hf_bthci_cmd_delay_variation = -1;
static int hf_bthci_cmd_link_policy_setting_switch = -1;
static int hf_bthci_cmd_link_policy_setting_hold = -1;
static int hf_bthci_cmd_link_policy_setting_sniff = -1;
static int hf_bthci_cmd_link_policy_setting_park = -1;
static int hf_bthci_cmd_filter_type = -1;
static int hf_bthci_cmd_inquiry_result_filter_condition_type = -1;
static int hf_bthci_cmd_connection_setup_filter_condition_type = -1;
static int hf_bthci_cmd_class_of_device = -1;
static int hf_bthci_cmd_class_of_device_mask = -1;
static int hf_bthci_cmd_auto_acc_flag = -1;
static int hf_bthci_cmd_read_all_flag = -1;
static int hf_bthci_cmd_delete_all_flag = -1;
static int hf_bthci_cmd_authentication_enable = -1;
static int hf_bthci_cmd_input_coding = -1;
static int hf_bthci_cmd_input_data_format = -1;
static int hf_bthci_cmd_input_sample_size = -1;
static int hf_bthci_cmd_linear_pcm_bit_pos = -1;
static int hf_bthci_cmd_air_coding_format = -1;
static int hf_bthci_cmd_num_broadcast_retransmissions = -1;
static int hf_bthci_cmd_hold_mode_act_page = -1;
static int hf_bthci_cmd_hold_mode_act_inquiry = -1;
static int hf_bthci_cmd_hold_mode_act_periodic = -1;
static int hf_bthci_cmd_scan_enable = -1;
static int hf_bthci_cmd_interval = -1;
static int hf_bthci_cmd_window = -1;
static int hf_bthci_cmd_local_name = -1;
static int hf_bthci_cmd_num_curr_iac = -1;
static int hf_bthci_cmd_iac_lap = -1;
static int hf_bthci_cmd_evt_mask_01 = -1;
static int hf_bthci_cmd_evt_mask_02 = -1;
static int hf_bthci_cmd_evt_mask_03 = -1;
static int hf_bthci_cmd_evt_mask_04 = -1;
static int hf_bthci_cmd_evt_mask_05 = -1;
static int hf_bthci_cmd_evt_mask_06 = -1;
static int hf_bthci_cmd_evt_mask_07 = -1;
static int hf_bthci_cmd_evt_mask_08 = -1;
static int hf_bthci_cmd_evt_mask_09 = -1;
static int hf_bthci_cmd_evt_mask_0a = -1;
static int hf_bthci_cmd_evt_mask_0b = -1;
static int hf_bthci_cmd_evt_mask_0c = -1;
static int hf_bthci_cmd_evt_mask_0d = -1;
static int hf_bthci_cmd_evt_mask_0e = -1;
static int hf_bthci_cmd_evt_mask_0f = -1;
static int hf_bthci_cmd_evt_mask_10 = -1;
static int hf_bthci_cmd_evt_mask_11 = -1;
static int hf_bthci_cmd_evt_mask_12 = -1;
static int hf_bthci_cmd_evt_mask_13 = -1;
static int hf_bthci_cmd_evt_mask_14 = -1;
static int hf_bthci_cmd_evt_mask_15 = -1;
static int hf_bthci_cmd_evt_mask_16 = -1;
static int hf_bthci_cmd_evt_mask_17 = -1;
static int hf_bthci_cmd_evt_mask_18 = -1;
static int hf_bthci_cmd_evt_mask_19 = -1;
static int hf_bthci_cmd_evt_mask_1a = -1;
static int hf_bthci_cmd_evt_mask_1b = -1;
static int hf_bthci_cmd_evt_mask_1c = -1;
static int hf_bthci_cmd_evt_mask_1d = -1;
static int hf_bthci_cmd_evt_mask_1e = -1;
static int hf_bthci_cmd_evt_mask_1f = -1;
static int hf_bthci_cmd_evt_mask_20 = -1;
static int hf_bthci_cmd_sco_flow_control = -1;
static int hf_bthci_cmd_num_handles = -1;
static int hf_bthci_cmd_num_compl_packets = -1;
static int hf_bthci_cmd_flow_contr_enable = -1;
static int hf_bthci_cmd_host_data_packet_length_acl = -1;
static int hf_bthci_cmd_host_data_packet_length_sco = -1;
static int hf_bthci_cmd_host_total_num_acl_data_packets = -1;
static int hf_bthci_cmd_host_total_num_sco_data_packets = -1;
static int hf_bthci_cmd_power_level_type = -1;
static int hf_bthci_cmd_loopback_mode = -1;

static gint ett_bthci_cmd = -1;
static gint ett_opcode = -1;

/* Fields, in registration order. */
static hf_register_info hf[] = {
    {&hf_bthci_cmd_opcode, {"Command Opcode", "bthci_cmd.opcode", FT_UINT16, BASE_HEX, VALS(cmd_opcode_vals), 0x0, "HCI Command Opcode", HFILL}},
    {&hf_bthci_cmd_ogf, {"ogf", "bthci_cmd.ogf", FT_UINT16, BASE_HEX, VALS(ogf_vals), 0xFC00, "Opcode Group Field", HFILL}},
    {&hf_bthci_cmd_ocf, {"ocf", "bthci_cmd.ocf", FT_UINT16, BASE_HEX, NULL, 0x3FF, "Opcode Command Field", HFILL}},
    {&hf_bthci_cmd_param_length, {"Parameter Total Length", "bthci_cmd.param_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Parameter Total Length", HFILL}},
    {&hf_bthci_cmd_params, {"Command Parameter", "bthci_cmd.params", FT_NONE, BASE_NONE, NULL, 0x0, "Command Parameter", HFILL}},
    {&hf_bthci_cmd_lap, {"LAP", "bthci_cmd.lap", FT_UINT24, BASE_HEX, NULL, 0x0, "LAP for the inquiry access code", HFILL}},
    {&hf_bthci_cmd_inq_length, {"Inquiry Length", "bthci_cmd.inq_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Inquiry Length (*1.28s)", HFILL}},
    {&hf_bthci_cmd_num_responses, {"Num Responses", "bthci_cmd.num_responses", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Responses", HFILL}},
    {&hf_bthci_cmd_encrypt_mode, {"Encryption Mode", "bthci_cmd.encrypt_mode", FT_UINT8, BASE_HEX, VALS(encrypt_mode_vals), 0x0, "Encryption Mode", HFILL}},
    {&hf_bthci_cmd_bd_addr, {"BD_ADDR", "bthci_cmd.bd_addr", FT_BDADDR, BASE_HEX, NULL, 0x0, "Bluetooth Device Address", HFILL}},
    {&hf_bthci_cmd_packet_type_dm1, {"Packet Type DM1", "bthci_cmd.packet_type_dm1", FT_UINT16, BASE_DEC, VALS(cmd_boolean), 0x8, "Packet Type DM1", HFILL}},
    {&hf_bthci_cmd_packet_type_dh1, {"Packet Type DH1", "bthci_cmd.packet_type_dh1", FT_UINT16, BASE_DEC, VALS(cmd_boolean), 0x10, "Packet Type DH1", HFILL}},
    {&hf_bthci_cmd_packet_type_dm3, {"Packet Type DM3", "bthci_cmd.packet_type_dm3", FT_UINT16, BASE_DEC, VALS(cmd_boolean), 0x400, "Packet Type DM3", HFILL}},
    {&hf_bthci_cmd_packet_type_dh3, {"Packet Type DH3", "bthci_cmd.packet_type_dh3", FT_UINT16, BASE_DEC, VALS(cmd_boolean), 0x800, "Packet Type DH3", HFILL}},
    {&hf_bthci_cmd_packet_type_dm5, {"Packet Type DM5", "bthci_cmd.packet_type_dm5", FT_UINT16, BASE_DEC, VALS(cmd_boolean), 0x4000, "Packet Type DM5", HFILL}},
    {&hf_bthci_cmd_packet_type_dh5, {"Packet Type DH5", "bthci_cmd.packet_type_dh5", FT_UINT16, BASE_DEC, VALS(cmd_boolean), 0x8000, "Packet Type DH5", HFILL}},
    {&hf_bthci_cmd_page_scan_mode, {"Page Scan Mode", "bthci_cmd.page_scan_mode", FT_UINT8, BASE_HEX, VALS(cmd_page_scan_modes), 0x0, "Page Scan Mode", HFILL}},
    {&hf_bthci_cmd_page_scan_repetition_mode, {"Page Scan Repetition Mode", "bthci_cmd.page_scan_repetition_mode", FT_UINT8, BASE_HEX, VALS(cmd_page_scan_repetition_modes), 0x0, "Page Scan Repetition Mode", HFILL}},
    {&hf_bthci_cmd_page_scan_period_mode, {"Page Scan Period Mode", "bthci_cmd.page_scan_period_mode", FT_UINT8, BASE_HEX, VALS(cmd_page_scan_period_modes), 0x0, "Page Scan Period Mode", HFILL}},
    {&hf_bthci_cmd_clock_offset, {"Clock Offset", "bthci_cmd.clock_offset", FT_UINT16, BASE_HEX, NULL, 0x7FFF, "Bit 2-16 of the Clock Offset between CLKmaster-CLKslave", HFILL}},
    {&hf_bthci_cmd_clock_offset_valid, {"Clock_Offset_Valid_Flag", "bthci_cmd.clock_offset_valid", FT_UINT16, BASE_DEC, VALS(cmd_boolean), 0x8000, "Indicates if clock offset is valid", HFILL}},
    {&hf_bthci_cmd_allow_role_switch, {"Allow Role Switch", "bthci_cmd.allow_role_switch", FT_UINT8, BASE_HEX, VALS(cmd_role_switch_modes), 0x0, "Allow Role Switch", HFILL}},
    {&hf_bthci_cmd_status, {"Status", "bthci_cmd.status", FT_UINT8, BASE_HEX, VALS(cmd_status_vals), 0x0, "Status", HFILL}},
    {&hf_bthci_cmd_max_period_length, {"Max Period Length", "bthci_cmd.max_period_length", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum amount of time specified between consecutive inquiries.", HFILL}},
    {&hf_bthci_cmd_min_period_length, {"Min Period Length", "bthci_cmd.min_period_length", FT_UINT16, BASE_DEC, NULL, 0x0, "Minimum amount of time specified between consecutive inquiries.", HFILL}},
    {&hf_bthci_cmd_connection_handle, {"Connection Handle", "bthci_cmd.connection_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "Connection Handle", HFILL}},
    {&hf_bthci_cmd_reason, {"Reason", "bthci_cmd.reason", FT_UINT8, BASE_HEX, VALS(cmd_status_vals), 0x0, "Reason", HFILL}},
    {&hf_bthci_cmd_num_link_keys, {"Number of Link Keys", "bthci_cmd_num_link_keys", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Link Keys", HFILL}},
    {&hf_bthci_cmd_link_key, {"Link Key", "bthci_cmd.link_key", FT_BYTES, BASE_HEX, NULL, 0x0, "Link Key for the associated BD_ADDR", HFILL}},
    {&hf_bthci_cmd_packet_type_hv1, {"Packet Type HV1", "bthci_cmd.packet_type_hv1", FT_UINT16, BASE_DEC, VALS(cmd_boolean), 0x20, "Packet Type HV1", HFILL}},
    {&hf_bthci_cmd_packet_type_hv2, {"Packet Type HV2", "bthci_cmd.packet_type_hv2", FT_UINT16, BASE_DEC, VALS(cmd_boolean), 0x40, "Packet Type HV2", HFILL}},
    {&hf_bthci_cmd_packet_type_hv3, {"Packet Type HV3", "bthci_cmd.packet_type_hv3", FT_UINT16, BASE_DEC, VALS(cmd_boolean), 0x80, "Packet Type HV3", HFILL}},
    {&hf_bthci_cmd_role, {"Role", "bthci_cmd.role", FT_UINT8, BASE_HEX, VALS(cmd_role_vals), 0x0, "Role", HFILL}},
    {&hf_bthci_cmd_pin_code_length, {"PIN Code Length", "bthci_cmd.pin_code_length", FT_UINT8, BASE_DEC, NULL, 0x0, "PIN Code Length", HFILL}},
    {&hf_bthci_cmd_pin_code, {"PIN Code Length", "bthci_cmd.pin_code_length", FT_BYTES, BASE_HEX, NULL, 0x0, "PIN Code Length", HFILL}},
    {&hf_bthci_cmd_pin_type, {"PIN Type", "bthci_cmd.pin_type", FT_UINT8, BASE_HEX, VALS(cmd_pin_types), 0x0, "PIN Types", HFILL}},
    {&hf_bthci_cmd_encryption_enable, {"Encryption Enable", "bthci_cmd.encryption_enable", FT_UINT8, BASE_HEX, VALS(cmd_encryption_enable), 0x0, "Encryption Enable", HFILL}},
    {&hf_bthci_cmd_key_flag, {"Key Flag", "bthci_cmd.key_flag", FT_UINT8, BASE_HEX, VALS(cmd_key_flag), 0x0, "Key Flag", HFILL}},
    {&hf_bthci_cmd_max_interval_hold, {"Hold Mode Max Interval", "bthci_cmd.hold_mode_max_int", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximal acceptable number of Baseband slots to wait in Hold Mode.", HFILL}},
    {&hf_bthci_cmd_min_interval_hold, {"Hold Mode Min Interval", "bthci_cmd.hold_mode_min_int", FT_UINT16, BASE_DEC, NULL, 0x0, "Minimum acceptable number of Baseband slots to wait in Hold Mode.", HFILL}},
    {&hf_bthci_cmd_max_interval_sniff, {"Sniff Max Interval", "bthci_cmd.sniff_max_int", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximal acceptable number of Baseband slots between each sniff period.", HFILL}},
    {&hf_bthci_cmd_min_interval_sniff, {"Sniff Min Interval", "bthci_cmd.sniff_min_int", FT_UINT16, BASE_DEC, NULL, 0x0, "Minimum acceptable number of Baseband slots between each sniff period.", HFILL}},
    {&hf_bthci_cmd_sniff_attempt, {"Sniff Attempt", "bthci_cmd.sniff_attempt", FT_UINT16, BASE_DEC, NULL, 0x0, "Number of Baseband receive slots for sniff attempt.", HFILL}},
    {&hf_bthci_cmd_timeout, {"Timeout", "bthci_cmd.timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Number of Baseband slots for timeout.", HFILL}},
    {&hf_bthci_cmd_max_interval_beacon, {"Beacon Max Interval", "bthci_cmd.beacon_max_int", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximal acceptable number of Baseband slots between consecutive beacons.", HFILL}},
    {&hf_bthci_cmd_min_interval_beacon, {"Beacon Min Interval", "bthci_cmd.beacon_min_int", FT_UINT16, BASE_DEC, NULL, 0x0, "Minimum acceptable number of Baseband slots between consecutive beacons.", HFILL}},
    {&hf_bthci_cmd_flags, {"Flags", "bthci_cmd.flags", FT_UINT8, BASE_HEX, NULL, 0x0, "Flags", HFILL}},
    {&hf_bthci_cmd_service_type, {"Service Type", "bthci_cmd.service_type", FT_UINT8, BASE_HEX, VALS(cmd_service_types), 0x0, "Service Type", HFILL}},
    {&hf_bthci_cmd_token_rate, {"Available Token Rate", "bthci_cmd.token_rate", FT_UINT32, BASE_DEC, NULL, 0x0, "Token Rate, in bytes per second", HFILL}},
    {&hf_bthci_cmd_peak_bandwidth, {"Peak Bandwidth", "bthci_cmd.peak_bandwidth", FT_UINT32, BASE_DEC, NULL, 0x0, "Peak Bandwidth, in bytes per second", HFILL}},
    {&hf_bthci_cmd_latency, {"Latecy", "bthci_cmd.latency", FT_UINT32, BASE_DEC, NULL, 0x0, "Latency, in microseconds", HFILL}},
    {&hf_bthci_cmd_delay_variation, {"Delay Variation", "bthci_cmd.delay_variation", FT_UINT32, BASE_DEC, NULL, 0x0, "Delay Variation, in microseconds", HFILL}},
    {&hf_bthci_cmd_link_policy_setting_switch, {"Enable Master Slave Switch", "bthci_cmd.link_policy_switch", FT_UINT16, BASE_DEC, VALS(cmd_boolean), 0x1, "Enable Master Slave Switch", HFILL}},
    {&hf_bthci_cmd_link_policy_setting_hold, {"Enable Hold Mode", "bthci_cmd.link_policy_hold", FT_UINT16, BASE_DEC, VALS(cmd_boolean), 0x2, "Enable Hold Mode", HFILL}},
    {&hf_bthci_cmd_link_policy_setting_sniff, {"Enable Sniff Mode", "bthci_cmd.link_policy_sniff", FT_UINT16, BASE_DEC, VALS(cmd_boolean), 0x4, "Enable Sniff Mode", HFILL}},
    {&hf_bthci_cmd_link_policy_setting_park, {"Enable Park Mode", "bthci_cmd.link_policy_park", FT_UINT16, BASE_DEC, VALS(cmd_boolean), 0x8, "Enable Park Mode", HFILL}},
    {&hf_bthci_cmd_filter_type, {"Filter Type", "bthci_cmd.filter_type", FT_UINT8, BASE_HEX, VALS(cmd_filter_types), 0x0, "Filter Type", HFILL}},
    {&hf_bthci_cmd_inquiry_result_filter_condition_type, {"Filter Condition Type", "bthci_cmd.filter_condition_type", FT_UINT8, BASE_HEX, VALS(cmd_inquiry_result_filter_condition_types), 0x0, "Filter Condition Type", HFILL}},
    {&hf_bthci_cmd_connection_setup_filter_condition_type, {"Filter Condition Type", "bthci_cmd.filter_condition_type", FT_UINT8, BASE_HEX, VALS(cmd_connection_setup_filter_condition_types), 0x0, "Filter Condition Type", HFILL}},
    {&hf_bthci_cmd_class_of_device, {"Class of Device", "bthci_cmd.class_of_device", FT_UINT24, BASE_HEX, NULL, 0x0, "Class of Device", HFILL}},
    {&hf_bthci_cmd_class_of_device_mask, {"Class of Device Mask", "bthci_cmd.class_of_device_mask", FT_UINT24, BASE_DEC, NULL, 0x0, "Bit Mask used to determine which bits of the Class of Device parameter are of interest.", HFILL}},
    {&hf_bthci_cmd_auto_acc_flag, {"Auto Accept Flag", "bthci_cmd.auto_accept_flag", FT_UINT8, BASE_HEX, VALS(cmd_auto_acc_flag_values), 0x0, "Class of Device of Interest", HFILL}},
    {&hf_bthci_cmd_read_all_flag, {"Read All Flag", "bthci_cmd.read_all_flag", FT_UINT8, BASE_HEX, VALS(cmd_read_all_flag_values), 0x0, "Read All Flag", HFILL}},
    {&hf_bthci_cmd_delete_all_flag, {"Delete All Flag", "bthci_cmd.delete_all_flag", FT_UINT8, BASE_HEX, VALS(cmd_delete_all_flag_values), 0x0, "Delete All Flag", HFILL}},
    {&hf_bthci_cmd_authentication_enable, {"Authentication Enable", "bthci_cmd.auth_enable", FT_UINT8, BASE_HEX, VALS(cmd_authentication_enable_values), 0x0, "Authentication Enable", HFILL}},
    {&hf_bthci_cmd_input_coding, {"Input Coding", "bthci_cmd.input_coding", FT_UINT16, BASE_DEC, VALS(cmd_input_coding_values), 0x300, "Authentication Enable", HFILL}},
    {&hf_bthci_cmd_input_data_format, {"Input Data Format", "bthci_cmd.input_data_format", FT_UINT16, BASE_DEC, VALS(cmd_input_data_format_values), 0xC0, "Input Data Format", HFILL}},
    {&hf_bthci_cmd_input_sample_size, {"Input Sample Size", "bthci_cmd.input_sample_size", FT_UINT16, BASE_DEC, VALS(cmd_input_sample_size_values), 0x20, "Input Sample Size", HFILL}},
    {&hf_bthci_cmd_linear_pcm_bit_pos, {"Linear PCM Bit Pos", "bthci_cmd.lin_pcm_bit_pos", FT_UINT16, BASE_DEC, NULL, 0x1C, "# bit pos. that MSB of sample is away from starting at MSB", HFILL}},
    {&hf_bthci_cmd_air_coding_format, {"Air Coding Format", "bthci_cmd.air_coding_format", FT_UINT16, BASE_DEC, VALS(cmd_air_coding_format_values), 0x3, "Air Coding Format", HFILL}},
    {&hf_bthci_cmd_num_broadcast_retransmissions, {"Num Broadcast Retran", "bthci_cmd.num_broad_retran", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Broadcast Retransmissions", HFILL}},
    {&hf_bthci_cmd_hold_mode_act_page, {"Suspend Page Scan", "bthci_cmd.hold_mode_page", FT_UINT8, BASE_DEC, VALS(cmd_boolean), 0x1, "Device can enter low power state", HFILL}},
    {&hf_bthci_cmd_hold_mode_act_inquiry, {"Suspend Inquiry Scan", "bthci_cmd.hold_mode_inquiry", FT_UINT8, BASE_DEC, VALS(cmd_boolean), 0x2, "Device can enter low power state", HFILL}},
    {&hf_bthci_cmd_hold_mode_act_periodic, {"Suspend Periodic Inquiries", "bthci_cmd.hold_mode_periodic", FT_UINT8, BASE_DEC, VALS(cmd_boolean), 0x4, "Device can enter low power state", HFILL}},
    {&hf_bthci_cmd_scan_enable, {"Scan Enable", "bthci_cmd.scan_enable", FT_UINT8, BASE_HEX, VALS(cmd_scan_enable_values), 0x0, "Scan Enable", HFILL}},
    {&hf_bthci_cmd_interval, {"Interval", "bthci_cmd.interval", FT_UINT16, BASE_DEC, NULL, 0x0, "Interval", HFILL}},
    {&hf_bthci_cmd_window, {"Interval", "bthci_cmd.window", FT_UINT16, BASE_DEC, NULL, 0x0, "Window", HFILL}},
    {&hf_bthci_cmd_local_name, {"Remote Name", "bthci_cmd.local_name", FT_STRINGZ, BASE_NONE, NULL, 0x0, "Userfriendly descriptive name for the device", HFILL}},
    {&hf_bthci_cmd_num_curr_iac, {"Number of Current IAC", "bthci_cmd.num_curr_iac", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of IACs which are currently in use", HFILL}},
    {&hf_bthci_cmd_iac_lap, {"IAC LAP", "bthci_cmd.num_curr_iac", FT_UINT24, BASE_HEX, NULL, 0x0, "LAP(s)used to create IAC", HFILL}},
    {&hf_bthci_cmd_evt_mask_01, {"Inquiry Complete                   ", "bthci_cmd.evt_mask_01", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00000001, "Inquiry Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_02, {"Inquiry Result                     ", "bthci_cmd.evt_mask_02", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00000002, "Inquiry Result Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_03, {"Connect Complete                   ", "bthci_cmd.evt_mask_03", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00000004, "Connection Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_04, {"Connect Request                    ", "bthci_cmd.evt_mask_04", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00000008, "Connect Request Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_05, {"Disconnect Complete                   ", "bthci_cmd.evt_mask_05", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00000010, "Disconnect Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_06, {"Auth Complete                      ", "bthci_cmd.evt_mask_06", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00000020, "Auth Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_07, {"Remote Name Req Complete           ", "bthci_cmd.evt_mask_07", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00000040, "Remote Name Req Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_08, {"Encrypt Change                     ", "bthci_cmd.evt_mask_08", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00000080, "Encrypt Change Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_09, {"Change Connection Link Key Complete", "bthci_cmd.evt_mask_09", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00000100, "Change Connection Link Key Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_0a, {"Master Link Key Complete           ", "bthci_cmd.evt_mask_0a", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00000200, "Master Link Key Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_0b, {"Read Remote Supported Features     ", "bthci_cmd.evt_mask_0b", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00000400, "Read Remote Supported Features Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_0c, {"Read Remote Ver Info Complete      ", "bthci_cmd.evt_mask_0c", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00000800, "Read Remote Ver Info Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_0d, {"QoS Setup Complete                 ", "bthci_cmd.evt_mask_0d", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00001000, "QoS Setup Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_0e, {"Command Complete                   ", "bthci_cmd.evt_mask_0e", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00002000, "Command Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_0f, {"Command Status                     ", "bthci_cmd.evt_mask_0f", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00004000, "Command Status Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_10, {"Hardware Error                     ", "bthci_cmd.evt_mask_10", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00008000, "Hardware Error Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_11, {"Flush Occurred                     ", "bthci_cmd.evt_mask_11", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00010000, "Flush Occurred Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_12, {"Role Change                        ", "bthci_cmd.evt_mask_12", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00020000, "Role Change Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_13, {"Number of Completed Packets        ", "bthci_cmd.evt_mask_13", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00040000, "Number of Completed Packets Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_14, {"Mode Change                        ", "bthci_cmd.evt_mask_14", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00080000, "Mode Change Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_15, {"Return Link Keys                   ", "bthci_cmd.evt_mask_15", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00100000, "Return Link Keys Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_16, {"PIN Code Request                   ", "bthci_cmd.evt_mask_16", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00200000, "PIN Code Request Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_17, {"Link Key Request                   ", "bthci_cmd.evt_mask_17", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00400000, "Link Key Request Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_18, {"Link Key Notification              ", "bthci_cmd.evt_mask_18", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x00800000, "Link Key Notification Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_19, {"Loopback Command                   ", "bthci_cmd.evt_mask_19", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x01000000, "Loopback Command Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_1a, {"Data Buffer Overflow               ", "bthci_cmd.evt_mask_1a", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x02000000, "Data Buffer Overflow Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_1b, {"Max Slots Change                   ", "bthci_cmd.evt_mask_1b", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x04000000, "Max Slots Change Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_1c, {"Read Clock Offset Complete         ", "bthci_cmd.evt_mask_1c", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x08000000, "Read Clock Offset Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_1d, {"Connection Packet Type Changed     ", "bthci_cmd.evt_mask_1d", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x10000000, "Connection Packet Type Changed Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_1e, {"QoS Violation                      ", "bthci_cmd.evt_mask_1e", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x20000000, "QoS Violation Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_1f, {"Page Scan Mode Change              ", "bthci_cmd.evt_mask_1f", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x40000000, "Page Scan Mode Change Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_20, {"Page Scan Repetition Mode Change   ", "bthci_cmd.evt_mask_20", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x80000000, "Page Scan Repetition Mode Change Bit", HFILL}},
    {&hf_bthci_cmd_sco_flow_control, {"SCO Flow Control", "bthci_cmd.flow_control", FT_UINT8, BASE_HEX, VALS(cmd_en_disabled), 0x0, "SCO Flow Control", HFILL}},
    {&hf_bthci_cmd_num_handles, {"Number of Handles", "bthci_cmd.num_handles", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Handles", HFILL}},
    {&hf_bthci_cmd_num_compl_packets, {"Number of Completed Packets", "bthci_cmd.num_compl_packets", FT_UINT16, BASE_DEC, NULL, 0x0, "Number of Completed HCI Data Packets", HFILL}},
    {&hf_bthci_cmd_flow_contr_enable, {"Flow Control Enable", "bthci_cmd.flow_contr_enable", FT_UINT8, BASE_HEX, VALS(cmd_flow_contr_enable), 0x0, "Flow Control Enable", HFILL}},
    {&hf_bthci_cmd_host_data_packet_length_acl, {"Host ACL Data Packet Length (bytes)", "bthci_cmd.max_data_length_acl", FT_UINT16, BASE_DEC, NULL, 0x0, "Max Host ACL Data Packet length of data portion host is able to accept", HFILL}},
    {&hf_bthci_cmd_host_data_packet_length_sco, {"Host SCO Data Packet Length (bytes)", "bthci_cmd.max_data_length_sco", FT_UINT8, BASE_DEC, NULL, 0x0, "Max Host SCO Data Packet length of data portion host is able to accept", HFILL}},
    {&hf_bthci_cmd_host_total_num_acl_data_packets, {"Host Total Num ACL Data Packets", "bthci_cmd.max_data_num_acl", FT_UINT16, BASE_DEC, NULL, 0x0, "Total Number of HCI ACL Data Packets that can be stored in the data buffers of the Host", HFILL}},
    {&hf_bthci_cmd_host_total_num_sco_data_packets, {"Host Total Num SCO Data Packets", "bthci_cmd.max_data_num_sco", FT_UINT16, BASE_DEC, NULL, 0x0, "Total Number of HCI SCO Data Packets that can be stored in the data buffers of the Host", HFILL}},
    {&hf_bthci_cmd_power_level_type, {"Type", "bthci_cmd.power_level_type", FT_UINT8, BASE_HEX, VALS(cmd_power_level_types), 0x0, "Type", HFILL}},
    {&hf_bthci_cmd_loopback_mode, {"Loopback Mode", "bthci_cmd.loopback_mode", FT_UINT8, BASE_HEX, VALS(cmd_loopback_modes), 0x0, "Loopback Mode", HFILL}},
};

static gint *ett[] = {
    &ett_bthci_cmd,
    &ett_opcode,
};

/* ---- parameter layouts ---- */

/* Bit fields shown as one item each over the same parameter bytes. */
static const int *const acl_packet_types[] = {
    &hf_bthci_cmd_packet_type_dm1, &hf_bthci_cmd_packet_type_dh1, &hf_bthci_cmd_packet_type_dm3,
    &hf_bthci_cmd_packet_type_dh3, &hf_bthci_cmd_packet_type_dm5, &hf_bthci_cmd_packet_type_dh5,
};
static const int *const sco_packet_types[] = {
    &hf_bthci_cmd_packet_type_hv1, &hf_bthci_cmd_packet_type_hv2, &hf_bthci_cmd_packet_type_hv3,
};
static const int *const all_packet_types[] = {
    &hf_bthci_cmd_packet_type_dm1, &hf_bthci_cmd_packet_type_dh1, &hf_bthci_cmd_packet_type_dm3,
    &hf_bthci_cmd_packet_type_dh3, &hf_bthci_cmd_packet_type_dm5, &hf_bthci_cmd_packet_type_dh5,
    &hf_bthci_cmd_packet_type_hv1, &hf_bthci_cmd_packet_type_hv2, &hf_bthci_cmd_packet_type_hv3,
};
static const int *const link_policy_settings[] = {
    &hf_bthci_cmd_link_policy_setting_switch,
    &hf_bthci_cmd_link_policy_setting_hold,
    &hf_bthci_cmd_link_policy_setting_sniff,
    &hf_bthci_cmd_link_policy_setting_park,
};
static const int *const event_mask_bits[] = {
    &hf_bthci_cmd_evt_mask_01, &hf_bthci_cmd_evt_mask_02, &hf_bthci_cmd_evt_mask_03, &hf_bthci_cmd_evt_mask_04,
    &hf_bthci_cmd_evt_mask_05, &hf_bthci_cmd_evt_mask_06, &hf_bthci_cmd_evt_mask_07, &hf_bthci_cmd_evt_mask_08,
    &hf_bthci_cmd_evt_mask_09, &hf_bthci_cmd_evt_mask_0a, &hf_bthci_cmd_evt_mask_0b, &hf_bthci_cmd_evt_mask_0c,
    &hf_bthci_cmd_evt_mask_0d, &hf_bthci_cmd_evt_mask_0e, &hf_bthci_cmd_evt_mask_0f, &hf_bthci_cmd_evt_mask_10,
    &hf_bthci_cmd_evt_mask_11, &hf_bthci_cmd_evt_mask_12, &hf_bthci_cmd_evt_mask_13, &hf_bthci_cmd_evt_mask_14,
    &hf_bthci_cmd_evt_mask_15, &hf_bthci_cmd_evt_mask_16, &hf_bthci_cmd_evt_mask_17, &hf_bthci_cmd_evt_mask_18,
    &hf_bthci_cmd_evt_mask_19, &hf_bthci_cmd_evt_mask_1a, &hf_bthci_cmd_evt_mask_1b, &hf_bthci_cmd_evt_mask_1c,
    &hf_bthci_cmd_evt_mask_1d, &hf_bthci_cmd_evt_mask_1e, &hf_bthci_cmd_evt_mask_1f, &hf_bthci_cmd_evt_mask_20,
};
static const int *const voice_setting[] = {
    &hf_bthci_cmd_input_coding,       &hf_bthci_cmd_input_data_format, &hf_bthci_cmd_input_sample_size,
    &hf_bthci_cmd_linear_pcm_bit_pos, &hf_bthci_cmd_air_coding_format,
};
static const int *const hold_mode_activity[] = {
    &hf_bthci_cmd_hold_mode_act_page,
    &hf_bthci_cmd_hold_mode_act_inquiry,
    &hf_bthci_cmd_hold_mode_act_periodic,
};

/* The field of a parameter: one field, or a group of bit fields over the same bytes. */
class param_fields {
public:
    constexpr param_fields(const int *field) : one_(field) {}
    template <std::size_t N>
    constexpr param_fields(const int *const (&bits)[N]) : many_(bits)
    {
    }

    std::span<const int *const> ids() const
    {
        if (!many_.empty())
            return many_;
        return std::span<const int *const>(&one_, one_ ? 1 : 0);
    }

private:
    const int *one_ = nullptr;
    std::span<const int *const> many_{};
};

/* Text appended to a 16-bit time parameter, computed from its value N. */
enum param_text {
    NO_TEXT,
    CLOCK_OFFSET_MS,        /* " (%g ms)": low 15 bits times 1.25 */
    SNIFF_TIMEOUT_MSEC,     /* " (%g msec)": (2N - 1) times 0.625; 0 is " (0 msec)" */
    SLOTS_MSEC,             /* " slots (%g msec)": N times 0.625 */
    PAGE_TIMEOUT_MSEC,      /* slots; 0 is illegal */
    FLUSH_TIMEOUT_MSEC,     /* slots; 0 is no automatic flush */
    SUPERVISION_TIMEOUT_MSEC, /* slots; 0 is no link supervision timeout */
};

/*
 * One parameter of one command: the command's OCF, the field(s), offset and
 * size in bytes.  A command's rows follow each other in the order the items
 * are added; a row with no field marks a command that shows nothing.
 */
struct cmd_param {
    guint16 ocf;
    param_fields fields;
    gint offset;
    gint length;
    param_text text = NO_TEXT;
    gboolean little_endian = TRUE;
};

/* Link control commands (OGF 1). */
static const cmd_param link_control_params[] = {
    /* Inquiry */
    {0x01, &hf_bthci_cmd_lap, 3, 3},
    {0x01, &hf_bthci_cmd_inq_length, 6, 1},
    {0x01, &hf_bthci_cmd_num_responses, 7, 1},
    /* Inquiry Cancel */
    {0x02, nullptr, 0, 0},
    /* Periodic Inquiry Mode */
    {0x03, &hf_bthci_cmd_max_period_length, 3, 2},
    {0x03, &hf_bthci_cmd_min_period_length, 5, 2},
    {0x03, &hf_bthci_cmd_lap, 7, 3},
    {0x03, &hf_bthci_cmd_inq_length, 10, 1},
    {0x03, &hf_bthci_cmd_num_responses, 11, 1},
    /* Exit Periodic Inquiry Mode */
    {0x04, nullptr, 0, 0},
    /* Create Connection */
    {0x05, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x05, acl_packet_types, 9, 2},
    {0x05, &hf_bthci_cmd_page_scan_repetition_mode, 11, 1},
    {0x05, &hf_bthci_cmd_page_scan_mode, 12, 1},
    {0x05, &hf_bthci_cmd_clock_offset, 13, 2, CLOCK_OFFSET_MS},
    {0x05, &hf_bthci_cmd_clock_offset_valid, 13, 2},
    {0x05, &hf_bthci_cmd_allow_role_switch, 15, 1},
    /* Disconnect */
    {0x06, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x06, &hf_bthci_cmd_reason, 5, 1},
    /* Add SCO Connection */
    {0x07, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x07, sco_packet_types, 5, 2},
    /* Accept Connection Request */
    {0x09, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x09, &hf_bthci_cmd_role, 9, 1},
    /* Reject Connection Request */
    {0x0A, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x0A, &hf_bthci_cmd_reason, 9, 1},
    /* Link Key Request Reply */
    {0x0B, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x0B, &hf_bthci_cmd_link_key, 9, 16},
    /* Link Key Request Negative Reply */
    {0x0C, &hf_bthci_cmd_bd_addr, 3, 6},
    /* PIN Code Request Reply: the PIN code area is 16 bytes whatever its length says */
    {0x0D, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x0D, &hf_bthci_cmd_pin_code_length, 9, 1},
    {0x0D, &hf_bthci_cmd_pin_code, 10, 16},
    /* PIN Code Request Negative Reply */
    {0x0E, &hf_bthci_cmd_bd_addr, 3, 6},
    /* Change Connection Packet Type */
    {0x0F, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x0F, all_packet_types, 5, 2},
    /* Authentication Requested */
    {0x11, &hf_bthci_cmd_connection_handle, 3, 2},
    /* Set Connection Encryption */
    {0x13, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x13, &hf_bthci_cmd_encryption_enable, 5, 1},
    /* Change Connection Link Key */
    {0x15, &hf_bthci_cmd_connection_handle, 3, 2},
    /* Master Link Key */
    {0x17, &hf_bthci_cmd_key_flag, 3, 1},
    /* Remote Name Request */
    {0x19, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x19, &hf_bthci_cmd_page_scan_repetition_mode, 9, 1},
    {0x19, &hf_bthci_cmd_page_scan_mode, 10, 1},
    {0x19, &hf_bthci_cmd_clock_offset, 11, 2, CLOCK_OFFSET_MS},
    {0x19, &hf_bthci_cmd_clock_offset_valid, 11, 2},
    /* Read Remote Supported Features, Read Remote Version Information, Read Clock offset */
    {0x1B, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x1D, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x1F, &hf_bthci_cmd_connection_handle, 3, 2},
};

/* Link policy commands (OGF 2). */
static const cmd_param link_policy_params[] = {
    /* Hold Mode */
    {0x01, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x01, &hf_bthci_cmd_max_interval_hold, 5, 2},
    {0x01, &hf_bthci_cmd_min_interval_hold, 7, 2},
    /* Sniff Mode */
    {0x03, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x03, &hf_bthci_cmd_max_interval_sniff, 5, 2},
    {0x03, &hf_bthci_cmd_min_interval_sniff, 7, 2},
    {0x03, &hf_bthci_cmd_sniff_attempt, 9, 2},
    {0x03, &hf_bthci_cmd_timeout, 11, 2, SNIFF_TIMEOUT_MSEC},
    /* Exit Sniff Mode */
    {0x04, &hf_bthci_cmd_connection_handle, 3, 2},
    /* Park Mode */
    {0x05, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x05, &hf_bthci_cmd_max_interval_beacon, 5, 2},
    {0x05, &hf_bthci_cmd_min_interval_beacon, 7, 2},
    /* Exit Park Mode */
    {0x06, &hf_bthci_cmd_connection_handle, 3, 2},
    /* QoS Setup */
    {0x07, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x07, &hf_bthci_cmd_flags, 5, 1},
    {0x07, &hf_bthci_cmd_service_type, 6, 1},
    {0x07, &hf_bthci_cmd_token_rate, 7, 4},
    {0x07, &hf_bthci_cmd_peak_bandwidth, 11, 4},
    {0x07, &hf_bthci_cmd_latency, 15, 4},
    {0x07, &hf_bthci_cmd_delay_variation, 19, 4},
    /* Role Discovery */
    {0x09, &hf_bthci_cmd_connection_handle, 3, 2},
    /* Switch Role */
    {0x0B, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x0B, &hf_bthci_cmd_role, 9, 1},
    /* Read Link Policy Settings */
    {0x0C, &hf_bthci_cmd_connection_handle, 3, 2},
    /* Write Link Policy Settings */
    {0x0D, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x0D, link_policy_settings, 5, 2},
};

/*
 * Host controller and baseband commands (OGF 3).  Set Event Filter and the
 * three commands with counted lists continue in code after their first row.
 */
static const cmd_param host_controller_baseband_params[] = {
    /* Set Event Mask */
    {0x01, event_mask_bits, 3, 4},
    /* Set Event Filter */
    {0x05, &hf_bthci_cmd_filter_type, 3, 1},
    /* Flush */
    {0x08, &hf_bthci_cmd_connection_handle, 3, 2},
    /* Write PIN Type */
    {0x0A, &hf_bthci_cmd_pin_type, 3, 1},
    /* Read Stored Link Key */
    {0x0D, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x0D, &hf_bthci_cmd_read_all_flag, 9, 1},
    /* Write Stored Link Key */
    {0x11, &hf_bthci_cmd_num_link_keys, 3, 1},
    /* Delete Stored Link Key */
    {0x12, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x12, &hf_bthci_cmd_delete_all_flag, 9, 1},
    /* Change Local Name: a zero-terminated name in a fixed 248-byte area */
    {0x13, &hf_bthci_cmd_local_name, 3, 248, NO_TEXT, FALSE},
    /* Write Connection Accept Timeout */
    {0x16, &hf_bthci_cmd_timeout, 3, 2, SLOTS_MSEC},
    /* Write Page Timeout */
    {0x18, &hf_bthci_cmd_timeout, 3, 2, PAGE_TIMEOUT_MSEC},
    /* Write Scan Enable */
    {0x1A, &hf_bthci_cmd_scan_enable, 3, 1},
    /* Write Page Scan Activity */
    {0x1C, &hf_bthci_cmd_interval, 3, 2, SLOTS_MSEC},
    {0x1C, &hf_bthci_cmd_window, 5, 2, SLOTS_MSEC},
    /* Write Inquiry Scan Activity */
    {0x1E, &hf_bthci_cmd_interval, 3, 2, SLOTS_MSEC},
    {0x1E, &hf_bthci_cmd_window, 5, 2, SLOTS_MSEC},
    /* Write Authentication Enable */
    {0x20, &hf_bthci_cmd_authentication_enable, 3, 1},
    /* Write Encryption Mode */
    {0x22, &hf_bthci_cmd_encrypt_mode, 3, 1},
    /* Write Class of Device */
    {0x24, &hf_bthci_cmd_class_of_device, 3, 3},
    /* Write Voice Setting */
    {0x26, voice_setting, 3, 2},
    /* Read Automatic Flush Timeout */
    {0x27, &hf_bthci_cmd_connection_handle, 3, 2},
    /* Write Automatic Flush Timeout */
    {0x28, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x28, &hf_bthci_cmd_timeout, 5, 2, FLUSH_TIMEOUT_MSEC},
    /* Write Num Broadcast Retransmissions */
    {0x2A, &hf_bthci_cmd_num_broadcast_retransmissions, 3, 1},
    /* Write Hold Mode Activity */
    {0x2C, hold_mode_activity, 3, 1},
    /* Read Transmit Power Level */
    {0x2D, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x2D, &hf_bthci_cmd_power_level_type, 5, 1},
    /* Write SCO Flow Control Enable */
    {0x2F, &hf_bthci_cmd_sco_flow_control, 3, 1},
    /* Set Host Controller To Host Flow Control */
    {0x31, &hf_bthci_cmd_flow_contr_enable, 3, 1},
    /* Host Buffer Size */
    {0x33, &hf_bthci_cmd_host_data_packet_length_acl, 3, 2},
    {0x33, &hf_bthci_cmd_host_data_packet_length_sco, 5, 1},
    {0x33, &hf_bthci_cmd_host_total_num_acl_data_packets, 6, 2},
    {0x33, &hf_bthci_cmd_host_total_num_sco_data_packets, 8, 2},
    /* Host Number of Completed Packets */
    {0x35, &hf_bthci_cmd_num_handles, 3, 1},
    /* Read Link Supervision Timeout */
    {0x36, &hf_bthci_cmd_connection_handle, 3, 2},
    /* Write Link Supervision Timeout */
    {0x37, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x37, &hf_bthci_cmd_timeout, 5, 2, SUPERVISION_TIMEOUT_MSEC},
    /* Write Current IAC LAP */
    {0x3A, &hf_bthci_cmd_num_curr_iac, 3, 1},
    /* Write Page Scan Period Mode */
    {0x3C, &hf_bthci_cmd_page_scan_period_mode, 3, 1},
    /* Write Page Scan Mode */
    {0x3E, &hf_bthci_cmd_page_scan_mode, 3, 1},
};

/* Informational parameters (OGF 4): no command's parameters are shown. */
static const std::span<const cmd_param> informational_parameters_params{};

/* Status parameters (OGF 5). */
static const cmd_param status_parameters_params[] = {
    {0x01, &hf_bthci_cmd_connection_handle, 3, 2}, /* Read Failed Contact Counter */
    {0x02, &hf_bthci_cmd_connection_handle, 3, 2}, /* Reset Failed Contact Counter */
    {0x03, &hf_bthci_cmd_connection_handle, 3, 2}, /* Get Link Quality */
    {0x05, &hf_bthci_cmd_connection_handle, 3, 2}, /* Read RSSI */
};

/* Testing commands (OGF 6). */
static const cmd_param testing_params[] = {
    {0x02, &hf_bthci_cmd_loopback_mode, 3, 1}, /* Write Loopback Mode */
};

/*
 * Counted lists: a count byte at offset 3 (added by its command's row), then
 * that many entries from offset 4 with no gap.  Item offsets count from the
 * entry's first byte.
 */
struct list_item {
    const int *field;
    gint offset;
    gint length;
};

static const list_item stored_link_key_entry[] = {
    {&hf_bthci_cmd_bd_addr, 0, 6},
    {&hf_bthci_cmd_link_key, 6, 16},
};
static const list_item completed_packets_entry[] = {
    {&hf_bthci_cmd_connection_handle, 0, 2},
    {&hf_bthci_cmd_num_compl_packets, 2, 2},
};
static const list_item iac_lap_entry[] = {
    {&hf_bthci_cmd_iac_lap, 0, 3},
};

struct counted_list {
    guint16 ocf;
    gint entry_size;
    std::span<const list_item> items;
};

static const counted_list counted_lists[] = {
    {0x11, 22, stored_link_key_entry},   /* Write Stored Link Key */
    {0x35, 4, completed_packets_entry},  /* Host Number of Completed Packets */
    {0x3A, 3, iac_lap_entry},            /* Write Current IAC LAP */
};

/* Set Event Filter: the items that follow a filter type and condition type. */
struct event_filter_param {
    guint8 filter_type;
    guint8 condition_type;
    const int *field;
    gint offset;
    gint length;
};

static const event_filter_param event_filter_params[] = {
    /* Inquiry Result */
    {1, 1, &hf_bthci_cmd_class_of_device, 5, 3},
    {1, 1, &hf_bthci_cmd_class_of_device_mask, 8, 3},
    {1, 2, &hf_bthci_cmd_bd_addr, 5, 6},
    /* Connection Setup */
    {2, 0, &hf_bthci_cmd_auto_acc_flag, 5, 1},
    {2, 1, &hf_bthci_cmd_class_of_device, 5, 3},
    {2, 1, &hf_bthci_cmd_class_of_device_mask, 8, 3},
    {2, 1, &hf_bthci_cmd_auto_acc_flag, 11, 1},
    {2, 2, &hf_bthci_cmd_bd_addr, 5, 6},
    {2, 2, &hf_bthci_cmd_auto_acc_flag, 11, 1},
};

/* ---- decoding ---- */

/* Appends the computed time text of a 16-bit parameter at `offset`; the value is read with or without a tree. */
static void append_param_text(proto_item *item, tvbuff_t *tvb, gint offset, param_text text)
{
    if (text == NO_TEXT)
        return;

    guint16 value = tvb_get_letohs(tvb, offset);
    switch (text) {
    case CLOCK_OFFSET_MS:
        proto_item_append_text(item, " (%g ms)", (value & 0x7FFF) * 1.25);
        return;
    case SNIFF_TIMEOUT_MSEC:
        if (value == 0)
            proto_item_append_text(item, " (0 msec)");
        else
            proto_item_append_text(item, " (%g msec)", (2 * value - 1) * 0.625);
        return;
    case PAGE_TIMEOUT_MSEC:
        if (value == 0) {
            proto_item_append_text(item, " Illegal Page Timeout");
            return;
        }
        break;
    case FLUSH_TIMEOUT_MSEC:
        if (value == 0) {
            proto_item_append_text(item, " (= No Automatic Flush )");
            return;
        }
        break;
    case SUPERVISION_TIMEOUT_MSEC:
        if (value == 0) {
            proto_item_append_text(item, " (= No Link Supervision Timeout)");
            return;
        }
        break;
    case SLOTS_MSEC:
    case NO_TEXT:
        break;
    }
    proto_item_append_text(item, " slots (%g msec)", value * 0.625);
}

/* Adds the rows of `ocf` in `layout`; false when the layout has no row for it. */
static bool dissect_param_rows(tvbuff_t *tvb, proto_tree *tree, guint16 ocf, std::span<const cmd_param> layout)
{
    bool known = false;

    for (const cmd_param &param : layout) {
        if (param.ocf != ocf)
            continue;
        known = true;
        for (const int *hf_id : param.fields.ids()) {
            proto_item *item = proto_tree_add_item(tree, *hf_id, tvb, param.offset, param.length, param.little_endian);
            append_param_text(item, tvb, param.offset, param.text);
        }
    }
    return known;
}

/* The parameters of a command of one group; a command without rows shows its bytes as "Command Parameter". */
static void dissect_group_params(tvbuff_t *tvb, proto_tree *tree, guint16 ocf, std::span<const cmd_param> layout)
{
    if (!dissect_param_rows(tvb, tree, ocf, layout))
        proto_tree_add_item(tree, hf_bthci_cmd_params, tvb, 3, -1, TRUE);
}

/* The entries of a counted list; a count beyond the bytes present ends at the bounds failure. */
static void dissect_counted_list(tvbuff_t *tvb, proto_tree *tree, const counted_list &list)
{
    guint8 count = tvb_get_guint8(tvb, 3);

    for (guint8 i = 0; i < count; i++) {
        gint entry = 4 + list.entry_size * i;
        for (const list_item &item : list.items)
            proto_tree_add_item(tree, *item.field, tvb, entry + item.offset, item.length, TRUE);
    }
}

/* Set Event Filter after its filter type: the condition type and the items of the pair. */
static void dissect_set_event_filter(tvbuff_t *tvb, proto_tree *tree)
{
    guint8 filter_type = tvb_get_guint8(tvb, 3);
    int hf_condition_type;

    switch (filter_type) {
    case 1: /* Inquiry Result */
        hf_condition_type = hf_bthci_cmd_inquiry_result_filter_condition_type;
        break;
    case 2: /* Connection Setup */
        hf_condition_type = hf_bthci_cmd_connection_setup_filter_condition_type;
        break;
    default: /* Clear all Filters, or a type without condition */
        return;
    }

    proto_tree_add_item(tree, hf_condition_type, tvb, 4, 1, TRUE);
    guint8 condition_type = tvb_get_guint8(tvb, 4);

    for (const event_filter_param &param : event_filter_params) {
        if (param.filter_type == filter_type && param.condition_type == condition_type)
            proto_tree_add_item(tree, *param.field, tvb, param.offset, param.length, TRUE);
    }
}

static void dissect_link_control_cmd(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree,
                                     guint16 cmd_ocf)
{
    dissect_group_params(tvb, tree, cmd_ocf, link_control_params);
}

static void dissect_link_policy_cmd(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree,
                                    guint16 cmd_ocf)
{
    dissect_group_params(tvb, tree, cmd_ocf, link_policy_params);
}

static void dissect_host_controller_baseband_cmd(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo,
                                                 proto_tree *tree, guint16 cmd_ocf)
{
    dissect_group_params(tvb, tree, cmd_ocf, host_controller_baseband_params);

    if (cmd_ocf == 0x05) { /* Set Event Filter */
        dissect_set_event_filter(tvb, tree);
        return;
    }
    for (const counted_list &list : counted_lists) {
        if (list.ocf == cmd_ocf)
            dissect_counted_list(tvb, tree, list);
    }
}

static void dissect_informational_parameters_cmd(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo,
                                                 proto_tree *tree, guint16 cmd_ocf)
{
    dissect_group_params(tvb, tree, cmd_ocf, informational_parameters_params);
}

static void dissect_status_parameters_cmd(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree,
                                          guint16 cmd_ocf)
{
    dissect_group_params(tvb, tree, cmd_ocf, status_parameters_params);
}

static void dissect_testing_cmd(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree,
                                guint16 cmd_ocf)
{
    dissect_group_params(tvb, tree, cmd_ocf, testing_params);
}

static void dissect_bthci_cmd(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    proto_item *ti_cmd = proto_tree_add_item(tree, proto_bthci_cmd, tvb, 0, -1, FALSE);
    proto_tree *bthci_cmd_tree = proto_item_add_subtree(ti_cmd, ett_bthci_cmd);

    guint16 opcode = tvb_get_letohs(tvb, 0);
    guint16 ocf = opcode & 0x03FF;
    guint8 ogf = tvb_get_guint8(tvb, 1) >> 2;

    proto_item *ti_opcode = proto_tree_add_item(bthci_cmd_tree, hf_bthci_cmd_opcode, tvb, 0, 2, TRUE);
    proto_tree *opcode_tree = proto_item_add_subtree(ti_opcode, ett_opcode);
    proto_tree_add_item(opcode_tree, hf_bthci_cmd_ogf, tvb, 0, 2, TRUE);
    proto_tree_add_item(opcode_tree, hf_bthci_cmd_ocf, tvb, 0, 2, TRUE);

    /* Read before the name is written: a packet of fewer than three bytes gets no name. */
    proto_tree_add_item(bthci_cmd_tree, hf_bthci_cmd_param_length, tvb, 2, 1, TRUE);
    guint8 param_length = tvb_get_guint8(tvb, 2);

    /* An opcode without a row has the empty name. */
    const gchar *name = val_to_str(opcode, cmd_opcode_vals, NULL);
    if (check_col(pinfo->cinfo, COL_INFO))
        col_append_fstr(pinfo->cinfo, COL_INFO, "%s", name);
    proto_item_append_text(ti_cmd, " - %s", name);

    /* Only a zero length matters: it hides whatever bytes follow. */
    if (param_length == 0)
        return;

    switch (ogf) {
    case 1:
        dissect_link_control_cmd(tvb, pinfo, bthci_cmd_tree, ocf);
        break;
    case 2:
        dissect_link_policy_cmd(tvb, pinfo, bthci_cmd_tree, ocf);
        break;
    case 3:
        dissect_host_controller_baseband_cmd(tvb, pinfo, bthci_cmd_tree, ocf);
        break;
    case 4:
        dissect_informational_parameters_cmd(tvb, pinfo, bthci_cmd_tree, ocf);
        break;
    case 5:
        dissect_status_parameters_cmd(tvb, pinfo, bthci_cmd_tree, ocf);
        break;
    case 6:
        dissect_testing_cmd(tvb, pinfo, bthci_cmd_tree, ocf);
        break;
    default: /* No Operation, vendor-specific and unassigned groups */
        proto_tree_add_item(bthci_cmd_tree, hf_bthci_cmd_params, tvb, 3, -1, TRUE);
        break;
    }
}

/* ---- registration ---- */

void proto_register_bthci_cmd(void)
{
    proto_bthci_cmd = proto_register_protocol("Bluetooth HCI Command", "HCI_CMD", "bthci_cmd");
    register_dissector("bthci_cmd", dissect_bthci_cmd, proto_bthci_cmd);
    proto_register_field_array(proto_bthci_cmd, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
}

/* Reached only by its dissector name: nothing to attach. */
void proto_reg_handoff_bthci_cmd(void)
{
}
