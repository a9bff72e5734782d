/*
 * Bluetooth HCI LE Meta event (code 0x3E): the subevent code, then each
 * subevent's parameters, every integer little-endian.  Part of the event
 * decoder: its fields are registered under the event decoder's protocol.
 * Fixed parameters are rows (field, offset, width, text rule) walked by one
 * loop; the reports, counted lists and advertising data are code beside the
 * rows.  Advertising data goes to the AD structure decoder.
 */
#include "packet-btad.h"
#include "packet-bthci.h"

#include <span>

// Each id starts at -1 and gets its real value when bthci_evt_le_register hands the hf table to
// proto_register_field_array, which writes through the pointer in the table's row. Decoding before
// that call would use ids that name no field.
static int hf_bthci_evt_le_meta_subevent = -1;
// Covers the raw parameters of a subevent code that le_layouts does not list, so an unknown
// subevent still shows its bytes.
static int hf_bthci_evt_le_params = -1;
static int hf_le_address_type = -1;
static int hf_le_direct_address_type = -1;
static int hf_le_conn_interval = -1;
static int hf_le_conn_interval_min = -1;
static int hf_le_conn_interval_max = -1;
static int hf_le_peripheral_latency = -1;
static int hf_le_max_latency = -1;
static int hf_le_supervision_timeout = -1;
static int hf_le_central_clock_accuracy = -1;
static int hf_le_advertiser_clock_accuracy = -1;
static int hf_le_peer_clock_accuracy = -1;
// The row for this field only displays the count. The report loops read the same byte from the
// buffer again, because a tree item may not exist and hands no value back.
static int hf_le_num_reports = -1;
// Shared by two lists: report_tree labels it "Report n" and dissect_responses labels it "Response
// n". A display filter on this field therefore matches both.
static int hf_le_report = -1;
// A one-byte code, used by the plain and the directed reports. The extended report has a two-byte
// set of bits instead, which is why hf_le_ext_event_type is a separate field.
static int hf_le_adv_event_type = -1;
static int hf_le_data_length = -1;
static int hf_le_data = -1;
static int hf_le_ext_event_type = -1;
// This id and the five after it, up to hf_le_ext_data_status, are added over the same two bytes as
// the event type. The mask in each hf row picks out its bits, so the masks must not overlap.
static int hf_le_ext_connectable = -1;
static int hf_le_ext_scannable = -1;
static int hf_le_ext_directed = -1;
static int hf_le_ext_scan_response = -1;
static int hf_le_ext_legacy = -1;
static int hf_le_ext_data_status = -1;
static int hf_le_primary_phy = -1;
static int hf_le_secondary_phy = -1;
static int hf_le_advertiser_phy = -1;
static int hf_le_tx_phy = -1;
static int hf_le_rx_phy = -1;
static int hf_le_phy = -1;
static int hf_le_phy_c_to_p = -1;
static int hf_le_phy_p_to_c = -1;
// Kept apart from the other PHY fields because its value table differs: here 0x03 and 0x04
// separate two codings that le_phy_vals shows as the single value 0x03.
static int hf_le_power_control_phy = -1;
static int hf_le_adv_sid = -1;
// Signed, like the power level and delta fields. 127 stands for "not available", and rows of kind
// LE_RSSI add that text.
static int hf_le_tx_power = -1;
static int hf_le_periodic_adv_interval = -1;
static int hf_le_sync_handle = -1;
static int hf_le_features = -1;
static int hf_le_random_number = -1;
static int hf_le_encrypted_diversifier = -1;
static int hf_le_max_tx_octets = -1;
static int hf_le_max_tx_time = -1;
static int hf_le_max_rx_octets = -1;
static int hf_le_max_rx_time = -1;
static int hf_le_p256_key_x = -1;
static int hf_le_p256_key_y = -1;
static int hf_le_dhkey = -1;
static int hf_le_channel_selection_algorithm = -1;
static int hf_le_channel_index = -1;
// Two bytes in tenths of a dBm, unlike the one-byte RSSI of the advertising reports, so it has its
// own field and its own row kind, LE_DBM_TENTHS.
static int hf_le_iq_rssi = -1;
static int hf_le_rssi_antenna_id = -1;
static int hf_le_cte_type = -1;
static int hf_le_slot_durations = -1;
static int hf_le_packet_status = -1;
static int hf_le_event_counter = -1;
static int hf_le_sample_count = -1;
static int hf_le_i_sample = -1;
static int hf_le_q_sample = -1;
static int hf_le_service_data = -1;
static int hf_le_adv_handle = -1;
static int hf_le_num_completed_ext_adv_events = -1;
// The delays, latencies and SDU intervals are three-byte integers (FT_UINT24), so their rows have
// width 3 and the offset of the next row moves on by 3.
static int hf_le_cig_sync_delay = -1;
static int hf_le_cis_sync_delay = -1;
static int hf_le_transport_latency_c_to_p = -1;
static int hf_le_transport_latency_p_to_c = -1;
static int hf_le_nse = -1;
static int hf_le_bn_c_to_p = -1;
static int hf_le_bn_p_to_c = -1;
static int hf_le_ft_c_to_p = -1;
static int hf_le_ft_p_to_c = -1;
static int hf_le_max_pdu_c_to_p = -1;
static int hf_le_max_pdu_p_to_c = -1;
static int hf_le_iso_interval = -1;
static int hf_le_sub_interval = -1;
static int hf_le_max_sdu_c_to_p = -1;
static int hf_le_max_sdu_p_to_c = -1;
static int hf_le_sdu_interval_c_to_p = -1;
static int hf_le_sdu_interval_p_to_c = -1;
static int hf_le_framing = -1;
static int hf_le_cig_id = -1;
static int hf_le_cis_id = -1;
static int hf_le_big_handle = -1;
static int hf_le_big_sync_delay = -1;
static int hf_le_transport_latency_big = -1;
static int hf_le_bn = -1;
static int hf_le_pto = -1;
static int hf_le_irc = -1;
static int hf_le_max_pdu = -1;
static int hf_le_num_bis = -1;
static int hf_le_sdu_interval = -1;
static int hf_le_max_sdu = -1;
static int hf_le_encryption = -1;
static int hf_le_current_path_loss = -1;
static int hf_le_zone_entered = -1;
static int hf_le_tx_power_reason = -1;
static int hf_le_tx_power_level = -1;
static int hf_le_tx_power_level_flag = -1;
static int hf_le_delta = -1;
static int hf_le_subrate_factor = -1;
static int hf_le_continuation_number = -1;
static int hf_le_num_subevents = -1;
static int hf_le_subevent_interval = -1;
static int hf_le_response_slot_delay = -1;
static int hf_le_response_slot_spacing = -1;
static int hf_le_subevent_start = -1;
static int hf_le_subevent_data_count = -1;
static int hf_le_subevent = -1;
static int hf_le_tx_status = -1;
static int hf_le_num_responses = -1;
static int hf_le_response_slot = -1;
// A whole byte, whereas hf_le_ext_data_status is two bits inside the extended event type. Both use
// le_data_status_vals.
static int hf_le_data_status = -1;

// Subtree ids also start at -1 and are filled in by proto_register_subtree_array. A new one must
// be added to the ett array below as well, or it stays -1.
static gint ett_le_report = -1;
static gint ett_le_features = -1;
static gint ett_le_ext_event_type = -1;

/* ---- value tables ---- */

static const value_string le_subevent_vals[] = {
    {0x01, "LE Connection Complete"},
    {0x02, "LE Advertising Report"},
    {0x03, "LE Connection Update Complete"},
    {0x04, "LE Read Remote Features Complete"},
    {0x05, "LE Long Term Key Request"},
    {0x06, "LE Remote Connection Parameter Request"},
    {0x07, "LE Data Length Change"},
    {0x08, "LE Read Local P-256 Public Key Complete"},
    {0x09, "LE Generate DHKey Complete"},
    {0x0A, "LE Enhanced Connection Complete"},
    {0x0B, "LE Directed Advertising Report"},
    {0x0C, "LE PHY Update Complete"},
    {0x0D, "LE Extended Advertising Report"},
    {0x0E, "LE Periodic Advertising Sync Established"},
    {0x0F, "LE Periodic Advertising Report"},
    {0x10, "LE Periodic Advertising Sync Lost"},
    {0x11, "LE Scan Timeout"},
    {0x12, "LE Advertising Set Terminated"},
    {0x13, "LE Scan Request Received"},
    {0x14, "LE Channel Selection Algorithm"},
    {0x15, "LE Connectionless IQ Report"},
    {0x16, "LE Connection IQ Report"},
    {0x17, "LE CTE Request Failed"},
    {0x18, "LE Periodic Advertising Sync Transfer Received"},
    {0x19, "LE CIS Established"},
    {0x1A, "LE CIS Request"},
    {0x1B, "LE Create BIG Complete"},
    {0x1C, "LE Terminate BIG Complete"},
    {0x1D, "LE BIG Sync Established"},
    {0x1E, "LE BIG Sync Lost"},
    {0x1F, "LE Request Peer SCA Complete"},
    {0x20, "LE Path Loss Threshold"},
    {0x21, "LE Transmit Power Reporting"},
    {0x22, "LE BIGInfo Advertising Report"},
    {0x23, "LE Subrate Change"},
    {0x24, "LE Periodic Advertising Sync Established [v2]"},
    {0x25, "LE Periodic Advertising Report [v2]"},
    {0x26, "LE Periodic Advertising Sync Transfer Received [v2]"},
    {0x27, "LE Periodic Advertising Subevent Data Request"},
    {0x28, "LE Periodic Advertising Response Report"},
    {0x29, "LE Enhanced Connection Complete [v2]"},
    {0x2A, "LE CIS Established [v2]"},
    {0, NULL},
};

// The {0, NULL} row ends the table: the lookup stops at a NULL string, not at value 0, so a real
// entry for 0 is fine. The same holds for the other value tables.
static const value_string le_address_type_vals[] = {
    {0x00, "Public Device Address"},
    {0x01, "Random Device Address"},
    {0x02, "Public Identity Address"},
    {0x03, "Random (static) Identity Address"},
    {0xFF, "Anonymous"},
    {0, NULL},
};

// Differs from le_address_type_vals in having 0xFE and no 0xFF. dissect_row treats 0xFE as a
// random address when it adds the address kind.
static const value_string le_direct_address_type_vals[] = {
    {0x00, "Public Device Address"},
    {0x01, "Random Device Address"},
    {0x02, "Public Identity Address (resolved)"},
    {0x03, "Random (static) Identity Address (resolved)"},
    {0xFE, "Random Device Address (Controller unable to resolve)"},
    {0, NULL},
};

// The index runs from the loosest clock to the tightest: 0 is 500 ppm and 7 is 20 ppm. Three
// fields share the table, for the central, the advertiser and the peer.
static const value_string le_clock_accuracy_vals[] = {
    {0, "500 ppm"},
    {1, "250 ppm"},
    {2, "150 ppm"},
    {3, "100 ppm"},
    {4, "75 ppm"},
    {5, "50 ppm"},
    {6, "30 ppm"},
    {7, "20 ppm"},
    {0, NULL},
};

