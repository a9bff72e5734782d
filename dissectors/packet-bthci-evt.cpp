/*
 * Bluetooth HCI event packet: the event code (1 byte), the parameter total
 * length (1 byte) and the event parameters, every integer little-endian.
 * Command Complete carries the return parameters of the command it answers;
 * Loopback Command carries a whole HCI command packet, which is handed to the
 * command decoder.
 */
#include "packet-bthci.h"
#include "packet-btl2cap.h"

#include <bitset>
#include <span>
#include <vector>

#include "bt-company-ids.h"
#include "packet-btad.h"

// Decodes one HCI event into a protocol tree, driven mostly by tables. An event code, or the
// opcode a Command Complete answers, selects a layout: fixed rows of field, offset and width,
// optionally followed by a repeated group, a feature mask, a packet-type mask or a hand-written
// decoder. Connection events also update L2CAP's record of the links, before any item is added.
// Registration has to run first, since it turns the -1 field ids the tables point to into usable
// ones and generates further fields from the bit-name tables. The hand-off then looks up the
// command decoder.
static int proto_bthci_evt = -1;

// Field ids start at -1 and get their real numbers when proto_register_field_array runs over the
// hf table. The layout tables below therefore hold the address of an id, not its value: a copied
// value would stay frozen at -1, because the tables are initialised before registration.
static int hf_bthci_evt_code = -1;
static int hf_bthci_evt_param_length = -1;
static int hf_bthci_evt_params = -1;
// Shared by Command Complete, where it is the first parameter at offset 2, and Command Status,
// where the status comes first and pushes it to offset 3.
static int hf_bthci_evt_num_command_packets = -1;
static int hf_bthci_evt_num_handles = -1;
// Declared without static, like the status, BD_ADDR, reason, role and RSSI ids further down, so
// that other source files can add items under the same fields. Making one of them static would
// break such a use at link time. The field has no mask, so the tree shows all 16 bits, whereas
// learn_links cuts a handle to its lower 12.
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
// Filled by Mode Change, where the time in milliseconds is appended, and by the two scan activity
// answers (opcodes 0x0C1B and 0x0C1D), where the plain slot count is shown. The difference comes
// from the row's kind, not from the field.
static int hf_bthci_evt_interval = -1;
static int hf_bthci_evt_link_key = -1;
static int hf_bthci_evt_key_type = -1;
static int hf_bthci_evt_max_slots = -1;
// The field's mask 0x7fff drops the top bit of the 16-bit value. The mask applies only to what the
// tree shows, so dissect_param has to repeat it by hand when it computes the milliseconds it
// appends.
static int hf_bthci_evt_clock_offset = -1;
static int hf_bthci_evt_page_scan_mode = -1;
static int hf_bthci_evt_page_scan_repetition_mode = -1;
static int hf_bthci_evt_page_scan_period_mode = -1;
// The nine packet-type ids all lie over the same two bytes and differ only in their mask in the hf
// table. The packet_types table further down repeats those masks to build the one-line summary, so
// a mask changed in one place must be changed in the other.
static int hf_bthci_evt_link_type_dm1 = -1;
static int hf_bthci_evt_link_type_dh1 = -1;
static int hf_bthci_evt_link_type_dm3 = -1;
static int hf_bthci_evt_link_type_dh3 = -1;
static int hf_bthci_evt_link_type_dm5 = -1;
static int hf_bthci_evt_link_type_dh5 = -1;
static int hf_bthci_evt_link_type_hv1 = -1;
static int hf_bthci_evt_link_type_hv2 = -1;
static int hf_bthci_evt_link_type_hv3 = -1;
// The two digits are the byte within the features mask and the bit within that byte: 12 is byte 1,
// mask 0x04. The last one, 24, is the exception, as its mask 0x70 spans bits 4 to 6 of byte 2. The
// remaining named bits of the mask have no id here; theirs are generated from
// lmp_features_page0_more.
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
// Four one-bit views of a single 16-bit settings word. They are added at offset 8 when a
// connection handle comes first (0x080C) and at offset 6 for the default settings (0x080E), which
// belong to no connection.
static int hf_bthci_evt_link_policy_setting_switch = -1;
static int hf_bthci_evt_link_policy_setting_hold = -1;
static int hf_bthci_evt_link_policy_setting_sniff = -1;
static int hf_bthci_evt_link_policy_setting_park = -1;
static int hf_bthci_evt_curr_role = -1;
static int hf_bthci_evt_pin_type = -1;
static int hf_bthci_evt_name = -1;
// One field for several timeouts counted in slots: the Link Supervision Timeout Changed event and
// the answers to 0x0C15, 0x0C17, 0x0C27, 0x0C36 and 0x0C61. Those rows all use PARAM_SLOTS, so the
// milliseconds appear next to the count.
static int hf_bthci_evt_timeout = -1;
static int hf_bthci_evt_scan_enable = -1;
static int hf_bthci_evt_authentication_enable = -1;
static int hf_bthci_evt_sco_flow_cont_enable = -1;
static int hf_bthci_evt_window = -1;
// Three views of the 16-bit voice setting. For the value 0x0060 the masks give input coding 0
// (Linear), data format 1 (2's complement) and sample size 1 (16 bit): 0x0060 & 0x300 is 0, 0x0060
// & 0xc0 shifted down by six is 1, and 0x0060 & 0x20 shifted down by five is 1.
static int hf_bthci_evt_input_coding = -1;
static int hf_bthci_evt_input_data_format = -1;
static int hf_bthci_evt_input_sample_size = -1;
static int hf_bthci_evt_num_broadcast_retransm = -1;
static int hf_bthci_evt_hold_mode_act_page = -1;
static int hf_bthci_evt_hold_mode_act_inquiry = -1;
static int hf_bthci_evt_hold_mode_act_periodic = -1;
// A signed byte, so 0xFC shows as -4 dBm. It sits at offset 8 when a connection handle precedes it
// (0x0C2D) and at offset 6 in the answers that name no connection, which share ret_tx_power.
static int hf_bthci_evt_transmit_power_level = -1;
static int hf_bthci_evt_num_supp_iac = -1;
static int hf_bthci_evt_num_curr_iac = -1;
static int hf_bthci_evt_iac_lap = -1;
static int hf_bthci_evt_loopback_mode = -1;
static int hf_bthci_evt_country_code = -1;
static int hf_bthci_evt_failed_contact_counter = -1;
static int hf_bthci_evt_link_quality = -1;
int hf_bthci_evt_rssi = -1;
// These four ids are filled by the answer to opcode 0x1005, through ret_buffer_size. The widths
// are uneven: the SCO length is one byte while its three neighbours are two, which is why the
// offsets run 6, 8, 9, 11.
static int hf_bthci_evt_host_data_packet_length_acl = -1;
static int hf_bthci_evt_host_data_packet_length_sco = -1;
static int hf_bthci_evt_host_total_num_acl_data_packets = -1;
static int hf_bthci_evt_host_total_num_sco_data_packets = -1;

static int hf_bthci_evt_flow_direction = -1;
static int hf_bthci_evt_token_bucket_size = -1;
static int hf_bthci_evt_access_latency = -1;
static int hf_bthci_evt_page_number = -1;
static int hf_bthci_evt_max_page_number = -1;
static int hf_bthci_evt_transmission_interval = -1;
static int hf_bthci_evt_retransmission_window = -1;
static int hf_bthci_evt_rx_packet_length = -1;
static int hf_bthci_evt_tx_packet_length = -1;
static int hf_bthci_evt_air_mode = -1;
static int hf_bthci_evt_max_tx_latency = -1;
static int hf_bthci_evt_max_rx_latency = -1;
static int hf_bthci_evt_min_remote_timeout = -1;
static int hf_bthci_evt_min_local_timeout = -1;
static int hf_bthci_evt_io_capability = -1;
static int hf_bthci_evt_oob_data_present = -1;
static int hf_bthci_evt_authentication_requirements = -1;
// Numeric value and passkey are 32-bit integers shown in decimal, so leading zeros are lost: a
// code a user sees as 001234 appears in the tree as 1234.
static int hf_bthci_evt_numeric_value = -1;
static int hf_bthci_evt_passkey = -1;
static int hf_bthci_evt_notification_type = -1;
static int hf_bthci_evt_physical_link_handle = -1;
static int hf_bthci_evt_link_loss_reason = -1;
static int hf_bthci_evt_logical_link_handle = -1;
static int hf_bthci_evt_tx_flow_spec_id = -1;
// Used from two directions: the Number of Completed Data Blocks event reports it at offset 2, and
// the answer to 0x100A reports it at offset 10, after the packet and block lengths.
static int hf_bthci_evt_total_num_data_blocks = -1;
static int hf_bthci_evt_num_completed_blocks = -1;
static int hf_bthci_evt_test_scenario = -1;
static int hf_bthci_evt_controller_type = -1;
static int hf_bthci_evt_receiver_report_reason = -1;
static int hf_bthci_evt_receiver_report_event_type = -1;
static int hf_bthci_evt_number_of_frames = -1;
static int hf_bthci_evt_number_of_error_frames = -1;
static int hf_bthci_evt_number_of_bits = -1;
static int hf_bthci_evt_number_of_error_bits = -1;
static int hf_bthci_evt_short_range_mode = -1;
static int hf_bthci_evt_amp_status = -1;
static int hf_bthci_evt_which_clock = -1;
// A raw 32-bit clock value shown in hex, with no conversion to time. Triggered Clock Capture,
// Connectionless Peripheral Broadcast Receive and the answer to 0x1407 share it, each at its own
// offset.
static int hf_bthci_evt_clock = -1;
static int hf_bthci_evt_slot_offset = -1;
static int hf_bthci_evt_clock_accuracy = -1;
static int hf_bthci_evt_native_clock_offset = -1;
// Ten bytes shown as they stand, with no item for a single channel. The same field serves two
// events and the answer to 0x1406.
static int hf_bthci_evt_afh_channel_map = -1;
static int hf_bthci_evt_lt_addr = -1;
static int hf_bthci_evt_next_broadcast_instant = -1;
static int hf_bthci_evt_cpb_interval = -1;
static int hf_bthci_evt_service_data = -1;
static int hf_bthci_evt_rx_status = -1;
static int hf_bthci_evt_fragment = -1;
static int hf_bthci_evt_data_length = -1;
static int hf_bthci_evt_data = -1;
static int hf_bthci_evt_lap = -1;
static int hf_bthci_evt_local_sam_index = -1;
static int hf_bthci_evt_local_sam_tx_availability = -1;
static int hf_bthci_evt_local_sam_rx_availability = -1;
static int hf_bthci_evt_remote_sam_index = -1;
static int hf_bthci_evt_remote_sam_tx_availability = -1;
static int hf_bthci_evt_remote_sam_rx_availability = -1;
static int hf_bthci_evt_encryption_key_size = -1;
// Has no value of its own (FT_NONE): it marks the span of the inquiry response data and carries
// the subtree in which the AD structures are listed.
static int hf_bthci_evt_eir = -1;
static int hf_bthci_evt_fec_required = -1;
static int hf_bthci_evt_lmp_handle = -1;
static int hf_bthci_evt_inquiry_scan_type = -1;
static int hf_bthci_evt_inquiry_mode = -1;
static int hf_bthci_evt_page_scan_type = -1;
static int hf_bthci_evt_afh_channel_assessment_mode = -1;
static int hf_bthci_evt_simple_pairing_mode = -1;
// The P-192 pair is shared by the plain and the extended out-of-band answers (0x0C57 and 0x0C7D),
// at the same offsets in both. The P-256 pair after it appears only in the extended one.
static int hf_bthci_evt_hash_c = -1;
static int hf_bthci_evt_randomizer_r = -1;
static int hf_bthci_evt_hash_c_256 = -1;
static int hf_bthci_evt_randomizer_r_256 = -1;
static int hf_bthci_evt_erroneous_data_reporting = -1;
static int hf_bthci_evt_location_domain_aware = -1;
static int hf_bthci_evt_location_domain = -1;
static int hf_bthci_evt_location_domain_options = -1;
static int hf_bthci_evt_location_options = -1;
static int hf_bthci_evt_flow_control_mode = -1;
static int hf_bthci_evt_tx_power_level_gfsk = -1;
static int hf_bthci_evt_tx_power_level_dqpsk = -1;
static int hf_bthci_evt_tx_power_level_8dpsk = -1;
static int hf_bthci_evt_best_effort_flush_timeout = -1;
static int hf_bthci_evt_le_supported_host = -1;
static int hf_bthci_evt_simultaneous_le_host = -1;
static int hf_bthci_evt_sync_train_interval = -1;
static int hf_bthci_evt_sync_train_timeout = -1;
static int hf_bthci_evt_secure_connections_host_support = -1;
static int hf_bthci_evt_authenticated_payload_timeout = -1;
static int hf_bthci_evt_extended_page_timeout = -1;
static int hf_bthci_evt_extended_inquiry_length = -1;
static int hf_bthci_evt_supported_commands = -1;
static int hf_bthci_evt_max_acl_data_packet_length = -1;
static int hf_bthci_evt_data_block_length = -1;
static int hf_bthci_evt_num_standard_codecs = -1;
static int hf_bthci_evt_standard_codec = -1;
static int hf_bthci_evt_num_vendor_codecs = -1;
// Registered without a value table; proto_register_bthci_evt puts the merged company list in place
// before the fields are registered, as it does for the manufacturer name.
static int hf_bthci_evt_vendor_codec_company = -1;
static int hf_bthci_evt_vendor_codec_id = -1;
static int hf_bthci_evt_codec_transport = -1;
static int hf_bthci_evt_num_codec_capabilities = -1;
static int hf_bthci_evt_codec_capability_length = -1;
static int hf_bthci_evt_codec_capability = -1;
static int hf_bthci_evt_min_controller_delay = -1;
static int hf_bthci_evt_max_controller_delay = -1;
static int hf_bthci_evt_simple_pairing_options = -1;
static int hf_bthci_evt_max_encryption_key_size = -1;
static int hf_bthci_evt_afh_mode = -1;
static int hf_bthci_evt_total_bandwidth = -1;
static int hf_bthci_evt_max_guaranteed_bandwidth = -1;
static int hf_bthci_evt_min_latency = -1;
static int hf_bthci_evt_max_pdu_size = -1;
static int hf_bthci_evt_pal_capabilities = -1;
static int hf_bthci_evt_max_amp_assoc_length = -1;
static int hf_bthci_evt_max_flush_timeout = -1;
static int hf_bthci_evt_amp_assoc_remaining_length = -1;
static int hf_bthci_evt_amp_assoc_fragment = -1;
static int hf_bthci_evt_num_transports = -1;
static int hf_bthci_evt_transport_layer = -1;
static int hf_bthci_evt_num_baud_rates = -1;
static int hf_bthci_evt_to_mws_baud_rate = -1;
static int hf_bthci_evt_from_mws_baud_rate = -1;
static int hf_bthci_evt_le_acl_data_packet_length = -1;
static int hf_bthci_evt_total_num_le_acl_data_packets = -1;
static int hf_bthci_evt_iso_data_packet_length = -1;
static int hf_bthci_evt_total_num_iso_data_packets = -1;
static int hf_bthci_evt_filter_accept_list_size = -1;
static int hf_bthci_evt_le_channel_map = -1;
static int hf_bthci_evt_encrypted_data = -1;
static int hf_bthci_evt_random_number = -1;
static int hf_bthci_evt_le_states = -1;
static int hf_bthci_evt_num_packets = -1;
static int hf_bthci_evt_suggested_max_tx_octets = -1;
static int hf_bthci_evt_suggested_max_tx_time = -1;
static int hf_bthci_evt_resolving_list_size = -1;
static int hf_bthci_evt_supported_max_tx_octets = -1;
static int hf_bthci_evt_supported_max_tx_time = -1;
static int hf_bthci_evt_supported_max_rx_octets = -1;
static int hf_bthci_evt_supported_max_rx_time = -1;
// TX and RX PHY number the coded PHY as a single value 3. The separate PHY field of the enhanced
// power level answer splits it by coding scheme, so the two need different value tables and must
// not share a field.
static int hf_bthci_evt_tx_phy = -1;
static int hf_bthci_evt_rx_phy = -1;
static int hf_bthci_evt_max_advertising_data_length = -1;
static int hf_bthci_evt_num_supported_advertising_sets = -1;
static int hf_bthci_evt_periodic_advertiser_list_size = -1;
static int hf_bthci_evt_min_tx_power = -1;
static int hf_bthci_evt_max_tx_power = -1;
// Signed 16-bit values in tenths of a dB. The bytes F1 FF give 0xFFF1, which is shown as -15 and
// means -1.5 dB.
static int hf_bthci_evt_rf_tx_path_compensation = -1;
static int hf_bthci_evt_rf_rx_path_compensation = -1;
static int hf_bthci_evt_sync_handle = -1;
static int hf_bthci_evt_advertising_handle = -1;
static int hf_bthci_evt_supported_switching_sampling_rates = -1;
static int hf_bthci_evt_num_antennae = -1;
static int hf_bthci_evt_max_switching_pattern_length = -1;
static int hf_bthci_evt_max_cte_length = -1;
static int hf_bthci_evt_packet_sequence_number = -1;
static int hf_bthci_evt_tx_time_stamp = -1;
static int hf_bthci_evt_time_offset = -1;
static int hf_bthci_evt_cig_id = -1;
static int hf_bthci_evt_cis_count = -1;
static int hf_bthci_evt_big_handle = -1;
static int hf_bthci_evt_received_sdu_count = -1;
static int hf_bthci_evt_missed_sdu_count = -1;
static int hf_bthci_evt_failed_sdu_count = -1;
static int hf_bthci_evt_tx_unacked_packets = -1;
static int hf_bthci_evt_tx_flushed_packets = -1;
static int hf_bthci_evt_tx_last_subevent_packets = -1;
static int hf_bthci_evt_retransmitted_packets = -1;
static int hf_bthci_evt_crc_error_packets = -1;
static int hf_bthci_evt_rx_unreceived_packets = -1;
static int hf_bthci_evt_duplicate_packets = -1;
static int hf_bthci_evt_phy = -1;
static int hf_bthci_evt_current_tx_power_level = -1;
static int hf_bthci_evt_max_tx_power_level = -1;
// Catches every extended feature page other than 0, 1 and 2, as eight raw bytes, so a page without
// named bits is still visible.
static int hf_bthci_evt_ext_lmp_features = -1;

// Subtree ids, registered through the ett array. The expanded state is remembered per id, so all
// the feature blocks that use ett_lmp_subtree open and close together in the display.
static gint ett_bthci_evt = -1;
static gint ett_opcode = -1;
static gint ett_lmp_subtree = -1;
static gint ett_ptype_subtree = -1;
static gint ett_eir = -1;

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
    {0x21, "Flow Specification Complete"},
    {0x22, "Inquiry Result with RSSI"},
    {0x23, "Read Remote Extended Features Complete"},
    {0x2C, "Synchronous Connection Complete"},
    {0x2D, "Synchronous Connection Changed"},
    {0x2E, "Sniff Subrating"},
    {0x2F, "Extended Inquiry Result"},
    {0x30, "Encryption Key Refresh Complete"},
    {0x31, "IO Capability Request"},
    {0x32, "IO Capability Response"},
    {0x33, "User Confirmation Request"},
    {0x34, "User Passkey Request"},
    {0x35, "Remote OOB Data Request"},
    {0x36, "Simple Pairing Complete"},
    {0x38, "Link Supervision Timeout Changed"},
    {0x39, "Enhanced Flush Complete"},
    {0x3B, "User Passkey Notification"},
    {0x3C, "Keypress Notification"},
    {0x3D, "Remote Host Supported Features Notification"},
    {0x3E, "LE Meta"},
    {0x40, "Physical Link Complete"},
    {0x41, "Channel Selected"},
    {0x42, "Disconnection Physical Link Complete"},
    {0x43, "Physical Link Loss Early Warning"},
    {0x44, "Physical Link Recovery"},
    {0x45, "Logical Link Complete"},
    {0x46, "Disconnection Logical Link Complete"},
    {0x47, "Flow Specification Modify Complete"},
    {0x48, "Number of Completed Data Blocks"},
    {0x49, "AMP Start Test"},
    {0x4A, "AMP Test End"},
    {0x4B, "AMP Receiver Report"},
    {0x4C, "Short Range Mode Change Complete"},
    {0x4D, "AMP Status Change"},
    {0x4E, "Triggered Clock Capture"},
    {0x4F, "Synchronization Train Complete"},
    {0x50, "Synchronization Train Received"},
    {0x51, "Connectionless Peripheral Broadcast Receive"},
    {0x52, "Connectionless Peripheral Broadcast Timeout"},
    {0x53, "Truncated Page Complete"},
    {0x54, "Peripheral Page Response Timeout"},
    {0x55, "Connectionless Peripheral Broadcast Channel Map Change"},
    {0x56, "Inquiry Response Notification"},
    {0x57, "Authenticated Payload Timeout Expired"},
    {0x58, "SAM Status Change"},
    {0x59, "Encryption Change v2"},
    {0xFF, "Vendor-Specific"},
    {0, NULL},
};

