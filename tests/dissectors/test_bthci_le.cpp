// The LE Meta event (0x3E): the subevent code, every subevent's parameters,
// the reports with their advertising data, and what an unknown or cut-short
// subevent shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/harness.h"

using namespace btd::test;

namespace {

// Feeds hand-written LE Meta events to the dissector and compares the item tree, the info text and
// the status with what is expected. A test passes its bytes through event(), which completes the
// frame, to a Capture and gets back a Decoded. lines_of() flattens the items under the event into
// strings that are compared as one ordered list, while find() picks single items for checks on
// values, offsets and lengths. One test instead runs the command-line program over a capture made
// from the same bytes. The length byte after 3e is part of the test data, so it has to be changed
// together with the parameters.
const Item *event_item(const Decoded &d)
{
    // The tests subtract this item's offset from the offsets of items inside the event, so their
    // expected positions count from the event code and do not depend on what stands before the
    // event in the frame.
    return d.find("bthci_evt");
}

// Every item inside the event after its code and length, depth-first, as
// "field|text" ("bthci_evt." dropped from the field, "-" for a text item),
// indented two blanks per level below the event's own items.
std::vector<std::string> lines_of(const Decoded &d)
{
    // The prefix is dropped for the event's own fields alone: advertising data items keep their
    // "btad." names, so an expected line reads "rssi|..." for the first kind and "btad.name|..."
    // for the second.
    return d.field_lines(event_item(d), "bthci_evt.", 2);
}

// An incoming event frame: the capture header, then the event packet.
std::string event(const std::string &hex_bytes)
{
    // Callers write the event from its code on: 3e, then the length, then the subevent code and
    // its parameters. The length is not computed here, which lets the malformed tests announce
    // more bytes than they send.
    return "04 " + hex_bytes;
}

} // namespace

// ---- every subevent, field by field ----