static const value_string le_adv_event_type_vals[] = {
    {0x00, "Connectable and scannable undirected (ADV_IND)"},
    {0x01, "Connectable directed (ADV_DIRECT_IND)"},
    {0x02, "Scannable undirected (ADV_SCAN_IND)"},
    {0x03, "Non connectable undirected (ADV_NONCONN_IND)"},
    {0x04, "Scan Response (SCAN_RSP)"},
    {0, NULL},
};

// Shared by a two-bit field and a whole-byte field. Two bits reach no further than 3, so 0xFF can
// only be matched by the byte-wide hf_le_data_status.
static const value_string le_data_status_vals[] = {
    {0, "Complete"},
    {1, "Incomplete, more data to come"},
    {2, "Incomplete, data truncated, no more to come"},
    {0xFF, "Failed to receive"},
    {0, NULL},
};

// The value 0x00 has a meaning of its own here, so a report without a secondary PHY shows "No
// packets" and not an unknown value.
static const value_string le_phy_vals[] = {
    {0x00, "No packets"},
    {0x01, "LE 1M"},
    {0x02, "LE 2M"},
    {0x03, "LE Coded"},
    {0, NULL},
};

// Has no entry for 0x00 and splits the coded PHY in two, so it cannot be swapped for le_phy_vals.
static const value_string le_power_control_phy_vals[] = {
    {0x01, "LE 1M"},
    {0x02, "LE 2M"},
    {0x03, "LE Coded S=8"},
    {0x04, "LE Coded S=2"},
    {0, NULL},
};

static const value_string le_channel_selection_algorithm_vals[] = {
    {0, "LE Channel Selection Algorithm #1"},
    {1, "LE Channel Selection Algorithm #2"},
    {0, NULL},
};

// Used by the periodic reports, the IQ reports and the response report. 0xFF marks a packet that
// carried no tone extension.
static const value_string le_cte_type_vals[] = {
    {0x00, "AoA Constant Tone Extension"},
    {0x01, "AoD Constant Tone Extension with 1 us slots"},
    {0x02, "AoD Constant Tone Extension with 2 us slots"},
    {0xFF, "No Constant Tone Extension"},
    {0, NULL},
};

static const value_string le_slot_durations_vals[] = {
    {0x01, "Switching and sampling slots are 1 us each"},
    {0x02, "Switching and sampling slots are 2 us each"},
    {0, NULL},
};

static const value_string le_packet_status_vals[] = {
    {0x00, "CRC was correct"},
    {0x01, "CRC was incorrect, Length and CTETime used"},
    {0x02, "CRC was incorrect, another method used"},
    {0xFF, "Insufficient resources to sample"},
    {0, NULL},
};

static const value_string le_encryption_vals[] = {
    {0, "Unencrypted"},
    {1, "Encrypted"},
    {0, NULL},
};

static const value_string le_zone_vals[] = {
    {0, "Low zone"},
    {1, "Middle zone"},
    {2, "High zone"},
    {0, NULL},
};

static const value_string le_tx_power_reason_vals[] = {
    {0, "Local transmit power changed"},
    {1, "Remote transmit power changed"},
    {2, "Read Remote Transmit Power Level command completed"},
    {0, NULL},
};

// The values combine like two bits: 1 is the minimum, 2 the maximum, and 3 is both at once.
static const value_string le_tx_power_level_flag_vals[] = {
    {0, "Neither minimum nor maximum"},
    {1, "At minimum level"},
    {2, "At maximum level"},
    {3, "At minimum and maximum level"},
    {0, NULL},
};

static const value_string le_tx_status_vals[] = {
    {0x00, "AUX_SYNC_SUBEVENT_IND packet was transmitted"},
    {0x01, "AUX_SYNC_SUBEVENT_IND packet was not transmitted"},
    {0, NULL},
};

/* The LE features, bit by bit (bit n is bit n % 8 of byte n / 8). */
static const char *const le_feature_names[] = {
    "LE Encryption",
    "Connection Parameters Request Procedure",
    "Extended Reject Indication",
    "Peripheral-initiated Features Exchange",
    "LE Ping",
    "LE Data Packet Length Extension",
    "LL Privacy",
    "Extended Scanner Filter Policies",
    "LE 2M PHY",
    "Stable Modulation Index - Transmitter",
    "Stable Modulation Index - Receiver",
    "LE Coded PHY",
    "LE Extended Advertising",
    "LE Periodic Advertising",
    "Channel Selection Algorithm #2",
    "LE Power Class 1",
    "Minimum Number of Used Channels Procedure",
    "Connection CTE Request",
    "Connection CTE Response",
    "Connectionless CTE Transmitter",
    "Connectionless CTE Receiver",
    "Antenna Switching During CTE Transmission (AoD)",
    "Antenna Switching During CTE Reception (AoA)",
    "Receiving Constant Tone Extensions",
    "Periodic Advertising Sync Transfer - Sender",
    "Periodic Advertising Sync Transfer - Recipient",
    "Sleep Clock Accuracy Updates",
    "Remote Public Key Validation",
    "Connected Isochronous Stream - Central",
    "Connected Isochronous Stream - Peripheral",
    "Isochronous Broadcaster",
    "Synchronized Receiver",
    "Connected Isochronous Stream (Host Support)",
    "LE Power Control Request",
    "LE Power Control Request (second bit)",
    "LE Path Loss Monitoring",
    "Periodic Advertising ADI support",
    "Connection Subrating",
    "Connection Subrating (Host Support)",
    "Channel Classification",
    "Advertising Coding Selection",
    "Advertising Coding Selection (Host Support)",
    NULL, /* bit 42: reserved */
    "Periodic Advertising with Responses - Advertiser",
    "Periodic Advertising with Responses - Scanner",
};

// Counts the NULL entry for bit 42 too, giving 45 slots for bits 0 to 44. The index in
// le_feature_names is the bit number, so a reserved bit in the middle needs a NULL entry; leaving
// it out would shift every later name by one.
static constexpr size_t le_feature_count = array_length(le_feature_names);
// Indexed by bit number, like le_feature_names. Registration fills in the slots that have a name;
// slot 42 keeps its initial 0 and must not be used as a field, which is why dissect_le_features
// tests the name first.
static int hf_le_feature[le_feature_count];

/* ---- fields and subtrees ---- */