/* The HCI error codes: the command decoder's table, row for row. */
static constexpr const value_string *evt_status_vals = cmd_status_vals;

// Numbers of the one-byte link type in the two connection events, Data Buffer Overflow and
// Synchronous Connection Complete. learn_links tests the same byte directly against 1 (ACL),
// because only ACL links carry L2CAP.
static const value_string evt_link_types[] = {
    {0, "SCO connection (Voice Channels)"},
    {1, "ACL connection (Data Channels)"},
    {2, "eSCO connection (Voice Channels)"},
    {0, NULL},
};

// Describes a mode with a separate value for broadcast, as found in Connect Complete and in the
// answer to 0x0C21. It isn't interchangeable with evt_encryption_enable below, where 2 means a
// different cipher instead.
static const value_string evt_encryption_modes[] = {
    {0, "Encryption Disabled"},
    {1, "Encryption only for point-to-point packets"},
    {2, "Encryption for both point-to-point and broadcast packets"},
    {0, NULL},
};

// State of the encryption after a change, used by both versions of the encryption change event.
// The second version additionally gives the key size in the byte that follows.
static const value_string evt_encryption_enable[] = {
    {0, "Link Level Encryption is OFF"},
    {1, "Link Level Encryption is ON"},
    {2, "Link Level Encryption is ON with AES-CCM"},
    {0, NULL},
};

// Names the kind of link key now in use, at offset 5 of Master Link Key Complete.
static const value_string evt_key_flag[] = {
    {0, "Using Semi-permanent Link Key"},
    {1, "Using Temporary Link Key"},
    {0, NULL},
};

// Runs in step with evt_hci_vers_nr: the same number stands for the same core release in both, so
// 9 is 5.0 in each. A new release needs a row in both tables. This one also serves the remote
// device's version, where no HCI version is reported.
static const value_string evt_lmp_vers_nr[] = {
    {0, "Bluetooth LMP 1.0"},
    {1, "Bluetooth LMP 1.1"},
    {2, "Bluetooth LMP 1.2"},
    {3, "Bluetooth LMP 2.0 + EDR"},
    {4, "Bluetooth LMP 2.1 + EDR"},
    {5, "Bluetooth LMP 3.0 + HS"},
    {6, "Bluetooth LMP 4.0"},
    {7, "Bluetooth LMP 4.1"},
    {8, "Bluetooth LMP 4.2"},
    {9, "Bluetooth LMP 5.0"},
    {10, "Bluetooth LMP 5.1"},
    {11, "Bluetooth LMP 5.2"},
    {12, "Bluetooth LMP 5.3"},
    {13, "Bluetooth LMP 5.4"},
    {14, "Bluetooth LMP 6.0"},
    {0, NULL},
};

