/* Bluetooth HCI: device addresses and the value tables shared by the HCI decoders. */
#ifndef PACKET_BTHCI_H
#define PACKET_BTHCI_H

#include "host/packet.h"

/* A Bluetooth device address, in wire order (least significant byte first). */
typedef struct _bd_addr_t {
    /* Index 5 is the most significant byte and index 0 the least, the reverse of the printed
       order. An array of bytes has no alignment need or padding, so the struct is exactly six
       bytes long. */
    guint8 bda[6];
} BD_ADDR;

/*
 * Starts the info column with the frame's direction: "-> " for a frame the
 * host received, "<- " for one it sent.  Each literal written by itself, so
 * that its length and copy are known when compiled.
 */
static inline void bt_info_direction(packet_info *pinfo)
{
    /* Tests only for nonzero, so p2p_dir must be set before the call; dissect_bthci does so with 0
       or 1. col_add_str replaces the column's text, so this has to come before anything is
       appended to it, and a later call that sets the column again would drop the arrow. */
    if (pinfo->p2p_dir)
        col_add_str(pinfo->cinfo, COL_INFO, "-> ");
    else
        col_add_str(pinfo->cinfo, COL_INFO, "<- ");
}

/* Text of an address, most significant byte first, in one of two static buffers used in turn. */
char *bda2str(const BD_ADDR *bda);
/* Writes the text of `p` into `str` (at least 18 bytes). */
void _bda2str(char *str, const BD_ADDR *p);

/* Registration and hand-off of every protocol of the plug-in. */
void proto_register_bthci(void);
/* The registration functions are called from plugin_init. A new protocol needs its declaration
   here and a call there, plus a hand-off pair if it has lookups to do or tables to join. */
void proto_register_bthci_cmd(void);
void proto_register_bthci_evt(void);
void proto_register_btacl(void);
void proto_register_btsco(void);
void proto_register_btl2cap(void);
void proto_register_btbnep(void);
void proto_register_btrfcomm(void);
void proto_register_btsdp(void);
/* The one protocol in this list without a matching proto_reg_handoff function below. */
void proto_register_btad(void);
void proto_register_btatt(void);
void proto_register_btsmp(void);
void proto_register_btavdtp(void);
void proto_register_btavctp(void);
void proto_register_btavrcp(void);
void proto_register_bthfp(void);
/* The hand-off functions are called from plugin_reg_handoff, after all registration functions have
   run, since they may look up what another protocol registered. */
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
void proto_reg_handoff_btavdtp(void);
void proto_reg_handoff_btavctp(void);
void proto_reg_handoff_btavrcp(void);
void proto_reg_handoff_bthfp(void);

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
/* These ids are shared as variables so that both parts of the event decoder add the same
   registered field. One display filter then finds a connection handle whether it came in an
   ordinary event or in an LE Meta subevent. They must have been registered before either part
   dissects a packet. */