static hf_register_info hf[] = {
    {&hf_bthci_evt_le_meta_subevent, {"Subevent Code", "bthci_evt.le_meta_subevent", FT_UINT8, BASE_HEX, VALS(le_subevent_vals), 0x0, "LE Meta event subevent code", HFILL}},
    {&hf_bthci_evt_le_params, {"Event Parameter", "bthci_evt.params", FT_NONE, BASE_NONE, NULL, 0x0, "Event Parameter", HFILL}},
    {&hf_le_address_type, {"Address Type", "bthci_evt.le_address_type", FT_UINT8, BASE_HEX, VALS(le_address_type_vals), 0x0, "Type of the device address that follows", HFILL}},
    {&hf_le_direct_address_type, {"Direct Address Type", "bthci_evt.le_direct_address_type", FT_UINT8, BASE_HEX, VALS(le_direct_address_type_vals), 0x0, "Type of the address the advertising was directed to", HFILL}},
    {&hf_le_conn_interval, {"Connection Interval", "bthci_evt.le_conn_interval", FT_UINT16, BASE_DEC, NULL, 0x0, "Connection interval, in units of 1.25 ms", HFILL}},
    {&hf_le_conn_interval_min, {"Connection Interval Min", "bthci_evt.le_conn_interval_min", FT_UINT16, BASE_DEC, NULL, 0x0, "Minimum connection interval, in units of 1.25 ms", HFILL}},
    {&hf_le_conn_interval_max, {"Connection Interval Max", "bthci_evt.le_conn_interval_max", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum connection interval, in units of 1.25 ms", HFILL}},
    {&hf_le_peripheral_latency, {"Peripheral Latency", "bthci_evt.le_peripheral_latency", FT_UINT16, BASE_DEC, NULL, 0x0, "Connection events the peripheral may skip", HFILL}},
    {&hf_le_max_latency, {"Max Latency", "bthci_evt.le_max_latency", FT_UINT16, BASE_DEC, NULL, 0x0, "Maximum peripheral latency, in connection events", HFILL}},
    {&hf_le_supervision_timeout, {"Supervision Timeout", "bthci_evt.le_supervision_timeout", FT_UINT16, BASE_DEC, NULL, 0x0, "Supervision timeout, in units of 10 ms", HFILL}},
    {&hf_le_central_clock_accuracy, {"Central Clock Accuracy", "bthci_evt.le_central_clock_accuracy", FT_UINT8, BASE_HEX, VALS(le_clock_accuracy_vals), 0x0, "Sleep clock accuracy of the central", HFILL}},
    {&hf_le_advertiser_clock_accuracy, {"Advertiser Clock Accuracy", "bthci_evt.le_advertiser_clock_accuracy", FT_UINT8, BASE_HEX, VALS(le_clock_accuracy_vals), 0x0, "Sleep clock accuracy of the advertiser", HFILL}},
    {&hf_le_peer_clock_accuracy, {"Peer Clock Accuracy", "bthci_evt.le_peer_clock_accuracy", FT_UINT8, BASE_HEX, VALS(le_clock_accuracy_vals), 0x0, "Sleep clock accuracy of the peer", HFILL}},
    {&hf_le_num_reports, {"Num Reports", "bthci_evt.le_num_reports", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of reports in the event", HFILL}},
    {&hf_le_report, {"Report", "bthci_evt.le_report", FT_NONE, BASE_NONE, NULL, 0x0, "One report", HFILL}},
    {&hf_le_adv_event_type, {"Event Type", "bthci_evt.le_adv_event_type", FT_UINT8, BASE_HEX, VALS(le_adv_event_type_vals), 0x0, "Advertising PDU type", HFILL}},
    {&hf_le_data_length, {"Data Length", "bthci_evt.le_data_length", FT_UINT8, BASE_DEC, NULL, 0x0, "Bytes of data that follow", HFILL}},
    {&hf_le_data, {"Data", "bthci_evt.le_data", FT_BYTES, BASE_NONE, NULL, 0x0, "Data that is not (or not all) advertising data", HFILL}},
    {&hf_le_ext_event_type, {"Event Type", "bthci_evt.le_ext_event_type", FT_UINT16, BASE_HEX, NULL, 0x0, "Extended advertising event type", HFILL}},
    {&hf_le_ext_connectable, {"Connectable", "bthci_evt.le_ext_connectable", FT_BOOLEAN, 16, NULL, 0x0001, "Connectable advertising", HFILL}},
    {&hf_le_ext_scannable, {"Scannable", "bthci_evt.le_ext_scannable", FT_BOOLEAN, 16, NULL, 0x0002, "Scannable advertising", HFILL}},
    {&hf_le_ext_directed, {"Directed", "bthci_evt.le_ext_directed", FT_BOOLEAN, 16, NULL, 0x0004, "Directed advertising", HFILL}},
    {&hf_le_ext_scan_response, {"Scan Response", "bthci_evt.le_ext_scan_response", FT_BOOLEAN, 16, NULL, 0x0008, "Scan response", HFILL}},
    {&hf_le_ext_legacy, {"Legacy PDU", "bthci_evt.le_ext_legacy", FT_BOOLEAN, 16, NULL, 0x0010, "Legacy advertising PDU", HFILL}},
    {&hf_le_ext_data_status, {"Data Status", "bthci_evt.le_ext_data_status", FT_UINT16, BASE_DEC, VALS(le_data_status_vals), 0x0060, "Whether the data is complete", HFILL}},
    {&hf_le_primary_phy, {"Primary PHY", "bthci_evt.le_primary_phy", FT_UINT8, BASE_HEX, VALS(le_phy_vals), 0x0, "PHY of the primary advertising channel", HFILL}},
    {&hf_le_secondary_phy, {"Secondary PHY", "bthci_evt.le_secondary_phy", FT_UINT8, BASE_HEX, VALS(le_phy_vals), 0x0, "PHY of the secondary advertising channel", HFILL}},
    {&hf_le_advertiser_phy, {"Advertiser PHY", "bthci_evt.le_advertiser_phy", FT_UINT8, BASE_HEX, VALS(le_phy_vals), 0x0, "PHY of the periodic advertising", HFILL}},
    {&hf_le_tx_phy, {"TX PHY", "bthci_evt.le_tx_phy", FT_UINT8, BASE_HEX, VALS(le_phy_vals), 0x0, "Transmitter PHY", HFILL}},
    {&hf_le_rx_phy, {"RX PHY", "bthci_evt.le_rx_phy", FT_UINT8, BASE_HEX, VALS(le_phy_vals), 0x0, "Receiver PHY", HFILL}},
    {&hf_le_phy, {"PHY", "bthci_evt.le_phy", FT_UINT8, BASE_HEX, VALS(le_phy_vals), 0x0, "PHY", HFILL}},
    {&hf_le_phy_c_to_p, {"PHY Central to Peripheral", "bthci_evt.le_phy_c_to_p", FT_UINT8, BASE_HEX, VALS(le_phy_vals), 0x0, "PHY from the central to the peripheral", HFILL}},
    {&hf_le_phy_p_to_c, {"PHY Peripheral to Central", "bthci_evt.le_phy_p_to_c", FT_UINT8, BASE_HEX, VALS(le_phy_vals), 0x0, "PHY from the peripheral to the central", HFILL}},
    {&hf_le_power_control_phy, {"PHY", "bthci_evt.le_power_control_phy", FT_UINT8, BASE_HEX, VALS(le_power_control_phy_vals), 0x0, "PHY of the transmit power level", HFILL}},
    {&hf_le_adv_sid, {"Advertising SID", "bthci_evt.le_adv_sid", FT_UINT8, BASE_HEX, NULL, 0x0, "Advertising set identifier (0xFF: none)", HFILL}},
    {&hf_le_tx_power, {"TX Power (dBm)", "bthci_evt.le_tx_power", FT_INT8, BASE_DEC, NULL, 0x0, "Transmit power (127: not available)", HFILL}},
    {&hf_le_periodic_adv_interval, {"Periodic Advertising Interval", "bthci_evt.le_periodic_adv_interval", FT_UINT16, BASE_DEC, NULL, 0x0, "Periodic advertising interval, in units of 1.25 ms (0: none)", HFILL}},
    {&hf_le_sync_handle, {"Sync Handle", "bthci_evt.le_sync_handle", FT_UINT16, BASE_HEX, NULL, 0x0, "Periodic advertising train", HFILL}},
    {&hf_le_features, {"LE Features", "bthci_evt.le_features", FT_BYTES, BASE_NONE, NULL, 0x0, "LE features mask", HFILL}},
    {&hf_le_random_number, {"Random Number", "bthci_evt.le_random_number", FT_BYTES, BASE_NONE, NULL, 0x0, "Random number of the encryption", HFILL}},
    {&hf_le_encrypted_diversifier, {"Encrypted Diversifier", "bthci_evt.le_encrypted_diversifier", FT_UINT16, BASE_HEX, NULL, 0x0, "Encrypted diversifier", HFILL}},
    {&hf_le_max_tx_octets, {"Max TX Octets", "bthci_evt.le_max_tx_octets", FT_UINT16, BASE_DEC, NULL, 0x0, "Largest payload the controller will send", HFILL}},
    {&hf_le_max_tx_time, {"Max TX Time (us)", "bthci_evt.le_max_tx_time", FT_UINT16, BASE_DEC, NULL, 0x0, "Longest time the controller will take to send a packet", HFILL}},
    {&hf_le_max_rx_octets, {"Max RX Octets", "bthci_evt.le_max_rx_octets", FT_UINT16, BASE_DEC, NULL, 0x0, "Largest payload the controller expects to receive", HFILL}},
    {&hf_le_max_rx_time, {"Max RX Time (us)", "bthci_evt.le_max_rx_time", FT_UINT16, BASE_DEC, NULL, 0x0, "Longest time the controller expects a received packet to take", HFILL}},
    {&hf_le_p256_key_x, {"Key X Coordinate", "bthci_evt.le_p256_key_x", FT_BYTES, BASE_NONE, NULL, 0x0, "X coordinate of the local P-256 public key", HFILL}},
    {&hf_le_p256_key_y, {"Key Y Coordinate", "bthci_evt.le_p256_key_y", FT_BYTES, BASE_NONE, NULL, 0x0, "Y coordinate of the local P-256 public key", HFILL}},
    {&hf_le_dhkey, {"DHKey", "bthci_evt.le_dhkey", FT_BYTES, BASE_NONE, NULL, 0x0, "Diffie-Hellman key", HFILL}},
    {&hf_le_channel_selection_algorithm, {"Channel Selection Algorithm", "bthci_evt.le_channel_selection_algorithm", FT_UINT8, BASE_HEX, VALS(le_channel_selection_algorithm_vals), 0x0, "Channel selection algorithm of the connection", HFILL}},
    {&hf_le_channel_index, {"Channel Index", "bthci_evt.le_channel_index", FT_UINT8, BASE_DEC, NULL, 0x0, "Channel the packet was received on", HFILL}},
    {&hf_le_iq_rssi, {"RSSI (0.1 dBm)", "bthci_evt.le_iq_rssi", FT_INT16, BASE_DEC, NULL, 0x0, "RSSI of the packet, in units of 0.1 dBm", HFILL}},
    {&hf_le_rssi_antenna_id, {"RSSI Antenna ID", "bthci_evt.le_rssi_antenna_id", FT_UINT8, BASE_DEC, NULL, 0x0, "Antenna the RSSI was measured on", HFILL}},
    {&hf_le_cte_type, {"CTE Type", "bthci_evt.le_cte_type", FT_UINT8, BASE_HEX, VALS(le_cte_type_vals), 0x0, "Constant Tone Extension type", HFILL}},
    {&hf_le_slot_durations, {"Slot Durations", "bthci_evt.le_slot_durations", FT_UINT8, BASE_HEX, VALS(le_slot_durations_vals), 0x0, "Switching and sampling slot durations", HFILL}},
    {&hf_le_packet_status, {"Packet Status", "bthci_evt.le_packet_status", FT_UINT8, BASE_HEX, VALS(le_packet_status_vals), 0x0, "CRC and sampling status of the packet", HFILL}},
    {&hf_le_event_counter, {"Event Counter", "bthci_evt.le_event_counter", FT_UINT16, BASE_DEC, NULL, 0x0, "Periodic or connection event counter", HFILL}},
    {&hf_le_sample_count, {"Sample Count", "bthci_evt.le_sample_count", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of I and Q sample pairs", HFILL}},
    {&hf_le_i_sample, {"I Sample", "bthci_evt.le_i_sample", FT_INT8, BASE_DEC, NULL, 0x0, "In-phase sample (-128: invalid)", HFILL}},
    {&hf_le_q_sample, {"Q Sample", "bthci_evt.le_q_sample", FT_INT8, BASE_DEC, NULL, 0x0, "Quadrature sample (-128: invalid)", HFILL}},
    {&hf_le_service_data, {"Service Data", "bthci_evt.le_service_data", FT_UINT16, BASE_HEX, NULL, 0x0, "Value given by the peer's host", HFILL}},
    {&hf_le_adv_handle, {"Advertising Handle", "bthci_evt.le_adv_handle", FT_UINT8, BASE_HEX, NULL, 0x0, "Advertising set", HFILL}},
    {&hf_le_num_completed_ext_adv_events, {"Num Completed Extended Advertising Events", "bthci_evt.le_num_completed_ext_adv_events", FT_UINT8, BASE_DEC, NULL, 0x0, "Extended advertising events completed", HFILL}},
    {&hf_le_cig_sync_delay, {"CIG Sync Delay (us)", "bthci_evt.le_cig_sync_delay", FT_UINT24, BASE_DEC, NULL, 0x0, "Maximum time to send the PDUs of every CIS of the CIG", HFILL}},
    {&hf_le_cis_sync_delay, {"CIS Sync Delay (us)", "bthci_evt.le_cis_sync_delay", FT_UINT24, BASE_DEC, NULL, 0x0, "Maximum time to send the PDUs of the CIS", HFILL}},
    {&hf_le_transport_latency_c_to_p, {"Transport Latency Central to Peripheral (us)", "bthci_evt.le_transport_latency_c_to_p", FT_UINT24, BASE_DEC, NULL, 0x0, "Transport latency from the central to the peripheral", HFILL}},
    {&hf_le_transport_latency_p_to_c, {"Transport Latency Peripheral to Central (us)", "bthci_evt.le_transport_latency_p_to_c", FT_UINT24, BASE_DEC, NULL, 0x0, "Transport latency from the peripheral to the central", HFILL}},
    {&hf_le_nse, {"NSE", "bthci_evt.le_nse", FT_UINT8, BASE_DEC, NULL, 0x0, "Maximum number of subevents in each isochronous event", HFILL}},
    {&hf_le_bn_c_to_p, {"BN Central to Peripheral", "bthci_evt.le_bn_c_to_p", FT_UINT8, BASE_DEC, NULL, 0x0, "Burst number from the central to the peripheral", HFILL}},
    {&hf_le_bn_p_to_c, {"BN Peripheral to Central", "bthci_evt.le_bn_p_to_c", FT_UINT8, BASE_DEC, NULL, 0x0, "Burst number from the peripheral to the central", HFILL}},
    {&hf_le_ft_c_to_p, {"FT Central to Peripheral", "bthci_evt.le_ft_c_to_p", FT_UINT8, BASE_DEC, NULL, 0x0, "Flush timeout from the central to the peripheral, in ISO intervals", HFILL}},
    {&hf_le_ft_p_to_c, {"FT Peripheral to Central", "bthci_evt.le_ft_p_to_c", FT_UINT8, BASE_DEC, NULL, 0x0, "Flush timeout from the peripheral to the central, in ISO intervals", HFILL}},
    {&hf_le_max_pdu_c_to_p, {"Max PDU Central to Peripheral", "bthci_evt.le_max_pdu_c_to_p", FT_UINT16, BASE_DEC, NULL, 0x0, "Largest PDU payload from the central", HFILL}},
    {&hf_le_max_pdu_p_to_c, {"Max PDU Peripheral to Central", "bthci_evt.le_max_pdu_p_to_c", FT_UINT16, BASE_DEC, NULL, 0x0, "Largest PDU payload from the peripheral", HFILL}},
    {&hf_le_iso_interval, {"ISO Interval", "bthci_evt.le_iso_interval", FT_UINT16, BASE_DEC, NULL, 0x0, "Time between isochronous anchor points, in units of 1.25 ms", HFILL}},
    {&hf_le_sub_interval, {"Sub Interval (us)", "bthci_evt.le_sub_interval", FT_UINT24, BASE_DEC, NULL, 0x0, "Time between the start of consecutive subevents", HFILL}},
    {&hf_le_max_sdu_c_to_p, {"Max SDU Central to Peripheral", "bthci_evt.le_max_sdu_c_to_p", FT_UINT16, BASE_DEC, NULL, 0x0, "Largest SDU from the central", HFILL}},
    {&hf_le_max_sdu_p_to_c, {"Max SDU Peripheral to Central", "bthci_evt.le_max_sdu_p_to_c", FT_UINT16, BASE_DEC, NULL, 0x0, "Largest SDU from the peripheral", HFILL}},
    {&hf_le_sdu_interval_c_to_p, {"SDU Interval Central to Peripheral (us)", "bthci_evt.le_sdu_interval_c_to_p", FT_UINT24, BASE_DEC, NULL, 0x0, "Time between SDUs from the central", HFILL}},
    {&hf_le_sdu_interval_p_to_c, {"SDU Interval Peripheral to Central (us)", "bthci_evt.le_sdu_interval_p_to_c", FT_UINT24, BASE_DEC, NULL, 0x0, "Time between SDUs from the peripheral", HFILL}},
    {&hf_le_framing, {"Framing", "bthci_evt.le_framing", FT_UINT8, BASE_HEX, VALS(bthci_framing_vals), 0x0, "Framed or unframed PDUs", HFILL}},
    {&hf_le_cig_id, {"CIG ID", "bthci_evt.le_cig_id", FT_UINT8, BASE_HEX, NULL, 0x0, "Connected isochronous group", HFILL}},
    {&hf_le_cis_id, {"CIS ID", "bthci_evt.le_cis_id", FT_UINT8, BASE_HEX, NULL, 0x0, "Connected isochronous stream", HFILL}},
    {&hf_le_big_handle, {"BIG Handle", "bthci_evt.le_big_handle", FT_UINT8, BASE_HEX, NULL, 0x0, "Broadcast isochronous group", HFILL}},
    {&hf_le_big_sync_delay, {"BIG Sync Delay (us)", "bthci_evt.le_big_sync_delay", FT_UINT24, BASE_DEC, NULL, 0x0, "Maximum time to send the PDUs of every BIS of the BIG", HFILL}},
    {&hf_le_transport_latency_big, {"Transport Latency BIG (us)", "bthci_evt.le_transport_latency_big", FT_UINT24, BASE_DEC, NULL, 0x0, "Transport latency of the BIG", HFILL}},
    {&hf_le_bn, {"BN", "bthci_evt.le_bn", FT_UINT8, BASE_DEC, NULL, 0x0, "Burst number", HFILL}},
    {&hf_le_pto, {"PTO", "bthci_evt.le_pto", FT_UINT8, BASE_DEC, NULL, 0x0, "Pre-transmission offset", HFILL}},
    {&hf_le_irc, {"IRC", "bthci_evt.le_irc", FT_UINT8, BASE_DEC, NULL, 0x0, "Immediate repetition count", HFILL}},
    {&hf_le_max_pdu, {"Max PDU", "bthci_evt.le_max_pdu", FT_UINT16, BASE_DEC, NULL, 0x0, "Largest PDU payload", HFILL}},
    {&hf_le_num_bis, {"Num BIS", "bthci_evt.le_num_bis", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of broadcast isochronous streams", HFILL}},
    {&hf_le_sdu_interval, {"SDU Interval (us)", "bthci_evt.le_sdu_interval", FT_UINT24, BASE_DEC, NULL, 0x0, "Time between SDUs", HFILL}},
    {&hf_le_max_sdu, {"Max SDU", "bthci_evt.le_max_sdu", FT_UINT16, BASE_DEC, NULL, 0x0, "Largest SDU", HFILL}},
    {&hf_le_encryption, {"Encryption", "bthci_evt.le_encryption", FT_UINT8, BASE_HEX, VALS(le_encryption_vals), 0x0, "Whether the BIG is encrypted", HFILL}},
    {&hf_le_current_path_loss, {"Current Path Loss (dB)", "bthci_evt.le_current_path_loss", FT_UINT8, BASE_DEC, NULL, 0x0, "Current path loss (255: unavailable)", HFILL}},
    {&hf_le_zone_entered, {"Zone Entered", "bthci_evt.le_zone_entered", FT_UINT8, BASE_HEX, VALS(le_zone_vals), 0x0, "Path loss zone entered", HFILL}},
    {&hf_le_tx_power_reason, {"Reason", "bthci_evt.le_tx_power_reason", FT_UINT8, BASE_HEX, VALS(le_tx_power_reason_vals), 0x0, "Why the transmit power is reported", HFILL}},
    {&hf_le_tx_power_level, {"TX Power Level (dBm)", "bthci_evt.le_tx_power_level", FT_INT8, BASE_DEC, NULL, 0x0, "Transmit power level (126: remote not managing power levels, 127: not available)", HFILL}},
    {&hf_le_tx_power_level_flag, {"TX Power Level Flag", "bthci_evt.le_tx_power_level_flag", FT_UINT8, BASE_HEX, VALS(le_tx_power_level_flag_vals), 0x0, "Whether the level is at its minimum or maximum", HFILL}},
    {&hf_le_delta, {"Delta (dB)", "bthci_evt.le_delta", FT_INT8, BASE_DEC, NULL, 0x0, "Change in transmit power level (127: not available)", HFILL}},
    {&hf_le_subrate_factor, {"Subrate Factor", "bthci_evt.le_subrate_factor", FT_UINT16, BASE_DEC, NULL, 0x0, "Subrate factor of the connection", HFILL}},
    {&hf_le_continuation_number, {"Continuation Number", "bthci_evt.le_continuation_number", FT_UINT16, BASE_DEC, NULL, 0x0, "Connection events to listen in after a packet", HFILL}},
    {&hf_le_num_subevents, {"Num Subevents", "bthci_evt.le_num_subevents", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of subevents", HFILL}},
    {&hf_le_subevent_interval, {"Subevent Interval", "bthci_evt.le_subevent_interval", FT_UINT8, BASE_DEC, NULL, 0x0, "Time between subevents, in units of 1.25 ms", HFILL}},
    {&hf_le_response_slot_delay, {"Response Slot Delay", "bthci_evt.le_response_slot_delay", FT_UINT8, BASE_DEC, NULL, 0x0, "Time from the subevent to the first response slot, in units of 1.25 ms", HFILL}},
    {&hf_le_response_slot_spacing, {"Response Slot Spacing", "bthci_evt.le_response_slot_spacing", FT_UINT8, BASE_DEC, NULL, 0x0, "Time between response slots, in units of 0.125 ms", HFILL}},
    {&hf_le_subevent_start, {"Subevent Start", "bthci_evt.le_subevent_start", FT_UINT8, BASE_DEC, NULL, 0x0, "First subevent data is asked for", HFILL}},
    {&hf_le_subevent_data_count, {"Subevent Data Count", "bthci_evt.le_subevent_data_count", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of subevents data is asked for", HFILL}},
    {&hf_le_subevent, {"Subevent", "bthci_evt.le_subevent", FT_UINT8, BASE_DEC, NULL, 0x0, "Subevent of the periodic advertising (255: none)", HFILL}},
    {&hf_le_tx_status, {"TX Status", "bthci_evt.le_tx_status", FT_UINT8, BASE_HEX, VALS(le_tx_status_vals), 0x0, "Whether the subevent packet was sent", HFILL}},
    {&hf_le_num_responses, {"Num Responses", "bthci_evt.le_num_responses", FT_UINT8, BASE_DEC, NULL, 0x0, "Number of responses", HFILL}},
    {&hf_le_response_slot, {"Response Slot", "bthci_evt.le_response_slot", FT_UINT8, BASE_DEC, NULL, 0x0, "Response slot the data was received in", HFILL}},
    {&hf_le_data_status, {"Data Status", "bthci_evt.le_data_status", FT_UINT8, BASE_HEX, VALS(le_data_status_vals), 0x0, "Whether the data is complete", HFILL}},
};

/* One field per LE feature bit, made at registration from le_feature_names. */
static hf_register_info hf_features[le_feature_count];

// proto_register_subtree_array writes an id through each of these pointers, so the table holds
// addresses and not the ids themselves.
static gint *ett[] = {
    &ett_le_report,
    &ett_le_features,
    &ett_le_ext_event_type,
};

/* ---- parameter layouts ---- */

/* How a parameter is added, and the text appended to it. */
enum le_kind : guint8 {
    // The default kind, so a row with just field, offset and width lands here and gets no extra
    // text. Byte strings such as keys and random numbers use it too; byte order does not matter
    // for FT_BYTES.
    LE_VALUE,       /* a little-endian value */
    // The type byte is found at `aux`, counted from the same base as the row's own offset, not
    // from the address. In the advertising report the address is at 2 and `aux` is 1.
    LE_ADDR,        /* a device address; its address type byte is at `aux` */
    // Like LE_ADDR, except that type 0xFE is allowed and is passed on as a random address.
    LE_DIRECT_ADDR, /* a direct address; its direct address type byte is at `aux` */
    // Works for fields one or two bytes wide: dissect_row looks at the row's width to decide how
    // much to read.
    LE_MS_1_25,     /* in units of 1.25 ms, " (%g ms)" */
    // Reads two bytes whatever the row's width says, and replaces the time with words when the
    // value is 0.
    LE_PERIODIC,    /* a periodic advertising interval in units of 1.25 ms, 0 none */
    // For two-byte fields only, since the value is read as 16 bits without looking at the width.
    LE_MS_10,       /* in units of 10 ms, " (%u ms)" */
    // For one-byte fields only. It is used for the response slot spacing.
    LE_MS_0_125,    /* in units of 0.125 ms, " (%g ms)" */
    // Adds text only for 127. Any other value is left as the field prints it. Transmit powers and
    // power changes use this kind as well, since they share the same marker.
    LE_RSSI,        /* a signed dBm value, 127 not available */
    LE_DBM_TENTHS,  /* a signed value in units of 0.1 dBm, " (%.1f dBm)" */
    // dissect_le_features reads bytes from the row's offset on, so such a row must cover the whole
    // mask.
    LE_FEATURES,    /* the 8-byte LE features mask, bit by bit */
    // A row of this kind must set `note`, because dissect_row hands it to a "%s" format without
    // testing for null.
    LE_NOTE,        /* `note` appended */
};

// One fixed parameter. Rows are written as positional lists, so the order of the members matters:
// a row that needs a note must also give a kind and an `aux`, as in {field, 14, 6, LE_NOTE, 0, "
// (...)"}.
struct le_row {
    // A pointer and not the id, because the rows are constant data set up before registration has
    // given the ids their values. dissect_row reads through it at decode time. Fields named
    // hf_bthci_evt_... other than the two at the top of the list are shared with the event
    // decoder.
    int *hf;
    // Relative to the base passed to dissect_rows: 0 for a subevent's fixed parameters, the
    // position of the first byte for a report, a response or a list entry.
    gint offset;
    // Bytes covered by the field. It must suit the field's registered type, for example 3 for
    // FT_UINT24, and LE_MS_1_25 also uses it to choose between reading 8 and 16 bits.
    gint width;
    le_kind kind = LE_VALUE;
    // Read for LE_ADDR and LE_DIRECT_ADDR only; rows of the other kinds leave it at 0.
    gint aux = 0;
    const char *note = nullptr;
};

/* What follows the fixed rows of a subevent. */
enum le_tail : guint8 {
    TAIL_NONE,
    // The count offset is fixed inside the decoder for this tail and the next two, so
    // `tail_offset` is not looked at. A layout using them must have its count at offset 3.
    TAIL_ADV_REPORTS,      /* Advertising Report: reports counted at offset 3 */
    TAIL_DIRECT_REPORTS,   /* Directed Advertising Report */
    TAIL_EXT_REPORTS,      /* Extended Advertising Report */
    // The decoder also reads the byte just before the length as the data status, so a layout with
    // this tail must keep those two next to each other.
    TAIL_PERIODIC_DATA,    /* periodic advertising data, its length at `tail_offset` */
    TAIL_IQ_SAMPLES,       /* I and Q samples, counted at `tail_offset` */
    // The handles start right after the count byte, two bytes each.
    TAIL_BIS_HANDLES,      /* BIS connection handles, counted at `tail_offset` */
    TAIL_RESPONSES,        /* Periodic Advertising Response Report: responses counted at offset 6 */
};

// Describes one subevent. Decoding runs through `rows`, then `more`, then the tail, and both row
// lists count their offsets from the event code.
struct le_layout {
    guint8 code;
    // A view of a static array, with no copy and no ownership. An empty span is allowed and means
    // the subevent has no parameters, as for code 0x11.
    std::span<const le_row> rows;
    le_tail tail = TAIL_NONE;
    // Offset of a length or count byte that `rows` also displays. The two must agree: moving the
    // row without changing this number would make the tail start in the wrong place.
    gint tail_offset = 0;
    // Lets version 2 of an event reuse the rows of version 1. That works only where the new
    // parameters come at the end; an event with insertions in the middle needs a full table, as
    // rows_periodic_report_v2 has.
    std::span<const le_row> more{}; /* a later version's parameters, after the rows of the first */
};

/* Offsets count from the event code: the subevent code is at 2, its parameters from 3. */

static const le_row rows_connection_complete[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_bthci_evt_connection_handle, 4, 2},
    {&hf_bthci_evt_role, 6, 1},
    {&hf_le_address_type, 7, 1},
    {&hf_bthci_evt_bd_addr, 8, 6, LE_ADDR, 7},
    {&hf_le_conn_interval, 14, 2, LE_MS_1_25},
    {&hf_le_peripheral_latency, 16, 2},
    {&hf_le_supervision_timeout, 18, 2, LE_MS_10},
    {&hf_le_central_clock_accuracy, 20, 1},
};

// The peer address is followed by two more addresses that have no type byte of their own. They
// share one field with it, so a note tells the three apart. The last row ends at 32, which is why
// the version 2 rows begin at 33.
static const le_row rows_enhanced_connection_complete[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_bthci_evt_connection_handle, 4, 2},
    {&hf_bthci_evt_role, 6, 1},
    {&hf_le_address_type, 7, 1},
    {&hf_bthci_evt_bd_addr, 8, 6, LE_ADDR, 7},
    {&hf_bthci_evt_bd_addr, 14, 6, LE_NOTE, 0, " (Local Resolvable Private Address)"},
    {&hf_bthci_evt_bd_addr, 20, 6, LE_NOTE, 0, " (Peer Resolvable Private Address)"},
    {&hf_le_conn_interval, 26, 2, LE_MS_1_25},
    {&hf_le_peripheral_latency, 28, 2},
    {&hf_le_supervision_timeout, 30, 2, LE_MS_10},
    {&hf_le_central_clock_accuracy, 32, 1},
};

/* version 2: the parameters it adds after those of version 1 */
static const le_row rows_enhanced_connection_complete_v2_more[] = {
    {&hf_le_adv_handle, 33, 1},
    {&hf_le_sync_handle, 34, 2},
};

// Shared by the three advertising report subevents. What follows the count differs between them
// and is left to their tails.
static const le_row rows_num_reports[] = {
    {&hf_le_num_reports, 3, 1},
};

// The same interval, latency and timeout as in the connection complete event, but 8 bytes earlier,
// because no role or address comes before them: the interval is at 6 and not at 14.
static const le_row rows_connection_update_complete[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_bthci_evt_connection_handle, 4, 2},
    {&hf_le_conn_interval, 6, 2, LE_MS_1_25},
    {&hf_le_peripheral_latency, 8, 2},
    {&hf_le_supervision_timeout, 10, 2, LE_MS_10},
};

// The mask is shown as raw bytes by its field and then opened up bit by bit by LE_FEATURES, so
// bits without a name can still be seen in the raw value.
static const le_row rows_read_remote_features_complete[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_bthci_evt_connection_handle, 4, 2},
    {&hf_le_features, 6, 8, LE_FEATURES},
};

// There is no status byte here, so the handle starts at offset 3 and not at 4. The same goes for
// the other subevents that report a request or a change and not the end of a command.
static const le_row rows_long_term_key_request[] = {
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_le_random_number, 5, 8},
    {&hf_le_encrypted_diversifier, 13, 2},
};

static const le_row rows_remote_connection_parameter_request[] = {
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_le_conn_interval_min, 5, 2, LE_MS_1_25},
    {&hf_le_conn_interval_max, 7, 2, LE_MS_1_25},
    {&hf_le_max_latency, 9, 2},
    {&hf_le_supervision_timeout, 11, 2, LE_MS_10},
};

static const le_row rows_data_length_change[] = {
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_le_max_tx_octets, 5, 2},
    {&hf_le_max_tx_time, 7, 2},
    {&hf_le_max_rx_octets, 9, 2},
    {&hf_le_max_rx_time, 11, 2},
};

// Two coordinates of 32 bytes each: 4 + 32 = 36 is where Y starts, and the event ends after offset
// 67.
static const le_row rows_p256_public_key_complete[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_le_p256_key_x, 4, 32},
    {&hf_le_p256_key_y, 36, 32},
};

static const le_row rows_generate_dhkey_complete[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_le_dhkey, 4, 32},
};

static const le_row rows_phy_update_complete[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_bthci_evt_connection_handle, 4, 2},
    {&hf_le_tx_phy, 6, 1},
    {&hf_le_rx_phy, 7, 1},
};

// Used by both versions of the event. The rows end at 17, and version 2 carries on at 18. The
// address row points back to its type byte at 7.
static const le_row rows_periodic_sync_established[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_le_sync_handle, 4, 2},
    {&hf_le_adv_sid, 6, 1},
    {&hf_le_address_type, 7, 1},
    {&hf_bthci_evt_bd_addr, 8, 6, LE_ADDR, 7},
    {&hf_le_advertiser_phy, 14, 1},
    {&hf_le_periodic_adv_interval, 15, 2, LE_MS_1_25},
    {&hf_le_advertiser_clock_accuracy, 17, 1},
};

/* version 2: the parameters it adds after those of version 1 */
static const le_row rows_periodic_sync_established_v2_more[] = {
    {&hf_le_num_subevents, 18, 1},
    {&hf_le_subevent_interval, 19, 1, LE_MS_1_25},
    {&hf_le_response_slot_delay, 20, 1, LE_MS_1_25},
    {&hf_le_response_slot_spacing, 21, 1, LE_MS_0_125},
};

// Data status at 8 and data length at 9 must stay side by side in this order, since
// dissect_periodic_data finds the status at the length's offset minus 1. The data begins at 10.
static const le_row rows_periodic_report[] = {
    {&hf_le_sync_handle, 3, 2},
    {&hf_le_tx_power, 5, 1, LE_RSSI},
    {&hf_bthci_evt_rssi, 6, 1, LE_RSSI},
    {&hf_le_cte_type, 7, 1},
    {&hf_le_data_status, 8, 1},
    {&hf_le_data_length, 9, 1},
};

// Version 2 puts an event counter and a subevent number before the data status, which moves status
// and length to 11 and 12. dissect_periodic_data relies on two of these offsets as plain numbers:
// 12 to recognise this version and 10 for the subevent.
static const le_row rows_periodic_report_v2[] = {
    {&hf_le_sync_handle, 3, 2},
    {&hf_le_tx_power, 5, 1, LE_RSSI},
    {&hf_bthci_evt_rssi, 6, 1, LE_RSSI},
    {&hf_le_cte_type, 7, 1},
    {&hf_le_event_counter, 8, 2},
    {&hf_le_subevent, 10, 1},
    {&hf_le_data_status, 11, 1},
    {&hf_le_data_length, 12, 1},
};

static const le_row rows_sync_handle[] = {
    {&hf_le_sync_handle, 3, 2},
};

static const le_row rows_advertising_set_terminated[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_le_adv_handle, 4, 1},
    {&hf_bthci_evt_connection_handle, 5, 2},
    {&hf_le_num_completed_ext_adv_events, 7, 1},
};