// Real parameter bytes of each subevent of the LE Meta event, and every item
// they give, in order.
TEST(BthciLeSubevents, EveryFieldOfEverySubevent)
{
    // The table covers the subevents from 0x01 to 0x2a except 0x02, 0x04 and 0x0d, which have
    // tests of their own further down. Some codes have a case per layout, such as 0x0f with
    // complete and with incomplete data, because the status changes which items appear: complete
    // data (0x00) is taken apart into AD structures, while incomplete data (0x01) stays one raw
    // "le_data" item. The data of 0x25 and 0x28 stays raw even when its status is complete.
    static const struct {
        // The name has two uses: it labels a failure, and its part before a comma must be the
        // exact subevent name the dissector prints. A remark that tells two cases of one subevent
        // apart therefore goes after a comma, as in "LE Periodic Advertising Report, incomplete
        // data", and a name without such a remark must not contain a comma.
        const char *name;
        // The second byte counts what follows it. For LE Connection Complete it is 0x13, or 19:
        // subevent code 1, status 1, handle 2, role 1, address type 1, address 6, interval 2,
        // latency 2, timeout 2 and clock accuracy 1. Adding a parameter byte without raising this
        // count would make the event disagree with its own length.
        const char *bytes;
        // Numbers are sent low byte first and shown with their unit applied: 27 00 is 39, times
        // 1.25 ms gives 48.75 ms, and bc 02 is 700, times 10 ms gives 7000 ms. Signed fields use
        // two's complement, so c4 is -60, and ce fc is 0xfcce, or -818 tenths, shown as -81.8 dBm.
        // Keys and the random number are shown in the order sent, but addresses are reversed.
        // Where a count precedes a list, as with Num BIS or Sample Count, the expected lines
        // repeat that many times.
        std::vector<std::string> lines;
    } cases[] = {
        {"LE Connection Complete", "3e 13 01 00 40 00 01 00 bd 18 09 12 14 20 27 00 00 00 bc 02 05",
         {"le_meta_subevent|Subevent Code: LE Connection Complete (0x01)",
          "status|Status: Command Succeeded (0x00)",
          "connection_handle|Connection Handle: 0x0040",
          "role|Role: Currently the Slave for specified BD_ADDR (0x01)",
          "le_address_type|Address Type: Public Device Address (0x00)",
          "bd_addr|BD_ADDR: 20:14:12:09:18:bd (Public)",
          "le_conn_interval|Connection Interval: 39 (48.75 ms)",
          "le_peripheral_latency|Peripheral Latency: 0",
          "le_supervision_timeout|Supervision Timeout: 700 (7000 ms)",
          "le_central_clock_accuracy|Central Clock Accuracy: 50 ppm (0x05)"}},
        {"LE Connection Update Complete", "3e 0a 03 00 40 00 18 00 02 00 48 00",
         {"le_meta_subevent|Subevent Code: LE Connection Update Complete (0x03)",
          "status|Status: Command Succeeded (0x00)",
          "connection_handle|Connection Handle: 0x0040",
          "le_conn_interval|Connection Interval: 24 (30 ms)",
          "le_peripheral_latency|Peripheral Latency: 2",
          "le_supervision_timeout|Supervision Timeout: 72 (720 ms)"}},
        {"LE Long Term Key Request", "3e 0d 05 40 00 11 22 33 44 55 66 77 88 34 12",
         {"le_meta_subevent|Subevent Code: LE Long Term Key Request (0x05)",
          "connection_handle|Connection Handle: 0x0040",
          "le_random_number|Random Number: 1122334455667788",
          "le_encrypted_diversifier|Encrypted Diversifier: 0x1234"}},
        {"LE Remote Connection Parameter Request", "3e 0b 06 40 00 06 00 0c 00 04 00 f4 01",
         {"le_meta_subevent|Subevent Code: LE Remote Connection Parameter Request (0x06)",
          "connection_handle|Connection Handle: 0x0040",
          "le_conn_interval_min|Connection Interval Min: 6 (7.5 ms)",
          "le_conn_interval_max|Connection Interval Max: 12 (15 ms)",
          "le_max_latency|Max Latency: 4",
          "le_supervision_timeout|Supervision Timeout: 500 (5000 ms)"}},
        {"LE Data Length Change", "3e 0b 07 40 00 fb 00 48 08 1b 00 48 01",
         {"le_meta_subevent|Subevent Code: LE Data Length Change (0x07)",
          "connection_handle|Connection Handle: 0x0040",
          "le_max_tx_octets|Max TX Octets: 251",
          "le_max_tx_time|Max TX Time (us): 2120",
          "le_max_rx_octets|Max RX Octets: 27",
          "le_max_rx_time|Max RX Time (us): 328"}},
        {"LE Read Local P-256 Public Key Complete",
         "3e 42 08 00 000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
         " 202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
         {"le_meta_subevent|Subevent Code: LE Read Local P-256 Public Key Complete (0x08)",
          "status|Status: Command Succeeded (0x00)",
          "le_p256_key_x|Key X Coordinate: 000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
          "le_p256_key_y|Key Y Coordinate: 202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f"}},
        {"LE Generate DHKey Complete", "3e 22 09 00 000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         {"le_meta_subevent|Subevent Code: LE Generate DHKey Complete (0x09)",
          "status|Status: Command Succeeded (0x00)",
          "le_dhkey|DHKey: 000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"}},
        {"LE Enhanced Connection Complete",
         "3e 1f 0a 00 41 00 01 03 34 12 6a 8d 7c c4 01 02 03 04 05 46 00 00 00 00 00 00 28 00 00 00 2a 00 01",
         {"le_meta_subevent|Subevent Code: LE Enhanced Connection Complete (0x0a)",
          "status|Status: Command Succeeded (0x00)",
          "connection_handle|Connection Handle: 0x0041",
          "role|Role: Currently the Slave for specified BD_ADDR (0x01)",
          "le_address_type|Address Type: Random (static) Identity Address (0x03)",
          "bd_addr|BD_ADDR: c4:7c:8d:6a:12:34 (Random Static Identity)",
          "bd_addr|BD_ADDR: 46:05:04:03:02:01 (Local Resolvable Private Address)",
          "bd_addr|BD_ADDR: 00:00:00:00:00:00 (Peer Resolvable Private Address)",
          "le_conn_interval|Connection Interval: 40 (50 ms)",
          "le_peripheral_latency|Peripheral Latency: 0",
          "le_supervision_timeout|Supervision Timeout: 42 (420 ms)",
          "le_central_clock_accuracy|Central Clock Accuracy: 250 ppm (0x01)"}},
        {"LE Enhanced Connection Complete [v2]",
         "3e 22 29 00 41 00 01 03 34 12 6a 8d 7c c4 01 02 03 04 05 46 00 00 00 00 00 00 28 00 00 00 2a 00 01"
         " 02 05 00",
         {"le_meta_subevent|Subevent Code: LE Enhanced Connection Complete [v2] (0x29)",
          "status|Status: Command Succeeded (0x00)",
          "connection_handle|Connection Handle: 0x0041",
          "role|Role: Currently the Slave for specified BD_ADDR (0x01)",
          "le_address_type|Address Type: Random (static) Identity Address (0x03)",
          "bd_addr|BD_ADDR: c4:7c:8d:6a:12:34 (Random Static Identity)",
          "bd_addr|BD_ADDR: 46:05:04:03:02:01 (Local Resolvable Private Address)",
          "bd_addr|BD_ADDR: 00:00:00:00:00:00 (Peer Resolvable Private Address)",
          "le_conn_interval|Connection Interval: 40 (50 ms)",
          "le_peripheral_latency|Peripheral Latency: 0",
          "le_supervision_timeout|Supervision Timeout: 42 (420 ms)",
          "le_central_clock_accuracy|Central Clock Accuracy: 250 ppm (0x01)",
          "le_adv_handle|Advertising Handle: 0x02",
          "le_sync_handle|Sync Handle: 0x0005"}},
        {"LE Directed Advertising Report", "3e 12 0b 01 01 01 01 02 03 04 05 46 01 aa bb cc dd ee 5f c8",
         {"le_meta_subevent|Subevent Code: LE Directed Advertising Report (0x0b)",
          "le_num_reports|Num Reports: 1",
          "le_report|Report 1: 46:05:04:03:02:01",
          "  le_adv_event_type|Event Type: Connectable directed (ADV_DIRECT_IND) (0x01)",
          "  le_address_type|Address Type: Random Device Address (0x01)",
          "  bd_addr|BD_ADDR: 46:05:04:03:02:01 (Random resolvable private)",
          "  le_direct_address_type|Direct Address Type: Random Device Address (0x01)",
          "  bd_addr|BD_ADDR: 5f:ee:dd:cc:bb:aa (Random resolvable private)",
          "  rssi|RSSI (dB): -56"}},
        {"LE PHY Update Complete", "3e 06 0c 00 40 00 02 01",
         {"le_meta_subevent|Subevent Code: LE PHY Update Complete (0x0c)",
          "status|Status: Command Succeeded (0x00)",
          "connection_handle|Connection Handle: 0x0040",
          "le_tx_phy|TX PHY: LE 2M (0x02)",
          "le_rx_phy|RX PHY: LE 1M (0x01)"}},
        {"LE Periodic Advertising Sync Established", "3e 10 0e 00 01 00 03 00 bd 18 09 12 14 20 02 50 00 05",
         {"le_meta_subevent|Subevent Code: LE Periodic Advertising Sync Established (0x0e)",
          "status|Status: Command Succeeded (0x00)",
          "le_sync_handle|Sync Handle: 0x0001",
          "le_adv_sid|Advertising SID: 0x03",
          "le_address_type|Address Type: Public Device Address (0x00)",
          "bd_addr|BD_ADDR: 20:14:12:09:18:bd (Public)",
          "le_advertiser_phy|Advertiser PHY: LE 2M (0x02)",
          "le_periodic_adv_interval|Periodic Advertising Interval: 80 (100 ms)",
          "le_advertiser_clock_accuracy|Advertiser Clock Accuracy: 50 ppm (0x05)"}},
        {"LE Periodic Advertising Sync Established [v2]",
         "3e 14 24 00 01 00 03 00 bd 18 09 12 14 20 02 50 00 05 04 10 02 08",
         {"le_meta_subevent|Subevent Code: LE Periodic Advertising Sync Established [v2] (0x24)",
          "status|Status: Command Succeeded (0x00)",
          "le_sync_handle|Sync Handle: 0x0001",
          "le_adv_sid|Advertising SID: 0x03",
          "le_address_type|Address Type: Public Device Address (0x00)",
          "bd_addr|BD_ADDR: 20:14:12:09:18:bd (Public)",
          "le_advertiser_phy|Advertiser PHY: LE 2M (0x02)",
          "le_periodic_adv_interval|Periodic Advertising Interval: 80 (100 ms)",
          "le_advertiser_clock_accuracy|Advertiser Clock Accuracy: 50 ppm (0x05)",
          "le_num_subevents|Num Subevents: 4",
          "le_subevent_interval|Subevent Interval: 16 (20 ms)",
          "le_response_slot_delay|Response Slot Delay: 2 (2.5 ms)",
          "le_response_slot_spacing|Response Slot Spacing: 8 (1 ms)"}},
        {"LE Periodic Advertising Report", "3e 0d 0f 01 00 7f c4 ff 00 03 02 01 06",
         {"le_meta_subevent|Subevent Code: LE Periodic Advertising Report (0x0f)",
          "le_sync_handle|Sync Handle: 0x0001",
          "le_tx_power|TX Power (dBm): 127 (not available)",
          "rssi|RSSI (dB): -60",
          "le_cte_type|CTE Type: No Constant Tone Extension (0xff)",
          "le_data_status|Data Status: Complete (0x00)",
          "le_data_length|Data Length: 3",
          "btad|Bluetooth Advertising Data",
          "  btad.structure|AD Structure: Flags",
          "    btad.length|Length: 2",
          "    btad.type|Type: Flags (0x01)",
          "    btad.flags|Flags: 0x06",
          "      btad.flags.le_limited_discoverable|LE Limited Discoverable Mode: False",
          "      btad.flags.le_general_discoverable|LE General Discoverable Mode: True",
          "      btad.flags.bredr_not_supported|BR/EDR Not Supported: True",
          "      btad.flags.le_bredr_controller|Simultaneous LE and BR/EDR (Controller): False",
          "      btad.flags.le_bredr_host|Simultaneous LE and BR/EDR (Host): False",
          "      btad.flags.reserved|Reserved: 0x0"}},
        {"LE Periodic Advertising Report, incomplete data", "3e 0d 0f 01 00 7f c4 ff 01 03 02 01 06",
         {"le_meta_subevent|Subevent Code: LE Periodic Advertising Report (0x0f)",
          "le_sync_handle|Sync Handle: 0x0001",
          "le_tx_power|TX Power (dBm): 127 (not available)",
          "rssi|RSSI (dB): -60",
          "le_cte_type|CTE Type: No Constant Tone Extension (0xff)",
          "le_data_status|Data Status: Incomplete, more data to come (0x01)",
          "le_data_length|Data Length: 3",
          "le_data|Data: 020106"}},
        {"LE Periodic Advertising Report [v2], data of a subevent", "3e 10 25 01 00 0a c4 ff 05 00 02 00 03 02 01 06",
         {"le_meta_subevent|Subevent Code: LE Periodic Advertising Report [v2] (0x25)",
          "le_sync_handle|Sync Handle: 0x0001",
          "le_tx_power|TX Power (dBm): 10",
          "rssi|RSSI (dB): -60",
          "le_cte_type|CTE Type: No Constant Tone Extension (0xff)",
          "le_event_counter|Event Counter: 5",
          "le_subevent|Subevent: 2",
          "le_data_status|Data Status: Complete (0x00)",
          "le_data_length|Data Length: 3",
          "le_data|Data: 020106"}},
        {"LE Periodic Advertising Sync Lost", "3e 03 10 01 00",
         {"le_meta_subevent|Subevent Code: LE Periodic Advertising Sync Lost (0x10)",
          "le_sync_handle|Sync Handle: 0x0001"}},
        {"LE Scan Timeout", "3e 01 11", {"le_meta_subevent|Subevent Code: LE Scan Timeout (0x11)"}},
        {"LE Advertising Set Terminated", "3e 06 12 00 01 40 00 03",
         {"le_meta_subevent|Subevent Code: LE Advertising Set Terminated (0x12)",
          "status|Status: Command Succeeded (0x00)",
          "le_adv_handle|Advertising Handle: 0x01",
          "connection_handle|Connection Handle: 0x0040",
          "le_num_completed_ext_adv_events|Num Completed Extended Advertising Events: 3"}},
        {"LE Scan Request Received", "3e 09 13 01 01 01 02 03 04 05 c6",
         {"le_meta_subevent|Subevent Code: LE Scan Request Received (0x13)",
          "le_adv_handle|Advertising Handle: 0x01",
          "le_address_type|Address Type: Random Device Address (0x01)",
          "bd_addr|BD_ADDR: c6:05:04:03:02:01 (Random static)"}},
        {"LE Channel Selection Algorithm", "3e 04 14 40 00 01",
         {"le_meta_subevent|Subevent Code: LE Channel Selection Algorithm (0x14)",
          "connection_handle|Connection Handle: 0x0040",
          "le_channel_selection_algorithm|Channel Selection Algorithm: LE Channel Selection Algorithm #2 (0x01)"}},
        {"LE Connectionless IQ Report", "3e 11 15 01 00 11 ce fc 00 00 01 00 05 00 02 0a f6 80 7f",
         {"le_meta_subevent|Subevent Code: LE Connectionless IQ Report (0x15)",
          "le_sync_handle|Sync Handle: 0x0001",
          "le_channel_index|Channel Index: 17",
          "le_iq_rssi|RSSI (0.1 dBm): -818 (-81.8 dBm)",
          "le_rssi_antenna_id|RSSI Antenna ID: 0",
          "le_cte_type|CTE Type: AoA Constant Tone Extension (0x00)",
          "le_slot_durations|Slot Durations: Switching and sampling slots are 1 us each (0x01)",
          "le_packet_status|Packet Status: CRC was correct (0x00)",
          "le_event_counter|Event Counter: 5",
          "le_sample_count|Sample Count: 2",
          "le_i_sample|I Sample: 10",
          "le_q_sample|Q Sample: -10",
          "le_i_sample|I Sample: -128",
          "le_q_sample|Q Sample: 127"}},
        {"LE Connection IQ Report", "3e 11 16 40 00 02 05 9c ff 01 02 02 01 10 00 01 01 ff",
         {"le_meta_subevent|Subevent Code: LE Connection IQ Report (0x16)",
          "connection_handle|Connection Handle: 0x0040",
          "le_rx_phy|RX PHY: LE 2M (0x02)",
          "le_channel_index|Channel Index: 5",
          "le_iq_rssi|RSSI (0.1 dBm): -100 (-10.0 dBm)",
          "le_rssi_antenna_id|RSSI Antenna ID: 1",
          "le_cte_type|CTE Type: AoD Constant Tone Extension with 2 us slots (0x02)",
          "le_slot_durations|Slot Durations: Switching and sampling slots are 2 us each (0x02)",
          "le_packet_status|Packet Status: CRC was incorrect, Length and CTETime used (0x01)",
          "le_event_counter|Event Counter: 16",
          "le_sample_count|Sample Count: 1",
          "le_i_sample|I Sample: 1",
          "le_q_sample|Q Sample: -1"}},
        {"LE CTE Request Failed", "3e 04 17 1a 40 00",
         {"le_meta_subevent|Subevent Code: LE CTE Request Failed (0x17)",
          "status|Status: Unsupported Remote Feature (0x1a)",
          "connection_handle|Connection Handle: 0x0040"}},
        {"LE Periodic Advertising Sync Transfer Received",
         "3e 14 18 00 40 00 34 12 02 00 04 01 34 12 6a 8d 7c c4 01 a0 00 02",
         {"le_meta_subevent|Subevent Code: LE Periodic Advertising Sync Transfer Received (0x18)",
          "status|Status: Command Succeeded (0x00)",
          "connection_handle|Connection Handle: 0x0040",
          "le_service_data|Service Data: 0x1234",
          "le_sync_handle|Sync Handle: 0x0002",
          "le_adv_sid|Advertising SID: 0x04",
          "le_address_type|Address Type: Random Device Address (0x01)",
          "bd_addr|BD_ADDR: c4:7c:8d:6a:12:34 (Random static)",
          "le_advertiser_phy|Advertiser PHY: LE 1M (0x01)",
          "le_periodic_adv_interval|Periodic Advertising Interval: 160 (200 ms)",
          "le_advertiser_clock_accuracy|Advertiser Clock Accuracy: 150 ppm (0x02)"}},
        {"LE Periodic Advertising Sync Transfer Received [v2]",
         "3e 18 26 00 40 00 34 12 02 00 04 01 34 12 6a 8d 7c c4 01 a0 00 02 04 10 02 08",
         {"le_meta_subevent|Subevent Code: LE Periodic Advertising Sync Transfer Received [v2] (0x26)",
          "status|Status: Command Succeeded (0x00)",
          "connection_handle|Connection Handle: 0x0040",
          "le_service_data|Service Data: 0x1234",
          "le_sync_handle|Sync Handle: 0x0002",
          "le_adv_sid|Advertising SID: 0x04",
          "le_address_type|Address Type: Random Device Address (0x01)",
          "bd_addr|BD_ADDR: c4:7c:8d:6a:12:34 (Random static)",
          "le_advertiser_phy|Advertiser PHY: LE 1M (0x01)",
          "le_periodic_adv_interval|Periodic Advertising Interval: 160 (200 ms)",
          "le_advertiser_clock_accuracy|Advertiser Clock Accuracy: 150 ppm (0x02)",
          "le_num_subevents|Num Subevents: 4",
          "le_subevent_interval|Subevent Interval: 16 (20 ms)",
          "le_response_slot_delay|Response Slot Delay: 2 (2.5 ms)",
          "le_response_slot_spacing|Response Slot Spacing: 8 (1 ms)"}},
        {"LE CIS Established",
         "3e 1d 19 00 60 00 10 27 00 20 4e 00 30 75 00 40 9c 00 02 01 04 02 01 03 01 28 00 3c 00 08 00",
         {"le_meta_subevent|Subevent Code: LE CIS Established (0x19)",
          "status|Status: Command Succeeded (0x00)",
          "connection_handle|Connection Handle: 0x0060",
          "le_cig_sync_delay|CIG Sync Delay (us): 10000",
          "le_cis_sync_delay|CIS Sync Delay (us): 20000",
          "le_transport_latency_c_to_p|Transport Latency Central to Peripheral (us): 30000",
          "le_transport_latency_p_to_c|Transport Latency Peripheral to Central (us): 40000",
          "le_phy_c_to_p|PHY Central to Peripheral: LE 2M (0x02)",
          "le_phy_p_to_c|PHY Peripheral to Central: LE 1M (0x01)",
          "le_nse|NSE: 4",
          "le_bn_c_to_p|BN Central to Peripheral: 2",
          "le_bn_p_to_c|BN Peripheral to Central: 1",
          "le_ft_c_to_p|FT Central to Peripheral: 3",
          "le_ft_p_to_c|FT Peripheral to Central: 1",
          "le_max_pdu_c_to_p|Max PDU Central to Peripheral: 40",
          "le_max_pdu_p_to_c|Max PDU Peripheral to Central: 60",
          "le_iso_interval|ISO Interval: 8 (10 ms)"}},
        {"LE CIS Established [v2]",
         "3e 2b 2a 00 60 00 10 27 00 20 4e 00 30 75 00 40 9c 00 02 01 04 02 01 03 01 28 00 3c 00 08 00"
         " e8 03 00 78 00 78 00 10 27 00 10 27 00 00",
         {"le_meta_subevent|Subevent Code: LE CIS Established [v2] (0x2a)",
          "status|Status: Command Succeeded (0x00)",
          "connection_handle|Connection Handle: 0x0060",
          "le_cig_sync_delay|CIG Sync Delay (us): 10000",
          "le_cis_sync_delay|CIS Sync Delay (us): 20000",
          "le_transport_latency_c_to_p|Transport Latency Central to Peripheral (us): 30000",
          "le_transport_latency_p_to_c|Transport Latency Peripheral to Central (us): 40000",
          "le_phy_c_to_p|PHY Central to Peripheral: LE 2M (0x02)",
          "le_phy_p_to_c|PHY Peripheral to Central: LE 1M (0x01)",
          "le_nse|NSE: 4",
          "le_bn_c_to_p|BN Central to Peripheral: 2",
          "le_bn_p_to_c|BN Peripheral to Central: 1",
          "le_ft_c_to_p|FT Central to Peripheral: 3",
          "le_ft_p_to_c|FT Peripheral to Central: 1",
          "le_max_pdu_c_to_p|Max PDU Central to Peripheral: 40",
          "le_max_pdu_p_to_c|Max PDU Peripheral to Central: 60",
          "le_iso_interval|ISO Interval: 8 (10 ms)",
          "le_sub_interval|Sub Interval (us): 1000",
          "le_max_sdu_c_to_p|Max SDU Central to Peripheral: 120",
          "le_max_sdu_p_to_c|Max SDU Peripheral to Central: 120",
          "le_sdu_interval_c_to_p|SDU Interval Central to Peripheral (us): 10000",
          "le_sdu_interval_p_to_c|SDU Interval Peripheral to Central (us): 10000",
          "le_framing|Framing: Unframed (0x00)"}},
        {"LE CIS Request", "3e 07 1a 40 00 60 00 01 02",
         {"le_meta_subevent|Subevent Code: LE CIS Request (0x1a)",
          "connection_handle|Connection Handle: 0x0040 (ACL)",
          "connection_handle|Connection Handle: 0x0060 (CIS)",
          "le_cig_id|CIG ID: 0x01",
          "le_cis_id|CIS ID: 0x02"}},
        {"LE Create BIG Complete", "3e 17 1b 00 01 10 27 00 20 4e 00 02 04 02 00 01 64 00 08 00 02 10 00 11 00",
         {"le_meta_subevent|Subevent Code: LE Create BIG Complete (0x1b)",
          "status|Status: Command Succeeded (0x00)",
          "le_big_handle|BIG Handle: 0x01",
          "le_big_sync_delay|BIG Sync Delay (us): 10000",
          "le_transport_latency_big|Transport Latency BIG (us): 20000",
          "le_phy|PHY: LE 2M (0x02)",
          "le_nse|NSE: 4",
          "le_bn|BN: 2",
          "le_pto|PTO: 0",
          "le_irc|IRC: 1",
          "le_max_pdu|Max PDU: 100",
          "le_iso_interval|ISO Interval: 8 (10 ms)",
          "le_num_bis|Num BIS: 2",
          "connection_handle|Connection Handle: 0x0010",
          "connection_handle|Connection Handle: 0x0011"}},
        {"LE Terminate BIG Complete", "3e 03 1c 01 16",
         {"le_meta_subevent|Subevent Code: LE Terminate BIG Complete (0x1c)",
          "le_big_handle|BIG Handle: 0x01",
          "reason|Reason: Connection Terminated by Local Host (0x16)"}},
        {"LE BIG Sync Established", "3e 11 1d 00 01 20 4e 00 04 02 00 01 64 00 08 00 01 10 00",
         {"le_meta_subevent|Subevent Code: LE BIG Sync Established (0x1d)",
          "status|Status: Command Succeeded (0x00)",
          "le_big_handle|BIG Handle: 0x01",
          "le_transport_latency_big|Transport Latency BIG (us): 20000",
          "le_nse|NSE: 4",
          "le_bn|BN: 2",
          "le_pto|PTO: 0",
          "le_irc|IRC: 1",
          "le_max_pdu|Max PDU: 100",
          "le_iso_interval|ISO Interval: 8 (10 ms)",
          "le_num_bis|Num BIS: 1",
          "connection_handle|Connection Handle: 0x0010"}},
        {"LE BIG Sync Lost", "3e 03 1e 01 08",
         {"le_meta_subevent|Subevent Code: LE BIG Sync Lost (0x1e)",
          "le_big_handle|BIG Handle: 0x01",
          "reason|Reason: Connection Timeout (0x08)"}},
        {"LE Request Peer SCA Complete", "3e 05 1f 00 40 00 04",
         {"le_meta_subevent|Subevent Code: LE Request Peer SCA Complete (0x1f)",
          "status|Status: Command Succeeded (0x00)",
          "connection_handle|Connection Handle: 0x0040",
          "le_peer_clock_accuracy|Peer Clock Accuracy: 75 ppm (0x04)"}},
        {"LE Path Loss Threshold", "3e 05 20 40 00 32 01",
         {"le_meta_subevent|Subevent Code: LE Path Loss Threshold (0x20)",
          "connection_handle|Connection Handle: 0x0040",
          "le_current_path_loss|Current Path Loss (dB): 50",
          "le_zone_entered|Zone Entered: Middle zone (0x01)"}},
        {"LE Transmit Power Reporting", "3e 09 21 00 40 00 01 04 f6 02 fd",
         {"le_meta_subevent|Subevent Code: LE Transmit Power Reporting (0x21)",
          "status|Status: Command Succeeded (0x00)",
          "connection_handle|Connection Handle: 0x0040",
          "le_tx_power_reason|Reason: Remote transmit power changed (0x01)",
          "le_power_control_phy|PHY: LE Coded S=2 (0x04)",
          "le_tx_power_level|TX Power Level (dBm): -10",
          "le_tx_power_level_flag|TX Power Level Flag: At maximum level (0x02)",
          "le_delta|Delta (dB): -3"}},
        {"LE BIGInfo Advertising Report", "3e 14 22 01 00 02 04 08 00 02 00 01 64 00 10 27 00 78 00 02 01 00",
         {"le_meta_subevent|Subevent Code: LE BIGInfo Advertising Report (0x22)",
          "le_sync_handle|Sync Handle: 0x0001",
          "le_num_bis|Num BIS: 2",
          "le_nse|NSE: 4",
          "le_iso_interval|ISO Interval: 8 (10 ms)",
          "le_bn|BN: 2",
          "le_pto|PTO: 0",
          "le_irc|IRC: 1",
          "le_max_pdu|Max PDU: 100",
          "le_sdu_interval|SDU Interval (us): 10000",
          "le_max_sdu|Max SDU: 120",
          "le_phy|PHY: LE 2M (0x02)",
          "le_framing|Framing: Framed (0x01)",
          "le_encryption|Encryption: Unencrypted (0x00)"}},
        {"LE Subrate Change", "3e 0c 23 00 40 00 04 00 00 00 01 00 c8 00",
         {"le_meta_subevent|Subevent Code: LE Subrate Change (0x23)",
          "status|Status: Command Succeeded (0x00)",
          "connection_handle|Connection Handle: 0x0040",
          "le_subrate_factor|Subrate Factor: 4",
          "le_peripheral_latency|Peripheral Latency: 0",
          "le_continuation_number|Continuation Number: 1",
          "le_supervision_timeout|Supervision Timeout: 200 (2000 ms)"}},
        {"LE Periodic Advertising Subevent Data Request", "3e 04 27 01 00 05",
         {"le_meta_subevent|Subevent Code: LE Periodic Advertising Subevent Data Request (0x27)",
          "le_adv_handle|Advertising Handle: 0x01",
          "le_subevent_start|Subevent Start: 0",
          "le_subevent_data_count|Subevent Data Count: 5"}},
        {"LE Periodic Advertising Response Report",
         "3e 15 28 01 02 00 02 f6 c4 ff 03 00 03 02 01 06 7f 7f ff 04 01 00",
         {"le_meta_subevent|Subevent Code: LE Periodic Advertising Response Report (0x28)",
          "le_adv_handle|Advertising Handle: 0x01",
          "le_subevent|Subevent: 2",
          "le_tx_status|TX Status: AUX_SYNC_SUBEVENT_IND packet was transmitted (0x00)",
          "le_num_responses|Num Responses: 2",
          "le_report|Response 1",
          "  le_tx_power|TX Power (dBm): -10",
          "  rssi|RSSI (dB): -60",
          "  le_cte_type|CTE Type: No Constant Tone Extension (0xff)",
          "  le_response_slot|Response Slot: 3",
          "  le_data_status|Data Status: Complete (0x00)",
          "  le_data_length|Data Length: 3",
          "  le_data|Data: 020106",
          "le_report|Response 2",
          "  le_tx_power|TX Power (dBm): 127 (not available)",
          "  rssi|RSSI (dB): 127 (not available)",
          "  le_cte_type|CTE Type: No Constant Tone Extension (0xff)",
          "  le_response_slot|Response Slot: 4",
          "  le_data_status|Data Status: Incomplete, more data to come (0x01)",
          "  le_data_length|Data Length: 0"}},
    };
    // One Capture takes the whole table in turn, so the cases are dissected one after another
    // through the same object. A result that leaked from one event into the next would show up as
    // a difference in the later case.
    Capture c;
    for (const auto &k : cases) {
        // The checks below are shared by the whole table and would report the same source line
        // whichever case failed. The trace adds the case name to the failure message.
        SCOPED_TRACE(k.name);
        auto d = c.hci(event(k.bytes));
        // A well-formed event has to end with "ok", which here means that the parameters in the
        // table fill the layout of the subevent. A case whose bytes ran out early would still give
        // some items but a different status.
        EXPECT_EQ(d.status, "ok");
        // the subevent named after the event's own name
        std::string name = std::string(k.name).substr(0, std::string(k.name).find(','));
        // For a name without a comma, find() gives npos and substr() keeps the whole string, so
        // the cut above does nothing. For "LE Periodic Advertising Report [v2], data of a
        // subevent" it leaves "LE Periodic Advertising Report [v2]", which must stand in
        // parentheses at the very end of the info text. Checking the end alone leaves the event's
        // own name, which comes first, out of this test.
        EXPECT_TRUE(d.info.ends_with(" (" + name + ")")) << d.info;
        // The event item repeats the subevent name in its own text, so the tree shows which
        // subevent it is before the item is opened. This is tested apart from the info text, since
        // either could be right without the other.
        EXPECT_TRUE(event_item(d)->text.ends_with(" (" + name + ")")) << event_item(d)->text;
        std::vector<std::string> got = lines_of(d);
        dump_lines(got);
        // Comparing complete lists catches a missing item, an extra one, a changed order and a
        // wrong nesting level, since the indentation is part of each string. The field name is
        // part of it too, so renaming a filter field breaks the case even if the displayed text
        // stays the same.
        EXPECT_EQ(got, k.lines);
        // nothing of the event is left as bytes
        EXPECT_EQ(d.find("bthci_evt.params"), nullptr);
    }
}