extern int hf_bthci_evt_connection_handle;
extern int hf_bthci_evt_bd_addr;
extern int hf_bthci_evt_rssi;
extern int hf_bthci_evt_role;
/* Carries an error code as the reason for an ending connection or link, and is a separate field
   from the status above, so filters can tell the two apart. */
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
    /* Later commands, in ascending order after the first ones. */
    {0x0408, "Create Connection Cancel"},
    {0x041a, "Remote Name Request Cancel"},
    {0x041c, "Read Remote Extended Features"},
    {0x0420, "Read LMP Handle"},
    {0x0428, "Setup Synchronous Connection"},
    {0x0429, "Accept Synchronous Connection Request"},
    {0x042a, "Reject Synchronous Connection Request"},
    {0x042b, "IO Capability Request Reply"},
    {0x042c, "User Confirmation Request Reply"},
    {0x042d, "User Confirmation Request Negative Reply"},
    {0x042e, "User Passkey Request Reply"},
    {0x042f, "User Passkey Request Negative Reply"},
    {0x0430, "Remote OOB Data Request Reply"},
    {0x0433, "Remote OOB Data Request Negative Reply"},
    {0x0434, "IO Capability Request Negative Reply"},
    {0x0435, "Create Physical Link"},
    {0x0436, "Accept Physical Link"},
    {0x0437, "Disconnect Physical Link"},
    {0x0438, "Create Logical Link"},
    {0x0439, "Accept Logical Link"},
    {0x043a, "Disconnect Logical Link"},
    {0x043b, "Logical Link Cancel"},
    {0x043c, "Flow Specification Modify"},
    {0x043d, "Enhanced Setup Synchronous Connection"},
    {0x043e, "Enhanced Accept Synchronous Connection Request"},
    {0x043f, "Truncated Page"},
    {0x0440, "Truncated Page Cancel"},
    {0x0441, "Set Connectionless Peripheral Broadcast"},
    {0x0442, "Set Connectionless Peripheral Broadcast Receive"},
    {0x0443, "Start Synchronization Train"},
    {0x0444, "Receive Synchronization Train"},
    {0x0445, "Remote OOB Extended Data Request Reply"},
    {0x080e, "Read Default Link Policy Settings"},
    {0x080f, "Write Default Link Policy Settings"},
    {0x0810, "Flow Specification"},
    {0x0811, "Sniff Subrating"},
    {0x0c3f, "Set AFH Host Channel Classification"},
    {0x0c42, "Read Inquiry Scan Type"},
    {0x0c43, "Write Inquiry Scan Type"},
    {0x0c44, "Read Inquiry Mode"},
    {0x0c45, "Write Inquiry Mode"},
    {0x0c46, "Read Page Scan Type"},
    {0x0c47, "Write Page Scan Type"},
    {0x0c48, "Read AFH Channel Assessment Mode"},
    {0x0c49, "Write AFH Channel Assessment Mode"},
    {0x0c51, "Read Extended Inquiry Response"},
    {0x0c52, "Write Extended Inquiry Response"},
    {0x0c53, "Refresh Encryption Key"},
    {0x0c55, "Read Simple Pairing Mode"},
    {0x0c56, "Write Simple Pairing Mode"},
    {0x0c57, "Read Local OOB Data"},
    {0x0c58, "Read Inquiry Response Transmit Power Level"},
    {0x0c59, "Write Inquiry Transmit Power Level"},
    {0x0c5a, "Read Default Erroneous Data Reporting"},
    {0x0c5b, "Write Default Erroneous Data Reporting"},
    {0x0c5f, "Enhanced Flush"},
    {0x0c60, "Send Keypress Notification"},
    {0x0c61, "Read Logical Link Accept Timeout"},
    {0x0c62, "Write Logical Link Accept Timeout"},
    {0x0c63, "Set Event Mask Page 2"},
    {0x0c64, "Read Location Data"},
    {0x0c65, "Write Location Data"},
    {0x0c66, "Read Flow Control Mode"},
    {0x0c67, "Write Flow Control Mode"},
    {0x0c68, "Read Enhanced Transmit Power Level"},
    {0x0c69, "Read Best Effort Flush Timeout"},
    {0x0c6a, "Write Best Effort Flush Timeout"},
    {0x0c6b, "Short Range Mode"},
    {0x0c6c, "Read LE Host Support"},
    {0x0c6d, "Write LE Host Support"},
    {0x0c6e, "Set MWS Channel Parameters"},
    {0x0c6f, "Set External Frame Configuration"},
    {0x0c70, "Set MWS Signaling"},
    {0x0c71, "Set MWS Transport Layer"},
    {0x0c72, "Set MWS Scan Frequency Table"},
    {0x0c73, "Set MWS PATTERN Configuration"},
    {0x0c74, "Set Reserved LT_ADDR"},
    {0x0c75, "Delete Reserved LT_ADDR"},
    {0x0c76, "Set Connectionless Peripheral Broadcast Data"},
    {0x0c77, "Read Synchronization Train Parameters"},
    {0x0c78, "Write Synchronization Train Parameters"},
    {0x0c79, "Read Secure Connections Host Support"},
    {0x0c7a, "Write Secure Connections Host Support"},
    {0x0c7b, "Read Authenticated Payload Timeout"},
    {0x0c7c, "Write Authenticated Payload Timeout"},
    {0x0c7d, "Read Local OOB Extended Data"},
    {0x0c7e, "Read Extended Page Timeout"},
    {0x0c7f, "Write Extended Page Timeout"},
    {0x0c80, "Read Extended Inquiry Length"},
    {0x0c81, "Write Extended Inquiry Length"},
    {0x0c82, "Set Ecosystem Base Interval"},
    {0x0c83, "Configure Data Path"},
    {0x0c84, "Set Min Encryption Key Size"},
    {0x1002, "Read Local Supported Commands"},
    {0x1004, "Read Local Extended Features"},
    {0x100a, "Read Data Block Size"},
    {0x100b, "Read Local Supported Codecs [v1]"},
    {0x100c, "Read Local Simple Pairing Options"},
    {0x100d, "Read Local Supported Codecs [v2]"},
    {0x100e, "Read Local Supported Codec Capabilities"},
    {0x100f, "Read Local Supported Controller Delay"},
    {0x1406, "Read AFH Channel Map"},
    {0x1407, "Read Clock"},
    {0x1408, "Read Encryption Key Size"},
    {0x1409, "Read Local AMP Info"},
    {0x140a, "Read Local AMP ASSOC"},
    {0x140b, "Write Remote AMP ASSOC"},
    {0x140c, "Get MWS Transport Layer Configuration"},
    {0x140d, "Set Triggered Clock Capture"},
    {0x1804, "Write Simple Pairing Debug Mode"},
    {0x1807, "Enable AMP Receiver Reports"},
    {0x1808, "AMP Test End"},
    {0x1809, "AMP Test"},
    {0x180a, "Write Secure Connections Test Mode"},
    {0x2001, "LE Set Event Mask"},
    {0x2002, "LE Read Buffer Size [v1]"},
    {0x2003, "LE Read Local Supported Features"},
    {0x2005, "LE Set Random Address"},
    {0x2006, "LE Set Advertising Parameters"},
    {0x2007, "LE Read Advertising Physical Channel Tx Power"},
    {0x2008, "LE Set Advertising Data"},
    {0x2009, "LE Set Scan Response Data"},
    {0x200a, "LE Set Advertising Enable"},
    {0x200b, "LE Set Scan Parameters"},
    {0x200c, "LE Set Scan Enable"},
    {0x200d, "LE Create Connection"},
    {0x200e, "LE Create Connection Cancel"},
    {0x200f, "LE Read Filter Accept List Size"},
    {0x2010, "LE Clear Filter Accept List"},
    {0x2011, "LE Add Device To Filter Accept List"},
    {0x2012, "LE Remove Device From Filter Accept List"},
    {0x2013, "LE Connection Update"},
    {0x2014, "LE Set Host Channel Classification"},
    {0x2015, "LE Read Channel Map"},
    {0x2016, "LE Read Remote Features"},
    {0x2017, "LE Encrypt"},
    {0x2018, "LE Rand"},
    {0x2019, "LE Enable Encryption"},
    {0x201a, "LE Long Term Key Request Reply"},
    {0x201b, "LE Long Term Key Request Negative Reply"},
    {0x201c, "LE Read Supported States"},
    {0x201d, "LE Receiver Test [v1]"},
    {0x201e, "LE Transmitter Test [v1]"},
    {0x201f, "LE Test End"},
    {0x2020, "LE Remote Connection Parameter Request Reply"},
    {0x2021, "LE Remote Connection Parameter Request Negative Reply"},
    {0x2022, "LE Set Data Length"},
    {0x2023, "LE Read Suggested Default Data Length"},
    {0x2024, "LE Write Suggested Default Data Length"},
    {0x2025, "LE Read Local P-256 Public Key"},
    {0x2026, "LE Generate DHKey [v1]"},
    {0x2027, "LE Add Device To Resolving List"},
    {0x2028, "LE Remove Device From Resolving List"},
    {0x2029, "LE Clear Resolving List"},
    {0x202a, "LE Read Resolving List Size"},
    {0x202b, "LE Read Peer Resolvable Address"},
    {0x202c, "LE Read Local Resolvable Address"},
    {0x202d, "LE Set Address Resolution Enable"},
    {0x202e, "LE Set Resolvable Private Address Timeout"},
    {0x202f, "LE Read Maximum Data Length"},
    {0x2030, "LE Read PHY"},
    {0x2031, "LE Set Default PHY"},
    {0x2032, "LE Set PHY"},
    {0x2033, "LE Receiver Test [v2]"},
    {0x2034, "LE Transmitter Test [v2]"},
    {0x2035, "LE Set Advertising Set Random Address"},
    {0x2036, "LE Set Extended Advertising Parameters [v1]"},
    {0x2037, "LE Set Extended Advertising Data"},
    {0x2038, "LE Set Extended Scan Response Data"},
    {0x2039, "LE Set Extended Advertising Enable"},
    {0x203a, "LE Read Maximum Advertising Data Length"},
    {0x203b, "LE Read Number of Supported Advertising Sets"},
    {0x203c, "LE Remove Advertising Set"},
    {0x203d, "LE Clear Advertising Sets"},
    {0x203e, "LE Set Periodic Advertising Parameters [v1]"},
    {0x203f, "LE Set Periodic Advertising Data"},
    {0x2040, "LE Set Periodic Advertising Enable"},
    {0x2041, "LE Set Extended Scan Parameters"},
    {0x2042, "LE Set Extended Scan Enable"},
    {0x2043, "LE Extended Create Connection [v1]"},
    {0x2044, "LE Periodic Advertising Create Sync"},
    {0x2045, "LE Periodic Advertising Create Sync Cancel"},
    {0x2046, "LE Periodic Advertising Terminate Sync"},
    {0x2047, "LE Add Device To Periodic Advertiser List"},
    {0x2048, "LE Remove Device From Periodic Advertiser List"},
    {0x2049, "LE Clear Periodic Advertiser List"},
    {0x204a, "LE Read Periodic Advertiser List Size"},
    {0x204b, "LE Read Transmit Power"},
    {0x204c, "LE Read RF Path Compensation"},
    {0x204d, "LE Write RF Path Compensation"},
    {0x204e, "LE Set Privacy Mode"},
    {0x204f, "LE Receiver Test [v3]"},
    {0x2050, "LE Transmitter Test [v3]"},
    {0x2051, "LE Set Connectionless CTE Transmit Parameters"},
    {0x2052, "LE Set Connectionless CTE Transmit Enable"},
    {0x2053, "LE Set Connectionless IQ Sampling Enable"},
    {0x2054, "LE Set Connection CTE Receive Parameters"},
    {0x2055, "LE Set Connection CTE Transmit Parameters"},
    {0x2056, "LE Connection CTE Request Enable"},
    {0x2057, "LE Connection CTE Response Enable"},
    {0x2058, "LE Read Antenna Information"},
    {0x2059, "LE Set Periodic Advertising Receive Enable"},
    {0x205a, "LE Periodic Advertising Sync Transfer"},
    {0x205b, "LE Periodic Advertising Set Info Transfer"},
    {0x205c, "LE Set Periodic Advertising Sync Transfer Parameters"},
    {0x205d, "LE Set Default Periodic Advertising Sync Transfer Parameters"},
    {0x205e, "LE Generate DHKey [v2]"},
    {0x205f, "LE Modify Sleep Clock Accuracy"},
    {0x2060, "LE Read Buffer Size [v2]"},
    {0x2061, "LE Read ISO TX Sync"},
    {0x2062, "LE Set CIG Parameters"},
    {0x2063, "LE Set CIG Parameters Test"},
    {0x2064, "LE Create CIS"},
    {0x2065, "LE Remove CIG"},
    {0x2066, "LE Accept CIS Request"},
    {0x2067, "LE Reject CIS Request"},
    {0x2068, "LE Create BIG"},
    {0x2069, "LE Create BIG Test"},
    {0x206a, "LE Terminate BIG"},
    {0x206b, "LE BIG Create Sync"},
    {0x206c, "LE BIG Terminate Sync"},
    {0x206d, "LE Request Peer SCA"},
    {0x206e, "LE Setup ISO Data Path"},
    {0x206f, "LE Remove ISO Data Path"},
    {0x2070, "LE ISO Transmit Test"},
    {0x2071, "LE ISO Receive Test"},
    {0x2072, "LE ISO Read Test Counters"},
    {0x2073, "LE ISO Test End"},
    {0x2074, "LE Set Host Feature"},
    {0x2075, "LE Read ISO Link Quality"},
    {0x2076, "LE Enhanced Read Transmit Power Level"},
    {0x2077, "LE Read Remote Transmit Power Level"},
    {0x2078, "LE Set Path Loss Reporting Parameters"},
    {0x2079, "LE Set Path Loss Reporting Enable"},
    {0x207a, "LE Set Transmit Power Reporting Enable"},
    {0x207b, "LE Transmitter Test [v4]"},
    {0x207c, "LE Set Data Related Address Changes"},
    {0x207d, "LE Set Default Subrate"},
    {0x207e, "LE Subrate Request"},
    {0x207f, "LE Set Extended Advertising Parameters [v2]"},
    {0x2082, "LE Set Periodic Advertising Subevent Data"},
    {0x2083, "LE Set Periodic Advertising Response Data"},
    {0x2084, "LE Set Periodic Sync Subevent"},
    {0x2085, "LE Extended Create Connection [v2]"},
    {0x2086, "LE Set Periodic Advertising Parameters [v2]"},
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
    {0x08, "LE Controller Commands"},
    {0x3F, "Vendor-Specific Commands"},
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