// The address starts at 5 here, so `aux` is 4. It has to be changed together with the address type
// row.
static const le_row rows_scan_request_received[] = {
    {&hf_le_adv_handle, 3, 1},
    {&hf_le_address_type, 4, 1},
    {&hf_bthci_evt_bd_addr, 5, 6, LE_ADDR, 4},
};

static const le_row rows_channel_selection_algorithm[] = {
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_le_channel_selection_algorithm, 5, 1},
};

static const le_row rows_connectionless_iq_report[] = {
    {&hf_le_sync_handle, 3, 2},
    {&hf_le_channel_index, 5, 1},
    {&hf_le_iq_rssi, 6, 2, LE_DBM_TENTHS},
    {&hf_le_rssi_antenna_id, 8, 1},
    {&hf_le_cte_type, 9, 1},
    {&hf_le_slot_durations, 10, 1},
    {&hf_le_packet_status, 11, 1},
    {&hf_le_event_counter, 12, 2},
    {&hf_le_sample_count, 14, 1},
};

// One byte longer than the connectionless report because of the receiver PHY at 5. Every later
// offset is one higher, and so is the `tail_offset` of code 0x16, which is 15.
static const le_row rows_connection_iq_report[] = {
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_le_rx_phy, 5, 1},
    {&hf_le_channel_index, 6, 1},
    {&hf_le_iq_rssi, 7, 2, LE_DBM_TENTHS},
    {&hf_le_rssi_antenna_id, 9, 1},
    {&hf_le_cte_type, 10, 1},
    {&hf_le_slot_durations, 11, 1},
    {&hf_le_packet_status, 12, 1},
    {&hf_le_event_counter, 13, 2},
    {&hf_le_sample_count, 15, 1},
};

