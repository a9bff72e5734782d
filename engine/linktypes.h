// Link types the engine decodes: pcap's numbers, and btsnoop datalinks
// mapped into a range of their own so that one number names every input.
#pragma once

#include <cstdint>

namespace btd {

constexpr uint32_t LINKTYPE_ETHERNET = 1;
constexpr uint32_t LINKTYPE_BLUETOOTH_HCI_H4 = 187;           // H4, no direction
constexpr uint32_t LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR = 201; // 4-byte big-endian direction, then H4
constexpr uint32_t LINKTYPE_BLUETOOTH_LINUX_MONITOR = 254;    // 2-byte index, 2-byte opcode, big-endian

constexpr uint32_t LINKTYPE_BTSNOOP_BASE = 0x10000;
constexpr uint32_t LINKTYPE_BTSNOOP_H1 = LINKTYPE_BTSNOOP_BASE + 1001;      // no type byte; type from flags
constexpr uint32_t LINKTYPE_BTSNOOP_H4 = LINKTYPE_BTSNOOP_BASE + 1002;      // H4; flag bit 0: 0 sent, 1 received
constexpr uint32_t LINKTYPE_BTSNOOP_MONITOR = LINKTYPE_BTSNOOP_BASE + 2001; // opcode and index in the flags

// Ethernet type under which the Bluetooth demultiplexer is registered.
constexpr uint16_t ETHERTYPE_BLUETOOTH_HCI = 0xB123;

} // namespace btd