/* Values of parameters that commands and events both carry. */
inline const value_string bthci_authentication_requirements_vals[] = {
    {0x00, "MITM Protection Not Required - No Bonding"},
    {0x01, "MITM Protection Required - No Bonding"},
    {0x02, "MITM Protection Not Required - Dedicated Bonding"},
    {0x03, "MITM Protection Required - Dedicated Bonding"},
    {0x04, "MITM Protection Not Required - General Bonding"},
    {0x05, "MITM Protection Required - General Bonding"},
    {0, NULL},
};

/* The first row is a real entry although its value is 0: a lookup ends at the null string, not at
   the value 0. That is how every table here can name 0 and still end with {0, NULL}. A value of 2
   or more finds no row. */
inline const value_string bthci_fec_required_vals[] = {
    {0x00, "FEC is not required"},
    {0x01, "FEC is required"},
    {0, NULL},
};

/* The opposite sense of the direction bit in the capture header, where 0 is incoming and 1 is
   outgoing. The two tables must not be swapped or merged, although both have just two rows. */
inline const value_string bthci_flow_direction_vals[] = {
    {0x00, "Outgoing Flow"},
    {0x01, "Incoming Flow"},
    {0, NULL},
};

/* Names the two framing choices for isochronous data. The texts stand alone without a "Framing"
   prefix, so the field's own label has to supply the context. */