static const le_row rows_status_handle[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_bthci_evt_connection_handle, 4, 2},
};

// The same run of parameters from advertising SID to clock accuracy as in the sync established
// event, moved on by 4 bytes for the connection handle and service data. It ends at 21, and
// version 2 continues at 22.
static const le_row rows_sync_transfer_received[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_bthci_evt_connection_handle, 4, 2},
    {&hf_le_service_data, 6, 2},
    {&hf_le_sync_handle, 8, 2},
    {&hf_le_adv_sid, 10, 1},
    {&hf_le_address_type, 11, 1},
    {&hf_bthci_evt_bd_addr, 12, 6, LE_ADDR, 11},
    {&hf_le_advertiser_phy, 18, 1},
    {&hf_le_periodic_adv_interval, 19, 2, LE_MS_1_25},
    {&hf_le_advertiser_clock_accuracy, 21, 1},
};

/* version 2: the parameters it adds after those of version 1 */
static const le_row rows_sync_transfer_received_v2_more[] = {
    {&hf_le_num_subevents, 22, 1},
    {&hf_le_subevent_interval, 23, 1, LE_MS_1_25},
    {&hf_le_response_slot_delay, 24, 1, LE_MS_1_25},
    {&hf_le_response_slot_spacing, 25, 1, LE_MS_0_125},
};

