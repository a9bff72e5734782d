/*
 * Bluetooth HCI command packet: a 16-bit opcode (OGF in bits 15 to 10, OCF
 * in bits 9 to 0), a one-byte parameter total length, then the command's
 * parameters.  All values little-endian; every parameter offset below counts
 * from the opcode's first byte, so the first parameter is at offset 3.
 */
#include "packet-bthci.h"
#include "bt-company-ids.h"
#include "packet-btad.h"

#include <cstddef>
#include <span>

/* ---- value tables of the later commands ---- */

static const value_string cmd_keypress_notification_vals[] = {
    {0x00, "Passkey entry started"},
    {0x01, "Passkey digit entered"},
    {0x02, "Passkey digit erased"},
    {0x03, "Passkey cleared"},
    {0x04, "Passkey entry completed"},
    {0, NULL},
};

/* Coding formats of codec identifiers (the first of their five bytes). */
static const value_string cmd_coding_format_vals[] = {
    {0x00, "u-law log"},
    {0x01, "A-law log"},
    {0x02, "CVSD"},
    {0x03, "Transparent"},
    {0x04, "Linear PCM"},
    {0x05, "mSBC"},
    {0x06, "LC3"},
    {0x07, "G.729A"},
    {0xFF, "Vendor Specific"},
    {0, NULL},
};

/* LE address types of peers, advertisers and listed devices. */
static const value_string cmd_le_address_type_vals[] = {
    {0x00, "Public Device Address"},
    {0x01, "Random Device Address"},
    {0x02, "Public Identity Address"},
    {0x03, "Random (static) Identity Address"},
    {0xFF, "Anonymous"},
    {0, NULL},
};

/* LE PHYs. */
static const value_string cmd_le_phy_vals[] = {
    {0x01, "LE 1M"},
    {0x02, "LE 2M"},
    {0x03, "LE Coded"},
    {0x04, "LE Coded (S=2)"},
    {0, NULL},
};

static const value_string cmd_retransmission_effort_vals[] = {
    {0x00, "No retransmissions"},
    {0x01, "At least one retransmission, optimize for power consumption"},
    {0x02, "At least one retransmission, optimize for link quality"},
    {0xFF, "Don't care"},
    {0, NULL},
};

static const value_string cmd_pcm_data_format_vals[] = {
    {0x00, "Not applicable"},
    {0x01, "1's complement"},
    {0x02, "2's complement"},
    {0x03, "Sign-magnitude"},
    {0x04, "Unsigned"},
    {0, NULL},
};

static const value_string cmd_data_path_vals[] = {
    {0x00, "HCI"},
    {0xFF, "Audio test mode"},
    {0, NULL},
};

static const value_string cmd_enable_vals[] = {
    {0x00, "Disabled"},
    {0x01, "Enabled"},
    {0, NULL},
};

static const value_string cmd_inquiry_mode_vals[] = {
    {0x00, "Standard Inquiry Result"},
    {0x01, "Inquiry Result with RSSI"},
    {0x02, "Inquiry Result with RSSI or Extended Inquiry Result"},
    {0, NULL},
};

static const value_string cmd_enhanced_flush_packet_type_vals[] = {
    {0x00, "Automatically flushable only"},
    {0, NULL},
};

static const value_string cmd_flow_control_mode_vals[] = {
    {0x00, "Packet based"},
    {0x01, "Data block based"},
    {0, NULL},
};

static const value_string cmd_period_type_vals[] = {
    {0x00, "Downlink"},
    {0x01, "Uplink"},
    {0x02, "Bi-directional"},
    {0x03, "Guard period"},
    {0, NULL},
};

static const value_string cmd_fragment_vals[] = {
    {0x00, "Continuation fragment"},
    {0x01, "Starting fragment"},
    {0x02, "Ending fragment"},
    {0x03, "Unfragmented"},
    {0, NULL},
};

static const value_string cmd_data_path_direction_vals[] = {
    {0x00, "Input (Host to Controller)"},
    {0x01, "Output (Controller to Host)"},
    {0, NULL},
};

/* LE Remove ISO Data Path: one bit per direction. */
static const value_string cmd_data_path_directions_vals[] = {
    {0x01, "Input (Host to Controller)"},
    {0x02, "Output (Controller to Host)"},
    {0x03, "Input and output"},
    {0, NULL},
};

static const value_string cmd_logical_transport_type_vals[] = {
    {0x00, "BR/EDR ACL"},
    {0x01, "BR/EDR SCO or eSCO"},
    {0x02, "LE CIS"},
    {0x03, "LE BIS"},
    {0, NULL},
};

static const value_string cmd_own_address_type_vals[] = {
    {0x00, "Public Device Address"},
    {0x01, "Random Device Address"},
    {0x02, "Resolvable Private Address, else Public Address"},
    {0x03, "Resolvable Private Address, else Random Address"},
    {0, NULL},
};

static const value_string cmd_advertising_type_vals[] = {
    {0x00, "Connectable and scannable undirected (ADV_IND)"},
    {0x01, "Connectable high duty cycle directed (ADV_DIRECT_IND)"},
    {0x02, "Scannable undirected (ADV_SCAN_IND)"},
    {0x03, "Non connectable undirected (ADV_NONCONN_IND)"},
    {0x04, "Connectable low duty cycle directed (ADV_DIRECT_IND)"},
    {0, NULL},
};

static const value_string cmd_advertising_filter_policy_vals[] = {
    {0x00, "Scan and connection requests from all devices"},
    {0x01, "Connection requests from all devices, scan requests from the Filter Accept List"},
    {0x02, "Scan requests from all devices, connection requests from the Filter Accept List"},
    {0x03, "Scan and connection requests from the Filter Accept List"},
    {0, NULL},
};

static const value_string cmd_scanning_filter_policy_vals[] = {
    {0x00, "Accept all advertising packets"},
    {0x01, "Accept advertising packets from the Filter Accept List"},
    {0x02, "Accept all, directed ones to a resolvable address too"},
    {0x03, "Accept from the Filter Accept List, directed ones to a resolvable address too"},
    {0, NULL},
};

static const value_string cmd_initiator_filter_policy_vals[] = {
    {0x00, "Use the peer address"},
    {0x01, "Use the Filter Accept List"},
    {0, NULL},
};

static const value_string cmd_le_scan_type_vals[] = {
    {0x00, "Passive"},
    {0x01, "Active"},
    {0, NULL},
};

static const value_string cmd_filter_duplicates_vals[] = {
    {0x00, "Disabled"},
    {0x01, "Enabled"},
    {0x02, "Enabled, reset for each scan period"},
    {0, NULL},
};

static const value_string cmd_packet_payload_vals[] = {
    {0x00, "PRBS9"},
    {0x01, "Repeated 11110000"},
    {0x02, "Repeated 10101010"},
    {0x03, "PRBS15"},
    {0x04, "Repeated 11111111"},
    {0x05, "Repeated 00000000"},
    {0x06, "Repeated 00001111"},
    {0x07, "Repeated 01010101"},
    {0, NULL},
};

static const value_string cmd_dhkey_key_type_vals[] = {
    {0x00, "Generated private key"},
    {0x01, "Debug private key"},
    {0, NULL},
};

static const value_string cmd_phy_options_vals[] = {
    {0x0000, "No preferred coding"},
    {0x0001, "S=2 coding preferred"},
    {0x0002, "S=8 coding preferred"},
    {0, NULL},
};

static const value_string cmd_modulation_index_vals[] = {
    {0x00, "Standard"},
    {0x01, "Stable"},
    {0, NULL},
};

static const value_string cmd_adv_phy_options_vals[] = {
    {0x00, "No preference"},
    {0x01, "S=2 coding preferred"},
    {0x02, "S=8 coding preferred"},
    {0x03, "S=2 coding required"},
    {0x04, "S=8 coding required"},
    {0, NULL},
};

static const value_string cmd_adv_data_operation_vals[] = {
    {0x00, "Intermediate fragment"},
    {0x01, "First fragment"},
    {0x02, "Last fragment"},
    {0x03, "Complete data"},
    {0x04, "Unchanged data"},
    {0, NULL},
};

static const value_string cmd_fragment_preference_vals[] = {
    {0x00, "The controller may fragment all data"},
    {0x01, "The controller should not fragment"},
    {0, NULL},
};

static const value_string cmd_privacy_mode_vals[] = {
    {0x00, "Network Privacy Mode"},
    {0x01, "Device Privacy Mode"},
    {0, NULL},
};

static const value_string cmd_cte_type_vals[] = {
    {0x00, "AoA"},
    {0x01, "AoD with 1 us slots"},
    {0x02, "AoD with 2 us slots"},
    {0, NULL},
};

static const value_string cmd_slot_durations_vals[] = {
    {0x01, "1 us slots"},
    {0x02, "2 us slots"},
    {0, NULL},
};

static const value_string cmd_sync_transfer_mode_vals[] = {
    {0x00, "No synchronization"},
    {0x01, "Synchronize, reports disabled"},
    {0x02, "Synchronize, reports enabled, duplicate filtering disabled"},
    {0x03, "Synchronize, reports enabled, duplicate filtering enabled"},
    {0, NULL},
};

static const value_string cmd_sca_action_vals[] = {
    {0x00, "Switch to a more accurate clock"},
    {0x01, "Switch to a less accurate clock"},
    {0, NULL},
};

static const value_string cmd_sca_vals[] = {
    {0x00, "251 ppm to 500 ppm"},
    {0x01, "151 ppm to 250 ppm"},
    {0x02, "101 ppm to 150 ppm"},
    {0x03, "76 ppm to 100 ppm"},
    {0x04, "51 ppm to 75 ppm"},
    {0x05, "31 ppm to 50 ppm"},
    {0x06, "21 ppm to 30 ppm"},
    {0x07, "0 ppm to 20 ppm"},
    {0, NULL},
};

static const value_string cmd_packing_vals[] = {
    {0x00, "Sequential"},
    {0x01, "Interleaved"},
    {0, NULL},
};

static const value_string cmd_big_encryption_vals[] = {
    {0x00, "Unencrypted"},
    {0x01, "Encrypted"},
    {0, NULL},
};

static const value_string cmd_iso_payload_type_vals[] = {
    {0x00, "Zero length"},
    {0x01, "Variable length"},
    {0x02, "Maximum length"},
    {0, NULL},
};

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
static int hf_bthci_cmd_page_number = -1;
static int hf_bthci_cmd_tx_bandwidth = -1;
static int hf_bthci_cmd_rx_bandwidth = -1;
static int hf_bthci_cmd_max_latency = -1;
static int hf_bthci_cmd_retransmission_effort = -1;
static int hf_bthci_cmd_sync_packet_type_hv1 = -1;
static int hf_bthci_cmd_sync_packet_type_hv2 = -1;
static int hf_bthci_cmd_sync_packet_type_hv3 = -1;
static int hf_bthci_cmd_sync_packet_type_ev3 = -1;
static int hf_bthci_cmd_sync_packet_type_ev4 = -1;
static int hf_bthci_cmd_sync_packet_type_ev5 = -1;
static int hf_bthci_cmd_sync_packet_type_2ev3 = -1;
static int hf_bthci_cmd_sync_packet_type_3ev3 = -1;
static int hf_bthci_cmd_sync_packet_type_2ev5 = -1;
static int hf_bthci_cmd_sync_packet_type_3ev5 = -1;
static int hf_bthci_cmd_io_capability = -1;
static int hf_bthci_cmd_oob_data_present = -1;
static int hf_bthci_cmd_authentication_requirements = -1;
static int hf_bthci_cmd_numeric_value = -1;
static int hf_bthci_cmd_hash_c = -1;
static int hf_bthci_cmd_randomizer_r = -1;
static int hf_bthci_cmd_hash_c_256 = -1;
static int hf_bthci_cmd_randomizer_r_256 = -1;
static int hf_bthci_cmd_physical_link_handle = -1;
static int hf_bthci_cmd_dedicated_amp_key_length = -1;
static int hf_bthci_cmd_dedicated_amp_key_type = -1;
static int hf_bthci_cmd_dedicated_amp_key = -1;
static int hf_bthci_cmd_tx_flow_spec = -1;
static int hf_bthci_cmd_rx_flow_spec = -1;
static int hf_bthci_cmd_logical_link_handle = -1;
static int hf_bthci_cmd_tx_flow_spec_id = -1;
static int hf_bthci_cmd_flow_spec_identifier = -1;
static int hf_bthci_cmd_flow_spec_service_type = -1;
static int hf_bthci_cmd_max_sdu_size = -1;
static int hf_bthci_cmd_sdu_inter_arrival_time = -1;
static int hf_bthci_cmd_flow_spec_flush_timeout = -1;
static int hf_bthci_cmd_coding_format = -1;
static int hf_bthci_cmd_tx_coding_format = -1;
static int hf_bthci_cmd_rx_coding_format = -1;
static int hf_bthci_cmd_input_coding_format = -1;
static int hf_bthci_cmd_output_coding_format = -1;
static int hf_bthci_cmd_company_id = -1;
static int hf_bthci_cmd_vendor_codec_id = -1;
static int hf_bthci_cmd_tx_codec_frame_size = -1;
static int hf_bthci_cmd_rx_codec_frame_size = -1;
static int hf_bthci_cmd_input_bandwidth = -1;
static int hf_bthci_cmd_output_bandwidth = -1;
static int hf_bthci_cmd_input_coded_data_size = -1;
static int hf_bthci_cmd_output_coded_data_size = -1;
static int hf_bthci_cmd_input_pcm_data_format = -1;
static int hf_bthci_cmd_output_pcm_data_format = -1;
static int hf_bthci_cmd_input_pcm_sample_payload_msb_position = -1;
static int hf_bthci_cmd_output_pcm_sample_payload_msb_position = -1;
static int hf_bthci_cmd_input_data_path = -1;
static int hf_bthci_cmd_output_data_path = -1;
static int hf_bthci_cmd_input_transport_unit_size = -1;
static int hf_bthci_cmd_output_transport_unit_size = -1;
static int hf_bthci_cmd_enable = -1;
static int hf_bthci_cmd_lt_addr = -1;
static int hf_bthci_cmd_lpo_allowed = -1;
static int hf_bthci_cmd_cpb_packet_type = -1;
static int hf_bthci_cmd_interval_min = -1;
static int hf_bthci_cmd_interval_max = -1;
static int hf_bthci_cmd_supervision_timeout = -1;
static int hf_bthci_cmd_channel_map = -1;
static int hf_bthci_cmd_cpb_clock_offset = -1;
static int hf_bthci_cmd_next_cpb_clock = -1;
static int hf_bthci_cmd_cpb_skip = -1;
static int hf_bthci_cmd_remote_timing_accuracy = -1;
static int hf_bthci_cmd_skip = -1;
static int hf_bthci_cmd_sync_scan_timeout = -1;
static int hf_bthci_cmd_sync_scan_window = -1;
static int hf_bthci_cmd_sync_scan_interval = -1;
static int hf_bthci_cmd_default_link_policy_settings = -1;
static int hf_bthci_cmd_flow_direction = -1;
static int hf_bthci_cmd_token_bucket_size = -1;
static int hf_bthci_cmd_access_latency = -1;
static int hf_bthci_cmd_min_remote_timeout = -1;
static int hf_bthci_cmd_min_local_timeout = -1;
static int hf_bthci_cmd_scan_type = -1;
static int hf_bthci_cmd_inquiry_mode = -1;
static int hf_bthci_cmd_afh_channel_assessment_mode = -1;
static int hf_bthci_cmd_fec_required = -1;
static int hf_bthci_cmd_simple_pairing_mode = -1;
static int hf_bthci_cmd_tx_power = -1;
static int hf_bthci_cmd_erroneous_data_reporting = -1;
static int hf_bthci_cmd_enhanced_flush_packet_type = -1;
static int hf_bthci_cmd_notification_type = -1;
static int hf_bthci_cmd_logical_link_accept_timeout = -1;
static int hf_bthci_cmd_location_domain_aware = -1;
static int hf_bthci_cmd_location_domain = -1;
static int hf_bthci_cmd_location_domain_options = -1;
static int hf_bthci_cmd_location_options = -1;
static int hf_bthci_cmd_flow_control_mode = -1;
static int hf_bthci_cmd_best_effort_flush_timeout = -1;
static int hf_bthci_cmd_short_range_mode = -1;
static int hf_bthci_cmd_le_supported_host = -1;
static int hf_bthci_cmd_simultaneous_le_host = -1;
static int hf_bthci_cmd_mws_rx_center_frequency = -1;
static int hf_bthci_cmd_mws_tx_center_frequency = -1;
static int hf_bthci_cmd_mws_rx_channel_bandwidth = -1;
static int hf_bthci_cmd_mws_tx_channel_bandwidth = -1;
static int hf_bthci_cmd_mws_channel_type = -1;
static int hf_bthci_cmd_frame_duration = -1;
static int hf_bthci_cmd_frame_sync_assert_offset = -1;
static int hf_bthci_cmd_frame_sync_assert_jitter = -1;
static int hf_bthci_cmd_num_periods = -1;
static int hf_bthci_cmd_period_duration = -1;
static int hf_bthci_cmd_period_type = -1;
static int hf_bthci_cmd_mws_rx_assert_offset = -1;
static int hf_bthci_cmd_mws_rx_assert_jitter = -1;
static int hf_bthci_cmd_mws_rx_deassert_offset = -1;
static int hf_bthci_cmd_mws_rx_deassert_jitter = -1;
static int hf_bthci_cmd_mws_tx_assert_offset = -1;
static int hf_bthci_cmd_mws_tx_assert_jitter = -1;
static int hf_bthci_cmd_mws_tx_deassert_offset = -1;
static int hf_bthci_cmd_mws_tx_deassert_jitter = -1;
static int hf_bthci_cmd_mws_pattern_assert_offset = -1;
static int hf_bthci_cmd_mws_pattern_assert_jitter = -1;
static int hf_bthci_cmd_mws_inactivity_duration_assert_offset = -1;
static int hf_bthci_cmd_mws_inactivity_duration_assert_jitter = -1;
static int hf_bthci_cmd_mws_scan_frequency_assert_offset = -1;
static int hf_bthci_cmd_mws_scan_frequency_assert_jitter = -1;
static int hf_bthci_cmd_mws_priority_assert_offset_request = -1;
static int hf_bthci_cmd_transport_layer = -1;
static int hf_bthci_cmd_to_mws_baud_rate = -1;
static int hf_bthci_cmd_from_mws_baud_rate = -1;
static int hf_bthci_cmd_num_scan_frequencies = -1;
static int hf_bthci_cmd_scan_frequency_low = -1;
static int hf_bthci_cmd_scan_frequency_high = -1;
static int hf_bthci_cmd_mws_pattern_index = -1;
static int hf_bthci_cmd_mws_pattern_num_intervals = -1;
static int hf_bthci_cmd_mws_pattern_interval_duration = -1;
static int hf_bthci_cmd_mws_pattern_interval_type = -1;
static int hf_bthci_cmd_fragment = -1;
static int hf_bthci_cmd_data_length = -1;
static int hf_bthci_cmd_data = -1;
static int hf_bthci_cmd_sync_train_timeout = -1;
static int hf_bthci_cmd_service_data = -1;
static int hf_bthci_cmd_sync_train_service_data = -1;
static int hf_bthci_cmd_secure_connections_host_support = -1;
static int hf_bthci_cmd_authenticated_payload_timeout = -1;
static int hf_bthci_cmd_extended_page_timeout = -1;
static int hf_bthci_cmd_extended_inquiry_length = -1;
static int hf_bthci_cmd_ecosystem_base_interval = -1;
static int hf_bthci_cmd_data_path_direction = -1;
static int hf_bthci_cmd_data_path_directions = -1;
static int hf_bthci_cmd_data_path_id = -1;
static int hf_bthci_cmd_vendor_specific_config_length = -1;
static int hf_bthci_cmd_vendor_specific_config = -1;
static int hf_bthci_cmd_min_encryption_key_size = -1;
static int hf_bthci_cmd_logical_transport_type = -1;
static int hf_bthci_cmd_direction = -1;
static int hf_bthci_cmd_codec_configuration_length = -1;
static int hf_bthci_cmd_codec_configuration = -1;
static int hf_bthci_cmd_which_clock = -1;
static int hf_bthci_cmd_length_so_far = -1;
static int hf_bthci_cmd_amp_assoc_length = -1;
static int hf_bthci_cmd_remaining_length = -1;
static int hf_bthci_cmd_amp_assoc_fragment = -1;
static int hf_bthci_cmd_num_clock_captures_to_filter = -1;
static int hf_bthci_cmd_simple_pairing_debug_mode = -1;
static int hf_bthci_cmd_amp_report_interval = -1;
static int hf_bthci_cmd_amp_test_parameters = -1;
static int hf_bthci_cmd_dm1_acl_u_mode = -1;
static int hf_bthci_cmd_esco_loopback_mode = -1;
static int hf_bthci_cmd_le_address_type = -1;
static int hf_bthci_cmd_own_address_type = -1;
static int hf_bthci_cmd_le_conn_interval_min = -1;
static int hf_bthci_cmd_le_conn_interval_max = -1;
static int hf_bthci_cmd_min_ce_length = -1;
static int hf_bthci_cmd_max_ce_length = -1;
static int hf_bthci_cmd_advertising_interval_min = -1;
static int hf_bthci_cmd_advertising_interval_max = -1;
static int hf_bthci_cmd_advertising_type = -1;
static int hf_bthci_cmd_advertising_channel_map = -1;
static int hf_bthci_cmd_advertising_filter_policy = -1;
static int hf_bthci_cmd_scanning_filter_policy = -1;
static int hf_bthci_cmd_initiator_filter_policy = -1;
static int hf_bthci_cmd_le_scan_type = -1;
static int hf_bthci_cmd_le_scan_interval = -1;
static int hf_bthci_cmd_le_scan_window = -1;
static int hf_bthci_cmd_filter_duplicates = -1;
static int hf_bthci_cmd_key = -1;
static int hf_bthci_cmd_plaintext_data = -1;
static int hf_bthci_cmd_random_number = -1;
static int hf_bthci_cmd_encrypted_diversifier = -1;
static int hf_bthci_cmd_long_term_key = -1;
static int hf_bthci_cmd_rx_channel = -1;
static int hf_bthci_cmd_tx_channel = -1;
static int hf_bthci_cmd_test_data_length = -1;
static int hf_bthci_cmd_packet_payload = -1;
static int hf_bthci_cmd_tx_octets = -1;
static int hf_bthci_cmd_tx_time = -1;
static int hf_bthci_cmd_remote_p256_public_key = -1;
static int hf_bthci_cmd_key_type = -1;
static int hf_bthci_cmd_peer_irk = -1;
static int hf_bthci_cmd_local_irk = -1;
static int hf_bthci_cmd_address_resolution_enable = -1;
static int hf_bthci_cmd_rpa_timeout = -1;
static int hf_bthci_cmd_all_phys = -1;
static int hf_bthci_cmd_all_phys_tx = -1;
static int hf_bthci_cmd_all_phys_rx = -1;
static int hf_bthci_cmd_tx_phys = -1;
static int hf_bthci_cmd_rx_phys = -1;
static int hf_bthci_cmd_phy_le_1m = -1;
static int hf_bthci_cmd_phy_le_2m = -1;
static int hf_bthci_cmd_phy_le_coded = -1;
static int hf_bthci_cmd_phy_options = -1;
static int hf_bthci_cmd_phy = -1;
static int hf_bthci_cmd_modulation_index = -1;
static int hf_bthci_cmd_advertising_handle = -1;
static int hf_bthci_cmd_advertising_event_properties_connectable = -1;
static int hf_bthci_cmd_advertising_event_properties_scannable = -1;
static int hf_bthci_cmd_advertising_event_properties_directed = -1;
static int hf_bthci_cmd_advertising_event_properties_high_duty_cycle = -1;
static int hf_bthci_cmd_advertising_event_properties_legacy = -1;
static int hf_bthci_cmd_advertising_event_properties_anonymous = -1;
static int hf_bthci_cmd_advertising_event_properties_include_tx_power = -1;
static int hf_bthci_cmd_primary_advertising_interval_min = -1;
static int hf_bthci_cmd_primary_advertising_interval_max = -1;
static int hf_bthci_cmd_primary_advertising_phy = -1;
static int hf_bthci_cmd_secondary_advertising_max_skip = -1;
static int hf_bthci_cmd_secondary_advertising_phy = -1;
static int hf_bthci_cmd_advertising_sid = -1;
static int hf_bthci_cmd_scan_request_notification_enable = -1;
static int hf_bthci_cmd_primary_advertising_phy_options = -1;
static int hf_bthci_cmd_secondary_advertising_phy_options = -1;
static int hf_bthci_cmd_operation = -1;
static int hf_bthci_cmd_fragment_preference = -1;
static int hf_bthci_cmd_num_sets = -1;
static int hf_bthci_cmd_duration = -1;
static int hf_bthci_cmd_max_extended_advertising_events = -1;
static int hf_bthci_cmd_periodic_advertising_interval_min = -1;
static int hf_bthci_cmd_periodic_advertising_interval_max = -1;
static int hf_bthci_cmd_periodic_advertising_properties = -1;
static int hf_bthci_cmd_scanning_phys = -1;
static int hf_bthci_cmd_initiating_phys = -1;
static int hf_bthci_cmd_period = -1;
static int hf_bthci_cmd_sync_options = -1;
static int hf_bthci_cmd_sync_timeout = -1;
static int hf_bthci_cmd_sync_cte_type = -1;
static int hf_bthci_cmd_sync_handle = -1;
static int hf_bthci_cmd_rf_tx_path_compensation = -1;
static int hf_bthci_cmd_rf_rx_path_compensation = -1;
static int hf_bthci_cmd_privacy_mode = -1;
static int hf_bthci_cmd_cte_length = -1;
static int hf_bthci_cmd_cte_type = -1;
static int hf_bthci_cmd_cte_types = -1;
static int hf_bthci_cmd_cte_count = -1;
static int hf_bthci_cmd_slot_durations = -1;
static int hf_bthci_cmd_switching_pattern_length = -1;
static int hf_bthci_cmd_antenna_id = -1;
static int hf_bthci_cmd_max_sampled_ctes = -1;
static int hf_bthci_cmd_cte_request_interval = -1;
static int hf_bthci_cmd_requested_cte_length = -1;
static int hf_bthci_cmd_mode = -1;
static int hf_bthci_cmd_action = -1;
static int hf_bthci_cmd_cig_id = -1;
static int hf_bthci_cmd_sdu_interval_c_to_p = -1;
static int hf_bthci_cmd_sdu_interval_p_to_c = -1;
static int hf_bthci_cmd_sdu_interval = -1;
static int hf_bthci_cmd_worst_case_sca = -1;
static int hf_bthci_cmd_packing = -1;
static int hf_bthci_cmd_framing = -1;
static int hf_bthci_cmd_max_transport_latency_c_to_p = -1;
static int hf_bthci_cmd_max_transport_latency_p_to_c = -1;
static int hf_bthci_cmd_max_transport_latency = -1;
static int hf_bthci_cmd_cis_count = -1;
static int hf_bthci_cmd_cis_id = -1;
static int hf_bthci_cmd_max_sdu_c_to_p = -1;
static int hf_bthci_cmd_max_sdu_p_to_c = -1;
static int hf_bthci_cmd_max_sdu = -1;
static int hf_bthci_cmd_phy_c_to_p = -1;
static int hf_bthci_cmd_phy_p_to_c = -1;
static int hf_bthci_cmd_rtn_c_to_p = -1;
static int hf_bthci_cmd_rtn_p_to_c = -1;
static int hf_bthci_cmd_rtn = -1;
static int hf_bthci_cmd_ft_c_to_p = -1;
static int hf_bthci_cmd_ft_p_to_c = -1;
static int hf_bthci_cmd_iso_interval = -1;
static int hf_bthci_cmd_nse = -1;
static int hf_bthci_cmd_max_pdu_c_to_p = -1;
static int hf_bthci_cmd_max_pdu_p_to_c = -1;
static int hf_bthci_cmd_max_pdu = -1;
static int hf_bthci_cmd_bn_c_to_p = -1;
static int hf_bthci_cmd_bn_p_to_c = -1;
static int hf_bthci_cmd_bn = -1;
static int hf_bthci_cmd_irc = -1;
static int hf_bthci_cmd_pto = -1;
static int hf_bthci_cmd_cis_connection_handle = -1;
static int hf_bthci_cmd_acl_connection_handle = -1;
static int hf_bthci_cmd_big_handle = -1;
static int hf_bthci_cmd_num_bis = -1;
static int hf_bthci_cmd_encryption = -1;
static int hf_bthci_cmd_broadcast_code = -1;
static int hf_bthci_cmd_mse = -1;
static int hf_bthci_cmd_big_sync_timeout = -1;
static int hf_bthci_cmd_bis = -1;
static int hf_bthci_cmd_controller_delay = -1;
static int hf_bthci_cmd_iso_payload_type = -1;
static int hf_bthci_cmd_bit_number = -1;
static int hf_bthci_cmd_bit_value = -1;
static int hf_bthci_cmd_high_threshold = -1;
static int hf_bthci_cmd_high_hysteresis = -1;
static int hf_bthci_cmd_low_threshold = -1;
static int hf_bthci_cmd_low_hysteresis = -1;
static int hf_bthci_cmd_min_time_spent = -1;
static int hf_bthci_cmd_local_enable = -1;
static int hf_bthci_cmd_remote_enable = -1;
static int hf_bthci_cmd_change_reasons = -1;
static int hf_bthci_cmd_subrate_min = -1;
static int hf_bthci_cmd_subrate_max = -1;
static int hf_bthci_cmd_continuation_number = -1;
static int hf_bthci_cmd_num_subevents = -1;
static int hf_bthci_cmd_subevent = -1;
static int hf_bthci_cmd_response_slot_start = -1;
static int hf_bthci_cmd_response_slot_count = -1;
static int hf_bthci_cmd_request_event = -1;
static int hf_bthci_cmd_request_subevent = -1;
static int hf_bthci_cmd_response_subevent = -1;
static int hf_bthci_cmd_response_slot = -1;
static int hf_bthci_cmd_subevent_interval = -1;
static int hf_bthci_cmd_response_slot_delay = -1;
static int hf_bthci_cmd_response_slot_spacing = -1;
static int hf_bthci_cmd_num_response_slots = -1;
static int hf_bthci_cmd_evt_mask_21 = -1;
static int hf_bthci_cmd_evt_mask_22 = -1;
static int hf_bthci_cmd_evt_mask_23 = -1;
static int hf_bthci_cmd_evt_mask_2c = -1;
static int hf_bthci_cmd_evt_mask_2d = -1;
static int hf_bthci_cmd_evt_mask_2e = -1;
static int hf_bthci_cmd_evt_mask_2f = -1;
static int hf_bthci_cmd_evt_mask_30 = -1;
static int hf_bthci_cmd_evt_mask_31 = -1;
static int hf_bthci_cmd_evt_mask_32 = -1;
static int hf_bthci_cmd_evt_mask_33 = -1;
static int hf_bthci_cmd_evt_mask_34 = -1;
static int hf_bthci_cmd_evt_mask_35 = -1;
static int hf_bthci_cmd_evt_mask_36 = -1;
static int hf_bthci_cmd_evt_mask_38 = -1;
static int hf_bthci_cmd_evt_mask_39 = -1;
static int hf_bthci_cmd_evt_mask_3b = -1;
static int hf_bthci_cmd_evt_mask_3c = -1;
static int hf_bthci_cmd_evt_mask_3d = -1;
static int hf_bthci_cmd_evt_mask_3e = -1;
static int hf_bthci_cmd_le_evt_mask_01 = -1;
static int hf_bthci_cmd_le_evt_mask_02 = -1;
static int hf_bthci_cmd_le_evt_mask_03 = -1;
static int hf_bthci_cmd_le_evt_mask_04 = -1;
static int hf_bthci_cmd_le_evt_mask_05 = -1;
static int hf_bthci_cmd_le_evt_mask_06 = -1;
static int hf_bthci_cmd_le_evt_mask_07 = -1;
static int hf_bthci_cmd_le_evt_mask_08 = -1;
static int hf_bthci_cmd_le_evt_mask_09 = -1;
static int hf_bthci_cmd_le_evt_mask_0a = -1;
static int hf_bthci_cmd_le_evt_mask_0b = -1;
static int hf_bthci_cmd_le_evt_mask_0c = -1;
static int hf_bthci_cmd_le_evt_mask_0d = -1;
static int hf_bthci_cmd_le_evt_mask_0e = -1;
static int hf_bthci_cmd_le_evt_mask_0f = -1;
static int hf_bthci_cmd_le_evt_mask_10 = -1;
static int hf_bthci_cmd_le_evt_mask_11 = -1;
static int hf_bthci_cmd_le_evt_mask_12 = -1;
static int hf_bthci_cmd_le_evt_mask_13 = -1;
static int hf_bthci_cmd_le_evt_mask_14 = -1;
static int hf_bthci_cmd_le_evt_mask_15 = -1;
static int hf_bthci_cmd_le_evt_mask_16 = -1;
static int hf_bthci_cmd_le_evt_mask_17 = -1;
static int hf_bthci_cmd_le_evt_mask_18 = -1;
static int hf_bthci_cmd_le_evt_mask_19 = -1;
static int hf_bthci_cmd_le_evt_mask_1a = -1;
static int hf_bthci_cmd_le_evt_mask_1b = -1;
static int hf_bthci_cmd_le_evt_mask_1c = -1;
static int hf_bthci_cmd_le_evt_mask_1d = -1;
static int hf_bthci_cmd_le_evt_mask_1e = -1;
static int hf_bthci_cmd_le_evt_mask_1f = -1;
static int hf_bthci_cmd_le_evt_mask_20 = -1;
static int hf_bthci_cmd_le_evt_mask_21 = -1;
static int hf_bthci_cmd_le_evt_mask_22 = -1;
static int hf_bthci_cmd_le_evt_mask_23 = -1;
static int hf_bthci_cmd_le_evt_mask_24 = -1;
static int hf_bthci_cmd_le_evt_mask_25 = -1;
static int hf_bthci_cmd_le_evt_mask_26 = -1;
static int hf_bthci_cmd_le_evt_mask_27 = -1;
static int hf_bthci_cmd_le_evt_mask_28 = -1;
static int hf_bthci_cmd_le_evt_mask_29 = -1;
static int hf_bthci_cmd_evt_mask2_01 = -1;
static int hf_bthci_cmd_evt_mask2_02 = -1;
static int hf_bthci_cmd_evt_mask2_03 = -1;
static int hf_bthci_cmd_evt_mask2_04 = -1;
static int hf_bthci_cmd_evt_mask2_05 = -1;
static int hf_bthci_cmd_evt_mask2_06 = -1;
static int hf_bthci_cmd_evt_mask2_07 = -1;
static int hf_bthci_cmd_evt_mask2_08 = -1;
static int hf_bthci_cmd_evt_mask2_09 = -1;
static int hf_bthci_cmd_evt_mask2_0a = -1;
static int hf_bthci_cmd_evt_mask2_0b = -1;
static int hf_bthci_cmd_evt_mask2_0c = -1;
static int hf_bthci_cmd_evt_mask2_0d = -1;
static int hf_bthci_cmd_evt_mask2_0e = -1;
static int hf_bthci_cmd_evt_mask2_0f = -1;
static int hf_bthci_cmd_evt_mask2_10 = -1;
static int hf_bthci_cmd_evt_mask2_11 = -1;
static int hf_bthci_cmd_evt_mask2_12 = -1;
static int hf_bthci_cmd_evt_mask2_13 = -1;
static int hf_bthci_cmd_evt_mask2_14 = -1;
static int hf_bthci_cmd_evt_mask2_15 = -1;
static int hf_bthci_cmd_evt_mask2_16 = -1;
static int hf_bthci_cmd_evt_mask2_17 = -1;
static int hf_bthci_cmd_evt_mask2_18 = -1;
static int hf_bthci_cmd_evt_mask2_19 = -1;
static int hf_bthci_cmd_evt_mask2_1a = -1;