inline const value_string bthci_framing_vals[] = {
    {0x00, "Unframed"},
    {0x01, "Framed"},
    {0, NULL},
};

/* Covers the four values that HCI uses. The Security Manager protocol has a fifth, 0x04 for a
   keyboard with display, so its pairing messages cannot rely on this table alone; with it, 0x04
   would be shown without a name. */
inline const value_string bthci_io_capability_vals[] = {
    {0x00, "DisplayOnly"},
    {0x01, "DisplayYesNo"},
    {0x02, "KeyboardOnly"},
    {0x03, "NoInputNoOutput"},
    {0, NULL},
};

/* Can be read as two flags: bit 0 for P-192 data and bit 1 for P-256 data. So 0x03 is 0x01 and
   0x02 together, while 0x00 means that neither is present. */
inline const value_string bthci_oob_data_present_vals[] = {
    {0x00, "OOB authentication data not present"},
    {0x01, "P-192 OOB authentication data present"},
    {0x02, "P-256 OOB authentication data present"},
    {0x03, "P-192 and P-256 OOB authentication data present"},
    {0, NULL},
};

/* The wording names neither inquiry nor page scan, so the table fits both the inquiry scan type
   (opcodes 0x0c42 and 0x0c43) and the page scan type (0x0c46 and 0x0c47). */