// ---- advertising reports ----

namespace {

// Two reports: a connectable advertisement of 20:14:12:09:18:BD (public)
// with its flags, name and services, then the scan response of a random
// static device with manufacturer data.
const char *const two_reports =
    "3e 34 02 02"
    " 00 00 bd 18 09 12 14 20 16"
    "   02 01 06"
    "   08 09 53 70 65 61 6b 65 72"
    "   05 03 0f 18 0a 18"
    "   03 19 41 08"
    " c4"
    " 04 01 34 12 6a 8d 7c c4 08"
    "   07 ff 4c 00 10 02 0b 00"
    " b5";

} // namespace

// Report 2 can be found only by measuring report 1, because the data in between has no fixed size.
// The test therefore mixes 22 bytes of data holding four AD structures with 8 bytes holding one. A
// wrong step over the data would shift the second address and the second RSSI, which are c4 to -60
// and b5 to -75 when read from the right places.
TEST(BthciLeAdvertisingReport, SeveralReportsEachWithAddressNameAndServices)
{
    Capture c;
    auto d = c.hci(event(two_reports));
    EXPECT_EQ(d.status, "ok");
    EXPECT_TRUE(d.info.ends_with(" (LE Advertising Report)")) << d.info;
    // The event length 0x34 is 52: subevent code and report count take 2, the first report 10 + 22
    // and the second 10 + 8. "Random static" comes from the top two bits of the most significant
    // address byte: c4 begins with 11. In the Appearance 0x0841 the low six bits are the
    // subcategory, 0x01, and the rest is the category, 0x021.
    std::vector<std::string> want = {
        "le_meta_subevent|Subevent Code: LE Advertising Report (0x02)",
        "le_num_reports|Num Reports: 2",
        "le_report|Report 1: 20:14:12:09:18:bd",
        "  le_adv_event_type|Event Type: Connectable and scannable undirected (ADV_IND) (0x00)",
        "  le_address_type|Address Type: Public Device Address (0x00)",
        "  bd_addr|BD_ADDR: 20:14:12:09:18:bd (Public)",
        "  le_data_length|Data Length: 22",
        "  btad|Bluetooth Advertising Data",
        "    btad.structure|AD Structure: Flags",
        "      btad.length|Length: 2",
        "      btad.type|Type: Flags (0x01)",
        "      btad.flags|Flags: 0x06",
        "        btad.flags.le_limited_discoverable|LE Limited Discoverable Mode: False",
        "        btad.flags.le_general_discoverable|LE General Discoverable Mode: True",
        "        btad.flags.bredr_not_supported|BR/EDR Not Supported: True",
        "        btad.flags.le_bredr_controller|Simultaneous LE and BR/EDR (Controller): False",
        "        btad.flags.le_bredr_host|Simultaneous LE and BR/EDR (Host): False",
        "        btad.flags.reserved|Reserved: 0x0",
        "    btad.structure|AD Structure: Complete Local Name \"Speaker\"",
        "      btad.length|Length: 8",
        "      btad.type|Type: Complete Local Name (0x09)",
        "      btad.name|Device Name: Speaker",
        "    btad.structure|AD Structure: Complete List of 16-bit Service Class UUIDs",
        "      btad.length|Length: 5",
        "      btad.type|Type: Complete List of 16-bit Service Class UUIDs (0x03)",
        "      btad.uuid16|UUID 16: Battery (0x180f)",
        "      btad.uuid16|UUID 16: Device Information (0x180a)",
        "    btad.structure|AD Structure: Appearance",
        "      btad.length|Length: 3",
        "      btad.type|Type: Appearance (0x19)",
        "      btad.appearance|Appearance: Audio Sink: Standalone Speaker (0x0841)",
        "        btad.appearance_category|Category: Audio Sink (0x021)",
        "        btad.appearance_subcategory|Subcategory: 0x01",
        "  rssi|RSSI (dB): -60",
        "le_report|Report 2: c4:7c:8d:6a:12:34",
        "  le_adv_event_type|Event Type: Scan Response (SCAN_RSP) (0x04)",
        "  le_address_type|Address Type: Random Device Address (0x01)",
        "  bd_addr|BD_ADDR: c4:7c:8d:6a:12:34 (Random static)",
        "  le_data_length|Data Length: 8",
        "  btad|Bluetooth Advertising Data",
        "    btad.structure|AD Structure: Manufacturer Specific Data",
        "      btad.length|Length: 7",
        "      btad.type|Type: Manufacturer Specific Data (0xff)",
        "      btad.company_id|Company ID: Apple, Inc. (0x004c)",
        "      btad.manufacturer_data|Manufacturer Data: 10020b00",
        "  rssi|RSSI (dB): -75",
    };
    std::vector<std::string> got = lines_of(d);
    dump_lines(got);
    EXPECT_EQ(got, want);

    // each report's subtree covers its ten fixed bytes and its data, from the event type on
    const Item *first = d.find("bthci_evt.le_report");
    // find() takes an index for fields that occur more than once, counted from 0, so 1 asks for
    // the second report.
    const Item *second = d.find("bthci_evt.le_report", 1);
    // The lines below read through both pointers. A second match cannot exist without a first, so
    // this one check covers them both, and it ends the test instead of letting it follow a null
    // pointer.
    ASSERT_NE(second, nullptr);
    // The report starts after four bytes: event code, event length, subevent code and number of
    // reports, at offsets 0 to 3.
    EXPECT_EQ(first->offset - event_item(d)->offset, 4);
    // The ten fixed bytes are event type 1, address type 1, address 6, data length 1 and RSSI 1.
    // The RSSI stands behind the data, so the range of the report can be closed only after the
    // data has been passed.
    EXPECT_EQ(first->length, 10 + 22);
    // Reports follow each other without a gap, so the end of one is the start of the next: 4 + 32
    // puts the second at offset 36 of the event.
    EXPECT_EQ(second->offset, first->offset + first->length);
    EXPECT_EQ(second->length, 10 + 8);
    // the value of an address is written most significant byte first
    EXPECT_EQ(d.find("bthci_evt.bd_addr")->str, "20:14:12:09:18:bd");
    // The value holds the bare name, unlike the AD structure's text, which puts it in quotation
    // marks behind the type. Filters and field output work with such values, so they are checked
    // apart from the displayed lines.
    EXPECT_EQ(d.find("btad.name")->str, "Speaker");
    // The first of the two services is returned. Its bytes 0f 18 give the number 0x180f, while the
    // name "Battery" belongs to the text alone.
    EXPECT_EQ(d.find("btad.uuid16")->number, 0x180f);
}