// Four three-byte times fill offsets 6 to 17. The ISO interval at 29 is the last row, so the
// version 2 rows start at 31.
static const le_row rows_cis_established[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_bthci_evt_connection_handle, 4, 2},
    {&hf_le_cig_sync_delay, 6, 3},
    {&hf_le_cis_sync_delay, 9, 3},
    {&hf_le_transport_latency_c_to_p, 12, 3},
    {&hf_le_transport_latency_p_to_c, 15, 3},
    {&hf_le_phy_c_to_p, 18, 1},
    {&hf_le_phy_p_to_c, 19, 1},
    {&hf_le_nse, 20, 1},
    {&hf_le_bn_c_to_p, 21, 1},
    {&hf_le_bn_p_to_c, 22, 1},
    {&hf_le_ft_c_to_p, 23, 1},
    {&hf_le_ft_p_to_c, 24, 1},
    {&hf_le_max_pdu_c_to_p, 25, 2},
    {&hf_le_max_pdu_p_to_c, 27, 2},
    {&hf_le_iso_interval, 29, 2, LE_MS_1_25},
};

/* version 2: the parameters it adds after those of version 1 */
static const le_row rows_cis_established_v2_more[] = {
    {&hf_le_sub_interval, 31, 3},
    {&hf_le_max_sdu_c_to_p, 34, 2},
    {&hf_le_max_sdu_p_to_c, 36, 2},
    {&hf_le_sdu_interval_c_to_p, 38, 3},
    {&hf_le_sdu_interval_p_to_c, 41, 3},
    {&hf_le_framing, 44, 1},
};

// Both handles use the same field, so a filter on the connection handle finds the event by either
// one. The note shows which is which.
static const le_row rows_cis_request[] = {
    {&hf_bthci_evt_connection_handle, 3, 2, LE_NOTE, 0, " (ACL)"},
    {&hf_bthci_evt_connection_handle, 5, 2, LE_NOTE, 0, " (CIS)"},
    {&hf_le_cig_id, 7, 1},
    {&hf_le_cis_id, 8, 1},
};

// The stream count at 20 is repeated as the `tail_offset` of code 0x1B. The handles themselves
// start at 21.
static const le_row rows_create_big_complete[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_le_big_handle, 4, 1},
    {&hf_le_big_sync_delay, 5, 3},
    {&hf_le_transport_latency_big, 8, 3},
    {&hf_le_phy, 11, 1},
    {&hf_le_nse, 12, 1},
    {&hf_le_bn, 13, 1},
    {&hf_le_pto, 14, 1},
    {&hf_le_irc, 15, 1},
    {&hf_le_max_pdu, 16, 2},
    {&hf_le_iso_interval, 18, 2, LE_MS_1_25},
    {&hf_le_num_bis, 20, 1},
};

// Serves two subevents, codes 0x1C and 0x1E, so a change here affects both.
static const le_row rows_big_handle_reason[] = {
    {&hf_le_big_handle, 3, 1},
    {&hf_bthci_evt_reason, 4, 1},
};

// Close to the create event but without the sync delay and the PHY, which brings the stream count
// forward to 16, the `tail_offset` of code 0x1D.
static const le_row rows_big_sync_established[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_le_big_handle, 4, 1},
    {&hf_le_transport_latency_big, 5, 3},
    {&hf_le_nse, 8, 1},
    {&hf_le_bn, 9, 1},
    {&hf_le_pto, 10, 1},
    {&hf_le_irc, 11, 1},
    {&hf_le_max_pdu, 12, 2},
    {&hf_le_iso_interval, 14, 2, LE_MS_1_25},
    {&hf_le_num_bis, 16, 1},
};

static const le_row rows_request_peer_sca_complete[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_bthci_evt_connection_handle, 4, 2},
    {&hf_le_peer_clock_accuracy, 6, 1},
};

static const le_row rows_path_loss_threshold[] = {
    {&hf_bthci_evt_connection_handle, 3, 2},
    {&hf_le_current_path_loss, 5, 1},
    {&hf_le_zone_entered, 6, 1},
};

// Power level and delta are signed bytes that use 127 for "not available", so both are of kind
// LE_RSSI although neither is an RSSI.
static const le_row rows_transmit_power_reporting[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_bthci_evt_connection_handle, 4, 2},
    {&hf_le_tx_power_reason, 6, 1},
    {&hf_le_power_control_phy, 7, 1},
    {&hf_le_tx_power_level, 8, 1, LE_RSSI},
    {&hf_le_tx_power_level_flag, 9, 1},
    {&hf_le_delta, 10, 1, LE_RSSI},
};

// The offsets jump by 3 after the SDU interval: it takes 14 to 16, and the maximum SDU follows at
// 17.
static const le_row rows_biginfo_report[] = {
    {&hf_le_sync_handle, 3, 2},
    {&hf_le_num_bis, 5, 1},
    {&hf_le_nse, 6, 1},
    {&hf_le_iso_interval, 7, 2, LE_MS_1_25},
    {&hf_le_bn, 9, 1},
    {&hf_le_pto, 10, 1},
    {&hf_le_irc, 11, 1},
    {&hf_le_max_pdu, 12, 2},
    {&hf_le_sdu_interval, 14, 3},
    {&hf_le_max_sdu, 17, 2},
    {&hf_le_phy, 19, 1},
    {&hf_le_framing, 20, 1},
    {&hf_le_encryption, 21, 1},
};

static const le_row rows_subrate_change[] = {
    {&hf_bthci_evt_status, 3, 1},
    {&hf_bthci_evt_connection_handle, 4, 2},
    {&hf_le_subrate_factor, 6, 2},
    {&hf_le_peripheral_latency, 8, 2},
    {&hf_le_continuation_number, 10, 2},
    {&hf_le_supervision_timeout, 12, 2, LE_MS_10},
};

static const le_row rows_subevent_data_request[] = {
    {&hf_le_adv_handle, 3, 1},
    {&hf_le_subevent_start, 4, 1},
    {&hf_le_subevent_data_count, 5, 1},
};

// dissect_responses reads the response count from offset 6 and starts the first response at 7,
// both as plain numbers, so these rows cannot move without changing it.
static const le_row rows_response_report[] = {
    {&hf_le_adv_handle, 3, 1},
    {&hf_le_subevent, 4, 1},
    {&hf_le_tx_status, 5, 1},
    {&hf_le_num_responses, 6, 1},
};

/* Every subevent of the LE Meta event, by code. */
static const le_layout le_layouts[] = {
    {0x01, rows_connection_complete},
    {0x02, rows_num_reports, TAIL_ADV_REPORTS},
    {0x03, rows_connection_update_complete},
    {0x04, rows_read_remote_features_complete},
    {0x05, rows_long_term_key_request},
    {0x06, rows_remote_connection_parameter_request},
    {0x07, rows_data_length_change},
    {0x08, rows_p256_public_key_complete},
    {0x09, rows_generate_dhkey_complete},
    {0x0A, rows_enhanced_connection_complete},
    {0x0B, rows_num_reports, TAIL_DIRECT_REPORTS},
    {0x0C, rows_phy_update_complete},
    {0x0D, rows_num_reports, TAIL_EXT_REPORTS},
    {0x0E, rows_periodic_sync_established},
    {0x0F, rows_periodic_report, TAIL_PERIODIC_DATA, 9},
    {0x10, rows_sync_handle},
    {0x11, {}},
    {0x12, rows_advertising_set_terminated},
    {0x13, rows_scan_request_received},
    {0x14, rows_channel_selection_algorithm},
    {0x15, rows_connectionless_iq_report, TAIL_IQ_SAMPLES, 14},
    {0x16, rows_connection_iq_report, TAIL_IQ_SAMPLES, 15},
    {0x17, rows_status_handle},
    {0x18, rows_sync_transfer_received},
    {0x19, rows_cis_established},
    {0x1A, rows_cis_request},
    {0x1B, rows_create_big_complete, TAIL_BIS_HANDLES, 20},
    {0x1C, rows_big_handle_reason},
    {0x1D, rows_big_sync_established, TAIL_BIS_HANDLES, 16},
    {0x1E, rows_big_handle_reason},
    {0x1F, rows_request_peer_sca_complete},
    {0x20, rows_path_loss_threshold},
    {0x21, rows_transmit_power_reporting},
    {0x22, rows_biginfo_report},
    {0x23, rows_subrate_change},
    {0x24, rows_periodic_sync_established, TAIL_NONE, 0, rows_periodic_sync_established_v2_more},
    {0x25, rows_periodic_report_v2, TAIL_PERIODIC_DATA, 12},
    {0x26, rows_sync_transfer_received, TAIL_NONE, 0, rows_sync_transfer_received_v2_more},
    {0x27, rows_subevent_data_request},
    {0x28, rows_response_report, TAIL_RESPONSES},
    {0x29, rows_enhanced_connection_complete, TAIL_NONE, 0, rows_enhanced_connection_complete_v2_more},
    {0x2A, rows_cis_established, TAIL_NONE, 0, rows_cis_established_v2_more},
};