// Used only by the answer to 0x1001, which gives the HCI version at offset 6 and the LMP version
// separately at offset 9. Numbers above the last row are shown by the framework as unknown rather
// than rejected.
static const value_string evt_hci_vers_nr[] = {
    {0, "Bluetooth HCI Specification 1.0B"},
    {1, "Bluetooth HCI Specification 1.1"},
    {2, "Bluetooth HCI Specification 1.2"},
    {3, "Bluetooth HCI Specification 2.0 + EDR"},
    {4, "Bluetooth HCI Specification 2.1 + EDR"},
    {5, "Bluetooth HCI Specification 3.0 + HS"},
    {6, "Bluetooth HCI Specification 4.0"},
    {7, "Bluetooth HCI Specification 4.1"},
    {8, "Bluetooth HCI Specification 4.2"},
    {9, "Bluetooth HCI Specification 5.0"},
    {10, "Bluetooth HCI Specification 5.1"},
    {11, "Bluetooth HCI Specification 5.2"},
    {12, "Bluetooth HCI Specification 5.3"},
    {13, "Bluetooth HCI Specification 5.4"},
    {14, "Bluetooth HCI Specification 6.0"},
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

// Shared by QoS Setup Complete, at offset 6, and Flow Specification Complete, at offset 7, where a
// flow direction byte comes before it.
static const value_string evt_service_types[] = {
    {0, "No Traffic Available"},
    {1, "Best Effort Available"},
    {2, "Guaranteed Available"},
    {0, NULL},
};

// Wording for a role tied to a device address, as in Role Change. The next table holds the same
// two numbers worded for a connection handle, as returned by 0x0809, where the event contains no
// address.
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

// Current mode in Mode Change. The interval that follows in that event is always decoded, whatever
// the mode, so for Active Mode it is shown as well.
static const value_string evt_modes[] = {
    {0, "Active Mode"},
    {1, "Hold Mode"},
    {2, "Sniff Mode"},
    {3, "Park Mode"},
    {0, NULL},
};

// The key type is the last byte of Link Key Notification, at offset 24. Return Link Keys carries
// keys without a type, so nothing of this table appears there.
static const value_string evt_key_types[] = {
    {0, "Combination Key"},
    {1, "Local Unit Key"},
    {2, "Remote Unit Key"},
    {3, "Debug Combination Key"},
    {4, "Unauthenticated Combination Key from P-192"},
    {5, "Authenticated Combination Key from P-192"},
    {6, "Changed Combination Key"},
    {7, "Unauthenticated Combination Key from P-256"},
    {8, "Authenticated Combination Key from P-256"},
    {0, NULL},
};

// The page scan mode turns up at offset 8 of an inquiry response, at offset 8 of its change event
// and at offset 6 of the answer to 0x0C3D. Inquiry Result with RSSI has no such byte: its position
// there is taken by the class of device.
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

// For one-bit fields. The tree shifts a masked value down before looking it up, so a set bit reads
// as 1 wherever it stands: 0x0400 under mask 0x400 becomes 1, \"true\". The fields generated from
// the named_bit tables use it too.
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

// Bit 0 is the inquiry scan and bit 1 the page scan, but the table spells out the four
// combinations, so a single field is enough and 3 reads as both enabled.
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

// General off/on wording for one-byte switches, among them SCO flow control, short range mode,
// simple pairing mode and secure connections. Changing a text here changes it for all of them.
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

// Looked up after the mask 0xc0 has been applied and shifted down by six, so the table is indexed
// by 0 to 3; the value 3 has no name.
static const value_string evt_input_data_format_values[] = {
    {0, "1's complement"},
    {1, "2's complement"},
    {2, "Sign-Magnitude"},
    {0, NULL},
};

// Only one bit wide in the voice setting (mask 0x20). As the texts say, it has a meaning only when
// the input coding is Linear, yet it is shown for every coding.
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

/* Texts are Latin-1: 0xB5 is the micro sign. */
static const value_string evt_air_mode_vals[] = {
    {0, "\xb5" "-law log"},
    {1, "A-law log"},
    {2, "CVSD"},
    {3, "Transparent Data"},
    {0, NULL},
};

// Sequence of a passkey entry as reported by Keypress Notification: one event for each step, so
// the digits themselves are never part of it.
static const value_string evt_notification_type_vals[] = {
    {0, "Passkey entry started"},
    {1, "Passkey digit entered"},
    {2, "Passkey digit erased"},
    {3, "Passkey cleared"},
    {4, "Passkey entry completed"},
    {0, NULL},
};

static const value_string evt_link_loss_reason_vals[] = {
    {0, "Unknown"},
    {1, "Range related"},
    {2, "Bandwidth related"},
    {3, "Resolving Conflict"},
    {4, "Interference"},
    {0, NULL},
};

// Shared by AMP Receiver Report, where it is the first parameter, and the answer to 0x1409, where
// it follows the bandwidth, latency and PDU figures at offset 23.
static const value_string evt_controller_type_vals[] = {
    {0, "Primary BR/EDR Controller"},
    {1, "802.11 AMP Controller"},
    {0, NULL},
};

static const value_string evt_receiver_report_reason_vals[] = {
    {0, "Configured interval"},
    {1, "Test ended"},
    {0, NULL},
};

// Used at offset 3 of AMP Status Change and at offset 6 of the answer to 0x1409. From 2 to 6 the
// numbers rise with the capacity left; 0 and 1 aren't capacity levels.
static const value_string evt_amp_status_vals[] = {
    {0, "Controller available but currently physically powered down"},
    {1, "Controller used exclusively by Bluetooth BR/EDR"},
    {2, "Controller has no capacity available for Bluetooth operation"},
    {3, "Controller has low capacity available for Bluetooth operation"},
    {4, "Controller has medium capacity available for Bluetooth operation"},
    {5, "Controller has high capacity available for Bluetooth operation"},
    {6, "Controller has full capacity available for Bluetooth operation"},
    {0, NULL},
};

static const value_string evt_rx_status_vals[] = {
    {0, "Packet received successfully"},
    {1, "Packet not received"},
    {0, NULL},
};

static const value_string evt_fragment_vals[] = {
    {0, "Continuation fragment"},
    {1, "Starting fragment"},
    {2, "Ending fragment"},
    {3, "No fragmentation"},
    {0, NULL},
};

// Tells which of the three inquiry result events the controller is set to send: 0 leads to event
// 0x02, 1 to 0x22, and 2 to 0x22 or 0x2F.
static const value_string evt_inquiry_mode_vals[] = {
    {0, "Standard Inquiry Result event format"},
    {1, "Inquiry Result format with RSSI"},
    {2, "Inquiry Result with RSSI format or Extended Inquiry Result format"},
    {0, NULL},
};

static const value_string evt_location_domain_aware_vals[] = {
    {0, "Regulatory domain unknown"},
    {1, "Regulatory domain known"},
    {0, NULL},
};

static const value_string evt_flow_control_mode_vals[] = {
    {0, "Packet based data flow control"},
    {1, "Data block based data flow control"},
    {0, NULL},
};

// Names the one-byte ids in the list of standard codecs. The 0xFF row stands for vendor-specific
// codecs, which have a list of their own with two-byte company and codec ids. The first text is
// Latin-1, with 0xB5 as the micro sign.
static const value_string evt_codec_id_vals[] = {
    {0x00, "\xb5" "-law log"},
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

static const value_string evt_transport_layer_vals[] = {
    {0, "Disabled"},
    {1, "WCI-1"},
    {2, "WCI-2"},
    {0, NULL},
};

// For the TX and RX PHY of a connection (0x2030). The value 3 covers the coded PHY as a whole.
static const value_string evt_le_phy_vals[] = {
    {1, "LE 1M"},
    {2, "LE 2M"},
    {3, "LE Coded"},
    {0, NULL},
};

// For the PHY of the enhanced transmit power level (0x2076), where 3 and 4 tell the two coding
// schemes apart. With the table above, a 3 would lose the scheme and a 4 would have no name.
static const value_string evt_le_power_phy_vals[] = {
    {1, "LE 1M"},
    {2, "LE 2M"},
    {3, "LE Coded with S=8"},
    {4, "LE Coded with S=2"},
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
    {&hf_bthci_evt_flow_direction, {"Flow Direction", "bthci_evt.flow_direction", FT_UINT8, BASE_HEX, VALS(bthci_flow_direction_vals), 0x0, "Flow Direction", HFILL}},
    {&hf_bthci_evt_token_bucket_size, {"Token Bucket Size", "bthci_evt.token_bucket_size", FT_UINT32, BASE_DEC, NULL, 0x0, "Token Bucket Size, in bytes", HFILL}},
    {&hf_bthci_evt_access_latency, {"Access Latency", "bthci_evt.access_latency", FT_UINT32, BASE_DEC, NULL, 0x0, "Access Latency, in microseconds", HFILL}},
    {&hf_bthci_evt_page_number, {"Page Number", "bthci_evt.page_number", FT_UINT8, BASE_DEC, NULL, 0x0, "Page Number", HFILL}},
    {&hf_bthci_evt_max_page_number, {"Maximum Page Number", "bthci_evt.max_page_number", FT_UINT8, BASE_DEC, NULL, 0x0, "Maximum Page Number", HFILL}},
    {&hf_bthci_evt_transmission_interval, {"Transmission Interval", "bthci_evt.transmission_interval", FT_UINT8, BASE_DEC, NULL, 0x0, "Transmission Interval, in slots", HFILL}},
    {&hf_bthci_evt_retransmission_window, {"Retransmission Window", "bthci_evt.retransmission_window", FT_UINT8, BASE_DEC, NULL, 0x0, "Retransmission Window, in slots", HFILL}},
    {&hf_bthci_evt_rx_packet_length, {"RX Packet Length", "bthci_evt.rx_packet_length", FT_UINT16, BASE_DEC, NULL, 0x0, "RX Packet Length", HFILL}},
    {&hf_bthci_evt_tx_packet_length, {"TX Packet Length", "bthci_evt.tx_packet_length", FT_UINT16, BASE_DEC, NULL, 0x0, "TX Packet Length", HFILL}},
    {&hf_bthci_evt_air_mode, {"Air Mode", "bthci_evt.air_mode", FT_UINT8, BASE_HEX, VALS(evt_air_mode_vals), 0x0, "Air Mode", HFILL}},
    {&hf_bthci_evt_max_tx_latency, {"Maximum TX Latency", "bthci_evt.max_tx_latency", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum TX Latency, in slots", HFILL}},
    {&hf_bthci_evt_max_rx_latency, {"Maximum RX Latency", "bthci_evt.max_rx_latency", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum RX Latency, in slots", HFILL}},
    {&hf_bthci_evt_min_remote_timeout, {"Minimum Remote Timeout", "bthci_evt.min_remote_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Minimum Remote Timeout, in slots", HFILL}},
    {&hf_bthci_evt_min_local_timeout, {"Minimum Local Timeout", "bthci_evt.min_local_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Minimum Local Timeout, in slots", HFILL}},
    {&hf_bthci_evt_io_capability, {"IO Capability", "bthci_evt.io_capability", FT_UINT8, BASE_HEX, VALS(bthci_io_capability_vals), 0x0, "IO Capability", HFILL}},
    {&hf_bthci_evt_oob_data_present, {"OOB Data Present", "bthci_evt.oob_data_present", FT_UINT8, BASE_HEX, VALS(bthci_oob_data_present_vals), 0x0, "OOB Data Present", HFILL}},
    {&hf_bthci_evt_authentication_requirements, {"Authentication Requirements", "bthci_evt.authentication_requirements", FT_UINT8, BASE_HEX, VALS(bthci_authentication_requirements_vals), 0x0, "Authentication Requirements", HFILL}},
    {&hf_bthci_evt_numeric_value, {"Numeric Value", "bthci_evt.numeric_value", FT_UINT32, BASE_DEC, NULL, 0x0, "Numeric Value", HFILL}},
    {&hf_bthci_evt_passkey, {"Passkey", "bthci_evt.passkey", FT_UINT32, BASE_DEC, NULL, 0x0, "Passkey", HFILL}},
    {&hf_bthci_evt_notification_type, {"Notification Type", "bthci_evt.notification_type", FT_UINT8, BASE_HEX, VALS(evt_notification_type_vals), 0x0, "Notification Type", HFILL}},
    {&hf_bthci_evt_physical_link_handle, {"Physical Link Handle", "bthci_evt.physical_link_handle", FT_UINT8, BASE_HEX, NULL, 0x0, "Physical Link Handle", HFILL}},
    {&hf_bthci_evt_link_loss_reason, {"Link Loss Reason", "bthci_evt.link_loss_reason", FT_UINT8, BASE_HEX, VALS(evt_link_loss_reason_vals), 0x0, "Link Loss Reason", HFILL}},
    {&hf_bthci_evt_logical_link_handle, {"Logical Link Handle", "bthci_evt.logical_link_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "Logical Link Handle", HFILL}},
    {&hf_bthci_evt_tx_flow_spec_id, {"TX Flow Specification ID", "bthci_evt.tx_flow_spec_id", FT_UINT8, BASE_HEX, NULL, 0x0, "TX Flow Specification ID", HFILL}},
    {&hf_bthci_evt_total_num_data_blocks, {"Total Number of Data Blocks", "bthci_evt.total_num_data_blocks", FT_UINT16, BASE_DEC, NULL, 0x0, "Total Number of Data Blocks", HFILL}},
    {&hf_bthci_evt_num_completed_blocks, {"Number of Completed Blocks", "bthci_evt.num_completed_blocks", FT_UINT16, BASE_DEC, NULL, 0x0, "Number of Completed Blocks", HFILL}},
    {&hf_bthci_evt_test_scenario, {"Test Scenario", "bthci_evt.test_scenario", FT_UINT8, BASE_HEX, NULL, 0x0, "Test Scenario", HFILL}},
    {&hf_bthci_evt_controller_type, {"Controller Type", "bthci_evt.controller_type", FT_UINT8, BASE_HEX, VALS(evt_controller_type_vals), 0x0, "Controller Type", HFILL}},
    {&hf_bthci_evt_receiver_report_reason, {"Reason", "bthci_evt.receiver_report_reason", FT_UINT8, BASE_HEX, VALS(evt_receiver_report_reason_vals), 0x0, "Why the receiver report was sent", HFILL}},
    {&hf_bthci_evt_receiver_report_event_type, {"Event Type", "bthci_evt.receiver_report_event_type", FT_UINT32, BASE_HEX, NULL, 0x0, "What the receiver report counts", HFILL}},
    {&hf_bthci_evt_number_of_frames, {"Number of Frames", "bthci_evt.number_of_frames", FT_UINT16, BASE_DEC, NULL, 0x0, "Number of Frames", HFILL}},
    {&hf_bthci_evt_number_of_error_frames, {"Number of Error Frames", "bthci_evt.number_of_error_frames", FT_UINT16, BASE_DEC, NULL, 0x0, "Number of Error Frames", HFILL}},
    {&hf_bthci_evt_number_of_bits, {"Number of Bits", "bthci_evt.number_of_bits", FT_UINT32, BASE_DEC, NULL, 0x0, "Number of Bits", HFILL}},
    {&hf_bthci_evt_number_of_error_bits, {"Number of Error Bits", "bthci_evt.number_of_error_bits", FT_UINT32, BASE_DEC, NULL, 0x0, "Number of Error Bits", HFILL}},
    {&hf_bthci_evt_short_range_mode, {"Short Range Mode", "bthci_evt.short_range_mode", FT_UINT8, BASE_HEX, VALS(evt_enable_values), 0x0, "Short Range Mode", HFILL}},
    {&hf_bthci_evt_amp_status, {"AMP Status", "bthci_evt.amp_status", FT_UINT8, BASE_HEX, VALS(evt_amp_status_vals), 0x0, "AMP Status", HFILL}},
    {&hf_bthci_evt_which_clock, {"Which Clock", "bthci_evt.which_clock", FT_UINT8, BASE_HEX, VALS(bthci_which_clock_vals), 0x0, "Which Clock", HFILL}},
    {&hf_bthci_evt_clock, {"Clock", "bthci_evt.clock", FT_UINT32, BASE_HEX, NULL, 0x0, "Bluetooth clock, in units of 312.5 microseconds", HFILL}},
    {&hf_bthci_evt_slot_offset, {"Slot Offset", "bthci_evt.slot_offset", FT_UINT16, BASE_DEC, NULL, 0x0, "Slot Offset, in microseconds", HFILL}},
    {&hf_bthci_evt_clock_accuracy, {"Accuracy", "bthci_evt.clock_accuracy", FT_UINT16, BASE_DEC, NULL, 0x0, "Clock accuracy, in units of 312.5 microseconds", HFILL}},
    {&hf_bthci_evt_native_clock_offset, {"Native Clock Offset", "bthci_evt.native_clock_offset", FT_UINT32, BASE_HEX, NULL, 0x0, "Offset between the piconet clock and the native clock", HFILL}},
    {&hf_bthci_evt_afh_channel_map, {"AFH Channel Map", "bthci_evt.afh_channel_map", FT_BYTES, BASE_NONE, NULL, 0x0, "AFH Channel Map", HFILL}},
    {&hf_bthci_evt_lt_addr, {"LT_ADDR", "bthci_evt.lt_addr", FT_UINT8, BASE_HEX, NULL, 0x0, "Logical transport address", HFILL}},
    {&hf_bthci_evt_next_broadcast_instant, {"Next Broadcast Instant", "bthci_evt.next_broadcast_instant", FT_UINT32, BASE_HEX, NULL, 0x0, "Next Broadcast Instant", HFILL}},
    {&hf_bthci_evt_cpb_interval, {"Connectionless Peripheral Broadcast Interval", "bthci_evt.cpb_interval", FT_UINT16, BASE_DEC, NULL, 0x0, "Connectionless Peripheral Broadcast Interval, in slots", HFILL}},
    {&hf_bthci_evt_service_data, {"Service Data", "bthci_evt.service_data", FT_UINT8, BASE_HEX, NULL, 0x0, "Service Data", HFILL}},
    {&hf_bthci_evt_rx_status, {"Receive Status", "bthci_evt.rx_status", FT_UINT8, BASE_HEX, VALS(evt_rx_status_vals), 0x0, "Receive Status", HFILL}},
    {&hf_bthci_evt_fragment, {"Fragment", "bthci_evt.fragment", FT_UINT8, BASE_HEX, VALS(evt_fragment_vals), 0x0, "Fragment", HFILL}},
    {&hf_bthci_evt_data_length, {"Data Length", "bthci_evt.data_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Data Length", HFILL}},
    {&hf_bthci_evt_data, {"Data", "bthci_evt.data", FT_BYTES, BASE_NONE, NULL, 0x0, "Data", HFILL}},
    {&hf_bthci_evt_lap, {"LAP", "bthci_evt.lap", FT_UINT24, BASE_HEX, NULL, 0x0, "Lower Address Part of the inquiry access code", HFILL}},
    {&hf_bthci_evt_local_sam_index, {"Local SAM Index", "bthci_evt.local_sam_index", FT_UINT8, BASE_HEX, NULL, 0x0, "Local SAM Index", HFILL}},
    {&hf_bthci_evt_local_sam_tx_availability, {"Local SAM TX Availability", "bthci_evt.local_sam_tx_availability", FT_UINT8, BASE_HEX, NULL, 0x0, "Local SAM TX Availability", HFILL}},
    {&hf_bthci_evt_local_sam_rx_availability, {"Local SAM RX Availability", "bthci_evt.local_sam_rx_availability", FT_UINT8, BASE_HEX, NULL, 0x0, "Local SAM RX Availability", HFILL}},
    {&hf_bthci_evt_remote_sam_index, {"Remote SAM Index", "bthci_evt.remote_sam_index", FT_UINT8, BASE_HEX, NULL, 0x0, "Remote SAM Index", HFILL}},
    {&hf_bthci_evt_remote_sam_tx_availability, {"Remote SAM TX Availability", "bthci_evt.remote_sam_tx_availability", FT_UINT8, BASE_HEX, NULL, 0x0, "Remote SAM TX Availability", HFILL}},
    {&hf_bthci_evt_remote_sam_rx_availability, {"Remote SAM RX Availability", "bthci_evt.remote_sam_rx_availability", FT_UINT8, BASE_HEX, NULL, 0x0, "Remote SAM RX Availability", HFILL}},
    {&hf_bthci_evt_encryption_key_size, {"Encryption Key Size", "bthci_evt.encryption_key_size", FT_UINT8, BASE_DEC, NULL, 0x0, "Encryption key size, in octets", HFILL}},
    {&hf_bthci_evt_eir, {"Extended Inquiry Response", "bthci_evt.eir", FT_NONE, BASE_NONE, NULL, 0x0, "Extended Inquiry Response", HFILL}},
    {&hf_bthci_evt_fec_required, {"FEC Required", "bthci_evt.fec_required", FT_UINT8, BASE_HEX, VALS(bthci_fec_required_vals), 0x0, "FEC Required", HFILL}},
    {&hf_bthci_evt_lmp_handle, {"LMP Handle", "bthci_evt.lmp_handle", FT_UINT8, BASE_HEX, NULL, 0x0, "LMP Handle", HFILL}},
    {&hf_bthci_evt_inquiry_scan_type, {"Inquiry Scan Type", "bthci_evt.inquiry_scan_type", FT_UINT8, BASE_HEX, VALS(bthci_scan_type_vals), 0x0, "Inquiry Scan Type", HFILL}},
    {&hf_bthci_evt_inquiry_mode, {"Inquiry Mode", "bthci_evt.inquiry_mode", FT_UINT8, BASE_HEX, VALS(evt_inquiry_mode_vals), 0x0, "Inquiry Mode", HFILL}},
    {&hf_bthci_evt_page_scan_type, {"Page Scan Type", "bthci_evt.page_scan_type", FT_UINT8, BASE_HEX, VALS(bthci_scan_type_vals), 0x0, "Page Scan Type", HFILL}},
    {&hf_bthci_evt_afh_channel_assessment_mode, {"AFH Channel Assessment Mode", "bthci_evt.afh_channel_assessment_mode", FT_UINT8, BASE_HEX, VALS(evt_enable_values), 0x0, "AFH Channel Assessment Mode", HFILL}},
    {&hf_bthci_evt_simple_pairing_mode, {"Simple Pairing Mode", "bthci_evt.simple_pairing_mode", FT_UINT8, BASE_HEX, VALS(evt_enable_values), 0x0, "Simple Pairing Mode", HFILL}},
    {&hf_bthci_evt_hash_c, {"Hash C (P-192)", "bthci_evt.hash_c", FT_BYTES, BASE_NONE, NULL, 0x0, "Simple Pairing Hash C from the P-192 public key", HFILL}},
    {&hf_bthci_evt_randomizer_r, {"Randomizer R (P-192)", "bthci_evt.randomizer_r", FT_BYTES, BASE_NONE, NULL, 0x0, "Simple Pairing Randomizer R from the P-192 public key", HFILL}},
    {&hf_bthci_evt_hash_c_256, {"Hash C (P-256)", "bthci_evt.hash_c_256", FT_BYTES, BASE_NONE, NULL, 0x0, "Simple Pairing Hash C from the P-256 public key", HFILL}},
    {&hf_bthci_evt_randomizer_r_256, {"Randomizer R (P-256)", "bthci_evt.randomizer_r_256", FT_BYTES, BASE_NONE, NULL, 0x0, "Simple Pairing Randomizer R from the P-256 public key", HFILL}},
    {&hf_bthci_evt_erroneous_data_reporting, {"Erroneous Data Reporting", "bthci_evt.erroneous_data_reporting", FT_UINT8, BASE_HEX, VALS(evt_enable_values), 0x0, "Erroneous Data Reporting", HFILL}},
    {&hf_bthci_evt_location_domain_aware, {"Location Domain Aware", "bthci_evt.location_domain_aware", FT_UINT8, BASE_HEX, VALS(evt_location_domain_aware_vals), 0x0, "Location Domain Aware", HFILL}},
    {&hf_bthci_evt_location_domain, {"Location Domain", "bthci_evt.location_domain", FT_STRING, BASE_NONE, NULL, 0x0, "ISO 3166-1 country code", HFILL}},
    {&hf_bthci_evt_location_domain_options, {"Location Domain Options", "bthci_evt.location_domain_options", FT_UINT8, BASE_HEX, NULL, 0x0, "Location Domain Options", HFILL}},
    {&hf_bthci_evt_location_options, {"Location Options", "bthci_evt.location_options", FT_UINT8, BASE_HEX, NULL, 0x0, "Location Options", HFILL}},
    {&hf_bthci_evt_flow_control_mode, {"Flow Control Mode", "bthci_evt.flow_control_mode", FT_UINT8, BASE_HEX, VALS(evt_flow_control_mode_vals), 0x0, "Flow Control Mode", HFILL}},
    {&hf_bthci_evt_tx_power_level_gfsk, {"Transmit Power Level GFSK (dBm)", "bthci_evt.tx_power_level_gfsk", FT_INT8, BASE_DEC, NULL, 0x0, "Transmit Power Level GFSK (dBm)", HFILL}},
    {&hf_bthci_evt_tx_power_level_dqpsk, {"Transmit Power Level DQPSK (dBm)", "bthci_evt.tx_power_level_dqpsk", FT_INT8, BASE_DEC, NULL, 0x0, "Transmit Power Level DQPSK (dBm)", HFILL}},
    {&hf_bthci_evt_tx_power_level_8dpsk, {"Transmit Power Level 8DPSK (dBm)", "bthci_evt.tx_power_level_8dpsk", FT_INT8, BASE_DEC, NULL, 0x0, "Transmit Power Level 8DPSK (dBm)", HFILL}},
    {&hf_bthci_evt_best_effort_flush_timeout, {"Best Effort Flush Timeout", "bthci_evt.best_effort_flush_timeout", FT_UINT32, BASE_DEC, NULL, 0x0, "Best Effort Flush Timeout, in microseconds", HFILL}},
    {&hf_bthci_evt_le_supported_host, {"LE Supported Host", "bthci_evt.le_supported_host", FT_UINT8, BASE_HEX, VALS(evt_enable_values), 0x0, "LE Supported Host", HFILL}},
    {&hf_bthci_evt_simultaneous_le_host, {"Simultaneous LE Host", "bthci_evt.simultaneous_le_host", FT_UINT8, BASE_HEX, NULL, 0x0, "Simultaneous LE Host", HFILL}},
    {&hf_bthci_evt_sync_train_interval, {"Synchronization Train Interval", "bthci_evt.sync_train_interval", FT_UINT16, BASE_DEC, NULL, 0x0, "Synchronization Train Interval, in slots", HFILL}},
    {&hf_bthci_evt_sync_train_timeout, {"Synchronization Train Timeout", "bthci_evt.sync_train_timeout", FT_UINT32, BASE_DEC, NULL, 0x0, "Synchronization Train Timeout, in slots", HFILL}},
    {&hf_bthci_evt_secure_connections_host_support, {"Secure Connections Host Support", "bthci_evt.secure_connections_host_support", FT_UINT8, BASE_HEX, VALS(evt_enable_values), 0x0, "Secure Connections Host Support", HFILL}},
    {&hf_bthci_evt_authenticated_payload_timeout, {"Authenticated Payload Timeout", "bthci_evt.authenticated_payload_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Authenticated Payload Timeout, in units of 10 ms", HFILL}},
    {&hf_bthci_evt_extended_page_timeout, {"Extended Page Timeout", "bthci_evt.extended_page_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Extended Page Timeout, in slots", HFILL}},
    {&hf_bthci_evt_extended_inquiry_length, {"Extended Inquiry Length", "bthci_evt.extended_inquiry_length", FT_UINT16, BASE_DEC, NULL, 0x0, "Extended Inquiry Length, in slots", HFILL}},
    {&hf_bthci_evt_supported_commands, {"Supported Commands", "bthci_evt.supported_commands", FT_BYTES, BASE_NONE, NULL, 0x0, "Bit mask of the commands the controller supports", HFILL}},
    {&hf_bthci_evt_max_acl_data_packet_length, {"Maximum ACL Data Packet Length", "bthci_evt.max_acl_data_packet_length", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum ACL Data Packet Length", HFILL}},
    {&hf_bthci_evt_data_block_length, {"Data Block Length", "bthci_evt.data_block_length", FT_UINT16, BASE_DEC, NULL, 0x0, "Data Block Length", HFILL}},
    {&hf_bthci_evt_num_standard_codecs, {"Number of Standard Codecs", "bthci_evt.num_standard_codecs", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Standard Codecs", HFILL}},
    {&hf_bthci_evt_standard_codec, {"Standard Codec", "bthci_evt.standard_codec", FT_UINT8, BASE_HEX, VALS(evt_codec_id_vals), 0x0, "Standard Codec", HFILL}},
    {&hf_bthci_evt_num_vendor_codecs, {"Number of Vendor-Specific Codecs", "bthci_evt.num_vendor_codecs", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Vendor-Specific Codecs", HFILL}},
    {&hf_bthci_evt_vendor_codec_company, {"Company ID", "bthci_evt.vendor_codec_company", FT_UINT16, BASE_HEX, NULL, 0x0, "Company of the vendor-specific codec", HFILL}},
    {&hf_bthci_evt_vendor_codec_id, {"Vendor Codec ID", "bthci_evt.vendor_codec_id", FT_UINT16, BASE_HEX, NULL, 0x0, "Vendor Codec ID", HFILL}},
    {&hf_bthci_evt_codec_transport, {"Codec Transport", "bthci_evt.codec_transport", FT_UINT8, BASE_HEX, NULL, 0x0, "Transports the codec is supported on (bit 0 BR/EDR ACL, 1 BR/EDR SCO and eSCO, 2 LE CIS, 3 LE BIS)", HFILL}},
    {&hf_bthci_evt_num_codec_capabilities, {"Number of Codec Capabilities", "bthci_evt.num_codec_capabilities", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Codec Capabilities", HFILL}},
    {&hf_bthci_evt_codec_capability_length, {"Codec Capability Length", "bthci_evt.codec_capability_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Codec Capability Length", HFILL}},
    {&hf_bthci_evt_codec_capability, {"Codec Capability", "bthci_evt.codec_capability", FT_BYTES, BASE_NONE, NULL, 0x0, "Codec Capability", HFILL}},
    {&hf_bthci_evt_min_controller_delay, {"Minimum Controller Delay", "bthci_evt.min_controller_delay", FT_UINT24, BASE_DEC, NULL, 0x0, "Minimum Controller Delay, in microseconds", HFILL}},
    {&hf_bthci_evt_max_controller_delay, {"Maximum Controller Delay", "bthci_evt.max_controller_delay", FT_UINT24, BASE_DEC, NULL, 0x0, "Maximum Controller Delay, in microseconds", HFILL}},
    {&hf_bthci_evt_simple_pairing_options, {"Simple Pairing Options", "bthci_evt.simple_pairing_options", FT_UINT8, BASE_HEX, NULL, 0x0, "Bit 0: remote public key validation always performed", HFILL}},
    {&hf_bthci_evt_max_encryption_key_size, {"Maximum Encryption Key Size", "bthci_evt.max_encryption_key_size", FT_UINT8, BASE_DEC, NULL, 0x0, "Maximum Encryption Key Size, in octets", HFILL}},
    {&hf_bthci_evt_afh_mode, {"AFH Mode", "bthci_evt.afh_mode", FT_UINT8, BASE_HEX, VALS(evt_enable_values), 0x0, "AFH Mode", HFILL}},
    {&hf_bthci_evt_total_bandwidth, {"Total Bandwidth", "bthci_evt.total_bandwidth", FT_UINT32, BASE_DEC, NULL, 0x0, "Total Bandwidth, in kbps", HFILL}},
    {&hf_bthci_evt_max_guaranteed_bandwidth, {"Maximum Guaranteed Bandwidth", "bthci_evt.max_guaranteed_bandwidth", FT_UINT32, BASE_DEC, NULL, 0x0, "Maximum Guaranteed Bandwidth, in kbps", HFILL}},
    {&hf_bthci_evt_min_latency, {"Minimum Latency", "bthci_evt.min_latency", FT_UINT32, BASE_DEC, NULL, 0x0, "Minimum Latency, in microseconds", HFILL}},
    {&hf_bthci_evt_max_pdu_size, {"Maximum PDU Size", "bthci_evt.max_pdu_size", FT_UINT32, BASE_DEC, NULL, 0x0, "Maximum PDU Size, in octets", HFILL}},
    {&hf_bthci_evt_pal_capabilities, {"PAL Capabilities", "bthci_evt.pal_capabilities", FT_UINT16, BASE_HEX, NULL, 0x0, "PAL Capabilities", HFILL}},
    {&hf_bthci_evt_max_amp_assoc_length, {"Maximum AMP ASSOC Length", "bthci_evt.max_amp_assoc_length", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum AMP ASSOC Length", HFILL}},
    {&hf_bthci_evt_max_flush_timeout, {"Maximum Flush Timeout", "bthci_evt.max_flush_timeout", FT_UINT32, BASE_DEC, NULL, 0x0, "Maximum Flush Timeout, in microseconds", HFILL}},
    {&hf_bthci_evt_amp_assoc_remaining_length, {"AMP ASSOC Remaining Length", "bthci_evt.amp_assoc_remaining_length", FT_UINT16, BASE_DEC, NULL, 0x0, "AMP ASSOC Remaining Length", HFILL}},
    {&hf_bthci_evt_amp_assoc_fragment, {"AMP ASSOC Fragment", "bthci_evt.amp_assoc_fragment", FT_BYTES, BASE_NONE, NULL, 0x0, "AMP ASSOC Fragment", HFILL}},
    {&hf_bthci_evt_num_transports, {"Number of Transports", "bthci_evt.num_transports", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Transports", HFILL}},
    {&hf_bthci_evt_transport_layer, {"Transport Layer", "bthci_evt.transport_layer", FT_UINT8, BASE_HEX, VALS(evt_transport_layer_vals), 0x0, "Transport Layer", HFILL}},
    {&hf_bthci_evt_num_baud_rates, {"Number of Baud Rates", "bthci_evt.num_baud_rates", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Baud Rates", HFILL}},
    {&hf_bthci_evt_to_mws_baud_rate, {"To MWS Baud Rate", "bthci_evt.to_mws_baud_rate", FT_UINT32, BASE_DEC, NULL, 0x0, "Baud rate towards the MWS, in bits per second", HFILL}},
    {&hf_bthci_evt_from_mws_baud_rate, {"From MWS Baud Rate", "bthci_evt.from_mws_baud_rate", FT_UINT32, BASE_DEC, NULL, 0x0, "Baud rate from the MWS, in bits per second", HFILL}},
    {&hf_bthci_evt_le_acl_data_packet_length, {"LE ACL Data Packet Length", "bthci_evt.le_acl_data_packet_length", FT_UINT16, BASE_DEC, NULL, 0x0, "LE ACL Data Packet Length", HFILL}},
    {&hf_bthci_evt_total_num_le_acl_data_packets, {"Total Number of LE ACL Data Packets", "bthci_evt.total_num_le_acl_data_packets", FT_UINT8, BASE_DEC, NULL, 0x0, "Total Number of LE ACL Data Packets", HFILL}},
    {&hf_bthci_evt_iso_data_packet_length, {"ISO Data Packet Length", "bthci_evt.iso_data_packet_length", FT_UINT16, BASE_DEC, NULL, 0x0, "ISO Data Packet Length", HFILL}},
    {&hf_bthci_evt_total_num_iso_data_packets, {"Total Number of ISO Data Packets", "bthci_evt.total_num_iso_data_packets", FT_UINT8, BASE_DEC, NULL, 0x0, "Total Number of ISO Data Packets", HFILL}},
    {&hf_bthci_evt_filter_accept_list_size, {"Filter Accept List Size", "bthci_evt.filter_accept_list_size", FT_UINT8, BASE_DEC, NULL, 0x0, "Filter Accept List Size", HFILL}},
    {&hf_bthci_evt_le_channel_map, {"Channel Map", "bthci_evt.le_channel_map", FT_BYTES, BASE_NONE, NULL, 0x0, "LE channel map, one bit per data channel", HFILL}},
    {&hf_bthci_evt_encrypted_data, {"Encrypted Data", "bthci_evt.encrypted_data", FT_BYTES, BASE_NONE, NULL, 0x0, "Encrypted Data", HFILL}},
    {&hf_bthci_evt_random_number, {"Random Number", "bthci_evt.random_number", FT_BYTES, BASE_NONE, NULL, 0x0, "Random Number", HFILL}},
    {&hf_bthci_evt_le_states, {"LE States", "bthci_evt.le_states", FT_BYTES, BASE_NONE, NULL, 0x0, "Bit mask of the LE state combinations supported", HFILL}},
    {&hf_bthci_evt_num_packets, {"Number of Packets", "bthci_evt.num_packets", FT_UINT16, BASE_DEC, NULL, 0x0, "Number of Packets", HFILL}},
    {&hf_bthci_evt_suggested_max_tx_octets, {"Suggested Maximum TX Octets", "bthci_evt.suggested_max_tx_octets", FT_UINT16, BASE_DEC, NULL, 0x0, "Suggested Maximum TX Octets", HFILL}},
    {&hf_bthci_evt_suggested_max_tx_time, {"Suggested Maximum TX Time", "bthci_evt.suggested_max_tx_time", FT_UINT16, BASE_DEC, NULL, 0x0, "Suggested Maximum TX Time, in microseconds", HFILL}},
    {&hf_bthci_evt_resolving_list_size, {"Resolving List Size", "bthci_evt.resolving_list_size", FT_UINT8, BASE_DEC, NULL, 0x0, "Resolving List Size", HFILL}},
    {&hf_bthci_evt_supported_max_tx_octets, {"Supported Maximum TX Octets", "bthci_evt.supported_max_tx_octets", FT_UINT16, BASE_DEC, NULL, 0x0, "Supported Maximum TX Octets", HFILL}},
    {&hf_bthci_evt_supported_max_tx_time, {"Supported Maximum TX Time", "bthci_evt.supported_max_tx_time", FT_UINT16, BASE_DEC, NULL, 0x0, "Supported Maximum TX Time, in microseconds", HFILL}},
    {&hf_bthci_evt_supported_max_rx_octets, {"Supported Maximum RX Octets", "bthci_evt.supported_max_rx_octets", FT_UINT16, BASE_DEC, NULL, 0x0, "Supported Maximum RX Octets", HFILL}},
    {&hf_bthci_evt_supported_max_rx_time, {"Supported Maximum RX Time", "bthci_evt.supported_max_rx_time", FT_UINT16, BASE_DEC, NULL, 0x0, "Supported Maximum RX Time, in microseconds", HFILL}},
    {&hf_bthci_evt_tx_phy, {"TX PHY", "bthci_evt.tx_phy", FT_UINT8, BASE_HEX, VALS(evt_le_phy_vals), 0x0, "TX PHY", HFILL}},
    {&hf_bthci_evt_rx_phy, {"RX PHY", "bthci_evt.rx_phy", FT_UINT8, BASE_HEX, VALS(evt_le_phy_vals), 0x0, "RX PHY", HFILL}},
    {&hf_bthci_evt_max_advertising_data_length, {"Maximum Advertising Data Length", "bthci_evt.max_advertising_data_length", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum Advertising Data Length", HFILL}},
    {&hf_bthci_evt_num_supported_advertising_sets, {"Number of Supported Advertising Sets", "bthci_evt.num_supported_advertising_sets", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Supported Advertising Sets", HFILL}},
    {&hf_bthci_evt_periodic_advertiser_list_size, {"Periodic Advertiser List Size", "bthci_evt.periodic_advertiser_list_size", FT_UINT8, BASE_DEC, NULL, 0x0, "Periodic Advertiser List Size", HFILL}},
    {&hf_bthci_evt_min_tx_power, {"Minimum TX Power (dBm)", "bthci_evt.min_tx_power", FT_INT8, BASE_DEC, NULL, 0x0, "Minimum TX Power (dBm)", HFILL}},
    {&hf_bthci_evt_max_tx_power, {"Maximum TX Power (dBm)", "bthci_evt.max_tx_power", FT_INT8, BASE_DEC, NULL, 0x0, "Maximum TX Power (dBm)", HFILL}},
    {&hf_bthci_evt_rf_tx_path_compensation, {"RF TX Path Compensation", "bthci_evt.rf_tx_path_compensation", FT_INT16, BASE_DEC, NULL, 0x0, "RF TX Path Compensation, in units of 0.1 dB", HFILL}},
    {&hf_bthci_evt_rf_rx_path_compensation, {"RF RX Path Compensation", "bthci_evt.rf_rx_path_compensation", FT_INT16, BASE_DEC, NULL, 0x0, "RF RX Path Compensation, in units of 0.1 dB", HFILL}},
    {&hf_bthci_evt_sync_handle, {"Sync Handle", "bthci_evt.sync_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "Sync Handle", HFILL}},
    {&hf_bthci_evt_advertising_handle, {"Advertising Handle", "bthci_evt.advertising_handle", FT_UINT8, BASE_HEX, NULL, 0x0, "Advertising Handle", HFILL}},
    {&hf_bthci_evt_supported_switching_sampling_rates, {"Supported Switching Sampling Rates", "bthci_evt.supported_switching_sampling_rates", FT_UINT8, BASE_HEX, NULL, 0x0, "Supported Switching Sampling Rates", HFILL}},
    {&hf_bthci_evt_num_antennae, {"Number of Antennae", "bthci_evt.num_antennae", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of Antennae", HFILL}},
    {&hf_bthci_evt_max_switching_pattern_length, {"Maximum Switching Pattern Length", "bthci_evt.max_switching_pattern_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Maximum Switching Pattern Length", HFILL}},
    {&hf_bthci_evt_max_cte_length, {"Maximum CTE Length", "bthci_evt.max_cte_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Maximum CTE Length, in units of 8 microseconds", HFILL}},
    {&hf_bthci_evt_packet_sequence_number, {"Packet Sequence Number", "bthci_evt.packet_sequence_number", FT_UINT16, BASE_DEC, NULL, 0x0, "Packet Sequence Number", HFILL}},
    {&hf_bthci_evt_tx_time_stamp, {"TX Time Stamp", "bthci_evt.tx_time_stamp", FT_UINT32, BASE_DEC, NULL, 0x0, "TX Time Stamp, in microseconds", HFILL}},
    {&hf_bthci_evt_time_offset, {"Time Offset", "bthci_evt.time_offset", FT_UINT24, BASE_DEC, NULL, 0x0, "Time Offset, in microseconds", HFILL}},
    {&hf_bthci_evt_cig_id, {"CIG ID", "bthci_evt.cig_id", FT_UINT8, BASE_HEX, NULL, 0x0, "CIG ID", HFILL}},
    {&hf_bthci_evt_cis_count, {"CIS Count", "bthci_evt.cis_count", FT_UINT8, BASE_DEC, NULL, 0x0, "CIS Count", HFILL}},
    {&hf_bthci_evt_big_handle, {"BIG Handle", "bthci_evt.big_handle", FT_UINT8, BASE_HEX, NULL, 0x0, "BIG Handle", HFILL}},
    {&hf_bthci_evt_received_sdu_count, {"Received SDU Count", "bthci_evt.received_sdu_count", FT_UINT32, BASE_DEC, NULL, 0x0, "Received SDU Count", HFILL}},
    {&hf_bthci_evt_missed_sdu_count, {"Missed SDU Count", "bthci_evt.missed_sdu_count", FT_UINT32, BASE_DEC, NULL, 0x0, "Missed SDU Count", HFILL}},
    {&hf_bthci_evt_failed_sdu_count, {"Failed SDU Count", "bthci_evt.failed_sdu_count", FT_UINT32, BASE_DEC, NULL, 0x0, "Failed SDU Count", HFILL}},
    {&hf_bthci_evt_tx_unacked_packets, {"TX UnACKed Packets", "bthci_evt.tx_unacked_packets", FT_UINT32, BASE_DEC, NULL, 0x0, "TX UnACKed Packets", HFILL}},
    {&hf_bthci_evt_tx_flushed_packets, {"TX Flushed Packets", "bthci_evt.tx_flushed_packets", FT_UINT32, BASE_DEC, NULL, 0x0, "TX Flushed Packets", HFILL}},
    {&hf_bthci_evt_tx_last_subevent_packets, {"TX Last Subevent Packets", "bthci_evt.tx_last_subevent_packets", FT_UINT32, BASE_DEC, NULL, 0x0, "TX Last Subevent Packets", HFILL}},
    {&hf_bthci_evt_retransmitted_packets, {"Retransmitted Packets", "bthci_evt.retransmitted_packets", FT_UINT32, BASE_DEC, NULL, 0x0, "Retransmitted Packets", HFILL}},
    {&hf_bthci_evt_crc_error_packets, {"CRC Error Packets", "bthci_evt.crc_error_packets", FT_UINT32, BASE_DEC, NULL, 0x0, "CRC Error Packets", HFILL}},
    {&hf_bthci_evt_rx_unreceived_packets, {"RX Unreceived Packets", "bthci_evt.rx_unreceived_packets", FT_UINT32, BASE_DEC, NULL, 0x0, "RX Unreceived Packets", HFILL}},
    {&hf_bthci_evt_duplicate_packets, {"Duplicate Packets", "bthci_evt.duplicate_packets", FT_UINT32, BASE_DEC, NULL, 0x0, "Duplicate Packets", HFILL}},
    {&hf_bthci_evt_phy, {"PHY", "bthci_evt.phy", FT_UINT8, BASE_HEX, VALS(evt_le_power_phy_vals), 0x0, "PHY", HFILL}},
    {&hf_bthci_evt_current_tx_power_level, {"Current TX Power Level (dBm)", "bthci_evt.current_tx_power_level", FT_INT8, BASE_DEC, NULL, 0x0, "Current TX Power Level (dBm)", HFILL}},
    {&hf_bthci_evt_max_tx_power_level, {"Maximum TX Power Level (dBm)", "bthci_evt.max_tx_power_level", FT_INT8, BASE_DEC, NULL, 0x0, "Maximum TX Power Level (dBm)", HFILL}},
    {&hf_bthci_evt_ext_lmp_features, {"Extended LMP Features", "bthci_evt.ext_lmp_features", FT_BYTES, BASE_NONE, NULL, 0x0, "Extended LMP features of a page without named bits", HFILL}},
};

// Registered once in proto_register_bthci_evt. A subtree id left out here would stay at -1 and
// couldn't be used with proto_item_add_subtree.
static gint *ett[] = {
    &ett_bthci_evt,
    &ett_opcode,
    &ett_lmp_subtree,
    &ett_ptype_subtree,
    &ett_eir,
};

/* ---- parameter layouts ---- */

/* How a parameter is added, and the text appended to it. */
enum param_kind : guint8 {
    PARAM_VALUE,          /* a little-endian value */
    PARAM_NAME,           /* zero-terminated text, little-endian flag false */
    // The scaling kinds PARAM_SLOTS, PARAM_BASEBAND_SLOTS, PARAM_CLOCK_OFFSET and PARAM_10MS
    // re-read the value as 16 bits, whatever the row's width says. They fit only rows two bytes
    // wide; on a four-byte value the appended time would reflect only its lower half.
    PARAM_SLOTS,          /* a timeout in baseband slots of 0.625 ms, " slots (%g msec)" */
    PARAM_BASEBAND_SLOTS, /* an interval in baseband slots, " Baseband slots (%f msec)" */
    PARAM_CLOCK_OFFSET,   /* a 15-bit clock offset in units of 1.25 ms, " (%g ms)" */
    // Handed over to bthci_add_class_of_device together with the field and the offset. The row's
    // width isn't passed on, so the 3 in such rows merely documents the layout.
    PARAM_CLASS_OF_DEVICE, /* a Class of Device, its classes beneath it */
    PARAM_10MS,           /* a 16-bit time in units of 10 ms, " (%u ms)" */
};

/* One parameter: its field, offset and width in bytes. */
struct param_row {
    // Address of the field id, read through the pointer at decoding time, after registration has
    // filled it in.
    int *hf;
    // Counted from the start of the event for fixed rows, so the first parameter is at 2, behind
    // the event code and the length byte. In the rows of a counted_group it counts from the start
    // of the group's current element.
    gint offset;
    // A width of -1 takes everything up to the end of the event, as the AMP ASSOC fragment does.
    // Only the last row of a layout can sensibly use it.
    gint width;
    // The default lets plain little-endian values leave the kind out, so the rows that name one
    // are those needing special treatment.
    param_kind kind = PARAM_VALUE;
};

/*
 * A group of parameters repeated as often as the count byte at
 * `count_offset` says (0 to 255 times); group i starts at first + stride * i
 * and its rows' offsets count from there.
 */
struct counted_group {
    // Position of the one-byte count, from the start of the event. The byte is usually shown by a
    // fixed row of the same layout as well, so this offset and that row's have to agree.
    gint count_offset;
    // Start of element 0 from the start of the event. In the groups here it directly follows the
    // count byte.
    gint first;
    // Full size of one element, including reserved bytes that no row shows. Were it computed from
    // the visible rows it would come out too small for Inquiry Result with RSSI, and every element
    // after the first would be read from the wrong place.
    gint stride;
    // Doesn't own the rows; it views one of the static arrays below, which live as long as the
    // program.
    std::span<const param_row> rows;
};

/* What follows the fixed rows of a layout. */
enum layout_tail : guint8 {
    // The default tail: the fixed rows are the whole layout, and the tail's offset, group and code
    // are not looked at.
    TAIL_NONE,
    TAIL_GROUP,         /* the counted group `group` */
    TAIL_LMP_FEATURES,  /* the 8-byte LMP features mask at `tail_offset` */
    TAIL_PACKET_TYPES,  /* the 16-bit packet-type mask at `tail_offset` */
    TAIL_CODE,          /* the variable part decoded by `code`, from `tail_offset` */
};

/* A variable part of a layout, decoded from `offset`. */
typedef void (*tail_decoder)(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, gint offset);

// Describes one event or one command's return parameters. The rows are decoded first, then the
// single tail. TAIL_GROUP needs `group` and TAIL_CODE needs `code` to be set, because
// dissect_layout follows those pointers without a check; the other tails leave both null.
struct param_layout {
    // May be empty, either because there are no parameters (event 0x54), because the tail decodes
    // everything (0x2003), or because a command returns only the status that was already added by
    // the caller.
    std::span<const param_row> rows;
    layout_tail tail = TAIL_NONE;
    // Counted from the start of the event. A group carries its own offsets, so table rows with
    // TAIL_GROUP put a 0 here only to reach the member after it.
    gint tail_offset = 0;
    const counted_group *group = nullptr;
    // Last member on purpose of the brace lists: rows that use it write nullptr for `group` in
    // between. The function gets the offset above and finds any further lengths in the packet
    // itself.
    tail_decoder code = nullptr;
};

/* The variable parts, decoded in code below the tables. */
static void dissect_extended_features(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, gint offset);
// Takes the offset of the feature bytes themselves. dissect_extended_features, by contrast, takes
// the offset of the page number that precedes them, so the two can't be swapped in a layout.
static void dissect_host_features(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, gint offset);
static void dissect_le_features(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, gint offset);
static void dissect_eir(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, gint offset);
// Takes the offset of a length byte that the fixed rows have already shown, and adds just the data
// behind it.
static void dissect_counted_data(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, gint offset);
static void dissect_mws_signaling(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, gint offset);
static void dissect_mws_transport_layers(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, gint offset);
static void dissect_supported_codecs(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, gint offset);
static void dissect_supported_codecs_v2(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, gint offset);
// These decoders are declared ahead because the layout tables take their addresses; their
// definitions in turn use the bit tables and field ids that come after the layouts.
static void dissect_codec_capabilities(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, gint offset);

/* -- events -- */

static const param_row rows_status[] = {
    {&hf_bthci_evt_status, 2, 1},
};

// The commonest opening of an event: alone it serves 0x06, 0x09, 0x30 and 0x47, and with a mask
// from offset 5 it serves 0x0B (LMP features) and 0x1D (packet types). Adding a row here would
// show it in all six.
static const param_row rows_status_handle[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
};

// For events with no status byte, so the handle starts at 2 rather than 3: 0x11, 0x1E, 0x39 and
// 0x57.
static const param_row rows_handle[] = {
    {&hf_bthci_evt_connection_handle, 2, 2},
};

// Serves the pairing requests that carry nothing but the address, and is the head of 0x3D, whose
// eight feature bytes follow at offset 8.
static const param_row rows_bd_addr[] = {
    {&hf_bthci_evt_bd_addr, 2, 6},
};

// Only the count. The responses themselves come from the counted group, which differs between
// events 0x02 and 0x22 while this row is common to both.
static const param_row rows_inquiry_result[] = {
    {&hf_bthci_evt_num_responses, 2, 1},
};

static const param_row rows_inquiry_response[] = {
    {&hf_bthci_evt_bd_addr, 0, 6},
    {&hf_bthci_evt_page_scan_repetition_mode, 6, 1},
    {&hf_bthci_evt_page_scan_period_mode, 7, 1},
    {&hf_bthci_evt_page_scan_mode, 8, 1},
    {&hf_bthci_evt_class_of_device, 9, 3, PARAM_CLASS_OF_DEVICE},
    {&hf_bthci_evt_clock_offset, 12, 2},
};

// Each response takes 14 bytes: 6 + 1 + 1 + 1 + 3 + 2. The first starts at 3 and the second at 17,
// so the second one's clock offset is at 17 + 12 = 29.
static const counted_group inquiry_responses = {2, 3, 14, rows_inquiry_response};

// learn_links reads the same event by fixed positions: the status at 2, the handle at 3 and the
// link type at 11. A change to these offsets has to be made there as well.
static const param_row rows_connect_complete[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_bd_addr, 5, 6},
    {&hf_bthci_evt_link_type, 11, 1},
    {&hf_bthci_evt_encryption_mode, 12, 1},
};

static const param_row rows_connect_request[] = {
    {&hf_bthci_evt_bd_addr, 2, 6},
    {&hf_bthci_evt_class_of_device, 8, 3, PARAM_CLASS_OF_DEVICE},
    {&hf_bthci_evt_link_type, 11, 1},
};

// The status tells whether the disconnection worked, the reason why the link ended. Both use the
// HCI error codes, but only the status decides in learn_links whether the link is dropped.
static const param_row rows_disconnect_complete[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_reason, 5, 1},
};

// Status, address and the 248-byte name add up to 255 bytes, the most the one-byte parameter
// length can express. The name's width is fixed; the text ends at its first zero byte.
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

// The four 32-bit figures start at offset 7 and so aren't aligned. That does no harm, as they are
// fetched bytewise through the tvb and never by casting a pointer.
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

// Announces that a command has been accepted or refused, before its result is known. Its opcode is
// only shown; no return parameters follow, so return_layouts plays no part here.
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

// A pair is four bytes. With a count of 2, the handles are at 3 and 7 and the packet counts at 5
// and 9. A count of 0 leaves just the count item.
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

// An element is the 6-byte address and the 16-byte key, so the second address is at 3 + 22 = 25.
// The length byte leaves room for at most eleven keys, since 1 + 11 * 22 is 243 and a twelfth
// would pass 255.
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

// Here the clock offset gets its milliseconds appended. The inquiry results use the same field
// with the plain kind and show the masked number alone.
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

// Resembles QoS Setup Complete but isn't an extension of it: the direction byte shifts everything
// after the flags by one, and a token bucket size stands between token rate and peak bandwidth.
static const param_row rows_flow_spec_complete[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_flags, 5, 1},
    {&hf_bthci_evt_flow_direction, 6, 1},
    {&hf_bthci_evt_service_type, 7, 1},
    {&hf_bthci_evt_token_rate, 8, 4},
    {&hf_bthci_evt_token_bucket_size, 12, 4},
    {&hf_bthci_evt_peak_bandwidth, 16, 4},
    {&hf_bthci_evt_access_latency, 20, 4},
};

/* One response of Inquiry Result with RSSI; its second byte is reserved. */
static const param_row rows_inquiry_response_rssi[] = {
    {&hf_bthci_evt_bd_addr, 0, 6},
    {&hf_bthci_evt_page_scan_repetition_mode, 6, 1},
    {&hf_bthci_evt_class_of_device, 8, 3, PARAM_CLASS_OF_DEVICE},
    {&hf_bthci_evt_clock_offset, 11, 2},
    {&hf_bthci_evt_rssi, 13, 1},
};

// The same count, start and 14-byte stride as the plain inquiry result, but reached differently: 6
// + 1 + 1 reserved + 3 + 2 + 1. The reserved byte at 7 has no row, hence the jump from offset 6 to
// 8.
static const counted_group inquiry_responses_rssi = {2, 3, 14, rows_inquiry_response_rssi};

// The page number at 5 is shown here and read again by dissect_extended_features, which is given
// the same offset 5 so that it can choose the names for the eight bytes from offset 7.
static const param_row rows_remote_ext_features[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_page_number, 5, 1},
    {&hf_bthci_evt_max_page_number, 6, 1},
};

// The packet lengths at 14 and 16 are two bytes each, while the interval and window in slots
// before them are single bytes and are shown without milliseconds.
static const param_row rows_sync_connection_complete[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_bd_addr, 5, 6},
    {&hf_bthci_evt_link_type, 11, 1},
    {&hf_bthci_evt_transmission_interval, 12, 1},
    {&hf_bthci_evt_retransmission_window, 13, 1},
    {&hf_bthci_evt_rx_packet_length, 14, 2},
    {&hf_bthci_evt_tx_packet_length, 16, 2},
    {&hf_bthci_evt_air_mode, 18, 1},
};

// Has neither address, link type nor air mode, so everything after the handle lies seven bytes
// earlier than in the completion event: the transmission interval is at 5 instead of 12.
static const param_row rows_sync_connection_changed[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_transmission_interval, 5, 1},
    {&hf_bthci_evt_retransmission_window, 6, 1},
    {&hf_bthci_evt_rx_packet_length, 7, 2},
    {&hf_bthci_evt_tx_packet_length, 9, 2},
};

// All four are 16-bit counts of slots, so each gets its time appended; 8 slots, for example, read
// as \" slots (5 msec)\".
static const param_row rows_sniff_subrating[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_max_tx_latency, 5, 2, PARAM_SLOTS},
    {&hf_bthci_evt_max_rx_latency, 7, 2, PARAM_SLOTS},
    {&hf_bthci_evt_min_remote_timeout, 9, 2, PARAM_SLOTS},
    {&hf_bthci_evt_min_local_timeout, 11, 2, PARAM_SLOTS},
};

/* Extended Inquiry Result: always one response, then 240 bytes of AD structures. */
static const param_row rows_extended_inquiry_result[] = {
    {&hf_bthci_evt_num_responses, 2, 1},
    {&hf_bthci_evt_bd_addr, 3, 6},
    {&hf_bthci_evt_page_scan_repetition_mode, 9, 1},
    {&hf_bthci_evt_class_of_device, 11, 3, PARAM_CLASS_OF_DEVICE},
    {&hf_bthci_evt_clock_offset, 14, 2},
    {&hf_bthci_evt_rssi, 16, 1},
};

static const param_row rows_io_capability_response[] = {
    {&hf_bthci_evt_bd_addr, 2, 6},
    {&hf_bthci_evt_io_capability, 8, 1},
    {&hf_bthci_evt_oob_data_present, 9, 1},
    {&hf_bthci_evt_authentication_requirements, 10, 1},
};

static const param_row rows_user_confirmation_request[] = {
    {&hf_bthci_evt_bd_addr, 2, 6},
    {&hf_bthci_evt_numeric_value, 8, 4},
};

// Used by 0x36 and 0x53. The status first moves the address to offset 3, one further than in
// rows_bd_addr.
static const param_row rows_status_bd_addr[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_bd_addr, 3, 6},
};

static const param_row rows_link_supervision_timeout_changed[] = {
    {&hf_bthci_evt_connection_handle, 2, 2},
    {&hf_bthci_evt_timeout, 4, 2, PARAM_SLOTS},
};

static const param_row rows_user_passkey_notification[] = {
    {&hf_bthci_evt_bd_addr, 2, 6},
    {&hf_bthci_evt_passkey, 8, 4},
};

static const param_row rows_keypress_notification[] = {
    {&hf_bthci_evt_bd_addr, 2, 6},
    {&hf_bthci_evt_notification_type, 8, 1},
};

static const param_row rows_status_physical_link[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_physical_link_handle, 3, 1},
};

static const param_row rows_physical_link[] = {
    {&hf_bthci_evt_physical_link_handle, 2, 1},
};

static const param_row rows_disconnection_physical_link[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_physical_link_handle, 3, 1},
    {&hf_bthci_evt_reason, 4, 1},
};

static const param_row rows_physical_link_loss_warning[] = {
    {&hf_bthci_evt_physical_link_handle, 2, 1},
    {&hf_bthci_evt_link_loss_reason, 3, 1},
};

static const param_row rows_logical_link_complete[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_logical_link_handle, 3, 2},
    {&hf_bthci_evt_physical_link_handle, 5, 1},
    {&hf_bthci_evt_tx_flow_spec_id, 6, 1},
};

static const param_row rows_disconnection_logical_link[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_logical_link_handle, 3, 2},
    {&hf_bthci_evt_reason, 5, 1},
};

// The total comes before the count, which therefore stands at 4 instead of the usual 2. The number
// of handles uses the same field as Number of Completed Packets.
static const param_row rows_completed_data_blocks[] = {
    {&hf_bthci_evt_total_num_data_blocks, 2, 2},
    {&hf_bthci_evt_num_handles, 4, 1},
};

static const param_row rows_completed_data_blocks_entry[] = {
    {&hf_bthci_evt_connection_handle, 0, 2},
    {&hf_bthci_evt_num_compl_packets, 2, 2},
    {&hf_bthci_evt_num_completed_blocks, 4, 2},
};

// Reads its count at offset 4 and has six bytes per handle, so the entries start at 5, 11, 17 and
// so on.
static const counted_group completed_data_blocks = {4, 5, 6, rows_completed_data_blocks_entry};

// The start and the end of an AMP test carry the same two parameters, so events 0x49 and 0x4A
// share these rows.
static const param_row rows_amp_test[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_test_scenario, 3, 1},
};

static const param_row rows_amp_receiver_report[] = {
    {&hf_bthci_evt_controller_type, 2, 1},
    {&hf_bthci_evt_receiver_report_reason, 3, 1},
    {&hf_bthci_evt_receiver_report_event_type, 4, 4},
    {&hf_bthci_evt_number_of_frames, 8, 2},
    {&hf_bthci_evt_number_of_error_frames, 10, 2},
    {&hf_bthci_evt_number_of_bits, 12, 4},
    {&hf_bthci_evt_number_of_error_bits, 16, 4},
};

static const param_row rows_short_range_mode_change[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_physical_link_handle, 3, 1},
    {&hf_bthci_evt_short_range_mode, 4, 1},
};

static const param_row rows_amp_status_change[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_amp_status, 3, 1},
};

static const param_row rows_triggered_clock_capture[] = {
    {&hf_bthci_evt_connection_handle, 2, 2},
    {&hf_bthci_evt_which_clock, 4, 1},
    {&hf_bthci_evt_clock, 5, 4},
    {&hf_bthci_evt_slot_offset, 9, 2},
};

// Only the broadcast interval is a 16-bit slot count and gets milliseconds. The next broadcast
// instant is a 32-bit clock value and stays a plain number.
static const param_row rows_sync_train_received[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_bd_addr, 3, 6},
    {&hf_bthci_evt_native_clock_offset, 9, 4},
    {&hf_bthci_evt_afh_channel_map, 13, 10},
    {&hf_bthci_evt_lt_addr, 23, 1},
    {&hf_bthci_evt_next_broadcast_instant, 24, 4},
    {&hf_bthci_evt_cpb_interval, 28, 2, PARAM_SLOTS},
    {&hf_bthci_evt_service_data, 30, 1},
};

/* Connectionless Peripheral Broadcast Receive: its data follow the length at offset 19. */
static const param_row rows_cpb_receive[] = {
    {&hf_bthci_evt_bd_addr, 2, 6},
    {&hf_bthci_evt_lt_addr, 8, 1},
    {&hf_bthci_evt_clock, 9, 4},
    {&hf_bthci_evt_native_clock_offset, 13, 4},
    {&hf_bthci_evt_rx_status, 17, 1},
    {&hf_bthci_evt_fragment, 18, 1},
    {&hf_bthci_evt_data_length, 19, 1},
};

static const param_row rows_bd_addr_lt_addr[] = {
    {&hf_bthci_evt_bd_addr, 2, 6},
    {&hf_bthci_evt_lt_addr, 8, 1},
};

static const param_row rows_channel_map_change[] = {
    {&hf_bthci_evt_afh_channel_map, 2, 10},
};

static const param_row rows_inquiry_response_notification[] = {
    {&hf_bthci_evt_lap, 2, 3},
    {&hf_bthci_evt_rssi, 5, 1},
};

// Local and remote triples have the same shape, index then TX then RX availability, starting at 4
// and 7. There is no status byte in this event.
static const param_row rows_sam_status_change[] = {
    {&hf_bthci_evt_connection_handle, 2, 2},
    {&hf_bthci_evt_local_sam_index, 4, 1},
    {&hf_bthci_evt_local_sam_tx_availability, 5, 1},
    {&hf_bthci_evt_local_sam_rx_availability, 6, 1},
    {&hf_bthci_evt_remote_sam_index, 7, 1},
    {&hf_bthci_evt_remote_sam_tx_availability, 8, 1},
    {&hf_bthci_evt_remote_sam_rx_availability, 9, 1},
};

// Extends rows_encrypt_change by the key size at offset 6; the first three rows are the same. It
// exists separately because the older event ends after the enable byte.
static const param_row rows_encryption_change_v2[] = {
    {&hf_bthci_evt_status, 2, 1},
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_bthci_evt_encryption_enable, 5, 1},
    {&hf_bthci_evt_encryption_key_size, 6, 1},
};

/* Every event but Command Complete, Loopback Command and LE Meta, which are decoded in code. */
static const struct {
    // Compared for equality by find_event_layout from the top, so the order of the entries is free
    // and the first match wins. An event code missing here is shown as raw parameters.
    guint8 code;
    // Brace lists follow the member order of param_layout: rows, tail, tail offset, group, code.
    // For example, the entry for 0x02 names its group in fourth place, after a 0, and the one for
    // 0x2F its decoder in fifth place, after nullptr.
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
    {0x21, {rows_flow_spec_complete}},
    {0x22, {rows_inquiry_result, TAIL_GROUP, 0, &inquiry_responses_rssi}},
    {0x23, {rows_remote_ext_features, TAIL_CODE, 5, nullptr, dissect_extended_features}},
    {0x2C, {rows_sync_connection_complete}},
    {0x2D, {rows_sync_connection_changed}},
    {0x2E, {rows_sniff_subrating}},
    {0x2F, {rows_extended_inquiry_result, TAIL_CODE, 17, nullptr, dissect_eir}},
    {0x30, {rows_status_handle}},
    {0x31, {rows_bd_addr}},
    {0x32, {rows_io_capability_response}},
    {0x33, {rows_user_confirmation_request}},
    {0x34, {rows_bd_addr}},
    {0x35, {rows_bd_addr}},
    {0x36, {rows_status_bd_addr}},
    {0x38, {rows_link_supervision_timeout_changed}},
    {0x39, {rows_handle}},
    {0x3B, {rows_user_passkey_notification}},
    {0x3C, {rows_keypress_notification}},
    {0x3D, {rows_bd_addr, TAIL_CODE, 8, nullptr, dissect_host_features}},
    {0x40, {rows_status_physical_link}},
    {0x41, {rows_physical_link}},
    {0x42, {rows_disconnection_physical_link}},
    {0x43, {rows_physical_link_loss_warning}},
    {0x44, {rows_physical_link}},
    {0x45, {rows_logical_link_complete}},
    {0x46, {rows_disconnection_logical_link}},
    {0x47, {rows_status_handle}},
    {0x48, {rows_completed_data_blocks, TAIL_GROUP, 0, &completed_data_blocks}},
    {0x49, {rows_amp_test}},
    {0x4A, {rows_amp_test}},
    {0x4B, {rows_amp_receiver_report}},
    {0x4C, {rows_short_range_mode_change}},
    {0x4D, {rows_amp_status_change}},
    {0x4E, {rows_triggered_clock_capture}},
    {0x4F, {rows_status}},
    {0x50, {rows_sync_train_received}},
    {0x51, {rows_cpb_receive, TAIL_CODE, 19, nullptr, dissect_counted_data}},
    {0x52, {rows_bd_addr_lt_addr}},
    {0x53, {rows_status_bd_addr}},
    {0x54, {}},
    {0x55, {rows_channel_map_change}},
    {0x56, {rows_inquiry_response_notification}},
    {0x57, {rows_handle}},
    {0x58, {rows_sam_status_change}},
    {0x59, {rows_encryption_change_v2}},
};

/* -- Command Complete return parameters, after the Status at offset 5 -- */

static const param_row ret_bd_addr[] = {
    {&hf_bthci_evt_bd_addr, 6, 6},
};

// The answer to commands that only confirm which connection they acted on, used by opcodes of
// several groups. With the status at 5, the handle takes 6 and 7.
static const param_row ret_handle[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
};

static const param_row ret_role_discovery[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_curr_role, 8, 1},
};

// The four policy rows repeat offset 8, because each shows another bit of the same word. The word
// 0x0005 sets switch and sniff to true, hold and park to false.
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

// The first figure is the controller's capacity and the second the number of keys read. The keys
// themselves don't come in this answer but in Return Link Keys events.
static const param_row ret_stored_link_key[] = {
    {&hf_bthci_evt_max_num_keys, 6, 2},
    {&hf_bthci_evt_num_keys_read, 8, 2},
};

// One byte wide, whereas the number of deleted keys just below takes two. The fields are
// registered with matching types, so the rows can't be merged.
static const param_row ret_keys_written[] = {
    {&hf_bthci_evt_num_keys_written, 6, 1},
};

static const param_row ret_keys_deleted[] = {
    {&hf_bthci_evt_num_keys_deleted, 6, 2},
};

// Ends at 6 + 248 = 254. The name is 248 bytes wide on the wire even when the text is short, and
// the display stops at its first zero.
static const param_row ret_local_name[] = {
    {&hf_bthci_evt_name, 6, 248, PARAM_NAME},
};

static const param_row ret_timeout[] = {
    {&hf_bthci_evt_timeout, 6, 2, PARAM_SLOTS},
};

static const param_row ret_scan_enable[] = {
    {&hf_bthci_evt_scan_enable, 6, 1},
};

// The same shape answers the page scan (0x0C1B) and the inquiry scan (0x0C1D). The interval uses
// the plain kind here, so no milliseconds are appended to either number.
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
    {&hf_bthci_evt_class_of_device, 6, 3, PARAM_CLASS_OF_DEVICE},
};

// All three rows cover bytes 6 and 7 and rely on the masks of their fields; the remaining bits of
// the voice setting have no field and aren't listed.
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

// Three flags of one byte. 0x06 means that inquiry scans and periodic inquiries are suspended
// while page scans aren't.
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

// Shows the count that the group below reads again to know how many access codes follow.
static const param_row ret_current_iac_lap[] = {
    {&hf_bthci_evt_num_curr_iac, 6, 1},
};

static const param_row ret_iac_lap[] = {
    {&hf_bthci_evt_iac_lap, 0, 3},
};

// Each LAP is three bytes without padding. For a count of 2 they are at 7 and 10, and the answer
// ends at 13.
static const counted_group current_iac_laps = {6, 7, 3, ret_iac_lap};

static const param_row ret_page_scan_period_mode[] = {
    {&hf_bthci_evt_page_scan_period_mode, 6, 1},
};

static const param_row ret_page_scan_mode[] = {
    {&hf_bthci_evt_page_scan_mode, 6, 1},
};

// The HCI version and revision come first, then the LMP version, the manufacturer and the LMP
// subversion. The last three match the order in Read Remote Ver Info Complete, where they start at
// 5.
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

static const param_row ret_read_lmp_handle[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_lmp_handle, 8, 1},
};

static const param_row ret_logical_link_cancel[] = {
    {&hf_bthci_evt_physical_link_handle, 6, 1},
    {&hf_bthci_evt_tx_flow_spec_id, 7, 1},
};

// The LT_ADDR is a single byte, so the interval starts at the odd offset 7.
static const param_row ret_set_cpb[] = {
    {&hf_bthci_evt_lt_addr, 6, 1},
    {&hf_bthci_evt_cpb_interval, 7, 2, PARAM_SLOTS},
};

static const param_row ret_set_cpb_receive[] = {
    {&hf_bthci_evt_bd_addr, 6, 6},
    {&hf_bthci_evt_lt_addr, 12, 1},
};

// Same four bits as ret_link_policy_settings, two bytes earlier for want of a handle.
static const param_row ret_default_link_policy[] = {
    {&hf_bthci_evt_link_policy_setting_switch, 6, 2},
    {&hf_bthci_evt_link_policy_setting_hold, 6, 2},
    {&hf_bthci_evt_link_policy_setting_sniff, 6, 2},
    {&hf_bthci_evt_link_policy_setting_park, 6, 2},
};

static const param_row ret_inquiry_scan_type[] = {
    {&hf_bthci_evt_inquiry_scan_type, 6, 1},
};

static const param_row ret_inquiry_mode[] = {
    {&hf_bthci_evt_inquiry_mode, 6, 1},
};

static const param_row ret_page_scan_type[] = {
    {&hf_bthci_evt_page_scan_type, 6, 1},
};

static const param_row ret_afh_channel_assessment_mode[] = {
    {&hf_bthci_evt_afh_channel_assessment_mode, 6, 1},
};

// Just the FEC byte. The 240 bytes of response data from offset 7 are left to dissect_eir, which
// also serves the Extended Inquiry Result event.
static const param_row ret_extended_inquiry_response[] = {
    {&hf_bthci_evt_fec_required, 6, 1},
};

static const param_row ret_simple_pairing_mode[] = {
    {&hf_bthci_evt_simple_pairing_mode, 6, 1},
};

static const param_row ret_local_oob_data[] = {
    {&hf_bthci_evt_hash_c, 6, 16},
    {&hf_bthci_evt_randomizer_r, 22, 16},
};

// Four answers share this row: 0x0C58, 0x2007, 0x2036 and 0x207F. Each returns one signed dBm
// value right after the status.
static const param_row ret_tx_power[] = {
    {&hf_bthci_evt_transmit_power_level, 6, 1},
};

static const param_row ret_erroneous_data_reporting[] = {
    {&hf_bthci_evt_erroneous_data_reporting, 6, 1},
};

// The domain is a two-letter text, stored without a terminating zero, so it is registered as a
// string of fixed width and not as FT_STRINGZ like the names.
static const param_row ret_location_data[] = {
    {&hf_bthci_evt_location_domain_aware, 6, 1},
    {&hf_bthci_evt_location_domain, 7, 2},
    {&hf_bthci_evt_location_domain_options, 9, 1},
    {&hf_bthci_evt_location_options, 10, 1},
};

static const param_row ret_flow_control_mode[] = {
    {&hf_bthci_evt_flow_control_mode, 6, 1},
};

static const param_row ret_enhanced_tx_power_level[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_tx_power_level_gfsk, 8, 1},
    {&hf_bthci_evt_tx_power_level_dqpsk, 9, 1},
    {&hf_bthci_evt_tx_power_level_8dpsk, 10, 1},
};

static const param_row ret_best_effort_flush_timeout[] = {
    {&hf_bthci_evt_logical_link_handle, 6, 2},
    {&hf_bthci_evt_best_effort_flush_timeout, 8, 4},
};

static const param_row ret_le_host_support[] = {
    {&hf_bthci_evt_le_supported_host, 6, 1},
    {&hf_bthci_evt_simultaneous_le_host, 7, 1},
};

static const param_row ret_lt_addr[] = {
    {&hf_bthci_evt_lt_addr, 6, 1},
};

// The timeout is a slot count too, but 32 bits wide, so it keeps the plain kind: PARAM_SLOTS would
// compute the time from its lower 16 bits only.
static const param_row ret_sync_train_parameters[] = {
    {&hf_bthci_evt_sync_train_interval, 6, 2, PARAM_SLOTS},
    {&hf_bthci_evt_sync_train_timeout, 8, 4},
    {&hf_bthci_evt_service_data, 12, 1},
};

static const param_row ret_sync_train_interval[] = {
    {&hf_bthci_evt_sync_train_interval, 6, 2, PARAM_SLOTS},
};

static const param_row ret_secure_connections_host_support[] = {
    {&hf_bthci_evt_secure_connections_host_support, 6, 1},
};

// The unit is 10 ms and not a slot, hence a kind of its own: 3000 reads as \" (30000 ms)\".
static const param_row ret_authenticated_payload_timeout[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_authenticated_payload_timeout, 8, 2, PARAM_10MS},
};

// Begins like ret_local_oob_data and adds the P-256 pair, four blocks of 16 bytes at 6, 22, 38 and
// 54, ending at 70.
static const param_row ret_local_oob_extended_data[] = {
    {&hf_bthci_evt_hash_c, 6, 16},
    {&hf_bthci_evt_randomizer_r, 22, 16},
    {&hf_bthci_evt_hash_c_256, 38, 16},
    {&hf_bthci_evt_randomizer_r_256, 54, 16},
};

static const param_row ret_extended_page_timeout[] = {
    {&hf_bthci_evt_extended_page_timeout, 6, 2, PARAM_SLOTS},
};

static const param_row ret_extended_inquiry_length[] = {
    {&hf_bthci_evt_extended_inquiry_length, 6, 2, PARAM_SLOTS},
};

// A mask of 64 bytes shown as one run of hex. The single commands aren't broken out, so a reader
// has to find the byte and the bit by hand.
static const param_row ret_supported_commands[] = {
    {&hf_bthci_evt_supported_commands, 6, 64},
};

// The tail for opcode 0x1004 starts again at offset 6, the page number shown here, and finds the
// features at 8.
static const param_row ret_local_ext_features[] = {
    {&hf_bthci_evt_page_number, 6, 1},
    {&hf_bthci_evt_max_page_number, 7, 1},
};

static const param_row ret_data_block_size[] = {
    {&hf_bthci_evt_max_acl_data_packet_length, 6, 2},
    {&hf_bthci_evt_data_block_length, 8, 2},
    {&hf_bthci_evt_total_num_data_blocks, 10, 2},
};

static const param_row ret_simple_pairing_options[] = {
    {&hf_bthci_evt_simple_pairing_options, 6, 1},
    {&hf_bthci_evt_max_encryption_key_size, 7, 1},
};

// Three-byte little-endian numbers: the bytes 10 27 00 at offset 6 give 0x002710, or 10000
// microseconds.
static const param_row ret_controller_delay[] = {
    {&hf_bthci_evt_min_controller_delay, 6, 3},
    {&hf_bthci_evt_max_controller_delay, 9, 3},
};

static const param_row ret_afh_channel_map[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_afh_mode, 8, 1},
    {&hf_bthci_evt_afh_channel_map, 9, 10},
};

static const param_row ret_clock[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_clock, 8, 4},
    {&hf_bthci_evt_clock_accuracy, 12, 2},
};

static const param_row ret_encryption_key_size[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_encryption_key_size, 8, 1},
};

// The four bandwidth, latency and size figures are 32 bits each and start at the odd offset 7. The
// sequence runs without gaps to the flush timeouts at 28 and 32, so a changed width shifts all the
// rows after it.
static const param_row ret_local_amp_info[] = {
    {&hf_bthci_evt_amp_status, 6, 1},
    {&hf_bthci_evt_total_bandwidth, 7, 4},
    {&hf_bthci_evt_max_guaranteed_bandwidth, 11, 4},
    {&hf_bthci_evt_min_latency, 15, 4},
    {&hf_bthci_evt_max_pdu_size, 19, 4},
    {&hf_bthci_evt_controller_type, 23, 1},
    {&hf_bthci_evt_pal_capabilities, 24, 2},
    {&hf_bthci_evt_max_amp_assoc_length, 26, 2},
    {&hf_bthci_evt_max_flush_timeout, 28, 4},
    {&hf_bthci_evt_best_effort_flush_timeout, 32, 4},
};

// The fragment takes the rest of the event and isn't limited by the remaining length, which can
// count more bytes than one event holds; the rest then comes in further answers.
static const param_row ret_local_amp_assoc[] = {
    {&hf_bthci_evt_physical_link_handle, 6, 1},
    {&hf_bthci_evt_amp_assoc_remaining_length, 7, 2},
    {&hf_bthci_evt_amp_assoc_fragment, 9, -1},
};

static const param_row ret_physical_link[] = {
    {&hf_bthci_evt_physical_link_handle, 6, 1},
};

static const param_row ret_le_buffer_size[] = {
    {&hf_bthci_evt_le_acl_data_packet_length, 6, 2},
    {&hf_bthci_evt_total_num_le_acl_data_packets, 8, 1},
};

// Repeats the first version and appends the figures for isochronous data at 9 and 11. The older
// answer ends at offset 9, so it needs its shorter layout.
static const param_row ret_le_buffer_size_v2[] = {
    {&hf_bthci_evt_le_acl_data_packet_length, 6, 2},
    {&hf_bthci_evt_total_num_le_acl_data_packets, 8, 1},
    {&hf_bthci_evt_iso_data_packet_length, 9, 2},
    {&hf_bthci_evt_total_num_iso_data_packets, 11, 1},
};

static const param_row ret_filter_accept_list_size[] = {
    {&hf_bthci_evt_filter_accept_list_size, 6, 1},
};

// Five bytes hold 40 bits, of which the 37 data channels use the lower ones. The map is shown as
// raw bytes.
static const param_row ret_le_channel_map[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_le_channel_map, 8, 5},
};

static const param_row ret_encrypted_data[] = {
    {&hf_bthci_evt_encrypted_data, 6, 16},
};

static const param_row ret_random_number[] = {
    {&hf_bthci_evt_random_number, 6, 8},
};

static const param_row ret_le_states[] = {
    {&hf_bthci_evt_le_states, 6, 8},
};

static const param_row ret_test_end[] = {
    {&hf_bthci_evt_num_packets, 6, 2},
};

static const param_row ret_suggested_data_length[] = {
    {&hf_bthci_evt_suggested_max_tx_octets, 6, 2},
    {&hf_bthci_evt_suggested_max_tx_time, 8, 2},
};

static const param_row ret_resolving_list_size[] = {
    {&hf_bthci_evt_resolving_list_size, 6, 1},
};

static const param_row ret_resolvable_address[] = {
    {&hf_bthci_evt_bd_addr, 6, 6},
};

static const param_row ret_max_data_length[] = {
    {&hf_bthci_evt_supported_max_tx_octets, 6, 2},
    {&hf_bthci_evt_supported_max_tx_time, 8, 2},
    {&hf_bthci_evt_supported_max_rx_octets, 10, 2},
    {&hf_bthci_evt_supported_max_rx_time, 12, 2},
};

static const param_row ret_le_phy[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_tx_phy, 8, 1},
    {&hf_bthci_evt_rx_phy, 9, 1},
};

static const param_row ret_max_advertising_data_length[] = {
    {&hf_bthci_evt_max_advertising_data_length, 6, 2},
};

static const param_row ret_num_advertising_sets[] = {
    {&hf_bthci_evt_num_supported_advertising_sets, 6, 1},
};

static const param_row ret_periodic_advertiser_list_size[] = {
    {&hf_bthci_evt_periodic_advertiser_list_size, 6, 1},
};

// Minimum before maximum, both signed, so EC 14 reads as -20 dBm to 20 dBm.
static const param_row ret_le_transmit_power[] = {
    {&hf_bthci_evt_min_tx_power, 6, 1},
    {&hf_bthci_evt_max_tx_power, 7, 1},
};

static const param_row ret_rf_path_compensation[] = {
    {&hf_bthci_evt_rf_tx_path_compensation, 6, 2},
    {&hf_bthci_evt_rf_rx_path_compensation, 8, 2},
};

static const param_row ret_sync_handle[] = {
    {&hf_bthci_evt_sync_handle, 6, 2},
};

static const param_row ret_antenna_information[] = {
    {&hf_bthci_evt_supported_switching_sampling_rates, 6, 1},
    {&hf_bthci_evt_num_antennae, 7, 1},
    {&hf_bthci_evt_max_switching_pattern_length, 8, 1},
    {&hf_bthci_evt_max_cte_length, 9, 1},
};

// The time offset is only three bytes wide, after a 32-bit time stamp, so the answer ends at 17.
static const param_row ret_iso_tx_sync[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_packet_sequence_number, 8, 2},
    {&hf_bthci_evt_tx_time_stamp, 10, 4},
    {&hf_bthci_evt_time_offset, 14, 3},
};

// Shared by the two commands that set up a CIG, 0x2062 and 0x2063. The CIS count at 7 is also the
// count byte of the group cis_handles.
static const param_row ret_cig_parameters[] = {
    {&hf_bthci_evt_cig_id, 6, 1},
    {&hf_bthci_evt_cis_count, 7, 1},
};

static const param_row ret_cig_id[] = {
    {&hf_bthci_evt_cig_id, 6, 1},
};

static const param_row ret_big_handle[] = {
    {&hf_bthci_evt_big_handle, 6, 1},
};

static const param_row ret_iso_test_counters[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_received_sdu_count, 8, 4},
    {&hf_bthci_evt_missed_sdu_count, 12, 4},
    {&hf_bthci_evt_failed_sdu_count, 16, 4},
};

// Seven 32-bit counters in a row, from 8 to 36. Their order is the only thing that tells them
// apart, so a swapped pair would go unnoticed in the display.
static const param_row ret_iso_link_quality[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_tx_unacked_packets, 8, 4},
    {&hf_bthci_evt_tx_flushed_packets, 12, 4},
    {&hf_bthci_evt_tx_last_subevent_packets, 16, 4},
    {&hf_bthci_evt_retransmitted_packets, 20, 4},
    {&hf_bthci_evt_crc_error_packets, 24, 4},
    {&hf_bthci_evt_rx_unreceived_packets, 28, 4},
    {&hf_bthci_evt_duplicate_packets, 32, 4},
};

