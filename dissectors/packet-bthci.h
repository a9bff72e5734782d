/* Bluetooth HCI: device addresses and the value tables shared by the HCI decoders. */
#ifndef PACKET_BTHCI_H
#define PACKET_BTHCI_H

#include "host/packet.h"

/* A Bluetooth device address, in wire order (least significant byte first). */
typedef struct _bd_addr_t {
    guint8 bda[6];
} BD_ADDR;

/* Text of an address, most significant byte first, in one of two static buffers used in turn. */
char *bda2str(const BD_ADDR *bda);
/* Writes the text of `p` into `str` (at least 18 bytes). */
void _bda2str(char *str, const BD_ADDR *p);

/* Registration and hand-off of every protocol of the plug-in. */
void proto_register_bthci(void);
void proto_register_bthci_cmd(void);
void proto_register_bthci_evt(void);
void proto_register_btacl(void);
void proto_register_btsco(void);
void proto_register_btl2cap(void);
void proto_register_btbnep(void);
void proto_register_btrfcomm(void);
void proto_register_btsdp(void);
void proto_register_btad(void);
void proto_register_btatt(void);
void proto_register_btsmp(void);
void proto_reg_handoff_bthci(void);
void proto_reg_handoff_bthci_cmd(void);
void proto_reg_handoff_bthci_evt(void);
void proto_reg_handoff_btacl(void);
void proto_reg_handoff_btsco(void);
void proto_reg_handoff_btl2cap(void);
void proto_reg_handoff_btbnep(void);
void proto_reg_handoff_btrfcomm(void);
void proto_reg_handoff_btsdp(void);
void proto_reg_handoff_btatt(void);
void proto_reg_handoff_btsmp(void);

/* ---- helpers shared by the HCI decoders ---- */

/*
 * Appends the kind of an LE device address to its item, from the address
 * type parameter and, for a random address, the top two bits of its most
 * significant byte (the last of the six at `addr_offset`): " (Public)",
 * " (Random static)", " (Random resolvable private)", ...
 */
void bthci_append_le_address_kind(proto_item *item, tvbuff_t *tvb, gint addr_offset, guint8 address_type);

/*
 * The Class of Device item of field `hf` (three bytes at `offset`), with the
 * major service classes and the major and minor device class beneath it.
 */
proto_item *bthci_add_class_of_device(proto_tree *tree, int hf, tvbuff_t *tvb, gint offset);

/* Fields of the event decoder that its LE Meta part adds too. */
extern int hf_bthci_evt_status;
extern int hf_bthci_evt_connection_handle;
extern int hf_bthci_evt_bd_addr;
extern int hf_bthci_evt_rssi;
extern int hf_bthci_evt_role;
extern int hf_bthci_evt_reason;

/* The LE Meta event (code 0x3E): its subevent code at offset 2, then the subevent's parameters. */
void bthci_evt_dissect_le_meta(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree, proto_item *event_item);
/* Registers the LE Meta event's own fields and subtrees under the event decoder's protocol. */
void bthci_evt_le_register(int proto);

/* ---- value tables shared by the command and event decoders ---- */

/*
 * One definition each for the whole plug-in (inline variables).  Rows are
 * searched first to last; every table ends with a {0, NULL} row.
 */