/* -- the parts of reports, offsets from the report's first byte -- */

static const le_row rows_adv_report_head[] = {
    {&hf_le_adv_event_type, 0, 1},
    {&hf_le_address_type, 1, 1},
    {&hf_bthci_evt_bd_addr, 2, 6, LE_ADDR, 1},
    {&hf_le_data_length, 8, 1},
};

// The rows add up to 16 bytes, 0 to 15, which is the step dissect_direct_reports uses between
// reports. There are two addresses, each with its own type byte just before it.
static const le_row rows_direct_report[] = {
    {&hf_le_adv_event_type, 0, 1},
    {&hf_le_address_type, 1, 1},
    {&hf_bthci_evt_bd_addr, 2, 6, LE_ADDR, 1},
    {&hf_le_direct_address_type, 8, 1},
    {&hf_bthci_evt_bd_addr, 9, 6, LE_DIRECT_ADDR, 8},
    {&hf_bthci_evt_rssi, 15, 1, LE_RSSI},
};

/* The event type (offset 0) is code beside these rows: its bits are a subtree. */
static const le_row rows_ext_report_head[] = {
    {&hf_le_address_type, 2, 1},
    {&hf_bthci_evt_bd_addr, 3, 6, LE_ADDR, 2},
    {&hf_le_primary_phy, 9, 1},
    {&hf_le_secondary_phy, 10, 1},
    {&hf_le_adv_sid, 11, 1},
    {&hf_le_tx_power, 12, 1, LE_RSSI},
    {&hf_bthci_evt_rssi, 13, 1, LE_RSSI},
    {&hf_le_periodic_adv_interval, 14, 2, LE_PERIODIC},
    {&hf_le_direct_address_type, 16, 1},
    {&hf_bthci_evt_bd_addr, 17, 6, LE_DIRECT_ADDR, 16},
    {&hf_le_data_length, 23, 1},
};

// Six bytes in all, with the data length last at 5. dissect_responses uses 5 and 6 directly to
// find the length and the data.
static const le_row rows_response_head[] = {
    {&hf_le_tx_power, 0, 1, LE_RSSI},
    {&hf_bthci_evt_rssi, 1, 1, LE_RSSI},
    {&hf_le_cte_type, 2, 1},
    {&hf_le_response_slot, 3, 1},
    {&hf_le_data_status, 4, 1},
    {&hf_le_data_length, 5, 1},
};

// Two bytes in all, the same as the stride passed to dissect_counted.
static const le_row rows_iq_sample[] = {
    {&hf_le_i_sample, 0, 1},
    {&hf_le_q_sample, 1, 1},
};

// One handle of two bytes, again matching the stride passed to dissect_counted.
static const le_row rows_bis_handle[] = {
    {&hf_bthci_evt_connection_handle, 0, 2},
};

/* ---- decoders ---- */

static void dissect_le_features(tvbuff_t *tvb, proto_item *item, gint offset)
{
    // Returns null when there is no item to hang the subtree on. In that case nothing would be
    // shown, so the bits are not walked.
    proto_tree *features_tree = proto_item_add_subtree(item, ett_le_features);
    if (!features_tree)
        return;
    // Each bit is shown as a one-byte field on the byte that holds it; the mask set at
    // registration picks the bit. Bit 37, for example, is read from byte 37 / 8 = 4 of the mask
    // with 1 << 5 = 0x20. The reserved bit is skipped because its field id was never registered.
    for (size_t bit = 0; bit < le_feature_count; bit++)
        if (le_feature_names[bit])
            proto_tree_add_item(features_tree, hf_le_feature[bit], tvb, offset + (gint)(bit / 8), 1, TRUE);
}

// Adds one row to the tree and then the text its kind asks for. `base` is where the row's
// structure starts in the buffer, and both `offset` and `aux` are counted from it.
static void dissect_row(tvbuff_t *tvb, proto_tree *tree, const le_row &row, gint base)
{
    gint offset = base + row.offset;
    // The last argument TRUE selects little-endian. With no tree there is no item, and the
    // function stops before it reads anything to build text from.
    proto_item *item = proto_tree_add_item(tree, *row.hf, tvb, offset, row.width, TRUE);
    if (!item)
        return;

    switch (row.kind) {
    case LE_ADDR:
        // The type byte is read again from the buffer, because the row that displays it is
        // separate and passes nothing on.
        bthci_append_le_address_kind(item, tvb, offset, tvb_get_guint8(tvb, base + row.aux));
        break;
    case LE_DIRECT_ADDR: {
        /* 0xFE: a random address the controller could not resolve */
        guint8 type = tvb_get_guint8(tvb, base + row.aux);
        // 0xFE is mapped to 0x01, the plain random type, so that the address kind is worked out as
        // for any random address. Other types are passed on as they are.
        bthci_append_le_address_kind(item, tvb, offset, type == 0xFE ? 0x01 : type);
        break;
    }
    case LE_MS_1_25: {
        // A one-byte field must be read as one byte: reading 16 bits would mix in the next
        // parameter as the high byte. A two-byte interval of 24 gives 24 * 1.25 = 30 ms.
        guint32 v = row.width == 1 ? tvb_get_guint8(tvb, offset) : tvb_get_letohs(tvb, offset);
        proto_item_append_text(item, " (%g ms)", v * 1.25);
        break;
    }
    case LE_PERIODIC: {
        guint16 v = tvb_get_letohs(tvb, offset);
        // Zero is not a time of 0 ms here but says there is no periodic advertising. A value of 80
        // gives " (100 ms)".
        if (v == 0)
            proto_item_append_text(item, " (no periodic advertising)");
        else
            proto_item_append_text(item, " (%g ms)", v * 1.25);
        break;
    }
    case LE_MS_10:
        // The 10u makes the product unsigned, as %u expects. A timeout of 500 gives 5000 ms, and
        // the largest 16-bit value gives 655350, which fits easily.
        proto_item_append_text(item, " (%u ms)", tvb_get_letohs(tvb, offset) * 10u);
        break;
    case LE_MS_0_125:
        // A spacing of 8 is shown as 8 * 0.125 = 1 ms.
        proto_item_append_text(item, " (%g ms)", tvb_get_guint8(tvb, offset) * 0.125);
        break;
    case LE_RSSI:
        // The byte is read unsigned, but 127 is the same bit pattern signed or unsigned, so the
        // comparison also holds for fields displayed as signed.
        if (tvb_get_guint8(tvb, offset) == 127)
            proto_item_append_text(item, " (not available)");
        break;
    case LE_DBM_TENTHS:
        // The cast to gint16 must come before the division, or negative values would appear as
        // large positive ones. The bytes 2A FD read as 0xFD2A, which is -726 as a signed number
        // and prints as -72.6 dBm.
        proto_item_append_text(item, " (%.1f dBm)", (gint16)tvb_get_letohs(tvb, offset) / 10.0);
        break;
    case LE_FEATURES:
        dissect_le_features(tvb, item, offset);
        break;
    case LE_NOTE:
        // The note goes through "%s" and is never itself the format, so a percent sign in a note
        // would be printed as it is.
        proto_item_append_text(item, "%s", row.note);
        break;
    // Listed with no default case, so a compiler that warns about unhandled enum values can point
    // out a new kind that has no code here.
    case LE_VALUE:
        break;
    }
}

// Rows are added in table order, which is also the order shown in the tree. An empty span adds
// nothing, so callers need not test for one.
static void dissect_rows(tvbuff_t *tvb, proto_tree *tree, std::span<const le_row> rows, gint base)
{
    for (const le_row &row : rows)
        dissect_row(tvb, tree, row, base);
}

/*
 * `length` bytes of data at `offset`: AD structures when `is_ad` (the data is
 * complete advertising data), otherwise bytes.
 */
static void dissect_data(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, gint offset, gint length, bool is_ad)
{
    // Data of length 0 is normal in reports. Leaving here avoids an empty item and a call to the
    // AD decoder with nothing to decode.
    if (length == 0)
        return;
    // The AD decoder is called whether or not there is a tree, since it also receives the packet
    // info.
    if (is_ad)
        btad_dissect(tvb, pinfo, tree, offset, length);
    else
        proto_tree_add_item(tree, hf_le_data, tvb, offset, length, FALSE);
}

/* The subtree of report `index` (counted from 1), `length` bytes at `offset`. */
static proto_tree *report_tree(proto_tree *tree, tvbuff_t *tvb, gint offset, gint length, guint index)
{
    // `length` must cover the whole report, with data and any trailing byte, as it sets which
    // bytes are highlighted for the report. Callers therefore work out the data length before they
    // call this.
    proto_item *item = proto_tree_add_none_format(tree, hf_le_report, tvb, offset, length, "Report %u", index);
    // The result is null when no tree is being built. Callers pass it on as it is to the row
    // decoder, and name_report checks for it.
    return proto_item_add_subtree(item, ett_le_report);
}

/*
 * Names the report of subtree `rt` by its address at `addr_offset`, once its
 * rows have read the address (so that a tree reads no byte the rows do not).
 */
static void name_report(proto_tree *rt, tvbuff_t *tvb, gint addr_offset)
{
    // Without a subtree there is no line to add the name to, so the address is not fetched.
    if (!rt)
        return;
    BD_ADDR addr;
    // Copies the six address bytes in the order they have in the buffer and leaves the formatting
    // to bda2str.
    tvb_memcpy(tvb, addr.bda, addr_offset, 6);
    // Works on the subtree because a tree and the item it hangs from are the same node, so the
    // text ends up on the line "Report n".
    proto_item_append_text(rt, ": %s", bda2str(&addr));
}

/* Advertising Report: each report its event type, address, data and RSSI. */
static void dissect_adv_reports(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    // Reports vary in length, so they are walked with a running offset. The count is not compared
    // with the size of the event: if it is too high, a read past the end of the buffer throws and
    // ends the decoding there.
    guint count = tvb_get_guint8(tvb, 3);
    gint offset = 4;
    for (guint i = 0; i < count; i++) {
        // The length byte is the last of the nine head bytes. It is read ahead of the rows because
        // the subtree's length and the RSSI position both depend on it.
        guint8 data_length = tvb_get_guint8(tvb, offset + 8);
        // 10 is the nine head bytes plus the RSSI byte after the data. With 31 bytes of data the
        // report covers 41 bytes.
        proto_tree *rt = report_tree(tree, tvb, offset, 10 + data_length, i + 1);
        dissect_rows(tvb, rt, rows_adv_report_head, offset);
        name_report(rt, tvb, offset + 2);
        // This report has no data status, so its data is always decoded as AD structures.
        dissect_data(tvb, pinfo, rt, offset + 9, data_length, true);
        // The RSSI comes after the data, so its offset is known only for the report at hand and
        // the row is built here instead of standing in a table. With 31 bytes of data it is at 9 +
        // 31 = 40 from the report's start.
        le_row rssi = {&hf_bthci_evt_rssi, 9 + data_length, 1, LE_RSSI};
        dissect_row(tvb, rt, rssi, offset);
        // Moves past head, data and RSSI. A first report at 4 with 31 bytes of data puts the next
        // one at 45. This must be the same sum as the subtree length above.
        offset += 10 + data_length;
    }
}