inline const value_string bthci_scan_type_vals[] = {
    {0x00, "Standard Scan"},
    {0x01, "Interlaced Scan"},
    {0, NULL},
};

/* Selects the clock that Read Clock (opcode 0x1407) returns: the device's own, or that of the
   piconet it shares with a connected device. */
inline const value_string bthci_which_clock_vals[] = {
    {0x00, "Local Clock"},
    {0x01, "Piconet Clock"},
    {0, NULL},
};

/* Command parameter values. */
inline const value_string encrypt_mode_vals[] = {
    {0, "Encryption Disabled"},
    {1, "Encryption only for Point-To-Point Packets"},
    {2, "Encryption for Point-To-Point and Broadcast Packets"},
    {0, NULL},
};

/* The names follow the value, R0 for 0 up to R2 for 2. A higher number stands for a longer allowed
   time between page scans, not for a better or faster mode. Values from 3 on have no name. */
inline const value_string cmd_page_scan_repetition_modes[] = {
    {0, "R0"},
    {1, "R1"},
    {2, "R2"},
    {0, NULL},
};

/* Has the same keys as the repetition modes above but names a different parameter. Using the wrong
   table would still give a plausible result, R1 in place of P1, so check which byte a field covers
   before choosing one. */
inline const value_string cmd_page_scan_period_modes[] = {
    {0, "P0"},
    {1, "P1"},
    {2, "P2"},
    {0, NULL},
};