static gint ett_bthci_cmd = -1;
static gint ett_opcode = -1;
static gint ett_phy_parameters = -1;
static gint ett_flow_spec = -1;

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
    {&hf_bthci_cmd_page_number, {"Page Number", "bthci_cmd.page_number", FT_UINT8, BASE_DEC, NULL, 0x0, "Page Number", HFILL}},
    {&hf_bthci_cmd_tx_bandwidth, {"Transmit Bandwidth", "bthci_cmd.tx_bandwidth", FT_UINT32, BASE_DEC, NULL, 0x0, "Transmit Bandwidth, in bytes per second", HFILL}},
    {&hf_bthci_cmd_rx_bandwidth, {"Receive Bandwidth", "bthci_cmd.rx_bandwidth", FT_UINT32, BASE_DEC, NULL, 0x0, "Receive Bandwidth, in bytes per second", HFILL}},
    {&hf_bthci_cmd_max_latency, {"Max Latency", "bthci_cmd.max_latency", FT_UINT16, BASE_DEC, NULL, 0x0, "Max Latency", HFILL}},
    {&hf_bthci_cmd_retransmission_effort, {"Retransmission Effort", "bthci_cmd.retransmission_effort", FT_UINT8, BASE_HEX, VALS(cmd_retransmission_effort_vals), 0x0, "Retransmission Effort", HFILL}},
    {&hf_bthci_cmd_sync_packet_type_hv1, {"Packet Type HV1", "bthci_cmd.sync_packet_type_hv1", FT_BOOLEAN, 16, NULL, 0x1, "Synchronous Packet Type HV1", HFILL}},
    {&hf_bthci_cmd_sync_packet_type_hv2, {"Packet Type HV2", "bthci_cmd.sync_packet_type_hv2", FT_BOOLEAN, 16, NULL, 0x2, "Synchronous Packet Type HV2", HFILL}},
    {&hf_bthci_cmd_sync_packet_type_hv3, {"Packet Type HV3", "bthci_cmd.sync_packet_type_hv3", FT_BOOLEAN, 16, NULL, 0x4, "Synchronous Packet Type HV3", HFILL}},
    {&hf_bthci_cmd_sync_packet_type_ev3, {"Packet Type EV3", "bthci_cmd.sync_packet_type_ev3", FT_BOOLEAN, 16, NULL, 0x8, "Synchronous Packet Type EV3", HFILL}},
    {&hf_bthci_cmd_sync_packet_type_ev4, {"Packet Type EV4", "bthci_cmd.sync_packet_type_ev4", FT_BOOLEAN, 16, NULL, 0x10, "Synchronous Packet Type EV4", HFILL}},
    {&hf_bthci_cmd_sync_packet_type_ev5, {"Packet Type EV5", "bthci_cmd.sync_packet_type_ev5", FT_BOOLEAN, 16, NULL, 0x20, "Synchronous Packet Type EV5", HFILL}},
    {&hf_bthci_cmd_sync_packet_type_2ev3, {"Packet Type 2-EV3 may not be used", "bthci_cmd.sync_packet_type_2ev3", FT_BOOLEAN, 16, NULL, 0x40, "Synchronous Packet Type 2-EV3 may not be used", HFILL}},
    {&hf_bthci_cmd_sync_packet_type_3ev3, {"Packet Type 3-EV3 may not be used", "bthci_cmd.sync_packet_type_3ev3", FT_BOOLEAN, 16, NULL, 0x80, "Synchronous Packet Type 3-EV3 may not be used", HFILL}},
    {&hf_bthci_cmd_sync_packet_type_2ev5, {"Packet Type 2-EV5 may not be used", "bthci_cmd.sync_packet_type_2ev5", FT_BOOLEAN, 16, NULL, 0x100, "Synchronous Packet Type 2-EV5 may not be used", HFILL}},
    {&hf_bthci_cmd_sync_packet_type_3ev5, {"Packet Type 3-EV5 may not be used", "bthci_cmd.sync_packet_type_3ev5", FT_BOOLEAN, 16, NULL, 0x200, "Synchronous Packet Type 3-EV5 may not be used", HFILL}},
    {&hf_bthci_cmd_io_capability, {"IO Capability", "bthci_cmd.io_capability", FT_UINT8, BASE_HEX, VALS(bthci_io_capability_vals), 0x0, "IO Capability", HFILL}},
    {&hf_bthci_cmd_oob_data_present, {"OOB Data Present", "bthci_cmd.oob_data_present", FT_UINT8, BASE_HEX, VALS(bthci_oob_data_present_vals), 0x0, "OOB Data Present", HFILL}},
    {&hf_bthci_cmd_authentication_requirements, {"Authentication Requirements", "bthci_cmd.authentication_requirements", FT_UINT8, BASE_HEX, VALS(bthci_authentication_requirements_vals), 0x0, "Authentication Requirements", HFILL}},
    {&hf_bthci_cmd_numeric_value, {"Numeric Value", "bthci_cmd.numeric_value", FT_UINT32, BASE_DEC, NULL, 0x0, "Passkey entered by the user", HFILL}},
    {&hf_bthci_cmd_hash_c, {"Hash C", "bthci_cmd.hash_c", FT_BYTES, BASE_NONE, NULL, 0x0, "Simple Pairing Hash C (P-192)", HFILL}},
    {&hf_bthci_cmd_randomizer_r, {"Randomizer R", "bthci_cmd.randomizer_r", FT_BYTES, BASE_NONE, NULL, 0x0, "Simple Pairing Randomizer R (P-192)", HFILL}},
    {&hf_bthci_cmd_hash_c_256, {"Hash C (P-256)", "bthci_cmd.hash_c_256", FT_BYTES, BASE_NONE, NULL, 0x0, "Simple Pairing Hash C (P-256)", HFILL}},
    {&hf_bthci_cmd_randomizer_r_256, {"Randomizer R (P-256)", "bthci_cmd.randomizer_r_256", FT_BYTES, BASE_NONE, NULL, 0x0, "Simple Pairing Randomizer R (P-256)", HFILL}},
    {&hf_bthci_cmd_physical_link_handle, {"Physical Link Handle", "bthci_cmd.physical_link_handle", FT_UINT8, BASE_HEX, NULL, 0x0, "Physical Link Handle", HFILL}},
    {&hf_bthci_cmd_dedicated_amp_key_length, {"Dedicated AMP Key Length", "bthci_cmd.dedicated_amp_key_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Dedicated AMP Key Length", HFILL}},
    {&hf_bthci_cmd_dedicated_amp_key_type, {"Dedicated AMP Key Type", "bthci_cmd.dedicated_amp_key_type", FT_UINT8, BASE_HEX, NULL, 0x0, "Dedicated AMP Key Type", HFILL}},
    {&hf_bthci_cmd_dedicated_amp_key, {"Dedicated AMP Key", "bthci_cmd.dedicated_amp_key", FT_BYTES, BASE_NONE, NULL, 0x0, "Dedicated AMP Key", HFILL}},
    {&hf_bthci_cmd_tx_flow_spec, {"Tx Flow Specification", "bthci_cmd.tx_flow_spec", FT_BYTES, BASE_NONE, NULL, 0x0, "Extended flow specification for the transmit direction", HFILL}},
    {&hf_bthci_cmd_rx_flow_spec, {"Rx Flow Specification", "bthci_cmd.rx_flow_spec", FT_BYTES, BASE_NONE, NULL, 0x0, "Extended flow specification for the receive direction", HFILL}},
    {&hf_bthci_cmd_logical_link_handle, {"Logical Link Handle", "bthci_cmd.logical_link_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "Logical Link Handle", HFILL}},
    {&hf_bthci_cmd_tx_flow_spec_id, {"Tx Flow Specification ID", "bthci_cmd.tx_flow_spec_id", FT_UINT8, BASE_DEC, NULL, 0x0, "Tx Flow Specification ID", HFILL}},
    {&hf_bthci_cmd_flow_spec_identifier, {"Identifier", "bthci_cmd.flow_spec_identifier", FT_UINT8, BASE_HEX, NULL, 0x0, "Identifier of the extended flow specification", HFILL}},
    {&hf_bthci_cmd_flow_spec_service_type, {"Service Type", "bthci_cmd.flow_spec_service_type", FT_UINT8, BASE_HEX, VALS(cmd_service_types), 0x0, "Service type of the extended flow specification", HFILL}},
    {&hf_bthci_cmd_max_sdu_size, {"Maximum SDU Size", "bthci_cmd.max_sdu_size", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum SDU size, in bytes", HFILL}},
    {&hf_bthci_cmd_sdu_inter_arrival_time, {"SDU Inter-arrival Time", "bthci_cmd.sdu_inter_arrival_time", FT_UINT32, BASE_DEC, NULL, 0x0, "SDU inter-arrival time, in microseconds", HFILL}},
    {&hf_bthci_cmd_flow_spec_flush_timeout, {"Flush Timeout", "bthci_cmd.flow_spec_flush_timeout", FT_UINT32, BASE_DEC, NULL, 0x0, "Flush timeout, in microseconds", HFILL}},
    {&hf_bthci_cmd_coding_format, {"Coding Format", "bthci_cmd.coding_format", FT_UINT8, BASE_HEX, VALS(cmd_coding_format_vals), 0x0, "Coding Format", HFILL}},
    {&hf_bthci_cmd_tx_coding_format, {"Transmit Coding Format", "bthci_cmd.tx_coding_format", FT_UINT8, BASE_HEX, VALS(cmd_coding_format_vals), 0x0, "Transmit Coding Format", HFILL}},
    {&hf_bthci_cmd_rx_coding_format, {"Receive Coding Format", "bthci_cmd.rx_coding_format", FT_UINT8, BASE_HEX, VALS(cmd_coding_format_vals), 0x0, "Receive Coding Format", HFILL}},
    {&hf_bthci_cmd_input_coding_format, {"Input Coding Format", "bthci_cmd.input_coding_format", FT_UINT8, BASE_HEX, VALS(cmd_coding_format_vals), 0x0, "Input Coding Format", HFILL}},
    {&hf_bthci_cmd_output_coding_format, {"Output Coding Format", "bthci_cmd.output_coding_format", FT_UINT8, BASE_HEX, VALS(cmd_coding_format_vals), 0x0, "Output Coding Format", HFILL}},
    {&hf_bthci_cmd_company_id, {"Company ID", "bthci_cmd.company_id", FT_UINT16, BASE_HEX, VALS(bt_company_id_vals), 0x0, "Company identifier of a vendor-specific codec", HFILL}},
    {&hf_bthci_cmd_vendor_codec_id, {"Vendor Codec ID", "bthci_cmd.vendor_codec_id", FT_UINT16, BASE_HEX, NULL, 0x0, "Vendor Codec ID", HFILL}},
    {&hf_bthci_cmd_tx_codec_frame_size, {"Transmit Codec Frame Size", "bthci_cmd.tx_codec_frame_size", FT_UINT16, BASE_DEC, NULL, 0x0, "Transmit codec frame size, in bytes", HFILL}},
    {&hf_bthci_cmd_rx_codec_frame_size, {"Receive Codec Frame Size", "bthci_cmd.rx_codec_frame_size", FT_UINT16, BASE_DEC, NULL, 0x0, "Receive codec frame size, in bytes", HFILL}},
    {&hf_bthci_cmd_input_bandwidth, {"Input Bandwidth", "bthci_cmd.input_bandwidth", FT_UINT32, BASE_DEC, NULL, 0x0, "Host to controller data rate, in bytes per second", HFILL}},
    {&hf_bthci_cmd_output_bandwidth, {"Output Bandwidth", "bthci_cmd.output_bandwidth", FT_UINT32, BASE_DEC, NULL, 0x0, "Controller to host data rate, in bytes per second", HFILL}},
    {&hf_bthci_cmd_input_coded_data_size, {"Input Coded Data Size", "bthci_cmd.input_coded_data_size", FT_UINT16, BASE_DEC, NULL, 0x0, "Size of one input sample, in bits", HFILL}},
    {&hf_bthci_cmd_output_coded_data_size, {"Output Coded Data Size", "bthci_cmd.output_coded_data_size", FT_UINT16, BASE_DEC, NULL, 0x0, "Size of one output sample, in bits", HFILL}},
    {&hf_bthci_cmd_input_pcm_data_format, {"Input PCM Data Format", "bthci_cmd.input_pcm_data_format", FT_UINT8, BASE_HEX, VALS(cmd_pcm_data_format_vals), 0x0, "Input PCM Data Format", HFILL}},
    {&hf_bthci_cmd_output_pcm_data_format, {"Output PCM Data Format", "bthci_cmd.output_pcm_data_format", FT_UINT8, BASE_HEX, VALS(cmd_pcm_data_format_vals), 0x0, "Output PCM Data Format", HFILL}},
    {&hf_bthci_cmd_input_pcm_sample_payload_msb_position, {"Input PCM Sample Payload MSB Position", "bthci_cmd.input_pcm_sample_payload_msb_position", FT_UINT8, BASE_DEC, NULL, 0x0, "Input PCM Sample Payload MSB Position", HFILL}},
    {&hf_bthci_cmd_output_pcm_sample_payload_msb_position, {"Output PCM Sample Payload MSB Position", "bthci_cmd.output_pcm_sample_payload_msb_position", FT_UINT8, BASE_DEC, NULL, 0x0, "Output PCM Sample Payload MSB Position", HFILL}},
    {&hf_bthci_cmd_input_data_path, {"Input Data Path", "bthci_cmd.input_data_path", FT_UINT8, BASE_HEX, VALS(cmd_data_path_vals), 0x0, "Input Data Path", HFILL}},
    {&hf_bthci_cmd_output_data_path, {"Output Data Path", "bthci_cmd.output_data_path", FT_UINT8, BASE_HEX, VALS(cmd_data_path_vals), 0x0, "Output Data Path", HFILL}},
    {&hf_bthci_cmd_input_transport_unit_size, {"Input Transport Unit Size", "bthci_cmd.input_transport_unit_size", FT_UINT8, BASE_DEC, NULL, 0x0, "Input transport unit size, in bits", HFILL}},
    {&hf_bthci_cmd_output_transport_unit_size, {"Output Transport Unit Size", "bthci_cmd.output_transport_unit_size", FT_UINT8, BASE_DEC, NULL, 0x0, "Output transport unit size, in bits", HFILL}},
    {&hf_bthci_cmd_enable, {"Enable", "bthci_cmd.enable", FT_UINT8, BASE_HEX, VALS(cmd_enable_vals), 0x0, "Enable", HFILL}},
    {&hf_bthci_cmd_lt_addr, {"LT_ADDR", "bthci_cmd.lt_addr", FT_UINT8, BASE_HEX, NULL, 0x0, "Logical transport address", HFILL}},
    {&hf_bthci_cmd_lpo_allowed, {"LPO Allowed", "bthci_cmd.lpo_allowed", FT_UINT8, BASE_HEX, VALS(cmd_boolean), 0x0, "Whether the controller may sleep on its low power oscillator", HFILL}},
    {&hf_bthci_cmd_cpb_packet_type, {"Packet Type", "bthci_cmd.cpb_packet_type", FT_UINT16, BASE_HEX, NULL, 0x0, "Packet types allowed for connectionless peripheral broadcast", HFILL}},
    {&hf_bthci_cmd_interval_min, {"Interval Min", "bthci_cmd.interval_min", FT_UINT16, BASE_DEC, NULL, 0x0, "Minimum interval", HFILL}},
    {&hf_bthci_cmd_interval_max, {"Interval Max", "bthci_cmd.interval_max", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum interval", HFILL}},
    {&hf_bthci_cmd_supervision_timeout, {"Supervision Timeout", "bthci_cmd.supervision_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Supervision Timeout", HFILL}},
    {&hf_bthci_cmd_channel_map, {"Channel Map", "bthci_cmd.channel_map", FT_BYTES, BASE_NONE, NULL, 0x0, "One bit per channel: 1 used, 0 unused", HFILL}},
    {&hf_bthci_cmd_cpb_clock_offset, {"Clock Offset", "bthci_cmd.cpb_clock_offset", FT_UINT32, BASE_HEX, NULL, 0x0, "Offset between the local and the transmitter's clock", HFILL}},
    {&hf_bthci_cmd_next_cpb_clock, {"Next Connectionless Peripheral Broadcast Clock", "bthci_cmd.next_cpb_clock", FT_UINT32, BASE_HEX, NULL, 0x0, "Clock of the next connectionless peripheral broadcast instant", HFILL}},
    {&hf_bthci_cmd_cpb_skip, {"Skip", "bthci_cmd.cpb_skip", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of connectionless peripheral broadcast instants that may be skipped", HFILL}},
    {&hf_bthci_cmd_remote_timing_accuracy, {"Remote Timing Accuracy", "bthci_cmd.remote_timing_accuracy", FT_UINT8, BASE_DEC, NULL, 0x0, "Remote timing accuracy, in ppm", HFILL}},
    {&hf_bthci_cmd_skip, {"Skip", "bthci_cmd.skip", FT_UINT16, BASE_DEC, NULL, 0x0, "Number of events that may be skipped", HFILL}},
    {&hf_bthci_cmd_sync_scan_timeout, {"Sync Scan Timeout", "bthci_cmd.sync_scan_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Sync Scan Timeout", HFILL}},
    {&hf_bthci_cmd_sync_scan_window, {"Sync Scan Window", "bthci_cmd.sync_scan_window", FT_UINT16, BASE_DEC, NULL, 0x0, "Sync Scan Window", HFILL}},
    {&hf_bthci_cmd_sync_scan_interval, {"Sync Scan Interval", "bthci_cmd.sync_scan_interval", FT_UINT16, BASE_DEC, NULL, 0x0, "Sync Scan Interval", HFILL}},
    {&hf_bthci_cmd_default_link_policy_settings, {"Default Link Policy Settings", "bthci_cmd.default_link_policy_settings", FT_UINT16, BASE_HEX, NULL, 0x0, "Default Link Policy Settings", HFILL}},
    {&hf_bthci_cmd_flow_direction, {"Flow Direction", "bthci_cmd.flow_direction", FT_UINT8, BASE_HEX, VALS(bthci_flow_direction_vals), 0x0, "Flow Direction", HFILL}},
    {&hf_bthci_cmd_token_bucket_size, {"Token Bucket Size", "bthci_cmd.token_bucket_size", FT_UINT32, BASE_DEC, NULL, 0x0, "Token bucket size, in bytes", HFILL}},
    {&hf_bthci_cmd_access_latency, {"Access Latency", "bthci_cmd.access_latency", FT_UINT32, BASE_DEC, NULL, 0x0, "Access latency, in microseconds", HFILL}},
    {&hf_bthci_cmd_min_remote_timeout, {"Min Remote Timeout", "bthci_cmd.min_remote_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Min Remote Timeout", HFILL}},
    {&hf_bthci_cmd_min_local_timeout, {"Min Local Timeout", "bthci_cmd.min_local_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Min Local Timeout", HFILL}},
    {&hf_bthci_cmd_scan_type, {"Scan Type", "bthci_cmd.scan_type", FT_UINT8, BASE_HEX, VALS(bthci_scan_type_vals), 0x0, "Scan Type", HFILL}},
    {&hf_bthci_cmd_inquiry_mode, {"Inquiry Mode", "bthci_cmd.inquiry_mode", FT_UINT8, BASE_HEX, VALS(cmd_inquiry_mode_vals), 0x0, "Inquiry Mode", HFILL}},
    {&hf_bthci_cmd_afh_channel_assessment_mode, {"AFH Channel Assessment Mode", "bthci_cmd.afh_channel_assessment_mode", FT_UINT8, BASE_HEX, VALS(cmd_en_disabled), 0x0, "AFH Channel Assessment Mode", HFILL}},
    {&hf_bthci_cmd_fec_required, {"FEC Required", "bthci_cmd.fec_required", FT_UINT8, BASE_HEX, VALS(bthci_fec_required_vals), 0x0, "FEC Required", HFILL}},
    {&hf_bthci_cmd_simple_pairing_mode, {"Simple Pairing Mode", "bthci_cmd.simple_pairing_mode", FT_UINT8, BASE_HEX, VALS(cmd_en_disabled), 0x0, "Simple Pairing Mode", HFILL}},
    {&hf_bthci_cmd_tx_power, {"TX Power", "bthci_cmd.tx_power", FT_INT8, BASE_DEC, NULL, 0x0, "Transmit power level, in dBm", HFILL}},
    {&hf_bthci_cmd_erroneous_data_reporting, {"Erroneous Data Reporting", "bthci_cmd.erroneous_data_reporting", FT_UINT8, BASE_HEX, VALS(cmd_en_disabled), 0x0, "Erroneous Data Reporting", HFILL}},
    {&hf_bthci_cmd_enhanced_flush_packet_type, {"Packet Type", "bthci_cmd.enhanced_flush_packet_type", FT_UINT8, BASE_HEX, VALS(cmd_enhanced_flush_packet_type_vals), 0x0, "Packet Type", HFILL}},
    {&hf_bthci_cmd_notification_type, {"Notification Type", "bthci_cmd.notification_type", FT_UINT8, BASE_HEX, VALS(cmd_keypress_notification_vals), 0x0, "Notification Type", HFILL}},
    {&hf_bthci_cmd_logical_link_accept_timeout, {"Logical Link Accept Timeout", "bthci_cmd.logical_link_accept_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Logical Link Accept Timeout", HFILL}},
    {&hf_bthci_cmd_location_domain_aware, {"Location Domain Aware", "bthci_cmd.location_domain_aware", FT_UINT8, BASE_HEX, VALS(cmd_boolean), 0x0, "Location Domain Aware", HFILL}},
    {&hf_bthci_cmd_location_domain, {"Location Domain", "bthci_cmd.location_domain", FT_UINT16, BASE_HEX, NULL, 0x0, "ISO 3166-1 country code", HFILL}},
    {&hf_bthci_cmd_location_domain_options, {"Location Domain Options", "bthci_cmd.location_domain_options", FT_UINT8, BASE_HEX, NULL, 0x0, "Location Domain Options", HFILL}},
    {&hf_bthci_cmd_location_options, {"Location Options", "bthci_cmd.location_options", FT_UINT8, BASE_HEX, NULL, 0x0, "Location Options", HFILL}},
    {&hf_bthci_cmd_flow_control_mode, {"Flow Control Mode", "bthci_cmd.flow_control_mode", FT_UINT8, BASE_HEX, VALS(cmd_flow_control_mode_vals), 0x0, "Flow Control Mode", HFILL}},
    {&hf_bthci_cmd_best_effort_flush_timeout, {"Best Effort Flush Timeout", "bthci_cmd.best_effort_flush_timeout", FT_UINT32, BASE_DEC, NULL, 0x0, "Best effort flush timeout, in microseconds", HFILL}},
    {&hf_bthci_cmd_short_range_mode, {"Short Range Mode", "bthci_cmd.short_range_mode", FT_UINT8, BASE_HEX, VALS(cmd_en_disabled), 0x0, "Short Range Mode", HFILL}},
    {&hf_bthci_cmd_le_supported_host, {"LE Supported Host", "bthci_cmd.le_supported_host", FT_UINT8, BASE_HEX, VALS(cmd_boolean), 0x0, "LE Supported Host", HFILL}},
    {&hf_bthci_cmd_simultaneous_le_host, {"Simultaneous LE Host", "bthci_cmd.simultaneous_le_host", FT_UINT8, BASE_HEX, VALS(cmd_boolean), 0x0, "Simultaneous LE Host", HFILL}},
    {&hf_bthci_cmd_mws_rx_center_frequency, {"MWS RX Center Frequency", "bthci_cmd.mws_rx_center_frequency", FT_UINT16, BASE_DEC, NULL, 0x0, "MWS receive center frequency, in MHz", HFILL}},
    {&hf_bthci_cmd_mws_tx_center_frequency, {"MWS TX Center Frequency", "bthci_cmd.mws_tx_center_frequency", FT_UINT16, BASE_DEC, NULL, 0x0, "MWS transmit center frequency, in MHz", HFILL}},
    {&hf_bthci_cmd_mws_rx_channel_bandwidth, {"MWS RX Channel Bandwidth", "bthci_cmd.mws_rx_channel_bandwidth", FT_UINT16, BASE_DEC, NULL, 0x0, "MWS receive channel bandwidth, in kHz", HFILL}},
    {&hf_bthci_cmd_mws_tx_channel_bandwidth, {"MWS TX Channel Bandwidth", "bthci_cmd.mws_tx_channel_bandwidth", FT_UINT16, BASE_DEC, NULL, 0x0, "MWS transmit channel bandwidth, in kHz", HFILL}},
    {&hf_bthci_cmd_mws_channel_type, {"MWS Channel Type", "bthci_cmd.mws_channel_type", FT_UINT8, BASE_HEX, NULL, 0x0, "MWS Channel Type", HFILL}},
    {&hf_bthci_cmd_frame_duration, {"Frame Duration", "bthci_cmd.frame_duration", FT_UINT16, BASE_DEC, NULL, 0x0, "Duration, in microseconds", HFILL}},
    {&hf_bthci_cmd_frame_sync_assert_offset, {"Frame Sync Assert Offset", "bthci_cmd.frame_sync_assert_offset", FT_INT16, BASE_DEC, NULL, 0x0, "Offset, in microseconds", HFILL}},
    {&hf_bthci_cmd_frame_sync_assert_jitter, {"Frame Sync Assert Jitter", "bthci_cmd.frame_sync_assert_jitter", FT_UINT16, BASE_DEC, NULL, 0x0, "Jitter, in microseconds", HFILL}},
    {&hf_bthci_cmd_num_periods, {"Number of Periods", "bthci_cmd.num_periods", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Periods", HFILL}},
    {&hf_bthci_cmd_period_duration, {"Period Duration", "bthci_cmd.period_duration", FT_UINT16, BASE_DEC, NULL, 0x0, "Duration, in microseconds", HFILL}},
    {&hf_bthci_cmd_period_type, {"Period Type", "bthci_cmd.period_type", FT_UINT8, BASE_HEX, VALS(cmd_period_type_vals), 0x0, "Period Type", HFILL}},
    {&hf_bthci_cmd_mws_rx_assert_offset, {"MWS RX Assert Offset", "bthci_cmd.mws_rx_assert_offset", FT_INT16, BASE_DEC, NULL, 0x0, "Offset, in microseconds", HFILL}},
    {&hf_bthci_cmd_mws_rx_assert_jitter, {"MWS RX Assert Jitter", "bthci_cmd.mws_rx_assert_jitter", FT_UINT16, BASE_DEC, NULL, 0x0, "Jitter, in microseconds", HFILL}},
    {&hf_bthci_cmd_mws_rx_deassert_offset, {"MWS RX Deassert Offset", "bthci_cmd.mws_rx_deassert_offset", FT_INT16, BASE_DEC, NULL, 0x0, "Offset, in microseconds", HFILL}},
    {&hf_bthci_cmd_mws_rx_deassert_jitter, {"MWS RX Deassert Jitter", "bthci_cmd.mws_rx_deassert_jitter", FT_UINT16, BASE_DEC, NULL, 0x0, "Jitter, in microseconds", HFILL}},
    {&hf_bthci_cmd_mws_tx_assert_offset, {"MWS TX Assert Offset", "bthci_cmd.mws_tx_assert_offset", FT_INT16, BASE_DEC, NULL, 0x0, "Offset, in microseconds", HFILL}},
    {&hf_bthci_cmd_mws_tx_assert_jitter, {"MWS TX Assert Jitter", "bthci_cmd.mws_tx_assert_jitter", FT_UINT16, BASE_DEC, NULL, 0x0, "Jitter, in microseconds", HFILL}},
    {&hf_bthci_cmd_mws_tx_deassert_offset, {"MWS TX Deassert Offset", "bthci_cmd.mws_tx_deassert_offset", FT_INT16, BASE_DEC, NULL, 0x0, "Offset, in microseconds", HFILL}},
    {&hf_bthci_cmd_mws_tx_deassert_jitter, {"MWS TX Deassert Jitter", "bthci_cmd.mws_tx_deassert_jitter", FT_UINT16, BASE_DEC, NULL, 0x0, "Jitter, in microseconds", HFILL}},
    {&hf_bthci_cmd_mws_pattern_assert_offset, {"MWS Pattern Assert Offset", "bthci_cmd.mws_pattern_assert_offset", FT_INT16, BASE_DEC, NULL, 0x0, "Offset, in microseconds", HFILL}},
    {&hf_bthci_cmd_mws_pattern_assert_jitter, {"MWS Pattern Assert Jitter", "bthci_cmd.mws_pattern_assert_jitter", FT_UINT16, BASE_DEC, NULL, 0x0, "Jitter, in microseconds", HFILL}},
    {&hf_bthci_cmd_mws_inactivity_duration_assert_offset, {"MWS Inactivity Duration Assert Offset", "bthci_cmd.mws_inactivity_duration_assert_offset", FT_INT16, BASE_DEC, NULL, 0x0, "Offset, in microseconds", HFILL}},
    {&hf_bthci_cmd_mws_inactivity_duration_assert_jitter, {"MWS Inactivity Duration Assert Jitter", "bthci_cmd.mws_inactivity_duration_assert_jitter", FT_UINT16, BASE_DEC, NULL, 0x0, "Jitter, in microseconds", HFILL}},
    {&hf_bthci_cmd_mws_scan_frequency_assert_offset, {"MWS Scan Frequency Assert Offset", "bthci_cmd.mws_scan_frequency_assert_offset", FT_INT16, BASE_DEC, NULL, 0x0, "Offset, in microseconds", HFILL}},
    {&hf_bthci_cmd_mws_scan_frequency_assert_jitter, {"MWS Scan Frequency Assert Jitter", "bthci_cmd.mws_scan_frequency_assert_jitter", FT_UINT16, BASE_DEC, NULL, 0x0, "Jitter, in microseconds", HFILL}},
    {&hf_bthci_cmd_mws_priority_assert_offset_request, {"MWS Priority Assert Offset Request", "bthci_cmd.mws_priority_assert_offset_request", FT_INT16, BASE_DEC, NULL, 0x0, "Offset, in microseconds", HFILL}},
    {&hf_bthci_cmd_transport_layer, {"Transport Layer", "bthci_cmd.transport_layer", FT_UINT8, BASE_HEX, NULL, 0x0, "Transport Layer", HFILL}},
    {&hf_bthci_cmd_to_mws_baud_rate, {"To MWS Baud Rate", "bthci_cmd.to_mws_baud_rate", FT_UINT32, BASE_DEC, NULL, 0x0, "To MWS Baud Rate", HFILL}},
    {&hf_bthci_cmd_from_mws_baud_rate, {"From MWS Baud Rate", "bthci_cmd.from_mws_baud_rate", FT_UINT32, BASE_DEC, NULL, 0x0, "From MWS Baud Rate", HFILL}},
    {&hf_bthci_cmd_num_scan_frequencies, {"Number of Scan Frequencies", "bthci_cmd.num_scan_frequencies", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Scan Frequencies", HFILL}},
    {&hf_bthci_cmd_scan_frequency_low, {"Scan Frequency Low", "bthci_cmd.scan_frequency_low", FT_UINT16, BASE_DEC, NULL, 0x0, "Frequency, in MHz", HFILL}},
    {&hf_bthci_cmd_scan_frequency_high, {"Scan Frequency High", "bthci_cmd.scan_frequency_high", FT_UINT16, BASE_DEC, NULL, 0x0, "Frequency, in MHz", HFILL}},
    {&hf_bthci_cmd_mws_pattern_index, {"MWS Pattern Index", "bthci_cmd.mws_pattern_index", FT_UINT8, BASE_DEC, NULL, 0x0, "MWS Pattern Index", HFILL}},
    {&hf_bthci_cmd_mws_pattern_num_intervals, {"MWS Pattern Number of Intervals", "bthci_cmd.mws_pattern_num_intervals", FT_UINT8, BASE_DEC, NULL, 0x0, "MWS Pattern Number of Intervals", HFILL}},
    {&hf_bthci_cmd_mws_pattern_interval_duration, {"MWS Pattern Interval Duration", "bthci_cmd.mws_pattern_interval_duration", FT_UINT16, BASE_DEC, NULL, 0x0, "Duration, in microseconds", HFILL}},
    {&hf_bthci_cmd_mws_pattern_interval_type, {"MWS Pattern Interval Type", "bthci_cmd.mws_pattern_interval_type", FT_UINT8, BASE_HEX, NULL, 0x0, "MWS Pattern Interval Type", HFILL}},
    {&hf_bthci_cmd_fragment, {"Fragment", "bthci_cmd.fragment", FT_UINT8, BASE_HEX, VALS(cmd_fragment_vals), 0x0, "Fragment", HFILL}},
    {&hf_bthci_cmd_data_length, {"Data Length", "bthci_cmd.data_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Data Length", HFILL}},
    {&hf_bthci_cmd_data, {"Data", "bthci_cmd.data", FT_BYTES, BASE_NONE, NULL, 0x0, "Data", HFILL}},
    {&hf_bthci_cmd_sync_train_timeout, {"Synchronization Train Timeout", "bthci_cmd.sync_train_timeout", FT_UINT32, BASE_DEC, NULL, 0x0, "Synchronization Train Timeout", HFILL}},
    {&hf_bthci_cmd_service_data, {"Service Data", "bthci_cmd.service_data", FT_UINT16, BASE_HEX, NULL, 0x0, "Service Data", HFILL}},
    {&hf_bthci_cmd_sync_train_service_data, {"Service Data", "bthci_cmd.sync_train_service_data", FT_UINT8, BASE_HEX, NULL, 0x0, "Service data of the synchronization train", HFILL}},
    {&hf_bthci_cmd_secure_connections_host_support, {"Secure Connections Host Support", "bthci_cmd.secure_connections_host_support", FT_UINT8, BASE_HEX, VALS(cmd_en_disabled), 0x0, "Secure Connections Host Support", HFILL}},
    {&hf_bthci_cmd_authenticated_payload_timeout, {"Authenticated Payload Timeout", "bthci_cmd.authenticated_payload_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Authenticated Payload Timeout", HFILL}},
    {&hf_bthci_cmd_extended_page_timeout, {"Extended Page Timeout", "bthci_cmd.extended_page_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Extended Page Timeout", HFILL}},
    {&hf_bthci_cmd_extended_inquiry_length, {"Extended Inquiry Length", "bthci_cmd.extended_inquiry_length", FT_UINT16, BASE_DEC, NULL, 0x0, "Extended Inquiry Length", HFILL}},
    {&hf_bthci_cmd_ecosystem_base_interval, {"Ecosystem Base Interval", "bthci_cmd.ecosystem_base_interval", FT_UINT16, BASE_DEC, NULL, 0x0, "Ecosystem Base Interval", HFILL}},
    {&hf_bthci_cmd_data_path_direction, {"Data Path Direction", "bthci_cmd.data_path_direction", FT_UINT8, BASE_HEX, VALS(cmd_data_path_direction_vals), 0x0, "Data Path Direction", HFILL}},
    {&hf_bthci_cmd_data_path_directions, {"Data Path Direction", "bthci_cmd.data_path_directions", FT_UINT8, BASE_HEX, VALS(cmd_data_path_directions_vals), 0x0, "The data paths to remove: bit 0 input, bit 1 output", HFILL}},
    {&hf_bthci_cmd_data_path_id, {"Data Path ID", "bthci_cmd.data_path_id", FT_UINT8, BASE_HEX, VALS(cmd_data_path_vals), 0x0, "Data Path ID", HFILL}},
    {&hf_bthci_cmd_vendor_specific_config_length, {"Vendor-Specific Config Length", "bthci_cmd.vendor_specific_config_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Vendor-Specific Config Length", HFILL}},
    {&hf_bthci_cmd_vendor_specific_config, {"Vendor-Specific Config", "bthci_cmd.vendor_specific_config", FT_BYTES, BASE_NONE, NULL, 0x0, "Vendor-Specific Config", HFILL}},
    {&hf_bthci_cmd_min_encryption_key_size, {"Min Encryption Key Size", "bthci_cmd.min_encryption_key_size", FT_UINT8, BASE_DEC, NULL, 0x0, "Minimum encryption key size, in bytes", HFILL}},
    {&hf_bthci_cmd_logical_transport_type, {"Logical Transport Type", "bthci_cmd.logical_transport_type", FT_UINT8, BASE_HEX, VALS(cmd_logical_transport_type_vals), 0x0, "Logical Transport Type", HFILL}},
    {&hf_bthci_cmd_direction, {"Direction", "bthci_cmd.direction", FT_UINT8, BASE_HEX, VALS(cmd_data_path_direction_vals), 0x0, "Direction", HFILL}},
    {&hf_bthci_cmd_codec_configuration_length, {"Codec Configuration Length", "bthci_cmd.codec_configuration_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Codec Configuration Length", HFILL}},
    {&hf_bthci_cmd_codec_configuration, {"Codec Configuration", "bthci_cmd.codec_configuration", FT_BYTES, BASE_NONE, NULL, 0x0, "Codec Configuration", HFILL}},
    {&hf_bthci_cmd_which_clock, {"Which Clock", "bthci_cmd.which_clock", FT_UINT8, BASE_HEX, VALS(bthci_which_clock_vals), 0x0, "Which Clock", HFILL}},
    {&hf_bthci_cmd_length_so_far, {"Length So Far", "bthci_cmd.length_so_far", FT_UINT16, BASE_DEC, NULL, 0x0, "Length So Far", HFILL}},
    {&hf_bthci_cmd_amp_assoc_length, {"AMP ASSOC Length", "bthci_cmd.amp_assoc_length", FT_UINT16, BASE_DEC, NULL, 0x0, "AMP ASSOC Length", HFILL}},
    {&hf_bthci_cmd_remaining_length, {"AMP ASSOC Remaining Length", "bthci_cmd.remaining_length", FT_UINT16, BASE_DEC, NULL, 0x0, "AMP ASSOC Remaining Length", HFILL}},
    {&hf_bthci_cmd_amp_assoc_fragment, {"AMP ASSOC Fragment", "bthci_cmd.amp_assoc_fragment", FT_BYTES, BASE_NONE, NULL, 0x0, "AMP ASSOC Fragment", HFILL}},
    {&hf_bthci_cmd_num_clock_captures_to_filter, {"Number of Clock Captures to Filter", "bthci_cmd.num_clock_captures_to_filter", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Clock Captures to Filter", HFILL}},
    {&hf_bthci_cmd_simple_pairing_debug_mode, {"Simple Pairing Debug Mode", "bthci_cmd.simple_pairing_debug_mode", FT_UINT8, BASE_HEX, VALS(cmd_en_disabled), 0x0, "Simple Pairing Debug Mode", HFILL}},
    {&hf_bthci_cmd_amp_report_interval, {"Interval", "bthci_cmd.amp_report_interval", FT_UINT8, BASE_DEC, NULL, 0x0, "Report interval, in seconds", HFILL}},
    {&hf_bthci_cmd_amp_test_parameters, {"AMP Test Parameters", "bthci_cmd.amp_test_parameters", FT_BYTES, BASE_NONE, NULL, 0x0, "Test parameters of the AMP", HFILL}},
    {&hf_bthci_cmd_dm1_acl_u_mode, {"DM1 ACL-U Mode", "bthci_cmd.dm1_acl_u_mode", FT_UINT8, BASE_HEX, VALS(cmd_en_disabled), 0x0, "DM1 ACL-U Mode", HFILL}},
    {&hf_bthci_cmd_esco_loopback_mode, {"eSCO Loopback Mode", "bthci_cmd.esco_loopback_mode", FT_UINT8, BASE_HEX, VALS(cmd_en_disabled), 0x0, "eSCO Loopback Mode", HFILL}},
    {&hf_bthci_cmd_le_address_type, {"Address Type", "bthci_cmd.le_address_type", FT_UINT8, BASE_HEX, VALS(cmd_le_address_type_vals), 0x0, "Address Type", HFILL}},
    {&hf_bthci_cmd_own_address_type, {"Own Address Type", "bthci_cmd.own_address_type", FT_UINT8, BASE_HEX, VALS(cmd_own_address_type_vals), 0x0, "Own Address Type", HFILL}},
    {&hf_bthci_cmd_le_conn_interval_min, {"Connection Interval Min", "bthci_cmd.le_conn_interval_min", FT_UINT16, BASE_DEC, NULL, 0x0, "Connection Interval Min", HFILL}},
    {&hf_bthci_cmd_le_conn_interval_max, {"Connection Interval Max", "bthci_cmd.le_conn_interval_max", FT_UINT16, BASE_DEC, NULL, 0x0, "Connection Interval Max", HFILL}},
    {&hf_bthci_cmd_min_ce_length, {"Min CE Length", "bthci_cmd.min_ce_length", FT_UINT16, BASE_DEC, NULL, 0x0, "Min CE Length", HFILL}},
    {&hf_bthci_cmd_max_ce_length, {"Max CE Length", "bthci_cmd.max_ce_length", FT_UINT16, BASE_DEC, NULL, 0x0, "Max CE Length", HFILL}},
    {&hf_bthci_cmd_advertising_interval_min, {"Advertising Interval Min", "bthci_cmd.advertising_interval_min", FT_UINT16, BASE_DEC, NULL, 0x0, "Advertising Interval Min", HFILL}},
    {&hf_bthci_cmd_advertising_interval_max, {"Advertising Interval Max", "bthci_cmd.advertising_interval_max", FT_UINT16, BASE_DEC, NULL, 0x0, "Advertising Interval Max", HFILL}},
    {&hf_bthci_cmd_advertising_type, {"Advertising Type", "bthci_cmd.advertising_type", FT_UINT8, BASE_HEX, VALS(cmd_advertising_type_vals), 0x0, "Advertising Type", HFILL}},
    {&hf_bthci_cmd_advertising_channel_map, {"Advertising Channel Map", "bthci_cmd.advertising_channel_map", FT_UINT8, BASE_HEX, NULL, 0x0, "Channels 37 (bit 0), 38 (bit 1) and 39 (bit 2)", HFILL}},
    {&hf_bthci_cmd_advertising_filter_policy, {"Advertising Filter Policy", "bthci_cmd.advertising_filter_policy", FT_UINT8, BASE_HEX, VALS(cmd_advertising_filter_policy_vals), 0x0, "Advertising Filter Policy", HFILL}},
    {&hf_bthci_cmd_scanning_filter_policy, {"Scanning Filter Policy", "bthci_cmd.scanning_filter_policy", FT_UINT8, BASE_HEX, VALS(cmd_scanning_filter_policy_vals), 0x0, "Scanning Filter Policy", HFILL}},
    {&hf_bthci_cmd_initiator_filter_policy, {"Initiator Filter Policy", "bthci_cmd.initiator_filter_policy", FT_UINT8, BASE_HEX, VALS(cmd_initiator_filter_policy_vals), 0x0, "Initiator Filter Policy", HFILL}},
    {&hf_bthci_cmd_le_scan_type, {"LE Scan Type", "bthci_cmd.le_scan_type", FT_UINT8, BASE_HEX, VALS(cmd_le_scan_type_vals), 0x0, "LE Scan Type", HFILL}},
    {&hf_bthci_cmd_le_scan_interval, {"LE Scan Interval", "bthci_cmd.le_scan_interval", FT_UINT16, BASE_DEC, NULL, 0x0, "LE Scan Interval", HFILL}},
    {&hf_bthci_cmd_le_scan_window, {"LE Scan Window", "bthci_cmd.le_scan_window", FT_UINT16, BASE_DEC, NULL, 0x0, "LE Scan Window", HFILL}},
    {&hf_bthci_cmd_filter_duplicates, {"Filter Duplicates", "bthci_cmd.filter_duplicates", FT_UINT8, BASE_HEX, VALS(cmd_filter_duplicates_vals), 0x0, "Filter Duplicates", HFILL}},
    {&hf_bthci_cmd_key, {"Key", "bthci_cmd.key", FT_BYTES, BASE_NONE, NULL, 0x0, "128-bit key", HFILL}},
    {&hf_bthci_cmd_plaintext_data, {"Plaintext Data", "bthci_cmd.plaintext_data", FT_BYTES, BASE_NONE, NULL, 0x0, "Plaintext Data", HFILL}},
    {&hf_bthci_cmd_random_number, {"Random Number", "bthci_cmd.random_number", FT_BYTES, BASE_NONE, NULL, 0x0, "Random Number", HFILL}},
    {&hf_bthci_cmd_encrypted_diversifier, {"Encrypted Diversifier", "bthci_cmd.encrypted_diversifier", FT_UINT16, BASE_HEX, NULL, 0x0, "Encrypted Diversifier", HFILL}},
    {&hf_bthci_cmd_long_term_key, {"Long Term Key", "bthci_cmd.long_term_key", FT_BYTES, BASE_NONE, NULL, 0x0, "Long Term Key", HFILL}},
    {&hf_bthci_cmd_rx_channel, {"RX Channel", "bthci_cmd.rx_channel", FT_UINT8, BASE_DEC, NULL, 0x0, "Channel index: frequency = 2402 + 2 * index MHz", HFILL}},
    {&hf_bthci_cmd_tx_channel, {"TX Channel", "bthci_cmd.tx_channel", FT_UINT8, BASE_DEC, NULL, 0x0, "Channel index: frequency = 2402 + 2 * index MHz", HFILL}},
    {&hf_bthci_cmd_test_data_length, {"Test Data Length", "bthci_cmd.test_data_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Test Data Length", HFILL}},
    {&hf_bthci_cmd_packet_payload, {"Packet Payload", "bthci_cmd.packet_payload", FT_UINT8, BASE_HEX, VALS(cmd_packet_payload_vals), 0x0, "Packet Payload", HFILL}},
    {&hf_bthci_cmd_tx_octets, {"TX Octets", "bthci_cmd.tx_octets", FT_UINT16, BASE_DEC, NULL, 0x0, "TX Octets", HFILL}},
    {&hf_bthci_cmd_tx_time, {"TX Time", "bthci_cmd.tx_time", FT_UINT16, BASE_DEC, NULL, 0x0, "Transmit time, in microseconds", HFILL}},
    {&hf_bthci_cmd_remote_p256_public_key, {"Remote P-256 Public Key", "bthci_cmd.remote_p256_public_key", FT_BYTES, BASE_NONE, NULL, 0x0, "Remote P-256 Public Key", HFILL}},
    {&hf_bthci_cmd_key_type, {"Key Type", "bthci_cmd.key_type", FT_UINT8, BASE_HEX, VALS(cmd_dhkey_key_type_vals), 0x0, "Key Type", HFILL}},
    {&hf_bthci_cmd_peer_irk, {"Peer IRK", "bthci_cmd.peer_irk", FT_BYTES, BASE_NONE, NULL, 0x0, "Identity resolving key of the peer", HFILL}},
    {&hf_bthci_cmd_local_irk, {"Local IRK", "bthci_cmd.local_irk", FT_BYTES, BASE_NONE, NULL, 0x0, "Identity resolving key of the local device", HFILL}},
    {&hf_bthci_cmd_address_resolution_enable, {"Address Resolution Enable", "bthci_cmd.address_resolution_enable", FT_UINT8, BASE_HEX, VALS(cmd_en_disabled), 0x0, "Address Resolution Enable", HFILL}},
    {&hf_bthci_cmd_rpa_timeout, {"RPA Timeout", "bthci_cmd.rpa_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "RPA Timeout", HFILL}},
    {&hf_bthci_cmd_all_phys, {"All PHYs", "bthci_cmd.all_phys", FT_UINT8, BASE_HEX, NULL, 0x0, "All PHYs", HFILL}},
    {&hf_bthci_cmd_all_phys_tx, {"No TX PHY preference", "bthci_cmd.all_phys_tx", FT_UINT8, BASE_DEC, VALS(cmd_boolean), 0x1, "No TX PHY preference", HFILL}},
    {&hf_bthci_cmd_all_phys_rx, {"No RX PHY preference", "bthci_cmd.all_phys_rx", FT_UINT8, BASE_DEC, VALS(cmd_boolean), 0x2, "No RX PHY preference", HFILL}},
    {&hf_bthci_cmd_tx_phys, {"TX PHYs", "bthci_cmd.tx_phys", FT_UINT8, BASE_HEX, NULL, 0x0, "TX PHYs", HFILL}},
    {&hf_bthci_cmd_rx_phys, {"RX PHYs", "bthci_cmd.rx_phys", FT_UINT8, BASE_HEX, NULL, 0x0, "RX PHYs", HFILL}},
    {&hf_bthci_cmd_phy_le_1m, {"LE 1M", "bthci_cmd.phy_le_1m", FT_UINT8, BASE_DEC, VALS(cmd_boolean), 0x1, "LE 1M", HFILL}},
    {&hf_bthci_cmd_phy_le_2m, {"LE 2M", "bthci_cmd.phy_le_2m", FT_UINT8, BASE_DEC, VALS(cmd_boolean), 0x2, "LE 2M", HFILL}},
    {&hf_bthci_cmd_phy_le_coded, {"LE Coded", "bthci_cmd.phy_le_coded", FT_UINT8, BASE_DEC, VALS(cmd_boolean), 0x4, "LE Coded", HFILL}},
    {&hf_bthci_cmd_phy_options, {"PHY Options", "bthci_cmd.phy_options", FT_UINT16, BASE_HEX, VALS(cmd_phy_options_vals), 0x0, "PHY Options", HFILL}},
    {&hf_bthci_cmd_phy, {"PHY", "bthci_cmd.phy", FT_UINT8, BASE_HEX, VALS(cmd_le_phy_vals), 0x0, "PHY", HFILL}},
    {&hf_bthci_cmd_modulation_index, {"Modulation Index", "bthci_cmd.modulation_index", FT_UINT8, BASE_HEX, VALS(cmd_modulation_index_vals), 0x0, "Modulation Index", HFILL}},
    {&hf_bthci_cmd_advertising_handle, {"Advertising Handle", "bthci_cmd.advertising_handle", FT_UINT8, BASE_HEX, NULL, 0x0, "Advertising Handle", HFILL}},
    {&hf_bthci_cmd_advertising_event_properties_connectable, {"Connectable", "bthci_cmd.advertising_event_properties_connectable", FT_BOOLEAN, 16, NULL, 0x1, "Advertising event property: Connectable", HFILL}},
    {&hf_bthci_cmd_advertising_event_properties_scannable, {"Scannable", "bthci_cmd.advertising_event_properties_scannable", FT_BOOLEAN, 16, NULL, 0x2, "Advertising event property: Scannable", HFILL}},
    {&hf_bthci_cmd_advertising_event_properties_directed, {"Directed", "bthci_cmd.advertising_event_properties_directed", FT_BOOLEAN, 16, NULL, 0x4, "Advertising event property: Directed", HFILL}},
    {&hf_bthci_cmd_advertising_event_properties_high_duty_cycle, {"High Duty Cycle Directed Connectable", "bthci_cmd.advertising_event_properties_high_duty_cycle", FT_BOOLEAN, 16, NULL, 0x8, "Advertising event property: High Duty Cycle Directed Connectable", HFILL}},
    {&hf_bthci_cmd_advertising_event_properties_legacy, {"Legacy Advertising PDUs", "bthci_cmd.advertising_event_properties_legacy", FT_BOOLEAN, 16, NULL, 0x10, "Advertising event property: Legacy Advertising PDUs", HFILL}},
    {&hf_bthci_cmd_advertising_event_properties_anonymous, {"Omit Advertiser Address", "bthci_cmd.advertising_event_properties_anonymous", FT_BOOLEAN, 16, NULL, 0x20, "Advertising event property: Omit Advertiser Address", HFILL}},
    {&hf_bthci_cmd_advertising_event_properties_include_tx_power, {"Include TX Power", "bthci_cmd.advertising_event_properties_include_tx_power", FT_BOOLEAN, 16, NULL, 0x40, "Advertising event property: Include TX Power", HFILL}},
    {&hf_bthci_cmd_primary_advertising_interval_min, {"Primary Advertising Interval Min", "bthci_cmd.primary_advertising_interval_min", FT_UINT24, BASE_DEC, NULL, 0x0, "Primary Advertising Interval Min", HFILL}},
    {&hf_bthci_cmd_primary_advertising_interval_max, {"Primary Advertising Interval Max", "bthci_cmd.primary_advertising_interval_max", FT_UINT24, BASE_DEC, NULL, 0x0, "Primary Advertising Interval Max", HFILL}},
    {&hf_bthci_cmd_primary_advertising_phy, {"Primary Advertising PHY", "bthci_cmd.primary_advertising_phy", FT_UINT8, BASE_HEX, VALS(cmd_le_phy_vals), 0x0, "Primary Advertising PHY", HFILL}},
    {&hf_bthci_cmd_secondary_advertising_max_skip, {"Secondary Advertising Max Skip", "bthci_cmd.secondary_advertising_max_skip", FT_UINT8, BASE_DEC, NULL, 0x0, "Secondary Advertising Max Skip", HFILL}},
    {&hf_bthci_cmd_secondary_advertising_phy, {"Secondary Advertising PHY", "bthci_cmd.secondary_advertising_phy", FT_UINT8, BASE_HEX, VALS(cmd_le_phy_vals), 0x0, "Secondary Advertising PHY", HFILL}},
    {&hf_bthci_cmd_advertising_sid, {"Advertising SID", "bthci_cmd.advertising_sid", FT_UINT8, BASE_HEX, NULL, 0x0, "Advertising SID", HFILL}},
    {&hf_bthci_cmd_scan_request_notification_enable, {"Scan Request Notification Enable", "bthci_cmd.scan_request_notification_enable", FT_UINT8, BASE_HEX, VALS(cmd_en_disabled), 0x0, "Scan Request Notification Enable", HFILL}},
    {&hf_bthci_cmd_primary_advertising_phy_options, {"Primary Advertising PHY Options", "bthci_cmd.primary_advertising_phy_options", FT_UINT8, BASE_HEX, VALS(cmd_adv_phy_options_vals), 0x0, "Primary Advertising PHY Options", HFILL}},
    {&hf_bthci_cmd_secondary_advertising_phy_options, {"Secondary Advertising PHY Options", "bthci_cmd.secondary_advertising_phy_options", FT_UINT8, BASE_HEX, VALS(cmd_adv_phy_options_vals), 0x0, "Secondary Advertising PHY Options", HFILL}},
    {&hf_bthci_cmd_operation, {"Operation", "bthci_cmd.operation", FT_UINT8, BASE_HEX, VALS(cmd_adv_data_operation_vals), 0x0, "Operation", HFILL}},
    {&hf_bthci_cmd_fragment_preference, {"Fragment Preference", "bthci_cmd.fragment_preference", FT_UINT8, BASE_HEX, VALS(cmd_fragment_preference_vals), 0x0, "Fragment Preference", HFILL}},
    {&hf_bthci_cmd_num_sets, {"Number of Sets", "bthci_cmd.num_sets", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Sets", HFILL}},
    {&hf_bthci_cmd_duration, {"Duration", "bthci_cmd.duration", FT_UINT16, BASE_DEC, NULL, 0x0, "Duration", HFILL}},
    {&hf_bthci_cmd_max_extended_advertising_events, {"Max Extended Advertising Events", "bthci_cmd.max_extended_advertising_events", FT_UINT8, BASE_DEC, NULL, 0x0, "Max Extended Advertising Events", HFILL}},
    {&hf_bthci_cmd_periodic_advertising_interval_min, {"Periodic Advertising Interval Min", "bthci_cmd.periodic_advertising_interval_min", FT_UINT16, BASE_DEC, NULL, 0x0, "Periodic Advertising Interval Min", HFILL}},
    {&hf_bthci_cmd_periodic_advertising_interval_max, {"Periodic Advertising Interval Max", "bthci_cmd.periodic_advertising_interval_max", FT_UINT16, BASE_DEC, NULL, 0x0, "Periodic Advertising Interval Max", HFILL}},
    {&hf_bthci_cmd_periodic_advertising_properties, {"Periodic Advertising Properties", "bthci_cmd.periodic_advertising_properties", FT_UINT16, BASE_HEX, NULL, 0x0, "Bit 6: include TX power", HFILL}},
    {&hf_bthci_cmd_scanning_phys, {"Scanning PHYs", "bthci_cmd.scanning_phys", FT_UINT8, BASE_HEX, NULL, 0x0, "Scanning PHYs", HFILL}},
    {&hf_bthci_cmd_initiating_phys, {"Initiating PHYs", "bthci_cmd.initiating_phys", FT_UINT8, BASE_HEX, NULL, 0x0, "Initiating PHYs", HFILL}},
    {&hf_bthci_cmd_period, {"Period", "bthci_cmd.period", FT_UINT16, BASE_DEC, NULL, 0x0, "Period", HFILL}},
    {&hf_bthci_cmd_sync_options, {"Options", "bthci_cmd.sync_options", FT_UINT8, BASE_HEX, NULL, 0x0, "Bit 0: use the periodic advertiser list; bit 1: reporting initially disabled; bit 2: duplicate filtering initially enabled", HFILL}},
    {&hf_bthci_cmd_sync_timeout, {"Sync Timeout", "bthci_cmd.sync_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Sync Timeout", HFILL}},
    {&hf_bthci_cmd_sync_cte_type, {"Sync CTE Type", "bthci_cmd.sync_cte_type", FT_UINT8, BASE_HEX, NULL, 0x0, "CTE types not to synchronize to", HFILL}},
    {&hf_bthci_cmd_sync_handle, {"Sync Handle", "bthci_cmd.sync_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "Sync Handle", HFILL}},
    {&hf_bthci_cmd_rf_tx_path_compensation, {"RF TX Path Compensation", "bthci_cmd.rf_tx_path_compensation", FT_INT16, BASE_DEC, NULL, 0x0, "In units of 0.1 dB", HFILL}},
    {&hf_bthci_cmd_rf_rx_path_compensation, {"RF RX Path Compensation", "bthci_cmd.rf_rx_path_compensation", FT_INT16, BASE_DEC, NULL, 0x0, "In units of 0.1 dB", HFILL}},
    {&hf_bthci_cmd_privacy_mode, {"Privacy Mode", "bthci_cmd.privacy_mode", FT_UINT8, BASE_HEX, VALS(cmd_privacy_mode_vals), 0x0, "Privacy Mode", HFILL}},
    {&hf_bthci_cmd_cte_length, {"CTE Length", "bthci_cmd.cte_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Constant tone extension length, in units of 8 microseconds", HFILL}},
    {&hf_bthci_cmd_cte_type, {"CTE Type", "bthci_cmd.cte_type", FT_UINT8, BASE_HEX, VALS(cmd_cte_type_vals), 0x0, "CTE Type", HFILL}},
    {&hf_bthci_cmd_cte_types, {"CTE Types", "bthci_cmd.cte_types", FT_UINT8, BASE_HEX, NULL, 0x0, "Bit 0: AoA; bit 1: AoD 1 us slots; bit 2: AoD 2 us slots", HFILL}},
    {&hf_bthci_cmd_cte_count, {"CTE Count", "bthci_cmd.cte_count", FT_UINT8, BASE_DEC, NULL, 0x0, "CTE Count", HFILL}},
    {&hf_bthci_cmd_slot_durations, {"Slot Durations", "bthci_cmd.slot_durations", FT_UINT8, BASE_HEX, VALS(cmd_slot_durations_vals), 0x0, "Slot Durations", HFILL}},
    {&hf_bthci_cmd_switching_pattern_length, {"Switching Pattern Length", "bthci_cmd.switching_pattern_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Switching Pattern Length", HFILL}},
    {&hf_bthci_cmd_antenna_id, {"Antenna ID", "bthci_cmd.antenna_id", FT_UINT8, BASE_HEX, NULL, 0x0, "Antenna ID", HFILL}},
    {&hf_bthci_cmd_max_sampled_ctes, {"Max Sampled CTEs", "bthci_cmd.max_sampled_ctes", FT_UINT8, BASE_DEC, NULL, 0x0, "Max Sampled CTEs", HFILL}},
    {&hf_bthci_cmd_cte_request_interval, {"CTE Request Interval", "bthci_cmd.cte_request_interval", FT_UINT16, BASE_DEC, NULL, 0x0, "CTE Request Interval", HFILL}},
    {&hf_bthci_cmd_requested_cte_length, {"Requested CTE Length", "bthci_cmd.requested_cte_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Requested CTE Length", HFILL}},
    {&hf_bthci_cmd_mode, {"Mode", "bthci_cmd.mode", FT_UINT8, BASE_HEX, VALS(cmd_sync_transfer_mode_vals), 0x0, "Mode", HFILL}},
    {&hf_bthci_cmd_action, {"Action", "bthci_cmd.action", FT_UINT8, BASE_HEX, VALS(cmd_sca_action_vals), 0x0, "Action", HFILL}},
    {&hf_bthci_cmd_cig_id, {"CIG ID", "bthci_cmd.cig_id", FT_UINT8, BASE_HEX, NULL, 0x0, "CIG ID", HFILL}},
    {&hf_bthci_cmd_sdu_interval_c_to_p, {"SDU Interval C To P", "bthci_cmd.sdu_interval_c_to_p", FT_UINT24, BASE_DEC, NULL, 0x0, "SDU Interval C To P", HFILL}},
    {&hf_bthci_cmd_sdu_interval_p_to_c, {"SDU Interval P To C", "bthci_cmd.sdu_interval_p_to_c", FT_UINT24, BASE_DEC, NULL, 0x0, "SDU Interval P To C", HFILL}},
    {&hf_bthci_cmd_sdu_interval, {"SDU Interval", "bthci_cmd.sdu_interval", FT_UINT24, BASE_DEC, NULL, 0x0, "SDU Interval", HFILL}},
    {&hf_bthci_cmd_worst_case_sca, {"Worst Case SCA", "bthci_cmd.worst_case_sca", FT_UINT8, BASE_HEX, VALS(cmd_sca_vals), 0x0, "Worst Case SCA", HFILL}},
    {&hf_bthci_cmd_packing, {"Packing", "bthci_cmd.packing", FT_UINT8, BASE_HEX, VALS(cmd_packing_vals), 0x0, "Packing", HFILL}},
    {&hf_bthci_cmd_framing, {"Framing", "bthci_cmd.framing", FT_UINT8, BASE_HEX, VALS(bthci_framing_vals), 0x0, "Framing", HFILL}},
    {&hf_bthci_cmd_max_transport_latency_c_to_p, {"Max Transport Latency C To P", "bthci_cmd.max_transport_latency_c_to_p", FT_UINT16, BASE_DEC, NULL, 0x0, "Max Transport Latency C To P", HFILL}},
    {&hf_bthci_cmd_max_transport_latency_p_to_c, {"Max Transport Latency P To C", "bthci_cmd.max_transport_latency_p_to_c", FT_UINT16, BASE_DEC, NULL, 0x0, "Max Transport Latency P To C", HFILL}},
    {&hf_bthci_cmd_max_transport_latency, {"Max Transport Latency", "bthci_cmd.max_transport_latency", FT_UINT16, BASE_DEC, NULL, 0x0, "Max Transport Latency", HFILL}},
    {&hf_bthci_cmd_cis_count, {"CIS Count", "bthci_cmd.cis_count", FT_UINT8, BASE_DEC, NULL, 0x0, "CIS Count", HFILL}},
    {&hf_bthci_cmd_cis_id, {"CIS ID", "bthci_cmd.cis_id", FT_UINT8, BASE_HEX, NULL, 0x0, "CIS ID", HFILL}},
    {&hf_bthci_cmd_max_sdu_c_to_p, {"Max SDU C To P", "bthci_cmd.max_sdu_c_to_p", FT_UINT16, BASE_DEC, NULL, 0x0, "Max SDU C To P", HFILL}},
    {&hf_bthci_cmd_max_sdu_p_to_c, {"Max SDU P To C", "bthci_cmd.max_sdu_p_to_c", FT_UINT16, BASE_DEC, NULL, 0x0, "Max SDU P To C", HFILL}},
    {&hf_bthci_cmd_max_sdu, {"Max SDU", "bthci_cmd.max_sdu", FT_UINT16, BASE_DEC, NULL, 0x0, "Max SDU", HFILL}},
    {&hf_bthci_cmd_phy_c_to_p, {"PHY C To P", "bthci_cmd.phy_c_to_p", FT_UINT8, BASE_HEX, NULL, 0x0, "PHY C To P", HFILL}},
    {&hf_bthci_cmd_phy_p_to_c, {"PHY P To C", "bthci_cmd.phy_p_to_c", FT_UINT8, BASE_HEX, NULL, 0x0, "PHY P To C", HFILL}},
    {&hf_bthci_cmd_rtn_c_to_p, {"RTN C To P", "bthci_cmd.rtn_c_to_p", FT_UINT8, BASE_DEC, NULL, 0x0, "RTN C To P", HFILL}},
    {&hf_bthci_cmd_rtn_p_to_c, {"RTN P To C", "bthci_cmd.rtn_p_to_c", FT_UINT8, BASE_DEC, NULL, 0x0, "RTN P To C", HFILL}},
    {&hf_bthci_cmd_rtn, {"RTN", "bthci_cmd.rtn", FT_UINT8, BASE_DEC, NULL, 0x0, "RTN", HFILL}},
    {&hf_bthci_cmd_ft_c_to_p, {"FT C To P", "bthci_cmd.ft_c_to_p", FT_UINT8, BASE_DEC, NULL, 0x0, "FT C To P", HFILL}},
    {&hf_bthci_cmd_ft_p_to_c, {"FT P To C", "bthci_cmd.ft_p_to_c", FT_UINT8, BASE_DEC, NULL, 0x0, "FT P To C", HFILL}},
    {&hf_bthci_cmd_iso_interval, {"ISO Interval", "bthci_cmd.iso_interval", FT_UINT16, BASE_DEC, NULL, 0x0, "ISO Interval", HFILL}},
    {&hf_bthci_cmd_nse, {"NSE", "bthci_cmd.nse", FT_UINT8, BASE_DEC, NULL, 0x0, "Maximum number of subevents", HFILL}},
    {&hf_bthci_cmd_max_pdu_c_to_p, {"Max PDU C To P", "bthci_cmd.max_pdu_c_to_p", FT_UINT16, BASE_DEC, NULL, 0x0, "Max PDU C To P", HFILL}},
    {&hf_bthci_cmd_max_pdu_p_to_c, {"Max PDU P To C", "bthci_cmd.max_pdu_p_to_c", FT_UINT16, BASE_DEC, NULL, 0x0, "Max PDU P To C", HFILL}},
    {&hf_bthci_cmd_max_pdu, {"Max PDU", "bthci_cmd.max_pdu", FT_UINT16, BASE_DEC, NULL, 0x0, "Max PDU", HFILL}},
    {&hf_bthci_cmd_bn_c_to_p, {"BN C To P", "bthci_cmd.bn_c_to_p", FT_UINT8, BASE_DEC, NULL, 0x0, "BN C To P", HFILL}},
    {&hf_bthci_cmd_bn_p_to_c, {"BN P To C", "bthci_cmd.bn_p_to_c", FT_UINT8, BASE_DEC, NULL, 0x0, "BN P To C", HFILL}},
    {&hf_bthci_cmd_bn, {"BN", "bthci_cmd.bn", FT_UINT8, BASE_DEC, NULL, 0x0, "BN", HFILL}},
    {&hf_bthci_cmd_irc, {"IRC", "bthci_cmd.irc", FT_UINT8, BASE_DEC, NULL, 0x0, "IRC", HFILL}},
    {&hf_bthci_cmd_pto, {"PTO", "bthci_cmd.pto", FT_UINT8, BASE_DEC, NULL, 0x0, "PTO", HFILL}},
    {&hf_bthci_cmd_cis_connection_handle, {"CIS Connection Handle", "bthci_cmd.cis_connection_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "CIS Connection Handle", HFILL}},
    {&hf_bthci_cmd_acl_connection_handle, {"ACL Connection Handle", "bthci_cmd.acl_connection_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "ACL Connection Handle", HFILL}},
    {&hf_bthci_cmd_big_handle, {"BIG Handle", "bthci_cmd.big_handle", FT_UINT8, BASE_HEX, NULL, 0x0, "BIG Handle", HFILL}},
    {&hf_bthci_cmd_num_bis, {"Number of BIS", "bthci_cmd.num_bis", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of BIS", HFILL}},
    {&hf_bthci_cmd_encryption, {"Encryption", "bthci_cmd.encryption", FT_UINT8, BASE_HEX, VALS(cmd_big_encryption_vals), 0x0, "Encryption", HFILL}},
    {&hf_bthci_cmd_broadcast_code, {"Broadcast Code", "bthci_cmd.broadcast_code", FT_BYTES, BASE_NONE, NULL, 0x0, "Broadcast Code", HFILL}},
    {&hf_bthci_cmd_mse, {"MSE", "bthci_cmd.mse", FT_UINT8, BASE_DEC, NULL, 0x0, "Maximum number of subevents used to receive data", HFILL}},
    {&hf_bthci_cmd_big_sync_timeout, {"BIG Sync Timeout", "bthci_cmd.big_sync_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "BIG Sync Timeout", HFILL}},
    {&hf_bthci_cmd_bis, {"BIS", "bthci_cmd.bis", FT_UINT8, BASE_HEX, NULL, 0x0, "BIS", HFILL}},
    {&hf_bthci_cmd_controller_delay, {"Controller Delay", "bthci_cmd.controller_delay", FT_UINT24, BASE_DEC, NULL, 0x0, "Controller delay, in microseconds", HFILL}},
    {&hf_bthci_cmd_iso_payload_type, {"Payload Type", "bthci_cmd.iso_payload_type", FT_UINT8, BASE_HEX, VALS(cmd_iso_payload_type_vals), 0x0, "Payload Type", HFILL}},
    {&hf_bthci_cmd_bit_number, {"Bit Number", "bthci_cmd.bit_number", FT_UINT8, BASE_DEC, NULL, 0x0, "Bit Number", HFILL}},
    {&hf_bthci_cmd_bit_value, {"Bit Value", "bthci_cmd.bit_value", FT_UINT8, BASE_DEC, NULL, 0x0, "Bit Value", HFILL}},
    {&hf_bthci_cmd_high_threshold, {"High Threshold", "bthci_cmd.high_threshold", FT_UINT8, BASE_DEC, NULL, 0x0, "In dB", HFILL}},
    {&hf_bthci_cmd_high_hysteresis, {"High Hysteresis", "bthci_cmd.high_hysteresis", FT_UINT8, BASE_DEC, NULL, 0x0, "In dB", HFILL}},
    {&hf_bthci_cmd_low_threshold, {"Low Threshold", "bthci_cmd.low_threshold", FT_UINT8, BASE_DEC, NULL, 0x0, "In dB", HFILL}},
    {&hf_bthci_cmd_low_hysteresis, {"Low Hysteresis", "bthci_cmd.low_hysteresis", FT_UINT8, BASE_DEC, NULL, 0x0, "In dB", HFILL}},
    {&hf_bthci_cmd_min_time_spent, {"Min Time Spent", "bthci_cmd.min_time_spent", FT_UINT16, BASE_DEC, NULL, 0x0, "In connection events", HFILL}},
    {&hf_bthci_cmd_local_enable, {"Local Enable", "bthci_cmd.local_enable", FT_UINT8, BASE_HEX, VALS(cmd_en_disabled), 0x0, "Local Enable", HFILL}},
    {&hf_bthci_cmd_remote_enable, {"Remote Enable", "bthci_cmd.remote_enable", FT_UINT8, BASE_HEX, VALS(cmd_en_disabled), 0x0, "Remote Enable", HFILL}},
    {&hf_bthci_cmd_change_reasons, {"Change Reasons", "bthci_cmd.change_reasons", FT_UINT8, BASE_HEX, NULL, 0x0, "Bit 0: advertising data changes; bit 1: scan response data changes", HFILL}},
    {&hf_bthci_cmd_subrate_min, {"Subrate Min", "bthci_cmd.subrate_min", FT_UINT16, BASE_DEC, NULL, 0x0, "Subrate Min", HFILL}},
    {&hf_bthci_cmd_subrate_max, {"Subrate Max", "bthci_cmd.subrate_max", FT_UINT16, BASE_DEC, NULL, 0x0, "Subrate Max", HFILL}},
    {&hf_bthci_cmd_continuation_number, {"Continuation Number", "bthci_cmd.continuation_number", FT_UINT16, BASE_DEC, NULL, 0x0, "Continuation Number", HFILL}},
    {&hf_bthci_cmd_num_subevents, {"Number of Subevents", "bthci_cmd.num_subevents", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Subevents", HFILL}},
    {&hf_bthci_cmd_subevent, {"Subevent", "bthci_cmd.subevent", FT_UINT8, BASE_DEC, NULL, 0x0, "Subevent", HFILL}},
    {&hf_bthci_cmd_response_slot_start, {"Response Slot Start", "bthci_cmd.response_slot_start", FT_UINT8, BASE_DEC, NULL, 0x0, "Response Slot Start", HFILL}},
    {&hf_bthci_cmd_response_slot_count, {"Response Slot Count", "bthci_cmd.response_slot_count", FT_UINT8, BASE_DEC, NULL, 0x0, "Response Slot Count", HFILL}},
    {&hf_bthci_cmd_request_event, {"Request Event", "bthci_cmd.request_event", FT_UINT16, BASE_DEC, NULL, 0x0, "Request Event", HFILL}},
    {&hf_bthci_cmd_request_subevent, {"Request Subevent", "bthci_cmd.request_subevent", FT_UINT8, BASE_DEC, NULL, 0x0, "Request Subevent", HFILL}},
    {&hf_bthci_cmd_response_subevent, {"Response Subevent", "bthci_cmd.response_subevent", FT_UINT8, BASE_DEC, NULL, 0x0, "Response Subevent", HFILL}},
    {&hf_bthci_cmd_response_slot, {"Response Slot", "bthci_cmd.response_slot", FT_UINT8, BASE_DEC, NULL, 0x0, "Response Slot", HFILL}},
    {&hf_bthci_cmd_subevent_interval, {"Subevent Interval", "bthci_cmd.subevent_interval", FT_UINT8, BASE_DEC, NULL, 0x0, "Subevent Interval", HFILL}},
    {&hf_bthci_cmd_response_slot_delay, {"Response Slot Delay", "bthci_cmd.response_slot_delay", FT_UINT8, BASE_DEC, NULL, 0x0, "Response Slot Delay", HFILL}},
    {&hf_bthci_cmd_response_slot_spacing, {"Response Slot Spacing", "bthci_cmd.response_slot_spacing", FT_UINT8, BASE_DEC, NULL, 0x0, "Response Slot Spacing", HFILL}},
    {&hf_bthci_cmd_num_response_slots, {"Number of Response Slots", "bthci_cmd.num_response_slots", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Response Slots", HFILL}},
    {&hf_bthci_cmd_evt_mask_21, {"Flow Specification Complete", "bthci_cmd.evt_mask_21", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x1, "Flow Specification Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_22, {"Inquiry Result with RSSI", "bthci_cmd.evt_mask_22", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x2, "Inquiry Result with RSSI Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_23, {"Read Remote Extended Features Complete", "bthci_cmd.evt_mask_23", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x4, "Read Remote Extended Features Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_2c, {"Synchronous Connection Complete", "bthci_cmd.evt_mask_2c", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x800, "Synchronous Connection Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_2d, {"Synchronous Connection Changed", "bthci_cmd.evt_mask_2d", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x1000, "Synchronous Connection Changed Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_2e, {"Sniff Subrating", "bthci_cmd.evt_mask_2e", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x2000, "Sniff Subrating Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_2f, {"Extended Inquiry Result", "bthci_cmd.evt_mask_2f", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x4000, "Extended Inquiry Result Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_30, {"Encryption Key Refresh Complete", "bthci_cmd.evt_mask_30", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x8000, "Encryption Key Refresh Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_31, {"IO Capability Request", "bthci_cmd.evt_mask_31", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x10000, "IO Capability Request Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_32, {"IO Capability Response", "bthci_cmd.evt_mask_32", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x20000, "IO Capability Response Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_33, {"User Confirmation Request", "bthci_cmd.evt_mask_33", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x40000, "User Confirmation Request Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_34, {"User Passkey Request", "bthci_cmd.evt_mask_34", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x80000, "User Passkey Request Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_35, {"Remote OOB Data Request", "bthci_cmd.evt_mask_35", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x100000, "Remote OOB Data Request Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_36, {"Simple Pairing Complete", "bthci_cmd.evt_mask_36", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x200000, "Simple Pairing Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_38, {"Link Supervision Timeout Changed", "bthci_cmd.evt_mask_38", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x800000, "Link Supervision Timeout Changed Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_39, {"Enhanced Flush Complete", "bthci_cmd.evt_mask_39", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x1000000, "Enhanced Flush Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_3b, {"User Passkey Notification", "bthci_cmd.evt_mask_3b", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x4000000, "User Passkey Notification Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_3c, {"Keypress Notification", "bthci_cmd.evt_mask_3c", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x8000000, "Keypress Notification Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_3d, {"Remote Host Supported Features Notification", "bthci_cmd.evt_mask_3d", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x10000000, "Remote Host Supported Features Notification Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask_3e, {"LE Meta", "bthci_cmd.evt_mask_3e", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x20000000, "LE Meta Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_01, {"LE Connection Complete", "bthci_cmd.le_evt_mask_01", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x1, "LE Connection Complete Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_02, {"LE Advertising Report", "bthci_cmd.le_evt_mask_02", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x2, "LE Advertising Report Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_03, {"LE Connection Update Complete", "bthci_cmd.le_evt_mask_03", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x4, "LE Connection Update Complete Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_04, {"LE Read Remote Features Complete", "bthci_cmd.le_evt_mask_04", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x8, "LE Read Remote Features Complete Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_05, {"LE Long Term Key Request", "bthci_cmd.le_evt_mask_05", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x10, "LE Long Term Key Request Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_06, {"LE Remote Connection Parameter Request", "bthci_cmd.le_evt_mask_06", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x20, "LE Remote Connection Parameter Request Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_07, {"LE Data Length Change", "bthci_cmd.le_evt_mask_07", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x40, "LE Data Length Change Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_08, {"LE Read Local P-256 Public Key Complete", "bthci_cmd.le_evt_mask_08", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x80, "LE Read Local P-256 Public Key Complete Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_09, {"LE Generate DHKey Complete", "bthci_cmd.le_evt_mask_09", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x100, "LE Generate DHKey Complete Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_0a, {"LE Enhanced Connection Complete [v1]", "bthci_cmd.le_evt_mask_0a", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x200, "LE Enhanced Connection Complete [v1] Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_0b, {"LE Directed Advertising Report", "bthci_cmd.le_evt_mask_0b", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x400, "LE Directed Advertising Report Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_0c, {"LE PHY Update Complete", "bthci_cmd.le_evt_mask_0c", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x800, "LE PHY Update Complete Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_0d, {"LE Extended Advertising Report", "bthci_cmd.le_evt_mask_0d", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x1000, "LE Extended Advertising Report Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_0e, {"LE Periodic Advertising Sync Established [v1]", "bthci_cmd.le_evt_mask_0e", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x2000, "LE Periodic Advertising Sync Established [v1] Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_0f, {"LE Periodic Advertising Report [v1]", "bthci_cmd.le_evt_mask_0f", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x4000, "LE Periodic Advertising Report [v1] Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_10, {"LE Periodic Advertising Sync Lost", "bthci_cmd.le_evt_mask_10", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x8000, "LE Periodic Advertising Sync Lost Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_11, {"LE Scan Timeout", "bthci_cmd.le_evt_mask_11", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x10000, "LE Scan Timeout Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_12, {"LE Advertising Set Terminated", "bthci_cmd.le_evt_mask_12", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x20000, "LE Advertising Set Terminated Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_13, {"LE Scan Request Received", "bthci_cmd.le_evt_mask_13", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x40000, "LE Scan Request Received Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_14, {"LE Channel Selection Algorithm", "bthci_cmd.le_evt_mask_14", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x80000, "LE Channel Selection Algorithm Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_15, {"LE Connectionless IQ Report", "bthci_cmd.le_evt_mask_15", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x100000, "LE Connectionless IQ Report Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_16, {"LE Connection IQ Report", "bthci_cmd.le_evt_mask_16", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x200000, "LE Connection IQ Report Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_17, {"LE CTE Request Failed", "bthci_cmd.le_evt_mask_17", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x400000, "LE CTE Request Failed Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_18, {"LE Periodic Advertising Sync Transfer Received [v1]", "bthci_cmd.le_evt_mask_18", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x800000, "LE Periodic Advertising Sync Transfer Received [v1] Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_19, {"LE CIS Established", "bthci_cmd.le_evt_mask_19", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x1000000, "LE CIS Established Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_1a, {"LE CIS Request", "bthci_cmd.le_evt_mask_1a", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x2000000, "LE CIS Request Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_1b, {"LE Create BIG Complete", "bthci_cmd.le_evt_mask_1b", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x4000000, "LE Create BIG Complete Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_1c, {"LE Terminate BIG Complete", "bthci_cmd.le_evt_mask_1c", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x8000000, "LE Terminate BIG Complete Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_1d, {"LE BIG Sync Established", "bthci_cmd.le_evt_mask_1d", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x10000000, "LE BIG Sync Established Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_1e, {"LE BIG Sync Lost", "bthci_cmd.le_evt_mask_1e", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x20000000, "LE BIG Sync Lost Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_1f, {"LE Request Peer SCA Complete", "bthci_cmd.le_evt_mask_1f", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x40000000, "LE Request Peer SCA Complete Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_20, {"LE Path Loss Threshold", "bthci_cmd.le_evt_mask_20", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x80000000, "LE Path Loss Threshold Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_21, {"LE Transmit Power Reporting", "bthci_cmd.le_evt_mask_21", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x1, "LE Transmit Power Reporting Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_22, {"LE BIGInfo Advertising Report", "bthci_cmd.le_evt_mask_22", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x2, "LE BIGInfo Advertising Report Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_23, {"LE Subrate Change", "bthci_cmd.le_evt_mask_23", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x4, "LE Subrate Change Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_24, {"LE Periodic Advertising Sync Established [v2]", "bthci_cmd.le_evt_mask_24", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x8, "LE Periodic Advertising Sync Established [v2] Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_25, {"LE Periodic Advertising Report [v2]", "bthci_cmd.le_evt_mask_25", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x10, "LE Periodic Advertising Report [v2] Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_26, {"LE Periodic Advertising Sync Transfer Received [v2]", "bthci_cmd.le_evt_mask_26", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x20, "LE Periodic Advertising Sync Transfer Received [v2] Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_27, {"LE Periodic Advertising Subevent Data Request", "bthci_cmd.le_evt_mask_27", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x40, "LE Periodic Advertising Subevent Data Request Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_28, {"LE Periodic Advertising Response Report", "bthci_cmd.le_evt_mask_28", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x80, "LE Periodic Advertising Response Report Bit", HFILL}},
    {&hf_bthci_cmd_le_evt_mask_29, {"LE Enhanced Connection Complete [v2]", "bthci_cmd.le_evt_mask_29", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x100, "LE Enhanced Connection Complete [v2] Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_01, {"Physical Link Complete", "bthci_cmd.evt_mask2_01", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x1, "Physical Link Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_02, {"Channel Selected", "bthci_cmd.evt_mask2_02", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x2, "Channel Selected Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_03, {"Disconnection Physical Link Complete", "bthci_cmd.evt_mask2_03", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x4, "Disconnection Physical Link Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_04, {"Physical Link Loss Early Warning", "bthci_cmd.evt_mask2_04", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x8, "Physical Link Loss Early Warning Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_05, {"Physical Link Recovery", "bthci_cmd.evt_mask2_05", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x10, "Physical Link Recovery Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_06, {"Logical Link Complete", "bthci_cmd.evt_mask2_06", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x20, "Logical Link Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_07, {"Disconnection Logical Link Complete", "bthci_cmd.evt_mask2_07", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x40, "Disconnection Logical Link Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_08, {"Flow Specification Modify Complete", "bthci_cmd.evt_mask2_08", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x80, "Flow Specification Modify Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_09, {"Number of Completed Data Blocks", "bthci_cmd.evt_mask2_09", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x100, "Number of Completed Data Blocks Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_0a, {"AMP Start Test", "bthci_cmd.evt_mask2_0a", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x200, "AMP Start Test Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_0b, {"AMP Test End", "bthci_cmd.evt_mask2_0b", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x400, "AMP Test End Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_0c, {"AMP Receiver Report", "bthci_cmd.evt_mask2_0c", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x800, "AMP Receiver Report Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_0d, {"Short Range Mode Change Complete", "bthci_cmd.evt_mask2_0d", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x1000, "Short Range Mode Change Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_0e, {"AMP Status Change", "bthci_cmd.evt_mask2_0e", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x2000, "AMP Status Change Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_0f, {"Triggered Clock Capture", "bthci_cmd.evt_mask2_0f", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x4000, "Triggered Clock Capture Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_10, {"Synchronization Train Complete", "bthci_cmd.evt_mask2_10", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x8000, "Synchronization Train Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_11, {"Synchronization Train Received", "bthci_cmd.evt_mask2_11", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x10000, "Synchronization Train Received Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_12, {"Connectionless Peripheral Broadcast Receive", "bthci_cmd.evt_mask2_12", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x20000, "Connectionless Peripheral Broadcast Receive Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_13, {"Connectionless Peripheral Broadcast Timeout", "bthci_cmd.evt_mask2_13", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x40000, "Connectionless Peripheral Broadcast Timeout Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_14, {"Truncated Page Complete", "bthci_cmd.evt_mask2_14", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x80000, "Truncated Page Complete Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_15, {"Peripheral Page Response Timeout", "bthci_cmd.evt_mask2_15", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x100000, "Peripheral Page Response Timeout Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_16, {"Connectionless Peripheral Broadcast Channel Map Change", "bthci_cmd.evt_mask2_16", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x200000, "Connectionless Peripheral Broadcast Channel Map Change Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_17, {"Inquiry Response Notification", "bthci_cmd.evt_mask2_17", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x400000, "Inquiry Response Notification Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_18, {"Authenticated Payload Timeout Expired", "bthci_cmd.evt_mask2_18", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x800000, "Authenticated Payload Timeout Expired Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_19, {"SAM Status Change", "bthci_cmd.evt_mask2_19", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x1000000, "SAM Status Change Bit", HFILL}},
    {&hf_bthci_cmd_evt_mask2_1a, {"Encryption Change [v2]", "bthci_cmd.evt_mask2_1a", FT_UINT32, BASE_HEX, VALS(cmd_boolean), 0x2000000, "Encryption Change [v2] Bit", HFILL}},
};

static gint *ett[] = {
    &ett_bthci_cmd,
    &ett_opcode,
    &ett_phy_parameters,
    &ett_flow_spec,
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
static const int *const sync_packet_types[] = {
    &hf_bthci_cmd_sync_packet_type_hv1,  &hf_bthci_cmd_sync_packet_type_hv2,  &hf_bthci_cmd_sync_packet_type_hv3,
    &hf_bthci_cmd_sync_packet_type_ev3,  &hf_bthci_cmd_sync_packet_type_ev4,  &hf_bthci_cmd_sync_packet_type_ev5,
    &hf_bthci_cmd_sync_packet_type_2ev3, &hf_bthci_cmd_sync_packet_type_3ev3, &hf_bthci_cmd_sync_packet_type_2ev5,
    &hf_bthci_cmd_sync_packet_type_3ev5,
};
static const int *const advertising_event_properties[] = {
    &hf_bthci_cmd_advertising_event_properties_connectable,
    &hf_bthci_cmd_advertising_event_properties_scannable,
    &hf_bthci_cmd_advertising_event_properties_directed,
    &hf_bthci_cmd_advertising_event_properties_high_duty_cycle,
    &hf_bthci_cmd_advertising_event_properties_legacy,
    &hf_bthci_cmd_advertising_event_properties_anonymous,
    &hf_bthci_cmd_advertising_event_properties_include_tx_power,
};
static const int *const hold_mode_activity[] = {
    &hf_bthci_cmd_hold_mode_act_page,
    &hf_bthci_cmd_hold_mode_act_inquiry,
    &hf_bthci_cmd_hold_mode_act_periodic,
};
static const int *const event_mask_high_bits[] = {
    &hf_bthci_cmd_evt_mask_21, &hf_bthci_cmd_evt_mask_22, &hf_bthci_cmd_evt_mask_23, &hf_bthci_cmd_evt_mask_2c,
    &hf_bthci_cmd_evt_mask_2d, &hf_bthci_cmd_evt_mask_2e, &hf_bthci_cmd_evt_mask_2f, &hf_bthci_cmd_evt_mask_30,
    &hf_bthci_cmd_evt_mask_31, &hf_bthci_cmd_evt_mask_32, &hf_bthci_cmd_evt_mask_33, &hf_bthci_cmd_evt_mask_34,
    &hf_bthci_cmd_evt_mask_35, &hf_bthci_cmd_evt_mask_36, &hf_bthci_cmd_evt_mask_38, &hf_bthci_cmd_evt_mask_39,
    &hf_bthci_cmd_evt_mask_3b, &hf_bthci_cmd_evt_mask_3c, &hf_bthci_cmd_evt_mask_3d, &hf_bthci_cmd_evt_mask_3e,
};
static const int *const le_event_mask_low_bits[] = {
    &hf_bthci_cmd_le_evt_mask_01, &hf_bthci_cmd_le_evt_mask_02, &hf_bthci_cmd_le_evt_mask_03,
    &hf_bthci_cmd_le_evt_mask_04, &hf_bthci_cmd_le_evt_mask_05, &hf_bthci_cmd_le_evt_mask_06,
    &hf_bthci_cmd_le_evt_mask_07, &hf_bthci_cmd_le_evt_mask_08, &hf_bthci_cmd_le_evt_mask_09,
    &hf_bthci_cmd_le_evt_mask_0a, &hf_bthci_cmd_le_evt_mask_0b, &hf_bthci_cmd_le_evt_mask_0c,
    &hf_bthci_cmd_le_evt_mask_0d, &hf_bthci_cmd_le_evt_mask_0e, &hf_bthci_cmd_le_evt_mask_0f,
    &hf_bthci_cmd_le_evt_mask_10, &hf_bthci_cmd_le_evt_mask_11, &hf_bthci_cmd_le_evt_mask_12,
    &hf_bthci_cmd_le_evt_mask_13, &hf_bthci_cmd_le_evt_mask_14, &hf_bthci_cmd_le_evt_mask_15,
    &hf_bthci_cmd_le_evt_mask_16, &hf_bthci_cmd_le_evt_mask_17, &hf_bthci_cmd_le_evt_mask_18,
    &hf_bthci_cmd_le_evt_mask_19, &hf_bthci_cmd_le_evt_mask_1a, &hf_bthci_cmd_le_evt_mask_1b,
    &hf_bthci_cmd_le_evt_mask_1c, &hf_bthci_cmd_le_evt_mask_1d, &hf_bthci_cmd_le_evt_mask_1e,
    &hf_bthci_cmd_le_evt_mask_1f, &hf_bthci_cmd_le_evt_mask_20,
};
static const int *const le_event_mask_high_bits[] = {
    &hf_bthci_cmd_le_evt_mask_21, &hf_bthci_cmd_le_evt_mask_22, &hf_bthci_cmd_le_evt_mask_23,
    &hf_bthci_cmd_le_evt_mask_24, &hf_bthci_cmd_le_evt_mask_25, &hf_bthci_cmd_le_evt_mask_26,
    &hf_bthci_cmd_le_evt_mask_27, &hf_bthci_cmd_le_evt_mask_28, &hf_bthci_cmd_le_evt_mask_29,
};
static const int *const event_mask_page_2_bits[] = {
    &hf_bthci_cmd_evt_mask2_01, &hf_bthci_cmd_evt_mask2_02, &hf_bthci_cmd_evt_mask2_03, &hf_bthci_cmd_evt_mask2_04,
    &hf_bthci_cmd_evt_mask2_05, &hf_bthci_cmd_evt_mask2_06, &hf_bthci_cmd_evt_mask2_07, &hf_bthci_cmd_evt_mask2_08,
    &hf_bthci_cmd_evt_mask2_09, &hf_bthci_cmd_evt_mask2_0a, &hf_bthci_cmd_evt_mask2_0b, &hf_bthci_cmd_evt_mask2_0c,
    &hf_bthci_cmd_evt_mask2_0d, &hf_bthci_cmd_evt_mask2_0e, &hf_bthci_cmd_evt_mask2_0f, &hf_bthci_cmd_evt_mask2_10,
    &hf_bthci_cmd_evt_mask2_11, &hf_bthci_cmd_evt_mask2_12, &hf_bthci_cmd_evt_mask2_13, &hf_bthci_cmd_evt_mask2_14,
    &hf_bthci_cmd_evt_mask2_15, &hf_bthci_cmd_evt_mask2_16, &hf_bthci_cmd_evt_mask2_17, &hf_bthci_cmd_evt_mask2_18,
    &hf_bthci_cmd_evt_mask2_19, &hf_bthci_cmd_evt_mask2_1a,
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

/*
 * Text appended to a parameter, computed from its value N (read
 * little-endian over the parameter's one to four bytes); the LE address
 * rules append the address kind instead.
 */
enum param_text {
    NO_TEXT,
    CLOCK_OFFSET_MS,        /* " (%g ms)": low 15 bits times 1.25 */
    SNIFF_TIMEOUT_MSEC,     /* " (%g msec)": (2N - 1) times 0.625; 0 is " (0 msec)" */
    SLOTS_MSEC,             /* " slots (%g msec)": N times 0.625 */
    PAGE_TIMEOUT_MSEC,      /* slots; 0 is illegal */
    FLUSH_TIMEOUT_MSEC,     /* slots; 0 is no automatic flush */
    SUPERVISION_TIMEOUT_MSEC, /* slots; 0 is no link supervision timeout */
    UNITS_0_125_MS,         /* " (%g ms)": N times 0.125 */
    UNITS_0_625_MS,         /* " (%g ms)": N times 0.625 */
    UNITS_1_25_MS,          /* " (%g ms)": N times 1.25 */
    UNITS_10_MS,            /* " (%g ms)": N times 10 */
    UNITS_1_28_S,           /* " (%g s)": N times 1.28 */
    MICROSECONDS,           /* " us" */
    MILLISECONDS,           /* " ms" */
    SECONDS,                /* " s" */
    DBM,                    /* " dBm" after a signed value */
    LE_ADDRESS,             /* the kind of an LE address whose type is the byte before it */
    LE_RANDOM_ADDRESS,      /* the kind of a random LE address */
    CLASS_OF_DEVICE,        /* a Class of Device, with its classes beneath it */
    EXTENDED_FLOW_SPEC,     /* an extended flow specification, with its items beneath it */
};

/*
 * One parameter of one command: the command's OCF, the field(s), offset and
 * size in bytes (-1: to the end).  A command's rows follow each other in the
 * order the items are added; a row with no field marks a command that shows
 * nothing.  A row `if_present` is added only when the parameter total length
 * covers it (a parameter later versions of the command appended).
 */
struct cmd_param {
    guint16 ocf;
    param_fields fields;
    gint offset;
    gint length;
    param_text text = NO_TEXT;
    gboolean little_endian = TRUE;
    gboolean if_present = FALSE;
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
    /* Create Connection Cancel */
    {0x08, &hf_bthci_cmd_bd_addr, 3, 6},
    /* Remote Name Request Cancel */
    {0x1A, &hf_bthci_cmd_bd_addr, 3, 6},
    /* Read Remote Extended Features */
    {0x1C, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x1C, &hf_bthci_cmd_page_number, 5, 1},
    /* Read LMP Handle */
    {0x20, &hf_bthci_cmd_connection_handle, 3, 2},
    /* Setup Synchronous Connection */
    {0x28, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x28, &hf_bthci_cmd_tx_bandwidth, 5, 4},
    {0x28, &hf_bthci_cmd_rx_bandwidth, 9, 4},
    {0x28, &hf_bthci_cmd_max_latency, 13, 2, MILLISECONDS},
    {0x28, voice_setting, 15, 2},
    {0x28, &hf_bthci_cmd_retransmission_effort, 17, 1},
    {0x28, sync_packet_types, 18, 2},
    /* Accept Synchronous Connection Request */
    {0x29, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x29, &hf_bthci_cmd_tx_bandwidth, 9, 4},
    {0x29, &hf_bthci_cmd_rx_bandwidth, 13, 4},
    {0x29, &hf_bthci_cmd_max_latency, 17, 2, MILLISECONDS},
    {0x29, voice_setting, 19, 2},
    {0x29, &hf_bthci_cmd_retransmission_effort, 21, 1},
    {0x29, sync_packet_types, 22, 2},
    /* Reject Synchronous Connection Request */
    {0x2A, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x2A, &hf_bthci_cmd_reason, 9, 1},
    /* IO Capability Request Reply */
    {0x2B, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x2B, &hf_bthci_cmd_io_capability, 9, 1},
    {0x2B, &hf_bthci_cmd_oob_data_present, 10, 1},
    {0x2B, &hf_bthci_cmd_authentication_requirements, 11, 1},
    /* User Confirmation Request Reply */
    {0x2C, &hf_bthci_cmd_bd_addr, 3, 6},
    /* User Confirmation Request Negative Reply */
    {0x2D, &hf_bthci_cmd_bd_addr, 3, 6},
    /* User Passkey Request Reply */
    {0x2E, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x2E, &hf_bthci_cmd_numeric_value, 9, 4},
    /* User Passkey Request Negative Reply */
    {0x2F, &hf_bthci_cmd_bd_addr, 3, 6},
    /* Remote OOB Data Request Reply */
    {0x30, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x30, &hf_bthci_cmd_hash_c, 9, 16},
    {0x30, &hf_bthci_cmd_randomizer_r, 25, 16},
    /* Remote OOB Data Request Negative Reply */
    {0x33, &hf_bthci_cmd_bd_addr, 3, 6},
    /* IO Capability Request Negative Reply */
    {0x34, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x34, &hf_bthci_cmd_reason, 9, 1},
    /* Create Physical Link: the key follows in code */
    {0x35, &hf_bthci_cmd_physical_link_handle, 3, 1},
    {0x35, &hf_bthci_cmd_dedicated_amp_key_length, 4, 1},
    {0x35, &hf_bthci_cmd_dedicated_amp_key_type, 5, 1},
    /* Accept Physical Link: the key follows in code */
    {0x36, &hf_bthci_cmd_physical_link_handle, 3, 1},
    {0x36, &hf_bthci_cmd_dedicated_amp_key_length, 4, 1},
    {0x36, &hf_bthci_cmd_dedicated_amp_key_type, 5, 1},
    /* Disconnect Physical Link */
    {0x37, &hf_bthci_cmd_physical_link_handle, 3, 1},
    {0x37, &hf_bthci_cmd_reason, 4, 1},
    /* Create Logical Link */
    {0x38, &hf_bthci_cmd_physical_link_handle, 3, 1},
    {0x38, &hf_bthci_cmd_tx_flow_spec, 4, 16, EXTENDED_FLOW_SPEC},
    {0x38, &hf_bthci_cmd_rx_flow_spec, 20, 16, EXTENDED_FLOW_SPEC},
    /* Accept Logical Link */
    {0x39, &hf_bthci_cmd_physical_link_handle, 3, 1},
    {0x39, &hf_bthci_cmd_tx_flow_spec, 4, 16, EXTENDED_FLOW_SPEC},
    {0x39, &hf_bthci_cmd_rx_flow_spec, 20, 16, EXTENDED_FLOW_SPEC},
    /* Disconnect Logical Link */
    {0x3A, &hf_bthci_cmd_logical_link_handle, 3, 2},
    /* Logical Link Cancel */
    {0x3B, &hf_bthci_cmd_physical_link_handle, 3, 1},
    {0x3B, &hf_bthci_cmd_tx_flow_spec_id, 4, 1},
    /* Flow Specification Modify */
    {0x3C, &hf_bthci_cmd_logical_link_handle, 3, 2},
    {0x3C, &hf_bthci_cmd_tx_flow_spec, 5, 16, EXTENDED_FLOW_SPEC},
    {0x3C, &hf_bthci_cmd_rx_flow_spec, 21, 16, EXTENDED_FLOW_SPEC},
    /* Enhanced Setup Synchronous Connection */
    {0x3D, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x3D, &hf_bthci_cmd_tx_bandwidth, 5, 4},
    {0x3D, &hf_bthci_cmd_rx_bandwidth, 9, 4},
    {0x3D, &hf_bthci_cmd_tx_coding_format, 13, 1},
    {0x3D, &hf_bthci_cmd_company_id, 14, 2},
    {0x3D, &hf_bthci_cmd_vendor_codec_id, 16, 2},
    {0x3D, &hf_bthci_cmd_rx_coding_format, 18, 1},
    {0x3D, &hf_bthci_cmd_company_id, 19, 2},
    {0x3D, &hf_bthci_cmd_vendor_codec_id, 21, 2},
    {0x3D, &hf_bthci_cmd_tx_codec_frame_size, 23, 2},
    {0x3D, &hf_bthci_cmd_rx_codec_frame_size, 25, 2},
    {0x3D, &hf_bthci_cmd_input_bandwidth, 27, 4},
    {0x3D, &hf_bthci_cmd_output_bandwidth, 31, 4},
    {0x3D, &hf_bthci_cmd_input_coding_format, 35, 1},
    {0x3D, &hf_bthci_cmd_company_id, 36, 2},
    {0x3D, &hf_bthci_cmd_vendor_codec_id, 38, 2},
    {0x3D, &hf_bthci_cmd_output_coding_format, 40, 1},
    {0x3D, &hf_bthci_cmd_company_id, 41, 2},
    {0x3D, &hf_bthci_cmd_vendor_codec_id, 43, 2},
    {0x3D, &hf_bthci_cmd_input_coded_data_size, 45, 2},
    {0x3D, &hf_bthci_cmd_output_coded_data_size, 47, 2},
    {0x3D, &hf_bthci_cmd_input_pcm_data_format, 49, 1},
    {0x3D, &hf_bthci_cmd_output_pcm_data_format, 50, 1},
    {0x3D, &hf_bthci_cmd_input_pcm_sample_payload_msb_position, 51, 1},
    {0x3D, &hf_bthci_cmd_output_pcm_sample_payload_msb_position, 52, 1},
    {0x3D, &hf_bthci_cmd_input_data_path, 53, 1},
    {0x3D, &hf_bthci_cmd_output_data_path, 54, 1},
    {0x3D, &hf_bthci_cmd_input_transport_unit_size, 55, 1},
    {0x3D, &hf_bthci_cmd_output_transport_unit_size, 56, 1},
    {0x3D, &hf_bthci_cmd_max_latency, 57, 2, MILLISECONDS},
    {0x3D, sync_packet_types, 59, 2},
    {0x3D, &hf_bthci_cmd_retransmission_effort, 61, 1},
    /* Enhanced Accept Synchronous Connection Request */
    {0x3E, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x3E, &hf_bthci_cmd_tx_bandwidth, 9, 4},
    {0x3E, &hf_bthci_cmd_rx_bandwidth, 13, 4},
    {0x3E, &hf_bthci_cmd_tx_coding_format, 17, 1},
    {0x3E, &hf_bthci_cmd_company_id, 18, 2},
    {0x3E, &hf_bthci_cmd_vendor_codec_id, 20, 2},
    {0x3E, &hf_bthci_cmd_rx_coding_format, 22, 1},
    {0x3E, &hf_bthci_cmd_company_id, 23, 2},
    {0x3E, &hf_bthci_cmd_vendor_codec_id, 25, 2},
    {0x3E, &hf_bthci_cmd_tx_codec_frame_size, 27, 2},
    {0x3E, &hf_bthci_cmd_rx_codec_frame_size, 29, 2},
    {0x3E, &hf_bthci_cmd_input_bandwidth, 31, 4},
    {0x3E, &hf_bthci_cmd_output_bandwidth, 35, 4},
    {0x3E, &hf_bthci_cmd_input_coding_format, 39, 1},
    {0x3E, &hf_bthci_cmd_company_id, 40, 2},
    {0x3E, &hf_bthci_cmd_vendor_codec_id, 42, 2},
    {0x3E, &hf_bthci_cmd_output_coding_format, 44, 1},
    {0x3E, &hf_bthci_cmd_company_id, 45, 2},
    {0x3E, &hf_bthci_cmd_vendor_codec_id, 47, 2},
    {0x3E, &hf_bthci_cmd_input_coded_data_size, 49, 2},
    {0x3E, &hf_bthci_cmd_output_coded_data_size, 51, 2},
    {0x3E, &hf_bthci_cmd_input_pcm_data_format, 53, 1},
    {0x3E, &hf_bthci_cmd_output_pcm_data_format, 54, 1},
    {0x3E, &hf_bthci_cmd_input_pcm_sample_payload_msb_position, 55, 1},
    {0x3E, &hf_bthci_cmd_output_pcm_sample_payload_msb_position, 56, 1},
    {0x3E, &hf_bthci_cmd_input_data_path, 57, 1},
    {0x3E, &hf_bthci_cmd_output_data_path, 58, 1},
    {0x3E, &hf_bthci_cmd_input_transport_unit_size, 59, 1},
    {0x3E, &hf_bthci_cmd_output_transport_unit_size, 60, 1},
    {0x3E, &hf_bthci_cmd_max_latency, 61, 2, MILLISECONDS},
    {0x3E, sync_packet_types, 63, 2},
    {0x3E, &hf_bthci_cmd_retransmission_effort, 65, 1},
    /* Truncated Page */
    {0x3F, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x3F, &hf_bthci_cmd_page_scan_repetition_mode, 9, 1},
    {0x3F, &hf_bthci_cmd_clock_offset, 10, 2, CLOCK_OFFSET_MS},
    {0x3F, &hf_bthci_cmd_clock_offset_valid, 10, 2},
    /* Truncated Page Cancel */
    {0x40, &hf_bthci_cmd_bd_addr, 3, 6},
    /* Set Connectionless Peripheral Broadcast */
    {0x41, &hf_bthci_cmd_enable, 3, 1},
    {0x41, &hf_bthci_cmd_lt_addr, 4, 1},
    {0x41, &hf_bthci_cmd_lpo_allowed, 5, 1},
    {0x41, &hf_bthci_cmd_cpb_packet_type, 6, 2},
    {0x41, &hf_bthci_cmd_interval_min, 8, 2, SLOTS_MSEC},
    {0x41, &hf_bthci_cmd_interval_max, 10, 2, SLOTS_MSEC},
    {0x41, &hf_bthci_cmd_supervision_timeout, 12, 2, SLOTS_MSEC},
    /* Set Connectionless Peripheral Broadcast Receive */
    {0x42, &hf_bthci_cmd_enable, 3, 1},
    {0x42, &hf_bthci_cmd_bd_addr, 4, 6},
    {0x42, &hf_bthci_cmd_lt_addr, 10, 1},
    {0x42, &hf_bthci_cmd_interval, 11, 2, SLOTS_MSEC},
    {0x42, &hf_bthci_cmd_cpb_clock_offset, 13, 4},
    {0x42, &hf_bthci_cmd_next_cpb_clock, 17, 4},
    {0x42, &hf_bthci_cmd_supervision_timeout, 21, 2, SLOTS_MSEC},
    {0x42, &hf_bthci_cmd_remote_timing_accuracy, 23, 1},
    {0x42, &hf_bthci_cmd_cpb_skip, 24, 1},
    {0x42, &hf_bthci_cmd_cpb_packet_type, 25, 2},
    {0x42, &hf_bthci_cmd_channel_map, 27, 10},
    /* Receive Synchronization Train */
    {0x44, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x44, &hf_bthci_cmd_sync_scan_timeout, 9, 2, SLOTS_MSEC},
    {0x44, &hf_bthci_cmd_sync_scan_window, 11, 2, SLOTS_MSEC},
    {0x44, &hf_bthci_cmd_sync_scan_interval, 13, 2, SLOTS_MSEC},
    /* Remote OOB Extended Data Request Reply */
    {0x45, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x45, &hf_bthci_cmd_hash_c, 9, 16},
    {0x45, &hf_bthci_cmd_randomizer_r, 25, 16},
    {0x45, &hf_bthci_cmd_hash_c_256, 41, 16},
    {0x45, &hf_bthci_cmd_randomizer_r_256, 57, 16},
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
    /* Write Default Link Policy Settings */
    {0x0F, link_policy_settings, 3, 2},
    /* Flow Specification */
    {0x10, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x10, &hf_bthci_cmd_flags, 5, 1},
    {0x10, &hf_bthci_cmd_flow_direction, 6, 1},
    {0x10, &hf_bthci_cmd_service_type, 7, 1},
    {0x10, &hf_bthci_cmd_token_rate, 8, 4},
    {0x10, &hf_bthci_cmd_token_bucket_size, 12, 4},
    {0x10, &hf_bthci_cmd_peak_bandwidth, 16, 4},
    {0x10, &hf_bthci_cmd_access_latency, 20, 4},
    /* Sniff Subrating */
    {0x11, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x11, &hf_bthci_cmd_max_latency, 5, 2, SLOTS_MSEC},
    {0x11, &hf_bthci_cmd_min_remote_timeout, 7, 2, SLOTS_MSEC},
    {0x11, &hf_bthci_cmd_min_local_timeout, 9, 2, SLOTS_MSEC},
};

/*
 * Host controller and baseband commands (OGF 3).  Set Event Filter, Write
 * Extended Inquiry Response and the commands with counted lists or variable
 * parts continue in code after their rows.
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
    {0x24, &hf_bthci_cmd_class_of_device, 3, 3, CLASS_OF_DEVICE},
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
    /* Set Event Mask: the upper 32 bits, when the parameters hold them */
    {0x01, event_mask_high_bits, 7, 4, NO_TEXT, TRUE, TRUE},
    /* Set AFH Host Channel Classification */
    {0x3F, &hf_bthci_cmd_channel_map, 3, 10},
    /* Write Inquiry Scan Type */
    {0x43, &hf_bthci_cmd_scan_type, 3, 1},
    /* Write Inquiry Mode */
    {0x45, &hf_bthci_cmd_inquiry_mode, 3, 1},
    /* Write Page Scan Type */
    {0x47, &hf_bthci_cmd_scan_type, 3, 1},
    /* Write AFH Channel Assessment Mode */
    {0x49, &hf_bthci_cmd_afh_channel_assessment_mode, 3, 1},
    /* Write Extended Inquiry Response: the EIR data follows in code */
    {0x52, &hf_bthci_cmd_fec_required, 3, 1},
    /* Refresh Encryption Key */
    {0x53, &hf_bthci_cmd_connection_handle, 3, 2},
    /* Write Simple Pairing Mode */
    {0x56, &hf_bthci_cmd_simple_pairing_mode, 3, 1},
    /* Write Inquiry Transmit Power Level */
    {0x59, &hf_bthci_cmd_tx_power, 3, 1, DBM},
    /* Write Default Erroneous Data Reporting */
    {0x5B, &hf_bthci_cmd_erroneous_data_reporting, 3, 1},
    /* Enhanced Flush */
    {0x5F, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x5F, &hf_bthci_cmd_enhanced_flush_packet_type, 5, 1},
    /* Send Keypress Notification */
    {0x60, &hf_bthci_cmd_bd_addr, 3, 6},
    {0x60, &hf_bthci_cmd_notification_type, 9, 1},
    /* Write Logical Link Accept Timeout */
    {0x62, &hf_bthci_cmd_logical_link_accept_timeout, 3, 2, SLOTS_MSEC},
    /* Set Event Mask Page 2 */
    {0x63, event_mask_page_2_bits, 3, 4},
    /* Write Location Data */
    {0x65, &hf_bthci_cmd_location_domain_aware, 3, 1},
    {0x65, &hf_bthci_cmd_location_domain, 4, 2},
    {0x65, &hf_bthci_cmd_location_domain_options, 6, 1},
    {0x65, &hf_bthci_cmd_location_options, 7, 1},
    /* Write Flow Control Mode */
    {0x67, &hf_bthci_cmd_flow_control_mode, 3, 1},
    /* Read Enhanced Transmit Power Level */
    {0x68, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x68, &hf_bthci_cmd_power_level_type, 5, 1},
    /* Read Best Effort Flush Timeout */
    {0x69, &hf_bthci_cmd_logical_link_handle, 3, 2},
    /* Write Best Effort Flush Timeout */
    {0x6A, &hf_bthci_cmd_logical_link_handle, 3, 2},
    {0x6A, &hf_bthci_cmd_best_effort_flush_timeout, 5, 4},
    /* Short Range Mode */
    {0x6B, &hf_bthci_cmd_physical_link_handle, 3, 1},
    {0x6B, &hf_bthci_cmd_short_range_mode, 4, 1},
    /* Write LE Host Support */
    {0x6D, &hf_bthci_cmd_le_supported_host, 3, 1},
    {0x6D, &hf_bthci_cmd_simultaneous_le_host, 4, 1},
    /* Set MWS Channel Parameters */
    {0x6E, &hf_bthci_cmd_enable, 3, 1},
    {0x6E, &hf_bthci_cmd_mws_rx_center_frequency, 4, 2},
    {0x6E, &hf_bthci_cmd_mws_tx_center_frequency, 6, 2},
    {0x6E, &hf_bthci_cmd_mws_rx_channel_bandwidth, 8, 2},
    {0x6E, &hf_bthci_cmd_mws_tx_channel_bandwidth, 10, 2},
    {0x6E, &hf_bthci_cmd_mws_channel_type, 12, 1},
    /* Set External Frame Configuration: the periods follow as a counted list */
    {0x6F, &hf_bthci_cmd_frame_duration, 3, 2},
    {0x6F, &hf_bthci_cmd_frame_sync_assert_offset, 5, 2},
    {0x6F, &hf_bthci_cmd_frame_sync_assert_jitter, 7, 2},
    {0x6F, &hf_bthci_cmd_num_periods, 9, 1},
    /* Set MWS Signaling */
    {0x70, &hf_bthci_cmd_mws_rx_assert_offset, 3, 2},
    {0x70, &hf_bthci_cmd_mws_rx_assert_jitter, 5, 2},
    {0x70, &hf_bthci_cmd_mws_rx_deassert_offset, 7, 2},
    {0x70, &hf_bthci_cmd_mws_rx_deassert_jitter, 9, 2},
    {0x70, &hf_bthci_cmd_mws_tx_assert_offset, 11, 2},
    {0x70, &hf_bthci_cmd_mws_tx_assert_jitter, 13, 2},
    {0x70, &hf_bthci_cmd_mws_tx_deassert_offset, 15, 2},
    {0x70, &hf_bthci_cmd_mws_tx_deassert_jitter, 17, 2},
    {0x70, &hf_bthci_cmd_mws_pattern_assert_offset, 19, 2},
    {0x70, &hf_bthci_cmd_mws_pattern_assert_jitter, 21, 2},
    {0x70, &hf_bthci_cmd_mws_inactivity_duration_assert_offset, 23, 2},
    {0x70, &hf_bthci_cmd_mws_inactivity_duration_assert_jitter, 25, 2},
    {0x70, &hf_bthci_cmd_mws_scan_frequency_assert_offset, 27, 2},
    {0x70, &hf_bthci_cmd_mws_scan_frequency_assert_jitter, 29, 2},
    {0x70, &hf_bthci_cmd_mws_priority_assert_offset_request, 31, 2},
    /* Set MWS Transport Layer */
    {0x71, &hf_bthci_cmd_transport_layer, 3, 1},
    {0x71, &hf_bthci_cmd_to_mws_baud_rate, 4, 4},
    {0x71, &hf_bthci_cmd_from_mws_baud_rate, 8, 4},
    /* Set MWS Scan Frequency Table: a counted list */
    {0x72, &hf_bthci_cmd_num_scan_frequencies, 3, 1},
    /* Set MWS PATTERN Configuration: a counted list */
    {0x73, &hf_bthci_cmd_mws_pattern_index, 3, 1},
    {0x73, &hf_bthci_cmd_mws_pattern_num_intervals, 4, 1},
    /* Set Reserved LT_ADDR */
    {0x74, &hf_bthci_cmd_lt_addr, 3, 1},
    /* Delete Reserved LT_ADDR */
    {0x75, &hf_bthci_cmd_lt_addr, 3, 1},
    /* Set Connectionless Peripheral Broadcast Data: the data follows in code */
    {0x76, &hf_bthci_cmd_lt_addr, 3, 1},
    {0x76, &hf_bthci_cmd_fragment, 4, 1},
    {0x76, &hf_bthci_cmd_data_length, 5, 1},
    /* Write Synchronization Train Parameters */
    {0x78, &hf_bthci_cmd_interval_min, 3, 2, SLOTS_MSEC},
    {0x78, &hf_bthci_cmd_interval_max, 5, 2, SLOTS_MSEC},
    {0x78, &hf_bthci_cmd_sync_train_timeout, 7, 4},
    {0x78, &hf_bthci_cmd_sync_train_service_data, 11, 1},
    /* Write Secure Connections Host Support */
    {0x7A, &hf_bthci_cmd_secure_connections_host_support, 3, 1},
    /* Read Authenticated Payload Timeout */
    {0x7B, &hf_bthci_cmd_connection_handle, 3, 2},
    /* Write Authenticated Payload Timeout */
    {0x7C, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x7C, &hf_bthci_cmd_authenticated_payload_timeout, 5, 2, UNITS_10_MS},
    /* Write Extended Page Timeout */
    {0x7F, &hf_bthci_cmd_extended_page_timeout, 3, 2, SLOTS_MSEC},
    /* Write Extended Inquiry Length */
    {0x81, &hf_bthci_cmd_extended_inquiry_length, 3, 2, SLOTS_MSEC},
    /* Set Ecosystem Base Interval */
    {0x82, &hf_bthci_cmd_ecosystem_base_interval, 3, 2, UNITS_1_25_MS},
    /* Configure Data Path: the configuration follows in code */
    {0x83, &hf_bthci_cmd_data_path_direction, 3, 1},
    {0x83, &hf_bthci_cmd_data_path_id, 4, 1},
    {0x83, &hf_bthci_cmd_vendor_specific_config_length, 5, 1},
    /* Set Min Encryption Key Size */
    {0x84, &hf_bthci_cmd_min_encryption_key_size, 3, 1},
};

/* Informational parameters (OGF 4). */
static const cmd_param informational_parameters_params[] = {
    /* Read Local Extended Features */
    {0x04, &hf_bthci_cmd_page_number, 3, 1},
    /* Read Local Supported Codec Capabilities */
    {0x0E, &hf_bthci_cmd_coding_format, 3, 1},
    {0x0E, &hf_bthci_cmd_company_id, 4, 2},
    {0x0E, &hf_bthci_cmd_vendor_codec_id, 6, 2},
    {0x0E, &hf_bthci_cmd_logical_transport_type, 8, 1},
    {0x0E, &hf_bthci_cmd_direction, 9, 1},
    /* Read Local Supported Controller Delay: the configuration follows in code */
    {0x0F, &hf_bthci_cmd_coding_format, 3, 1},
    {0x0F, &hf_bthci_cmd_company_id, 4, 2},
    {0x0F, &hf_bthci_cmd_vendor_codec_id, 6, 2},
    {0x0F, &hf_bthci_cmd_logical_transport_type, 8, 1},
    {0x0F, &hf_bthci_cmd_direction, 9, 1},
    {0x0F, &hf_bthci_cmd_codec_configuration_length, 10, 1},
};

/* Status parameters (OGF 5). */
static const cmd_param status_parameters_params[] = {
    {0x01, &hf_bthci_cmd_connection_handle, 3, 2}, /* Read Failed Contact Counter */
    {0x02, &hf_bthci_cmd_connection_handle, 3, 2}, /* Reset Failed Contact Counter */
    {0x03, &hf_bthci_cmd_connection_handle, 3, 2}, /* Get Link Quality */
    {0x05, &hf_bthci_cmd_connection_handle, 3, 2}, /* Read RSSI */
    /* Read AFH Channel Map */
    {0x06, &hf_bthci_cmd_connection_handle, 3, 2},
    /* Read Clock */
    {0x07, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x07, &hf_bthci_cmd_which_clock, 5, 1},
    /* Read Encryption Key Size */
    {0x08, &hf_bthci_cmd_connection_handle, 3, 2},
    /* Read Local AMP ASSOC */
    {0x0A, &hf_bthci_cmd_physical_link_handle, 3, 1},
    {0x0A, &hf_bthci_cmd_length_so_far, 4, 2},
    {0x0A, &hf_bthci_cmd_amp_assoc_length, 6, 2},
    /* Write Remote AMP ASSOC: the fragment follows in code */
    {0x0B, &hf_bthci_cmd_physical_link_handle, 3, 1},
    {0x0B, &hf_bthci_cmd_length_so_far, 4, 2},
    {0x0B, &hf_bthci_cmd_remaining_length, 6, 2},
    {0x0B, &hf_bthci_cmd_amp_assoc_fragment, 8, -1},
    /* Set Triggered Clock Capture */
    {0x0D, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x0D, &hf_bthci_cmd_enable, 5, 1},
    {0x0D, &hf_bthci_cmd_which_clock, 6, 1},
    {0x0D, &hf_bthci_cmd_lpo_allowed, 7, 1},
    {0x0D, &hf_bthci_cmd_num_clock_captures_to_filter, 8, 1},
};

/* Testing commands (OGF 6). */
static const cmd_param testing_params[] = {
    {0x02, &hf_bthci_cmd_loopback_mode, 3, 1}, /* Write Loopback Mode */
    /* Write Simple Pairing Debug Mode */
    {0x04, &hf_bthci_cmd_simple_pairing_debug_mode, 3, 1},
    /* Enable AMP Receiver Reports */
    {0x07, &hf_bthci_cmd_enable, 3, 1},
    {0x07, &hf_bthci_cmd_amp_report_interval, 4, 1},
    /* AMP Test: parameters defined by the AMP */
    {0x09, &hf_bthci_cmd_amp_test_parameters, 3, -1},
    /* Write Secure Connections Test Mode */
    {0x0A, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x0A, &hf_bthci_cmd_dm1_acl_u_mode, 5, 1},
    {0x0A, &hf_bthci_cmd_esco_loopback_mode, 6, 1},
};

/* LE controller commands (OGF 8). */
static const cmd_param le_controller_params[] = {
    /* LE Set Event Mask */
    {0x01, le_event_mask_low_bits, 3, 4},
    {0x01, le_event_mask_high_bits, 7, 4},
    /* LE Set Random Address */
    {0x05, &hf_bthci_cmd_bd_addr, 3, 6, LE_RANDOM_ADDRESS},
    /* LE Set Advertising Parameters */
    {0x06, &hf_bthci_cmd_advertising_interval_min, 3, 2, UNITS_0_625_MS},
    {0x06, &hf_bthci_cmd_advertising_interval_max, 5, 2, UNITS_0_625_MS},
    {0x06, &hf_bthci_cmd_advertising_type, 7, 1},
    {0x06, &hf_bthci_cmd_own_address_type, 8, 1},
    {0x06, &hf_bthci_cmd_le_address_type, 9, 1},
    {0x06, &hf_bthci_cmd_bd_addr, 10, 6, LE_ADDRESS},
    {0x06, &hf_bthci_cmd_advertising_channel_map, 16, 1},
    {0x06, &hf_bthci_cmd_advertising_filter_policy, 17, 1},
    /* LE Set Advertising Data: the AD structures follow in code */
    {0x08, &hf_bthci_cmd_data_length, 3, 1},
    /* LE Set Scan Response Data: the AD structures follow in code */
    {0x09, &hf_bthci_cmd_data_length, 3, 1},
    /* LE Set Advertising Enable */
    {0x0A, &hf_bthci_cmd_enable, 3, 1},
    /* LE Set Scan Parameters */
    {0x0B, &hf_bthci_cmd_le_scan_type, 3, 1},
    {0x0B, &hf_bthci_cmd_le_scan_interval, 4, 2, UNITS_0_625_MS},
    {0x0B, &hf_bthci_cmd_le_scan_window, 6, 2, UNITS_0_625_MS},
    {0x0B, &hf_bthci_cmd_own_address_type, 8, 1},
    {0x0B, &hf_bthci_cmd_scanning_filter_policy, 9, 1},
    /* LE Set Scan Enable */
    {0x0C, &hf_bthci_cmd_enable, 3, 1},
    {0x0C, &hf_bthci_cmd_filter_duplicates, 4, 1},
    /* LE Create Connection */
    {0x0D, &hf_bthci_cmd_le_scan_interval, 3, 2, UNITS_0_625_MS},
    {0x0D, &hf_bthci_cmd_le_scan_window, 5, 2, UNITS_0_625_MS},
    {0x0D, &hf_bthci_cmd_initiator_filter_policy, 7, 1},
    {0x0D, &hf_bthci_cmd_le_address_type, 8, 1},
    {0x0D, &hf_bthci_cmd_bd_addr, 9, 6, LE_ADDRESS},
    {0x0D, &hf_bthci_cmd_own_address_type, 15, 1},
    {0x0D, &hf_bthci_cmd_le_conn_interval_min, 16, 2, UNITS_1_25_MS},
    {0x0D, &hf_bthci_cmd_le_conn_interval_max, 18, 2, UNITS_1_25_MS},
    {0x0D, &hf_bthci_cmd_max_latency, 20, 2},
    {0x0D, &hf_bthci_cmd_supervision_timeout, 22, 2, UNITS_10_MS},
    {0x0D, &hf_bthci_cmd_min_ce_length, 24, 2, UNITS_0_625_MS},
    {0x0D, &hf_bthci_cmd_max_ce_length, 26, 2, UNITS_0_625_MS},
    /* LE Add Device To Filter Accept List */
    {0x11, &hf_bthci_cmd_le_address_type, 3, 1},
    {0x11, &hf_bthci_cmd_bd_addr, 4, 6, LE_ADDRESS},
    /* LE Remove Device From Filter Accept List */
    {0x12, &hf_bthci_cmd_le_address_type, 3, 1},
    {0x12, &hf_bthci_cmd_bd_addr, 4, 6, LE_ADDRESS},
    /* LE Connection Update */
    {0x13, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x13, &hf_bthci_cmd_le_conn_interval_min, 5, 2, UNITS_1_25_MS},
    {0x13, &hf_bthci_cmd_le_conn_interval_max, 7, 2, UNITS_1_25_MS},
    {0x13, &hf_bthci_cmd_max_latency, 9, 2},
    {0x13, &hf_bthci_cmd_supervision_timeout, 11, 2, UNITS_10_MS},
    {0x13, &hf_bthci_cmd_min_ce_length, 13, 2, UNITS_0_625_MS},
    {0x13, &hf_bthci_cmd_max_ce_length, 15, 2, UNITS_0_625_MS},
    /* LE Set Host Channel Classification */
    {0x14, &hf_bthci_cmd_channel_map, 3, 5},
    /* LE Read Channel Map */
    {0x15, &hf_bthci_cmd_connection_handle, 3, 2},
    /* LE Read Remote Features */
    {0x16, &hf_bthci_cmd_connection_handle, 3, 2},
    /* LE Encrypt */
    {0x17, &hf_bthci_cmd_key, 3, 16},
    {0x17, &hf_bthci_cmd_plaintext_data, 19, 16},
    /* LE Enable Encryption */
    {0x19, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x19, &hf_bthci_cmd_random_number, 5, 8},
    {0x19, &hf_bthci_cmd_encrypted_diversifier, 13, 2},
    {0x19, &hf_bthci_cmd_long_term_key, 15, 16},
    /* LE Long Term Key Request Reply */
    {0x1A, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x1A, &hf_bthci_cmd_long_term_key, 5, 16},
    /* LE Long Term Key Request Negative Reply */
    {0x1B, &hf_bthci_cmd_connection_handle, 3, 2},
    /* LE Receiver Test [v1] */
    {0x1D, &hf_bthci_cmd_rx_channel, 3, 1},
    /* LE Transmitter Test [v1] */
    {0x1E, &hf_bthci_cmd_tx_channel, 3, 1},
    {0x1E, &hf_bthci_cmd_test_data_length, 4, 1},
    {0x1E, &hf_bthci_cmd_packet_payload, 5, 1},
    /* LE Remote Connection Parameter Request Reply */
    {0x20, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x20, &hf_bthci_cmd_le_conn_interval_min, 5, 2, UNITS_1_25_MS},
    {0x20, &hf_bthci_cmd_le_conn_interval_max, 7, 2, UNITS_1_25_MS},
    {0x20, &hf_bthci_cmd_max_latency, 9, 2},
    {0x20, &hf_bthci_cmd_supervision_timeout, 11, 2, UNITS_10_MS},
    {0x20, &hf_bthci_cmd_min_ce_length, 13, 2, UNITS_0_625_MS},
    {0x20, &hf_bthci_cmd_max_ce_length, 15, 2, UNITS_0_625_MS},
    /* LE Remote Connection Parameter Request Negative Reply */
    {0x21, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x21, &hf_bthci_cmd_reason, 5, 1},
    /* LE Set Data Length */
    {0x22, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x22, &hf_bthci_cmd_tx_octets, 5, 2},
    {0x22, &hf_bthci_cmd_tx_time, 7, 2},
    /* LE Write Suggested Default Data Length */
    {0x24, &hf_bthci_cmd_tx_octets, 3, 2},
    {0x24, &hf_bthci_cmd_tx_time, 5, 2},
    /* LE Generate DHKey [v1] */
    {0x26, &hf_bthci_cmd_remote_p256_public_key, 3, 64},
    /* LE Add Device To Resolving List */
    {0x27, &hf_bthci_cmd_le_address_type, 3, 1},
    {0x27, &hf_bthci_cmd_bd_addr, 4, 6, LE_ADDRESS},
    {0x27, &hf_bthci_cmd_peer_irk, 10, 16},
    {0x27, &hf_bthci_cmd_local_irk, 26, 16},
    /* LE Remove Device From Resolving List */
    {0x28, &hf_bthci_cmd_le_address_type, 3, 1},
    {0x28, &hf_bthci_cmd_bd_addr, 4, 6, LE_ADDRESS},
    /* LE Read Peer Resolvable Address */
    {0x2B, &hf_bthci_cmd_le_address_type, 3, 1},
    {0x2B, &hf_bthci_cmd_bd_addr, 4, 6, LE_ADDRESS},
    /* LE Read Local Resolvable Address */
    {0x2C, &hf_bthci_cmd_le_address_type, 3, 1},
    {0x2C, &hf_bthci_cmd_bd_addr, 4, 6, LE_ADDRESS},
    /* LE Set Address Resolution Enable */
    {0x2D, &hf_bthci_cmd_address_resolution_enable, 3, 1},
    /* LE Set Resolvable Private Address Timeout */
    {0x2E, &hf_bthci_cmd_rpa_timeout, 3, 2, SECONDS},
    /* LE Read PHY */
    {0x30, &hf_bthci_cmd_connection_handle, 3, 2},
    /* LE Set Default PHY */
    {0x31, &hf_bthci_cmd_all_phys, 3, 1},
    {0x31, &hf_bthci_cmd_all_phys_tx, 3, 1},
    {0x31, &hf_bthci_cmd_all_phys_rx, 3, 1},
    {0x31, &hf_bthci_cmd_tx_phys, 4, 1},
    {0x31, &hf_bthci_cmd_phy_le_1m, 4, 1},
    {0x31, &hf_bthci_cmd_phy_le_2m, 4, 1},
    {0x31, &hf_bthci_cmd_phy_le_coded, 4, 1},
    {0x31, &hf_bthci_cmd_rx_phys, 5, 1},
    {0x31, &hf_bthci_cmd_phy_le_1m, 5, 1},
    {0x31, &hf_bthci_cmd_phy_le_2m, 5, 1},
    {0x31, &hf_bthci_cmd_phy_le_coded, 5, 1},
    /* LE Set PHY */
    {0x32, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x32, &hf_bthci_cmd_all_phys, 5, 1},
    {0x32, &hf_bthci_cmd_all_phys_tx, 5, 1},
    {0x32, &hf_bthci_cmd_all_phys_rx, 5, 1},
    {0x32, &hf_bthci_cmd_tx_phys, 6, 1},
    {0x32, &hf_bthci_cmd_phy_le_1m, 6, 1},
    {0x32, &hf_bthci_cmd_phy_le_2m, 6, 1},
    {0x32, &hf_bthci_cmd_phy_le_coded, 6, 1},
    {0x32, &hf_bthci_cmd_rx_phys, 7, 1},
    {0x32, &hf_bthci_cmd_phy_le_1m, 7, 1},
    {0x32, &hf_bthci_cmd_phy_le_2m, 7, 1},
    {0x32, &hf_bthci_cmd_phy_le_coded, 7, 1},
    {0x32, &hf_bthci_cmd_phy_options, 8, 2},
    /* LE Receiver Test [v2] */
    {0x33, &hf_bthci_cmd_rx_channel, 3, 1},
    {0x33, &hf_bthci_cmd_phy, 4, 1},
    {0x33, &hf_bthci_cmd_modulation_index, 5, 1},
    /* LE Transmitter Test [v2] */
    {0x34, &hf_bthci_cmd_tx_channel, 3, 1},
    {0x34, &hf_bthci_cmd_test_data_length, 4, 1},
    {0x34, &hf_bthci_cmd_packet_payload, 5, 1},
    {0x34, &hf_bthci_cmd_phy, 6, 1},
    /* LE Set Advertising Set Random Address */
    {0x35, &hf_bthci_cmd_advertising_handle, 3, 1},
    {0x35, &hf_bthci_cmd_bd_addr, 4, 6, LE_RANDOM_ADDRESS},
    /* LE Set Extended Advertising Parameters [v1] */
    {0x36, &hf_bthci_cmd_advertising_handle, 3, 1},
    {0x36, advertising_event_properties, 4, 2},
    {0x36, &hf_bthci_cmd_primary_advertising_interval_min, 6, 3, UNITS_0_625_MS},
    {0x36, &hf_bthci_cmd_primary_advertising_interval_max, 9, 3, UNITS_0_625_MS},
    {0x36, &hf_bthci_cmd_advertising_channel_map, 12, 1},
    {0x36, &hf_bthci_cmd_own_address_type, 13, 1},
    {0x36, &hf_bthci_cmd_le_address_type, 14, 1},
    {0x36, &hf_bthci_cmd_bd_addr, 15, 6, LE_ADDRESS},
    {0x36, &hf_bthci_cmd_advertising_filter_policy, 21, 1},
    {0x36, &hf_bthci_cmd_tx_power, 22, 1, DBM},
    {0x36, &hf_bthci_cmd_primary_advertising_phy, 23, 1},
    {0x36, &hf_bthci_cmd_secondary_advertising_max_skip, 24, 1},
    {0x36, &hf_bthci_cmd_secondary_advertising_phy, 25, 1},
    {0x36, &hf_bthci_cmd_advertising_sid, 26, 1},
    {0x36, &hf_bthci_cmd_scan_request_notification_enable, 27, 1},
    /* LE Set Extended Advertising Data: the AD structures follow in code */
    {0x37, &hf_bthci_cmd_advertising_handle, 3, 1},
    {0x37, &hf_bthci_cmd_operation, 4, 1},
    {0x37, &hf_bthci_cmd_fragment_preference, 5, 1},
    {0x37, &hf_bthci_cmd_data_length, 6, 1},
    /* LE Set Extended Scan Response Data: the AD structures follow in code */
    {0x38, &hf_bthci_cmd_advertising_handle, 3, 1},
    {0x38, &hf_bthci_cmd_operation, 4, 1},
    {0x38, &hf_bthci_cmd_fragment_preference, 5, 1},
    {0x38, &hf_bthci_cmd_data_length, 6, 1},
    /* LE Set Extended Advertising Enable: the sets follow as a counted list */
    {0x39, &hf_bthci_cmd_enable, 3, 1},
    {0x39, &hf_bthci_cmd_num_sets, 4, 1},
    /* LE Remove Advertising Set */
    {0x3C, &hf_bthci_cmd_advertising_handle, 3, 1},
    /* LE Set Periodic Advertising Parameters [v1] */
    {0x3E, &hf_bthci_cmd_advertising_handle, 3, 1},
    {0x3E, &hf_bthci_cmd_periodic_advertising_interval_min, 4, 2, UNITS_1_25_MS},
    {0x3E, &hf_bthci_cmd_periodic_advertising_interval_max, 6, 2, UNITS_1_25_MS},
    {0x3E, &hf_bthci_cmd_periodic_advertising_properties, 8, 2},
    /* LE Set Periodic Advertising Data: the AD structures follow in code */
    {0x3F, &hf_bthci_cmd_advertising_handle, 3, 1},
    {0x3F, &hf_bthci_cmd_operation, 4, 1},
    {0x3F, &hf_bthci_cmd_data_length, 5, 1},
    /* LE Set Periodic Advertising Enable */
    {0x40, &hf_bthci_cmd_enable, 3, 1},
    {0x40, &hf_bthci_cmd_advertising_handle, 4, 1},
    /* LE Set Extended Scan Parameters: one parameter set per PHY follows in code */
    {0x41, &hf_bthci_cmd_own_address_type, 3, 1},
    {0x41, &hf_bthci_cmd_scanning_filter_policy, 4, 1},
    {0x41, &hf_bthci_cmd_scanning_phys, 5, 1},
    /* LE Set Extended Scan Enable */
    {0x42, &hf_bthci_cmd_enable, 3, 1},
    {0x42, &hf_bthci_cmd_filter_duplicates, 4, 1},
    {0x42, &hf_bthci_cmd_duration, 5, 2, UNITS_10_MS},
    {0x42, &hf_bthci_cmd_period, 7, 2, UNITS_1_28_S},
    /* LE Extended Create Connection [v1]: one parameter set per PHY follows in code */
    {0x43, &hf_bthci_cmd_initiator_filter_policy, 3, 1},
    {0x43, &hf_bthci_cmd_own_address_type, 4, 1},
    {0x43, &hf_bthci_cmd_le_address_type, 5, 1},
    {0x43, &hf_bthci_cmd_bd_addr, 6, 6, LE_ADDRESS},
    {0x43, &hf_bthci_cmd_initiating_phys, 12, 1},
    /* LE Periodic Advertising Create Sync */
    {0x44, &hf_bthci_cmd_sync_options, 3, 1},
    {0x44, &hf_bthci_cmd_advertising_sid, 4, 1},
    {0x44, &hf_bthci_cmd_le_address_type, 5, 1},
    {0x44, &hf_bthci_cmd_bd_addr, 6, 6, LE_ADDRESS},
    {0x44, &hf_bthci_cmd_skip, 12, 2},
    {0x44, &hf_bthci_cmd_sync_timeout, 14, 2, UNITS_10_MS},
    {0x44, &hf_bthci_cmd_sync_cte_type, 16, 1},
    /* LE Periodic Advertising Terminate Sync */
    {0x46, &hf_bthci_cmd_sync_handle, 3, 2},
    /* LE Add Device To Periodic Advertiser List */
    {0x47, &hf_bthci_cmd_le_address_type, 3, 1},
    {0x47, &hf_bthci_cmd_bd_addr, 4, 6, LE_ADDRESS},
    {0x47, &hf_bthci_cmd_advertising_sid, 10, 1},
    /* LE Remove Device From Periodic Advertiser List */
    {0x48, &hf_bthci_cmd_le_address_type, 3, 1},
    {0x48, &hf_bthci_cmd_bd_addr, 4, 6, LE_ADDRESS},
    {0x48, &hf_bthci_cmd_advertising_sid, 10, 1},
    /* LE Write RF Path Compensation */
    {0x4D, &hf_bthci_cmd_rf_tx_path_compensation, 3, 2},
    {0x4D, &hf_bthci_cmd_rf_rx_path_compensation, 5, 2},
    /* LE Set Privacy Mode */
    {0x4E, &hf_bthci_cmd_le_address_type, 3, 1},
    {0x4E, &hf_bthci_cmd_bd_addr, 4, 6, LE_ADDRESS},
    {0x4E, &hf_bthci_cmd_privacy_mode, 10, 1},
    /* LE Receiver Test [v3]: the antenna IDs follow as a counted list */
    {0x4F, &hf_bthci_cmd_rx_channel, 3, 1},
    {0x4F, &hf_bthci_cmd_phy, 4, 1},
    {0x4F, &hf_bthci_cmd_modulation_index, 5, 1},
    {0x4F, &hf_bthci_cmd_cte_length, 6, 1},
    {0x4F, &hf_bthci_cmd_cte_type, 7, 1},
    {0x4F, &hf_bthci_cmd_slot_durations, 8, 1},
    {0x4F, &hf_bthci_cmd_switching_pattern_length, 9, 1},
    /* LE Transmitter Test [v3]: the antenna IDs follow as a counted list */
    {0x50, &hf_bthci_cmd_tx_channel, 3, 1},
    {0x50, &hf_bthci_cmd_test_data_length, 4, 1},
    {0x50, &hf_bthci_cmd_packet_payload, 5, 1},
    {0x50, &hf_bthci_cmd_phy, 6, 1},
    {0x50, &hf_bthci_cmd_cte_length, 7, 1},
    {0x50, &hf_bthci_cmd_cte_type, 8, 1},
    {0x50, &hf_bthci_cmd_switching_pattern_length, 9, 1},
    /* LE Set Connectionless CTE Transmit Parameters: the antenna IDs follow as a counted list */
    {0x51, &hf_bthci_cmd_advertising_handle, 3, 1},
    {0x51, &hf_bthci_cmd_cte_length, 4, 1},
    {0x51, &hf_bthci_cmd_cte_type, 5, 1},
    {0x51, &hf_bthci_cmd_cte_count, 6, 1},
    {0x51, &hf_bthci_cmd_switching_pattern_length, 7, 1},
    /* LE Set Connectionless CTE Transmit Enable */
    {0x52, &hf_bthci_cmd_advertising_handle, 3, 1},
    {0x52, &hf_bthci_cmd_enable, 4, 1},
    /* LE Set Connectionless IQ Sampling Enable: the antenna IDs follow as a counted list */
    {0x53, &hf_bthci_cmd_sync_handle, 3, 2},
    {0x53, &hf_bthci_cmd_enable, 5, 1},
    {0x53, &hf_bthci_cmd_slot_durations, 6, 1},
    {0x53, &hf_bthci_cmd_max_sampled_ctes, 7, 1},
    {0x53, &hf_bthci_cmd_switching_pattern_length, 8, 1},
    /* LE Set Connection CTE Receive Parameters: the antenna IDs follow as a counted list */
    {0x54, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x54, &hf_bthci_cmd_enable, 5, 1},
    {0x54, &hf_bthci_cmd_slot_durations, 6, 1},
    {0x54, &hf_bthci_cmd_switching_pattern_length, 7, 1},
    /* LE Set Connection CTE Transmit Parameters: the antenna IDs follow as a counted list */
    {0x55, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x55, &hf_bthci_cmd_cte_types, 5, 1},
    {0x55, &hf_bthci_cmd_switching_pattern_length, 6, 1},
    /* LE Connection CTE Request Enable */
    {0x56, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x56, &hf_bthci_cmd_enable, 5, 1},
    {0x56, &hf_bthci_cmd_cte_request_interval, 6, 2},
    {0x56, &hf_bthci_cmd_requested_cte_length, 8, 1},
    {0x56, &hf_bthci_cmd_cte_type, 9, 1},
    /* LE Connection CTE Response Enable */
    {0x57, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x57, &hf_bthci_cmd_enable, 5, 1},
    /* LE Set Periodic Advertising Receive Enable */
    {0x59, &hf_bthci_cmd_sync_handle, 3, 2},
    {0x59, &hf_bthci_cmd_enable, 5, 1},
    /* LE Periodic Advertising Sync Transfer */
    {0x5A, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x5A, &hf_bthci_cmd_service_data, 5, 2},
    {0x5A, &hf_bthci_cmd_sync_handle, 7, 2},
    /* LE Periodic Advertising Set Info Transfer */
    {0x5B, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x5B, &hf_bthci_cmd_service_data, 5, 2},
    {0x5B, &hf_bthci_cmd_advertising_handle, 7, 1},
    /* LE Set Periodic Advertising Sync Transfer Parameters */
    {0x5C, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x5C, &hf_bthci_cmd_mode, 5, 1},
    {0x5C, &hf_bthci_cmd_skip, 6, 2},
    {0x5C, &hf_bthci_cmd_sync_timeout, 8, 2, UNITS_10_MS},
    {0x5C, &hf_bthci_cmd_sync_cte_type, 10, 1},
    /* LE Set Default Periodic Advertising Sync Transfer Parameters */
    {0x5D, &hf_bthci_cmd_mode, 3, 1},
    {0x5D, &hf_bthci_cmd_skip, 4, 2},
    {0x5D, &hf_bthci_cmd_sync_timeout, 6, 2, UNITS_10_MS},
    {0x5D, &hf_bthci_cmd_sync_cte_type, 8, 1},
    /* LE Generate DHKey [v2] */
    {0x5E, &hf_bthci_cmd_remote_p256_public_key, 3, 64},
    {0x5E, &hf_bthci_cmd_key_type, 67, 1},
    /* LE Modify Sleep Clock Accuracy */
    {0x5F, &hf_bthci_cmd_action, 3, 1},
    /* LE Read ISO TX Sync */
    {0x61, &hf_bthci_cmd_connection_handle, 3, 2},
    /* LE Set CIG Parameters: the CIS follow as a counted list */
    {0x62, &hf_bthci_cmd_cig_id, 3, 1},
    {0x62, &hf_bthci_cmd_sdu_interval_c_to_p, 4, 3, MICROSECONDS},
    {0x62, &hf_bthci_cmd_sdu_interval_p_to_c, 7, 3, MICROSECONDS},
    {0x62, &hf_bthci_cmd_worst_case_sca, 10, 1},
    {0x62, &hf_bthci_cmd_packing, 11, 1},
    {0x62, &hf_bthci_cmd_framing, 12, 1},
    {0x62, &hf_bthci_cmd_max_transport_latency_c_to_p, 13, 2, MILLISECONDS},
    {0x62, &hf_bthci_cmd_max_transport_latency_p_to_c, 15, 2, MILLISECONDS},
    {0x62, &hf_bthci_cmd_cis_count, 17, 1},
    /* LE Set CIG Parameters Test: the CIS follow as a counted list */
    {0x63, &hf_bthci_cmd_cig_id, 3, 1},
    {0x63, &hf_bthci_cmd_sdu_interval_c_to_p, 4, 3, MICROSECONDS},
    {0x63, &hf_bthci_cmd_sdu_interval_p_to_c, 7, 3, MICROSECONDS},
    {0x63, &hf_bthci_cmd_ft_c_to_p, 10, 1},
    {0x63, &hf_bthci_cmd_ft_p_to_c, 11, 1},
    {0x63, &hf_bthci_cmd_iso_interval, 12, 2, UNITS_1_25_MS},
    {0x63, &hf_bthci_cmd_worst_case_sca, 14, 1},
    {0x63, &hf_bthci_cmd_packing, 15, 1},
    {0x63, &hf_bthci_cmd_framing, 16, 1},
    {0x63, &hf_bthci_cmd_cis_count, 17, 1},
    /* LE Create CIS: the CIS follow as a counted list */
    {0x64, &hf_bthci_cmd_cis_count, 3, 1},
    /* LE Remove CIG */
    {0x65, &hf_bthci_cmd_cig_id, 3, 1},
    /* LE Accept CIS Request */
    {0x66, &hf_bthci_cmd_connection_handle, 3, 2},
    /* LE Reject CIS Request */
    {0x67, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x67, &hf_bthci_cmd_reason, 5, 1},
    /* LE Create BIG */
    {0x68, &hf_bthci_cmd_big_handle, 3, 1},
    {0x68, &hf_bthci_cmd_advertising_handle, 4, 1},
    {0x68, &hf_bthci_cmd_num_bis, 5, 1},
    {0x68, &hf_bthci_cmd_sdu_interval, 6, 3, MICROSECONDS},
    {0x68, &hf_bthci_cmd_max_sdu, 9, 2},
    {0x68, &hf_bthci_cmd_max_transport_latency, 11, 2, MILLISECONDS},
    {0x68, &hf_bthci_cmd_rtn, 13, 1},
    {0x68, &hf_bthci_cmd_phy, 14, 1},
    {0x68, &hf_bthci_cmd_packing, 15, 1},
    {0x68, &hf_bthci_cmd_framing, 16, 1},
    {0x68, &hf_bthci_cmd_encryption, 17, 1},
    {0x68, &hf_bthci_cmd_broadcast_code, 18, 16},
    /* LE Create BIG Test */
    {0x69, &hf_bthci_cmd_big_handle, 3, 1},
    {0x69, &hf_bthci_cmd_advertising_handle, 4, 1},
    {0x69, &hf_bthci_cmd_num_bis, 5, 1},
    {0x69, &hf_bthci_cmd_sdu_interval, 6, 3, MICROSECONDS},
    {0x69, &hf_bthci_cmd_iso_interval, 9, 2, UNITS_1_25_MS},
    {0x69, &hf_bthci_cmd_nse, 11, 1},
    {0x69, &hf_bthci_cmd_max_sdu, 12, 2},
    {0x69, &hf_bthci_cmd_max_pdu, 14, 2},
    {0x69, &hf_bthci_cmd_phy, 16, 1},
    {0x69, &hf_bthci_cmd_packing, 17, 1},
    {0x69, &hf_bthci_cmd_framing, 18, 1},
    {0x69, &hf_bthci_cmd_bn, 19, 1},
    {0x69, &hf_bthci_cmd_irc, 20, 1},
    {0x69, &hf_bthci_cmd_pto, 21, 1},
    {0x69, &hf_bthci_cmd_encryption, 22, 1},
    {0x69, &hf_bthci_cmd_broadcast_code, 23, 16},
    /* LE Terminate BIG */
    {0x6A, &hf_bthci_cmd_big_handle, 3, 1},
    {0x6A, &hf_bthci_cmd_reason, 4, 1},
    /* LE BIG Create Sync: the BIS indices follow as a counted list */
    {0x6B, &hf_bthci_cmd_big_handle, 3, 1},
    {0x6B, &hf_bthci_cmd_sync_handle, 4, 2},
    {0x6B, &hf_bthci_cmd_encryption, 6, 1},
    {0x6B, &hf_bthci_cmd_broadcast_code, 7, 16},
    {0x6B, &hf_bthci_cmd_mse, 23, 1},
    {0x6B, &hf_bthci_cmd_big_sync_timeout, 24, 2, UNITS_10_MS},
    {0x6B, &hf_bthci_cmd_num_bis, 26, 1},
    /* LE BIG Terminate Sync */
    {0x6C, &hf_bthci_cmd_big_handle, 3, 1},
    /* LE Request Peer SCA */
    {0x6D, &hf_bthci_cmd_connection_handle, 3, 2},
    /* LE Setup ISO Data Path: the configuration follows in code */
    {0x6E, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x6E, &hf_bthci_cmd_data_path_direction, 5, 1},
    {0x6E, &hf_bthci_cmd_data_path_id, 6, 1},
    {0x6E, &hf_bthci_cmd_coding_format, 7, 1},
    {0x6E, &hf_bthci_cmd_company_id, 8, 2},
    {0x6E, &hf_bthci_cmd_vendor_codec_id, 10, 2},
    {0x6E, &hf_bthci_cmd_controller_delay, 12, 3},
    {0x6E, &hf_bthci_cmd_codec_configuration_length, 15, 1},
    /* LE Remove ISO Data Path */
    {0x6F, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x6F, &hf_bthci_cmd_data_path_directions, 5, 1},
    /* LE ISO Transmit Test */
    {0x70, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x70, &hf_bthci_cmd_iso_payload_type, 5, 1},
    /* LE ISO Receive Test */
    {0x71, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x71, &hf_bthci_cmd_iso_payload_type, 5, 1},
    /* LE ISO Read Test Counters */
    {0x72, &hf_bthci_cmd_connection_handle, 3, 2},
    /* LE ISO Test End */
    {0x73, &hf_bthci_cmd_connection_handle, 3, 2},
    /* LE Set Host Feature */
    {0x74, &hf_bthci_cmd_bit_number, 3, 1},
    {0x74, &hf_bthci_cmd_bit_value, 4, 1},
    /* LE Read ISO Link Quality */
    {0x75, &hf_bthci_cmd_connection_handle, 3, 2},
    /* LE Enhanced Read Transmit Power Level */
    {0x76, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x76, &hf_bthci_cmd_phy, 5, 1},
    /* LE Read Remote Transmit Power Level */
    {0x77, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x77, &hf_bthci_cmd_phy, 5, 1},
    /* LE Set Path Loss Reporting Parameters */
    {0x78, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x78, &hf_bthci_cmd_high_threshold, 5, 1},
    {0x78, &hf_bthci_cmd_high_hysteresis, 6, 1},
    {0x78, &hf_bthci_cmd_low_threshold, 7, 1},
    {0x78, &hf_bthci_cmd_low_hysteresis, 8, 1},
    {0x78, &hf_bthci_cmd_min_time_spent, 9, 2},
    /* LE Set Path Loss Reporting Enable */
    {0x79, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x79, &hf_bthci_cmd_enable, 5, 1},
    /* LE Set Transmit Power Reporting Enable */
    {0x7A, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x7A, &hf_bthci_cmd_local_enable, 5, 1},
    {0x7A, &hf_bthci_cmd_remote_enable, 6, 1},
    /* LE Transmitter Test [v4]: the antenna IDs and the TX power level follow in code */
    {0x7B, &hf_bthci_cmd_tx_channel, 3, 1},
    {0x7B, &hf_bthci_cmd_test_data_length, 4, 1},
    {0x7B, &hf_bthci_cmd_packet_payload, 5, 1},
    {0x7B, &hf_bthci_cmd_phy, 6, 1},
    {0x7B, &hf_bthci_cmd_cte_length, 7, 1},
    {0x7B, &hf_bthci_cmd_cte_type, 8, 1},
    {0x7B, &hf_bthci_cmd_switching_pattern_length, 9, 1},
    /* LE Set Data Related Address Changes */
    {0x7C, &hf_bthci_cmd_advertising_handle, 3, 1},
    {0x7C, &hf_bthci_cmd_change_reasons, 4, 1},
    /* LE Set Default Subrate */
    {0x7D, &hf_bthci_cmd_subrate_min, 3, 2},
    {0x7D, &hf_bthci_cmd_subrate_max, 5, 2},
    {0x7D, &hf_bthci_cmd_max_latency, 7, 2},
    {0x7D, &hf_bthci_cmd_continuation_number, 9, 2},
    {0x7D, &hf_bthci_cmd_supervision_timeout, 11, 2, UNITS_10_MS},
    /* LE Subrate Request */
    {0x7E, &hf_bthci_cmd_connection_handle, 3, 2},
    {0x7E, &hf_bthci_cmd_subrate_min, 5, 2},
    {0x7E, &hf_bthci_cmd_subrate_max, 7, 2},
    {0x7E, &hf_bthci_cmd_max_latency, 9, 2},
    {0x7E, &hf_bthci_cmd_continuation_number, 11, 2},
    {0x7E, &hf_bthci_cmd_supervision_timeout, 13, 2, UNITS_10_MS},
    /* LE Set Extended Advertising Parameters [v2] */
    {0x7F, &hf_bthci_cmd_advertising_handle, 3, 1},
    {0x7F, advertising_event_properties, 4, 2},
    {0x7F, &hf_bthci_cmd_primary_advertising_interval_min, 6, 3, UNITS_0_625_MS},
    {0x7F, &hf_bthci_cmd_primary_advertising_interval_max, 9, 3, UNITS_0_625_MS},
    {0x7F, &hf_bthci_cmd_advertising_channel_map, 12, 1},
    {0x7F, &hf_bthci_cmd_own_address_type, 13, 1},
    {0x7F, &hf_bthci_cmd_le_address_type, 14, 1},
    {0x7F, &hf_bthci_cmd_bd_addr, 15, 6, LE_ADDRESS},
    {0x7F, &hf_bthci_cmd_advertising_filter_policy, 21, 1},
    {0x7F, &hf_bthci_cmd_tx_power, 22, 1, DBM},
    {0x7F, &hf_bthci_cmd_primary_advertising_phy, 23, 1},
    {0x7F, &hf_bthci_cmd_secondary_advertising_max_skip, 24, 1},
    {0x7F, &hf_bthci_cmd_secondary_advertising_phy, 25, 1},
    {0x7F, &hf_bthci_cmd_advertising_sid, 26, 1},
    {0x7F, &hf_bthci_cmd_scan_request_notification_enable, 27, 1},
    {0x7F, &hf_bthci_cmd_primary_advertising_phy_options, 28, 1},
    {0x7F, &hf_bthci_cmd_secondary_advertising_phy_options, 29, 1},
    /* LE Set Periodic Advertising Subevent Data: the subevents follow in code */
    {0x82, &hf_bthci_cmd_advertising_handle, 3, 1},
    {0x82, &hf_bthci_cmd_num_subevents, 4, 1},
    /* LE Set Periodic Advertising Response Data: the data follows in code */
    {0x83, &hf_bthci_cmd_sync_handle, 3, 2},
    {0x83, &hf_bthci_cmd_request_event, 5, 2},
    {0x83, &hf_bthci_cmd_request_subevent, 7, 1},
    {0x83, &hf_bthci_cmd_response_subevent, 8, 1},
    {0x83, &hf_bthci_cmd_response_slot, 9, 1},
    {0x83, &hf_bthci_cmd_data_length, 10, 1},
    /* LE Set Periodic Sync Subevent: the subevents follow as a counted list */
    {0x84, &hf_bthci_cmd_sync_handle, 3, 2},
    {0x84, &hf_bthci_cmd_periodic_advertising_properties, 5, 2},
    {0x84, &hf_bthci_cmd_num_subevents, 7, 1},
    /* LE Extended Create Connection [v2]: one parameter set per PHY follows in code */
    {0x85, &hf_bthci_cmd_advertising_handle, 3, 1},
    {0x85, &hf_bthci_cmd_subevent, 4, 1},
    {0x85, &hf_bthci_cmd_initiator_filter_policy, 5, 1},
    {0x85, &hf_bthci_cmd_own_address_type, 6, 1},
    {0x85, &hf_bthci_cmd_le_address_type, 7, 1},
    {0x85, &hf_bthci_cmd_bd_addr, 8, 6, LE_ADDRESS},
    {0x85, &hf_bthci_cmd_initiating_phys, 14, 1},
    /* LE Set Periodic Advertising Parameters [v2] */
    {0x86, &hf_bthci_cmd_advertising_handle, 3, 1},
    {0x86, &hf_bthci_cmd_periodic_advertising_interval_min, 4, 2, UNITS_1_25_MS},
    {0x86, &hf_bthci_cmd_periodic_advertising_interval_max, 6, 2, UNITS_1_25_MS},
    {0x86, &hf_bthci_cmd_periodic_advertising_properties, 8, 2},
    {0x86, &hf_bthci_cmd_num_subevents, 10, 1},
    {0x86, &hf_bthci_cmd_subevent_interval, 11, 1, UNITS_1_25_MS},
    {0x86, &hf_bthci_cmd_response_slot_delay, 12, 1, UNITS_1_25_MS},
    {0x86, &hf_bthci_cmd_response_slot_spacing, 13, 1, UNITS_0_125_MS},
    {0x86, &hf_bthci_cmd_num_response_slots, 14, 1},
};

/*
 * Counted lists: a count byte (added by its command's row) at `count_offset`,
 * then that many entries right after it with no gap.  Item offsets count
 * from the entry's first byte.
 */
struct list_item {
    const int *field;
    gint offset;
    gint length;
    param_text text = NO_TEXT;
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
static const list_item external_frame_period_entry[] = {
    {&hf_bthci_cmd_period_duration, 0, 2},
    {&hf_bthci_cmd_period_type, 2, 1},
};
static const list_item scan_frequency_entry[] = {
    {&hf_bthci_cmd_scan_frequency_low, 0, 2},
    {&hf_bthci_cmd_scan_frequency_high, 2, 2},
};
static const list_item mws_pattern_interval_entry[] = {
    {&hf_bthci_cmd_mws_pattern_interval_duration, 0, 2},
    {&hf_bthci_cmd_mws_pattern_interval_type, 2, 1},
};
static const list_item advertising_set_entry[] = {
    {&hf_bthci_cmd_advertising_handle, 0, 1},
    {&hf_bthci_cmd_duration, 1, 2, UNITS_10_MS},
    {&hf_bthci_cmd_max_extended_advertising_events, 3, 1},
};
static const list_item antenna_id_entry[] = {
    {&hf_bthci_cmd_antenna_id, 0, 1},
};
static const list_item cis_entry[] = {
    {&hf_bthci_cmd_cis_id, 0, 1},
    {&hf_bthci_cmd_max_sdu_c_to_p, 1, 2},
    {&hf_bthci_cmd_max_sdu_p_to_c, 3, 2},
    {&hf_bthci_cmd_phy_c_to_p, 5, 1},
    {&hf_bthci_cmd_phy_p_to_c, 6, 1},
    {&hf_bthci_cmd_rtn_c_to_p, 7, 1},
    {&hf_bthci_cmd_rtn_p_to_c, 8, 1},
};
static const list_item cis_test_entry[] = {
    {&hf_bthci_cmd_cis_id, 0, 1},
    {&hf_bthci_cmd_nse, 1, 1},
    {&hf_bthci_cmd_max_sdu_c_to_p, 2, 2},
    {&hf_bthci_cmd_max_sdu_p_to_c, 4, 2},
    {&hf_bthci_cmd_max_pdu_c_to_p, 6, 2},
    {&hf_bthci_cmd_max_pdu_p_to_c, 8, 2},
    {&hf_bthci_cmd_phy_c_to_p, 10, 1},
    {&hf_bthci_cmd_phy_p_to_c, 11, 1},
    {&hf_bthci_cmd_bn_c_to_p, 12, 1},
    {&hf_bthci_cmd_bn_p_to_c, 13, 1},
};
static const list_item create_cis_entry[] = {
    {&hf_bthci_cmd_cis_connection_handle, 0, 2},
    {&hf_bthci_cmd_acl_connection_handle, 2, 2},
};
static const list_item bis_entry[] = {
    {&hf_bthci_cmd_bis, 0, 1},
};
static const list_item subevent_entry[] = {
    {&hf_bthci_cmd_subevent, 0, 1},
};
/* The items of an extended flow specification (not a list: one parameter). */
static const list_item extended_flow_spec_items[] = {
    {&hf_bthci_cmd_flow_spec_identifier, 0, 1},
    {&hf_bthci_cmd_flow_spec_service_type, 1, 1},
    {&hf_bthci_cmd_max_sdu_size, 2, 2},
    {&hf_bthci_cmd_sdu_inter_arrival_time, 4, 4},
    {&hf_bthci_cmd_access_latency, 8, 4},
    {&hf_bthci_cmd_flow_spec_flush_timeout, 12, 4},
};

struct counted_list {
    guint16 ocf;
    gint count_offset;
    gint entry_size;
    std::span<const list_item> items;
};

static const counted_list host_controller_baseband_lists[] = {
    {0x11, 3, 22, stored_link_key_entry},      /* Write Stored Link Key */
    {0x35, 3, 4, completed_packets_entry},     /* Host Number of Completed Packets */
    {0x3A, 3, 3, iac_lap_entry},               /* Write Current IAC LAP */
    {0x6F, 9, 3, external_frame_period_entry}, /* Set External Frame Configuration */
    {0x72, 3, 4, scan_frequency_entry},        /* Set MWS Scan Frequency Table */
    {0x73, 4, 3, mws_pattern_interval_entry},  /* Set MWS PATTERN Configuration */
};

static const counted_list le_controller_lists[] = {
    {0x39, 4, 4, advertising_set_entry}, /* LE Set Extended Advertising Enable */
    {0x4F, 9, 1, antenna_id_entry},      /* LE Receiver Test [v3] */
    {0x50, 9, 1, antenna_id_entry},      /* LE Transmitter Test [v3] */
    {0x51, 7, 1, antenna_id_entry},      /* LE Set Connectionless CTE Transmit Parameters */
    {0x53, 8, 1, antenna_id_entry},      /* LE Set Connectionless IQ Sampling Enable */
    {0x54, 7, 1, antenna_id_entry},      /* LE Set Connection CTE Receive Parameters */
    {0x55, 6, 1, antenna_id_entry},      /* LE Set Connection CTE Transmit Parameters */
    {0x62, 17, 9, cis_entry},            /* LE Set CIG Parameters */
    {0x63, 17, 14, cis_test_entry},      /* LE Set CIG Parameters Test */
    {0x64, 3, 4, create_cis_entry},      /* LE Create CIS */
    {0x6B, 26, 1, bis_entry},            /* LE BIG Create Sync */
    {0x7B, 9, 1, antenna_id_entry},      /* LE Transmitter Test [v4], its TX power level after the list */
    {0x84, 7, 1, subevent_entry},        /* LE Set Periodic Sync Subevent */
};

/*
 * Variable parts: as many bytes as the length byte at `length_offset` (added
 * by its command's row) says, from `data_offset`; shown as one item of
 * `field`, or as AD structures when `field` is null.
 */
struct sized_data {
    guint16 ocf;
    gint length_offset;
    gint data_offset;
    const int *field;
};

static const sized_data link_control_data[] = {
    {0x35, 4, 6, &hf_bthci_cmd_dedicated_amp_key}, /* Create Physical Link */
    {0x36, 4, 6, &hf_bthci_cmd_dedicated_amp_key}, /* Accept Physical Link */
};
static const sized_data host_controller_baseband_data[] = {
    {0x76, 5, 6, &hf_bthci_cmd_data},                   /* Set Connectionless Peripheral Broadcast Data */
    {0x83, 5, 6, &hf_bthci_cmd_vendor_specific_config}, /* Configure Data Path */
};
static const sized_data informational_parameters_data[] = {
    {0x0F, 10, 11, &hf_bthci_cmd_codec_configuration}, /* Read Local Supported Controller Delay */
};
static const sized_data le_controller_data[] = {
    {0x08, 3, 4, nullptr},                              /* LE Set Advertising Data */
    {0x09, 3, 4, nullptr},                              /* LE Set Scan Response Data */
    {0x37, 6, 7, nullptr},                              /* LE Set Extended Advertising Data */
    {0x38, 6, 7, nullptr},                              /* LE Set Extended Scan Response Data */
    {0x3F, 5, 6, nullptr},                              /* LE Set Periodic Advertising Data */
    {0x6E, 15, 16, &hf_bthci_cmd_codec_configuration},  /* LE Setup ISO Data Path */
    {0x83, 10, 11, &hf_bthci_cmd_data},                 /* LE Set Periodic Advertising Response Data */
};

/* The counted lists and variable parts of one group. */
struct group_parts {
    std::span<const counted_list> lists;
    std::span<const sized_data> data;
};

/*
 * One parameter set per PHY: a PHY bit field (added by its command's row) at
 * `phys_offset`, then one set of `set_size` bytes for each bit set among
 * bits 0 to 2 (LE 1M, LE 2M, LE Coded), in bit order.
 */
struct per_phy_sets {
    guint16 ocf;
    gint phys_offset;
    gint set_size;
    std::span<const list_item> items;
};

static const list_item scan_phy_set[] = {
    {&hf_bthci_cmd_le_scan_type, 0, 1},
    {&hf_bthci_cmd_le_scan_interval, 1, 2, UNITS_0_625_MS},
    {&hf_bthci_cmd_le_scan_window, 3, 2, UNITS_0_625_MS},
};
static const list_item initiating_phy_set[] = {
    {&hf_bthci_cmd_le_scan_interval, 0, 2, UNITS_0_625_MS},
    {&hf_bthci_cmd_le_scan_window, 2, 2, UNITS_0_625_MS},
    {&hf_bthci_cmd_le_conn_interval_min, 4, 2, UNITS_1_25_MS},
    {&hf_bthci_cmd_le_conn_interval_max, 6, 2, UNITS_1_25_MS},
    {&hf_bthci_cmd_max_latency, 8, 2},
    {&hf_bthci_cmd_supervision_timeout, 10, 2, UNITS_10_MS},
    {&hf_bthci_cmd_min_ce_length, 12, 2, UNITS_0_625_MS},
    {&hf_bthci_cmd_max_ce_length, 14, 2, UNITS_0_625_MS},
};

static const per_phy_sets le_phy_sets[] = {
    {0x41, 5, 5, scan_phy_set},        /* LE Set Extended Scan Parameters */
    {0x43, 12, 16, initiating_phy_set}, /* LE Extended Create Connection [v1] */
    {0x85, 14, 16, initiating_phy_set}, /* LE Extended Create Connection [v2] */
};

static const char *const phy_set_names[] = {"LE 1M PHY", "LE 2M PHY", "LE Coded PHY"};

/* Set Event Filter: the items that follow a filter type and condition type. */
struct event_filter_param {
    guint8 filter_type;
    guint8 condition_type;
    const int *field;
    gint offset;
    gint length;
    param_text text = NO_TEXT;
};

static const event_filter_param event_filter_params[] = {
    /* Inquiry Result */
    {1, 1, &hf_bthci_cmd_class_of_device, 5, 3, CLASS_OF_DEVICE},
    {1, 1, &hf_bthci_cmd_class_of_device_mask, 8, 3},
    {1, 2, &hf_bthci_cmd_bd_addr, 5, 6},
    /* Connection Setup */
    {2, 0, &hf_bthci_cmd_auto_acc_flag, 5, 1},
    {2, 1, &hf_bthci_cmd_class_of_device, 5, 3, CLASS_OF_DEVICE},
    {2, 1, &hf_bthci_cmd_class_of_device_mask, 8, 3},
    {2, 1, &hf_bthci_cmd_auto_acc_flag, 11, 1},
    {2, 2, &hf_bthci_cmd_bd_addr, 5, 6},
    {2, 2, &hf_bthci_cmd_auto_acc_flag, 11, 1},
};

/* ---- decoding ---- */

/* The little-endian value of the one to four bytes at `offset`. */
static guint32 param_value(tvbuff_t *tvb, gint offset, gint length)
{
    switch (length) {
    case 1:
        return tvb_get_guint8(tvb, offset);
    case 3:
        return tvb_get_letoh24(tvb, offset);
    case 4:
        return tvb_get_letohl(tvb, offset);
    default:
        return tvb_get_letohs(tvb, offset);
    }
}

/*
 * Appends the computed text of the parameter of `length` bytes at `offset`;
 * the value is read with or without a tree, the text only made with one.
 */
static void append_param_text(proto_item *item, tvbuff_t *tvb, gint offset, gint length, param_text text)
{
    if (text == NO_TEXT)
        return;

    switch (text) {
    case LE_ADDRESS:
        bthci_append_le_address_kind(item, tvb, offset, tvb_get_guint8(tvb, offset - 1));
        return;
    case LE_RANDOM_ADDRESS:
        bthci_append_le_address_kind(item, tvb, offset, 0x01);
        return;
    default:
        break;
    }

    guint32 value = param_value(tvb, offset, length);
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
    case UNITS_0_125_MS:
        proto_item_append_text(item, " (%g ms)", value * 0.125);
        return;
    case UNITS_0_625_MS:
        proto_item_append_text(item, " (%g ms)", value * 0.625);
        return;
    case UNITS_1_25_MS:
        proto_item_append_text(item, " (%g ms)", value * 1.25);
        return;
    case UNITS_10_MS:
        proto_item_append_text(item, " (%g ms)", value * 10.0);
        return;
    case UNITS_1_28_S:
        proto_item_append_text(item, " (%g s)", value * 1.28);
        return;
    case MICROSECONDS:
        proto_item_append_text(item, " us");
        return;
    case MILLISECONDS:
        proto_item_append_text(item, " ms");
        return;
    case SECONDS:
        proto_item_append_text(item, " s");
        return;
    case DBM:
        proto_item_append_text(item, " dBm");
        return;
    case SLOTS_MSEC:
    case NO_TEXT:
    case LE_ADDRESS:
    case LE_RANDOM_ADDRESS:
    case CLASS_OF_DEVICE:
    case EXTENDED_FLOW_SPEC:
        break;
    }
    proto_item_append_text(item, " slots (%g msec)", value * 0.625);
}

/* The item of one parameter, with its computed text or the items beneath it. */
static void add_param(proto_tree *tree, int hf, tvbuff_t *tvb, gint offset, gint length, gboolean little_endian,
                      param_text text)
{
    if (text == CLASS_OF_DEVICE) {
        bthci_add_class_of_device(tree, hf, tvb, offset);
        return;
    }
    proto_item *item = proto_tree_add_item(tree, hf, tvb, offset, length, little_endian);
    if (text == EXTENDED_FLOW_SPEC) {
        proto_tree *efs = proto_item_add_subtree(item, ett_flow_spec);
        for (const list_item &part : extended_flow_spec_items)
            proto_tree_add_item(efs, *part.field, tvb, offset + part.offset, part.length, TRUE);
        return;
    }
    append_param_text(item, tvb, offset, length, text);
}

/* Adds the rows of `ocf` in `layout`; false when the layout has no row for it. */
static bool dissect_param_rows(tvbuff_t *tvb, proto_tree *tree, guint16 ocf, std::span<const cmd_param> layout)
{
    bool known = false;

    for (const cmd_param &param : layout) {
        if (param.ocf != ocf)
            continue;
        known = true;
        if (param.if_present && tvb_get_guint8(tvb, 2) < param.offset - 3 + param.length)
            continue;
        for (const int *hf_id : param.fields.ids())
            add_param(tree, *hf_id, tvb, param.offset, param.length, param.little_endian, param.text);
    }
    return known;
}

/* The parameters of a command of one group; a command without rows shows its bytes as "Command Parameter". */
static void dissect_group_params(tvbuff_t *tvb, proto_tree *tree, guint16 ocf, std::span<const cmd_param> layout)
{
    if (!dissect_param_rows(tvb, tree, ocf, layout))
        proto_tree_add_item(tree, hf_bthci_cmd_params, tvb, 3, -1, TRUE);
}

/* The items of one list entry or parameter set beginning at `base`. */
static void dissect_entry(tvbuff_t *tvb, proto_tree *tree, gint base, std::span<const list_item> items)
{
    for (const list_item &item : items)
        add_param(tree, *item.field, tvb, base + item.offset, item.length, TRUE, item.text);
}

/* The entries of a counted list; a count beyond the bytes present ends at the bounds failure. */
static void dissect_counted_list(tvbuff_t *tvb, proto_tree *tree, const counted_list &list)
{
    guint8 count = tvb_get_guint8(tvb, list.count_offset);

    for (guint8 i = 0; i < count; i++)
        dissect_entry(tvb, tree, list.count_offset + 1 + list.entry_size * i, list.items);
}

/* A variable part after its length byte: one item, or AD structures. */
static void dissect_sized_data(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, const sized_data &data)
{
    guint8 length = tvb_get_guint8(tvb, data.length_offset);

    if (data.field)
        proto_tree_add_item(tree, *data.field, tvb, data.data_offset, length, TRUE);
    else
        btad_dissect(tvb, pinfo, tree, data.data_offset, length);
}

/* The counted lists and variable parts of command `ocf` in `parts`. */
static void dissect_group_parts(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, guint16 ocf,
                                const group_parts &parts)
{
    for (const counted_list &list : parts.lists) {
        if (list.ocf == ocf)
            dissect_counted_list(tvb, tree, list);
    }
    for (const sized_data &data : parts.data) {
        if (data.ocf == ocf)
            dissect_sized_data(tvb, pinfo, tree, data);
    }
}

/* One subtree per PHY whose bit is set, each with that PHY's parameter set. */
static void dissect_per_phy_sets(tvbuff_t *tvb, proto_tree *tree, const per_phy_sets &sets)
{
    guint8 phys = tvb_get_guint8(tvb, sets.phys_offset);
    gint offset = sets.phys_offset + 1;

    for (guint bit = 0; bit < array_length(phy_set_names); bit++) {
        if (!(phys & (1u << bit)))
            continue;
        proto_item *ti = proto_tree_add_text(tree, tvb, offset, sets.set_size, "%s", phy_set_names[bit]);
        dissect_entry(tvb, proto_item_add_subtree(ti, ett_phy_parameters), offset, sets.items);
        offset += sets.set_size;
    }
}

/*
 * LE Set Periodic Advertising Subevent Data after its subevent count: per
 * subevent its number, response slots and data, the data's length first.
 */
static void dissect_periodic_subevent_data(tvbuff_t *tvb, proto_tree *tree)
{
    static const list_item subevent_head[] = {
        {&hf_bthci_cmd_subevent, 0, 1},
        {&hf_bthci_cmd_response_slot_start, 1, 1},
        {&hf_bthci_cmd_response_slot_count, 2, 1},
        {&hf_bthci_cmd_data_length, 3, 1},
    };
    guint8 count = tvb_get_guint8(tvb, 4);
    gint offset = 5;

    for (guint8 i = 0; i < count; i++) {
        dissect_entry(tvb, tree, offset, subevent_head);
        guint8 length = tvb_get_guint8(tvb, offset + 3);
        proto_tree_add_item(tree, hf_bthci_cmd_data, tvb, offset + 4, length, TRUE);
        offset += 4 + length;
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
            add_param(tree, *param.field, tvb, param.offset, param.length, TRUE, param.text);
    }
}

static void dissect_link_control_cmd(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, guint16 cmd_ocf)
{
    dissect_group_params(tvb, tree, cmd_ocf, link_control_params);
    dissect_group_parts(tvb, pinfo, tree, cmd_ocf, {{}, link_control_data});
}

static void dissect_link_policy_cmd(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree,
                                    guint16 cmd_ocf)
{
    dissect_group_params(tvb, tree, cmd_ocf, link_policy_params);
}

static void dissect_host_controller_baseband_cmd(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree,
                                                 guint16 cmd_ocf)
{
    dissect_group_params(tvb, tree, cmd_ocf, host_controller_baseband_params);

    switch (cmd_ocf) {
    case 0x05: /* Set Event Filter */
        dissect_set_event_filter(tvb, tree);
        return;
    case 0x52: /* Write Extended Inquiry Response: the 240-byte EIR after the FEC byte */
        btad_dissect(tvb, pinfo, tree, 4, 240);
        return;
    default:
        dissect_group_parts(tvb, pinfo, tree, cmd_ocf, {host_controller_baseband_lists, host_controller_baseband_data});
        return;
    }
}

static void dissect_informational_parameters_cmd(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree,
                                                 guint16 cmd_ocf)
{
    dissect_group_params(tvb, tree, cmd_ocf, informational_parameters_params);
    dissect_group_parts(tvb, pinfo, tree, cmd_ocf, {{}, informational_parameters_data});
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

static void dissect_le_controller_cmd(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, guint16 cmd_ocf)
{
    dissect_group_params(tvb, tree, cmd_ocf, le_controller_params);
    dissect_group_parts(tvb, pinfo, tree, cmd_ocf, {le_controller_lists, le_controller_data});

    for (const per_phy_sets &sets : le_phy_sets) {
        if (sets.ocf == cmd_ocf)
            dissect_per_phy_sets(tvb, tree, sets);
    }
    switch (cmd_ocf) {
    case 0x7B: { /* LE Transmitter Test [v4]: the TX power level after the antenna IDs */
        gint offset = 10 + tvb_get_guint8(tvb, 9);
        add_param(tree, hf_bthci_cmd_tx_power, tvb, offset, 1, TRUE, DBM);
        return;
    }
    case 0x82: /* LE Set Periodic Advertising Subevent Data */
        dissect_periodic_subevent_data(tvb, tree);
        return;
    default:
        return;
    }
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
    case 8:
        dissect_le_controller_cmd(tvb, pinfo, bthci_cmd_tree, ocf);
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