// Dissecting without a tree must still do the full reading, since the info text and the status
// depend on it. The same bytes go in twice, so a difference between the two results can come only
// from the missing tree. Code that sets the info text or the status while it builds items would
// fail here.
TEST(BthciLeAdvertisingReport, WithoutATreeTheColumnsAndStatusAreTheSame)
{
    Capture c;
    auto with_tree = c.hci(event(two_reports));
    auto without = c.hci(event(two_reports), -1, false);
    // The info text is compared with that of the first pass rather than with a literal, so this
    // test goes on working when the wording changes; the wording itself is checked in the tests
    // above.
    EXPECT_EQ(without.info, with_tree.info);
    EXPECT_EQ(without.status, "ok");
    // An empty list shows that the tree was really left out. Without this check the two
    // comparisons above would also pass if the flag were ignored.
    EXPECT_TRUE(without.items.empty());
    // and a later pass over the frame gives the same tree
    auto again = c.again(1);
    // Frame 1 is the one dissected with a tree. Another pass over it, after a second frame has
    // gone through the same Capture, has to give the same lines, so whatever is kept between
    // passes must not change the outcome.
    EXPECT_EQ(lines_of(again), lines_of(with_tree));
}

// This test goes through the command-line program, so that filter parsing, field output and JSON
// are covered along with the dissector. An address is sent low byte first, as bd 18 09 12 14 20,
// but a user types and reads 20:14:12:09:18:bd, and the three outputs have to agree on that order.
TEST(BthciLeAdvertisingReport, AddressFilterFieldsAndJsonMostSignificantByteFirst)
{
    // The second frame is there to be rejected. It is a well-formed event with one report from
    // 06:05:04:03:02:01 and no advertising data: its length 0x0c is 12, made up of 2 bytes of
    // subevent code and count and 10 fixed bytes of the report. If the filter let everything
    // through, it would appear in the output.
    std::string cap = make_capture(std::string("in evt ") + two_reports + "\n" +
                                   "in evt 3e 0c 02 01 00 00 01 02 03 04 05 06 00 c0\n");
    RunResult r = run_btdissect("-Y 'bthci_evt.bd_addr == 20:14:12:09:18:bd' -T fields -e frame.number "
                                "-e bthci_evt.bd_addr -e btad.name -e btad.uuid16 -r '" + cap + "'");
    // If the program fails, its output means nothing, so the test stops here and prints the error
    // text instead of a misleading difference in the output.
    ASSERT_EQ(r.status, 0) << r.err;
    // The filter matches when one of several addresses in a frame is equal, but the field output
    // then lists both addresses of that frame, joined by a comma and in tree order. Columns are
    // separated by tabs, and the UUIDs appear as plain numbers without their service names.
    EXPECT_EQ(r.out, "1\t20:14:12:09:18:bd,c4:7c:8d:6a:12:34\tSpeaker\t0x180f,0x180a\n");

    // The company ID is sent as 4c 00 in the second report of frame 1, so the filter has to reach
    // a field deep inside the advertising data of a later report. Frame 2 has no such field, and a
    // missing field must not match.
    r = run_btdissect("-Y 'btad.company_id == 0x004c' -T fields -e frame.number -r '" + cap + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\n");

    r = run_btdissect("-T ndjson -c 1 -r '" + cap + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The searched piece fixes the order of the keys as well as their contents: text, field,
    // value. The value is the plain address, while "(Public)" stays in the text, so a reader of
    // the JSON need not cut it off.
    EXPECT_NE(r.out.find("\"text\":\"BD_ADDR: 20:14:12:09:18:bd (Public)\",\"field\":\"bthci_evt.bd_addr\","
                         "\"value\":\"20:14:12:09:18:bd\""),
              std::string::npos)
        << r.out;
}

// A count of zero is a complete event, not a short one: the length 02 covers just the subevent
// code and the count. The loop over the reports must not run at all, since reading even one byte
// of a report would go past the end and turn the status into "malformed".
TEST(BthciLeAdvertisingReport, ZeroReportsShowOnlyTheCount)
{
    Capture c;
    auto d = c.hci(event("3e 02 02 00"));
    EXPECT_EQ(d.status, "ok");
    EXPECT_EQ(lines_of(d), (std::vector<std::string>{"le_meta_subevent|Subevent Code: LE Advertising Report (0x02)",
                                                      "le_num_reports|Num Reports: 0"}));
}

// The length 0x0f agrees with the bytes sent: 2 for the subevent code and count, then one report
// of 10 + 3. The count alone is too high, so reading fails at the first byte of the second report.
// What was read before that point has to stay in the tree.
TEST(BthciLeAdvertisingReport, MoreReportsCountedThanSentIsMalformed)
{
    Capture c;
    // two reports announced, one sent
    auto d = c.hci(event("3e 0f 02 02 03 00 bd 18 09 12 14 20 03 02 01 06 c4"));
    EXPECT_EQ(d.status, "malformed");
    // The marker is appended behind the subevent name and does not replace it, so a user can still
    // see in the list which kind of event was broken.
    EXPECT_TRUE(d.info.ends_with("(LE Advertising Report) [Malformed Packet]")) << d.info;
    // the first report is all there
    EXPECT_NE(d.find("bthci_evt.rssi"), nullptr);
    // The RSSI found above is the last byte of the report, and the flags come from the data in its
    // middle. Together they show that the first report was taken apart to its end.
    EXPECT_NE(d.find("btad.flags"), nullptr);
}

// Here the wrong number sits one level deeper, in the data length of a single report. The event's
// own length, 0x0e, is right: subevent code and count 2, type and address type 2, address 6, data
// length 1 and data 3 make 14. The items before the bad length, and the data that is present, must
// survive.
TEST(BthciLeAdvertisingReport, DataLengthPastTheEventIsMalformed)
{
    Capture c;
    // 31 bytes of data announced, 3 sent
    auto d = c.hci(event("3e 0e 02 01 00 00 bd 18 09 12 14 20 1f 02 01 06"));
    EXPECT_EQ(d.status, "malformed");
    // The address stands before the data length, so it has been read in full by the time the
    // length proves too large.
    EXPECT_EQ(d.find("bthci_evt.bd_addr")->str, "20:14:12:09:18:bd");
    EXPECT_NE(d.find("btad.flags"), nullptr); // the structure that is there is shown
    // The RSSI follows the data. With 31 bytes announced and 3 present, its place lies past the
    // end of the event, so no item may be made for it; taking the last data byte, 06, as an RSSI
    // would be wrong.
    EXPECT_EQ(d.find("bthci_evt.rssi"), nullptr);
}

// An extended report has 24 fixed bytes before its data, and unlike the older report its RSSI
// comes before the data, not after it. With 6 and 2 bytes of data the reports take 30 and 26,
// which with the subevent code and count gives the event length 0x3a, or 58. The second report is
// marked incomplete, so its two bytes are shown raw.
TEST(BthciLeExtendedAdvertisingReport, EachReportItsTypeBitsPhysAndData)
{
    Capture c;
    auto d = c.hci(event("3e 3a 0d 02"
                         " 13 00 00 bd 18 09 12 14 20 01 00 ff 7f c5 00 00 00 00 00 00 00 00 00 06 05 09 4e 65 73 74"
                         " 25 00 01 34 12 6a 8d 7c c4 03 02 03 f4 b0 a0 00 fe 01 02 03 04 05 46 02 aa bb"));
    EXPECT_EQ(d.status, "ok");
    // The event type is a 16-bit field of flags. 0x0013 sets bits 0, 1 and 4: connectable,
    // scannable, legacy. 0x0025 sets bits 0, 2 and 5: connectable, directed, and a data status of
    // 1 in bits 5 and 6. Some values have a meaning of their own: 7f is a TX power that is not
    // available, and an interval of 0 means no periodic advertising. The address 46:05:... is
    // resolvable private because 0x46 begins with the bits 01.
    std::vector<std::string> want = {
        "le_meta_subevent|Subevent Code: LE Extended Advertising Report (0x0d)",
        "le_num_reports|Num Reports: 2",
        "le_report|Report 1: 20:14:12:09:18:bd",
        "  le_ext_event_type|Event Type: 0x0013",
        "    le_ext_connectable|Connectable: True",
        "    le_ext_scannable|Scannable: True",
        "    le_ext_directed|Directed: False",
        "    le_ext_scan_response|Scan Response: False",
        "    le_ext_legacy|Legacy PDU: True",
        "    le_ext_data_status|Data Status: Complete (0)",
        "  le_address_type|Address Type: Public Device Address (0x00)",
        "  bd_addr|BD_ADDR: 20:14:12:09:18:bd (Public)",
        "  le_primary_phy|Primary PHY: LE 1M (0x01)",
        "  le_secondary_phy|Secondary PHY: No packets (0x00)",
        "  le_adv_sid|Advertising SID: 0xff",
        "  le_tx_power|TX Power (dBm): 127 (not available)",
        "  rssi|RSSI (dB): -59",
        "  le_periodic_adv_interval|Periodic Advertising Interval: 0 (no periodic advertising)",
        "  le_direct_address_type|Direct Address Type: Public Device Address (0x00)",
        "  bd_addr|BD_ADDR: 00:00:00:00:00:00 (Public)",
        "  le_data_length|Data Length: 6",
        "  btad|Bluetooth Advertising Data",
        "    btad.structure|AD Structure: Complete Local Name \"Nest\"",
        "      btad.length|Length: 5",
        "      btad.type|Type: Complete Local Name (0x09)",
        "      btad.name|Device Name: Nest",
        "le_report|Report 2: c4:7c:8d:6a:12:34",
        "  le_ext_event_type|Event Type: 0x0025",
        "    le_ext_connectable|Connectable: True",
        "    le_ext_scannable|Scannable: False",
        "    le_ext_directed|Directed: True",
        "    le_ext_scan_response|Scan Response: False",
        "    le_ext_legacy|Legacy PDU: False",
        "    le_ext_data_status|Data Status: Incomplete, more data to come (1)",
        "  le_address_type|Address Type: Random Device Address (0x01)",
        "  bd_addr|BD_ADDR: c4:7c:8d:6a:12:34 (Random static)",
        "  le_primary_phy|Primary PHY: LE Coded (0x03)",
        "  le_secondary_phy|Secondary PHY: LE 2M (0x02)",
        "  le_adv_sid|Advertising SID: 0x03",
        "  le_tx_power|TX Power (dBm): -12",
        "  rssi|RSSI (dB): -80",
        "  le_periodic_adv_interval|Periodic Advertising Interval: 160 (200 ms)",
        "  le_direct_address_type|Direct Address Type: Random Device Address (Controller unable to resolve) (0xfe)",
        "  bd_addr|BD_ADDR: 46:05:04:03:02:01 (Random resolvable private)",
        "  le_data_length|Data Length: 2",
        "  le_data|Data: aabb",
    };
    std::vector<std::string> got = lines_of(d);
    dump_lines(got);
    EXPECT_EQ(got, want);
}

// ---- features, unknown and short subevents ----

TEST(BthciLeSubevents, ReadRemoteFeaturesNamesEveryBit)
{
    Capture c;
    // LE Encryption, Extended Reject Indication, Peripheral-initiated Features Exchange, LE Ping,
    // LE Data Packet Length Extension, LL Privacy, Extended Scanner Filter Policies; LE 2M PHY,
    // LE Coded PHY, Channel Selection Algorithm #2; Periodic Advertising with Responses - Scanner
    auto d = c.hci(event("3e 0c 04 00 40 00 fd 49 00 00 00 10 00 00"));
    // The feature bits start at the lowest bit of the first byte. fd sets 0 and 2 to 7, 49 sets 8,
    // 11 and 14, and 10 in the sixth byte sets 5 * 8 + 4 = 44, which makes the eleven names
    // expected below.
    EXPECT_EQ(d.status, "ok");
    const Item *features = d.find("bthci_evt.le_features");
    // The children are looked up under this item, so the test ends here if it is missing.
    ASSERT_NE(features, nullptr);
    // The mask is printed byte by byte in the order sent, not turned into one number with the high
    // byte first.
    EXPECT_EQ(features->text, "LE Features: fd49000000100000");
    std::vector<std::string> set;
    auto bits = d.children(features);
    EXPECT_EQ(bits.size(), 44u); // every assigned bit of the 45, bit 42 being reserved
    for (const Item *bit : bits) {
        EXPECT_EQ(bit->field, "bthci_evt.le_feature");
        // Clear bits have items too, with the number 0, and they are included in the count above.
        // Only the set ones are collected, which keeps the expected list short and still checks
        // their order from the lowest bit up.
        if (bit->number)
            set.push_back(bit->text);
    }
    EXPECT_EQ(set, (std::vector<std::string>{
                       "LE Encryption: True", "Extended Reject Indication: True",
                       "Peripheral-initiated Features Exchange: True", "LE Ping: True",
                       "LE Data Packet Length Extension: True", "LL Privacy: True",
                       "Extended Scanner Filter Policies: True", "LE 2M PHY: True", "LE Coded PHY: True",
                       "Channel Selection Algorithm #2: True",
                       "Periodic Advertising with Responses - Scanner: True"}));
    // each bit on the byte that holds it
    EXPECT_EQ(bits.back()->offset - event_item(d)->offset, 6 + 5);
}

// 2b is the first code behind the last one named, 2a, so this test marks the upper edge of the
// known range, and it has to move when a subevent is added there. An unknown code is not an error:
// the status stays "ok" and the parameters are kept as bytes.
TEST(BthciLeSubevents, UnknownSubeventStillShowsItsBytes)
{
    for (const char *code : {"2b", "7f", "ff"}) {
        SCOPED_TRACE(code);
        Capture c;
        auto d = c.hci(event(std::string("3e 05 ") + code + " 01 02 03 04"));
        EXPECT_EQ(d.status, "ok");
        EXPECT_TRUE(d.info.ends_with(std::string(" (Unknown subevent 0x") + code + ")")) << d.info;
        EXPECT_EQ(d.find("bthci_evt.le_meta_subevent")->text, std::string("Subevent Code: Unknown (0x") + code + ")");
        const Item *params = d.find("bthci_evt.params");
        // The two lines below read through this pointer, and the assertion ends the test if the
        // item is missing.
        ASSERT_NE(params, nullptr);
        // The bytes start behind event code, length and subevent code. The subevent code has an
        // item of its own, so it is left out here: of the 5 bytes the event announces, 4 remain.
        EXPECT_EQ(params->offset - event_item(d)->offset, 3);
        EXPECT_EQ(params->length, 4);
    }
}

// The length 0x0a fits the ten bytes that follow, so the event itself is whole and it is the
// layout of the subevent that asks for more. Four of the six address bytes are there when the data
// ends.
TEST(BthciLeSubevents, SubeventCutShortKeepsTheItemsBeforeAndIsMalformed)
{
    Capture c;
    // Connection Complete ending inside the peer address
    auto d = c.hci(event("3e 0a 01 00 40 00 00 00 bd 18 09 12"));
    EXPECT_EQ(d.status, "malformed");
    EXPECT_NE(d.find("bthci_evt.le_address_type"), nullptr);
    // An address is shown whole or not at all: the four bytes that were sent must not become a
    // shortened address.
    EXPECT_EQ(d.find("bthci_evt.bd_addr"), nullptr);
    // the subevent code alone, without its parameters
    d = c.hci(event("3e 01"));
    EXPECT_EQ(d.status, "malformed");
    // In these two bytes 3e is the event code and 01 is the length, which announces one parameter
    // byte that does not follow. There is no subevent code to read, so no item may appear for it.
    EXPECT_EQ(d.find("bthci_evt.le_meta_subevent"), nullptr);
}

// This test sends a bare subevent code with length 1, so it checks the names without needing
// parameters for them. The status is left out on purpose of the checks: most of these subevents
// lack their parameters here, whereas LE Scan Timeout, 0x11, has none and is complete. A gap in
// the table of names inside the range would show up as "Unknown".
TEST(BthciLeSubevents, EverySubeventOfTheCoreIsNamed)
{
    Capture c;
    for (unsigned code = 0x01; code <= 0x2A; code++) {
        // The trace prints the code as a decimal number, so a failure for subevent 0x2a is
        // reported as 42.
        SCOPED_TRACE(code);
        char bytes[16];
        // Two hex digits are enough up to 0x2a, and the longest result, such as "3e 01 2a", takes
        // 8 characters and the closing zero, well within the 16 bytes.
        std::snprintf(bytes, sizeof bytes, "3e 01 %02x", code);
        auto d = c.hci(event(bytes));
        const Item *sub = d.find("bthci_evt.le_meta_subevent");
        // The code's item has to exist even when the parameters behind it are missing, because it
        // is added before they are read.
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->text.find("Unknown"), std::string::npos) << sub->text;
        // The number is compared as well as the text, since a filter on the subevent code works on
        // the number and a right name would not reveal a wrong value.
        EXPECT_EQ(sub->number, code);
    }
}