/* Directed Advertising Report: reports of 16 bytes. */
static void dissect_direct_reports(tvbuff_t *tvb, proto_tree *tree)
{
    guint count = tvb_get_guint8(tvb, 3);
    for (guint i = 0; i < count; i++) {
        // These reports carry no data, so the position follows from the index alone: the third
        // report (i = 2) starts at 4 + 32 = 36. The 4 skips the count byte at 3.
        gint offset = 4 + 16 * (gint)i;
        proto_tree *rt = report_tree(tree, tvb, offset, 16, i + 1);
        dissect_rows(tvb, rt, rows_direct_report, offset);
        name_report(rt, tvb, offset + 2);
    }
}

/* Extended Advertising Report: each report 24 bytes, then its data. */
static void dissect_ext_reports(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    // Holds pointers for the same reason as le_row: the ids are set only at registration. The
    // order here is the order in which the bits are shown.
    static int *const event_type_bits[] = {
        &hf_le_ext_connectable, &hf_le_ext_scannable, &hf_le_ext_directed,
        &hf_le_ext_scan_response, &hf_le_ext_legacy, &hf_le_ext_data_status,
    };
    guint count = tvb_get_guint8(tvb, 3);
    gint offset = 4;
    for (guint i = 0; i < count; i++) {
        // The length byte at 23 closes the fixed part, so the data starts at 24. Unlike the plain
        // report, the RSSI is in the fixed part and nothing follows the data.
        guint8 data_length = tvb_get_guint8(tvb, offset + 23);
        proto_tree *rt = report_tree(tree, tvb, offset, 24 + data_length, i + 1);
        // Added before the rows so that the event type comes first in the tree, as it does in the
        // report; rows_ext_report_head starts at offset 2. For an event type of 0x0013 the
        // connectable, scannable and legacy bits are set.
        proto_item *type_item = proto_tree_add_item(rt, hf_le_ext_event_type, tvb, offset, 2, TRUE);
        proto_tree *type_tree = proto_item_add_subtree(type_item, ett_le_ext_event_type);
        for (int *const hf_bit : event_type_bits)
            proto_tree_add_item(type_tree, *hf_bit, tvb, offset, 2, TRUE);
        dissect_rows(tvb, rt, rows_ext_report_head, offset);
        // The address is at 3 here and not at 2, because the event type takes two bytes.
        name_report(rt, tvb, offset + 3);
        /* only complete data is whole AD structures; a part of it is bytes */
        bool complete = ((tvb_get_letohs(tvb, offset) >> 5) & 0x03) == 0;
        // Bits 5 and 6 of the event type are the data status. 0x0013 gives 0, so the data is
        // decoded as AD structures; 0x0020 gives 1, more to come, so it is shown as bytes.
        dissect_data(tvb, pinfo, rt, offset + 24, data_length, complete);
        // The next report starts straight after the data: with 50 bytes of data the step is 74.
        offset += 24 + data_length;
    }
}

/* Periodic Advertising Report (v1 and v2): the data after its length at `length_offset`. */
static void dissect_periodic_data(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, gint length_offset)
{
    // `length_offset` is 9 for version 1 and 12 for version 2, taken from the layout's
    // `tail_offset`. It serves to find the status and the data and also to tell the versions
    // apart.
    guint8 data_length = tvb_get_guint8(tvb, length_offset);
    // The data status is the byte before the length in both versions, at 8 or at 11. Only 0,
    // complete, lets the data be treated as AD structures.
    bool complete = tvb_get_guint8(tvb, length_offset - 1) == 0;
    /* v2: the data of a subevent (a response train) is the advertiser's own format */
    if (length_offset == 12 && tvb_get_guint8(tvb, 10) != 0xFF)
        complete = false;
    // The data follows its length byte directly, so it starts at 10 in version 1 and at 13 in
    // version 2.
    dissect_data(tvb, pinfo, tree, length_offset + 1, data_length, complete);
}

/* Periodic Advertising Response Report: each response 6 bytes, then its data (bytes). */
static void dissect_responses(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    // The count is at 6, after the handle, subevent and status bytes. A count of 0 leaves just the
    // fixed rows.
    guint count = tvb_get_guint8(tvb, 6);
    gint offset = 7;
    for (guint i = 0; i < count; i++) {
        // Read before the rows are added, since the item that covers the whole response needs the
        // length.
        guint8 data_length = tvb_get_guint8(tvb, offset + 5);
        // Does the work of report_tree with a different label, using the same field and the same
        // subtree id. The subtree therefore opens and closes together with those of the reports.
        proto_item *item = proto_tree_add_none_format(tree, hf_le_report, tvb, offset, 6 + data_length,
                                                      "Response %u", i + 1);
        proto_tree *rt = proto_item_add_subtree(item, ett_le_report);
        dissect_rows(tvb, rt, rows_response_head, offset);
        // The last argument is false whatever the data status says, so a response's data is shown
        // as bytes and is not sent to the AD decoder.
        dissect_data(tvb, pinfo, rt, offset + 6, data_length, false);
        // Six head bytes plus the data: a first response at 7 with 10 bytes of data puts the
        // second at 23.
        offset += 6 + data_length;
    }
}

/* A list of `rows` repeated as often as the count byte at `count_offset` says, right after it. */
static void dissect_counted(tvbuff_t *tvb, proto_tree *tree, std::span<const le_row> rows, gint count_offset,
                            gint stride)
{
    // Entries are added straight to the given tree with no subtree for each one. `stride` must
    // equal the bytes covered by `rows`, or the entries would overlap or leave gaps. With the
    // count at 14 and a stride of 2, the third entry (i = 2) is at 14 + 1 + 4 = 19.
    guint count = tvb_get_guint8(tvb, count_offset);
    for (guint i = 0; i < count; i++)
        dissect_rows(tvb, tree, rows, count_offset + 1 + stride * (gint)i);
}

// A plain search from the start, so the order of le_layouts does not matter, but a code listed
// twice would only ever find its first entry. The pointer refers to static data and stays valid.
// Null means the code is not listed.
static const le_layout *find_layout(guint8 code)
{
    for (const le_layout &layout : le_layouts)
        if (layout.code == code)
            return &layout;
    return nullptr;
}

// `tvb` must begin at the event code, because the offsets in the tables are absolute within it.
// The info column and the event's line are updated first, so the name of the subevent appears
// there even if a later read runs past the end.
void bthci_evt_dissect_le_meta(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, proto_item *event_item)
{
    proto_tree_add_item(tree, hf_bthci_evt_le_meta_subevent, tvb, 2, 1, TRUE);
    // Read separately from the tree item above, since the code is needed to choose the layout even
    // when no tree is built.
    guint8 subevent = tvb_get_guint8(tvb, 2);

    /* the subevent after the event's name, in the info column and on the event's line */
    if (check_col(pinfo->cinfo, COL_INFO) || event_item) {
        // The format is used when the code is not in the table, so 0x50 becomes "Unknown subevent
        // 0x50". The table of names and le_layouts are separate: a new subevent has to be added to
        // both.
        const char *name = val_to_str(subevent, le_subevent_vals, "Unknown subevent 0x%02x");
        // Tested again because the block is also entered when just the event's line is wanted.
        if (check_col(pinfo->cinfo, COL_INFO))
            col_append_fstr(pinfo->cinfo, COL_INFO, " (%s)", name);
        // `event_item` may be null when only the column is active; appending text to a null item
        // does nothing.
        proto_item_append_text(event_item, " (%s)", name);
    }

    const le_layout *layout = find_layout(subevent);
    if (!layout) {
        // The length -1 takes everything to the end of the buffer. The check keeps an unknown
        // subevent without parameters from adding an empty item.
        if (tvb_length_remaining(tvb, 3) > 0)
            proto_tree_add_item(tree, hf_bthci_evt_le_params, tvb, 3, -1, TRUE);
        return;
    }

    // The base is 0 because the offsets in these tables already count from the event code.
    dissect_rows(tvb, tree, layout->rows, 0);
    // Empty for all but the version 2 layouts, where it adds the later parameters right after
    // those of version 1.
    dissect_rows(tvb, tree, layout->more, 0);
    // Comes after the fixed rows so that the count is shown above the entries it counts. The tails
    // read the count from the buffer themselves and take nothing from the rows.
    switch (layout->tail) {
    case TAIL_ADV_REPORTS:
        dissect_adv_reports(tvb, pinfo, tree);
        break;
    case TAIL_DIRECT_REPORTS:
        dissect_direct_reports(tvb, tree);
        break;
    case TAIL_EXT_REPORTS:
        dissect_ext_reports(tvb, pinfo, tree);
        break;
    case TAIL_PERIODIC_DATA:
        dissect_periodic_data(tvb, pinfo, tree, layout->tail_offset);
        break;
    case TAIL_IQ_SAMPLES:
        dissect_counted(tvb, tree, rows_iq_sample, layout->tail_offset, 2);
        break;
    case TAIL_BIS_HANDLES:
        // The stride of 2 is the size of one connection handle.
        dissect_counted(tvb, tree, rows_bis_handle, layout->tail_offset, 2);
        break;
    case TAIL_RESPONSES:
        dissect_responses(tvb, pinfo, tree);
        break;
    case TAIL_NONE:
        break;
    }
}

/* ---- registration ---- */

void bthci_evt_le_register(int proto)
{
    // Has to run before any event is decoded, and once only, since it gives the ids their values.
    // `proto` is the event decoder's protocol, so the fields belong to that protocol and not to
    // one of their own.
    proto_register_field_array(proto, hf, array_length(hf));

    /* the LE feature bits: one field each, on the byte that holds the bit */
    int n = 0;
    // `bit` walks the names and `n` counts the fields made. They part company at the reserved bit:
    // bit 43 goes into entry 42, so the table has no hole.
    for (size_t bit = 0; bit < le_feature_count; bit++) {
        if (!le_feature_names[bit])
            continue;
        // The id is stored by bit number while the entry is stored by `n`. The mask is within one
        // byte: bit 43 gives 1 << 3 = 0x08. All the features share one filter name, so a filter on
        // it matches any of them. The table is static because the library keeps pointers into it
        // after this function returns.
        hf_features[n] = {&hf_le_feature[bit],
                          {le_feature_names[bit], "bthci_evt.le_feature", FT_BOOLEAN, 8, NULL,
                           (guint32)(1u << (bit % 8)), le_feature_names[bit], HFILL}};
        n++;
    }
    // Passes `n`, 44 with the present names, and not the array's length of 45: the last entry
    // stays unused and has no id pointer for registration to write through.
    proto_register_field_array(proto, hf_features, n);
    proto_register_subtree_array(ett, array_length(ett));
}