/* Value 0 is the mandatory mode and 1 to 3 are the optional ones, so the Roman numeral in the text
   equals the value. This is the mode itself, unlike the repetition and period tables above, which
   describe its timing. */
inline const value_string cmd_page_scan_modes[] = {
    {0, "Mandatory Page Scan Mode"},
    {1, "Optional Page Scan Mode I"},
    {2, "Optional Page Scan Mode II"},
    {3, "Optional Page Scan Mode III"},
    {0, NULL},
};

/* Describes what the local device will accept while a connection is being made, not the role it
   ends up with. With 0 it insists on being master; with 1 the other side may still ask for a
   switch. The texts are whole sentences, so they suit a field of their own better than a short
   summary. */
inline const value_string cmd_role_switch_modes[] = {
    {0, "Local device will be master, and will not accept a master-slave switch request."},
    {1, "Local device may be master, or may become slave after accepting a master slave switch."},
    {0, NULL},
};

/* For plain yes-or-no parameters. Only 1 reads as "true": a byte of 2 or 0xFF finds no row and is
   not treated as true, so an out-of-range value stays visible in the tree. */
inline const value_string cmd_boolean[] = {
    {0, "false"},
    {1, "true"},
    {0, NULL},
};

/* The same keys as the true/false table, worded for switches. A parameter with more than two
   states needs its own table; scan enable, for example, has four. */
inline const value_string cmd_en_disabled[] = {
    {0, "disabled"},
    {1, "enabled"},
    {0, NULL},
};

/* These are requests, not states: 0 asks to take over as master, and 1 asks to stay slave. A table
   for a role that a device already has would need other wording, even where the numbers agree. */