/* Command opcodes: OGF in bits 15 to 10, OCF in bits 9 to 0. */
inline const value_string cmd_opcode_vals[] = {
    {0x0000, "No Operation"},
    {0x0401, "Inquiry"},
    {0x0402, "Inquiry Cancel"},
    {0x0403, "Periodic Inquiry Mode"},
    {0x0404, "Exit Periodic Inquiry Mode"},
    {0x0405, "Create Connection"},
    {0x0406, "Disconnect"},
    {0x0407, "Add SCO Connection"},
    {0x0409, "Accept Connection Request"},
    {0x040a, "Reject Connection Request"},
    {0x040b, "Link Key Request Reply"},
    {0x040c, "Link Key Request Negative Reply"},
    {0x040d, "PIN Code Request Reply"},
    {0x040e, "PIN Code Request Negative Reply"},
    {0x040f, "Change Connection Packet Type"},
    {0x0411, "Authentication Requested"},
    {0x0413, "Set Connection Encryption"},
    {0x0415, "Change Connection Link Key"},
    {0x0417, "Master Link Key"},
    {0x0419, "Remote Name Request"},
    {0x041b, "Read Remote Supported Features"},
    {0x041d, "Read Remote Version Information"},
    {0x041f, "Read Clock offset"},
    {0x0801, "Hold Mode"},
    {0x0803, "Sniff Mode"},
    {0x0804, "Exit Sniff Mode"},
    {0x0805, "Park Mode"},
    {0x0806, "Exit Park Mode"},
    {0x0807, "QoS Setup"},
    {0x0809, "Role Discovery"},
    {0x080b, "Switch Role"},
    {0x080c, "Read Link Policy Settings"},
    {0x080d, "Write Link Policy Settings"},
    {0x0c01, "Set Event Mask"},
    {0x0c03, "Reset"},
    {0x0c05, "Set Event Filter"},
    {0x0c08, "Flush"},
    {0x0c09, "Read PIN Type "},
    {0x0c0a, "Write PIN Type"},
    {0x0c0b, "Create New Unit Key"},
    {0x0c0d, "Read Stored Link Key"},
    {0x0c11, "Write Stored Link Key"},
    {0x0c12, "Delete Stored Link Key"},
    {0x0c13, "Change Local Name"},
    {0x0c14, "Read Local Name"},
    {0x0c15, "Read Connection Accept Timeout"},
    {0x0c16, "Write Connection Accept Timeout"},
    {0x0c17, "Read Page Timeout"},
    {0x0c18, "Write Page Timeout"},
    {0x0c19, "Read Scan Enable"},
    {0x0c1a, "Write Scan Enable"},
    {0x0c1b, "Read Page Scan Activity"},
    {0x0c1c, "Write Page Scan Activity"},
    {0x0c1d, "Read Inquiry Scan Activity"},
    {0x0c1e, "Write Inquiry Scan Activity"},
    {0x0c1f, "Read Authentication Enable"},
    {0x0c20, "Write Authentication Enable"},
    {0x0c21, "Read Encryption Mode"},
    {0x0c22, "Write Encryption Mode"},
    {0x0c23, "Read Class of Device"},
    {0x0c24, "Write Class of Device"},
    {0x0c25, "Read Voice Setting"},
    {0x0c26, "Write Voice Setting"},
    {0x0c27, "Read Automatic Flush Timeout"},
    {0x0c28, "Write Automatic Flush Timeout"},
    {0x0c29, "Read Num Broadcast Retransmissions"},
    {0x0c2a, "Write Num Broadcast Retransmissions"},
    {0x0c2b, "Read Hold Mode Activity "},
    {0x0c2c, "Write Hold Mode Activity"},
    {0x0c2d, "Read Transmit Power Level"},
    {0x0c2e, "Read SCO Flow Control Enable"},
    {0x0c2f, "Write SCO Flow Control Enable"},
    {0x0c31, "Set Host Controller To Host Flow Control"},
    {0x0c33, "Host Buffer Size"},
    {0x0c35, "Host Number of Completed Packets"},
    {0x0c36, "Read Link Supervision Timeout"},
    {0x0c37, "Write Link Supervision Timeout"},
    {0x0c38, "Read Number of Supported IAC"},
    {0x0c39, "Read Current IAC LAP"},
    {0x0c3a, "Write Current IAC LAP"},
    {0x0c3b, "Read Page Scan Period Mode"},
    {0x0c3c, "Write Page Scan Period Mode"},
    {0x0c3d, "Read Page Scan Mode"},
    {0x0c3e, "Write Page Scan Mode"},
    {0x1001, "Read Local Version Information"},
    {0x1003, "Read Local Supported Features"},
    {0x1005, "Read Buffer Size"},
    {0x1007, "Read Country Code"},
    {0x1009, "Read BD ADDR"},
    {0x1401, "Read Failed Contact Counter"},
    {0x1402, "Reset Failed Contact Counter"},
    {0x1403, "Get Link Quality"},
    {0x1405, "Read RSSI"},
    {0x1801, "Read Loopback Mode"},
    {0x1802, "Write Loopback Mode"},
    {0x1803, "Enable Device Under Test Mode"},
    {0, NULL},
};

/* Opcode groups. */
inline const value_string ogf_vals[] = {
    {0x01, "Link Control Commands"},
    {0x02, "Link Policy Commands"},
    {0x03, "Host Controller & Baseband Commands"},
    {0x04, "Informational Parameters"},
    {0x05, "Status Parameters"},
    {0x06, "Testing Commands"},
    {0, NULL},
};