static const param_row ret_enhanced_transmit_power_level[] = {
    {&hf_bthci_evt_connection_handle, 6, 2},
    {&hf_bthci_evt_phy, 8, 1},
    {&hf_bthci_evt_current_tx_power_level, 9, 1},
    {&hf_bthci_evt_max_tx_power_level, 10, 1},
};

static const param_row ret_advertising_handle[] = {
    {&hf_bthci_evt_advertising_handle, 6, 1},
};
/* The CIS connection handles of LE Set CIG Parameters, as many as its CIS count. */
static const param_row ret_cis_handle[] = {
    {&hf_bthci_evt_connection_handle, 0, 2},
};

// Two bytes for each CIS: with a count of 3 the handles are at 8, 10 and 12. A count of 0 adds
// nothing.
static const counted_group cis_handles = {7, 8, 2, ret_cis_handle};

/* Commands whose return parameters are the Status alone. */
static const param_layout ret_status_only = {};

/* The commands whose return parameters are known, by full opcode. */
static const struct {
    // Group and command number in one: the upper six bits are the OGF, the lower ten the OCF.
    // 0x0C14 is group 3, command 0x14. The entries are grouped by theme and not sorted, so a
    // binary search wouldn't work on them.
    guint16 opcode;
    // Offsets still count from the start of the event, so they begin at 6, behind the status that
    // dissect_command_complete adds for every entry. A layout that showed the status itself would
    // list it twice.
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
    /* link control, Bluetooth 1.2 to 5.4 */
    {0x0408, {ret_bd_addr}},
    {0x041A, {ret_bd_addr}},
    {0x0420, {ret_read_lmp_handle}},
    {0x042B, {ret_bd_addr}},
    {0x042C, {ret_bd_addr}},
    {0x042D, {ret_bd_addr}},
    {0x042E, {ret_bd_addr}},
    {0x042F, {ret_bd_addr}},
    {0x0430, {ret_bd_addr}},
    {0x0433, {ret_bd_addr}},
    {0x0434, {ret_bd_addr}},
    {0x043B, {ret_logical_link_cancel}},
    {0x0440, {ret_bd_addr}},
    {0x0441, {ret_set_cpb}},
    {0x0442, {ret_set_cpb_receive}},
    {0x0445, {ret_bd_addr}},
    /* link policy */
    {0x080E, {ret_default_link_policy}},
    {0x080F, ret_status_only},
    {0x0811, {ret_handle}},
    /* controller and baseband */
    {0x0C3F, ret_status_only},
    {0x0C42, {ret_inquiry_scan_type}},
    {0x0C43, ret_status_only},
    {0x0C44, {ret_inquiry_mode}},
    {0x0C45, ret_status_only},
    {0x0C46, {ret_page_scan_type}},
    {0x0C47, ret_status_only},
    {0x0C48, {ret_afh_channel_assessment_mode}},
    {0x0C49, ret_status_only},
    {0x0C51, {ret_extended_inquiry_response, TAIL_CODE, 7, nullptr, dissect_eir}},
    {0x0C52, ret_status_only},
    {0x0C55, {ret_simple_pairing_mode}},
    {0x0C56, ret_status_only},
    {0x0C57, {ret_local_oob_data}},
    {0x0C58, {ret_tx_power}},
    {0x0C59, ret_status_only},
    {0x0C5A, {ret_erroneous_data_reporting}},
    {0x0C5B, ret_status_only},
    {0x0C60, {ret_bd_addr}},
    {0x0C61, {ret_timeout}},
    {0x0C62, ret_status_only},
    {0x0C63, ret_status_only},
    {0x0C64, {ret_location_data}},
    {0x0C65, ret_status_only},
    {0x0C66, {ret_flow_control_mode}},
    {0x0C67, ret_status_only},
    {0x0C68, {ret_enhanced_tx_power_level}},
    {0x0C69, {ret_best_effort_flush_timeout}},
    {0x0C6A, ret_status_only},
    {0x0C6C, {ret_le_host_support}},
    {0x0C6D, ret_status_only},
    {0x0C6E, ret_status_only},
    {0x0C6F, ret_status_only},
    {0x0C70, {{}, TAIL_CODE, 6, nullptr, dissect_mws_signaling}},
    {0x0C71, ret_status_only},
    {0x0C72, ret_status_only},
    {0x0C73, ret_status_only},
    {0x0C74, {ret_lt_addr}},
    {0x0C75, {ret_lt_addr}},
    {0x0C76, {ret_lt_addr}},
    {0x0C77, {ret_sync_train_parameters}},
    {0x0C78, {ret_sync_train_interval}},
    {0x0C79, {ret_secure_connections_host_support}},
    {0x0C7A, ret_status_only},
    {0x0C7B, {ret_authenticated_payload_timeout}},
    {0x0C7C, {ret_handle}},
    {0x0C7D, {ret_local_oob_extended_data}},
    {0x0C7E, {ret_extended_page_timeout}},
    {0x0C7F, ret_status_only},
    {0x0C80, {ret_extended_inquiry_length}},
    {0x0C81, ret_status_only},
    {0x0C82, ret_status_only},
    {0x0C83, ret_status_only},
    {0x0C84, ret_status_only},
    /* informational parameters */
    {0x1002, {ret_supported_commands}},
    {0x1004, {ret_local_ext_features, TAIL_CODE, 6, nullptr, dissect_extended_features}},
    {0x100A, {ret_data_block_size}},
    {0x100B, {{}, TAIL_CODE, 6, nullptr, dissect_supported_codecs}},
    {0x100C, {ret_simple_pairing_options}},
    {0x100D, {{}, TAIL_CODE, 6, nullptr, dissect_supported_codecs_v2}},
    {0x100E, {{}, TAIL_CODE, 6, nullptr, dissect_codec_capabilities}},
    {0x100F, {ret_controller_delay}},
    /* status parameters */
    {0x1406, {ret_afh_channel_map}},
    {0x1407, {ret_clock}},
    {0x1408, {ret_encryption_key_size}},
    {0x1409, {ret_local_amp_info}},
    {0x140A, {ret_local_amp_assoc}},
    {0x140B, {ret_physical_link}},
    {0x140C, {{}, TAIL_CODE, 6, nullptr, dissect_mws_transport_layers}},
    {0x140D, ret_status_only},
    /* testing */
    {0x1804, ret_status_only},
    {0x1807, ret_status_only},
    {0x1808, ret_status_only},
    {0x180A, {ret_handle}},
    /* LE controller */
    {0x2001, ret_status_only},
    {0x2002, {ret_le_buffer_size}},
    {0x2003, {{}, TAIL_CODE, 6, nullptr, dissect_le_features}},
    {0x2005, ret_status_only},
    {0x2006, ret_status_only},
    {0x2007, {ret_tx_power}},
    {0x2008, ret_status_only},
    {0x2009, ret_status_only},
    {0x200A, ret_status_only},
    {0x200B, ret_status_only},
    {0x200C, ret_status_only},
    {0x200E, ret_status_only},
    {0x200F, {ret_filter_accept_list_size}},
    {0x2010, ret_status_only},
    {0x2011, ret_status_only},
    {0x2012, ret_status_only},
    {0x2014, ret_status_only},
    {0x2015, {ret_le_channel_map}},
    {0x2017, {ret_encrypted_data}},
    {0x2018, {ret_random_number}},
    {0x201A, {ret_handle}},
    {0x201B, {ret_handle}},
    {0x201C, {ret_le_states}},
    {0x201D, ret_status_only},
    {0x201E, ret_status_only},
    {0x201F, {ret_test_end}},
    {0x2020, {ret_handle}},
    {0x2021, {ret_handle}},
    {0x2022, {ret_handle}},
    {0x2023, {ret_suggested_data_length}},
    {0x2024, ret_status_only},
    {0x2027, ret_status_only},
    {0x2028, ret_status_only},
    {0x2029, ret_status_only},
    {0x202A, {ret_resolving_list_size}},
    {0x202B, {ret_resolvable_address}},
    {0x202C, {ret_resolvable_address}},
    {0x202D, ret_status_only},
    {0x202E, ret_status_only},
    {0x202F, {ret_max_data_length}},
    {0x2030, {ret_le_phy}},
    {0x2031, ret_status_only},
    {0x2033, ret_status_only},
    {0x2034, ret_status_only},
    {0x2035, ret_status_only},
    {0x2036, {ret_tx_power}},
    {0x2037, ret_status_only},
    {0x2038, ret_status_only},
    {0x2039, ret_status_only},
    {0x203A, {ret_max_advertising_data_length}},
    {0x203B, {ret_num_advertising_sets}},
    {0x203C, ret_status_only},
    {0x203D, ret_status_only},
    {0x203E, ret_status_only},
    {0x203F, ret_status_only},
    {0x2040, ret_status_only},
    {0x2041, ret_status_only},
    {0x2042, ret_status_only},
    {0x2045, ret_status_only},
    {0x2046, ret_status_only},
    {0x2047, ret_status_only},
    {0x2048, ret_status_only},
    {0x2049, ret_status_only},
    {0x204A, {ret_periodic_advertiser_list_size}},
    {0x204B, {ret_le_transmit_power}},
    {0x204C, {ret_rf_path_compensation}},
    {0x204D, ret_status_only},
    {0x204E, ret_status_only},
    {0x204F, ret_status_only},
    {0x2050, ret_status_only},
    {0x2051, ret_status_only},
    {0x2052, ret_status_only},
    {0x2053, {ret_sync_handle}},
    {0x2054, {ret_handle}},
    {0x2055, {ret_handle}},
    {0x2056, {ret_handle}},
    {0x2057, {ret_handle}},
    {0x2058, {ret_antenna_information}},
    {0x2059, ret_status_only},
    {0x205A, {ret_handle}},
    {0x205B, {ret_handle}},
    {0x205C, {ret_handle}},
    {0x205D, ret_status_only},
    {0x205F, ret_status_only},
    {0x2060, {ret_le_buffer_size_v2}},
    /* LE isochronous channels */
    {0x2061, {ret_iso_tx_sync}},
    {0x2062, {ret_cig_parameters, TAIL_GROUP, 0, &cis_handles}},
    {0x2063, {ret_cig_parameters, TAIL_GROUP, 0, &cis_handles}},
    {0x2065, {ret_cig_id}},
    {0x2067, {ret_handle}},
    {0x206C, {ret_big_handle}},
    {0x206E, {ret_handle}},
    {0x206F, {ret_handle}},
    {0x2070, {ret_handle}},
    {0x2071, {ret_handle}},
    {0x2072, {ret_iso_test_counters}},
    {0x2073, {ret_iso_test_counters}},
    {0x2074, ret_status_only},
    {0x2075, {ret_iso_link_quality}},
    /* LE power control, subrating and periodic advertising with responses */
    {0x2076, {ret_enhanced_transmit_power_level}},
    {0x2078, {ret_handle}},
    {0x2079, {ret_handle}},
    {0x207A, {ret_handle}},
    {0x207B, ret_status_only},
    {0x207C, ret_status_only},
    {0x207D, ret_status_only},
    {0x207F, {ret_tx_power}},
    {0x2082, {ret_advertising_handle}},
    {0x2083, {ret_sync_handle}},
    {0x2084, {ret_sync_handle}},
    {0x2086, {ret_advertising_handle}},
};