inline const value_string cmd_role_vals[] = {
    {0, "Become Master"},
    {1, "Remain Slave"},
    {0, NULL},
};

/* The on/off state of encryption on one link. It is not interchangeable with encrypt_mode_vals,
   which has a third value for broadcast packets and describes a mode rather than the state of a
   link. */
inline const value_string cmd_encryption_enable[] = {
    {0, "Link Level Encryption is OFF"},
    {1, "Link Level Encryption is ON"},
    {0, NULL},
};

/* Tells which kind of link key is meant: 0 for the semi-permanent key and 1 for the temporary one.
   Zero is thus a meaningful choice here and does not mean that no key is used. */
inline const value_string cmd_key_flag[] = {
    {0, "Using Semi-permanent Link Key"},
    {1, "Using Temporary Link Key"},
    {0, NULL},
};

/* The values rise with the strength of the promise, from no traffic to a guaranteed service. Best
   effort is 1 and not 0, so a zeroed parameter reads as "No Traffic". */
inline const value_string cmd_service_types[] = {
    {0, "No Traffic"},
    {1, "Best Effort"},
    {2, "Guaranteed"},
    {0, NULL},
};

/* The filter type decides how the byte after it is read: 1 leads to
   cmd_inquiry_result_filter_condition_types and 2 to cmd_connection_setup_filter_condition_types.
   With 0 all filters are cleared and there is no condition to decode. Bytes 01 02 mean inquiry
   results from a given BD_ADDR, while 02 02 mean connections from a given BD_ADDR. */
inline const value_string cmd_filter_types[] = {
    {0, "Clear all Filters"},
    {1, "Inquiry Result"},
    {2, "Connection Setup"},
    {0, NULL},
};

/* Valid only under filter type 1. The condition type also fixes what follows: nothing for 0, a
   class of device for 1, and an address for 2. A decoder therefore has to read it before it can
   know the length of the rest. */
inline const value_string cmd_inquiry_result_filter_condition_types[] = {
    {0, "A new device responded"},
    {1, "A device with the specified Class of Device responded"},
    {2, "A device with the specified BD_ADDR responded"},
    {0, NULL},
};

/* Valid only under filter type 2. It runs parallel to the inquiry table, with 0 for all devices, 1
   for a class and 2 for an address, but the texts speak of allowing connections, so the two are
   kept apart. */
inline const value_string cmd_connection_setup_filter_condition_types[] = {
    {0, "Allow Connections from all devices"},
    {1, "Allow Connections from a device with a specific Class of Device"},
    {2, "Allow Connections from a device with a specific BD_ADDR"},
    {0, NULL},
};

/* Starts at 1, so a value of 0 has no name. Values 2 and 3 both accept automatically and differ
   only in whether a role switch is enabled; testing for nonzero would therefore not tell whether
   connections are accepted. */
inline const value_string cmd_auto_acc_flag_values[] = {
    {1, "Do NOT Auto accept"},
    {2, "Do Auto accept, role switch disabled"},
    {3, "Do Auto accept, role switch enabled"},
    {0, NULL},
};

/* Says whether the PIN can vary or is fixed, and carries nothing of the PIN itself. Used for the
   value that the PIN type commands (opcodes 0x0c09 and 0x0c0a) read and write. */
inline const value_string cmd_pin_types[] = {
    {0, "Variable PIN"},
    {1, "Fixed PIN"},
    {0, NULL},
};

/* With 0 the command is about the one address it carries; with 1 it covers all stored keys, and
   the address does not select anything. */
inline const value_string cmd_read_all_flag_values[] = {
    {0, "Return Link Key for speified BD_ADDR"},
    {1, "Return all stored Link Keys"},
    {0, NULL},
};

/* The same 0 and 1 split as the read flag above, but for deletion. The texts differ on purpose, so
   that a trace shows at once whether keys were read or removed. */