/* HCI status and error codes. */
inline const value_string cmd_status_vals[] = {
    {0x00, "Command Succeeded"},
    {0x01, "Unknown HCI Command"},
    {0x02, "No Connection"},
    {0x03, "Hardware Failure"},
    {0x04, "Page Timeout"},
    {0x05, "Authentication Failure"},
    {0x06, "Key Missing"},
    {0x07, "Memory Full"},
    {0x08, "Connection Timeout"},
    {0x09, "Max Number Of Connections"},
    {0x0a, "Max Number Of SCO Connections To A Device"},
    {0x0b, "ACL connection already exists"},
    {0x0c, "Command Disallowed"},
    {0x0d, "Host Rejected due to limited resources"},
    {0x0e, "Host Rejected due to security reasons"},
    {0x0f, "Host Rejected due to remote device is only a personal device"},
    {0x10, "Host Timeout"},
    {0x11, "Unsupported Feature or Parameter Value"},
    {0x12, "Invalid HCI Command Parameters"},
    {0x13, "Other End Terminated Connection: User Ended Connection"},
    {0x14, "Other End Terminated Connection: Low Resources"},
    {0x15, "Other End Terminated Connection: About to Power Off"},
    {0x16, "Connection Terminated by Local Host"},
    {0x17, "Repeated Attempts"},
    {0x18, "Pairing Not Allowed"},
    {0x19, "Unknown LMP PDU"},
    {0x1a, "Unsupported Remote Feature"},
    {0x1b, "SCO Offset Rejected"},
    {0x1c, "SCO Interval Rejected"},
    {0x1d, "SCO Air Mode Rejected"},
    {0x1e, "Invalid LMP Parameters"},
    {0x1f, "Unspecified Error"},
    {0x20, "Unsupported LMP Parameter Value"},
    {0x21, "Role Change Not Allowed"},
    {0x22, "LMP Response Timeout"},
    {0x23, "LMP Error Transaction Collision"},
    {0x24, "LMP PDU Not Allowed"},
    {0x25, "Encryption Mode Not Acceptable"},
    {0x26, "Unit Key Used"},
    {0x27, "QoS is Not Supported"},
    {0x28, "Instant Passed"},
    {0x29, "Pairing with Unit Key Not Supported"},
    {0x2a, "Different Transaction Collision"},
    {0x2c, "QoS Unacceptable Parameter"},
    {0x2d, "QoS Rejected"},
    {0x2e, "Channel Classification Not Supported"},
    {0x2f, "Insufficient Security"},
    {0x30, "Parameter Out Of Mandatory Range"},
    {0x32, "Role Switch Pending"},
    {0x34, "Reserved Slot Violation"},
    {0x35, "Role Switch Failed"},
    {0x36, "Extended Inquiry Response Too Large"},
    {0x37, "Secure Simple Pairing Not Supported By Host"},
    {0x38, "Host Busy - Pairing"},
    {0x39, "Connection Rejected due to No Suitable Channel Found"},
    {0x3a, "Controller Busy"},
    {0x3b, "Unacceptable Connection Parameters"},
    {0x3c, "Advertising Timeout"},
    {0x3d, "Connection Terminated due to MIC Failure"},
    {0x3e, "Connection Failed to be Established / Synchronization Timeout"},
    {0x3f, "MAC Connection Failed"},
    {0x40, "Coarse Clock Adjustment Rejected but Will Try to Adjust Using Clock Dragging"},
    {0x41, "Type0 Submap Not Defined"},
    {0x42, "Unknown Advertising Identifier"},
    {0x43, "Limit Reached"},
    {0x44, "Operation Cancelled by Host"},
    {0x45, "Packet Too Long"},
    {0, NULL},
};

/* Command parameter values. */
inline const value_string encrypt_mode_vals[] = {
    {0, "Encryption Disabled"},
    {1, "Encryption only for Point-To-Point Packets"},
    {2, "Encryption for Point-To-Point and Broadcast Packets"},
    {0, NULL},
};

inline const value_string cmd_page_scan_repetition_modes[] = {
    {0, "R0"},
    {1, "R1"},
    {2, "R2"},
    {0, NULL},
};

inline const value_string cmd_page_scan_period_modes[] = {
    {0, "P0"},
    {1, "P1"},
    {2, "P2"},
    {0, NULL},
};

inline const value_string cmd_page_scan_modes[] = {
    {0, "Mandatory Page Scan Mode"},
    {1, "Optional Page Scan Mode I"},
    {2, "Optional Page Scan Mode II"},
    {3, "Optional Page Scan Mode III"},
    {0, NULL},
};

inline const value_string cmd_role_switch_modes[] = {
    {0, "Local device will be master, and will not accept a master-slave switch request."},
    {1, "Local device may be master, or may become slave after accepting a master slave switch."},
    {0, NULL},
};