/* The LMP features mask: the bits of its first three bytes. */
static const struct {
    // The mask isn't stored here; it belongs to the field's entry in the hf table. This table only
    // supplies the byte the field is read from.
    int *hf;
    // Position within the features mask, not within the event; dissect_lmp_features adds the
    // mask's own offset.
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

/*
 * Bit masks whose bits are named by a table: each bit becomes a field of its
 * own, registered from the table (label the bit's name, value 0 or 1).
 */
struct named_bit {
    // Byte from the start of the eight-byte block, so 0 to 7. In the tables below a bit number of
    // the whole block is byte * 8 plus the bit's position: {5, 0x10} is bit 44.
    gint byte;
    // Exactly one bit, since the field is shown with true and false. A wider mask would shift down
    // to values above 1, which evt_boolean doesn't name.
    guint8 mask;
    // Serves as both the label and the description of the generated field. The registered field
    // keeps the pointer, so the text must outlive registration, as string literals do.
    const char *name;
};

/* LMP feature page 0 beyond the bits of the first three bytes registered above. */
static const named_bit lmp_features_page0_more[] = {
    {2, 0x80, "broadcast encryption"},
    {3, 0x02, "EDR ACL 2 Mb/s mode"},
    {3, 0x04, "EDR ACL 3 Mb/s mode"},
    {3, 0x08, "enhanced inquiry scan"},
    {3, 0x10, "interlaced inquiry scan"},
    {3, 0x20, "interlaced page scan"},
    {3, 0x40, "RSSI with inquiry results"},
    {3, 0x80, "extended SCO link (EV3 packets)"},
    {4, 0x01, "EV4 packets"},
    {4, 0x02, "EV5 packets"},
    {4, 0x08, "AFH capable peripheral"},
    {4, 0x10, "AFH classification peripheral"},
    {4, 0x20, "BR/EDR not supported"},
    {4, 0x40, "LE supported (controller)"},
    {4, 0x80, "3-slot EDR ACL packets"},
    {5, 0x01, "5-slot EDR ACL packets"},
    {5, 0x02, "sniff subrating"},
    {5, 0x04, "pause encryption"},
    {5, 0x08, "AFH capable central"},
    {5, 0x10, "AFH classification central"},
    {5, 0x20, "EDR eSCO 2 Mb/s mode"},
    {5, 0x40, "EDR eSCO 3 Mb/s mode"},
    {5, 0x80, "3-slot EDR eSCO packets"},
    {6, 0x01, "extended inquiry response"},
    {6, 0x02, "simultaneous LE and BR/EDR to same device capable (controller)"},
    {6, 0x08, "secure simple pairing (controller support)"},
    {6, 0x10, "encapsulated PDU"},
    {6, 0x20, "erroneous data reporting"},
    {6, 0x40, "non-flushable packet boundary flag"},
    {7, 0x01, "HCI link supervision timeout changed event"},
    {7, 0x02, "variable inquiry TX power level"},
    {7, 0x04, "enhanced power control"},
    {7, 0x80, "extended features"},
};

/* LMP feature page 1: the host's features. */
static const named_bit lmp_features_page1[] = {
    {0, 0x01, "secure simple pairing (host support)"},
    {0, 0x02, "LE supported (host)"},
    {0, 0x04, "simultaneous LE and BR/EDR to same device capable (host)"},
    {0, 0x08, "secure connections (host support)"},
};

// Chosen when the page number byte is 2. Its names lie in the first two bytes of the block; the
// other six are covered by the title item but have no item of their own.
static const named_bit lmp_features_page2[] = {
    {0, 0x01, "connectionless peripheral broadcast - central operation"},
    {0, 0x02, "connectionless peripheral broadcast - peripheral operation"},
    {0, 0x04, "synchronization train"},
    {0, 0x08, "synchronization scan"},
    {0, 0x10, "HCI inquiry response notification event"},
    {0, 0x20, "generalized interlaced scan"},
    {0, 0x40, "coarse clock adjustment"},
    {1, 0x01, "secure connections (controller support)"},
    {1, 0x02, "ping"},
    {1, 0x04, "slot availability mask"},
    {1, 0x08, "train nudging"},
};

// Bits that aren't listed, such as byte 5 mask 0x04 and all of bytes 6 and 7, simply produce no
// item. Adding a row is enough to show another bit, because the id array and the field storage
// take their sizes from this table.
static const named_bit le_features[] = {
    {0, 0x01, "LE Encryption"},
    {0, 0x02, "Connection Parameters Request Procedure"},
    {0, 0x04, "Extended Reject Indication"},
    {0, 0x08, "Peripheral-initiated Features Exchange"},
    {0, 0x10, "LE Ping"},
    {0, 0x20, "LE Data Packet Length Extension"},
    {0, 0x40, "LL Privacy"},
    {0, 0x80, "Extended Scanner Filter Policies"},
    {1, 0x01, "LE 2M PHY"},
    {1, 0x02, "Stable Modulation Index - Transmitter"},
    {1, 0x04, "Stable Modulation Index - Receiver"},
    {1, 0x08, "LE Coded PHY"},
    {1, 0x10, "LE Extended Advertising"},
    {1, 0x20, "LE Periodic Advertising"},
    {1, 0x40, "Channel Selection Algorithm #2"},
    {1, 0x80, "LE Power Class 1"},
    {2, 0x01, "Minimum Number of Used Channels Procedure"},
    {2, 0x02, "Connection CTE Request"},
    {2, 0x04, "Connection CTE Response"},
    {2, 0x08, "Connectionless CTE Transmitter"},
    {2, 0x10, "Connectionless CTE Receiver"},
    {2, 0x20, "Antenna Switching During CTE Transmission (AoD)"},
    {2, 0x40, "Antenna Switching During CTE Reception (AoA)"},
    {2, 0x80, "Receiving Constant Tone Extensions"},
    {3, 0x01, "Periodic Advertising Sync Transfer - Sender"},
    {3, 0x02, "Periodic Advertising Sync Transfer - Recipient"},
    {3, 0x04, "Sleep Clock Accuracy Updates"},
    {3, 0x08, "Remote Public Key Validation"},
    {3, 0x10, "Connected Isochronous Stream - Central"},
    {3, 0x20, "Connected Isochronous Stream - Peripheral"},
    {3, 0x40, "Isochronous Broadcaster"},
    {3, 0x80, "Synchronized Receiver"},
    {4, 0x01, "Connected Isochronous Stream (Host Support)"},
    {4, 0x02, "LE Power Control Request"},
    {4, 0x04, "LE Power Control Request (second bit)"},
    {4, 0x08, "LE Path Loss Monitoring"},
    {4, 0x10, "Periodic Advertising ADI support"},
    {4, 0x20, "Connection Subrating"},
    {4, 0x40, "Connection Subrating (Host Support)"},
    {4, 0x80, "Channel Classification"},
    {5, 0x01, "Advertising Coding Selection"},
    {5, 0x02, "Advertising Coding Selection (Host Support)"},
    {5, 0x08, "Periodic Advertising with Responses - Advertiser"},
    {5, 0x10, "Periodic Advertising with Responses - Scanner"},
};

// One id for each table row, under the same index. Sizing the arrays with std::size keeps them in
// step when rows are added; the ids are set to -1 and then registered by way of
// generate_bit_fields.
static int hf_lmp_features_page0_more[std::size(lmp_features_page0_more)];
static int hf_lmp_features_page1[std::size(lmp_features_page1)];
static int hf_lmp_features_page2[std::size(lmp_features_page2)];
static int hf_le_features[std::size(le_features)];

/* A block of named bits: its title, its bits and the fields registered for them. */
struct bit_block {
    // Text of the item that spans the eight bytes. The page number is part of it for pages 1 and
    // 2, since both pages use the same filter name.
    const char *title;
    // All the bits of a block share one filter name, and the three LMP pages even share it among
    // themselves, so a filter on it matches any of these bits and can't single one out.
    const char *filter;
    std::span<const named_bit> bits;
    // Must have at least as many elements as `bits`. A raw pointer carries no length, and
    // dissect_named_bits and generate_bit_fields index it by the position in `bits`.
    int *ids;
};

// Holds the bits that don't have a hand-written id. dissect_lmp_features adds them under the item
// it creates itself, next to the ids from lmp_features.
static const bit_block lmp_page0_more_block = {"LMP_Features", "bthci_evt.lmp_feature", lmp_features_page0_more,
                                               hf_lmp_features_page0_more};
static const bit_block lmp_page1_block = {"Extended LMP_Features (page 1)", "bthci_evt.lmp_feature",
                                          lmp_features_page1, hf_lmp_features_page1};
static const bit_block lmp_page2_block = {"Extended LMP_Features (page 2)", "bthci_evt.lmp_feature",
                                          lmp_features_page2, hf_lmp_features_page2};
static const bit_block le_features_block = {"LE_Features", "bthci_evt.le_feature", le_features, hf_le_features};

// The list registration works through. A new block must be entered here, or its ids never become
// valid, and its size must be added to generated_field_count, or generated_hf would be too small.
static const bit_block *const bit_blocks[] = {&lmp_page0_more_block, &lmp_page1_block, &lmp_page2_block,
                                              &le_features_block};

/* The sixteen timings of Set MWS Signaling's return parameters, in order, each two bytes. */
static const char *const mws_signaling_timings[] = {
    "Bluetooth RX Priority Assert Offset",   "Bluetooth RX Priority Assert Jitter",
    "Bluetooth RX Priority Deassert Offset", "Bluetooth RX Priority Deassert Jitter",
    "802 RX Priority Assert Offset",         "802 RX Priority Assert Jitter",
    "802 RX Priority Deassert Offset",       "802 RX Priority Deassert Jitter",
    "Bluetooth TX On Assert Offset",         "Bluetooth TX On Assert Jitter",
    "Bluetooth TX On Deassert Offset",       "Bluetooth TX On Deassert Jitter",
    "802 TX On Assert Offset",               "802 TX On Assert Jitter",
    "802 TX On Deassert Offset",             "802 TX On Deassert Jitter",
};

// Index i belongs to the timing of the same index, which is also the i-th 16-bit value in the
// packet.
static int hf_mws_signaling_timings[std::size(mws_signaling_timings)];

/* Storage of the fields registered from the tables above. */
static constexpr size_t generated_field_count = std::size(lmp_features_page0_more) + std::size(lmp_features_page1) +
                                                std::size(lmp_features_page2) + std::size(le_features) +
                                                std::size(mws_signaling_timings);
// Static because proto_register_field_array keeps pointers into the array instead of copying the
// entries; a local array would leave the framework with dangling pointers.
static hf_register_info generated_hf[generated_field_count];

/* The packet types of the HCI Packet_Type mask, in the order they are listed. */
static const struct {
    // Used for the detail item, while `mask` and `name` serve the summary line.
    int *hf;
    // Tested against the value read in little-endian order. The masks aren't ascending: the ACL
    // types come first, then the SCO types, and the summary follows this order.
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

static void dissect_named_bits(tvbuff_t *tvb, proto_tree *tree, gint offset, const bit_block &block)
{
    // Every bit is added, set or not, each as an item over its one byte; the field's mask picks
    // the bit. With the block at offset 8, the row {2, 0x01} is read from byte 10.
    for (size_t i = 0; i < block.bits.size(); i++)
        proto_tree_add_item(tree, block.ids[i], tvb, offset + block.bits[i].byte, 1, TRUE);
}

/* A block of 8 feature bytes: its title item, and the named bits beneath it. */
static void dissect_feature_block(tvbuff_t *tvb, proto_tree *tree, gint offset, const bit_block &block)
{
    // The title covers the whole block even where few bits are named, so selecting it highlights
    // all eight bytes. If they run past the end of the event, the framework's bounds exception
    // stops the decoding here.
    proto_item *ti = proto_tree_add_text(tree, tvb, offset, 8, "%s", block.title);
    // Offsets of the bits are counted from the same start as the title item, not from the first
    // named bit.
    dissect_named_bits(tvb, proto_item_add_subtree(ti, ett_lmp_subtree), offset, block);
}

/* LMP feature page 0: the bits of the first three bytes, then those of the rest. */
static void dissect_lmp_features(tvbuff_t *tvb, proto_tree *tree, gint offset)
{
    // Made by hand instead of through dissect_feature_block, because this one item has to hold the
    // bits of two tables.
    proto_item *ti = proto_tree_add_text(tree, tvb, offset, 8, "LMP_Features");
    proto_tree *lmp_tree = proto_item_add_subtree(ti, ett_lmp_subtree);

    // Hand-registered bits first, generated ones after. Since the first table ends within byte 2
    // and the second starts with that byte's top bit, the items come out in ascending bit order.
    for (const auto &feature : lmp_features)
        proto_tree_add_item(lmp_tree, *feature.hf, tvb, offset + feature.byte, 1, TRUE);
    dissect_named_bits(tvb, lmp_tree, offset, lmp_page0_more_block);
}

/* The page number at `offset`, the maximum page number, then that page's 8 feature bytes. */
static void dissect_extended_features(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree,
                                      gint offset)
{
    // Read only to choose the names; the page number has already been shown by the fixed rows. For
    // event 0x23 the offset is 5 and the features start at 7, for opcode 0x1004 they are 6 and 8.
    guint8 page = tvb_get_guint8(tvb, offset);
    // Skips the page number and the maximum page number.
    gint features = offset + 2;

    switch (page) {
    // Page 0 is the same mask that the older feature event and command return, so it is decoded by
    // the same function.
    case 0:
        dissect_lmp_features(tvb, tree, features);
        break;
    case 1:
        dissect_feature_block(tvb, tree, features, lmp_page1_block);
        break;
    case 2:
        dissect_feature_block(tvb, tree, features, lmp_page2_block);
        break;
    // Pages from 3 upwards have no names here and are kept as raw bytes, so the event is still
    // shown in full.
    default:
        proto_tree_add_item(tree, hf_bthci_evt_ext_lmp_features, tvb, features, 8, TRUE);
        break;
    }
}

/* The host's features (LMP feature page 1) of Remote Host Supported Features Notification. */
static void dissect_host_features(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree, gint offset)
{
    // The notification has no page number byte, so the offset is that of the features themselves
    // and the page is fixed.
    dissect_feature_block(tvb, tree, offset, lmp_page1_block);
}

static void dissect_le_features(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree, gint offset)
{
    // Independent of the LMP pages: these are the link layer's bits, with their own title and
    // filter name.
    dissect_feature_block(tvb, tree, offset, le_features_block);
}

/* The 240 bytes of an extended inquiry response (fewer when the packet ends first): AD structures. */
static void dissect_eir(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, gint offset)
{
    // Gives the captured bytes after `offset`, or -1 when the offset lies beyond the end, which is
    // why the next line treats negative values as 0.
    gint remaining = tvb_length_remaining(tvb, offset);
    // A full Extended Inquiry Result is 257 bytes long, and 257 - 17 leaves exactly 240. If just
    // 100 bytes are there, the length becomes 83 and the structures present are still decoded,
    // where a fixed 240 would raise an exception.
    gint length = remaining < 240 ? (remaining > 0 ? remaining : 0) : 240;
    proto_item *ti = proto_tree_add_item(tree, hf_bthci_evt_eir, tvb, offset, length, TRUE);
    // Gets the length as well as the offset, so the decoder of the AD structures knows where the
    // block ends.
    btad_dissect(tvb, pinfo, proto_item_add_subtree(ti, ett_eir), offset, length);
}

/* A data length byte at `offset` and that many data bytes. */
static void dissect_counted_data(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree, gint offset)
{
    guint8 length = tvb_get_guint8(tvb, offset);
    // The length isn't cut to what is present: a length byte larger than the rest of the event
    // raises the bounds exception. A 0 yields an empty item.
    proto_tree_add_item(tree, hf_bthci_evt_data, tvb, offset + 1, length, TRUE);
}

// Sixteen values of two bytes, so with the offset 6 they lie at 6, 8 and so on to 36, and the
// answer ends at 38. There is no count in the packet; the table of names fixes the number.
static void dissect_mws_signaling(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree, gint offset)
{
    // The index is cast to gint so that the offset is computed with signed numbers like the
    // others.
    for (size_t i = 0; i < std::size(hf_mws_signaling_timings); i++)
        proto_tree_add_item(tree, hf_mws_signaling_timings[i], tvb, offset + 2 * (gint)i, 2, TRUE);
}

/*
 * Get MWS Transport Layer Configuration: the number of transports, then
 * each array whole before the next: every transport's layer, every
 * transport's number of baud rates, all the "to" baud rates and last all the
 * "from" baud rates (4 bytes each).
 */
static void dissect_mws_transport_layers(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree,
                                         gint offset)
{
    // Worked example with the offset 6, two transports and 1 and 2 baud rates: layers at 7 and 8,
    // numbers of rates at 9 and 10, \"to\" rates at 11, 15 and 19, \"from\" rates at 23, 27 and
    // 31, end at 35.
    guint8 transports = tvb_get_guint8(tvb, offset);
    proto_tree_add_item(tree, hf_bthci_evt_num_transports, tvb, offset, 1, TRUE);
    offset++;
    for (guint i = 0; i < transports; i++, offset++)
        proto_tree_add_item(tree, hf_bthci_evt_transport_layer, tvb, offset, 1, TRUE);
    // Sum over all transports. The rates have to wait until every number has been read, because
    // they start only after the last of these bytes. At most 255 * 255 = 65025 are announced,
    // which a guint holds easily.
    guint rates = 0;
    for (guint i = 0; i < transports; i++, offset++) {
        proto_tree_add_item(tree, hf_bthci_evt_num_baud_rates, tvb, offset, 1, TRUE);
        rates += tvb_get_guint8(tvb, offset);
    }
    // The rates aren't labelled with their transport; they appear in packet order, the first
    // transport's first. A sum too large for the event ends in a bounds exception, not in an
    // endless loop.
    for (guint i = 0; i < rates; i++, offset += 4)
        proto_tree_add_item(tree, hf_bthci_evt_to_mws_baud_rate, tvb, offset, 4, TRUE);
    // Goes on at the offset where the previous loop stopped, and runs over the same sum, as each
    // rate towards the MWS has its counterpart.
    for (guint i = 0; i < rates; i++, offset += 4)
        proto_tree_add_item(tree, hf_bthci_evt_from_mws_baud_rate, tvb, offset, 4, TRUE);
}

/*
 * A list of standard codecs and then one of vendor-specific codecs, each
 * after its count byte; `transport` says whether each codec is followed by
 * its transport byte (version 2 of the command).
 */
static void dissect_codec_lists(tvbuff_t *tvb, proto_tree *tree, gint offset, bool transport)
{
    // Example for version 1 from offset 6 with two standard codecs: the codecs are at 7 and 8 and
    // the vendor count is at 9. In version 2 the codecs are at 7 and 9, each with its transport
    // byte after it, and the vendor count moves to 11.
    guint8 standard = tvb_get_guint8(tvb, offset);
    proto_tree_add_item(tree, hf_bthci_evt_num_standard_codecs, tvb, offset, 1, TRUE);
    offset++;
    for (guint i = 0; i < standard; i++) {
        proto_tree_add_item(tree, hf_bthci_evt_standard_codec, tvb, offset, 1, TRUE);
        offset++;
        if (transport) {
            proto_tree_add_item(tree, hf_bthci_evt_codec_transport, tvb, offset, 1, TRUE);
            offset++;
        }
    }
    // Its position depends on the length of the first list, so it can be read only after the walk
    // above. Even an empty first list is followed by this count.
    guint8 vendor = tvb_get_guint8(tvb, offset);
    proto_tree_add_item(tree, hf_bthci_evt_num_vendor_codecs, tvb, offset, 1, TRUE);
    offset++;
    // An entry is a company id and a codec id of two bytes each, so entries are four bytes apart,
    // or five when the transport byte follows.
    for (guint i = 0; i < vendor; i++) {
        proto_tree_add_item(tree, hf_bthci_evt_vendor_codec_company, tvb, offset, 2, TRUE);
        proto_tree_add_item(tree, hf_bthci_evt_vendor_codec_id, tvb, offset + 2, 2, TRUE);
        offset += 4;
        if (transport) {
            proto_tree_add_item(tree, hf_bthci_evt_codec_transport, tvb, offset, 1, TRUE);
            offset++;
        }
    }
}

// The answer to 0x100B, where codecs come without a transport byte.
static void dissect_supported_codecs(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree,
                                     gint offset)
{
    dissect_codec_lists(tvb, tree, offset, false);
}

// The answer to 0x100D. Decoding it with the older variant would take each transport byte for the
// next codec id.
static void dissect_supported_codecs_v2(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree,
                                        gint offset)
{
    dissect_codec_lists(tvb, tree, offset, true);
}

/* The number of capabilities, then each capability after its length byte. */
static void dissect_codec_capabilities(tvbuff_t *tvb, [[maybe_unused]] packet_info *pinfo, proto_tree *tree,
                                       gint offset)
{
    guint8 count = tvb_get_guint8(tvb, offset);
    proto_tree_add_item(tree, hf_bthci_evt_num_codec_capabilities, tvb, offset, 1, TRUE);
    offset++;
    // The capabilities differ in length, so each one's start is known only once the previous
    // length has been read.
    for (guint i = 0; i < count; i++) {
        guint8 length = tvb_get_guint8(tvb, offset);
        proto_tree_add_item(tree, hf_bthci_evt_codec_capability_length, tvb, offset, 1, TRUE);
        proto_tree_add_item(tree, hf_bthci_evt_codec_capability, tvb, offset + 1, length, TRUE);
        // Moves past the length byte and the data, so even a capability of length 0 advances by
        // one and the loop can't stall. Capabilities of 3 and 0 bytes, from offset 7, put the next
        // one at 7 + 4 + 1 = 12.
        offset += 1 + length;
    }
}

// Shows the mask twice: as a list of names in the heading, to be read at a glance, and as one item
// per packet type beneath it.
static void dissect_usable_packet_types(tvbuff_t *tvb, proto_tree *tree, gint offset)
{
    // Needed as a number for the heading, because the items below extract their bits on their own
    // and hand nothing back.
    guint16 types = tvb_get_letohs(tvb, offset);
    proto_item *ti = proto_tree_add_text(tree, tvb, offset, 2, "Usable packet types: ");
    proto_tree *ptype_tree = proto_item_add_subtree(ti, ett_ptype_subtree);

    // Appends the names of the set bits only: 0x0018 reads \"Usable packet types: DM1 DH1 \". With
    // none of the known bits set, the heading ends after the colon.
    for (const auto &type : packet_types)
        if (types & type.mask)
            proto_item_append_text(ti, "%s ", type.name);
    // Lists all the types, also those whose bit is clear, so the reader sees what isn't allowed as
    // well.
    for (const auto &type : packet_types)
        proto_tree_add_item(ptype_tree, *type.hf, tvb, offset, 2, TRUE);
}

// Adds one row of a layout. `base` is 0 for fixed rows and the start of the element for rows of a
// counted group; everything else comes from the row.
static void dissect_param(tvbuff_t *tvb, proto_tree *tree, const param_row &row, gint base)
{
    gint offset = base + row.offset;
    // Handled before the general case, since the helper adds the item for the value itself along
    // with what lies beneath it; adding one here as well would show the class twice.
    if (row.kind == PARAM_CLASS_OF_DEVICE) {
        bthci_add_class_of_device(tree, *row.hf, tvb, offset);
        return;
    }
    // The last argument is the little-endian flag, set for every kind except names. The item is
    // kept so that a converted time can be appended to the same line.
    proto_item *item = proto_tree_add_item(tree, *row.hf, tvb, offset, row.width, row.kind != PARAM_NAME);

    switch (row.kind) {
    case PARAM_SLOTS:
        // With %g, a whole result has no decimals and others are cut to six significant digits:
        // 8000 slots give 5000, and 65535 slots give 40959.4.
        proto_item_append_text(item, " slots (%g msec)", tvb_get_letohs(tvb, offset) * 0.625);
        break;
    case PARAM_BASEBAND_SLOTS:
        proto_item_append_text(item, " Baseband slots (%f msec)", tvb_get_letohs(tvb, offset) * 0.625);
        break;
    case PARAM_CLOCK_OFFSET:
        // The mask keeps the appended time in line with the value shown, which the field masks in
        // the same way. 0x9234 becomes 0x1234, or 4660, and 4660 * 1.25 gives 5825 ms.
        proto_item_append_text(item, " (%g ms)", (tvb_get_letohs(tvb, offset) & 0x7FFF) * 1.25);
        break;
    case PARAM_10MS:
        // The unsigned factor makes the product unsigned, matching %u. The largest value, 65535 *
        // 10 = 655350, is far from overflowing.
        proto_item_append_text(item, " (%u ms)", tvb_get_letohs(tvb, offset) * 10u);
        break;
    // Nothing to append. Every kind is named and there is no default, so a compiler that checks
    // switches over enums can point out a newly added kind.
    case PARAM_VALUE:
    case PARAM_NAME:
    case PARAM_CLASS_OF_DEVICE:
        break;
    }
}

static void dissect_params(tvbuff_t *tvb, proto_tree *tree, std::span<const param_row> rows, gint base)
{
    // Rows are added in table order, which is also the display order. If one of them lies beyond
    // the end of the event, the bounds exception leaves the rows before it in the tree.
    for (const param_row &row : rows)
        dissect_param(tvb, tree, row, base);
}

static void dissect_counted_group(tvbuff_t *tvb, proto_tree *tree, const counted_group &group)
{
    // The count is read afresh from the packet and limited only by its one byte; if it promises
    // more elements than the event has room for, the first missing one raises the bounds
    // exception.
    guint8 count = tvb_get_guint8(tvb, group.count_offset);

    // Each pass moves `base` on by one stride. For inquiry responses, pass 2 starts at 3 + 14 * 2
    // = 31.
    for (guint i = 0; i < count; i++)
        dissect_params(tvb, tree, group.rows, group.first + group.stride * (gint)i);
}

// Common to events and return parameters: it doesn't know which table the layout came from, as
// both count their offsets from the start of the event.
static void dissect_layout(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, const param_layout &layout)
{
    // The fixed rows must come before the tail, so the count or page number a tail depends on is
    // shown above the items that result from it.
    dissect_params(tvb, tree, layout.rows, 0);

    switch (layout.tail) {
    case TAIL_GROUP:
        // The pointer is followed without a test, so a table entry with this tail has to name its
        // group.
        dissect_counted_group(tvb, tree, *layout.group);
        break;
    case TAIL_LMP_FEATURES:
        dissect_lmp_features(tvb, tree, layout.tail_offset);
        break;
    case TAIL_PACKET_TYPES:
        dissect_usable_packet_types(tvb, tree, layout.tail_offset);
        break;
    case TAIL_CODE:
        // The one tail that passes on pinfo, which dissect_eir hands to the decoder of the AD
        // structures.
        layout.code(tvb, pinfo, tree, layout.tail_offset);
        break;
    case TAIL_NONE:
        break;
    }
}

// Searches from the top and returns a pointer into the static table, valid for good, or nullptr
// for an opcode without an entry. Entries that return only a status are found too, so nullptr
// really means an unknown command.
static const param_layout *find_return_layout(guint16 opcode)
{
    for (const auto &entry : return_layouts)
        if (entry.opcode == opcode)
            return &entry.layout;
    return nullptr;
}

// Returns nullptr for codes without an entry, among them 0xFF; the caller then shows the
// parameters as raw bytes. Codes with a dedicated decoder never get this far.
static const param_layout *find_event_layout(guint8 code)
{
    for (const auto &entry : event_layouts)
        if (entry.code == code)
            return &entry.layout;
    return nullptr;
}

// Decodes the fixed head (command slots and opcode), then uses the opcode to find how the
// command's answer is laid out. All offsets are those of the whole event, so nothing needs a tvb
// of its own.
static void dissect_command_complete(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, guint8 param_length)
{
    proto_tree_add_item(tree, hf_bthci_evt_num_command_packets, tvb, 2, 1, TRUE);
    proto_item *ti_opcode = proto_tree_add_item(tree, hf_bthci_evt_com_opcode, tvb, 3, 2, TRUE);
    // Needed as a number for the lookup below; the item only displays it.
    guint16 opcode = tvb_get_letohs(tvb, 3);
    proto_tree *opcode_tree = proto_item_add_subtree(ti_opcode, ett_opcode);
    // The group and command parts overlie the same two bytes as the opcode and are separated by
    // their masks. 0x1005 splits into group 4 and command 5.
    proto_tree_add_item(opcode_tree, hf_bthci_evt_ogf, tvb, 3, 2, TRUE);
    proto_tree_add_item(opcode_tree, hf_bthci_evt_ocf, tvb, 3, 2, TRUE);

    /* Only the free command slots are announced. */
    if (param_length <= 3)
        return;

    // From here at least one byte follows the opcode, since a length of 3 is used up by the slot
    // count and the opcode itself.
    const param_layout *layout = find_return_layout(opcode);
    // Without a layout it isn't certain that the answer starts with a status, so all the bytes
    // from 5 on are shown together and nothing is read as one.
    if (!layout) {
        proto_tree_add_item(tree, hf_bthci_evt_ret_params, tvb, 5, -1, TRUE);
        return;
    }
    /* The return parameters of every known command begin with its status. */
    proto_tree_add_item(tree, hf_bthci_evt_status, tvb, 5, 1, TRUE);
    /* A command that failed may answer with its status alone (Unknown HCI Command, for one). */
    if (param_length == 4 && tvb_get_guint8(tvb, 5) != 0x00)
        return;
    // Reached on success, and also when a failed command still sent its other parameters; these
    // are then decoded in the normal way. For an entry that returns only the status, this adds
    // nothing.
    dissect_layout(tvb, pinfo, tree, *layout);
}

/*
 * The controller sends a command back in local loopback mode; the command
 * decoder shows it inside the event's item and names it in the info column.
 */
static void dissect_loopback_command(tvbuff_t *tvb, packet_info *pinfo, proto_item *ti)
{
    // Cuts off the event code and the length byte, so that the command decoder finds its opcode at
    // offset 0. The captured length shrinks by two, and -1 lets the reported length run to the
    // end. The caller has already read byte 1, so the subtraction can't go below 0.
    tvbuff_t *next_tvb = tvb_new_subset(tvb, 2, (gint)tvb_length(tvb) - 2, -1);
    // Passes the event's top item as the tree; items and trees are the same type in this
    // framework, and the item already has its subtree.
    call_dissector(bthci_com_handle, next_tvb, pinfo, ti);
}

/*
 * Tells L2CAP which connection handles are BR/EDR and LE links, from the
 * events that create and end them, read straight from the bytes on the first
 * pass (a short event teaches nothing and raises nothing).
 */
static void learn_links(tvbuff_t *tvb, packet_info *pinfo)
{
    // Packets are decoded again whenever they are displayed. Skipping those already visited keeps
    // a later look at an old packet from changing the link records, which have to follow the order
    // of the capture.
    if (pinfo->fd->flags.visited || tvb_length(tvb) < 2)
        return;
    // The captured length, against which each case checks the bytes it wants before reading them.
    // That is what keeps this function from raising exceptions on short events.
    guint len = tvb_length(tvb);
    switch (tvb_get_guint8(tvb, 0)) {
    case 0x03: /* Connection Complete: status, handle, BD_ADDR, link type 1 (ACL) */
        // Twelve bytes are needed because the link type is at offset 11. The mask keeps the 12
        // bits of the handle: the bytes 2A 20 read as 0x202A and give 0x02A. Links that failed or
        // aren't ACL are passed over.
        if (len >= 12 && tvb_get_guint8(tvb, 2) == 0 && tvb_get_guint8(tvb, 11) == 0x01)
            btl2cap_link_up(pinfo, tvb_get_letohs(tvb, 3) & 0x0FFF, FALSE);
        break;
    case 0x05: /* Disconnection Complete: status, handle */
        // Five bytes reach to the end of the handle; the reason after it isn't used. If the status
        // reports a failure, the link still exists and must be kept.
        if (len >= 5 && tvb_get_guint8(tvb, 2) == 0)
            btl2cap_link_down(pinfo, tvb_get_letohs(tvb, 3) & 0x0FFF);
        break;
    case 0x3E: /* LE (Enhanced) Connection Complete: subevent, status, handle */
        // The LE events have the subevent code in front, so status and handle each lie one byte
        // further than in the classic event, at 3 and 4.
        if (len >= 6) {
            guint8 sub = tvb_get_guint8(tvb, 2);
            // Three subevents announce a new LE connection with the same first bytes, so one read
            // serves them all. The TRUE passed on marks the link as LE, where the classic case
            // passes FALSE.
            if ((sub == 0x01 || sub == 0x0A || sub == 0x29) && tvb_get_guint8(tvb, 3) == 0)
                btl2cap_link_up(pinfo, tvb_get_letohs(tvb, 4) & 0x0FFF, TRUE);
        }
        break;
    default:
        break;
    }
}

// Entry point, registered under the name \"bthci_evt\". It shows the two header bytes, names the
// event in the info column and on the top item, and hands the parameters to one of the three
// special decoders or to the layout tables.
static void dissect_bthci_evt(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    // Comes first because it never raises an exception, while the item calls below can. That way a
    // damaged event still teaches L2CAP what its first bytes say.
    learn_links(tvb, pinfo);
    // Covers the event to its end (-1). The item is kept because the event's name is appended to
    // it later and the loopback decoder hangs the command beneath it.
    proto_item *ti = proto_tree_add_item(tree, proto_bthci_evt, tvb, 0, -1, FALSE);
    proto_tree *bthci_evt_tree = proto_item_add_subtree(ti, ett_bthci_evt);

    proto_tree_add_item(bthci_evt_tree, hf_bthci_evt_code, tvb, 0, 1, TRUE);
    // Read as a number for the name, the column and the dispatch below. If the event is empty, the
    // bounds exception ends the decoding before this point.
    guint8 evt_code = tvb_get_guint8(tvb, 0);
    proto_tree_add_item(bthci_evt_tree, hf_bthci_evt_param_length, tvb, 1, 1, TRUE);
    // Used to tell whether there are parameters at all and, for Command Complete, how far the
    // answer goes.
    guint8 param_length = tvb_get_guint8(tvb, 1);

    const char *name = val_to_str(evt_code, evt_code_vals, NULL);
    // Appends to what the column already holds. It happens before the parameters are decoded, so
    // the event's name stands ahead of anything a nested decoder adds.
    if (check_col(pinfo->cinfo, COL_INFO))
        col_append_fstr(pinfo->cinfo, COL_INFO, "%s", name);
    proto_item_append_text(ti, " - %s", name);

    // Events such as 0x54 end after the header. Going on would make the raw display or a layout
    // read at offset 2, behind the last byte.
    if (param_length == 0)
        return;

    // Three events are taken out of the tables because their contents depend on a further code:
    // the opcode, a whole command packet, or the LE subevent.
    switch (evt_code) {
    case 0x0E: /* Command Complete */
        dissect_command_complete(tvb, pinfo, bthci_evt_tree, param_length);
        break;
    case 0x19: /* Loopback Command */
        dissect_loopback_command(tvb, pinfo, ti);
        break;
    case 0x3E: /* LE Meta */
        bthci_evt_dissect_le_meta(tvb, pinfo, bthci_evt_tree, ti);
        break;
    default:
        // A layout when there is one, otherwise the parameters as a single raw item up to the end,
        // which covers vendor-specific events and codes unknown to the table.
        if (const param_layout *layout = find_event_layout(evt_code))
            dissect_layout(tvb, pinfo, bthci_evt_tree, *layout);
        else
            proto_tree_add_item(bthci_evt_tree, hf_bthci_evt_params, tvb, 2, -1, TRUE);
        break;
    }
}

/* ---- registration and hand-off ---- */

/*
 * The company identifiers shown: the rows of evt_comp_id first, with their
 * texts, then every other assigned identifier from the assigned numbers.
 * Built once, at the first registration.
 */
static const value_string *company_id_vals(void)
{
    // A static local is initialised on the first call only, so both fields that use the list get
    // the same pointer, and the vector stays alive as long as the fields that refer to it.
    static const std::vector<value_string> merged = [] {
        std::vector<value_string> rows;
        // Marks the numbers that evt_comp_id has already named. One bit for each possible number
        // makes the test below quick, without searching the rows again for every identifier.
        std::bitset<0x10000> own; // company identifiers are 16 bits
        // Both source tables end with a row whose text is NULL. The number can't serve as the end
        // mark, because 0 is itself a valid identifier and the first row here.
        for (const value_string *row = evt_comp_id; row->strptr; row++) {
            rows.push_back(*row);
            // The bitset throws for a position outside its range, so the number is first cut to 16
            // bits.
            own.set(row->value & 0xFFFF);
        }
        // Rows with a number evt_comp_id also has are dropped, so its wording wins; identifier 2,
        // for instance, appears once. The range test must stay on the left, because `test` throws
        // for a position above 0xFFFF.
        for (const value_string *row = bt_company_id_vals; row->strptr; row++)
            if (row->value > 0xFFFF || !own.test(row->value))
                rows.push_back(*row);
        // The merged list needs its own end row, as neither loop copies one. Without it a lookup
        // for an unknown number would run past the end of the vector.
        rows.push_back({0, NULL});
        return rows;
    }();
    // The pointer stays valid because the vector is const and never grows again.
    return merged.data();
}

/* Fills `out` with one field per named bit of `block`, a 0-or-1 value under the block's filter name. */
static hf_register_info *generate_bit_fields(hf_register_info *out, const bit_block &block)
{
    // Writes one entry per row, starting at `out`. The caller has to provide the room; nothing
    // here knows how large the storage is.
    for (size_t i = 0; i < block.bits.size(); i++) {
        // Gives the generated id the same unregistered value that the hand-written ids have from
        // the start.
        block.ids[i] = -1;
        *out++ = {&block.ids[i], {block.bits[i].name, block.filter, FT_UINT8, BASE_DEC, VALS(evt_boolean),
                                  block.bits[i].mask, block.bits[i].name, HFILL}};
    }
    // The first free entry, so the next block can go on from there without counting.
    return out;
}

// Fills generated_hf from the bit blocks and the MWS timings and registers the result in one go.
// It needs proto_bthci_evt, so it must run after the protocol has been registered.
static void register_generated_fields(void)
{
    hf_register_info *out = generated_hf;
    // Each call returns where the next one starts, so the blocks lie one after the other without
    // gaps.
    for (const bit_block *block : bit_blocks)
        out = generate_bit_fields(out, *block);
    // The timings are registered as signed 16-bit numbers, so an offset before the reference point
    // shows as negative: F6 FF is -10. All sixteen share one filter name.
    for (size_t i = 0; i < std::size(mws_signaling_timings); i++)
        *out++ = {&hf_mws_signaling_timings[i], {mws_signaling_timings[i], "bthci_evt.mws_signaling_timing", FT_INT16,
                                                 BASE_DEC, NULL, 0x0, mws_signaling_timings[i], HFILL}};
    // The number of entries is taken from how far `out` has come, so only filled entries are
    // registered.
    proto_register_field_array(proto_bthci_evt, generated_hf, (int)(out - generated_hf));
}

// Called by the framework at start-up, before any packet is decoded. The steps depend on each
// other: the protocol id comes first, since the dissector and the fields are all registered under
// it.
void proto_register_bthci_evt(void)
{
    proto_bthci_evt = proto_register_protocol("Bluetooth HCI Event", "HCI_EVT", "bthci_evt");
    // Makes the decoder available by name, so that others can find it in the way this file finds
    // the command decoder.
    register_dissector("bthci_evt", dissect_bthci_evt, proto_bthci_evt);
    // The merged company list exists only at run time, so it can't be written in the static hf
    // table. The two fields are recognised by the address of their id, which still holds when
    // entries are moved or relabelled.
    for (hf_register_info &field : hf)
        if (field.p_id == &hf_bthci_evt_comp_id || field.p_id == &hf_bthci_evt_vendor_codec_company)
            field.hfinfo.strings = VALS(company_id_vals());
    // Has to follow the loop above, so that the two fields enter the registry with their full
    // value table.
    proto_register_field_array(proto_bthci_evt, hf, array_length(hf));
    // A second array under the same protocol: the fields that come from tables instead of from hf.
    register_generated_fields();
    proto_register_subtree_array(ett, array_length(ett));
    // Receives the protocol id, so that what it registers for the LE Meta event can belong to the
    // same protocol as the fields here.
    bthci_evt_le_register(proto_bthci_evt);
}

// Runs after all protocols have been registered. Only then is it certain that the command
// decoder's name can be found, whatever the order in which the two were registered.
void proto_reg_handoff_bthci_evt(void)
{
    // Kept for dissect_loopback_command, so the search by name happens once and not for every
    // packet.
    bthci_com_handle = find_dissector("bthci_cmd");
}