inline const value_string cmd_delete_all_flag_values[] = {
    {0, "Delete only Link Key for speified BD_ADDR"},
    {1, "Delete all stored Link Keys"},
    {0, NULL},
};

/* Two flags in one byte: bit 0 is inquiry scan (the device can be found) and bit 1 is page scan
   (it can be connected to). So 2 means connectable but not discoverable, and 3 is both. */
inline const value_string cmd_scan_enable_values[] = {
    {0, "No Scans enabled"},
    {1, "Inquiry Scan enabled/Page Scan disable"},
    {2, "Inquiry Scan disabled/Page Scan enabled"},
    {3, "Inquiry Scan enabled/Page Scan enabled"},
    {0, NULL},
};

/* A setting for the whole device, as the text for 1 says: it applies to all connections and not to
   a single handle. */
inline const value_string cmd_authentication_enable_values[] = {
    {0, "Authentication disabled"},
    {1, "Authentication enabled for all connection"},
    {0, NULL},
};

/* The first of four tables for the parts of the voice setting. Example with 0x0060: bits 9 and 8
   are 0, "Linear"; bits 7 and 6 are 1, "2's complement"; bit 5 is 1, 16 bit; bits 1 and 0 are 0,
   "CVSD". The escape \xB5 is the micro sign as a single Latin-1 byte, not as UTF-8, so the result
   depends on how the text is displayed. */
inline const value_string cmd_input_coding_values[] = {
    {0, "Linear"},
    {1, "\xB5" "-law"},
    {2, "A-law"},
    {0, NULL},
};

/* A two-bit part of the voice setting. The value 3 has no row and shows up without a name. The
   keys expect the bits already shifted down, so a field needs the right mask or the caller has to
   shift. */
inline const value_string cmd_input_data_format_values[] = {
    {0, "1's complement"},
    {1, "2's complement"},
    {2, "Sign-Magnitude"},
    {0, NULL},
};

/* A single bit, so these two rows cover every possible value. The sample size matters only when
   the input coding is linear, as the texts say; for the other codings it can be ignored. */
inline const value_string cmd_input_sample_size_values[] = {
    {0, "8 bit (only for Linear PCM)"},
    {1, "16 bit (only for Linear PCM)"},
    {0, NULL},
};

/* The coding used over the air, separate from the coding of the input above: the two can differ,
   for instance linear input sent as CVSD. The keys are numbered differently too, since 0 is "CVSD"
   here and "Linear" there, so the tables cannot be shared. A value of 3 finds no row. */
inline const value_string cmd_air_coding_format_values[] = {
    {0, "CVSD"},
    {1, "\xB5" "-law"},
    {2, "A-law"},
    {0, NULL},
};

/* Two flags again: bit 0 for ACL data and bit 1 for SCO data, so 3 is both. All four texts concern
   the direction from controller to host, though only the first one says so. */
inline const value_string cmd_flow_contr_enable[] = {
    {0, "Flow control off in direction from Host Controller to Host."},
    {1, "ON - HCI ACL Data Packets / OFF - HCI SCO Data Packets"},
    {2, "OFF - HCI ACL Data Packets / ON - HCI SCO Data Packets"},
    {3, "ON - HCI ACL Data Packets / ON - HCI SCO Data Packets"},
    {0, NULL},
};

/* Chooses which figure a transmit power request asks for, the level in use or the highest
   possible. The level that comes back is a separate value and needs no table. */
inline const value_string cmd_power_level_types[] = {
    {0, "Read Current Transmission Power Level"},
    {1, "Read Maximum Transmission Power Level"},
    {0, NULL},
};

/* Loopback is a test state. In local mode the controller returns the host's own data to it, and in
   remote mode it sends back over the air what it receives. Data packets seen while 1 or 2 is
   active may therefore be echoes rather than real traffic. */
inline const value_string cmd_loopback_modes[] = {
    {0, "No Loopback mode enabled"},
    {1, "Enable Local Loopback"},
    {2, "Enable Remote Loopback"},
    {0, NULL},
};

#endif