inline const value_string cmd_boolean[] = {
    {0, "false"},
    {1, "true"},
    {0, NULL},
};

inline const value_string cmd_en_disabled[] = {
    {0, "disabled"},
    {1, "enabled"},
    {0, NULL},
};

inline const value_string cmd_role_vals[] = {
    {0, "Become Master"},
    {1, "Remain Slave"},
    {0, NULL},
};

inline const value_string cmd_encryption_enable[] = {
    {0, "Link Level Encryption is OFF"},
    {1, "Link Level Encryption is ON"},
    {0, NULL},
};

inline const value_string cmd_key_flag[] = {
    {0, "Using Semi-permanent Link Key"},
    {1, "Using Temporary Link Key"},
    {0, NULL},
};

inline const value_string cmd_service_types[] = {
    {0, "No Traffic"},
    {1, "Best Effort"},
    {2, "Guaranteed"},
    {0, NULL},
};

inline const value_string cmd_filter_types[] = {
    {0, "Clear all Filters"},
    {1, "Inquiry Result"},
    {2, "Connection Setup"},
    {0, NULL},
};

inline const value_string cmd_inquiry_result_filter_condition_types[] = {
    {0, "A new device responded"},
    {1, "A device with the specified Class of Device responded"},
    {2, "A device with the specified BD_ADDR responded"},
    {0, NULL},
};

inline const value_string cmd_connection_setup_filter_condition_types[] = {
    {0, "Allow Connections from all devices"},
    {1, "Allow Connections from a device with a specific Class of Device"},
    {2, "Allow Connections from a device with a specific BD_ADDR"},
    {0, NULL},
};

inline const value_string cmd_auto_acc_flag_values[] = {
    {1, "Do NOT Auto accept"},
    {2, "Do Auto accept, role switch disabled"},
    {3, "Do Auto accept, role switch enabled"},
    {0, NULL},
};

inline const value_string cmd_pin_types[] = {
    {0, "Variable PIN"},
    {1, "Fixed PIN"},
    {0, NULL},
};

inline const value_string cmd_read_all_flag_values[] = {
    {0, "Return Link Key for speified BD_ADDR"},
    {1, "Return all stored Link Keys"},
    {0, NULL},
};

inline const value_string cmd_delete_all_flag_values[] = {
    {0, "Delete only Link Key for speified BD_ADDR"},
    {1, "Delete all stored Link Keys"},
    {0, NULL},
};

inline const value_string cmd_scan_enable_values[] = {
    {0, "No Scans enabled"},
    {1, "Inquiry Scan enabled/Page Scan disable"},
    {2, "Inquiry Scan disabled/Page Scan enabled"},
    {3, "Inquiry Scan enabled/Page Scan enabled"},
    {0, NULL},
};

inline const value_string cmd_authentication_enable_values[] = {
    {0, "Authentication disabled"},
    {1, "Authentication enabled for all connection"},
    {0, NULL},
};

inline const value_string cmd_input_coding_values[] = {
    {0, "Linear"},
    {1, "\xB5" "-law"},
    {2, "A-law"},
    {0, NULL},
};

inline const value_string cmd_input_data_format_values[] = {
    {0, "1's complement"},
    {1, "2's complement"},
    {2, "Sign-Magnitude"},
    {0, NULL},
};

inline const value_string cmd_input_sample_size_values[] = {
    {0, "8 bit (only for Linear PCM)"},
    {1, "16 bit (only for Linear PCM)"},
    {0, NULL},
};

inline const value_string cmd_air_coding_format_values[] = {
    {0, "CVSD"},
    {1, "\xB5" "-law"},
    {2, "A-law"},
    {0, NULL},
};

inline const value_string cmd_flow_contr_enable[] = {
    {0, "Flow control off in direction from Host Controller to Host."},
    {1, "ON - HCI ACL Data Packets / OFF - HCI SCO Data Packets"},
    {2, "OFF - HCI ACL Data Packets / ON - HCI SCO Data Packets"},
    {3, "ON - HCI ACL Data Packets / ON - HCI SCO Data Packets"},
    {0, NULL},
};

inline const value_string cmd_power_level_types[] = {
    {0, "Read Current Transmission Power Level"},
    {1, "Read Maximum Transmission Power Level"},
    {0, NULL},
};

inline const value_string cmd_loopback_modes[] = {
    {0, "No Loopback mode enabled"},
    {1, "Enable Local Loopback"},
    {2, "Enable Remote Loopback"},
    {0, NULL},
};

#endif
